#pragma once

#include <functional>

class QFocusEvent;
class QWidget;

// The one rule for a field's leave check (a check that runs when the user leaves a field):
// it runs only when the user moves on to another control of the same window. It never runs
// when the focus goes to a way out (Cancel, Close, Exit), when the window is closing or
// hidden, when a menu or another window takes the focus, or while another leave check is
// showing its box, so the user can always leave and sees one box per problem.
namespace LeaveCheck {

// Marks a button as a way out of its window.
void markWayOut(QWidget *button);
bool isWayOut(const QWidget *widget);

// Whether the check of `field` should run for the focus-out just reported (call it from the
// field's focusOutEvent, where the application's focus widget is already the new one).
bool applies(const QWidget *field, const QFocusEvent &event);

// The field of a form whose typing is not yet taken in: the focused one, or, once another
// window or a box took the focus, the one the form had it in. Every save takes that field's
// entry first, whatever led to the save.
QWidget *focusedField(const QWidget *form);
// For a focus-in on `field` (call it from the field's focusInEvent): when the focus comes back
// into the form, from another window, a box or a menu, the field it left the form from; null
// for a move inside the form. When that is `field` itself the entry typed there goes on and is
// still to be taken in; when it is another field, that field's entry is, as if the user had
// moved on from it to `field`.
QWidget *leftField(const QWidget *field);
// For a focus-in on `field`: whether the focus only comes back to the field it never left, from a
// menu, a box or another window. The entry typed there then goes on: it is neither dropped nor
// taken as new.
bool comesBack(const QWidget *field, const QFocusEvent &event);
// Starts following where the focus leaves each form (once per run; every workspace window does).
void trackFocus();

// Runs a check so that no other leave check starts while it shows its box.
void run(const std::function<void()> &check);

// Watches `field` and runs `check` whenever a leave check applies.
void install(QWidget *field, std::function<void()> check);

// The check of a field that tells whether its entry was taken in (false: refused, its box
// shown): run on leaving the field as install() runs it, and by takeEntry() for a save.
void installEntry(QWidget *field, std::function<bool()> check);
// For a form whose fields one function checks as they are left: takeEntry() asks it for the
// field still being typed in.
void setEntryChecks(QWidget *form, std::function<bool(QWidget *field)> check);
// Every save starts here, however it was started (a button, its Alt key, a menu, the close
// question, another window or the program closing): the entry of the box still being typed in
// is taken and checked as leaving the box would. False when the box refused it: the save
// writes nothing.
bool takeEntry(const QWidget *form);
// A leave check refused the entry of `field` and showed its box: the focus goes back into the
// field once the box is gone, its page brought forward when another was shown meanwhile. Until
// it is there, a save of its form takes that field's entry. A save started by the same click
// that left the field (Save clicked) writes nothing and shows no second box; a save started
// afterwards, or by the program itself, checks the entry again.
void refuse(QWidget *field);
// A refusal of `field` has just shown its box, before the focus is back in it and before the user
// presses a key or starts another click: the same entry checked again meanwhile (the page it hid being
// left) is refused without a second box.
bool refusalPending(const QWidget *field);
// Brings forward every page (a tab, a stacked page) that holds `field`, so that it can be seen.
void bringForward(QWidget *field);

}
