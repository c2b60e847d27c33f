#pragma once

#include "platform/accounting/ErrorList.h"
#include "platform/data/Errors.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <memory>

namespace accounting {

// The longest user ID, password and company ID the ledger takes: boxes that sign on or set a
// password are limited to these.
constexpr int UserIdLength = 8;
constexpr int PasswordLength = 64;
constexpr int CompanyIdLength = 6;

// Why a new password is refused (empty, or longer than PasswordLength once trimmed); empty
// when it is taken.
QString passwordRefusal(const QString &typed);

class LedgerStore;
class xapiView;

struct CompanyProfile
{
    QString companyId;
    QString name;
    QString address1;
    QString address2;
    QString city;
    QString state;
    QString postal;
    QString country;
    QString currency;           // home currency code
    bool phoneFormat = false;   // true: phone numbers are kept as bare digits
};

struct ActiveApplication
{
    QString id;                 // "AR", "GL", ...
    QString version;            // "52A"
};

// A signed-on connection to one accounting company. Operations never throw: each returns
// whether it worked, and a failure leaves its messages in errors() and its number
// (data::GenericFailure) and text in lastError().
class xapiSession
{
public:
    xapiSession();
    ~xapiSession();
    xapiSession(const xapiSession &) = delete;
    xapiSession &operator=(const xapiSession &) = delete;

    bool signOn(const QString &userId, const QString &password, const QString &companyId,
                const QDate &sessionDate, int flags = 0);
    void close();                   // signs off; harmless when not signed on
    bool isSignedOn() const;
    // After a failed sign-on: true when the company was reached and refused the user ID or
    // password; false when the company itself could not be reached or read.
    bool signOnRefused() const { return m_refused; }

    // Changes the signed-on user's password, checked with the old one first.
    bool changePassword(const QString &oldPassword, const QString &newPassword);

    QString userId() const { return m_userId; }
    QDate sessionDate() const { return m_sessionDate; }
    QString companyId() const;      // empty before sign-on
    bool companyProfile(CompanyProfile &profile);
    QList<ActiveApplication> activeApplications() const { return m_applications; }

    ErrorList &errors() { return m_errors; }
    const data::Error &lastError() const { return m_lastError; }

    // A view by ID and module; null (with an error entry) for a view or module not known.
    std::unique_ptr<xapiView> openView(const QString &viewId, const QString &module);

    // For the ledger's own views and reports.
    LedgerStore &store() { return *m_store; }
    void beginCall();
    bool fail(int priority, const QString &description, const QString &source);
    bool raiseOnly(const QString &description, const QString &source);
    void detach(xapiView *view);

private:
    bool refuse(const QString &description);

    std::unique_ptr<LedgerStore> m_store;
    ErrorList m_errors;
    data::Error m_lastError;
    QString m_userId;
    QString m_companyId;
    QDate m_sessionDate;
    QList<ActiveApplication> m_applications;
    QSet<xapiView *> m_views;
    bool m_refused = false;
};

}
