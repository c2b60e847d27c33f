/*
 * Exercises the helpers that fill month, year and day lists, select the text of a field, and tell
 * whether a recordset or an array holds anything. Today's date and the locale are passed in, so
 * the month and year results don't depend on the machine's clock or language. Where a failure
 * should reach the user, a ScriptedDialogs object is created before the call and is then asked how
 * many boxes appeared and what they said.
 */
#include "common/EntryLists.h"
#include "common/RecordChecks.h"
#include "platform/ui/FormLayout.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestRegistry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>

#include <vector>

namespace {

const QLocale UnitedStates(QLocale::English, QLocale::UnitedStates);

// Leaves 2004 selected, so a test can tell a year picked by Load_MonthsYears (2005, index 1) from
// the loader's own selection (index 0).
void fiscalYears(QComboBox *years)
{
    years->clear();
    years->addItems({QStringLiteral("2004"), QStringLiteral("2005"), QStringLiteral("2006")});
    years->setCurrentIndex(0);
}

// Offers just the three questions Records_Exist asks of a recordset. The tests initialise it by
// position, so the fields must stay in the order open, bof, eof.
struct FakeRecordset
{
    bool open = true;
    bool bof = true;
    bool eof = true;
    bool isOpen() const { return open; }
    bool isBOF() const { return bof; }
    bool isEOF() const { return eof; }
};

}

class TestEntryLists : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void monthsAndYearsSelectToday()
    {
        QComboBox months;
        QComboBox years;
        months.addItem(QStringLiteral("stale"));
        Load_MonthsYears(&months, &years, fiscalYears, QDate(2005, 3, 15), UnitedStates);
        QCOMPARE(months.count(), 12);
        QCOMPARE(months.itemText(0), QStringLiteral("January"));
        QCOMPARE(months.itemText(11), QStringLiteral("December"));
        // Months carry no item data; the index alone identifies them, one below the month number,
        // so March is 2.
        QVERIFY(!months.itemData(0).isValid());
        QCOMPARE(months.currentIndex(), 2);
        QCOMPARE(years.currentText(), QStringLiteral("2005"));
    }

    void yearNotAmongFiscalYearsKeepsTheLoadersSelection()
    {
        QComboBox months;
        QComboBox years;
        Load_MonthsYears(&months, &years, fiscalYears, QDate(2010, 12, 1), UnitedStates);
        QCOMPARE(months.currentIndex(), 11);
        QCOMPARE(years.currentIndex(), 0);
    }

    void missingListIsReported()
    {
        ScriptedDialogs dialogs;
        QComboBox years;
        Load_MonthsYears(nullptr, &years, fiscalYears, QDate(2005, 3, 15), UnitedStates);
        QCOMPARE(dialogs.count(), 1);
        QVERIFY(dialogs.last().text.contains(QStringLiteral("In Procedure: modGeneral.Load_MonthsYears.")));
    }

    void failingFiscalYearLoaderIsReported()
    {
        ScriptedDialogs dialogs;
        QComboBox months;
        QComboBox years;
        // The exception must end up in a box with its own number and text, not escape to the
        // caller.
        Load_MonthsYears(&months, &years, [](QComboBox *) { throw RaisedError(91, QStringLiteral("No session")); },
                         QDate(2005, 3, 15), UnitedStates);
        QCOMPARE(dialogs.count(), 1);
        QVERIFY(dialogs.last().text.startsWith(QStringLiteral("91; No session")));
    }

    void monthDaysCarryTheirNumbers()
    {
        QComboBox days;
        days.addItem(QStringLiteral("stale"), 99);
        Load_MonthDays(&days);
        QCOMPARE(days.count(), 31);
        QCOMPARE(days.itemText(0), QStringLiteral("1st"));
        QCOMPARE(days.itemText(22), QStringLiteral("23rd"));
        QCOMPARE(days.itemData(30).toInt(), 31);
        // Day 23 sits at index 22. Numbers without an entry, such as 99 and 0, fall back to index
        // 0.
        QCOMPARE(Return_DayIndex(23, &days), 22);
        QCOMPARE(Return_DayIndex(99, &days), 0);
        QCOMPARE(Return_DayIndex(0, &days), 0);
    }

    void highlightSelectsTheWholeText()
    {
        QLineEdit field(QStringLiteral("Main Street"));
        HighlightText(&field);
        QCOMPARE(field.selectedText(), QStringLiteral("Main Street"));
        QLineEdit empty;
        HighlightText(&empty);
        QVERIFY(!empty.hasSelectedText());
        HighlightText(static_cast<QLineEdit *>(nullptr));
        // A combo box that is not editable has no line edit to select in, so the call only has to
        // return.
        QComboBox plain;
        HighlightText(&plain);
        QDateEdit date(QDate(2005, 3, 7));
        HighlightText(&date);
    }

    void recordsExist_data()
    {
        QTest::addColumn<bool>("bof");
        QTest::addColumn<bool>("eof");
        QTest::addColumn<bool>("exists");
        QTest::newRow("no rows") << true << true << false;
        QTest::newRow("on a row") << false << false << true;
        // EOF alone still means there are rows; only BOF and EOF together mean none.
        QTest::newRow("past the last row") << false << true << true;
    }

    void recordsExist()
    {
        QFETCH(bool, bof);
        QFETCH(bool, eof);
        QFETCH(bool, exists);
        ScriptedDialogs dialogs;
        data::Errors errors;
        const FakeRecordset records{true, bof, eof};
        QCOMPARE(Records_Exist(&records, &errors), exists);
        QCOMPARE(dialogs.count(), 0);
    }

    void recordsExistWithoutARecordsetSaysNoQuietly()
    {
        ScriptedDialogs dialogs;
        data::Errors errors;
        QVERIFY(!Records_Exist(static_cast<const FakeRecordset *>(nullptr), &errors));
        QCOMPARE(dialogs.count(), 0);
    }

    void closedRecordsetIsReportedAsADatabaseError()
    {
        ScriptedDialogs dialogs;
        data::Errors errors;
        // With both flags false an open recordset would count as having rows, so the false result
        // here comes from its being closed.
        const FakeRecordset records{false, false, false};
        QVERIFY(!Records_Exist(&records, &errors));
        QCOMPARE(dialogs.count(), 1);
        QVERIFY(dialogs.last().text.contains(QStringLiteral("In Procedure: modGeneral.Records_Exist.")));
    }

    void arrayHasElements()
    {
        std::vector<int> never;
        QVERIFY(!ArrayHasElements(never));
        // A single element of value 0 counts: the size decides, not the content.
        QVERIFY(ArrayHasElements(std::vector<int>{0}));
        QList<QString> erased{QStringLiteral("a")};
        erased.clear();
        QVERIFY(!ArrayHasElements(erased));
        QVERIFY(!ArrayHasElements(static_cast<const std::vector<int> *>(nullptr)));
    }
};

TENMORA_TEST(TestEntryLists)
#include "tst_EntryLists.moc"
