/*
 * Turns the state of the criteria boxes into an argument list and calls the procedure registered
 * for the chosen report kind. Print_Report first settles a typed document number, then turns away
 * kinds and states that cannot run, and has readArguments collect the values in the order the kind
 * needs. While reading, a Reader remembers the first criterion that has no usable value; that
 * error is then reported and no procedure is called.
 */
#include "report/core/frmReport.h"

#include "platform/ui/EditBox.h"
#include "report/core/ReportDispatch.h"
#include "report/core/ReportList.h"
#include "report/core/modGlobal.h"
#include "report/core/pmrWhichReport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include "platform/ui/WaitCursor.h"

using namespace modReport;

namespace {

// A criterion that cannot be read: the error the dispatch reports instead of calling anything.
struct ReadError
{
    qint32 number;
    const char *description;
};
const ReadError NoEntry{9, "Subscript out of range"};
const ReadError NoLine{381, "Invalid property array index"};
const ReadError NotANumber{13, "Type mismatch"};
const ReadError TooLarge{6, "Overflow"};

// Keeps the first error and lets reading go on with 0 or the value as it is, so a whole argument
// line can be written in one go and checked once at its end.
struct Reader
{
    std::optional<ReadError> error;

    qint32 data(const QComboBox *box)
    {
        // Used where a choice is required. position is the counterpart that passes -1 on without
        // an error.
        if (box->currentIndex() < 0) {
            error = error.value_or(NoLine);
            return 0;
        }
        return box->currentData().toInt();
    }
    qint32 data(const QListWidget *list)
    {
        // The current row can outlast the selection, so both are tested before the item is used.
        if (list->selectedItems().isEmpty() || list->currentRow() < 0) {
            error = error.value_or(NoLine);
            return 0;
        }
        return list->currentItem()->data(Qt::UserRole).toInt();
    }
    // A 16-bit value: anything larger is an overflow, never a cut value.
    qint32 small(qint32 value)
    {
        // The value is returned unchanged even when too large: 40000 comes back as 40000, and the
        // stored error is what prevents the call.
        if (value < -32768 || value > 32767)
            error = error.value_or(TooLarge);
        return value;
    }
    qint32 year(const QString &text)
    {
        bool ok = false;
        const qlonglong value = text.trimmed().toLongLong(&ok);
        if (!ok) {
            error = error.value_or(NotANumber);
            return 0;
        }
        // Bounded before narrowing, since 4294969296 cut to 32 bits would pass as the year 2000.
        // It becomes 100000 instead, which small reports as an overflow.
        return small(static_cast<qint32>(qBound(qlonglong(-100000), value, qlonglong(100000))));
    }
};

int position(const QComboBox *box) { return box->currentIndex(); }
int position(const QListWidget *list) { return list->selectedItems().isEmpty() ? -1 : list->currentRow(); }

}

bool frmReport::typedDocumentChecked()
{
    // Only the receipt and invoice frames have a document box; with another frame shown there is
    // nothing to check.
    QLineEdit *box = stkFrames->currentWidget() == fraReceipt ? txtReceipt
        : stkFrames->currentWidget() == fraInvoice             ? txtInvoice
                                                               : nullptr;
    if (!box || !m_blnDocumentTyped)
        return true;
    validateDocumentBox(box);
    // The typed flag stays set when no document was found, so the next attempt looks the number up
    // again.
    if (m_lngDocumentID == 0)
        return false;
    m_blnDocumentTyped = false;
    return true;
}

void frmReport::Print_Report(bool preview, bool exportIt)
{
    // The toolbar, the menu and their shortcuts leave no box: a number typed over the chosen
    // document is looked up here first, so only the document the box shows is output.
    if (!typedDocumentChecked())
        return;
    const int kind = m_enmWhichReport;
    if (Kind_DoesNothing(kind))
        return;
    if (Kind_NotAvailable(kind)) {
        Dialogs::message(QStringLiteral("Selected Report is not available at this time"), Dialogs::Buttons::Ok,
                         Dialogs::Icon::Critical, QStringLiteral("NotAvailable"), 1, this);
        return;
    }
    // The row is needed for the location of the report file, so a kind without a selected row is
    // reported as an error.
    const int row = lstReports->selectedItems().isEmpty() ? -1 : lstReports->currentRow();
    if (row < 0 || row >= m_arrReportList.size()) {
        ReportMessenger(NoEntry.number, QLatin1String(NoEntry.description), QStringLiteral("frmReport.Print_Report"));
        return;
    }
    // A report file printed unchanged cannot be exported: refused, never printed instead.
    if (kind == eRptCustom && exportIt) {
        Dialogs::message(QStringLiteral("A custom report cannot be exported or e-mailed.\r\n"
                                        "Please preview or print it instead."),
                         Dialogs::Buttons::Ok, Dialogs::Icon::Information, QStringLiteral("Custom Report"), 1, this);
        return;
    }
    QVariantList arguments;
    bool callNothing = false;
    // On false the error has already been shown. callNothing ends the same way but without a
    // message, as when no mail label choice was made.
    if (!readArguments(kind, Resolve_ReportLocation(m_arrReportList[row].Location), preview, exportIt, &arguments,
                       &callNothing)
        || callNothing)
        return;
    // A kind with no procedure is passed over. The wait object lives until the block ends and so
    // spans the whole call.
    if (KindProcedure &procedure = Kind_Procedure(kind)) {
        WaitCursor wait(Qt::BusyCursor);
        procedure(arguments);
    }
}

bool frmReport::readArguments(int kind, const QString &path, bool preview, bool exportIt, QVariantList *arguments,
                              bool *callNothing)
{
    Reader r;
    // Number, order and type of the values form the contract with each procedure. The list is
    // untyped, so the compiler does not notice a swapped pair.
    QVariantList &a = *arguments;
    // Both position and id of the batch are passed, followed by the period that the list was
    // loaded for.
    auto batches = [&] {
        a << path << position(lstBatch) << r.data(lstBatch) << dtpExport[0]->date() << dtpExport[1]->date();
    };
    switch (kind) {
    // Returns before the two flags are added at the end. Export is a fixed false, as Print_Report
    // has already refused it.
    case eRptCustom: a << path << preview << false; return true;
    // The check box goes as the number 1 or 0 here, but as a bool and before the property for
    // eRptPropertyAsset.
    case eRptPropertyList: a << path << (chkPropActive->isChecked() ? 1 : 0); break;
    case eRptPropertyDetail:
    case eRptPropertyDetailWithTenant:
    case eRptPropertyVacantUnits: a << path << r.data(cboPropProperty); break;
    case eRptUnitList: a << path << r.data(cboUnitProperty); break;
    case eRptUnitDetail:
    // The unit comes before the property, and its id is 0 when "All" is selected.
    case eRptUnitHistory: a << path << r.data(lstUnit) << r.data(cboUnitProperty); break;
    case eRptApplicantList: a << path << position(cboApplStatus); break;
    case eRptTenantList: a << path << position(cboTentStatus) << position(cboTentOrder); break;
    case eRptOffer: a << path << m_lngPersonID; break;
    case eRptRent: a << path << r.data(cboRentProp) << r.data(cboRentFrom) << position(cboRentOrder); break;
    case eRptRentPay:
        a << path << r.small(r.data(cboRentPayType)) << r.data(cboRentProp) << r.data(cboRentFrom)
          << position(cboRentOrder);
        break;
    case eRptConfigIncome:
    case eRptConfigODSP:
    case eRptConfigOW:
    case eRptConfigProrated:
    case eRptConfigUser:
    case eRptRentsToBeExported:
    case eRptChargesToBeExported:
    case eRptCreditNotesToBeExported:
    case eRptPaymentsToBeExported:
    case eRptPrepaymentsToBeExported: a << path; break;
    case eRptExportCharge:
    case eRptExportRent:
    case eRptExportPayment:
    case eRptExportPrepayment:
    case eRptExportCreditNote: batches(); break;
    case eRptArrears:
        // m_lngPersonID is 0 for all tenants, because cboArrTenant_Click resets it.
        a << path << position(cboArrType) << position(cboArrTenant) << r.data(cboARProperty) << m_lngPersonID
          << dtpArrears->date();
        break;
    case eRptPropertyAsset: a << path << chkPropActive->isChecked() << r.data(cboPropProperty); break;
    // The year goes as the text of the box, so "All" arrives as that word and an empty choice as
    // empty text, without an error.
    case eRptRentRoll: a << path << r.data(cboRentProp) << cboRentFrom->currentText() << position(cboRentOrder); break;
    // Here the document id comes before the path. The kind is added as well, which the invoices
    // and the credit note do without.
    case eRptPaymentReceipt:
    case eRptPaymentRecState:
    case eRptPrepayReceipt:
    case eRptPrepayRecState: a << m_lngDocumentID << path << kind; break;
    case eRptRentInvoice:
    case eRptChargeInvoice:
    case eRptCreditNote: a << m_lngDocumentID << path; break;
    case eRptWaitList: a << path << r.data(cboWLProperty) << r.small(r.data(cboWLPriority)); break;
    case eRptTenantLedger: a << path << m_lngPersonID << position(cboTentRange); break;
    case eRptTenantMailLabels:
        switch (position(cboTenants)) {
        case 0: a << path << 0 << QString() << QString(); break;
        // A single tenant is passed as a range that starts and ends with the same number.
        case 1: a << path << 1 << txtStartTenant->text().trimmed() << txtStartTenant->text().trimmed(); break;
        case 2: a << path << 2 << txtStartTenant->text().trimmed() << txtEndTenant->text().trimmed(); break;
        default: *callNothing = true; return true;
        }
        break;
    case eRptTenantSOA:
        a << m_lngPersonID << path << cboMonths->currentText() << position(cboMonths) + 1
          << r.year(eqeSOAYear->text());
        break;
    case eRptPreRentRoll:
        a << path << m_lngPersonID;
        // Adds one text for each optional field box; a box without a choice gives an empty text,
        // so the count stays the same.
        for (QComboBox *box : cboOpt)
            a << box->currentText();
        break;
    case eRptPreRentPAPPDC: a << path << position(cboPAPMonth) + 1 << cboPAPYear->currentText(); break;
    case eRptRentDetail:
        a << path << position(cboTenOpt) << position(cboRepOpt) << r.data(cboRentDetProp)
          << txtFromTenant->text().trimmed() << txtToTenant->text().trimmed();
        break;
    default: *callNothing = true; return true;
    }
    // One test covers all reads above, and it names the first that failed.
    if (r.error) {
        ReportMessenger(r.error->number, QLatin1String(r.error->description), QStringLiteral("frmReport.Print_Report"));
        return false;
    }
    // Each kind that gets this far ends with these two flags, after its own values.
    a << preview << exportIt;
    return true;
}
