/*
 * Checks, on each backend, the single AutoNumber row that holds a flag, a prefix and a next number
 * for seven kinds. The Kinds table fixes the column order, and numberingArgs follows it to make
 * the inputs of updAutoNumber, while sprAutoNumbers reads the row back. The tests cover the fresh
 * row, a full save, a save that must not lower a number already reached, and numbers drawn over
 * two connections. Each starts by opening a database through DBTEST_OPEN, which also provides
 * conn.
 */
#include "tests/database/DatabaseTestSupport.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"

#include <QTest>

using namespace dbtest;

namespace {

// Kind order of the numbering row: flag, prefix and next number of each kind.
const char *const Kinds[7][3] = {
    {"ANApplicant", "ApplPrefix", "ApplNumber"}, {"ANTenant", "TentPrefix", "TentNumber"},
    {"ANProperty", "PropPrefix", "PropNumber"}, {"ANCharge", "ChaPrefix", "ChaNumber"},
    {"ANPayment", "PayPrefix", "PayNumber"}, {"ANPrepay", "PrepayPrefix", "PrePayNumber"},
    {"ANCredit", "CreditPrefix", "CreditNumber"},
};

// Makes 21 inputs, three for each kind. The lists must have seven entries in the order of Kinds,
// since at() does not allow a position beyond the end.
QList<Arg> numberingArgs(const QList<int> &flags, const QStringList &prefixes, const QList<int> &numbers)
{
    QList<Arg> args;
    for (int kind = 0; kind < 7; ++kind) {
        args << Arg{QLatin1String(Kinds[kind][0]), data::DataType::TinyInt, flags.at(kind)}
             << textArg(QLatin1String(Kinds[kind][1]), prefixes.at(kind), 4)
             // The save names the prepayment number "PrepayNumber"; position is what counts.
             << intArg(kind == 5 ? QStringLiteral("PrepayNumber") : QLatin1String(Kinds[kind][2]), numbers.at(kind));
    }
    return args;
}

}

class TestNumbering : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readsTheOneRowInKindOrder_data() { TestDatabase::addBackendData(); }
    void readsTheOneRowInKindOrder()
    {
        DBTEST_OPEN(db);
        data::Recordset rows;
        QVERIFY2(call(conn, QStringLiteral("sprAutoNumbers"), {}, &rows), qPrintable(errorText(conn)));
        QCOMPARE(rows.recordCount(), 1);
        // Seven kinds with three columns each. Column kind * 3 + part finds one of them: the
        // prefix of the charges, kind 3, is column 10.
        QCOMPARE(rows.fieldCount(), 21);
        for (int kind = 0; kind < 7; ++kind) {
            for (int part = 0; part < 3; ++part)
                QCOMPARE(rows.fieldName(kind * 3 + part), QLatin1String(Kinds[kind][part]));
            // A fresh row has its flags off, its prefixes empty and its numbers starting at 1.
            QCOMPARE(rows.field(kind * 3).toInt(), 0);
            QCOMPARE(rows.field(kind * 3 + 1).toText(), QString());
            QCOMPARE(rows.field(kind * 3 + 2).toInt(), 1);
        }
    }

    void saveWritesEveryKind_data() { TestDatabase::addBackendData(); }
    void saveWritesEveryKind()
    {
        DBTEST_OPEN(db);
        // Properties and payments are switched off, yet the payment prefix and number below must
        // be stored all the same.
        const QList<int> flags{1, 1, 0, 1, 0, 1, 1};
        const QStringList prefixes{QStringLiteral("A"), QStringLiteral("T"), QString(), QStringLiteral("CH"),
                                   QStringLiteral("PAY"), QStringLiteral("PP"), QStringLiteral("CRED")};
        // 2147483647 is the largest value a signed 32-bit integer holds, so a narrower column or a
        // detour through another type would show.
        const QList<int> numbers{42, 7, 1, 1000, 2147483647, 55, 9};
        QVERIFY2(call(conn, QStringLiteral("updAutoNumber"), numberingArgs(flags, prefixes, numbers)), qPrintable(errorText(conn)));

        data::Recordset rows;
        QVERIFY(call(conn, QStringLiteral("sprAutoNumbers"), {}, &rows));
        for (int kind = 0; kind < 7; ++kind) {
            QCOMPARE(rows.field(kind * 3).toInt(), flags.at(kind));
            QCOMPARE(rows.field(kind * 3 + 1).toText(), prefixes.at(kind));
            QCOMPARE(rows.field(kind * 3 + 2).toInt(), numbers.at(kind));
        }
    }

    void saveNeverTakesBackAHandedOutNumber_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("stored");
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1();
            QTest::addRow("%s same prefix, smaller number", b.constData()) << backend << "T" << 10 << 25;
            // Case does not make a prefix new: "t" against the stored "T" keeps 25, although the
            // prefix itself is saved as "t".
            QTest::addRow("%s same prefix in other case", b.constData()) << backend << "t" << 10 << 25;
            QTest::addRow("%s same prefix, equal number", b.constData()) << backend << "T" << 25 << 25;
            QTest::addRow("%s same prefix, larger number", b.constData()) << backend << "T" << 30 << 30;
            // With another prefix the number may go down, here from 25 to 10, because the combined
            // numbers cannot repeat the old ones.
            QTest::addRow("%s new prefix starts again", b.constData()) << backend << "U" << 10 << 10;
        }
    }

    void saveNeverTakesBackAHandedOutNumber()
    {
        QFETCH(QString, prefix);
        QFETCH(int, number);
        QFETCH(int, stored);
        DBTEST_OPEN(db);
        // Sets the starting point directly, past the procedure under test: prefix T with 25 as the
        // next number.
        QVERIFY(exec(conn, QStringLiteral("UPDATE [AutoNumber] SET [TentPrefix] = 'T', [TentNumber] = 25;")));
        const QStringList prefixes{QString(), prefix, QString(), QString(), QString(), QString(), QString()};
        const QList<int> numbers{1, number, 1, 1, 1, 1, 1};
        QVERIFY2(call(conn, QStringLiteral("updAutoNumber"), numberingArgs({0, 1, 0, 0, 0, 0, 0}, prefixes, numbers)),
                 qPrintable(errorText(conn)));
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [TentNumber] FROM [AutoNumber];")).toInt(), stored);
        // The prefix is replaced even where the number sent was refused.
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [TentPrefix] FROM [AutoNumber];")).toString(), prefix);
    }

    void nextNumberIsHandedOutOnce_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QString>("prefixColumn");
        QTest::addColumn<QString>("numberColumn");
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1();
            QTest::addRow("%s applicant", b.constData()) << backend << "sprNextApplicantNumber" << "ApplPrefix" << "ApplNumber";
            QTest::addRow("%s tenant", b.constData()) << backend << "sprNextTenantNumber" << "TentPrefix" << "TentNumber";
        }
    }

    void nextNumberIsHandedOutOnce()
    {
        QFETCH(QString, procedure);
        QFETCH(QString, prefixColumn);
        QFETCH(QString, numberColumn);
        DBTEST_OPEN(db);
        // Column names cannot be bound as parameters, so they are put into the text with arg().
        QVERIFY(exec(conn, QStringLiteral("UPDATE [AutoNumber] SET [%1] = 'A', [%2] = 42;").arg(prefixColumn, numberColumn)));

        // The second number is drawn over another connection, so the count has to live in the
        // database and not in the session.
        data::Connection other;
        QVERIFY2(db.openAnother(other), qPrintable(errorText(other)));
        const QList<Arg> outputs{textArg(QStringLiteral("Prefix"), QString(), 4), intArg(QStringLiteral("Number"), 0)};
        QVariantMap first;
        QVariantMap second;
        QVERIFY2(call(conn, procedure, {}, nullptr, outputs, &first), qPrintable(errorText(conn)));
        QVERIFY2(call(other, procedure, {}, nullptr, outputs, &second), qPrintable(errorText(other)));
        QCOMPARE(first.value(QStringLiteral("Prefix")).toString(), QStringLiteral("A"));
        QCOMPARE(first.value(QStringLiteral("Number")).toInt(), 42);
        QCOMPARE(second.value(QStringLiteral("Number")).toInt(), 43);
        // 42 and 43 are handed out, so the row must now hold 44, the next free number.
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [%1] FROM [AutoNumber];").arg(numberColumn)).toInt(), 44);
    }
};

TENMORA_TEST(TestNumbering)
#include "tst_Numbering.moc"
