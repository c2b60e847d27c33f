#include "configure/TableDialogs.h"

#include "common/Messengers.h"
#include "platform/data/Connection.h"
#include "platform/ui/FormLayout.h"

#include <QDialog>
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
    const QString description = connection.errors().isEmpty() ? QStringLiteral("The database refused the change.")
                                                               : connection.errors().item(0).description;
    ErrorADO(data::GenericFailure, description, location, &connection.errors(), Messengers::configure());
}

}
