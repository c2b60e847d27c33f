/*
 * Checks the report selector as a window: the caption, criteria frame and entries a group brings,
 * who may change the list, and how Print, Preview, Export and Email run, fail or are turned down.
 * Tests open the selector through SelectorFixture, trigger menu actions or toolbar buttons, and
 * read back the recorded calls, the dialogs and the stored report list. Where no real report
 * should run, f.record or a procedure put into Kind_Procedure receives the call instead. An export
 * reports its result through the shared m_blnExported and m_strExportFile, which are to be read
 * right after the command that sets them.
 */
#include "SelectorFixture.h"
#include "tests/support/TestRegistry.h"

#include "report/core/frmEmail.h"
#include "report/core/frmExport.h"
#include "report/core/frmPrinter.h"
#include "report/core/SettingsDialogs.h"
#include "report/core/pmrWhichReport.h"

#include <QGroupBox>
#include <QMenu>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace modReport;

namespace {

// Gives the object name of the criteria frame in view, or an empty string when the stack shows
// fraNone. Rows that expect "" therefore mean that the group has no criteria of its own.
QString shownFrame(frmReport &f)
{
    QWidget *current = f.stkFrames->currentWidget();
    return current == f.fraNone ? QString() : current->objectName();
}

// Finds the first visible top-level window of type T, or null. Hidden windows are passed over
// because a closed dialog may still exist as an object, and tests use the null to show that a
// dialog did not open.
template <typename T>
T *topLevel()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *t = qobject_cast<T *>(w); t && t->isVisible())
            return t;
    return nullptr;
}

// The shipped User List as the chosen entry's layout, and no export format or folder set.
bool userListWithoutExportSettings(SelectorFixture &f)
{
    // The source folder comes from the environment. If the variable is not set the path is
    // relative to the working directory, and a file that cannot be opened there gives false, which
    // the calling test reports through QVERIFY.
    QFile shipped(QDir(qEnvironmentVariable("TENMORA_SOURCE_DIR")).filePath(QStringLiteral("Reports/User List.rpt")));
    if (!shipped.open(QIODevice::ReadOnly))
        return false;
    f.layout(QStringLiteral("Chosen.rpt"), shipped.readAll());
    // Null is stored for both settings, so a later export finds neither a format nor a folder,
    // whatever the fixture had set up before.
    return f.settings({{QStringLiteral("prFormat"), QVariant()}, {QStringLiteral("prExport"), QVariant()}});
}

}

// Each test opens its own selector, mostly through f.open for a group as listed or f.openOn for a
// group with one given report kind.
class tst_SelectorWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void groupSetsCaptionAndFrame_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("frame");
        QTest::newRow("property") << 0 << "Property Reports" << "fraProperty";
        QTest::newRow("unit") << 1 << "Unit Reports" << "fraUnit";
        QTest::newRow("applicant") << 2 << "Applicant Reports" << "fraApplicant";
        QTest::newRow("tenant") << 3 << "Tenant Reports" << "fraTenant";
        QTest::newRow("arrears") << 4 << "Arrears Reports" << "fraArrears";
        QTest::newRow("rent") << 5 << "Rent Reports" << "fraRent";
        // Group 6 has no heading of its own and falls back to the custom one, as does 13 and with
        // it the range above the last known group, 12.
        QTest::newRow("group 6 is custom") << 6 << "Custom Reports" << "";
        QTest::newRow("export") << 7 << "Export Reports" << "fraPost";
        QTest::newRow("configuration") << 8 << "Configuration Reports" << "";
        QTest::newRow("custom") << 9 << "Custom Reports" << "";
        QTest::newRow("receipt") << 10 << "Receipt Reports" << "fraReceipt";
        QTest::newRow("invoice") << 11 << "Invoice Reports" << "fraInvoice";
        QTest::newRow("wait list") << 12 << "Wait List Reports" << "fraWaitList";
        QTest::newRow("above 12 is custom") << 13 << "Custom Reports" << "";
    }
    void groupSetsCaptionAndFrame()
    {
        QFETCH(int, group);
        QFETCH(QString, caption);
        QFETCH(QString, frame);
        SelectorFixture f;
        // Two entries are listed on purpose: a single one would be chosen as soon as the window
        // opens, and the checks for "nothing chosen" could not hold.
        f.list(group, {{QStringLiteral("One"), 0}, {QStringLiteral("Two"), 0}});
        frmReport &s = f.open(group);
        QCOMPARE(s.windowTitle(), caption);
        QCOMPARE(shownFrame(s), frame);
        QVERIFY(s.isVisible());
        // Several entries: none chosen, no output and nothing to remove.
        QCOMPARE(s.lstReports->count(), 2);
        QVERIFY(s.lstReports->selectedItems().isEmpty());
        QVERIFY(!SelectorFixture::commandsOn(s));
        QVERIFY(!s.mnuFileRemove->isEnabled());
        QCOMPARE(f.dialogs.count(), 0);
    }

    void oneEntryIsChosenAtOnce()
    {
        SelectorFixture f;
        f.list(3, {{QStringLiteral("Tenants"), eRptTenantList}});
        frmReport &s = f.open(3);
        QCOMPARE(s.lstReports->selectedItems().size(), 1);
        QCOMPARE(s.m_enmWhichReport, int(eRptTenantList));
        // The part in brackets comes from the report kind and not from the entry's own name, which
        // is "Tenants" here.
        QCOMPARE(s.fraTenant->title(), QStringLiteral("Tenant Criteria (Tenant List)"));
        QVERIFY(s.mnuFileRemove->isEnabled());
        // A tenant list asks for no further criteria, so being chosen is enough to turn all four
        // output commands on.
        for (QAction *a : {s.mnuFilePrint, s.mnuFilePreview, s.mnuFileExport, s.mnuFileEmail})
            QVERIFY(a->isEnabled());
    }

    void failedSettingsLoadOpensNoSelector()
    {
        SelectorFixture f;
        QVERIFY(f.run(QStringLiteral("DROP TABLE [UserPrintingInfo]")));
        // Called directly and not through f.open, which returns a reference to the open selector;
        // here there must be none. The dropped settings table has to lead to one dialog and no
        // window.
        Report().Open_Reports(f.session.get(), &f.database.connection(), 3, false, 0, 0, f.userId);
        QVERIFY(!frmReport::instance());
        QCOMPARE(f.dialogs.count(), 1);
    }

    void laterOpenSwitchesTheOpenWindow()
    {
        SelectorFixture f;
        frmReport &first = f.open(0);
        frmReport &second = f.open(5);
        // The addresses are compared to show that the second open reuses the window. The caption
        // then has to follow the new group, and one Close_Reports is enough to leave no instance
        // behind.
        QCOMPARE(&first, &second);
        QCOMPARE(second.windowTitle(), QStringLiteral("Rent Reports"));
        Report().Close_Reports();
        QVERIFY(!frmReport::instance());
    }

    // The levels run from 0 for an administrator to 2 for a standard user, and only the last loses
    // Add and Remove. The two are hidden, not merely disabled.
    void standardUserCannotAddOrRemove_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("visible");
        QTest::newRow("administrator") << 0 << true;
        QTest::newRow("power user") << 1 << true;
        QTest::newRow("standard user") << 2 << false;
    }
    void standardUserCannotAddOrRemove()
    {
        QFETCH(int, level);
        QFETCH(bool, visible);
        SelectorFixture f;
        frmReport &s = f.open(0, level);
        QCOMPARE(s.mnuFileAdd->isVisible(), visible);
        QCOMPARE(s.mnuFileRemove->isVisible(), visible);
    }

    void reportsMenuChoosesTheGroup_data()
    {
        // A menu item's number is not its group's number: item 10 opens group 11 and item 11 opens
        // group 10. The rows spell out pairs that differ, so a menu passing its own index on would
        // fail.
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("caption");
        QTest::newRow("invoices") << 10 << 11 << "Invoice Reports";
        QTest::newRow("receipts") << 11 << 10 << "Receipt Reports";
        QTest::newRow("wait list") << 7 << 12 << "Wait List Reports";
        QTest::newRow("exported") << 13 << 7 << "Export Reports";
        QTest::newRow("custom") << 17 << 9 << "Custom Reports";
    }
    void reportsMenuChoosesTheGroup()
    {
        QFETCH(int, item);
        QFETCH(int, group);
        QFETCH(QString, caption);
        SelectorFixture f;
        frmReport &s = f.open(0);
        auto *action = s.findChild<QAction *>(QStringLiteral("mnuReportsSub%1").arg(item));
        QVERIFY(action);
        action->trigger();
        // The chosen group is also kept outside the window in m_intReportGroup, so both that value
        // and the caption have to change.
        QCOMPARE(m_intReportGroup, group);
        QCOMPARE(s.windowTitle(), caption);
    }

    void exportTellsItsOutcome_data()
    {
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<QString>("title");
        QTest::newRow("exported") << true << "Export Successful";
        QTest::newRow("not exported") << false << "Report Export Failure";
    }
    void exportTellsItsOutcome()
    {
        QFETCH(bool, succeeds);
        QFETCH(QString, title);
        SelectorFixture f;
        QVERIFY(f.exportSettings());
        frmReport &s = f.openOn(8, eRptConfigUser);
        // The recording set up here is replaced just below by a procedure that notes the call
        // itself and also plays the outcome of the export.
        f.record(eRptConfigUser);
        Kind_Procedure(eRptConfigUser) = [&](const QVariantList &a) {
            f.calls.append({eRptConfigUser, a});
            // On failure the procedure simply returns without touching the flag. The command has
            // no other sign of failure, so it must clear the flag before the run and read it
            // afterwards.
            if (succeeds) {
                m_blnExported = true;
                m_strExportFile = QStringLiteral("/exports/20240501 1200 - User List.pdf");
            }
        };
        // An earlier export's success does not count for this one.
        m_blnExported = true;
        s.mnuFileExport->trigger();
        QCOMPARE(f.calls.size(), 1);
        // The first argument is skipped; the two after it are the preview and the export flag, so
        // an export runs with false and true.
        QCOMPARE(f.calls[0].arguments.mid(1), (QVariantList{false, true}));
        QCOMPARE(f.dialogs.count(), 1);
        QCOMPARE(f.dialogs.last().title, title);
        if (succeeds)
            QCOMPARE(f.dialogs.last().text, QStringLiteral("The Report has been exported successfully.\r\n\n"
                                                           "/exports/20240501 1200 - User List.pdf"));
        else
            QCOMPARE(f.dialogs.last().text,
                     QStringLiteral("Tenmora was unable to export the report\r\nto the desired format. Please try "
                                    "again.\r\n\nPlease contact Vantrel if this error occurs frequently."));
    }

    // Format and folder set from the Options menu count at once, without reopening the selector.
    void exportWorksOnceItsSettingsAreSaved()
    {
        SelectorFixture f;
        QVERIFY(userListWithoutExportSettings(f));
        frmReport &s = f.openOn(8, eRptConfigUser);
        // The first try has neither format nor folder and must not export. The dialogs it raises
        // are cleared further down, so that only the second try is judged.
        s.mnuFileExport->trigger();
        QVERIFY(!m_blnExported);
        QTemporaryDir out;
        data::Recordset row;
        // The settings are saved straight to the user's row while the selector stays open. The
        // next export must therefore read them afresh, not rely on values taken when the window
        // opened.
        QVERIFY(Open_SettingsRow(QStringLiteral("sprUserExportInfo"), f.userId, &row, QStringLiteral("t")));
        row.setValue(QStringLiteral("prFormat"), 5);
        row.setValue(QStringLiteral("prExport"), out.path());
        QVERIFY(Save_SettingsRow(row, QStringLiteral("t")));
        f.dialogs.clear();
        s.mnuFileExport->trigger();
        QVERIFY(m_blnExported);
        QCOMPARE(f.dialogs.titles(), QStringList{QStringLiteral("Export Successful")});
        // The written file has to lie in the folder saved a moment ago, which shows that the new
        // setting was used and not some default.
        QVERIFY(m_strExportFile.startsWith(out.path()));
    }

    void exportWithoutItsSettingsSaysWhatIsMissing_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QVariant>("format");
        QTest::addColumn<QString>("folder"); // "+" a folder that is there, "?" one that is not
        QTest::addColumn<QString>("missing");
        // Export and Email share one check of the settings, so both go through the same four
        // cases, eight rows in all.
        for (const char *command : {"mnuFileExport", "mnuFileEmail"}) {
            QTest::addRow("%s, nothing set", command)
                << command << QVariant() << "" << "No export format and no export folder are set for your reports.";
            // A format of -1 counts as not set, just like the null in the row above. The folder is
            // a real one, so only the format may be named as missing.
            QTest::addRow("%s, no format", command)
                << command << QVariant(-1) << "+" << "No export format is set for your reports.";
            // A folder of nothing but spaces counts as not set, not as a folder that does not
            // exist.
            QTest::addRow("%s, no folder", command)
                << command << QVariant(5) << "  " << "No export folder is set for your reports.";
            // The format 0 is a valid choice and must not be taken for "none"; only the folder is
            // complained about, with its path put in for %1.
            QTest::addRow("%s, folder gone", command)
                << command << QVariant(0) << "?" << "The export folder \"%1\" does not exist.";
        }
    }
    // Export and Email with the export settings blank say what is missing and where it is set;
    // no report is run, and No leaves it at that.
    void exportWithoutItsSettingsSaysWhatIsMissing()
    {
        QFETCH(QString, command);
        QFETCH(QVariant, format);
        QFETCH(QString, folder);
        QFETCH(QString, missing);
        SelectorFixture f;
        QTemporaryDir out;
        // This path lies inside the fresh temporary folder and is never created, so it is sure not
        // to exist.
        const QString gone = out.filePath(QStringLiteral("gone"));
        if (folder == QLatin1String("+"))
            folder = out.path();
        else if (folder == QLatin1String("?"))
            folder = gone;
        QVERIFY(f.settings({{QStringLiteral("prFormat"), format}, {QStringLiteral("prExport"), folder}}));
        frmReport &s = f.openOn(8, eRptConfigUser);
        f.record(eRptConfigUser);
        QVERIFY(QTest::qWaitForWindowActive(&s));
        // The answer is set before the click, because the question is asked while the click is
        // being handled.
        f.dialogs.answer(Dialogs::Answer::No);
        auto *bar = s.findChild<QToolBar *>(QStringLiteral("tlbReport"));
        QVERIFY(bar);
        // The toolbar button is looked up through its action, so the test presses what the user
        // sees and fails if the action is not on the toolbar.
        auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(s.findChild<QAction *>(command)));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        // The question comes before the report, so nothing may have run by the time the user says
        // No.
        QVERIFY(f.calls.isEmpty());
        QCOMPARE(f.dialogs.titles(), QStringList{QStringLiteral("Export Settings Missing")});
        QCOMPARE(f.dialogs.last().text,
                 missing.arg(gone) + QStringLiteral("\r\nReports are exported in the format and to the folder set "
                                                    "under Options > Export Options.\r\n\nDo you want to set them now?"));
        QCOMPARE(f.dialogs.last().buttons, Dialogs::Buttons::YesNo);
        // Looked for both as a visible window and as a child of the selector, so the options may
        // not have been created at all after No.
        QVERIFY(!topLevel<frmExport>() && !s.findChild<frmExport *>());
        QVERIFY(!topLevel<frmEmail>());
    }

    // Yes opens the Export Options on their Export tab; once a format and a folder are saved
    // there, the same Export writes the report.
    void missingExportSettingsAreSetFromTheQuestion()
    {
        SelectorFixture f;
        QVERIFY(userListWithoutExportSettings(f));
        frmReport &s = f.openOn(8, eRptConfigUser);
        QVERIFY(QTest::qWaitForWindowActive(&s));
        auto *bar = s.findChild<QToolBar *>(QStringLiteral("tlbReport"));
        auto *exportButton = qobject_cast<QToolButton *>(bar->widgetForAction(s.mnuFileExport));
        f.dialogs.answer(Dialogs::Answer::Yes);
        QTest::mouseClick(exportButton, Qt::LeftButton);
        QCOMPARE(f.dialogs.titles(), QStringList{QStringLiteral("Export Settings Missing")});
        QVERIFY(!m_blnExported);
        // The options window is found as a child of the selector. Its opening must not start the
        // export by itself, which the flag just above confirms.
        auto *options = s.findChild<frmExport *>();
        QVERIFY(options && options->isVisible());
        QCOMPARE(options->tabs()->currentIndex(), 0);
        // The options must edit the settings of the signed-on user, or the export that follows
        // would still find nothing.
        QCOMPARE(options->m_lngUserID, f.userId);
        auto *format = options->findChild<QComboBox *>(QStringLiteral("cboExport"));
        auto *folder = options->findChild<QLineEdit *>(QStringLiteral("txtExport"));
        QVERIFY(format && folder);
        format->setFocus();
        // End goes to the last format, XML data, and one step up reaches plain text. Both stops
        // are checked, so a change in the order of the list is noticed here and not at the file
        // name.
        QTest::keyClick(format, Qt::Key_End);
        QCOMPARE(format->currentText(), QStringLiteral("XML data (.xml)"));
        QTest::keyClick(format, Qt::Key_Up);
        QCOMPARE(format->currentText(), QStringLiteral("Plain text (.txt)"));
        QTemporaryDir out;
        folder->setFocus();
        QTest::keyClicks(folder, out.path());
        QTest::mouseClick(options->findChild<QPushButton *>(QStringLiteral("qvbOK")), Qt::LeftButton);
        // The window may close a little after the click and may be hidden or deleted, so the test
        // keeps trying until either is the case.
        QTRY_VERIFY(!s.findChild<frmExport *>() || !s.findChild<frmExport *>()->isVisible());
        f.dialogs.clear();
        QTest::mouseClick(exportButton, Qt::LeftButton);
        QCOMPARE(f.dialogs.titles(), QStringList{QStringLiteral("Export Successful")});
        QVERIFY(m_blnExported);
        QVERIFY(m_strExportFile.startsWith(out.path()));
        QVERIFY(m_strExportFile.endsWith(QLatin1String(".txt")));
        // No recording is set up in this test, so the shipped layout is really run and the text
        // file must hold something.
        QVERIFY(QFileInfo(m_strExportFile).size() > 0);
    }

    void emailOnlyAfterASuccessfulExport_data()
    {
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("exported") << true;
        QTest::newRow("not exported") << false;
    }
    void emailOnlyAfterASuccessfulExport()
    {
        QFETCH(bool, succeeds);
        SelectorFixture f;
        QVERIFY(f.exportSettings());
        frmReport &s = f.openOn(8, eRptConfigUser);
        f.record(eRptConfigUser);
        // The procedure only sets the flag. Email has to go by that flag alone when it decides
        // between showing the mail window and the failure message.
        Kind_Procedure(eRptConfigUser) = [&](const QVariantList &) { m_blnExported = succeeds; };
        bool emailShown = false;
        // The timer is started before the command because the mail window holds up trigger() while
        // it is open. The timer fires inside that wait, notes the window and rejects it; otherwise
        // the test would hang.
        QTimer::singleShot(0, [&] {
            if (auto *mail = topLevel<frmEmail>()) {
                emailShown = true;
                mail->reject();
            }
        });
        s.mnuFileEmail->trigger();
        QCOMPARE(emailShown, succeeds);
        // A successful export before a mail is not announced, unlike a plain Export, which reports
        // its success. Only a failure brings a dialog.
        QCOMPARE(f.dialogs.count(), succeeds ? 0 : 1);
        if (!succeeds)
            QCOMPARE(f.dialogs.last().title, QStringLiteral("Report Export Failure"));
    }

    // A custom entry has nothing that could be exported or mailed. Both commands must end in the
    // one "Custom Report" message, with no procedure called and nothing sent to a printer.
    void customEntryIsNotExportedNorPrinted_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("export") << "mnuFileExport";
        QTest::newRow("email") << "mnuFileEmail";
    }
    void customEntryIsNotExportedNorPrinted()
    {
        QFETCH(QString, command);
        SelectorFixture f;
        frmReport &s = f.openOn(9, eRptCustom);
        f.record(eRptCustom);
        s.findChild<QAction *>(command)->trigger();
        QVERIFY(f.calls.isEmpty());
        QVERIFY(f.printers->printed().isEmpty());
        QCOMPARE(f.dialogs.count(), 1);
        QCOMPARE(f.dialogs.last().title, QStringLiteral("Custom Report"));
    }

    void previewAndPrintPassTheirFlags_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("prPreview");
        QTest::addColumn<bool>("preview");
        QTest::newRow("preview") << "mnuFilePreview" << 0 << true;
        QTest::newRow("print") << "mnuFilePrint" << 0 << false;
        // With prPreview set to 1 the Print command shows a preview instead of printing, while the
        // Preview command in the first row does so even when the setting is 0.
        QTest::newRow("print set to preview") << "mnuFilePrint" << 1 << true;
    }
    void previewAndPrintPassTheirFlags()
    {
        QFETCH(QString, command);
        QFETCH(int, prPreview);
        QFETCH(bool, preview);
        SelectorFixture f;
        // The setting is stored before the selector opens, so it is in place for the command
        // whether it is read at opening or at printing.
        QVERIFY(f.settings({{QStringLiteral("prPreview"), prPreview}}));
        frmReport &s = f.openOn(8, eRptConfigIncome);
        f.record(eRptConfigIncome);
        s.findChild<QAction *>(command)->trigger();
        QCOMPARE(f.calls.size(), 1);
        // After the skipped first argument come the preview flag and the export flag; the latter
        // stays false for both commands.
        QCOMPARE(f.calls[0].arguments.mid(1), (QVariantList{preview, false}));
    }

    void optionsShowTheSignedOnUsersSettings()
    {
        SelectorFixture f;
        frmReport &s = f.open(0);
        s.findChild<QAction *>(QStringLiteral("mnuOptionsSub1"))->trigger();
        auto *printer = topLevel<frmPrinter>();
        QVERIFY(printer);
        QCOMPARE(printer->m_lngUserID, f.userId);
        // The printer options are closed before the next menu item is used, so that the two option
        // windows are checked one at a time.
        printer->close();
        s.findChild<QAction *>(QStringLiteral("mnuOptionsSub3"))->trigger();
        auto *exports = s.findChild<frmExport *>();
        QVERIFY(exports && exports->isVisible());
        QCOMPARE(exports->m_lngUserID, f.userId);
        exports->close();
    }

    void removingTheSecondOfThreeKeepsTheOthersInOrder()
    {
        SelectorFixture f;
        f.list(9, {{QStringLiteral("One"), 0}, {QStringLiteral("Two"), 0}, {QStringLiteral("Three"), 0}});
        frmReport &s = f.open(9);
        // Rows count from 0, so row 1 is the entry "Two".
        s.lstReports->setCurrentRow(1);
        QVERIFY(s.mnuFileRemove->isEnabled());
        s.mnuFileRemove->trigger();
        const QList<ReportListEntry> list = Read_ReportList();
        QCOMPARE(list.size(), 2);
        QCOMPARE(list[0].Name, QStringLiteral("One"));
        QCOMPARE(list[1].Name, QStringLiteral("Three"));
        // The stored list is numbered from 1 without gaps: "Three" moves up into section 2, the
        // count drops to 2, and the old section 3 must be emptied so that no stale entry stays
        // behind.
        QCOMPARE(Read_INIString(QStringLiteral("Reports"), QStringLiteral("Number")), QStringLiteral("2"));
        QCOMPARE(Read_INIString(QStringLiteral("Report #3"), QStringLiteral("Name")), QString());
        QCOMPARE(s.lstReports->count(), 2);
        // After the removal no entry is chosen, so Remove is off until the user picks another one.
        QVERIFY(!s.mnuFileRemove->isEnabled());
    }

    void removingTheOnlyEntryLeavesAnEmptyList()
    {
        SelectorFixture f;
        // A single entry is chosen on opening, so Remove can be triggered without selecting a row
        // first.
        f.list(9, {{QStringLiteral("Only"), eRptCustom}});
        frmReport &s = f.open(9);
        s.mnuFileRemove->trigger();
        // The count is written as "0" and not left out, so an emptied list is stored as such.
        QCOMPARE(Read_INIString(QStringLiteral("Reports"), QStringLiteral("Number")), QStringLiteral("0"));
        QCOMPARE(s.lstReports->count(), 0);
        QVERIFY(!SelectorFixture::commandsOn(s));
        QVERIFY(!s.mnuFileRemove->isEnabled());
    }
};

// Registers the class with the test runner; the .moc include has to follow the class, since the
// generated code needs its full definition.
TENMORA_TEST(tst_SelectorWindow)
#include "tst_SelectorWindow.moc"
