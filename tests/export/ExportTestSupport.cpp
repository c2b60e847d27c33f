/*
 * Sets up what an export test needs, rows in the company database beside a signed-on ledger, and
 * reads both back afterwards. A test checks problem() first, because the methods that reach the
 * ledger use the session unchecked. It then adds a tenancy, adds documents that point at it by id,
 * loads an ExportList through context() and loadReady(), and runs the export, whose progress texts
 * collect in the world. To break a run midway, triggers refuse a chosen document on one side or
 * the other, and AfterLedgerCommit slips a step in behind a ledger commit.
 */
#include "tests/export/ExportTestSupport.h"

#include "platform/accounting/LedgerStore.h"
#include "platform/accounting/xapiSession.h"
#include "platform/accounting/xapiView.h"
#include "platform/data/Connection.h"
#include "platform/data/ConnectionPrivate.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <sqlite3.h>

using namespace ledgerexport;

// The text has to parse as a plain amount such as "12.50", since the result is dereferenced
// without a check. The row builders below store its raw() value.
Currency money(const char *text)
{
    return *Currency::fromPlainString(QString::fromLatin1(text));
}

// Moves to each row by position from 0, so it does not matter where the cursor stood. An empty
// result gives an empty list.
QStringList column(data::Recordset rows, const char *name)
{
    QStringList values;
    for (int r = 0; r < rows.recordCount(); ++r) {
        rows.move(r);
        values << rows.field(QLatin1String(name)).toText();
    }
    return values;
}

ExportWorld::ExportWorld(const QString &backend) : m_db(backend)
{
    // Both members are already built here, so the checks only pick the first failure to report. On
    // an early return m_session stays null, and an empty m_problem is the sole sign that the world
    // can be used.
    if (!m_db.isValid()) {
        m_problem = QStringLiteral("no database: ") + m_db.problem();
        return;
    }
    if (!m_company.isValid()) {
        m_problem = QStringLiteral("no ledger: ") + m_company.error();
        return;
    }
    m_session = m_company.signOn();
    if (!m_session)
        m_problem = QStringLiteral("the ledger refused the sign-on");
}

// Overwrites parts of the sample tenancy. Property and unit get different rent accounts, 4000-100
// against 4400-100, and different maintenance accounts, so an exported line shows which of the two
// supplied its account.
dbtest::Tenancy ledgerTenancy(data::Connection &c, const QString &suffix, const QString &number)
{
    dbtest::Tenancy t = dbtest::sampleTenancy(c, suffix);
    dbtest::exec(c, QStringLiteral("UPDATE [Tenant] SET [TenantNumber] = ? WHERE [ID] = ?;"), {number, t.tenantId});
    dbtest::exec(c, QStringLiteral("UPDATE [Property] SET [AccRent] = '4000-100', [AccMaint] = '4100-100', "
                                   "[AccMisc] = '4300-100', [AccOther1] = '' WHERE [ID] = ?;"),
                 {t.propertyId});
    dbtest::exec(c, QStringLiteral("UPDATE [Unit] SET [AccRent] = '4400-100', [AccMaint] = '4500-100' WHERE [ID] = ?;"),
                 {t.unitId});
    return t;
}

dbtest::Tenancy ExportWorld::tenancy(const QString &suffix, const QString &number, bool customer)
{
    const dbtest::Tenancy t = ledgerTenancy(connection(), suffix, number);
    // The ledger's customer is in upper case while the tenant keeps the number as typed: "t-1" in
    // the company database goes with customer "T-1".
    if (customer)
        m_company.addCustomer(number.toUpper(), QStringLiteral("Ada Okafor"));
    return t;
}

int ExportWorld::rent(const dbtest::Tenancy &t, const QString &number, const char *amount, const QDate &date,
                      const QVariant &comment)
{
    const int id = dbtest::rent(connection(), t.tenantId, t.unitId, number, money(amount).raw());
    // The insert helper takes no date or comment, so a second statement sets them. A default
    // comment is bound as Null.
    dbtest::exec(connection(), QStringLiteral("UPDATE [Rents] SET [RentDate] = ?, [Comment] = ? WHERE [ID] = ?;"),
                 {date, comment, id});
    return id;
}

int ExportWorld::charge(const dbtest::Tenancy &t, const QString &number, const char *amount, qint32 chargeType,
                        const QDate &date, const QDate &due, const QVariant &comment)
{
    const int id = dbtest::charge(connection(), t.tenantId, t.unitId, number, money(amount).raw());
    dbtest::exec(connection(),
                 QStringLiteral("UPDATE [Charges] SET [ChargeDate] = ?, [DueDate] = ?, [ChargeType_ID] = ?, [Comment] = ? "
                                "WHERE [ID] = ?;"),
                 {date, due.isValid() ? QVariant(due) : QVariant(),
                  chargeType, comment, id});
    return id;
}

int ExportWorld::creditNote(const dbtest::Tenancy &t, const QString &number, const char *amount, const QDate &date)
{
    return dbtest::insertRow(connection(), QStringLiteral("CreditNotes"),
                             {{QStringLiteral("Tenant_ID"), t.tenantId}, {QStringLiteral("Unit_ID"), t.unitId},
                              {QStringLiteral("CreditNumber"), number}, {QStringLiteral("Amount"), money(amount).raw()},
                              {QStringLiteral("CreditDate"), date},
                              {QStringLiteral("Comment"), QStringLiteral("Overcharge")}});
}

int ExportWorld::chargeType(const QString &name, const QString &account)
{
    // The first four letters in upper case go in beside the name, "PARK" for "Parking", so two
    // names that begin alike share them.
    const int id = dbtest::optionRow(connection(), QStringLiteral("ChargeType"), name.left(4).toUpper(), name);
    dbtest::exec(connection(), QStringLiteral("UPDATE [ChargeType] SET [GLAccount] = ? WHERE [ID] = ?;"), {account, id});
    return id;
}

// The row refers to its charge type by name, not by id, so the text has to match the name given to
// chargeType().
void ExportWorld::addOn(const dbtest::Tenancy &t, const QString &chargeTypeName, const char *amount)
{
    dbtest::insertRow(connection(), QStringLiteral("RentDetail"),
                      {{QStringLiteral("TenantID"), t.tenantId}, {QStringLiteral("ChargeTypeName"), chargeTypeName},
                       {QStringLiteral("Amount"), money(amount).raw()}});
}

// receiptOptions() and exportAndPost() start from this set and change a few members, so a change
// here reaches them as well.
ExportOptions ExportWorld::options()
{
    ExportOptions o;
    o.batch = 0;
    o.batchPost = 0;
    o.batchDuplicate = 1;
    o.batchDescription = QStringLiteral("Tenmora");
    o.usePropertyAccounts = true;
    o.rentRevenueClass = 0;
    o.chargeRevenueClass = 3;
    o.creditRevenueClass = 0;
    return o;
}

// The result holds a raw pointer to the session and callbacks that capture this world. It must not
// outlive the world, and one made before signOnAgain() points at a session that is gone. The login
// has 26 characters, to exercise names over twenty.
ExportContext ExportWorld::context(ExportKind kind, const ExportOptions &options)
{
    ExportContext c;
    c.session = m_session.get();
    c.connection = &connection();
    c.options = options;
    c.login = QStringLiteral("a-login-longer-than-twenty");
    c.kind = kind;
    c.status = [this](const QString &text) { statusTexts.append(text); };
    c.batchTypeText = [this](const QString &text) { batchTypeText = text; };
    return c;
}

// The list is read by the context's own kind, connection and options, so it agrees with the export
// later run with that context. If the load fails, nothing is selected.
bool ExportWorld::loadReady(ExportList &list, const ExportContext &context, const QVector<RevAccount> &revAccounts)
{
    if (!list.load(context.kind, *context.connection, context.options, revAccounts))
        return false;
    list.selectAll(true);
    return true;
}

QString ExportWorld::refuseDocument(const QString &table, const QString &number)
{
    // The view's prefix picks the family: "AR0033" is a line view of invoices, so its header is
    // AR0032 and the number is looked up in IDINVC. Other tables are taken as receipts, with
    // AR0042 and IDRMIT.
    const bool invoices = table.startsWith(QLatin1String("AR003"));
    const QString header = invoices ? QStringLiteral("AR0032") : QStringLiteral("AR0042");
    const QString field = invoices ? QStringLiteral("IDINVC") : QStringLiteral("IDRMIT");
    // A line finds its document through its header, stored first in the same write.
    const QString condition
        = table == header ? QStringLiteral("NEW.%1 = '%2'").arg(field, number)
                          : QStringLiteral("EXISTS (SELECT 1 FROM %1 h WHERE h.CNTBTCH = NEW.CNTBTCH AND h.CNTITEM = "
                                           "NEW.CNTITEM AND h.%2 = '%3')").arg(header, field, number);
    // The trigger goes on the session's own ledger database and is named after the table, so a
    // second refusal on the same table fails and returns the error text. The number is set into
    // the SQL as a quoted literal and compared exactly.
    QSqlQuery trigger(m_session->store().db());
    if (trigger.exec(QStringLiteral("CREATE TRIGGER REFUSE_%1 BEFORE INSERT ON %1 WHEN %2 "
                                    "BEGIN SELECT RAISE(ABORT, 'entry refused'); END").arg(table, condition)))
        return {};
    return trigger.lastError().text();
}

QString ExportWorld::refuseStamp(const QString &table, int id)
{
    // A trigger body holds a ';', which the data layer would split, so it goes in directly.
    QSqlQuery trigger(connection().d_ptr()->db);
    // SQLite fires only for updates that name APBatch_ID, PostgreSQL for any update of the row.
    // PostgreSQL needs a function first, then the trigger that calls it. The names are fixed, so
    // one refusal can stand at a time, until allowStamps() removes it.
    const bool made
        = connection().backend() == data::Backend::SQLite
              ? trigger.exec(QStringLiteral("CREATE TRIGGER REFUSE_STAMP BEFORE UPDATE OF APBatch_ID ON %1 WHEN NEW.ID = %2 "
                                            "BEGIN SELECT RAISE(ABORT, 'stamp refused'); END").arg(table).arg(id))
              : trigger.exec(QStringLiteral("CREATE FUNCTION refuse_stamp() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                                            "IF NEW.\"ID\" = %1 THEN RAISE EXCEPTION 'stamp refused'; END IF; "
                                            "RETURN NEW; END $$").arg(id))
                    && trigger.exec(QStringLiteral("CREATE TRIGGER refuse_stamp BEFORE UPDATE ON \"%1\" FOR EACH ROW "
                                                   "EXECUTE FUNCTION refuse_stamp()").arg(table));
    return made ? QString() : trigger.lastError().text();
}

QString ExportWorld::allowStamps(const QString &table)
{
    QSqlQuery trigger(connection().d_ptr()->db);
    // A SQLite trigger is dropped by name alone, so the table matters only to PostgreSQL. There
    // the trigger goes first, because the function cannot be dropped while a trigger depends on
    // it.
    const bool dropped = connection().backend() == data::Backend::SQLite
                             ? trigger.exec(QStringLiteral("DROP TRIGGER REFUSE_STAMP"))
                             : trigger.exec(QStringLiteral("DROP TRIGGER refuse_stamp ON \"%1\"").arg(table))
                                   && trigger.exec(QStringLiteral("DROP FUNCTION refuse_stamp()"));
    return dropped ? QString() : trigger.lastError().text();
}

int ExportWorld::ledgerEntries(bool invoices, const QString &number)
{
    if (invoices)
        return int(ledger(QStringLiteral("AR0032"), QStringLiteral("IDINVC = %1").arg(number), {"IDINVC"}).size());
    int entries = 0;
    // Receipts are read unfiltered because the number sits in different fields. For "r-7", an
    // entry of type 4 counts when TEXTRMIT is "r-7" as typed, another when IDRMIT is "R-7".
    for (const QVariantMap &r : ledger(QStringLiteral("AR0042"), QString(), {"RMITTYPE", "IDRMIT", "TEXTRMIT"})) {
        const bool applied = r["RMITTYPE"].toInt() == 4;
        if ((applied && r["TEXTRMIT"].toString() == number) || (!applied && r["IDRMIT"].toString() == number.toUpper()))
            ++entries;
    }
    return entries;
}

QList<Currency> ExportWorld::invoiceLines(const QString &number)
{
    QList<Currency> amounts;
    for (const QVariantMap &h : ledger(QStringLiteral("AR0032"), QStringLiteral("IDINVC = %1").arg(number),
                                       {"CNTBTCH", "CNTITEM"})) {
        // Lines carry no invoice number, so they are found by the header's batch and entry: batch
        // 3, entry 2 gives "CNTBTCH = 3 AND CNTITEM = 2".
        const QString entry = QStringLiteral("CNTBTCH = %1 AND CNTITEM = %2").arg(h["CNTBTCH"].toInt()).arg(h["CNTITEM"].toInt());
        for (const QVariantMap &line : ledger(QStringLiteral("AR0033"), entry, {"AMTEXTN"}))
            amounts.append(Currency::fromPlainString(line["AMTEXTN"].toString()).value_or(Currency::max()));
    }
    return amounts;
}

documents::Deletion deleteDocument(data::Connection &connection, accounting::xapiSession &session, ExportKind family,
                                   const ExportOptions &options, qint32 tenantId, qint32 id)
{
    documents::DocumentLedger ledger;
    ledger.session = &session;
    ledger.options = options;
    ledger.login = QStringLiteral("CLERK");
    const QString screen = QStringLiteral("frmTenant");
    switch (family) {
    case ExportKind::Rents: return documents::deleteRent(connection, ledger, id, screen);
    case ExportKind::Charges: return documents::deleteCharge(connection, ledger, id, screen);
    case ExportKind::CreditNotes: return documents::deleteCreditNote(connection, ledger, id, screen);
    case ExportKind::Prepayments: return documents::deletePrepayment(connection, ledger, tenantId, id, screen);
    // Payments leave the switch for the final return, which gives the function a result on every
    // path. The tenant id is used only for payments and prepayments.
    case ExportKind::Payments: break;
    }
    return documents::deletePayment(connection, ledger, tenantId, id, screen);
}

QList<QVariantMap> ExportWorld::ledger(const QString &viewId, const QString &filter, const QStringList &fields)
{
    QList<QVariantMap> rows;
    // The application is the view id's first two letters, "AR" for "AR0032". A view that cannot be
    // opened or browsed gives an empty list, just as a filter without matches does.
    auto view = m_session->openView(viewId, viewId.left(2));
    if (!view || !view->browse(filter, true))
        return rows;
    while (view->fetch()) {
        QVariantMap row;
        for (const QString &f : fields)
            row.insert(f, view->value(f));
        rows.append(row);
    }
    return rows;
}

// A credit note or prepayment id left out is stored as 0, not as Null, while an omitted bank or
// payor is stored as Null.
int ExportWorld::payment(const dbtest::Tenancy &t, const QString &number, const char *amount, const QDate &date,
                         int transType, const QVariant &bank, int creditNoteId, int prepaymentId, const QVariant &payor)
{
    return dbtest::insertRow(connection(), QStringLiteral("Payments"),
                             {{QStringLiteral("Tenant_ID"), t.tenantId}, {QStringLiteral("Unit_ID"), t.unitId},
                              {QStringLiteral("TransType"), transType}, {QStringLiteral("PaymentNum"), number},
                              {QStringLiteral("PayDate"), date},
                              {QStringLiteral("Amount"), money(amount).raw()}, {QStringLiteral("Payor"), payor},
                              {QStringLiteral("BankCode"), bank}, {QStringLiteral("CreditNotes_ID"), creditNoteId},
                              {QStringLiteral("Prepayments_ID"), prepaymentId}});
}

void ExportWorld::allocate(int paymentId, const char *kind, int documentId, const char *amount)
{
    QVariantMap row{{QStringLiteral("Payments_ID"), paymentId}, {QStringLiteral("AMOUNT"), money(amount).raw()}};
    // The kind becomes the column name, "Rents" giving "Rents_ID", so it must be spelled as the
    // column is. Only that one document column is filled.
    row.insert(QLatin1String(kind) + QStringLiteral("_ID"), documentId);
    dbtest::insertRow(connection(), QStringLiteral("PaymentDetails"), row);
}

int ExportWorld::prepayment(const dbtest::Tenancy &t, const QString &number, const char *amount, const QDate &date,
                            const QVariant &comment, const QVariant &bank)
{
    return dbtest::insertRow(connection(), QStringLiteral("Prepayments"),
                             {{QStringLiteral("Tenant_ID"), t.tenantId}, {QStringLiteral("Unit_ID"), t.unitId},
                              {QStringLiteral("PrePayNumber"), number}, {QStringLiteral("Amount"), money(amount).raw()},
                              {QStringLiteral("PrePayDate"), date},
                              {QStringLiteral("Comment"), comment}, {QStringLiteral("BankCode"), bank}});
}

// Takes every row of the kind that the list loads, not just the document added last, so earlier
// documents of the family go along.
bool ExportWorld::exportAndPost(ExportKind kind)
{
    ExportOptions o = options();
    o.batchPost = 1;
    ExportContext c = context(kind, o);
    ExportList list;
    BatchState batch;
    if (!loadReady(list, c) || !Export_Invoices(c, list, batch, {}))
        return false;
    // The export's result is not enough here: one row with another status makes the whole call
    // false.
    for (int r = 0; r < list.count(); ++r) {
        if (list.status(r) != RowStatus::Exported)
            return false;
    }
    // Clears the texts of this preparatory run, so that a test sees only those of the export it
    // runs next. After a failure they are kept.
    statusTexts.clear();
    return true;
}

ExportOptions ExportWorld::receiptOptions()
{
    ExportOptions o = options();
    o.accrual = true;
    o.receiptBatch = 0;
    o.receiptPost = 0;
    o.receiptMulti = 0;
    o.receiptBank = QStringLiteral("OPER");
    o.receiptDescription = QStringLiteral("Tenmora");
    return o;
}

AfterLedgerCommit::AfterLedgerCommit(accounting::xapiSession &session, std::function<void()> step)
    : m_step(std::move(step))
{
    // The driver hands out its native handle inside a QVariant, and the type name is checked
    // before the cast. With another driver m_handle stays null, no hook is set and ran() stays
    // false.
    const QVariant handle = session.store().db().driver()->handle();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        m_handle = *static_cast<sqlite3 *const *>(handle.constData());
    if (m_handle)
        sqlite3_wal_hook(m_handle, &AfterLedgerCommit::committed, this);
}

AfterLedgerCommit::~AfterLedgerCommit()
{
    if (m_handle)
        sqlite3_wal_autocheckpoint(m_handle, 8192);
}

int AfterLedgerCommit::committed(void *context, sqlite3 *, const char *, int)
{
    auto *self = static_cast<AfterLedgerCommit *>(context);
    if (!self->m_ran) {
        // Set before the step runs, so that a commit the step makes on the same connection does
        // not start it again.
        self->m_ran = true;
        self->m_step();
    }
    // Another code would make the committing statement report an error although its commit stands.
    return SQLITE_OK;
}
