/*
 * Checks the email dialog and the mail component behind it over real connections on the local
 * machine, against a Python SMTP server or a socket that never replies. A typical dialog test
 * stores the user's settings through the fixture, builds the dialog, which fills its boxes from
 * them, then sets boxes by object name and presses Send. The send runs on a worker, so the tests
 * spin the event loop until the Send button is enabled again, and only then read the status list,
 * the message boxes the fixture recorded and the delivered mail. Settings and the export path are
 * shared state and have to be in place before the dialog is built. Further tests call the mail
 * component directly, to show that it refuses bad input without the dialog's help.
 */
#include "tests/support/TestRegistry.h"
#include "ReportFixture.h"

#include "platform/mail/SendMail.h"
#include "report/core/SettingsDialogs.h"
#include "report/core/frmEmail.h"
#include "platform/ui/WaitCursor.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QRegularExpression>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <optional>
#include <QtTest>

using namespace modReport;

namespace {

// Types text as a keyboard sends it. QTest names a key only for an ASCII character: a letter
// beyond it comes with its own key code (that of its capital, as Qt numbers keys) and its text.
void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        // The limit keeps toLatin1 lossless. A letter such as é (U+00E9) takes the other branch
        // and is sent as key 0xC9, the code of É, with "é" as its text; the text is what a line
        // edit inserts.
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    }
}

// A server's handler that refuses at one step (MAIL, RCPT or DATA) with the reply it is given.
const char RefusingHandler[] = R"(
class Refuse:
    def __init__(self, step, reply):
        self.step, self.reply = step, reply

    @classmethod
    def from_cli(cls, parser, step, reply):
        return cls(step, reply)

    async def handle_MAIL(self, server, session, envelope, address, options):
        if self.step == "MAIL":
            return self.reply
        envelope.mail_from = address
        return "250 OK"

    async def handle_RCPT(self, server, session, envelope, address, options):
        if self.step == "RCPT":
            return self.reply
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        return self.reply if self.step == "DATA" else "250 OK"
)";

// A local SMTP server that keeps every message it gets in a mailbox folder, or one that
// refuses at a step with a reply of its own.
class LocalSmtp
{
public:
    // Picks a free port, starts the server on it and returns once a connection is accepted. It
    // does not report failure itself: a server that exits or stays deaf for 60 seconds leaves
    // ready() false, so a test checks that first.
    LocalSmtp(const QString &refuseAt = QString(), const QString &reply = QString())
    {
        QTcpServer probe;
        // Port 0 lets the system choose a free one. The probe has to be closed before the server
        // starts, or the server could not bind the same number.
        probe.listen(QHostAddress::LocalHost, 0);
        m_port = probe.serverPort();
        probe.close();
        // The Mailbox handler keeps a Maildir in the folder named here; messages() reads its "new"
        // subfolder, so the two paths have to change together.
        QStringList handler{QStringLiteral("aiosmtpd.handlers.Mailbox"), m_box.filePath(QStringLiteral("mail"))};
        if (!refuseAt.isEmpty()) {
            QFile module(m_box.filePath(QStringLiteral("refusing.py")));
            module.open(QIODevice::WriteOnly);
            module.write(RefusingHandler);
            // Closing flushes the module to disk, which must happen before the interpreter tries
            // to import it.
            module.close();
            // A process environment replaces the inherited one as a whole, so the system's
            // variables are copied first and PYTHONPATH is added to them. That path is how the
            // interpreter finds refusing.py in the temporary folder.
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("PYTHONPATH"), m_box.path());
            m_server.setProcessEnvironment(env);
            // The words after the class name reach its from_cli as step and reply, in this order.
            handler = QStringList{QStringLiteral("refusing.Refuse"), refuseAt, reply};
        }
        // The system interpreter: the readers and the mail server are its Debian packages.
        m_server.start(QStringLiteral("/usr/bin/python3"),
                       QStringList{QStringLiteral("-m"), QStringLiteral("aiosmtpd"), QStringLiteral("-n"),
                                   QStringLiteral("-l"), QStringLiteral("127.0.0.1:%1").arg(m_port), QStringLiteral("-c")}
                           + handler);
        // The interpreter may take many seconds to start on a busy machine: wait while it runs.
        const QDeadlineTimer deadline(60000);
        // The state check ends the wait at once when the interpreter cannot start or exits early,
        // for example because the module is not installed, instead of using up the whole minute.
        while (!deadline.hasExpired() && m_server.state() != QProcess::NotRunning) {
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, m_port);
            // A completed connection is the only proof of readiness needed. The socket closes
            // without sending a command, so it leaves no message in the mailbox.
            if (s.waitForConnected(100)) {
                m_ready = true;
                break;
            }
            // Works as the pause between attempts and also lets QProcess notice an exit, since no
            // event loop runs here. One round takes at most about 150 ms: 100 for the connection
            // and 50 here.
            m_server.waitForFinished(50);
        }
    }
    ~LocalSmtp()
    {
        // The process is killed and then waited for, so nothing is still writing to the mailbox
        // folder when that is removed.
        m_server.kill();
        m_server.waitForFinished();
    }
    // False also means the port in host() has nobody behind it, so a send there would fail for a
    // reason the test is not about.
    bool ready() const { return m_ready; }
    // Host and port in one string, the form that both the prSMTP setting and the component's
    // smtpHost take.
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }
    // The messages that arrived, as stored (headers the server added included).
    QStringList messages() const
    {
        // Reads the folder afresh on each call, so a test can poll it while mail is still
        // arriving. A folder that does not exist yet gives an empty list. A Maildir message is
        // moved into "new" only when fully written, so half a message is not read.
        QStringList out;
        QDir dir(m_box.filePath(QStringLiteral("mail/new")));
        for (const QString &f : dir.entryList(QDir::Files)) {
            QFile file(dir.filePath(f));
            file.open(QIODevice::ReadOnly);
            out << QString::fromUtf8(file.readAll());
        }
        return out;
    }

private:
    // Declared before the process so that it is destroyed after it: members go in reverse order,
    // and the server works inside this folder.
    QTemporaryDir m_box;
    QProcess m_server;
    quint16 m_port = 0;
    bool m_ready = false;
};

// Finds a control by object name at any depth below the widget. The type has to match too, so a
// control that changed its class counts as missing. A missing one aborts the whole test program,
// which is why callers use the result without a null check.
template <typename T>
T *child(QWidget &w, const char *name)
{
    T *c = w.findChild<T *>(QLatin1String(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

// The user's settings send through the server from Pat's address.
bool sendsThrough(ReportFixture &f, const QString &server)
{
    // Returns whether the settings were stored. Call it before building the dialog, which takes
    // the server and sender from them.
    return f.settings({{QStringLiteral("prSMTP"), server}, {QStringLiteral("prSendEmail"), QStringLiteral("pat@vantrel.ca")}});
}

// A server that takes the connection and never answers, the user's settings sending through it.
bool sendsThroughSilentServer(ReportFixture &f, QTcpServer &server)
{
    // The order matters: the port is known only once the server listens. The caller owns the
    // server and keeps it alive for the test, since closing it would turn silence into a refusal.
    return server.listen(QHostAddress::LocalHost, 0)
        && sendsThrough(f, QStringLiteral("127.0.0.1:%1").arg(server.serverPort()));
}

// Cuts a message at its first blank line, whether the lines end in LF or in CR LF; CR LF text
// never contains two LFs in a row, so the first search cannot match there by mistake. With no
// blank line both searches give -1, and left(-1) returns the whole text.
QString headerBlock(const QString &message)
{
    return message.left(message.indexOf(QLatin1String("\n\n")) >= 0 ? message.indexOf(QLatin1String("\n\n"))
                                                                       : message.indexOf(QLatin1String("\r\n\r\n")));
}

}

// Qt Test runs the private slots in the order declared. A slot ending in _data fills a table for
// the slot of the same name, which then runs once for each row, so each row starts with fresh
// local objects.
class tst_Email : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dialogStartsFromTheSettings_data();
    void dialogStartsFromTheSettings();
    void sentMessageArrivesWithAttachmentAndBlindCopyInTheEnvelopeOnly();
    void refusedOrSilentServerShowsTheFailureBox_data();
    void refusedOrSilentServerShowsTheFailureBox();
    void resetRefillsServerAndSenderOnly();
    void recipientIsCheckedOnceTheCopyEveryTime();
    void attachAddsFilesJoinedBySemicolons();
    void dateHeaderHasANumericOffset_data();
    void dateHeaderHasANumericOffset();
    void controlCharacterIsRefusedBeforeSending_data();
    void controlCharacterIsRefusedBeforeSending();
    void sendUnderWayCanBeCancelled();
    void invalidAddressIsRefusedBeforeAnythingIsSent_data();
    void invalidAddressIsRefusedBeforeAnythingIsSent();
    void mailComponentRefusesAnAddressItCannotCarry_data();
    void mailComponentRefusesAnAddressItCannotCarry();
    void namesAndSubjectCannotEndTheirHeader();
    void refusingServerIsShownInItsOwnWords_data();
    void refusingServerIsShownInItsOwnWords();
    void addressTableThroughTheDialogAndTheMailComponent_data();
    void addressTableThroughTheDialogAndTheMailComponent();
};

void tst_Email::dialogStartsFromTheSettings_data()
{
    QTest::addColumn<QVariant>("attach");
    QTest::addColumn<QVariant>("copy");
    QTest::newRow("both on") << QVariant(1) << QVariant(1);
    QTest::newRow("both off") << QVariant(0) << QVariant(0);
    // A Null setting has to behave like 0: toInt gives 0 for it, so the expected boxes are empty.
    QTest::newRow("both Null") << QVariant() << QVariant();
}

void tst_Email::dialogStartsFromTheSettings()
{
    QFETCH(QVariant, attach);
    QFETCH(QVariant, copy);
    ReportFixture f;
    // The server name is stored with a blank at each end on purpose; the dialog is expected to
    // show it trimmed.
    QVERIFY(f.settings({{QStringLiteral("prSMTP"), QStringLiteral(" smtp.vantrel.ca ")},
                        {QStringLiteral("prSender"), QStringLiteral("Pat Reed")},
                        {QStringLiteral("prSendEmail"), QStringLiteral("pat@vantrel.ca")},
                        {QStringLiteral("prAttach"), attach}, {QStringLiteral("prCopyMe"), copy}}));
    // Set before the dialog is built, because the attachment box is read straight after
    // construction with nothing pressed in between.
    m_strExportFile = QStringLiteral("/srv/exports/20240501 0900 - Rent Roll.pdf");
    frmEmail dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Email Report"));
    QCOMPARE(child<QLineEdit>(dialog, "eqeSMTP")->text(), QStringLiteral("smtp.vantrel.ca"));
    QCOMPARE(child<QLineEdit>(dialog, "eqeSendName")->text(), QStringLiteral("Pat Reed"));
    QCOMPARE(child<QLineEdit>(dialog, "eqeSendEmail")->text(), QStringLiteral("pat@vantrel.ca"));
    // One flag serves both boxes because each row gives attach and copy the same value. A row that
    // mixed them would need an expectation for each.
    const bool on = attach.toInt() == 1;
    QCOMPARE(child<QLineEdit>(dialog, "eqeBCC")->text(), on ? QStringLiteral("pat@vantrel.ca") : QString());
    QCOMPARE(child<QPlainTextEdit>(dialog, "txtAttach")->toPlainText(), on ? m_strExportFile : QString());
}

void tst_Email::sentMessageArrivesWithAttachmentAndBlindCopyInTheEnvelopeOnly()
{
    LocalSmtp smtp;
    QVERIFY(smtp.ready());
    ReportFixture f;
    QTemporaryDir out;
    const QString report = out.filePath(QStringLiteral("20240501 0900 - Rent Roll.txt"));
    {
        // The inner block closes the file, so its text is on disk before the dialog reads it as an
        // attachment.
        QFile file(report);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Rent Roll\nTotal 3,018.00\n");
    }
    QVERIFY(f.settings({{QStringLiteral("prSMTP"), smtp.host()}, {QStringLiteral("prSender"), QStringLiteral("Pat Reed")},
                        {QStringLiteral("prSendEmail"), QStringLiteral("pat@vantrel.ca")},
                        {QStringLiteral("prAttach"), 1}, {QStringLiteral("prCopyMe"), 1}}));
    m_strExportFile = report;
    frmEmail dialog;
    // Both lists are filled as the signal fires. The label is emptied when the send ends, so its
    // text at 100 percent can only be caught while the send runs.
    QStringList percents;
    QStringList shown;
    auto *progress = child<QLabel>(dialog, "lblProgress");
    // Connected after the dialog's own: the label already shows the figure.
    connect(&dialog.mailer(), &mail::SendMail::progress, &dialog, [&](int p) {
        percents << QString::number(p);
        shown << progress->text();
    });
    child<QLineEdit>(dialog, "eqeRecipName")->setText(QStringLiteral("Lee Chan"));
    child<QLineEdit>(dialog, "eqeRecipEmail")->setText(QStringLiteral("lee@tenant.ca"));
    child<QLineEdit>(dialog, "eqeCCEmail")->setText(QStringLiteral("office@vantrel.ca"));
    child<QLineEdit>(dialog, "eqeSubject")->setText(QStringLiteral("Your rent roll"));
    child<QPlainTextEdit>(dialog, "txtBody")->setPlainText(QStringLiteral("Attached, as asked."));
    child<QPushButton>(dialog, "qvbSend")->click();
    // The message goes out on a worker: the window's thread is back at once.
    QVERIFY(!child<QPushButton>(dialog, "qvbSend")->isEnabled());
    // The Send button coming back is the sign that the send is over, whichever way it ended. The
    // wait spins the event loop, without which the worker's signals would not reach the dialog.
    QTRY_VERIFY_WITH_TIMEOUT(child<QPushButton>(dialog, "qvbSend")->isEnabled(), 20000);
    QCOMPARE(f.dialogs.count(), 0);
    QVERIFY2(shown.contains(QStringLiteral("100% complete")), qPrintable(shown.join(QLatin1Char('|'))));
    auto *status = child<QListWidget>(dialog, "lstStatus");
    QVERIFY(status->count() >= 1);
    QCOMPARE(status->item(status->count() - 1)->text(), QStringLiteral("Email sent successfully!"));
    QCOMPARE(child<QLabel>(dialog, "lblProgress")->text(), QString());
    QVERIFY(percents.contains(QStringLiteral("100")));
    QVERIFY(child<QPushButton>(dialog, "qvbSend")->isEnabled());

    // Another process stores the message, so the count is polled and not read once.
    QTRY_COMPARE(smtp.messages().size(), 1);
    const QString message = smtp.messages().first();
    const QString headers = headerBlock(message);
    QVERIFY2(headers.contains(QLatin1String("Subject: Your rent roll")), qPrintable(headers));
    QVERIFY(headers.contains(QLatin1String("From: \"Pat Reed\" <pat@vantrel.ca>")));
    QVERIFY(headers.contains(QLatin1String("To: \"Lee Chan\" <lee@tenant.ca>")));
    QVERIFY(headers.contains(QLatin1String("Cc: <office@vantrel.ca>")));
    QVERIFY(headers.contains(QLatin1String("Reply-To: <pat@vantrel.ca>")));
    // The multiline option lets the anchors match at each header line, and the optional CR allows
    // for either line ending in the stored file. The offset has to be numeric: a zone name such as
    // GMT would not match.
    static const QRegularExpression date(QStringLiteral("^Date: \\w{3}, \\d{2} \\w{3} \\d{4} \\d{2}:\\d{2}:\\d{2} [+-]\\d{4}\r?$"),
                                          QRegularExpression::MultilineOption);
    QVERIFY2(date.match(headers).hasMatch(), qPrintable(headers));
    // The blind copy went to the envelope only.
    QVERIFY(!headers.contains(QLatin1String("\nBcc:"), Qt::CaseInsensitive));
    // The server writes this header from the envelope, so it shows who was really addressed:
    // recipient, then copy, then the sender's own blind copy that prCopyMe asked for.
    QVERIFY2(headers.contains(QLatin1String("X-RcptTo: lee@tenant.ca, office@vantrel.ca, pat@vantrel.ca")), qPrintable(headers));
    QVERIFY(message.contains(QLatin1String("filename=\"20240501 0900 - Rent Roll.txt\"")));
    // The file is 25 bytes, which makes 36 Base64 characters. That fits on one line of the
    // message, so the encoded text can be searched for in one piece; a longer file would be broken
    // over lines.
    QVERIFY(message.contains(QString::fromLatin1(QByteArray("Rent Roll\nTotal 3,018.00\n").toBase64())));
}

void tst_Email::refusedOrSilentServerShowsTheFailureBox_data()
{
    QTest::addColumn<bool>("silent");
    QTest::newRow("refused") << false;
    QTest::newRow("silent") << true;
}

void tst_Email::refusedOrSilentServerShowsTheFailureBox()
{
    QFETCH(bool, silent);
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    const quint16 port = server.serverPort();
    // Listening first and then closing yields a port with nobody on it, so the connection is
    // refused at once. In the silent row the server stays open and the timeout has to end the
    // send.
    if (!silent)
        server.close();
    ReportFixture f;
    QVERIFY(sendsThrough(f, QStringLiteral("127.0.0.1:%1").arg(port)));
    frmEmail dialog;
    // Keeps the silent row short and well inside the 20 seconds waited for the button.
    dialog.mailer().timeoutSeconds = 2;
    child<QLineEdit>(dialog, "eqeRecipEmail")->setText(QStringLiteral("lee@tenant.ca"));
    {
        // A caller's busy cursor outlives the send: the dialog lets go of its own only.
        WaitCursor caller(Qt::BusyCursor);
        child<QPushButton>(dialog, "qvbSend")->click();
        QTRY_VERIFY_WITH_TIMEOUT(child<QPushButton>(dialog, "qvbSend")->isEnabled(), 20000);
        // overrideCursor returns null when no cursor is set, so this has to hold before the shape
        // is read.
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    }
    // One failed send brings exactly one box, even though the failure is found on the worker.
    QCOMPARE(f.dialogs.count(), 1);
    QCOMPARE(f.dialogs.last().title, QStringLiteral("Email Failuire"));
    QCOMPARE(f.dialogs.last().icon, Dialogs::Icon::Exclamation);
    // The two rows fail for different reasons, so only the lead they share is compared.
    QVERIFY(f.dialogs.last().text.startsWith(
        QLatin1String("Your attempt to send mail failed for the following reason(s): \r\n")));
    QVERIFY(child<QPushButton>(dialog, "qvbSend")->isEnabled());
    // The caller's cursor went with its block. Anything still set here would be a busy cursor that
    // the dialog failed to give back.
    QVERIFY(!QApplication::overrideCursor());
}

void tst_Email::resetRefillsServerAndSenderOnly()
{
    ReportFixture f;
    // Both options are on, so the blind copy and the attachment start out filled. Only then do the
    // empty boxes after the reset show that it does not apply these two settings again.
    QVERIFY(f.settings({{QStringLiteral("prSMTP"), QStringLiteral("smtp.vantrel.ca")},
                        {QStringLiteral("prSendEmail"), QStringLiteral("pat@vantrel.ca")},
                        {QStringLiteral("prAttach"), 1}, {QStringLiteral("prCopyMe"), 1}}));
    m_strExportFile = QStringLiteral("/x/report.pdf");
    frmEmail dialog;
    child<QLineEdit>(dialog, "eqeSubject")->setText(QStringLiteral("S"));
    child<QLineEdit>(dialog, "eqeRecipEmail")->setText(QStringLiteral("lee@tenant.ca"));
    child<QPushButton>(dialog, "qvbReset")->click();
    QCOMPARE(child<QLineEdit>(dialog, "eqeSMTP")->text(), QStringLiteral("smtp.vantrel.ca"));
    QCOMPARE(child<QLineEdit>(dialog, "eqeSendEmail")->text(), QStringLiteral("pat@vantrel.ca"));
    QCOMPARE(child<QLineEdit>(dialog, "eqeSubject")->text(), QString());
    QCOMPARE(child<QLineEdit>(dialog, "eqeRecipEmail")->text(), QString());
    QCOMPARE(child<QLineEdit>(dialog, "eqeBCC")->text(), QString());
    QCOMPARE(child<QPlainTextEdit>(dialog, "txtAttach")->toPlainText(), QString());
}

// Leaves each address box twice with a bad address in it, and counts the warnings and where the
// focus ends up.
void tst_Email::recipientIsCheckedOnceTheCopyEveryTime()
{
    ReportFixture f;
    QVERIFY(f.settings({}));
    frmEmail dialog;
    dialog.show();
    // Focus moves only in an active window. Without this wait setFocus would send no focus events,
    // and the checks made on leaving a box would not run.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto *subject = child<QLineEdit>(dialog, "eqeSubject");
    // "x@y" is invalid because its domain has a single label. After two attempts to leave, the
    // recipient box has warned once and let the focus go, while the copy box has warned twice and
    // has the focus back.
    for (const char *name : {"eqeRecipEmail", "eqeCCEmail"}) {
        f.dialogs.clear();
        auto *box = child<QLineEdit>(dialog, name);
        box->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(box, QStringLiteral("x@y"));
        for (int i = 0; i < 2; ++i) {
            subject->setFocus();
            // The second pass gives work queued during the first, such as focus being handed back,
            // a chance to run before the next attempt.
            QApplication::processEvents();
            QApplication::processEvents();
        }
        const bool recipient = QLatin1String(name) == QLatin1String("eqeRecipEmail");
        QCOMPARE(f.dialogs.count(), recipient ? 1 : 2);
        QCOMPARE(f.dialogs.last().title, QStringLiteral("Invalid Email Address"));
        QCOMPARE(box->hasFocus(), !recipient);
        // Emptied before the focus moves on, so that the bad address cannot hold it or disturb the
        // round for the next box.
        box->clear();
        subject->setFocus();
        QApplication::processEvents();
    }
}

void tst_Email::attachAddsFilesJoinedBySemicolons()
{
    ReportFixture f;
    QVERIFY(f.settings({{QStringLiteral("prAttach"), 1}}));
    m_strExportFile = QStringLiteral("/x/report.pdf");
    frmEmail dialog;
    const FileChooser saved = File_Chooser();
    QStringList files{QStringLiteral("/x/a.pdf"), QStringLiteral("/x/b.pdf")};
    File_Chooser() = [&](QWidget *, const QString &, const QString &, const QString &) { return files.takeFirst(); };
    child<QPushButton>(dialog, "qvbAttach")->click();
    child<QPushButton>(dialog, "qvbAttach")->click();
    // Restored before the comparison, because a failing QCOMPARE returns from the test. The lambda
    // refers to the local list and must not be left installed after that.
    File_Chooser() = saved;
    // The export file comes first because prAttach put it there before any click; chosen files are
    // added behind it in the order they were picked.
    QCOMPARE(child<QPlainTextEdit>(dialog, "txtAttach")->toPlainText(), QStringLiteral("/x/report.pdf;/x/a.pdf;/x/b.pdf"));
}

void tst_Email::dateHeaderHasANumericOffset_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("header");
    QTest::newRow("behind") << -4 * 3600 << QByteArray("Wed, 01 May 2024 09:05:07 -0400");
    // The offset is in seconds: 5 * 3600 + 1800 = 19800, or five and a half hours, written +0530.
    // The clock time stays 09:05:07 in each row, as the header gives local time and its offset,
    // not a time moved to UTC.
    QTest::newRow("ahead by a half") << 5 * 3600 + 1800 << QByteArray("Wed, 01 May 2024 09:05:07 +0530");
    QTest::newRow("UTC") << 0 << QByteArray("Wed, 01 May 2024 09:05:07 +0000");
}

void tst_Email::dateHeaderHasANumericOffset()
{
    QFETCH(int, offset);
    QFETCH(QByteArray, header);
    // A fixed offset makes the result independent of the time zone of the machine running the
    // test.
    const QDateTime at(QDate(2024, 5, 1), QTime(9, 5, 7), Qt::OffsetFromUTC, offset);
    QCOMPARE(mail::SendMail::dateHeader(at), header);
}

// The rows cover CR LF, LF alone, CR alone, tab and delete. Names and the subject are held to the
// same rule as addresses, since they become header lines too.
void tst_Email::controlCharacterIsRefusedBeforeSending_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::newRow("recipient") << "eqeRecipEmail" << "lee@tenant.ca\r\nRCPT TO:<x@elsewhere.ca>";
    QTest::newRow("copy") << "eqeCCEmail" << "a@b.ca\nx@y.ca";
    QTest::newRow("blind copy") << "eqeBCC" << "a@b.ca\r";
    QTest::newRow("subject") << "eqeSubject" << "Rent\r\nBcc: x@y.ca";
    QTest::newRow("recipient name") << "eqeRecipName" << "Lee\tChan";
    QTest::newRow("sender name") << "eqeSendName" << "Pat\x7f";
}

void tst_Email::controlCharacterIsRefusedBeforeSending()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QTcpServer server;
    ReportFixture f;
    QVERIFY(sendsThroughSilentServer(f, server));
    frmEmail dialog;
    bool started = false;
    // The status signal stands for a send that has begun; it must not fire for refused input.
    connect(&dialog.mailer(), &mail::SendMail::status, &dialog, [&] { started = true; });
    // A good recipient goes in first, so the box under test is the only thing wrong. When that box
    // is the recipient itself, the next line overwrites it.
    child<QLineEdit>(dialog, "eqeRecipEmail")->setText(QStringLiteral("lee@tenant.ca"));
    child<QLineEdit>(dialog, qPrintable(box))->setText(text);
    child<QPushButton>(dialog, "qvbSend")->click();
    QCOMPARE(f.dialogs.titles(), QStringList{QStringLiteral("Invalid Email Address")});
    QVERIFY(!dialog.mailer().isRunning());
    // Spins the event loop for a moment, so that a late signal or connection has the chance to
    // show up before its absence is checked.
    QTest::qWait(50);
    QVERIFY(!started);
    QVERIFY(!server.hasPendingConnections());
    QVERIFY(child<QPushButton>(dialog, "qvbSend")->isEnabled());
    // The mail component refuses such a header by itself too.
    mail::SendMail direct;
    direct.recipient = QStringLiteral("lee@tenant.ca\r\nRCPT TO:<x@elsewhere.ca>");
    QString problem;
    // compose reports a refusal by returning nothing and filling in the problem. For a message it
    // can build, the problem stays empty.
    QVERIFY(direct.compose(&problem).isEmpty());
    QVERIFY(!problem.isEmpty());
}

void tst_Email::sendUnderWayCanBeCancelled()
{
    // A server that takes the connection and never answers: the send waits until stopped.
    QTcpServer server;
    ReportFixture f;
    QVERIFY(sendsThroughSilentServer(f, server));
    frmEmail dialog;
    // Much longer than the 10 seconds allowed after the press, so a send that ends in time was
    // ended by the cancel and not by the timeout.
    dialog.mailer().timeoutSeconds = 30;
    dialog.show();
    child<QLineEdit>(dialog, "eqeRecipEmail")->setText(QStringLiteral("lee@tenant.ca"));
    auto *send = child<QPushButton>(dialog, "qvbSend");
    auto *close = child<QPushButton>(dialog, "qvbClose");
    send->click();
    QVERIFY(dialog.mailer().isRunning());
    // One button has two roles: while a send runs it cancels, otherwise it closes the dialog. Its
    // text follows the role.
    QCOMPARE(close->text(), QStringLiteral("&Cancel"));
    // Waits until the connection is made, so that the cancel meets a send that is waiting for the
    // server and not one that has yet to start.
    QTRY_VERIFY(server.hasPendingConnections());
    QElapsedTimer clock;
    clock.start();
    close->click();
    QTRY_VERIFY_WITH_TIMEOUT(send->isEnabled(), 10000);
    QVERIFY(clock.elapsed() < 10000);
    // The press stops the send and nothing more. The dialog stays open, and no failure box
    // appears, because the user asked for the stop.
    QVERIFY(dialog.isVisible());
    QCOMPARE(f.dialogs.count(), 0);
    auto *status = child<QListWidget>(dialog, "lstStatus");
    QCOMPARE(status->item(status->count() - 1)->text(), QStringLiteral("Sending cancelled."));
    QCOMPARE(close->text(), QStringLiteral("&Close"));
}

// The third column is the end of the expected message: the name of the box, then the address
// refused.
void tst_Email::invalidAddressIsRefusedBeforeAnythingIsSent_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("named");
    QTest::newRow("parameter after a bracket") << "eqeRecipEmail" << "tenant@example.com> NOTIFY=NEVER"
                                                << "Recipient Email: tenant@example.com> NOTIFY=NEVER";
    QTest::newRow("angle brackets") << "eqeRecipEmail" << "<lee@tenant.ca>" << "Recipient Email: <lee@tenant.ca>";
    QTest::newRow("comma") << "eqeRecipEmail" << "lee@tenant.ca, x@elsewhere.ca"
                           << "Recipient Email: lee@tenant.ca, x@elsewhere.ca";
    QTest::newRow("blank inside") << "eqeCCEmail" << "lee chan@tenant.ca" << "CC Email: lee chan@tenant.ca";
    // A list is split at its semicolons and each address checked alone, so the good first one is
    // left out of the message.
    QTest::newRow("second of a list") << "eqeCCEmail" << "office@vantrel.ca; x y@elsewhere.ca"
                                      << "CC Email: x y@elsewhere.ca";
    // A semicolon with nothing behind it is refused too, and here the whole text is named, as
    // there is no faulty address to single out.
    QTest::newRow("semicolon at the end") << "eqeBCC" << "pat@vantrel.ca;" << "BCC Email: pat@vantrel.ca;";
    QTest::newRow("semicolons only") << "eqeRecipEmail" << " ; " << "Recipient Email: ;";
    QTest::newRow("quotes") << "eqeRecipEmail" << "\"lee\"@tenant.ca" << "Recipient Email: \"lee\"@tenant.ca";
    // The line break is shown as the four visible characters \r\n, so the message stays on one
    // line and the user can see what was wrong.
    QTest::newRow("line break") << "eqeRecipEmail" << "lee@tenant.ca\r\nRCPT TO:<x@elsewhere.ca>"
                                << "Recipient Email: lee@tenant.ca\\r\\nRCPT TO:<x@elsewhere.ca>";
    QTest::newRow("sender") << "eqeSendEmail" << "pat@vantrel.ca> BODY=8BITMIME"
                            << "Sender Email: pat@vantrel.ca> BODY=8BITMIME";
}

// Whatever the leave checks let through, Send checks every address again and names the one
// it refuses; the server never hears of the message.
void tst_Email::invalidAddressIsRefusedBeforeAnythingIsSent()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, named);
    QTcpServer server;
    ReportFixture f;
    QVERIFY(sendsThroughSilentServer(f, server));
    frmEmail dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto *field = child<QLineEdit>(dialog, qPrintable(box));
    // Filled for the rows that test another box; for the recipient rows the next line replaces it.
    child<QLineEdit>(dialog, "eqeRecipEmail")->setText(QStringLiteral("lee@tenant.ca"));
    field->setText(text);
    // A mouse click goes through press and release events, which can move the focus as a user's
    // click does. Even so, only one box may appear for the one bad address.
    QTest::mouseClick(child<QPushButton>(dialog, "qvbSend"), Qt::LeftButton);
    QCOMPARE(f.dialogs.titles(), QStringList{QStringLiteral("Invalid Email Address")});
    QCOMPARE(f.dialogs.last().text, QStringLiteral("You have entered an invalid Email address.\r\n"
                                                   "Please re-enter the Email address.\r\n\n")
                                        + named);
    QVERIFY(!dialog.mailer().isRunning());
    QVERIFY(!server.waitForNewConnection(200));
    QVERIFY(child<QPushButton>(dialog, "qvbSend")->isEnabled());
    // Waited for, as the focus may reach the box only after the message has been dealt with. It
    // has to be the box at fault, so that the user can correct it directly.
    QTRY_VERIFY(field->hasFocus());
    QCOMPARE(child<QListWidget>(dialog, "lstStatus")->count(), 0);
}

void tst_Email::mailComponentRefusesAnAddressItCannotCarry_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason");
    const QString bracket = QStringLiteral("tenant@example.com> NOTIFY=NEVER");
    const QString quoted = QStringLiteral("\"tenant@example.com> NOTIFY=NEVER\" is not a valid Email address.");
    // The same text in each of the five address fields must give the same reason, so none of them
    // goes unchecked.
    for (const char *field : {"recipient", "cc", "bcc", "from", "reply-to"})
        QTest::addRow("%s bracket", field) << field << bracket << quoted;
    QTest::newRow("comma") << "recipient" << "lee@tenant.ca,x@elsewhere.ca"
                           << "\"lee@tenant.ca,x@elsewhere.ca\" is not a valid Email address.";
    QTest::newRow("blank") << "cc" << "lee chan@tenant.ca" << "\"lee chan@tenant.ca\" is not a valid Email address.";
    QTest::newRow("quote") << "bcc" << "lee\"@tenant.ca" << "\"lee\"@tenant.ca\" is not a valid Email address.";
    QTest::newRow("line break") << "recipient" << "lee@tenant.ca\r\nDATA"
                                << "\"lee@tenant.ca\\r\\nDATA\" is not a valid Email address.";
    QTest::newRow("two at signs") << "from" << "pat@vantrel@ca" << "\"pat@vantrel@ca\" is not a valid Email address.";
    // An empty sender and a recipient list of semicolons alone have reasons of their own, since
    // there is no address to quote.
    QTest::newRow("no sender") << "from" << "" << "No sender address was given.";
    QTest::newRow("no recipient") << "recipient" << " ; " << "No recipient was given.";
    QTest::newRow("server with a path") << "server" << "127.0.0.1/x" << "\"127.0.0.1/x\" is not a valid SMTP server name.";
}

// The mail component is safe for any caller: nothing leaves it for an address that would
// change the dialogue with the server.
void tst_Email::mailComponentRefusesAnAddressItCannotCarry()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, reason);
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    mail::SendMail m;
    m.timeoutSeconds = 2;
    m.smtpHost = QStringLiteral("127.0.0.1:%1").arg(server.serverPort());
    m.from = QStringLiteral("pat@vantrel.ca");
    m.recipient = QStringLiteral("lee@tenant.ca");
    // Maps the row's field name to the member it stands for, so one assignment spoils one field
    // while the rest stay valid. The field column has to hold one of these keys: for an unknown
    // one value() gives a null pointer, which the next statement would follow.
    QMap<QString, QString *> fields{{QStringLiteral("recipient"), &m.recipient}, {QStringLiteral("cc"), &m.ccRecipient},
                                    {QStringLiteral("bcc"), &m.bccRecipient},    {QStringLiteral("from"), &m.from},
                                    {QStringLiteral("reply-to"), &m.replyTo},    {QStringLiteral("server"), &m.smtpHost}};
    *fields.value(field) = text;
    QStringList failures;
    bool statusShown = false;
    connect(&m, &mail::SendMail::sendFailed, this, [&](const QString &why) { failures << why; });
    connect(&m, &mail::SendMail::status, this, [&] { statusShown = true; });
    m.send();
    // Compared straight after send() with no event loop in between, so a refusal has to be
    // signalled before send() returns, and only once.
    QCOMPARE(failures, QStringList{reason});
    QVERIFY(!statusShown);
    QVERIFY(!server.waitForNewConnection(200));
}

// A name or file name holding quotes or a backslash stays inside its quotes; text beyond
// plain ASCII goes as encoded words on lines of their own length.
void tst_Email::namesAndSubjectCannotEndTheirHeader()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Rent \"Roll\".txt"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    mail::SendMail m;
    m.from = QStringLiteral("pat@vantrel.ca");
    // The quotes try to end the quoted name early, and the last backslash would escape the closing
    // quote if it were copied as it is.
    m.fromDisplayName = QStringLiteral("Pat \"Bcc: x@elsewhere.ca\" \\");
    m.recipient = QStringLiteral("lee@tenant.ca");
    // Sixty times é is 120 bytes in UTF-8, too much for one encoded word, which may be 75
    // characters long at most. The subject therefore has to be folded.
    m.subject = QString(60, QChar(0x00e9));
    m.attachment = path;
    QString problem;
    const QByteArray message = m.compose(&problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // Each quote in the name becomes \" and the backslash becomes \\, so the only bare quotes are
    // the pair around the name, and the address after it is the real one.
    QVERIFY(message.contains("From: \"Pat \\\"Bcc: x@elsewhere.ca\\\" \\\\\" <pat@vantrel.ca>\r\n"));
    QVERIFY(message.contains("filename=\"Rent \\\"Roll\\\".txt\"\r\n"));
    const QByteArray headers = message.left(message.indexOf("\r\n\r\n"));
    const QByteArray subject = headers.mid(headers.indexOf("Subject:"));
    // The cut relies on Message-ID being the header right after the subject; a header put between
    // them would be counted as part of it. The CR left at a line's end by the split, and the blank
    // that starts a folded line, are trimmed before measuring.
    const QByteArrayList lines = subject.left(subject.indexOf("\r\nMessage-ID")).split('\n');
    QCOMPARE(lines.size(), 4);
    for (const QByteArray &line : lines)
        QVERIFY2(line.trimmed().size() <= 78, line.constData());
    // The text "Bcc:" does stand in the sender's name. It is harmless inside a line and would
    // matter only at the start of one.
    QVERIFY(!headers.contains("\nBcc:"));
}

void tst_Email::refusingServerIsShownInItsOwnWords_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("shown");
    QTest::newRow("recipient") << "RCPT" << "550 5.1.1 mailbox unavailable" << "550 5.1.1 mailbox unavailable";
    QTest::newRow("sender") << "MAIL" << "553 5.7.1 sender not allowed here" << "553 5.7.1 sender not allowed here";
    QTest::newRow("message") << "DATA" << "554 5.7.1 message refused as spam" << "554 5.7.1 message refused as spam";
    // In SMTP a hyphen after the code means that another line follows. The user must see both
    // lines, not just the first or the last.
    QTest::newRow("reply over two lines") << "RCPT" << "550-5.1.1 no such mailbox\r\n550 5.1.1 ask the tenant"
                                          << "550-5.1.1 no such mailbox\r\n550 5.1.1 ask the tenant";
    // Codes starting with 4 are temporary refusals. They are shown to the user in the same way as
    // the permanent ones starting with 5.
    QTest::newRow("for now") << "RCPT" << "451 4.3.0 try again later" << "451 4.3.0 try again later";
}

void tst_Email::refusingServerIsShownInItsOwnWords()
{
    QFETCH(QString, step);
    QFETCH(QString, reply);
    QFETCH(QString, shown);
    LocalSmtp smtp(step, reply);
    QVERIFY(smtp.ready());
    ReportFixture f;
    QVERIFY(sendsThrough(f, smtp.host()));
    frmEmail dialog;
    dialog.mailer().timeoutSeconds = 10;
    dialog.show();
    child<QLineEdit>(dialog, "eqeRecipEmail")->setText(QStringLiteral("lee@tenant.ca"));
    child<QLineEdit>(dialog, "eqeSubject")->setText(QStringLiteral("Your rent roll"));
    QTest::mouseClick(child<QPushButton>(dialog, "qvbSend"), Qt::LeftButton);
    // The wait is longer than the 10-second timeout, so a server that stopped answering would
    // bring up a box as well, and the text comparison would then tell the two apart.
    QTRY_COMPARE_WITH_TIMEOUT(f.dialogs.count(), 1, 20000);
    QCOMPARE(f.dialogs.last().title, QStringLiteral("Email Failuire"));
    QCOMPARE(f.dialogs.last().text,
             QStringLiteral("Your attempt to send mail failed for the following reason(s): \r\n") + shown);
    QTRY_VERIFY(child<QPushButton>(dialog, "qvbSend")->isEnabled());
    QVERIFY(smtp.messages().isEmpty());
}

// The second column decides which server a row gets: a real one that must receive the mail, or a
// silent one that must not even be connected to.
void tst_Email::addressTableThroughTheDialogAndTheMailComponent_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("delivered");
    // Ordinary addresses: what the mail standard lets stand without quotes.
    QTest::newRow("plus") << "rent+june@example.org" << true;
    QTest::newRow("one letter") << "a@example.org" << true;
    QTest::newRow("two-letter domain") << "ann@x.io" << true;
    QTest::newRow("digit first") << "1stfloor@example.org" << true;
    QTest::newRow("apostrophe") << "o'brien@example.org" << true;
    QTest::newRow("dots and hyphens") << "pat.reed-lee@mail.vantrel-homes.ca" << true;
    // What would change the dialogue with the server, or is no address at all.
    QTest::newRow("angle bracket") << "<ann@example.org" << false;
    QTest::newRow("closing bracket") << "ann@example.org>" << false;
    QTest::newRow("comma") << "ann,lee@example.org" << false;
    QTest::newRow("blank") << "ann lee@example.org" << false;
    QTest::newRow("line break") << "ann@example.org\r\nRCPT TO:<x@elsewhere.org>" << false;
    QTest::newRow("tab") << "ann\t@example.org" << false;
    // A hex escape runs on for as long as hex digits follow. Here the at sign ends it; a letter
    // from a to f in that place would become part of the character.
    QTest::newRow("bell") << "ann\x07@example.org" << false;
    QTest::newRow("quoted") << "\"ann\"@example.org" << false;
    QTest::newRow("two at signs") << "ann@lee@example.org" << false;
    // A dot only between two characters; a domain of two labels or more, each of letters,
    // digits and hyphens.
    QTest::newRow("leading dot") << ".ann@example.org" << false;
    QTest::newRow("dot before the at") << "ann.@example.org" << false;
    QTest::newRow("two dots") << "ann..lee@example.org" << false;
    QTest::newRow("empty label") << "ann@example..org" << false;
    QTest::newRow("domain of one label") << "ann@example" << false;
    QTest::newRow("underscore in the domain") << "ann@ex_ample.org" << false;
    QTest::newRow("letter beyond ASCII") << QStringLiteral("ren\u00e9e@example.org") << false;
}

// One rule for the dialog and the mail component: an address either goes out through both, or
// both refuse it before a connection is made.
void tst_Email::addressTableThroughTheDialogAndTheMailComponent()
{
    QFETCH(QString, address);
    QFETCH(bool, delivered);
    // Created only for rows that deliver, since starting the interpreter is slow and the refused
    // rows need nothing but a listening port.
    std::optional<LocalSmtp> smtp;
    QTcpServer silent;
    QString host;
    if (delivered) {
        smtp.emplace();
        QVERIFY(smtp->ready());
        host = smtp->host();
    } else {
        QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
        host = QStringLiteral("127.0.0.1:%1").arg(silent.serverPort());
    }
    ReportFixture f;
    QVERIFY(sendsThrough(f, host));
    {
        // The block ends the dialog's life before the component is tried by itself, so the two
        // sends cannot overlap.
        frmEmail dialog;
        dialog.mailer().timeoutSeconds = 10;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto *recipient = child<QLineEdit>(dialog, "eqeRecipEmail");
        recipient->setFocus();
        // A control character comes with pasted text; the rest is typed.
        if (mail::SendMail::hasControl(address))
            recipient->setText(address);
        else
            typeText(recipient, address);
        // Makes sure the box took the address unchanged. If it dropped a character, the row would
        // be testing some other address.
        QCOMPARE(recipient->text(), address);
        child<QLineEdit>(dialog, "eqeSubject")->setText(QStringLiteral("Your rent roll"));
        QTest::mouseClick(child<QPushButton>(dialog, "qvbSend"), Qt::LeftButton);
        if (delivered) {
            QTRY_COMPARE_WITH_TIMEOUT(smtp->messages().size(), 1, 20000);
            QTRY_VERIFY(child<QPushButton>(dialog, "qvbSend")->isEnabled());
            QCOMPARE(f.dialogs.titles(), QStringList());
            // The address has to stand first in the envelope exactly as it was typed, with no
            // quotes or escapes added on the way.
            QVERIFY2(headerBlock(smtp->messages().first()).contains(QLatin1String("X-RcptTo: ") + address),
                     qPrintable(smtp->messages().first()));
        } else {
            // The check on leaving the box and the one made by Send may both warn, so one box or
            // more is accepted as long as each has the same title.
            QVERIFY(f.dialogs.count() >= 1);
            for (const QString &title : f.dialogs.titles())
                QCOMPARE(title, QStringLiteral("Invalid Email Address"));
            QVERIFY(!dialog.mailer().isRunning());
            QCOMPARE(child<QListWidget>(dialog, "lstStatus")->count(), 0);
        }
    }
    // The second half gives the same address to the component directly, with the same server, and
    // expects the same verdict.
    mail::SendMail m;
    m.timeoutSeconds = 10;
    m.smtpHost = host;
    m.from = QStringLiteral("pat@vantrel.ca");
    m.recipient = address;
    QStringList failures;
    connect(&m, &mail::SendMail::sendFailed, this, [&](const QString &why) { failures << why; });
    m.send();
    if (delivered) {
        QCOMPARE(failures, QStringList());
        // Two, because the dialog's message from the first half is still in the same mailbox.
        QTRY_COMPARE_WITH_TIMEOUT(smtp->messages().size(), 2, 20000);
    } else {
        // The reason quotes the address in printable form, so the row with the line break is
        // expected with visible \r\n in place of the real characters.
        QCOMPARE(failures,
                 QStringList{QStringLiteral("\"%1\" is not a valid Email address.").arg(mail::SendMail::printable(address))});
        QVERIFY(!silent.waitForNewConnection(200));
    }
}

// The class has Q_OBJECT inside a source file, so its moc file is included at the end, where the
// class is already defined.
TENMORA_TEST(tst_Email)
#include "tst_Email.moc"
