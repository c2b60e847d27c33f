/*
 * Tests how a tenancy's rents, charges, credit notes, payments and prepayments are read from the
 * database and shown, printed and deleted on the tenant screen. A test usually builds an Account,
 * which fills a fresh database with known documents, then a Screen, which loads one tenancy into a
 * real frmTenant. It drives the form through its child widgets and checks the cells, the balance
 * list, the scripted dialogs and the print requests recorded. Expected figures come from the
 * documents Account inserts, so changing one of those changes the results of many tests. The data
 * has to be in place before the Screen is built, unless the test is about a later rebuild.
 */
#include "tests/database/DatabaseTestSupport.h"
#include "tests/support/AccountingTestCompany.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestRegistry.h"
#include "tests/tenants/TenantTestSupport.h"

#include "program/tenants/TenantLedgers.h"
#include "program/tenants/TenantScreenRules.h"
#include "program/tenants/frmTenant.h"

#include "common/DisplayHelpers.h"
#include "platform/data/Connection.h"
#include "platform/settings/UserSettings.h"

#include <QComboBox>
#include <QHeaderView>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

using namespace tenants;
using namespace tenanttest;

namespace {

// Turns an amount into the stored integer form, with four decimal places: raw(460) is 4600000 and
// raw(1234567.89) is 12345678900. It rounds because a double cannot hold most cents exactly, and
// plain truncation could come out one unit too low.
qint64 raw(double amount)
{
    return qRound64(amount * 10000);
}

// T0001 Li, Ann in unit 101 with a document of every kind, and T0002 Ng, Bo in unit 102 with
// one rent that T0001's pages never show.
struct Account
{
    // The insertion order matters: the tenancies come first because document() reads li, then the
    // option rows and the batch that documents refer to, then rents and prepayments before the
    // payments and details that carry their IDs.
    explicit Account(const QString &backend) : db(backend)
    {
        // Leaves every ID at 0 when the database could not be opened. ACCOUNT_ON checks the same
        // condition and fails the test before any of those IDs is used.
        if (!db.isValid())
            return;
        data::Connection &c = db.connection();
        const Home h = home(c, QStringLiteral("P1"), QStringLiteral("101"));
        li = addTenancy(c, h.unitId, QStringLiteral("T0001"), QStringLiteral("Li"), QStringLiteral("Ann"));
        ng = addTenancy(c, addUnit(c, h.propertyId, QStringLiteral("102")), QStringLiteral("T0002"), QStringLiteral("Ng"),
                        QStringLiteral("Bo"));
        cheque = dbtest::optionRow(c, QStringLiteral("PaymentType"), QStringLiteral("CHQ"), QStringLiteral("Cheque"));
        damage = dbtest::optionRow(c, QStringLiteral("ChargeType"), QStringLiteral("DMG"), QStringLiteral("Damage"));
        batch = dbtest::insertRow(c, QStringLiteral("APBatch"), {{QStringLiteral("BaType"), QStringLiteral("Rents")},
                                                                 {QStringLiteral("BaNumber"), 17}});
        // The batch reference is what makes this rent count as exported, so its deletion is
        // refused. Its amount is large and has cents on purpose, so that a loss of precision on
        // the way to the grid would show.
        exportedRent = document(QStringLiteral("Rents"), {{QStringLiteral("RentNum"), QStringLiteral("T0001-0326")},
                                                          {QStringLiteral("RentDate"), QDate(2026, 3, 1)},
                                                          {QStringLiteral("PaymentType_ID"), cheque},
                                                          {QStringLiteral("Amount"), raw(1234567.89)},
                                                          {QStringLiteral("Printed"), 1},
                                                          {QStringLiteral("APBatch_ID"), batch},
                                                          {QStringLiteral("Comment"), QStringLiteral("March")}});
        // Has no payment type, batch or printed mark, so these must read back as empty text and an
        // empty box. The later payments are allocated to this rent, which also blocks its
        // deletion.
        openRent = document(QStringLiteral("Rents"), {{QStringLiteral("RentNum"), QStringLiteral("T0001-0426")},
                                                      {QStringLiteral("RentDate"), QDate(2026, 4, 1)},
                                                      {QStringLiteral("Amount"), raw(800)}});
        // Paid is set although no payment is allocated to the charge. The ledger must therefore
        // report both Paid and an outstanding amount of the full 50.
        charge = document(QStringLiteral("Charges"), {{QStringLiteral("ChargeNum"), QStringLiteral("CH0001")},
                                                      {QStringLiteral("ChargeType_ID"), damage},
                                                      {QStringLiteral("ChargeDate"), QDate(2026, 3, 5)},
                                                      {QStringLiteral("DueDate"), QDate(2026, 4, 5)},
                                                      {QStringLiteral("Amount"), raw(50)}, {QStringLiteral("Paid"), 1}});
        creditNote = document(QStringLiteral("CreditNotes"), {{QStringLiteral("CreditNumber"), QStringLiteral("CN0001")},
                                                              {QStringLiteral("CreditDate"), QDate(2026, 3, 9)},
                                                              {QStringLiteral("Amount"), raw(20)},
                                                              {QStringLiteral("Applied"), 1}});
        prepayment = document(QStringLiteral("Prepayments"), {{QStringLiteral("PrePayNumber"), QStringLiteral("PP0001")},
                                                              {QStringLiteral("PaymentType_ID"), cheque},
                                                              {QStringLiteral("PrePayDate"), QDate(2026, 2, 20)},
                                                              {QStringLiteral("Amount"), raw(100)},
                                                              {QStringLiteral("Complete"), 1},
                                                              {QStringLiteral("Payor"), QStringLiteral("Ann Li")}});
        // New money: TransType is not given, and the payment names no prepayment or credit note.
        // Its row in the ledger must show the type CHQ and the amount 300.
        receipt = document(QStringLiteral("Payments"), {{QStringLiteral("PaymentNum"), QStringLiteral("RCP0001")},
                                                        {QStringLiteral("PayDate"), QDate(2026, 4, 2)},
                                                        {QStringLiteral("PaymentType_ID"), cheque},
                                                        {QStringLiteral("Amount"), raw(300)},
                                                        {QStringLiteral("Printed"), 1},
                                                        {QStringLiteral("Payor"), QStringLiteral("Ann Li")}});
        dbtest::insertRow(c, QStringLiteral("PaymentDetails"), {{QStringLiteral("Payments_ID"), receipt},
                                                                {QStringLiteral("Rents_ID"), openRent},
                                                                {QStringLiteral("AMOUNT"), raw(300)}});
        // Spends 40 of the prepayment of 100. TransType 1 together with Prepayments_ID is what
        // makes the ledger show it as "Apply Doc".
        spentPrepayment = document(QStringLiteral("Payments"), {{QStringLiteral("PaymentNum"), QStringLiteral("RCP0002")},
                                                                {QStringLiteral("PayDate"), QDate(2026, 4, 3)},
                                                                {QStringLiteral("TransType"), 1},
                                                                {QStringLiteral("Prepayments_ID"), prepayment},
                                                                {QStringLiteral("Amount"), raw(40)}});
        dbtest::insertRow(c, QStringLiteral("PaymentDetails"), {{QStringLiteral("Payments_ID"), spentPrepayment},
                                                                {QStringLiteral("Rents_ID"), openRent},
                                                                {QStringLiteral("AMOUNT"), raw(40)}});
        // Spends the credit note but gets no PaymentDetails row, so it lowers no rent. The open
        // rent therefore owes 800 - 300 - 40 = 460, the figure the ledger and page tests expect.
        spentCredit = document(QStringLiteral("Payments"), {{QStringLiteral("PaymentNum"), QStringLiteral("RCP0003")},
                                                            {QStringLiteral("PayDate"), QDate(2026, 4, 4)},
                                                            {QStringLiteral("TransType"), 1},
                                                            {QStringLiteral("CreditNotes_ID"), creditNote},
                                                            {QStringLiteral("Amount"), raw(20)}});
        // Inserted through the other helper because document() always writes T0001's tenant and
        // unit. T0002 has this rent and nothing else, which makes it the tenancy for testing empty
        // pages.
        dbtest::rent(c, ng.tenantId, ng.unitId, QStringLiteral("T0002-0326"), raw(700));
    }

    // Adds a row that belongs to T0001 and returns its ID. The map is taken by value, so the
    // tenant and unit are added to a copy, and they replace any the caller put in. Tests also call
    // it after the screen has loaded, to create documents the screen has not read yet.
    int document(const QString &table, QVariantMap values)
    {
        values.insert(QStringLiteral("Tenant_ID"), li.tenantId);
        values.insert(QStringLiteral("Unit_ID"), li.unitId);
        return dbtest::insertRow(db.connection(), table, values);
    }

    // Declared first, so it is constructed before the other members and destroyed after them. The
    // constructor's body needs it open for every insertion.
    TestDatabase db;
    ScriptedDialogs dialogs;
    Tenancy li;
    Tenancy ng;
    int cheque = 0;
    int damage = 0;
    int batch = 0;
    int exportedRent = 0;
    int openRent = 0;
    int charge = 0;
    int creditNote = 0;
    int prepayment = 0;
    int receipt = 0;
    int spentPrepayment = 0;
    int spentCredit = 0;
};

// Opens a test body: it declares the locals `a` and `conn`, so it can appear once per scope and
// not inside a nested block. QFAIL returns from the function it stands in, so the macro has to be
// used directly in the test function; in a helper it would only leave the helper. Q_UNUSED
// silences the warning in tests that never touch `conn`.
#define ACCOUNT_ON(backend)                    \
    Account a(backend);                        \
    if (!a.db.isValid())                       \
        QFAIL(qPrintable(a.db.problem()));     \
    data::Connection &conn = a.db.connection(); \
    Q_UNUSED(conn)

// The screen with T0001 loaded; print requests are kept.
struct Screen
{
    // `session`: the accounting company a deletion asks first.
    Screen(data::Connection &c, const Tenancy &t, accounting::xapiSession *session = nullptr)
        : screen(withPrinter(c, session))
    {
        // The window is shown before the tenancy is loaded because the tests send key presses and
        // compare column widths. The result of the wait is dropped, so a slow or missing exposure
        // does not fail the test by itself.
        screen.show();
        (void)QTest::qWaitForWindowExposed(&screen);
        screen.Get_TenantInfo(t.tenantId, t.unitId);
    }
    // Runs while `screen` is still being initialised, so it must not touch that member. The
    // callback captures `this`, which ties the form to this object: a Screen must stay where it
    // was built for as long as its form can print.
    TenantContext withPrinter(data::Connection &c, accounting::xapiSession *session)
    {
        TenantContext context = tenanttest::context(c);
        context.session = session;
        // Records the request first and then calls the test's hook, if one is set. The hook is
        // looked up at each call, so a test can assign onPrint after the form has been built.
        context.print = [this](int kind, qint32 id) {
            printed.append({kind, id});
            if (onPrint)
                onPrint(kind, id);
        };
        return context;
    }
    QTableWidget *grid(const char *name) { return child<QTableWidget>(screen, QLatin1String(name)); }
    // Clicks the button instead of setting its checked state, because only a click emits clicked()
    // as a user's action would. A disabled button ignores click(), so the option has to be
    // available at that moment.
    void choose(const char *option)
    {
        auto *button = child<QRadioButton>(screen, QLatin1String(option));
        button->click();
    }
    void tab(int index) { child<QTabWidget>(screen, QStringLiteral("sstTenant"))->setCurrentIndex(index); }
    // The Charges (4) or Payments (5) page with one kind chosen.
    QTableWidget *page(int index, const char *option)
    {
        // The tab is changed before the option is chosen, in the order a user would do it. Any
        // index other than 4 returns the payment grid, so callers should pass only 4 or 5.
        tab(index);
        choose(option);
        return grid(index == 4 ? "flgCharge" : "flgPayment");
    }
    // Makes the row current and then emits cellClicked by hand, because setCurrentCell does not
    // emit it. Without the second step, whatever the form does on a click, such as enabling Print,
    // might not happen.
    void select(QTableWidget *g, int row)
    {
        g->setCurrentCell(row, 0);
        Q_EMIT g->cellClicked(row, 0);
    }
    // Every column must have a header item, since the pointer is used unchecked. All grids read
    // here get their captions from the form.
    QStringList headers(QTableWidget *g)
    {
        QStringList captions;
        for (int c = 0; c < g->columnCount(); ++c)
            captions << g->horizontalHeaderItem(c)->text();
        return captions;
    }
    // Returns the amount column of one line of the balance list. Row 0 is the Rents total, which
    // the refresh and deletion tests compare before and after to see whether the list was rebuilt.
    QString balance(int row) { return child<QTreeWidget>(screen, QStringLiteral("lvwBalance"))->topLevelItem(row)->text(1); }

    // Both members stand before `screen` because the form's callback uses them: they exist before
    // the form is built and are destroyed only after it is gone.
    QList<std::pair<int, qint32>> printed;
    std::function<void(int, qint32)> onPrint;
    frmTenant screen;
};

// A cell without an item reads as an empty string, so a comparison with QString() cannot tell a
// missing item from a blank one.
QString text(QTableWidget *g, int row, int column)
{
    return g->item(row, column) ? g->item(row, column)->text() : QString();
}

// The state of a ticked or empty box cell; -1 when the cell shows no box.
int ticked(QTableWidget *g, int row, int column)
{
    // The box state is kept in the item's user data, not in its check state. The validity test has
    // to come before toBool(), which would turn a missing value into false and make a cell without
    // a box look like an empty box.
    const QTableWidgetItem *item = g->item(row, column);
    if (!item || !item->data(Qt::UserRole).isValid())
        return -1;
    return item->data(Qt::UserRole).toBool() ? 1 : 0;
}

// Formats the expected amount with the program's own Currency class, so the tests compare the
// figure itself and do not fix a currency symbol or separator of their own.
QString money(double amount)
{
    return Currency::fromRaw(raw(amount)).toCurrencyString();
}

}

// Qt Test runs a function whose name ends in _data once, before the test of the same name, and
// then runs that test once per row. Account and Screen are locals of the test body, so each row
// starts from a newly filled database and a newly loaded form, and no row depends on what another
// one deleted or printed.
class TestTenantLedger : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A payment shows "Apply Doc" and what it took only when it spent an earlier document;
    // new money, and a payment whose kind is not recorded, show their type and amount.
    void aPaymentRowShowsItsTypeUnlessItSpentADocument_data()
    {
        // Column names and types must match what QFETCH and QTEST ask for later. The amount column
        // is qint64 because it is compared with the raw value of a Currency.
        QTest::addColumn<QString>("transType");
        QTest::addColumn<QString>("code");
        QTest::addColumn<qint64>("amount");
        QTest::newRow("new money") << "0" << "CHQ" << raw(500);
        QTest::newRow("spent a prepayment") << "1" << "Apply Doc" << raw(120);
        QTest::newRow("kind not recorded") << "NULL" << "CHQ" << raw(500);
    }
    void aPaymentRowShowsItsTypeUnlessItSpentADocument()
    {
        QFETCH(QString, transType);
        TestDatabase db(QStringLiteral("sqlite"));
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        bool ok = false;
        // Builds a single result row from literals, with no table involved. Every case carries
        // PPID 3 and 1200000 (120) applied against an Amount of 5000000 (500), so only TransType
        // can decide which amount is shown. It is put into the text with arg() because the word
        // NULL has to become an SQL NULL, which the cast keeps as a typed column.
        const data::Recordset r = db.connection().query(
            QStringLiteral("SELECT 7 AS [ID], 1 AS [Tenant_ID], 2 AS [Unit_ID], 'R-7' AS [PaymentNum], NULL AS [PayDate], "
                           "CAST(%1 AS SMALLINT) AS [TransType], 'CHQ' AS [Code], 5000000 AS [Amount], 3 AS [PPID], "
                           "1200000 AS [PPApplied], 0 AS [CNApplied], '' AS [Comment], '' AS [Payor], 0 AS [Printed], "
                           "'' AS [BaNumber];").arg(transType),
            {}, &ok);
        QVERIFY2(ok, qPrintable(dbtest::errorText(db.connection())));
        PaymentLedgerRow row;
        readPaymentLedgerRow(r, row);
        QTEST(row.Code, "code");
        QTEST(row.Amount.raw(), "amount");
        QCOMPARE(row.PaymentNum, QStringLiteral("R-7"));
    }

    // Each read gives the tenancy's own documents, oldest first, with what the pages show.
    void ledgerReads_data() { TestDatabase::addBackendData(); }
    void ledgerReads()
    {
        QFETCH(QString, backend);
        ACCOUNT_ON(backend);
        QVector<RentLedgerRow> rents;
        QVERIFY2(readRentLedger(conn, a.li.tenantId, a.li.unitId, &rents), qPrintable(dbtest::errorText(conn)));
        QCOMPARE(rents.size(), 2);
        // The March rent comes before the April one, which checks the order by date. Comparing the
        // ID also shows that the row carries the key of the document that was inserted.
        QCOMPARE(rents.at(0).ID, a.exportedRent);
        QCOMPARE(rents.at(0).Code, QStringLiteral("CHQ"));
        QCOMPARE(rents.at(0).BaNumber, QStringLiteral("17"));
        QCOMPARE(rents.at(0).Amount, Currency::fromRaw(raw(1234567.89)));
        QVERIFY(rents.at(0).Printed);
        QCOMPARE(rents.at(0).RentDate, QDate(2026, 3, 1));
        // 800 less the two allocations of 300 and 40 leaves 460.
        QCOMPARE(rents.at(1).Outstand, Currency::fromRaw(raw(460)));
        QCOMPARE(rents.at(1).BaNumber, QString());
        QCOMPARE(rents.at(1).Code, QString());

        QVector<ChargeLedgerRow> charges;
        QVERIFY2(readChargeLedger(conn, a.li.tenantId, a.li.unitId, &charges), qPrintable(dbtest::errorText(conn)));
        QCOMPARE(charges.size(), 1);
        QCOMPARE(charges.at(0).Code, QStringLiteral("DMG"));
        QCOMPARE(charges.at(0).DueDate, QDate(2026, 4, 5));
        // The charge is marked paid and still shows 50 outstanding: the amount owed follows the
        // allocations, not the flag.
        QCOMPARE(charges.at(0).Outstand, Currency::fromRaw(raw(50)));
        QVERIFY(charges.at(0).Paid);

        QVector<CreditNoteLedgerRow> credits;
        QVERIFY2(readCreditNoteLedger(conn, a.li.tenantId, a.li.unitId, &credits), qPrintable(dbtest::errorText(conn)));
        QCOMPARE(credits.size(), 1);
        QVERIFY(credits.at(0).Applied);
        QVERIFY(!credits.at(0).Printed);

        QVector<PaymentLedgerRow> payments;
        QVERIFY2(readPaymentLedger(conn, a.li.tenantId, a.li.unitId, &payments), qPrintable(dbtest::errorText(conn)));
        // Receipts are dated 2, 3 and 4 April, so the rows come as new money, spent prepayment and
        // spent credit note. The first shows its payment type, the other two "Apply Doc".
        QCOMPARE(payments.size(), 3);
        QCOMPARE(payments.at(0).Code, QStringLiteral("CHQ"));
        QCOMPARE(payments.at(0).Amount, Currency::fromRaw(raw(300)));
        QCOMPARE(payments.at(1).Code, QStringLiteral("Apply Doc"));
        QCOMPARE(payments.at(1).Amount, Currency::fromRaw(raw(40)));
        QCOMPARE(payments.at(2).Code, QStringLiteral("Apply Doc"));
        QCOMPARE(payments.at(2).Amount, Currency::fromRaw(raw(20)));

        QVector<PrepaymentLedgerRow> prepayments;
        QVERIFY2(readPrepaymentLedger(conn, a.li.tenantId, a.li.unitId, &prepayments), qPrintable(dbtest::errorText(conn)));
        QCOMPARE(prepayments.size(), 1);
        QVERIFY(prepayments.at(0).Complete);
        QCOMPARE(prepayments.at(0).Payor, QStringLiteral("Ann Li"));

        // The vectors still hold T0001's rows here. Sizes of 1 and 0 show that a read replaces the
        // content of the vector it is given instead of adding to it, and that rows are kept apart
        // by tenancy.
        QVERIFY(readRentLedger(conn, a.ng.tenantId, a.ng.unitId, &rents));
        QCOMPARE(rents.size(), 1);
        QVERIFY(readChargeLedger(conn, a.ng.tenantId, a.ng.unitId, &charges));
        QVERIFY(charges.isEmpty());
    }

    // A tenancy opens on its rents: the page's columns, cells and boxes, nothing selected, Print off.
    void pagesAsLoaded_data() { TestDatabase::addBackendData(); }
    void pagesAsLoaded()
    {
        QFETCH(QString, backend);
        ACCOUNT_ON(backend);
        Screen s(conn, a.li);
        QTableWidget *charges = s.grid("flgCharge");
        QVERIFY(child<QRadioButton>(s.screen, QStringLiteral("optCharge0"))->isChecked());
        // The list is wrapped in parentheses because the preprocessor would otherwise split the
        // macro's arguments at the commas inside the braces.
        QCOMPARE(s.headers(charges), (QStringList{"Rent", "Date", "Payment Type", "Paid", "Amount", "Outstanding", "Printed",
                                                  "Batch", "Comments \\ Description"}));
        QCOMPARE(charges->rowCount(), 2);
        QCOMPARE(charges->currentRow(), -1);
        QCOMPARE(text(charges, 0, 0), QStringLiteral("T0001-0326"));
        QCOMPARE(text(charges, 0, 1), Display_Date(QDate(2026, 3, 1), 4));
        // Amounts are exact: the cents of a large amount stay.
        QCOMPARE(text(charges, 0, 4), money(1234567.89));
        QCOMPARE(charges->item(0, 4)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
        QCOMPARE(text(charges, 1, 5), money(460));
        QCOMPARE(text(charges, 0, 7), QStringLiteral("17"));
        QCOMPARE(text(charges, 1, 7), QString());
        // The exported rent is the printed one and the open rent is not. Expecting 0 and not -1 in
        // the second row shows that an unset flag still draws a box.
        QCOMPARE(ticked(charges, 0, 6), 1);
        QCOMPARE(ticked(charges, 1, 6), 0);
        QCOMPARE(ticked(charges, 1, 3), 0);
        QVERIFY(!child<QWidget>(s.screen, QStringLiteral("qvbPrint"))->isEnabled());
        // A column starts as wide as its padded caption.
        QVERIFY(charges->columnWidth(8) > charges->columnWidth(3) * 5);

        s.tab(4);
        s.choose("optCharge1");
        // The same grid serves all three kinds, so the columns are rebuilt on each choice: 9 for
        // rents, 10 for charges, 7 for credit notes. The column numbers in the checks below hold
        // only for the kind chosen just before.
        QCOMPARE(charges->columnCount(), 10);
        QCOMPARE(charges->rowCount(), 1);
        QCOMPARE(text(charges, 0, 1), QStringLiteral("DMG"));
        QCOMPARE(ticked(charges, 0, 2), 1);
        QCOMPARE(text(charges, 0, 6), Display_Date(QDate(2026, 4, 5), 4));
        QCOMPARE(child<QWidget>(s.screen, QStringLiteral("qvbNew"))->toolTip(), QStringLiteral("Add New Charge"));
        s.choose("optCharge2");
        QCOMPARE(s.headers(charges), (QStringList{"Credit Note", "Date", "Amount", "Applied", "Printed", "Batch",
                                                  "Comments \\ Description"}));
        QCOMPARE(ticked(charges, 0, 3), 1);
        QCOMPARE(ticked(charges, 0, 4), 0);

        // The payment grid is checked before its tab is opened, which shows that loading the
        // tenancy already fills it.
        QTableWidget *payments = s.grid("flgPayment");
        QCOMPARE(payments->columnCount(), 8);
        QCOMPARE(payments->rowCount(), 3);
        QCOMPARE(text(payments, 0, 2), QStringLiteral("CHQ"));
        QCOMPARE(text(payments, 1, 2), QStringLiteral("Apply Doc"));
        QCOMPARE(text(payments, 1, 3), money(40));
        QCOMPARE(text(payments, 2, 3), money(20));
        QCOMPARE(ticked(payments, 0, 4), 1);
        QCOMPARE(ticked(payments, 1, 4), 0);
        QCOMPARE(payments->toolTip(), QStringLiteral("Double-Click to view the Payment details."));
        s.tab(5);
        s.choose("optPay1");
        QCOMPARE(s.headers(payments).first(), QStringLiteral("Prepayment"));
        QCOMPARE(payments->rowCount(), 1);
        QCOMPARE(ticked(payments, 0, 4), 0);
        QCOMPARE(ticked(payments, 0, 5), 1);
        QCOMPARE(text(payments, 0, 3), Display_Date(QDate(2026, 2, 20), 4));
        // The hint belongs to the Payments page alone, so switching to prepayments in the same
        // grid has to clear it.
        QCOMPARE(payments->toolTip(), QString());
    }

    // A kind without documents shows its header alone, also after a kind that had rows.
    void emptyPageIsHeaderOnly()
    {
        ACCOUNT_ON(QStringLiteral("sqlite"));
        Screen s(conn, a.ng);
        QTableWidget *charges = s.grid("flgCharge");
        // T0002 has one rent and no credit notes. Selecting that rent first turns Print on, so the
        // later check proves that changing the kind turns it off again.
        QCOMPARE(charges->rowCount(), 1);
        s.tab(4);
        s.select(charges, 0);
        QVERIFY(child<QWidget>(s.screen, QStringLiteral("qvbPrint"))->isEnabled());
        s.choose("optCharge2");
        QCOMPARE(charges->rowCount(), 0);
        QCOMPARE(charges->columnCount(), 7);
        QVERIFY(!child<QWidget>(s.screen, QStringLiteral("qvbPrint"))->isEnabled());
        // Nothing to open, print or delete on an empty page.
        QTest::keyClick(charges, Qt::Key_Delete);
        // Emitted by hand for a row that does not exist. The form must ignore it: no dialog, and
        // no code left for the next activation.
        Q_EMIT charges->cellDoubleClicked(0, 0);
        QCOMPARE(a.dialogs.count(), 0);
        QCOMPARE(s.screen.m_enmFromForm, 0);
    }

    // Loading a tenancy always shows the Rents and Payments pages again.
    void everyTenancyOpensOnRents()
    {
        ACCOUNT_ON(QStringLiteral("sqlite"));
        Screen s(conn, a.li);
        s.tab(4);
        s.choose("optCharge2");
        s.tab(5);
        s.choose("optPay1");
        // Both pages are moved away from their first option beforehand, so the checks below can
        // pass only if the load resets them. T0002 has no payments, so its second grid must also
        // lose T0001's rows.
        s.screen.Get_TenantInfo(a.ng.tenantId, a.ng.unitId);
        QVERIFY(child<QRadioButton>(s.screen, QStringLiteral("optCharge0"))->isChecked());
        QVERIFY(child<QRadioButton>(s.screen, QStringLiteral("optPay0"))->isChecked());
        QCOMPARE(s.grid("flgCharge")->columnCount(), 9);
        QCOMPARE(text(s.grid("flgCharge"), 0, 0), QStringLiteral("T0002-0326"));
        QCOMPARE(s.grid("flgPayment")->rowCount(), 0);
    }
    // The balance list: the four totals, the line and what the tenancy owes.
    void balanceList_data() { TestDatabase::addBackendData(); }
    void balanceList()
    {
        QFETCH(QString, backend);
        ACCOUNT_ON(backend);
        // Uses a tenancy of its own with one document of each kind and no allocations, so that
        // each total is simply that document's amount.
        const Tenancy t = addTenancy(conn, addUnit(conn, dbtest::property(conn, QStringLiteral("P9")), QStringLiteral("901")),
                                     QStringLiteral("T0009"), QStringLiteral("Roy"), QStringLiteral("Cy"));
        const auto add = [&](const QString &table, const QString &numberColumn, const QString &number, double amount) {
            dbtest::insertRow(conn, table, {{QStringLiteral("Tenant_ID"), t.tenantId}, {QStringLiteral("Unit_ID"), t.unitId},
                                            {numberColumn, number}, {QStringLiteral("Amount"), raw(amount)}});
        };
        add(QStringLiteral("Rents"), QStringLiteral("RentNum"), QStringLiteral("T0009-0126"), 1200);
        add(QStringLiteral("Charges"), QStringLiteral("ChargeNum"), QStringLiteral("CH0009"), 50);
        add(QStringLiteral("CreditNotes"), QStringLiteral("CreditNumber"), QStringLiteral("CN0009"), 20);
        add(QStringLiteral("Prepayments"), QStringLiteral("PrePayNumber"), QStringLiteral("PP0009"), 100);
        Screen s(conn, t);
        auto *list = child<QTreeWidget>(s.screen, QStringLiteral("lvwBalance"));
        QCOMPARE(list->topLevelItemCount(), 6);
        QStringList captions, amounts;
        for (int i = 0; i < 6; ++i) {
            captions << list->topLevelItem(i)->text(0);
            amounts << list->topLevelItem(i)->text(1);
        }
        QCOMPARE(captions, (QStringList{"Rents:", "Prepayments:", "Charges:", "Credit Notes:", "      ", "Balance:"}));
        // The tenancy owes rents and charges less prepayments and credit notes: 1200 + 50 - 100 -
        // 20 = 1130. The fifth line is a rule of twenty dashes under a blank caption.
        QCOMPARE(amounts, (QStringList{money(1200), money(100), money(50), money(20), QString(20, QLatin1Char('-')),
                                       money(1130)}));
    }

    // What the screen's next activation rebuilds for the code another window left. A saved
    // payment, and whatever the document screen changed, reach the balance and the rents and
    // charges in view as well.
    void refreshCodes_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("document");
        QTest::addColumn<int>("rents");
        QTest::addColumn<int>("payments");
        QTest::addColumn<bool>("balance");
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1();
            // The numbers after the code are the document kind, then the rent rows and payment
            // rows expected. T0001 starts with 2 rents and 3 payments and the test adds one of
            // each, so 3 and 4 mean a page was rebuilt, while 2 and 3 mean it still shows the old
            // rows. A saved charge rebuilds the first page but leaves the payments at 3.
            QTest::addRow("%s payment saved", b.constData()) << backend << 7 << 0 << 3 << 4 << true;
            QTest::addRow("%s charge saved", b.constData()) << backend << 10 << 0 << 3 << 3 << true;
        }
        QTest::newRow("payment's details closed") << QStringLiteral("sqlite") << 12 << int(PaymentDocument) << 3 << 4 << true;
        QTest::newRow("rent's details closed") << QStringLiteral("sqlite") << 12 << int(RentDocument) << 3 << 4 << true;
        QTest::newRow("plain activation") << QStringLiteral("sqlite") << 0 << 0 << 2 << 3 << false;
    }
    void refreshCodes()
    {
        QFETCH(int, code);
        QFETCH(int, document);
        QFETCH(int, rents);
        QFETCH(int, payments);
        QFETCH(bool, balance);
        QFETCH(QString, backend);
        ACCOUNT_ON(backend);
        Screen s(conn, a.li);
        // Taken before the two new documents are written, as they go straight to the database and
        // the form learns of them only through its activation. The new payment has no allocation,
        // so it is the new rent of 800 that moves the Rents total.
        const QString before = s.balance(0);
        a.document(QStringLiteral("Rents"), {{QStringLiteral("RentNum"), QStringLiteral("T0001-0526")},
                                             {QStringLiteral("RentDate"), QDate(2026, 5, 1)}, {QStringLiteral("Amount"), raw(800)}});
        a.document(QStringLiteral("Payments"), {{QStringLiteral("PaymentNum"), QStringLiteral("RCP0009")},
                                                {QStringLiteral("PayDate"), QDate(2026, 5, 2)}, {QStringLiteral("Amount"), raw(5)}});
        // The entry screens leave their code by the property's name.
        s.screen.setProperty("m_enmFromForm", code);
        s.screen.m_enmWhatDocument = document;
        // The code and the document kind both have to be set by now, because the activation reads
        // them and clears the document kind.
        s.screen.Form_Activate();
        QCOMPARE(s.grid("flgCharge")->rowCount(), rents);
        QCOMPARE(s.grid("flgPayment")->rowCount(), payments);
        QCOMPARE(s.balance(0) != before, balance);
        // A saved document's code stays until the screen next loses the focus.
        QCOMPARE(s.screen.m_enmFromForm, code == 12 ? 0 : code);
        QCOMPARE(s.screen.m_enmWhatDocument, 0);
    }

    // A double-click asks for the row's document and leaves code 12 with its kind; the page of
    // that kind is rebuilt at the next activation.
    void doubleClickRebuildsThePageAfterward()
    {
        ACCOUNT_ON(QStringLiteral("sqlite"));
        Screen s(conn, a.li);
        QTableWidget *charges = s.page(4, "optCharge1");
        s.select(charges, 0);
        Q_EMIT charges->cellDoubleClicked(0, 0);
        QCOMPARE(s.screen.m_enmFromForm, 12);
        QCOMPARE(s.screen.m_enmWhatDocument, int(ChargeDocument));
        // Dated after CH0001, so it must appear as the second row once the page is read again.
        a.document(QStringLiteral("Charges"), {{QStringLiteral("ChargeNum"), QStringLiteral("CH0002")},
                                               {QStringLiteral("ChargeDate"), QDate(2026, 6, 1)}, {QStringLiteral("Amount"), raw(9)}});
        // Moves the page to rents before the activation. The rebuild must therefore follow the
        // kind that was left with code 12 and switch the option back to charges, not just refresh
        // what is in view.
        s.choose("optCharge0");
        s.screen.Form_Activate();
        QVERIFY(child<QRadioButton>(s.screen, QStringLiteral("optCharge1"))->isChecked());
        QCOMPARE(charges->rowCount(), 2);
        QCOMPARE(text(charges, 1, 0), QStringLiteral("CH0002"));
        QCOMPARE(s.screen.m_enmWhatDocument, 0);
    }

    // Print asks for the page's report kind; a receipt's kind follows the user's setting, and a
    // document the report library marked printed gets its box ticked. A setting that is not a
    // number is an error: reported, and nothing printed (kind 0 below).
    void printKinds_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("option");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("printedColumn");
        // Rent and payment cases use row 1 because row 0 is already marked printed, and the test
        // needs an empty box that can become ticked. A null QString() means no setting is stored,
        // which is different from the stored blank further down, though both give the default
        // kind.
        QTest::newRow("rent invoice") << 4 << "optCharge0" << 1 << QString() << 30 << 6;
        QTest::newRow("charge invoice") << 4 << "optCharge1" << 0 << QString() << 31 << 7;
        QTest::newRow("credit note") << 4 << "optCharge2" << 0 << QString() << 32 << 4;
        QTest::newRow("payment, no setting") << 5 << "optPay0" << 1 << QString() << 28 << 4;
        QTest::newRow("payment, setting 0") << 5 << "optPay0" << 1 << "0" << 28 << 4;
        // For payments, setting 1 gives kind 34 where the default is 28; for prepayments, setting
        // 2 gives 35 where the default is 29.
        QTest::newRow("payment, setting 1") << 5 << "optPay0" << 1 << "1" << 34 << 4;
        QTest::newRow("payment, setting not a number") << 5 << "optPay0" << 1 << "abc" << 0 << 4;
        QTest::newRow("payment, setting blank") << 5 << "optPay0" << 1 << " " << 28 << 4;
        QTest::newRow("prepayment, no setting") << 5 << "optPay1" << 0 << QString() << 29 << 4;
        QTest::newRow("prepayment, setting 2") << 5 << "optPay1" << 0 << "2" << 35 << 4;
        QTest::newRow("prepayment, setting not a number") << 5 << "optPay1" << 0 << "yes" << 0 << 4;
    }
    void printKinds()
    {
        QFETCH(int, tab);
        QFETCH(QString, option);
        QFETCH(int, row);
        QFETCH(QString, setting);
        QFETCH(int, kind);
        QFETCH(int, printedColumn);
        const TestEnvironment settings;
        ACCOUNT_ON(QStringLiteral("sqlite"));
        // Payments and prepayments have separate settings. For the charge options a key is still
        // chosen, but those rows carry a null setting, so nothing is stored.
        const QString key = option == QLatin1String("optPay1") ? QStringLiteral("PrepayRecState") : QStringLiteral("PaymentRecState");
        if (!setting.isNull())
            UserSettings::setValue(QStringLiteral("Printer"), key, setting);
        Screen s(conn, a.li);
        QTableWidget *grid = s.page(tab, option.toLatin1().constData());
        QCOMPARE(ticked(grid, row, printedColumn), 0);
        // The report library marks what it printed.
        const QString table = QStringList{"Rents", "Charges", "CreditNotes", "Payments", "Prepayments"}
                                  .at(option == "optPay1" ? 4 : option == "optPay0" ? 3 : option.right(1).toInt());
        // Runs inside the print request, before control returns to the form. The box can be ticked
        // afterwards only if the form reads the printed mark again once the request is done.
        s.onPrint = [&](int, qint32 id) {
            dbtest::exec(conn, QStringLiteral("UPDATE [%1] SET [Printed]=1 WHERE [ID]=?;").arg(table), {id});
        };
        s.select(grid, row);
        const int boxesBefore = a.dialogs.count();
        child<QAbstractButton>(s.screen, QStringLiteral("qvbPrint"))->click();
        // The error must name both the handler and the setting's key, so that a user can find the
        // bad value. The box stays empty because no request reached the hook.
        if (kind == 0) {
            QVERIFY(s.printed.isEmpty());
            QCOMPARE(a.dialogs.count(), boxesBefore + 1);
            QVERIFY(a.dialogs.last().text.contains(QStringLiteral("frmTenant.qvbPrint_Click")));
            QVERIFY(a.dialogs.last().text.contains(key));
            QCOMPARE(ticked(grid, row, printedColumn), 0);
            return;
        }
        QCOMPARE(s.printed.size(), 1);
        QCOMPARE(s.printed.first().first, kind);
        QCOMPARE(ticked(grid, row, printedColumn), 1);
    }

    // On the General page Print gives the tenant ledger, and only when it is chosen.
    void printTenantLedger()
    {
        ACCOUNT_ON(QStringLiteral("sqlite"));
        Screen s(conn, a.li);
        auto *print = child<QAbstractButton>(s.screen, QStringLiteral("qvbPrint"));
        // Forced on because Print is off after loading and click() does nothing on a disabled
        // button. This way the empty list of requests shows that the handler itself refuses when
        // no report is chosen.
        print->setEnabled(true);
        print->click();
        QVERIFY(s.printed.isEmpty());
        child<QComboBox>(s.screen, QStringLiteral("cboTentReport"))->setCurrentIndex(0);
        QVERIFY(print->isEnabled());
        print->click();
        // The ledger is requested with the tenant's ID, while the other pages pass the ID of the
        // selected document.
        QCOMPARE(s.printed, (QList<std::pair<int, qint32>>{{TenantLedgerReport, a.li.tenantId}}));
    }

    // Delete asks first, naming the page's kind; No changes nothing.
    void deleteAnsweredNoChangesNothing()
    {
        ACCOUNT_ON(QStringLiteral("sqlite"));
        Screen s(conn, a.li);
        QTableWidget *charges = s.page(4, "optCharge1");
        s.select(charges, 0);
        // The answer is queued before the key press because the dialog opens and is answered while
        // keyClick is still running.
        a.dialogs.answer(Dialogs::Answer::No);
        QTest::keyClick(charges, Qt::Key_Delete);
        QCOMPARE(a.dialogs.titles(), QStringList{QStringLiteral("Confirm Delete")});
        QCOMPARE(a.dialogs.last().text, QStringLiteral("Are you sure that you want to delete\nthe selected Charge record?"));
        QVERIFY(a.dialogs.last().icon == Dialogs::Icon::Exclamation);
        QCOMPARE(a.dialogs.last().defaultButton, 2);
        QCOMPARE(dbtest::scalar(conn, QStringLiteral("SELECT COUNT(*) FROM [Charges] WHERE [ID]=?"), {a.charge}).toInt(), 1);
        QCOMPARE(charges->rowCount(), 1);
    }

    // Delete under the account's rules: a refusal names the page's causes and changes nothing;
    // a deletion rebuilds the page and the balance.
    void deleteKeyByPage_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("option");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("numberColumn");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<int>("rowsAfter");
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1();
            // The last two values are whether the row goes and how many rows remain. Refusals have
            // their cause in Account's data: the first rent is in batch 17, the second has
            // allocations, the credit note is spent by RCP0003, and the prepayment is complete and
            // partly spent by RCP0002. The charge goes although it is marked paid, and RCP0001
            // although it is printed; removing one of three payments leaves 2.
            QTest::addRow("%s exported rent", b.constData()) << backend << 4 << "optCharge0" << 0 << "Rents" << "RentNum"
                                                             << "T0001-0326" << false << 2;
            QTest::addRow("%s rent a payment pays", b.constData()) << backend << 4 << "optCharge0" << 1 << "Rents" << "RentNum"
                                                                   << "T0001-0426" << false << 2;
            QTest::addRow("%s charge", b.constData()) << backend << 4 << "optCharge1" << 0 << "Charges" << "ChargeNum"
                                                      << "CH0001" << true << 0;
            QTest::addRow("%s credit note a payment spent", b.constData()) << backend << 4 << "optCharge2" << 0 << "CreditNotes"
                                                                           << "CreditNumber" << "CN0001" << false << 1;
            QTest::addRow("%s receipt", b.constData()) << backend << 5 << "optPay0" << 0 << "Payments" << "PaymentNum"
                                                       << "RCP0001" << true << 2;
            QTest::addRow("%s payment spending a prepayment", b.constData()) << backend << 5 << "optPay0" << 1 << "Payments"
                                                                             << "PaymentNum" << "RCP0002" << true << 2;
            QTest::addRow("%s complete prepayment", b.constData()) << backend << 5 << "optPay1" << 0 << "Prepayments"
                                                                   << "PrePayNumber" << "PP0001" << false << 1;
        }
    }
    void deleteKeyByPage()
    {
        QFETCH(QString, backend);
        QFETCH(int, tab);
        QFETCH(QString, option);
        QFETCH(int, row);
        QFETCH(QString, table);
        QFETCH(QString, numberColumn);
        QFETCH(QString, number);
        QFETCH(bool, deleted);
        QFETCH(int, rowsAfter);
        ACCOUNT_ON(backend);
        // Declared before the session and the form, so it is destroyed after both. The form
        // receives only a raw pointer to the session, which has to stay alive as long as the form.
        AccountingTestCompany ledger;
        const auto session = ledger.signOn();
        QVERIFY2(session, qPrintable(ledger.error()));
        Screen s(conn, a.li, session.get());
        QTableWidget *grid = s.page(tab, option.toLatin1().constData());
        // Confirms that the row number points at the document the case names, so a change in
        // sorting fails here and does not delete another one.
        QCOMPARE(text(grid, row, 0), number);
        const QString rents = s.balance(0);
        // Table and column names cannot be bound as parameters, so they are put into the text; the
        // document number is bound when the query runs.
        const QString count = QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE [%2]=?").arg(table, numberColumn);
        s.select(grid, row);
        // A single answer is enough for both outcomes: a refusal adds a "Delete Aborted" box after
        // the confirmation, and the title lists below tell the two apart.
        a.dialogs.answer(Dialogs::Answer::Yes);
        QTest::keyClick(grid, Qt::Key_Delete);
        QCOMPARE(dbtest::scalar(conn, count, {number}).toInt(), deleted ? 0 : 1);
        QCOMPARE(grid->rowCount(), rowsAfter);
        if (deleted) {
            QCOMPARE(a.dialogs.titles(), QStringList{QStringLiteral("Confirm Delete")});
            QCOMPARE(grid->currentRow(), -1);
        } else {
            QCOMPARE(a.dialogs.titles(), (QStringList{QStringLiteral("Confirm Delete"), QStringLiteral("Delete Aborted")}));
            // The last digit of the option's name is the page's index, which is turned into the
            // document kind the message is written for.
            QCOMPARE(a.dialogs.last().text, texts::deleteAborted(tab == 4 ? chargePageKind(option.right(1).toInt())
                                                                          : paymentPageKind(option.right(1).toInt())));
        }
        // A receipt's allocation goes with it, so its rent owes again, in the balance and on the
        // rents page the Charges tab shows.
        if (number == QLatin1String("RCP0001")) {
            QVERIFY(s.balance(0) != rents);
            // The open rent owed 460 with 300 of it covered by this receipt, so it owes 760 again;
            // the 40 from the prepayment still counts. The payment tab is in view at this point,
            // so the rents grid must have been rebuilt behind it.
            QCOMPARE(text(s.grid("flgCharge"), 1, 5), money(760));
        }
        // Deleting the payment that spent the prepayment must also reopen the prepayment: Complete
        // was 1 in Account's data and has to be 0 now.
        if (number == QLatin1String("RCP0002"))
            QCOMPARE(dbtest::scalar(conn, QStringLiteral("SELECT [Complete] FROM [Prepayments] WHERE [ID]=?"), {a.prepayment}).toInt(), 0);
    }

    // Compares the whole message character by character, including the mixed "\r\n\n" after the
    // first sentence and the five spaces before each cause. The last cause ends without a
    // semicolon or line break, and the causes differ by kind.
    void deleteAbortedTexts()
    {
        QCOMPARE(texts::deleteAborted(PaymentDocument),
                 QStringLiteral("Tenmora was unable to delete the payment.\r\n\nPossible causes for failed deletion:\r\n"
                                "     - Payment has already been exported to Accounting;\r\n"
                                "     - Payment has an associated prepayment;\r\n"
                                "     - Payment has an associated Credit Note"));
        QCOMPARE(texts::deleteAborted(CreditNoteDocument),
                 QStringLiteral("Tenmora was unable to delete the credit note.\r\n\nPossible causes for failed deletion:\r\n"
                                "     - Credit Note has already been exported to Accounting;\r\n"
                                "     - Credit Note has an associated payment"));
    }
};

// The class is defined in a source file, not a header, so its generated meta-object code has to be
// included here, after the class definition; without it the Q_OBJECT members would be missing at
// link time.
TENMORA_TEST(TestTenantLedger)
#include "tst_TenantLedger.moc"
