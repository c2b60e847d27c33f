#include "tests/scenario/MonthOffice.h"

#include "tests/database/DatabaseTestSupport.h"
#include "tests/report/ReportValues.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"

#include "platform/ui/FlexGrid.h"
#include "program/applicants/frmOffer.h"
#include "program/documents/RentRun.h"
#include "program/documents/frmArrears.h"
#include "program/documents/frmCharge.h"
#include "program/documents/frmDocument.h"
#include "program/documents/frmPayment.h"
#include "program/documents/frmRent.h"
#include "program/export/frmExport.h"
#include "program/documents/ChargeRules.h"
#include "program/tenants/TenantScreenRules.h"
#include "report/printing/RentReports.h"
#include "program/tenants/frmTenant.h"
#include "program/tenants/frmMoveTenant.h"
#include "program/documents/DocumentRecords.h"
#include "report/core/frmReport.h"
#include "report/core/pmrWhichReport.h"

#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

using namespace documents;

namespace {

// What the month leaves, worked out by hand: the accepted 600.00 gives way to 650.00 from the
// 1st (and 675.00 from next month, which a second workstation makes 690.00); the rent run
// charges 650.00; a charge of 45.50 and a credit
// note of 20.00; a cheque of 400.00 pays part of the rent and is corrected on its details screen
// to 425.00, all of it on the rent; a prepayment of 100.00; a cheque of 45.50 pays the charge
// and is deleted again.
struct Figures
{
    const char *rent = "650.00";
    const char *charge = "45.50";
    const char *credit = "20.00";
    const char *payment = "425.00";         // RCP-1 after its correction
    const char *prepayment = "100.00";
    const char *rentOwed = "225.00";        // 650.00 - 425.00
    const char *chargeOwed = "45.50";       // its payment was deleted
    const char *owedTotal = "270.50";       // what the arrears show owing
    const char *billedTotal = "695.50";     // rent and charge as billed
    const char *paidTotal = "545.00";       // credit note, cheque and prepayment: 20.00 + 425.00 + 100.00
    const char *balance = "150.50";         // 225.00 + 45.50 - 20.00 - 100.00
};

const QString Tenant = QStringLiteral("T0042");

// What the tenant screen's balance list shows at one moment of the month.
struct Account
{
    const char *rents, *prepayments, *charges, *credits, *balance;
};

// The month's rent number: the tenant number and the month.
QString rentNumber(const MonthOffice &o)
{
    return Tenant + QStringLiteral("-") + o.monthStart.toString(QStringLiteral("MMyy"));
}

QString rawOf(const char *amount)
{
    return QString::number(MonthOffice::money(amount).raw());
}

QString negatedRawOf(const char *amount)
{
    return QString::number(-MonthOffice::money(amount).raw());
}

void pick(QWidget *screen, const char *list, int id)
{
    auto *box = screen->findChild<QComboBox *>(QLatin1String(list));
    box->setCurrentIndex(box->findData(id));
}

// The row of an allocation grid whose document column shows the number.
int documentRow(const FlexGrid *grid, const QString &number)
{
    for (int row = 0; row < grid->rowCount(); ++row)
        if (grid->cellText(row, 2).trimmed() == number)
            return row;
    return -1;
}

QString boxes(ScriptedDialogs &dialogs)
{
    QStringList said;
    for (const Dialogs::Request &r : dialogs.shown())
        said << r.title + QStringLiteral(": ") + r.text;
    return said.join(QStringLiteral(" | "));
}

// The office's table: a move-in on day d of a month of n days pays (n - d + 1) / n, a move-out
// d / n.
bool dayByDayTable(MonthOffice &o)
{
    for (int n = 28; n <= 31; ++n)
        if (!dbtest::exec(o.c(), QStringLiteral("UPDATE [ProratedRent] SET [In%1Days] = (%2 - [ID]) / %1.0, "
                                                "[Out%1Days] = [ID] / %1.0;").arg(n).arg(n + 1)))
            return false;
    return true;
}

// The charge screen's rent of a tenancy for a month (1-12), opened from the rent-run screen
// with its year list's choice.
frmCharge::Preset rentOf(qint32 tenantId, qint32 unitId, QObject *run, int month, const QComboBox *years)
{
    frmCharge::Preset preset;
    preset.kind = ChargeKind::Rent;
    preset.tenantId = tenantId;
    preset.unitId = unitId;
    preset.callerCode = CallerRentRun;
    preset.opener = run;
    preset.monthIndex = month - 1;
    preset.yearIndex = years->currentIndex();
    return preset;
}

#define NO_BOX(office) QVERIFY2((office).f.dialogs().count() == 0, qPrintable(boxes((office).f.dialogs())))
#define STEP(call)                        \
    do {                                  \
        call;                             \
        if (QTest::currentTestFailed())   \
            return;                       \
    } while (false)

}

class TestMonthInTheOffice : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A month of one tenancy from its offer to the ledger. Every place that shows one of its
    // amounts shows the same figure: a new seam where money crosses adds its check here.
    //
    // In the second kind of row the bookkeeper has the payments' Export screen open on the
    // cheques before one is corrected and the other deleted, and exports from it afterwards.
    void aMonthInTheOffice_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<bool>("exportOpenEarly");
        for (const QString &backend : TestDatabase::backends()) {
            QTest::newRow(qPrintable(backend)) << backend << false;
            QTest::newRow(qPrintable(backend + QStringLiteral(", payments' export open while they change"))) << backend << true;
        }
    }
    void aMonthInTheOffice()
    {
        QFETCH(QString, backend);
        QFETCH(bool, exportOpenEarly);
        m_exportOpenEarly = exportOpenEarly;
        m_tenantId = m_payment = m_spent = 0;
        m_tenantScreen = nullptr;
        m_paymentExport.clear();
        MonthOffice office(backend);
        QVERIFY2(office.problem().isEmpty(), qPrintable(office.problem()));
        const Figures expected;

        STEP(offerTheUnitAndAccept(office));
        STEP(changeTheSchedule(office));
        STEP(aSecondWorkstationChangesTheSchedule(office));
        STEP(runTheMonthsRents(office, expected));
        STEP(enterTheDocuments(office, expected));
        STEP(correctAndDeletePayments(office, expected));
        STEP(exportAndPost(office, expected));
        STEP(deleteAfterALostStamp(office, expected));

        STEP(checkTheTenantScreen(office, expected));
        STEP(checkTheStatement(office, expected));
        STEP(checkTheArrears(office, expected));
        STEP(checkTheLedger(office, expected));
        STEP(theRentHoldsAcrossItsSeams(office));
    }

    // Ada moved out at the end of last month and the unit stood empty; today she is back. Made
    // Current on the tenant screen, she owes this month from today at the 600.00 she paid: the
    // calculation, the rents-before-accept report, the single rent and the stored rent agree,
    // and next month is the whole 600.00 on every place that shows it.
    void aTenantWhoLeftComesBackMidMonth_data() { TestDatabase::addBackendData(); }
    void aTenantWhoLeftComesBackMidMonth()
    {
        QFETCH(QString, backend);
        m_tenantId = 0;
        m_tenantScreen = nullptr;
        MonthOffice office(backend);
        QVERIFY2(office.problem().isEmpty(), qPrintable(office.problem()));
        MonthOffice &o = office;
        QVERIFY(dayByDayTable(o));
        STEP(offerTheUnitAndAccept(o));
        tenants::frmTenant &screen = *m_tenantScreen;
        auto *status = screen.findChild<QComboBox *>(QStringLiteral("cboStatus"));
        const auto choose = [&](int chosen) {
            o.f.dialogs().answer(Dialogs::Answer::Yes);
            status->setCurrentIndex(chosen);
            Q_EMIT status->activated(chosen);
            QVERIFY(screen.qvbSave_Click());
            o.f.dialogs().clear();
        };
        screen.findChild<QTabWidget *>(QStringLiteral("sstTenant"))->setCurrentIndex(1);
        MonthOffice::typeInto(&screen, "eqeMoveOut", MonthOffice::shown(o.monthStart.addDays(-1)));
        QVERIFY(screen.qvbSave_Click());
        STEP(choose(1));
        STEP(choose(0));
        NO_BOX(o);
        QCOMPARE(dbtest::scalar(o.c(), QStringLiteral("SELECT [Status] FROM [TenantUnit] WHERE [Tenant_ID] = ?;"), {m_tenantId}).toInt(), 0);

        const int n = o.today.daysInMonth();
        const Currency owed = *Currency::fromUnits(qRound64(600.0 * (n - o.today.day() + 1) / n));
        o.f.mainWindow().runCommand(QStringLiteral("mnuFileRents"));
        frmRent *run = o.openScreen<frmRent>();
        QVERIFY(run);
        run->qvbRefresh_Click();
        NO_BOX(o);
        QCOMPARE(run->lines().size(), 1);
        QCOMPARE(run->lines().first().Amount, owed);
        QCOMPARE(run->lines().first().RentDate, o.today);
        run->qvbPrint_Click();
        QCOMPARE(detailTexts(QStringLiteral("Rent Amount")), QStringList{QString::number(owed.raw())});
        TenancyInfo info;
        QCOMPARE(lookupTenancy(o.c(), m_tenantId, o.unitId, QString(), &info), Lookup::Found);
        RentProposal single;
        QVERIFY(proposeSingleRent(o.c(), info, o.today.year(), o.today.month(), 4, &single));
        QCOMPARE(single.amount, owed);
        run->qvbAccept_Click();
        NO_BOX(o);
        QCOMPARE(dbtest::scalar(o.c(), QStringLiteral("SELECT [Amount] FROM [Rents] WHERE [RentNum] = ?;"), {rentNumber(o)}).toLongLong(),
                 owed.raw());
        run->parentWidget()->close();
        STEP(everyPlaceShowsNextMonthsRent(o, "600.00"));
    }

    // Ada's month is accepted; then she moves within the property to 102 (700.00) through the
    // Move A Tenant screen, entered ahead for next month's 15th or on the day. Each day is
    // charged once, to the tenancy that holds it: this month's accepted rent stands and the
    // Rent Charges screen lists nothing beside it; next month 101 owes the days before the
    // move-in under the month's number and 102 the rest under that number with "-2". The move
    // screen, the run, the rents-before-accept report, the single rent, the Pre Rent Roll and
    // the stored rents show the same amounts; 101 stays let until the move-in.
    void aMoveIsChargedOncePerDay_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<bool>("ahead");
        for (const QString &backend : TestDatabase::backends()) {
            QTest::newRow(qPrintable(backend + QStringLiteral(", entered ahead for next month's 15th"))) << backend << true;
            QTest::newRow(qPrintable(backend + QStringLiteral(", on the day, after the month's acceptance"))) << backend << false;
        }
    }
    void aMoveIsChargedOncePerDay()
    {
        QFETCH(QString, backend);
        QFETCH(bool, ahead);
        m_tenantId = 0;
        m_tenantScreen = nullptr;
        MonthOffice office(backend);
        QVERIFY2(office.problem().isEmpty(), qPrintable(office.problem()));
        MonthOffice &o = office;
        QVERIFY(dayByDayTable(o));
        STEP(offerTheUnitAndAccept(o));
        const int unit102 = offertest::addUnit(o.c(), o.site, QStringLiteral("102"), 0, QDate(), 0, MonthOffice::money("700").raw());
        m_tenantScreen->parentWidget()->close();
        const bool market =
            dbtest::scalar(o.c(), QStringLiteral("SELECT [IsMarketRent] FROM [TenantUnit] WHERE [Tenant_ID] = ?;"), {m_tenantId})
                .toInt()
            != 0;
        const qint64 newMonthly = market ? 700 : 600;

        // This month's rents accepted before the move.
        o.f.mainWindow().runCommand(QStringLiteral("mnuFileRents"));
        frmRent *run = o.openScreen<frmRent>();
        QVERIFY(run);
        run->qvbRefresh_Click();
        QCOMPARE(run->lines().size(), 1);
        QCOMPARE(run->lines().first().Amount, MonthOffice::money("600"));
        run->qvbAccept_Click();
        NO_BOX(o);

        // The move, as the clerk makes it.
        const QDate next = o.monthStart.addMonths(1);
        const QDate moveIn = ahead ? next.addDays(14) : o.today;
        o.f.mainWindow().runCommand(QStringLiteral("mnuTenantSub10"));
        auto *move = o.openScreen<tenants::frmMoveTenant>();
        QVERIFY(move);
        move->findChild<QLineEdit *>(QStringLiteral("eqeTenNum"))->setText(Tenant);
        QVERIFY(move->eqeTenNum_Validate());
        move->findChild<QLineEdit *>(QStringLiteral("eqeProperty"))->setText(QStringLiteral("Maple Court P1"));
        QVERIFY(move->eqeProperty_Validate());
        NO_BOX(o);
        auto *units = move->findChild<QComboBox *>(QStringLiteral("cboUnits"));
        const int index = units->findText(QStringLiteral("102"));
        QVERIFY(index >= 0);
        units->setCurrentIndex(index);
        Q_EMIT units->activated(index);
        auto *moveInBox = move->findChild<QLineEdit *>(QStringLiteral("eqeMoveIn"));
        moveInBox->setText(MonthOffice::shown(moveIn));
        const QString said = move->findChild<QLabel *>(QStringLiteral("lblNewRent"))->text();
        QVERIFY2(said.contains(Currency::fromUnits(newMonthly)->toCurrencyString()), qPrintable(said));
        move->qvbUpdate_Click();
        QVERIFY2(o.f.dialogs().titles() == QStringList{QStringLiteral("Move Successful")}, qPrintable(boxes(o.f.dialogs())));
        o.f.dialogs().clear();
        move->parentWidget()->close();
        QCOMPARE(dbtest::scalar(o.c(), QStringLiteral("SELECT [Status] FROM [Unit] WHERE [ID] = ?;"), {o.unitId}).toInt(),
                 ahead ? 1 : 0);

        // This month: the accepted rent stands, alone.
        run->qvbRefresh_Click();
        NO_BOX(o);
        QCOMPARE(run->lines().size(), 1);
        QCOMPARE(run->lines().first().RentNum.trimmed(), rentNumber(o));
        QCOMPARE(run->lines().first().Amount, MonthOffice::money("600"));
        if (!ahead) {
            // Nor does the single rent charge 102's days of the month again.
            frmCharge *single = Show_ChargeScreen(
                rentOf(m_tenantId, unit102, run, o.today.month(), run->findChild<QComboBox *>(QStringLiteral("cboYear"))));
            QVERIFY(single);
            NO_BOX(o);
            MonthOffice::typeInto(single, "txtComment", QStringLiteral("Moved to 102"));
            single->txtComment_Leave();
            QVERIFY(!single->qvbSave_Click());
            QCOMPARE(o.f.dialogs().titles(), QStringList{QStringLiteral("Rent Already Exists.")});
            o.f.dialogs().clear();
            o.f.dialogs().answer(Dialogs::Answer::No);
            single->parentWidget()->close();
            o.f.dialogs().clear();
        }

        // Next month, on every place that shows it.
        const int n = next.daysInMonth();
        const auto days = [n](qint64 monthly, int held) { return *Currency::fromUnits(qRound64(double(monthly) * held / n)); };
        const QString number = Tenant + QLatin1Char('-') + next.toString(QStringLiteral("MMyy"));
        QVector<QPair<QString, Currency>> expected;
        if (ahead)
            expected = {{number, days(600, 14)}, {number + QStringLiteral("-2"), days(newMonthly, n - 14)}};
        else
            expected = {{number, *Currency::fromUnits(newMonthly)}};
        QStringList wanted;
        for (const auto &e : expected)
            wanted << e.first + QLatin1Char(' ') + e.second.toCurrencyString();
        auto *months = run->findChild<QComboBox *>(QStringLiteral("cboMonth"));
        auto *years = run->findChild<QComboBox *>(QStringLiteral("cboYear"));
        years->setCurrentIndex(years->findText(QString::number(next.year())));
        Q_EMIT years->activated(years->currentIndex());
        months->setCurrentIndex(next.month() - 1);
        Q_EMIT months->activated(months->currentIndex());
        QCOMPARE(run->periodFrom(), next);
        run->qvbRefresh_Click();
        NO_BOX(o);
        QStringList numbers, raws;
        QStringList shown;
        for (const RentCalcRecord &l : run->lines()) {
            shown << l.RentNum.trimmed() + QLatin1Char(' ') + l.Amount.toCurrencyString();
            numbers << l.RentNum.trimmed();
            raws << QString::number(l.Amount.raw());
            TenancyInfo info;
            QCOMPARE(lookupTenancy(o.c(), l.Tenant_ID, l.Unit_ID, QString(), &info), Lookup::Found);
            RentProposal single;
            QVERIFY(proposeSingleRent(o.c(), info, next.year(), next.month(), 4, &single));
            QCOMPARE(single.amount, l.Amount);
            QCOMPARE(RentNumber(Tenant, next, single.place), l.RentNum.trimmed());
        }
        shown.sort();
        QCOMPARE(shown, wanted);
        run->qvbPrint_Click();
        QCOMPARE(detailTexts(QStringLiteral("Rent Number")), numbers);
        QCOMPARE(detailTexts(QStringLiteral("Rent Amount")), raws);
        QVERIFY(o.selector(3, eRptTenantSOA));
        modPrint::Print_PreRentRollReport(QDir(qEnvironmentVariable("TENMORA_SOURCE_DIR")).filePath(QStringLiteral("Reports/Pre Rent Roll.rpt")),
                                          m_tenantId, {}, false, false);
        QStringList preRent;
        for (const auto &e : expected)
            preRent << QString::number(e.second.raw());
        QCOMPARE(detailTexts(QStringLiteral("Rent")), preRent);
        // The rent of the tenancy moved into, entered alone on the charge screen, takes its own
        // number.
        const QString moved = expected.last().first;
        {
            frmCharge *single = Show_ChargeScreen(rentOf(m_tenantId, unit102, run, next.month(), years));
            QVERIFY(single);
            MonthOffice::typeInto(single, "txtComment", QStringLiteral("Moved to 102"));
            single->txtComment_Leave();
            QVERIFY2(single->qvbSave_Click(), qPrintable(boxes(o.f.dialogs())));
            NO_BOX(o);
            QCOMPARE(single->rent().number, moved);
            single->parentWidget()->close();
            o.f.dialogs().clear();
        }
        run->qvbAccept_Click();
        // The rent stored alone meanwhile stands for the days of the tenancy moved into: the
        // acceptance stores the tenancy left's line beside it and names the line it does not store.
        QCOMPARE(o.f.dialogs().titles(), QStringList{ChangedRentsTitle});
        QVERIFY2(o.f.dialogs().last().text.contains(moved + QStringLiteral(" of "))
                     && o.f.dialogs().last().text.endsWith(QStringLiteral(", not stored")),
                 qPrintable(o.f.dialogs().last().text));
        o.f.dialogs().clear();
        // Each tenancy of the month is charged its own days once.
        for (const auto &e : expected)
            QCOMPARE(dbtest::scalar(o.c(), QStringLiteral("SELECT [Amount] FROM [Rents] WHERE [RentNum] = ?;"), {e.first}).toLongLong(),
                     e.second.raw());
        run->parentWidget()->close();

        // The month after: 102 alone, the whole month.
        QVector<RentCalcRecord> lines;
        QString failedAt;
        const QDate after = next.addMonths(1);
        QVERIFY(calculateRents(o.c(), after.year(), after.month(), ByTenantNumber, o.co->defaults, &lines, &failedAt));
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines[0].Unit_ID, unit102);
        QCOMPARE(lines[0].Amount, *Currency::fromUnits(newMonthly));
    }

private:
    qint32 m_tenantId = 0;
    qint32 m_payment = 0;           // RCP-1
    qint32 m_spent = 0;             // RCP-2, deleted again
    tenants::frmTenant *m_tenantScreen = nullptr;
    QPointer<ledgerexport::frmExport> m_paymentExport;
    bool m_exportOpenEarly = false;

    // Ada Okafor, her husband and their son are offered Maple Court P1 - 101 at its market rent
    // of 600.00 from the 1st of last month, and she accepts it as tenant T0042.
    void offerTheUnitAndAccept(MonthOffice &o)
    {
        applicants::frmOffer *offers = applicants::Show_OfferScreen();
        QVERIFY(offers);
        offers->Form_Activate();
        QCOMPARE(offers->applicantRows().size(), 1);
        QCOMPARE(offers->unitRows().size(), 1);
        FlexGrid *units = offers->unitGrid();
        units->setCurrentCell(0, 3);
        o.f.dialogs().answer(Dialogs::Answer::Yes);
        offers->findChild<QPushButton *>(QStringLiteral("qvbOffer"))->click();
        QCOMPARE(o.f.dialogs().titles(), QStringList{QStringLiteral("Confirm Offer")});
        QVERIFY(o.f.dialogs().last().text.contains(MonthOffice::shown("600")));
        o.f.dialogs().clear();
        // She moved in on the 1st of last month.
        QVERIFY(MonthOffice::typeIntoCell(units, 0, 1, MonthOffice::shown(o.lastMonthStart)));
        NO_BOX(o);
        units->setCurrentCell(0, 3);
        Q_EMIT units->cellClicked(0, 3);
        o.f.dialogs().answer(Dialogs::Answer::Yes);
        o.f.dialogs().type(Tenant);
        offers->findChild<QPushButton *>(QStringLiteral("qvbAccept"))->click();
        QCOMPARE(o.f.dialogs().titles(), (QStringList{QStringLiteral("Accept Offer"), QStringLiteral("Tenant Number Required")}));
        o.f.dialogs().clear();
        m_tenantId = dbtest::scalar(o.c(), QStringLiteral("SELECT [ID] FROM [Tenant] WHERE [TenantNumber] = ?;"), {Tenant}).toInt();
        QVERIFY(m_tenantId > 0);
        offers->parentWidget()->close();

        // The tenant screen shows the household that moved in and the accepted rent.
        m_tenantScreen = tenants::Show_TenantScreen();
        QVERIFY(m_tenantScreen);
        m_tenantScreen->Get_TenantInfo(m_tenantId, o.unitId);
        NO_BOX(o);
        const auto *occupants = m_tenantScreen->findChild<QListWidget *>(QStringLiteral("lvwOccupants"));
        QStringList names;
        for (int i = 0; i < occupants->count(); ++i)
            names << occupants->item(i)->text();
        QVERIFY2(names.join(QLatin1Char('|')).contains(QLatin1String("Ben")) && names.join(QLatin1Char('|')).contains(QLatin1String("Cy")),
                 qPrintable(names.join(QLatin1Char('|'))));
        QCOMPARE(m_tenantScreen->findChild<QLabel *>(QStringLiteral("lblTentRent"))->text(),
                 tenants::currentRentCaption(MonthOffice::money("600")));
        // Accepted under the accrual method: the tenant is a customer of the ledger at once.
        QVERIFY(o.ledgerHasCustomer(Tenant));
    }

    // On the tenant screen the accepted 600.00 ends with last month, 650.00 runs through this
    // one, and the raise to 675.00 from next month is entered with it: the rent in force this
    // month is 650.00, whatever the tenancy was accepted at or will pay later.
    void changeTheSchedule(MonthOffice &o)
    {
        tenants::frmTenant &screen = *m_tenantScreen;
        screen.findChild<QTabWidget *>(QStringLiteral("sstTenant"))->setCurrentIndex(1);
        auto *schedule = screen.findChild<FlexGrid *>(QStringLiteral("flgRent"));
        QCOMPARE(screen.rentSchedule().size(), 1);
        QCOMPARE(screen.rentSchedule().first().Rent, MonthOffice::money("600"));
        schedule->setCurrentCell(0, 0);
        QTest::keyClick(schedule->editBox(), Qt::Key_Insert);
        QTest::keyClick(schedule->editBox(), Qt::Key_Insert);
        QCOMPARE(screen.rentSchedule().size(), 3);
        const QDate nextMonth = o.monthStart.addMonths(1);
        QVERIFY(MonthOffice::typeIntoCell(schedule, 1, 0, QStringLiteral("650")));
        QVERIFY(MonthOffice::typeIntoCell(schedule, 1, 1, MonthOffice::shown(o.monthStart)));
        QVERIFY(MonthOffice::typeIntoCell(schedule, 1, 2, MonthOffice::shown(nextMonth.addDays(-1))));
        QVERIFY(MonthOffice::typeIntoCell(schedule, 2, 0, QStringLiteral("675")));
        QVERIFY(MonthOffice::typeIntoCell(schedule, 2, 1, MonthOffice::shown(nextMonth)));
        QVERIFY(MonthOffice::typeIntoCell(schedule, 0, 2, MonthOffice::shown(o.monthStart.addDays(-1))));
        QVERIFY(schedule->hideEditors());
        QVERIFY(screen.qvbSave_Click());
        NO_BOX(o);
        screen.Get_TenantInfo(m_tenantId, o.unitId);
        QCOMPARE(screen.findChild<QLabel *>(QStringLiteral("lblTentRent"))->text(),
                 tenants::currentRentCaption(MonthOffice::money("650")));
    }

    // At a second workstation, with a tenant screen of its own on its own connection, next
    // month's raise is made 690.00 and saved while the first workstation still shows 675.00.
    // The first one's edit of that period is refused ("changed at another workstation") and it
    // is shown the schedule as stored; both screens show this month's 650.00, and next month's
    // run and single rent charge 690.00.
    void aSecondWorkstationChangesTheSchedule(MonthOffice &o)
    {
        tenants::frmTenant &first = *m_tenantScreen;
        first.findChild<QTabWidget *>(QStringLiteral("sstTenant"))->setCurrentIndex(1);
        auto *onFirst = first.findChild<FlexGrid *>(QStringLiteral("flgRent"));
        QCOMPARE(first.rentSchedule().size(), 3);
        QCOMPARE(first.rentSchedule()[2].Rent, MonthOffice::money("675"));

        tenants::TenantContext context = tenants::TenantContext::fromProgram();
        context.connection = &o.f.testConnection();
        QPointer<tenants::frmTenant> second = new tenants::frmTenant(context);
        second->show();
        second->Get_TenantInfo(m_tenantId, o.unitId);
        second->findChild<QTabWidget *>(QStringLiteral("sstTenant"))->setCurrentIndex(1);
        auto *onSecond = second->findChild<FlexGrid *>(QStringLiteral("flgRent"));
        QVERIFY(MonthOffice::typeIntoCell(onSecond, 2, 0, QStringLiteral("690")));
        QVERIFY(onSecond->hideEditors());
        QVERIFY(second->qvbSave_Click());
        NO_BOX(o);

        QVERIFY(MonthOffice::typeIntoCell(onFirst, 2, 0, QStringLiteral("700")));
        QCOMPARE(o.f.dialogs().titles(), QStringList{tenants::texts::ScheduleChangedTitle});
        QCOMPARE(o.f.dialogs().last().text, QStringLiteral("The rent schedule was changed at another workstation"));
        o.f.dialogs().clear();
        QCOMPARE(onFirst->cellText(2, 0), MonthOffice::shown("690"));
        QCOMPARE(first.rentSchedule()[2].Rent, MonthOffice::money("690"));
        QVERIFY(first.qvbSave_Click());
        NO_BOX(o);
        for (tenants::frmTenant *screen : {&first, second.data()})
            QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("lblTentRent"))->text(),
                     tenants::currentRentCaption(MonthOffice::money("650")));
        second->close();
        STEP(nextMonthCharges(o, "690.00"));
        NO_BOX(o);
    }

    // The month's rents are calculated and accepted: the rent in force, not the accepted one.
    void runTheMonthsRents(MonthOffice &o, const Figures &e)
    {
        o.f.mainWindow().runCommand(QStringLiteral("mnuFileRents"));
        frmRent *run = o.openScreen<frmRent>();
        QVERIFY(run);
        QCOMPARE(run->periodFrom(), o.monthStart);
        run->qvbRefresh_Click();
        QCOMPARE(run->lines().size(), 1);
        QCOMPARE(run->lines().first().TenantNumber.trimmed(), Tenant);
        QCOMPARE(run->lines().first().Amount, MonthOffice::money(e.rent));
        // Printed before the Accept, the month's rents are the lines the Accept writes.
        run->qvbPrint_Click();
        QCOMPARE(detailTexts(QStringLiteral("Rent Number")), QStringList{rentNumber(o)});
        QCOMPARE(detailTexts(QStringLiteral("Rent Amount")), QStringList{rawOf(e.rent)});
        run->qvbAccept_Click();
        NO_BOX(o);
        QVERIFY(run->rentsDoneFlag());
        run->parentWidget()->close();
    }

    // From the tenant screen's New, page by page: a charge and a credit note, a cheque paying
    // part of the rent, a prepayment, and a cheque paying the charge. Back on the tenant
    // screen after each, its balance and the pages it shows have followed.
    void enterTheDocuments(MonthOffice &o, const Figures &e)
    {
        const auto charge = [&](const char *option, const char *amount, const QString &number) {
            MonthOffice::ledgerPage(*m_tenantScreen, 4, option);
            m_tenantScreen->findChild<QPushButton *>(QStringLiteral("qvbNew"))->click();
            frmCharge *screen = o.openScreen<frmCharge>();
            QVERIFY(screen);
            MonthOffice::typeInto(screen, "eqeAmount", QString::fromLatin1(amount));
            QVERIFY(screen->eqeAmount_Leave());
            if (screen->kind() == ChargeKind::Charge) {
                pick(screen, "cboType", o.maintenance);
                screen->cboType_Click();
            }
            MonthOffice::typeInto(screen, "txtCode", number);
            QVERIFY(screen->txtCode_Leave());
            QVERIFY(screen->qvbSave_Click());
            NO_BOX(o);
            screen->parentWidget()->close();
        };
        // Each balance below: rents and charges owed, less credit notes and prepayments.
        STEP(charge("optCharge1", e.charge, QStringLiteral("CH-1")));
        STEP(backOnTheTenantScreen(o, {e.rent, "0.00", e.charge, "0.00", "695.50"}));
        STEP(charge("optCharge2", e.credit, QStringLiteral("CN-1")));
        STEP(backOnTheTenantScreen(o, {e.rent, "0.00", e.charge, e.credit, "675.50"}));
        // The clerk keeps the rents in view while the money comes in.
        MonthOffice::ledgerPage(*m_tenantScreen, 4, "optCharge0");

        const auto receipt = [&](const char *option, const char *amount, const QString &number, const QString &pays,
                                 const char *applied, const char *left, qint32 *id) {
            MonthOffice::ledgerPage(*m_tenantScreen, 5, option);
            m_tenantScreen->findChild<QPushButton *>(QStringLiteral("qvbNew"))->click();
            frmPayment *screen = o.openScreen<frmPayment>();
            QVERIFY(screen);
            MonthOffice::typeInto(screen, "eqeAmount", QString::fromLatin1(amount));
            QVERIFY(screen->eqeAmount_Leave());
            pick(screen, "cboType", o.co->cheque);
            screen->cboType_Click();
            MonthOffice::typeInto(screen, "txtCode", number);
            QVERIFY(screen->txtCode_Leave());
            if (!pays.isEmpty()) {
                auto *grid = screen->findChild<FlexGrid *>(QStringLiteral("flgInvoice"));
                const int row = documentRow(grid, pays);
                QVERIFY(row >= 0);
                screen->flgInvoice_Click(row);
                QCOMPARE(grid->cellText(row, 4), MonthOffice::shown(applied));
                QCOMPARE(grid->cellText(row, 5), MonthOffice::shown(left));
            }
            QVERIFY2(screen->qvbSave_Click(), qPrintable(boxes(o.f.dialogs())));
            NO_BOX(o);
            if (id)
                *id = screen->payment().id;
            screen->parentWidget()->close();
        };
        STEP(receipt("optPay0", "400", QStringLiteral("RCP-1"), rentNumber(o), "400.00", "250.00", &m_payment));
        STEP(backOnTheTenantScreen(o, {"250.00", "0.00", e.charge, e.credit, "275.50"}));
        STEP(receipt("optPay1", e.prepayment, QStringLiteral("PP-1"), QString(), nullptr, nullptr, nullptr));
        STEP(backOnTheTenantScreen(o, {"250.00", e.prepayment, e.charge, e.credit, "175.50"}));
        STEP(receipt("optPay0", e.charge, QStringLiteral("RCP-2"), QStringLiteral("CH-1"), e.charge, "0.00", &m_spent));
        STEP(backOnTheTenantScreen(o, {"250.00", e.prepayment, "0.00", e.credit, "130.00"}));
    }

    // The 400.00 cheque was for 425.00: the clerk opens it from the tenant screen and
    // re-divides it, amount and part of the rent together. The cheque for the charge bounced:
    // it is deleted on the tenant screen.
    void correctAndDeletePayments(MonthOffice &o, const Figures &e)
    {
        if (m_exportOpenEarly) {
            // Meanwhile the bookkeeper has Export > Payments open on the two cheques as they were.
            o.f.mainWindow().runCommand(QStringLiteral("mnuExportSub3"));
            m_paymentExport = o.exportScreens().last();
            QVERIFY(m_paymentExport);
            QCOMPARE(m_paymentExport->list().count(), 2);
            QCOMPARE(m_paymentExport->list().total(), MonthOffice::money("400") + MonthOffice::money(e.charge));
        }
        STEP(backOnTheTenantScreen(o, {"250.00", e.prepayment, "0.00", e.credit, "130.00"}));

        QTableWidget *payments = MonthOffice::ledgerPage(*m_tenantScreen, 5, "optPay0");
        int row = MonthOffice::rowOf(payments, QStringLiteral("RCP-1"));
        QVERIFY(row >= 0);
        payments->setCurrentCell(row, 0);
        Q_EMIT payments->cellDoubleClicked(row, 0);
        frmDocument *details = o.openScreen<frmDocument>();
        QVERIFY(details);
        QCOMPARE(details->document().id, m_payment);
        details->qvbEdit_Click();
        QVERIFY(details->isEditing());
        QCOMPARE(details->invoices().size(), 1);
        details->findChild<QLineEdit *>(QStringLiteral("eqeAmount"))->setText(QString::fromLatin1(e.payment));
        details->eqeAmount_Leave();
        details->flgDocs2_Commit(0, QString::fromLatin1(e.payment));
        details->qvbDelete_Click();
        NO_BOX(o);
        QVERIFY(!details->isEditing());
        details->parentWidget()->close();
        STEP(backOnTheTenantScreen(o, {e.rentOwed, e.prepayment, "0.00", e.credit, "105.00"}));
        QCOMPARE(MonthOffice::cell(payments, MonthOffice::rowOf(payments, QStringLiteral("RCP-1")), QStringLiteral("Amount")),
                 MonthOffice::shown(e.payment));

        // The charge the bounced cheque paid is in view while the cheque is deleted.
        MonthOffice::ledgerPage(*m_tenantScreen, 4, "optCharge1");
        STEP(backOnTheTenantScreen(o, {e.rentOwed, e.prepayment, "0.00", e.credit, "105.00"}));
        payments = MonthOffice::ledgerPage(*m_tenantScreen, 5, "optPay0");
        row = MonthOffice::rowOf(payments, QStringLiteral("RCP-2"));
        QVERIFY(row >= 0);
        payments->setCurrentCell(row, 0);
        Q_EMIT payments->cellClicked(row, 0);
        o.f.dialogs().answer(Dialogs::Answer::Yes);
        QTest::keyClick(payments, Qt::Key_Delete);
        QCOMPARE(o.f.dialogs().titles(), QStringList{QStringLiteral("Confirm Delete")});
        o.f.dialogs().clear();
        QCOMPARE(MonthOffice::rowOf(payments, QStringLiteral("RCP-2")), -1);
        // The charge it paid owes again.
        STEP(backOnTheTenantScreen(o, {e.rentOwed, e.prepayment, e.chargeOwed, e.credit, e.balance}));
    }

    // Where the payments went out from an Export screen listed before one was corrected.
    // The tenant screen made the active window again, as the clerk clicks it, with nothing
    // reloaded by hand: the balance list and the page each tab shows agree with the account.
    void backOnTheTenantScreen(MonthOffice &o, const Account &a)
    {
        auto *window = qobject_cast<QMdiSubWindow *>(m_tenantScreen->parentWidget());
        QVERIFY(window);
        o.f.mainWindow().mdiArea()->setActiveSubWindow(window);
        tenants::frmTenant &screen = *m_tenantScreen;
        QCOMPARE(MonthOffice::balanceLines(screen),
                 (QStringList{QStringLiteral("Rents: ") + MonthOffice::shown(a.rents),
                              QStringLiteral("Prepayments: ") + MonthOffice::shown(a.prepayments),
                              QStringLiteral("Charges: ") + MonthOffice::shown(a.charges),
                              QStringLiteral("Credit Notes: ") + MonthOffice::shown(a.credits),
                              QStringLiteral("Balance: ") + MonthOffice::shown(a.balance)}));
        const auto *charges = screen.findChild<QTableWidget *>(QStringLiteral("flgCharge"));
        const auto chosen = [&screen](const char *option) {
            return screen.findChild<QRadioButton *>(QLatin1String(option))->isChecked();
        };
        if (chosen("optCharge0")) {
            const int row = MonthOffice::rowOf(charges, rentNumber(o));
            QVERIFY(row >= 0);
            QCOMPARE(MonthOffice::cell(charges, row, QStringLiteral("Outstanding")), MonthOffice::shown(a.rents));
        } else if (chosen("optCharge1")) {
            const int row = MonthOffice::rowOf(charges, QStringLiteral("CH-1"));
            QVERIFY(row >= 0);
            QCOMPARE(MonthOffice::cell(charges, row, QStringLiteral("Outstanding")), MonthOffice::shown(a.charges));
        } else if (chosen("optCharge2") && MonthOffice::money(a.credits) != Currency()) {
            const int row = MonthOffice::rowOf(charges, QStringLiteral("CN-1"));
            QVERIFY(row >= 0);
            QCOMPARE(MonthOffice::cell(charges, row, QStringLiteral("Amount")), MonthOffice::shown(a.credits));
        }
        const auto *payments = screen.findChild<QTableWidget *>(QStringLiteral("flgPayment"));
        if (chosen("optPay1") && MonthOffice::money(a.prepayments) != Currency()) {
            const int row = MonthOffice::rowOf(payments, QStringLiteral("PP-1"));
            QVERIFY(row >= 0);
            QCOMPARE(MonthOffice::cell(payments, row, QStringLiteral("Amount")), MonthOffice::shown(a.prepayments));
        }
        NO_BOX(o);
    }

    // Each family is exported from its own Export screen into a batch that is posted at once,
    // and the batch report printed from the screen lists what went.
    void exportAndPost(MonthOffice &o, const Figures &e)
    {
        struct Family
        {
            const char *command;
            const char *number;         // the batch report's number field
            QString document;
            const char *amount;
        };
        const Family families[] = {{"mnuExportSub0", "Rent Number", rentNumber(o), e.rent},
                                   {"mnuExportSub1", "Charge Number", QStringLiteral("CH-1"), e.charge},
                                   {"mnuExportSub2", "Credit Note Number", QStringLiteral("CN-1"), e.credit},
                                   {"mnuExportSub3", "Payment Number", QStringLiteral("RCP-1"), e.payment},
                                   {"mnuExportSub4", "Prepayment Number", QStringLiteral("PP-1"), e.prepayment}};
        for (const Family &family : families) {
            ledgerexport::frmExport *screen = m_paymentExport;
            if (family.document == QLatin1String("RCP-1") && screen) {
                o.f.mainWindow().mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(screen->parentWidget()));
            } else {
                o.f.mainWindow().runCommand(QLatin1String(family.command));
                screen = o.exportScreens().last();
                QVERIFY(screen);
                QCOMPARE(screen->list().count(), 1);
                QCOMPARE(screen->list().amount(0), MonthOffice::money(family.amount));
            }
            screen->findChild<QCheckBox *>(QStringLiteral("chkAll"))->setChecked(true);
            screen->findChild<QPushButton *>(QStringLiteral("qvbExport"))->click();
            // The deleted payment the open screen still lists is named once.
            if (screen == m_paymentExport)
                QCOMPARE(o.f.dialogs().texts(),
                         QStringList{QStringLiteral("RCP-2 was deleted after the list was loaded; it is not exported.")});
            else
                NO_BOX(o);
            o.f.dialogs().clear();
            // The corrected cheque goes as it now stands; the deleted one cannot go.
            for (int row = 0; row < screen->list().count(); ++row)
                QCOMPARE(screen->list().status(row),
                         screen->list().documentId(row) == m_spent ? ledgerexport::RowStatus::Failed
                                                                   : ledgerexport::RowStatus::Exported);
            screen->findChild<QPushButton *>(QStringLiteral("qvbPrint"))->click();
            NO_BOX(o);
            QCOMPARE(detailTexts(QLatin1String(family.number)), QStringList{family.document});
            QCOMPARE(detailTexts(QStringLiteral("Amount")), QStringList{rawOf(family.amount)});
            QCOMPARE(reportValues(QStringLiteral("Amount"), true), QStringList{rawOf(family.amount)});
            screen->parentWidget()->close();
        }
        QCOMPARE(dbtest::scalar(o.c(), QStringLiteral("SELECT COUNT(*) FROM [APBatch] WHERE [Posted] = 1;")).toInt(), 5);
        // Every document that went is stamped with a batch that holds it and was posted.
        for (const char *table : {"Rents", "Charges", "CreditNotes", "Payments", "Prepayments"})
            QCOMPARE(dbtest::scalar(o.c(), QStringLiteral("SELECT COUNT(*) FROM [%1] INNER JOIN [APBatch] ON [APBatch].[ID] = "
                                                          "[%1].[APBatch_ID] WHERE [APBatch].[Posted] = 0;")
                                                .arg(QLatin1String(table)))
                         .toInt(),
                     0);
    }

    // A power cut after the charge went to the ledger lost its stamp; the clerk, finding it
    // unexported, deletes it on the tenant screen. The ledger holds it, so it stays: it is
    // marked exported with the batch that holds it, the box names the batch, and the ledger
    // and the company agree on it as before.
    void deleteAfterALostStamp(MonthOffice &o, const Figures &e)
    {
        const QString stampOf = QStringLiteral("SELECT [APBatch_ID] FROM [Charges] WHERE [ChargeNum] = 'CH-1';");
        const qint32 holding = dbtest::scalar(o.c(), stampOf).toInt();
        QVERIFY(holding != 0);
        const int number = dbtest::scalar(o.c(), QStringLiteral("SELECT [BaNumber] FROM [APBatch] WHERE [ID] = ?;"),
                                          {holding}).toInt();
        QVERIFY(dbtest::exec(o.c(), QStringLiteral("UPDATE [Charges] SET [APBatch_ID] = 0 WHERE [ChargeNum] = 'CH-1';")));
        auto *window = qobject_cast<QMdiSubWindow *>(m_tenantScreen->parentWidget());
        QVERIFY(window);
        o.f.mainWindow().mdiArea()->setActiveSubWindow(window);
        QTableWidget *charges = MonthOffice::ledgerPage(*m_tenantScreen, 4, "optCharge1");
        const int row = MonthOffice::rowOf(charges, QStringLiteral("CH-1"));
        QVERIFY(row >= 0);
        charges->setCurrentCell(row, 0);
        Q_EMIT charges->cellClicked(row, 0);
        o.f.dialogs().answer(Dialogs::Answer::Yes);
        QTest::keyClick(charges, Qt::Key_Delete);
        QCOMPARE(o.f.dialogs().titles(), (QStringList{QStringLiteral("Confirm Delete"), QStringLiteral("Delete Aborted")}));
        QCOMPARE(o.f.dialogs().last().text,
                 QStringLiteral("CH-1 is in batch %1 of the accounting company, so it is not deleted: it is now marked "
                                "exported with that batch.").arg(number));
        o.f.dialogs().clear();
        QCOMPARE(dbtest::scalar(o.c(), stampOf).toInt(), holding);
        charges = MonthOffice::ledgerPage(*m_tenantScreen, 4, "optCharge1");
        QVERIFY(MonthOffice::rowOf(charges, QStringLiteral("CH-1")) >= 0);
        QCOMPARE(MonthOffice::cell(charges, MonthOffice::rowOf(charges, QStringLiteral("CH-1")), QStringLiteral("Amount")),
                 MonthOffice::shown(e.charge));
    }

    // The tenant screen once everything went to the ledger: the balance list and every page.
    void checkTheTenantScreen(MonthOffice &o, const Figures &e)
    {
        STEP(backOnTheTenantScreen(o, {e.rentOwed, e.prepayment, e.chargeOwed, e.credit, e.balance}));
        tenants::frmTenant &screen = *m_tenantScreen;
        QTableWidget *rents = MonthOffice::ledgerPage(screen, 4, "optCharge0");
        QCOMPARE(rents->rowCount(), 1);
        QCOMPARE(MonthOffice::cell(rents, 0, QStringLiteral("Amount")), MonthOffice::shown(e.rent));
        QCOMPARE(MonthOffice::cell(rents, 0, QStringLiteral("Outstanding")), MonthOffice::shown(e.rentOwed));
        QTableWidget *charges = MonthOffice::ledgerPage(screen, 4, "optCharge1");
        QCOMPARE(charges->rowCount(), 1);
        QCOMPARE(MonthOffice::cell(charges, 0, QStringLiteral("Amount")), MonthOffice::shown(e.charge));
        QCOMPARE(MonthOffice::cell(charges, 0, QStringLiteral("Outstanding")), MonthOffice::shown(e.chargeOwed));
        QTableWidget *credits = MonthOffice::ledgerPage(screen, 4, "optCharge2");
        QCOMPARE(credits->rowCount(), 1);
        QCOMPARE(MonthOffice::cell(credits, 0, QStringLiteral("Amount")), MonthOffice::shown(e.credit));
        QTableWidget *payments = MonthOffice::ledgerPage(screen, 5, "optPay0");
        QCOMPARE(payments->rowCount(), 1);
        QCOMPARE(payments->item(0, 0)->text().trimmed(), QStringLiteral("RCP-1"));
        QCOMPARE(MonthOffice::cell(payments, 0, QStringLiteral("Amount")), MonthOffice::shown(e.payment));
        QTableWidget *prepayments = MonthOffice::ledgerPage(screen, 5, "optPay1");
        QCOMPARE(prepayments->rowCount(), 1);
        QCOMPARE(MonthOffice::cell(prepayments, 0, QStringLiteral("Amount")), MonthOffice::shown(e.prepayment));
        NO_BOX(o);

        // Its Tenant Ledger report: what was billed and what came in.
        screen.findChild<QTabWidget *>(QStringLiteral("sstTenant"))->setCurrentIndex(0);
        screen.findChild<QComboBox *>(QStringLiteral("cboTentReport"))->setCurrentIndex(0);
        screen.findChild<QPushButton *>(QStringLiteral("qvbPrint"))->click();
        NO_BOX(o);
        QCOMPARE(reportValues(QStringLiteral("Debit"), true), QStringList{rawOf(e.billedTotal)});
        QCOMPARE(reportValues(QStringLiteral("Credit"), true), QStringList{rawOf(e.paidTotal)});
    }

    // The month's statement of account: every document as stored, what came in negated, and
    // the balance under them.
    void checkTheStatement(MonthOffice &o, const Figures &e)
    {
        frmReport *s = o.selector(3, eRptTenantSOA);
        QVERIFY(s);
        s->m_lngPersonID = m_tenantId;
        s->cboMonths->setCurrentIndex(o.monthStart.month() - 1);
        s->eqeSOAYear->setText(QString::number(o.monthStart.year()));
        s->Print_Report(false, false);
        NO_BOX(o);
        QCOMPARE(detailTexts(QStringLiteral("Amount")).mid(1),
                 (QStringList{rawOf(e.rent), rawOf(e.charge), negatedRawOf(e.credit), negatedRawOf(e.payment),
                              negatedRawOf(e.prepayment)}));
        QCOMPARE(reportValues(QStringLiteral("Amount"), true), QStringList{rawOf(e.balance)});
    }

    // The arrears list and the arrears report: the rent and the charge, each with what it
    // still owes.
    void checkTheArrears(MonthOffice &o, const Figures &e)
    {
        o.f.mainWindow().runCommand(QStringLiteral("mnuFileArrears"));
        frmArrears *list = o.openScreen<frmArrears>();
        QVERIFY(list);
        QStringList owed;
        for (const ArrearsRow &row : list->rows())
            owed << row.Invoice.trimmed() + QLatin1Char(' ') + row.Amount.toCurrencyString() + QLatin1Char(' ')
                        + row.AmtOutstanding.toCurrencyString();
        owed.sort();
        QCOMPARE(owed, (QStringList{QStringLiteral("CH-1 ") + MonthOffice::shown(e.charge) + QLatin1Char(' ')
                                        + MonthOffice::shown(e.chargeOwed),
                                    rentNumber(o) + QLatin1Char(' ') + MonthOffice::shown(e.rent) + QLatin1Char(' ')
                                        + MonthOffice::shown(e.rentOwed)}));
        list->parentWidget()->close();

        // The list reads what each document still owes from the total the document keeps; after
        // a month of payments entered, corrected, deleted and exported, every total agrees with
        // the allocations themselves.
        QCOMPARE(dbtest::wrongAllocatedTotals(o.c()), QStringList());
        QVERIFY(o.c().query(QStringLiteral("SELECT COUNT(*) AS [N] FROM [PaymentDetails]")).field(QStringLiteral("N")).toInt() > 0);

        frmReport *s = o.selector(4, eRptArrears);
        QVERIFY(s);
        s->cboArrType->setCurrentIndex(0);
        s->dtpArrears->setDate(o.today);
        s->Print_Report(false, false);
        NO_BOX(o);
        QStringList reported = detailTexts(QStringLiteral("Invoice Number"));
        reported.sort();
        QCOMPARE(reported, (QStringList{QStringLiteral("CH-1"), rentNumber(o)}));
        QCOMPARE(reportValues(QStringLiteral("Invoice Amount"), true), QStringList{rawOf(e.billedTotal)});
        QCOMPARE(reportValues(QStringLiteral("Amount Outstanding"), true), QStringList{rawOf(e.owedTotal)});
    }

    // The ledger's own documents of the customer after posting, and its balance.
    void checkTheLedger(MonthOffice &o, const Figures &e)
    {
        const auto line = [](const QString &number, const Currency &original, const Currency &pending) -> QString {
            return number + QLatin1Char(' ') + original.toCurrencyString() + QLatin1Char(' ') + pending.toCurrencyString();
        };
        QStringList expected{line(QStringLiteral("CH-1"), MonthOffice::money(e.charge), MonthOffice::money(e.chargeOwed)),
                             line(QStringLiteral("CN-1"), MonthOffice::money(e.credit), Currency() - MonthOffice::money(e.credit)),
                             line(QStringLiteral("PP-1"), MonthOffice::money(e.prepayment), Currency() - MonthOffice::money(e.prepayment)),
                             line(rentNumber(o), MonthOffice::money(e.rent), MonthOffice::money(e.rentOwed))};
        expected.sort();
        QStringList held = o.ledgerDocuments(Tenant);
        held.sort();
        QCOMPARE(held, expected);
        QCOMPARE(o.ledgerBalance(Tenant), MonthOffice::money(e.balance));
        // Each receipt entry received what it applies: the corrected cheque to the rent, the
        // prepayment to itself.
        QCOMPARE(o.ledgerReceipts(Tenant),
                 (QStringList{QStringLiteral("PP-1 ") + MonthOffice::shown(e.prepayment) + QLatin1Char(' ')
                                  + MonthOffice::shown(e.prepayment),
                              QStringLiteral("RCP-1 ") + MonthOffice::shown(e.payment) + QLatin1Char(' ')
                                  + MonthOffice::shown(e.payment)}));
    }

    // What next month's run and the single rent of next month charge.
    void nextMonthCharges(MonthOffice &o, const char *rent)
    {
        const QDate next = o.monthStart.addMonths(1);
        QVector<RentCalcRecord> lines;
        QString failedAt;
        QVERIFY(calculateRents(o.c(), next.year(), next.month(), ByTenantNumber, o.co->defaults, &lines, &failedAt));
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines[0].Amount, MonthOffice::money(rent));
        TenancyInfo info;
        QCOMPARE(lookupTenancy(o.c(), m_tenantId, o.unitId, QString(), &info), Lookup::Found);
        RentProposal single;
        QVERIFY(proposeSingleRent(o.c(), info, next.year(), next.month(), 4, &single));
        QCOMPARE(single.amount, MonthOffice::money(rent));
    }

    // Every place that shows next month's rent: the run's calculation, the single rent, the
    // Pre Rent Roll and the tenant screen's header (opened only here).
    void everyPlaceShowsNextMonthsRent(MonthOffice &o, const char *rent)
    {
        STEP(nextMonthCharges(o, rent));
        QVERIFY(o.selector(3, eRptTenantSOA));
        modPrint::Print_PreRentRollReport(QDir(qEnvironmentVariable("TENMORA_SOURCE_DIR")).filePath(QStringLiteral("Reports/Pre Rent Roll.rpt")),
                                          m_tenantId, {}, false, false);
        QCOMPARE(detailTexts(QStringLiteral("Rent")), QStringList{rawOf(rent)});
        m_tenantScreen->Get_TenantInfo(m_tenantId, o.unitId);
        QCOMPARE(m_tenantScreen->findChild<QLabel *>(QStringLiteral("lblTentRent"))->text(),
                 tenants::currentRentCaption(MonthOffice::money(rent)));
    }

    // After the month: the tenancy goes on market rent and the unit's rent is raised without
    // anyone opening the tenant screen; a notice is given and withdrawn; last month's move-in
    // is corrected. Each time every place shows the same rent, and opening the screen changes
    // no stored amount.
    void theRentHoldsAcrossItsSeams(MonthOffice &o)
    {
        tenants::frmTenant &screen = *m_tenantScreen;
        const QString stored = QStringLiteral("SELECT SUM([Rent]) FROM [UnitRent] WHERE [Tenant_ID] = ?;");
        screen.findChild<QTabWidget *>(QStringLiteral("sstTenant"))->setCurrentIndex(1);
        screen.findChild<QCheckBox *>(QStringLiteral("chkMarketRent"))->click();
        QVERIFY(screen.qvbSave_Click());
        NO_BOX(o);
        STEP(everyPlaceShowsNextMonthsRent(o, "600.00"));
        QVERIFY(dbtest::exec(o.c(), QStringLiteral("UPDATE [Unit] SET [Rent] = ? WHERE [ID] = ?;"),
                             {MonthOffice::money("700").raw(), o.unitId}));
        const qint64 before = dbtest::scalar(o.c(), stored, {m_tenantId}).toLongLong();
        STEP(everyPlaceShowsNextMonthsRent(o, "700.00"));
        QCOMPARE(dbtest::scalar(o.c(), stored, {m_tenantId}).toLongLong(), before);

        // A notice given and withdrawn: the rent goes on as it was.
        const QDate moveIn = dbtest::scalar(o.c(), QStringLiteral("SELECT [MoveIn] FROM [TenantUnit] WHERE [Tenant_ID] = ?;"),
                                            {m_tenantId}).toDate();
        auto *status = screen.findChild<QComboBox *>(QStringLiteral("cboStatus"));
        for (int chosen : {2, 0}) {
            o.f.dialogs().answer(Dialogs::Answer::Yes);
            status->setCurrentIndex(chosen);
            Q_EMIT status->activated(chosen);
            QVERIFY(screen.qvbSave_Click());
            o.f.dialogs().clear();
        }
        QCOMPARE(dbtest::scalar(o.c(), QStringLiteral("SELECT [Status] FROM [TenantUnit] WHERE [Tenant_ID] = ?;"), {m_tenantId}).toInt(), 0);
        QCOMPARE(dbtest::scalar(o.c(), QStringLiteral("SELECT [MoveIn] FROM [TenantUnit] WHERE [Tenant_ID] = ?;"), {m_tenantId}).toDate(),
                 moveIn);
        STEP(everyPlaceShowsNextMonthsRent(o, "700.00"));

        // Last month's move-in corrected to its 11th: the run and the single rent of last month
        // both start on it.
        const QDate corrected = o.lastMonthStart.addDays(10);
        screen.findChild<QTabWidget *>(QStringLiteral("sstTenant"))->setCurrentIndex(1);
        MonthOffice::typeInto(&screen, "eqeMoveIn", MonthOffice::shown(corrected));
        QVERIFY(screen.qvbSave_Click());
        NO_BOX(o);
        QCOMPARE(dbtest::scalar(o.c(), QStringLiteral("SELECT [MoveIn] FROM [TenantUnit] WHERE [Tenant_ID] = ?;"), {m_tenantId}).toDate(),
                 corrected);
        QVector<RentCalcRecord> lines;
        QString failedAt;
        QVERIFY(calculateRents(o.c(), corrected.year(), corrected.month(), ByTenantNumber, o.co->defaults, &lines, &failedAt));
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines[0].RentDate, corrected);
        TenancyInfo info;
        QCOMPARE(lookupTenancy(o.c(), m_tenantId, o.unitId, QString(), &info), Lookup::Found);
        RentProposal single;
        QVERIFY(proposeSingleRent(o.c(), info, corrected.year(), corrected.month(), 4, &single));
        QCOMPARE(single.rentDate, corrected);
        QCOMPARE(single.amount, lines[0].Amount);
        QVERIFY(lines[0].Amount < MonthOffice::money("600"));
        NO_BOX(o);
    }
};

TENMORA_TEST(TestMonthInTheOffice)
#include "tst_MonthInTheOffice.moc"
