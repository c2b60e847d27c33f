/*
 * Gives the configuration dialogs their data loaders, option lists, error boxes and button looks,
 * working on the connection, session and style flag kept in modGlobal. Those must be set before
 * the calls. The loaders run a stored procedure through openProcedure and place the rows in a
 * shared record set; other routines pass the library's connection and messenger to shared routines
 * of the same name. Get_Defaults has to run before the option lists, because companyOption reads
 * G_Option from m_rsDefaults.
 */
#include "configure/modGeneral.h"

#include "common/CurrentError.h"
#include "common/Messengers.h"
#include "platform/accounting/xapiSession.h"
#include "platform/data/Command.h"
#include "platform/data/Connection.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/FormLayout.h"

#include <QComboBox>
#include <QPalette>
#include <QWidget>

namespace modConfigure {

void cfgErrorMessenger(qint32 number, const QString &description, const QString &location)
{
    ErrorMessenger(number, description, location, Messengers::configure());
}

// Without a connection the shared box gets a null error list and has only the number and
// description to go by.
void cfgErrorADO(qint32 number, const QString &description, const QString &location)
{
    ErrorADO(number, description, location, m_cnnDatabase ? &m_cnnDatabase->errors() : nullptr,
             Messengers::configure());
}

// retryCount is the caller's own count of attempts, passed through unchanged; the answer decides
// whether the caller's loop goes round again.
bool cfgErrorACCPAC(qint32 number, const QString &description, const QString &location, int retryCount)
{
    return ErrorACCPAC(number, description, location, m_objSession ? &m_objSession->errors() : nullptr,
                       Messengers::configure(), retryCount);
}

namespace {

// Runs a procedure without parameters into rows; false (errors on the connection) when it fails.
bool openProcedure(const QString &name, data::Recordset &rows)
{
    // A missing or closed connection fails here without adding an error to it, which is why
    // lastNumber and lastDescription have fallbacks.
    if (!m_cnnDatabase || !m_cnnDatabase->isOpen())
        return false;
    data::Command command(*m_cnnDatabase);
    command.setProcedure(name);
    rows = data::Recordset();
    return command.execute(&rows);
}

// Takes the last entry of the connection's error list, as lastDescription does, so number and text
// belong to the same error. With no connection or an empty list it gives GenericFailure.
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
    // Filled apart from the target, which is replaced only at the end. On failure the target
    // becomes empty, so rows from an earlier call do not linger as if they were current.
    data::Recordset rows;
    if (!openProcedure(procedure, rows)) {
        target = data::Recordset();
        cfgErrorADO(lastNumber(), lastDescription(), location);
        return;
    }
    rows.setUpdateTarget(*m_cnnDatabase, table, key);
    // moveFirst needs a row to stand on, so an empty set is left as it is.
    if (!rows.isEmpty())
        rows.moveFirst();
    target = rows;
}

// The company option G_Option as the shared option routines read it; nothing stored reads as Null.
QVariant companyOption()
{
    // Null covers a missing field, a stored null and a set with no current row. A stored 0 is a
    // value and comes back as 0, not as Null.
    const data::Field option = m_rsDefaults.field(QStringLiteral("G_Option"));
    if (!option.exists() || option.isNull() || m_rsDefaults.eof())
        return QVariant();
    return option.toInt();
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

// Fills the caller's own record set instead of a shared one. It names no key for the update target
// and reports through the general error box, not the database one. On failure the caller gets an
// empty set.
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

// The leading :: picks the shared routine; without it the name would find this function again.
// With no connection the entries stay untouched.
void Get_Scales(RentScale &entries, qint32 whichScale)
{
    if (!m_cnnDatabase) {
        cfgErrorMessenger(ErrorNumbers::ObjectNotSet, QStringLiteral("The company database is not open."),
                          QStringLiteral("modGeneral.Get_Scales"));
        return;
    }
    ::Get_Scales(*m_cnnDatabase, entries, whichScale, Messengers::configure());
}

// The shared routine takes references, so both pointers are tested before they are dereferenced.
void Load_Options(QComboBox *list, qint32 kind, bool activeOnly, bool addAll)
{
    if (!list || !m_cnnDatabase) {
        cfgErrorMessenger(ErrorNumbers::ObjectNotSet, QStringLiteral("The company database is not open."),
                          QStringLiteral("modGeneral.Load_Options"));
        return;
    }
    ::Load_Options(*list, *m_cnnDatabase, kind, activeOnly, addAll, companyOption(), Messengers::configure());
}

// Without a connection the error box is shown and the code comes back empty.
QString Return_OptCode(qint32 id, qint32 kind)
{
    if (!m_cnnDatabase) {
        cfgErrorMessenger(ErrorNumbers::ObjectNotSet, QStringLiteral("The company database is not open."),
                          QStringLiteral("modGeneral.Return_OptCode"));
        return QString();
    }
    return ::Return_OptCode(*m_cnnDatabase, id, kind, companyOption(), Messengers::configure());
}

// Reaches buttons at any depth in the window, so it has to run after they are created.
void Set_Buttons(QWidget &window)
{
    const auto buttons = window.findChildren<CommandButton *>();
    for (CommandButton *button : buttons) {
        if (m_blnXPStyle) {
            // Read before setButtonType replaces it, because the hover colour below depends on the
            // type the form gave the button.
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

// The control must not be null. The palette is copied, changed and set back, since palette() gives
// no writable access. The disabled colour is the one Set_Buttons uses for plain buttons.
void setEditableLook(QWidget *control, bool enabled)
{
    control->setEnabled(enabled);
    QPalette palette = control->palette();
    palette.setColor(QPalette::Base, vbColour(enabled ? 0x80000005u : 0x8000000Fu));
    control->setPalette(palette);
}

// Only level 0 passes; every other number, negative ones included, gets the message and false.
bool Check_ConfigurationLevel(int userLevel)
{
    if (userLevel == 0)
        return true;
    Dialogs::message(QStringLiteral("Only an Administrator may change the Tenmora configuration.\r\n"
                                    "Please ask an Administrator to sign on."),
                     Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, QStringLiteral("Administrator Required"));
    return false;
}

}
