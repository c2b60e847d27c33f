/*
 * Keeps one process-wide table of print procedures and the selector's two hooks, each built on
 * first use and empty until something is assigned.
 */
#include "report/core/PrintProcedures.h"

#include <QHash>

namespace modReport {

PrintProcedure &Print_Procedure(const QString &name)
{
    static QHash<QString, PrintProcedure> table;
    return table[name];
}

std::function<void()> &Selector_Procedure()
{
    static std::function<void()> open;
    return open;
}

std::function<void()> &Selector_Close()
{
    static std::function<void()> close;
    return close;
}

}
