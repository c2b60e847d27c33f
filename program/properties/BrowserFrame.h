#pragma once

#include <QObject>
#include <QString>
#include <functional>

class CommandButton;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTreeWidget;
class QWidget;

namespace properties {

// The frame the Property and Units screens share: "Jump To:" with its finder button over
// the tree on the left, a large caption over the tabs on the right, and the screen's own
// controls followed by New, Cancel, Save and Close along the bottom. The parts are made in
// this order, which is the tab order.
struct BrowserFrame
{
    QLabel *lblJumpTo = nullptr;
    QLineEdit *txtJumpTo = nullptr;
    CommandButton *qvbSearch = nullptr;
    QTreeWidget *tree = nullptr;
    QLabel *caption = nullptr;
    QTabWidget *tabs = nullptr;
    CommandButton *qvbNew = nullptr;
    CommandButton *qvbCancel = nullptr;
    CommandButton *qvbSave = nullptr;
    CommandButton *qvbClose = nullptr;
};

struct BrowserParts
{
    QString captionName;
    QString tabsName;
    int treeChars = 24;
    std::function<QTreeWidget *()> makeTree;
    // Made after the tree, shown at the bottom left.
    std::function<QList<QWidget *>()> makeBottomLeft;
    std::function<void(QTabWidget &)> addTabs;
};

BrowserFrame buildBrowserFrame(QWidget &screen, const BrowserParts &parts);

// The Jump To box's keys and leaving: the focus selects the text and shows the hint, Enter
// searches, F5 opens the finder, and leaving the box after typing searches again where a
// field's leave check would run (not for Cancel or Close, a menu, a box or another window).
class JumpToWatcher : public QObject
{
public:
    JumpToWatcher(const BrowserFrame &frame, QWidget &screen, std::function<void()> jump, std::function<void()> find,
                  std::function<void()> focused);
    bool isEdited() const { return m_edited; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    BrowserFrame m_frame;
    std::function<void()> m_jump;
    std::function<void()> m_find;
    std::function<void()> m_focused;
    bool m_edited = false;
};

}
