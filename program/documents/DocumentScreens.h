#pragma once

#include <QApplication>

class Report;

// What the document screens share.
namespace documents {

// The hourglass for as long as it lives.
struct WaitCursor
{
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// The company's date format option (G_DateFormat); 0 before the defaults are read.
int companyDateFormat();

// The program's one report object, created by the first print.
Report &reportLibrary();

}
