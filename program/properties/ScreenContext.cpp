/*
 * Gathers the running program's globals into one ScreenContext, so that code given the context
 * need not reach for them itself. The login and the company options are copied once, when
 * fromProgram runs, and later changes to them don't show in that context. The finder callbacks
 * instead read the session, database and style globals at each call. The connection is a borrowed
 * pointer: g_cnnDatabase keeps the object, so the context must not be used after it is gone.
 */
#include "program/properties/ScreenContext.h"

#include "program/rules/modAccpac.h"
#include "program/session/frmMDI.h"
#include "program/session/modGlobal.h"

#include "finder/accounting/APFinder.h"
#include "finder/own-data/VUVorevu.h"

#include <QLabel>

namespace properties {

ScreenContext ScreenContext::fromProgram()
{
    ScreenContext c;
    c.connection = g_cnnDatabase.get();
    c.login = g_strLogin;
    const auto option = [](const char *name) { return g_rsDefaults[QLatin1String(name)]; };
    c.autoSave = option("G_AutoSave").toInt64() != 0;
    // A null option gives 11, while a stored 0 stays 0.
    c.dateFormat = option("G_DateFormat").isNull() ? 11 : static_cast<int>(option("G_DateFormat").toInt64());
    c.provinceId = static_cast<qint32>(option("G_Province_ID").toInt64());
    c.gOption = option("G_Option").value();
    c.otherAccount1 = option("B_OtAcc1").toInt64() != 0;
    c.otherAccount2 = option("B_OtAcc2").toInt64() != 0;
    c.otherAccount1Name = option("B_OA1Name").toText();
    c.otherAccount2Name = option("B_OA2Name").toText();
    c.findProperty = [](QWidget *, int kind) {
        VUVorevu finder;
        // Without a connection the answer is -1, the same as when no property is chosen.
        if (!g_cnnDatabase)
            return qint32(-1);
        finder.Find_Property(g_objSession.get(), *g_cnnDatabase, g_blnXPStyle, static_cast<MSFindWhat>(kind));
        return finder.ResultID();
    };
    c.findAccount = [](QWidget *) {
        APFinder finder;
        finder.FindAP_GLAccount(g_objSession.get(), g_blnXPStyle);
        return std::make_pair(finder.Result1(), finder.Result2());
    };
    c.checkAccount = [](QString &account, QString &description) { return Check_GLAccount(account, description); };
    c.accountDescription = [](const QString &account) { return Return_GLAccountDesc(account); };
    c.statusText = [](const QString &text) {
        // With no main window or no panel 1 the text is dropped.
        if (frmMDI *main = MainWindow(); main && main->panel(1))
            main->panel(1)->setText(text);
    };
    return c;
}

}
