#include "tests/saves/EditedScreens.h"
#include "tests/screens/ScreenFixture.h"
#include "tests/support/KeyboardUser.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"

#include "program/export/frmExport.h"
#include "program/session/frmMDI.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <random>

using edited::Screen;
using Press = KeyboardUser::Press;

namespace {

// While one lives the boxes are real ones the keys answer; afterwards any box left is answered
// No (or its only button), so the workstation's teardown never waits on one.
class RealBoxes
{
public:
    RealBoxes() { Dialogs::setResponder({}); }
    ~RealBoxes()
    {
        Dialogs::setResponder([](const Dialogs::Request &r) {
            const bool question = r.buttons == Dialogs::Buttons::YesNo || r.buttons == Dialogs::Buttons::YesNoCancel;
            return Dialogs::Reply{question ? Dialogs::Answer::No : Dialogs::Answer::Ok, {}};
        });
    }
};

// The commands the stream runs from the menus: screens, exports, finders and the window list;
// none that ends the program, changes the user or leaves the main window for another.
const char *const StreamCommands[] = {
    "mnuExportSub0", "mnuExportSub1", "mnuExportSub2", "mnuExportSub3", "mnuExportSub4",
    "mnuTenantSub0", "mnuTenantSub1", "mnuTenantSub10", "mnuApplicantSub0", "mnuApplicantSub2",
    "mnuApplicantSub3", "mnuUnitSub0", "mnuUnitSub2", "mnuPropertySub0", "mnuPropertySub2",
    "mnuPropertySub3", "mnuFileOffers", "mnuFileRents", "mnuFileChargeNew", "mnufileCreditNew",
    "mnuFilePaymentNew", "mnuFilePrepayNew", "mnuFileArrears", "mnuWindowSub0", "mnuWindowSub1",
    "mnuWindowSub4", "mnuOptionsCountry"};

// The menus from the menu bar down to the command, outermost first, and the command's action.
QList<QAction *> menuPath(frmMDI &main, const QString &command)
{
    QList<QAction *> path;
    QAction *action = main.action(command);
    while (action) {
        path.prepend(action);
        QAction *up = nullptr;
        for (QMenu *menu : main.findChildren<QMenu *>()) {
            if (menu->actions().contains(action) && menu->menuAction() != action) {
                up = menu->menuAction();
                break;
            }
        }
        action = up;
    }
    return path;
}

// A keyboard user working through menus: the next keys towards the command, an empty list when
// it is reached (Enter pressed) or cannot be reached.
class MenuWalk
{
public:
    MenuWalk(frmMDI &main, const QString &command) : m_path(menuPath(main, command)) {}

    QList<Press> next()
    {
        if (m_done || m_path.isEmpty() || ++m_steps > 40)
            return {};
        auto *open = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!open) {
            if (m_opened) {
                m_done = true;
                return {};
            }
            m_opened = true;
            const QKeySequence letter = QKeySequence::mnemonic(m_path.first()->text());
            if (letter.isEmpty() || !m_path.first()->isEnabled() || !m_path.first()->isVisible())
                return {};
            return {{letter[0].key(), Qt::AltModifier}};
        }
        QAction *wanted = nullptr;
        for (QAction *step : std::as_const(m_path))
            if (open->actions().contains(step))
                wanted = step;
        if (!wanted || !wanted->isEnabled() || !wanted->isVisible()) {
            m_done = true;
            return {{Qt::Key_Escape, {}}, {Qt::Key_Escape, {}}};
        }
        if (open->activeAction() != wanted)
            return {{Qt::Key_Down, {}}};
        if (wanted->menu())
            return {{Qt::Key_Right, {}}};
        m_done = true;
        return {{Qt::Key_Return, {}}};
    }

private:
    QList<QAction *> m_path;
    bool m_opened = false;
    bool m_done = false;
    int m_steps = 0;
};

// Keys from a seed: menus and commands, typing, moving on, saving, closing, and each box
// answered by one of the keys a user answers boxes with.
class KeyStream
{
public:
    KeyStream(frmMDI &main, unsigned seed, int actions) : m_main(main), m_random(seed), m_left(actions) {}

    QList<Press> next()
    {
        if (KeyboardUser::boxInFront())
            return answer();
        if (m_walk) {
            const QList<Press> keys = m_walk->next();
            if (!keys.isEmpty())
                return keys;
            m_walk.reset();
        }
        if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
            return {{Qt::Key_Escape, {}}};
        if (m_left-- <= 0)
            return {};
        switch (pick(9)) {
        case 0:
        case 1:
        case 2:
            m_walk = std::make_unique<MenuWalk>(m_main, QLatin1String(StreamCommands[pick(std::size(StreamCommands))]));
            return m_walk->next();
        case 3:
        case 4: {
            static const QString typed = QStringLiteral("z9 1/a.0");
            QList<Press> keys;
            for (int n = 1 + pick(4); n > 0; --n) {
                const QChar c = typed.at(pick(typed.size()));
                keys.append(Press{c.isLetter() ? Qt::Key_A + (c.unicode() - 'a') : int(c.unicode()), {}});
            }
            return keys;
        }
        case 5:
            return {{pick(2) ? Qt::Key_Tab : Qt::Key_Backtab, pick(2) ? Qt::NoModifier : Qt::ShiftModifier}};
        case 6:
            return {{Qt::Key_S, Qt::AltModifier}};
        case 7:
            return {{Qt::Key_Tab, Qt::ControlModifier}};
        default:
            return {{pick(2) ? Qt::Key_Escape : Qt::Key_F4, pick(2) ? Qt::NoModifier : Qt::ControlModifier}};
        }
    }

private:
    int pick(std::size_t count) { return int(std::uniform_int_distribution<std::size_t>(0, count - 1)(m_random)); }

    QList<Press> answer()
    {
        switch (pick(6)) {
        case 0: return {{Qt::Key_Y, Qt::AltModifier}};
        case 1: return {{Qt::Key_N, Qt::AltModifier}};
        case 2: return {{Qt::Key_Return, {}}};
        case 3: return {{Qt::Key_Escape, {}}};
        case 4: return {{Qt::Key_Tab, {}}, {Qt::Key_Space, {}}};
        default: return {{Qt::Key_Y, {}}};
        }
    }

    frmMDI &m_main;
    std::mt19937 m_random;
    int m_left;
    std::unique_ptr<MenuWalk> m_walk;
};

}

class TestKeyStream : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A tenant screen with an unsaved edit, and an export opened from the menus by their keys,
    // or the screen's Close pressed by its key just before: the screen asks its question once,
    // stays while its box is open, and Yes saves the edit. The keys act in the order typed.
    void aScreenStaysUnderItsOwnQuestion_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<bool>("closeFirst");
        for (const QString &backend : TestDatabase::backends()) {
            QTest::addRow("%s, menus first", qPrintable(backend)) << backend << false;
            QTest::addRow("%s, Close first", qPrintable(backend)) << backend << true;
        }
    }
    void aScreenStaysUnderItsOwnQuestion()
    {
        QFETCH(QString, backend);
        QFETCH(bool, closeFirst);
        ScreenFixture f(backend);
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        edited::Entry e = edited::make(f, Screen::Tenant);
        QVERIFY(e.screen);
        QWidget *phone = e.screen->findChild<QWidget *>(QStringLiteral("mebPhone1"));
        QVERIFY(phone);
        QTest::mouseClick(phone, Qt::LeftButton);
        QTRY_COMPARE(QApplication::focusWidget(), phone);

        RealBoxes real;
        KeyboardUser user;
        if (closeFirst) {
            user.alt(Qt::Key_L);
        } else {
            user.alt(Qt::Key_C);
            user.alt(Qt::Key_W);
        }
        user.alt(Qt::Key_X);
        user.press(Qt::Key_Return);
        // The question's Yes, its button in front.
        user.press(Qt::Key_Return);
        QVERIFY(user.play());

        QCOMPARE(user.boxes(), QStringList{QStringLiteral("Save Changes")});
        QCOMPARE(e.stored(), e.typed);
        // Close clicked by its key at once: its question takes the keys typed after it, and Yes
        // saves and closes the screen; the menu's key went to the question, so no export opened.
        QCOMPARE(!e.screen, closeFirst);
        QCOMPARE(f.mainWindow().mdiArea()->findChild<ledgerexport::frmExport *>() != nullptr, !closeFirst);
    }

    // Streams of keys from fixed seeds over a screen with an unsaved edit: menus, windows and
    // exports opened, boxes answered, saves and closes, and the program is still there.
    void keyStreamsEndWithTheProgramStanding_data()
    {
        QTest::addColumn<int>("screen");
        QTest::addColumn<unsigned>("seed");
        const Screen screens[] = {Screen::Tenant, Screen::ApplicantName, Screen::Property, Screen::Unit,
                                  Screen::Charge, Screen::Payment};
        for (unsigned seed = 1; seed <= 18; ++seed) {
            const Screen screen = screens[seed % std::size(screens)];
            QTest::addRow("%s, seed %u", edited::name(screen), seed) << int(screen) << seed;
        }
    }
    void keyStreamsEndWithTheProgramStanding()
    {
        QFETCH(int, screen);
        QFETCH(unsigned, seed);
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        edited::Entry e = edited::make(f, Screen(screen));
        QVERIFY(e.screen);
        const QPointer<frmMDI> main = &f.mainWindow();

        RealBoxes real;
        KeyboardUser user;
        KeyStream stream(*main, seed, 30);
        user.whenIdle([&stream] { return stream.next(); });
        QVERIFY(user.play(90000));
        QVERIFY(main);
        QCOMPARE(f.programEnds(), 0);
    }
};

TENMORA_TEST(TestKeyStream)
#include "tst_KeyStream.moc"
