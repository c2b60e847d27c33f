#include "program/documents/DocumentScreens.h"

#include "program/session/modGlobal.h"
#include "report/Report.h"

namespace documents {

int companyDateFormat()
{
    return g_rsDefaults.isEmpty() ? 0 : g_rsDefaults[QStringLiteral("G_DateFormat")].toInt();
}

Report &reportLibrary()
{
    if (!g_objReport)
        g_objReport = std::make_unique<Report>();
    return *g_objReport;
}

}
