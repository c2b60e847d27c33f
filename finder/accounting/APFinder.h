#pragma once

#include <QObject>
#include <QString>

namespace accounting { class xapiSession; }

// Looks a code up in the accounting package through the caller's signed-on session: create
// one per lookup, call one FindAP_ method (it shows a modal dialog), then read the chosen
// code from Result1 and its description from Result2. A lookup without a choice leaves both
// as they were, so a new object's blank Result1 means nothing was chosen.
class APFinder : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Result1 READ Result1 WRITE setResult1)
    Q_PROPERTY(QString Result2 READ Result2 WRITE setResult2)
public:
    explicit APFinder(QObject *parent = nullptr);

    QString Result1() const { return m_result1; }
    void setResult1(const QString &value) { m_result1 = value; }
    QString Result2() const { return m_result2; }
    void setResult2(const QString &value) { m_result2 = value; }

    // pType 1 starts at the customer number pSeed, 2 lists names containing it; others list all.
    void FindAP_Customer(accounting::xapiSession *pSess, const bool &pWinXP, const qint16 &pType,
                         const QString &pSeed = QString());
    void FindAP_TermsCode(accounting::xapiSession *pSess, const bool &pWinXP);
    void FindAP_VendTermsCode(accounting::xapiSession *pSess, const bool &pWinXP);
    void FindAP_CustAccountSet(accounting::xapiSession *pSess, const bool &pWinXP);
    void FindAP_VendAccountSet(accounting::xapiSession *pSess, const bool &pWinXP);
    void FindAP_GroupCode(accounting::xapiSession *pSess, const bool &pWinXP);
    void FindAP_VendGroupCode(accounting::xapiSession *pSess, const bool &pWinXP);
    void FindAP_TaxGroup(accounting::xapiSession *pSess, const bool &pWinXP, const QString &pCurrency);
    void FindAP_BankCode(accounting::xapiSession *pSess, const bool &pWinXP);
    void FindAP_GLAccount(accounting::xapiSession *pSess, const bool &pWinXP);
    // pRegistry is accepted for the callers' sake and not used.
    void FindAP_TaxClass(accounting::xapiSession *pSess, const QString &pRegistry, const bool &pWinXP,
                         const QString &pAuthority, const qint16 &pCType, const qint16 &pCAxis);

private:
    struct Lookup;
    void run(accounting::xapiSession *pSess, bool pWinXP, const Lookup &lookup);

    QString m_result1;
    QString m_result2;
};
