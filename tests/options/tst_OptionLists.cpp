/*
 * Checks the option lists from procedure names up to filled controls and the rows an editor
 * writes. The database tests add rows with optionRow, call the code under test on the same
 * connection, then compare list entries, result rows or single columns read back with scalar.
 * Where messages matter, a ScriptedDialogs object created before the calls counts them, so a quiet
 * empty result and a reported error can be told apart. Expected ids come from optionRow or from
 * the written row, not from fixed numbers.
 */
#include "common/OptionLists.h"
#include "program/rules/OptionRows.h"
#include "tests/database/DatabaseTestSupport.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"

#include <QComboBox>
#include <QListWidget>
#include <QTest>

using namespace dbtest;

namespace {

// Reads the entries in index order, so one comparison covers their order and number as well as
// their text.
QStringList texts(const QComboBox &combo)
{
    QStringList all;
    for (int i = 0; i < combo.count(); ++i)
        all << combo.itemText(i);
    return all;
}

// An entry without data counts as 0 here, which is also the id the "All" entry carries.
QList<int> ids(const QComboBox &combo)
{
    QList<int> all;
    for (int i = 0; i < combo.count(); ++i)
        all << combo.itemData(i).toInt();
    return all;
}

}

// Qt Test runs the private slots as tests. A slot ending in _data fills a table first, and the
// slot of the same name without the ending then runs once for each row of it.
class TestOptionLists : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void procedureNames_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("activeOnly");
        QTest::addColumn<QString>("expected");
        QTest::newRow("charge types, active") << 20 << true << "sprOptChargeTypeAct";
        QTest::newRow("payment types, all") << 14 << false << "sprOptPayment";
        QTest::newRow("water, active") << 16 << true << "sprOptWaterAct";
        QTest::newRow("maintenance, all") << 21 << false << "sprOptMaintType";
        QTest::newRow("country, all") << 0 << false << "sprOptCountry";
        // Kind 15 is a gap inside the range 0 to 21. It gives an empty name with activeOnly on and
        // off, just like the numbers beyond either end.
        QTest::newRow("15 has no list") << 15 << true << "";
        QTest::newRow("15 has no list, all") << 15 << false << "";
        QTest::newRow("negative") << -1 << false << "";
        QTest::newRow("above 21") << 22 << true << "";
    }

    void procedureNames()
    {
        QFETCH(int, kind);
        QFETCH(bool, activeOnly);
        QFETCH(QString, expected);
        QCOMPARE(Return_OptionSPR(kind, activeOnly), expected);
    }

    void everyKindReadsItsOwnTable_data() { TestDatabase::addBackendData(); }
    void everyKindReadsItsOwnTable()
    {
        DBTEST_OPEN(db);
        // The numbers 0 to 21 are 22 kinds; without 15, which has no list, 21 remain.
        QCOMPARE(OptionLists::kinds().size(), 21);
        for (qint32 kind : OptionLists::kinds()) {
            const QString table = OptionLists::table(kind);
            // The table name is part of the code, so a kind that read another kind's table would
            // fail the comparison of codes below.
            const int active = optionRow(conn, table, QStringLiteral("A") + table, QStringLiteral("Active one"));
            optionRow(conn, table, QStringLiteral("R") + table, QStringLiteral("Retired one"), false);
            QList<OptionRow> rows;
            QVERIFY2(OptionLists::readRows(conn, kind, true, &rows), qPrintable(table));
            QCOMPARE(rows.size(), 1);
            QCOMPARE(rows.first().id, active);
            QCOMPARE(rows.first().code, QStringLiteral("A") + table);
            // The list still holds the row of the first read. Getting 2 rows and not 3 shows that
            // readRows replaces the content instead of appending to it.
            QVERIFY(OptionLists::readRows(conn, kind, false, &rows));
            QCOMPARE(rows.size(), 2);
        }
        QCOMPARE(OptionLists::editorCaption(optCity), QStringLiteral("Options - City / Town"));
        QCOMPARE(OptionLists::menuText(optCity), QStringLiteral("Town / City"));
    }

    void loadOptionsShowsCodesOrNames_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QVariant>("gOption");
        QTest::addColumn<QStringList>("expected");
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1();
            // Alberta is stored without a code and shows as a blank entry, not by its name. The
            // blank in front of ON is kept, because filling a control does not trim.
            QTest::addRow("%s codes", b.constData()) << backend << QVariant(0)
                                                     << QStringList{"All", "", " ON", "QC"};
            QTest::addRow("%s names", b.constData()) << backend << QVariant(1)
                                                     << QStringList{"All", "Alberta", "Ontario ", "Quebec"};
            // An invalid QVariant stands for an option that was not set and gives the same texts
            // as 1.
            QTest::addRow("%s empty option shows names", b.constData())
                << backend << QVariant() << QStringList{"All", "Alberta", "Ontario ", "Quebec"};
        }
    }

    void loadOptionsShowsCodesOrNames()
    {
        QFETCH(QVariant, gOption);
        QFETCH(QStringList, expected);
        DBTEST_OPEN(db);
        ScriptedDialogs dialogs;
        const int ab = optionRow(conn, QStringLiteral("Province"), QString(), QStringLiteral("Alberta"));
        const int on = optionRow(conn, QStringLiteral("Province"), QStringLiteral(" ON"), QStringLiteral("Ontario "));
        const int qc = optionRow(conn, QStringLiteral("Province"), QStringLiteral("QC"), QStringLiteral("Quebec"));
        // Active rows are asked for below, so this one must appear in neither the combo box nor
        // the list widget.
        optionRow(conn, QStringLiteral("Province"), QStringLiteral("XX"), QStringLiteral("Retired"), false);
        QComboBox combo;
        combo.addItem(QStringLiteral("stale"), 99);
        Load_Options(combo, conn, optProvince, true, true, gOption);
        QCOMPARE(texts(combo), expected);
        // "All" comes first with id 0, and the ids behind it keep the same order whether codes or
        // names are shown.
        QCOMPARE(ids(combo), (QList<int>{0, ab, on, qc}));

        QListWidget list;
        Load_OptionsList(list, conn, optProvince, true, false, gOption);
        QCOMPARE(list.count(), 3);
        // The list widget is filled without "All", so its entry 1 is entry 2 of the expected combo
        // box texts: " ON" or "Ontario ".
        QCOMPARE(list.item(1)->text(), expected.at(2));
        QCOMPARE(list.item(1)->data(Qt::UserRole).toInt(), on);
        QCOMPARE(dialogs.count(), 0);
    }

    // A stale choice must not survive a reload of an empty list.
    void emptyListClearsTheControl_data() { TestDatabase::addBackendData(); }
    void emptyListClearsTheControl()
    {
        DBTEST_OPEN(db);
        ScriptedDialogs dialogs;
        // The only bank is retired: the list is empty for active rows but has one entry once
        // retired rows are asked for.
        optionRow(conn, QStringLiteral("Bank"), QStringLiteral("OLD"), QStringLiteral("Old bank"), false);
        QComboBox combo;
        combo.addItem(QStringLiteral("stale"), 99);
        Load_Options(combo, conn, optBank, true, false, 0);
        QCOMPARE(combo.count(), 0);
        combo.addItem(QStringLiteral("stale"), 99);
        Load_Options(combo, conn, optBank, true, true, 0);
        QCOMPARE(texts(combo), QStringList{QStringLiteral("All")});
        Load_Options(combo, conn, optBank, false, false, 0);
        QCOMPARE(texts(combo), QStringList{QStringLiteral("OLD")});
        QCOMPARE(dialogs.count(), 0);
    }

    void kindWithoutListIsReported_data() { TestDatabase::addBackendData(); }
    void kindWithoutListIsReported()
    {
        DBTEST_OPEN(db);
        ScriptedDialogs dialogs;
        QComboBox combo;
        combo.addItem(QStringLiteral("kept"), 5);
        // A kind without a list is an error, not an empty list: the control keeps its entries and
        // a message names the procedure.
        Load_Options(combo, conn, 15, true, true, 0);
        QCOMPARE(texts(combo), QStringList{QStringLiteral("kept")});
        QCOMPARE(dialogs.count(), 1);
        QVERIFY(dialogs.last().text.contains(QStringLiteral("modGeneral.Load_Options")));
        QCOMPARE(Return_OptCode(conn, 1, 15, 0), QString());
        QCOMPARE(dialogs.count(), 2);
        QVERIFY(dialogs.last().text.contains(QStringLiteral("modGeneral.Return_OptCode")));
    }

    void optCodeShowsTheActiveRowTrimmed_data() { TestDatabase::addBackendData(); }
    void optCodeShowsTheActiveRowTrimmed()
    {
        DBTEST_OPEN(db);
        ScriptedDialogs dialogs;
        const int on = optionRow(conn, QStringLiteral("Province"), QStringLiteral(" ON "), QStringLiteral(" Ontario"));
        const int retired = optionRow(conn, QStringLiteral("Province"), QStringLiteral("XX"), QStringLiteral("Gone"), false);
        const int blank = optionRow(conn, QStringLiteral("Province"), QString(), QStringLiteral("No code"));
        // Unlike the filled controls, a single looked-up text is trimmed at both ends: " ON "
        // becomes "ON".
        QCOMPARE(Return_OptCode(conn, on, optProvince, 0), QStringLiteral("ON"));
        QCOMPARE(Return_OptCode(conn, on, optProvince, 1), QStringLiteral("Ontario"));
        // A retired row, a row without a code, an unknown id and optNone all give an empty text
        // without a message. Kind 15 in the test above does raise one.
        QCOMPARE(Return_OptCode(conn, retired, optProvince, 1), QString());
        QCOMPARE(Return_OptCode(conn, blank, optProvince, 0), QString());
        QCOMPARE(Return_OptCode(conn, 4711, optProvince, 0), QString());
        QCOMPARE(Return_OptCode(conn, on, optNone, 0), QString());
        QCOMPARE(dialogs.count(), 0);
    }

    void editorWritesRoundTrip_data() { TestDatabase::addBackendData(); }
    void editorWritesRoundTrip()
    {
        DBTEST_OPEN(db);
        ScriptedDialogs dialogs;
        OptionRow row;
        row.code = QStringLiteral("PARK");
        row.name = QStringLiteral("Parking");
        row.glAccount = QStringLiteral("4000-100-20");
        QVERIFY(OptionRows::addNew(conn, optChargeType, row));
        QVERIFY(row.id > 0);
        OptionRow blank;
        // OptionRows accepts a row with no code or name; dropping empty rows is left to the editor
        // form. The new id is written back into the row passed in.
        QVERIFY(OptionRows::addNew(conn, optChargeType, blank));
        QVERIFY(blank.id > row.id);
        // An empty account is stored as "-1". Reading turns it back into an empty text, as the
        // check of read.glAccount below shows.
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [GLAccount] FROM [ChargeType] WHERE [ID] = ?;"), {blank.id}).toString(),
                 QStringLiteral("-1"));

        row.name = QStringLiteral("Parking spot");
        row.glAccount.clear();
        QVERIFY(OptionRows::update(conn, optChargeType, row));
        QVERIFY(OptionRows::setActive(conn, optChargeType, row.id, false));
        QList<OptionRow> rows;
        QVERIFY(OptionLists::readRows(conn, optChargeType, false, &rows));
        QCOMPARE(rows.size(), 2);
        // The row is found by its id, so the test does not depend on how the list is sorted.
        const OptionRow &read = rows.at(rows.at(0).id == row.id ? 0 : 1);
        QCOMPARE(read.name, QStringLiteral("Parking spot"));
        QCOMPARE(read.glAccount, QString());
        QCOMPARE(read.active, 0);
        QCOMPARE(dialogs.count(), 0);

        OptionRow gone = row;
        // Only two rows exist, so an id 100 higher matches none. The update must then fail rather
        // than report success for zero rows.
        gone.id = row.id + 100;
        QVERIFY(!OptionRows::update(conn, optChargeType, gone));
        OptionRow tooLong = row;
        // One character more than the 20 a code can hold.
        tooLong.code = QString(21, QLatin1Char('C'));
        QVERIFY(!OptionRows::update(conn, optChargeType, tooLong));
        QVERIFY(!OptionRows::addNew(conn, 15, blank));
        // One message for each of the three refused calls: the missing row, the long code and the
        // kind without a list.
        QCOMPARE(dialogs.count(), 3);
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [Code] FROM [ChargeType] WHERE [ID] = ?;"), {row.id}).toString(),
                 QStringLiteral("PARK"));
    }

    void listIndexFindsTheFirstEntry()
    {
        QComboBox combo;
        QCOMPARE(Return_OptListIndex(combo, 3), -1);
        combo.addItem(QStringLiteral("All"), 0);
        combo.addItem(QStringLiteral("a"), 3);
        combo.addItem(QStringLiteral("b"), 7);
        combo.addItem(QStringLiteral("c"), 7);
        QCOMPARE(Return_OptListIndex(combo, 0), 0);
        // The search goes by the entry's data, not its text. Two entries carry 7, at index 2 and
        // 3, and the first one wins; data that is not found gives -1.
        QCOMPARE(Return_OptListIndex(combo, 7), 2);
        QCOMPARE(Return_OptListIndex(combo, 8), -1);
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// below, after the definition.
TENMORA_TEST(TestOptionLists)
#include "tst_OptionLists.moc"
