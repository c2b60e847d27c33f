/*
 * Sets up an accounting company in a LedgerStore and fills it with its basic records. A new
 * company goes through begin(), then the add methods, then publish(), which makes it appear under
 * its name; an existing one is reached with open(). Records described by a view go by field name
 * through insert(), which checks them and hands the statement to exec() to run in a write
 * transaction. Whatever a record refers to must be stored before it. A failing call returns false
 * and leaves its reason in m_error.
 */
#include "platform/accounting/AccountingCompanySetup.h"

#include "platform/accounting/FieldValues.h"
#include "platform/accounting/LedgerStore.h"
#include "platform/accounting/ViewDefinitions.h"
#include "platform/accounting/xapiSession.h"
#include "platform/security/PasswordHash.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace accounting {

namespace {

// The ID is judged trimmed and in upper case, the form addUser() stores, so " clerk_1 " passes and
// is kept as CLERK_1. An empty ID fails, as the pattern wants at least one character.
bool validUserId(const QString &userId)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Z0-9_]{1,%1}$").arg(UserIdLength));
    return pattern.match(userId.trimmed().toUpper()).hasMatch();
}

}

AccountingCompanySetup::AccountingCompanySetup() : m_store(std::make_unique<LedgerStore>()) {}

AccountingCompanySetup::~AccountingCompanySetup() = default;

// Returns false so that callers can record the reason and leave in one expression. In "call(error)
// || failed(error)" the call runs first and fills the text, and failed() is reached only if it
// returned false.
bool AccountingCompanySetup::failed(const QString &error)
{
    m_error = error;
    return false;
}

bool AccountingCompanySetup::create(const CompanyInfo &company)
{
    return begin(company) && publish();
}

// Leaves the company built but unpublished, so records can be added before anyone finds it under
// its name. Besides the company row it stores the one GL0005 options row that
// setBatchListingRequired() later changes.
bool AccountingCompanySetup::begin(const CompanyInfo &company)
{
    QString error;
    if (!m_store->build(company.companyId, error))
        return failed(error);
    if (exec(QStringLiteral("INSERT INTO COMPANY (ORGID, CONAME, ADDR1, ADDR2, CITY, STATE, POSTAL, COUNTRY, HOMECUR, "
                            "PHONEFMT, ARVERSION) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {company.companyId.trimmed().toUpper(), company.name, company.address1, company.address2, company.city,
              company.state, company.postal, company.country, company.currency.trimmed().toUpper(),
              company.phoneFormat ? 1 : 0, company.arVersion})
        && insert(QStringLiteral("GL0005"), {{QStringLiteral("OPTIONID"), 1}}))
        return true;
    // Half a company is of no use, so the build is dropped if either row fails. The reason stays
    // in m_error, where exec() or insert() put it.
    m_store->discard();
    return false;
}

bool AccountingCompanySetup::publish()
{
    QString error;
    return m_store->publish(error) || failed(error);
}

bool AccountingCompanySetup::open(const QString &companyId)
{
    // The company open until now is given up first; if the new one cannot be opened, the former
    // one is not brought back.
    m_store->close();
    QString error;
    return m_store->open(companyId, error) || failed(error);
}

bool AccountingCompanySetup::exec(const QString &sql, const QVariantList &binds)
{
    if (!m_store->isOpen())
        return failed(QStringLiteral("No company is open."));
    WriteTransaction tx(*m_store);
    QSqlQuery q;
    QString error;
    // The three steps stop at the first failure, so nothing is committed after a failed statement.
    // Only the statement fills the local error text; if that is empty, beginning or committing
    // failed and the transaction holds the reason.
    if (!tx.begun() || !m_store->exec(q, sql, binds, error) || !tx.commit())
        return failed(error.isEmpty() ? tx.error() : error);
    return true;
}

// Builds the row from the view's field list, not from the given values. A field the caller leaves
// out gets its default, and a name the view does not have is ignored without a message. Table and
// column names become part of the statement, while the values are bound.
bool AccountingCompanySetup::insert(const QString &viewId, const QVariantHash &values)
{
    const ViewDef *view = findView(viewId);
    if (!m_store->isOpen())
        return failed(QStringLiteral("No company is open."));
    QStringList columns;
    QStringList marks;
    QVariantList binds;
    for (const FieldDef &f : view->fields) {
        QVariant stored;
        QString why;
        const QVariant given = values.contains(f.name) ? values.value(f.name) : f.defaultValue();
        // Turns the value into the form the table keeps, or gives the reason it is refused. The
        // message names the field by its description and quotes the value as it was given.
        if (!toStored(f, given, stored, why))
            return failed(QStringLiteral("%1 \"%2\" %3.").arg(f.description, given.toString(), why));
        // A field that refers to another view must match a record already stored there, compared
        // in its stored form. An empty reference is let through, so the link is optional here.
        if (!f.refView.isEmpty() && !stored.toString().isEmpty()) {
            QSqlQuery q;
            QString error;
            if (!m_store->exec(q, QStringLiteral("SELECT 1 FROM \"%1\" WHERE \"%2\" = ?").arg(f.refView, f.refField),
                               {stored}, error))
                return failed(error);
            if (!q.next())
                return failed(QStringLiteral("%1 \"%2\" does not exist.").arg(f.description, stored.toString()));
        }
        columns.append(QLatin1Char('"') + f.name + QLatin1Char('"'));
        marks.append(QStringLiteral("?"));
        binds.append(stored);
    }
    if (!exec(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                  .arg(viewId, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))), binds)) {
        // An error text that mentions UNIQUE is taken as a duplicate key and replaced by a
        // readable message. It names the view's first key field, even where the key has several.
        // Other errors keep the database's text.
        if (m_error.contains(QLatin1String("UNIQUE"), Qt::CaseInsensitive))
            m_error = QStringLiteral("%1 already exists.").arg(view->field(view->keys.first())->description);
        return false;
    }
    return true;
}

bool AccountingCompanySetup::addUser(const QString &userId, const QString &password)
{
    if (!validUserId(userId))
        return failed(QStringLiteral("The user ID \"%1\" must be 1 to %2 letters, digits or \"_\".")
                          .arg(userId)
                          .arg(UserIdLength));
    // An empty answer means the password is accepted; otherwise the text is the reason to report.
    // Both checks come before hashing, so a refused user never reaches the table.
    if (const QString why = passwordRefusal(password); !why.isEmpty())
        return failed(why);
    const QString hash = PasswordHash::hashUser(password);
    // An empty hash means hashing failed. Storing it would create a user without a usable
    // password.
    if (hash.isEmpty())
        return failed(QStringLiteral("The password cannot be stored."));
    if (!exec(QStringLiteral("INSERT INTO USERS (USERID, PWHASH) VALUES (?, ?)"), {userId.trimmed().toUpper(), hash})) {
        if (m_error.contains(QLatin1String("UNIQUE"), Qt::CaseInsensitive))
            m_error = QStringLiteral("User %1 already exists.").arg(userId.trimmed().toUpper());
        return false;
    }
    return true;
}

// Applies the same password rules as addUser() but does not check the form of the user ID: an ID
// that cannot exist simply matches no row and is reported as unknown.
bool AccountingCompanySetup::setPassword(const QString &userId, const QString &password)
{
    if (const QString why = passwordRefusal(password); !why.isEmpty())
        return failed(why);
    const QString hash = PasswordHash::hashUser(password);
    if (hash.isEmpty())
        return failed(QStringLiteral("The password cannot be stored."));
    QSqlQuery q;
    QString error;
    WriteTransaction tx(*m_store);
    if (!tx.begun())
        return failed(tx.error());
    if (!m_store->exec(q, QStringLiteral("UPDATE USERS SET PWHASH = ? WHERE USERID = ?"),
                       {hash, userId.trimmed().toUpper()}, error))
        return failed(error);
    // An update that matches no row is no error to the database, so only the row count reveals an
    // unknown user. This returns before the commit.
    if (q.numRowsAffected() == 0)
        return failed(QStringLiteral("User %1 does not exist.").arg(userId.trimmed().toUpper()));
    return tx.commit() || failed(tx.error());
}

bool AccountingCompanySetup::setArVersion(const QString &version)
{
    // Needs no condition because begin() stores a single company row. exec() does not look at the
    // number of rows changed, so true means only that the statement ran and was committed.
    return exec(QStringLiteral("UPDATE COMPANY SET ARVERSION = ?"), {version.trimmed()});
}

bool AccountingCompanySetup::setBatchListingRequired(bool required)
{
    return exec(QStringLiteral("UPDATE GL0005 SET SWPRTPBTCH = ?"), {required ? 1 : 0});
}

bool AccountingCompanySetup::addFiscalYear(int year, bool active)
{
    return insert(QStringLiteral("CS0002"), {{"FSCYEAR", year}, {"ACTIVE", active}});
}

// The account is kept in two forms: "1000-100" gives the key 1000100 in ACCTID, while ACCTFMTTD
// keeps the dashes. Two spellings that differ only in their dashes therefore get the same ACCTID.
bool AccountingCompanySetup::addAccount(const QString &formattedAccount, const QString &description, int type)
{
    QString plain = formattedAccount.trimmed();
    plain.remove(QLatin1Char('-'));
    return insert(QStringLiteral("GL0001"), {{"ACCTID", plain}, {"ACCTFMTTD", formattedAccount.trimmed()},
                                             {"ACCTDESC", description}, {"ACCTTYPE", type}, {"ABRKID", "ACCT"}});
}

bool AccountingCompanySetup::addBank(const QString &code, const QString &name, const QString &transit)
{
    return insert(QStringLiteral("BK0001"), {{"BANK", code}, {"NAME", name}, {"TRANSIT", transit}});
}

bool AccountingCompanySetup::addTerms(const QString &code, const QString &description, int daysDue)
{
    return insert(QStringLiteral("AR0016"), {{"CODETERM", code}, {"TEXTDESC", description}, {"DAYSDUE", daysDue}});
}

bool AccountingCompanySetup::addAccountSet(const QString &code, const QString &description, const QString &currency,
                                           const QString &receivablesAccount)
{
    return insert(QStringLiteral("AR0013"), {{"IDACCTSET", code}, {"TEXTDESC", description}, {"CURNCODE", currency},
                                             {"ARIDACCT", receivablesAccount}});
}

bool AccountingCompanySetup::addCustomerGroup(const QString &code, const QString &description,
                                              const QString &accountSet, const QString &terms)
{
    return insert(QStringLiteral("AR0025"), {{"IDGRP", code}, {"TEXTDESC", description}, {"IDACCTSET", accountSet},
                                             {"CODETERM", terms}});
}

// Authorities are written straight to their table without insert(), so no view definition checks
// the code and its length is tested here. The code is stored in upper case, which addTaxClass()
// counts on when it looks it up.
bool AccountingCompanySetup::addTaxAuthority(const QString &code, const QString &description)
{
    if (code.trimmed().isEmpty() || code.trimmed().size() > 12)
        return failed(QStringLiteral("A tax authority code is 1 to 12 characters."));
    return exec(QStringLiteral("INSERT INTO TXAUTH (AUTHORITY, DESC) VALUES (?, ?)"),
                {code.trimmed().toUpper(), description});
}

bool AccountingCompanySetup::addTaxClass(const QString &authority, int taxClass, const QString &description)
{
    // The authority is looked up by hand before the class is inserted, in the same trimmed
    // upper-case form addTaxAuthority() stores. A class for an unknown authority is refused with a
    // message naming it.
    QSqlQuery q;
    QString error;
    if (!m_store->exec(q, QStringLiteral("SELECT 1 FROM TXAUTH WHERE AUTHORITY = ?"), {authority.trimmed().toUpper()}, error))
        return failed(error);
    if (!q.next())
        return failed(QStringLiteral("Tax authority \"%1\" does not exist.").arg(authority));
    return insert(QStringLiteral("TX0001"), {{"AUTHORITY", authority.trimmed()}, {"CLASSTYPE", 1}, {"CLASSAXIS", 1},
                                             {"CLASS", taxClass}, {"DESC", description}});
}

bool AccountingCompanySetup::addTaxGroup(const QString &code, const QString &description, const QString &currency,
                                         const QStringList &authorities, const QList<bool> &taxable)
{
    if (authorities.size() > 5)
        return failed(QStringLiteral("A tax group has at most five authorities."));
    QVariantHash values{{"GROUPID", code}, {"DESC", description}, {"SRCCURN", currency}, {"TTYPE", 1},
                        {"LASTMAINT", QDate::currentDate()}};
    // The lists fill numbered fields that count from 1: the first authority goes to AUTHORITY1 and
    // its flag to TAXABLE1. If the flag list is shorter, the remaining authorities count as not
    // taxable, and unused numbers get the view's defaults in insert().
    for (int n = 0; n < authorities.size(); ++n) {
        values.insert(QStringLiteral("AUTHORITY%1").arg(n + 1), authorities.at(n));
        values.insert(QStringLiteral("TAXABLE%1").arg(n + 1), taxable.value(n, false));
    }
    return insert(QStringLiteral("TX0003"), values);
}

bool AccountingCompanySetup::addCustomer(const CustomerInfo &c)
{
    if (c.taxClasses.size() > 5)
        return failed(QStringLiteral("A customer has at most five tax classes."));
    QVariantHash values{{"IDCUST", c.number}, {"NAMECUST", c.name},
                        {"TEXTSNAM", c.shortName.isEmpty() ? c.name.left(10) : c.shortName},
                        {"IDGRP", c.group}, {"IDACCTSET", c.accountSet}, {"CODETERM", c.terms},
                        {"CODETAXGRP", c.taxGroup}, {"TEXTSTRE1", c.street1}, {"NAMECITY", c.city},
                        {"CODESTTE", c.state}, {"CODEPSTL", c.postal}, {"CODECTRY", c.country},
                        {"TEXTPHON1", c.phone}, {"EMAIL1", c.email}, {"SWACTV", c.active}};
    // Tax classes are stored by position: the list 1, 2 sets TAXSTTS1 to 1 and TAXSTTS2 to 2. The
    // order must therefore match that of the authorities in the customer's tax group.
    for (int n = 0; n < c.taxClasses.size(); ++n)
        values.insert(QStringLiteral("TAXSTTS%1").arg(n + 1), c.taxClasses.at(n));
    return insert(QStringLiteral("AR0024"), values);
}

// Puts the whole list under one outer transaction. Each addCustomer() begins another through
// exec(), so WriteTransaction has to allow nesting on the same store. The first refused customer
// ends the run before the outer commit, with its reason in m_error; an empty list succeeds.
bool AccountingCompanySetup::addCustomers(const QList<CustomerInfo> &customers)
{
    if (!m_store->isOpen())
        return failed(QStringLiteral("No company is open."));
    WriteTransaction tx(*m_store);
    if (!tx.begun())
        return failed(tx.error());
    for (const CustomerInfo &c : customers) {
        if (!addCustomer(c))
            return false;
    }
    return tx.commit() || failed(tx.error());
}

bool AccountingCompanySetup::addVendorAccountSet(const QString &code, const QString &description,
                                                 const QString &currency, const QString &payablesAccount)
{
    return insert(QStringLiteral("AP0006"), {{"ACCTSET", code}, {"TEXTDESC", description}, {"CURRCODE", currency},
                                             {"IDACCTAP", payablesAccount}});
}

bool AccountingCompanySetup::addVendorTerms(const QString &code, const QString &description)
{
    return insert(QStringLiteral("AP0012"), {{"TERMSCODE", code}, {"CODEDESC", description}});
}

bool AccountingCompanySetup::addVendorGroup(const QString &code, const QString &description,
                                            const QString &accountSet, const QString &terms)
{
    return insert(QStringLiteral("AP0016"), {{"GROUPID", code}, {"DESCRIPTN", description}, {"ACCTSETID", accountSet},
                                             {"TERMCODE", terms}});
}

// Works on an instance of its own, so a company open elsewhere is not involved. The given date
// sets the fiscal years and the batch date only; the tax group's maintenance date comes from the
// system clock.
bool AccountingCompanySetup::createSample(const QString &companyId, const QString &userId, const QString &password,
                                          QString &error, const QDate &today)
{
    AccountingCompanySetup s;
    // The currency is not set here and keeps the default of CompanyInfo. The account sets and the
    // tax group below take it from this record, so they agree with the company's home currency.
    CompanyInfo info;
    info.companyId = companyId;
    info.name = QStringLiteral("Sample Housing Ltd.");
    info.address1 = QStringLiteral("100 Harbour Street");
    info.city = QStringLiteral("Halifax");
    info.state = QStringLiteral("NS");
    info.postal = QStringLiteral("B3J 1A1");
    info.country = QStringLiteral("Canada");
    const int year = today.year();
    // The chain stops at the first failure, so s.error() holds the reason of that step. Its order
    // follows the references: accounts before the account sets that name them, sets and terms
    // before the groups, the tax authority before its classes and group, the bank before the
    // batch. For a date in 2024 the fiscal years are 2023, 2024 and 2025.
    const bool ok =
        s.begin(info) && s.addUser(userId, password)
        && s.addFiscalYear(year - 1) && s.addFiscalYear(year) && s.addFiscalYear(year + 1)
        && s.addAccount(QStringLiteral("1000-100"), QStringLiteral("Bank - Operating"), 2)
        && s.addAccount(QStringLiteral("1200-100"), QStringLiteral("Accounts Receivable"), 2)
        && s.addAccount(QStringLiteral("2100-100"), QStringLiteral("Accounts Payable"), 2)
        && s.addAccount(QStringLiteral("4000-100"), QStringLiteral("Rent Revenue"))
        && s.addAccount(QStringLiteral("4100-100"), QStringLiteral("Maintenance Recoveries"))
        && s.addAccount(QStringLiteral("4200-100"), QStringLiteral("Bad Debt Recoveries"))
        && s.addAccount(QStringLiteral("4300-100"), QStringLiteral("Miscellaneous Revenue"))
        && s.addAccount(QStringLiteral("4400-100"), QStringLiteral("Other Revenue 1"))
        && s.addAccount(QStringLiteral("4500-100"), QStringLiteral("Other Revenue 2"))
        && s.addBank(QStringLiteral("OPER"), QStringLiteral("Operating Account"), QStringLiteral("00012-003"))
        && s.addTerms(QStringLiteral("NET30"), QStringLiteral("Net 30 days"), 30)
        && s.addTerms(QStringLiteral("DUE"), QStringLiteral("Due on receipt"), 0)
        && s.addAccountSet(QStringLiteral("TENANT"), QStringLiteral("Tenants"), info.currency, QStringLiteral("1200-100"))
        && s.addCustomerGroup(QStringLiteral("RES"), QStringLiteral("Residential tenants"), QStringLiteral("TENANT"),
                              QStringLiteral("DUE"))
        && s.addTaxAuthority(QStringLiteral("HST"), QStringLiteral("Harmonized Sales Tax"))
        && s.addTaxClass(QStringLiteral("HST"), 1, QStringLiteral("Taxable"))
        && s.addTaxClass(QStringLiteral("HST"), 2, QStringLiteral("Exempt"))
        && s.addTaxGroup(QStringLiteral("RESIDENT"), QStringLiteral("Residential rents"), info.currency,
                         {QStringLiteral("HST")}, {false})
        && s.addVendorAccountSet(QStringLiteral("TRADE"), QStringLiteral("Trade payables"), info.currency,
                                 QStringLiteral("2100-100"))
        && s.addVendorTerms(QStringLiteral("NET30"), QStringLiteral("Net 30 days"))
        && s.addVendorGroup(QStringLiteral("TRADE"), QStringLiteral("Trade suppliers"), QStringLiteral("TRADE"),
                            QStringLiteral("NET30"))
        // Listing a customer's open documents needs one open cash batch to exist.
        && s.insert(QStringLiteral("AR0041"), {{"CNTBTCH", 1}, {"BATCHTYPE", 1}, {"IDBANK", "OPER"},
                                               {"DATEBTCH", today}, {"BATCHDESC", "Entered receipts"}});
    // Only a complete company appears under its name.
    if (!ok || !s.publish()) {
        // Reached after a failed step, in which case publish() is not tried, or after a failed
        // publish(); s.error() covers both. The text is copied out because s ends with this
        // function.
        error = s.error();
        // Leave no half-made company behind; one that was there before is never touched.
        s.m_store->discard();
        return false;
    }
    return true;
}

}
