/*
 * Turns what the user types or picks in the report form's number boxes into a chosen person or
 * document, and switches the commands to match. Edits pass through eventFilter, leaving a box runs
 * validateNumberBox or validateDocumentBox, and the finder buttons enter through finderClick and
 * documentFinder. The lookups end in routeTenant, showDocument or the applicant methods, which
 * fill the box and its description. The chosen ids stay in m_lngPersonID and m_lngDocumentID,
 * while two typed flags tell whether a box being left needs a lookup.
 */
#include "report/core/frmReport.h"

#include "platform/ui/CommandButton.h"
#include "platform/ui/EditBox.h"
#include "platform/ui/LeaveCheck.h"
#include "platform/ui/WindowKeys.h"
#include "report/core/modGlobal.h"
#include "report/core/pmrWhichReport.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

using namespace modReport;

namespace {

// Set while a refused entry takes the focus back: the box is still being entered.
bool s_refocusing = false;

// The focus event raised by setFocus would make eventFilter clear the typed flag, and the refused
// number could then be left unchecked. s_refocusing stops that, so the text is selected here
// instead and the next leave checks the box again.
void refocus(QLineEdit *box)
{
    s_refocusing = true;
    box->setFocus();
    Select_AllText(*box);
    s_refocusing = false;
}

}

// The box must be one that finderOf knows, otherwise eventFilter passes its events on without the
// capitals, the F5 key or the reset of the typed flag.
void frmReport::watchNumberBox(QLineEdit *box)
{
    box->installEventFilter(this);
    // Only a change of the text is typing: Alt, arrows and the like are not.
    connect(box, &QLineEdit::textEdited, this, [this] { m_blnNumberTyped = true; });
    LeaveCheck::install(box, [this, box] { validateNumberBox(box); });
    // Enter moves on as Tab does, so the number typed is looked up as the box is left.
    WindowKeys::enterMovesOn(box);
}

// Pairs a number box with its finder button. eventFilter also uses a null answer to tell that a
// box is not a number box, so a new box needs a line here.
QWidget *frmReport::finderOf(QLineEdit *box) const
{
    if (box == txtAppl) return qvbAppl;
    if (box == txtTETent) return qvbTent[0];
    if (box == txtArTentNum) return qvbTent[1];
    if (box == txtStartTenant) return qvbSearch[0];
    if (box == txtEndTenant) return qvbSearch[1];
    if (box == txtSOATenant) return qvbSOATenant;
    if (box == eqePreRentTenName) return qvbPreRentTenName;
    return nullptr;
}

bool frmReport::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    // Back from a menu, a box or another window, the number being typed is still to be looked up.
    const bool comesBack = box && event->type() == QEvent::FocusIn
                           && LeaveCheck::comesBack(box, *static_cast<QFocusEvent *>(event));
    if (box && (box == txtReceipt || box == txtInvoice)) {
        // The document boxes share only the start-of-entry reset; they return before the capitals
        // and F5 handling below.
        if (event->type() == QEvent::FocusIn && !s_refocusing && !comesBack)
            m_blnDocumentTyped = false;
        return QMainWindow::eventFilter(watched, event);
    }
    if (!box || !finderOf(box))
        return QMainWindow::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        // A fresh entry starts as not typed, so tabbing through a filled box does not look its
        // number up again.
        if (!s_refocusing && !comesBack) {
            Select_AllText(*box);
            m_blnNumberTyped = false;
        }
        break;
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        // Numbers are kept in capitals: a small letter a-z is typed as its capital.
        if (text.size() == 1 && text[0] >= QLatin1Char('a') && text[0] <= QLatin1Char('z')
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            m_blnNumberTyped = true;
            // The insert replaces any selected text, and returning true keeps the key from the
            // box, which would otherwise add the small letter as well: "b" gives "B", not "Bb".
            box->insert(text.toUpper());
            return true;
        }
        break;
    }
    case QEvent::KeyRelease:
        // F5 acts on the release and ignores the repeats of a held key, so one long press opens
        // the finder once.
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_F5 && !static_cast<QKeyEvent *>(event)->isAutoRepeat())
            finderClick(finderOf(box));
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Runs when a number box is left. An empty box is handled before the typed flag is tested, so it
// clears the choice even if nothing was typed; a filled box is looked up only after typing.
void frmReport::validateNumberBox(QLineEdit *box)
{
    QLabel *description = box == txtAppl ? lblApplDesc
        : box == txtTETent ? lblTETentDesc
        : box == txtStartTenant ? lblStartTenDesc
        : box == txtEndTenant ? lblEndTenDesc
        : box == txtSOATenant ? lblSOATenantDesc
        : box == txtArTentNum ? lblArTentName
                              : lblPreRentTenName;
    if (box->text().isEmpty()) {
        // An emptied box chooses nobody, in every frame.
        description->clear();
        m_lngPersonID = 0;
        Enable_Commands(false);
        return;
    }
    if (!m_blnNumberTyped)
        return;
    bool found;
    if (box == txtAppl) {
        found = Get_ApplInfoString(box->text());
    } else {
        // routeTenant tells the start box from the end box by this flag alone, so it is raised
        // just for the lookup and lowered before anything else can route a tenant.
        m_blnStartTenant = box == txtStartTenant;
        found = Get_TentInfoString(box->text());
        m_blnStartTenant = false;
    }
    if (found) {
        if (box == txtStartTenant || box == txtEndTenant)
            labelsFollowUp();
        else if (box == txtSOATenant)
            soaFollowUp();
        else if (box == eqePreRentTenName)
            Enable_Commands(true);
        return;
    }
    const bool applicant = box == txtAppl;
    const bool spelled = box == txtSOATenant || box == eqePreRentTenName;
    Dialogs::message(QStringLiteral("The entered %1 Number is not valid.\r\nPlease check your number %2 try again.")
                         .arg(applicant ? QStringLiteral("Applicant") : QStringLiteral("Tenant"),
                              spelled ? QStringLiteral("and") : QStringLiteral("abd")),
                     Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, QStringLiteral("Invalid Entry"), 1, this);
    if (box == eqePreRentTenName) {
        Enable_Commands(false);
        lblPreRentTenName->clear();
    }
    refocus(box);
}

// Index 1 is "Single", where the tenant just found is enough. With "Range" at index 2, a found
// start tenant leaves the commands off until the end box has text.
void frmReport::labelsFollowUp()
{
    if (cboTenants->currentIndex() == 1)
        Enable_Commands(true);
    else
        Enable_Commands(!txtEndTenant->text().trimmed().isEmpty());
}

// Runs after a tenant was found, so only the year and month are tested; yearChanged has no such
// lookup before it and tests the tenant box too.
void frmReport::soaFollowUp()
{
    Enable_Commands(!eqeSOAYear->text().trimmed().isEmpty() && cboMonths->currentIndex() >= 0);
}

void frmReport::rangeChanged()
{
    if (cboTenOpt->currentIndex() == 1)
        Enable_Commands(!txtFromTenant->text().trimmed().isEmpty() && !txtToTenant->text().trimmed().isEmpty());
}

void frmReport::yearChanged()
{
    Enable_Commands(!eqeSOAYear->text().trimmed().isEmpty() && !txtSOATenant->text().trimmed().isEmpty()
                    && cboMonths->currentIndex() >= 0);
}

// Writes a found tenant into the boxes of the report group on show. fromNumber is true for a typed
// number and false for a finder pick, which matters in groups 4 and 5.
void frmReport::routeTenant(const Found &found, bool fromNumber)
{
    auto show = [&found](QLineEdit *box, QLabel *label) {
        box->setText(found.number);
        label->setText(found.description);
    };
    switch (m_intReportGroup) {
    case 3:
        if (m_blnLabelsFrame && m_blnStartTenant) {
            show(txtStartTenant, lblStartTenDesc);
        } else if (m_blnLabelsFrame) {
            show(txtEndTenant, lblEndTenDesc);
        } else if (m_blnStatementFrame) {
            show(txtSOATenant, lblSOATenantDesc);
        } else {
            show(txtTETent, lblTETentDesc);
            if (m_enmWhichReport == eRptTenantLedger)
                Enable_Commands(cboTentRange->currentIndex() >= 0);
        }
        break;
    case 4:
        show(txtArTentNum, lblArTentName);
        // A typed number enables the commands at once, while a finder pick also needs an arrears
        // type: with cboArrType at -1 the pick leaves them off.
        Enable_Commands(fromNumber || cboArrType->currentIndex() >= 0);
        break;
    case 5:
        show(eqePreRentTenName, lblPreRentTenName);
        // A finder pick switches the commands off here, and finderClick switches them on again
        // afterwards for this box.
        Enable_Commands(fromNumber);
        break;
    case 10:
        show(txtRecTent, lblRecTent);
        // In groups 10 and 11 the tenant only narrows the documents, so the commands wait until a
        // document is shown.
        Enable_Commands(false);
        break;
    case 11:
        show(txtInvTent, lblInvTent);
        Enable_Commands(false);
        break;
    default:
        break;
    }
}

// The caller has already stored the id. If the lookup itself fails, rather than finding nobody,
// the commands keep their state; the other lookups by id follow the same rule.
void frmReport::Get_TenantInfo(qint32 tenantId)
{
    bool failed = false;
    const auto found = Tenant_ByID(tenantId, &failed);
    if (found)
        routeTenant(*found, false);
    else if (!failed)
        Enable_Commands(false);
}

// Stores the person's id only on success, so after a false answer m_lngPersonID still holds the
// earlier choice.
bool frmReport::Get_TentInfoString(const QString &number)
{
    bool failed = false;
    const auto found = Tenant_ByNumber(number, &failed);
    if (!found) {
        if (!failed)
            Enable_Commands(false);
        return false;
    }
    m_lngPersonID = found->id;
    routeTenant(*found, true);
    return true;
}

void frmReport::Get_ApplicantInfo(qint32 applicantId)
{
    bool failed = false;
    const auto found = Applicant_ByID(applicantId, &failed);
    if (!found) {
        if (!failed)
            Enable_Commands(false);
        return;
    }
    txtAppl->setText(found->number);
    lblApplDesc->setText(found->description);
    Enable_Commands(true);
}

bool frmReport::Get_ApplInfoString(const QString &number)
{
    bool failed = false;
    const auto found = Applicant_ByNumber(number, &failed);
    if (!found) {
        if (!failed)
            Enable_Commands(false);
        return false;
    }
    txtAppl->setText(found->number);
    m_lngPersonID = found->id;
    lblApplDesc->setText(found->description);
    Enable_Commands(true);
    return true;
}

// Serves the finder buttons and F5 alike. An id of 0 or less means nothing was picked: no box
// changes, and only the focus or window is restored.
void frmReport::finderClick(QWidget *button)
{
    if (!button)
        return;
    const FinderAnswer answer = Selector_Finder()(button == qvbAppl ? eFindApplicant : eFindTenant, 0);
    if (answer.id > 0) {
        // The range boxes take just the number and leave m_lngPersonID alone; setting their text
        // fires rangeChanged, which updates the commands.
        if (button == qvbFromTenant || button == qvbToTenant) {
            QLineEdit *box = button == qvbFromTenant ? txtFromTenant : txtToTenant;
            box->setText(answer.number.trimmed());
            box->setFocus();
            return;
        }
        m_lngPersonID = answer.id;
        if (button == qvbAppl) {
            Get_ApplicantInfo(m_lngPersonID);
        } else if (button == qvbSearch[0] || button == qvbSearch[1]) {
            m_blnStartTenant = button == qvbSearch[0];
            Get_TenantInfo(m_lngPersonID);
            m_blnStartTenant = false;
            labelsFollowUp();
        } else {
            Get_TenantInfo(m_lngPersonID);
            if (button == qvbSOATenant)
                soaFollowUp();
            else if (button == qvbPreRentTenName)
                Enable_Commands(true);
        }
    }
    if (button == qvbSOATenant)
        txtSOATenant->setFocus();
    else if (button == qvbPreRentTenName)
        eqePreRentTenName->setFocus();
    else if (button != qvbFromTenant && button != qvbToTenant)
        activateWindow();
}

void frmReport::documentFinder(bool receipt)
{
    const DocumentKind *kind = Document_Kind(m_enmWhichReport);
    // Opens the finder only if the report's document kind fits the button: with parameter "RID"
    // and receipt false, true == false gives false and nothing opens.
    const bool ours = kind && (QLatin1String(kind->parameter) == QLatin1String("RID")) == receipt;
    if (ours) {
        QLineEdit *tenantBox = receipt ? txtRecTent : txtInvTent;
        // m_lngPersonID can outlast the tenant shown, so it counts only while the tenant box has
        // text; otherwise 0 is passed.
        const qint32 tenant = tenantBox->text().trimmed().isEmpty() ? 0 : m_lngPersonID;
        const FinderAnswer answer = Selector_Finder()(kind->finder, tenant);
        if (answer.id > 0) {
            m_lngDocumentID = answer.id;
            if (receipt)
                Get_ReceiptInfo(m_lngDocumentID);
            else
                Get_CreditInfo(m_lngDocumentID);
        }
    }
    activateWindow();
}

void frmReport::showDocument(const Found &found, bool receipt)
{
    (receipt ? txtReceipt : txtInvoice)->setText(found.number);
    (receipt ? lblRecDesc : lblInvDesc)->setText(found.description);
    Enable_Commands(true);
}

void frmReport::Get_ReceiptInfo(qint32 documentId)
{
    lookUpDocument(documentId, true);
}

void frmReport::Get_CreditInfo(qint32 documentId)
{
    lookUpDocument(documentId, false);
}

void frmReport::lookUpDocument(qint32 documentId, bool receipt)
{
    const DocumentKind *kind = Document_Kind(m_enmWhichReport);
    if (!kind)
        return;
    bool failed = false;
    const auto found = Document_ByID(*kind, documentId, &failed);
    if (found)
        showDocument(*found, receipt);
    else if (!failed)
        Enable_Commands(false);
}

// A number typed over the chosen document chooses the document of that number, or is refused:
// the report never prints a document other than the one the box shows.
void frmReport::validateDocumentBox(QLineEdit *box)
{
    if (!m_blnDocumentTyped)
        return;
    const bool receipt = box == txtReceipt;
    QLabel *description = receipt ? lblRecDesc : lblInvDesc;
    const DocumentKind *kind = Document_Kind(m_enmWhichReport);
    if (!kind)
        return;
    // The old document is dropped before the lookup, so an empty, refused or failed entry cannot
    // leave its id behind a different number.
    m_lngDocumentID = 0;
    if (box->text().trimmed().isEmpty()) {
        description->clear();
        Enable_Commands(false);
        return;
    }
    const qint32 tenant = (receipt ? txtRecTent : txtInvTent)->text().trimmed().isEmpty() ? 0 : m_lngPersonID;
    bool failed = false;
    const auto found = Document_ByNumber(*kind, box->text(), tenant, &failed);
    if (found) {
        m_lngDocumentID = found->id;
        showDocument(*found, receipt);
        return;
    }
    description->clear();
    Enable_Commands(false);
    // A failed lookup says nothing about the number, so the user is neither told it is invalid nor
    // sent back to the box.
    if (failed)
        return;
    Dialogs::message(QStringLiteral("The entered %1 is not valid.\r\nPlease check your number and try again.")
                         .arg((receipt ? lblReceipt : lblInvoice)->text()),
                     Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, QStringLiteral("Invalid Entry"), 1, this);
    refocus(box);
}
