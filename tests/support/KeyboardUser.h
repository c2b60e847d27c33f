#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

// A user at the keyboard: presses keys one at a time where the keys go (the open menu, the box
// in front, the control with the focus), from a timer of its own, so a key that opens a modal
// box is followed by the next key inside that box. Boxes are real: no responder answers them.
class KeyboardUser : public QObject
{
public:
    struct Press
    {
        int key = 0;
        Qt::KeyboardModifiers modifiers;
    };
    // What to press when the keys planned so far are played: nothing ends the play.
    using Next = std::function<QList<Press>()>;

    KeyboardUser();

    // Keys planned, played in order.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void alt(Qt::Key key) { press(key, Qt::AltModifier); }
    void type(const QString &text);
    // Asked for more keys whenever the planned ones have been played.
    void whenIdle(Next next) { m_next = std::move(next); }

    // Plays the keys until nothing is left to press and no box or menu is left open (those
    // are closed by Escape), or until `timeoutMs`. False on the timeout.
    bool play(int timeoutMs = 60000);

    // The title of every message box met, in order, once each.
    QStringList boxes() const { return m_boxes; }
    // The message box in front now, if one is.
    static QWidget *boxInFront();

private:
    void tick();
    QWidget *receiver() const;
    void noteBox();

    QList<Press> m_keys;
    Next m_next;
    QStringList m_boxes;
    QPointer<QWidget> m_lastBox;
    bool m_done = false;
    int m_settling = 0;
};
