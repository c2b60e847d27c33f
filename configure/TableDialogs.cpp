#include "configure/TableDialogs.h"

#include "common/Messengers.h"
#include "platform/data/Connection.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/FormLayout.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QScreen>

namespace tables {

QString caption(const QString &name)
{
    return QStringLiteral("Tenmora - ") + name;
}

void prepareDialog(QDialog &dialog, const QString &name, bool xpStyle)
{
    dialog.setWindowTitle(caption(name));
    dialog.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    Set_Buttons(dialog, xpStyle);
    dialog.adjustSize();
    dialog.setFixedSize(dialog.sizeHint());
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        dialog.move(area.center() - QPoint(dialog.width() / 2, dialog.height() / 2));
    }
}

void reportError(const QString &description, const QString &location)
{
    ErrorMessenger(data::GenericFailure, description, location, Messengers::configure());
}

void reportDatabaseError(data::Connection &connection, const QString &location)
{
    ErrorADO(connection, location, Messengers::configure());
}

ListButtons addListButtons(QGridLayout &layout, int row, QWidget *dialog)
{
    ListButtons b;
    b.showInactive = new QCheckBox(QStringLiteral("Show Inactive"), dialog);
    b.showInactive->setObjectName(QStringLiteral("chkShowInactive"));
    b.add = new CommandButton(QStringLiteral("qvbAdd"), QStringLiteral("&Add"), dialog);
    b.save = new CommandButton(QStringLiteral("qvbSave"), QStringLiteral("&Save"), dialog);
    b.close = new CommandButton(QStringLiteral("qvbClose"), QStringLiteral("&Close"), dialog);
    layout.addWidget(b.showInactive, row, 0);
    layout.addWidget(b.add, row, 1);
    layout.addWidget(b.save, row, 2);
    layout.addWidget(b.close, row, 3);
    // Enter belongs to the grid's editor, never to a button.
    for (CommandButton *button : {b.add, b.save, b.close})
        button->setAutoDefault(false);
    return b;
}

}
