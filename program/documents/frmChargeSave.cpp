// The charge screen's saving of charges and credit notes, and its printing.
#include "program/documents/frmCharge.h"

#include "common/DialogService.h"
#include "common/Messengers.h"
#include "platform/data/Connection.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/EditBox.h"
#include "program/documents/DocumentScreens.h"
#include "program/documents/DocumentWriters.h"
#include "program/rules/Numbering.h"
#include "program/rules/RecordLookups.h"
#include "program/rules/modAccpac.h"
#include "program/session/modGlobal.h"
#include "report/Report.h"
#include "report/core/pmrWhichReport.h"

#include <QCheckBox>
#include <QLabel>

namespace documents {

// Stores charges and credit notes, prints the saved document and tells the opener about a save.
// Both save methods go the same way: required entries are checked first, then the amount, then ID
// 0 leads to an insert and any other ID to an update. A successful save ends in saved(), which
// refreshes the opener, allows printing and clears the unsaved mark. A refused or failed save
// returns false before that, so the document stays marked as changed. Rent saving shares the
// amount check and saved() with these methods.
void frmCharge::refreshOpener()
{
    // An opener that has closed meanwhile is not told.
    if (refreshesOpener(m_preset.callerCode, m_kind) && m_preset.opener)
        m_preset.opener->setProperty("m_enmFromForm", RefreshSaved);
    // Called whatever the caller code is, and with a null pointer once the opener has closed.
    tellTenantScreen(m_preset.opener, RefreshSaved);
}

// An amount never typed (0.00 as the screen starts) is refused as a typed one is.
bool frmCharge::amountStorable()
{
    // Rent mode keeps its amount in m_rent, the other two kinds in m_charge. The kind goes along,
    // so the rule can differ between them.
    const QString refusal = amountRefusal(m_kind, m_kind == ChargeKind::Rent ? m_rent.amount : m_charge.amount);
    if (refusal.isEmpty())
        return true;
    refuse(m_eqeAmount, InvalidAmountTitle, refusal);
    return false;
}

// Call it only after the database write has succeeded: it clears the mark that makes the screen
// ask about unsaved changes.
void frmCharge::saved()
{
    refreshOpener();
    m_qvbPrint->setEnabled(true);
    m_blnChanged = false;
}

bool frmCharge::Save_Charge()
{
    if (!g_cnnDatabase)
        return false;
    // A blank number is accepted when charges are numbered automatically; the setting is looked up
    // only if the box is blank. Spaces alone count as blank.
    const bool numberMissing = m_charge.number.trimmed().isEmpty() && !Check_ChargeAutoNumber(*g_cnnDatabase);
    const bool typeMissing = m_charge.chargeTypeId == 0;
    const QString missing = missingChargeInfo(numberMissing, typeMissing);
    if (!missing.isEmpty()) {
        // Each label gets its own flag, so a second try with only the type missing passes false
        // for the number label.
        markRequired(m_lblCharge[5], numberMissing);
        markRequired(m_lblCharge[4], typeMissing);
        Dialogs::message(missing, Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, RequiredTitle, 1, this);
        return false;
    }
    if (!amountStorable())
        return false;
    if (m_charge.id == 0) {
        if (!insertCharge(*g_cnnDatabase, m_charge, g_strLogin)) {
            ErrorADO(*g_cnnDatabase, QStringLiteral("frmCharge.AddNew_Charge"));
            return false;
        }
        // Shown after the insert, since a charge entered without a number may have received one
        // there.
        showNumber(m_charge.number);
    } else if (!updateSavedDocument(ledgerexport::ExportKind::Charges, m_charge.id, QStringLiteral("frmCharge.Update_Charge"),
                                    [this] {
                                        // The update is handed the session's user ID, or an empty
                                        // string without a session, where the insert takes
                                        // g_strLogin.
                                        return updateCharge(*g_cnnDatabase, m_charge,
                                                            g_objSession ? g_objSession->userId() : QString());
                                    })) {
        return false;
    }
    saved();
    return true;
}

// Credit notes are entered in m_charge and copied to their own record only for writing. The number
// is the one required entry besides the amount; no charge type is asked for.
bool frmCharge::Save_CreditNote()
{
    if (!g_cnnDatabase)
        return false;
    const bool numberMissing = m_charge.number.trimmed().isEmpty() && !Check_CreditAutoNumber(*g_cnnDatabase);
    const QString missing = missingCreditNoteInfo(numberMissing);
    if (!missing.isEmpty()) {
        markRequired(m_lblCharge[5], true);
        Dialogs::message(missing, Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, RequiredTitle, 1, this);
        return false;
    }
    if (!amountStorable())
        return false;
    CreditNoteRecord note;
    note.id = m_charge.id;
    note.tenantId = m_charge.tenantId;
    note.unitId = m_charge.unitId;
    note.number = m_charge.number;
    // A credit note has one date, kept in the charge date while it is entered.
    note.date = m_charge.chargeDate;
    note.amount = m_charge.amount;
    note.comment = m_charge.comment;
    if (note.id == 0) {
        if (!insertCreditNote(*g_cnnDatabase, note, g_strLogin)) {
            ErrorADO(*g_cnnDatabase, QStringLiteral("frmCharge.AddNew_CreditNote"));
            return false;
        }
        // Without the ID copied back, the next save would find 0 and insert the same credit note
        // again. A failed insert never gets here, so m_charge stays a new document.
        m_charge.id = note.id;
        m_charge.number = note.number;
        showNumber(note.number);
    } else if (!updateSavedDocument(ledgerexport::ExportKind::CreditNotes, note.id,
                                    QStringLiteral("frmCharge.Update_CreditNote"),
                                    [&] { return updateCreditNote(*g_cnnDatabase, note, g_strLogin); })) {
        return false;
    }
    saved();
    return true;
}

void frmCharge::qvbPrint_Click()
{
    // Printing goes by the stored ID, so a document not saved yet (ID 0) prints nothing.
    const qint32 id = m_kind == ChargeKind::Rent ? m_rent.id : m_charge.id;
    if (id == 0 || !g_cnnDatabase)
        return;
    WaitCursor wait;
    const int type = m_kind == ChargeKind::Rent ? eRptRentInvoice
        : m_kind == ChargeKind::Charge         ? eRptChargeInvoice
                                               : eRptCreditNote;
    reportLibrary().Print_Invoice(g_objSession.get(), g_cnnDatabase.get(), id, type, g_lngUserID, QDate());
    // The table must match the kind the ID was taken from, as the same ID can belong to a rent, a
    // charge and a credit note.
    const QString table = m_kind == ChargeKind::Rent ? QStringLiteral("Rents")
        : m_kind == ChargeKind::Charge             ? QStringLiteral("Charges")
                                                   : QStringLiteral("CreditNotes");
    // Asked after printing, so the box follows what the database records rather than the click. A
    // box already ticked is left alone without a lookup, and this step never unticks it.
    if (!m_chkPrinted->isChecked() && Check_Printed(*g_cnnDatabase, id, table))
        m_chkPrinted->setChecked(true);
}

}
