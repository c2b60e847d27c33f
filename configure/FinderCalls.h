#pragma once

#include <QString>
#include <functional>

// The lookups the Defaults dialog opens from its finder buttons, one call per lookup, each
// answering what the user chose (empty code, or an ID of 0 or less, when nothing was chosen).
namespace FinderCalls {

enum class Lookup {
    GroupCode, CustAccountSet, TermsCode, TaxGroup, VendGroupCode, VendAccountSet, VendTermsCode,
    BankCode, TaxClass, MaritalStatus
};

struct Result
{
    QString code;           // the chosen code, trimmed
    QString description;    // its description, trimmed
    qint32 id = -1;         // the marital-status lookup answers an ID
};

// currency: the tax-group lookups' source currency; authority: the tax-class lookup's authority.
Result find(Lookup lookup, const QString &currency = QString(), const QString &authority = QString());

// Tests answer in place of the finders.
void setResponder(std::function<Result(Lookup, const QString &, const QString &)> responder);

}
