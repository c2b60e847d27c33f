/*
 * Keeps the shared copy of the company's Defaults row in g_rsDefaults. Get_Defaults replaces the
 * copy whole from the database, Defaults_AccMethod reads only the copy, and Save_ImputedRate
 * writes one column and then reloads so that the copy follows.
 */
#include "program/session/modDefaults.h"

#include "common/Messengers.h"
#include "platform/data/Command.h"
#include "program/session/modGlobal.h"

void Get_Defaults()
{
    // Emptied first, so a failed reload leaves no row of an earlier company behind.
    g_rsDefaults = data::Recordset();
    if (!g_cnnDatabase) {
        ErrorMessenger(data::GenericFailure, QStringLiteral("There is no database connection."),
                       QStringLiteral("modGeneral.Get_Defaults"));
        return;
    }
    data::Command command(*g_cnnDatabase);
    command.setProcedure(QStringLiteral("sprDefaults"));
    data::Recordset row;
    if (!command.execute(&row)) {
        data::Errors &errors = g_cnnDatabase->errors();
        ErrorADO(errors.isEmpty() ? data::GenericFailure : errors.item(0).number,
                 errors.isEmpty() ? QString() : errors.item(0).description,
                 QStringLiteral("modGeneral.Get_Defaults"), &errors);
        return;
    }
    if (!row.isEmpty())
        row.moveFirst();
    g_rsDefaults = row;
}

std::optional<int> Defaults_AccMethod()
{
    if (g_rsDefaults.isEmpty() || g_rsDefaults.eof())
        return std::nullopt;
    // A row without the column is treated like a null value: both give -1.
    const data::Field method = g_rsDefaults.field(QStringLiteral("G_AccMethod"));
    if (!method.exists() || method.isNull())
        return -1;
    return method.toInt();
}

bool Save_ImputedRate(double rate)
{
    // The connection must exist before the call, as it is dereferenced at once.
    data::Command update(*g_cnnDatabase);
    update.setText(QStringLiteral("UPDATE [Defaults] SET [G_Imputed] = ? WHERE [ID] = 1;"));
    update.appendDouble(QStringLiteral("G_Imputed"), rate);
    if (!update.execute()) {
        data::Errors &errors = g_cnnDatabase->errors();
        ErrorADO(errors.isEmpty() ? data::GenericFailure : errors.item(0).number,
                 errors.isEmpty() ? QString() : errors.item(0).description,
                 QStringLiteral("frmMDI.mnuFileImputed_Click"), &errors);
        // The copy is left as it was, since the update did not go through.
        return false;
    }
    Get_Defaults();
    return true;
}
