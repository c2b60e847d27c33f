/*
 * Checks the report module's free routines and its Add Report dialog against tables of inputs and
 * expected results. A slot ending in _data fills the table, and the slot it is named after runs
 * once per row. Routines that show boxes or touch the accounting session, files or the registry
 * run under a local ReportFixture, while the plain text, number, date and e-mail routines are
 * called directly. The module works through globals: m_intReportGroup picks the list file and the
 * dialog's kinds, and Save_ReportList writes what m_arrReportList holds, so the group has to be
 * set before a list or dialog is used.
 */
#include "tests/support/TestRegistry.h"
#include "ReportFixture.h"

#include "report/core/ReportList.h"
#include "report/core/SettingsDialogs.h"
#include "report/core/frmAdd.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace modReport;

// Qt Test finds the private slots by name and runs them as declared. The _data suffix is what ties
// a table to its test, so renaming one slot of a pair leaves the other with no rows to fetch.
class tst_LibraryRoutines : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void errorPrintingByNumber_data();
    void errorPrintingByNumber();
    void longAccountingListsShowTheirEnds_data();
    void longAccountingListsShowTheirEnds();
    void replaceSlashes_data();
    void replaceSlashes();
    void formatNumber_data();
    void formatNumber();
    void checkTheDates_data();
    void checkTheDates();
    void isValidEmail_data();
    void isValidEmail();
    void reportListFileByGroup_data();
    void reportListFileByGroup();
    void reportListReadRules_data();
    void reportListReadRules();
    void reportListWriteAndShippedEntries();
    void reportListWriteFailureIsReported();
    void addReportKindsPerGroup_data();
    void addReportKindsPerGroup();
    void addReportChecksAndAdds();
    void addReportKindFollowsTheVisibleChoice();
};

// An empty title marks a number that must stay silent. Only the last row's text carries the
// number, description and procedure handed in; 91, 429 and 20507 have fixed wording.
void tst_LibraryRoutines::errorPrintingByNumber_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("91") << 91 << "Printing Error"
                        << "A Printing error has occured.\r\nPlease ensure that the program is installed corectly.\r\n\n"
                           "Please contact Vantrel if this error occurs frequenly.";
    QTest::newRow("429") << 429 << "Printing Error"
                         << "A Printing error has occured.\r\nPlease ensure that the program is installed corectly.\r\n\n"
                            "Please contact Vantrel if this error occurs frequenly.";
    QTest::newRow("20507") << 20507 << "Receipt Report Not Found"
                           << "The specified receipt report could not be found.\r\n\nPlease ensure that the reports are "
                              "located in a\r\nfolder called 'Reports'. This 'Reports' folder must\r\nbe located within "
                              "the main folder for the application.";
    QTest::newRow("20545 silent") << 20545 << "" << "";
    QTest::newRow("other") << 5 << "Reporting Error"
                           << "5: Bad thing\r\nA Printing error has occured.\r\n\nIn Procedure: DWK Report.modPrint.X.\r\n\n"
                              "Please contact Vantrel if this error occurs frequently.";
}

// The rows share one description and one procedure, so the number alone decides the box. The
// fixture is built anew for each row, which is why the count starts from nothing.
void tst_LibraryRoutines::errorPrintingByNumber()
{
    QFETCH(int, number);
    QFETCH(QString, title);
    QFETCH(QString, text);
    ReportFixture f;
    ErrorPrinting(number, QStringLiteral("Bad thing"), QStringLiteral("modPrint.X"));
    // For the silent number the test must end here, as the checks below read a last box that does
    // not exist.
    if (title.isEmpty()) {
        QCOMPARE(f.dialogs.count(), 0);
        return;
    }
    QCOMPARE(f.dialogs.count(), 1);
    QCOMPARE(f.dialogs.last().title, title);
    QCOMPARE(f.dialogs.last().text, text);
}

// Six pending errors give five boxes. The printing side leaves out the third, showing the first
// two and the last three; the accounting side leaves out the fourth, showing the first three and
// the last two.
void tst_LibraryRoutines::longAccountingListsShowTheirEnds_data()
{
    QTest::addColumn<bool>("printing");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("printing messenger") << true << QStringList{"E1", "E2", "E4", "E5", "E6"};
    QTest::newRow("accounting messenger") << false << QStringList{"E1", "E2", "E3", "E5", "E6"};
}

// Pending accounting errors take the place of the caller's own message: 20507 would otherwise
// bring up the receipt box, but here each box has the accounting title. Showing the errors also
// empties the session's list.
void tst_LibraryRoutines::longAccountingListsShowTheirEnds()
{
    QFETCH(bool, printing);
    QFETCH(QStringList, shown);
    ReportFixture f;
    for (int i = 1; i <= 6; ++i)
        f.session->errors().add(1, QStringLiteral("E%1").arg(i));
    if (printing)
        ErrorPrinting(20507, QStringLiteral("ignored"), QStringLiteral("modReceipt.Print_PaymentReceipt"));
    else
        ErrorACCPAC(1, QStringLiteral("ignored"), QStringLiteral("modPrint.X"));
    QStringList seen;
    for (const auto &box : f.dialogs.shown()) {
        QCOMPARE(box.title, Messengers::report().accountingTitle);
        // A box reads "1: E6", a line end, then the procedure. Cutting after the first ": " and
        // before the first carriage return leaves "E6", ready to compare in order.
        seen << box.text.section(QLatin1String(": "), 1).section(QLatin1Char('\r'), 0, 0);
    }
    QCOMPARE(seen, shown);
    QCOMPARE(f.session->errors().count(), 0);
    // The number shown is the error's own 1 and not the 20507 handed in, while the procedure is
    // still the caller's.
    if (printing)
        QCOMPARE(f.dialogs.last().text, QStringLiteral("1: E6\r\nIn procedure modReceipt.Print_PaymentReceipt."));
}

// Outer blanks go, inner ones stay, and either slash turns into an underscore. A title of blanks
// alone comes back empty, so a caller cannot count on getting a usable name.
void tst_LibraryRoutines::replaceSlashes_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("expected");
    QTest::newRow("date") << "  Rent Roll 01/2024  " << "Rent Roll 01_2024";
    QTest::newRow("both slashes") << "a\\b/c" << "a_b_c";
    QTest::newRow("blanks only") << "    " << "";
}

void tst_LibraryRoutines::replaceSlashes()
{
    QFETCH(QString, title);
    QFETCH(QString, expected);
    QCOMPARE(Replace_Slashes(title), expected);
}

// Places of 0 and 2 are taken as asked, while 7 and -1 both fall back to five. With no decimals
// 1234.5 becomes 1,235, so the half goes up here and not to the even 1,234.
void tst_LibraryRoutines::formatNumber_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("two") << QVariant(1234.5) << 2 << QVariant(QStringLiteral("1,234.50"));
    QTest::newRow("none") << QVariant(1234.5) << 0 << QVariant(QStringLiteral("1,235"));
    QTest::newRow("seven gives five") << QVariant(1.5) << 7 << QVariant(QStringLiteral("1.50000"));
    QTest::newRow("minus one gives five") << QVariant(2) << -1 << QVariant(QStringLiteral("2.00000"));
    // Null stays Null; it does not turn into "0.00" or an empty text.
    QTest::newRow("Null") << QVariant() << 2 << QVariant();
}

void tst_LibraryRoutines::formatNumber()
{
    QFETCH(QVariant, value);
    QFETCH(int, decimals);
    QFETCH(QVariant, expected);
    // The comma and the point in the expected texts are those of US English, so the locale is
    // fixed for machines set up otherwise. The default is process-wide and stays set after this
    // test.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(Format_Number(value, decimals), expected);
}

// The rows mark out two limits around b. The start may equal b, but a day later fails. A real end
// date one second before b fails as well, even with the start at a.
void tst_LibraryRoutines::checkTheDates_data()
{
    QTest::addColumn<QVariant>("end");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<bool>("expected");
    const QDateTime a(QDate(2024, 5, 1), QTime(0, 0));
    const QDateTime b(QDate(2024, 5, 20), QTime(10, 0));
    // The 1899 date counts as no end date, just as Null does in the next row; taken literally it
    // would lie long before b and fail.
    QTest::newRow("no date, start at B") << QVariant(QDateTime(QDate(1899, 12, 31), QTime(0, 0))) << b << true;
    QTest::newRow("Null, start after B") << QVariant() << b.addDays(1) << false;
    QTest::newRow("end after B, start at A") << QVariant(b.addDays(3)) << a << true;
    QTest::newRow("end a second before B") << QVariant(b.addSecs(-1)) << a << false;
}

void tst_LibraryRoutines::checkTheDates()
{
    QFETCH(QVariant, end);
    QFETCH(QDateTime, start);
    QFETCH(bool, expected);
    // The end comes first and the start last, with the two limits between them. Those limits
    // repeat a and b from the table, so a change there must be made here too.
    QCOMPARE(Check_TheDates(end, QDateTime(QDate(2024, 5, 1), QTime(0, 0)), QDateTime(QDate(2024, 5, 20), QTime(10, 0)),
                            start),
             expected);
}

// Addresses may be joined by semicolons with blanks around them, but one bad part fails the whole
// text: a trailing semicolon leaves an empty last part. Single letters are enough before the at
// sign and after the last dot.
void tst_LibraryRoutines::isValidEmail_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("plain") << "pat.reed@vantrel.ca" << true;
    QTest::newRow("two joined") << "pat@vantrel.ca;lee@vantrel.ca" << true;
    QTest::newRow("trailing separator") << "pat@vantrel.ca;" << false;
    QTest::newRow("one-letter local part") << "p@vantrel.ca" << true;
    QTest::newRow("one-letter last part") << "pat@vantrel.c" << true;
    QTest::newRow("blanks around") << "  pat@vantrel.ca ; lee@vantrel.ca  " << true;
    QTest::newRow("blank inside") << "pat reed@vantrel.ca" << false;
    QTest::newRow("empty") << "" << false;
}

void tst_LibraryRoutines::isValidEmail()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(IsValid_Email(text), valid);
}

// Groups 6, 9 and 40 land in the same custom file, so a number without a file of its own is no
// error.
void tst_LibraryRoutines::reportListFileByGroup_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("file");
    QTest::newRow("0") << 0 << "Property Reports.ini";
    QTest::newRow("5") << 5 << "Rent Reports.ini";
    QTest::newRow("11") << 11 << "Invoice Reports.ini";
    QTest::newRow("12") << 12 << "Wait List Reports.ini";
    QTest::newRow("6") << 6 << "Custom Reports.ini";
    QTest::newRow("9") << 9 << "Custom Reports.ini";
    QTest::newRow("40") << 40 << "Custom Reports.ini";
}

void tst_LibraryRoutines::reportListFileByGroup()
{
    QFETCH(int, group);
    QFETCH(QString, file);
    ReportFixture f;
    // The group reaches Return_ReportINIFile through this global and not as an argument. The test
    // lays down no list file, since only the path is asked for.
    m_intReportGroup = group;
    QCOMPARE(Return_ReportINIFile(), QDir(f.reports.path()).filePath(file));
}

// Section and key names match in any letter case. A type is read from the front of its text, so "7
// list" gives 7 and "abc" gives 0. A count that is missing, zero or negative gives an empty list,
// even if a section follows.
void tst_LibraryRoutines::reportListReadRules_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<int>>("types");
    QTest::newRow("no file") << QByteArray() << QStringList() << QList<int>();
    QTest::newRow("no Number") << QByteArray("[Reports]\n") << QStringList() << QList<int>();
    QTest::newRow("Number 0") << QByteArray("[Reports]\nNumber=0\n[Report #1]\nName=A\n") << QStringList() << QList<int>();
    QTest::newRow("Number negative") << QByteArray("[reports]\nnumber=-2\n") << QStringList() << QList<int>();
    // Number counts positions, not sections found. With 3 announced and the second section absent,
    // a blank entry of type 0 keeps its place, so C stays third and still matches Report #3.
    QTest::newRow("missing section") << QByteArray("[Reports]\nNumber=3\n[Report #1]\nName=A\nType=12\n"
                                                   "[REPORT #3]\nname=C\nType=7 list\n")
                                     << QStringList{"A", "", "C"} << QList<int>{12, 0, 7};
    QTest::newRow("type not a number") << QByteArray("[Reports]\nNumber=1\n[Report #1]\nName=X\nType=abc\n")
                                       << QStringList{"X"} << QList<int>{0};
    // A half goes to the even neighbour, so 12.5 falls to 12 while 13.5 rises to 14.
    QTest::newRow("type half rounds to even") << QByteArray("[Reports]\nNumber=2\n[Report #1]\nName=A\nType=12.5\n"
                                                            "[Report #2]\nName=B\nType=13.5\n")
                                              << QStringList{"A", "B"} << QList<int>{12, 14};
    // The list ends after the last section present. Filling up to the count with blanks, as for
    // the gap above, would mean a thousand million entries.
    QTest::newRow("huge Number lists the sections there are")
        << QByteArray("[Reports]\nNumber=1000000000\n[Report #1]\nName=A\nType=12\n[Report #2]\nName=B\nType=3\n")
        << QStringList{"A", "B"} << QList<int>{12, 3};
}

void tst_LibraryRoutines::reportListReadRules()
{
    QFETCH(QByteArray, ini);
    QFETCH(QStringList, names);
    QFETCH(QList<int>, types);
    ReportFixture f;
    // Group 5 makes the reader look for Rent Reports.ini, so this number and the file name below
    // belong together. An empty table entry writes no file at all.
    m_intReportGroup = 5;
    if (!ini.isEmpty())
        f.layout(QStringLiteral("Rent Reports.ini"), ini);
    const auto list = Read_ReportList();
    QStringList gotNames;
    QList<int> gotTypes;
    for (const auto &e : list) {
        gotNames << e.Name;
        gotTypes << e.Type;
    }
    QCOMPARE(gotNames, names);
    QCOMPARE(gotTypes, types);
    // Faulty lists are read in silence; a box in any row is a failure.
    QCOMPARE(f.dialogs.count(), 0);
}

void tst_LibraryRoutines::reportListWriteAndShippedEntries()
{
    ReportFixture f;
    m_intReportGroup = 3;
    // This path has 303 characters, three for "/r/" and 300 more, and only the first 255 come back
    // when it is read.
    const QString longPath = QStringLiteral("/r/") + QString(300, QLatin1Char('x'));
    m_arrReportList = {{QStringLiteral("Tenant List"), QStringLiteral("Tenant List.rpt"), 7},
                       {QStringLiteral("Long"), longPath, 0}};
    QVERIFY(Save_ReportList());
    QCOMPARE(Read_INIString(QStringLiteral("reports"), QStringLiteral("NUMBER")), QStringLiteral("2"));
    const auto list = Read_ReportList();
    QCOMPARE(list.size(), 2);
    QCOMPARE(list[0].Type, 7);
    QCOMPARE(list[1].Location, longPath.left(255));
    // A shipped entry names its layout inside the report folder, wherever that is installed.
    QCOMPARE(Resolve_ReportLocation(list[0].Location), QDir(f.reports.path()).filePath(QStringLiteral("Tenant List.rpt")));
    QCOMPARE(Resolve_ReportLocation(QStringLiteral("/abs/A.rpt")), QStringLiteral("/abs/A.rpt"));
    // Removing rewrites the count; sections beyond it may stay, unread.
    QVERIFY(Delete_INISection(QStringLiteral("Report #1")) && Delete_INISection(QStringLiteral("Report #2")));
    m_arrReportList.removeFirst();
    QVERIFY(Save_ReportList());
    QCOMPARE(Read_ReportList().size(), 1);
    QCOMPARE(Read_ReportList().first().Name, QStringLiteral("Long"));
}

void tst_LibraryRoutines::reportListWriteFailureIsReported()
{
    ReportFixture f;
    // The report folder now points to a path that was never created, so the list file cannot be
    // written. The save has to return false and show exactly one box.
    MachineRegistry::write(QLatin1String(MachineRegistry::ProgramKey), QStringLiteral("ReportFolder"),
                           f.reports.filePath(QStringLiteral("not there")));
    m_arrReportList = {{QStringLiteral("A"), QStringLiteral("/a.rpt"), 0}};
    QVERIFY(!Save_ReportList());
    QCOMPARE(f.dialogs.titles(), QStringList{QStringLiteral("Reporting Error")});
}

// The kind number sits in each item's data and is not its position: Property Assets is at index 2
// but has kind 25, and the receipt kinds run 28, 34, 29, 35.
void tst_LibraryRoutines::addReportKindsPerGroup_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QList<int>>("kinds");
    QTest::newRow("property") << 0 << "Add Report - Property"
                              << QStringList{"Property List", "Property Details", "Property Assets"} << QList<int>{1, 2, 25};
    QTest::newRow("tenant") << 3 << "Add Report - Tenent" << QStringList{"Tenant List", "Tenant Details"} << QList<int>{7, 8};
    QTest::newRow("receipts") << 10 << "Add Report - Receipts"
                              << QStringList{"Payment Receipts", "Payment Receipts with Statement", "Prepayment Receipts",
                                             "Prepayment Receipts with Statement"}
                              << QList<int>{28, 34, 29, 35};
    // Group 12 has a list file of its own, yet the dialog treats it like the unknown group 99:
    // custom caption and no kinds.
    QTest::newRow("wait list") << 12 << "Add Report - Custom" << QStringList() << QList<int>();
    QTest::newRow("unlisted") << 99 << "Add Report - Custom" << QStringList() << QList<int>();
}

void tst_LibraryRoutines::addReportKindsPerGroup()
{
    QFETCH(int, group);
    QFETCH(QString, caption);
    QFETCH(QStringList, items);
    QFETCH(QList<int>, kinds);
    ReportFixture f;
    // This must come before the dialog is built, since caption and kinds are expected right after
    // construction, without showing it.
    m_intReportGroup = group;
    frmAdd dialog;
    QCOMPARE(dialog.windowTitle(), caption);
    auto *list = dialog.findChild<QComboBox *>(QStringLiteral("cboPipe"));
    QStringList gotItems;
    QList<int> gotKinds;
    for (int i = 0; i < list->count(); ++i) {
        gotItems << list->itemText(i);
        gotKinds << list->itemData(i).toInt();
    }
    QCOMPARE(gotItems, items);
    QCOMPARE(gotKinds, kinds);
    // With no kinds to offer, the pipe choice is disabled. The custom choice starts out checked in
    // each group.
    QCOMPARE(dialog.findChild<QRadioButton *>(QStringLiteral("optPipe"))->isEnabled(), !items.isEmpty());
    QVERIFY(dialog.findChild<QRadioButton *>(QStringLiteral("optCustom"))->isChecked());
}

// Tries an empty path, one in the wrong letter case and a good one padded with blanks, then the
// same file again in a new dialog. The box count goes 1, 2 and stays at 2 for the accepted click.
void tst_LibraryRoutines::addReportChecksAndAdds()
{
    ReportFixture f;
    m_intReportGroup = 5;
    const QString file = f.layout(QStringLiteral("Rent List.rpt"), ListLayout);
    QListWidget selector;
    FileChooser saved;
    {
        frmAdd dialog(&selector);
        auto *box = dialog.findChild<QLineEdit *>(QStringLiteral("txtFile"));
        auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("qvbOK"));
        ok->click();
        QCOMPARE(f.dialogs.titles(), QStringList{QStringLiteral("Invalid File")});
        box->setText(file.toUpper());
        ok->click();
        QCOMPARE(f.dialogs.count(), 2);
        box->setText(QStringLiteral("  ") + file + QStringLiteral(" "));
        ok->click();
        QCOMPARE(f.dialogs.count(), 2);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    QCOMPARE(selector.count(), 1);
    // The list shows the file name without folder and extension, while the saved Location is the
    // full path with the padding gone. Type 0 is what the custom choice gives.
    QCOMPARE(selector.item(0)->text(), QStringLiteral("Rent List"));
    QCOMPARE(Read_INIString(QStringLiteral("Reports"), QStringLiteral("Number")), QStringLiteral("1"));
    QCOMPARE(Read_INIString(QStringLiteral("Report #1"), QStringLiteral("Location")), file);
    QCOMPARE(Read_INIString(QStringLiteral("Report #1"), QStringLiteral("Type")), QStringLiteral("0"));
    {
        // The same path again is refused; browsing gives the name.
        saved = File_Chooser();
        QString filter;
        // The Browse button calls whatever File_Chooser() holds, so this answers it without a real
        // file window. The lambda's own f hides the fixture, and filter is captured by reference
        // to be checked below.
        File_Chooser() = [&](QWidget *, const QString &, const QString &, const QString &f) {
            filter = f;
            return file;
        };
        frmAdd dialog(&selector);
        dialog.findChild<QPushButton *>(QStringLiteral("qvbBrowse"))->click();
        // The filter names no engine product.
        QCOMPARE(filter.section(QLatin1String(";;"), 0, 0), QStringLiteral("Report Files (*.rpt)"));
        dialog.findChild<QPushButton *>(QStringLiteral("qvbOK"))->click();
        QCOMPARE(f.dialogs.last().title, QStringLiteral("Report Already Exists"));
        QCOMPARE(m_arrReportList.size(), 1);
    }
    // The replacement refers to filter, which ended with the block above, so the earlier function
    // has to be back before anything browses again.
    File_Chooser() = saved;
}

void tst_LibraryRoutines::addReportKindFollowsTheVisibleChoice()
{
    ReportFixture f;
    m_intReportGroup = 0;
    const QString file = f.layout(QStringLiteral("Props.rpt"), ListLayout);
    frmAdd dialog;
    dialog.show();
    auto *pipe = dialog.findChild<QRadioButton *>(QStringLiteral("optPipe"));
    auto *custom = dialog.findChild<QRadioButton *>(QStringLiteral("optCustom"));
    auto *kinds = dialog.findChild<QComboBox *>(QStringLiteral("cboPipe"));
    auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("qvbOK"));
    auto *box = dialog.findChild<QLineEdit *>(QStringLiteral("txtFile"));
    pipe->click();
    // With the pipe choice on and no kind picked yet, OK is locked.
    QVERIFY(!ok->isEnabled());
    kinds->setCurrentIndex(2);
    // Qt emits activated for a choice made by the user and not for setCurrentIndex, so the signal
    // is sent by hand to let the dialog react.
    Q_EMIT kinds->activated(2);
    QVERIFY(ok->isEnabled());
    QCOMPARE(dialog.reportType(), 25);
    // Clicking into the file box keeps the kind the list shows.
    box->setFocus();
    // Window activation can arrive through the event queue, so the queue is run before checking
    // that the focus change left the kind alone.
    QApplication::processEvents();
    box->setText(file);
    QCOMPARE(dialog.reportType(), 25);
    custom->click();
    // Going back to custom clears the pick, so the earlier 25 cannot slip into the entry; the type
    // is 0 and OK needs no kind.
    QCOMPARE(kinds->currentIndex(), -1);
    QVERIFY(ok->isEnabled());
    QCOMPARE(dialog.reportType(), 0);
    pipe->click();
    kinds->setCurrentIndex(0);
    Q_EMIT kinds->activated(0);
    ok->click();
    QCOMPARE(m_arrReportList.size(), 1);
    // Index 0 of the property group is kind 1, so it is the kind that gets stored and not the
    // position in the list.
    QCOMPARE(m_arrReportList.first().Type, 1);
    QCOMPARE(m_arrReportList.first().Name, QStringLiteral("Props"));
}

// The class is declared in a .cpp file, so its moc output has to be included after it, at the end.
TENMORA_TEST(tst_LibraryRoutines)
#include "tst_LibraryRoutines.moc"
