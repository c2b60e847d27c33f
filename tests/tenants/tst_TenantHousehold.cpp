/*
 * Drives the tenant screen's household page against a test database and checks what the page
 * shows, what it asks and what it stores. A test builds a fresh fixture for one backend, puts in
 * its people and incomes by SQL, then opens the screen, so the rows must exist before the screen
 * loads them. Edits go through the detail grid, where leaving a cell is what validates and commits
 * it, and results are read back from the page's members, its labels and the database itself.
 * Message boxes are answered by a script, so an answer has to be set before the action that raises
 * the question.
 */
#include "tests/database/DatabaseTestSupport.h"
#include "tests/household/HouseholdTesting.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"
#include "tests/tenants/TenantTestSupport.h"

#include "program/household/ui/HouseholdPage.h"
#include "program/tenants/TenantHouseholdRules.h"
#include "program/tenants/frmTenant.h"

#include "platform/ui/FlexGrid.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace tenants;
using namespace tenanttest;
using hhtest::typeInto;
using household::catCoApplicants;
using household::catDependants;
using household::catIncome;

namespace {

// Co-tenant detail rows; the dependant's Move Out row.
constexpr int rowLastName = 0;
constexpr int rowFirstName = 1;
constexpr int rowMoveIn = 6;
constexpr int rowMoveOut = 7;
constexpr int rowPhone = 8;
constexpr int rowEmail = 9;
constexpr int rowBirth = 11;
// Dependants have a row layout of their own: their Move Out is row 12, while a co-tenant's is row
// 7. Using the wrong constant would type a date into some other field.
constexpr int rowDependantMoveOut = 12;

// Tenancy T0001 of Ann Li in unit 101, the tenant screen over it, one income field of each
// type 1 to 4, and the company's income options: 5 % imputed, 1,000 amortised a year,
// deductions of 100 (single) and 150 (other cases).
struct HouseholdHome
{
    // With no usable database the constructor stops before any SQL, leaving the tenancy and the
    // income fields empty. A test must therefore check db.isValid() before using the rest, which
    // HOME_ON does.
    explicit HouseholdHome(const QString &backend) : db(backend)
    {
        if (!db.isValid())
            return;
        data::Connection &c = db.connection();
        const tenanttest::Home h = tenanttest::home(c, QStringLiteral("P1"), QStringLiteral("101"));
        li = addTenancy(c, h.unitId, QStringLiteral("T0001"), QStringLiteral("Li"), QStringLiteral("Ann"), 0,
                        {{QStringLiteral("MoveIn"), QDate(2020, 3, 1)},
                         {QStringLiteral("TenDate"), QDate::currentDate().addYears(-1)}});
        incomeFields = hhtest::incomeFieldPerType(c);
        context = tenanttest::context(c);
        // The rate is in percent, not a fraction: assets of 12,000 at 5 give 600 a year, or 50 a
        // month in the totals.
        context.rentOptions.imputedRate = 5;
        context.rentOptions.amortize = *Currency::fromUnits(1000);
        context.rentOptions.deducSingle = *Currency::fromUnits(100);
        context.rentOptions.deducOther = *Currency::fromUnits(150);
    }

    // Shows the tenancy (again), as a click in the tree does.
    void open()
    {
        // The screen is built from the context on the first call and reused afterwards. Tests that
        // change the context or the stored rows do so before calling open().
        if (!screen) {
            screen = std::make_unique<frmTenant>(context);
            screen->show();
        }
        // Activation comes before the tenancy is loaded, and the tab is chosen last, so the
        // household page is in front with its data already in place.
        screen->Form_Activate();
        screen->Get_TenantInfo(li.tenantId, li.unitId);
        screen->findChild<QTabWidget *>(QStringLiteral("sstTenant"))->setCurrentIndex(3);
    }

    // A person in the tenancy's household, who moves out on moveOut when it is valid.
    int addMember(const QString &lastName, const QString &firstName, bool dependant = false,
                  const QDate &moveOut = QDate())
    {
        // Creates a new contact on each call and returns its ID, which callers use to add incomes
        // or read the person's stored columns. The Dependant flag alone decides whether the page
        // lists the person as a co-tenant or a dependant.
        const int person = dbtest::contact(conn(), lastName, firstName);
        QVariantMap row{{QStringLiteral("Applicant_ID"), li.applicantId}, {QStringLiteral("Contact_ID"), person},
                        {QStringLiteral("Dependant"), dependant ? 1 : 0},
                        {QStringLiteral("MoveIn"), QDate(2020, 3, 1)}};
        // Without a move-out date the column is left out of the insert, so no invalid date is
        // handed to the database.
        if (moveOut.isValid())
            row.insert(QStringLiteral("MoveOut"), moveOut);
        dbtest::insertRow(conn(), QStringLiteral("CoApplicant"), row);
        return person;
    }

    // The type counts from 1 while the field list counts from 0, so type 3 uses incomeFields[2],
    // and a type outside 1 to 4 would index past the list. The amount must be text that Currency
    // can parse, because the result is dereferenced unchecked; callers skip empty amounts. The
    // income belongs to this tenancy's applicant as well as to the contact.
    void addIncome(int contactId, int type, const QString &amount)
    {
        dbtest::insertRow(conn(), QStringLiteral("Income"),
                          {{QStringLiteral("Contact_ID"), contactId}, {QStringLiteral("IncomeField_ID"), incomeFields[type - 1]},
                           {QStringLiteral("IncomeData"), Currency::parse(amount)->raw()},
                           {QStringLiteral("Applicant_ID"), li.applicantId}});
    }

    // These shortcuts reach through the screen, so they need open() to have run first. label() and
    // listed() also dereference what they find, so the label must exist and the row must be
    // filled.
    household::HouseholdPage &page() { return *screen->householdPage(); }
    FlexGrid &detail() { return *page().detailGrid(); }
    data::Connection &conn() { return db.connection(); }
    QString label(const QString &name) { return page().findChild<QLabel *>(name)->text(); }
    QString listed(int row) { return page().nameList()->item(row, 0)->text(); }

    // Members are destroyed in reverse order, so the screen goes first, while the dialogs and the
    // database it was used with are still there. Keep the screen declared last.
    TestDatabase db;
    ScriptedDialogs dialogs;
    TenantContext context;
    Tenancy li;
    QVector<int> incomeFields;
    std::unique_ptr<frmTenant> screen;
};

// A macro and not a function, because QFAIL returns from the function it stands in, and that must
// be the test itself. It also declares the locals backend and the fixture, so it can stand just
// once in a test, and the test's data must have a "backend" column.
#define HOME_ON(h)                                                          \
    QFETCH(QString, backend);                                               \
    HouseholdHome h(backend);                                                      \
    if (!h.db.isValid())                                                    \
        QFAIL(qPrintable(QStringLiteral("no database: ") + h.db.problem()))

int count(data::Connection &conn, const QString &sql, const QVariantList &parameters)
{
    return dbtest::scalar(conn, sql, parameters).toInt();
}

// Searches by contact alone, so it suits a person who belongs to a single household. A null column
// comes back as an invalid QDate.
QDate storedMoveOut(data::Connection &conn, int contactId)
{
    return dbtest::scalar(conn, QStringLiteral("SELECT [MoveOut] FROM [CoApplicant] WHERE [Contact_ID] = ?;"), {contactId})
        .toDate();
}

}

// Qt Test runs a slot once for each row built by the slot of the same name ending in _data. The
// fixture is a local of the test, so rows share no screen and no scripted answers.
class TestTenantHousehold : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The expected texts, such as "1,100.00" and the long date in the move-out question, depend on
    // the default locale. Fixing it here makes them the same on any machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void incomeTotalsFollowTheWorkedExamples_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QStringList>("amounts");     // the tenant's, one per income type 1-4, empty for none
        QTest::addColumn<bool>("dependant");
        QTest::addColumn<int>("yearsBack");          // of the tenancy date
        QTest::addColumn<QString>("coTenant");       // a co-tenant's allowance, empty for none
        QTest::addColumn<int>("coTenantMovesOut");   // days from today; 0 never
        QTest::addColumn<QString>("individual");
        QTest::addColumn<QString>("all");
        struct Case
        {
            const char *name;
            QStringList amounts;
            bool dependant;
            int yearsBack;
            const char *coTenant;
            int movesOut;
            const char *individual;
            const char *all;
        };
        // The deduction comes off earnings (type 1) and not off an allowance (type 2): 1,000 + 200
        // - 100 = 1,100, or 1,050 with a dependant, when 150 is taken. Earnings of 100 equal the
        // single deduction and stay whole. Assets of type 3 add 12,000 x 5 % / 12 = 50. Type 4
        // assets first lose 1,000 a year: 12,000 - 3 x 1,000 = 9,000, and 9,000 x 5 % / 12 =
        // 37.50. A total of exactly 75 shows as 0.00, while 75.01 shows in full.
        const QList<Case> cases{
            {"earnings and allowance less the single deduction", {"1000", "200", "", ""}, false, 0, "", 0, "1,100.00",
             "1,100.00"},
            {"with a dependant the other deduction", {"1000", "200", "", ""}, true, 0, "", 0, "1,050.00", "1,050.00"},
            {"earnings below the deduction keep it all", {"100", "", "", ""}, false, 0, "", 0, "100.00", "100.00"},
            {"assets at 5 percent add 50", {"", "100", "12000", ""}, false, 0, "", 0, "150.00", "150.00"},
            {"other assets three years amortised add 37.50", {"", "100", "", "12000"}, false, 3, "", 0, "137.50",
             "137.50"},
            {"75 shows as nothing", {"", "75", "", ""}, false, 0, "", 0, "0.00", "0.00"},
            {"75.01 shows itself", {"", "75.01", "", ""}, false, 0, "", 0, "75.01", "75.01"},
            {"a current co-tenant counts", {"", "1000", "", ""}, false, 0, "500", 0, "1,000.00", "1,500.00"},
            {"a co-tenant moving out later counts", {"", "1000", "", ""}, false, 0, "500", 30, "1,000.00", "1,500.00"},
            {"a past co-tenant is left out", {"", "1000", "", ""}, false, 0, "500", -1, "1,000.00", "1,000.00"},
        };
        // Every case runs once per backend. The backend's name goes in front of the row's name to
        // keep row names distinct and to show in a failure which database was in use.
        for (const QString &backend : TestDatabase::backends()) {
            for (const Case &c : cases)
                QTest::newRow(qPrintable(backend + QStringLiteral(": ") + QLatin1String(c.name)))
                    << backend << c.amounts << c.dependant << c.yearsBack << QString::fromLatin1(c.coTenant)
                    << c.movesOut << QString::fromLatin1(c.individual) << QString::fromLatin1(c.all);
        }
    }
    void incomeTotalsFollowTheWorkedExamples()
    {
        QFETCH(QStringList, amounts);
        QFETCH(bool, dependant);
        QFETCH(int, yearsBack);
        QFETCH(QString, coTenant);
        QFETCH(int, coTenantMovesOut);
        QFETCH(QString, individual);
        QFETCH(QString, all);
        HOME_ON(h);
        // The single deduction needs two things to agree: the marital status must be listed in
        // rentScales.deductibles, and the tenant's contact must carry that same status. Both are
        // set before open() builds the screen.
        const int single = dbtest::optionRow(h.conn(), QStringLiteral("MaritalStatus"), QStringLiteral("S"),
                                             QStringLiteral("Single"));
        h.context.rentScales.deductibles = {single};
        dbtest::exec(h.conn(), QStringLiteral("UPDATE [Contact] SET [MaritalStatus_ID] = ? WHERE [ID] = ?;"),
                     {single, h.li.contactId});
        // The date is 15 January of the year yearsBack before this one, so the difference in
        // calendar years is exact whatever day the test runs. With 3, three years of amortisation
        // are expected.
        dbtest::exec(h.conn(), QStringLiteral("UPDATE [TenantUnit] SET [TenDate] = ? WHERE [Tenant_ID] = ?;"),
                     {QDate(QDate::currentDate().year() - yearsBack, 1, 15), h.li.tenantId});
        // Empty entries are skipped, since addIncome() cannot take text that does not parse.
        for (int type = 1; type <= amounts.size(); ++type) {
            if (!amounts[type - 1].isEmpty())
                h.addIncome(h.li.contactId, type, amounts[type - 1]);
        }
        if (dependant)
            h.addMember(QStringLiteral("Li"), QStringLiteral("Mei"), true);
        if (!coTenant.isEmpty()) {
            // 0 stands for no move-out date, so a move-out today cannot be expressed in the table.
            // -1 gives yesterday, which takes the co-tenant out of the total for all tenants.
            const QDate out = coTenantMovesOut == 0 ? QDate() : QDate::currentDate().addDays(coTenantMovesOut);
            // The inner call adds the co-tenant and returns the contact that then gets the
            // allowance. It is of type 2, so no deduction or asset rule disturbs the sum: 1,000 +
            // 500 = 1,500.
            h.addIncome(h.addMember(QStringLiteral("Li"), QStringLiteral("Bo"), false, out), 2, coTenant);
        }
        h.open();
        h.page().optDetail_Click(catIncome);
        QCOMPARE(h.label(QStringLiteral("lblDAll")), QStringLiteral("All Tenants"));
        QCOMPARE(h.label(QStringLiteral("lblDMIncome")), individual);
        QCOMPARE(h.label(QStringLiteral("lblDTIncome")), all);
        // Showing the totals must not raise any message.
        QCOMPARE(h.dialogs.count(), 0);
    }

    void aNewCoTenantIsListedByItsWordsAndStoredWithTheTenancy_data() { TestDatabase::addBackendData(); }
    void aNewCoTenantIsListedByItsWordsAndStoredWithTheTenancy()
    {
        HOME_ON(h);
        // A tenancy that starts later gives its own move-in date to a new member.
        const QDate later = QDate::currentDate().addDays(20);
        // The fixture's move-in of 2020 is in the past, so it is moved 20 days ahead to make the
        // new member's default date visible.
        dbtest::exec(h.conn(), QStringLiteral("UPDATE [TenantUnit] SET [MoveIn] = ? WHERE [Tenant_ID] = ?;"),
                     {later, h.li.tenantId});
        h.open();
        h.page().optDetail_Click(catCoApplicants);
        h.page().nameList()->setCurrentCell(0, 0);
        QCOMPARE(h.listed(0), QStringLiteral("(New Co-Tenant)"));
        // isHidden() looks at the button's own state, so the check does not depend on whether its
        // parent widgets are on show.
        QVERIFY(!h.page().finderButton()->isHidden());
        QCOMPARE(h.page().finderButton()->toolTip(), QStringLiteral("Co-Tenant Finder"));
        // The new person is already an entry in the members before anything is stored; a non-zero
        // ID, checked below, is the sign that it has been written.
        QCOMPARE(h.page().members().coApplicants[0].MoveIn, later);
        QCOMPARE(h.detail().cellText(5, 1), QStringLiteral("Included"));
        // The blanks around the name are typed on purpose: the member must end up with "Li", and
        // the query further down looks for the name without them.
        typeInto(h.detail(), rowLastName, QStringLiteral("  Li "));
        // A changed cell left writes the member at once.
        typeInto(h.detail(), rowFirstName, QStringLiteral("Bo"));
        QVERIFY(h.page().members().coApplicants[0].ID != 0);
        QCOMPARE(h.page().members().coApplicants[0].LastName, QStringLiteral("Li"));
        // The screen's Save writes the cell in hand.
        QVERIFY(h.screen->qvbSave_Click());
        QVERIFY(!h.screen->isChanged());
        // The join finds the person only if both the contact and its link to this applicant were
        // written. A count of exactly 1 also shows that Save updated the member stored earlier and
        // did not insert a second one.
        QCOMPARE(count(h.conn(),
                       QStringLiteral("SELECT COUNT(*) FROM [CoApplicant] INNER JOIN [Contact] ON [Contact].[ID] = "
                                      "[CoApplicant].[Contact_ID] WHERE [CoApplicant].[Applicant_ID] = ? AND "
                                      "[Contact].[LastName] = 'Li' AND [Contact].[FirstName] = 'Bo' AND [Dependant] = 0;"),
                       {h.li.applicantId}),
                 1);
        QCOMPARE(h.listed(0), QStringLiteral("Bo Li"));
    }

    void enteringAnotherPersonSavesTheOneLeft_data() { TestDatabase::addBackendData(); }
    void enteringAnotherPersonSavesTheOneLeft()
    {
        HOME_ON(h);
        const int bo = h.addMember(QStringLiteral("Li"), QStringLiteral("Bo"));
        h.addMember(QStringLiteral("Li"), QStringLiteral("Cy"));
        h.open();
        h.page().optDetail_Click(catCoApplicants);
        // The cell is still being edited when the list moves on, so the change of person has to
        // commit the cell as well as save the member.
        typeInto(h.detail(), rowEmail, QStringLiteral("bo@example.org"));
        h.page().nameList()->setCurrentCell(1, 0);
        QCOMPARE(h.page().personRow(), 1);
        QCOMPARE(dbtest::scalar(h.conn(), QStringLiteral("SELECT [Email] FROM [Contact] WHERE [ID] = ?;"), {bo}).toString(),
                 QStringLiteral("bo@example.org"));
        // The edit was stored by the change of person itself, so nothing may remain for the
        // screen's Save.
        QVERIFY(!h.screen->isChanged());
    }

    void deletingRemovesTheCoTenantFromThisHouseholdOnly_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<bool>("confirmed");
        for (const QString &backend : TestDatabase::backends()) {
            QTest::newRow(qPrintable(backend + QStringLiteral(": yes"))) << backend << true;
            QTest::newRow(qPrintable(backend + QStringLiteral(": no"))) << backend << false;
        }
    }
    void deletingRemovesTheCoTenantFromThisHouseholdOnly()
    {
        QFETCH(bool, confirmed);
        HOME_ON(h);
        // The same contact is placed in two households, with an income in each: 500 here and 700
        // with the other applicant. That makes a delete that goes by contact alone show up in the
        // counts.
        const int shared = h.addMember(QStringLiteral("Li"), QStringLiteral("Bo"));
        const int other = dbtest::applicant(h.conn(), QStringLiteral("A-9"), dbtest::contact(h.conn(), QStringLiteral("Ng"), QStringLiteral("Al")));
        dbtest::insertRow(h.conn(), QStringLiteral("CoApplicant"),
                          {{QStringLiteral("Applicant_ID"), other}, {QStringLiteral("Contact_ID"), shared},
                           {QStringLiteral("Dependant"), 0}});
        h.addIncome(shared, 1, QStringLiteral("500"));
        dbtest::insertRow(h.conn(), QStringLiteral("Income"),
                          {{QStringLiteral("Contact_ID"), shared}, {QStringLiteral("IncomeField_ID"), h.incomeFields[0]},
                           {QStringLiteral("IncomeData"), Currency::parse(QStringLiteral("700"))->raw()},
                           {QStringLiteral("Applicant_ID"), other}});
        h.open();
        h.page().optDetail_Click(catCoApplicants);
        // The answer is set first because deleteMember() asks its question before it returns. The
        // one co-tenant is already the current person once the category is chosen, so no row is
        // selected here.
        h.dialogs.answer(confirmed ? Dialogs::Answer::Yes : Dialogs::Answer::No);
        h.page().deleteMember();
        QCOMPARE(h.dialogs.last().title, QStringLiteral("Delete Co-Tenant"));
        QCOMPARE(h.dialogs.last().text, QStringLiteral("Are you sure that you want to delete the\r\nselected Co-Tenant?"));
        // Both counts go by contact and applicant together, which keeps the two households apart
        // for the shared person.
        const QString links = QStringLiteral("SELECT COUNT(*) FROM [CoApplicant] WHERE [Contact_ID] = ? AND [Applicant_ID] = ?;");
        const QString incomes = QStringLiteral("SELECT COUNT(*) FROM [Income] WHERE [Contact_ID] = ? AND [Applicant_ID] = ?;");
        QCOMPARE(count(h.conn(), links, {shared, h.li.applicantId}), confirmed ? 0 : 1);
        QCOMPARE(count(h.conn(), incomes, {shared, h.li.applicantId}), confirmed ? 0 : 1);
        // These counts hold for either answer: the other household keeps its link and income, and
        // the contact record itself outlives the delete.
        QCOMPARE(count(h.conn(), links, {shared, other}), 1);
        QCOMPARE(count(h.conn(), incomes, {shared, other}), 1);
        QCOMPARE(count(h.conn(), QStringLiteral("SELECT COUNT(*) FROM [Contact] WHERE [ID] = ?;"), {shared}), 1);
        QCOMPARE(h.page().members().coApplicants.size(), confirmed ? 0 : 1);
    }

    void aMoveOutDateIsConfirmed_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("daysFromToday");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<bool>("stored");       // the new date is in the database once the row is left
        for (const QString &backend : TestDatabase::backends()) {
            // A confirmed past date is stored and takes the person off the list. A confirmed
            // future date is stored too, but the person stays listed until then. A refused date
            // changes nothing, so the earlier plan remains both in the member and in the database.
            QTest::newRow(qPrintable(backend + QStringLiteral(": past, yes"))) << backend << -2 << true << false << true;
            QTest::newRow(qPrintable(backend + QStringLiteral(": future, yes"))) << backend << 10 << true << true << true;
            QTest::newRow(qPrintable(backend + QStringLiteral(": past, no"))) << backend << -2 << false << true << false;
        }
    }
    void aMoveOutDateIsConfirmed()
    {
        QFETCH(int, daysFromToday);
        QFETCH(bool, yes);
        QFETCH(bool, listed);
        QFETCH(bool, stored);
        HOME_ON(h);
        // A move-out already planned is kept when the new one is refused.
        const QDate planned = QDate::currentDate().addDays(60);
        const int bo = h.addMember(QStringLiteral("Li"), QStringLiteral("Bo"), false, planned);
        h.open();
        h.page().optDetail_Click(catCoApplicants);
        const QDate date = QDate::currentDate().addDays(daysFromToday);
        h.dialogs.answer(yes ? Dialogs::Answer::Yes : Dialogs::Answer::No);
        typeInto(h.detail(), rowMoveOut, date.toString(QStringLiteral("MM/dd/yyyy")));
        // Typing alone asks nothing; moving to another row commits the cell, and that raises the
        // question.
        h.detail().moveTo(rowPhone, 1);
        QCOMPARE(h.dialogs.count(), 1);
        QCOMPARE(h.dialogs.last().title, QStringLiteral("Confirm Move Out"));
        QCOMPARE(h.dialogs.last().text, QStringLiteral("Are you sure that Bo Li will move or has moved out\r\nof 101 - ")
                                            + h.screen->record().Name + QStringLiteral(" on ")
                                            + QLocale().toString(date, QLocale::LongFormat) + QLatin1Char('.'));
        QCOMPARE(h.page().members().coApplicants.size(), listed ? 1 : 0);
        // In the confirmed past case the list is empty, so the first member may not be read.
        if (listed)
            QCOMPARE(h.page().members().coApplicants[0].MoveOut, yes ? date : planned);
        // After a refusal the stored date must still be the one 60 days ahead, not the refused one
        // and not empty.
        QCOMPARE(storedMoveOut(h.conn(), bo), stored ? date : planned);
    }

    // A co-tenant's move-out date typed and saved with the screen's Save button, as a clerk
    // does: the move-out is confirmed first, then stored, and the co-tenant leaves the list.
    void aMoveOutSavedWithSaveIsConfirmedAndShown_data() { TestDatabase::addBackendData(); }
    void aMoveOutSavedWithSaveIsConfirmedAndShown()
    {
        HOME_ON(h);
        const int bo = h.addMember(QStringLiteral("Li"), QStringLiteral("Bo"));
        h.addMember(QStringLiteral("Li"), QStringLiteral("Cai"));
        h.open();
        h.page().optDetail_Click(catCoApplicants);
        QCOMPARE(h.listed(0), QStringLiteral("Bo Li"));
        const QDate yesterday = QDate::currentDate().addDays(-1);
        // This test goes through real key presses and a mouse click on the button, where the
        // others call typeInto() and the click handler. It so covers a cell that is still open
        // when the button is pressed.
        h.detail().moveTo(rowMoveOut, 1);
        QTest::keyClicks(h.detail().editBox(), yesterday.toString(QStringLiteral("MM/dd/yyyy")));
        auto *save = h.screen->findChild<QAbstractButton *>(QStringLiteral("qvbSave"));
        // The typed text must enable the button before the cell is left. A click on a disabled
        // button would do nothing.
        QVERIFY(save->isEnabled());
        h.dialogs.answer(Dialogs::Answer::Yes);
        QTest::mouseClick(save, Qt::LeftButton);
        // Comparing the whole list of titles shows that the question came exactly once and that no
        // other message followed.
        QCOMPARE(h.dialogs.titles(), QStringList{QStringLiteral("Confirm Move Out")});
        QCOMPARE(storedMoveOut(h.conn(), bo), yesterday);
        // With Bo gone, Cai moves up from the second row to the first, so both the members and the
        // visible list must have been refreshed after the save.
        QCOMPARE(h.page().members().coApplicants.size(), 1);
        QCOMPARE(h.listed(0), QStringLiteral("Cai Li"));
        QVERIFY(!h.screen->isChanged());
    }

    void aDependantsMoveOutIsAskedToo_data() { TestDatabase::addBackendData(); }
    void aDependantsMoveOutIsAskedToo()
    {
        HOME_ON(h);
        const int mei = h.addMember(QStringLiteral("Li"), QStringLiteral("Mei"), true);
        h.open();
        h.page().optDetail_Click(catDependants);
        h.dialogs.answer(Dialogs::Answer::Yes);
        const QDate yesterday = QDate::currentDate().addDays(-1);
        // Same course as for a co-tenant, but through the dependants' category and its own Move
        // Out row; the past date then empties the list of dependants.
        typeInto(h.detail(), rowDependantMoveOut, yesterday.toString(QStringLiteral("MM/dd/yyyy")));
        h.detail().moveTo(0, 1);
        QCOMPARE(h.dialogs.last().title, QStringLiteral("Confirm Move Out"));
        QCOMPARE(storedMoveOut(h.conn(), mei), yesterday);
        QVERIFY(h.page().members().dependants.isEmpty());
    }

    void anEmptiedPhoneIsAChange_data() { TestDatabase::addBackendData(); }
    void anEmptiedPhoneIsAChange()
    {
        HOME_ON(h);
        const int bo = h.addMember(QStringLiteral("Li"), QStringLiteral("Bo"));
        // The number is stored with blanks after the extension mark, the padded form the page must
        // replace when the cell is emptied.
        dbtest::exec(h.conn(), QStringLiteral("UPDATE [Contact] SET [Phone1] = ? WHERE [ID] = ?;"),
                     {QStringLiteral("(519) 555-0101 x    "), bo});
        h.open();
        h.page().optDetail_Click(catCoApplicants);
        typeInto(h.detail(), rowPhone, QString());
        QVERIFY(h.detail().moveTo(rowEmail, 1));
        // Trimming lets a null, an empty text or one of blanks pass alike, so the test does not
        // fix how an empty phone is stored.
        QVERIFY(dbtest::scalar(h.conn(), QStringLiteral("SELECT [Phone1] FROM [Contact] WHERE [ID] = ?;"), {bo})
                    .toString().trimmed().isEmpty());
    }

    void aGroupedAmountIsStoredExactly_data() { TestDatabase::addBackendData(); }
    void aGroupedAmountIsStoredExactly()
    {
        HOME_ON(h);
        h.open();
        h.page().optDetail_Click(catIncome);
        // The grouping comma and the single decimal must be understood: "1,234.5" has to equal
        // 1234.50 in the member, in the reformatted cell and in the stored raw integer, which is
        // compared without any rounding.
        typeInto(h.detail(), 0, QStringLiteral("1,234.5"));
        QVERIFY(h.detail().moveTo(1, 1));
        const Currency expected = *Currency::parse(QStringLiteral("1234.50"));
        QCOMPARE(h.page().incomes()[0].IncomeData, expected);
        QCOMPARE(h.detail().cellText(0, 1), expected.toCurrencyString());
        QCOMPARE(dbtest::scalar(h.conn(), QStringLiteral("SELECT [IncomeData] FROM [Income] WHERE [Contact_ID] = ?;"),
                                {h.li.contactId})
                     .toLongLong(),
                 expected.raw());
        // Letters are refused and the amount kept.
        typeInto(h.detail(), 0, QStringLiteral("abc"));
        // moveTo() returns false when the cell refuses its text, so the cursor stays where the
        // error is.
        QVERIFY(!h.detail().moveTo(1, 1));
        QCOMPARE(h.dialogs.last().title, QStringLiteral("Invalid Input"));
        QCOMPARE(h.page().incomes()[0].IncomeData, expected);
    }

    void aBadDateIsRefusedAndTheOldValueKept_data() { TestDatabase::addBackendData(); }
    void aBadDateIsRefusedAndTheOldValueKept()
    {
        HOME_ON(h);
        const int bo = h.addMember(QStringLiteral("Li"), QStringLiteral("Bo"));
        dbtest::exec(h.conn(), QStringLiteral("UPDATE [Contact] SET [DOB] = ? WHERE [ID] = ?;"),
                     {QDate(1970, 2, 28), bo});
        h.open();
        h.page().optDetail_Click(catCoApplicants);
        // 31 February has the right shape but is no real day, so this tests the calendar and not
        // just the format.
        typeInto(h.detail(), rowBirth, QStringLiteral("02/31/2005"));
        QVERIFY(!h.detail().moveTo(rowBirth + 1, 1));
        QCOMPARE(h.dialogs.count(), 1);
        QCOMPARE(h.dialogs.last().title, QStringLiteral("Invalid Date"));
        QCOMPARE(h.page().members().coApplicants[0].DOB, QDate(1970, 2, 28));
        // Nor does the screen's Save get past it.
        QVERIFY(!h.screen->qvbSave_Click());
        QCOMPARE(dbtest::scalar(h.conn(), QStringLiteral("SELECT [DOB] FROM [Contact] WHERE [ID] = ?;"), {bo}).toDate(),
                 QDate(1970, 2, 28));
    }

    void previousCoTenantsAreShownAndHiddenAgain_data() { TestDatabase::addBackendData(); }
    void previousCoTenantsAreShownAndHiddenAgain()
    {
        HOME_ON(h);
        h.addMember(QStringLiteral("Li"), QStringLiteral("Bo"));
        // One past co-tenant and one past dependant are set up so that each of the two switches
        // can be seen to affect its own list and leave the other alone.
        h.addMember(QStringLiteral("Li"), QStringLiteral("Cy"), false, QDate::currentDate().addYears(-1));
        h.addMember(QStringLiteral("Li"), QStringLiteral("Dee"), true, QDate::currentDate().addYears(-1));
        h.open();
        h.page().optDetail_Click(catCoApplicants);
        QCOMPARE(h.page().members().coApplicants.size(), 1);
        h.screen->Show_PreviousCoTenants();
        QCOMPARE(h.page().members().coApplicants.size(), 2);
        QCOMPARE(h.listed(1), QStringLiteral("Cy Li"));
        QVERIFY(h.page().members().dependants.isEmpty());
        // The same call works as a switch: the first shows previous co-tenants, the second hides
        // them again, taking the count from 2 back to 1.
        h.screen->Show_PreviousCoTenants();
        QCOMPARE(h.page().members().coApplicants.size(), 1);
        h.screen->Show_PreviousDependants();
        QCOMPARE(h.page().members().dependants.size(), 1);
        // Showing previous dependants reloads their list but must not move the user away from the
        // co-tenants' category.
        QCOMPARE(h.page().category(), int(catCoApplicants));
    }

    void theOccupantsAreTheTenantCoTenantsAndDependants_data() { TestDatabase::addBackendData(); }
    void theOccupantsAreTheTenantCoTenantsAndDependants()
    {
        HOME_ON(h);
        // The dependant is added before the co-tenants, so the expected order proves that the list
        // groups by role: tenant, co-tenants, then dependants marked "(d)". The person who left a
        // year ago appears neither in the list nor in the count of 4.
        h.addMember(QStringLiteral("Li"), QStringLiteral("Mei"), true);
        h.addMember(QStringLiteral("Li"), QStringLiteral("Bo"));
        h.addMember(QStringLiteral("Ng"), QStringLiteral("Cy"));
        h.addMember(QStringLiteral("Li"), QStringLiteral("Old"), false, QDate::currentDate().addYears(-1));
        h.open();
        auto *list = child<QListWidget>(*h.screen, QStringLiteral("lvwOccupants"));
        QStringList shown;
        for (int i = 0; i < list->count(); ++i)
            shown << list->item(i)->text();
        QCOMPARE(shown, (QStringList{QStringLiteral("Ann Li"), QStringLiteral("Bo Li"), QStringLiteral("Cy Ng"),
                                     QStringLiteral("Mei Li (d)")}));
        QCOMPARE(child<QLabel>(*h.screen, QStringLiteral("lblOccupants"))->text(), QStringLiteral("Occupants (4)"));
    }

    void theTenantsEmployerPhoneIsTheWorkPhone_data() { TestDatabase::addBackendData(); }
    void theTenantsEmployerPhoneIsTheWorkPhone()
    {
        HOME_ON(h);
        h.open();
        // No category is chosen here: after open() the detail grid already shows the tenant's own
        // rows.
        typeInto(h.detail(), household::ownerEmpPhone, QStringLiteral("(519) 555-0199 x12  "));
        QVERIFY(h.detail().moveTo(household::ownerEmpContact, 1));
        QCOMPARE(child<QLineEdit>(*h.screen, QStringLiteral("mebPhone2"))->text(), QStringLiteral("(519) 555-0199 x12"));
        // Unlike a co-tenant's cell, which is stored when left, the tenant's own change stays
        // pending until Save.
        QVERIFY(h.screen->isChanged());
        QVERIFY(h.screen->qvbSave_Click());
        // The first 14 characters are exactly "(519) 555-0199", so the check covers the number and
        // not how the extension or any padding is stored.
        QCOMPARE(dbtest::scalar(h.conn(), QStringLiteral("SELECT [EmpPhone] FROM [Contact] WHERE [ID] = ?;"),
                                {h.li.contactId})
                     .toString()
                     .left(14),
                 QStringLiteral("(519) 555-0199"));
    }

    void marketRentClosesSocialAssistance_data() { TestDatabase::addBackendData(); }
    void marketRentClosesSocialAssistance()
    {
        HOME_ON(h);
        // The household starts with social assistance in the database, so that the box is checked
        // on loading and there is something for market rent to clear.
        dbtest::exec(h.conn(), QStringLiteral("UPDATE [Contact] SET [OW] = 1, [OWType] = 1, [Indiv] = '2' WHERE [ID] = ?;"),
                     {h.li.contactId});
        h.open();
        h.page().optDetail_Click(catIncome);
        auto *ow = h.page().findChild<QCheckBox *>(QStringLiteral("chkOW"));
        QVERIFY(ow->isChecked());
        child<QCheckBox>(*h.screen, QStringLiteral("chkMarketRent"))->click();
        QVERIFY(!ow->isChecked());
        QVERIFY(!ow->isEnabled());
        // Clearing the box must reach the record as well, or Save would write the old value back;
        // the screen then counts as changed.
        QCOMPARE(h.screen->record().OW, 0);
        QVERIFY(h.screen->isChanged());
        // Off again, the household may take social assistance again.
        child<QCheckBox>(*h.screen, QStringLiteral("chkMarketRent"))->click();
        // Only the box's availability is checked here, not whether the earlier tick comes back.
        QVERIFY(ow->isEnabled());
    }
};

// The class uses Q_OBJECT inside a source file, so its generated moc code has to be included
// below, after the class is defined.
TENMORA_TEST(TestTenantHousehold)
#include "tst_TenantHousehold.moc"
