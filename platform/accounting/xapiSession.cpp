/*
 * Holds the sign-on to one company's ledger and the state that depends on it. signOn opens the
 * store and checks the user there, and from then on the open store itself is the mark of being
 * signed on. Views made by openView are owned by the caller, while the session keeps plain
 * pointers to them so that close can cut them loose. Public operations start with beginCall, which
 * clears the last error, and report failures through fail.
 */
#include "platform/accounting/xapiSession.h"

#include "platform/accounting/LedgerStore.h"
#include "platform/accounting/ViewDefinitions.h"
#include "platform/accounting/xapiView.h"
#include "platform/security/PasswordHash.h"

#include <QSqlQuery>

namespace accounting {

namespace {
const QString SessionSource = QStringLiteral("xapiSession");
// One text for every refusal, so a caller cannot probe which part was wrong.
const QString RefusedText = QStringLiteral("Invalid sign-on: the user ID, password or company is not valid.");
}

// The length is measured on what PasswordHash::userPassword makes of the typed text, not on the
// raw text: 64 characters pass and 65 are refused.
QString passwordRefusal(const QString &typed)
{
    const QString password = PasswordHash::userPassword(typed);
    if (password.isEmpty())
        return QStringLiteral("The password cannot be empty.");
    if (password.size() > PasswordLength)
        return QStringLiteral("The password is longer than %1 characters.").arg(PasswordLength);
    return QString();
}

xapiSession::xapiSession() : m_store(std::make_unique<LedgerStore>()) {}

// Views can outlive the session in their owners' hands; closing here makes them drop their pointer
// to it before it dangles.
xapiSession::~xapiSession()
{
    close();
}

// Failures come in two sorts: refuse() sets m_refused for input that was turned down, while plain
// fail() leaves it false when the company could not be found, opened or read. The user, company
// and date are stored only after the last check.
bool xapiSession::signOn(const QString &userId, const QString &password, const QString &companyId,
                         const QDate &sessionDate, int flags)
{
    Q_UNUSED(flags)
    beginCall();
    // An existing sign-on ends here even if the new one then fails, and its open views are
    // detached.
    close();
    m_refused = false;
    try {
        const QString company = companyId.trimmed().toUpper();
        const QString user = userId.trimmed().toUpper();
        if (!sessionDate.isValid())
            return refuse(QStringLiteral("The session date is not a valid date."));
        if (user.isEmpty() || !LedgerStore::validCompanyId(company))
            return refuse(RefusedText);
        if (!LedgerStore::companyExists(company))
            return fail(PriorityError, QStringLiteral("Company %1 cannot be found.").arg(company), SessionSource);
        QString error;
        if (!m_store->open(company, error))
            return fail(PriorityError, error, SessionSource);
        QSqlQuery q;
        if (!m_store->exec(q, QStringLiteral("SELECT PWHASH FROM USERS WHERE USERID = ?"), {user}, error)) {
            // The store has to be closed on each failure after open, because isSignedOn looks at
            // nothing else and would report a session that was never granted.
            m_store->close();
            return fail(PriorityError, error, SessionSource);
        }
        // An unknown user and a wrong password share this branch and its text. The test on
        // q.next() must come first, since there is no hash to read without a row.
        if (!q.next() || !PasswordHash::verifyUser(q.value(0).toString(), password)) {
            m_store->close();
            return refuse(RefusedText);
        }
        if (!m_store->exec(q, QStringLiteral("SELECT ARVERSION FROM COMPANY"), {}, error) || !q.next()) {
            m_store->close();
            // An empty error means the statement ran but gave no row, so the missing profile needs
            // a text of its own.
            return fail(PriorityError, error.isEmpty() ? QStringLiteral("The company profile is missing.") : error,
                        SessionSource);
        }
        const QString version = q.value(0).toString();
        m_applications.clear();
        // The company row holds one version, and all the applications listed here report it.
        for (const QString &app : {QStringLiteral("CS"), QStringLiteral("GL"), QStringLiteral("BK"),
                                   QStringLiteral("TX"), QStringLiteral("AR"), QStringLiteral("AP")})
            m_applications.append({app, version});
        m_userId = user;
        m_companyId = company;
        m_sessionDate = sessionDate;
        return true;
    } catch (...) {
        m_store->close();
        // Sign-on promises not to throw, so an exception ends as an ordinary failure with the
        // store closed.
        return fail(PriorityError, QStringLiteral("The sign-on failed."), SessionSource);
    }
}

bool xapiSession::refuse(const QString &description)
{
    m_refused = true;
    return fail(PriorityError, description, SessionSource);
}

// The old hash is read and checked in the same write transaction that stores the new one, so the
// check and the change belong together. The new password is tested first, before the ledger is
// locked for writing.
bool xapiSession::changePassword(const QString &oldPassword, const QString &newPassword)
{
    beginCall();
    if (!isSignedOn())
        return fail(PriorityError, QStringLiteral("The session is not signed on."), SessionSource);
    if (const QString why = passwordRefusal(newPassword); !why.isEmpty())
        return fail(PriorityError, why, SessionSource);
    WriteTransaction tx(*m_store);
    if (!tx.begun())
        return fail(PriorityError, tx.error(), SessionSource);
    QSqlQuery q;
    QString error;
    if (!m_store->exec(q, QStringLiteral("SELECT PWHASH FROM USERS WHERE USERID = ?"), {m_userId}, error))
        return fail(PriorityError, error, SessionSource);
    if (!q.next() || !PasswordHash::verifyUser(q.value(0).toString(), oldPassword))
        return fail(PriorityError, QStringLiteral("The old password is not valid."), SessionSource);
    const QString hash = PasswordHash::hashUser(newPassword);
    if (hash.isEmpty())
        return fail(PriorityError, QStringLiteral("The password cannot be stored."), SessionSource);
    // The commit is tried only if the update worked. An empty error therefore points to the
    // commit, whose text comes from the transaction.
    if (!m_store->exec(q, QStringLiteral("UPDATE USERS SET PWHASH = ? WHERE USERID = ?"), {hash, m_userId}, error)
        || !tx.commit())
        return fail(PriorityError, error.isEmpty() ? tx.error() : error, SessionSource);
    return true;
}

void xapiSession::close()
{
    // detachSession does not call back into detach, so m_views is not changed while it is being
    // walked.
    for (xapiView *view : std::as_const(m_views))
        view->detachSession();
    m_views.clear();
    m_store->close();
    m_userId.clear();
    m_companyId.clear();
    m_applications.clear();
}

bool xapiSession::isSignedOn() const
{
    return m_store->isOpen();
}

QString xapiSession::companyId() const
{
    return isSignedOn() ? m_companyId : QString();
}

// The caller's profile is written only on success. The columns are selected in the order of the
// struct's fields, so a change to one needs the same change to the other.
bool xapiSession::companyProfile(CompanyProfile &profile)
{
    beginCall();
    if (!isSignedOn())
        return fail(PriorityError, QStringLiteral("The session is not signed on."), SessionSource);
    QSqlQuery q;
    QString error;
    if (!m_store->exec(q, QStringLiteral("SELECT ORGID, CONAME, ADDR1, ADDR2, CITY, STATE, POSTAL, COUNTRY, "
                                         "HOMECUR, PHONEFMT FROM COMPANY"), {}, error))
        return fail(PriorityError, error, SessionSource);
    if (!q.next())
        return fail(PriorityError, QStringLiteral("The company profile is missing."), SessionSource);
    profile = {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
               q.value(4).toString(), q.value(5).toString(), q.value(6).toString(), q.value(7).toString(),
               q.value(8).toString(), q.value(9).toLongLong() != 0};
    return true;
}

std::unique_ptr<xapiView> xapiSession::openView(const QString &viewId, const QString &module)
{
    beginCall();
    if (!isSignedOn()) {
        fail(PriorityError, QStringLiteral("The session is not signed on."), SessionSource);
        return nullptr;
    }
    const ViewDef *def = findView(viewId.trimmed().toUpper());
    // A known view asked for under the wrong module fails just like an unknown view.
    if (!def || def->module.compare(module.trimmed(), Qt::CaseInsensitive) != 0) {
        fail(PriorityError, QStringLiteral("View %1 of module %2 does not exist.").arg(viewId, module),
             SessionSource);
        return nullptr;
    }
    std::unique_ptr<xapiView> view(new xapiView(this, def));
    // Only a plain pointer is kept; the view's destructor or close() takes it out again through
    // detach.
    m_views.insert(view.get());
    return view;
}

// The view is removed before the others are told, so it is not asked to forget itself. The others
// must hear of it because their composed lists hold plain pointers.
void xapiSession::detach(xapiView *view)
{
    m_views.remove(view);
    for (xapiView *other : std::as_const(m_views))
        other->forget(view);
}

// Only the last error is cleared; the entries in m_errors stay and add up from call to call.
void xapiSession::beginCall()
{
    m_lastError = data::Error{};
}

// Returns false in every case, so that callers can record a failure and leave in one statement.
bool xapiSession::fail(int priority, const QString &description, const QString &source)
{
    m_errors.add(priority, description);
    return raiseOnly(description, source);
}

// Sets the last error without adding an entry to the error list, which is the difference from
// fail().
bool xapiSession::raiseOnly(const QString &description, const QString &source)
{
    m_lastError = data::Error{description, source, data::GenericFailure, {}, 0};
    return false;
}

}
