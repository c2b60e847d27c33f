/*
 * Turns a report kind and a positional argument list into a call of the matching print procedure.
 * A table built on first use maps each kind to a closure that unpacks the list; some closures call
 * a modPrint function directly, others fill a PrintCall and look the procedure up by registered
 * name. The positions read here must match the order in which the arguments were put in the list.
 * Two predicates at the end classify kinds by number alone, without consulting the table.
 */
#include "report/core/ReportDispatch.h"

#include "report/core/Pipeline.h"
#include "report/core/PrintProcedures.h"
#include "report/core/pmrWhichReport.h"
#include "report/printing/ConfigReports.h"
#include "report/printing/PropertyReports.h"
#include "report/printing/ApplicantReports.h"
#include "report/printing/ExportReports.h"
#include "report/printing/RentReports.h"
#include "report/printing/TenantReports.h"

#include <QDate>
#include <QHash>

namespace modReport {

namespace {

// These four readers tolerate a short list: value() past the end gives an invalid QVariant, which
// reads as an empty string, 0 or false.
QString text(const QVariantList &a, int i) { return a.value(i).toString(); }
qint32 number(const QVariantList &a, int i) { return a.value(i).toInt(); }
qint16 small(const QVariantList &a, int i) { return static_cast<qint16>(a.value(i).toInt()); }
bool flag(const QVariantList &a, int i) { return a.value(i).toBool(); }

// The procedures the class's print methods share reach them through their registered name,
// so one registration serves both roads.
KindProcedure named(const char *name, std::function<void(const QVariantList &, PrintCall &)> fill)
{
    // The name is looked up on each call, not when the table is built, so a procedure may be
    // registered later. Only the pointer is captured, so the name must be a literal or otherwise
    // outlive the closure.
    return [name, fill](const QVariantList &a) {
        PrintCall call;
        fill(a, call);
        // Preview and export are counted from the end, so fill need not know the length: with five
        // arguments they are at 3 and 4.
        call.preview = flag(a, a.size() - 2);
        call.exportIt = flag(a, a.size() - 1);
        // An unregistered name yields an empty function, which tests false, so nothing is called.
        // The PrintCall lives only for this call; a procedure that needs its values later must
        // copy them.
        if (PrintProcedure &procedure = Print_Procedure(QLatin1String(name)))
            procedure(call);
    };
}

// Expects seven arguments: path, one-batch switch, ID, from, to, then the two flags that named()
// reads at 5 and 6.
KindProcedure batch(const char *name, int kind)
{
    return named(name, [kind](const QVariantList &a, PrintCall &c) {
        c.reportFile = text(a, 0);
        c.kind = kind;
        c.oneBatch = number(a, 1);
        c.id = number(a, 2);
        c.from = a.value(3).toDate();
        c.to = a.value(4).toDate();
    });
}

// Document first, then the path, then the kind where the procedure takes one.
KindProcedure document(const char *name, bool takesKind, int kind)
{
    // With a kind the list has five entries and the flags are at 3 and 4. Without one it has four,
    // and index 2 is already the preview flag, so the fixed kind is used instead.
    return named(name, [takesKind, kind](const QVariantList &a, PrintCall &c) {
        c.id = number(a, 0);
        c.reportFile = text(a, 1);
        c.kind = takesKind ? number(a, 2) : kind;
    });
}

QHash<int, KindProcedure> defaults()
{
    QHash<int, KindProcedure> t;
    // The custom path takes no export flag, so its list ends with preview at index 1.
    t[eRptCustom] = [](const QVariantList &a) { Custom_Reports(text(a, 0), flag(a, 1), false); };
    t[eRptRent] = [](const QVariantList &a) {
        modPrint::Print_RentReport(text(a, 0), number(a, 1), number(a, 2), small(a, 3), flag(a, 4), flag(a, 5));
    };
    t[eRptRentPay] = [](const QVariantList &a) {
        modPrint::Print_RentPayReport(text(a, 0), small(a, 1), number(a, 2), number(a, 3), small(a, 4), flag(a, 5),
                                      flag(a, 6));
    };
    t[eRptRentRoll] = [](const QVariantList &a) {
        modPrint::Print_RentRollReport(text(a, 0), number(a, 1), text(a, 2), small(a, 3), flag(a, 4), flag(a, 5));
    };
    t[eRptPreRentRoll] = [](const QVariantList &a) {
        // The eight texts sit at 2 to 9, which puts the flags at 10 and 11; changing the number of
        // fields moves both.
        std::array<QString, 8> fields;
        for (int i = 0; i < 8; ++i)
            fields[i] = text(a, 2 + i);
        modPrint::Print_PreRentRollReport(text(a, 0), number(a, 1), fields, flag(a, 10), flag(a, 11));
    };
    t[eRptPreRentPAPPDC] = [](const QVariantList &a) {
        modPrint::Print_PreRentPAPPDCReport(text(a, 0), small(a, 1), text(a, 2), flag(a, 3), flag(a, 4));
    };
    t[eRptRentDetail] = [](const QVariantList &a) {
        modPrint::Print_RentDetail(text(a, 0), small(a, 1), small(a, 2), number(a, 3), text(a, 4), text(a, 5),
                                   flag(a, 6), flag(a, 7));
    };
    t[eRptPropertyList] = [](const QVariantList &a) {
        modPrint::Print_PropertyList(text(a, 0), small(a, 1), flag(a, 2), flag(a, 3));
    };
    t[eRptPropertyDetail] = [](const QVariantList &a) {
        modPrint::Print_PropertyDetails(text(a, 0), number(a, 1), flag(a, 2), flag(a, 3));
    };
    t[eRptUnitList] = [](const QVariantList &a) {
        modPrint::Print_UnitList(text(a, 0), number(a, 1), flag(a, 2), flag(a, 3));
    };
    t[eRptUnitDetail] = [](const QVariantList &a) {
        modPrint::Print_UnitDetails(text(a, 0), number(a, 1), number(a, 2), flag(a, 3), flag(a, 4));
    };
    // The flag at 1 is a criterion of the report; preview and export are still the last two, at 3
    // and 4.
    t[eRptPropertyAsset] = [](const QVariantList &a) {
        modPrint::Print_PropertyAssets(text(a, 0), flag(a, 1), number(a, 2), flag(a, 3), flag(a, 4));
    };
    t[eRptUnitHistory] = [](const QVariantList &a) {
        modPrint::Print_UnitHistory(text(a, 0), number(a, 1), number(a, 2), flag(a, 3), flag(a, 4));
    };
    t[eRptPropertyDetailWithTenant] = [](const QVariantList &a) {
        modPrint::Print_PropDetailWithTenantsReport(text(a, 0), number(a, 1), flag(a, 2), flag(a, 3));
    };
    t[eRptPropertyVacantUnits] = [](const QVariantList &a) {
        modPrint::Print_PropertyVacantUnitReport(text(a, 0), number(a, 1), flag(a, 2), flag(a, 3));
    };
    using Configuration = void (*)(const QString &, bool, bool);
    // These five share one signature, path and two flags, so a single closure shape serves them
    // all.
    const QList<QPair<int, Configuration>> configuration = {
        {eRptConfigIncome, modPrint::Print_IncomeFields}, {eRptConfigODSP, modPrint::Print_ODSPScale},
        {eRptConfigOW, modPrint::Print_OWScales}, {eRptConfigProrated, modPrint::Print_ProHousing},
        {eRptConfigUser, modPrint::Print_UserList}};
    for (const auto &[kind, procedure] : configuration) {
        // A plain copy is captured because a structured binding cannot be captured by a lambda
        // before C++20.
        const Configuration print = procedure;
        t[kind] = [print](const QVariantList &a) { print(text(a, 0), flag(a, 1), flag(a, 2)); };
    }
    t[eRptApplicantList] = [](const QVariantList &a) {
        modPrint::Print_ApplicantList(text(a, 0), small(a, 1), flag(a, 2), flag(a, 3));
    };
    t[eRptOffer] = [](const QVariantList &a) {
        modPrint::Print_Offers(text(a, 0), number(a, 1), flag(a, 2), flag(a, 3));
    };
    t[eRptWaitList] = [](const QVariantList &a) {
        modPrint::Print_WaitList(text(a, 0), number(a, 1), small(a, 2), flag(a, 3), flag(a, 4));
    };
    // Relies on the enum values between these two being consecutive and all of this family; a kind
    // inserted between them would be sent to Print_ToBeExported too.
    for (int kind = eRptRentsToBeExported; kind <= eRptPrepaymentsToBeExported; ++kind)
        t[kind] = [kind](const QVariantList &a) { modPrint::Print_ToBeExported(text(a, 0), kind, flag(a, 1), flag(a, 2)); };
    t[eRptTenantMailLabels] = [](const QVariantList &a) {
        modPrint::Print_TenantMailLabels(text(a, 0), small(a, 1), text(a, 2), text(a, 3), flag(a, 4), flag(a, 5));
    };
    // The tenant statement starts with a number and has its path second, unlike the list reports
    // around it.
    t[eRptTenantSOA] = [](const QVariantList &a) {
        modPrint::Print_AccountStatement(number(a, 0), text(a, 1), text(a, 2), small(a, 3), small(a, 4), flag(a, 5),
                                         flag(a, 6));
    };
    t[eRptTenantList] = [](const QVariantList &a) {
        modPrint::Print_TenantList(text(a, 0), small(a, 1), small(a, 2), flag(a, 3), flag(a, 4));
    };
    // The date at 5 is an invalid QDate when the argument is absent or cannot be converted.
    t[eRptArrears] = [](const QVariantList &a) {
        modPrint::Print_Arrears(text(a, 0), small(a, 1), small(a, 2), number(a, 3), number(a, 4),
                                a.value(5).toDate(), flag(a, 6), flag(a, 7));
    };
    // The strings from here on are lookup keys and must equal the registered names exactly,
    // including the one without a "Print_" prefix.
    t[eRptExportCharge] = batch("Print_ExportCharge", eRptExportCharge);
    t[eRptExportRent] = batch("Print_ExportRent", eRptExportRent);
    t[eRptExportPayment] = batch("Print_PostPaymentReceipt", eRptExportPayment);
    t[eRptExportPrepayment] = batch("ExportPrepayment", eRptExportPrepayment);
    t[eRptExportCreditNote] = batch("Print_ExportCreditNote", eRptExportCreditNote);
    // Both kinds of a pair share one closure; the procedure tells them apart by the kind passed at
    // index 2, so the 0 given here is never used.
    t[eRptPaymentReceipt] = t[eRptPaymentRecState] = document("Print_PaymentReceipt", true, 0);
    t[eRptPrepayReceipt] = t[eRptPrepayRecState] = document("Print_PrepaymentReceipt", true, 0);
    t[eRptRentInvoice] = document("Print_RentInvoice", false, eRptRentInvoice);
    t[eRptChargeInvoice] = document("Print_ChargeInvoice", false, eRptChargeInvoice);
    t[eRptCreditNote] = document("Print_CreditNote", false, eRptCreditNote);
    // The ledger is not a document() call because its path comes first; the ID is at 1 and the
    // range at 2.
    t[eRptTenantLedger] = named("Print_TenantLedgerReport", [](const QVariantList &a, PrintCall &c) {
        c.reportFile = text(a, 0);
        c.kind = eRptTenantLedger;
        c.id = number(a, 1);
        c.range = number(a, 2);
    });
    return t;
}

}

// The defaults are filled in once, on the first call, and an assignment through the reference
// replaces one for the rest of the run. Asking for an unknown kind adds an empty function, so test
// the result before calling it: an empty std::function throws. Do not hold the reference across a
// look-up that may add another kind.
KindProcedure &Kind_Procedure(int kind)
{
    static QHash<int, KindProcedure> table = defaults();
    return table[kind];
}

// The table has no default for these three kinds. Filling one in does not change this answer,
// which depends on the kind alone.
bool Kind_NotAvailable(int kind)
{
    return kind == eRptApplicantDetail || kind == eRptTenantDetail || kind == eRptRentSummary;
}

// Kinds run from 0 to 52, so -1 and 53 both give true. A new kind above 52 needs this bound
// raised, or it counts as doing nothing even with a procedure in the table.
bool Kind_DoesNothing(int kind)
{
    return kind < 0 || kind > 52 || kind == 10 || kind == 11 || kind == eRptRentPrepay || kind == eRptOfferSheet
        || kind == eRptRentInvoiceBatch;
}

}
