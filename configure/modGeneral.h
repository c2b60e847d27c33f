#pragma once

#include "configure/modGlobal.h"

#include <QString>

class QComboBox;
class QWidget;

// The library's three error boxes, with its own titles and "In Procedure: DWK Configure."
// prefix. The database box reads the errors of m_cnnDatabase, the accounting box those of
// m_objSession; ErrorACCPAC answers true when the caller should run the failed step again.
void cfgErrorMessenger(qint32 number, const QString &description, const QString &location);
void cfgErrorADO(qint32 number, const QString &description, const QString &location);
bool cfgErrorACCPAC(qint32 number, const QString &description, const QString &location, int retryCount);

// Lookup lists of the company database, numbered as the whole system numbers them.
enum class OptionKind : qint32 {
    Country = 0, Province = 1, Salutation = 2, Relationship = 3, UnitType = 4, City = 5,
    Municipality = 6, Area = 7, ClientType = 8, ProgramType = 9, ComplexType = 10, RentalType = 11,
    Bank = 12, Language = 13, PaymentType = 14, WaterSupply = 16, HeatingType = 17,
    MaritalStatus = 18, NoticeType = 19, ChargeType = 20
};

// Loaders of the Defaults dialog's record sets; each reports its own failure and returns.
void Get_Defaults();
void Get_MSDeductible();
void ChargeRevenueAccounts();

// The income fields, active ones only or all.
void Get_IncomeField(data::Recordset &list, bool activeOnly, bool disconnect);
// Replaces the entries with the scale's rows; an empty scale leaves them as they were.
void Get_Scales(QList<ScaleEntry> &entries, qint32 whichScale);

// The option list's procedure name; empty for a kind without one.
QString Return_OptionSPR(qint32 kind, bool activeOnly);
// Fills a list with the option rows (code or name after the company option G_Option), each
// carrying its row ID; a list without rows leaves the box as it was.
void Load_Options(QComboBox *list, qint32 kind, bool activeOnly, bool addAll);
// The code or name of an active option row; empty when there is none.
QString Return_OptCode(qint32 id, qint32 kind);
// The index of the first entry carrying the ID; -1 when none does.
int Return_OptListIndex(const QComboBox *list, qint32 id);

// Gives every command button the look of the visual-style flag kept by the library.
void Set_Buttons(QWidget &window);

// Whether the signed-on level may use the configuration: Administrators only. Others are told
// so in a box.
bool Check_ConfigurationLevel(int userLevel);
