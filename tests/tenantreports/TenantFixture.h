/*
 * Extends the rent fixture's company with tenancies, offers, charges and export batches that cover
 * the odd cases of the tenant reports: missing names, unknown status codes, empty dates and blank
 * phones. fillTenants() runs the base fill() and then adds to and changes its rows; fillBatches()
 * updates rows made there, so it must come second. Both return false when a step they check fails,
 * and a test must look at that before it prints. The IDs they store are then open to the tests, as
 * is selector(), which works on the same session and connection.
 */
#pragma once

#include "tests/rentreports/RentFixture.h"

#include "report/Report.h"
#include "report/core/ReportList.h"
#include "report/core/frmReport.h"

#include <QComboBox>
#include <QListWidget>

// The rent company (T001-T003, current) and three more tenancies of Maple Court:
//   T004 past, no last name, first name Ann, phone left as the blank mask, unit 103;
//   T005 cancelled (4), no names, phone "(555) 123-4567 x    ", unit 104;
//   T006 status 7, Zed Young, unit 105.
// Charges: T001 C-1 150.00 of 2024-03-10 due 2024-03-31; T004 C-4 50.00 of 2024-02-01 whose due
// date is the empty date.
// Applicants (one per tenancy, "A-<tenant number>"): A-T001 rented, applied 2024-01-15 at 14:05,
// two offers; A-T004 status 6, its time on the placeholder day; A-T005 cancelled (2); the
// others applied (0). Offers to A-T001: Maple Court 104 accepted at 750.00 on 2024-01-20,
// expiring 2024-01-27, "Ground level" (unit rent 780.00, no PScale); Elm Cottage E1 of 2024-01-10
// with status 9 and no rent. Ada's household is 2, on ODSP, whose scale rent for 2 is 450.00.
struct TenantFixture : RentFixture
{
    // 0 stands for a row that was not stored: the fill functions test these IDs as truth values,
    // so a real ID must not be 0.
    int t4 = 0, t5 = 0, t6 = 0;
    int unit103 = 0;
    int applicant1 = 0, offer1 = 0, offer2 = 0;
    int rentBatch = 0, chargeBatch = 0, creditBatch = 0, paymentBatch = 0, prepayBatch = 0;

    // Exported batches: rents 77 of 2024-03-02 (T003-0324, Elm Cottage); charges 80 of
    // 2024-03-12 (C-1); credit notes 81 (CN-1, T001, 100.00); payments 82 (PAY-1, payor "Ada's
    // bank"); prepayments 83 (PP-1, T002, 300.00, CHQ). Waiting: T001-0324, T002-0324, C-4, CN-2
    // (T002, 25.00), PAY-2, PAY-3, PP-2 (T001, 40.00).
    bool fillBatches()
    {
        data::Connection &c = database.connection();
        // Gives back the new row's ID, which the return statement below tests for 0 together with
        // the other batches.
        auto batch = [&](const char *type, int number, const QDate &date) {
            return dbtest::insertRow(c, QStringLiteral("APBatch"), {{QStringLiteral("BaType"), QLatin1String(type)},
                                                                   {QStringLiteral("BaNumber"), number},
                                                                   {QStringLiteral("BaDate"), date}});
        };
        // Batch 77 is already stored, so its ID is looked up by number instead of inserted; only
        // its date changes, in the first update below.
        data::Recordset existing = c.query(QStringLiteral("SELECT [ID] FROM [APBatch] WHERE [BaNumber] = 77"));
        existing.moveFirst();
        rentBatch = existing.field(0).toInt();
        chargeBatch = batch("Charge Invoice", 80, at(2024, 3, 12));
        creditBatch = batch("Credit Note", 81, at(2024, 3, 20));
        paymentBatch = batch("Payment Receipt", 82, at(2024, 3, 6));
        prepayBatch = batch("Prepayment Receipt", 83, at(2024, 3, 7));
        // Turns the new row's ID into a bool, so an insert can stand in the same && chain as the
        // updates.
        auto document = [&](const char *table, const QVariantMap &values) {
            return dbtest::insertRow(c, QLatin1String(table), values) != 0;
        };
        // The chain stops at the first false, so nothing runs after a failed statement. Amounts
        // are stored in ten-thousandths: 1000000 is the 100.00 of CN-1 and 250000 the 25.00 of
        // CN-2. CN-2 and PP-2 get no APBatch_ID, which is what keeps them waiting for the export.
        return rentBatch && chargeBatch && creditBatch && paymentBatch && prepayBatch
            && run(QStringLiteral("UPDATE [APBatch] SET [BaDate] = ? WHERE [ID] = ?"), {at(2024, 3, 2), rentBatch})
            && run(QStringLiteral("UPDATE [Charges] SET [APBatch_ID] = ? WHERE [ChargeNum] = 'C-1'"), {chargeBatch})
            && run(QStringLiteral("UPDATE [Payments] SET [APBatch_ID] = ?, [Payor] = 'Ada''s bank' WHERE [PaymentNum] = 'PAY-1'"),
                   {paymentBatch})
            && document("CreditNotes", {{"Tenant_ID", t1}, {"Unit_ID", unit101}, {"CreditNumber", "CN-1"},
                                        {"CreditDate", at(2024, 3, 20)}, {"Amount", 1000000}, {"APBatch_ID", creditBatch}})
            && document("CreditNotes", {{"Tenant_ID", t2}, {"Unit_ID", unit102}, {"CreditNumber", "CN-2"},
                                        {"CreditDate", at(2024, 3, 21)}, {"Amount", 250000}})
            && document("Prepayments", {{"Tenant_ID", t2}, {"Unit_ID", unit102}, {"PrePayNumber", "PP-1"},
                                        {"PrePayDate", at(2024, 3, 7)}, {"Amount", 3000000}, {"PaymentType_ID", cheque},
                                        {"APBatch_ID", prepayBatch}})
            && document("Prepayments", {{"Tenant_ID", t1}, {"Unit_ID", unit101}, {"PrePayNumber", "PP-2"},
                                        {"PrePayDate", at(1899, 12, 31)}, {"Amount", 400000}, {"PaymentType_ID", cheque}});
    }


    explicit TenantFixture(const QString &backend) : RentFixture(backend) {}

    bool person(const QString &number, int status, const QVariant &last, const QVariant &first, const QVariant &phone)
    {
        // The status is found through the tenant number, the contact through the applicant number
        // "A-" plus the same number. For T004 that is A-T004, so both rows must keep this naming
        // or an update finds no row.
        return run(QStringLiteral("UPDATE [TenantUnit] SET [Status] = ? WHERE [Tenant_ID] = "
                                  "(SELECT [ID] FROM [Tenant] WHERE [TenantNumber] = ?)"), {status, number})
            && run(QStringLiteral("UPDATE [Contact] SET [LastName] = ?, [FirstName] = ?, [Phone1] = ? WHERE [ID] = "
                                  "(SELECT [Contact_ID] FROM [Applicant] WHERE [AppNumber] = ?)"),
                   {last, first, phone, QString(QStringLiteral("A-") + number)});
    }

    bool fillTenants()
    {
        // The base rows must be there first: the new units go into its Maple Court, and its
        // applicants and contacts are updated below.
        if (!fill())
            return false;
        data::Connection &c = database.connection();
        // A null that still has the string type, for binding a Null name or phone to a text
        // column.
        const QVariant none(QMetaType::fromType<QString>());
        unit103 = dbtest::unit(c, maple, QStringLiteral("103"));
        // The two "x" names are placeholders that person() replaces at the end, with Null where
        // the tenancy is to have no name.
        t4 = tenancy(unit103, QStringLiteral("T004"), QStringLiteral("x"),
                     QStringLiteral("x"), 7000000, at(2018, 5, 1));
        t5 = tenancy(dbtest::unit(c, maple, QStringLiteral("104")), QStringLiteral("T005"), QStringLiteral("x"),
                     QStringLiteral("x"), 7000000, at(2022, 5, 1));
        t6 = tenancy(dbtest::unit(c, maple, QStringLiteral("105")), QStringLiteral("T006"), QStringLiteral("x"),
                     QStringLiteral("x"), 7000000, at(2017, 5, 1));
        data::Recordset a = c.query(QStringLiteral("SELECT [ID] FROM [Applicant] WHERE [AppNumber] = 'A-T001'"));
        a.moveFirst();
        applicant1 = a.eof() ? 0 : a.field(0).toInt();
        // The ID of unit 104 was not kept when T005's tenancy was made, so it is read back for the
        // accepted offer.
        data::Recordset u = c.query(QStringLiteral("SELECT [ID] FROM [Unit] WHERE [UnitNumber] = '104'"));
        u.moveFirst();
        const int unit104 = u.eof() ? 0 : u.field(0).toInt();
        // The rent of 7500000 ten-thousandths is 750.00. It differs from the unit's own 780.00, so
        // a report that mixes up the two rents is noticed.
        const int o1 = dbtest::insertRow(c, QStringLiteral("Offer"),
                                         {{QStringLiteral("Applicant_ID"), applicant1}, {QStringLiteral("Property_ID"), maple},
                                          {QStringLiteral("Unit_ID"), unit104}, {QStringLiteral("Status"), 1},
                                          {QStringLiteral("OfferRent"), 7500000}, {QStringLiteral("OfferDate"), at(2024, 1, 20)},
                                          {QStringLiteral("OfferExpires"), at(2024, 1, 27)},
                                          {QStringLiteral("Comment"), QStringLiteral("Ground level")}});
        // Status 9 has no word, and the rent is a typed null: this offer serves the checks for an
        // unknown status and a missing rent.
        const int o2 = dbtest::insertRow(c, QStringLiteral("Offer"),
                                         {{QStringLiteral("Applicant_ID"), applicant1}, {QStringLiteral("Property_ID"), elm},
                                          {QStringLiteral("Unit_ID"), unitElm}, {QStringLiteral("Status"), 9},
                                          {QStringLiteral("OfferRent"), QVariant(QMetaType::fromType<qlonglong>())},
                                          {QStringLiteral("OfferDate"), at(2024, 1, 10)}});
        // Stops here because the updates below select their rows by applicant1.
        if (!applicant1 || !o1 || !o2)
            return false;
        offer1 = o1;
        offer2 = o2;
        // The household size '2' on the contact matches Individuals '2' of the scale row, which is
        // how the scale rent of 4500000, or 450.00, belongs to Ada. PScale is set to Null to give
        // the offer sheet a missing amount.
        if (!run(QStringLiteral("UPDATE [Contact] SET [Indiv] = '2', [ODSP] = 1, [Phone2] = '(519) 555-0199' WHERE [ID] = "
                                "(SELECT [Contact_ID] FROM [Applicant] WHERE [ID] = ?)"), {applicant1})
            || !dbtest::insertRow(c, QStringLiteral("ODSPScale"), {{QStringLiteral("Individuals"), QStringLiteral("2")},
                                                                  {QStringLiteral("Rent"), 4500000}})
            || !run(QStringLiteral("UPDATE [Unit] SET [Rent] = 7800000, [PScale] = NULL WHERE [ID] = ?"), {unit104}))
            return false;
        // charge() is given no dates, so the charge date and the due date are set by the updates
        // below.
        const int c1 = dbtest::charge(c, t1, unit101, QStringLiteral("C-1"), 1500000);
        const int c4 = dbtest::charge(c, t4, unit103, QStringLiteral("C-4"), 500000);
        // 1899-12-31 is the empty date, used as the due date of C-4. A-T004's time lies one day
        // earlier, on 1899-12-30, and counts as a real 9:00. person() comes last, after the
        // tenancies it renames are stored.
        return t4 && t5 && t6 && c1 && c4
            && run(QStringLiteral("UPDATE [Charges] SET [ChargeDate] = ?, [DueDate] = ? WHERE [ID] = ?"),
                   {at(2024, 3, 10), at(2024, 3, 31), c1})
            && run(QStringLiteral("UPDATE [Charges] SET [ChargeDate] = ?, [DueDate] = ? WHERE [ID] = ?"),
                   {at(2024, 2, 1), at(1899, 12, 31), c4})
            && run(QStringLiteral("UPDATE [Applicant] SET [Status] = 1, [AppDate] = ?, [AppTime] = ?, [OffersMade] = 2 "
                                  "WHERE [AppNumber] = 'A-T001'"),
                   {at(2024, 1, 15), QDateTime(QDate(1900, 1, 1), QTime(14, 5))})
            && run(QStringLiteral("UPDATE [Applicant] SET [Status] = 6, [AppTime] = ? WHERE [AppNumber] = 'A-T004'"),
                   {QDateTime(QDate(1899, 12, 30), QTime(9, 0))})
            && run(QStringLiteral("UPDATE [Applicant] SET [Status] = 2 WHERE [AppNumber] = 'A-T005'"))
            && person(QStringLiteral("T004"), 1, none, QStringLiteral("Ann"), QStringLiteral("(   )    -     x    "))
            && person(QStringLiteral("T005"), 4, none, none, QStringLiteral("(555) 123-4567 x    "))
            && person(QStringLiteral("T006"), 7, QStringLiteral("Young"), QStringLiteral("Zed"), none);
    }

    // The report selector on the shipped lists, on the group's entry of that kind.
    frmReport *selector(int group, int kind)
    {
        // The folder must be written before the selector opens, so that it finds the shipped lists
        // and layouts in the source tree.
        MachineRegistry::write(QLatin1String(MachineRegistry::ProgramKey), QStringLiteral("ReportFolder"),
                               QDir(qEnvironmentVariable("TENMORA_SOURCE_DIR")).filePath(QStringLiteral("Reports")));
        Report().Open_Reports(session.get(), &database.connection(), group, false, 0, 0, userId);
        return selectReportKind(kind);
    }
};
