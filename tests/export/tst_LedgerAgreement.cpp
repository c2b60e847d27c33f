#include "tests/export/ExportTestSupport.h"
#include "tests/support/TestRegistry.h"

#include "platform/accounting/xapiSession.h"
#include "platform/data/ConnectionPrivate.h"
#include "program/documents/DocumentDetails.h"
#include "program/export/DocumentStamp.h"
#include "program/export/ReceiptExport.h"

#include <QSemaphore>
#include <QSqlDriver>
#include <QTest>
#include <QThread>
#include <cstring>
#include <sqlite3.h>

using namespace ledgerexport;

namespace agreement {

const QDate InMarch(2026, 3, 1);
const QDate InApril(2026, 4, 1);

// One document of a family, ready to export, and how a change on another workstation alters it.
struct Document
{
    ExportKind family = ExportKind::Rents;
    QString table;
    int id = 0;
    ExportOptions options;
    QString change;             // the statements that change it, run in order
    QList<QVariantList> changeValues;
    QStringList ledgerSays;     // what the box names of the ledger's copy
    QStringList companySays;    // and of the company's document
    int receiptType = 0;        // a receipt's transaction type; 0 for an invoice
};

QString shown(const char *text)
{
    return money(text).toCurrencyString();
}

// DOC-1 of the kind named, with the documents it pays exported and posted first.
Document documentOf(ExportWorld &w, const QString &kind, const QString &change, const dbtest::Tenancy &a)
{
    Document d;
    d.options = ExportWorld::receiptOptions();
    d.table = QStringLiteral("Payments");
    d.family = ExportKind::Payments;
    const auto update = [&](const QString &sql, const QVariantList &values) {
        d.change += sql + QLatin1Char('\n');
        d.changeValues.append(values);
    };
    if (kind == "rent" || kind == "charge" || kind == "credit note" || kind == "prepayment") {
        const char *before = kind == "rent" ? "700" : kind == "charge" ? "70" : kind == "credit note" ? "20" : "75";
        const char *after = kind == "rent" ? "800" : kind == "charge" ? "80" : kind == "credit note" ? "30" : "80";
        if (kind == "rent") {
            d.family = ExportKind::Rents;
            d.id = w.rent(a, "DOC-1", before, InMarch);
        } else if (kind == "charge") {
            d.family = ExportKind::Charges;
            d.id = w.charge(a, "DOC-1", before, 0, InMarch, InMarch.addDays(10));
        } else if (kind == "credit note") {
            d.family = ExportKind::CreditNotes;
            d.id = w.creditNote(a, "DOC-1", before, InMarch);
        } else {
            d.family = ExportKind::Prepayments;
            d.id = w.prepayment(a, "DOC-1", before, InMarch);
            d.receiptType = 3;
        }
        d.table = documentColumns(d.family).table;
        if (isInvoiceFamily(d.family))
            d.options = ExportWorld::options();
        update(QStringLiteral("UPDATE [%1] SET [Amount] = ? WHERE [ID] = ?;").arg(d.table), {money(after).raw(), d.id});
        d.ledgerSays << shown(before);
        d.companySays << shown(after);
        return d;
    }
    if (kind == "cash") {
        d.options.accrual = false;
        d.id = w.payment(a, "DOC-1", "600.35", InApril);
        d.receiptType = 5;
        update(QStringLiteral("UPDATE [Payments] SET [Amount] = ? WHERE [ID] = ?;"), {money("600").raw(), d.id});
        d.ledgerSays << shown("600.35");
        d.companySays << shown("600");
        return d;
    }
    // A payment over two rents, new money or spending a credit note.
    const int r1 = w.rent(a, "R-1", "400", InMarch);
    const int r2 = w.rent(a, "R-2", "400", InMarch);
    w.exportAndPost(ExportKind::Rents);
    const bool applied = kind == "apply document";
    int credit = 0;
    if (applied) {
        credit = w.creditNote(a, "CN-1", "450.25", InMarch);
        w.exportAndPost(ExportKind::CreditNotes);
    }
    d.receiptType = applied ? 4 : 1;
    d.id = w.payment(a, "DOC-1", "250.25", InApril, applied ? 1 : 0, QVariant(), credit);
    w.allocate(d.id, "Rents", r1, "150.25");
    w.allocate(d.id, "Rents", r2, "100");
    const QString line = QStringLiteral("UPDATE [PaymentDetails] SET [AMOUNT] = ? WHERE [Payments_ID] = ? AND [Rents_ID] = ?;");
    if (change == "amount") {
        update(line, {money("350.25").raw(), d.id, r1});
        update(QStringLiteral("UPDATE [Payments] SET [Amount] = ? WHERE [ID] = ?;"), {money("450.25").raw(), d.id});
        d.ledgerSays << shown("250.25") << QStringLiteral("R-1 ") + shown("150.25");
        d.companySays << shown("450.25") << QStringLiteral("R-1 ") + shown("350.25");
    } else {
        // Divided again, to the same total.
        update(line, {money("100").raw(), d.id, r1});
        update(line, {money("150.25").raw(), d.id, r2});
        d.ledgerSays << QStringLiteral("R-1 ") + shown("150.25") + QStringLiteral(", R-2 ") + shown("100.00");
        d.companySays << QStringLiteral("R-1 ") + shown("100.00") + QStringLiteral(", R-2 ") + shown("150.25");
    }
    return d;
}

bool runChange(data::Connection &c, const Document &d)
{
    const QStringList statements = d.change.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (int i = 0; i < statements.size(); ++i) {
        if (!dbtest::exec(c, statements.at(i), d.changeValues.at(i)))
            return false;
    }
    return true;
}

// How many entries of the ledger hold DOC-1.
int ledgerCopies(ExportWorld &w, const Document &d)
{
    if (d.receiptType == 0)
        return int(w.ledger("AR0032", QStringLiteral("IDINVC = DOC-1"), {"IDINVC"}).size());
    int copies = 0;
    for (const QVariantMap &r : w.ledger("AR0042", QString(), {"RMITTYPE", "IDRMIT", "TEXTRMIT"})) {
        if (r["RMITTYPE"].toInt() == d.receiptType
            && (r["IDRMIT"].toString() == QLatin1String("DOC-1") || r["TEXTRMIT"].toString() == QLatin1String("DOC-1")))
            ++copies;
    }
    return copies;
}

bool exportOnce(ExportWorld &w, ExportContext &context, ExportList &list, BatchState &batch)
{
    QVector<BatchState> batches;
    if (!w.loadReady(list, context))
        return false;
    return isInvoiceFamily(context.kind) ? Export_Invoices(context, list, batch, {})
                                         : Export_Receipts(context, list, batch, batches);
}

// The row of DOC-1 in a list.
int rowOf(ExportList &list)
{
    for (int r = 0; r < list.count(); ++r) {
        if (list.value(r, QStringLiteral("ID")).isValid()
            && (list.cells(r).value(5) == QLatin1String("DOC-1")))
            return r;
    }
    return -1;
}


// The re-division Document Details saves: the payment's amount and its part of the rent lowered
// together, on another workstation's connection.
bool redivide(data::Connection &other, int paymentId, const char *amount)
{
    documents::DocumentKeys keys;
    keys.paymentId = paymentId;
    documents::DocumentView view;
    QString failed;
    if (!documents::loadDocument(other, keys, &view, &failed) || view.invoices.size() != 1)
        return false;
    QVector<documents::InvoiceAllocation> invoices = view.invoices;
    invoices[0].applied = money(amount);
    documents::DocumentChange change;
    change.date = view.date;
    change.amount = money(amount);
    change.typeId = view.typeId;
    change.comment = view.comment;
    return documents::updateDocument(other, view, change, invoices, QStringLiteral("OTHER"), &failed);
}

// Runs `step` once, on this thread, just before the company connection starts a statement
// whose text holds `marker`: on SQLite another workstation's commit lands exactly there.
class BeforeStatement
{
public:
    BeforeStatement(data::Connection &connection, const char *marker, std::function<void()> step)
        : m_marker(marker), m_step(std::move(step))
    {
        const QVariant handle = connection.d_ptr()->db.driver()->handle();
        if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
            m_handle = *static_cast<sqlite3 *const *>(handle.constData());
        if (m_handle)
            sqlite3_trace_v2(m_handle, SQLITE_TRACE_STMT, &BeforeStatement::traced, this);
    }
    ~BeforeStatement()
    {
        if (m_handle)
            sqlite3_trace_v2(m_handle, 0, nullptr, nullptr);
    }
    bool ran() const { return m_ran; }

private:
    static int traced(unsigned, void *context, void *, void *text)
    {
        auto *self = static_cast<BeforeStatement *>(context);
        const char *sql = static_cast<const char *>(text);
        if (!self->m_ran && sql && std::strstr(sql, self->m_marker)) {
            self->m_ran = true;
            self->m_step();
        }
        return 0;
    }

    sqlite3 *m_handle = nullptr;
    const char *m_marker;
    std::function<void()> m_step;
    bool m_ran = false;
};

// On a server another workstation's transaction holds the allocations while the export reads
// the payments, and commits a moment later: a read that is not held together then takes the
// payment as it was and the split as it became.
class RedividingWorkstation : public QThread
{
public:
    RedividingWorkstation(const QString &connectionString, int paymentId)
        : m_connectionString(connectionString), m_paymentId(paymentId)
    {
    }
    QSemaphore changed;
    bool done = false;

protected:
    void run() override
    {
        data::Connection other;
        bool ok = other.open(m_connectionString);
        {
            data::Transaction held(other);
            ok = ok && held.isActive()
                 && other.execute(QStringLiteral("LOCK TABLE [PaymentDetails] IN ACCESS EXCLUSIVE MODE;"))
                 && redivide(other, m_paymentId, "690.50");
            changed.release();
            if (ok) {
                QThread::msleep(1000);
                ok = held.commit();
            }
        }
        done = ok;
    }

private:
    QString m_connectionString;
    int m_paymentId;
};
}

using namespace agreement;

class TestLedgerAgreement : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A document changed between its ledger write and its stamp (another workstation during the
    // run) or after its stamp was lost is found by what identifies it: it is never written a
    // second time nor stamped in silence; its row fails and the box names both sides, whatever
    // I_BaDup says, until the two are made to agree.
    void aChangedDocumentIsNeitherWrittenAgainNorStampedSilently_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("duplicates");
        QTest::addColumn<bool>("duringTheRun");
        const QList<QPair<QString, QString>> cases{
            {"rent", "amount"},     {"charge", "amount"},         {"credit note", "amount"},
            {"prepayment", "amount"}, {"cash", "amount"},         {"new money", "amount"},
            {"new money", "split"}, {"apply document", "amount"}, {"apply document", "split"}};
        for (const QString &backend : TestDatabase::backends()) {
            for (const auto &c : cases) {
                for (int duplicates : {0, 1}) {
                    for (bool during : {true, false}) {
                        QTest::addRow("%s %s %s, I_BaDup %d, %s", qPrintable(backend), qPrintable(c.first),
                                      qPrintable(c.second), duplicates, during ? "during the run" : "after a lost stamp")
                            << backend << c.first << c.second << duplicates << during;
                    }
                }
            }
        }
    }
    void aChangedDocumentIsNeitherWrittenAgainNorStampedSilently()
    {
        QFETCH(QString, kind);
        QFETCH(QString, change);
        QFETCH(int, duplicates);
        QFETCH(bool, duringTheRun);
        EXPORT_WORLD(w);
        const dbtest::Tenancy a = w.tenancy("1", "T1");
        Document d = documentOf(w, kind, change, a);
        d.options.batchDuplicate = duplicates;
        ExportContext context = w.context(d.family, d.options);
        bool changed = false;
        if (duringTheRun) {
            // Another workstation changes the document once the ledger holds it, before its stamp.
            data::Connection other;
            QVERIFY(w.openAnother(other));
            ExportList first;
            BatchState batch;
            {
                AfterLedgerCommit between(w.session(), [&] { changed = runChange(other, d); });
                QVERIFY(exportOnce(w, context, first, batch));
            }
            QVERIFY(changed);
            QCOMPARE(first.status(rowOf(first)), RowStatus::Failed);
        } else {
            ExportList first;
            BatchState batch;
            QVERIFY(exportOnce(w, context, first, batch));
            QCOMPARE(first.status(rowOf(first)), RowStatus::Exported);
            QVERIFY(dbtest::exec(w.connection(), QStringLiteral("UPDATE [%1] SET [APBatch_ID] = 0 WHERE [ID] = ?;").arg(d.table),
                                 {d.id}));
            QVERIFY(runChange(w.connection(), d));
            QCOMPARE(w.dialogs().count(), 0);
        }
        const auto namesBoth = [&](const QString &text) {
            for (const QString &part : d.ledgerSays + d.companySays) {
                if (!text.contains(part))
                    return false;
            }
            return text.indexOf(d.ledgerSays.first()) < text.indexOf(d.companySays.first());
        };
        if (duringTheRun) {
            QCOMPARE(w.dialogs().count(), 1);
            QVERIFY2(namesBoth(w.dialogs().last().text), qPrintable(w.dialogs().last().text));
        }
        const int boxes = w.dialogs().count();
        QVERIFY(w.signOnAgain());
        context.session = &w.session();
        ExportList again;
        BatchState batch;
        QVERIFY(exportOnce(w, context, again, batch));
        QCOMPARE(again.status(rowOf(again)), RowStatus::Failed);
        QCOMPARE(w.dialogs().count(), boxes + 1);
        QVERIFY2(namesBoth(w.dialogs().last().text), qPrintable(w.dialogs().last().text));
        QCOMPARE(ledgerCopies(w, d), 1);
        QCOMPARE(w.scalar(QStringLiteral("SELECT [APBatch_ID] FROM [%1] WHERE [ID] = ?;").arg(d.table), {d.id}).toInt(), 0);
        QCOMPARE(w.session().errors().count(), 0);
    }

    // The look-up never takes one document for another that the ledger keeps under the same
    // number: a payment numbered like another but for case, a cash receipt of another payer, a
    // charge numbered like the tenant's rent. The second is written; where the ledger refuses it
    // as a duplicate, with I_BaDup 0 its row fails behind the box, unstamped.
    void theLookUpTellsDocumentsApart_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("what");
        for (const QString &backend : TestDatabase::backends()) {
            for (const char *what : {"case", "payer", "kind"})
                QTest::addRow("%s %s", qPrintable(backend), what) << backend << QString::fromLatin1(what);
        }
    }
    void theLookUpTellsDocumentsApart()
    {
        QFETCH(QString, what);
        EXPORT_WORLD(w);
        const dbtest::Tenancy a = w.tenancy("1", "T1");
        const dbtest::Tenancy b = w.tenancy("2", "T2");
        ExportOptions options = ExportWorld::receiptOptions();
        ExportKind family = ExportKind::Payments;
        QString table = QStringLiteral("Payments");
        int first = 0, second = 0;
        if (what == "case") {
            const int rent = w.rent(a, "R-1", "700", InMarch);
            QVERIFY(w.exportAndPost(ExportKind::Rents));
            first = w.payment(a, "p-1", "100", InApril);
            w.allocate(first, "Rents", rent, "100");
        } else if (what == "payer") {
            options.accrual = false;
            first = w.payment(a, "C-1", "100", InApril);
        } else {
            family = ExportKind::Rents;
            table = QStringLiteral("Rents");
            options = ExportWorld::options();
            first = w.rent(a, "DOC-1", "70", InMarch);
        }
        options.batchDuplicate = 0;
        ExportContext context = w.context(family, options);
        ExportList list;
        BatchState batch;
        QVERIFY(exportOnce(w, context, list, batch));
        QCOMPARE(list.status(0), RowStatus::Exported);
        const QString firstTable = table;
        if (what == "case") {
            second = w.payment(a, "P-1", "100", InApril);
            w.allocate(second, "Rents", w.scalar(QStringLiteral("SELECT [ID] FROM [Rents];")).toInt(), "100");
        } else if (what == "payer") {
            // Numbers are the company's own: another payer's differs at least in case.
            second = w.payment(b, "c-1", "100", InApril);
        } else {
            family = ExportKind::Charges;
            table = QStringLiteral("Charges");
            second = w.charge(a, "DOC-1", "70", 0, InMarch, QDate());
            context = w.context(family, options);
        }
        ExportList again;
        QVERIFY(exportOnce(w, context, again, batch));
        QVERIFY2(again.count() == 1, qPrintable(QStringLiteral("%1 listed of %2 waiting").arg(again.count())
            .arg(w.scalar(QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE [APBatch_ID] = 0;").arg(table)).toInt())));
        QVERIFY(w.scalar(QStringLiteral("SELECT [APBatch_ID] FROM [%1] WHERE [ID] = ?;").arg(firstTable), {first}).toInt() != 0);
        if (what == "payer") {
            // Cash receipts tied to no customer may share a number: the other payer's is written.
            QCOMPARE(again.status(0), RowStatus::Exported);
            QCOMPARE(w.dialogs().count(), 0);
            QCOMPARE(w.ledger("AR0042", QStringLiteral("IDRMIT = C-1"), {"TEXTPAYOR"}).size(), 2);
            return;
        }
        QCOMPARE(again.status(0), RowStatus::Failed);
        QCOMPARE(w.dialogs().count(), 1);
        QVERIFY2(w.dialogs().last().text.contains("already exists"), qPrintable(w.dialogs().last().text));
        QCOMPARE(w.scalar(QStringLiteral("SELECT [APBatch_ID] FROM [%1] WHERE [ID] = ?;").arg(table), {second}).toInt(), 0);
    }

    // Two payments (or prepayments) numbered alike but for case, with the same values and both
    // stamps lost, exported in one run: the ledger's one copy goes to one of them only; the
    // other meets the ledger's duplicate rule, so with I_BaDup 0 it fails, unstamped, behind the
    // ledger's box.
    void aCasePairInOneRunNeverSharesOneCopy_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<bool>("prepayments");
        QTest::addColumn<int>("duplicates");
        for (const QString &backend : TestDatabase::backends()) {
            for (bool prepayments : {false, true}) {
                for (int duplicates : {0, 1})
                    QTest::addRow("%s %s, I_BaDup %d", qPrintable(backend), prepayments ? "prepayments" : "payments",
                                  duplicates)
                        << backend << prepayments << duplicates;
            }
        }
    }
    void aCasePairInOneRunNeverSharesOneCopy()
    {
        QFETCH(bool, prepayments);
        QFETCH(int, duplicates);
        EXPORT_WORLD(w);
        const dbtest::Tenancy a = w.tenancy("1", "T1");
        const ExportKind family = prepayments ? ExportKind::Prepayments : ExportKind::Payments;
        const QString table = documentColumns(family).table;
        int rent = 0;
        if (!prepayments) {
            rent = w.rent(a, "R-1", "700", InMarch);
            QVERIFY(w.exportAndPost(ExportKind::Rents));
        }
        const auto document = [&](const QString &number) {
            if (prepayments)
                return w.prepayment(a, number, "75", InApril);
            const int id = w.payment(a, number, "100", InApril);
            w.allocate(id, "Rents", rent, "100");
            return id;
        };
        const QString lower = prepayments ? QStringLiteral("pp-1") : QStringLiteral("p-1");
        const int first = document(lower);
        ExportOptions options = ExportWorld::receiptOptions();
        options.batchDuplicate = duplicates;
        ExportContext context = w.context(family, options);
        ExportList list;
        BatchState batch;
        QVERIFY(exportOnce(w, context, list, batch));
        QCOMPARE(list.status(0), RowStatus::Exported);
        const int second = document(lower.toUpper());
        // Both stamps lost: the one the ledger took and the one its duplicate rule counted.
        QVERIFY(dbtest::exec(w.connection(), QStringLiteral("UPDATE [%1] SET [APBatch_ID] = 0;").arg(table)));
        QVERIFY(w.signOnAgain());
        context.session = &w.session();
        ExportList both;
        QVERIFY(exportOnce(w, context, both, batch));
        QCOMPARE(both.count(), 2);
        const auto stampOf = [&](int id) {
            return w.scalar(QStringLiteral("SELECT [APBatch_ID] FROM [%1] WHERE [ID] = ?;").arg(table), {id}).toInt();
        };
        QCOMPARE(w.ledger("AR0042", QStringLiteral("IDRMIT = %1").arg(lower.toUpper()), {"IDRMIT"}).size(), 1);
        const int stamped = int(stampOf(first) != 0) + int(stampOf(second) != 0);
        if (duplicates == 0) {
            QCOMPARE(stamped, 1);
            QCOMPARE(w.dialogs().count(), 1);
            QVERIFY2(w.dialogs().last().text.contains("already exists"), qPrintable(w.dialogs().last().text));
            int failed = 0;
            for (int r = 0; r < both.count(); ++r)
                failed += both.status(r) == RowStatus::Failed ? 1 : 0;
            QCOMPARE(failed, 1);
        } else {
            QCOMPARE(stamped, 2);
            QCOMPARE(w.dialogs().count(), 0);
        }
        QCOMPARE(w.session().errors().count(), 0);
    }

    // A payment re-divided at another workstation, its amount and its part of the rent lowered
    // together, while the export reads it: the ledger gets the payment as it stood at one
    // moment, its received amount all applied, never the old amount with the new split. When
    // the stamp then finds it changed, the box names each side's own split.
    void aRedividedPaymentGoesAsItStoodAtOneMoment_data() { TestDatabase::addBackendData(); }
    void aRedividedPaymentGoesAsItStoodAtOneMoment()
    {
        EXPORT_WORLD(w);
        const dbtest::Tenancy a = w.tenancy("1", "T1");
        const int rent = w.rent(a, "T1-0526", "700.50", InMarch);
        QVERIFY(w.exportAndPost(ExportKind::Rents));
        const int payment = w.payment(a, "0179", "700.50", InApril);
        w.allocate(payment, "Rents", rent, "700.50");
        ExportContext context = w.context(ExportKind::Payments, ExportWorld::receiptOptions());
        ExportList list;
        QVERIFY(w.loadReady(list, context));
        BatchState batch;
        QVector<BatchState> batches;
        if (w.connection().backend() == data::Backend::SQLite) {
            data::Connection other;
            QVERIFY(w.openAnother(other));
            bool redivided = false;
            BeforeStatement between(w.connection(), "ExportAllocations",
                                    [&] { redivided = redivide(other, payment, "690.50"); });
            QVERIFY(Export_Receipts(context, list, batch, batches));
            QVERIFY(between.ran());
            QVERIFY(redivided);
        } else {
            RedividingWorkstation other(w.connectionString(), payment);
            other.start();
            other.changed.acquire();
            QVERIFY(Export_Receipts(context, list, batch, batches));
            QVERIFY(other.wait(10000));
            QVERIFY(other.done);
        }
        const auto receipts = w.ledger("AR0042", QStringLiteral("IDRMIT = 0179"), {"AMTRMIT"});
        QCOMPARE(receipts.size(), 1);
        Currency applied;
        for (const QVariantMap &line : w.ledger("AR0044", QString(), {"AMTPAYM"}))
            applied += *Currency::fromPlainString(line["AMTPAYM"].toString());
        QCOMPARE(applied, *Currency::fromPlainString(receipts.first()["AMTRMIT"].toString()));
        if (list.status(0) == RowStatus::Exported) {
            QCOMPARE(w.dialogs().count(), 0);
            return;
        }
        QCOMPARE(list.status(0), RowStatus::Failed);
        QCOMPARE(w.dialogs().count(), 1);
        const QString box = w.dialogs().last().text;
        QVERIFY2(box.contains(QStringLiteral("0179 is in the accounting company at %1 applied to T1-0526 %1, but here at "
                                             "%2 applied to T1-0526 %2.")
                                  .arg(shown("700.50"), shown("690.50"))),
                 qPrintable(box));
    }

    // A stop between the ledger's commit and the stamps, with the company posting its batches at
    // once: the next export stamps the documents with the batch that holds them and posts that
    // batch; the run's own batch, left empty, is neither posted nor recorded as posted.
    void aStopBeforeTheStampsLeavesEveryDocumentInAPostedBatch_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<bool>("receipts");
        for (const QString &backend : TestDatabase::backends()) {
            QTest::addRow("%s rents", qPrintable(backend)) << backend << false;
            QTest::addRow("%s prepayments", qPrintable(backend)) << backend << true;
        }
    }
    void aStopBeforeTheStampsLeavesEveryDocumentInAPostedBatch()
    {
        QFETCH(bool, receipts);
        EXPORT_WORLD(w);
        const dbtest::Tenancy a = w.tenancy("1", "T1");
        const ExportKind family = receipts ? ExportKind::Prepayments : ExportKind::Rents;
        const QString table = documentColumns(family).table;
        QList<int> ids;
        for (const char *number : {"DOC-1", "DOC-2"})
            ids << (receipts ? w.prepayment(a, number, "75", InMarch) : w.rent(a, number, "700", InMarch));
        ExportOptions options = receipts ? ExportWorld::receiptOptions() : ExportWorld::options();
        options.batch = 0;
        options.batchPost = 0;
        options.receiptBatch = 0;
        options.receiptPost = 0;
        ExportContext context = w.context(family, options);
        ExportList first;
        BatchState holding;
        QVERIFY(exportOnce(w, context, first, holding));
        // The stop: the ledger holds both, their open batch among them, and no stamp is on disk.
        QVERIFY(dbtest::exec(w.connection(), QStringLiteral("UPDATE [%1] SET [APBatch_ID] = 0;").arg(table)));
        QVERIFY(w.signOnAgain());
        options.batchPost = 1;
        options.receiptPost = 1;
        context = w.context(family, options);
        ExportList again;
        BatchState made;
        QVERIFY(exportOnce(w, context, again, made));
        QCOMPARE(w.dialogs().count(), 0);
        for (int r = 0; r < again.count(); ++r)
            QCOMPARE(again.status(r), RowStatus::Exported);
        for (int id : ids)
            QCOMPARE(w.scalar(QStringLiteral("SELECT [APBatch_ID] FROM [%1] WHERE [ID] = ?;").arg(table), {id}).toInt(),
                     holding.batchId);
        QCOMPARE(w.scalar(QStringLiteral("SELECT [Posted] FROM [APBatch] WHERE [ID] = ?;"), {holding.batchId}).toInt(), 1);
        // Only the batch that holds the documents is posted, in the ledger and in the register.
        QCOMPARE(w.scalar(QStringLiteral("SELECT COUNT(*) FROM [APBatch] WHERE [Posted] = 1;")).toInt(), 1);
        const QString batchView = receipts ? QStringLiteral("AR0041") : QStringLiteral("AR0031");
        const QString status = receipts ? QStringLiteral("BATCHSTAT") : QStringLiteral("BTCHSTTS");
        for (const QVariantMap &batch : w.ledger(batchView, QString(), {"CNTBTCH", status}))
            QCOMPARE(batch[status].toInt() == 3, batch["CNTBTCH"].toInt() == holding.number);
    }

    // Two workstations export one family at once: the second finds the documents exported by
    // the first and says so once, quietly, in one box; nothing is written twice.
    void twoWorkstationsExportingAtOnceSayItOnce_data() { TestDatabase::addBackendData(); }
    void twoWorkstationsExportingAtOnceSayItOnce()
    {
        EXPORT_WORLD(w);
        const dbtest::Tenancy a = w.tenancy("1", "T1");
        for (const char *number : {"R-1", "R-2", "R-3"})
            w.rent(a, number, "700", InMarch);
        data::Connection other;
        QVERIFY(w.openAnother(other));
        const auto otherSession = w.company().signOn();
        QVERIFY(otherSession);
        ExportContext mine = w.context(ExportKind::Rents);
        ExportContext theirs = w.context(ExportKind::Rents);
        theirs.connection = &other;
        theirs.session = otherSession.get();
        theirs.status = {};
        ExportList theirList;
        QVERIFY(w.loadReady(theirList, theirs));
        ExportList myList;
        QVERIFY(w.loadReady(myList, mine));
        // The other workstation exports the whole list just as this one starts writing.
        bool ran = false;
        mine.status = [&](const QString &text) {
            if (ran || !text.startsWith(QLatin1String("Exporting Rent")))
                return;
            ran = true;
            BatchState theirBatch;
            QVERIFY(Export_Invoices(theirs, theirList, theirBatch, {}));
        };
        BatchState myBatch;
        QVERIFY(Export_Invoices(mine, myList, myBatch, {}));
        QVERIFY(ran);
        for (int r = 0; r < 3; ++r) {
            QCOMPARE(theirList.status(r), RowStatus::Exported);
            QCOMPARE(myList.status(r), RowStatus::Exported);
        }
        QCOMPARE(w.dialogs().count(), 1);
        QCOMPARE(w.dialogs().last().text,
                 QStringLiteral("3 of the selected documents were exported at another workstation meanwhile; they are "
                                "marked exported here."));
        QCOMPARE(w.ledger("AR0032", QString(), {"IDINVC"}).size(), 3);
    }

    // Two export screens of one workstation list the same rents. The second to export finds
    // those the first stamped and says they went from another screen of this workstation; one
    // another workstation exported in between is still said to be theirs, in the same box.
    void aSecondExportScreenSaysWhoExportedMeanwhile_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<bool>("otherWorkstation");
        QTest::addColumn<QString>("said");
        const QString here = QStringLiteral("2 of the selected documents were exported by another export screen of "
                                            "this workstation meanwhile; they are marked exported here.");
        const QString away = QStringLiteral("1 of the selected documents was exported at another workstation "
                                            "meanwhile; it is marked exported here.");
        for (const QString &backend : TestDatabase::backends()) {
            QTest::newRow(qPrintable(backend + " one workstation"))
                << backend << false << QStringLiteral("3 of the selected documents were exported by another export "
                                                      "screen of this workstation meanwhile; they are marked "
                                                      "exported here.");
            QTest::newRow(qPrintable(backend + " and another workstation"))
                << backend << true << here + QStringLiteral("\r\n") + away;
        }
    }
    void aSecondExportScreenSaysWhoExportedMeanwhile()
    {
        EXPORT_WORLD(w);
        QFETCH(bool, otherWorkstation);
        QFETCH(QString, said);
        const dbtest::Tenancy a = w.tenancy("1", "T1");
        QList<int> rents;
        for (const char *number : {"R-1", "R-2", "R-3"})
            rents << w.rent(a, number, "700", InMarch);
        const ExportContext firstScreen = w.context(ExportKind::Rents);
        const ExportContext secondScreen = w.context(ExportKind::Rents);
        ExportList firstList;
        ExportList secondList;
        QVERIFY(w.loadReady(firstList, firstScreen));
        QVERIFY(w.loadReady(secondList, secondScreen));
        // Leaves ready in `list` only the rents `keep` names.
        const auto keepOnly = [](ExportList &list, const QList<int> &keep) {
            for (int r = 0; r < list.count(); ++r) {
                if (!keep.contains(list.documentId(r)))
                    QVERIFY(list.toggle(r));
            }
        };
        data::Connection other;
        std::unique_ptr<accounting::xapiSession> otherSession;
        if (otherWorkstation) {
            QVERIFY(w.openAnother(other));
            otherSession = w.company().signOn();
            QVERIFY(otherSession);
            ExportContext theirs = w.context(ExportKind::Rents);
            theirs.connection = &other;
            theirs.session = otherSession.get();
            ExportList theirList;
            QVERIFY(w.loadReady(theirList, theirs));
            keepOnly(theirList, {rents.last()});
            BatchState theirBatch;
            QVERIFY(Export_Invoices(theirs, theirList, theirBatch, {}));
            keepOnly(firstList, rents.mid(0, 2));
        }
        BatchState firstBatch;
        QVERIFY(Export_Invoices(firstScreen, firstList, firstBatch, {}));
        QCOMPARE(w.dialogs().count(), 0);
        BatchState secondBatch;
        QVERIFY(Export_Invoices(secondScreen, secondList, secondBatch, {}));
        for (int r = 0; r < 3; ++r)
            QCOMPARE(secondList.status(r), RowStatus::Exported);
        QCOMPARE(w.dialogs().count(), 1);
        QCOMPARE(w.dialogs().last().text, said);
        QCOMPARE(w.ledger("AR0032", QString(), {"IDINVC"}).size(), 3);
    }
};

TENMORA_TEST(TestLedgerAgreement)
#include "tst_LedgerAgreement.moc"
