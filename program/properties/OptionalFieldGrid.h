#pragma once

#include "program/properties/OptionalFieldValues.h"
#include "program/properties/ScreenContext.h"

#include <QWidget>

#include <functional>

class FlexGrid;

namespace properties {

// The optional-field grid both screens show: name (" *" when required), the Yes/No picture
// and the value, edited in place by the editor its data type calls for.
class OptionalFieldGrid : public QWidget
{
    Q_OBJECT
public:
    OptionalFieldGrid(const ScreenContext &context, QWidget *parent = nullptr);

    // Loads the record's fields; false after a reported failure.
    bool load(RecordKind kind, qint32 recordId);
    OptionalFieldValues &values() { return m_values; }
    const OptionalFieldValues &values() const { return m_values; }
    FlexGrid *grid() const { return m_grid; }
    // A value typed in the open editor, not yet taken in.
    bool isTyping() const;
    // Takes the open editor's value; false when the entry was refused.
    bool commitEditor();
    void hideEditors();
    // Writes a changed row for the record its values were loaded for; false after a
    // reported failure, the row staying changed.
    bool writePending(int row);
    // The text a value shows in the grid.
    QString displayText(const OptionalFieldRow &row) const;
    // The Tab walk off the grid: the screen's Save runs when a Tab goes back from a row's
    // first cell or on past the last cell (false: refused, and the Tab moves nowhere); Tab
    // past the end, or in an empty grid, goes on to forwardTo, Shift+Tab before the start
    // back to backTo.
    void setTabWalk(QWidget *backTo, QWidget *forwardTo, std::function<bool()> saveFirst);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

Q_SIGNALS:
    void changed();

private:
    void fillRow(int row);

    const ScreenContext &m_context;
    OptionalFieldValues m_values;
    FlexGrid *m_grid = nullptr;
    std::function<bool()> m_saveBeforeTab;
};

}
