/*
 * Opens and saves one user's row of printing settings and supplies the choosers that fill in its
 * paths. Open_SettingsRow has to come first, because it ties the recordset to the table and key
 * that Save_SettingsRow writes through. A successful save of the current user's row also refreshes
 * the settings held in memory.
 */
#include "report/core/SettingsDialogs.h"

#include "common/DialogService.h"
#include "platform/data/Command.h"
#include "platform/data/Connection.h"
#include "report/core/modGlobal.h"

#include <QFileDialog>
#include <QLineEdit>

namespace modReport {

bool Open_SettingsRow(const QString &procedure, qint32 userId, data::Recordset *row, const QString &location)
{
    *row = data::Recordset();
    if (!m_cnnDatabase) {
        ReportMessenger(91, QStringLiteral("Object variable or With block variable not set"), location);
        return false;
    }
    data::Command cmd(*m_cnnDatabase);
    cmd.setProcedure(procedure);
    cmd.appendInteger(QStringLiteral("UID"), userId);
    if (!cmd.execute(row)) {
        ::ErrorADO(*m_cnnDatabase, location, style());
        return false;
    }
    // The row comes from a procedure, so the table and key column for writing it back are named
    // here; update in Save_SettingsRow depends on them.
    row->setUpdateTarget(*m_cnnDatabase, QStringLiteral("UserPrintingInfo"), QStringLiteral("User_ID"));
    row->moveFirst();
    // A user without a row still gives true; the missing row is then reported when
    // Save_SettingsRow is called.
    return true;
}

bool Save_SettingsRow(data::Recordset &row, const QString &location)
{
    if (row.eof() || row.bof()) {
        ReportMessenger(3021, QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                                            "Requested operation requires a current record."),
                       location);
        return false;
    }
    if (!row.update()) {
        if (m_cnnDatabase)
            ::ErrorADO(*m_cnnDatabase, location, style());
        return false;
    }
    // Windows already open (the selector) go on with what was just saved.
    const data::Field user = row.field(QStringLiteral("User_ID"));
    // Only the current user's settings are held in memory, so saving another user's row must not
    // reload them.
    if (user.exists() && user.toInt() == m_lngUserID)
        Load_PrintingInfo(m_lngUserID);
    return true;
}

FileChooser &File_Chooser()
{
    static FileChooser chooser = [](QWidget *owner, const QString &title, const QString &folder, const QString &filter) {
        return QFileDialog::getOpenFileName(owner, title, folder, filter);
    };
    return chooser;
}

FolderChooser &Folder_Chooser()
{
    static FolderChooser chooser = [](QWidget *owner, const QString &title) {
        return QFileDialog::getExistingDirectory(owner, title);
    };
    return chooser;
}

bool Put_ChosenPath(QLineEdit &box, const QString &path)
{
    // A path of exactly the maximum length is accepted. The test is needed because setText would
    // silently cut a longer one. An empty path passes and clears the box, so callers must handle a
    // cancelled chooser first.
    if (path.size() > box.maxLength()) {
        Dialogs::message(QStringLiteral("The path chosen is longer than %1 characters and cannot be kept.\r\n"
                                        "Please choose one with a shorter path.")
                             .arg(box.maxLength()),
                         Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, QStringLiteral("Path Too Long"), 1,
                         box.window());
        return false;
    }
    box.setText(path);
    return true;
}

}
