/*
 * Gives setup tests a private ODBC configuration and helpers that seed and read the machine
 * settings by company slot. Constructing the fixture points ODBCSYSINI at a folder shared by the
 * process and ODBCINI at a file of the fixture's own, and resets two program globals; destroying
 * it puts ODBCINI back. The helpers build value names from the slot number, so slot 2 is stored as
 * APDB2 and DSN2.
 */
#include "tests/setup/SetupFixture.h"

#include "platform/settings/MachineRegistry.h"
#include "setup/CompanySlots.h"
#include "setup/modDBSetup.h"

#include <QDir>
#include <QFile>
#include <QTest>

void useOdbcSystemFolder()
{
    // Static, so the folder outlives the single fixture and goes away at process exit. Its files
    // are written on the first call; later calls only set the variable again.
    static QTemporaryDir folder;
    static bool written = false;
    if (!written) {
        QFile drivers(folder.filePath(QStringLiteral("odbcinst.ini")));
        if (drivers.open(QIODevice::WriteOnly)) {
            drivers.write("[PostgreSQL Unicode]\nDriver=psqlodbcw.so\n"
                          "[SQL Server]\nDriver=libtdsodbc.so\n"
                          "[SQLite3]\nDriver=libsqlite3odbc.so\n"
                          "[Oracle]\nDriver=liboracle.so\n");
        }
        QFile sources(folder.filePath(QStringLiteral("odbc.ini")));
        if (sources.open(QIODevice::WriteOnly))
            sources.write("[Warehouse]\nDriver=Oracle\n");
        written = true;
    }
    qputenv("ODBCSYSINI", folder.path().toLocal8Bit());
}

// The old ODBCINI is saved in the initialiser list, before the body overwrites the variable.
SetupFixture::SetupFixture() : m_oldOdbcIni(qgetenv("ODBCINI"))
{
    useOdbcSystemFolder();
    qputenv("ODBCINI", m_odbc.filePath(QStringLiteral("odbc.ini")).toLocal8Bit());
    m_blnXPStyle = false;
    g_strCompanyID.clear();
}

SetupFixture::~SetupFixture()
{
    qputenv("ODBCINI", m_oldOdbcIni);
}

void SetupFixture::setDataSources(const QStringList &nameDriverPairs)
{
    QFile file(m_odbc.filePath(QStringLiteral("odbc.ini")));
    // A failing QVERIFY returns from this helper, not from the test that called it.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (const QString &pair : nameDriverPairs) {
        // Splits at the first equals sign: "Ms=SQL Server" gives the section [Ms] with the driver
        // SQL Server. Later equals signs stay in the driver name.
        const QString name = pair.section(QLatin1Char('='), 0, 0);
        const QString driver = pair.section(QLatin1Char('='), 1);
        file.write(QStringLiteral("[%1]\nDriver=%2\nDatabase=/tmp/%1.db\n\n").arg(name, driver).toUtf8());
    }
}

QString SetupFixture::value(const QString &subkey, const QString &valueName)
{
    // A stored empty string comes back empty, which lets tests tell a cleared value from one that
    // was never written.
    return MachineRegistry::read(subkey, valueName).value_or(QStringLiteral("<missing>"));
}

QString SetupFixture::slotValue(int slot, const QString &valueName)
{
    return value(CompanySlots::slotKey(slot), valueName);
}

void SetupFixture::registerCompany(int slot, const QString &companyId, const QString &dsn)
{
    // Writes straight to the settings, so a CompanySlots loaded earlier does not learn of the
    // company. Tests use this to play another workstation.
    const QString n = QString::number(slot);
    QVERIFY(MachineRegistry::write(CompanySlots::slotKey(slot), QStringLiteral("APDB") + n, companyId));
    QVERIFY(MachineRegistry::write(CompanySlots::slotKey(slot), QStringLiteral("DSN") + n, dsn));
    QVERIFY(MachineRegistry::write(CompanySlots::slotKey(slot), QStringLiteral("Number"), n));
    QVERIFY(MachineRegistry::write(CompanySlots::programKey(), QStringLiteral("ConfiguredCompany"),
                                   QStringLiteral("True")));
}

AdminCompany::AdminCompany(const QString &companyId, const QString &adminPassword)
    : AccountingTestCompany(companyId)
{
    if (isValid())
        setup().addUser(QString::fromLatin1(AdministratorUserID), adminPassword);
}

QString unwritableSettingsPath(const TestEnvironment &env)
{
    // The two folder names belong together: refused.ini goes with refused-secrets.ini, so rename
    // both or neither.
    const QString path = env.path() + QStringLiteral("/refused.ini");
    QDir().mkpath(path);
    // The secrets kept beside it are refused as well.
    QDir().mkpath(env.path() + QStringLiteral("/refused-secrets.ini"));
    return path;
}
