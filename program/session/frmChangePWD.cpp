#include "program/session/frmChangePWD.h"

#include "common/DialogService.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/FormLayout.h"
#include "program/session/PasswordField.h"
#include "program/session/modGlobal.h"

#include <QApplication>
#include <QLabel>

namespace {

void place(QWidget *widget, int left, int top, int width, int height)
{
    widget->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

}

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
    setFixedSize(twipsToPixels(3615), twipsToPixels(1470));
    auto *newCaption = new QLabel(QStringLiteral("New Password"), this);
    auto *verifyCaption = new QLabel(QStringLiteral("Verify Password"), this);
    txtNew = new PasswordField(QStringLiteral("txtNew"), true, this);
    txtVerify = new PasswordField(QStringLiteral("txtVerify"), true, this);
    qvbOK = new CommandButton(QStringLiteral("qvbOK"), QStringLiteral("O&K"), this);
    qvbCancel = new CommandButton(QStringLiteral("qvbCancel"), QStringLiteral("&Cancel"), this);
    place(newCaption, 120, 165, 1275, 255);
    place(verifyCaption, 120, 525, 1275, 255);
    place(txtNew, 1440, 120, 2055, 315);
    place(txtVerify, 1440, 480, 2055, 315);
    place(qvbOK, 1440, 960, 975, 375);
    place(qvbCancel, 2520, 960, 975, 375);
    Set_Buttons(*this, g_blnXPStyle);

    connect(txtNew, &PasswordField::left, this, &frmChangePWD::checkNew);
    connect(txtVerify, &PasswordField::left, this, &frmChangePWD::checkVerify);
    connect(txtVerify, &QLineEdit::textEdited, this, [this] { qvbOK->setEnabled(true); });
    connect(txtVerify, &PasswordField::enterPressed, this, &frmChangePWD::qvbOK_Click);
    connect(qvbOK, &QPushButton::clicked, this, &frmChangePWD::qvbOK_Click);
    connect(qvbCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmChangePWD::ask()
{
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
    g_strPassword = fresh;
    accept();
}
