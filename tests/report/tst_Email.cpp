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
#include <QElapsedTimer>
#include <QtTest>

using namespace modReport;

namespace {

// A local SMTP server that keeps every message it gets in a mailbox folder.
class LocalSmtp
{
public:
    LocalSmtp()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        m_port = probe.serverPort();
        probe.close();
        // The system interpreter: the readers and the mail server are its Debian packages.
        m_server.start(QStringLiteral("/usr/bin/python3"),
                       {QStringLiteral("-m"), QStringLiteral("aiosmtpd"), QStringLiteral("-n"), QStringLiteral("-l"),
                        QStringLiteral("127.0.0.1:%1").arg(m_port), QStringLiteral("-c"),
                        QStringLiteral("aiosmtpd.handlers.Mailbox"), m_box.filePath(QStringLiteral("mail"))});
        for (int i = 0; i < 100; ++i) {
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, m_port);
            if (s.waitForConnected(100)) {
                m_ready = true;
                break;
            }
            QThread::msleep(50);
        }
    }
    ~LocalSmtp()
    {
        m_server.kill();
        m_server.waitForFinished();
    }
    bool ready() const { return m_ready; }
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }
    // The messages that arrived, as stored (headers the server added included).
    QStringList messages() const
    {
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
    QTemporaryDir m_box;
    QProcess m_server;
    quint16 m_port = 0;
    bool m_ready = false;
};

template <typename T>
T *child(QWidget &w, const char *name)
{
    T *c = w.findChild<T *>(QLatin1String(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

QString headerBlock(const QString &message)
{
    return message.left(message.indexOf(QLatin1String("\n\n")) >= 0 ? message.indexOf(QLatin1String("\n\n"))
                                                                       : message.indexOf(QLatin1String("\r\n\r\n")));
}

}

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
};

void tst_Email::dialogStartsFromTheSettings_data()
{
    QTest::addColumn<QVariant>("attach");
    QTest::addColumn<QVariant>("copy");
    QTest::newRow("both on") << QVariant(1) << QVariant(1);
    QTest::newRow("both off") << QVariant(0) << QVariant(0);
    QTest::newRow("both Null") << QVariant() << QVariant();
}

void tst_Email::dialogStartsFromTheSettings()
{
    QFETCH(QVariant, attach);
    QFETCH(QVariant, copy);
    ReportFixture f;
    QVERIFY(f.settings({{QStringLiteral("prSMTP"), QStringLiteral(" smtp.vantrel.ca ")},
                        {QStringLiteral("prSender"), QStringLiteral("Pat Reed")},
                        {QStringLiteral("prSendEmail"), QStringLiteral("pat@vantrel.ca")},
                        {QStringLiteral("prAttach"), attach}, {QStringLiteral("prCopyMe"), copy}}));
    m_strExportFile = QStringLiteral("/srv/exports/20240501 0900 - Rent Roll.pdf");
    frmEmail dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Email Report"));
    QCOMPARE(child<QLineEdit>(dialog, "eqeSMTP")->text(), QStringLiteral("smtp.vantrel.ca"));
    QCOMPARE(child<QLineEdit>(dialog, "eqeSendName")->text(), QStringLiteral("Pat Reed"));
    QCOMPARE(child<QLineEdit>(dialog, "eqeSendEmail")->text(), QStringLiteral("pat@vantrel.ca"));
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
        QFile file(report);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Rent Roll\nTotal 3,018.00\n");
    }
    QVERIFY(f.settings({{QStringLiteral("prSMTP"), smtp.host()}, {QStringLiteral("prSender"), QStringLiteral("Pat Reed")},
                        {QStringLiteral("prSendEmail"), QStringLiteral("pat@vantrel.ca")},
                        {QStringLiteral("prAttach"), 1}, {QStringLiteral("prCopyMe"), 1}}));
    m_strExportFile = report;
    frmEmail dialog;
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
    QTRY_VERIFY_WITH_TIMEOUT(child<QPushButton>(dialog, "qvbSend")->isEnabled(), 20000);
    QCOMPARE(f.dialogs.count(), 0);
    QVERIFY2(shown.contains(QStringLiteral("100% complete")), qPrintable(shown.join(QLatin1Char('|'))));
    auto *status = child<QListWidget>(dialog, "lstStatus");
    QVERIFY(status->count() >= 1);
    QCOMPARE(status->item(status->count() - 1)->text(), QStringLiteral("Email sent successfully!"));
    QCOMPARE(child<QLabel>(dialog, "lblProgress")->text(), QString());
    QVERIFY(percents.contains(QStringLiteral("100")));
    QVERIFY(child<QPushButton>(dialog, "qvbSend")->isEnabled());

    QTRY_COMPARE(smtp.messages().size(), 1);
    const QString message = smtp.messages().first();
    const QString headers = headerBlock(message);
    QVERIFY2(headers.contains(QLatin1String("Subject: Your rent roll")), qPrintable(headers));
    QVERIFY(headers.contains(QLatin1String("From: \"Pat Reed\" <pat@vantrel.ca>")));
    QVERIFY(headers.contains(QLatin1String("To: \"Lee Chan\" <lee@tenant.ca>")));
    QVERIFY(headers.contains(QLatin1String("Cc: <office@vantrel.ca>")));
    QVERIFY(headers.contains(QLatin1String("Reply-To: <pat@vantrel.ca>")));
    static const QRegularExpression date(QStringLiteral("^Date: \\w{3}, \\d{2} \\w{3} \\d{4} \\d{2}:\\d{2}:\\d{2} [+-]\\d{4}\r?$"),
                                          QRegularExpression::MultilineOption);
    QVERIFY2(date.match(headers).hasMatch(), qPrintable(headers));
    // The blind copy went to the envelope only.
    QVERIFY(!headers.contains(QLatin1String("\nBcc:"), Qt::CaseInsensitive));
    QVERIFY2(headers.contains(QLatin1String("X-RcptTo: lee@tenant.ca, office@vantrel.ca, pat@vantrel.ca")), qPrintable(headers));
    QVERIFY(message.contains(QLatin1String("filename=\"20240501 0900 - Rent Roll.txt\"")));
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
    if (!silent)
        server.close();
    ReportFixture f;
    QVERIFY(f.settings({{QStringLiteral("prSMTP"), QStringLiteral("127.0.0.1:%1").arg(port)},
                        {QStringLiteral("prSendEmail"), QStringLiteral("pat@vantrel.ca")}}));
    frmEmail dialog;
    dialog.mailer().timeoutSeconds = 2;
    child<QLineEdit>(dialog, "eqeRecipEmail")->setText(QStringLiteral("lee@tenant.ca"));
    {
        // A caller's busy cursor outlives the send: the dialog lets go of its own only.
        WaitCursor caller(Qt::BusyCursor);
        child<QPushButton>(dialog, "qvbSend")->click();
        QTRY_VERIFY_WITH_TIMEOUT(child<QPushButton>(dialog, "qvbSend")->isEnabled(), 20000);
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    }
    QCOMPARE(f.dialogs.count(), 1);
    QCOMPARE(f.dialogs.last().title, QStringLiteral("Email Failuire"));
    QCOMPARE(f.dialogs.last().icon, Dialogs::Icon::Exclamation);
    QVERIFY(f.dialogs.last().text.startsWith(
        QLatin1String("Your attempt to send mail failed for the following reason(s): \r\n")));
    QVERIFY(child<QPushButton>(dialog, "qvbSend")->isEnabled());
    QVERIFY(!QApplication::overrideCursor());
}

void tst_Email::resetRefillsServerAndSenderOnly()
{
    ReportFixture f;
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

void tst_Email::recipientIsCheckedOnceTheCopyEveryTime()
{
    ReportFixture f;
    QVERIFY(f.settings({}));
    frmEmail dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto *subject = child<QLineEdit>(dialog, "eqeSubject");
    for (const char *name : {"eqeRecipEmail", "eqeCCEmail"}) {
        f.dialogs.clear();
        auto *box = child<QLineEdit>(dialog, name);
        box->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(box, QStringLiteral("x@y"));
        for (int i = 0; i < 2; ++i) {
            subject->setFocus();
            QApplication::processEvents();
            QApplication::processEvents();
        }
        const bool recipient = QLatin1String(name) == QLatin1String("eqeRecipEmail");
        QCOMPARE(f.dialogs.count(), recipient ? 1 : 2);
        QCOMPARE(f.dialogs.last().title, QStringLiteral("Invalid Email Address"));
        QCOMPARE(box->hasFocus(), !recipient);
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
    File_Chooser() = saved;
    QCOMPARE(child<QPlainTextEdit>(dialog, "txtAttach")->toPlainText(), QStringLiteral("/x/report.pdf;/x/a.pdf;/x/b.pdf"));
}

void tst_Email::dateHeaderHasANumericOffset_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("header");
    QTest::newRow("behind") << -4 * 3600 << QByteArray("Wed, 01 May 2024 09:05:07 -0400");
    QTest::newRow("ahead by a half") << 5 * 3600 + 1800 << QByteArray("Wed, 01 May 2024 09:05:07 +0530");
    QTest::newRow("UTC") << 0 << QByteArray("Wed, 01 May 2024 09:05:07 +0000");
}

void tst_Email::dateHeaderHasANumericOffset()
{
    QFETCH(int, offset);
    QFETCH(QByteArray, header);
    const QDateTime at(QDate(2024, 5, 1), QTime(9, 5, 7), Qt::OffsetFromUTC, offset);
    QCOMPARE(mail::SendMail::dateHeader(at), header);
}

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
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    ReportFixture f;
    QVERIFY(f.settings({{QStringLiteral("prSMTP"), QStringLiteral("127.0.0.1:%1").arg(server.serverPort())},
                        {QStringLiteral("prSendEmail"), QStringLiteral("pat@vantrel.ca")}}));
    frmEmail dialog;
    bool started = false;
    connect(&dialog.mailer(), &mail::SendMail::status, &dialog, [&] { started = true; });
    child<QLineEdit>(dialog, "eqeRecipEmail")->setText(QStringLiteral("lee@tenant.ca"));
    child<QLineEdit>(dialog, qPrintable(box))->setText(text);
    child<QPushButton>(dialog, "qvbSend")->click();
    QCOMPARE(f.dialogs.titles(), QStringList{QStringLiteral("Invalid Email Address")});
    QVERIFY(!dialog.mailer().isRunning());
    QTest::qWait(50);
    QVERIFY(!started);
    QVERIFY(!server.hasPendingConnections());
    QVERIFY(child<QPushButton>(dialog, "qvbSend")->isEnabled());
    // The mail component refuses such a header by itself too.
    mail::SendMail direct;
    direct.recipient = QStringLiteral("lee@tenant.ca\r\nRCPT TO:<x@elsewhere.ca>");
    QString problem;
    QVERIFY(direct.compose(&problem).isEmpty());
    QVERIFY(!problem.isEmpty());
}

void tst_Email::sendUnderWayCanBeCancelled()
{
    // A server that takes the connection and never answers: the send waits until stopped.
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    ReportFixture f;
    QVERIFY(f.settings({{QStringLiteral("prSMTP"), QStringLiteral("127.0.0.1:%1").arg(server.serverPort())},
                        {QStringLiteral("prSendEmail"), QStringLiteral("pat@vantrel.ca")}}));
    frmEmail dialog;
    dialog.mailer().timeoutSeconds = 30;
    dialog.show();
    child<QLineEdit>(dialog, "eqeRecipEmail")->setText(QStringLiteral("lee@tenant.ca"));
    auto *send = child<QPushButton>(dialog, "qvbSend");
    auto *close = child<QPushButton>(dialog, "qvbClose");
    send->click();
    QVERIFY(dialog.mailer().isRunning());
    QCOMPARE(close->text(), QStringLiteral("&Cancel"));
    QTRY_VERIFY(server.hasPendingConnections());
    QElapsedTimer clock;
    clock.start();
    close->click();
    QTRY_VERIFY_WITH_TIMEOUT(send->isEnabled(), 10000);
    QVERIFY(clock.elapsed() < 10000);
    QVERIFY(dialog.isVisible());
    QCOMPARE(f.dialogs.count(), 0);
    auto *status = child<QListWidget>(dialog, "lstStatus");
    QCOMPARE(status->item(status->count() - 1)->text(), QStringLiteral("Sending cancelled."));
    QCOMPARE(close->text(), QStringLiteral("&Close"));
}

TENMORA_TEST(tst_Email)
#include "tst_Email.moc"
