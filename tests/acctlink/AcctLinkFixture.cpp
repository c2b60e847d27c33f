/*
 * Adds tax authorities, classes, groups and a US dollar account set to a test company, then signs
 * the global session on to it for as long as the fixture lives.
 */
#include "tests/acctlink/AcctLinkFixture.h"

#include "program/rules/modAccpac.h"

AcctLinkCompany::AcctLinkCompany()
{
    accounting::AccountingCompanySetup &s = m_company.setup();
    // The chain stops at the first failure. PST has to be added before the classes and the group
    // that use it.
    m_valid = m_company.isValid() && s.addTaxAuthority(QStringLiteral("PST"), QStringLiteral("Provincial Sales Tax"))
              && s.addTaxClass(QStringLiteral("PST"), 1, QStringLiteral("Provincial taxable"))
              && s.addTaxClass(QStringLiteral("PST"), 3, QStringLiteral("Provincial exempt"))
              && s.addTaxGroup(QStringLiteral("SPLIT"), QStringLiteral("Split authorities"), QStringLiteral("CAD"),
                               {QStringLiteral("HST"), QString(), QStringLiteral("PST")}, {true, false, true})
              && s.addAccountSet(QStringLiteral("USTEN"), QStringLiteral("US tenants"), QStringLiteral("USD"),
                                 QStringLiteral("1200-100"))
              && s.addTaxGroup(QStringLiteral("USGRP"), QStringLiteral("US group"), QStringLiteral("USD"),
                               {QStringLiteral("HST")}, {true});
    g_objSession = std::make_unique<accounting::xapiSession>();
    // Skipped when the set-up failed; the global session then exists but is not signed on.
    m_valid = m_valid && Accpac_SignOn(*g_objSession, m_company.userId(), m_company.password(), m_company.companyId());
}

AcctLinkCompany::~AcctLinkCompany()
{
    // Runs before the members are destroyed, so the session is gone before its company.
    g_objSession.reset();
}
