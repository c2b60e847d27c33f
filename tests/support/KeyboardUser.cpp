/*
 * Plays a queue of key presses into whatever widget would have the keyboard, one per timer tick,
 * while play() runs the event loop. Each tick books the next before it sends its key, so the play
 * goes on inside the loop of a modal box that the key opens. With the queue empty it asks for more
 * keys, then closes what is still open, and ends.
 */
#include "tests/support/KeyboardUser.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace {

// Time for a window just shown to take the keys, as a user waits to see it.
constexpr int TickMs = 5;
// With ticks of 5 ms this is a wait of about 200 ms, after which the key is sent anyway.
constexpr int SettleTicks = 40;

}

KeyboardUser::KeyboardUser() = default;

void KeyboardUser::press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    m_keys.append({int(key), modifiers});
}

void KeyboardUser::type(const QString &text)
{
    for (const QChar c : text) {
        // Qt numbers the letter keys by their capitals: 'c' gives Key_A + 2 without Shift, 'C' the
        // same key with Shift.
        if (c.isLetter())
            m_keys.append({Qt::Key_A + (c.toUpper().unicode() - 'A'), c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier});
        else
            m_keys.append({c.unicode(), Qt::NoModifier});
    }
}

QWidget *KeyboardUser::boxInFront()
{
    return qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
}

bool KeyboardUser::play(int timeoutMs)
{
    m_done = false;
    QTimer::singleShot(0, this, [this] { tick(); });
    return QTest::qWaitFor([this] { return m_done; }, timeoutMs);
}

QWidget *KeyboardUser::receiver() const
{
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    QWidget *focus = QApplication::focusWidget();
    QWidget *modal = QApplication::activeModalWidget();
    // Focus left in a window behind the modal box must not get the key, so the box itself does.
    if (modal && (!focus || (focus != modal && !modal->isAncestorOf(focus))))
        return modal;
    return focus ? focus : QApplication::activeWindow();
}

void KeyboardUser::noteBox()
{
    QWidget *box = boxInFront();
    // A box stays in front over many ticks and is noted once. The QPointer turns null when a box
    // is deleted, so a later box at the same address still counts.
    if (box && box != m_lastBox) {
        m_lastBox = box;
        m_boxes << box->windowTitle();
    }
}

void KeyboardUser::tick()
{
    if (m_done)
        return;
    // The next key comes on a timer of its own: this one may run on inside a box's loop.
    QTimer::singleShot(TickMs, this, [this] { tick(); });
    noteBox();
    QWidget *modal = QApplication::activeModalWidget();
    QWidget *focus = QApplication::focusWidget();
    const bool settled = !modal || (focus && (focus == modal || modal->isAncestorOf(focus)))
                         || QApplication::activePopupWidget();
    if (!settled && ++m_settling < SettleTicks)
        return;
    m_settling = 0;
    if (m_keys.isEmpty() && m_next)
        m_keys = m_next();
    if (m_keys.isEmpty()) {
        // What is left open is closed as a user leaves it.
        if (!QApplication::activePopupWidget() && !modal) {
            m_done = true;
            return;
        }
        m_keys.append({Qt::Key_Escape, Qt::NoModifier});
    }
    // Taken off the queue before it is sent: the press may run a box's loop, where nested ticks
    // take the following keys.
    const Press next = m_keys.takeFirst();
    QPointer<QWidget> to = receiver();
    if (!to)
        return;
    const Qt::Key key = Qt::Key(next.key);
    QTest::keyPress(to.data(), key, next.modifiers);
    // The press may have closed and deleted the widget.
    if (to)
        QTest::keyRelease(to.data(), key, next.modifiers);
}
