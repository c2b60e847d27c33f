/*
 * Checks a money type whose raw value is a 64-bit integer counting ten-thousandths of a unit, so
 * 12.34 is raw 123400. Table tests come in pairs: a slot ending in _data fills named columns, and
 * QtTest runs the slot it is named after once per row, which fetches the columns by those names.
 * Results that may not fit come back as an optional, empty when refused, while the operators
 * throw. Locales are passed in, so the expected texts do not hang on the machine's settings.
 */
#include "platform/types/Currency.h"
#include "tests/support/TestRegistry.h"

#include <QTest>

namespace {

// The largest raw value stands for 922337203685477.5807. Tests step to it and then one past it.
constexpr qint64 Max = std::numeric_limits<qint64>::max();
// The range is one step longer below zero, at -922337203685477.5808, so negating Min does not fit
// and has to be refused.
constexpr qint64 Min = std::numeric_limits<qint64>::min();

const QLocale UnitedStates(QLocale::English, QLocale::UnitedStates);

// An empty name in a data row means the fixed US locale. Handing the empty name to QLocale itself
// would not give US forms.
QLocale localeNamed(const QString &name)
{
    return name.isEmpty() ? UnitedStates : QLocale(name);
}

// Builds an amount from its raw count without parsing or scaling: money(25000) is 2.5.
Currency money(qint64 raw)
{
    return Currency::fromRaw(raw);
}

}

// QCOMPARE and QVERIFY return from the slot when they fail, so a check placed before a dereference
// guards it.
class TestCurrency : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Accepted and refused texts share the table. A refused row carries raw 0 just to fill its
    // column; parse() does not compare it.
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("raw");

        // A streamed value must have exactly the column's type, hence the qint64 around plain
        // literals. 12 units times 10000 gives 120000.
        QTest::newRow("plain") << "12" << "" << true << qint64(120000);
        QTest::newRow("cents") << "12.34" << "" << true << qint64(123400);
        QTest::newRow("dollar and commas") << "$1,234.50" << "" << true << qint64(12345000);
        QTest::newRow("spaces around") << "  1,200  " << "" << true << qint64(12000000);
        QTest::newRow("minus") << "-12" << "" << true << qint64(-120000);
        QTest::newRow("minus before sign") << "-$12.00" << "" << true << qint64(-120000);
        QTest::newRow("minus after sign") << "$-12.00" << "" << true << qint64(-120000);
        QTest::newRow("parentheses") << "(12.00)" << "" << true << qint64(-120000);
        QTest::newRow("parentheses and sign") << "($1,234.50)" << "" << true << qint64(-12345000);
        // Parentheses count as a minus under the US locale above, but the same text is refused
        // under de_DE.
        QTest::newRow("parentheses where the locale uses a minus") << "(12.00)" << "de_DE" << false << qint64(0);
        QTest::newRow("leading point") << ".5" << "" << true << qint64(5000);
        QTest::newRow("trailing point") << "5." << "" << true << qint64(50000);
        QTest::newRow("four decimals") << "0.0001" << "" << true << qint64(1);
        // 0.00005 is half of the smallest step and becomes raw 1, while 0.00004 drops to 0. The
        // negative half goes to -1, so halves move away from zero and not simply upwards.
        QTest::newRow("fifth decimal half rounds up") << "0.00005" << "" << true << qint64(1);
        QTest::newRow("fifth decimal below half") << "0.00004" << "" << true << qint64(0);
        QTest::newRow("negative half rounds away") << "-0.00005" << "" << true << qint64(-1);
        QTest::newRow("german separators") << "1.234,50 €" << "de_DE" << true << qint64(12345000);
        QTest::newRow("french canadian separators") << QString::fromUtf8("1\u00a0234,50 $") << "fr_CA" << true << qint64(12345000);
        QTest::newRow("french canadian plain spaces") << "1 234,50" << "fr_CA" << true << qint64(12345000);
        // Both limits must be read digit for digit. They have 19 significant digits, more than a
        // double can hold exactly.
        QTest::newRow("largest") << "922337203685477.5807" << "" << true << Max;
        QTest::newRow("smallest") << "-922337203685477.5808" << "" << true << Min;
        QTest::newRow("one step too large") << "922337203685477.5808" << "" << false << qint64(0);
        // The fifth decimal is a half, so the value rounds up to .5808, one step past Max. The
        // range check has to cover the rounded value, not just the digits as typed.
        QTest::newRow("rounding past the top") << "922337203685477.58075" << "" << false << qint64(0);
        QTest::newRow("far too large") << "99999999999999999999999" << "" << false << qint64(0);
        QTest::newRow("empty") << "" << "" << false << qint64(0);
        QTest::newRow("spaces") << "   " << "" << false << qint64(0);
        // A sign, a minus or a point without any digit is no amount, though ".5" and "5." are
        // accepted above.
        QTest::newRow("sign alone") << "$" << "" << false << qint64(0);
        QTest::newRow("minus alone") << "-" << "" << false << qint64(0);
        QTest::newRow("point alone") << "." << "" << false << qint64(0);
        QTest::newRow("letters") << "abc" << "" << false << qint64(0);
        QTest::newRow("number then letters") << "12abc" << "" << false << qint64(0);
        QTest::newRow("two points") << "1.2.3" << "" << false << qint64(0);
        QTest::newRow("two minus signs") << "--12" << "" << false << qint64(0);
        // One mark for a negative is the limit: a minus inside parentheses is refused rather than
        // read as a double negative.
        QTest::newRow("minus inside parentheses") << "(-12)" << "" << false << qint64(0);
        QTest::newRow("exponent") << "1e5" << "" << false << qint64(0);
        QTest::newRow("trailing minus") << "12-" << "" << false << qint64(0);
    }

    void parse()
    {
        QFETCH(QString, text);
        QFETCH(QString, locale);
        QFETCH(bool, ok);
        QFETCH(qint64, raw);
        const auto value = Currency::parse(text, localeNamed(locale));
        // Stops a row whose outcome is wrong, so the value is read below only when there is one.
        QCOMPARE(value.has_value(), ok);
        if (ok)
            QCOMPARE(value->raw(), raw);
    }

    // The places are the decimals kept, so the step is 10000 raw for 0 places and 100 for 2. Raw
    // 25000 lies exactly halfway and goes to 30000, while 24999 goes to 20000.
    void rounded_data()
    {
        QTest::addColumn<qint64>("raw");
        QTest::addColumn<int>("places");
        QTest::addColumn<qint64>("expected");

        QTest::newRow("half to whole units") << qint64(25000) << 0 << qint64(30000);
        QTest::newRow("below half to whole units") << qint64(24999) << 0 << qint64(20000);
        QTest::newRow("negative half away from zero") << qint64(-25000) << 0 << qint64(-30000);
        QTest::newRow("negative below half") << qint64(-24999) << 0 << qint64(-20000);
        QTest::newRow("half a cent") << qint64(12350) << 2 << qint64(12400);
        QTest::newRow("negative half a cent") << qint64(-12350) << 2 << qint64(-12400);
        QTest::newRow("already cents") << qint64(12300) << 2 << qint64(12300);
        QTest::newRow("four places unchanged") << qint64(12345) << 4 << qint64(12345);
        QTest::newRow("below half a cent") << qint64(12349) << 2 << qint64(12300);
        // Max - 7 ends in 5800, already whole cents, and must come back unchanged. Adding half a
        // step of 50 before dividing would overflow here, as 5850 is past 5807. The row for Min
        // mirrors this.
        QTest::newRow("largest to cents") << Max - 7 << 2 << Max - 7;
        QTest::newRow("smallest to cents") << Min + 8 << 2 << Min + 8;
    }

    void rounded()
    {
        QFETCH(qint64, raw);
        QFETCH(int, places);
        QFETCH(qint64, expected);
        const auto r = money(raw).rounded(places);
        QVERIFY(r.has_value());
        QCOMPARE(r->raw(), expected);
    }

    // Max ends in .5807, so whole units would need ...478.0000 and three places ...5810, both past
    // the range. Places of 5 and -1 are refused even for raw 1, where nothing could overflow.
    void roundingPastTheLimitsIsRefused_data()
    {
        QTest::addColumn<qint64>("raw");
        QTest::addColumn<int>("places");
        QTest::newRow("top to whole units") << Max << 0;
        QTest::newRow("top to three places") << Max << 3;
        QTest::newRow("bottom to whole units") << Min << 0;
        QTest::newRow("places out of range") << qint64(1) << 5;
        QTest::newRow("negative places") << qint64(1) << -1;
    }

    void roundingPastTheLimitsIsRefused()
    {
        QFETCH(qint64, raw);
        QFETCH(int, places);
        QVERIFY(!money(raw).rounded(places).has_value());
    }

    // The named methods return an empty optional on overflow, and the operators throw
    // CurrencyOverflow for the same cases.
    void arithmeticAtTheLimits()
    {
        QCOMPARE(money(Max - 1).plus(money(1))->raw(), Max);
        QVERIFY(!money(Max).plus(money(1)));
        QVERIFY(!money(Min).minus(money(1)));
        QCOMPARE(money(Min + 1).negated()->raw(), Max);
        QVERIFY(!money(Min).negated());
        // Max / 2 + 1 is 2^62, so doubling it gives 2^63, exactly one above Max.
        QVERIFY(!money(Max / 2 + 1).times(2));
        // A whole-number factor multiplies the raw count without rescaling: the result is 12 raw,
        // not 12 units.
        QCOMPARE(money(-3).times(qint64(-4))->raw(), qint64(12));
        QVERIFY_THROWS_EXCEPTION(CurrencyOverflow, money(Max) + money(1));
        QVERIFY_THROWS_EXCEPTION(CurrencyOverflow, -money(Min));
        QVERIFY_THROWS_EXCEPTION(CurrencyOverflow, money(Max) * 2);
        Currency sum = money(5);
        sum += money(7);
        sum -= money(2);
        QCOMPARE(sum.raw(), qint64(10));
        // Max / 10000 is 922337203685477 whole units; one more scales to a raw value past Max.
        QVERIFY(!Currency::fromUnits(Max / 10000 + 1));
        QCOMPARE(Currency::fromCents(-150)->raw(), qint64(-15000));
    }

    void timesFactor_data()
    {
        QTest::addColumn<qint64>("raw");
        QTest::addColumn<double>("factor");
        QTest::addColumn<int>("places");
        QTest::addColumn<qint64>("expected");

        // A prorated first month: 650.00 * 15/30 = 325.00.
        QTest::newRow("half month") << qint64(6500000) << 0.5 << 0 << qint64(3250000);
        QTest::newRow("half unit rounds away") << qint64(10000) << 2.5 << 0 << qint64(30000);
        QTest::newRow("negative half unit") << qint64(-10000) << 2.5 << 0 << qint64(-30000);
        // 0.15 is just below itself in binary; as shown it is 0.15 and 10 * 0.15 is 1.5.
        QTest::newRow("factor read as shown") << qint64(100000) << 0.15 << 0 << qint64(20000);
        // 100.00 times a third is 33.333..., kept to cents as 33.33, raw 333300.
        QTest::newRow("cents") << qint64(1000000) << (1.0 / 3.0) << 2 << qint64(333300);
        QTest::newRow("zero factor") << Max << 0.0 << 2 << qint64(0);
        QTest::newRow("tiny factor") << qint64(10000) << 1e-30 << 2 << qint64(0);
        // The result needs more than 32 bits but fits in 64, and four places leave nothing to
        // round.
        QTest::newRow("large factor") << qint64(1) << 1e10 << 4 << qint64(10000000000);
    }

    void timesFactor()
    {
        QFETCH(qint64, raw);
        QFETCH(double, factor);
        QFETCH(int, places);
        QFETCH(qint64, expected);
        const auto r = money(raw).times(factor, places);
        QVERIFY(r.has_value());
        QCOMPARE(r->raw(), expected);
    }

    void timesFactorRefusesOverflowAndNonNumbers()
    {
        QVERIFY(!money(Max).times(2.0, 2));
        QVERIFY(!money(10000).times(1e30, 2));
        // NaN compares false with every number, so a test for "too large or too small" lets it
        // through; it needs a check of its own.
        QVERIFY(!money(10000).times(qQNaN(), 2));
        QVERIFY(!money(10000).times(qInf(), 2));
    }

    void dividedBy()
    {
        QCOMPARE(money(1000000).dividedBy(3, 2)->raw(), qint64(333300));
        QCOMPARE(money(-1000000).dividedBy(3, 2)->raw(), qint64(-333300));
        // 5.0000 divided by -2 is -2.5, which at 0 places goes away from zero to -3.
        QCOMPARE(money(50000).dividedBy(-2, 0)->raw(), qint64(-30000));
        QVERIFY(!money(1).dividedBy(0, 2));
        // Min divided by -1 is one above Max. In 64-bit arithmetic the division itself is
        // undefined, so the case has to be caught beforehand.
        QCOMPARE(money(Min).dividedBy(-1, 4).has_value(), false);
    }

    void allocateAddsUpExactly_data()
    {
        QTest::addColumn<qint64>("raw");
        QTest::addColumn<QList<qint64>>("weights");
        QTest::addColumn<QList<qint64>>("parts");

        // 100.00 in thirds is 33.33 each with one cent over. The remainders are equal, so the
        // first part takes the cent and the parts still add up to the amount.
        QTest::newRow("thirds") << qint64(1000000) << QList<qint64>{1, 1, 1}
                                << QList<qint64>{333400, 333300, 333300};
        QTest::newRow("negative thirds") << qint64(-1000000) << QList<qint64>{1, 1, 1}
                                         << QList<qint64>{-333400, -333300, -333300};
        QTest::newRow("weighted") << qint64(100000) << QList<qint64>{1, 3}
                                  << QList<qint64>{25000, 75000};
        QTest::newRow("zero weight gets nothing") << qint64(10000) << QList<qint64>{0, 5}
                                                  << QList<qint64>{0, 10000};
        // 1.00 split 1 to 2 is 33.33 and 66.67 cents. Rounded down that is 33 and 66, and the cent
        // left goes to the second part, whose remainder is larger.
        QTest::newRow("largest remainder first") << qint64(10000) << QList<qint64>{1, 2}
                                                 << QList<qint64>{3300, 6700};
    }

    void allocateAddsUpExactly()
    {
        QFETCH(qint64, raw);
        QFETCH(QList<qint64>, weights);
        QFETCH(QList<qint64>, parts);
        const auto r = money(raw).allocate(weights, 2);
        QVERIFY(r.has_value());
        QList<qint64> got;
        for (const Currency &c : *r)
            got << c.raw();
        QCOMPARE(got, parts);
    }

    void allocateRefusesBadWeights()
    {
        QVERIFY(!money(100).allocate({}, 2));
        QVERIFY(!money(100).allocate({0, 0}, 2));
        // A negative weight is refused although these two add up to 1.
        QVERIFY(!money(100).allocate({-1, 2}, 2));
        // One weight takes the whole amount, but Max is not a whole number of units and the next
        // one up is past the range.
        QVERIFY(!money(Max).allocate({1}, 0));
    }

    void currencyString_data()
    {
        QTest::addColumn<qint64>("raw");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("expected");

        QTest::newRow("us") << qint64(12345000) << "" << "$1,234.50";
        QTest::newRow("us negative") << qint64(-12345000) << "" << "($1,234.50)";
        QTest::newRow("us half cent rounds away") << qint64(12350) << "" << "$1.24";
        QTest::newRow("us negative half cent") << qint64(-12350) << "" << "($1.24)";
        // Raw -49 is -0.0049, which rounds to zero, so the sign must be decided after rounding or
        // this would show as ($0.00).
        QTest::newRow("negative that rounds to zero") << qint64(-49) << "" << "$0.00";
        QTest::newRow("zero") << qint64(0) << "" << "$0.00";
        QTest::newRow("canada") << qint64(12345000) << "en_CA" << "$1,234.50";
        // The euro sign follows a no-break space, so the expected text must hold that character
        // and not a plain space.
        QTest::newRow("germany") << qint64(-12345000) << "de_DE" << QString::fromUtf8("-1.234,50\u00a0€");
        QTest::newRow("largest") << Max - 5807 << "" << "$922,337,203,685,477.00";
        QTest::newRow("top of the range") << Max << "" << "$922,337,203,685,477.58";
        QTest::newRow("bottom of the range") << Min << "" << "($922,337,203,685,477.58)";
    }

    void currencyString()
    {
        QFETCH(qint64, raw);
        QFETCH(QString, locale);
        QFETCH(QString, expected);
        QCOMPARE(money(raw).toCurrencyString(localeNamed(locale)), expected);
    }

    // The amounts are whole cents, which the round trip needs: 1.235 is written as $1.24 and would
    // read back as 1.24.
    void currencyStringReadsBack()
    {
        for (const qint64 raw : {qint64(0), qint64(12345000), qint64(-12345000), qint64(100)}) {
            for (const char *name : {"en_US", "en_CA", "de_DE", "fr_CA"}) {
                const QLocale locale{QString::fromLatin1(name)};
                const auto back = Currency::parse(money(raw).toCurrencyString(locale), locale);
                // The loops have no row names, so the locale's name is given as the failure
                // message.
                QVERIFY2(back.has_value(), name);
                QCOMPARE(back->raw(), raw);
            }
        }
    }

    // A total past either end of the range is still written whole, rounded to cents.
    void totalCurrencyString_data()
    {
        QTest::addColumn<QList<qint64>>("raws");
        QTest::addColumn<QString>("expected");
        QTest::newRow("within the range") << QList<qint64>{12345000, 50000} << "$1,239.50";
        // The sum is rounded, not its parts: 1.235 - 2.50 is -1.265, shown as 1.27. Rounding each
        // amount first would give 1.24 - 2.50, or -1.26.
        QTest::newRow("halves round away") << QList<qint64>{12350, -25000} << "($1.27)";
        QTest::newRow("past the top") << QList<qint64>{Max, 100000} << "$922,337,203,685,487.58";
        // Three times Max is 2767011611056432.7421, so the running total needs more room than a
        // qint64.
        QTest::newRow("past the top twice") << QList<qint64>{Max, Max, Max}
                                            << "$2,767,011,611,056,432.74";
        QTest::newRow("past the bottom") << QList<qint64>{Min, -100000} << "($922,337,203,685,487.58)";
        // The sum passes the top and comes back, and must read the same as Max alone.
        QTest::newRow("back inside") << QList<qint64>{Max, 100000, -100000} << "$922,337,203,685,477.58";
        QTest::newRow("nothing") << QList<qint64>{} << "$0.00";
    }
    void totalCurrencyString()
    {
        QFETCH(QList<qint64>, raws);
        QFETCH(QString, expected);
        QList<Currency> amounts;
        for (qint64 raw : raws)
            amounts.append(money(raw));
        QCOMPARE(Currency::totalCurrencyString(amounts, UnitedStates), expected);
    }

    void plainText_data()
    {
        QTest::addColumn<qint64>("raw");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "0.0000";
        QTest::newRow("amount") << qint64(12345000) << "1234.5000";
        // The whole part is zero and carries no sign, so the minus has to be written separately.
        QTest::newRow("negative fraction") << qint64(-1) << "-0.0001";
        QTest::newRow("largest") << Max << "922337203685477.5807";
        // Min has no positive counterpart in a qint64, so its digits cannot be had by simply
        // negating it.
        QTest::newRow("smallest") << Min << "-922337203685477.5808";
    }

    void plainText()
    {
        QFETCH(qint64, raw);
        QFETCH(QString, text);
        QCOMPARE(money(raw).toPlainString(), text);
        QCOMPARE(Currency::fromPlainString(text)->raw(), raw);
    }

    // Stricter than parse(), which takes a trailing point and outer spaces and rounds a fifth
    // decimal. Here they are refused.
    void plainTextRefusesOtherForms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("grouped") << "1,234.50";
        QTest::newRow("comma decimal") << "12,5";
        QTest::newRow("five decimals") << "1.23456";
        QTest::newRow("no digits after point") << "1.";
        QTest::newRow("sign") << "$1";
        QTest::newRow("too large") << "922337203685477.5808";
        QTest::newRow("space") << " 1";
    }

    void plainTextRefusesOtherForms()
    {
        QFETCH(QString, text);
        QVERIFY(!Currency::fromPlainString(text));
    }

    // Negatives take a minus here, not the parentheses of toCurrencyString. Passing false as the
    // last argument leaves out the group separators.
    void toStringWithPlaces()
    {
        QCOMPARE(money(12345600).toString(2, UnitedStates), QStringLiteral("1,234.56"));
        QCOMPARE(money(12345600).toString(0, UnitedStates), QStringLiteral("1,235"));
        QCOMPARE(money(-5000).toString(2, UnitedStates), QStringLiteral("-0.50"));
        QCOMPARE(money(12345600).toString(2, UnitedStates, false), QStringLiteral("1234.56"));
    }

    void debugOutputShowsThePlainText()
    {
        QString text;
        // Without nospace(), QDebug would add a space of its own after the value and the
        // comparison would fail.
        QDebug(&text).nospace() << money(-12345000);
        QCOMPARE(text, QStringLiteral("Currency(-1234.5000)"));
    }

    void travelsInAVariant()
    {
        const QVariant v = QVariant::fromValue(money(42));
        QVERIFY(v.canConvert<Currency>());
        QCOMPARE(v.value<Currency>().raw(), qint64(42));
    }
};

// The .moc include that follows is needed because a Q_OBJECT class is defined in a .cpp file.
TENMORA_TEST(TestCurrency)
#include "tst_Currency.moc"
