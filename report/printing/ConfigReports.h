#pragma once

#include <QString>

// The configuration reports of the report selector's Configuration group: the settings
// tables the configuration dialogs keep, each printed from its own procedure. Export goes
// before preview, neither means print; each reports its own empty result and errors.
namespace modPrint {

void Print_IncomeFields(const QString &path, bool preview, bool exportIt);
void Print_ODSPScale(const QString &path, bool preview, bool exportIt);
// The OW single and other scales side by side.
void Print_OWScales(const QString &path, bool preview, bool exportIt);
// The prorated-rent table: each line the move-out factors of one day beside the move-in
// factors of the mirrored day (first beside last).
void Print_ProHousing(const QString &path, bool preview, bool exportIt);
// The users with their logins and levels; never a password.
void Print_UserList(const QString &path, bool preview, bool exportIt);

// A prorated factor as the table shows it: 0 empty, 1 "Full Rate", else at least one and at
// most five decimals ("2.0", "0.33333").
QString Format_ProratedFactor(float factor);

}
