/*
 * Lists the users and applies the conditions for saving or deleting one. saveUser and deleteUser
 * run their checks and the write on the same connection inside one transaction, and commit only
 * when nothing refused. They answer with a Refusal, which refusalText and refusalTitle turn into
 * the words for a box; for Failed the error has already been reported and the text is empty. Both
 * rely on storedLevel and otherAdministrators to keep at least one Administrator, so the level is
 * judged by what the table holds and not by what the caller's list shows.
 */
#include "configure/SecurityRules.h"

#include "configure/TableDialogs.h"
#include "platform/data/Command.h"
#include "platform/security/PasswordHash.h"

namespace security {

namespace {

const QString Location = QStringLiteral("frmSecurity.Save_UserInfo");

// Administrators left besides the given user.
bool otherAdministrators(data::Connection &connection, qint32 id, qint64 *count)
{
    bool ok = false;
    data::Recordset rows = connection.query(
        QStringLiteral("SELECT COUNT(*) AS [N] FROM [Users] WHERE [UserLevel] = 0 AND [ID] <> ?;"), {id}, &ok);
    // False means that the query failed, not that the count is zero; the caller must not read the
    // count then.
    if (!ok || rows.isEmpty())
        return false;
    *count = rows.field(0).toInt64();
    return true;
}

bool storedLevel(data::Connection &connection, qint32 id, int *level)
{
    bool ok = false;
    data::Recordset rows = connection.query(QStringLiteral("SELECT [UserLevel] FROM [Users] WHERE [ID] = ?;"), {id}, &ok);
    // A user who is not in the table is no failure: the level becomes -1, which equals no real
    // level, and the caller's own write then finds no row.
    if (!ok)
        return false;
    *level = rows.isEmpty() ? -1 : rows.field(0).toInt();
    return true;
}

}

const QStringList &levelCaptions()
{
    // The positions are the stored codes, so the order must match the Level enum; isComplete also
    // takes the highest accepted level from this list.
    static const QStringList captions = {QStringLiteral("Administrator"), QStringLiteral("Power User"),
                                         QStringLiteral("Standard User")};
    return captions;
}

QString levelCaption(int level)
{
    return level >= 0 && level < levelCaptions().size() ? levelCaptions().at(level) : QString();
}

QString missingInformationText()
{
    return QStringLiteral("In order to save a new user, the following must be entered:\r\n"
                          "   - a user name\r\n"
                          "   - a login name\r\n"
                          "   - a password\r\n"
                          "   - a security level\r\n\n"
                          "Please verify that all required information has been entered.");
}

QString refusalText(Refusal refusal, const QString &login)
{
    switch (refusal) {
    case Refusal::MissingInformation: return missingInformationText();
    case Refusal::DuplicateLogin:
        return QStringLiteral("The login name %1 is already in use.\r\n\nPlease choose another login name.").arg(login);
    case Refusal::LastAdministrator:
        return QStringLiteral("At least one user must remain an Administrator.\r\n\n"
                              "Please make another user an Administrator first.");
    case Refusal::OwnRow: return QStringLiteral("You cannot delete the user you are signed on as.");
    case Refusal::NotFound: return QStringLiteral("This user no longer exists.");
    // None has nothing to say and Failed has already been shown, so both give an empty text.
    case Refusal::None:
    case Refusal::Failed: break;
    }
    return QString();
}

QString refusalTitle(Refusal refusal)
{
    switch (refusal) {
    case Refusal::MissingInformation: return MissingTitle;
    case Refusal::DuplicateLogin: return QStringLiteral("Duplicate Login");
    default: return QStringLiteral("Security");
    }
}

bool loadUsers(data::Connection &connection, QVector<SecurityInfo> *users)
{
    users->clear();
    data::Command command(connection);
    command.setProcedure(QStringLiteral("sprUsersAll"));
    data::Recordset rows;
    if (!command.execute(&rows)) {
        tables::reportDatabaseError(connection, QStringLiteral("frmSecurity.Get_Security"));
        return false;
    }
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        SecurityInfo info;
        info.ID = rows[QStringLiteral("ID")].toInt();
        info.UserName = rows[QStringLiteral("UserName")].toText();
        const data::Field level = rows[QStringLiteral("UserLevel")];
        // NULL must not turn into 0, which would list the user as an Administrator; -1 has no
        // caption.
        info.UserLevel = level.isNull() ? -1 : level.toInt();
        info.Login = rows[QStringLiteral("Login")].toText();
        users->append(info);
    }
    return true;
}

bool isComplete(const UserEntry &entry)
{
    // The password is required only for ID 0. For a stored user it may be empty, and saveUser then
    // leaves the password column out of the update.
    return !entry.userName.trimmed().isEmpty() && !entry.login.trimmed().isEmpty() && entry.level >= 0
           && entry.level < levelCaptions().size() && (entry.ID != 0 || !entry.password.trimmed().isEmpty());
}

Refusal saveUser(data::Connection &connection, const UserEntry &entry, qint32 *newId)
{
    if (!isComplete(entry))
        return Refusal::MissingInformation;
    const QString name = entry.userName.trimmed();
    const QString login = entry.login.trimmed().toUpper();
    // Passwords carry no case: the same form the sign-on checks.
    const QString password = PasswordHash::userPassword(entry.password);

    data::Transaction transaction(connection);
    bool ok = false;
    // The user's own row is left out, so saving without a new login is no duplicate. A new user
    // has ID 0.
    data::Recordset same = connection.query(
        QStringLiteral("SELECT [ID] FROM [Users] WHERE UPPER([Login]) = UPPER(?) AND [ID] <> ?;"), {login, entry.ID}, &ok);
    if (!ok) {
        tables::reportDatabaseError(connection, Location);
        return Refusal::Failed;
    }
    if (!same.isEmpty())
        return Refusal::DuplicateLogin;
    // Only a save that ends below Administrator can remove the last one. If user 4 is stored with
    // level 0, is saved with level 2 and no other row has level 0, the count is 0 and the save is
    // refused.
    if (entry.ID != 0 && entry.level != Administrator) {
        int level = -1;
        qint64 others = 0;
        if (!storedLevel(connection, entry.ID, &level) || !otherAdministrators(connection, entry.ID, &others)) {
            tables::reportDatabaseError(connection, Location);
            return Refusal::Failed;
        }
        if (level == Administrator && others == 0)
            return Refusal::LastAdministrator;
    }

    QString hash;
    if (!password.isEmpty()) {
        hash = PasswordHash::hashUser(password);
        // An empty hash would select the UPDATE without a password below and the entered password
        // would be lost silently, so it has to stop here.
        if (hash.isEmpty()) {
            tables::reportError(QStringLiteral("The password could not be stored."), Location);
            return Refusal::Failed;
        }
    }
    data::Command command(connection);
    if (entry.ID == 0) {
        command.setText(QStringLiteral("INSERT INTO [Users] ([UserName],[Login],[UserLevel],[Password]) Values (?,?,?,?);"
                                       "SELECT @@IDENTITY AS [ID];"));
    } else if (hash.isEmpty()) {
        command.setText(QStringLiteral("UPDATE [Users] SET [UserName]=?,[Login]=?,[UserLevel]=? WHERE ([ID]=?);"));
    } else {
        command.setText(QStringLiteral("UPDATE [Users] SET [UserName]=?,[Login]=?,[UserLevel]=?,[Password]=? WHERE ([ID]=?);"));
    }
    // Values go in by position: name, login, level, then the password if there is one, and the ID
    // last for an update. This order must match all three statements above.
    command.appendText(QStringLiteral("UserName"), name, TextLength);
    command.appendText(QStringLiteral("Login"), login, TextLength);
    command.appendTinyInt(QStringLiteral("UserLevel"), entry.level);
    if (!hash.isEmpty())
        command.appendText(QStringLiteral("Password"), hash);
    if (entry.ID != 0)
        command.appendInteger(QStringLiteral("ID"), entry.ID);
    data::Recordset rows;
    int affected = 0;
    if (!command.execute(&rows, &affected)) {
        tables::reportDatabaseError(connection, Location);
        return Refusal::Failed;
    }
    // The user was removed before this update, so there is nothing to commit.
    if (entry.ID != 0 && affected != 1)
        return Refusal::NotFound;
    if (!transaction.commit()) {
        tables::reportDatabaseError(connection, Location);
        return Refusal::Failed;
    }
    // Set only after the commit, so the caller never receives the ID of a user who was not stored.
    // For an update it is the ID passed in.
    if (newId)
        *newId = entry.ID != 0 ? entry.ID : (rows.isEmpty() ? 0 : rows.field(QStringLiteral("ID")).toInt());
    return Refusal::None;
}

Refusal deleteUser(data::Connection &connection, qint32 id, qint32 signedOnId)
{
    const QString location = QStringLiteral("frmSecurity.qvbDelete_Click");
    // Checked before the transaction opens, as it needs nothing from the database.
    if (id == signedOnId)
        return Refusal::OwnRow;
    data::Transaction transaction(connection);
    int level = -1;
    qint64 others = 0;
    if (!storedLevel(connection, id, &level) || !otherAdministrators(connection, id, &others)) {
        tables::reportDatabaseError(connection, location);
        return Refusal::Failed;
    }
    // The stored level matters here: a Power User can be deleted even when only one Administrator
    // exists, since that one stays.
    if (level == Administrator && others == 0)
        return Refusal::LastAdministrator;
    int affected = 0;
    if (!connection.execute(QStringLiteral("DELETE FROM [Users] WHERE ([ID]=?);"), {id}, nullptr, &affected)) {
        tables::reportDatabaseError(connection, location);
        return Refusal::Failed;
    }
    // This is also where a user who was already gone ends up: the level read above was -1, so the
    // Administrator check let the call through.
    if (affected != 1)
        return Refusal::NotFound;
    if (!transaction.commit()) {
        tables::reportDatabaseError(connection, location);
        return Refusal::Failed;
    }
    return Refusal::None;
}

}
