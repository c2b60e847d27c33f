#pragma once

#include <QString>
#include <QStringList>

class QTabWidget;
class QWidget;
class ScreenFixture;
struct OpenedScreen;

// A refused entry in each date and amount box of a window, and what the user does right after,
// for the walk over every window of the screen table.
namespace walk {

// Another enabled page of the nearest tab widget holding `widget` that has one, or -1; the
// tab widget in `tabsOut`.
int otherTab(QWidget *widget, QTabWidget **tabsOut);

// What the user does right after typing an entry its box refuses.
enum class After { OtherTab, MenuKey, CloseBox, Save };
const char *afterName(After after);

// The entry typed: one its box cannot read at all ("Quinn" in a date, "3OO" in an amount), or an
// amount beyond what a user may type, in the amount boxes and cells only.
enum class Entry { Unreadable, TooLarge };

struct Refusals
{
    QStringList faults;
    int refusing = 0;  // boxes that refused their entry
    int tried = 0;     // of them, those the user's move could be made from
};

// In the opened window (a new record typed in where it shows none), each date or amount box
// whose entry is refused keeps the user where it is, whatever the user does next: one box per
// refusal (none for a menu, which checks nothing), the window stays (or closes without a word
// where it asks nothing), and the keyboard is back in the refused box, on its page, in sight.
// `screen` is the window's name in the screen table, which tells its Save. An amount too large is
// refused by the box that refuses any other amount, titled "Invalid Input".
Refusals refuseEach(ScreenFixture &f, const OpenedScreen &o, After after, const QString &screen,
                    Entry entry = Entry::Unreadable);

}
