/*
 * Pins down the exact boxes shown by ErrorMessenger, ErrorACCPAC and ErrorADO, and what these
 * leave behind. A MessengerStyle decides titles, separators, location prefixes and how many
 * accounting entries appear; the data rows name a style and styleNamed turns the name into the
 * object. ErrorACCPAC and ErrorADO work through a list of errors, clear it once its boxes were
 * shown, and fall back to the general box when the list is empty. CurrentError is state shared by
 * calls on one thread, so tests set it first to see that a messenger clears it. Boxes are captured
 * by ScriptedDialogs, or by FailingDialogs where showing a box has to fail.
 */
#include "common/CurrentError.h"
#include "common/Messengers.h"
#include "platform/accounting/ErrorList.h"
#include "platform/data/Errors.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestRegistry.h"

#include <QTest>

#include <thread>

namespace {

// The closing sentence of the expected boxes. The texts are compared exactly, so it has to match
// the messengers' wording to the last full stop.
const QString Contact = QStringLiteral("Please contact Vantrel if this error occurs frequently.");

// Lets a data row carry a plain string, which also reads well in a failure message. A name that
// matches nothing yields the program style, so a misspelt row would silently test that one.
const MessengerStyle &styleNamed(const QString &name)
{
    if (name == QLatin1String("report"))
        return Messengers::report();
    if (name == QLatin1String("configure"))
        return Messengers::configure();
    if (name == QLatin1String("ownDataFinder"))
        return Messengers::ownDataFinder();
    if (name == QLatin1String("accountingFinder"))
        return Messengers::accountingFinder();
    if (name == QLatin1String("companySetup"))
        return Messengers::companySetup();
    return Messengers::program();
}

// Records the boxes like ScriptedDialogs, but the first `failures` boxes fail to show.
class FailingDialogs
{
public:
    // The responder captures this object's address, so the object has to stay where it was built
    // for as long as boxes may be shown.
    explicit FailingDialogs(int failures) : m_failures(failures)
    {
        Dialogs::setResponder([this](const Dialogs::Request &r) {
            // The count is tested before it drops: with 1 the first box throws and the second is
            // recorded. A box that throws never gets into the list, so shown holds only the boxes
            // that appeared.
            if (m_failures-- > 0)
                throw RaisedError(5, QStringLiteral("Invalid procedure call or argument"));
            shown.append(r);
            return Dialogs::Reply{};
        });
    }
    // Takes the responder out again, because it refers to this object and would otherwise be
    // called after the object is gone.
    ~FailingDialogs() { Dialogs::setResponder({}); }
    QList<Dialogs::Request> shown;

private:
    int m_failures;
};

// Only the description and number vary between tests; the source, SQL state and native error are
// fixed, so the expected texts can spell them out.
data::Error dbError(const QString &description, qint32 number = -2147217865)
{
    return {description, QStringLiteral("Microsoft OLE DB Provider for ODBC Drivers"), number,
            QStringLiteral("42S02"), 208};
}

}

class TestMessengers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void generalBoxLayout_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Dialogs::Icon>("icon");

        // The blank line is a CR LF followed by a lone LF, not two CR LF pairs, and the exact
        // comparison depends on it.
        const QString tail = QStringLiteral("\r\n\n") + Contact;
        QTest::newRow("program") << "program" << "Tenmora Error"
            << "-2147217900; Invalid column\r\n\nIn Procedure: frmOption.qvbSave_Click." + tail
            << Dialogs::Icon::Exclamation;
        // Report and configure put a colon after the number, where the other styles use a
        // semicolon. The library's prefix goes in front of the caller's location.
        QTest::newRow("report") << "report" << "Reporting Error"
            << "-2147217900: Invalid column\r\n\nIn Procedure: DWK Report.frmOption.qvbSave_Click." + tail
            << Dialogs::Icon::Exclamation;
        QTest::newRow("configure") << "configure" << "Configuration Error"
            << "-2147217900: Invalid column\r\n\nIn Procedure: DWK Configure.frmOption.qvbSave_Click." + tail
            << Dialogs::Icon::Exclamation;
        QTest::newRow("own-data finder") << "ownDataFinder" << "Database Finder Error"
            << "-2147217900; Invalid column\r\n\nIn Procedure: DWK VUVorevu.frmOption.qvbSave_Click." + tail
            << Dialogs::Icon::Exclamation;
        QTest::newRow("accounting finder") << "accountingFinder" << "Accounting Finder Error"
            << "-2147217900; Invalid column\r\n\nIn Procedure: DWK APFInder.frmOption.qvbSave_Click." + tail
            << Dialogs::Icon::Exclamation;
        // The one style whose box has no icon.
        QTest::newRow("company setup") << "companySetup" << "Company Setup Error"
            << "-2147217900; Invalid column\r\n\nIn Procedure: XQ DBSetup.frmOption.qvbSave_Click." + tail
            << Dialogs::Icon::None;
    }

    void generalBoxLayout()
    {
        QFETCH(QString, style);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(Dialogs::Icon, icon);
        ScriptedDialogs dialogs;
        // Set beforehand so that the last check proves the messenger cleared it; without this the
        // error would be unset anyway.
        CurrentError::set(-2147217900, QStringLiteral("Invalid column"));
        ErrorMessenger(-2147217900, QStringLiteral("Invalid column"), QStringLiteral("frmOption.qvbSave_Click"),
                       styleNamed(style));
        QCOMPARE(dialogs.count(), 1);
        QCOMPARE(dialogs.last().title, title);
        QCOMPARE(dialogs.last().text, text);
        QCOMPARE(dialogs.last().icon, icon);
        QCOMPARE(dialogs.last().buttons, Dialogs::Buttons::Ok);
        QVERIFY(!CurrentError::isSet());
    }

    void numberZeroShowsNothingButClears()
    {
        ScriptedDialogs dialogs;
        CurrentError::set(0, QStringLiteral("left over"));
        // Zero counts as no error, so the caller's text is dropped, yet the description left over
        // from before still has to go.
        ErrorMessenger(0, QStringLiteral("anything"), QStringLiteral("modStart.Main"));
        QCOMPARE(dialogs.count(), 0);
        QCOMPARE(CurrentError::description(), QString());
    }

    void setupLibraryShowsNumberZero()
    {
        ScriptedDialogs dialogs;
        // This style does not treat zero as "no error". With an empty description the text keeps
        // its separator, giving "0; " directly before the line break.
        ErrorMessenger(0, QString(), QStringLiteral("modDBSetup.Encrypt"), Messengers::companySetup());
        QCOMPARE(dialogs.count(), 1);
        QVERIFY(dialogs.last().text.startsWith(QStringLiteral("0; \r\n\n")));
    }

    void locationEndingWithFullStopGetsASecond()
    {
        ScriptedDialogs dialogs;
        // The messenger adds its full stop without looking at how the location ends, so callers
        // pass locations without one.
        ErrorMessenger(5, QStringLiteral("x"), QStringLiteral("modStart.Main."));
        QVERIFY(dialogs.last().text.contains(QStringLiteral("In Procedure: modStart.Main..\r\n")));
    }

    void currentErrorIsPerThread()
    {
        CurrentError::set(7, QStringLiteral("Out of memory"));
        // Starts at -1 so that the 0 checked below can only have been read by the other thread.
        // The join comes before the check, which makes reading the variable from here well
        // defined.
        qint32 seenElsewhere = -1;
        std::thread other([&] { seenElsewhere = CurrentError::number(); });
        other.join();
        QCOMPARE(seenElsewhere, 0);
        QCOMPARE(CurrentError::number(), 7);
        // This thread runs the tests that follow too, so the error must not stay behind for them.
        CurrentError::clear();
    }

    void failingBoxShowsItsOwnFailure_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("location");
        // The location expected here is the messenger's own, since the second box reports the
        // failure to show the first and not the caller's error.
        QTest::newRow("program") << "program" << "In Procedure: modGeneral.ErrorMessenger.";
        QTest::newRow("report") << "report" << "In Procedure: DWK Report.modGlobal.ErrorMessenger.";
        QTest::newRow("own-data finder") << "ownDataFinder" << "In Procedure: DWK VUVorevu.VUVorevu.ErrorMessenger.";
        QTest::newRow("accounting finder") << "accountingFinder" << "In Procedure: DWK APFInder.APFinder.ErrorMessenger.";
    }

    void failingBoxShowsItsOwnFailure()
    {
        QFETCH(QString, style);
        QFETCH(QString, location);
        // One failure: the box for error 11 throws, and the box about that failure is the only one
        // recorded.
        FailingDialogs dialogs(1);
        CurrentError::set(11, QStringLiteral("Division by zero"));
        ErrorMessenger(11, QStringLiteral("Division by zero"), QStringLiteral("modGeneral.X"), styleNamed(style));
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown.first().title, styleNamed(style).generalTitle);
        // The number is followed by a colon in all of these styles, even in program and the two
        // finders, whose ordinary boxes use a semicolon.
        QCOMPARE(dialogs.shown.first().text, "5: Invalid procedure call or argument\r\n\n" + location + "\r\n\n" + Contact);
        QVERIFY(!CurrentError::isSet());
    }

    void bothBoxesFailingStillReturns()
    {
        // The box for the error and the box about its failure both throw. The messenger has to
        // give up quietly here, because an exception leaving an error handler would hide the first
        // error.
        FailingDialogs dialogs(2);
        ErrorMessenger(11, QStringLiteral("x"), QStringLiteral("y"));
        QCOMPARE(dialogs.shown.size(), 0);
    }

    void accountingListShowsHeadAndTail_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<int>("entries");
        QTest::addColumn<QList<int>>("shown");   // counted from 1

        QTest::newRow("program, one") << "program" << 1 << QList<int>{1};
        QTest::newRow("program, seven") << "program" << 7 << QList<int>{1, 2, 3, 4, 5, 6, 7};
        // The program style shows the first five entries and the last two, so up to seven appear
        // in full and with eight only entry 6 is left out.
        QTest::newRow("program, eight") << "program" << 8 << QList<int>{1, 2, 3, 4, 5, 7, 8};
        QTest::newRow("program, ten") << "program" << 10 << QList<int>{1, 2, 3, 4, 5, 9, 10};
        // The other styles tested here show the first three and the last two: with six entries, 4
        // is skipped; with seven, 4 and 5.
        QTest::newRow("report, six") << "report" << 6 << QList<int>{1, 2, 3, 5, 6};
        QTest::newRow("configure, seven") << "configure" << 7 << QList<int>{1, 2, 3, 6, 7};
        QTest::newRow("accounting finder, four") << "accountingFinder" << 4 << QList<int>{1, 2, 3, 4};
        QTest::newRow("accounting finder, seven") << "accountingFinder" << 7 << QList<int>{1, 2, 3, 6, 7};
    }

    void accountingListShowsHeadAndTail()
    {
        QFETCH(QString, style);
        QFETCH(int, entries);
        QFETCH(QList<int>, shown);
        accounting::ErrorList list;
        for (int i = 1; i <= entries; ++i)
            list.add(accounting::PriorityError, QStringLiteral("Entry %1").arg(i));
        ScriptedDialogs dialogs;
        ErrorACCPAC(99, QStringLiteral("not shown"), QStringLiteral("modAccpac.Post"), &list, styleNamed(style));
        QList<int> got;
        for (const auto &box : dialogs.shown()) {
            QCOMPARE(box.title, styleNamed(style).accountingTitle);
            // Cuts the entry's number out of the box: from "Entry 4", CR and the location, the
            // first section leaves what follows "Entry " and the second stops at the CR, giving 4.
            got << box.text.section(QStringLiteral("Entry "), 1).section(QLatin1Char('\r'), 0, 0).toInt();
            // Once the list has entries, the error passed by the caller plays no part in the text.
            QVERIFY(!box.text.contains(QStringLiteral("not shown")));
        }
        QCOMPARE(got, shown);
        // Skipped entries are removed as well, so they can't turn up with the next error.
        QCOMPARE(list.count(), 0);
    }

    void accountingBoxLayout()
    {
        accounting::ErrorList list;
        list.add(accounting::PriorityWarning, QStringLiteral("Customer \"T100\" does not exist."));
        ScriptedDialogs dialogs;
        ErrorACCPAC(1, QStringLiteral("x"), QStringLiteral("modAccpac.Get_Customer"), &list);
        QCOMPARE(dialogs.last().title, QStringLiteral("Accounting Error"));
        QCOMPARE(dialogs.last().icon, Dialogs::Icon::Exclamation);
        // The leading 3 belongs to the list entry, as the caller passed 1. The quotation marks in
        // the entry come through unchanged.
        QCOMPARE(dialogs.last().text, "3: Customer \"T100\" does not exist.\r\n\nIn Procedure: modAccpac.Get_Customer.\r\n\n" + Contact);
    }

    void emptyAccountingListShowsTheCallersError()
    {
        accounting::ErrorList list;
        ScriptedDialogs dialogs;
        // With nothing in the list the caller's own number and text are all there is to show, so
        // the general title and the semicolon form are expected.
        ErrorACCPAC(440, QStringLiteral("Automation error"), QStringLiteral("modAccpac.Open"), &list);
        QCOMPARE(dialogs.count(), 1);
        QCOMPARE(dialogs.last().title, QStringLiteral("Tenmora Error"));
        QVERIFY(dialogs.last().text.startsWith(QStringLiteral("440; Automation error\r\n\nIn Procedure: modAccpac.Open.")));
    }

    void noSessionNamesTheMessenger()
    {
        ScriptedDialogs dialogs;
        CurrentError::set(440, QStringLiteral("Automation error"));
        // A null list differs from an empty one: the box reports the absent session under the
        // messenger's own name, and the caller's 440 is not shown. The result is false, so no
        // retry is asked for.
        QVERIFY(!ErrorACCPAC(440, QStringLiteral("Automation error"), QStringLiteral("modAccpac.Open"), nullptr));
        QCOMPARE(dialogs.count(), 1);
        QCOMPARE(dialogs.last().title, QStringLiteral("Tenmora Error"));
        QCOMPARE(dialogs.last().text, "91; The accounting session is not open.\r\n\nIn Procedure: modGeneral.ErrorACCPAC.\r\n\n" + Contact);
        QVERIFY(!CurrentError::isSet());
    }

    void failingAccountingBoxLeavesTheList()
    {
        accounting::ErrorList list;
        list.add(1, QStringLiteral("First"));
        list.add(1, QStringLiteral("Second"));
        FailingDialogs dialogs(1);
        // The box for the first entry throws and the loop stops there. Both entries stay in the
        // list, and the one recorded box reports the failure, not the second entry.
        ErrorACCPAC(1, QStringLiteral("x"), QStringLiteral("modAccpac.Post"), &list);
        QCOMPARE(list.count(), 2);
        QCOMPARE(dialogs.shown.size(), 1);
        QVERIFY(dialogs.shown.first().text.startsWith(QStringLiteral("5; Invalid procedure call or argument\r\n\nIn Procedure: modGeneral.ErrorACCPAC.")));
    }

    void lockedDatabaseAsksForRetry_data()
    {
        QTest::addColumn<int>("retryCount");
        QTest::addColumn<bool>("retry");
        // The count is the number of retries already made, as told by the caller. At 0 and 1
        // another attempt is asked for; at 3 it is refused.
        QTest::newRow("first attempt") << 0 << true;
        QTest::newRow("second retry") << 1 << true;
        QTest::newRow("third retry used up") << 3 << false;
    }

    void lockedDatabaseAsksForRetry()
    {
        QFETCH(int, retryCount);
        QFETCH(bool, retry);
        accounting::ErrorList list;
        list.add(1, QStringLiteral("View AR0024: another task has locked the database."));
        list.add(1, QStringLiteral("Record not found."));
        ScriptedDialogs dialogs;
        // Two entries but one box: the entry about the lock is not shown, whether or not a retry
        // follows. Other entries are still shown, and the list is emptied either way, so a new
        // attempt starts with a clean list.
        QCOMPARE(ErrorACCPAC(1, QStringLiteral("x"), QStringLiteral("modGeneral.Load_Terms"), &list,
                             Messengers::configure(), retryCount), retry);
        QCOMPARE(dialogs.count(), 1);
        QVERIFY(dialogs.last().text.startsWith(QStringLiteral("1: Record not found.\r\n\nIn Procedure: DWK Configure.modGeneral.Load_Terms.")));
        QCOMPARE(list.count(), 0);
    }

    void programNeverRetries()
    {
        accounting::ErrorList list;
        list.add(1, QStringLiteral("another task has locked the database"));
        ScriptedDialogs dialogs;
        // In the default style a lock is an ordinary entry: it gets its box, and the result is
        // false even though no retry has been made.
        QVERIFY(!ErrorACCPAC(1, QStringLiteral("x"), QStringLiteral("modAccpac.Post"), &list));
        QCOMPARE(dialogs.count(), 1);
    }

    void databaseBoxLayout()
    {
        data::Errors errors;
        errors.add(dbError(QStringLiteral("[Microsoft][ODBC SQL Server Driver][SQL Server]Invalid object name 'Tenant'.")));
        ScriptedDialogs dialogs;
        ErrorADO(-2147217865, QStringLiteral("ignored"), QStringLiteral("frmTenant.Get_TenantInfo"), &errors);
        QCOMPARE(dialogs.count(), 1);
        QCOMPARE(dialogs.last().title, QStringLiteral("Database Error"));
        QCOMPARE(dialogs.last().icon, Dialogs::Icon::Exclamation);
        const QString sep = QStringLiteral("\r\n\t   ");
        // The description is broken after each closing bracket, so the driver prefixes get lines
        // of their own. Two separators precede the source: one ends the last fragment of the
        // description, the other opens the block of details.
        QCOMPARE(dialogs.last().text,
                 "[Microsoft]" + sep + "[ODBC SQL Server Driver]" + sep + "[SQL Server]" + sep
                 + "Invalid object name 'Tenant'." + sep + sep
                 + "(Source\t\t: Microsoft OLE DB Provider for ODBC Drivers)" + sep
                 + "(Number\t\t: -2147217865)" + sep + "(SQL State\t: 42S02)" + sep + "(NativeError\t: 208)"
                 + "\r\n\nIn Procedure: frmTenant.Get_TenantInfo.\r\n\n" + Contact);
        QCOMPARE(errors.count(), 0);
    }

    void databaseDescriptionLines_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("block");
        const QString sep = QStringLiteral("\r\n\t   ");
        QTest::newRow("no bracket") << "Timeout expired" << "Timeout expired" + sep;
        // Nothing follows the last bracket, but the empty rest still gets its separator, hence two
        // in a row.
        QTest::newRow("ends with bracket") << "[Driver]" << "[Driver]" + sep + sep;
        // Fragments are trimmed: the space after "[A]" and the one at the end both disappear.
        QTest::newRow("spaces around fragments") << "[A] message " << "[A]" + sep + "message" + sep;
    }

    void databaseDescriptionLines()
    {
        QFETCH(QString, description);
        QFETCH(QString, block);
        data::Errors errors;
        errors.add(dbError(description));
        ScriptedDialogs dialogs;
        ErrorADO(1, QString(), QStringLiteral("x"), &errors);
        QVERIFY(dialogs.last().text.startsWith(block + QStringLiteral("\r\n\t   (Source")));
    }

    void eachDatabaseBoxShowsItsOwnError()
    {
        data::Errors errors;
        errors.add(dbError(QStringLiteral("First failure"), 1));
        errors.add(dbError(QStringLiteral("Second failure"), 2));
        ScriptedDialogs dialogs;
        // Two errors make two boxes. The checks on "First" and "Second" make sure the text is
        // built anew for each error and does not grow from box to box.
        ErrorADO(1, QString(), QStringLiteral("modGeneral.Get_Defaults"), &errors, Messengers::report());
        QCOMPARE(dialogs.count(), 2);
        QVERIFY(dialogs.shown().at(0).text.startsWith(QStringLiteral("First failure")));
        QVERIFY(!dialogs.shown().at(0).text.contains(QStringLiteral("Second")));
        QVERIFY(dialogs.shown().at(1).text.startsWith(QStringLiteral("Second failure")));
        QVERIFY(!dialogs.shown().at(1).text.contains(QStringLiteral("First")));
        // In the report style a single CR LF stands before the closing sentence, where the
        // program's database box has a blank line.
        QVERIFY(dialogs.shown().at(1).text.endsWith(
            QStringLiteral("\r\n\nIn Procedure: DWK Report.modGeneral.Get_Defaults.\r\n") + Contact));
        QCOMPARE(errors.count(), 0);
    }

    void librariesWithoutNumberLine_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("prefix");
        // These two styles leave the number out of the details; the remaining lines keep their
        // order.
        QTest::newRow("configure") << "configure" << "DWK Configure.";
        QTest::newRow("own-data finder") << "ownDataFinder" << "DWK VUVorevu.";
    }

    void librariesWithoutNumberLine()
    {
        QFETCH(QString, style);
        QFETCH(QString, prefix);
        data::Errors errors;
        errors.add(dbError(QStringLiteral("Timeout expired")));
        ScriptedDialogs dialogs;
        ErrorADO(1, QString(), QStringLiteral("modGeneral.Get_Defaults"), &errors, styleNamed(style));
        QVERIFY(!dialogs.last().text.contains(QStringLiteral("(Number")));
        // Source and SQL state must be neighbours, which shows that the number's line is gone
        // together with its separator.
        QVERIFY(dialogs.last().text.contains(QStringLiteral("(Source\t\t: Microsoft OLE DB Provider for ODBC Drivers)\r\n\t   (SQL State")));
        QVERIFY(dialogs.last().text.endsWith(
            "(NativeError\t: 208)\r\n\nIn Procedure: " + prefix + "modGeneral.Get_Defaults.\r\n" + Contact));
    }

    void emptyCollectionShowsTheCallersError()
    {
        data::Errors errors;
        ScriptedDialogs dialogs;
        // An empty collection says nothing about the cause, so the caller's number and text go to
        // the general box under its own title.
        ErrorADO(3021, QStringLiteral("Either BOF or EOF is True"), QStringLiteral("frmUnit.Load_Unit"), &errors);
        QCOMPARE(dialogs.count(), 1);
        QCOMPARE(dialogs.last().title, QStringLiteral("Tenmora Error"));
        QVERIFY(dialogs.last().text.startsWith(QStringLiteral("3021; Either BOF or EOF is True\r\n\nIn Procedure: frmUnit.Load_Unit.")));
    }

    void noConnectionNamesTheMessenger_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("location");
        QTest::newRow("program") << "program" << "In Procedure: modGeneral.ErrorADO.";
        // The module in the messenger's own location depends on the style too: modGlobal for
        // report, modGeneral for the others here.
        QTest::newRow("report") << "report" << "In Procedure: DWK Report.modGlobal.ErrorADO.";
        QTest::newRow("configure") << "configure" << "In Procedure: DWK Configure.modGeneral.ErrorADO.";
    }

    void noConnectionNamesTheMessenger()
    {
        QFETCH(QString, style);
        QFETCH(QString, location);
        ScriptedDialogs dialogs;
        // A null collection stands for no connection. The box takes the general title instead of
        // the database one, names ErrorADO as the location and leaves out the caller's text.
        ErrorADO(1, QStringLiteral("caller's"), QStringLiteral("modStart.Main"), nullptr, styleNamed(style));
        QCOMPARE(dialogs.count(), 1);
        QCOMPARE(dialogs.last().title, styleNamed(style).generalTitle);
        QVERIFY(dialogs.last().text.contains(QStringLiteral("The database connection does not exist.")));
        QVERIFY(dialogs.last().text.contains(location));
        QVERIFY(!dialogs.last().text.contains(QStringLiteral("caller's")));
    }

    void failingDatabaseBoxLeavesTheCollection()
    {
        data::Errors errors;
        errors.add(dbError(QStringLiteral("First")));
        errors.add(dbError(QStringLiteral("Second")));
        FailingDialogs dialogs(1);
        // As with the accounting list, a box that fails ends the loop before anything is cleared:
        // both errors remain and only the failure itself is shown.
        ErrorADO(1, QString(), QStringLiteral("modStart.Main"), &errors);
        QCOMPARE(errors.count(), 2);
        QCOMPARE(dialogs.shown.size(), 1);
        QVERIFY(dialogs.shown.first().text.startsWith(QStringLiteral("5; Invalid procedure call or argument\r\n\nIn Procedure: modGeneral.ErrorADO.")));
    }
};

TENMORA_TEST(TestMessengers)
#include "tst_Messengers.moc"
