/*
 * Checks one promise across six configuration dialogs: text still being typed when a save starts
 * is what gets stored. For each combination of database backend, dialog and way of saving, make
 * opens the dialog on a stored row, types into a box without leaving it, and returns a Typed
 * record with the save button, the query to read back and the expected text. The test then starts
 * the save, checks which message boxes appeared, and compares the stored value. A new dialog needs
 * a Dialog value, a name, a case in make and a place in the data loop.
 */
#include "configure/ScaleRules.h"
#include "configure/SecurityRules.h"
#include "configure/frmAutoNum.h"
#include "configure/frmIncome.h"
#include "configure/frmOptFields.h"
#include "configure/frmProrated.h"
#include "configure/frmScale.h"
#include "configure/frmSecurity.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/FlexGrid.h"
#include "tests/configure-tables/TablesFixture.h"
#include "tests/support/TestRegistry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>

namespace {

// The configuration dialogs that store typed values, each opened on a stored row whose last
// box (a grid cell with its editor still open, or a plain box) is being typed in.
enum class Dialog { IncomeFields, Scale, Prorated, OptionalFields, Users, AutoNumbers };

// The names go into the test row names. There is no default case, so a compiler can warn when a
// new enum value is not handled; the final return covers values outside the enum.
const char *dialogName(Dialog dialog)
{
    switch (dialog) {
    case Dialog::IncomeFields: return "income fields";
    case Dialog::Scale: return "scales";
    case Dialog::Prorated: return "prorated charges";
    case Dialog::OptionalFields: return "optional fields";
    case Dialog::Users: return "user setup";
    case Dialog::AutoNumbers: return "automatic numbering";
    }
    return "";
}

// The ways a save starts with the cursor still in the box.
enum class Road { Button, AltKey, CloseButton, CloseAltKey, CloseBox };

const char *roadName(Road road)
{
    switch (road) {
    case Road::Button: return "Save clicked";
    case Road::AltKey: return "its Alt key";
    case Road::CloseButton: return "Close clicked";
    case Road::CloseAltKey: return "Close's Alt key";
    case Road::CloseBox: return "close box";
    }
    return "";
}

// All that the test needs to know about one opened dialog. The defaults fit a dialog saved by
// qvbSave with Alt+S and closed without a question; make overrides them where a dialog differs.
struct Typed
{
    // Owns the form, which makes the record movable but not copyable.
    std::unique_ptr<QDialog> dialog;
    // Stays null if the setup did not get as far as typing, and becomes null if the box is
    // destroyed.
    QPointer<QWidget> box;            // where the cursor is still
    QString saveButton = QStringLiteral("qvbSave");
    Qt::Key altKey = Qt::Key_S;
    QString question;                 // the close question's title; empty: closing saves unasked
    QString stored;                   // the statement reading what the box's entry is stored in
    QVariantList parameters;
    // Written as storedText returns it, so an amount is its raw number and a factor its shortest
    // decimal text.
    QString typed;                    // what a save stores
};

template <class Form>
Form *open(Typed &t, Form *form)
{
    // Ownership is taken before anything can fail, so the form is freed on the early return too. A
    // null result makes the caller skip the typing, which leaves box null.
    t.dialog.reset(form);
    form->show();
    if (!QTest::qWaitForWindowExposed(form))
        return nullptr;
    return form;
}

// Types into a grid cell, leaving its editor open with the cursor in it.
void typeCell(Typed &t, FlexGrid *grid, int row, int column, const QString &text)
{
    if (!grid->moveTo(row, column))
        return;
    t.box = grid->editBox();
    // The test sends its Alt keys to the focus widget, so the editor must hold the focus and not
    // just be open.
    t.box->setFocus();
    grid->editBox()->selectAll();
    QTest::keyClicks(grid->editBox(), text);
}

// Setup failures are not asserted here, since a function returning a value cannot use QVERIFY.
// They show as a null dialog or box, which the test checks first. Rows are prepared before the
// form is created, so that it opens on them.
Typed make(TablesFixture &f, Dialog dialog)
{
    Typed t;
    data::Connection &c = f.connection();
    switch (dialog) {
    case Dialog::IncomeFields:
        f.run(QStringLiteral("INSERT INTO [IncomeField] ([FieldName], [Type], [Active]) VALUES ('Wages', 1, 1)"));
        if (auto *form = open(t, new frmIncome(c, false)))
            typeCell(t, form->grid(), 0, 2, QStringLiteral("Earnings"));
        t.stored = QStringLiteral("SELECT [FieldName] FROM [IncomeField]");
        t.typed = QStringLiteral("Earnings");
        break;
    case Dialog::Scale:
        f.run(QStringLiteral("INSERT INTO [ODSPScale] ([Individuals], [Rent], [Income]) VALUES ('1', 1000000, 2000000)"));
        if (auto *form = open(t, new frmScale(c, scales::eScODSP, false)))
            typeCell(t, form->grid(), 0, 1, QStringLiteral("150"));
        t.stored = QStringLiteral("SELECT [Rent] FROM [ODSPScale]");
        // 150 is stored in ten-thousandths: 150 times 10000.
        t.typed = QStringLiteral("1500000");
        break;
    case Dialog::Prorated:
        f.run(QStringLiteral("UPDATE [ProratedRent] SET [Out29Days] = 0.75"));
        // Row 4, column 2 is the 29-day move-out factor of day 5, hence ID 5 below. The seeded
        // 0.75 differs from the typed 0.25.
        if (auto *form = open(t, new frmProrated(c, false)))
            typeCell(t, form->grid(), 4, 2, QStringLiteral("0.25"));
        t.stored = QStringLiteral("SELECT [Out29Days] FROM [ProratedRent] WHERE [ID] = 5");
        t.typed = QStringLiteral("0.25");
        break;
    case Dialog::OptionalFields:
        f.run(QStringLiteral("INSERT INTO [OptionalFields] ([Name], [Active], [Required], [FieldType], [DataType], "
                             "[optList], [optOrder], [TableFrom]) VALUES ('Colour', 1, 0, 0, 0, -1, 1, 0)"));
        if (auto *form = open(t, new frmOptFields(c, 0, false)))
            typeCell(t, form->grid(), 0, 3, QStringLiteral("Shade"));
        t.stored = QStringLiteral("SELECT [Name] FROM [OptionalFields]");
        t.typed = QStringLiteral("Shade");
        break;
    // The braces are needed because this case declares initialised variables, which a jump to the
    // next label may not pass.
    case Dialog::Users: {
        security::UserEntry e;
        e.userName = QStringLiteral("Ann Lee");
        e.login = QStringLiteral("ALEE");
        e.password = QStringLiteral("PW");
        e.level = security::Administrator;
        qint32 id = 0;
        // Without a stored user there is nothing to open, so the dialog stays null and the test
        // fails on that.
        if (security::saveUser(c, e, &id) != security::Refusal::None)
            break;
        if (auto *form = open(t, new frmSecurity(c, id, security::Administrator, false))) {
            auto *name = form->findChild<QLineEdit *>(QStringLiteral("txtUser"));
            typeInto(name, QString());
            name->selectAll();
            QTest::keyClicks(name, QStringLiteral("Ann Green"));
            t.box = name;
        }
        // This is the one dialog here that asks before closing with changes; the others save
        // unasked.
        t.question = QStringLiteral("Security");
        t.stored = QStringLiteral("SELECT [UserName] FROM [Users] WHERE [ID] = ?");
        t.parameters = {id};
        t.typed = QStringLiteral("Ann Green");
        break;
    }
    case Dialog::AutoNumbers:
        if (auto *form = open(t, new frmAutoNum(c, false))) {
            form->findChild<QCheckBox *>(QStringLiteral("chkUseAuto1"))->click();
            auto *prefix = form->findChild<QLineEdit *>(QStringLiteral("txtPrefix1"));
            typeInto(prefix, QStringLiteral("TN"));
            t.box = prefix;
        }
        // This dialog is saved by OK with Alt+K instead of the default button and key.
        t.saveButton = QStringLiteral("qvbOK");
        t.altKey = Qt::Key_K;
        t.stored = QStringLiteral("SELECT [TentPrefix] FROM [AutoNumber] WHERE [ID] = 1");
        t.typed = QStringLiteral("TN");
        break;
    }
    return t;
}

// Reduces what the backends return to comparable text: a double is formatted as a number, such as
// 0.25, and padding around text is trimmed.
QString storedText(TablesFixture &f, const Typed &t)
{
    const QVariant value = f.value(t.stored, t.parameters);
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble());
    return value.toString().trimmed();
}

}

class TestTypedTableSaves : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Whatever starts the save, what was typed last in a configuration dialog is what is stored.
    void whatIsTypedLastIsSavedByEveryRoad_data()
    {
        // The enums travel as int, because a data column needs a type known to Qt's meta-type
        // system; the test casts them back.
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("dialog");
        QTest::addColumn<int>("road");
        for (const QString &backend : TestDatabase::backends()) {
            for (Dialog dialog : {Dialog::IncomeFields, Dialog::Scale, Dialog::Prorated, Dialog::OptionalFields,
                                  Dialog::Users, Dialog::AutoNumbers}) {
                // Five dialogs with five roads and automatic numbering with two make 27 rows for
                // each backend.
                for (Road road : {Road::Button, Road::AltKey, Road::CloseButton, Road::CloseAltKey, Road::CloseBox}) {
                    // Automatic numbering's only save is OK: its other ways out are Cancel.
                    if (dialog == Dialog::AutoNumbers && road != Road::Button && road != Road::AltKey)
                        continue;
                    QTest::addRow("%s, %s, %s", qPrintable(backend), dialogName(dialog), roadName(road))
                        << backend << int(dialog) << int(road);
                }
            }
        }
    }
    void whatIsTypedLastIsSavedByEveryRoad()
    {
        QFETCH(QString, backend);
        QFETCH(int, dialog);
        QFETCH(int, road);
        TablesFixture f(backend);
        QVERIFY2(f.database.isValid(), qPrintable(f.database.problem()));
        // Declared after the fixture, so the dialog is destroyed before the connection it works
        // on.
        Typed t = make(f, Dialog(dialog));
        QVERIFY(t.dialog && t.box);
        QCOMPARE(QApplication::focusWidget(), t.box.data());
        QVERIFY2(f.dialogs.count() == 0, qPrintable(f.dialogs.texts().join(QLatin1Char('|'))));
        // The stored value must differ beforehand, or a save that did nothing would pass.
        QVERIFY(storedText(f, t) != t.typed);

        // Set before the save starts, because the close question is answered while the click or
        // key is still being handled.
        f.dialogs.answer(Dialogs::Answer::Yes);
        switch (Road(road)) {
        case Road::Button:
            QTest::mouseClick(t.dialog->findChild<QAbstractButton *>(t.saveButton), Qt::LeftButton);
            break;
        case Road::AltKey:
            // Sent to the box with the cursor, so the editor has to let the Alt key through to the
            // button instead of keeping it.
            QTest::keyClick(QApplication::focusWidget(), t.altKey, Qt::AltModifier);
            // The button's key presses it for a moment before it clicks.
            QTest::qWait(300);
            break;
        case Road::CloseButton:
            QTest::mouseClick(t.dialog->findChild<QAbstractButton *>(QStringLiteral("qvbClose")), Qt::LeftButton);
            break;
        case Road::CloseAltKey:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
            QTest::qWait(300);
            break;
        case Road::CloseBox:
            t.dialog->close();
            break;
        }

        const bool closing = Road(road) != Road::Button && Road(road) != Road::AltKey;
        QStringList boxes = f.dialogs.titles();
        if (closing && !t.question.isEmpty()) {
            // value(0) gives an empty string when no box appeared, so a missing question fails the
            // comparison instead of reading past the list; removeFirst then has an item to remove.
            QCOMPARE(boxes.value(0), t.question);
            boxes.removeFirst();
        }
        // Apart from the expected question, no message may have appeared on any road, and the
        // failure text lists those that did.
        QVERIFY2(boxes.isEmpty(), qPrintable(f.dialogs.texts().join(QLatin1Char('|'))));
        QCOMPARE(storedText(f, t), t.typed);
        // Only the closing roads require the dialog to be gone.
        if (closing)
            QVERIFY(!t.dialog->isVisible());
    }
};

TENMORA_TEST(TestTypedTableSaves)
#include "tst_TypedTableSaves.moc"
