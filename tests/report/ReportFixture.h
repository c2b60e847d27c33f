/*
 * Sets up the module-level state the report library reads from modReport, so tests can call it
 * directly. Construction signs on to the company, points the ReportFolder setting at a temporary
 * directory, installs file-backed printers, inserts a user and then publishes the connection,
 * session and user ID. Tests change print settings through the database and reload them, and drop
 * layout files into the same folder. Because modReport holds one set of globals, two live fixtures
 * would overwrite each other's state.
 */
#pragma once

#include "platform/accounting/xapiSession.h"
#include "platform/data/Command.h"
#include "platform/data/Connection.h"
#include "platform/reportengine/Printers.h"
#include "platform/settings/MachineRegistry.h"
#include "report/core/PrintProcedures.h"
#include "report/core/ReportList.h"
#include "report/core/frmReport.h"
#include "report/core/modGlobal.h"
#include "tests/support/AccountingTestCompany.h"
#include "tests/support/FilePrinters.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPrinter>
#include <QTemporaryDir>

// A company database with one user and a settings row, an accounting session, a private report
// folder and printers, handed to the library the way a Report call would.
struct ReportFixture
{
    // Members are built in this order and destroyed in reverse, so the session goes before the
    // company it was signed on from, and the environment goes last.
    TestEnvironment environment;
    TestDatabase database;
    AccountingTestCompany company;
    std::unique_ptr<accounting::xapiSession> session;
    ScriptedDialogs dialogs;
    QTemporaryDir reports;
    QTemporaryDir printerOut;
    std::shared_ptr<FilePrinters> printers;
    qint32 userId = 0;

    explicit ReportFixture(const QString &backend = QStringLiteral("sqlite")) : database(backend)
    {
        session = company.signOn();
        MachineRegistry::write(QLatin1String(MachineRegistry::ProgramKey), QStringLiteral("ReportFolder"), reports.path());
        printers = std::make_shared<FilePrinters>(printerOut.path());
        reportengine::Printers::setProvider(printers);
        run(QStringLiteral("INSERT INTO [Users] ([UserName],[Login],[UserLevel]) VALUES ('Pat Reed','PREED',0)"));
        // The key is read back by login because the insert does not return it; the settings
        // helpers below use it as User_ID.
        data::Recordset id = database.connection().query(QStringLiteral("SELECT [ID] FROM [Users] WHERE [Login]='PREED'"));
        id.moveFirst();
        userId = id.field(0).toInt();
        // These are raw pointers into this fixture, so they are valid only while it lives and
        // stays in place.
        modReport::m_cnnDatabase = &database.connection();
        modReport::m_objSession = session.get();
        modReport::m_lngUserID = userId;
        modReport::m_blnExported = false;
        modReport::m_strExportFile.clear();
    }
    // The body runs before any member is destroyed, so the globals are cleared while the
    // connection and session still exist.
    ~ReportFixture() { forgetReportLibrary(); }

    // The report library keeps what the last call handed it: it is dropped with the company.
    static void forgetReportLibrary()
    {
        reportengine::Printers::setProvider(nullptr);
        modReport::m_cnnDatabase = nullptr;
        modReport::m_objSession = nullptr;
        modReport::m_rsPrintingInfo = data::Recordset();
        modReport::m_rsDefaults = data::Recordset();
        modReport::m_arrReportList.clear();
    }

    // The open selector on its list's entry of that kind; null when it shows none.
    static frmReport *selectReportKind(int kind)
    {
        frmReport *s = frmReport::instance();
        if (!s)
            return nullptr;
        // The array index doubles as the list row, so both must keep the same order. If two
        // entries share a kind, the first one is selected.
        for (int row = 0; row < modReport::m_arrReportList.size(); ++row)
            if (modReport::m_arrReportList[row].Type == kind) {
                s->lstReports->setCurrentRow(row);
                return s;
            }
        return nullptr;
    }

    bool run(const QString &sql, const QVariantList &parameters = {})
    {
        return database.connection().execute(sql, parameters, nullptr);
    }

    // Sets settings of the user's row (created on first read) and loads it as a print call would.
    bool settings(const QList<QPair<QString, QVariant>> &values)
    {
        // The first load makes sure the row exists, since an UPDATE cannot create it.
        if (!modReport::Load_PrintingInfo(userId))
            return false;
        // The column name is spliced into the SQL while the value is bound: field "Copies" gives
        // SET [Copies] = ?. A failure stops here, leaving earlier updates stored but not reloaded.
        for (const auto &[field, value] : values)
            if (!run(QStringLiteral("UPDATE [UserPrintingInfo] SET [%1] = ? WHERE [User_ID] = ?").arg(field),
                     {value, userId}))
                return false;
        return modReport::Load_PrintingInfo(userId);
    }

    // Reads the table itself rather than the loaded m_rsPrintingInfo, so it shows what was really
    // saved. An invalid QVariant means the user has no row.
    QVariant stored(const QString &field)
    {
        data::Recordset row = database.connection().query(
            QStringLiteral("SELECT [%1] FROM [UserPrintingInfo] WHERE [User_ID] = ?").arg(field), {userId});
        row.moveFirst();
        return row.eof() ? QVariant() : row.field(0).value();
    }

    // A layout file in the report folder.
    QString layout(const QString &name, const QByteArray &xml)
    {
        const QString path = QDir(reports.path()).filePath(name);
        // Opening for writing replaces a layout of the same name. The file closes on return, so
        // its content is flushed before the caller uses the path.
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(xml);
        return path;
    }
};

// Balance has x 320 and width 90 in both detail and summary, so the total lines up under its
// column, ending at 410.
inline const QByteArray ListLayout = R"(<layout name="Tenant List">
  <title height="24"><text width="300" size="14" bold="true">Tenant List</text><field name="Company Name" x="300" width="200"/></title>
  <detail height="14"><field name="Program" width="80"/><field name="Tenant" x="100" width="200"/>
    <field name="Balance" x="320" width="90" format="amount" align="right"/></detail>
  <summary height="16"><text width="90">Total</text><sum name="Balance" x="320" width="90" format="amount" align="right"/></summary>
</layout>)";
