/*
 * Limits entry boxes to the length of the database column they are stored in and remembers that
 * column on the box. Both storedIn overloads look the length up: a line edit enforces it itself,
 * while a plain text edit goes through limit(), which trims after each change. Limit and column
 * name are kept as dynamic properties of the widget, so they last as long as the box does.
 */
#include "platform/ui/FieldLength.h"

#include "platform/data/ColumnLengths.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace {

const char ColumnProperty[] = "tenmoraColumn";
const char LimitProperty[] = "tenmoraMaxLength";

void note(QWidget *box, const QString &table, const QString &column)
{
    box->setProperty(ColumnProperty, QString(table + QLatin1Char('.') + column));
}

}

namespace FieldLength {

void storedIn(QLineEdit *box, const QString &table, const QString &column)
{
    if (!box)
        return;
    const int length = data::columnLength(table, column);
    // The assertion stops debug builds only; in release builds an unknown column leaves the box's
    // length as it was.
    Q_ASSERT_X(length > 0, "FieldLength::storedIn", "not a text column of the schema");
    if (length > 0)
        box->setMaxLength(length);
    note(box, table, column);
}

void storedIn(QPlainTextEdit *box, const QString &table, const QString &column)
{
    if (!box)
        return;
    const int length = data::columnLength(table, column);
    Q_ASSERT_X(length > 0, "FieldLength::storedIn", "not a text column of the schema");
    limit(box, length);
    note(box, table, column);
}

void limit(QPlainTextEdit *box, int length)
{
    if (!box || length <= 0)
        return;
    // Has to be read before the property is set. A later call then only replaces the number, which
    // the one connected handler reads afresh at each change.
    const bool first = !box->property(LimitProperty).isValid();
    box->setProperty(LimitProperty, length);
    if (!first)
        return;
    // What goes past the limit is taken back where it was typed or pasted, as a line edit does.
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box] {
        const int most = box->property(LimitProperty).toInt();
        // characterCount() includes the closing paragraph separator, hence the - 1. Removing text
        // below signals textChanged again, and that nested call ends here with no excess.
        const int excess = box->document()->characterCount() - 1 - most;
        if (excess <= 0)
            return;
        QTextCursor cursor = box->textCursor();
        const int end = cursor.position();
        // With a limit of 5, "abcXYde" and the cursor after Y, the excess of 2 removes "XY". A
        // cursor too near the start trims the end instead.
        if (end >= excess) {
            cursor.setPosition(end - excess);
            cursor.setPosition(end, QTextCursor::KeepAnchor);
        } else {
            cursor.movePosition(QTextCursor::End);
            cursor.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor, excess);
        }
        cursor.removeSelectedText();
        box->setTextCursor(cursor);
    });
}

QString column(const QWidget *box)
{
    return box ? box->property(ColumnProperty).toString() : QString();
}

// Zero means that no limit was set, as limit() never stores one.
int maximum(const QPlainTextEdit *box)
{
    return box ? box->property(LimitProperty).toInt() : 0;
}

}
