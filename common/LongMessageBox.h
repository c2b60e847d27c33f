#pragma once

#include <QDialog>
#include <QList>
#include <QMessageBox>

class QPlainTextEdit;

// A message box for a message of many lines (one per tenancy of a run): its text stands in a
// pane that scrolls and whose lines can be selected and copied, and the window never grows
// past the screen it opens on. Answered like a message box: exec() gives the button pressed.
class LongMessageBox : public QDialog
{
    Q_OBJECT
public:
    LongMessageBox(QMessageBox::Icon icon, const QString &title, const QString &text,
                   const QList<QMessageBox::StandardButton> &buttons, QMessageBox::StandardButton defaultButton,
                   QMessageBox::StandardButton escapeButton, QWidget *parent = nullptr);

    QPlainTextEdit *textPane() const { return m_text; }

protected:
    void reject() override;

private:
    QPlainTextEdit *m_text = nullptr;
    QMessageBox::StandardButton m_escape = QMessageBox::Ok;
};
