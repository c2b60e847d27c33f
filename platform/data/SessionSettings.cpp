#include "platform/data/SessionSettings.h"

namespace data {

QStringList sqliteSessionSettings()
{
    // A statement that writes many rows inside a longer transaction keeps the pages it may
    // have to put back in memory, not in a temporary file (a file write per page), and a page
    // cache of 16 MB holds a month's rent run without spilling it to the log and reading it
    // back before the commit.
    return {QStringLiteral("PRAGMA journal_mode=WAL"), QStringLiteral("PRAGMA foreign_keys=ON"),
            QStringLiteral("PRAGMA temp_store=MEMORY"), QStringLiteral("PRAGMA cache_size=-16384")};
}

QString reportReadSettings()
{
    return QStringLiteral("SELECT set_config('plan_cache_mode', 'force_custom_plan', true), "
                          "set_config('work_mem', '64MB', true)");
}

}
