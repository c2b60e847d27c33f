#pragma once

#include <QObject>

namespace accounting { class xapiSession; }
namespace data { class Connection; }

// The configuration library's one public class. Each method keeps the caller's objects in the
// library's globals and shows one modal dialog; the signed-on user level is checked again here,
// because the menus are not the only way in.
class Configure : public QObject
{
    Q_OBJECT
public:
    enum WhichFields : qint32 { eOFProperty = 0, eOFUnit = 1 };
    Q_ENUM(WhichFields)
    enum WhichScale : qint32 { eScODSP = 0, eScOWSingle = 1, eScOWOther = 2 };
    Q_ENUM(WhichScale)

    // The level given by the sign-on window while it asks for the connection settings, before
    // anybody has signed on.
    static constexpr int NotSignedOn = -1;

    explicit Configure(QObject *parent = nullptr);

    void Show_Defaults(accounting::xapiSession *pSess, data::Connection *pConn, bool pWinXP, int userLevel);
    void Show_AutoNum(data::Connection *pConn, bool pWinXP, int userLevel);
    void Show_OptionalFields(data::Connection *pConn, bool pWinXP, WhichFields pOptField, int userLevel);
    // Open to NotSignedOn only while the per-user setting ConnectInfo\ConnectDB reads true.
    void Show_ConnectInfo(accounting::xapiSession *pSess, data::Connection *pConn, bool pWinXP, int userLevel);
    void Show_Security(data::Connection *pConn, bool pWinXP, int userLevel);
    void Show_ProratedRent(data::Connection *pConn, bool pWinXP, int userLevel);
    void Show_IncomeFields(data::Connection *pConn, bool pWinXP, int userLevel);
    void Show_Scales(data::Connection *pConn, bool pWinXP, WhichScale pSacle, int userLevel);
};
