#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include <atomic>

class QThread;

namespace mail {

// The longest texts of a message the mail dialog takes: an address as SMTP carries it
// (RFC 5321), a name or the subject as long as the user's mail settings keep their texts,
// and a message text or a list of attached files of 64 KiB.
constexpr int AddressLength = 254;
constexpr int HeaderTextLength = 255;
constexpr int MessageLength = 65535;
constexpr int AttachmentsLength = 65535;

// Sends one message through an SMTP server (plain SMTP, as the office's servers take it).
// Lists of addresses and of attachments are separated by the delimiter. send() works on the
// caller's thread and signals as it goes; start() does the same on a worker thread, so a
// window stays responsive and sees the signals through its event loop, and cancel() stops it.
class SendMail : public QObject
{
    Q_OBJECT
public:
    explicit SendMail(QObject *parent = nullptr);
    ~SendMail() override;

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
    // Sends on a worker thread; the fields must stay as they are until finished().
    void start();
    bool isRunning() const;
    // Stops a send under way at its next step; nothing further goes to the server.
    void cancel();
    // Waits for a send under way to end.
    void wait();

    // The Date header's value: day, date, time and the numeric offset from UTC.
    static QByteArray dateHeader(const QDateTime &at);
    // Whether the text holds a control character (a line break would start a header or a
    // command of its own).
    static bool hasControl(const QString &text);
    // Whether the text is one address as the envelope and a header carry it: a local part of
    // letters, digits and !#$%&'*+/=?^_`{|}~.- without a dot at either end or two together, one
    // "@", and a domain of two or more dot-separated labels of letters, digits and hyphens. The
    // e-mail dialogs check their addresses by this rule too.
    static bool isMailAddress(const QString &address);
    // The text with its control characters written out ("\r", "\x07"), for a message box.
    static QString printable(const QString &text);
    // Why the message cannot go out as it stands (a bad address, a control character in a
    // header's text, no sender); empty when it can. Nothing is sent while it says something.
    QString check() const;

Q_SIGNALS:
    void progress(int percent);
    void status(const QString &text);
    void sendSuccesful();
    void sendFailed(const QString &explanation);
    void sendCancelled();
    // After every send: succeeded, failed or cancelled.
    void finished();

private:
    QStringList split(const QString &list) const;
    void transfer();
    std::atomic_bool m_cancel{false};
    QThread *m_worker = nullptr;
};

}
