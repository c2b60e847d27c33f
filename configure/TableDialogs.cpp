/*
 * Gives the configuration dialogs their common window setup, buttons and error boxes. The rule
 * files report through reportError and reportDatabaseError, and an update guarded by a row version
 * hands its mismatch to rowVersionConflict. The dialog helpers expect widgets that already exist
 * and connect or arrange them.
 */
#include "configure/TableDialogs.h"

#include "common/DialogService.h"
#include "common/Messengers.h"
#include "platform/data/Connection.h"
#include "platform/data/Recordset.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/FormLayout.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QLineEdit>

namespace tables {

QString caption(const QString &name)
{
    return QStringLiteral("Tenmora - ") + name;
}

// Call this once the dialog's layout is filled, because both the size and the minimum size come
// from its size hint at that moment.
void prepareDialog(QDialog &dialog, const QString &name, bool xpStyle, Content content)
{
    dialog.setWindowTitle(caption(name));
    dialog.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    FormKit::setProgramIcon(dialog);
    Set_Buttons(dialog, xpStyle);
    if (content == Content::Fixed)
        FormKit::fixContentSize(dialog);
    // adjustSize alone caps a window at two thirds of the screen.
    dialog.resize(dialog.sizeHint());
    if (content == Content::Grid)
        dialog.setMinimumSize(dialog.sizeHint());
}

void reportError(const QString &description, const QString &location)
{
    // For failures that have no database error behind them; the code is therefore the general one.
    ErrorMessenger(data::GenericFailure, description, location, Messengers::configure());
}

void reportDatabaseError(data::Connection &connection, const QString &location)
{
    ErrorADO(connection, location, Messengers::configure());
}

bool rowVersionConflict(data::Connection &connection, const QString &table, qint32 id, qint32 *rowVersion,
                        const QString &what, const QString &location)
{
    bool ok = false;
    // The table name is put into the statement as text, so callers must pass a fixed name; only
    // the ID is a parameter.
    const data::Recordset now =
        connection.query(QStringLiteral("SELECT [RowVersion] FROM [%1] WHERE [ID] = ?").arg(table), {id}, &ok);
    if (!ok) {
        reportDatabaseError(connection, location);
        return false;
    }
    if (now.isEmpty()) {
        reportError(QStringLiteral("The %1 was not found; it may have been removed.").arg(what), location);
        return false;
    }
    *rowVersion = now.field(0).toInt();
    // The caller's version now equals the stored one. A row read at version 4 and changed
    // elsewhere to 5 is saved with 5 the next time, and succeeds unless it changes once more.
    Dialogs::message(QStringLiteral("The %1 was changed on another workstation after this list was read, so your "
                                    "changes were not saved.\r\n\nYour changes are still shown: save again to store "
                                    "them in place of the other workstation's.").arg(what),
                     Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, QStringLiteral("Configuration Error"));
    return false;
}

ListButtons addListButtons(QGridLayout &layout, int row, QWidget *dialog)
{
    ListButtons b;
    b.showInactive = new QCheckBox(QStringLiteral("Show Inactive"), dialog);
    b.showInactive->setObjectName(QStringLiteral("chkShowInactive"));
    b.add = new CommandButton(QStringLiteral("qvbAdd"), QStringLiteral("&Add"), dialog);
    b.save = new CommandButton(QStringLiteral("qvbSave"), QStringLiteral("&Save"), dialog);
    b.close = new CommandButton(QStringLiteral("qvbClose"), QStringLiteral("&Close"), dialog);
    auto *line = FormKit::buttonRow({b.add, b.save, b.close});
    line->insertWidget(0, b.showInactive);
    // The span is the column count at the time of the call, so the grid's columns must be in the
    // layout before.
    layout.addLayout(line, row, 0, 1, layout.columnCount());
    // Enter belongs to the grid's editor, never to a button.
    for (CommandButton *button : {b.add, b.save, b.close})
        button->setAutoDefault(false);
    return b;
}

void offerSaveOnTyping(FlexGrid &grid, CommandButton &save)
{
    // The button is also the context object, so the connection ends with it and the captured
    // reference is not used afterwards.
    QObject::connect(&grid, &FlexGrid::edited, &save, [&save] { save.setEnabled(true); });
}

}
