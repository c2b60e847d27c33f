/*
 * Composes a MIME message with its attachments and hands it to an SMTP server through libcurl, on
 * a worker thread. start() runs send(), which calls transfer(); that one builds the text with
 * compose(), where check() comes first, and then lets libcurl pull the bytes through readBody.
 * Other callbacks report progress, carry a cancel and keep the server's refusals. The worker reads
 * the object's fields directly, so they must stay unchanged until it ends. Signals are emitted on
 * the worker thread, with finished() last.
 */
#include "platform/mail/SendMail.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QThread>
#include <QUuid>

#include <curl/curl.h>

namespace mail {

namespace {

// Control characters fail as well as non-ASCII ones, so a file name with a line break goes out as
// base64 and not as a raw header line. An empty text passes.
bool plainText(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x80 || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    return true;
}

// Text outside printable ASCII as encoded words, each short enough that a header line stays
// within the line length servers take; a character is never split between two words.
QByteArray encodedWords(const QString &text)
{
    if (plainText(text))
        return text.toUtf8();
    QByteArrayList words;
    QByteArray word;
    for (int i = 0; i < text.size(); ++i) {
        // Both halves of a surrogate pair are converted together; alone, neither half has a UTF-8
        // form.
        const int n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray bytes = text.mid(i, n).toUtf8();
        i += n - 1;
        // 39 bytes are 13 groups of three, so a full word is 52 base64 characters without padding,
        // 64 with its 12 characters of framing; the limit for an encoded word is 75.
        if (word.size() + bytes.size() > 39) {
            words.append(word);
            word.clear();
        }
        word += bytes;
    }
    words.append(word);
    QByteArray out;
    // A line that starts with a space continues the header, and readers drop the white space
    // between two encoded words, so the text joins up again.
    for (const QByteArray &w : words)
        out += (out.isEmpty() ? "" : "\r\n ") + QByteArray("=?UTF-8?B?") + w.toBase64() + "?=";
    return out;
}

// A display name or a file name as a quoted string: its quotes and backslashes escaped, so
// the value cannot end early and leave the rest as a header of its own.
QByteArray quoted(const QString &text)
{
    QByteArray out = text.toUtf8();
    out.replace('\\', "\\\\");
    out.replace('"', "\\\"");
    return '"' + out + '"';
}

// A blank name leaves the bare address in angle brackets. A plain name is quoted; any other
// becomes encoded words, which stand without quotes.
QByteArray mailbox(const QString &name, const QString &address)
{
    const QByteArray angle = '<' + address.toUtf8() + '>';
    if (name.trimmed().isEmpty())
        return angle;
    return (plainText(name) ? quoted(name) : encodedWords(name)) + ' ' + angle;
}

struct Upload
{
    QByteArray data;
    qsizetype at = 0;
};

// Called by libcurl until the body is through. With 100 bytes to send and room for 64 it returns
// 64, then 36, then 0, which means the end.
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
    // Starts below 0 so that 0 percent is reported too.
    int last = -1;
};

// A non-zero return makes libcurl abort with CURLE_ABORTED_BY_CALLBACK, so a cancel takes effect
// at the next call. The total is 0 while nothing is known of the upload, and percentages are
// emitted only when they change.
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

// The server's replies as they come, kept so a refusal is told in the server's own words
// (the transfer library only knows that the reply was not the one it hoped for).
struct Replies
{
    QByteArrayList lines;     // of the reply under way (a reply may run over several lines)
    QByteArrayList refusal;   // the lines of the last whole reply that refused (4xx or 5xx)
};

// Only what the server sends is of interest. "550-Mailbox full" followed by "550 Try later" leaves
// both lines in refusal; a closing "221 Bye" keeps them, while a later "250 OK" clears them.
int onDebug(CURL *, curl_infotype type, char *data, size_t size, void *user)
{
    if (type != CURLINFO_HEADER_IN)
        return 0;
    auto *r = static_cast<Replies *>(user);
    for (const QByteArray &raw : QByteArray(data, qsizetype(size)).split('\n')) {
        const QByteArray line = raw.trimmed().left(512);
        if (line.size() < 3)
            continue;
        // Length and number of the kept lines are bounded, whatever a server sends; the end of the
        // reply is still looked for beyond the twentieth line.
        if (r->lines.size() < 20)
            r->lines.append(line);
        // "550-" goes on, "550 " (or the bare code) ends the reply.
        if (line.size() > 3 && line.at(3) == '-')
            continue;
        // A later acceptance answers a fallback (HELO after EHLO); the goodbye after a
        // refusal does not.
        if (line.at(0) == '4' || line.at(0) == '5')
            r->refusal = r->lines;
        else if (!line.startsWith("221"))
            r->refusal.clear();
        r->lines.clear();
    }
    return 0;
}

bool isAsciiAlnum(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
        || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

// How many parts the text has between its dots, each of allowed characters only; 0 when a part
// is empty or holds anything else.
template <typename Allowed>
int dotSeparated(const QString &text, Allowed allowed)
{
    // Empty parts are kept by the split, so "a..b", a dot at either end and an empty text all come
    // to 0.
    const QStringList parts = text.split(QLatin1Char('.'));
    for (const QString &part : parts) {
        if (part.isEmpty())
            return 0;
        for (const QChar c : part)
            if (!allowed(c))
                return 0;
    }
    return int(parts.size());
}

// Accepts a name or IPv4 number, or an IPv6 number in brackets, each with an optional port, as in
// "mail:587". A slash, a space or an "@" does not match, so the text cannot add a path or a login
// to the URL transfer() builds. Expects trimmed text.
bool isServerName(const QString &host)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^([A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?|\[[0-9A-Fa-f:.]+\])(:[0-9]{1,5})?$)"));
    return pattern.match(host).hasMatch();
}

}

SendMail::SendMail(QObject *parent) : QObject(parent) {}

// The worker uses this object's fields, so it must have ended before they go. Cancelling first
// keeps the wait from lasting as long as the whole transfer.
SendMail::~SendMail()
{
    cancel();
    wait();
}

QByteArray SendMail::dateHeader(const QDateTime &at)
{
    // Minutes east of UTC; the sign is taken apart from the digits, so -210 gives "-0330" and -30
    // gives "-0030". The C locale keeps day and month names English, as the header demands.
    const int offset = at.offsetFromUtc() / 60;
    const int whole = qAbs(offset);
    const QString zone = QStringLiteral("%1%2%3")
                             .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                             .arg(whole / 60, 2, 10, QLatin1Char('0'))
                             .arg(whole % 60, 2, 10, QLatin1Char('0'));
    return (QLocale::c().toString(at, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")) + zone).toUtf8();
}

// Unlike plainText(), this lets accented letters and other scripts pass; the category test adds
// the control characters from 0x80 to 0x9f.
bool SendMail::hasControl(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Control)
            return true;
    return false;
}

void SendMail::start()
{
    // Blocks until an earlier message is done. The flag is cleared only after that, or a cancel
    // meant for the earlier one would be lost.
    wait();
    m_cancel = false;
    m_worker = QThread::create([this] { send(); });
    m_worker->start();
}

// The thread object stays after its work is done, until wait() deletes it, so the pointer alone
// does not tell. In a slot run directly from finished() this is still true.
bool SendMail::isRunning() const
{
    return m_worker && m_worker->isRunning();
}

// Returns at once. The flag is read by onProgress and again after the transfer; composing is not
// interrupted.
void SendMail::cancel()
{
    m_cancel = true;
}

// Must not be called on the worker itself, as from a slot connected directly to one of its
// signals: a thread cannot wait for its own end.
void SendMail::wait()
{
    if (!m_worker)
        return;
    m_worker->wait();
    delete m_worker;
    m_worker = nullptr;
}

// Serves addresses and attachment paths alike: " a ;; b " gives "a" and "b". A path therefore
// cannot contain the delimiter.
QStringList SendMail::split(const QString &list) const
{
    QStringList out;
    for (const QString &piece : list.split(delimiter.isEmpty() ? QStringLiteral(";") : delimiter))
        if (!piece.trimmed().isEmpty())
            out.append(piece.trimmed());
    return out;
}

bool SendMail::isMailAddress(const QString &address)
{
    if (address.isEmpty() || address.size() > AddressLength)
        return false;
    // Without an "@" the index is -1, and with nothing before it 0; both are refused, as is a
    // second "@". Callers trim first, since a space fails too.
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    if (at <= 0 || address.indexOf(QLatin1Char('@'), at + 1) >= 0)
        return false;
    // The local part as the mail standard lets it stand unquoted: its special characters are
    // safe in a command's argument, and a dot only ever stands between two other characters.
    static const QString localSpecials = QStringLiteral("!#$%&'*+/=?^_`{|}~-");
    const int localAtoms = dotSeparated(address.left(at), [](QChar c) { return isAsciiAlnum(c) || localSpecials.contains(c); });
    // The domain has two labels at least, so a name cut short ("lee@tenant") is not taken for one.
    const int labels = dotSeparated(address.mid(at + 1), [](QChar c) { return isAsciiAlnum(c) || c == QLatin1Char('-'); });
    return localAtoms >= 1 && labels >= 2;
}

// Makes control characters visible in messages shown to the user: a line break becomes the two
// characters "\n", and a bell "\x07".
QString SendMail::printable(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            out += QStringLiteral("\\t");
        else if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Control)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

// Returns the first problem found, as text for the user, or an empty string.
QString SendMail::check() const
{
    for (const QString &text : {fromDisplayName, recipientDisplayName, ccDisplayName, subject})
        if (hasControl(text))
            return QStringLiteral("A name or the subject holds a control character: \"%1\".").arg(printable(text));
    // Tested apart from the other addresses, to say that the sender is missing instead of quoting
    // an empty address as invalid.
    if (from.trimmed().isEmpty())
        return QStringLiteral("No sender address was given.");
    QStringList addresses{from.trimmed()};
    if (!replyTo.trimmed().isEmpty())
        addresses.append(replyTo.trimmed());
    addresses += split(recipient) + split(ccRecipient) + split(bccRecipient);
    // A list holding only separators still names no one: caught as "no recipient" later.
    for (const QString &a : addresses)
        if (!isMailAddress(a))
            return QStringLiteral("\"%1\" is not a valid Email address.").arg(printable(a));
    return QString();
}

// Builds the whole message in memory, attachments included. On failure the result is empty and
// problem is set. Bcc recipients get no header; they appear only in the envelope transfer() makes.
QByteArray SendMail::compose(QString *problem) const
{
    // The base64 alphabet has no underscore, so no encoded line of a part can be mistaken for this
    // boundary.
    const QByteArray boundary = "=_tenmora_" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
    QByteArray out;
    auto header = [&](const char *name, const QByteArray &value) {
        // An empty value leaves the header out, as Cc when nobody is copied.
        if (!value.isEmpty())
            out += QByteArray(name) + ": " + value + "\r\n";
    };
    const QString refused = check();
    if (!refused.isEmpty()) {
        if (problem)
            *problem = refused;
        return QByteArray();
    }
    header("Date", dateHeader(QDateTime::currentDateTime()));
    header("From", mailbox(fromDisplayName, from));
    QByteArrayList to, cc;
    const QStringList toList = split(recipient);
    // The display name belongs to the first address of the list; the others stand bare.
    for (int i = 0; i < toList.size(); ++i)
        to.append(mailbox(i == 0 ? recipientDisplayName : QString(), toList[i]));
    const QStringList ccList = split(ccRecipient);
    for (int i = 0; i < ccList.size(); ++i)
        cc.append(mailbox(i == 0 ? ccDisplayName : QString(), ccList[i]));
    header("To", to.join(", "));
    header("Cc", cc.join(", "));
    if (!replyTo.trimmed().isEmpty())
        header("Reply-To", '<' + replyTo.trimmed().toUtf8() + '>');
    header("Subject", encodedWords(subject));
    header("Message-ID", '<' + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + "@tenmora>");
    header("MIME-Version", "1.0");
    header("Content-Type", "multipart/mixed; boundary=\"" + boundary + '"');
    // The empty line ends the message's headers; the parts follow.
    out += "\r\n";

    QByteArray body = message.toUtf8();
    // Existing CR LF pairs are reduced first, otherwise the next step would turn them into CR CR
    // LF.
    body.replace("\r\n", "\n");
    body.replace('\n', "\r\n");
    out += "--" + boundary + "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
    const QByteArray b64 = body.toBase64();
    // MIME allows 76 characters in an encoded line, which hold 57 bytes: a text of 100 bytes gives
    // 136 characters, in lines of 76 and 60.
    for (qsizetype i = 0; i < b64.size(); i += 76)
        out += b64.mid(i, 76) + "\r\n";
    for (const QString &path : split(attachment)) {
        QFile file(path);
        // One unreadable attachment gives up the whole message, so it never goes out incomplete.
        if (!file.open(QIODevice::ReadOnly)) {
            if (problem)
                *problem = QStringLiteral("The attachment could not be read: ") + path;
            return QByteArray();
        }
        const QString fileName = QFileInfo(path).fileName();
        const QByteArray name = plainText(fileName) ? quoted(fileName)
                                                    : "\"=?UTF-8?B?" + fileName.toUtf8().toBase64() + "?=\"";
        out += "--" + boundary + "\r\nContent-Type: application/octet-stream; name=" + name
            + "\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: attachment; filename=" + name
            + "\r\n\r\n";
        const QByteArray data = file.readAll().toBase64();
        for (qsizetype i = 0; i < data.size(); i += 76)
            out += data.mid(i, 76) + "\r\n";
    }
    // The two dashes after the boundary mark the end of the last part.
    out += "--" + boundary + "--\r\n";
    return out;
}

// Kept apart from transfer() so that finished() follows each of its many returns.
void SendMail::send()
{
    transfer();
    Q_EMIT finished();
}

// Each run ends in exactly one of sendFailed, sendCancelled and sendSuccesful. What can be refused
// without the network is tested before libcurl is set up.
void SendMail::transfer()
{
    QString problem;
    Upload upload;
    upload.data = compose(&problem);
    if (!problem.isEmpty()) {
        Q_EMIT sendFailed(problem);
        return;
    }
    // The envelope decides who receives the message, whatever the headers name, so Bcc belongs
    // here.
    const QStringList envelope = split(recipient) + split(ccRecipient) + split(bccRecipient);
    if (envelope.isEmpty()) {
        Q_EMIT sendFailed(QStringLiteral("No recipient was given."));
        return;
    }
    if (smtpHost.trimmed().isEmpty()) {
        Q_EMIT sendFailed(QStringLiteral("No SMTP server was given."));
        return;
    }
    if (!isServerName(smtpHost.trimmed())) {
        Q_EMIT sendFailed(QStringLiteral("\"%1\" is not a valid SMTP server name.").arg(printable(smtpHost.trimmed())));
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
    // Only the pointer is kept, as with the progress state, the error buffer and the replies
    // below: all must outlive curl_easy_perform.
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    // Gives onProgress the total it reckons its percentages from.
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(upload.data.size()));
    // Progress is off by default, and without it onProgress would not be called and a cancel would
    // go unseen.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &progressState);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
    Replies replies;
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, onDebug);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &replies);
    // onDebug is called only in verbose mode; with it set, the trace goes there and not to stderr.
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(qMax(1, timeoutSeconds)));
    // Covers the whole transfer, connecting included. At least 1, because 0 would mean no limit.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, long(qMax(1, timeoutSeconds)));
    // Keeps libcurl from using signals for its timeouts, which do not go with several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    Q_EMIT status(QStringLiteral("Connecting to ") + smtpHost.trimmed());
    const CURLcode result = curl_easy_perform(curl);
    long reply = 0;
    // Must be read before the handle is cleaned up. It stays 0 when no server answered.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply);
    curl_slist_free_all(rcpt);
    curl_easy_cleanup(curl);
    // The flag is tested too, so that a cancel that ends in some other error, a timeout say, is
    // not told as a failure.
    if (result == CURLE_ABORTED_BY_CALLBACK || m_cancel.load()) {
        Q_EMIT status(QStringLiteral("Sending cancelled."));
        Q_EMIT sendCancelled();
        return;
    }
    if (result != CURLE_OK) {
        // A server that refused says why in its own words; they are what the user can act on.
        QStringList said;
        for (const QByteArray &line : replies.refusal)
            said.append(printable(QString::fromUtf8(line)));
        QString why = said.join(QStringLiteral("\r\n"));
        // No refusal was kept, as when the connection failed: libcurl's detailed text serves, or
        // else its general one for the code.
        if (why.isEmpty()) {
            why = QString::fromUtf8(message);
            if (why.isEmpty())
                why = QString::fromUtf8(curl_easy_strerror(result));
            if (reply > 0)
                why += QStringLiteral(" (server reply %1)").arg(reply);
        }
        Q_EMIT sendFailed(why);
        return;
    }
    // onProgress may not have been called at the very end, so the last step is reported here.
    Q_EMIT progress(100);
    Q_EMIT status(QStringLiteral("Message accepted by the server."));
    Q_EMIT sendSuccesful();
}

}
