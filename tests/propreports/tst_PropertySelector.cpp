/*
 * Runs shipped reports through the real selector window: a database is filled, the report folder
 * is set, Open_Reports brings up one group, an entry is made current and a menu action is
 * triggered. The outcome is then read from the exported file, the open preview windows or the
 * fixture's printer record. The selector is a single instance reached through
 * frmReport::instance(), so it is closed between rows. The last test opens no window and checks
 * the list that Read_ReportList returns for each group.
 */
#include "PropFixture.h"
#include "tests/support/TestRegistry.h"

#include "report/Report.h"
#include "report/core/Pipeline.h"
#include "report/core/ReportList.h"
#include "report/core/frmViewer.h"
#include "platform/reportengine/ReportDocument.h"
#include "platform/reportengine/ReportView.h"
#include "report/core/frmReport.h"
#include "report/core/pmrWhichReport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QtTest>

using namespace modReport;

// Each shipped report run from its group of the selector as a user does: the entry chosen,
// the criteria set, Export; the file read back in PDF and in text.
class tst_PropertySelector : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after every data row, even one that a failed check left early, so a
    // selector still open from one row is not there when the next begins. The rows that only read
    // the lists open none, hence the null check.
    void cleanup()
    {
        if (frmReport::instance())
            frmReport::CloseSelector();
    }

    void shippedReportsExportFromTheirGroup_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QStringList>("expected");
        // An empty total means that no amount is looked for in that report.
        QTest::addColumn<QString>("total");
        // The entry must be spelt exactly as the selector lists it, and its first word also
        // decides which group the test opens.
        const QList<std::tuple<const char *, QStringList, const char *>> cases = {
            {"Property List", {"1040", "Maple Court", "Waterloo"}, ""},
            {"Property Details", {"Rent Revenue", "Maintenance Recoveries", "Heating", "NTH", "Laundry"}, ""},
            {"Property Assets", {"Boiler", "B-77", PropFixture::shown(2019, 4, 2)}, "12,000.50"},
            // The property's notes under its address.
            {"Property Units and Tenants", {"Lee", "Occupied", "Vacant", "06/01/2021", "Keys at the desk"}, "900.00"},
            {"Vacant Units", {"101", "Vacant", "201", "Suite 200"}, "1,800.00"},
            {"Unit List", {"101", "Vacant", "Occupied", "Deleted"}, "3,900.00"},
            {"Unit Details", {"Parking", "P-12", "Vacant"}, ""},
            {"Unit History", {"Cy Dunn", "Private Rental", "Cancelled"}, ""},
            {"Income Fields", {"Wages", "Income"}, ""},
            {"ODSP Scales", {"500.00"}, ""},
            {"OW Scales", {"Single", "Other"}, ""},
            {"Prorated Housing Charges", {"1st", "31st", "Full Rate"}, ""},
            {"User List", {"Pat Reed", "PREED", "Administrator"}, ""}};
        // Each backend gets 26 rows, the 13 entries once as PDF (format 0) and once as text
        // (format 5).
        for (const QString &b : TestDatabase::backends())
            for (int format : {0, 5})
                for (const auto &[entry, expected, total] : cases)
                    QTest::addRow("%s %s %s", qPrintable(b), format ? "text" : "pdf", entry)
                        << b << format << QString::fromLatin1(entry) << expected << QString::fromLatin1(total);
    }
    void shippedReportsExportFromTheirGroup()
    {
        QFETCH(QString, backend);
        QFETCH(int, format);
        QFETCH(QString, entry);
        QFETCH(QStringList, expected);
        QFETCH(QString, total);
        PropFixture f(backend);
        QVERIFY(f.database.isValid());
        QVERIFY(f.fill());
        // These rows and changes come on top of what fill() writes and supply text the table of
        // cases expects, such as Wages, Suite 200 and the note about the keys.
        QVERIFY(f.run(QStringLiteral("INSERT INTO [IncomeField] ([FieldName],[Type],[Active]) VALUES ('Wages',1,1)")));
        // Money is stored in ten-thousandths: 5000000 / 10000 is the 500.00 expected from ODSP
        // Scales.
        QVERIFY(f.run(QStringLiteral("INSERT INTO [ODSPScale] ([Individuals],[Rent],[Income]) VALUES ('1',5000000,9000000)")));
        QVERIFY(f.run(QStringLiteral("INSERT INTO [OWSingleScale] ([Individuals],[Rent],[Income]) VALUES ('1',3000000,6000000)")));
        QVERIFY(f.run(QStringLiteral("UPDATE [ProratedRent] SET [Out28Days] = 1 WHERE [ID] = 1")));
        QVERIFY(f.run(QStringLiteral("UPDATE [Address] SET [Street2] = 'Suite 200' WHERE [ID] IN (SELECT [Address_ID] FROM [Property])")));
        QVERIFY(f.run(QStringLiteral("UPDATE [Property] SET [Notes] = 'Keys at the desk'")));
        QVERIFY(f.exportAs(format));
        // Points the program at the layouts in the source tree, before the selector is opened.
        // With TENMORA_SOURCE_DIR unset the path would be the relative "Reports", which depends on
        // the working directory.
        MachineRegistry::write(QLatin1String(MachineRegistry::ProgramKey), QStringLiteral("ReportFolder"),
                               QDir(qEnvironmentVariable("TENMORA_SOURCE_DIR")).filePath(QStringLiteral("Reports")));
        // The group follows from the start of the name: "Unit List" gives 1, "Property Units and
        // Tenants" and "Vacant Units" give 0, and whatever is left, such as "User List", gives 8.
        // A new entry with another first word would therefore be sought in group 8.
        const bool unit = entry.startsWith(QLatin1String("Unit"));
        const bool configuration = !unit && !entry.startsWith(QLatin1String("Propert")) && !entry.startsWith(QLatin1String("Vacant"));
        const int group = unit ? 1 : configuration ? 8 : 0;
        Report().Open_Reports(f.session.get(), &f.database.connection(), group, false, 0, 0, f.userId);
        frmReport *s = frmReport::instance();
        QVERIFY(s);
        const QList<QListWidgetItem *> items = s->lstReports->findItems(entry, Qt::MatchExactly);
        // Exactly one match is required, which also guarantees that items.first() below has an
        // element to return.
        QCOMPARE(items.size(), 1);
        s->lstReports->setCurrentItem(items.first());
        // The criterion is chosen by the property's id held as item data, not by its position, so
        // the order of the combo box does not matter.
        if (entry == QLatin1String("Property Details"))
            s->cboPropProperty->setCurrentIndex(s->cboPropProperty->findData(f.maple));
        if (entry == QLatin1String("Property Assets"))
            s->cboPropProperty->setCurrentIndex(s->cboPropProperty->findData(f.maple));
        if (entry == QLatin1String("Unit Details") || entry == QLatin1String("Unit History")) {
            // The history is asked for the property in f.elm because the tenant it expects is Cy
            // Dunn; the unit details are asked for f.maple.
            const int property = entry == QLatin1String("Unit History") ? f.elm : f.maple;
            s->cboUnitProperty->setCurrentIndex(s->cboUnitProperty->findData(property));
        }
        // The action is triggered from code, so this check stands for the user, who could not
        // choose a greyed Export.
        QVERIFY(s->mnuFileExport->isEnabled());
        s->mnuFileExport->trigger();
        // One dialog and no more: a message shown before or instead of the success notice fails
        // here, and last() is read only once there is a dialog.
        QCOMPARE(f.dialogs.count(), 1);
        QCOMPARE(f.dialogs.last().title, QStringLiteral("Export Successful"));
        const QString text = RentFixture::exported();
        for (const QString &e : expected)
            QVERIFY2(text.contains(e), qPrintable(e + QStringLiteral(" not in:\n") + text));
        // Runs of blanks and line ends are collapsed first, so column padding plays no part in the
        // match.
        if (!total.isEmpty())
            QVERIFY2(text.simplified().contains(total), qPrintable(total + QStringLiteral(" not in:\n") + text));
    }

    // Preview opens a viewer captioned with the layout's path; Print goes to the printer
    // without a dialog. The configuration group is opened by an administrator.
    void shippedReportsPreviewAndPrint_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("preview");
        for (bool preview : {true, false}) {
            const char *how = preview ? "preview" : "print";
            QTest::addRow("unit list %s", how) << 1 << "Unit List" << preview;
            QTest::addRow("vacant units %s", how) << 0 << "Vacant Units" << preview;
            QTest::addRow("user list %s", how) << 8 << "User List" << preview;
        }
    }
    void shippedReportsPreviewAndPrint()
    {
        QFETCH(int, group);
        QFETCH(QString, entry);
        QFETCH(bool, preview);
        PropFixture f(QStringLiteral("sqlite"));
        QVERIFY(f.fill());
        // No export format or folder is given, as nothing is exported here.
        QVERIFY(f.settings({}));
        const QString folder = QDir(qEnvironmentVariable("TENMORA_SOURCE_DIR")).filePath(QStringLiteral("Reports"));
        MachineRegistry::write(QLatin1String(MachineRegistry::ProgramKey), QStringLiteral("ReportFolder"), folder);
        Report().Open_Reports(f.session.get(), &f.database.connection(), group, false, 0, 0, f.userId);
        frmReport *s = frmReport::instance();
        QVERIFY(s);
        const QList<QListWidgetItem *> items = s->lstReports->findItems(entry, Qt::MatchExactly);
        QCOMPARE(items.size(), 1);
        s->lstReports->setCurrentItem(items.first());
        (preview ? s->mnuFilePreview : s->mnuFilePrint)->trigger();
        // Holds for both actions: neither the preview nor the print may stop to ask or report
        // anything.
        QCOMPARE(f.dialogs.count(), 0);
        const auto windows = Preview_Windows();
        if (preview) {
            QCOMPARE(windows.size(), 1);
            QCOMPARE(windows.first()->windowTitle(),
                     QStringLiteral("Tenmora - ") + windows.first()->viewer()->report()->title());
            // The comparison above would also pass if the report's title were its file name, so
            // the extension is ruled out separately.
            QVERIFY(!windows.first()->windowTitle().contains(QLatin1String(".rpt")));
            QVERIFY(f.printers->printed().isEmpty());
            // The cleanup closes only the selector. A viewer left open would be counted in the
            // next row, where one window or none is expected.
            delete windows.first().data();
        } else {
            QVERIFY(windows.isEmpty());
            // One job and one only, sent to the printer recorded as "System Default".
            QCOMPARE(f.printers->printed(), QStringList{QStringLiteral("System Default")});
        }
    }

    // Every entry of the three shipped lists names a layout that is there, with its kind.
    void shippedListsNameEveryReport_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<QList<int>>("kinds");
        // The kinds stand in the order in which the list must give them.
        QTest::newRow("property") << 0 << QList<int>{eRptPropertyList, eRptPropertyDetail, eRptPropertyAsset,
                                                     eRptPropertyDetailWithTenant, eRptPropertyVacantUnits};
        QTest::newRow("unit") << 1 << QList<int>{eRptUnitList, eRptUnitDetail, eRptUnitHistory};
        QTest::newRow("configuration") << 8 << QList<int>{eRptConfigIncome, eRptConfigODSP, eRptConfigOW,
                                                          eRptConfigProrated, eRptConfigUser};
    }
    void shippedListsNameEveryReport()
    {
        QFETCH(int, group);
        QFETCH(QList<int>, kinds);
        ReportFixture f;
        MachineRegistry::write(QLatin1String(MachineRegistry::ProgramKey), QStringLiteral("ReportFolder"),
                               QDir(qEnvironmentVariable("TENMORA_SOURCE_DIR")).filePath(QStringLiteral("Reports")));
        // Read_ReportList takes no argument; the group reaches it through this module variable,
        // which Open_Reports is not called to set here.
        m_intReportGroup = group;
        QList<int> listed;
        for (const ReportListEntry &e : Read_ReportList()) {
            listed << e.Type;
            // The location is resolved against the report folder written above, and a missing
            // layout is named in the failure.
            QVERIFY2(QFileInfo::exists(Resolve_ReportLocation(e.Location)), qPrintable(e.Location));
        }
        // Comparing whole lists catches an entry that is missing, added, repeated or out of order.
        QCOMPARE(listed, kinds);
    }
};

TENMORA_TEST(tst_PropertySelector)
#include "tst_PropertySelector.moc"
