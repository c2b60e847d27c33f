/*
 * Turns each print request into a PrintCall and passes it to a procedure looked up by name, or
 * sends the layout out without data when the user's settings mark it as custom. A Kind names the
 * settings fields, message and procedure of one sort of report, and the print methods differ
 * mainly in the Kind they choose and the fields they fill. All of them run through the same print
 * function, which stores the caller's session, connection and user in modReport's shared variables
 * before reading a setting. The remaining methods open, release or close the library's windows and
 * work on those same variables, so the latest call decides whose data is used.
 */
#include "report/Report.h"

#include "platform/accounting/xapiSession.h"
#include "platform/data/Connection.h"
#include "report/core/Pipeline.h"
#include "report/core/PrintProcedures.h"
#include "report/core/ReportList.h"
#include "report/core/SettingsDialogs.h"
#include "report/core/modGlobal.h"
#include "report/core/frmExport.h"
#include "report/core/frmPrinter.h"
#include "report/core/frmReport.h"
#include "report/core/frmViewer.h"
#include "report/core/pmrWhichReport.h"

#include <QApplication>
#include <QDir>
#include <QPointer>

using namespace modReport;

namespace {

// Describes one sort of report as data, so that print needs no branch for each.
struct Kind
{
    const char *pathField;     // none: the kind always prints fixedFile from the Reports folder
    // A flag field: any value but zero sends the layout through Custom_Reports, without the
    // procedure below.
    const char *customField;
    // Shown only when pathField holds no path, so a kind with a fixed file needs none.
    const char *sentence;
    const char *procedure;
    const char *fixedFile = nullptr;
};

const Kind OfferMR{"prOfferSheetMR", "prOfferSheetMRCustom",
                   "There is no default Market Rent Offer Sheet report configured.", "Print_OfferSheetMRSA"};
// Shares its procedure with OfferMR; only the layout setting, custom flag and message differ.
const Kind OfferSA{"prOfferSheetSA", "prOfferSheetSACustom",
                   "There is no default Socail Assistance Offer Sheet report configured.", "Print_OfferSheetMRSA"};
const Kind OfferRGI{"prOfferSheetRGI", "prOfferSheetRGICustom",
                    "There is no default RGI Offer Sheet report configured.", "Print_OfferSheetRGI"};
const Kind PaymentRec{"prPaymentRec", "prPaymentCustom",
                      "There is no default Payment Receipt report configured.", "Print_PaymentReceipt"};
const Kind PrepayRec{"prPrepayRec", "prPrepayCustom",
                     "There is no default Prepayment Receipt report configured.", "Print_PrepaymentReceipt"};
const Kind RentInv{"prRentInv", "prRentCustom", "There is no default Rent Invoice report configured.",
                   "Print_RentInvoice"};
// Uses the same layout setting and custom flag as a single rent invoice, but another procedure.
const Kind RentInvBatch{"prRentInv", "prRentCustom", "There is no default Rent Invoice report configured.",
                        "Print_RentInvoiceBatch"};
const Kind ChargeInv{"prChargeInv", "prChargeCustom", "There is no default Charge Invoice report configured.",
                     "Print_ChargeInvoice"};
const Kind CreditNote{"prCreditNote", "prCreditCustom",
                      "There is no default Credit Note Invoice report configured.", "Print_CreditNote"};
const Kind ExCharge{"prExCharge", "prExChargeCustom",
                    "There is no default Export Charge Batch report configured.", "Print_ExportCharge"};
const Kind ExRent{"prExRent", "prExRentCustom", "There is no default Export Rent Batch report configured.",
                  "Print_ExportRent"};
const Kind ExPayment{"prExPayment", "prExPaymentCustom",
                     "There is no default Export Payment Batch report configured.", "Print_PostPaymentReceipt"};
// The procedure is looked up by this exact text, which has no Print_ prefix here.
const Kind ExPrepay{"prExPrepay", "prExPrepayCustom",
                    "There is no default Export Prepayment Batch report configured.", "ExportPrepayment"};
const Kind ExCredit{"prExCredit", "prExCreditCustom",
                    "There is no default Export Credit Note Batch report configured.", "Print_ExportCreditNote"};
const Kind RentMonth{"prRentMonth", "prRentMonthCustom", "There is no default Rent report configured.",
                     "Print_RentReport"};
// Always uses the fixed layout, yet follows the same custom flag as RentMonth.
const Kind RentMonthRS{nullptr, "prRentMonthCustom", nullptr, "Print_RentReportRS", "Rent Before Accept Report.rpt"};
const Kind TenantLedger{"prTenantLedger", "prTenantLedgerCustom",
                        "There is no default Tenant Ledger report configured.", "Print_TenantLedgerReport"};

// Who asked: what steps 1-3 of every print method store, and the method's name for its box.
struct Caller
{
    accounting::xapiSession *session;
    data::Connection *connection;
    qint32 userId;
    const char *method;
};

// Steps 1-3 of every print method: store, load, and confirm there is a settings row to read.
bool enter(const Caller &caller)
{
    m_objSession = caller.session;
    m_cnnDatabase = caller.connection;
    m_lngUserID = caller.userId;
    // The defaults load first, and the user's settings are not tried when that fails.
    if (!Load_Defaults() || !Load_PrintingInfo(caller.userId))
        return false;
    // Load_PrintingInfo can succeed without finding a row, so the missing row is reported here,
    // before a setting is read from it.
    if (m_rsPrintingInfo.eof() || m_rsPrintingInfo.bof()) {
        ReportMessenger(3021, QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                                            "Requested operation requires a current record."),
                       QStringLiteral("clsReport.") + QLatin1String(caller.method));
        return false;
    }
    return true;
}

// A Null flag counts as off; any other value is compared as a number.
int flag(const char *field)
{
    const auto v = Setting(QLatin1String(field));
    // Returned as a number and not as a bool because callers differ: prPreview is tested against
    // zero, prPaymentRecState against exactly 1, and prTLRange is used as a value. Text that is no
    // number gives 0.
    return v ? v->toInt() : 0;
}

// Step 5: the kind's report path, or the missing-report box and nothing.
bool reportPath(const Kind &kind, QString *path)
{
    // The fixed file is not checked for existence at this point.
    if (!kind.pathField) {
        *path = QDir(Reports_Folder()).filePath(QLatin1String(kind.fixedFile));
        return true;
    }
    *path = SettingText(QLatin1String(kind.pathField));
    if (!path->trimmed().isEmpty()) {
        // A bare name (as a new settings row holds) is a layout of the Reports folder.
        if (QDir::isRelativePath(path->trimmed()))
            *path = Resolve_ReportLocation(path->trimmed());
        return true;
    }
    Dialogs::message(QLatin1String(kind.sentence) + QStringLiteral("\r\nPlease select a default report and try again."),
                     Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, QStringLiteral("Default Report Missing"));
    return false;
}

// Every print method: enter (steps 1-3); a kind the method does not print (none) ends
// silently; the kind's report (5); the method's own fields; then out unchanged through the
// custom path, or through the kind's own procedure once prepare has agreed (6).
void print(const Caller &caller, const Kind *kind, const std::function<void(PrintCall &)> &fill,
           const std::function<bool(PrintCall &)> &prepare = {})
{
    // enter runs even when there is no kind, so the shared variables already belong to the new
    // caller when the method ends silently.
    if (!enter(caller) || !kind)
        return;
    PrintCall call;
    if (!reportPath(*kind, &call.reportFile))
        return;
    // Must follow enter, because some fills read the user's flags.
    fill(call);
    call.preview = flag("prPreview") != 0;
    // Only the file and the preview flag go this way. The filled fields are not used and prepare
    // is not run, so a rent month that is no number raises no message for a custom report.
    if (flag(kind->customField) != 0) {
        Custom_Reports(call.reportFile, call.preview, true);
        return;
    }
    if (prepare && !prepare(call))
        return;
    // A name without a usable procedure prints nothing and shows no message.
    if (PrintProcedure &procedure = Print_Procedure(QLatin1String(kind->procedure)))
        procedure(call);
}

// The month as yyyymm and the order the rent reports take; a month that is no number is
// reported and nothing prints.
bool rentMonthCall(const QString &month, const char *method, PrintCall *call)
{
    // Surrounding spaces are allowed: " 202403 " gives 202403, while "March" or an empty text
    // stops the print.
    bool ok = false;
    call->month = month.trimmed().toInt(&ok);
    if (!ok) {
        ReportMessenger(13, QStringLiteral("Type mismatch"), QStringLiteral("clsReport.") + QLatin1String(method));
        return false;
    }
    call->order = flag("prRentMonthOrder");
    call->propertyId = 0;
    return true;
}

}

Report::Report(QObject *parent) : QObject(parent) {}

void Report::Release_Session()
{
    m_objSession = nullptr;
    m_cnnDatabase = nullptr;
    // Each window works on the session, connection and settings of the user who opened it.
    // They go at once, so nothing reopened in the same turn finds one on its way out.
    QList<QPointer<QWidget>> open;
    // The windows are collected before the first one closes, since closing one may destroy
    // another. The QPointers of destroyed windows turn null and are skipped below.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (qobject_cast<frmReport *>(window) || qobject_cast<frmViewer *>(window) || qobject_cast<frmPrinter *>(window)
            || qobject_cast<frmExport *>(window))
            open << window;
    }
    for (const QPointer<QWidget> &window : open) {
        if (window) {
            // Closing first lets the window run its own close handling. If that already deleted
            // it, the pointer is null and the delete does nothing.
            window->close();
            delete window.data();
        }
    }
}

void Report::Open_Reports(accounting::xapiSession *pSess, data::Connection *pConn, int pGroup, bool pWinXP,
                          int pSecurity, int pOptCode, qint32 pUserID)
{
    m_objSession = pSess;
    m_cnnDatabase = pConn;
    m_intReportGroup = pGroup;
    m_blnXPStyle = pWinXP;
    m_intSecurity = pSecurity;
    m_intOptCode = pOptCode;
    m_lngUserID = pUserID;
    // A selector without the company defaults or the user's settings could only fail later.
    if (!Load_Defaults() || !Load_PrintingInfo(pUserID))
        return;
    // The selector is opened without arguments, so what it needs from this call must already be in
    // the shared variables.
    if (const auto &open = Selector_Procedure())
        open();
}

void Report::Show_Printer(data::Connection *pConn, bool pDefault, qint32 pUserID)
{
    // Only the connection and user are replaced; the session of an earlier call stays as it was.
    m_cnnDatabase = pConn;
    m_lngUserID = pUserID;
    Show_PrinterDialog(pDefault, pUserID);
}

void Report::Show_Export(data::Connection *pConn, qint32 pUserID)
{
    m_cnnDatabase = pConn;
    m_lngUserID = pUserID;
    Show_ExportDialog(pUserID, 0);
}

// Really closes the session and connection, unlike Release_Session, which only forgets them. Both
// pointers are cleared, so a second call finds nothing to close.
void Report::Close_Reports()
{
    if (m_objSession)
        m_objSession->close();
    m_objSession = nullptr;
    if (m_cnnDatabase && m_cnnDatabase->isOpen())
        m_cnnDatabase->close();
    m_cnnDatabase = nullptr;
    // The custom viewer and the selector are closed here; the ordinary preview windows are not.
    Close_CustomViewer();
    if (const auto &close = Selector_Close())
        close();
}


void Report::Print_OfferSheet(accounting::xapiSession *pSess, data::Connection *pConn, qint32 pOfferID,
                              int pOWType, qint32 pUserID)
{
    // The type only picks the layout settings and procedure. A value outside 1 to 3 gives no kind,
    // so nothing prints.
    const Kind *kind = pOWType == 1 ? &OfferMR : pOWType == 2 ? &OfferSA : pOWType == 3 ? &OfferRGI : nullptr;
    print({pSess, pConn, pUserID, "Print_OfferSheet"}, kind, [&](PrintCall &call) {
        call.kind = eRptOfferSheet;
        call.id = pOfferID;
    });
}

// pType goes in and out. It changes only after the settings and report path are found, so a call
// that stops earlier leaves the caller's value alone.
void Report::Print_Receipt(accounting::xapiSession *pSess, data::Connection *pConn, qint32 pRecID, int &pType,
                           qint32 pUserID)
{
    // The statement kinds are accepted on the way in too, so a pType changed by one call can be
    // passed to the next. Both forms use the same settings.
    const bool payment = pType == eRptPaymentReceipt || pType == eRptPaymentRecState;
    const bool prepay = pType == eRptPrepayReceipt || pType == eRptPrepayRecState;
    const Kind *kind = payment ? &PaymentRec : prepay ? &PrepayRec : nullptr;
    print({pSess, pConn, pUserID, "Print_Receipt"}, kind, [&](PrintCall &call) {
        // The statement flag turns a plain receipt into the one with the tenant's statement.
        if (pType == eRptPaymentReceipt && flag("prPaymentRecState") == 1)
            pType = eRptPaymentRecState;
        else if (pType == eRptPrepayReceipt && flag("prPrepayRecState") == 1)
            pType = eRptPrepayRecState;
        call.kind = pType;
        call.id = pRecID;
    });
}

void Report::Print_Invoice(accounting::xapiSession *pSess, data::Connection *pConn, qint32 pInvID, int pType,
                           qint32 pUserID, const QDate &pDate)
{
    const Kind *kind = pType == eRptRentInvoice ? &RentInv
        : pType == eRptChargeInvoice ? &ChargeInv
        : pType == eRptCreditNote ? &CreditNote
        : pType == eRptRentInvoiceBatch ? &RentInvBatch : nullptr;
    print({pSess, pConn, pUserID, "Print_Invoice"}, kind, [&](PrintCall &call) {
        call.kind = pType;
        // A batch is not one invoice, so the number passed in is dropped and 0 goes in its place.
        call.id = pType == eRptRentInvoiceBatch ? 0 : pInvID;
        call.date = pDate;
    });
}

void Report::Print_Export(accounting::xapiSession *pSess, data::Connection *pConn, qint32 pBatchID, int pType,
                          qint32 pUserID)
{
    const Kind *kind = pType == eRptExportCharge ? &ExCharge
        : pType == eRptExportRent ? &ExRent
        : pType == eRptExportPayment ? &ExPayment
        : pType == eRptExportPrepayment ? &ExPrepay
        : pType == eRptExportCreditNote ? &ExCredit : nullptr;
    print({pSess, pConn, pUserID, "Print_Export"}, kind, [&](PrintCall &call) {
        call.kind = pType;
        // Limits the export to the batch whose number goes in id; both dates are set to today.
        call.oneBatch = 1;
        call.id = pBatchID;
        call.from = call.to = QDate::currentDate();
    });
}

void Report::Print_RentMonth(accounting::xapiSession *pSess, data::Connection *pConn, const QString &pMonth,
                             qint32 pUserID)
{
    print({pSess, pConn, pUserID, "Print_RentMonth"}, &RentMonth, [](PrintCall &call) { call.kind = eRptRent; },
          [&](PrintCall &call) { return rentMonthCall(pMonth, "Print_RentMonth", &call); });
}

void Report::Print_RentMonthRS(accounting::xapiSession *pSess, data::Connection *pConn, const QString &pMonth,
                               data::Recordset &pRS, qint32 pUserID)
{
    print({pSess, pConn, pUserID, "Print_RentMonthRS"}, &RentMonthRS,
          [&](PrintCall &call) {
              call.kind = eRptRent;
              // Only a pointer to the caller's rows is kept, so pRS has to outlive the procedure's
              // use of it.
              call.rows = &pRS;
          },
          [&](PrintCall &call) { return rentMonthCall(pMonth, "Print_RentMonthRS", &call); });
}

void Report::Print_TenantLedger(accounting::xapiSession *pSess, data::Connection *pConn, qint32 pTenantID,
                                qint32 pUserID)
{
    print({pSess, pConn, pUserID, "Print_TenantLedger"}, &TenantLedger, [&](PrintCall &call) {
        call.kind = eRptTenantLedger;
        call.id = pTenantID;
        const int range = flag("prTLRange");
        // -1 is turned into 0, the value a Null setting also gives; other ranges pass unchanged,
        // so 2 stays 2.
        call.range = range == -1 ? 0 : range;
    });
}
