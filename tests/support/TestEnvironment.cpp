/*
 * Points the machine-settings variable and the user configuration folder into a temporary
 * directory, and writes the values it read at the start back on destruction.
 */
#include "tests/support/TestEnvironment.h"

#include <QSettings>

// The initialisers run before the body, so both variables are read before they are overwritten.
TestEnvironment::TestEnvironment()
    : m_oldMachine(qgetenv("TENMORA_MACHINE_SETTINGS")), m_oldConfig(qgetenv("XDG_CONFIG_HOME"))
{
    qputenv("TENMORA_MACHINE_SETTINGS", machineSettingsFile().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", userConfigDir().toLocal8Bit());
    // QSettings remembers the user folder it first saw; point it at ours explicitly.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, userConfigDir());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, userConfigDir());
}

TestEnvironment::~TestEnvironment()
{
    qputenv("TENMORA_MACHINE_SETTINGS", m_oldMachine);
    qputenv("XDG_CONFIG_HOME", m_oldConfig);
}

QString TestEnvironment::machineSettingsFile() const
{
    return m_dir.filePath(QStringLiteral("machine.ini"));
}

QString TestEnvironment::userConfigDir() const
{
    return m_dir.filePath(QStringLiteral("config"));
}
