/*
 * Exercises the printer and default-report dialog, the export and email dialog, and the procedures
 * that read and write back a user's settings row. A test plants values in the row, opens a dialog,
 * works its controls by object name, presses OK or Close, and reads the stored fields again. Some
 * dialogs are built on the stack; others are opened through Report, stay open without blocking,
 * and have to be looked up among the application's top-level widgets. Such a dialog would still be
 * found by the next test, so cleanup closes and deletes what is left.
 */
#include "tests/support/TestRegistry.h"
#include "ReportFixture.h"

#include "report/Report.h"
#include "report/core/SettingsDialogs.h"
#include "report/core/frmExport.h"
#include "report/core/frmPrinter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

using namespace modReport;

namespace {

// The object names tie these tests to the dialogs. A control that is renamed, or is not a T, stops
// the whole test program through qFatal, so callers can use the result without a null check.
template <typename T>
T *child(QWidget &w, const char *name)
{
    T *c = w.findChild<T *>(QLatin1String(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

// Show_Printer does not hand its dialog back, so it is found by type. The first match is returned,
// or null if there is none. A hidden dialog that has not been deleted yet matches too, so a caller
// that needs a visible one checks that itself.
frmPrinter *openPrinterDialog()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<frmPrinter *>(w))
            return d;
    return nullptr;
}

// The same search for the export dialog, with the same rule about hidden ones.
frmExport *openExportDialog()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<frmExport *>(w))
            return d;
    return nullptr;
}

void closeAll()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<frmPrinter *>(w) || qobject_cast<frmExport *>(w))
            w->close();
    // A dialog that deletes itself on close only posts an event for it. Sending those events now
    // removes the dialog at once, so that the next test cannot find it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}

class tst_SettingsDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls this after each test and each data row, also when a check has failed, so no
    // dialog is carried over.
    void cleanup() { closeAll(); }
    // Fills the backend column, so the test runs once for each database backend listed there.
    void proceduresReturnAndWriteBackOneRow_data() { TestDatabase::addBackendData(); }
    void proceduresReturnAndWriteBackOneRow();
    void printerDialogOpensOnItsTab_data();
    void printerDialogOpensOnItsTab();
    void printerDialogLoadsAndSaves_data() { TestDatabase::addBackendData(); }
    void printerDialogLoadsAndSaves();
    void storedPrinterIsKeptUnlessPicked();
    void customRentReportStoresNoOrder();
    void nullSettingsLeaveControlsAlone();
    void exportDialogLoadsAndSaves_data() { TestDatabase::addBackendData(); }
    void exportDialogLoadsAndSaves();
    void invalidSenderAddressKeepsTheFocus();
    void okAnswersEnterAndItsLetter_data();
    void okAnswersEnterAndItsLetter();
    void chosenReportLongerThanItsColumnIsRefused_data();
    void chosenReportLongerThanItsColumnIsRefused();
};

void tst_SettingsDialogs::proceduresReturnAndWriteBackOneRow()
{
    QFETCH(QString, backend);
    ReportFixture f(backend);
    QVERIFY2(f.database.isValid(), qPrintable(f.database.problem()));
    // No settings are stored beforehand, so the -1 is what a new row holds. Each of the three
    // procedures has to give exactly one row that includes this field.
    for (const char *procedure : {"sprUserPrintingInfo", "sprUserPrintInfo", "sprUserExportInfo"}) {
        data::Recordset row;
        QVERIFY(Open_SettingsRow(QLatin1String(procedure), f.userId, &row, QStringLiteral("t")));
        QCOMPARE(row.recordCount(), 1);
        QCOMPARE(row.field(QStringLiteral("prTLRange")).toInt(), -1);
    }
    // A new user can run the month's rents report without first choosing its layout.
    data::Recordset fresh;
    QVERIFY(Open_SettingsRow(QStringLiteral("sprUserPrintInfo"), f.userId, &fresh, QStringLiteral("t")));
    QCOMPARE(fresh.field(QStringLiteral("prRentMonth")).toText(), QStringLiteral("Rents.rpt"));
    // A second user's row stays as it was when the first one's is written.
    QVERIFY(f.run(QStringLiteral("INSERT INTO [Users] ([UserName],[Login]) VALUES ('Other','OTHER')")));
    data::Recordset other = f.database.connection().query(QStringLiteral("SELECT [ID] FROM [Users] WHERE [Login]='OTHER'"));
    other.moveFirst();
    data::Recordset otherRow;
    // Opening the settings gives the second user a row as well. Without it the count below would
    // be 1 even if a save wrote to every row.
    QVERIFY(Open_SettingsRow(QStringLiteral("sprUserExportInfo"), other.field(0).toInt(), &otherRow, QStringLiteral("t")));
    data::Recordset row;
    QVERIFY(Open_SettingsRow(QStringLiteral("sprUserExportInfo"), f.userId, &row, QStringLiteral("t")));
    row.setValue(QStringLiteral("prSMTP"), QStringLiteral("mail.vantrel.ca"));
    QVERIFY(Save_SettingsRow(row, QStringLiteral("t")));
    QCOMPARE(f.stored(QStringLiteral("prSMTP")).toString(), QStringLiteral("mail.vantrel.ca"));
    data::Recordset count = f.database.connection().query(
        QStringLiteral("SELECT COUNT(*) FROM [UserPrintingInfo] WHERE [prSMTP] = 'mail.vantrel.ca'"));
    count.moveFirst();
    QCOMPARE(count.field(0).toInt(), 1);
    // A row deleted meanwhile is a failed save, said so.
    QVERIFY(f.run(QStringLiteral("DELETE FROM [UserPrintingInfo] WHERE [User_ID] = ?"), {f.userId}));
    // The recordset still holds the row that is gone from the table, so there is something to save
    // but nothing to update.
    row.setValue(QStringLiteral("prSMTP"), QStringLiteral("other"));
    QVERIFY(!Save_SettingsRow(row, QStringLiteral("frmExport.Save_ExportInfo")));
    // The one box belongs to the failed save; the steps before it raised none.
    QCOMPARE(f.dialogs.count(), 1);
}

void tst_SettingsDialogs::printerDialogOpensOnItsTab_data()
{
    QTest::addColumn<bool>("defaults");
    QTest::addColumn<QString>("tab");
    // The flag passed to Show_Printer decides which tab a newly opened dialog starts on.
    QTest::newRow("default reports") << true << "Invoices";
    QTest::newRow("select printer") << false << "Printer";
}

void tst_SettingsDialogs::printerDialogOpensOnItsTab()
{
    QFETCH(bool, defaults);
    QFETCH(QString, tab);
    ReportFixture f;
    Report r;
    r.Show_Printer(&f.database.connection(), defaults, f.userId);
    frmPrinter *dialog = openPrinterDialog();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible() && !dialog->isModal());
    auto *tabs = child<QTabWidget>(*dialog, "sstPrint");
    // The tab text contains an & for its access key, which is taken out before comparing.
    QCOMPARE(tabs->tabText(tabs->currentIndex()).remove(QLatin1Char('&')), tab);
    // A second call brings the same dialog forward, unchanged.
    r.Show_Printer(&f.database.connection(), !defaults, f.userId);
    QCOMPARE(openPrinterDialog(), dialog);
    QCOMPARE(tabs->tabText(tabs->currentIndex()).remove(QLatin1Char('&')), tab);
    // The second call passed the opposite flag. Opened with true, the dialog stays on Invoices
    // after a call with false, yet m_bolDefault is now false: the flag is updated, the tab is not.
    QCOMPARE(dialog->m_bolDefault, !defaults);
}

void tst_SettingsDialogs::printerDialogLoadsAndSaves()
{
    QFETCH(QString, backend);
    ReportFixture f(backend);
    QVERIFY2(f.database.isValid(), qPrintable(f.database.problem()));
    QVERIFY(f.settings({{QStringLiteral("prName"), QStringLiteral(" Front ")}, {QStringLiteral("prPreview"), 1},
                        {QStringLiteral("prCreditNote"), QStringLiteral(" /r/Credit.rpt ")},
                        {QStringLiteral("prCreditCustom"), 1}, {QStringLiteral("prPaymentRecState"), 1},
                        {QStringLiteral("prRentMonthOrder"), 2}, {QStringLiteral("prTLRange"), 3}}));
    frmPrinter dialog(true, f.userId);
    // The stored " Front " loses only its trailing blank in the label, while the report path below
    // is shown without blanks on either side.
    QCOMPARE(child<QLabel>(dialog, "lblPrinter")->text(), QStringLiteral(" Front"));
    QVERIFY(!child<QCheckBox>(dialog, "chkDefault")->isChecked());
    // A stored printer name is shown in the label and is not selected in the list, so no row is
    // current when the dialog opens.
    QCOMPARE(child<QListWidget>(dialog, "lstNames")->currentRow(), -1);
    QCOMPARE(child<QListWidget>(dialog, "lstNames")->count(), 2);
    QVERIFY(child<QCheckBox>(dialog, "chkPreview")->isChecked());
    // The number in a control's name picks the report: 4 is the credit note, 14 the tenant ledger,
    // 10 the month's rents and 0 the rent invoice. The text box and the custom check box of a
    // report share it.
    QCOMPARE(child<QLineEdit>(dialog, "txtReport4")->text(), QStringLiteral("/r/Credit.rpt"));
    QVERIFY(child<QCheckBox>(dialog, "chkReport4")->isChecked());
    QVERIFY(child<QCheckBox>(dialog, "chkState0")->isChecked());
    // The stored order and range serve directly as positions in their lists, so the order of the
    // entries must not change.
    QCOMPARE(child<QComboBox>(dialog, "cboRentOrder")->currentIndex(), 2);
    QCOMPARE(child<QComboBox>(dialog, "cboTentRange")->currentIndex(), 3);

    child<QLineEdit>(dialog, "txtReport14")->setText(QStringLiteral("  /r/Ledger.rpt  "));
    child<QCheckBox>(dialog, "chkReport4")->setChecked(false);
    child<QCheckBox>(dialog, "chkDefault")->setChecked(true);
    // The label follows the check box at once, before anything is saved.
    QCOMPARE(child<QLabel>(dialog, "lblPrinter")->text(), QStringLiteral(" Default Printer"));
    // click() runs the save before it returns, so the stored values can be read on the next lines.
    child<QPushButton>(dialog, "qvbOK")->click();
    QCOMPARE(f.dialogs.count(), 0);
    QCOMPARE(f.stored(QStringLiteral("prTenantLedger")).toString(), QStringLiteral("/r/Ledger.rpt"));
    QCOMPARE(f.stored(QStringLiteral("prCreditCustom")).toInt(), 0);
    // Choosing the default printer removes the stored name. The range was not touched in the
    // dialog and keeps its 3.
    QCOMPARE(f.stored(QStringLiteral("prName")).toString(), QString());
    QCOMPARE(f.stored(QStringLiteral("prTLRange")).toInt(), 3);
}

void tst_SettingsDialogs::storedPrinterIsKeptUnlessPicked()
{
    ReportFixture f;
    QVERIFY(f.settings({{QStringLiteral("prName"), QStringLiteral("HP LaserJet Office")}}));
    {
        frmPrinter dialog(false, f.userId);
        // OK without picking a printer must not write the empty list selection over the stored
        // name.
        child<QPushButton>(dialog, "qvbOK")->click();
    }
    QCOMPARE(f.stored(QStringLiteral("prName")).toString(), QStringLiteral("HP LaserJet Office"));
    {
        frmPrinter dialog(false, f.userId);
        auto *list = child<QListWidget>(dialog, "lstNames");
        list->setCurrentRow(1);
        // Setting the current row does not emit itemClicked, which a mouse click would, so the
        // signal is sent by hand to trigger the pick.
        Q_EMIT list->itemClicked(list->item(1));
        QCOMPARE(child<QLabel>(dialog, "lblPrinter")->text(), QStringLiteral("Brother Front Desk"));
        // The pick reaches the report engine straight away, not only with OK.
        QCOMPARE(reportengine::Printers::current(), QStringLiteral("Brother Front Desk"));
        child<QPushButton>(dialog, "qvbOK")->click();
    }
    QCOMPARE(f.stored(QStringLiteral("prName")).toString(), QStringLiteral("Brother Front Desk"));
}

void tst_SettingsDialogs::customRentReportStoresNoOrder()
{
    ReportFixture f;
    QVERIFY(f.settings({{QStringLiteral("prRentMonthOrder"), 1}, {QStringLiteral("prTenantLedgerCustom"), 1},
                        {QStringLiteral("prTLRange"), 2}}));
    frmPrinter dialog(true, f.userId);
    auto *order = child<QComboBox>(dialog, "cboRentOrder");
    QCOMPARE(order->currentIndex(), 1);
    // The ledger is marked as custom, so its range box shows no entry although 2 is stored.
    QCOMPARE(child<QComboBox>(dialog, "cboTentRange")->currentIndex(), -1);
    // Ticks the custom box of the rents report, which disables the order list and clears its
    // selection.
    child<QCheckBox>(dialog, "chkReport10")->click();
    QVERIFY(!order->isEnabled());
    QCOMPARE(order->currentIndex(), -1);
    child<QPushButton>(dialog, "qvbOK")->click();
    // Saving writes the cleared selections as -1, so the earlier order 1 and range 2 are lost and
    // do not come back when the custom flag is taken off.
    QCOMPARE(f.stored(QStringLiteral("prRentMonthOrder")).toInt(), -1);
    QCOMPARE(f.stored(QStringLiteral("prTLRange")).toInt(), -1);
    frmPrinter again(true, f.userId);
    // The reopened dialog loads the custom flag as set, so this click clears it. The order list
    // then needs an entry again, and with -1 stored it shows Tenant Number.
    child<QCheckBox>(again, "chkReport10")->click();
    QCOMPARE(child<QComboBox>(again, "cboRentOrder")->currentText(), QStringLiteral("Tenant Number"));
}

// A Null field is skipped on loading, so its control keeps the state it was built with: default
// printer ticked, preview off, an empty server box. Fields with a value still load, as the
// sender's name shows.
void tst_SettingsDialogs::nullSettingsLeaveControlsAlone()
{
    ReportFixture f;
    QVERIFY(f.settings({{QStringLiteral("prName"), QVariant()}, {QStringLiteral("prPreview"), QVariant()},
                        {QStringLiteral("prSMTP"), QVariant()}, {QStringLiteral("prSender"), QStringLiteral(" Pat ")}}));
    frmPrinter printer(false, f.userId);
    QVERIFY(child<QCheckBox>(printer, "chkDefault")->isChecked());
    QCOMPARE(child<QLabel>(printer, "lblPrinter")->text(), QStringLiteral(" Default Printer"));
    QVERIFY(!child<QCheckBox>(printer, "chkPreview")->isChecked());
    frmExport exporter(f.userId);
    QCOMPARE(child<QLineEdit>(exporter, "eqeSMTP")->text(), QString());
    QCOMPARE(child<QLineEdit>(exporter, "eqeName")->text(), QStringLiteral("Pat"));
    QCOMPARE(f.dialogs.count(), 0);
}

void tst_SettingsDialogs::exportDialogLoadsAndSaves()
{
    QFETCH(QString, backend);
    ReportFixture f(backend);
    QVERIFY2(f.database.isValid(), qPrintable(f.database.problem()));
    // Format 3 is the OpenDocument entry. It is checked by its text after loading and as 3 again
    // after saving, so the list and the stored numbers have to stay in step.
    QVERIFY(f.settings({{QStringLiteral("prFormat"), 3}, {QStringLiteral("prExport"), QStringLiteral(" /srv/exports ")},
                        {QStringLiteral("prCopyMe"), 1}}));
    Report r;
    r.Show_Export(&f.database.connection(), f.userId);
    frmExport *dialog = openExportDialog();
    QVERIFY(dialog && !dialog->isModal());
    QCOMPARE(dialog->tabs()->currentIndex(), 0);
    QCOMPARE(child<QComboBox>(*dialog, "cboExport")->currentText(), QStringLiteral("OpenDocument text (.odt)"));
    QCOMPARE(child<QLineEdit>(*dialog, "txtExport")->text(), QStringLiteral("/srv/exports"));
    QVERIFY(child<QCheckBox>(*dialog, "chkCopyMe")->isChecked());
    // Asked for again while open, from the menu or the selector's Email item: the same dialog
    // comes forward on the tab asked for, with what is typed in it.
    child<QLineEdit>(*dialog, "eqeSMTP")->setText(QStringLiteral("typed.vantrel.ca"));
    r.Show_Export(&f.database.connection(), f.userId);
    modReport::Show_ExportDialog(f.userId, 1);
    int open = 0;
    // openExportDialog stops at its first match and would miss a second dialog, so the visible
    // ones are counted here.
    for (QWidget *w : QApplication::topLevelWidgets())
        open += qobject_cast<frmExport *>(w) && w->isVisible() ? 1 : 0;
    QCOMPARE(open, 1);
    QCOMPARE(openExportDialog(), dialog);
    QCOMPARE(dialog->tabs()->currentIndex(), 1);
    QCOMPARE(child<QLineEdit>(*dialog, "eqeSMTP")->text(), QStringLiteral("typed.vantrel.ca"));
    // Folder_Chooser gives access to the one chooser the dialogs use. It is kept here and put back
    // at the end, as the replacement would otherwise answer for later tests too.
    const FolderChooser saved = Folder_Chooser();
    Folder_Chooser() = [](QWidget *, const QString &) { return QString(); };
    child<QPushButton>(*dialog, "qvbExport")->click();
    // An empty answer from the chooser clears the box; the folder loaded from the settings does
    // not stay.
    QCOMPARE(child<QLineEdit>(*dialog, "txtExport")->text(), QString());
    child<QLineEdit>(*dialog, "eqeSMTP")->setText(QStringLiteral(" smtp.vantrel.ca "));
    child<QLineEdit>(*dialog, "eqeEmail")->setText(QStringLiteral("pat@vantrel.ca"));
    // OK saves and closes, so from here on the checks read the database and leave the dialog
    // pointer alone.
    child<QPushButton>(*dialog, "qvbOK")->click();
    QCOMPARE(f.dialogs.count(), 0);
    QCOMPARE(f.stored(QStringLiteral("prFormat")).toInt(), 3);
    QCOMPARE(f.stored(QStringLiteral("prExport")).toString(), QString());
    QCOMPARE(f.stored(QStringLiteral("prSMTP")).toString(), QStringLiteral("smtp.vantrel.ca"));
    QCOMPARE(f.stored(QStringLiteral("prSendEmail")).toString(), QStringLiteral("pat@vantrel.ca"));
    QCOMPARE(f.stored(QStringLiteral("prCopyMe")).toInt(), 1);
    Folder_Chooser() = saved;
}

void tst_SettingsDialogs::invalidSenderAddressKeepsTheFocus()
{
    ReportFixture f;
    // The address contains an @ and still fails the check.
    QVERIFY(f.settings({{QStringLiteral("prSendEmail"), QStringLiteral("p@x")}}));
    frmExport dialog(f.userId);
    dialog.show();
    // Focus moves only in an active window, and the checks below depend on focus moving.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // The address and server boxes are on the second tab, and a control on a hidden page cannot
    // take the focus.
    dialog.tabs()->setCurrentIndex(1);
    auto *email = child<QLineEdit>(dialog, "eqeEmail");
    auto *smtp = child<QLineEdit>(dialog, "eqeSMTP");
    email->setFocus();
    QApplication::processEvents();
    // Entering and leaving checks the stored address, and again at every leave.
    for (int i = 1; i <= 2; ++i) {
        smtp->setFocus();
        // The focus may come back only after further events have run, so this waits for it instead
        // of checking once.
        QTRY_VERIFY(email->hasFocus());
        QCOMPARE(f.dialogs.count(), i);
        QCOMPARE(f.dialogs.last().title, QStringLiteral("Invalid Email Address"));
    }
    // An empty address is allowed: the focus gets away and the count of boxes stays at 2.
    email->clear();
    smtp->setFocus();
    QApplication::processEvents();
    QCOMPARE(f.dialogs.count(), 2);
    // Close leaves without a check.
    email->setText(QStringLiteral("bad"));
    email->setFocus();
    // "bad" would be refused at an ordinary leave. Closing takes the focus away too, but must not
    // hold the user back with a box.
    child<QPushButton>(dialog, "qvbClose")->click();
    QCOMPARE(f.dialogs.count(), 2);
}

void tst_SettingsDialogs::okAnswersEnterAndItsLetter_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("saves");
    QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
    // The keypad sends a key code of its own along with a modifier, so it needs a row besides
    // Return.
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
    QTest::newRow("OK's letter") << int(Qt::Key_K) << int(Qt::AltModifier) << true;
    QTest::newRow("Close's letter") << int(Qt::Key_C) << int(Qt::AltModifier) << false;
}

// The Export / Email Defaults dialog from the keyboard: typed in a box, Enter or OK's letter
// stores what was typed and closes; Close's letter closes and stores nothing.
void tst_SettingsDialogs::okAnswersEnterAndItsLetter()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, saves);
    ReportFixture f;
    QVERIFY(f.settings({{QStringLiteral("prSMTP"), QStringLiteral("old.vantrel.ca")}}));
    // The Report is a temporary that is gone after this line, while the dialog it opened stays.
    Report().Show_Export(&f.database.connection(), f.userId);
    // A QPointer turns null when its dialog is deleted, so the wait after the key press works
    // whether the dialog is only hidden or already gone.
    const QPointer<frmExport> dialog = openExportDialog();
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    dialog->tabs()->setCurrentIndex(1);
    auto *smtp = child<QLineEdit>(*dialog, "eqeSMTP");
    smtp->setFocus();
    QTRY_VERIFY(smtp->hasFocus());
    // With the old text selected, typing replaces it instead of adding to it.
    smtp->selectAll();
    QTest::keyClicks(smtp, QStringLiteral("smtp.vantrel.ca"));
    // The key goes to the text box, where the user would be typing, so the dialog has to pass it
    // on to the right button.
    QTest::keyClick(smtp, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_VERIFY(!dialog || !dialog->isVisible());
    QCOMPARE(f.dialogs.count(), 0);
    QCOMPARE(f.stored(QStringLiteral("prSMTP")).toString(),
             saves ? QStringLiteral("smtp.vantrel.ca") : QStringLiteral("old.vantrel.ca"));
}

void tst_SettingsDialogs::chosenReportLongerThanItsColumnIsRefused_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("taken");
    // 255 characters still fit the column and 256 do not, so the two rows sit on either side of
    // the limit.
    QTest::newRow("as long as the column") << 255 << true;
    QTest::newRow("one past the column") << 256 << false;
}

// A report chosen by Browse goes in whole or not at all: a path the setting cannot keep is
// refused with a box, never cut.
void tst_SettingsDialogs::chosenReportLongerThanItsColumnIsRefused()
{
    QFETCH(int, length);
    QFETCH(bool, taken);
    ReportFixture f;
    QVERIFY(f.settings({{QStringLiteral("prRentInv"), QStringLiteral("/r/Rent.rpt")}}));
    // "/r/" and ".rpt" make up 7 characters, so the filler is 248 long for a path of 255 and 249
    // for one of 256.
    const QString chosen = QStringLiteral("/r/") + QString(length - 7, QLatin1Char('x')) + QStringLiteral(".rpt");
    QCOMPARE(chosen.size(), length);
    const FileChooser saved = File_Chooser();
    // Stands in for the file dialog, which would wait for a user. The path is captured by value,
    // as the function is stored outside this test.
    File_Chooser() = [chosen](QWidget *, const QString &, const QString &, const QString &) { return chosen; };
    frmPrinter dialog(true, f.userId);
    child<QPushButton>(dialog, "qvbBrowse0")->click();
    // Put back right after the click, before a failing check can leave the test and skip it.
    File_Chooser() = saved;
    // After a refusal the box still shows the path loaded from the settings.
    QCOMPARE(child<QLineEdit>(dialog, "txtReport0")->text(), taken ? chosen : QStringLiteral("/r/Rent.rpt"));
    QCOMPARE(f.dialogs.count(), taken ? 0 : 1);
    if (!taken)
        QCOMPARE(f.dialogs.last().title, QStringLiteral("Path Too Long"));
    // OK stores what the box holds, so a refused path does not reach the row and the old one
    // survives the save.
    child<QPushButton>(dialog, "qvbOK")->click();
    QCOMPARE(f.stored(QStringLiteral("prRentInv")).toString(), taken ? chosen : QStringLiteral("/r/Rent.rpt"));
}

TENMORA_TEST(tst_SettingsDialogs)
#include "tst_SettingsDialogs.moc"
