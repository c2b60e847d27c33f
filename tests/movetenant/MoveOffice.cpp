/*
 * Builds a small office in a test database and drives the Move A Tenant screen over it. The office
 * constructor writes the tenancy, its rent schedule, the second property's units and their offers,
 * and keeps the row ids for tests to query afterwards. The screen wrapper types into boxes found
 * by object name and calls the screen's own validation methods, so a move is entered tenant first,
 * then property, unit and day. Both work on one connection, which must outlive the screen.
 */
#include "tests/movetenant/MoveOffice.h"

#include "tests/database/DatabaseTestSupport.h"

#include "platform/data/Connection.h"
#include "platform/ui/EditBox.h"
#include "platform/ui/FlexGrid.h"

#include <QComboBox>
#include <QDate>
#include <QTreeWidget>

namespace movetest {

Office::Office(const QString &backend) : db(backend)
{
    // With no usable database nothing is written and every id stays 0; MOVE_OFFICE_ON then fails
    // the test with the database's problem.
    if (!db.isValid())
        return;
    data::Connection &c = db.connection();
    from = tenanttest::home(c, QStringLiteral("P1"), QStringLiteral("101"));
    li = tenanttest::addTenancy(c, from.unitId, QStringLiteral("T0001"), QStringLiteral("Li"), QStringLiteral("Ann"), 0,
                                {{QStringLiteral("MoveIn"), QDate(2024, 3, 1)}, {QStringLiteral("Rent"), qint64(6500000)}});
    // Unit status is written directly, with 1 for Occupied and 2 for Unavailable further down.
    dbtest::exec(c, QStringLiteral("UPDATE [Unit] SET [Status]=1 WHERE [ID]=?;"), {from.unitId});
    // The two periods meet without a gap: this one starts on the move-in day and ends on
    // 2025-02-28, the next starts on 2025-03-01. The rent in force is the second period's 6500000,
    // the same figure as the tenancy's own Rent.
    firstPeriod = dbtest::insertRow(c, QStringLiteral("UnitRent"),
                                    {{QStringLiteral("Unit_ID"), from.unitId}, {QStringLiteral("Tenant_ID"), li.tenantId},
                                     {QStringLiteral("Rent"), qint64(6000000)}, {QStringLiteral("StartDate"), QDate(2024, 3, 1)},
                                     {QStringLiteral("EndDate"), QDate(2025, 2, 28)}});
    // The end date lies long before the start date, so it cannot be read as the period's last day.
    secondPeriod = dbtest::insertRow(c, QStringLiteral("UnitRent"),
                                     {{QStringLiteral("Unit_ID"), from.unitId}, {QStringLiteral("Tenant_ID"), li.tenantId},
                                      {QStringLiteral("Rent"), qint64(6500000)}, {QStringLiteral("StartDate"), QDate(2025, 3, 1)},
                                      {QStringLiteral("EndDate"), QDate(1899, 12, 31)}});
    dbtest::insertRow(c, QStringLiteral("UnitPayment"),
                      {{QStringLiteral("Unit_ID"), from.unitId}, {QStringLiteral("Tenant_ID"), li.tenantId},
                       {QStringLiteral("PaymentType_ID"), 0}, {QStringLiteral("DueDay"), 1}});
    toPropertyId = dbtest::property(c, QStringLiteral("P2"));
    vacantUnit = tenanttest::addUnit(c, toPropertyId, QStringLiteral("201"), 1);
    occupiedUnit = tenanttest::addUnit(c, toPropertyId, QStringLiteral("202"), 2);
    unavailableUnit = tenanttest::addUnit(c, toPropertyId, QStringLiteral("203"), 3);
    dbtest::exec(c, QStringLiteral("UPDATE [Unit] SET [Status]=1 WHERE [ID]=?;"), {occupiedUnit});
    dbtest::exec(c, QStringLiteral("UPDATE [Unit] SET [Status]=2 WHERE [ID]=?;"), {unavailableUnit});
    const int waiting = dbtest::applicant(c, QStringLiteral("A-9"), dbtest::contact(c, QStringLiteral("Roy"), QStringLiteral("Cy")));
    const int other = dbtest::applicant(c, QStringLiteral("A-8"), dbtest::contact(c, QStringLiteral("Ng"), QStringLiteral("Bo")));
    // Both offers name the same vacant unit and differ in applicant and status, 0 for the open one
    // and 2 for the declined one, so a test can tell which of them a move touches.
    openOffer = dbtest::insertRow(c, QStringLiteral("Offer"),
                                  {{QStringLiteral("Applicant_ID"), waiting}, {QStringLiteral("Property_ID"), toPropertyId},
                                   {QStringLiteral("Unit_ID"), vacantUnit}, {QStringLiteral("Status"), 0},
                                   {QStringLiteral("Comment"), QStringLiteral("call back")}});
    declinedOffer = dbtest::insertRow(c, QStringLiteral("Offer"),
                                      {{QStringLiteral("Applicant_ID"), other}, {QStringLiteral("Property_ID"), toPropertyId},
                                       {QStringLiteral("Unit_ID"), vacantUnit}, {QStringLiteral("Status"), 2},
                                       {QStringLiteral("Comment"), QStringLiteral("too far")}});
}

MoveScreen::MoveScreen(data::Connection &c)
{
    tenants::MoveTenantContext context;
    context.connection = &c;
    context.login = QStringLiteral("clerk");
    context.dateFormat = 4;
    // The finders capture this object, so it must stay where it was built while the screen lives.
    // They read the choice when called, so a test may set it after construction.
    context.findTenant = [this](QWidget *) {
        ++tenantFinds;
        return tenantChoice;
    };
    context.findProperty = [this](QWidget *) {
        ++propertyFinds;
        return propertyChoice;
    };
    screen = std::make_unique<tenants::frmMoveTenant>(context);
    screen->show();
}

EditBox *MoveScreen::box(const char *name) const
{
    return tenanttest::child<EditBox>(*screen, QLatin1String(name));
}

QWidget *MoveScreen::widget(const char *name) const
{
    return tenanttest::child<QWidget>(*screen, QLatin1String(name));
}

QComboBox *MoveScreen::units() const
{
    return tenanttest::child<QComboBox>(*screen, QStringLiteral("cboUnits"));
}

FlexGrid *MoveScreen::grid() const
{
    return tenanttest::child<FlexGrid>(*screen, QStringLiteral("flgRent"));
}

QTreeWidget *MoveScreen::summary() const
{
    return tenanttest::child<QTreeWidget>(*screen, QStringLiteral("lvwTenant"));
}

bool MoveScreen::updateEnabled() const
{
    return widget("qvbUpdate")->isEnabled();
}

// Setting the text is followed by a direct call to the box's validation, whose result is returned.
bool MoveScreen::enterTenant(const QString &number)
{
    box("eqeTenNum")->setText(number);
    return screen->eqeTenNum_Validate();
}

bool MoveScreen::enterProperty(const QString &name)
{
    box("eqeProperty")->setText(name);
    return screen->eqeProperty_Validate();
}

// QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the signal is
// emitted by hand to make the screen react.
void MoveScreen::chooseUnit(int index)
{
    units()->setCurrentIndex(index);
    Q_EMIT units()->activated(index);
}

// The results of both validations are ignored and Update is not pressed; the test does that
// itself. Index 0 means unit 201 only once the property has been entered.
void MoveScreen::prepareMove(const QString &moveIn)
{
    enterTenant(QStringLiteral("T0001"));
    enterProperty(QStringLiteral("Maple Court P2"));
    chooseUnit(0);
    box("eqeMoveIn")->setText(moveIn);
}

// Ownership is released first so that the pointer does not delete the screen a second time. The
// pointer is null afterwards, so no other method may be called.
void MoveScreen::close()
{
    // The screen deletes itself once closed.
    screen.release()->close();
}

// Counting from the 1st keeps addMonths from clamping a late day: on 31 January, nextMonth(15)
// goes from 1 January to 1 February and then adds 14 days, giving 15 February. A day beyond the
// month's length runs on into the month after.
QDate nextMonth(int day)
{
    const QDate today = QDate::currentDate();
    return QDate(today.year(), today.month(), 1).addMonths(1).addDays(day - 1);
}

// The statement needs exactly one placeholder, which takes the id.
QVariant value(data::Connection &c, const QString &sql, const QVariant &id)
{
    return dbtest::scalar(c, sql, {id});
}

// A column name cannot be bound as a parameter, so it is put into the text and must be a fixed
// name. Tenant and unit should pick out a single tenancy, as the query sets no order.
QVariant tenancyValue(data::Connection &c, const QString &column, int tenantId, int unitId)
{
    return dbtest::scalar(c, QStringLiteral("SELECT [%1] FROM [TenantUnit] WHERE [Tenant_ID]=? AND [Unit_ID]=?;").arg(column),
                          {tenantId, unitId});
}

}
