// Times the tenant screen over a large company: 100,000 tenancies in 1,000 properties of ten
// units each. The screen's open (the tree, with units and tenancies read as their nodes open,
// and the first tenancy shown) should take under 0.5 s; showing the next tenancy, with every
// loader of its pages and its household (a co-tenant, a dependant and an income each), under
// 50 ms, beside a bare read of the tenancy row. Every tenancy has six rents, three of them
// paid, a charge, a credit note and a prepayment, which its Charges and Payments pages and its
// balance read.
// Run by hand:
//   QT_QPA_PLATFORM=offscreen bench_tenant_screen [tenancies] [sqlite|postgresql]
// PostgreSQL needs the environment of scripts/start-test-postgres; TENMORA_BENCH_DELAY_MS
// puts a network of that one-way delay between the program and the server.

#include "bench/support/BenchCompany.h"
#include "bench/support/BenchNetwork.h"
#include "bench/support/MachineLoad.h"
#include "program/tenants/TenantStore.h"
#include "program/tenants/TenantLedgers.h"
#include "common/TenantBalance.h"
#include "program/household/ui/HouseholdPage.h"
#include "program/tenants/frmTenant.h"
#include "tests/support/ScriptedDialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTreeWidget>
#include <cstdio>
#include <tuple>

namespace {

// Each round builds a screen from scratch and adds one sample to each list of times; an odd count
// leaves a single middle value for the median.
const int Rounds = 7;
const int UnitsPerProperty = 10;
// Tenancies fill the units in blocks of this size, so the default 100,000 make 10,000 units and,
// at ten units each, 1,000 properties. The number also picks which tenancy of a unit is current.
const int TenanciesPerUnit = 10;

// Writes the ledger documents of tenancy i through statements that fill has already prepared, and
// stops at the first insert that fails. Rent and payment IDs are computed from i, so no two
// tenancies share one and a payment detail can name both its rows without reading anything back:
// tenancy 2 owns rents 7 to 12 and payments 4 to 6. The row counts made here are the ones main
// checks on the screen.
bool addDocuments(int i, int unitId, QSqlQuery &rents, QSqlQuery &payment, QSqlQuery &detail, QSqlQuery &charge,
                  QSqlQuery &credit, QSqlQuery &prepay)
{
    // Padded to six digits and shared by all the document numbers: tenancy 42 gets rent
    // T000042-01, payment R000042-1 and charge C000042.
    const QString number = QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
    for (int month = 1; month <= 6; ++month) {
        // Six IDs a tenancy: month 3 of tenancy 2 is (2 - 1) * 6 + 3 = 9.
        const int rentId = (i - 1) * 6 + month;
        const QString date = QStringLiteral("2026-%1-01 00:00:00").arg(month, 2, 10, QLatin1Char('0'));
        rents.bindValue(0, rentId);
        rents.bindValue(1, i);
        rents.bindValue(2, unitId);
        rents.bindValue(3, QStringLiteral("T%1-%2").arg(number).arg(month, 2, 10, QLatin1Char('0')));
        rents.bindValue(4, date);
        // The flag is set for the same three months that get a payment below, so a change to one
        // limit has to be made to the other as well.
        rents.bindValue(5, month <= 3 ? 1 : 0);
        if (!rents.exec())
            return false;
        if (month > 3)
            continue;
        // Only months 1 to 3 get here, hence three IDs a tenancy: month 3 of tenancy 2 is payment
        // 6, which settles rent 9.
        const int paymentId = (i - 1) * 3 + month;
        payment.bindValue(0, paymentId);
        payment.bindValue(1, i);
        payment.bindValue(2, unitId);
        payment.bindValue(3, QStringLiteral("R%1-%2").arg(number).arg(month));
        payment.bindValue(4, date);
        detail.bindValue(0, paymentId);
        detail.bindValue(1, rentId);
        // The payment goes in before the detail that names it. The detail's amount equals both the
        // rent's and the payment's, so each of these rents is covered in full.
        if (!payment.exec() || !detail.exec())
            return false;
    }
    // The three statements take the same parameters in the same order (tenant, unit, number),
    // which is what lets one loop serve them. The first entry spells out std::pair so that the
    // list's type can be deduced; the other two convert to it.
    for (const auto &[query, prefix] : {std::pair{&charge, "C"}, {&credit, "N"}, {&prepay, "PP"}}) {
        query->bindValue(0, i);
        query->bindValue(1, unitId);
        // The outer QString turns the concatenation into a real string for the QVariant parameter,
        // even where + only builds a string expression.
        query->bindValue(2, QString(QString::fromLatin1(prefix) + number));
        if (!query->exec())
            return false;
    }
    return true;
}

// Loads the whole company in one transaction, rows that are referred to before the rows that name
// them: properties and units first, then each tenancy with its schedule, household and documents.
// IDs are assigned here instead of being read back, so related rows can be computed from the loop
// counter. The commit is reached only when every insert has succeeded.
bool fill(QSqlDatabase &db, int tenancies)
{
    if (!db.transaction())
        return false;
    // Prepared once, ahead of the loops, which then only bind and execute. A bound value stays in
    // place from one execution to the next, and several of the loops below rely on that.
    QSqlQuery property(db), unit(db), contact(db), applicant(db), tenant(db), tenancy(db), rent(db), plan(db), notice(db), member(db), income(db);
    property.prepare(QStringLiteral("INSERT INTO \"Property\" (\"ID\", \"Number\", \"Name\", \"Active\") VALUES (?, ?, ?, 1)"));
    unit.prepare(QStringLiteral("INSERT INTO \"Unit\" (\"ID\", \"Property_ID\", \"UnitNumber\", \"UOrder\", \"Status\", \"Rent\") "
                                "VALUES (?, ?, ?, ?, 1, 9500000)"));
    contact.prepare(QStringLiteral("INSERT INTO \"Contact\" (\"ID\", \"LastName\", \"FirstName\", \"MiddleName\") VALUES (?, ?, ?, '')"));
    applicant.prepare(QStringLiteral("INSERT INTO \"Applicant\" (\"ID\", \"AppNumber\", \"Contact_ID\", \"Status\") VALUES (?, ?, ?, 1)"));
    tenant.prepare(QStringLiteral("INSERT INTO \"Tenant\" (\"ID\", \"TenantNumber\") VALUES (?, ?)"));
    tenancy.prepare(QStringLiteral("INSERT INTO \"TenantUnit\" (\"ID\", \"Tenant_ID\", \"Unit_ID\", \"Applicant_ID\", \"Status\", "
                                   "\"TenDate\", \"MoveIn\", \"Rent\") VALUES (?, ?, ?, ?, ?, '2025-01-01 00:00:00', "
                                   "'2025-02-01 00:00:00', 8000000)"));
    // Each tenancy has a schedule of two periods, a payment plan row and a notice.
    rent.prepare(QStringLiteral("INSERT INTO \"UnitRent\" (\"Tenant_ID\", \"Unit_ID\", \"Rent\", \"StartDate\", \"EndDate\") "
                                "VALUES (?, ?, ?, ?, ?)"));
    plan.prepare(QStringLiteral("INSERT INTO \"UnitPayment\" (\"Tenant_ID\", \"Unit_ID\", \"PaymentType_ID\", \"DueDay\", "
                                "\"Amount\", \"PayDay\") VALUES (?, ?, 1, 1, 8000000, 1)"));
    notice.prepare(QStringLiteral("INSERT INTO \"Notice\" (\"Tenant_ID\", \"Unit_ID\", \"NoticeType_ID\", \"DateGiven\", "
                                  "\"Comment\", \"Printed\") VALUES (?, ?, 1, '2025-06-01 00:00:00', 'Notice', 0)"));
    member.prepare(QStringLiteral("INSERT INTO \"CoApplicant\" (\"Applicant_ID\", \"Contact_ID\", \"Dependant\", \"MoveIn\") "
                                  "VALUES (?, ?, ?, '2025-02-01 00:00:00')"));
    income.prepare(QStringLiteral("INSERT INTO \"Income\" (\"Contact_ID\", \"IncomeField_ID\", \"IncomeData\", \"Applicant_ID\") "
                                  "VALUES (?, 1, 15000000, ?)"));
    QSqlQuery rents(db), payment(db), detail(db), charge(db), credit(db), prepay(db);
    rents.prepare(QStringLiteral("INSERT INTO \"Rents\" (\"ID\", \"Tenant_ID\", \"Unit_ID\", \"RentNum\", \"RentDate\", "
                                 "\"Amount\", \"Paid\") VALUES (?, ?, ?, ?, ?, 8000000, ?)"));
    payment.prepare(QStringLiteral("INSERT INTO \"Payments\" (\"ID\", \"Tenant_ID\", \"Unit_ID\", \"PaymentNum\", \"PayDate\", "
                                   "\"Amount\") VALUES (?, ?, ?, ?, ?, 8000000)"));
    detail.prepare(QStringLiteral("INSERT INTO \"PaymentDetails\" (\"Payments_ID\", \"Rents_ID\", \"AMOUNT\") VALUES (?, ?, 8000000)"));
    charge.prepare(QStringLiteral("INSERT INTO \"Charges\" (\"Tenant_ID\", \"Unit_ID\", \"ChargeNum\", \"ChargeDate\", \"Amount\") "
                                  "VALUES (?, ?, ?, '2026-03-05 00:00:00', 500000)"));
    credit.prepare(QStringLiteral("INSERT INTO \"CreditNotes\" (\"Tenant_ID\", \"Unit_ID\", \"CreditNumber\", \"CreditDate\", "
                                  "\"Amount\") VALUES (?, ?, ?, '2026-03-09 00:00:00', 200000)"));
    prepay.prepare(QStringLiteral("INSERT INTO \"Prepayments\" (\"Tenant_ID\", \"Unit_ID\", \"PrePayNumber\", \"PrePayDate\", "
                                  "\"Amount\") VALUES (?, ?, ?, '2026-02-20 00:00:00', 1000000)"));
    // The income statement has field 1 written into its text, so this row has to be there before
    // the first tenancy's wages.
    if (!QSqlQuery(db).exec(QStringLiteral("INSERT INTO \"IncomeField\" (\"ID\", \"FieldName\", \"Type\", \"Active\") "
                                           "VALUES (1, 'Wages', 1, 1)")))
        return false;
    // The index used below is i % 8, so the list must keep eight names or the 8 must change with
    // it. Tenancy 1 takes Nguyen and tenancy 8 wraps round to Smith.
    static const char *const lastNames[] = {"Smith", "Nguyen", "Tremblay", "O'Neil", "Martin", "Roy", "Wilson", "Lee"};
    // Rounded up so that a part-filled last unit still exists: 101 tenancies need (101 + 9) / 10 =
    // 11 units.
    const int units = (tenancies + TenanciesPerUnit - 1) / TenanciesPerUnit;
    for (int u = 1; u <= units; ++u) {
        const int p = (u - 1) / UnitsPerProperty + 1;
        // True for units 1, 11, 21 and so on: a property is written just before the first unit
        // that names it.
        if ((u - 1) % UnitsPerProperty == 0) {
            property.bindValue(0, p);
            property.bindValue(1, QStringLiteral("P%1").arg(p, 4, 10, QLatin1Char('0')));
            property.bindValue(2, QStringLiteral("Court %1").arg(p));
            if (!property.exec())
                return false;
        }
        unit.bindValue(0, u);
        unit.bindValue(1, p);
        // Numbers run from 100 to 109 and start again in each property, so a unit number alone
        // does not identify a unit.
        unit.bindValue(2, QString::number(100 + (u - 1) % UnitsPerProperty));
        unit.bindValue(3, (u - 1) % UnitsPerProperty);
        if (!unit.exec())
            return false;
    }
    for (int i = 1; i <= tenancies; ++i) {
        contact.bindValue(0, i);
        contact.bindValue(1, QString::fromLatin1(lastNames[i % 8]));
        contact.bindValue(2, QStringLiteral("Person %1").arg(i));
        // Contact, applicant, tenant and tenancy all carry the same ID i, so tenancy 57 belongs to
        // tenant 57, applicant 57 and contact 57.
        applicant.bindValue(0, i);
        applicant.bindValue(1, QStringLiteral("A%1").arg(i, 6, 10, QLatin1Char('0')));
        applicant.bindValue(2, i);
        tenant.bindValue(0, i);
        tenant.bindValue(1, QStringLiteral("T%1").arg(i, 6, 10, QLatin1Char('0')));
        tenancy.bindValue(0, i);
        tenancy.bindValue(1, i);
        // Tenancies 51 to 60 fall in unit 6: (57 - 1) / 10 + 1 = 6.
        tenancy.bindValue(2, (i - 1) / TenanciesPerUnit + 1);
        tenancy.bindValue(3, i);
        // One tenancy of each unit is current, the others past.
        tenancy.bindValue(4, i % TenanciesPerUnit == 1 ? 0 : 1);
        const int unitId = (i - 1) / TenanciesPerUnit + 1;
        // These three statements begin with the same two parameters, tenant and unit. The plan and
        // the notice need nothing more; the schedule's amount and dates follow further down.
        for (QSqlQuery *q : {&rent, &plan, &notice}) {
            q->bindValue(0, i);
            q->bindValue(1, unitId);
        }
        // The order matters: the applicant names the contact, and the tenancy names both the
        // tenant and the applicant.
        if (!contact.exec() || !applicant.exec() || !tenant.exec() || !tenancy.exec())
            return false;
        // The schedule's rows name the tenant, so they follow it.
        for (const auto &[amount, start, end] : {std::tuple{7500000, "2025-02-01 00:00:00", "2025-12-31 00:00:00"},
                                                 std::tuple{8000000, "2026-01-01 00:00:00", "1899-12-31 00:00:00"}}) {
            // Positions 0 and 1 still hold the tenant and unit bound above, so only the amount and
            // dates change between the periods. The second amount, 8000000, is the same as the
            // rent in the tenancy row.
            rent.bindValue(2, amount);
            rent.bindValue(3, QString::fromLatin1(start));
            rent.bindValue(4, QString::fromLatin1(end));
            if (!rent.exec())
                return false;
        }
        if (!plan.exec() || !notice.exec())
            return false;
        // The household: a co-tenant and a dependant, and the tenant's wages.
        for (int kind = 1; kind <= 2; ++kind) {
            // Members get contact IDs above those of the tenants: with 100,000 tenancies, tenancy
            // 5 has contact 5 for the tenant, 100005 for the co-tenant and 200005 for the
            // dependant. The three ranges cannot overlap.
            contact.bindValue(0, kind * tenancies + i);
            // Position 1 is left alone, so each member keeps the last name bound for the tenant.
            contact.bindValue(2, QStringLiteral("Member %1").arg(kind));
            member.bindValue(0, i);
            member.bindValue(1, kind * tenancies + i);
            member.bindValue(2, kind == 2 ? 1 : 0);
            if (!contact.exec() || !member.exec())
                return false;
        }
        income.bindValue(0, i);
        income.bindValue(1, i);
        if (!income.exec())
            return false;
        if (!addDocuments(i, unitId, rents, payment, detail, charge, credit, prepay))
            return false;
    }
    return db.commit();
}

// Expands a node and returns its first child, or null when it has none. The count is taken after
// the expansion because the children are read when the node opens. The node itself must not be
// null.
QTreeWidgetItem *openFirst(QTreeWidgetItem *node)
{
    node->setExpanded(true);
    return node->childCount() > 0 ? node->child(0) : nullptr;
}

}

// Builds the company, then runs the rounds, each with a new screen: open it, open the next unit's
// node, load that unit's tenancy, and repeat parts of that load on their own. After each step the
// screen is checked against what fill wrote, and a mismatch ends the run with code 1, so the
// medians are printed only for rounds that really showed their data.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int tenancies = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    BenchNetwork network;
    BenchCompany company(QStringLiteral("bench-tenants-household-ledgers"), [=](QSqlDatabase &db) { return fill(db, tenancies); },
                         backendArgument(argc, argv, 2));
    if (!company.problem().isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(company.problem()));
        return 1;
    }
    data::Connection &c = company.connection();
    ScriptedDialogs dialogs;
    tenants::TenantContext context;
    context.connection = &c;
    context.login = QStringLiteral("BENCH");
    std::printf("%d tenancies on %s, %s\n", tenancies, qPrintable(company.backend()), qPrintable(network.describe()));
    QString openCost, nextCost;

    QVector<double> open, nodeOpen, next, bareRead, jump, ledgers, balance;
    for (int round = 0; round < Rounds; ++round) {
        // Started before the screen is constructed, so building its widgets counts towards the
        // open.
        QElapsedTimer timer;
        timer.start();
        ProxyMeter meter(network.proxy());
        auto *screen = new tenants::frmTenant(context);
        screen->show();
        screen->Form_Activate();
        QTreeWidget *tree = screen->tree();
        // Two levels have to be opened to reach a tenancy: expanding the property yields its first
        // unit, and expanding that unit its first tenancy. A null at either level carries through
        // to the check below.
        QTreeWidgetItem *unit = tree->topLevelItemCount() > 0 ? openFirst(tree->topLevelItem(0)) : nullptr;
        QTreeWidgetItem *first = unit ? openFirst(unit) : nullptr;
        if (!first) {
            std::fprintf(stderr, "the tree has no tenancy\n");
            return 1;
        }
        screen->tvwTenant_NodeClick(first);
        // Handles the events the click left waiting, such as repaints, so that they fall inside
        // the measured time.
        QApplication::processEvents();
        open.append(timer.nsecsElapsed() / 1e6);
        // Overwritten in each round: the printed network cost is that of the last round, while the
        // times are medians over all of them.
        openCost = network.costOf(meter);
        if (screen->record().Tenant_ID <= 0) {
            std::fprintf(stderr, "the first tenancy was not shown\n");
            return 1;
        }

        // The next unit's node opens, then its tenancy loads.
        QTreeWidgetItem *nextUnit = unit->parent()->child(1);
        // Opening the node is timed by itself, which keeps it out of the figure for the next
        // tenancy. The node is the first property's second unit, so the company needs more than
        // ten tenancies.
        timer.restart();
        QTreeWidgetItem *second = openFirst(nextUnit);
        nodeOpen.append(timer.nsecsElapsed() / 1e6);
        timer.restart();
        // Restarted along with the timer so that the network cost covers the same work as the
        // time: the tenancy's load without the node's opening.
        meter.restart();
        screen->tvwTenant_NodeClick(second);
        QApplication::processEvents();
        next.append(timer.nsecsElapsed() / 1e6);
        nextCost = network.costOf(meter);
        const qint32 shown = screen->record().Tenant_ID;
        // The node's key is one character followed by the tenant's ID, so mid(1) leaves the
        // number. Comparing it with the record on show proves that the screen moved on from the
        // first tenancy.
        if (!second || shown <= 0 || shown == first->data(0, Qt::UserRole).toString().mid(1).toInt()) {
            std::fprintf(stderr, "the next tenancy was not shown\n");
            return 1;
        }
        // fill gives each tenancy one member of each kind, so any other count means the household
        // was not loaded for this tenancy.
        if (screen->householdPage()->members().coApplicants.size() != 1
            || screen->householdPage()->members().dependants.size() != 1) {
            std::fprintf(stderr, "the next tenancy's household was not read\n");
            return 1;
        }
        // The grids are looked up by object name, and a renamed one fails the check below like an
        // empty one. Six rents and three payments are what addDocuments writes for each tenancy.
        const auto *rentsPage = screen->findChild<QTableWidget *>(QStringLiteral("flgCharge"));
        const auto *paymentsPage = screen->findChild<QTableWidget *>(QStringLiteral("flgPayment"));
        if (!rentsPage || rentsPage->rowCount() != 6 || !paymentsPage || paymentsPage->rowCount() != 3) {
            std::fprintf(stderr, "the next tenancy's rents and payments were not read\n");
            return 1;
        }

        // The parts of that load: the five ledger reads, and the four balance totals.
        timer.restart();
        {
            // The same tenant and unit are read again without the screen, which shows how much of
            // the load is spent in the ledgers and how much in the balances.
            const qint32 u = screen->record().Unit_ID;
            QVector<tenants::RentLedgerRow> r;
            QVector<tenants::ChargeLedgerRow> ch;
            QVector<tenants::CreditNoteLedgerRow> cn;
            QVector<tenants::PaymentLedgerRow> p;
            QVector<tenants::PrepaymentLedgerRow> pp;
            tenants::readRentLedger(c, shown, u, &r);
            tenants::readChargeLedger(c, shown, u, &ch);
            tenants::readCreditNoteLedger(c, shown, u, &cn);
            tenants::readPaymentLedger(c, shown, u, &p);
            tenants::readPrepaymentLedger(c, shown, u, &pp);
            ledgers.append(timer.nsecsElapsed() / 1e6);
            timer.restart();
            const QString at = QStringLiteral("bench");
            tenantbalance::Return_RentBalance(c, shown, u, at);
            tenantbalance::Return_ChargeBalance(c, shown, u, at);
            tenantbalance::Return_CreditBalance(c, shown, u, at);
            tenantbalance::Return_PrepaymentBalance(c, shown, u, at);
            balance.append(timer.nsecsElapsed() / 1e6);
        }

        timer.restart();
        // Runs on the plain database handle, past the program's own connection class, as the
        // yardstick for the load. Preparing the statement and fetching the row are both inside the
        // time.
        QSqlQuery bare(company.bare());
        bare.prepare(QStringLiteral("SELECT * FROM \"TenantUnit\" WHERE \"Tenant_ID\" = ? AND \"Unit_ID\" = ?"));
        bare.addBindValue(shown);
        bare.addBindValue(screen->record().Unit_ID);
        if (!bare.exec() || !bare.next()) {
            std::fprintf(stderr, "the bare read failed\n");
            return 1;
        }
        bareRead.append(timer.nsecsElapsed() / 1e6);

        timer.restart();
        tenants::TenancyNode found;
        bool any = false;
        // fill calls the tenant of tenancy i "Person i", so in the default company this text
        // belongs to the last tenancy but one.
        tenants::findTenancyNode(c, QStringLiteral("PERSON 99999"), true, &found, &any);
        jump.append(timer.nsecsElapsed() / 1e6);
        // The screen has no parent to delete it. It goes after the last sample is taken, so its
        // destruction is in none of the figures, and the next round begins with nothing loaded.
        delete screen;
    }
    std::printf("open (tree and first tenancy):  median %.1f ms (goal 500 ms; %s)%s\n", median(open), qPrintable(machineLoad()), qPrintable(openCost));
    std::printf("a unit's node opening:          median %.1f ms\n", median(nodeOpen));
    std::printf("next tenancy, every loader:     median %.1f ms (goal 50 ms; %s)%s\n", median(next), qPrintable(machineLoad()), qPrintable(nextCost));
    std::printf("  of which the five ledger reads: median %.1f ms\n", median(ledgers));
    std::printf("  and the four balance totals:    median %.1f ms\n", median(balance));
    std::printf("bare read of that tenancy row:  median %.2f ms\n", median(bareRead));
    std::printf("Jump To over every tenancy:     median %.1f ms\n", median(jump));
    return 0;
}
