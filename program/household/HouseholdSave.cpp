/*
 * Decides whether a household row is inserted, updated, deleted or left alone, and removes members
 * and rows from one household. Saving picks its path from the element's ID and hands the writing
 * to the AddNew_ and Update_ routines, which put a new key into the list element. Deleting builds
 * its own SQL and sends it through one helper that wraps the statements in a transaction. The
 * lists come in by reference, so callers see key changes in their own arrays.
 */
#include "program/household/HouseholdStore.h"

#include "program/household/RowRules.h"

#include "platform/data/Command.h"
#include "platform/data/Connection.h"

namespace household {

namespace {

// Shared by references and emergency contacts; T needs an ID and a Name. A true result with
// *stored false means there was nothing to save. With ID 0 and a name of spaces the row is
// skipped, while ID 7 with the same name is still updated.
template <typename T, typename Add, typename Update>
bool saveNamedRow(QVector<T> &list, int index, bool *stored, Add add, Update update)
{
    *stored = false;
    if (index < 0 || index >= list.size())
        return true;
    if (list[index].ID == 0 && list[index].Name.trimmed().isEmpty())
        return true;
    const bool ok = list[index].ID == 0 ? add() : update();
    *stored = ok;
    return ok;
}

// Runs the statements in order inside one transaction; each binds its own values.
bool runAll(data::Connection &connection, const QList<std::pair<QString, QVariantList>> &statements,
            const QString &location)
{
    data::Transaction transaction(connection);
    for (const auto &[sql, values] : statements) {
        // The first failing statement undoes the ones before it, and the later ones are not run.
        if (!connection.execute(sql, values, nullptr)) {
            transaction.rollback();
            reportFailure(connection, location);
            return false;
        }
    }
    if (!transaction.commit()) {
        reportFailure(connection, location);
        return false;
    }
    return true;
}

}

bool Save_ReferenceRow(data::Connection &connection, QVector<ReferenceInfo> &list, int index, bool *stored)
{
    return saveNamedRow(list, index, stored, [&] { return AddNew_Reference(connection, list, index); },
                        [&] { return Update_Reference(connection, list, index); });
}

bool Save_EmergContactRow(data::Connection &connection, QVector<EmergContactInfo> &list, int index, bool *stored)
{
    return saveNamedRow(list, index, stored, [&] { return AddNew_EmergContact(connection, list, index); },
                        [&] { return Update_EmergContact(connection, list, index); });
}

bool Save_IncomeRow(data::Connection &connection, QVector<IncomeInfo> &list, int index)
{
    // An index outside the list counts as nothing to save, so no error is shown.
    if (index < 0 || index >= list.size())
        return true;
    IncomeInfo &e = list[index];
    if (e.ID == 0)
        return AddNew_Income(connection, list, index);
    // Zero and negative amounts fall through to the delete. ID 7 with 250.00 is updated; ID 7 with
    // 0.00 loses its row and gets ID 0.
    if (e.IncomeData > Currency())
        return Update_Income(connection, list, index);
    if (!runAll(connection, {{QStringLiteral("DELETE FROM [Income] WHERE ([ID] = ?);"), {e.ID}}},
                QStringLiteral("modGeneral.Save_IncomeRow")))
        return false;
    // A later amount for this field is a new row.
    e.ID = 0;
    return true;
}

// Incomes are matched by person and household together, so amounts the same person has under
// another applicant stay. The element itself is const and keeps its keys.
bool Delete_CoApplicantMember(data::Connection &connection, qint32 applicantId, const CoApplicantInfo &member,
                              const QString &location)
{
    return runAll(connection,
                  {{QStringLiteral("DELETE FROM [Income] WHERE ([Contact_ID] = ?) AND ([Applicant_ID] = ?);"),
                    {member.Contact_ID, applicantId}},
                   {QStringLiteral("DELETE FROM [CoApplicant] WHERE ([ID] = ?) AND ([Applicant_ID] = ?);"),
                    {member.ID, applicantId}}},
                  location);
}

// Dependants share the CoApplicant table with co-applicants, so their link row is deleted there.
bool Delete_DependantMember(data::Connection &connection, qint32 applicantId, const DependantInfo &member,
                            const QString &location)
{
    return runAll(connection,
                  {{QStringLiteral("DELETE FROM [CoApplicant] WHERE ([ID] = ?) AND ([Applicant_ID] = ?);"),
                    {member.ID, applicantId}}},
                  location);
}

// With the applicant in the condition, a row ID that belongs to another household matches nothing.
bool Delete_ReferenceRow(data::Connection &connection, qint32 applicantId, const ReferenceInfo &row,
                         const QString &location)
{
    return runAll(connection,
                  {{QStringLiteral("DELETE FROM [References] WHERE ([ID] = ?) AND ([Applicant_ID] = ?);"),
                    {row.ID, applicantId}}},
                  location);
}

bool Delete_EmergContactRow(data::Connection &connection, qint32 applicantId, const EmergContactInfo &row,
                            const QString &location)
{
    return runAll(connection,
                  {{QStringLiteral("DELETE FROM [EmergencyContact] WHERE ([ID] = ?) AND ([Applicant_ID] = ?);"),
                    {row.ID, applicantId}}},
                  location);
}

}
