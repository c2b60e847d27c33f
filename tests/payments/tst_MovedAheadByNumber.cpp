#include "tests/database/DatabaseTestSupport.h"
#include "tests/documents/RentRunCompany.h"
#include "tests/screens/ScreenFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"

#include "platform/ui/FlexGrid.h"
#include "program/documents/ChargeRules.h"
#include "program/documents/frmCharge.h"
#include "program/documents/frmPayment.h"
#include "program/session/modDefaults.h"
#include "program/tenants/TenantStore.h"
#include "finder/own-data/FinderKinds.h"
#include "finder/own-data/FinderQuery.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTest>

using namespace documents;

namespace {

enum class Screen { Payment, Prepayment, Charge, SingleRent, CreditNote };

// A tenant moved ahead: T1 has lived in unit OLD since 2020 and owes its December rent
// T1-1226 of 420.00 there; a move to unit NEW on `moveIn`, entered before it, left the tenancy
// of OLD Past with its move-out the day before and made the tenancy of NEW Current from then.
struct MovedAhead
{
    ScreenFixture &f;
    RentRunCompany co;
    RentRunCompany::Tenancy old;
    int newUnit = 0;

    explicit MovedAhead(ScreenFixture &fixture) : f(fixture), co(fixture.connection()) {}

    bool fill(const QDate &moveIn)
    {
        f.mainWindow();
        data::Connection &c = f.connection();
        if (!co.fill())
            return false;
        old = co.tenancy(QStringLiteral("T1"), co.raw("420"), QDate(2020, 1, 1));
        newUnit = dbtest::unit(c, co.property, QStringLiteral("NEW"));
        const int applicant = dbtest::scalar(c, QStringLiteral("SELECT [Applicant_ID] FROM [TenantUnit] WHERE [Tenant_ID] = ?;"),
                                             {old.tenantId})
                                  .toInt();
        const bool ok =
            dbtest::exec(c, QStringLiteral("UPDATE [Unit] SET [UnitNumber] = 'OLD' WHERE [ID] = ?;"), {old.unitId})
            && dbtest::exec(c, QStringLiteral("UPDATE [TenantUnit] SET [Status] = 1, [MoveOut] = ? WHERE [Tenant_ID] = ?;"),
                            {moveIn.addDays(-1), old.tenantId})
            && dbtest::insertRow(c, QStringLiteral("TenantUnit"),
                                 {{QStringLiteral("Tenant_ID"), old.tenantId}, {QStringLiteral("Unit_ID"), newUnit},
                                  {QStringLiteral("Applicant_ID"), applicant}, {QStringLiteral("Status"), 0},
                                  {QStringLiteral("Rent"), co.raw("420")}, {QStringLiteral("MoveIn"), moveIn}})
            && dbtest::rent(c, old.tenantId, old.unitId, QStringLiteral("T1-1226"), co.raw("420"))
            && dbtest::exec(c, QStringLiteral("UPDATE [Defaults] SET [G_DateFormat] = 11;"));
        Get_Defaults();
        return ok;
    }
};

// The office on the backend, its move-in that many days from today.
#define MOVED_AHEAD_ON(backend, moveInFromToday)                                                                   \
    ScreenFixture f(backend);                                                                                      \
    QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));                                                      \
    MovedAhead office(f);                                                                                          \
    QVERIFY2(office.fill(QDate::currentDate().addDays(moveInFromToday)), qPrintable(dbtest::errorText(f.connection())))

template <class T = QWidget>
T *namedChild(QWidget *screen, const char *name)
{
    return screen->findChild<T *>(QLatin1String(name));
}

// T1 typed into the screen's tenant box and the box left, as a clerk does.
bool typeTenant(QWidget *screen, const char *box)
{
    auto *line = namedChild<QLineEdit>(screen, box);
    if (!line)
        return false;
    line->setFocus();
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Delete);
    QTest::keyClicks(line, QStringLiteral("T1"));
    return true;
}

// The unit the screen shows beside the tenant ("<property> - <unit>" ends with it).
QString shownUnit(QWidget *screen)
{
    auto *lines = namedChild<QListWidget>(screen, "lvwTenant");
    if (!lines || lines->count() < 2)
        return QStringLiteral("no tenancy shown");
    const QString line = lines->item(1)->text();
    return line.mid(line.lastIndexOf(QStringLiteral(" - ")) + 3);
}

}

class TestMovedAheadByNumber : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Given the number of a tenant moved ahead, every document screen opens the tenancy that is
    // in a unit on the workstation's day: the one in OLD, with the rent it owes there, until the
    // day before the move-in; the one moved into from the move-in.
    void aScreenGivenTheNumberOpensTheTenancyInAUnitToday_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("screen");
        QTest::addColumn<int>("moveInFromToday");
        QTest::addColumn<QString>("unit");
        const QList<QPair<const char *, Screen>> screens{{"payment", Screen::Payment},
                                                         {"prepayment", Screen::Prepayment},
                                                         {"charge", Screen::Charge},
                                                         {"single rent", Screen::SingleRent},
                                                         {"credit note", Screen::CreditNote}};
        for (const QString &b : TestDatabase::backends())
            for (const auto &[name, screen] : screens) {
                QTest::addRow("%s, %s, the day before the move-in", qPrintable(b), name)
                    << b << int(screen) << 1 << QStringLiteral("OLD");
                QTest::addRow("%s, %s, on the move-in", qPrintable(b), name) << b << int(screen) << 0 << QStringLiteral("NEW");
            }
    }
    void aScreenGivenTheNumberOpensTheTenancyInAUnitToday()
    {
        QFETCH(QString, backend);
        QFETCH(int, screen);
        QFETCH(int, moveInFromToday);
        QFETCH(QString, unit);
        MOVED_AHEAD_ON(backend, moveInFromToday);

        const Screen which = Screen(screen);
        QWidget *opened = nullptr;
        qint32 tenantId = 0, unitId = 0;
        if (which == Screen::Payment || which == Screen::Prepayment) {
            frmPayment::Preset preset;
            preset.mode = which == Screen::Payment ? frmPayment::PaymentMode : frmPayment::PrepaymentMode;
            frmPayment *payment = Show_PaymentScreen(preset);
            QVERIFY(payment);
            QVERIFY(typeTenant(payment, "txtTenant"));
            QVERIFY(payment->txtTenant_Leave());
            opened = payment;
            tenantId = payment->payment().tenantId;
            unitId = payment->payment().unitId;
            // What the tenancy owes is offered to pay: the rent of OLD, nothing in NEW.
            if (which == Screen::Payment) {
                auto *owed = namedChild<FlexGrid>(payment, "flgInvoice");
                QVERIFY(owed);
                bool listed = false;
                for (int r = 0; r < owed->rowCount(); ++r)
                    listed = listed || owed->cellText(r, 2) == QLatin1String("T1-1226");
                QCOMPARE(listed, unit == QLatin1String("OLD"));
            }
        } else {
            frmCharge::Preset preset;
            preset.kind = which == Screen::Charge ? ChargeKind::Charge
                          : which == Screen::SingleRent ? ChargeKind::Rent
                                                        : ChargeKind::CreditNote;
            frmCharge *charge = Show_ChargeScreen(preset);
            QVERIFY(charge);
            QVERIFY(typeTenant(charge, "eqeTenant"));
            QVERIFY(charge->eqeTenant_Leave());
            opened = charge;
            tenantId = which == Screen::SingleRent ? charge->rent().tenantId : charge->charge().tenantId;
            unitId = which == Screen::SingleRent ? charge->rent().unitId : charge->charge().unitId;
        }
        QCOMPARE(shownUnit(opened), unit);
        QCOMPARE(tenantId, office.old.tenantId);
        QCOMPARE(unitId, unit == QLatin1String("OLD") ? office.old.unitId : office.newUnit);
    }

    // The same tenant found by its number on the tenant screen's Jump To and in the Tenant
    // Finder, with Show Past Tenants ticked or not: the tenancy opened, and the finder's row
    // chosen by default, is the one in a unit on the workstation's day.
    void theTenantScreenAndTheFinderChooseTheTenancyInAUnitToday_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<bool>("showPast");
        QTest::addColumn<int>("moveInFromToday");
        QTest::addColumn<QString>("unit");
        for (const QString &b : TestDatabase::backends())
            for (const bool past : {false, true}) {
                const char *shown = past ? "past shown" : "past hidden";
                QTest::addRow("%s, %s, the day before the move-in", qPrintable(b), shown) << b << past << 1 << QStringLiteral("OLD");
                QTest::addRow("%s, %s, on the move-in", qPrintable(b), shown) << b << past << 0 << QStringLiteral("NEW");
            }
    }
    void theTenantScreenAndTheFinderChooseTheTenancyInAUnitToday()
    {
        QFETCH(QString, backend);
        QFETCH(bool, showPast);
        QFETCH(int, moveInFromToday);
        QFETCH(QString, unit);
        MOVED_AHEAD_ON(backend, moveInFromToday);

        tenants::TenancyNode node;
        bool found = false;
        QVERIFY(tenants::findTenancyNode(f.connection(), QStringLiteral("t1"), showPast, &node, &found));
        QVERIFY(found);

        finder::FormVariables form;
        form.findWhat = eFindTenant;
        form.showPast = showPast;
        finder::Criteria byNumber;
        byNumber.userSearch = true;
        byNumber.item = 0;
        byNumber.text = QStringLiteral("T1");
        finder::FinderResult result;
        data::Recordset rows;
        QVERIFY(result.open(f.connection(), finder::buildStatement(eFindTenant, form, byNumber)));
        QVERIFY(result.page(f.connection(), 1, 10, &rows));
        QVERIFY(!rows.isEmpty());
        rows.moveFirst();
        const auto unitName = [&](int unitId) {
            return unitId == office.old.unitId ? QStringLiteral("OLD") : unitId == office.newUnit ? QStringLiteral("NEW") : QStringLiteral("?");
        };
        QCOMPARE(QStringLiteral("Jump To %1, finder %2").arg(unitName(node.unitId), unitName(rows.field(QStringLiteral("Unit_ID")).toInt())),
                 QStringLiteral("Jump To %1, finder %1").arg(unit));
    }
};

TENMORA_TEST(TestMovedAheadByNumber)
#include "tst_MovedAheadByNumber.moc"
