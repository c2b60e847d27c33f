// The payments list and the arrears list, in each of its five orders, as the company grows:
// time from asking for a list (or choosing an order) to its first screenful drawn, and to a
// filled grid (the rest read from the event loop and drawn), beside the bare procedure query
// that returns the same rows, in the same run. Goals: the payments list's first screenful as
// fast at 50,000 payments as at 1,000 (within 1.5x) and within 0.5 s at 1 ms one-way; the
// arrears list's first screenful in every order as fast at 10,000 owed rows as at 200 (within
// 1.5x) and within 0.2 s, on PostgreSQL at 1 ms one-way; the filled grid at most 3x its floor:
// the bare query and a bare table view drawing the same rows in the same window size, since a
// grid cannot fill faster than its rows are read and drawn. Run by hand:
//   QT_QPA_PLATFORM=offscreen bench_lists [tenancies[,tenancies...]] [sqlite|postgresql]
// Each tenancy has five payments in the last thirty days, each paying one of its rents, and
// one rent still owed: 200, 2000 and 10000 tenancies give 1,000, 10,000 and 50,000 payments
// (the default). PostgreSQL needs the environment of scripts/start-test-postgres;
// TENMORA_BENCH_DELAY_MS=1 puts the server 1 ms away.

#include "bench/support/BareProcedure.h"
#include "bench/support/BareTables.h"
#include "bench/support/BenchCompany.h"
#include "bench/support/BenchNetwork.h"
#include "bench/support/MachineLoad.h"
#include "platform/data/Command.h"
#include "platform/data/Connection.h"
#include "platform/data/Recordset.h"
#include "program/documents/ListGrid.h"
#include "program/documents/frmArrears.h"
#include "program/documents/frmShow.h"
#include "program/session/modDefaults.h"
#include "program/session/modGlobal.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestEnvironment.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLocale>
#include <QScopeGuard>
#include <QAbstractTableModel>
#include <QHeaderView>
#include <QTableView>
#include <QVector>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int PaymentsPerTenancy = 5;

QVariant day(const QDate &d) { return d; }

bool fill(data::Connection &c, int tenancies)
{
    data::Transaction guard(c);
    if (!runStatement(c, QStringLiteral("INSERT INTO [PaymentType] ([ID], [Code], [Name], [Active]) VALUES (903, 'CHQ', 'Cheque', 1);")))
        return false;
    const int perProperty = 250;
    for (int p = 1; p <= (tenancies + perProperty - 1) / perProperty; ++p)
        if (!runStatement(c, QStringLiteral("INSERT INTO [Property] ([ID], [Number], [Name]) VALUES (?, ?, ?);"),
                 {p, QStringLiteral("P%1").arg(p, 4, 10, QLatin1Char('0')), QStringLiteral("Court %1").arg(p)}))
            return false;
    const QDate today = QDate::currentDate();
    int rentId = 0, paymentId = 0;
    for (int i = 1; i <= tenancies; ++i) {
        const QString number = QStringLiteral("T%1").arg(i, 6, 10, QLatin1Char('0'));
        if (!runStatement(c, QStringLiteral("INSERT INTO [Unit] ([ID], [Property_ID], [UnitNumber], [UOrder]) VALUES (?, ?, ?, ?);"),
                 {i, (i - 1) / perProperty + 1, QString::number(100 + (i - 1) % perProperty), (i - 1) % perProperty})
            || !runStatement(c, QStringLiteral("INSERT INTO [Contact] ([ID], [LastName], [FirstName], [Phone1]) VALUES (?, ?, 'Pat', '5195550101');"),
                    {i, QStringLiteral("Tenant %1").arg(i)})
            || !runStatement(c, QStringLiteral("INSERT INTO [Applicant] ([ID], [AppNumber], [Contact_ID]) VALUES (?, ?, ?);"),
                    {i, QStringLiteral("A%1").arg(i), i})
            || !runStatement(c, QStringLiteral("INSERT INTO [Tenant] ([ID], [TenantNumber]) VALUES (?, ?);"), {i, number})
            || !runStatement(c, QStringLiteral("INSERT INTO [TenantUnit] ([Tenant_ID], [Unit_ID], [Applicant_ID], [Status], [Rent]) "
                                      "VALUES (?, ?, ?, 0, 7500000);"), {i, i, i}))
            return false;
        for (int m = 0; m <= PaymentsPerTenancy; ++m) {
            const QDate month = QDate(today.year(), today.month(), 1).addMonths(m - PaymentsPerTenancy);
            if (!runStatement(c, QStringLiteral("INSERT INTO [Rents] ([ID], [Tenant_ID], [Unit_ID], [RentNum], [RentDate], [DueDate], "
                                       "[Amount], [Paid]) VALUES (?, ?, ?, ?, ?, ?, 7500000, ?);"),
                     {++rentId, i, i, QString(number + month.toString(QStringLiteral("-MMyy"))), day(month), day(month.addDays(4)),
                      m < PaymentsPerTenancy ? 1 : 0}))
                return false;
            if (m == PaymentsPerTenancy)
                continue;
            if (!runStatement(c, QStringLiteral("INSERT INTO [Payments] ([ID], [Tenant_ID], [Unit_ID], [PaymentType_ID], [PaymentNum], "
                                       "[PayDate], [Amount], [Payor], [Comment]) VALUES (?, ?, ?, 903, ?, ?, 7500000, 'Pat', 'Rent');"),
                     {++paymentId, i, i, QStringLiteral("PAY%1").arg(paymentId, 7, 10, QLatin1Char('0')),
                      day(today.addDays(-(paymentId % 29)))})
                || !runStatement(c, QStringLiteral("INSERT INTO [PaymentDetails] ([Payments_ID], [Rents_ID], [AMOUNT]) VALUES (?, ?, 7500000);"),
                        {paymentId, rentId}))
                return false;
        }
    }
    return guard.commit();
}

// The procedure alone on the bare driver connection, every value read: the floor of the list's read.
double bare(QSqlDatabase &db, data::Backend backend, const QString &procedure, bool period, int *rows)
{
    QVariantMap values;
    if (period) {
        values.insert(QStringLiteral("from"), QDate::currentDate().addDays(-30));
        values.insert(QStringLiteral("to"), QDate::currentDate());
    }
    return bare::runProcedure(db, backend, procedure, values, false, rows);
}

// Lets the event loop read the rest of a list, as it does while the office looks at the first rows.
template <class Screen>
void waitForFill(const Screen &screen)
{
    QEventLoop loop;
    while (screen.isFilling())
        loop.processEvents(QEventLoop::WaitForMoreEvents);
}

// Counts the paints of a grid's rows; lives no longer than the grid.
class Paints : public QObject
{
public:
    explicit Paints(QAbstractScrollArea *grid) : m_viewport(grid->viewport())
    {
        m_viewport->installEventFilter(this);
    }
    int count() const { return m_count; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_viewport && event->type() == QEvent::Paint)
            ++m_count;
        return false;
    }

private:
    QWidget *m_viewport;
    int m_count = 0;
};

struct Figures
{
    int rows = 0;
    double first = 0;
    double filled = 0;
    double bare = 0;
    double barePaint = 0;
    double libpq = 0; // the bare query on libpq, for information (PostgreSQL)
    QString cost;
};

void report(const char *what, const Figures &f)
{
    const double floor = f.bare + f.barePaint;
    std::printf("%-34s rows %6d  first screenful %8.1f ms  filled grid %8.1f ms  floor %8.1f ms (bare query %.1f + bare "
                "paint %.1f)  ratio %.2f (goal <= 3; %.2fx the query alone; %s)%s\n",
                what, f.rows, f.first, f.filled, floor, f.bare, f.barePaint, f.filled / floor, f.filled / f.bare,
                qPrintable(machineLoad()), qPrintable(f.cost));
    if (f.libpq > 0)
        std::printf("%-34s bare query on libpq %.1f ms (information only: not the program's road)\n", "", f.libpq);
}

// The texts a grid shows, held as plain strings: what a bare view draws.
class Texts : public QAbstractTableModel
{
public:
    void take(const QAbstractItemModel &from)
    {
        m_header.clear();
        m_cells.clear();
        for (int column = 0; column < from.columnCount(); ++column)
            m_header << from.headerData(column, Qt::Horizontal).toString();
        for (int row = 0; row < from.rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < from.columnCount(); ++column)
                cells << from.index(row, column).data().toString();
            m_cells << cells;
        }
    }
    void show(bool rows)
    {
        beginResetModel();
        m_shown = rows;
        endResetModel();
    }
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() || !m_shown ? 0 : int(m_cells.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_header.size()); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(m_cells.at(index.row()).at(index.column())) : QVariant();
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        return orientation == Qt::Horizontal && role == Qt::DisplayRole ? QVariant(m_header.value(section)) : QVariant();
    }

private:
    QStringList m_header;
    QVector<QStringList> m_cells;
    bool m_shown = false;
};

// The grid's rows drawn by a plain table view of the same size and columns, from strings already
// at hand: the time from the rows given to the view drawn, in ms, the median of three.
double barePaint(const QTableView &grid)
{
    Texts texts;
    texts.take(*grid.model());
    QTableView view;
    view.setModel(&texts);
    view.resize(grid.size());
    view.verticalHeader()->setVisible(grid.verticalHeader()->isVisible());
    view.verticalHeader()->setDefaultSectionSize(grid.verticalHeader()->defaultSectionSize());
    for (int column = 0; column < texts.columnCount(); ++column)
        view.setColumnWidth(column, grid.columnWidth(column));
    view.show();
    QCoreApplication::processEvents();
    Paints paints(&view);
    QVector<double> ms;
    // Only this view's window is painted: another window's pending repaint is not the floor's.
    QWidget *window = view.window();
    for (int round = 0; round < 3; ++round) {
        texts.show(false);
        QCoreApplication::sendPostedEvents(window, QEvent::UpdateRequest);
        QElapsedTimer t;
        t.start();
        texts.show(true);
        const int since = paints.count();
        QCoreApplication::sendPostedEvents(window, QEvent::UpdateRequest);
        ms << t.nsecsElapsed() / 1e6;
        if (paints.count() == since)
            std::fprintf(stderr, "the bare view was not drawn\n");
    }
    return median(ms);
}

// What the screen shows of a change: the window's pending repaint, painted as the event loop
// paints it, once, and only what changed. The grid's rows must have been drawn since the change
// began (paints counted `since`) when the rows in view changed; a wait for the server may have
// drawn them.
bool draw(const Paints &paints, int since, const char *what, bool changed = true)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    if (paints.count() > since || !changed)
        return true;
    std::fprintf(stderr, "the %s grid was not drawn\n", what);
    return false;
}

// Whether rows read after the first ones land in the grid's view: below a full view they change
// only the scroll bar, and the rows drawn stay as they are.
bool restInView(const QTableView &grid)
{
    return grid.rowAt(grid.viewport()->height() - 1) < 0;
}

constexpr int ArrearsOrders = 5;

struct Size
{
    int tenancies = 0;
    Figures payments;
    Figures arrears[ArrearsOrders];
};

// One company of that many tenancies: the payments list and each of the arrears list's orders,
// chosen as the office chooses them, three rounds each, medians.
bool measure(const QString &backend, BenchNetwork &network, Size *size)
{
    const int n = size->tenancies;
    TestDatabase fixture(backend);
    data::Connection &c = fixture.connection();
    network.setDelayed(false);
    // A company in use has been vacuumed as it went: the fill's allocations left the rents they
    // updated behind.
    const QString settle = backend == QLatin1String("postgresql") ? QStringLiteral("VACUUM ANALYZE;") : QStringLiteral("ANALYZE;");
    if (!fixture.isValid() || !fill(c, n) || !runStatement(c, settle)) {
        std::fprintf(stderr, "no company: %s\n", qPrintable(fixture.problem()));
        return false;
    }
    g_cnnDatabase = std::make_unique<data::Connection>();
    if (!g_cnnDatabase->open(fixture.connectionString())) {
        std::fprintf(stderr, "the program connection did not open\n");
        return false;
    }
    Get_Defaults();
    network.setDelayed(true);
    QSqlDatabase bareDb = openBare(fixture, QStringLiteral("bench-lists-bare"));
    const auto closeBareDb = qScopeGuard([&bareDb] { closeBare(bareDb); });
    // Beside it on PostgreSQL, libpq: a road the program does not take, shown for information.
    const bool postgres = fixture.backend() != QLatin1String("sqlite");
    QSqlDatabase libpqDb = postgres ? openBare(fixture, QStringLiteral("bench-lists-libpq"), BareDriver::Libpq) : QSqlDatabase();
    const auto closeLibpq = qScopeGuard([&libpqDb] { closeBare(libpqDb); });
    if (!bareDb.isOpen() || (postgres && !libpqDb.isOpen())) {
        std::fprintf(stderr, "no bare connection\n");
        return false;
    }
    const data::Backend dialect = fixture.backend() == QLatin1String("sqlite") ? data::Backend::SQLite
                                                                                  : data::Backend::PostgreSQL;
    QVector<double> listFirst, listMs, listBare, listLibpq, arrearsFirst[ArrearsOrders], arrearsMs[ArrearsOrders],
        arrearsBare[ArrearsOrders], arrearsLibpq[ArrearsOrders];
    int bareRows = 0;
    {
        documents::frmShow payments(documents::ListKind::Payments);
        documents::frmArrears arrears;
        auto *order = arrears.findChild<QComboBox *>(QStringLiteral("cboOrder"));
        if (!order || order->count() != ArrearsOrders) {
            std::fprintf(stderr, "the arrears list has no five orders to choose from\n");
            return false;
        }
        payments.resize(1200, 700);
        arrears.resize(1200, 700);
        payments.show();
        arrears.show();
        Paints paymentPaints(payments.grid()), arrearsPaints(arrears.grid());
        // The windows as they first show, so a round times only its own change.
        QCoreApplication::processEvents();
        for (int round = 0; round < 3; ++round) {
            QElapsedTimer t;
            t.start();
            ProxyMeter meter(network.proxy());
            int since = paymentPaints.count();
            payments.reload();
            if (!draw(paymentPaints, since, "payments"))
                return false;
            listFirst << t.nsecsElapsed() / 1e6;
            if (documents::gridRowCount(*payments.grid()) < qMin(documents::ListFirstRows, n)) {
                std::fprintf(stderr, "the payments list showed no first screenful\n");
                return false;
            }
            const bool paymentsRest = payments.isFilling() && restInView(*payments.grid());
            since = paymentPaints.count();
            waitForFill(payments);
            if (!draw(paymentPaints, since, "payments", paymentsRest))
                return false;
            listMs << t.nsecsElapsed() / 1e6;
            size->payments.cost = network.costOf(meter);
            size->payments.rows = payments.recordCount();
            // Each order chosen in the box, starting from the one after the order shown, so every
            // choice is a change of order as the office makes it.
            for (int step = 1; step <= ArrearsOrders; ++step) {
                const int chosen = (order->currentIndex() + 1) % ArrearsOrders;
                Figures &figures = size->arrears[chosen];
                t.restart();
                meter.restart();
                int since = arrearsPaints.count();
                order->setCurrentIndex(chosen);
                if (!draw(arrearsPaints, since, "arrears"))
                    return false;
                arrearsFirst[chosen] << t.nsecsElapsed() / 1e6;
                if (documents::gridRowCount(*arrears.grid()) < qMin(documents::ListFirstRows, n)) {
                    std::fprintf(stderr, "the arrears list showed no first screenful\n");
                    return false;
                }
                const bool arrearsRest = arrears.isFilling() && restInView(*arrears.grid());
                since = arrearsPaints.count();
                waitForFill(arrears);
                if (!draw(arrearsPaints, since, "arrears", arrearsRest))
                    return false;
                arrearsMs[chosen] << t.nsecsElapsed() / 1e6;
                figures.cost = network.costOf(meter);
                figures.rows = arrears.rows().size();
            }
        }
        // The bare queries run after the screens' rounds: freeing a result of tens of thousands of
        // rows leaves the allocator work that the next reader pays for (about 18 ms after 50,000
        // payments), which would be charged to the other list's first screenful.
        for (int round = 0; round < 3; ++round) {
            if (postgres)
                listLibpq << bare(libpqDb, dialect, QStringLiteral("sprPaymentsAll"), true, &bareRows);
            listBare << bare(bareDb, dialect, QStringLiteral("sprPaymentsAll"), true, &bareRows);
            if (bareRows != size->payments.rows || documents::gridRowCount(*payments.grid()) != bareRows) {
                std::fprintf(stderr, "the payments list has %d rows, the query %d\n", size->payments.rows, bareRows);
                return false;
            }
            for (int chosen = 0; chosen < ArrearsOrders; ++chosen) {
                if (postgres)
                    arrearsLibpq[chosen] << bare(libpqDb, dialect, documents::arrearsProcedure(chosen), false, &bareRows);
                arrearsBare[chosen] << bare(bareDb, dialect, documents::arrearsProcedure(chosen), false, &bareRows);
                if (bareRows != size->arrears[chosen].rows) {
                    std::fprintf(stderr, "the arrears list by %s has %d rows, the query %d\n",
                                 qPrintable(documents::arrearsOrders().value(chosen)), size->arrears[chosen].rows, bareRows);
                    return false;
                }
            }
        }
        // The rows each list shows, drawn by a bare view: the rest of the floor of a filled grid.
        size->payments.barePaint = barePaint(*payments.grid());
        for (int chosen = 0; chosen < ArrearsOrders; ++chosen) {
            order->setCurrentIndex(chosen);
            waitForFill(arrears);
            size->arrears[chosen].barePaint = barePaint(*arrears.grid());
        }
    }
    size->payments.first = median(listFirst);
    size->payments.filled = median(listMs);
    size->payments.bare = median(listBare);
    size->payments.libpq = median(listLibpq);
    for (int chosen = 0; chosen < ArrearsOrders; ++chosen) {
        size->arrears[chosen].first = median(arrearsFirst[chosen]);
        size->arrears[chosen].filled = median(arrearsMs[chosen]);
        size->arrears[chosen].bare = median(arrearsBare[chosen]);
        size->arrears[chosen].libpq = median(arrearsLibpq[chosen]);
    }
    g_cnnDatabase.reset();
    return true;
}

// "arrears by Tenant Name" and the like, for the lines of one order.
QByteArray arrearsName(int order)
{
    return QStringLiteral("arrears by %1").arg(documents::arrearsOrders().value(order)).toUtf8();
}

}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The period boxes show month names; they are read back in the office's language.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QStringList args = app.arguments();
    QVector<Size> sizes;
    for (const QString &n : args.value(1, QStringLiteral("200,2000,10000")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        Size size;
        size.tenancies = n.toInt();
        sizes.append(size);
    }
    const QString backend = args.value(2, QStringLiteral("sqlite"));
    TestEnvironment environment;
    BenchNetwork network;
    // A box the lists raise is answered and named, never left waiting on nobody.
    ScriptedDialogs dialogs;
    for (Size &size : sizes) {
        if (!measure(backend, network, &size))
            return 1;
        if (dialogs.count() > 0) {
            std::fprintf(stderr, "the lists showed %s\n", qPrintable(dialogs.titles().join(QStringLiteral(", "))));
            return 1;
        }
    }
    std::printf("%s (%s)\n", qPrintable(backend), qPrintable(network.describe()));
    for (const Size &size : sizes) {
        std::printf("%d tenancies\n", size.tenancies);
        report("payments", size.payments);
        for (int order = 0; order < ArrearsOrders; ++order)
            report(arrearsName(order).constData(), size.arrears[order]);
    }
    const QString load = machineLoad();
    std::printf("first screenful in ms as the lists grow (%s)\n", qPrintable(load));
    std::printf("%-34s", "list");
    for (const Size &size : sizes)
        std::printf(" %10d", size.payments.rows);
    std::printf("  payments\n%-34s", "");
    for (const Size &size : sizes)
        std::printf(" %10d", size.arrears[0].rows);
    std::printf("  owed rows\n");
    // The growth from the smallest company to the largest, and the slowest first screenful.
    auto row = [&](const char *what, double goalMs, const std::function<const Figures &(const Size &)> &of) {
        std::printf("%-34s", what);
        double slowest = 0;
        for (const Size &size : sizes) {
            std::printf(" %10.1f", of(size).first);
            slowest = std::max(slowest, of(size).first);
        }
        if (sizes.size() > 1)
            std::printf("  growth %.2fx (goal <= 1.5x)", of(sizes.last()).first / of(sizes.first()).first);
        std::printf("  slowest %.1f ms (goal <= %.0f ms)\n", slowest, goalMs);
    };
    row("payments", 500, [](const Size &size) -> const Figures & { return size.payments; });
    // The arrears list's goals hold for PostgreSQL with the server 1 ms away.
    const bool arrearsGoalsApply = backend == QLatin1String("postgresql") && network.proxy() && network.proxy()->delayMs() == 1;
    if (!arrearsGoalsApply)
        std::printf("(the arrears list's goals are set for postgresql at 1 ms one-way, TENMORA_BENCH_DELAY_MS=1; this run: %s, %s)\n",
                    qPrintable(backend), qPrintable(network.describe()));
    for (int order = 0; order < ArrearsOrders; ++order)
        row(arrearsName(order).constData(), 200,
            [order](const Size &size) -> const Figures & { return size.arrears[order]; });
    return 0;
}
