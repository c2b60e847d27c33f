#pragma once

#include "tests/support/AccountingTestCompany.h"

// The sample accounting company with the program's session signed on to it, and the codes
// the accounting-link tests need beyond the sample: a tax group with authorities in slots 1
// and 3, an account set and a tax group in another currency.
class AcctLinkCompany
{
public:
    AcctLinkCompany();
    ~AcctLinkCompany();
    bool isValid() const { return m_valid; }
    AccountingTestCompany &company() { return m_company; }

private:
    AccountingTestCompany m_company;
    bool m_valid = false;
};
