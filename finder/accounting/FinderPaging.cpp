/*
 * Moves the grid by a line, by a page or to either end of the list, using the keys and
 * m_browseFilter that an earlier fill left behind. Each move returns at once if its end is already
 * shown, otherwise restarts the view with browseFrom() and updates the rows together with the
 * first and last keys shown. Upward reads run in descending order and prepend, and a record
 * fetched beyond the page tells whether the list goes on.
 */
#include "finder/accounting/Finder.h"

#include "platform/accounting/xapiSession.h"
#include "platform/accounting/xapiView.h"

using accounting::Op;

// Every page is asked for by key from the rows shown, never counted from the top, so a page
// costs the same anywhere in the view. Rows always stand in ascending key order.

void Finder::selectLastRow()
{
    setCurrentRow(m_grid.count() - 1);
}

// Browses without a key limit, since the filtered list itself begins at the top. The old bottom
// key stays valid when the page fills up before the records end.
void Finder::GOTOTOP()
{
    if (atTop())
        return;
    m_firstShownKey = m_topKey;
    if (!browseFrom(m_browseFilter, true, true)) {
        report(QStringLiteral("clsFinder.GOTOTOP"));
        return;
    }
    ClearFinderGrid();
    int i = 0;
    bool more = fetch();
    while (more) {
        if (i >= m_batchRows)
            return;     // more records follow; the bottom is not known
        if (i == 0)
            m_grid.rows.clear();
        m_grid.rows.append(rowTexts());
        ++i;
        m_lastShownKey = keyText();
        more = fetch();
    }
    m_bottomKey = m_lastShownKey;
}

// Reads downwards from the end, so the first record fetched is the bottom; each later one becomes
// the new first row.
void Finder::GOTOBOT()
{
    if (atBot())
        return;
    if (!browseFrom(m_browseFilter, false, false)) {
        report(QStringLiteral("clsFinder.GOTOBOT"));
        return;
    }
    ClearFinderGrid();
    for (int i = 0; i < m_batchRows && fetch(); ++i) {
        if (i == 0)
            m_grid.rows.clear();
        m_grid.rows.prepend(rowTexts());
        m_firstShownKey = keyText();
        if (i == 0) {
            m_lastShownKey = m_firstShownKey;
            m_bottomKey = m_firstShownKey;
        }
    }
    selectLastRow();
}

// The last row shown comes back as the first of the new page: with 12 rows and keys 1 to 12 shown,
// the next page is 12 to 23.
void Finder::NEXTBATCH()
{
    if (atBot())
        return;
    m_firstShownKey = m_lastShownKey;
    if (!browseFrom(withKey(m_browseFilter, Op::GreaterOrEqual, m_firstShownKey), true, true)) {
        report(QStringLiteral("clsFinder.NEXTBATCH"));
        return;
    }
    ClearFinderGrid();
    int i = 0;
    bool more = fetch();
    while (i < m_batchRows && more) {
        if (i == 0)
            m_grid.rows.clear();
        m_grid.rows.append(rowTexts());
        ++i;
        m_lastShownKey = keyText();
        more = fetch();
    }
    if (!(i == m_batchRows && more)) {
        m_bottomKey = m_lastShownKey;
        if (i < m_batchRows) {
            // The last page is short: show the records above it as well.
            if (!browseFrom(withKey(m_browseFilter, Op::Less, m_firstShownKey), false, false)) {
                report(QStringLiteral("clsFinder.NEXTBATCH"));
                return;
            }
            // The condition was built from the old first key, so changing m_firstShownKey in this
            // loop does not move the range being read.
            for (int k = 0; k < m_batchRows - i && fetch(); ++k) {
                m_grid.rows.prepend(rowTexts());
                m_firstShownKey = keyText();
            }
        }
    }
    selectLastRow();
}

// Mirrors NEXTBATCH(): the old first row becomes the last of the new page, and rows are read
// upwards from it.
void Finder::PREVBATCH()
{
    if (atTop())
        return;
    m_lastShownKey = m_firstShownKey;
    if (!browseFrom(withKey(m_browseFilter, Op::LessOrEqual, m_lastShownKey), false, false)) {
        report(QStringLiteral("clsFinder.PREVBATCH"));
        return;
    }
    ClearFinderGrid();
    int i = 0;
    bool more = fetch();
    while (more) {
        if (i >= m_batchRows)
            return;     // more records lie above
        if (i == 0)
            m_grid.rows.clear();
        m_grid.rows.prepend(rowTexts());
        m_firstShownKey = keyText();
        ++i;
        more = fetch();
    }
    if (i < m_batchRows) {
        // The first record is shown: fill the page up from below.
        if (!browseFrom(withKey(m_browseFilter, Op::Greater, m_lastShownKey), true, false)) {
            report(QStringLiteral("clsFinder.PREVBATCH"));
            return;
        }
        int k = 0;
        more = fetch();
        while (more) {
            // A record is in hand that no longer fits, so the last row is not the bottom and
            // m_bottomKey must stay as it is.
            if (k >= m_batchRows - i)
                return;
            m_grid.rows.append(rowTexts());
            m_lastShownKey = keyText();
            more = fetch();
            ++k;
        }
    }
    m_bottomKey = m_lastShownKey;
}

// The strict comparison relies on each key standing for one record. The current row moves up by
// one to stay on its record, unless that was the row removed.
void Finder::NEXTLINE()
{
    if (atBot())
        return;
    if (!browseFrom(withKey(m_browseFilter, Op::Greater, m_lastShownKey), true, true)) {
        report(QStringLiteral("clsFinder.NEXTlINE"));
        return;
    }
    if (!fetch())
        return;
    const int r = m_grid.currentRow;
    m_grid.rows.removeFirst();
    m_firstShownKey = m_grid.rows.isEmpty() ? QString() : m_grid.rows.first().value(m_orderKeyCol).trimmed();
    m_grid.rows.append(rowTexts());
    m_lastShownKey = keyText();
    if (r != 1)
        setCurrentRow(r - 1);
    // Looks one record ahead only after the row has been copied, because rowTexts() and keyText()
    // read the view's current record.
    if (!fetch())
        m_bottomKey = m_lastShownKey;
}

// Needs no look-ahead, since the top key is known from the first fill. The selection moves down
// with its record, except on the last row, whose record is dropped.
void Finder::PREVLINE()
{
    if (atTop())
        return;
    if (!browseFrom(withKey(m_browseFilter, Op::Less, m_firstShownKey), false, false)) {
        report(QStringLiteral("clsFinder.PREVLINE"));
        return;
    }
    if (!fetch())
        return;
    int r = m_grid.currentRow;
    m_grid.rows.removeLast();
    m_lastShownKey = m_grid.rows.isEmpty() ? QString() : m_grid.rows.last().value(m_orderKeyCol).trimmed();
    m_grid.rows.prepend(rowTexts());
    m_firstShownKey = keyText();
    if (r != m_grid.count() - 1)
        ++r;
    setCurrentRow(r);
}
