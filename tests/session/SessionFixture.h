#pragma once

#include "program/session/LibraryCalls.h"
#include "platform/data/Command.h"
#include "platform/security/PasswordHash.h"
#include "platform/settings/MachineRegistry.h"
#include "platform/settings/UserSettings.h"
#include "program/rules/modAccpac.h"
#include "program/session/modGlobal.h"
#include "program/session/modShutdown.h"
#include "report/Report.h"
#include "tests/support/AccountingTestCompany.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestRegistry.h"

#include <QApplication>
#include <QDate>
#include <QPointer>
#include <QTest>
#include <memory>

// One workstation for a session test: its own machine and user settings, a company
// database registered in slot 1, an accounting company, and program-wide state that
// starts empty and is emptied again afterwards.
class SessionFixture
{
public:
    explicit SessionFixture(const QString &backend = QStringLiteral("sqlite"))
        : database(backend)
    {
        LibraryCalls::Suppress_LibraryDialogs(true);
        resetProgramState();
        setProgramEnd([this] { ++programEnds; });
        registerSlot(1, company.companyId(), database.dsn());
        // Connection settings already filled in, as after the connection dialog.
        UserSettings::setValue(QStringLiteral("ConnectInfo"), QStringLiteral("ConnectDB"), QStringLiteral("0"));
        SetRegString(HKEY_LOCAL_MACHINE, QString::fromLatin1(MachineRegistry::ProgramKey),
                     QStringLiteral("AccountingAdministrator"), AccountingTestCompany::userId());
    }

    ~SessionFixture()
    {
        LibraryCalls::Suppress_LibraryDialogs(false);
        // Menus are top-level widgets too, owned by their window: only parentless ones go.
        QList<QPointer<QWidget>> windows;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (!window->parentWidget())
                windows << window;
        }
        for (const QPointer<QWidget> &window : windows)
            delete window.data();
        resetProgramState();
        setProgramEnd({});
    }

    static void resetProgramState()
    {
        // The report object goes before what it was handed.
        g_objReport.reset();
        g_objSession.reset();
        g_cnnDatabase.reset();
        g_strLogin.clear();
        g_strPassword.clear();
        g_intUserLevel = 0;
        g_lngUserID = 0;
        g_blnQuietUnload = false;
        g_rsDefaults = data::Recordset();
    }

    static void registerSlot(int n, const QString &company, const QString &dsn)
    {
        const QString key = QString::fromLatin1(MachineRegistry::ProgramKey) + QStringLiteral("\\Database") + QString::number(n);
        SetRegString(HKEY_LOCAL_MACHINE, key, QStringLiteral("APDB") + QString::number(n), company);
        SetRegString(HKEY_LOCAL_MACHINE, key, QStringLiteral("DSN") + QString::number(n), dsn);
        SetRegString(HKEY_LOCAL_MACHINE, key, QStringLiteral("Number"), QString::number(n));
    }

    // Opens the program's connection on the company database.
    bool connect()
    {
        g_cnnDatabase = std::make_unique<data::Connection>();
        return g_cnnDatabase->open(database.connectionString());
    }

    // A Users row holding the hash of the password, as the Security dialog stores it; its ID.
    qint32 addUser(const QString &login, const QString &password, int level)
    {
        data::Command insert(database.connection());
        insert.setText(QStringLiteral("INSERT INTO [Users] ([UserName],[Login],[Password],[UserLevel]) VALUES (?,?,?,?);"
                                      "SELECT @@IDENTITY AS [ID];"));
        insert.appendText(QStringLiteral("UserName"), login + QStringLiteral(" Name"));
        insert.appendText(QStringLiteral("Login"), login);
        insert.appendText(QStringLiteral("Password"), AccountingTestCompany::cheapUserHash(password));
        insert.appendTinyInt(QStringLiteral("UserLevel"), level);
        data::Recordset created;
        if (!insert.execute(&created) || created.isEmpty())
            return 0;
        database.connection().execute(QStringLiteral("UPDATE [Defaults] SET [FirstUser]=1 WHERE [ID]=1;"));
        return created.field(QStringLiteral("ID")).toInt();
    }

    // The stored value of one column of the user's row.
    QVariant userValue(const QString &login, const QString &column)
    {
        data::Recordset row = database.connection().query(
            QStringLiteral("SELECT * FROM [Users] WHERE [Login] = ?;"), {login});
        return row.isEmpty() ? QVariant() : row.field(column).value();
    }

    TestEnvironment environment;
    ScriptedDialogs dialogs;
    TestDatabase database;
    AccountingTestCompany company;
    int programEnds = 0;
};
