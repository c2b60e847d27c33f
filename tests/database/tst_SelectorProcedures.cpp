/*
 * Runs look-up procedures by id or by number and compares the record they return with rows the
 * test has just inserted. Qt Test calls a test once for each row its _data companion adds, so the
 * same checks run on every backend supplied there. DBTEST_OPEN has to come before the other
 * database steps, because conn, which all the helpers take, is not declared anywhere else in a
 * test. sampleTenancy then lays down one linked set of records, and the ids it returns serve as
 * arguments and as expected values.
 */
#include "tests/database/DatabaseTestSupport.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"

#include <QTest>

using namespace dbtest;

// The report selector's one-record look-ups of tenants, applicants and documents.
class TestSelectorProcedures : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test finds this function by the test's name plus _data, so the two must be renamed
    // together.
    void tenantLookupsGiveTheNumberAndTheLatestTenancysPerson_data() { TestDatabase::addBackendData(); }
    // Gives tenant T1 a second tenancy and looks the tenant up by id and by number. The sample
    // applicant is Ada Okafor, so Ann Lee can only come from the later tenancy.
    void tenantLookupsGiveTheNumberAndTheLatestTenancysPerson()
    {
        DBTEST_OPEN(db);
        const Tenancy t = sampleTenancy(conn);
        // A later tenancy of the same tenant names another person.
        const int later = applicant(conn, QStringLiteral("A9"), contact(conn, QStringLiteral("Lee"), QStringLiteral("Ann")));
        QVERIFY2(tenancy(conn, t.tenantId, unit(conn, t.propertyId, QStringLiteral("202")), later), qPrintable(errorText(conn)));
        // T2 gets no tenancy on purpose; the last look-up below depends on that.
        tenant(conn, QStringLiteral("T2"));

        data::Recordset byId;
        QVERIFY2(call(conn, QStringLiteral("sprChargeTenantInfo"), {intArg(QStringLiteral("TID"), t.tenantId)}, &byId),
                 qPrintable(errorText(conn)));
        // The tenant now has two tenancies, so a plain join would return two records. A count of
        // one shows that the procedure has picked between them.
        QCOMPARE(byId.recordCount(), 1);
        QCOMPARE(byId[QStringLiteral("TenantNumber")].toText(), QStringLiteral("T1"));
        QCOMPARE(byId[QStringLiteral("FirstName")].toText(), QStringLiteral("Ann"));
        QCOMPARE(byId[QStringLiteral("LastName")].toText(), QStringLiteral("Lee"));

        data::Recordset byNumber;
        QVERIFY(call(conn, QStringLiteral("sprTenantOneNum"), {textArg(QStringLiteral("TNum"), QStringLiteral("T1"), 20)},
                     &byNumber));
        QCOMPARE(byNumber.recordCount(), 1);
        QCOMPARE(byNumber[QStringLiteral("ID")].toInt(), t.tenantId);
        QCOMPARE(byNumber[QStringLiteral("LastName")].toText(), QStringLiteral("Lee"));

        // A tenant without a tenancy is found, without a name.
        data::Recordset bare;
        QVERIFY(call(conn, QStringLiteral("sprTenantOneNum"), {textArg(QStringLiteral("TNum"), QStringLiteral("T2"), 20)},
                     &bare));
        QCOMPARE(bare.recordCount(), 1);
        // The name must be null while the tenant's record is still returned. A look-up that
        // required a tenancy would give no record for T2 at all.
        QVERIFY(bare[QStringLiteral("LastName")].isNull());
    }

    void typedNumbersMatchOnlyThemselves_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("typed");
        for (const QString &backend : TestDatabase::backends()) {
            // Pasted into the statement text, this would close the quote and add a condition that
            // is true for every row. Passed as a parameter it is just a number nobody has.
            QTest::addRow("%s quote", qPrintable(backend)) << backend << QStringLiteral("T1' OR '1'='1");
            // As LIKE patterns, T% and T_ would both match the sample tenant T1, so an empty
            // result shows that the number is compared literally.
            QTest::addRow("%s percent", qPrintable(backend)) << backend << QStringLiteral("T%");
            QTest::addRow("%s underscore", qPrintable(backend)) << backend << QStringLiteral("T_");
            QTest::addRow("%s other case", qPrintable(backend)) << backend << QStringLiteral("t1x");
        }
    }
    // Sends the same typed text to the tenant and the applicant look-up and expects a successful
    // call with no records from both.
    void typedNumbersMatchOnlyThemselves()
    {
        QFETCH(QString, typed);
        DBTEST_OPEN(db);
        const Tenancy t = sampleTenancy(conn);
        // Only the rows behind t matter here. Without a stored T1 and A1, an empty result would
        // prove nothing.
        Q_UNUSED(t);
        for (const char *procedure : {"sprTenantOneNum", "sprApplicantOneNum"}) {
            data::Recordset rows;
            // The two procedures name their parameter differently. Wrapping the names in
            // QLatin1String compares their characters, where two bare char pointers would compare
            // addresses.
            const QString parameter = QLatin1String(procedure) == QLatin1String("sprTenantOneNum") ? QStringLiteral("TNum")
                                                                                                   : QStringLiteral("ANum");
            QVERIFY2(call(conn, QLatin1String(procedure), {textArg(parameter, typed, 20)}, &rows),
                     qPrintable(errorText(conn)));
            QCOMPARE(rows.recordCount(), 0);
        }
    }

    void applicantLookupsByIdAndNumber_data() { TestDatabase::addBackendData(); }
    // The two look-ups check each other: the id must lead to number A1, and number A1 must lead
    // back to the same id.
    void applicantLookupsByIdAndNumber()
    {
        DBTEST_OPEN(db);
        const Tenancy t = sampleTenancy(conn);
        data::Recordset byId;
        QVERIFY(call(conn, QStringLiteral("sprApplicantOneID"), {intArg(QStringLiteral("AID"), t.applicantId)}, &byId));
        QCOMPARE(byId.recordCount(), 1);
        QCOMPARE(byId[QStringLiteral("AppNumber")].toText(), QStringLiteral("A1"));
        QCOMPARE(byId[QStringLiteral("FirstName")].toText(), QStringLiteral("Ada"));
        data::Recordset byNumber;
        QVERIFY(call(conn, QStringLiteral("sprApplicantOneNum"), {textArg(QStringLiteral("ANum"), QStringLiteral("A1"), 20)},
                     &byNumber));
        QCOMPARE(byNumber.recordCount(), 1);
        QCOMPARE(byNumber[QStringLiteral("ID")].toInt(), t.applicantId);
        QCOMPARE(byNumber[QStringLiteral("LastName")].toText(), QStringLiteral("Okafor"));
    }

    // One row describes one document type on one backend. The table's own column names differ from
    // type to type, while the result uses common names built from the prefix: Rec gives RecNum and
    // RecDate, Inv gives InvNum and InvDate.
    void documentLookupsGiveNumberDateAndAmount_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("numberColumn");
        QTest::addColumn<QString>("dateColumn");
        QTest::addColumn<QString>("parameter");
        QTest::addColumn<QString>("prefix");
        for (const QString &b : TestDatabase::backends()) {
            QTest::addRow("%s payment", qPrintable(b)) << b << "sprPaymentInfo" << "Payments" << "PaymentNum" << "PayDate" << "RID" << "Rec";
            QTest::addRow("%s prepayment", qPrintable(b)) << b << "sprPrepaymentInfo" << "Prepayments" << "PrePayNumber" << "PrePayDate" << "RID" << "Rec";
            QTest::addRow("%s rent", qPrintable(b)) << b << "sprRentInfo" << "Rents" << "RentNum" << "RentDate" << "IID" << "Inv";
            QTest::addRow("%s charge", qPrintable(b)) << b << "sprChargeInfo" << "Charges" << "ChargeNum" << "ChargeDate" << "IID" << "Inv";
            QTest::addRow("%s credit note", qPrintable(b)) << b << "sprCreditNoteInfo" << "CreditNotes" << "CreditNumber" << "CreditDate" << "IID" << "Inv";
        }
    }
    // Inserts a single document into the table named by the data row, then reads it back through
    // the matching procedure. A new document type needs only another data row, as long as its
    // table has the Tenant_ID, Unit_ID and Amount columns used here.
    void documentLookupsGiveNumberDateAndAmount()
    {
        QFETCH(QString, procedure);
        QFETCH(QString, table);
        QFETCH(QString, numberColumn);
        QFETCH(QString, dateColumn);
        QFETCH(QString, parameter);
        QFETCH(QString, prefix);
        DBTEST_OPEN(db);
        const Tenancy t = sampleTenancy(conn);
        const int id = insertRow(conn, table,
                                 {{QStringLiteral("Tenant_ID"), t.tenantId}, {QStringLiteral("Unit_ID"), t.unitId},
                                  {numberColumn, QStringLiteral("DOC-7")},
                                  {dateColumn, QDate(2007, 1, 3)},
                                  {QStringLiteral("Amount"), qint64(8251234)}});
        QVERIFY2(id > 0, qPrintable(errorText(conn)));
        data::Recordset rows;
        QVERIFY2(call(conn, procedure, {intArg(parameter, id)}, &rows), qPrintable(errorText(conn)));
        QCOMPARE(rows.recordCount(), 1);
        QCOMPARE(rows[prefix + QStringLiteral("Num")].toText(), QStringLiteral("DOC-7"));
        QCOMPARE(rows[prefix + QStringLiteral("Date")].toDate(), QDate(2007, 1, 3));
        // The amount is compared as the raw integer that was inserted, so no decimal formatting or
        // rounding in the test can hide a difference.
        QCOMPARE(rows[QStringLiteral("Amount")].toCurrency().raw(), qint64(8251234));
        data::Recordset none;
        // The document just inserted has the newest id, so the next one is unused. The call must
        // still succeed and give no records, which also shows that the id really filters.
        QVERIFY(call(conn, procedure, {intArg(parameter, id + 1)}, &none));
        QCOMPARE(none.recordCount(), 0);
    }
};

// The .moc file is included after the class because Q_OBJECT is used in a .cpp file, and the
// generated code needs the full class definition.
TENMORA_TEST(TestSelectorProcedures)
#include "tst_SelectorProcedures.moc"
