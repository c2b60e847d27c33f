#pragma once

#include "platform/types/Currency.h"

#include <QString>
#include <QVector>

namespace data { class Connection; }

// The three rent scales of the proposed rent: one row per household size.
namespace scales {

// The configuration library's choice of scale.
enum WhichScale { eScODSP = 0, eScOWSingle = 1, eScOWOther = 2 };
constexpr int IndividualsLength = 20;

struct ScaleNames
{
    QString table;
    QString procedure;
    QString caption; // after "Tenmora - "
    QString title;
};
// Nothing for a value outside the three scales.
const ScaleNames *names(int which);

struct ScaleEntry
{
    qint32 ID = 0; // 0: not stored yet
    QString Individuals;
    Currency Rent;
    Currency Income;
};

// Fills the list in the order the scale's table returns it; false after reporting an error.
bool Get_Scales(data::Connection &connection, int which, QVector<ScaleEntry> *list);
// Inserts an entry without ID (its new ID lands in it), else updates exactly that row.
// An entry without Individuals is not written and counts as written.
bool write(data::Connection &connection, int which, ScaleEntry &entry);

}
