#pragma once

#include "finder/own-data/FinderKinds.h"

#include <QDate>
#include <QObject>
#include <QString>

namespace accounting { class xapiSession; }
namespace data { class Connection; }

// The own-data finder's one public class: a paged lookup over the company database.
// Create one per lookup, call one Find_ method (it returns when the user has closed the
// dialog) and read the chosen record from the results. ResultID is greater than 0 for
// a choice and -1 when the dialog closed without one. The accounting session is taken
// for the libraries' common calling convention only; the connection stays the caller's.
class VUVorevu : public QObject
{
    Q_OBJECT
public:
    explicit VUVorevu(QObject *parent = nullptr);

    QString Result1() const { return m_result1; }
    void setResult1(const QString &value) { m_result1 = value; }
    float ResultAmt() const { return m_resultAmt; }
    void setResultAmt(float value) { m_resultAmt = value; }
    qint32 ResultID() const { return m_resultID; }
    void setResultID(qint32 value) { m_resultID = value; }
    qint32 ResultID2() const { return m_resultID2; }
    void setResultID2(qint32 value) { m_resultID2 = value; }
    QString Result2() const { return m_result2; }
    void setResult2(const QString &value) { m_result2 = value; }
    QString Result3() const { return m_result3; }
    void setResult3(const QString &value) { m_result3 = value; }
    double ResultDbl() const { return m_resultDbl; }
    void setResultDbl(double value) { m_resultDbl = value; }

    void Find_MaritalStatus(accounting::xapiSession *pSess, data::Connection &pConn, bool pWinXP);
    void Find_OptionalPropFloor(accounting::xapiSession *pSess, data::Connection &pConn, bool pWinXP);
    void Find_Tenant(accounting::xapiSession *pSess, data::Connection &pConn, bool pWinXP, MSFindWhat pFind,
                     bool pShowpast = false);
    void Find_Applicant(accounting::xapiSession *pSess, data::Connection &pConn, bool pWinXP);
    void Find_Invoice(accounting::xapiSession *pSess, data::Connection &pConn, bool pWinXP, MSFindWhat pFind, qint32 pID);
    void Find_Receipt(accounting::xapiSession *pSess, data::Connection &pConn, bool pWinXP, MSFindWhat pFind, qint32 pID);
    void Find_Contact(accounting::xapiSession *pSess, data::Connection &pConn, bool pWinXP);
    void Find_PropertyOffer(accounting::xapiSession *pSess, data::Connection &pConn, bool pWinXP, qint32 pApplID,
                            const QString &pWLProperty, const QString &pWLMunicipality, const QString &pWLUnitType,
                            const QDate &pWLMoveIn, qint32 pWLFloor);
    void Find_UnitOffer(accounting::xapiSession *pSess, data::Connection &pConn, bool pWinXP, qint32 pApplID,
                        qint32 pPropID, const QString &pProperty, const QString &pWLUnitType, const QDate &pWLMoveIn,
                        qint32 pWLFloor);
    void Find_ApplyDocuments(accounting::xapiSession *pSess, data::Connection &pConn, bool pWinXP, qint32 pTentID);
    void Find_Property(accounting::xapiSession *pSess, data::Connection &pConn, bool pWinXP, MSFindWhat pFind);
    void Find_ChargeType(accounting::xapiSession *pSess, data::Connection &pConn, bool pWinXP);

private:
    // Which library results a method passes on.
    enum Copy { CopyID = 1, CopyID2 = 2, CopyText = 4, CopyAmount = 8 };
    struct Lookup;
    void run(data::Connection &connection, bool xpStyle, const Lookup &lookup, int copies);
    void Reset_ClassResults();

    QString m_result1;
    float m_resultAmt = 0.0f;
    qint32 m_resultID = 0;
    qint32 m_resultID2 = 0;
    QString m_result2;
    QString m_result3;
    double m_resultDbl = 0.0;
};
