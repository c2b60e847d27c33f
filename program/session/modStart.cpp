#include "program/session/modStart.h"

#include "common/Messengers.h"
#include "platform/data/Errors.h"
#include "platform/security/PasswordHash.h"
#include "platform/settings/MachineRegistry.h"
#include "platform/ui/FormKit.h"
#include "program/session/frmLogin.h"
#include "program/session/modGlobal.h"

#include <QApplication>
#include <QScreen>
#include <QStyleFactory>
#include <QThread>
#include <exception>
#include <memory>

namespace {

const QString ProgramTitle = QStringLiteral("Tenmora");

// The initial company-setup password where the machine settings give none.
const QString InitialPasswordDefault = QStringLiteral("TOBRU");

frmLogin *showSignOn()
{
    // The window deletes itself when it closes; the shutdown ends the run.
    auto *login = new frmLogin;
    login->Form_Load();
    if (QScreen *screen = QGuiApplication::primaryScreen())
        login->move(screen->availableGeometry().center() - login->rect().center());
    login->show();
    return login;
}

}

QString GetOS(int platformId, int major, int minor, bool &xpStyle)
{
    switch (platformId) {
    case 0:
        return QStringLiteral("Microsoft Win32s");
    case 1:
        if (major == 4 && minor == 0)
            return QStringLiteral("Microsoft Windows 95");
        if (major == 4 && minor == 10)
            return QStringLiteral("Microsoft Windows 98");
        if (major == 4 && minor == 90)
            return QStringLiteral("Microsoft Windows Millennium Edition");
        return QString();
    case 2:
        if (major == 6) {
            xpStyle = true;
            return QStringLiteral("Vista/Server 2008/Windows 7");
        }
        if (major == 5 && minor == 0)
            return QStringLiteral("Microsoft Windows 2000");
        if (major == 5 && minor == 1) {
            xpStyle = true;
            return QStringLiteral("Microsoft Windows XP");
        }
        if (major == 5 && minor == 2)
            return QStringLiteral("Microsoft Windows Server 2003 family");
        if (major <= 4)
            return QStringLiteral("Microsoft Windows NT");
        return QString();
    default:
        return QString();
    }
}

QString GetOS()
{
    // Every desktop this runs on draws the modern look, which the table gives the 6.x row.
    constexpr int ModernPlatform = 2, ModernMajor = 6, ModernMinor = 1;
    return GetOS(ModernPlatform, ModernMajor, ModernMinor, g_blnXPStyle);
}

bool Init_CommonControls()
{
    QStyle *style = QStyleFactory::create(QStringLiteral("Fusion"));
    if (!style)
        return false;
    QApplication::setStyle(style);
    return true;
}

// The program's version, set by the build (project VERSION): major, minor and revision, each
// written as a plain decimal number.
namespace {
constexpr int VersionMajor = TENMORA_VERSION_MAJOR;
constexpr int VersionMinor = TENMORA_VERSION_MINOR;
constexpr int VersionRevision = TENMORA_VERSION_PATCH;
}

QString Program_Version()
{
    return QString::number(VersionMajor) + QLatin1Char('.') + QString::number(VersionMinor) + QLatin1Char('.')
        + QString::number(VersionRevision);
}

namespace {

bool isFirstStart()
{
    // The first start is the one that finds no company-setup password stored yet; later
    // starts never touch it, so a password changed since survives. A user who may not read
    // the administrator's secrets could not store one either.
    return !MachineRegistry::read(QString::fromLatin1(MachineRegistry::SetupKey),
                                  QString::fromLatin1(MachineRegistry::SetupPasswordValue))
        && MachineRegistry::canReadSecrets();
}

QString initialSetupPassword()
{
    return GetRegString(HKEY_LOCAL_MACHINE, QString::fromLatin1(MachineRegistry::ProgramKey),
                        QString::fromLatin1(MachineRegistry::InitialSetupPasswordValue), InitialPasswordDefault);
}

void storeSetupPasswordHash(const QString &hash)
{
    if (hash.isEmpty()) {
        // Nothing is stored, so the next start tries again.
        ErrorMessenger(data::GenericFailure, QStringLiteral("The company-setup password could not be stored."),
                       QStringLiteral("modStart.Main"));
        return;
    }
    SetRegString(HKEY_LOCAL_MACHINE, QString::fromLatin1(MachineRegistry::SetupKey),
                 QString::fromLatin1(MachineRegistry::SetupPasswordValue), hash);
}

void recordNameAndVersion()
{
    const QString programKey = QString::fromLatin1(MachineRegistry::ProgramKey);
    SetRegString(HKEY_LOCAL_MACHINE, programKey, QStringLiteral("Name"), ProgramTitle);
    SetRegString(HKEY_LOCAL_MACHINE, programKey, QStringLiteral("Version"), Program_Version());
}

}

void Record_ProgramStart()
{
    if (isFirstStart()) {
        storeSetupPasswordHash(PasswordHash::hash(initialSetupPassword()));
        return;
    }
    recordNameAndVersion();
}

frmLogin *Start_SignOn()
{
    const bool first = isFirstStart();
    const QString initial = first ? initialSetupPassword() : QString();
    frmLogin *login = showSignOn();
    if (!first) {
        recordNameAndVersion();
        return login;
    }
    // The hash costs more than the whole window: it is made aside once the window is up and
    // kept by this thread, which owns the machine settings.
    QThread *worker = QThread::create([initial] {
        const QString hash = PasswordHash::hash(initial);
        QMetaObject::invokeMethod(qApp, [hash] { storeSetupPasswordHash(hash); }, Qt::QueuedConnection);
    });
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start(QThread::LowPriority);
    return login;
}

int Main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Vantrel"));
    QCoreApplication::setApplicationName(ProgramTitle);
    // The libraries' dialogs and message boxes carry the program's icon as well.
    QApplication::setWindowIcon(Icons::program());

    app.setQuitOnLastWindowClosed(false);
    try {
        if (GetOS() == QLatin1String("Microsoft Windows XP")) {
            g_blnXPStyle = true;
            Init_CommonControls();
        } else if (g_blnXPStyle) {
            Init_CommonControls();
        }
        Start_SignOn();
    } catch (const std::exception &error) {
        // Without a first window there is nothing to run: the program ends.
        ErrorMessenger(data::GenericFailure, QString::fromLocal8Bit(error.what()),
                         QStringLiteral("modStart.Main"));
        return 1;
    }
    return app.exec();
}
