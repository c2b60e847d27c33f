/*
 * Pins down the helpers that turn stored or typed values into display text and back: dates,
 * decimals, phone numbers, amounts, email addresses and day names. Most checks are tables, with a
 * _data slot supplying the rows for the slot of the same name. Locales are passed in explicitly,
 * so results do not depend on the machine. Where Display_Date may raise a message, a
 * ScriptedDialogs object is created before the call to catch and count it.
 */
#include "common/CurrentError.h"
#include "common/DateText.h"
#include "common/DisplayHelpers.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestRegistry.h"

#include <QDateTime>
#include <QTest>

namespace {

const QLocale UnitedStates(QLocale::English, QLocale::UnitedStates);
// Contrasts with the United States in each respect tested here: day before month, dots in dates,
// and comma and dot swapped in numbers.
const QLocale Germany(QLocale::German, QLocale::Germany);

}

// The class has no fields, and each slot builds the dialogs and values it needs, so slots and rows
// can be run singly or reordered.
class TestDisplayHelpers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void displayDate_data()
    {
        QTest::addColumn<QVariant>("value");
        // In these rows 4 gives two-digit day and month with a four-digit year, and 11 gives the
        // locale's own short date: March 7, 2005 is 03/07/2005 or 3/7/05 in en_US.
        QTest::addColumn<int>("dateFormat");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("expected");

        QTest::newRow("null") << QVariant() << 4 << "en_US" << "";
        // A null QVariant that still carries the string type, unlike the untyped null above and
        // the empty string below. All three must give blank text.
        QTest::newRow("null text") << QVariant(QMetaType(QMetaType::QString)) << 4 << "en_US" << "";
        QTest::newRow("empty text") << QVariant(QString()) << 4 << "en_US" << "";
        QTest::newRow("spaces") << QVariant(QStringLiteral("   ")) << 4 << "en_US" << "";
        QTest::newRow("empty date") << QVariant(QDate(1899, 12, 31)) << 4 << "en_US" << "";
        QTest::newRow("empty date as text") << QVariant(QStringLiteral("12/31/1899")) << 4 << "en_US" << "";
        // Read day first, this text would have month 31 and be no date. It must still be known as
        // the empty date and give a blank without an error message.
        QTest::newRow("empty date as text, day-month locale") << QVariant(QStringLiteral("12/31/1899")) << 4 << "en_GB" << "";
        QTest::newRow("stored empty date") << QVariant(QStringLiteral("1899-12-31")) << 11 << "en_US" << "";
        QTest::newRow("before 1900") << QVariant(QDate(1899, 6, 30)) << 4 << "en_US" << "";
        QTest::newRow("midnight text") << QVariant(QStringLiteral("12:00.00 AM")) << 4 << "en_US" << "";
        // The earliest date that is shown. The rows above expect a blank for dates in 1899,
        // whether June 30 or December 31.
        QTest::newRow("first of 1900") << QVariant(QDate(1900, 1, 1)) << 4 << "en_US" << "01/01/1900";
        QTest::newRow("fixed widths") << QVariant(QDate(2005, 3, 7)) << 4 << "en_US" << "03/07/2005";
        QTest::newRow("fixed widths, locale separator") << QVariant(QDate(2005, 3, 7)) << 4 << "de_DE" << "03.07.2005";
        // A locale whose short date names the month gives digits between slashes, not blanks.
        QTest::newRow("fixed widths, month-name locale") << QVariant(QDate(2024, 6, 4)) << 4 << "C" << "06/04/2024";
        QTest::newRow("short date") << QVariant(QDate(2005, 3, 7)) << 11 << "en_US" << "3/7/05";
        QTest::newRow("short date, Germany") << QVariant(QDate(2005, 3, 7)) << 11 << "de_DE" << "07.03.05";
        QTest::newRow("date and time") << QVariant(QDateTime(QDate(2005, 3, 7), QTime(14, 30))) << 4 << "en_US" << "03/07/2005";
        // Year-first text is read as stored even though the locale is month first, and its time
        // part is dropped.
        QTest::newRow("stored text with time") << QVariant(QStringLiteral("2005-03-07 00:00:00.000")) << 4 << "en_US" << "03/07/2005";
        QTest::newRow("typed text") << QVariant(QStringLiteral(" 3/7/2005 ")) << 4 << "en_US" << "03/07/2005";
        QTest::newRow("typed text, day first") << QVariant(QStringLiteral("7.3.2005")) << 4 << "de_DE" << "03.07.2005";
    }

    void displayDate()
    {
        QFETCH(QVariant, value);
        QFETCH(int, dateFormat);
        QFETCH(QString, locale);
        QFETCH(QString, expected);
        // Catches a message if one is raised, so that the count below can prove that blanks and
        // valid dates are handled silently.
        ScriptedDialogs dialogs;
        QCOMPARE(Display_Date(value, dateFormat, QLocale(locale)), expected);
        QCOMPARE(dialogs.count(), 0);
    }

    void displayDateReportsTextThatIsNoDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("letters") << "abc";
        // A month of 13 is refused; the parts are not swapped to make January 13.
        QTest::newRow("month 13") << "13/1/2005";
        QTest::newRow("amount") << "$1,234.50";
        // A missing year is an error and is not filled in from the current date.
        QTest::newRow("two parts") << "3/7";
    }

    void displayDateReportsTextThatIsNoDate()
    {
        QFETCH(QString, text);
        ScriptedDialogs dialogs;
        // Text that is no date has two effects, both checked: an empty result and exactly one
        // message, which names the procedure.
        QCOMPARE(Display_Date(text, 4, UnitedStates), QString());
        QCOMPARE(dialogs.count(), 1);
        QCOMPARE(dialogs.last().title, QStringLiteral("Tenmora Error"));
        QVERIFY(dialogs.last().text.contains(QStringLiteral("In Procedure: modGlobal.Display_Date.")));
    }

    void formatDecimals_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("expected");

        QTest::newRow("two") << QVariant(1234.56) << 2 << "1,234.56";
        QTest::newRow("none rounds half up") << QVariant(1234.56) << 0 << "1,235";
        // A count of decimals outside the accepted range falls back to five, for 7 as for -1.
        QTest::newRow("seven means five") << QVariant(1234.56) << 7 << "1,234.56000";
        QTest::newRow("negative means five") << QVariant(1.5) << -1 << "1.50000";
        QTest::newRow("leading zero") << QVariant(0.5) << 2 << "0.50";
        QTest::newRow("half away from zero") << QVariant(2.5) << 0 << "3";
        QTest::newRow("negative half away from zero") << QVariant(-2.5) << 0 << "-3";
        // The double nearest to 1.005 lies slightly below it, so rounding the binary value would
        // give 1.00. Expecting 1.01 means the number is rounded as its decimal digits read.
        QTest::newRow("binary half read as shown") << QVariant(1.005) << 2 << "1.01";
        // A value that rounds to zero must lose its minus sign, so "-0.00" never appears.
        QTest::newRow("negative rounding to zero") << QVariant(-0.001) << 2 << "0.00";
        QTest::newRow("integer") << QVariant(1234567) << 1 << "1,234,567.0";
        // Raw currency counts ten-thousandths: 12345600 is 1,234.56.
        QTest::newRow("amount") << QVariant::fromValue(Currency::fromRaw(12345600)) << 2 << "1,234.56";
        // Raw -12350 is -1.235, exactly half a cent, and goes away from zero to -1.24, as the
        // doubles above do.
        QTest::newRow("amount half a cent") << QVariant::fromValue(Currency::fromRaw(-12350)) << 2 << "-1.24";
        QTest::newRow("amount five places") << QVariant::fromValue(Currency::fromRaw(1)) << 5 << "0.00010";
        QTest::newRow("numeric text") << QVariant(QStringLiteral("1234.5")) << 2 << "1,234.50";
        QTest::newRow("null") << QVariant() << 2 << "";
        QTest::newRow("text that is no number") << QVariant(QStringLiteral("abc")) << 2 << "";
        // Infinity has no digits to show and gives blank text, like null and text that is no
        // number.
        QTest::newRow("not finite") << QVariant(qInf()) << 2 << "";
    }

    void formatDecimals()
    {
        QFETCH(QVariant, value);
        QFETCH(int, decimals);
        QFETCH(QString, expected);
        QCOMPARE(Format_Decimals(value, decimals, UnitedStates), expected);
    }

    void formatDecimalsUsesLocaleSeparators()
    {
        QCOMPARE(Format_Decimals(1234.56, 2, Germany), QStringLiteral("1.234,56"));
    }

    void formatPhoneFax_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("expected");
        // No digits at all give the blank mask, not empty text.
        QTest::newRow("empty") << "" << "(   )    -    x    ";
        QTest::newRow("spaces") << "   " << "(   )    -    x    ";
        QTest::newRow("ten digits") << "6135551234" << "(613) 555-1234 x    ";
        // The zero survives because the digits are handled as text; passing through a number would
        // lose it and shift the groups.
        QTest::newRow("leading zero kept") << "0135551234" << "(013) 555-1234 x    ";
        // Fewer than ten digits cannot fill the mask, so the text comes back trimmed but otherwise
        // unchanged.
        QTest::newRow("nine digits unchanged") << "613555123" << "613555123";
        QTest::newRow("padded nine digits trimmed") << " 613555123 " << "613555123";
        // Digits after the tenth become the extension: 613, 555, 1234, then 567.
        QTest::newRow("thirteen digits") << "6135551234567" << "(613) 555-1234 x567";
        QTest::newRow("leading zero with extension") << "01355512349" << "(013) 555-1234 x9";
    }

    void formatPhoneFax()
    {
        QFETCH(QString, phone);
        QFETCH(QString, expected);
        QCOMPARE(Format_PhoneFax(phone), expected);
    }

    void removeHyphensAndDollarSigns()
    {
        const QString code = QStringLiteral(" 4000-100 ");
        QCOMPARE(Remove_Hyphens(code), QStringLiteral("4000100"));
        // The helper returns a new string and must leave the caller's text, outer spaces included,
        // as it was.
        QCOMPARE(code, QStringLiteral(" 4000-100 "));
        // Both dollar signs and the outer spaces go, but the comma stays.
        QCOMPARE(Remove_DollarSign(QStringLiteral(" $1,234.50$ ")), QStringLiteral("1,234.50"));
        QCOMPARE(Remove_Hyphens(QString()), QString());
    }

    void removeCommas_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        // The expected raw value is in ten-thousandths, so 1,234.50 is 12345000. In refused rows
        // it is a filler and is not compared.
        QTest::addColumn<qint64>("raw");
        QTest::newRow("thousands and spaces") << "  1,234.50 " << true << qint64(12345000);
        QTest::newRow("dollar sign") << "$650" << true << qint64(6500000);
        QTest::newRow("grouped whole amount") << "1,200" << true << qint64(12000000);
        // Blank input counts as an amount of zero, not as a refusal, so a caller cannot tell an
        // empty field from a typed 0.
        QTest::newRow("empty is zero") << "" << true << qint64(0);
        QTest::newRow("spaces are zero") << "   " << true << qint64(0);
        QTest::newRow("parentheses") << "(12.00)" << true << qint64(-120000);
        QTest::newRow("letters refused") << "abc" << false << qint64(0);
        // The whole text must be a number; reading just the leading 12 would accept a typing
        // error.
        QTest::newRow("leading number refused") << "12abc" << false << qint64(0);
        // An amount holds the currency's two decimals and no more.
        QTest::newRow("half a cent refused") << "0.005" << false << qint64(0);
        // Raw currency could hold 1,234.567 exactly, so the refusal comes from the two-decimal
        // rule and not from the storage.
        QTest::newRow("a third decimal refused") << "1,234.567" << false << qint64(0);
        QTest::newRow("a fifth decimal refused") << "1.00001" << false << qint64(0);
        // Further decimals are allowed when they are zeros, since the amount is still whole cents.
        QTest::newRow("zeros after the cents") << "1.5000" << true << qint64(15000);
        QTest::newRow("one decimal") << "$2.5" << true << qint64(25000);
        // No typed amount is beyond the largest figure a report prints, either way of zero.
        QTest::newRow("the largest") << "999,999,999.99" << true << qint64(9999999999900);
        QTest::newRow("the largest below zero") << "-$999,999,999.99" << true << qint64(-9999999999900);
        // One cent is 100 raw units, so this is the first whole-cent amount past the limit of
        // 9999999999900.
        QTest::newRow("a cent over the largest refused") << "1,000,000,000.00" << false << qint64(0);
        QTest::newRow("a cent under the least refused") << "(1,000,000,000.00)" << false << qint64(0);
        // This amount still fits a 64-bit raw value, as does the next one, so a check for overflow
        // alone would let both through.
        QTest::newRow("an add-on the rent run cannot add refused") << "922,337,203,685,000.00" << false << qint64(0);
        QTest::newRow("half the range refused") << "500000000000000" << false << qint64(0);
    }

    void removeCommas()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(qint64, raw);
        const auto amount = Remove_Commas(text, UnitedStates);
        // Compared before the value is read: a mismatch ends the row here, so the raw() call below
        // does not touch an empty optional.
        QCOMPARE(amount.has_value(), ok);
        if (ok)
            QCOMPARE(amount->raw(), raw);
    }

    void isValidEmail_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "jane.doe@example.com" << true;
        QTest::newRow("underscore and hyphen") << "j_doe-2@mail.example.org" << true;
        // At least two characters are needed before the at sign.
        QTest::newRow("one character before at") << "j@example.com" << false;
        QTest::newRow("one-letter last part") << "jane@example.c" << false;
        // Addresses are not trimmed first, so a caller has to strip outer spaces itself.
        QTest::newRow("trailing space") << "jane@example.com " << false;
        QTest::newRow("leading space") << " jane@example.com" << false;
        QTest::newRow("starts with digit") << "1jane@example.com" << false;
        QTest::newRow("no at") << "jane.example.com" << false;
        QTest::newRow("digit in last part") << "jane@example.c0m" << false;
        // The letter é is a letter to Unicode, so a test such as QChar::isLetter would accept it;
        // ASCII letters are what is wanted.
        QTest::newRow("accented letter") << QString::fromUtf8("jané@example.com") << false;
        QTest::newRow("empty") << "" << false;
    }

    void isValidEmail()
    {
        QFETCH(QString, address);
        QFETCH(bool, valid);
        QCOMPARE(IsValid_Email(address), valid);
    }

    void returnMonthDays_data()
    {
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("name");
        QTest::newRow("1") << 1 << "1st";
        QTest::newRow("2") << 2 << "2nd";
        QTest::newRow("3") << 3 << "3rd";
        QTest::newRow("4") << 4 << "4th";
        // 11, 12 and 13 take "th" although their last digits are 1, 2 and 3. From 21 on, the last
        // digit decides again, except that 30 takes "th".
        QTest::newRow("11") << 11 << "11th";
        QTest::newRow("12") << 12 << "12th";
        QTest::newRow("13") << 13 << "13th";
        QTest::newRow("21") << 21 << "21st";
        QTest::newRow("22") << 22 << "22nd";
        QTest::newRow("23") << 23 << "23rd";
        QTest::newRow("30") << 30 << "30th";
        QTest::newRow("31") << 31 << "31st";
        // Numbers outside 1 to 31 give empty text.
        QTest::newRow("0") << 0 << "";
        QTest::newRow("32") << 32 << "";
        QTest::newRow("-1") << -1 << "";
    }

    void returnMonthDays()
    {
        QFETCH(int, day);
        QFETCH(QString, name);
        QCOMPARE(Return_MonthDays(day), name);
    }

    void returnLocalDateFormat()
    {
        // This is the locale's short pattern with its two-digit year, matching the short dates
        // expected in the displayDate rows.
        QCOMPARE(Return_LocalDateFormat(UnitedStates), QStringLiteral("M/d/yy"));
        QCOMPARE(Return_LocalDateFormat(Germany), QStringLiteral("dd.MM.yy"));
    }

    void parseDateRefusesWhatIsNoDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("February 30") << "2/30/2005";
        QTest::newRow("mixed separators") << "3/7-2005";
        QTest::newRow("three-digit year") << "3/7/200";
        QTest::newRow("time alone") << "12:00";
        // Text after the date is not simply ignored: a time of day is accepted further down, but
        // other words make the whole text invalid.
        QTest::newRow("trailing words") << "3/7/2005 soon";
    }

    void parseDateRefusesWhatIsNoDate()
    {
        QFETCH(QString, text);
        QVERIFY(!DateText::parseDate(text, UnitedStates));
    }

    // A stored time of day as each backend gives it back: a date and time, or SQLite's text.
    // 12:00 AM is a time; only Null, what is no date and the empty date itself are no time.
    void storedTimeKeepsMidnight_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QTime>("time");
        // QTime() is an invalid time and does not equal QTime(0, 0), so these rows can tell "no
        // time" from midnight.
        QTest::newRow("Null") << QVariant() << QTime();
        QTest::newRow("no date") << QVariant(QStringLiteral("not a time")) << QTime();
        QTest::newRow("the empty date") << QVariant(QDateTime(QDate(1899, 12, 31), QTime(0, 0))) << QTime();
        QTest::newRow("the empty date as text") << QVariant(QStringLiteral("1899-12-31 00:00:00")) << QTime();
        // One day decides the meaning: midnight on December 30, 1899 is a stored 12:00 AM, while
        // midnight on December 31 is the empty date.
        QTest::newRow("12:00 AM on day zero") << QVariant(QDateTime(QDate(1899, 12, 30), QTime(0, 0))) << QTime(0, 0);
        QTest::newRow("12:00 AM on day zero as text") << QVariant(QStringLiteral("1899-12-30 00:00:00")) << QTime(0, 0);
        QTest::newRow("02:05 PM on day zero") << QVariant(QDateTime(QDate(1899, 12, 30), QTime(14, 5))) << QTime(14, 5);
        // The empty date counts as no time at midnight alone; with 9:00 on it, the time is kept.
        QTest::newRow("a time on the empty date") << QVariant(QDateTime(QDate(1899, 12, 31), QTime(9, 0))) << QTime(9, 0);
        QTest::newRow("12:00 AM on a real day") << QVariant(QDateTime(QDate(2024, 3, 4), QTime(0, 0))) << QTime(0, 0);
    }
    void storedTimeKeepsMidnight()
    {
        QFETCH(QVariant, stored);
        QFETCH(QTime, time);
        QCOMPARE(DateText::storedTime(stored), time);
    }

    void parseDateReadsTwoDigitYearsInTheWindow()
    {
        // Two-digit years turn over between 29 and 30: 29 is read as 2029 and 30 as 1930.
        QCOMPARE(*DateText::parseDate(QStringLiteral("3/7/29"), UnitedStates), QDate(2029, 3, 7));
        QCOMPARE(*DateText::parseDate(QStringLiteral("3/7/30"), UnitedStates), QDate(1930, 3, 7));
        QCOMPARE(*DateText::parseDate(QStringLiteral("3/7/2005 2:30 PM"), UnitedStates), QDate(2005, 3, 7));
        // The locale decides the order of the parts, so 7/3/2005 is March 7 here and would be July
        // 3 in the United States.
        QCOMPARE(*DateText::parseDate(QStringLiteral("7/3/2005"), QLocale(QStringLiteral("en_GB"))), QDate(2005, 3, 7));
    }
};

TENMORA_TEST(TestDisplayHelpers)
#include "tst_DisplayHelpers.moc"
