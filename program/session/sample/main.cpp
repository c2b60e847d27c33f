// Registers the sample company on this machine and gives its database a first user,
// company defaults and a few rows. A machine that already has a company is left alone.
#include "program/session/sample/SampleRows.h"

#include "platform/data/Command.h"
#include "platform/data/Connection.h"
#include "platform/data/Recordset.h"
#include "platform/security/PasswordHash.h"
#include "platform/settings/MachineRegistry.h"
#include "platform/settings/UserSettings.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QTextStream>

namespace {

const QString ProgramKey = QString::fromLatin1(MachineRegistry::ProgramKey);

// Prints the message to stderr, with the first error of the connection behind it when there is
// one, and returns 1 so that main can end with "return fail(...)". Steps that need no database
// leave the connection out.
int fail(const QString &what, const data::Connection *connection = nullptr)
{
    QTextStream err(stderr);
    err << what;
    if (connection && !connection->errors().isEmpty())
        err << ": " << connection->errors().item(0).description;
    err << Qt::endl;
    return 1;
}

// Looks through the slots Database1 to Database5 and stops at the first that names a company. For
// n = 3 it reads the value APDB3 under the key ending in \Database3; a missing or blank value
// counts as a free slot.
bool companyRegistered()
{
    for (int n = 1; n <= 5; ++n) {
        const QString key = ProgramKey + QStringLiteral("\\Database") + QString::number(n);
        if (!GetRegString(HKEY_LOCAL_MACHINE, key, QStringLiteral("APDB") + QString::number(n), QString()).trimmed().isEmpty())
            return true;
    }
    return false;
}

}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Sets up the sample company. The password comes on standard input."));
    const QCommandLineOption dsn(QStringLiteral("dsn"), QStringLiteral("Data source of the company database."), QStringLiteral("name"));
    const QCommandLineOption company(QStringLiteral("company"), QStringLiteral("Accounting company ID."), QStringLiteral("id"));
    const QCommandLineOption login(QStringLiteral("login"), QStringLiteral("The first user's login."), QStringLiteral("id"));
    const QCommandLineOption check(QStringLiteral("registered"), QStringLiteral("Only say whether a company is registered (exit 0) or not (exit 2)."));
    parser.addOptions({dsn, company, login, check});
    parser.addHelpOption();
    parser.process(app);
    // Answered before the other options are demanded, so --registered works alone. The 2 keeps
    // "not registered" apart from the 1 that fail returns.
    if (parser.isSet(check))
        return companyRegistered() ? 0 : 2;
    if (!parser.isSet(dsn) || !parser.isSet(company) || !parser.isSet(login))
        return fail(QStringLiteral("--dsn, --company and --login are needed."));
    // Leaves with success before the password is read or the database opened, so a repeated run
    // changes nothing.
    if (companyRegistered())
        return 0;
    // Just the first line is taken, without spaces at either end. The same text is hashed for the
    // Users row and handed to addLedgerCustomers below.
    const QString password = QTextStream(stdin).readLine().trimmed();

    data::Connection connection;
    if (!connection.open(parser.value(dsn), QString(), QString()))
        return fail(QStringLiteral("The company database cannot be opened"), &connection);
    if (samplecompany::tableEmpty(connection, QStringLiteral("Users"))) {
        // The first user and the sample rows are committed together. If they were not, a run that
        // failed between them would leave a filled Users table, and the next run would skip the
        // rows still owed.
        data::Transaction transaction(connection);
        data::Command user(connection);
        user.setText(QStringLiteral("INSERT INTO [Users] ([UserName],[Login],[Password],[UserLevel],[LastLogin]) VALUES (?,?,?,?,?);"));
        user.appendText(QStringLiteral("UserName"), QStringLiteral("Sample Administrator"), 50);
        // Trimmed and put in upper case as it is for the ledger and for the User setting below;
        // the three have to agree.
        user.appendText(QStringLiteral("Login"), parser.value(login).trimmed().toUpper(), 50);
        user.appendText(QStringLiteral("Password"), PasswordHash::hashUser(password));
        user.appendTinyInt(QStringLiteral("UserLevel"), 0);
        user.appendDate(QStringLiteral("LastLogin"), QDate::currentDate());
        if (!user.execute() || !samplecompany::addSampleRows(connection)
            || !transaction.commit())
            return fail(QStringLiteral("The sample rows cannot be written"), &connection);
    }
    // Stands outside the Users check, so a run that stopped after the commit above still reaches
    // this step when repeated.
    QString ledgerError;
    if (!samplecompany::addLedgerCustomers(connection, parser.value(company).trimmed().toUpper(), parser.value(login).trimmed().toUpper(),
                            password, ledgerError))
        return fail(QStringLiteral("The tenants cannot be made customers of the ledger: ") + ledgerError, &connection);
    connection.close();

    // This user's connection settings: the sample's data source needs no login, and the
    // sign-on window starts on the sample company.
    const QString section = QStringLiteral("ConnectInfo");
    const QString companyId = parser.value(company).trimmed().toUpper();
    // Settings the user already has are kept. ConnectDB decides for Auth as well, so the two are
    // written as a pair or not at all.
    if (!UserSettings::contains(section, QStringLiteral("ConnectDB"))) {
        UserSettings::setValue(section, QStringLiteral("ConnectDB"), QStringLiteral("0"));
        UserSettings::setValue(section, QStringLiteral("Auth"), QStringLiteral("True"));
    }
    if (!UserSettings::contains(section, QStringLiteral("APcompany")))
        UserSettings::setValue(section, QStringLiteral("APcompany"), companyId);
    if (!UserSettings::contains(section, QStringLiteral("User")))
        UserSettings::setValue(section, QStringLiteral("User"), parser.value(login).trimmed().toUpper());

    // Registered last and in one write: a run stopped earlier is simply run again, and a
    // slot never holds a company without its data source.
    const QString key = ProgramKey + QStringLiteral("\\Database1");
    // When this write fails the database rows stay. The next run finds no registered company,
    // passes over the filled Users table and comes back here.
    if (!MachineRegistry::write(key, {{QStringLiteral("APDB1"), companyId}, {QStringLiteral("DSN1"), parser.value(dsn)},
                                      {QStringLiteral("Number"), QStringLiteral("1")}}))
        return fail(QStringLiteral("The machine settings cannot be written: ") + MachineRegistry::filePath());
    return 0;
}
