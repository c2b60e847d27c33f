#pragma once

#include <QDate>
#include <QObject>
#include <QString>

namespace accounting { class xapiSession; }
namespace data { class Connection; class Recordset; }

// The report library's one public class: reports, receipts, invoices and their settings.
// It keeps nothing itself; what a call hands over lives in the library's shared state.
class Report : public QObject
{
    Q_OBJECT
public:
    explicit Report(QObject *parent = nullptr);
    // Lets go of the caller's session and connection without closing them, and closes every
    // window of the library (selector, previews, viewer, settings): the caller's user is
    // leaving, and every later call hands over its own.
    void Release_Session();

    void Open_Reports(accounting::xapiSession *pSess, data::Connection *pConn, int pGroup, bool pWinXP,
                      int pSecurity, int pOptCode, qint32 pUserID);
    void Show_Printer(data::Connection *pConn, bool pDefault, qint32 pUserID);
    void Show_Export(data::Connection *pConn, qint32 pUserID);
    void Close_Reports();

    void Print_OfferSheet(accounting::xapiSession *pSess, data::Connection *pConn, qint32 pOfferID, int pOWType,
                          qint32 pUserID);
    // pType becomes the statement kind (34, 35) when the user's receipts carry the statement.
    void Print_Receipt(accounting::xapiSession *pSess, data::Connection *pConn, qint32 pRecID, int &pType,
                       qint32 pUserID);
    void Print_Invoice(accounting::xapiSession *pSess, data::Connection *pConn, qint32 pInvID, int pType,
                       qint32 pUserID, const QDate &pDate = QDate());
    void Print_Export(accounting::xapiSession *pSess, data::Connection *pConn, qint32 pBatchID, int pType,
                      qint32 pUserID);
    void Print_RentMonth(accounting::xapiSession *pSess, data::Connection *pConn, const QString &pMonth,
                         qint32 pUserID);
    void Print_RentMonthRS(accounting::xapiSession *pSess, data::Connection *pConn, const QString &pMonth,
                           data::Recordset &pRS, qint32 pUserID);
    void Print_TenantLedger(accounting::xapiSession *pSess, data::Connection *pConn, qint32 pTenantID,
                            qint32 pUserID);
};
