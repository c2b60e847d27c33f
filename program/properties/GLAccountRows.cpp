/*
 * Runs the rows of G/L account codes: typing, checking on leave, the finder and the descriptions.
 * m_accounts holds the codes last accepted, while a box may hold text not yet checked. Focus
 * events track the current row and lead to leaveRow, which takes or refuses the text;
 * commitPending does the same without a focus change, so it belongs before a read of accounts().
 * One m_edited flag serves all the rows, as one box has the focus at a time.
 */
#include "program/properties/GLAccountRows.h"

#include "platform/ui/CommandButton.h"
#include "platform/ui/EditBox.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/LeaveCheck.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>

namespace properties {

namespace {
// Indexed like the accounts. The last two stand only until setEntryEnabled puts the company's own
// names in their place.
const char *const Captions[AccountCount] = {"Rent Charges", "Maintanence", "Bad Debt", "Miscellaneous", "Other 1", "Other 2"};
}

// The context is kept by reference and must outlive this widget.
GLAccountRows::GLAccountRows(const ScreenContext &context, UnusedRows unused, QWidget *parent)
    : QWidget(parent), m_context(context), m_unused(unused)
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < AccountCount; ++i) {
        m_captions[i] = new QLabel(QLatin1String(Captions[i]), this);
        m_captions[i]->setObjectName(QStringLiteral("lblAccount%1").arg(i));
        m_boxes[i] = new EditBox(QStringLiteral("txtAccount%1").arg(i), this);
        m_boxes[i]->setEditType(EditBox::EditType::Code);
        m_boxes[i]->setMaxLength(widths::Account);
        FormKit::setMinimumChars(m_boxes[i], 16);
        m_captions[i]->setBuddy(m_boxes[i]);
        m_finders[i] = new CommandButton(QStringLiteral("qvbAccount%1").arg(i), QString(), this);
        m_finders[i]->setIcon(Icons::themed(QStringLiteral("edit-find")));
        m_finders[i]->setToolTip(QStringLiteral("G/L Account Finder"));
        // Without focus of its own, a clicked finder leaves the focus in the code box, so
        // half-typed text is not checked before the finder opens.
        m_finders[i]->setFocusPolicy(Qt::NoFocus);
        m_descriptions[i] = new QLabel(this);
        m_descriptions[i]->setObjectName(QStringLiteral("lblGLDesc%1").arg(i));
        m_descriptions[i]->setFrameShape(QFrame::StyledPanel);
        FormKit::setMinimumChars(m_descriptions[i], 24);
        grid->addWidget(m_captions[i], i, 0);
        grid->addWidget(m_boxes[i], i, 1);
        grid->addWidget(m_finders[i], i, 2);
        grid->addWidget(m_descriptions[i], i, 3);
        m_boxes[i]->installEventFilter(this);
        // textEdited comes from the user's typing and not from setText, so filling a box from code
        // does not count as an edit.
        connect(m_boxes[i], &QLineEdit::textEdited, this, [this] {
            m_edited = true;
            Q_EMIT changed();
        });
        connect(m_finders[i], &QAbstractButton::clicked, this, [this, i] { runFinder(i); });
    }
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(AccountCount, 1);
}

// The box shows the account as stored, but the lookup uses it trimmed: " 4000 " is looked up as
// "4000". A blank code, or a context without a lookup, gives an empty description.
void GLAccountRows::display(const Accounts &accounts)
{
    m_loading = true;
    m_accounts = accounts;
    for (int i = 0; i < AccountCount; ++i) {
        m_boxes[i]->setText(accounts[i]);
        const QString code = accounts[i].trimmed();
        m_descriptions[i]->setText(code.isEmpty() || !m_context.accountDescription
                                       ? QString()
                                       : QLatin1Char(' ') + m_context.accountDescription(code));
    }
    m_edited = false;
    m_loading = false;
}

void GLAccountRows::setEntryEnabled(bool enabled)
{
    for (int i = 0; i < AccountCount; ++i) {
        m_captions[i]->setEnabled(enabled);
        // Read-only rather than disabled, so the code can still be selected and copied.
        m_boxes[i]->setReadOnly(!enabled);
        m_finders[i]->setEnabled(enabled);
    }
    // When entry is switched off, the optional rows keep the captions and visibility they last
    // had.
    if (!enabled)
        return;
    const bool used[2] = {m_context.otherAccount1, m_context.otherAccount2};
    const QString names[2] = {m_context.otherAccount1Name, m_context.otherAccount2Name};
    for (int k = 0; k < 2; ++k) {
        // The two optional accounts are rows 4 and 5. With the second one unused and rows greyed,
        // k is 1, so row 5 reads "Not Used 2".
        const int i = 4 + k;
        if (m_unused == UnusedRows::Hidden) {
            for (QWidget *w : {static_cast<QWidget *>(m_captions[i]), static_cast<QWidget *>(m_boxes[i]),
                               static_cast<QWidget *>(m_finders[i]), static_cast<QWidget *>(m_descriptions[i])})
                w->setVisible(used[k]);
            if (used[k])
                m_captions[i]->setText(names[k]);
        } else {
            m_captions[i]->setEnabled(used[k]);
            m_boxes[i]->setEnabled(used[k]);
            m_finders[i]->setEnabled(used[k]);
            m_captions[i]->setText(used[k] ? names[k] : QStringLiteral("Not Used %1").arg(k + 1));
        }
    }
}

bool GLAccountRows::leaveRow(int row)
{
    // Text nobody typed in is accepted unchecked, so a stored code the ledger would now refuse
    // does not trap the focus.
    if (!m_edited)
        return true;
    EditBox *box = m_boxes[row];
    QString code = box->text().trimmed();
    if (code.isEmpty()) {
        m_descriptions[row]->clear();
        m_accounts[row].clear();
    } else {
        QString description;
        // Without a checkAccount callback, every code that is not blank is refused.
        if (!m_context.checkAccount || !m_context.checkAccount(code, description)) {
            // The record keeps its account: show it again rather than the refused text.
            m_loading = true;
            box->setText(m_accounts[row]);
            const QString kept = m_accounts[row].trimmed();
            m_descriptions[row]->setText(kept.isEmpty() || !m_context.accountDescription
                                             ? QString()
                                             : QLatin1Char(' ') + m_context.accountDescription(kept));
            m_loading = false;
            // The box holds the accepted code again, so the next leave passes. With 4000 on record
            // and 9999 refused, the box returns to 4000, this call gives false and the following
            // one true.
            m_edited = false;
            box->selectAll();
            return false;
        }
        box->setText(code);
        m_descriptions[row]->setText(description);
        m_accounts[row] = code.trimmed();
    }
    m_edited = false;
    Q_EMIT changed();
    return true;
}

bool GLAccountRows::commitPending()
{
    // m_focusRow outlasts a focus loss that skipped the leave check, so text pending behind a
    // menu, say, is still taken here.
    return m_focusRow < 0 || leaveRow(m_focusRow);
}

void GLAccountRows::runFinder(int row)
{
    // F5 arrives here even from a read-only box; the disabled button is what stops the finder
    // then.
    if (!m_context.findAccount || !m_finders[row]->isEnabled())
        return;
    const auto [code, description] = m_context.findAccount(this);
    // No choice leaves the row alone, including half-typed text and its pending check.
    if (code.trimmed().isEmpty())
        return;
    m_boxes[row]->setText(code.trimmed());
    m_descriptions[row]->setText(QLatin1Char(' ') + description.trimmed());
    // A code from the finder is taken without checkAccount, and clearing m_edited lets the leave
    // pass as well.
    m_accounts[row] = code.trimmed();
    m_edited = false;
    Q_EMIT changed();
}

bool GLAccountRows::eventFilter(QObject *watched, QEvent *event)
{
    for (int i = 0; i < AccountCount; ++i) {
        if (watched != m_boxes[i])
            continue;
        if (event->type() == QEvent::FocusIn) {
            m_focusRow = i;
            // Coming back keeps m_edited, so the earlier typing is still checked; a fresh arrival
            // below starts with no edit.
            if (LeaveCheck::comesBack(m_boxes[i], *static_cast<QFocusEvent *>(event)))
                break;
            m_edited = false;
            m_boxes[i]->selectAll();
        } else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F5) {
            runFinder(i);
            return true;
        } else if (event->type() == QEvent::FocusOut) {
            if (LeaveCheck::applies(m_boxes[i], *static_cast<QFocusEvent *>(event))) {
                // The row is forgotten before its check; if the code is refused, the FocusIn that
                // follows sets it again.
                if (m_focusRow == i)
                    m_focusRow = -1;
                bool accepted = true;
                LeaveCheck::run([this, i, &accepted] { accepted = leaveRow(i); });
                // Queued, because the focus change is still under way inside this event; the box
                // takes the focus back once that has finished.
                if (!accepted)
                    QMetaObject::invokeMethod(m_boxes[i], [box = m_boxes[i]] { box->setFocus(); box->selectAll(); },
                                              Qt::QueuedConnection);
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

}
