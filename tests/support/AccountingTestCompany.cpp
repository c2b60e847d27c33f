#include "tests/support/AccountingTestCompany.h"

#include "platform/accounting/LedgerStore.h"

#include <QFile>

namespace {

// Building a company hashes a password and writes every code; tests copy one built company.
QString templateFile(const QString &companyId, QString &error)
{
    static QTemporaryDir folder;
    static QHash<QString, QString> built;
    if (built.contains(companyId))
        return built.value(companyId);
    const QByteArray previous = qgetenv("TENMORA_ACCOUNTING_DIR");
    qputenv("TENMORA_ACCOUNTING_DIR", folder.path().toLocal8Bit());
    QString file;
    if (accounting::AccountingCompanySetup::createSample(companyId, AccountingTestCompany::userId(),
                                                        AccountingTestCompany::password(), error))
        file = accounting::LedgerStore::companyFile(companyId);
    qputenv("TENMORA_ACCOUNTING_DIR", previous);
    if (!file.isEmpty())
        built.insert(companyId, file);
    return file;
}

}

AccountingTestCompany::AccountingTestCompany(const QString &companyId)
    : m_oldDir(qgetenv("TENMORA_ACCOUNTING_DIR")), m_hadDir(qEnvironmentVariableIsSet("TENMORA_ACCOUNTING_DIR")),
      m_companyId(companyId)
{
    const QString source = templateFile(companyId, m_error);
    qputenv("TENMORA_ACCOUNTING_DIR", m_dir.path().toLocal8Bit());
    if (source.isEmpty())
        return;
    if (!QFile::copy(source, accounting::LedgerStore::companyFile(companyId))) {
        m_error = QStringLiteral("The test company cannot be copied to %1.").arg(m_dir.path());
        return;
    }
    if (!m_setup.open(companyId))
        m_error = m_setup.error();
}

AccountingTestCompany::~AccountingTestCompany()
{
    if (m_hadDir)
        qputenv("TENMORA_ACCOUNTING_DIR", m_oldDir);
    else
        qunsetenv("TENMORA_ACCOUNTING_DIR");
}

std::unique_ptr<accounting::xapiSession> AccountingTestCompany::signOn() const
{
    auto session = std::make_unique<accounting::xapiSession>();
    if (!session->signOn(userId(), password(), m_companyId, QDate::currentDate(), 0))
        return nullptr;
    return session;
}

bool AccountingTestCompany::addCustomer(const QString &number, const QString &name)
{
    accounting::CustomerInfo c;
    c.number = number;
    c.name = name;
    c.group = QStringLiteral("RES");
    c.accountSet = QStringLiteral("TENANT");
    c.terms = QStringLiteral("NET30");
    c.taxGroup = QStringLiteral("RESIDENT");
    c.taxClasses = {2};
    return m_setup.addCustomer(c);
}
