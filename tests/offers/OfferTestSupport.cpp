/*
 * Builds database rows for offer tests: a property with its codes, then units, applicants, offers
 * and tenancies that hang on it. A test calls site() first, because addUnit() and addOffer() take
 * their property or unit type from the Site it returns. The row builders return the new row's ID
 * for the next call to use. They write straight to the tables, while makeInactive() goes through
 * the property screen as a clerk would. Nothing is kept between calls except in the database.
 */
#include "tests/offers/OfferTestSupport.h"

#include "tests/database/DatabaseTestSupport.h"
#include "tests/properties/PropertyTestSupport.h"

#include "program/properties/frmProperty.h"
#include "platform/data/Connection.h"

#include <QAbstractButton>
#include <QTest>

namespace offertest {

// The property number is worked into the code rows, so sites with different numbers get different
// codes: P1 gives municipality MP1 and unit type 2BP1.
Site site(data::Connection &c, const QString &propertyNumber)
{
    Site s;
    s.municipality = dbtest::optionRow(c, QStringLiteral("Municipality"), QStringLiteral("M") + propertyNumber,
                                       QStringLiteral("Metro ") + propertyNumber);
    s.unitType = dbtest::optionRow(c, QStringLiteral("UnitType"), QStringLiteral("2B") + propertyNumber,
                                   QStringLiteral("Two bedrooms"));
    s.propertyId = dbtest::property(c, propertyNumber);
    dbtest::exec(c, QStringLiteral("UPDATE [Property] SET [Municipality_ID] = ?, [Active] = 1 WHERE [ID] = ?;"),
                 {s.municipality, s.propertyId});
    return s;
}

int addUnit(data::Connection &c, const Site &s, const QString &number, int status, const QDate &available, int floor,
            qint64 rentRaw)
{
    const int id = dbtest::unit(c, s.propertyId, number);
    // Placeholders bind by position, so id is passed twice: first as UOrder, which gives each unit
    // its own order value, then as the row to update. An invalid date is stored as NULL.
    dbtest::exec(c,
                 QStringLiteral("UPDATE [Unit] SET [UnitType_ID] = ?, [Status] = ?, [DateAvail] = ?, [Floor] = ?, "
                                "[Rent] = ?, [UOrder] = ? WHERE [ID] = ?;"),
                 {s.unitType, status, available.isValid() ? QVariant(available) : QVariant(), floor, rentRaw, id, id});
    return id;
}

int addApplicant(data::Connection &c, const QString &number, const QString &lastName, const QDate &moveIn,
                 const QVariantMap &more)
{
    const int contactId = dbtest::contact(c, lastName, QStringLiteral("Ada"));
    QVariantMap row{{QStringLiteral("AppNumber"), number},
                    {QStringLiteral("Contact_ID"), contactId},
                    {QStringLiteral("Status"), 0},
                    {QStringLiteral("MarketRent"), 1},
                    {QStringLiteral("WL_Municipality"), QStringLiteral("0")},
                    {QStringLiteral("WL_Property"), QStringLiteral("0")},
                    {QStringLiteral("WL_UnitType"), QStringLiteral("0")},
                    {QStringLiteral("WL_Floor"), 0},
                    {QStringLiteral("WL_Priority"), 2},
                    {QStringLiteral("AppDate"), QDate(2026, 1, 5)},
                    {QStringLiteral("WL_MoveIn"), moveIn.isValid() ? QVariant(moveIn) : QVariant()}};
    // Inserting under a key that is already there replaces its value, so the caller's columns win
    // over the defaults: {Status, 1} overrides the 0 above, while {AppTime, ...} adds a column.
    for (auto it = more.cbegin(); it != more.cend(); ++it)
        row.insert(it.key(), it.value());
    return dbtest::insertRow(c, QStringLiteral("Applicant"), row);
}

// The property comes from the Site and the unit from the caller, so unitId should belong to that
// same site. The unit's own Status is left as it was.
int addOffer(data::Connection &c, int applicantId, const Site &s, int unitId, int status, const QDate &moveIn,
             qint64 rentRaw)
{
    return dbtest::insertRow(c, QStringLiteral("Offer"),
                             {{QStringLiteral("Applicant_ID"), applicantId},
                              {QStringLiteral("Property_ID"), s.propertyId},
                              {QStringLiteral("Unit_ID"), unitId},
                              {QStringLiteral("Status"), status},
                              {QStringLiteral("OfferRent"), rentRaw},
                              {QStringLiteral("OfferDate"), QDate(2026, 3, 1)},
                              {QStringLiteral("ProMoveIn"), moveIn.isValid() ? QVariant(moveIn) : QVariant()}});
}

// Returns the tenancy's ID, not the tenant's. The tenant number also names the applicant behind
// it, T9 giving XT9, so use a different number for each call.
int occupy(data::Connection &c, int unitId, const QDate &moveOut, const QString &tenantNumber)
{
    const int contactId = dbtest::contact(c, QStringLiteral("Tenant"), tenantNumber);
    const int applicantId = dbtest::applicant(c, QStringLiteral("X") + tenantNumber, contactId);
    dbtest::exec(c, QStringLiteral("UPDATE [Applicant] SET [Status] = 1 WHERE [ID] = ?;"), {applicantId});
    const int tenantId = dbtest::tenant(c, tenantNumber);
    const int tenancyId = dbtest::tenancy(c, tenantId, unitId, applicantId);
    dbtest::exec(c, QStringLiteral("UPDATE [TenantUnit] SET [MoveOut] = ? WHERE [ID] = ?;"),
                 {moveOut.isValid() ? QVariant(moveOut) : QVariant(), tenancyId});
    // The unit is stored as Occupied whatever moveOut is, even a day already past.
    dbtest::exec(c, QStringLiteral("UPDATE [Unit] SET [Status] = 1 WHERE [ID] = ?;"), {unitId});
    return tenancyId;
}

// The row is picked by its ID, which is the day. The same factor goes into all four month lengths,
// so a test's result does not depend on how long the month is.
void setMoveInFactor(data::Connection &c, int day, const QVariant &factor)
{
    dbtest::exec(c,
                 QStringLiteral("UPDATE [ProratedRent] SET [In28Days] = ?, [In29Days] = ?, [In30Days] = ?, "
                                "[In31Days] = ? WHERE [ID] = ?;"),
                 {factor, factor, factor, factor, day});
}

applicants::AcceptanceContext acceptance(data::Connection &c, const QDate &today, int accMethod)
{
    applicants::AcceptanceContext context;
    // Only the address is kept, so the connection must outlive the returned context.
    context.connection = &c;
    context.login = QStringLiteral("clerk");
    context.settings.accMethod = accMethod;
    context.settings.rentPaymentType = 2;
    context.today = today;
    return context;
}

bool makeInactive(data::Connection &c, int propertyId)
{
    const int city = dbtest::optionRow(c, QStringLiteral("City"), QStringLiteral("WAT"), QStringLiteral("Waterloo"));
    const int province = dbtest::optionRow(c, QStringLiteral("Province"), QStringLiteral("ON"), QStringLiteral("Ontario"));
    properties::frmProperty screen(proptest::context(c));
    screen.show();
    // The clicks below go to a real window, so give up if it does not become active in time.
    if (!QTest::qWaitForWindowActive(&screen))
        return false;
    screen.Get_PropertyInfo(propertyId);
    proptest::choose(proptest::child(screen, QStringLiteral("cboCity")), city);
    proptest::choose(proptest::child(screen, QStringLiteral("cboProvince")), province);
    auto *active = proptest::child<QAbstractButton>(screen, QStringLiteral("chkActive"));
    // A click toggles the box, so it must start checked; otherwise the click would make the
    // property active.
    if (!active || !active->isEnabled() || !active->isChecked())
        return false;
    // On the box itself: the check box is as wide as its row.
    QTest::mouseClick(active, Qt::LeftButton, {}, QPoint(active->height() / 2, active->height() / 2));
    QTest::mouseClick(proptest::child<QAbstractButton>(screen, QStringLiteral("qvbSave")), Qt::LeftButton);
    // Success needs both: the screen holds no unsaved change, and the stored row reads as
    // inactive.
    return !screen.isChanged()
           && value(c, QStringLiteral("SELECT [Active] FROM [Property] WHERE [ID] = ?;"), {propertyId}).toInt() == 0;
}

QVariant value(data::Connection &c, const QString &sql, const QVariantList &parameters)
{
    return dbtest::scalar(c, sql, parameters);
}

int count(data::Connection &c, const QString &table)
{
    // A placeholder can stand for a value but not for a table name, so the name is put into the
    // text; pass it without brackets.
    return dbtest::scalar(c, QStringLiteral("SELECT COUNT(*) FROM [%1];").arg(table)).toInt();
}

}
