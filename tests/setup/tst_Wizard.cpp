/*
 * Walks the company setup wizard from page to page as a user would, by clicks and key presses, and
 * checks the page shown, its texts and the company slots written. The Wizard helper owns the form
 * and finds its widgets by object name, while SetupFixture supplies the settings, the data sources
 * and the answers to message boxes. The fixture comes first in each test and the Wizard after it,
 * so the form is also destroyed before the settings it works on. A company is added by way of its
 * ID and password, the database option and a data source; it is removed by way of the option page
 * and a combo box. Both roads end on a success or a failure page, from which the same form can
 * start again.
 */
#include "platform/settings/MachineRegistry.h"
#include "platform/ui/CommandButton.h"
#include "setup/CompanySlots.h"
#include "setup/frmSetup.h"
#include "tests/setup/SetupFixture.h"
#include "tests/support/TestRegistry.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>

namespace {

// Separates the paragraphs of the longer page texts. The uneven line ends are part of the text
// compared, so they must match the form's exactly.
const QString Paragraph = QStringLiteral("\r\n\n");

// The wizard as a user sees it.
struct Wizard
{
    // Shown without exec(), so that control comes back to the test and each click is handled
    // before the next line runs.
    explicit Wizard(bool configured) : form(configured) { form.show(); }

    // Gives null when the name or the widget type does not fit. The helpers below use the result
    // unchecked, so the names must follow the object names in the form.
    template <typename T> T *get(const char *name) { return form.findChild<T *>(QString::fromLatin1(name)); }
    CommandButton *button(const char *name) { return get<CommandButton>(name); }
    // A button's caption as it reads, without the letter the window gives it.
    QString caption(const char *name) { return button(name)->text().remove(QLatin1Char('&')); }
    // click() does nothing on a disabled button, so a test that expects to move on also proves
    // that the button was enabled.
    void next() { button("qvbNext")->click(); }
    void back() { button("qvbBack")->click(); }
    void choose(const char *option) { get<QRadioButton>(option)->click(); }

    // Joins the names of all visible frames that start with "fra". Two pages showing at once would
    // give a joined name such as "fraSetupfraNewDB", so comparing with one name also proves that
    // the other pages are hidden. The prefix is needed because labels and lists are QFrames too.
    QString page()
    {
        QString shown;
        for (QFrame *frame : form.findChildren<QFrame *>()) {
            if (frame->objectName().startsWith(QLatin1String("fra")) && frame->isVisible())
                shown += frame->objectName();
        }
        return shown;
    }
    QString failureHeading() { return get<QLabel>("lblFail0")->text(); }
    QString failureBody() { return get<QLabel>("lblFail1")->text(); }

    // Adds to what the boxes hold, so it counts on both being empty. Letters come out as capitals
    // in the ID box.
    void typeCompany(const QString &id, const QString &password)
    {
        QTest::keyClicks(get<QLineEdit>("txtNewDB"), id);
        QTest::keyClicks(get<QLineEdit>("txtNewDBPwd"), password);
    }
    // Selects by a real mouse click, so the form reacts as it does for a user. The item must be
    // listed exactly under this name.
    void pickDataSource(const QString &name)
    {
        auto *list = get<QListWidget>("lstODBC");
        const QList<QListWidgetItem *> found = list->findItems(name, Qt::MatchExactly);
        // In a helper a failed QVERIFY marks the test as failed but leaves only the helper; the
        // calling test runs on.
        QVERIFY(!found.isEmpty());
        const QRect rect = list->visualItemRect(found.first());
        // Item views take mouse events on their viewport, and visualItemRect() is in viewport
        // coordinates as well.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }

    frmSetup form;
};

}

// Q_OBJECT in a .cpp file needs the moc output included at the end. Each slot runs as a test of
// its own, and a slot ending in _data supplies the rows for the slot it is named after.
class TestWizard : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void firstCompanyOpensOnTheNewCompanyPage()
    {
        SetupFixture f;
        Wizard w(false);
        QCOMPARE(w.form.state(), int(frmSetup::NewCompany));
        QCOMPARE(w.page(), QStringLiteral("fraNewDB"));
        // With no company configured the wizard starts here, so there is no option page to go back
        // to.
        QVERIFY(w.button("qvbBack")->isHidden());
        QVERIFY(!w.button("qvbNext")->isEnabled());
        // Only the password box enables Next, so it may go with an empty password.
        QTest::keyClicks(w.get<QLineEdit>("txtNewDB"), QStringLiteral("abc"));
        QVERIFY(!w.button("qvbNext")->isEnabled());
        // Typed letters become capitals; pasted text keeps its case.
        QGuiApplication::clipboard()->setText(QStringLiteral("-xy"));
        QTest::keyClick(w.get<QLineEdit>("txtNewDB"), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w.get<QLineEdit>("txtNewDB")->text(), QStringLiteral("ABC-xy"));
        // Backspace in the empty box leaves it empty, and still the key press is enough to enable
        // Next.
        QTest::keyClick(w.get<QLineEdit>("txtNewDBPwd"), Qt::Key_Backspace);
        QVERIFY(w.button("qvbNext")->isEnabled());
    }

    void optionPageRoads()
    {
        SetupFixture f;
        f.registerCompany(1, "AAA", "DataA");
        Wizard w(true);
        QCOMPARE(w.page(), QStringLiteral("fraSetup"));
        QVERIFY(w.button("qvbBack")->isHidden());

        w.choose("optSetup0");
        w.next();
        QCOMPARE(w.form.state(), int(frmSetup::NewCompany));
        // The same page as for a first company, but reached from the option page, so Back is
        // offered.
        QVERIFY(w.button("qvbBack")->isVisible());
        w.typeCompany("x", "y");
        w.back();
        QCOMPARE(w.form.state(), int(frmSetup::OptionPage));
        // Going back to the option page drops what was typed; the later tests rely on this when
        // they type a company a second time.
        QVERIFY(w.get<QLineEdit>("txtNewDB")->text().isEmpty());
        // Here Back is checked as disabled, whereas on opening it was hidden.
        QVERIFY(!w.button("qvbBack")->isEnabled());
        QVERIFY(w.button("qvbNext")->isEnabled());

        w.choose("optSetup1");
        w.next();
        QCOMPARE(w.form.state(), int(frmSetup::RemovePage));
        QCOMPARE(w.page(), QStringLiteral("fraRemove"));
        QCOMPARE(w.get<QLabel>("lblRemove")->text(), QStringLiteral("Select the Company to remove."));
        QCOMPARE(w.get<QComboBox>("cboRemoveDB")->count(), 1);
        w.back();
        QCOMPARE(w.form.state(), int(frmSetup::OptionPage));
        // Leaving the page also drops the selection, so a company has to be picked anew before it
        // can be removed.
        QCOMPARE(w.get<QComboBox>("cboRemoveDB")->currentIndex(), -1);
    }

    void registersANewCompany()
    {
        SetupFixture f;
        AdminCompany company(QStringLiteral("SAMLTD"), QStringLiteral("ADMINPW"));
        QVERIFY2(company.isValid(), qPrintable(company.error()));
        // Each entry reads name=driver. Oracle is not a driver the wizard offers, so just one of
        // the two is listed further down.
        f.setDataSources({"SamData=SQLite3", "Other=Oracle"});
        Wizard w(false);
        w.typeCompany("samltd", "adminpw");
        w.next();
        QCOMPARE(w.form.state(), int(frmSetup::DatabaseOption));
        QCOMPARE(w.page(), QStringLiteral("fraDWKDBSelect"));
        QVERIFY(w.button("qvbBack")->isVisible());
        // Next waits for a database option to be chosen.
        QVERIFY(!w.button("qvbNext")->isEnabled());

        // Back keeps both boxes; Next signs on again.
        w.back();
        QCOMPARE(w.form.state(), int(frmSetup::NewCompany));
        // This wizard was opened without a configured company, so Back ends at the New Company
        // page and is hidden there.
        QVERIFY(w.button("qvbBack")->isHidden());
        QCOMPARE(w.get<QLineEdit>("txtNewDB")->text(), QStringLiteral("SAMLTD"));
        QVERIFY(w.button("qvbNext")->isEnabled());
        w.next();
        QCOMPARE(w.form.state(), int(frmSetup::DatabaseOption));

        w.choose("optXQDB");
        w.next();
        QCOMPARE(w.form.state(), int(frmSetup::DataSource));
        QCOMPARE(w.page(), QStringLiteral("fraSQLManual"));
        QCOMPARE(w.get<QListWidget>("lstODBC")->count(), 1);
        QVERIFY(!w.button("qvbNext")->isEnabled());
        w.back();
        QCOMPARE(w.form.state(), int(frmSetup::DatabaseOption));
        // The option survives the way back, which is why the following Next works without choosing
        // it again.
        QVERIFY(w.get<QRadioButton>("optXQDB")->isChecked());
        w.next();
        w.pickDataSource("SamData");
        QVERIFY(w.button("qvbNext")->isEnabled());
        w.next();

        QCOMPARE(w.form.state(), int(frmSetup::Success));
        QCOMPARE(w.get<QLabel>("lblSuccess0")->text(), QStringLiteral("Success - New Company Added"));
        QCOMPARE(w.get<QLabel>("lblSuccess1")->text(), QStringLiteral("Click 'Finish' to return to Tenmora.")
                                                            + Paragraph
                                                            + QStringLiteral("Click 'Do Again' to start the Wizard again."));
        QCOMPARE(w.caption("qvbExit"), QStringLiteral("Finish"));
        QCOMPARE(w.caption("qvbNext"), QStringLiteral("Do Again"));
        // The value names carry the slot number: slot 1 holds APDB1 and DSN1, slot 2 would hold
        // APDB2 and DSN2.
        QCOMPARE(f.slotValue(1, "APDB1"), QStringLiteral("SAMLTD"));
        QCOMPARE(f.slotValue(1, "DSN1"), QStringLiteral("SamData"));
        // The flag is stored as the text True or False, not as a number.
        QCOMPARE(f.value(CompanySlots::programKey(), "ConfiguredCompany"), QStringLiteral("True"));

        QCOMPARE(w.form.addedCompany(), QStringLiteral("SAMLTD"));

        // The Next button now reads 'Do Again'. It leads to the option page, although this wizard
        // was opened on the New Company page.
        w.next();
        QCOMPARE(w.form.state(), int(frmSetup::OptionPage));
        QCOMPARE(w.caption("qvbNext"), QStringLiteral("Next >>"));
        // Starting again clears the earlier choice, so Next waits for a new one.
        QVERIFY(!w.button("qvbNext")->isEnabled());
        // The same company a second time is refused before any sign-on.
        w.choose("optSetup0");
        w.next();
        w.typeCompany("samltd", "adminpw");
        w.next();
        QCOMPARE(w.form.state(), int(frmSetup::Failure));
        QCOMPARE(f.slotValue(2, "APDB2"), QStringLiteral("<missing>"));
        // The refusal does not wipe the name of the company added earlier in the same wizard.
        QCOMPARE(w.form.addedCompany(), QStringLiteral("SAMLTD"));
    }

    // A company ID already on the list was once registered into a second slot, so the
    // sign-on window listed it twice.
    void registeringARegisteredCompanyListedItTwice_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("same ID") << "samltd";
        // Blanks around the ID do not make it another company: the message is expected to name
        // plain SAMLTD for both rows.
        QTest::newRow("with blanks") << "  samltd ";
    }
    void registeringARegisteredCompanyListedItTwice()
    {
        QFETCH(QString, typed);
        SetupFixture f;
        AdminCompany company(QStringLiteral("SAMLTD"), QStringLiteral("ADMINPW"));
        f.registerCompany(1, "SAMLTD", "SamData");
        f.setDataSources({"SamData=SQLite3"});
        Wizard w(true);
        w.choose("optSetup0");
        w.next();
        w.typeCompany(typed, "adminpw");
        // The failure comes straight from the New Company page; the database option is not
        // reached.
        w.next();
        QCOMPARE(w.form.state(), int(frmSetup::Failure));
        QCOMPARE(w.failureHeading(), QStringLiteral("Failure - Company Not Added"));
        QCOMPARE(w.failureBody(),
                 QStringLiteral("Error: The company 'SAMLTD' is already registered on this workstation. "
                                "Choose another company or remove this one first.")
                     + Paragraph + QStringLiteral("Click 'Try Again' to start the wizard again."));
        QCOMPARE(w.caption("qvbBack"), QStringLiteral("Try Again"));
        QCOMPARE(f.slotValue(2, "APDB2"), QStringLiteral("<missing>"));
        QVERIFY(w.form.addedCompany().isEmpty());
        // Once removed, the company can be added again, into its old slot.
        w.back();
        w.choose("optSetup1");
        w.next();
        auto *list = w.get<QComboBox>("cboRemoveDB");
        list->setCurrentIndex(0);
        // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the
        // user, so the test sends it itself. Without it the form would not learn of the pick
        // through that signal.
        Q_EMIT list->activated(0);
        // The first Next removes the company and shows the success page; the second is 'Do Again'
        // and returns to the option page.
        w.next();
        w.next();
        w.choose("optSetup0");
        w.next();
        w.typeCompany(typed, "adminpw");
        w.next();
        w.choose("optXQDB");
        w.next();
        w.pickDataSource("SamData");
        w.next();
        QCOMPARE(w.form.state(), int(frmSetup::Success));
        // The removal freed slot 1, and the new registration takes it rather than slot 2.
        QCOMPARE(f.slotValue(1, "APDB1"), QStringLiteral("SAMLTD"));
        QCOMPARE(w.form.addedCompany(), QStringLiteral("SAMLTD"));
    }

    // The data-source page offered SQL Server versions and drivers; it offers the backends a
    // company database lives on, opening on the first that has a data source.
    void dataSourcePageOffersTheBackends_data()
    {
        // The sources are name=driver entries. The listed column holds what shows under the
        // backend the page opens on, otherListed what shows after switching to the other one.
        QTest::addColumn<QStringList>("sources");
        QTest::addColumn<QString>("opensOn");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QStringList>("otherListed");
        QTest::newRow("SQLite file only") << QStringList{"SamData=SQLite3", "Other=Oracle"} << "SQLite file"
                                          << QStringList{"SamData"} << QStringList{};
        QTest::newRow("PostgreSQL server only") << QStringList{"PgCo=PostgreSQL Unicode"} << "PostgreSQL server"
                                                << QStringList{"PgCo"} << QStringList{};
        // PostgreSQL comes first among the sources, yet the page opens on the SQLite file: the
        // order of the backends decides, not that of the data sources.
        QTest::newRow("both") << QStringList{"PgCo=PostgreSQL Unicode", "SamData=SQLite3"} << "SQLite file"
                              << QStringList{"SamData"} << QStringList{"PgCo"};
        // Neither driver belongs to a backend on offer, so the box stays on its first entry with
        // nothing listed.
        QTest::newRow("SQL Server only") << QStringList{"Ms=SQL Server", "Native=SQL Native Client"} << "SQLite file"
                                         << QStringList{} << QStringList{};
    }
    void dataSourcePageOffersTheBackends()
    {
        QFETCH(QStringList, sources);
        QFETCH(QString, opensOn);
        QFETCH(QStringList, listed);
        QFETCH(QStringList, otherListed);
        SetupFixture f;
        AdminCompany company(QStringLiteral("SAMLTD"), QStringLiteral("ADMINPW"));
        f.setDataSources(sources);
        Wizard w(false);
        w.typeCompany("samltd", "adminpw");
        w.next();
        w.choose("optXQDB");
        w.next();
        auto *backend = w.get<QComboBox>("cboSQLVersion");
        QCOMPARE(backend->currentText(), opensOn);
        auto *list = w.get<QListWidget>("lstODBC");
        QStringList shown;
        for (int i = 0; i < list->count(); ++i)
            shown << list->item(i)->text();
        QCOMPARE(shown, listed);
        // With nothing listed under the opening backend the failure page takes the place of the
        // list, and the rest of the test does not apply.
        if (listed.isEmpty()) {
            QCOMPARE(w.page(), QStringLiteral("fraFailure"));
            QCOMPARE(w.failureHeading(), QStringLiteral("Failure - No ODBC Connections found"));
            return;
        }
        QCOMPARE(w.page(), QStringLiteral("fraSQLManual"));

        // The other backend lists its own, and a data source of it is registered as any other.
        const int other = 1 - backend->currentIndex();
        backend->setCurrentIndex(other);
        // Sent by hand, as for the company box: changing the index in code does not count as a
        // choice by the user.
        Q_EMIT backend->activated(other);
        shown.clear();
        for (int i = 0; i < list->count(); ++i)
            shown << list->item(i)->text();
        QCOMPARE(shown, otherListed);
        // Switching the backend leaves no data source picked, so Next has to be disabled again.
        QVERIFY(!w.button("qvbNext")->isEnabled());
        if (otherListed.isEmpty())
            return;
        // Reached by the "both" row alone, which registers PgCo in place of the SamData first
        // listed.
        w.pickDataSource(otherListed.first());
        w.next();
        QCOMPARE(w.form.state(), int(frmSetup::Success));
        QCOMPARE(f.slotValue(1, "DSN1"), otherListed.first());
    }

    void refusedSignOnShowsTheFailurePage()
    {
        SetupFixture f;
        AdminCompany company(QStringLiteral("SAMLTD"), QStringLiteral("ADMINPW"));
        Wizard w(false);
        w.typeCompany("samltd", "wrong");
        // Return in the password box does the work of Next.
        QTest::keyClick(w.get<QLineEdit>("txtNewDBPwd"), Qt::Key_Return);
        QCOMPARE(w.form.state(), int(frmSetup::Failure));
        QCOMPARE(w.page(), QStringLiteral("fraFailure"));
        QCOMPARE(w.failureHeading(), QStringLiteral("Failure - Company Not Added"));
        QCOMPARE(w.failureBody(),
                 QStringLiteral("Error: The Accounting Login information is incorrect. Please check your Company ID "
                                "and Accounting 'ADMIN' password.")
                     + Paragraph + QStringLiteral("Click 'Try Again' to start the wizard again."));
        QCOMPARE(w.caption("qvbBack"), QStringLiteral("Try Again"));
        QVERIFY(!w.button("qvbNext")->isEnabled());

        w.back();
        // Trying again starts from the option page, even though this wizard was opened for a first
        // company.
        QCOMPARE(w.form.state(), int(frmSetup::OptionPage));
        QVERIFY(w.button("qvbNext")->isEnabled());
        // Next is enabled but no option has been chosen, so the click leaves the wizard where it
        // is.
        w.next();
        QCOMPARE(w.form.state(), int(frmSetup::OptionPage));
        QCOMPARE(f.slotValue(1, "APDB1"), QStringLiteral("<missing>"));
    }

    void noDataSourceFoundNamesTheCompany()
    {
        SetupFixture f;
        AdminCompany company(QStringLiteral("SAMLTD"), QStringLiteral("ADMINPW"));
        f.setDataSources({"Other=Oracle"});
        Wizard w(false);
        w.typeCompany("samltd", "adminpw");
        w.next();
        w.choose("optXQDB");
        w.next();
        // The state stays DataSource while the failure frame is showing, unlike a refused sign-on,
        // which changes the state to Failure. That is why Back keeps its own caption here and goes
        // one step back instead of starting over.
        QCOMPARE(w.form.state(), int(frmSetup::DataSource));
        QCOMPARE(w.page(), QStringLiteral("fraFailure"));
        QCOMPARE(w.failureHeading(), QStringLiteral("Failure - No ODBC Connections found"));
        QCOMPARE(w.failureBody(),
                 QStringLiteral("Please ensure that an ODBC connection to your Tenmora database, SAMLTD, has been "
                                "configured")
                     + Paragraph + QStringLiteral("Click 'Try Again' to start the wizard again.") + Paragraph
                     + QStringLiteral("If the problem persists contact Vantrel for Technical Help."));
        QCOMPARE(w.caption("qvbBack"), QStringLiteral("<< Back"));

        // Once a data source exists, Back and Next find it.
        f.setDataSources({"Later=PostgreSQL Unicode"});
        w.back();
        QCOMPARE(w.form.state(), int(frmSetup::DatabaseOption));
        // The database option is still chosen from before. Entering the page looks for data
        // sources afresh, so the new one is found without opening the wizard again.
        w.next();
        QCOMPARE(w.page(), QStringLiteral("fraSQLManual"));
    }

    // A data source removed, or a company list that cannot be written, between the listing
    // and Next: the failure page, and no slot changes.
    void registrationFailuresShowTheFailurePage_data()
    {
        // Both rows pass the sign-on and pick a listed data source; what goes wrong is arranged
        // just before the last Next.
        QTest::addColumn<bool>("dataSourceGone");
        QTest::addColumn<QString>("reason");
        QTest::newRow("data source gone") << true << "no longer exists";
        QTest::newRow("write refused") << false << "could not be written";
    }
    void registrationFailuresShowTheFailurePage()
    {
        QFETCH(bool, dataSourceGone);
        QFETCH(QString, reason);
        SetupFixture f;
        AdminCompany company(QStringLiteral("SAMLTD"), QStringLiteral("ADMINPW"));
        // OLDCO takes slot 1, so that the checks at the end can show it untouched while slot 2
        // stays unwritten.
        f.registerCompany(1, "OLDCO", "OldData");
        f.setDataSources({"SamData=SQLite3"});
        Wizard w(true);
        w.choose("optSetup0");
        w.next();
        w.typeCompany("samltd", "adminpw");
        w.next();
        w.choose("optXQDB");
        w.next();
        w.pickDataSource("SamData");
        const QByteArray good = qgetenv("TENMORA_MACHINE_SETTINGS");
        // Only one thing is spoilt per row: either the data sources vanish, or the settings path
        // becomes one that cannot be written to.
        if (dataSourceGone)
            f.setDataSources({});
        else
            qputenv("TENMORA_MACHINE_SETTINGS", unwritableSettingsPath(f.env).toLocal8Bit());
        w.next();
        // Put back straight after the click, before the checks: a failing QCOMPARE returns from
        // the test at once and would leave the bad path behind for the tests after it.
        qputenv("TENMORA_MACHINE_SETTINGS", good);
        QCOMPARE(w.form.state(), int(frmSetup::Failure));
        QCOMPARE(w.failureHeading(), QStringLiteral("Failure - Company Not Added"));
        QVERIFY2(w.failureBody().contains(reason), qPrintable(w.failureBody()));
        QCOMPARE(w.caption("qvbBack"), QStringLiteral("Try Again"));
        QCOMPARE(f.slotValue(1, "APDB1"), QStringLiteral("OLDCO"));
        QCOMPARE(f.slotValue(2, "APDB2"), QStringLiteral("<missing>"));
    }

    void removesTheLastCompany()
    {
        SetupFixture f;
        f.registerCompany(2, "ONLY", "OnlyData");
        Wizard w(true);
        w.choose("optSetup1");
        w.next();
        auto *list = w.get<QComboBox>("cboRemoveDB");
        QCOMPARE(list->itemText(0), QStringLiteral("ONLY"));
        // The item carries the slot number, not its place in the list: the company is entry 0 but
        // sits in slot 2. Removing by list position would hit the wrong slot.
        QCOMPARE(list->itemData(0).toInt(), 2);
        list->setCurrentIndex(0);
        Q_EMIT list->activated(0);
        w.next();
        QCOMPARE(w.form.state(), int(frmSetup::Success));
        QCOMPARE(w.get<QLabel>("lblSuccess0")->text(), QStringLiteral("Success - Company Removed"));
        QVERIFY(w.button("qvbBack")->isHidden());
        // No company is left, so the workstation counts as not configured again.
        QCOMPARE(f.value(CompanySlots::programKey(), "ConfiguredCompany"), QStringLiteral("False"));
        // A removed slot keeps its value name with an empty text, which differs from the missing
        // marker of a slot never written.
        QCOMPARE(f.slotValue(2, "APDB2"), QString());
        // Closing from the success page asks nothing.
        QVERIFY(w.form.close());
        QCOMPARE(f.dialogs.count(), 0);
    }

    // The removal's failure page gives its own reason, never an earlier sign-on's.
    void refusedRemovalShowsItsOwnReason()
    {
        SetupFixture f;
        f.registerCompany(1, "AAA", "DataA");
        Wizard w(true);
        w.choose("optSetup0");
        w.next();
        // This sign-on is meant to fail, so that the form has an earlier error text that could
        // wrongly turn up on the removal's failure page.
        w.typeCompany("nosuch", "wrong");
        w.next();
        QCOMPARE(w.form.state(), int(frmSetup::Failure));
        w.back();
        w.choose("optSetup1");
        w.next();
        auto *list = w.get<QComboBox>("cboRemoveDB");
        list->setCurrentIndex(0);
        Q_EMIT list->activated(0);
        const QByteArray good = qgetenv("TENMORA_MACHINE_SETTINGS");
        // From here on the settings cannot be written, so the removal itself is what fails.
        qputenv("TENMORA_MACHINE_SETTINGS", unwritableSettingsPath(f.env).toLocal8Bit());
        w.next();
        qputenv("TENMORA_MACHINE_SETTINGS", good);
        QCOMPARE(w.form.state(), int(frmSetup::Failure));
        QCOMPARE(w.failureHeading(), QStringLiteral("Failure - Company Not Removed"));
        QVERIFY(w.failureBody().contains(QStringLiteral("could not be written")));
        // These words belong to the refused sign-on above; finding them would mean that the old
        // error had been shown again.
        QVERIFY(!w.failureBody().contains(QStringLiteral("Login information")));
        QVERIFY(w.failureBody().endsWith(QStringLiteral("If the problem persists contact Vantrel for Technical Help.")));
        // A removal that could not be written leaves the company registered.
        QCOMPARE(f.slotValue(1, "APDB1"), QStringLiteral("AAA"));
    }

    void fiveCompaniesDisableAddingEvenAfterARemoval()
    {
        SetupFixture f;
        for (int n = 1; n <= 5; ++n)
            f.registerCompany(n, QStringLiteral("CO%1").arg(n), QStringLiteral("Data%1").arg(n));
        Wizard w(true);
        // All five slots are taken, so adding is disabled from the start.
        QVERIFY(!w.get<QRadioButton>("optSetup0")->isEnabled());
        w.choose("optSetup1");
        w.next();
        auto *list = w.get<QComboBox>("cboRemoveDB");
        // Entry 4 is the fifth company, CO5 in slot 5, because the list starts at 0.
        list->setCurrentIndex(4);
        Q_EMIT list->activated(4);
        w.next();
        QCOMPARE(f.slotValue(5, "APDB5"), QString());
        QCOMPARE(f.slotValue(4, "APDB4"), QStringLiteral("CO4"));
        w.next();
        QCOMPARE(w.form.state(), int(frmSetup::OptionPage));
        // Slot 5 is empty by now, but within this wizard adding stays disabled; the form does not
        // enable it again after a removal.
        QVERIFY(!w.get<QRadioButton>("optSetup0")->isEnabled());
    }

    void closingAsksOutsideTheSuccessPage_data()
    {
        // The answer travels as an int and is turned back into Dialogs::Answer when it is handed
        // to the fixture.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::newRow("yes") << int(Dialogs::Answer::Yes) << true;
        QTest::newRow("no") << int(Dialogs::Answer::No) << false;
    }
    void closingAsksOutsideTheSuccessPage()
    {
        QFETCH(int, answer);
        QFETCH(bool, closes);
        SetupFixture f;
        Wizard w(false);
        w.typeCompany("abc", "d");
        f.dialogs.answer(Dialogs::Answer(answer));
        // close() returns false when the form refuses to close, so its result must follow the
        // answer given.
        QCOMPARE(w.form.close(), closes);
        QCOMPARE(f.dialogs.count(), 1);
        const Dialogs::Request &asked = f.dialogs.last();
        QCOMPARE(asked.title, QStringLiteral("Exit Company Setup"));
        QCOMPARE(asked.text, QStringLiteral("Are you sure that you want to exit the Company Setup?"));
        QCOMPARE(asked.buttons, Dialogs::Buttons::YesNo);
        QCOMPARE(asked.defaultButton, 2);
        QCOMPARE(w.form.isVisible(), !closes);
        // Asking must not disturb the entry: after a No the user carries on with the ID as typed.
        QCOMPARE(w.get<QLineEdit>("txtNewDB")->text(), QStringLiteral("ABC"));
    }
};

TENMORA_TEST(TestWizard)
#include "tst_Wizard.moc"
