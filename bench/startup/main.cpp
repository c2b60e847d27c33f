// Time from process start to the sign-on window on screen, and from OK to the main window,
// on the machine's registered company (the sample workstation; bench/startup/on-sample-workstation
// makes a throw-away one and runs this on it). Signs on with the login and password given;
// --shots <folder> also saves a picture of each window.
#include "bench/support/MachineLoad.h"
#include "common/DialogService.h"
#include "platform/security/PasswordHash.h"
#include "platform/settings/MachineRegistry.h"
#include "program/rules/modAccpac.h"
#include "program/session/frmLogin.h"
#include "program/session/frmMDI.h"
#include "program/session/modShutdown.h"
#include "program/session/modStart.h"

#include <QApplication>
#include <QComboBox>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTextStream>
#include <QWindow>
#include <QThread>
#include <unistd.h>

namespace {

// Seconds since this process was started, from the kernel's own clock (includes loading).
double sinceProcessStart()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    QFile uptime(QStringLiteral("/proc/uptime"));
    if (!stat.open(QIODevice::ReadOnly) || !uptime.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    const double started = fields.value(19).toDouble() / double(sysconf(_SC_CLK_TCK));
    return uptime.readAll().split(' ').value(0).toDouble() - started;
}

void waitExposed(QWidget *window)
{
    while (!window->isVisible() || !window->windowHandle() || !window->windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::processEvents();
}

}

int main(int argc, char *argv[])
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption login(QStringLiteral("login"), QStringLiteral("Login."), QStringLiteral("id"), QStringLiteral("ADMIN"));
    const QCommandLineOption password(QStringLiteral("password"), QStringLiteral("Password."), QStringLiteral("text"), QStringLiteral("SAMPLE1"));
    const QCommandLineOption shots(QStringLiteral("shots"), QStringLiteral("Folder for window pictures."), QStringLiteral("folder"));
    parser.addOptions({login, password, shots});
    parser.process(app);
    QTextStream out(stdout);
    QStringList boxes;
    Dialogs::setResponder([&boxes](const Dialogs::Request &request) {
        boxes << request.title;
        return Dialogs::Reply{Dialogs::Answer::Ok, QString()};
    });
    setProgramEnd([] {});

    // As the program starts: a first start's hash is made once the window is up.
    const bool firstStart = !MachineRegistry::read(QString::fromLatin1(MachineRegistry::SetupKey),
                                                   QString::fromLatin1(MachineRegistry::SetupPasswordValue));
    frmLogin *signOn = Start_SignOn();
    waitExposed(signOn);
    const double toSignOn = sinceProcessStart();
    const qint64 toSignOnInMain = sinceMain.elapsed();
    if (parser.isSet(shots))
        signOn->grab().save(QDir(parser.value(shots)).filePath(QStringLiteral("sign-on.png")));

    // The sign-on window chooses the company the user last signed on to; without one, OK does nothing.
    const auto *company = signOn->findChild<QComboBox *>(QStringLiteral("cboDatabase"));
    if (!company || company->currentIndex() < 0) {
        out << "No company is chosen on the sign-on window: this machine has no sample workstation "
               "(scripts/make-sample-company makes one; bench/startup/on-sample-workstation runs this "
               "bench on a throw-away one)." << Qt::endl;
        return 1;
    }
    // A first start's hash runs beside the window; OK is clicked once it is kept, so the sign-on
    // is timed alone and not while the hash takes the processor.
    auto setupHashKept = [] {
        return MachineRegistry::read(QString::fromLatin1(MachineRegistry::SetupKey),
                                     QString::fromLatin1(MachineRegistry::SetupPasswordValue))
            .has_value();
    };
    QElapsedTimer hashing;
    hashing.start();
    while (firstStart && !setupHashKept() && hashing.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const qint64 hashAfterWindow = hashing.elapsed();
    signOn->findChild<QLineEdit *>(QStringLiteral("eqeLogin"))->setText(parser.value(login));
    signOn->findChild<QLineEdit *>(QStringLiteral("eqePassword"))->setText(parser.value(password));
    QElapsedTimer signingOn;
    signingOn.start();
    signOn->qvbOK_Click();
    frmMDI *main = MainWindow();
    if (!main) {
        out << "Sign-on failed; boxes shown: " << boxes.join(QStringLiteral(", ")) << Qt::endl;
        return 1;
    }
    waitExposed(main);
    const qint64 toMain = signingOn.elapsed();
    if (parser.isSet(shots))
        main->grab().save(QDir(parser.value(shots)).filePath(QStringLiteral("main-window.png")));

    const QString load = machineLoad();
    out << "process start to sign-on window: " << qRound(toSignOn * 1000) << " ms (" << toSignOnInMain
        << " ms of it after main())  goal 300 ms; " << load << (firstStart ? "  (first start)" : "") << Qt::endl;
    if (firstStart)
        out << "  first start's hash kept:       " << hashAfterWindow << " ms after the window" << Qt::endl;
    out << "OK to main window:               " << toMain << " ms  goal 500 ms; " << load << Qt::endl;
    if (!boxes.isEmpty())
        out << "boxes shown: " << boxes.join(QStringLiteral(", ")) << Qt::endl;
    // Where the sign-on's time goes, each part on its own.
    QElapsedTimer part;
    part.start();
    const QString hash = PasswordHash::hash(parser.value(password));
    part.restart();
    PasswordHash::verify(hash, parser.value(password));
    out << "  one password hash check:       " << part.restart() << " ms" << Qt::endl;
    accounting::xapiSession session;
    Accpac_SignOn(session, parser.value(login), parser.value(password), g_objSession->companyId());
    out << "  one accounting sign-on:        " << part.restart() << " ms" << Qt::endl;
    auto *second = new frmMDI;
    out << "  building the main window:      " << part.restart() << " ms" << Qt::endl;
    second->MDIForm_Load();
    out << "  its load step:                 " << part.restart() << " ms" << Qt::endl;
    delete second;
    main->close();
    return 0;
}
