#include "platform/ui/LeaveCheck.h"
#include "tests/support/TestRegistry.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A form of two fields, OK and Cancel; the first field's leave check counts its runs and,
// like a refused entry, shows a box (here: another window taking the focus).
struct Form
{
    Form()
    {
        window.setObjectName(QStringLiteral("form"));
        auto *layout = new QVBoxLayout(&window);
        for (QWidget *widget : {static_cast<QWidget *>(first), static_cast<QWidget *>(second),
                                static_cast<QWidget *>(ok), static_cast<QWidget *>(cancel)})
            layout->addWidget(widget);
        LeaveCheck::markWayOut(cancel);
        LeaveCheck::install(first, [this] { ++checks; });
    }

    QWidget window;
    QLineEdit *first = new QLineEdit;
    QLineEdit *second = new QLineEdit;
    QPushButton *ok = new QPushButton(QStringLiteral("OK"));
    QPushButton *cancel = new QPushButton(QStringLiteral("Cancel"));
    int checks = 0;
};

enum class Move { NextField, Ok, Cancel, Hide, OtherWindow };

}

class TestLeaveCheck : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void runsOnlyWhenTheUserMovesOn_data()
    {
        QTest::addColumn<int>("move");
        QTest::addColumn<int>("checks");
        QTest::newRow("to the next field") << int(Move::NextField) << 1;
        QTest::newRow("to OK") << int(Move::Ok) << 1;
        QTest::newRow("to Cancel") << int(Move::Cancel) << 0;
        QTest::newRow("window hidden") << int(Move::Hide) << 0;
        QTest::newRow("another window takes over") << int(Move::OtherWindow) << 0;
    }
    void runsOnlyWhenTheUserMovesOn()
    {
        QFETCH(int, move);
        Form form;
        form.window.show();
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        form.first->setFocus();
        QVERIFY(form.first->hasFocus());
        QWidget other;
        switch (Move(move)) {
        case Move::NextField:
            QTest::keyClick(form.first, Qt::Key_Tab);
            QVERIFY(form.second->hasFocus());
            break;
        case Move::Ok:
            QTest::mouseClick(form.ok, Qt::LeftButton);
            QVERIFY(form.ok->hasFocus());
            break;
        case Move::Cancel:
            QTest::mouseClick(form.cancel, Qt::LeftButton);
            QVERIFY(form.cancel->hasFocus());
            break;
        case Move::Hide:
            form.window.hide();
            break;
        case Move::OtherWindow:
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
            break;
        }
        QTEST(form.checks, "checks");
    }

    // A save takes the entry of the field still being typed in, checked as leaving it would:
    // where the focus is, on the way out it was left for, or the refused field the focus is on
    // its way back to. A field left for another field was checked on leaving.
    void aSaveTakesTheFieldStillBeingTypedIn_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("accepts");
        QTest::addColumn<int>("firstChecks");
        QTest::addColumn<int>("secondChecks");
        QTest::addColumn<bool>("taken");
        QTest::newRow("in the field") << "first" << true << 1 << 0 << true;
        QTest::newRow("in the field, refused") << "first" << false << 1 << 0 << false;
        QTest::newRow("on Cancel, left for it") << "cancel" << true << 1 << 0 << true;
        QTest::newRow("on Cancel, refused") << "cancel" << false << 1 << 0 << false;
        QTest::newRow("on OK, checked on leaving") << "ok" << true << 1 << 0 << true;
        QTest::newRow("in the second field") << "second" << true << 1 << 1 << true;
        // No click is under way: the move that refused is over, and a save then asks again.
        QTest::newRow("refused on a move of the program's, saved at once") << "second" << false << 2 << 0 << false;
        // The click that left the field has had its box: the save it starts asks nothing more.
        QTest::newRow("refused, the focus on its way back") << "refused" << false << 1 << 0 << false;
    }
    void aSaveTakesTheFieldStillBeingTypedIn()
    {
        QFETCH(QString, where);
        QFETCH(bool, accepts);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *first = new QLineEdit;
        auto *second = new QLineEdit;
        auto *ok = new QPushButton(QStringLiteral("OK"));
        auto *cancel = new QPushButton(QStringLiteral("Cancel"));
        for (QWidget *widget : {static_cast<QWidget *>(first), static_cast<QWidget *>(second), static_cast<QWidget *>(ok),
                                static_cast<QWidget *>(cancel)})
            layout->addWidget(widget);
        LeaveCheck::markWayOut(cancel);
        int firstChecks = 0, secondChecks = 0;
        LeaveCheck::installEntry(first, [&] {
            ++firstChecks;
            return accepts;
        });
        LeaveCheck::installEntry(second, [&] {
            ++secondChecks;
            return true;
        });
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        first->setFocus();
        QVERIFY(first->hasFocus());
        if (where == QLatin1String("cancel")) {
            QTest::mouseClick(cancel, Qt::LeftButton);
        } else if (where == QLatin1String("ok")) {
            QTest::mouseClick(ok, Qt::LeftButton);
        } else if (where == QLatin1String("second")) {
            second->setFocus();
        } else if (where == QLatin1String("refused")) {
            QTest::mouseClick(ok, Qt::LeftButton);
            LeaveCheck::refuse(first);
        }
        const bool leftChecked = where == QLatin1String("ok") || where == QLatin1String("second")
                                 || where == QLatin1String("refused");
        QCOMPARE(firstChecks, leftChecked ? 1 : 0);
        QTEST(LeaveCheck::takeEntry(&window), "taken");
        QTEST(firstChecks, "firstChecks");
        QTEST(secondChecks, "secondChecks");
    }

    // One refusal, one box: Save clicked leaves the field, whose check refuses the entry; the
    // save that same click starts writes nothing and shows no second box. A save the user
    // starts afterwards checks the entry again.
    void aRefusalOnTheWayToSaveIsItsOnlyBox()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *date = new QLineEdit;
        auto *save = new QPushButton(QStringLiteral("&Save"));
        layout->addWidget(date);
        layout->addWidget(save);
        int boxes = 0, saves = 0, written = 0;
        LeaveCheck::installEntry(date, [&] {
            ++boxes;
            return date->text() != QLatin1String("Quinn");
        });
        QObject::connect(save, &QPushButton::clicked, &window, [&] {
            ++saves;
            if (LeaveCheck::takeEntry(&window))
                ++written;
        });
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        date->setFocus();
        QTest::keyClicks(date, QStringLiteral("Quinn"));
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(saves, 1);
        QCOMPARE(boxes, 1);
        QCOMPARE(written, 0);
        QTRY_COMPARE(QApplication::focusWidget(), date);

        // Saved again later, from where the focus came back: checked once more, once.
        QTest::keyClick(date, Qt::Key_End);
        QVERIFY(!LeaveCheck::takeEntry(&window));
        QCOMPARE(boxes, 2);
    }

    // A refused entry keeps the user where it is: a tab clicked to leave the field shows its
    // page for a moment only; the field's page comes back with the focus in the field, so what
    // is typed next goes where the user sees it.
    void aRefusedEntryBringsItsPageBack()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *tabs = new QTabWidget;
        auto *general = new QWidget;
        auto *birth = new QLineEdit(general);
        (new QVBoxLayout(general))->addWidget(birth);
        auto *other = new QWidget;
        (new QVBoxLayout(other))->addWidget(new QLineEdit(other));
        tabs->addTab(general, QStringLiteral("General"));
        tabs->addTab(other, QStringLiteral("Other"));
        layout->addWidget(tabs);
        int boxes = 0;
        LeaveCheck::installEntry(birth, [&] {
            ++boxes;
            return birth->text() != QLatin1String("Quinn");
        });
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        birth->setFocus();
        QTest::keyClicks(birth, QStringLiteral("Quinn"));
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(1).center());
        QCOMPARE(boxes, 1);
        QTRY_COMPARE(QApplication::focusWidget(), birth);
        QCOMPARE(tabs->currentIndex(), 0);
        QVERIFY(birth->isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z);
        QCOMPARE(birth->text(), QStringLiteral("Quinnz"));
    }

    // A check that shows a box (moving the focus away) does not start itself or another one.
    void aRunningCheckStartsNoOther()
    {
        int outer = 0, inner = 0;
        LeaveCheck::run([&] {
            ++outer;
            LeaveCheck::run([&] { ++inner; });
        });
        QCOMPARE(outer, 1);
        QCOMPARE(inner, 0);
        LeaveCheck::run([&] { ++inner; });
        QCOMPARE(inner, 1);
    }
};

TENMORA_TEST(TestLeaveCheck)
#include "tst_LeaveCheck.moc"
