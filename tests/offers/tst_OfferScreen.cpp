/*
 * Drives the offer screen, frmOffer, against a real test database and judges it twice: by what its
 * grid, buttons and dialogs show, and by what SQL reads back from the tables. A test stores its
 * units, applicants and offers first, because the screen reads them when it is built or activated,
 * then moves through the unit grid or clicks a button. Answers to dialogs are queued before the
 * click that raises them. The context built here fixes the day, the length of an offer and the
 * print callback, so the expected dates are constants. A cell's edit is stored when the cell is
 * left, which is why the editing tests move to another cell before they query.
 */
#include "program/applicants/OfferRecords.h"
#include "program/applicants/frmOffer.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/FlexGrid.h"
#include "tests/database/DatabaseTestSupport.h"
#include "tests/offers/OfferTestSupport.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"

#include <QLineEdit>
#include <QSet>
#include <QTableView>
#include <QTest>

using namespace applicants;
using namespace offertest;

namespace {

// Fixed so that expiry dates can be written out: an offer made on March 1 with 14 offer days
// expires on March 15.
const QDate Today(2026, 3, 1);
const QDate MoveIn(2026, 4, 1);

// What the screen last handed to its print callback. Both members stay 0 until a sheet is printed,
// so a callback that never ran cannot match a stored offer's ID.
struct Printed
{
    qint32 offerId = 0;
    int kind = 0;
};

// The callback keeps the bare pointer to printed, so the caller's Printed has to outlive the
// screen. The tests declare it before the screen, and locals are destroyed in reverse order.
OfferContext context(data::Connection &c, Printed *printed)
{
    OfferContext context;
    context.connection = &c;
    context.login = QStringLiteral("clerk");
    context.offerDays = 14;
    context.settings.accMethod = 1;
    context.today = [] { return Today; };
    // Each call overwrites the one before, so a test sees the last sheet asked for.
    context.printOfferSheet = [printed](qint32 offerId, int kind) { *printed = {offerId, kind}; };
    return context;
}

// Finds a button by its object name and type; findChild gives null when either differs. The
// callers use the result at once, so the names here have to follow the form's.
CommandButton *button(frmOffer &screen, const char *name)
{
    return screen.findChild<CommandButton *>(QLatin1String(name));
}

// The index into unitRows() is used as the grid's row number too, so both must keep the same
// order. A unit that is not listed gives -1. Tests look rows up this way and so do not depend on
// how the screen sorts its units.
int rowOf(const frmOffer &screen, const QString &unitNumber)
{
    for (int i = 0; i < screen.unitRows().size(); ++i)
        if (screen.unitRows()[i].unit.unitNumber == unitNumber)
            return i;
    return -1;
}

}

// Qt Test runs each private slot as a test, once per row where a slot of the same name ending in
// _data supplies rows. Each test makes its own database, so none depends on what another stored or
// on their order.
class TestOfferScreen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The workstation's short dates and currency as an office in Ontario has them.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void noApplicantsSaysSo()
    {
        TestDatabase db;
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        // In place before the screen exists, so that a dialog raised while loading is recorded
        // too.
        ScriptedDialogs dialogs;
        Printed printed;
        frmOffer screen(context(db.connection(), &printed));
        screen.Form_Activate();
        // The whole list of titles is compared, so a second message on activation would fail here
        // as well.
        QCOMPARE(dialogs.titles(), QStringList{QStringLiteral("Applicants Not Found")});
        QCOMPARE(screen.applicantGrid()->model()->rowCount(), 0);
        QVERIFY(!button(screen, "qvbOffer")->isEnabled());
        QVERIFY(!button(screen, "qvbAccept")->isEnabled());
    }

    // A long wait list is read a page at a time as the user scrolls to its end, each applicant once.
    void longWaitListReadAsTheUserScrolls()
    {
        TestDatabase db;
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        data::Connection &c = db.connection();
        // One full page and part of a second: the first read must stop at the page, and the next
        // must find the end.
        const int total = OfferApplicantModel::PageRows + 30;
        // One transaction round the inserts spares a commit for each applicant.
        QVERIFY(c.beginTransaction());
        // The number is padded to four digits, so 7 becomes A0007. Each applicant gets a different
        // one, which the duplicate check at the end relies on.
        for (int i = 0; i < total; ++i)
            addApplicant(c, QStringLiteral("A%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("Lee"), MoveIn);
        QVERIFY(c.commitTransaction());
        ScriptedDialogs dialogs;
        Printed printed;
        frmOffer screen(context(c, &printed));
        // Scrolling needs a laid-out view that is shorter than its rows, hence the fixed size and
        // the show.
        screen.resize(900, 500);
        screen.show();
        QAbstractItemModel *model = screen.applicantGrid()->model();
        QCOMPARE(model->rowCount(), OfferApplicantModel::PageRows);
        // At most ten passes: a model that stops fetching then fails the count below instead of
        // looping for good.
        for (int guard = 0; guard < 10 && model->rowCount() < total; ++guard) {
            screen.applicantGrid()->scrollToBottom();
            // The view does its scrolling and fetching partly through posted events, which have to
            // run before the count is looked at again.
            QCoreApplication::processEvents();
        }
        QCOMPARE(model->rowCount(), total);
        // A set drops repeats, so its size equals the total only when no applicant was read twice.
        // The row count alone would miss one read twice in place of another.
        QSet<QString> numbers;
        for (const OfferApplicant &a : screen.applicantRows())
            numbers.insert(a.AppNumber);
        QCOMPARE(numbers.size(), total);
        QVERIFY(!model->canFetchMore(QModelIndex()));
    }

    // A new user's road: choose the applicant, offer a vacant unit, accept it.
    void offerAUnitAndAcceptIt()
    {
        TestDatabase db;
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        data::Connection &c = db.connection();
        const Site s = site(c);
        // Unit 101 is free. Unit 102 is stored with status 4, the status that Offer gives 101
        // further down, and belongs to another applicant's offer.
        const int vacant = addUnit(c, s, QStringLiteral("101"));
        const int elsewhere = addUnit(c, s, QStringLiteral("102"), 4);
        const int applicantId = addApplicant(c, QStringLiteral("A1"), QStringLiteral("Lee"), MoveIn,
                                             {{QStringLiteral("AccpacID"), QStringLiteral("C-1")}});
        // The holder of the offer on 102 has status 3 and is therefore not among the applicants
        // listed below, while the unit itself is.
        addOffer(c, addApplicant(c, QStringLiteral("A2"), QStringLiteral("Ray"), MoveIn,
                                 {{QStringLiteral("Status"), 3}}),
                 s, elsewhere, 0, MoveIn);
        ScriptedDialogs dialogs;
        Printed printed;
        frmOffer screen(context(c, &printed));
        screen.Form_Activate();
        QCOMPARE(dialogs.count(), 0);
        QCOMPARE(screen.applicantRows().size(), 1);
        QCOMPARE(screen.applicantRows()[0].AppNumber, QStringLiteral("A1"));
        QCOMPARE(screen.unitRows().size(), 2);

        // The buttons follow the current row, by keyboard as by mouse.
        FlexGrid *units = screen.unitGrid();
        // Moves the current cell without a click. Unit 102 is under offer to someone else, so this
        // applicant can neither be offered it nor accept it.
        units->setCurrentCell(rowOf(screen, QStringLiteral("102")), 3);
        QVERIFY(!button(screen, "qvbOffer")->isEnabled());
        QVERIFY(!button(screen, "qvbAccept")->isEnabled());
        units->setCurrentCell(rowOf(screen, QStringLiteral("101")), 3);
        QVERIFY(button(screen, "qvbOffer")->isEnabled());
        // There is no offer on the row yet, so there is no sheet to print.
        QVERIFY(!button(screen, "qvbPrint")->isEnabled());

        // The question is asked inside click(), which returns after it is answered, so the answer
        // must be waiting.
        dialogs.answer(Dialogs::Answer::Yes);
        button(screen, "qvbOffer")->click();
        QCOMPARE(dialogs.last().title, QStringLiteral("Confirm Offer"));
        const data::Recordset offer = c.query(
            QStringLiteral("SELECT [ID],[Status],[ProMoveIn],[OfferExpires],[OfferRent] FROM [Offer] WHERE [Applicant_ID] = ?;"),
            {applicantId});
        QCOMPARE(offer.recordCount(), 1);
        // The offer starts with the applicant's wanted move-in as its proposed one.
        QCOMPARE(offer[QStringLiteral("ProMoveIn")].toDate(), MoveIn);
        QCOMPARE(offer[QStringLiteral("OfferExpires")].toDate(), QDate(2026, 3, 15));
        QCOMPARE(offer[QStringLiteral("OfferRent")].toCurrency(), *Currency::parse(QStringLiteral("1000")));
        // The one click also marks the unit as under offer and counts the offer on the applicant,
        // beside storing the offer row.
        QCOMPARE(value(c, QStringLiteral("SELECT [Status] FROM [Unit] WHERE [ID] = ?;"), {vacant}).toInt(), 4);
        QCOMPARE(value(c, QStringLiteral("SELECT [OffersMade] FROM [Applicant] WHERE [ID] = ?;"), {applicantId}).toInt(), 1);
        QVERIFY(!button(screen, "qvbOffer")->isEnabled());
        QVERIFY(button(screen, "qvbPrint")->isEnabled());
        // Accepting waits for the next click on the row.
        QVERIFY(!button(screen, "qvbAccept")->isEnabled());

        button(screen, "qvbPrint")->click();
        QCOMPARE(printed.offerId, offer[QStringLiteral("ID")].toInt());
        QCOMPARE(printed.kind, 1);
        // The row is already current, so setting the current cell again would change nothing. The
        // click signal itself is sent, as it is what brings Accept to life.
        Q_EMIT units->cellClicked(rowOf(screen, QStringLiteral("101")), 3);
        QVERIFY(button(screen, "qvbAccept")->isEnabled());

        // Drops the Confirm Offer title, so that the list compared next holds just what Accept
        // raised.
        dialogs.clear();
        dialogs.answer(Dialogs::Answer::Yes);
        button(screen, "qvbAccept")->click();
        QCOMPARE(dialogs.titles(), QStringList{QStringLiteral("Accept Offer")});
        // The new tenant's number is the applicant's AccpacID, C-1, given when the applicant was
        // stored.
        QCOMPARE(value(c, QStringLiteral("SELECT [TenantNumber] FROM [Tenant];")).toString(), QStringLiteral("C-1"));
        QCOMPARE(value(c, QStringLiteral("SELECT [Status] FROM [Unit] WHERE [ID] = ?;"), {vacant}).toInt(), 1);
        QCOMPARE(value(c, QStringLiteral("SELECT [Status] FROM [Applicant] WHERE [ID] = ?;"), {applicantId}).toInt(), 1);
        // The grid shows the outcome at once, without a Refresh, and the row can no longer be
        // accepted.
        QCOMPARE(units->cellText(rowOf(screen, QStringLiteral("101")), 5), QStringLiteral("Accepted"));
        QVERIFY(!button(screen, "qvbAccept")->isEnabled());
    }

    // After Offer the editor stands over the new offer's Proposed Move In: the clerk types the
    // day agreed over the wanted one, and Enter stores it.
    void theNewOffersMoveInIsOpenAfterOffer()
    {
        TestDatabase db;
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        data::Connection &c = db.connection();
        const Site s = site(c);
        addUnit(c, s, QStringLiteral("101"));
        const int applicantId = addApplicant(c, QStringLiteral("A1"), QStringLiteral("Lee"), MoveIn);
        ScriptedDialogs dialogs;
        Printed printed;
        frmOffer screen(context(c, &printed));
        screen.show();
        // A widget has keyboard focus only in an active window, so the hasFocus check below would
        // fail without this wait.
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        screen.Form_Activate();
        FlexGrid *units = screen.unitGrid();
        const int row = rowOf(screen, QStringLiteral("101"));
        units->setCurrentCell(row, 3);
        dialogs.answer(Dialogs::Answer::Yes);
        // A real press and release, which can move the focus to the button as a clerk's click
        // does; click() would leave the focus where it was. The editor must end up with it all the
        // same.
        QTest::mouseClick(button(screen, "qvbOffer"), Qt::LeftButton);
        QCOMPARE(dialogs.titles(), QStringList{QStringLiteral("Confirm Offer")});
        QCOMPARE(units->editingCell().row, row);
        QCOMPARE(units->editingCell().column, 1);
        QLineEdit *editor = units->editBox();
        QVERIFY(editor->isVisible());
        QVERIFY(editor->hasFocus());
        QVERIFY(!editor->text().isEmpty());
        QCOMPARE(editor->text(), units->cellText(row, 1));
        // The date already in the box is not cleared first, so the stored day is right only if the
        // typing replaces it. The text is built in the editor's own format.
        QTest::keyClicks(editor, QDate(2026, 4, 15).toString(EditBox::dateFormat(EditBox::EditType::Date)));
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(value(c, QStringLiteral("SELECT [ProMoveIn] FROM [Offer] WHERE [Applicant_ID] = ?;"), {applicantId}).toDate(),
                 QDate(2026, 4, 15));
        // Still the one confirmation: the typed date was stored without a complaint.
        QCOMPARE(dialogs.count(), 1);
    }

    // The proposed move-in and rent of an open offer are written as they are left.
    void editingTheOpenOffer()
    {
        TestDatabase db;
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        data::Connection &c = db.connection();
        const Site s = site(c);
        const int unitId = addUnit(c, s, QStringLiteral("101"), 4);
        const int applicantId = addApplicant(c, QStringLiteral("A1"), QStringLiteral("Lee"), MoveIn);
        const int offerId = addOffer(c, applicantId, s, unitId, 0, MoveIn);
        ScriptedDialogs dialogs;
        Printed printed;
        frmOffer screen(context(c, &printed));
        screen.Form_Activate();
        FlexGrid *units = screen.unitGrid();
        // Column 7 is the offered rent and column 1 the proposed move-in. moveTo is false when the
        // cell being left refuses its text, so each QVERIFY also says that the edit before it was
        // taken.
        QVERIFY(units->moveTo(0, 7));
        units->editBox()->setText(QStringLiteral("$1,200"));
        QVERIFY(units->moveTo(0, 1));
        // Amounts are compared as Currency's raw integer, the form the column gives back, so no
        // rounding comes into it.
        QCOMPARE(value(c, QStringLiteral("SELECT [OfferRent] FROM [Offer] WHERE [ID] = ?;"), {offerId}).toLongLong(),
                 Currency::parse(QStringLiteral("1200"))->raw());
        units->editBox()->setText(QDate(2026, 5, 1).toString(EditBox::dateFormat(EditBox::EditType::Date)));
        // Going back to the rent is what stores the date; until then it stands in the edit box.
        QVERIFY(units->moveTo(0, 7));
        QCOMPARE(value(c, QStringLiteral("SELECT [ProMoveIn] FROM [Offer] WHERE [ID] = ?;"), {offerId}).toDate(),
                 QDate(2026, 5, 1));
        QCOMPARE(dialogs.count(), 0);
    }

    // The move-in of an open offer is typed in the company's date format, whatever the
    // workstation's short date is.
    void theMoveInIsTypedInTheCompanysDateFormat()
    {
        TestDatabase db;
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        data::Connection &c = db.connection();
        const Site s = site(c);
        const int unitId = addUnit(c, s, QStringLiteral("101"), 4);
        const int offerId = addOffer(c, addApplicant(c, QStringLiteral("A1"), QStringLiteral("Lee"), MoveIn), s, unitId, 0, MoveIn);
        // A failed check returns from the test early, so the locale is put back by a destructor.
        // Otherwise the tests that follow would run with British dates.
        struct RestoreLocale
        {
            // A default-made QLocale copies the current default, so this has to be built before
            // the default is changed.
            QLocale before;
            ~RestoreLocale() { QLocale::setDefault(before); }
        } restore;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        ScriptedDialogs dialogs;
        Printed printed;
        OfferContext monthFirst = context(c, &printed);
        // Format 4 writes the month first, so April 1 shows as 04/01/2026, whereas the British
        // locale set above would put the day first.
        monthFirst.dateFormat = 4;
        frmOffer screen(monthFirst);
        screen.Form_Activate();
        FlexGrid *units = screen.unitGrid();
        QCOMPARE(units->cellText(0, 1), QStringLiteral("04/01/2026"));
        QVERIFY(units->moveTo(0, 1));
        // Chosen because both readings are real dates: month first it is May 3, day first it would
        // be March 5. The stored value tells which was used.
        units->editBox()->setText(QStringLiteral("05/03/2026"));
        QVERIFY(units->moveTo(0, 7));
        QCOMPARE(value(c, QStringLiteral("SELECT [ProMoveIn] FROM [Offer] WHERE [ID] = ?;"), {offerId}).toDate(),
                 QDate(2026, 5, 3));
        QCOMPARE(units->cellText(0, 1), QStringLiteral("05/03/2026"));
        QCOMPARE(dialogs.count(), 0);
    }

    // A proposed rent the applicant screen refuses is refused here too, and nothing is stored.
    void aRentTheApplicantScreenRefusesIsRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");    // empty: refused
        QTest::newRow("negative") << "-50" << "";
        // Brackets are the accounting way to write a negative, so this is -50 again in another
        // form.
        QTest::newRow("negative in brackets") << "($50.00)" << "";
        QTest::newRow("not a number") << "abc" << "";
        // Zero is a rent like any other. Its expected text is "0", not empty, since empty stands
        // for a refusal.
        QTest::newRow("zero") << "0" << "0";
        QTest::newRow("an amount") << "$1,250.50" << "1250.50";
    }
    void aRentTheApplicantScreenRefusesIsRefused()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        TestDatabase db;
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        data::Connection &c = db.connection();
        const Site s = site(c);
        const int unitId = addUnit(c, s, QStringLiteral("101"), 4);
        const int applicantId = addApplicant(c, QStringLiteral("A1"), QStringLiteral("Lee"), MoveIn);
        const int offerId = addOffer(c, applicantId, s, unitId, 0, MoveIn);
        // Read before the edit, so that a refusal can be shown to have left the rent as it was.
        const qint64 before = value(c, QStringLiteral("SELECT [OfferRent] FROM [Offer] WHERE [ID] = ?;"), {offerId}).toLongLong();
        ScriptedDialogs dialogs;
        Printed printed;
        frmOffer screen(context(c, &printed));
        screen.Form_Activate();
        FlexGrid *units = screen.unitGrid();
        QVERIFY(units->moveTo(0, 7));
        units->editBox()->setText(typed);
        // Kept rather than checked at once, as the expected answer depends on the row: false when
        // the rent is refused and the cell cannot be left, true when it is stored.
        const bool left = units->moveTo(0, 1);
        const qint64 after = value(c, QStringLiteral("SELECT [OfferRent] FROM [Offer] WHERE [ID] = ?;"), {offerId}).toLongLong();
        if (stored.isEmpty()) {
            QVERIFY(!left);
            QCOMPARE(dialogs.titles(), QStringList{QStringLiteral("Invalid Input")});
            QCOMPARE(after, before);
        } else {
            QVERIFY(left);
            QCOMPARE(dialogs.count(), 0);
            QCOMPARE(after, Currency::parse(stored)->raw());
        }
    }

    // An offer answered at another workstation: the edit is refused by the offer's name, its
    // row shows the offer as stored, and the other offer keeps its edit.
    void anOfferChangedElsewhereIsNamedAndReloaded()
    {
        TestDatabase db;
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        data::Connection &c = db.connection();
        const Site s = site(c);
        const int unit101 = addUnit(c, s, QStringLiteral("101"), 4);
        const int unit102 = addUnit(c, s, QStringLiteral("102"), 4);
        const int applicantId = addApplicant(c, QStringLiteral("A1"), QStringLiteral("Lee"), MoveIn);
        // Both offers are open and belong to the same applicant, so one unit list shows them
        // together.
        const int answered = addOffer(c, applicantId, s, unit101, 0, MoveIn);
        const int kept = addOffer(c, applicantId, s, unit102, 0, MoveIn);
        const QString rentOf = QStringLiteral("SELECT [OfferRent] FROM [Offer] WHERE [ID] = ?;");
        const qint64 storedRent = value(c, rentOf, {answered}).toLongLong();
        ScriptedDialogs dialogs;
        Printed printed;
        frmOffer screen(context(c, &printed));
        screen.Form_Activate();
        FlexGrid *units = screen.unitGrid();
        const int row101 = rowOf(screen, QStringLiteral("101"));
        const int row102 = rowOf(screen, QStringLiteral("102"));
        // The rent of 102 is typed first and stored by moving to 101, before the other workstation
        // steps in.
        QVERIFY(units->moveTo(row102, 7));
        units->editBox()->setText(QStringLiteral("1300"));
        QVERIFY(units->moveTo(row101, 7));

        // A second connection to the same database plays the other workstation. The screen is not
        // told and still holds 101 as an open offer.
        data::Connection other;
        QVERIFY(db.openAnother(other));
        QVERIFY(dbtest::exec(other, QStringLiteral("UPDATE [Offer] SET [Status] = 2 WHERE [ID] = ?;"), {answered}));

        units->editBox()->setText(QStringLiteral("1500"));
        // Leaving the cell tries to store 1500, and the changed status is discovered then.
        units->moveTo(row102, 1);
        QCOMPARE(dialogs.count(), 1);
        QVERIFY2(dialogs.last().text.contains(QLatin1String(" - 101 has been changed at another workstation")),
                 qPrintable(dialogs.last().text));
        QCOMPARE(value(c, rentOf, {answered}).toLongLong(), storedRent);
        QVERIFY(units->cellText(row101, 7) != Currency::parse(QStringLiteral("1500"))->toCurrencyString());
        // The row was read again: with status 2 stored, the offer no longer counts as open. The
        // typed 1500 is gone from its cell.
        QVERIFY(!screen.unitRows()[row101].offered);
        QCOMPARE(units->cellText(row102, 7), Currency::parse(QStringLiteral("1300"))->toCurrencyString());
        QCOMPARE(value(c, rentOf, {kept}).toLongLong(), Currency::parse(QStringLiteral("1300"))->raw());
    }

    // A property made inactive while its units are listed: the Offer and the Accept of the list
    // as it stands are refused by the property's name, and a Refresh lists none of its units.
    void anInactivePropertyIsNeitherOfferedNorLet_data() { TestDatabase::addBackendData(); }
    void anInactivePropertyIsNeitherOfferedNorLet()
    {
        QFETCH(QString, backend);
        TestDatabase db(backend);
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        data::Connection &c = db.connection();
        const Site s = site(c);
        // One free unit and one under offer to this applicant, so that both Offer and Accept can
        // be tried from the same list.
        const int vacant = addUnit(c, s, QStringLiteral("101"));
        const int offered = addUnit(c, s, QStringLiteral("102"), 4);
        const int applicantId = addApplicant(c, QStringLiteral("A1"), QStringLiteral("Lee"), MoveIn,
                                             {{QStringLiteral("AccpacID"), QStringLiteral("C-1")}});
        const int offerId = addOffer(c, applicantId, s, offered, 0, MoveIn);
        ScriptedDialogs dialogs;
        Printed printed;
        frmOffer screen(context(c, &printed));
        screen.Form_Activate();
        QCOMPARE(screen.unitRows().size(), 2);
        // Changed in the database behind the open screen, whose list is now out of date.
        QVERIFY(makeInactive(c, s.propertyId));
        // The expected text comes from the function that words this refusal, so the test follows a
        // change of wording.
        const QString refusal = propertyInactive(QStringLiteral("Maple Court P1"));

        dialogs.clear();
        FlexGrid *units = screen.unitGrid();
        units->setCurrentCell(rowOf(screen, QStringLiteral("101")), 3);
        // Still enabled, because the buttons go by the rows as listed. The property is looked at
        // when the button is clicked.
        QVERIFY(button(screen, "qvbOffer")->isEnabled());
        dialogs.answer(Dialogs::Answer::Yes);
        button(screen, "qvbOffer")->click();
        // Two dialogs share the title: the question, answered Yes, and then the refusal. The extra
        // parentheses keep the comma inside the braces from splitting the macro's arguments.
        QCOMPARE(dialogs.titles(), (QStringList{QStringLiteral("Confirm Offer"), QStringLiteral("Confirm Offer")}));
        QCOMPARE(dialogs.last().text, refusal);
        // A refused Offer writes nothing: there is no offer on the unit, and the unit is still
        // free.
        QCOMPARE(value(c, QStringLiteral("SELECT COUNT(*) FROM [Offer] WHERE [Unit_ID] = ?;"), {vacant}).toInt(), 0);
        QCOMPARE(value(c, QStringLiteral("SELECT [Status] FROM [Unit] WHERE [ID] = ?;"), {vacant}).toInt(), 0);

        dialogs.clear();
        units->setCurrentCell(rowOf(screen, QStringLiteral("102")), 3);
        QVERIFY(button(screen, "qvbAccept")->isEnabled());
        dialogs.answer(Dialogs::Answer::Yes);
        button(screen, "qvbAccept")->click();
        // Accept has a separate title for its refusal, unlike Offer.
        QCOMPARE(dialogs.titles(), (QStringList{QStringLiteral("Accept Offer"), QStringLiteral("Offer Not Accepted")}));
        QCOMPARE(dialogs.last().text, refusal);
        // Nothing of the acceptance is left behind: no tenant, and the offer and the applicant
        // keep status 0.
        QCOMPARE(count(c, QStringLiteral("Tenant")), 0);
        QCOMPARE(value(c, QStringLiteral("SELECT [Status] FROM [Offer] WHERE [ID] = ?;"), {offerId}).toInt(), 0);
        QCOMPARE(value(c, QStringLiteral("SELECT [Status] FROM [Applicant] WHERE [ID] = ?;"), {applicantId}).toInt(), 0);

        dialogs.clear();
        button(screen, "qvbRefresh")->click();
        QCOMPARE(screen.unitRows().size(), 0);
        QStringList said = dialogs.titles();
        // The message may come more than once during a refresh; the test asks only that no other
        // one comes.
        said.removeDuplicates();
        QCOMPARE(said, QStringList{QStringLiteral("No Units Available")});
    }
};

// A Q_OBJECT class defined in a .cpp file needs its moc file included after it, or its meta-object
// would be missing at link time.
TENMORA_TEST(TestOfferScreen)
#include "tst_OfferScreen.moc"
