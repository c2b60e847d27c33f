#pragma once

#include "program/documents/ListGrid.h"
#include "program/documents/TransactionLists.h"

#include <QWidget>

class CommandButton;
class QCheckBox;
class QComboBox;
class QTableView;

namespace documents {

// "Tenant Arrears": the rents and charges still owed, in one of five orders, with a mark per
// row for the notices to print. One window at most.
class frmArrears : public QWidget
{
    Q_OBJECT
public:
    explicit frmArrears(QWidget *parent = nullptr);

    // Shows the first rows of the chosen order at once, the rest of a long list from the event loop.
    void cboOrder_Click();
    // True while the rest of a long list is still to be read.
    bool isFilling() const { return m_rest.pending(); }
    // A click on a grid row (counted with the header as row 0).
    void msfgArrears_Click(int gridRow);
    void chkPrintAll_Click();
    void qvbPrint_Click();

    const QVector<ArrearsRow> &rows() const { return m_arrArrears; }
    QTableView *grid() const { return m_msfgArrears; }
    int currentGridRow() const;

    // What the record screens' opener asks of a screen; nothing changes on activation here.
    void Form_Activate() {}
    void Form_Deactivate() {}

private:
    void buildWindow();
    // firstRows > 0 reads only those; *more then tells whether the list goes on. afterRows > 0
    // adds the rows that follow the first ones read.
    bool Get_ArrearsInfo(int order, int firstRows, bool *more, int afterRows = 0);
    // rest: the rows read complete a list whose first rows are shown.
    void Fill_ArrearsGrid(bool rest = false);
    void showMark(int index);

    QVector<GridColumnFormat> m_columns;
    QVector<ArrearsRow> m_arrArrears;
    bool m_bolUpdating = false;
    ListRest m_rest;

    QComboBox *m_cboOrder = nullptr;
    ListModel *m_model = nullptr;
    QTableView *m_msfgArrears = nullptr;
    QCheckBox *m_chkPrintAll = nullptr;
    CommandButton *m_qvbPrint = nullptr;
    CommandButton *m_qvbClose = nullptr;
};

// Shows the one arrears window, bringing an open one forward.
frmArrears *Show_ArrearsList();

}
