#pragma once

#include "common/Messengers.h"

#include <QList>
#include <QString>
#include <QVariant>

class QComboBox;
class QListWidget;

namespace data { class Connection; }

// The lookup list a coded value is chosen from. Business rows store the ID of the
// chosen row. Kind 15 has no list; -1 stands for "no list" in stored definitions.
enum OptionKind : qint32 {
    optNone = -1,
    optCountry = 0,
    optProvince = 1,
    optSalutation = 2,
    optRelationship = 3,
    optUnitType = 4,
    optCity = 5,
    optMunicipality = 6,
    optArea = 7,
    optClientType = 8,
    optProgramType = 9,
    optComplexType = 10,
    optRentalType = 11,
    optBank = 12,
    optLanguage = 13,
    optPaymentType = 14,
    optWaterSupply = 16,
    optHeatingType = 17,
    optMaritalStatus = 18,
    optNoticeType = 19,
    optChargeType = 20,
    optMaintenanceType = 21,
};

// One row of an option list, as its procedures return it.
struct OptionRow
{
    qint32 id = 0;
    QString code;
    QString name;
    qint32 active = 1;     // 1 offered, 0 retired
    QString glAccount;     // charge types only; empty for none
};

namespace OptionLists {

// The kinds that have a list, in kind order.
QList<qint32> kinds();
bool hasList(qint32 kind);
// The list's table, from this fixed list only; empty for a kind without a list.
QString table(qint32 kind);
// "Options - Country" ... ; empty for a kind without a list.
QString editorCaption(qint32 kind);
// The item of the main window's Options menu: "Country", "Town / City", ...
QString menuText(qint32 kind);
// Whether the company option G_Option asks for codes: only the value 0 does; any other
// value, an empty one included, shows names.
bool showsCode(const QVariant &gOption);
// Reads a kind's rows in the procedure's order; false (errors on the connection, or a
// kind without a list) when they could not be read.
bool readRows(data::Connection &connection, qint32 kind, bool activeOnly, QList<OptionRow> *rows);

}

// The procedure that lists a kind's rows: the active-rows one when activeOnly, else the
// all-rows one; empty for a kind without a list.
QString Return_OptionSPR(qint32 kind, bool activeOnly);

// Fills a drop-down with a kind's rows: item data the row's ID, text its Code or Name by
// gOption, "All" (item data 0) first when addAll. The control is always cleared first, so
// an empty list leaves no stale choice behind.
void Load_Options(QComboBox &combo, data::Connection &connection, qint32 kind, bool activeOnly, bool addAll,
                  const QVariant &gOption, const MessengerStyle &style = Messengers::program());
void Load_OptionsList(QListWidget &list, data::Connection &connection, qint32 kind, bool activeOnly, bool addAll,
                      const QVariant &gOption, const MessengerStyle &style = Messengers::program());

// The trimmed Code or Name of the active row with this ID; empty when there is none, for
// kind -1 (nothing is read) and after a reported error.
QString Return_OptCode(data::Connection &connection, qint32 id, qint32 kind, const QVariant &gOption,
                       const MessengerStyle &style = Messengers::program());

// The first entry whose item data is id, or -1.
int Return_OptListIndex(const QComboBox &combo, qint32 id);
