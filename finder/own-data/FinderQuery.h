#pragma once

#include "platform/data/Connection.h"
#include "platform/data/Recordset.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace finder {

// What the caller fixed for the whole lookup.
struct FormVariables
{
    int findWhat = -1;
    bool showPast = false;
    qint32 tenantID = 0;
    qint32 applicantID = 0;
    qint32 propertyID = 0;
    QString property;       // offer properties: ID list; offer units: caption text
    QString municipality;   // ID list, "0" for no filter
    QString unitType;       // ID list, "0" for no filter
    QDate moveIn;           // invalid or the empty date: none wanted
    qint32 floor = 0;       // 0: any floor, else stored floor + 1
    QDate today = QDate::currentDate();   // the workstation's day: who holds a unit is asked for it
};

// One search as the criteria row hands it on.
struct Criteria
{
    // False for the list shown on opening and after a resize: then no Find By condition
    // applies, so a remembered date or status item cannot hide the whole list.
    bool userSearch = false;
    int item = -1;          // Find By index, -1 for none
    int condition = 0;      // 0 "Starts with", anything else "Contains"
    QString text;
    QDate from;
    QDate to;
    int status = -1;        // code of the chosen status item, -1 for none
};

// A table joined to the statement. An optional join neither drops nor repeats rows
// (a left join on a key, or an inner join over a required foreign key), so counting
// may leave it out when no condition refers to it.
struct Join
{
    QString table;
    QString sql;
    QStringList needs;      // tables its ON clause refers to besides the base
    bool optional = false;
};

struct Statement
{
    QString procedure;          // set for the kinds listed by a catalog procedure
    QVariantList procedureArgs;

    QString select;             // "SELECT ... " up to FROM
    QString base;               // "[TenantUnit]"
    QList<Join> joins;
    QString from;               // a whole FROM clause instead of base and joins
    QVariantList fromParams;
    bool countWhole = false;    // DISTINCT or UNION: count the statement as a whole
    QStringList conditions;     // joined with AND
    QVariantList params;        // of the conditions, in order
    QStringList order;          // ascending, a key that can be empty with NULLS FIRST; the last term makes the order total
    QVariantList orderParams;   // of the order's keys, in order
    QString problem;            // set when the caller's values cannot form a statement
};

// The statement of a kind for the form variables and the criteria. Every typed value
// is a bound parameter; only fixed column names reach the text.
Statement buildStatement(int kind, const FormVariables &form, const Criteria &criteria);

// How many characters the search box takes for a Find By item: the length of the column it
// searches; 0 for an item that searches no text.
int searchLength(int kind, int item);

// Comma list of IDs as the offer lists keep them; false when an entry is no number.
bool parseIdList(const QString &text, QList<qint32> *ids);

// The open result of one query: its size, and any page of it read on demand.
class FinderResult
{
public:
    bool isOpen() const { return m_open; }
    bool isCounted() const { return m_counted; }
    int recordCount() const { return m_count; }

    // Takes the statement (a procedure runs at once, its lists are short). False with
    // the connection's errors set.
    bool open(data::Connection &connection, const Statement &statement);
    // Counts the rows; the first page can be shown before this has run.
    bool count(data::Connection &connection);
    // Records start .. start + count - 1 (1-based); fewer at the end of the result.
    bool page(data::Connection &connection, int start, int count, data::Recordset *rows) const;

    // The SQL texts used, for the benchmark's comparison.
    QString countSql() const;
    QString pageSql(bool descending) const;

private:
    QString whereText() const;
    QString fromText(bool forCount) const;

    Statement m_statement;
    data::Recordset m_all;  // procedure kinds only: their lists are short
    int m_count = 0;
    bool m_open = false;
    bool m_counted = false;
};

}
