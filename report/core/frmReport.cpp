/*
 * Builds the report selector window and runs its menus, report list and output commands. One
 * window is kept in a guarded pointer, and Open puts it through Setup_Form each time, which
 * prepares the criteria of the current report group and then refills the list. Choosing a row
 * stores the report's type and sets its criteria; Preview, Print, Export and Email then go through
 * Print_Report. The group number is shared state read by Setup_Form, so it has to be set before
 * that call, as Group_Click does.
 */
#include "report/core/frmReport.h"

#include "platform/ui/CommandButton.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/FrontWindow.h"
#include "platform/ui/LeaveCheck.h"
#include "report/core/Pipeline.h"
#include "report/core/PrintProcedures.h"
#include "report/core/ReportList.h"
#include "report/core/SettingsDialogs.h"
#include "report/core/frmAdd.h"
#include "report/core/frmEmail.h"
#include "report/core/modGlobal.h"
#include "report/core/pmrWhichReport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPointer>
#include <QStackedWidget>
#include <QToolBar>
#include <QVBoxLayout>

using namespace modReport;

namespace {

// Becomes null by itself when the window is destroyed, which WA_DeleteOnClose brings about after
// closing, so a later Open builds a new window instead of using a dead one.
QPointer<frmReport> s_selector;

// The library opens and closes its selector through the class's Open_Reports and Close_Reports.
const bool s_registered = [] {
    // Both hooks are set while static objects are initialised, so the library can reach this
    // window without knowing its class.
    Selector_Procedure() = [] { frmReport::Open(); };
    Selector_Close() = [] { frmReport::CloseSelector(); };
    return true;
}();

struct Group
{
    const char *caption;
    // A position in menuGroups() with separators counted, so it can differ from the group number:
    // group 4, Arrears, is item 5.
    int menuItem;
};

// Report groups: caption and the Reports menu item that chooses them.
Group groupOf(int group)
{
    switch (group) {
    case 0: return {"Property Reports", 0};
    case 1: return {"Unit Reports", 1};
    case 2: return {"Applicant Reports", 2};
    case 3: return {"Tenant Reports", 3};
    case 4: return {"Arrears Reports", 5};
    case 5: return {"Rent Reports", 9};
    case 7: return {"Export Reports", 13};
    case 8: return {"Configuration Reports", 15};
    case 10: return {"Receipt Reports", 11};
    case 11: return {"Invoice Reports", 10};
    case 12: return {"Wait List Reports", 7};
    // Groups 6 and 9 have no case of their own and land here, as does an unknown number.
    default: return {"Custom Reports", 17};
    }
}

// Reports menu items, in order: caption and group; a group of -1 is a separator.
const QList<QPair<const char *, int>> &menuGroups()
{
    // Positions matter: they number the mnuReportsSub names, are what Group_Click receives, and
    // have to agree with groupOf and with the names tested in Setup_Form. Inserting an entry
    // shifts all later ones.
    static const QList<QPair<const char *, int>> items = {
        {"Property", 0}, {"Unit", 1}, {"Applicant", 2}, {"Tenant", 3}, {"-", -1}, {"Arrears", 4}, {"-", -1},
        {"Wait List", 12}, {"-", -1}, {"Rent", 5}, {"Invoices", 11}, {"Receipts", 10}, {"-", -1},
        {"Exported", 7}, {"-", -1}, {"Configuration", 8}, {"-", -1}, {"Custom Reports...", 9}};
    return items;
}

}

// The order counts. fraNone enters the stack before buildFrames so that it is the first page, and
// buildMenus has to run before Enable_Commands, which uses the actions it creates. No report group
// is applied until Setup_Form runs.
frmReport::frmReport(QWidget *parent) : QMainWindow(parent)
{
    (void)s_registered;
    setObjectName(QStringLiteral("frmReport"));
    setAttribute(Qt::WA_DeleteOnClose);
    FormKit::setProgramIcon(*this);

    lstReports = new QListWidget(this);
    lstReports->setObjectName(QStringLiteral("lstReports"));
    FormKit::setMinimumChars(lstReports, 26);
    lstReports->setMinimumHeight(fontMetrics().height() * 10);
    stkFrames = new QStackedWidget(this);
    stkFrames->setObjectName(QStringLiteral("stkFrames"));
    fraNone = new QWidget(stkFrames);
    stkFrames->addWidget(fraNone);
    buildFrames();

    qvbClose = new CommandButton(QStringLiteral("qvbClose"), QStringLiteral("&Close"), this);
    qvbClose->setToolTip(QStringLiteral("Close the Report window"));
    LeaveCheck::markWayOut(qvbClose);

    auto *central = new QWidget(this);
    auto *top = new QHBoxLayout;
    top->addWidget(lstReports, 1);
    top->addWidget(stkFrames, 0, Qt::AlignTop);
    auto *main = new QVBoxLayout(central);
    main->addLayout(top, 1);
    main->addLayout(FormKit::buttonRow({qvbClose}));
    setCentralWidget(central);
    buildMenus();

    // Follows the selection and not the mouse, so arrow keys and the row picked by Fill_ReportList
    // reach the handler too.
    connect(lstReports, &QListWidget::itemSelectionChanged, this, [this] { lstReports_Click(); });
    connect(qvbClose, &QPushButton::clicked, this, &QWidget::close);
    FormKit::closeOnEscape(*this);
    Set_ButtonStyles(*this);
    Enable_Commands(false);
}

// Keeps the File actions in members because Enable_Commands, Setup_Form and the list handlers
// change their state later. The toolbar comes after the menu since it reuses those actions.
void frmReport::buildMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    auto action = [this](QMenu *menu, const char *name, const QString &text, const QString &shortcut = QString()) {
        auto *a = menu->addAction(text);
        a->setObjectName(QLatin1String(name));
        if (!shortcut.isEmpty())
            a->setShortcut(QKeySequence(shortcut));
        return a;
    };
    mnuFilePrint = action(file, "mnuFilePrint", QStringLiteral("Print"), QStringLiteral("Ctrl+P"));
    mnuFilePreview = action(file, "mnuFilePreview", QStringLiteral("Preview"), QStringLiteral("Ctrl+V"));
    mnuFileExport = action(file, "mnuFileExport", QStringLiteral("Export"));
    mnuFileEmail = action(file, "mnuFileEmail", QStringLiteral("Email"));
    file->addSeparator();
    mnuFileAdd = action(file, "mnuFileAdd", QStringLiteral("Add Report"));
    mnuFileRemove = action(file, "mnuFileRemove", QStringLiteral("Remove Report"));
    file->addSeparator();
    mnuFileExit = action(file, "mnuFileExit", QStringLiteral("Exit"), QStringLiteral("Ctrl+X"));

    mnuReports = menuBar()->addMenu(QStringLiteral("&Reports"));
    mnuReports->setObjectName(QStringLiteral("mnuReports"));
    for (int i = 0; i < menuGroups().size(); ++i) {
        const auto &[caption, group] = menuGroups()[i];
        QAction *a = group < 0 ? mnuReports->addSeparator() : mnuReports->addAction(QLatin1String(caption));
        // Separators are named and numbered too, because Setup_Form hides one of them by name.
        a->setObjectName(QStringLiteral("mnuReportsSub%1").arg(i));
        if (group >= 0)
            connect(a, &QAction::triggered, this, [this, i] { Group_Click(i); });
    }

    QMenu *options = menuBar()->addMenu(QStringLiteral("Options"));
    options->setObjectName(QStringLiteral("mnuOptions"));
    const char *names[] = {"Select Printer", "Default Reports", "Export Options", "Email Options"};
    for (int i = 0; i < 4; ++i) {
        auto *a = action(options, "", QLatin1String(names[i]));
        // The name carries the index that Options_Click receives, from 0 for the printer to 3 for
        // e-mail.
        a->setObjectName(QStringLiteral("mnuOptionsSub%1").arg(i));
        connect(a, &QAction::triggered, this, [this, i] { Options_Click(i); });
    }

    // The toolbar's four buttons are the File menu's four output commands.
    auto *tlbReport = addToolBar(QStringLiteral("Report"));
    tlbReport->setObjectName(QStringLiteral("tlbReport"));
    tlbReport->setMovable(false);
    tlbReport->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const struct { QAction *action; const char *icon; const char *tip; } buttons[] = {
        {mnuFilePreview, "document-print-preview", "Preview the Report"},
        {mnuFilePrint, "document-print", "Print the Report"},
        {mnuFileExport, "document-save-as", "Export to disk"},
        {mnuFileEmail, "mail-send", "Email the Report"}};
    for (const auto &b : buttons) {
        b.action->setIcon(Icons::themed(QLatin1String(b.icon)));
        b.action->setToolTip(QLatin1String(b.tip));
        b.action->setStatusTip(QLatin1String(b.tip));
        // One QAction sits in both menu and toolbar, so a single setEnabled call or connection
        // serves both.
        tlbReport->addAction(b.action);
    }

    connect(mnuFilePreview, &QAction::triggered, this, [this] { Print_Report(true, false); });
    // The setting is asked for at each click. A value of 1 turns Print into a preview; a missing
    // setting or another number prints directly.
    connect(mnuFilePrint, &QAction::triggered, this, [this] {
        const auto preview = Setting(QStringLiteral("prPreview"));
        Print_Report(preview && preview->toInt() == 1, false);
    });
    connect(mnuFileExport, &QAction::triggered, this, [this] { Export_Click(false); });
    connect(mnuFileEmail, &QAction::triggered, this, [this] { Export_Click(true); });
    connect(mnuFileAdd, &QAction::triggered, this, [this] { Add_Click(); });
    connect(mnuFileRemove, &QAction::triggered, this, [this] { Remove_Click(); });
    connect(mnuFileExit, &QAction::triggered, this, &QWidget::close);
}

frmReport *frmReport::instance()
{
    return s_selector;
}

// Setup_Form runs for a window that is already open too, so a call after a change of group
// switches the existing selector.
void frmReport::Open()
{
    if (!s_selector)
        s_selector = new frmReport;
    s_selector->Setup_Form();
    // Sizing waits until Setup_Form has filled the window, and is skipped while it is visible so
    // that a size chosen by the user is kept.
    if (!s_selector->isVisible()) {
        s_selector->resize(s_selector->sizeHint());
        s_selector->setMinimumSize(s_selector->minimumSizeHint());
    }
    FormKit::showInFront(*s_selector);
}

// With WA_DeleteOnClose, close() only schedules the deletion. The explicit delete removes the
// window at once, even if it declined to close, and does nothing if the guarded pointer is already
// null.
void frmReport::CloseSelector()
{
    if (s_selector) {
        s_selector->close();
        delete s_selector;
    }
}

void frmReport::Enable_Commands(bool enabled)
{
    for (QAction *a : {mnuFilePrint, mnuFilePreview, mnuFileExport, mnuFileEmail})
        a->setEnabled(enabled);
}

// Turns the output commands off for an empty list or a cleared selection, and on when a row is
// selected.
void frmReport::Refresh_Commands()
{
    Enable_Commands(lstReports->count() > 0 && !lstReports->selectedItems().isEmpty());
}

// Undoes what the previous group or report left behind, so Setup_Form can start from the blank
// page. Remove stays off until a row is selected.
void frmReport::Reset_Frames()
{
    for (QGroupBox *f : {fraProperty, fraUnit, fraApplicant, fraTenant, fraTenantLabels, fraTenantSOA, fraArrears,
                         fraPost, fraRent, fraPreRent, fraPreRentPAPPDC, fraRentDetail, fraReceipt, fraInvoice,
                         fraWaitList})
        f->setEnabled(true);
    stkFrames->setCurrentWidget(fraNone);
    lstReports->setEnabled(true);
    mnuFileRemove->setEnabled(false);
    mnuFileAdd->setEnabled(true);
}

// Prepares the window for m_intReportGroup. Most boxes start disabled or empty, and Set_Criteria
// takes over once a report is chosen. Groups 8 and 9 have no case here and keep the blank page.
void frmReport::Setup_Form()
{
    Reset_Frames();
    // A standard user neither adds nor removes reports; the accounting configuration's
    // reports are for administrators, as on the main window.
    mnuFileAdd->setVisible(m_intSecurity != 2);
    mnuFileRemove->setVisible(m_intSecurity != 2);
    // Item 15 is Configuration and item 14 the separator above it. Hiding both leaves a single
    // separator between Exported and Custom Reports. The numbers follow menuGroups(), so they must
    // change if entries are inserted before them.
    for (QAction *a : mnuReports->actions())
        if (a->objectName() == QLatin1String("mnuReportsSub14") || a->objectName() == QLatin1String("mnuReportsSub15"))
            a->setVisible(m_intSecurity == 0);
    setWindowTitle(QLatin1String(groupOf(m_intReportGroup).caption));
    switch (m_intReportGroup) {
    case 0:
        showFrame(fraProperty, true);
        Load_Properties(cboPropProperty, false);
        chkPropActive->setChecked(true);
        chkPropActive->setEnabled(false);
        setBox(cboPropProperty, lblPropProperty, false);
        break;
    case 1:
        showFrame(fraUnit, true);
        setBox(cboUnitProperty, lblProperty, false);
        setBox(lstUnit, lblUnit, false);
        // Marks the change of property as made by the code and not by the user. It must be cleared
        // again straight after, or later choices would look like loading.
        m_blnLoading = true;
        select(cboUnitProperty, -1);
        m_blnLoading = false;
        break;
    case 2:
        showFrame(fraApplicant, true);
        setBox(cboApplStatus, lblApplStatus, false);
        select(cboApplStatus, 0);
        setBox(txtAppl, lblAppl, false);
        qvbAppl->setEnabled(false);
        // Applicants and tenants share this id, so one left over from the tenant group must not be
        // taken for an applicant.
        m_lngPersonID = 0;
        break;
    case 3:
        showFrame(fraTenant, true);
        setBox(cboTentStatus, lblStatus, false);
        select(cboTentStatus, 0);
        for (QWidget *w : std::initializer_list<QWidget *>{txtTETent, lblTETent, qvbTent[0], lblTETentDesc})
            w->hide();
        // Order and range are set explicitly, since their visibility may differ from the last time
        // this group was used.
        lblTentOrder->show();
        cboTentOrder->show();
        setBox(cboTentOrder, lblTentOrder, false);
        select(cboTentOrder, 0);
        lblTentRange->hide();
        cboTentRange->hide();
        m_lngPersonID = 0;
        break;
    case 4:
        showFrame(fraArrears, true);
        Load_Arrears();
        Load_Properties(cboARProperty, true);
        // An index of -1 leaves a combo with nothing chosen, so type and tenant have to be picked,
        // while the hidden property box starts on its first row.
        select(cboArrType, -1);
        select(cboArrTenant, -1);
        select(cboARProperty, 0);
        cboARProperty->hide();
        lblArrears[2]->hide();
        for (QWidget *w : std::initializer_list<QWidget *>{txtArTentNum, qvbTent[1], lblArTentName})
            w->hide();
        for (QLabel *l : lblArrears)
            l->setEnabled(false);
        dtpArrears->setEnabled(false);
        dtpArrears->setDate(QDate::currentDate());
        break;
    case 5:
        showFrame(fraRent, true);
        Load_Properties(cboRentProp, true);
        Load_Properties(cboRentDetProp, true);
        Load_PaymentType(cboRentPayType, true);
        // Pairs each box with its label so that both are disabled together and the box is cleared.
        // These lists are loaded before the loop, because filling a combo afterwards could select
        // a row again.
        for (auto [box, label] : {std::pair<QComboBox *, QLabel *>{cboRentPayType, lblRentPayType},
                                  {cboRentProp, lblRentProp}, {cboRentFrom, lblRentFrom}, {cboRentOrder, lblRentOrder}}) {
            setBox(box, label, false);
            select(box, -1);
        }
        break;
    case 7:
        showFrame(fraPost, true);
        for (QWidget *w : std::initializer_list<QWidget *>{lblPostFrom, lblPostTo, dtpExport[0], dtpExport[1]})
            w->setEnabled(false);
        dtpExport[0]->setDate(QDate::currentDate());
        dtpExport[1]->setDate(QDate::currentDate());
        lstBatch->clear();
        setBox(lstBatch, lblBatch, false);
        break;
    case 10:
    case 11: {
        // Receipts and invoices have matching controls, so one flag picks the set: group 10 uses
        // qvbTent[2] and the receipt boxes, group 11 uses qvbTent[3] and the invoice boxes.
        const bool receipt = m_intReportGroup == 10;
        showFrame(receipt ? fraReceipt : fraInvoice, true);
        setBox(receipt ? txtRecTent : txtInvTent, receipt ? lblTentRec : lblTentInv, false);
        setBox(receipt ? txtReceipt : txtInvoice, receipt ? lblReceipt : lblInvoice, false);
        qvbTent[receipt ? 2 : 3]->setEnabled(false);
        (receipt ? qvbReceipt : qvbInvoice)->setEnabled(false);
        break;
    }
    case 12:
        showFrame(fraWaitList, true);
        Load_Properties(cboWLProperty, true);
        Load_Priorities(cboWLPriority, true);
        break;
    default:
        break;
    }
    // Has to come last: a group with a single report selects it at once, and Set_Criteria then
    // works on the frame prepared above.
    Fill_ReportList();
}

void frmReport::Fill_ReportList()
{
    {
        // Without the blocker, clearing a selected row would run lstReports_Click while
        // m_arrReportList still holds the old group's reports. It ends with this scope, so the
        // selection below is reported.
        const QSignalBlocker block(lstReports);
        lstReports->clear();
    }
    m_arrReportList = Read_ReportList();
    // Items are added in the order of the array, which is what lets a row number serve as its
    // index.
    for (const ReportListEntry &e : m_arrReportList)
        lstReports->addItem(e.Name);
    mnuFileRemove->setEnabled(false);
    // A lone report is selected for the user and runs lstReports_Click. With two or more, nothing
    // is selected and the commands stay off.
    if (lstReports->count() == 1)
        lstReports->setCurrentRow(0);
    Refresh_Commands();
}

// Turns the selected row into a report type and its criteria. The row is -1 when nothing is
// selected, because the current row can outlast the selection, and it is checked against the array
// before it is used as an index.
void frmReport::lstReports_Click()
{
    const int row = lstReports->selectedItems().isEmpty() ? -1 : lstReports->currentRow();
    mnuFileRemove->setEnabled(row >= 0);
    if (lstReports->count() > 0 && row >= 0 && row < m_arrReportList.size()) {
        m_enmWhichReport = m_arrReportList[row].Type;
        Set_Criteria();
    } else {
        Enable_Commands(false);
    }
}

// Checks in order: a typed document number, the custom report case, then the export settings. Each
// can end the command before a report is run for export, and the outcome is judged by
// m_blnExported, not by a return value.
void frmReport::Export_Click(bool email)
{
    if (!typedDocumentChecked())
        return;
    // A report file printed unchanged has no export: the dispatch refuses it with its own box.
    if (m_enmWhichReport == eRptCustom && !lstReports->selectedItems().isEmpty()) {
        Print_Report(false, true);
        return;
    }
    // Without a format and a folder nothing can be written: the user is told what is missing
    // and where it is set, before any report is run.
    const QString missing = Export_SettingsMissing();
    if (!missing.isEmpty()) {
        const Dialogs::Answer set = Dialogs::message(
            missing + QStringLiteral("\r\nReports are exported in the format and to the folder set under "
                                     "Options > Export Options.\r\n\nDo you want to set them now?"),
            Dialogs::Buttons::YesNo, Dialogs::Icon::Question, QStringLiteral("Export Settings Missing"), 1, this);
        // Either answer ends the command, so after filling in the settings the user has to choose
        // Export or Email again.
        if (set == Dialogs::Answer::Yes)
            Options_Click(2);
        return;
    }
    // Cleared before the run so that a success from an earlier export cannot hide a failure of
    // this one.
    m_blnExported = false;
    Print_Report(false, true);
    if (!m_blnExported) {
        Dialogs::message(QStringLiteral("Tenmora was unable to export the report\r\nto the desired format. Please try "
                                        "again.\r\n\nPlease contact Vantrel if this error occurs frequently."),
                         Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, QStringLiteral("Report Export Failure"), 1,
                         this);
        return;
    }
    // The e-mail dialog opens only after a successful export, and takes the place of the success
    // message.
    if (email) {
        frmEmail dialog(this);
        dialog.exec();
        return;
    }
    Dialogs::message(QStringLiteral("The Report has been exported successfully.\r\n\n") + m_strExportFile,
                     Dialogs::Buttons::Ok, Dialogs::Icon::Information, QStringLiteral("Export Successful"), 1, this);
}

void frmReport::Remove_Click()
{
    const int row = lstReports->selectedItems().isEmpty() ? -1 : lstReports->currentRow();
    if (row < 0 || row >= m_arrReportList.size())
        return;
    // Sections are numbered from 1 and deleted by the old count, before the row is removed. With
    // three reports, #1 to #3 go and two are saved; counting after removeAt would stop at #2 and
    // leave #3 behind.
    for (int n = 1; n <= m_arrReportList.size(); ++n)
        Delete_INISection(QStringLiteral("Report #%1").arg(n));
    m_arrReportList.removeAt(row);
    Save_ReportList();
    Fill_ReportList();
}

// The dialog gets the list widget itself, and the list is not refilled here when it closes.
void frmReport::Add_Click()
{
    frmAdd dialog(lstReports, this);
    dialog.exec();
}

// Translates a menu position into a group number: item 7 gives group 12, Wait List, while item 4
// is a separator and is ignored, as is a position out of range.
void frmReport::Group_Click(int item)
{
    if (item < 0 || item >= menuGroups().size() || menuGroups()[item].second < 0)
        return;
    m_intReportGroup = menuGroups()[item].second;
    Setup_Form();
}

void frmReport::Options_Click(int item)
{
    // The dialogs show the settings of the user who opened the selector.
    if (item == 0 || item == 1)
        Show_PrinterDialog(item == 1, m_lngUserID);
    else if (item == 2 || item == 3)
        Show_ExportDialog(m_lngUserID, item - 2, this);
}
