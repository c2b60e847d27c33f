#pragma once

#include "platform/data/Dialect.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace data {

// What a connection string asks for. The login travels beside the name, never
// inside a string handed to a driver.
struct ConnectionRequest
{
    QString dsn;
    QString user;
    QString password;
};

// The longest data source name the driver manager takes (its SQL_MAX_DSN_LENGTH).
constexpr int DataSourceNameLength = 32;
// The longest login name or password a database connection is given: what a server login
// and its password hold (128 characters).
constexpr int LoginLength = 128;

// Parses "DSN=<name>" or "DSN=<name>;UID=<user>;PWD=<password>". The password is the
// rest of the text after "PWD=", so it may hold ";". Refuses other keys and a name
// holding ";", "{" or "}"; *why says what was wrong.
std::optional<ConnectionRequest> parseConnectionString(const QString &text, QString *why);

// A data source as unixODBC's odbc.ini files describe it.
struct DataSource
{
    QString name;
    QString driver;      // the DSN's Driver entry (a name from odbcinst.ini or a path)
    QString driverFile;  // the shared object that name resolves to, when known
    QHash<QString, QString> attributes; // lower-case keys
    Backend backend = Backend::Odbc;

    QString attribute(const QString &key) const { return attributes.value(key.toLower()); }
};

// Looks the name up in the user file (ODBCINI, else ~/.odbc.ini) first, then in the
// system file (ODBCSYSINI/odbc.ini, else /etc/odbc.ini), as the driver manager does.
std::optional<DataSource> findDataSource(const QString &name);

// Every data source name of the user and system files, user ones first.
QStringList dataSourceNames();

// The system data sources (ODBCSYSINI/odbc.ini, else /etc/odbc.ini) with their drivers,
// as the driver manager lists them for choosing a company's database.
QList<DataSource> systemDataSources();

}
