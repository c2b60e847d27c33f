/*
 * Fits the criteria boxes of the report form to the chosen report and switches the output commands
 * on once enough has been chosen. Set_Criteria goes by report group to a criteria method, which
 * fills, enables and shows boxes and gives starting choices through select. A choice passes
 * through comboRule to the rule of its box, which may show dependent boxes, load a further list or
 * call Enable_Commands. Filling is silent and ends without a selection, so a start value has to be
 * selected after the fill. The rules also reset m_lngPersonID, which the print step reads, so the
 * order of selections and Enable_Commands calls matters.
 */
#include "report/core/frmReport.h"

#include "platform/ui/CommandButton.h"
#include "platform/ui/EditBox.h"
#include "report/core/modGlobal.h"
#include "report/core/pmrWhichReport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>

using namespace modReport;

namespace {


// A widget inside a hidden frame keeps this setting and follows it once the frame is shown, so
// this may run before showFrame.
void shown(std::initializer_list<QWidget *> widgets, bool visible)
{
    for (QWidget *w : widgets)
        w->setVisible(visible);
}

// The null result doubles as a test: callers take it to mean that the kind has no batch list to
// load.
const char *batchTypeOf(int kind)
{
    switch (kind) {
    case eRptExportCharge: return "Charge Invoice";
    case eRptExportRent: return "Rent Invoice";
    case eRptExportPayment: return "Payment Receipt";
    case eRptExportPrepayment: return "Prepayment Receipt";
    case eRptExportCreditNote: return "Credit Note";
    default: return nullptr;
    }
}

}

// Frames share one place: showing one replaces the one shown; hiding the shown one leaves none.
void frmReport::showFrame(QWidget *frame, bool visible)
{
    // Hiding a frame that is not the current one changes nothing, so the frame of another report
    // stays in place.
    if (visible)
        stkFrames->setCurrentWidget(frame);
    else if (stkFrames->currentWidget() == frame)
        stkFrames->setCurrentWidget(fraNone);
}

void frmReport::setBox(QWidget *box, QWidget *label, bool enabled)
{
    // The label may be null for a box that has no caption of its own.
    box->setEnabled(enabled);
    if (label)
        label->setEnabled(enabled);
}

// A selection set in code runs the box's rule as a user's choice does, even when unchanged.
void frmReport::select(QComboBox *box, int index)
{
    // Qt signals a change of index only when the index really changes, so the rule is called
    // directly for an equal one. Selecting 0 in cboTenant while it is already at 0 still hides the
    // name boxes and resets m_lngPersonID. On an empty box index 0 cannot be taken: it stays at -1
    // and no rule runs.
    if (box->currentIndex() == index)
        comboRule(box);
    else
        box->setCurrentIndex(index);
}

void frmReport::fill(QComboBox *box, const QList<ListRow> &rows, bool withAll)
{
    // Qt makes the first item added to an empty box current, which would run the box's rule
    // halfway through the fill.
    const QSignalBlocker block(box);
    box->clear();
    // "All" takes position 0 and id 0, so with two rows the rows sit at positions 1 and 2. Callers
    // that select 0 after a fill with withAll get "All".
    if (withAll)
        box->addItem(QStringLiteral("All"), 0);
    for (const ListRow &r : rows)
        box->addItem(r.text, r.id);
    // Undoes the automatic choice of the first item. A caller that wants a start value calls
    // select or setCurrentIndex afterwards.
    box->setCurrentIndex(-1);
}

// Boxes not named here have no rule, so selecting in them leaves the commands as they are. The
// optional field boxes are handled by cboOpt_Click, which needs their position in the array.
void frmReport::comboRule(QComboBox *box)
{
    const int index = box->currentIndex();
    if (box == cboPropProperty || box == cboRentFrom) {
        // A box set back to -1, as criteriaRent does for a greyed one, must not switch the
        // commands on.
        if (index >= 0)
            Enable_Commands(true);
    } else if (box == cboUnitProperty) {
        cboUnitProperty_Click();
    } else if (box == cboTentRange) {
        // The range alone is not enough for a ledger: a tenant must have been chosen too.
        Enable_Commands(m_lngPersonID > 0);
    } else if (box == cboTenants) {
        cboTenants_Click();
    } else if (box == cboArrTenant) {
        cboArrTenant_Click();
    } else if (box == cboTenant) {
        cboTenant_Click();
    } else if (box == cboTenOpt) {
        cboTenOpt_Click();
    } else if (box == cboWLProperty || box == cboWLPriority) {
        cboWL_Click();
    }
}

void frmReport::cboArrTenant_Click()
{
    // Either choice forgets the earlier tenant, so a report on all tenants cannot carry the id of
    // one picked before.
    m_lngPersonID = 0;
    const int index = cboArrTenant->currentIndex();
    if (index == 0) {
        shown({qvbTent[1], txtArTentNum, lblArTentName}, false);
        shown({lblArrears[2], cboARProperty}, true);
        select(cboARProperty, 0);
        // With all tenants the arrears type is the last thing needed. criteriaArrears selects the
        // type first, so this test already succeeds there.
        Enable_Commands(cboArrType->currentIndex() >= 0);
    } else if (index == 1) {
        shown({qvbTent[1], txtArTentNum, lblArTentName}, true);
        txtArTentNum->clear();
        lblArTentName->clear();
        shown({lblArrears[2], cboARProperty}, false);
        // The tenant boxes have just been emptied and the id is 0, so there is no tenant to report
        // on yet.
        Enable_Commands(false);
    }
}

void frmReport::cboOpt_Click(int index)
{
    // Box 7 is the last of eight and has no successor. A choice in box 6 unlocks box 7, while a
    // choice in box 7 does nothing here. An index of -1 unlocks nothing.
    if (index < 7 && cboOpt[index]->currentIndex() >= 0)
        cboOpt[index + 1]->setEnabled(true);
}

void frmReport::cboTenant_Click()
{
    const int index = cboTenant->currentIndex();
    // Position 0 needs no name, so the commands come on at once and the id goes to 0, the value
    // passed on for eRptPreRentRoll. Position 1 shows the name boxes and holds the commands back.
    if (index == 0) {
        shown({eqePreRentTenName, qvbPreRentTenName, lblPreRentTenName}, false);
        Enable_Commands(true);
        m_lngPersonID = 0;
    } else if (index == 1) {
        shown({eqePreRentTenName, qvbPreRentTenName, lblPreRentTenName}, true);
        Enable_Commands(false);
    }
}

void frmReport::cboTenants_Click()
{
    const int index = cboTenants->currentIndex();
    if (index < 0)
        return;
    // Position 1 asks for a start tenant and position 2 for a start and an end. At 1 the end boxes
    // are hidden and the start boxes are emptied; at 2 both pairs are shown and emptied.
    const bool start = index >= 1;
    const bool end = index == 2;
    shown({lblStartTenant, txtStartTenant, qvbSearch[0], lblStartTenDesc}, start);
    shown({lblEndTenant, txtEndTenant, qvbSearch[1], lblEndTenDesc}, end);
    if (start) {
        txtStartTenant->clear();
        lblStartTenDesc->clear();
    }
    if (end) {
        txtEndTenant->clear();
        lblEndTenDesc->clear();
    }
    // Position 0 needs no tenant number; the other two have just cleared theirs, so the commands
    // go off.
    Enable_Commands(index == 0);
}

void frmReport::cboTenOpt_Click()
{
    const int index = cboTenOpt->currentIndex();
    if (index < 0)
        return;
    // The two tenant numbers belong to position 1 alone. Position 0 needs neither and can be
    // output straight away.
    shown({lblFromTenant, txtFromTenant, qvbFromTenant, lblToTenant, txtToTenant, qvbToTenant}, index == 1);
    Enable_Commands(index == 0);
}

void frmReport::cboUnitProperty_Click()
{
    // criteriaUnit raises this flag while it clears the box, so that its own change does not run
    // the rule.
    if (m_blnLoading)
        return;
    // A Qt list can keep a current row after its selection is gone, so the row counts only while
    // something is selected. It is then used as an index into m_arrReportList.
    const int row = lstReports->selectedItems().isEmpty() ? -1 : lstReports->currentRow();
    // The unit list report needs a property but no unit, so the units are not loaded for it.
    if (row >= 0 && row < m_arrReportList.size() && m_arrReportList[row].Type == eRptUnitList) {
        Enable_Commands(true);
        return;
    }
    if (cboUnitProperty->currentIndex() < 0)
        return;
    // The box must hold a real choice by now, because its data is the property id. Load_Units then
    // decides on the commands by what it finds.
    setBox(lstUnit, lblUnit, true);
    Load_Units(cboUnitProperty->currentData().toInt());
}

void frmReport::cboWL_Click()
{
    // Both boxes must hold a choice. When Set_Criteria selects the property while the priority is
    // still at -1, the commands stay off; selecting the priority next switches them on.
    Enable_Commands(cboWLProperty->currentIndex() >= 0 && cboWLPriority->currentIndex() >= 0);
}

void frmReport::dtpExport_CloseUp()
{
    // The two dates bound the batch query, so the list is read again for the new period. Kinds
    // without a batch type have nothing to reload.
    if (const char *type = batchTypeOf(m_enmWhichReport))
        Load_Batches(QLatin1String(type));
}

void frmReport::Set_Criteria()
{
    // Groups 8 and 9 have no criteria and can be output at once. A group without a case leaves
    // boxes and commands as they were.
    switch (m_intReportGroup) {
    case 0: criteriaProperty(); break;
    case 1: criteriaUnit(); break;
    case 2: criteriaApplicant(); break;
    case 3: criteriaTenant(); break;
    case 4: criteriaArrears(); break;
    case 5: criteriaRent(); break;
    case 7: criteriaExport(); break;
    case 8:
    case 9: Enable_Commands(true); break;
    // Both document groups share one method; the label passed in tells it which frame it works on.
    case 10: criteriaReceipt(lblReceipt, qvbReceipt); break;
    case 11: criteriaReceipt(lblInvoice, qvbInvoice); break;
    case 12:
        // No Enable_Commands call is needed here, since the rule behind these two selections makes
        // it.
        select(cboWLProperty, 0);
        select(cboWLPriority, 0);
        break;
    default: break;
    }
}

void frmReport::criteriaProperty()
{
    switch (m_enmWhichReport) {
    case eRptCustom:
        // Without rows and without "All" the box ends up empty, and it is greyed as well.
        fill(cboPropProperty, {}, false);
        setBox(cboPropProperty, lblPropProperty, false);
        chkPropActive->show();
        chkPropActive->setEnabled(false);
        chkPropActive->setChecked(false);
        Enable_Commands(true);
        break;
    case eRptPropertyList:
        // The box holds nothing but "All" and is disabled, so it shows that the list covers every
        // property without offering a choice.
        fill(cboPropProperty, {}, true);
        select(cboPropProperty, 0);
        setBox(cboPropProperty, lblPropProperty, false);
        chkPropActive->show();
        chkPropActive->setEnabled(true);
        chkPropActive->setChecked(true);
        Enable_Commands(true);
        break;
    case eRptPropertyDetail:
        setBox(cboPropProperty, lblPropProperty, true);
        // No "All" is offered because the detail report is about one property. The box stays at
        // -1, and comboRule switches the commands on when the user picks one.
        Load_Properties(cboPropProperty, false);
        chkPropActive->show();
        chkPropActive->setEnabled(true);
        chkPropActive->setChecked(true);
        Enable_Commands(false);
        break;
    case eRptPropertyAsset:
    case eRptPropertyDetailWithTenant:
    case eRptPropertyVacantUnits:
        setBox(cboPropProperty, lblPropProperty, true);
        Load_Properties(cboPropProperty, true);
        // "All" is there even when the property query fails, so this selection succeeds and the
        // report can run at once.
        select(cboPropProperty, 0);
        // Of these three kinds, the asset report is the one that passes the check box on, so the
        // others hide it.
        if (m_enmWhichReport == eRptPropertyAsset) {
            chkPropActive->show();
            chkPropActive->setEnabled(true);
            chkPropActive->setChecked(true);
        } else {
            chkPropActive->hide();
        }
        Enable_Commands(true);
        break;
    default:
        Enable_Commands(false);
        break;
    }
}

void frmReport::criteriaUnit()
{
    switch (m_enmWhichReport) {
    case eRptCustom:
        lblUnit->setEnabled(false);
        setBox(cboUnitProperty, lblProperty, false);
        // Keeps cboUnitProperty_Click quiet while the selection is taken away.
        m_blnLoading = true;
        select(cboUnitProperty, -1);
        m_blnLoading = false;
        Enable_Commands(true);
        break;
    case eRptUnitList:
        Load_Properties(cboUnitProperty, true);
        setBox(cboUnitProperty, lblProperty, true);
        // Runs cboUnitProperty_Click, which stops early for this report and leaves the unit list
        // unloaded.
        select(cboUnitProperty, 0);
        Enable_Commands(true);
        break;
    case eRptUnitDetail:
    case eRptUnitHistory:
        Load_Properties(cboUnitProperty, false);
        setBox(cboUnitProperty, lblProperty, true);
        // The commands wait for a property: choosing one runs Load_Units, which selects "All"
        // units and switches them on.
        Enable_Commands(false);
        break;
    default:
        break;
    }
    {
        // Runs after the switch for every kind, so units of an earlier property do not stay in the
        // list. The block keeps the clearing from reaching the list's own handlers.
        const QSignalBlocker block(lstUnit);
        lstUnit->clear();
    }
    setBox(lstUnit, lblUnit, false);
}

void frmReport::criteriaApplicant()
{
    switch (m_enmWhichReport) {
    case eRptCustom:
    case eRptApplicantList:
        // Both kinds run without a single applicant. The custom report greys the status too, while
        // the list starts at the first status.
        if (m_enmWhichReport == eRptCustom) {
            setBox(cboApplStatus, lblApplStatus, false);
            select(cboApplStatus, -1);
        } else {
            setBox(cboApplStatus, lblApplStatus, true);
            select(cboApplStatus, 0);
        }
        txtAppl->clear();
        setBox(txtAppl, lblAppl, false);
        qvbAppl->setEnabled(false);
        lblApplDesc->clear();
        Enable_Commands(true);
        // No single person belongs to these reports, so an id left from another report is dropped.
        m_lngPersonID = 0;
        break;
    case eRptApplicantDetail:
    case eRptOffer:
        setBox(cboApplStatus, lblApplStatus, false);
        select(cboApplStatus, 0);
        setBox(txtAppl, lblAppl, true);
        qvbAppl->setEnabled(true);
        // Comes after the box is enabled, because a disabled widget cannot take the focus.
        txtAppl->setFocus();
        Enable_Commands(false);
        break;
    default:
        break;
    }
}

void frmReport::criteriaTenant()
{
    const int kind = m_enmWhichReport;
    // These four kinds share one frame and start without a tenant. The mail labels and the
    // statement show frames of their own, and each path sets both frame flags so that at most one
    // is true.
    if (kind == eRptCustom || kind == eRptTenantList || kind == eRptTenantDetail || kind == eRptTenantLedger) {
        showFrame(fraTenant, true);
        m_blnLabelsFrame = false;
        m_blnStatementFrame = false;
        m_lngPersonID = 0;
    }
    switch (kind) {
    case eRptCustom:
        setBox(cboTentStatus, lblStatus, false);
        select(cboTentStatus, -1);
        setBox(cboTentOrder, lblTentOrder, false);
        select(cboTentOrder, -1);
        txtTETent->clear();
        setBox(txtTETent, lblTETent, false);
        qvbTent[0]->setEnabled(false);
        lblTETentDesc->clear();
        setBox(cboTentRange, lblTentRange, false);
        {
            // The rule of this box would set the commands from m_lngPersonID, which was just set
            // to 0.
            const QSignalBlocker block(cboTentRange);
            cboTentRange->setCurrentIndex(-1);
        }
        Enable_Commands(true);
        break;
    case eRptTenantList:
        shown({lblStatus, cboTentStatus, lblTentOrder, cboTentOrder}, true);
        setBox(cboTentStatus, lblStatus, true);
        select(cboTentStatus, 0);
        setBox(cboTentOrder, lblTentOrder, true);
        select(cboTentOrder, 0);
        txtTETent->clear();
        lblTETentDesc->clear();
        shown({lblTETent, txtTETent, qvbTent[0], lblTETentDesc, lblTentRange, cboTentRange}, false);
        fraTenant->setTitle(QStringLiteral("Tenant Criteria (Tenant List)"));
        Enable_Commands(true);
        break;
    case eRptTenantDetail:
    case eRptTenantLedger:
        // Status and order belong to the list report. Here they go back to the first entry and
        // give way to the single tenant boxes.
        shown({lblStatus, cboTentStatus, lblTentOrder, cboTentOrder}, false);
        select(cboTentStatus, 0);
        select(cboTentOrder, 0);
        shown({lblTETent, txtTETent, qvbTent[0], lblTETentDesc}, true);
        setBox(txtTETent, lblTETent, true);
        qvbTent[0]->setEnabled(true);
        // The range box is for the ledger alone, and its position is one of the ledger's
        // arguments.
        shown({lblTentRange, cboTentRange}, kind == eRptTenantLedger);
        if (kind == eRptTenantLedger) {
            setBox(cboTentRange, lblTentRange, true);
            fraTenant->setTitle(QStringLiteral("Tenant Criteria (Tenant Ledger)"));
        }
        txtTETent->setFocus();
        // A tenant has to be chosen first. For the ledger, changing the range does not lift this
        // while m_lngPersonID is 0.
        Enable_Commands(false);
        break;
    case eRptTenantMailLabels:
        {
            // Starts with no choice and hides the number boxes; cboTenants_Click shows the ones
            // needed once the user picks. With no choice made, readArguments asks for nothing to
            // be called.
            const QSignalBlocker block(cboTenants);
            cboTenants->setCurrentIndex(-1);
        }
        shown({lblStartTenant, txtStartTenant, qvbSearch[0], lblStartTenDesc, lblEndTenant, txtEndTenant, qvbSearch[1],
               lblEndTenDesc},
              false);
        Enable_Commands(false);
        showFrame(fraTenantLabels, true);
        m_blnLabelsFrame = true;
        m_blnStatementFrame = false;
        break;
    case eRptTenantSOA:
        txtSOATenant->clear();
        lblSOATenantDesc->clear();
        // Months count from 1 and positions from 0, so March, month 3, is selected at position 2.
        // readArguments adds the 1 back.
        select(cboMonths, QDate::currentDate().month() - 1);
        eqeSOAYear->setText(QString::number(QDate::currentDate().year()));
        showFrame(fraTenantSOA, true);
        txtSOATenant->setFocus();
        Enable_Commands(false);
        m_blnLabelsFrame = false;
        m_blnStatementFrame = true;
        break;
    default:
        break;
    }
}

void frmReport::criteriaArrears()
{
    select(cboArrType, 0);
    // Runs cboArrTenant_Click, which reads the type selected just before it.
    select(cboArrTenant, 0);
    shown({lblArrears[2], cboARProperty}, true);
    select(cboARProperty, 0);
    shown({txtArTentNum, qvbTent[1], lblArTentName}, false);
    dtpArrears->setDate(QDate::currentDate());
    const bool enabled = m_enmWhichReport != eRptCustom;
    // The list type is spelled out because the boxes are of different classes and C++ cannot
    // deduce one pointer type from them.
    for (QWidget *w : std::initializer_list<QWidget *>{cboArrType, cboArrTenant, cboARProperty, dtpArrears})
        w->setEnabled(enabled);
    for (QLabel *l : lblArrears)
        l->setEnabled(enabled);
    m_lngPersonID = 0;
    // All types, all tenants and today's date already make a complete report, so it can be output
    // unchanged.
    Enable_Commands(true);
}

void frmReport::criteriaRent()
{
    const int kind = m_enmWhichReport;
    auto rentFrame = [this] { showFrame(fraRent, true); };
    // Greys a box and takes its choice away. For cboRentFrom this passes through comboRule, which
    // ignores -1.
    auto greyed = [this](QComboBox *box, QLabel *label) {
        setBox(box, label, false);
        select(box, -1);
    };
    switch (kind) {
    case eRptCustom:
        rentFrame();
        greyed(cboRentPayType, lblRentPayType);
        greyed(cboRentProp, lblRentProp);
        greyed(cboRentFrom, lblRentFrom);
        greyed(cboRentOrder, lblRentOrder);
        Enable_Commands(true);
        break;
    case eRptRent:
    case eRptRentPay:
    case eRptRentRoll:
    case eRptRentSummary:
        rentFrame();
        // Payment type is offered for these two kinds; for the plain rent report and the rent roll
        // it is greyed and empty.
        if (kind == eRptRentPay || kind == eRptRentSummary) {
            setBox(cboRentPayType, lblRentPayType, true);
            select(cboRentPayType, 0);
        } else {
            greyed(cboRentPayType, lblRentPayType);
        }
        setBox(cboRentProp, lblRentProp, true);
        select(cboRentProp, 0);
        // The first two kinds choose a month, the rent roll and the summary a year. "All" is
        // offered for the rent roll alone.
        if (kind == eRptRent || kind == eRptRentPay)
            Load_RentsFrom(cboRentFrom, false);
        else
            Load_RentsYear(cboRentFrom, kind == eRptRentRoll);
        setBox(cboRentFrom, lblRentFrom, true);
        if (kind == eRptRentSummary) {
            greyed(cboRentOrder, lblRentOrder);
        } else {
            Load_RentOrders(cboRentOrder, kind == eRptRentRoll);
            setBox(cboRentOrder, lblRentOrder, true);
            select(cboRentOrder, 0);
        }
        // cboRentFrom was filled without a selection, so one choice is still open. Making it
        // switches the commands on through comboRule.
        Enable_Commands(false);
        break;
    case eRptPreRentRoll:
        showFrame(fraPreRent, true);
        // Runs cboTenant_Click, which hides the name boxes and switches the commands on.
        select(cboTenant, 0);
        // The boxes must be emptied before Get_OptionalFields, which adds to what is there. Only
        // the first is enabled; cboOpt_Click unlocks the others one after another.
        for (int i = 0; i < 8; ++i) {
            const QSignalBlocker block(cboOpt[i]);
            cboOpt[i]->clear();
            cboOpt[i]->setEnabled(i == 0);
        }
        Get_OptionalFields();
        m_lngPersonID = 0;
        break;
    case eRptPreRentPAPPDC:
        showFrame(fraPreRentPAPPDC, true);
        Load_PAPMonths();
        Load_PAPYears();
        // Both loaders leave a current month and year selected, so nothing is left to choose.
        Enable_Commands(true);
        break;
    case eRptRentDetail:
        showFrame(fraRentDetail, true);
        select(cboRepOpt, 1);
        select(cboRentDetProp, 0);
        // Comes last because its rule hides the tenant range and switches the commands on; the two
        // boxes before it have no rule.
        select(cboTenOpt, 0);
        break;
    default:
        break;
    }
}

void frmReport::criteriaExport()
{
    const int kind = m_enmWhichReport;
    const QDate today = QDate::currentDate();
    // Both dates start at today, so the first batch list covers one day. They must be set before
    // Load_Batches, which reads them.
    for (QDateEdit *d : dtpExport) {
        const QSignalBlocker block(d);
        d->setDate(today);
    }
    // A custom report takes neither period nor batch, so all of it is greyed and the commands are
    // on.
    if (kind == eRptCustom) {
        for (QWidget *w : std::initializer_list<QWidget *>{lblPostFrom, lblPostTo, dtpExport[0], dtpExport[1]})
            w->setEnabled(false);
        {
            const QSignalBlocker block(lstBatch);
            lstBatch->clear();
        }
        setBox(lstBatch, lblBatch, false);
        Enable_Commands(true);
        return;
    }
    for (QWidget *w : std::initializer_list<QWidget *>{lblPostFrom, lblPostTo, lblBatch, dtpExport[0], dtpExport[1],
                                                        lstBatch})
        w->setEnabled(true);
    if (const char *type = batchTypeOf(kind)) {
        showFrame(fraPost, true);
        Load_Batches(QLatin1String(type));
        // Load_Batches selects "All" when it finds batches and leaves the list empty otherwise, so
        // the commands follow the result.
        Enable_Commands(!lstBatch->selectedItems().isEmpty());
    } else if (kind >= eRptRentsToBeExported && kind <= eRptPrepaymentsToBeExported) {
        // These kinds need no period or batch, so the frame goes away. The test is a range and
        // relies on their values lying next to each other in the enum.
        showFrame(fraPost, false);
        Enable_Commands(true);
    } else {
        Enable_Commands(!lstBatch->selectedItems().isEmpty());
    }
}

void frmReport::criteriaReceipt(QLabel *numberLabel, CommandButton *finderButton)
{
    const int kind = m_enmWhichReport;
    const char *caption = nullptr;
    const char *tip = nullptr;
    switch (kind) {
    case eRptPaymentReceipt: case eRptPaymentRecState: caption = "Payment Number"; tip = "Payment Finder"; break;
    case eRptPrepayReceipt: case eRptPrepayRecState: caption = "Prepayment Number"; tip = "Prepayment Finder"; break;
    case eRptRentInvoice: caption = "Rent Number"; tip = "Rent Finder"; break;
    case eRptChargeInvoice: caption = "Charge Number"; tip = "Charge Finder"; break;
    case eRptCreditNote: caption = "Credit Note Number"; tip = "Credit Note Finder"; break;
    default: break;
    }
    // Captions of the other frame's kinds are not this frame's.
    const bool receipt = numberLabel == lblReceipt;
    // A kind of the other frame must not change this frame's caption, since a changed caption
    // would drop the document chosen here.
    const bool ours = receipt ? (kind == 28 || kind == 29 || kind == 34 || kind == 35) : (kind >= 30 && kind <= 32);
    if (caption && ours) {
        finderButton->setToolTip(QLatin1String(tip));
        numberLabelChanged(numberLabel, QLatin1String(caption));
    }
    // The boxes are enabled for every kind, but the commands are left alone: a new caption has
    // switched them off, an unchanged one keeps their state.
    if (receipt) {
        setBox(txtRecTent, lblTentRec, true);
        qvbTent[2]->setEnabled(true);
        setBox(txtReceipt, lblReceipt, true);
        qvbReceipt->setEnabled(true);
    } else {
        setBox(txtInvTent, lblTentInv, true);
        qvbTent[3]->setEnabled(true);
        setBox(txtInvoice, lblInvoice, true);
        qvbInvoice->setEnabled(true);
    }
}

// Another document kind forgets the chosen document; the same caption again keeps it.
void frmReport::numberLabelChanged(QLabel *numberLabel, const QString &caption)
{
    // Both payment receipt kinds use "Payment Number", so moving between them keeps the document,
    // while moving on to a prepayment clears it.
    if (numberLabel->text() == caption)
        return;
    numberLabel->setText(caption);
    // The id belongs to a document of the earlier kind, and printing would pass it on for the new
    // one.
    m_lngDocumentID = 0;
    if (numberLabel == lblReceipt) {
        txtReceipt->clear();
        lblRecDesc->clear();
    } else {
        txtInvoice->clear();
        lblInvDesc->clear();
    }
    Enable_Commands(false);
}

void frmReport::Load_Properties(QComboBox *box, bool withAll)
{
    const auto rows = Property_Rows(QStringLiteral("frmReport.Load_Properties"));
    // A failed query counts as no rows: the box then holds "All" if that was asked for, or
    // nothing.
    fill(box, rows.value_or(QList<ListRow>{}), withAll);
}

void frmReport::Load_Batches(const QString &batchType)
{
    {
        // Cleared before the query, so a failure or an empty period leaves no batches of the
        // earlier one to pick.
        const QSignalBlocker block(lstBatch);
        lstBatch->clear();
    }
    const auto rows = Batch_Rows(batchType, dtpExport[0]->date(), dtpExport[1]->date(),
                                 QStringLiteral("frmReport.Load_Batches"));
    // "All" is not added to an empty result, so criteriaExport finds no selection and keeps the
    // commands off.
    if (!rows || rows->isEmpty())
        return;
    auto add = [this](const QString &text, qint32 id) {
        // An item built with the list as parent adds itself, and the list owns and deletes it.
        auto *item = new QListWidgetItem(text, lstBatch);
        item->setData(Qt::UserRole, id);
    };
    add(QStringLiteral("All"), 0);
    for (const ListRow &r : *rows)
        add(r.text, r.id);
    // Selects "All". Signals are no longer blocked here, so handlers of the list see this choice.
    lstBatch->setCurrentRow(0);
}

void frmReport::Load_Units(qint32 propertyId)
{
    {
        const QSignalBlocker block(lstUnit);
        lstUnit->clear();
    }
    bool hasUnits = false;
    const auto rows = Unit_Rows(propertyId, &hasUnits, QStringLiteral("frmReport.Load_Units"));
    // A failed query ends with an empty list and leaves the commands as they were; a property
    // without units switches them off below.
    if (!rows)
        return;
    if (!hasUnits) {
        Enable_Commands(false);
        return;
    }
    auto *all = new QListWidgetItem(QStringLiteral("All"), lstUnit);
    all->setData(Qt::UserRole, 0);
    for (const ListRow &r : *rows) {
        auto *item = new QListWidgetItem(r.text, lstUnit);
        item->setData(Qt::UserRole, r.id);
    }
    // "All" is selected with id 0, so a property with units can be reported without a further
    // choice.
    lstUnit->setCurrentRow(0);
    Enable_Commands(true);
}

void frmReport::Load_RentsFrom(QComboBox *box, bool withAll)
{
    // If the query fails and "All" is not asked for, the box is empty. The user then cannot pick a
    // month, and comboRule does not switch the commands on.
    fill(box, RentMonth_Rows(QStringLiteral("frmReport.Load_RentsFrom")).value_or(QList<ListRow>{}), withAll);
}

void frmReport::Load_RentsYear(QComboBox *box, bool withAll)
{
    fill(box, RentYear_Rows(QStringLiteral("frmReport.Load_RentsYear")).value_or(QList<ListRow>{}), withAll);
}

void frmReport::Load_PaymentType(QComboBox *box, bool withAll)
{
    // The end tests come first, so no field is read from an empty recordset; names is then false.
    const bool names = !m_rsDefaults.eof() && !m_rsDefaults.bof()
        && m_rsDefaults.field(QStringLiteral("G_Option")).toInt() != 0;
    fill(box, PaymentType_Rows(names, QStringLiteral("frmReport.Load_PaymentType")).value_or(QList<ListRow>{}),
         withAll);
}

void frmReport::Load_RentOrders(QComboBox *box, bool shortForm)
{
    // The position in the list is what the report receives, so the order of the texts matters.
    // "Last Name" is 1 in both forms, while 2 and 3 exist in the long form alone.
    const QStringList texts = shortForm
        ? QStringList{QStringLiteral("Unit Number"), QStringLiteral("Last Name")}
        : QStringList{QStringLiteral("Tenant Number"), QStringLiteral("Last Name"), QStringLiteral("Rent Amount"),
                      QStringLiteral("Payment Date")};
    QList<ListRow> rows;
    for (const QString &t : texts)
        rows.append({t, 0});
    fill(box, rows, false);
}

void frmReport::Load_PAPMonths()
{
    QList<ListRow> rows;
    for (const QString &m : Month_Names())
        rows.append({m, 0});
    fill(cboPAPMonth, rows, false);
    // For October, month 10, this selects position 9, and readArguments turns it into 10 again.
    cboPAPMonth->setCurrentIndex(QDate::currentDate().month() - 1);
}

void frmReport::Load_PAPYears()
{
    const int year = QDate::currentDate().year();
    // The ids are 0 because the report takes the year from the text of the box.
    fill(cboPAPYear, {{QString::number(year), 0}, {QString::number(year + 1), 0}}, false);
    cboPAPYear->setCurrentIndex(0);
}

void frmReport::Load_Priorities(QComboBox *box, bool withAll)
{
    // The ids count from 1, so id 0 stays free for "All". With "All" present position and id
    // agree; without it "Special" has position 0 but id 1.
    fill(box, {{QStringLiteral("Special"), 1}, {QStringLiteral("Transfer"), 2}, {QStringLiteral("Chronological"), 3}},
         withAll);
}

void frmReport::Load_Arrears()
{
    // The ids are not used: positions are passed on, and cboArrTenant_Click depends on "All
    // Tenants" being 0 and "Single Tenant" 1.
    fill(cboArrType, {{QStringLiteral("All Arrears"), 0}, {QStringLiteral("Rent Arrears"), 0},
                      {QStringLiteral("Charge Arrears"), 0}},
         false);
    fill(cboArrTenant, {{QStringLiteral("All Tenants"), 0}, {QStringLiteral("Single Tenant"), 0}}, false);
}

void frmReport::Get_OptionalFields()
{
    bool anyRows = false;
    const auto rows = UnitOptionalField_Rows(&anyRows, QStringLiteral("frmReport.Get_OptionalFields"));
    // A failed query leaves the boxes empty without the message below, which is for a query that
    // worked but found no fields.
    if (!rows)
        return;
    if (!anyRows) {
        Dialogs::message(QStringLiteral("There are currently no Unit Optional Fields\r\nentered in the database."),
                         Dialogs::Buttons::Ok, Dialogs::Icon::Information, QStringLiteral("No Optional Fields Found"),
                         1, this);
        return;
    }
    for (QComboBox *box : cboOpt) {
        const QSignalBlocker block(box);
        // Adding to an empty box would select its first field. Restoring the index keeps the box
        // at -1, so no optional field is chosen until the user does it.
        const int keep = box->currentIndex();
        for (const ListRow &r : *rows)
            box->addItem(r.text, r.id);
        box->setCurrentIndex(keep);
    }
}
