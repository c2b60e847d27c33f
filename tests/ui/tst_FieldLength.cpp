/*
 * Checks that input boxes take their maximum length from the database schema. A table and column
 * name lead to a declared length, which is set on the box together with the name "Table.Column".
 * Line edits and multi-line text boxes are both covered, for typing, pasting and text set by code.
 */
#include "platform/data/ColumnLengths.h"
#include "platform/ui/FieldLength.h"
#include "tests/support/TestRegistry.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

class TestFieldLength : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The lengths come from the schema steps as declared, later steps included.
    void columnLengthsAreReadFromTheSchema_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("length");
        QTest::newRow("property notes") << "Property" << "Notes" << 500;
        QTest::newRow("unit notes") << "Unit" << "Notes" << 400;
        QTest::newRow("applicant notes") << "Applicant" << "Notes" << 200;
        QTest::newRow("any case") << "contact" << "lastname" << 50;
        // A length of 0 means no text limit is known. A number column and a missing table give the
        // same answer, so callers cannot tell them apart.
        QTest::newRow("a number column") << "Property" << "Floors" << 0;
        QTest::newRow("no such table") << "Nowhere" << "Notes" << 0;
    }
    void columnLengthsAreReadFromTheSchema()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QTEST(data::columnLength(table, column), "length");
    }

    void aLineEditTakesItsColumnsLength()
    {
        QLineEdit box;
        FieldLength::storedIn(&box, QStringLiteral("Address"), QStringLiteral("PostalCode"));
        QCOMPARE(box.maxLength(), 10);
        QCOMPARE(FieldLength::column(&box), QStringLiteral("Address.PostalCode"));
        QTest::keyClicks(&box, QStringLiteral("N2J 2Y2 ABCDEF"));
        // Ten characters fit, spaces included: "N2J 2Y2 " is eight, which leaves room for AB.
        QCOMPARE(box.text(), QStringLiteral("N2J 2Y2 AB"));
    }

    // Typing stops at the limit, wherever the cursor is, and a paste is cut where it went in.
    void aTextEditRefusesWhatGoesPastTheLimit()
    {
        QPlainTextEdit box;
        FieldLength::limit(&box, 10);
        box.show();
        QTest::keyClicks(&box, QStringLiteral("abcdefghij"));
        QTest::keyClicks(&box, QStringLiteral("XYZ"));
        QCOMPARE(box.toPlainText(), QStringLiteral("abcdefghij"));
        box.moveCursor(QTextCursor::Start);
        QTest::keyClick(&box, Qt::Key_Delete);
        QTest::keyClick(&box, Qt::Key_Delete);
        // Two deletions leave eight characters, so 1 and 2 go in at the front and 3 is refused.
        // Cutting the end instead would lose the text already there.
        QTest::keyClicks(&box, QStringLiteral("12345"));
        QCOMPARE(box.toPlainText(), QStringLiteral("12cdefghij"));
        box.clear();
        QTest::keyClicks(&box, QStringLiteral("start"));
        QApplication::clipboard()->setText(QStringLiteral("0123456789"));
        box.paste();
        // "start" takes five of the ten places, so five of the pasted digits fit.
        QCOMPARE(box.toPlainText(), QStringLiteral("start01234"));
        QCOMPARE(FieldLength::maximum(&box), 10);
    }

    void aNotesBoxTakesItsColumnsLength()
    {
        QPlainTextEdit box;
        FieldLength::storedIn(&box, QStringLiteral("Applicant"), QStringLiteral("Notes"));
        // Text set by code is cut as well, from 250 characters to the column's 200.
        box.setPlainText(QString(250, QLatin1Char('n')));
        QCOMPARE(box.toPlainText().size(), 200);
        QCOMPARE(FieldLength::column(&box), QStringLiteral("Applicant.Notes"));
    }
};

TENMORA_TEST(TestFieldLength)
#include "tst_FieldLength.moc"
