#include "program/session/LibraryCalls.h"

#include "configure/Configure.h"
#include "report/Report.h"
#include "setup/Setup.h"

// The libraries' public classes exist but do not offer these methods yet. Each call
// creates and releases its object as the program does, so wiring is one line each.
namespace LibraryCalls {

bool Configure_Ready() { return false; }
bool Report_Ready() { return false; }
bool Setup_Ready() { return false; }
bool OptionEditor_Ready() { return false; }
bool Open_OptionEditor(int) { return false; }

bool Database_Setup(bool &, bool &)
{
    Setup setup;
    return false;
}

namespace {
bool configureCall()
{
    Configure configure;
    return false;
}
}

bool Show_ConnectInfo() { return configureCall(); }
bool Show_Defaults() { return configureCall(); }
bool Show_AutoNum() { return configureCall(); }
bool Show_IncomeFields() { return configureCall(); }
bool Show_OptionalFields(int) { return configureCall(); }
bool Show_Scales(int) { return configureCall(); }
bool Show_ProratedRent() { return configureCall(); }
bool Show_Security() { return configureCall(); }

bool Open_Reports(int) { return false; }
bool Show_Printer(bool) { return false; }
bool Show_Export() { return false; }
void Close_Reports() {}

}

namespace RuleCalls {
void Get_MSDeductible() {}
void ChargeRevenueAccounts() {}
void Get_Scales() {}
}
