/*
 * Drives the tenant screen against throwaway databases and checks that the screen, its in-memory
 * record and the stored rows agree after a user's actions. A test builds an Office, which holds a
 * fresh database with one tenancy plus scripted dialog answers, adds what rows it needs, and then
 * opens the screen on them through Shown. Rows go in before Shown is built so that the screen
 * finds them when it opens. Answers are queued before the action that raises the box, because the
 * box is answered during that call. Several tests read the tables both before and after Save,
 * since some edits are stored as a cell is left and others wait for the save.
 */
#include "tests/database/DatabaseTestSupport.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"
#include "tests/tenants/TenantTestSupport.h"

#include "program/tenants/TenancyRules.h"
#include "program/tenants/TenancyStore.h"
#include "program/tenants/TenantScreenRules.h"
#include "program/tenants/TenantStore.h"
#include "program/tenants/frmTenant.h"
#include "program/documents/RentRun.h"

#include "common/AmountEntry.h"
#include "common/DateText.h"
#include "platform/data/Connection.h"
#include "platform/ui/FlexGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

using namespace tenants;
using namespace tenanttest;

namespace {

// The result of fromUnits is dereferenced unchecked, so pass amounts a Currency can hold. Tests
// compare raw() of the result with the money columns, so 600 here and a stored [Rent] are compared
// on the same scale.
Currency units(qint64 u)
{
    return *Currency::fromUnits(u);
}

// One tenancy, T0001 Li, Ann, in unit 101 (market rent 950) whose applicant accepted an
// offer of it; the unit is Occupied.
struct Office
{
    // Status is the tenancy's starting status. It does not affect the unit, which is set to 1
    // below even when the tenancy starts out Past or Cancelled, so expected unit states have to be
    // worked out from 1.
    explicit Office(const QString &backend, int status = Current) : db(backend)
    {
        // Leaves the other members at their defaults when the database could not be opened.
        // OFFICE_ON tests the same condition and fails the test before anything uses them.
        if (!db.isValid())
            return;
        data::Connection &c = db.connection();
        home = tenanttest::home(c, QStringLiteral("P1"), QStringLiteral("101"));
        li = addTenancy(c, home.unitId, QStringLiteral("T0001"), QStringLiteral("Li"), QStringLiteral("Ann"), status);
        // The order of the inserts follows the ids: the offer needs the applicant and the unit,
        // and the applicant is pointed at the offer afterwards, once its id is known.
        offerId = dbtest::insertRow(c, QStringLiteral("Offer"),
                                    {{QStringLiteral("Applicant_ID"), li.applicantId}, {QStringLiteral("Property_ID"), home.propertyId},
                                     {QStringLiteral("Unit_ID"), home.unitId}, {QStringLiteral("Status"), 1}});
        dbtest::exec(c, QStringLiteral("UPDATE [Applicant] SET [Status]=5,[OffersMade]=1,[Offer_ID]=? WHERE [ID]=?;"),
                     {offerId, li.applicantId});
        dbtest::exec(c, QStringLiteral("UPDATE [Unit] SET [Status]=1 WHERE [ID]=?;"), {home.unitId});
        // Empties the proration table for the days 1 to 31, so that the tests which depend on a
        // factor can insert their own row for a day and know which factor applies.
        for (int day = 1; day <= 31; ++day)
            dbtest::exec(c, QStringLiteral("DELETE FROM [ProratedRent] WHERE [ID]=?;"), {day});
    }

    // Declared first and therefore destroyed last, after the dialogs and the ids that belong to
    // it.
    TestDatabase db;
    ScriptedDialogs dialogs;
    Home home;
    Tenancy li;
    int offerId = 0;
};

// A macro rather than a function because QFAIL returns from the function it stands in, and that
// has to be the test itself. It brings the names o, conn and dialogs into the test's scope, so it
// can be used once per scope. The arguments go straight to Office, which lets a test leave out the
// status and start as Current.
#define OFFICE_ON(...)                                            \
    Office o(__VA_ARGS__);                                        \
    if (!o.db.isValid())                                          \
        QFAIL(qPrintable(o.db.problem()));                        \
    data::Connection &conn = o.db.connection();                   \
    ScriptedDialogs &dialogs = o.dialogs;                         \
    Q_UNUSED(dialogs)

using Shown = ShownTenancy;

// Binds id to the single placeholder in sql. toInt() gives 0 for a null or unconvertible value as
// well as for a stored 0, so keep that in mind when a test expects 0.
int number(data::Connection &c, const QString &sql, int id)
{
    return dbtest::scalar(c, sql, {id}).toInt();
}

// Writes a schedule row straight to the table, past the checks of the grid, which is how a test
// gets a 0.00 rent stored. An emptyDate() end makes the period open. The row is passed by pointer
// so that the returned copy carries the stored ID, which tests use to find the same row again.
RentRow addPeriod(data::Connection &c, const Tenancy &t, qint64 rent, const QDate &start, const QDate &end)
{
    RentRow row{0, units(rent), start, end};
    insertRentRow(c, t.tenantId, t.unitId, &row);
    return row;
}

}

// The tests share no members: each builds its own Office, so they can run alone or in any order.
// In the rent grid column 0 is the amount, column 1 the start and column 2 the end; rows count
// from 0.
class TestTenancyScreen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The transition table through the status list: the box each choice asks, what it writes.
    void transitions_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("title");
        // The status expected on the screen is kept apart from the one in the table, because a
        // choice may change the screen while the table still waits for Save.
        QTest::addColumn<int>("status");
        // Read straight after the choice, without a save. Going to Notice therefore expects Notice
        // on the screen and Current here.
        QTest::addColumn<int>("storedStatus");
        // 1 is the occupied state Office sets and 0 the state after the tenancy gives the unit up.
        // Past and Cancelled release it at once, while Notice leaves it at 1.
        QTest::addColumn<int>("unitStatus");
        const int yes = int(Dialogs::Answer::Yes);
        const int no = int(Dialogs::Answer::No);
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1();
            QTest::addRow("%s current to past", b.constData())
                << backend << int(Current) << int(Past) << yes << "Change to Past" << int(Past) << int(Past) << 0;
            QTest::addRow("%s current to notice: stored at save", b.constData())
                << backend << int(Current) << int(Notice) << yes << "Change to Notice" << int(Notice) << int(Current) << 1;
            QTest::addRow("%s future to cancelled", b.constData())
                << backend << int(Future) << int(Cancelled) << yes << "Cancel Tenant" << int(Cancelled) << int(Cancelled) << 0;
            QTest::addRow("%s cancelled to future", b.constData())
                << backend << int(Cancelled) << int(Future) << yes << "Change to Future" << int(Future) << int(Future) << 1;
        }
        // Answering No still shows the box, so its title is expected, but the list, the record and
        // both tables stay as they were.
        QTest::newRow("no puts the list back") << QStringLiteral("sqlite") << int(Notice) << int(Past) << no << "Change to Past"
                                               << int(Notice) << int(Notice) << 1;
        // The first element spells out std::pair and so fixes the element type; the remaining
        // braced pairs convert to it. Yes is scripted here too, although the one box expected is
        // the refusal, and both statuses must stay at the starting value.
        for (const auto &[from, chosen] : {std::pair{Future, Past}, {Future, Notice}, {Cancelled, Past}, {Cancelled, Notice},
                                           {Current, Future}, {Past, Cancelled}, {Notice, Future}})
            QTest::addRow("refused %d to %d", from, chosen) << QStringLiteral("sqlite") << int(from) << int(chosen) << yes
                                                             << texts::NotAllowedTitle << int(from) << int(from) << 1;
        // Choosing the status already shown asks nothing, which the empty title stands for. The
        // unit stays at 1 although the tenancy is Past, because Office set it so and nothing has
        // been changed since.
        QTest::newRow("the same status") << QStringLiteral("sqlite") << int(Past) << int(Past) << yes << QString() << int(Past)
                                         << int(Past) << 1;
    }
    void transitions()
    {
        QFETCH(QString, backend);
        QFETCH(int, from);
        QFETCH(int, chosen);
        QFETCH(int, answer);
        QFETCH(QString, title);
        QFETCH(int, status);
        QFETCH(int, storedStatus);
        QFETCH(int, unitStatus);
        OFFICE_ON(backend, from);
        Shown s(conn, o.li);
        // The column carries the answer as an int, since the table rows stream plain values; it is
        // turned back into the enum here.
        dialogs.answer(Dialogs::Answer(answer));
        chooseStatus(s.screen, chosen);
        // Compares the whole list of titles, so an extra box fails the test as much as a missing
        // one.
        QCOMPARE(dialogs.titles(), title.isEmpty() ? QStringList() : QStringList{title});
        QCOMPARE(s.screen.record().Status, status);
        QCOMPARE(child<QComboBox>(s.screen, QStringLiteral("cboStatus"))->currentIndex(), status);
        QCOMPARE(number(conn, QStringLiteral("SELECT [Status] FROM [TenantUnit] WHERE [Tenant_ID]=?"), o.li.tenantId), storedStatus);
        QCOMPARE(number(conn, QStringLiteral("SELECT [Status] FROM [Unit] WHERE [ID]=?"), o.home.unitId), unitStatus);
        // A changed status leaves the screen marked as changed even where the choice has already
        // been written, as with Current to Past.
        QCOMPARE(s.screen.isChanged(), status != from);
        if (status != from)
            QCOMPARE(s.screen.record().StatusChange, QDate::currentDate());
    }

    // Becoming current: move-in today, the schedule from today, the first month's rent stored.
    void becomingCurrent()
    {
        OFFICE_ON(QStringLiteral("sqlite"), Future);
        const QDate today = QDate::currentDate();
        // Today's day gets a factor of 0.5 in the columns for 31, 30, 29 and 28 days, so the
        // expected amount is the same whatever month the test runs in.
        dbtest::insertRow(conn, QStringLiteral("ProratedRent"), {{QStringLiteral("ID"), today.day()}, {QStringLiteral("In31Days"), 0.5},
                                                                 {QStringLiteral("In30Days"), 0.5}, {QStringLiteral("In29Days"), 0.5},
                                                                 {QStringLiteral("In28Days"), 0.5}});
        // Half of this 800 is the 400 expected as the first month's rent. It is set before the
        // screen opens so that the screen works from it.
        dbtest::exec(conn, QStringLiteral("UPDATE [TenantUnit] SET [Rent]=? WHERE [Tenant_ID]=?;"), {units(800).raw(), o.li.tenantId});
        Shown s(conn, o.li);
        dialogs.answer(Dialogs::Answer::Yes);
        chooseStatus(s.screen, Current);
        QCOMPARE(dialogs.titles(), QStringList{QStringLiteral("Change to Current")});
        QCOMPARE(s.screen.record().MoveIn, today);
        QCOMPARE(s.screen.rentSchedule().first().StartDate, today);
        // On the first of a month the schedule has a single row. On any other day it has two, the
        // first of them starting today.
        QCOMPARE(s.grid("flgRent")->rowCount(), today.day() == 1 ? 1 : 2);
        QCOMPARE(child<QLabel>(s.screen, QStringLiteral("lblFirstRent"))->text(), units(400).toCurrencyString());
        // The first rent is in the table right after the choice while the status there is still
        // Future. The second read, after Save, is what shows Current and the move-in date
        // arriving.
        TenantInfo stored;
        QCOMPARE(readTenant(conn, o.li.tenantId, o.li.unitId, &stored), TenantRead::Found);
        QCOMPARE(stored.FirstRent, units(400));
        QCOMPARE(stored.Status, int(Future));
        QVERIFY(s.screen.qvbSave_Click());
        QCOMPARE(readTenant(conn, o.li.tenantId, o.li.unitId, &stored), TenantRead::Found);
        QCOMPARE(stored.Status, int(Current));
        QCOMPARE(stored.MoveIn, today);
    }

    // A write the database refuses: reported once, the list and record back on the old status.
    void aRefusedChangeKeepsTheStatus()
    {
        OFFICE_ON(QStringLiteral("sqlite"));
        // Put in place after Office has set the unit up, since Office itself writes to the Unit
        // table, and before the status is changed.
        QVERIFY(refuseUnitWrites(o.db));
        Shown s(conn, o.li);
        dialogs.answer(Dialogs::Answer::Yes);
        chooseStatus(s.screen, Past);
        // Two boxes: the question that was answered with Yes, and one report of the failure.
        QCOMPARE(dialogs.count(), 2);
        QCOMPARE(s.screen.record().Status, int(Current));
        QCOMPARE(child<QComboBox>(s.screen, QStringLiteral("cboStatus"))->currentIndex(), int(Current));
        // The tenancy's row has to be unchanged as well; a refused change must not leave one table
        // on the new status and the other on the old.
        QCOMPARE(number(conn, QStringLiteral("SELECT [Status] FROM [TenantUnit] WHERE [Tenant_ID]=?"), o.li.tenantId), int(Current));
        // After the rollback there is nothing to save, so the screen must not count as changed.
        QVERIFY(!s.screen.isChanged());
    }

    // Amounts are exact or refused; a refused entry keeps the stored value.
    void scheduleAmounts_data()
    {
        QTest::addColumn<QString>("text");
        // Whole units, with -1 as a marker for 640.55, which this integer column cannot express. A
        // refused entry expects 600, the amount stored at the start.
        QTest::addColumn<qint64>("stored");
        // The title of the box the entry raises. An empty string means that the amount is accepted
        // without a box.
        QTest::addColumn<QString>("box");
        QTest::newRow("grouped") << "1,200" << qint64(1200) << QString();
        QTest::newRow("plain cents") << "640.55" << qint64(-1) << QString();
        QTest::newRow("letters after") << "12abc" << qint64(600) << texts::InvalidInputTitle;
        QTest::newRow("letters") << "abc" << qint64(600) << texts::InvalidInputTitle;
        QTest::newRow("zero") << "0" << qint64(600) << AmountEntry::NotAboveZeroTitle;
        // The box tells which rule refused the entry: 0.004 has too many decimals and is reported
        // as invalid input, while 0 and -100 are well-formed amounts reported as not above zero.
        QTest::newRow("a third decimal that shows as zero") << "0.004" << qint64(600) << texts::InvalidInputTitle;
        QTest::newRow("below zero") << "-100" << qint64(600) << AmountEntry::NotAboveZeroTitle;
        QTest::newRow("a third decimal") << "640.555" << qint64(600) << texts::InvalidInputTitle;
    }
    void scheduleAmounts()
    {
        QFETCH(QString, text);
        QFETCH(qint64, stored);
        QFETCH(QString, box);
        OFFICE_ON(QStringLiteral("sqlite"));
        const RentRow row = addPeriod(conn, o.li, 600, QDate(2026, 1, 1), DateText::emptyDate());
        Shown s(conn, o.li);
        // typeInto reports whether the grid took the entry, so its result has to match whether a
        // box was expected.
        const bool accepted = typeInto(s.grid("flgRent"), 0, 0, text);
        QCOMPARE(accepted, box.isEmpty());
        QCOMPARE(dialogs.titles(), box.isEmpty() ? QStringList() : QStringList{box});
        // For "plain cents" stored is -1, so 640.55 is parsed from text; for "grouped" it is 1200
        // and goes through units().
        const Currency expected = stored < 0 ? *Currency::fromPlainString(QStringLiteral("640.55")) : units(stored);
        // Read without a save: an accepted amount is in the table once the cell has taken it, and
        // a refused one leaves the old amount there.
        QCOMPARE(dbtest::scalar(conn, QStringLiteral("SELECT [Rent] FROM [UnitRent] WHERE [ID]=?"), {row.ID}).toLongLong(),
                 expected.raw());
        QCOMPARE(s.screen.rentSchedule().first().Rent, expected);
        // The tenancy's own rent follows the schedule. With one open period, an accepted 1,200
        // must also appear in the record.
        if (accepted)
            QCOMPARE(s.screen.record().Rent, expected);
    }

    // Save stops on a period entered without a rent (its amount cell opens) and on one stored
    // at 0.00 before such amounts were refused; a row just added and left blank does not stop it.
    void aPeriodWithoutARentIsNotSaved_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("period");
        for (const QString &backend : TestDatabase::backends()) {
            QTest::addRow("%s, dates typed, no amount", qPrintable(backend)) << backend << "typed";
            QTest::addRow("%s, stored at 0.00", qPrintable(backend)) << backend << "stored";
            QTest::addRow("%s, a blank row just added", qPrintable(backend)) << backend << "blank";
        }
    }
    void aPeriodWithoutARentIsNotSaved()
    {
        QFETCH(QString, backend);
        QFETCH(QString, period);
        OFFICE_ON(backend);
        // Ends on May 31st, so the second period of the other steps, which starts on June 1st,
        // follows on without overlapping it.
        addPeriod(conn, o.li, 600, QDate(2026, 1, 1), QDate(2026, 5, 31));
        if (period == QLatin1String("stored"))
            addPeriod(conn, o.li, 0, QDate(2026, 6, 1), DateText::emptyDate());
        Shown s(conn, o.li);
        FlexGrid *g = s.grid("flgRent");
        // The stored case already opens with two periods. The other two get their second one from
        // the Insert key in the first row.
        if (period != QLatin1String("stored")) {
            QVERIFY(g->moveTo(0, 0));
            QTest::keyClick(g->editBox(), Qt::Key_Insert);
            QCOMPARE(s.screen.rentSchedule().size(), 2);
        }
        // A start date is enough to turn the blank row into a period being entered, which is what
        // makes its missing amount stop the save.
        if (period == QLatin1String("typed"))
            QVERIFY(typeInto(g, 1, 1, QStringLiteral("06/01/2026")));
        const bool blank = period == QLatin1String("blank");
        // The save succeeds in the blank case alone; the other two return false and raise one box.
        QCOMPARE(s.screen.qvbSave_Click(), blank);
        QCOMPARE(dialogs.titles(), blank ? QStringList() : QStringList{AmountEntry::NotAboveZeroTitle});
        if (blank)
            return;
        QCOMPARE(dialogs.last().text, texts::periodAmountRefused());
        // Row 1, column 0 is the amount of the second period. The refused save leaves that cell
        // open for editing, so the user can type the amount straight away.
        QCOMPARE(g->editingCell().row, 1);
        QCOMPARE(g->editingCell().column, 0);
        // Once the amount is given, the same screen saves. A refused save must not leave it in a
        // state that blocks the next one.
        QVERIFY(typeInto(g, 1, 0, QStringLiteral("650")));
        QVERIFY(s.screen.qvbSave_Click());
    }

    // A period entered after an open one ends it the day before its start, in the grid and
    // as stored: the raise comes into force.
    void aRaiseUnderAnOpenRowEndsIt_data() { TestDatabase::addBackendData(); }
    void aRaiseUnderAnOpenRowEndsIt()
    {
        QFETCH(QString, backend);
        OFFICE_ON(backend);
        // Keeps the stored row so that its ID can show below that the old period was updated in
        // place rather than replaced.
        const RentRow open = addPeriod(conn, o.li, 900, QDate(2007, 1, 1), DateText::emptyDate());
        Shown s(conn, o.li);
        FlexGrid *g = s.grid("flgRent");
        QVERIFY(g->moveTo(0, 0));
        QTest::keyClick(g->editBox(), Qt::Key_Insert);
        QVERIFY(typeInto(g, 1, 0, QStringLiteral("950")));
        QVERIFY(typeInto(g, 1, 1, QStringLiteral("06/01/2007")));
        // Closes whatever editor is still open, so that the table read below reflects finished
        // entries; the result would be false if the open cell could not be left.
        QVERIFY(g->hideEditors());
        // Ending the earlier period is silent: no question and no message.
        QCOMPARE(dialogs.count(), 0);
        QVector<RentRow> rows;
        QVERIFY(readRentSchedule(conn, o.li.tenantId, o.li.unitId, &rows));
        QCOMPARE(rows[0].ID, open.ID);
        // The new period starts on 06/01/2007, so the open one ends one day earlier, on
        // 05/31/2007. The new period has no end and becomes the open one.
        QCOMPARE(rows[0].EndDate, QDate(2007, 5, 31));
        QVERIFY(isNoDate(rows[1].EndDate));
        QCOMPARE(s.screen.rentSchedule()[0].EndDate, QDate(2007, 5, 31));
        QCOMPARE(g->cellText(0, 2), QStringLiteral("05/31/2007"));
        // Today lies after June 1st 2007, so the second period covers it and the header shows the
        // raised rent.
        QCOMPARE(child<QLabel>(s.screen, QStringLiteral("lblTentRent"))->text(), currentRentCaption(units(950)));
    }

    // Becoming current clears the move-out date and its reason, on the screen and with the save.
    void becomingCurrentClearsTheMoveOut_data() { TestDatabase::addBackendData(); }
    void becomingCurrentClearsTheMoveOut()
    {
        QFETCH(QString, backend);
        OFFICE_ON(backend, Past);
        // The move-out and its reason are written before the screen opens, so that it starts out
        // showing the values that are to be cleared.
        QVERIFY(dbtest::exec(conn, QStringLiteral("UPDATE [TenantUnit] SET [MoveOut]=?,[MOReason]=5 WHERE [Tenant_ID]=?;"),
                             {QDateTime(QDate(2026, 1, 31), QTime(0, 0)), o.li.tenantId}));
        addPeriod(conn, o.li, 650, QDate(2025, 1, 1), QDate(2026, 1, 31));
        Shown s(conn, o.li);
        // Makes sure the reason was really on the screen first; otherwise the -1 expected below
        // could pass without anything having been cleared.
        QCOMPARE(child<QComboBox>(s.screen, QStringLiteral("cboMOReason"))->currentIndex(), 5);
        dialogs.answer(Dialogs::Answer::Yes);
        chooseStatus(s.screen, Current);
        QVERIFY(child<QLineEdit>(s.screen, QStringLiteral("eqeMoveOut"))->text().trimmed().isEmpty());
        // A combo box index of -1 means no selection, and the stored reason uses the same value
        // once the save has written it.
        QCOMPARE(child<QComboBox>(s.screen, QStringLiteral("cboMOReason"))->currentIndex(), -1);
        QVERIFY(s.screen.qvbSave_Click());
        TenantInfo stored;
        QCOMPARE(readTenant(conn, o.li.tenantId, o.li.unitId, &stored), TenantRead::Found);
        QCOMPARE(stored.Status, int(Current));
        QVERIFY(isNoDate(stored.MoveOut));
        QCOMPARE(stored.MOReason, -1);
    }

    // December's run names a Current tenancy whose move-out has passed, whether the move-out
    // was typed on the screen or left behind by an older build when the tenancy became Current
    // again; a move-out within December is charged, and a Notice tenancy that has moved out is
    // no Current one. ("named": no line and the tenancy named; an amount: its line.)
    void theRunNamesACurrentTenancyPastItsMoveOut_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("status");
        QTest::addColumn<QDate>("moveOut");
        // True when the move-out is entered through the screen, false when it is written straight
        // to the table, which gives a state the screen itself no longer produces.
        QTest::addColumn<bool>("typed");
        QTest::addColumn<QString>("run");
        for (const QString &b : TestDatabase::backends()) {
            QTest::addRow("%s, Current, moved out in November", qPrintable(b)) << b << int(Current) << QDate(2025, 11, 30) << true
                                                                              << "named";
            QTest::addRow("%s, Current, moving out on December 31st", qPrintable(b))
                << b << int(Current) << QDate(2025, 12, 31) << true << "800.00";
            // An empty string expects neither a line nor a name: the Notice tenancy left before
            // December, so the run simply passes over it.
            QTest::addRow("%s, Notice, moved out in November", qPrintable(b)) << b << int(Notice) << QDate(2025, 11, 30) << true
                                                                             << "";
            QTest::addRow("%s, Notice, moving out on December 31st", qPrintable(b))
                << b << int(Notice) << QDate(2025, 12, 31) << true << "800.00";
            QTest::addRow("%s, made Current on December 15th by an older build", qPrintable(b))
                << b << int(Current) << QDate(2025, 11, 30) << false << "named";
        }
    }
    void theRunNamesACurrentTenancyPastItsMoveOut()
    {
        QFETCH(QString, backend);
        QFETCH(int, status);
        QFETCH(QDate, moveOut);
        QFETCH(bool, typed);
        QFETCH(QString, run);
        OFFICE_ON(backend);
        // Open since 2020, so December 2025 has a rent. A missing line then comes from the
        // move-out and not from a gap in the schedule.
        addPeriod(conn, o.li, 800, QDate(2020, 1, 1), DateText::emptyDate());
        if (typed) {
            Shown s(conn, o.li);
            // Office starts the tenancy as Current, so the list is used just for Notice, which
            // asks its question first.
            if (status != Current) {
                dialogs.answer(Dialogs::Answer::Yes);
                chooseStatus(s.screen, status);
            }
            auto *box = child<QLineEdit>(s.screen, QStringLiteral("eqeMoveOut"));
            // Real key strokes replace the selected text, so the date passes through the box's own
            // input handling as it would for a user.
            box->setFocus();
            box->selectAll();
            QTest::keyClicks(box, moveOut.toString(QStringLiteral("MM/dd/yyyy")));
            QVERIFY(s.screen.qvbSave_Click());
        } else {
            // What becoming Current kept before it cleared the move-out: the old move-out
            // before the new move-in.
            QVERIFY(dbtest::exec(conn, QStringLiteral("UPDATE [TenantUnit] SET [MoveIn]=?,[MoveOut]=?,[MOReason]=5 WHERE [Tenant_ID]=?;"),
                                 {QDateTime(QDate(2025, 12, 15), QTime(0, 0)), QDateTime(moveOut, QTime(0, 0)), o.li.tenantId}));
        }
        // Both ways of setting the move-out have to end in the same stored state before the run is
        // judged; otherwise a failure below could come from the setup.
        TenantInfo stored;
        QCOMPARE(readTenant(conn, o.li.tenantId, o.li.unitId, &stored), TenantRead::Found);
        QCOMPARE(stored.Status, status);
        QCOMPARE(stored.MoveOut, moveOut);

        const documents::RentRunDefaults defaults = documents::RentRunDefaults::fromDefaults(
            conn.query(QStringLiteral("SELECT * FROM [Defaults] WHERE [ID] = 1;")));
        QVector<documents::RentCalcRecord> lines;
        QVector<documents::MissingRent> missing;
        // Takes the run's account of where it stopped, which goes into the failure message
        // together with the database error.
        QString failedAt;
        QVERIFY2(documents::calculateRents(conn, 2025, 12, documents::ByTenantNumber, defaults, &lines, &failedAt, nullptr, {},
                                           &missing),
                 qPrintable(failedAt + QLatin1Char(' ') + dbtest::errorText(conn)));
        if (run == QLatin1String("named")) {
            // A named tenancy gets no line at all. The two results exclude each other here, which
            // the checks below repeat the other way round.
            QVERIFY(lines.isEmpty());
            QCOMPARE(missing.size(), 1);
            QCOMPARE(documents::missingRentText(missing[0], 4), QStringLiteral("T0001 Ann Li is Current but moved out on 11/30/2025"));
            return;
        }
        QVERIFY(missing.isEmpty());
        // "800.00" expects one line and an empty string none. A move-out on December 31st covers
        // the whole month, so the full 800 is charged.
        QCOMPARE(lines.size(), run.isEmpty() ? 0 : 1);
        if (!run.isEmpty()) {
            QCOMPARE(lines[0].Amount, *Currency::fromPlainString(run));
            // The line carries the tenancy's status, so the same amount is told apart for Current
            // and Notice.
            QCOMPARE(lines[0].Status, status);
        }
    }

    // Where no period covers today the header shows the unit's rent (950.00), not 0.00.
    void theHeaderShowsTheUnitsRentInAGap()
    {
        OFFICE_ON(QStringLiteral("sqlite"));
        const QDate today = QDate::currentDate();
        // Ends yesterday, and the next period starts in two months, so today falls in the gap
        // whatever the date of the run. Neither 600 nor 700 applies, which leaves the unit's 950.
        addPeriod(conn, o.li, 600, QDate(2020, 1, 1), today.addDays(-1));
        addPeriod(conn, o.li, 700, today.addMonths(2), DateText::emptyDate());
        Shown s(conn, o.li);
        QCOMPARE(child<QLabel>(s.screen, QStringLiteral("lblTentRent"))->text(), currentRentCaption(units(950)));
    }

    // Dates are stored when left; "31/02/2005" is refused; the first start and last end
    // recompute the first and last month's rent.
    void scheduleDates()
    {
        OFFICE_ON(QStringLiteral("sqlite"));
        // Day 20 gets a factor of 0.5 for moving in and for moving out. The dates used are in
        // January and March, both with 31 days, so the two columns for 31 days are enough.
        dbtest::insertRow(conn, QStringLiteral("ProratedRent"), {{QStringLiteral("ID"), 20}, {QStringLiteral("Out31Days"), 0.5},
                                                                 {QStringLiteral("In31Days"), 0.5}});
        const RentRow row = addPeriod(conn, o.li, 600, QDate(2026, 1, 1), DateText::emptyDate());
        dbtest::exec(conn, QStringLiteral("UPDATE [TenantUnit] SET [Rent]=? WHERE [Tenant_ID]=?;"), {units(600).raw(), o.li.tenantId});
        Shown s(conn, o.li);
        FlexGrid *g = s.grid("flgRent");
        // Dates are entered month first, as "03/20/2026" below shows, so 31 is read as a month and
        // refused.
        QVERIFY(!typeInto(g, 0, 1, QStringLiteral("31/02/2005")));
        QCOMPARE(dialogs.titles(), QStringList{texts::InvalidDateTitle});
        // The refused text is still in the edit box. Putting the cell's own text back lets the
        // editor close without raising the box again.
        g->editBox()->setText(g->cellText(0, 1));
        QVERIFY(g->hideEditors());
        // Forgets the box for the bad date, so that the count of 0 below speaks for the valid
        // entry alone.
        dialogs.clear();
        QVERIFY(typeInto(g, 0, 2, QStringLiteral("03/20/2026")));
        QVERIFY(g->hideEditors());
        QCOMPARE(dialogs.count(), 0);
        QCOMPARE(s.screen.rentSchedule().first().EndDate, QDate(2026, 3, 20));
        TenantInfo stored;
        QCOMPARE(readTenant(conn, o.li.tenantId, o.li.unitId, &stored), TenantRead::Found);
        // Ending on March 20th applies the factor to the rent: 600 times 0.5 is 300. It is in the
        // table without a save.
        QCOMPARE(stored.LastRent, units(300));
        QCOMPARE(child<QLabel>(s.screen, QStringLiteral("lblLastRent"))->text(), units(300).toCurrencyString());
        // The same sum for the start: moving it to January 20th makes the first month 600 times
        // 0.5, again 300.
        QVERIFY(typeInto(g, 0, 1, QStringLiteral("01/20/2026")));
        QVERIFY(g->hideEditors());
        QCOMPARE(readTenant(conn, o.li.tenantId, o.li.unitId, &stored), TenantRead::Found);
        QCOMPARE(stored.FirstRent, units(300));
        // The row is found under its first ID, so the date edits updated the period instead of
        // storing a new one.
        QCOMPARE(dbtest::scalar(conn, QStringLiteral("SELECT COUNT(*) FROM [UnitRent] WHERE [ID]=?"), {row.ID}).toInt(), 1);
    }

    // Leaving the Other page, like Save, commits the open schedule cell.
    void leavingTheOtherPageCommitsTheOpenCell()
    {
        OFFICE_ON(QStringLiteral("sqlite"));
        const RentRow row = addPeriod(conn, o.li, 600, QDate(2026, 1, 1), DateText::emptyDate());
        Shown s(conn, o.li);
        FlexGrid *g = s.grid("flgRent");
        QVERIFY(g->moveTo(0, 0));
        // Sets the text without leaving the cell, so the amount exists in the editor alone until
        // the page changes.
        g->editBox()->setText(QStringLiteral("615"));
        // Switching to another page takes the place of leaving the cell by key or mouse; no save
        // follows before the table is read.
        child<QTabWidget>(s.screen, QStringLiteral("sstTenant"))->setCurrentIndex(0);
        QCOMPARE(dbtest::scalar(conn, QStringLiteral("SELECT [Rent] FROM [UnitRent] WHERE [ID]=?"), {row.ID}).toLongLong(),
                 units(615).raw());
    }

    // Tab walks the schedule's cells row by row and leaves it for the move-out date; Shift+Tab
    // walks back and leaves it for the move-in date.
    void tabWalksTheScheduleBetweenTheMoveDates()
    {
        OFFICE_ON(QStringLiteral("sqlite"));
        addPeriod(conn, o.li, 600, QDate(2025, 1, 1), QDate(2025, 12, 31));
        addPeriod(conn, o.li, 650, QDate(2026, 1, 1), DateText::emptyDate());
        Shown s(conn, o.li);
        // QApplication::focusWidget() returns a widget just while a window of the application has
        // the keyboard focus, so the screen is activated before the focus checks further down.
        s.screen.activateWindow();
        (void)QTest::qWaitForWindowActive(&s.screen);
        FlexGrid *g = s.grid("flgRent");
        // Column 2 is the last cell of a period, so Tab has to wrap to the first cell of the next
        // row.
        QVERIFY(g->moveTo(0, 2));
        QTest::keyClick(g->editBox(), Qt::Key_Tab);
        QCOMPARE(g->currentRow(), 1);
        QCOMPARE(g->currentColumn(), 0);
        // From the last cell of the last row there is nothing left to walk to, and the focus moves
        // on to the move-out date.
        QVERIFY(g->moveTo(1, 2));
        QTest::keyClick(g->editBox(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(s.screen, QStringLiteral("eqeMoveOut")));
        QVERIFY(g->moveTo(0, 0));
        // Qt delivers Shift+Tab as Key_Backtab with the Shift modifier, not as Key_Tab.
        QTest::keyClick(g->editBox(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(s.screen, QStringLiteral("eqeMoveIn")));
    }

    // Only Shift+Tab walks the schedule backwards: Tab with Ctrl, Shift too or not, walks forwards.
    void ctrlTabWalksTheScheduleForwards()
    {
        OFFICE_ON(QStringLiteral("sqlite"));
        addPeriod(conn, o.li, 600, QDate(2025, 1, 1), QDate(2025, 12, 31));
        addPeriod(conn, o.li, 650, QDate(2026, 1, 1), DateText::emptyDate());
        Shown s(conn, o.li);
        s.screen.activateWindow();
        (void)QTest::qWaitForWindowActive(&s.screen);
        FlexGrid *g = s.grid("flgRent");
        QVERIFY(g->moveTo(0, 0));
        // With Ctrl held as well, Qt still reports Key_Backtab, so the key code alone does not
        // give the direction; the modifiers have to be looked at. Walking backwards from cell 0,0
        // would leave the grid for the move-in date, while forwards leads to column 1.
        QTest::keyClick(g->editBox(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(g->currentRow(), 0);
        QCOMPARE(g->currentColumn(), 1);
        QVERIFY(g->moveTo(0, 2));
        // The wrap to the next row works the same way: from 0,2 on to 1,0.
        QTest::keyClick(g->editBox(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(g->currentRow(), 1);
        QCOMPARE(g->currentColumn(), 0);
        QVERIFY(g->moveTo(1, 2));
        QTest::keyClick(g->editBox(), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(s.screen, QStringLiteral("eqeMoveOut")));
    }

    // Delete in the plan's edit box asks about the row; after No it deletes the character.
    void deleteInThePlansEditBoxAfterNoDeletesTheCharacter()
    {
        OFFICE_ON(QStringLiteral("sqlite"));
        const int pap = dbtest::optionRow(conn, QStringLiteral("PaymentType"), QStringLiteral("PAP"), QStringLiteral("Pre-authorised"));
        TenantContext context = tenanttest::context(conn);
        // Marks the new type as one paid automatically. This has to be set before the context is
        // handed to Shown, and without it the amount cell would open no editor.
        context.automaticTypes = AutomaticTypes{0, pap};
        Shown s(conn, o.li, context);
        FlexGrid *g = s.grid("flgUnPay");
        g->setCurrentCell(0, 0);
        QComboBox *list = g->dropDown();
        // setCurrentIndex() does not emit activated(), which Qt keeps for choices made by the
        // user, so the signal is sent by hand to make the grid react.
        list->setCurrentIndex(list->findData(pap));
        Q_EMIT list->activated(list->currentIndex());
        QVERIFY(g->moveTo(0, 2));
        QVERIFY(g->editBox()->isVisible());
        g->editBox()->selectAll();
        QTest::keyClicks(g->editBox(), QStringLiteral("125"));
        // Puts the cursor between 1 and 2 in "125". Delete then removes the character after it,
        // which leaves "15".
        g->editBox()->setCursorPosition(1);
        dialogs.answer(Dialogs::Answer::No);
        QTest::keyClick(g->editBox(), Qt::Key_Delete);
        QCOMPARE(dialogs.titles(), QStringList{texts::ConfirmDeleteTitle});
        QCOMPARE(g->editBox()->text(), QStringLiteral("15"));
        // The No answer concerned the row, so the plan still has it.
        QCOMPARE(s.screen.paymentPlan().size(), 1);
    }

    // Entering the blank row of an empty schedule adds a period being entered, stored only once
    // it is complete; Delete asks, then removes it.
    void scheduleRowsAddedAndDeleted()
    {
        OFFICE_ON(QStringLiteral("sqlite"));
        Shown s(conn, o.li);
        FlexGrid *g = s.grid("flgRent");
        // An empty schedule still shows one blank row to enter. It is not a period yet; the
        // schedule grows to one when the cell is entered, and the grid keeps the same row for it.
        QCOMPARE(g->rowCount(), 1);
        g->setCurrentCell(0, 0);
        QCOMPARE(s.screen.rentSchedule().size(), 1);
        QCOMPARE(g->rowCount(), 1);
        // Used after each step to show that unfinished periods live on the screen alone: the count
        // stays 0 throughout.
        const QString count = QStringLiteral("SELECT COUNT(*) FROM [UnitRent] WHERE [Tenant_ID]=?");
        QCOMPARE(number(conn, count, o.li.tenantId), 0);
        QTest::keyClick(g->editBox(), Qt::Key_Insert);
        QCOMPARE(g->rowCount(), 2);
        QCOMPARE(s.screen.rentSchedule().size(), 2);
        QCOMPARE(number(conn, count, o.li.tenantId), 0);
        // A No leaves both periods in place. The answer for the second try is queued separately,
        // just before the key that needs it.
        dialogs.answer(Dialogs::Answer::No);
        QTest::keyClick(g->editBox(), Qt::Key_Delete);
        QCOMPARE(dialogs.titles(), QStringList{texts::ConfirmDeleteTitle});
        QCOMPARE(s.screen.rentSchedule().size(), 2);
        dialogs.answer(Dialogs::Answer::Yes);
        QTest::keyClick(g->editBox(), Qt::Key_Delete);
        QCOMPARE(s.screen.rentSchedule().size(), 1);
        QCOMPARE(number(conn, count, o.li.tenantId), 0);
        // One period is left and the grid is back to one row, with no further blank row added
        // below it.
        QCOMPARE(g->rowCount(), 1);
    }

    // Market rent on: open and running periods re-priced, past ones kept, shown at once and
    // written with the save; typing into the open period takes the switch off; an amount for an
    // ended period is restored and said.
    void theMarketRentSwitch()
    {
        OFFICE_ON(QStringLiteral("sqlite"));
        const QDate today = QDate::currentDate();
        // The two periods meet without a gap: one ended 40 days ago and the next began 39 days ago
        // and is still open. Working from today keeps them past and running whenever the test
        // runs.
        const RentRow past = addPeriod(conn, o.li, 500, today.addYears(-1), today.addDays(-40));
        const RentRow open = addPeriod(conn, o.li, 600, today.addDays(-39), DateText::emptyDate());
        Shown s(conn, o.li);
        auto *market = child<QCheckBox>(s.screen, QStringLiteral("chkMarketRent"));
        market->click();
        QVERIFY(market->isChecked());
        FlexGrid *g = s.grid("flgRent");
        const QString rent = QStringLiteral("SELECT [Rent] FROM [UnitRent] WHERE [ID]=?");
        // Right after the click the grid shows 950 while the table still has 600; the save is what
        // brings the two together.
        QCOMPARE(g->cellText(1, 0), units(950).toCurrencyString());
        QCOMPARE(dbtest::scalar(conn, rent, {open.ID}).toLongLong(), units(600).raw());
        QCOMPARE(child<QLabel>(s.screen, QStringLiteral("lblTentRent"))->text(), currentRentCaption(units(950)));
        QVERIFY(s.screen.qvbSave_Click());
        QCOMPARE(dbtest::scalar(conn, rent, {open.ID}).toLongLong(), units(950).raw());
        QCOMPARE(dbtest::scalar(conn, rent, {past.ID}).toLongLong(), units(500).raw());
        QCOMPARE(child<QLabel>(s.screen, QStringLiteral("lblTentRent"))->text(), currentRentCaption(units(950)));
        // Typing into the ended period is accepted as an entry, so typeInto returns true, but the
        // box explains the rule and the cell and table go back to 500.
        QVERIFY(typeInto(g, 0, 0, QStringLiteral("450")));
        QCOMPARE(dialogs.titles(), QStringList{texts::PastPeriodTitle});
        QCOMPARE(dbtest::scalar(conn, rent, {past.ID}).toLongLong(), units(500).raw());
        QCOMPARE(g->cellText(0, 0), units(500).toCurrencyString());
        QVERIFY(g->moveTo(1, 0));
        g->editBox()->selectAll();
        // The first key stroke is enough to take the switch off, before the cell is committed. The
        // amount itself reaches the table with commitEditor() below.
        QTest::keyClicks(g->editBox(), QStringLiteral("7"));
        QVERIFY(!market->isChecked());
        QCOMPARE(s.screen.record().IsMarketRent, 0);
        QVERIFY(g->commitEditor());
        QCOMPARE(dbtest::scalar(conn, rent, {open.ID}).toLongLong(), units(7).raw());
    }

    // "Recalculate Rent" on a market-rent tenancy without a schedule starts one today.
    void recalculationStartsAnEmptySchedule()
    {
        OFFICE_ON(QStringLiteral("sqlite"));
        // Set before the screen opens, because the recalculation is meant to find a tenancy that
        // already follows the market rent.
        dbtest::exec(conn, QStringLiteral("UPDATE [TenantUnit] SET [IsMarketRent]=1 WHERE [Tenant_ID]=?;"), {o.li.tenantId});
        Shown s(conn, o.li);
        s.screen.ReCalculate_Rent();
        // The recalculated rent is a change waiting for the save, though the header shows it at
        // once.
        QVERIFY(s.screen.isChanged());
        QCOMPARE(child<QLabel>(s.screen, QStringLiteral("lblTentRent"))->text(), currentRentCaption(units(950)));
        QVERIFY(s.screen.qvbSave_Click());
        QCOMPARE(s.screen.rentSchedule().size(), 1);
        QVector<RentRow> rows;
        QVERIFY(readRentSchedule(conn, o.li.tenantId, o.li.unitId, &rows));
        QCOMPARE(rows.size(), 1);
        // The single new period carries the unit's 950 and starts on the day of the recalculation.
        QCOMPARE(rows[0].Rent, units(950));
        QCOMPARE(rows[0].StartDate, QDate::currentDate());
        QCOMPARE(child<QLabel>(s.screen, QStringLiteral("lblTentRent"))->text(), currentRentCaption(units(950)));
    }

    // The month's rent run charges the rent the header shows (add-ons included), whatever
    // last changed it: a new schedule period, a recalculation, the market-rent switch.
    void theRentRunChargesWhatTheHeaderShows_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("change");
        QTest::addColumn<qint64>("addOns");
        // What the header should show, add-ons included: a period of 650 with 25 for parking gives
        // 675.
        QTest::addColumn<qint64>("expected");
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1();
            QTest::addRow("%s schedule changed this month", b.constData()) << backend << "schedule" << qint64(0) << qint64(650);
            QTest::addRow("%s schedule with add-ons", b.constData()) << backend << "schedule" << qint64(25) << qint64(675);
            QTest::addRow("%s recalculated", b.constData()) << backend << "recalculate" << qint64(0) << qint64(950);
            QTest::addRow("%s market rent switched on", b.constData()) << backend << "market" << qint64(0) << qint64(950);
            // Without any period the rent of the tenancy's own row applies, the 720 written at the
            // start of the test.
            QTest::addRow("%s no schedule", b.constData()) << backend << "none" << qint64(0) << qint64(720);
        }
    }
    void theRentRunChargesWhatTheHeaderShows()
    {
        QFETCH(QString, backend);
        QFETCH(QString, change);
        QFETCH(qint64, addOns);
        QFETCH(qint64, expected);
        OFFICE_ON(backend);
        const QDate today = QDate::currentDate();
        // The change takes effect on the first of the current month: the 720 period ends the day
        // before and 650 runs from here, so the month is charged at one rent.
        const QDate first(today.year(), today.month(), 1);
        // Accepted at 720 long ago; the tenancy row is never rewritten afterwards.
        QVERIFY(dbtest::exec(conn, QStringLiteral("UPDATE [TenantUnit] SET [Rent]=?,[MoveIn]=? WHERE [Tenant_ID]=?;"),
                             {units(720).raw(), QDate(2020, 1, 1), o.li.tenantId}));
        if (addOns != 0)
            dbtest::insertRow(conn, QStringLiteral("RentDetail"),
                              {{QStringLiteral("TenantID"), o.li.tenantId}, {QStringLiteral("ChargeTypeName"), QStringLiteral("Parking")},
                               {QStringLiteral("Amount"), units(addOns).raw()}});
        if (change == QLatin1String("schedule")) {
            addPeriod(conn, o.li, 720, QDate(2020, 1, 1), first.addDays(-1));
            addPeriod(conn, o.li, 650, first, DateText::emptyDate());
        } else if (change != QLatin1String("none")) {
            addPeriod(conn, o.li, 720, QDate(2020, 1, 1), DateText::emptyDate());
        }
        // The recalculation needs the market-rent flag in the table when the screen opens. The
        // "market" case starts without it and turns it on by clicking the box.
        if (change == QLatin1String("recalculate"))
            QVERIFY(dbtest::exec(conn, QStringLiteral("UPDATE [TenantUnit] SET [IsMarketRent]=1 WHERE [Tenant_ID]=?;"),
                                 {o.li.tenantId}));
        Shown s(conn, o.li);
        if (change == QLatin1String("recalculate"))
            s.screen.ReCalculate_Rent();
        if (change == QLatin1String("market"))
            child<QCheckBox>(s.screen, QStringLiteral("chkMarketRent"))->click();
        // Taken before the save and compared with the run's line at the end, so the charge is held
        // against what the user saw.
        const QString header = child<QLabel>(s.screen, QStringLiteral("lblTentRent"))->text();
        QCOMPARE(header, currentRentCaption(units(expected)));
        // The switch and the recalculation are written with the save.
        if (s.screen.isChanged())
            QVERIFY(s.screen.qvbSave_Click());

        const documents::RentRunDefaults defaults = documents::RentRunDefaults::fromDefaults(
            conn.query(QStringLiteral("SELECT * FROM [Defaults] WHERE [ID] = 1;")));
        QVector<documents::RentCalcRecord> lines;
        QString failedAt;
        QVERIFY2(documents::calculateRents(conn, today.year(), today.month(), documents::ByTenantNumber, defaults, &lines,
                                           &failedAt),
                 qPrintable(failedAt + QLatin1Char(' ') + dbtest::errorText(conn)));
        QCOMPARE(lines.size(), 1);
        // Both amounts are compared as captions, so the line's amount goes through the same
        // formatting as the header.
        QCOMPARE(currentRentCaption(lines[0].Amount), header);
    }

    // The plan: entering an empty plan begins a row on the screen, stored once it counts (an
    // automatic type with an amount and a start); a type that is not automatic takes the amount
    // away at once; the amount cell of such a row opens no editor.
    void thePaymentPlan()
    {
        OFFICE_ON(QStringLiteral("sqlite"));
        const int pap = dbtest::optionRow(conn, QStringLiteral("PaymentType"), QStringLiteral("PAP"), QStringLiteral("Pre-authorised"));
        const int cash = dbtest::optionRow(conn, QStringLiteral("PaymentType"), QStringLiteral("CASH"), QStringLiteral("Cash"));
        TenantContext context = tenanttest::context(conn);
        context.automaticTypes = AutomaticTypes{0, pap};
        Shown s(conn, o.li, context);
        FlexGrid *g = s.grid("flgUnPay");
        // Entering the blank row starts a plan row with type 0, which means that no type has been
        // chosen yet.
        g->setCurrentCell(0, 0);
        QCOMPARE(s.screen.paymentPlan().size(), 1);
        QCOMPARE(s.screen.paymentPlan().first().PaymentType_ID, 0);
        QComboBox *list = g->dropDown();
        QVERIFY(list->isVisible());
        list->setCurrentIndex(list->findData(pap));
        Q_EMIT list->activated(list->currentIndex());
        QCOMPARE(s.screen.paymentPlan().first().PaymentType_ID, pap);
        // Column 2 is the amount and column 4 the start. With a type and an amount but no start
        // the row is still incomplete, so the table stays empty.
        QVERIFY(typeInto(g, 0, 2, QStringLiteral("1,200")));
        QVERIFY(g->hideEditors());
        QVector<PaymentRow> plan;
        QVERIFY(readPaymentPlan(conn, o.li.tenantId, o.li.unitId, &plan));
        QVERIFY(plan.isEmpty());
        QVERIFY(typeInto(g, 0, 4, QStringLiteral("01/01/2020")));
        QVERIFY(g->hideEditors());
        QVERIFY(readPaymentPlan(conn, o.li.tenantId, o.li.unitId, &plan));
        QCOMPARE(plan.size(), 1);
        QCOMPARE(plan[0].Amount, units(1200));
        // The plan row itself is greyed for a type not paid automatically, not the headers.
        const auto shade = [&](QPalette::ColorGroup group) { return g->palette().color(group, QPalette::ButtonText); };
        // The colour checks below mean something just when the two shades differ, so that is
        // settled first.
        QVERIFY(shade(QPalette::Active) != shade(QPalette::Disabled));
        QCOMPARE(g->item(0, 2)->foreground().color(), shade(QPalette::Active));
        QVERIFY(g->moveTo(0, 0));
        // Changing to cash is written at once, and the amount goes with it: the stored value drops
        // from 1200 to zero and the cell turns blank instead of showing 0.00.
        list->setCurrentIndex(list->findData(cash));
        Q_EMIT list->activated(list->currentIndex());
        QVERIFY(readPaymentPlan(conn, o.li.tenantId, o.li.unitId, &plan));
        QCOMPARE(plan[0].PaymentType_ID, cash);
        QCOMPARE(plan[0].Amount, Currency());
        QCOMPARE(g->cellText(0, 2), QString());
        // Columns 2 to 5 do not apply to such a type and turn grey, while the header keeps the
        // colour of an untouched item.
        for (int column = 2; column <= 5; ++column)
            QCOMPARE(g->item(0, column)->foreground().color(), shade(QPalette::Disabled));
        QCOMPARE(g->horizontalHeaderItem(2)->foreground().color(), QTableWidgetItem().foreground().color());
        QVERIFY(g->moveTo(0, 2));
        // moveTo() still succeeds on the greyed cell; it becomes the current one but opens no
        // editor.
        QVERIFY(!g->editBox()->isVisible());
        // Shift+Delete in the payment list deletes the row, after asking.
        QVERIFY(g->moveTo(0, 0));
        dialogs.answer(Dialogs::Answer::Yes);
        // The key goes to the drop-down list, which has the focus in column 0, and not to the edit
        // box as in the rent schedule.
        QTest::keyClick(list, Qt::Key_Delete, Qt::ShiftModifier);
        QCOMPARE(dialogs.titles(), QStringList{texts::ConfirmDeleteTitle});
        QVERIFY(readPaymentPlan(conn, o.li.tenantId, o.li.unitId, &plan));
        QVERIFY(plan.isEmpty());
    }

    // A bank no longer offered shows no choice and is kept by the save.
    void anInactiveBankIsKept()
    {
        OFFICE_ON(QStringLiteral("sqlite"));
        // The last argument makes the bank one that is no longer offered, so the list has no entry
        // for the id stored with the tenant.
        const int closed = dbtest::optionRow(conn, QStringLiteral("Bank"), QStringLiteral("OLD"), QStringLiteral("Old Bank"), false);
        dbtest::exec(conn, QStringLiteral("UPDATE [Tenant] SET [Bank_ID]=?,[BkAccount]='12345' WHERE [ID]=?;"), {closed, o.li.tenantId});
        Shown s(conn, o.li);
        // An index of -1 could be mistaken for "no bank". The check after the save shows that the
        // stored id is kept instead of being overwritten.
        QCOMPARE(child<QComboBox>(s.screen, QStringLiteral("cboBank"))->currentIndex(), -1);
        // Also gives the save something to write: 25 digits go in and the first 20 are what is
        // stored.
        child<QLineEdit>(s.screen, QStringLiteral("txtBBranch"))->setText(QString(25, QLatin1Char('7')));
        QVERIFY(s.screen.qvbSave_Click());
        QCOMPARE(number(conn, QStringLiteral("SELECT [Bank_ID] FROM [Tenant] WHERE [ID]=?"), o.li.tenantId), closed);
        QCOMPARE(dbtest::scalar(conn, QStringLiteral("SELECT [BkBranch] FROM [Tenant] WHERE [ID]=?"), {o.li.tenantId}).toString(),
                 QString(20, QLatin1Char('7')));
    }

    // A notice added with Insert lives on the screen until it has a type; Save stores it with the unit.
    void notices()
    {
        OFFICE_ON(QStringLiteral("sqlite"));
        const int served = dbtest::optionRow(conn, QStringLiteral("NoticeType"), QStringLiteral("N4"), QStringLiteral("Notice to end"));
        Shown s(conn, o.li);
        // Brings up the page with the notices before the grid is given the focus, since a widget
        // on a hidden page cannot take it.
        child<QTabWidget>(s.screen, QStringLiteral("sstTenant"))->setCurrentIndex(2);
        FlexGrid *g = s.grid("msfgNotice");
        g->setFocus();
        QTest::keyClick(g, Qt::Key_Insert);
        QCOMPARE(s.screen.notices().size(), 1);
        QCOMPARE(s.screen.notices().first().DateGiven, QDate::currentDate());
        const QString count = QStringLiteral("SELECT COUNT(*) FROM [Notice] WHERE [Tenant_ID]=?");
        // The save succeeds although the notice has no type yet. It leaves the unfinished notice
        // out of the table, and it is still in the grid afterwards.
        QVERIFY(s.screen.qvbSave_Click());
        QCOMPARE(number(conn, count, o.li.tenantId), 0);
        QVERIFY(g->moveTo(0, 0));
        QComboBox *list = g->dropDown();
        list->setCurrentIndex(list->findData(served));
        Q_EMIT list->activated(list->currentIndex());
        // Column 4 is the comment. The blanks around the text are there to show that they are gone
        // once it is stored.
        QVERIFY(typeInto(g, 0, 4, QStringLiteral("  served at the door  ")));
        QVERIFY(s.screen.isChanged());
        // The second save finds a notice with a type, stores it and gives it the tenancy's unit.
        QVERIFY(s.screen.qvbSave_Click());
        QVector<NoticeInfo> stored;
        QVERIFY(readNotices(conn, o.li.tenantId, o.li.unitId, &stored));
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored[0].Unit_ID, o.li.unitId);
        QCOMPARE(stored[0].NoticeType_ID, served);
        QCOMPARE(stored[0].Comment, QStringLiteral("served at the door"));
        QCOMPARE(stored[0].Printed, 0);
    }
};

// The include that follows brings in the moc output for the test class. Because the Q_OBJECT class
// is declared in a .cpp, that code has to be compiled here, after the class definition.
TENMORA_TEST(TestTenancyScreen)
#include "tst_TenancyScreen.moc"
