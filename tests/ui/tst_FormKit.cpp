/*
 * Checks the form-building helpers by making small widgets and reading back what Qt reports of
 * them: buddies, layout items, minimum sizes, scroll ranges and icons. QtTest runs the private
 * slots one by one, and a slot whose name ends in _data supplies the rows for its namesake. The
 * slots share no members, but the icon theme name set by the last one belongs to the whole
 * application.
 */
#include "platform/ui/FormKit.h"
#include "tests/support/TestRegistry.h"

#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

class TestFormKit : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void captionReachesItsFieldByItsKey()
    {
        QWidget window;
        QFormLayout *form = FormKit::newForm(&window);
        auto *field = new QLineEdit;
        QLabel *caption = FormKit::addRow(*form, QStringLiteral("&Login"), field, QStringLiteral("lblLogin"));
        QCOMPARE(caption->objectName(), QStringLiteral("lblLogin"));
        // The buddy link is what lets the Alt+L mnemonic in the caption move the focus to the
        // field.
        QCOMPARE(caption->buddy(), field);
        QCOMPARE(form->rowCount(), 1);
    }

    void buttonRowKeepsOrderAndPushesToTheRight()
    {
        QPushButton ok(QStringLiteral("OK")), cancel(QStringLiteral("Cancel"));
        QHBoxLayout *row = FormKit::buttonRow({&ok, &cancel});
        QVERIFY(row->itemAt(0)->spacerItem());
        QCOMPARE(row->itemAt(1)->widget(), &ok);
        QCOMPARE(row->itemAt(2)->widget(), &cancel);
        // A layout does not own the widgets in it, so this frees the row and its spacer while the
        // stack buttons stay valid.
        delete row;
    }

    void minimumWidthGrowsWithTheFont()
    {
        QLineEdit field;
        FormKit::setMinimumChars(&field, 20);
        const int normal = field.minimumWidth();
        QFont larger = field.font();
        larger.setPointSizeF(larger.pointSizeF() * 1.5);
        field.setFont(larger);
        // Asked for a second time because the test expects the width to be worked out from the
        // font at the moment of the call.
        FormKit::setMinimumChars(&field, 20);
        QVERIFY(field.minimumWidth() > normal);
    }

    // A box of n lines shows n lines of its font without scrolling, and scrolls for a few more.
    void boxHoldsItsLinesAtAnyFont_data()
    {
        QTest::addColumn<bool>("list");
        QTest::addColumn<int>("pixels");
        QTest::newRow("text box, small font") << false << 9;
        QTest::newRow("text box, large font") << false << 27;
        QTest::newRow("list, small font") << true << 9;
        QTest::newRow("list, large font") << true << 27;
    }
    void boxHoldsItsLinesAtAnyFont()
    {
        QFETCH(bool, list);
        QFETCH(int, pixels);
        QFont font;
        font.setPixelSize(pixels);
        QPlainTextEdit text;
        QListWidget items;
        QAbstractScrollArea *box = list ? static_cast<QAbstractScrollArea *>(&items) : &text;
        box->setFont(font);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        FormKit::setHeightInLines(box, 4);
        box->resize(300, box->height());
        box->show();
        const auto fill = [&](int lines) {
            QStringList rows;
            for (int i = 0; i < lines; ++i)
                rows << QStringLiteral("Line %1").arg(i + 1);
            text.setPlainText(rows.join(QLatin1Char('\n')));
            items.clear();
            items.addItems(rows);
            // Layout work can wait in the event queue, so it has to run before the bar's range is
            // read.
            QCoreApplication::processEvents();
            return box->verticalScrollBar()->maximum();
        };
        QCOMPARE(fill(4), 0);
        // The two widgets may count their range in different units, lines or pixels, so no exact
        // figure is asked for.
        QVERIFY(fill(6) > 0);
    }

    void pagedGridPagesByItsOwnBar()
    {
        QWidget owner;
        const FormKit::PagedGrid paged =
            FormKit::pagedGrid(&owner, QStringLiteral("flgFinder"), QStringLiteral("vsbFinder"), 40, 5);
        // The bar beside the grid in the box is the only way through the rows.
        QCOMPARE(paged.grid->parentWidget(), paged.box);
        QCOMPARE(paged.bar->parentWidget(), paged.box);
        QCOMPARE(paged.bar->orientation(), Qt::Vertical);
        QCOMPARE(paged.grid->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        // Five rows of the font show in the grid at its smallest.
        const int row = paged.grid->verticalHeader()->defaultSectionSize();
        QVERIFY(row >= paged.grid->fontMetrics().height());
        // With rows of 24 pixels, for example, the minimum must be 120 or more, which leaves room
        // for a header and frame.
        QVERIFY(paged.grid->minimumHeight() >= 5 * row);
    }

    void bundledIconsStandInForAMissingTheme()
    {
        QIcon::setThemeName(QStringLiteral("no-such-theme"));
        QVERIFY(!Icons::program().isNull());
        QVERIFY(Icons::themed(QStringLiteral("no-such-icon-anywhere")).isNull());
    }
};

TENMORA_TEST(TestFormKit)
#include "tst_FormKit.moc"
