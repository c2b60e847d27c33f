#include "tests/screens/ScreenFixture.h"
#include "tests/screens/ScreenTable.h"
#include "tests/support/TestRegistry.h"

#include "program/session/LibraryCalls.h"
#include "program/session/frmMDI.h"
#include "report/core/Pipeline.h"
#include "report/core/frmExport.h"
#include "setup/Setup.h"

#include <QApplication>
#include <QComboBox>
#include <QRegularExpression>
#include <QTest>

namespace {

QStringList items(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; box && i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// The export formats in the Export Options list, as Reports > Export Options shows them.
QStringList exportOptionsList(ScreenFixture &f)
{
    LibraryCalls::Suppress_LibraryDialogs(false);
    f.mainWindow().runCommand(QStringLiteral("mnuReportSub21"));
    LibraryCalls::Suppress_LibraryDialogs(true);
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<frmExport *>(window); dialog && dialog->isVisible()) {
            const QStringList texts = items(dialog->findChild<QComboBox *>(QStringLiteral("cboExport")));
            dialog->close();
            return texts;
        }
    }
    return {};
}

// The backends the company setup wizard offers on its data-source list.
QStringList setupBackends(ScreenFixture &f)
{
    QStringList texts;
    f.inspectNextModal([&texts](const OpenedScreen &shown) {
        texts = items(shown.window->findChild<QComboBox *>(QStringLiteral("cboSQLVersion")));
    });
    bool xpStyle = false, configured = false;
    Setup().Database_Setup(xpStyle, configured);
    return texts;
}

}

// Export formats were named after products whose files they no longer write ("MS Excel 97-2000"
// wrote .xlsx, "MS Word" .odt), and the company setup offered SQL Server versions and drivers.
// Every choice is named by what it is here.
class TestChoiceTexts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void choicesNameWhatTheyAre_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("Export Options list") << "export options"
            << QStringList{"PDF document (.pdf)", "Web page (.htm)", "Spreadsheet (.xlsx)", "OpenDocument text (.odt)",
                           "Rich text (.rtf)", "Plain text (.txt)", "XML data (.xml)"};
        QTest::newRow("export file types of a preview") << "file types"
            << QStringList{"PDF document (*.pdf)", "Web page (*.htm)", "Spreadsheet (*.xlsx)",
                           "OpenDocument text (*.odt)", "Rich text (*.rtf)", "Plain text (*.txt)", "XML data (*.xml)"};
        QTest::newRow("company setup backends") << "setup" << QStringList{"SQLite file", "PostgreSQL server"};
    }
    void choicesNameWhatTheyAre()
    {
        QFETCH(QString, where);
        QFETCH(QStringList, expected);
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        const QStringList shown = where == QLatin1String("export options") ? exportOptionsList(f)
            : where == QLatin1String("file types")                         ? modReport::Export_FormatFilters()
                                                                           : setupBackends(f);
        QCOMPARE(shown, expected);
        static const QRegularExpression product(QStringLiteral("MS |Excel|Word|Acrobat|HTML 4|SQL Server|SQL 20|Native Client"));
        for (const QString &text : shown)
            QVERIFY2(!text.contains(product), qPrintable(text));
        // Each format names the extension of the file it writes.
        if (where != QLatin1String("setup")) {
            for (int format = 0; format < shown.size(); ++format)
                QVERIFY2(shown.at(format).endsWith(modReport::Export_Extension(format) + QLatin1Char(')')),
                         qPrintable(shown.at(format)));
        }
    }
};

TENMORA_TEST(TestChoiceTexts)
#include "tst_ChoiceTexts.moc"
