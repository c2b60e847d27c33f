#include "program/rules/RentScales.h"

#include "common/Messengers.h"
#include "platform/data/Command.h"

RentScale g_arrODSPScale;
RentScale g_arrOWSingleScale;
RentScale g_arrOWOtherScale;
QSet<qint32> g_rsDeductibles;

bool readDeductibles(data::Connection &connection, QSet<qint32> *ids)
{
    ids->clear();
    data::Command command(connection);
    command.setProcedure(QStringLiteral("sprDedMaritalStatus"));
    data::Recordset rows;
    if (!command.execute(&rows))
        return false;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        ids->insert(rows.field(QStringLiteral("ID")).toInt());
    return true;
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
