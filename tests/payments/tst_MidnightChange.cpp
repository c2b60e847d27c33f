#include "tests/database/DatabaseTestSupport.h"
#include "tests/documents/RentRunCompany.h"
#include "tests/screens/ScreenFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/WorkstationZone.h"

#include "common/DisplayHelpers.h"
#include "platform/ui/FlexGrid.h"
#include "program/documents/frmCharge.h"
#include "program/documents/frmDocument.h"
#include "program/documents/frmPayment.h"
#include "program/rules/modAccpac.h"
#include "program/session/modDefaults.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace documents;

namespace {

template <class T = QWidget>
T *named(QWidget *screen, const char *name)
{
    return screen->findChild<T *>(QLatin1String(name));
}

void typeInto(QWidget *screen, const char *box, const QString &text)
{
    auto *line = named<QLineEdit>(screen, box);
    line->setFocus();
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Delete);
    QTest::keyClicks(line, text);
}

QString dayShown(const QDate &date)
{
    return Display_Date(QVariant(date), 11);
}

// A payment of the whole rent, dated the day, saved through the payment screen.
qint32 savePayment(ScreenFixture &f, RentRunCompany &co, const RentRunCompany::Tenancy &t, const QDate &day)
{
    const int rent = dbtest::rent(f.connection(), t.tenantId, t.unitId, QStringLiteral("T1-0326"), co.raw("600"));
    frmPayment::Preset preset;
    preset.mode = frmPayment::PaymentMode;
    preset.tenantId = t.tenantId;
    preset.unitId = t.unitId;
    preset.callerCode = CallerTenant;
    frmPayment *screen = Show_PaymentScreen(preset);
    if (!screen || !rent)
        return 0;
    typeInto(screen, "eqePayDate", dayShown(day));
    if (!screen->eqePayDate_Leave())
        return 0;
    typeInto(screen, "eqeAmount", QStringLiteral("600"));
    if (!screen->eqeAmount_Leave())
        return 0;
    auto *types = named<QComboBox>(screen, "cboType");
    types->setCurrentIndex(types->findData(co.cheque));
    screen->cboType_Click();
    typeInto(screen, "txtCode", QStringLiteral("R-1"));
    if (!screen->txtCode_Leave())
        return 0;
    screen->flgInvoice_Click(0);
    return screen->qvbSave_Click() ? screen->payment().id : 0;
}

// The month's rent of a tenancy whose rent falls due on the day, saved through the charge
// screen as the rent run's New opens it.
qint32 saveRent(RentRunCompany &co, const RentRunCompany::Tenancy &t, const QDate &day)
{
    co.plan(t, co.cheque, co.raw("600"), day.day(), QVariant(), QDate(2020, 1, 1));
    frmCharge::Preset preset;
    preset.kind = ChargeKind::Rent;
    preset.tenantId = t.tenantId;
    preset.unitId = t.unitId;
    preset.callerCode = CallerRentRun;
    preset.monthIndex = day.month() - 1;
    preset.yearIndex = static_cast<int>(Load_FiscalYears(QDate::currentDate().year()).indexOf(QString::number(day.year())));
    if (preset.yearIndex < 0)
        return 0;
    frmCharge *screen = Show_ChargeScreen(preset);
    if (!screen || screen->rent().rentDate != day)
        return 0;
    auto *types = named<QComboBox>(screen, "cboType");
    types->setCurrentIndex(types->findData(co.cheque));
    screen->cboType_Click();
    typeInto(screen, "txtComment", QStringLiteral("Due on the day"));
    screen->txtComment_Leave();
    return screen->qvbSave_Click() ? screen->rent().id : 0;
}

}

class TestMidnightChange : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Regression: where a time-zone change falls at midnight, a payment or rent dated that day
    // lost its date when Document Details updated only its comment (stored as Null), and on
    // PostgreSQL a date kept at that midnight read back as no date. The day before is the same
    // in every zone.
    void aDocumentDatedOnTheDayKeepsItsDate_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("kind");
        struct Day
        {
            const char *name;
            const char *zone;
            QDate day;
        };
        const Day days[] = {
            {"Havana, clocks on at midnight", "America/Havana", QDate(2026, 3, 8)},
            {"Cairo, clocks on at midnight", "Africa/Cairo", QDate(2026, 4, 24)},
            {"Havana, the day before", "America/Havana", QDate(2026, 3, 7)},
        };
        for (const QString &backend : TestDatabase::backends()) {
            for (const Day &d : days) {
                for (const char *kind : {"payment", "rent"})
                    QTest::addRow("%s, %s, %s", qPrintable(backend), d.name, kind) << backend << QByteArray(d.zone) << d.day
                                                                                    << QString::fromLatin1(kind);
            }
        }
    }
    void aDocumentDatedOnTheDayKeepsItsDate()
    {
        QFETCH(QString, backend);
        QFETCH(QByteArray, zone);
        QFETCH(QDate, day);
        QFETCH(QString, kind);
        WorkstationZone workstation(zone);
        ScreenFixture f(backend);
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        f.mainWindow();
        RentRunCompany co(f.connection());
        QVERIFY(co.fill());
        QVERIFY(dbtest::exec(f.connection(), QStringLiteral("UPDATE [Defaults] SET [G_DateFormat] = 11;")));
        Get_Defaults();
        const RentRunCompany::Tenancy t = co.tenancy(QStringLiteral("T1"), co.raw("600"), QDate(2020, 1, 1));
        const bool payment = kind == QLatin1String("payment");
        const qint32 id = payment ? savePayment(f, co, t, day) : saveRent(co, t, day);
        QVERIFY2(id > 0, qPrintable(f.dialogs().titles().join(QLatin1Char('|'))));
        const QString table = payment ? QStringLiteral("Payments") : QStringLiteral("Rents");
        const QString column = payment ? QStringLiteral("PayDate") : QStringLiteral("RentDate");
        const auto stored = [&] {
            return f.connection().query(QStringLiteral("SELECT [%1], [Comment] FROM [%2] WHERE [ID] = ?;").arg(column, table), {id});
        };
        QCOMPARE(stored()[column].toDate(), day);

        frmDocument::Preset preset;
        (payment ? preset.paymentId : preset.rentId) = id;
        frmDocument *details = showDocumentDetails(preset);
        QVERIFY(details);
        QCOMPARE(named<QLabel>(details, "lblPayDate")->text(), dayShown(day));
        details->qvbEdit_Click();
        QCOMPARE(named<QLineEdit>(details, "eqePayDate")->text(), dayShown(day));
        typeInto(details, "eqeComment", QStringLiteral("Only the comment changed"));
        details->qvbDelete_Click();
        QVERIFY2(f.dialogs().count() == 0, qPrintable(f.dialogs().count() ? f.dialogs().last().title + QLatin1String(": ") + f.dialogs().last().text : QString()));
        QVERIFY(!details->isEditing());

        const data::Recordset row = stored();
        QCOMPARE(row[QStringLiteral("Comment")].toText().trimmed(), QStringLiteral("Only the comment changed"));
        QVERIFY(!row[column].isNull());
        QCOMPARE(row[column].toDate(), day);
        QCOMPARE(named<QLabel>(details, "lblPayDate")->text(), dayShown(day));
    }
};

TENMORA_TEST(TestMidnightChange)
#include "tst_MidnightChange.moc"
