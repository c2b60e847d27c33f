/*
 * Stores and changes rents, charges, credit notes, payments, prepayments and payment details. A
 * single insert runs a catalog procedure and takes the new key back onto the record; a numbered
 * one first refuses a number that is too long. The plural inserts derive one statement shape from
 * that same procedure (procedureRows), and insertBlocks stores the rows in blocks, matches the
 * returned keys by number and leaves blank or repeated numbers to the single writer. Updates and
 * marks succeed only when they reach as many rows as they named. The lock functions read a
 * document's state for a caller about to pay or spend it.
 */
#include "program/documents/DocumentWriters.h"

#include "platform/data/Command.h"
#include "platform/data/Connection.h"
#include "platform/data/IdList.h"
#include "platform/data/Procedure.h"
#include "platform/data/LockingTransaction.h"
#include "platform/data/SharedHold.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <functional>
#include <optional>

namespace documents {

namespace {

// An invalid date becomes an empty optional, so an unset date reaches the procedure as no value
// and not as an invalid QDate.
std::optional<QDate> dateOf(const QDate &date)
{
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

// A number the column cannot hold is refused whole: cutting it could store a number
// other than the one that was checked.
bool numberFits(data::Connection &connection, const QString &number)
{
    // Measured without the surrounding blanks, since the writers trim the number before they bind
    // it: blanks alone never make a number too long.
    if (number.trimmed().size() <= NumberSize)
        return true;
    connection.errors().add({QStringLiteral("The number \"%1\" is longer than %2 characters.")
                                 .arg(number.trimmed()).arg(NumberSize),
                             QStringLiteral("Tenmora"), data::InvalidArgument, QString(), 0});
    return false;
}

// An update or mark that reached fewer rows than it named did not happen.
bool allRows(data::Connection &connection, bool ran, int affected, int named, const QString &what)
{
    // A statement that did not run returns without the message below, which would blame a missing
    // row for another failure.
    if (!ran)
        return false;
    // The count must be equal, so reaching two rows of three named is a failure. The two are
    // changed by then; undoing them is left to the transaction around the call.
    if (affected == named)
        return true;
    connection.errors().add({QStringLiteral("The %1 to change was not found.").arg(what),
                             QStringLiteral("Tenmora"), data::GenericFailure, QString(), 0});
    return false;
}

bool oneRow(data::Connection &connection, bool ran, int affected, const QString &what)
{
    return allRows(connection, ran, affected, 1, what);
}

bool runUpdate(data::Connection &connection, data::Command &command, const QString &what)
{
    int affected = 0;
    const bool ran = command.execute(nullptr, &affected);
    return oneRow(connection, ran, affected, what);
}

// Takes back the new key and, for a document sent without a number, the number given.
void takeBack(data::Command &command, const QString &idName, qint32 *id, QString *number)
{
    *id = command.parameter(idName)->toInt();
    // A number that was given is kept, whatever Auto holds. The command must have run and must
    // carry both outputs, as their values are read without a test; insertRentOnce has no Auto
    // output and so reads its key itself.
    if (number->trimmed().isEmpty())
        *number = command.parameter(QStringLiteral("Auto"))->toText().trimmed();
}

bool runText(data::Connection &connection, const QString &sql, const QVariantList &values, const QString &what)
{
    int affected = 0;
    const bool ran = connection.execute(sql, values, nullptr, &affected);
    return oneRow(connection, ran, affected, what);
}

NumberUse numberUse(data::Connection &connection, const QString &sql, const QString &number)
{
    const QString trimmed = number.trimmed();
    // A blank number is no clash: it is reported free without asking the database, as documents
    // may be sent without one.
    if (trimmed.isEmpty())
        return NumberUse::Free;
    // The flag tells a failed query from one that found nothing; by the row count alone, a failed
    // read would pass for a free number.
    bool ok = false;
    const data::Recordset rows = connection.query(sql, {trimmed}, &ok);
    if (!ok)
        return NumberUse::Failed;
    return rows.recordCount() > 0 ? NumberUse::Taken : NumberUse::Free;
}

// Rows stored per statement by the writers of many rows: one statement per block spares
// the database most of its per-statement work and stays well within every backend's
// parameter limit.
constexpr int BlockRows = 100;

QVariant dateValue(const QDate &date)
{
    // A missing date becomes a Null that still has the date type. The block writers need this form
    // because their rows are plain QVariant lists, where the single writers hand an optional to
    // the command.
    return date.isValid() ? QVariant(date) : QVariant(QMetaType(QMetaType::QDate));
}

// The statement shape of one kind, taken from the procedure its single writer runs: a block
// is head, firstRow, then ", " row for each further row, then tail. picks says which of a
// row's values (given in the procedure's parameter order) each "?" takes; numberColumn is the
// column the keys are read back by (none: no keys wanted). Empty when the procedure cannot
// store a block; why says.
struct BlockShape
{
    // Ends in " VALUES " for a plain INSERT of values, and in " FROM (VALUES " for one that looks
    // values up, whose list tail then closes. An empty head is the sign insertBlocks refuses a
    // shape by.
    QString head;
    // Differs from row only in a shape that looks values up, where its placeholders carry the
    // casts of typedPlaceholder.
    QString firstRow;
    QString row;
    QString tail;
    // SQLite's form of an outer join (see procedureRows): a block ending on matchedTail stores
    // the rows that find their match, and apartHead, their rows and apartTail then
    // store those that found none. Empty when not asked so.
    QString matchedTail;
    QString apartHead;
    QString apartTail;
    // These are positions in the procedure's parameter list. In a plain INSERT an input used twice
    // is listed twice, as each "?" needs a value of its own; in a lookup it is listed once,
    // because the statement can name its [Row] column as often as it likes.
    QList<int> picks;
    QString numberColumn;
    QString why;
    qint64 sharedLock = 0; // the procedure's (see data::Procedure)
};

// Splits a parenthesised list at its top-level commas, quotes and inner parentheses kept.
QStringList listItems(const QString &list)
{
    // The loop starts after the first character and stops before the last, so the list must come
    // with its outer parentheses. "([A], COALESCE(:x, 0), 'a,b')" gives three items: the comma in
    // COALESCE is at depth 1 and the one in 'a,b' is inside quotes. "()" gives one empty item, not
    // an empty list.
    QStringList items;
    QString current;
    int depth = 0;
    QChar quote;
    for (int i = 1; i + 1 < list.size(); ++i) {
        const QChar c = list.at(i);
        // quote holds the character that will end the quotation, "]" for one opened by "[", and
        // until then commas and parentheses are plain text. A doubled quote inside a literal
        // closes it and opens it again at once, so the state is right after it.
        if (!quote.isNull()) {
            quote = c == quote ? QChar() : quote;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('[')) {
            quote = c == QLatin1Char('[') ? QChar(QLatin1Char(']')) : c;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            --depth;
        } else if (c == QLatin1Char(',') && depth == 0) {
            items.append(current.trimmed());
            current.clear();
            continue;
        }
        current += c;
    }
    // The last item has no comma behind it and is added here.
    items.append(current.trimmed());
    return items;
}

// A parameter of a block's first row, typed as the procedure declares it: PostgreSQL takes the
// type of a column of rows from their first row, and elsewhere the Null beside it changes
// nothing.
QString typedPlaceholder(const data::Procedure::Parameter &parameter)
{
    switch (parameter.type) {
    case data::DataType::Integer:
    case data::DataType::SmallInt:
    case data::DataType::TinyInt:
    case data::DataType::Boolean:
        return QStringLiteral("COALESCE(?, CAST(NULL AS INTEGER))");
    // The block writers bind money as amount.raw(), so the cast is to an integer type and not to a
    // decimal one.
    case data::DataType::Currency:
        return QStringLiteral("COALESCE(?, CAST(NULL AS BIGINT))");
    case data::DataType::Double:
    case data::DataType::Single:
        return QStringLiteral("COALESCE(?, CAST(NULL AS DOUBLE PRECISION))");
    case data::DataType::DateTime:
        return QStringLiteral("COALESCE(?, CAST(NULL AS TIMESTAMP))");
    case data::DataType::VarChar:
    case data::DataType::Text:
        break;
    }
    // Both text types leave the switch to share this form. A declared size of 0 is raised to 1,
    // because PostgreSQL refuses VARCHAR(0).
    return QStringLiteral("COALESCE(?, CAST(NULL AS VARCHAR(%1)))").arg(qMax(parameter.size, 1));
}

// The row of a block is the procedure's own INSERT, so the columns and fixed values live
// once, in the catalog. Within a block every row brings its number, so the statements
// that only run for a blank number are skipped, as the procedure itself would skip them,
// and the outputs they set stay Null; the key is read back by the block itself. A
// procedure that does anything else for a row cannot be run this way and is refused.
// An INSERT of values stores its rows as they are; one that looks values up from the one-row
// source (see data::Procedure) looks them up for each row of a list of the rows' inputs, the
// "[Row]", whose columns column1, column2, ... are the inputs in the order they first appear.
BlockShape procedureRows(const QString &procedureName, const QString &numberColumn)
{
    BlockShape shape;
    shape.numberColumn = numberColumn;
    // A refusal is returned as a shape, not reported here: the callers keep their shape in a
    // function static, so the reason has to stay with it and is added to the connection's errors
    // at each attempt to store.
    const auto refuse = [&](const QString &why) {
        shape.why = QStringLiteral("The procedure %1 cannot store many rows at once: %2").arg(procedureName, why);
        shape.head.clear();
        return shape;
    };
    QString why;
    const std::shared_ptr<const data::Procedure> procedure = data::Procedure::find(procedureName, &why);
    if (!procedure)
        return refuse(why);
    // Points into the statement list of procedure and is later compared by address, so it is of
    // use only while procedure is held.
    const data::Procedure::Statement *insert = nullptr;
    data::Procedure::OneRowInsert parts;
    for (const data::Procedure::Statement &statement : procedure->statements) {
        const std::optional<data::Procedure::OneRowInsert> found = data::Procedure::oneRowInsert(statement.sql);
        // An INSERT that also sets outputs is not taken as the row's own. Two plain ones are
        // refused, since a block can stand for only one of them.
        if (found && statement.assigns.isEmpty()) {
            if (insert)
                return refuse(QStringLiteral("it has more than one INSERT."));
            insert = &statement;
            parts = *found;
        }
    }
    if (!insert)
        return refuse(QStringLiteral("it has no INSERT of one row."));
    const QStringList columns = listItems(parts.columns);
    // A lookup's values come as a bare select list and those of a plain INSERT already in
    // parentheses; listItems drops the outer pair, so the bare list is given one first.
    const QStringList values = listItems(parts.looksUp ? QLatin1Char('(') + parts.values + QLatin1Char(')') : parts.values);
    // Columns and values are paired by position. With unequal counts, the position found for the
    // number column could point at another column's value.
    if (columns.size() != values.size())
        return refuse(QStringLiteral("its columns and values do not pair."));
    // -1 stands for no number column asked for, which is fine; one that was asked for and not
    // found is refused below. The name is looked up with its brackets and in its exact case, as
    // the INSERT writes it.
    const int numberAt = numberColumn.isEmpty() ? -1 : int(columns.indexOf(QLatin1Char('[') + numberColumn + QLatin1Char(']')));
    if (!numberColumn.isEmpty() && numberAt < 0)
        return refuse(QStringLiteral("it stores no %1.").arg(numberColumn));
    // The inputs the number column is stored from.
    QStringList numberInputs;
    if (numberAt >= 0) {
        // Finds the names behind each colon: a value such as "COALESCE(:RentNum, :Auto)" would
        // give RentNum and Auto.
        static const QRegularExpression parameter(QStringLiteral(":([A-Za-z_]\\w*)"));
        for (auto it = parameter.globalMatch(values.at(numberAt)); it.hasNext();)
            numberInputs.append(it.next().captured(1));
    }
    for (const data::Procedure::Statement &statement : procedure->statements) {
        // The read of the last key may be left out because RETURNING gives the keys of a block.
        if (&statement == insert || (!statement.assigns.isEmpty() && data::Procedure::isLastKey(statement.sql)))
            continue;
        // A statement without a blank condition always runs, and one that waits for some other
        // input to be blank might run, so either makes a block store less than the procedure does.
        // Without a number column numberInputs is empty, and every conditional statement is
        // refused too.
        if (statement.onlyWhenBlank.isEmpty() || !numberInputs.contains(statement.onlyWhenBlank, Qt::CaseInsensitive))
            return refuse(QStringLiteral("it does more than store its row."));
    }
    // Outputs (never set while the row is stored alone) become Null; each input becomes "?" in
    // a list of values, or the column of the row's inputs that holds it.
    QList<int> inputs;
    // Set by rewrite beside its empty result, because an empty string is also a good answer, as
    // for a text with nothing in it.
    QString failure;
    const auto rewrite = [&](const QString &text) {
        QString out;
        for (int i = 0; i < text.size();) {
            const QChar c = text.at(i);
            // Quoted text is copied whole, so a colon inside a literal is not taken for a
            // parameter. A doubled quote is simply copied as two literals side by side.
            if (c == QLatin1Char('\'')) {
                const int end = text.indexOf(QLatin1Char('\''), i + 1);
                if (end < 0) {
                    failure = QStringLiteral("a quote is not closed.");
                    return QString();
                }
                out += QStringView(text).mid(i, end + 1 - i);
                i = end + 1;
                continue;
            }
            // A colon starts a parameter only before a letter or an underscore; before a digit, or
            // at the end of the text, it is copied like any other character.
            if (c != QLatin1Char(':') || i + 1 >= text.size() || !(text.at(i + 1).isLetter() || text.at(i + 1) == QLatin1Char('_'))) {
                out += c;
                ++i;
                continue;
            }
            int end = i + 1;
            while (end < text.size() && (text.at(end).isLetterOrNumber() || text.at(end) == QLatin1Char('_')))
                ++end;
            const int index = procedure->indexOf(text.mid(i + 1, end - i - 1));
            if (index < 0) {
                failure = QStringLiteral("it names an unknown parameter.");
                return QString();
            }
            // Take "(:TID, :Amt, :TID)" with TID at position 0 and Amt at 6. A plain INSERT
            // becomes "(?, ?, ?)" with inputs 0, 6, 0. A lookup becomes "([Row].[column1],
            // [Row].[column2], [Row].[column1])" with inputs 0, 6. The order of inputs must follow
            // the text, because the values are later bound in that order.
            if (procedure->parameters.at(index).direction == data::Direction::Output) {
                out += QStringLiteral("NULL");
            } else if (!parts.looksUp) {
                out += QLatin1Char('?');
                inputs.append(index);
            } else {
                if (!inputs.contains(index))
                    inputs.append(index);
                out += QStringLiteral("[Row].[column%1]").arg(inputs.indexOf(index) + 1);
            }
            i = end;
        }
        return out;
    };
    if (!parts.looksUp) {
        shape.row = rewrite(parts.values);
        if (!failure.isEmpty())
            return refuse(failure);
        shape.head = parts.into + QStringLiteral(" VALUES ");
        // The target columns of an INSERT of values give the types, so the first row needs no
        // casts and is the same as the rest.
        shape.firstRow = shape.row;
        shape.picks = inputs;
    } else {
        // Both calls add to the same inputs, so a parameter that appears only in the joins gets a
        // column as well. The rows of placeholders can therefore be built only after both have
        // run.
        const QString select = rewrite(parts.values);
        const QString joins = rewrite(parts.joins);
        if (!failure.isEmpty())
            return refuse(failure);
        QStringList typed;
        for (const int index : inputs)
            typed << typedPlaceholder(procedure->parameters.at(index));
        // With two inputs and three rows the finished statement reads: INSERT INTO ... SELECT ...
        // FROM (VALUES (COALESCE(?, ...), COALESCE(?, ...)), (?, ?), (?, ?)) [Row] LEFT OUTER JOIN
        // ... . The tail closes the list and names it [Row], the name the rewritten select list
        // and joins refer to.
        shape.head = parts.into + QStringLiteral(" SELECT ") + select + QStringLiteral(" FROM (VALUES ");
        shape.firstRow = QLatin1Char('(') + typed.join(QStringLiteral(", ")) + QLatin1Char(')');
        shape.row = QLatin1Char('(') + QStringList(inputs.size(), QStringLiteral("?")).join(QStringLiteral(", ")) + QLatin1Char(')');
        shape.tail = QStringLiteral(") [Row]") + joins;
        shape.picks = inputs;
        // SQLite looks a row's match up by its indexes only through an inner join (an outer
        // join of a view of several tables reads the whole view), so there one outer join is
        // asked as the rows that find their match and then the rows that found none, known by
        // the numbers of the rows stored.
        static const QRegularExpression oneJoin(QStringLiteral("^\\s*LEFT\\s+OUTER\\s+JOIN\\s+(\\[\\w+\\])\\s+(\\[\\w+\\])\\s+ON\\s+(.*)$"),
                                                QRegularExpression::CaseInsensitiveOption
                                                    | QRegularExpression::DotMatchesEverythingOption);
        // The captures are the joined table or view, its alias and the rest of the text as the ON
        // condition. A second join would end up inside that condition, so it is searched for "
        // JOIN "; a procedure with more than one join keeps the plain outer join everywhere.
        const QRegularExpressionMatch join = oneJoin.match(joins);
        if (!numberColumn.isEmpty() && join.hasMatch() && !join.captured(3).contains(QLatin1String(" JOIN "), Qt::CaseInsensitive)) {
            const QString found = join.captured(2) + QLatin1Char('.');
            QStringList unmatched;
            // Where no match exists, the outer join gives Null for every column of the joined
            // table, so an item that starts with its alias becomes NULL: "[T].[Unit]" does when
            // the alias is [T].
            for (const QString &item : listItems(QLatin1Char('(') + select + QLatin1Char(')')))
                unmatched << (item.startsWith(found) ? QStringLiteral("NULL") : item);
            // An alias left inside an expression, as in "COALESCE([T].[Unit], 0)", could not be
            // resolved without the join. The split forms then stay empty and the block uses the
            // outer join.
            if (!unmatched.join(QLatin1Char(',')).contains(found)) {
                // Both statements use the same table and condition, so the rows the inner join
                // leaves out are just those NOT EXISTS lets through.
                const QString target = join.captured(1) + QLatin1Char(' ') + join.captured(2);
                shape.matchedTail = QStringLiteral(") [Row] INNER JOIN %1 ON %2").arg(target, join.captured(3));
                shape.apartHead = parts.into
                    + QStringLiteral(" SELECT %1 FROM (VALUES ").arg(unmatched.join(QStringLiteral(", ")));
                shape.apartTail = QStringLiteral(") [Row] WHERE NOT EXISTS (SELECT 1 FROM %1 WHERE %2)").arg(target, join.captured(3));
            }
        }
    }
    shape.sharedLock = procedure->sharedLock;
    return shape;
}

// Stores `count` rows a block at a time; values(i) gives row i's values in the procedure's
// parameter order. With a number
// column, each stored row's new key is handed to keyOf(i, key), matched by its number: the
// order of the rows a database hands back is not promised. A row whose number is blank or
// repeated cannot be matched that way and is stored alone by single(i).
bool insertBlocks(data::Connection &connection, const BlockShape &shape, int count,
                  const std::function<QVariantList(int)> &values, const std::function<QString(int)> &numberOf,
                  const std::function<void(int, qint32)> &keyOf, const std::function<bool(int)> &single)
{
    if (shape.head.isEmpty()) {
        connection.errors().add({shape.why, QStringLiteral("Tenmora"), data::GenericFailure, QString(), 0});
        return false;
    }
    // Taken once for all the blocks, before the first reads what its rows copy.
    data::SharedHold hold(connection, shape.sharedLock);
    // Without the hold nothing is stored, neither blocks nor single rows.
    if (!hold.isActive())
        return false;
    QList<int> together;
    QList<int> alone;
    together.reserve(count);
    // With no keys wanted there is nothing to match, so equal rows may share a block, alone stays
    // empty, and numberOf, keyOf and single are not called; insertPaymentDetails passes them
    // empty.
    if (shape.numberColumn.isEmpty()) {
        for (int i = 0; i < count; ++i)
            together.append(i);
    } else {
        // Numbers are counted over all the rows before any is placed, so both rows of a pair go
        // alone even when they are far apart. "A1", "A2", "A1" and "" leave row 1 for the blocks
        // and send rows 0, 2 and 3 to single.
        QHash<QString, int> seen;
        for (int i = 0; i < count; ++i)
            ++seen[numberOf(i)];
        for (int i = 0; i < count; ++i) {
            const QString number = numberOf(i);
            (number.isEmpty() || seen.value(number) > 1 ? alone : together).append(i);
        }
    }
    // The key is field 0 and the number field 1, the positions store reads them from.
    const QString returning = shape.numberColumn.isEmpty()
        ? QString()
        : QStringLiteral(" RETURNING [ID], [%1]").arg(shape.numberColumn);
    // A block's rows as the statement lists them, and their values in that order.
    const auto listRows = [&](const QList<int> &block, QString *rows, QVariantList *bound) {
        // Values are bound by picks and not in parameter order: with picks 0, 6, 0 each row binds
        // its values 0, 6 and 0 again. A values list must therefore reach at least as far as the
        // highest pick. The first row listed takes firstRow in each statement, also when only the
        // leftover rows of a block are listed.
        for (int j = 0; j < block.size(); ++j) {
            if (j > 0)
                *rows += QStringLiteral(", ");
            *rows += j == 0 ? shape.firstRow : shape.row;
            const QVariantList row = values(block.at(j));
            for (const int pick : shape.picks)
                bound->append(row.at(pick));
        }
    };
    // Stores a block by sql; with a number column, hands each stored row's key on and names
    // the rows it did not store.
    const auto store = [&](const QString &sql, const QVariantList &bound, const QList<int> &block, QList<int> *left) {
        data::Recordset keys;
        // The keys are asked for only with a number column; without one, a statement that ran
        // counts as the whole block stored, and left stays untouched.
        if (!connection.execute(sql + returning + QLatin1Char(';'), bound, shape.numberColumn.isEmpty() ? nullptr : &keys))
            return false;
        if (shape.numberColumn.isEmpty())
            return true;
        // Works only because the numbers in a block are not blank and not repeated, which the
        // split into together and alone has seen to; two equal ones would overwrite each other
        // here.
        QHash<QString, int> byNumber;
        for (const int i : block)
            byNumber.insert(numberOf(i), i);
        for (keys.moveFirst(); !keys.eof(); keys.moveNext()) {
            // The number is trimmed as numberOf trims it, so blanks around the stored value do not
            // hide the match. A returned number that is not in the block is passed over.
            const auto row = byNumber.constFind(keys.field(1).toText().trimmed());
            if (row == byNumber.constEnd())
                continue;
            keyOf(row.value(), keys.field(0).toInt());
            // Each row takes one key, the first returned for its number. What is still in byNumber
            // after the loop are the rows the statement gave no key for.
            byNumber.erase(row);
        }
        for (const int i : block) {
            if (byNumber.contains(numberOf(i)))
                left->append(i);
        }
        return true;
    };
    // Only SQLite stores a block in two steps, and only when the shape has the split forms.
    // Elsewhere the tail with its outer join stores matched and unmatched rows in one statement.
    const bool apart = !shape.matchedTail.isEmpty() && connection.backend() == data::Backend::SQLite;
    for (int from = 0; from < together.size(); from += BlockRows) {
        // The last block may be shorter, as mid stops at the end of the list: 250 rows go as 100,
        // 100 and 50.
        const QList<int> block = together.mid(from, BlockRows);
        QString rows;
        QVariantList bound;
        listRows(block, &rows, &bound);
        QString sql = shape.head + rows;
        sql += apart ? shape.matchedTail : shape.tail;
        // After the first statement of a split block, rows in left are expected: the inner join
        // found no match for them. After the plain statement, or after the second of a split
        // block, they are an error.
        QList<int> left;
        if (!store(sql, bound, block, &left))
            return false;
        // Nearly every row finds its tenancy; the few that do not are stored after their block.
        if (apart && !left.isEmpty()) {
            QString leftRows;
            QVariantList leftBound;
            listRows(left, &leftRows, &leftBound);
            // A copy is needed because left is emptied and filled again by the second store, this
            // time with the rows that neither statement gave a key for.
            const QList<int> stored = left;
            left.clear();
            if (!store(shape.apartHead + leftRows + shape.apartTail, leftBound, stored, &left))
                return false;
        }
        // The statement ran, but these records would be left without their key and later writes
        // could not refer to them, so the whole call fails.
        if (!left.isEmpty()) {
            connection.errors().add({QStringLiteral("The new keys of %1 rows were not given back.").arg(left.size()),
                                     QStringLiteral("Tenmora"), data::GenericFailure, QString(), 0});
            return false;
        }
    }
    // Rows stored alone go in after all the blocks, so the order in which rows reach the database,
    // and with it their keys, need not be the order of the input.
    for (const int i : alone) {
        if (!single(i))
            return false;
    }
    // Reached only when every row was stored. Each failure above returns earlier and lets the hold
    // go out of scope without a commit.
    return hold.commit();
}

}

namespace {

bool insertRentOnce(data::Connection &connection, RentRecord &rent, const QString &user)
{
    if (!numberFits(connection, rent.number))
        return false;
    data::Command command(connection);
    command.setProcedure(QStringLiteral("insNewRent"));
    command.appendInteger(QStringLiteral("TID"), rent.tenantId);
    command.appendInteger(QStringLiteral("UID"), rent.unitId);
    command.appendInteger(QStringLiteral("PTID"), rent.paymentTypeId);
    command.appendText(QStringLiteral("RentNum"), rent.number.trimmed(), NumberSize);
    command.appendDate(QStringLiteral("RentDate"), dateOf(rent.rentDate));
    command.appendDate(QStringLiteral("DueDate"), dateOf(rent.dueDate));
    command.appendCurrency(QStringLiteral("Amt"), rent.amount);
    // Free text and the user's name are cut to the size of their columns, where a number that is
    // too long is refused.
    command.appendText(QStringLiteral("Comment"), rent.comment.left(CommentSize), CommentSize);
    command.appendText(QStringLiteral("User"), user.left(UserSize), UserSize);
    command.appendOutput(QStringLiteral("RID"), data::DataType::Integer);
    if (!command.execute())
        return false;
    // The key has to be read before the last step, which finds the new row by it. A rent without
    // own days needs no second statement and is finished here.
    rent.id = command.parameter(QStringLiteral("RID"))->toInt();
    rent.number = rent.number.trimmed();
    return !rent.ownDays
        || connection.execute(QStringLiteral("UPDATE [Rents] SET [OwnDays] = 1 WHERE [ID] = ?;"), {rent.id}, nullptr);
}

}

bool insertRent(data::Connection &connection, RentRecord &rent, const QString &user)
{
    return data::runWrite(connection, data::CopiesWrite::Document, [&] {
        if (!rent.ownDays)
            return insertRentOnce(connection, rent, user);
        // The rent and what it stands for are one write.
        data::LockingTransaction transaction(connection, data::copiesHeldBy(data::CopiesWrite::Document));
        // The chain stops at its first failure, so commit is reached only when the rent and its
        // OwnDays mark were both written. In two separate writes, a failure of the second would
        // leave a stored rent without the mark.
        return transaction.isActive() && insertRentOnce(connection, rent, user) && transaction.commit();
    });
}

bool updateRent(data::Connection &connection, const RentRecord &rent, const QString &user)
{
    data::Command command(connection);
    // Only the payment type, amount, comment and user are sent with the key. Changes to the
    // number, tenant, unit or dates of the record do not reach the procedure.
    command.setProcedure(QStringLiteral("updRent"));
    command.appendInteger(QStringLiteral("PTID"), rent.paymentTypeId);
    command.appendCurrency(QStringLiteral("Amt"), rent.amount);
    command.appendText(QStringLiteral("Comment"), rent.comment.left(CommentSize), CommentSize);
    command.appendText(QStringLiteral("User"), user.left(UserSize), UserSize);
    command.appendInteger(QStringLiteral("RID"), rent.id);
    return runUpdate(connection, command, QStringLiteral("rent"));
}

namespace {

bool insertChargeOnce(data::Connection &connection, ChargeRecord &charge, const QString &user)
{
    if (!numberFits(connection, charge.number))
        return false;
    data::Command command(connection);
    command.setProcedure(QStringLiteral("insNewCharge"));
    command.appendInteger(QStringLiteral("TID"), charge.tenantId);
    command.appendInteger(QStringLiteral("UID"), charge.unitId);
    command.appendInteger(QStringLiteral("CTID"), charge.chargeTypeId);
    command.appendText(QStringLiteral("ChNum"), charge.number.trimmed(), NumberSize);
    command.appendDate(QStringLiteral("ChDate"), dateOf(charge.chargeDate));
    command.appendDate(QStringLiteral("DueDate"), dateOf(charge.dueDate));
    command.appendCurrency(QStringLiteral("Amt"), charge.amount);
    command.appendText(QStringLiteral("Comment"), charge.comment.left(CommentSize), CommentSize);
    command.appendText(QStringLiteral("User"), user.left(UserSize), UserSize);
    command.appendOutput(QStringLiteral("CID"), data::DataType::Integer);
    command.appendOutput(QStringLiteral("Auto"), data::DataType::VarChar);
    if (!command.execute())
        return false;
    // The record ends up with the number as it was stored: " C-17 " becomes "C-17", and a blank
    // one is replaced by what Auto returned.
    charge.number = charge.number.trimmed();
    takeBack(command, QStringLiteral("CID"), &charge.id, &charge.number);
    return true;
}

}

bool insertCharge(data::Connection &connection, ChargeRecord &charge, const QString &user)
{
    return data::runWrite(connection, data::CopiesWrite::Document, [&] { return insertChargeOnce(connection, charge, user); });
}

bool updateCharge(data::Connection &connection, const ChargeRecord &charge, const QString &accountingUser)
{
    data::Command command(connection);
    // Unlike updateRent this sends both dates, and an invalid one goes as no value. The number,
    // tenant and unit are not sent.
    command.setProcedure(QStringLiteral("updCharge"));
    command.appendInteger(QStringLiteral("CTID"), charge.chargeTypeId);
    command.appendDate(QStringLiteral("ChDate"), dateOf(charge.chargeDate));
    command.appendDate(QStringLiteral("DueDate"), dateOf(charge.dueDate));
    command.appendCurrency(QStringLiteral("Amt"), charge.amount);
    command.appendText(QStringLiteral("Comment"), charge.comment.left(CommentSize), CommentSize);
    command.appendText(QStringLiteral("User"), accountingUser.left(UserSize), UserSize);
    command.appendInteger(QStringLiteral("CID"), charge.id);
    return runUpdate(connection, command, QStringLiteral("charge"));
}

namespace {

bool insertCreditNoteOnce(data::Connection &connection, CreditNoteRecord &note, const QString &user)
{
    if (!numberFits(connection, note.number))
        return false;
    data::Command command(connection);
    command.setProcedure(QStringLiteral("insNewCreditNote"));
    command.appendInteger(QStringLiteral("TID"), note.tenantId);
    command.appendInteger(QStringLiteral("UID"), note.unitId);
    command.appendText(QStringLiteral("CNNum"), note.number.trimmed(), NumberSize);
    command.appendDate(QStringLiteral("CNDate"), dateOf(note.date));
    command.appendCurrency(QStringLiteral("Amt"), note.amount);
    command.appendText(QStringLiteral("Comment"), note.comment.left(CommentSize), CommentSize);
    command.appendText(QStringLiteral("User"), user.left(UserSize), UserSize);
    command.appendOutput(QStringLiteral("CNID"), data::DataType::Integer);
    command.appendOutput(QStringLiteral("Auto"), data::DataType::VarChar);
    if (!command.execute())
        return false;
    // The record is touched only after the procedure has run, so a note that was refused or failed
    // still has its old id and number and can be sent again as it is.
    note.number = note.number.trimmed();
    takeBack(command, QStringLiteral("CNID"), &note.id, &note.number);
    return true;
}

}

bool insertCreditNote(data::Connection &connection, CreditNoteRecord &note, const QString &user)
{
    return data::runWrite(connection, data::CopiesWrite::Document, [&] { return insertCreditNoteOnce(connection, note, user); });
}

bool updateCreditNote(data::Connection &connection, const CreditNoteRecord &note, const QString &user)
{
    data::Command command(connection);
    // The date, amount, comment and user can change; number, tenant and unit are not sent. An id
    // that matches no row makes runUpdate return false with a message that the credit note was not
    // found.
    command.setProcedure(QStringLiteral("updCreditNote"));
    command.appendDate(QStringLiteral("CNDate"), dateOf(note.date));
    command.appendCurrency(QStringLiteral("Amt"), note.amount);
    command.appendText(QStringLiteral("Comment"), note.comment.left(CommentSize), CommentSize);
    command.appendText(QStringLiteral("User"), user.left(UserSize), UserSize);
    command.appendInteger(QStringLiteral("CNID"), note.id);
    return runUpdate(connection, command, QStringLiteral("credit note"));
}

bool insertPayment(data::Connection &connection, PaymentRecord &payment, const QString &user)
{
    // Unlike the single rent, charge and credit note inserts, this runs its procedure directly and
    // not through data::runWrite. insertPrepayment and insertPaymentDetail do the same.
    if (!numberFits(connection, payment.number))
        return false;
    data::Command command(connection);
    command.setProcedure(QStringLiteral("insNewPayment"));
    command.appendInteger(QStringLiteral("TID"), payment.tenantId);
    command.appendInteger(QStringLiteral("UID"), payment.unitId);
    command.appendSmallInt(QStringLiteral("Trans"), payment.transType);
    command.appendInteger(QStringLiteral("PTID"), payment.paymentTypeId);
    command.appendText(QStringLiteral("PayNum"), payment.number.trimmed(), NumberSize);
    command.appendDate(QStringLiteral("PayDate"), dateOf(payment.payDate));
    command.appendCurrency(QStringLiteral("Amt"), payment.amount);
    command.appendText(QStringLiteral("Payor"), payment.payor.left(PayorSize), PayorSize);
    command.appendText(QStringLiteral("Comment"), payment.comment.left(CommentSize), CommentSize);
    command.appendInteger(QStringLiteral("PPID"), payment.prepaymentId);
    command.appendInteger(QStringLiteral("CNID"), payment.creditNoteId);
    command.appendText(QStringLiteral("User"), user.left(UserSize), UserSize);
    command.appendText(QStringLiteral("BankCode"), payment.bankCode.left(BankCodeSize), BankCodeSize);
    command.appendOutput(QStringLiteral("PID"), data::DataType::Integer);
    command.appendOutput(QStringLiteral("Auto"), data::DataType::VarChar);
    if (!command.execute())
        return false;
    payment.number = payment.number.trimmed();
    takeBack(command, QStringLiteral("PID"), &payment.id, &payment.number);
    return true;
}

bool updatePayment(data::Connection &connection, const PaymentRecord &payment, const QString &accountingUser)
{
    data::Command command(connection);
    // The transaction type, tenant, unit, number, prepayment and credit note are not sent, so a
    // payment cannot be moved to another tenant or source by changing them on the record.
    command.setProcedure(QStringLiteral("updPayment"));
    command.appendInteger(QStringLiteral("PTID"), payment.paymentTypeId);
    command.appendDate(QStringLiteral("PayDate"), dateOf(payment.payDate));
    command.appendCurrency(QStringLiteral("Amt"), payment.amount);
    command.appendText(QStringLiteral("Payor"), payment.payor.left(PayorSize), PayorSize);
    command.appendText(QStringLiteral("Comment"), payment.comment.left(CommentSize), CommentSize);
    command.appendText(QStringLiteral("User"), accountingUser.left(UserSize), UserSize);
    command.appendInteger(QStringLiteral("PID"), payment.id);
    command.appendText(QStringLiteral("BankCode"), payment.bankCode.left(BankCodeSize), BankCodeSize);
    return runUpdate(connection, command, QStringLiteral("payment"));
}

bool insertPrepayment(data::Connection &connection, PrepaymentRecord &prepayment, const QString &user)
{
    if (!numberFits(connection, prepayment.number))
        return false;
    data::Command command(connection);
    command.setProcedure(QStringLiteral("insNewPrepayment"));
    command.appendInteger(QStringLiteral("TID"), prepayment.tenantId);
    command.appendInteger(QStringLiteral("UID"), prepayment.unitId);
    command.appendInteger(QStringLiteral("PTID"), prepayment.paymentTypeId);
    command.appendText(QStringLiteral("PPNum"), prepayment.number.trimmed(), NumberSize);
    command.appendDate(QStringLiteral("PayDate"), dateOf(prepayment.date));
    command.appendCurrency(QStringLiteral("Amt"), prepayment.amount);
    command.appendText(QStringLiteral("Payor"), prepayment.payor.left(PayorSize), PayorSize);
    command.appendText(QStringLiteral("Comment"), prepayment.comment.left(CommentSize), CommentSize);
    command.appendText(QStringLiteral("User"), user.left(UserSize), UserSize);
    command.appendText(QStringLiteral("BankCode"), prepayment.bankCode.left(BankCodeSize), BankCodeSize);
    command.appendOutput(QStringLiteral("PPID"), data::DataType::Integer);
    command.appendOutput(QStringLiteral("Auto"), data::DataType::VarChar);
    if (!command.execute())
        return false;
    // As with a payment, the trimmed number goes on the record first, and takeBack then replaces
    // it only if it is blank.
    prepayment.number = prepayment.number.trimmed();
    takeBack(command, QStringLiteral("PPID"), &prepayment.id, &prepayment.number);
    return true;
}

bool updatePrepayment(data::Connection &connection, const PrepaymentRecord &prepayment, const QString &user)
{
    data::Command command(connection);
    // Sends the payment type, date, amount, payor, comment, user and bank code. The tenant, unit
    // and number of a stored prepayment stay out of the update.
    command.setProcedure(QStringLiteral("updPrepayment"));
    command.appendInteger(QStringLiteral("PTID"), prepayment.paymentTypeId);
    command.appendDate(QStringLiteral("PayDate"), dateOf(prepayment.date));
    command.appendCurrency(QStringLiteral("Amt"), prepayment.amount);
    command.appendText(QStringLiteral("Payor"), prepayment.payor.left(PayorSize), PayorSize);
    command.appendText(QStringLiteral("Comment"), prepayment.comment.left(CommentSize), CommentSize);
    command.appendText(QStringLiteral("User"), user.left(UserSize), UserSize);
    command.appendInteger(QStringLiteral("PPID"), prepayment.id);
    command.appendText(QStringLiteral("BankCode"), prepayment.bankCode.left(BankCodeSize), BankCodeSize);
    return runUpdate(connection, command, QStringLiteral("prepayment"));
}

bool insertPaymentDetail(data::Connection &connection, const PaymentDetailRecord &detail)
{
    data::Command command(connection);
    command.setProcedure(QStringLiteral("insNewPaymentDetail"));
    command.appendInteger(QStringLiteral("PID"), detail.paymentId);
    command.appendInteger(QStringLiteral("CID"), detail.chargeId);
    command.appendInteger(QStringLiteral("RID"), detail.rentId);
    command.appendInteger(QStringLiteral("PPID"), detail.prepaymentId);
    command.appendInteger(QStringLiteral("CNID"), detail.creditNoteId);
    command.appendCurrency(QStringLiteral("Amount"), detail.amount);
    // A detail has no number and its key is not asked for, so the record is const and nothing is
    // written back. Success means that the procedure ran; no row count is compared.
    return command.execute();
}

namespace {

// Stores numbered documents of one kind many at once: every number checked first, each new
// key and trimmed number kept on its record; a row that cannot be matched by its number is
// stored by the single writer.
template <typename Record>
bool insertNumbered(data::Connection &connection, QVector<Record> &records, const QString &user, const BlockShape &shape,
                    const std::function<QVariantList(const Record &, const QString &)> &values,
                    bool (*single)(data::Connection &, Record &, const QString &))
{
    // A separate pass over all the records: if the check came block by block, a number too long in
    // row 150 would be found only after the first 100 rows were stored.
    for (const Record &record : records) {
        if (!numberFits(connection, record.number))
            return false;
    }
    // Cut once for the rows of the blocks. The single writer is given the full name, as it cuts it
    // itself.
    const QString by = user.left(UserSize);
    return insertBlocks(
        connection, shape, int(records.size()), [&](int i) { return values(records.at(i), by); },
        [&](int i) { return records.at(i).number.trimmed(); },
        [&](int i, qint32 key) {
            // The index is the record's place in the caller's vector, so the vector must keep its
            // size and order while the blocks run. Rows stored alone get their id and number from
            // single.
            records[i].id = key;
            records[i].number = records[i].number.trimmed();
        },
        [&](int i) { return single(connection, records[i], user); });
}

}

bool insertRents(data::Connection &connection, QVector<RentRecord> &rents, const QString &user)
{
    // Built by the first call and kept for the rest of the run, so the procedure is taken apart
    // once and a refusal is kept as well.
    static const BlockShape rentRows = procedureRows(QStringLiteral("insNewRent"), QStringLiteral("RentNum"));
    return insertNumbered<RentRecord>(connection, rents, user, rentRows, [](const RentRecord &r, const QString &by) {
        // The values must stand in the order of the procedure's parameters, because picks goes by
        // position: tenant 0, unit 1, payment type 2, number 3, then the dates and the amount at
        // 6. A value put in between without the same change in the procedure would shift all that
        // follow. Outputs are never picked and have no place here.
        return QVariantList{r.tenantId, r.unitId, r.paymentTypeId, r.number.trimmed(), dateValue(r.rentDate),
                            dateValue(r.dueDate), r.amount.raw(), r.comment.left(CommentSize), by};
    }, insertRent);
}

bool insertPayments(data::Connection &connection, QVector<PaymentRecord> &payments, const QString &user)
{
    // The second name is the table's column and not the parameter: insertPayment sends PayNum, but
    // the keys are read back by PaymentNum.
    static const BlockShape paymentRows = procedureRows(QStringLiteral("insNewPayment"), QStringLiteral("PaymentNum"));
    return insertNumbered<PaymentRecord>(connection, payments, user, paymentRows, [](const PaymentRecord &p, const QString &by) {
        // Thirteen values in parameter order, as insertPayment appends them, with the prepayment
        // and credit note ahead of the user. The cast gives QVariant a plain int for the
        // transaction type.
        return QVariantList{p.tenantId, p.unitId, int(p.transType), p.paymentTypeId, p.number.trimmed(), dateValue(p.payDate),
                            p.amount.raw(), p.payor.left(PayorSize), p.comment.left(CommentSize), p.prepaymentId,
                            p.creditNoteId, by, p.bankCode.left(BankCodeSize)};
    }, insertPayment);
}

bool insertPrepayments(data::Connection &connection, QVector<PrepaymentRecord> &prepayments, const QString &user)
{
    static const BlockShape prepaymentRows =
        procedureRows(QStringLiteral("insNewPrepayment"), QStringLiteral("PrePayNumber"));
    return insertNumbered<PrepaymentRecord>(connection, prepayments, user, prepaymentRows,
                                            [](const PrepaymentRecord &p, const QString &by) {
        // The user stands before the bank code, as in insertPrepayment; two texts exchanged here
        // would be stored in each other's column without an error from the types.
        return QVariantList{p.tenantId, p.unitId, p.paymentTypeId, p.number.trimmed(), dateValue(p.date), p.amount.raw(),
                            p.payor.left(PayorSize), p.comment.left(CommentSize), by, p.bankCode.left(BankCodeSize)};
    }, insertPrepayment);
}

bool insertPaymentDetails(data::Connection &connection, const QVector<PaymentDetailRecord> &details)
{
    // With an empty column name no keys are read back, so the details stay const and all of them
    // go in blocks, whatever they hold.
    static const BlockShape detailRows = procedureRows(QStringLiteral("insNewPaymentDetail"), QString());
    return insertBlocks(
        connection, detailRows, int(details.size()),
        [&](int i) {
            const PaymentDetailRecord &d = details.at(i);
            return QVariantList{d.paymentId, d.chargeId, d.rentId, d.prepaymentId, d.creditNoteId, d.amount.raw()};
        },
        {}, {}, {});
}

bool deletePaymentDetails(data::Connection &connection, qint32 paymentId)
{
    // No row count is asked for: a payment without details has nothing to delete, and that is
    // success.
    return connection.execute(QStringLiteral("DELETE FROM [PaymentDetails] WHERE ([Payments_ID] = ?);"),
                              {paymentId}, nullptr);
}

bool markRentPaid(data::Connection &connection, qint32 rentId)
{
    data::Command command(connection);
    command.setProcedure(QStringLiteral("updRentPaid"));
    command.appendInteger(QStringLiteral("RID"), rentId);
    // Fails when the procedure reached no rent, so a wrong id does not pass for a paid one.
    return runUpdate(connection, command, QStringLiteral("rent"));
}

bool markRentsPaid(data::Connection &connection, const QList<qint32> &rentIds)
{
    // A block of keys per statement keeps each within every backend's parameter limit.
    constexpr int Block = 500;
    // 1200 ids go as 500, 500 and 200. An empty list never enters the loop and returns true, so no
    // statement with an empty IN list is built.
    for (int from = 0; from < rentIds.size(); from += Block) {
        const QList<qint32> block = rentIds.mid(from, Block);
        int affected = 0;
        const bool ran = connection.execute(
            QStringLiteral("UPDATE [Rents] SET [Paid] = 1 WHERE [ID] IN %1;").arg(data::placeholderList(int(block.size()))),
            data::idValues(block), nullptr, &affected);
        // The ids must be distinct. One named twice in a block is reached once, so the count falls
        // one short and the call fails. A rent already paid still counts, since the condition does
        // not test Paid. Earlier blocks stay written unless the caller's transaction takes them
        // back.
        if (!allRows(connection, ran, affected, int(block.size()), QStringLiteral("rent")))
            return false;
    }
    return true;
}

bool markChargePaid(data::Connection &connection, qint32 chargeId)
{
    data::Command command(connection);
    command.setProcedure(QStringLiteral("updChargePaid"));
    command.appendInteger(QStringLiteral("CID"), chargeId);
    return runUpdate(connection, command, QStringLiteral("charge"));
}

bool markPrepaymentComplete(data::Connection &connection, qint32 prepaymentId)
{
    // The test of Complete makes the mark a one-time step: a second call reaches no row and
    // returns false. The "not found" message can therefore also mean that the prepayment was
    // complete already, for instance through another user's save.
    return runText(connection, QStringLiteral("UPDATE [Prepayments] SET [Complete] = 1 WHERE ([ID] = ?) AND [Complete] = 0;"),
                   {prepaymentId}, QStringLiteral("prepayment"));
}

bool markCreditNoteApplied(data::Connection &connection, qint32 creditNoteId)
{
    // Works as for a prepayment: a credit note already applied is not reached again, and the call
    // fails instead of letting it be applied twice.
    return runText(connection, QStringLiteral("UPDATE [CreditNotes] SET [Applied] = 1 WHERE ([ID] = ?) AND [Applied] = 0;"),
                   {creditNoteId}, QStringLiteral("credit note"));
}

namespace {

// The row is locked first; what it owes or has left is then read by a statement of its
// own, which on a server sees every save committed while this one waited for the lock.
bool lockDocument(data::Connection &connection, const QString &lockSql, const QString &leftSql, qint32 id,
                  LockedDocument *document)
{
    *document = LockedDocument();
    bool ok = false;
    // A lock taken by FOR UPDATE lasts until the transaction ends, so the caller needs one open
    // from here until it has written what it decides from the document.
    const data::Recordset row = connection.query(lockSql, {id}, &ok);
    if (!ok)
        return false;
    // A missing row is an answer and not a failure: the result is true with found false, so the
    // caller must test found before it uses the other fields.
    if (row.eof())
        return true;
    document->found = true;
    // Only a mark of 0 makes the document open. A Null counts as closed, so a row in an unclear
    // state is not paid or spent.
    document->open = !row[QStringLiteral("Marked")].isNull() && row[QStringLiteral("Marked")].toInt() == 0;
    document->tenantId = row[QStringLiteral("Tenant_ID")].toInt();
    document->number = row[QStringLiteral("Number")].toText().trimmed();
    const data::Recordset left = connection.query(leftSql, {id}, &ok);
    if (!ok)
        return false;
    // A document with no row in the second query keeps the default amounts and is still a success;
    // found and open go on telling what the locked row said.
    document->amount = left.eof() ? Currency() : left[QStringLiteral("Amount")].toCurrency();
    document->left = left.eof() ? Currency() : left[QStringLiteral("AmtLeft")].toCurrency();
    return true;
}

}

bool lockOwedDocument(data::Connection &connection, qint32 rentId, qint32 chargeId, LockedDocument *document)
{
    // A rent id other than 0 decides, and the charge id is then ignored. The aliases Marked,
    // Number and AmtLeft let lockDocument read both tables by the same names.
    if (rentId != 0)
        return lockDocument(
            connection,
            QStringLiteral("SELECT [Paid] AS [Marked], [Tenant_ID], [RentNum] AS [Number] FROM [Rents] WHERE [ID] = ? {FOR UPDATE};"),
            QStringLiteral("SELECT [Amount], [AmtOutstanding] AS [AmtLeft] FROM [DocumentsOwed] WHERE [RentInv] = ?;"), rentId,
            document);
    return lockDocument(
        connection,
        QStringLiteral("SELECT [Paid] AS [Marked], [Tenant_ID], [ChargeNum] AS [Number] FROM [Charges] WHERE [ID] = ? {FOR UPDATE};"),
        QStringLiteral("SELECT [Amount], [AmtOutstanding] AS [AmtLeft] FROM [DocumentsOwed] WHERE [ChaInv] = ?;"), chargeId,
        document);
}

bool lockSpendableDocument(data::Connection &connection, qint32 prepaymentId, qint32 creditNoteId,
                           LockedDocument *document)
{
    // The same choice for the two kinds that can be spent: the prepayment goes first, and the
    // credit note is read only when its id is 0. Complete and Applied both arrive as Marked, so
    // open means not yet used up in either case.
    if (prepaymentId != 0)
        return lockDocument(connection,
                            QStringLiteral("SELECT [Complete] AS [Marked], [Tenant_ID], [PrePayNumber] AS [Number] "
                                           "FROM [Prepayments] WHERE [ID] = ? {FOR UPDATE};"),
                            QStringLiteral("SELECT [Amount], [AmtRemaining] AS [AmtLeft] FROM [DocumentsToSpend] WHERE [PPID] = ?;"),
                            prepaymentId, document);
    return lockDocument(connection,
                        QStringLiteral("SELECT [Applied] AS [Marked], [Tenant_ID], [CreditNumber] AS [Number] "
                                       "FROM [CreditNotes] WHERE [ID] = ? {FOR UPDATE};"),
                        QStringLiteral("SELECT [Amount], [AmtRemaining] AS [AmtLeft] FROM [DocumentsToSpend] WHERE [CNID] = ?;"),
                        creditNoteId, document);
}

bool setPaymentAmount(data::Connection &connection, qint32 paymentId, Currency amount)
{
    // The amount is bound in its raw form, as in the block inserts. An id that matches no payment
    // is a failure, by the row count in runText.
    return runText(connection, QStringLiteral("UPDATE [Payments] SET [Amount] = ? WHERE ([ID] = ?);"),
                   {amount.raw(), paymentId}, QStringLiteral("payment"));
}

NumberUse rentNumberUse(data::Connection &connection, const QString &number)
{
    // Any rent with the number makes it taken, the one being edited included, as no id is left out
    // of the search.
    return numberUse(connection, QStringLiteral("SELECT [ID], [RentNum] FROM [Rents] WHERE ([RentNum] = ?);"), number);
}

NumberUse chargeNumberUse(data::Connection &connection, const QString &number)
{
    // Each kind is searched in its own table only, so a charge may have the number of a rent.
    return numberUse(connection, QStringLiteral("SELECT [ID] FROM [Charges] WHERE ([ChargeNum] = ?);"), number);
}

NumberUse creditNumberUse(data::Connection &connection, const QString &number)
{
    return numberUse(connection, QStringLiteral("SELECT [ID] FROM [CreditNotes] WHERE ([CreditNumber] = ?);"), number);
}

NumberUse paymentNumberUse(data::Connection &connection, const QString &number)
{
    return numberUse(connection, QStringLiteral("SELECT [ID] FROM [Payments] WHERE ([PaymentNum] = ?);"), number);
}

NumberUse prepaymentNumberUse(data::Connection &connection, const QString &number)
{
    // Searches the column insertPrepayments reads its keys back by. The caller has to keep Failed
    // apart from Free, since a query that failed says nothing about the number.
    return numberUse(connection, QStringLiteral("SELECT [ID] FROM [Prepayments] WHERE ([PrePayNumber] = ?);"), number);
}

}
