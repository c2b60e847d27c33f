/*
 * Tests the stored procedures behind the ledger export on the available database backends: the
 * lists of documents waiting for a batch, the registration of a new batch, and the lookup of a
 * payment's tenant and unit. Each test opens a database, puts in known documents or values, calls
 * the procedure by name and compares what comes back. The _data methods supply the backends and,
 * for the lists, the procedure variants; QTest runs each of them ahead of the test that shares its
 * name. The payment lookup is checked a second time through the C++ function that answers the same
 * question.
 */
#include "tests/export/ExportTestSupport.h"
#include "tests/support/TestRegistry.h"

#include <QTest>

using namespace dbtest;

namespace {

// The earliest document date in the list test and the batch date in the register test. Expected
// dates are derived from it, such as a charge's due date five days later.
const QDate March(2026, 3, 1);

}

class TestExportProcedures : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Only documents not yet in a batch are listed, by date and number, with the revenue
    // accounts of the property or of the unit.
    void documentListsHoldWhatIsNotExported_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QString>("parameter");
        QTest::addColumn<QString>("numberColumn");
        QTest::addColumn<QString>("account");
        for (const QString &backend : TestDatabase::backends()) {
            QTest::newRow(qPrintable(backend + " rents")) << backend << "sprExportRents" << "PTID" << "RentNum" << "4000-100";
            // The UGL variants return the same columns as their plain counterparts, but AccRent
            // must then hold the unit's account 4400-100 instead of the property's 4000-100.
            QTest::newRow(qPrintable(backend + " rents, unit")) << backend << "sprExportRentsUGL" << "PTID" << "RentNum" << "4400-100";
            QTest::newRow(qPrintable(backend + " charges")) << backend << "sprExportCharges" << "CTID" << "ChargeNum" << "4000-100";
            QTest::newRow(qPrintable(backend + " charges, unit")) << backend << "sprExportChargesUGL" << "CTID" << "ChargeNum" << "4400-100";
            // An empty parameter name marks a procedure that is called without any input.
            QTest::newRow(qPrintable(backend + " credit notes")) << backend << "sprExportCreditNotes" << "" << "CreditNumber" << "4000-100";
            QTest::newRow(qPrintable(backend + " credit notes, unit")) << backend << "sprExportCreditNotesUGL" << "" << "CreditNumber" << "4400-100";
        }
    }
    void documentListsHoldWhatIsNotExported()
    {
        QFETCH(QString, backend);
        QFETCH(QString, procedure);
        QFETCH(QString, parameter);
        QFETCH(QString, numberColumn);
        QFETCH(QString, account);
        ExportWorld w(backend);
        if (!w.problem().isEmpty())
            QFAIL(qPrintable(w.problem()));
        data::Connection &c = w.connection();
        const dbtest::Tenancy t = w.tenancy("1", "T1");
        const int type = w.chargeType("Repair", "4100-100");
        // The number column also tells the document family, so no separate column is needed.
        // Neither flag set means credit notes.
        const bool rents = numberColumn == "RentNum", charges = numberColumn == "ChargeNum";
        auto add = [&](const QString &number, const QDate &date, int batch) {
            int id = rents ? w.rent(t, number, "10", date) : charges ? w.charge(t, number, "10", type, date, date.addDays(5))
                                                                     : w.creditNote(t, number, "10", date);
            const QString table = rents ? "Rents" : charges ? "Charges" : "CreditNotes";
            // The batch is written straight into the row, so a document can count as exported
            // without an export being run.
            QVERIFY(exec(c, QStringLiteral("UPDATE [%1] SET [APBatch_ID] = ? WHERE [ID] = ?;").arg(table), {batch, id}));
        };
        // The insertion order is the reverse of the expected one. D-0 is a day earlier and comes
        // first, and D-1 precedes D-2 by number because they share a date. D-9 is in batch 5 and
        // must be missing.
        add("D-2", March.addDays(1), 0);
        add("D-1", March.addDays(1), 0);
        add("D-0", March, 0);
        add("D-9", March, 5);
        data::Recordset rows;
        QList<Arg> inputs;
        if (!parameter.isEmpty())
            inputs << intArg(parameter, 0);
        QVERIFY2(call(c, procedure, inputs, &rows), qPrintable(errorText(c)));
        QCOMPARE(column(rows, numberColumn.toLatin1()), (QStringList{"D-0", "D-1", "D-2"}));
        // The checks below are about the first row, which is D-0, dated March 1. Its due date as a
        // charge is therefore March 6.
        rows.moveFirst();
        QCOMPARE(rows["APBatch_ID"].toInt(), 0);
        QCOMPARE(rows["TenantNumber"].toText(), QStringLiteral("T1"));
        QCOMPARE(rows["FirstName"].toText(), QStringLiteral("Ada"));
        QCOMPARE(rows["LastName"].toText(), QStringLiteral("Okafor"));
        QCOMPARE(rows["Phone1"].toText(), QStringLiteral("(519) 555-0101"));
        QCOMPARE(rows["Name"].toText(), QStringLiteral("Maple Court P1"));
        QCOMPARE(rows["UnitNumber"].toText(), QStringLiteral("101"));
        QCOMPARE(rows["Amount"].toCurrency(), money("10"));
        QCOMPARE(rows["AccRent"].toText(), account);
        QCOMPARE(rows["Tenant_ID"].toInt(), t.tenantId);
        if (charges) {
            QCOMPARE(rows["ChargeType_ID"].toInt(), type);
            QCOMPARE(rows["Code"].toText(), QStringLiteral("REPA"));
            QCOMPARE(rows["DueDate"].toDate(), March.addDays(5));
        }
        if (rents)
            QCOMPARE(rows["RentDate"].toDate(), March);
        if (!rents && !charges)
            QVERIFY(rows.hasField("APDocNum"));
    }

    void aNewBatchIsRecordedUnposted_data() { TestDatabase::addBackendData(); }
    void aNewBatchIsRecordedUnposted()
    {
        DBTEST_OPEN(db);
        data::Recordset none;
        QVariantMap out;
        // Two batches in a row, numbered 41 and 42, show that each call gives back the ID of the
        // row it has just inserted, not that of an earlier one.
        for (int n : {1, 2}) {
            QVERIFY2(call(conn, "insNewBatch",
                          {textArg("BaType", "Rent Invoice", 50), intArg("BaNumber", 40 + n),
                           {"BaDate", data::DataType::DateTime, March},
                           textArg("User", "CLERK", 20)},
                          nullptr, {{"BID", data::DataType::Integer, QVariant()}}, &out),
                     qPrintable(errorText(conn)));
            const int id = out.value("BID").toInt();
            QVERIFY(id > 0);
            data::Recordset row = conn.query(QStringLiteral("SELECT * FROM [APBatch] WHERE [ID] = ?;"), {id});
            QCOMPARE(row["BaNumber"].toInt(), 40 + n);
            QCOMPARE(row["BaType"].toText(), QStringLiteral("Rent Invoice"));
            QCOMPARE(row["BaDate"].toDateTime().date(), March);
            QCOMPARE(row["EnteredBy"].toText(), QStringLiteral("CLERK"));
            // A new batch starts as not posted: the flag is 0 and the posting date is Null, not
            // some default date.
            QCOMPARE(row["Posted"].toInt(), 0);
            QVERIFY(row["PostDate"].isNull());
        }
    }

    void aPaymentGivesItsTenantAndUnit_data() { TestDatabase::addBackendData(); }
    void aPaymentGivesItsTenantAndUnit()
    {
        DBTEST_OPEN(db);
        const Tenancy t = sampleTenancy(conn);
        const int payment = dbtest::payment(conn, t.tenantId, t.unitId, "P-1", money("5").raw());
        data::Recordset rows;
        QVERIFY(call(conn, "sprTenantIDUnitIDbyPayID", {intArg("PID", payment)}, &rows));
        QCOMPARE(rows.recordCount(), 1);
        QCOMPARE(rows["Tenant_ID"].toInt(), t.tenantId);
        QCOMPARE(rows["Unit_ID"].toInt(), t.unitId);
        // Only one payment was inserted, so the next ID belongs to none. The call still succeeds
        // and gives an empty recordset.
        QVERIFY(call(conn, "sprTenantIDUnitIDbyPayID", {intArg("PID", payment + 1)}, &rows));
        QCOMPARE(rows.recordCount(), 0);

        // These starting values are not results. If the payment is not found, the function returns
        // false and the tenant must still be 3.
        qint32 tenant = 3, unit = 4;
        QVERIFY(!ledgerexport::tenantAndUnitOfPayment(conn, payment + 1, tenant, unit));
        QCOMPARE(tenant, 3);
        QVERIFY(ledgerexport::tenantAndUnitOfPayment(conn, payment, tenant, unit));
        QCOMPARE(tenant, t.tenantId);
        QCOMPARE(unit, t.unitId);
    }
};

TENMORA_TEST(TestExportProcedures)
#include "tst_ExportProcedures.moc"
