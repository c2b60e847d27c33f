#pragma once

#include "platform/ui/EditBox.h"
#include "platform/ui/GridRules.h"

#include <QTableWidget>
#include <functional>

class QComboBox;
class QToolButton;

// The grid every screen edits through floating editors: entering a cell lays its editor
// (edit box "eqeFloat", drop-down "cboFloat", masked edit "mebFloat", finder button
// "picFloat") over the cell; leaving the cell copies the value back and flags the row.
// A screen gives it columns, key rules, a save handler, and answers its signals.
// Rows and columns count from 0; the header is not a row.
//
//   auto *grid = new FlexGrid("msfgOptions", this);
//   grid->setColumns({grid::Column::fixed("Active", 1050), grid::Column::text("Code", 1300, 20),
//                     grid::Column::text("Name", 1950, 50)});
//   grid->setRows(n);                       // then setCellText / setCellId per cell
//   grid->setSaveHandler([this](int row, bool isNew) { return isNew ? insertRow(row) : updateRow(row); });
//   connect(grid, &FlexGrid::finderRequested, ...);   // answer with applyFinderResult
//   grid->saveChanges();                    // on Save: commits the editor, writes flagged rows
class FlexGrid : public QTableWidget
{
    Q_OBJECT
public:
    explicit FlexGrid(const QString &objectName = QString(), QWidget *parent = nullptr);
    explicit FlexGrid(QWidget *parent) : FlexGrid(QString(), parent) {}

    void setColumns(const QVector<grid::Column> &columns);
    const QVector<grid::Column> &columnDefinitions() const { return m_columns; }
    void setKeyRules(const grid::KeyRules &rules) { m_keys = rules; }
    const grid::KeyRules &keyRules() const { return m_keys; }

    // Grids whose rows are fields (one editor per row) choose the editor per cell.
    using CellRule = std::function<grid::Column(int row, int column)>;
    void setCellRule(CellRule rule) { m_cellRule = std::move(rule); }
    grid::Column columnFor(int row, int column) const;

    // Loading: rows empty, no row flagged, no editor shown.
    void setRows(int rows);
    // A new row at the end, flagged new; rowAdded lets the screen fill it, then its first
    // editable cell is entered. Returns the row.
    int addRow();
    void removeGridRow(int row);

    // Values set in code, as when filling: no row is flagged.
    QString cellText(int row, int column) const;
    void setCellText(int row, int column, const QString &text);
    qint32 cellId(int row, int column) const;
    void setCellId(int row, int column, qint32 id);

    bool isRowChanged(int row) const { return m_changes.isChanged(row); }
    bool isNewRow(int row) const { return m_changes.isNew(row); }
    // Rows flagged, or a value typed in the open editor and not yet in its cell.
    bool hasChanges() const { return m_changes.any() || isTyping(); }
    // The open editor holds a value typed there that is not yet in its cell.
    bool isTyping() const;
    QVector<int> changedRows() const { return m_changes.pending(); }
    void setRowChanged(int row);
    void markRowSaved(int row);

    // Writes one row; false when the write failed (the screen has reported it).
    using SaveHandler = std::function<bool(int row, bool isNew)>;
    void setSaveHandler(SaveHandler handler) { m_save = std::move(handler); }
    // Commits the open editor, then writes every flagged row in order, going on past a
    // failed row, which stays flagged. True when nothing is left unwritten.
    bool saveChanges();

    // A screen's own test of a typed value before it reaches the cell; false refuses it.
    using CommitCheck = std::function<bool(int row, int column, const QString &text)>;
    void setCommitCheck(CommitCheck check) { m_check = std::move(check); }

    // Copies the open editor's value into its cell; false when the entry was refused.
    bool commitEditor();
    // Escape: a typed value is dropped and the editor shows the cell's value again; with
    // nothing typed the editor closes. The cell keeps its value either way.
    void cancelEdit();
    // Commits and hides the editors; the current cell stays.
    bool hideEditors();
    // Commits, then makes the cell current and opens its editor; false when refused.
    bool moveTo(int row, int column);
    // Commits and leaves no cell current.
    bool clearCurrentCell();
    grid::Cell editingCell() const { return m_editCell; }

    // The answer of the screen's finder: the code goes into the cell (and the open editor),
    // the description into the column's description column. An empty code changes nothing.
    void applyFinderResult(int row, int column, const QString &code, const QString &description = QString());

    // While a fill guard lives, entering cells opens nothing.
    class FillGuard
    {
    public:
        explicit FillGuard(FlexGrid &grid) : m_grid(grid), m_was(grid.m_filling) { grid.m_filling = true; }
        ~FillGuard() { m_grid.m_filling = m_was; }
        FillGuard(const FillGuard &) = delete;
        FillGuard &operator=(const FillGuard &) = delete;

    private:
        FlexGrid &m_grid;
        bool m_was;
    };

    EditBox *editBox() const { return m_editBox; }
    QComboBox *dropDown() const { return m_dropDown; }
    QLineEdit *maskedEdit() const { return m_masked; }
    QToolButton *finderButton() const { return m_finder; }

Q_SIGNALS:
    void cellCommitted(int row, int column, const QString &text, qint32 id);
    void entryRefused(int row, int column, const QString &text);
    void finderRequested(int row, int column);
    void rowAdded(int row);
    // The current cell moved to another row, or off the grid; a screen may save the row left.
    void rowLeft(int row);
    void deleteRequested(int row);
    // A click on, or Space at, a cell without editor, such as an Active flag to toggle.
    void plainCellClicked(int row, int column);
    // Tab past the last cell (forward) or before the first; the focus has moved on.
    void leftGrid(bool forward);
    void pendingChanged(bool pending);
    // A key changed the value in the open editor: an edit of the screen, though the cell is
    // not yet left (every save takes it).
    void edited(int row, int column);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QTableWidgetItem *ensureItem(int row, int column);
    void onCurrentCellChanged(int row, int column, int previousRow, int previousColumn);
    void enterCell(grid::Cell cell);
    void closeEditors();
    void unmarkCell();
    void placeEditors();
    grid::KeyAction actionFor(const QKeyEvent *event, bool inEditor) const;
    bool claimShortcut(QEvent *event, bool inEditor);
    bool handleKey(QKeyEvent *event, bool inEditor);
    void leaveGrid(bool forward);
    void refuse(const QString &text);
    void editorTyped();
    // A key typed at a cell whose editor is closed opens it and goes into it.
    bool typeIntoCell(QKeyEvent *event);
    void flagRow(int row);
    QWidget *openEditor() const;
    // The open editor's value as it would go into the cell; false when it is the cell's own.
    bool editorValue(QString *text, qint32 *id) const;

    QVector<grid::Column> m_columns;
    grid::KeyRules m_keys;
    CellRule m_cellRule;
    SaveHandler m_save;
    CommitCheck m_check;
    grid::RowChanges m_changes;

    EditBox *m_editBox = nullptr;
    QComboBox *m_dropDown = nullptr;
    QLineEdit *m_masked = nullptr;
    QToolButton *m_finder = nullptr;

    grid::Cell m_editCell;
    grid::Column m_editColumn;
    grid::Cell m_markedCell;
    bool m_filling = false;
    bool m_insertingNew = false;
    bool m_committing = false;
    QString m_refusedText;  // the entry last refused
    // The typing in the open editor has been reported as a pending change.
    bool m_typingReported = false;
};
