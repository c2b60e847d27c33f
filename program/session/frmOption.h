#pragma once

#include "common/OptionLists.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class CommandButton;
class FlexGrid;
class QCheckBox;
class QMdiArea;
class QMenu;
class QMdiSubWindow;

namespace data { class Connection; }

// The editor of one option list: its rows in a grid, new rows, codes and names (and the
// charge types' G/L accounts) changed in place, rows retired or brought back by a click on
// Active. Edits are written without a question when the row is left, the window is left
// or closed, and on Save; only rows changed since loading, and new rows, are written. A close
// whose edits cannot be written asks whether to lose them; No leaves the editor open.
class frmOption : public QWidget
{
    Q_OBJECT
public:
    frmOption(data::Connection &connection, qint32 kind, QWidget *parent = nullptr);
    ~frmOption() override;

    // The main window's Options menu: the kind's editor in the MDI area, created only
    // while none of that kind is open, and brought to the front.
    static frmOption *open(qint32 kind, QMdiArea *area, data::Connection &connection);
    // The open editor of a kind, or nullptr.
    static frmOption *openEditor(qint32 kind);
    // Adds the Options menu's items ("mnuOptionsLanguage" ... "mnuOptionsMaintType", in the
    // menu's order with its separators), each opening its kind's editor in the area.
    static void addMenuItems(QMenu &menu, QMdiArea *area, data::Connection &connection);

    // The G/L account lookup of the charge types' account column: gives the chosen
    // account, or empty text when nothing was chosen.
    using GLAccountFinder = std::function<QString(QWidget *parent)>;
    static void setGLAccountFinder(GLAccountFinder finder);

    qint32 whichOption() const { return m_enmWhichOption; }
    const QList<OptionRow> &rows() const { return m_arrOptions; }
    FlexGrid *grid() const { return m_grid; }
    bool isChargeType() const { return m_blnChargeType; }

    // Writes every unwritten row; true when none is left unwritten.
    bool save();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Get_Options();
    void Fill_OptionsGrid();
    void showActive(int row);
    void toggleActive(int row);
    void addRow();
    bool writeRow(int row);
    // Takes added rows left empty out of the grid; they were never stored.
    void dropBlankRows(bool keepCurrent);
    void fitGridToColumns();
    void findGLAccount(int row, int column);
    void showInactiveToggled();
    // Asked when a close finds edits it cannot write: true when the user lets them go, and
    // then nothing more is written.
    bool closeUnsaved();

    data::Connection &m_connection;
    qint32 m_enmWhichOption;
    bool m_blnChargeType = false;
    bool m_editsDropped = false;
    QList<OptionRow> m_arrOptions;

    FlexGrid *m_grid = nullptr;
    QCheckBox *m_chkShowInactive = nullptr;
    CommandButton *m_qvbAdd = nullptr;
    CommandButton *m_qvbSave = nullptr;
    CommandButton *m_qvbClose = nullptr;
};
