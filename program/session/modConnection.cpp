/*
 * Opens the company database of one numbered slot, taking the data source name from the machine
 * registry and the sign-on details from the settings. Open_Connection runs attemptOnce up to twice
 * and turns its outcome into true or false, with a box where one is due. g_cnnDatabase is the
 * shared result and is empty again whenever false is returned. A setting that cannot be read as a
 * truth value leaves attemptOnce as a BadSetting exception, which Open_Connection catches.
 */
#include "program/session/modConnection.h"

#include "common/DatabaseAdvice.h"
#include "common/DialogService.h"
#include "common/Messengers.h"
#include "platform/settings/MachineRegistry.h"
#include "platform/settings/SecretStore.h"
#include "platform/settings/UserSettings.h"
#include "program/session/LibraryCalls.h"
#include "program/session/modGlobal.h"

namespace {

const QString Section = QStringLiteral("ConnectInfo");
const QString Location = QStringLiteral("modGlobal.Open_Connection");

QString slotKey(int slot)
{
    return QString::fromLatin1(MachineRegistry::ProgramKey) + QStringLiteral("\\Database") + QString::number(slot);
}

// The slot number appears twice: slot 2 reads the value DSN2 under the key ending in Database2. A
// missing value gives an empty text.
QString slotDsn(int slot)
{
    return GetRegString(HKEY_LOCAL_MACHINE, slotKey(slot), QStringLiteral("DSN") + QString::number(slot), QString());
}

// A setting that is neither a truth value nor missing ends the attempt with the general box.
struct BadSetting
{
    QString key;
};

// Only a missing setting takes the default. A present but unreadable one throws, so a damaged
// value does not pass for the default.
bool boolSetting(const QString &key, bool defaultValue)
{
    if (!UserSettings::contains(Section, key))
        return defaultValue;
    const std::optional<bool> value = Setting_Bool(UserSettings::value(Section, key));
    if (!value)
        throw BadSetting{key};
    return *value;
}

enum class Attempt { Opened, NoSource, GenericFailure, OtherFailure };

// Makes one attempt and fills *problem only when open() fails.
Attempt attemptOnce(int slot, data::Error *problem, QWidget *window)
{
    // Dropped before the slot is even looked at, so a slot without a source does not leave the
    // previous company open.
    g_cnnDatabase.reset();
    if (slotDsn(slot).trimmed().isEmpty())
        return Attempt::NoSource;
    g_cnnDatabase = std::make_unique<data::Connection>();

    // A missing flag counts as true, so a user without saved settings is led to the connection
    // window first.
    if (boolSetting(QStringLiteral("ConnectDB"), true)) {
        Dialogs::message(Program_Title() + QStringLiteral("  has not yet been connected or the\r\n"
                                                          "connection settings have been corrupted.\r\n\n"
                                                          "Please fill in the connection settings."),
                         Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation,
                         QStringLiteral("Program Connection Required"), 1, window);
        LibraryCalls::Show_ConnectInfo();
    }

    // Read again after the connection window, so that a name changed there counts.
    const QString dsn = slotDsn(slot);
    QString user;
    QString password;
    // With Auth true or missing, user and password stay empty and the secrets are not read.
    if (!boolSetting(QStringLiteral("Auth"), true)) {
        // The login goes to the driver by itself, never inside the connection string.
        SecretStore &secrets = SecretStore::instance();
        user = secrets.read(Section, QStringLiteral("DBUser")).value_or(QString()).trimmed();
        password = secrets.read(Section, QStringLiteral("DBPWD")).value_or(QString()).trimmed();
    }
    // The data layer refuses a name that could smuggle attributes into the driver's string.
    if (!g_cnnDatabase->open(dsn.trimmed(), user, password)) {
        // The error is copied out because the caller resets the connection, and its error list
        // goes with it.
        const data::Errors &errors = g_cnnDatabase->errors();
        *problem = errors.isEmpty() ? data::Error{QString(), QString(), data::GenericFailure, QString(), 0} : errors.item(0);
        return problem->number == data::GenericFailure ? Attempt::GenericFailure : Attempt::OtherFailure;
    }
    // Saved only after a successful open, so a failed attempt does not overwrite the names of the
    // last company that worked.
    UserSettings::setValue(Section, QStringLiteral("DSN"), slotDsn(slot).trimmed());
    UserSettings::setValue(Section, QStringLiteral("DBName"), g_cnnDatabase->defaultDatabase().trimmed());
    return Attempt::Opened;
}

}

// " false " gives false, "-1" and "0.5" give true, "0" gives false; "yes" and an empty text give
// nothing.
std::optional<bool> Setting_Bool(const QString &text)
{
    const QString value = text.trimmed();
    if (value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (value.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool isNumber = false;
    const double number = value.toDouble(&isNumber);
    if (!isNumber)
        return std::nullopt;
    return number != 0.0;
}

bool Open_Connection(int slotNumber, QWidget *window)
{
    data::Error problem;
    try {
        // One more attempt on the generic failure: a server that was just starting often answers then.
        for (int round = 0; round < 2; ++round) {
            switch (attemptOnce(slotNumber, &problem, window)) {
            case Attempt::Opened:
                return true;
            case Attempt::NoSource:
                return false;
            // Not tried again: only the generic failure earns the second round.
            case Attempt::OtherFailure:
                g_cnnDatabase.reset();
                ErrorMessenger(data::ErrorsInCommand, problem.description, Location);
                return false;
            case Attempt::GenericFailure:
                g_cnnDatabase.reset();
                // Leaves the switch but not the loop, so a second round follows. After the second
                // generic failure the loop ends and the box at the bottom is shown.
                break;
            }
        }
    } catch (const BadSetting &bad) {
        // The connection object already exists, unopened, when a setting turns out unreadable.
        g_cnnDatabase.reset();
        ErrorMessenger(data::InvalidArgument,
                       QStringLiteral("The setting \"%1\" is not True or False.").arg(bad.key), Location);
        return false;
    }
    // Reached only after two generic failures, with problem holding the second one. The ending
    // that the text announces is left to the caller, which just gets false.
    Dialogs::message(Program_Title() + QStringLiteral(" was unable to connect to the company database.\r\n\n")
                         + Database_Advice(slotDsn(slotNumber), &problem)
                         + QStringLiteral("\r\n\nThe program will now terminate. Call Vantrel for technical assistance."),
                     Dialogs::Buttons::Ok, Dialogs::Icon::Critical, QStringLiteral("Database Connection Failed"), 1, window);
    return false;
}
