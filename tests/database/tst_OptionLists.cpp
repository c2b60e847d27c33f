/*
 * Checks the option-list procedures, which return look-up lists such as countries, banks and
 * charge types, for the most part once per database backend. The Lists table drives the first two
 * tests: one looks for both procedure names in the catalog, the other fills the list's table with
 * three rows and compares the codes that come back. Two more tests each take a single list, to
 * check the order when names are shown and the account that a charge type carries. Qt Test runs a
 * _data function before the test of the same name and repeats the test for each row added.
 */
#include "tests/database/DatabaseTestSupport.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"

#include "platform/data/Procedure.h"

#include <QTest>

using namespace dbtest;

namespace {

struct OptionList
{
    const char *table;
    const char *procedure; // the all-rows procedure; "<procedure>Act" gives the active rows
};

// The procedure name cannot be derived from the table name: PaymentType goes with sprOptPayment
// and MaintenanceType with sprOptMaintType, so each pair is spelled out.
const OptionList Lists[] = {
    {"Country", "sprOptCountry"}, {"Province", "sprOptProvince"}, {"Salutation", "sprOptSalutation"},
    {"Relationship", "sprOptRelationship"}, {"UnitType", "sprOptUnitType"}, {"City", "sprOptCity"},
    {"Municipality", "sprOptMunicipality"}, {"Area", "sprOptArea"}, {"ClientType", "sprOptClientType"},
    {"ProgramType", "sprOptProgramType"}, {"ComplexType", "sprOptComplexType"}, {"RentalType", "sprOptRentalType"},
    {"Bank", "sprOptBank"}, {"Language", "sprOptLanguage"}, {"PaymentType", "sprOptPayment"},
    {"WaterSupply", "sprOptWater"}, {"HeatingType", "sprOptHeating"}, {"MaritalStatus", "sprOptMarital"},
    {"NoticeType", "sprOptNotice"}, {"ChargeType", "sprOptChargeType"}, {"MaintenanceType", "sprOptMaintType"},
};

// Rewinds before reading, so the result does not depend on where the caller left the cursor. An
// empty recordset gives an empty list.
QStringList codes(data::Recordset rows)
{
    QStringList result;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        result << rows[QStringLiteral("Code")].toText();
    return result;
}

}

class TestOptionLists : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void everyListHasBothProcedures()
    {
        const QStringList catalog = data::Procedure::catalogNames();
        for (const OptionList &list : Lists) {
            QVERIFY2(catalog.contains(QLatin1String(list.procedure), Qt::CaseInsensitive), list.procedure);
            QVERIFY2(catalog.contains(QLatin1String(list.procedure) + QLatin1String("Act"), Qt::CaseInsensitive), list.procedure);
        }
    }

    void allRowsAndActiveRows_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("procedure");
        // Backends times lists: each pair becomes one run, named after the backend and the
        // all-rows procedure, so a failure shows both.
        for (const QString &backend : TestDatabase::backends())
            for (const OptionList &list : Lists)
                QTest::addRow("%s %s", qPrintable(backend), list.procedure) << backend << list.table << list.procedure;
    }

    void allRowsAndActiveRows()
    {
        QFETCH(QString, table);
        QFETCH(QString, procedure);
        DBTEST_OPEN(db);
        // The rows go in as B, A, C, so the expected order A, B, C cannot come from the order of
        // insertion. Only A is inactive.
        QVERIFY(optionRow(conn, table, QStringLiteral("B"), QStringLiteral("Bravo")));
        QVERIFY(optionRow(conn, table, QStringLiteral("A"), QStringLiteral("Alpha"), false));
        QVERIFY(optionRow(conn, table, QStringLiteral("C"), QStringLiteral("Charlie")));
        // A flag stored as -1 still counts as set.
        QVERIFY(exec(conn, QStringLiteral("UPDATE [%1] SET [Active] = -1 WHERE [Code] = 'C';").arg(table)));

        data::Recordset all;
        QVERIFY2(call(conn, procedure, {}, &all), qPrintable(errorText(conn)));
        QCOMPARE(codes(all), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
        for (const char *column : {"ID", "Code", "Name", "Active"})
            QVERIFY2(all.hasField(QLatin1String(column)), column);
        // GLAccount must be there for ChargeType and absent for the other lists; comparing the two
        // booleans checks both directions.
        QCOMPARE(all.hasField(QStringLiteral("GLAccount")), table == QLatin1String("ChargeType"));
        all.moveFirst();
        QCOMPARE(all[QStringLiteral("Name")].toText(), QStringLiteral("Alpha"));
        QVERIFY(!all[QStringLiteral("Active")].toFlag());
        QVERIFY(all[QStringLiteral("ID")].toInt() > 0);

        data::Recordset active;
        QVERIFY2(call(conn, procedure + QLatin1String("Act"), {}, &active), qPrintable(errorText(conn)));
        // A drops out as inactive, while C stays although its flag is -1, so the procedure must
        // not test for 1 alone.
        QCOMPARE(codes(active), (QStringList{QStringLiteral("B"), QStringLiteral("C")}));
    }

    void listsFollowTheShownTextWhenNamesAreShown_data() { TestDatabase::addBackendData(); }
    void listsFollowTheShownTextWhenNamesAreShown()
    {
        DBTEST_OPEN(db);
        // The names run against the codes: by code the order would be A, B, C, by name it is
        // Atlantic, Maple, zenith, which is C, B, A.
        QVERIFY(optionRow(conn, QStringLiteral("Bank"), QStringLiteral("A"), QStringLiteral("zenith")));
        QVERIFY(optionRow(conn, QStringLiteral("Bank"), QStringLiteral("B"), QStringLiteral("Maple")));
        QVERIFY(optionRow(conn, QStringLiteral("Bank"), QStringLiteral("C"), QStringLiteral("Atlantic")));
        // Any value but 0 shows names; -1 is how a true was stored over the years.
        QVERIFY(exec(conn, QStringLiteral("UPDATE [Defaults] SET [G_Option] = -1;")));
        data::Recordset rows;
        QVERIFY2(call(conn, QStringLiteral("sprOptBank"), {}, &rows), qPrintable(errorText(conn)));
        QCOMPARE(codes(rows), (QStringList{QStringLiteral("C"), QStringLiteral("B"), QStringLiteral("A")}));
    }

    void chargeTypesCarryTheirAccount_data() { TestDatabase::addBackendData(); }
    void chargeTypesCarryTheirAccount()
    {
        DBTEST_OPEN(db);
        QVERIFY(insertRow(conn, QStringLiteral("ChargeType"),
                          {{QStringLiteral("Code"), QStringLiteral("DMG")}, {QStringLiteral("Name"), QStringLiteral("Damage")},
                           {QStringLiteral("GLAccount"), QStringLiteral("4100-200")}, {QStringLiteral("Active"), 1}}));
        QVERIFY(optionRow(conn, QStringLiteral("ChargeType"), QStringLiteral("KEY"), QStringLiteral("Key")));
        data::Recordset rows;
        QVERIFY2(call(conn, QStringLiteral("sprOptChargeTypeAct"), {}, &rows), qPrintable(errorText(conn)));
        // DMG comes before KEY by code and by name alike, so the first row is Damage whichever
        // order is in force.
        QCOMPARE(rows[QStringLiteral("GLAccount")].toText(), QStringLiteral("4100-200"));
        rows.moveNext();
        // No account reads as "-1", which the readers show as empty.
        QCOMPARE(rows[QStringLiteral("GLAccount")].toText(), QStringLiteral("-1"));
    }
};

TENMORA_TEST(TestOptionLists)
#include "tst_OptionLists.moc"
