#pragma once

#include <QString>

namespace data { class Connection; }

// The rows of the sample company, kept apart from the program that registers it so that
// tests can open every sample record on the screens a user would.
namespace samplecompany {

// Whether a table holds no row; false when it cannot be read.
bool tableEmpty(data::Connection &connection, const QString &table);

// The company options, properties, units, tenancies, applicants, households, rents, charges,
// payments, offers and exported batches of the sample company, in the caller's transaction;
// rows there already are kept. False at the first refused write (the connection says why).
bool addSampleRows(data::Connection &connection);

// Every tenant is made a customer of the sample ledger, signed on with the login given.
bool addLedgerCustomers(data::Connection &connection, const QString &companyId, const QString &login,
                        const QString &password, QString &error);

}
