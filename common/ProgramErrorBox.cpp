/*
 * Joins number, description and location into one text and shows it in an exclamation box with an
 * OK button; number 0 means no error and shows nothing.
 */
#include "common/ProgramErrorBox.h"

#include "common/DialogService.h"

void ShowProgramError(qint32 number, const QString &description, const QString &location)
{
    if (number == 0)
        return;
    const QString text = QString::number(number) + QStringLiteral("; ") + description
        + QStringLiteral("\r\n\nIn Procedure: ") + location
        + QStringLiteral(".\r\n\nPlease contact Vantrel if this error occurs frequently.");
    Dialogs::message(text, Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation,
                     QStringLiteral("Tenmora Error"));
}
