/*
 * Checks the small lookups that turn stored codes, factors, account numbers and optional-field
 * values into report text. Except for the refused read, tests take their rows from the slot of the
 * same name ending in _data, and Qt Test runs the test once per row. The word and factor lookups
 * are called without a fixture; the account and optional-field lookups read the ledger, the
 * defaults or the option rows, so a fixture must be alive first, and its dialogs record any error
 * box.
 */
#include "PropFixture.h"
#include "tests/support/TestRegistry.h"

#include "report/printing/ConfigReports.h"
#include "report/printing/PropertyReports.h"

#include <QtTest>

using namespace modReport;

class tst_PropertyLookups : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // One table drives four lookups, and the first column picks which. The unit and text lookups
    // share codes but not fallbacks: code 5 and null give "Deleted" in the one and "N/A" in the
    // other.
    void statusAndReasonWords_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QVariant>("code");
        QTest::addColumn<QString>("word");
        // Holds no value at all, unlike the empty string in "text empty", so missing and empty are
        // separate cases.
        const QVariant null;
        QTest::newRow("unit 0") << "unit" << QVariant(0) << "Vacant";
        QTest::newRow("unit 1") << "unit" << QVariant(1) << "Occupied";
        QTest::newRow("unit 2") << "unit" << QVariant(2) << "Unavailable";
        QTest::newRow("unit 3 deleted") << "unit" << QVariant(3) << "Deleted";
        QTest::newRow("unit 4") << "unit" << QVariant(4) << "Offered";
        QTest::newRow("unit 5 inactive") << "unit" << QVariant(5) << "Deleted";
        QTest::newRow("unit null") << "unit" << null << "Deleted";
        QTest::newRow("text 2 with blanks") << "text" << QVariant(QStringLiteral(" 2 ")) << "Unavailable";
        QTest::newRow("text 3") << "text" << QVariant(3) << "Deleted";
        QTest::newRow("text 4") << "text" << QVariant(4) << "Offered";
        QTest::newRow("text 5") << "text" << QVariant(5) << "N/A";
        // " 2 " finds its word but "01" finds none, so the trimmed text is matched, not its
        // number.
        QTest::newRow("text 01") << "text" << QVariant(QStringLiteral("01")) << "N/A";
        QTest::newRow("text empty") << "text" << QVariant(QString()) << "N/A";
        QTest::newRow("text null") << "text" << null << "N/A";
        QTest::newRow("reason 0") << "reason" << QVariant(0) << "Accomodation";
        QTest::newRow("reason 8") << "reason" << QVariant(8) << "Left Without Notice / Abandoned";
        QTest::newRow("reason 17") << "reason" << QVariant(17) << "Signed lease but did not move in";
        QTest::newRow("reason 18") << "reason" << QVariant(18) << "Transfer";
        // 18 is the last reason with a word; codes past either end print nothing.
        QTest::newRow("reason 19") << "reason" << QVariant(19) << "";
        QTest::newRow("reason -1") << "reason" << QVariant(-1) << "";
        QTest::newRow("reason null") << "reason" << null << "";
        QTest::newRow("tenancy 0") << "tenancy" << QVariant(0) << "Current";
        QTest::newRow("tenancy 2") << "tenancy" << QVariant(2) << "Notice";
        QTest::newRow("tenancy 3") << "tenancy" << QVariant(3) << "Future";
        QTest::newRow("tenancy 4") << "tenancy" << QVariant(4) << "Cancelled";
        QTest::newRow("tenancy null") << "tenancy" << null << "Cancelled";
    }
    // Any table name but unit, text and reason falls to the tenancy lookup, so a new table needs
    // its own branch.
    void statusAndReasonWords()
    {
        QFETCH(QString, table);
        QFETCH(QVariant, code);
        QFETCH(QString, word);
        QString shown;
        if (table == QLatin1String("unit"))
            shown = modPrint::Unit_StatusWord(code);
        else if (table == QLatin1String("text"))
            shown = modPrint::Unit_StatusText(code);
        else if (table == QLatin1String("reason"))
            shown = modPrint::MoveOut_Reason(code);
        else
            shown = modPrint::Tenancy_StatusWord(code);
        QCOMPARE(shown, word);
    }

    // Zero prints nothing and one prints words; other factors are rounded to five places, lose
    // trailing zeros and keep at least one decimal, so 0.123456 gives "0.12346" and 2 gives "2.0".
    void proratedFactorTexts_data()
    {
        QTest::addColumn<float>("factor");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0f << "";
        QTest::newRow("one") << 1.0f << "Full Rate";
        QTest::newRow("half") << 0.5f << "0.5";
        QTest::newRow("quarter") << 0.25f << "0.25";
        QTest::newRow("two") << 2.0f << "2.0";
        QTest::newRow("one third") << float(1.0 / 3.0) << "0.33333";
        QTest::newRow("rounded") << 0.123456f << "0.12346";
        // Not zero, though it rounds to zero at five places: the empty text is for an exact zero.
        QTest::newRow("below the places") << 0.000001f << "0.0";
    }
    void proratedFactorTexts()
    {
        QFETCH(float, factor);
        QFETCH(QString, text);
        QCOMPARE(modPrint::Format_ProratedFactor(factor), text);
    }

    // Dashes and surrounding blanks don't count, so "4000-100" and "4000100" are the same account.
    void accountDescriptionsByKey_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("description");
        QTest::newRow("formatted") << "4000-100" << "Rent Revenue";
        QTest::newRow("bare key") << "4000100" << "Rent Revenue";
        QTest::newRow("blanks around") << "  4100-100 " << "Maintenance Recoveries";
        QTest::newRow("unknown") << "4600-100" << "";
        // Text that is no known key, even when it reads like a condition, gives an empty
        // description without an error box.
        QTest::newRow("filter text") << "1000 OR ACCTID > 0" << "";
        QTest::newRow("quote") << "4000' --" << "";
        QTest::newRow("dashes only") << "---" << "";
        QTest::newRow("blanks only") << "   " << "";
        QTest::newRow("empty") << "" << "";
    }
    void accountDescriptionsByKey()
    {
        QFETCH(QString, account);
        QFETCH(QString, description);
        ReportFixture f;
        QCOMPARE(modPrint::Return_GLAccountDesc(account), description);
        QCOMPARE(f.dialogs.count(), 0);
    }

    // A refused read is reported under the routine's name and gives an empty description.
    void accountDescriptionOfARefusedRead()
    {
        PropFixture f(QStringLiteral("sqlite"));
        QVERIFY(f.breakLedger());
        QCOMPARE(modPrint::Return_GLAccountDesc(QStringLiteral("4000-100")), QString());
        QVERIFY(f.dialogs.count() > 0);
        QCOMPARE(f.dialogs.last().title, QStringLiteral("Accounting Error"));
        QVERIFY(f.dialogs.last().text.contains(QLatin1String("modPrint.Return_GLAccountDesc")));
        // The refused read may leave nothing in the session's error list once its box is shown.
        QCOMPARE(f.session->errors().count(), 0);
    }

    // The optional-field rule: a list value is looked up in its active rows, anything else
    // is its stored text, trimmed.
    void optionalFieldData_data()
    {
        QTest::addColumn<QVariant>("dataType");
        QTest::addColumn<QVariant>("data");
        QTest::addColumn<QVariant>("list");
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("expected");
        const QVariant null;
        // "north" and "retired" are swapped in the test for row ids, which are known only once the
        // fixture is filled.
        QTest::newRow("list code") << QVariant(2) << QVariant("north") << QVariant(7) << 0 << "NTH";
        QTest::newRow("list name") << QVariant(2) << QVariant("north") << QVariant(7) << 1 << "North";
        QTest::newRow("list inactive row") << QVariant(2) << QVariant("retired") << QVariant(7) << 0 << "";
        QTest::newRow("list missing row") << QVariant(2) << QVariant("99999") << QVariant(7) << 0 << "";
        QTest::newRow("list never chosen") << QVariant(2) << QVariant("") << QVariant(7) << 0 << "";
        // Type 2 with no list to look in gives nothing, not the bare row id.
        QTest::newRow("list without kind") << QVariant(2) << QVariant("north") << null << 0 << "";
        QTest::newRow("monetary kept") << QVariant(5) << QVariant(" 1,200.50 ") << null << 0 << "1,200.50";
        QTest::newRow("date kept") << QVariant(1) << QVariant("03/04/2024") << null << 0 << "03/04/2024";
        QTest::newRow("no data type") << null << QVariant(" text ") << null << 0 << "text";
    }
    void optionalFieldData()
    {
        QFETCH(QVariant, dataType);
        QFETCH(QVariant, data);
        QFETCH(QVariant, list);
        QFETCH(int, option);
        QFETCH(QString, expected);
        PropFixture f(QStringLiteral("sqlite"));
        QVERIFY(f.fill());
        // Option 0 gives the code "NTH" and 1 the name "North". The row must change before
        // Load_Defaults, which takes it into use.
        QVERIFY(f.run(QStringLiteral("UPDATE [Defaults] SET [G_Option] = ? WHERE [ID] = 1"), {option}));
        QVERIFY(Load_Defaults());
        QVariant stored = data;
        if (data.toString() == QLatin1String("north"))
            stored = QString::number(f.north);
        else if (data.toString() == QLatin1String("retired"))
            stored = QString::number(f.retired);
        // The names, types and values are matched by position, so a new column goes in all three
        // lists at the same place.
        data::Recordset row({QStringLiteral("DataType"), QStringLiteral("FieldData2"), QStringLiteral("optList")},
                            {QMetaType::fromType<int>(), QMetaType::fromType<QString>(), QMetaType::fromType<int>()},
                            {{dataType, stored, list}});
        row.moveFirst();
        QCOMPARE(modPrint::OptionalField_Data(row).toString(), expected);
        QCOMPARE(f.dialogs.count(), 0);
    }
};

TENMORA_TEST(tst_PropertyLookups)
#include "tst_PropertyLookups.moc"
