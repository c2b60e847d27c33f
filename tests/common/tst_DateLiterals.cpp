/*
 * Checks two steps of putting a date into SQL text: how SQLServer_DateFormat writes a value for a
 * given order and locale, and how serverDateOrder picks that order from a language number and a
 * language list. Qt Test calls each slot ending in _data first, then runs the slot of the same
 * name once per row. The tests share no state beyond the constant locale.
 */
#include "common/DateLiterals.h"
#include "tests/support/TestRegistry.h"

#include <QDateTime>
#include <QTest>

namespace {
// Passed explicitly so that text such as "12/31/1899" is read month first whatever the machine's
// own locale is.
const QLocale UnitedStates(QLocale::English, QLocale::UnitedStates);
}

class TestDateLiterals : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void literal_data()
    {
        // A streamed cell must have exactly its column's type, so a date or text is wrapped in
        // QVariant before it goes into this column.
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("endOfDay");
        QTest::addColumn<DateOrder>("order");
        QTest::addColumn<QString>("expected");

        const QVariant dec1 = QDate(2005, 12, 1);
        QTest::newRow("mdy") << dec1 << false << DateOrder::MonthDayYear << "12/1/2005";
        QTest::newRow("dmy") << dec1 << false << DateOrder::DayMonthYear << "1/12/2005";
        QTest::newRow("ymd") << dec1 << false << DateOrder::YearMonthDay << "2005/12/1";
        QTest::newRow("mdy, end of day") << dec1 << true << DateOrder::MonthDayYear << "12/1/2005 23:59:59.999";
        QTest::newRow("no leading zeros") << QVariant(QDate(2006, 3, 5)) << false << DateOrder::DayMonthYear << "5/3/2006";
        // The text is parsed and written again, not passed through: 12/31/1899 comes out as
        // 31/12/1899 when the order is day first.
        QTest::newRow("empty date text, dmy") << QVariant(QStringLiteral("12/31/1899")) << false << DateOrder::DayMonthYear << "31/12/1899";
        QTest::newRow("empty date text, mdy") << QVariant(QStringLiteral("12/31/1899")) << false << DateOrder::MonthDayYear << "12/31/1899";
        QTest::newRow("time of day dropped") << QVariant(QDateTime(QDate(2005, 12, 1), QTime(15, 45)))
                                             << false << DateOrder::MonthDayYear << "12/1/2005";
        // The value's own 15:45 is discarded before the end of day is added, so the two times
        // never mix.
        QTest::newRow("time dropped, end of day") << QVariant(QDateTime(QDate(2005, 12, 1), QTime(15, 45)))
                                                  << true << DateOrder::YearMonthDay << "2005/12/1 23:59:59.999";
        // AsWritten leaves the parts of the text where they stand, while the end-of-day time is
        // still appended.
        QTest::newRow("order not known") << QVariant(QStringLiteral("12/1/2005")) << false << DateOrder::AsWritten << "12/1/2005";
        QTest::newRow("order not known, end of day") << QVariant(QStringLiteral("12/1/2005")) << true << DateOrder::AsWritten << "12/1/2005 23:59:59.999";
        QTest::newRow("language missing") << dec1 << false << DateOrder::Unknown << "";
        // An unknown order blanks the date part alone, so the suffix remains with its leading
        // space. Compare the rows below, where a value that is no date gives empty text even with
        // endOfDay set.
        QTest::newRow("language missing, end of day") << dec1 << true << DateOrder::Unknown << " 23:59:59.999";
        QTest::newRow("empty text") << QVariant(QString()) << true << DateOrder::YearMonthDay << "";
        QTest::newRow("null") << QVariant() << true << DateOrder::YearMonthDay << "";
        QTest::newRow("letters") << QVariant(QStringLiteral("abc")) << true << DateOrder::YearMonthDay << "";
    }

    void literal()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, endOfDay);
        QFETCH(DateOrder, order);
        QFETCH(QString, expected);
        QCOMPARE(SQLServer_DateFormat(value, endOfDay, order, UnitedStates), expected);
    }

    void theDataLayersAnswerIsYearMonthDay()
    {
        // Order and locale are left to their defaults here, and the result is expected year first.
        QCOMPARE(SQLServer_DateFormat(QDate(2005, 12, 1), false), QStringLiteral("2005/12/1"));
    }

    void serverOrder_data()
    {
        QTest::addColumn<std::optional<qint32>>("language");
        QTest::addColumn<QList<ServerLanguage>>("languages");
        QTest::addColumn<DateOrder>("order");

        // Language 2 is listed twice with different orders. The first row expects DayMonthYear, so
        // the first match must win.
        const QList<ServerLanguage> list{{0, QStringLiteral("mdy")}, {2, QStringLiteral("dmy")},
                                         {2, QStringLiteral("ymd")}, {5, QStringLiteral("DMY")}};
        QTest::newRow("configured language") << std::optional<qint32>(2) << list << DateOrder::DayMonthYear;
        QTest::newRow("no configured language means 0") << std::optional<qint32>() << list << DateOrder::MonthDayYear;
        // The format text is compared case-sensitively: "DMY" is found for language 5 but not
        // recognised, which gives AsWritten.
        QTest::newRow("case counts") << std::optional<qint32>(5) << list << DateOrder::AsWritten;
        QTest::newRow("not in the list") << std::optional<qint32>(9) << list << DateOrder::Unknown;
        // An empty list differs from a list that lacks the language: the first gives AsWritten,
        // the second Unknown.
        QTest::newRow("no list") << std::optional<qint32>(2) << QList<ServerLanguage>() << DateOrder::AsWritten;
    }

    void serverOrder()
    {
        QFETCH(std::optional<qint32>, language);
        QFETCH(QList<ServerLanguage>, languages);
        QFETCH(DateOrder, order);
        QCOMPARE(serverDateOrder(language, languages), order);
    }
};

TENMORA_TEST(TestDateLiterals)
#include "tst_DateLiterals.moc"
