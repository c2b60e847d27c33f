#pragma once

#include "platform/ui/WaitCursor.h"

class QTableWidgetItem;
class Report;

// What the document screens share.
namespace documents {

// The company's date format option (G_DateFormat); 0 before the defaults are read.
int companyDateFormat();

// The program's one report object, created by the first print.
Report &reportLibrary();

// A two-state grid cell (paid, printed, ticked): the main window's first grid picture when
// set, its second when not, centred; the state is kept in the item's user data.
QTableWidgetItem *gridPicture(bool set);

}
