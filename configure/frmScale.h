#pragma once

#include "configure/ScaleRules.h"

#include <QDialog>

class CommandButton;
class FlexGrid;
class QLabel;
namespace data { class Connection; }

// One of the three rent scales, chosen by `which` (scales::WhichScale): rows added and
// changed, never deleted. Modal: construct, then exec().
class frmScale : public QDialog
{
    Q_OBJECT
public:
    frmScale(data::Connection &connection, int which, bool xpStyle, QWidget *parent = nullptr);

    const int m_enmWhichScale;

    void qvbAdd_Click();
    bool qvbSave_Click();
    FlexGrid *grid() const { return msfgScale; }
    const QVector<scales::ScaleEntry> &entries() const { return m_list; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void Fill_ScaleGrid();
    void showRow(int row);
    bool writeRow(int row);

    data::Connection &m_connection;
    QVector<scales::ScaleEntry> m_list;

    QLabel *lblTable;
    FlexGrid *msfgScale;
    CommandButton *qvbAdd, *qvbSave, *qvbClose;
};
