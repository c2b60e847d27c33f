#include "configure/modGeneral.h"

#include "common/Messengers.h"
#include "platform/accounting/xapiSession.h"
#include "platform/data/Command.h"
#include "platform/data/Connection.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/FormLayout.h"

#include <QComboBox>
#include <QPalette>
#include <QWidget>

void cfgErrorMessenger(qint32 number, const QString &description, const QString &location)
{
    ErrorMessenger(number, description, location, Messengers::configure());
}

void cfgErrorADO(qint32 number, const QString &description, const QString &location)
{
    ErrorADO(number, description, location, m_cnnDatabase ? &m_cnnDatabase->errors() : nullptr,
             Messengers::configure());
}

bool cfgErrorACCPAC(qint32 number, const QString &description, const QString &location, int retryCount)
{
    return ErrorACCPAC(number, description, location, m_objSession ? &m_objSession->errors() : nullptr,
                       Messengers::configure(), retryCount);
}

namespace {

// Runs a procedure without parameters into rows; false (errors on the connection) when it fails.
bool openProcedure(const QString &name, data::Recordset &rows)
{
    if (!m_cnnDatabase || !m_cnnDatabase->isOpen())
        return false;
    data::Command command(*m_cnnDatabase);
    command.setProcedure(name);
    rows = data::Recordset();
    return command.execute(&rows);
}

qint32 lastNumber()
{
    if (m_cnnDatabase && !m_cnnDatabase->errors().isEmpty())
        return m_cnnDatabase->errors().items().last().number;
    return data::GenericFailure;
}

QString lastDescription()
{
    if (m_cnnDatabase && !m_cnnDatabase->errors().isEmpty())
        return m_cnnDatabase->errors().items().last().description;
    return QStringLiteral("The company database is not open.");
}

// A loader's record set stays writable through its table.
void loadWritable(const QString &procedure, const QString &table, const QString &key,
                  data::Recordset &target, const QString &location)
{
    data::Recordset rows;
    if (!openProcedure(procedure, rows)) {
        target = data::Recordset();
        cfgErrorADO(lastNumber(), lastDescription(), location);
        return;
    }
    rows.setUpdateTarget(*m_cnnDatabase, table, key);
    if (!rows.isEmpty())
        rows.moveFirst();
    target = rows;
}

bool showsNames()
{
    // G_Option 0 shows codes; anything else, or nothing stored, shows names.
    const data::Field option = m_rsDefaults.field(QStringLiteral("G_Option"));
    return !option.exists() || option.isNull() || option.toInt() != 0 || m_rsDefaults.eof();
}

}

void Get_Defaults()
{
    loadWritable(QStringLiteral("sprDefaults"), QStringLiteral("Defaults"), QStringLiteral("ID"),
                 m_rsDefaults, QStringLiteral("modGeneral.Get_Defaults"));
}

void Get_MSDeductible()
{
    loadWritable(QStringLiteral("sprDedMaritalStatus"), QStringLiteral("MaritalStatus"), QStringLiteral("ID"),
                 m_rsDeductibles, QStringLiteral("modGeneral.Get_MSDeductible"));
}

void ChargeRevenueAccounts()
{
    // Rows are written through updChargeRevAcct, which also creates a missing one.
    loadWritable(QStringLiteral("sprChargeRevAcct"), QStringLiteral("ChargeRevAccount"), QStringLiteral("ID"),
                 m_rsRevAccounts, QStringLiteral("modGeneral.ChargeRevenueAccounts"));
}

void Get_IncomeField(data::Recordset &list, bool activeOnly, bool disconnect)
{
    Q_UNUSED(disconnect) // record sets here are always client-side copies
    data::Recordset rows;
    if (!openProcedure(activeOnly ? QStringLiteral("sprIncomeFieldsAct") : QStringLiteral("sprIncomeFieldsAll"),
                       rows)) {
        list = data::Recordset();
        cfgErrorMessenger(lastNumber(), lastDescription(), QStringLiteral("modGeneral.Get_IncomeField"));
        return;
    }
    rows.setUpdateTarget(*m_cnnDatabase, QStringLiteral("IncomeField"));
    list = rows;
}

void Get_Scales(QList<ScaleEntry> &entries, qint32 whichScale)
{
    static const char *const procedures[] = {"sprODSPScale", "sprOWSingleScale", "sprOWOtherScale"};
    if (whichScale < 0 || whichScale > 2) {
        cfgErrorMessenger(data::InvalidArgument, QStringLiteral("There is no rent scale %1.").arg(whichScale),
                          QStringLiteral("modGeneral.Get_Scales"));
        return;
    }
    data::Recordset rows;
    if (!openProcedure(QLatin1String(procedures[whichScale]), rows)) {
        cfgErrorMessenger(lastNumber(), lastDescription(), QStringLiteral("modGeneral.Get_Scales"));
        return;
    }
    if (rows.isEmpty())
        return;
    QList<ScaleEntry> filled;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        ScaleEntry entry;   // a Null column leaves its member empty or 0
        entry.ID = rows.field(QStringLiteral("ID")).toInt();
        entry.Individuals = rows.field(QStringLiteral("Individuals")).toText();
        entry.Rent = rows.field(QStringLiteral("Rent")).toCurrency();
        entry.Income = rows.field(QStringLiteral("Income")).toCurrency();
        filled.append(entry);
    }
    entries = filled;
}

QString Return_OptionSPR(qint32 kind, bool activeOnly)
{
    static const char *const names[] = {
        "sprOptCountry", "sprOptProvince", "sprOptSalutation", "sprOptRelationship", "sprOptUnitType",
        "sprOptCity", "sprOptMunicipality", "sprOptArea", "sprOptClientType", "sprOptProgramType",
        "sprOptComplexType", "sprOptRentalType", "sprOptBank", "sprOptLanguage", "sprOptPayment",
        nullptr, "sprOptWater", "sprOptHeating", "sprOptMarital", "sprOptNotice", "sprOptChargeType"};
    if (kind < 0 || kind > 20 || !names[kind])
        return QString();
    QString name = QLatin1String(names[kind]);
    if (activeOnly)
        name += QLatin1String("Act");
    return name;
}

void Load_Options(QComboBox *list, qint32 kind, bool activeOnly, bool addAll)
{
    const QString procedure = Return_OptionSPR(kind, activeOnly);
    data::Recordset rows;
    if (!list || procedure.isEmpty() || !openProcedure(procedure, rows)) {
        cfgErrorMessenger(lastNumber(), procedure.isEmpty() ? QStringLiteral("There is no list of kind %1.").arg(kind)
                                                            : lastDescription(),
                          QStringLiteral("modGeneral.Load_Options"));
        return;
    }
    if (rows.isEmpty())
        return;
    list->clear();
    if (addAll)
        list->addItem(QStringLiteral("All"), 0);
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        const QString column = showsNames() ? QStringLiteral("Name") : QStringLiteral("Code");
        list->addItem(rows.field(column).toText(), rows.field(QStringLiteral("ID")).toInt());
    }
}

QString Return_OptCode(qint32 id, qint32 kind)
{
    const QString procedure = Return_OptionSPR(kind, true);
    data::Recordset rows;
    if (procedure.isEmpty() || !openProcedure(procedure, rows)) {
        cfgErrorMessenger(lastNumber(), procedure.isEmpty() ? QStringLiteral("There is no list of kind %1.").arg(kind)
                                                            : lastDescription(),
                          QStringLiteral("modGeneral.Return_OptCode"));
        return QString();
    }
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        if (rows.field(QStringLiteral("ID")).toInt() == id)
            return rows.field(showsNames() ? QStringLiteral("Name") : QStringLiteral("Code")).toText().trimmed();
    }
    return QString();
}

int Return_OptListIndex(const QComboBox *list, qint32 id)
{
    if (!list)
        return -1;
    for (int i = 0; i < list->count(); ++i) {
        const QVariant data = list->itemData(i);
        if (data.isValid() && data.toLongLong() == id)
            return i;
    }
    return -1;
}

void Set_Buttons(QWidget &window)
{
    const auto buttons = window.findChildren<CommandButton *>();
    for (CommandButton *button : buttons) {
        if (m_blnXPStyle) {
            const int designed = button->buttonType();
            button->setButtonType(visualStyleButtonType(designed));
            if (designed == CommandButton::Command)
                button->setMouseOver(vbColour(0x80000008u));
        } else {
            QPalette palette = button->palette();
            palette.setColor(QPalette::Button, vbColour(0x8000000Fu));
            button->setPalette(palette);
        }
    }
}

bool Check_ConfigurationLevel(int userLevel)
{
    if (userLevel == 0)
        return true;
    Dialogs::message(QStringLiteral("Only an Administrator may change the Tenmora configuration.\r\n"
                                    "Please ask an Administrator to sign on."),
                     Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, QStringLiteral("Administrator Required"));
    return false;
}
