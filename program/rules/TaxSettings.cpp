/*
 * Holds the customer tax settings as globals shared across the program and resets them together to
 * their starting values.
 */
#include "program/rules/TaxSettings.h"

QString g_strExpGroupCode;
QString g_strExpAccountSet;
QString g_strExpTermsCode;
QString g_strExpTaxGroup;
qint32 g_intExpCustType = 0;
std::array<qint32, 5> g_intExpTaxClass{};

void Clear_ExpTaxSettings()
{
    g_strExpGroupCode.clear();
    g_strExpAccountSet.clear();
    g_strExpTermsCode.clear();
    g_strExpTaxGroup.clear();
    g_intExpCustType = 0;
    g_intExpTaxClass.fill(0);
}
