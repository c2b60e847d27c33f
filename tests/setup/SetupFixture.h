#pragma once

#include "tests/support/AccountingTestCompany.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnvironment.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// The driver manager reads its system folder once per process: every test shares one, which
// names several drivers and holds only a data source no setup list wants. Each test's own
// data sources go in a user file of its own.
void useOdbcSystemFolder();

// One test's workstation: private machine and user settings, a user odbc.ini, and
// the boxes answered by script.
class SetupFixture
{
public:
    SetupFixture();
    ~SetupFixture();

    // Writes the user odbc.ini: "name=driver" pairs, in order.
    void setDataSources(const QStringList &nameDriverPairs);

    // A value of the machine settings, or "<missing>".
    static QString value(const QString &subkey, const QString &valueName);
    static QString slotValue(int slot, const QString &valueName);
    static void registerCompany(int slot, const QString &companyId, const QString &dsn);

    TestEnvironment env;
    ScriptedDialogs dialogs;

private:
    QTemporaryDir m_odbc;
    QByteArray m_oldOdbcIni;
};

// An accounting company whose built-in administrator has the given password.
class AdminCompany : public AccountingTestCompany
{
public:
    explicit AdminCompany(const QString &companyId, const QString &adminPassword);
};

// A settings file path that no write can succeed on: a folder stands where the file should be,
// and where the file of its secrets should be.
QString unwritableSettingsPath(const TestEnvironment &env);
