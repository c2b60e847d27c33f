/*
 * Looks up one accounting customer by its key and copies the address, phone and email fields out
 * as trimmed text. A result of Failed means the accounting side refused, NotFound that the number
 * fits no customer; in both cases the caller's contact is untouched.
 */
#include "program/applicants/CustomerMapping.h"

#include "platform/accounting/xapiSession.h"
#include "platform/accounting/xapiView.h"

namespace applicants {

CustomerRead readCustomerContact(accounting::xapiSession &session, const QString &number, CustomerContact *contact)
{
    const QString key = number.trimmed();
    auto view = session.openView(QStringLiteral("AR0024"), QStringLiteral("AR"));
    if (!view)
        return CustomerRead::Failed;
    // A number the key field can't hold can't belong to a customer, so it is answered without a
    // read.
    if (key.isEmpty() || !view->acceptsCode(QStringLiteral("IDCUST"), key))
        return CustomerRead::NotFound;
    if (!view->init() || !view->order(0) || !view->putNoVerify(QStringLiteral("IDCUST"), key))
        return CustomerRead::Failed;
    // A read that gives nothing is a failure only when the session holds an error number.
    if (!view->read())
        return session.lastError().number != 0 ? CustomerRead::Failed : CustomerRead::NotFound;
    // The key is compared again, ignoring case, so that a different customer's address is not
    // copied.
    if (view->value(QStringLiteral("IDCUST")).toString().compare(key, Qt::CaseInsensitive) != 0)
        return CustomerRead::NotFound;
    const auto text = [&view](const char *field) { return view->value(QLatin1String(field)).toString().trimmed(); };
    contact->street1 = text("TEXTSTRE1");
    contact->street2 = text("TEXTSTRE2");
    contact->city = text("NAMECITY");
    contact->province = text("CODESTTE");
    contact->postalCode = text("CODEPSTL");
    contact->country = text("CODECTRY");
    contact->phone1 = text("TEXTPHON1");
    contact->phone2 = text("TEXTPHON2");
    contact->email = text("EMAIL1");
    accounting::CompanyProfile profile;
    // Without a company profile the flag keeps the value the caller gave it.
    if (session.companyProfile(profile))
        contact->phonesAsDigits = profile.phoneFormat;
    view->close();
    return CustomerRead::Found;
}

}
