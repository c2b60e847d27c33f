#include "program/documents/DocumentScreens.h"

#include "program/session/modGlobal.h"
#include "program/session/frmMDI.h"
#include "report/Report.h"

#include <QTableWidgetItem>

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

QTableWidgetItem *gridPicture(bool set)
{
    auto *item = new QTableWidgetItem;
    item->setTextAlignment(Qt::AlignCenter);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (frmMDI *main = MainWindow()) {
        const int index = set ? 0 : 1;
        if (index < main->imlGridPic.size())
            item->setIcon(main->imlGridPic.at(index));
    }
    item->setData(Qt::UserRole, set);
    return item;
}

}
