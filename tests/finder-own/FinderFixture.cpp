/*
 * Fills a test database with a small rental company and runs finder queries against it without a
 * dialog. build() inserts rows in the order of their references, lookup codes first and documents
 * late, since later rows store the IDs returned for earlier ones. The rows are chosen so that a
 * wrong filter, sort or join shows up in a list. listColumn() then takes criteria, such as those
 * made by search(), through statement, count and page, and returns one grid column as text.
 */
#include "tests/finder-own/FinderFixture.h"

#include "finder/own-data/FinderRows.h"

using dbtest::insertRow;

namespace {

QVariant day(int y, int m, int d) { return QVariant(QDate(y, m, d)); }

// Serves the lookup tables that need no more than a code and a name. The name is derived from the
// code, so TOR becomes "TOR name" and a test can tell which of the two a list shows.
int option(data::Connection &c, const QString &table, const QString &code)
{
    return insertRow(c, table, {{QStringLiteral("Code"), code}, {QStringLiteral("Name"), QString(code + QStringLiteral(" name"))}});
}

// An addressId of 0 stands for no address, and a null QVariant leaves the person without a phone
// number.
int person(data::Connection &c, const QString &last, const QString &first, int addressId, const QVariant &phone)
{
    return insertRow(c, QStringLiteral("Contact"),
                     {{QStringLiteral("LastName"), last}, {QStringLiteral("FirstName"), first},
                      {QStringLiteral("Address_ID"), addressId}, {QStringLiteral("Phone1"), phone}});
}

int applicant(data::Connection &c, const QString &number, int contactId, int status, const QVariant &date)
{
    return insertRow(c, QStringLiteral("Applicant"),
                     {{QStringLiteral("AppNumber"), number}, {QStringLiteral("Contact_ID"), contactId},
                      {QStringLiteral("Status"), status}, {QStringLiteral("AppDate"), date}});
}

// The unit type is not among the parameters; build() sets it afterwards. The rent is the same for
// each unit made here.
int unit(data::Connection &c, int propertyId, const QString &number, int status, int floor, int order)
{
    return insertRow(c, QStringLiteral("Unit"),
                     {{QStringLiteral("Property_ID"), propertyId}, {QStringLiteral("UnitNumber"), number},
                      {QStringLiteral("Status"), status}, {QStringLiteral("Floor"), floor}, {QStringLiteral("UOrder"), order},
                      {QStringLiteral("Rent"), 9500000}});
}

// Leaving out moveOut stores a null, which makes a tenancy without an end date.
int tenancy(data::Connection &c, int tenantId, int unitId, int applicantId, int status, const QVariant &date,
            const QVariant &moveOut = QVariant())
{
    return insertRow(c, QStringLiteral("TenantUnit"),
                     {{QStringLiteral("Tenant_ID"), tenantId}, {QStringLiteral("Unit_ID"), unitId},
                      {QStringLiteral("Applicant_ID"), applicantId}, {QStringLiteral("Status"), status},
                      {QStringLiteral("TenDate"), date}, {QStringLiteral("MoveOut"), moveOut}});
}

}

// Expects a database that does not hold these rows yet. The IDs are kept in the members, so that
// tests can refer to rows without knowing their numbers. The result is true when the IDs of the
// credit note, the optional field, Smith's tenant and the prepayment are all above zero.
bool FinderCompany::build(data::Connection &c)
{
    cityId = option(c, QStringLiteral("City"), QStringLiteral("TOR"));
    areaId = option(c, QStringLiteral("Area"), QStringLiteral("A1"));
    municipalityId = option(c, QStringLiteral("Municipality"), QStringLiteral("M1"));
    unitTypeId = option(c, QStringLiteral("UnitType"), QStringLiteral("1BR"));
    paymentTypeId = option(c, QStringLiteral("PaymentType"), QStringLiteral("CHQ"));
    // Smith and Maple Court share this one address; the other people and properties are stored
    // without one.
    const int street = insertRow(c, QStringLiteral("Address"),
                                 {{QStringLiteral("Street1"), QStringLiteral("12 MAIN ST")}, {QStringLiteral("City_ID"), cityId}});

    // Smith has both address and phone and O'Brien has neither, so lists meet filled and missing
    // values.
    const int smith = person(c, QStringLiteral("Smith"), QStringLiteral("John"), street, QStringLiteral("5551234"));
    const int obrien = person(c, QStringLiteral("O'Brien"), QStringLiteral("Mary"), 0, QVariant());
    const int percent = person(c, QStringLiteral("Per%cent"), QStringLiteral("Pat"), 0, QStringLiteral("5559999"));
    // Perkins is the counterpart of Per%cent, and Underwood that of Under_score. If a search for
    // "Per%" or "Under_" took the sign as a wildcard, the counterpart would be listed as well.
    // These last three people have no applicant record.
    person(c, QStringLiteral("Perkins"), QStringLiteral("Paul"), 0, QVariant());
    person(c, QStringLiteral("Under_score"), QStringLiteral("Uma"), 0, QVariant());
    person(c, QStringLiteral("Underwood"), QStringLiteral("Ulf"), 0, QVariant());
    // The three applicants differ in status, and their dates lie at the start of March, in the
    // middle of March and on the first of April, so a date range can be tried at its edges.
    smithApplicant = applicant(c, QStringLiteral("A001"), smith, 0, day(2026, 3, 1));
    obrienApplicant = applicant(c, QStringLiteral("A002"), obrien, 3, day(2026, 3, 15));
    percentApplicant = applicant(c, QStringLiteral("A003"), percent, 1, day(2026, 4, 1));

    mapleId = insertRow(c, QStringLiteral("Property"),
                        {{QStringLiteral("Number"), QStringLiteral("P100")}, {QStringLiteral("Name"), QStringLiteral("Maple Court")},
                         {QStringLiteral("Address_ID"), street}, {QStringLiteral("City_ID"), cityId},
                         {QStringLiteral("Area_ID"), areaId}, {QStringLiteral("Municipality_ID"), municipalityId},
                         {QStringLiteral("Active"), 1}});
    birchId = insertRow(c, QStringLiteral("Property"),
                        {{QStringLiteral("Number"), QStringLiteral("P200")}, {QStringLiteral("Name"), QStringLiteral("Birch Row")},
                         {QStringLiteral("Active"), 1}});
    oakId = insertRow(c, QStringLiteral("Property"),
                      {{QStringLiteral("Number"), QStringLiteral("P300")}, {QStringLiteral("Name"), QStringLiteral("Oak Lane")},
                       {QStringLiteral("Active"), 0}});
    unit101 = unit(c, mapleId, QStringLiteral("101"), 0, 0, 1);
    unit102 = unit(c, mapleId, QStringLiteral("102"), 1, 1, 2);
    unit201 = unit(c, birchId, QStringLiteral("201"), 4, 0, 1);
    // The values follow the order of the question marks: first the type to set, then the ID of the
    // unit.
    for (int u : {unit101, unit102, unit201})
        dbtest::exec(c, QStringLiteral("UPDATE [Unit] SET [UnitType_ID] = ? WHERE [ID] = ?"), {unitTypeId, u});

    smithTenant = insertRow(c, QStringLiteral("Tenant"), {{QStringLiteral("TenantNumber"), QStringLiteral("T001")}});
    obrienTenant = insertRow(c, QStringLiteral("Tenant"), {{QStringLiteral("TenantNumber"), QStringLiteral("T002")}});
    smithTenancyUnit = unit102;
    // Smith gets two tenancies and O'Brien one. A list that joins a tenant's documents to the
    // tenancies therefore shows each of Smith's documents twice, although the documents name unit
    // 102 alone. The dialog tests count on this when they expect R-1 and CH-1 two times. The two
    // tenancies also overlap, from 1 May to 30 June 2026.
    tenancy(c, smithTenant, unit102, smithApplicant, 0, day(2026, 1, 1), day(2026, 6, 30));
    tenancy(c, smithTenant, unit201, smithApplicant, 3, day(2026, 5, 1));
    tenancy(c, obrienTenant, unit101, obrienApplicant, 1, day(2025, 1, 1));

    // Tenant, unit and payment type are common to the four documents below. Each works on its own
    // copy of the map, so a number or date added for one does not turn up in the next.
    const QVariantMap paymentBase{{QStringLiteral("Tenant_ID"), smithTenant}, {QStringLiteral("Unit_ID"), unit102},
                                  {QStringLiteral("PaymentType_ID"), paymentTypeId}};
    QVariantMap pay = paymentBase;
    // PAY-1 is dated on the last day of March and PAY-2 on the first of April, so a range that
    // ends with the month must separate them.
    pay.insert({{QStringLiteral("PaymentNum"), QStringLiteral("PAY-1")}, {QStringLiteral("PayDate"), day(2026, 3, 31)},
                {QStringLiteral("Amount"), 1000000}, {QStringLiteral("Payor"), QStringLiteral("J Smith")}});
    insertRow(c, QStringLiteral("Payments"), pay);
    QVariantMap pre = paymentBase;
    pre.insert({{QStringLiteral("PrePayNumber"), QStringLiteral("PP-1")}, {QStringLiteral("PrePayDate"), day(2026, 2, 1)},
                {QStringLiteral("Amount"), 2000000}});
    // This row has to be inserted before PAY-2, which stores its ID. PAY-2 takes 300000 against
    // the 2000000 entered here, while PAY-1 refers to no prepayment.
    prepaymentId = insertRow(c, QStringLiteral("Prepayments"), pre);
    QVariantMap spend = paymentBase;
    spend.insert({{QStringLiteral("PaymentNum"), QStringLiteral("PAY-2")}, {QStringLiteral("PayDate"), day(2026, 4, 1)},
                  {QStringLiteral("Amount"), 300000}, {QStringLiteral("Prepayments_ID"), prepaymentId}});
    insertRow(c, QStringLiteral("Payments"), spend);
    QVariantMap rent = paymentBase;
    rent.insert({{QStringLiteral("RentNum"), QStringLiteral("R-1")}, {QStringLiteral("RentDate"), day(2026, 3, 1)},
                 {QStringLiteral("Amount"), 12345000}});
    insertRow(c, QStringLiteral("Rents"), rent);

    parkingType = insertRow(c, QStringLiteral("ChargeType"),
                            {{QStringLiteral("Code"), QStringLiteral("PRK")}, {QStringLiteral("Name"), QStringLiteral("Parking")},
                             {QStringLiteral("GLAccount"), QStringLiteral("4000")}, {QStringLiteral("Active"), 1}});
    // Cable differs from Parking in its account of -1, and Laundry in being inactive, so a filter
    // on either property can be seen working by itself.
    insertRow(c, QStringLiteral("ChargeType"),
              {{QStringLiteral("Code"), QStringLiteral("CAB")}, {QStringLiteral("Name"), QStringLiteral("Cable")},
               {QStringLiteral("GLAccount"), QStringLiteral("-1")}, {QStringLiteral("Active"), 1}});
    insertRow(c, QStringLiteral("ChargeType"),
              {{QStringLiteral("Code"), QStringLiteral("LAU")}, {QStringLiteral("Name"), QStringLiteral("Laundry")},
               {QStringLiteral("GLAccount"), QStringLiteral("4100")}, {QStringLiteral("Active"), 0}});
    insertRow(c, QStringLiteral("Charges"),
              {{QStringLiteral("Tenant_ID"), smithTenant}, {QStringLiteral("Unit_ID"), unit102},
               {QStringLiteral("ChargeType_ID"), parkingType}, {QStringLiteral("ChargeNum"), QStringLiteral("CH-1")},
               {QStringLiteral("ChargeDate"), day(2026, 3, 5)}, {QStringLiteral("DueDate"), day(2026, 3, 20)},
               {QStringLiteral("Amount"), 500000}, {QStringLiteral("Paid"), 1}});
    // The credit note has the same tenant, unit and amount as charge CH-1, but a date five days
    // later.
    creditNoteId = insertRow(c, QStringLiteral("CreditNotes"),
                             {{QStringLiteral("Tenant_ID"), smithTenant}, {QStringLiteral("Unit_ID"), unit102},
                              {QStringLiteral("CreditNumber"), QStringLiteral("CN-1")},
                              {QStringLiteral("CreditDate"), day(2026, 3, 10)}, {QStringLiteral("Amount"), 500000}});

    singleStatus = insertRow(c, QStringLiteral("MaritalStatus"),
                             {{QStringLiteral("Code"), QStringLiteral("S")}, {QStringLiteral("Name"), QStringLiteral("Single")}});
    // Married has SmallDed set, while Single leaves that column out of its insert.
    insertRow(c, QStringLiteral("MaritalStatus"),
              {{QStringLiteral("Code"), QStringLiteral("M")}, {QStringLiteral("Name"), QStringLiteral("Married")},
               {QStringLiteral("SmallDed"), 1}});
    // The fields are inserted against their optOrder: Elevator (1) belongs before Balcony (2),
    // which neither insertion order nor the alphabet would give. Carpet has the lowest optOrder
    // but another TableFrom, so it would come first in a list that forgot to filter by table.
    propertyFieldA = insertRow(c, QStringLiteral("OptionalFields"),
                               {{QStringLiteral("Name"), QStringLiteral("Balcony")}, {QStringLiteral("TableFrom"), 0},
                                {QStringLiteral("optOrder"), 2}});
    insertRow(c, QStringLiteral("OptionalFields"),
              {{QStringLiteral("Name"), QStringLiteral("Elevator")}, {QStringLiteral("TableFrom"), 0}, {QStringLiteral("optOrder"), 1}});
    insertRow(c, QStringLiteral("OptionalFields"),
              {{QStringLiteral("Name"), QStringLiteral("Carpet")}, {QStringLiteral("TableFrom"), 1}, {QStringLiteral("optOrder"), 0}});
    return creditNoteId > 0 && propertyFieldA > 0 && smithTenant > 0 && prepaymentId > 0;
}

// A failure comes back as a single entry holding the database's error text, so the comparison in
// the calling test fails and prints the reason.
QStringList listColumn(data::Connection &c, int kind, const finder::FormVariables &form, const finder::Criteria &criteria,
                       int column)
{
    finder::FinderResult result;
    // Counting must come before paging, because the record count serves as the page size below.
    // That puts the whole result on page 1.
    if (!result.open(c, finder::buildStatement(kind, form, criteria)) || !result.count(c))
        return {QStringLiteral("<failed: %1>").arg(dbtest::errorText(c))};
    data::Recordset rows;
    if (!result.page(c, 1, result.recordCount(), &rows))
        return {QStringLiteral("<page failed: %1>").arg(dbtest::errorText(c))};
    QStringList values;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        values << finder::gridRow(kind, rows, finder::CompanyOptions()).cells.value(column);
    return values;
}

// Marks the criteria as entered by a user. Fields not set here keep the defaults of
// finder::Criteria.
finder::Criteria search(int item, int condition, const QString &text)
{
    finder::Criteria c;
    c.userSearch = true;
    c.item = item;
    c.condition = condition;
    c.text = text;
    return c;
}
