/*
 * Fills a company database with a small, connected set of sample data: option lists, properties,
 * tenancies, applicants, rents, payments and the settings that go with them. One entry point runs
 * the steps as a chain, and the first step that fails ends it. Steps hand each other no IDs; they
 * find earlier rows by code, number or name, so both the order of the steps and those texts
 * matter. Steps that insert rows first look for rows already there, and dates are worked out from
 * the current day. A second entry point, for use once tenants exist, compares them with the
 * accounting ledger and adds the customers and the bank it lacks.
 */
#include "program/session/sample/SampleRows.h"

#include "platform/accounting/AccountingCompanySetup.h"
#include "platform/accounting/xapiSession.h"
#include "platform/accounting/xapiView.h"
#include "platform/data/Command.h"
#include "platform/data/Connection.h"
#include "platform/data/Recordset.h"

#include <QDate>
#include <QDateTime>

namespace samplecompany {

// True only when the count could be read and is 0. A query that fails therefore counts as "not
// empty", and the steps that ask here leave such a table alone.
bool tableEmpty(data::Connection &connection, const QString &table)
{
    bool ok = false;
    // The table name is put into the text because a placeholder can stand only for a value, never
    // for a name. Callers pass fixed names, and that must stay so.
    data::Recordset rows = connection.query(QStringLiteral("SELECT COUNT(*) AS [N] FROM [%1];").arg(table), {}, &ok);
    return ok && !rows.isEmpty() && rows.field(QStringLiteral("N")).toInt() == 0;
}

namespace {

// Every applicant was received at a time of day: a stored one without it is taken as mistyped.
const QDateTime ApplicationTime(QDate(1899, 12, 30), QTime(10, 30));


// Fills a code list all or nothing: a table holding even one row is left as it is and still gives
// true. A City table with only some other town, for instance, gets neither WAT nor KIT, and
// optionId then answers 0 for both.
bool addOptions(data::Connection &connection, const QString &table, const QList<QPair<QString, QString>> &rows)
{
    if (!tableEmpty(connection, table))
        return true;
    for (const auto &row : rows) {
        // The texts are bound as values, so an apostrophe in a name needs no doubling here. Each
        // row is stored as active.
        if (!connection.execute(QStringLiteral("INSERT INTO [%1] ([Code],[Name],[Active]) VALUES (?,?,1);").arg(table),
                                {row.first, row.second}, nullptr))
            return false;
    }
    return true;
}

// The ID of the first row of an option table with this code.
QVariant optionId(data::Connection &connection, const QString &table, const QString &code)
{
    // An unknown code gives 0, which is still a valid QVariant. insertWithId differs: it reports
    // failure with an invalid one.
    const data::Recordset rows = connection.query(QStringLiteral("SELECT [ID] FROM [%1] WHERE [Code]=?;").arg(table), {code});
    return rows.isEmpty() ? QVariant(0) : rows[QStringLiteral("ID")].value();
}

// Runs an insert and returns the ID the database gave the new row, for use as a foreign key in
// later inserts. An invalid QVariant means that the command failed or brought back no ID; callers
// test it with isValid().
QVariant insertWithId(data::Connection &connection, const QString &sql, const QVariantList &values)
{
    data::Recordset rows;
    // The ID query is joined straight onto the insert, so the SQL handed in must end with a
    // semicolon. Sending both as one command leaves no room for another insert between them, which
    // would change @@IDENTITY.
    if (!connection.execute(sql + QStringLiteral("SELECT @@IDENTITY AS ID;"), values, &rows) || rows.isEmpty())
        return QVariant();
    return rows[QStringLiteral("ID")].value();
}

// Two properties for the Property and Units screens: Maple Court with five units sharing
// its address, and Elm Cottage, a single-unit property. Maple Court's 203 stays vacant, so
// the wait list has a unit to offer once the others are let or offered.
bool addProperties(data::Connection &connection)
{
    // One existing property is enough to skip the step, so a company with its own properties gets
    // no sample ones. Later steps that look for 1040 or for these unit numbers may then find
    // nothing.
    if (!tableEmpty(connection, QStringLiteral("Property")))
        return true;
    // These codes come from the option lists, which addSampleRows fills before it calls this step.
    const QVariant waterloo = optionId(connection, QStringLiteral("City"), QStringLiteral("WAT"));
    const QVariant ontario = optionId(connection, QStringLiteral("Province"), QStringLiteral("ON"));
    const QVariant oneBedroom = optionId(connection, QStringLiteral("UnitType"), QStringLiteral("1BR"));
    const QVariant geared = optionId(connection, QStringLiteral("RentalType"), QStringLiteral("RGI"));
    // The three statements are kept as texts because each is used for both properties. Their
    // placeholders are filled by position, so a column added here needs its value at the same
    // place in each list below.
    const QString address = QStringLiteral("INSERT INTO [Address] ([Street1],[City_ID],[Province_ID],[PostalCode]) VALUES (?,?,?,?);");
    const QString property = QStringLiteral(
        "INSERT INTO [Property] ([Number],[Name],[Address_ID],[Active],[SingleUnit],[City_ID],[Floors],[UnitType_ID],[RentalType_ID]) "
        "VALUES (?,?,?,1,?,?,?,?,?);");
    const QString unit = QStringLiteral(
        "INSERT INTO [Unit] ([UnitNumber],[Address_ID],[Floor],[Property_ID],[Status],[UOrder],[UnitType_ID],[RentalType_ID],[Rent]) "
        "VALUES (?,?,?,?,0,?,?,?,?);");
    // The address goes in first, since the property and its units all store its ID.
    const QVariant mapleAddress = insertWithId(connection, address, {QStringLiteral("120 King St N"), waterloo, ontario, QStringLiteral("N2J 2Y2")});
    // After the address ID come SingleUnit 0, the city and 3 floors; Elm Cottage passes 1 and 1 at
    // the same places.
    const QVariant maple = insertWithId(connection, property,
                                        {QStringLiteral("1040"), QStringLiteral("Maple Court"), mapleAddress, 0, waterloo, 3, oneBedroom, geared});
    const QVariant elmAddress = insertWithId(connection, address, {QStringLiteral("7 Elm St"), waterloo, ontario, QStringLiteral("N2L 3G1")});
    const QVariant elm = insertWithId(connection, property,
                                      {QStringLiteral("2000"), QStringLiteral("Elm Cottage"), elmAddress, 1, waterloo, 1, oneBedroom, geared});
    if (!maple.isValid() || !elm.isValid())
        return false;
    // Unit numbers with their floors, counted from 0: 101 is on floor 0 and 201 on floor 1. Later
    // steps find units by these texts: addTenancies lets 101 and 102, addRentRun lets 202, and
    // addOffers offers 201. A changed number must be changed there too.
    const QList<std::pair<QString, int>> mapleUnits = {{QStringLiteral("101"), 0}, {QStringLiteral("102"), 0}, {QStringLiteral("201"), 1}, {QStringLiteral("202"), 1},
                                                       {QStringLiteral("203"), 1}};
    // Becomes UOrder, so the five units are numbered 0 to 4 in list order.
    int place = 0;
    for (const auto &[number, floor] : mapleUnits) {
        // A new unit starts with Status 0, written in the SQL. Letting it later sets 1, and the
        // open offer sets 4.
        if (!connection.execute(unit, {number, mapleAddress, floor, maple, place++, oneBedroom, geared, qint64(8500000)}, nullptr))
            return false;
    }
    // The single unit bears the property's name as its unit number, and addTenancies finds it by
    // that text.
    return connection.execute(unit, {QStringLiteral("Elm Cottage"), elmAddress, 0, elm, 0, oneBedroom, geared, qint64(12000000)}, nullptr);
}

// Every property lies in a municipality: the wait list shows only units whose property has one,
// so without it no unit can be offered. Properties written before this step get theirs too.
bool addMunicipalities(data::Connection &connection)
{
    // The list is filled before the update, which needs the ID of WAT.
    if (!addOptions(connection, QStringLiteral("Municipality"), {{QStringLiteral("WAT"), QStringLiteral("City of Waterloo")},
                                                                 {QStringLiteral("KIT"), QStringLiteral("City of Kitchener")}}))
        return false;
    const QVariant waterloo = optionId(connection, QStringLiteral("Municipality"), QStringLiteral("WAT"));
    // Only properties with no municipality, stored as null or 0, are changed. One chosen by a user
    // stays, and a second run finds nothing left to do.
    return connection.execute(QStringLiteral("UPDATE [Property] SET [Municipality_ID]=? "
                                             "WHERE [Municipality_ID] IS NULL OR [Municipality_ID]=0;"),
                              {waterloo}, nullptr);
}

// A unit optional field, which the report selector's pre-rent roll offers.
bool addUnitFields(data::Connection &connection)
{
    // Must run before addReportRows, which puts its own field into this same table. The other way
    // round, the table would no longer be empty and this field would never be added.
    if (!tableEmpty(connection, QStringLiteral("OptionalFields")))
        return true;
    // TableFrom is 1 for this unit field; the property field in addReportRows has 0.
    return connection.execute(QStringLiteral("INSERT INTO [OptionalFields] ([Name],[Active],[FieldType],[TableFrom]) "
                                             "VALUES (?,1,0,1);"),
                              {QStringLiteral("Parking Spot")}, nullptr);
}

// What the property and configuration reports show: an asset, a property optional field and
// the property's G/L accounts, the income fields, the rent scales and a few proration factors.
bool addReportRows(data::Connection &connection)
{
    // The asset table stands for the whole step: once it has a row, the income fields, scales and
    // account settings below are skipped as well.
    if (!tableEmpty(connection, QStringLiteral("PropertyAssets")))
        return true;
    const data::Recordset property = connection.query(QStringLiteral("SELECT [ID] FROM [Property] WHERE [Number]=?;"),
                                                      {QStringLiteral("1040")});
    // A company without property 1040 has nothing to hang these rows on. That counts as success,
    // so the chain goes on.
    if (property.isEmpty())
        return true;
    const QVariant maple = property[QStringLiteral("ID")].value();
    // The new field's ID is kept because the property's value for it, stored further down, refers
    // to it. The ID is tested only there, after the income fields and scales.
    const QVariant storeys = insertWithId(connection, QStringLiteral("INSERT INTO [OptionalFields] ([Name],[Active],[FieldType],"
                                                                     "[DataType],[TableFrom]) VALUES (?,1,0,3,0);"),
                                          {QStringLiteral("Storeys")});
    // addHouseholdOf looks up "Wages" and "Child benefit" by exactly these names. Renaming one
    // here without changing it there makes that step fail and ends the chain.
    const QList<std::pair<QString, int>> income = {{QStringLiteral("Wages"), 1}, {QStringLiteral("Child benefit"), 2},
                                                   {QStringLiteral("Savings"), 3}, {QStringLiteral("Vehicle"), 4}};
    for (const auto &[name, type] : income)
        if (!connection.execute(QStringLiteral("INSERT INTO [IncomeField] ([FieldName],[Type],[Active]) VALUES (?,?,1);"),
                                {name, type}, nullptr))
            return false;
    // The three scale tables get the same rows, for one to three people. Rent is 1500000 a head
    // plus 3000000, so 4500000, 6000000 and 7500000; income is 4000000 a head plus 6000000, so
    // 10000000, 14000000 and 18000000.
    for (const char *table : {"ODSPScale", "OWSingleScale", "OWOtherScale"})
        for (int people = 1; people <= 3; ++people)
            if (!connection.execute(QStringLiteral("INSERT INTO [%1] ([Individuals],[Rent],[Income]) VALUES (?,?,?);")
                                        .arg(QLatin1String(table)),
                                    {QString::number(people), qint64(people) * 1500000 + 3000000,
                                     qint64(people) * 4000000 + 6000000},
                                    nullptr))
                return false;
    // The && chain stops at the first failure, beginning with the field ID from above. The value
    // '3' for Storeys agrees with the 3 floors given to Maple Court. The assessed value is beyond
    // the range of a 32-bit integer, so it has to be bound as qint64. The two accounts are the
    // ones addExportAccounts later gives to the other properties too.
    return storeys.isValid()
        && connection.execute(QStringLiteral("INSERT INTO [PropertyAssets] ([Property_ID],[Asset],[SerialNum],[Amount],[DatePurchase],"
                                             "[Comment]) VALUES (?,?,?,?,?,?);"),
                              {maple, QStringLiteral("Boiler"), QStringLiteral("B-2291"), qint64(120000000),
                               QDate(2019, 4, 2), QStringLiteral("Basement plant room")},
                              nullptr)
        && connection.execute(QStringLiteral("INSERT INTO [PropertyOptionalFields] ([OptionalFields_ID],[Property_ID],[FieldData2]) "
                                             "VALUES (?,?,'3');"),
                              {storeys, maple}, nullptr)
        && connection.execute(QStringLiteral("UPDATE [Property] SET [AccRent]='4000-100', [AccMaint]='4100-100', "
                                             "[AssessedValue]=? WHERE [ID]=?;"),
                              {qint64(18500000000), maple}, nullptr);
}

// The share of a month's rent for a move on each day, by the month's length: what the rent
// run and an accepted offer prorate with.
bool addProratedFactors(data::Connection &connection)
{
    // The table counts as filled once some row has a 30-day share other than 0. Filling it gives
    // days 1 to 30 such a share, so a later run keeps the stored factors, including any changed by
    // hand.
    const bool factorsSet = connection.query(QStringLiteral("SELECT [ID] FROM [ProratedRent] WHERE [In30Days] <> 0;")).recordCount() > 0;
    // Each pass updates the row whose ID is the day, so rows 1 to 31 must exist beforehand;
    // nothing is inserted here. When the factors are set already, the loop does not run at all.
    for (int day = 1; day <= 31 && !factorsSet; ++day) {
        // Collects the values in placeholder order: four shares for moving in, four for moving
        // out, then the ID. The order in which they are appended must follow the SQL below.
        QVariantList shares;
        // Moving in pays from that day to the month's end, both included. Day 15 of a 30-day month
        // gives (30 - 15 + 1) / 30 = 16/30, and day 1 gives the full 1.0. A day the month does not
        // have gets 0, which also keeps the share from going negative. The double() cast prevents
        // integer division.
        for (int length = 28; length <= 31; ++length)
            shares << (day <= length ? double(length - day + 1) / length : 0.0);
        // Moving out pays from the 1st up to and including that day: day 15 of 30 gives 15/30. The
        // day itself counts in both directions, so the two shares of one day add up to slightly
        // more than 1.
        for (int length = 28; length <= 31; ++length)
            shares << (day <= length ? double(day) / length : 0.0);
        shares << day;
        if (!connection.execute(QStringLiteral("UPDATE [ProratedRent] SET [In28Days]=?, [In29Days]=?, [In30Days]=?, [In31Days]=?, "
                                               "[Out28Days]=?, [Out29Days]=?, [Out30Days]=?, [Out31Days]=? WHERE [ID]=?;"),
                                shares, nullptr))
            return false;
    }
    return true;
}

// Three tenancies with their last three months of rents, payments, a pre-authorised payment
// plan and rent add-ons, so the rent reports have something to show.
bool addTenancies(data::Connection &connection)
{
    // Existing tenants skip the whole step, including the rents, payments and accepted months.
    // addRentRun adds a tenant as well and must therefore come later.
    if (!tableEmpty(connection, QStringLiteral("Tenant")))
        return true;
    const QVariant pap = optionId(connection, QStringLiteral("PaymentType"), QStringLiteral("PAP"));
    const QVariant pdc = optionId(connection, QStringLiteral("PaymentType"), QStringLiteral("PDC"));
    const QVariant cheque = optionId(connection, QStringLiteral("PaymentType"), QStringLiteral("CHQ"));
    // Tells the company which payment types are its pre-authorised and post-dated ones. The 5 rent
    // days match the due dates given to the rents below.
    if (!connection.execute(QStringLiteral("UPDATE [Defaults] SET [P_PAPPayment_ID]=?, [P_PDCPayment_ID]=?, [P_RentDays]=5 WHERE [ID]=1;"),
                            {pap, pdc}, nullptr))
        return false;
    // One row per tenancy. The unit text must equal a UnitNumber written by addProperties, and
    // type holds the ID of a payment type, not its code.
    struct Tenancy { const char *unit; const char *number; const char *last; const char *first; qint64 rent; QVariant type; };
    // Each tenancy pays in a different way. Others are tied to these numbers: T0002 gets the
    // notice, charge, credit note and cheque of later steps, and T0001 gets a household.
    const QList<Tenancy> tenancies = {{"101", "T0001", "Okafor", "Ada", 8500000, pap},
                                      {"102", "T0002", "Lee", "Ben", 9000000, cheque},
                                      {"Elm Cottage", "T0003", "Dunn", "Cy", 12000000, pdc}};
    const QDate today = QDate::currentDate();
    // Working from the 1st keeps month steps exact; from the 31st, addMonths would fall back to
    // the last day of a shorter month.
    const QDate thisMonth(today.year(), today.month(), 1);
    // Two years back, so the three months of rent written below are full months of the tenancy.
    const QDate moveIn = thisMonth.addYears(-2);
    // Runs on across all tenants, since it numbers the payments; it also supplies the end of each
    // phone number. Two payments are made per tenant, so the phone endings are 01, 03 and 05, and
    // the payments run from PAY0001 to PAY0006.
    int paymentNumber = 1;
    for (const Tenancy &t : tenancies) {
        const QVariant unit = connection.query(QStringLiteral("SELECT [ID] FROM [Unit] WHERE [UnitNumber]=?;"),
                                               {QString::fromLatin1(t.unit)})[QStringLiteral("ID")].value();
        // The person comes first because the applicant row stores the contact's ID.
        const QVariant person = insertWithId(connection, QStringLiteral("INSERT INTO [Contact] ([LastName],[FirstName],[Phone1]) VALUES (?,?,?);"),
                                             {QString::fromLatin1(t.last), QString::fromLatin1(t.first), QStringLiteral("(519) 555-01%1").arg(paymentNumber, 2, 10, QLatin1Char('0'))});
        // The application number is the tenant number with A in place of its first letter: T0001
        // gives A0001. The numbers in addApplicants start at A0011 and so do not collide. The
        // application is dated three months before the move.
        const QVariant applicant = insertWithId(connection, QStringLiteral("INSERT INTO [Applicant] ([AppNumber],[Contact_ID],[Status],[AppDate],[AppTime]) "
                                                                          "VALUES (?,?,1,?,?);"),
                                                {QString(QStringLiteral("A") + QString::fromLatin1(t.number).mid(1)), person,
                                                 moveIn.addMonths(-3), ApplicationTime});
        const QVariant tenant = insertWithId(connection, QStringLiteral("INSERT INTO [Tenant] ([TenantNumber],[PaymentType_ID]) VALUES (?,?);"),
                                             {QString::fromLatin1(t.number), t.type});
        // One test covers the four IDs, before anything that links them is written.
        if (!unit.isValid() || !person.isValid() || !applicant.isValid() || !tenant.isValid())
            return false;
        // Listed in the placeholder order of the TenantUnit insert below. The move-in date appears
        // three times, as StartDate, MoveIn and TenDate.
        const QVariantList tenancy = {tenant, unit, applicant, moveIn, t.rent, moveIn, moveIn};
        // A tenancy consists of several rows that belong together: the link of tenant and unit,
        // the rent with its start date, the unit's Status 1, and the payment plan. Only the
        // post-dated cheque plan gets a real end date, six months ahead; the other two store the
        // fixed 1899 date, as addRentRun does. The first statement to fail ends the step.
        if (!connection.execute(QStringLiteral("INSERT INTO [TenantUnit] ([Tenant_ID],[Unit_ID],[Applicant_ID],[Status],[IsMarketRent],"
                                               "[StartDate],[Rent],[MoveIn],[TenDate]) VALUES (?,?,?,0,1,?,?,?,?);"), tenancy, nullptr)
            || !connection.execute(QStringLiteral("INSERT INTO [UnitRent] ([Tenant_ID],[Unit_ID],[Rent],[StartDate]) VALUES (?,?,?,?);"),
                                   {tenant, unit, t.rent, moveIn}, nullptr)
            || !connection.execute(QStringLiteral("UPDATE [Unit] SET [Status]=1 WHERE [ID]=?;"), {unit}, nullptr)
            || !connection.execute(QStringLiteral("INSERT INTO [UnitPayment] ([Tenant_ID],[Unit_ID],[PaymentType_ID],[DueDay],[Amount],[PayDay],"
                                                  "[StartDate],[EndDate]) VALUES (?,?,?,1,?,1,?,?);"),
                                   {tenant, unit, t.type, t.rent, moveIn,
                                    t.type == pdc ? QVariant(thisMonth.addMonths(6)) : QVariant(QDate(1899, 12, 31))},
                                   nullptr))
            return false;
        // The last three months' rents, the older two paid.
        for (int back = 3; back >= 1; --back) {
            // Goes from the oldest month to the newest, so payment numbers rise with their dates.
            const QDate month = thisMonth.addMonths(-back);
            // Tenant number plus month and two-digit year: T0001's rent for May 2030 would be
            // T0001-0530. This keeps the number different for each tenant and month.
            const QString rentNumber = QString::fromLatin1(t.number) + QLatin1Char('-') + month.toString(QStringLiteral("MMyy"));
            // Due five days after the 1st, so on the 6th. Paid is 1 for the two older months and 0
            // for last month.
            const QVariant rent = insertWithId(connection, QStringLiteral(
                "INSERT INTO [Rents] ([Tenant_ID],[Unit_ID],[PaymentType_ID],[RentNum],[RentDate],[DueDate],[Amount],[Paid]) "
                "VALUES (?,?,?,?,?,?,?,?);"), {tenant, unit, t.type, rentNumber, month,
                                              month.addDays(5), t.rent, back > 1 ? 1 : 0});
            if (!rent.isValid())
                return false;
            // Last month's rent stays open on purpose: addPayments later looks for T0002's unpaid
            // rent and pays it with a cheque. For T0001 and T0003 it remains unpaid.
            if (back == 1)
                continue;
            // Paid on the 3rd of the rent's own month, which lets addExportedBatches pick rents
            // and payments of one month with the same date range.
            const QVariant payment = insertWithId(connection, QStringLiteral(
                "INSERT INTO [Payments] ([Tenant_ID],[Unit_ID],[PaymentType_ID],[PaymentNum],[PayDate],[Amount]) VALUES (?,?,?,?,?,?);"),
                {tenant, unit, t.type, QStringLiteral("PAY%1").arg(paymentNumber++, 4, 10, QLatin1Char('0')),
                 month.addDays(2), t.rent});
            // The detail row ties the payment to its rent. It carries the full amount, in keeping
            // with the rent's Paid flag.
            if (!payment.isValid()
                || !connection.execute(QStringLiteral("INSERT INTO [PaymentDetails] ([Payments_ID],[Rents_ID],[AMOUNT]) VALUES (?,?,?);"),
                                       {payment, rent, t.rent}, nullptr))
                return false;
        }
        // This table names its key TenantID, without the underscore the other tables have. Each of
        // the three tenants gets the same add-on.
        if (!connection.execute(QStringLiteral("INSERT INTO [RentDetail] ([TenantID],[ChargeTypeName],[Amount]) VALUES (?,?,?);"),
                                {tenant, QStringLiteral("Parking"), qint64(450000)}, nullptr))
            return false;
    }
    // The months whose rents were accepted.
    static const char *const Months[12] = {"January", "February", "March", "April", "May", "June", "July",
                                           "August", "September", "October", "November", "December"};
    // The three months can lie in two years. In February they are November, December and January,
    // which need two rows in the table.
    for (int back = 3; back >= 1; --back) {
        const QDate month = thisMonth.addMonths(-back);
        const QString year = QString::number(month.year());
        // Adds the year's row only if it is not there yet, so months of the same year share one
        // row.
        if (tableEmpty(connection, QStringLiteral("RentsDone"))
            || connection.query(QStringLiteral("SELECT [PMYear] FROM [RentsDone] WHERE [PMYear]=?;"), {year}).isEmpty()) {
            if (!connection.execute(QStringLiteral("INSERT INTO [RentsDone] ([PMYear]) VALUES (?);"), {year}, nullptr))
                return false;
        }
        // The column is named after the month, hence the fixed English list: a name taken from the
        // system's language might match no column. The month number runs from 1 and the list from
        // 0, so 1 is subtracted.
        if (!connection.execute(QStringLiteral("UPDATE [RentsDone] SET [%1]=1 WHERE [PMYear]=?;").arg(QString::fromLatin1(Months[month.month() - 1])),
                                {year}, nullptr))
            return false;
    }
    return true;
}

// The oldest month's rents and payments as written into Accounting (one batch each), so the
// batch reports have rows.
bool addExportedBatches(data::Connection &connection)
{
    // Needs the rents and payments of addTenancies, which must have run before. Once a batch
    // exists, nothing is stamped again.
    if (!tableEmpty(connection, QStringLiteral("APBatch")))
        return true;
    const QDate today = QDate::currentDate();
    const QDate oldest = QDate(today.year(), today.month(), 1).addMonths(-3);
    // The range takes in its first day and leaves out its last, the 1st of the following month. It
    // thus holds for any month length and includes the rents, which are dated the 1st.
    const QDate from = oldest, to = oldest.addMonths(1);
    // The batch rows come first because the rents and payments store their IDs. The two batches
    // are numbered 1 and 2 and told apart by BaType.
    const QVariant rents = insertWithId(connection, QStringLiteral("INSERT INTO [APBatch] ([BaType],[BaNumber],[BaDate],[EnteredBy]) "
                                                                   "VALUES ('Rent Invoice',1,?,'ADMIN');"), {from});
    const QVariant payments = insertWithId(connection, QStringLiteral("INSERT INTO [APBatch] ([BaType],[BaNumber],[BaDate],[EnteredBy]) "
                                                                      "VALUES ('Payment Receipt',2,?,'ADMIN');"),
                                           {oldest.addDays(5)});
    // Puts the batch's ID on the rents and payments of that month. The two newer months keep no
    // batch from this step, nor does the cheque from addPayments, which is dated yesterday.
    return rents.isValid() && payments.isValid()
        && connection.execute(QStringLiteral("UPDATE [Rents] SET [APBatch_ID]=? WHERE [RentDate]>=? AND [RentDate]<?;"),
                              {rents, from, to}, nullptr)
        && connection.execute(QStringLiteral("UPDATE [Payments] SET [APBatch_ID]=? WHERE [PayDate]>=? AND [PayDate]<?;"),
                              {payments, from, to}, nullptr);
}

// The revenue accounts the invoice export writes: the properties' accounts, rents on the rent
// account, charges on miscellaneous revenue.
bool addExportAccounts(data::Connection &connection)
{
    // There is no guard and no WHERE on the properties: each run gives all of them the same four
    // accounts and replaces what was stored. It has to follow addProperties to reach the sample
    // ones.
    return connection.execute(QStringLiteral("UPDATE [Property] SET [AccRent]='4000-100', [AccMaint]='4100-100', "
                                             "[AccBadDebt]='4200-100', [AccMisc]='4300-100';"), {}, nullptr)
        && connection.execute(QStringLiteral("UPDATE [Defaults] SET [B_UsePropGL]=1, [P_RentRevAcct]=0, [C_RevAccount]=3, "
                                             "[C_CreditRevAcct]=0 WHERE [ID]=1;"), {}, nullptr)
        // Each export makes its own batch and posts it, so a rent exported can be paid by the
        // payment exported after it; receipts go to the bank MAIN.
        && connection.execute(QStringLiteral("UPDATE [Defaults] SET [I_Batch]=0, [I_BaPost]=1, [R_Batch]=0, [R_BaPost]=1, "
                                             "[R_BaMulti]=0, [R_BaDesc]='Tenmora receipts' WHERE [ID]=1;"), {}, nullptr);
}

// Every tenant is a customer of the sample ledger, so Export finds them; customers there already
// are left as they are.
bool ledgerCustomers(data::Connection &connection, const QString &companyId, const QString &login,
                     const QString &password, QString &error)
{
    // Sorts without regard to case first and then by exact bytes, so numbers that differ only in
    // case still come in a fixed order. The columns are read by position below, so number, first
    // name and last name must stay in this order.
    const data::Recordset tenants = connection.query(
        QStringLiteral("SELECT * FROM (SELECT DISTINCT [TenantNumber], [FirstName], [LastName] FROM [TenancyPeople]) [People] "
                       "ORDER BY [TenantNumber] COLLATE NOCASE, [TenantNumber] COLLATE BINARY;"));
    // This session only looks things up. Writing is left to the setup object further down, once
    // the session is closed.
    accounting::xapiSession session;
    if (!session.signOn(login, password, companyId, QDate::currentDate())) {
        error = QStringLiteral("the sample ledger refused the sign-on");
        return false;
    }
    // One customer view serves the whole loop; each tenant only sets a new key in it.
    auto customers = session.openView(QStringLiteral("AR0024"), QStringLiteral("AR"));
    QList<accounting::CustomerInfo> missing;
    for (int r = 0; r < tenants.recordCount(); ++r) {
        const QList<QVariant> &row = tenants.rowValues(r);
        // The number is trimmed and put in capitals before it is used as a key, so " t0004" looks
        // for T0004. The same form is stored for a new customer, so the next run finds it again.
        const QString number = row.value(0).toString().trimmed().toUpper();
        // init() comes before each key so that nothing of the previous customer is left in the
        // view. A blank number, or one the view does not accept, is passed over and not counted as
        // missing.
        if (number.isEmpty() || !customers || !customers->init() || !customers->putNoVerify(QStringLiteral("IDCUST"), number))
            continue;
        if (customers->read())
            continue;
        // Only number and name come from the tenant; the group, account set, terms and tax
        // settings are the same for each new customer.
        accounting::CustomerInfo c;
        c.number = number;
        // Trimming removes the joining blank when one name is empty: no first name and "Dunn"
        // gives "Dunn", not " Dunn".
        c.name = QString(row.value(1).toString() + QLatin1Char(' ') + row.value(2).toString()).trimmed();
        c.group = QStringLiteral("RES");
        c.accountSet = QStringLiteral("TENANT");
        c.terms = QStringLiteral("NET30");
        c.taxGroup = QStringLiteral("RESIDENT");
        c.taxClasses = {2};
        missing.append(c);
    }
    // The receipts' bank, MAIN, is a bank of the ledger too.
    bool bankKnown = false;
    // The answer stays false if the view does not open or the key is refused; the bank is then
    // treated as missing and added below.
    if (auto banks = session.openView(QStringLiteral("BK0001"), QStringLiteral("BK")))
        bankKnown = banks->init() && banks->putNoVerify(QStringLiteral("BANK"), QStringLiteral("MAIN")) && banks->read();
    // Closed before the setup object opens the same company, and before the early return, so no
    // path past this point leaves the session open.
    session.close();
    // With nothing to add, the company is not opened for setup at all, which makes a repeated call
    // a mere check.
    if (missing.isEmpty() && bankKnown)
        return true;
    accounting::AccountingCompanySetup setup;
    // Each part runs only if needed and only if the one before it worked. With the bank known and
    // one customer missing, that means open() and addCustomers() but no addBank(). The setup
    // object's own error text goes back to the caller.
    if (!setup.open(companyId) || (!missing.isEmpty() && !setup.addCustomers(missing))
        || (!bankKnown && !setup.addBank(QStringLiteral("MAIN"), QStringLiteral("Main operating account")))) {
        error = setup.error();
        return false;
    }
    return true;
}

// The rent run's settings and a tenant moving in mid-month on a pre-authorised plan that pays
// more than the first, prorated rent, with an add-on: File > Rents then calculates this
// month with a prorated rent, automatic payments and a prepayment, accepts and prints it.
bool addRentRun(data::Connection &connection)
{
    // Looks for T0004 itself rather than for an empty table, because addTenancies has already put
    // tenants there.
    if (!connection.query(QStringLiteral("SELECT [ID] FROM [Tenant] WHERE [TenantNumber]='T0004';")).isEmpty())
        return true;
    const QVariant pap = optionId(connection, QStringLiteral("PaymentType"), QStringLiteral("PAP"));
    const QVariant cheque = optionId(connection, QStringLiteral("PaymentType"), QStringLiteral("CHQ"));
    const QVariant prepay = optionId(connection, QStringLiteral("PaymentType"), QStringLiteral("PRE"));
    // MAIN is the bank code that addSampleRows puts in the Bank list and that ledgerCustomers adds
    // to the ledger. The three must agree.
    if (!connection.execute(QStringLiteral("UPDATE [Defaults] SET [P_RentPay]=?, [P_RentPrepay]=?, [R_BaBank]='MAIN' WHERE [ID]=1;"),
                            {cheque, prepay.isValid() ? prepay : cheque}, nullptr))
        return false;
    const QDate today = QDate::currentDate();
    // The 15th of the current month, whatever today is, so the move may still lie ahead. By the
    // factors of addProratedFactors, a 30-day month charges 16/30 of 8000000, about 4266667, while
    // the plan pays the full 8000000.
    const QDate moveIn(today.year(), today.month(), 15);
    // 202 is still free at this point, since addTenancies lets only 101, 102 and Elm Cottage.
    const QVariant unit = connection.query(QStringLiteral("SELECT [ID] FROM [Unit] WHERE [UnitNumber]='202';"))[QStringLiteral("ID")].value();
    const QVariant person = insertWithId(connection, QStringLiteral("INSERT INTO [Contact] ([LastName],[FirstName],[Phone1]) VALUES (?,?,?);"),
                                         {QStringLiteral("Moreau"), QStringLiteral("Dee"), QStringLiteral("(519) 555-0104")});
    // Follows the numbering of addTenancies: T0004 has applicant A0004, who applied two months
    // before moving in.
    const QVariant applicant = insertWithId(connection, QStringLiteral("INSERT INTO [Applicant] ([AppNumber],[Contact_ID],[Status],[AppDate],[AppTime]) "
                                                                      "VALUES (?,?,1,?,?);"),
                                            {QStringLiteral("A0004"), person, moveIn.addMonths(-2),
                                             ApplicationTime});
    const QVariant tenant = insertWithId(connection, QStringLiteral("INSERT INTO [Tenant] ([TenantNumber],[PaymentType_ID]) VALUES (?,?);"),
                                         {QStringLiteral("T0004"), pap});
    const qint64 rent = 8000000;
    // Writes the same set of rows as addTenancies does for a tenancy, but no past rents. The plan
    // starts on the 1st, before the move on the 15th, and pays on the 28th, a day that every month
    // has. The Storage add-on is a RentDetail row like the Parking ones.
    return unit.isValid() && person.isValid() && applicant.isValid() && tenant.isValid()
        && connection.execute(QStringLiteral("INSERT INTO [TenantUnit] ([Tenant_ID],[Unit_ID],[Applicant_ID],[Status],[IsMarketRent],"
                                             "[StartDate],[Rent],[MoveIn],[TenDate]) VALUES (?,?,?,0,1,?,?,?,?);"),
                              {tenant, unit, applicant, moveIn, rent, moveIn, moveIn}, nullptr)
        && connection.execute(QStringLiteral("INSERT INTO [UnitRent] ([Tenant_ID],[Unit_ID],[Rent],[StartDate]) VALUES (?,?,?,?);"),
                              {tenant, unit, rent, moveIn}, nullptr)
        && connection.execute(QStringLiteral("UPDATE [Unit] SET [Status]=1 WHERE [ID]=?;"), {unit}, nullptr)
        && connection.execute(QStringLiteral("INSERT INTO [UnitPayment] ([Tenant_ID],[Unit_ID],[PaymentType_ID],[DueDay],[Amount],[PayDay],"
                                             "[StartDate],[EndDate]) VALUES (?,?,?,1,?,28,?,?);"),
                              {tenant, unit, pap, rent, QDate(today.year(), today.month(), 1),
                               QDate(1899, 12, 31)}, nullptr)
        && connection.execute(QStringLiteral("INSERT INTO [RentDetail] ([TenantID],[ChargeTypeName],[Amount]) VALUES (?,?,?);"),
                              {tenant, QStringLiteral("Storage"), qint64(250000)}, nullptr);
}

// Notice types and a notice to vacate served on T0002's tenancy, so the Notices page has a row.
bool addNotices(data::Connection &connection)
{
    // The types are filled before the check on notices, so they are added even to a company that
    // has notices but no types.
    if (!addOptions(connection, QStringLiteral("NoticeType"), {{QStringLiteral("N4"), QStringLiteral("Notice to end tenancy")},
                                                              {QStringLiteral("N9"), QStringLiteral("Notice to vacate")}}))
        return false;
    if (!tableEmpty(connection, QStringLiteral("Notice")))
        return true;
    // The tenancy is found through the tenant number because addTenancies passes no IDs on; it
    // must have run first.
    const data::Recordset tenancy = connection.query(QStringLiteral(
        "SELECT [TenantUnit].[Tenant_ID], [TenantUnit].[Unit_ID] FROM [TenantUnit] "
        "INNER JOIN [Tenant] ON [Tenant].[ID] = [TenantUnit].[Tenant_ID] WHERE [Tenant].[TenantNumber]='T0002';"));
    const QVariant type = optionId(connection, QStringLiteral("NoticeType"), QStringLiteral("N9"));
    // Without T0002's tenancy this step fails and ends the chain, whereas addCharges treats the
    // same case as nothing to do.
    if (tenancy.isEmpty() || !type.isValid())
        return false;
    // Served ten days ago and in effect 60 days after that, so the notice still has 50 days to run
    // on the day the data is made.
    const QDate given = QDate::currentDate().addDays(-10);
    return connection.execute(QStringLiteral("INSERT INTO [Notice] ([Tenant_ID],[Unit_ID],[NoticeType_ID],[DateGiven],"
                                             "[DateInEffect],[Comment],[Printed]) VALUES (?,?,?,?,?,?,0);"),
                              {tenancy[QStringLiteral("Tenant_ID")].value(), tenancy[QStringLiteral("Unit_ID")].value(), type,
                               given, given.addDays(60),
                               QStringLiteral("Served in person")}, nullptr);
}

// Charge types, automatic charge and credit-note numbers, and one charge and one credit note
// of T0002, so New Charge and New Credit Note open on a numbered company.
bool addCharges(data::Connection &connection)
{
    // A row in either table skips the step. The automatic numbers below are set back to 2, which
    // would not suit a company that has charges or credit notes of its own.
    if (!tableEmpty(connection, QStringLiteral("Charges")) || !tableEmpty(connection, QStringLiteral("CreditNotes")))
        return true;
    if (!addOptions(connection, QStringLiteral("ChargeType"), {{QStringLiteral("MAINT"), QStringLiteral("Maintenance")},
                                                               {QStringLiteral("LATE"), QStringLiteral("Late payment fee")}}))
        return false;
    const QVariant maintenance = optionId(connection, QStringLiteral("ChargeType"), QStringLiteral("MAINT"));
    const data::Recordset tenancy = connection.query(QStringLiteral(
        "SELECT [TenantUnit].[Tenant_ID], [TenantUnit].[Unit_ID] FROM [TenantUnit] INNER JOIN [Tenant] "
        "ON [Tenant].[ID] = [TenantUnit].[Tenant_ID] WHERE [Tenant].[TenantNumber]='T0002';"));
    // No such tenancy means a company without the sample tenants; this is not an error, and
    // neither numbers nor rows are written.
    if (tenancy.isEmpty())
        return true;
    const QVariant tenant = tenancy[QStringLiteral("Tenant_ID")].value();
    const QVariant unit = tenancy[QStringLiteral("Unit_ID")].value();
    const QDate today = QDate::currentDate();
    // The 14 charge days agree with the sample charge, dated seven days ago and due in seven.
    // CH0001 and CN0001 are used up here, so both counters are set to 2 for the next entry.
    // Changing the sample numbers means changing the prefixes and counters with them.
    return connection.execute(QStringLiteral("UPDATE [Defaults] SET [C_ChargeDays]=14 WHERE [ID]=1;"))
        && connection.execute(QStringLiteral("UPDATE [AutoNumber] SET [ANCharge]=1, [ChaPrefix]='CH', [ChaNumber]=2, "
                                             "[ANCredit]=1, [CreditPrefix]='CN', [CreditNumber]=2 WHERE [ID]=1;"))
        && connection.execute(QStringLiteral("INSERT INTO [Charges] ([Tenant_ID],[Unit_ID],[ChargeType_ID],[ChargeNum],[ChargeDate],"
                                             "[DueDate],[Amount],[Comment],[EnteredBy]) VALUES (?,?,?,'CH0001',?,?,?,?,'ADMIN');"),
                              {tenant, unit, maintenance, today.addDays(-7),
                               today.addDays(7), qint64(750000), QStringLiteral("Replaced a lost key.")},
                              nullptr)
        && connection.execute(QStringLiteral("INSERT INTO [CreditNotes] ([Tenant_ID],[Unit_ID],[CreditNumber],[CreditDate],"
                                             "[Amount],[Comment],[EnteredBy]) VALUES (?,?,'CN0001',?,?,?,'ADMIN');"),
                              {tenant, unit, today.addDays(-3), qint64(250000),
                               QStringLiteral("Goodwill credit for the lift outage.")},
                              nullptr);
}

// A cheque of T0002 paying its rent of last month, the month the rent run accepted last, and
// a prepayment of T0002 held for later: New Payment then lists the rents still open.
bool addPayments(data::Connection &connection)
{
    // Asks for its own payment number, as addTenancies has already filled the table with PAY
    // numbers.
    if (!connection.query(QStringLiteral("SELECT [ID] FROM [Payments] WHERE [PaymentNum]='RCP0001';")).isEmpty())
        return true;
    // Newest first, so the first row, which the code below reads, is the latest unpaid rent. After
    // addTenancies that is last month's, the only one left open for T0002.
    const data::Recordset rent = connection.query(QStringLiteral(
        "SELECT [Rents].[ID], [Rents].[Tenant_ID], [Rents].[Unit_ID], [Rents].[Amount] FROM [Rents] INNER JOIN [Tenant] "
        "ON [Tenant].[ID] = [Rents].[Tenant_ID] WHERE [Tenant].[TenantNumber]='T0002' AND [Rents].[Paid]=0 "
        "ORDER BY [Rents].[RentDate] DESC;"));
    // With no open rent there is nothing to pay, so the prepayment and the numbering are skipped
    // too, and the chain goes on.
    if (rent.isEmpty())
        return true;
    const QVariant cheque = optionId(connection, QStringLiteral("PaymentType"), QStringLiteral("CHQ"));
    const QVariant prepay = optionId(connection, QStringLiteral("PaymentType"), QStringLiteral("PRE"));
    const QVariant tenant = rent[QStringLiteral("Tenant_ID")].value();
    const QVariant unit = rent[QStringLiteral("Unit_ID")].value();
    // Taken from the rent itself, so the cheque covers it exactly and the rent can be marked as
    // paid.
    const QVariant amount = rent[QStringLiteral("Amount")].value();
    const QDate paid = QDate::currentDate().addDays(-1);
    // The doubled apostrophes inside the SQL text stand for one each; names bound through
    // placeholders do not need this.
    const QVariant payment = insertWithId(connection, QStringLiteral(
        "INSERT INTO [Payments] ([Tenant_ID],[Unit_ID],[TransType],[PaymentType_ID],[PaymentNum],[PayDate],[Amount],[Payor],"
        "[Comment],[BankCode],[EnteredBy]) VALUES (?,?,0,?,'RCP0001',?,?,'Ben Lee','Cheque 214 for last month''s rent.','MAIN','ADMIN');"),
        {tenant, unit, cheque, paid, amount});
    // The payment, its link to the rent and the rent's Paid flag belong together, so they are
    // written one after another and the first failure stops the rest. RCP0001 and PP0001 are used
    // up here, so both counters go to 2.
    return payment.isValid()
        && connection.execute(QStringLiteral("INSERT INTO [PaymentDetails] ([Payments_ID],[Rents_ID],[AMOUNT]) VALUES (?,?,?);"),
                              {payment, rent[QStringLiteral("ID")].value(), amount}, nullptr)
        && connection.execute(QStringLiteral("UPDATE [Rents] SET [Paid]=1 WHERE [ID]=?;"), {rent[QStringLiteral("ID")].value()}, nullptr)
        && connection.execute(QStringLiteral("INSERT INTO [Prepayments] ([Tenant_ID],[Unit_ID],[PaymentType_ID],[PrePayNumber],"
                                             "[PrePayDate],[Amount],[Payor],[Comment],[BankCode],[EnteredBy]) "
                                             "VALUES (?,?,?,'PP0001',?,?,'Ben Lee','Held for next month''s rent.','MAIN','ADMIN');"),
                              {tenant, unit, prepay.isValid() ? prepay : cheque, paid, qint64(1000000)}, nullptr)
        && connection.execute(QStringLiteral("UPDATE [AutoNumber] SET [ANPayment]=1, [PayPrefix]='RCP', [PayNumber]=2, "
                                             "[ANPrepay]=1, [PrepayPrefix]='PP', [PrePayNumber]=2 WHERE [ID]=1;"));
}

// Three applicants for the Applicant screen: two waiting, one cancelled (shown under "Show All").
bool addApplicants(data::Connection &connection)
{
    // The tenancies' own applicants are there already: these are known by their numbers.
    if (!connection.query(QStringLiteral("SELECT [ID] FROM [Applicant] WHERE [AppNumber]='A0011';")).isEmpty())
        return true;
    const QVariant waterloo = optionId(connection, QStringLiteral("City"), QStringLiteral("WAT"));
    const QVariant kitchener = optionId(connection, QStringLiteral("City"), QStringLiteral("KIT"));
    const QVariant ontario = optionId(connection, QStringLiteral("Province"), QStringLiteral("ON"));
    const QVariant canada = optionId(connection, QStringLiteral("Country"), QStringLiteral("CA"));
    const QDate today = QDate::currentDate();
    // Initialised by position, so the rows below must follow the order of these members. The flag
    // chooses between the two cities, true for Kitchener.
    struct Sample
    {
        const char *number, *last, *first, *street, *phone;
        bool kitchener;
        int status, daysAgo;
    };
    // Other steps refer to two of these numbers: addHousehold gives A0012 a family, and addOffers
    // makes the offer to A0011. The apostrophe in O'Neil needs no doubling, because the name is
    // bound as a value.
    const Sample samples[] = {{"A0011", "Smith", "Ann", "15 Albert St", "(519) 555-0142 x    ", false, 0, 40},
                              {"A0012", "O'Neil", "Patrick", "88 Weber St E", "(519) 555-0178 x    ", true, 0, 12},
                              {"A0013", "Tremblay", "Marie", "3 Queen St S", "", true, 2, 200}};
    for (const Sample &a : samples) {
        // Address, contact and applicant are written in this order, as each stores the ID of the
        // one before.
        const QVariant address = insertWithId(connection,
            QStringLiteral("INSERT INTO [Address] ([Street1],[City_ID],[Province_ID],[Country_ID]) VALUES (?,?,?,?);"),
            {QString::fromUtf8(a.street), a.kitchener ? kitchener : waterloo, ontario, canada});
        const QVariant contact = insertWithId(connection,
            QStringLiteral("INSERT INTO [Contact] ([LastName],[FirstName],[MiddleName],[Address_ID],[Phone1]) VALUES (?,?,'',?,?);"),
            {QString::fromUtf8(a.last), QString::fromUtf8(a.first), address, QString::fromUtf8(a.phone)});
        // Serves as application date, date of the last status change and entry date alike.
        const QDate applied = today.addDays(-a.daysAgo);
        // The wished move-in date, two months from today, is read again by addOffers, which
        // proposes it in the offer.
        if (!address.isValid() || !contact.isValid()
            || !connection.execute(QStringLiteral("INSERT INTO [Applicant] ([AppNumber],[Contact_ID],[AppDate],[AppTime],[Status],"
                                                  "[StatusChange],[WL_Municipality],[WL_Property],[WL_UnitType],[WL_Priority],"
                                                  "[WL_MoveIn],[Entered],[EnteredBy]) VALUES (?,?,?,?,?,?,'0','0','0',2,?,?,'ADMIN');"),
                                   {QString::fromUtf8(a.number), contact, applied,
                                    ApplicationTime, a.status, applied,
                                    today.addMonths(2), applied},
                                   nullptr))
            return false;
    }
    return true;
}

// A partner and a child living with the person of an applicant's household (the applicant's
// or the tenancy's), and the monthly wages of both adults and a benefit, unless the household
// has members already.
bool addHouseholdOf(data::Connection &connection, const data::Recordset &applicant, const QString &lastName,
                    const QString &partnerName, const QString &childName, qint64 wages, qint64 partnerWages)
{
    // A missing applicant is an error: addHousehold names applicants that earlier steps should
    // have written. The recordset must hold both ID and Contact_ID, as both are read below.
    if (applicant.isEmpty())
        return false;
    const QVariant applicantId = applicant[QStringLiteral("ID")].value();
    // One member of any kind skips the incomes as well, so a second run does not add them twice.
    if (!connection.query(QStringLiteral("SELECT [ID] FROM [CoApplicant] WHERE [Applicant_ID]=?;"), {applicantId}).isEmpty())
        return true;
    const QDate today = QDate::currentDate();
    // Finds an income field by name. Unlike optionId it gives an invalid value for an unknown
    // name, which lets the income helper refuse it.
    const auto field = [&connection](const QString &name) {
        const data::Recordset row = connection.query(QStringLiteral("SELECT [ID] FROM [IncomeField] WHERE [FieldName]=?;"), {name});
        return row.isEmpty() ? QVariant() : row[QStringLiteral("ID")].value();
    };
    // Stores the person and then the link to the applicant. It returns the contact's ID, not that
    // of the link row, because incomes are recorded per person. An invalid value means one of the
    // two inserts failed. Dependant is set for the child only, and Gender merely follows the same
    // flag.
    const auto member = [&](const QString &first, const QDate &born, bool dependant) {
        const QVariant person = insertWithId(connection,
            QStringLiteral("INSERT INTO [Contact] ([LastName],[FirstName],[MiddleName],[DOB],[Gender],[RentCalculation]) "
                           "VALUES (?,?,'',?,?,0);"),
            {lastName, first, born, dependant ? 1 : 2});
        if (person.isValid()
            && connection.execute(QStringLiteral("INSERT INTO [CoApplicant] ([Applicant_ID],[Contact_ID],[Dependant],[MoveIn]) "
                                                 "VALUES (?,?,?,?);"),
                                  {applicantId, person, dependant ? 1 : 0, today}, nullptr))
            return person;
        return QVariant();
    };
    // Each income row names both the person who earns it and the applicant whose household it
    // counts towards.
    const auto income = [&](const QVariant &person, const QString &name, qint64 raw) {
        const QVariant fieldId = field(name);
        return fieldId.isValid()
            && connection.execute(QStringLiteral("INSERT INTO [Income] ([Contact_ID],[IncomeField_ID],[IncomeData],[Applicant_ID]) "
                                                 "VALUES (?,?,?,?);"),
                                  {person, fieldId, raw, applicantId}, nullptr);
    };
    const QVariant partner = member(partnerName, QDate(1988, 6, 14), false);
    const QVariant child = member(childName, QDate(2016, 9, 3), true);
    // The benefit goes to the applicant, not to the partner, and the child has no income. For
    // A0012 the household comes to 24000000 + 3000000 + 12000000 = 39000000, and for T0001's to
    // 18500000 + 3000000 + 9000000 = 30500000.
    return partner.isValid() && child.isValid()
        && income(applicant[QStringLiteral("Contact_ID")].value(), QStringLiteral("Wages"), wages)
        && income(applicant[QStringLiteral("Contact_ID")].value(), QStringLiteral("Child benefit"), qint64(3000000))
        && income(partner, QStringLiteral("Wages"), partnerWages);
}

// The second applicant's household, for the Detail Info page and its totals, and the first
// tenancy's, for the tenant screen's Details page.
bool addHousehold(data::Connection &connection)
{
    // The first query relies on addApplicants. The second goes from the tenant through the tenancy
    // to the applicant that addTenancies created, so both steps must run before this one.
    return addHouseholdOf(connection,
                          connection.query(QStringLiteral("SELECT [ID],[Contact_ID] FROM [Applicant] WHERE [AppNumber]='A0012';")),
                          QStringLiteral("O'Neil"), QStringLiteral("Siobhan"), QStringLiteral("Liam"), qint64(24000000),
                          qint64(12000000))
        && addHouseholdOf(connection,
                          connection.query(QStringLiteral(
                              "SELECT [Applicant].[ID],[Applicant].[Contact_ID] FROM [Applicant] INNER JOIN [TenantUnit] "
                              "ON [TenantUnit].[Applicant_ID] = [Applicant].[ID] INNER JOIN [Tenant] ON [Tenant].[ID] = "
                              "[TenantUnit].[Tenant_ID] WHERE [Tenant].[TenantNumber]='T0001';")),
                          QStringLiteral("Okafor"), QStringLiteral("Chidi"), QStringLiteral("Ife"), qint64(18500000),
                          qint64(9000000));
}

// An open offer of Maple Court's free unit to the first applicant, and the prorating table
// filled by days left in the month, so an offer can be accepted at once.
bool addOffers(data::Connection &connection)
{
    // An offer of any kind skips the step, so the unit and the applicant below are not changed
    // again.
    if (!tableEmpty(connection, QStringLiteral("Offer")))
        return true;
    // 201 is still free when this runs: 101, 102 and 202 have been let, and 203 is to stay vacant.
    const data::Recordset unit = connection.query(
        QStringLiteral("SELECT [Unit].[ID],[Unit].[Property_ID] FROM [Unit] WHERE [UnitNumber]='201';"));
    const data::Recordset applicant = connection.query(
        QStringLiteral("SELECT [ID],[WL_MoveIn] FROM [Applicant] WHERE [AppNumber]='A0011';"));
    // Both are sample rows of earlier steps; if either is missing, the offer cannot be linked and
    // the chain ends.
    if (unit.isEmpty() || applicant.isEmpty())
        return false;
    const QDate today = QDate::currentDate();
    // The offered rent equals the 8500000 stored on the unit, and the offer runs for 14 days from
    // today. The unit's Status 4 and the applicant's count of one offer record the same event and
    // must be written along with it. The prorating factors themselves come from
    // addProratedFactors, earlier in the chain.
    return connection.execute(QStringLiteral("INSERT INTO [Offer] ([Applicant_ID],[Property_ID],[Unit_ID],[Status],[StatusChange],"
                                             "[OfferRent],[OfferDate],[OfferExpires],[ProMoveIn],[Comment],[Entered],[EnteredBy]) "
                                             "VALUES (?,?,?,0,?,?,?,?,?,'',?,'ADMIN');"),
                              {applicant[QStringLiteral("ID")].value(), unit[QStringLiteral("Property_ID")].value(),
                               unit[QStringLiteral("ID")].value(), today, qint64(8500000), today, today.addDays(14),
                               applicant[QStringLiteral("WL_MoveIn")].value(), today},
                              nullptr)
           && connection.execute(QStringLiteral("UPDATE [Unit] SET [Status]=4 WHERE [ID]=?;"), {unit[QStringLiteral("ID")].value()}, nullptr)
           && connection.execute(QStringLiteral("UPDATE [Applicant] SET [OffersMade]=1 WHERE [ID]=?;"),
                                 {applicant[QStringLiteral("ID")].value()}, nullptr);
}

}

// Runs the steps in their order of need and returns false at the first failure, without saying
// which step it was. Option lists come first because optionId reads them. Properties precede
// municipalities and tenancies, unit fields precede report rows, and tenancies precede the rent
// run, charges, notices, payments and batches. Applicants precede households and offers. A new
// step belongs after the ones whose codes, numbers or names it looks up.
bool addSampleRows(data::Connection &connection)
{
    // Accrual accounting, so the main window opens without asking for the defaults.
    return connection.execute(QStringLiteral("UPDATE [Defaults] SET [FirstUser]=1, [G_AccMethod]=0 WHERE [ID]=1;"))
        && addOptions(connection, QStringLiteral("Country"), {{QStringLiteral("CA"), QStringLiteral("Canada")}})
        && addOptions(connection, QStringLiteral("Province"), {{QStringLiteral("ON"), QStringLiteral("Ontario")},
                                                                {QStringLiteral("QC"), QStringLiteral("Quebec")}})
        && addOptions(connection, QStringLiteral("Bank"), {{QStringLiteral("MAIN"), QStringLiteral("Main operating account")}})
        && addOptions(connection, QStringLiteral("Salutation"), {{QStringLiteral("MR"), QStringLiteral("Mr.")},
                                                                  {QStringLiteral("MS"), QStringLiteral("Ms.")}})
        && addOptions(connection, QStringLiteral("City"), {{QStringLiteral("WAT"), QStringLiteral("Waterloo")},
                                                            {QStringLiteral("KIT"), QStringLiteral("Kitchener")}})
        && addOptions(connection, QStringLiteral("UnitType"), {{QStringLiteral("1BR"), QStringLiteral("One bedroom")},
                                                                {QStringLiteral("2BR"), QStringLiteral("Two bedrooms")}})
        && addOptions(connection, QStringLiteral("RentalType"), {{QStringLiteral("RGI"), QStringLiteral("Rent geared to income")},
                                                                  {QStringLiteral("MKT"), QStringLiteral("Market rent")}})
        && addOptions(connection, QStringLiteral("PaymentType"), {{QStringLiteral("CSH"), QStringLiteral("Cash")},
                                                                   {QStringLiteral("PAP"), QStringLiteral("Pre-authorised payment")},
                                                                   {QStringLiteral("PDC"), QStringLiteral("Post-dated cheque")},
                                                                   {QStringLiteral("CHQ"), QStringLiteral("Cheque")},
                                                                   {QStringLiteral("PRE"), QStringLiteral("Prepayment")}})
        && addProperties(connection)
        && addMunicipalities(connection)
        && addUnitFields(connection)
        && addReportRows(connection)
        && addProratedFactors(connection)
        && addTenancies(connection)
        && addApplicants(connection)
        && addHousehold(connection)
        && addRentRun(connection)
        && addCharges(connection)
        && addNotices(connection)
        && addPayments(connection)
        && addOffers(connection)
        && addExportedBatches(connection)
        && addExportAccounts(connection);
}

// The way in from outside to the ledger step, which is kept local above. It reads the tenants from
// the company database, so addSampleRows should have filled that first. False comes with a text in
// error; on success error is left as it was.
bool addLedgerCustomers(data::Connection &connection, const QString &companyId, const QString &login,
                        const QString &password, QString &error)
{
    return ledgerCustomers(connection, companyId, login, password, error);
}

}
