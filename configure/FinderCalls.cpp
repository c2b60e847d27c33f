/*
 * Opens the finder that belongs to a lookup and hands back the user's choice in one common form.
 * find is the way in: a responder, when set, answers instead; otherwise lookupOf picks the helper
 * for the lookup, and find trims the texts it returns. The helpers take the session, connection
 * and style from the library's globals, which must be set before a lookup is opened.
 */
#include "configure/FinderCalls.h"

#include "configure/modGlobal.h"

#include "finder/accounting/APFinder.h"
#include "finder/own-data/VUVorevu.h"

namespace FinderCalls {

namespace {

// The local static is created on first use, so find and setResponder share one object whichever is
// called first.
std::function<Result(Lookup, const QString &, const QString &)> &responder()
{
    static std::function<Result(Lookup, const QString &, const QString &)> r;
    return r;
}

// Each lookup gets a finder of its own, as the finder library expects.
Result chosen(const APFinder &finder)
{
    // id is not named here and keeps its default of -1, so callers of these lookups go by the
    // code.
    return {finder.Result1(), finder.Result2()};
}

Result groupCode() { APFinder f; f.FindAP_GroupCode(m_objSession, m_blnXPStyle); return chosen(f); }
Result custAccountSet() { APFinder f; f.FindAP_CustAccountSet(m_objSession, m_blnXPStyle); return chosen(f); }
Result termsCode() { APFinder f; f.FindAP_TermsCode(m_objSession, m_blnXPStyle); return chosen(f); }
// The currency is handed to the finder as it came, untrimmed and unchecked.
Result taxGroup(const QString &currency)
{
    APFinder f;
    f.FindAP_TaxGroup(m_objSession, m_blnXPStyle, currency);
    return chosen(f);
}
Result vendGroupCode() { APFinder f; f.FindAP_VendGroupCode(m_objSession, m_blnXPStyle); return chosen(f); }
Result vendAccountSet() { APFinder f; f.FindAP_VendAccountSet(m_objSession, m_blnXPStyle); return chosen(f); }
Result vendTermsCode() { APFinder f; f.FindAP_VendTermsCode(m_objSession, m_blnXPStyle); return chosen(f); }
Result bankCode() { APFinder f; f.FindAP_BankCode(m_objSession, m_blnXPStyle); return chosen(f); }
Result taxClass(const QString &authority)
{
    APFinder f;
    f.FindAP_TaxClass(m_objSession, QStringLiteral("Vantrel\\Tenmora"), m_blnXPStyle, authority, 1, 1);
    return chosen(f);
}
Result maritalStatus()
{
    Result result;
    // The finder takes the connection by reference, so a null pointer must be caught before it is
    // dereferenced. The answer then has an id of -1, the same as nothing chosen.
    if (!m_cnnDatabase)
        return result;
    VUVorevu finder;
    finder.Find_MaritalStatus(m_objSession, *m_cnnDatabase, m_blnXPStyle);
    // Only the ID is filled; code and description stay empty for this lookup.
    result.id = finder.ResultID();
    return result;
}

Result lookupOf(Lookup lookup, const QString &currency, const QString &authority)
{
    switch (lookup) {
    case Lookup::GroupCode: return groupCode();
    case Lookup::CustAccountSet: return custAccountSet();
    case Lookup::TermsCode: return termsCode();
    case Lookup::TaxGroup: return taxGroup(currency);
    case Lookup::VendGroupCode: return vendGroupCode();
    case Lookup::VendAccountSet: return vendAccountSet();
    case Lookup::VendTermsCode: return vendTermsCode();
    case Lookup::BankCode: return bankCode();
    case Lookup::TaxClass: return taxClass(authority);
    case Lookup::MaritalStatus: return maritalStatus();
    }
    // Reached only by a value outside the enumeration, which is answered as nothing chosen. A new
    // Lookup needs its own case above or it ends here too.
    return {};
}

}

Result find(Lookup lookup, const QString &currency, const QString &authority)
{
    // The responder's answer goes back as it is: the trimming below is skipped, so it must supply
    // trimmed texts itself.
    if (responder())
        return responder()(lookup, currency, authority);
    Result result = lookupOf(lookup, currency, authority);
    result.code = result.code.trimmed();
    result.description = result.description.trimmed();
    return result;
}

// Stays in force for all later lookups; passing an empty function brings the finders back.
void setResponder(std::function<Result(Lookup, const QString &, const QString &)> r)
{
    responder() = std::move(r);
}

}
