/*
 * Checks what leaves the selector when a report is run: the arguments handed to each kind's
 * procedure, the box or the silence for kinds that have no report, and the error box for criteria
 * that cannot be read. Most tests put a recorder in place of the kind's procedure, choose the
 * kind, set the criteria and call Print_Report directly, then inspect the recorded calls and
 * dialogs. The last two tests go further, one through the real receipt procedure and one through
 * the preview menu action.
 */
#include "SelectorFixture.h"
#include "tests/support/TestRegistry.h"

#include "platform/ui/EditBox.h"
#include "report/core/PrintProcedures.h"
#include "report/core/pmrWhichReport.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QtTest>

using namespace modReport;
using namespace dbtest;

namespace {

// Returns the result of insertRow, which the "batch third line" case expects as the id passed to
// the procedure.
int batchRow(data::Connection &c, const QString &type, int number, const QDate &date)
{
    return insertRow(c, QStringLiteral("APBatch"),
                     {{QStringLiteral("BaType"), type}, {QStringLiteral("BaNumber"), number},
                      {QStringLiteral("BaDate"), date}});
}

}

// Each test keeps its fixture as a local. Its destructor closes the form and puts the recorded
// procedures back, so a recorder does not outlive the test whose calls it appends to.
class tst_SelectorDispatch : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each case sets the criteria as a user would and names the arguments its kind's procedure
    // receives, in order, less the path first (or second) and the two flags last.
    void argumentsInTheProceduresOrder_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("which");
        // Each case runs once per backend, and the backend's name leads the row name so that a
        // failure shows which database it came from.
        for (const QString &b : TestDatabase::backends())
            for (const char *which : {"rents", "rent payments", "rent roll", "pre-rent roll", "PAP PDC", "rent details",
                                      "labels all", "labels single", "labels range", "batches all", "batch third line",
                                      "statement January", "statement December", "receipt with statement",
                                      "property list", "property assets", "ledger tenant above 32767",
                                      "arrears", "wait list"})
                QTest::addRow("%s %s", qPrintable(b), which) << b << QString::fromLatin1(which);
    }
    void argumentsInTheProceduresOrder()
    {
        QFETCH(QString, backend);
        QFETCH(QString, which);
        SelectorFixture f(backend);
        QVERIFY(f.database.isValid());
        data::Connection &c = f.conn();
        const Tenancy t = sampleTenancy(c);
        const int year = QDate::currentDate().year();
        const QDate today = QDate::currentDate();
        // The only rent month on file. It is entry 0 in the month box of the rents, with key
        // 202403, and its year is entry 1 after "All" in the year box of the rent roll.
        QVERIFY(exec(c, QStringLiteral("INSERT INTO [RentsDone] ([PMYear],[March]) VALUES (?,1);"), {QStringLiteral("2024")}));
        const int cash = optionRow(c, QStringLiteral("PaymentType"), QStringLiteral("CSH"), QStringLiteral("Cash"));
        QVariantList expected;
        int kind = 0;
        // The same path that SelectorFixture::list() writes for the entry named "Chosen", which
        // openOn() selects.
        auto path = [&f] { return QDir(f.reports.path()).filePath(QStringLiteral("Chosen.rpt")); };
        frmReport *s = nullptr;
        // Puts the recorder in place before the form opens, so a call made too early would also be
        // counted. The kind is remembered for the comparison at the end.
        auto open = [&](int group, int k) {
            kind = k;
            f.record(k);
            s = &f.openOn(group, k);
        };
        if (which == QLatin1String("rents")) {
            open(5, eRptRent);
            s->cboRentProp->setCurrentIndex(1);
            s->cboRentFrom->setCurrentIndex(0);
            s->cboRentOrder->setCurrentIndex(2);
            // The order is passed as its position in the box, not as its text: 2 is the third
            // entry, "Rent Amount".
            expected = {path(), t.propertyId, 202403, 2};
        } else if (which == QLatin1String("rent payments")) {
            open(5, eRptRentPay);
            s->cboRentPayType->setCurrentIndex(1);
            s->cboRentFrom->setCurrentIndex(0);
            // The id of the payment type comes before the property. Property and order stay at
            // their defaults and arrive as 0.
            expected = {path(), cash, 0, 202403, 0};
        } else if (which == QLatin1String("rent roll")) {
            open(5, eRptRentRoll);
            s->cboRentFrom->setCurrentIndex(1);
            s->cboRentOrder->setCurrentIndex(1);
            // The year is handed over as text, although the box keeps it as a number.
            expected = {path(), 0, QStringLiteral("2024"), 1};
        } else if (which == QLatin1String("pre-rent roll")) {
            // The trailing blank is deliberate: the name has to arrive trimmed. The procedure gets
            // eight names in any case, with empty strings for the boxes left unused.
            insertRow(c, QStringLiteral("OptionalFields"),
                      {{QStringLiteral("Name"), QStringLiteral("Parking ")}, {QStringLiteral("Active"), 1},
                       {QStringLiteral("TableFrom"), 1}});
            open(5, eRptPreRentRoll);
            s->cboOpt[0]->setCurrentIndex(0);
            expected = {path(), 0, QStringLiteral("Parking"), QString(), QString(), QString(), QString(), QString(),
                        QString(), QString()};
        } else if (which == QLatin1String("PAP PDC")) {
            open(5, eRptPreRentPAPPDC);
            s->cboPAPMonth->setCurrentIndex(0);
            s->cboPAPYear->setCurrentIndex(1);
            // Month index 0 becomes month 1, and year index 1 is next year, passed as text.
            expected = {path(), 1, QString::number(year + 1)};
        } else if (which == QLatin1String("rent details")) {
            open(5, eRptRentDetail);
            s->cboTenOpt->setCurrentIndex(1);
            s->txtFromTenant->setText(QStringLiteral(" T1 "));
            s->txtToTenant->setText(QStringLiteral("T9"));
            expected = {path(), 1, 1, 0, QStringLiteral("T1"), QStringLiteral("T9")};
        } else if (which.startsWith(QLatin1String("labels"))) {
            open(3, eRptTenantMailLabels);
            const int option = which.endsWith(QLatin1String("all")) ? 0 : which.endsWith(QLatin1String("single")) ? 1 : 2;
            // Has to come before the texts are set, since showing the start box empties it.
            s->cboTenants->setCurrentIndex(option);
            s->txtStartTenant->setText(QStringLiteral("T1 "));
            s->txtEndTenant->setText(QStringLiteral(" T5"));
            // Both boxes hold text in each case, but only what the choice calls for is used. "All"
            // sends empty strings, a single tenant is sent as both start and end with T5 ignored,
            // and a range sends both, trimmed.
            expected = option == 0 ? QVariantList{path(), 0, QString(), QString()}
                : option == 1      ? QVariantList{path(), 1, QStringLiteral("T1"), QStringLiteral("T1")}
                                   : QVariantList{path(), 2, QStringLiteral("T1"), QStringLiteral("T5")};
        } else if (which.startsWith(QLatin1String("batch"))) {
            batchRow(c, QStringLiteral("Charge Invoice"), 7, today);
            const int second = batchRow(c, QStringLiteral("Charge Invoice"), 8, today);
            batchRow(c, QStringLiteral("Rent Invoice"), 9, today);
            open(7, eRptExportCharge);
            // "All" and the two charge invoices. The rent invoice of the same day is of another
            // type and is not listed.
            QCOMPARE(s->lstBatch->count(), 3);
            if (which == QLatin1String("batches all"))
                expected = {path(), 0, 0, today, today};
            else {
                s->lstBatch->setCurrentRow(2);
                expected = {path(), 2, second, today, today};
            }
        } else if (which.startsWith(QLatin1String("statement"))) {
            open(3, eRptTenantSOA);
            s->m_lngPersonID = t.tenantId;
            const bool january = which.endsWith(QLatin1String("January"));
            // January and December are the two ends of the box: index 0 has to give month 1 and
            // index 11 month 12.
            s->cboMonths->setCurrentIndex(january ? 0 : 11);
            s->eqeSOAYear->setText(QStringLiteral("2024 "));
            // The tenant comes before the path for this kind. The month goes both as a name and as
            // a number, and the year is trimmed and turned into a number.
            expected = {t.tenantId, path(), january ? QStringLiteral("January") : QStringLiteral("December"),
                        january ? 1 : 12, 2024};
        } else if (which == QLatin1String("receipt with statement")) {
            open(10, eRptPaymentRecState);
            s->m_lngDocumentID = 77;
            expected = {77, path(), 34};
        } else if (which == QLatin1String("property list")) {
            open(0, eRptPropertyList);
            expected = {path(), 1};
        } else if (which == QLatin1String("property assets")) {
            open(0, eRptPropertyAsset);
            expected = {path(), true, 0};
        } else if (which == QLatin1String("ledger tenant above 32767")) {
            open(3, eRptTenantLedger);
            // Does not fit a signed 16-bit integer, whose largest value is 32767, and still has to
            // arrive unchanged.
            s->m_lngPersonID = 40000;
            s->cboTentRange->setCurrentIndex(3);
            expected = {path(), 40000, 3};
        } else if (which == QLatin1String("arrears")) {
            open(4, eRptArrears);
            s->cboArrType->setCurrentIndex(2);
            expected = {path(), 2, 0, 0, 0, today};
        } else if (which == QLatin1String("wait list")) {
            open(12, eRptWaitList);
            s->cboWLPriority->setCurrentIndex(3);
            expected = {path(), 0, 3};
        }
        // Stays null when a name in the data table has no branch above, so a misspelt case fails
        // here instead of crashing on the next line.
        QVERIFY(s);
        s->Print_Report(true, false);
        // Comparing titles rather than a count makes a failure name the box that appeared.
        QCOMPARE(f.dialogs.titles(), QStringList());
        QCOMPARE(f.calls.size(), 1);
        QCOMPARE(f.calls[0].kind, kind);
        // The two flags given to Print_Report close the argument list of each kind, so they are
        // added once here instead of in each branch.
        expected << true << false;
        QCOMPARE(f.calls[0].arguments, expected);
    }

    void notAvailableKindsShowTheirBox_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("kind");
        QTest::newRow("applicant details") << 2 << int(eRptApplicantDetail);
        QTest::newRow("tenant details") << 3 << int(eRptTenantDetail);
        QTest::newRow("rent summary") << 5 << int(eRptRentSummary);
    }
    void notAvailableKindsShowTheirBox()
    {
        QFETCH(int, group);
        QFETCH(int, kind);
        SelectorFixture f;
        // With the recorder in place, a call that slipped through would show up in f.calls instead
        // of running a report.
        f.record(kind);
        frmReport &s = f.openOn(group, kind);
        s.Print_Report(true, false);
        QVERIFY(f.calls.isEmpty());
        QCOMPARE(f.dialogs.count(), 1);
        QCOMPARE(f.dialogs.last().title, QStringLiteral("NotAvailable"));
        QCOMPARE(f.dialogs.last().text, QStringLiteral("Selected Report is not available at this time"));
        QCOMPARE(f.dialogs.last().icon, Dialogs::Icon::Critical);
    }

    void kindsWithoutAReportDoNothing_data()
    {
        QTest::addColumn<int>("kind");
        for (int kind : {10, 11, 14, 37, 40, 53, -1})
            QTest::addRow("kind %d", kind) << kind;
    }
    // These kinds stay silent, unlike those in notAvailableKindsShowTheirBox. Both preview and
    // plain printing are tried.
    void kindsWithoutAReportDoNothing()
    {
        QFETCH(int, kind);
        SelectorFixture f;
        f.record(kind);
        frmReport &s = f.openOn(9, kind);
        s.Print_Report(true, false);
        s.Print_Report(false, false);
        QVERIFY(f.calls.isEmpty());
        QCOMPARE(f.dialogs.count(), 0);
    }

    // What cannot be read is reported once, and nothing is called with half its arguments.
    void unreadableCriteriaCallNothing_data()
    {
        QTest::addColumn<QString>("which");
        // The error number expected at the start of the box's text. Text that is not a number and
        // a number too large for 16 bits give different ones: "20x4" gives 13 and 99999 gives 6.
        QTest::addColumn<int>("number");
        QTest::newRow("empty year") << "empty year" << 13;
        QTest::newRow("year 20x4") << "year 20x4" << 13;
        QTest::newRow("year beyond 16 bits") << "year 99999" << 6;
        QTest::newRow("empty batch list") << "empty batch list" << 381;
        QTest::newRow("no month chosen") << "no month chosen" << 381;
        QTest::newRow("payment type beyond 16 bits") << "payment type 40000" << 6;
        QTest::newRow("no entry chosen") << "no entry chosen" << 9;
    }
    void unreadableCriteriaCallNothing()
    {
        QFETCH(QString, which);
        QFETCH(int, number);
        SelectorFixture f;
        // Gives the month box an entry, so that the payment type case can choose a month and fail
        // on the payment type alone.
        QVERIFY(exec(f.conn(), QStringLiteral("INSERT INTO [RentsDone] ([PMYear],[May]) VALUES ('2023',1);")));
        optionRow(f.conn(), QStringLiteral("PaymentType"), QStringLiteral("CSH"), QStringLiteral("Cash"));
        frmReport *s = nullptr;
        int kind = 0;
        if (which.startsWith(QLatin1String("year")) || which == QLatin1String("empty year")) {
            kind = eRptTenantSOA;
            f.record(kind);
            s = &f.openOn(3, kind);
            s->m_lngPersonID = 5;
            s->eqeSOAYear->setText(which == QLatin1String("empty year") ? QStringLiteral("  ")
                                   : which.endsWith(QLatin1String("20x4")) ? QStringLiteral("20x4")
                                                                           : QStringLiteral("99999"));
        } else if (which == QLatin1String("empty batch list")) {
            kind = eRptExportRent;
            f.record(kind);
            s = &f.openOn(7, kind);
            QCOMPARE(s->lstBatch->count(), 0);
            // The menu would be off here, so Print_Report is called directly below to show that it
            // also copes by itself with a list that has no lines.
            QVERIFY(!SelectorFixture::commandsOn(*s));
        } else if (which == QLatin1String("no month chosen")) {
            // The month box has an entry but none is chosen on opening, and the test leaves it so.
            kind = eRptRent;
            f.record(kind);
            s = &f.openOn(5, kind);
        } else if (which == QLatin1String("payment type 40000")) {
            kind = eRptRentPay;
            f.record(kind);
            s = &f.openOn(5, kind);
            s->cboRentFrom->setCurrentIndex(0);
            // Replaces the key behind the Cash entry with a value above 32767, which saves
            // inserting thousands of rows to reach such an id.
            s->cboRentPayType->setItemData(1, 40000);
            s->cboRentPayType->setCurrentIndex(1);
        } else {
            kind = eRptConfigUser;
            f.record(kind);
            // Two entries, with no row chosen by the test. The kind is then set by hand, so
            // Print_Report knows what to print but finds no entry to take it from.
            f.list(8, {{QStringLiteral("A"), kind}, {QStringLiteral("B"), kind}});
            s = &f.open(8);
            s->m_enmWhichReport = kind;
        }
        // Drops any box raised while the form was opening, so the count below covers printing
        // alone.
        f.dialogs.clear();
        s->Print_Report(false, false);
        QVERIFY(f.calls.isEmpty());
        QCOMPARE(f.dialogs.count(), 1);
        QCOMPARE(f.dialogs.last().title, QStringLiteral("Reporting Error"));
        QVERIFY2(f.dialogs.last().text.startsWith(QString::number(number) + QStringLiteral(": ")),
                 qPrintable(f.dialogs.last().text));
        QVERIFY(f.dialogs.last().text.contains(QStringLiteral("In Procedure: DWK Report.frmReport.Print_Report.")));
    }

    // No recorder is used here. The kind's own procedure runs and passes a PrintCall on to the
    // procedure named Print_PaymentReceipt, which must still see the statement kind rather than
    // that of a plain receipt.
    void receiptKeepsItsOwnKindOnTheWayToItsProcedure()
    {
        SelectorFixture f;
        QList<PrintCall> received;
        Print_Procedure(QStringLiteral("Print_PaymentReceipt")) = [&](PrintCall &c) { received << c; };
        frmReport &s = f.openOn(10, eRptPaymentRecState);
        s.m_lngDocumentID = 41;
        // The first flag arrives as preview and the second as exportIt.
        s.Print_Report(false, true);
        // Reset before the checks, because a failing QCOMPARE returns from the function at once.
        // The handler would then stay registered with a reference to a list that no longer exists.
        Print_Procedure(QStringLiteral("Print_PaymentReceipt")) = nullptr;
        QCOMPARE(received.size(), 1);
        QCOMPARE(received[0].kind, int(eRptPaymentRecState));
        QCOMPARE(received[0].id, 41);
        QVERIFY(received[0].exportIt);
        QVERIFY(!received[0].preview);
    }

    void customEntryWithAMissingFileSaysSelectedReport()
    {
        SelectorFixture f;
        // The list entry points to Chosen.rpt in the fixture's report folder, and the test does
        // not create that file.
        frmReport &s = f.openOn(9, eRptCustom);
        // Goes through the menu as a user would. A disabled action ignores trigger(), so this also
        // relies on the custom kind leaving the commands on.
        s.mnuFilePreview->trigger();
        QCOMPARE(f.dialogs.count(), 1);
        QCOMPARE(f.dialogs.last().title, QStringLiteral("Report Not Found"));
        QVERIFY(f.dialogs.last().text.startsWith(QStringLiteral("The selected Report could not be found.")));
    }
};

TENMORA_TEST(tst_SelectorDispatch)
#include "tst_SelectorDispatch.moc"
