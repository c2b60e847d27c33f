#pragma once

#include "tests/rentreports/RentFixture.h"

#include "common/DisplayHelpers.h"
#include "platform/reportengine/ReportDocument.h"
#include "report/core/Pipeline.h"

#include <QVariantMap>

inline const QString NoData = QStringLiteral("No Data can be found for the current report to display.");

#define DOCUMENT_FIXTURE(f)                                                       \
    DocumentFixture f(backend);                                                   \
    if (!f.database.isValid())                                                    \
        QFAIL(qPrintable(f.database.problem()));                                  \
    QVERIFY2(f.fillDocuments(), qPrintable(dbtest::errorText(f.database.connection())))

// A date as the documents show it (the fixture's company date format).
inline QString shown(int y, int m, int d)
{
    return Display_Date(QDate(y, m, d), 4);
}

// Every expected field of a detail line, compared as text.
inline void compareLine(const QVariantMap &line, const QVariantMap &expected, int index)
{
    for (auto it = expected.begin(); it != expected.end(); ++it)
        QVERIFY2(line.value(it.key()).toString() == it.value().toString(),
                 qPrintable(QStringLiteral("line %1, ").arg(index) + it.key() + QLatin1String(": ")
                            + line.value(it.key()).toString() + QLatin1String(" != ") + it.value().toString()));
}

// The rent company (RentFixture) with addresses and the documents a tenant receives:
//   Maple Court has the property address "1 Maple Court Way", Guelph; unit 101 its own
//   address "101 Maple St", Guelph, Ontario N1H 1A1; T001 Ada Okafor the mailing address
//   "PO Box 7"; T002 Ben Lee only a mailing address "22 Elm Rd" (no second line); T003 Cy
//   Dunn neither; T004 Dee Ray (Maple Court 103) no address of her own.
//   Rents: T001-0424 900.00 of 2024-04-01 (PAP); the March rents of RentFixture.
//   Charges: C-1 T001 150.00 "Parking" of 2024-03-10 due 2024-03-31, comment "March parking";
//   C-3 T001 60.00 of 2024-04-05, no due date, no comment; C-4 T004 100.00 "Parking".
//   Credit notes: CN-1 T001 -100.00 "Overcharge"; CN-2 T002 25.00; CN-4 T004 50.00.
//   Prepayments: PP-1 T001 300.00 CHQ payor "   "; PP-4 T004 25.00 CHQ payor "Dee's bank".
//   PAY-9 T001 850.50 CHQ, no payor, no comment: 500.00 to T001-0424, 150.00 to C-1 and
//   200.50 to PP-1, in that order.
//   T004 also owes her rent R-4 850.00 of 2024-03-01: her balances are rents 850.00,
//   charges 100.00, credit notes 50.00 and prepayments 25.00.
struct DocumentFixture : RentFixture
{
    int t4 = 0, unit103 = 0;
    int rent0424 = 0, rent4 = 0, charge1 = 0, charge3 = 0, charge4 = 0;
    int credit1 = 0, credit2 = 0, credit4 = 0, prepay1 = 0, prepay4 = 0, payment9 = 0;
    int guelph = 0, ontario = 0, parking = 0;

    explicit DocumentFixture(const QString &backend) : RentFixture(backend) {}

    int document(const char *table, const QVariantMap &values)
    {
        return dbtest::insertRow(database.connection(), QLatin1String(table), values);
    }

    bool mailing(const QString &tenantNumber, int addressId)
    {
        return run(QStringLiteral("UPDATE [Contact] SET [Address_ID] = ? WHERE [ID] = "
                                  "(SELECT [Contact_ID] FROM [Applicant] WHERE [AppNumber] = ?)"),
                   {addressId, QString(QStringLiteral("A-") + tenantNumber)});
    }

    bool fillDocuments()
    {
        using namespace dbtest;
        if (!fill())
            return false;
        data::Connection &c = database.connection();
        guelph = optionRow(c, QStringLiteral("City"), QStringLiteral("GUE"), QStringLiteral("Guelph"));
        ontario = optionRow(c, QStringLiteral("Province"), QStringLiteral("ON"), QStringLiteral("Ontario"));
        parking = optionRow(c, QStringLiteral("ChargeType"), QStringLiteral("PRK"), QStringLiteral("Parking"));
        const int unitAddress = address(c, QStringLiteral("101 Maple St"), guelph, ontario, QStringLiteral("N1H 1A1"));
        const int box = address(c, QStringLiteral("PO Box 7"), guelph, ontario, QStringLiteral("N1H 9Z9"));
        const int elmRoad = address(c, QStringLiteral("22 Elm Rd"), guelph, ontario, QStringLiteral("N1E 2B2"));
        const int propertyAddress = address(c, QStringLiteral("1 Maple Court Way"), guelph, ontario,
                                            QStringLiteral("N1H 0A0"));
        unit103 = unit(c, maple, QStringLiteral("103"));
        t4 = tenancy(unit103, QStringLiteral("T004"), QStringLiteral("Ray"), QStringLiteral("Dee"), 8500000,
                     at(2022, 1, 1));
        if (!run(QStringLiteral("UPDATE [Unit] SET [Address_ID] = ? WHERE [ID] = ?"), {unitAddress, unit101})
            || !run(QStringLiteral("UPDATE [Property] SET [Address_ID] = ? WHERE [ID] = ?"), {propertyAddress, maple})
            || !run(QStringLiteral("UPDATE [Address] SET [Street2] = 'Suite 2' WHERE [ID] = ?"), {propertyAddress})
            || !mailing(QStringLiteral("T001"), box) || !mailing(QStringLiteral("T002"), elmRoad))
            return false;
        rent0424 = rent(t1, unit101, QStringLiteral("T001-0424"), 9000000);
        rent4 = rent(t4, unit103, QStringLiteral("R-4"), 8500000);
        if (!run(QStringLiteral("UPDATE [Rents] SET [RentDate] = ?, [DueDate] = ?, [PaymentType_ID] = ? WHERE [ID] = ?"),
                 {at(2024, 4, 1), at(2024, 4, 1), pap, rent0424}))
            return false;
        auto chargeRow = [&](int tenant, int unitId, const char *number, qint64 amount, const QDate &date,
                             const QVariant &due, const QVariant &comment) {
            return document("Charges", {{"Tenant_ID", tenant}, {"Unit_ID", unitId}, {"ChargeNum", number},
                                        {"ChargeType_ID", parking}, {"Amount", amount}, {"ChargeDate", date},
                                        {"DueDate", due}, {"Comment", comment}});
        };
        const QVariant none(QMetaType::fromType<QString>());
        const QVariant noDate(QMetaType::fromType<QDateTime>());
        charge1 = chargeRow(t1, unit101, "C-1", 1500000, at(2024, 3, 10), at(2024, 3, 31), QStringLiteral("March parking"));
        charge3 = chargeRow(t1, unit101, "C-3", 600000, at(2024, 4, 5), noDate, none);
        charge4 = chargeRow(t4, unit103, "C-4", 1000000, at(2024, 3, 12), at(2024, 3, 31), none);
        credit1 = document("CreditNotes", {{"Tenant_ID", t1}, {"Unit_ID", unit101}, {"CreditNumber", "CN-1"},
                                           {"CreditDate", at(2024, 3, 20)}, {"Amount", -1000000},
                                           {"Comment", "Overcharge"}});
        credit2 = document("CreditNotes", {{"Tenant_ID", t2}, {"Unit_ID", unit102}, {"CreditNumber", "CN-2"},
                                           {"CreditDate", at(2024, 3, 21)}, {"Amount", 250000}});
        credit4 = document("CreditNotes", {{"Tenant_ID", t4}, {"Unit_ID", unit103}, {"CreditNumber", "CN-4"},
                                           {"CreditDate", at(2024, 3, 22)}, {"Amount", 500000}});
        prepay1 = document("Prepayments", {{"Tenant_ID", t1}, {"Unit_ID", unit101}, {"PrePayNumber", "PP-1"},
                                           {"PrePayDate", at(2024, 3, 15)}, {"Amount", 3000000},
                                           {"PaymentType_ID", cheque}, {"Payor", "   "}});
        prepay4 = document("Prepayments", {{"Tenant_ID", t4}, {"Unit_ID", unit103}, {"PrePayNumber", "PP-4"},
                                           {"PrePayDate", at(2024, 3, 16)}, {"Amount", 250000},
                                           {"PaymentType_ID", cheque}, {"Payor", "Dee's bank"}});
        payment9 = payment(c, t1, unit101, QStringLiteral("PAY-9"), 8505000);
        if (!run(QStringLiteral("UPDATE [Payments] SET [PaymentType_ID] = ?, [PayDate] = ?, [Payor] = NULL, "
                                "[Comment] = NULL WHERE [ID] = ?"), {cheque, at(2024, 4, 6), payment9}))
            return false;
        auto applied = [&](const char *column, int id, qint64 amount) {
            return insertRow(c, QStringLiteral("PaymentDetails"), {{QStringLiteral("Payments_ID"), payment9},
                                                                  {QLatin1String(column), id},
                                                                  {QStringLiteral("AMOUNT"), amount}});
        };
        return t4 && rent0424 && rent4 && charge1 && charge3 && charge4 && credit1 && credit2 && credit4 && prepay1
            && prepay4 && payment9 && applied("Rents_ID", rent0424, 5000000) && applied("Charges_ID", charge1, 1500000)
            && applied("Prepayments_ID", prepay1, 2005000);
    }

    int printed(const char *table, int id)
    {
        return dbtest::scalar(database.connection(),
                              QStringLiteral("SELECT [Printed] FROM [%1] WHERE [ID] = ?").arg(QLatin1String(table)), {id})
            .toInt();
    }

    // A layout that shows every field of the dataset on each detail line, in order.
    QString probe(const QStringList &fields)
    {
        QByteArray xml = "<layout name=\"Probe\"><detail height=\"14\">";
        int x = 0;
        for (const QString &f : fields) {
            xml += "<field name=\"" + f.toUtf8() + "\" x=\"" + QByteArray::number(x) + "\" width=\"2\"/>";
            x += 2;
        }
        xml += "</detail></layout>";
        return layout(QStringLiteral("probe.rpt"), xml);
    }

    // Each detail line of the module's open report: its fields by name (amounts as currency).
    static QList<QVariantMap> lines(modReport::Module module)
    {
        QList<QVariantMap> out;
        const auto report = modReport::ModuleReport(module);
        if (!report)
            return out;
        for (const reportengine::BandInstance &band : report->flow()) {
            if (band.band != &report->layout().main.detail)
                continue;
            QVariantMap line;
            for (const reportengine::Element &e : band.band->elements)
                line.insert(e.field, report->value(e, band));
            out << line;
        }
        return out;
    }
};
