#pragma once

#include "platform/data/Connection.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A fresh, empty company database for one test, reached the way the program reaches
// one: through a DSN in a temporary odbc.ini (ODBCINI/ODBCSYSINI point at it while
// the fixture lives). "sqlite" gives a temporary file; "postgresql" (only when
// TENMORA_TEST_PG_DSN names the throw-away server's DSN, with TENMORA_TEST_PG_UID and
// TENMORA_TEST_PG_PWD) a new database on that server, dropped afterwards.
//
// Applying the schema costs most of a fixture, so each process applies it once, through
// the same road, into a template, and fixtures start as copies of it. Start::Empty
// gives a database with nothing in it, for tests of the schema application itself.
//
// "postgresql-language" is a database on the same server whose text sorts by a language
// (ICU's en-US) instead of by byte, as an office's server may be set up; only where
// offersLanguageOrder() says the server can make one.
class TestDatabase
{
public:
    enum class Start { FromTemplate, Empty };
    explicit TestDatabase(const QString &backend = QStringLiteral("sqlite"), Start start = Start::FromTemplate);
    // A company database as an older release left it: only the schema steps up to lastStep
    // applied. connection() reaches it as it stands, without upgrading it, so that rows can
    // be written the way that release wrote them; reopen() then opens it as the program does,
    // which upgrades it.
    TestDatabase(const QString &backend, int lastStep);
    ~TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    // The backends this run can test: always "sqlite", "postgresql" when configured.
    static QStringList backends();
    // Whether the PostgreSQL test server can make a database whose text sorts by a language.
    static bool offersLanguageOrder();
    // A Qt Test _data() table of one column "backend" with a row per backend.
    static void addBackendData();

    bool isValid() const { return m_valid; }
    QString problem() const { return m_problem; }
    QString backend() const { return m_backend; }
    QString dsn() const { return m_dsn; }
    QString connectionString() const;
    QString folder() const { return m_dir.path(); }

    // Opened on construction with the schema applied.
    data::Connection &connection() { return m_connection; }
    // Opens a second connection to the same database (another workstation).
    bool openAnother(data::Connection &other) const;
    // Closes connection() and opens it again as the program does; false leaves the reason
    // in problem().
    bool reopen();

private:
    bool setUpSqlite(Start start);
    bool buildUpTo(int lastStep);
    bool setUpPostgres(Start start);
    bool isPostgres() const;
    QString localeClause() const;
    bool sqliteTemplate(QString *path);
    bool postgresTemplate(QString *name);
    void writeDsn(const QString &name, const QStringList &lines);
    void pointDsnAt(const QString &database);

    QString m_backend;
    QTemporaryDir m_dir;
    QString m_dsn;
    QString m_user;
    QString m_password;
    QString m_pgDatabase;
    QStringList m_serverAttributes;
    QByteArray m_oldOdbcIni;
    QByteArray m_oldOdbcSysIni;
    bool m_valid = false;
    QString m_problem;
    data::Connection m_connection;
};
