/*
 * Adds, changes and activates rows of the option lists, and checks a row before it is saved. The
 * kind picks the table through OptionLists::table, and a kind without a table is refused before
 * any SQL is built. addNew and update then check the lengths with fits and bind the values in the
 * order of their placeholders. They call neither isBlank nor codeTaken, so a caller that wants
 * those checks has to make them first.
 */
#include "program/rules/OptionRows.h"

#include "common/CurrentError.h"
#include "platform/data/Command.h"
#include "common/Messengers.h"
#include "common/CurrentError.h"

namespace {

// An empty account is stored as "-1", which every reader maps back to none.
QString storedAccount(const QString &account)
{
    const QString trimmed = account.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("-1") : trimmed;
}

bool refuseKind(qint32 kind, const QString &location)
{
    ErrorMessenger(ErrorNumbers::InvalidCall,
                   QStringLiteral("Invalid procedure call or argument (option kind %1 has no list)").arg(kind),
                   location);
    return false;
}

bool refuseLength(const QString &location)
{
    ErrorMessenger(ErrorNumbers::InvalidCall,
                   QStringLiteral("The code may hold %1 characters, the name %2 and the G/L account %3.")
                       .arg(OptionRows::CodeLength)
                       .arg(OptionRows::NameLength)
                       .arg(OptionRows::GLAccountLength),
                   location);
    return false;
}

}

namespace OptionRows {

// Code and name are measured with their outer spaces because they are stored that way; the account
// is measured trimmed because storedAccount trims it.
bool fits(const OptionRow &row)
{
    return row.code.size() <= CodeLength && row.name.size() <= NameLength
        && row.glAccount.trimmed().size() <= GLAccountLength;
}

// Texts of spaces alone count as blank. The ID and the active flag play no part, so an active row
// without texts is still blank.
bool isBlank(const OptionRow &row)
{
    return row.code.trimmed().isEmpty() && row.name.trimmed().isEmpty() && row.glAccount.trimmed().isEmpty();
}

bool codeTaken(data::Connection &connection, qint32 kind, const OptionRow &row)
{
    const QString code = row.code.trimmed();
    // An empty code is never a duplicate, so several rows may go without one.
    if (code.isEmpty())
        return false;
    QList<OptionRow> rows;
    if (!OptionLists::readRows(connection, kind, false, &rows))
        return false;
    for (const OptionRow &other : rows) {
        // The row's own ID is left out, or an existing row could not keep its code. Spaces and
        // case are ignored: " ab" clashes with "AB".
        if (other.id != row.id && other.code.trimmed().compare(code, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool addNew(data::Connection &connection, qint32 kind, OptionRow &row)
{
    const QString location = QStringLiteral("frmOption.AddNew_Options");
    const QString table = OptionLists::table(kind);
    // The table name goes into the SQL text, so an empty one has to stop here.
    if (table.isEmpty())
        return refuseKind(kind, location);
    if (!fits(row))
        return refuseLength(location);
    const bool chargeType = kind == optChargeType;
    data::Command command(connection);
    // Only the charge type list has a G/L account column. The same flag chooses the text and the
    // extra parameter below, and the two must stay in step. The SELECT runs in the same batch as
    // the INSERT, so @@IDENTITY gives the key on the same connection.
    command.setText(chargeType
        ? QStringLiteral("INSERT INTO [%1] ([Code],[Name],[GLAccount],[Active]) VALUES (?,?,?,?);"
                         "SELECT @@IDENTITY AS [ID];").arg(table)
        : QStringLiteral("INSERT INTO [%1] ([Code],[Name],[Active]) VALUES (?,?,?);"
                         "SELECT @@IDENTITY AS [ID];").arg(table));
    command.appendText(QStringLiteral("Code"), row.code, CodeLength);
    command.appendText(QStringLiteral("Name"), row.name, NameLength);
    if (chargeType)
        command.appendText(QStringLiteral("GLAccount"), storedAccount(row.glAccount), GLAccountLength);
    command.appendFlag(QStringLiteral("Active"), row.active != 0);
    data::Recordset key;
    if (!command.execute(&key)) {
        ErrorADO(connection, location);
        return false;
    }
    // No returned row counts as key 0, which is then refused together with negative keys.
    const qint32 id = key.isEmpty() ? 0 : key.field(QStringLiteral("ID")).toInt();
    if (id <= 0) {
        ErrorMessenger(ErrorNumbers::InvalidCall, QStringLiteral("The new row's key was not returned."), location);
        return false;
    }
    // Set only on success, so after a failure the caller's row keeps the ID it came with.
    row.id = id;
    return true;
}

bool update(data::Connection &connection, qint32 kind, const OptionRow &row)
{
    const QString location = QStringLiteral("frmOption.Update_Options");
    const QString table = OptionLists::table(kind);
    if (table.isEmpty())
        return refuseKind(kind, location);
    if (!fits(row))
        return refuseLength(location);
    const bool chargeType = kind == optChargeType;
    data::Command command(connection);
    command.setText(chargeType
        ? QStringLiteral("UPDATE [%1] SET [Code]=?,[Name]=?,[GLAccount]=?,[Active]=? WHERE ([ID]=?);").arg(table)
        : QStringLiteral("UPDATE [%1] SET [Code]=?,[Name]=?,[Active]=? WHERE ([ID]=?);").arg(table));
    command.appendText(QStringLiteral("Code"), row.code, CodeLength);
    command.appendText(QStringLiteral("Name"), row.name, NameLength);
    if (chargeType)
        command.appendText(QStringLiteral("GLAccount"), storedAccount(row.glAccount), GLAccountLength);
    command.appendFlag(QStringLiteral("Active"), row.active != 0);
    // The ID comes last because its placeholder stands in the WHERE clause, after those of the SET
    // list.
    command.appendInteger(QStringLiteral("ID"), row.id);
    int changed = 0;
    if (!command.execute(nullptr, &changed)) {
        ErrorADO(connection, location);
        return false;
    }
    // The statement also succeeds when no row has this ID, for instance after another workstation
    // deleted it, so the count has to be checked.
    if (changed != 1) {
        ErrorMessenger(ErrorNumbers::InvalidCall,
                       QStringLiteral("The option row %1 no longer exists.").arg(row.id), location);
        return false;
    }
    return true;
}

bool setActive(data::Connection &connection, qint32 kind, qint32 id, bool active)
{
    const QString location = QStringLiteral("frmOption.msfgOptions_Click");
    const QString table = OptionLists::table(kind);
    if (table.isEmpty())
        return refuseKind(kind, location);
    // addNew accepts only keys above 0, so ID 0 is no stored row: there is nothing to write, and
    // the call counts as done.
    if (id == 0)
        return true;
    data::Command command(connection);
    command.setText(QStringLiteral("UPDATE [%1] SET [Active]=? WHERE ([ID]=?);").arg(table));
    command.appendFlag(QStringLiteral("Active"), active);
    command.appendInteger(QStringLiteral("ID"), id);
    // True here means that the statement ran; unlike update, this does not ask how many rows
    // changed.
    if (!command.execute()) {
        ErrorADO(connection, location);
        return false;
    }
    return true;
}

}
