/*
 * Reads tenancies, tree nodes and mailing addresses from the database into plain records, and
 * writes an edited tenancy back. Reads run a stored procedure and copy its columns by name; a
 * failed read is reported apart from one that finds no row. A save makes its attempt inside one
 * locking transaction: the contact row, the tenancy, a move joined to it, then the rent schedule
 * if one is given. Commit is reached only when all of these succeeded, and the returned
 * TenancyWritten tells the caller which outcome stopped it.
 */
#include "program/tenants/TenantStore.h"

#include "program/tenants/MoveTenant.h"
#include "program/tenants/TenancyRules.h"

#include "program/household/RowRules.h"

#include "platform/data/Command.h"
#include "platform/data/Connection.h"
#include "platform/data/LockingTransaction.h"
#include "platform/data/Recordset.h"

using household::readDate;
using household::readText;

namespace tenants {

// A tenancy's key carries the unit as well, because one tenant can have tenancies in several units
// and the tenant ID alone would not tell their nodes apart.
QString TenantTreeKey::text() const
{
    QString key = QString(kind) + QString::number(id);
    if (isTenancy())
        key += QStringLiteral(",U") + QString::number(unitId);
    return key;
}

// The reverse of text(): "T5,U7" splits into "T5" and "U7", and dropping each first letter gives
// id 5 and unitId 7. "P12" has one part, so unitId stays 0. Digits that do not parse give 0.
TenantTreeKey TenantTreeKey::parse(const QString &key)
{
    TenantTreeKey k;
    // An empty key has no first character to read; it gives a null kind and zero IDs, which
    // isTenancy() rejects.
    if (key.isEmpty())
        return k;
    const QStringList parts = key.split(QLatin1Char(','));
    k.kind = key.at(0);
    k.id = parts.at(0).mid(1).toInt();
    if (parts.size() > 1)
        k.unitId = parts.at(1).mid(1).toInt();
    return k;
}

namespace {

qint32 number(const data::Recordset &r, const char *column)
{
    return r[QLatin1String(column)].toInt();
}

QString text(const data::Recordset &r, const char *column)
{
    return readText(r, QLatin1String(column));
}

QDate date(const data::Recordset &r, const char *column)
{
    return readDate(r, QLatin1String(column), household::noDate());
}

// Brings every nonzero value to 1, so -1 also counts as set and readRow can compare IsMarketRent
// with 1.
qint32 flag(const data::Recordset &r, const char *column)
{
    return r[QLatin1String(column)].toInt() != 0 ? 1 : 0;
}

// Null has to be told apart from 0 here, since 0 is the first entry of the lists these columns
// index.
qint32 orNone(const data::Recordset &r, const char *column)
{
    const data::Field f = r[QLatin1String(column)];
    return f.isNull() ? -1 : f.toInt();
}

// Copies the row the recordset stands on; the caller must have checked that there is one and moved
// to it.
void readRow(const data::Recordset &r, TenantInfo &t)
{
    t.Tenant_ID = number(r, "Tenant_ID");
    t.TenantNumber = text(r, "TenantNumber");
    t.Applicant_ID = number(r, "Applicant_ID");
    t.AppNumber = text(r, "AppNumber");
    t.Contact_ID = number(r, "Contact_ID");
    t.AccpacID = text(r, "AccpacID");
    t.ClientType_ID = number(r, "ClientType_ID");
    t.Unit_ID = number(r, "Unit_ID");
    t.UnitNumber = text(r, "UnitNumber");
    t.Property_ID = number(r, "Property_ID");
    t.Number = text(r, "Number");
    t.Name = text(r, "Name");
    t.TenDate = date(r, "TenDate");
    t.Status = number(r, "Status");
    t.StatusChange = date(r, "StatusChange");
    t.IsMarketRent = flag(r, "IsMarketRent");
    // The flag and the market rent must both be in place before the fallback below. With the flag
    // at 1, a Rent of 0 and a MarketRent of 900 give a Rent of 900, while a Rent of 850 stays.
    t.MarketRent = r[QStringLiteral("MarketRent")].toCurrency();
    t.Rent = r[QStringLiteral("Rent")].toCurrency();
    // A market-rent tenancy without a rent of its own pays the unit's market rent.
    if (t.IsMarketRent == 1 && t.Rent.raw() == 0)
        t.Rent = t.MarketRent;
    t.FirstRent = r[QStringLiteral("FirstRent")].toCurrency();
    t.LastRent = r[QStringLiteral("LastRent")].toCurrency();
    t.MoveIn = date(r, "MoveIn");
    t.MoveOut = date(r, "MoveOut");
    t.MOReason = orNone(r, "MOReason");
    t.MODetail = text(r, "MODetail");
    t.Bank_ID = number(r, "Bank_ID");
    t.BkBranch = text(r, "BkBranch");
    t.BkAccount = text(r, "BkAccount");
    t.BkAccOwner = text(r, "BkAccOwner");
    t.Notes = text(r, "Notes");
    t.LastName = text(r, "LastName");
    t.FirstName = text(r, "FirstName");
    t.MiddleName = text(r, "MiddleName");
    t.Salutation_ID = number(r, "Salutation_ID");
    t.MaritalStatus_ID = number(r, "MaritalStatus_ID");
    t.Address_ID = number(r, "Address_ID");
    t.Phone1 = text(r, "Phone1");
    t.Phone2 = text(r, "Phone2");
    t.DOB = date(r, "DOB");
    t.Gender = number(r, "Gender");
    t.SIN = text(r, "SIN");
    t.Email = text(r, "Email");
    t.Pref_Language_ID = number(r, "Pref_Language_ID");
    t.Spok_Language_ID = number(r, "Spok_Language_ID");
    t.Writ_Language_ID = number(r, "Writ_Language_ID");
    t.Occupation = text(r, "Occupation");
    t.Employer = text(r, "Employer");
    t.EmpContact = text(r, "EmpContact");
    t.EmpPhone = text(r, "EmpPhone");
    t.ODSP = flag(r, "ODSP");
    t.Indiv = text(r, "Indiv");
    t.OW = flag(r, "OW");
    t.OWType = orNone(r, "OWType");
    t.RentCalculation = number(r, "RentCalculation");
    t.DriversLic = text(r, "DriversLic");
    t.VehModel = text(r, "VehModel");
    t.VehColour = text(r, "VehColour");
    t.VehLicence = text(r, "VehLicence");
    t.Veh_Province_ID = number(r, "Veh_Province_ID");
    t.Exported = r[QStringLiteral("Exported")].toInt() != 0;
}

// Serves both the unit's list and the number search: they differ in unit, pattern and row limit,
// and past chooses between the procedures with and without past tenancies.
bool readTenancies(data::Connection &connection, qint32 unitId, const QString &pattern, int rows, bool past,
                   QVector<TenancyNode> *nodes)
{
    data::Command c(connection);
    c.setProcedure(past ? QStringLiteral("sprTenantTree") : QStringLiteral("sprTenantTreeNoPast"));
    c.appendInteger(QStringLiteral("UID"), unitId);
    c.appendText(QStringLiteral("Pattern"), pattern, 250);
    c.appendInteger(QStringLiteral("Rows"), rows);
    data::Recordset r;
    if (!c.execute(&r))
        return false;
    // Cleared only after the procedure succeeded, so a failed read leaves the caller's list as it
    // was.
    nodes->clear();
    nodes->reserve(r.recordCount());
    for (r.moveFirst(); !r.eof(); r.moveNext()) {
        TenancyNode n;
        n.tenantId = number(r, "ID");
        n.unitId = number(r, "Unit_ID");
        n.propertyId = number(r, "Property_ID");
        n.status = number(r, "Status");
        n.tenantNumber = text(r, "TenantNumber");
        n.lastName = text(r, "LastName");
        n.firstName = text(r, "FirstName");
        nodes->append(n);
    }
    return true;
}

}

// Tenant and unit together name the tenancy. *info is written only for Found; with Failed or
// NotFound it keeps what the caller had in it.
TenantRead readTenant(data::Connection &connection, qint32 tenantId, qint32 unitId, TenantInfo *info)
{
    data::Recordset r;
    if (!readTenancyRows(connection, QStringLiteral("sprTenantOneID"), tenantId, unitId, &r))
        return TenantRead::Failed;
    if (r.isEmpty())
        return TenantRead::NotFound;
    r.moveFirst();
    // Starts from a fresh record, so nothing of a tenancy loaded earlier can remain in the result.
    TenantInfo t;
    readRow(r, t);
    *info = t;
    return TenantRead::Found;
}

bool readUnitTenancies(data::Connection &connection, qint32 unitId, bool past, QVector<TenancyNode> *rows)
{
    // A unit holds a handful of tenancies; the limit only bounds a damaged database.
    return readTenancies(connection, unitId, QStringLiteral("%"), 100000, past, rows);
}

// Looks for the typed text and, when it is a complete tenant number, moves on to the unit that
// tenant holds today. False means a read failed, which can happen after *found and *row are set,
// so callers must test the return value first.
bool findTenancyNode(data::Connection &connection, const QString &typed, bool past, TenancyNode *row, bool *found,
                     const QDate &today)
{
    *found = false;
    QString pattern = typed.toUpper();
    // Makes typed wildcards plain characters by putting "!" before them. "!" itself has to come
    // first: "5%" becomes "5!%", and doubling "!" after that would give "5!!%", an escaped "!"
    // followed by a live wildcard.
    for (const QChar wildcard : {QLatin1Char('!'), QLatin1Char('%'), QLatin1Char('_'), QLatin1Char('[')})
        pattern.replace(wildcard, QStringLiteral("!") + wildcard);
    QVector<TenancyNode> rows;
    // The "%" on both sides lets the text match anywhere. One row is asked for, so of several
    // matches the procedure's first is taken.
    if (!readTenancies(connection, 0, QLatin1Char('%') + pattern + QLatin1Char('%'), 1, past, &rows))
        return false;
    // No match is a successful search; *found stays false.
    if (rows.isEmpty())
        return true;
    *row = rows.first();
    *found = true;
    // A partial entry keeps the first match. Typing "104" and hitting "1042" ends here; only the
    // complete number, apart from case and outer blanks, goes on to the unit check.
    if (row->tenantNumber.trimmed().compare(typed.trimmed(), Qt::CaseInsensitive) != 0)
        return true;
    QHash<quint64, tenancyrent::Facts> facts;
    if (!tenancyrent::readTenantFacts(connection, row->tenantId, &facts))
        return false;
    const qint32 held = tenancyrent::unitHeldOn(facts, row->tenantId, today);
    // Below 1 there is no unit to switch to, and an equal unit means the row is already the right
    // one.
    if (held < 1 || held == row->unitId)
        return true;
    // Past tenancies are included whatever the caller asked for, so the held unit's row is not
    // missed because of its status. If the tenant is not in the list even so, *row keeps the first
    // match.
    QVector<TenancyNode> inUnit;
    if (!readUnitTenancies(connection, held, true, &inUnit))
        return false;
    for (const TenancyNode &n : inUnit)
        if (n.tenantId == row->tenantId) {
            *row = n;
            break;
        }
    return true;
}

// True with *found false means there is no address row; *lines is then left untouched.
bool readTenantAddress(data::Connection &connection, qint32 tenantId, qint32 unitId, QStringList *lines, bool *found)
{
    *found = false;
    data::Recordset r;
    if (!readTenancyRows(connection, QStringLiteral("sprTenantAddress"), tenantId, unitId, &r))
        return false;
    if (r.isEmpty())
        return true;
    r.moveFirst();
    *found = true;
    lines->clear();
    // Blank street lines are dropped so the address has no gaps: with an empty Street2 and a
    // postal code, the result is three lines.
    for (const char *street : {"Street1", "Street2"}) {
        const QString line = text(r, street).trimmed();
        if (!line.isEmpty())
            lines->append(line);
    }
    lines->append(text(r, "CityName") + QStringLiteral(", ") + text(r, "ProvName"));
    if (!r[QStringLiteral("PostalCode")].isNull())
        lines->append(text(r, "PostalCode").trimmed());
    return true;
}

namespace {

bool updateTenantRow(data::Connection &connection, const TenantInfo &t, const QString &login)
{
    data::Command c(connection);
    // The ? marks carry no names, so the parameters below must be appended in the order of the
    // columns, the two stamps after Notes and the key last.
    c.setText(QStringLiteral("UPDATE [Tenant] SET [TenantNumber]=?,[ClientType_ID]=?,[Bank_ID]=?,[BkBranch]=?,[BkAccount]=?,"
                             "[BkAccOwner]=?,[Notes]=?,[Maintained]=?,[MaintainedBy]=? WHERE ([ID]=?);"));
    c.appendText(QStringLiteral("TenantNumber"), t.TenantNumber, widths::TenantNumber);
    c.appendInteger(QStringLiteral("ClientType_ID"), t.ClientType_ID);
    c.appendInteger(QStringLiteral("Bank_ID"), t.Bank_ID);
    c.appendText(QStringLiteral("BkBranch"), t.BkBranch, widths::BkBranch);
    c.appendText(QStringLiteral("BkAccount"), t.BkAccount, widths::BkAccount);
    c.appendText(QStringLiteral("BkAccOwner"), t.BkAccOwner, widths::BkAccOwner);
    c.appendText(QStringLiteral("Notes"), t.Notes, widths::Notes);
    household::appendStamps(c, false, login);
    c.appendInteger(QStringLiteral("ID"), t.Tenant_ID);
    return household::executeOne(c, QStringLiteral("tenant"));
}

// Updates the row that joins tenant and unit. Both IDs are in the condition, because the tenant
// alone could match tenancies in other units.
bool updateTenancyRow(data::Connection &connection, const TenantInfo &t, const QString &login)
{
    data::Command c(connection);
    c.setText(QStringLiteral("UPDATE [TenantUnit] SET [TenDate]=?,[Status]=?,[StatusChange]=?,[IsMarketRent]=?,[MoveIn]=?,"
                             "[MoveOut]=?,[MOReason]=?,[MODetail]=?,[Maintained]=?,[MaintainedBy]=? "
                             "WHERE ([Tenant_ID]=?) AND ([Unit_ID]=?);"));
    household::appendDate(c, QStringLiteral("TenDate"), storedDate(t.TenDate));
    c.appendTinyInt(QStringLiteral("Status"), t.Status);
    household::appendDate(c, QStringLiteral("StatusChange"), storedDate(t.StatusChange));
    c.appendFlag(QStringLiteral("IsMarketRent"), t.IsMarketRent != 0);
    household::appendDate(c, QStringLiteral("MoveIn"), storedDate(t.MoveIn));
    household::appendDate(c, QStringLiteral("MoveOut"), storedDate(t.MoveOut));
    // No reason is passed on as -1, and orNone turns a Null into -1 when reading, so both come
    // back as none.
    c.appendSmallInt(QStringLiteral("MOReason"), t.MOReason);
    c.appendText(QStringLiteral("MODetail"), t.MODetail, widths::MODetail);
    household::appendStamps(c, false, login);
    c.appendInteger(QStringLiteral("Tenant_ID"), t.Tenant_ID);
    c.appendInteger(QStringLiteral("Unit_ID"), t.Unit_ID);
    return household::executeOne(c, QStringLiteral("tenancy"));
}

}

// Opens no transaction of its own: if the tenancy update fails after the tenant update, only a
// transaction held by the caller keeps the two together. Neither statement sets a rent column, so
// the market rent that readRow may put into Rent is not stored from here.
bool writeTenantRows(data::Connection &connection, const TenantInfo &info, const QString &login)
{
    return updateTenantRow(connection, info, login) && updateTenancyRow(connection, info, login);
}

namespace {

TenancyWritten saveTenantOnce(data::Connection &connection, const TenantInfo &read, const TenantInfo &info,
                              const QString &login, const QDate &today, const std::optional<ScheduleSave> &schedule)
{
    TenancyWritten result;
    // Its names are what documents keep copies of.
    data::LockingTransaction transaction(connection, data::LockingTransaction::Copies::Rewritten);
    if (!transaction.isActive())
        return result;
    // A tenancy always has its person; a key of 0 would insert a stray one.
    TenantInfo person = info;
    // Written inside the same transaction as the tenancy, so changed names and changed dates are
    // committed together or not at all.
    if (person.Contact_ID == 0 || !household::writeContactRow(connection, person, login))
        return result;
    // Has to be read before writeTenancy changes the row, because shiftJoinedMove below needs the
    // tenancy as it was beside the one now stored. Only a failed read stops the save here.
    TenantInfo before;
    if (readTenant(connection, info.Tenant_ID, info.Unit_ID, &before) == TenantRead::Failed)
        return result;
    // Replaces the whole result, so moveInAfter, moveChanged and schedule can be filled only after
    // this call.
    result = writeTenancy(connection, read, info, login, today);
    // A move-in or move-out where a move joins two tenancies changes the move itself.
    if (result.write == TenancyWrite::Written) {
        // NotJoined and Shifted go on, the latter telling the caller through moveChanged that the
        // move was altered too. The other outcomes overwrite the Written left by writeTenancy and
        // return ahead of the commit, so the tenancy row just written is not committed either.
        switch (moving::shiftJoinedMove(connection, before, result.stored, &result.moveInAfter)) {
        case moving::JoinedMove::NotJoined:
            break;
        case moving::JoinedMove::Shifted:
            result.moveChanged = true;
            break;
        case moving::JoinedMove::TooEarly:
            result.write = TenancyWrite::MoveInTooEarly;
            return result;
        case moving::JoinedMove::ScheduleChanged:
            result.write = TenancyWrite::ScheduleChanged;
            return result;
        case moving::JoinedMove::Failed:
            result.write = TenancyWrite::Failed;
            return result;
        }
    }
    // Runs last, once the tenancy and any joined move are settled. Without a schedule the save
    // goes straight to the commit.
    if (result.write == TenancyWrite::Written && schedule) {
        // A schedule reported as Changed gets its own outcome, so the caller can tell it from a
        // plain failure; everything else but Written counts as Failed.
        switch (writeSchedule(connection, info.Tenant_ID, info.Unit_ID, schedule->read, schedule->change, &result.schedule)) {
        case ScheduleWrite::Written:
            break;
        case ScheduleWrite::Changed:
            result.write = TenancyWrite::ScheduleChanged;
            return result;
        default:
            result.write = TenancyWrite::Failed;
            return result;
        }
    }
    // A refusal from writeTenancy also arrives here and skips the commit. A commit that fails
    // turns Written into Failed, so the caller is not told of a save that did not happen.
    if (result.write == TenancyWrite::Written && !transaction.commit())
        result.write = TenancyWrite::Failed;
    return result;
}

}

// Hands the attempt to runWrite and returns its outcome. Each run of the lambda overwrites result,
// so the caller gets the outcome of the last one.
TenancyWritten saveTenant(data::Connection &connection, const TenantInfo &read, const TenantInfo &info,
                          const QString &login, const QDate &today, const std::optional<ScheduleSave> &schedule)
{
    TenancyWritten result;
    data::runWrite(connection, data::CopiesWrite::Rename, [&] {
        result = saveTenantOnce(connection, read, info, login, today, schedule);
        // Only Failed is reported as an unsuccessful write. Refusals such as MoveInTooEarly or
        // ScheduleChanged are answers for the user, so they count as finished here and reach the
        // caller through result.
        return result.write != TenancyWrite::Failed;
    });
    return result;
}

}
