#pragma once

#include "program/properties/PropertyRecord.h"
#include "program/properties/ScreenContext.h"

#include <QWidget>

class CommandButton;
class EditBox;
class QGridLayout;
class QLabel;

namespace properties {

// The six G/L account rows both screens show: caption, code box with its finder button
// (F5 too) and the account's description. A code is checked against the ledger when its
// box is left after typing; a refused code puts the box and description back as the
// record holds them.
class GLAccountRows : public QWidget
{
    Q_OBJECT
public:
    // Unit screens grey unused optional rows as "Not Used 1/2"; property screens hide them.
    enum class UnusedRows { Hidden, Greyed };

    GLAccountRows(const ScreenContext &context, UnusedRows unused, QWidget *parent = nullptr);

    // Shows the record's accounts with their descriptions; counts as no edit.
    void display(const Accounts &accounts);
    const Accounts &accounts() const { return m_accounts; }
    // Sets up the optional rows from the company options.
    void setEntryEnabled(bool enabled);
    // Takes a pending edit of the focused box; false when it was refused.
    bool commitPending();

    EditBox *box(int row) const { return m_boxes[row]; }
    QLabel *description(int row) const { return m_descriptions[row]; }
    QLabel *caption(int row) const { return m_captions[row]; }
    CommandButton *finder(int row) const { return m_finders[row]; }

    // Runs the finder of a row, as its button or F5 does.
    void runFinder(int row);
    // The leave check of a row; false keeps the focus there.
    bool leaveRow(int row);

Q_SIGNALS:
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const ScreenContext &m_context;
    UnusedRows m_unused;
    Accounts m_accounts;
    EditBox *m_boxes[AccountCount] = {};
    QLabel *m_captions[AccountCount] = {};
    QLabel *m_descriptions[AccountCount] = {};
    CommandButton *m_finders[AccountCount] = {};
    bool m_edited = false;
    bool m_loading = false;
    int m_focusRow = -1;
};

}
