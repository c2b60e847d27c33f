#pragma once

#include "program/applicants/OfferAcceptance.h"
#include "program/applicants/OfferScreenRules.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QIcon>
#include <QList>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <optional>

class CommandButton;
class FlexGrid;
class QTableView;

namespace applicants {

// What the Offers screen takes from the program; tests give their own.
struct OfferContext
{
    data::Connection *connection = nullptr;
    accounting::xapiSession *session = nullptr;
    QString login;
    QVariant offerDays;             // A_OfferDays; Null: offers without expiry
    bool codes = true;              // G_Option 0
    int dateFormat = 11;            // G_DateFormat
    AcceptanceSettings settings;
    RentOptions rentOptions;
    RentScales scales;
    QList<QIcon> gridImages;        // the main window's grid pictures, from picture 1
    std::function<void(qint32 offerId, int kind)> printOfferSheet;
    std::function<QDate()> today = [] { return QDate::currentDate(); };

    static OfferContext fromProgram();
};

// The applicants of the wait list, four columns. The list can be long, so it is read a page at
// a time as the user scrolls down to its end.
class OfferApplicantModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr qint32 PageRows = 200;

    using QAbstractTableModel::QAbstractTableModel;
    // Reads the first page again; false leaves the list empty and the reason on the connection.
    bool reload(data::Connection &connection, const QDate &today);
    const QVector<OfferApplicant> &applicants() const { return m_applicants; }
    // Changes a listed applicant's row as the screen changed it in the database.
    void update(int row, const std::function<void(OfferApplicant &)> &change);
    void setChosen(int row);
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

Q_SIGNALS:
    // A later page could not be read; the reason is on the connection.
    void readFailed();

private:
    data::Connection *m_connection = nullptr;
    QDate m_today;
    QVector<OfferApplicant> m_applicants;
    bool m_complete = true;
    int m_chosen = -1;
};

// "Applicant Offers": the applicants of the wait list beside the units that match the chosen
// one; offers are made, printed and accepted from here.
class frmOffer : public QWidget
{
    Q_OBJECT
public:
    explicit frmOffer(const OfferContext &context, QWidget *parent = nullptr);

    void Get_OffApplicants();
    void chooseApplicant(int row);
    void chooseUnit(int row);
    void qvbOffer_Click();
    void qvbAccept_Click();
    void qvbPrint_Click();
    void qvbRefresh_Click();
    void Form_Activate();
    void Form_Deactivate() {}

    // The applicants read so far: the wait list's first pages.
    const QVector<OfferApplicant> &applicantRows() const { return m_model->applicants(); }
    const QVector<UnitOffer> &unitRows() const { return m_units; }
    int chosenApplicant() const { return m_applicantRow; }
    QTableView *applicantGrid() const { return m_appl; }
    FlexGrid *unitGrid() const { return m_unit; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void setButtons();
    void fillUnitGrid();
    void fillUnitRow(int row);
    void unitCellCommitted(int row, int column, const QString &text);
    std::optional<QDate> typedMoveIn(const QString &text) const;
    bool checkUnitCell(int row, int column, const QString &text) const;
    void unitEntryRefused(int column);
    void reloadUnitRow(int row);
    // A copy: a page read while a message box is up may move the list's rows.
    std::optional<OfferApplicant> applicant() const;
    const UnitOffer *currentUnit() const;

    OfferContext m_context;
    QVector<UnitOffer> m_units;
    int m_applicantRow = -1;        // a row of the applicant list
    OfferApplicantModel *m_model = nullptr;
    QTableView *m_appl = nullptr;
    FlexGrid *m_unit = nullptr;
    CommandButton *m_print = nullptr;
    CommandButton *m_accept = nullptr;
    CommandButton *m_offer = nullptr;
    CommandButton *m_refresh = nullptr;
    CommandButton *m_close = nullptr;
};

// Prints the offer sheet through the program's report library.
void printOfferSheet(qint32 offerId, int kind);

// Shows the one Offers screen in the main window.
frmOffer *Show_OfferScreen();

}
