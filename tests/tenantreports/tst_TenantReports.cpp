/*
 * Prints the tenant, arrears, ledger, applicant, offer, wait list, export, label and statement
 * reports through the shipped layouts and checks what comes out. A typical test fills a
 * TenantFixture, changes the rows it needs, sets an export format or the settings, and prints
 * directly, through the selector or through the Report class. It then reads the exported text, the
 * report the module still holds, the preview windows or the recorded boxes, so the print must come
 * before the checks. That report, the export flag and the file name belong to the module and are
 * shared by the tests; cleanup() closes what a test leaves open. The word and date functions are
 * tested without a database where they need none.
 */
#include "TenantFixture.h"
#include "tests/report/ReportValues.h"
#include "tests/support/TestRegistry.h"

#include "common/DisplayHelpers.h"
#include "platform/reportengine/Layout.h"
#include "platform/reportengine/ReportDocument.h"
#include "report/core/Pipeline.h"
#include "report/core/frmViewer.h"
#include "report/core/ReportDispatch.h"
#include "report/core/ReportList.h"
#include "report/core/pmrWhichReport.h"
#include "report/printing/ApplicantReports.h"
#include "report/printing/ExportReports.h"
#include "report/printing/TenantReports.h"

#include <QRegularExpression>
#include <QtTest>

using namespace modReport;

namespace {

// Compared as the start of the box's text, so the box may go on after this sentence.
const QString NoData = QStringLiteral("No Data can be found for the current report to display.");

// Has to be a macro: QFAIL and QVERIFY2 leave the function they are written in, so inside a helper
// they would end only the helper and the test would go on with an unfilled fixture. It also
// declares backend and f in the test, which therefore needs a "backend" column in its data.
#define TENANT_FIXTURE(f)                                                         \
    QFETCH(QString, backend);                                                     \
    TenantFixture f(backend);                                                     \
    if (!f.database.isValid())                                                    \
        QFAIL(qPrintable(f.database.problem()));                                  \
    QVERIFY2(f.fillTenants(), qPrintable(dbtest::errorText(f.database.connection())))

// The tenant numbers in the order the export shows them.
// The document numbers of arrears lines, in the order the export shows them.
QStringList documents(const QString &text)
{
    // Matches March rents such as T003-0324 and charges such as C-1, but not payments or credit
    // notes. A number printed twice is found twice, so comparing the list also catches a repeated
    // line.
    static const QRegularExpression number(QStringLiteral("\\b(T00\\d-0324|C-\\d)\\b"));
    QStringList found;
    for (auto it = number.globalMatch(text); it.hasNext();)
        found << it.next().captured(1);
    return found;
}

// A date as the reports show their text dates.
QString shown(int y, int m, int d)
{
    // Takes the expected text from the program's own formatter, so a test compares which date is
    // printed and does not spell out a date layout here.
    return Display_Date(QDate(y, m, d), 4);
}

// The stored value of a layout field in the open report's first detail band (amounts as
// ten-thousandths).
QVariant detailValue(const QString &field)
{
    // Reads the report that the last print left in the module, so it works after an export as well
    // as after a preview. A missing report or field comes back as words and not as a null, so it
    // cannot pass for an empty value.
    const auto report = ModuleReport(Module::Print);
    if (!report)
        return QStringLiteral("no report");
    // Each band instance in the flow points at the layout band it was made from, so detail rows
    // are recognised by address. The first match returns at once; later rows are not looked at.
    for (const reportengine::BandInstance &band : report->flow())
        if (band.band == &report->layout().main.detail)
            for (const reportengine::Element &e : band.band->elements)
                if (e.kind == reportengine::Element::Field && e.field == field)
                    return report->value(e, band);
    return QStringLiteral("no field");
}

// Prints the fixture's exported batch of a kind through its shipped layout.
void printExportedBatch(TenantFixture &f, int kind, bool preview, bool exportIt)
{
    // The keys are the report kinds the selector's export group uses for exported batches. A kind
    // outside these five matches no case below, so nothing is printed.
    const QHash<int, QString> layouts = {{20, "Exported Charges.rpt"}, {21, "Exported Rents.rpt"},
                                         {22, "Exported Payments.rpt"}, {23, "Exported Prepayments.rpt"},
                                         {33, "Exported Credit Notes.rpt"}};
    const QString layout = RentFixture::shipped(layouts[kind]);
    // Null dates, because the batch is named by its ID here. The date-range test does the reverse
    // and passes 0 for the batch with two real dates.
    const QDate none;
    switch (kind) {
    case 20: modPrint::Print_ExportCharge(layout, 1, f.chargeBatch, none, none, preview, exportIt); break;
    case 21: modPrint::Print_ExportRent(layout, -1, f.rentBatch, none, none, preview, exportIt); break;
    case 22: modPrint::Print_PostPaymentReceipt(layout, 5, f.paymentBatch, none, none, preview, exportIt); break;
    case 23: modPrint::ExportPrepayment(layout, 1, f.prepayBatch, none, none, preview, exportIt); break;
    case 33: modPrint::Print_ExportCreditNote(layout, 1, f.creditBatch, none, none, preview, exportIt); break;
    }
}

QStringList tenantOrder(const QString &text)
{
    // Keeps the lines whose first word begins with T00 and cuts them to the number: a line
    // starting "T004 Past" gives T004. Headings and other lines drop out, and the order of the
    // export is kept.
    QStringList order;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString s = line.simplified();
        if (s.startsWith(QLatin1String("T00")))
            order << s.left(4);
    }
    return order;
}

}

// Qt Test finds these slots by name: a slot ending in _data fills the rows for the slot without
// that ending, which then runs once for each row. The two must be renamed together.
class tst_TenantReports : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after each data row, also when a check has failed and left the test early, so closing
    // here covers windows that the test itself never got to close. The fixture is local to the
    // test and is already destroyed by then.
    void cleanup()
    {
        if (frmReport::instance())
            frmReport::CloseSelector();
        // An entry whose pointer is null needs no check of its own, since deleting null does
        // nothing.
        for (const auto &w : Preview_Windows())
            delete w.data();
        // Objects released with deleteLater() wait for an event loop that does not run between
        // test functions. Sending their events here removes them before the next test starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void tenancyStatusWords_data()
    {
        // The column is a QVariant and not an int so that one row can hold a Null status.
        QTest::addColumn<QVariant>("status");
        QTest::addColumn<QString>("word");
        QTest::newRow("0") << QVariant(0) << "Current";
        QTest::newRow("1") << QVariant(1) << "Past";
        QTest::newRow("2") << QVariant(2) << "Notice";
        QTest::newRow("3") << QVariant(3) << "Future";
        QTest::newRow("4") << QVariant(4) << "Cancelled";
        // A code without a word gives empty text, not the word of a neighbouring code. The
        // fixture's T006 carries this status.
        QTest::newRow("7 unknown") << QVariant(7) << "";
        // A null converts to 0, so without a case of its own it would read as "Current".
        QTest::newRow("null") << QVariant() << "";
    }
    void tenancyStatusWords()
    {
        QFETCH(QVariant, status);
        QFETCH(QString, word);
        QCOMPARE(modPrint::Tenancy_Status(status), word);
    }

    void tenantListNameFollowsTheOrder_data()
    {
        // Order 1 puts the last name first with a comma, and the other orders put the first name
        // first. The text is trimmed in both: with no names, order 1 leaves "," and order 0 leaves
        // nothing.
        QTest::addColumn<QVariant>("last");
        QTest::addColumn<QVariant>("first");
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("name");
        const QVariant none;
        QTest::newRow("last name") << QVariant("Smith") << QVariant("John") << 1 << "Smith, John";
        // The comma stays although the last name is missing. The field mapping test below expects
        // the same ", Ann" for T004.
        QTest::newRow("last name, no last") << none << QVariant("Ann") << 1 << ", Ann";
        QTest::newRow("last name, none") << none << none << 1 << ",";
        QTest::newRow("number") << QVariant("Smith") << QVariant("John") << 0 << "John Smith";
        // No leading blank may remain from the missing name.
        QTest::newRow("date, no last") << none << QVariant("Ann") << 2 << "Ann";
        QTest::newRow("number, none") << none << none << 0 << "";
        // An order that is not offered falls back to the first-name form.
        QTest::newRow("order 3") << QVariant("Smith") << QVariant("John") << 3 << "John Smith";
    }
    void tenantListNameFollowsTheOrder()
    {
        QFETCH(QVariant, last);
        QFETCH(QVariant, first);
        QFETCH(int, order);
        QFETCH(QString, name);
        QCOMPARE(modPrint::TenantList_Name(last, first, qint16(order)), name);
    }

    // Each tenancy's line in the exported list: status word, name, phone and unit.
    void tenantListFieldMapping_data() { backendsAndFormats(); }
    void tenantListFieldMapping()
    {
        QFETCH(int, format);
        TENANT_FIXTURE(f);
        QVERIFY(f.exportAs(format));
        // Status 0 takes every tenancy and order 1 lists by last name, which also turns the names
        // round: hence "Okafor, Ada" below. The last two arguments ask for a preview and an export
        // in the same call.
        modPrint::Print_TenantList(RentFixture::shipped(QStringLiteral("Tenant List.rpt")), 0, 1, true, true);
        // The tests learn of trouble in the printing from the boxes the fixture records, so an
        // empty list here means that no message came up.
        QCOMPARE(f.dialogs.titles(), QStringList());
        QVERIFY(m_blnExported);
        QVERIFY(m_strExportFile.contains(QLatin1String(" - Tenant List.")));
        const QString text = RentFixture::exported();
        // Each entry lists parts that must stand somewhere in the tenancy's line. T005 has no
        // name, so only its status, phone and unit are named, and its stored phone "(555) 123-4567
        // x    " must lose the empty extension.
        const QList<QPair<QString, QStringList>> expected = {
            {QStringLiteral("T001"), {"Current", "Okafor, Ada", "(519) 555-0101", "Maple Court 101"}},
            {QStringLiteral("T003"), {"Current", "Dunn, Cy", "Elm Cottage E1"}},
            {QStringLiteral("T004"), {"Past", ", Ann", "Maple Court 103"}},
            {QStringLiteral("T005"), {"Cancelled", "(555) 123-4567", "Maple Court 104"}},
            {QStringLiteral("T006"), {"Young, Zed", "Maple Court 105"}}};
        for (const auto &[number, parts] : expected) {
            // Asking for exactly one line catches a tenancy printed twice, and makes the calls to
            // first() below valid.
            const QStringList lines = RentFixture::linesWith(text, number);
            QCOMPARE(lines.size(), 1);
            for (const QString &p : parts)
                QVERIFY2(lines.first().contains(p), qPrintable(lines.first() + QLatin1String(" / ") + p));
        }
        // An unknown status prints no word; the blank phone mask prints nothing.
        QVERIFY(!RentFixture::linesWith(text, QStringLiteral("T006")).first().contains(QLatin1String("Cancelled")));
        // T004's name and unit contain no bracket, so one in its line could come only from the
        // phone mask.
        QVERIFY(!RentFixture::linesWith(text, QStringLiteral("T004")).first().contains(QLatin1Char('(')));
    }

    // The status is the selector's choice, not the stored code: 0 is all, and the others are one
    // more than the code, so choice 2 finds code 1 (past) and choice 5 finds code 4 (cancelled).
    // By name, T005 and T004 have no last name and come first, then Dunn, Lee, Okafor and Young.
    void tenantListStatusAndOrderChooseTheRows_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("tenants");
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1();
            QTest::addRow("%s all by number", b.constData()) << backend << 0 << 0
                                                            << QStringList{"T001", "T002", "T003", "T004", "T005", "T006"};
            // Null last names first, in both databases.
            QTest::addRow("%s all by name", b.constData()) << backend << 0 << 1
                                                          << QStringList{"T005", "T004", "T003", "T002", "T001", "T006"};
            // Ordered by the date of the tenancy: T006 of 2017 comes first, T004 of 2018 next, and
            // T005 of 2022 last.
            QTest::addRow("%s all by date", b.constData()) << backend << 0 << 2
                                                          << QStringList{"T006", "T004", "T003", "T001", "T002", "T005"};
            // Three of the six tenancies are current; the past, the cancelled and the unknown
            // status must all stay out.
            QTest::addRow("%s current", b.constData()) << backend << 1 << 0 << QStringList{"T001", "T002", "T003"};
            QTest::addRow("%s past", b.constData()) << backend << 2 << 0 << QStringList{"T004"};
            QTest::addRow("%s cancelled", b.constData()) << backend << 5 << 0 << QStringList{"T005"};
            // An order beyond the three offered still prints, in the order of the tenant numbers.
            QTest::addRow("%s order not offered", b.constData()) << backend << 1 << 7
                                                                << QStringList{"T001", "T002", "T003"};
        }
    }
    void tenantListStatusAndOrderChooseTheRows()
    {
        QFETCH(int, status);
        QFETCH(int, order);
        QFETCH(QStringList, tenants);
        TENANT_FIXTURE(f);
        // Format 5 is the text export, whose lines tenantOrder() can split and read from the
        // start.
        QVERIFY(f.exportAs(5));
        modPrint::Print_TenantList(RentFixture::shipped(QStringLiteral("Tenant List.rpt")), qint16(status),
                                   qint16(order), false, true);
        QCOMPARE(f.dialogs.titles(), QStringList());
        // Comparing the whole list checks the choice of the tenants and their order at once.
        QCOMPARE(tenantOrder(RentFixture::exported()), tenants);
    }

    void tenantListWithoutTenantsShowsOneBox_data() { TestDatabase::addBackendData(); }
    void tenantListWithoutTenantsShowsOneBox()
    {
        TENANT_FIXTURE(f);
        QVERIFY(f.exportAs(5));
        // Choice 3 asks for tenancies under notice, stored as 2, and the fixture has none.
        modPrint::Print_TenantList(RentFixture::shipped(QStringLiteral("Tenant List.rpt")), 3, 0, false, true);
        QCOMPARE(f.dialogs.titles(), QStringList{QStringLiteral("Report Error")});
        QVERIFY(f.dialogs.last().text.startsWith(NoData));
        QVERIFY(!m_blnExported);
        // Not even an empty file may be left in the export folder.
        QVERIFY(QDir(f.out.path()).entryList(QDir::Files).isEmpty());
    }

    // The selector's Export on the shipped tenant list: the chosen status reaches the report.
    void tenantListFromTheSelector_data() { backendsAndFormats(); }
    void tenantListFromTheSelector()
    {
        QFETCH(int, format);
        TENANT_FIXTURE(f);
        QVERIFY(f.exportAs(format));
        // Group 3 is the tenants' list of reports.
        frmReport *s = f.selector(3, eRptTenantList);
        QVERIFY(s);
        // Index 2 is "Past" in the box, the same value that the direct test passes as its status.
        s->cboTentStatus->setCurrentIndex(2);
        s->Print_Report(false, true);
        QVERIFY(m_blnExported);
        const QString text = RentFixture::exported();
        // value(0) gives an empty string when no line was found, so the check then fails with the
        // whole text shown, where first() on an empty list is not allowed.
        QVERIFY2(RentFixture::linesWith(text, QStringLiteral("T004")).value(0).contains(QLatin1String("Past")),
                 qPrintable(text));
        // T001 is current, so its absence shows that the choice narrowed the list.
        QVERIFY(RentFixture::linesWith(text, QStringLiteral("T001")).isEmpty());
    }

    void tenantListPreviewFromTheSelector()
    {
        TenantFixture f(QStringLiteral("sqlite"));
        QVERIFY(f.fillTenants());
        // A preview needs no export format, so settings() takes the place of exportAs() in the
        // tests that only open a window.
        QVERIFY(f.settings({}));
        frmReport *s = f.selector(3, eRptTenantList);
        QVERIFY(s);
        s->Print_Report(true, false);
        QCOMPARE(f.dialogs.titles(), QStringList());
        QCOMPARE(Preview_Windows().size(), 1);
        // With nothing chosen, the selector takes all six tenancies of the fixture, whatever their
        // status.
        QCOMPARE(ModuleReport(Module::Print)->rowCount(), 6);
    }

    // Kind 0 is rents and charges together, 1 rents, 2 charges. Choice 0 narrows by property and 1
    // by tenant, and an ID of 0 means no narrowing. The ID that the choice does not use must be
    // ignored, which is why some rows give both.
    void arrearsProcedureFollowsTheCriteria_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("choice");
        QTest::addColumn<int>("property");
        QTest::addColumn<int>("tenant");
        QTest::addColumn<QStringList>("source");
        QTest::newRow("both, all") << 0 << 0 << 0 << 9 << QStringList{"rptArrearsBoth", "", "AsOf"};
        // This procedure calls its date parameter DAsOf where the others say AsOf. The name is
        // therefore part of the answer and cannot be assumed by the caller.
        QTest::newRow("both, property") << 0 << 0 << 4 << 9 << QStringList{"rptArrearsBothProp", "PID", "DAsOf"};
        QTest::newRow("both, tenant") << 0 << 1 << 4 << 9 << QStringList{"rptArrearsBothTent", "TID", "AsOf"};
        QTest::newRow("rents, property") << 1 << 0 << 4 << 0 << QStringList{"rptArrearsRentProp", "PID", "AsOf"};
        // The property 4 is given but the choice is by tenant, so it must not be used. With tenant
        // 0 the procedure for all rents is taken, without an ID parameter.
        QTest::newRow("rents, no tenant chosen") << 1 << 1 << 4 << 0 << QStringList{"rptArrearsRent", "", "AsOf"};
        QTest::newRow("charges, tenant") << 2 << 1 << 0 << 9 << QStringList{"rptArrearsChargeTent", "TID", "AsOf"};
        QTest::newRow("charges, property") << 2 << 0 << 4 << 0 << QStringList{"rptArrearsChargeProp", "PID", "AsOf"};
        // An unknown kind gives three empty names.
        QTest::newRow("kind 3") << 3 << 0 << 0 << 0 << QStringList{"", "", ""};
    }
    void arrearsProcedureFollowsTheCriteria()
    {
        QFETCH(int, kind);
        QFETCH(int, choice);
        QFETCH(int, property);
        QFETCH(int, tenant);
        QFETCH(QStringList, source);
        const modPrint::ArrearsSource s = modPrint::Arrears_Source(qint16(kind), qint16(choice), property, tenant);
        // The extra brackets keep the commas inside the braces from being read as separate
        // arguments of the macro.
        QCOMPARE((QStringList{s.procedure, s.idParameter, s.dateParameter}), source);
    }

    // Which documents each procedure finds owing, as of a day, on both databases.
    void arrearsRowsAsOfADay_data()
    {
        // "who" is a word and not an ID, because the rows are written before the fixture exists
        // and the database has given out its numbers.
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("who");
        QTest::addColumn<QDate>("asOf");
        QTest::addColumn<QStringList>("documents");
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1();
            // At the month's end T001's rent has been paid and C-1 has been charged; on the 3rd it
            // is the other way round, the rent still open and C-1 not yet there. The expected
            // order is Elm Cottage first, then Maple Court by unit 101, 102, 103.
            const QDate end(2024, 3, 31), early(2024, 3, 3);
            QTest::addRow("%s all at month end", b.constData())
                << backend << 0 << 0 << "" << end << QStringList{"T003-0324", "C-1", "T002-0324", "C-4"};
            // The payment of the 5th and the charge of the 10th lie after the day.
            QTest::addRow("%s all early", b.constData())
                << backend << 0 << 0 << "" << early << QStringList{"T003-0324", "T001-0324", "T002-0324", "C-4"};
            // T001-0324 is missing because PAY-1 has paid it in full. T002-0324 stays, since only
            // 400.00 of its 900.00 is paid.
            QTest::addRow("%s rents", b.constData()) << backend << 1 << 0 << "" << end << QStringList{"T003-0324", "T002-0324"};
            QTest::addRow("%s charges", b.constData()) << backend << 2 << 0 << "" << end << QStringList{"C-1", "C-4"};
            QTest::addRow("%s both of a property", b.constData()) << backend << 0 << 0 << "elm" << end << QStringList{"T003-0324"};
            QTest::addRow("%s rents of a property", b.constData())
                << backend << 1 << 0 << "maple" << end << QStringList{"T002-0324"};
            // T001 owes only the charge at the month's end; its rent is settled.
            QTest::addRow("%s both of a tenant", b.constData()) << backend << 0 << 1 << "t1" << end << QStringList{"C-1"};
            QTest::addRow("%s charges of a tenant", b.constData()) << backend << 2 << 1 << "t4" << end << QStringList{"C-4"};
            // Earlier than any document of the fixture, so the test takes its branch for an empty
            // result.
            QTest::addRow("%s before any document", b.constData()) << backend << 0 << 0 << "" << QDate(2023, 1, 1) << QStringList{};
        }
    }
    void arrearsRowsAsOfADay()
    {
        QFETCH(int, kind);
        QFETCH(int, choice);
        QFETCH(QString, who);
        QFETCH(QDate, asOf);
        QFETCH(QStringList, documents);
        TENANT_FIXTURE(f);
        QVERIFY(f.exportAs(5));
        // Turns the word into the ID of the filled fixture. An empty word leaves both IDs 0, which
        // takes the procedure without narrowing.
        const qint32 property = who == QLatin1String("elm") ? f.elm : who == QLatin1String("maple") ? f.maple : 0;
        const qint32 tenant = who == QLatin1String("t1") ? f.t1 : who == QLatin1String("t4") ? f.t4 : 0;
        modPrint::Print_Arrears(RentFixture::shipped(QStringLiteral("Arrears.rpt")), qint16(kind), qint16(choice),
                                property, tenant, asOf, false, true);
        // Nothing owing is answered by the box and writes no file, so there is no export to read
        // and the test ends here.
        if (documents.isEmpty()) {
            QCOMPARE(f.dialogs.titles(), QStringList{QStringLiteral("Report Error")});
            QVERIFY(!m_blnExported);
            return;
        }
        QCOMPARE(f.dialogs.titles(), QStringList());
        // The leading :: reaches the helper function, because the expected list fetched above has
        // the same name and hides it.
        QCOMPARE(::documents(RentFixture::exported()), documents);
    }

    // Each arrears line: names, status, dates with the due-date fallback, type, amounts, totals.
    void arrearsFieldMapping_data() { backendsAndFormats(); }
    void arrearsFieldMapping()
    {
        QFETCH(int, format);
        TENANT_FIXTURE(f);
        QVERIFY(f.exportAs(format));
        // Kind 0, choice 0 and both IDs 0 take rents and charges of every tenant.
        modPrint::Print_Arrears(RentFixture::shipped(QStringLiteral("Arrears.rpt")), 0, 0, 0, 0,
                                QDate(2024, 3, 31), true, true);
        QCOMPARE(f.dialogs.titles(), QStringList());
        QVERIFY(m_strExportFile.contains(QLatin1String(" - Arrears.")));
        const QString text = RentFixture::exported();
        // The two dates are the document date and the due date. C-4 is stored with the empty due
        // date and shows its charge date of 1 February twice. The two amounts are the document's
        // and what is still owed: T002's rent of 900.00 less a payment of 400.00 leaves 500.00.
        const QList<QPair<QString, QStringList>> expected = {
            {QStringLiteral("C-1"), {"T001", "Ada Okafor", "(519) 555-0101", "101", "Current",
                                     shown(2024, 3, 10) + " " + shown(2024, 3, 31), "Charge", "150.00"}},
            {QStringLiteral("T002-0324"), {"Ben Lee", "102", shown(2024, 3, 1) + " " + shown(2024, 3, 1), "Rent",
                                           "900.00 500.00"}},
            {QStringLiteral("C-4"), {"T004", "Past", shown(2024, 2, 1) + " " + shown(2024, 2, 1), "Charge", "50.00 50.00"}},
            {QStringLiteral("T003-0324"), {"Cy Dunn", "E1", "1,200.00 1,200.00"}}};
        for (const auto &[number, parts] : expected) {
            const QStringList lines = RentFixture::linesWith(text, number);
            QCOMPARE(lines.size(), 1);
            for (const QString &p : parts)
                QVERIFY2(lines.first().contains(p), qPrintable(lines.first() + QLatin1String(" / ") + p));
        }
        // T004 has no last name: no tenant name at all.
        QVERIFY(!RentFixture::linesWith(text, QStringLiteral("C-4")).first().contains(QLatin1String("Ann")));
        // The amounts add up to 150 + 900 + 50 + 1,200 = 2,300.00, and the sums still owed to 150
        // + 500 + 50 + 1,200 = 1,900.00. The last line with the word is taken, because the text
        // may hold it more than once.
        const QStringList total = RentFixture::linesWith(text, QStringLiteral("Total"));
        QVERIFY2(total.last().contains(QLatin1String("2,300.00")) && total.last().contains(QLatin1String("1,900.00")),
                 qPrintable(total.join(QLatin1Char('|'))));
    }

    void arrearsFromTheSelector_data() { backendsAndFormats(); }
    void arrearsFromTheSelector()
    {
        QFETCH(int, format);
        TENANT_FIXTURE(f);
        QVERIFY(f.exportAs(format));
        // Group 4 holds the arrears report alone.
        frmReport *s = f.selector(4, eRptArrears);
        QVERIFY(s);
        // Index 1 is rents only, the same value as kind 1 of the direct calls.
        s->cboArrType->setCurrentIndex(1);
        // Fixes the day, so that the result does not hang on the date the picker starts with.
        s->dtpArrears->setDate(QDate(2024, 3, 31));
        s->Print_Report(false, true);
        QCOMPARE(f.dialogs.titles(), QStringList());
        QVERIFY(m_blnExported);
        QCOMPARE(::documents(RentFixture::exported()), (QStringList{"T003-0324", "T002-0324"}));
    }

    // Range 1 goes back one month, 2 three months, 3 six and 4 a year. Where the earlier month is
    // shorter, its last day is taken: three months before 31 May 2024 is 29 February. Passing
    // today as an argument lets these dates be tested on any day.
    void ledgerRangeStartsMonthsBack_data()
    {
        QTest::addColumn<int>("range");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("from");
        // For All the day comes back unchanged. It is no lower limit then: the All rows further
        // down also list documents that are older than today.
        QTest::newRow("all") << 0 << QDate(2024, 3, 31) << QDate(2024, 3, 31);
        QTest::newRow("month, leap") << 1 << QDate(2024, 3, 31) << QDate(2024, 2, 29);
        QTest::newRow("month") << 1 << QDate(2023, 3, 31) << QDate(2023, 2, 28);
        QTest::newRow("three months") << 2 << QDate(2024, 5, 31) << QDate(2024, 2, 29);
        QTest::newRow("six months") << 3 << QDate(2023, 8, 31) << QDate(2023, 2, 28);
        // The year before has no 29 February, so the start falls on the 28th.
        QTest::newRow("year from 29 Feb") << 4 << QDate(2024, 2, 29) << QDate(2023, 2, 28);
        QTest::newRow("year") << 4 << QDate(2025, 6, 15) << QDate(2024, 6, 15);
    }
    void ledgerRangeStartsMonthsBack()
    {
        QFETCH(int, range);
        QFETCH(QDate, today);
        QFETCH(QDate, from);
        QCOMPARE(modPrint::Ledger_From(qint16(range), today), from);
    }

    // T002's ledger: the rent as a debit, the payment as a credit, totals and the title.
    void ledgerFieldMapping_data() { backendsAndFormats(); }
    void ledgerFieldMapping()
    {
        QFETCH(int, format);
        TENANT_FIXTURE(f);
        QVERIFY(f.exportAs(format));
        // Gives T002 an email address, so that the check for it in the printed heading has
        // something to find.
        QVERIFY(f.run(QStringLiteral("UPDATE [Contact] SET [Email] = 'ben@example.org' WHERE [LastName] = 'Lee'")));
        // Range 0 is All. The other ranges count back from the real current day and would leave
        // the March 2024 documents out.
        modPrint::Print_TenantLedgerReport(RentFixture::shipped(QStringLiteral("Tenant Ledger.rpt")), f.t2, 0, true, true);
        QCOMPARE(f.dialogs.titles(), QStringList());
        // The file name carries the tenant's number, so ledgers of different tenants can be told
        // apart.
        QVERIFY2(m_strExportFile.contains(QLatin1String(" - Tenant Ledger T002.")), qPrintable(m_strExportFile));
        const QString text = RentFixture::exported();
        QVERIFY(text.contains(QLatin1String("ben@example.org")));
        QVERIFY(text.contains(QLatin1String("Maple Court")));
        // Of the two amounts in a line the first is the credit and the second the debit: the rent
        // reads "0.00 900.00" and the payment "400.00 0.00".
        const QStringList rent = RentFixture::linesWith(text, QStringLiteral("T002-0324"));
        QCOMPARE(rent.size(), 1);
        QVERIFY2(rent.first().contains(QLatin1String("Rent")) && rent.first().contains(QLatin1String("03/01/2024"))
                     && rent.first().contains(QLatin1String("0.00 900.00")), qPrintable(rent.first()));
        const QStringList pay = RentFixture::linesWith(text, QStringLiteral("PAY-2"));
        QCOMPARE(pay.size(), 1);
        QVERIFY2(pay.first().contains(QLatin1String("Payment")) && pay.first().contains(QLatin1String("400.00 0.00")),
                 qPrintable(pay.first()));
        // Another tenant's rent of the same month must not slip in.
        QVERIFY(RentFixture::linesWith(text, QStringLiteral("T001-0324")).isEmpty());
        const QStringList total = RentFixture::linesWith(text, QStringLiteral("Total"));
        // Credits and debits are added up separately, 400.00 paid against 900.00 due, and not set
        // off against each other.
        QVERIFY2(total.last().contains(QLatin1String("400.00 900.00")), qPrintable(total.join(QLatin1Char('|'))));
    }

    // A charge of ten days ago is within every range; the March 2024 documents only in All.
    void ledgerRangeChoosesTheDays_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("range");
        QTest::addColumn<QStringList>("documents");
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1();
            QTest::addRow("%s all", b.constData()) << backend << 0 << QStringList{"T002-0324", "PAY-2", "C-NEW"};
            // Even the shortest of the four ranges, one month, takes in a charge that is ten days
            // old.
            for (int range = 1; range <= 4; ++range)
                QTest::addRow("%s range %d", b.constData(), range) << backend << range << QStringList{"C-NEW"};
            QTest::addRow("%s range 9", b.constData()) << backend << 9 << QStringList{};
        }
    }
    void ledgerRangeChoosesTheDays()
    {
        QFETCH(int, range);
        QFETCH(QStringList, documents);
        TENANT_FIXTURE(f);
        QVERIFY(f.exportAs(5));
        // 100000 ten-thousandths is a charge of 10.00. charge() is given no date, so the update
        // that follows sets it.
        const int id = dbtest::charge(f.database.connection(), f.t2, f.unit102, QStringLiteral("C-NEW"), 100000);
        // Counted from the real current day, as the ranges are; a fixed date would drop out of the
        // ranges as time goes by.
        QVERIFY(f.run(QStringLiteral("UPDATE [Charges] SET [ChargeDate] = ? WHERE [ID] = ?"),
                      {QDate::currentDate().addDays(-10), id}));
        modPrint::Print_TenantLedgerReport(RentFixture::shipped(QStringLiteral("Tenant Ledger.rpt")), f.t2,
                                           qint16(range), false, true);
        if (documents.isEmpty()) {
            // Without its date parameters the procedure cannot run: the printing error, no file.
            QCOMPARE(f.dialogs.count(), 1);
            QVERIFY(f.dialogs.last().text.contains(QLatin1String("modPrint.Print_TenantLedgerReport")));
            QVERIFY(!m_blnExported);
            return;
        }
        QCOMPARE(f.dialogs.titles(), QStringList());
        const QString text = RentFixture::exported();
        // Compares presence with expectation for all three documents, so one that should be
        // missing is checked as well as one that should be there.
        for (const QString &d : {QStringLiteral("T002-0324"), QStringLiteral("PAY-2"), QStringLiteral("C-NEW")})
            QCOMPARE(text.contains(d), documents.contains(d));
    }

    // The tenant screen's road: the stored range -1 is All, preview from the setting, never an export.
    void ledgerThroughTheReportClass()
    {
        TenantFixture f(QStringLiteral("sqlite"));
        QVERIFY(f.fillTenants());
        // Preview is switched on through the stored setting, because Print_TenantLedger is given
        // no argument for it.
        QVERIFY(f.settings({{QStringLiteral("prTenantLedger"), RentFixture::shipped(QStringLiteral("Tenant Ledger.rpt"))},
                            {QStringLiteral("prTLRange"), -1}, {QStringLiteral("prPreview"), 1}}));
        Report().Print_TenantLedger(f.session.get(), &f.database.connection(), f.t2, f.userId);
        QCOMPARE(f.dialogs.titles(), QStringList());
        QVERIFY(!m_blnExported);
        QCOMPARE(Preview_Windows().size(), 1);
        // T002 has two documents in all, the rent and PAY-2, so two rows show that no date limit
        // was applied.
        QCOMPARE(ModuleReport(Module::Print)->rowCount(), 2);
    }

    void ledgerWithoutDefaultSaysSo()
    {
        TenantFixture f(QStringLiteral("sqlite"));
        QVERIFY(f.fillTenants());
        // The setting is stored but empty, which counts as having no default layout.
        QVERIFY(f.settings({{QStringLiteral("prTenantLedger"), QString()}}));
        Report().Print_TenantLedger(f.session.get(), &f.database.connection(), f.t2, f.userId);
        QCOMPARE(f.dialogs.titles(), QStringList{QStringLiteral("Default Report Missing")});
        // The message takes the place of the report, so no window may open.
        QVERIFY(Preview_Windows().isEmpty());
    }

    void ledgerFromTheSelector_data() { backendsAndFormats(); }
    void ledgerFromTheSelector()
    {
        QFETCH(int, format);
        TENANT_FIXTURE(f);
        QVERIFY(f.exportAs(format));
        frmReport *s = f.selector(3, eRptTenantLedger);
        QVERIFY(s);
        // Names the tenant directly on the selector, in place of choosing the person on the
        // screen.
        s->m_lngPersonID = f.t1;
        // Index 0 is All, which keeps the documents of March 2024 in reach.
        s->cboTentRange->setCurrentIndex(0);
        s->Print_Report(false, true);
        QCOMPARE(f.dialogs.titles(), QStringList());
        QVERIFY(m_strExportFile.contains(QLatin1String("Tenant Ledger T001")));
        const QString text = RentFixture::exported();
        QVERIFY(text.contains(QLatin1String("T001-0324")) && text.contains(QLatin1String("C-1")));
        // T002's rent would show that the chosen tenant was not passed on to the report.
        QVERIFY(!text.contains(QLatin1String("T002-0324")));
    }

    void applicantStatusWords_data()
    {
        QTest::addColumn<QVariant>("status");
        QTest::addColumn<QString>("word");
        // The position in the list is the stored code, so a word must not be moved or inserted
        // without changing the codes: "Inactive" is 6.
        const QStringList words = {"Applied", "Rented", "Cancelled", "Rejected", "Refusal", "Arrears", "Inactive"};
        for (int code = 0; code < words.size(); ++code)
            QTest::addRow("%d", code) << QVariant(code) << words[code];
        QTest::newRow("7 unknown") << QVariant(7) << "";
        // Null has to stay empty; read as 0 it would print "Applied".
        QTest::newRow("null") << QVariant() << "";
    }
    void applicantStatusWords()
    {
        QFETCH(QVariant, status);
        QFETCH(QString, word);
        QCOMPARE(modPrint::Applicant_Status(status), word);
    }

    void applicantTimeOfDay_data()
    {
        QTest::addColumn<QVariant>("time");
        QTest::addColumn<QString>("text");
        // The day stored with the time plays no part in the text, and the hour is written with two
        // digits on the twelve-hour clock.
        QTest::newRow("afternoon") << QVariant(QDateTime(QDate(1900, 1, 1), QTime(14, 5))) << "02:05 PM";
        // The hour 0 is written as 12, so 0:30 becomes 12:30 AM.
        QTest::newRow("after midnight") << QVariant(QDateTime(QDate(1900, 1, 1), QTime(0, 30))) << "12:30 AM";
        // 30 December 1899 is day zero of the date count, where a time stored without a day ends
        // up.
        QTest::newRow("time on day zero") << QVariant(QDateTime(QDate(1899, 12, 30), QTime(14, 5))) << "02:05 PM";
        // 12:00 AM is a time like any other; only what is written for no time is empty.
        QTest::newRow("midnight on day zero") << QVariant(QDateTime(QDate(1899, 12, 30), QTime(0, 0))) << "12:00 AM";
        QTest::newRow("a time on the empty date") << QVariant(QDateTime(QDate(1899, 12, 31), QTime(9, 0))) << "09:00 AM";
        // Both halves have to match before the text is empty: the 31st of December 1899 and
        // midnight. The row above has the same day at 9:00 and prints its time.
        QTest::newRow("the empty date: no time") << QVariant(QDateTime(QDate(1899, 12, 31), QTime(0, 0))) << "";
        QTest::newRow("null") << QVariant() << "";
    }
    void applicantTimeOfDay()
    {
        QFETCH(QVariant, time);
        QFETCH(QString, text);
        QCOMPARE(modPrint::Applicant_Time(time), text);
    }

    void applicantListFieldMapping_data() { backendsAndFormats(); }
    void applicantListFieldMapping()
    {
        QFETCH(int, format);
        TENANT_FIXTURE(f);
        QVERIFY(f.exportAs(format));
        // Status 0 lists every applicant.
        modPrint::Print_ApplicantList(RentFixture::shipped(QStringLiteral("Applicant List.rpt")), 0, true, true);
        QCOMPARE(f.dialogs.titles(), QStringList());
        QVERIFY(m_strExportFile.contains(QLatin1String(" - Applicant List.")));
        const QString text = RentFixture::exported();
        // A-T001 shows its application date, its time and the count of two offers, while A-T002
        // has a count of 0 that must still be printed. A-T004 has only the first name, and A-T005
        // no name at all, so its phone is looked for.
        const QList<QPair<QString, QStringList>> expected = {
            {QStringLiteral("A-T001"), {"Rented", shown(2024, 1, 15), "02:05 PM", "2", "Ada Okafor", "(519) 555-0101"}},
            {QStringLiteral("A-T002"), {"Applied", "0", "Ben Lee"}},
            {QStringLiteral("A-T004"), {"Inactive", "Ann"}},
            {QStringLiteral("A-T005"), {"Cancelled", "(555) 123-4567"}}};
        for (const auto &[number, parts] : expected) {
            const QStringList lines = RentFixture::linesWith(text, number);
            QCOMPARE(lines.size(), 1);
            for (const QString &p : parts)
                QVERIFY2(lines.first().contains(p), qPrintable(lines.first() + QLatin1String(" / ") + p));
        }
        // A time stored on the day-zero date is shown.
        QVERIFY(RentFixture::linesWith(text, QStringLiteral("A-T004")).first().contains(QLatin1String("AM")));
    }

    // An application received at 12:00 AM prints its time in the applicant list and the wait
    // list; one stored without a time (the empty date) prints none.
    void midnightIsATimeInTheApplicantLists_data() { TestDatabase::addBackendData(); }
    void midnightIsATimeInTheApplicantLists()
    {
        TENANT_FIXTURE(f);
        QVERIFY(f.exportAs(5));
        // Sets the time and also the wished property '0', which stands for every active property,
        // so that the three applicants get rows in the wait list too.
        const auto stamp = [&](const char *number, const QDate &date, const QTime &time) {
            return f.run(QStringLiteral("UPDATE [Applicant] SET [AppTime] = ?, [WL_Property] = '0' WHERE [AppNumber] = ?"),
                         {QDateTime(date, time), QString::fromLatin1(number)});
        };
        // This time and the one after it are both midnight and differ only in the day. The 30th
        // makes it a real 12:00 AM, the 31st makes it no time.
        QVERIFY(stamp("A-T002", QDate(1899, 12, 30), QTime(0, 0)));
        QVERIFY(stamp("A-T003", QDate(1899, 12, 31), QTime(0, 0)));
        QVERIFY(stamp("A-T006", QDate(1899, 12, 30), QTime(14, 5)));
        // Reads the rows of the open report by applicant number, and so does not depend on how the
        // page is laid out. The wait list has a row for each wished property; a later row of the
        // same applicant replaces the earlier one.
        const auto times = [] {
            QHash<QString, QString> found;
            data::Recordset rows = modReport::ModuleReport(modReport::Module::Print)->rows();
            for (rows.moveFirst(); !rows.eof(); rows.moveNext())
                found.insert(rows.field(QStringLiteral("Applicant Number")).toText().trimmed(),
                             rows.field(QStringLiteral("Applicant Time")).toText());
            return found;
        };
        modPrint::Print_ApplicantList(RentFixture::shipped(QStringLiteral("Applicant List.rpt")), 0, false, true);
        QCOMPARE(f.dialogs.titles(), QStringList());
        QHash<QString, QString> printed = times();
        QCOMPARE(printed.value(QStringLiteral("A-T002")), QStringLiteral("12:00 AM"));
        QCOMPARE(printed.value(QStringLiteral("A-T003")), QString());
        QCOMPARE(printed.value(QStringLiteral("A-T006")), QStringLiteral("02:05 PM"));
        modPrint::Print_WaitList(RentFixture::shipped(QStringLiteral("Wait List.rpt")), 0, 0, false, true);
        QCOMPARE(f.dialogs.titles(), QStringList());
        // Read again, because the wait list is now the report the module holds.
        printed = times();
        // The wait list writes the time in the locale's short form, unlike the fixed "12:00 AM" of
        // the applicant list, so the expected text is built from the same locale.
        QCOMPARE(printed.value(QStringLiteral("A-T002")), QLocale().toString(QTime(0, 0), QLocale::ShortFormat));
        QCOMPARE(printed.value(QStringLiteral("A-T003")), QString());
        QCOMPARE(printed.value(QStringLiteral("A-T006")), QLocale().toString(QTime(14, 5), QLocale::ShortFormat));
    }

    // As with the tenants, choice 0 is all and the others are one more than the stored code:
    // choice 2 finds code 1, rented. The applicants that nobody updated are still at 0 and come up
    // under choice 1.
    void applicantListFromTheSelector_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("applicants");
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1();
            QTest::addRow("%s all", b.constData()) << backend << 0
                                                  << QStringList{"A-T001", "A-T002", "A-T003", "A-T004", "A-T005", "A-T006"};
            QTest::addRow("%s applied", b.constData()) << backend << 1 << QStringList{"A-T002", "A-T003", "A-T006"};
            QTest::addRow("%s rented", b.constData()) << backend << 2 << QStringList{"A-T001"};
            QTest::addRow("%s cancelled", b.constData()) << backend << 3 << QStringList{"A-T005"};
        }
    }
    void applicantListFromTheSelector()
    {
        QFETCH(int, status);
        QFETCH(QStringList, applicants);
        TENANT_FIXTURE(f);
        QVERIFY(f.exportAs(5));
        // Group 2 holds the applicant list and the offers.
        frmReport *s = f.selector(2, eRptApplicantList);
        QVERIFY(s);
        s->cboApplStatus->setCurrentIndex(status);
        s->Print_Report(false, true);
        QCOMPARE(f.dialogs.titles(), QStringList());
        QStringList found;
        // An applicant line begins with its number, and "A-T001" is six characters long; the rest
        // of the line is not looked at here.
        for (const QString &line : RentFixture::exported().split(QLatin1Char('\n')))
            if (line.simplified().startsWith(QLatin1String("A-T")))
                found << line.simplified().left(6);
        // Compares the order too, which is by applicant number.
        QCOMPARE(found, applicants);
    }

    void offerStatusWords_data()
    {
        QTest::addColumn<QVariant>("status");
        QTest::addColumn<QString>("word");
        // Codes 4 and 5 share the word "Refused", so the list has it twice on purpose; leaving one
        // out would make code 5 unknown.
        const QStringList words = {"Offered", "Accepted", "Declined", "Expired", "Refused", "Refused"};
        for (int code = 0; code < words.size(); ++code)
            QTest::addRow("%d", code) << QVariant(code) << words[code];
        // One past the last code gives empty text, and so does status 9 of the fixture's second
        // offer.
        QTest::newRow("6 unknown") << QVariant(6) << "";
        QTest::newRow("null") << QVariant() << "";
    }
    void offerStatusWords()
    {
        QFETCH(QVariant, status);
        QFETCH(QString, word);
        QCOMPARE(modPrint::Offer_Status(status), word);
    }

    // The selector's Export of an applicant's offers: newest first, words, rent and dates.
    void offersFromTheSelector_data() { backendsAndFormats(); }
    void offersFromTheSelector()
    {
        QFETCH(int, format);
        TENANT_FIXTURE(f);
        QVERIFY(f.exportAs(format));
        frmReport *s = f.selector(2, eRptOffer);
        QVERIFY(s);
        // For this report the person is the applicant, so the ID comes from the Applicant table
        // and not from the tenant's.
        s->m_lngPersonID = f.applicant1;
        s->Print_Report(false, true);
        QCOMPARE(f.dialogs.titles(), QStringList());
        QVERIFY(m_strExportFile.contains(QLatin1String(" - Offers.")));
        const QString text = RentFixture::exported();
        // The heading shows the applicant's own status and time next to the name, taken from
        // A-T001.
        QVERIFY2(text.contains(QLatin1String("Ada Okafor")) && text.contains(QLatin1String("Rented"))
                     && text.contains(QLatin1String("02:05 PM")), qPrintable(text));
        // Exactly one line may carry the name, so the offer is printed once and the heading does
        // not repeat the property.
        const QStringList maple = RentFixture::linesWith(text, QStringLiteral("Maple Court"));
        QCOMPARE(maple.size(), 1);
        for (const QString &part : {QStringLiteral("104"), QStringLiteral("Accepted"), QStringLiteral("750.00"),
                                    shown(2024, 1, 20), shown(2024, 1, 27), QStringLiteral("Ground level")})
            QVERIFY2(maple.first().contains(part), qPrintable(maple.first()));
        const QStringList elm = RentFixture::linesWith(text, QStringLiteral("Elm Cottage"));
        QCOMPARE(elm.size(), 1);
        // Status 9 is beyond the known codes and must not borrow the last word of the list.
        QVERIFY(!elm.first().contains(QLatin1String("Refused")));
        // The Maple Court offer of 20 January is newer than the Elm Cottage one of 10 January, so
        // it stands first in the text.
        QVERIFY(text.indexOf(QLatin1String("Maple Court")) < text.indexOf(QLatin1String("Elm Cottage")));
    }

    void offersOfAnApplicantWithoutOffersShowOneBox_data() { TestDatabase::addBackendData(); }
    void offersOfAnApplicantWithoutOffersShowOneBox()
    {
        TENANT_FIXTURE(f);
        QVERIFY(f.exportAs(5));
        // Both offers of the fixture belong to applicant1, so the next ID has none.
        modPrint::Print_Offers(RentFixture::shipped(QStringLiteral("Offers.rpt")), f.applicant1 + 1, false, true);
        QCOMPARE(f.dialogs.titles(), QStringList{QStringLiteral("Report Error")});
        QVERIFY(!m_blnExported);
    }

    // One offer's sheet: amounts, dates, the contact and the scale rent; a missing amount is 0
    // while a missing offer rent stays empty.
    void offerSheetFieldMapping_data()
    {
        // The two kinds of sheet are printed by different procedures from the same layout, and
        // have to fill its fields with the same values.
        QTest::addColumn<QString>("backend");
        QTest::addColumn<bool>("rgi");
        for (const QString &backend : TestDatabase::backends()) {
            QTest::addRow("%s market rent or assistance", qPrintable(backend)) << backend << false;
            QTest::addRow("%s geared to income", qPrintable(backend)) << backend << true;
        }
    }
    void offerSheetFieldMapping()
    {
        QFETCH(bool, rgi);
        TENANT_FIXTURE(f);
        // Format 0 is the PDF export, as the file name below confirms.
        QVERIFY(f.exportAs(0));
        const QString layout = RentFixture::shipped(QStringLiteral("Offer Sheet.rpt"));
        if (rgi)
            modPrint::Print_OfferSheetRGI(layout, f.offer1, false, true);
        else
            modPrint::Print_OfferSheetMRSA(layout, f.offer1, false, true);
        QCOMPARE(f.dialogs.titles(), QStringList());
        QVERIFY(m_strExportFile.contains(QLatin1String(" - Offer Sheet.pdf")));
        const QString text = RentFixture::exported();
        // The phone is the contact's second one, which the fixture sets for Ada alone.
        for (const char *part : {"Ada", "Okafor", "(519) 555-0199", "Maple Court", "104", "Ground level"})
            QVERIFY2(text.contains(QLatin1String(part)), part);
        // Amounts are compared as stored, in ten-thousandths: 7500000 is the offer's 750.00 and
        // 7800000 the unit's 780.00. Giving the two different values shows that the fields are not
        // swapped.
        QCOMPARE(detailValue(QStringLiteral("Offer Rent")).toLongLong(), qint64(7500000));
        QCOMPARE(detailValue(QStringLiteral("Unit Rent")).toLongLong(), qint64(7800000));
        // Both checks are needed: a null also converts to 0, so the comparison after this one
        // alone could not tell a missing amount from a real zero.
        QVERIFY(!detailValue(QStringLiteral("PScale")).isNull());
        QCOMPARE(detailValue(QStringLiteral("PScale")).toLongLong(), qint64(0));
        // The layout's field is spelled ODPS, and it is looked up by that spelling. The value is
        // the scale rent for a household of 2, 450.00.
        QCOMPARE(detailValue(QStringLiteral("ODPS Rent")).toLongLong(), qint64(4500000));
        QCOMPARE(detailValue(QStringLiteral("OW Single Rent")).toLongLong(), qint64(0));
        QCOMPARE(detailValue(QStringLiteral("Offer Date")).toDate(), QDate(2024, 1, 20));
        QCOMPARE(detailValue(QStringLiteral("Beneficiaries")).toString(), QStringLiteral("2"));
    }

    void offerSheetNullOfferRentStaysEmpty()
    {
        TenantFixture f(QStringLiteral("sqlite"));
        QVERIFY(f.fillTenants());
        QVERIFY(f.exportAs(5));
        // offer2 is the Elm Cottage offer, which is stored with a Null rent.
        modPrint::Print_OfferSheetRGI(RentFixture::shipped(QStringLiteral("Offer Sheet.rpt")), f.offer2, false, true);
        QCOMPARE(f.dialogs.titles(), QStringList());
        // The missing offer rent stays null here while the unit's rent next to it arrives as 0.
        // detailValue() returns words for a field it cannot find, so this check also shows that
        // the field is there.
        QVERIFY(detailValue(QStringLiteral("Offer Rent")).isNull());
        QCOMPARE(detailValue(QStringLiteral("Unit Rent")).toLongLong(), qint64(0));
    }

    // The sheet's phones read as on every other report: an empty extension adds no " x", a
    // blank mask prints nothing.
    void offerSheetPhonesAsShown_data()
    {
        // Stored phones follow a mask with room for a four-character extension, so the blanks at
        // the end are part of the value.
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no extension") << QVariant(QStringLiteral("(519) 555-0101 x    ")) << "(519) 555-0101";
        // The extension stays, but the blanks that fill up its room are cut.
        QTest::newRow("extension") << QVariant(QStringLiteral("(519) 555-0101 x12  ")) << "(519) 555-0101 x12";
        QTest::newRow("blank mask") << QVariant(QStringLiteral("(   )    -     x    ")) << "";
        // A null of the string type, so that the column is set to Null by the same statement as in
        // the other rows.
        QTest::newRow("none") << QVariant(QMetaType::fromType<QString>()) << "";
    }
    void offerSheetPhonesAsShown()
    {
        QFETCH(QVariant, stored);
        // Hides the helper function shown() inside this test.
        QFETCH(QString, shown);
        TenantFixture f(QStringLiteral("sqlite"));
        QVERIFY(f.fillTenants());
        QVERIFY(f.exportAs(0));
        // Both phones get the same value, so one expected text serves for the two fields.
        QVERIFY(f.run(QStringLiteral("UPDATE [Contact] SET [Phone1] = ?, [Phone2] = ? WHERE [ID] = "
                                     "(SELECT [Contact_ID] FROM [Applicant] WHERE [ID] = ?)"),
                      {stored, stored, f.applicant1}));
        modPrint::Print_OfferSheetRGI(RentFixture::shipped(QStringLiteral("Offer Sheet.rpt")), f.offer1, false, true);
        QCOMPARE(f.dialogs.titles(), QStringList());
        QCOMPARE(detailValue(QStringLiteral("Phone 1")).toString(), shown);
        QCOMPARE(detailValue(QStringLiteral("Phone 2")).toString(), shown);
    }

    // The sheet prints the applicant's ODSP and OW flags, and the OW type as its code, -1
    // where none is set.
    void offerSheetPrintsBothFlags_data()
    {
        // Each row sets one flag and clears the other, so a sheet that swaps them fails. The
        // fixture has already put Ada on ODSP, which the OW row has to undo.
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("odsp");
        QTest::addColumn<int>("ow");
        QTest::addColumn<QString>("line");
        for (const QString &backend : TestDatabase::backends()) {
            QTest::addRow("%s ODSP", qPrintable(backend)) << backend << 1 << 0 << "ODSP Yes OW No";
            QTest::addRow("%s OW", qPrintable(backend)) << backend << 0 << 1 << "ODSP No OW Yes";
        }
    }
    void offerSheetPrintsBothFlags()
    {
        QFETCH(int, odsp);
        QFETCH(int, ow);
        QFETCH(QString, line);
        TENANT_FIXTURE(f);
        QVERIFY(f.exportAs(0));
        QVERIFY(f.run(QStringLiteral("UPDATE [Contact] SET [ODSP] = ?, [OW] = ? WHERE [ID] = "
                                     "(SELECT [Contact_ID] FROM [Applicant] WHERE [ID] = ?)"),
                      {odsp, ow, f.applicant1}));
        modPrint::Print_OfferSheetRGI(RentFixture::shipped(QStringLiteral("Offer Sheet.rpt")), f.offer1, false, true);
        QCOMPARE(f.dialogs.titles(), QStringList());
        const QString text = RentFixture::exported();
        QStringList flags;
        // The scale rents are captioned with ODSP too; the word "rent" in those lines tells them
        // apart from the line with the flags.
        for (const QString &printed : RentFixture::linesWith(text, QStringLiteral("ODSP")))
            if (!printed.contains(QLatin1String("rent")))
                flags << printed;
        // The comparison with a list of one also fails when the flag line is missing or printed
        // twice.
        QCOMPARE(flags, QStringList{line});
        const QStringList type = RentFixture::linesWith(text, QStringLiteral("OW type"));
        QCOMPARE(type.size(), 1);
        QVERIFY2(type.first().endsWith(QLatin1String("OW type -1")), qPrintable(type.first()));
    }

    // The offers screen's road: each type prints its own default layout through its procedure.
    void offerSheetThroughTheReportClass_data()
    {
        // The type passed to the Report class decides which stored default is looked up. All three
        // rows use the same file, so only the name of the setting tells the types apart.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("setting");
        QTest::newRow("market rent") << 1 << "prOfferSheetMR";
        QTest::newRow("social assistance") << 2 << "prOfferSheetSA";
        QTest::newRow("rent geared to income") << 3 << "prOfferSheetRGI";
    }
    void offerSheetThroughTheReportClass()
    {
        QFETCH(int, type);
        QFETCH(QString, setting);
        TenantFixture f(QStringLiteral("sqlite"));
        QVERIFY(f.fillTenants());
        QVERIFY(f.settings({{setting, RentFixture::shipped(QStringLiteral("Offer Sheet.rpt"))}, {QStringLiteral("prPreview"), 1}}));
        Report().Print_OfferSheet(f.session.get(), &f.database.connection(), f.offer1, type, f.userId);
        QCOMPARE(f.dialogs.titles(), QStringList());
        QVERIFY(!m_blnExported);
        QCOMPARE(Preview_Windows().size(), 1);
        // The applicant has two offers, and one row shows that the sheet is limited to the offer
        // asked for.
        QCOMPARE(ModuleReport(Module::Print)->rowCount(), 1);
    }

    void waitListPriorityWords_data()
    {
        // The columns are QVariants because an unknown priority has neither rank nor word, only
        // nulls.
        QTest::addColumn<QVariant>("priority");
        QTest::addColumn<QVariant>("marketRent");
        QTest::addColumn<QVariant>("rank");
        QTest::addColumn<QVariant>("word");
        // The market rent flag has no effect on priority 0 and 1, so it is set here and Null in
        // the next row.
        QTest::newRow("special") << QVariant(0) << QVariant(1) << QVariant(1) << QVariant("Special");
        QTest::newRow("transfer") << QVariant(1) << QVariant() << QVariant(2) << QVariant("Transfer");
        // Only priority 2 looks at the flag: 0 gives rank 3 as rent geared to income, and 1 gives
        // rank 4 as market rent.
        QTest::newRow("rgi") << QVariant(2) << QVariant(0) << QVariant(3) << QVariant("Chronological RGI");
        QTest::newRow("market rent") << QVariant(2) << QVariant(1) << QVariant(4) << QVariant("Chronological Market Rent");
        // A Null flag counts as market rent. Treating it as 0 would move the applicant from rank 4
        // up to rank 3.
        QTest::newRow("market rent null") << QVariant(2) << QVariant() << QVariant(4) << QVariant("Chronological Market Rent");
        QTest::newRow("unknown") << QVariant(5) << QVariant(0) << QVariant() << QVariant();
        QTest::newRow("null") << QVariant() << QVariant(0) << QVariant() << QVariant();
    }
    void waitListPriorityWords()
    {
        QFETCH(QVariant, priority);
        QFETCH(QVariant, marketRent);
        QFETCH(QVariant, rank);
        QFETCH(QVariant, word);
        const auto result = modPrint::WaitList_Priority(priority, marketRent);
        // Turns a null of whatever type into a plain one and the rank into an int, so that the
        // comparison does not depend on the type the function chose.
        QCOMPARE(result.first.isNull() ? QVariant() : QVariant(result.first.toInt()), rank);
        QCOMPARE(result.second, word);
    }

    // The wished properties: "0" or Null the chosen property or every active one; empty entries
    // skipped; an entry that is no number refused.
    void waitListWishedProperties_data()
    {
        // "ids" holds names where the IDs are known only after the fixture is filled. The test
        // translates its result into the same words before comparing.
        QTest::addColumn<QVariant>("wished");
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("ids");
        QTest::newRow("0, all") << QVariant("0") << false << true << "maple,elm";
        // The blanks round the 0 are ignored, and the chosen property then takes the place of all
        // the active ones.
        QTest::newRow("0, one chosen") << QVariant(" 0 ") << true << true << "chosen";
        QTest::newRow("null, all") << QVariant() << false << true << "maple,elm";
        // A list with numbers wins over the chosen property, which is passed in but must not
        // appear in the result.
        QTest::newRow("list, one chosen") << QVariant("4, 9") << true << true << "4,9";
        QTest::newRow("empty entries") << QVariant("3,,5,") << false << true << "3,5";
        // An empty text is a list without entries and gives no property at all, unlike Null, which
        // stands for every one.
        QTest::newRow("empty") << QVariant("") << false << true << "";
        // One bad entry refuses the whole list, although the 3 before it is a number.
        QTest::newRow("not a number") << QVariant("3,,x,") << false << false << "";
    }
    void waitListWishedProperties()
    {
        QFETCH(QVariant, wished);
        QFETCH(bool, chosen);
        QFETCH(bool, ok);
        QFETCH(QString, ids);
        TenantFixture f(QStringLiteral("sqlite"));
        QVERIFY(f.fillTenants());
        // 7 is the chosen property and 0 means that none is chosen; the function hands the chosen
        // number back as it was given.
        const qint32 property = chosen ? 7 : 0;
        QList<qint32> found;
        QCOMPARE(modPrint::WaitList_Properties(wished, property, &found), ok);
        QStringList names;
        // Written as a chain of choices so that a number with no name, such as those of the
        // explicit lists, is shown as it is.
        for (qint32 id : found)
            names << (id == f.maple ? QStringLiteral("maple") : id == f.elm ? QStringLiteral("elm")
                      : id == 7 && chosen ? QStringLiteral("chosen") : QString::number(id));
        // After a refusal the contents of the list are left open, so only the return value counts.
        if (ok)
            QCOMPARE(names.join(QLatin1Char(',')), ids);
    }

    void waitListUnitTypes_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("text");
        // "0" stands for every unit type and has a text of its own, and an empty list gives empty
        // text.
        QTest::newRow("all") << "0" << 1 << "All Units";
        QTest::newRow("empty") << "" << 1 << "";
        // With option 1 the names are used and the word they share is written once, at the end: "1
        // Bedroom", "2 Bedroom" and "3 Bedroom" become "1, 2, 3 Bedroom".
        QTest::newRow("names") << "1,2,3" << 1 << "1, 2, 3 Bedroom";
        QTest::newRow("one") << "2" << 1 << "2 Bedroom";
        // With option 0 the short codes are listed one by one, with nothing drawn together.
        QTest::newRow("codes") << "1,3" << 0 << "1B, 3B";
    }
    void waitListUnitTypes()
    {
        QFETCH(QString, list);
        QFETCH(int, option);
        QFETCH(QString, text);
        TenantFixture f(QStringLiteral("sqlite"));
        QVERIFY(f.fillTenants());
        data::Connection &c = f.database.connection();
        // Clears the table so that the three types added below are the only ones in it.
        QVERIFY(f.run(QStringLiteral("DELETE FROM [UnitType]")));
        QList<int> ids;
        for (const char *n : {"1", "2", "3"})
            ids << dbtest::optionRow(c, QStringLiteral("UnitType"), QLatin1String(n) + QStringLiteral("B"),
                                     QLatin1String(n) + QStringLiteral(" Bedroom"));
        // The data speaks of types 1 to 3, while the database gives out its own IDs. Going through
        // the marks #0 to #2 first keeps a new ID from being replaced again: if type 1 had the ID
        // 2, replacing directly would then take that 2 for type 2.
        QString mapped = list;
        for (int i = 0; i < 3 && list != QLatin1String("0"); ++i)
            mapped.replace(QString::number(i + 1), QStringLiteral("#%1").arg(i));
        for (int i = 0; i < 3; ++i)
            mapped.replace(QStringLiteral("#%1").arg(i), QString::number(ids[i]));
        QVERIFY(f.run(QStringLiteral("UPDATE [Defaults] SET [G_Option] = ? WHERE [ID] = 1"), {option}));
        // Return_UnitType is passed no option and goes by the loaded defaults, so the changed row
        // has to be loaded before the call.
        QVERIFY(Load_Defaults());
        QCOMPARE(modPrint::Return_UnitType(mapped), text);
    }

    // The wait list from the selector: one line per applicant and wished property, the priority
    // word, the offer block, an empty birth date; the title names the chosen property.
    void waitListFromTheSelector_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("oneProperty");
        for (const QString &backend : TestDatabase::backends()) {
            QTest::addRow("%s pdf all", qPrintable(backend)) << backend << 0 << false;
            QTest::addRow("%s text all", qPrintable(backend)) << backend << 5 << false;
            QTest::addRow("%s text elm", qPrintable(backend)) << backend << 5 << true;
        }
    }
    void waitListFromTheSelector()
    {
        QFETCH(int, format);
        QFETCH(bool, oneProperty);
        TENANT_FIXTURE(f);
        QVERIFY(f.exportAs(format));
        // Ben wishes for every property, and priority 2 with the flag at 0 makes him
        // "Chronological RGI", rank 3.
        QVERIFY(f.run(QStringLiteral("UPDATE [Applicant] SET [WL_Property] = '0', [WL_Priority] = 2, [MarketRent] = 0 "
                                     "WHERE [AppNumber] = 'A-T002'")));
        // Cy names both properties, with an empty entry between them that has to be skipped, and
        // is "Special", rank 1.
        QVERIFY(f.run(QStringLiteral("UPDATE [Applicant] SET [WL_Property] = ?, [WL_Priority] = 0 WHERE [AppNumber] = 'A-T003'"),
                      {QStringLiteral("%1,,%2").arg(f.maple).arg(f.elm)}));
        // Zed's wish is Null, which also stands for every property; with the flag at 1 he is
        // "Chronological Market Rent", rank 4.
        QVERIFY(f.run(QStringLiteral("UPDATE [Applicant] SET [WL_Property] = NULL, [WL_Priority] = 2, [MarketRent] = 1 "
                                     "WHERE [AppNumber] = 'A-T006'")));
        data::Recordset ben = f.database.connection().query(
            QStringLiteral("SELECT [ID] FROM [Applicant] WHERE [AppNumber] = 'A-T002'"));
        ben.moveFirst();
        // Status 2 prints as "Declined" and 6600000 as 660.00. The offer is for Maple Court, and
        // the expected lines below depend on that.
        const int offer = dbtest::insertRow(f.database.connection(), QStringLiteral("Offer"),
                                            {{QStringLiteral("Applicant_ID"), ben.field(0).toInt()}, {QStringLiteral("Property_ID"), f.maple},
                                             {QStringLiteral("Unit_ID"), f.unit102}, {QStringLiteral("Status"), 2},
                                             {QStringLiteral("OfferRent"), 6600000}});
        QVERIFY(offer);
        frmReport *s = f.selector(12, eRptWaitList);
        QVERIFY(s);
        // findData() looks the entry up by the property's ID, so the test does not depend on its
        // place in the box.
        if (oneProperty)
            s->cboWLProperty->setCurrentIndex(s->cboWLProperty->findData(f.elm));
        s->Print_Report(false, true);
        QCOMPARE(f.dialogs.titles(), QStringList());
        // The file name is that of the title, and only a chosen property is added to it.
        QVERIFY2(m_strExportFile.contains(oneProperty ? QLatin1String(" - Wait List Elm Cottage.")
                                                      : QLatin1String(" - Wait List.")), qPrintable(m_strExportFile));
        const QString text = RentFixture::exported();
        QStringList lines;
        for (const QString &number : {QStringLiteral("A-T002"), QStringLiteral("A-T003"), QStringLiteral("A-T006")})
            lines += RentFixture::linesWith(text, number);
        // With Elm Cottage chosen, Ben has a single row and his offer stands on it; with all
        // properties it stands on the Maple Court row alone. Cy keeps both rows either way,
        // because he named his properties himself.
        QStringList expected = oneProperty
            // An explicit list gives its own properties whatever property is chosen.
            ? QStringList{"A-T003 Cy Dunn Maple Court Special", "A-T003 Cy Dunn Elm Cottage Special", "A-T002 Ben Lee Elm Cottage Declined 660.00 Chronological RGI",
                          "A-T006 Zed Young Elm Cottage Chronological Market Rent"}
            : QStringList{"A-T003 Cy Dunn Maple Court Special", "A-T003 Cy Dunn Elm Cottage Special",
                          "A-T002 Ben Lee Maple Court Declined 660.00 Chronological RGI",
                          // The offer is one entry, on the row of its own property.
                          "A-T002 Ben Lee Elm Cottage Chronological RGI",
                          "A-T006 Zed Young Maple Court Chronological Market Rent",
                          "A-T006 Zed Young Elm Cottage Chronological Market Rent"};
        // The phone stands between the name and the property.
        for (QString &line : lines)
            line.remove(QStringLiteral(" (519) 555-0101"));
        // A flat export ends the line with the priority's sort number; the page prints it below.
        if (format == 5)
            for (QString &line : expected)
                line += line.endsWith(QLatin1String("Special")) ? QStringLiteral(" 1")
                    : line.endsWith(QLatin1String("RGI"))      ? QStringLiteral(" 3")
                                                               : QStringLiteral(" 4");
        // The lines were gathered applicant by applicant and not as printed, so both lists are
        // sorted: this checks which rows there are, not their order.
        lines.sort();
        expected.sort();
        QCOMPARE(lines, expected);
    }

    // The printed wait list shows each applicant's application time and wished unit types, the
    // date of the offer and the date its unit is available, and the priority's sort number: on
    // the page, on the line under the applicant's; in a flat export, in their columns.
    void waitListPrintsTheTimeAndUnitTypes_data() { backendsAndFormats(); }
    void waitListPrintsTheTimeAndUnitTypes()
    {
        QFETCH(int, format);
        TENANT_FIXTURE(f);
        QVERIFY(f.exportAs(format));
        data::Connection &c = f.database.connection();
        QList<int> types;
        // The two types keep the IDs the database gives them; the wish of A-T002 below is put
        // together from those.
        for (const char *n : {"1", "2"})
            types << dbtest::optionRow(c, QStringLiteral("UnitType"), QLatin1String(n) + QStringLiteral("B"),
                                       QLatin1String(n) + QStringLiteral(" Bedroom"));
        QVERIFY(f.run(QStringLiteral("UPDATE [Defaults] SET [G_Option] = 1 WHERE [ID] = 1")));
        // Makes the changed option count, so that the unit types print by name and not by code.
        QVERIFY(Load_Defaults());
        // Ben is a "Transfer", rank 2, wishes for both unit types and applied at 14:05 on day
        // zero.
        QVERIFY(f.run(QStringLiteral("UPDATE [Applicant] SET [WL_Property] = ?, [WL_Priority] = 1, [WL_UnitType] = ?, "
                                     "[AppTime] = ? WHERE [AppNumber] = 'A-T002'"),
                      {QString::number(f.elm), QStringLiteral("%1,%2").arg(types[0]).arg(types[1]),
                       QDateTime(QDate(1899, 12, 30), QTime(14, 5))}));
        // Cy is "Special", rank 1, and his unit type '0' must print as "All Units". His time
        // differs from Ben's so that a mix-up of the two shows.
        QVERIFY(f.run(QStringLiteral("UPDATE [Applicant] SET [WL_Property] = ?, [WL_Priority] = 0, [WL_UnitType] = '0', "
                                     "[AppTime] = ? WHERE [AppNumber] = 'A-T003'"),
                      {QString::number(f.maple), QDateTime(QDate(1899, 12, 30), QTime(9, 30))}));
        // Ben has an offer; Cy has none.
        data::Recordset applicant = c.query(QStringLiteral("SELECT [ID] FROM [Applicant] WHERE [AppNumber] = 'A-T002'"));
        applicant.moveFirst();
        // The date of the offer and the date the unit is available are different days, so that
        // each can be looked for on its own.
        QVERIFY(dbtest::insertRow(c, QStringLiteral("Offer"),
                                  {{QStringLiteral("Applicant_ID"), applicant.field(0).toInt()},
                                   {QStringLiteral("Property_ID"), f.elm}, {QStringLiteral("Unit_ID"), f.unitElm},
                                   {QStringLiteral("Status"), 0}, {QStringLiteral("OfferRent"), 6600000},
                                   {QStringLiteral("OfferDate"), QDate(2024, 2, 13)},
                                   {QStringLiteral("DateAvail"), QDate(2024, 3, 4)}}));
        frmReport *s = f.selector(12, eRptWaitList);
        QVERIFY(s);
        s->Print_Report(false, true);
        QCOMPARE(f.dialogs.titles(), QStringList());
        const QStringList lines = RentFixture::exported().split(QLatin1Char('\n'));
        // An entry is its line and, on the page, the line under it.
        const QString ben = RentFixture::entry(lines, QStringLiteral("A-T002"), format == 0);
        // The last argument asks for the line below as well, which only the page has; the flat
        // export keeps everything on one line.
        const QString cy = RentFixture::entry(lines, QStringLiteral("A-T003"), format == 0);
        // Built from the locale in the same way as the wait list writes its times.
        const QString benTime = QLocale().toString(QTime(14, 5), QLocale::ShortFormat);
        const QString cyTime = QLocale().toString(QTime(9, 30), QLocale::ShortFormat);
        QVERIFY2(ben.contains(benTime) && ben.contains(QLatin1String("1, 2 Bedroom")), qPrintable(ben));
        QVERIFY2(cy.contains(cyTime) && cy.contains(QLatin1String("All Units")), qPrintable(cy));
        // Each time has to be missing from the other entry, which also shows that the entries were
        // cut apart at the right line.
        QVERIFY2(!ben.contains(cyTime) && !cy.contains(benTime), qPrintable(ben + QLatin1String(" / ") + cy));
        const QString offered = reportengine::dateText(QDate(2024, 2, 13));
        const QString available = reportengine::dateText(QDate(2024, 3, 4));
        QVERIFY2(ben.contains(offered) && ben.contains(available), qPrintable(ben));
        // Cy has no offer, so the dates of Ben's must not be carried over to his entry.
        QVERIFY2(!cy.contains(offered) && !cy.contains(available), qPrintable(cy));
        // The sort number closes the entry: Transfer 2, Special 1.
        QVERIFY2(ben.endsWith(QLatin1String(" 2")), qPrintable(ben));
        QVERIFY2(cy.endsWith(QLatin1String(" 1")), qPrintable(cy));
        // The captions name them (a PDF read back joins "ff" into one letter).
        const QString all = lines.join(QLatin1Char(' ')).normalized(QString::NormalizationForm_KC);
        // These are the captions of the columns that this test adds to the earlier ones; the name
        // of a missing caption becomes the failure message.
        for (const char *caption : {"Time", "Unit Types", "Offer Date", "Available", "Sort Number"})
            QVERIFY2(all.contains(QLatin1String(caption)), caption);
    }

    // One exported batch of each kind: its document line with batch, tenant, unit and amount.
    void exportedBatchFieldMapping_data()
    {
        // The title is made of the batch number, its date and the kind, and the same title names
        // the export file.
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("document");
        QTest::addColumn<QStringList>("parts");
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1();
            // The batch has the one rent T003-0324, so the tenant, unit and amount are those of Cy
            // Dunn at Elm Cottage.
            QTest::addRow("%s rents", b.constData()) << backend << 21 << "77 " + shown(2024, 3, 2) + " Exported Rents"
                << "T003-0324" << QStringList{"T003", "Cy Dunn", "Elm Cottage - E1", "1,200.00"};
            QTest::addRow("%s charges", b.constData()) << backend << 20 << "80 " + shown(2024, 3, 12) + " Exported Charges"
                << "C-1" << QStringList{"T001", "Ada Okafor", "Maple Court - 101", "150.00"};
            QTest::addRow("%s credit notes", b.constData()) << backend << 33
                << "81 " + shown(2024, 3, 20) + " Exported Credit Notes" << "CN-1" << QStringList{"Ada Okafor", "100.00"};
            // The payment shows its payor, "Ada's bank", and the name of the payment type,
            // "Cheque", not its code.
            QTest::addRow("%s payments", b.constData()) << backend << 22 << "82 " + shown(2024, 3, 6) + " Exported Payments"
                << "PAY-1" << QStringList{"Cheque", "Ada's bank", "850.00", "Maple Court - 101"};
            QTest::addRow("%s prepayments", b.constData()) << backend << 23
                << "83 " + shown(2024, 3, 7) + " Exported Prepayments" << "PP-1" << QStringList{"Cheque", "Ben Lee", "300.00"};
        }
    }
    void exportedBatchFieldMapping()
    {
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(QString, document);
        QFETCH(QStringList, parts);
        TENANT_FIXTURE(f);
        QVERIFY(f.fillBatches());
        QVERIFY(f.exportAs(5));
        printExportedBatch(f, kind, false, true);
        QCOMPARE(f.dialogs.titles(), QStringList());
        // The date in the title may contain slashes, which cannot stand in a file name, so the
        // expected name goes through the same replacement.
        QVERIFY2(m_strExportFile.endsWith(QStringLiteral(" - ") + Replace_Slashes(title) + QStringLiteral(".txt")),
                 qPrintable(m_strExportFile));
        // The document number has to find exactly one line, so a batch that repeats its document
        // fails here.
        const QStringList lines = RentFixture::linesWith(RentFixture::exported(), document);
        QCOMPARE(lines.size(), 1);
        for (const QString &p : parts)
            QVERIFY2(lines.first().contains(p), qPrintable(lines.first() + QLatin1String(" / ") + p));
    }

    // A property name as long as the screen takes is cut before the unit number, so tenants
    // of different units still read apart.
    void longPropertyNameKeepsTheUnitNumber_data()
    {
        // Kind 0 is this test's own number for the tenant list; the others are the real kinds of
        // the exported batches. The separator is what stands between property and unit on that
        // report.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("separator");
        QTest::newRow("tenant list") << 0 << " ";
        QTest::newRow("exported charges") << 20 << " - ";
        QTest::newRow("exported rents") << 21 << " - ";
        QTest::newRow("exported payments") << 22 << " - ";
        QTest::newRow("exported prepayments") << 23 << " - ";
        QTest::newRow("exported credit notes") << 33 << " - ";
    }
    void longPropertyNameKeepsTheUnitNumber()
    {
        QFETCH(int, kind);
        QFETCH(QString, separator);
        TenantFixture f(QStringLiteral("sqlite"));
        QVERIFY(f.fillTenants());
        QVERIFY(f.fillBatches());
        const QString longName = QStringLiteral("Wm Oak Terrace Cooperative Homes Association W");
        // Guards the text above: with a shorter name the field might not need cutting and the test
        // would lose its point.
        QCOMPARE(longName.size(), 46);
        // Without a WHERE every property gets the name, so it does not matter which tenant a
        // report lists.
        QVERIFY(f.run(QStringLiteral("UPDATE [Property] SET [Name] = ?"), {longName}));
        // A preview is enough, since the check reads the laid-out report and not a file.
        if (kind == 0)
            modPrint::Print_TenantList(RentFixture::shipped(QStringLiteral("Tenant List.rpt")), 0, 0, true, false);
        else
            printExportedBatch(f, kind, true, false);
        QCOMPARE(f.dialogs.titles(), QStringList());
        const auto doc = ModuleReport(Module::Print);
        QVERIFY(doc);
        int units = 0;
        for (const reportengine::BandInstance &band : doc->flow()) {
            // Only detail rows carry a unit; headings and totals are passed over.
            if (band.band != &doc->layout().main.detail)
                continue;
            for (const reportengine::Element &e : band.band->elements) {
                if (e.field != QLatin1String("Unit"))
                    continue;
                // text() is the whole value and shownText() what fits in the field, and the two
                // are compared below.
                const QString full = doc->text(e, band);
                // Passes over a value that does not begin with the long name; the count at the end
                // makes sure that some did.
                if (!full.startsWith(longName))
                    continue;
                // Takes what follows the last separator. In the tenant list that is a single
                // blank, so a value ending in "Association W 101" gives 101.
                const QString unit = full.mid(full.lastIndexOf(separator) + separator.size());
                const QString shown = doc->shownText(e, band);
                // The shown text must still end with separator and unit, and must contain the
                // ellipsis sign, which shows that the name was cut and not the number.
                QVERIFY2(shown.endsWith(separator + unit) && shown.contains(QChar(0x2026)),
                         qPrintable(full + QLatin1String(" shows as ") + shown));
                ++units;
            }
        }
        // Without this count the test would pass if no unit field had been found at all.
        QVERIFY(units > 0);
    }

    // From the selector, "All" batches between two dates; none between them gives the box.
    void exportedBatchesOfADateRange_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("format");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<bool>("found");
        for (const QString &backend : TestDatabase::backends()) {
            QTest::addRow("%s pdf", qPrintable(backend)) << backend << 0 << QDate(2024, 3, 1) << QDate(2024, 3, 31) << true;
            // Batch 77 is dated 2 March, and a range from that day to the same day finds it, so
            // both ends are included.
            QTest::addRow("%s text", qPrintable(backend)) << backend << 5 << QDate(2024, 3, 2) << QDate(2024, 3, 2) << true;
            // None of the fixture's batches is dated in April.
            QTest::addRow("%s no batch", qPrintable(backend)) << backend << 5 << QDate(2024, 4, 1) << QDate(2024, 4, 30) << false;
        }
    }
    void exportedBatchesOfADateRange()
    {
        QFETCH(int, format);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(bool, found);
        TENANT_FIXTURE(f);
        QVERIFY(f.fillBatches());
        QVERIFY(f.exportAs(format));
        if (!found) {
            // The selector lists no batch then; the report itself answers with its box.
            modPrint::Print_ExportRent(RentFixture::shipped(QStringLiteral("Exported Rents.rpt")), 0, 0, from, to, false, true);
            QCOMPARE(f.dialogs.titles(), QStringList{QStringLiteral("Report Error")});
            QVERIFY(!m_blnExported);
            return;
        }
        // Group 7 holds the export reports.
        frmReport *s = f.selector(7, eRptExportRent);
        QVERIFY(s);
        s->dtpExport[0]->setDate(from);
        s->dtpExport[1]->setDate(to);
        // Setting a date from code does not send this signal, as leaving the field does, so it is
        // sent by hand for the list of batches to follow the new dates.
        Q_EMIT s->dtpExport[1]->editingFinished();
        // The first entry stands for all batches between the two dates.
        s->lstBatch->setCurrentRow(0);
        s->Print_Report(false, true);
        QCOMPARE(f.dialogs.titles(), QStringList());
        const QString text = RentFixture::exported();
        QVERIFY2(RentFixture::linesWith(text, QStringLiteral("T003-0324")).size() == 1, qPrintable(text));
        // T001's rent is in no batch yet, so it must not appear among the exported ones.
        QVERIFY(RentFixture::linesWith(text, QStringLiteral("T001-0324")).isEmpty());
    }

    // The export screens' road reaches every batch kind, prepayments included.
    void exportedBatchThroughTheReportClass_data()
    {
        // Each kind has a stored default layout of its own, and the kind passed to Print_Export
        // has to lead to that setting.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("setting");
        QTest::newRow("rents") << 21 << "prExRent";
        QTest::newRow("prepayments") << 23 << "prExPrepay";
        QTest::newRow("credit notes") << 33 << "prExCredit";
    }
    void exportedBatchThroughTheReportClass()
    {
        QFETCH(int, kind);
        QFETCH(QString, setting);
        TenantFixture f(QStringLiteral("sqlite"));
        QVERIFY(f.fillTenants());
        QVERIFY(f.fillBatches());
        QVERIFY(f.settings({{setting, RentFixture::shipped(kind == 21 ? QStringLiteral("Exported Rents.rpt")
                                                             : kind == 23 ? QStringLiteral("Exported Prepayments.rpt")
                                                                          : QStringLiteral("Exported Credit Notes.rpt"))}, {QStringLiteral("prPreview"), 1}}));
        // The batch has to be of the same kind as the report, since each kind looks for its own
        // documents in it.
        const int batch = kind == 21 ? f.rentBatch : kind == 23 ? f.prepayBatch : f.creditBatch;
        Report().Print_Export(f.session.get(), &f.database.connection(), batch, kind, f.userId);
        QCOMPARE(f.dialogs.titles(), QStringList());
        QCOMPARE(Preview_Windows().size(), 1);
        // Each of these three batches was given a single document: T003-0324, PP-1 or CN-1.
        QCOMPARE(ModuleReport(Module::Print)->rowCount(), 1);
    }

    // The documents that wait for the export, one list per kind, each titled by its kind.
    void documentsToBeExported_data()
    {
        // A document waits as long as it has no batch. Each row also names one that fillBatches()
        // or the rent fixture has put into a batch, to be missing from the list.
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("waiting");
        QTest::addColumn<QStringList>("exported");
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1();
            QTest::addRow("%s rents", b.constData()) << backend << 43 << "Rents To Be Exported"
                                                    << QStringList{"T001-0324", "T002-0324"} << QStringList{"T003-0324"};
            QTest::addRow("%s charges", b.constData()) << backend << 44 << "Charges To Be Exported"
                                                      << QStringList{"C-4"} << QStringList{"C-1"};
            QTest::addRow("%s credit notes", b.constData()) << backend << 45 << "Credit Notes To Be Exported"
                                                           << QStringList{"CN-2"} << QStringList{"CN-1"};
            // PAY-3 is listed next to PAY-2, while PAY-1 belongs to batch 82 and is left out.
            QTest::addRow("%s payments", b.constData()) << backend << 46 << "Payments To Be Exported"
                                                       << QStringList{"PAY-2", "PAY-3"} << QStringList{"PAY-1"};
            QTest::addRow("%s prepayments", b.constData()) << backend << 47 << "Prepayments To Be Exported"
                                                          << QStringList{"PP-2"} << QStringList{"PP-1"};
        }
    }
    void documentsToBeExported()
    {
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(QStringList, waiting);
        QFETCH(QStringList, exported);
        TENANT_FIXTURE(f);
        QVERIFY(f.fillBatches());
        QVERIFY(f.exportAs(5));
        // Kinds 43 to 47 are separate entries of the export group, so choosing the entry is all
        // the selector needs here.
        frmReport *s = f.selector(7, kind);
        QVERIFY(s);
        s->Print_Report(false, true);
        QCOMPARE(f.dialogs.titles(), QStringList());
        QVERIFY2(m_strExportFile.endsWith(QStringLiteral(" - ") + title + QStringLiteral(".txt")), qPrintable(m_strExportFile));
        const QString text = RentFixture::exported();
        // Each waiting document must come up exactly once; the whole text is shown on failure.
        for (const QString &d : waiting)
            QVERIFY2(RentFixture::linesWith(text, d).size() == 1, qPrintable(d + QLatin1Char('\n') + text));
        for (const QString &d : exported)
            QVERIFY(RentFixture::linesWith(text, d).isEmpty());
    }

    // A waiting date that is the empty date stays empty; amounts and names as the list says.
    void documentsToBeExportedFieldMapping()
    {
        TenantFixture f(QStringLiteral("sqlite"));
        QVERIFY(f.fillTenants());
        QVERIFY(f.fillBatches());
        QVERIFY(f.exportAs(5));
        // Kind 47 lists the prepayments, and PP-2 is the only one that waits, so the first detail
        // row read below is that one.
        modPrint::Print_ToBeExported(RentFixture::shipped(QStringLiteral("Prepayments To Be Exported.rpt")), 47, false, true);
        QCOMPARE(f.dialogs.titles(), QStringList());
        // PP-2 is stored with the empty date of 1899-12-31, which has to arrive as a null and not
        // as a day in 1899.
        QCOMPARE(detailValue(QStringLiteral("Prepayment Date")), QVariant());
        QCOMPARE(detailValue(QStringLiteral("Amount")).toLongLong(), qint64(400000));
        // The field is called a charge type but holds the code of the payment type, here that of
        // the cheque.
        QCOMPARE(detailValue(QStringLiteral("Charge Type Code")).toString(), QStringLiteral("CHQ"));
        QCOMPARE(detailValue(QStringLiteral("Tenant Name")).toString(), QStringLiteral("Ada Okafor"));
    }

    // Every list leaves the tenant's name empty when either part of it is Null.
    void documentsToBeExportedNullNameIsNoName_data()
    {
        // Each row pairs a kind with its own shipped layout, and the same field name is looked up
        // in all four.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("layout");
        QTest::newRow("rents") << 43 << "Rents To Be Exported.rpt";
        QTest::newRow("charges") << 44 << "Charges To Be Exported.rpt";
        QTest::newRow("credit notes") << 45 << "Credit Notes To Be Exported.rpt";
        QTest::newRow("payments") << 46 << "Payments To Be Exported.rpt";
    }
    void documentsToBeExportedNullNameIsNoName()
    {
        QFETCH(int, kind);
        QFETCH(QString, layout);
        TenantFixture f(QStringLiteral("sqlite"));
        QVERIFY(f.fillTenants());
        QVERIFY(f.fillBatches());
        QVERIFY(f.exportAs(5));
        // Takes the first name from every contact but leaves the last names, so a list that
        // printed the part it still has would be noticed.
        QVERIFY(f.run(QStringLiteral("UPDATE [Contact] SET [FirstName] = NULL")));
        modPrint::Print_ToBeExported(RentFixture::shipped(layout), kind, false, true);
        QCOMPARE(f.dialogs.titles(), QStringList());
        // Expects a null and not an empty text or a lone last name.
        QCOMPARE(detailValue(QStringLiteral("Tenant Name")), QVariant());
    }

    // Labels: unit address when the unit has a first street line, else the mailing address
    // (the property's, as the tenant screen shows it; never the address the tenant applied
    // from), never mixed; All, Single and Range choose the tenants.
    void mailLabelsChooseTenantsAndAddresses_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QStringList>("names");
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1();
            // For choice 0 the two numbers must be ignored: T005 and T006 are passed, and the
            // three current tenants come out.
            QTest::addRow("%s all current", b.constData()) << backend << 0 << "T005" << "T006"
                                                          << QStringList{"Ada Okafor", "Ben Lee", "Cy Dunn"};
            QTest::addRow("%s single", b.constData()) << backend << 1 << "T002" << "T002" << QStringList{"Ben Lee"};
            // A range goes by number and takes any status, so the past T004 and the cancelled T005
            // are in it. Their names show how the text is joined: first name, blank, last name,
            // without trimming, which leaves "Ann " and " ".
            QTest::addRow("%s range", b.constData()) << backend << 2 << "T003" << "T005" << QStringList{"Cy Dunn", "Ann ", " "};
        }
    }
    void mailLabelsChooseTenantsAndAddresses()
    {
        QFETCH(int, choice);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QStringList, names);
        TENANT_FIXTURE(f);
        data::Connection &c = f.database.connection();
        // One city serves for all four addresses, so the street and the postal code are what tells
        // them apart.
        const int city = dbtest::optionRow(c, QStringLiteral("City"), QStringLiteral("LDN"), QStringLiteral("London"));
        const int unitAddress = dbtest::address(c, QStringLiteral("101-12 Maple Ct"), city, 0, QStringLiteral("N6A 1A1"));
        const int mailing = dbtest::address(c, QStringLiteral("PO Box 5"), city, 0, QStringLiteral("N6B 2B2"));
        const int mapleAddress = dbtest::address(c, QStringLiteral("1 Maple Ct"), city, 0, QStringLiteral("N6A 0A0"));
        const int elmAddress = dbtest::address(c, QStringLiteral("9 Elm Rd"), city, 0, QStringLiteral("N6C 3C3"));
        // Only unit 101 gets an address of its own; the other units have to fall back to their
        // property's.
        QVERIFY(f.run(QStringLiteral("UPDATE [Unit] SET [Address_ID] = ? WHERE [ID] = ?"), {unitAddress, f.unit101}));
        QVERIFY(f.run(QStringLiteral("UPDATE [Property] SET [Address_ID] = ? WHERE [ID] = ?"), {mapleAddress, f.maple}));
        QVERIFY(f.run(QStringLiteral("UPDATE [Property] SET [Address_ID] = ? WHERE [ID] = ?"), {elmAddress, f.elm}));
        // Every contact gets the address the tenant applied from, so that its use on any label
        // would show up as PO Box 5.
        QVERIFY(f.run(QStringLiteral("UPDATE [Contact] SET [Address_ID] = ?"), {mailing}));
        QVERIFY(f.settings({}));
        modPrint::Print_TenantMailLabels(RentFixture::shipped(QStringLiteral("Tenant Mailing Labels.rpt")), qint16(choice),
                                         first, last, true, false);
        QCOMPARE(f.dialogs.titles(), QStringList());
        QCOMPARE(Preview_Windows().size(), 1);
        QCOMPARE(Preview_Windows().first()->windowTitle(), QStringLiteral("Tenmora - Mailing Labels"));
        QCOMPARE(detailTexts(QStringLiteral("Tenant Name")), names);
        // The lists run in the same order as the names, one entry for each label, so the same
        // index belongs to one tenant.
        const QStringList streets = detailTexts(QStringLiteral("Tenant Address1"));
        const QStringList postal = detailTexts(QStringLiteral("Tenant Postal"));
        const QStringList units = detailTexts(QStringLiteral("Tenant Unit"));
        for (int i = 0; i < names.size(); ++i) {
            QVERIFY(streets[i] != QLatin1String("PO Box 5"));
            QVERIFY(units[i].contains(QLatin1String(" - ")));
            // Street and postal code are checked as a pair, because a label must not join the
            // street of one address to the code of another.
            if (names[i] == QLatin1String("Ada Okafor")) {
                QCOMPARE(streets[i], QStringLiteral("101-12 Maple Ct"));
                QCOMPARE(postal[i], QStringLiteral("N6A 1A1"));
            } else if (names[i] == QLatin1String("Cy Dunn")) {
                QCOMPARE(streets[i], QStringLiteral("9 Elm Rd"));
                QCOMPARE(postal[i], QStringLiteral("N6C 3C3"));
            } else {
                // Ben, Ann and the tenant without a name live at Maple Court in units without an
                // address, so they get the property's.
                QCOMPARE(streets[i], QStringLiteral("1 Maple Ct"));
                QCOMPARE(postal[i], QStringLiteral("N6A 0A0"));
            }
        }
        QCOMPARE(detailTexts(QStringLiteral("Tenant City")), QStringList(names.size(), QStringLiteral("London")));
    }

    // Labels hold the tenant's seven fields and nothing else: a layout that asks for a field of
    // the company's header is refused, naming it, and labels come out where the company's
    // profile cannot be read.
    void mailLabelsHaveNoHeader_data() { TestDatabase::addBackendData(); }
    void mailLabelsHaveNoHeader()
    {
        TENANT_FIXTURE(f);
        QVERIFY(f.settings({}));
        // Tries three fields of the header one after another, each in a layout that is otherwise
        // valid.
        for (const QByteArray &header : {QByteArray("Program"), QByteArray("Company Name"), QByteArray("Company Postal")}) {
            // Clears the boxes of the round before, so that the count of one below belongs to this
            // layout.
            f.dialogs.clear();
            // The first field is one that labels have, so the refusal can only come from the
            // second.
            const QString path = f.layout(QStringLiteral("Labels.rpt"),
                                          "<layout name=\"Labels\"><detail height=\"40\"><field name=\"Tenant Name\" "
                                          "width=\"200\"/><field name=\"" + header + "\" y=\"13\" width=\"200\"/></detail></layout>");
            modPrint::Print_TenantMailLabels(path, 0, QString(), QString(), true, false);
            QCOMPARE(f.dialogs.count(), 1);
            QVERIFY2(f.dialogs.last().text.contains(QLatin1String(header)), qPrintable(f.dialogs.last().text));
        }
        // None of the three refused layouts may have opened a window. This has to be checked
        // before the valid print below opens one.
        QCOMPARE(Preview_Windows().size(), 0);
        f.dialogs.clear();
        // Without a session the company's profile cannot be read, and labels must not need it.
        m_objSession = nullptr;
        modPrint::Print_TenantMailLabels(RentFixture::shipped(QStringLiteral("Tenant Mailing Labels.rpt")), 0, QString(),
                                         QString(), true, false);
        QCOMPARE(f.dialogs.titles(), QStringList());
        QCOMPARE(Preview_Windows().size(), 1);
        QCOMPARE(detailTexts(QStringLiteral("Tenant Name")), (QStringList{"Ada Okafor", "Ben Lee", "Cy Dunn"}));
    }

    // No tenant in the range (a number with quotes included): the box and no job.
    void mailLabelsWithoutTenantsShowTheBox_data() { TestDatabase::addBackendData(); }
    void mailLabelsWithoutTenantsShowTheBox()
    {
        TENANT_FIXTURE(f);
        QVERIFY(f.settings({}));
        // The number holds both kinds of quotes. It has to be treated as plain text that matches
        // no tenant, and not end in an error of the query. With preview and export off the report
        // would go to the printer.
        modPrint::Print_TenantMailLabels(RentFixture::shipped(QStringLiteral("Tenant Mailing Labels.rpt")), 1,
                                         QStringLiteral("T0'1\""), QStringLiteral("T0'1\""), false, false);
        QCOMPARE(f.dialogs.titles(), QStringList{QStringLiteral("Report Error")});
        // The fixture's printers record the jobs sent to them, so an empty record shows that
        // nothing was printed.
        QVERIFY(f.printers->printed().isEmpty());
    }

    // T001's March 2024 statement: the tenant row, then the rent and charge as stored, the credit
    // note and the receipt negated; the unit line when there is no second street line.
    void statementFieldMapping_data() { backendsAndFormats(); }
    void statementFieldMapping()
    {
        QFETCH(int, format);
        TENANT_FIXTURE(f);
        QVERIFY(f.fillBatches());
        data::Connection &c = f.database.connection();
        // The statement goes to the tenant's mailing address, the unit's street with its number;
        // the address T001 applied from is not it.
        const int applied = dbtest::address(c, QStringLiteral("PO Box 5"), 0, 0, QStringLiteral("N6B 2B2"));
        // The street is stored without the unit number and there is no second line, so the label
        // "Unit 101" has to be added to the address.
        const int unitAddress = dbtest::address(c, QStringLiteral("12 Maple Ct"), 0, 0, QStringLiteral("N6A 1A1"));
        QVERIFY(f.run(QStringLiteral("UPDATE [Contact] SET [Address_ID] = ?"), {applied}));
        QVERIFY(f.run(QStringLiteral("UPDATE [Unit] SET [Address_ID] = ? WHERE [ID] = ?"), {unitAddress, f.unit101}));
        QVERIFY(f.exportAs(format));
        // The month is passed both as a word for the heading, "March 2024", and as the number 3
        // for choosing the documents.
        modPrint::Print_AccountStatement(f.t1, RentFixture::shipped(QStringLiteral("Statement Of Account.rpt")),
                                         QStringLiteral("March"), 3, 2024, true, true);
        QCOMPARE(f.dialogs.titles(), QStringList());
        QVERIFY2(m_strExportFile.contains(QLatin1String(" - T001 - Statement Of Account.")), qPrintable(m_strExportFile));
        // The first row is the tenant's own and has no document, so its fields read "<null>". The
        // documents follow grouped by kind.
        QCOMPARE(detailTexts(QStringLiteral("Payment Type")),
                 (QStringList{"<null>", "Rents", "Charges", "Credit Notes", "Payments"}));
        QCOMPARE(detailTexts(QStringLiteral("Document Number")),
                 (QStringList{"<null>", "T001-0324", "C-1", "CN-1", "PAY-1"}));
        // Amounts in ten-thousandths: the credit note of 100.00 becomes -1000000 and the receipt
        // of 850.00 becomes -8500000, so that adding up the column gives the balance.
        QCOMPARE(detailTexts(QStringLiteral("Amount")),
                 (QStringList{"<null>", "8500000", "1500000", "-1000000", "-8500000"}));
        // Row 0 is the tenant and row 1 the rent, so row 2 is the charge C-1 with its due date.
        // Row 3, the credit note, has none.
        QCOMPARE(detailTexts(QStringLiteral("Due Date")).value(2), shown(2024, 3, 31));
        QCOMPARE(detailTexts(QStringLiteral("Due Date")).value(3), QStringLiteral("<null>"));
        const QString text = RentFixture::exported();
        for (const char *part : {"March 2024", "T001", "Ada Okafor", "12 Maple Ct", "Unit 101", "N6A 1A1"})
            QVERIFY2(text.contains(QLatin1String(part)), part);
        QVERIFY(!text.contains(QLatin1String("PO Box 5")));
        // 850 + 150 - 100 - 850.
        QVERIFY(RentFixture::linesWith(text, QStringLiteral("Balance")).value(0).contains(QLatin1String("50.00")));
    }

    void statementOfNothingOrNoMonth_data()
    {
        // "box" is either the title of the message or a part of its text, as the two kinds of
        // refusal are told apart in different places.
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("year");
        QTest::addColumn<bool>("tenant");
        QTest::addColumn<QString>("box");
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1();
            // A tenant ID of 0 finds nobody, which is an empty report and not an error.
            QTest::addRow("%s no tenant", b.constData()) << backend << 3 << 2024 << false << "Report Error";
            // The message names the module modPrinting, where the ledger and the wait list say
            // modPrint, so the text has to be matched exactly as it stands.
            QTest::addRow("%s no month", b.constData()) << backend << 0 << 2024 << true << "modPrinting.Print_AccountStatement";
            QTest::addRow("%s no year", b.constData()) << backend << 3 << 0 << true << "modPrinting.Print_AccountStatement";
        }
    }
    void statementOfNothingOrNoMonth()
    {
        QFETCH(int, month);
        QFETCH(int, year);
        QFETCH(bool, tenant);
        QFETCH(QString, box);
        TENANT_FIXTURE(f);
        QVERIFY(f.exportAs(5));
        modPrint::Print_AccountStatement(tenant ? f.t1 : 0, RentFixture::shipped(QStringLiteral("Statement Of Account.rpt")),
                                         QString(), qint16(month), qint16(year), false, true);
        QCOMPARE(f.dialogs.count(), 1);
        // Accepts a match in either place, and shows the text of the box when neither fits.
        QVERIFY2(f.dialogs.last().title == box || f.dialogs.last().text.contains(box), qPrintable(f.dialogs.last().text));
        QVERIFY(!m_blnExported);
    }

    // A wished-property list "3,,x," stops the wait list through the printing error, no file.
    void waitListWithAWishThatIsNoPropertyIsRefused_data() { TestDatabase::addBackendData(); }
    void waitListWithAWishThatIsNoPropertyIsRefused()
    {
        TENANT_FIXTURE(f);
        QVERIFY(f.exportAs(5));
        // Reading the list skips the empty entry and stops at the x. The whole report is refused
        // then, not only the one applicant.
        QVERIFY(f.run(QStringLiteral("UPDATE [Applicant] SET [WL_Property] = '3,,x,' WHERE [AppNumber] = 'A-T002'")));
        modPrint::Print_WaitList(RentFixture::shipped(QStringLiteral("Wait List.rpt")), 0, 0, false, true);
        QCOMPARE(f.dialogs.count(), 1);
        // The message names the procedure that failed, which tells this box from the one for an
        // empty report.
        QVERIFY(f.dialogs.last().text.contains(QLatin1String("modPrint.Print_WaitList")));
        QVERIFY(!m_blnExported);
        QVERIFY(QDir(f.out.path()).entryList(QDir::Files).isEmpty());
    }

    // Every entry of the shipped lists names a layout that is there and that binds to its
    // kind's dataset fields, under the kinds of its group.
    void shippedListsNameEveryReport_data()
    {
        // The kinds are listed in the order of the shipped list, and the comparison at the end
        // checks that order too. A report added to a list has to be added here as well.
        QTest::addColumn<int>("group");
        QTest::addColumn<QList<int>>("kinds");
        QTest::newRow("applicants") << 2 << QList<int>{5, 9};
        QTest::newRow("tenants") << 3 << QList<int>{7, 39, 41, 42};
        QTest::newRow("arrears") << 4 << QList<int>{24};
        QTest::newRow("export") << 7 << QList<int>{20, 21, 22, 23, 33, 43, 44, 45, 46, 47};
        QTest::newRow("wait list") << 12 << QList<int>{38};
    }
    void shippedListsNameEveryReport()
    {
        QFETCH(int, group);
        QFETCH(QList<int>, kinds);
        // Only the lists and the layout files are read, so the plain report fixture is enough and
        // no tenants are filled in.
        ReportFixture f;
        MachineRegistry::write(QLatin1String(MachineRegistry::ProgramKey), QStringLiteral("ReportFolder"),
                               QDir(qEnvironmentVariable("TENMORA_SOURCE_DIR")).filePath(QStringLiteral("Reports")));
        // Read_ReportList() takes no argument and goes by this module variable, so the group has
        // to be set first.
        m_intReportGroup = group;
        QList<int> found;
        for (const ReportListEntry &e : Read_ReportList()) {
            found << e.Type;
            // Each entry's location is resolved against the report folder written above, so a
            // layout that is missing from the source tree fails by name.
            QVERIFY2(QFileInfo::exists(Resolve_ReportLocation(e.Location)), qPrintable(e.Location));
            // An entry whose kind has no print procedure could be chosen in the selector but not
            // printed.
            QVERIFY2(Kind_Procedure(e.Type), qPrintable(e.Name));
        }
        QCOMPARE(found, kinds);
    }
};

// Registers the class under its own name, which is also the first argument that runs it alone. The
// include below is needed because a class with Q_OBJECT is defined in this source file and not in
// a header.
TENMORA_TEST(tst_TenantReports)
#include "tst_TenantReports.moc"
