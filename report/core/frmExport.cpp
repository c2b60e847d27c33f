/*
 * Runs the dialog for one user's export format, export folder and mail sender, and shows the
 * invalid-address messages. Show_ExportDialog opens the dialog or brings an open one forward.
 * Load_ExportInfo reads the user's settings row into m_rsExportInfo and fills the controls from
 * it. OK checks the address, writes the controls back into the same recordset through
 * Save_ExportInfo and closes; Close writes nothing.
 */
#include "report/core/frmExport.h"

#include "platform/mail/SendMail.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/FieldLength.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/FrontWindow.h"
#include "platform/ui/LeaveCheck.h"
#include "report/core/Pipeline.h"
#include "report/core/SettingsDialogs.h"
#include "report/core/modGlobal.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace modReport;

namespace modReport {

void Show_ExportDialog(qint32 userId, int tab, QWidget *owner)
{
    // One dialog of a user's settings at a time: a second would load them again beside the
    // first, and the one saved last would undo the other.
    static QPointer<frmExport> open;
    // An open dialog of the same user is reused and keeps what has been typed in it; owner then
    // plays no part.
    if (!open || open->m_lngUserID != userId)
        open = new frmExport(userId, owner);
    // Runs for a reused dialog too, and overrides the constructor's choice of the first tab: 0 is
    // Export, 1 is Email.
    open->tabs()->setCurrentIndex(tab);
    FormKit::showInFront(*open);
}

// The answer is always false, so a check can show the message and refuse in one statement, as
// eqeEmail_Validate does.
bool Invalid_EmailBox()
{
    Dialogs::message(QStringLiteral("You have entered an invalid Email address.\r\nPlease re-enter the Email address."),
                     Dialogs::Buttons::Ok, Dialogs::Icon::Information, QStringLiteral("Invalid Email Address"));
    return false;
}

// Adds the box's label and the refused text to the message. The text goes through printable
// because frmEmail also passes text that was refused for its control characters.
bool Invalid_EmailBox(const QString &field, const QString &text)
{
    Dialogs::message(QStringLiteral("You have entered an invalid Email address.\r\nPlease re-enter the Email address.\r\n\n")
                         + field + QStringLiteral(": ") + mail::SendMail::printable(text),
                     Dialogs::Buttons::Ok, Dialogs::Icon::Information, QStringLiteral("Invalid Email Address"));
    return false;
}

}

frmExport::frmExport(qint32 userId, QWidget *parent) : QDialog(parent), m_lngUserID(userId)
{
    setObjectName(QStringLiteral("frmExport"));
    // Deleting on close is what turns the QPointer in Show_ExportDialog null; without it a closed
    // dialog would come back with its old contents.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    sstExport = new QTabWidget(this);
    sstExport->setObjectName(QStringLiteral("sstExport"));

    auto *exportTab = new QWidget;
    auto *el = new QVBoxLayout(exportTab);
    cboExport = new QComboBox(exportTab);
    cboExport->setObjectName(QStringLiteral("cboExport"));
    cboExport->addItems(modReport::Export_FormatNames());
    // No format is shown until the user's row names one. Left that way, OK stores -1, which
    // Load_ExportInfo accepts.
    cboExport->setCurrentIndex(-1);
    auto *formatLabel = new QLabel(QStringLiteral("Export reports as"), exportTab);
    formatLabel->setObjectName(QStringLiteral("lblExport1"));
    formatLabel->setBuddy(cboExport);
    el->addWidget(formatLabel);
    el->addWidget(cboExport);
    auto *folderLabel = new QLabel(QStringLiteral("Default report export folder."), exportTab);
    folderLabel->setObjectName(QStringLiteral("lblExport0"));
    txtExport = new QLineEdit(exportTab);
    txtExport->setObjectName(QStringLiteral("txtExport"));
    // The column named here has to be the one that Load_ExportInfo reads and Save_ExportInfo
    // writes for the same box. The three mail boxes below follow the same rule.
    FieldLength::storedIn(txtExport, QStringLiteral("UserPrintingInfo"), QStringLiteral("prExport"));
    FormKit::setMinimumChars(txtExport, 40);
    folderLabel->setBuddy(txtExport);
    qvbExport = new CommandButton(QStringLiteral("qvbExport"), QStringLiteral("&Browse..."), exportTab);
    qvbExport->setToolTip(QStringLiteral("Browse for a Report"));
    el->addWidget(folderLabel);
    el->addLayout(FormKit::line({txtExport, qvbExport}));
    el->addStretch(1);
    sstExport->addTab(exportTab, QStringLiteral("E&xport"));

    auto *mailTab = new QWidget;
    auto *ml = new QVBoxLayout(mailTab);
    auto *form = FormKit::newForm();
    eqeSMTP = new QLineEdit(mailTab);
    eqeSMTP->setObjectName(QStringLiteral("eqeSMTP"));
    eqeName = new QLineEdit(mailTab);
    eqeName->setObjectName(QStringLiteral("eqeName"));
    eqeEmail = new QLineEdit(mailTab);
    eqeEmail->setObjectName(QStringLiteral("eqeEmail"));
    FieldLength::storedIn(eqeSMTP, QStringLiteral("UserPrintingInfo"), QStringLiteral("prSMTP"));
    FieldLength::storedIn(eqeName, QStringLiteral("UserPrintingInfo"), QStringLiteral("prSender"));
    FieldLength::storedIn(eqeEmail, QStringLiteral("UserPrintingInfo"), QStringLiteral("prSendEmail"));
    for (QLineEdit *e : {eqeSMTP, eqeName, eqeEmail})
        FormKit::setMinimumChars(e, 30);
    FormKit::addRow(*form, QStringLiteral("SMTP Server"), eqeSMTP, QStringLiteral("lblSMTP"));
    FormKit::addRow(*form, QStringLiteral("Sender Name"), eqeName, QStringLiteral("lblSender0"));
    FormKit::addRow(*form, QStringLiteral("Sender Email"), eqeEmail, QStringLiteral("lblSender1"));
    ml->addLayout(form);
    chkEmail = new QCheckBox(QStringLiteral("Automatically attach the report to the Email."), mailTab);
    chkEmail->setObjectName(QStringLiteral("chkEmail"));
    chkCopyMe = new QCheckBox(QStringLiteral("Send me a copy of the email (BCC)."), mailTab);
    chkCopyMe->setObjectName(QStringLiteral("chkCopyMe"));
    ml->addWidget(chkEmail);
    ml->addWidget(chkCopyMe);
    ml->addStretch(1);
    sstExport->addTab(mailTab, QStringLiteral("E&mail"));

    qvbOK = new CommandButton(QStringLiteral("qvbOK"), QStringLiteral("O&K"), this);
    qvbClose = new CommandButton(QStringLiteral("qvbClose"), QStringLiteral("&Close"), this);
    LeaveCheck::markWayOut(qvbClose);
    qvbClose->setToolTip(QStringLiteral("Close the form"));
    auto *main = new QVBoxLayout(this);
    main->addWidget(sstExport);
    main->addLayout(FormKit::buttonRow({qvbOK, qvbClose}));

    connect(qvbExport, &QPushButton::clicked, this, [this] {
        Put_ChosenPath(*txtExport, Folder_Chooser()(this, QStringLiteral("Select a folder for the exported reports.")));
    });
    connect(eqeEmail, &QLineEdit::textEdited, this, [this] { m_blnEmailEdited = true; });
    eqeEmail->installEventFilter(this);
    connect(qvbOK, &QPushButton::clicked, this, [this] {
        // OK checks the address like leaving the field would, and stays open on a bad one.
        if (!eqeEmail_Validate())
            return;
        Save_ExportInfo();
        accept();
    });
    connect(qvbClose, &QPushButton::clicked, this, &QDialog::reject);

    setWindowTitle(QStringLiteral("Report Export / Email Defaults"));
    FormKit::setProgramIcon(*this);
    Set_ButtonStyles(*this);
    Load_ExportInfo();
    sstExport->setCurrentIndex(0);
    FormKit::fixContentSize(*this);
}

// Copies the row into the controls; a Null field leaves its control as it was built. Without a row
// the dialog still opens, with nothing filled in. m_rsExportInfo keeps the row for
// Save_ExportInfo.
void frmExport::Load_ExportInfo()
{
    if (!Open_SettingsRow(QStringLiteral("sprUserExportInfo"), m_lngUserID, &m_rsExportInfo,
                          QStringLiteral("frmExport.Load_ExportInfo"))
        || m_rsExportInfo.eof())
        return;
    const auto f = [this](const char *name) { return m_rsExportInfo.field(QLatin1String(name)); };
    if (!f("prFormat").isNull()) {
        // The positions taken are 0 to 6, and -1 for no choice: a stored 6 is selected, while a
        // stored 7 returns before the folder and the mail boxes are filled. The limit is a plain
        // number, so it has to follow any change in the length of Export_FormatNames.
        const int format = f("prFormat").toInt();
        if (format < -1 || format > 6)
            return;     // a position the list does not have ends the loading silently
        cboExport->setCurrentIndex(format);
    }
    if (!f("prExport").isNull())
        txtExport->setText(f("prExport").toText().trimmed());
    if (!f("prSMTP").isNull())
        eqeSMTP->setText(f("prSMTP").toText().trimmed());
    if (!f("prSender").isNull())
        eqeName->setText(f("prSender").toText().trimmed());
    if (!f("prSendEmail").isNull())
        eqeEmail->setText(f("prSendEmail").toText().trimmed());
    if (!f("prAttach").isNull())
        chkEmail->setChecked(f("prAttach").toInt() != 0);
    if (!f("prCopyMe").isNull())
        chkCopyMe->setChecked(f("prCopyMe").toInt() != 0);
}

// With no current row there is nothing to write into, so the controls are skipped and
// Save_SettingsRow gets the recordset as it is. Its answer is returned either way.
bool frmExport::Save_ExportInfo()
{
    const QString location = QStringLiteral("frmExport.Save_ExportInfo");
    if (m_rsExportInfo.eof() || m_rsExportInfo.bof())
        return Save_SettingsRow(m_rsExportInfo, location);
    // The format is stored as its position in the list, so reordering Export_FormatNames would
    // change what rows already saved stand for.
    m_rsExportInfo.setValue(QStringLiteral("prFormat"), cboExport->currentIndex());
    m_rsExportInfo.setValue(QStringLiteral("prExport"), txtExport->text().trimmed());
    m_rsExportInfo.setValue(QStringLiteral("prSMTP"), eqeSMTP->text().trimmed());
    m_rsExportInfo.setValue(QStringLiteral("prSender"), eqeName->text().trimmed());
    m_rsExportInfo.setValue(QStringLiteral("prSendEmail"), eqeEmail->text().trimmed());
    m_rsExportInfo.setValue(QStringLiteral("prAttach"), chkEmail->isChecked() ? 1 : 0);
    m_rsExportInfo.setValue(QStringLiteral("prCopyMe"), chkCopyMe->isChecked() ? 1 : 0);
    return Save_SettingsRow(m_rsExportInfo, location);
}

// Blank text, unedited text and a valid address pass. The result decides whether OK may save and
// whether eventFilter brings the focus back.
bool frmExport::eqeEmail_Validate()
{
    const QString text = eqeEmail->text();
    if (text.trimmed().isEmpty() || !m_blnEmailEdited || IsValid_Email(text))
        return true;
    return Invalid_EmailBox();
}

// Checks the sender's address when its box is left. Qt has already moved focusWidget to the new
// control when FocusOut arrives, so comparing it with qvbOK recognises a move to OK. The OK
// handler makes the same check, and without this test a bad address would be reported twice.
bool frmExport::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == eqeEmail) {
        if (event->type() == QEvent::FocusIn)
            m_blnEmailEdited = true;
        else if (event->type() == QEvent::FocusOut) {
            // Leaving for Close, or while the window closes, checks nothing; OK checks the address itself.
            if (!LeaveCheck::applies(eqeEmail, *static_cast<QFocusEvent *>(event))
                || QApplication::focusWidget() == qvbOK || !eqeEmail->isVisible())
                return false;
            if (!eqeEmail_Validate()) {
                // The timer lets the focus change in progress finish, then puts the user back in
                // the box with the refused text selected for retyping.
                QTimer::singleShot(0, eqeEmail, [this] {
                    eqeEmail->setFocus();
                    eqeEmail->selectAll();
                });
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}
