#include "configure/Configure.h"

#include "configure/frmConnect.h"
#include "configure/frmAutoNum.h"
#include "configure/frmDefaultNew.h"
#include "configure/frmIncome.h"
#include "configure/frmOptFields.h"
#include "configure/frmProrated.h"
#include "configure/frmScale.h"
#include "configure/frmSecurity.h"
#include "common/CurrentError.h"
#include "configure/modGeneral.h"
#include "platform/settings/UserSettings.h"

namespace {

void store(data::Connection *connection, bool xpStyle)
{
    m_cnnDatabase = connection;
    m_blnXPStyle = xpStyle;
}

// The table dialogs work on the caller's connection; without one there is nothing to show.
template <typename Dialog, typename... Args>
void showTableDialog(data::Connection *connection, const char *location, Args... args)
{
    if (!connection) {
        cfgErrorMessenger(ErrorNumbers::ObjectNotSet, QStringLiteral("The company database is not open."),
                          QLatin1String(location));
        return;
    }
    Dialog dialog(*connection, args...);
    dialog.exec();
}

bool readsTrue(const QString &text)
{
    const QString value = text.trimmed();
    if (value.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool isNumber = false;
    const int number = value.toInt(&isNumber);
    return isNumber ? number != 0 : true;
}

}

Configure::Configure(QObject *parent) : QObject(parent) {}

void Configure::Show_Defaults(accounting::xapiSession *pSess, data::Connection *pConn, bool pWinXP, int userLevel)
{
    if (!Check_ConfigurationLevel(userLevel))
        return;
    m_objSession = pSess;
    store(pConn, pWinXP);
    Get_Defaults();
    Get_MSDeductible();
    ChargeRevenueAccounts();
    frmDefaultNew dialog;
    dialog.exec();
}

void Configure::Show_AutoNum(data::Connection *pConn, bool pWinXP, int userLevel)
{
    if (!Check_ConfigurationLevel(userLevel))
        return;
    store(pConn, pWinXP);
    showTableDialog<frmAutoNum>(pConn, "Configure.Show_AutoNum", pWinXP);
}

void Configure::Show_OptionalFields(data::Connection *pConn, bool pWinXP, WhichFields pOptField, int userLevel)
{
    if (!Check_ConfigurationLevel(userLevel))
        return;
    store(pConn, pWinXP);
    showTableDialog<frmOptFields>(pConn, "Configure.Show_OptionalFields", static_cast<int>(pOptField), pWinXP);
}

void Configure::Show_ConnectInfo(accounting::xapiSession *pSess, data::Connection *pConn, bool pWinXP, int userLevel)
{
    // Before sign-on nobody can be checked; the dialog is open then only while the settings are
    // still missing, as the sign-on window asks for them.
    const bool settingUp = userLevel == NotSignedOn
        && readsTrue(UserSettings::value(QStringLiteral("ConnectInfo"), QStringLiteral("ConnectDB"),
                                         QStringLiteral("True")));
    if (!settingUp && !Check_ConfigurationLevel(userLevel == NotSignedOn ? 2 : userLevel))
        return;
    m_objSession = pSess;
    store(pConn, pWinXP);
    frmConnect dialog;
    dialog.exec();
}

void Configure::Show_Security(data::Connection *pConn, bool pWinXP, int userLevel, qint32 pUserID)
{
    if (!Check_ConfigurationLevel(userLevel))
        return;
    store(pConn, pWinXP);
    showTableDialog<frmSecurity>(pConn, "Configure.Show_Security", pUserID, userLevel, pWinXP);
}

void Configure::Show_ProratedRent(data::Connection *pConn, bool pWinXP, int userLevel)
{
    if (!Check_ConfigurationLevel(userLevel))
        return;
    store(pConn, pWinXP);
    showTableDialog<frmProrated>(pConn, "Configure.Show_ProratedRent", pWinXP);
}

void Configure::Show_IncomeFields(data::Connection *pConn, bool pWinXP, int userLevel)
{
    if (!Check_ConfigurationLevel(userLevel))
        return;
    store(pConn, pWinXP);
    showTableDialog<frmIncome>(pConn, "Configure.Show_IncomeFields", pWinXP);
}

void Configure::Show_Scales(data::Connection *pConn, bool pWinXP, WhichScale pSacle, int userLevel)
{
    if (!Check_ConfigurationLevel(userLevel))
        return;
    store(pConn, pWinXP);
    showTableDialog<frmScale>(pConn, "Configure.Show_Scales", static_cast<int>(pSacle), pWinXP);
}
