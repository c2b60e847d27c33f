/*
 * Runs one lookup per public call. Each Find_ method describes its search in a form record and
 * names, as flags, the results it passes on; run() then clears old results, prepares the shared
 * state, shows the modal dialog and copies the flagged results into this object. Results without a
 * flag keep the zero or empty value set by the reset.
 */
#include "finder/own-data/VUVorevu.h"

#include "finder/own-data/FinderQuery.h"
#include "finder/own-data/FinderState.h"
#include "finder/own-data/frmVUVorevu.h"

using namespace finder;

// Defined here so that the public header needs only a forward declaration and not the dialog's
// types.
struct VUVorevu::Lookup
{
    FormVariables form;
};

VUVorevu::VUVorevu(QObject *parent) : QObject(parent) {}

// Clears this object's copies and the shared ones together, so a choice from an earlier lookup
// cannot show up in this one.
void VUVorevu::Reset_ClassResults()
{
    m_resultID = 0;
    m_resultID2 = 0;
    m_result1.clear();
    m_result2.clear();
    m_result3.clear();
    m_resultAmt = 0.0f;
    m_resultDbl = 0.0;
    Reset_Results();
}

void VUVorevu::run(data::Connection &connection, bool xpStyle, const Lookup &lookup, int copies)
{
    Reset_ClassResults();
    LibraryState &s = state();
    // The order matters: Get_Defaults reads through this connection, and the dialog's constructor
    // reads the date format that Get_Defaults loads.
    s.connection = &connection;
    Get_Defaults();
    s.xpStyle = xpStyle;
    {
        // A fresh dialog per lookup, with no owner window.
        frmVUVorevu dialog(lookup.form);
        // The return code is not needed: closing without a choice leaves -1 in the shared
        // resultID.
        dialog.exec();
    }
    // The flags are bits, so CopyID | CopyText is 1 + 4 = 5 and passes two of the tests below.
    if (copies & CopyID)
        m_resultID = s.resultID;
    if (copies & CopyID2)
        m_resultID2 = s.resultID2;
    if (copies & CopyText)
        m_result1 = s.result1;
    if (copies & CopyAmount)
        m_resultDbl = s.resultDbl;
}

namespace {
// The other form fields keep their defaults; callers fill in what their kind needs.
FormVariables kindOnly(int kind)
{
    FormVariables f;
    f.findWhat = kind;
    return f;
}
}

void VUVorevu::Find_MaritalStatus(accounting::xapiSession *, data::Connection &pConn, bool pWinXP)
{
    run(pConn, pWinXP, {kindOnly(eFindMSDeductible)}, CopyID);
}

void VUVorevu::Find_OptionalPropFloor(accounting::xapiSession *, data::Connection &pConn, bool pWinXP)
{
    run(pConn, pWinXP, {kindOnly(eFindOptPropFloor)}, CopyID | CopyText);
}

void VUVorevu::Find_Tenant(accounting::xapiSession *, data::Connection &pConn, bool pWinXP, MSFindWhat pFind, bool pShowpast)
{
    Lookup l{kindOnly(pFind)};
    // Decides which tenant statuses the dialog lists.
    l.form.showPast = pShowpast;
    run(pConn, pWinXP, l, CopyID | CopyID2 | CopyText);
}

void VUVorevu::Find_Applicant(accounting::xapiSession *, data::Connection &pConn, bool pWinXP)
{
    run(pConn, pWinXP, {kindOnly(eFindApplicant)}, CopyID);
}

// pFind is used as given, so the caller is responsible for passing a kind that fits.
void VUVorevu::Find_Invoice(accounting::xapiSession *, data::Connection &pConn, bool pWinXP, MSFindWhat pFind, qint32 pID)
{
    Lookup l{kindOnly(pFind)};
    l.form.tenantID = pID;
    run(pConn, pWinXP, l, CopyID);
}

void VUVorevu::Find_Receipt(accounting::xapiSession *, data::Connection &pConn, bool pWinXP, MSFindWhat pFind, qint32 pID)
{
    Lookup l{kindOnly(pFind)};
    l.form.tenantID = pID;
    run(pConn, pWinXP, l, CopyID);
}

void VUVorevu::Find_Contact(accounting::xapiSession *, data::Connection &pConn, bool pWinXP)
{
    run(pConn, pWinXP, {kindOnly(eFindContact)}, CopyID);
}

// The search values are handed to the dialog unchanged.
void VUVorevu::Find_PropertyOffer(accounting::xapiSession *, data::Connection &pConn, bool pWinXP, qint32 pApplID,
                                  const QString &pWLProperty, const QString &pWLMunicipality, const QString &pWLUnitType,
                                  const QDate &pWLMoveIn, qint32 pWLFloor)
{
    Lookup l{kindOnly(eFindOfferProp)};
    l.form.applicantID = pApplID;
    l.form.property = pWLProperty;
    l.form.municipality = pWLMunicipality;
    l.form.unitType = pWLUnitType;
    l.form.moveIn = pWLMoveIn;
    l.form.floor = pWLFloor;
    run(pConn, pWinXP, l, CopyID | CopyText);
}

void VUVorevu::Find_UnitOffer(accounting::xapiSession *, data::Connection &pConn, bool pWinXP, qint32 pApplID,
                              qint32 pPropID, const QString &pProperty, const QString &pWLUnitType,
                              const QDate &pWLMoveIn, qint32 pWLFloor)
{
    Lookup l{kindOnly(eFindOfferUnit)};
    l.form.applicantID = pApplID;
    l.form.propertyID = pPropID;
    // The dialog puts this text in front of its window title.
    l.form.property = pProperty;
    l.form.unitType = pWLUnitType;
    l.form.moveIn = pWLMoveIn;
    l.form.floor = pWLFloor;
    run(pConn, pWinXP, l, CopyID);
}

void VUVorevu::Find_ApplyDocuments(accounting::xapiSession *, data::Connection &pConn, bool pWinXP, qint32 pTentID)
{
    Lookup l{kindOnly(eFindApplyDocuments)};
    l.form.tenantID = pTentID;
    // Needs all four results: PPID and CNID as the IDs, DocNum as the text and AmtRemaining as the
    // amount.
    run(pConn, pWinXP, l, CopyID | CopyID2 | CopyText | CopyAmount);
}

void VUVorevu::Find_Property(accounting::xapiSession *, data::Connection &pConn, bool pWinXP, MSFindWhat pFind)
{
    run(pConn, pWinXP, {kindOnly(pFind)}, CopyID | CopyText);
}

void VUVorevu::Find_ChargeType(accounting::xapiSession *, data::Connection &pConn, bool pWinXP)
{
    // Passes on only the Name cell; ResultID keeps the 0 from the reset.
    run(pConn, pWinXP, {kindOnly(eFindChargeType)}, CopyText);
}
