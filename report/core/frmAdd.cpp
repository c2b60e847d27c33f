/*
 * Lets the user add one report file to the current group's list, either as a custom report or as
 * one of the group's data pipe kinds. The path comes from the chooser or from typing; both end up
 * in m_strReportFile, and m_blnFileEdited tells whether the box has to be read again. The OK
 * button checks the file, looks for a duplicate, appends the entry to the shared m_arrReportList
 * and saves it. The dialog closes as accepted only after that save succeeded.
 */
#include "report/core/frmAdd.h"

#include "platform/ui/CommandButton.h"
#include "platform/ui/FieldLength.h"
#include "platform/ui/FormKit.h"
#include "report/core/ReportList.h"
#include "report/core/SettingsDialogs.h"
#include "report/core/modGlobal.h"
#include "report/core/pmrWhichReport.h"

#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace modReport;

namespace {

// A group's window title and its data pipe kinds, each with the number stored as the entry's type.
// An empty list means the group takes custom reports only.
struct GroupKinds
{
    const char *caption;
    QList<QPair<const char *, int>> items;
};

GroupKinds kindsOf(int group)
{
    // Groups without a case, such as 6 and 9, fall to the default and offer no data pipe kinds.
    switch (group) {
    case 0: return {"Add Report - Property", {{"Property List", eRptPropertyList}, {"Property Details", eRptPropertyDetail},
                                              {"Property Assets", eRptPropertyAsset}}};
    case 1: return {"Add Report - Unit", {{"Unit List", eRptUnitList}, {"Unit Details", eRptUnitDetail},
                                          {"Unit History", eRptUnitHistory}}};
    case 2: return {"Add Report - Applicant", {{"Applicant List", eRptApplicantList},
                                               {"Applicant Details", eRptApplicantDetail}, {"Applicant Offers", eRptOffer}}};
    case 3: return {"Add Report - Tenent", {{"Tenant List", eRptTenantList}, {"Tenant Details", eRptTenantDetail}}};
    case 4: return {"Add Report - Arrears", {{"Arrears", eRptArrears}}};
    case 5: return {"Add Report - Rents", {{"Rents", eRptRent}, {"Rent Payments", eRptRentPay}, {"Rent Roll", eRptRentRoll},
                                           {"Rent Summary", eRptRentSummary}}};
    case 7: return {"Add Report - Export", {{"Charge Invoices", eRptExportCharge}, {"Rent Invoices", eRptExportRent},
                                            {"Payment Receipts", eRptExportPayment},
                                            {"Prepayment Receipts", eRptExportPrepayment},
                                            {"Credit Notes", eRptExportCreditNote}}};
    case 8: return {"Add Report - Configuration", {{"Income Fields", eRptConfigIncome}, {"ODSP Scales", eRptConfigODSP},
                                                   {"OW Scales", eRptConfigOW},
                                                   {"Prorated Housing Charges", eRptConfigProrated},
                                                   {"User List", eRptConfigUser}}};
    case 10: return {"Add Report - Receipts", {{"Payment Receipts", eRptPaymentReceipt},
                                               {"Payment Receipts with Statement", eRptPaymentRecState},
                                               {"Prepayment Receipts", eRptPrepayReceipt},
                                               {"Prepayment Receipts with Statement", eRptPrepayRecState}}};
    case 11: return {"Add Report - Invoices", {{"Rent Invoices", eRptRentInvoice}, {"Charge Invoices", eRptChargeInvoice},
                                               {"Credit Notes", eRptCreditNote}}};
    default: return {"Add Report - Custom", {}};
    }
}

// The file's name less its folder and its last four characters (the extension); a name
// that short keeps the whole of it.
QString nameOf(const QString &path)
{
    QString name = path;
    // Both separators are looked for, since a typed path may use either, and the later one wins.
    // lastIndexOf gives -1 when there is none, which leaves the name whole.
    const int at = qMax(name.lastIndexOf(QLatin1Char('\\')), name.lastIndexOf(QLatin1Char('/')));
    if (at >= 0)
        name = name.mid(at + 1);
    // "C:\Reports\Rent List.rpt" gives "Rent List". For ".rpt" nothing would be left after the
    // cut, so the name stays ".rpt".
    const QString cut = name.left(qMax(0, name.size() - 4)).trimmed();
    return cut.isEmpty() ? name.trimmed() : cut;
}

}

frmAdd::frmAdd(QListWidget *lstReports, QWidget *parent) : QDialog(parent), m_lstReports(lstReports)
{
    setObjectName(QStringLiteral("frmAdd"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *lblInfo = new QLabel(QStringLiteral("Enter or select a Report to add to the list."), this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    QFont bold = lblInfo->font();
    bold.setBold(true);
    lblInfo->setFont(bold);
    txtFile = new QLineEdit(this);
    txtFile->setObjectName(QStringLiteral("txtFile"));
    txtFile->setMaxLength(FieldLength::PathLength);
    FormKit::setMinimumChars(txtFile, 45);
    auto *lblFile = new QLabel(QStringLiteral("Report to Add"), this);
    lblFile->setObjectName(QStringLiteral("lblFile"));
    lblFile->setBuddy(txtFile);
    qvbBrowse = new CommandButton(QStringLiteral("qvbBrowse"), QStringLiteral("&Browse..."), this);
    qvbBrowse->setToolTip(QStringLiteral("Browse for a Report"));
    // Both radio buttons have the dialog as parent, which makes Qt treat them as exclusive without
    // a button group.
    optCustom = new QRadioButton(QStringLiteral("Custom Report"), this);
    optCustom->setObjectName(QStringLiteral("optCustom"));
    optPipe = new QRadioButton(QStringLiteral("Data Pipe Report"), this);
    optPipe->setObjectName(QStringLiteral("optPipe"));
    cboPipe = new QComboBox(this);
    cboPipe->setObjectName(QStringLiteral("cboPipe"));
    FormKit::setMinimumChars(cboPipe, 30);
    qvbOK = new CommandButton(QStringLiteral("qvbOK"), QStringLiteral("O&K"), this);
    qvbOK->setToolTip(QStringLiteral("Accept the selected Report"));
    qvbCancel = new CommandButton(QStringLiteral("qvbCancel"), QStringLiteral("&Cancel"), this);
    qvbCancel->setToolTip(QStringLiteral("Cancel the selected Report"));

    auto *options = new QVBoxLayout;
    options->addWidget(optCustom);
    options->addWidget(optPipe);
    auto *choice = new QHBoxLayout;
    choice->addLayout(options);
    choice->addWidget(cboPipe, 1, Qt::AlignBottom);
    auto *main = new QVBoxLayout(this);
    main->addWidget(lblInfo);
    main->addWidget(lblFile);
    main->addLayout(FormKit::line({txtFile, qvbBrowse}));
    main->addLayout(choice);
    main->addLayout(FormKit::buttonRow({qvbOK, qvbCancel}));

    // The group is read once, while the dialog is built; a later change of m_intReportGroup does
    // not alter the kinds offered.
    const GroupKinds group = kindsOf(m_intReportGroup);
    setWindowTitle(QLatin1String(group.caption));
    FormKit::setProgramIcon(*this);
    Set_ButtonStyles(*this);
    cboPipe->clear();
    for (const auto &[text, kind] : group.items)
        cboPipe->addItem(QLatin1String(text), kind);
    // Without kinds the data pipe option is disabled, so such a group can only add custom reports.
    optPipe->setEnabled(cboPipe->count() > 0);

    connect(optCustom, &QRadioButton::clicked, this, [this] { optCustom_Click(); });
    connect(optPipe, &QRadioButton::clicked, this, [this] { optPipe_Click(); });
    // activated is sent only for a choice by the user, so clearing the box from code does not
    // enable the OK button.
    connect(cboPipe, qOverload<int>(&QComboBox::activated), this, [this] { qvbOK->setEnabled(true); });
    connect(txtFile, &QLineEdit::textChanged, this, [this] { m_blnFileEdited = true; });
    connect(qvbBrowse, &QPushButton::clicked, this, [this] { qvbBrowse_Click(); });
    connect(qvbOK, &QPushButton::clicked, this, [this] { qvbOK_Click(); });
    connect(qvbCancel, &QPushButton::clicked, this, &QDialog::reject);
    txtFile->installEventFilter(this);
    optCustom->setChecked(true);
    // setChecked does not send clicked, so the handler is called by hand. It also undoes the
    // selection of the first item that filling the box has made.
    optCustom_Click();
    FormKit::fixContentSize(*this);
}

int frmAdd::reportType() const
{
    // The combo box's item data is the report kind. A custom report is stored with type 0.
    return optPipe->isChecked() && cboPipe->currentIndex() >= 0 ? cboPipe->currentData().toInt() : 0;
}

void frmAdd::optCustom_Click()
{
    cboPipe->setEnabled(false);
    // Clearing the choice means that switching back to the data pipe option requires a new pick
    // before OK is enabled.
    cboPipe->setCurrentIndex(-1);
    qvbOK->setEnabled(true);
}

void frmAdd::optPipe_Click()
{
    cboPipe->setEnabled(true);
    // OK stays disabled until a kind is picked, so a data pipe report is not stored with type 0.
    qvbOK->setEnabled(cboPipe->currentIndex() >= 0);
}

bool frmAdd::eventFilter(QObject *watched, QEvent *event)
{
    // Entering the box forgets the earlier file and name, so that a name taken from the chooser is
    // not kept for a path typed afterwards.
    if (watched == txtFile && event->type() == QEvent::FocusIn) {
        Select_AllText(*txtFile);
        m_blnFileEdited = false;
        m_strReportFile.clear();
        m_strReportName.clear();
    } else if (watched == txtFile && event->type() == QEvent::FocusOut && m_blnFileEdited) {
        m_strReportFile = txtFile->text().trimmed();
    }
    // The event goes on to the base class, so the box still does its own focus handling.
    return QDialog::eventFilter(watched, event);
}

void frmAdd::qvbBrowse_Click()
{
    const QString file = File_Chooser()(this, QStringLiteral("Add Report to List"), Reports_Folder() + QLatin1Char('/'),
                                        QStringLiteral("Report Files (*.rpt);;All Files(*.*)"));
    // A cancelled chooser returns an empty text; the path and name chosen before then stay as they
    // were.
    if (file.trimmed().isEmpty())
        return;
    m_strReportFile = file.trimmed();
    m_strReportName = nameOf(m_strReportFile);
    // setText sends textChanged and so marks the box as edited. OK then reads the path from the
    // box again, while the name set above is kept.
    txtFile->setText(m_strReportFile);
}

void frmAdd::qvbOK_Click()
{
    // A typed path counts even when the box still has the focus.
    if (m_blnFileEdited)
        m_strReportFile = txtFile->text().trimmed();
    // isFile also refuses an existing folder, so only a path to a real file gets past this point.
    if (m_strReportFile.isEmpty() || !QFileInfo(m_strReportFile).isFile()) {
        Dialogs::message(QStringLiteral("The Report file does not exist. Please Enter or\r\nSelect the file again."),
                         Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, QStringLiteral("Invalid File"));
        txtFile->setFocus();
        return;
    }
    for (const ReportListEntry &e : m_arrReportList) {
        if (!e.Location.isEmpty() && e.Location == m_strReportFile) {
            Dialogs::message(QStringLiteral("The selected Report already exists in the list"), Dialogs::Buttons::Ok,
                             Dialogs::Icon::Information, QStringLiteral("Report Already Exists"));
            txtFile->setFocus();
            return;
        }
    }
    ReportListEntry entry;
    entry.Location = m_strReportFile;
    // A path that was typed has no name yet and gets one from its file name, by the same rule the
    // chooser uses.
    entry.Name = m_strReportName.trimmed().isEmpty() ? nameOf(m_strReportFile) : m_strReportName;
    entry.Type = reportType();
    // Save_ReportList writes the shared list, so the entry must be in it before the save. It goes
    // to the end, which lets removeLast take out exactly this entry if the save fails.
    m_arrReportList.append(entry);
    // A list the file did not take is not shown either.
    if (!Save_ReportList()) {
        m_arrReportList.removeLast();
        return;
    }
    // The list widget is optional; without it only the shared list and the file change. The new
    // row is added without being selected, and no row stays current.
    if (m_lstReports) {
        m_lstReports->addItem(entry.Name);
        m_lstReports->clearSelection();
        m_lstReports->setCurrentRow(-1);
    }
    accept();
}
