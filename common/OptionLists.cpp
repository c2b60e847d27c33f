/*
 * Ties each option kind to its table, stored procedure and captions through one fixed array, and
 * reads a kind's rows to fill a control or to look up one text. The loaders and the code lookup
 * share one path: check that the kind has a list, run its procedure, and report a failure under
 * the asking routine's name. Rows are read from the database on each call and nothing is cached. A
 * row carries both code and name, and the choice between them is made only when its text is shown.
 */
#include "common/OptionLists.h"

#include "common/CurrentError.h"
#include "platform/data/Command.h"
#include "platform/data/Connection.h"

#include <QComboBox>
#include <QListWidget>

namespace {

struct KindInfo
{
    // The kind is stored rather than taken from the array position, because the numbering skips
    // 15: the entry at index 15 is kind 16.
    qint32 kind;
    const char *table;
    // Not derivable from the table name: PaymentType goes with sprOptPayment and MaintenanceType
    // with sprOptMaintType. It names the all-rows procedure, and the active-rows one adds "Act".
    const char *procedure;
    const char *caption;
    const char *menu;
};

// The one list of kinds: table, procedure stem, editor caption, menu item.
const KindInfo Kinds[] = {
    {0, "Country", "sprOptCountry", "Options - Country", "Country"},
    {1, "Province", "sprOptProvince", "Options - Province", "Province"},
    {2, "Salutation", "sprOptSalutation", "Options - Salutation", "Salutations"},
    {3, "Relationship", "sprOptRelationship", "Options - Relationship", "Relationships"},
    {4, "UnitType", "sprOptUnitType", "Options - Unit Type", "Unit Type"},
    {5, "City", "sprOptCity", "Options - City / Town", "Town / City"},
    {6, "Municipality", "sprOptMunicipality", "Options - Municipality", "Municipality"},
    {7, "Area", "sprOptArea", "Options - Area", "Area"},
    {8, "ClientType", "sprOptClientType", "Options - Client Type", "Client Type"},
    {9, "ProgramType", "sprOptProgramType", "Options - Program Type", "Program Type"},
    {10, "ComplexType", "sprOptComplexType", "Options - Complex Type", "Complex Type"},
    {11, "RentalType", "sprOptRentalType", "Options - Rental Type", "Rental Type"},
    {12, "Bank", "sprOptBank", "Options - Bank", "Bank"},
    {13, "Language", "sprOptLanguage", "Options - Language", "Language"},
    {14, "PaymentType", "sprOptPayment", "Options - Payment Type", "Payment Type"},
    {16, "WaterSupply", "sprOptWater", "Options - Water Supply", "Water Supply"},
    {17, "HeatingType", "sprOptHeating", "Options - Heating Type", "Heating Type"},
    {18, "MaritalStatus", "sprOptMarital", "Options - Marital Status", "Marital Status"},
    {19, "NoticeType", "sprOptNotice", "Options - Notice Type", "Notice Type"},
    {20, "ChargeType", "sprOptChargeType", "Options - Charge Type", "Charge Type"},
    {21, "MaintenanceType", "sprOptMaintType", "Options - Maintenance Type", "Maintenance Type"},
};

// Searches by kind number, so a gap in the numbering or a negative kind gives null instead of a
// wrong entry. The pointer leads into the static array and stays valid; callers must test it
// before use.
const KindInfo *info(qint32 kind)
{
    for (const KindInfo &k : Kinds) {
        if (k.kind == kind)
            return &k;
    }
    return nullptr;
}

// Raises the error through ErrorMessenger and not ErrorADO, since no command has run and the
// connection holds no error about this kind.
void reportNoList(qint32 kind, const QString &location, const MessengerStyle &style)
{
    ErrorMessenger(ErrorNumbers::InvalidCall,
                   QStringLiteral("Invalid procedure call or argument (option kind %1 has no list)").arg(kind),
                   location, style);
}

// Reads the rows or reports why not; the location names the routine that asked.
bool readOrReport(data::Connection &connection, qint32 kind, bool activeOnly, QList<OptionRow> *rows,
                  const QString &location, const MessengerStyle &style)
{
    // readRows() also returns false for a kind without a list, so that case is sorted out first; a
    // false from it further down then means the database call failed and the connection's errors
    // explain it.
    if (!OptionLists::hasList(kind)) {
        reportNoList(kind, location, style);
        return false;
    }
    if (!OptionLists::readRows(connection, kind, activeOnly, rows)) {
        ErrorADO(connection, location, style);
        return false;
    }
    return true;
}

QString shownText(const OptionRow &row, bool code)
{
    return code ? row.code : row.name;
}

}

namespace OptionLists {

// Follows the order of the array, so new entries must be placed by kind number to keep the
// promised order.
QList<qint32> kinds()
{
    QList<qint32> all;
    for (const KindInfo &k : Kinds)
        all << k.kind;
    return all;
}

bool hasList(qint32 kind)
{
    return info(kind) != nullptr;
}

QString table(qint32 kind)
{
    const KindInfo *k = info(kind);
    return k ? QLatin1String(k->table) : QString();
}

QString editorCaption(qint32 kind)
{
    const KindInfo *k = info(kind);
    return k ? QLatin1String(k->caption) : QString();
}

QString menuText(qint32 kind)
{
    const KindInfo *k = info(kind);
    return k ? QLatin1String(k->menu) : QString();
}

// Compares through text, so a stored number 0 and the text " 0 " both ask for codes. Empty text
// does not convert and therefore means names, which is why ok is tested along with the value.
bool showsCode(const QVariant &gOption)
{
    if (gOption.isNull() || !gOption.isValid())
        return false;
    bool ok = false;
    const qlonglong value = gOption.toString().trimmed().toLongLong(&ok);
    return ok && value == 0;
}

// Shows no box itself; reporting is left to the caller. The output list is emptied before anything
// can fail, so a false result never leaves rows of an earlier read in it.
bool readRows(data::Connection &connection, qint32 kind, bool activeOnly, QList<OptionRow> *rows)
{
    rows->clear();
    const QString procedure = Return_OptionSPR(kind, activeOnly);
    if (procedure.isEmpty())
        return false;
    data::Command command(connection);
    command.setProcedure(procedure);
    data::Recordset set;
    if (!command.execute(&set))
        return false;
    const bool chargeType = kind == optChargeType;
    for (set.moveFirst(); !set.eof(); set.moveNext()) {
        OptionRow row;
        row.id = set.field(QStringLiteral("ID")).toInt();
        row.code = set.field(QStringLiteral("Code")).toText();
        row.name = set.field(QStringLiteral("Name")).toText();
        row.active = set.field(QStringLiteral("Active")).toFlag() ? 1 : 0;
        // Only charge types are asked for the GLAccount column; rows of other kinds keep the empty
        // default.
        if (chargeType) {
            const QString account = set.field(QStringLiteral("GLAccount")).toText();
            // A stored "-1" means no account and becomes empty text. Blanks are ignored for this
            // test only; a real account is kept as it was read.
            row.glAccount = account.trimmed() == QLatin1String("-1") ? QString() : account;
        }
        rows->append(row);
    }
    return true;
}

}

// For kind 14 this gives "sprOptPaymentAct" when activeOnly and "sprOptPayment" otherwise. The
// empty result is what readRows() takes as "no list".
QString Return_OptionSPR(qint32 kind, bool activeOnly)
{
    const KindInfo *k = info(kind);
    if (!k)
        return QString();
    const QString name = QLatin1String(k->procedure);
    return activeOnly ? name + QStringLiteral("Act") : name;
}

void Load_Options(QComboBox &combo, data::Connection &connection, qint32 kind, bool activeOnly, bool addAll,
                  const QVariant &gOption, const MessengerStyle &style)
{
    QList<OptionRow> rows;
    if (!readOrReport(connection, kind, activeOnly, &rows, QStringLiteral("modGeneral.Load_Options"), style))
        return;
    combo.clear();
    // The ID is held as item data 0, so Return_OptListIndex() with id 0 finds this entry.
    if (addAll)
        combo.addItem(QStringLiteral("All"), qint32(0));
    const bool code = OptionLists::showsCode(gOption);
    for (const OptionRow &row : rows)
        combo.addItem(shownText(row, code), row.id);
}

void Load_OptionsList(QListWidget &list, data::Connection &connection, qint32 kind, bool activeOnly, bool addAll,
                      const QVariant &gOption, const MessengerStyle &style)
{
    QList<OptionRow> rows;
    if (!readOrReport(connection, kind, activeOnly, &rows, QStringLiteral("modGeneral.Load_OptionsList"), style))
        return;
    list.clear();
    // Constructing the item with the list as parent appends it and hands over ownership, so it is
    // neither added again nor deleted here. The ID goes under Qt::UserRole, the role a combo box
    // uses for its item data by default.
    auto add = [&list](const QString &text, qint32 id) {
        auto *item = new QListWidgetItem(text, &list);
        item->setData(Qt::UserRole, id);
    };
    if (addAll)
        add(QStringLiteral("All"), 0);
    const bool code = OptionLists::showsCode(gOption);
    for (const OptionRow &row : rows)
        add(shownText(row, code), row.id);
}

// Reads the kind's whole active list and scans it for the ID, so each call costs a database round
// trip. The ID of a retired row is not found and gives empty text.
QString Return_OptCode(data::Connection &connection, qint32 id, qint32 kind, const QVariant &gOption,
                       const MessengerStyle &style)
{
    // Must come before the read: -1 has no entry in the array and would otherwise bring up the
    // error box for a definition that simply has no list.
    if (kind == optNone)
        return QString();
    QList<OptionRow> rows;
    if (!readOrReport(connection, kind, true, &rows, QStringLiteral("modGeneral.Return_OptCode"), style))
        return QString();
    for (const OptionRow &row : rows) {
        if (row.id == id)
            return shownText(row, OptionLists::showsCode(gOption)).trimmed();
    }
    return QString();
}

int Return_OptListIndex(const QComboBox &combo, qint32 id)
{
    for (int i = 0; i < combo.count(); ++i) {
        const QVariant data = combo.itemData(i);
        // An entry without item data would convert to 0 and pass for id 0, hence the validity test
        // first.
        if (data.isValid() && data.toInt() == id)
            return i;
    }
    return -1;
}
