#pragma once

#include "common/RentTables.h"

#include <QSet>
#include <QString>
#include <QVector>

namespace data { class Connection; }

// Loaded once when the main window opens; nothing reloads them during a run.
extern RentScale g_arrODSPScale;
extern RentScale g_arrOWSingleScale;
extern RentScale g_arrOWOtherScale;
// The marital statuses that qualify for the single-person earnings deduction.
extern QSet<qint32> g_rsDeductibles;

// Replaces g_rsDeductibles; a failure is reported and leaves the set empty.
void Get_MSDeductible(data::Connection &connection);
bool Valid_MSDeductible(qint32 maritalStatusId);
// The main window's start: the deductibles, then the three scales.
void Load_RentTables(data::Connection &connection);

// The deductibles read without globals or boxes; false leaves the reason on the connection.
bool readDeductibles(data::Connection &connection, QSet<qint32> *ids);
