/*
 * Drives the applicant screen's Offers page against a real database and checks three things after
 * each action: what the grid shows, which message boxes appeared, and what the tables hold. A Page
 * seeds the applicants, units and offers, opens the screen and keeps the IDs. A test then moves
 * through grid cells, types or picks values, saves, and reads the rows back with SQL. Box answers
 * are queued before the action that raises the box. Edits wait for Save, while status answers and
 * removals are written at once. All but two tests run per backend; those two use sqlite alone.
 */
#include "program/applicants/ApplicantScreenRules.h"
#include "program/applicants/ApplicantTreeModel.h"
#include "program/applicants/frmApplicant.h"
#include "platform/ui/FlexGrid.h"
#include "tests/applicants/ApplicantTestSupport.h"
#include "tests/database/DatabaseTestSupport.h"
#include "tests/offers/OfferTestSupport.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QLineEdit>
#include <QTest>
#include <functional>

using namespace applicants;
using namespace offertest;

namespace {

// The move-in date given to the seeded applicants and their offers. A new column must propose this
// same date, and the occupied case in newOfferColumn_data depends on its move-out of 15 June 2026
// falling before it.
const QDate MoveIn(2026, 7, 1);

// The offer grid's rows.
enum { rowProperty, rowPropertyName, rowUnit, rowStatus, rowOffered, rowExpires, rowStatusChanged, rowAvailable,
       // The values are the grid's row numbers, counted from 0, so the order must match the grid:
       // rowStatus is 3, rowMoveIn 8, rowComment 11. Some tests use the bare numbers, and
       // theKeyThatOpensACellIsKept subtracts two of them to count key presses, so a row inserted
       // here has to be followed up there too.
       rowMoveIn, rowRent, rowMarketRent, rowComment };

// Gives a date as the grid's cells write it, so 16 March 2026 becomes "03/16/2026". The same text
// serves for typing into a cell and for comparing with one.
QString shown(const QDate &date)
{
    return date.toString(QStringLiteral("MM/dd/yyyy"));
}

// An applicant with an open offer on unit 101 and one on 102, which another applicant's open
// offer holds too, shown on the applicant screen's Offers page.
struct Page
{
    // Takes only the backend. The seeding and the screen wait for open(), which leaves a test time
    // to set adjust in between.
    explicit Page(const QString &backend) : db(backend) {}

    // Seeds the data, builds the screen and brings up the Offers page. It reports failure through
    // its result, because QVERIFY would only return from this helper and not from the test. Call
    // it once, before any other member that uses the grid or the IDs.
    bool open()
    {
        if (!db.isValid())
            return false;
        data::Connection &c = db.connection();
        s = site(c);
        // Unit status 4 is Offered, which fits the open offers added below. Elsewhere in these
        // tests 0 is a vacant unit, 1 an occupied one and 2 an unavailable one.
        unit101 = addUnit(c, s, QStringLiteral("101"), 4);
        unit102 = addUnit(c, s, QStringLiteral("102"), 4);
        // OffersMade agrees with the two offers added below; adding one must make it 3 and
        // removing one must make it 1. Client type 5 is looked for later in the tenant made by an
        // acceptance. AppTime carries a time of day on the date 1899-12-30, the zero day of OLE
        // dates.
        applicantId = addApplicant(c, QStringLiteral("A1"), QStringLiteral("Lee"), MoveIn,
                                   {{QStringLiteral("ClientType_ID"), 5}, {QStringLiteral("OffersMade"), 2},
                                    {QStringLiteral("AppTime"), QDateTime(QDate(1899, 12, 30), QTime(10, 30))}});
        first = addOffer(c, applicantId, s, unit101, 0, MoveIn);
        second = addOffer(c, applicantId, s, unit102, 0, MoveIn);
        // The rival's open offer is what keeps unit 102 at status Offered after the applicant's
        // own offer on it has been declined.
        rival = addOffer(c, addApplicant(c, QStringLiteral("A2"), QStringLiteral("Ray"), MoveIn), s, unit102, 0, MoveIn);
        // Sets the next tenant number and its prefix to known values, so the tenant created by the
        // first acceptance can be checked as "T0001".
        dbtest::exec(c, QStringLiteral("UPDATE [AutoNumber] SET [ANTenant] = 1, [TentPrefix] = 'T';"));
        // The context gets the address of the commands map. The screen's menu commands can then be
        // read from it by name as the current cell changes.
        ApplicantContext context = appltest::context(c, &commands);
        context.acceptance.accMethod = 1;
        // An offer runs 14 days, so one dated 03/02/2026 must show and store 03/16/2026 as its
        // expiry.
        context.offerDays = 14;
        // Runs after the defaults are set and before the screen is built, so a test can replace a
        // default or add a hook that the screen will see.
        if (adjust)
            adjust(context);
        screen = std::make_unique<frmApplicant>(context);
        screen->Get_TreeviewApplicant(0);
        screen->Get_AplicantInfo(applicantId);
        // Page 5 of the tabs holds the offer grid. Selecting it makes the grid the visible page
        // before cells are entered.
        screen->tabs()->setCurrentIndex(5);
        grid = screen->findChild<FlexGrid *>(QStringLiteral("msfgOffer"));
        // A box raised while loading counts as a failed open. Later checks of the dialog titles
        // can therefore list just the boxes that the test itself caused.
        return grid != nullptr && dialogs.count() == 0;
    }

    // Chooses a status in the Status row of an offer column and leaves the cell.
    bool choose(int column, const QString &status)
    {
        // Row 3 is the Status row, and its drop-down must be in place before a status is picked. A
        // status missing from the list gives index -1, which leaves nothing selected. The result
        // tells whether the grid let the cell go, not whether the offer's status changed: an
        // acceptance that is turned down still returns true.
        if (!grid->moveTo(3, column))
            return false;
        grid->dropDown()->setCurrentIndex(grid->dropDown()->findText(status));
        return grid->moveTo(0, column);
    }

    // Types into a cell of an offer column and leaves it for another row of the column.
    bool type(int row, int column, const QString &text, int leaveTo)
    {
        // The entry is handed over by leaving the cell, so leaveTo must be a row other than the
        // one typed in. False means that either the cell could not be entered or the grid kept it
        // because the entry was refused, which is how refusedEntries recognises a refusal.
        if (!grid->moveTo(row, column))
            return false;
        grid->editBox()->setText(text);
        return grid->moveTo(leaveTo, column);
    }

    // A new offer in the third column: property "P1", then the unit.
    bool addColumn(const QString &unit)
    {
        // The property comes first because the unit number is looked up within it. The && stops at
        // a refused property, so the unit is not typed. The unit must already be in the database.
        return type(rowProperty, 2, QStringLiteral("P1"), rowUnit) && type(rowUnit, 2, unit, rowOffered);
    }

    // The page opened with a new offer of a fresh vacant unit "103" in the third column; the
    // unit's ID, 0 when that failed.
    int openWithNewColumn()
    {
        if (!open())
            return 0;
        // The unit is added after the page has opened, so finding it shows that the number is
        // looked up when typed and not taken from data loaded with the screen.
        const int unit = addUnit(db.connection(), s, QStringLiteral("103"));
        return addColumn(QStringLiteral("103")) ? unit : 0;
    }

    bool enabled(const QString &button) const
    {
        // A button that is not found counts as disabled. That is why unstoredColumnActionsOff
        // first sees both buttons enabled before it expects them to be off.
        const auto *b = screen->findChild<QAbstractButton *>(button);
        return b && b->isEnabled();
    }

    // Reads one number straight from the database, past the screen's own copy. A NULL, or text
    // that is no number, comes out as 0.
    int intOf(const QString &sql, const QVariantList &parameters)
    {
        return value(db.connection(), sql, parameters).toInt();
    }

    // Must be set before open(), which calls it once. Its lambdas may capture the test's locals by
    // reference, since those are still alive when the screen calls the hooks.
    std::function<void(ApplicantContext &)> adjust;     // before the screen opens
    // Members are destroyed in reverse order of declaration, so the screen goes first and the
    // command map, the dialogs and the database it works with outlive it. Keep the screen declared
    // after them.
    TestDatabase db;
    ScriptedDialogs dialogs;
    QHash<QString, bool> commands;
    std::unique_ptr<frmApplicant> screen;
    // Found inside the screen and not owned here; it is valid only as long as the screen lives.
    FlexGrid *grid = nullptr;
    Site s;
    // All IDs stay 0 until open() has stored the rows. first, second and rival are offer IDs, not
    // applicant IDs.
    int unit101 = 0, unit102 = 0, applicantId = 0, first = 0, second = 0, rival = 0;
};

}

// Qt Test runs each private slot as a test and calls the slot of the same name ending in _data
// beforehand to build its table. Each run makes its own Page, so no test relies on rows left by
// another.
class TestApplicantOffers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the first test. Text formatted through the default QLocale, such as amounts
    // of money, then has the US form on every machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void offersShownSideBySide_data() { TestDatabase::addBackendData(); }
    void offersShownSideBySide()
    {
        QFETCH(QString, backend);
        Page p(backend);
        QVERIFY(p.open());
        QCOMPARE(p.grid->cellText(0, 0), QStringLiteral("P1"));
        QCOMPARE(p.grid->cellText(2, 1), QStringLiteral("102"));
        QCOMPARE(p.grid->cellText(3, 0), QStringLiteral("Offered"));
        // Row 8 is the proposed move-in. Both offers were seeded with the same date, so the two
        // columns must agree.
        QCOMPARE(p.grid->cellText(8, 0), p.grid->cellText(8, 1));
        // The third column is empty while there are only two offers. It is the one in which the
        // tests enter a new offer.
        QVERIFY(p.grid->cellText(2, 2).isEmpty());
        // "Remove Offer" follows the column entered: an open offer, then no offer.
        QVERIFY(p.grid->moveTo(0, 0));
        QVERIFY(p.commands.value(QStringLiteral("mnuApplicantSub7")));
        QVERIFY(p.grid->moveTo(0, 2));
        QVERIFY(!p.commands.value(QStringLiteral("mnuApplicantSub7")));
    }

    // Accepting the first offer declines the second; its unit stays Offered, since the other
    // applicant's open offer still holds it.
    // Each of the twelve rows reads its field's caption, not its number, once the offers are
    // loaded and again after a new offer is saved and the grid refilled.
    void theRowsReadTheirCaptions()
    {
        Page p(QStringLiteral("sqlite"));
        QVERIFY(p.openWithNewColumn() > 0);
        // Listed in row order and compared exactly, so the trailing spaces in "Property " and
        // "Proposed Rent " count.
        const QStringList captions = {QStringLiteral("Property "), QStringLiteral("Property Name"), QStringLiteral("Unit"),
                                      QStringLiteral("Status"), QStringLiteral("Date Offered"), QStringLiteral("Expiry Date"),
                                      QStringLiteral("Status Changed"), QStringLiteral("Date Available"),
                                      QStringLiteral("Proposed Move In"), QStringLiteral("Proposed Rent "),
                                      QStringLiteral("Market Rent"), QStringLiteral("Comments")};
        // Asks the model for the captions instead of reading painted text. It goes through every
        // row the grid has, so a missing or an extra row also makes the comparison fail.
        const auto rowCaptions = [&p] {
            QStringList shown;
            for (int row = 0; row < p.grid->rowCount(); ++row)
                shown << p.grid->model()->headerData(row, Qt::Vertical).toString();
            return shown;
        };
        QVERIFY(!p.grid->verticalHeader()->isHidden());
        QCOMPARE(rowCaptions(), captions);
        // Saving stores the third offer and refills the grid. The captions are read again
        // afterwards because a refill could leave plain row numbers in the header.
        QVERIFY(p.screen->qvbSave_Click());
        QCOMPARE(p.intOf(QStringLiteral("SELECT COUNT(*) FROM [Offer] WHERE [Applicant_ID] = ?;"), {p.applicantId}), 3);
        QCOMPARE(rowCaptions(), captions);
    }

    void acceptanceFromTheApplicantScreen_data() { TestDatabase::addBackendData(); }
    void acceptanceFromTheApplicantScreen()
    {
        QFETCH(QString, backend);
        Page p(backend);
        QVERIFY(p.open());
        // The answer has to be queued before the status is chosen, because the question is put
        // while choose() is still running.
        p.dialogs.answer(Dialogs::Answer::Yes);
        QVERIFY(p.choose(0, QStringLiteral("Accepted")));
        QCOMPARE(p.dialogs.titles(), QStringList{QStringLiteral("Accept Offer")});
        // Offer statuses in the table are 0 Offered, 1 Accepted, 2 Declined, 3 Expired and 4
        // Refused. One acceptance must therefore change the applicant's two offers, and leave the
        // rival's offer at 0.
        QCOMPARE(p.intOf(QStringLiteral("SELECT [Status] FROM [Offer] WHERE [ID] = ?;"), {p.first}), 1);
        QCOMPARE(p.intOf(QStringLiteral("SELECT [Status] FROM [Offer] WHERE [ID] = ?;"), {p.second}), 2);
        QCOMPARE(p.intOf(QStringLiteral("SELECT [Status] FROM [Offer] WHERE [ID] = ?;"), {p.rival}), 0);
        // The accepted unit becomes occupied, and the declined one keeps status 4 because of the
        // rival's offer. If the acceptance freed declined units without looking for other open
        // offers, the second check would find 0.
        QCOMPARE(p.intOf(QStringLiteral("SELECT [Status] FROM [Unit] WHERE [ID] = ?;"), {p.unit101}), 1);
        QCOMPARE(p.intOf(QStringLiteral("SELECT [Status] FROM [Unit] WHERE [ID] = ?;"), {p.unit102}), 4);
        QCOMPARE(p.intOf(QStringLiteral("SELECT [Status] FROM [Applicant] WHERE [ID] = ?;"), {p.applicantId}), 1);
        QCOMPARE(value(p.db.connection(), QStringLiteral("SELECT [TenantNumber] FROM [Tenant];")).toString(),
                 QStringLiteral("T0001"));
        // The applicant's own client type, from either screen.
        QCOMPARE(p.intOf(QStringLiteral("SELECT [ClientType_ID] FROM [Tenant];"), {}), 5);
        // The acceptance was written without Save, so the screen's own record and both columns
        // must already show the new state with no change left waiting.
        QCOMPARE(p.screen->record().Status, 1);
        QCOMPARE(p.grid->cellText(3, 0), QStringLiteral("Accepted"));
        QCOMPARE(p.grid->cellText(3, 1), QStringLiteral("Declined"));
        QVERIFY(!p.screen->isChanged());
    }

    // A unit typed into an empty column fills it as the unit gives it; Save stores it, stamped,
    // and marks the unit Offered unless it is Occupied.
    void newOfferColumn_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("unitStatus");
        QTest::addColumn<QDate>("unitAvailable");
        QTest::addColumn<QDate>("moveOut");         // an occupying tenancy's, when valid
        QTest::addColumn<QDate>("offerAvailable");  // null: today
        QTest::addColumn<int>("unitStatusAfter");
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1();
            // Starts a row and fills its first column with the backend. The values that follow
            // must keep the order of the addColumn calls: unit status, unit available, move-out,
            // offer available, unit status after.
            auto row = [&](const char *name) -> QTestData & { return QTest::addRow("%s %s", b.constData(), name) << backend; };
            // A vacant unit has no date of its own, so the offer shows today as the date
            // available, and saving moves the unit from 0 to 4.
            row("vacant") << 0 << QDate() << QDate() << QDate() << 4;
            row("unavailable with its date") << 2 << QDate(2026, 6, 20) << QDate() << QDate(2026, 6, 20) << 4;
            // The tenancy ends on 15 June, so the unit is available from the 16th, in time for the
            // move-in on 1 July. Saving leaves the unit at 1, because someone still lives there.
            row("occupied until before the move-in") << 1 << QDate() << QDate(2026, 6, 15) << QDate(2026, 6, 16) << 1;
        }
    }
    void newOfferColumn()
    {
        QFETCH(QString, backend);
        QFETCH(int, unitStatus);
        QFETCH(QDate, unitAvailable);
        QFETCH(QDate, moveOut);
        QFETCH(QDate, offerAvailable);
        QFETCH(int, unitStatusAfter);
        Page p(backend);
        QVERIFY(p.open());
        data::Connection &c = p.db.connection();
        // An occupied unit is added as vacant first, since its tenancy comes from the occupy()
        // call that follows. The other cases keep the status and date from the table.
        const int unit103 = addUnit(c, p.s, QStringLiteral("103"), unitStatus == 1 ? 0 : unitStatus, unitAvailable);
        if (unitStatus == 1)
            occupy(c, unit103, moveOut, QStringLiteral("T9"));
        const QDate today = QDate::currentDate();

        QVERIFY(p.type(rowProperty, 2, QStringLiteral("P1"), rowUnit));
        QCOMPARE(p.grid->cellText(rowPropertyName, 2), p.grid->cellText(rowPropertyName, 0));
        // The property alone is enough for the column to count as a new offer, before any unit has
        // been entered.
        QVERIFY(p.screen->hasNewOffer());
        QVERIFY(p.type(rowUnit, 2, QStringLiteral("103"), rowOffered));
        QCOMPARE(p.dialogs.count(), 0);
        // Only the property and the unit were typed. The status, the dates and the market rent
        // checked from here on are filled in by the page, with today as the offer date and today
        // plus 14 days as the expiry.
        QCOMPARE(p.grid->cellText(rowStatus, 2), QStringLiteral("Offered"));
        QCOMPARE(p.grid->cellText(rowOffered, 2), shown(today));
        QCOMPARE(p.grid->cellText(rowExpires, 2), shown(today.addDays(14)));
        QCOMPARE(p.grid->cellText(rowAvailable, 2), shown(offerAvailable.isValid() ? offerAvailable : today));
        QCOMPARE(p.grid->cellText(rowMoveIn, 2), shown(MoveIn));
        QCOMPARE(p.grid->cellText(rowMarketRent, 2), QStringLiteral("$1,000.00"));
        QVERIFY(p.screen->isChanged());
        // Nothing yet stored.
        QCOMPARE(p.intOf(QStringLiteral("SELECT COUNT(*) FROM [Offer] WHERE [Applicant_ID] = ?;"), {p.applicantId}), 2);

        // The typed proposed move-in is the one stored.
        QVERIFY(p.type(rowMoveIn, 2, shown(QDate(2026, 8, 1)), rowComment));
        QVERIFY(p.screen->qvbSave_Click());
        QVERIFY(!p.screen->isChanged());
        QVERIFY(!p.screen->hasNewOffer());
        // Unit 103 is fresh, so applicant and unit together pick out the one new offer without
        // knowing its ID.
        const QVariantList id{p.applicantId, unit103};
        // A column name cannot be a bound parameter, so it is put into the text of the statement,
        // while the two IDs are bound.
        const auto field = [&](const char *column) {
            return value(c, QStringLiteral("SELECT [%1] FROM [Offer] WHERE [Applicant_ID] = ? AND [Unit_ID] = ?;")
                                .arg(QLatin1String(column)), id);
        };
        QCOMPARE(field("Status").toInt(), 0);
        QCOMPARE(field("Property_ID").toInt(), p.s.propertyId);
        QCOMPARE(field("OfferDate").toDate(), today);
        QCOMPARE(field("StatusChange").toDate(), today);
        QCOMPARE(field("OfferExpires").toDate(), today.addDays(14));
        QCOMPARE(field("DateAvail").toDate(), offerAvailable.isValid() ? offerAvailable : today);
        QCOMPARE(field("ProMoveIn").toDate(), QDate(2026, 8, 1));
        QCOMPARE(field("Entered").toDate(), today);
        QCOMPARE(field("EnteredBy").toString(), QStringLiteral("ADMIN"));
        QCOMPARE(p.intOf(QStringLiteral("SELECT [Status] FROM [Unit] WHERE [ID] = ?;"), {unit103}), unitStatusAfter);
        // The count goes from 2 to 3 in the table and also in the record the screen holds, so the
        // two do not drift apart after a save.
        QCOMPARE(p.intOf(QStringLiteral("SELECT [OffersMade] FROM [Applicant] WHERE [ID] = ?;"), {p.applicantId}), 3);
        QCOMPARE(p.screen->record().OffersMade, 3);
        QCOMPARE(p.grid->cellText(rowUnit, 2), QStringLiteral("103"));
    }

    // Until the new offer is stored, nothing acts on it: no status, no removal, no recalculation
    // or sheet; the stored offers wait too.
    void unstoredColumnActionsOff_data() { TestDatabase::addBackendData(); }
    void unstoredColumnActionsOff()
    {
        QFETCH(QString, backend);
        Page p(backend);
        QVERIFY(p.open());
        addUnit(p.db.connection(), p.s, QStringLiteral("103"));
        // Both buttons are first seen enabled on a stored offer. Without this the later checks for
        // disabled buttons would prove little.
        QVERIFY(p.grid->moveTo(rowStatus, 0));
        QVERIFY(p.enabled(QStringLiteral("qvbRecalcRent")));
        QVERIFY(p.enabled(QStringLiteral("qvbPrint")));
        QVERIFY(p.addColumn(QStringLiteral("103")));
        QVERIFY(p.grid->moveTo(rowStatus, 2));
        QVERIFY(p.grid->dropDown()->isHidden());
        QVERIFY(!p.commands.value(QStringLiteral("mnuApplicantSub7")));
        QVERIFY(!p.enabled(QStringLiteral("qvbRecalcRent")));
        QVERIFY(!p.enabled(QStringLiteral("qvbPrint")));
        // Called directly, past the disabled menu command, with the new column current. The method
        // itself must do nothing: the count stays at 2 and no box appears.
        p.screen->Delete_OfferOne();
        QCOMPARE(p.intOf(QStringLiteral("SELECT COUNT(*) FROM [Offer] WHERE [Applicant_ID] = ?;"), {p.applicantId}), 2);
        // A stored open offer is read-only meanwhile; its sheet can still be printed.
        QVERIFY(p.grid->moveTo(rowStatus, 0));
        QVERIFY(p.grid->dropDown()->isHidden());
        QVERIFY(!p.commands.value(QStringLiteral("mnuApplicantSub7")));
        QVERIFY(!p.enabled(QStringLiteral("qvbRecalcRent")));
        QVERIFY(p.enabled(QStringLiteral("qvbPrint")));
        QCOMPARE(p.dialogs.count(), 0);
    }

    // The finders fill the column as typing does; a unit another applicant's open offer holds
    // is taken with a word.
    void findersFillTheNewColumn_data() { TestDatabase::addBackendData(); }
    void findersFillTheNewColumn()
    {
        QFETCH(QString, backend);
        Page p(backend);
        int unit103 = 0;
        QString propertyAsked;
        // The hooks stand in for the finder windows and return an ID at once. unit103 is captured
        // by reference because it is still 0 when the hook is installed and gets its value only
        // after open() has returned.
        p.adjust = [&](ApplicantContext &context) {
            context.findPropertyOffer = [&](QWidget *, const ApplicantInfo &) { return p.s.propertyId; };
            context.findUnitOffer = [&](QWidget *, const ApplicantInfo &, qint32, const QString &name) {
                propertyAsked = name;
                return unit103;
            };
        };
        QVERIFY(p.open());
        data::Connection &c = p.db.connection();
        unit103 = addUnit(c, p.s, QStringLiteral("103"), 4);
        // A third applicant holds an open offer on unit 103. This is what makes the page show its
        // "Offer" box when the finder returns that unit.
        addOffer(c, addApplicant(c, QStringLiteral("A3"), QStringLiteral("Kay"), MoveIn), p.s, unit103, 0, MoveIn);
        QVERIFY(p.grid->moveTo(rowProperty, 2));
        // Emitting the signal takes the place of the user's request for a finder in this cell. The
        // cell is entered first, since the found value goes into the current column.
        Q_EMIT p.grid->finderRequested(rowProperty, 2);
        QCOMPARE(p.grid->cellText(rowProperty, 2), QStringLiteral("P1"));
        QVERIFY(p.grid->moveTo(rowUnit, 2));
        p.dialogs.answer(Dialogs::Answer::Ok);
        Q_EMIT p.grid->finderRequested(rowUnit, 2);
        // The unit finder must be given the name of the property entered in the new column, which
        // is the same as that of the first offer.
        QCOMPARE(propertyAsked, p.grid->cellText(rowPropertyName, 0));
        QCOMPARE(p.grid->cellText(rowUnit, 2), QStringLiteral("103"));
        QCOMPARE(p.grid->cellText(rowStatus, 2), QStringLiteral("Offered"));
        QCOMPARE(p.dialogs.titles(), QStringList{QStringLiteral("Offer")});
        QVERIFY(p.screen->qvbSave_Click());
        // Two open offers now hold the unit: the third applicant's and the one just saved.
        QCOMPARE(p.intOf(QStringLiteral("SELECT COUNT(*) FROM [Offer] WHERE [Unit_ID] = ? AND [Status] = 0;"), {unit103}), 2);
    }

    // Leaving the applicant with a new offer in its column asks to save, and Yes stores it.
    // Escape in an offer cell cancels what was typed there, then ends the cell's edit; it asks
    // nothing and the screen stays.
    void escapeCancelsTheOfferCell_data() { TestDatabase::addBackendData(); }
    void escapeCancelsTheOfferCell()
    {
        QFETCH(QString, backend);
        Page p(backend);
        QVERIFY(p.open());
        p.screen->show();
        // A widget reports keyboard focus only in the active window, so the checks and key strokes
        // below must wait for activation.
        QVERIFY(QTest::qWaitForWindowActive(p.screen.get()));
        QVERIFY(p.grid->moveTo(rowComment, 0));
        QLineEdit *editor = p.grid->editBox();
        QVERIFY(editor->hasFocus());
        const QString kept = p.grid->cellText(rowComment, 0);
        QTest::keyClicks(editor, QStringLiteral("Call after six"));
        // The first Escape only puts the old text back, and the editor stays open. The second one
        // closes the editor, and neither may reach the screen and close it.
        QTest::keyClick(editor, Qt::Key_Escape);
        QCOMPARE(editor->text(), kept);
        QVERIFY(editor->isVisible());
        QTest::keyClick(editor, Qt::Key_Escape);
        QVERIFY(editor->isHidden());
        QVERIFY(p.screen->isVisible());
        QCOMPARE(p.dialogs.count(), 0);
        QCOMPARE(p.grid->cellText(rowComment, 0), kept);
    }

    // Escape in the Date Offered editor, Down to Proposed Move In, and a date typed there at once,
    // key by key as a user types with the screen given its turn between keys: the key that
    // opens the cell's editor is the entry's first, round after round.
    void theKeyThatOpensACellIsKept_data() { TestDatabase::addBackendData(); }
    void theKeyThatOpensACellIsKept()
    {
        QFETCH(QString, backend);
        Page p(backend);
        QVERIFY(p.open());
        p.screen->show();
        QVERIFY(QTest::qWaitForWindowActive(p.screen.get()));
        for (int round = 0; round < 50; ++round) {
            // Even rounds type 12/15/2026 and odd rounds 31 days earlier, 11/14/2026. The cell
            // therefore never holds the expected date beforehand, and a lost entry cannot pass as
            // a correct one.
            const QString date = shown(QDate(2026, 12, 15).addDays(-(round % 2) * 31));
            QVERIFY(p.grid->moveTo(rowOffered, 0));
            // Focus may arrive only after events have been handled, so this retries for a while
            // instead of checking once.
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(p.grid->editBox()));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QCoreApplication::processEvents();
            // From row 4 to row 8 is at most four presses. The loop stops early once the row is
            // reached, in case the grid passes over a row on the way.
            for (int down = 0; down < rowMoveIn - rowOffered && p.grid->currentRow() != rowMoveIn; ++down) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
                QCoreApplication::processEvents();
            }
            QCOMPARE(p.grid->currentRow(), int(rowMoveIn));
            // The focused widget is asked for again before each key, because the first key opens
            // the cell's editor and focus may move to it. Sending all keys to a widget remembered
            // from before would miss the hand-over being tested.
            for (const QChar key : date) {
                QTest::keyClick(QApplication::focusWidget(), key.toLatin1());
                QCoreApplication::processEvents();
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCoreApplication::processEvents();
            // The message gives the round and both texts, so a first key that was dropped can be
            // seen directly in the output.
            QVERIFY2(p.grid->cellText(rowMoveIn, 0) == date,
                     qPrintable(QStringLiteral("round %1: typed %2, the cell holds %3")
                                    .arg(round)
                                    .arg(date, p.grid->cellText(rowMoveIn, 0))));
            QCOMPARE(p.dialogs.count(), 0);
        }
    }

    void leavingAsksToSaveTheNewOffer_data() { TestDatabase::addBackendData(); }
    void leavingAsksToSaveTheNewOffer()
    {
        QFETCH(QString, backend);
        Page p(backend);
        const int unit103 = p.openWithNewColumn();
        QVERIFY(unit103 > 0);
        p.dialogs.answer(Dialogs::Answer::Yes);
        // The Page keeps the rival's offer ID only, so the applicant behind it is read from the
        // offer.
        const int rivalApplicant = p.intOf(QStringLiteral("SELECT [Applicant_ID] FROM [Offer] WHERE [ID] = ?;"), {p.rival});
        // The applicant shown next is complete, so that its loading says nothing.
        dbtest::exec(p.db.connection(), QStringLiteral("UPDATE [Applicant] SET [AppTime] = ? WHERE [ID] = ?;"),
                     {QDateTime(QDate(1899, 12, 30), QTime(9, 0)), rivalApplicant});
        // The tree must reveal the applicant's node before it can be clicked; a negative result
        // means it was not found. The click is what makes the screen leave the first applicant and
        // ask about the unsaved offer.
        const int other = p.screen->treeModel()->revealNode(rivalApplicant);
        QVERIFY(other >= 0);
        p.screen->tvwApplicant_NodeClick(p.screen->treeModel()->index(other));
        QCOMPARE(p.dialogs.titles(), QStringList{QStringLiteral("Save Changes")});
        QCOMPARE(p.intOf(QStringLiteral("SELECT COUNT(*) FROM [Offer] WHERE [Applicant_ID] = ? AND [Unit_ID] = ?;"),
                         {p.applicantId, unit103}),
                 1);
    }

    // A refused entry shows its box, keeps the cell's value and changes nothing.
    void refusedEntries_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1();
            // The literal texts that follow are stored as QString values, but the enum rows are
            // cast to int, because Qt Test checks each value's type against its column.
            auto row = [&](const char *name) -> QTestData & { return QTest::addRow("%s %s", b.constData(), name) << backend; };
            // Column 2 is the new offer being entered and column 0 the first stored offer, so
            // refusals are tried on both kinds.
            row("occupied unit without a move-out") << 2 << int(rowUnit) << "104" << "Invalid Input";
            row("unit of no such number") << 2 << int(rowUnit) << "999" << "Invalid Input";
            row("unknown property") << 2 << int(rowProperty) << "P9" << "Invalid Input";
            row("rent that is no amount") << 0 << int(rowRent) << "12x" << "Invalid Input";
            row("negative rent") << 0 << int(rowRent) << "-5" << "Invalid Input";
            row("date that does not exist") << 0 << int(rowOffered) << "02/31/2026" << "Invalid Date";
            row("empty proposed move-in") << 0 << int(rowMoveIn) << "" << "Invalid Date";
        }
    }
    void refusedEntries()
    {
        QFETCH(QString, backend);
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(QString, text);
        QFETCH(QString, title);
        Page p(backend);
        QVERIFY(p.open());
        // The null move-out date is the point here: unit 104 is occupied with no end in sight,
        // unlike the occupied unit in newOfferColumn, which can be offered.
        occupy(p.db.connection(), addUnit(p.db.connection(), p.s, QStringLiteral("104")), QDate(), QStringLiteral("T9"));
        // The new column needs a property before a unit can be tried. This entry already changes
        // the page's state, so the values to compare with are taken only afterwards.
        if (column == 2)
            QVERIFY(p.type(rowProperty, 2, QStringLiteral("P1"), rowUnit));
        const bool changedBefore = p.screen->isChanged();
        const QString before = p.grid->cellText(row, column);
        // The refused entry must keep the grid in the cell, so type() returns false. The row to
        // leave for is chosen so that it differs from the one typed in.
        QVERIFY(!p.type(row, column, text, row == rowUnit ? rowOffered : rowComment));
        QCOMPARE(p.dialogs.titles(), QStringList{title});
        QCOMPARE(p.grid->cellText(row, column), before);
        QCOMPARE(p.screen->isChanged(), changedBefore);
        QCOMPARE(p.intOf(QStringLiteral("SELECT COUNT(*) FROM [Offer] WHERE [Applicant_ID] = ?;"), {p.applicantId}), 2);
        // Both offers were seeded alike and only the first was typed into, so equal rents mean
        // that the refused amount was not written.
        QCOMPARE(p.intOf(QStringLiteral("SELECT [OfferRent] FROM [Offer] WHERE [ID] = ?;"), {p.first}),
                 p.intOf(QStringLiteral("SELECT [OfferRent] FROM [Offer] WHERE [ID] = ?;"), {p.second}));
    }

    // Another workstation gave the applicant a third offer meanwhile: the new one is refused
    // in the insert's own count, and nothing is written.
    void fourthOfferRefused_data() { TestDatabase::addBackendData(); }
    void fourthOfferRefused()
    {
        QFETCH(QString, backend);
        Page p(backend);
        const int unit103 = p.openWithNewColumn();
        QVERIFY(unit103 > 0);
        data::Connection &c = p.db.connection();
        // Added past the screen, which still believes that there are two offers. The three offers
        // found after the refused Save are the two seeded ones and this one.
        addOffer(c, p.applicantId, p.s, addUnit(c, p.s, QStringLiteral("105"), 4), 0, MoveIn);
        QVERIFY(!p.screen->qvbSave_Click());
        QCOMPARE(p.dialogs.titles(), QStringList{QStringLiteral("Invalid Input")});
        QCOMPARE(p.intOf(QStringLiteral("SELECT COUNT(*) FROM [Offer] WHERE [Applicant_ID] = ?;"), {p.applicantId}), 3);
        QCOMPARE(p.intOf(QStringLiteral("SELECT COUNT(*) FROM [Offer] WHERE [Unit_ID] = ?;"), {unit103}), 0);
        QCOMPARE(p.intOf(QStringLiteral("SELECT [Status] FROM [Unit] WHERE [ID] = ?;"), {unit103}), 0);
        // A refused save keeps the new column and the changed state, so the user's entry is not
        // lost.
        QVERIFY(p.screen->hasNewOffer());
        QVERIFY(p.screen->isChanged());
    }

    // Edits of an open offer wait for Save, which writes them and stamps every offer; a new
    // offer date brings its expiry along, and a new unit is marked Offered, the old one freed.
    void editedOffersSaved_data() { TestDatabase::addBackendData(); }
    void editedOffersSaved()
    {
        QFETCH(QString, backend);
        Page p(backend);
        QVERIFY(p.open());
        data::Connection &c = p.db.connection();
        const int unit103 = addUnit(c, p.s, QStringLiteral("103"));
        QVERIFY(p.type(rowOffered, 0, QStringLiteral("03/02/2026"), rowComment));
        // Changing the offer date moves two other rows: the expiry to 14 days later, and the date
        // available to the offer date itself.
        QCOMPARE(p.grid->cellText(rowExpires, 0), QStringLiteral("03/16/2026"));
        QCOMPARE(p.grid->cellText(rowAvailable, 0), QStringLiteral("03/02/2026"));
        QVERIFY(p.type(rowRent, 0, QStringLiteral("$1,200"), rowComment));
        QCOMPARE(p.grid->cellText(rowRent, 0), QStringLiteral("$1,200.00"));
        QVERIFY(p.type(rowComment, 0, QStringLiteral("Ground floor"), rowRent));
        QVERIFY(p.type(rowUnit, 0, QStringLiteral("103"), rowComment));
        // Offered to another applicant or not, 103 is free: no word.
        QCOMPARE(p.dialogs.count(), 0);
        // The cell already shows 103, but the table must keep unit 101 until Save.
        QCOMPARE(p.intOf(QStringLiteral("SELECT [Unit_ID] FROM [Offer] WHERE [ID] = ?;"), {p.first}), p.unit101);
        QVERIFY(p.screen->qvbSave_Click());
        QVERIFY(!p.screen->isChanged());
        const auto field = [&](const char *column, int id) {
            return value(c, QStringLiteral("SELECT [%1] FROM [Offer] WHERE [ID] = ?;").arg(QLatin1String(column)), {id});
        };
        QCOMPARE(field("OfferDate", p.first).toDate(), QDate(2026, 3, 2));
        QCOMPARE(field("OfferExpires", p.first).toDate(), QDate(2026, 3, 16));
        QCOMPARE(field("DateAvail", p.first).toDate(), QDate(2026, 3, 2));
        QCOMPARE(field("Comment", p.first).toString(), QStringLiteral("Ground floor"));
        QCOMPARE(field("Unit_ID", p.first).toInt(), unit103);
        QCOMPARE(p.grid->cellText(rowRent, 0), QStringLiteral("$1,200.00"));
        // Only the first offer was edited, yet the second must carry today's date and the user as
        // well.
        for (int id : {p.first, p.second}) {
            QCOMPARE(field("Maintained", id).toDate(), QDate::currentDate());
            QCOMPARE(field("MaintainedBy", id).toString(), QStringLiteral("ADMIN"));
        }
        QCOMPARE(p.intOf(QStringLiteral("SELECT [Status] FROM [Unit] WHERE [ID] = ?;"), {unit103}), 4);
        QCOMPARE(p.intOf(QStringLiteral("SELECT [Status] FROM [Unit] WHERE [ID] = ?;"), {p.unit101}), 0);
    }

    // An open offer moved to another property is stored only with a unit of that property.
    void offerMovedToAnotherProperty_data() { TestDatabase::addBackendData(); }
    void offerMovedToAnotherProperty()
    {
        QFETCH(QString, backend);
        Page p(backend);
        QVERIFY(p.open());
        data::Connection &c = p.db.connection();
        const Site p2 = site(c, QStringLiteral("P2"));
        const int unit201 = addUnit(c, p2, QStringLiteral("201"));
        QVERIFY(p.type(rowProperty, 0, QStringLiteral("P2"), rowComment));
        // Changing the property does not clear the unit, so the column for now pairs P2 with a
        // unit of P1. Save has to refuse this pair, and it succeeds once unit 201 of P2 is
        // entered.
        QCOMPARE(p.grid->cellText(rowUnit, 0), QStringLiteral("101"));
        QVERIFY(!p.screen->qvbSave_Click());
        QCOMPARE(p.dialogs.titles(), QStringList{QStringLiteral("Invalid Input")});
        QCOMPARE(p.intOf(QStringLiteral("SELECT [Property_ID] FROM [Offer] WHERE [ID] = ?;"), {p.first}), p.s.propertyId);
        QVERIFY(p.type(rowUnit, 0, QStringLiteral("201"), rowComment));
        QVERIFY(p.screen->qvbSave_Click());
        QCOMPARE(p.intOf(QStringLiteral("SELECT [Property_ID] FROM [Offer] WHERE [ID] = ?;"), {p.first}), p2.propertyId);
        QCOMPARE(p.intOf(QStringLiteral("SELECT [Unit_ID] FROM [Offer] WHERE [ID] = ?;"), {p.first}), unit201);
    }

    // Recalc Rent proposes the rent again for the open offer's unit and waits for Save.
    void recalcRent_data() { TestDatabase::addBackendData(); }
    void recalcRent()
    {
        QFETCH(QString, backend);
        Page p(backend);
        QVERIFY(p.open());
        // Changes the applicant in the table directly, so the applicant is loaded again below for
        // the screen to work with the new value.
        dbtest::exec(p.db.connection(), QStringLiteral("UPDATE [Applicant] SET [MarketRent] = 1 WHERE [ID] = ?;"),
                     {p.applicantId});
        p.screen->Get_AplicantInfo(p.applicantId);
        QCOMPARE(p.grid->cellText(rowRent, 0), QStringLiteral("$800.00"));
        QVERIFY(p.grid->moveTo(rowRent, 0));
        auto *recalc = p.screen->findChild<QAbstractButton *>(QStringLiteral("qvbRecalcRent"));
        QVERIFY(recalc && recalc->isEnabled());
        recalc->click();
        QCOMPARE(p.grid->cellText(rowRent, 0), QStringLiteral("$1,000.00"));
        QVERIFY(p.screen->isChanged());
        const QString rent = QStringLiteral("SELECT [OfferRent] FROM [Offer] WHERE [ID] = ?;");
        // Amounts are stored in ten-thousandths: $800.00 is 8000000 and $1,000.00 is 10000000. The
        // recalculated rent is in the grid already while the table still holds the old one.
        QCOMPARE(p.intOf(rent, {p.first}), 8000000);
        QVERIFY(p.screen->qvbSave_Click());
        QCOMPARE(p.intOf(rent, {p.first}), 10000000);
    }

    // One offer answered at another workstation while the page holds edits of both and a new
    // offer waits: Save names it and shows it as stored; the other offer's edit and the new
    // offer are stored.
    void anOfferAnsweredElsewhereLeavesTheOtherEdits_data() { TestDatabase::addBackendData(); }
    void anOfferAnsweredElsewhereLeavesTheOtherEdits()
    {
        QFETCH(QString, backend);
        Page p(backend);
        QVERIFY(p.open());
        data::Connection &c = p.db.connection();
        // Both stored offers are edited before the new column is begun, because they become
        // read-only as soon as an unstored offer exists.
        QVERIFY(p.type(rowComment, 0, QStringLiteral("Ground floor"), rowRent));
        QVERIFY(p.type(rowComment, 1, QStringLiteral("Corner unit"), rowRent));
        const int unit103 = addUnit(c, p.s, QStringLiteral("103"));
        QVERIFY(p.addColumn(QStringLiteral("103")));
        QVERIFY(p.screen->hasNewOffer());

        // The second connection plays the other workstation. It declines the first offer after the
        // page has loaded it as open, so the page's copy is out of date when Save runs.
        data::Connection other;
        QVERIFY(p.db.openAnother(other));
        QVERIFY(dbtest::exec(other, QStringLiteral("UPDATE [Offer] SET [Status] = 2 WHERE [ID] = ?;"), {p.first}));

        // False here does not mean that nothing was stored. The stale offer is passed over and
        // reported, while the second offer's edit and the new offer go in.
        QVERIFY(!p.screen->qvbSave_Click());
        const QString comment = QStringLiteral("SELECT [Comment] FROM [Offer] WHERE [ID] = ?;");
        QCOMPARE(value(c, comment, {p.second}).toString(), QStringLiteral("Corner unit"));
        QCOMPARE(p.intOf(QStringLiteral("SELECT COUNT(*) FROM [Offer] WHERE [Applicant_ID] = ? AND [Unit_ID] = ?;"),
                         {p.applicantId, unit103}),
                 1);
        QCOMPARE(value(c, comment, {p.first}).toString(), QString());
        QCOMPARE(p.intOf(QStringLiteral("SELECT [Status] FROM [Offer] WHERE [ID] = ?;"), {p.first}), 2);
        QCOMPARE(p.dialogs.titles(), QStringList{QStringLiteral("Invalid Input")});
        QVERIFY2(p.dialogs.last().text.contains(QLatin1String(" - 101 has been changed at another workstation")),
                 qPrintable(p.dialogs.last().text));
        QCOMPARE(p.grid->cellText(rowStatus, 0), QStringLiteral("Declined"));
        // The page drops its edit of the declined offer and shows the stored empty comment. That
        // leaves nothing waiting, so the screen no longer counts as changed.
        QCOMPARE(p.grid->cellText(rowComment, 0), QString());
        QCOMPARE(p.grid->cellText(rowComment, 1), QStringLiteral("Corner unit"));
        QCOMPARE(p.grid->cellText(rowUnit, 2), QStringLiteral("103"));
        QVERIFY(!p.screen->hasNewOffer());
        QVERIFY(!p.screen->isChanged());
    }

    // The offer of a unit whose property was made inactive is not accepted; the box names the
    // property and the offer stays open.
    void anOfferOfAnInactivePropertyIsNotAccepted_data() { TestDatabase::addBackendData(); }
    void anOfferOfAnInactivePropertyIsNotAccepted()
    {
        QFETCH(QString, backend);
        Page p(backend);
        QVERIFY(p.open());
        // The property turns inactive after the page has loaded, so the acceptance must look at
        // the database again and not rely on what was loaded.
        QVERIFY(makeInactive(p.db.connection(), p.s.propertyId));
        p.dialogs.clear();
        p.dialogs.answer(Dialogs::Answer::Yes);
        QVERIFY(p.choose(0, QStringLiteral("Accepted")));
        // The question comes first and the refusal second, after Yes. The extra parentheses are
        // needed because the preprocessor would split the macro's arguments at the comma inside
        // the braces.
        QCOMPARE(p.dialogs.titles(), (QStringList{QStringLiteral("Accept Offer"), QStringLiteral("Offer Not Accepted")}));
        QCOMPARE(p.dialogs.last().text, propertyInactive(QStringLiteral("Maple Court P1")));
        QCOMPARE(p.intOf(QStringLiteral("SELECT [Status] FROM [Offer] WHERE [ID] = ?;"), {p.first}), 0);
        QCOMPARE(p.intOf(QStringLiteral("SELECT COUNT(*) FROM [Tenant];"), {}), 0);
        QCOMPARE(p.grid->cellText(rowStatus, 0), QStringLiteral("Offered"));
    }

    // An open offer moved to another unit of a property made inactive meanwhile is not stored:
    // the box names the property, nothing is written and the edit waits.
    void anOfferMovedToAnInactivePropertysUnitIsNotSaved_data() { TestDatabase::addBackendData(); }
    void anOfferMovedToAnInactivePropertysUnitIsNotSaved()
    {
        QFETCH(QString, backend);
        Page p(backend);
        QVERIFY(p.open());
        data::Connection &c = p.db.connection();
        const int unit103 = addUnit(c, p.s, QStringLiteral("103"));
        QVERIFY(p.type(rowUnit, 0, QStringLiteral("103"), rowComment));
        // Unit 103 was accepted into the cell while the property was still active, so it is left
        // to Save to notice the change. The refusal leaves 101 in the table and 103 in the grid.
        QVERIFY(makeInactive(c, p.s.propertyId));
        p.dialogs.clear();
        QVERIFY(!p.screen->qvbSave_Click());
        QCOMPARE(p.dialogs.titles(), QStringList{QStringLiteral("Invalid Input")});
        QCOMPARE(p.dialogs.last().text, propertyInactive(QStringLiteral("Maple Court P1")));
        QCOMPARE(p.intOf(QStringLiteral("SELECT [Unit_ID] FROM [Offer] WHERE [ID] = ?;"), {p.first}), p.unit101);
        QCOMPARE(p.intOf(QStringLiteral("SELECT [Status] FROM [Unit] WHERE [ID] = ?;"), {unit103}), 0);
        QCOMPARE(p.grid->cellText(rowUnit, 0), QStringLiteral("103"));
        QVERIFY(p.screen->isChanged());
    }

    // A user whose level may not remove offers is told so and the offer stays.
    void removeOfferRefusedByTheLevelSaysSo()
    {
        Page p(QStringLiteral("sqlite"));
        // Replaces the permission hook with one that always says no. Delete_OfferOne must ask it
        // before removing anything.
        p.adjust = [](ApplicantContext &context) { context.removeOfferPermitted = [] { return false; }; };
        QVERIFY(p.open());
        QVERIFY(p.grid->moveTo(0, 0));
        p.screen->Delete_OfferOne();
        QCOMPARE(p.dialogs.titles(), QStringList{QStringLiteral("Remove Offer")});
        QCOMPARE(p.dialogs.last().text, applicants::texts::levelRefused(QStringLiteral("Remove Offer")));
        QCOMPARE(p.intOf(QStringLiteral("SELECT COUNT(*) FROM [Offer] WHERE [ID] = ?;"), {p.first}), 1);
    }

    void answersAndRemoval_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("choice");    // a status word, or "remove"
        QTest::addColumn<bool>("yes");
        QTest::addColumn<int>("offerStatus");   // -1: the offer is gone
        QTest::addColumn<int>("unitStatus");
        QTest::addColumn<QString>("title");
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1();
            auto row = [&](const char *name) -> QTestData & { return QTest::addRow("%s %s", b.constData(), name) << backend; };
            // Unit 101 goes back to vacant once its only open offer is answered or removed. When
            // the user says No, the offer stays at 0 and the unit at 4.
            row("declined") << "Declined" << true << 2 << 0 << "Declined Offer";
            row("expired") << "Expired" << true << 3 << 0 << "Expired Offer";
            row("refused") << "Refused" << true << 4 << 0 << "Refused Offer";
            row("No keeps it offered") << "Declined" << false << 0 << 4 << "Declined Offer";
            row("No to the acceptance") << "Accepted" << false << 0 << 4 << "Accept Offer";
            row("removed") << "remove" << true << -1 << 0 << "";
        }
    }
    void answersAndRemoval()
    {
        QFETCH(QString, backend);
        QFETCH(QString, choice);
        QFETCH(bool, yes);
        QFETCH(int, offerStatus);
        QFETCH(int, unitStatus);
        QFETCH(QString, title);
        Page p(backend);
        QVERIFY(p.open());
        p.dialogs.answer(yes ? Dialogs::Answer::Yes : Dialogs::Answer::No);
        // Removal goes through the screen's method and not through the Status row. This branch
        // checks the deleted row and the lowered count instead of the box titles.
        if (choice == QLatin1String("remove")) {
            QVERIFY(p.grid->moveTo(0, 0));
            p.screen->Delete_OfferOne();
            QCOMPARE(p.intOf(QStringLiteral("SELECT COUNT(*) FROM [Offer] WHERE [ID] = ?;"), {p.first}), 0);
            QCOMPARE(p.screen->record().OffersMade, 1);
            // The remaining offer moves into the first column.
            QCOMPARE(p.grid->cellText(2, 0), QStringLiteral("102"));
        } else {
            QVERIFY(p.choose(0, choice));
            QCOMPARE(p.dialogs.titles(), QStringList{title});
            QCOMPARE(p.intOf(QStringLiteral("SELECT [Status] FROM [Offer] WHERE [ID] = ?;"), {p.first}), offerStatus);
            QCOMPARE(p.grid->cellText(3, 0), offerStatusText(offerStatus));
        }
        QCOMPARE(p.intOf(QStringLiteral("SELECT [Status] FROM [Unit] WHERE [ID] = ?;"), {p.unit101}), unitStatus);
        // No case here ends in a completed acceptance, so no tenant may have been created in any
        // of them.
        QCOMPARE(p.intOf(QStringLiteral("SELECT COUNT(*) FROM [Tenant];"), {}), 0);
    }
};

// The moc file is included below because a class with Q_OBJECT is defined in this source file and
// not in a header; its generated code needs to see the class.
TENMORA_TEST(TestApplicantOffers)
#include "tst_ApplicantOffers.moc"
