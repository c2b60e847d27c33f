/*
 * Builds and runs the query for one page of applicants, continuing from the position of a given
 * row instead of skipping a number of rows. The page is cleared and filled only after the query
 * succeeds, so a refused read leaves the caller's rows as they were.
 */
#include "program/applicants/ApplicantTreePages.h"

#include "platform/data/Command.h"
#include "platform/data/Connection.h"
#include "platform/data/Recordset.h"

namespace applicants {

bool readApplicantTreePage(data::Connection &connection, bool all, const TreeRow *after, int rows,
                           QVector<TreeRow> *page)
{
    QString sql = QStringLiteral(
        "SELECT [Applicant].[Status], [Applicant].[ID], [Applicant].[AppNumber], [Contact].[LastName], [Contact].[FirstName] "
        "FROM [Applicant] INNER JOIN [Contact] ON [Contact].[ID] = [Applicant].[Contact_ID] WHERE (1 = 1)");
    if (!all)
        sql += QStringLiteral(" AND ([Applicant].[Status] NOT IN (2, 3, 6))");
    // For a last row of number "A5" and ID 7, the next page starts with "A5" and ID 8, or else
    // with the next higher number. The COALESCE must match the one in ORDER BY, or applicants
    // without a number would be skipped or repeated.
    if (after)
        sql += QStringLiteral(" AND ((COALESCE([Applicant].[AppNumber], '') > ?) OR "
                              "(COALESCE([Applicant].[AppNumber], '') = ? AND [Applicant].[ID] > ?))");
    sql += QStringLiteral(" ORDER BY COALESCE([Applicant].[AppNumber], ''), [Applicant].[ID] LIMIT ?;");
    data::Command command(connection);
    command.setText(sql);
    // The markers are filled by position: the number twice, then the ID, and the row limit last.
    if (after) {
        command.appendText(QStringLiteral("AppNumber"), after->appNumber);
        command.appendText(QStringLiteral("AppNumber"), after->appNumber);
        command.appendInteger(QStringLiteral("ID"), after->id);
    }
    command.appendInteger(QStringLiteral("Rows"), rows);
    data::Recordset set;
    if (!command.execute(&set))
        return false;
    page->clear();
    page->reserve(set.recordCount());
    const auto text = [&set](int column) { return set.field(column).toText(); };
    for (set.moveFirst(); !set.eof(); set.moveNext()) {
        TreeRow row;
        row.status = set.field(0).toInt();
        row.id = set.field(1).toInt();
        row.appNumber = text(2);
        row.lastName = text(3);
        row.firstName = text(4);
        page->append(row);
    }
    return true;
}

}
