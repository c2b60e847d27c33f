#include "program/documents/frmRent.h"

#include "program/session/frmMDI.h"

#include <QApplication>

void frmMDI::mnuFileRents_Click()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    documents::Show_RentScreen();
    QApplication::restoreOverrideCursor();
}
