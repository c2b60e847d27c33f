#pragma once

#include <QTemporaryDir>
#include <QString>

// A private machine-settings file and per-user settings folder for one test,
// so nothing a test writes reaches the real machine or another test.
class TestEnvironment
{
public:
    TestEnvironment();
    ~TestEnvironment();
    TestEnvironment(const TestEnvironment &) = delete;
    TestEnvironment &operator=(const TestEnvironment &) = delete;

    QString path() const { return m_dir.path(); }
    QString machineSettingsFile() const;
    QString userConfigDir() const;

private:
    QTemporaryDir m_dir;
    QByteArray m_oldMachine;
    QByteArray m_oldConfig;
};
