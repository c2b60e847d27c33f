/*
 * Tests the database schema itself on each backend: which tables and seeded rows a new database
 * holds, which keys refuse a duplicate, which deletes take other rows along or are refused, and
 * whether the owed amounts keep up with their allocations. Three further tests create a database
 * at an older schema step, fill it, and reopen it so that the upgrade runs over existing rows. The
 * lists Tables, PrintingFields and duplicates() hold the expectations, so a new table, setting or
 * unique key belongs in them. AllocatingWorkstation supplies the second connection for the test of
 * concurrent writes.
 */
#include "platform/data/ConnectionPrivate.h"
#include "platform/data/Schema.h"
#include "tests/database/DatabaseTestSupport.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"

#include <QDateTime>
#include <QTest>
#include <QThread>
#include <functional>

using namespace dbtest;

namespace {

struct TableKey
{
    const char *table;
    // The key is ID except in four tables: ChargeRevAccount goes by ChargeType_ID, RentDetail by
    // RentDetID, RentsDone by PMYear and UserPrintingInfo by User_ID.
    const char *key;
};

// Every table the system names, with the column that identifies its rows.
const TableKey Tables[] = {
    {"Country", "ID"}, {"Province", "ID"}, {"Salutation", "ID"}, {"Relationship", "ID"},
    {"UnitType", "ID"}, {"City", "ID"}, {"Municipality", "ID"}, {"Area", "ID"},
    {"ClientType", "ID"}, {"ProgramType", "ID"}, {"ComplexType", "ID"}, {"RentalType", "ID"},
    {"Bank", "ID"}, {"Language", "ID"}, {"PaymentType", "ID"}, {"WaterSupply", "ID"},
    {"HeatingType", "ID"}, {"MaritalStatus", "ID"}, {"NoticeType", "ID"}, {"ChargeType", "ID"},
    {"MaintenanceType", "ID"}, {"ChargeRevAccount", "ChargeType_ID"},
    {"Address", "ID"}, {"Contact", "ID"}, {"Applicant", "ID"}, {"CoApplicant", "ID"},
    {"EmergencyContact", "ID"}, {"References", "ID"}, {"IncomeField", "ID"}, {"Income", "ID"},
    {"DeletedApplicants", "ID"}, {"OpeningInvoices", "ID"},
    {"Property", "ID"}, {"Unit", "ID"}, {"PropertyAssets", "ID"}, {"OptionalFields", "ID"},
    {"PropertyOptionalFields", "ID"}, {"UnitOptionalFields", "ID"}, {"Offer", "ID"}, {"Tenant", "ID"},
    {"TenantUnit", "ID"}, {"UnitRent", "ID"}, {"UnitPayment", "ID"}, {"Notice", "ID"},
    {"RentDetail", "RentDetID"},
    {"APBatch", "ID"}, {"Rents", "ID"}, {"Charges", "ID"}, {"CreditNotes", "ID"}, {"Prepayments", "ID"},
    {"Payments", "ID"}, {"PaymentDetails", "ID"}, {"RentsDone", "PMYear"},
    {"Defaults", "ID"}, {"AutoNumber", "ID"}, {"ProratedRent", "ID"},
    {"ODSPScale", "ID"}, {"OWSingleScale", "ID"}, {"OWOtherScale", "ID"}, {"Users", "ID"},
    {"UserPrintingInfo", "User_ID"},
};

// What a rent (or, with rent false, a charge) still owes, as every reader sees it.
qint64 owed(data::Connection &c, int id, bool rent = true)
{
    // Rents and charges come out of the same DocumentsOwed source, each with its own ID column.
    // The column has to be chosen to fit the document, because a rent and a charge can carry the
    // same ID number.
    return scalar(c, QStringLiteral("SELECT [AmtOutstanding] FROM [DocumentsOwed] WHERE [%1] = ?;")
                         .arg(rent ? QStringLiteral("RentInv") : QStringLiteral("ChaInv")),
                  {id})
        .toLongLong();
}

// Another workstation allocating part of a payment to a rent in a transaction of its own.
class AllocatingWorkstation : public QThread
{
public:
    // Takes only the connection string and two IDs, so nothing of the test's own connection
    // crosses into the thread. Nothing happens until start() is called.
    AllocatingWorkstation(QString connectionString, int paymentId, int rentId)
        : m_connectionString(std::move(connectionString)), m_paymentId(paymentId), m_rentId(rentId)
    {
    }
    // Tells whether the allocation was written and committed. It stays false when the connection,
    // the insert or the commit fails. The test reads it only after wait() has returned true, when
    // run() has ended and can no longer change it.
    bool done = false;

protected:
    void run() override
    {
        // Created and opened inside run(), so the connection belongs to the worker thread from
        // start to end and competes with the test's connection as a second program would.
        data::Connection connection;
        if (!connection.open(m_connectionString))
            return;
        data::Transaction guard(connection);
        // The order matters: commit is tried only when the allocation returned an ID, so done
        // cannot become true for a transaction that wrote nothing.
        done = allocation(connection, m_paymentId, m_rentId, 0, 2000000) > 0 && guard.commit();
    }

private:
    QString m_connectionString;
    int m_paymentId;
    int m_rentId;
};

// A write the system relies on being refused the second time. Each case runs in a
// database that already holds one sample tenancy.
struct Duplicate
{
    const char *name;
    // Called twice in one database, with round 0 and then 1: the first write has to succeed and
    // the second to be refused. A case uses round to vary what is not the key, or to skip the
    // first write when the row is already there.
    std::function<bool(data::Connection &, const Tenancy &, int round)> write;
};

// The list is built once, on first use, and keeps its order. uniqueKeysRefuseASecondRow_data()
// hands out positions in it and the test looks them up again, so both see the same case.
const QList<Duplicate> &duplicates()
{
    static const QList<Duplicate> cases = {
        {"applicant number", [](data::Connection &c, const Tenancy &, int round) {
             // The round becomes the first name, so the two applicants are different people and
             // only the applicant number repeats.
             return applicant(c, QStringLiteral("A0042"), contact(c, QStringLiteral("Lee"), QString::number(round))) > 0;
         }},
        {"tenant number", [](data::Connection &c, const Tenancy &, int) { return tenant(c, QStringLiteral("T0042")) > 0; }},
        {"property number", [](data::Connection &c, const Tenancy &, int) { return dbtest::property(c, QStringLiteral("P7")) > 0; }},
        {"unit number within its property", [](data::Connection &c, const Tenancy &t, int) {
             // Both rounds use the sample's property. The key covers the number together with the
             // property, so the clash needs both to be equal.
             return unit(c, t.propertyId, QStringLiteral("202")) > 0;
         }},
        {"rent number", [](data::Connection &c, const Tenancy &t, int) {
             // Rent, charge and payment repeat the whole row, number included. The new row gets
             // its own ID each time, so it is the document number that has to cause the refusal.
             return rent(c, t.tenantId, t.unitId, QStringLiteral("T1-0526"), 50000000) > 0;
         }},
        {"charge number", [](data::Connection &c, const Tenancy &t, int) {
             return charge(c, t.tenantId, t.unitId, QStringLiteral("CH-1"), 10000) > 0;
         }},
        {"payment number", [](data::Connection &c, const Tenancy &t, int) {
             return payment(c, t.tenantId, t.unitId, QStringLiteral("PAY-1"), 10000) > 0;
         }},
        {"credit note number", [](data::Connection &c, const Tenancy &t, int) {
             return insertRow(c, QStringLiteral("CreditNotes"),
                              {{QStringLiteral("Tenant_ID"), t.tenantId}, {QStringLiteral("Unit_ID"), t.unitId},
                               {QStringLiteral("CreditNumber"), QStringLiteral("CN-1")}}) > 0;
         }},
        {"prepayment number", [](data::Connection &c, const Tenancy &t, int) {
             return insertRow(c, QStringLiteral("Prepayments"),
                              {{QStringLiteral("Tenant_ID"), t.tenantId}, {QStringLiteral("Unit_ID"), t.unitId},
                               {QStringLiteral("PrePayNumber"), QStringLiteral("PP-T1-0526")}}) > 0;
         }},
        {"login, whatever its case", [](data::Connection &c, const Tenancy &, int round) {
             // ADMIN first, then admin: the logins differ in case only, and the second must still
             // count as taken.
             return insertRow(c, QStringLiteral("Users"),
                              {{QStringLiteral("UserName"), QStringLiteral("Pat")},
                               {QStringLiteral("Login"), round == 0 ? QStringLiteral("ADMIN") : QStringLiteral("admin")}}) > 0;
         }},
        {"fiscal year of the rent run", [](data::Connection &c, const Tenancy &, int) {
             // The year text is itself the key of this table, so the row is written with a plain
             // INSERT and success is judged by exec and not by a new ID.
             return exec(c, QStringLiteral("INSERT INTO [RentsDone] ([PMYear]) VALUES (?);"), {QStringLiteral("2026")});
         }},
        {"tenancy of a tenant in a unit", [](data::Connection &c, const Tenancy &t, int round) {
             // The sample already holds the first one.
             return round == 0 || tenancy(c, t.tenantId, t.unitId, t.applicantId) > 0;
         }},
        {"opening document of an applicant", [](data::Connection &c, const Tenancy &t, int) {
             return insertRow(c, QStringLiteral("OpeningInvoices"),
                              {{QStringLiteral("Applicant_ID"), t.applicantId}, {QStringLiteral("DocumentNum"), QStringLiteral("IN-77")}}) > 0;
         }},
        {"second company-options row", [](data::Connection &c, const Tenancy &, int round) {
             // Round 0 writes nothing, since a new database already holds the row with ID 1. Round
             // 1 uses ID 2, which clashes with no existing ID, so the refusal shows that the table
             // allows one row and no more.
             return round == 0 || exec(c, QStringLiteral("INSERT INTO [Defaults] ([ID]) VALUES (2);"));
         }},
        {"second numbering row", [](data::Connection &c, const Tenancy &, int round) {
             // As with Defaults, the seeded row counts as the first write, and the second one must
             // fail whatever ID it brings.
             return round == 0 || exec(c, QStringLiteral("INSERT INTO [AutoNumber] ([ID]) VALUES (2);"));
         }},
    };
    return cases;
}

}

// The per-user printing and export settings the report library reads by name.
const char *const PrintingFields[] = {
    "prName",
    "prPreview",
    "prRentInv",
    "prRentCustom",
    "prChargeInv",
    "prChargeCustom",
    "prPaymentRec",
    "prPaymentCustom",
    "prPrepayRec",
    "prPrepayCustom",
    "prCreditNote",
    "prCreditCustom",
    "prExRent",
    "prExRentCustom",
    "prExCharge",
    "prExChargeCustom",
    "prExCredit",
    "prExCreditCustom",
    "prExPayment",
    "prExPaymentCustom",
    "prExPrepay",
    "prExPrepayCustom",
    "prRentMonth",
    "prRentMonthCustom",
    "prOfferSheetMR",
    "prOfferSheetMRCustom",
    "prOfferSheetSA",
    "prOfferSheetSACustom",
    "prOfferSheetRGI",
    "prOfferSheetRGICustom",
    "prTenantLedger",
    "prTenantLedgerCustom",
    "prPaymentRecState",
    "prPrepayRecState",
    "prRentMonthOrder",
    "prTLRange",
    "prFormat",
    "prExport",
    "prSMTP",
    "prSender",
    "prSendEmail",
    "prAttach",
    "prCopyMe",
};

class TestSchema : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyTableExistsWithItsKey_data() { TestDatabase::addBackendData(); }
    void everyTableExistsWithItsKey()
    {
        DBTEST_OPEN(db);
        for (const TableKey &t : Tables) {
            bool ok = false;
            // WHERE 1 = 0 returns the columns without any rows, which is enough to see that table
            // and key exist. The brackets are needed for names that are SQL keywords, such as
            // References. The ok flag is read separately, because a failed query and an empty
            // table both give no rows.
            const data::Recordset rows = conn.query(QStringLiteral("SELECT * FROM [%1] WHERE 1 = 0;").arg(QLatin1String(t.table)), {}, &ok);
            QVERIFY2(ok, qPrintable(QLatin1String(t.table) + QLatin1String(": ") + errorText(conn)));
            QVERIFY2(rows.hasField(QLatin1String(t.key)), t.table);
        }
    }

    void seededRowsComeWithANewDatabase_data() { TestDatabase::addBackendData(); }
    void seededRowsComeWithANewDatabase()
    {
        DBTEST_OPEN(db);
        data::Recordset defaults = conn.query(QStringLiteral("SELECT [ID], [FirstUser], [G_AccMethod], [A_OfferDays] FROM [Defaults];"));
        // Exactly one row is expected here; the case "second company-options row" in duplicates()
        // checks that it stays the only one.
        QCOMPARE(defaults.recordCount(), 1);
        QCOMPARE(defaults[QStringLiteral("ID")].toInt(), 1);
        QCOMPARE(defaults[QStringLiteral("FirstUser")].toInt(), 0);
        QCOMPARE(defaults[QStringLiteral("G_AccMethod")].toInt(), -1);
        QCOMPARE(defaults[QStringLiteral("A_OfferDays")].toInt(), 14);

        QCOMPARE(scalar(conn, QStringLiteral("SELECT COUNT(*) FROM [AutoNumber];")).toInt(), 1);
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [ANTenant] FROM [AutoNumber];")).toInt(), 0);

        data::Recordset days = conn.query(QStringLiteral("SELECT [ID], [MoveDay], [In30Days], [Out31Days] FROM [ProratedRent] ORDER BY [ID];"));
        QCOMPARE(days.recordCount(), 31);
        // One row for each day a month can have. Counter and cursor advance together, and because
        // the query sorts by ID, row 1 must be day 1 and row 31 day 31.
        for (int day = 1; day <= 31; ++day, days.moveNext()) {
            QCOMPARE(days[QStringLiteral("ID")].toInt(), day);
            QVERIFY(!days[QStringLiteral("MoveDay")].toText().isEmpty());
            QCOMPARE(days[QStringLiteral("In30Days")].toDouble(), 0.0);
            QCOMPARE(days[QStringLiteral("Out31Days")].toDouble(), 0.0);
        }
    }

    void uniqueKeysRefuseASecondRow_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("index");
        for (const QString &backend : TestDatabase::backends())
            for (int i = 0; i < duplicates().size(); ++i)
                QTest::addRow("%s %s", qPrintable(backend), duplicates().at(i).name) << backend << i;
    }

    void uniqueKeysRefuseASecondRow()
    {
        QFETCH(int, index);
        DBTEST_OPEN(db);
        const Duplicate &write = duplicates().at(index);
        const Tenancy t = sampleTenancy(conn);
        // Without the sample the writes would fail for want of a tenant or unit, and the refusal
        // expected in round 1 would prove nothing.
        QVERIFY2(t.tenantId > 0, qPrintable(errorText(conn)));
        QVERIFY2(write.write(conn, t, 0), qPrintable(errorText(conn)));
        // Cleared between the rounds, so that item(0) below belongs to the refused write and not
        // to something left over from the setup or from round 0.
        conn.errors().clear();
        QVERIFY(!write.write(conn, t, 1));
        QVERIFY(!conn.errors().isEmpty());
        // The error number is checked too, since a misspelt column or a lost connection would also
        // make the write fail.
        QCOMPARE(conn.errors().item(0).number, data::IntegrityViolation);
    }

    void deletingAnApplicantTakesItsHouseholdRows_data() { TestDatabase::addBackendData(); }
    void deletingAnApplicantTakesItsHouseholdRows()
    {
        DBTEST_OPEN(db);
        // This contact is the applicant's own person, while the one named member below appears
        // only in the household rows. The two stand for the two ways in which a contact can be
        // pointed at.
        const int person = contact(conn, QStringLiteral("Diaz"), QStringLiteral("Rosa"));
        const int applicantId = applicant(conn, QStringLiteral("A0001"), person);
        const int member = contact(conn, QStringLiteral("Diaz"), QStringLiteral("Luis"));
        const int field = insertRow(conn, QStringLiteral("IncomeField"), {{QStringLiteral("FieldName"), QStringLiteral("Wages")}, {QStringLiteral("Type"), 1}});
        // One row goes into each of the four tables that hang on the applicant. The income row
        // also points at the member and at an income field, which must not stop the delete.
        QVERIFY(insertRow(conn, QStringLiteral("CoApplicant"), {{QStringLiteral("Applicant_ID"), applicantId}, {QStringLiteral("Contact_ID"), member}}));
        QVERIFY(insertRow(conn, QStringLiteral("References"), {{QStringLiteral("Applicant_ID"), applicantId}, {QStringLiteral("Name"), QStringLiteral("Kim")}}));
        QVERIFY(insertRow(conn, QStringLiteral("EmergencyContact"), {{QStringLiteral("Applicant_ID"), applicantId}, {QStringLiteral("Name"), QStringLiteral("Jo")}}));
        QVERIFY(insertRow(conn, QStringLiteral("Income"), {{QStringLiteral("Applicant_ID"), applicantId}, {QStringLiteral("Contact_ID"), member},
                                                           {QStringLiteral("IncomeField_ID"), field}, {QStringLiteral("IncomeData"), 12000000}}));

        // The applicant's own person is still pointed at, so it cannot go first.
        QVERIFY(!exec(conn, QStringLiteral("DELETE FROM [Contact] WHERE [ID] = ?;"), {person}));
        QCOMPARE(conn.errors().item(0).number, data::IntegrityViolation);

        QVERIFY2(exec(conn, QStringLiteral("DELETE FROM [Applicant] WHERE [ID] = ?;"), {applicantId}), qPrintable(errorText(conn)));
        // The counts need no WHERE: this applicant is the only one in the database, so a row still
        // there is one the delete failed to take along.
        for (const char *table : {"CoApplicant", "References", "EmergencyContact", "Income"})
            QCOMPARE(scalar(conn, QStringLiteral("SELECT COUNT(*) FROM [%1];").arg(QLatin1String(table))).toInt(), 0);
        // The same statement was refused above. That it succeeds now shows the applicant was the
        // only thing holding the contact.
        QVERIFY2(exec(conn, QStringLiteral("DELETE FROM [Contact] WHERE [ID] = ?;"), {person}), qPrintable(errorText(conn)));
    }

    void anApplicantWhoBecameATenantIsKept_data() { TestDatabase::addBackendData(); }
    void anApplicantWhoBecameATenantIsKept()
    {
        DBTEST_OPEN(db);
        const Tenancy t = sampleTenancy(conn);
        QVERIFY(t.tenantId > 0);
        // The sample's tenancy points at the applicant. Unlike the household rows, a tenancy is
        // not removed along with its applicant but blocks the delete.
        QVERIFY(!exec(conn, QStringLiteral("DELETE FROM [Applicant] WHERE [ID] = ?;"), {t.applicantId}));
        QCOMPARE(scalar(conn, QStringLiteral("SELECT COUNT(*) FROM [Applicant];")).toInt(), 1);
    }

    void applicantsMayWaitForTheirAutomaticNumber_data() { TestDatabase::addBackendData(); }
    void applicantsMayWaitForTheirAutomaticNumber()
    {
        DBTEST_OPEN(db);
        // The row is written first and numbered after, so two may be without a number at once.
        for (const char *name : {"Ann", "Bea"})
            QVERIFY2(insertRow(conn, QStringLiteral("Applicant"),
                               {{QStringLiteral("Contact_ID"), contact(conn, QStringLiteral("Lee"), QLatin1String(name))}}) > 0,
                     qPrintable(errorText(conn)));
        // Properties follow the same rule: two rows without a number may stand side by side,
        // although duplicates() shows that a second P7 is refused. The unique key must therefore
        // not treat missing numbers as equal.
        QVERIFY(insertRow(conn, QStringLiteral("Property"), {{QStringLiteral("Name"), QStringLiteral("Unnumbered")}}) > 0);
        QVERIFY(insertRow(conn, QStringLiteral("Property"), {{QStringLiteral("Name"), QStringLiteral("Also unnumbered")}}) > 0);
    }

    void aNewPrintingSettingsRowHoldsDefaults_data() { TestDatabase::addBackendData(); }
    void aNewPrintingSettingsRowHoldsDefaults()
    {
        DBTEST_OPEN(db);
        const int userId = insertRow(conn, QStringLiteral("Users"), {{QStringLiteral("Login"), QStringLiteral("CLERK")}});
        // Only User_ID is given, so whatever else the row holds comes from the column defaults in
        // the schema.
        QVERIFY2(exec(conn, QStringLiteral("INSERT INTO [UserPrintingInfo] ([User_ID]) VALUES (?);"), {userId}), qPrintable(errorText(conn)));
        data::Recordset row = conn.query(QStringLiteral("SELECT * FROM [UserPrintingInfo] WHERE [User_ID] = ?;"), {userId});
        QCOMPARE(row.recordCount(), 1);
        // The 43 names in PrintingFields plus User_ID make 44. A new setting therefore has to be
        // added to the list and counted here, or this line fails.
        QCOMPARE(row.fieldCount(), 44);
        for (const char *name : PrintingFields) {
            // A column that is missing and one that is Null are both failures; the message is the
            // column's name, which tells where to look.
            const data::Field field = row[QLatin1String(name)];
            QVERIFY2(field.exists() && !field.isNull(), name);
        }
        // List choices start at none, flags clear, texts empty.
        QCOMPARE(row[QStringLiteral("prFormat")].toInt(), -1);
        QCOMPARE(row[QStringLiteral("prTLRange")].toInt(), -1);
        QCOMPARE(row[QStringLiteral("prPreview")].toInt(), 0);
        QCOMPARE(row[QStringLiteral("prName")].toText(), QString());

        // The row goes with its user.
        QVERIFY2(exec(conn, QStringLiteral("DELETE FROM [Users] WHERE [ID] = ?;"), {userId}), qPrintable(errorText(conn)));
        // The printing row was added for this user alone, so the whole table must be empty once
        // the user is gone.
        QCOMPARE(scalar(conn, QStringLiteral("SELECT COUNT(*) FROM [UserPrintingInfo];")).toInt(), 0);
    }

    void documentPointersDefaultToNone_data() { TestDatabase::addBackendData(); }
    void documentPointersDefaultToNone()
    {
        DBTEST_OPEN(db);
        const Tenancy t = sampleTenancy(conn);
        // The payment is inserted without any of the four columns read below, so their values are
        // the defaults.
        const int id = payment(conn, t.tenantId, t.unitId, QStringLiteral("PAY-9"), 125000);
        QVERIFY2(id > 0, qPrintable(errorText(conn)));
        data::Recordset row = conn.query(QStringLiteral("SELECT [Prepayments_ID], [CreditNotes_ID], [APBatch_ID], [Printed] FROM [Payments] WHERE [ID] = ?;"), {id});
        for (const char *column : {"Prepayments_ID", "CreditNotes_ID", "APBatch_ID", "Printed"}) {
            // Null is ruled out first, so that the 0 on the next line is known to be a stored
            // value and not an empty column read as a number.
            QVERIFY2(!row[QLatin1String(column)].isNull(), column);
            QCOMPARE(row[QLatin1String(column)].toInt(), 0);
        }
    }
    // What a rent or charge still owes is its amount less its allocations, however they
    // were written, changed or removed.
    void owedFollowsEveryChangeToAllocations_data() { TestDatabase::addBackendData(); }
    // Changes the allocations in a fixed series of steps and compares the balance of two rents and
    // a charge after each one. The steps build on each other in a single database, so they cannot
    // be reordered or run alone, and a step added in the middle shifts the expected amounts of
    // those after it.
    void owedFollowsEveryChangeToAllocations()
    {
        DBTEST_OPEN(db);
        const Tenancy t = sampleTenancy(conn);
        const int may = rent(conn, t.tenantId, t.unitId, QStringLiteral("T1-0526"), 6000000);
        const int june = rent(conn, t.tenantId, t.unitId, QStringLiteral("T1-0626"), 6000000);
        const int key = charge(conn, t.tenantId, t.unitId, QStringLiteral("C-1"), 250000);
        const int first = payment(conn, t.tenantId, t.unitId, QStringLiteral("PAY-1"), 9000000);
        const int second = payment(conn, t.tenantId, t.unitId, QStringLiteral("PAY-2"), 1000000);
        int detail = 0;
        struct Step
        {
            const char *what;
            // Makes the change and says whether it worked; the loop runs it, not the list. The
            // lambdas therefore capture by reference, so that later steps see the ID that the
            // first one stores in detail.
            std::function<bool()> change;
            // What the three documents must still owe after the change, counted from the start and
            // not as a difference from the step before.
            qint64 may, june, key;
        };
        // Traced for the May rent of 6000000: 4000000 paid leaves 2000000, and the second
        // payment's 1000000 leaves 1000000. Raising the first allocation to 5000000 brings it to
        // 0, and moving that allocation to June leaves May owing 5000000 and June 1000000.
        // Deleting the second payment takes its allocation along, so May is back at 6000000.
        const QList<Step> steps = {
            {"paid in part", [&] { return (detail = allocation(conn, first, may, 0, 4000000)) > 0; }, 2000000, 6000000, 250000},
            {"a second payment", [&] { return allocation(conn, second, may, 0, 1000000) > 0; }, 1000000, 6000000, 250000},
            {"a charge paid", [&] { return allocation(conn, first, 0, key, 250000) > 0; }, 1000000, 6000000, 0},
            {"amount changed", [&] { return exec(conn, QStringLiteral("UPDATE [PaymentDetails] SET [AMOUNT] = 5000000 WHERE [ID] = ?;"), {detail}); },
             0, 6000000, 0},
            {"moved to another rent", [&] { return exec(conn, QStringLiteral("UPDATE [PaymentDetails] SET [Rents_ID] = ? WHERE [ID] = ?;"), {june, detail}); },
             5000000, 1000000, 0},
            {"moved to a charge", [&] {
                 // Changes document and amount in one statement, so the old amount has to leave
                 // June and the new one to reach the charge. The charge of 250000 was already paid
                 // in full, and the extra 100000 makes it owe -100000: overpayment shows as a
                 // negative number and is not cut off at 0.
                 return exec(conn, QStringLiteral("UPDATE [PaymentDetails] SET [Rents_ID] = 0, [Charges_ID] = ?, [AMOUNT] = 100000 WHERE [ID] = ?;"),
                             {key, detail});
             }, 5000000, 6000000, -100000},
            {"allocation removed", [&] { return exec(conn, QStringLiteral("DELETE FROM [PaymentDetails] WHERE [ID] = ?;"), {detail}); },
             5000000, 6000000, 0},
            {"payment removed with its allocations", [&] { return exec(conn, QStringLiteral("DELETE FROM [Payments] WHERE [ID] = ?;"), {second}); },
             6000000, 6000000, 0},
        };
        for (const Step &step : steps) {
            QVERIFY2(step.change(), qPrintable(QLatin1String(step.what) + QLatin1String(": ") + errorText(conn)));
            QCOMPARE(owed(conn, may), step.may);
            QCOMPARE(owed(conn, june), step.june);
            QCOMPARE(owed(conn, key, false), step.key);
            // Checks the kept totals after each step and not only at the end, since a later step
            // could cancel out an earlier mistake.
            QVERIFY2(wrongAllocatedTotals(conn).isEmpty(), step.what);
        }

        // Rows copied in from elsewhere: an allocation that comes before its rent, and a rent
        // that comes with a total of its own, start from what their allocations add up to.
        QVERIFY2(allocation(conn, first, 900001, 0, 700000) > 0, qPrintable(errorText(conn)));
        // Both rents claim 5000000 as allocated. Only 900001 has an allocation, the 700000 written
        // above before the rent existed, so the claimed total must give way to the real one in
        // both rows.
        for (const auto &[id, number] : {std::pair{900001, "T1-0726"}, std::pair{900002, "T1-0826"}})
            QVERIFY2(exec(conn, QStringLiteral("INSERT INTO [Rents] ([ID], [Tenant_ID], [Unit_ID], [RentNum], [Amount], [Allocated]) "
                                               "VALUES (?, ?, ?, ?, 6000000, 5000000);"),
                          {id, t.tenantId, t.unitId, QString::fromLatin1(number)}),
                     qPrintable(errorText(conn)));
        // 6000000 - 700000 = 5300000 for the first rent, and the full 6000000 for the second. Had
        // the claimed total been kept, each would owe 1000000.
        QCOMPARE(owed(conn, 900001), qint64(5300000));
        QCOMPARE(owed(conn, 900002), qint64(6000000));
        QCOMPARE(wrongAllocatedTotals(conn), QStringList());
    }

    // Two workstations allocating to one rent at once both count.
    void allocationsAtOnceBothCount_data() { TestDatabase::addBackendData(); }
    // Holds one transaction open on the rent while a second connection allocates to the same rent,
    // then lets both finish. If both sides worked out the total from the same old value, one
    // allocation would be lost, and this overlap brings that about.
    void allocationsAtOnceBothCount()
    {
        DBTEST_OPEN(db);
        const Tenancy t = sampleTenancy(conn);
        const int may = rent(conn, t.tenantId, t.unitId, QStringLiteral("T1-0526"), 6000000);
        const int first = payment(conn, t.tenantId, t.unitId, QStringLiteral("PAY-1"), 2000000);
        const int second = payment(conn, t.tenantId, t.unitId, QStringLiteral("PAY-2"), 2000000);
        AllocatingWorkstation other(db.connectionString(), second, may);
        {
            // The guard lives in its own block, so this side's transaction is over before the test
            // waits for the other thread to end.
            data::Transaction guard(conn);
            QVERIFY(allocation(conn, first, may, 0, 2000000) > 0);
            // Started only after this side has written its allocation, so it is certain which of
            // the two comes first and which has to wait.
            other.start();
            // The other workstation waits for this one's rent (SQLite: for the database).
            QVERIFY(!other.wait(300));
            // This commit lets the other side go on. It has to come before the long wait below, as
            // the thread could not finish while this transaction is open.
            QVERIFY(guard.commit());
        }
        // The limit of 20000 milliseconds keeps a deadlock from hanging the whole test run.
        QVERIFY(other.wait(20000));
        QVERIFY(other.done);
        // 6000000 less twice 2000000 leaves 2000000. With one allocation lost, 4000000 would still
        // be owed.
        QCOMPARE(owed(conn, may), qint64(2000000));
        QCOMPARE(wrongAllocatedTotals(conn), QStringList());
    }

    // A company database from before the totals were kept (the release of schema step 290)
    // gets them as the program opens it and upgrades it.
    void anUpgradedDatabaseKnowsWhatIsOwed_data() { TestDatabase::addBackendData(); }
    void anUpgradedDatabaseKnowsWhatIsOwed()
    {
        QFETCH(QString, backend);
        // Built directly and not through DBTEST_OPEN, because the second argument stops the schema
        // at step 290.
        TestDatabase db(backend, 290);
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        data::Connection &conn = db.connection();
        QCOMPARE(scalar(conn, QStringLiteral("SELECT MAX([Version]) FROM [SchemaVersion];")).toInt(), 290);
        // The query must fail: it shows that the column is really absent, so the totals checked
        // later can only come from the upgrade.
        QVERIFY(!exec(conn, QStringLiteral("SELECT [Rents].[Allocated] FROM [Rents];")));

        const Tenancy t = sampleTenancy(conn);
        const int may = rent(conn, t.tenantId, t.unitId, QStringLiteral("T1-0526"), 6000000);
        const int key = charge(conn, t.tenantId, t.unitId, QStringLiteral("C-1"), 250000);
        const int paid = payment(conn, t.tenantId, t.unitId, QStringLiteral("PAY-1"), 6000000);
        // Two allocations to the same rent, so the upgrade has to add them up: 6000000 - (3000000
        // + 1000000) = 2000000. Taking just one of them would leave 3000000 or 5000000.
        QVERIFY(allocation(conn, paid, may, 0, 3000000) > 0);
        QVERIFY(allocation(conn, paid, may, 0, 1000000) > 0);
        QVERIFY(allocation(conn, paid, 0, key, 250000) > 0);

        // Reopening runs the upgrade over the rows written above. The reference conn taken before
        // it is used again afterwards.
        QVERIFY2(db.reopen(), qPrintable(db.problem()));
        QCOMPARE(conn.schemaVersion(), scalar(conn, QStringLiteral("SELECT MAX([Version]) FROM [SchemaVersion];")).toInt());
        // A bound and not an exact version, so that schema steps added later do not break this
        // test.
        QVERIFY(conn.schemaVersion() > 291);
        QCOMPARE(owed(conn, may), qint64(2000000));
        QCOMPARE(owed(conn, key, false), qint64(0));
        QCOMPARE(wrongAllocatedTotals(conn), QStringList());
    }

    // Stored schedules are upgraded: only a tenancy's first period that starts on its move-in
    // after the 1st and ends on that month's last day records a first month, with the monthly
    // rent that follows it (the tenancy's rent when nothing does); an open period that a later
    // one follows ends the day before the later start.
    void anUpgradedScheduleKnowsItsFirstMonthAndOneOpenPeriod_data() { TestDatabase::addBackendData(); }
    // All cases share one database: each gets its own tenancy and periods at the old step, a
    // single reopen upgrades them together, and the result is read back per tenancy as text. A
    // rule that reaches across tenancies would therefore show up as well.
    void anUpgradedScheduleKnowsItsFirstMonthAndOneOpenPeriod()
    {
        QFETCH(QString, backend);
        // The company as it was before the schedule recorded first months.
        TestDatabase db(backend, 299);
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        data::Connection &conn = db.connection();

        // A move-in, the periods as "rent start end" ("-" none, "e" the empty date), and
        // each period after the upgrade as "rent start end monthly" ("-" no monthly rent).
        struct Case
        {
            const char *name;
            // Compared with the start of the first period: the case "not on the move-in" has its
            // move-in on the 20th and the period from the 16th, so no first month is recorded.
            QDate moveIn;
            QStringList periods;
            QStringList upgraded;
        };
        // Two ways to the monthly rent: "accepted on the 16th" takes 800 from the period that
        // follows, while "a first month alone" has none and takes the tenancy's own rent of 720.
        // In "open rows out of order" the following period is found by date and not by position:
        // 950 from June ends on 31 August because 990 starts on 1 September.
        const QList<Case> cases = {
            {"accepted on the 16th", QDate(2026, 4, 16), {"400 2026-04-16 2026-04-30", "800 2026-05-01 -"},
             {"400 2026-04-16 2026-04-30 800", "800 2026-05-01 - -"}},
            {"a first month alone", QDate(2026, 4, 16), {"400 2026-04-16 2026-04-30"}, {"400 2026-04-16 2026-04-30 720"}},
            {"moved in on the 1st", QDate(2026, 4, 1), {"800 2026-04-01 2026-04-30", "850 2026-05-01 -"},
             {"800 2026-04-01 2026-04-30 -", "850 2026-05-01 - -"}},
            {"a raise to the month's end", QDate(2020, 1, 1),
             {"850 2020-01-01 2026-12-15", "900 2026-12-16 2026-12-31", "950 2027-01-01 -"},
             {"850 2020-01-01 2026-12-15 -", "900 2026-12-16 2026-12-31 -", "950 2027-01-01 - -"}},
            {"not on the move-in", QDate(2026, 4, 20), {"400 2026-04-16 2026-04-30", "800 2026-05-01 -"},
             {"400 2026-04-16 2026-04-30 -", "800 2026-05-01 - -"}},
            {"a raise under an open row", QDate(2007, 1, 1), {"900 2007-01-01 -", "950 2007-06-01 -"},
             {"900 2007-01-01 2007-05-31 -", "950 2007-06-01 - -"}},
            {"open rows out of order", QDate(2007, 1, 1), {"950 2007-06-01 e", "990 2007-09-01 -", "900 2007-01-01 e"},
             {"950 2007-06-01 2007-08-31 -", "990 2007-09-01 - -", "900 2007-01-01 2007-05-31 -"}},
            {"the empty start has begun", QDate(2007, 1, 1), {"610 e -", "650 2024-01-01 -"},
             {"610 e 2023-12-31 -", "650 2024-01-01 - -"}},
        };
        // Turns a word of the notation into a column value: "-" is Null, "e" is the empty date
        // 1899-12-31, and the rest is read as an ISO date at midnight.
        const auto date = [](const QString &text) -> QVariant {
            if (text == QLatin1String("-"))
                return QVariant();
            return QDateTime(text == QLatin1String("e") ? QDate(1899, 12, 31) : QDate::fromString(text, Qt::ISODate), QTime(0, 0));
        };
        QList<Tenancy> tenancies;
        for (int i = 0; i < cases.size(); ++i) {
            // Each case passes a different text to sampleTenancy, as several samples share this
            // database and repeated tenant or unit numbers would be refused by the unique keys.
            const Tenancy t = sampleTenancy(conn, QString::number(i + 1));
            tenancies << t;
            // The tenancy's rent is 720 in all cases, a figure that occurs in none of the periods,
            // so a 720 in the result can only have come from here.
            QVERIFY(exec(conn, QStringLiteral("UPDATE [TenantUnit] SET [MoveIn] = ?, [Rent] = ? WHERE [Tenant_ID] = ?;"),
                         {QDateTime(cases[i].moveIn, QTime(0, 0)), qint64(7200000), t.tenantId}));
            for (const QString &p : cases[i].periods) {
                const QStringList parts = p.split(QLatin1Char(' '));
                // Amounts are stored times 10000, so the 400 of the notation goes in as 4000000;
                // the reading side divides by the same factor.
                QVERIFY(insertRow(conn, QStringLiteral("UnitRent"),
                                  {{QStringLiteral("Tenant_ID"), t.tenantId}, {QStringLiteral("Unit_ID"), t.unitId},
                                   {QStringLiteral("Rent"), parts[0].toLongLong() * 10000}, {QStringLiteral("StartDate"), date(parts[1])},
                                   {QStringLiteral("EndDate"), date(parts[2])}}));
            }
        }

        QVERIFY2(db.reopen(), qPrintable(db.problem()));
        for (int i = 0; i < cases.size(); ++i) {
            bool ok = false;
            // Sorted by ID and not by start date, so the rows come back in the order the case
            // lists them, even where that is not the order of time.
            data::Recordset rows = conn.query(QStringLiteral("SELECT [Rent], [StartDate], [EndDate], [ProratedFrom] FROM [UnitRent] "
                                                             "WHERE [Tenant_ID] = ? ORDER BY [ID];"),
                                              {tenancies[i].tenantId}, &ok);
            QVERIFY(ok);
            QStringList got;
            // The reverse of the date lambda above, with the same three forms, so that expected
            // and actual rows can be compared as plain text.
            const auto text = [](const data::Field &f) {
                if (f.isNull())
                    return QStringLiteral("-");
                // An empty date is expected to come back as an invalid QDate, which is how it is
                // told from a real one; Null was dealt with before.
                const QDate d = f.toDate();
                return d.isValid() ? d.toString(Qt::ISODate) : QStringLiteral("e");
            };
            for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
                const data::Field monthly = rows[QStringLiteral("ProratedFrom")];
                got << QStringLiteral("%1 %2 %3 %4")
                           .arg(rows[QStringLiteral("Rent")].toInt64() / 10000)
                           .arg(text(rows[QStringLiteral("StartDate")]), text(rows[QStringLiteral("EndDate")]),
                                monthly.isNull() ? QStringLiteral("-") : QString::number(monthly.toInt64() / 10000));
            }
            // Compares the whole list at once, so a missing or an extra row fails too, and prints
            // the case's name with the rows found.
            QVERIFY2(got == cases[i].upgraded, qPrintable(QLatin1String(cases[i].name) + QStringLiteral(": ") + got.join(QStringLiteral(", "))));
        }
    }

    // Moves stored before a moved tenancy's last day was the day before the move-in: the old
    // tenancy's move-out, the move-in of its tenant's tenancy in another unit, becomes the day
    // before, so the move-in day is held and charged once. A Past tenancy that moved out on
    // its own keeps its move-out.
    void anUpgradedMoveEndsTheDayBeforeTheMoveIn_data() { TestDatabase::addBackendData(); }
    void anUpgradedMoveEndsTheDayBeforeTheMoveIn()
    {
        QFETCH(QString, backend);
        // Step 340 is from before the move-out was put a day earlier, so the rows below are stored
        // in the old way and the reopen has to change them.
        TestDatabase db(backend, 340);
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        data::Connection &conn = db.connection();
        const auto at = [](int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0)); };
        const Tenancy moved = sampleTenancy(conn, QStringLiteral("1"));
        // The new unit is in the same property. The tenant then has two tenancies, one per unit,
        // and the upgrade has to match them by tenant.
        const int newUnit = unit(conn, moved.propertyId, QStringLiteral("201"));
        QVERIFY(tenancy(conn, moved.tenantId, newUnit, moved.applicantId) > 0);
        // The old tenancy ends on 15 January 2027, and the next statement starts the new one on
        // that same day. This pair of equal dates is what marks a move.
        QVERIFY(exec(conn, QStringLiteral("UPDATE [TenantUnit] SET [Status] = 1, [MoveOut] = ? WHERE [Tenant_ID] = ? AND [Unit_ID] = ?;"),
                     {at(2027, 1, 15), moved.tenantId, moved.unitId}));
        QVERIFY(exec(conn, QStringLiteral("UPDATE [TenantUnit] SET [Status] = 0, [MoveIn] = ? WHERE [Tenant_ID] = ? AND [Unit_ID] = ?;"),
                     {at(2027, 1, 15), moved.tenantId, newUnit}));
        // The counterexample: this tenant also has a Past tenancy with a move-out, but no other
        // tenancy starting on that day, so the date must stay.
        const Tenancy left = sampleTenancy(conn, QStringLiteral("2"));
        QVERIFY(exec(conn, QStringLiteral("UPDATE [TenantUnit] SET [Status] = 1, [MoveOut] = ? WHERE [Tenant_ID] = ?;"),
                     {at(2026, 11, 30), left.tenantId}));

        QVERIFY2(db.reopen(), qPrintable(db.problem()));
        // The unit has to be part of the condition, as the tenant who moved has a row for each of
        // the two units.
        const auto moveOut = [&](int tenantId, int unitId) {
            return scalar(conn, QStringLiteral("SELECT [MoveOut] FROM [TenantUnit] WHERE [Tenant_ID] = ? AND [Unit_ID] = ?;"),
                          {tenantId, unitId})
                .toDate();
        };
        // One day before the move-in of 15 January, so the old unit is held up to the 14th and the
        // new one from the 15th.
        QCOMPARE(moveOut(moved.tenantId, moved.unitId), QDate(2027, 1, 14));
        QCOMPARE(moveOut(left.tenantId, left.unitId), QDate(2026, 11, 30));
        // The upgrade must correct the date in place and leave no rows in this table.
        QCOMPARE(scalar(conn, QStringLiteral("SELECT COUNT(*) FROM [TenancyStay];")).toInt(), 0);
    }
};

TENMORA_TEST(TestSchema)
#include "tst_Schema.moc"
