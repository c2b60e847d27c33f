#pragma once

#include <QString>

// Proves a user ID, password and company ID against the accounting package with a
// throw-away session for today, closed at once. Any refusal counts as invalid login
// information; the caller words it.
bool Accpac_SignOnCheck(const QString &userId, const QString &password, const QString &companyId);
