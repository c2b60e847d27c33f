/*
 * Checks a line edit whose edit type decides which keys it takes, and whether the text it then
 * holds is acceptable. These are two separate steps: some wrong keys are dropped at once, while
 * others stay visible and make the box unacceptable. Dates are read by the type's format, which
 * for the system type follows the default QLocale, and stored numeric codes are mapped to edit
 * types.
 */
#include "platform/ui/EditBox.h"
#include "tests/support/TestRegistry.h"

#include <QLocale>
#include <QSignalSpy>
#include <QTest>

using EditType = EditBox::EditType;
// Lets the enum travel in QtTest's data columns, which hold values by metatype. The macro has to
// stand at global scope, outside any namespace or class.
Q_DECLARE_METATYPE(EditBox::EditType)

class TestEditBox : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the tests. The expected amounts and the system short dates below are in US
    // form, so the default locale is fixed first.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // The decimals column holds -1 where a row sets no number of places. The shown text and the
    // acceptable flag are checked apart, because text may stay in the box and still not be valid.
    void typedKeysFollowTheEditType_data()
    {
        QTest::addColumn<EditType>("type");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("acceptable");
        QTest::newRow("text takes anything") << EditType::Text << -1 << "Unit 4b" << "Unit 4b" << true;
        QTest::newRow("number refuses letters") << EditType::Number << -1 << "1a2b" << "12" << true;
        // The third decimal is refused as a key, not rounded: typing 12.345 leaves 12.34.
        QTest::newRow("number keeps its decimals") << EditType::Number << 2 << "12.345" << "12.34" << true;
        // The point is dropped and the next digit is still taken, so 3.5 becomes 35.
        QTest::newRow("whole number refuses the point") << EditType::Number << 0 << "3.5" << "35" << true;
        QTest::newRow("negative number") << EditType::Number << 1 << "-4.5" << "-4.5" << true;
        // A minus has to be allowed as the start of a number, but alone it is not yet a value.
        QTest::newRow("a lone minus is not a number") << EditType::Number << 1 << "-" << "-" << false;
        QTest::newRow("amount in the currency format") << EditType::Amount << -1 << "$1,200.50" << "$1,200.50" << true;
        QTest::newRow("amount of two places") << EditType::Amount << -1 << "9.99" << "9.99" << true;
        // More decimals stay as typed too: the box refuses the amount when it is left.
        QTest::newRow("amount keeps more places") << EditType::Amount << -1 << "9.999" << "9.999" << false;
        QTest::newRow("amount keeps more places than set") << EditType::Currency << 2 << "$1,200.505" << "$1,200.505" << false;
        // A second point is dropped as it is typed and the last 9 follows the first decimal,
        // giving 9.99. A third decimal, by contrast, stays in the box.
        QTest::newRow("amount refuses a second point") << EditType::Amount << -1 << "9.9.9" << "9.99" << true;
        // Letters stay as typed, so the box can refuse the amount when it is left.
        QTest::newRow("amount keeps letters") << EditType::Amount << -1 << "3OO" << "3OO" << false;
        QTest::newRow("amount keeps other signs") << EditType::Currency << -1 << "12#5" << "12#5" << false;
        // The largest amount a user may type is taken; a cent more stays as typed, to be refused.
        QTest::newRow("amount at the largest") << EditType::Amount << -1 << "999,999,999.99" << "999,999,999.99" << true;
        QTest::newRow("amount negative at the largest") << EditType::Currency << -1 << "-$999,999,999.99" << "-$999,999,999.99" << true;
        QTest::newRow("amount a cent over the largest") << EditType::Amount << -1 << "1000000000.00" << "1000000000.00" << false;
        // This amount is still within what the Currency type can hold, so it is refused by the
        // box's own limit and not by an overflow.
        QTest::newRow("amount far over the largest") << EditType::Currency << -1 << "$922,337,203,685,000.00" << "$922,337,203,685,000.00" << false;
        QTest::newRow("amount beyond any amount") << EditType::Amount << -1 << "99999999999999999999" << "99999999999999999999" << false;
        QTest::newRow("amount negative over the largest") << EditType::Amount << -1 << "-1,000,000,000" << "-1,000,000,000" << false;
        QTest::newRow("code is upper case") << EditType::Code << -1 << "ab-12" << "AB-12" << true;
        QTest::newRow("date") << EditType::DateMDY << -1 << "12/31/2026" << "12/31/2026" << true;
        // The keys all fit the pattern of a date, so they stay; the month and day are judged on
        // the whole text.
        QTest::newRow("impossible date") << EditType::DateMDY << -1 << "13/45/2026" << "13/45/2026" << false;
        QTest::newRow("unfinished date") << EditType::DateMDY << -1 << "12/3" << "12/3" << false;
        // The star is dropped and the digits stay, but "12" is not a complete date.
        QTest::newRow("date refuses other signs") << EditType::DateMDY << -1 << "1*2" << "12" << false;
        QTest::newRow("time") << EditType::Time << -1 << "9:30 AM" << "9:30 AM" << true;
    }
    // The type and decimals are set before typing because each key is judged as it arrives.
    // keyClicks sends the characters one by one, as a user would.
    void typedKeysFollowTheEditType()
    {
        QFETCH(EditType, type);
        QFETCH(int, decimals);
        QFETCH(QString, typed);
        EditBox box(QStringLiteral("eqeAmount"));
        box.setEditType(type);
        box.setDecimals(decimals);
        QTest::keyClicks(&box, typed);
        QTEST(box.text(), "shown");
        QTEST(box.isAcceptable(), "acceptable");
    }

    void dateBoxesReadTheShortDate_data()
    {
        QTest::addColumn<EditType>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::newRow("MM/DD/YYYY") << EditType::DateMDY << "03/07/2026" << QDate(2026, 3, 7);
        QTest::newRow("without leading zeros") << EditType::DateMDY << "3/7/2026" << QDate(2026, 3, 7);
        QTest::newRow("system short date, two-digit year") << EditType::Date << "3/7/26" << QDate(2026, 3, 7);
        QTest::newRow("system short date, four-digit year") << EditType::Date << "3/7/1999" << QDate(1999, 3, 7);
        // Year 75 is read as 1975 while 26 above is read as 2026, so the two-digit years split
        // somewhere between them.
        QTest::newRow("two-digit year in the last century") << EditType::Date << "3/7/75" << QDate(1975, 3, 7);
        // An empty or impossible date gives a null QDate, not an error and not a neighbouring day.
        QTest::newRow("empty") << EditType::DateMDY << "" << QDate();
        QTest::newRow("February 30") << EditType::DateMDY << "02/30/2026" << QDate();
    }
    void dateBoxesReadTheShortDate()
    {
        QFETCH(EditType, type);
        QFETCH(QString, text);
        EditBox box;
        box.setEditType(type);
        // setText fills the box in one step, so this checks the reading of the text apart from the
        // handling of keys.
        box.setText(text);
        QTEST(box.date(), "date");
    }

    // The system's short date may name the month ("14 Nov 2026" in the C locale) or pad it.
    void dateBoxesReadTheShortDateOfEveryLocale_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::newRow("month name") << QLocale::c() << "14 Nov 2026" << QDate(2026, 11, 14);
        QTest::newRow("month name, one-digit day") << QLocale::c() << "5 Nov 2026" << QDate(2026, 11, 5);
        QTest::newRow("padded day and month") << QLocale(QLocale::German, QLocale::Germany) << "07.03.26"
                                              << QDate(2026, 3, 7);
        QTest::newRow("unpadded day and month") << QLocale(QLocale::German, QLocale::Germany) << "7.3.2026"
                                                << QDate(2026, 3, 7);
    }
    void dateBoxesReadTheShortDateOfEveryLocale()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, text);
        // A default-constructed QLocale is a copy of the current default, kept here to be put
        // back.
        const QLocale before;
        QLocale::setDefault(locale);
        const QDate read = EditBox::parseDate(text, EditType::Date);
        // Restored before the check: QTEST returns from the slot on failure, and the changed
        // default would then leak into later rows and tests.
        QLocale::setDefault(before);
        QTEST(read, "date");
    }

    void f5AsksForTheCalendarInADateBoxOnly()
    {
        EditBox date(QStringLiteral("eqeMoveIn"));
        date.setEditType(EditType::DateMDY);
        QSignalSpy calendar(&date, &EditBox::calendarRequested);
        QTest::keyClick(&date, Qt::Key_F5);
        QCOMPARE(calendar.count(), 1);
        // F5 is just a request to the screen; the box itself stays empty until someone answers.
        QVERIFY(date.text().isEmpty());

        EditBox text;
        QSignalSpy none(&text, &EditBox::calendarRequested);
        QTest::keyClicks(&text, QStringLiteral("Street"));
        QTest::keyClick(&text, Qt::Key_F5);
        QCOMPARE(none.count(), 0);
        QCOMPARE(text.text(), QStringLiteral("Street")); // "t" is ordinary input
    }

    void maxLengthRefusesFurtherKeys()
    {
        EditBox box;
        box.setMaxLength(4);
        QTest::keyClicks(&box, QStringLiteral("PREFIX"));
        QCOMPARE(box.text(), QStringLiteral("PREF"));
    }

    void editTypeFromStoredCode_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<EditType>("type");
        QTest::newRow("company date format MM/DD/YYYY") << 4 << EditType::DateMDY;
        QTest::newRow("company date format system") << 11 << EditType::Date;
        QTest::newRow("amount") << 6 << EditType::Amount;
        QTest::newRow("code") << 9 << EditType::Code;
        // A code with no edit type of its own falls back to plain text, so a box is still usable.
        QTest::newRow("unknown") << 42 << EditType::Text;
    }
    void editTypeFromStoredCode()
    {
        QFETCH(int, code);
        QTEST(EditBox::editTypeFromCode(code), "type");
    }

    // A company that never chose a date format (0, the new database's value) still gets date
    // boxes, in the workstation's short date; they are never plain text boxes.
    void dateTypeFromTheCompanyOption_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<EditType>("type");
        QTest::newRow("none chosen") << 0 << EditType::Date;
        QTest::newRow("MM/DD/YYYY") << 4 << EditType::DateMDY;
        QTest::newRow("system date") << 11 << EditType::Date;
    }
    // Differs from editTypeFromCode, whose fallback is text: an option of 0 must still give a date
    // type.
    void dateTypeFromTheCompanyOption()
    {
        QFETCH(int, option);
        QTEST(EditBox::dateType(option), "type");
    }
};

TENMORA_TEST(TestEditBox)
#include "tst_EditBox.moc"
