#pragma once

class QLineEdit;
class QPlainTextEdit;
class QString;
class QWidget;

// Text boxes take the length of the column they are stored in, so a text too long for it
// cannot be typed (nor pasted) and no save has to cut or refuse it.
namespace FieldLength {

// The longest file path a box takes where no column keeps it: the system's path limit
// (4096 with its end mark).
constexpr int PathLength = 4095;

// Limits the box to the declared length of table.column and notes the column on the box.
void storedIn(QLineEdit *box, const QString &table, const QString &column);
void storedIn(QPlainTextEdit *box, const QString &table, const QString &column);

// Limits a text edit to so many characters (a parameter's length, a box stored nowhere).
void limit(QPlainTextEdit *box, int length);

// The column a box was limited to ("Property.Notes"); empty for none.
QString column(const QWidget *box);
// The most characters a text edit takes; 0 when it has no limit.
int maximum(const QPlainTextEdit *box);

}
