/*
 * Loads a rent scale through the stored procedure its number selects. readScale does the reading
 * and only answers success or failure; Get_Scales wraps it, reports what went wrong and replaces
 * the caller's scale only once a complete, non-empty result is in hand. A number without a
 * procedure is turned away before any command is run.
 */
#include "common/RentTables.h"

#include "common/CurrentError.h"
#include "platform/data/Command.h"

namespace {

QString scaleProcedure(qint32 whichScale)
{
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

void Get_Scales(data::Connection &connection, RentScale &scale, qint32 whichScale, const MessengerStyle &style)
{
    const QString location = QStringLiteral("modGeneral.Get_Scales");
    // readScale answers false for an unknown scale too, but without running a command, so the
    // connection would have no error of this call to report.
    if (scaleProcedure(whichScale).isEmpty()) {
        ErrorMessenger(ErrorNumbers::InvalidCall,
                       QStringLiteral("Invalid procedure call or argument (scale %1)").arg(whichScale), location,
                       style);
        return;
    }
    // readScale clears its target before reading, so a local copy protects the caller's scale from
    // a failed read.
    RentScale read;
    if (!readScale(connection, whichScale, &read)) {
        ErrorADO(connection, location, style);
        return;
    }
    if (!read.isEmpty())
        scale = read;
}
