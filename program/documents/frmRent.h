#pragma once

#include "program/documents/RentRun.h"

#include <QVector>
#include <QWidget>

class CommandButton;
class QComboBox;
class QLabel;
class QTableWidget;

namespace documents {

// "Rent Charges": the month's rents. Picks a month and year, shows the month's rent lines,
// calculates the rents of a month not yet accepted, accepts them, opens the charge screen
// for a single rent and prints the month.
class frmRent : public QWidget
{
    Q_OBJECT
    // The charge screen leaves its refresh code here by name.
    Q_PROPERTY(qint32 m_enmFromForm MEMBER m_enmFromForm)
public:
    // Refresh codes: 11 the charge screen was opened from here for a rent, 10 it saved one.
    enum FromForm { FromChargeOpened = 11, FromChargeSaved = 10 };

    explicit frmRent(QWidget *parent = nullptr);

    // At least the designed window (11660 x 7020 twips); a larger font makes it larger.
    QSize sizeHint() const override;

    void Form_Activate();
    void Form_Deactivate() {}

    void cboMonth_Click();
    void cboYear_Click();
    void cboRentOrder_Click();
    void qvbRefresh_Click();
    void qvbAccept_Click();
    void qvbNew_Click();
    void qvbPrint_Click();
    void qvbInvBatch_Click();

    bool Check_RentsDone();
    void Get_RentCharges();
    void Calc_RentCharges();
    void Fill_RentGrid();
    void Enable_InvBatch();

    qint32 m_enmFromForm = 0;

    const QVector<RentCalcRecord> &lines() const { return m_arrRents; }
    bool rentsDoneFlag() const { return m_blnRentsDone; }
    QDate periodFrom() const { return m_dteFrom; }
    QDate periodTo() const { return m_dteTo; }
    QTableWidget *grid() const { return m_flgRent; }

Q_SIGNALS:
    // New, or Insert in the grid: a single rent of the chosen month (list indexes).
    void newRentRequested(int monthIndex, int yearIndex);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    void Form_Load();
    void Load_RentOrder();
    bool periodChosen() const;
    void setPeriod();
    void newPeriod();
    void refreshCaption(bool done);
    void status(const QString &text);
    int chosenYear() const;
    int chosenMonth() const;

    QComboBox *m_cboMonth = nullptr;
    QComboBox *m_cboYear = nullptr;
    QComboBox *m_cboRentOrder = nullptr;
    QTableWidget *m_flgRent = nullptr;
    CommandButton *m_qvbInvBatch = nullptr;
    CommandButton *m_qvbAccept = nullptr;
    CommandButton *m_qvbNew = nullptr;
    CommandButton *m_qvbRefresh = nullptr;
    CommandButton *m_qvbPrint = nullptr;
    CommandButton *m_qvbClose = nullptr;

    QVector<RentCalcRecord> m_arrRents;
    CalculatedMonth m_calculated;
    QDate m_dteFrom;
    QDate m_dteTo;
    bool m_blnLoading = false;
    bool m_blnRentsDone = false;
    int m_periodYear = 0;
    int m_periodMonth = 0;
};

// Shows the one rent-run screen in the main window.
frmRent *Show_RentScreen();

}
