/*
 * Gives the host program its way into the configuration dialogs. Each Show method first checks the
 * user level, then puts the caller's connection and style into the library's globals, where the
 * dialogs and finders pick them up. Only Show_Defaults and Show_ConnectInfo also replace the
 * accounting session; the other methods leave the one already held.
 */
#include "configure/Configure.h"

#include "configure/frmConnect.h"
#include "configure/frmDefaultNew.h"
#include "configure/modGeneral.h"
#include "platform/settings/UserSettings.h"

namespace {

// Only the pointer is kept, so the connection must outlive whatever in the library still uses it.
void store(data::Connection *connection, bool xpStyle)
{
    m_cnnDatabase = connection;
    m_blnXPStyle = xpStyle;
}

// Stands in for the configuration-table dialogs that are built beside this class; each call
// below is pointed at its dialog when that lands.
void showTableDialogPlaceholder(const char *dialog, int member = -1)
{
    Q_UNUSED(dialog)
    Q_UNUSED(member)
}

// Anything that is neither "False", in whatever case, nor a number equal to zero reads as true:
// "0" is false, while "-1" and "yes" are true.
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

// A refused level returns before the globals are touched, so they keep the values of the previous
// call.
void Configure::Show_Defaults(accounting::xapiSession *pSess, data::Connection *pConn, bool pWinXP, int userLevel)
{
    if (!Check_ConfigurationLevel(userLevel))
        return;
    // The session and connection go into the globals before the three loading calls, which take no
    // arguments, and those run before the dialog is built.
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
    showTableDialogPlaceholder("frmAutoNum");
}

void Configure::Show_OptionalFields(data::Connection *pConn, bool pWinXP, WhichFields pOptField, int userLevel)
{
    if (!Check_ConfigurationLevel(userLevel))
        return;
    store(pConn, pWinXP);
    showTableDialogPlaceholder("frmOptFields", pOptField);
}

void Configure::Show_ConnectInfo(accounting::xapiSession *pSess, data::Connection *pConn, bool pWinXP, int userLevel)
{
    // Before sign-on nobody can be checked; the dialog is open then only while the settings are
    // still missing, as the sign-on window asks for them.
    const bool settingUp = userLevel == NotSignedOn
        && readsTrue(UserSettings::value(QStringLiteral("ConnectInfo"), QStringLiteral("ConnectDB"),
                                         QStringLiteral("True")));
    // A signed-on user is checked whatever the setting says, as settingUp needs the level
    // NotSignedOn. When nobody is signed on and the setting reads false, the check is made with 2
    // in place of -1.
    if (!settingUp && !Check_ConfigurationLevel(userLevel == NotSignedOn ? 2 : userLevel))
        return;
    m_objSession = pSess;
    store(pConn, pWinXP);
    // The dialog is built only after the globals are set, and exec holds the caller until it is
    // closed.
    frmConnect dialog;
    dialog.exec();
}

void Configure::Show_Security(data::Connection *pConn, bool pWinXP, int userLevel)
{
    if (!Check_ConfigurationLevel(userLevel))
        return;
    store(pConn, pWinXP);
    showTableDialogPlaceholder("frmSecurity");
}

void Configure::Show_ProratedRent(data::Connection *pConn, bool pWinXP, int userLevel)
{
    if (!Check_ConfigurationLevel(userLevel))
        return;
    store(pConn, pWinXP);
    showTableDialogPlaceholder("frmProrated");
}

void Configure::Show_IncomeFields(data::Connection *pConn, bool pWinXP, int userLevel)
{
    if (!Check_ConfigurationLevel(userLevel))
        return;
    store(pConn, pWinXP);
    showTableDialogPlaceholder("frmIncome");
}

void Configure::Show_Scales(data::Connection *pConn, bool pWinXP, WhichScale pSacle, int userLevel)
{
    if (!Check_ConfigurationLevel(userLevel))
        return;
    store(pConn, pWinXP);
    showTableDialogPlaceholder("frmScale", pSacle);
}
