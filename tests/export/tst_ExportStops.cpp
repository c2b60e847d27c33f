#include "tests/export/ExportTestSupport.h"
#include "tests/support/ChildWorkstation.h"
#include "tests/support/TestRegistry.h"

#include "program/export/ReceiptExport.h"

#include <QTest>

using namespace ledgerexport;

namespace stops {

const QDate InMarch(2026, 3, 1);

// One family's documents and batches as these tests see them.
struct Family
{
    ExportKind kind = ExportKind::Rents;
    QString table;
    QString batchView;      // the ledger's batches of the family's side
    QString batchStatus;
    QString batchType;
    QString progress;       // how the export names one of its documents while writing it
    ExportOptions options;

    static Family of(const QString &name)
    {
        Family f;
        if (name == QLatin1String("rents")) {
            f.options = ExportWorld::options();
            f.batchView = QStringLiteral("AR0031");
            f.batchStatus = QStringLiteral("BTCHSTTS");
            f.batchType = QStringLiteral("BTCHTYPE");
            f.progress = QStringLiteral("Exporting Rent: %1...");
        } else {
            f.kind = name == QLatin1String("prepayments") ? ExportKind::Prepayments : ExportKind::Payments;
            f.options = ExportWorld::receiptOptions();
            f.options.accrual = false;
            f.batchView = QStringLiteral("AR0041");
            f.batchStatus = QStringLiteral("BATCHSTAT");
            f.batchType = QStringLiteral("BATCHTYPE");
            f.progress = QStringLiteral("Exporting Payment: %1...");
        }
        f.table = documentColumns(f.kind).table;
        return f;
    }
    bool invoices() const { return isInvoiceFamily(kind); }
};

int document(ExportWorld &w, const Family &f, const dbtest::Tenancy &t, const QString &number)
{
    switch (f.kind) {
    case ExportKind::Rents: return w.rent(t, number, "700", InMarch);
    case ExportKind::Prepayments: return w.prepayment(t, number, "75", InMarch);
    default: return w.payment(t, number, "600.35", InMarch);
    }
}

bool exportReady(ExportWorld &w, ExportContext &context, ExportList &list)
{
    if (!w.loadReady(list, context))
        return false;
    BatchState batch;
    QVector<BatchState> batches;
    return isInvoiceFamily(context.kind) ? Export_Invoices(context, list, batch, {})
                                         : Export_Receipts(context, list, batch, batches);
}

// The ledger's batches of the family's side that an export made (the company's own entered
// batch aside), and those of them not posted.
QList<QVariantMap> exportBatches(ExportWorld &w, const Family &f)
{
    QList<QVariantMap> made;
    for (const QVariantMap &batch : w.ledger(f.batchView, QString(), {"CNTBTCH", f.batchStatus, f.batchType})) {
        if (batch[f.batchType].toInt() == 2)
            made.append(batch);
    }
    return made;
}

QList<int> unpostedBatches(ExportWorld &w, const Family &f)
{
    QList<int> open;
    for (const QVariantMap &batch : exportBatches(w, f)) {
        if (batch[f.batchStatus].toInt() != 3)
            open.append(batch["CNTBTCH"].toInt());
    }
    return open;
}

int ledgerBatches(ExportWorld &w, const Family &f)
{
    return int(exportBatches(w, f).size());
}

class TestExportStops : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // An export killed during a later group of its run, or while it posts, with the company
    // posting its batches at once: the next export, also one with nothing new to write, first
    // posts the batch the stopped one left open with only stamped documents in it, and says so;
    // afterwards no batch is left open and every document is in the ledger once. A stop between
    // the ledger's posting and the register's mark leaves a register row unmarked, which the
    // next export marks without a word.
    void aStoppedExportLeavesNoOpenBatchBehind_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("where");
        for (const QString &backend : TestDatabase::backends()) {
            for (const char *family : {"rents", "cash payments"}) {
                for (const char *where : {"during the second group", "during posting",
                                          "during posting, nothing new after", "before the posting mark"})
                    QTest::addRow("%s %s, %s", qPrintable(backend), family, where) << backend << family << where;
            }
        }
    }
    void aStoppedExportLeavesNoOpenBatchBehind()
    {
        QFETCH(QString, family);
        QFETCH(QString, where);
        EXPORT_WORLD(w);
        const Family f = Family::of(family);
        const dbtest::Tenancy a = w.tenancy("1", "T1");
        QList<int> ids;
        for (const char *number : {"D-1", "D-2", "D-3"})
            ids << document(w, f, a, QString::fromLatin1(number));
        ExportOptions posting = f.options;
        posting.batchPost = 1;
        posting.receiptPost = 1;
        if (where == QLatin1String("before the posting mark")) {
            ExportContext context = w.context(f.kind, posting);
            ExportList list;
            QVERIFY(exportReady(w, context, list));
            QVERIFY(dbtest::exec(w.connection(), QStringLiteral("UPDATE [APBatch] SET [Posted] = 0;")));
        } else {
            // The first group closes after D-1; the stop comes while D-2 waits in the second.
            const bool inGroup = where == QLatin1String("during the second group");
            QString why;
            QVERIFY2(killWhereItStops(QStringLiteral(EXPORT_CHILD),
                                      {w.connectionString(), w.company().companyId(), family,
                                       inGroup ? f.progress.arg(QStringLiteral("D-2")) : QString(),
                                       inGroup ? f.progress.arg(QStringLiteral("D-3")) : QStringLiteral("Posting Batch")},
                                      why),
                     qPrintable(why));
            const int stamped = w.scalar(QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE [APBatch_ID] <> 0;").arg(f.table)).toInt();
            QCOMPARE(stamped, inGroup ? 1 : 3);
            QCOMPARE(unpostedBatches(w, f).size(), 1);
        }
        const QList<int> leftOpen = unpostedBatches(w, f);
        QVERIFY(w.signOnAgain());
        if (!where.endsWith(QLatin1String("nothing new after")))
            ids << document(w, f, a, QStringLiteral("D-4"));
        ExportContext context = w.context(f.kind, posting);
        ExportList list;
        QVERIFY(exportReady(w, context, list));
        for (int r = 0; r < list.count(); ++r)
            QCOMPARE(list.status(r), RowStatus::Exported);
        if (leftOpen.isEmpty()) {
            QCOMPARE(w.dialogs().count(), 0);
        } else {
            QCOMPARE(w.dialogs().count(), 1);
            QCOMPARE(w.dialogs().last().text,
                     QStringLiteral("Batch %1 of the accounting company held only documents marked exported here and was "
                                    "still open: it is posted now.").arg(leftOpen.first()));
        }
        QCOMPARE(unpostedBatches(w, f), QList<int>());
        QCOMPARE(w.scalar(QStringLiteral("SELECT COUNT(*) FROM [APBatch] WHERE [Posted] = 0;")).toInt(), 0);
        QCOMPARE(w.scalar(QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE [APBatch_ID] = 0;").arg(f.table)).toInt(), 0);
        const QString header = f.invoices() ? QStringLiteral("AR0032") : QStringLiteral("AR0042");
        const QString number = f.invoices() ? QStringLiteral("IDINVC") : QStringLiteral("IDRMIT");
        QCOMPARE(w.ledger(header, QString(), {number}).size(), ids.size());
        QCOMPARE(w.session().errors().count(), 0);
    }

    // A cash receipt c-1 whose export is killed after its record of the ledger's copy and before
    // the ledger's commit; then its twin C-1 (same payer, number alike but for case) is made and
    // both are exported, C-1's copy landing in the batch number the stopped export's record
    // names. That record proves nothing: c-1 is not marked exported on C-1's copy (no copy
    // carries two documents), and c-1, unless it got a copy of its own, can be deleted.
    void aRecordOfACopyNeverKeptProvesNothing_data() { TestDatabase::addBackendData(); }
    void aRecordOfACopyNeverKeptProvesNothing()
    {
        EXPORT_WORLD(w);
        const Family f = Family::of(QStringLiteral("cash payments"));
        const dbtest::Tenancy a = w.tenancy("1", "T1");
        const int lower = document(w, f, a, QStringLiteral("c-1"));
        QString why;
        QVERIFY2(killWhereItStops(QStringLiteral(EXPORT_CHILD),
                                  {w.connectionString(), w.company().companyId(), QStringLiteral("cash payments"),
                                   QString(), QStringLiteral("before the ledger commit")},
                                  why),
                 qPrintable(why));
        QCOMPARE(w.scalar(QStringLiteral("SELECT COUNT(*) FROM [LedgerClaims];")).toInt(), 1);
        QCOMPARE(w.ledger(QStringLiteral("AR0042"), QString(), {"IDRMIT"}).size(), 0);
        QVERIFY(w.signOnAgain());
        const int upper = document(w, f, a, QStringLiteral("C-1"));
        ExportOptions posting = f.options;
        posting.batchDuplicate = 0;
        posting.batchPost = 1;
        posting.receiptPost = 1;
        ExportContext context = w.context(f.kind, posting);
        ExportList list;
        QVERIFY(exportReady(w, context, list));
        const QString stampOf = QStringLiteral("SELECT [APBatch_ID] FROM [Payments] WHERE [ID] = ?;");
        QVERIFY(w.scalar(stampOf, {upper}).toInt() != 0);
        const int stamped = w.scalar(QStringLiteral("SELECT COUNT(*) FROM [Payments] WHERE [APBatch_ID] <> 0;")).toInt();
        const int copies = int(w.ledger(QStringLiteral("AR0042"), QString(), {"IDRMIT"}).size());
        QVERIFY2(stamped <= copies, qPrintable(QStringLiteral("%1 receipts marked exported on %2 copies").arg(stamped).arg(copies)));
        if (w.scalar(stampOf, {lower}).toInt() == 0) {
            w.session().errors().clear();
            const documents::Deletion deletion
                = deleteDocument(w.connection(), w.session(), f.kind, posting, a.tenantId, lower);
            QVERIFY(deletion.deleted);
            QCOMPARE(w.scalar(QStringLiteral("SELECT COUNT(*) FROM [Payments] WHERE [ID] = ?;"), {lower}).toInt(), 0);
        }
    }

    // A run that writes nothing new (it only stamps again what a lost stamp left unmarked, or
    // it is the second of two workstations exporting one list) records no batch, neither in
    // the company nor in the ledger, however often it runs.
    void runsThatWriteNothingNewRecordNoBatch_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("run");
        for (const QString &backend : TestDatabase::backends()) {
            for (const char *family : {"rents", "prepayments"}) {
                for (const char *run : {"stamping again after a lost stamp", "the second of two workstations"})
                    QTest::addRow("%s %s, %s", qPrintable(backend), family, run) << backend << family << run;
            }
        }
    }
    void runsThatWriteNothingNewRecordNoBatch()
    {
        QFETCH(QString, family);
        QFETCH(QString, run);
        EXPORT_WORLD(w);
        const Family f = Family::of(family);
        const dbtest::Tenancy a = w.tenancy("1", "T1");
        for (const char *number : {"D-1", "D-2"})
            document(w, f, a, QString::fromLatin1(number));
        const bool second = run == QLatin1String("the second of two workstations");
        ExportContext context = w.context(f.kind, f.options);
        // The other workstation read its list before this one exported it.
        data::Connection other;
        QVERIFY(w.openAnother(other));
        const auto otherSession = w.company().signOn();
        QVERIFY(otherSession);
        ExportContext theirs = w.context(f.kind, f.options);
        theirs.connection = &other;
        theirs.session = otherSession.get();
        ExportList late;
        if (second)
            QVERIFY(w.loadReady(late, theirs));
        ExportList first;
        QVERIFY(exportReady(w, context, first));
        const int registered = w.scalar(QStringLiteral("SELECT COUNT(*) FROM [APBatch];")).toInt();
        const int batches = ledgerBatches(w, f);
        QCOMPARE(registered, 1);
        QCOMPARE(batches, 1);
        for (int round = 0; round < 3; ++round) {
            ExportList again;
            if (second) {
                BatchState batch;
                QVector<BatchState> made;
                late.selectAll(true);
                QVERIFY(f.invoices() ? Export_Invoices(theirs, late, batch, {})
                                     : Export_Receipts(theirs, late, batch, made));
                for (int r = 0; r < late.count(); ++r)
                    QCOMPARE(late.status(r), RowStatus::Exported);
            } else {
                QVERIFY(dbtest::exec(w.connection(), QStringLiteral("UPDATE [%1] SET [APBatch_ID] = 0;").arg(f.table)));
                QVERIFY(exportReady(w, context, again));
                QCOMPARE(again.count(), 2);
                for (int r = 0; r < again.count(); ++r)
                    QCOMPARE(again.status(r), RowStatus::Exported);
            }
            QCOMPARE(w.scalar(QStringLiteral("SELECT COUNT(*) FROM [APBatch];")).toInt(), registered);
            QCOMPARE(ledgerBatches(w, f), batches);
        }
        QCOMPARE(w.scalar(QStringLiteral("SELECT COUNT(DISTINCT [APBatch_ID]) FROM [%1];").arg(f.table)).toInt(), 1);
    }
};

TENMORA_TEST(TestExportStops)

}

#include "tst_ExportStops.moc"
