#pragma once

#include "platform/ui/WaitCursor.h"

#include <QDialog>
#include <optional>

class CommandButton;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
namespace mail { class SendMail; }

// Email Report: one message carrying the report just exported, sent through the user's server.
class frmEmail : public QDialog
{
    Q_OBJECT
public:
    explicit frmEmail(QWidget *parent = nullptr);
    ~frmEmail() override;
    mail::SendMail &mailer() { return *poSendMail; }

    void Load_EmailDefaults();
    void Clear_TheForm();
    // The first address of a ";"-separated list that is not one (the whole list when a piece
    // is empty); a null text when all are addresses or the list is empty.
    static QString invalidAddress(const QString &list);

public Q_SLOTS:
    // Escape and the close box stop a send under way first.
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void qvbAttach_Click();
    void qvbSend_Click();
    void addStatus(const QString &text);
    void sendEnded();
    bool addressLeft(QLineEdit *box);

    mail::SendMail *poSendMail;
    bool m_blnAddressEdited = false;
    // The busy cursor while a send runs; let go before a failure box, so the box is not busy.
    std::optional<WaitCursor> m_busy;
    QLineEdit *eqeSMTP, *eqeSendName, *eqeSendEmail, *eqeRecipName, *eqeRecipEmail, *eqeCCName, *eqeCCEmail,
        *eqeBCC, *eqeSubject;
    QPlainTextEdit *txtAttach;
    QPlainTextEdit *txtBody;
    QListWidget *lstStatus;
    QLabel *lblProgress;
    CommandButton *qvbAttach, *qvbReset, *qvbSend, *qvbClose;
};
