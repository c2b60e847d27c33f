/*
 * Runs LayoutChecks over two kinds of report layout. The .rpt files of the Reports folder must
 * give no fault at all, while small layouts put together in memory are each wrong in one respect,
 * and the fault reported must say which. A layout passes as XML through Layout::parse or
 * Layout::load, then through a check that returns its faults as lines of text, and the test
 * compares that text. Sound samples stand beside the broken ones, so a check that complains about
 * everything fails too.
 */
#include "LayoutChecks.h"
#include "common/DisplayHelpers.h"
#include "tests/support/TestRegistry.h"

#include <QDate>
#include <QDir>
#include <QtTest>

using namespace reportengine;

namespace {

// The folder is found through an environment variable. When that is unset the path is relative to
// the working directory, and the test for an empty file list fails unless a Reports folder happens
// to lie there.
QString reportsFolder()
{
    return QDir(qEnvironmentVariable("TENMORA_SOURCE_DIR")).filePath(QStringLiteral("Reports"));
}

// A sound layout to break one way at a time.
QByteArray layoutWith(const QByteArray &header, const QByteArray &detail, const QByteArray &summary)
{
    // The three parts go in as raw XML, unescaped, so each must be well formed by itself. The text
    // margin="36" is searched for and replaced by layoutIsCheckedOnEveryPaper: change it here and
    // that replacement finds nothing.
    return QByteArray(R"(<layout name="Check" margin="36"><pageHeader height="16">)") + header
           + R"(</pageHeader><detail height="14">)" + detail + R"(</detail><summary height="16">)" + summary
           + R"(</summary></layout>)";
}

// Header, detail and summary share two columns: names at 0 to 120 and amounts at 130 to 210. A
// sample that changes one box therefore breaks only what it means to break.
const QByteArray SoundHeader = R"(<text x="0" width="120" bold="true">Tenant Name</text>)"
                               R"(<text x="130" width="80" bold="true" align="right">Outstanding</text>)";
// Kept apart from SoundDetail so that samples can put other name columns in front of the same
// amount.
const QByteArray AmountField = R"(<field name="Amount Outstanding" x="130" width="80" format="amount" align="right"/>)";
// Must stay below AmountField: objects at namespace scope in one source file are initialised in
// the order they are defined, and this one copies the other's text.
const QByteArray SoundDetail = R"(<field name="Tenant Name" x="0" width="120"/>)" + AmountField;
// Same x, width and font as AmountField, because the checks compare a total with the amounts it
// adds up.
const QByteArray SoundSummary = R"(<sum name="Amount Outstanding" x="130" width="80" format="amount" align="right"/>)";

}

// Qt Test runs the slot ending in _data first, then its partner once for each row. The names and
// types given to QFETCH must match the columns added there.
class tst_Layouts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Also fills the rows for everyShippedLayoutPrintsItsLargestNumbersWhole, so a column added
    // here reaches both tests.
    void everyShippedLayoutShowsWhole_data()
    {
        QTest::addColumn<QString>("path");
        const QDir dir(reportsFolder());
        const QStringList files = dir.entryList({QStringLiteral("*.rpt")}, QDir::Files, QDir::Name);
        // An empty list would give no rows, and so no layout checked; a wrong folder has to fail
        // here instead.
        QVERIFY2(!files.isEmpty(), qPrintable(dir.path()));
        for (const QString &file : files)
            QTest::newRow(qPrintable(file)) << dir.filePath(file);
    }
    void everyShippedLayoutShowsWhole()
    {
        QFETCH(QString, path);
        const QStringList faults = LayoutChecks::checkFile(path);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // Every amount, count and total of a shipped layout prints whole at the largest a report
    // prints, on every paper, as drawn and in the PDF.
    void everyShippedLayoutPrintsItsLargestNumbersWhole_data() { everyShippedLayoutShowsWhole_data(); }
    // Faults are gathered over all the papers before the verdict, so one run shows everything
    // wrong with a layout. Each line starts with the paper's key, for example "A4: ".
    void everyShippedLayoutPrintsItsLargestNumbersWhole()
    {
        QFETCH(QString, path);
        EngineError error;
        const auto layout = Layout::load(path, error);
        // QVERIFY2 returns from the test when it fails, so the layout is not dereferenced below if
        // loading gave none.
        QVERIFY2(layout, qPrintable(error.description));
        QStringList faults;
        for (const QPageSize &paper : LayoutChecks::papers())
            for (const QString &fault : LayoutChecks::checkLargestNumbers(*layout, paper))
                faults << paper.key() + QStringLiteral(": ") + fault;
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The page as printed is read back from its PDF: neighbours that print closer than a space
    // and a number printed below 60 % of its font are caught.
    void printedPageIsChecked_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("fault");   // a pattern; empty: none
        QTest::newRow("sound") << layoutWith(SoundHeader, SoundDetail, SoundSummary) << QString();
        // Amount Paid starts at 210, just where Amount Outstanding ends (130 + 80). Boxes that
        // touch are no fault as long as the printed numbers keep their distance.
        QTest::newRow("amounts side by side")
            << layoutWith(SoundHeader, SoundDetail + R"(<field name="Amount Paid" x="210" width="80" format="amount" align="right"/>)",
                          SoundSummary)
            << QString();
        // Starting at 200, this box reaches 10 units into its neighbour, which ends at 210. The
        // pattern accepts either wording, since the collision may be reported in two ways.
        QTest::newRow("amounts over each other")
            << layoutWith(SoundHeader, SoundDetail + R"(<field name="Amount Paid" x="200" width="80" format="amount" align="right"/>)",
                          SoundSummary)
            << "less than a space|where no box prints it";
        // The amount has 35 units in place of 80, while the total keeps its sound width. The
        // pattern escapes the brackets of the field's name and leaves the percentage open with
        // \d+, as only the wording matters here.
        QTest::newRow("amount far too narrow")
            << layoutWith(SoundHeader,
                          R"(<field name="Tenant Name" x="0" width="120"/>)"
                          R"(<field name="Amount Outstanding" x="130" width="35" format="amount" align="right"/>)",
                          R"(<sum name="Amount Outstanding" x="130" width="80" format="amount" align="right"/>)")
            << "\\[Amount Outstanding\\]: \"999,999,999.99\" is printed at \\d+ % of its font";
    }
    // An empty pattern demands no fault at all. Otherwise the pattern has to match somewhere in
    // the joined faults, and further faults beside it are tolerated.
    void printedPageIsChecked()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, fault);
        EngineError error;
        const auto layout = Layout::parse(xml, error);
        QVERIFY2(layout, qPrintable(error.description));
        const QString faults = LayoutChecks::checkLargestNumbers(*layout, QPageSize(QPageSize::Letter)).join(QLatin1Char('\n'));
        if (fault.isEmpty())
            QVERIFY2(faults.isEmpty(), qPrintable(faults));
        else
            QVERIFY2(faults.contains(QRegularExpression(fault)), qPrintable(faults));
    }

    void brokenLayoutIsCaught_data()
    {
        QTest::addColumn<QByteArray>("xml");
        // Plain text here, not a pattern as in printedPageIsChecked_data: as a regular expression,
        // "[Amount Outstanding]" would match a single character. Qt Test stores a bare literal
        // streamed into a row as a QString, which is the type of this column.
        QTest::addColumn<QString>("fault");
        QTest::newRow("sound") << layoutWith(SoundHeader, SoundDetail, SoundSummary) << QString();
        // Only the caption's box shrinks, from 80 to 30 units; the amounts below it stay sound.
        QTest::newRow("caption cut")
            << layoutWith(R"(<text x="0" width="120" bold="true">Tenant Name</text>)"
                          R"(<text x="130" width="30" bold="true" align="right">Outstanding</text>)",
                          SoundDetail, SoundSummary)
            << "\"Outstanding\" is cut";
        // The name box now ends at 150, 20 units past the start of the amount at 130. The fault
        // names the box that is run into.
        QTest::newRow("boxes overlap")
            << layoutWith(SoundHeader,
                          R"(<field name="Tenant Name" x="0" width="150"/>)"
                          R"(<field name="Amount Outstanding" x="130" width="80" format="amount" align="right"/>)",
                          SoundSummary)
            << "overlaps [Amount Outstanding]";
        // This check measures with "-9,999.99", a shorter number than the "999,999,999.99" of the
        // printed page, hence a box of 25 units here against 35 there.
        QTest::newRow("amount cut")
            << layoutWith(SoundHeader,
                          R"(<field name="Tenant Name" x="0" width="120"/>)"
                          R"(<field name="Amount Outstanding" x="130" width="25" format="amount" align="right"/>)",
                          SoundSummary)
            << "[Amount Outstanding] at x=130: \"-9,999.99\" is cut";
        // A column of surnames or given names holds a usual long one whole; a whole name in
        // one column (the sound layout's) may still end in "…".
        QTest::newRow("surname cut")
            << layoutWith(SoundHeader, R"(<field name="Last Name" x="0" width="30"/>)" + AmountField, SoundSummary)
            << "[Last Name] at x=0: \"Richardson\" is cut";
        QTest::newRow("given name cut")
            << layoutWith(SoundHeader, R"(<field name="First Name" x="0" width="30"/>)" + AmountField, SoundSummary)
            << "[First Name] at x=0: \"Christopher\" is cut";
        // The counterpart of the two rows above: surnames at 0 to 64 and given names at 66 to 126
        // are wide enough, and both end before the amount at 130.
        QTest::newRow("names whole")
            << layoutWith(SoundHeader,
                          R"(<field name="Last Name" x="0" width="64"/><field name="First Name" x="66" width="60"/>)" + AmountField,
                          SoundSummary)
            << QString();
        // The box ends at 500 + 80 = 580, far right of the 210 where the sound columns end.
        QTest::newRow("past the page")
            << layoutWith(SoundHeader, SoundDetail,
                          R"(<sum name="Amount Outstanding" x="500" width="80" format="amount" align="right"/>)")
            << "runs past the page's printable width";
        // The box is 5 units high in a detail band of 14, so its own height is at fault and not
        // the band's.
        QTest::newRow("box lower than its font")
            << layoutWith(SoundHeader,
                          R"(<field name="Tenant Name" x="0" width="120" height="5"/>)"
                          R"(<field name="Amount Outstanding" x="130" width="80" format="amount" align="right"/>)",
                          SoundSummary)
            << "lower than its font";
        // The right edge stays at 150 + 60 = 210, in line with the amounts; only the width
        // differs, 60 against 80.
        QTest::newRow("total narrower than its amounts")
            << layoutWith(SoundHeader, SoundDetail,
                          R"(<sum name="Amount Outstanding" x="150" width="60" format="amount" align="right"/>)")
            << "total narrower than its amounts";
        // Position and width equal those of the amounts, so the font size is the only difference
        // left to find.
        QTest::newRow("total in a smaller font")
            << layoutWith(SoundHeader, SoundDetail,
                          R"(<sum name="Amount Outstanding" x="130" width="80" format="amount" align="right" size="7"/>)")
            << "total not in the font of its amounts";
    }
    void brokenLayoutIsCaught()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, fault);
        EngineError error;
        const auto layout = Layout::parse(xml, error);
        QVERIFY2(layout, qPrintable(error.description));
        const QStringList faults = LayoutChecks::check(*layout);
        if (fault.isEmpty())
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        else
            QVERIFY2(faults.join(QLatin1Char('\n')).contains(fault), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // A field is known as a date by what the report puts in it, whatever its name: the widest
    // date must then show whole.
    void dateIsKnownByItsData_data()
    {
        // The column's type is QVariant, so each value is wrapped in one by hand; streamed bare, a
        // QDate or QString would not match the column's type.
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("cut");
        QTest::newRow("date as text") << QVariant(Display_Date(QDate(2026, 12, 15), 0)) << true;
        QTest::newRow("date as fixed-width text") << QVariant(Display_Date(QDate(2026, 12, 15), FixedWidthDateFormat)) << true;
        QTest::newRow("date") << QVariant(QDate(2026, 12, 15)) << true;
        // Digits alone do not make a date, so this value and the word below must leave the field
        // free text.
        QTest::newRow("unit number") << QVariant(QStringLiteral("1208")) << false;
        QTest::newRow("name") << QVariant(QStringLiteral("Offered")) << false;
    }
    // The same layout is checked twice, first without data and then with one row of it. Only the
    // data differs between the two, so a fault that appears the second time comes from the value.
    void dateIsKnownByItsData()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, cut);
        EngineError error;
        const auto layout = Layout::parse(layoutWith(SoundHeader,
                                                     R"(<field name="Tenant Name" x="0" width="120"/>)"
                                                     R"(<field name="Changed" x="130" width="30"/>)",
                                                     SoundSummary),
                                          error);
        QVERIFY(layout);
        // By its name alone the field is free text, which may end in "…".
        QCOMPARE(LayoutChecks::check(*layout), QStringList());
        // The second column takes its type from the value, so a QDate arrives as a date column and
        // the formatted dates as text columns.
        const data::Recordset rows({QStringLiteral("Tenant Name"), QStringLiteral("Changed")},
                                   {QMetaType::fromType<QString>(), value.metaType()},
                                   {{QStringLiteral("Ada Okafor"), value}});
        const QString faults = LayoutChecks::check(*layout, QPageSize(QPageSize::Letter), &rows).join(QLatin1Char('\n'));
        // Compares both ways: a date must bring a fault for this field, and other text must not.
        // Only the field and its place are looked for, not the wording of the fault.
        QCOMPARE(faults.contains(QLatin1String("[Changed] at x=130")), cut);
    }

    // Each layout is checked on Letter and on A4: one that only fits Letter is caught.
    void layoutIsCheckedOnEveryPaper()
    {
        EngineError error;
        QByteArray xml = layoutWith(SoundHeader, SoundDetail, SoundSummary);
        // Narrower margins leave the boxes where they are in the XML. The sample has to pass on
        // Letter first, or a fault on A4 would prove nothing about the paper.
        xml.replace(R"(margin="36")", R"(margin="20")");
        const auto layout = Layout::parse(xml, error);
        QVERIFY(layout);
        QCOMPARE(LayoutChecks::check(*layout, QPageSize(QPageSize::Letter)), QStringList());
        const QStringList faults = LayoutChecks::checkOnEveryPaper(*layout);
        // Exactly one fault shows that Letter adds none of its own; it also guards the first()
        // below, which must not be called on an empty list.
        QCOMPARE(faults.size(), 1);
        QVERIFY2(faults.first().startsWith(QLatin1String("A4: the page's side margins")), qPrintable(faults.first()));
    }

    // The first two fields fill the same place, 0 to 120, but Line cannot be Receipt and Statement
    // on the same row, so they are never drawn together and must not count as overlapping.
    void boxesShownOnDifferentRowsMayShareAPlace()
    {
        EngineError error;
        const auto layout = Layout::parse(
            layoutWith(SoundHeader,
                       R"(<field name="Tenant Name" x="0" width="120" showWhen="Line=Receipt"/>)"
                       R"(<field name="Tenant Number" x="0" width="120" showWhen="Line=Statement"/>)"
                       R"(<field name="Amount Outstanding" x="130" width="80" format="amount" align="right"/>)",
                       SoundSummary),
            error);
        QVERIFY(layout);
        QCOMPARE(LayoutChecks::check(*layout), QStringList());
    }
};

TENMORA_TEST(tst_Layouts)
#include "tst_Layouts.moc"
