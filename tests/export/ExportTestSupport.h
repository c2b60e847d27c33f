#pragma once

#include "program/documents/DocumentDeletion.h"
#include "program/export/InvoiceExport.h"
#include "tests/database/DatabaseTestSupport.h"
#include "tests/support/AccountingTestCompany.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"

#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>

struct sqlite3;

// A company database and a fresh accounting company side by side, with tenancies whose tenant
// numbers are customers of the ledger, and the boxes answered by script.
class ExportWorld
{
public:
    explicit ExportWorld(const QString &backend);

    QString problem() const { return m_problem; }
    data::Connection &connection() { return m_db.connection(); }
    // A connection of another workstation to the same company database.
    bool openAnother(data::Connection &other) const { return m_db.openAnother(other); }
    QString connectionString() const { return m_db.connectionString(); }
    accounting::xapiSession &session() { return *m_session; }
    AccountingTestCompany &company() { return m_company; }
    ScriptedDialogs &dialogs() { return m_dialogs; }
    // A new sign-on, which reads the ledger's applications and versions afresh.
    bool signOnAgain()
    {
        m_session = m_company.signOn();
        return m_session != nullptr;
    }

    // A tenancy of tenant `number` whose property and unit carry revenue accounts; the tenant is
    // a customer of the ledger when `customer` is set.
    dbtest::Tenancy tenancy(const QString &suffix, const QString &number, bool customer = true);
    int rent(const dbtest::Tenancy &t, const QString &number, const char *amount, const QDate &date,
             const QVariant &comment = QVariant());
    int charge(const dbtest::Tenancy &t, const QString &number, const char *amount, qint32 chargeType,
               const QDate &date, const QDate &due, const QVariant &comment = QVariant());
    int creditNote(const dbtest::Tenancy &t, const QString &number, const char *amount, const QDate &date);
    // A payment of the tenancy (TransType 0 new money, else Apply Document spending the credit
    // note or prepayment named), with its allocations added by allocate().
    int payment(const dbtest::Tenancy &t, const QString &number, const char *amount, const QDate &date,
                int transType = 0, const QVariant &bank = QVariant(), int creditNoteId = 0, int prepaymentId = 0,
                const QVariant &payor = QVariant());
    // One allocation row; `kind` is "Rents", "Charges", "CreditNotes" or "Prepayments".
    void allocate(int paymentId, const char *kind, int documentId, const char *amount);
    int prepayment(const dbtest::Tenancy &t, const QString &number, const char *amount, const QDate &date,
                   const QVariant &comment = QVariant(), const QVariant &bank = QVariant());
    // Exports the ready rows of an invoice family into a new batch and posts it, so that the
    // documents are pending documents of the ledger; false when any row did not go.
    bool exportAndPost(ledgerexport::ExportKind kind);
    // Options of a company under accrual accounting whose receipts go to the bank OPER, one
    // batch per run, neither listed nor posted.
    static ledgerexport::ExportOptions receiptOptions();

    // A charge type whose G/L account is `account`, and a rent add-on of that type.
    int chargeType(const QString &name, const QString &account);
    void addOn(const dbtest::Tenancy &t, const QString &chargeTypeName, const char *amount);

    // Options of a company that makes a new batch per screen and neither lists nor posts it.
    static ledgerexport::ExportOptions options();
    ledgerexport::ExportContext context(ledgerexport::ExportKind kind,
                                        const ledgerexport::ExportOptions &options = ExportWorld::options());
    // The list loaded with every row marked ready.
    bool loadReady(ledgerexport::ExportList &list, const ledgerexport::ExportContext &context,
                   const QVector<RevAccount> &revAccounts = {});

    // The first value of a query on the company database.
    QVariant scalar(const QString &sql, const QVariantList &parameters = {})
    {
        return dbtest::scalar(connection(), sql, parameters);
    }
    // Rows of a ledger view for a filter, the named fields of each.
    QList<QVariantMap> ledger(const QString &viewId, const QString &filter, const QStringList &fields);
    // The ledger refuses to store the rows of `table` (a header or line view) that belong to the
    // document or receipt numbered `number`; empty when it was set, else why not.
    QString refuseDocument(const QString &table, const QString &number);
    // The company database refuses to stamp the document `id` of `table`; empty when it was set, else why not.
    QString refuseStamp(const QString &table, int id);
    // Stamps of `table` are taken again; empty when done, else why not.
    QString allowStamps(const QString &table);
    // How many entries of the ledger carry the document numbered `number` (an invoice's or a
    // receipt's number, or an applied entry's number as typed).
    int ledgerEntries(bool invoices, const QString &number);
    // The amounts of the lines of the ledger's invoices numbered `number`, entry by entry.
    QList<Currency> invoiceLines(const QString &number);
    // Every progress text the export showed.
    QStringList statusTexts;
    QString batchTypeText;

private:
    TestDatabase m_db;
    AccountingTestCompany m_company;
    std::unique_ptr<accounting::xapiSession> m_session;
    ScriptedDialogs m_dialogs;
    QString m_problem;
};

// The world of the test row's backend (a "backend" column), or the test fails.
#define EXPORT_WORLD(w)                \
    QFETCH(QString, backend);          \
    ExportWorld w(backend);            \
    if (!w.problem().isEmpty())        \
        QFAIL(qPrintable(w.problem()))

Currency money(const char *text);

// A tenancy of tenant `number` whose property and unit carry revenue accounts of the test ledger.
dbtest::Tenancy ledgerTenancy(data::Connection &c, const QString &suffix, const QString &number);

// The texts of one column of a result, row by row.
QStringList column(data::Recordset rows, const char *name);

// Deletes the tenant's document `id` of a family as the tenant screen does, at the workstation
// of `connection` and `session`.
documents::Deletion deleteDocument(data::Connection &connection, accounting::xapiSession &session,
                                   ledgerexport::ExportKind family, const ledgerexport::ExportOptions &options,
                                   qint32 tenantId, qint32 id);

// Runs `step` once, just after the session's first commit to the ledger, with the ledger
// free again: between an export's ledger write and its stamps.
class AfterLedgerCommit
{
public:
    AfterLedgerCommit(accounting::xapiSession &session, std::function<void()> step);
    ~AfterLedgerCommit();
    AfterLedgerCommit(const AfterLedgerCommit &) = delete;
    AfterLedgerCommit &operator=(const AfterLedgerCommit &) = delete;
    bool ran() const { return m_ran; }

private:
    static int committed(void *context, sqlite3 *, const char *, int);

    sqlite3 *m_handle = nullptr;
    std::function<void()> m_step;
    bool m_ran = false;
};
