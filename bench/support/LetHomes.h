#pragma once

class QSqlDatabase;

// A company of let homes for a benchmark, written through a bare connection in one transaction:
// properties of 250 units, a tenant in every unit, and a rent for each month of 2025 for every
// tenancy; with payments, each rent paid in full by a payment of its own.
bool fillLetHomes(QSqlDatabase &db, int tenancies, bool payments = false);
