/*
 * Checks how forms are centred, how twips and stored colours convert, how buttons are restyled and
 * how an editor is laid over a table cell. Two of the calculations run from _data tables, where
 * QTEST compares a result with a column of the current row; the widget tests build their own
 * window, make the call and read the state it leaves. No slot relies on another having run.
 */
#include "platform/ui/CommandButton.h"
#include "platform/ui/FormLayout.h"
#include "tests/support/TestRegistry.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableWidget>
#include <QTest>

class TestFormLayout : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void centerPlacement_data()
    {
        QTest::addColumn<QSize>("form");
        QTest::addColumn<QSize>("client");
        QTest::addColumn<QPoint>("topLeft");
        QTest::addColumn<bool>("maximise");
        QTest::newRow("smaller both ways: centred") << QSize(400, 200) << QSize(800, 600) << QPoint(200, 200) << false;
        QTest::newRow("exactly the client area: maximised") << QSize(800, 600) << QSize(800, 600) << QPoint(0, 0) << true;
        QTest::newRow("larger both ways: maximised") << QSize(900, 700) << QSize(800, 600) << QPoint(0, 0) << true;
        // Each axis is settled on its own: 900 is wider than 800, so the left is 0, while the top
        // is (600 - 400) / 2 = 100. Maximising takes both sides reaching the client size.
        QTest::newRow("wider only: left 0, centred vertically") << QSize(900, 400) << QSize(800, 600) << QPoint(0, 100) << false;
        QTest::newRow("higher only: top 0, centred across") << QSize(600, 650) << QSize(800, 600) << QPoint(100, 0) << false;
        QTest::newRow("one pixel smaller both ways: not maximised") << QSize(799, 599) << QSize(800, 600) << QPoint(0, 0) << false;
        // (800 - 401) / 2 and (600 - 201) / 2 are both 199.5, cut to 199.
        QTest::newRow("odd difference rounds down") << QSize(401, 201) << QSize(800, 600) << QPoint(199, 199) << false;
    }
    void centerPlacement()
    {
        QFETCH(QSize, form);
        QFETCH(QSize, client);
        // The leading :: picks the free function; without it the name would find this slot, which
        // takes no arguments.
        const FormPlacement placement = ::centerPlacement(form, client);
        QTEST(placement.topLeft, "topLeft");
        QTEST(placement.maximise, "maximise");
    }

    void centerFormPlacesAnMdiChildInTheClientArea()
    {
        QMdiArea area;
        area.resize(800, 600);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        auto *form = new QWidget;
        QMdiSubWindow *sub = area.addSubWindow(form);
        sub->resize(400, 300);
        // The call is given the inner form, yet it is the subwindow around it that must move.
        Center_Form(*form);
        const QSize client = area.viewport()->size();
        QCOMPARE(sub->pos(), QPoint((client.width() - 400) / 2, (client.height() - 300) / 2));
        QVERIFY(!sub->isMaximized());

        sub->resize(client);
        Center_Form(*form);
        sub->show();
        QVERIFY(sub->isMaximized());
    }

    void twipsConvertAtFifteenPerPixel_data()
    {
        QTest::addColumn<int>("twips");
        QTest::addColumn<int>("pixels");
        QTest::newRow("grid width") << 6000 << 400;
        QTest::newRow("button") << 975 << 65;
        // 7 / 15 is 0.47 and gives 0, 8 / 15 is 0.53 and gives 1, so the conversion rounds to the
        // nearest pixel and does not truncate.
        QTest::newRow("under half a pixel") << 7 << 0;
        QTest::newRow("over half a pixel") << 8 << 1;
    }
    void twipsConvertAtFifteenPerPixel()
    {
        QFETCH(int, twips);
        QTEST(twipsToPixels(twips), "pixels");
    }

    void floaterColourIsTheStoredBgrValueReadAsRgb()
    {
        QCOMPARE(floaterColour(), QColor(249, 220, 123));
        QCOMPARE(vbColour(0x0000FF), QColor(255, 0, 0));
        // Read as channels this would be (18, 0, 0); with the top bit set it stands for a system
        // colour and must follow the application's palette.
        QCOMPARE(vbColour(0x80000012u), QApplication::palette().color(QPalette::ButtonText));
    }

    void setButtonsLeavesButtonsAloneWithoutTheVisualStyle()
    {
        QWidget window;
        auto *ok = new CommandButton(QStringLiteral("qvbOK"), QStringLiteral("OK"), &window);
        auto *find = new CommandButton(QStringLiteral("qvbFind"), QStringLiteral("..."), &window);
        find->setButtonType(CommandButton::Finder);
        Set_Buttons(window, false);
        QCOMPARE(ok->buttonType(), 2);
        QCOMPARE(find->buttonType(), 7);
        QVERIFY(!ok->mouseOver().isValid());
        QVERIFY(!ok->isFlat());
    }

    void setButtonsRestylesCommandAndFinderButtonsOnly()
    {
        QWidget window;
        auto *frame = new QFrame(&window);
        auto *ok = new CommandButton(QStringLiteral("qvbOK"), QStringLiteral("OK"), &window);
        // Nested in the frame, so the restyling has to reach below the window's direct children.
        auto *find = new CommandButton(QStringLiteral("qvbFind"), QStringLiteral("..."), frame);
        auto *other = new CommandButton(QStringLiteral("qvbOther"), QStringLiteral("Other"), &window);
        find->setButtonType(7);
        other->setButtonType(5);
        Set_Buttons(window, true);
        QCOMPARE(ok->buttonType(), 3);
        QCOMPARE(find->buttonType(), 9);
        QCOMPARE(other->buttonType(), 5);
        // The hover colour goes to the command button alone; the finder button changes its type
        // without getting one.
        QCOMPARE(ok->mouseOver(), QApplication::palette().color(QPalette::ButtonText));
        QVERIFY(!find->mouseOver().isValid());
        QVERIFY(!other->mouseOver().isValid());
        QVERIFY(ok->isFlat());
    }

    // The grid sits in a frame, the editors on the window itself: the frame's offset
    // lies between them, as with a grid on a tab.
    void positionEditBoxCoversTheCurrentCellThroughAContainer()
    {
        QWidget window;
        window.resize(600, 400);
        auto *frame = new QFrame(&window);
        frame->setGeometry(30, 40, 500, 300);
        auto *table = new QTableWidget(4, 3, frame);
        table->setGeometry(10, 20, 400, 200);
        table->setItem(2, 1, new QTableWidgetItem(QStringLiteral("Rent")));
        auto *edit = new QLineEdit(&window);
        // Hidden by an explicit call, so window.show() leaves it hidden and the visibility check
        // at the end proves that Position_EditBox showed it.
        edit->hide();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        table->setCurrentCell(2, 1);
        Position_EditBox(*table, *edit);
        const QRect cell = table->visualRect(table->model()->index(2, 1));
        // visualRect is in viewport coordinates, so the offset of each parent is added on the way
        // up to the window: the table's corner lies at (30 + 10, 40 + 20) = (40, 60), and the
        // viewport's position then steps past the headers.
        const QPoint expected = QPoint(30, 40) + QPoint(10, 20) + table->viewport()->pos() + cell.topLeft();
        QCOMPARE(edit->geometry(), QRect(expected, cell.size()));
        QCOMPARE(edit->text(), QStringLiteral("Rent"));
        QVERIFY(edit->isVisible());
    }

    void positionEditorsOnAWindowNotYetShown()
    {
        QWidget window;
        auto *table = new QTableWidget(3, 2, &window);
        auto *edit = new QLineEdit(&window);
        auto *combo = new QComboBox(&window);
        combo->addItems({QStringLiteral("Offered"), QStringLiteral("Accepted")});
        combo->setCurrentIndex(1);
        edit->hide();
        combo->hide();
        // No item was set in this table, so the current cell is a valid index with a null item
        // behind it.
        table->setCurrentCell(1, 1);
        Position_EditBox(*table, *edit);
        Position_ComboBox(*table, *combo);
        // isVisible() stays false while the window is hidden; isVisibleTo() tells whether the
        // editor would appear once the window is shown.
        QVERIFY(edit->isVisibleTo(&window));
        QVERIFY(combo->isVisibleTo(&window));
        QCOMPARE(combo->geometry(), edit->geometry());
        QCOMPARE(combo->currentIndex(), 1);
    }

    void highlightTextSelectsTheWholeText()
    {
        QLineEdit field(QStringLiteral("Toronto"));
        HighlightText(&field);
        QCOMPARE(field.selectedText(), QStringLiteral("Toronto"));
        QLineEdit empty;
        HighlightText(&empty);
        QVERIFY(!empty.hasSelectedText());
    }
};

TENMORA_TEST(TestFormLayout)
#include "tst_FormLayout.moc"
