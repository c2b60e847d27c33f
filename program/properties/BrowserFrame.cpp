/*
 * Builds the widgets and layouts of a two-pane browser screen and watches its search box.
 * buildBrowserFrame calls the screen's own factories part way through and returns plain pointers
 * to what was made. JumpToWatcher keeps a copy of those pointers and filters the box's events, so
 * the frame has to be built first. One flag, set by typing and cleared by Enter, F5, a fresh focus
 * or a checked leave, decides whether leaving the box searches.
 */
#include "program/properties/BrowserFrame.h"

#include "platform/ui/CommandButton.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/LeaveCheck.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace properties {

// makeTree and addTabs are called without a test, and an empty std::function throws, so both must
// be set; makeTree must also return a real tree. makeBottomLeft may be left empty.
BrowserFrame buildBrowserFrame(QWidget &screen, const BrowserParts &parts)
{
    BrowserFrame f;
    FormKit::setProgramIcon(screen);
    f.lblJumpTo = new QLabel(QStringLiteral("Jump To:"), &screen);
    f.lblJumpTo->setObjectName(QStringLiteral("lblJumpTo"));
    f.txtJumpTo = new QLineEdit(&screen);
    f.txtJumpTo->setObjectName(QStringLiteral("txtJumpTo"));
    f.txtJumpTo->setMaxLength(70);
    f.lblJumpTo->setBuddy(f.txtJumpTo);
    f.qvbSearch = new CommandButton(QStringLiteral("qvbSearch"), QString(), &screen);
    f.qvbSearch->setIcon(Icons::themed(QStringLiteral("edit-find")));
    f.qvbSearch->setToolTip(QStringLiteral("Property Finder"));
    f.tree = parts.makeTree();
    // With an average character 7 pixels wide, the default of 24 characters keeps the tree at
    // least 168 pixels wide.
    f.tree->setMinimumWidth(screen.fontMetrics().averageCharWidth() * parts.treeChars);
    const QList<QWidget *> bottomLeft = parts.makeBottomLeft ? parts.makeBottomLeft() : QList<QWidget *>();

    f.caption = new QLabel(&screen);
    f.caption->setObjectName(parts.captionName);
    QFont big = f.caption->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    f.caption->setFont(big);
    f.tabs = new QTabWidget(&screen);
    f.tabs->setObjectName(parts.tabsName);
    parts.addTabs(*f.tabs);

    f.qvbNew = new CommandButton(QStringLiteral("qvbNew"), QStringLiteral("&New"), &screen);
    f.qvbCancel = new CommandButton(QStringLiteral("qvbCancel"), QStringLiteral("Cancel"), &screen);
    f.qvbSave = new CommandButton(QStringLiteral("qvbSave"), QStringLiteral("&Save"), &screen);
    f.qvbClose = new CommandButton(QStringLiteral("qvbClose"), QStringLiteral("C&lose"), &screen);

    auto *left = new QVBoxLayout;
    left->addLayout(FormKit::line({f.lblJumpTo, f.txtJumpTo, f.qvbSearch}));
    left->addWidget(f.tree, 1);
    auto *right = new QVBoxLayout;
    right->addWidget(f.caption);
    right->addWidget(f.tabs, 1);
    auto *top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addLayout(right, 3);
    auto *bottom = new QHBoxLayout;
    // These widgets were made right after the tree for their place in the tab order; only their
    // position is settled here.
    for (QWidget *w : bottomLeft)
        bottom->addWidget(w);
    bottom->addStretch(1);
    bottom->addLayout(FormKit::buttonRow({f.qvbNew, f.qvbCancel, f.qvbSave, f.qvbClose}));
    auto *layout = new QVBoxLayout(&screen);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);
    FormKit::closeOnEscape(screen);
    return f;
}

// The screen owns the watcher, so the callbacks must stay callable as long as the screen lives.
// jump and find are required; focused may be empty.
JumpToWatcher::JumpToWatcher(const BrowserFrame &frame, QWidget &screen, std::function<void()> jump,
                             std::function<void()> find, std::function<void()> focused)
    : QObject(&screen), m_frame(frame), m_jump(std::move(jump)), m_find(std::move(find)), m_focused(std::move(focused))
{
    frame.txtJumpTo->installEventFilter(this);
    // Only a change of the text is typing: Alt, arrows and the like are not.
    connect(frame.txtJumpTo, &QLineEdit::textEdited, this, [this] { m_edited = true; });
    LeaveCheck::markWayOut(frame.qvbCancel);
    LeaveCheck::markWayOut(frame.qvbClose);
}

bool JumpToWatcher::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_frame.txtJumpTo)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        // When the focus merely comes back, the selection and m_edited stay as they were, so text
        // typed before the interruption still gets its search on a later leave.
        if (LeaveCheck::comesBack(m_frame.txtJumpTo, *static_cast<QFocusEvent *>(event)))
            break;
        m_frame.txtJumpTo->selectAll();
        m_edited = false;
        if (m_focused)
            m_focused();
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_F5) {
            // The finder takes the place of the typed search: leaving the box runs no search.
            m_edited = false;
            m_find();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Cleared before the jump, so that a focus change caused by the search does not start
            // it a second time.
            m_edited = false;
            m_jump();
            return true;
        }
        break;
    }
    case QEvent::FocusOut:
        // When the leave check does not apply, m_edited stays set and the search remains pending.
        if (m_edited && LeaveCheck::applies(m_frame.txtJumpTo, *static_cast<QFocusEvent *>(event))) {
            m_edited = false;
            LeaveCheck::run(m_jump);
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

}
