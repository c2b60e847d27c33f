/*
 * Reads stored fields into records, binds dates and stamps to commands, runs a write and checks
 * its outcome, and reports one that failed. The Contact statements take their values by position,
 * so writeContactRow must append them in the order of the question marks here. executeInsert and
 * executeOne answer only with a bool; the reason, where there is one, stays in the connection's
 * errors or in CurrentError until reportFailure picks it up.
 */
#include "program/household/RowRules.h"

#include "common/CurrentError.h"
#include "common/DateText.h"
#include "common/Messengers.h"
#include "platform/data/Command.h"
#include "platform/data/Connection.h"

namespace household {

QString readText(const data::Recordset &rows, const QString &column)
{
    return rows[column].toText();
}

void readNumber(const data::Recordset &rows, const QString &column, qint32 *field)
{
    const data::Field value = rows[column];
    if (!value.isNull())
        *field = value.toInt();
}

void readFlag(const data::Recordset &rows, const QString &column, qint32 *field)
{
    const data::Field value = rows[column];
    if (!value.isNull())
        *field = value.toFlag() ? 1 : 0;
}

QDate readDate(const data::Recordset &rows, const QString &column, const QDate &fallback)
{
    const QDate date = rows[column].toDate();
    // Validity is tested rather than Null, so any value that yields no real date ends in the
    // fallback too.
    return date.isValid() ? date : fallback;
}

QTime readTime(const data::Recordset &rows, const QString &column)
{
    return DateText::storedTime(rows[column].value());
}

void appendDate(data::Command &command, const QString &name, const QDate &date)
{
    // A default QDate() is null, which is how writeContactRow asks for a Null DOB.
    command.appendDate(name, date.isNull() ? std::nullopt : std::optional<QDate>(date));
}

// newId is written only on success, so after a failed insert writeContactRow's record keeps the
// key 0 and its next save inserts again.
bool executeInsert(data::Command &command, qint32 *newId)
{
    data::Recordset rows;
    if (!command.execute(&rows))
        return false;
    qint32 id = 0;
    if (!rows.isEmpty()) {
        rows.moveFirst();
        id = rows[QStringLiteral("ID")].toInt();
    }
    // id is still 0 when no row came back, so a missing row and a key of 0 or less end the same
    // way.
    if (id <= 0)
        return false;
    *newId = id;
    return true;
}

bool executeOne(data::Command &command, const QString &what)
{
    int affected = 0;
    if (!command.execute(nullptr, &affected))
        return false;
    if (affected == 1)
        return true;
    // The command itself ran without an error here, so the reason goes into CurrentError, where
    // reportFailure looks when the connection has none.
    CurrentError::set(ErrorNumbers::InvalidCall,
                      QStringLiteral("The %1 to be updated no longer exists.").arg(what));
    return false;
}

void reportFailure(data::Connection &connection, const QString &location)
{
    qint32 number = 0;
    QString description;
    if (!connection.errors().isEmpty()) {
        number = connection.errors().item(0).number;
        description = connection.errors().item(0).description;
    } else if (CurrentError::isSet()) {
        number = CurrentError::number();
        description = CurrentError::description();
    }
    // An error found with number 0 ends here too, and its description is replaced along with the
    // number.
    if (number == 0) {
        number = data::GenericFailure;
        description = QStringLiteral("The database did not confirm the write.");
    }
    // Number and description are already copied, so clearing does not empty the message.
    connection.errors().clear();
    ErrorMessenger(number, description, location);
}

void appendStamps(data::Command &command, bool insert, const QString &login)
{
    appendDate(command, insert ? QStringLiteral("Entered") : QStringLiteral("Maintained"), QDate::currentDate());
    // The login is cut to the width of its parameter before it is bound.
    command.appendText(insert ? QStringLiteral("EnteredBy") : QStringLiteral("MaintainedBy"), login.left(widths::Login),
                       widths::Login);
}

// NOCOUNT ON keeps the insert's row count from coming back ahead of the SELECT, whose ID column
// executeInsert reads.
QString contactInsertText()
{
    return QStringLiteral("SET NOCOUNT ON;INSERT INTO [Contact] ([LastName],[FirstName],[MiddleName],[Salutation_ID],"
                         "[MaritalStatus_ID],[Address_ID],[Phone1],[Phone2],[Email],[DOB],[Gender],[SIN],[Pref_Language_ID],"
                         "[Spok_Language_ID],[Writ_Language_ID],[Occupation],[Employer],[EmpPhone],[EmpContact],[DriversLic],"
                         "[VehModel],[VehColour],[VehLicence],[Veh_Province_ID],[ODSP],[Indiv],[OW],[OWType],[RentCalculation],"
                         "[Entered],[EnteredBy]) Values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?);"
                         "SELECT @@IDENTITY AS ID;SET NOCOUNT OFF;");
}

// NOCOUNT stays out of this one because executeOne needs the affected count. The ID marker comes
// last, after the stamps, so it is appended last.
QString contactUpdateText()
{
    return QStringLiteral("UPDATE [Contact] SET [LastName]=?,[FirstName]=?,[MiddleName]=?,[Salutation_ID]=?,"
                         "[MaritalStatus_ID]=?,[Address_ID]=?,[Phone1]=?,[Phone2]=?,[Email]=?,[DOB]=?,[Gender]=?,[SIN]=?,"
                         "[Pref_Language_ID]=?,[Spok_Language_ID]=?,[Writ_Language_ID]=?,[Occupation]=?,[Employer]=?,"
                         "[EmpPhone]=?,[EmpContact]=?,[DriversLic]=?,[VehModel]=?,[VehColour]=?,[VehLicence]=?,"
                         "[Veh_Province_ID]=?,[ODSP]=?,[Indiv]=?,[OW]=?,[OWType]=?,[RentCalculation]=?,[Maintained]=?,"
                         "[MaintainedBy]=? WHERE ([ID]=?);");
}

}
