#pragma once

#include <QString>
#include <array>

// The customer tax-setting values the tax-settings dialog writes as each entry is accepted.
// The customer export empties them and takes the company defaults instead.
extern QString g_strExpGroupCode;
extern QString g_strExpAccountSet;
extern QString g_strExpTermsCode;
extern QString g_strExpTaxGroup;
extern qint32 g_intExpCustType;
// Tax classes of authority positions 1 to 5, at indexes 0 to 4; 0 means no class.
extern std::array<qint32, 5> g_intExpTaxClass;

// Back to empty text and 0, as at program start.
void Clear_ExpTaxSettings();
