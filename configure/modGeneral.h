#pragma once

#include "configure/modGlobal.h"
#include "common/OptionLists.h"

#include <QString>

class QComboBox;
class QWidget;

// Kept in a namespace of its own: the program and other libraries have routines and
// globals of the same names.
namespace modConfigure {

// The library's three error boxes, with its own titles and "In Procedure: DWK Configure."
// prefix. The database box reads the errors of m_cnnDatabase, the accounting box those of
// m_objSession; ErrorACCPAC answers true when the caller should run the failed step again.
void cfgErrorMessenger(qint32 number, const QString &description, const QString &location);
void cfgErrorADO(qint32 number, const QString &description, const QString &location);
bool cfgErrorACCPAC(qint32 number, const QString &description, const QString &location, int retryCount);


// Loaders of the Defaults dialog's record sets; each reports its own failure and returns.
void Get_Defaults();
void Get_MSDeductible();
void ChargeRevenueAccounts();

// The income fields, active ones only or all.
void Get_IncomeField(data::Recordset &list, bool activeOnly, bool disconnect);
// Replaces the entries with the scale's rows; an empty scale leaves them as they were.
void Get_Scales(RentScale &entries, qint32 whichScale);

// The shared option-list routines over the library's connection, its copy of the company
// option G_Option and its own error boxes.
void Load_Options(QComboBox *list, qint32 kind, bool activeOnly, bool addAll);
QString Return_OptCode(qint32 id, qint32 kind);

// Gives every command button the look of the visual-style flag kept by the library.
void Set_Buttons(QWidget &window);
// Enables or disables an entry box or list and gives it the matching window or greyed back colour.
void setEditableLook(QWidget *control, bool enabled);

// Whether the signed-on level may use the configuration: Administrators only. Others are told
// so in a box.
bool Check_ConfigurationLevel(int userLevel);

}

using namespace modConfigure;
