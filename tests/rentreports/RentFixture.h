/*
 * Builds a small rental company in a test database and reads back the reports exported from it.
 * The rows are written by helpers that pass on the ids of earlier rows, so fill() goes from
 * payment types, properties and units to tenancies, then rents, then payments and plans. Amounts
 * are whole ten-thousandths, 8500000 being 850.00. A test calls fill(), then exportAs(), runs its
 * report and calls exported(), which finds the file through modReport::m_strExportFile.
 */
#pragma once

#include "tests/database/DatabaseTestSupport.h"
#include "tests/report/ReportFixture.h"

#include <QProcess>
#include <QTest>
#include <QTemporaryDir>

// A row per backend and export format: 0 the PDF read back through pdftotext, 5 text.
inline void backendsAndFormats()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<int>("format");
    // Tests using these rows must fetch the columns by the same names, "backend" and "format".
    for (const QString &backend : TestDatabase::backends()) {
        QTest::addRow("%s pdf", qPrintable(backend)) << backend << 0;
        QTest::addRow("%s text", qPrintable(backend)) << backend << 5;
    }
}

// A company with three tenancies and their March 2024 rents, payments, plans and add-ons:
//   T001 Ada Okafor, Maple Court 101: rent 850.00 paid by PAY-1 (CHQ) 850.00; pays by PAP 850.00.
//   T002 Ben Lee, Maple Court 102: rent 900.00, PAY-2 (PAP) 400.00; a PDC plan of 400.00 to 2024-03-31.
//   T003 Cy Dunn, Elm Cottage (a single unit): rent 1,200.00 exported in batch 77; PAY-3 (CHQ) 0.00.
struct RentFixture : ReportFixture
{
    // The ids are 0 until fill() has run, and 0 afterwards marks a row that was not written.
    int maple = 0, elm = 0;
    int unit101 = 0, unit102 = 0, unitElm = 0;
    int t1 = 0, t2 = 0, t3 = 0;
    int pap = 0, pdc = 0, cheque = 0;
    // The folder and the exports in it are deleted with the fixture, so an export has to be read
    // while the fixture is alive.
    QTemporaryDir out;

    explicit RentFixture(const QString &backend) : ReportFixture(backend) {}

    static QDate at(int y, int m, int d) { return QDate(y, m, d); }

    // Writes the contact, the applicant (numbered "A-T001" for T001), the tenant and last the
    // TenantUnit row that joins them to the unit. The id returned is the tenant's, not that of the
    // TenantUnit row; rents, payments and plans take it. Without a moveOut the tenancy has no
    // move-out date.
    int tenancy(int unit, const QString &number, const QString &last, const QString &first, qint64 rent,
                const QDate &moveIn, const QVariant &moveOut = QVariant())
    {
        using namespace dbtest;
        data::Connection &c = database.connection();
        const int person = contact(c, last, first);
        const int appl = applicant(c, QStringLiteral("A-") + number, person);
        const int id = tenant(c, number);
        insertRow(c, QStringLiteral("TenantUnit"),
                  {{QStringLiteral("Tenant_ID"), id}, {QStringLiteral("Unit_ID"), unit},
                   {QStringLiteral("Applicant_ID"), appl}, {QStringLiteral("Status"), 0},
                   {QStringLiteral("IsMarketRent"), 1}, {QStringLiteral("Rent"), rent},
                   {QStringLiteral("StartDate"), moveIn}, {QStringLiteral("MoveIn"), moveIn},
                   {QStringLiteral("MoveOut"), moveOut}});
        return id;
    }

    // The batch is the id of an APBatch row, with 0 for a rent in no batch.
    int rent(int tenantId, int unit, const QString &number, qint64 amount, int batch = 0, bool paid = false)
    {
        const int id = dbtest::rent(database.connection(), tenantId, unit, number, amount, batch, paid);
        // The date is set in a second step because dbtest::rent is given none; whatever the number
        // says, each rent falls on 1 March 2024.
        run(QStringLiteral("UPDATE [Rents] SET [RentDate] = ? WHERE [ID] = ?"), {at(2024, 3, 1), id});
        return id;
    }

    // Writes the payment, then its type and date, then one PaymentDetails row that puts the whole
    // amount against a single rent. PAY-2, for example, sets 400.00 against T002's rent of 900.00,
    // and PAY-3 still gets a detail row, of 0.00.
    void pay(int tenantId, int unit, int rentId, const QString &number, int type, qint64 amount, const QDate &when)
    {
        const int id = dbtest::payment(database.connection(), tenantId, unit, number, amount);
        run(QStringLiteral("UPDATE [Payments] SET [PaymentType_ID] = ?, [PayDate] = ? WHERE [ID] = ?"), {type, when, id});
        dbtest::insertRow(database.connection(), QStringLiteral("PaymentDetails"),
                          {{QStringLiteral("Payments_ID"), id}, {QStringLiteral("Rents_ID"), rentId},
                           {QStringLiteral("AMOUNT"), amount}});
    }

    void plan(int tenantId, int unit, int type, qint64 amount, const QDate &start, const QDate &end)
    {
        dbtest::insertRow(database.connection(), QStringLiteral("UnitPayment"),
                          {{QStringLiteral("Tenant_ID"), tenantId}, {QStringLiteral("Unit_ID"), unit},
                           {QStringLiteral("PaymentType_ID"), type}, {QStringLiteral("Amount"), amount},
                           {QStringLiteral("StartDate"), start}, {QStringLiteral("EndDate"), end}});
    }

    // Fills the company; false when a row could not be written.
    bool fill()
    {
        using namespace dbtest;
        data::Connection &c = database.connection();
        // The payment types come first because their ids go into the Defaults row as well as into
        // the payments and plans.
        pap = optionRow(c, QStringLiteral("PaymentType"), QStringLiteral("PAP"), QStringLiteral("Pre-authorised"));
        pdc = optionRow(c, QStringLiteral("PaymentType"), QStringLiteral("PDC"), QStringLiteral("Post-dated cheque"));
        cheque = optionRow(c, QStringLiteral("PaymentType"), QStringLiteral("CHQ"), QStringLiteral("Cheque"));
        // Only the PAP and PDC types are named in the defaults; the cheque type is known by its id
        // alone.
        run(QStringLiteral("UPDATE [Defaults] SET [P_PAPPayment_ID] = ?, [P_PDCPayment_ID] = ?, [G_DateFormat] = 4, "
                           "[P_RentDays] = 4 WHERE [ID] = 1"), {pap, pdc});
        maple = insertRow(c, QStringLiteral("Property"), {{QStringLiteral("Number"), QStringLiteral("1040")},
                                                         {QStringLiteral("Name"), QStringLiteral("Maple Court")}});
        // Elm Cottage is marked as a single unit yet still has a unit row, E1, which its tenancy
        // and rent refer to.
        elm = insertRow(c, QStringLiteral("Property"), {{QStringLiteral("Number"), QStringLiteral("2000")},
                                                       {QStringLiteral("Name"), QStringLiteral("Elm Cottage")},
                                                       {QStringLiteral("SingleUnit"), 1}});
        unit101 = unit(c, maple, QStringLiteral("101"));
        unit102 = unit(c, maple, QStringLiteral("102"));
        unitElm = unit(c, elm, QStringLiteral("E1"));
        t1 = tenancy(unit101, QStringLiteral("T001"), QStringLiteral("Okafor"), QStringLiteral("Ada"), 8500000, at(2020, 1, 1));
        t2 = tenancy(unit102, QStringLiteral("T002"), QStringLiteral("Lee"), QStringLiteral("Ben"), 9000000, at(2021, 6, 1));
        t3 = tenancy(unitElm, QStringLiteral("T003"), QStringLiteral("Dunn"), QStringLiteral("Cy"), 12000000, at(2019, 2, 1));
        // The rent below is tied to this row by its id; 77 is only the number the batch carries.
        const int batch = insertRow(c, QStringLiteral("APBatch"), {{QStringLiteral("BaType"), QStringLiteral("Rent Invoice")},
                                                                  {QStringLiteral("BaNumber"), 77}});
        // The three rents differ on purpose for the reports: T001's is marked paid, T002's is
        // neither paid nor in a batch, and T003's is in the batch.
        const int r1 = rent(t1, unit101, QStringLiteral("T001-0324"), 8500000, 0, true);
        const int r2 = rent(t2, unit102, QStringLiteral("T002-0324"), 9000000);
        const int r3 = rent(t3, unitElm, QStringLiteral("T003-0324"), 12000000, batch);
        pay(t1, unit101, r1, QStringLiteral("PAY-1"), cheque, 8500000, at(2024, 3, 5));
        pay(t2, unit102, r2, QStringLiteral("PAY-2"), pap, 4000000, at(2024, 3, 2));
        pay(t3, unitElm, r3, QStringLiteral("PAY-3"), cheque, 0, at(2024, 3, 9));
        // This plan's end date lies before its start; it is the plan for which the summary above
        // gives no end.
        plan(t1, unit101, pap, 8500000, at(2024, 1, 1), at(1899, 12, 31));
        plan(t2, unit102, pdc, 4000000, at(2023, 4, 1), at(2024, 3, 31));
        // A zero id among the tenants or rents gives false and skips Load_Defaults. The defaults
        // are loaded last so that the report module reads the row updated above.
        return t1 && t2 && t3 && r1 && r2 && r3 && modReport::Load_Defaults();
    }

    // Sets the user's export to this format in the fixture's own folder.
    bool exportAs(int format)
    {
        // The defaults are loaded again after the settings are stored, and only if storing them
        // succeeded.
        return settings({{QStringLiteral("prFormat"), format}, {QStringLiteral("prExport"), out.path()}})
            && modReport::Load_Defaults();
    }

    // The shipped layout of that name.
    static QString shipped(const QString &file)
    {
        // Gives a path only; whether the file exists is left to the caller.
        return QDir(qEnvironmentVariable("TENMORA_SOURCE_DIR")).filePath(QStringLiteral("Reports/") + file);
    }

    // The text of the latest export: the file itself, or what pdftotext reads from a PDF.
    static QString exported()
    {
        // The file's extension decides how it is read, so the caller need not say which format it
        // exported. A text file that cannot be opened gives an empty string.
        if (!modReport::m_strExportFile.endsWith(QLatin1String(".pdf"))) {
            QFile f(modReport::m_strExportFile);
            return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        }
        QProcess p;
        // The -layout option keeps the columns of a row side by side on one line, which entry()
        // and linesWith() rely on; the final "-" sends the text to standard output. The tool must
        // be on the path.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), modReport::m_strExportFile, QStringLiteral("-")});
        // Waits at most 30 seconds. If the tool does not start, the text comes back empty and the
        // caller's search for its expected words fails.
        p.waitForFinished(30000);
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        if (qEnvironmentVariableIsSet("RENT_DEBUG"))
            qDebug().noquote() << text;
        return text;
    }

    // The first exported line that holds the text and, where the page prints a row on two
    // lines, the line under it; blanks simplified.
    static QString entry(const QStringList &lines, const QString &needle, bool twoLines)
    {
        // The needle is sought in the raw line, before blanks are simplified. "T001   Okafor"
        // followed by "   850.00" gives "T001 Okafor 850.00" with twoLines set. On the last line
        // value(i + 1) yields an empty string instead of running past the end, and no match at all
        // gives an empty result.
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].contains(needle))
                return QString(lines[i] + QLatin1Char(' ') + (twoLines ? lines.value(i + 1) : QString())).simplified();
        return QString();
    }

    // The exported lines that hold the text.
    static QStringList linesWith(const QString &text, const QString &needle)
    {
        QStringList found;
        // Here too the match is made on the raw line, so a needle of several words must have the
        // page's own spacing, while the lines returned have single blanks.
        for (const QString &line : text.split(QLatin1Char('\n')))
            if (line.contains(needle))
                found << line.simplified();
        return found;
    }
};
