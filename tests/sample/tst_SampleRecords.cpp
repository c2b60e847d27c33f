/*
 * Fills a database with the sample company's rows and opens each property, unit, applicant and
 * tenancy on its screen, failing as soon as a message box appears. The main window opens one
 * screen of each kind through its menu command, and that screen is then reused for the records of
 * its kind. The IDs are read straight from the tables, so the loops follow whatever the sample
 * contains. Where the screen exposes the loaded record, its ID is compared too, because a screen
 * that loaded nothing would also show no box.
 */
#include "tests/screens/ScreenFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestRegistry.h"

#include "program/applicants/frmApplicant.h"
#include "program/properties/frmProperty.h"
#include "program/properties/frmUnit.h"
#include "program/session/frmMDI.h"
#include "program/session/sample/SampleRows.h"
#include "program/tenants/frmTenant.h"

#include "platform/data/Connection.h"
#include "platform/data/Recordset.h"

#include <QMdiArea>
#include <QTest>

namespace {

// The boxes shown so far, one line each, for the failure message.
QString shown(ScriptedDialogs &dialogs, const QString &record)
{
    // The titles of the boxes are listed one per line, but the full text is added for the last one
    // only, which is usually enough to tell what the screen objected to.
    QStringList lines;
    for (const QString &title : dialogs.titles())
        lines << record + QStringLiteral(": ") + title;
    if (dialogs.count())
        lines << dialogs.last().text;
    return lines.join(QLatin1Char('\n'));
}

// Finds the screen by its type among the children of the MDI area. The result is null if the
// command opened no such screen, so callers check it before use.
template <class Screen>
Screen *open(frmMDI &main, const char *command)
{
    main.runCommand(QLatin1String(command));
    return main.mdiArea()->findChild<Screen *>();
}

// Copies the values out, in the order of the column names given, so the recordset is gone before
// the screens start to use the same connection.
QList<QVariantList> rows(data::Connection &connection, const QString &sql, const QStringList &columns)
{
    QList<QVariantList> result;
    data::Recordset found = connection.query(sql);
    for (found.moveFirst(); !found.eof(); found.moveNext()) {
        QVariantList values;
        for (const QString &column : columns)
            values << found[column].value();
        result << values;
    }
    return result;
}

}

// The sample company as a new user meets it: every record opens on its screen without a box.
class TestSampleRecords : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void everySampleRecordOpensWithoutABox()
    {
        ScreenFixture f;
        // The fixture reports a failed setup as text, so this comes before anything else is asked
        // of it.
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        data::Connection &c = f.connection();
        // The rows go in as one transaction; if adding them fails, the test returns before the
        // commit.
        QVERIFY(c.beginTransaction());
        QVERIFY2(samplecompany::addSampleRows(c), qPrintable(c.errors().isEmpty() ? QString() : c.errors().item(0).description));
        QVERIFY(c.commitTransaction());
        frmMDI &main = f.mainWindow();
        ScriptedDialogs &dialogs = f.dialogs();
        // Drops boxes from starting up, so that a count above zero below belongs to a record being
        // opened.
        dialogs.clear();

        const QList<QVariantList> properties = rows(c, QStringLiteral("SELECT [ID] FROM [Property];"), {QStringLiteral("ID")});
        QVERIFY(!properties.isEmpty());
        auto *property = open<properties::frmProperty>(main, "mnuPropertySub0");
        QVERIFY(property);
        for (const QVariantList &p : properties) {
            property->Get_PropertyInfo(p[0].toInt());
            QCOMPARE(property->edit().info.ID, p[0].toInt());
            // Checked inside the loop so that the failure names the record that raised the box.
            QVERIFY2(dialogs.count() == 0, qPrintable(shown(dialogs, QStringLiteral("property ") + p[0].toString())));
        }

        const QList<QVariantList> units = rows(c, QStringLiteral("SELECT [Property_ID], [ID] FROM [Unit];"),
                                               {QStringLiteral("Property_ID"), QStringLiteral("ID")});
        QVERIFY(!units.isEmpty());
        auto *unit = open<properties::frmUnit>(main, "mnuUnitSub0");
        QVERIFY(unit);
        // The tree has to be filled before unitNode() can find a node in it.
        unit->Get_TreeviewUnits(1);
        for (const QVariantList &u : units) {
            QTreeWidgetItem *node = unit->unitNode(u[0].toInt(), u[1].toInt());
            QVERIFY2(node, qPrintable(QStringLiteral("unit %1 is not in the tree").arg(u[1].toInt())));
            // Goes through the same handler as a click in the tree, so the unit is loaded the way
            // a user would load it.
            unit->nodeClicked(node);
            QCOMPARE(unit->edit().info.ID, u[1].toInt());
            QVERIFY2(dialogs.count() == 0, qPrintable(shown(dialogs, QStringLiteral("unit ") + u[1].toString())));
        }

        // The ID opens the record; the application number is fetched just to name it in a failure
        // message.
        const QList<QVariantList> applicants = rows(c, QStringLiteral("SELECT [ID], [AppNumber] FROM [Applicant];"),
                                                    {QStringLiteral("ID"), QStringLiteral("AppNumber")});
        QVERIFY(!applicants.isEmpty());
        auto *applicant = open<applicants::frmApplicant>(main, "mnuApplicantSub0");
        QVERIFY(applicant);
        for (const QVariantList &a : applicants) {
            applicant->Get_AplicantInfo(a[0].toInt());
            QCOMPARE(applicant->record().ID, a[0].toInt());
            QVERIFY2(dialogs.count() == 0, qPrintable(shown(dialogs, QStringLiteral("applicant ") + a[1].toString())));
        }

        // Read from TenantUnit and not from the tenants, so a tenant with two units is opened once
        // for each of them.
        const QList<QVariantList> tenancies = rows(c, QStringLiteral("SELECT [Tenant_ID], [Unit_ID] FROM [TenantUnit];"),
                                                   {QStringLiteral("Tenant_ID"), QStringLiteral("Unit_ID")});
        QVERIFY(!tenancies.isEmpty());
        auto *tenant = open<tenants::frmTenant>(main, "mnuTenantSub0");
        QVERIFY(tenant);
        for (const QVariantList &t : tenancies) {
            tenant->Get_TenantInfo(t[0].toInt(), t[1].toInt());
            QVERIFY2(dialogs.count() == 0, qPrintable(shown(dialogs, QStringLiteral("tenancy of tenant ") + t[0].toString())));
        }
    }
};

TENMORA_TEST(TestSampleRecords)
#include "tst_SampleRecords.moc"
