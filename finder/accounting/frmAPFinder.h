#pragma once

#include <QDialog>

class CommandButton;
class Finder;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QScrollBar;
class QTableWidget;

// The modal lookup dialog over one accounting view: the user searches, pages and picks one
// row; the browser behind it does the reading.
class frmAPFinder : public QDialog
{
    Q_OBJECT
public:
    explicit frmAPFinder(Finder *finderInstance, QWidget *parent = nullptr);

    // Places the scroll bar from whether the grid shows the first and the last record.
    void updateScroll();

    // Cancel as well: Escape hands nothing back.
    void reject() override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int rowHeight() const;
    void prepare(const QString &startText);
    void showRows();
    void search();
    void select();
    void cancel();
    void closeFinder();
    void resetScroll();
    void scrollChanged(int value);
    void pagingKey(int key, bool fromScrollBar);
    void selectEdgeRow(bool last);
    void moveRow(bool up);
    void markRow(int row);
    void syncCurrentRow();
    void autoClicked();
    void Size_GridColumns();
    void sizeColumn(int col);

    Finder *m_finder;
    QLabel *FindByLabel;
    QComboBox *cboFindDesc;
    QComboBox *cboFindby;
    CommandButton *qvbFind;
    QLineEdit *txtScroll;
    QComboBox *cboCondition;
    QCheckBox *chkAuto;
    QLineEdit *txtSearch;
    QFrame *Shape1;
    QTableWidget *FinderGrid;
    QScrollBar *ScrollBar1;
    QCheckBox *chkSize;
    CommandButton *qvbSelect;
    CommandButton *qvbCancel;

    int m_lastScroll = 0;
    bool m_activating = false;
    bool m_activated = false;
    bool m_closing = false;
    bool m_showingRows = false;
};
