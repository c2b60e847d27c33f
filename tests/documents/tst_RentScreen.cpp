/*
 * Drives the rent charges screen through the program's main window and checks what the user sees,
 * together with what reaches the database. Each test builds its own ScreenFixture, fills a company
 * if it needs one, and opens the screen with the menu command. It then calls the screen's handlers
 * or sends it input, and reads back the grid, the button states, the recorded dialogs and the
 * Rents table. Order matters throughout: a month is calculated before it is accepted, and recorded
 * dialogs are cleared before a step whose own boxes are counted.
 */
#include "tests/database/DatabaseTestSupport.h"
#include "tests/documents/RentRunCompany.h"
#include "tests/screens/ScreenFixture.h"
#include "tests/support/FilePrinters.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"

#include "program/documents/frmRent.h"
#include "program/session/frmMDI.h"
#include "program/session/modDefaults.h"
#include "platform/settings/UserSettings.h"

#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace documents;

namespace {

// Read once at static initialisation, so all expectations in a run are worked out from the same
// day.
const QDate Today = QDate::currentDate();

// Searches the whole widget tree under the screen by object name and gives null when nothing
// matches. Callers use the result without a check, so the name must match the designed one
// exactly.
QPushButton *button(frmRent *screen, const char *name)
{
    return screen->findChild<QPushButton *>(QLatin1String(name));
}

// Two tenancies long in place, one of them paying by a pre-authorised plan.
bool twoTenancies(ScreenFixture &f)
{
    RentRunCompany co(f.connection());
    // Failure goes back as a bool for the caller's QVERIFY, because QVERIFY itself returns without
    // a value and cannot be used in a function that returns one.
    if (!co.fill())
        return false;
    // Only T1's handle is kept, since the plan below is attached to it; T2 stays without a plan.
    // The rents differ, 500 and 600, so an amount in the grid tells which tenancy it belongs to.
    const auto t1 = co.tenancy(QStringLiteral("T1"), co.raw("500"), QDate(2020, 1, 1));
    co.tenancy(QStringLiteral("T2"), co.raw("600"), QDate(2020, 1, 1));
    co.plan(t1, co.pap, co.raw("500"), 1, 3, QDate(2020, 1, 1));
    Get_Defaults();
    return true;
}

// Goes through the menu command, as a user would, and then looks for the screen beneath the MDI
// area. The result is null if the command opened none.
frmRent *openRents(ScreenFixture &f)
{
    f.mainWindow().runCommand(QStringLiteral("mnuFileRents"));
    return f.mainWindow().mdiArea()->findChild<frmRent *>();
}

}

// Qt Test runs each private slot as a test, except that a slot ending in _data supplies the rows
// for the test it is named after.
class TestRentScreen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void theMenuAndTheToolbarShowTheOneScreen()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        frmRent *screen = openRents(f);
        QVERIFY(screen);
        QCOMPARE(screen->windowTitle(), QStringLiteral("Rent Charges"));
        // The screen is already open here, so the toolbar has to bring back the same one. A second
        // instance would make the count below 2.
        f.mainWindow().tlbMDI_ButtonClick(QStringLiteral("Rent"));
        QCOMPARE(f.mainWindow().mdiArea()->findChildren<frmRent *>().size(), 1);
        QCOMPARE(f.mainWindow().action(QStringLiteral("mnuFileRents"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+R")));
        QCOMPARE(screen->periodFrom(), QDate(Today.year(), Today.month(), 1));
        // The period ends on the month's real last day, so February 2024 would run from the 1st to
        // the 29th.
        QCOMPARE(screen->periodTo(), QDate(Today.year(), Today.month(), Today.daysInMonth()));
        // A month without rents prints nothing and says nothing.
        screen->qvbPrint_Click();
        // The handler is called directly because this button is disabled for an empty company, and
        // a simulated mouse click on a disabled button would do nothing.
        screen->qvbInvBatch_Click();
        QCOMPARE(f.dialogs().count(), 0);
    }

    // Only a batch procedure the database does not hold is "could not be found"; a batch read
    // that fails for any other reason is shown as the database error it is.
    void aFailedInvoiceBatchIsADatabaseErrorUnlessItsProcedureIsMissing()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        frmRent *screen = openRents(f);
        QVERIFY(screen);
        // Takes away something the batch reads while leaving the batch procedure itself in place,
        // so the failure is a database error and not a missing procedure.
        QVERIFY(dbtest::exec(f.connection(), QStringLiteral("DROP VIEW [DocumentTenancy];")));
        screen->qvbInvBatch_Click();
        QVERIFY(f.dialogs().count() >= 1);
        QVERIFY(!f.dialogs().titles().contains(QStringLiteral("Printing Rent Invoices Error")));
        // The box has to name the handler that failed, which shows the error was reported from the
        // invoice button's own code.
        QVERIFY2(f.dialogs().last().text.contains(QStringLiteral("frmRent.qvbInvBatch_Click")),
                 qPrintable(f.dialogs().last().text));
    }

    // The screen opens at least at its designed size (about 11660 x 7020 twips), its rows one
    // line each: a long name is cut at the cell's edge, not wrapped.
    void theScreenOpensAtItsDesignedSize()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        QVERIFY(twoTenancies(f));
        frmRent *screen = openRents(f);
        QVERIFY(screen);
        QWidget *frame = screen->parentWidget();
        // There are 15 twips to a pixel at 96 dpi (1440 / 96), so the integer divisions ask for at
        // least 777 by 468 pixels. The screen's parent is measured, not the screen itself.
        QVERIFY2(frame->width() >= 11660 / 15 && frame->height() >= 7020 / 15,
                 qPrintable(QStringLiteral("%1x%2").arg(frame->width()).arg(frame->height())));
        auto *grid = screen->findChild<QTableWidget *>(QStringLiteral("flgRent"));
        QVERIFY(!grid->wordWrap());
        // The viewport leaves out the grid's headers, so this asks for room for fifteen lines of
        // text in the rows alone.
        QVERIFY(grid->viewport()->height() >= 15 * grid->fontMetrics().height());
    }

    // A run that meets many tenancies whose schedule holds no rent for the month names every one
    // in one box whose lines scroll, under its title.
    void manyTenanciesWithoutARentInForceScrollInOneBox()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        RentRunCompany co(f.connection());
        QVERIFY(co.fill());
        for (int n = 1; n <= 120; ++n) {
            // The number is padded to three digits, giving T001 to T120, so that sorting as text
            // agrees with sorting by number. The checks on the first and last line depend on that.
            const auto t = co.tenancy(QStringLiteral("T%1").arg(n, 3, 10, QLatin1Char('0')), co.raw("500"), QDate(2020, 1, 1));
            // Gives each tenancy a rent schedule whose only entry ends on 31 December 2020. The
            // schedule is therefore not empty, yet nothing in it covers the current month.
            QVERIFY(dbtest::insertRow(f.connection(), QStringLiteral("UnitRent"),
                                      {{QStringLiteral("Tenant_ID"), t.tenantId}, {QStringLiteral("Unit_ID"), t.unitId},
                                       {QStringLiteral("Rent"), co.raw("500")},
                                       {QStringLiteral("StartDate"), RentRunCompany::at(QDate(2020, 1, 1))},
                                       {QStringLiteral("EndDate"), RentRunCompany::at(QDate(2020, 12, 31))}}));
        }
        Get_Defaults();
        frmRent *screen = openRents(f);
        QVERIFY(screen);
        QTest::mouseClick(button(screen, "qvbRefresh"), Qt::LeftButton);
        QCOMPARE(f.dialogs().titles(), QStringList{QStringLiteral("No Rent In Force")});
        const Dialogs::Request &box = f.dialogs().last();
        QVERIFY(box.scrolls);
        QCOMPARE(box.icon, Dialogs::Icon::Exclamation);
        const QStringList lines = box.text.split(QStringLiteral("\r\n"));
        // Exactly 120 parts also means there is no line break after the last line, which would add
        // an empty 121st.
        QCOMPARE(lines.size(), 120);
        QVERIFY2(lines.first().startsWith(QLatin1String("No rent in force for T001 Ada Okafor on ")), qPrintable(lines.first()));
        QVERIFY2(lines.last().startsWith(QLatin1String("No rent in force for T120 Ada Okafor on ")), qPrintable(lines.last()));
    }

    // The buttons through a month's life: loaded, calculated, accepted.
    void buttonStatesFollowTheMonth()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        frmRent *screen = openRents(f);
        QVERIFY(screen);
        // An empty company: nothing to show, nothing to print.
        QCOMPARE(button(screen, "qvbRefresh")->text(), QStringLiteral("Calc Rent&s"));
        QVERIFY(!button(screen, "qvbAccept")->isEnabled());
        QVERIFY(!button(screen, "qvbPrint")->isEnabled());
        QVERIFY(!button(screen, "qvbInvBatch")->isEnabled());
        QVERIFY(!screen->rentsDoneFlag());

        // The company is filled after the screen has opened, so the screen still shows the empty
        // state until the month is chosen again.
        QVERIFY(twoTenancies(f));
        screen->cboMonth_Click();
        // Loading shows the tenancies without rents and never calculates.
        QCOMPARE(screen->grid()->rowCount(), 2);
        QCOMPARE(f.connection().query(QStringLiteral("SELECT COUNT(*) AS [N] FROM [Rents];"))[QStringLiteral("N")].toInt(), 0);
        QVERIFY(!button(screen, "qvbAccept")->isEnabled());
        QVERIFY(button(screen, "qvbInvBatch")->isEnabled());

        screen->qvbRefresh_Click();
        QCOMPARE(screen->lines().size(), 2);
        QVERIFY(button(screen, "qvbAccept")->isEnabled());
        QVERIFY(button(screen, "qvbPrint")->isEnabled());
        // The calculated lines exist only on the screen at this point. Invoices become available
        // again once Accept has stored them.
        QVERIFY(!button(screen, "qvbInvBatch")->isEnabled());
        QCOMPARE(screen->grid()->item(0, 7)->text(), Currency::fromPlainString(QStringLiteral("500"))->toCurrencyString());

        screen->qvbAccept_Click();
        // The conditional keeps last() from being called on an empty list, as the message may be
        // built even when the check passes.
        QVERIFY2(f.dialogs().count() == 0, qPrintable(f.dialogs().titles().join(QLatin1Char('|')) + (f.dialogs().count() ? f.dialogs().last().text : QString())));
        QVERIFY(!button(screen, "qvbAccept")->isEnabled());
        QVERIFY(button(screen, "qvbInvBatch")->isEnabled());
        QCOMPARE(button(screen, "qvbRefresh")->text(), QStringLiteral("Refre&sh"));
        QVERIFY(screen->rentsDoneFlag());
        QCOMPARE(f.connection().query(QStringLiteral("SELECT COUNT(*) AS [N] FROM [Rents];"))[QStringLiteral("N")].toInt(), 2);

        // A done month reloads its stored rents.
        screen->qvbRefresh_Click();
        // An ID above zero shows that the line now stands for a stored row.
        QVERIFY(screen->lines().at(0).ID > 0);
        QVERIFY(screen->lines().at(0).Paid);
        // The invoices of a month with rents go to the library, which prints them on the shipped
        // batch layout to the default printer.
        QTemporaryDir printed;
        const auto printers = std::make_shared<FilePrinters>(printed.path());
        reportengine::Printers::setProvider(printers);
        screen->qvbInvBatch_Click();
        // The provider is cleared before the checks, because a failing QCOMPARE leaves the test at
        // once and would keep it set for later tests.
        reportengine::Printers::setProvider(nullptr);
        QCOMPARE(f.dialogs().titles(), QStringList());
        QCOMPARE(printers->printed(), QStringList{QStringLiteral("System Default")});
    }

    // A month accepted on another workstation after this one calculated it.
    void acceptingAMonthDoneElsewhereSaysSoAndWritesNothing()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        QVERIFY(twoTenancies(f));
        frmRent *screen = openRents(f);
        screen->qvbRefresh_Click();
        QCOMPARE(screen->lines().size(), 2);
        const QString year = QString::number(Today.year());
        // Makes sure the year has a row for the update below to change. The year is bound twice,
        // once as the value to insert and once for the existence check.
        dbtest::exec(f.connection(), QStringLiteral("INSERT INTO [RentsDone] ([PMYear]) SELECT ? WHERE NOT EXISTS "
                                                    "(SELECT 1 FROM [RentsDone] WHERE [PMYear] = ?);"), {year, year});
        // A column name cannot be a bound parameter, so the month's column is put into the text
        // while the year is still bound.
        QVERIFY(dbtest::exec(f.connection(), QStringLiteral("UPDATE [RentsDone] SET [%1] = 1 WHERE [PMYear] = ?;")
                                                 .arg(monthColumn(Today.month())), {year}));
        screen->qvbAccept_Click();
        QCOMPARE(f.dialogs().titles(), QStringList{QStringLiteral("Rents Already Accepted")});
        // The screen held two calculated lines when Accept was pressed, so a count of zero shows
        // that none of them was written.
        QCOMPARE(f.connection().query(QStringLiteral("SELECT COUNT(*) AS [N] FROM [Rents];"))[QStringLiteral("N")].toInt(), 0);
        QVERIFY(!button(screen, "qvbAccept")->isEnabled());
        QCOMPARE(button(screen, "qvbRefresh")->text(), QStringLiteral("Refre&sh"));
    }

    // A tenant's add-ons stored before typed amounts were limited, which the rent cannot be added
    // to: Calc Rents and Accept each show one box naming the tenancy, and nothing is stored.
    void rentsThatNoAmountHoldsAreNamedAndNothingIsStored_data() { TestDatabase::addBackendData(); }
    void rentsThatNoAmountHoldsAreNamedAndNothingIsStored()
    {
        QFETCH(QString, backend);
        ScreenFixture f(backend);
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        QVERIFY(twoTenancies(f));
        frmRent *screen = openRents(f);
        QVERIFY(screen);
        screen->qvbRefresh_Click();
        QCOMPARE(screen->lines().size(), 2);
        const int t2 = dbtest::scalar(f.connection(), QStringLiteral("SELECT [ID] FROM [Tenant] WHERE [TenantNumber] = 'T2';")).toInt();
        // The amount fits a 64-bit currency with four decimals, whose limit is
        // 922337203685477.5807, but adding T2's rent of 600 gives 922337203685600. The row goes in
        // after the calculation, so Accept has to notice it although the lines on screen were
        // worked out without it.
        QVERIFY(dbtest::insertRow(f.connection(), QStringLiteral("RentDetail"),
                                  {{QStringLiteral("TenantID"), t2}, {QStringLiteral("ChargeTypeName"), QStringLiteral("Parking")},
                                   {QStringLiteral("Amount"), RentRunCompany::raw("922337203685000.00")}}));
        const auto rentsStored = [&] {
            return f.connection().query(QStringLiteral("SELECT COUNT(*) AS [N] FROM [Rents];"))[QStringLiteral("N")].toInt();
        };
        f.dialogs().clear();
        screen->qvbAccept_Click();
        QCOMPARE(f.dialogs().titles(), QStringList{UnheldRentsTitle});
        // The space after T2 keeps a longer number such as T20 from matching.
        QVERIFY2(f.dialogs().last().text.contains(QStringLiteral("T2 ")), qPrintable(f.dialogs().last().text));
        QCOMPARE(rentsStored(), 0);
        QVERIFY(!screen->rentsDoneFlag());

        f.dialogs().clear();
        screen->qvbRefresh_Click();
        QCOMPARE(f.dialogs().titles(), QStringList{UnheldRentsTitle});
        QVERIFY2(f.dialogs().last().text.contains(QStringLiteral("T2 ")), qPrintable(f.dialogs().last().text));
        // T1's rent could still be worked out, yet the grid is empty: one tenancy that fails
        // withholds the whole month.
        QCOMPARE(screen->grid()->rowCount(), 0);
        QVERIFY(!button(screen, "qvbAccept")->isEnabled());
        QCOMPARE(rentsStored(), 0);
    }

    // "New Rents Added" is asked once, after a rent was saved for a done month.
    void newRentsAddedIsAskedOnlyForADoneMonth_data()
    {
        QTest::addColumn<bool>("done");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("questions");
        QTest::newRow("done, rent saved") << true << 10 << 1;
        QTest::newRow("not done, rent saved") << false << 10 << 0;
        QTest::newRow("done, nothing saved") << true << 11 << 0;
    }
    void newRentsAddedIsAskedOnlyForADoneMonth()
    {
        QFETCH(bool, done);
        QFETCH(int, code);
        QFETCH(int, questions);
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        QVERIFY(twoTenancies(f));
        frmRent *screen = openRents(f);
        // The month is made done by calculating and accepting it, not by writing the flag to the
        // database.
        if (done) {
            screen->qvbRefresh_Click();
            screen->qvbAccept_Click();
        }
        f.dialogs().clear();
        // Sets the code the screen would hold on coming back from another form: 10 after a rent
        // was saved, 11 when nothing was.
        screen->m_enmFromForm = code;
        f.dialogs().answer(Dialogs::Answer::Yes);
        screen->Form_Activate();
        // The second activation must stay silent, so a screen that kept the code would count two
        // questions instead of one.
        screen->Form_Activate();
        QCOMPARE(f.dialogs().count(), questions);
        if (questions) {
            QCOMPARE(f.dialogs().last().title, QStringLiteral("New Rents Added"));
            QCOMPARE(f.dialogs().last().text,
                     QStringLiteral("New Rents have been created. Do you wish\r\nto refresh the Rents at this time?"));
        }
    }

    // Insert in the grid asks for a new rent, as New does; no other key does.
    void theInsertKeyActsAsNew()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        frmRent *screen = openRents(f);
        QSignalSpy asked(screen, &frmRent::newRentRequested);
        // Delete goes first, so if it were taken for Insert the spy would hold two requests.
        QTest::keyClick(screen->grid(), Qt::Key_Delete);
        QTest::keyClick(screen->grid(), Qt::Key_Insert);
        QCOMPARE(asked.size(), 1);
        // The month is passed counting from zero, so March is sent as 2.
        QCOMPARE(asked.at(0).at(0).toInt(), Today.month() - 1);
        // This is the code the rows above use for nothing saved, so coming back without saving a
        // rent asks no question.
        QCOMPARE(screen->m_enmFromForm, 11);
    }

    // The order list keeps the user's choice; a stored order outside the list shows the default.
    void theOrderIsKeptPerUser()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        // Stored before the screen opens, so that the screen meets the bad value while setting up
        // its list.
        UserSettings::setValue(QStringLiteral("AutoFind"), QStringLiteral("RentOrder"), QStringLiteral("7"));
        frmRent *screen = openRents(f);
        auto *order = screen->findChild<QComboBox *>(QStringLiteral("cboRentOrder"));
        QCOMPARE(order->currentIndex(), 2);
        order->setCurrentIndex(1);
        // The choice is stored as the list index in text form as soon as it changes, without the
        // screen being closed.
        QCOMPARE(UserSettings::value(QStringLiteral("AutoFind"), QStringLiteral("RentOrder")), QStringLiteral("1"));
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source and not in
// a header.
TENMORA_TEST(TestRentScreen)
#include "tst_RentScreen.moc"
