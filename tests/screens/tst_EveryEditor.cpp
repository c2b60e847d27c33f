#include "tests/screens/DocumentWalk.h"
#include "tests/screens/EditorWalk.h"
#include "tests/screens/GridKeyWalk.h"
#include "tests/screens/KeyboardWalk.h"
#include "tests/screens/RefusalWalk.h"
#include "tests/screens/ScreenFixture.h"
#include "tests/screens/ScreenTable.h"
#include "tests/database/DatabaseTestSupport.h"
#include "tests/support/AccountingTestCompany.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"
#include "tests/tenants/TenantTestSupport.h"

#include "configure/OptionalFieldRules.h"
#include "platform/data/Connection.h"
#include "platform/types/Currency.h"
#include "platform/ui/FlexGrid.h"
#include "program/session/frmMDI.h"
#include "program/session/frmPassword.h"
#include "program/properties/OptionalFieldValues.h"
#include "program/session/modDefaults.h"
#include "program/tenants/TenancyStore.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <functional>

// Every window of the screen table, walked with the rules every box and grid cell keeps: a key
// typed is an edit, every save takes what is still being typed, one question per close, and a
// refused entry keeps the focus where the user sees it. A new window joins by its row there.

using walk::Kind;

namespace everyeditor {

// How the save starts with the cursor still in what was typed: a window with a Save of its own
// by it, one without by leaving the cell, which stores it. File > Exit ends the program: it comes last.
enum class Road { SaveButton, AltKey, TabKey, EnterKey, ClickElsewhere, CloseBoxYes, ChangeOfUserYes, FileExitYes };

const char *roadName(Road road)
{
    switch (road) {
    case Road::SaveButton: return "Save clicked";
    case Road::AltKey: return "its Alt key";
    case Road::TabKey: return "Tab";
    case Road::EnterKey: return "Enter";
    case Road::ClickElsewhere: return "a click on another cell";
    case Road::CloseBoxYes: return "close box, Yes";
    case Road::FileExitYes: return "File > Exit, Yes";
    case Road::ChangeOfUserYes: return "a change of user, Yes";
    }
    return "";
}

bool closes(Road road) { return road == Road::CloseBoxYes || road == Road::ChangeOfUserYes || road == Road::FileExitYes; }
bool leavesTheCell(Road road) { return road == Road::TabKey || road == Road::EnterKey || road == Road::ClickElsewhere; }

// Whether the road stores in the window: by its Save (or the buttons it stores by), by its close
// question; or, where the window has neither, by leaving the cell typed in, however it is left.
bool roadOf(Road road, Kind kind, const QList<QAbstractButton *> &stores, bool asks)
{
    if (stores.isEmpty())
        return walk::isCell(kind) && !(road == Road::SaveButton || road == Road::AltKey);
    return !leavesTheCell(road) && (!closes(road) || asks);
}

QString boxes(ScreenFixture &f)
{
    QStringList shown;
    for (const Dialogs::Request &r : f.dialogs().shown())
        shown << r.title + QStringLiteral(": ") + r.text;
    return shown.join(QStringLiteral(" | "));
}

// The signed-on user signs on again from the File menu's window.
void changeUser(ScreenFixture &f)
{
    f.mainWindow().runCommand(QStringLiteral("mnuFileLogin"));
    if (frmPassword *login = frmPassword::instance()) {
        QTest::keyClicks(login->findChild<QLineEdit *>(QStringLiteral("txtUser")), f.userId());
        QTest::keyClicks(login->findChild<QLineEdit *>(QStringLiteral("txtPassword")), AccountingTestCompany::password());
        QTest::mouseClick(login->findChild<QAbstractButton *>(QStringLiteral("qvbOK")), Qt::LeftButton);
    }
    // Signed on, the user comes back to the main window.
    f.mainWindow().activateWindow();
    if (!QTest::qWaitForWindowActive(&f.mainWindow(), 1000))
        qWarning("the main window is not active after signing on");
}

// Starts the save; what went wrong on the way, or nothing.
QString startSave(ScreenFixture &f, Road road, const OpenedScreen &o, const QList<QAbstractButton *> &stores,
                  const walk::Typed &typed)
{
    QString fault;
    QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : o.form;
    switch (road) {
    case Road::TabKey:
        QTest::keyClick(focus, Qt::Key_Tab);
        break;
    case Road::EnterKey:
        QTest::keyClick(focus, Qt::Key_Return);
        break;
    case Road::ClickElsewhere:
        if (auto *grid = o.form->findChild<FlexGrid *>(typed.name)) {
            const int column = typed.column == 0 ? 1 : 0;
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(typed.row, column)).center());
        }
        break;
    case Road::SaveButton:
    case Road::AltKey:
        // Each button in turn, as the user presses it once the one before has done its work.
        for (QAbstractButton *save : stores) {
            if (!save->isEnabled()) {
                fault = QStringLiteral("%1 is off").arg(save->objectName());
                break;
            }
            if (road == Road::SaveButton) {
                QTest::mouseClick(save, Qt::LeftButton);
                continue;
            }
            if (!QApplication::focusWidget())
                fault = QStringLiteral("the focus left the window as it was typed in");
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : o.form,
                            QKeySequence::mnemonic(save->text())[0].key(), Qt::AltModifier);
            // The button's key presses it for a moment before it clicks.
            QTest::qWait(300);
        }
        break;
    case Road::CloseBoxYes:
        f.dialogs().answer(Dialogs::Answer::Yes);
        o.window->close();
        break;
    case Road::FileExitYes:
        f.dialogs().answer(Dialogs::Answer::Yes);
        f.mainWindow().runCommand(QStringLiteral("mnuFileExit"));
        break;
    case Road::ChangeOfUserYes:
        f.dialogs().answer(Dialogs::Answer::Yes);
        changeUser(f);
        break;
    }
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return fault;
}

// Whether the focus is in `editor` and the user can see it: its page in front, nothing hiding it.
QString focusFault(QWidget *editor)
{
    QTest::qWait(20);
    QWidget *focus = QApplication::focusWidget();
    if (!editor)
        return QStringLiteral("the refused box is gone");
    if (!editor->isVisible())
        return QStringLiteral("the refused box %1 is out of sight").arg(editor->objectName());
    if (focus != editor)
        return QStringLiteral("the focus is in %1, not in the refused box %2")
            .arg(focus ? focus->objectName() + QStringLiteral(" (") + focus->metaObject()->className() + QLatin1Char(')')
                       : QStringLiteral("nothing"),
                 editor->objectName());
    return {};
}

// Closes a window still open, its question (if any) answered No.
void closeUnsaved(ScreenFixture &f, const QPointer<QWidget> &window)
{
    if (window && window->isVisible()) {
        f.dialogs().answer(Dialogs::Answer::No);
        window->close();
        QApplication::processEvents();
    }
    // Gone before the next open looks for a window of its kind.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    f.dialogs().clear();
    f.dialogs().dropAnswers();
}

// Optional fields of properties and units of every kind the setup offers (each data type, a
// Yes/No and a dual one), defined by the setup's own write; the list ones list notice types.
bool seedOptionalFields(data::Connection &c)
{
    struct Field
    {
        const char *name;
        int fieldType;
        int dataType;
    };
    using namespace properties;
    static const Field fields[] = {{"Colour", ofData, odText},       {"Inspected", ofData, odDate},
                                   {"Notice", ofData, odList},       {"Rooms", ofData, odNumber},
                                   {"Ratio", ofData, odDecimal},     {"Deposit", ofData, odMonetary},
                                   {"Pets", ofYesNo, odText},        {"Parking", ofDual, odText},
                                   // A list last too: Down on the grid's last row keeps its choice.
                                   {"Keys", ofData, odList}};
    static const int noticeTypes = 19;
    for (int table : {optfields::eOFProperty, optfields::eOFUnit}) {
        // Ten apart: an order the walk types into the first field (under 20) keeps it first.
        int order = 0;
        for (const Field &field : fields) {
            optfields::OptionalFieldRow row = optfields::newRow(table, order += 10);
            row.Name = QLatin1String(field.name);
            optfields::setFieldType(row, field.fieldType);
            optfields::setDataType(row, field.dataType);
            if (field.dataType == odList)
                row.optList = noticeTypes;
            if (!optfields::write(c, row))
                return false;
        }
    }
    return true;
}

// A tenancy whose property, unit and applicant hold what their screens require, so the record
// screens show a record that can be saved; the optional fields its property and unit show, and
// notice types to choose from.
bool seedTenancy(data::Connection &c)
{
    const auto option = [&c](const char *table, const char *name) {
        return dbtest::insertRow(c, QLatin1String(table), {{QStringLiteral("Code"), QLatin1String(name).left(3)},
                                                           {QStringLiteral("Name"), QLatin1String(name)}});
    };
    const int address = dbtest::insertRow(c, QStringLiteral("Address"),
                                          {{QStringLiteral("Street1"), QStringLiteral("12 Birch Road")},
                                           {QStringLiteral("City_ID"), option("City", "Halden")},
                                           {QStringLiteral("Province_ID"), option("Province", "Ontario")}});
    const tenanttest::Home home = tenanttest::home(c, QStringLiteral("P100"), QStringLiteral("101"));
    const tenanttest::Tenancy tenancy =
        tenanttest::addTenancy(c, home.unitId, walk::seededTenant(), QStringLiteral("Lee"), QStringLiteral("Ann"));
    const QDateTime applied(QDate(2026, 3, 2), QTime(9, 30));
    return tenancy.tenantId > 0
        && c.execute(QStringLiteral("UPDATE [Property] SET [Address_ID] = ? WHERE [ID] = ?;"), {address, home.propertyId}, nullptr)
        && c.execute(QStringLiteral("UPDATE [Unit] SET [UnitType_ID] = ?, [RentalType_ID] = ? WHERE [ID] = ?;"),
                     {option("UnitType", "Apartment"), option("RentalType", "Market"), home.unitId}, nullptr)
        && c.execute(QStringLiteral("UPDATE [Applicant] SET [AppDate] = ?, [AppTime] = ? WHERE [ID] = ?;"),
                     {applied, applied, tenancy.applicantId}, nullptr)
        && option("NoticeType", "Entry") > 0 && option("NoticeType", "Vacate") > 0 && seedOptionalFields(c);
}

// The payment types the tenant pays by automatically (pre-authorised, post-dated cheques), and a
// plan of the walk's tenant paid so, whose amount and dates are then open to typing.
bool seedPaymentPlan(data::Connection &c)
{
    const int pap = dbtest::optionRow(c, QStringLiteral("PaymentType"), QStringLiteral("PAP"), QStringLiteral("Pre-Authorised"));
    const int pdc = dbtest::optionRow(c, QStringLiteral("PaymentType"), QStringLiteral("PDC"), QStringLiteral("Post-Dated"));
    if (pap <= 0 || pdc <= 0
        || !dbtest::exec(c, QStringLiteral("UPDATE [Defaults] SET [P_PAPPayment_ID] = ?, [P_PDCPayment_ID] = ? WHERE [ID] = 1;"),
                         {pap, pdc}))
        return false;
    // The screen reads the company's defaults as the program loaded them.
    Get_Defaults();
    const walk::SeededTenancy tenancy = walk::seededTenancy(c);
    tenants::PaymentRow row;
    row.PaymentType_ID = pap;
    row.DueDay = 1;
    row.PayDay = 1;
    row.Amount = Currency::parse(QStringLiteral("650"), QLocale::c()).value_or(Currency());
    row.StartDate = QDate(2026, 1, 1);
    return tenants::insertPaymentRow(c, tenancy.tenantId, tenancy.unitId, &row);
}

// What a record screen needs to show every grid it has with a row: the tenant's payment plan,
// the applicant's offer.
bool seedRecordScreen(data::Connection &c, const QString &screen)
{
    if (screen == QLatin1String("frmTenant"))
        return seedPaymentPlan(c);
    // The offer is the walk's applicant's, the one the screen shows first.
    if (screen == QLatin1String("frmApplicant"))
        return walk::seedOffer(c, dbtest::scalar(c, QStringLiteral("SELECT MIN([ID]) FROM [Applicant];")).toInt());
    return true;
}

// The walks' company for the window: the tenancy, and what the window's record screen shows.
bool seedWalk(data::Connection &c, const QString &screen)
{
    return seedTenancy(c) && seedRecordScreen(c, screen);
}

// What the window shows of the walk's company: a tenancy and its records, the documents or
// add-ons the window lists.
bool seedFor(data::Connection &c, const QString &screen)
{
    return seedWalk(c, screen) && (!walk::storesDocuments(screen) || walk::seedDocuments(c, screen)) && walk::seedAddOns(c, screen);
}

// The window opened on its first record, its grids walked by `walkOver`; the faults seen, and
// how many cells the walk tried.
QStringList walkGrids(ScreenFixture &f, const ScreenRow &screen,
                      const std::function<QStringList(QWidget &, int *)> &walkOver, int *cells)
{
    QStringList faults;
    screen.open(f, [&](const OpenedScreen &o) {
        if (!o.form)
            return;
        const QPointer<QWidget> window(o.window);
        walk::pickFirstRecord(*o.form);
        f.dialogs().clear();
        faults = walkOver(*o.form, cells);
        if (f.dialogs().count() > 0)
            faults << QStringLiteral("the keys showed: ") + boxes(f);
        closeUnsaved(f, window);
    });
    return faults;
}

// The window of the test's row, on the row's backend, its grids walked by `walkOver`; skipped
// as `none` says where the walk found no cell to try.
void checkGrids(const std::function<QStringList(QWidget &, int *)> &walkOver, const char *none)
{
    QFETCH(QString, backend);
    QFETCH(int, row);
    const ScreenRow &screen = screenTable().at(row);
    ScreenFixture f(backend);
    QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
    QVERIFY(seedFor(f.connection(), screen.name));
    int cells = 0;
    const QStringList faults = walkGrids(f, screen, walkOver, &cells);
    QVERIFY2(faults.isEmpty(), qPrintable(screen.name + QStringLiteral(":\n    ") + faults.join(QStringLiteral("\n    "))));
    if (cells == 0)
        QSKIP(none);
}

// A value typed in the window's first editor of the kind, the cursor still in it: Save is on,
// and whatever starts the save (Save, its Alt key, the close box, a change of user or File >
// Exit answered Yes) stores it, asking its one question on the way when it closes; the window
// opened again shows what was stored. The faults seen, one a line.
QStringList walkKind(ScreenFixture &f, const ScreenRow &screen, Kind kind, int nth, const QString &freeUnit, bool *opened,
                     bool *typedAny)
{
    QStringList faults;
    int turn = 0;
    // Once typed on a road, the kind is there on every later road of the window: none passed over.
    bool typedBefore = false;
    for (Road road : {Road::SaveButton, Road::AltKey, Road::TabKey, Road::EnterKey, Road::ClickElsewhere, Road::CloseBoxYes,
                      Road::ChangeOfUserYes, Road::FileExitYes}) {
        if ((road == Road::FileExitYes || road == Road::ChangeOfUserYes) && !(screen.traits & InWorkspace))
            continue;
        const walk::OnClose onClose = walk::onClose(screen.name);
        if (closes(road) && onClose == walk::OnClose::DropsUnasked)
            continue;
        const QString prefix = QString::fromLatin1(roadName(road)) + QStringLiteral(": ");
        walk::Typed typed;
        bool saved = false;
        QPointer<QWidget> shown;
        screen.open(f, [&](const OpenedScreen &o) {
            if (!o.form)
                return;
            *opened = true;
            shown = o.window;
            f.dialogs().clear();
            f.dialogs().dropAnswers();
            // A record screen shows the record that is read back afterwards.
            walk::pickFirstRecord(*o.form);
            walk::startDocument(*o.form, screen.name, kind);
            if (!freeUnit.isEmpty())
                walk::chooseDestination(*o.form, freeUnit);
            QAbstractButton *save = walk::saveButton(*o.form, screen.name);
            const QList<QAbstractButton *> stores = save ? QList<QAbstractButton *>{save} : walk::storingButtons(*o.form, screen.name);
            const bool asksOnClose = save && walk::asksToSave(*o.form);
            if (!roadOf(road, kind, stores, asksOnClose))
                return;
            typed = walk::typeIn(*o.form, kind, ++turn, nth);
            if (!typed.isValid()) {
                if (typedBefore)
                    faults << prefix + QStringLiteral("nothing of the kind to type in, though an earlier road typed in one");
                return;
            }
            typedBefore = true;
            *typedAny = true;
            if (!stores.isEmpty() && !stores.first()->isEnabled())
                faults << prefix + QStringLiteral("%1 is off after a key typed in %2").arg(stores.first()->objectName(), typed.where());
            // A tick is the window's own value; its Save and its question show the edit.
            if (auto *grid = walk::isCell(kind) && kind != Kind::CheckCell ? o.form->findChild<FlexGrid *>(typed.name) : nullptr;
                grid && !grid->hasChanges())
                faults << prefix + QStringLiteral("the key typed in %1 is no edit of its grid").arg(typed.where());
            if (!f.dialogs().shown().isEmpty())
                faults << prefix + QStringLiteral("typing showed: ") + boxes(f);
            f.dialogs().clear();
            const QPointer<QWidget> window(o.window);
            if (const QString fault = startSave(f, road, o, stores, typed); !fault.isEmpty())
                faults << prefix + fault;
            // A move says it is done; a close asks its one question, where the window has a Save to ask for.
            const int expected = (closes(road) && asksOnClose && onClose == walk::OnClose::Asks ? 1 : 0)
                + (walk::movesTenancies(screen.name) ? 1 : 0);
            if (f.dialogs().count() != expected)
                faults << prefix + QStringLiteral("%1 box(es) where %2 was meant, typed in %3: %4")
                                       .arg(f.dialogs().count()).arg(expected).arg(typed.where(), boxes(f));
            if (closes(road) && window && window->isVisible())
                faults << prefix + QStringLiteral("the window stayed open, typed in %1").arg(typed.where());
            saved = true;
            // Saved: closing now asks nothing.
            if (window && window->isVisible()) {
                f.dialogs().clear();
                f.dialogs().answer(Dialogs::Answer::No);
                const bool asks = walk::asksToSave(*o.form);
                window->close();
                if (f.dialogs().count() > 0 && asks)
                    faults << prefix + QStringLiteral("closing after the save still asks: ") + boxes(f);
                f.dialogs().clear();
                f.dialogs().dropAnswers();
            }
        });
        // A window with nothing typed is closed too: the next open must find only its own.
        closeUnsaved(f, shown);
        if (!saved)
            continue;
        QApplication::processEvents();
        if (road == Road::FileExitYes && !f.startAgain())
            faults << prefix + QStringLiteral("the program could not start again");
        if (walk::storesDocuments(screen.name)) {
            // Opened again it shows a new entry: the document it stored holds the value.
            const QString stored = walk::storedDocument(f.connection(), screen.name, typed);
            const QString expected = kind == Kind::Combo && !typed.choice.isEmpty() ? typed.choice : typed.expected;
            if (stored != expected)
                faults << prefix + QStringLiteral("typed \"%1\" in %2, the document stored holds \"%3\", not \"%4\"")
                                       .arg(typed.text, typed.where(), stored, expected);
            continue;
        }
        // The window opened again shows what was stored.
        QString stored = QStringLiteral("(not reopened)");
        screen.open(f, [&](const OpenedScreen &o) {
            if (!o.form)
                return;
            walk::pickFirstRecord(*o.form);
            stored = typed.readBack(*o.form);
            closeUnsaved(f, o.window);
        });
        if (stored != typed.expected)
            faults << prefix + QStringLiteral("typed \"%1\" in %2, the window opened again shows \"%3\"")
                                   .arg(typed.text, typed.where(), stored);
    }
    return faults;
}

// What the walks of a window need: a tenancy, the window's own record, its documents and add-ons,
// and for a window that moves tenancies a free unit, whose number is given.
bool seedForWalk(ScreenFixture &f, const ScreenRow &screen, QString *freeUnit)
{
    if (!seedFor(f.connection(), screen.name))
        return false;
    *freeUnit = walk::movesTenancies(screen.name) ? walk::seedFreeUnit(f.connection()) : QString();
    return true;
}

// The window opened afresh, each of its boxes and cells that refuse the entry refused in turn and
// followed by the user's move. A record screen shows its first record; a document's entry is
// started, its owed rows ticked, so its amounts are open.
walk::Refusals refuseInWindow(ScreenFixture &f, const ScreenRow &screen, const QString &freeUnit, walk::After after,
                              walk::Entry entry)
{
    walk::Refusals all;
    screen.open(f, [&](const OpenedScreen &o) {
        if (!o.form)
            return;
        const QPointer<QWidget> window(o.window);
        walk::pickFirstRecord(*o.form);
        walk::startDocument(*o.form, screen.name, Kind::AmountCell);
        if (!freeUnit.isEmpty())
            walk::chooseDestination(*o.form, freeUnit);
        const walk::Refusals seen = walk::refuseEach(f, o, after, screen.name, entry);
        all.faults << seen.faults;
        all.refusing += seen.refusing;
        all.tried += seen.tried;
        closeUnsaved(f, window);
    });
    return all;
}

// Each kind of editor is walked in a row of its own: a whole window in one row takes too long
// under the sanitizers. A tenant's notice counts only once its type (a drop-down cell) is chosen,
// so the tenant's other kinds of cell find a notice with its type, as the drop-down cells leave it.
bool seedForKind(data::Connection &c, const QString &screen, Kind kind)
{
    if (screen != QLatin1String("frmTenant") || !walk::isCell(kind) || kind == Kind::DropCell)
        return true;
    const walk::SeededTenancy tenancy = walk::seededTenancy(c);
    tenants::NoticeInfo notice = tenants::newNotice(tenancy.tenantId, tenancy.unitId, QDate(2026, 3, 2));
    notice.NoticeType_ID = dbtest::scalar(c, QStringLiteral("SELECT MIN([ID]) FROM [NoticeType];")).toInt();
    return tenants::storeNotice(c, &notice);
}

// The kinds each typing row of a window walks, in turn. A scale's and a move's later cells build
// on the rows their earlier cells store: their cells are walked together, in one row.
std::vector<std::vector<Kind>> kindParts(const QString &screen)
{
    const bool cellsInTurn = screen == QLatin1String("frmScale") || screen == QLatin1String("frmMoveTenant");
    std::vector<std::vector<Kind>> parts;
    std::vector<Kind> cells;
    for (Kind kind : walk::kinds()) {
        if (cellsInTurn && walk::isCell(kind))
            cells.push_back(kind);
        else
            parts.push_back({kind});
    }
    if (!cells.empty())
        parts.push_back(cells);
    return parts;
}

QString partName(const std::vector<Kind> &part)
{
    return part.size() == 1 ? QString::fromLatin1(walk::kindName(part.front())) : QStringLiteral("grid cells");
}

// Boxes raised over another window than the one they belong to, or over none: each box shown
// since the window began to open stands over it, or over a window of its own opened from it.
QStringList boxesOffTheWindow(ScreenFixture &f, const QWidget *window)
{
    QStringList faults;
    for (const Dialogs::Request &r : f.dialogs().shown()) {
        const QWidget *parent = r.parent.data();
        if (!parent)
            faults << QStringLiteral("the box \"%1\" is raised over no window").arg(r.title);
        else if (parent != window && !window->isAncestorOf(parent)
                 && (parent->window() == window->window() || qobject_cast<const QMainWindow *>(parent->window())))
            faults << QStringLiteral("the box \"%1\" is raised over %2, not over its window")
                          .arg(r.title, parent->objectName().isEmpty() ? QString::fromLatin1(parent->metaObject()->className())
                                                                       : parent->objectName());
    }
    return faults;
}

// A row a window of the screen table, on each backend; with `byKind`, a row a part of its kinds.
void screenRows(bool byKind = false)
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("part");
    const std::vector<ScreenRow> &table = screenTable();
    for (const QString &backend : TestDatabase::backends()) {
        for (int row = 0; row < int(table.size()); ++row) {
            const QString &name = table.at(row).name;
            if (!byKind) {
                QTest::addRow("%s, %s", qPrintable(backend), qPrintable(name)) << backend << row << 0;
                continue;
            }
            const std::vector<std::vector<Kind>> parts = kindParts(name);
            for (int part = 0; part < int(parts.size()); ++part)
                QTest::addRow("%s, %s, %s", qPrintable(backend), qPrintable(name), qPrintable(partName(parts.at(size_t(part)))))
                    << backend << row << part;
        }
    }
}

}

using namespace everyeditor;

class TestEveryEditor : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void typedIsSaved_data()
    {
        screenRows(true);
    }
    // One kind of editor of the window a row: a text box, a date box, a number box, a drop-down,
    // a check box, or a grid's drop-down, text, date, amount or check cell (or its cells in turn).
    void typedIsSaved()
    {
        QFETCH(QString, backend);
        QFETCH(int, row);
        QFETCH(int, part);
        const ScreenRow &screen = screenTable().at(row);
        ScreenFixture f(backend);
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        QString freeUnit;
        QVERIFY(seedForWalk(f, screen, &freeUnit));
        bool opened = false;
        bool typedAny = false;
        QStringList faults;
        const std::vector<Kind> kinds = kindParts(screen.name).at(size_t(part));
        QVERIFY(seedForKind(f.connection(), screen.name, kinds.front()));
        // The kind on each page of the window (a box), or in each grid (a cell), in turn.
        for (Kind kind : kinds) {
            for (int nth = 0;; ++nth) {
                bool typed = false;
                for (const QString &fault : walkKind(f, screen, kind, nth, freeUnit, &opened, &typed))
                    faults << QString::fromLatin1(walk::kindName(kind)) + QStringLiteral(", ") + fault;
                typedAny = typedAny || typed;
                if (!typed)
                    break;
            }
        }
        QVERIFY2(opened, qPrintable(screen.name + QStringLiteral(" did not open")));
        QVERIFY2(faults.isEmpty(), qPrintable(screen.name + QStringLiteral(":\n    ") + faults.join(QStringLiteral("\n    "))));
        if (!typedAny)
            QSKIP("nothing to type into and save");
    }

    void everyPartByKeys_data()
    {
        screenRows();
    }
    // Every page, grid and enabled button of the window reached by keys alone, a key typed on a
    // grid's cell with no editor changing nothing; every box on the way raised over the window.
    void everyPartByKeys()
    {
        QFETCH(QString, backend);
        QFETCH(int, row);
        const ScreenRow &screen = screenTable().at(row);
        ScreenFixture f(backend);
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        QVERIFY(seedWalk(f.connection(), screen.name));
        QStringList faults;
        bool opened = false;
        f.dialogs().clear();
        screen.open(f, [&](const OpenedScreen &o) {
            opened = o.form != nullptr;
            if (!opened)
                return;
            const QPointer<QWidget> window(o.window);
            walk::pickFirstRecord(*o.form);
            faults << keywalk::walk(*o.form) << boxesOffTheWindow(f, o.window);
            closeUnsaved(f, window);
        });
        QVERIFY2(opened, qPrintable(screen.name + QStringLiteral(" did not open")));
        // Still open: Tab past the tenant's rent schedule goes on to the move-out date, so Rent
        // Details beside the grid is reached by no key.
        if (screen.name == QLatin1String("frmTenant"))
            QEXPECT_FAIL("", "Rent Details is passed over by Tab out of the rent schedule", Continue);
        QVERIFY2(faults.isEmpty(), qPrintable(screen.name + QStringLiteral(":\n    ") + faults.join(QStringLiteral("\n    "))));
    }

    void refusedKeepsTheFocus_data()
    {
        screenRows();
    }
    // A date no calendar has, typed in the window's first date box, then a tab clicked, a menu
    // opened, the window closed (Yes, save) and Save clicked: each refusal one box, and after
    // each the focus is back in the box, which the user can see. Then every date and amount box
    // refused in turn, each followed by one of those moves (the menu by its Alt key).
    void refusedKeepsTheFocus()
    {
        QFETCH(QString, backend);
        QFETCH(int, row);
        const ScreenRow &screen = screenTable().at(row);
        ScreenFixture f(backend);
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        QString freeUnit;
        QVERIFY(seedForWalk(f, screen, &freeUnit));
        QStringList faults;
        bool dated = false;
        screen.open(f, [&](const OpenedScreen &o) {
            if (!o.form)
                return;
            const QPointer<QWidget> window(o.window);
            if (!walk::pickFirstRecord(*o.form) && !walk::chooseDestination(*o.form, freeUnit))
                walk::nameTheTenant(*o.form);
            QLineEdit *date = walk::firstDateBox(*o.form);
            if (!date) {
                closeUnsaved(f, window);
                return;
            }
            dated = true;
            const QPointer<QLineEdit> box(date);
            f.dialogs().clear();
            walk::typeInto(date, QStringLiteral("Quinn"));
            const auto step = [&](const QString &what, int most) {
                if (f.dialogs().count() > most)
                    faults << what + QStringLiteral(": %1 boxes: %2").arg(f.dialogs().count()).arg(boxes(f));
                if (const QString fault = focusFault(box); !fault.isEmpty())
                    faults << what + QStringLiteral(": ") + fault;
                f.dialogs().clear();
            };
            QTabWidget *tabs = nullptr;
            if (const int other = walk::otherTab(date, &tabs); other >= 0) {
                QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(other).center());
                step(QStringLiteral("a tab clicked"), 1);
            }
            if (o.window->parentWidget() && box) {
                // A menu of the main window opened and closed again runs no check.
                QMenuBar *bar = f.mainWindow().menuBar();
                if (QMenu *menu = bar && !bar->actions().isEmpty() ? bar->actions().first()->menu() : nullptr) {
                    menu->popup(bar->mapToGlobal(bar->actionGeometry(bar->actions().first()).bottomLeft()));
                    QTest::qWait(20);
                    menu->close();
                    QTest::qWait(20);
                    step(QStringLiteral("a menu opened"), 0);
                }
            }
            if (walk::asksToSave(*o.form) && box && window) {
                f.dialogs().answer(Dialogs::Answer::Yes);
                window->close();
                QApplication::processEvents();
                if (!window || !window->isVisible())
                    faults << QStringLiteral("closed with the refused entry saved or dropped: ") + boxes(f);
                else
                    step(QStringLiteral("closed, Yes"), 2);
            }
            if (QAbstractButton *save = box && window && window->isVisible() ? walk::saveButton(*o.form, screen.name) : nullptr;
                save && save->isEnabled()) {
                QTest::mouseClick(save, Qt::LeftButton);
                if (window && window->isVisible())
                    step(QStringLiteral("Save clicked"), 1);
            }
            if (box)
                box->clear();
            closeUnsaved(f, window);
        });
        // Then each date and amount box of the window in turn, refused and followed by one move,
        // the window opened afresh for each. The menu bar is there under every window of the
        // program for its Alt keys: it comes last.
        int refusing = 0;
        for (walk::After after : {walk::After::OtherTab, walk::After::CloseBox, walk::After::Save, walk::After::MenuKey}) {
            if (after == walk::After::MenuKey)
                f.mainWindow();
            const walk::Refusals seen = refuseInWindow(f, screen, freeUnit, after, walk::Entry::Unreadable);
            faults << seen.faults;
            refusing += seen.refusing;
        }
        QVERIFY2(faults.isEmpty(), qPrintable(screen.name + QStringLiteral(":\n    ") + faults.join(QStringLiteral("\n    "))));
        if (!dated && refusing == 0)
            QSKIP("no date or amount box of the window refuses an entry");
    }

    void aKeyOnACellWithoutEditorDoesNothing_data()
    {
        screenRows();
    }
    // A letter or digit typed on each cell of the window's grids that has no editor (a fixed
    // column, every cell of a list shown for reading) changes no cell, leaves the current cell
    // where it is and opens no editor: no grid searches for a cell starting with the key.
    void aKeyOnACellWithoutEditorDoesNothing()
    {
        checkGrids(walk::typeOnFixedCells, "no grid cell without an editor");
    }

    void arrowsAtAGridsEndsChangeNothing_data()
    {
        screenRows();
    }
    // Down on the last row and Up on the first of each drop-down cell of the window's grids,
    // its editor open, leave its choice and the cell as they were and the grid without an edit.
    void arrowsAtAGridsEndsChangeNothing()
    {
        checkGrids(walk::arrowsAtTheEnds, "no drop-down cell in a grid");
    }

    void tooLargeAnAmountIsRefused_data()
    {
        screenRows();
    }
    // A cent beyond 999,999,999.99 typed in each amount box and amount cell of the window, then
    // Save (a cell left where the window has none): refused by the box that refuses any amount it
    // cannot read, the cell as it was, nothing stored, and the user back in the box.
    void tooLargeAnAmountIsRefused()
    {
        QFETCH(QString, backend);
        QFETCH(int, row);
        const ScreenRow &screen = screenTable().at(row);
        ScreenFixture f(backend);
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        QString freeUnit;
        QVERIFY(seedForWalk(f, screen, &freeUnit));
        const walk::Refusals seen = refuseInWindow(f, screen, freeUnit, walk::After::Save, walk::Entry::TooLarge);
        QVERIFY2(seen.faults.isEmpty(),
                 qPrintable(screen.name + QStringLiteral(":\n    ") + seen.faults.join(QStringLiteral("\n    "))));
        if (seen.refusing == 0)
            QSKIP("no amount box or amount cell in the window");
    }
};

TENMORA_TEST(TestEveryEditor)
#include "tst_EveryEditor.moc"
