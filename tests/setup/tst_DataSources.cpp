/*
 * Tests how ODBC data sources are listed by driver and which drivers belong to the backends the
 * wizard offers. Each test writes a user odbc.ini through the fixture, then calls
 * odbcDataSourceNames or lets List_OdbcDataSources add the names to a list widget. The expected
 * names stand in the order in which they were written to the file. The shared system folder also
 * names a source, under the Oracle driver, and it must not turn up in these lists.
 */
#include "setup/modDBSetup.h"
#include "tests/setup/SetupFixture.h"
#include "tests/support/TestRegistry.h"

#include <QListWidget>
#include <QTest>

namespace {

QStringList items(const QListWidget &list)
{
    QStringList names;
    for (int i = 0; i < list.count(); ++i)
        names.append(list.item(i)->text());
    return names;
}

}

class TestDataSources : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void listsTheSourcesOfOneDriverExactly_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("SQL Server") << "SQL Server" << QStringList{"MsFirst", "MsSecond"};
        QTest::newRow("SQLite") << "SQLite3" << QStringList{"LiteCo"};
        QTest::newRow("PostgreSQL") << "PostgreSQL Unicode" << QStringList{"PgCo"};
        // Driver names are compared with case: "sql server" finds LowerCase but neither MsFirst
        // nor MsSecond.
        QTest::newRow("case differs") << "sql server" << QStringList{"LowerCase"};
        QTest::newRow("no such driver") << "SQL Native Client" << QStringList{};
    }
    void listsTheSourcesOfOneDriverExactly()
    {
        QFETCH(QString, driver);
        QFETCH(QStringList, expected);
        SetupFixture f;
        f.setDataSources({"MsFirst=SQL Server", "LiteCo=SQLite3", "LowerCase=sql server", "PgCo=PostgreSQL Unicode",
                          "Ledger=Oracle", "MsSecond=SQL Server"});
        QCOMPARE(odbcDataSourceNames(driver), expected);
    }

    void appendsToWhatTheListHolds()
    {
        SetupFixture f;
        f.setDataSources({"MsFirst=SQL Server", "LiteCo=SQLite3"});
        QListWidget list;
        list.addItem(QStringLiteral("kept"));
        List_OdbcDataSources(list, QStringLiteral("SQLite3"));
        // No source uses this driver, so the second call must add nothing and also leave the names
        // from the first call in place.
        List_OdbcDataSources(list, QStringLiteral("SQL Native Client"));
        // The outer parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(items(list), (QStringList{"kept", "LiteCo"}));
    }

    void noDataSourceLeavesTheListAsItWas()
    {
        SetupFixture f;
        f.setDataSources({});
        QListWidget list;
        list.addItem(QStringLiteral("kept"));
        List_OdbcDataSources(list, QStringLiteral("SQL Server"));
        QCOMPARE(items(list), QStringList{"kept"});
    }

    // A name too long for the buffers comes back with a warning; the ones after it still count.
    void goesOnPastATruncatedName()
    {
        SetupFixture f;
        // The middle name has 23 characters and cannot fit a size of 16, while Short and After
        // can. Treating the warning as the end of the list would lose After.
        f.setDataSources({"Short=SQLite3", "AVeryLongDataSourceName=SQLite3", "After=SQLite3"});
        QCOMPARE(odbcDataSourceNames(QStringLiteral("SQLite3"), 16), (QStringList{"Short", "After"}));
    }

    // Each backend the wizard offers lists the data sources of its own drivers; a server this
    // program does not open is listed under none.
    void eachBackendListsItsOwnDataSources()
    {
        SetupFixture f;
        f.setDataSources({"Lite=SQLite3", "Native=SQL Native Client", "Ms=SQL Server", "Pg=PostgreSQL Unicode",
                          "OldLite=SQLite", "PgAnsi=PostgreSQL ANSI"});
        QCOMPARE(backendNames(), (QStringList{"SQLite file", "PostgreSQL server"}));
        QListWidget file;
        // A backend can have several drivers, so its list is built by repeated calls. This works
        // only because List_OdbcDataSources appends and does not clear.
        for (const QString &driver : driversForBackend(0))
            List_OdbcDataSources(file, driver);
        QCOMPARE(items(file), (QStringList{"Lite", "OldLite"}));
        QListWidget server;
        for (const QString &driver : driversForBackend(1))
            List_OdbcDataSources(server, driver);
        QCOMPARE(items(server), (QStringList{"Pg", "PgAnsi"}));
        // There are two backends, 0 and 1; an index past them gives an empty list.
        QCOMPARE(driversForBackend(2), QStringList());
    }
};

TENMORA_TEST(TestDataSources)
#include "tst_DataSources.moc"
