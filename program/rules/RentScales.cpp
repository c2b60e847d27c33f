/*
 * Loads the rent scales and the marital statuses that allow a deduction from stored procedures
 * into globals. The two read functions do the database work and just return false on failure; the
 * Get functions call them, report failures and decide what happens to the global data.
 * Load_RentTables runs these loads, and Valid_MSDeductible then answers from memory, giving false
 * for every status while the set is empty.
 */
#include "program/rules/RentScales.h"

#include "common/CurrentError.h"
#include "platform/data/Command.h"
#include "common/Messengers.h"
#include "common/CurrentError.h"

RentScale g_arrODSPScale;
RentScale g_arrOWSingleScale;
RentScale g_arrOWOtherScale;
QSet<qint32> g_rsDeductibles;

namespace {

QString scaleProcedure(qint32 whichScale)
{
    // The empty default marks an unknown scale; readScale and Get_Scales both test for it before
    // touching the database.
    switch (whichScale) {
    case scaleODSP: return QStringLiteral("sprODSPScale");
    case scaleOWSingle: return QStringLiteral("sprOWSingleScale");
    case scaleOWOther: return QStringLiteral("sprOWOtherScale");
    default: return QString();
    }
}

}

bool readScale(data::Connection &connection, qint32 whichScale, RentScale *scale)
{
    // Cleared before anything can fail, so a false result leaves an empty list and a reused list
    // never mixes two scales.
    scale->clear();
    const QString procedure = scaleProcedure(whichScale);
    if (procedure.isEmpty())
        return false;
    data::Command command(connection);
    command.setProcedure(procedure);
    data::Recordset rows;
    if (!command.execute(&rows))
        return false;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        ScaleEntry entry;
        entry.ID = rows.field(QStringLiteral("ID")).toInt();
        entry.Individuals = rows.field(QStringLiteral("Individuals")).toText();
        entry.Rent = rows.field(QStringLiteral("Rent")).toCurrency();
        entry.Income = rows.field(QStringLiteral("Income")).toCurrency();
        scale->append(entry);
    }
    return true;
}

bool readDeductibles(data::Connection &connection, QSet<qint32> *ids)
{
    ids->clear();
    data::Command command(connection);
    command.setProcedure(QStringLiteral("sprDedMaritalStatus"));
    data::Recordset rows;
    if (!command.execute(&rows))
        return false;
    // With no rows the loop is skipped and the result is still true: an empty set is a valid
    // answer, not a failure.
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        ids->insert(rows.field(QStringLiteral("ID")).toInt());
    return true;
}

void Get_Scales(data::Connection &connection, RentScale &scale, qint32 whichScale)
{
    const QString location = QStringLiteral("modGeneral.Get_Scales");
    // Tested here because readScale returns the same false for an unknown scale and for a failed
    // query. Scale 3, for example, gets the invalid call message instead of a database report.
    if (scaleProcedure(whichScale).isEmpty()) {
        ErrorMessenger(ErrorNumbers::InvalidCall,
                       QStringLiteral("Invalid procedure call or argument (scale %1)").arg(whichScale), location);
        return;
    }
    // readScale empties its target first, so the rows go into a local list; the caller's scale is
    // replaced only once rows have arrived.
    RentScale read;
    if (!readScale(connection, whichScale, &read)) {
        ErrorADO(connection, location);
        return;
    }
    if (!read.isEmpty())
        scale = read;
}

void Get_MSDeductible(data::Connection &connection)
{
    g_rsDeductibles.clear();
    if (!readDeductibles(connection, &g_rsDeductibles))
        ErrorADO(connection, QStringLiteral("modGeneral.Get_MSDeductible"));
}

bool Valid_MSDeductible(qint32 maritalStatusId)
{
    return g_rsDeductibles.contains(maritalStatusId);
}

void Load_RentTables(data::Connection &connection)
{
    Get_MSDeductible(connection);
    Get_Scales(connection, g_arrODSPScale, scaleODSP);
    Get_Scales(connection, g_arrOWSingleScale, scaleOWSingle);
    Get_Scales(connection, g_arrOWOtherScale, scaleOWOther);
}
