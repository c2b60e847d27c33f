#include "tests/saves/EditedScreens.h"
#include "tests/screens/ScreenFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"

#include "program/session/frmMDI.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

using edited::Screen;

namespace {

// The ways a save starts with the cursor still in the last box.
enum class Road { Button, AltKey, Menu, CloseBox, CloseButton, FileExit };

const char *roadName(Road road)
{
    switch (road) {
    case Road::Button: return "Save clicked";
    case Road::AltKey: return "its Alt key";
    case Road::Menu: return "a new entry from the menu, Yes";
    case Road::CloseBox: return "close box, Yes";
    case Road::CloseButton: return "Close button, Yes";
    case Road::FileExit: return "File > Exit, Yes";
    }
    return "";
}

// Document Details is left by Cancel, which saves nothing.
bool closes(Screen screen) { return screen != Screen::DocumentDetails; }

}

class TestTypedEntrySaves : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Whatever starts the save, what was typed last is what is stored; a box that refuses its
    // entry stops the save with its own box and nothing is written.
    void whatIsTypedLastIsSavedByEveryRoad_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("screen");
        QTest::addColumn<int>("road");
        const Screen screens[] = {Screen::Tenant, Screen::Applicant, Screen::Property, Screen::Unit, Screen::Charge,
                                  Screen::CreditNote, Screen::Rent, Screen::RentAmount, Screen::Payment,
                                  Screen::Prepayment, Screen::DocumentDetails, Screen::TenantHousehold,
                                  Screen::ApplicantHousehold, Screen::ApplicantHouseholdDate, Screen::Offers,
                                  Screen::PropertyOptionalField, Screen::UnitOptionalField, Screen::PropertyAsset};
        for (const QString &backend : TestDatabase::backends()) {
            for (Screen screen : screens) {
                for (Road road : {Road::Button, Road::AltKey, Road::Menu, Road::CloseBox, Road::CloseButton, Road::FileExit}) {
                    if ((road == Road::CloseBox || road == Road::CloseButton || road == Road::FileExit) && !closes(screen))
                        continue;
                    if (road == Road::Menu && screen != Screen::Charge && screen != Screen::CreditNote)
                        continue;
                    // The Offers screen has no Save: its button is Close.
                    if (road == Road::Button && screen == Screen::Offers)
                        continue;
                    QTest::addRow("%s, %s, %s", qPrintable(backend), edited::name(screen), roadName(road))
                        << backend << int(screen) << int(road);
                }
            }
        }
    }
    void whatIsTypedLastIsSavedByEveryRoad()
    {
        QFETCH(QString, backend);
        QFETCH(int, screen);
        QFETCH(int, road);
        ScreenFixture f(backend);
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        edited::Entry e = edited::make(f, Screen(screen));
        QVERIFY2(e.screen, qPrintable(f.dialogs().texts().join(QLatin1Char('|'))));
        QVERIFY2(f.dialogs().count() == 0, qPrintable(f.dialogs().texts().join(QLatin1Char('|'))));
        QVERIFY(e.box);
        QCOMPARE(QApplication::focusWidget(), e.box.data());
        const QPointer<QMdiSubWindow> frame = qobject_cast<QMdiSubWindow *>(e.screen->parentWidget());
        QVERIFY(frame);
        // A key typed in a box or a cell is an edit: Save is on before the cell is left.
        if (auto *save = e.screen->findChild<QAbstractButton *>(QStringLiteral("qvbSave")))
            QVERIFY2(save->isEnabled(), "Save is off after typing");

        switch (Road(road)) {
        case Road::Button:
            QTest::mouseClick(e.screen->findChild<QAbstractButton *>(e.saveButton), Qt::LeftButton);
            break;
        case Road::AltKey:
            QTest::keyClick(QApplication::focusWidget(), e.altKey, Qt::AltModifier);
            // The button's key presses it for a moment before it clicks.
            QTest::qWait(300);
            break;
        case Road::Menu:
            f.dialogs().answer(Dialogs::Answer::Yes);
            f.mainWindow().runCommand(e.menuCommand);
            break;
        case Road::CloseBox:
            f.dialogs().answer(Dialogs::Answer::Yes);
            frame->close();
            break;
        case Road::CloseButton:
            f.dialogs().answer(Dialogs::Answer::Yes);
            QTest::mouseClick(e.screen->findChild<QAbstractButton *>(QStringLiteral("qvbClose")), Qt::LeftButton);
            break;
        case Road::FileExit:
            f.dialogs().answer(Dialogs::Answer::Yes);
            f.mainWindow().runCommand(QStringLiteral("mnuFileExit"));
            break;
        }

        const bool closing = Road(road) == Road::CloseBox || Road(road) == Road::CloseButton || Road(road) == Road::FileExit;
        const bool asked = (closing && !e.question.isEmpty()) || Road(road) == Road::Menu;
        QStringList boxes = f.dialogs().texts();
        if (asked) {
            // The close question comes once, first.
            QVERIFY2(!f.dialogs().titles().isEmpty() && f.dialogs().titles().first() == e.question,
                     qPrintable(f.dialogs().titles().join(QLatin1Char('|'))));
            QCOMPARE(f.dialogs().titles().count(e.question), 1);
            boxes.removeFirst();
        }
        if (e.refusal.isEmpty()) {
            QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(QLatin1Char('|'))));
            QCOMPARE(e.stored(), e.typed);
            if (closing)
                QVERIFY(!frame || !frame->isVisible());
        } else {
            // One refusal, one box, whether it came on leaving the box for Save or from the save.
            QCOMPARE(boxes, QStringList{e.refusal});
            QCOMPARE(e.stored(), e.before);
            // The refused entry keeps the screen open with it.
            QVERIFY(frame && frame->isVisible());
        }
    }

    // A date no calendar has, then another page's tab clicked: the one box says so, the date's
    // page comes back with the keyboard in the date, and what is typed next goes there. Save
    // clicked then shows the box once more, once, and writes nothing.
    void aRefusedDateKeepsItsPage_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("screen");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("tab");
        for (const QString &backend : TestDatabase::backends()) {
            QTest::addRow("%s, applicant's Date of Birth, then Other", qPrintable(backend))
                << backend << int(Screen::ApplicantName) << QStringLiteral("eqeDOB") << QStringLiteral("&Other");
            QTest::addRow("%s, tenant's Tenant Date, then Notices", qPrintable(backend))
                << backend << int(Screen::Tenant) << QStringLiteral("eqeTenDate") << QStringLiteral("&Notices");
            QTest::addRow("%s, property's Takeover, then Other", qPrintable(backend))
                << backend << int(Screen::Property) << QStringLiteral("eqeTakeover") << QStringLiteral("&Other");
        }
    }
    void aRefusedDateKeepsItsPage()
    {
        QFETCH(QString, backend);
        QFETCH(int, screen);
        QFETCH(QString, box);
        QFETCH(QString, tab);
        ScreenFixture f(backend);
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        edited::Entry e = edited::make(f, Screen(screen));
        QVERIFY2(e.screen, qPrintable(f.dialogs().texts().join(QLatin1Char('|'))));
        auto *date = e.screen->findChild<QLineEdit *>(box);
        QVERIFY(date);
        QTabWidget *tabs = nullptr;
        for (QWidget *up = date->parentWidget(); up && !tabs; up = up->parentWidget())
            tabs = qobject_cast<QTabWidget *>(up);
        QVERIFY(tabs);
        const int page = tabs->currentIndex();
        QVERIFY(date->isVisible());
        date->setFocus(Qt::MouseFocusReason);
        date->selectAll();
        QTest::keyClicks(date, QStringLiteral("Quinn"));
        f.dialogs().clear();
        int other = -1;
        for (int i = 0; i < tabs->count(); ++i) {
            if (QString(tabs->tabText(i)).remove(QLatin1Char('&')) == QString(tab).remove(QLatin1Char('&')))
                other = i;
        }
        QVERIFY(other >= 0 && tabs->isTabEnabled(other));
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(other).center());
        QCOMPARE(f.dialogs().titles(), QStringList{QStringLiteral("Invalid Date")});
        QTRY_COMPARE(QApplication::focusWidget(), date);
        QCOMPARE(tabs->currentIndex(), page);
        QVERIFY(date->isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("z9"));
        QCOMPARE(date->text(), QStringLiteral("Quinnz9"));

        f.dialogs().clear();
        QTest::mouseClick(e.screen->findChild<QAbstractButton *>(QStringLiteral("qvbSave")), Qt::LeftButton);
        QCOMPARE(f.dialogs().titles(), QStringList{QStringLiteral("Invalid Date")});
        QTRY_COMPARE(QApplication::focusWidget(), date);
        QVERIFY(date->isVisible());
        QCOMPARE(e.stored(), e.before);
    }
};

TENMORA_TEST(TestTypedEntrySaves)
#include "tst_TypedEntrySaves.moc"
