/*
 * Drives the household page of the applicant screen through its grids, list, buttons and keys, and
 * compares the widgets, the page's records and the database rows with what is expected. A test
 * builds a Screen, writes the rows it needs and then calls open(), because that is when the
 * applicant is loaded. It picks a category with optDetail_Click before it uses the detail grid,
 * whose rows depend on the category. Messages and questions go to the scripted dialogs, where a
 * test sets the answer beforehand or counts what came up. Data rows repeat a test for the database
 * backends, with a new Screen for each run.
 */
#include "tests/household/HouseholdPageFixture.h"

#include "tests/applicants/ApplicantTestSupport.h"
#include "tests/database/DatabaseTestSupport.h"
#include "tests/support/TestRegistry.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace hhtest;
using household::catCoApplicants;
using household::catDependants;
using household::catIncome;
using household::catReferences;

namespace {

// Co-applicant detail rows.
constexpr int rowLastName = 0;
// These numbers must follow the order in which the page lays out a co-applicant; column 1 holds
// the values. Row 1, used below as a plain number, takes the first name.
constexpr int rowRentCalculation = 5;
constexpr int rowMoveIn = 6;
constexpr int rowPhone = 8;
constexpr int rowEmail = 9;
constexpr int rowBirth = 11;
constexpr int rowOccupation = 14;

// A macro and not a function, because QFAIL returns from the function it stands in and the Screen
// must live until the test ends. The data function has to supply a "backend" column. The screen
// itself is not shown yet: the test calls s.open() once its rows are written.
#define SCREEN_OPEN(s)                                                      \
    QFETCH(QString, backend);                                               \
    Screen s(backend);                                                      \
    if (!s.db.isValid())                                                    \
        QFAIL(qPrintable(QStringLiteral("no database: ") + s.db.problem()))

// Gives the raw database value, so the caller picks the conversion and can tell a text from a
// number or a date.
QVariant value(data::Connection &conn, const QString &sql, const QVariantList &parameters)
{
    return dbtest::scalar(conn, sql, parameters);
}

// Reads the single number a COUNT(*) query returns; the parameters fill the question marks in
// their order.
int count(data::Connection &conn, const QString &sql, const QVariantList &parameters = {})
{
    return dbtest::scalar(conn, sql, parameters).toInt();
}

// Reads the text as shown, thousands separator included, so a test checks the formatting along
// with the sum. The name is the object name of a label below the page; findChild gives null for an
// unknown one.
QString total(Screen &s, const QString &name)
{
    return s.page().findChild<QLabel *>(name)->text();
}

}

// Qt Test runs a slot once for each row that the slot of the same name with _data adds. Those
// slots take part in the pairing by name alone, so a test and its data slot must be renamed
// together.
class TestHouseholdPage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the tests. The default locale applies to QLocale objects made after this
    // call, so it has to be set before a screen exists; the expected texts, such as 1,100.00, are
    // in the US format.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void incomeTotalsFollowTheStoredAmounts_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QStringList>("amounts");     // one per income type 1-4, empty for none
        QTest::addColumn<bool>("dependant");
        // Yearly rate in percent that assets are taken to earn.
        QTest::addColumn<double>("imputed");
        // How many calendar years ago the application was made; this matters for the assets of
        // type 4, which are amortised.
        QTest::addColumn<int>("yearsBack");
        // Expected in both totals, the selected person's and the household's, as only the
        // applicant has an income here.
        QTest::addColumn<QString>("shown");
        // The cases are listed once and combined with the backends further down, so a new case
        // needs one line.
        struct Case
        {
            const char *name;
            QStringList amounts;
            bool dependant;
            double imputed;
            int yearsBack;
            const char *shown;
        };
        // The fixture deducts 150 for a single person and 200 otherwise: 1,000 - 150 = 850, but
        // 1,000 - 200 = 800 with a dependant. Type 3: 12,000 at 5 percent is 600 a year or 50 a
        // month, and 100 of type 2 makes 150. Type 4: 10,000 less 1,000 for each of three years is
        // 7,000, which at 6 percent is 420 a year or 35 a month, so 135. A total of 75 shows as
        // 0.00, while 80 shows in full.
        const QList<Case> cases{
            {"earnings less the single deduction", {"1,000", "", "", ""}, false, 5, 0, "850.00"},
            {"with a dependant the other deduction", {"1000", "", "", ""}, true, 5, 0, "800.00"},
            {"earnings of exactly the deduction", {"200", "", "", ""}, false, 5, 0, "200.00"},
            {"assets at 5 percent add 50", {"", "100", "12000", ""}, false, 5, 0, "150.00"},
            {"other assets amortised three years add 35", {"", "100", "", "10000"}, false, 6, 3, "135.00"},
            {"75 shows as nothing", {"", "75", "", ""}, false, 5, 0, "0.00"},
            {"80 shows itself", {"", "$80", "", ""}, false, 5, 0, "80.00"},
        };
        // The backend's name goes in front of the case name, so that row names stay distinct and a
        // failure tells which database it was on.
        for (const QString &backend : TestDatabase::backends()) {
            for (const Case &c : cases)
                QTest::newRow(qPrintable(backend + QStringLiteral(": ") + QLatin1String(c.name)))
                    << backend << c.amounts << c.dependant << c.imputed << c.yearsBack << QString::fromLatin1(c.shown);
        }
    }
    void incomeTotalsFollowTheStoredAmounts()
    {
        QFETCH(QStringList, amounts);
        QFETCH(bool, dependant);
        QFETCH(double, imputed);
        QFETCH(int, yearsBack);
        QFETCH(QString, shown);
        SCREEN_OPEN(s);
        // The applicant gets a marital status that is listed in deductibles, which brings in the
        // single deduction of 150. Tests that leave deductibles alone see the other deduction of
        // 200. The context is changed before open(), where the screen is built from it.
        const int deductible = dbtest::optionRow(s.conn(), QStringLiteral("MaritalStatus"), QStringLiteral("S"),
                                                 QStringLiteral("Single"));
        s.context.rentScales.deductibles = {deductible};
        s.context.rentOptions.imputedRate = imputed;
        dbtest::exec(s.conn(), QStringLiteral("UPDATE [Contact] SET [MaritalStatus_ID] = ? WHERE [ID] = ?;"),
                     {deductible, s.contactId});
        // The years since the application date decide how often the fixture's 1,000 is taken off a
        // type 4 asset.
        dbtest::exec(s.conn(), QStringLiteral("UPDATE [Applicant] SET [AppDate] = ? WHERE [ID] = ?;"),
                     {QDate(QDate::currentDate().year() - yearsBack, 1, 15), s.applicantId});
        // The dependant has no income, so adding one changes the deduction and nothing else.
        if (dependant)
            addMember(s.conn(), s.applicantId, QStringLiteral("Ortiz"), QStringLiteral("Lia"), true);
        s.open();
        s.page().optDetail_Click(catIncome);
        // Row 0 is the income field of type 1, row 1 that of type 2 and so on, as the fixture adds
        // them in that order. Types without an amount are skipped and keep their zero.
        for (int row = 0; row < amounts.size(); ++row) {
            if (!amounts[row].isEmpty())
                typeInto(s.detail(), row, amounts[row]);
        }
        // The editor of the last amount is still open here, so the save must also take in text
        // that has not been committed by leaving the cell.
        QVERIFY(s.screen->qvbSave_Click());
        QVERIFY(!s.page().hasChanges());
        // lblDMIncome is the total of the person selected in the list, lblDTIncome that of all
        // applicants.
        QCOMPARE(total(s, QStringLiteral("lblDMIncome")), shown);
        QCOMPARE(total(s, QStringLiteral("lblDTIncome")), shown);
        QCOMPARE(s.dialogs.count(), 0);
    }

    void allApplicantsTakesEveryMembersOwnDeduction_data() { TestDatabase::addBackendData(); }
    void allApplicantsTakesEveryMembersOwnDeduction()
    {
        SCREEN_OPEN(s);
        const int partner = addMember(s.conn(), s.applicantId, QStringLiteral("Ortiz"), QStringLiteral("Juan"));
        addIncome(s.conn(), s.contactId, s.incomeFields[0], s.applicantId, QStringLiteral("1000"));
        addIncome(s.conn(), partner, s.incomeFields[0], s.applicantId, QStringLiteral("500"));
        s.open();
        s.page().optDetail_Click(catIncome);
        // The deduction is taken per person: 1,000 - 200 = 800 and 500 - 200 = 300, together
        // 1,100. Taking it once from the sum would give 1,300.
        QCOMPARE(total(s, QStringLiteral("lblDMIncome")), QStringLiteral("800.00"));
        QCOMPARE(total(s, QStringLiteral("lblDTIncome")), QStringLiteral("1,100.00"));
        // In the income category the applicant is row 0 of the list and the co-applicants follow,
        // so row 1 is the partner. In the co-applicant category the first co-applicant is row 0.
        // The household total must not move with the selection.
        s.page().nameList()->setCurrentCell(1, 0);
        QCOMPARE(s.page().personRow(), 1);
        QCOMPARE(total(s, QStringLiteral("lblDMIncome")), QStringLiteral("300.00"));
        QCOMPARE(total(s, QStringLiteral("lblDTIncome")), QStringLiteral("1,100.00"));
    }

    // "All Applicants" counts a co-applicant up to the move-out day, as the tenant screen does,
    // and never a dependant's income.
    void allApplicantsCountsWhoLivesInTheHousehold_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<bool>("dependant");
        QTest::addColumn<QDate>("moveOut");     // invalid: none
        QTest::addColumn<QString>("all");
        // The limit lies between today and yesterday: someone who moves out today still adds 500 -
        // 200 = 300 and the total is 1,100, while someone who left yesterday adds nothing and 800
        // remains.
        const QDate today = QDate::currentDate();
        for (const QString &backend : TestDatabase::backends()) {
            // addRow formats its name in the printf manner and needs a char pointer, so the bytes
            // are held in a local that outlives the calls.
            const QByteArray b = backend.toLatin1();
            QTest::addRow("%s co-applicant staying", b.constData()) << backend << false << QDate() << "1,100.00";
            QTest::addRow("%s co-applicant moving out later", b.constData()) << backend << false << today.addDays(30)
                                                                             << "1,100.00";
            QTest::addRow("%s co-applicant moving out today", b.constData()) << backend << false << today << "1,100.00";
            QTest::addRow("%s co-applicant moved out yesterday", b.constData()) << backend << false << today.addDays(-1)
                                                                                << "800.00";
            QTest::addRow("%s dependant with an income", b.constData()) << backend << true << QDate() << "800.00";
        }
    }
    void allApplicantsCountsWhoLivesInTheHousehold()
    {
        QFETCH(bool, dependant);
        QFETCH(QDate, moveOut);
        QFETCH(QString, all);
        SCREEN_OPEN(s);
        const int member = addMember(s.conn(), s.applicantId, QStringLiteral("Ortiz"), QStringLiteral("Juan"), dependant);
        addIncome(s.conn(), s.contactId, s.incomeFields[0], s.applicantId, QStringLiteral("1000"));
        addIncome(s.conn(), member, s.incomeFields[0], s.applicantId, QStringLiteral("500"));
        // An invalid date stands for no move-out, and the column then stays as addMember left it.
        // The update must come before open(), or the page would count from the old row.
        if (moveOut.isValid())
            QVERIFY(dbtest::exec(s.conn(), QStringLiteral("UPDATE [CoApplicant] SET [MoveOut] = ? WHERE [Contact_ID] = ?;"),
                                 {moveOut, member}));
        s.open();
        s.page().optDetail_Click(catIncome);
        // The applicant's own total is 800 in all of these cases; only the household total depends
        // on the other member.
        QCOMPARE(total(s, QStringLiteral("lblDMIncome")), QStringLiteral("800.00"));
        QCOMPARE(total(s, QStringLiteral("lblDTIncome")), all);
    }

    void aBadDateIsRefusedAndTheOldValueKept_data() { TestDatabase::addBackendData(); }
    void aBadDateIsRefusedAndTheOldValueKept()
    {
        SCREEN_OPEN(s);
        const int partner = addMember(s.conn(), s.applicantId, QStringLiteral("Ortiz"), QStringLiteral("Juan"));
        // The birth date is written straight to the contact before the screen loads, to have an
        // old value that the refusal can fall back on.
        dbtest::exec(s.conn(), QStringLiteral("UPDATE [Contact] SET [DOB] = ? WHERE [ID] = ?;"),
                     {QDate(1970, 2, 28), partner});
        s.open();
        s.page().optDetail_Click(catCoApplicants);
        QCOMPARE(s.detail().cellText(rowBirth, 1), QStringLiteral("02/28/1970"));
        // February has no 31st, so the text has the form of a date but names no day.
        typeInto(s.detail(), rowBirth, QStringLiteral("02/31/2005"));
        // moveTo commits the open editor first and returns false when the text is refused, so the
        // grid stays on the birth row.
        QVERIFY(!s.detail().moveTo(rowBirth + 1, 1));
        QCOMPARE(s.dialogs.count(), 1);
        QCOMPARE(s.dialogs.last().title, QStringLiteral("Invalid Date"));
        // Neither the record nor the cell may take the refused text, nor become empty because of
        // it.
        QCOMPARE(s.page().members().coApplicants[0].DOB, QDate(1970, 2, 28));
        QCOMPARE(s.detail().cellText(rowBirth, 1), QStringLiteral("02/28/1970"));
        // Choosing another cell drops the refused text.
        s.detail().setCurrentCell(rowEmail, 1);
        // With the refused text gone the save goes through, and it must leave the stored birth
        // date as it was.
        QVERIFY(s.page().Save_DetailInfo());
        QCOMPARE(s.page().members().coApplicants[0].DOB, QDate(1970, 2, 28));
        QCOMPARE(value(s.conn(), QStringLiteral("SELECT [DOB] FROM [Contact] WHERE [ID] = ?;"), {partner}).toDate(),
                 QDate(1970, 2, 28));
    }

    void anEmptiedCellIsAChange_data()
    {
        QTest::addColumn<QString>("backend");
        // True empties an income amount, false a co-applicant's phone number; the two are stored
        // in different tables.
        QTest::addColumn<bool>("amount");
        for (const QString &backend : TestDatabase::backends()) {
            QTest::newRow(qPrintable(backend + QStringLiteral(": phone"))) << backend << false;
            QTest::newRow(qPrintable(backend + QStringLiteral(": amount"))) << backend << true;
        }
    }
    void anEmptiedCellIsAChange()
    {
        QFETCH(bool, amount);
        SCREEN_OPEN(s);
        const int partner = addMember(s.conn(), s.applicantId, QStringLiteral("Ortiz"), QStringLiteral("Juan"));
        dbtest::exec(s.conn(), QStringLiteral("UPDATE [Contact] SET [Phone1] = ? WHERE [ID] = ?;"),
                     {QStringLiteral("(519) 555-0101 x    "), partner});
        addIncome(s.conn(), s.contactId, s.incomeFields[1], s.applicantId, QStringLiteral("500"));
        s.open();
        s.page().optDetail_Click(amount ? catIncome : catCoApplicants);
        // Row 1 is the income field of type 2, the one that was given 500 above.
        const int row = amount ? 1 : rowPhone;
        typeInto(s.detail(), row, QString());
        // No save is called here. Leaving the cell stores the edit, so hasChanges() is already
        // false and the database can be read right after.
        QVERIFY(s.detail().moveTo(row + 1, 1));
        QVERIFY(!s.page().hasChanges());
        if (amount) {
            // An emptied amount shows as zero, but its row is deleted and not kept with a zero.
            // The record's ID goes back to 0, the value of a record that has no row.
            QCOMPARE(s.detail().cellText(row, 1), Currency().toCurrencyString());
            QCOMPARE(count(s.conn(), QStringLiteral("SELECT COUNT(*) FROM [Income] WHERE [Contact_ID] = ?;"), {s.contactId}), 0);
            QCOMPARE(s.page().incomes()[row].ID, 0);
        } else {
            QCOMPARE(s.page().members().coApplicants[0].Phone1, QString());
            // The column may come back as NULL, as an empty text or as blanks; the trimmed
            // comparison accepts all three as emptied.
            QVERIFY(value(s.conn(), QStringLiteral("SELECT [Phone1] FROM [Contact] WHERE [ID] = ?;"), {partner})
                        .toString().trimmed().isEmpty());
        }
    }

    void enteringAnotherPersonSavesTheOneLeft_data() { TestDatabase::addBackendData(); }
    void enteringAnotherPersonSavesTheOneLeft()
    {
        SCREEN_OPEN(s);
        const int first = addMember(s.conn(), s.applicantId, QStringLiteral("Ortiz"), QStringLiteral("Juan"));
        addMember(s.conn(), s.applicantId, QStringLiteral("Vega"), QStringLiteral("Ana"));
        s.open();
        s.page().optDetail_Click(catCoApplicants);
        typeInto(s.detail(), rowOccupation, QStringLiteral("Welder"));
        // The occupation is still in the open editor at this point. Changing the person has to
        // take the text into the first member's record and store it before the grid is filled for
        // the second; in the other order the text would be lost or land on the wrong person.
        s.page().nameList()->setCurrentCell(1, 0);
        QCOMPARE(value(s.conn(), QStringLiteral("SELECT [Occupation] FROM [Contact] WHERE [ID] = ?;"), {first}).toString(),
                 QStringLiteral("Welder"));
        QCOMPARE(s.page().personRow(), 1);
        // The last name shows that the grid was filled again for the person now selected.
        QCOMPARE(s.detail().cellText(rowLastName, 1), QStringLiteral("Vega"));
        QVERIFY(!s.page().hasChanges());
    }

    // Leaving the page keeps an edit in the records; the applicant's save writes it.
    void leavingThePageKeepsTheEditForTheSave_data() { TestDatabase::addBackendData(); }
    void leavingThePageKeepsTheEditForTheSave()
    {
        SCREEN_OPEN(s);
        const int first = addMember(s.conn(), s.applicantId, QStringLiteral("Ortiz"), QStringLiteral("Juan"));
        s.open();
        // The household page is the tab with index 2; it must be the current one first, so that
        // going to tab 0 really leaves it.
        s.screen->tabs()->setCurrentIndex(2);
        s.page().optDetail_Click(catCoApplicants);
        typeInto(s.detail(), rowOccupation, QStringLiteral("Welder"));
        // A change of tab commits the open editor to the record but writes nothing, unlike a move
        // to another person, which stores the one left.
        s.screen->tabs()->setCurrentIndex(0);
        const QString occupation = QStringLiteral("SELECT [Occupation] FROM [Contact] WHERE [ID] = ?;");
        // Only the new text is ruled out, so the check holds whether the untouched column is NULL
        // or empty.
        QVERIFY(value(s.conn(), occupation, {first}).toString() != QLatin1String("Welder"));
        QVERIFY(s.page().hasChanges());
        QCOMPARE(s.page().members().coApplicants[0].Occupation, QStringLiteral("Welder"));
        // The save of the applicant screen covers the household page too and clears its pending
        // changes.
        QVERIFY(s.screen->qvbSave_Click());
        QCOMPARE(value(s.conn(), occupation, {first}).toString(), QStringLiteral("Welder"));
        QVERIFY(!s.page().hasChanges());
    }

    void aNewMemberIsStoredWithTheApplicant_data() { TestDatabase::addBackendData(); }
    void aNewMemberIsStoredWithTheApplicant()
    {
        SCREEN_OPEN(s);
        s.open();
        s.page().optDetail_Click(catCoApplicants);
        // The household has no co-applicants yet. Selecting the empty first row starts a new
        // record, which the list shows under a placeholder name.
        s.page().nameList()->setCurrentCell(0, 0);
        QCOMPARE(s.page().nameList()->item(0, 0)->text(), QStringLiteral("(New Co-Applicant)"));
        // A new member starts with rent calculation "Included" and today as the move-in date,
        // before a single cell is edited.
        QCOMPARE(s.detail().cellText(rowRentCalculation, 1), QStringLiteral("Included"));
        QCOMPARE(s.page().members().coApplicants[0].MoveIn, QDate::currentDate());
        // isHidden() asks about the button itself. isVisible() would also be false while another
        // tab is in front, as is the case here.
        QVERIFY(!s.page().finderButton()->isHidden());
        typeInto(s.detail(), rowLastName, QStringLiteral("Ng"));
        typeInto(s.detail(), 1, QStringLiteral("Mai"));
        QVERIFY(s.screen->qvbSave_Click());
        // Taken after the save, so the reference does not depend on the list staying in place
        // while the member is stored.
        const household::CoApplicantInfo &stored = s.page().members().coApplicants[0];
        QVERIFY(stored.ID > 0);
        QCOMPARE(value(s.conn(), QStringLiteral("SELECT [LastName] FROM [Contact] WHERE [ID] = ?;"), {stored.Contact_ID})
                     .toString(), QStringLiteral("Ng"));
        // The count must be exactly 1, as a second insert of the same member would still pass the
        // checks on the name.
        QCOMPARE(count(s.conn(), QStringLiteral("SELECT COUNT(*) FROM [CoApplicant] WHERE [Applicant_ID] = ?;"),
                       {s.applicantId}), 1);
        // Once stored, the member is listed as first name and last name, and the finder button
        // goes away.
        QCOMPARE(s.page().nameList()->item(0, 0)->text(), QStringLiteral("Mai Ng"));
        QVERIFY(s.page().finderButton()->isHidden());
    }

    void deletingRemovesTheMemberFromThisHouseholdOnly_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<bool>("confirmed");
        for (const QString &backend : TestDatabase::backends()) {
            QTest::newRow(qPrintable(backend + QStringLiteral(": yes"))) << backend << true;
            QTest::newRow(qPrintable(backend + QStringLiteral(": no"))) << backend << false;
        }
    }
    void deletingRemovesTheMemberFromThisHouseholdOnly()
    {
        QFETCH(bool, confirmed);
        SCREEN_OPEN(s);
        const int other = appltest::addApplicant(s.conn(), QStringLiteral("A0002"), QStringLiteral("Lee"), QStringLiteral("Kim"));
        const int shared = addMember(s.conn(), s.applicantId, QStringLiteral("Ortiz"), QStringLiteral("Juan"));
        // The same contact belongs to two households. Its links and incomes differ by Applicant_ID
        // alone, which is what the deletion has to go by.
        dbtest::insertRow(s.conn(), QStringLiteral("CoApplicant"),
                          {{QStringLiteral("Applicant_ID"), other}, {QStringLiteral("Contact_ID"), shared},
                           {QStringLiteral("Dependant"), 0}});
        addIncome(s.conn(), shared, s.incomeFields[0], s.applicantId, QStringLiteral("500"));
        addIncome(s.conn(), shared, s.incomeFields[0], other, QStringLiteral("700"));
        s.open();
        s.page().optDetail_Click(catCoApplicants);
        // The answer must be set before deleteMember(), which asks its question while it runs. The
        // first member is already selected after optDetail_Click, so none has to be chosen.
        s.dialogs.answer(confirmed ? Dialogs::Answer::Yes : Dialogs::Answer::No);
        s.page().deleteMember();
        QCOMPARE(s.dialogs.last().title, QStringLiteral("Delete Co-Applicant"));
        QCOMPARE(s.dialogs.last().text, QStringLiteral("Are you sure that you want to delete the\r\nselected Co-Applicant?"));
        const QString links = QStringLiteral("SELECT COUNT(*) FROM [CoApplicant] WHERE [Contact_ID] = ? AND [Applicant_ID] = ?;");
        const QString incomes = QStringLiteral("SELECT COUNT(*) FROM [Income] WHERE [Contact_ID] = ? AND [Applicant_ID] = ?;");
        // After a yes the link and the income of this household are gone; after a no both are
        // still there.
        QCOMPARE(count(s.conn(), links, {shared, s.applicantId}), confirmed ? 0 : 1);
        QCOMPARE(count(s.conn(), incomes, {shared, s.applicantId}), confirmed ? 0 : 1);
        // The other household keeps its link and its income of 700 whichever answer was given.
        QCOMPARE(count(s.conn(), links, {shared, other}), 1);
        QCOMPARE(count(s.conn(), incomes, {shared, other}), 1);
        // The contact row stays even after a yes, since the other household's link still refers to
        // the person.
        QCOMPARE(count(s.conn(), QStringLiteral("SELECT COUNT(*) FROM [Contact] WHERE [ID] = ?;"), {shared}), 1);
        QCOMPARE(s.page().members().coApplicants.size(), confirmed ? 0 : 1);
    }

    void aFailedSaveLeavesNothingWritten_data() { TestDatabase::addBackendData(); }
    void aFailedSaveLeavesNothingWritten()
    {
        SCREEN_OPEN(s);
        s.open();
        s.page().optDetail_Click(catDependants);
        s.page().insertMember();
        typeInto(s.detail(), rowLastName, QStringLiteral("Ng"));
        // Counted before the save. The new dependant exists only on the page so far, so this is
        // the number to which a failed save must return.
        const int contacts = count(s.conn(), QStringLiteral("SELECT COUNT(*) FROM [Contact];"));
        // Another workstation removes the applicant meanwhile: the link cannot be written.
        QVERIFY(dbtest::exec(s.conn(), QStringLiteral("DELETE FROM [Applicant] WHERE [ID] = ?;"), {s.applicantId}));
        // Copying takes the open editor's text into the record and still succeeds; it is the
        // writing that fails.
        QVERIFY(s.page().Copy_DetailInfo());
        QVERIFY(!s.page().Save_DetailInfo());
        QCOMPARE(s.dialogs.count(), 1);
        // The link row needs the contact's ID, so the contact has to be written first. When the
        // link fails, the contact must be taken back with it, or a person without a household
        // would remain.
        QCOMPARE(count(s.conn(), QStringLiteral("SELECT COUNT(*) FROM [Contact];")), contacts);
        // Both IDs must be 0 again. If they kept the numbers from the failed attempt, the record
        // would point to rows that do not exist.
        QCOMPARE(s.page().members().dependants[0].Contact_ID, 0);
        QCOMPARE(s.page().members().dependants[0].ID, 0);
        // The entry still counts as a change, so the user's typing is not taken for stored.
        QVERIFY(s.page().hasChanges());
    }

    void theFinderServesOnlyAMemberNotYetStored_data() { TestDatabase::addBackendData(); }
    void theFinderServesOnlyAMemberNotYetStored()
    {
        SCREEN_OPEN(s);
        addMember(s.conn(), s.applicantId, QStringLiteral("Ortiz"), QStringLiteral("Juan"));
        const int known = dbtest::contact(s.conn(), QStringLiteral("Brant"), QStringLiteral("Eli"));
        int asked = 0;
        // Takes the place of the contact search: it counts how often it is asked and picks the
        // known contact at once. It is set before open(), where the screen gets the context.
        s.context.findContact = [&asked, known](QWidget *) {
            ++asked;
            return known;
        };
        s.open();
        s.page().optDetail_Click(catCoApplicants);
        QVERIFY(s.page().finderButton()->isHidden());
        // The selected member is already stored, so F5 must not start a search.
        QTest::keyClick(s.page().nameList(), Qt::Key_F5);
        QCOMPARE(asked, 0);
        // Insert adds a new member after the stored one, which makes it row 1, and the finder is
        // offered for it.
        QTest::keyClick(s.page().nameList(), Qt::Key_Insert);
        QCOMPARE(s.page().personRow(), 1);
        QVERIFY(!s.page().finderButton()->isHidden());
        QCOMPARE(s.page().finderButton()->toolTip(), QStringLiteral("Co-Applicant Finder"));
        QTest::keyClick(s.page().nameList(), Qt::Key_F5);
        QCOMPARE(asked, 1);
        // The chosen contact is linked by its ID, and its data fills the detail rows in place of
        // typing.
        QCOMPARE(s.page().members().coApplicants[1].Contact_ID, known);
        QCOMPARE(s.detail().cellText(rowLastName, 1), QStringLiteral("Brant"));
        // Saving must add a link to the contact that was found and not a second contact, so the
        // number of contacts may not grow.
        const int contacts = count(s.conn(), QStringLiteral("SELECT COUNT(*) FROM [Contact];"));
        QVERIFY(s.page().Save_DetailInfo());
        QCOMPARE(count(s.conn(), QStringLiteral("SELECT COUNT(*) FROM [Contact];")), contacts);
        QCOMPARE(count(s.conn(), QStringLiteral("SELECT COUNT(*) FROM [CoApplicant] WHERE [Contact_ID] = ? AND [Applicant_ID] = ?;"),
                       {known, s.applicantId}), 1);
    }

    // Besides Insert, the list's context menu and the Add Member button add a member; neither
    // is offered where no member can be added.
    void membersAreAddedFromTheMenuAndTheButton_data() { TestDatabase::addBackendData(); }
    void membersAreAddedFromTheMenuAndTheButton()
    {
        SCREEN_OPEN(s);
        addMember(s.conn(), s.applicantId, QStringLiteral("Ortiz"), QStringLiteral("Juan"));
        s.open();
        auto *button = s.page().findChild<QPushButton *>(QStringLiteral("qvbAddMember"));
        QVERIFY(button);
        QAction *menuItem = s.page().nameList()->findChild<QAction *>(QStringLiteral("mnuAddMember"));
        QVERIFY(menuItem);
        // With this policy Qt builds the context menu from the widget's own actions, so the policy
        // and the entry in actions() are both needed for the item to show up.
        QCOMPARE(s.page().nameList()->contextMenuPolicy(), Qt::ActionsContextMenu);
        QVERIFY(s.page().nameList()->actions().contains(menuItem));
        // No category with members has been chosen yet, so there is nothing to add to.
        QVERIFY(!button->isEnabled());
        QVERIFY(!menuItem->isEnabled());

        s.page().optDetail_Click(catCoApplicants);
        QVERIFY(button->isEnabled());
        // The click adds a record and selects it; with one member stored, the new one is index 1.
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(s.page().members().coApplicants.size(), 2);
        QCOMPARE(s.page().personRow(), 1);
        QCOMPARE(s.page().nameList()->item(1, 0)->text(), QStringLiteral("(New Co-Applicant)"));
        typeInto(s.detail(), rowLastName, QStringLiteral("Ng"));
        QVERIFY(menuItem->isEnabled());
        // A second new member is started while the last name of the first is still in the editor.
        menuItem->trigger();
        QCOMPARE(s.page().members().coApplicants.size(), 3);
        QCOMPARE(s.page().personRow(), 2);
        // Two rows and not three: adding the next member stored the one left, while the newest
        // exists only on the page.
        QCOMPARE(count(s.conn(), QStringLiteral("SELECT COUNT(*) FROM [CoApplicant] WHERE [Applicant_ID] = ?;"),
                       {s.applicantId}), 2);

        // The income category lists people but cannot add one, so the button and the menu item are
        // disabled again.
        s.page().optDetail_Click(catIncome);
        QVERIFY(!button->isEnabled());
        QVERIFY(!menuItem->isEnabled());
    }

    // Letters in an income are refused when the cell is left, naming the income, not read as
    // the number before them; the stored amount, shown as zero in the currency format, stays.
    void anIncomeWithLettersIsRefusedByName_data() { TestDatabase::addBackendData(); }
    void anIncomeWithLettersIsRefusedByName()
    {
        SCREEN_OPEN(s);
        s.open();
        s.page().optDetail_Click(catIncome);
        // Moving to the cell opens the editor, which starts with the amount shown in the cell.
        QVERIFY(s.detail().moveTo(0, 1));
        const QString shown = s.detail().cellText(0, 1);
        QCOMPARE(shown, Currency().toCurrencyString());
        QLineEdit *editor = s.detail().editBox();
        QCOMPARE(editor->text(), shown);
        // The user selects the amount shown and types over it.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        // The third character is the letter O. A reading that stops at the first letter would take
        // this for 12.
        QTest::keyClicks(editor, QStringLiteral("12O0"));
        QCOMPARE(editor->text(), QStringLiteral("12O0"));
        QVERIFY(!s.detail().commitEditor());
        // Comparing the whole list of titles also proves that the message came up once.
        QCOMPARE(s.dialogs.titles(), QStringList{QStringLiteral("Invalid Input")});
        // The message names the income by its FieldName, which is "Field 1" for the first row.
        QCOMPARE(s.dialogs.last().text,
                 QStringLiteral("The amount as entered in Field 1 is invalid.\r\nPlease re-enter the amount."));
        QCOMPARE(s.detail().cellText(0, 1), shown);
        // The editor keeps the refused text, so the user can correct it, while the cell behind it
        // still shows the old amount.
        QCOMPARE(editor->text(), QStringLiteral("12O0"));
        QVERIFY(!s.page().hasChanges());
        QCOMPARE(count(s.conn(), QStringLiteral("SELECT COUNT(*) FROM [Income];")), 0);
    }

    // A click on an income and typing replaces the amount shown; a double-click selects all
    // of it, not the digits before the point.
    void typingOverAClickedIncomeReplacesIt_data() { TestDatabase::addBackendData(); }
    void typingOverAClickedIncomeReplacesIt()
    {
        SCREEN_OPEN(s);
        addIncome(s.conn(), s.contactId, s.incomeFields[1], s.applicantId, QStringLiteral("500"));
        s.open();
        // Real clicks and keyboard focus need an active window, so the test waits for it.
        QVERIFY(QTest::qWaitForWindowActive(s.screen.get()));
        // The page has to be the current tab, or its grid would not be on screen for the clicks.
        s.screen->tabs()->setCurrentIndex(2);
        s.page().optDetail_Click(catIncome);
        FlexGrid &grid = s.detail();
        // Clicks the middle of the value cell in a row. The viewport receives the mouse events of
        // an item view, and visualRect gives the position in its coordinates.
        const auto clickCell = [&grid](int row) {
            QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.model()->index(row, 1)).center());
        };
        clickCell(0);
        QLineEdit *editor = grid.editBox();
        QVERIFY(editor->isVisible());
        // Nothing is selected by hand here: the click must already have selected the amount, or
        // the digits would be added to the zero shown.
        QTest::keyClicks(editor, QStringLiteral("250"));
        QCOMPARE(editor->text(), QStringLiteral("250"));
        // Clicking the next cell leaves the first one, which commits and stores its 250.
        clickCell(1);
        QCOMPARE(grid.cellText(0, 1), Currency::parse(QStringLiteral("250"))->toCurrencyString());
        // Two rows: the 500 written before the screen opened and the 250 just typed.
        QCOMPARE(count(s.conn(), QStringLiteral("SELECT COUNT(*) FROM [Income] WHERE [Contact_ID] = ?;"), {s.contactId}), 2);

        // The same floating editor now stands on row 1 with the 500. The point is near its left
        // edge, on the digits before the decimal point; the usual double-click of a QLineEdit
        // selects a word and could stop there.
        QTest::mouseDClick(editor, Qt::LeftButton, {}, QPoint(2, editor->height() / 2));
        QVERIFY(!editor->text().isEmpty());
        QCOMPARE(editor->selectedText(), editor->text());
        QTest::keyClicks(editor, QStringLiteral("75"));
        QCOMPARE(editor->text(), QStringLiteral("75"));
    }

    // Escape in a detail cell cancels that cell's edit: the typed text goes, the cell keeps its
    // value, and neither the screen nor a question comes up. With nothing typed it ends the edit.
    void escapeCancelsTheCellNotTheScreen_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("row");
        for (const QString &backend : TestDatabase::backends()) {
            // The two rows use different editors, and Escape has to work in both.
            QTest::addRow("%s: drop-down", qPrintable(backend)) << backend << rowRentCalculation;
            QTest::addRow("%s: text", qPrintable(backend)) << backend << rowOccupation;
        }
    }
    void escapeCancelsTheCellNotTheScreen()
    {
        QFETCH(int, row);
        SCREEN_OPEN(s);
        addMember(s.conn(), s.applicantId, QStringLiteral("Ortiz"), QStringLiteral("Juan"));
        s.open();
        QVERIFY(QTest::qWaitForWindowActive(s.screen.get()));
        s.screen->tabs()->setCurrentIndex(2);
        s.page().optDetail_Click(catCoApplicants);
        FlexGrid &grid = s.detail();
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.model()->index(row, 1)).center());
        const QString kept = grid.cellText(row, 1);
        // The cast gives both branches the common type QWidget, so the key events below can go to
        // either editor.
        QWidget *editor = row == rowOccupation ? static_cast<QWidget *>(grid.editBox()) : grid.dropDown();
        QVERIFY(editor->hasFocus());
        // With text typed, the first Escape only puts the old text back and leaves the editor
        // open. The Escape after this block closes it; the drop-down, where nothing was changed,
        // needs just that one.
        if (row == rowOccupation) {
            QTest::keyClicks(editor, QStringLiteral("Welder"));
            QTest::keyClick(editor, Qt::Key_Escape);
            QCOMPARE(grid.editBox()->text(), kept);
            QVERIFY(editor->isVisible());
        }
        QTest::keyClick(editor, Qt::Key_Escape);
        QVERIFY(!editor->isVisible());
        QCOMPARE(grid.cellText(row, 1), kept);
        // The editor must use up the key itself. If it were passed on, the screen could close or
        // ask about changes.
        QVERIFY(s.screen->isVisible());
        QCOMPARE(s.dialogs.count(), 0);
        QVERIFY(!s.page().hasChanges());
    }

    void aCoApplicantsSocialAssistanceIsWritten_data() { TestDatabase::addBackendData(); }
    void aCoApplicantsSocialAssistanceIsWritten()
    {
        SCREEN_OPEN(s);
        const int partner = addMember(s.conn(), s.applicantId, QStringLiteral("Ortiz"), QStringLiteral("Juan"));
        s.open();
        s.page().optDetail_Click(catIncome);
        // Row 0 is the applicant in this category, so row 1 is the co-applicant.
        s.page().nameList()->setCurrentCell(1, 0);
        // click() acts like the user and emits clicked(), which setChecked() would not. Ticking
        // the box also sets txtIndiv to 1.
        s.page().findChild<QCheckBox *>(QStringLiteral("chkODSP"))->click();
        QCOMPARE(s.page().findChild<QLineEdit *>(QStringLiteral("txtIndiv"))->text(), QStringLiteral("1"));
        QVERIFY(s.page().hasChanges());
        // Going back to the applicant stores the co-applicant who was left, so both values can be
        // read from the contact without a save.
        s.page().nameList()->setCurrentCell(0, 0);
        QVERIFY(!s.page().hasChanges());
        QCOMPARE(value(s.conn(), QStringLiteral("SELECT [ODSP] FROM [Contact] WHERE [ID] = ?;"), {partner}).toInt(), 1);
        QCOMPARE(value(s.conn(), QStringLiteral("SELECT [Indiv] FROM [Contact] WHERE [ID] = ?;"), {partner}).toString(),
                 QStringLiteral("1"));
        // The applicant's own settings wait for the screen's save.
        QVERIFY(!s.page().findChild<QCheckBox *>(QStringLiteral("chkODSP"))->isChecked());
    }

    void theCheckedMarkTogglesWithSpace_data() { TestDatabase::addBackendData(); }
    void theCheckedMarkTogglesWithSpace()
    {
        SCREEN_OPEN(s);
        // The reference starts out unchecked, so the first Space must tick it.
        dbtest::insertRow(s.conn(), QStringLiteral("References"),
                          {{QStringLiteral("Applicant_ID"), s.applicantId}, {QStringLiteral("Name"), QStringLiteral("Dr. Wu")},
                           {QStringLiteral("Checked"), 0}});
        s.open();
        s.page().optDetail_Click(catReferences);
        // In a reference, row 3 is the checked mark. It is held as the item's check state and not
        // as text, so it is read through the role.
        QCOMPARE(s.detail().item(3, 1)->data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        s.detail().setFocus();
        s.detail().moveTo(3, 1);
        // The key goes to the grid and not to an editor, and it acts on the current cell.
        QTest::keyClick(&s.detail(), Qt::Key_Space);
        QCOMPARE(s.detail().item(3, 1)->data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QVERIFY(s.page().Save_DetailInfo());
        // Qt::Checked has the value 2, but the column holds 1, so the mark is converted on its way
        // to the record.
        QCOMPARE(value(s.conn(), QStringLiteral("SELECT [Checked] FROM [References] WHERE [Applicant_ID] = ?;"),
                       {s.applicantId}).toInt(), 1);
        // The second Space works on the same cell after the save and reaches the record at once,
        // without leaving the cell.
        QTest::keyClick(&s.detail(), Qt::Key_Space);
        QCOMPARE(s.page().members().references[0].Checked, 0);
    }

    void aReferenceWithoutANameIsNotStored_data() { TestDatabase::addBackendData(); }
    void aReferenceWithoutANameIsNotStored()
    {
        SCREEN_OPEN(s);
        s.open();
        s.page().optDetail_Click(catReferences);
        // As with co-applicants, selecting the empty first row starts a new record; the finder
        // button stays hidden for a reference.
        s.page().nameList()->setCurrentCell(0, 0);
        QCOMPARE(s.page().nameList()->item(0, 0)->text(), QStringLiteral("(New Reference)"));
        QVERIFY(s.page().finderButton()->isHidden());
        typeInto(s.detail(), 2, QStringLiteral("ref@example.org"));
        // A missing name is not an error: the save returns true but writes no row. The e-mail
        // typed in row 2 stays on the page.
        QVERIFY(s.page().Save_DetailInfo());
        QCOMPARE(count(s.conn(), QStringLiteral("SELECT COUNT(*) FROM [References];")), 0);
        typeInto(s.detail(), 0, QStringLiteral("Dr. Wu"));
        // Takes the name from the open editor into the record, which now has what it needs to be
        // stored.
        QVERIFY(s.page().Copy_DetailInfo());
        QVERIFY(s.page().Save_DetailInfo());
        // The e-mail typed before the first save is stored together with the name.
        QCOMPARE(value(s.conn(), QStringLiteral("SELECT [Email] FROM [References] WHERE [Applicant_ID] = ?;"),
                       {s.applicantId}).toString(), QStringLiteral("ref@example.org"));
        QCOMPARE(s.page().nameList()->item(0, 0)->text(), QStringLiteral("Dr. Wu"));
    }
};

// The class uses Q_OBJECT in a source file, so its moc output is included in this file, and only
// after the class definition.
TENMORA_TEST(TestHouseholdPage)
#include "tst_HouseholdPage.moc"
