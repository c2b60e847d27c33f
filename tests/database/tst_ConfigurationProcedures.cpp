/*
 * Checks the configuration procedures of the catalog by running them on a fresh database and
 * comparing what they return or leave in the tables. Each test opens its own database through
 * DBTEST_OPEN, which fetches the backend column, so the test's _data slot has to supply that
 * column. Inputs go to call() as a list of Arg in the procedure's order; results are read back
 * from a recordset, from the map of output values or with a direct query. No test relies on rows
 * that another one stored.
 */
#include "tests/database/DatabaseTestSupport.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"

#include "platform/data/Procedure.h"

#include <QTest>
#include <QThread>

#include <thread>

using namespace dbtest;

namespace {

// A value of the parameter's type that differs per parameter, so a column written
// from the wrong parameter shows.
QVariant sampleValue(const data::Procedure::Parameter &p, int index)
{
    switch (p.type) {
    case data::DataType::VarChar:
    case data::DataType::Text:
        // Cut to the declared size so that the text fits its column; where no size is declared,
        // the limit is 40. Parameter 12 with size 50 gets "V12".
        return QStringLiteral("V%1").arg(index).left(p.size > 0 ? p.size : 40);
    case data::DataType::Currency:
        // Currency is passed as its raw 64-bit integer. The base lies far beyond the 32-bit limit
        // of 2147483647, so a narrower conversion anywhere on the way would change the value.
        return qint64(123456789012) + index;
    case data::DataType::Double:
    case data::DataType::Single:
        // 5.25 plus a small whole number is exact in binary, so storing it costs no digits;
        // parameter 3 gets 8.25.
        return 5.25 + index;
    case data::DataType::Boolean:
        // A flag has too few values to differ per parameter, but 1 still tells a written flag from
        // one left at 0.
        return 1;
    default:
        return index;
    }
}

// Builds the whole input list from the procedure's own declaration, so that names, types, sizes
// and order always follow it. Only G_AccMethod is given by the caller, because the tests have to
// steer it: what is stored for it depends on what was stored before.
QList<Arg> defaultsArgs(const data::Procedure &procedure, int accountingMethod)
{
    QList<Arg> args;
    for (int i = 0; i < procedure.parameters.size(); ++i) {
        const data::Procedure::Parameter &p = procedure.parameters.at(i);
        QVariant value = p.name == QLatin1String("G_AccMethod") ? QVariant(accountingMethod) : sampleValue(p, i);
        args << Arg{p.name, p.type, value, p.size};
    }
    return args;
}

// Collects the IDs in row order, so one comparison checks both which rows came back and how they
// were sorted. No rows give an empty list.
QList<int> ids(data::Recordset rows)
{
    QList<int> result;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        result << rows[QStringLiteral("ID")].toInt();
    return result;
}

}

class TestConfigurationProcedures : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls the slot with the _data suffix first and then runs the test once for each row
    // it added, here one for each backend.
    void defaultsAreWrittenBackAndReadWhole_data() { TestDatabase::addBackendData(); }
    void defaultsAreWrittenBackAndReadWhole()
    {
        DBTEST_OPEN(db);
        QString why;
        const auto update = data::Procedure::find(QStringLiteral("updDefaults"), &why);
        QVERIFY2(update, qPrintable(why));
        // The count is pinned so that adding or dropping a parameter fails here first, before the
        // values are compared.
        QCOMPARE(update->parameters.size(), 73);
        const QList<Arg> args = defaultsArgs(*update, 0);
        QVERIFY2(call(conn, QStringLiteral("updDefaults"), args), qPrintable(errorText(conn)));

        data::Recordset row;
        QVERIFY2(call(conn, QStringLiteral("sprDefaults"), {}, &row), qPrintable(errorText(conn)));
        QCOMPARE(row.recordCount(), 1);
        // The 73 saved inputs and two columns that are not among them, ID and FirstUser.
        QCOMPARE(row.fieldCount(), 75);
        QCOMPARE(row[QStringLiteral("ID")].toInt(), 1);
        QCOMPARE(row[QStringLiteral("FirstUser")].toInt(), 0);
        for (const Arg &arg : args) {
            const data::Field field = row[arg.name];
            QVERIFY2(field.exists(), qPrintable(arg.name));
            // The comparison follows the declared type. Currency goes to the last branch with
            // whole numbers and flags, because its argument is the raw integer: parameter 10 has
            // to come back as 123456789022.
            if (arg.type == data::DataType::Double)
                QCOMPARE(field.toDouble(), arg.value.toDouble());
            else if (arg.type == data::DataType::VarChar)
                QCOMPARE(field.toText(), arg.value.toString());
            else
                QCOMPARE(field.toInt64(), arg.value.toLongLong());
        }
    }

    void theAccountingMethodIsChosenOnce_data() { TestDatabase::addBackendData(); }
    void theAccountingMethodIsChosenOnce()
    {
        DBTEST_OPEN(db);
        QString why;
        const auto update = data::Procedure::find(QStringLiteral("updDefaults"), &why);
        QVERIFY2(update, qPrintable(why));
        // Saved while still unchosen, it stays unchosen.
        QVERIFY(call(conn, QStringLiteral("updDefaults"), defaultsArgs(*update, -1)));
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [G_AccMethod] FROM [Defaults];")).toInt(), -1);
        // The stored method is still -1, so the first real choice, 1, is taken.
        QVERIFY(call(conn, QStringLiteral("updDefaults"), defaultsArgs(*update, 1)));
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [G_AccMethod] FROM [Defaults];")).toInt(), 1);
        // A later save succeeds as a call, but its 0 is not taken and 1 stays. The other defaults
        // can therefore be saved again without changing the accounting method.
        QVERIFY(call(conn, QStringLiteral("updDefaults"), defaultsArgs(*update, 0)));
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [G_AccMethod] FROM [Defaults];")).toInt(), 1);
    }

    void incomeFieldsAreAddedChangedAndListed_data() { TestDatabase::addBackendData(); }
    void incomeFieldsAreAddedChangedAndListed()
    {
        DBTEST_OPEN(db);
        // Names the output parameter; its 0 is only there to fill the Arg. The new ID is read from
        // the output map under the same name.
        const QList<Arg> id{intArg(QStringLiteral("ID"), 0)};
        QVariantMap wages;
        QVariantMap pension;
        QVERIFY2(call(conn, QStringLiteral("insNewIncomeField"),
                      {textArg(QStringLiteral("FieldName"), QStringLiteral("Wages"), 50), smallArg(QStringLiteral("Type"), 1),
                       smallArg(QStringLiteral("Active"), 1)}, nullptr, id, &wages),
                 qPrintable(errorText(conn)));
        QVERIFY(call(conn, QStringLiteral("insNewIncomeField"),
                     {textArg(QStringLiteral("FieldName"), QStringLiteral("Pension"), 50), smallArg(QStringLiteral("Type"), 2),
                      smallArg(QStringLiteral("Active"), 1)}, nullptr, id, &pension));
        const int pensionId = pension.value(QStringLiteral("ID")).toInt();
        QVERIFY(wages.value(QStringLiteral("ID")).toInt() > 0);
        QVERIFY(pensionId > wages.value(QStringLiteral("ID")).toInt());

        // A RowVersion of 0 is accepted here for a row that has not been changed since it was
        // added.
        QVERIFY2(call(conn, QStringLiteral("updIncomeField"),
                      {textArg(QStringLiteral("FieldName"), QStringLiteral("Old Age Pension"), 50), smallArg(QStringLiteral("Type"), 3),
                       smallArg(QStringLiteral("Active"), 0), intArg(QStringLiteral("ID"), pensionId),
                       intArg(QStringLiteral("RowVersion"), 0)}),
                 qPrintable(errorText(conn)));

        data::Recordset all;
        QVERIFY(call(conn, QStringLiteral("sprIncomeFieldsAll"), {}, &all));
        // The list follows the order of entry, not the name: "Old Age Pension" would come before
        // "Wages" in the alphabet, yet it stays second after the renaming.
        QCOMPARE(ids(all), (QList<int>{wages.value(QStringLiteral("ID")).toInt(), pensionId}));
        all.moveLast();
        QCOMPARE(all[QStringLiteral("FieldName")].toText(), QStringLiteral("Old Age Pension"));
        QCOMPARE(all[QStringLiteral("Type")].toInt(), 3);
        QVERIFY(!all[QStringLiteral("Active")].toFlag());

        // The update set Active to 0 for the pension, so only the wages are left in the active
        // list.
        data::Recordset active;
        QVERIFY(call(conn, QStringLiteral("sprIncomeFieldsAct"), {}, &active));
        QCOMPARE(ids(active), QList<int>{wages.value(QStringLiteral("ID")).toInt()});
    }

    void optionalFieldsAreListedPerTable_data() { TestDatabase::addBackendData(); }
    void optionalFieldsAreListedPerTable()
    {
        DBTEST_OPEN(db);
        // Gives the new ID, or 0 when the call fails, so the single check on the three IDs below
        // catches a failure of any of them.
        auto add = [&](const QString &name, int active, int order, int table) {
            QVariantMap out;
            const bool ok = call(conn, QStringLiteral("insNewOptionalField"),
                                 {textArg(QStringLiteral("Name"), name, 50), smallArg(QStringLiteral("Active"), active),
                                  smallArg(QStringLiteral("Required"), 0), smallArg(QStringLiteral("FieldType"), 0),
                                  smallArg(QStringLiteral("DataType"), 2), smallArg(QStringLiteral("optList"), 17),
                                  intArg(QStringLiteral("optOrder"), order), smallArg(QStringLiteral("TableFrom"), table)},
                                 nullptr, {intArg(QStringLiteral("ID"), 0)}, &out);
            return ok ? out.value(QStringLiteral("ID")).toInt() : 0;
        };
        const int heating = add(QStringLiteral("Heating"), 1, 2, 0);
        const int roof = add(QStringLiteral("Roof"), 0, 1, 0);
        const int balcony = add(QStringLiteral("Balcony"), 1, 1, 1);
        QVERIFY2(heating && roof && balcony, qPrintable(errorText(conn)));

        auto list = [&](bool all, int table) {
            data::Recordset rows;
            call(conn, QStringLiteral("sprOptionalFields"),
                 {Arg{QStringLiteral("All"), data::DataType::Boolean, all}, smallArg(QStringLiteral("Table"), table)}, &rows);
            return rows;
        };
        // Roof was added after Heating, but its optOrder 1 comes before Heating's 2, so the list
        // goes by optOrder and not by ID. Balcony belongs to table 1 and must not appear.
        QCOMPARE(ids(list(true, 0)), (QList<int>{roof, heating}));
        // Without All the inactive Roof drops out.
        QCOMPARE(ids(list(false, 0)), QList<int>{heating});
        QCOMPARE(ids(list(true, 1)), QList<int>{balcony});

        // A definition stays in the table it was added to.
        QVERIFY2(call(conn, QStringLiteral("updOptionalField"),
                      {textArg(QStringLiteral("Name"), QStringLiteral("Heat Source"), 50), smallArg(QStringLiteral("Active"), 1),
                       smallArg(QStringLiteral("Required"), 1), smallArg(QStringLiteral("FieldType"), 2),
                       smallArg(QStringLiteral("DataType"), 0), smallArg(QStringLiteral("optList"), -1),
                       intArg(QStringLiteral("optOrder"), 5), intArg(QStringLiteral("ID"), heating),
                       intArg(QStringLiteral("RowVersion"), 0)}),
                 qPrintable(errorText(conn)));
        // The update moved the definition to optOrder 5, behind Roof's 1, so it is the last row of
        // table 0.
        data::Recordset property = list(true, 0);
        property.moveLast();
        QCOMPARE(property[QStringLiteral("Name")].toText(), QStringLiteral("Heat Source"));
        QCOMPARE(property[QStringLiteral("optList")].toInt(), -1);
        QCOMPARE(property[QStringLiteral("TableFrom")].toInt(), 0);
        QVERIFY(property[QStringLiteral("Required")].toFlag());
    }

    void chargeTypesGetOneRevenueAccountEach_data() { TestDatabase::addBackendData(); }
    void chargeTypesGetOneRevenueAccountEach()
    {
        DBTEST_OPEN(db);
        const int damage = optionRow(conn, QStringLiteral("ChargeType"), QStringLiteral("DMG"), QStringLiteral("Damage"));
        // Added as inactive on purpose: the list of accounts below has to show it all the same.
        const int keys = optionRow(conn, QStringLiteral("ChargeType"), QStringLiteral("KEY"), QStringLiteral("Keys"), false);
        auto store = [&](int id, int account) {
            return call(conn, QStringLiteral("updChargeRevAcct"),
                        {intArg(QStringLiteral("ID"), id), smallArg(QStringLiteral("RevAccount"), account)});
        };
        // The first save finds no account for this charge type and has to add a row; the second
        // has to change that row instead of adding another. The count of 1 at the end of the test
        // depends on it.
        QVERIFY2(store(keys, 3), qPrintable(errorText(conn)));
        QVERIFY2(store(keys, 1), qPrintable(errorText(conn)));

        data::Recordset rows;
        QVERIFY(call(conn, QStringLiteral("sprChargeRevAcct"), {}, &rows));
        QCOMPARE(ids(rows), (QList<int>{damage, keys}));
        rows.moveFirst();
        // Damage was never given an account and is still listed, with a null RevAccount, so the
        // list starts from the charge types and not from the stored accounts.
        QVERIFY(rows[QStringLiteral("RevAccount")].isNull());
        rows.moveNext();
        QCOMPARE(rows[QStringLiteral("RevAccount")].toInt(), 1);

        // An account for a charge type that does not exist is refused, not stored.
        conn.errors().clear();
        // The list above showed damage and keys as the only charge types, so keys + 100 belongs to
        // none. The errors were cleared beforehand, so what is found next comes from this call.
        QVERIFY(!store(keys + 100, 2));
        QVERIFY(!conn.errors().isEmpty());
        QCOMPARE(scalar(conn, QStringLiteral("SELECT COUNT(*) FROM [ChargeRevAccount];")).toInt(), 1);
    }

    void concurrentFirstRevenueAccountSaveGaveDuplicateKey_data() { TestDatabase::addBackendData(); }
    void concurrentFirstRevenueAccountSaveGaveDuplicateKey()
    {
        DBTEST_OPEN(db);
        const int keys = optionRow(conn, QStringLiteral("ChargeType"), QStringLiteral("KEY"), QStringLiteral("Keys"));
        // The connection is a parameter and not captured, because each of the two threads must use
        // its own.
        auto store = [](data::Connection &c, int id, int account) {
            return call(c, QStringLiteral("updChargeRevAcct"),
                        {intArg(QStringLiteral("ID"), id), smallArg(QStringLiteral("RevAccount"), account)});
        };
        // The outcomes are only noted while the thread runs and checked after the join. A failing
        // QVERIFY returns from the function at once, and destroying a std::thread that is still
        // joinable ends the whole program.
        bool firstSaved = false;
        bool committed = false;
        bool secondSaved = false;
        QString secondProblem;
        {
            // The first workstation has written the charge type's first account but not
            // committed yet when the second one saves its own.
            data::Transaction first(conn);
            firstSaved = store(conn, keys, 3);
            std::thread second([&] {
                data::Connection other;
                if (!db.openAnother(other)) {
                    secondProblem = errorText(other);
                    return;
                }
                secondSaved = store(other, keys, 1);
                if (!secondSaved)
                    secondProblem = errorText(other);
            });
            // Gives the second workstation time to reach its save while the first transaction is
            // still open. Should it start later than that, the saves simply follow one another and
            // the same results are expected.
            QThread::msleep(400);
            // The commit has to come before the join: the second save may be waiting for this
            // transaction, and joining first would then wait for a thread that cannot go on.
            committed = first.commit();
            second.join();
        }
        QVERIFY2(firstSaved, qPrintable(errorText(conn)));
        QVERIFY(committed);
        QVERIFY2(secondSaved, qPrintable(secondProblem));
        // One row with account 1, not 3: the second save changed the row the first one had added,
        // and the later value stands.
        QCOMPARE(scalar(conn, QStringLiteral("SELECT COUNT(*) FROM [ChargeRevAccount];")).toInt(), 1);
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [RevAccount] FROM [ChargeRevAccount] WHERE [ChargeType_ID] = ?;"),
                        {keys}).toInt(), 1);
    }

    void rentScalesKeepTheirOrderAndExactAmounts_data()
    {
        // The rows are built by hand because the test needs a table beside the backend; every
        // scale runs on every backend, so two backends would give six rows.
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("table");
        for (const QString &backend : TestDatabase::backends())
            for (const char *table : {"ODSPScale", "OWSingleScale", "OWOtherScale"})
                QTest::addRow("%s %s", qPrintable(backend), table) << backend << QString::fromLatin1(table);
    }

    void rentScalesKeepTheirOrderAndExactAmounts()
    {
        QFETCH(QString, table);
        DBTEST_OPEN(db);
        // The row for two individuals goes in first and gets the lower ID, so order of entry and
        // order by Individuals differ and the check on the IDs can tell them apart.
        const int second = insertRow(conn, table, {{QStringLiteral("Individuals"), QStringLiteral("2")},
                                                   {QStringLiteral("Rent"), qint64(6543210)},
                                                   {QStringLiteral("Income"), qint64(999999999999)}});
        const int first = insertRow(conn, table, {{QStringLiteral("Individuals"), QStringLiteral("1")},
                                                  {QStringLiteral("Rent"), qint64(4000000)},
                                                  {QStringLiteral("Income"), qint64(15000000)}});
        data::Recordset rows;
        // The procedure's name is made from the table's, such as sprODSPScale for ODSPScale, so a
        // new scale in the list needs a procedure named the same way.
        QVERIFY2(call(conn, QStringLiteral("spr") + table, {}, &rows), qPrintable(errorText(conn)));
        QCOMPARE(ids(rows), (QList<int>{second, first}));
        rows.moveFirst();
        QCOMPARE(rows[QStringLiteral("Individuals")].toText(), QStringLiteral("2"));
        QCOMPARE(rows[QStringLiteral("Rent")].toCurrency().raw(), qint64(6543210));
        // Raw integers are compared without any tolerance, so even a change in the last digit
        // shows. This amount also exceeds 32 bits.
        QCOMPARE(rows[QStringLiteral("Income")].toCurrency().raw(), qint64(999999999999));
    }

    void proratedRentListsTheDaysInOrder_data() { TestDatabase::addBackendData(); }
    void proratedRentListsTheDaysInOrder()
    {
        DBTEST_OPEN(db);
        // A fresh database already holds the rows for the days, so the test changes row 17 and
        // adds none.
        QVERIFY(exec(conn, QStringLiteral("UPDATE [ProratedRent] SET [In30Days] = ?, [Out28Days] = ? WHERE [ID] = 17;"),
                     {0.4667, 2.0}));
        data::Recordset rows;
        QVERIFY2(call(conn, QStringLiteral("sprProratedRent"), {}, &rows), qPrintable(errorText(conn)));
        QCOMPARE(rows.recordCount(), 31);
        const QStringList columns{QStringLiteral("ID"), QStringLiteral("MoveDay"),
                                  QStringLiteral("In28Days"), QStringLiteral("In29Days"), QStringLiteral("In30Days"), QStringLiteral("In31Days"),
                                  QStringLiteral("Out28Days"), QStringLiteral("Out29Days"), QStringLiteral("Out30Days"), QStringLiteral("Out31Days")};
        // Compares names and order in one go, so a column that is added, renamed or moved fails
        // here.
        QCOMPARE(rows.fieldNames(), columns);
        // Sixteen rows past the first is the 17th, and finding ID 17 there shows that the days
        // come in order.
        rows.move(16);
        QCOMPARE(rows[QStringLiteral("ID")].toInt(), 17);
        QCOMPARE(rows[QStringLiteral("In30Days")].toDouble(), 0.4667);
        QCOMPARE(rows[QStringLiteral("Out28Days")].toDouble(), 2.0);
    }

    void deductibleMaritalStatusesAreSplitByTheirFlag_data() { TestDatabase::addBackendData(); }
    void deductibleMaritalStatusesAreSplitByTheirFlag()
    {
        DBTEST_OPEN(db);
        const int single = optionRow(conn, QStringLiteral("MaritalStatus"), QStringLiteral("S"), QStringLiteral("Single"));
        const int married = optionRow(conn, QStringLiteral("MaritalStatus"), QStringLiteral("M"), QStringLiteral("Married"));
        const int widowed = optionRow(conn, QStringLiteral("MaritalStatus"), QStringLiteral("W"), QStringLiteral("Widowed"));
        QVERIFY(exec(conn, QStringLiteral("UPDATE [MaritalStatus] SET [SmallDed] = 1 WHERE [ID] = ?;"), {single}));
        // A flag stored as -1 is set as well.
        QVERIFY(exec(conn, QStringLiteral("UPDATE [MaritalStatus] SET [SmallDed] = -1 WHERE [ID] = ?;"), {widowed}));

        data::Recordset flagged;
        QVERIFY2(call(conn, QStringLiteral("sprDedMaritalStatus"), {}, &flagged), qPrintable(errorText(conn)));
        // Both 1 and -1 count as set, so the procedure must not compare the flag with just one of
        // them.
        QCOMPARE(ids(flagged), (QList<int>{single, widowed}));
        QCOMPARE(flagged.fieldNames(), (QStringList{QStringLiteral("ID"), QStringLiteral("Code")}));

        data::Recordset others;
        QVERIFY(call(conn, QStringLiteral("sprDedMaritalStatusNot"), {}, &others));
        // The two procedures split the statuses between them: of three, two are flagged, so
        // exactly Married is left here. A status in both lists or in neither would fail one of the
        // two comparisons.
        QCOMPARE(ids(others), QList<int>{married});
        QCOMPARE(others[QStringLiteral("Name")].toText(), QStringLiteral("Married"));
    }
};

TENMORA_TEST(TestConfigurationProcedures)
#include "tst_ConfigurationProcedures.moc"
