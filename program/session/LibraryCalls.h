#pragma once

#include <QString>

// Every call from the program into the configuration, company setup and report libraries
// goes through one of these, so each can be wired to its library in one place. Each
// returns false when the library does not offer the dialog yet; the caller then acts as
// if the dialog had been closed without a change.
namespace LibraryCalls {

// Tests of the sign-on road and the main window stand in for the libraries' modal dialogs:
// while suppressed, each dialog call returns false without showing anything.
void Suppress_LibraryDialogs(bool suppress);

// Company Setup of the sign-on window's File menu. addedCompany, when given, receives the
// company the wizard added (empty when none).
bool Database_Setup(bool &xpStyle, bool &configuredCompany, QString *addedCompany = nullptr);

// The configuration library's dialogs (all modal).
bool Show_ConnectInfo();
bool Show_Defaults();
bool Show_AutoNum();
bool Show_IncomeFields();
bool Show_OptionalFields(int which);
bool Show_Scales(int which);
bool Show_ProratedRent();
bool Show_Security();

// The report library: the chooser of one report group, the printer and export settings,
// and its closing at shutdown.
bool Open_Reports(int group);
bool Show_Printer(bool defaults);
bool Show_Export();
void Close_Reports();

// Whether the library behind a command offers it yet; the menu keeps commands
// disabled until it does.
bool Configure_Ready();
bool Report_Ready(const QString &command);
bool Setup_Ready();

// The option editor of one kind: opens it when none of that kind is open, else brings the
// open one to the front.
bool Open_OptionEditor(int kind);
bool OptionEditor_Ready();

}

// The rent rules the main window loads once per run; they belong to the rent-rules code.
namespace RuleCalls {
void Get_MSDeductible();
void ChargeRevenueAccounts();
void Get_Scales();
}
