#include "tests/export/ExportTestSupport.h"
#include "tests/support/TestRegistry.h"

#include "platform/accounting/xapiSession.h"
#include "program/export/ReceiptExport.h"

#include <QMap>
#include <QTest>

using namespace ledgerexport;

namespace twins {

const QDate InMarch(2026, 3, 1);
const QDate InApril(2026, 4, 1);

// Two receipts of one tenant numbered alike but for case, as the ledger's copies of them stand
// after their first export.
struct Pair
{
    ExportKind family = ExportKind::Payments;
    ExportOptions options = ExportWorld::receiptOptions();
    QMap<QString, int> ids;     // by number
    bool lowerFirst = false;    // the one numbered in small letters came first
};

// A pair's name may end so: the first of it numbered in small letters, its twin in capitals.
const QLatin1String LowerFirst(", lower case first");

// The number of the first of a pair exported apart, or of its twin.
QString pairNumber(const Pair &p, bool first)
{
    const QString number = p.family == ExportKind::Prepayments ? QStringLiteral("PP-1")
                           : p.options.accrual                 ? QStringLiteral("P-1")
                                                               : QStringLiteral("C-1");
    return first != p.lowerFirst ? number : number.toLower();
}

int rentOf(ExportWorld &w, const char *number)
{
    return w.scalar(QStringLiteral("SELECT [ID] FROM [Rents] WHERE [RentNum] = ?;"), {QString::fromLatin1(number)}).toInt();
}

// The pair named: both exported in one run when `together`, else the first alone, the second
// made afterwards.
Pair pairOf(ExportWorld &w, const QString &pairName, const dbtest::Tenancy &a, int duplicates, bool &together)
{
    Pair p;
    p.options.batchDuplicate = duplicates;
    p.lowerFirst = pairName.endsWith(LowerFirst);
    const QString name = p.lowerFirst ? pairName.chopped(LowerFirst.size()) : pairName;
    together = name.startsWith(QLatin1String("apply"));
    // An Apply Document applies R-1, in the ledger; new money pays R-2, which is not, so that
    // nothing but the ledger's copy can keep the payment from being deleted.
    QList<int> credits;
    if (together) {
        w.rent(a, "R-1", "700", InMarch);
        w.exportAndPost(ExportKind::Rents);
        credits << w.creditNote(a, "CN-1", "450.25", InMarch) << w.creditNote(a, "CN-2", "300", InMarch);
        w.exportAndPost(ExportKind::CreditNotes);
    }
    if (name != QLatin1String("prepayments"))
        w.rent(a, "R-2", "700", InMarch);
    const auto payment = [&](const QString &number, int credit) {
        const int id = w.payment(a, number, "100", InApril, credit ? 1 : 0, QVariant(), credit);
        w.allocate(id, "Rents", rentOf(w, credit ? "R-1" : "R-2"), "100");
        p.ids.insert(number, id);
    };
    if (name == QLatin1String("apply a-1, new money A-1")) {
        payment("a-1", credits[0]);
        payment("A-1", 0);
    } else if (name == QLatin1String("apply a-1, apply A-1")) {
        payment("a-1", credits[0]);
        payment("A-1", credits[1]);
    } else if (name == QLatin1String("prepayments")) {
        p.family = ExportKind::Prepayments;
        const QString number = pairNumber(p, true);
        p.ids.insert(number, w.prepayment(a, number, "75", InMarch));
    } else {
        p.options.accrual = name != QLatin1String("cash");
        payment(pairNumber(p, true), 0);
    }
    return p;
}

// The second of a pair exported apart: made after the first went.
void addSecond(ExportWorld &w, Pair &p, const dbtest::Tenancy &a)
{
    const QString number = pairNumber(p, false);
    if (p.family == ExportKind::Prepayments) {
        p.ids.insert(number, w.prepayment(a, number, "75", InMarch));
        return;
    }
    const int id = w.payment(a, number, "100", InApril);
    w.allocate(id, "Rents", rentOf(w, "R-2"), "100");
    p.ids.insert(number, id);
}

bool exportReady(ExportWorld &w, const Pair &p, ExportList &list)
{
    ExportContext context = w.context(p.family, p.options);
    BatchState batch;
    QVector<BatchState> batches;
    return w.loadReady(list, context) && Export_Receipts(context, list, batch, batches);
}

// A receipt entry's key in the ledger: its kind and number, an applied entry's number as typed.
QString entryKey(int type, const QString &number)
{
    return QStringLiteral("%1 %2").arg(type).arg(type == 4 ? number : number.toUpper());
}

// How many of the ledger's receipt entries there are under each key.
QMap<QString, int> ledgerEntries(ExportWorld &w)
{
    QMap<QString, int> entries;
    for (const QVariantMap &r : w.ledger("AR0042", QString(), {"RMITTYPE", "IDRMIT", "TEXTRMIT"})) {
        const int type = r["RMITTYPE"].toInt();
        ++entries[entryKey(type, type == 4 ? r["TEXTRMIT"].toString() : r["IDRMIT"].toString())];
    }
    return entries;
}

class TestLedgerTwins : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Receipts of one tenant numbered alike but for case, their ledger copies in place and a
    // stamp lost, then exported again or one of them deleted: a copy is only ever its own
    // document's (same kind, number, customer or payer). Nothing is written twice (no credit is
    // applied twice), no document is deleted while the ledger holds its copy or marked with
    // another's, and with I_BaDup 0 no copy carries two documents; with I_BaDup 1 the second of
    // a same-kind pair counts as exported under the ledger's duplicate rule.
    void aCopyIsOnlyItsOwnDocuments_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("pair");
        QTest::addColumn<QString>("lost");
        QTest::addColumn<QString>("deleting");     // empty: exported again
        QTest::addColumn<int>("duplicates");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<QStringList>("stamped");   // the numbers marked exported at the end
        QTest::addColumn<int>("boxes");
        struct Case
        {
            const char *pair, *lost, *deleting;
            bool deleted;
            QStringList stampedWithout, stampedWith;   // I_BaDup 0 and 1
            int boxesWithout;
        };
        const QList<Case> cases{
            {"apply a-1, new money A-1", "a-1", "", false, {"A-1", "a-1"}, {"A-1", "a-1"}, 0},
            {"apply a-1, new money A-1", "A-1", "", false, {"A-1", "a-1"}, {"A-1", "a-1"}, 0},
            {"apply a-1, new money A-1", "A-1", "A-1", false, {"A-1", "a-1"}, {"A-1", "a-1"}, 0},
            {"apply a-1, new money A-1", "a-1", "a-1", false, {"A-1", "a-1"}, {"A-1", "a-1"}, 0},
            {"apply a-1, apply A-1", "a-1", "", false, {"A-1", "a-1"}, {"A-1", "a-1"}, 0},
            {"apply a-1, apply A-1", "a-1", "a-1", false, {"A-1", "a-1"}, {"A-1", "a-1"}, 0},
            {"new money", "P-1", "p-1", true, {"P-1"}, {"P-1"}, 0},
            {"new money", "P-1", "", false, {"P-1"}, {"P-1", "p-1"}, 1},
            {"prepayments", "PP-1", "pp-1", true, {"PP-1"}, {"PP-1"}, 0},
            {"cash", "C-1", "c-1", true, {"C-1"}, {"C-1"}, 0},
            // The one in capitals came after its twin's copy was written: that copy is not its own.
            {"new money, lower case first", "p-1", "P-1", true, {"p-1"}, {"p-1"}, 0},
            {"prepayments, lower case first", "pp-1", "PP-1", true, {"pp-1"}, {"pp-1"}, 0},
            {"cash, lower case first", "c-1", "C-1", true, {"c-1"}, {"c-1"}, 0},
        };
        for (const QString &backend : TestDatabase::backends()) {
            for (const Case &c : cases) {
                for (int duplicates : {0, 1}) {
                    QTest::addRow("%s %s, %s lost, %s, I_BaDup %d", qPrintable(backend), c.pair, c.lost,
                                  *c.deleting ? qPrintable(QStringLiteral("%1 deleted").arg(c.deleting)) : "exported again",
                                  duplicates)
                        << backend << c.pair << c.lost << c.deleting << duplicates << c.deleted
                        << (duplicates ? c.stampedWith : c.stampedWithout) << (duplicates ? 0 : c.boxesWithout);
                }
            }
        }
    }
    void aCopyIsOnlyItsOwnDocuments()
    {
        QFETCH(QString, pair);
        QFETCH(QString, lost);
        QFETCH(QString, deleting);
        QFETCH(int, duplicates);
        QFETCH(bool, deleted);
        QFETCH(QStringList, stamped);
        QFETCH(int, boxes);
        EXPORT_WORLD(w);
        const dbtest::Tenancy a = w.tenancy("1", "T1");
        bool together = false;
        Pair p = pairOf(w, pair, a, duplicates, together);
        const QString table = documentColumns(p.family).table;
        ExportList first;
        QVERIFY(exportReady(w, p, first));
        for (int r = 0; r < first.count(); ++r)
            QCOMPARE(first.status(r), RowStatus::Exported);
        if (!together)
            addSecond(w, p, a);
        QCOMPARE(w.dialogs().count(), 0);
        QVERIFY(dbtest::exec(w.connection(), QStringLiteral("UPDATE [%1] SET [APBatch_ID] = 0 WHERE [ID] = ?;").arg(table),
                             {p.ids.value(lost)}));
        QVERIFY(w.signOnAgain());
        if (!deleting.isEmpty()) {
            const documents::Deletion deletion
                = deleteDocument(w.connection(), w.session(), p.family, p.options, a.tenantId, p.ids.value(deleting));
            QCOMPARE(deletion.deleted, deleted);
            QCOMPARE(deletion.held.isEmpty(), deleted);
            QCOMPARE(w.scalar(QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE [ID] = ?;").arg(table),
                              {p.ids.value(deleting)}).toInt(), deleted ? 0 : 1);
        }
        ExportList again;
        QVERIFY(exportReady(w, p, again));
        QCOMPARE(w.dialogs().count(), boxes);

        const QString number = documentColumns(p.family).number;
        const bool applies = p.family == ExportKind::Payments && p.options.accrual;
        data::Recordset rows = w.connection().query(
            QStringLiteral("SELECT [%1], [APBatch_ID]%2 FROM [%3];")
                .arg(number, applies ? QStringLiteral(", [TransType]") : QString(), table));
        QStringList marked;
        QMap<QString, int> stampedUnder;
        for (int r = 0; r < rows.recordCount(); ++r) {
            rows.move(r);
            if (rows.field(QStringLiteral("APBatch_ID")).toInt() == 0)
                continue;
            const QString n = rows.field(number).toText();
            marked << n;
            const int type = p.family == ExportKind::Prepayments ? 3
                             : !applies                          ? 5
                             : rows.field(QStringLiteral("TransType")).toInt() == 0 ? 1 : 4;
            ++stampedUnder[entryKey(type, n)];
        }
        marked.sort();
        QCOMPARE(marked, stamped);
        const QMap<QString, int> entries = ledgerEntries(w);
        for (auto e = entries.cbegin(); e != entries.cend(); ++e)
            QVERIFY2(e.value() == 1, qPrintable(QStringLiteral("%1 entries under %2").arg(e.value()).arg(e.key())));
        if (duplicates == 0) {
            for (auto s = stampedUnder.cbegin(); s != stampedUnder.cend(); ++s)
                QVERIFY2(s.value() <= entries.value(s.key()),
                         qPrintable(QStringLiteral("%1 documents on %2 copies under %3")
                                        .arg(s.value()).arg(entries.value(s.key())).arg(s.key())));
        }
        QCOMPARE(w.session().errors().count(), 0);
    }

    // The twin in capitals of a receipt whose copy the ledger has just taken, deleted at another
    // workstation before that receipt's stamp is written: the copy is the receipt's, so the twin
    // goes, and the copy carries one document.
    void aTwinDeletedBeforeTheCopysStampGoes_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("pair");
        for (const QString &backend : TestDatabase::backends()) {
            for (const char *pair : {"new money", "prepayments", "cash"})
                QTest::addRow("%s %s", qPrintable(backend), pair) << backend << QString::fromLatin1(pair) + LowerFirst;
        }
    }
    void aTwinDeletedBeforeTheCopysStampGoes()
    {
        QFETCH(QString, pair);
        EXPORT_WORLD(w);
        const dbtest::Tenancy a = w.tenancy("1", "T1");
        bool together = false;
        Pair p = pairOf(w, pair, a, 0, together);
        ExportContext context = w.context(p.family, p.options);
        ExportList list;
        QVERIFY(w.loadReady(list, context));
        QCOMPARE(list.count(), 1);
        addSecond(w, p, a);
        const QString twin = pairNumber(p, false);
        data::Connection other;
        QVERIFY(w.openAnother(other));
        const auto otherSession = w.company().signOn();
        QVERIFY(otherSession);
        documents::Deletion deletion;
        BatchState batch;
        QVector<BatchState> batches;
        {
            AfterLedgerCommit between(w.session(), [&] {
                deletion = deleteDocument(other, *otherSession, p.family, p.options, a.tenantId, p.ids.value(twin));
            });
            QVERIFY(Export_Receipts(context, list, batch, batches));
            QVERIFY(between.ran());
        }
        QVERIFY2(deletion.deleted, qPrintable(deletion.held));
        QCOMPARE(list.status(0), RowStatus::Exported);
        QCOMPARE(w.dialogs().count(), 0);
        const QString table = documentColumns(p.family).table;
        QCOMPARE(w.scalar(QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE [ID] = ?;").arg(table), {p.ids.value(twin)}).toInt(), 0);
        QVERIFY(w.scalar(QStringLiteral("SELECT [APBatch_ID] FROM [%1] WHERE [ID] = ?;").arg(table),
                         {p.ids.value(pairNumber(p, true))}).toInt() != 0);
        QCOMPARE(ledgerEntries(w).values(), QList<int>{1});
        QCOMPARE(w.session().errors().count(), 0);
    }

    // Two tenant records whose numbers differ only in case are one customer of the ledger,
    // which keeps numbers in capitals: their rents "T1-1" and "t1-1" are twins as much as two of
    // one tenant. With I_BaDup 0 the ledger's copy carries one of them, never both; a deletion
    // lets the other go.
    void twinsOfTwoTenantsOfOneCustomer_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("when");
        QTest::addColumn<int>("duplicates");
        QTest::addColumn<int>("stamped");
        QTest::addColumn<int>("boxes");
        for (const QString &backend : TestDatabase::backends()) {
            QTest::addRow("%s exported together, I_BaDup 0", qPrintable(backend)) << backend << "together" << 0 << 1 << 1;
            QTest::addRow("%s exported together, I_BaDup 1", qPrintable(backend)) << backend << "together" << 1 << 2 << 0;
            QTest::addRow("%s T1-1's stamp lost, t1-1 new, I_BaDup 0", qPrintable(backend))
                << backend << "lost" << 0 << 1 << 1;
            QTest::addRow("%s T1-1's stamp lost, t1-1 deleted", qPrintable(backend)) << backend << "deleted" << 0 << 1 << 0;
        }
    }
    void twinsOfTwoTenantsOfOneCustomer()
    {
        QFETCH(QString, when);
        QFETCH(int, duplicates);
        QFETCH(int, stamped);
        QFETCH(int, boxes);
        EXPORT_WORLD(w);
        const dbtest::Tenancy upper = w.tenancy("1", "T1");
        const dbtest::Tenancy lower = w.tenancy("2", "t1", false);
        ExportOptions options = ExportWorld::options();
        options.batchDuplicate = duplicates;
        const auto exportRents = [&] {
            ExportContext context = w.context(ExportKind::Rents, options);
            ExportList list;
            BatchState batch;
            return w.loadReady(list, context) && Export_Invoices(context, list, batch, {});
        };
        const int first = w.rent(upper, "T1-1", "700", InMarch);
        int second = 0;
        if (when == QLatin1String("together")) {
            second = w.rent(lower, "t1-1", "700", InMarch);
        } else {
            QVERIFY(exportRents());
            QVERIFY(dbtest::exec(w.connection(), QStringLiteral("UPDATE [Rents] SET [APBatch_ID] = 0 WHERE [ID] = ?;"),
                                 {first}));
            second = w.rent(lower, "t1-1", "700", InMarch);
        }
        if (when == QLatin1String("deleted")) {
            const documents::Deletion deletion
                = deleteDocument(w.connection(), w.session(), ExportKind::Rents, options, lower.tenantId, second);
            QVERIFY2(deletion.deleted, qPrintable(deletion.held));
        }
        QVERIFY(exportRents());
        QCOMPARE(w.dialogs().count(), boxes);
        QCOMPARE(w.ledgerEntries(true, QStringLiteral("T1-1")), 1);
        QCOMPARE(w.scalar(QStringLiteral("SELECT COUNT(*) FROM [Rents] WHERE [APBatch_ID] <> 0;")).toInt(), stamped);
        if (when != QLatin1String("together"))
            QVERIFY(w.scalar(QStringLiteral("SELECT [APBatch_ID] FROM [Rents] WHERE [ID] = ?;"), {first}).toInt() != 0);
        QCOMPARE(w.session().errors().count(), 0);
    }
};

TENMORA_TEST(TestLedgerTwins)

}

#include "tst_LedgerTwins.moc"
