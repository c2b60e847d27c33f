/*
 * Fetches one document by its ID through a stored procedure, turns its columns into report values,
 * sends the filled pipe out and then records in the database that the document was printed. A
 * report loads its rows, asks whether they are empty, checks the amount row by row and ends with
 * the output step, which calls the mark itself. Both database steps use the shared connection
 * m_cnnDatabase, so it has to be set before either is called.
 */
#include "report/printing/DocumentSteps.h"

#include "platform/data/Command.h"
#include "platform/data/Connection.h"
#include "report/core/modGlobal.h"
#include "report/printing/RentLookups.h"

using namespace modReport;

namespace modPrint {

namespace {

// Position i here is filled from position i of the chosen column set, so both must keep the same
// order.
const char *const AddressFields[5] = {"Tenant Address1", "Tenant Address2", "Tenant City", "Tenant State",
                                      "Tenant Postal"};

}

bool Document_Source(const QString &procedure, const QString &parameter, qint32 id, data::Recordset *rows,
                     const QString &location)
{
    data::Command command(*m_cnnDatabase);
    command.setProcedure(procedure);
    command.appendInteger(parameter, id);
    return Open_Source(command, rows, location);
}

bool Document_Empty(DataPipe &pipe, bool empty)
{
    return pipe.stopOnEmpty(empty);
}

bool Document_MissingAmount(const data::Field &amount, const QString &column, const QString &location)
{
    if (!amount.isNull())
        return false;
    ErrorPrinting(94, QStringLiteral("Invalid use of Null: the document has no ") + column + QLatin1Char('.'), location);
    return true;
}

bool Mark_Printed(const QString &procedure, const QString &parameter, qint32 id, const QString &location)
{
    data::Command command(*m_cnnDatabase);
    command.setProcedure(procedure);
    command.appendInteger(parameter, id);
    int affected = 0;
    if (!command.execute(nullptr, &affected)) {
        Printing_DatabaseError(QStringLiteral("The document could not be marked printed."), location);
        return false;
    }
    // Only exactly one updated row counts as success; otherwise an ID that matches no document
    // would pass as marked.
    if (affected != 1) {
        ErrorPrinting(3021, QStringLiteral("The document could not be marked printed: it was not found."), location);
        return false;
    }
    return true;
}

bool Document_Output(DataPipe &pipe, bool preview, bool exportIt, const QString &title, const QString &caption,
                     const QString &markProcedure, const QString &markParameter, qint32 id, const QString &location)
{
    const bool ran = pipe.output(preview, exportIt, title, caption);
    // An export reports its own failure and leaves the outcome unset.
    const bool wentOut = exportIt ? ran && m_blnExported : ran;
    if (!wentOut || markProcedure.isEmpty())
        return wentOut;
    // From here on false can also mean that the document went out but its mark failed.
    return Mark_Printed(markProcedure, markParameter, id, location);
}

QVariant Plain_Text(const data::Field &field)
{
    return field.isNull() ? QVariant() : QVariant(field.toText());
}

QString Person_Name(const data::Field &first, const data::Field &last)
{
    return first.toText() + QLatin1Char(' ') + last.toText();
}

QString Unit_Text(const data::Field &name, const data::Field &unit)
{
    return name.toText() + QStringLiteral(" - ") + unit.toText();
}

void Address_Fields(const data::Recordset &rows, bool first, const char *const firstSet[5],
                    const char *const secondSet[5], DocumentRow *values)
{
    // For i = 2, Tenant City is read from UCity when the unit's set is chosen.
    for (int i = 0; i < 5; ++i)
        values->append({QLatin1String(AddressFields[i]),
                         Plain_Text(rows.field(QLatin1String(first ? firstSet[i] : secondSet[i])))});
}

}
