/*
 * Checks the automatic numbering rules and the dialog that edits them, from previewing and parsing
 * a number to what OK leaves in [AutoNumber]. The rule tests call preview and parseNumber
 * directly. The dialog tests prepare the table through a fixture, open the form, type into its
 * boxes, call qvbOK_Click and read the table back with SQL, so they see what was stored and not
 * only what is displayed. Message boxes are answered by the fixture's scripted dialogs, whose
 * count tells a refused save from a silent one.
 */
#include "configure/AutoNumberRules.h"
#include "configure/frmAutoNum.h"
#include "platform/ui/CommandButton.h"
#include "tests/configure-tables/TablesFixture.h"
#include "tests/support/TestRegistry.h"

#include <QCheckBox>
#include <QLabel>

using namespace autonum;

namespace {

// Opens the form on the fixture's own connection, so the fixture has to be declared first and
// outlive it. The boxes are found by object name plus the number of the kind: 1 is Tenant, 3 is
// Charge.
struct AutoNumDialog
{
    explicit AutoNumDialog(TablesFixture &f) : form(f.connection(), false)
    {
        form.show();
        // The typing helpers set the focus before sending keys, so the window has to be on screen
        // before a test goes on.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
    }
    QLineEdit *prefix(int k) { return child<QLineEdit>(form, QStringLiteral("txtPrefix%1").arg(k)); }
    QLineEdit *number(int k) { return child<QLineEdit>(form, QStringLiteral("txtNumber%1").arg(k)); }
    QLabel *next(int k) { return child<QLabel>(form, QStringLiteral("lblNext%1").arg(k)); }
    QCheckBox *use(int k) { return child<QCheckBox>(form, QStringLiteral("chkUseAuto%1").arg(k)); }
    // A click at the centre of a wide check box can miss both the mark and its label, so this one
    // aims near the left edge. It toggles: a box already ticked is unticked.
    void tick(int k) { QTest::mouseClick(use(k), Qt::LeftButton, {}, QPoint(5, 5)); }

    frmAutoNum form;
};

// Ticks automatic Tenant numbers and stores where they stand. An UPDATE adds no row, so the one
// with ID 1 must already exist. Call it before building the dialog when the boxes should show
// these values.
void setTenant(TablesFixture &f, const QString &prefix, int number)
{
    QVERIFY(f.run(QStringLiteral("UPDATE [AutoNumber] SET [ANTenant] = 1, [TentPrefix] = ?, [TentNumber] = ? WHERE [ID] = 1"),
                  {prefix, number}));
}

}

class TestAutoNum : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void previewPadsToFourDigits_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("shown");
        // The preview is a blank, the prefix, then the number filled with zeros to four digits: 57
        // becomes 0057.
        QTest::newRow("prefix") << "T" << 57 << " T0057";
        // Four digits are a minimum, not a limit, so all six digits of 123456 stay.
        QTest::newRow("long number") << "" << 123456 << " 123456";
        // Blanks around the prefix go, while the preview's own leading blank stays.
        QTest::newRow("blanks trimmed") << " AB " << 0 << " AB0000";
    }
    void previewPadsToFourDigits()
    {
        QFETCH(QString, prefix);
        QFETCH(int, number);
        QFETCH(QString, shown);
        QCOMPARE(preview(prefix, number), shown);
    }

    void numbersBeyondThirtyTwoBitsAreRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        // Empty text counts as a valid entry. Only the presence of a result is compared here, not
        // its value.
        QTest::newRow("empty") << "" << true;
        QTest::newRow("largest") << "2147483647" << true;
        // 2147483647 is the largest signed 32-bit value; one more has to be refused, not wrapped
        // to a negative number.
        QTest::newRow("one more") << "2147483648" << false;
        QTest::newRow("sign") << "-1" << false;
        QTest::newRow("letter") << "12a" << false;
    }
    void numbersBeyondThirtyTwoBitsAreRefused()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QCOMPARE(parseNumber(text).has_value(), accepted);
    }

    void numberBoxTakesDigitsOnlyAndReplacesOnFirstKey()
    {
        TablesFixture f;
        setTenant(f, QStringLiteral("T"), 1000);
        AutoNumDialog d(f);
        QCOMPARE(d.number(1)->text(), QStringLiteral("1000"));
        // The box holds 1000 and typeInto does not clear it, so getting 5 and not 10005 or 51000
        // shows that the first key replaces the old number.
        typeInto(d.number(1), QStringLiteral("5"));
        QCOMPARE(d.number(1)->text(), QStringLiteral("5"));
        QCOMPARE(d.next(1)->text(), QStringLiteral(" T0005"));
        // A letter and a minus sign are both ignored, and neither disturbs the digit already
        // there.
        QTest::keyClicks(d.number(1), QStringLiteral("a-"));
        QCOMPARE(d.number(1)->text(), QStringLiteral("5"));
        d.number(1)->clear();
        // An emptied box is checked after the focus moves away, when it has to read 0 again.
        d.prefix(1)->setFocus();
        QCOMPARE(d.number(1)->text(), QStringLiteral("0"));
    }

    void prefixStopsAtFourCharacters()
    {
        TablesFixture f;
        setTenant(f, QStringLiteral("T"), 1);
        AutoNumDialog d(f);
        // The first key replaces the T and the fifth character is dropped, so ABCDE ends as ABCD
        // both in the box and in the table.
        typeInto(d.prefix(1), QStringLiteral("ABCDE"));
        QCOMPARE(d.prefix(1)->text(), QStringLiteral("ABCD"));
        d.form.qvbOK_Click();
        QCOMPARE(f.value(QStringLiteral("SELECT [TentPrefix] FROM [AutoNumber]")).toString(), QStringLiteral("ABCD"));
    }

    void conflictKeepsTheDialogOpenAndWritesNothing_data() { TestDatabase::addBackendData(); }
    // Tenant stands at T 25 and 10 is entered under the same prefix, which would hand out 10 to 25
    // again. OK has to explain this once, put 25 back and select it so that the next key replaces
    // it, and leave the table as it was.
    void conflictKeepsTheDialogOpenAndWritesNothing()
    {
        QFETCH(QString, backend);
        TablesFixture f(backend);
        QVERIFY2(f.database.isValid(), qPrintable(f.database.problem()));
        setTenant(f, QStringLiteral("T"), 25);
        AutoNumDialog d(f);
        typeInto(d.number(1), QStringLiteral("10"));
        d.form.qvbOK_Click();
        QCOMPARE(f.dialogs.count(), 1);
        QCOMPARE(f.dialogs.last().title, ConflictTitle);
        const QStringList lines = f.dialogs.last().text.split(QStringLiteral("\r\n"));
        QCOMPARE(lines.at(2), QStringLiteral("the same Tenant number to be used twice. Having the Tenant number "));
        // Splitting at CR LF leaves a line feed at the start of the last piece, because the
        // message has a single line feed after its final CR LF.
        QCOMPARE(lines.last(), QStringLiteral("\nPlease change the Tenant prefix or start with a number larger than 25."));
        QCOMPARE(d.number(1)->text(), QStringLiteral("25"));
        QCOMPARE(d.number(1)->selectedText(), QStringLiteral("25"));
        QVERIFY(d.form.isVisible());
        QCOMPARE(f.value(QStringLiteral("SELECT [TentNumber] FROM [AutoNumber]")).toInt(), 25);
    }

    // Three entries that may pass against a stored T 25: 25 itself is not lower, U begins a series
    // of its own, and a kind that is no longer automatic is not checked for conflicts.
    void noConflict_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("untick");
        QTest::addColumn<QString>("savedPrefix");
        QTest::addColumn<int>("savedNumber");
        QTest::newRow("same number") << "" << "25" << false << "T" << 25;
        QTest::newRow("new prefix") << "U" << "10" << false << "U" << 10;
        QTest::newRow("not automatic") << "" << "10" << true << "T" << 25;
    }
    void noConflict()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, number);
        QFETCH(bool, untick);
        QFETCH(QString, savedPrefix);
        QFETCH(int, savedNumber);
        TablesFixture f;
        setTenant(f, QStringLiteral("T"), 25);
        AutoNumDialog d(f);
        // An empty prefix in the data row means leave the box alone, not clear it.
        if (!prefix.isEmpty())
            typeInto(d.prefix(1), prefix);
        typeInto(d.number(1), number);
        // setTenant stored the kind as ticked, so this one click turns it off and ANTenant must be
        // saved as 0.
        if (untick)
            d.tick(1);
        d.form.qvbOK_Click();
        QCOMPARE(f.dialogs.count(), 0);
        QVERIFY(!d.form.isVisible());
        QCOMPARE(f.value(QStringLiteral("SELECT [TentPrefix] FROM [AutoNumber]")).toString(), savedPrefix);
        // Unticked, the lower number is still never written below the one in use.
        QCOMPARE(f.value(QStringLiteral("SELECT [TentNumber] FROM [AutoNumber]")).toInt(), savedNumber);
        QCOMPARE(f.value(QStringLiteral("SELECT [ANTenant] FROM [AutoNumber]")).toInt(), untick ? 0 : 1);
    }

    // CH with 5 conflicts with the stored ch at 50 although the case differs. The entry 7 in box 6
    // is also below its stored number, yet a single message appears, and it names Charge, the
    // lower of the two kinds.
    void conflictIsCaseInsensitiveAndReportsTheLowestKind()
    {
        TablesFixture f;
        QVERIFY(f.run(QStringLiteral("UPDATE [AutoNumber] SET [ANCharge] = 1, [ChaPrefix] = 'ch', [ChaNumber] = 50, "
                                     "[ANCredit] = 1, [CreditPrefix] = 'CN', [CreditNumber] = 70")));
        AutoNumDialog d(f);
        typeInto(d.prefix(3), QStringLiteral("CH"));
        typeInto(d.number(3), QStringLiteral("5"));
        typeInto(d.number(6), QStringLiteral("7"));
        d.form.qvbOK_Click();
        QCOMPARE(f.dialogs.count(), 1);
        QVERIFY(f.dialogs.last().text.endsWith(QStringLiteral("Please change the Charge prefix or start with a number larger than 50.")));
    }

    // Numbers handed out by another workstation while the dialog is open are never taken back,
    // and kinds not touched here keep what that workstation wrote.
    void concurrentNumberHandedOutIsKept_data() { TestDatabase::addBackendData(); }
    void concurrentNumberHandedOutIsKept()
    {
        QFETCH(QString, backend);
        TablesFixture f(backend);
        QVERIFY2(f.database.isValid(), qPrintable(f.database.problem()));
        setTenant(f, QStringLiteral("T"), 25);
        AutoNumDialog d(f);
        data::Connection other;
        QVERIFY(f.database.openAnother(other));
        // This runs after the dialog has read 25. The 30 typed next is above 25, so no conflict is
        // shown, but it is below the 40 now stored, so 40 has to survive the save.
        QVERIFY(other.execute(QStringLiteral("UPDATE [AutoNumber] SET [TentNumber] = 40, [ApplNumber] = 9, [ApplPrefix] = 'A'")));
        typeInto(d.number(1), QStringLiteral("30"));
        d.form.qvbOK_Click();
        QCOMPARE(f.dialogs.count(), 0);
        QCOMPARE(f.value(QStringLiteral("SELECT [TentNumber] FROM [AutoNumber]")).toInt(), 40);
        QCOMPARE(f.value(QStringLiteral("SELECT [ApplNumber] FROM [AutoNumber]")).toInt(), 9);
        QCOMPARE(f.value(QStringLiteral("SELECT [ApplPrefix] FROM [AutoNumber]")).toString(), QStringLiteral("A"));
    }

    void okWithoutAChangeWritesNothing()
    {
        TablesFixture f;
        AutoNumDialog d(f);
        // Changed behind the open dialog, whose copy is now stale. If OK wrote its values back
        // without an edit, 77 would be lost.
        QVERIFY(f.run(QStringLiteral("UPDATE [AutoNumber] SET [PropNumber] = 77")));
        QCOMPARE(d.next(2)->text(), QStringLiteral(" 0001"));
        d.form.qvbOK_Click();
        QVERIFY(!d.form.isVisible());
        QCOMPARE(f.value(QStringLiteral("SELECT [PropNumber] FROM [AutoNumber]")).toInt(), 77);
    }

    // Without its row nothing can be saved: the failure is shown and the dialog keeps the entry.
    void missingRowKeepsTheDialogOpen()
    {
        TablesFixture f;
        QVERIFY(f.run(QStringLiteral("DELETE FROM [AutoNumber]")));
        AutoNumDialog d(f);
        // With no row to read, the dialog opens with the kind unticked and the number at 0.
        QVERIFY(!d.use(0)->isChecked());
        QCOMPARE(d.number(0)->text(), QStringLiteral("0"));
        QCOMPARE(d.next(0)->text(), QStringLiteral(" 0000"));
        // OK writes nothing without a change, so an edit is needed to make it attempt the save
        // that fails.
        d.tick(0);
        typeInto(d.number(0), QStringLiteral("7"));
        d.form.qvbOK_Click();
        QCOMPARE(f.dialogs.count(), 1);
        QCOMPARE(f.dialogs.last().title, QStringLiteral("Configuration Error"));
        QVERIFY(d.form.isVisible());
        QCOMPARE(d.number(0)->text(), QStringLiteral("7"));
    }
};
TENMORA_TEST(TestAutoNum)
#include "tst_AutoNum.moc"
