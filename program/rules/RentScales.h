#pragma once

#include "platform/types/Currency.h"

#include <QSet>
#include <QString>
#include <QVector>

namespace data { class Connection; }

// One row of a rent scale: for a household of `Individuals` (compared as text, exactly),
// `Rent` applies while the household income does not exceed `Income`.
struct ScaleEntry
{
    qint32 ID = 0;
    QString Individuals;
    Currency Rent;
    Currency Income;
};
using RentScale = QVector<ScaleEntry>;

// WhichScale: 0 ODSP, 1 OW single person plus dependants, 2 OW all other households.
enum WhichScale : qint32 { scaleODSP = 0, scaleOWSingle = 1, scaleOWOther = 2 };

// Loaded once when the main window opens; nothing reloads them during a run.
extern RentScale g_arrODSPScale;
extern RentScale g_arrOWSingleScale;
extern RentScale g_arrOWOtherScale;
// The marital statuses that qualify for the single-person earnings deduction.
extern QSet<qint32> g_rsDeductibles;

// Reads a scale in its procedure's order. An empty result leaves the scale as it was;
// a failure is reported under "modGeneral.Get_Scales" and leaves it as it was too.
void Get_Scales(data::Connection &connection, RentScale &scale, qint32 whichScale);
// Replaces g_rsDeductibles; a failure is reported and leaves the set empty.
void Get_MSDeductible(data::Connection &connection);
bool Valid_MSDeductible(qint32 maritalStatusId);
// The main window's start: the deductibles, then the three scales.
void Load_RentTables(data::Connection &connection);

// The same reads without globals or boxes; false leaves the reason on the connection.
bool readScale(data::Connection &connection, qint32 whichScale, RentScale *scale);
bool readDeductibles(data::Connection &connection, QSet<qint32> *ids);
