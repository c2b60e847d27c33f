#pragma once

#include "platform/types/Currency.h"

#include <QWidget>

#include <functional>

class CommandButton;
class FlexGrid;
class QLabel;

namespace documents {

// "Rent Detail (Add-ons)": a tenant's rent add-ons under the base rent, with their total.
class frmRentDetail : public QWidget
{
    Q_OBJECT
public:
    frmRentDetail(qint32 tenantId, Currency rent, QWidget *parent = nullptr);

    // The charge-type finder of the item cells: the chosen name, empty when none.
    std::function<QString()> findChargeType;

    void qvbAdd_Click();
    bool qvbSave_Click();
    void deleteRow(int row);
    void picFloat_Click(int row);

    FlexGrid *grid() const { return m_flgRentDetail; }
    bool isChanged() const { return m_blnChanged; }
    bool saveFailed() const { return m_blnSaveFailed; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildWindow();
    void Fill_OptionsGrid();
    void recount();
    void setChanged();

    qint32 m_lngTenantID = 0;
    Currency m_dblRent;
    bool m_blnChanged = false;
    bool m_blnLoading = false;
    bool m_blnSaveFailed = false;

    FlexGrid *m_flgRentDetail = nullptr;
    CommandButton *m_qvbAdd = nullptr;
    CommandButton *m_qvbSave = nullptr;
    CommandButton *m_qvbPrint = nullptr;
    CommandButton *m_qvbClose = nullptr;
    QLabel *m_lblRentAmt = nullptr;
    QLabel *m_lblDetAmt = nullptr;
    QLabel *m_lblTotalAmt = nullptr;
};

// Shows the add-ons of a tenant, with the base rent in force, in the main window.
frmRentDetail *Show_RentDetail(qint32 tenantId, Currency rent);

}
