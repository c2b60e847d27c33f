/*
 * Declares a dialog that holds the loaded income rows beside the grid that shows them, with read
 * access to both through rows() and grid().
 */
#pragma once

#include "configure/IncomeFieldRules.h"

#include <QDialog>

class CommandButton;
class FlexGrid;
class QCheckBox;
namespace data { class Connection; }

// The income fields of households: added, renamed, typed, made inactive; never deleted.
// Modal: construct, then exec().
class frmIncome : public QDialog
{
    Q_OBJECT
public:
    frmIncome(data::Connection &connection, bool xpStyle, QWidget *parent = nullptr);

    void qvbAdd_Click();
    bool qvbSave_Click();
    void chkShowInactive_Click();
    FlexGrid *grid() const { return flgIncome; }
    const QVector<income::IncomeFieldRow> &rows() const { return m_rows; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void Fill_IncomeGrid();
    void showActive(int row);
    bool writeRow(int row);

    // Kept as a reference and used for each load and write, so the connection must outlive the
    // dialog.
    data::Connection &m_connection;
    QVector<income::IncomeFieldRow> m_rows;

    // Created with the dialog as parent, so Qt deletes it.
    FlexGrid *flgIncome;
    QCheckBox *chkShowInactive;
    CommandButton *qvbAdd, *qvbSave, *qvbClose;
};
