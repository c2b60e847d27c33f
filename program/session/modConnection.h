#pragma once

class QWidget;

#include <QString>
#include <optional>

// Reads a settings text as a truth value the way the settings were always written:
// "True"/"False" in any case, or a number (non-zero is true). Anything else: nothing.
std::optional<bool> Setting_Bool(const QString &text);

// Opens g_cnnDatabase on the company of slot `slotNumber` (1 to 5). After true the
// connection is open and "DSN" and "DBName" are saved; after false the user has been told
// (except for a slot without a data source) and no connection is open. Its boxes stand over `window`.
bool Open_Connection(int slotNumber, QWidget *window = nullptr);
