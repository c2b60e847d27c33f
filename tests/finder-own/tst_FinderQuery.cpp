/*
 * Checks which rows the finder's queries return, by building a small company in a test database
 * and comparing one column of the result, joined with commas, with expected text. A case pairs a
 * kind number and form values with search criteria; buildStatement turns these into a statement,
 * which FinderResult opens, counts and reads page by page. Most comparisons run over the list from
 * TestDatabase::backends(), with a new database and company for each one, so that one expected
 * text must hold on every backend. Since the joined text keeps order and repeats, a row that moves
 * or doubles fails a case just as a missing row does.
 */
#include "finder/own-data/FinderKinds.h"
#include "finder/own-data/FinderQuery.h"
#include "finder/own-data/FinderRows.h"
#include "tests/finder-own/FinderFixture.h"
#include "platform/data/Dialect.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using finder::Criteria;
using finder::FormVariables;

// Data tables carry these two types as QVariant, which needs them declared as metatypes. The macro
// has to stand at global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(finder::Criteria)
Q_DECLARE_METATYPE(finder::FormVariables)

namespace {

// Builds criteria for a date item: condition 0 and no search text, so the range alone decides.
// Both ends are passed on as given, null dates included, which the zero-date case relies on.
Criteria dates(int item, QDate from, QDate to)
{
    Criteria c = search(item, 0, QString());
    c.from = from;
    c.to = to;
    return c;
}

// Builds criteria for a status item. The code is the stored status number, not a position in the
// dialog's status list.
Criteria status(int item, int code)
{
    Criteria c = search(item, 0, QString());
    c.status = code;
    return c;
}

// Gives the form values most cases start from. "0" in the three list fields stands for no
// restriction: with municipality "0" the offer list returns P100 and P200, while "999, 998"
// returns neither.
FormVariables form(int kind)
{
    FormVariables f;
    f.findWhat = kind;
    f.property = f.municipality = f.unitType = QStringLiteral("0");
    return f;
}

}

class FinderQueryTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void kindsListTheRightRows_data();
    void kindsListTheRightRows();
    void hostileSearchTextIsOnlyAPattern_data();
    void hostileSearchTextIsOnlyAPattern();
    void offerListsNeedNumbers();
    void offerPropertyKeptUnitsFreeOnlyAfterMoveIn_data();
    void offerPropertyKeptUnitsFreeOnlyAfterMoveIn();
    void pagesReadTheSameRowsAsTheWholeList();
    void countLeavesOutJoinsNoConditionNeeds();
    void applyDocumentsShowWhatIsLeft();
    void searchLengthIsTheSearchedColumns_data();
    void searchLengthIsTheSearchedColumns();
    void emptyValuesComeFirstOnEveryBackend_data();
    void emptyValuesComeFirstOnEveryBackend();
};

// Each row names a kind, its form values, the criteria, the column to read and that column's
// values in list order. Condition 0 matches the start of a field and condition 1 any part of it:
// "Smi" finds Smith by its beginning, "ar" finds Mary by its middle.
void FinderQueryTest::kindsListTheRightRows_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<FormVariables>("formVars");
    QTest::addColumn<Criteria>("criteria");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("expected");

    // Default criteria carry no condition, as when a list is first shown.
    const Criteria all;
    QTest::newRow("applicants, first display") << 0 << form(0) << all << 1 << "A001,A002,A003";
    QTest::newRow("applicants by status code") << 0 << form(0) << status(3, 3) << 1 << "A002";
    // Both ends of a date range belong to it. The rents case further down shows this most sharply,
    // with a range that starts and ends on 2026-03-01 and still finds that day's rows.
    QTest::newRow("applicants by date, both ends") << 0 << form(0) << dates(4, {2026, 3, 1}, {2026, 3, 15}) << 1 << "A001,A002";
    // Null dates match nothing here; they do not mean an open range.
    QTest::newRow("applicants by zero dates") << 0 << form(0) << dates(4, {}, {}) << 1 << "";
    QTest::newRow("applicants by address: needs one") << 0 << form(0) << search(6, 0, "12") << 1 << "A001";
    QTest::newRow("applicants by city") << 0 << form(0) << search(7, 0, "TOR") << 1 << "A001";
    QTest::newRow("applicants, phone contains") << 0 << form(0) << search(5, 1, "999") << 1 << "A003";
    // Empty text does not switch the condition off: the applicant must still have a phone, so A002
    // drops out although every phone begins with an empty string.
    QTest::newRow("applicants, empty text skips no phone") << 0 << form(0) << search(5, 0, "") << 1 << "A001,A003";
    QTest::newRow("applicant status word") << 0 << form(0) << search(0, 0, "A002") << 4 << "Rejected";

    FormVariables past = form(1);
    past.showPast = true;
    // T001 stands twice because the list has a row for each unit the tenancy holds. The search for
    // "birch" below narrows it to the row of unit 201.
    QTest::newRow("tenancies without past") << 1 << form(1) << all << 2 << "T001,T001";
    QTest::newRow("tenancies with past") << 1 << past << all << 2 << "T001,T001,T002";
    // Asking for status 1, past, does not override the form: with showPast unset the past tenancy
    // stays out and the list is empty.
    QTest::newRow("past status hidden") << 1 << form(1) << status(3, 1) << 2 << "";
    QTest::newRow("future status") << 8 << form(8) << status(3, 3) << 5 << "Future";
    QTest::newRow("tenancy by property name") << 1 << form(1) << search(7, 0, "birch") << 10 << "201";
    QTest::newRow("tenancy by date") << 1 << past << dates(4, {2025, 1, 1}, {2025, 12, 31}) << 2 << "T002";

    QTest::newRow("active properties, with or without address") << 3 << form(3) << all << 1 << "P100,P200";
    QTest::newRow("property by street in any case") << 2 << form(2) << search(2, 1, "main") << 1 << "P100";
    QTest::newRow("property by city") << 3 << form(3) << search(3, 0, "tor") << 1 << "P100";
    // The expected cell is a single space, not an empty string, so trimming the column would fail
    // this case.
    QTest::newRow("property without codes shows blanks") << 3 << form(3) << search(0, 0, "P200") << 4 << " ";

    QTest::newRow("contacts by last name") << 4 << form(4) << search(0, 0, "Smi") << 2 << "John";
    // As with the phone, empty text on the address item still asks for an address, which leaves
    // Smith alone out of six contacts.
    QTest::newRow("contacts, paired address") << 4 << form(4) << search(3, 0, "") << 1 << "Smith";
    QTest::newRow("contacts by first name contains") << 4 << form(4) << search(1, 1, "ar") << 1 << "O'Brien";

    // A property saved without a municipality can still have its units offered.
    QTest::newRow("offer properties, with or without a municipality") << 5 << form(5) << all << 1 << "P100,P200";
    FormVariables offerMunicipality = form(5);
    offerMunicipality.municipality = QStringLiteral("999, 998");
    QTest::newRow("offer properties of other municipalities") << 5 << offerMunicipality << all << 1 << "";
    // The property of the offer-unit rows is not set here. These rows are made before any company
    // exists, so the test itself fills in the property ID.
    FormVariables units = form(6);
    QTest::newRow("offer units without move-in") << 6 << units << all << 1 << "101,102";
    FormVariables late = units;
    late.moveIn = QDate(2026, 7, 1);
    QTest::newRow("offer units free by move-in") << 6 << late << all << 1 << "101,102";
    // Unit 102 is held by a tenancy that moves out on 2026-06-30. A move-in on 6/1 comes too early
    // and leaves 101 alone, while 7/1, the day after the move-out, lets 102 in with its status
    // still Occupied.
    FormVariables early = units;
    early.moveIn = QDate(2026, 6, 1);
    QTest::newRow("occupied unit not free yet") << 6 << early << all << 1 << "101";
    QTest::newRow("occupied unit is free the day after") << 6 << late << all << 2 << "Vacant,Occupied";
    FormVariables upstairs = units;
    upstairs.floor = 2;
    QTest::newRow("floor choice is stored floor plus one") << 6 << upstairs << all << 5 << "2";

    QTest::newRow("marital statuses not on the list") << 7 << form(7) << all << 2 << "Single";

    // Two payments make four rows, since a payment is repeated for each unit of its tenancy, as
    // the tenancy list repeats T001.
    QTest::newRow("payments of every tenancy") << 10 << form(10) << all << 1 << "PAY-1,PAY-1,PAY-2,PAY-2";
    QTest::newRow("payments by payor") << 10 << form(10) << search(5, 0, "J ") << 1 << "PAY-1,PAY-1";
    // The untouched form(10) leaves tenantID at its default and lists every tenancy's payments; an
    // ID set here narrows the list to that tenant, and tenant 2 has none.
    FormVariables otherTenant = form(10);
    otherTenant.tenantID = 2;
    QTest::newRow("payments of another tenant") << 10 << otherTenant << all << 1 << "";
    QTest::newRow("prepayments") << 11 << form(11) << search(0, 0, "PP") << 3 << "200.00,200.00";
    QTest::newRow("rents by date") << 12 << form(12) << dates(1, {2026, 3, 1}, {2026, 3, 1}) << 9 << "Maple Court - 102,Birch Row - 201";
    QTest::newRow("charges by due date") << 13 << form(13) << dates(2, {2026, 3, 20}, {2026, 3, 20}) << 1 << "CH-1,CH-1";
    QTest::newRow("charges by tenant number") << 13 << form(13) << search(3, 0, "T002") << 1 << "";
    QTest::newRow("credit notes by last name") << 14 << form(14) << search(3, 0, "smith") << 1 << "CN-1,CN-1";

    // Elevator before Balcony is the fields' stored order; sorting by name would turn the two
    // round.
    QTest::newRow("property optional fields in order") << 15 << form(15) << all << 1 << "Elevator,Balcony";
    QTest::newRow("charge types with an account") << 16 << form(16) << all << 1 << "Parking";
    QTest::newRow("charge types by account") << 16 << form(16) << search(1, 0, "4") << 2 << "4000";
}

void FinderQueryTest::kindsListTheRightRows()
{
    QFETCH(int, kind);
    QFETCH(FormVariables, formVars);
    QFETCH(Criteria, criteria);
    QFETCH(int, column);
    QFETCH(QString, expected);
    // A failed QVERIFY or QCOMPARE returns from the function at once, so the backends after a
    // failing one are not tried for that row.
    for (const QString &backend : TestDatabase::backends()) {
        TestDatabase db(backend);
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        FinderCompany company;
        QVERIFY2(company.build(db.connection()), qPrintable(dbtest::errorText(db.connection())));
        // IDs exist only once the company is built, and are taken afresh for each backend, since
        // each has its own database.
        if (kind == eFindOfferUnit)
            formVars.propertyID = company.mapleId;
        QCOMPARE(listColumn(db.connection(), kind, formVars, criteria, column).join(QLatin1Char(',')), expected);
    }
}

// The search text ends up in a LIKE pattern, and these rows fix which characters are special
// there. Percent and underscore act as wildcards on every backend; apostrophes and brackets stand
// for themselves.
void FinderQueryTest::hostileSearchTextIsOnlyAPattern_data()
{
    QTest::addColumn<int>("condition");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("apostrophe matches itself") << 0 << "O'B" << "O'Brien";
    // The typed percent matches any run of characters, so "Per%" finds Perkins as well as the name
    // that really contains a percent sign. In the next row the underscore stands for any one
    // character, which lets "Under_" match the w of Underwood.
    QTest::newRow("percent keeps its meaning") << 0 << "Per%" << "Per%cent,Perkins";
    QTest::newRow("underscore keeps its meaning") << 0 << "Under_" << "Under_score,Underwood";
    QTest::newRow("statement text is only text") << 1 << "'; DROP TABLE [Contact]; --" << "";
    // Read as a character range, [a-z] would match nearly every contact under condition 1. The
    // empty result shows it is looked for literally, also on a backend whose LIKE knows ranges.
    QTest::newRow("bracket is a plain character") << 1 << "[a-z]" << "";
}

void FinderQueryTest::hostileSearchTextIsOnlyAPattern()
{
    QFETCH(int, condition);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    for (const QString &backend : TestDatabase::backends()) {
        TestDatabase db(backend);
        QVERIFY(db.isValid());
        FinderCompany company;
        QVERIFY(company.build(db.connection()));
        QCOMPARE(listColumn(db.connection(), 4, form(4), search(0, condition, text), 1).join(QLatin1Char(',')), expected);
        // The six fixture contacts must still be there after each search, which shows that the
        // text was not run as a statement.
        QCOMPARE(dbtest::scalar(db.connection(), QStringLiteral("SELECT COUNT(*) FROM [Contact]")).toInt(), 6);
    }
}

// The ID lists reach the form as text, so buildStatement has to reject anything that is not a list
// of numbers. It reports this through the problem string of what it returns, and no database is
// needed to see it. Spaces around a number are accepted.
void FinderQueryTest::offerListsNeedNumbers()
{
    FormVariables f = form(5);
    f.unitType = QStringLiteral("1; DELETE FROM [Unit]");
    QVERIFY(!finder::buildStatement(5, f, Criteria()).problem.isEmpty());
    f.unitType = QStringLiteral(" 0 ");
    QVERIFY(finder::buildStatement(5, f, Criteria()).problem.isEmpty());
    QList<qint32> ids;
    // parseIdList answers whether the whole text was a list and hands the numbers back in their
    // written order, with or without a space after the comma.
    QVERIFY(finder::parseIdList(QStringLiteral("3, 4,5"), &ids));
    QCOMPARE(ids, (QList<qint32>{3, 4, 5}));
}

// The offer-property list once kept units free on or after the move-in, and lost a
// property without an area, city or address.
void FinderQueryTest::offerPropertyKeptUnitsFreeOnlyAfterMoveIn_data()
{
    // Birch Row, P200, is listed when its unit is available on or before the move-in: 7/1 passes
    // against 8/1 and 7/1 but fails against 6/30. A null date drops the test altogether. P100
    // appears in each row, so a list that came back empty by mistake cannot pass.
    QTest::addColumn<QDate>("moveIn");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no move-in") << QDate() << "P100,P200";
    QTest::newRow("free before the move-in") << QDate(2026, 8, 1) << "P100,P200";
    QTest::newRow("free on the move-in day") << QDate(2026, 7, 1) << "P100,P200";
    QTest::newRow("not free yet") << QDate(2026, 6, 30) << "P100";
}

void FinderQueryTest::offerPropertyKeptUnitsFreeOnlyAfterMoveIn()
{
    QFETCH(QDate, moveIn);
    QFETCH(QString, expected);
    for (const QString &backend : TestDatabase::backends()) {
        TestDatabase db(backend);
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        FinderCompany company;
        QVERIFY2(company.build(db.connection()), qPrintable(dbtest::errorText(db.connection())));
        // Birch Row: a municipality but no area, city or address; its one unit frees up on 7/1.
        dbtest::exec(db.connection(), QStringLiteral("UPDATE [Property] SET [Municipality_ID] = ? WHERE [ID] = ?"),
                     {company.municipalityId, company.birchId});
        dbtest::exec(db.connection(), QStringLiteral("UPDATE [Unit] SET [DateAvail] = ? WHERE [ID] = ?"),
                     {QDate(2026, 7, 1), company.unit201});
        FormVariables offer = form(5);
        offer.moveIn = moveIn;
        QCOMPARE(listColumn(db.connection(), 5, offer, Criteria(), 1).join(QLatin1Char(',')), expected);
    }
}

// Reads contacts through pages and checks the first row, last row and size of each. No company is
// built, so the 25 contacts added here are the whole list and row n is Zed n.
void FinderQueryTest::pagesReadTheSameRowsAsTheWholeList()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    data::Transaction t(db.connection());
    // The number is padded to two digits so that text order equals number order; without the zero,
    // Zed10 would sort before Zed2.
    for (int i = 1; i <= 25; ++i)
        dbtest::insertRow(db.connection(), QStringLiteral("Contact"),
                          {{QStringLiteral("LastName"), QStringLiteral("Zed%1").arg(i, 2, 10, QLatin1Char('0'))}});
    QVERIFY(t.commit());
    finder::FinderResult result;
    QVERIFY(result.open(db.connection(), finder::buildStatement(4, form(4), Criteria())));
    // The first page needs no count.
    data::Recordset first;
    QVERIFY(result.page(db.connection(), 1, 11, &first));
    QCOMPARE(first.recordCount(), 11);
    // Later pages need the total, because which half a page lies in, and so which end it is read
    // from, depends on it.
    QVERIFY(result.count(db.connection()));
    QCOMPARE(result.recordCount(), 25);
    // Pages of 10 rows overlap by one; those past the middle are read from the far end.
    const QList<QPair<int, QString>> pages{{1, "Zed01"}, {11, "Zed11"}, {21, "Zed21"}, {25, "Zed25"}};
    // Asking for 11 rows from row 11 gives Zed11 to Zed21, and the page at 21 begins with that
    // same Zed21. From 21 only 25 - 21 + 1 = 5 rows remain, so the page is short and ends with
    // Zed25; from 25 a single row is left.
    for (const auto &p : pages) {
        data::Recordset rows;
        QVERIFY(result.page(db.connection(), p.first, 11, &rows));
        QCOMPARE(rows.recordCount(), std::min(11, 25 - p.first + 1));
        rows.moveFirst();
        QCOMPARE(rows.field(QStringLiteral("LastName")).toText(), p.second);
        rows.moveLast();
        QCOMPARE(rows.field(QStringLiteral("LastName")).toText(),
                 QStringLiteral("Zed%1").arg(std::min(p.first + 10, 25), 2, 10, QLatin1Char('0')));
    }
    data::Recordset none;
    // A start one past the last row is not an error: page() succeeds and hands back an empty set.
    QVERIFY(result.page(db.connection(), 26, 11, &none));
    QVERIFY(none.isEmpty());
}

// The count should join no more tables than its conditions use. An unfiltered tenancy count has no
// need of the contact's name, while a search on item 1 does. Only the text of countSql() is
// examined, so the database can stay without a company.
void FinderQueryTest::countLeavesOutJoinsNoConditionNeeds()
{
    finder::FinderResult result;
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(result.open(db.connection(), finder::buildStatement(1, form(1), Criteria())));
    QVERIFY(!result.countSql().contains(QLatin1String("[Contact]")));
    QVERIFY(result.open(db.connection(), finder::buildStatement(1, form(1), search(1, 0, "S"))));
    QVERIFY(result.countSql().contains(QLatin1String("[Contact]")));
    // A contact is reached through the applicant's Contact_ID, so the search has to bring in
    // Applicant together with Contact.
    QVERIFY(result.countSql().contains(QLatin1String("[Applicant]")));
}

// The list mixes prepayments and credit notes, in that order, and gives the amount still open on
// each. Column 3 holds the document number, column 7 what is left and column 1 the credit note's
// ID.
void FinderQueryTest::applyDocumentsShowWhatIsLeft()
{
    for (const QString &backend : TestDatabase::backends()) {
        TestDatabase db(backend);
        QVERIFY(db.isValid());
        FinderCompany company;
        QVERIFY(company.build(db.connection()));
        FormVariables f = form(9);
        f.tenantID = company.smithTenant;
        QCOMPARE(listColumn(db.connection(), 9, f, Criteria(), 3).join(QLatin1Char(',')), QStringLiteral("PP-1,CN-1"));
        // The prepayment list shows 200.00 where this one shows 170.00: the amount here is the
        // remainder, not the original sum.
        QCOMPARE(listColumn(db.connection(), 9, f, Criteria(), 7).join(QLatin1Char(',')), QStringLiteral("170.00,50.00"));
        // A prepayment has 0 in this column, so a nonzero value marks the row as a credit note.
        // The ID differs from one database to another and is therefore taken from the company.
        QCOMPARE(listColumn(db.connection(), 9, f, Criteria(), 1).join(QLatin1Char(',')),
                 QStringLiteral("0,%1").arg(company.creditNoteId));
        f.tenantID = company.obrienTenant;
        QCOMPARE(listColumn(db.connection(), 9, f, Criteria(), 3), QStringList());
    }
}

// The search box takes what the column a Find By item searches holds; items that search no
// text give nothing.
void FinderQueryTest::searchLengthIsTheSearchedColumns_data()
{
    // Length 0 covers four situations alike: a status item, a date item, an item number beyond the
    // kind's list and a kind without any Find By list. The int casts are needed because Qt Test
    // checks each value against the type its column was declared with.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("length");
    QTest::newRow("applicant number") << int(eFindApplicant) << 0 << 20;
    QTest::newRow("applicant status") << int(eFindApplicant) << 3 << 0;
    QTest::newRow("applicant date") << int(eFindApplicant) << 4 << 0;
    QTest::newRow("contact street, kept with its city") << int(eFindContact) << 3 << 60;
    QTest::newRow("property name") << int(eFindProperty) << 1 << 50;
    QTest::newRow("payment payor") << int(eFindPayment) << 5 << 60;
    QTest::newRow("charge type account") << int(eFindChargeType) << 1 << 45;
    QTest::newRow("item past the list") << int(eFindContact) << 9 << 0;
    QTest::newRow("no Find By list") << int(eFindMSDeductible) << 0 << 0;
}

void FinderQueryTest::searchLengthIsTheSearchedColumns()
{
    QFETCH(int, kind);
    QFETCH(int, item);
    // QTEST compares with the "length" column of the current row directly, which is why that
    // column has no QFETCH.
    QTEST(finder::searchLength(kind, item), "length");
}

// A list with empty values in its order is the same list on every backend, empty values first,
// whether a page is read from the start or from the far end. Rows are named by their fields,
// "-" for an empty one.
void FinderQueryTest::emptyValuesComeFirstOnEveryBackend_data()
{
    // The blanks column is a statement run after the company is built. It adds rows with empty
    // values, copying IDs with SELECT where it needs them, because the IDs are not known while
    // this table is made.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("blanks");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");
    // Adds one applicant with a NULL number and one with an empty string. The expected text begins
    // "-,," because NULL comes first as a dash, followed by the empty string, which leaves nothing
    // between its commas.
    QTest::newRow("applicants without a number, never given or blank")
        << int(eFindApplicant)
        << "INSERT INTO [Applicant] ([AppNumber], [Contact_ID], [Status]) "
           "SELECT NULL, [Contact_ID], 0 FROM [Applicant] WHERE [AppNumber] = 'A001' UNION ALL "
           "SELECT '', [Contact_ID], 0 FROM [Applicant] WHERE [AppNumber] = 'A002'"
        << "AppNumber" << "-,,A001,A002,A003";
    // Covers both sort fields. Zoe has no last name and leads the list; the Smith without a first
    // name, shown as a dash, comes after Paul Perkins but before John Smith.
    QTest::newRow("contacts without a last or a first name")
        << int(eFindContact)
        << "INSERT INTO [Contact] ([LastName], [FirstName]) VALUES (NULL, 'Zoe'), ('Smith', NULL)" << "FirstName"
        << "Zoe,Mary,Pat,Paul,-,John,Uma,Ulf";
    // The date column is left out of the insert, so CH-2 has none. By number it would follow CH-1;
    // standing first shows that the missing date decides. The credit note case works the same way.
    QTest::newRow("charges without a date")
        << int(eFindCharge)
        << "INSERT INTO [Charges] ([Tenant_ID], [Unit_ID], [ChargeType_ID], [ChargeNum], [Amount]) "
           "SELECT [Tenant_ID], [Unit_ID], [ChargeType_ID], 'CH-2', 100 FROM [Charges] WHERE [ChargeNum] = 'CH-1'"
        << "ChargeNum" << "CH-2,CH-2,CH-1,CH-1";
    QTest::newRow("credit notes without a date")
        << int(eFindCreditNote)
        << "INSERT INTO [CreditNotes] ([Tenant_ID], [Unit_ID], [CreditNumber], [Amount]) "
           "SELECT [Tenant_ID], [Unit_ID], 'CN-2', 100 FROM [CreditNotes] WHERE [CreditNumber] = 'CN-1'"
        << "CreditNumber" << "CN-2,CN-2,CN-1,CN-1";
    // Account 4200 ahead of 4000 shows that the missing name, not the account number, sets the
    // order.
    QTest::newRow("charge types without a name")
        << int(eFindChargeType)
        << "INSERT INTO [ChargeType] ([Code], [Name], [GLAccount], [Active]) VALUES ('NUL', NULL, '4200', 1)"
        << "GLAccount" << "4200,4000";
    // As the fields' own screen has it, a field without an order comes with those of order 0.
    QTest::newRow("property fields without an order")
        << int(eFindOptPropFloor)
        << "INSERT INTO [OptionalFields] ([Name], [TableFrom], [optOrder]) VALUES ('Attic', 0, NULL)" << "Name"
        << "Attic,Elevator,Balcony";
    // Unit 102 is vacant and also held by a tenancy that ends: a row without a move-out and one with.
    QTest::newRow("offer units without a move-out")
        << int(eFindOfferUnit) << "UPDATE [Unit] SET [Status] = 0 WHERE [UnitNumber] = '102'" << "MoveOut"
        << "-,-,2026-06-30";
}

void FinderQueryTest::emptyValuesComeFirstOnEveryBackend()
{
    QFETCH(int, kind);
    QFETCH(QString, blanks);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    // Turns one field of each row into text that can be compared across backends. NULL and an
    // empty string stay distinct, and a value that reads as a date is written in ISO form, so the
    // way a backend stores dates does not show.
    const auto named = [&field](data::Recordset rows) {
        QStringList names;
        for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
            const data::Field f = rows.field(field);
            const QDate date = data::dialect::readDate(f.value());
            names << (f.isNull() ? QStringLiteral("-") : date.isValid() ? date.toString(Qt::ISODate) : f.toText());
        }
        return names;
    };
    for (const QString &backend : TestDatabase::backends()) {
        TestDatabase db(backend);
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        data::Connection &c = db.connection();
        FinderCompany company;
        QVERIFY2(company.build(c), qPrintable(dbtest::errorText(c)));
        QVERIFY2(dbtest::exec(c, blanks), qPrintable(dbtest::errorText(c)));
        FormVariables f = form(kind);
        // Set for each kind to keep the loop simple; the offer-unit list is the one that asks for
        // units of a property.
        f.propertyID = company.mapleId;
        finder::FinderResult result;
        // Opening comes before counting, and the && skips the count when opening fails. The loop
        // and the page below depend on the total this leaves in recordCount().
        QVERIFY(result.open(c, finder::buildStatement(kind, f, Criteria())) && result.count(c));
        data::Recordset all;
        QVERIFY2(result.page(c, 1, result.recordCount(), &all), qPrintable(dbtest::errorText(c)));
        QCOMPARE(named(all).join(QLatin1Char(',')), expected);
        // One row a page: the pages past the middle are read from the far end.
        QStringList paged;
        // Starts are counted from 1. Five applicants give five one-row pages, which put together
        // must equal the list read in one go; a page from the far end with its order reversed or
        // its ties broken differently would show up here.
        for (int start = 1; start <= result.recordCount(); ++start) {
            data::Recordset row;
            QVERIFY2(result.page(c, start, 1, &row), qPrintable(dbtest::errorText(c)));
            // Appends the one-element list, even when its text is empty, so a blank number still
            // takes its place between the commas.
            paged << named(row);
        }
        QCOMPARE(paged.join(QLatin1Char(',')), expected);
    }
}

// Because the class with Q_OBJECT is declared in a .cpp, its generated moc code has to be included
// here, after the class.
TENMORA_TEST(FinderQueryTest)
#include "tst_FinderQuery.moc"
