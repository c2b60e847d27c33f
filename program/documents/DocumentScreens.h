#pragma once

#include "platform/ui/FormKit.h"
#include "platform/ui/WaitCursor.h"

#include <QVariant>
#include <QWidget>

#include <QtGlobal>

#include "program/export/ExportModel.h"

#include <functional>

#include <utility>

class QCalendarWidget;
class QIcon;
class QDate;
class QLabel;
class QMetaObject;
class QTableWidgetItem;
class Report;
namespace accounting { class xapiSession; }

// What the document screens share.
namespace documents {

struct DocumentLedger;
// The accounting company a deletion or a change of a document asks, as the user's session sees
// it, with the company's export options.
DocumentLedger documentLedger(accounting::xapiSession *session, const QString &login);

// A screen's update of the document it saved before, by `update`: written only while the
// document is not exported, after an export writing it is done (changeUnexported). Every
// refusal and failure has its box, under `location`; a failed update has `updateFailed`'s when
// it is given. True when it was written.
bool updateSavedDocument(ledgerexport::ExportKind kind, qint32 id, const QString &location,
                         const std::function<bool()> &update, const std::function<void()> &updateFailed = {});

// The company's date format option (G_DateFormat); 0 before the defaults are read.
int companyDateFormat();
// A company default by its column name; null before the defaults are read.
QVariant companyDefault(const char *name);

// The program's one report object, created by the first print.
Report &reportLibrary();

// A two-state grid cell (paid, printed, ticked): the main window's first grid picture when
// set, its second when not, centred; the state is kept in the item's user data.
QTableWidgetItem *gridPicture(bool set);
QIcon gridPictureIcon(bool set);

// A label of required information painted red while it is missing.
void markRequired(QLabel *label, bool missing);

// Opens a month view under a date box on the box's date, or on today when the box holds no
// date or one before 1753.
void openCalendar(QCalendarWidget *calendar, QWidget *dateBox, const QDate &date);

// The tenant finder of the payment and charge screens: tenant and unit ID, 0 when none was chosen.
std::pair<qint32, qint32> findPaymentTenant(bool showPast);

// A document screen is one window at most: the open one of that class is brought to the
// front (null when there is none); a new one is put into the main window (false when there
// is no main window, and the screen is deleted).
QWidget *activateOpenScreen(const QMetaObject &screenClass);
bool showNewScreen(QWidget *screen, FormKit::ChildSize size);
bool mainWindowOpen();

// A saved document reaches the open Tenant screen whoever opened it: the screen takes the
// refresh code its own documents leave (payments 7, charges 10) and shows the change when it
// is next activated. The opener, told on its own, is skipped.
void tellTenantScreen(const QObject *opener, qint32 refreshCode);

// Shows the one screen of its class: an open one takes the preset, otherwise a new one opens
// on it. Null without a main window.
template <class Screen>
Screen *showOneScreen(const typename Screen::Preset &preset, FormKit::ChildSize size)
{
    if (auto *screen = qobject_cast<Screen *>(activateOpenScreen(Screen::staticMetaObject))) {
        screen->takePreset(preset);
        return screen;
    }
    if (!mainWindowOpen())
        return nullptr;
    auto *screen = new Screen(preset);
    return showNewScreen(screen, size) ? screen : nullptr;
}

}
