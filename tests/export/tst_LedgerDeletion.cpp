#include "tests/export/ExportTestSupport.h"
#include "tests/support/TestRegistry.h"

#include "platform/accounting/LedgerStore.h"
#include "platform/accounting/xapiSession.h"
#include "platform/data/LockingTransaction.h"
#include "program/documents/DocumentDeletion.h"
#include "program/documents/DocumentDetails.h"
#include "program/export/ReceiptExport.h"

#include <QSqlQuery>
#include <QTest>
#include <QThread>
#include <thread>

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

// DOC-0 beside DOC-1, of the same family, listed before it.
int companionOf(ExportWorld &w, const QString &kind, const dbtest::Tenancy &a)
{
    if (kind == QLatin1String("rent"))
        return w.rent(a, "DOC-0", "650", InMarch);
    if (kind == QLatin1String("charge"))
        return w.charge(a, "DOC-0", "60", 0, InMarch, InMarch.addDays(10));
    if (kind == QLatin1String("credit note"))
        return w.creditNote(a, "DOC-0", "15", InMarch);
    if (kind == QLatin1String("prepayment"))
        return w.prepayment(a, "DOC-0", "60", InMarch);
    const int id = w.payment(a, "DOC-0", "100", InApril);
    w.allocate(id, "Rents", w.scalar(QStringLiteral("SELECT [ID] FROM [Rents] WHERE [RentNum] = 'R-1';")).toInt(), "100");
    return id;
}

documents::Deletion deleteDocument(data::Connection &connection, accounting::xapiSession &session, const Document &d,
                                   qint32 tenantId)
{
    return ::deleteDocument(connection, session, d.family, d.options, tenantId, d.id);
}

// DOC-1 of a kind with DOC-0 listed before it, and another workstation with connections of its
// own to both companies.
struct Listed
{
    Document d;
    int companion = 0;
    ExportContext context;
    ExportList list;
    data::Connection other;
    std::unique_ptr<accounting::xapiSession> otherSession;
};

// False when the list does not hold DOC-0 and then DOC-1, or the other workstation is not connected.
bool listBoth(ExportWorld &w, const QString &kind, const dbtest::Tenancy &a, Listed &l)
{
    l.d = documentOf(w, kind, a);
    l.companion = companionOf(w, kind, a);
    l.context = w.context(l.d.family, l.d.options);
    l.otherSession = w.company().signOn();
    return w.loadReady(l.list, l.context) && l.list.count() == 2 && l.list.documentId(0) == l.companion
           && l.list.documentId(1) == l.d.id && w.openAnother(l.other) && l.otherSession;
}

// Exports the list's ready rows as the family's screen does.
bool exportListed(Listed &l, BatchState &batch)
{
    QVector<BatchState> batches;
    return isInvoiceFamily(l.d.family) ? Export_Invoices(l.context, l.list, batch, {})
                                       : Export_Receipts(l.context, l.list, batch, batches);
}

// Document Details' Update of DOC-1 at another workstation, on its own connections to both
// companies: its amount set to `amount`, a payment's part of its rent with it.
documents::UnexportedChange changeAmount(data::Connection &connection, accounting::xapiSession &session,
                                         const Document &d, const char *amount, QString &held)
{
    documents::DocumentKeys keys;
    switch (d.family) {
    case ExportKind::Rents: keys.rentId = d.id; break;
    case ExportKind::Charges: keys.chargeId = d.id; break;
    case ExportKind::CreditNotes: keys.creditNoteId = d.id; break;
    case ExportKind::Prepayments: keys.prepaymentId = d.id; break;
    case ExportKind::Payments: keys.paymentId = d.id; break;
    }
    documents::DocumentView view;
    QString failed;
    if (!documents::loadDocument(connection, keys, &view, &failed))
        return documents::UnexportedChange::WriteFailed;
    QVector<documents::InvoiceAllocation> invoices = view.invoices;
    if (!invoices.isEmpty())
        invoices[0].applied = money(amount);
    documents::DocumentLedger ledger;
    ledger.session = &session;
    ledger.options = d.options;
    ledger.login = QStringLiteral("OTHER");
    return documents::changeDocument(connection, ledger, view, {view.date, money(amount), view.typeId, view.comment},
                                     invoices, QStringLiteral("OTHER"), held, &failed);
}

// What the ledger's copy of DOC-1 amounts to: an invoice's lines, a receipt's amount.
QList<Currency> ledgerAmounts(ExportWorld &w, const Document &d)
{
    if (isInvoiceFamily(d.family))
        return w.invoiceLines(QStringLiteral("DOC-1"));
    QList<Currency> amounts;
    for (const QVariantMap &r : w.ledger("AR0042", QStringLiteral("IDRMIT = DOC-1"), {"AMTRMIT"}))
        amounts.append(Currency::fromPlainString(r["AMTRMIT"].toString()).value_or(Currency::max()));
    return amounts;
}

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

    // A document deleted at another workstation once the export has read it (it reads well
    // ahead), before its ledger write: before the run first holds the ledger, or between two of
    // its groups. It is read again inside the hold, so nothing is written for it and the run
    // names it in one line; the other document goes. An Apply Document the export can write has
    // spent an exported credit note and applies exported documents, so its deletion is refused
    // and it goes out.
    void aDocumentDeletedAfterTheReadIsNotWritten_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("betweenGroups");
        for (const QString &backend : TestDatabase::backends()) {
            for (const char *kind : {"rent", "charge", "credit note", "prepayment", "payment", "cash payment",
                                     "apply document"}) {
                QTest::addRow("%s %s, before the first hold", qPrintable(backend), kind) << backend << kind << false;
                // Prepayments show no progress per document, where the run could be held up.
                if (QLatin1String(kind) != QLatin1String("prepayment"))
                    QTest::addRow("%s %s, between two groups", qPrintable(backend), kind) << backend << kind << true;
            }
        }
    }
    void aDocumentDeletedAfterTheReadIsNotWritten()
    {
        QFETCH(QString, kind);
        QFETCH(bool, betweenGroups);
        EXPORT_WORLD(w);
        const dbtest::Tenancy a = w.tenancy("1", "T1");
        Listed l;
        QVERIFY(listBoth(w, kind, a, l));
        const Document &d = l.d;
        ExportList &list = l.list;
        documents::Deletion deletion;
        int holds = 0;
        l.context.beforeLedgerHold = [&] {
            if (++holds == (betweenGroups ? 2 : 1))
                deletion = deleteDocument(l.other, *l.otherSession, d, a.tenantId);
        };
        // Held up at DOC-1's progress, the group that wrote DOC-0 closes before DOC-1's.
        l.context.status = [&](const QString &text) {
            if (betweenGroups && text.contains(QLatin1String("DOC-1")))
                QThread::msleep(300);
        };
        BatchState batch;
        QVERIFY(exportListed(l, batch));
        QCOMPARE(holds, betweenGroups ? 2 : 1);
        QCOMPARE(list.status(0), RowStatus::Exported);
        const bool invoices = isInvoiceFamily(d.family);
        QCOMPARE(w.ledgerEntries(invoices, QStringLiteral("DOC-0")), 1);
        if (kind == QLatin1String("apply document")) {
            QVERIFY(!deletion.deleted);
            QCOMPARE(list.status(1), RowStatus::Exported);
            QCOMPARE(w.ledgerEntries(invoices, QStringLiteral("DOC-1")), 1);
            QCOMPARE(w.dialogs().count(), 0);
        } else {
            QVERIFY(deletion.deleted);
            QCOMPARE(w.scalar(QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE [ID] = ?;").arg(d.table()), {d.id}).toInt(),
                     0);
            QCOMPARE(list.status(1), RowStatus::Failed);
            QCOMPARE(w.ledgerEntries(invoices, QStringLiteral("DOC-1")), 0);
            QCOMPARE(w.dialogs().texts(),
                     QStringList{QStringLiteral("DOC-1 was deleted after the list was loaded; it is not exported.")});
        }
        QCOMPARE(w.session().errors().count(), 0);
    }

    // A rent changed at another workstation once the export has read it, before its ledger
    // write, goes as it now stands and is marked exported.
    void aDocumentChangedAfterTheReadGoesAsItNowStands_data() { TestDatabase::addBackendData(); }
    void aDocumentChangedAfterTheReadGoesAsItNowStands()
    {
        EXPORT_WORLD(w);
        const dbtest::Tenancy a = w.tenancy("1", "T1");
        w.rent(a, "R-1", "700", InMarch);
        const int changed = w.rent(a, "R-2", "700", InMarch);
        ExportContext context = w.context(ExportKind::Rents);
        ExportList list;
        QVERIFY(w.loadReady(list, context));
        data::Connection other;
        QVERIFY(w.openAnother(other));
        context.beforeLedgerHold = [&] {
            QVERIFY(dbtest::exec(other, QStringLiteral("UPDATE [Rents] SET [Amount] = ? WHERE [ID] = ?;"),
                                 {money("800").raw(), changed}));
        };
        BatchState batch;
        QVERIFY(Export_Invoices(context, list, batch, {}));
        QCOMPARE(w.dialogs().texts(), QStringList());
        QCOMPARE(list.status(1), RowStatus::Exported);
        QCOMPARE(w.scalar(QStringLiteral("SELECT [APBatch_ID] FROM [Rents] WHERE [ID] = ?;"), {changed}).toInt(),
                 batch.batchId);
        QCOMPARE(w.invoiceLines(QStringLiteral("R-2")), QList<Currency>{money("800")});
    }

    // A document changed through Document Details at another workstation while the export
    // writes it. Once the export has read it inside its hold of the accounting company, the
    // change waits for that hold (here it is given up after a moment): it never comes between
    // the read and the ledger write. Between the ledger write and the stamp it finds the ledger's
    // copy and is not made; the document is marked exported with that batch, as its box says.
    // Either way the ledger holds what the company holds, the export shows no box, and the
    // change tried again afterwards is refused: the document is exported.
    void aChangeNeverComesBetweenTheReadAndTheLedger_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("afterTheRead");
        for (const QString &backend : TestDatabase::backends()) {
            for (const char *kind : {"rent", "charge", "credit note", "prepayment", "payment", "cash payment"}) {
                // Prepayments show no progress per document, where the change could come.
                if (QLatin1String(kind) != QLatin1String("prepayment"))
                    QTest::addRow("%s %s, after its read", qPrintable(backend), kind) << backend << kind << true;
                QTest::addRow("%s %s, between its ledger write and its stamp", qPrintable(backend), kind)
                    << backend << kind << false;
            }
        }
    }
    void aChangeNeverComesBetweenTheReadAndTheLedger()
    {
        QFETCH(QString, kind);
        QFETCH(bool, afterTheRead);
        EXPORT_WORLD(w);
        const dbtest::Tenancy a = w.tenancy("1", "T1");
        Listed l;
        QVERIFY(listBoth(w, kind, a, l));
        const Document &d = l.d;
        // The other workstation waits for the accounting company a moment only.
        QVERIFY(QSqlQuery(l.otherSession->store().db()).exec(QStringLiteral("PRAGMA busy_timeout = 100")));
        const QString amountSql = QStringLiteral("SELECT [Amount] FROM [%1] WHERE [ID] = ?;").arg(d.table());
        const qint64 before = w.scalar(amountSql, {d.id}).toLongLong();
        std::optional<documents::UnexportedChange> changed;
        QString held;
        const auto change = [&] { changed = changeAmount(l.other, *l.otherSession, d, "11.11", held); };
        BatchState batch;
        if (afterTheRead) {
            l.context.status = [&](const QString &text) {
                if (!changed && text.contains(QLatin1String("DOC-1")))
                    change();
            };
            QVERIFY(exportListed(l, batch));
        } else {
            AfterLedgerCommit between(w.session(), change);
            QVERIFY(exportListed(l, batch));
            QVERIFY(between.ran());
        }
        QVERIFY(changed);
        QCOMPARE(w.dialogs().texts(), QStringList());
        QCOMPARE(l.list.status(1), RowStatus::Exported);
        QVERIFY(w.scalar(QStringLiteral("SELECT [APBatch_ID] FROM [%1] WHERE [ID] = ?;").arg(d.table()), {d.id}).toInt() != 0);
        QCOMPARE(w.scalar(amountSql, {d.id}).toLongLong(), before);
        QCOMPARE(ledgerAmounts(w, d), QList<Currency>{Currency::fromRaw(before)});
        if (afterTheRead) {
            QCOMPARE(*changed, documents::UnexportedChange::Stopped);
            QCOMPARE(held, QString());
        } else {
            QCOMPARE(*changed, documents::UnexportedChange::Held);
            const int number = w.scalar(QStringLiteral("SELECT [BaNumber] FROM [APBatch] WHERE [ID] = ?;"), {batch.batchId}).toInt();
            QCOMPARE(held, QStringLiteral("DOC-1 is in batch %1 of the accounting company, so it is not changed: it is now "
                                          "marked exported with that batch.").arg(number));
        }

        QCOMPARE(changeAmount(l.other, *l.otherSession, d, "11.11", held), documents::UnexportedChange::Stopped);
        QCOMPARE(l.other.errors().items().last().description,
                 QStringLiteral("The document to change was not found, or it was exported meanwhile."));
        QCOMPARE(w.scalar(amountSql, {d.id}).toLongLong(), before);
        QCOMPARE(w.session().errors().count(), 0);
    }

    // A deletion stamping a document with the batch that holds it records the batch's register
    // row while the export that wrote the batch records it for its stamps: whichever comes
    // second, even before the first has committed, finds the first one's row, so the batch has
    // one register row.
    void aBatchRecordedTwiceAtOnceHasOneRegisterRow_data() { TestDatabase::addBackendData(); }
    void aBatchRecordedTwiceAtOnceHasOneRegisterRow()
    {
        EXPORT_WORLD(w);
        ExportContext context = w.context(ExportKind::Rents);
        BatchState first;
        first.number = 7;
        first.date = InMarch;
        BatchState second = first;
        bool secondRecorded = false;
        QString secondProblem;
        bool recorded = false;
        bool committed = false;
        {
            data::LockingTransaction stamps(w.connection());
            recorded = stamps.isActive() && recordBatch(context, first);
            std::thread deletion([&] {
                data::Connection other;
                if (!w.openAnother(other)) {
                    secondProblem = QStringLiteral("no second connection");
                    return;
                }
                ExportContext theirs = context;
                theirs.connection = &other;
                data::LockingTransaction held(other);
                secondRecorded = held.isActive() && recordBatch(theirs, second) && held.commit();
                if (!secondRecorded && !other.errors().isEmpty())
                    secondProblem = other.errors().items().last().description;
            });
            QThread::msleep(400);
            committed = stamps.commit();
            deletion.join();
        }
        QVERIFY(recorded);
        QVERIFY(committed);
        QVERIFY2(secondRecorded, qPrintable(secondProblem));
        QCOMPARE(w.scalar(QStringLiteral("SELECT COUNT(*) FROM [APBatch] WHERE [BaNumber] = 7;")).toInt(), 1);
        QCOMPARE(second.batchId, first.batchId);
    }

    // Several documents deleted during one run are named in one box, a line each.
    void documentsDeletedDuringARunAreNamedInOneBox_data() { TestDatabase::addBackendData(); }
    void documentsDeletedDuringARunAreNamedInOneBox()
    {
        EXPORT_WORLD(w);
        const dbtest::Tenancy a = w.tenancy("1", "T1");
        QList<int> ids;
        for (const char *number : {"R-1", "R-2", "R-3"})
            ids << w.rent(a, number, "700", InMarch);
        ExportContext context = w.context(ExportKind::Rents);
        ExportList list;
        QVERIFY(w.loadReady(list, context));
        data::Connection other;
        QVERIFY(w.openAnother(other));
        const auto otherSession = w.company().signOn();
        QVERIFY(otherSession);
        context.beforeLedgerHold = [&] {
            for (int id : ids.mid(1))
                QVERIFY(::deleteDocument(other, *otherSession, ExportKind::Rents, context.options, a.tenantId, id));
        };
        BatchState batch;
        QVERIFY(Export_Invoices(context, list, batch, {}));
        QCOMPARE(w.dialogs().texts(), QStringList{QStringLiteral("These documents were deleted after the list was "
                                                                 "loaded; they are not exported:\nR-2\nR-3")});
        QCOMPARE(w.ledger("AR0032", QString(), {"IDINVC"}).size(), 1);
    }

    // A list loaded in the morning and exported in the afternoon can name many documents
    // deleted meanwhile: they stand in one box whose lines scroll, so it fits the screen.
    void manyDocumentsDeletedMeanwhileStandInABoxThatScrolls_data() { TestDatabase::addBackendData(); }
    void manyDocumentsDeletedMeanwhileStandInABoxThatScrolls()
    {
        EXPORT_WORLD(w);
        const dbtest::Tenancy a = w.tenancy("1", "T1");
        QList<int> ids;
        QStringList numbers;
        for (int n = 1; n <= 60; ++n) {
            numbers << QStringLiteral("R-%1").arg(n, 2, 10, QLatin1Char('0'));
            ids << w.rent(a, numbers.last(), "700", InMarch);
        }
        ExportContext context = w.context(ExportKind::Rents);
        ExportList list;
        QVERIFY(w.loadReady(list, context));
        data::Connection other;
        QVERIFY(w.openAnother(other));
        const auto otherSession = w.company().signOn();
        QVERIFY(otherSession);
        for (int id : ids.mid(1))
            QVERIFY(::deleteDocument(other, *otherSession, ExportKind::Rents, context.options, a.tenantId, id).deleted);
        BatchState batch;
        QVERIFY(Export_Invoices(context, list, batch, {}));
        QCOMPARE(w.dialogs().count(), 1);
        QCOMPARE(w.dialogs().last().text, QStringLiteral("These documents were deleted after the list was loaded; they are "
                                                         "not exported:\n") + numbers.mid(1).join(QLatin1Char('\n')));
        QVERIFY(w.dialogs().last().scrolls);
        QCOMPARE(w.ledger("AR0032", QString(), {"IDINVC"}).size(), 1);
    }
};

TENMORA_TEST(TestLedgerDeletion)

}

#include "tst_LedgerDeletion.moc"
