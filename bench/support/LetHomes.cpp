/*
 * Fills the tables of a property company with invented rows, for benches that need a company of a
 * known size. The inserts are prepared once and bound again for each row, inside one transaction
 * committed at the end. Rows go in parents first: the properties, then for each tenancy its unit,
 * contact, applicant and tenant before the row that ties them, then its rents and payments.
 */
#include "bench/support/LetHomes.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <cstdio>

bool fillLetHomes(QSqlDatabase &db, int tenancies, bool payments)
{
    if (!db.transaction())
        return false;
    const int perProperty = 250;
    QSqlQuery property(db), unit(db), person(db), appl(db), tenant(db), tenancy(db), rent(db), payment(db), detail(db);
    property.prepare(QStringLiteral("INSERT INTO \"Property\" (\"ID\", \"Number\", \"Name\") VALUES (?, ?, ?)"));
    unit.prepare(QStringLiteral("INSERT INTO \"Unit\" (\"ID\", \"Property_ID\", \"UnitNumber\", \"UOrder\") VALUES (?, ?, ?, ?)"));
    person.prepare(QStringLiteral("INSERT INTO \"Contact\" (\"ID\", \"LastName\", \"FirstName\", \"Phone1\") VALUES (?, ?, ?, ?)"));
    appl.prepare(QStringLiteral("INSERT INTO \"Applicant\" (\"ID\", \"AppNumber\", \"Contact_ID\") VALUES (?, ?, ?)"));
    tenant.prepare(QStringLiteral("INSERT INTO \"Tenant\" (\"ID\", \"TenantNumber\") VALUES (?, ?)"));
    tenancy.prepare(QStringLiteral("INSERT INTO \"TenantUnit\" (\"Tenant_ID\", \"Unit_ID\", \"Applicant_ID\", \"Status\", \"Rent\") "
                                   "VALUES (?, ?, ?, 0, ?)"));
    rent.prepare(QStringLiteral("INSERT INTO \"Rents\" (\"ID\", \"Tenant_ID\", \"Unit_ID\", \"RentNum\", \"RentDate\", \"Amount\") "
                                "VALUES (?, ?, ?, ?, ?, ?)"));
    payment.prepare(QStringLiteral("INSERT INTO \"Payments\" (\"ID\", \"Tenant_ID\", \"Unit_ID\", \"PaymentNum\", \"PayDate\", "
                                   "\"Amount\") VALUES (?, ?, ?, ?, ?, ?)"));
    detail.prepare(QStringLiteral("INSERT INTO \"PaymentDetails\" (\"Payments_ID\", \"Rents_ID\", \"AMOUNT\") VALUES (?, ?, ?)"));
    // Values are bound by position, so each list must follow the parameter order of its statement.
    // A failure is printed here, since the caller only gets false.
    auto exec = [](QSqlQuery &query, const QVariantList &values) {
        for (int i = 0; i < values.size(); ++i)
            query.bindValue(i, values.at(i));
        if (query.exec())
            return true;
        std::fprintf(stderr, "%s\n", qPrintable(query.lastError().text()));
        return false;
    };
    // Rounded up so that a part-filled last property exists: 251 tenancies give (251 + 249) / 250
    // = 2.
    for (int p = 1; p <= (tenancies + perProperty - 1) / perProperty; ++p) {
        if (!exec(property, {p, QStringLiteral("P%1").arg(p, 4, 10, QLatin1Char('0')), QStringLiteral("Court %1").arg(p)}))
            return false;
    }
    // Runs on across tenancies, since it is the ID of both rent and payment: tenancy 2 starts at
    // 13.
    int document = 0;
    for (int i = 1; i <= tenancies; ++i) {
        const QString number = QStringLiteral("T%1").arg(i, 6, 10, QLatin1Char('0'));
        // Spreads the rents over 97 values: tenancy 1 gets 7510000, tenancy 97 is back at 7500000.
        const qlonglong amount = 7500000 + (i % 97) * 10000;
        // Tenancy 250 is unit 349 of property 1, tenancy 251 is unit 100 of property 2. The one
        // index is the ID in these tables, so the tying row can name it three times.
        if (!exec(unit, {i, (i - 1) / perProperty + 1, QString::number(100 + (i - 1) % perProperty), (i - 1) % perProperty})
            || !exec(person, {i, QStringLiteral("Tenant %1").arg(i), QStringLiteral("Pat"), QStringLiteral("(519) 555-0101")})
            || !exec(appl, {i, QStringLiteral("A%1").arg(i), i}) || !exec(tenant, {i, number})
            || !exec(tenancy, {i, i, i, amount}))
            return false;
        for (int m = 1; m <= 12; ++m) {
            ++document;
            // March of tenancy 1 gives T000001-0325.
            const QString rentNumber = number + QStringLiteral("-%1").arg(m, 2, 10, QLatin1Char('0')) + QStringLiteral("25");
            const QString day = QStringLiteral("2025-%1-01 00:00:00").arg(m, 2, 10, QLatin1Char('0'));
            if (!exec(rent, {document, i, i, rentNumber, day, amount}))
                return false;
            const QString paymentNumber = QStringLiteral("P") + rentNumber;
            // The payment goes in before its detail, which names payment and rent by the same
            // number.
            if (payments && (!exec(payment, {document, i, i, paymentNumber, day, amount}) || !exec(detail, {document, document, amount})))
                return false;
        }
    }
    return db.commit();
}
