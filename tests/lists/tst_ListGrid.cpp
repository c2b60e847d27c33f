#include "tests/lists/StyleDrawing.h"
#include "tests/screens/ScreenFont.h"
#include "tests/support/TestRegistry.h"

#include "program/documents/ListGrid.h"

#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

using namespace documents;

namespace {

// A list grid in a window of its own over records "A-0", "A-1", ...; the letter changes with
// the list read, and a record given a name of its own shows it.
struct GridWindow
{
    QWidget window;
    QVector<GridColumnFormat> columns =
        parseGridFormat(QStringLiteral("<Number    |<Name                    |>Amount    |^Kind    |Mark"));
    ListModel *model = new ListModel(columns, {4}, &window);
    QTableView *grid = nullptr;
    QString letter = QStringLiteral("A");
    QHash<int, QString> renamed;

    explicit GridWindow(int height)
    {
        model->setSource(
            [this](int record) {
                // Every third name is too long for its column.
                const QString name = renamed.value(record, QStringLiteral("Name %1").arg(record));
                return QStringList{QStringLiteral("%1-%2").arg(letter).arg(record),
                                   record % 3 == 1 ? name + QStringLiteral(" Featherstonehaugh-Cholmondeley") : name,
                                   QString::number(record * 10), QStringLiteral("Rent"), QString()};
            },
            [](int record, int) { return record % 2 == 1; });
        grid = newListGrid(QStringLiteral("grid"), model, columns, &window);
        grid->setMinimumSize(0, 0);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(grid);
        window.resize(500, height);
    }

    // Whether the window shows the grid, once the event loop drew it, as the grid draws afresh.
    bool showsTheGrid()
    {
        QTest::qWait(20);
        const QPoint at = grid->mapTo(&window, QPoint(0, 0));
        const QImage shown = window.screen()->grabWindow(window.winId(), at.x(), at.y(), grid->width(), grid->height()).toImage();
        const QImage drawn = grid->grab().toImage();
        return shown.convertToFormat(QImage::Format_RGB32) == drawn.convertToFormat(QImage::Format_RGB32);
    }
};

}

class TestListGrid : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Without the main window's pictures the marks are empty; the grid still draws as the
    // style does: long names end in "…", amounts to the right, kinds centred, blank rows below,
    // the chosen row's colours, at the desktop's font and at 1.5x.
    void theGridLooksAsTheStyleDrawsIt_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<double>("grown");
        QTest::newRow("default font") << 1.0 << -1 << 1.0;
        QTest::newRow("default font, a row chosen") << 1.0 << 1 << 1.0;
        QTest::newRow("1.5x font, a row chosen") << 1.5 << 4 << 1.0;
        // The rows keep the height they were made with: a text taller is cut to its cell.
        QTest::newRow("font grown after the grid was made") << 1.0 << 1 << 2.5;
    }
    void theGridLooksAsTheStyleDrawsIt()
    {
        QFETCH(double, scale);
        QFETCH(int, chosen);
        QFETCH(double, grown);
        ScreenFont font(scale);
        GridWindow w(300);
        if (grown != 1.0) {
            QFont larger = w.grid->font();
            larger.setPointSizeF(larger.pointSizeF() * grown);
            w.grid->setFont(larger);
        }
        w.model->setRecords(6, 20);
        w.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        QVERIFY(QFontMetrics(w.grid->font()).horizontalAdvance(gridText(*w.grid, 1, 1)) > w.grid->columnWidth(1));
        if (chosen >= 0)
            w.grid->selectRow(chosen);
        const QString difference = differenceFromTheStyle(w.grid);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // The rest of a list appended to the rows shown: the window shows the grid as it now
    // stands, at the top and scrolled to the bottom, wherever the new rows land.
    void appendedRowsShowAsTheGridStands_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("blank");
        QTest::addColumn<bool>("reread");
        QTest::addColumn<int>("records");
        QTest::addColumn<bool>("changeShown");
        QTest::newRow("below the rows shown") << 300 << 60 << 0 << false << 200 << false;
        QTest::newRow("into the rows shown") << 600 << 4 << 0 << false << 10 << false;
        QTest::newRow("into the rows shown and below") << 600 << 4 << 0 << false << 40 << false;
        QTest::newRow("into blank rows") << 300 << 3 << 10 << false << 8 << false;
        QTest::newRow("into blank rows and below") << 300 << 3 << 10 << false << 90 << false;
        QTest::newRow("below the rows of a list read again, not yet drawn") << 300 << 60 << 0 << true << 200 << false;
        // As marking every row after the rest was read: the rows shown change before the
        // appended ones are laid out.
        QTest::newRow("below the rows shown, a shown row changed at once") << 300 << 60 << 0 << false << 200 << true;
    }
    void appendedRowsShowAsTheGridStands()
    {
        QFETCH(int, height);
        QFETCH(int, first);
        QFETCH(int, blank);
        QFETCH(bool, reread);
        QFETCH(int, records);
        QFETCH(bool, changeShown);
        GridWindow w(height);
        w.model->setRecords(first, blank);
        w.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        QVERIFY(w.showsTheGrid());
        if (reread) {
            w.letter = QStringLiteral("B");
            w.model->setRecords(first);
        }
        w.model->appendRecords(records);
        if (changeShown) {
            w.renamed.insert(1, QStringLiteral("Renamed"));
            w.model->recordChanged(1);
        }
        QCOMPARE(gridRowCount(*w.grid), qMax(records, blank));
        QCOMPARE(gridText(*w.grid, 0, 0), w.letter + QStringLiteral("-0"));
        QVERIFY(w.showsTheGrid());
        w.grid->scrollToBottom();
        QVERIFY(w.showsTheGrid());
    }
};

TENMORA_TEST(TestListGrid)
#include "tst_ListGrid.moc"
