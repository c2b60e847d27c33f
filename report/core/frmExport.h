/*
 * Declares a dialog that holds one user's export and mail settings row from loading to saving.
 */
#pragma once

#include "platform/data/Recordset.h"

#include <QDialog>

class CommandButton;
class EditBox;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QTabWidget;

// Report Export / Email Defaults: the user's export format and folder and the mail sender.
class frmExport : public QDialog
{
    Q_OBJECT
public:
    explicit frmExport(qint32 userId, QWidget *parent = nullptr);
    // Show_ExportDialog compares this to tell whose settings the open dialog shows.
    qint32 m_lngUserID = 0;
    QTabWidget *tabs() const { return sstExport; }

    void Load_ExportInfo();
    bool Save_ExportInfo();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool eqeEmail_Validate();
    // Opened by Load_ExportInfo and written by Save_ExportInfo, so it has to live as long as the
    // dialog.
    data::Recordset m_rsExportInfo;
    bool m_blnEmailEdited = false;
    QTabWidget *sstExport;
    QComboBox *cboExport;
    QLineEdit *txtExport;
    CommandButton *qvbExport;
    QLineEdit *eqeSMTP;
    QLineEdit *eqeName;
    QLineEdit *eqeEmail;
    QCheckBox *chkEmail;
    QCheckBox *chkCopyMe;
    CommandButton *qvbOK;
    CommandButton *qvbClose;
};
