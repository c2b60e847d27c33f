/*
 * Declares a dialog that edits one kind of optional-field definition, keeping the records in
 * m_rows next to the grid that displays them.
 */
#pragma once

#include "configure/OptionalFieldRules.h"

#include <QDialog>

class CommandButton;
class FlexGrid;
class QCheckBox;
namespace data { class Connection; }

// The optional-field definitions of properties or units, chosen by `which`
// (optfields::WhichFields). Definitions are retired, never deleted. Modal: construct, then exec().
class frmOptFields : public QDialog
{
    Q_OBJECT
public:
    frmOptFields(data::Connection &connection, int which, bool xpStyle, QWidget *parent = nullptr);

    // Fixed for the life of the dialog, so a reload reads the same kind as the rows it replaces;
    // the other kind needs a new dialog.
    const int m_enmSetup;

    void qvbAdd_Click();
    bool qvbSave_Click();
    void chkShowInactive_Click();
    FlexGrid *grid() const { return flgFields; }
    const QVector<optfields::OptionalFieldRow> &rows() const { return m_rows; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    bool Get_OptionalFields();
    void showRow(int row);
    bool writeRow(int row);

    // Not owned: every load and write uses it, so it must outlive the dialog.
    data::Connection &m_connection;
    QString m_strTable;
    QVector<optfields::OptionalFieldRow> m_rows;

    FlexGrid *flgFields;
    QCheckBox *chkShowInactive;
    CommandButton *qvbAdd, *qvbSave, *qvbClose;
};
