/*
 * Runs the stored procedures for charges, rents, payment deletion, household members, rent add-ons
 * and tenant export on each backend, and checks what they return or change. Each test fills a
 * database through the dbtest helpers, calls one or two procedures by name with named integer
 * arguments, and compares the rows. Each also sets up a neighbour, such as a second charge,
 * payment, applicant or tenant, whose data must not leak into the answer or be touched by the
 * write. Sums are compared as raw integers, so a rounding error in the last digit shows.
 */
#include "tests/database/DatabaseTestSupport.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"

#include <QTest>

using namespace dbtest;

namespace {

// Adds one household member to an applicant: a contact, then the CoApplicant row that links the
// two. Returns the contact's ID, not the link's, because the test compares it with Contact_ID in
// the result.
int member(data::Connection &c, int applicantId, const QString &firstName, const QVariant &moveOut, int rentCalculation)
{
    const int person = contact(c, QStringLiteral("Okafor"), firstName);
    // Both values are stored on the contact and not on the link, so sprOfferCoAppl has to reach
    // the contact to return them.
    exec(c, QStringLiteral("UPDATE [Contact] SET [RentCalculation] = ?, [MaritalStatus_ID] = ? WHERE [ID] = ?;"),
         {rentCalculation, 7, person});
    insertRow(c, QStringLiteral("CoApplicant"),
              {{QStringLiteral("Applicant_ID"), applicantId}, {QStringLiteral("Contact_ID"), person},
               {QStringLiteral("MoveOut"), moveOut}});
    return person;
}

}

class TestRentRuleProcedures : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void amountPaidOnAChargeSumsItsAllocations_data() { TestDatabase::addBackendData(); }
    void amountPaidOnAChargeSumsItsAllocations()
    {
        DBTEST_OPEN(db);
        const Tenancy t = sampleTenancy(conn);
        const int chargeId = charge(conn, t.tenantId, t.unitId, QStringLiteral("CH-1"), 1500000);
        const int otherCharge = charge(conn, t.tenantId, t.unitId, QStringLiteral("CH-2"), 900000);
        const int first = payment(conn, t.tenantId, t.unitId, QStringLiteral("PAY-1"), 1000000);
        const int second = payment(conn, t.tenantId, t.unitId, QStringLiteral("PAY-2"), 1000000);

        // QVERIFY returns without a value, so it cannot be used in a lambda that returns one. A
        // failed call or a row count other than one gives -1 instead, which no expected sum
        // equals.
        auto amountPaid = [&](int id) {
            data::Recordset rows;
            if (!call(conn, QStringLiteral("sprChargeOutstanding"), {intArg(QStringLiteral("CID"), id)}, &rows) || rows.recordCount() != 1)
                return qint64(-1);
            return rows[QStringLiteral("AmtPaid")].toCurrency().raw();
        };
        // A charge without allocations still gives one row, with 0 as its sum.
        QCOMPARE(amountPaid(chargeId), qint64(0));
        // The arguments run payment, rent, charge, amount, and 0 stands for no rent. Two payments
        // share this charge: 1000001 + 333333 = 1333334. The 500000 that the second payment puts
        // on the other charge must stay out.
        QVERIFY(allocation(conn, first, 0, chargeId, 1000001));
        QVERIFY(allocation(conn, second, 0, chargeId, 333333));
        QVERIFY(allocation(conn, second, 0, otherCharge, 500000));
        QCOMPARE(amountPaid(chargeId), qint64(1333334));
    }

    void deletingAPaymentUnmarksOnlyDocumentsNotExported_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("batch");
        QTest::addColumn<bool>("paidAfter");
        // Batch 0 is a document not exported yet, batch 12 one that was. The first must lose its
        // paid mark, the second must keep it.
        for (const QString &backend : TestDatabase::backends()) {
            for (const char *kind : {"Rents", "Charges"}) {
                QTest::addRow("%s %s not exported", qPrintable(backend), kind) << backend << kind << 0 << false;
                QTest::addRow("%s %s exported", qPrintable(backend), kind) << backend << kind << 12 << true;
            }
        }
    }

    void deletingAPaymentUnmarksOnlyDocumentsNotExported()
    {
        QFETCH(QString, kind);
        QFETCH(int, batch);
        QFETCH(bool, paidAfter);
        DBTEST_OPEN(db);
        const Tenancy t = sampleTenancy(conn);
        const bool isRent = kind == QLatin1String("Rents");
        const int id = isRent ? rent(conn, t.tenantId, t.unitId, QStringLiteral("T1-0526"), 7500000, batch, true)
                              : charge(conn, t.tenantId, t.unitId, QStringLiteral("CH-1"), 7500000, batch, true);
        // Same tenant and unit, also paid and not exported: if the write went by anything wider
        // than the document's ID, this one would lose its mark too.
        const int other = isRent ? rent(conn, t.tenantId, t.unitId, QStringLiteral("T1-0626"), 7500000, 0, true)
                                 : charge(conn, t.tenantId, t.unitId, QStringLiteral("CH-2"), 7500000, 0, true);
        QVERIFY2(id > 0 && other > 0, qPrintable(errorText(conn)));
        const QString read = isRent ? QStringLiteral("sprRentsDelAdj") : QStringLiteral("sprChargesDelAdj");
        const QString write = isRent ? QStringLiteral("updRentsDelAdj") : QStringLiteral("updChargesDelAdj");
        const QString key = isRent ? QStringLiteral("RID") : QStringLiteral("CID");

        data::Recordset rows;
        QVERIFY2(call(conn, read, {intArg(key, id)}, &rows), qPrintable(errorText(conn)));
        QCOMPARE(rows.recordCount(), 1);
        QCOMPARE(rows[QStringLiteral("APBatch_ID")].toInt(), batch);
        QVERIFY(rows[QStringLiteral("Paid")].toFlag());

        // The call must succeed for an exported document as well; it just leaves the mark in
        // place.
        QVERIFY2(call(conn, write, {intArg(key, id)}), qPrintable(errorText(conn)));
        QVERIFY(call(conn, read, {intArg(key, id)}, &rows));
        QCOMPARE(rows[QStringLiteral("Paid")].toFlag(), paidAfter);
        QVERIFY(call(conn, read, {intArg(key, other)}, &rows));
        QVERIFY(rows[QStringLiteral("Paid")].toFlag());
    }

    void allocationsOfOnePaymentAreListedAndDeleted_data() { TestDatabase::addBackendData(); }
    void allocationsOfOnePaymentAreListedAndDeleted()
    {
        DBTEST_OPEN(db);
        const Tenancy t = sampleTenancy(conn);
        const int rentId = rent(conn, t.tenantId, t.unitId, QStringLiteral("T1-0526"), 7500000);
        const int chargeId = charge(conn, t.tenantId, t.unitId, QStringLiteral("CH-1"), 250000);
        const int paid = payment(conn, t.tenantId, t.unitId, QStringLiteral("PAY-1"), 7750000);
        // PAY-2 pays the same charge as PAY-1, so a delete that went by charge instead of by
        // payment would take its allocation as well.
        const int kept = payment(conn, t.tenantId, t.unitId, QStringLiteral("PAY-2"), 100000);
        QVERIFY(allocation(conn, paid, rentId, 0, 7500000));
        QVERIFY(allocation(conn, paid, 0, chargeId, 250000));
        QVERIFY(allocation(conn, kept, 0, chargeId, 100000));

        data::Recordset rows;
        QVERIFY2(call(conn, QStringLiteral("sprPayDetailsForDeletion"), {intArg(QStringLiteral("PID"), paid)}, &rows),
                 qPrintable(errorText(conn)));
        QCOMPARE(rows.recordCount(), 2);
        // The rows come in the order they were written, the rent's first, and the side that is not
        // used reads as 0 in each.
        QCOMPARE(rows[QStringLiteral("Rents_ID")].toInt(), rentId);
        QCOMPARE(rows[QStringLiteral("Charges_ID")].toInt(), 0);
        rows.moveNext();
        QCOMPARE(rows[QStringLiteral("Rents_ID")].toInt(), 0);
        QCOMPARE(rows[QStringLiteral("Charges_ID")].toInt(), chargeId);

        QVERIFY2(call(conn, QStringLiteral("updPayDetailsForDeletion"), {intArg(QStringLiteral("PID"), paid)}),
                 qPrintable(errorText(conn)));
        // Counted straight from the table and not through the read procedure, so a mistake in that
        // procedure cannot hide one in the delete.
        QCOMPARE(scalar(conn, QStringLiteral("SELECT COUNT(*) FROM [PaymentDetails] WHERE [Payments_ID] = ?;"), {paid}).toInt(), 0);
        QCOMPARE(scalar(conn, QStringLiteral("SELECT COUNT(*) FROM [PaymentDetails] WHERE [Payments_ID] = ?;"), {kept}).toInt(), 1);
    }

    void householdMembersWhoMovedOutDoNotCount_data() { TestDatabase::addBackendData(); }
    void householdMembersWhoMovedOutDoNotCount()
    {
        DBTEST_OPEN(db);
        const int applicantId = applicant(conn, QStringLiteral("A0007"), contact(conn, QStringLiteral("Okafor"), QStringLiteral("Ada")));
        // Three forms of move-out: Ben has the empty date 1899-12-31 and Cy has Null, which both
        // count as still living there. Di has a real date and must be left out, which makes two
        // rows.
        const int stays = member(conn, applicantId, QStringLiteral("Ben"), QDate(1899, 12, 31), 1);
        const int nullMoveOut = member(conn, applicantId, QStringLiteral("Cy"), QVariant(), 2);
        member(conn, applicantId, QStringLiteral("Di"), QDate(2025, 3, 1), 0);
        // Ed has not moved out either but belongs to another applicant, so a missing filter on AID
        // would raise the count to three.
        const int otherApplicant = applicant(conn, QStringLiteral("A0008"), contact(conn, QStringLiteral("Ng"), QStringLiteral("Bo")));
        member(conn, otherApplicant, QStringLiteral("Ed"), QVariant(), 0);

        data::Recordset rows;
        QVERIFY2(call(conn, QStringLiteral("sprOfferCoAppl"), {intArg(QStringLiteral("AID"), applicantId)}, &rows),
                 qPrintable(errorText(conn)));
        QCOMPARE(rows.recordCount(), 2);
        QCOMPARE(rows[QStringLiteral("Contact_ID")].toInt(), stays);
        QCOMPARE(rows[QStringLiteral("RentCalculation")].toInt(), 1);
        QCOMPARE(rows[QStringLiteral("MaritalStatus_ID")].toInt(), 7);
        rows.moveNext();
        QCOMPARE(rows[QStringLiteral("Contact_ID")].toInt(), nullMoveOut);
    }

    void rentAddOnsAreSummedExactly_data() { TestDatabase::addBackendData(); }
    void rentAddOnsAreSummedExactly()
    {
        DBTEST_OPEN(db);
        const Tenancy t = sampleTenancy(conn);
        const int otherTenant = tenant(conn, QStringLiteral("T2"));
        // Hands back the whole recordset instead of a number, so the caller can tell a Null sum
        // from a sum of zero.
        auto sum = [&](int tenantId) {
            data::Recordset rows;
            call(conn, QStringLiteral("sprRentDetSumAmtTenID"), {intArg(QStringLiteral("TENID"), tenantId)}, &rows);
            return rows;
        };
        data::Recordset none = sum(t.tenantId);
        // An SQL SUM over no rows gives one row holding Null, not an empty result and not 0.
        QCOMPARE(none.recordCount(), 1);
        QVERIFY(none[QStringLiteral("RentDetSum")].isNull());

        // 250000 + 999999999990 + 1 = 1000000249991. The sum needs more than 32 bits, and its last
        // digits would be lost in a type with few digits, such as a single-precision float.
        for (qint64 amount : {qint64(250000), qint64(999999999990), qint64(1)})
            QVERIFY(insertRow(conn, QStringLiteral("RentDetail"), {{QStringLiteral("TenantID"), t.tenantId},
                                                                   {QStringLiteral("ChargeTypeName"), QStringLiteral("Parking")},
                                                                   {QStringLiteral("Amount"), amount}}));
        QVERIFY(insertRow(conn, QStringLiteral("RentDetail"), {{QStringLiteral("TenantID"), otherTenant}, {QStringLiteral("Amount"), 5}}));
        QCOMPARE(sum(t.tenantId)[QStringLiteral("RentDetSum")].toCurrency().raw(), qint64(1000000249991));
    }

    void tenantExportReadsTheTenantAndTheUnitAddress_data() { TestDatabase::addBackendData(); }
    void tenantExportReadsTheTenantAndTheUnitAddress()
    {
        DBTEST_OPEN(db);
        const int city = optionRow(conn, QStringLiteral("City"), QStringLiteral("GUE"), QStringLiteral("Guelph"));
        // The province is stored without a name, and ProvName is expected to be its code ON
        // further down, while the city gives its name Guelph.
        const int province = optionRow(conn, QStringLiteral("Province"), QStringLiteral("ON"), QString());
        const int home = address(conn, QStringLiteral("12 Elm St"), city, province, QStringLiteral("N1H 2T5"));
        const int previous = address(conn, QStringLiteral("9 Old Rd"));
        const int person = contact(conn, QStringLiteral("Okafor"), QStringLiteral("Ada"), previous);
        const int applicantId = applicant(conn, QStringLiteral("A1"), person);
        // The qualifier is needed: inside a QObject subclass a plain property would find the
        // member function QObject::property first.
        const int propertyId = dbtest::property(conn, QStringLiteral("P1"));
        const int withAddress = unit(conn, propertyId, QStringLiteral("101"), home);
        // This unit has no address, so the tenant who lives only here is exported with the address
        // of the applicant's contact, 9 Old Rd.
        const int withoutAddress = unit(conn, propertyId, QStringLiteral("102"));
        const int moved = tenant(conn, QStringLiteral("T0001"));
        const int stayed = tenant(conn, QStringLiteral("T0002"));
        // The first tenant moved into the unit with an address; the latest tenancy counts.
        QVERIFY(tenancy(conn, moved, withoutAddress, applicantId));
        QVERIFY(tenancy(conn, moved, withAddress, applicantId));
        QVERIFY(tenancy(conn, stayed, withoutAddress, applicantId));

        data::Recordset rows;
        QVERIFY2(call(conn, QStringLiteral("sprExportTenant"), {intArg(QStringLiteral("TID"), moved)}, &rows),
                 qPrintable(errorText(conn)));
        QCOMPARE(rows.recordCount(), 1);
        const QStringList columns{QStringLiteral("TenantNumber"), QStringLiteral("LastName"), QStringLiteral("FirstName"),
                                  QStringLiteral("MiddleName"), QStringLiteral("Street1"), QStringLiteral("Street2"),
                                  QStringLiteral("CityName"), QStringLiteral("ProvName"), QStringLiteral("PostalCode"),
                                  QStringLiteral("Phone1"), QStringLiteral("Phone2"), QStringLiteral("Email")};
        // Names and order are both fixed here, since string lists compare position by position: a
        // column that moves fails the test just as a missing one does.
        QCOMPARE(rows.fieldNames(), columns);
        QCOMPARE(rows[QStringLiteral("TenantNumber")].toText(), QStringLiteral("T0001"));
        QCOMPARE(rows[QStringLiteral("FirstName")].toText(), QStringLiteral("Ada"));
        // An unknown middle name comes as empty text, never Null.
        QVERIFY(!rows[QStringLiteral("MiddleName")].isNull());
        QCOMPARE(rows[QStringLiteral("Street1")].toText(), QStringLiteral("12 Elm St"));
        QCOMPARE(rows[QStringLiteral("CityName")].toText(), QStringLiteral("Guelph"));
        QCOMPARE(rows[QStringLiteral("ProvName")].toText(), QStringLiteral("ON"));
        QCOMPARE(rows[QStringLiteral("PostalCode")].toText(), QStringLiteral("N1H 2T5"));

        QVERIFY(call(conn, QStringLiteral("sprExportTenant"), {intArg(QStringLiteral("TID"), stayed)}, &rows));
        QCOMPARE(rows[QStringLiteral("Street1")].toText(), QStringLiteral("9 Old Rd"));

        // An ID that no tenant has gives a successful call with no rows, not an error.
        QVERIFY(call(conn, QStringLiteral("sprExportTenant"), {intArg(QStringLiteral("TID"), stayed + 100)}, &rows));
        QVERIFY(rows.isEmpty());
    }
};

TENMORA_TEST(TestRentRuleProcedures)
#include "tst_RentRuleProcedures.moc"
