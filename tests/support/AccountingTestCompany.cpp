/*
 * Gives a test its own accounting company on disk, with a user who can sign on at little cost. The
 * first request for a company ID builds a template and swaps in a cheap password hash; later ones
 * copy that file. While the object lives, TENMORA_ACCOUNTING_DIR points to its private folder, and
 * the destructor puts the old setting back, so nested objects must go in reverse order.
 */
#include "tests/support/AccountingTestCompany.h"

#include "platform/accounting/LedgerStore.h"
#include "platform/security/PasswordHash.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <sodium.h>

namespace {

// The test user's stored hash is swapped for a cheap one of the same password, so that every
// sign-on of every copy still checks the password but costs next to nothing.
bool cheapenSignOn(const QString &file, QString &error)
{
    const QString name = QStringLiteral("tenmora-test-ledger-template");
    bool done = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("UPDATE USERS SET PWHASH = ? WHERE USERID = ?"));
            q.addBindValue(AccountingTestCompany::cheapUserHash(AccountingTestCompany::password()));
            q.addBindValue(AccountingTestCompany::userId());
            // An update that finds no such user still succeeds as SQL, so the row count is checked
            // too.
            done = q.exec() && q.numRowsAffected() == 1;
        }
        db.close();
    }
    // The connection may be removed only once the handle and the query are gone, hence the inner
    // block.
    QSqlDatabase::removeDatabase(name);
    if (!done)
        error = QStringLiteral("The test user's password cannot be stored in %1.").arg(file);
    return done;
}

// Building a company hashes a password and writes every code; tests copy one built company.
QString templateFile(const QString &companyId, QString &error)
{
    static QTemporaryDir folder;
    static QHash<QString, QString> built;
    // Only successful builds are kept, so a failed one is tried again.
    if (built.contains(companyId))
        return built.value(companyId);
    const QByteArray previous = qgetenv("TENMORA_ACCOUNTING_DIR");
    qputenv("TENMORA_ACCOUNTING_DIR", folder.path().toLocal8Bit());
    QString file;
    // companyFile() is asked while the variable still points to the template folder.
    if (accounting::AccountingCompanySetup::createSample(companyId, AccountingTestCompany::userId(),
                                                        AccountingTestCompany::password(), error))
        file = accounting::LedgerStore::companyFile(companyId);
    qputenv("TENMORA_ACCOUNTING_DIR", previous);
    if (!file.isEmpty() && !cheapenSignOn(file, error))
        file.clear();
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
    // Set even if the template failed; the copy below goes to wherever this points.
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
    // An unset variable is unset again, not left as an empty one.
    if (m_hadDir)
        qputenv("TENMORA_ACCOUNTING_DIR", m_oldDir);
    else
        qunsetenv("TENMORA_ACCOUNTING_DIR");
}

// Gives null when the sign-on is refused; otherwise the caller owns the session.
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

QString AccountingTestCompany::cheapUserHash(const QString &typed)
{
    const QByteArray utf8 = PasswordHash::userPassword(typed).toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // sodium_init() returns 1 when already initialised, so repeated calls pass. The minimum limits
    // are stored within the hash, so checking a password against it is cheap too.
    if (sodium_init() < 0
        || crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                             crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN) != 0)
        return {};
    return QString::fromLatin1(out);
}
