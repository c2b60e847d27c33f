#pragma once

#include <QLineEdit>

// The login and password boxes of the password dialogs: letters become capitals as they
// are typed, and leaving the box is announced so the dialog can check what was typed.
class PasswordField : public QLineEdit
{
    Q_OBJECT
public:
    PasswordField(const QString &objectName, bool masked, QWidget *parent = nullptr);

    // Something was typed since the box last got the focus.
    bool typed() const { return m_typed; }

Q_SIGNALS:
    // The user moved on to another control of the window (never on the way out of it).
    void left();
    void enterPressed();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_typed = false;
};

// A new password may be neither empty nor the generic password, in any case.
bool Usable_NewPassword(const QString &text);

// The checks both password dialogs make when the new password or its repetition is left:
// a refused entry is told in the dialog's own words and gets the focus back, selected;
// a repetition that differs also disables OK.
void Check_NewPassword(QLineEdit *fresh, const QString &refusal);
void Check_VerifyPassword(QLineEdit *verify, const QLineEdit *fresh, QWidget *ok, const QString &refusal);
