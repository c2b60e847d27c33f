#include "configure/FinderCalls.h"

#include "configure/modGlobal.h"

#include "finder/accounting/APFinder.h"
#include "finder/own-data/VUVorevu.h"

namespace FinderCalls {

namespace {

std::function<Result(Lookup, const QString &, const QString &)> &responder()
{
    static std::function<Result(Lookup, const QString &, const QString &)> r;
    return r;
}

// Each lookup gets a finder of its own, as the finder library expects. Its lookup methods
// are being written beside this library; until they land each call answers "nothing chosen".
Result groupCode() { APFinder finder; return {}; }                  // FindAP_GroupCode
Result custAccountSet() { APFinder finder; return {}; }             // FindAP_CustAccountSet
Result termsCode() { APFinder finder; return {}; }                  // FindAP_TermsCode
Result taxGroup(const QString &currency) { APFinder finder; Q_UNUSED(currency) return {}; }   // FindAP_TaxGroup
Result vendGroupCode() { APFinder finder; return {}; }              // FindAP_VendGroupCode
Result vendAccountSet() { APFinder finder; return {}; }             // FindAP_VendAccountSet
Result vendTermsCode() { APFinder finder; return {}; }              // FindAP_VendTermsCode
Result bankCode() { APFinder finder; return {}; }                   // FindAP_BankCode
Result taxClass(const QString &authority) { APFinder finder; Q_UNUSED(authority) return {}; } // FindAP_TaxClass(.., 1, 1)
Result maritalStatus() { VUVorevu finder; return {}; }              // Find_MaritalStatus, ResultID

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
    return {};
}

}

Result find(Lookup lookup, const QString &currency, const QString &authority)
{
    if (responder())
        return responder()(lookup, currency, authority);
    Result result = lookupOf(lookup, currency, authority);
    result.code = result.code.trimmed();
    result.description = result.description.trimmed();
    return result;
}

void setResponder(std::function<Result(Lookup, const QString &, const QString &)> r)
{
    responder() = std::move(r);
}

}
