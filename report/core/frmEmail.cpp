/*
 * Builds the mail dialog, fills it from the user's settings and sends what it holds through a
 * mail::SendMail object. The constructor loads the defaults and connects the signals;
 * qvbSend_Click checks the boxes, copies them into the sender and starts it. The sender's signals
 * then feed the status list and the progress label, and sendEnded gives the buttons back. An event
 * filter also checks an address when its box is left, with one edited mark, m_blnAddressEdited,
 * shared by the four address boxes.
 */
#include "report/core/frmEmail.h"

#include "platform/data/ColumnLengths.h"
#include "platform/mail/SendMail.h"
#include "platform/ui/FieldLength.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/LeaveCheck.h"
#include "report/core/SettingsDialogs.h"
#include "report/core/modGlobal.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>

using namespace modReport;

frmEmail::frmEmail(QWidget *parent) : QDialog(parent), poSendMail(new mail::SendMail(this))
{
    setObjectName(QStringLiteral("frmEmail"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // length caps text set by code as well as typed text, because QLineEdit cuts off whatever goes
    // beyond its maximum.
    auto edit = [this](const char *name, int chars, int length) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setMaxLength(length);
        FormKit::setMinimumChars(e, chars);
        return e;
    };
    // The server is the one the user's settings keep; the rest go into the message.
    eqeSMTP = edit("eqeSMTP", 30, data::columnLength(QStringLiteral("UserPrintingInfo"), QStringLiteral("prSMTP")));
    eqeSendName = edit("eqeSendName", 30, mail::HeaderTextLength);
    eqeSendEmail = edit("eqeSendEmail", 30, mail::AddressLength);
    eqeRecipName = edit("eqeRecipName", 30, mail::HeaderTextLength);
    eqeRecipEmail = edit("eqeRecipEmail", 30, mail::AddressLength);
    eqeCCName = edit("eqeCCName", 30, mail::HeaderTextLength);
    eqeCCEmail = edit("eqeCCEmail", 30, mail::AddressLength);
    eqeBCC = edit("eqeBCC", 30, mail::AddressLength);
    eqeSubject = edit("eqeSubject", 45, mail::HeaderTextLength);
    txtAttach = new QPlainTextEdit(this);
    txtAttach->setObjectName(QStringLiteral("txtAttach"));
    FieldLength::limit(txtAttach, mail::AttachmentsLength);
    // 0 is Qt's value for no limit on lines; a positive number would make the box drop lines from
    // the top once it was full.
    txtAttach->setMaximumBlockCount(0);
    txtAttach->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtAttach->setTabChangesFocus(true);
    txtBody = new QPlainTextEdit(this);
    txtBody->setObjectName(QStringLiteral("txtBody"));
    FieldLength::limit(txtBody, mail::MessageLength);
    txtBody->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtBody->setTabChangesFocus(true);
    lstStatus = new QListWidget(this);
    lstStatus->setObjectName(QStringLiteral("lstStatus"));
    lstStatus->setBackgroundRole(QPalette::Button);
    lblProgress = new QLabel(this);
    lblProgress->setObjectName(QStringLiteral("lblProgress"));
    lblProgress->setAlignment(Qt::AlignCenter);
    QFont bold = lblProgress->font();
    bold.setBold(true);
    lblProgress->setFont(bold);
    FormKit::setMinimumChars(lblProgress, 14);
    FormKit::setHeightInLines(txtAttach, 3);
    FormKit::setHeightInLines(txtBody, 6);
    FormKit::setHeightInLines(lstStatus, 4);

    auto *form = FormKit::newForm();
    FormKit::addRow(*form, QStringLiteral("SMTP Server"), eqeSMTP);
    FormKit::addRow(*form, QStringLiteral("Sender Name"), eqeSendName);
    FormKit::addRow(*form, QStringLiteral("Sender Email"), eqeSendEmail);
    FormKit::addRow(*form, QStringLiteral("Recipient Name"), eqeRecipName);
    FormKit::addRow(*form, QStringLiteral("Recipient Email"), eqeRecipEmail);
    FormKit::addRow(*form, QStringLiteral("CC Name"), eqeCCName);
    FormKit::addRow(*form, QStringLiteral("CC Email"), eqeCCEmail);
    FormKit::addRow(*form, QStringLiteral("BCC Email"), eqeBCC);
    FormKit::addRow(*form, QStringLiteral("Subject"), eqeSubject);
    FormKit::addRow(*form, QStringLiteral("Attachement"), txtAttach);
    FormKit::addRow(*form, QStringLiteral("Message"), txtBody);
    FormKit::addRow(*form, QStringLiteral("Status"), {lstStatus, lblProgress});

    qvbAttach = new CommandButton(QStringLiteral("qvbAttach"), QStringLiteral("&Attach"), this);
    qvbAttach->setToolTip(QStringLiteral("Attach a file"));
    qvbReset = new CommandButton(QStringLiteral("qvbReset"), QStringLiteral("&Reset"), this);
    qvbReset->setToolTip(QStringLiteral("Reset the form"));
    qvbSend = new CommandButton(QStringLiteral("qvbSend"), QStringLiteral("&Send"), this);
    qvbSend->setToolTip(QStringLiteral("Send the Email"));
    qvbClose = new CommandButton(QStringLiteral("qvbClose"), QStringLiteral("&Close"), this);
    LeaveCheck::markWayOut(qvbClose);
    qvbClose->setToolTip(QStringLiteral("Close the form"));
    auto *main = new QVBoxLayout(this);
    main->addLayout(form);
    main->addLayout(FormKit::buttonRow({qvbAttach, qvbReset, qvbSend, qvbClose}));

    // textEdited fires for the user's typing but not for setText, so defaults loaded into these
    // boxes don't count as edits.
    for (QLineEdit *box : {eqeSendEmail, eqeRecipEmail, eqeCCEmail, eqeBCC}) {
        box->installEventFilter(this);
        connect(box, &QLineEdit::textEdited, this, [this] { m_blnAddressEdited = true; });
    }
    connect(qvbAttach, &QPushButton::clicked, this, [this] { qvbAttach_Click(); });
    // Clearing comes first, since it also empties the boxes that Load_EmailDefaults then refills.
    connect(qvbReset, &QPushButton::clicked, this, [this] {
        Clear_TheForm();
        Load_EmailDefaults();
    });
    connect(qvbSend, &QPushButton::clicked, this, [this] { qvbSend_Click(); });
    // While a message goes out, Close stops it instead; the dialog stays open to say so.
    connect(qvbClose, &QPushButton::clicked, this, [this] {
        if (poSendMail->isRunning())
            poSendMail->cancel();
        else
            reject();
    });
    connect(poSendMail, &mail::SendMail::progress, this, [this](int percent) {
        lblProgress->setText(QString::number(percent) + QStringLiteral("% complete"));
    });
    connect(poSendMail, &mail::SendMail::status, this, [this](const QString &text) { addStatus(text); });
    connect(poSendMail, &mail::SendMail::sendSuccesful, this, [this] {
        addStatus(QStringLiteral("Email sent successfully!"));
        lblProgress->clear();
    });
    connect(poSendMail, &mail::SendMail::sendFailed, this, [this](const QString &why) {
        sendEnded();
        Dialogs::message(QStringLiteral("Your attempt to send mail failed for the following reason(s): \r\n") + why,
                         Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, QStringLiteral("Email Failuire"));
    });
    // finished may follow a failure that has already called sendEnded. A second run changes
    // nothing: resetting an empty optional does nothing, and the buttons get the values they
    // already have.
    connect(poSendMail, &mail::SendMail::finished, this, [this] { sendEnded(); });

    setWindowTitle(QStringLiteral("Email Report"));
    FormKit::setProgramIcon(*this);
    Set_ButtonStyles(*this);
    Load_EmailDefaults();
    // A setting that isn't there counts as 0, so no copy goes to the sender. This box and the
    // attachment are filled here and not in Load_EmailDefaults, so Reset leaves both empty.
    if (Setting(QStringLiteral("prCopyMe")).value_or(0).toInt() != 0)
        eqeBCC->setText(SettingText(QStringLiteral("prSendEmail")).trimmed());
    if (Setting(QStringLiteral("prAttach")).value_or(0).toInt() != 0)
        txtAttach->setPlainText(m_strExportFile);
    lblProgress->clear();
    FormKit::fixContentSize(*this);
}

frmEmail::~frmEmail() = default;

// Splits at ";" and tests each trimmed piece, stopping at the first failure. QString::split keeps
// empty pieces, so two addresses with ";;" between them, or one with a ";" after it, give an empty
// piece. The whole list is returned for that, because an empty text would show the user nothing.
QString frmEmail::invalidAddress(const QString &list)
{
    if (list.trimmed().isEmpty())
        return QString();
    for (const QString &piece : list.split(QLatin1Char(';')))
        if (!IsValid_Email(piece.trimmed()))
            return piece.trimmed().isEmpty() ? list.trimmed() : piece.trimmed();
    // A good list has to give a null text, since qvbSend_Click tests the answer with isNull.
    return QString();
}

void frmEmail::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    eqeSubject->setFocus();
}

void frmEmail::Load_EmailDefaults()
{
    eqeSMTP->setText(SettingText(QStringLiteral("prSMTP")).trimmed());
    eqeSendName->setText(SettingText(QStringLiteral("prSender")).trimmed());
    eqeSendEmail->setText(SettingText(QStringLiteral("prSendEmail")).trimmed());
}

// findChildren searches the whole dialog, so a line edit added later is cleared without being
// named here. Controls of other types need their own call.
void frmEmail::Clear_TheForm()
{
    for (QLineEdit *e : findChildren<QLineEdit *>())
        e->clear();
    txtAttach->clear();
    txtBody->clear();
    lstStatus->clear();
    lblProgress->clear();
}

void frmEmail::addStatus(const QString &text)
{
    lstStatus->addItem(text);
    lstStatus->scrollToItem(lstStatus->item(lstStatus->count() - 1));
    lstStatus->clearSelection();
}

// The chooser's text is read as file names separated by NUL characters. With "a.pdf" already in
// the box and "b.pdf" and "c.pdf" chosen, the loop leaves "a.pdf;b.pdf;c.pdf". An empty answer
// splits into one empty piece, which is skipped, so the box stays as it was.
void frmEmail::qvbAttach_Click()
{
    const QString file = File_Chooser()(this, QStringLiteral("Select the attachment."),
                                        SettingText(QStringLiteral("prExport")).trimmed(),
                                        QStringLiteral("All Files(*.*)"));
    for (const QString &raw : file.split(QChar(0))) {
        const QString piece = raw.trimmed();
        if (piece.isEmpty())
            continue;
        const QString now = txtAttach->toPlainText();
        txtAttach->setPlainText(now.trimmed().isEmpty() ? piece : now + QLatin1Char(';') + piece);
    }
}

// The order matters: cancel comes first so that wait doesn't last for the whole send, and the base
// class comes last so that the dialog closes after the sender has stopped.
void frmEmail::reject()
{
    poSendMail->cancel();
    poSendMail->wait();
    QDialog::reject();
}

// Undoes what qvbSend_Click changes before it starts the sender; a control locked there has to be
// released here too.
void frmEmail::sendEnded()
{
    m_busy.reset();
    lblProgress->clear();
    qvbSend->setEnabled(true);
    qvbReset->setEnabled(true);
    qvbClose->setText(QStringLiteral("&Close"));
    qvbClose->setToolTip(QStringLiteral("Close the form"));
}

void frmEmail::qvbSend_Click()
{
    // sendFailed enables Send again, perhaps before the sender has stopped, so a usable button
    // doesn't prove that the sender is idle. Its fields are written below and must not change
    // during a send.
    if (poSendMail->isRunning())
        return;
    // Every address is checked whole before anything goes out: an address is handed to the
    // server as a command's argument, and a line break in a name or the subject would start a
    // header of its own.
    const QList<QPair<QLineEdit *, QString>> boxes{
        {eqeSMTP, QStringLiteral("SMTP Server")},         {eqeSendName, QStringLiteral("Sender Name")},
        {eqeSendEmail, QStringLiteral("Sender Email")},   {eqeRecipName, QStringLiteral("Recipient Name")},
        {eqeRecipEmail, QStringLiteral("Recipient Email")}, {eqeCCName, QStringLiteral("CC Name")},
        {eqeCCEmail, QStringLiteral("CC Email")},         {eqeBCC, QStringLiteral("BCC Email")},
        {eqeSubject, QStringLiteral("Subject")}};
    // The boxes are tried in the order they stand on the form, and the first one refused gets the
    // message and the focus. The server, name and subject boxes are tested for control characters
    // alone.
    for (const auto &[box, label] : boxes) {
        const bool address = box == eqeSendEmail || box == eqeRecipEmail || box == eqeCCEmail || box == eqeBCC;
        const QString refused = mail::SendMail::hasControl(box->text()) ? box->text()
                                : address                                 ? invalidAddress(box->text())
                                                                          : QString();
        if (!refused.isNull()) {
            Invalid_EmailBox(label, refused);
            // This focus reason tells eventFilter that it isn't a fresh visit, so the edited mark
            // is kept.
            box->setFocus(Qt::OtherFocusReason);
            box->selectAll();
            return;
        }
    }
    qvbSend->setEnabled(false);
    qvbReset->setEnabled(false);
    qvbClose->setText(QStringLiteral("&Cancel"));
    qvbClose->setToolTip(QStringLiteral("Stop sending the Email"));
    lstStatus->clear();
    m_busy.emplace();
    mail::SendMail &m = *poSendMail;
    // The same ";" that invalidAddress splits at and qvbAttach_Click joins with. Changing it in
    // one place alone would make the sender read the lists differently from the checks.
    m.delimiter = QStringLiteral(";");
    m.smtpHost = eqeSMTP->text().trimmed();
    m.from = eqeSendEmail->text().trimmed();
    m.fromDisplayName = eqeSendName->text().trimmed();
    m.recipient = eqeRecipEmail->text().trimmed();
    m.recipientDisplayName = eqeRecipName->text().trimmed();
    m.ccRecipient = eqeCCEmail->text().trimmed();
    m.ccDisplayName = eqeCCName->text().trimmed();
    m.bccRecipient = eqeBCC->text().trimmed();
    m.replyTo = eqeSendEmail->text().trimmed();
    m.subject = eqeSubject->text().trimmed();
    m.message = txtBody->toPlainText().trimmed();
    m.attachment = txtAttach->toPlainText().trimmed();
    m.start();
}

// Tells whether the box may be left: blank, unedited and valid text all pass. For the recipient, a
// first refusal clears the mark; the focus comes back with OtherFocusReason, which leaves the mark
// cleared, so leaving again without typing passes. Typing sets the mark again. The other three
// boxes keep it, so leaving them unchanged is refused again.
bool frmEmail::addressLeft(QLineEdit *box)
{
    const QString text = box->text();
    if (text.trimmed().isEmpty() || !m_blnAddressEdited || IsValid_Email(text))
        return true;
    Invalid_EmailBox();
    // The recipient's address is let go the second time it is left unchanged.
    if (box == eqeRecipEmail)
        m_blnAddressEdited = false;
    return false;
}

// A fresh visit to a box clears the mark, so leaving the box checks its text only if the user
// typed during that visit.
bool frmEmail::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    if (box && event->type() == QEvent::FocusIn) {
        auto *focus = static_cast<QFocusEvent *>(event);
        // Coming back after the invalid-address box keeps the mark.
        if (focus->reason() != Qt::OtherFocusReason && !LeaveCheck::comesBack(box, *focus))
            m_blnAddressEdited = false;
    } else if (box && event->type() == QEvent::FocusOut) {
        if (!LeaveCheck::applies(box, *static_cast<QFocusEvent *>(event)))
            return false;
        if (!addressLeft(box)) {
            // The timer lets the focus change in progress finish before the focus is moved back.
            // With box as its context, the call is dropped if the box is deleted first.
            QTimer::singleShot(0, box, [box] {
                box->setFocus(Qt::OtherFocusReason);
                box->selectAll();
            });
        }
    }
    return QDialog::eventFilter(watched, event);
}
