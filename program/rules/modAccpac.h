#pragma once

#include "common/AccountingCodes.h"
#include "platform/accounting/xapiSession.h"

#include <QString>
#include <QStringList>
#include <memory>

// The program's accounting session: created and signed on at sign-on, closed at shutdown.
extern std::unique_ptr<accounting::xapiSession> g_objSession;

// Reports a trapped accounting failure: the session's error list in the accounting box, or
// "There is no accounting session." when there is none.
void reportAccpacError(accounting::xapiSession *session, const QString &location);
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

// Checks the G/L account typed in account: found, account becomes the ledger's formatted
// account and caption one blank and its description; not found, the "Invalid Entry" box,
// an empty caption and false. Hyphens typed in the account are ignored.
bool Check_GLAccount(QString &account, QString &caption);
// The account's description, trimmed; empty text for an empty or unknown account.
QString Return_GLAccountDesc(const QString &account);

// The accounting code checks over the program's session, reporting as the program does.
AccountingCodes ProgramCodes();
