#include "tests/scenario/MonthOffice.h"

#include "tests/database/DatabaseTestSupport.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"

#include "platform/ui/FlexGrid.h"
#include "program/documents/frmRent.h"
#include "program/tenants/frmTenant.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

namespace {

const QString PlanTenant = QStringLiteral("T7");
const QString PlanRefusal = QStringLiteral("The payment plan's Amount must be greater than 0.00.\r\nPlease re-enter the amount.");

}

// A tenancy of 800.00 a month gets a pre-authorised payment plan typed into the tenant
// screen's plan grid, from the month's 1st; the month's rents are then calculated and accepted
// on the rent-run screen. Only a plan above 0.00 is stored and pays its rent: one without is
// refused at Save and gone after No at the close, so the acceptance names nothing.
class TestPlanPayments : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void onlyAPlanAboveZeroPaysItsRent_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("paid");      // the automatic payment; empty: none
        for (const QString &b : TestDatabase::backends()) {
            const auto row = [&](const char *typed, const char *paid) {
                QTest::addRow("%s, %s", qPrintable(b), *typed ? typed : "no amount") << b << QString::fromLatin1(typed) << QString::fromLatin1(paid);
            };
            row("", "");    // the type chosen, no amount typed
            row("-100", "");
            row("0", "");
            row("-0.01", "");
            row("0.01", "0.01");
            row("650", "650.00");
        }
    }
    void onlyAPlanAboveZeroPaysItsRent()
    {
        QFETCH(QString, backend);
        QFETCH(QString, typed);
        QFETCH(QString, paid);
        MonthOffice o(backend);
        QVERIFY2(o.problem().isEmpty(), qPrintable(o.problem()));
        data::Connection &c = o.c();
        RentRunCompany &co = *o.co;
        const RentRunCompany::Tenancy t = co.tenancy(PlanTenant, co.raw("800"), QDate(2020, 1, 1));
        const bool refused = paid.isEmpty();

        // The plan, typed as a clerk does: the payment type from its list, then the amount.
        tenants::frmTenant *screen = tenants::Show_TenantScreen();
        QVERIFY(screen);
        screen->Get_TenantInfo(t.tenantId, t.unitId);
        screen->findChild<QTabWidget *>(QStringLiteral("sstTenant"))->setCurrentIndex(1);
        auto *grid = screen->findChild<FlexGrid *>(QStringLiteral("flgUnPay"));
        grid->setCurrentCell(0, 0);
        QComboBox *list = grid->dropDown();
        list->setCurrentIndex(list->findData(co.pap));
        Q_EMIT list->activated(list->currentIndex());
        const QDate today = QDate::currentDate();
        QVERIFY(MonthOffice::typeIntoCell(grid, 0, 4, QDate(today.year(), today.month(), 1).toString(QStringLiteral("MM/dd/yyyy"))));
        if (!typed.isEmpty()) {
            QCOMPARE(MonthOffice::typeIntoCell(grid, 0, 2, typed), !refused);
            QCOMPARE(o.f.dialogs().titles(), refused ? QStringList{QStringLiteral("Invalid Amount")} : QStringList());
            if (refused)
                QCOMPARE(o.f.dialogs().last().text, PlanRefusal);
            o.f.dialogs().clear();
        }
        // Save commits the amount still in the cell and refuses a plan without one above
        // 0.00, naming the field.
        QCOMPARE(screen->qvbSave_Click(), !refused);
        QCOMPARE(o.f.dialogs().titles(), refused ? QStringList{QStringLiteral("Invalid Amount")} : QStringList());
        if (refused)
            QCOMPARE(o.f.dialogs().last().text, PlanRefusal);
        o.f.dialogs().clear();
        o.f.dialogs().answer(Dialogs::Answer::No);
        screen->parentWidget()->close();
        o.f.dialogs().clear();
        QCOMPARE(dbtest::scalar(c, QStringLiteral("SELECT COUNT(*) FROM [UnitPayment] WHERE [Tenant_ID] = ?;"), {t.tenantId}).toInt(),
                 refused ? 0 : 1);
        if (!refused)
            QCOMPARE(dbtest::scalar(c, QStringLiteral("SELECT [Amount] FROM [UnitPayment] WHERE [Tenant_ID] = ?;"), {t.tenantId})
                         .toLongLong(),
                     Currency::fromPlainString(typed)->raw());

        // The month's rents calculated and accepted.
        o.f.mainWindow().runCommand(QStringLiteral("mnuFileRents"));
        auto *run = o.openScreen<documents::frmRent>();
        QVERIFY(run);
        run->qvbRefresh_Click();
        QCOMPARE(o.f.dialogs().titles(), QStringList());
        run->qvbAccept_Click();
        const QString rentNumber = PlanTenant + QLatin1Char('-') + today.toString(QStringLiteral("MMyy"));
        QCOMPARE(o.f.dialogs().titles(), QStringList());
        run->parentWidget()->close();

        // The rent stands at 800.00, with what the plan paid allocated to it.
        QCOMPARE(dbtest::scalar(c, QStringLiteral("SELECT COUNT(*) FROM [Rents] WHERE [RentNum] = ? AND [Amount] = ?;"),
                                {rentNumber, co.raw("800")})
                     .toInt(),
                 1);
        QCOMPARE(dbtest::scalar(c, QStringLiteral("SELECT COUNT(*) FROM [Payments];")).toInt(), refused ? 0 : 1);
        QCOMPARE(dbtest::scalar(c, QStringLiteral("SELECT COUNT(*) FROM [PaymentDetails];")).toInt(), refused ? 0 : 1);
        if (!refused) {
            QCOMPARE(dbtest::scalar(c, QStringLiteral("SELECT [Amount] FROM [Payments];")).toLongLong(),
                     Currency::fromPlainString(paid)->raw());
            QCOMPARE(dbtest::scalar(c, QStringLiteral("SELECT [AMOUNT] FROM [PaymentDetails];")).toLongLong(),
                     Currency::fromPlainString(paid)->raw());
        }
        QCOMPARE(dbtest::scalar(c, QStringLiteral("SELECT [Allocated] FROM [Rents] WHERE [RentNum] = ?;"), {rentNumber})
                     .toLongLong(),
                 refused ? qint64(0) : Currency::fromPlainString(paid)->raw());
    }
};

TENMORA_TEST(TestPlanPayments)
#include "tst_PlanPayments.moc"
