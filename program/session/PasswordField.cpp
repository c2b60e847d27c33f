/*
 * Implements the capitals-only entry box of the password dialogs and the checks on a new password.
 * Typing sets m_typed and raises the text; moving on emits left(), the moment for a dialog to run
 * a check, which on refusal warns and takes the focus back.
 */
#include "program/session/PasswordField.h"

#include "platform/accounting/xapiSession.h"
#include "platform/ui/FormLayout.h"
#include "platform/ui/LeaveCheck.h"
#include "program/session/UserCheck.h"
#include "program/session/frmChangePWD.h"

#include <QKeyEvent>

PasswordField::PasswordField(const QString &objectName, bool masked, QWidget *parent)
    : QLineEdit(parent)
{
    setObjectName(objectName);
    if (masked)
        setEchoMode(QLineEdit::Password);
    // Both are the accounting user's: the box takes what its sign-on takes.
    setMaxLength(masked ? accounting::PasswordLength : accounting::UserIdLength);
    connect(this, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_typed = true;
        const QString upper = text.toUpper();
        if (upper != text) {
            // setText moves the cursor to the end, so its place is restored. It does not emit
            // textEdited, so this handler is not entered again.
            const int cursor = cursorPosition();
            setText(upper);
            setCursorPosition(cursor);
        }
    });
}

void PasswordField::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    m_typed = false;
    HighlightText(this);
}

void PasswordField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Text set by code never went through textEdited, so it is raised here.
    setText(text().toUpper());
    if (LeaveCheck::applies(this, *event))
        LeaveCheck::run([this] { Q_EMIT left(); });
}

void PasswordField::keyPressEvent(QKeyEvent *event)
{
    // Handled before the base class, so returnPressed is not emitted and the key does not press
    // the dialog's default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        Q_EMIT enterPressed();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

bool Usable_NewPassword(const QString &text)
{
    const QString password = text.trimmed();
    return !password.isEmpty() && password.compare(Generic_Password(), Qt::CaseInsensitive) != 0;
}

void Check_NewPassword(QLineEdit *fresh, const QString &refusal)
{
    if (Usable_NewPassword(fresh->text()))
        return;
    Warn_InvalidPassword(refusal);
    fresh->setFocus();
    HighlightText(fresh);
}

void Check_VerifyPassword(QLineEdit *verify, const QLineEdit *fresh, QWidget *ok, const QString &refusal)
{
    if (verify->text().trimmed() == fresh->text().trimmed())
        return;
    Warn_InvalidPassword(refusal);
    // Nothing here enables OK again; that is left to the dialog.
    ok->setEnabled(false);
    verify->setFocus();
    HighlightText(verify);
}
