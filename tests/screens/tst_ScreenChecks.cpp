/*
 * Tries the screen checks on small windows built for the purpose. Each sample opens a window with
 * something wrong, runs one check on it and returns the faults, which must contain the texts
 * listed with the sample. The opposite case is a dialog laid out by the form kit, which must pass
 * at two font sizes and close cleanly in three ways. Windows are shown before they are checked,
 * and samples about closing also share a ScriptedDialogs object with the check.
 */
#include "common/DialogService.h"
#include "platform/ui/FieldLength.h"
#include "platform/ui/FormKit.h"
#include "tests/screens/ScreenChecks.h"
#include "tests/screens/ScreenFont.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestRegistry.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>

using ScreenChecks::Way;

namespace {

// Hands back the same pointer with its own type, so a control can be made, named and passed on in
// one expression. The faults identify a control by this name.
template <typename T>
T *named(T *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// A window of fixed coordinates: each control placed where the sample puts it.
std::unique_ptr<QWidget> placed(std::initializer_list<std::pair<QWidget *, QRect>> controls)
{
    auto window = std::make_unique<QWidget>();
    window->resize(400, 300);
    for (const auto &[control, rect] : controls) {
        // The parent comes first: setParent moves a widget to the parent's origin and hides it, so
        // a geometry set earlier would lose its position. The window owns the control from here
        // on.
        control->setParent(window.get());
        control->setGeometry(rect);
    }
    // Shown after the controls are in, so they appear with it. The result of the wait is dropped
    // on purpose: if the window is not exposed in time, the check still runs and gives the
    // verdict.
    window->show();
    (void)QTest::qWaitForWindowExposed(window.get());
    return window;
}

// A small dialog laid out by the form kit, with OK and Cancel.
class SoundDialog : public QDialog
{
public:
    // Builds a window that keeps the rules soundWindowPasses checks. Several samples open it and
    // then spoil its size or its closing, so a change here can upset both groups.
    SoundDialog()
    {
        setObjectName(QStringLiteral("dlgSound"));
        auto *form = FormKit::newForm();
        txtOld = named(new QLineEdit, "txtOld");
        FormKit::addRow(*form, QStringLiteral("&Old Password:"), txtOld, QStringLiteral("lblOld"));
        FormKit::addRow(*form, QStringLiteral("&Verify Password:"), named(new QLineEdit, "txtVerify"), QStringLiteral("lblVerify"));
        auto *check = named(new QCheckBox(QStringLiteral("Show Inactive")), "chkShowInactive");
        auto *tabs = named(new QTabWidget, "tabPages");
        auto *grid = named(new QTableWidget(3, 2), "flgGrid");
        grid->setHorizontalHeaderLabels({QStringLiteral("Move-Out Date"), QStringLiteral("Description")});
        // Must follow the header labels, because the width of a caption counts towards the width
        // of its column.
        grid->resizeColumnsToContents();
        tabs->addTab(grid, QStringLiteral("General Settings"));
        tabs->addTab(new QWidget, QStringLiteral("Accounting"));
        auto *ok = named(new QPushButton(QStringLiteral("OK")), "qvbOK");
        cancel = named(new QPushButton(QStringLiteral("Cancel")), "qvbCancel");
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        auto *box = new QVBoxLayout(this);
        box->addWidget(FormKit::group(QStringLiteral("Accounting Company Information"), form, QStringLiteral("fraCompany")));
        box->addWidget(check);
        box->addWidget(tabs);
        box->addLayout(FormKit::buttonRow({ok, cancel}));
        // Called last, when all the contents are in the layout.
        FormKit::fixContentSize(*this);
    }
    // Owned by the dialog through its layout, and so valid only while the dialog lives. Callers
    // use it to place the focus and to attach a check on leaving.
    QLineEdit *txtOld;
    QPushButton *cancel;
};

// The focus is set after the wait for activation, since a widget receives the keyboard focus only
// in an active window. Starting in txtOld gives the ways of closing a field to leave.
std::unique_ptr<SoundDialog> openSound()
{
    auto dialog = std::make_unique<SoundDialog>();
    dialog->show();
    (void)QTest::qWaitForWindowActive(dialog.get());
    dialog->txtOld->setFocus();
    return dialog;
}

// The fault of the old password window: leaving the field checks it, whatever takes the focus.
std::unique_ptr<SoundDialog> openWithLeaveCheck()
{
    auto dialog = openSound();
    // Something typed: a box whose text changed checks it when the focus leaves.
    QTest::keyClicks(dialog->txtOld, QStringLiteral("x"));
    // With the dialog as context object the connection ends with it. The sample finds this box by
    // its title, "Warning - Invalid Password".
    QObject::connect(dialog->txtOld, &QLineEdit::editingFinished, dialog.get(), [] {
        Dialogs::message(QStringLiteral("The password you entered cannot be used."), Dialogs::Buttons::Ok,
                         Dialogs::Icon::Exclamation, QStringLiteral("Warning - Invalid Password"));
    });
    return dialog;
}

// Asks on every close, though nothing was changed.
class NaggingDialog : public SoundDialog
{
protected:
    // The answer is ignored and the close goes ahead, so the fault to find is the question itself
    // and not a window that stays open.
    void closeEvent(QCloseEvent *event) override
    {
        Dialogs::message(QStringLiteral("Save changes?"), Dialogs::Buttons::Ok, Dialogs::Icon::Question,
                         QStringLiteral("Close"));
        QDialog::closeEvent(event);
    }
};

// Broken window, check to run and texts to find, kept together so that a new case is one more
// entry in samples().
struct Sample
{
    // Also the tag of the test row, so it should differ from the other names.
    const char *name;
    // Builds its window anew at each call, so making the list creates no widgets. Only samples
    // that close a window use the argument.
    std::function<QStringList(ScriptedDialogs &)> run;
    QStringList expected;   // what the faults must name
};

// Takes the window over and destroys it on return; the faults are plain strings and outlive it.
QStringList clipped(std::unique_ptr<QWidget> window)
{
    return ScreenChecks::clippedText(*window);
}

// Built once, at the first call, and not changed afterwards. The data rows hold positions in this
// list, and the test keeps a reference into it.
const std::vector<Sample> &samples()
{
    static const std::vector<Sample> list = {
        {"label narrower than its text",
         [](ScriptedDialogs &) { return clipped(placed({{named(new QLabel(QStringLiteral("Verify Password:")), "lblVerify"), {10, 10, 60, 20}}})); },
         {"lblVerify (QLabel)", "Verify Password:"}},
        {"label lower than its text",
         [](ScriptedDialogs &) { return clipped(placed({{named(new QLabel(QStringLiteral("Company")), "lblCompany"), {10, 10, 200, 5}}})); },
         {"lblCompany"}},
        {"wrapped label shorter than its lines",
         [](ScriptedDialogs &) {
             auto *label = named(new QLabel(QStringLiteral("Tenmora software with exporting of financial information to Accounting.")), "lblDescription");
             // Wrapping makes height the problem: at 120 pixels wide the sentence needs several
             // lines and gets 20 pixels for them.
             label->setWordWrap(true);
             return clipped(placed({{label, {10, 10, 120, 20}}}));
         },
         {"lblDescription", "wrapped text"}},
        {"button narrower than its caption",
         [](ScriptedDialogs &) { return clipped(placed({{named(new QPushButton(QStringLiteral("Next >>")), "qvbNext"), {10, 10, 30, 30}}})); },
         {"qvbNext (QPushButton)", "Next >>"}},
        {"check box narrower than its caption",
         [](ScriptedDialogs &) { return clipped(placed({{named(new QCheckBox(QStringLiteral("Show Inactive")), "chkShowInactive"), {10, 10, 50, 30}}})); },
         {"chkShowInactive (QCheckBox)"}},
        {"group title wider than its box",
         [](ScriptedDialogs &) { return clipped(placed({{named(new QGroupBox(QStringLiteral("Accounting Company Information")), "fraCompany"), {10, 10, 70, 60}}})); },
         {"fraCompany (QGroupBox)", "title"}},
        {"column narrower than its caption",
         [](ScriptedDialogs &) {
             auto *grid = named(new QTableWidget(2, 2), "flgTenants");
             grid->setHorizontalHeaderLabels({QStringLiteral("Move-Out Date"), QStringLiteral("Name")});
             // Only the first column is squeezed. The table itself has 300 by 150 pixels, so the
             // fault must name the caption and not the table's size.
             grid->horizontalHeader()->resizeSection(0, 30);
             return clipped(placed({{grid, {10, 10, 300, 150}}}));
         },
         {"flgTenants", "Move-Out Date"}},
        {"tab bar narrower than its captions",
         [](ScriptedDialogs &) {
             auto *tabs = named(new QTabWidget, "tabDefaults");
             tabs->addTab(new QWidget, QStringLiteral("General Settings"));
             tabs->addTab(new QWidget, QStringLiteral("Rents and Charges"));
             tabs->addTab(new QWidget, QStringLiteral("Maintenance"));
             // Three captions have to share 120 pixels. The fault names the QTabBar that the tab
             // widget creates for itself.
             return clipped(placed({{tabs, {10, 10, 120, 100}}}));
         },
         {"QTabBar", "tab"}},
        {"read-only box narrower than its caption",
         [](ScriptedDialogs &) {
             auto *box = named(new QLineEdit(QStringLiteral("Vantrel Housing Co-operative")), "txtCompany");
             box->setReadOnly(true);
             return clipped(placed({{box, {10, 10, 60, 30}}}));
         },
         {"txtCompany (QLineEdit)"}},
        {"control cut off by its frame",
         [](ScriptedDialogs &) {
             auto *frame = named(new QFrame, "fraLogin");
             auto *box = named(new QLineEdit(frame), "txtLogin");
             // Coordinates are relative to the frame: the box runs from 30 to 130 in a frame 60
             // wide, so its last 70 pixels are cut off.
             box->setGeometry(30, 10, 100, 30);
             return clipped(placed({{frame, {10, 10, 60, 60}}}));
         },
         {"txtLogin (QLineEdit) is cut off by its container"}},
        {"text box of any length",
         [](ScriptedDialogs &) { return ScreenChecks::unlimitedTextBoxes(*placed({{named(new QLineEdit, "txtName"), {10, 10, 100, 30}}})); },
         {"txtName (QLineEdit)", "any length"}},
        {"notes box of any length",
         [](ScriptedDialogs &) { return ScreenChecks::unlimitedTextBoxes(*placed({{named(new QPlainTextEdit, "txtNotes"), {10, 10, 200, 90}}})); },
         {"txtNotes (QPlainTextEdit)", "any length"}},
        {"box longer than its column",
         [](ScriptedDialogs &) {
             auto *box = named(new QLineEdit, "txtPostal");
             FieldLength::storedIn(box, QStringLiteral("Address"), QStringLiteral("PostalCode"));
             // Set after storedIn, so that the box departs from its column. The fault must name
             // both lengths, the 20 of the box and the 10 of the column.
             box->setMaxLength(20);
             // The window is a temporary that lives until the end of this statement, long enough
             // for the check to collect its faults.
             return ScreenChecks::unlimitedTextBoxes(*placed({{box, {10, 10, 100, 30}}}));
         },
         {"txtPostal (QLineEdit)", "Address.PostalCode", "20", "10"}},
        {"overlapping buttons",
         [](ScriptedDialogs &) {
             // OK covers x 10 to 100 and y 10 to 40, Cancel x 60 to 150 and y 20 to 50, so they
             // share an area of 40 by 20 pixels.
             auto window = placed({{named(new QPushButton(QStringLiteral("OK")), "qvbOK"), {10, 10, 90, 30}},
                                   {named(new QPushButton(QStringLiteral("Cancel")), "qvbCancel"), {60, 20, 90, 30}}});
             return ScreenChecks::overlappingControls(*window);
         },
         {"qvbOK (QPushButton)", "qvbCancel (QPushButton)", "overlap"}},
        {"label over a box in another frame",
         [](ScriptedDialogs &) {
             auto *left = new QFrame;
             auto *right = new QFrame;
             named(new QLabel(QStringLiteral("Password:"), left), "lblPassword")->setGeometry(10, 10, 100, 20);
             named(new QLineEdit(right), "txtPassword")->setGeometry(0, 10, 100, 20);
             // Seen from the window, the label covers x 10 to 110 and the box 80 to 180, so they
             // collide over 30 pixels. Neither frame shows this by itself; positions must be
             // compared in the window's coordinates.
             auto window = placed({{left, {0, 0, 150, 50}}, {right, {80, 0, 150, 50}}});
             return ScreenChecks::overlappingControls(*window);
         },
         {"lblPassword", "txtPassword"}},
        {"collapsed window",
         [](ScriptedDialogs &) {
             auto dialog = openSound();
             // The layout's constraint and the minimum size have to go first, or they would hold
             // the dialog above the 50 by 15 pixels asked for.
             dialog->layout()->setSizeConstraint(QLayout::SetNoConstraint);
             dialog->setMinimumSize(0, 0);
             dialog->resize(50, 15);
             return ScreenChecks::windowSize(*dialog, ScreenChecks::Sizing::FixedContent);
         },
         {"dlgSound", "smaller than its size hint"}},
        {"stretched window",
         [](ScriptedDialogs &) {
             auto dialog = openSound();
             // Twice the width of the size hint, against a limit of 1.5 times; the height stays
             // right.
             dialog->resize(dialog->sizeHint().width() * 2, dialog->sizeHint().height());
             return ScreenChecks::windowSize(*dialog, ScreenChecks::Sizing::FixedContent);
         },
         {"dlgSound", "more than 1.5 times"}},
        {"window larger than the desktop",
         [](ScriptedDialogs &) {
             auto dialog = openSound();
             // As high as the desktop and 100 pixels wider, so the width alone breaks the limit.
             dialog->resize(ScreenChecks::desktopSize(*dialog) + QSize(100, 0));
             return ScreenChecks::windowSize(*dialog, ScreenChecks::Sizing::GrowsWithContent);
         },
         {"dlgSound", "desktop"}},
        {"main window not maximised",
         [](ScriptedDialogs &) {
             auto dialog = openSound();
             return ScreenChecks::windowSize(*dialog, ScreenChecks::Sizing::Maximised);
         },
         {"dlgSound", "not maximised"}},
        {"Cancel runs a leave check",
         [](ScriptedDialogs &dialogs) {
             auto dialog = openWithLeaveCheck();
             // Window and form are the same object for a dialog of its own. The final false means
             // that no question is expected on closing, so the box raised as the focus leaves
             // txtOld counts as a fault.
             return ScreenChecks::leave(*dialog, *dialog, Way::Cancel, dialogs, false);
         },
         {"dlgSound", "box(es) on the way out", "Warning - Invalid Password"}},
        {"Escape ignored",
         [](ScriptedDialogs &dialogs) {
             // A plain QWidget does not close on Escape as a QDialog does, and the button is
             // connected to nothing.
             auto window = placed({{named(new QPushButton(QStringLiteral("Cancel")), "qvbCancel"), {10, 10, 90, 30}}});
             window->setObjectName(QStringLiteral("frmPlain"));
             return ScreenChecks::leave(*window, *window, Way::Escape, dialogs, false);
         },
         {"frmPlain", "stays open after Escape"}},
        {"a box on the close box",
         [](ScriptedDialogs &dialogs) {
             // The object name comes from the SoundDialog constructor, which is why the fault is
             // expected under dlgSound.
             NaggingDialog dialog;
             dialog.show();
             (void)QTest::qWaitForWindowActive(&dialog);
             return ScreenChecks::leave(dialog, dialog, Way::CloseBox, dialogs, false);
         },
         {"dlgSound", "Save changes?"}},
        {"Close leaves an empty frame",
         [](ScriptedDialogs &dialogs) {
             QMdiArea area;
             auto *form = new QWidget;
             form->setObjectName(QStringLiteral("frmEditor"));
             auto *close = named(new QPushButton(QStringLiteral("Cancel"), form), "qvbCancel");
             // Closes the form but not the sub-window around it, which is how the empty frame
             // comes about.
             QObject::connect(close, &QPushButton::clicked, form, &QWidget::close);
             // The area owns the sub-window, and the sub-window owns the form, so everything goes
             // when the area leaves scope.
             QMdiSubWindow *sub = area.addSubWindow(form);
             area.show();
             sub->show();
             (void)QTest::qWaitForWindowActive(&area);
             // Here window and form differ: passing both lets the check notice a frame that
             // remains after its form has gone.
             return ScreenChecks::leave(*sub, *form, Way::Cancel, dialogs, false);
         },
         {"frmEditor", "empty frame"}},
    };
    return list;
}

}

// The two tests need each other: a check that always complained would pass the first, and one that
// never did would pass the second.
class TestScreenChecks : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each broken window is caught, and the fault names the control and what is wrong.
    void brokenWindowIsCaught_data()
    {
        // A row carries only the position in samples(); the test looks the sample up again.
        QTest::addColumn<int>("sample");
        for (int i = 0; i < int(samples().size()); ++i)
            QTest::newRow(samples().at(i).name) << i;
    }
    void brokenWindowIsCaught()
    {
        QFETCH(int, sample);
        // Made before the sample runs and destroyed after its window, so it covers any box the
        // window raises while closing.
        ScriptedDialogs dialogs;
        const Sample &s = samples().at(sample);
        const QString faults = s.run(dialogs).join(QLatin1Char('\n'));
        // Each text may come from a different fault, as they are sought in the joined list. Faults
        // beyond the expected ones do not fail the test.
        for (const QString &expected : s.expected)
            QVERIFY2(faults.contains(expected), qPrintable(QStringLiteral("expected \"%1\" in: %2").arg(expected, faults)));
    }

    void soundWindowPasses_data()
    {
        QTest::addColumn<double>("scale");
        QTest::newRow("default font") << 1.0;
        QTest::newRow("1.5 times the font") << 1.5;
    }
    // A window laid out by the form kit gives no fault at all: the rules hold no false alarms.
    void soundWindowPasses()
    {
        QFETCH(double, scale);
        // Must exist before the dialog is built, so that the dialog is laid out with the scaled
        // font, and must stay until the last check is done.
        ScreenFont font(scale);
        ScriptedDialogs dialogs;
        auto dialog = openSound();
        QStringList faults = ScreenChecks::clippedText(*dialog) + ScreenChecks::overlappingControls(*dialog)
            + ScreenChecks::windowSize(*dialog, ScreenChecks::Sizing::FixedContent);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        for (Way way : {Way::Escape, Way::Cancel, Way::CloseBox}) {
            // Each way of leaving ends its dialog, so the next one needs a new one.
            auto again = openSound();
            faults = ScreenChecks::leave(*again, *again, way, dialogs, false);
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
            // Asked of the dialog directly, so the test does not rely on leave() alone to tell
            // that it closed.
            QVERIFY(!again->isVisible());
        }
    }
};

// The moc output is included after the class because Q_OBJECT stands in a source file, and the
// generated code needs the full class definition.
TENMORA_TEST(TestScreenChecks)
#include "tst_ScreenChecks.moc"
