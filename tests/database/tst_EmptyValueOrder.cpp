/*
 * Checks that ordered procedures place empty values the same way on each backend: first where the
 * order goes up, last where it goes down. buildOffice fills a fresh database with rows whose sort
 * columns are partly empty, and statements() pairs procedures with their inputs and the row order
 * expected of them. The data method crosses the backends with the positions in that list. For each
 * pair the test gets the office, calls the procedure and lets named() turn the result into one
 * line of text to compare. The built office is shared by consecutive rows of the same backend, so
 * the procedures must leave it unchanged.
 */
#include "tests/database/DatabaseTestSupport.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"

#include <QDate>
#include <QTest>
#include <functional>
#include <memory>
#include <tuple>
#include <utility>

using namespace dbtest;

// Named, not anonymous: the test class below keeps an Office.
namespace emptyorder {

// A small office where something every ordered statement sorts on is empty somewhere: a
// tenant without a last name and one without a first name, unpaid rents, documents and
// tenancies without dates, an offer, an income field and a user without theirs, payment plans
// without a start (one stored as the empty date).
struct Office
{
    // Ids stay 0 until buildOffice stores the row they belong to. The inputs of the statements
    // read them, so they are valid only for the database they were built in.
    int propertyId = 0;
    int unit101 = 0, unit102 = 0, unit103 = 0, unit104 = 0;
    int t1 = 0, t2 = 0, t3 = 0, t4 = 0;
    // Applicant A5, whose three offers rptOffers is asked for.
    int waitingApplicant = 0;
};

// Returns a QVariant rather than a QDate so that a date and none have the same type. The braced
// lists that buildOffice loops over need that: std::pair{day(2023, 6, 1), 5} and std::pair{none,
// 7} must both be pairs of QVariant and int.
QVariant day(int y, int m, int d) { return QVariant(QDate(y, m, d)); }
// A QVariant without a value, for a column left empty. It is not the same as the stored date
// 1899-12-31: going down by start, the payment plans are expected as 9,5,3,7, where 3 has that old
// date and still comes before 7, which has none.
const QVariant none;

// Inserts rows and remembers whether anything failed, so that buildOffice can chain its calls and
// ask ok() once at the end. The connection is held by reference and must outlive the builder.
class Builder
{
public:
    explicit Builder(data::Connection &c) : m_c(c) {}

    int row(const QString &table, const QVariantMap &values)
    {
        // The insert is tried even after an earlier failure, unlike the statements of run(). The
        // id is returned as it came, so a failed one may be passed on to later rows; ok() is false
        // by then.
        const int id = insertRow(m_c, table, values);
        m_ok = m_ok && id > 0;
        return id;
    }
    // Once something has failed, && skips the statement, so no update runs on an id that was never
    // given out.
    void run(const QString &sql, const QVariantList &parameters = {}) { m_ok = m_ok && exec(m_c, sql, parameters); }
    bool ok() const { return m_ok; }

    // The id returned is the contact that applicant() links to. Names are kept here and not with
    // the tenant, so a tenant gets a name through the applicant of the tenancy.
    int person(const QVariant &last, const QVariant &first)
    {
        return row(QStringLiteral("Contact"), {{QStringLiteral("LastName"), last}, {QStringLiteral("FirstName"), first}});
    }
    // buildOffice uses status 3 for those who became tenants or are former applicants, and 0 for
    // those waiting. Date and priority are left empty unless given.
    int applicant(const QVariant &number, int contactId, int status, const QVariant &appDate = QVariant(),
                  const QVariant &priority = QVariant())
    {
        return row(QStringLiteral("Applicant"),
                   {{QStringLiteral("AppNumber"), number}, {QStringLiteral("Contact_ID"), contactId},
                    {QStringLiteral("Status"), status}, {QStringLiteral("AppDate"), appDate},
                    {QStringLiteral("WL_Priority"), priority}});
    }
    int unit(int propertyId, const QString &number, int order)
    {
        return row(QStringLiteral("Unit"), {{QStringLiteral("Property_ID"), propertyId},
                                            {QStringLiteral("UnitNumber"), number}, {QStringLiteral("UOrder"), order}});
    }
    // Ties tenant, unit and applicant together. There is no id to return, so a failure shows only
    // in ok().
    void tenancy(int tenantId, int unitId, int applicantId, int status, const QVariant &start, const QVariant &moveIn)
    {
        row(QStringLiteral("TenantUnit"),
            {{QStringLiteral("Tenant_ID"), tenantId}, {QStringLiteral("Unit_ID"), unitId},
             {QStringLiteral("Applicant_ID"), applicantId}, {QStringLiteral("Status"), status},
             {QStringLiteral("StartDate"), start}, {QStringLiteral("MoveIn"), moveIn}});
    }
    // Rents, payments, charges, credit notes and prepayments share these columns and differ in the
    // names of the number and date columns, which the caller passes in. No due date is set here;
    // rent() and buildOffice add it where one is wanted.
    int document(const QString &table, const QString &numberColumn, const QString &dateColumn, int tenantId, int unitId,
                 const QString &number, const QVariant &date, qint64 amountRaw)
    {
        return row(table, {{QStringLiteral("Tenant_ID"), tenantId}, {QStringLiteral("Unit_ID"), unitId},
                           {numberColumn, number}, {dateColumn, date}, {QStringLiteral("Amount"), amountRaw}});
    }
    // Rents made here have the same amount, 1000000, so a payment of 1000000 settles one and
    // 500000 covers half.
    int rent(int tenantId, int unitId, const QString &number, const QVariant &date)
    {
        const int id = document(QStringLiteral("Rents"), QStringLiteral("RentNum"), QStringLiteral("RentDate"), tenantId,
                                unitId, number, date, 1000000);
        // Copies the date within the row, so a rent without a date has no due date either and is
        // empty in both columns a statement might sort on.
        run(QStringLiteral("UPDATE [Rents] SET [DueDate] = [RentDate] WHERE [ID] = ?;"), {id});
        return id;
    }
    int payment(int tenantId, int unitId, const QString &number, const QVariant &date, qint64 amountRaw)
    {
        return document(QStringLiteral("Payments"), QStringLiteral("PaymentNum"), QStringLiteral("PayDate"), tenantId,
                        unitId, number, date, amountRaw);
    }

private:
    data::Connection &m_c;
    // Goes from true to false at the first failure and never back.
    bool m_ok = true;
};

// Builds in the order the ids are needed: units before tenancies, contacts before applicants,
// rents and payments before the details that join them. Returns false when a step failed, and the
// office must then not be used.
bool buildOffice(data::Connection &c, Office *o)
{
    Builder b(c);
    // The property and, further down, the tenants are made by helpers outside the Builder, so its
    // flag does not cover them.
    o->propertyId = property(c, QStringLiteral("P1"));
    o->unit101 = b.unit(o->propertyId, QStringLiteral("101"), 1);
    o->unit102 = b.unit(o->propertyId, QStringLiteral("102"), 2);
    o->unit103 = b.unit(o->propertyId, QStringLiteral("103"), 3);
    o->unit104 = b.unit(o->propertyId, QStringLiteral("104"), 4);

    // T1 Bell, Ann; T2 without a last name; T3 Bell without a first name; T4 Ash, Dee. They
    // are tenants, not waiting applicants.
    const int a1 = b.applicant(QStringLiteral("A1"), b.person(QStringLiteral("Bell"), QStringLiteral("Ann")), 3);
    // Sorted by last then first name, the four come out as T2 (no last name), T4 (Ash), T3 (Bell,
    // no first name), T1 (Bell, Ann). That is the order rptRentName expects, and it differs from
    // the order of the tenant numbers.
    const int a2 = b.applicant(QStringLiteral("A2"), b.person(none, QStringLiteral("Cy")), 3);
    const int a3 = b.applicant(QStringLiteral("A3"), b.person(QStringLiteral("Bell"), none), 3);
    const int a4 = b.applicant(QStringLiteral("A4"), b.person(QStringLiteral("Ash"), QStringLiteral("Dee")), 3);
    o->t1 = tenant(c, QStringLiteral("T1"));
    o->t2 = tenant(c, QStringLiteral("T2"));
    o->t3 = tenant(c, QStringLiteral("T3"));
    o->t4 = tenant(c, QStringLiteral("T4"));
    b.tenancy(o->t1, o->unit101, a1, 0, day(2023, 5, 1), day(2023, 5, 1));
    // T2 has a move-in but no start, T4 below a start but no move-in, so sorting on the wrong one
    // of the two dates changes the place of these rows.
    b.tenancy(o->t2, o->unit102, a2, 0, none, day(2023, 3, 1));
    b.tenancy(o->t3, o->unit103, a3, 0, day(2023, 2, 1), day(2023, 2, 1));
    // T4 shares unit 101 with T1 under another status, which gives that unit two tenancies to
    // order: sprUnitHistory expects T1, moved in during 2023, and then T4 without a move-in.
    b.tenancy(o->t4, o->unit101, a4, 1, day(2022, 1, 1), none);
    // T1's second tenancy has neither date and gets no rent below, so sprRentsOneMonth has a
    // tenancy still due one.
    b.tenancy(o->t1, o->unit104, a1, 0, none, none);

    // January's rents, and an opening rent that came without a date.
    const int r1 = b.rent(o->t1, o->unit101, QStringLiteral("T1-0124"), day(2024, 1, 1));
    const int r2 = b.rent(o->t2, o->unit102, QStringLiteral("T2-0124"), day(2024, 1, 1));
    const int r3 = b.rent(o->t3, o->unit103, QStringLiteral("T3-0124"), day(2024, 1, 1));
    const int r4 = b.rent(o->t4, o->unit101, QStringLiteral("T4-0124"), day(2024, 1, 1));
    // The rent without a date is inserted last but expected first in the exports, so the order of
    // insertion cannot pass for the right one.
    b.rent(o->t1, o->unit101, QStringLiteral("T1-OPEN"), none);
    // T1's and T4's rents paid in full, T2's in part by a payment without a date, T3's in
    // part; PM-4 is money of T1 not applied yet.
    const int pm1 = b.payment(o->t1, o->unit101, QStringLiteral("PM-1"), day(2024, 1, 5), 1000000);
    // The rent this pays is expected first in rptRentDate because the payment date is empty. After
    // T2-0124 come T4-0124 (paid January 2), T1-0124 (January 5) and T3-0124 (January 6).
    const int pm2 = b.payment(o->t2, o->unit102, QStringLiteral("PM-2"), none, 500000);
    // Dated before PM-1 though numbered after it, so that sorting by number and sorting by date
    // give different results.
    const int pm3 = b.payment(o->t4, o->unit101, QStringLiteral("PM-3"), day(2024, 1, 2), 1000000);
    // Gets no row in PaymentDetails, so it is absent from what rptRentPaymentsDate expects, yet it
    // is present in the export and in T1's own payments.
    b.payment(o->t1, o->unit101, QStringLiteral("PM-4"), none, 100000);
    const int pm5 = b.payment(o->t3, o->unit103, QStringLiteral("PM-5"), day(2024, 1, 6), 200000);
    // The amounts applied equal the payments. T1-0124 is thereby settled and missing from the open
    // invoices of sprPaymentInvoices, while T1-OPEN, with nothing applied to it, stays in that
    // list.
    for (const auto &[paymentId, rentId, amount] :
         {std::tuple{pm1, r1, 1000000}, std::tuple{pm2, r2, 500000}, std::tuple{pm3, r4, 1000000}, std::tuple{pm5, r3, 200000}})
        b.row(QStringLiteral("PaymentDetails"), {{QStringLiteral("Payments_ID"), paymentId}, {QStringLiteral("Rents_ID"), rentId},
                                                 {QStringLiteral("AMOUNT"), amount}});

    const int ch1 = b.document(QStringLiteral("Charges"), QStringLiteral("ChargeNum"), QStringLiteral("ChargeDate"), o->t1,
                               o->unit101, QStringLiteral("CH-1"), day(2024, 1, 10), 300000);
    // document() sets no due date, so CH-1 gets one here, ten days after its charge date. CH-2
    // below has neither date set and is expected ahead of it.
    b.run(QStringLiteral("UPDATE [Charges] SET [DueDate] = ? WHERE [ID] = ?;"), {day(2024, 1, 20), ch1});
    b.document(QStringLiteral("Charges"), QStringLiteral("ChargeNum"), QStringLiteral("ChargeDate"), o->t1, o->unit101,
               QStringLiteral("CH-2"), none, 400000);
    b.document(QStringLiteral("CreditNotes"), QStringLiteral("CreditNumber"), QStringLiteral("CreditDate"), o->t1,
               o->unit101, QStringLiteral("CN-1"), day(2024, 1, 12), 50000);
    b.document(QStringLiteral("CreditNotes"), QStringLiteral("CreditNumber"), QStringLiteral("CreditDate"), o->t1,
               o->unit101, QStringLiteral("CN-2"), none, 60000);
    // Dated January 8, before CN-1 of January 12. sprPaymentApplyDocuments mixes both kinds and
    // expects CN-2,PP-2,PP-1,CN-1: the two without a date, then these two by date.
    b.document(QStringLiteral("Prepayments"), QStringLiteral("PrePayNumber"), QStringLiteral("PrePayDate"), o->t1,
               o->unit101, QStringLiteral("PP-1"), day(2024, 1, 8), 70000);
    b.document(QStringLiteral("Prepayments"), QStringLiteral("PrePayNumber"), QStringLiteral("PrePayDate"), o->t1,
               o->unit101, QStringLiteral("PP-2"), none, 80000);

    // T1's payment plans for unit 101, known by their pay day: one started in June, one
    // without a start, one started in September, one whose start is the stored empty date.
    for (const auto &[start, payDay] :
         {std::pair{day(2023, 6, 1), 5}, std::pair{none, 7}, std::pair{day(2023, 9, 1), 9}, std::pair{day(1899, 12, 31), 3}})
        b.row(QStringLiteral("UnitPayment"), {{QStringLiteral("Tenant_ID"), o->t1}, {QStringLiteral("Unit_ID"), o->unit101},
                                              {QStringLiteral("PayDay"), payDay}, {QStringLiteral("StartDate"), start},
                                              {QStringLiteral("EndDate"), none}});

    // Waiting applicants: one applied without a date, one without a number the day the first
    // applied; offers to the first.
    o->waitingApplicant = b.applicant(QStringLiteral("A5"), b.person(QStringLiteral("Cole"), QStringLiteral("Eve")), 0,
                                      day(2024, 3, 1), 1);
    // The four waiting applicants have the same priority, so it cannot decide their order. This
    // one has no date and is expected first in rptWaitList.
    b.applicant(QStringLiteral("A6"), b.person(QStringLiteral("Dunn"), QStringLiteral("Fay")), 0, none, 1);
    b.applicant(QStringLiteral("A7"), b.person(QStringLiteral("Egan"), QStringLiteral("Gus")), 0, day(2024, 2, 1), 1);
    // Ties with A5 on the date, March 1, so another column must decide. rptWaitList expects the
    // missing number before A5, seen as the gap in "A6,A7,,A5"; sprOfferApplicants expects A5
    // first and the gap at the end.
    b.applicant(none, b.person(QStringLiteral("Ford"), QStringLiteral("Hu")), 0, day(2024, 3, 1), 1);
    // Stored in neither date order. rptOffers goes down by date and so expects O3 (February 1), O1
    // (January 10) and last O2 without a date.
    for (const auto &[date, comment] : {std::pair{day(2024, 1, 10), "O1"}, std::pair{none, "O2"}, std::pair{day(2024, 2, 1), "O3"}})
        b.row(QStringLiteral("Offer"), {{QStringLiteral("Applicant_ID"), o->waitingApplicant},
                                        {QStringLiteral("Property_ID"), o->propertyId}, {QStringLiteral("Unit_ID"), o->unit102},
                                        {QStringLiteral("OfferDate"), date}, {QStringLiteral("Comment"), QString::fromLatin1(comment)}});

    // Two former applicants without a number, one never given one, one given a blank.
    b.applicant(none, b.person(QStringLiteral("Hale"), QStringLiteral("Hal")), 3);
    // rptApplicantList is expected to put Ives together with Ford and Hale, who have no number,
    // and all three ahead of A1.
    b.applicant(QVariant(QStringLiteral("")), b.person(QStringLiteral("Ives"), QStringLiteral("Ida")), 3);

    // Income fields known by their type, users by their login.
    for (const auto &[name, type] : {std::pair{QVariant(QStringLiteral("Wages")), 2}, std::pair{none, 3},
                                     std::pair{QVariant(QStringLiteral("Benefits")), 1}})
        b.row(QStringLiteral("IncomeField"), {{QStringLiteral("FieldName"), name}, {QStringLiteral("Type"), type}});
    // Sorted on the user name but recognised by the login, since one name is empty: nn without a
    // name, then aa (Amy), then zz (Zed). The names are wrapped in QVariant to have the same type
    // as none.
    for (const auto &[name, login] : {std::pair{QVariant(QStringLiteral("Zed")), "zz"}, std::pair{none, "nn"},
                                      std::pair{QVariant(QStringLiteral("Amy")), "aa"}})
        b.row(QStringLiteral("Users"), {{QStringLiteral("UserName"), name}, {QStringLiteral("Login"), QString::fromLatin1(login)}});

    // Optional fields: a field without an order counts as order 0, as its screen shows it.
    for (const auto &[name, order] : {std::pair{"F-Two", QVariant(2)}, std::pair{"F-Null", none}, std::pair{"F-One", QVariant(1)},
                                      std::pair{"F-Zero", QVariant(0)}}) {
        // The expected order F-Null,F-Zero,F-One,F-Two is neither that of insertion nor the
        // alphabet, which would put F-Zero last. The id is kept because the link to the unit below
        // needs it.
        const int field = b.row(QStringLiteral("OptionalFields"), {{QStringLiteral("Name"), QString::fromLatin1(name)},
                                                                   {QStringLiteral("TableFrom"), 1},
                                                                   {QStringLiteral("optOrder"), order}});
        // Without this link the statements that ask for the fields of unit 101 would have no row
        // to join the field to that unit.
        b.row(QStringLiteral("UnitOptionalFields"),
              {{QStringLiteral("OptionalFields_ID"), field}, {QStringLiteral("Unit_ID"), o->unit101}});
    }
    // The same cases with TableFrom 0, the value of the fields expected for a property; those of a
    // unit have 1. No link row is made for them.
    for (const auto &[name, order] : {std::pair{"G-One", QVariant(1)}, std::pair{"G-Null", none}, std::pair{"G-Zero", QVariant(0)}})
        b.row(QStringLiteral("OptionalFields"), {{QStringLiteral("Name"), QString::fromLatin1(name)},
                                                 {QStringLiteral("TableFrom"), 0}, {QStringLiteral("optOrder"), order}});
    // Marital statuses with and without a code, on and off the small-deduction list.
    for (const auto &[code, small] : {std::pair{QVariant(QStringLiteral("S")), 1}, std::pair{none, 1},
                                      std::pair{QVariant(QStringLiteral("M")), 1}, std::pair{QVariant(QStringLiteral("W")), 0},
                                      std::pair{none, 0}, std::pair{QVariant(QStringLiteral("D")), 0}})
        b.row(QStringLiteral("MaritalStatus"), {{QStringLiteral("Code"), code}, {QStringLiteral("SmallDed"), small}});
    // The Builder's flag covers what went through it; the ids tested beside it belong to rows made
    // by the other helpers.
    return b.ok() && o->propertyId > 0 && o->t1 > 0 && o->t4 > 0;
}

// One ordered statement: its inputs, the columns that name a row of its result, and the rows
// in the order every backend must give: empty values first going up, last going down.
struct Statement
{
    // Also used in the name of the test row, so a failure tells which procedure and backend it
    // concerns.
    QString procedure;
    // A function and not a ready list, because the ids are known only once an office is built and
    // may differ between backends.
    std::function<QList<Arg>(const Office &)> inputs;
    // One column, or several joined by a slash where one does not identify the row: T1 has two
    // tenancies, so TenantNumber/UnitNumber tells T1/101 from T1/104.
    QString naming;
    // The names joined by commas in row order. A row whose name is empty leaves its place empty,
    // as in ",M,S" for the marital statuses.
    QString expected;
};

// Takes the office without using it, to fit the type of Statement::inputs.
QList<Arg> noInputs(const Office &) { return {}; }

// January 2024, the month of the dated rents. PID is 0 rather than the id of P1, and the rents of
// P1 are still expected.
QList<Arg> month(const Office &)
{
    return {intArg(QStringLiteral("PID"), 0), textArg(QStringLiteral("Year"), QStringLiteral("2024"), 4),
            textArg(QStringLiteral("Month"), QStringLiteral("01"), 2)};
}

// Adds its input after the three of month(), so their order is kept.
QList<Arg> monthAnyType(const Office &o)
{
    return month(o) << intArg(QStringLiteral("PTID"), 0);
}

// The tenancy that holds T1's documents, dated and undated.
QList<Arg> tenancyT1(const Office &o)
{
    return {intArg(QStringLiteral("TID"), o.t1), intArg(QStringLiteral("UID"), o.unit101)};
}

// Typed DateTime although the value is a plain QDate without a time.
Arg dateArg(const QString &name, const QDate &date) { return {name, data::DataType::DateTime, QVariant(date)}; }

// The test rows carry a position in this list and not a copy of the entry, so the list must be the
// same when the rows are made and when they run.
const QList<Statement> &statements()
{
    // Made at the first call and then kept. Nothing in it depends on a particular office, so it
    // serves all backends.
    static const QList<Statement> list = {
        // The rents of a month by payment date: the unpaid first, then the oldest payment.
        {QStringLiteral("rptRentDate"), month, QStringLiteral("RentNum"), QStringLiteral("T2-0124,T4-0124,T1-0124,T3-0124")},
        {QStringLiteral("rptRentName"), month, QStringLiteral("RentNum"), QStringLiteral("T2-0124,T4-0124,T3-0124,T1-0124")},
        {QStringLiteral("rptRentPaymentsDate"), monthAnyType, QStringLiteral("PaymentNum"), QStringLiteral("PM-2,PM-3,PM-1,PM-5")},
        {QStringLiteral("rptRentPaymentsName"), monthAnyType, QStringLiteral("PaymentNum"), QStringLiteral("PM-2,PM-3,PM-5,PM-1")},
        {QStringLiteral("rptRentRollName"),
         [](const Office &) {
             // A whole roll instead of one month, expected in the order of the names: no last
             // name, Ash, Bell without a first name, Bell Ann.
             return QList<Arg>{intArg(QStringLiteral("PID"), 0), textArg(QStringLiteral("Year"), QStringLiteral("All"), 4)};
         },
         QStringLiteral("TenantNumber"), QStringLiteral("T2,T4,T3,T1")},
        {QStringLiteral("sprRentsOneMonthCalc"),
         [](const Office &) {
             // The expected order follows the names again, T2 before T3 before T1, with T1's two
             // tenancies side by side. T4, whose tenancy has the other status, is not expected.
             return QList<Arg>{dateArg(QStringLiteral("DateTo"), QDate(2024, 1, 31)),
                               {QStringLiteral("ROrder"), data::DataType::TinyInt, 1}};
         },
         QStringLiteral("TenantNumber/UnitNumber"), QStringLiteral("T2/102,T3/103,T1/101,T1/104")},
        // A tenancy due a rent it has not got yet comes before its tenant's other rents.
        {QStringLiteral("sprRentsOneMonth"),
         [](const Office &) {
             // Unit 104 has no rent in January and so comes before unit 101 of the same tenant,
             // although its number is higher.
             return QList<Arg>{dateArg(QStringLiteral("DateFrom"), QDate(2024, 1, 1)),
                               dateArg(QStringLiteral("DateTo"), QDate(2024, 1, 31))};
         },
         QStringLiteral("TenantNumber/UnitNumber"), QStringLiteral("T1/104,T1/101,T2/102,T3/103,T4/101")},

        {QStringLiteral("rptTenantListDate"), [](const Office &) { return QList<Arg>{intArg(QStringLiteral("Status"), 0)}; },
         QStringLiteral("TenantNumber/UnitNumber"), QStringLiteral("T1/104,T2/102,T4/101,T3/103,T1/101")},
        {QStringLiteral("rptTenantListName"), [](const Office &) { return QList<Arg>{intArg(QStringLiteral("Status"), 0)}; },
         QStringLiteral("TenantNumber"), QStringLiteral("T2,T4,T3,T1,T1")},
        {QStringLiteral("rptUnitHistory"),
         [](const Office &o) {
             // Asks by property with UID 0, so the tenancies of its four units are expected.
             // Within unit 101 T4 comes before T1 here, but after T1 in sprUnitHistory, which goes
             // down by move-in.
             return QList<Arg>{intArg(QStringLiteral("UID"), 0), intArg(QStringLiteral("PID"), o.propertyId)};
         },
         QStringLiteral("TenantNumber/UnitNumber"), QStringLiteral("T4/101,T1/101,T2/102,T3/103,T1/104")},
        // The latest move-in first, a tenancy without one last.
        {QStringLiteral("sprUnitHistory"), [](const Office &o) { return QList<Arg>{intArg(QStringLiteral("UID"), o.unit101)}; },
         QStringLiteral("TenantNumber"), QStringLiteral("T1,T4")},

        {QStringLiteral("rptRentsToBeExported"), noInputs, QStringLiteral("RentNum"),
         QStringLiteral("T1-OPEN,T1-0124,T2-0124,T3-0124,T4-0124")},
        {QStringLiteral("rptChargesToBeExported"), noInputs, QStringLiteral("ChargeNum"), QStringLiteral("CH-2,CH-1")},
        {QStringLiteral("rptCreditNotesToBeExported"), noInputs, QStringLiteral("CreditNumber"), QStringLiteral("CN-2,CN-1")},
        {QStringLiteral("rptPaymentsToBeExported"), noInputs, QStringLiteral("PaymentNum"),
         QStringLiteral("PM-2,PM-4,PM-3,PM-1,PM-5")},
        {QStringLiteral("rptPrepaymentsToBeExported"), noInputs, QStringLiteral("PrePayNumber"), QStringLiteral("PP-2,PP-1")},
        {QStringLiteral("sprExportRents"), [](const Office &) { return QList<Arg>{intArg(QStringLiteral("PTID"), 0)}; },
         QStringLiteral("RentNum"), QStringLiteral("T1-OPEN,T1-0124,T2-0124,T3-0124,T4-0124")},
        {QStringLiteral("sprExportRentsUGL"), [](const Office &) { return QList<Arg>{intArg(QStringLiteral("PTID"), 0)}; },
         QStringLiteral("RentNum"), QStringLiteral("T1-OPEN,T1-0124,T2-0124,T3-0124,T4-0124")},
        {QStringLiteral("sprExportCharges"), [](const Office &) { return QList<Arg>{intArg(QStringLiteral("CTID"), 0)}; },
         QStringLiteral("ChargeNum"), QStringLiteral("CH-2,CH-1")},
        {QStringLiteral("sprExportChargesUGL"), [](const Office &) { return QList<Arg>{intArg(QStringLiteral("CTID"), 0)}; },
         QStringLiteral("ChargeNum"), QStringLiteral("CH-2,CH-1")},
        {QStringLiteral("sprExportCreditNotes"), noInputs, QStringLiteral("CreditNumber"), QStringLiteral("CN-2,CN-1")},
        {QStringLiteral("sprExportCreditNotesUGL"), noInputs, QStringLiteral("CreditNumber"), QStringLiteral("CN-2,CN-1")},
        {QStringLiteral("sprRentsByTent"), tenancyT1, QStringLiteral("RentNum"), QStringLiteral("T1-OPEN,T1-0124")},
        {QStringLiteral("sprChargesByTent"), tenancyT1, QStringLiteral("ChargeNum"), QStringLiteral("CH-2,CH-1")},
        {QStringLiteral("sprCreditNotesByTent"), tenancyT1, QStringLiteral("CreditNumber"), QStringLiteral("CN-2,CN-1")},
        {QStringLiteral("sprPaymentsByTent"), tenancyT1, QStringLiteral("PaymentNum"), QStringLiteral("PM-4,PM-1")},
        {QStringLiteral("sprPrepaymentsByTent"), tenancyT1, QStringLiteral("PrePayNumber"), QStringLiteral("PP-2,PP-1")},
        {QStringLiteral("rptTenantLedger"),
         [](const Office &o) {
             // The five entries without a date come first, in the order of their numbers, from
             // CH-2 to T1-OPEN. Then follow the dates: T1-0124 (January 1), PM-1 (5), PP-1 (8),
             // CH-1 (10), CN-1 (12).
             return QList<Arg>{intArg(QStringLiteral("TID"), o.t1), dateArg(QStringLiteral("DFrom"), QDate(2024, 1, 1)),
                               dateArg(QStringLiteral("DTo"), QDate(2024, 1, 31)),
                               {QStringLiteral("All"), data::DataType::Boolean, 1}};
         },
         QStringLiteral("TransNum"), QStringLiteral("CH-2,CN-2,PM-4,PP-2,T1-OPEN,T1-0124,PM-1,PP-1,CH-1,CN-1")},
        {QStringLiteral("rptReceiptArrears"), [](const Office &o) { return QList<Arg>{intArg(QStringLiteral("TID"), o.t1)}; },
         QStringLiteral("Invoice"), QStringLiteral("CH-2,T1-OPEN,CH-1")},
        {QStringLiteral("sprPaymentApplyDocuments"), [](const Office &o) { return QList<Arg>{intArg(QStringLiteral("TID"), o.t1)}; },
         QStringLiteral("DocNum"), QStringLiteral("CN-2,PP-2,PP-1,CN-1")},
        {QStringLiteral("sprPaymentInvoices"), tenancyT1, QStringLiteral("Invoice"), QStringLiteral("CH-2,T1-OPEN,CH-1")},
        {QStringLiteral("sprPaymentInvoicesChanges"), tenancyT1, QStringLiteral("Invoice"),
         QStringLiteral("CH-2,T1-OPEN,T1-0124,CH-1")},
        // The plan in force is the first: the latest started, never one without a start
        // while a started one is there.
        {QStringLiteral("sprRentsOneMonthCalcPayment"),
         [](const Office &o) { return tenancyT1(o) << dateArg(QStringLiteral("From"), QDate(2024, 1, 1)); },
         QStringLiteral("PayDay"), QStringLiteral("9,5,3,7")},

        {QStringLiteral("rptOffers"), [](const Office &o) { return QList<Arg>{intArg(QStringLiteral("AID"), o.waitingApplicant)}; },
         QStringLiteral("Comment"), QStringLiteral("O3,O1,O2")},
        {QStringLiteral("rptWaitList"),
         [](const Office &) {
             // The property goes in as text here, not as a number as in the other statements.
             return QList<Arg>{textArg(QStringLiteral("PropID"), QStringLiteral("0"), 50), smallArg(QStringLiteral("WLPri"), 0)};
         },
         QStringLiteral("AppNumber"), QStringLiteral("A6,A7,,A5")},
        {QStringLiteral("sprOfferApplicants"),
         [](const Office &) { return QList<Arg>{intArg(QStringLiteral("AfterID"), 0), intArg(QStringLiteral("Rows"), 100)}; },
         QStringLiteral("AppNumber"), QStringLiteral("A6,A7,A5,")},
        {QStringLiteral("rptApplicantList"), [](const Office &) { return QList<Arg>{intArg(QStringLiteral("Status"), 0)}; },
         QStringLiteral("LastName"), QStringLiteral("Ford,Hale,Ives,Bell,,Bell,Ash,Cole,Dunn,Egan")},
        {QStringLiteral("rptIncomeFields"), noInputs, QStringLiteral("Type"), QStringLiteral("3,1,2")},
        {QStringLiteral("rptUserList"), noInputs, QStringLiteral("Login"), QStringLiteral("nn,aa,zz")},

        {QStringLiteral("rptPreRentOptFields"), tenancyT1, QStringLiteral("Name"), QStringLiteral("F-Null,F-Zero,F-One,F-Two")},
        {QStringLiteral("rptUnitDetails"),
         [](const Office &o) {
             return QList<Arg>{intArg(QStringLiteral("UID"), o.unit101), intArg(QStringLiteral("PID"), o.propertyId)};
         },
         QStringLiteral("OptField"), QStringLiteral("F-Null,F-Zero,F-One,F-Two")},
        {QStringLiteral("rptPropertyDetails"), [](const Office &o) { return QList<Arg>{intArg(QStringLiteral("PID"), o.propertyId)}; },
         QStringLiteral("OptField"), QStringLiteral("G-Null,G-Zero,G-One")},
        {QStringLiteral("sprOptionalFields"),
         [](const Office &) {
             // Table 1 matches the TableFrom of the F fields, so the G fields, stored with 0, are
             // not expected.
             return QList<Arg>{{QStringLiteral("All"), data::DataType::Boolean, 1}, smallArg(QStringLiteral("Table"), 1)};
         },
         QStringLiteral("Name"), QStringLiteral("F-Null,F-Zero,F-One,F-Two")},
        {QStringLiteral("sprOptionalFieldsUnit"), [](const Office &o) { return QList<Arg>{intArg(QStringLiteral("UID"), o.unit101)}; },
         QStringLiteral("Name"), QStringLiteral("F-Null,F-Zero,F-One,F-Two")},
        {QStringLiteral("sprOptionalFieldsProperty"),
         [](const Office &o) { return QList<Arg>{intArg(QStringLiteral("PID"), o.propertyId)}; }, QStringLiteral("Name"),
         QStringLiteral("G-Null,G-Zero,G-One")},
        {QStringLiteral("sprDedMaritalStatus"), noInputs, QStringLiteral("Code"), QStringLiteral(",M,S")},
        {QStringLiteral("sprDedMaritalStatusNot"), noInputs, QStringLiteral("Code"), QStringLiteral(",D,W")},
    };
    return list;
}

// Reduces a result to text that QCOMPARE can show in full when it differs. Rows are neither sorted
// nor merged: rptTenantListName expects T1 twice.
QString named(data::Recordset rows, const QString &naming)
{
    const QStringList columns = naming.split(QLatin1Char('/'));
    QStringList names;
    // Starts from the first row wherever the cursor stood. A result without rows gives an empty
    // text, which matches no expected value in the list.
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        QStringList parts;
        for (const QString &column : columns)
            parts << rows[column].toText();
        names << parts.join(QLatin1Char('/'));
    }
    return names.join(QLatin1Char(','));
}

}

// Runs one test method over a table of rows and keeps the current database and its office between
// them.
class TestEmptyValueOrder : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void everyBackendPutsEmptyValuesFirstGoingUpLastGoingDown_data()
    {
        // Names and types must agree with the QFETCH lines of the test, which look the columns up
        // by name.
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("statement");
        // Backend by backend, so that one office serves each backend's rows.
        for (const QString &backend : TestDatabase::backends())
            for (int i = 0; i < emptyorder::statements().size(); ++i)
                QTest::addRow("%s %s", qPrintable(backend), qPrintable(emptyorder::statements().at(i).procedure)) << backend << i;
    }

    void everyBackendPutsEmptyValuesFirstGoingUpLastGoingDown()
    {
        QFETCH(QString, backend);
        QFETCH(int, statement);
        // Must come before s.inputs(m_office) is called, because this is what fills m_office with
        // the ids of the backend at hand.
        data::Connection *conn = office(backend);
        QVERIFY2(conn, qPrintable(m_problem));
        const emptyorder::Statement &s = emptyorder::statements().at(statement);
        data::Recordset rows;
        // The inputs are worked out here, per row, from the office just fetched.
        QVERIFY2(call(*conn, s.procedure, s.inputs(m_office), &rows), qPrintable(errorText(*conn)));
        QCOMPARE(emptyorder::named(rows, s.naming), s.expected);
    }

    // Qt Test calls this after the last row, so the last database is released here and not left to
    // the destructor.
    void cleanupTestCase() { m_db.reset(); }

private:
    // The office of the backend, built once: every statement only reads it.
    data::Connection *office(const QString &backend)
    {
        // A failed build is remembered as well: the remaining rows of that backend fail at once
        // with the same message instead of building again.
        if (m_db && m_db->backend() == backend)
            return m_problem.isEmpty() ? &m_db->connection() : nullptr;
        // Releases the old database before the next is made; the assignment alone would create the
        // new one first and have both open for a while.
        m_db.reset();
        m_db = std::make_unique<TestDatabase>(backend);
        // Clears the ids of the previous backend, so none of them can reach a statement on the new
        // one if the build stops early.
        m_office = emptyorder::Office();
        m_problem.clear();
        // The office is built only on a valid database; otherwise the reason given by TestDatabase
        // is kept for the failure message.
        if (!m_db->isValid())
            m_problem = QStringLiteral("no database: ") + m_db->problem();
        else if (!emptyorder::buildOffice(m_db->connection(), &m_office))
            m_problem = QStringLiteral("the office was not built: ") + errorText(m_db->connection());
        return m_problem.isEmpty() ? &m_db->connection() : nullptr;
    }

    std::unique_ptr<TestDatabase> m_db;
    // Belongs to the database in m_db and is replaced together with it.
    emptyorder::Office m_office;
    // Empty means the office is ready to use; otherwise it says why office() returns null.
    QString m_problem;
};

// The class is declared in a .cpp file, so the moc output for its Q_OBJECT has to be included at
// the end.
TENMORA_TEST(TestEmptyValueOrder)
#include "tst_EmptyValueOrder.moc"
