/*
 * Writes a small company into the test database and keeps the keys of what it wrote, so a test can
 * build tenancies on them. fill() has to come first: it creates the payment types and the
 * property, points the Defaults row at them and reads that row back into the settings for the rent
 * calculation. tenancy() then adds a tenant with a unit in that property and returns both keys,
 * which plan() and addOn() take to attach further rows.
 */
#pragma once

#include "tests/database/DatabaseTestSupport.h"

#include "program/documents/RentRun.h"

#include <QDate>
#include <QDateTime>

// A company for the rent run: payment types (a pre-authorised, a post-dated cheque, the
// default cheque and the prepayment type), one property, the prorating factors the cases
// use (April, 30 days) and the defaults the run reads.
struct RentRunCompany
{
    // Borrowed, not owned: the connection has to outlive this object.
    data::Connection &c;
    // Zero until fill() has run, which takes a key that is still zero as a failure.
    int pap = 0, pdc = 0, cheque = 0, prepay = 0;
    int property = 0;
    documents::RentRunDefaults defaults;

    struct Tenancy { int tenantId = 0; int unitId = 0; };

    explicit RentRunCompany(data::Connection &connection) : c(connection) {}

    // An invalid date becomes a null variant, so a tenancy without a move-out stores NULL rather
    // than a date.
    static QVariant at(const QDate &date) { return date.isValid() ? QVariant(date) : QVariant(); }
    // The text must parse as a plain number, because the result is dereferenced unchecked.
    static qint64 raw(const char *amount) { return Currency::fromPlainString(QString::fromLatin1(amount))->raw(); }

    // The option rows come first because their keys are bound into the Defaults update. The
    // factors are shares of a 30-day month: moving in on the 16th leaves 15 days, 0.5, and moving
    // out on the 11th uses 11 of 30, 0.3667.
    bool fill()
    {
        using namespace dbtest;
        pap = optionRow(c, QStringLiteral("PaymentType"), QStringLiteral("PAP"), QStringLiteral("Pre-authorised"));
        pdc = optionRow(c, QStringLiteral("PaymentType"), QStringLiteral("PDC"), QStringLiteral("Post-dated cheque"));
        cheque = optionRow(c, QStringLiteral("PaymentType"), QStringLiteral("CHQ"), QStringLiteral("Cheque"));
        prepay = optionRow(c, QStringLiteral("PaymentType"), QStringLiteral("PRE"), QStringLiteral("Prepayment"));
        property = dbtest::property(c, QStringLiteral("1040"));
        const bool ok = exec(c, QStringLiteral("UPDATE [Defaults] SET [P_PAPPayment_ID] = ?, [P_PDCPayment_ID] = ?, [P_RentPay] = ?, "
                                               "[P_RentPrepay] = ?, [P_RentDays] = 4, [R_BaBank] = 'TD', [G_Option] = 0 WHERE [ID] = 1;"),
                            {pap, pdc, cheque, prepay})
            && exec(c, QStringLiteral("UPDATE [ProratedRent] SET [In30Days] = 0.5 WHERE [ID] = 16;"))
            && exec(c, QStringLiteral("UPDATE [ProratedRent] SET [In30Days] = 0.0333 WHERE [ID] = 30;"))
            && exec(c, QStringLiteral("UPDATE [ProratedRent] SET [In30Days] = 1 WHERE [ID] = 1;"))
            && exec(c, QStringLiteral("UPDATE [ProratedRent] SET [Out30Days] = 0.5 WHERE [ID] = 15;"))
            && exec(c, QStringLiteral("UPDATE [ProratedRent] SET [Out30Days] = 1 WHERE [ID] = 30;"))
            && exec(c, QStringLiteral("UPDATE [ProratedRent] SET [Out30Days] = 0.3667 WHERE [ID] = 11;"));
        // Read after the update, or the settings would lack the payment keys just written.
        defaults = documents::RentRunDefaults::fromDefaults(c.query(QStringLiteral("SELECT * FROM [Defaults] WHERE [ID] = 1;")));
        return ok && pap && pdc && cheque && prepay && property;
    }

    // Needs the property from fill(). The number also names the applicant and the unit, "T9"
    // giving "A-T9" and "U-T9", so each tenancy in a test should have its own.
    Tenancy tenancy(const QString &number, qint64 rent, const QDate &moveIn = {}, const QDate &moveOut = {},
                    const QString &last = QStringLiteral("Okafor"), const QString &first = QStringLiteral("Ada"))
    {
        using namespace dbtest;
        Tenancy t;
        const int person = contact(c, last, first);
        const int appl = applicant(c, QStringLiteral("A-") + number, person);
        t.tenantId = tenant(c, number);
        t.unitId = unit(c, property, QStringLiteral("U-") + number);
        insertRow(c, QStringLiteral("TenantUnit"),
                  {{QStringLiteral("Tenant_ID"), t.tenantId}, {QStringLiteral("Unit_ID"), t.unitId},
                   {QStringLiteral("Applicant_ID"), appl}, {QStringLiteral("Status"), 0}, {QStringLiteral("Rent"), rent},
                   {QStringLiteral("MoveIn"), at(moveIn)}, {QStringLiteral("MoveOut"), at(moveOut)}});
        return t;
    }

    // The amount is in raw currency units, as raw() returns them. The default end is a valid date
    // and is stored as such, not as NULL; pass an invalid QDate for NULL.
    void plan(const Tenancy &t, int type, qint64 amount, int dueDay, const QVariant &payDay, const QDate &start,
              const QDate &end = QDate(1899, 12, 31))
    {
        dbtest::insertRow(c, QStringLiteral("UnitPayment"),
                          {{QStringLiteral("Tenant_ID"), t.tenantId}, {QStringLiteral("Unit_ID"), t.unitId},
                           {QStringLiteral("PaymentType_ID"), type}, {QStringLiteral("Amount"), amount},
                           {QStringLiteral("DueDay"), dueDay}, {QStringLiteral("PayDay"), payDay},
                           {QStringLiteral("StartDate"), at(start)}, {QStringLiteral("EndDate"), at(end)}});
    }

    // A charge type the add-on item finder lists: one with a ledger account. Its key, or 0.
    int listedChargeType(const QString &code, const QString &name)
    {
        return dbtest::insertRow(c, QStringLiteral("ChargeType"),
                                 {{QStringLiteral("Code"), code}, {QStringLiteral("Name"), name},
                                  {QStringLiteral("GLAccount"), QStringLiteral("4000")}});
    }

    // The row carries the charge type's name instead of its key, and belongs to the tenant without
    // a unit.
    void addOn(const Tenancy &t, const QString &name, qint64 amount)
    {
        dbtest::insertRow(c, QStringLiteral("RentDetail"),
                          {{QStringLiteral("TenantID"), t.tenantId}, {QStringLiteral("ChargeTypeName"), name},
                           {QStringLiteral("Amount"), amount}});
    }

    // A table name cannot be a bound parameter, so it is put into the statement text.
    int count(const QString &table) { return dbtest::scalar(c, QStringLiteral("SELECT COUNT(*) FROM [%1];").arg(table)).toInt(); }
};
