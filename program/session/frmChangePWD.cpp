/*
 * Asks for a new password twice and hands it over through g_strPassword. Leaving a field runs an
 * early check on it; OK, or Enter in the second field, runs qvbOK_Click, which makes the deciding
 * check itself. Only a pair that passes is stored and closes the dialog, while a failure empties
 * both fields and keeps it open. Nothing is written to a database here.
 */
#include "program/session/frmChangePWD.h"

#include "common/DialogService.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/FormLayout.h"
#include "platform/ui/LeaveCheck.h"
#include "program/session/PasswordField.h"
#include "program/session/modGlobal.h"

#include <QApplication>
#include <QFormLayout>
#include <QVBoxLayout>

void Warn_InvalidPassword(const QString &text)
{
    Dialogs::message(text, Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation,
                     QStringLiteral("Warning - Invalid Password"));
}

frmChangePWD::frmChangePWD(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmChangePWD"));
    setWindowTitle(QStringLiteral("Change Password"));
    FormKit::setProgramIcon(*this);
    txtNew = new PasswordField(QStringLiteral("txtNew"), true, this);
    txtVerify = new PasswordField(QStringLiteral("txtVerify"), true, this);
    FormKit::setMinimumChars(txtNew, 16);
    FormKit::setMinimumChars(txtVerify, 16);
    qvbOK = new CommandButton(QStringLiteral("qvbOK"), QStringLiteral("O&K"), this);
    qvbCancel = new CommandButton(QStringLiteral("qvbCancel"), QStringLiteral("&Cancel"), this);
    LeaveCheck::markWayOut(qvbCancel);
    // Enter belongs to the fields' own handling, not to a default button.
    qvbOK->setAutoDefault(false);
    qvbCancel->setAutoDefault(false);
    QFormLayout *form = FormKit::newForm();
    FormKit::addRow(*form, QStringLiteral("New Password"), txtNew);
    FormKit::addRow(*form, QStringLiteral("Verify Password"), txtVerify);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(FormKit::buttonRow({qvbOK, qvbCancel}));
    setTabOrder(txtNew, txtVerify);
    setTabOrder(txtVerify, qvbOK);
    setTabOrder(qvbOK, qvbCancel);
    FormKit::fixContentSize(*this);
    Set_Buttons(*this, g_blnXPStyle);

    connect(txtNew, &PasswordField::left, this, &frmChangePWD::checkNew);
    connect(txtVerify, &PasswordField::left, this, &frmChangePWD::checkVerify);
    // textEdited fires for typing but not for clear() or setText(), so the clearing after a failed
    // check does not switch OK back on. Only typing in the verify field does.
    connect(txtVerify, &QLineEdit::textEdited, this, [this] { qvbOK->setEnabled(true); });
    // Enter calls the handler directly, without going through the button, so the handler cannot
    // rely on OK being enabled and repeats the checks.
    connect(txtVerify, &PasswordField::enterPressed, this, &frmChangePWD::qvbOK_Click);
    connect(qvbOK, &QPushButton::clicked, this, &frmChangePWD::qvbOK_Click);
    connect(qvbCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmChangePWD::ask()
{
    // The result of exec() is not passed on: the caller learns the outcome from g_strPassword.
    // Without an active window the parent is null and the dialog stands alone.
    frmChangePWD dialog(QApplication::activeWindow());
    dialog.exec();
}

void frmChangePWD::checkNew()
{
    Check_NewPassword(txtNew, QStringLiteral("The Password you entered cannot be used.\r\nPlease re-enter your a new Password."));
}

void frmChangePWD::checkVerify()
{
    Check_VerifyPassword(txtVerify, txtNew, qvbOK,
                         QStringLiteral("The Password you entered cannot be verified.\r\nPlease re-enter your a new Password."));
}

void frmChangePWD::qvbOK_Click()
{
    // Both entries are compared trimmed and in upper case, so "Secret1" and "secret1 " match, and
    // SECRET1 is what gets stored.
    const QString fresh = txtNew->text().trimmed().toUpper();
    if (fresh != txtVerify->text().trimmed().toUpper() || !Usable_NewPassword(fresh)) {
        Warn_InvalidPassword(QStringLiteral("The new password you entered could not be verified\r\n"
                                            "correctly. Please re-enter yout new password."));
        txtNew->clear();
        txtVerify->clear();
        qvbOK->setEnabled(false);
        txtNew->setFocus();
        return;
    }
    // Set before accept(), so the new password is in place when exec() returns to the caller of
    // ask().
    g_strPassword = fresh;
    accept();
}
