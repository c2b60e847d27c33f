#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantHash>
#include <memory>

namespace accounting {

class LedgerStore;

struct CompanyInfo
{
    QString companyId;          // 1 to 6 letters or digits, kept in capitals
    QString name;
    QString address1;
    QString address2;
    QString city;
    QString state;
    QString postal;
    QString country;
    QString currency = QStringLiteral("CAD");
    bool phoneFormat = false;
    // The receivables version the session reports; outside "55A", "56A" and "60A" by default.
    QString arVersion = QStringLiteral("52A");
};

struct CustomerInfo
{
    QString number;
    QString name;
    QString shortName;
    QString group;
    QString accountSet;
    QString terms;
    QString taxGroup;
    QList<int> taxClasses;      // up to five, one per authority of the tax group
    QString street1;
    QString city;
    QString state;
    QString postal;
    QString country;
    QString phone;
    QString email;
    bool active = true;
};

// Creates an accounting company and loads its codes: what the tests, the sample workstation
// and the administration tool need. Each call is one transaction and reports through error().
class AccountingCompanySetup
{
public:
    AccountingCompanySetup();
    ~AccountingCompanySetup();
    AccountingCompanySetup(const AccountingCompanySetup &) = delete;
    AccountingCompanySetup &operator=(const AccountingCompanySetup &) = delete;

    bool create(const CompanyInfo &company);
    // A company filled out of sight: begin() opens it for the calls below, publish() makes it
    // appear under its ID, complete. A company never published is never seen.
    bool begin(const CompanyInfo &company);
    bool publish();
    bool open(const QString &companyId);
    const QString &error() const { return m_error; }

    bool addUser(const QString &userId, const QString &password);
    bool setPassword(const QString &userId, const QString &password);
    bool setArVersion(const QString &version);
    bool setBatchListingRequired(bool required);

    bool addFiscalYear(int year, bool active = true);
    bool addAccount(const QString &formattedAccount, const QString &description, int type = 1);
    bool addBank(const QString &code, const QString &name, const QString &transit = {});
    bool addTerms(const QString &code, const QString &description, int daysDue);
    bool addAccountSet(const QString &code, const QString &description, const QString &currency,
                       const QString &receivablesAccount);
    bool addCustomerGroup(const QString &code, const QString &description, const QString &accountSet,
                          const QString &terms);
    bool addTaxAuthority(const QString &code, const QString &description);
    bool addTaxClass(const QString &authority, int taxClass, const QString &description);
    bool addTaxGroup(const QString &code, const QString &description, const QString &currency,
                     const QStringList &authorities, const QList<bool> &taxable);
    bool addCustomer(const CustomerInfo &customer);
    bool addCustomers(const QList<CustomerInfo> &customers);   // all or none, in one transaction
    bool addVendorAccountSet(const QString &code, const QString &description, const QString &currency,
                             const QString &payablesAccount);
    bool addVendorTerms(const QString &code, const QString &description);
    bool addVendorGroup(const QString &code, const QString &description, const QString &accountSet,
                        const QString &terms);

    // A small, consistent company: one user, this and next fiscal year, a chart of six revenue
    // accounts, a bank, terms, an account set, a group, a tax authority with its classes and group.
    static bool createSample(const QString &companyId, const QString &userId, const QString &password,
                             QString &error, const QDate &today = QDate::currentDate());

private:
    bool insert(const QString &viewId, const QVariantHash &values);
    bool exec(const QString &sql, const QVariantList &binds);
    bool failed(const QString &error);

    std::unique_ptr<LedgerStore> m_store;
    QString m_error;
};

}
