/*
 * Runs the rent reports from stored rows to the finished output and reads the result back. A
 * typical slot builds a RentFixture, chooses an export format or printer settings, changes a few
 * rows, calls one print procedure and then looks at the message boxes, the export file's name and
 * the lines of its text. Some slots look instead at the report the Print module holds, at the
 * preview windows or at the rows of a stored procedure. Export state and preview windows are
 * global, so windows are deleted after each run and the export flag is reset where an earlier
 * value could mislead.
 */
#include "RentFixture.h"
#include "tests/support/TestRegistry.h"

#include "common/DisplayHelpers.h"
#include "platform/data/Command.h"
#include "platform/reportengine/ReportDocument.h"
#include "report/Report.h"
#include "report/core/Pipeline.h"
#include "report/core/ReportList.h"
#include "report/core/frmViewer.h"
#include "report/printing/RentReports.h"

#include <QRegularExpression>
#include <QtTest>

using namespace modReport;

namespace {

// Compared as the beginning of the box's text, so the reports may add their own words after it.
const QString NoData = QStringLiteral("No Data can be found for the current report to display.");
// Pre Rent PAP PDC foresees February 2024: the fixture stores March's rents, and the run makes
// no payment for a month whose rents are stored.
constexpr qint16 PapPdcMonth = 2;


// Declares the fixture under the given name and fills it, so the data slot must supply a "backend"
// column. The Qt Test macros inside leave the calling function on failure; use it directly in a
// test slot and not in a helper, or the slot would run on without data.
#define RENT_FIXTURE(f)                                                           \
    QFETCH(QString, backend);                                                     \
    RentFixture f(backend);                                                       \
    if (!f.database.isValid())                                                    \
        QFAIL(qPrintable(f.database.problem()));                                  \
    QVERIFY2(f.fill(), qPrintable(dbtest::errorText(f.database.connection())))

}

class tst_RentReports : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after every data row, failed ones included, so a preview window left open
    // cannot be counted by the next one.
    void cleanup()
    {
        for (const auto &w : Preview_Windows())
            delete w.data();
        // No event loop runs between two tests. Objects released with deleteLater would outlive
        // the test unless their deferred deletion is delivered here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void rentsOfAMonthListEachRentWithItsPayment_data() { backendsAndFormats(); }
    void rentsOfAMonthListEachRentWithItsPayment()
    {
        // Fetched apart from the backend, which RENT_FIXTURE fetches itself.
        QFETCH(int, format);
        RENT_FIXTURE(f);
        QVERIFY(f.exportAs(format));
        // The month is passed as year times 100 plus month. With the last argument true the report
        // goes to a file in the format set by exportAs; with both flags false it goes to the
        // printer, as the landscape tests show.
        modPrint::Print_RentReport(RentFixture::shipped(QStringLiteral("Rents.rpt")), 0, 202403, 0, true, true);
        QCOMPARE(f.dialogs.count(), 0);
        QVERIFY(m_blnExported);
        // The name is checked up to the dot only, because the extension differs with the format.
        QVERIFY(m_strExportFile.contains(QLatin1String(" - Rents March 2024.")));
        const QString text = RentFixture::exported();
        QVERIFY2(text.contains(QLatin1String("March 2024")), qPrintable(text));
        const QStringList ada = RentFixture::linesWith(text, QStringLiteral("T001-0324"));
        // Exactly one line per rent: a join that repeated the rent for its tenant, unit or payment
        // would give more.
        QCOMPARE(ada.size(), 1);
        QVERIFY2(ada.first().contains(QLatin1String("850.00")) && ada.first().contains(QLatin1String("03/05/2024"))
                     && ada.first().contains(QLatin1String("CHQ")), qPrintable(ada.first()));
        // Ben's rent is 900.00 and he paid 400.00 of it. The partial payment has to show as the
        // amount received.
        QVERIFY(RentFixture::linesWith(text, QStringLiteral("T002-0324")).first().contains(QLatin1String("400.00")));
        // Rents 850 + 900 + 1,200 and payments 850 + 400 + 0.
        const QStringList total = RentFixture::linesWith(text, QStringLiteral("Total"));
        QCOMPARE(total.size(), 1);
        QVERIFY2(total.first().contains(QLatin1String("2,950.00")) && total.first().contains(QLatin1String("1,250.00")),
                 qPrintable(total.first()));
        // Tenant number order.
        QVERIFY(text.indexOf(QLatin1String("T001-0324")) < text.indexOf(QLatin1String("T002-0324")));
        QVERIFY(text.indexOf(QLatin1String("T002-0324")) < text.indexOf(QLatin1String("T003-0324")));
    }

    // The rents of a month and the rent payments print the tenant's phone, the property, whether
    // the rent is paid fully, whether it was printed and the batch it was exported in.
    void rentListsPrintEveryColumn_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("payments");
        for (const QString &backend : TestDatabase::backends())
            for (const int format : {0, 5})
                for (const bool payments : {false, true})
                    QTest::addRow("%s %s %s", qPrintable(backend), format ? "text" : "pdf", payments ? "payments" : "rents")
                        << backend << format << payments;
    }
    void rentListsPrintEveryColumn()
    {
        // Format 0 is PDF and 5 is text. Both are needed because the page and the text export lay
        // out their lines in different ways.
        QFETCH(int, format);
        QFETCH(bool, payments);
        RENT_FIXTURE(f);
        QVERIFY(f.exportAs(format));
        // The rent and the payment of Ben are both marked, and both Cy's rent and payment get the
        // same batch, so the same expectations hold whichever of the two reports runs.
        QVERIFY(f.run(QStringLiteral("UPDATE [Rents] SET [Printed] = 1 WHERE [RentNum] = 'T002-0324'")));
        QVERIFY(f.run(QStringLiteral("UPDATE [Payments] SET [Printed] = 1 WHERE [PaymentNum] = 'PAY-2'")));
        // Cy's payment went out with his rent.
        QVERIFY(f.run(QStringLiteral("UPDATE [Payments] SET [APBatch_ID] = (SELECT [APBatch_ID] FROM [Rents] "
                                     "WHERE [RentNum] = 'T003-0324') WHERE [PaymentNum] = 'PAY-3'")));
        if (payments)
            modPrint::Print_RentPayReport(RentFixture::shipped(QStringLiteral("Rent Payments.rpt")), 0, 0, 202403, 0,
                                          false, true);
        else
            modPrint::Print_RentReport(RentFixture::shipped(QStringLiteral("Rents.rpt")), 0, 202403, 0, false, true);
        QCOMPARE(f.dialogs.count(), 0);
        const QString text = RentFixture::exported();
        // Returns the count as text when the number does not have exactly one line, so the later
        // checks fail with "0 lines" or "2 lines" in their message instead of reading from an
        // empty list.
        const auto line = [&](const char *rent) {
            const QStringList lines = RentFixture::linesWith(text, QLatin1String(rent));
            return lines.size() == 1 ? lines.first() : QStringLiteral("%1 lines").arg(lines.size());
        };
        // Three tenants, each with another reason for what the line shows, so a "Yes" or a batch
        // number can be traced to one column.
        const QString ada = line("T001-0324"), ben = line("T002-0324"), cy = line("T003-0324");
        for (const char *caption : {"Phone", "Property", "Full", "Printed", "Batch"})
            QVERIFY2(text.contains(QLatin1String(caption)), caption);
        // Ada's rent is paid fully, Ben's was printed, Cy's went out in batch 77.
        QVERIFY2(ada.contains(QLatin1String("(519) 555-0101")) && ada.contains(QLatin1String("Maple Court"))
                     && ada.contains(QLatin1String("Yes")), qPrintable(ada));
        // Ben paid 400 of 900, so his "Yes" can only come from the printed mark. Ada's comes from
        // full payment, as hers was not marked.
        QVERIFY2(ben.contains(QLatin1String("Maple Court")) && ben.contains(QLatin1String("Yes")), qPrintable(ben));
        // Cy paid 0.00 and was not marked, so no "Yes" may appear. The word boundaries keep a 77
        // inside a longer number from passing as the batch.
        QVERIFY2(cy.contains(QLatin1String("Elm Cottage")) && !cy.contains(QLatin1String("Yes"))
                     && cy.contains(QRegularExpression(QStringLiteral("\\b77\\b"))), qPrintable(cy));
        // The batch belongs to Cy alone. Seeing it on Ada's line would mean the column is not read
        // from each line's own row.
        QVERIFY2(!ada.contains(QRegularExpression(QStringLiteral("\\b77\\b"))), qPrintable(ada));
    }

    // The rent roll prints each tenant line's property name and telephone, on the page on the
    // line under its tenant's; the pre-rent PAP and PDC report prints the property's name.
    void rentRollAndPapPdcPrintEveryColumn_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("roll");
        QTest::addColumn<QString>("tenant");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("notShown");
        const QString phone = QStringLiteral("(519) 555-0101");
        for (const QString &backend : TestDatabase::backends())
            for (const int format : {0, 5}) {
                // Each data row names a property that must not appear in the entry. Text taken
                // from a neighbouring tenant's line would otherwise go unnoticed.
                const QByteArray row = backend.toLatin1() + (format ? " text" : " pdf");
                QTest::addRow("%s roll Ada", row.constData())
                    << backend << format << true << "T001" << QStringList{"Maple Court", phone} << "Elm Cottage";
                QTest::addRow("%s roll Cy", row.constData())
                    << backend << format << true << "T003" << QStringList{"Elm Cottage", phone} << "Maple Court";
                // The PAP and PDC report has no telephone column, so the property's name is all it
                // is asked for.
                QTest::addRow("%s PAP PDC Ada", row.constData())
                    << backend << format << false << "T001" << QStringList{"Maple Court"} << "Elm Cottage";
            }
    }
    void rentRollAndPapPdcPrintEveryColumn()
    {
        QFETCH(int, format);
        QFETCH(bool, roll);
        QFETCH(QString, tenant);
        QFETCH(QStringList, shown);
        QFETCH(QString, notShown);
        RENT_FIXTURE(f);
        QVERIFY(f.exportAs(format));
        // PapPdcMonth serves the second report only. The rent roll covers the whole of 2024, in
        // which the stored March rents lie.
        if (roll)
            modPrint::Print_RentRollReport(RentFixture::shipped(QStringLiteral("Rent Roll.rpt")), 0, QStringLiteral("2024"), 0,
                                           false, true);
        else
            modPrint::Print_PreRentPAPPDCReport(RentFixture::shipped(QStringLiteral("Pre Rent PAP PDC.rpt")), PapPdcMonth,
                                                QStringLiteral("2024"), false, true);
        // Comparing the titles rather than a count puts the title of an unexpected box into the
        // failure message.
        QCOMPARE(f.dialogs.titles(), QStringList());
        const QStringList lines = RentFixture::exported().split(QLatin1Char('\n'));
        // A tenant's entry is its line and, on the rent roll's page, the line under it.
        const QString entry = RentFixture::entry(lines, tenant, roll && format == 0);
        for (const QString &text : shown)
            QVERIFY2(entry.contains(text), qPrintable(text + QLatin1String(" in ") + entry));
        // Maple Court and Elm Cottage exclude each other, so this shows that the entry ends before
        // the next tenant's begins.
        QVERIFY2(!entry.contains(notShown), qPrintable(entry));
        // Joined with blanks so that a caption is found even when its words stand on two lines.
        const QString all = lines.join(QLatin1Char(' '));
        for (const char *caption : roll ? QList<const char *>{"Property Name", "Phone"} : QList<const char *>{"Property Name"})
            QVERIFY2(all.contains(QLatin1String(caption)), caption);
    }

    void rentsOrderChoosesTheProcedure_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("expected");
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1();
            QTest::addRow("%s number", b.constData()) << backend << 0 << QStringList{"T001", "T002", "T003"};
            // The order -1, when no order was chosen, gives the same result as the tenant number
            // order 0.
            QTest::addRow("%s none chosen", b.constData()) << backend << -1 << QStringList{"T001", "T002", "T003"};
            // By last name the tenants run Dunn, Lee, Okafor, the reverse of their numbers.
            QTest::addRow("%s last name", b.constData()) << backend << 1 << QStringList{"T003", "T002", "T001"};
            // The payment dates put Ben first, an order that neither the numbers nor the names
            // give, so it cannot come from the wrong procedure.
            QTest::addRow("%s payment date", b.constData()) << backend << 3 << QStringList{"T002", "T001", "T003"};
        }
    }
    void rentsOrderChoosesTheProcedure()
    {
        QFETCH(int, order);
        QFETCH(QStringList, expected);
        RENT_FIXTURE(f);
        QVERIFY(f.exportAs(5));
        // The order is passed as a 16-bit number, which keeps the -1 of the unchosen case.
        modPrint::Print_RentReport(RentFixture::shipped(QStringLiteral("Rents.rpt")), 0, 202403, qint16(order), false, true);
        const QString text = RentFixture::exported();
        // Two comparisons of neighbours fix the order of all three rents.
        QVERIFY(text.indexOf(expected[0] + QLatin1String("-0324")) < text.indexOf(expected[1] + QLatin1String("-0324")));
        QVERIFY(text.indexOf(expected[1] + QLatin1String("-0324")) < text.indexOf(expected[2] + QLatin1String("-0324")));
    }

    void rentsOfOnePropertyNameItInTheTitle_data() { TestDatabase::addBackendData(); }
    void rentsOfOnePropertyNameItInTheTitle()
    {
        RENT_FIXTURE(f);
        QVERIFY(f.exportAs(5));
        // With a property given, only its rents are listed and its name follows the month in the
        // title, and so in the file name.
        modPrint::Print_RentReport(RentFixture::shipped(QStringLiteral("Rents.rpt")), f.elm, 202403, 0, false, true);
        QVERIFY(m_strExportFile.endsWith(QLatin1String(" - Rents March 2024 Elm Cottage.txt")));
        const QString text = RentFixture::exported();
        QVERIFY(text.contains(QLatin1String("T003-0324")));
        QVERIFY(!text.contains(QLatin1String("T001-0324")));
    }

    void rentPaymentsFollowTheChosenType_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("payments");
        QTest::addColumn<QString>("total");
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1();
            QTest::addRow("%s all", b.constData()) << backend << "" << QStringList{"PAY-1", "PAY-2", "PAY-3"} << "";
            // Ben's PAY-2 is the only pre-authorised payment; the other two are cheques.
            QTest::addRow("%s pap", b.constData()) << backend << "PAP" << QStringList{"PAY-2"} << "";
            QTest::addRow("%s cheque", b.constData()) << backend << "CHQ" << QStringList{"PAY-1", "PAY-3"} << "";
        }
    }
    void rentPaymentsFollowTheChosenType()
    {
        QFETCH(QString, type);
        QFETCH(QStringList, payments);
        RENT_FIXTURE(f);
        QVERIFY(f.exportAs(5));
        // The IDs of the payment types are known only once the fixture is filled, so the data rows
        // carry codes. An empty code becomes 0, which selects the payments of every type.
        const int typeId = type == QLatin1String("PAP") ? f.pap : type == QLatin1String("CHQ") ? f.cheque : 0;
        modPrint::Print_RentPayReport(RentFixture::shipped(QStringLiteral("Rent Payments.rpt")), qint16(typeId), 0,
                                      202403, 0, false, true);
        QCOMPARE(f.dialogs.count(), 0);
        QVERIFY(m_strExportFile.endsWith(QLatin1String(" - Rent Payments March 2024.txt")));
        const QString text = RentFixture::exported();
        // Checks what must be missing as well as what must be there, so a filter that lets
        // everything through fails for PAP and CHQ.
        for (const QString &p : {QStringLiteral("PAY-1"), QStringLiteral("PAY-2"), QStringLiteral("PAY-3")})
            QCOMPARE(text.contains(p), payments.contains(p));
    }

    // Dates and amounts are display text: a 0.00 payment reads "0.00", dates by the company format.
    void rentPaymentsShowDatesAndAmountsAsText_data() { TestDatabase::addBackendData(); }
    void rentPaymentsShowDatesAndAmountsAsText()
    {
        RENT_FIXTURE(f);
        QVERIFY(f.exportAs(5));
        modPrint::Print_RentPayReport(RentFixture::shipped(QStringLiteral("Rent Payments.rpt")), 0, 0, 202403, 0,
                                      false, true);
        const QString text = RentFixture::exported();
        const QStringList zero = RentFixture::linesWith(text, QStringLiteral("PAY-3"));
        QCOMPARE(zero.size(), 1);
        // The blank before 0.00 matters: "1,200.00" itself ends in "0.00" and would satisfy the
        // check without it. The expected dates come from Display_Date, so they follow the same
        // company format as the report.
        QVERIFY2(zero.first().contains(QLatin1String("1,200.00")) && zero.first().contains(QLatin1String(" 0.00"))
                     && zero.first().contains(Display_Date(QDate(2024, 3, 9), 4))
                     && zero.first().contains(Display_Date(QDate(2024, 3, 1), 4)),
                 qPrintable(zero.first()));
    }

    void rentRollAddsUpTheMonths_data() { backendsAndFormats(); }
    void rentRollAddsUpTheMonths()
    {
        QFETCH(int, format);
        RENT_FIXTURE(f);
        QVERIFY(f.exportAs(format));
        // The fixture's rent() dates a new rent in March 2024, so the others are moved by an
        // UPDATE. The raw 8500000 is 850.00, as amounts carry four decimals.
        f.rent(f.t1, f.unit101, QStringLiteral("T001-0424"), 8500000);
        f.run(QStringLiteral("UPDATE [Rents] SET [RentDate] = ? WHERE [RentNum] = 'T001-0424'"), {RentFixture::at(2024, 4, 1)});
        // A rent of 800.00 in March of the year before. If the month alone decided, Ada's March
        // would read 1,650.00.
        f.rent(f.t1, f.unit101, QStringLiteral("T001-0323"), 8000000);
        f.run(QStringLiteral("UPDATE [Rents] SET [RentDate] = ? WHERE [RentNum] = 'T001-0323'"), {RentFixture::at(2023, 3, 1)});
        modPrint::Print_RentRollReport(RentFixture::shipped(QStringLiteral("Rent Roll.rpt")), 0, QStringLiteral("2024"), 0,
                                       true, true);
        QCOMPARE(f.dialogs.count(), 0);
        QVERIFY(m_strExportFile.contains(QLatin1String(" - Rent Roll 2024.")));
        const QString text = RentFixture::exported();
        const QStringList ada = RentFixture::linesWith(text, QStringLiteral("T001"));
        QCOMPARE(ada.size(), 1);
        // March and April stand next to each other, each with its own 850.00, which also shows
        // that neither month was added to the other.
        QVERIFY2(ada.first().contains(QLatin1String("850.00 850.00")), qPrintable(ada.first()));
        QVERIFY2(!ada.first().contains(QLatin1String("800.00")), qPrintable(ada.first()));
        // The single-unit property shows no unit number.
        const QStringList cy = RentFixture::linesWith(text, QStringLiteral("T003"));
        QCOMPARE(cy.size(), 1);
        // E1 is the unit of Elm Cottage. Ada's line does show her unit 101, because Maple Court
        // has more than one.
        QVERIFY2(!cy.first().contains(QLatin1String("E1")), qPrintable(cy.first()));
        QVERIFY(RentFixture::linesWith(text, QStringLiteral("T001")).first().contains(QLatin1String("101")));
        const QStringList total = RentFixture::linesWith(text, QStringLiteral("Total"));
        // March adds 850 + 900 + 1,200 = 2,950.00 over the tenants, and April holds Ada's 850.00
        // alone.
        QVERIFY2(total.size() == 1 && total.first().contains(QLatin1String("2,950.00 850.00")), qPrintable(total.join('|')));
    }

    // Rents of one tenancy on the same day, and in the same month of other years, are added up
    // under that month; a year's roll holds only its own.
    void rentRollAddsRentsOfOneDayAndOfEveryYear_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("march");
        for (const QString &backend : TestDatabase::backends()) {
            // 850.00 from the fixture and 100.00 of the same day make 950.00 for March 2024.
            QTest::addRow("%s 2024", qPrintable(backend)) << backend << QStringLiteral("2024") << QStringLiteral("950.00");
            // With every year, the 800.00 of March 2023 joins them under the same month: 950.00 +
            // 800.00 = 1,750.00.
            QTest::addRow("%s All", qPrintable(backend)) << backend << QStringLiteral("All") << QStringLiteral("1,750.00");
        }
    }
    void rentRollAddsRentsOfOneDayAndOfEveryYear()
    {
        QFETCH(QString, year);
        QFETCH(QString, march);
        RENT_FIXTURE(f);
        QVERIFY(f.exportAs(5));
        // The number differs from the fixture's T001-0324, but tenancy and day are the same.
        // Grouping by day must not drop one of the two.
        f.rent(f.t1, f.unit101, QStringLiteral("T001-0324B"), 1000000);
        f.rent(f.t1, f.unit101, QStringLiteral("T001-0323"), 8000000);
        f.run(QStringLiteral("UPDATE [Rents] SET [RentDate] = ? WHERE [RentNum] = 'T001-0323'"), {RentFixture::at(2023, 3, 1)});
        modPrint::Print_RentRollReport(RentFixture::shipped(QStringLiteral("Rent Roll.rpt")), 0, year, 0, false, true);
        QVERIFY2(f.dialogs.count() == 0, qPrintable(f.dialogs.count() == 0 ? QString() : f.dialogs.last().text));
        const QStringList ada = RentFixture::linesWith(RentFixture::exported(), QStringLiteral("T001"));
        // Still one line: more rents in a month raise its amount and do not add a row for the
        // tenancy.
        QCOMPARE(ada.size(), 1);
        QVERIFY2(ada.first().contains(march), qPrintable(ada.first()));
    }

    // A year's roll finds its rents by date where its year is in the table of years, and by
    // the text of the date elsewhere: both ways give the same roll.
    void rentRollFindsTheYearInAndBeyondTheTableOfYears_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QDateTime>("day");
        for (const QString &backend : TestDatabase::backends()) {
            // The table of years runs from 1990 to 2099, so this date and the one in 2150 take the
            // other way of searching.
            QTest::addRow("%s before the table", qPrintable(backend)) << backend << RentFixture::at(1989, 7, 15).startOfDay();
            QTest::addRow("%s first hour of the table", qPrintable(backend)) << backend << RentFixture::at(1990, 1, 1).startOfDay();
            // A rent at 23:30 on the last day fails if the year's range ends at the midnight that
            // begins 31 December, so the upper bound has to cover the whole day.
            QTest::addRow("%s last hour of the table", qPrintable(backend))
                << backend << QDateTime(QDate(2099, 12, 31), QTime(23, 30));
            QTest::addRow("%s after the table", qPrintable(backend)) << backend << RentFixture::at(2150, 3, 1).startOfDay();
        }
    }
    void rentRollFindsTheYearInAndBeyondTheTableOfYears()
    {
        QFETCH(QDateTime, day);
        RENT_FIXTURE(f);
        QVERIFY(f.exportAs(5));
        // 123.00 is an amount no other rent of the fixture has, so finding it proves that this
        // very rent was reached.
        f.rent(f.t1, f.unit101, QStringLiteral("T001-ODD"), 1230000);
        f.run(QStringLiteral("UPDATE [Rents] SET [RentDate] = ? WHERE [RentNum] = 'T001-ODD'"), {day});
        // The year is taken from the date under test, which leaves the fixture's rents of March
        // 2024 out of the roll.
        modPrint::Print_RentRollReport(RentFixture::shipped(QStringLiteral("Rent Roll.rpt")), 0,
                                       QString::number(day.date().year()), 0, false, true);
        QVERIFY2(f.dialogs.count() == 0, qPrintable(f.dialogs.count() == 0 ? QString() : f.dialogs.last().text));
        const QString text = RentFixture::exported();
        const QStringList ada = RentFixture::linesWith(text, QStringLiteral("T001"));
        QCOMPARE(ada.size(), 1);
        QVERIFY2(ada.first().contains(QLatin1String("123.00")), qPrintable(ada.first()));
        // Ben has no rent in the year asked for, so he gets no line at all rather than an empty
        // one.
        QVERIFY(!text.contains(QLatin1String("T002")));
    }

    // A year's roll in unit order holds for each tenancy what the roll in name order holds:
    // a tenant who moved has each unit's rents under that unit's tenancy, a cancelled tenancy
    // and other years count for nothing, and a chosen property keeps only its own.
    void rentRollInUnitOrderHoldsWhatTheNameOrderHolds_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<bool>("mapleOnly");
        for (const QString &backend : TestDatabase::backends()) {
            QTest::addRow("%s every property", qPrintable(backend)) << backend << false;
            QTest::addRow("%s Maple Court", qPrintable(backend)) << backend << true;
        }
    }
    void rentRollInUnitOrderHoldsWhatTheNameOrderHolds()
    {
        QFETCH(bool, mapleOnly);
        RENT_FIXTURE(f);
        // T001 moved from 101 to the Elm unit in June; T002's tenancy was cancelled.
        f.run(QStringLiteral("INSERT INTO [TenantUnit] ([Tenant_ID], [Unit_ID], [Applicant_ID], [Status], [Rent], [MoveIn]) "
                             "SELECT [Tenant_ID], ?, [Applicant_ID], 0, 9100000, ? FROM [TenantUnit] WHERE [Tenant_ID] = ?"),
              {f.unitElm, RentFixture::at(2024, 6, 1), f.t1});
        // The status 4 is what makes Ben's tenancy count as cancelled here; his rents stay stored
        // and must still be left out.
        f.run(QStringLiteral("UPDATE [TenantUnit] SET [Status] = 4 WHERE [Tenant_ID] = ?"), {f.t2});
        // The dates sit on the edges: 31 May and 1 June around the move, 31 December and 1 January
        // around the year. Elm's unit has rents of two tenants, so the unit alone does not tell
        // whose they are.
        const struct { int tenant, unit; const char *number; qint64 amount; QDate day; } rents[] = {
            {f.t1, f.unit101, "U-0124", 8500000, RentFixture::at(2024, 1, 1)},
            {f.t1, f.unit101, "U-0524", 8500000, RentFixture::at(2024, 5, 31)},
            {f.t1, f.unitElm, "U-0624", 9100000, RentFixture::at(2024, 6, 1)},
            {f.t1, f.unitElm, "U-1224", 9100000, RentFixture::at(2024, 12, 31)},
            {f.t1, f.unitElm, "U-0125", 9100000, RentFixture::at(2025, 1, 1)},
            {f.t2, f.unit102, "U-0224", 9000000, RentFixture::at(2024, 2, 1)},
            {f.t3, f.unitElm, "U-0724", 12000000, RentFixture::at(2024, 7, 15)},
            {f.t3, f.unitElm, "U-0723", 12000000, RentFixture::at(2023, 7, 15)},
        };
        for (const auto &r : rents) {
            // The returned ID is used for the update, so the date reaches exactly the rent just
            // added.
            const int id = f.rent(r.tenant, r.unit, QString::fromLatin1(r.number), r.amount);
            f.run(QStringLiteral("UPDATE [Rents] SET [RentDate] = ? WHERE [ID] = ?"), {r.day, id});
        }
        // Calls the stored procedure directly, without a report, and turns each row into one line
        // of tenant, unit and the twelve month amounts. That makes the two orders comparable as
        // plain lists.
        const auto roll = [&](const char *procedure) {
            data::Command command(f.database.connection());
            command.setProcedure(QString::fromLatin1(procedure));
            // The property 0 stands for every property.
            command.appendInteger(QStringLiteral("PID"), mapleOnly ? f.maple : 0);
            command.appendText(QStringLiteral("Year"), QStringLiteral("2024"), 4);
            data::Recordset rows;
            QStringList lines;
            // A procedure that fails gives an empty list. Two failures would compare as equal, and
            // the check of the line count then catches them.
            if (!command.execute(&rows))
                return lines;
            for (int r = 0; r < rows.recordCount(); ++r) {
                rows.move(r);
                QStringList line{rows.field(QStringLiteral("TenantNumber")).toText(), rows.field(QStringLiteral("UnitNumber")).toText()};
                for (const char *month : {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"})
                    line << rows.field(QLatin1String(month)).toText();
                lines << line.join(QLatin1Char(' '));
            }
            // The procedures return their rows in different orders by design, so only the content
            // is compared.
            lines.sort();
            return lines;
        };
        const QStringList byUnit = roll("rptRentRollUnit");
        QCOMPARE(byUnit, roll("rptRentRollName"));
        // For every property there are three lines: Ada in 101, Ada in E1 and Cy in E1. Maple
        // Court keeps only Ada in 101, because Ben's tenancy there is cancelled.
        QCOMPARE(byUnit.size(), mapleOnly ? 1 : 3);
        // The amounts are raw here, so January's 850.00 reads 8500000. After sorting, unit 101
        // comes before E1, which puts Ada's first tenancy on top in both cases.
        QVERIFY2(byUnit.first().startsWith(QLatin1String("T001 101 8500000")), qPrintable(byUnit.join('|')));
    }

    void rentRollOfEveryYearIsTitledAll_data() { TestDatabase::addBackendData(); }
    void rentRollOfEveryYearIsTitledAll()
    {
        RENT_FIXTURE(f);
        QVERIFY(f.exportAs(5));
        // Order 1 is by last name. Unlike the list of a month's rents, the title names only the
        // year even though a property was chosen.
        modPrint::Print_RentRollReport(RentFixture::shipped(QStringLiteral("Rent Roll.rpt")), f.maple, QStringLiteral("All"),
                                       1, false, true);
        QVERIFY(m_strExportFile.endsWith(QLatin1String(" - Rent Roll All.txt")));
        const QString text = RentFixture::exported();
        // Cy lives in Elm Cottage, so his absence shows that the property still narrows the roll
        // when the year does not.
        QVERIFY(text.contains(QLatin1String("T002")) && !text.contains(QLatin1String("T003")));
        // Last-name order.
        QVERIFY(text.indexOf(QLatin1String("T002")) < text.indexOf(QLatin1String("T001")));
    }

    // One backend is enough, since the orientation does not depend on the stored rows.
    void printedRentRollIsLandscape()
    {
        RentFixture f(QStringLiteral("sqlite"));
        QVERIFY(f.fill());
        QVERIFY(f.settings({}));
        modPrint::Print_RentRollReport(RentFixture::shipped(QStringLiteral("Rent Roll.rpt")), 0, QStringLiteral("2024"), 0,
                                       false, false);
        // Exactly one print job on the default printer. The orientation is then read from the
        // report the Print module still holds.
        QCOMPARE(f.printers->printed(), QStringList{QStringLiteral("System Default")});
        QVERIFY(ModuleReport(Module::Print)->landscape());
    }

    // The wide reports print landscape on paper even from a layout of their own that asks for
    // portrait, as their columns need the width.
    void wideReportPrintsLandscape_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("file");
        for (const QString &backend : TestDatabase::backends())
            for (const char *file : {"Rents.rpt", "Rent Payments.rpt", "Rent Before Accept Report.rpt",
                                     "Pre Rent PAP PDC.rpt", "Rent Roll.rpt", "Pre Rent Roll.rpt"})
                QTest::addRow("%s %s", qPrintable(backend), file) << backend << QString::fromLatin1(file);
    }
    void wideReportPrintsLandscape()
    {
        QFETCH(QString, file);
        RENT_FIXTURE(f);
        QVERIFY(f.settings({}));
        QFile shipped(RentFixture::shipped(file));
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        QByteArray xml = shipped.readAll();
        // Makes sure that there is an attribute to remove. Were the shipped layout written
        // differently, the replacement would change nothing and the test would pass without
        // testing a portrait layout.
        QVERIFY(xml.contains(R"( orientation="landscape")"));
        // The changed copy is written as a layout of the fixture, so the shipped one stays as it
        // is.
        const QString path = f.layout(file, xml.replace(R"( orientation="landscape")", ""));
        if (file == QLatin1String("Rents.rpt"))
            modPrint::Print_RentReport(path, 0, 202403, 0, false, false);
        else if (file == QLatin1String("Rent Payments.rpt"))
            modPrint::Print_RentPayReport(path, 0, 0, 202403, 0, false, false);
        else if (file == QLatin1String("Pre Rent PAP PDC.rpt"))
            modPrint::Print_PreRentPAPPDCReport(path, PapPdcMonth, QStringLiteral("2024"), false, false);
        else if (file == QLatin1String("Rent Roll.rpt"))
            modPrint::Print_RentRollReport(path, 0, QStringLiteral("2024"), 0, false, false);
        else if (file == QLatin1String("Pre Rent Roll.rpt"))
            modPrint::Print_PreRentRollReport(path, 0, {}, false, false);
        else {
            // The month's rents as the calculation hands them over before the Accept.
            data::Recordset rows({QStringLiteral("RentDate"), QStringLiteral("RentNum"), QStringLiteral("Amount"),
                                  QStringLiteral("DueDate"), QStringLiteral("TenantNumber"), QStringLiteral("LastName"),
                                  QStringLiteral("FirstName"), QStringLiteral("Phone1"), QStringLiteral("UnitNumber"),
                                  QStringLiteral("PropID"), QStringLiteral("Name"), QStringLiteral("PaymentType_ID")},
                                 {},
                                 {{RentFixture::at(2024, 4, 1), QStringLiteral("T001-0424"), qlonglong(8500000),
                                   RentFixture::at(2024, 4, 1), QStringLiteral("T001"), QStringLiteral("Okafor"),
                                   QStringLiteral("Ada"), QVariant(), QStringLiteral("101"), f.maple,
                                   QStringLiteral("Maple Court"), f.pap}});
            // This procedure gets its rows handed over and does not query them, so the recordset
            // has to carry every column the layout prints.
            modPrint::Print_RentReportRS(path, 0, 202404, 0, rows, false, false);
        }
        // An empty result would show a box and print nothing. Checking this first keeps a data
        // problem from looking like a wrong orientation.
        QCOMPARE(f.dialogs.titles(), QStringList());
        QCOMPARE(f.printers->printed(), QStringList{QStringLiteral("System Default")});
        QVERIFY(ModuleReport(Module::Print)->landscape());
    }

    // A bad year, a month without rents: one "Report Error" box and no file.
    void emptyResultsShowOneBoxAndExportNothing_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("report");
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1();
            // The numbers are the cases of the switch below. A report added there needs this bound
            // raised as well, or it never runs.
            for (int r = 0; r < 6; ++r)
                QTest::addRow("%s report %d", b.constData(), r) << backend << r;
        }
    }
    void emptyResultsShowOneBoxAndExportNothing()
    {
        QFETCH(int, report);
        RENT_FIXTURE(f);
        QVERIFY(f.exportAs(5));
        // Eight empty names: no optional field is chosen for any slot.
        const std::array<QString, 8> none;
        switch (report) {
        // The fixture stores rents for March 2024 only, so May has none.
        case 0: modPrint::Print_RentReport(RentFixture::shipped(QStringLiteral("Rents.rpt")), 0, 202405, 0, false, true); break;
        case 1: modPrint::Print_RentPayReport(RentFixture::shipped(QStringLiteral("Rent Payments.rpt")), 0, 0, 202402, 0, false, true); break;
        // A year that is no number finds no rents here and ends in the ordinary empty result.
        case 2: modPrint::Print_RentRollReport(RentFixture::shipped(QStringLiteral("Rent Roll.rpt")), 0, QStringLiteral("20x4"), 0, false, true); break;
        // No property has the ID 999.
        case 3: modPrint::Print_PreRentRollReport(RentFixture::shipped(QStringLiteral("Pre Rent Roll.rpt")), 999, none, false, true); break;
        // 1999 is a proper year, but there is nothing to foresee for it.
        case 4: modPrint::Print_PreRentPAPPDCReport(RentFixture::shipped(QStringLiteral("Pre Rent PAP PDC.rpt")), 3, QStringLiteral("1999"), false, true); break;
        // A range whose ends hold a quote and a percent sign. It has to be taken as plain text: a
        // broken query would show another box, and a pattern might match tenants.
        case 5: modPrint::Print_RentDetail(RentFixture::shipped(QStringLiteral("Tenant Rent Details.rpt")), 1, 0, 0,
                                           QStringLiteral("O'Neil%"), QStringLiteral("O'Neil%"), false, true); break;
        }
        // One box exactly: neither the lookup nor the printing after it may report the same empty
        // result again.
        QCOMPARE(f.dialogs.count(), 1);
        QCOMPARE(f.dialogs.last().title, QStringLiteral("Report Error"));
        QVERIFY(f.dialogs.last().text.startsWith(NoData));
        QVERIFY(!m_blnExported);
        // The export flag alone would not reveal a file that was begun and left behind.
        QVERIFY(QDir(f.out.path()).entryList(QDir::Files).isEmpty());
    }

    // The two pre-rent reports carry the company's header without "Program": a layout that
    // asks for it is refused, naming the field; one that shows the company's name gets it.
    void preRentReportsHaveNoProgramField_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<bool>("papPdc");
        for (const QString &b : TestDatabase::backends()) {
            QTest::addRow("%s roll", qPrintable(b)) << b << false;
            QTest::addRow("%s pap pdc", qPrintable(b)) << b << true;
        }
    }
    void preRentReportsHaveNoProgramField()
    {
        QFETCH(bool, papPdc);
        RENT_FIXTURE(f);
        QVERIFY(f.exportAs(5));
        // Prints a small layout with one header field to be tested and the tenant number beside
        // it, by which the line is found again. Both reports take the same layout, so only their
        // fields decide the outcome.
        auto print = [&](const QByteArray &headerField) {
            const QString path = f.layout(QStringLiteral("Header.rpt"),
                                          "<layout name=\"Header\"><detail height=\"13\"><field name=\"" + headerField
                                              + "\" width=\"200\"/><field name=\"Tenant Number\" x=\"220\" width=\"80\"/>"
                                                "</detail></layout>");
            // The flag is global and may still be true from an earlier export; reset, it speaks
            // for this print alone.
            m_blnExported = false;
            if (papPdc)
                modPrint::Print_PreRentPAPPDCReport(path, PapPdcMonth, QStringLiteral("2024"), false, true);
            else
                modPrint::Print_PreRentRollReport(path, 0, {}, false, true);
        };
        // The refused field is tried first, and its single box is cleared afterwards. What the
        // second print shows is then its own.
        print("Program");
        QVERIFY(!m_blnExported);
        QCOMPARE(f.dialogs.count(), 1);
        QVERIFY2(f.dialogs.last().text.contains(QLatin1String("Program")), qPrintable(f.dialogs.last().text));
        f.dialogs.clear();
        print("Company Name");
        QCOMPARE(f.dialogs.titles(), QStringList());
        QVERIFY(m_blnExported);
        accounting::CompanyProfile profile;
        // The expected name is read from the session's company profile, so the test does not
        // repeat a value of the fixture.
        QVERIFY(f.session->companyProfile(profile));
        const QStringList lines = RentFixture::linesWith(RentFixture::exported(), QStringLiteral("T001"));
        QCOMPARE(lines.size(), 1);
        // The name has to stand on the tenant's own line, which shows that the header fields reach
        // the detail rows too.
        QVERIFY2(lines.first().contains(profile.name), qPrintable(lines.first()));
    }

    void papPdcYearThatIsNoYearIsRefused()
    {
        RentFixture f(QStringLiteral("sqlite"));
        QVERIFY(f.fill());
        QVERIFY(f.exportAs(5));
        // The same bad year merely finds nothing on the rent roll. Here it is an error, and the
        // box names the procedure where it was met.
        modPrint::Print_PreRentPAPPDCReport(RentFixture::shipped(QStringLiteral("Pre Rent PAP PDC.rpt")), 3,
                                            QStringLiteral("20x4"), false, true);
        QCOMPARE(f.dialogs.count(), 1);
        QVERIFY(f.dialogs.last().text.contains(QLatin1String("modPrint.Print_PreRentPAPPDCReport")));
        QVERIFY(!m_blnExported);
    }

    void papPdcTotalsStandOnEveryRow_data() { backendsAndFormats(); }
    void papPdcTotalsStandOnEveryRow()
    {
        QFETCH(int, format);
        RENT_FIXTURE(f);
        QVERIFY(f.exportAs(format));
        // A plan with a code " PAP " counts as PAP; one of a type without a code as PDC.
        const int spaced = dbtest::optionRow(f.database.connection(), QStringLiteral("PaymentType"), QStringLiteral(" PAP "), QStringLiteral("Spaced"));
        f.run(QStringLiteral("UPDATE [Defaults] SET [P_PDCPayment_ID] = ? WHERE [ID] = 1"), {spaced});
        // Ben's plan moves to the spaced type and with it his 400.00, which otherwise counts among
        // the post-dated cheques.
        f.run(QStringLiteral("UPDATE [UnitPayment] SET [PaymentType_ID] = ? WHERE [Tenant_ID] = ?"), {spaced, f.t2});
        modPrint::Print_PreRentPAPPDCReport(RentFixture::shipped(QStringLiteral("Pre Rent PAP PDC.rpt")), PapPdcMonth,
                                            QStringLiteral("2024"), false, true);
        QCOMPARE(f.dialogs.count(), 0);
        // The title ends in a blank, which the file name drops.
        QVERIFY(m_strExportFile.contains(QLatin1String(" - Pre Rent PAP PDC.")));
        const QString text = RentFixture::exported();
        // Ada's 850.00 and Ben's 400.00 make 1,250.00. A code compared with its blanks would leave
        // Ben's part on the other side.
        QVERIFY2(RentFixture::linesWith(text, QStringLiteral("Pre-authorised payments")).join(' ').contains(QLatin1String("1,250.00")),
                 qPrintable(text));
        // With both plans counted as pre-authorised nothing remains for the cheques, and that
        // total still has to print as an amount.
        QVERIFY2(RentFixture::linesWith(text, QStringLiteral("Post-dated cheques")).join(' ').contains(QLatin1String("0.00")),
                 qPrintable(text));
        QVERIFY(text.contains(QLatin1String("Ada Okafor")) && text.contains(QLatin1String("Ben Lee")));
    }

    void papPdcNullNameIsNoName_data() { TestDatabase::addBackendData(); }
    void papPdcNullNameIsNoName()
    {
        RENT_FIXTURE(f);
        QVERIFY(f.exportAs(5));
        // With a last name of NULL the name put together from first and last name is NULL too,
        // rather than the first name alone.
        f.run(QStringLiteral("UPDATE [Contact] SET [LastName] = NULL"));
        modPrint::Print_PreRentPAPPDCReport(RentFixture::shipped(QStringLiteral("Pre Rent PAP PDC.rpt")), PapPdcMonth,
                                            QStringLiteral("2024"), false, true);
        QCOMPARE(f.dialogs.titles(), QStringList());
        const auto report = ModuleReport(Module::Print);
        QVERIFY(report);
        bool seen = false;
        // Looks at the values in the report itself, because in exported text a NULL and an empty
        // string look the same. Bands are compared by address, so only instances of the detail
        // band count.
        for (const reportengine::BandInstance &band : report->flow())
            if (band.band == &report->layout().main.detail)
                for (const reportengine::Element &e : band.band->elements)
                    if (e.field == QLatin1String("Tenant Name")) {
                        // An invalid QVariant is NULL; an empty string would compare as different.
                        QCOMPARE(report->value(e, band), QVariant());
                        seen = true;
                    }
        // Guards the loop: without a detail row or without this field nothing would have been
        // compared and the test would pass for no reason.
        QVERIFY(seen);
    }

    void papPdcWithoutCodeCountsAsCheque_data() { TestDatabase::addBackendData(); }
    void papPdcWithoutCodeCountsAsCheque()
    {
        RENT_FIXTURE(f);
        QVERIFY(f.exportAs(5));
        // Only the code is removed. The type and the plans that use it stay, so Ben's plan now
        // points at a type with no code.
        f.run(QStringLiteral("UPDATE [PaymentType] SET [Code] = NULL WHERE [ID] = ?"), {f.pdc});
        modPrint::Print_PreRentPAPPDCReport(RentFixture::shipped(QStringLiteral("Pre Rent PAP PDC.rpt")), PapPdcMonth,
                                            QStringLiteral("2024"), false, true);
        const QString text = RentFixture::exported();
        // Ada's 850.00 stays pre-authorised, and Ben's 400.00 goes to the cheques below instead of
        // dropping out of both totals.
        QVERIFY2(RentFixture::linesWith(text, QStringLiteral("Pre-authorised payments")).join(' ').contains(QLatin1String("850.00")),
                 qPrintable(text));
        QVERIFY2(RentFixture::linesWith(text, QStringLiteral("Post-dated cheques")).join(' ').contains(QLatin1String("400.00")),
                 qPrintable(text));
    }

    void preRentRollFillsTheChosenSlots_data() { backendsAndFormats(); }
    void preRentRollFillsTheChosenSlots()
    {
        QFETCH(int, format);
        RENT_FIXTURE(f);
        QVERIFY(f.exportAs(format));
        data::Connection &c = f.database.connection();
        // Adds the definition of an optional field and returns its ID. The type decides what fills
        // a slot: 0 is a text, 1 a tick, 2 both.
        auto field = [&](const QString &name, int type) {
            return dbtest::insertRow(c, QStringLiteral("OptionalFields"), {{QStringLiteral("Name"), name},
                                                                          {QStringLiteral("FieldType"), type},
                                                                          {QStringLiteral("TableFrom"), 1}});
        };
        // Stores the field's value for one unit, with the tick and the text in separate columns,
        // so a text can be present without a tick.
        auto value = [&](int fieldId, int unit, int ticked, const QString &text) {
            dbtest::insertRow(c, QStringLiteral("UnitOptionalFields"), {{QStringLiteral("OptionalFields_ID"), fieldId},
                                                                       {QStringLiteral("Unit_ID"), unit},
                                                                       {QStringLiteral("FieldData1"), ticked},
                                                                       {QStringLiteral("FieldData2"), text}});
        };
        const int parking = field(QStringLiteral("Parking"), 0);
        const int pets = field(QStringLiteral("Pets"), 1);
        const int locker = field(QStringLiteral("Locker"), 2);
        // Parking is a text field, so it prints although it is not ticked, and without its outer
        // blanks.
        value(parking, f.unit101, 0, QStringLiteral(" P-12 "));
        value(pets, f.unit101, 1, QString());
        // Locker has a text but no tick. As it is of the dual type, the text alone must not fill
        // the slot.
        value(locker, f.unit101, 0, QStringLiteral("L4"));
        value(pets, f.unit102, 0, QString());
        // A rent change from next month on the schedule of T001, which pays it rather than the
        // unit's market rent.
        QVERIFY(f.run(QStringLiteral("UPDATE [TenantUnit] SET [IsMarketRent] = 0 WHERE [Tenant_ID] = ?"), {f.t1}));
        // Taken from the first of the current month and moved on by one, so the date is the first
        // of the next month whatever day the test runs on. The report is given no date of its own.
        const QDate next = QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1).addMonths(1);
        dbtest::insertRow(c, QStringLiteral("UnitRent"), {{QStringLiteral("Tenant_ID"), f.t1}, {QStringLiteral("Unit_ID"), f.unit101},
                                                          {QStringLiteral("Rent"), qint64(8750000)},
                                                          {QStringLiteral("StartDate"), next},
                                                          {QStringLiteral("EndDate"), next.addYears(1)}});
        // Five of the eight slots are set here and the rest stay empty. The empty second slot lies
        // between two used ones, so a gap must not end the filling, and the last name differs from
        // Parking only in its case.
        const std::array<QString, 8> choices = {QStringLiteral("Parking"), QString(), QStringLiteral("Pets"),
                                                QStringLiteral("Locker"), QStringLiteral("parking")};
        modPrint::Print_PreRentRollReport(RentFixture::shipped(QStringLiteral("Pre Rent Roll.rpt")), 0, choices, true, true);
        QCOMPARE(f.dialogs.count(), 0);
        QVERIFY(m_strExportFile.contains(QLatin1String(" - Pre Rent Roll.")));
        const QString text = RentFixture::exported();
        // Runs of blanks and line breaks are reduced to one blank first, so the name and its value
        // are found side by side however far apart the layout puts them.
        QVERIFY2(text.simplified().contains(QLatin1String("Parking P-12")), qPrintable(text));
        QVERIFY(text.contains(QLatin1String("Pets")));
        // An unticked dual field and a name in other letters fill nothing.
        QVERIFY(!text.contains(QLatin1String("Locker")) && !text.contains(QLatin1String("parking")));
        // 875.00 is the scheduled rent of next month. The 850.00 Ada pays now would mean that the
        // change was not looked up.
        QVERIFY2(RentFixture::linesWith(text, QStringLiteral("T001")).join(' ').contains(QLatin1String("875.00")), qPrintable(text));
        QVERIFY2(RentFixture::linesWith(text, QStringLiteral("T002")).join(' ').contains(QLatin1String("900.00")), qPrintable(text));
        // T002's post-dated cheques: 400.00 ending 03/31/2024.
        QVERIFY2(RentFixture::linesWith(text, QStringLiteral("T002")).join(' ').contains(QLatin1String("03/31/2024")), qPrintable(text));
    }

    // A tenant's optional fields that cannot be read: said once for the run, the rows still print.
    void preRentRollLookupFailureIsReportedOnce_data() { TestDatabase::addBackendData(); }
    void preRentRollLookupFailureIsReportedOnce()
    {
        RENT_FIXTURE(f);
        QVERIFY(f.exportAs(5));
        // Removes the table for good; the fixture belongs to this data row, so no other test is
        // touched.
        QVERIFY(f.run(QStringLiteral("DROP TABLE [UnitOptionalFields]")));
        const std::array<QString, 8> choices = {QStringLiteral("Parking")};
        modPrint::Print_PreRentRollReport(RentFixture::shipped(QStringLiteral("Pre Rent Roll.rpt")), 0, choices, false, true);
        // The lookup would fail anew for each tenant. One box shows that the failure is remembered
        // for the run.
        QCOMPARE(f.dialogs.count(), 1);
        QVERIFY(f.dialogs.last().text.contains(QLatin1String("modPrint.Print_PreRentRollReport")));
        QVERIFY(m_blnExported);
        const QString text = RentFixture::exported();
        // The first and the last tenant are both there, so the rows after the failure were printed
        // as well.
        QVERIFY(text.contains(QLatin1String("T001")) && text.contains(QLatin1String("T003")));
    }

    // "1 Tenant Per Page" gives every tenant a page of its own; the other option runs them on.
    void rentDetailsPutOneTenantOnAPageWhenAsked()
    {
        RentFixture f(QStringLiteral("sqlite"));
        QVERIFY(f.fill());
        QVERIFY(f.exportAs(int(reportengine::Format::Text)));
        const QString layout = RentFixture::shipped(QStringLiteral("Tenant Rent Details.rpt"));
        // The third argument chooses the paging: 1 lets the tenants follow each other, 0 gives
        // each one a page.
        modPrint::Print_RentDetail(layout, 0, 1, 0, QString(), QString(), false, true);
        QCOMPARE(f.dialogs.count(), 0);
        // All tenants fit on a single page when they run on, so the larger page count later can
        // come only from the option.
        QCOMPARE(ModuleReport(Module::Print)->pageCount(), 1);
        const auto &several = ModuleReport(Module::Print);
        int tenants = 0;
        // Counts the instances of the group header, one for each tenant, instead of relying on a
        // fixed number of tenants in the fixture.
        for (const auto &band : several->flow())
            tenants += band.band == &several->layout().main.groups[0].header ? 1 : 0;
        // With a single tenant both options would give one page and could not be told apart.
        QVERIFY(tenants > 1);
        modPrint::Print_RentDetail(layout, 0, 0, 0, QString(), QString(), false, true);
        QCOMPARE(ModuleReport(Module::Print)->pageCount(), tenants);
    }

    void rentDetailsGiveOneLinePerDetail_data() { backendsAndFormats(); }
    void rentDetailsGiveOneLinePerDetail()
    {
        QFETCH(int, format);
        RENT_FIXTURE(f);
        QVERIFY(f.exportAs(format));
        data::Connection &c = f.database.connection();
        // Details belong to a tenant and not to a unit or a month. A negative amount is a credit.
        auto detail = [&](int tenant, const QString &name, qint64 amount) {
            dbtest::insertRow(c, QStringLiteral("RentDetail"), {{QStringLiteral("TenantID"), tenant},
                                                               {QStringLiteral("ChargeTypeName"), name},
                                                               {QStringLiteral("Amount"), amount}});
        };
        // The names are added in an order that is not alphabetical, so the later check can tell
        // the order of entry from sorting by name.
        detail(f.t1, QStringLiteral("Parking"), 450000);
        detail(f.t1, QStringLiteral("Laundry"), 125000);
        detail(f.t1, QStringLiteral("Storage"), 200000);
        // Details that add up to nothing still show.
        detail(f.t2, QStringLiteral("Hydro"), 500000);
        // 50.00 and -50.00 add up to 0.00. A report that left out tenants by their sum would lose
        // both lines.
        detail(f.t2, QStringLiteral("Hydro credit"), -500000);
        modPrint::Print_RentDetail(RentFixture::shipped(QStringLiteral("Tenant Rent Details.rpt")), 0, 1, 0, QString(),
                                   QString(), false, true);
        // No box: tenants without any detail are not an error of the run.
        QCOMPARE(f.dialogs.count(), 0);
        QVERIFY(m_strExportFile.contains(QLatin1String(" - Tenant Rent Details.")));
        const QString text = RentFixture::exported();
        for (const char *name : {"Parking", "Laundry", "Storage", "Hydro credit"})
            QVERIFY2(text.contains(QLatin1String(name)), name);
        QVERIFY(text.indexOf(QLatin1String("Parking")) < text.indexOf(QLatin1String("Laundry")));
        // The monthly rent of each tenant (at market rent, started long ago).
        QVERIFY2(RentFixture::linesWith(text, QStringLiteral("Ada Okafor")).join(' ').contains(QLatin1String("850.00")), qPrintable(text));
        QVERIFY2(RentFixture::linesWith(text, QStringLiteral("Cy Dunn")).join(' ').contains(QLatin1String("1,200.00")), qPrintable(text));
        // Ada's 45.00 + 12.50 + 20.00 = 77.50.
        QVERIFY2(RentFixture::linesWith(text, QStringLiteral("Total of the details")).join(' ').contains(QLatin1String("77.50")),
                 qPrintable(text));
    }

    // Add-ons stored before typed amounts were limited, whose total no amount holds: one box
    // names the tenant the total was met at, and nothing is printed.
    void rentDetailsBeyondWhatAnAmountHoldsPrintNothing_data() { TestDatabase::addBackendData(); }
    void rentDetailsBeyondWhatAnAmountHoldsPrintNothing()
    {
        RENT_FIXTURE(f);
        QVERIFY(f.exportAs(5));
        data::Connection &c = f.database.connection();
        // The raw value is the amount times 10,000, here 5,000,000,000,000,000,000. One fits into
        // 64 bits, whose limit is about 9.22 x 10^18; two make 10^19 and do not.
        const qint64 half = Currency::fromPlainString(QStringLiteral("500000000000000.00"))->raw();
        for (const int tenant : {f.t1, f.t2})
            QVERIFY(dbtest::insertRow(c, QStringLiteral("RentDetail"), {{QStringLiteral("TenantID"), tenant},
                                                                       {QStringLiteral("ChargeTypeName"), QStringLiteral("Parking")},
                                                                       {QStringLiteral("Amount"), half}}));
        // Cleared so that the check at the end speaks of this run and not of an earlier export.
        m_blnExported = false;
        modPrint::Print_RentDetail(RentFixture::shipped(QStringLiteral("Tenant Rent Details.rpt")), 0, 1, 0, QString(),
                                   QString(), false, true);
        QCOMPARE(f.dialogs.titles(), QStringList{QStringLiteral("Amount Too Large")});
        // Ada's amount alone still fits. The sum goes over the limit when Ben's is added, so he is
        // the tenant named.
        QVERIFY2(f.dialogs.last().text.contains(QLatin1String("T002 Ben Lee")), qPrintable(f.dialogs.last().text));
        QVERIFY(!m_blnExported);
    }

    void rentDetailsRangeAndPropertyNarrowTheTenants_data() { TestDatabase::addBackendData(); }
    void rentDetailsRangeAndPropertyNarrowTheTenants()
    {
        RENT_FIXTURE(f);
        QVERIFY(f.exportAs(5));
        // The 1 puts the range of tenant numbers to use, both ends included. T002 to T003 leaves
        // out Ada, and Maple Court leaves out Cy, so Ben remains only if both conditions hold
        // together.
        modPrint::Print_RentDetail(RentFixture::shipped(QStringLiteral("Tenant Rent Details.rpt")), 1, 0, f.maple,
                                   QStringLiteral("T002"), QStringLiteral("T003"), false, true);
        const QString text = RentFixture::exported();
        QVERIFY(text.contains(QLatin1String("Ben Lee")));
        QVERIFY(!text.contains(QLatin1String("Ada Okafor")) && !text.contains(QLatin1String("Cy Dunn")));
    }

    // The rent-run screen's calculated lines are printed as they stand: the amounts the Accept
    // will write (T002's half month included), never prorated again; the order; the rows released.
    void rentsBeforeAcceptFromTheRentRun_data() { TestDatabase::addBackendData(); }
    void rentsBeforeAcceptFromTheRentRun()
    {
        RENT_FIXTURE(f);
        QVERIFY(f.exportAs(5));
        // Order 1 is by last name, and the preview setting opens a window instead of printing.
        // Both are read from the user's settings, because the call below passes neither.
        QVERIFY(f.settings({{QStringLiteral("prRentMonthOrder"), 1}, {QStringLiteral("prPreview"), 1}}));
        // Print_RentMonthRS is given no layout path, so the layout has to lie in the fixture's
        // report folder under its shipped name.
        QFile::copy(RentFixture::shipped(QStringLiteral("Rent Before Accept Report.rpt")),
                    QDir(f.reports.path()).filePath(QStringLiteral("Rent Before Accept Report.rpt")));
        // The lines as the calculation gives them: T002 moves out on 16 March, half its month.
        const auto line = [](const char *tenant, const char *last, const char *first, qint64 amount, const QDate &date) {
            const QString number = QString::fromLatin1(tenant);
            // The values stand in the order of the column names below, so the two lists must be
            // changed together. The due date is four days after the rent date: 1 March gives 5
            // March.
            return QList<QVariant>{number, QString::fromLatin1(last), QString::fromLatin1(first), QStringLiteral("5195550101"),
                                   QStringLiteral("101"), QStringLiteral("Maple Court"), QString(number + QStringLiteral("-0324")),
                                   date, date.addDays(4), amount, 0};
        };
        data::Recordset rows({QStringLiteral("TenantNumber"), QStringLiteral("LastName"), QStringLiteral("FirstName"),
                              QStringLiteral("Phone1"), QStringLiteral("UnitNumber"), QStringLiteral("Name"),
                              QStringLiteral("RentNum"), QStringLiteral("RentDate"), QStringLiteral("DueDate"),
                              QStringLiteral("Amount"), QStringLiteral("PaymentType_ID")},
                             {},
                             {line("T001", "Okafor", "Ada", 8500000, QDate(2024, 3, 1)),
                              line("T002", "Lee", "Ben", 4500000, QDate(2024, 3, 1)),
                              line("T003", "Dunn", "Cy", 12000000, QDate(2024, 3, 1))});
        Report report;
        // The rows come straight from memory and none of them is stored, so what is printed can
        // only be what was handed over.
        report.Print_RentMonthRS(f.session.get(), &f.database.connection(), QStringLiteral("202403"), rows, f.userId);
        QCOMPARE(f.dialogs.count(), 0);
        // The caller's recordset is emptied by the call and must not be used for anything after
        // it.
        QVERIFY(rows.isEmpty());
        const auto windows = Preview_Windows();
        QCOMPARE(windows.size(), 1);
        QCOMPARE(windows.first()->windowTitle(), QStringLiteral("Tenmora - Rents Before Accept"));
        // Exports the report shown in the preview, so that its text can be read like that of the
        // other tests.
        Export_Report(QStringLiteral("check"));
        const QString text = RentFixture::exported();
        // The line already holds half of 900.00. Prorated a second time it would read 225.00.
        QVERIFY2(RentFixture::linesWith(text, QStringLiteral("T002-0324")).join(' ').contains(QLatin1String("450.00")), qPrintable(text));
        const QString ada = RentFixture::linesWith(text, QStringLiteral("T001-0324")).join(' ');
        QVERIFY2(ada.contains(QLatin1String("850.00")) && ada.contains(QLatin1String("03/01/2024"))
                     && ada.contains(QLatin1String("03/05/2024")), qPrintable(ada));
        // The tenant's phone and the unit's property are printed.
        QVERIFY2(ada.contains(QLatin1String("5195550101")) && ada.contains(QLatin1String("Maple Court")), qPrintable(ada));
        // By last name: Dunn, Lee, Okafor.
        QVERIFY(text.indexOf(QLatin1String("T003-0324")) < text.indexOf(QLatin1String("T002-0324")));
        QVERIFY(text.indexOf(QLatin1String("T002-0324")) < text.indexOf(QLatin1String("T001-0324")));
    }

    void rentsBeforeAcceptWithoutRowsReleasesThem()
    {
        RentFixture f(QStringLiteral("sqlite"));
        QVERIFY(f.fill());
        QVERIFY(f.settings({}));
        // One column and no rows: the empty result has to be noticed before a field the layout
        // needs is looked for.
        data::Recordset rows({QStringLiteral("TenantNumber")}, {}, {});
        modPrint::Print_RentReportRS(RentFixture::shipped(QStringLiteral("Rent Before Accept Report.rpt")), 0, 202403, 0,
                                     rows, true, false);
        QCOMPARE(f.dialogs.count(), 1);
        QCOMPARE(f.dialogs.last().title, QStringLiteral("Report Error"));
        // The box stands alone; no empty preview window may be left open behind it.
        QVERIFY(Preview_Windows().isEmpty());
    }

    // The default rent-month report of the user runs the rents of a month.
    void rentMonthPrintsTheDefaultReport()
    {
        RentFixture f(QStringLiteral("sqlite"));
        QVERIFY(f.fill());
        // The setting holds the path of the layout to use, so the report is chosen by the user's
        // default and not by the caller.
        QVERIFY(f.settings({{QStringLiteral("prRentMonth"), RentFixture::shipped(QStringLiteral("Rents.rpt"))},
                            {QStringLiteral("prPreview"), 1}}));
        Report report;
        report.Print_RentMonth(f.session.get(), &f.database.connection(), QStringLiteral("202403"), f.userId);
        QCOMPARE(f.dialogs.count(), 0);
        const auto windows = Preview_Windows();
        QCOMPARE(windows.size(), 1);
        // The title tells this report from the one before the Accept, which is also started by a
        // rent month.
        QCOMPARE(windows.first()->windowTitle(), QStringLiteral("Tenmora - Rents of the Month"));
        // One row for each of the three rents of March 2024.
        QCOMPARE(ModuleReport(Module::Print)->rowCount(), 3);
    }

    // Every entry of the shipped list names a layout that is there, with its kind.
    void shippedListNamesEveryRentReport()
    {
        // No rents are needed here, so the plainer ReportFixture does. It must exist before the
        // setting is written.
        ReportFixture f;
        // Points the program at the reports in the source tree, so the environment variable has to
        // name its root when the tests run.
        MachineRegistry::write(QLatin1String(MachineRegistry::ProgramKey), QStringLiteral("ReportFolder"),
                               QDir(qEnvironmentVariable("TENMORA_SOURCE_DIR")).filePath(QStringLiteral("Reports")));
        // The list is chosen by this global and not by an argument, so it has to be set before the
        // read.
        m_intReportGroup = 5;
        const QList<ReportListEntry> list = Read_ReportList();
        QList<int> kinds;
        for (const ReportListEntry &e : list) {
            kinds << e.Type;
            // Checks the resolved path, since an entry gives its location relative to the report
            // folder or in another short form.
            QVERIFY2(QFileInfo::exists(Resolve_ReportLocation(e.Location)), qPrintable(e.Location));
        }
        // Compared as a whole list, so an entry that is missing, added or moved shows up, as does
        // a changed kind.
        QCOMPARE(kinds, (QList<int>{12, 13, 27, 48, 50, 52}));
    }
};

// The generated moc code has to follow the class, as its meta-object is built from the full
// definition above.
TENMORA_TEST(tst_RentReports)
#include "tst_RentReports.moc"
