#pragma once

#include "platform/ui/WaitCursor.h"

class Report;

// What the document screens share.
namespace documents {

// The company's date format option (G_DateFormat); 0 before the defaults are read.
int companyDateFormat();

// The program's one report object, created by the first print.
Report &reportLibrary();

}
