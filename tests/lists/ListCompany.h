/*
 * Seeds a test database with a small rental company and then adds dated documents to it, one row
 * at a time. fill() has to run first, because callers of the document methods take their tenancies
 * and type ids from the fields it sets. Each document method makes a single insert through the
 * shared connection and hands back insertRow's result, so that allocate() can tie a payment to a
 * rent or a charge. Dates and amounts pass through at() and raw() on the way, which lets tests
 * write plain literals.
 */
#pragma once

#include "tests/database/DatabaseTestSupport.h"

#include <QDate>
#include <QDateTime>

// A company for the lists, dates shown month first with four-digit years: two tenancies (T1 Ada Okafor at Maple Court P1, T2 Kwame Boateng
// at Maple Court P2), two charge types and two payment types; documents are added dated.
struct ListCompany
{
    // Held by reference, so the connection must outlive this object.
    data::Connection &c;
    dbtest::Tenancy t1, t2;
    // Zero until fill() stores the row ids, and still zero afterwards counts as a failed insert.
    int maintenance = 0, damage = 0, cheque = 0, cash = 0;

    explicit ListCompany(data::Connection &connection) : c(connection) {}

    // An invalid QDate, which is what the default {} gives, becomes an empty QVariant, so a
    // document without a due date passes on no value.
    static QVariant at(const QDate &date) { return date.isValid() ? QVariant(date) : QVariant(); }
    // The text has to parse as a plain amount such as "600", because the result is dereferenced
    // directly.
    static qint64 raw(const char *amount) { return Currency::fromPlainString(QString::fromLatin1(amount))->raw(); }

    bool fill()
    {
        using namespace dbtest;
        t1 = sampleTenancy(c, QStringLiteral("1"));
        t2 = sampleTenancy(c, QStringLiteral("2"));
        maintenance = optionRow(c, QStringLiteral("ChargeType"), QStringLiteral("MAINT"), QStringLiteral("Maintenance"));
        damage = optionRow(c, QStringLiteral("ChargeType"), QStringLiteral("DAMAGE"), QStringLiteral("Damage"));
        cheque = optionRow(c, QStringLiteral("PaymentType"), QStringLiteral("CHQ"), QStringLiteral("Cheque"));
        cash = optionRow(c, QStringLiteral("PaymentType"), QStringLiteral("CASH"), QStringLiteral("Cash"));
        // The ids are tested before the updates run, so a missing row ends the chain early with
        // false. The rename gives the two tenants names that sort against their creation order:
        // Boateng before Okafor.
        return t1.tenantId && t2.tenantId && maintenance && damage && cheque && cash
            && exec(c, QStringLiteral("UPDATE [Contact] SET [LastName] = 'Boateng', [FirstName] = 'Kwame' WHERE [ID] = ?;"),
                    {t2.contactId})
            && exec(c, QStringLiteral("UPDATE [Defaults] SET [G_Option] = 0, [G_DateFormat] = 4;"));
    }

    // type is a ChargeType id (maintenance or damage); payment type ids are plain ints too, so the
    // compiler can't tell them apart.
    int charge(const dbtest::Tenancy &t, const QString &number, const QDate &date, const char *amount, int type,
               bool paid = false, bool printed = false, const QDate &due = {})
    {
        return dbtest::insertRow(c, QStringLiteral("Charges"),
                                 {{QStringLiteral("Tenant_ID"), t.tenantId}, {QStringLiteral("Unit_ID"), t.unitId},
                                  {QStringLiteral("ChargeNum"), number}, {QStringLiteral("ChargeDate"), at(date)},
                                  {QStringLiteral("DueDate"), at(due)}, {QStringLiteral("Amount"), raw(amount)},
                                  {QStringLiteral("ChargeType_ID"), type}, {QStringLiteral("Paid"), paid ? 1 : 0},
                                  {QStringLiteral("Printed"), printed ? 1 : 0}});
    }

    // Setting applied writes the flag only; no rent or charge is linked to the note.
    int creditNote(const dbtest::Tenancy &t, const QString &number, const QDate &date, const char *amount, bool applied = false)
    {
        return dbtest::insertRow(c, QStringLiteral("CreditNotes"),
                                 {{QStringLiteral("Tenant_ID"), t.tenantId}, {QStringLiteral("Unit_ID"), t.unitId},
                                  {QStringLiteral("CreditNumber"), number}, {QStringLiteral("CreditDate"), at(date)},
                                  {QStringLiteral("Amount"), raw(amount)}, {QStringLiteral("Applied"), applied ? 1 : 0}});
    }

    // Links the payment to no document; pass the returned id to allocate() for that.
    int payment(const dbtest::Tenancy &t, const QString &number, const QDate &date, const char *amount, int type,
                int batch = 0)
    {
        return dbtest::insertRow(c, QStringLiteral("Payments"),
                                 {{QStringLiteral("Tenant_ID"), t.tenantId}, {QStringLiteral("Unit_ID"), t.unitId},
                                  {QStringLiteral("PaymentNum"), number}, {QStringLiteral("PayDate"), at(date)},
                                  {QStringLiteral("Amount"), raw(amount)}, {QStringLiteral("PaymentType_ID"), type},
                                  {QStringLiteral("Payor"), QStringLiteral("Self")}, {QStringLiteral("APBatch_ID"), batch}});
    }

    // The row goes into its own table, so the returned id is not a payment id and doesn't belong
    // in allocate().
    int prepayment(const dbtest::Tenancy &t, const QString &number, const QDate &date, const char *amount, int type,
                   bool complete = false)
    {
        return dbtest::insertRow(c, QStringLiteral("Prepayments"),
                                 {{QStringLiteral("Tenant_ID"), t.tenantId}, {QStringLiteral("Unit_ID"), t.unitId},
                                  {QStringLiteral("PrePayNumber"), number}, {QStringLiteral("PrePayDate"), at(date)},
                                  {QStringLiteral("Amount"), raw(amount)}, {QStringLiteral("PaymentType_ID"), type},
                                  {QStringLiteral("Complete"), complete ? 1 : 0}});
    }

    int rent(const dbtest::Tenancy &t, const QString &number, const QDate &date, const char *amount, const QDate &due = {})
    {
        return dbtest::insertRow(c, QStringLiteral("Rents"),
                                 {{QStringLiteral("Tenant_ID"), t.tenantId}, {QStringLiteral("Unit_ID"), t.unitId},
                                  {QStringLiteral("RentNum"), number}, {QStringLiteral("RentDate"), at(date)},
                                  {QStringLiteral("DueDate"), at(due)}, {QStringLiteral("Amount"), raw(amount)}});
    }

    // Part of a payment applied to a rent or a charge.
    int allocate(int paymentId, int rentId, int chargeId, const char *amount)
    {
        // Both id columns are written on each call, so a caller paying a rent still has to pass a
        // value for the charge.
        return dbtest::insertRow(c, QStringLiteral("PaymentDetails"),
                                 {{QStringLiteral("Payments_ID"), paymentId}, {QStringLiteral("Rents_ID"), rentId},
                                  {QStringLiteral("Charges_ID"), chargeId}, {QStringLiteral("AMOUNT"), raw(amount)}});
    }
};
