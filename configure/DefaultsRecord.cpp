/*
 * Turns what was typed on the Defaults dialog into storable values and writes them to the
 * database. save compares the loaded and the edited record column by column and updates only the
 * differences, guarded by the loaded values. The marital status and charge type writers are
 * separate from it: they change the database at once and are not undone by leaving the dialog.
 * Nothing here shows a message; the caller acts on the returned results.
 */
#include "configure/DefaultsRecord.h"

#include "common/NumberEntry.h"
#include "platform/data/Connection.h"
#include "platform/data/Recordset.h"

#include <cmath>

namespace DefaultsRecord {

// save looks at no other columns, so an edit to a column not listed here is silently left
// unwritten. The names are placed directly into the SQL text and must stay fixed names, never user
// input.
const QStringList &optionColumns()
{
    static const QStringList columns = {
        "G_AccMethod", "G_Option", "G_DateFormat", "G_AutoSave", "G_Province_ID", "G_Country_ID",
        "G_PrintExport", "A_AutoDate", "A_OfferDays", "A_Mapping", "A_EditDT", "T_APGroupCode",
        "T_APAccountSet", "T_APTermsCode", "T_APTaxGroup", "T_APCustType", "T_TaxClass1", "T_TaxClass2",
        "T_TaxClass3", "T_TaxClass4", "T_TaxClass5", "U_ChangeMktRents", "B_OtAcc1", "B_OA1Name",
        "B_OtAcc2", "B_OA2Name", "B_UsePropGL", "P_RentDays", "P_RentRevAcct", "C_ChargeDays", "C_OpenBal",
        "C_RevAccount", "P_RentPay", "P_RentPrepay", "P_PDCPayment_ID", "P_PAPPayment_ID", "P_OpenBal",
        "P_AutoPrepay", "C_CreditRevAcct", "G_DeducSingle", "G_DeducOther", "G_Imputed", "G_Ammortize",
        "I_Batch", "I_BaPost", "I_BaDesc", "I_BaBank", "I_BaDup", "R_Batch", "R_BaPost", "R_BaDesc",
        "R_BaBank", "R_BaMulti", "R_BaDup", "M_UseMaintenance", "M_LinkSAPO", "M_AutoSave", "V_NewVendors",
        "V_Mapping", "V_Edit", "V_GroupCode", "V_AccountSet", "V_TermsCode", "V_TaxGroup", "JI_Batch",
        "JI_BaPost", "JI_BaDesc", "JI_BaBank", "JI_BaDup", "JP_Batch", "JP_BaDesc", "JP_BaBank", "JP_BaDup"};
    return columns;
}

namespace {

// NULL equals only NULL, so filling an empty column counts as a change. If either side is text,
// both are compared as text with case: 5 equals "5", but "AB" differs from "ab".
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return a.toString() == b.toString();
    return a == b;
}

}

SaveResult save(data::Connection &connection, const data::Recordset &loaded, const data::Recordset &working)
{
    QStringList assignments;
    QStringList conditions;
    QVariantList values;
    QVariantList conditionValues;
    for (const QString &column : optionColumns()) {
        const data::Field now = working.field(column);
        const data::Field before = loaded.field(column);
        // A column absent from the working record is skipped rather than taken as cleared.
        if (!now.exists() || sameValue(now.value(), before.value()))
            continue;
        assignments.append(QStringLiteral("[%1]=?").arg(column));
        values.append(now.value());
        // Written only while the column still holds what the dialog read: another workstation's
        // change is never overwritten unseen.
        if (before.isNull()) {
            // In SQL a comparison with NULL is never true, so "=?" could not match a column that
            // was loaded as NULL.
            conditions.append(QStringLiteral("[%1] IS NULL").arg(column));
        } else {
            conditions.append(QStringLiteral("[%1]=?").arg(column));
            conditionValues.append(before.value());
        }
    }
    // Without this return the statement would have an empty SET list.
    if (assignments.isEmpty())
        return SaveResult::Unchanged;
    const QString sql = QStringLiteral("UPDATE [Defaults] SET %1 WHERE [ID]=1 AND %2")
                            .arg(assignments.join(QLatin1Char(',')), conditions.join(QStringLiteral(" AND ")));
    int affected = 0;
    // The new values must come before the old ones, in the order of the question marks. Changing
    // A_OfferDays from 5 to 7 and P_RentDays from NULL to 3 binds 7, 3, 5: two for SET and one for
    // WHERE, as IS NULL takes no value.
    if (!connection.execute(sql, values + conditionValues, nullptr, &affected))
        return SaveResult::Failed;
    // No row matched means that a guarded column has changed or that row 1 does not exist; both
    // come back as Conflict.
    return affected == 1 ? SaveResult::Saved : SaveResult::Conflict;
}

std::optional<qint16> readDayCount(const QString &text, const QLocale &locale)
{
    const std::optional<double> value = NumberEntry::read(text, locale);
    if (!value)
        return std::nullopt;
    const double rounded = std::nearbyint(*value);   // the default rounding mode: halves to even
    // The range is tested after rounding: 2.5 gives 2, 3.5 gives 4, -0.4 gives 0 and 32767.4 still
    // fits, while 32767.5 rounds to 32768 and is refused.
    if (rounded < 0.0 || rounded > 32767.0)
        return std::nullopt;
    return static_cast<qint16>(rounded);
}

// Trimming comes first, so leading blanks do not use up the width. The cut can still leave a blank
// at the end: "AB CD" at width 3 gives "AB ".
QString storedText(const QString &text, int width)
{
    return text.trimmed().left(width);
}

// Class 0 is a real class, not a missing one; a number outside 0 to 5 gives empty text.
QString revenueClassText(int revenueClass, const QString &other1Name, const QString &other2Name)
{
    switch (revenueClass) {
    case 0: return QStringLiteral("Rent");
    case 1: return QStringLiteral("Maintanence");
    case 2: return QStringLiteral("Bad Debt");
    case 3: return QStringLiteral("Miscellaneous");
    case 4: return other1Name;
    case 5: return other2Name;
    default: return QString();
    }
}

}

#include "platform/data/Command.h"

namespace DefaultsRecord {

// Also false when no row has this ID, a case in which the database reports no error.
bool setSmallDeduction(data::Connection &connection, qint32 maritalStatusId, bool qualifies)
{
    int affected = 0;
    return connection.execute(QStringLiteral("UPDATE [MaritalStatus] SET [SmallDed] = ? WHERE ([ID] = ?);"),
                              {qualifies ? 1 : 0, maritalStatusId}, nullptr, &affected)
        && affected == 1;
}

// The result tells only whether the procedure ran; the number of rows is not checked.
bool saveChargeRevenueAccount(data::Connection &connection, qint32 chargeTypeId, qint16 revenueClass)
{
    data::Command command(connection);
    command.setProcedure(QStringLiteral("updChargeRevAcct"));
    command.appendInteger(QStringLiteral("ID"), chargeTypeId);
    command.appendSmallInt(QStringLiteral("RevAccount"), revenueClass);
    return command.execute();
}

}
