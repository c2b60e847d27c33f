#pragma once

#include "platform/accounting/xapiSession.h"

#include <QString>
#include <QStringList>
#include <memory>

// The program's accounting session: created and signed on at sign-on, closed at shutdown.
extern std::unique_ptr<accounting::xapiSession> g_objSession;

// Signs the session on for today with the given texts, as given; false when refused.
bool Accpac_SignOn(accounting::xapiSession &session, const QString &login, const QString &password,
                   const QString &companyId);
// Signs the session off; a failure is ignored.
void Accpac_Close(accounting::xapiSession *session);

// The version text of the first active application with exactly this ID ("AR"), or empty text.
QString AP_ModuleVersion(const QString &applicationId);

// True when the customer exists, active or not. A blank number or one that cannot be a customer
// number is not found; nothing typed is ever read as filter text.
bool Check_APCustNumber(const QString &customerNumber);
// The customer's name, trimmed, or empty text when there is no such customer.
QString Return_AccPacName(const QString &customerNumber);
// The years 2000 up to the current one, then the active fiscal years after it, as text.
QStringList Load_FiscalYears(int currentYear);
