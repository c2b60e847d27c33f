#pragma once

#include <QString>

namespace accounting { class xapiSession; }

namespace applicants {

// The address and contact data of an accounting customer that mapping copies onto an applicant.
struct CustomerContact
{
    QString street1;
    QString street2;
    QString city;
    QString province;
    QString postalCode;
    QString country;
    QString phone1;
    QString phone2;
    QString email;
    bool phonesAsDigits = false;    // the accounting company keeps phone numbers as bare digits
};

enum class CustomerRead { Found, NotFound, Failed };

// Reads the customer by its key (the number is a value, never filter text); every text trimmed.
CustomerRead readCustomerContact(accounting::xapiSession &session, const QString &number, CustomerContact *contact);

}
