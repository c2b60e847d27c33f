#include "tests/support/TestRegistry.h"

#include "program/documents/ListGrid.h"

#include <QImage>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

using namespace documents;

namespace {

// A list grid in a window of its own over records "A-0", "A-1", ...; the letter changes with
// the list read.
struct GridWindow
{
    QWidget window;
    QVector<GridColumnFormat> columns = parseGridFormat(QStringLiteral("<Number    |<Name                    |>Amount    "));
    ListModel *model = new ListModel(columns, {}, &window);
    QTableView *grid = nullptr;
    QString letter = QStringLiteral("A");

    explicit GridWindow(int height)
    {
        model->setSource(
            [this](int record) {
                return QStringList{QStringLiteral("%1-%2").arg(letter).arg(record), QStringLiteral("Name %1").arg(record),
                                   QString::number(record * 10)};
            },
            nullptr);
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
    // The rest of a list appended to the rows shown: the window shows the grid as it now
    // stands, at the top and scrolled to the bottom, wherever the new rows land.
    void appendedRowsShowAsTheGridStands_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("blank");
        QTest::addColumn<bool>("reread");
        QTest::addColumn<int>("records");
        QTest::newRow("below the rows shown") << 300 << 60 << 0 << false << 200;
        QTest::newRow("into the rows shown") << 600 << 4 << 0 << false << 10;
        QTest::newRow("into the rows shown and below") << 600 << 4 << 0 << false << 40;
        QTest::newRow("into blank rows") << 300 << 3 << 10 << false << 8;
        QTest::newRow("into blank rows and below") << 300 << 3 << 10 << false << 90;
        QTest::newRow("below the rows of a list read again, not yet drawn") << 300 << 60 << 0 << true << 200;
    }
    void appendedRowsShowAsTheGridStands()
    {
        QFETCH(int, height);
        QFETCH(int, first);
        QFETCH(int, blank);
        QFETCH(bool, reread);
        QFETCH(int, records);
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
        QCOMPARE(gridRowCount(*w.grid), qMax(records, blank));
        QCOMPARE(gridText(*w.grid, 0, 0), w.letter + QStringLiteral("-0"));
        QVERIFY(w.showsTheGrid());
        w.grid->scrollToBottom();
        QVERIFY(w.showsTheGrid());
    }
};

TENMORA_TEST(TestListGrid)
#include "tst_ListGrid.moc"
