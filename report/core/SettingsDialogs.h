#pragma once

#include "platform/data/Recordset.h"

#include <QString>
#include <functional>

class QLineEdit;
class QWidget;

namespace modReport {

// The Report Defaults dialog for the user: opened once, brought forward while open.
// defaultTab true shows "Invoices", false "Printer".
void Show_PrinterDialog(bool defaultTab, qint32 userId);
// The export and e-mail defaults dialog for the user, on tab 0 ("E&xport") or 1 ("E&mail").
void Show_ExportDialog(qint32 userId, int tab, QWidget *owner = nullptr);

// The user's settings row through one of the dialogs' procedures, ready to be written back.
// A failure is reported under the location; false then.
bool Open_SettingsRow(const QString &procedure, qint32 userId, data::Recordset *row, const QString &location);
// Writes the row back: exactly one row must change, else the failure is reported.
bool Save_SettingsRow(data::Recordset &row, const QString &location);

// The file and folder choosers of the library's dialogs (replaceable, so tests can answer).
using FileChooser = std::function<QString(QWidget *owner, const QString &title, const QString &folder,
                                          const QString &filter)>;
using FolderChooser = std::function<QString(QWidget *owner, const QString &title)>;
FileChooser &File_Chooser();
FolderChooser &Folder_Chooser();

// Puts a chosen file or folder into its box. A path longer than the box takes is refused with
// a box, never cut; false then, and the box keeps what it had.
bool Put_ChosenPath(QLineEdit &box, const QString &path);

}
