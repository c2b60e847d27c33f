#pragma once

#include <QObject>
#include <QString>

namespace mail {

// Sends one message through an SMTP server (plain SMTP, as the office's servers take it).
// Lists of addresses and of attachments are separated by the delimiter. The outcome arrives
// as signals, during send() on the caller's thread.
class SendMail : public QObject
{
    Q_OBJECT
public:
    explicit SendMail(QObject *parent = nullptr);

    QString delimiter = QStringLiteral(";");
    QString smtpHost;           // "host" or "host:port"
    QString from;
    QString fromDisplayName;
    QString recipient;
    QString recipientDisplayName;
    QString ccRecipient;
    QString ccDisplayName;
    QString bccRecipient;       // in the envelope only, never in the message's header
    QString replyTo;
    QString subject;
    QString message;
    QString attachment;
    int timeoutSeconds = 60;

    // The whole message as it goes to the server, without the envelope.
    QByteArray compose(QString *problem) const;
    void send();

Q_SIGNALS:
    void progress(int percent);
    void status(const QString &text);
    void sendSuccesful();
    void sendFailed(const QString &explanation);

private:
    QStringList split(const QString &list) const;
};

}
