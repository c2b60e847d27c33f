#pragma once

#include "program/tenants/MoveTenant.h"
#include "program/tenants/TenancyRules.h"
#include "program/tenants/TenancyStore.h"

#include <QWidget>
#include <functional>

class CommandButton;
class EditBox;
class FlexGrid;
class QCalendarWidget;
class QComboBox;
class QLabel;
class QTreeWidget;
namespace data { class Connection; }

namespace tenants {

// What the move screen takes from the program; tests give their own.
struct MoveTenantContext
{
    struct Choice
    {
        qint32 id = -1;   // greater than 0 when a record was chosen
        qint32 id2 = 0;
        QString text;
    };
    data::Connection *connection = nullptr;
    QString login;
    int dateFormat = 11;
    std::function<Choice(QWidget *)> findTenant;   // tenancies that are not past: tenant, unit, number
    std::function<Choice(QWidget *)> findProperty; // active properties: property, -, name

    static MoveTenantContext fromProgram();
};

// "Move A Tenant": finds a tenancy, a destination property and one of its units, takes the
// move-in date and edits the tenancy's rent schedule, then moves the tenancy and expires the
// open offers of the unit.
class frmMoveTenant : public QWidget
{
    Q_OBJECT
public:
    explicit frmMoveTenant(MoveTenantContext context, QWidget *parent = nullptr);

    void qvbTenantSearch_Click();
    void qvbPropSearch_Click();
    void qvbUpdate_Click();
    // Leaving a box; false kept the focus in it.
    bool eqeTenNum_Validate();
    bool eqeProperty_Validate();
    bool eqeMoveIn_Validate();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    void connectControls();
    void Form_Load();

    bool Get_TenantInfo(qint32 tenantId, qint32 unitId);
    void Clear_TheForm();
    bool Check_TenantNumber(const QString &number);
    bool Check_PropertyName(const QString &name);
    void Load_Units(qint32 propertyId);
    void Enable_MoveStep(bool enabled, int step);
    void Check_UpdateReady();
    void eqeTenNum_Change();
    void eqeProperty_Change();
    void cboUnits_Click();
    void showCalendar();
    void showMoveIn(const QDate &date);

    void Get_UnitRent(qint32 tenantId, qint32 unitId);
    void showRentSchedule();
    void showStoredSchedule();
    void showRentFromMoveIn();
    void Enable_RentGrid(bool enabled);
    void Clear_RentGrid();
    void fillRentRow(int row);
    void rentCellCommitted(int row, int column, const QString &text);
    void addRentRow();
    void deleteRentRow(int row);
    bool Move_Tenant();
    void Verify_UnitOffered(qint32 propertyId, qint32 unitId);
    // "The Move In date must be after ..." with the tenancy's own move-in.
    void refuseMoveIn(const QDate &tenancyMoveIn);

    MoveTenantContext m_context;
    TenantInfo m_recTenant;
    qint32 m_lngTenantID = 0;
    qint32 m_lngUnitID = 0;
    qint32 m_lngPropertyID = 0;
    bool m_blnEdited = false;
    bool m_blnBusy = false;
    QVector<RentRow> m_rsRent;
    moving::MoveSteps m_steps;

    QLabel *m_lblTenNum = nullptr;
    EditBox *m_eqeTenNum = nullptr;
    CommandButton *m_qvbTenantSearch = nullptr;
    QTreeWidget *m_lvwTenant = nullptr;
    QLabel *m_lblProperty = nullptr;
    EditBox *m_eqeProperty = nullptr;
    CommandButton *m_qvbPropSearch = nullptr;
    QLabel *m_lblUnits = nullptr;
    QComboBox *m_cboUnits = nullptr;
    QLabel *m_lblMoveIn = nullptr;
    EditBox *m_eqeMoveIn = nullptr;
    CommandButton *m_qvbMoveIn = nullptr;
    QLabel *m_lblRent = nullptr;
    FlexGrid *m_flgRent = nullptr;
    QLabel *m_lblNewRent = nullptr;
    QCalendarWidget *m_mvwTent = nullptr;
    CommandButton *m_qvbUpdate = nullptr;
    CommandButton *m_qvbClose = nullptr;
};

// Shows the one move screen, opening a fresh one when none is open.
frmMoveTenant *Show_MoveTenantScreen();

}
