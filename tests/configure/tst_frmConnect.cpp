/*
 * Checks the connection dialog frmConnect: its Test button tries the data source and, on success,
 * saves the connection settings and the login. Settings go to UserSettings under one section,
 * while user name and password go to the installed SecretStore. Each test builds a
 * ConfigureFixture, fills the controls by name, calls qvbTest_Click() and compares the result
 * label, the message boxes and both stores. Values that the dialog is to show on opening must be
 * stored before it is constructed, because it reads them there.
 */
#include "ConfigureFixture.h"

#include "configure/frmConnect.h"
#include "platform/accounting/xapiSession.h"
#include "platform/settings/SecretStore.h"
#include "platform/settings/UserSettings.h"
#include "tests/support/AccountingTestCompany.h"
#include "tests/support/TestRegistry.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

namespace {

const QString Section = QStringLiteral("ConnectInfo");

QString setting(const char *key)
{
    // The fallback text tells a key that was not written from one that was written empty;
    // accountingCompanyTie relies on the difference for APcompany.
    return UserSettings::value(Section, QLatin1String(key), QStringLiteral("<none>"));
}

// A secret store that refuses every write, as a locked desktop keyring would.
class RefusingSecretStore : public SecretStore
{
public:
    // With no value to read, the dialog starts as if no login had been stored.
    std::optional<QString> read(const QString &, const QString &) override { return std::nullopt; }
    bool write(const QString &, const QString &, const QString &) override { return false; }
    bool remove(const QString &, const QString &) override { return false; }
};

template<class T>
T *child(QWidget &dialog, const char *name)
{
    // findChild returns null for a wrong name or type. qFatal ends the run there, so callers can
    // use the result without a check of their own.
    T *found = dialog.findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

}

class TestFrmConnect : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls init() before each test function and each data row, so logins written by one
    // case, or the refusing store of another, do not carry over to the next.
    void init() { SecretStore::install(std::make_unique<MemorySecretStore>()); }

    // The blanks around user name, password and data source are trimmed before they are used and
    // stored: "  tenmora " is kept as "tenmora".
    void successfulTestSavesTheSettings()
    {
        ConfigureFixture f;
        frmConnect dialog;
        child<QRadioButton>(dialog, "optUser")->click();
        child<QLineEdit>(dialog, "txtUser")->setText(QStringLiteral("  tenmora "));
        child<QLineEdit>(dialog, "txtPWD")->setText(QStringLiteral(" s3cret "));
        child<QLineEdit>(dialog, "txtDSN")->setText(QLatin1Char(' ') + f.database.dsn() + QLatin1Char(' '));
        QVERIFY(dialog.qvbTest_Click());
        QCOMPARE(child<QLabel>(dialog, "lblTest")->text(), QStringLiteral("Successful."));
        QCOMPARE(setting("Auth"), QStringLiteral("False"));
        QCOMPARE(setting("DSN"), f.database.dsn());
        QCOMPARE(setting("DBName"), f.database.connection().defaultDatabase());
        QCOMPARE(setting("ConnectDB"), QStringLiteral("0"));
        QCOMPARE(SecretStore::instance().read(Section, QStringLiteral("DBUser")), std::optional<QString>("tenmora"));
        QCOMPARE(SecretStore::instance().read(Section, QStringLiteral("DBPWD")), std::optional<QString>("s3cret"));
        // The login never reaches the settings file in clear.
        QCOMPARE(setting("DBPWD"), QStringLiteral("<none>"));
        QCOMPARE(f.dialogs.count(), 0);
    }

    // The data source's own login: no login of the program's is stored. The option names no
    // platform's authentication.
    void dataSourceLoginStoresNoLogin()
    {
        ConfigureFixture f;
        // This login and Auth are stored before the dialog exists, so it opens in the user login
        // mode with "old" in the box, which the click then has to clear.
        SecretStore::instance().write(Section, QStringLiteral("DBUser"), QStringLiteral("old"));
        UserSettings::setValue(Section, QStringLiteral("Auth"), QStringLiteral("False"));
        frmConnect dialog;
        QCOMPARE(child<QLineEdit>(dialog, "txtUser")->text(), QStringLiteral("old"));
        QCOMPARE(child<QRadioButton>(dialog, "optAuth")->text(), QStringLiteral("Data Source Login"));
        child<QRadioButton>(dialog, "optAuth")->click();
        QCOMPARE(child<QLineEdit>(dialog, "txtUser")->text(), QString());
        QVERIFY(!child<QLineEdit>(dialog, "txtUser")->isEnabled());
        child<QLineEdit>(dialog, "txtDSN")->setText(f.database.dsn());
        QVERIFY(dialog.qvbTest_Click());
        QCOMPARE(setting("Auth"), QStringLiteral("True"));
        // The old user name is overwritten with empty text rather than removed: the read gives an
        // empty string, not nullopt.
        QCOMPARE(SecretStore::instance().read(Section, QStringLiteral("DBUser")), std::optional<QString>(QString()));
    }

    void failedTestSavesNothing_data()
    {
        QTest::addColumn<QString>("dsn");
        QTest::addColumn<QString>("title");
        QTest::newRow("no such data source") << "NoSuchSource" << "Database Connection Failed";
        QTest::newRow("empty data source") << "" << "Database Connection Failed";
        // A semicolon separates attributes in an ODBC connection string. The whole text has to be
        // treated as a name, and the message must quote it uncut.
        QTest::newRow("attributes in the name") << "Company;UID=sa" << "Database Connection Failed";
    }

    // DSN holds "Before" so that an overwrite would be seen, while ConnectDB is left unset so that
    // a first write would be seen. One critical message has to name the source that was tried,
    // even if that name is empty.
    void failedTestSavesNothing()
    {
        QFETCH(QString, dsn);
        QFETCH(QString, title);
        ConfigureFixture f;
        UserSettings::setValue(Section, QStringLiteral("DSN"), QStringLiteral("Before"));
        frmConnect dialog;
        child<QLineEdit>(dialog, "txtDSN")->setText(dsn);
        QVERIFY(!dialog.qvbTest_Click());
        QCOMPARE(f.dialogs.count(), 1);
        QCOMPARE(f.dialogs.last().title, title);
        QCOMPARE(f.dialogs.last().icon, Dialogs::Icon::Critical);
        QVERIFY(f.dialogs.last().text.startsWith(QStringLiteral("DWK Configure was unable to connect to the company database.")));
        QVERIFY2(f.dialogs.last().text.contains(QStringLiteral("named '%1'").arg(dsn)), qPrintable(f.dialogs.last().text));
        QCOMPARE(child<QLabel>(dialog, "lblTest")->text(), QStringLiteral("Failed."));
        QCOMPARE(setting("DSN"), QStringLiteral("Before"));
        QCOMPARE(setting("ConnectDB"), QStringLiteral("<none>"));
    }

    // The data source opens here, but the login cannot be stored. The test then counts as failed
    // and no setting is written, as a saved DSN without its login would be half a configuration.
    void unstorableLoginRefusesTheSave()
    {
        ConfigureFixture f;
        SecretStore::install(std::make_unique<RefusingSecretStore>());
        frmConnect dialog;
        child<QRadioButton>(dialog, "optUser")->click();
        child<QLineEdit>(dialog, "txtUser")->setText(QStringLiteral("tenmora"));
        child<QLineEdit>(dialog, "txtDSN")->setText(f.database.dsn());
        QVERIFY(!dialog.qvbTest_Click());
        QCOMPARE(child<QLabel>(dialog, "lblTest")->text(), QStringLiteral("Failed."));
        QCOMPARE(f.dialogs.last().title, QStringLiteral("Configuration Error"));
        QCOMPARE(setting("ConnectDB"), QStringLiteral("<none>"));
        QCOMPARE(setting("DSN"), QStringLiteral("<none>"));
    }

    // Ticking the box writes APchange at once, without the Test button. With no session the
    // company stays unset; clearing the box writes it as empty text.
    void accountingCompanyTie()
    {
        ConfigureFixture f;
        {
            frmConnect dialog;
            child<QCheckBox>(dialog, "chkAccpacDB")->click();
            QCOMPARE(setting("APchange"), QStringLiteral("1"));
            QCOMPARE(setting("APcompany"), QStringLiteral("<none>"));   // no session, nothing to tie to
            child<QCheckBox>(dialog, "chkAccpacDB")->click();
            QCOMPARE(setting("APchange"), QStringLiteral("0"));
            QCOMPARE(setting("APcompany"), QString());
        }
        AccountingTestCompany company;
        auto session = company.signOn();
        QVERIFY(session);
        m_objSession = session.get();
        UserSettings::setValue(Section, QStringLiteral("APchange"), QStringLiteral("1"));
        frmConnect dialog;
        // Nothing is clicked this time. With a session and APchange at 1, constructing the dialog
        // is enough to store the company and show it, followed by a blank.
        QCOMPARE(setting("APcompany"), company.companyId());
        QCOMPARE(child<QLabel>(dialog, "lblAPDBID")->text(), company.companyId() + QLatin1Char(' '));
    }

    void otherFailuresShowTheTestConnectionsOwnErrors()
    {
        ConfigureFixture f;
        // A data source that opens, but whose database holds a table in the way of the schema.
        const QString clash = f.database.folder() + QStringLiteral("/clash.db");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("clash"));
            db.setDatabaseName(clash);
            QVERIFY(db.open());
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("CREATE TABLE Country (Other INTEGER)")));
            db.close();
        }
        // Qt wants a connection's QSqlDatabase objects gone before it is removed, which is why db
        // lives in the block above.
        QSqlDatabase::removeDatabase(QStringLiteral("clash"));
        QFile ini(f.database.folder() + QStringLiteral("/odbc.ini"));
        // Append keeps the entries already in the file, so the fixture's own data source stays
        // defined beside Garbage.
        QVERIFY(ini.open(QIODevice::Append | QIODevice::Text));
        ini.write(QStringLiteral("[Garbage]\nDriver=SQLite3\nDatabase=%1\n").arg(clash).toUtf8());
        ini.close();
        // The main connection's errors are not the test's.
        f.database.connection().errors().add({QStringLiteral("Main connection error"), QStringLiteral("ODBC"), 1,
                                              QStringLiteral("08S01"), 1});
        frmConnect dialog;
        child<QLineEdit>(dialog, "txtDSN")->setText(QStringLiteral("Garbage"));
        QVERIFY(!dialog.qvbTest_Click());
        // One box per error of the test connection: the refused table, then the step it stopped.
        QCOMPARE(f.dialogs.count(), 2);
        for (const auto &box : f.dialogs.shown()) {
            QCOMPARE(box.title, QStringLiteral("Database Error"));
            QVERIFY(!box.text.contains(QStringLiteral("Main connection error")));
        }
        QVERIFY(f.dialogs.shown().first().text.contains(QStringLiteral("Country")));
        QVERIFY(f.dialogs.last().text.contains(QStringLiteral("In Procedure: DWK Configure.frmConnect.qvbTest_Click.")));
        // The main connection's error is neither shown nor cleared by the failed test.
        QCOMPARE(f.database.connection().errors().count(), 1);
        // The label stays empty here, unlike the "Failed." of a source that cannot be opened.
        QCOMPARE(child<QLabel>(dialog, "lblTest")->text(), QString());
        QCOMPARE(setting("ConnectDB"), QStringLiteral("<none>"));
    }
};

TENMORA_TEST(TestFrmConnect)
#include "tst_frmConnect.moc"
