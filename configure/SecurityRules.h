#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace data { class Connection; }

// The users who may sign on and their security levels (table Users).
namespace security {

enum Level { Administrator = 0, PowerUser = 1, StandardUser = 2 };
constexpr int TextLength = 50;

// The level list's captions; a level is its caption's position.
const QStringList &levelCaptions();
// The caption of a stored level; empty for a code beyond the list.
QString levelCaption(int level);

struct SecurityInfo
{
    qint32 ID = 0;
    QString UserName;
    qint32 UserLevel = -1;
    QString Login;
};

// What the entry fields hold. ID 0 is a new user; an empty password keeps the stored one.
struct UserEntry
{
    qint32 ID = 0;
    QString userName;
    QString login;
    QString password;
    int level = -1;
};

enum class Refusal {
    None,
    MissingInformation, // a name, login, level, or for a new user a password, is missing
    DuplicateLogin,
    LastAdministrator,
    OwnRow,
    NotFound,
    Failed,             // the database refused; its errors have been shown
};

// The texts of the boxes that refuse an entry.
QString missingInformationText();
inline const QString MissingTitle = QStringLiteral("Missing User Information");
QString refusalText(Refusal refusal, const QString &login = QString());
QString refusalTitle(Refusal refusal);

// Reads every user in the order the database lists them; false after reporting an error.
bool loadUsers(data::Connection &connection, QVector<SecurityInfo> *users);

// The required values, after trimming.
bool isComplete(const UserEntry &entry);
// Inserts or updates one user: logins unique without regard to case, the last
// Administrator kept, the password stored as a hash of its capitals.
// The new user's ID lands in *newId.
Refusal saveUser(data::Connection &connection, const UserEntry &entry, qint32 *newId = nullptr);
// Deletes a user other than the one signed on, never the last Administrator.
Refusal deleteUser(data::Connection &connection, qint32 id, qint32 signedOnId);

}
