#pragma once

#include "common/Messengers.h"
#include "platform/types/Currency.h"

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

// The three scales: 0 ODSP, 1 OW single person plus dependants, 2 OW all other households.
enum RentScaleKind : qint32 { scaleODSP = 0, scaleOWSingle = 1, scaleOWOther = 2 };

// Reads a scale in its procedure's order without boxes; false leaves the reason on the connection.
bool readScale(data::Connection &connection, qint32 whichScale, RentScale *scale);

// Reads a scale into `scale`. An empty result leaves the scale as it was; a failure is reported
// under "modGeneral.Get_Scales" and leaves it as it was too.
void Get_Scales(data::Connection &connection, RentScale &scale, qint32 whichScale,
                const MessengerStyle &style = Messengers::program());
