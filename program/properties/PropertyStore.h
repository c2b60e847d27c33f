#pragma once

#include "program/properties/PropertyRecord.h"

#include <QString>
#include <QVector>

#include <functional>

namespace data { class Connection; class Recordset; }

// The reads and writes of the Property screen. Each gives false when the database refused
// or the write touched no row; the errors then wait on the connection for the caller's
// messenger. None of them reports or opens a transaction: the screen's Save holds one.
namespace properties {

struct TreeRow
{
    qint32 id = 0;
    qint32 parentId = 0;            // unit rows: their property
    QString number;
    QString name;
};

// Runs a procedure with its integer parameters, in order, into rows.
using IntegerParameters = QList<std::pair<QString, qint32>>;
bool runProcedure(data::Connection &connection, const QString &procedure, const IntegerParameters &parameters,
                  data::Recordset *rows);
// The same, handing each row returned to read, in order.
bool readEachRow(data::Connection &connection, const QString &procedure, const IntegerParameters &parameters,
                 const std::function<void(const data::Recordset &)> &read);

// A column of the current row: null gives 0, empty text or the null date.
namespace column {
qint32 number(const data::Recordset &rows, const QString &name);
QString text(const data::Recordset &rows, const QString &name);
QDate date(const data::Recordset &rows, const QString &name);
Currency money(const data::Recordset &rows, const QString &name);
}

// "<Number> (<Name>)", the caption of a property node.
QString propertyCaption(const QString &number, const QString &name);

bool readPropertyTree(data::Connection &connection, bool all, QVector<TreeRow> *rows);
// The first unit row, in the unit tree's order, whose number contains the text (case aside);
// *found false when none does.
bool findUnitInTree(data::Connection &connection, const QString &text, bool all, TreeRow *row, bool *found);
// The unit rows of one property, as its node shows them.
bool readPropertyUnits(data::Connection &connection, qint32 propertyId, bool all, QVector<TreeRow> *rows);

// The property with its own and its custodian's address; *found false when there is none.
bool readProperty(data::Connection &connection, qint32 id, PropertyInfo *info, bool *found);
bool readAddress(data::Connection &connection, qint32 id, AddressFields *address, bool *found);
// A property's own address row as a unit copies it; *found false without one.
bool readPropertyAddress(data::Connection &connection, qint32 propertyId, AddressFields *address, bool *found);

// Custodian rows carry Country_ID 0; property and unit rows leave it to the table.
bool insertAddress(data::Connection &connection, const AddressFields &address, bool custodian, const QString &login,
                   qint32 *id);
bool updateAddress(data::Connection &connection, qint32 id, const AddressFields &address, const QString &login);

// Only a flag of exactly 1 numbers properties automatically.
bool propertyNumbersAutomatic(data::Connection &connection, bool *automatic);
// Sets ID, and with automatic numbering the number handed out. A missing new ID fails.
bool insertProperty(data::Connection &connection, PropertyInfo &info, const QString &login, bool automatic);
bool updateProperty(data::Connection &connection, const PropertyInfo &info, const QString &login);
// The one unit of a single-unit property: the name's first characters as its number, the
// property's address row and accounts.
bool insertSingleUnit(data::Connection &connection, const PropertyInfo &info, const QString &login);
// Whether a unit of the property shows Occupied on the workstation's day (unitshown).
bool unitsOccupied(data::Connection &connection, qint32 propertyId, bool *occupied,
                   const QDate &today = QDate::currentDate());

bool readAssets(data::Connection &connection, qint32 propertyId, QVector<AssetInfo> *assets);
// Inserts a row with ID 0, else updates it; sets the new ID.
bool writeAsset(data::Connection &connection, AssetInfo &asset);

}
