/*
 * Checks that EncryptPWD and DecryptPWD undo each other, trim the variable they are given, and
 * report failure through a dialog plus an empty result. Two tests are table-driven: Qt Test runs
 * the matching _data slot first, then the test body once per row. A ScriptedDialogs object in
 * those bodies records the dialogs raised, so silence can be checked as well as an error.
 */
#include "common/PasswordScramble.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestRegistry.h"

#include <QTest>

namespace {

// Builds text from numeric codes, because scrambled results such as 129 or 251 are raw code values
// rather than typeable signs.
QString codes(std::initializer_list<int> list)
{
    QString text;
    for (int code : list)
        text += QChar(static_cast<char16_t>(code));
    return text;
}

}

class TestPasswordScramble : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void scrambles_data()
    {
        QTest::addColumn<QString>("clear");
        QTest::addColumn<QString>("scrambled");
        // Each character moves up by its distance from the end, the last one by 1: a+3, b+2 and
        // c+1 all give d.
        QTest::newRow("worked example") << "abc" << "ddd";
        QTest::newRow("one character") << "A" << "B";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("inner space") << "a b" << "d\"c";
        QTest::newRow("250 last moves to 251") << "abcdefghi" + codes({250})
                                               << "kkkkkkkkk" + codes({251});
        QTest::newRow("reaches 255") << codes({254}) << codes({255});
        // Regression: the code page's signs were refused; they take their codes (€ = 128).
        QTest::newRow("euro sign") << QStringLiteral("€") << codes({129});
        // The sums start from code page values, not Unicode: the opening quote is 147 and, as
        // first of four, moves by 4.
        QTest::newRow("quotes and dash") << QStringLiteral("“a–”") << codes({147 + 4, 97 + 3, 150 + 2, 148 + 1});
    }
    void scrambles()
    {
        QFETCH(QString, clear);
        QFETCH(QString, scrambled);
        ScriptedDialogs dialogs;
        QString text = clear;
        QCOMPARE(EncryptPWD(text), scrambled);
        // Works on a copy because the call may trim its argument.
        QString back = scrambled;
        QCOMPARE(DecryptPWD(back), clear);
        QCOMPARE(dialogs.count(), 0);
    }

    void trimsTheCallersVariable()
    {
        QString text = QStringLiteral("  abc  ");
        // Trimming must come before the shift: counting the trailing spaces would move the letters
        // further than 3, 2 and 1.
        QCOMPARE(EncryptPWD(text), QStringLiteral("ddd"));
        QCOMPARE(text, QStringLiteral("abc"));
        QString scrambled = QStringLiteral(" ddd ");
        QCOMPARE(DecryptPWD(scrambled), QStringLiteral("abc"));
        QCOMPARE(scrambled, QStringLiteral("ddd"));
    }

    void codeOutsideTheCodePageFails_data()
    {
        QTest::addColumn<bool>("encrypt");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("description");
        const QString invalidCall = QStringLiteral("Invalid procedure call or argument");
        // As first of ten, 250 would become 260, past the limit of 255; in last place it still
        // fits.
        QTest::newRow("250 first of ten") << true << codes({250}) + "bcdefghij" << "modGeneral.EncryptPWD" << invalidCall;
        QTest::newRow("255 moved by one") << true << codes({255}) << "modGeneral.EncryptPWD" << invalidCall;
        QTest::newRow("outside the code page") << true << QStringLiteral("passΩ") << "modGeneral.EncryptPWD"
                                               << QStringLiteral("The character \"Ω\" cannot be used here: passwords and "
                                                                 "logins may only hold the letters, digits and signs of "
                                                                 "the Western European character set.");
        // The first of two characters moves down by 2, so 1 would become -1.
        QTest::newRow("below zero") << false << codes({1, 1}) << "modGeneral.DecryptPWD" << invalidCall;
        QTest::newRow("not single-byte back") << false << QStringLiteral("€") << "modGeneral.DecryptPWD" << invalidCall;
    }
    void codeOutsideTheCodePageFails()
    {
        QFETCH(bool, encrypt);
        QFETCH(QString, text);
        QFETCH(QString, location);
        QFETCH(QString, description);
        ScriptedDialogs dialogs;
        // Empty input also returns an empty string, so only the dialog count below tells a failure
        // apart.
        QCOMPARE(encrypt ? EncryptPWD(text) : DecryptPWD(text), QString());
        QCOMPARE(dialogs.count(), 1);
        QCOMPARE(dialogs.last().title, QStringLiteral("Tenmora Error"));
        QCOMPARE(dialogs.last().icon, Dialogs::Icon::Exclamation);
        QCOMPARE(dialogs.last().text,
                 "5; " + description + "\r\n\nIn Procedure: " + location
                     + ".\r\n\nPlease contact Vantrel if this error occurs frequently.");
    }
};

TENMORA_TEST(TestPasswordScramble)
#include "tst_PasswordScramble.moc"
