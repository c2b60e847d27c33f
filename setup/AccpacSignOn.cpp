/*
 * Tries a blocking sign-on with the trimmed values and turns its outcome into a yes or no.
 */
#include "setup/AccpacSignOn.h"

#include "platform/accounting/xapiSession.h"

#include <QDate>
#include <QGuiApplication>
#include <QScopeGuard>

bool Accpac_SignOnCheck(const QString &userId, const QString &password, const QString &companyId)
{
    // The sign-on blocks the form; the pointer says so.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Covers the early return as well, so a refused sign-on cannot leave the wait cursor on.
    const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    accounting::xapiSession session;
    if (!session.signOn(userId.trimmed(), password.trimmed(), companyId.trimmed(), QDate::currentDate(), 0))
        return false;
    session.close();
    return true;
}
