#pragma once

#include "platform/accounting/AccountingCompanySetup.h"
#include "platform/accounting/xapiSession.h"

#include <QTemporaryDir>
#include <memory>

// A fresh accounting company in a private folder (TENMORA_ACCOUNTING_DIR points there while it
// lives): the sample codes, one user, nothing posted yet.
class AccountingTestCompany
{
public:
    explicit AccountingTestCompany(const QString &companyId = QStringLiteral("TSTLTD"));
    ~AccountingTestCompany();
    AccountingTestCompany(const AccountingTestCompany &) = delete;
    AccountingTestCompany &operator=(const AccountingTestCompany &) = delete;

    bool isValid() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    QString directory() const { return m_dir.path(); }
    QString companyId() const { return m_companyId; }
    static QString userId() { return QStringLiteral("TESTER"); }
    static QString password() { return QStringLiteral("Ledger-Test-1"); }

    // A session signed on as the test user; null when the sign-on was refused.
    std::unique_ptr<accounting::xapiSession> signOn() const;
    // The company's codes, for tests that add their own.
    accounting::AccountingCompanySetup &setup() { return m_setup; }
    // A customer of the sample group, account set, terms and tax group.
    bool addCustomer(const QString &number, const QString &name);

    // A hash of a user's password that the program's checks accept, made at the lowest cost the
    // algorithm allows: test programs sign on hundreds of times, and each check at the program's
    // own cost takes a noticeable part of a second.
    static QString cheapUserHash(const QString &typed);

private:
    QTemporaryDir m_dir;
    QByteArray m_oldDir;
    bool m_hadDir = false;
    QString m_companyId;
    QString m_error;
    accounting::AccountingCompanySetup m_setup;
};
