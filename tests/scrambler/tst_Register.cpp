/*
 * Checks how Register turns a text into hex digits and back. The code-page value of each character
 * is averaged with a letter of a six-letter key, and the resulting numbers form a text that is
 * stored backwards as hex codes. Most tests go through scramble() and unscramble(), which build a
 * new Register for each call; those that check the caller's variable or the error text hold one
 * Register themselves. The key is a machine setting, so each test builds its TestEnvironment first
 * and calls setKey(), where it needs to, after that.
 */
#include "platform/settings/MachineRegistry.h"
#include "scrambler/Register.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestRegistry.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// A failing QVERIFY returns from this helper only: the failure is recorded, but the calling test
// goes on with the key as it was.
void setKey(const QString &key)
{
    QVERIFY(SetRegString(HKEY_LOCAL_MACHINE, QString::fromLatin1(MachineRegistry::ProgramKey),
                         QStringLiteral("ScramblerKey"), key));
}

// Takes a copy, because Set_EncryptPWD appends a space to the variable it is given. Without the
// copy, scrambling the same variable twice would give two different results.
QString scramble(QString text)
{
    return Register().Set_EncryptPWD(text);
}

QString unscramble(QString text)
{
    return Register().Get_DecryptPWD(text);
}

// The numbers a scrambled text carries, in the order of the characters they stand for.
QStringList numbersOf(const QString &scrambled)
{
    QString numberText;
    // Two hex digits are one character, and prepending undoes the backwards order: "353620313820"
    // reads 5, 6, space, 1, 8, space and becomes " 81 65", so the split gives 81 and 65.
    for (qsizetype i = 0; i + 1 < scrambled.size(); i += 2)
        numberText.prepend(QChar(static_cast<char16_t>(scrambled.mid(i, 2).toUInt(nullptr, 16))));
    return numberText.split(' ', Qt::SkipEmptyParts);
}

}

class TestRegister : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Worked by hand with the key "abcdef": "A " gives the numbers (65+97)/2 = 81 and
    // (32+98)/2 = 65, the number text " 81 65", written backwards as hex codes.
    void scramblesWithTheConfiguredKey_data()
    {
        QTest::addColumn<QString>("clear");
        QTest::addColumn<QString>("scrambled");
        QTest::newRow("whole numbers") << "A" << "353620313820";
        // (66+97)/2 = 81.5 makes the number text " 81.5 65"; the full stop is the code 2E.
        QTest::newRow("a half") << "B" << "353620352E313820";
        // Only the appended space is scrambled, and it meets the first key letter: (32+97)/2 =
        // 64.5.
        QTest::newRow("empty text") << "" << "352E343620";
        // Values stored before the code page was read in full must scramble the same.
        QTest::newRow("ASCII as before") << "Harbour 2006!"
                                         << "353620353620383720352E343720343720352E343720353620352E35303120352E3930312036303120"
                                            "393920352E36303120352E373920352E343820";
        QTest::newRow("accents as before") << QStringLiteral("Ça été ÿ")
                                           << "352E353620352E36373120352E343620352E37363120352E38303120352E36363120352E353620"
                                              "352E37392038343120";
        // Regression: these became "?"; they take their code-page values (the euro sign 128).
        QTest::newRow("euro sign") << QStringLiteral("€") << "353620352E32313120";
        // The quote is 147 in the code page: (147+97)/2 = 122, then 65 for the space.
        QTest::newRow("curly quote") << QStringLiteral("“") << "35362032323120";
        QTest::newRow("dash and quotes")
            << QStringLiteral("€5 “quoted” – ok")
            << "352E363620352E3330312035303120353620352E33323120373620352E3432312030303120303031203730312034303120352E"
               "3930312037303120352E33323120352E353620352E353720352E32313120";
    }
    void scramblesWithTheConfiguredKey()
    {
        QFETCH(QString, clear);
        QFETCH(QString, scrambled);
        TestEnvironment env;
        setKey("abcdef");
        QCOMPARE(scramble(clear), scrambled);
        QCOMPARE(unscramble(scrambled), clear);
    }

    void keyComesFromTheMachineSetting()
    {
        TestEnvironment env;
        QCOMPARE(Register::key(), QStringLiteral("qelvad"));
        const QString withDefault = scramble("Harbour");
        setKey("qelvad");
        QCOMPARE(scramble("Harbour"), withDefault);
        setKey("zzzzzz");
        const QString withOther = scramble("Harbour");
        QVERIFY(withOther != withDefault);
        QCOMPARE(unscramble(withOther), QStringLiteral("Harbour"));
        // A text scrambled under one key does not come back under another, so changing the setting
        // makes values stored before unreadable.
        QVERIFY(unscramble(withDefault) != QStringLiteral("Harbour"));
    }

    void roundTrips_data()
    {
        QTest::addColumn<QString>("clear");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "TOBRU" << "TOBRU";
        QTest::newRow("inner spaces survive") << "a b  c" << "a b  c";
        // The space that scrambling adds has to go again, and both ends are trimmed for it, so
        // outer spaces the user typed are lost too.
        QTest::newRow("outer spaces go") << "  pass word " << "pass word";
        QTest::newRow("accents") << QStringLiteral("Ça été") << QStringLiteral("Ça été");
        QTest::newRow("code page signs") << QStringLiteral("€5 ‚„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ")
                                         << QStringLiteral("€5 ‚„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ");
        QTest::newRow("top of the code page") << QStringLiteral("ÿÿ~") << QStringLiteral("ÿÿ~");
    }
    void roundTrips()
    {
        QFETCH(QString, clear);
        QFETCH(QString, expected);
        TestEnvironment env;
        const QString scrambled = scramble(clear);
        QVERIFY(scrambled.size() % 2 == 0);
        // The number text starts with a space, so written backwards it ends with that space's
        // code, 20.
        QVERIFY(scrambled.endsWith("20"));
        QVERIFY2(QRegularExpression("^(20|2E|3[0-9])+$").match(scrambled).hasMatch(),
                 qPrintable(scrambled));
        QCOMPARE(unscramble(scrambled), expected);
        QCOMPARE(unscramble(scrambled.toLower()), expected);
        QCOMPARE(scramble(clear), scrambled);
    }

    void outerSpacesChangeTheScrambleNotTheResult()
    {
        TestEnvironment env;
        const QString bare = scramble("secret");
        // The leading space moves each letter on to the next key letter and the trailing one adds
        // a number. Equal passwords can therefore be stored as different texts and have to be
        // compared unscrambled.
        const QString padded = scramble(" secret ");
        QVERIFY(bare != padded);
        QCOMPARE(unscramble(padded), unscramble(bare));
    }

    void callersVariableGainsOneSpace()
    {
        TestEnvironment env;
        Register scrambler;
        QString value = QStringLiteral("TOBRU");
        const QString first = scrambler.Set_EncryptPWD(value);
        QCOMPARE(value, QStringLiteral("TOBRU "));
        // The variable already ends in a space from the first call, so this one scrambles seven
        // characters where the first scrambled six.
        QVERIFY(scrambler.Set_EncryptPWD(value) != first);
        QCOMPARE(value, QStringLiteral("TOBRU  "));

        QString stored = first;
        scrambler.Get_DecryptPWD(stored);
        QCOMPARE(stored, first);
    }

    void keyLettersRepeatEverySixCharacters()
    {
        TestEnvironment env;
        // Seven letters and the appended space make eight numbers. Index 6 is back at the first
        // key letter, while index 1 meets the second, so the same letter gives another number
        // there.
        const QStringList numbers = numbersOf(scramble("mmmmmmm"));
        QCOMPARE(numbers.size(), 8);
        QCOMPARE(numbers.at(6), numbers.at(0));
        QVERIFY(numbers.at(1) != numbers.at(0));
    }

    void decimalCommaLocaleStillWritesFullStops()
    {
        TestEnvironment env;
        setKey("abcdef");
        const QLocale saved;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const QString scrambled = scramble("B");
        const QString back = unscramble(scrambled);
        // The old default is put back before the comparisons, because a failing QCOMPARE returns
        // at once and would leave the German locale to the tests that follow.
        QLocale::setDefault(saved);
        QCOMPARE(scrambled, QStringLiteral("353620352E313820"));
        QCOMPARE(back, QStringLiteral("B"));
    }

    // Each character takes at least three places of the number text, which may not pass 32,767.
    void overlongTextIsNotScrambled()
    {
        TestEnvironment env;
        QCOMPARE(scramble(QString(11000, QLatin1Char('x'))), QString());
        // A number takes at most six places, such as " 116.5", so 5,001 characters with the added
        // space need no more than 30,006.
        QVERIFY(!scramble(QString(5000, QLatin1Char('x'))).isEmpty());
    }

    // Regression: a character the code page cannot hold was scrambled as "?", so the
    // value read back was not the one given. It is refused, and the caller learns why.
    void characterOutsideTheCodePageIsRefused_data()
    {
        QTest::addColumn<QString>("clear");
        QTest::addColumn<QString>("character");
        QTest::newRow("Greek") << QStringLiteral("passΩ") << QStringLiteral("Ω");
        QTest::newRow("ideographs") << QStringLiteral("日本") << QStringLiteral("日");
        // One character made of two UTF-16 units: the message has to show the pair, not half of
        // it.
        QTest::newRow("beyond 16 bits") << QStringLiteral("a😀") << QStringLiteral("😀");
        // The code page has the euro sign at 128, so letting U+0080 through by its number would
        // read back as a different character.
        QTest::newRow("control character where the euro sign is") << QStringLiteral("a\u0080") << QStringLiteral("\u0080");
    }
    void characterOutsideTheCodePageIsRefused()
    {
        QFETCH(QString, clear);
        QFETCH(QString, character);
        TestEnvironment env;
        Register scrambler;
        QCOMPARE(scrambler.Set_EncryptPWD(clear), QString());
        QCOMPARE(scrambler.errorText(),
                 "The character \"" + character
                     + "\" cannot be used here: passwords and logins may only hold the letters, digits and signs of "
                       "the Western European character set.");
        // The same Register is used again, to show that a success clears the error text left by
        // the refusal.
        QString fine = QStringLiteral("€");
        QVERIFY(!scrambler.Set_EncryptPWD(fine).isEmpty());
        QCOMPARE(scrambler.errorText(), QString());
    }

    void badInputGivesEmptyText_data()
    {
        QTest::addColumn<QString>("input");
        QTest::newRow("empty input") << "";
        QTest::newRow("not hexadecimal") << "3536ZZ313820";
        // Number parsers commonly accept a leading sign and would read this as 5, so a successful
        // parse alone does not prove two hex digits.
        QTest::newRow("sign in a group") << "+5";
        QTest::newRow("code below zero") << "30202030";          // number text " 0  0"
        // Undoing the average with the first key letter gives 2*200 - 97 = 303, beyond the code
        // page.
        QTest::newRow("code above 255") << "302030303220";      // number text " 200 0"
        QTest::newRow("too long") << QString(32768, QLatin1Char('2'));
    }
    void badInputGivesEmptyText()
    {
        QFETCH(QString, input);
        TestEnvironment env;
        setKey("abcdef");
        QCOMPARE(unscramble(input), QString());
    }
};

TENMORA_TEST(TestRegister)
#include "tst_Register.moc"
