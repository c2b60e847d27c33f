/*
 * Exercises the configure library's free functions and the Show_ methods of Configure against a
 * test database, from error boxes and option lists to record set loaders, scales, access rules and
 * button styles. ConfigureFixture points the library's globals at that database and clears them
 * afterwards; tests that need a session put their own into m_objSession. Option lists depend on
 * the loaded defaults, so Get_Defaults runs before them and again after each change to the row. A
 * ModalCloser has to exist before a Show_ call, since the call does not return until the dialog it
 * opened is closed.
 */
#include "ConfigureFixture.h"

#include "configure/Configure.h"
#include "configure/modGeneral.h"
#include "platform/accounting/xapiSession.h"
#include "platform/settings/UserSettings.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/FormLayout.h"
#include "tests/support/TestRegistry.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QTimer>

namespace {

// Closing sentence of the general box. The test compares the whole text, so the wording must match
// to the letter.
const QString Contact = QStringLiteral("Please contact Vantrel if this error occurs frequently.");

}

class TestConfigureLibrary : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The box joins number, description and procedure, and puts the library's name in front of the
    // procedure. The mixed "\r\n\n" breaks are part of the expected text.
    void generalBoxNamesTheLibrary()
    {
        ConfigureFixture f;
        cfgErrorMessenger(-2147217900, QStringLiteral("Syntax error"), QStringLiteral("frmDefaultNew.Display_Defaults"));
        QCOMPARE(f.dialogs.count(), 1);
        QCOMPARE(f.dialogs.last().title, QStringLiteral("Configuration Error"));
        QCOMPARE(f.dialogs.last().text,
                 QStringLiteral("-2147217900: Syntax error\r\n\nIn Procedure: DWK Configure.frmDefaultNew.Display_Defaults."
                                "\r\n\n") + Contact);
        // Number 0 means that there is no error, so no second box may appear.
        cfgErrorMessenger(0, QStringLiteral("nothing"), QStringLiteral("modGeneral.X"));
        QCOMPARE(f.dialogs.count(), 1);
    }

    // With more than five errors the middle ones are left out: of seven, messages 1, 2, 3, 6 and 7
    // are shown, while 4 and 5 are dropped. The session's list is emptied afterwards, so the same
    // errors are not reported again by the next failure.
    void accountingListShowsFirstThreeAndLastTwo()
    {
        ConfigureFixture f;
        accounting::xapiSession session;
        // The session is destroyed before the fixture, whose destructor then sets this pointer
        // back to null.
        m_objSession = &session;
        for (int i = 1; i <= 7; ++i)
            session.errors().add(1, QStringLiteral("Message %1").arg(i));
        // False tells the caller not to retry. The "x" passed in is not what the boxes show; their
        // text comes from the session's own list.
        QVERIFY(!cfgErrorACCPAC(1, QStringLiteral("x"), QStringLiteral("modGeneral.Check_TaxGroup"), 0));
        QCOMPARE(f.dialogs.count(), 5);
        QStringList firstLines;
        for (const Dialogs::Request &box : f.dialogs.shown()) {
            QCOMPARE(box.title, QStringLiteral("Accounting Error"));
            QVERIFY(box.text.contains(QStringLiteral("In Procedure: DWK Configure.modGeneral.Check_TaxGroup.")));
            firstLines.append(box.text.section(QStringLiteral("\r\n"), 0, 0));
        }
        QCOMPARE(firstLines, (QStringList{"1: Message 1", "1: Message 2", "1: Message 3", "1: Message 6", "1: Message 7"}));
        QCOMPARE(session.errors().count(), 0);
    }

    // retryCount is the number of repeats the caller has already reached: 1 still allows another
    // try, 3 does not.
    void lockedLedgerAsksForRetryThreeTimes_data()
    {
        QTest::addColumn<int>("retryCount");
        QTest::addColumn<bool>("retry");
        QTest::newRow("first repeat") << 1 << true;
        QTest::newRow("after the third repeat") << 3 << false;
    }

    // A lock message in the session's list turns the result into a request to retry, as long as
    // repeats are left. The lock message itself gets no box in either row; only the other error is
    // shown, and the list is emptied both times.
    void lockedLedgerAsksForRetryThreeTimes()
    {
        QFETCH(int, retryCount);
        QFETCH(bool, retry);
        ConfigureFixture f;
        accounting::xapiSession session;
        m_objSession = &session;
        session.errors().add(1, QStringLiteral("Another task has locked the database; another task has locked the database"));
        session.errors().add(2, QStringLiteral("Record not found."));
        QCOMPARE(cfgErrorACCPAC(1, QStringLiteral("x"), QStringLiteral("modGeneral.Return_TaxGroupDesc"), retryCount), retry);
        QCOMPARE(f.dialogs.count(), 1);
        QVERIFY(f.dialogs.last().text.startsWith(QStringLiteral("2: Record not found.")));
        QCOMPARE(session.errors().count(), 0);
    }

    // With no session there is no list to read, so the general box appears instead. It names
    // modGeneral.ErrorACCPAC as the procedure, not the Check_BankCode that was passed in.
    void noSessionFallsBackToTheGeneralBox()
    {
        ConfigureFixture f;
        QVERIFY(!cfgErrorACCPAC(-5, QStringLiteral("No session"), QStringLiteral("modGeneral.Check_BankCode"), 0));
        QCOMPARE(f.dialogs.last().title, QStringLiteral("Configuration Error"));
        QVERIFY(f.dialogs.last().text.contains(QStringLiteral("In Procedure: DWK Configure.modGeneral.ErrorACCPAC.")));
    }

    void databaseErrorsShowOneBlockPerBox()
    {
        ConfigureFixture f;
        // The bracketed prefix is there to show that the box text keeps it.
        f.database.connection().errors().add({QStringLiteral("[Driver][Manager] First"), QStringLiteral("ODBC"), 1,
                                              QStringLiteral("42000"), 7});
        f.database.connection().errors().add({QStringLiteral("Second"), QStringLiteral("ODBC"), 2,
                                              QStringLiteral("42S02"), 8});
        // Each entry in the connection's error list gets a box of its own, in the order added, and
        // the list is then emptied.
        cfgErrorADO(1, QStringLiteral("x"), QStringLiteral("modGeneral.Get_Defaults"));
        QCOMPARE(f.dialogs.count(), 2);
        QCOMPARE(f.dialogs.shown().at(0).title, QStringLiteral("Database Error"));
        QVERIFY(!f.dialogs.shown().at(0).text.contains(QStringLiteral("Second")));
        QVERIFY(f.dialogs.shown().at(0).text.startsWith(QStringLiteral("[Driver]")));
        QVERIFY(f.dialogs.shown().at(1).text.startsWith(QStringLiteral("Second")));
        QVERIFY(f.database.connection().errors().isEmpty());
    }

    // Active-only names carry the suffix "Act". Numbers without a list, such as 15 or a negative
    // one, give an empty name; 15 is a gap, since 14 and 20 both have lists.
    void optionProcedureNames_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("activeOnly");
        QTest::addColumn<QString>("name");
        QTest::newRow("country, all") << 0 << false << "sprOptCountry";
        QTest::newRow("payment, active") << 14 << true << "sprOptPaymentAct";
        QTest::newRow("charge type, all") << 20 << false << "sprOptChargeType";
        QTest::newRow("no list 15") << 15 << true << "";
        QTest::newRow("negative") << -1 << true << "";
    }

    void optionProcedureNames()
    {
        QFETCH(int, kind);
        QFETCH(bool, activeOnly);
        QFETCH(QString, name);
        QCOMPARE(Return_OptionSPR(kind, activeOnly), name);
    }

    // On a fresh table the rows get the IDs 1 to 4 in the order inserted: ON, QC with blanks, a
    // null code, and the inactive XX. Those IDs are the item data that Return_OptListIndex
    // searches by.
    void optionListsFollowTheDisplayOption()
    {
        ConfigureFixture f;
        QVERIFY(f.run("INSERT INTO [Province] ([Code], [Name]) VALUES ('ON', 'Ontario'), (' QC ', 'Quebec'), "
                      "(NULL, 'Nowhere')"));
        QVERIFY(f.run("INSERT INTO [Province] ([Code], [Name], [Active]) VALUES ('XX', 'Retired', 0)"));
        Get_Defaults();
        QComboBox list;
        list.addItem(QStringLiteral("old"));
        Load_Options(&list, 1, true, true);
        // "All" plus the three active rows. The null code still takes up an entry, the inactive XX
        // does not, and the earlier "old" is gone.
        QCOMPARE(list.count(), 4);
        QCOMPARE(list.itemText(0), QStringLiteral("All"));
        QCOMPARE(list.itemData(0).toInt(), 0);
        // The list shows the code as stored, blanks included; Return_OptCode further down trims
        // it.
        QCOMPARE(Return_OptListIndex(list, 2), list.findText(QStringLiteral(" QC ")));

        // G_Option decides whether entries show the code or the name. The defaults are loaded
        // again so that the change takes effect.
        QVERIFY(f.run("UPDATE [Defaults] SET [G_Option] = 1"));
        Get_Defaults();
        Load_Options(&list, 1, true, false);
        // Without the "All" entry only the three active rows remain.
        QCOMPARE(list.count(), 3);
        QVERIFY(list.findText(QStringLiteral("Ontario")) >= 0);
        // An ID that is not in the list gives -1, which QComboBox treats as no selection.
        QCOMPARE(Return_OptListIndex(list, 99), -1);

        QVERIFY(f.run("UPDATE [Defaults] SET [G_Option] = 0"));
        Get_Defaults();
        QCOMPARE(Return_OptCode(2, 1), QStringLiteral("QC"));
        // Row 3 has a null code, which comes back as an empty string.
        QCOMPARE(Return_OptCode(3, 1), QString());
        QCOMPARE(Return_OptCode(4, 1), QString());   // retired
        QCOMPARE(f.dialogs.count(), 0);
    }

    // A stale entry left in the box could be chosen and saved.
    void emptyOptionListClearsTheBox()
    {
        ConfigureFixture f;
        Get_Defaults();
        QComboBox list;
        list.addItem(QStringLiteral("stale"));
        // Nothing was inserted for this list, so "All" is the only entry left.
        Load_Options(&list, 7, true, true);
        QCOMPARE(list.count(), 1);
        QCOMPARE(list.itemText(0), QStringLiteral("All"));
    }

    // Two of the three loaders are checked by the rows they leave in the shared record sets: one
    // defaults row, and only the marital status with SmallDed set, so S without M.
    // ChargeRevenueAccounts is checked here only by the absence of a box.
    void loadersOpenTheDefaultsDialogsRecordSets()
    {
        ConfigureFixture f;
        QVERIFY(f.run("INSERT INTO [MaritalStatus] ([Code], [Name], [SmallDed]) VALUES ('S', 'Single', 1), "
                      "('M', 'Married', 0)"));
        Get_Defaults();
        Get_MSDeductible();
        ChargeRevenueAccounts();
        QCOMPARE(m_rsDefaults.recordCount(), 1);
        QCOMPARE(m_rsDefaults.field(QStringLiteral("G_AccMethod")).toInt(), -1);
        QCOMPARE(m_rsDeductibles.recordCount(), 1);
        QCOMPARE(m_rsDeductibles.field(QStringLiteral("Code")).toText(), QStringLiteral("S"));
        QCOMPARE(f.dialogs.count(), 0);
    }

    // A loader that fails shows one box naming itself and leaves its record set empty, which is
    // how later code can tell that no row was read.
    void failedLoaderReportsTheDatabaseError()
    {
        ConfigureFixture f;
        f.database.connection().close();
        Get_Defaults();
        QCOMPARE(f.dialogs.count(), 1);
        QVERIFY(f.dialogs.last().text.contains(QStringLiteral("modGeneral.Get_Defaults")));
        QVERIFY(m_rsDefaults.isEmpty());
    }

    void scalesFillInProcedureOrder()
    {
        ConfigureFixture f;
        // A leftover entry, used to see when the list is replaced: the empty table keeps it, while
        // the two inserted rows take its place.
        QList<ScaleEntry> entries{ScaleEntry{99, QStringLiteral("old"), {}, {}}};
        Get_Scales(entries, Configure::eScOWSingle);
        QCOMPARE(entries.size(), 1);   // an empty scale leaves the entries alone
        QVERIFY(f.run("INSERT INTO [OWSingleScale] ([Individuals], [Rent], [Income]) VALUES ('1', 1000000, 5000000), "
                      "(NULL, 2000000, 6000000)"));
        Get_Scales(entries, Configure::eScOWSingle);
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries.at(0).Individuals, QStringLiteral("1"));
        QCOMPARE(entries.at(0).Rent, Currency::fromRaw(1000000));
        // A null Individuals column is read as an empty string, and its row is still kept.
        QCOMPARE(entries.at(1).Individuals, QString());
        QCOMPARE(entries.at(1).Income, Currency::fromRaw(6000000));
    }

    // Only level 0 is let in; an unknown level such as 7 is refused like the ordinary ones.
    void onlyAdministratorsReachTheConfiguration_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("administrator") << 0 << true;
        QTest::newRow("power user") << 1 << false;
        QTest::newRow("standard user") << 2 << false;
        QTest::newRow("unknown level") << 7 << false;
    }

    void onlyAdministratorsReachTheConfiguration()
    {
        QFETCH(int, level);
        QFETCH(bool, allowed);
        ConfigureFixture f;
        // The fixture has already set this pointer. Clearing it lets the test see whether
        // Show_Security stores the connection, which it must do only for an administrator.
        m_cnnDatabase = nullptr;
        Configure configure;
        ModalCloser closer;
        configure.Show_Security(&f.database.connection(), true, level, 1);
        QCOMPARE(m_cnnDatabase == &f.database.connection(), allowed);
        QCOMPARE(closer.shown, allowed ? QStringLiteral("frmSecurity") : QString());
        QCOMPARE(f.dialogs.count(), allowed ? 0 : 1);
        if (!allowed)
            QCOMPARE(f.dialogs.last().title, QStringLiteral("Administrator Required"));
    }

    // Show_Security takes no session argument, so it must leave alone the one that Show_Defaults
    // stored.
    void showDefaultsKeepsTheSessionForLaterMethods()
    {
        ConfigureFixture f;
        accounting::xapiSession session;
        Configure configure;
        ModalCloser closer;
        configure.Show_Defaults(&session, &f.database.connection(), false, 0);
        QCOMPARE(closer.shown, QStringLiteral("frmDefaultNew"));
        QCOMPARE(m_objSession, &session);
        // A ModalCloser fires once, so the second dialog needs its own.
        ModalCloser securityCloser;
        configure.Show_Security(&f.database.connection(), false, 0, 1);
        QCOMPARE(securityCloser.shown, QStringLiteral("frmSecurity"));
        QCOMPARE(m_objSession, &session);
    }

    // The window may open before sign-on while ConnectDB is missing or "True"; with "0" a box
    // appears instead.
    void connectionSettingsBeforeSignOnOnlyWhileMissing_data()
    {
        QTest::addColumn<QString>("connectDB");
        QTest::addColumn<bool>("opens");
        QTest::newRow("settings missing") << "" << true;
        QTest::newRow("asked for again") << "True" << true;
        QTest::newRow("already set up") << "0" << false;
    }

    void connectionSettingsBeforeSignOnOnlyWhileMissing()
    {
        QFETCH(QString, connectDB);
        QFETCH(bool, opens);
        ConfigureFixture f;
        // The empty row writes nothing, so it stands for a setting that does not exist rather than
        // a blank one.
        if (!connectDB.isEmpty())
            QVERIFY(UserSettings::setValue(QStringLiteral("ConnectInfo"), QStringLiteral("ConnectDB"), connectDB));
        ModalCloser closer;
        // Never opened, because this window has to work before there is a usable connection.
        data::Connection unopened;
        Configure().Show_ConnectInfo(nullptr, &unopened, false, Configure::NotSignedOn);
        QCOMPARE(closer.shown == QLatin1String("frmConnect"), opens);
        QCOMPARE(f.dialogs.count(), opens ? 0 : 1);
    }

    // Set_Buttons picks each button's style from m_blnXPStyle but keeps its kind: a command button
    // becomes CommandXP and a finder FinderXP. The finder type must therefore be set before the
    // call. The buttons belong to their parent windows, which delete them.
    void buttonsFollowTheVisualStyleFlag()
    {
        QWidget window;
        auto *command = new CommandButton(QStringLiteral("qvbOK"), QStringLiteral("OK"), &window);
        auto *finder = new CommandButton(QStringLiteral("qvbFind"), QString(), &window);
        finder->setButtonType(CommandButton::Finder);
        m_blnXPStyle = true;
        Set_Buttons(window);
        QCOMPARE(command->buttonType(), int(CommandButton::CommandXP));
        QCOMPARE(finder->buttonType(), int(CommandButton::FinderXP));
        QCOMPARE(command->mouseOver(), vbColour(0x80000008u));

        QWidget plain;
        auto *other = new CommandButton(QStringLiteral("qvbCancel"), QStringLiteral("Cancel"), &plain);
        m_blnXPStyle = false;
        Set_Buttons(plain);
        QCOMPARE(other->buttonType(), int(CommandButton::Command));
        QCOMPARE(other->palette().color(QPalette::Button), vbColour(0x8000000Fu));
    }

    // A closed connection makes all three loaders fail. Each reports in its own box, in the order
    // Show_Defaults calls them, and the dialog still opens.
    void showDefaultsOpensTheDialogEvenWhenTheLoadersFail()
    {
        ConfigureFixture f;
        f.database.connection().close();
        ModalCloser closer;
        Configure().Show_Defaults(nullptr, &f.database.connection(), false, 0);
        QCOMPARE(closer.shown, QStringLiteral("frmDefaultNew"));
        const QStringList titles = f.dialogs.titles();
        // A failed QVERIFY leaves the test, so the at() calls below are reached only with at least
        // three boxes.
        QVERIFY(titles.size() >= 3);
        QVERIFY(f.dialogs.shown().at(0).text.contains(QStringLiteral("modGeneral.Get_Defaults")));
        QVERIFY(f.dialogs.shown().at(1).text.contains(QStringLiteral("modGeneral.Get_MSDeductible")));
        QVERIFY(f.dialogs.shown().at(2).text.contains(QStringLiteral("modGeneral.ChargeRevenueAccounts")));
        // The dialog itself says once that it has no row to work on.
        int noRow = 0;
        // Searches all the boxes, because only the first three have a fixed place.
        for (const Dialogs::Request &box : f.dialogs.shown())
            noRow += box.text.contains(QStringLiteral("The company defaults could not be read.")) ? 1 : 0;
        QCOMPARE(noRow, 1);
    }
};

TENMORA_TEST(TestConfigureLibrary)
#include "tst_ConfigureLibrary.moc"
