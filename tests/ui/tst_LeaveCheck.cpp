#include "platform/ui/LeaveCheck.h"
#include "tests/support/TestRegistry.h"

#include <QLineEdit>
#include <QPushButton>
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
