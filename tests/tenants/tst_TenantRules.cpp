/*
 * Checks the plain functions behind the tenant screen, with no window and no database: codes,
 * levels and names go in, and actions, flags, texts and picture numbers come out. Where a rule is
 * a table, a _data slot supplies named rows and the slot of the same name without the suffix
 * fetches one row and compares it with the function's answer. The remaining slots hold direct
 * comparisons. No state passes between the slots; rentTexts changes the default locale for its own
 * currency checks.
 */
#include "tests/support/TestRegistry.h"

#include "program/tenants/TenantScreenRules.h"

#include <QTest>

using namespace tenants;

// QTest data columns carry their values through Qt's meta-type system, so both enums are declared
// to it here, at global scope, before addColumn and QFETCH use them.
Q_DECLARE_METATYPE(tenants::StatusAction)
Q_DECLARE_METATYPE(tenants::RefreshAction)

class TestTenantRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The answer depends on the pair, not on the target alone: status 4 is refused from 1 but
    // gives ToCancelled from 3.
    void statusChoicesFollowTheTransitionTable_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<StatusAction>("action");
        using A = StatusAction;
        QTest::newRow("current to past") << 0 << 1 << A::ToPast;
        QTest::newRow("current to notice") << 0 << 2 << A::ToNotice;
        QTest::newRow("current to future") << 0 << 3 << A::NotAllowed;
        QTest::newRow("current again") << 0 << 0 << A::Nothing;
        QTest::newRow("past to current") << 1 << 0 << A::ToCurrent;
        QTest::newRow("past to cancelled") << 1 << 4 << A::NotAllowed;
        QTest::newRow("notice to past") << 2 << 1 << A::ToPast;
        QTest::newRow("future to cancelled") << 3 << 4 << A::ToCancelled;
        QTest::newRow("future to past") << 3 << 1 << A::NotAllowed;
        QTest::newRow("cancelled to future") << 4 << 3 << A::ToFuture;
        QTest::newRow("cancelled to current") << 4 << 0 << A::ToCurrent;
        // An unknown present status (7) and an index of -1, which a combo box reports when nothing
        // is selected, give Nothing, the same as choosing the present status again; NotAllowed is
        // kept for known pairs that are refused.
        QTest::newRow("unknown status") << 7 << 0 << A::Nothing;
        QTest::newRow("no choice") << 0 << -1 << A::Nothing;
    }
    void statusChoicesFollowTheTransitionTable()
    {
        QFETCH(int, current);
        QFETCH(int, chosen);
        QFETCH(StatusAction, action);
        QCOMPARE(statusAction(current, chosen), action);
    }

    // Level decides the wording and whether the entry is enabled: levels 0 and 1 share a result,
    // while level 2 still sees a warning but gets a disabled entry.
    void exportWarningByLevelAndMethod_data()
    {
        QTest::addColumn<bool>("exported");
        QTest::addColumn<int>("accMethod");
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("warning");
        // Method 0 and level 0 would show the warning, as the next row proves, so the exported
        // flag has to win over both.
        QTest::newRow("exported") << true << 0 << 0 << false << false << QString();
        QTest::newRow("administrator") << false << 0 << 0 << true << true << texts::notExportedAdmin();
        QTest::newRow("power user") << false << 0 << 1 << true << true << texts::notExportedAdmin();
        QTest::newRow("standard user") << false << 0 << 2 << true << false << texts::notExportedStandard();
        QTest::newRow("other method") << false << 1 << 0 << false << false << QString();
    }
    void exportWarningByLevelAndMethod()
    {
        QFETCH(bool, exported);
        QFETCH(int, accMethod);
        QFETCH(int, level);
        QFETCH(bool, shown);
        QFETCH(bool, enabled);
        QFETCH(QString, warning);
        const ExportState state = exportState(exported, accMethod, level);
        QCOMPARE(state.warningShown, shown);
        QCOMPARE(state.entryEnabled, enabled);
        QCOMPARE(state.warning, warning);
        // What users see names no accounting product.
        QVERIFY(!state.warning.contains(QLatin1String("Accpac"), Qt::CaseInsensitive));
    }

    void refreshCodes_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<RefreshAction>("action");
        QTest::newRow("plain") << 0 << RefreshAction::Plain;
        QTest::newRow("payment saved") << 7 << RefreshAction::BalanceAndPayments;
        QTest::newRow("charge saved") << 10 << RefreshAction::BalanceAndCharges;
        QTest::newRow("document closed") << 12 << RefreshAction::RebuildDocumentList;
        // An unlisted code must not fall back to Plain, which belongs to code 0.
        QTest::newRow("unknown") << 3 << RefreshAction::Nothing;
    }
    void refreshCodes()
    {
        QFETCH(int, code);
        QFETCH(RefreshAction, action);
        QCOMPARE(refreshAction(code), action);
    }

    void headingsNodesAndPictures()
    {
        QCOMPARE(tenantHeading(QStringLiteral("Smith"), QStringLiteral("Anna"), QStringLiteral("Marie")),
                 QStringLiteral("Smith, Anna Marie"));
        // The blank after the first name stays when there is no middle name; the screen test
        // expects the same trailing blank in its heading.
        QCOMPARE(tenantHeading(QStringLiteral("Smith"), QStringLiteral("Anna"), QString()), QStringLiteral("Smith, Anna "));
        TenancyNode node;
        node.tenantNumber = QStringLiteral("T0001");
        node.lastName = QStringLiteral("Li");
        QCOMPARE(tenancyNodeText(node), QStringLiteral("T0001 (Li, )"));
        QCOMPARE(tenancyImage(Current), 3);
        QCOMPARE(tenancyImage(Notice), 3);
        QCOMPARE(tenancyImage(Future), 3);
        QCOMPARE(tenancyImage(Past), 7);
        QCOMPARE(tenancyImage(Cancelled), 7);
        QCOMPARE(TenantTreeKey::parse(QStringLiteral("T12,U7")).unitId, 7);
        QCOMPARE(TenantTreeKey::parse(QStringLiteral("T12,U7")).id, 12);
        // The extra parentheses keep the commas inside the braces from being read as separators of
        // macro arguments.
        QCOMPARE((TenantTreeKey{QLatin1Char('T'), 5, 9}.text()), QStringLiteral("T5,U9"));
        QVERIFY(!TenantTreeKey::parse(QStringLiteral("U7")).isTenancy());
    }

    void rentTexts()
    {
        const QLocale previous;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::Canada));
        // Raw amounts carry four decimals, so 1234.56 is 12345600; whole rent rounds it to 1235,
        // raw 12350000. A zero amount gives an empty text instead of a formatted zero.
        QCOMPARE(wholeRentText(*Currency::parse(QStringLiteral("1234.56"))), Currency::fromRaw(12350000).toCurrencyString());
        QCOMPARE(wholeRentText(Currency()), QString());
        QCOMPARE(rentText(*Currency::parse(QStringLiteral("950.25"))), Currency::fromRaw(9502500).toCurrencyString());
        QVERIFY(currentRentCaption(Currency()).startsWith(QLatin1String("Rent: ")));
        QLocale::setDefault(previous);
        QCOMPARE(moveOutReasons().size(), 19);
        QCOMPARE(moveOutReasons().first(), QStringLiteral("Accommodation"));
        QCOMPARE(moveOutReasons().last(), QStringLiteral("Transfer"));
    }
};

TENMORA_TEST(TestTenantRules)
#include "tst_TenantRules.moc"
