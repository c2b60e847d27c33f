#pragma once

#include "configure/ProratedRules.h"

#include <QDialog>

class CommandButton;
class FlexGrid;
namespace data { class Connection; }

// The share of a month's rent charged on a move-in or move-out day, for each month length.
// Move-out days run down the left half, move-in days up the right half. Modal: construct, then exec().
class frmProrated : public QDialog
{
    Q_OBJECT
public:
    frmProrated(data::Connection &connection, bool xpStyle, QWidget *parent = nullptr);

    bool qvbSave_Click();
    FlexGrid *grid() const { return msfgProRated; }
    const prorated::Table &table() const { return m_table; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void Fill_ProratedGrid();
    double &factor(int row, int column);

    data::Connection &m_connection;
    prorated::Table m_table;

    FlexGrid *msfgProRated;
    CommandButton *qvbSave, *qvbClose;
};
