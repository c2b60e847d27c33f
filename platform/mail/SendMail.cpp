#include "platform/mail/SendMail.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QThread>
#include <QUuid>

#include <curl/curl.h>

namespace mail {

namespace {

QByteArray encodedWord(const QString &text)
{
    bool plain = true;
    for (const QChar c : text)
        if (c.unicode() >= 0x80 || c.unicode() < 0x20)
            plain = false;
    if (plain)
        return text.toUtf8();
    return "=?UTF-8?B?" + text.toUtf8().toBase64() + "?=";
}

QByteArray mailbox(const QString &name, const QString &address)
{
    if (name.trimmed().isEmpty())
        return '<' + address.toUtf8() + '>';
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1Char('\''));
    return '"' + encodedWord(quoted) + "\" <" + address.toUtf8() + '>';
}

struct Upload
{
    QByteArray data;
    qsizetype at = 0;
};

size_t readBody(char *buffer, size_t size, size_t count, void *user)
{
    auto *up = static_cast<Upload *>(user);
    const qsizetype room = qsizetype(size * count);
    const qsizetype n = qMin(room, up->data.size() - up->at);
    memcpy(buffer, up->data.constData() + up->at, size_t(n));
    up->at += n;
    return size_t(n);
}

struct Progress
{
    SendMail *mail;
    const std::atomic_bool *cancel;
    int last = -1;
};

int onProgress(void *user, curl_off_t, curl_off_t, curl_off_t upTotal, curl_off_t upNow)
{
    auto *p = static_cast<Progress *>(user);
    if (p->cancel->load())
        return 1;
    if (upTotal > 0) {
        const int percent = int(upNow * 100 / upTotal);
        if (percent != p->last) {
            p->last = percent;
            Q_EMIT p->mail->progress(percent);
        }
    }
    return 0;
}

}

SendMail::SendMail(QObject *parent) : QObject(parent) {}

SendMail::~SendMail()
{
    cancel();
    wait();
}

QByteArray SendMail::dateHeader(const QDateTime &at)
{
    const int offset = at.offsetFromUtc() / 60;
    const int whole = qAbs(offset);
    const QString zone = QStringLiteral("%1%2%3")
                             .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                             .arg(whole / 60, 2, 10, QLatin1Char('0'))
                             .arg(whole % 60, 2, 10, QLatin1Char('0'));
    return (QLocale::c().toString(at, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")) + zone).toUtf8();
}

bool SendMail::hasControl(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Control)
            return true;
    return false;
}

void SendMail::start()
{
    wait();
    m_cancel = false;
    m_worker = QThread::create([this] { send(); });
    m_worker->start();
}

bool SendMail::isRunning() const
{
    return m_worker && m_worker->isRunning();
}

void SendMail::cancel()
{
    m_cancel = true;
}

void SendMail::wait()
{
    if (!m_worker)
        return;
    m_worker->wait();
    delete m_worker;
    m_worker = nullptr;
}

QStringList SendMail::split(const QString &list) const
{
    QStringList out;
    for (const QString &piece : list.split(delimiter.isEmpty() ? QStringLiteral(";") : delimiter))
        if (!piece.trimmed().isEmpty())
            out.append(piece.trimmed());
    return out;
}

QByteArray SendMail::compose(QString *problem) const
{
    const QByteArray boundary = "=_tenmora_" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
    QByteArray out;
    auto header = [&](const char *name, const QByteArray &value) {
        if (!value.isEmpty())
            out += QByteArray(name) + ": " + value + "\r\n";
    };
    for (const QString &text : {from, fromDisplayName, recipient, recipientDisplayName, ccRecipient, ccDisplayName,
                                bccRecipient, replyTo, subject}) {
        if (hasControl(text)) {
            if (problem)
                *problem = QStringLiteral("An address, a name or the subject holds a control character.");
            return QByteArray();
        }
    }
    header("Date", dateHeader(QDateTime::currentDateTime()));
    header("From", mailbox(fromDisplayName, from));
    QByteArrayList to, cc;
    const QStringList toList = split(recipient);
    for (int i = 0; i < toList.size(); ++i)
        to.append(mailbox(i == 0 ? recipientDisplayName : QString(), toList[i]));
    const QStringList ccList = split(ccRecipient);
    for (int i = 0; i < ccList.size(); ++i)
        cc.append(mailbox(i == 0 ? ccDisplayName : QString(), ccList[i]));
    header("To", to.join(", "));
    header("Cc", cc.join(", "));
    if (!replyTo.trimmed().isEmpty())
        header("Reply-To", '<' + replyTo.trimmed().toUtf8() + '>');
    header("Subject", encodedWord(subject));
    header("Message-ID", '<' + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + "@tenmora>");
    header("MIME-Version", "1.0");
    header("Content-Type", "multipart/mixed; boundary=\"" + boundary + '"');
    out += "\r\n";

    QByteArray body = message.toUtf8();
    body.replace("\r\n", "\n");
    body.replace('\n', "\r\n");
    out += "--" + boundary + "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
    const QByteArray b64 = body.toBase64();
    for (qsizetype i = 0; i < b64.size(); i += 76)
        out += b64.mid(i, 76) + "\r\n";
    for (const QString &path : split(attachment)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            if (problem)
                *problem = QStringLiteral("The attachment could not be read: ") + path;
            return QByteArray();
        }
        const QByteArray name = encodedWord(QFileInfo(path).fileName());
        out += "--" + boundary + "\r\nContent-Type: application/octet-stream; name=\"" + name
            + "\"\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: attachment; filename=\"" + name
            + "\"\r\n\r\n";
        const QByteArray data = file.readAll().toBase64();
        for (qsizetype i = 0; i < data.size(); i += 76)
            out += data.mid(i, 76) + "\r\n";
    }
    out += "--" + boundary + "--\r\n";
    return out;
}

void SendMail::send()
{
    transfer();
    Q_EMIT finished();
}

void SendMail::transfer()
{
    QString problem;
    Upload upload;
    upload.data = compose(&problem);
    if (!problem.isEmpty()) {
        Q_EMIT sendFailed(problem);
        return;
    }
    const QStringList envelope = split(recipient) + split(ccRecipient) + split(bccRecipient);
    if (envelope.isEmpty()) {
        Q_EMIT sendFailed(QStringLiteral("No recipient was given."));
        return;
    }
    if (smtpHost.trimmed().isEmpty()) {
        Q_EMIT sendFailed(QStringLiteral("No SMTP server was given."));
        return;
    }
    CURL *curl = curl_easy_init();
    if (!curl) {
        Q_EMIT sendFailed(QStringLiteral("The mail transfer could not be started."));
        return;
    }
    const QByteArray url = "smtp://" + smtpHost.trimmed().toUtf8();
    const QByteArray sender = '<' + from.trimmed().toUtf8() + '>';
    curl_slist *rcpt = nullptr;
    for (const QString &a : envelope)
        rcpt = curl_slist_append(rcpt, QByteArray('<' + a.toUtf8() + '>').constData());
    Progress progressState{this, &m_cancel};
    char message[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, sender.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, rcpt);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readBody);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(upload.data.size()));
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &progressState);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(qMax(1, timeoutSeconds)));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, long(qMax(1, timeoutSeconds)));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    Q_EMIT status(QStringLiteral("Connecting to ") + smtpHost.trimmed());
    const CURLcode result = curl_easy_perform(curl);
    long reply = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply);
    curl_slist_free_all(rcpt);
    curl_easy_cleanup(curl);
    if (result == CURLE_ABORTED_BY_CALLBACK || m_cancel.load()) {
        Q_EMIT status(QStringLiteral("Sending cancelled."));
        Q_EMIT sendCancelled();
        return;
    }
    if (result != CURLE_OK) {
        QString why = QString::fromUtf8(message);
        if (why.isEmpty())
            why = QString::fromUtf8(curl_easy_strerror(result));
        if (reply > 0)
            why += QStringLiteral(" (server reply %1)").arg(reply);
        Q_EMIT sendFailed(why);
        return;
    }
    Q_EMIT progress(100);
    Q_EMIT status(QStringLiteral("Message accepted by the server."));
    Q_EMIT sendSuccesful();
}

}
