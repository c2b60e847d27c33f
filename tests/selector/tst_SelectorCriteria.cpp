/*
 * Drives the report selector form and checks what each kind of report shows: its criteria frame,
 * the entries and defaults of its boxes, and whether the preview command is enabled. Rows a test
 * needs go into the database before the form opens, because the form fills its boxes from those
 * tables. Choosing a list entry then brings up that kind's frame, and changing a widget makes the
 * form judge again whether the criteria are complete. Some tests plant values straight into the
 * form's members or text boxes, to see whether a later choice clears or keeps them.
 */
#include "SelectorFixture.h"
#include "tests/support/TestRegistry.h"

#include "common/DisplayHelpers.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/EditBox.h"
#include "report/core/pmrWhichReport.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QStackedWidget>
#include <QtTest>

using namespace modReport;
using namespace dbtest;

namespace {

// Keeps the order of the entries, so comparing the result checks the sorting as well as the
// content.
QStringList texts(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

QStringList texts(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Collects the keys behind the entries, which can differ from their texts: "2024 - March" carries
// 202403.
QVariantList itemData(const QComboBox *box)
{
    QVariantList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemData(i);
    return out;
}

// Returns the result of insertRow, which callers compare with the key stored behind a list entry.
// Number and date are variants so that a test can pass a plain date or one with a time of day.
int batch(data::Connection &c, const QString &type, const QVariant &number, const QVariant &date)
{
    return insertRow(c, QStringLiteral("APBatch"),
                     {{QStringLiteral("BaType"), type}, {QStringLiteral("BaNumber"), number}, {QStringLiteral("BaDate"), date}});
}

}

// Qt Test runs the private slots, and a slot ending in _data supplies the rows for the slot of the
// same name. Each test builds its own SelectorFixture as a local, so its form is closed again
// before the next test starts.
class tst_SelectorCriteria : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The frame each kind shows and whether its commands start on.
    void setUpByKind_data()
    {
        // The commands column is the state right after the kind is chosen, before any criterion is
        // touched. It is true where the defaults already make a complete report, and false where
        // the user still has to pick something.
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("frame");
        QTest::addColumn<bool>("commands");
        QTest::newRow("property custom") << 0 << 0 << "fraProperty" << true;
        QTest::newRow("property list") << 0 << int(eRptPropertyList) << "fraProperty" << true;
        QTest::newRow("property details") << 0 << int(eRptPropertyDetail) << "fraProperty" << false;
        QTest::newRow("property assets") << 0 << int(eRptPropertyAsset) << "fraProperty" << true;
        QTest::newRow("unit list") << 1 << int(eRptUnitList) << "fraUnit" << true;
        QTest::newRow("unit details") << 1 << int(eRptUnitDetail) << "fraUnit" << false;
        QTest::newRow("applicant list") << 2 << int(eRptApplicantList) << "fraApplicant" << true;
        QTest::newRow("offers") << 2 << int(eRptOffer) << "fraApplicant" << false;
        QTest::newRow("tenant list") << 3 << int(eRptTenantList) << "fraTenant" << true;
        QTest::newRow("tenant ledger") << 3 << int(eRptTenantLedger) << "fraTenant" << false;
        QTest::newRow("mailing labels") << 3 << int(eRptTenantMailLabels) << "fraTenantLabels" << false;
        QTest::newRow("statement") << 3 << int(eRptTenantSOA) << "fraTenantSOA" << false;
        QTest::newRow("arrears") << 4 << int(eRptArrears) << "fraArrears" << true;
        QTest::newRow("rents") << 5 << int(eRptRent) << "fraRent" << false;
        QTest::newRow("rent roll") << 5 << int(eRptRentRoll) << "fraRent" << false;
        QTest::newRow("pre-rent roll") << 5 << int(eRptPreRentRoll) << "fraPreRent" << true;
        QTest::newRow("PAP PDC") << 5 << int(eRptPreRentPAPPDC) << "fraPreRentPAPPDC" << true;
        QTest::newRow("rent details") << 5 << int(eRptRentDetail) << "fraRentDetail" << true;
        // No batch is inserted for this row, so the batch list stays empty and the commands stay
        // off.
        QTest::newRow("batches none today") << 7 << int(eRptExportRent) << "fraPost" << false;
        // An empty frame name stands for fraNone, the page for kinds without criteria.
        QTest::newRow("still to export") << 7 << int(eRptRentsToBeExported) << "" << true;
        QTest::newRow("configuration") << 8 << int(eRptConfigUser) << "" << true;
        QTest::newRow("receipt") << 10 << int(eRptPaymentReceipt) << "fraReceipt" << false;
        QTest::newRow("wait list") << 12 << int(eRptWaitList) << "fraWaitList" << true;
    }
    void setUpByKind()
    {
        QFETCH(int, group);
        QFETCH(int, kind);
        QFETCH(QString, frame);
        QFETCH(bool, commands);
        SelectorFixture f;
        optionRow(f.conn(), QStringLiteral("PaymentType"),
                  QStringLiteral("CSH"), QStringLiteral("Cash"));
        // The pre-rent roll raises a message box when it finds no optional fields, which would
        // break the dialog count at the end of this test.
        insertRow(f.conn(), QStringLiteral("OptionalFields"),
                  {{QStringLiteral("Name"), QStringLiteral("Parking")}, {QStringLiteral("TableFrom"), 1}});
        // Two entries, so the choice is the user's and the commands follow the kind alone.
        f.list(group, {{QStringLiteral("Chosen"), kind}, {QStringLiteral("Other"), 0}});
        frmReport &s = f.open(group);
        s.lstReports->setCurrentRow(0);
        QWidget *current = s.stkFrames->currentWidget();
        // fraNone is turned into an empty name here, to match the rows with no frame.
        QCOMPARE(current == s.fraNone ? QString() : current->objectName(), frame);
        QCOMPARE(SelectorFixture::commandsOn(s), commands);
        QCOMPARE(f.dialogs.count(), 0);
    }

    // The three rent kinds share the same boxes, so this walks from one to the next and checks
    // that each refills them with its own entries.
    void rentKindsStartWithTheirLists()
    {
        SelectorFixture f;
        // A month is listed when its column holds 1. December is NULL in this row and is left out,
        // as are the columns not set at all. The 2025 row further down has no month, so it gives
        // the month list nothing, but its year still appears in the rent roll.
        QVERIFY(exec(f.conn(), QStringLiteral("INSERT INTO [RentsDone] ([PMYear],[January],[March],[December]) VALUES ('2023',1,1,NULL);")));
        QVERIFY(exec(f.conn(), QStringLiteral("INSERT INTO [RentsDone] ([PMYear],[March]) VALUES ('2024',1);")));
        QVERIFY(exec(f.conn(), QStringLiteral("INSERT INTO [RentsDone] ([PMYear]) VALUES ('2025');")));
        f.list(5, {{QStringLiteral("Rents"), eRptRent}, {QStringLiteral("Roll"), eRptRentRoll},
                   {QStringLiteral("Payments"), eRptRentPay}});
        frmReport &s = f.open(5);
        s.lstReports->setCurrentRow(0);
        // Newest first, by year and then by month within the year. The key is the year times 100
        // plus the month: 2024 * 100 + 3 = 202403.
        QCOMPARE(texts(s.cboRentFrom), (QStringList{"2024 - March", "2023 - March", "2023 - January"}));
        QCOMPARE(itemData(s.cboRentFrom), (QVariantList{202403, 202303, 202301}));
        // No month is preselected, which is why the commands are still off below.
        QCOMPARE(s.cboRentFrom->currentIndex(), -1);
        QCOMPARE(texts(s.cboRentOrder), (QStringList{"Tenant Number", "Last Name", "Rent Amount", "Payment Date"}));
        QCOMPARE(s.cboRentOrder->currentText(), QStringLiteral("Tenant Number"));
        QVERIFY(!s.cboRentPayType->isEnabled());
        QVERIFY(!SelectorFixture::commandsOn(s));
        // Choosing a month completes the criteria.
        s.cboRentFrom->setCurrentIndex(1);
        QVERIFY(SelectorFixture::commandsOn(s));

        // The rent roll fills the same box with whole years, with 0 as the key of "All". 2025 is
        // offered although none of its months is marked.
        s.lstReports->setCurrentRow(1);
        QCOMPARE(texts(s.cboRentFrom), (QStringList{"All", "2025", "2024", "2023"}));
        QCOMPARE(itemData(s.cboRentFrom), (QVariantList{0, 2025, 2024, 2023}));
        QCOMPARE(texts(s.cboRentOrder), (QStringList{"Unit Number", "Last Name"}));
        QCOMPARE(s.cboRentOrder->currentText(), QStringLiteral("Unit Number"));
        QVERIFY(!SelectorFixture::commandsOn(s));

        // The payment type box was disabled for the rents kind above and is opened for rent
        // payments.
        s.lstReports->setCurrentRow(2);
        QVERIFY(s.cboRentPayType->isEnabled());
        QCOMPARE(s.cboRentPayType->currentText(), QStringLiteral("All"));
    }

    void paymentTypesShowCodesOrNames_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<QStringList>("shown");
        // Cheque is inserted without a code, so the codes option shows an empty text for it, but
        // the entry is kept.
        QTest::newRow("codes") << 0 << QStringList{"All", "CSH", ""};
        QTest::newRow("names") << 1 << QStringList{"All", "Cash", "Cheque"};
    }
    void paymentTypesShowCodesOrNames()
    {
        QFETCH(int, option);
        QFETCH(QStringList, shown);
        SelectorFixture f;
        optionRow(f.conn(), QStringLiteral("PaymentType"), QStringLiteral("CSH"), QStringLiteral("Cash"));
        // Active is 0 here, yet the type is still expected in the list.
        const int cheque = insertRow(f.conn(), QStringLiteral("PaymentType"), {{QStringLiteral("Name"), QStringLiteral("Cheque")}, {QStringLiteral("Active"), 0}});
        // Set before the form opens, because the list is compared straight after opening, with no
        // refresh in between.
        QVERIFY(exec(f.conn(), QStringLiteral("UPDATE [Defaults] SET [G_Option] = ?;"), {option}));
        frmReport &s = f.open(5);
        QCOMPARE(texts(s.cboRentPayType), shown);
        // Entry 2 follows "All" and Cash. Its key has to be the id of the row even when its text
        // is empty, since the text alone could not identify it.
        QCOMPARE(s.cboRentPayType->itemData(2).toInt(), cheque);
    }

    void batchesOfTheTypeBetweenTheDates()
    {
        SelectorFixture f;
        // Has to agree with the format passed to Display_Date in the expected text below.
        QVERIFY(exec(f.conn(), QStringLiteral("UPDATE [Defaults] SET [G_DateFormat] = 4;")));
        const QDate today = QDate::currentDate();
        // The time of day shows that a batch from the afternoon of the last day still falls within
        // the range. Comparing it with midnight of that day would drop it.
        const int todays = batch(f.conn(), QStringLiteral("Payment Receipt"), 12, QDateTime(today, QTime(14, 30)));
        // Ten days old, so it stays out of the list until the start date is moved back.
        const int older = batch(f.conn(), QStringLiteral("Payment Receipt"), 11, today.addDays(-10));
        batch(f.conn(), QStringLiteral("Rent Invoice"), 13, today);
        frmReport &s = f.openOn(7, eRptExportPayment);
        QCOMPARE(texts(s.lstBatch), (QStringList{"All", QStringLiteral("12 - ") + Display_Date(today, 4)}));
        QCOMPARE(s.lstBatch->currentRow(), 0);
        QCOMPARE(s.lstBatch->item(1)->data(Qt::UserRole).toInt(), todays);
        QVERIFY(SelectorFixture::commandsOn(s));
        // Closing the calendar of either date relists the batches between them.
        s.dtpExport[0]->setDate(today.addDays(-30));
        // setDate() does not emit editingFinished, so the test emits it in place of a user leaving
        // the box.
        Q_EMIT s.dtpExport[0]->editingFinished();
        QCOMPARE(s.lstBatch->count(), 3);
        QCOMPARE(s.lstBatch->item(1)->data(Qt::UserRole).toInt(), older);
    }

    void batchWithoutADateShowsItsNumberAlone()
    {
        SelectorFixture f;
        // This date counts as no date, so the entry ends after the dash instead of showing 1899.
        batch(f.conn(), QStringLiteral("Credit Note"), 5, QDate(1899, 12, 31));
        frmReport &s = f.openOn(7, eRptExportCreditNote);
        // Moves the start before the stored date, as the batch would otherwise lie outside the
        // range and not be listed.
        s.dtpExport[0]->setDate(QDate(1899, 12, 1));
        Q_EMIT s.dtpExport[0]->editingFinished();
        QCOMPARE(texts(s.lstBatch), (QStringList{"All", "5 - "}));
    }

    void unitListFollowsTheProperty()
    {
        SelectorFixture f;
        // The namespace has to be spelled out: inside a QObject class, plain property() finds the
        // member QObject::property first.
        const int withUnits = dbtest::property(f.conn(), QStringLiteral("A"));
        const int empty = dbtest::property(f.conn(), QStringLiteral("B"));
        const int first = unit(f.conn(), withUnits, QStringLiteral("101"));
        // A unit whose name is only blanks is left out of the list, as the expected texts below
        // show.
        unit(f.conn(), withUnits, QStringLiteral("  "));
        QVERIFY(exec(f.conn(), QStringLiteral("UPDATE [Unit] SET [UOrder] = [ID];")));
        f.list(1, {{QStringLiteral("Unit List"), eRptUnitList}, {QStringLiteral("Unit Details"), eRptUnitDetail}});
        frmReport &s = f.open(1);
        s.lstReports->setCurrentRow(0);
        QCOMPARE(s.cboUnitProperty->currentText(), QStringLiteral("All"));
        // The unit list takes a property but no single unit. Choosing a property therefore leaves
        // the unit box empty and disabled, while the commands stay on.
        s.cboUnitProperty->setCurrentIndex(1);
        QVERIFY(SelectorFixture::commandsOn(s));
        QCOMPARE(s.lstUnit->count(), 0);
        QVERIFY(!s.lstUnit->isEnabled());

        // Moving to the details kind drops the property chosen for the list kind, so the user has
        // to choose again before the commands come on.
        s.lstReports->setCurrentRow(1);
        QCOMPARE(s.cboUnitProperty->currentIndex(), -1);
        QVERIFY(!SelectorFixture::commandsOn(s));
        // Looked up by id, so the test does not depend on the position of the property in the box,
        // which can change with the kind.
        s.cboUnitProperty->setCurrentIndex(s.cboUnitProperty->findData(withUnits));
        QCOMPARE(texts(s.lstUnit), (QStringList{"All", "101"}));
        QCOMPARE(s.lstUnit->item(1)->data(Qt::UserRole).toInt(), first);
        QCOMPARE(s.lstUnit->currentRow(), 0);
        QVERIFY(SelectorFixture::commandsOn(s));
        // A property without units leaves the list empty, without even an "All" line, so there is
        // nothing to print and the commands go off again.
        s.cboUnitProperty->setCurrentIndex(s.cboUnitProperty->findData(empty));
        QCOMPARE(s.lstUnit->count(), 0);
        QVERIFY(!SelectorFixture::commandsOn(s));
    }

    void propertyChoiceTurnsTheCommandsOn()
    {
        SelectorFixture f;
        dbtest::property(f.conn(), QStringLiteral("A"));
        frmReport &s = f.openOn(0, eRptPropertyDetail);
        QVERIFY(!SelectorFixture::commandsOn(s));
        // The details kind offers no "All": the one property is the only entry, and it is not
        // preselected.
        QCOMPARE(texts(s.cboPropProperty), QStringList{"Maple Court A"});
        s.cboPropProperty->setCurrentIndex(0);
        QVERIFY(SelectorFixture::commandsOn(s));
    }

    void arrearsTenantChoiceSwapsTheRows()
    {
        SelectorFixture f;
        frmReport &s = f.openOn(4, eRptArrears);
        // A tenant left over from an earlier choice. Switching to a single tenant has to reset it,
        // or the report could run for someone the user has not picked this time.
        s.m_lngPersonID = 12;
        s.cboArrTenant->setCurrentIndex(1);
        QVERIFY(s.txtArTentNum->isVisible());
        QVERIFY(!s.cboARProperty->isVisible());
        QCOMPARE(s.txtArTentNum->text(), QString());
        QCOMPARE(s.m_lngPersonID, 0);
        QVERIFY(!SelectorFixture::commandsOn(s));
        // Back at the first entry, the property row returns with "All" chosen. That is complete in
        // itself, so the commands come on without a tenant.
        s.cboArrTenant->setCurrentIndex(0);
        QVERIFY(!s.txtArTentNum->isVisible());
        QVERIFY(s.cboARProperty->isVisible());
        QCOMPARE(s.cboARProperty->currentText(), QStringLiteral("All"));
        QVERIFY(SelectorFixture::commandsOn(s));
    }

    // The boxes open in turn: a choice in one enables the next, and the ones after that stay
    // closed.
    void optionalFieldsOpenOneAfterAnother()
    {
        SelectorFixture f;
        // "Old" is inserted as inactive and must not be offered, so each box lists only the other
        // two names.
        for (const char *name : {"Parking", "Balcony", "Old"})
            insertRow(f.conn(), QStringLiteral("OptionalFields"),
                      {{QStringLiteral("Name"), QLatin1String(name)}, {QStringLiteral("TableFrom"), 1},
                       {QStringLiteral("Active"), QLatin1String(name) == QLatin1String("Old") ? 0 : 1}});
        frmReport &s = f.openOn(5, eRptPreRentRoll);
        for (QComboBox *box : s.cboOpt)
            QCOMPARE(texts(box), (QStringList{"Parking", "Balcony"}));
        QVERIFY(s.cboOpt[0]->isEnabled());
        QVERIFY(!s.cboOpt[1]->isEnabled());
        s.cboOpt[0]->setCurrentIndex(1);
        QVERIFY(s.cboOpt[1]->isEnabled());
        QVERIFY(!s.cboOpt[2]->isEnabled());
        // Chosen again, the pre-rent roll starts over.
        s.lstReports->clearSelection();
        // Row 0 is still the current row after clearSelection(), but it is no longer selected, so
        // setting it again changes the selection. Without the clearing, nothing would change and
        // the form would not be set up afresh.
        s.lstReports->setCurrentRow(0);
        QVERIFY(!s.cboOpt[1]->isEnabled());
        // Two entries rather than four: the box is emptied before it is filled again.
        QCOMPARE(s.cboOpt[0]->count(), 2);
    }

    void noOptionalFieldsIsSaid()
    {
        SelectorFixture f;
        frmReport &s = f.openOn(5, eRptPreRentRoll);
        // One message for the whole frame, not one for each of the optional field boxes. It
        // appears on choosing the kind, before anything is printed.
        QCOMPARE(f.dialogs.count(), 1);
        QCOMPARE(f.dialogs.last().title, QStringLiteral("No Optional Fields Found"));
        QCOMPARE(f.dialogs.last().text, QStringLiteral("There are currently no Unit Optional Fields\r\nentered in the database."));
        QCOMPARE(s.cboOpt[0]->count(), 0);
        // The tenant box starts at "All", so the report can run.
        QCOMPARE(s.cboTenant->currentText(), QStringLiteral("All"));
        QVERIFY(SelectorFixture::commandsOn(s));
    }

    void labelsRowsFollowTheTenantChoice_data()
    {
        // The choice is the index in the tenants box. A single tenant shows only the start box, a
        // range shows both, and either one needs a tenant before the commands come on.
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("start");
        QTest::addColumn<bool>("end");
        QTest::addColumn<bool>("commands");
        QTest::newRow("all current") << 0 << false << false << true;
        QTest::newRow("single") << 1 << true << false << false;
        QTest::newRow("range") << 2 << true << true << false;
    }
    void labelsRowsFollowTheTenantChoice()
    {
        QFETCH(int, choice);
        QFETCH(bool, start);
        QFETCH(bool, end);
        QFETCH(bool, commands);
        SelectorFixture f;
        frmReport &s = f.openOn(3, eRptTenantMailLabels);
        QCOMPARE(s.cboTenants->currentIndex(), -1);
        QVERIFY(!SelectorFixture::commandsOn(s));
        // The two flags tell the labels frame from the statement frame. statementStartsAtThisMonth
        // checks the opposite pair.
        QVERIFY(s.m_blnLabelsFrame);
        QVERIFY(!s.m_blnStatementFrame);
        // Planted to show that the start box is emptied when it comes into view. For "all current"
        // it stays hidden and its text is not checked.
        s.txtStartTenant->setText(QStringLiteral("OLD"));
        s.cboTenants->setCurrentIndex(choice);
        QCOMPARE(s.txtStartTenant->isVisible(), start);
        QCOMPARE(s.txtEndTenant->isVisible(), end);
        if (start)
            QCOMPARE(s.txtStartTenant->text(), QString());
        QCOMPARE(SelectorFixture::commandsOn(s), commands);
    }

    // Unlike the labels, this frame keeps the text of a tenant box when the box comes into view:
    // T1 is typed while the box is hidden and is still there afterwards.
    void rentDetailRangeNeedsBothTenants()
    {
        SelectorFixture f;
        frmReport &s = f.openOn(5, eRptRentDetail);
        QCOMPARE(s.cboRepOpt->currentText(), QStringLiteral("Multiple Tenants Per Page"));
        QVERIFY(!s.txtFromTenant->isVisible());
        s.txtFromTenant->setText(QStringLiteral("T1"));
        s.cboTenOpt->setCurrentIndex(1);
        QVERIFY(s.txtFromTenant->isVisible());
        QCOMPARE(s.txtFromTenant->text(), QStringLiteral("T1"));
        QVERIFY(!SelectorFixture::commandsOn(s));
        s.txtToTenant->setText(QStringLiteral("T4"));
        QVERIFY(SelectorFixture::commandsOn(s));
        // Blanks count as an empty box, so the commands go off again.
        s.txtToTenant->setText(QStringLiteral("  "));
        QVERIFY(!SelectorFixture::commandsOn(s));
    }

    void waitListNeedsBothChoices()
    {
        SelectorFixture f;
        frmReport &s = f.openOn(12, eRptWaitList);
        QCOMPARE(texts(s.cboWLPriority), (QStringList{"All", "Special", "Transfer", "Chronological"}));
        QVERIFY(SelectorFixture::commandsOn(s));
        // The frame starts complete on its defaults. Clearing the property shows that having no
        // choice is not the same as choosing "All".
        s.cboWLProperty->setCurrentIndex(-1);
        QVERIFY(!SelectorFixture::commandsOn(s));
    }

    void datesWithinNeedAChosenTenant()
    {
        SelectorFixture f;
        frmReport &s = f.openOn(3, eRptTenantLedger);
        QVERIFY(s.cboTentRange->isVisible());
        s.cboTentRange->setCurrentIndex(1);
        QVERIFY(!SelectorFixture::commandsOn(s));
        // Beyond 32767, so the id must not pass through a 16-bit integer on its way.
        s.m_lngPersonID = 40000;
        // Assigning the member sends no signal, so the form notices the tenant only when the range
        // changes. Setting index 1 again would change nothing, hence index 2.
        s.cboTentRange->setCurrentIndex(2);
        QVERIFY(SelectorFixture::commandsOn(s));
    }

    void papMonthsAndYearsStartAtToday()
    {
        SelectorFixture f;
        frmReport &s = f.openOn(5, eRptPreRentPAPPDC);
        QCOMPARE(s.cboPAPMonth->count(), 12);
        // The box counts from 0 and months from 1, so January is index 0 and December index 11.
        QCOMPARE(s.cboPAPMonth->currentIndex(), QDate::currentDate().month() - 1);
        const int year = QDate::currentDate().year();
        QCOMPARE(texts(s.cboPAPYear), (QStringList{QString::number(year), QString::number(year + 1)}));
        QCOMPARE(s.cboPAPYear->currentIndex(), 0);
    }

    void statementStartsAtThisMonth()
    {
        SelectorFixture f;
        frmReport &s = f.openOn(3, eRptTenantSOA);
        QCOMPARE(s.cboMonths->currentIndex(), QDate::currentDate().month() - 1);
        QCOMPARE(s.eqeSOAYear->text(), QString::number(QDate::currentDate().year()));
        QVERIFY(s.m_blnStatementFrame);
        QVERIFY(!s.m_blnLabelsFrame);
        // Month and year have defaults but the tenant has not, so the commands stay off.
        QVERIFY(!SelectorFixture::commandsOn(s));
    }

    void anotherDocumentKindForgetsTheDocument()
    {
        SelectorFixture f;
        f.list(10, {{QStringLiteral("Payments"), eRptPaymentReceipt}, {QStringLiteral("Statement"), eRptPaymentRecState},
                    {QStringLiteral("Prepayments"), eRptPrepayReceipt}});
        frmReport &s = f.open(10);
        s.lstReports->setCurrentRow(0);
        QCOMPARE(s.lblReceipt->text(), QStringLiteral("Payment Number"));
        QCOMPARE(s.qvbReceipt->toolTip(), QStringLiteral("Payment Finder"));
        // The document is planted directly instead of being picked through the finder, so the
        // commands have to be switched on by hand as well.
        s.m_lngDocumentID = 9;
        s.txtReceipt->setText(QStringLiteral("P-9"));
        s.Enable_Commands(true);
        // The same kind of document keeps the choice.
        s.lstReports->setCurrentRow(1);
        QCOMPARE(s.m_lngDocumentID, 9);
        QVERIFY(SelectorFixture::commandsOn(s));
        // A prepayment number belongs to another kind of document. The id and the text are
        // cleared, so that 9 cannot be taken for the id of a prepayment.
        s.lstReports->setCurrentRow(2);
        QCOMPARE(s.lblReceipt->text(), QStringLiteral("Prepayment Number"));
        QCOMPARE(s.m_lngDocumentID, 0);
        QCOMPARE(s.txtReceipt->text(), QString());
        QVERIFY(!SelectorFixture::commandsOn(s));
    }
};

// The .moc file included below is needed because the Q_OBJECT class is defined in this source
// file: its meta-object code has to be compiled together with it.
TENMORA_TEST(tst_SelectorCriteria)
#include "tst_SelectorCriteria.moc"
