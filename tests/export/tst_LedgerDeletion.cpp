#include "tests/export/ExportTestSupport.h"
#include "tests/support/TestRegistry.h"

#include "platform/accounting/LedgerStore.h"
#include "platform/accounting/xapiSession.h"
#include "program/documents/DocumentDeletion.h"
#include "program/export/ReceiptExport.h"

#include <QSqlDriver>
#include <QTest>
#include <sqlite3.h>

using namespace ledgerexport;

namespace deletion {

const QDate InMarch(2026, 3, 1);
const QDate InApril(2026, 4, 1);

// DOC-1 of a kind, ready to export; a payment that spends a credit note finds the documents it
// applies, and the credit note, exported and posted.
struct Document
{
    ExportKind family = ExportKind::Rents;
    ExportOptions options = ExportWorld::options();
    int id = 0;

    QString table() const { return documentColumns(family).table; }
};

Document documentOf(ExportWorld &w, const QString &kind, const dbtest::Tenancy &a)
{
    Document d;
    if (kind == QLatin1String("rent")) {
        d.id = w.rent(a, "DOC-1", "700", InMarch);
        return d;
    }
    if (kind == QLatin1String("charge")) {
        d.family = ExportKind::Charges;
        d.id = w.charge(a, "DOC-1", "70", 0, InMarch, InMarch.addDays(10));
        return d;
    }
    if (kind == QLatin1String("credit note")) {
        d.family = ExportKind::CreditNotes;
        d.id = w.creditNote(a, "DOC-1", "20", InMarch);
        return d;
    }
    d.options = ExportWorld::receiptOptions();
    if (kind == QLatin1String("prepayment")) {
        d.family = ExportKind::Prepayments;
        d.id = w.prepayment(a, "DOC-1", "75", InMarch);
        return d;
    }
    d.family = ExportKind::Payments;
    // A payment goes with its allocations only while what they pay is not exported; one that
    // spends a credit note applies documents the ledger holds.
    const int rent = w.rent(a, "R-1", "700", InMarch);
    if (kind == QLatin1String("cash payment")) {
        d.options.accrual = false;
        d.id = w.payment(a, "DOC-1", "600.35", InApril);
        w.allocate(d.id, "Rents", rent, "600.35");
        return d;
    }
    int credit = 0;
    if (kind == QLatin1String("apply document")) {
        w.exportAndPost(ExportKind::Rents);
        credit = w.creditNote(a, "CN-1", "450.25", InMarch);
        w.exportAndPost(ExportKind::CreditNotes);
    }
    d.id = w.payment(a, "DOC-1", "250.25", InApril, credit ? 1 : 0, QVariant(), credit);
    w.allocate(d.id, "Rents", rent, "250.25");
    return d;
}

documents::Deletion deleteDocument(data::Connection &connection, accounting::xapiSession &session, const Document &d,
                                   qint32 tenantId)
{
    documents::DeletionLedger ledger;
    ledger.session = &session;
    ledger.options = d.options;
    ledger.login = QStringLiteral("CLERK");
    const QString screen = QStringLiteral("frmTenant");
    switch (d.family) {
    case ExportKind::Rents: return documents::deleteRent(connection, ledger, d.id, screen);
    case ExportKind::Charges: return documents::deleteCharge(connection, ledger, d.id, screen);
    case ExportKind::CreditNotes: return documents::deleteCreditNote(connection, ledger, d.id, screen);
    case ExportKind::Prepayments: return documents::deletePrepayment(connection, ledger, tenantId, d.id, screen);
    case ExportKind::Payments: break;
    }
    return documents::deletePayment(connection, ledger, tenantId, d.id, screen);
}

// Runs `step` once, just after the session's first commit to the ledger, with the ledger
// free again: between an export's ledger write and its stamps.
class AfterLedgerCommit
{
public:
    AfterLedgerCommit(accounting::xapiSession &session, std::function<void()> step) : m_step(std::move(step))
    {
        const QVariant handle = session.store().db().driver()->handle();
        if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
            m_handle = *static_cast<sqlite3 *const *>(handle.constData());
        if (m_handle)
            sqlite3_wal_hook(m_handle, &AfterLedgerCommit::committed, this);
    }
    ~AfterLedgerCommit()
    {
        if (m_handle)
            sqlite3_wal_autocheckpoint(m_handle, 8192);
    }
    bool ran() const { return m_ran; }

private:
    static int committed(void *context, sqlite3 *, const char *, int)
    {
        auto *self = static_cast<AfterLedgerCommit *>(context);
        if (!self->m_ran) {
            self->m_ran = true;
            self->m_step();
        }
        return SQLITE_OK;
    }

    sqlite3 *m_handle = nullptr;
    std::function<void()> m_step;
    bool m_ran = false;
};


class TestLedgerDeletion : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A document deleted at another workstation between its ledger write and its stamp, or here
    // after its stamp was lost, is not deleted while the ledger holds it: it is marked exported
    // with the batch that holds it, and the box names that batch. One changed after its lost
    // stamp stays as it is, neither deleted nor marked, and the box names both sides.
    void nothingTheLedgerHoldsIsDeleted_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("when");
        for (const QString &backend : TestDatabase::backends()) {
            for (const char *kind : {"rent", "charge", "credit note", "prepayment", "payment", "apply document",
                                     "cash payment"}) {
                for (const char *when : {"between its ledger write and its stamp", "after a lost stamp"})
                    QTest::addRow("%s %s, %s", qPrintable(backend), kind, when) << backend << kind << when;
            }
            for (const char *kind : {"rent", "cash payment"})
                QTest::addRow("%s %s, changed after a lost stamp", qPrintable(backend), kind)
                    << backend << kind << "changed after a lost stamp";
        }
    }
    void nothingTheLedgerHoldsIsDeleted()
    {
        QFETCH(QString, kind);
        QFETCH(QString, when);
        EXPORT_WORLD(w);
        const dbtest::Tenancy a = w.tenancy("1", "T1");
        const Document d = documentOf(w, kind, a);
        ExportContext context = w.context(d.family, d.options);
        ExportList list;
        QVERIFY(w.loadReady(list, context));
        int row = -1;
        for (int r = 0; r < list.count(); ++r) {
            if (list.documentId(r) == d.id)
                row = r;
        }
        QVERIFY(row >= 0);
        BatchState batch;
        QVector<BatchState> batches;
        const auto exportList = [&] {
            return isInvoiceFamily(d.family) ? Export_Invoices(context, list, batch, {})
                                             : Export_Receipts(context, list, batch, batches);
        };
        documents::Deletion deletion;
        // At another workstation, on its own connections to both companies.
        data::Connection other;
        QVERIFY(w.openAnother(other));
        const auto otherSession = w.company().signOn();
        QVERIFY(otherSession);
        if (when == QLatin1String("between its ledger write and its stamp")) {
            AfterLedgerCommit between(w.session(), [&] { deletion = deleteDocument(other, *otherSession, d, a.tenantId); });
            QVERIFY(exportList());
            QVERIFY(between.ran());
            QCOMPARE(list.status(row), RowStatus::Exported);
            QCOMPARE(w.dialogs().count(), 0);
        } else {
            QVERIFY(exportList());
            QCOMPARE(list.status(row), RowStatus::Exported);
            QVERIFY(dbtest::exec(w.connection(), QStringLiteral("UPDATE [%1] SET [APBatch_ID] = 0 WHERE [ID] = ?;")
                                                     .arg(d.table()), {d.id}));
            if (when == QLatin1String("changed after a lost stamp"))
                QVERIFY(dbtest::exec(w.connection(), QStringLiteral("UPDATE [%1] SET [Amount] = [Amount] + 100000 "
                                                                    "WHERE [ID] = ?;").arg(d.table()), {d.id}));
            deletion = deleteDocument(other, *otherSession, d, a.tenantId);
        }
        QVERIFY(!deletion.deleted);
        QCOMPARE(w.scalar(QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE [ID] = ?;").arg(d.table()), {d.id}).toInt(), 1);
        const qint32 holding = batch.batchId;
        QVERIFY(holding != 0);
        const int number = w.scalar(QStringLiteral("SELECT [BaNumber] FROM [APBatch] WHERE [ID] = ?;"), {holding}).toInt();
        const qint32 stamp = w.scalar(QStringLiteral("SELECT [APBatch_ID] FROM [%1] WHERE [ID] = ?;").arg(d.table()),
                                    {d.id}).toInt();
        if (when == QLatin1String("changed after a lost stamp")) {
            QCOMPARE(stamp, 0);
            QVERIFY2(deletion.held.startsWith(QStringLiteral("DOC-1 is in batch %1 of the accounting company at ").arg(number))
                         && deletion.held.contains(QLatin1String("so it is not deleted")),
                     qPrintable(deletion.held));
        } else {
            QCOMPARE(stamp, holding);
            QCOMPARE(deletion.held, QStringLiteral("DOC-1 is in batch %1 of the accounting company, so it is not deleted: "
                                                   "it is now marked exported with that batch.").arg(number));
        }
        QCOMPARE(w.session().errors().count(), 0);
    }
};

TENMORA_TEST(TestLedgerDeletion)

}

#include "tst_LedgerDeletion.moc"
