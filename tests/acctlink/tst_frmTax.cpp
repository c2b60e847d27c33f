/*
 * Drives the tax settings dialog as a user would, with keys, focus changes, finders and the OK
 * button, against the sample company. Before each test init clears the exported settings, signs on
 * a company and shows a dialog filled from splitDefaults; cleanup takes them down in reverse. The
 * tests compare three things that can differ: what the fields and grid show, what the global
 * settings hold, and how many boxes appeared. The tax group ties them together, because its
 * authorities decide which grid rows take a class.
 */
#include "program/rules/TaxSettings.h"
#include "program/rules/modAccpac.h"
#include "program/tenants/TaxClassGrid.h"
#include "program/tenants/TaxFinders.h"
#include "program/tenants/frmTax.h"
#include "platform/ui/EditBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormLayout.h"
#include "tests/acctlink/AcctLinkFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestRegistry.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

CustomerDefaults splitDefaults()
{
    CustomerDefaults d;
    // The blanks around the code are deliberate: the dialog must show it trimmed.
    d.groupCode = " RES ";
    d.accountSet = "TENANT";
    d.termsCode = "NET30";
    d.taxGroup = "SPLIT";
    d.custType = 2;
    // SPLIT has authorities in the first and third rows only, so the classes in the second and
    // fourth belong to no authority. The test of the loaded grid shows how both sorts are treated.
    d.taxClasses = {"2", "3", "2", "4", QString()};
    return d;
}

}

class TestFrmTax : public QObject
{
    Q_OBJECT

    std::unique_ptr<AcctLinkCompany> m_company;
    // Declared after the company so that it is also destroyed before it.
    std::unique_ptr<frmTax> m_dialog;
    // Belongs to the dialog, so it is valid only from init to cleanup.
    FlexGrid *m_grid = nullptr;

    // Null while no window of the program is active, which is why init waits for the dialog before
    // any key is sent.
    QWidget *focus() const { return QApplication::focusWidget(); }
    void type(const QString &text) { QTest::keyClicks(focus(), text); }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(focus(), key, modifiers); }
    QString cell(int row, int column) const { return m_grid->cellText(row, column); }
    // Opens the class editor of a row and replaces its text as the user would.
    void typeClass(int row, const QString &text)
    {
        // A failed check here ends only this helper and not the test that called it, so later
        // failures in that test may follow from this one.
        QVERIFY(m_grid->moveTo(row, 1));
        QCOMPARE(focus(), m_grid->editBox());
        // With everything selected, the typed text replaces the old class and is not added to it.
        m_grid->editBox()->selectAll();
        type(text);
    }

private Q_SLOTS:
    void init()
    {
        // The settings are globals that outlive the dialog. They are cleared before it is built,
        // because loading sets some of them and the tests look at the others for changes.
        Clear_ExpTaxSettings();
        // The company comes first, since the dialog looks up descriptions and authorities while it
        // loads.
        m_company = std::make_unique<AcctLinkCompany>();
        QVERIFY(m_company->isValid());
        m_dialog = std::make_unique<frmTax>(splitDefaults());
        m_grid = m_dialog->findChild<FlexGrid *>("flgTax");
        QVERIFY(m_grid);
        m_dialog->show();
        QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
    }

    void cleanup()
    {
        // The answer functions capture local variables of the tests by reference, so they must not
        // stay installed after a test ends.
        TaxFinders::setAnswers({});
        m_dialog.reset();
        m_company.reset();
    }

    void loadingShowsDefaultsAndTheirAuthorities()
    {
        QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Accounting Tax Settings"));
        QCOMPARE(m_dialog->field(frmTax::Field::GroupCode)->text(), QStringLiteral("RES"));
        // The descriptions stand in their labels with one blank in front.
        QCOMPARE(m_dialog->description(frmTax::Field::GroupCode)->text(), QStringLiteral(" Residential tenants"));
        QCOMPARE(m_dialog->description(frmTax::Field::AccountSet)->text(), QStringLiteral(" Tenants"));
        QCOMPARE(m_dialog->description(frmTax::Field::TermsCode)->text(), QStringLiteral(" Net 30 days"));
        QCOMPARE(m_dialog->description(frmTax::Field::TaxGroup)->text(), QStringLiteral(" Split authorities"));
        QCOMPARE(m_dialog->findChild<QComboBox *>("cboCustType")->currentIndex(), 2);
        // Loading sets the type and the classes, never the four codes.
        QCOMPARE(g_intExpCustType, 2);
        QCOMPARE(g_strExpGroupCode, QString());
        QCOMPARE(g_strExpTaxGroup, QString());
        // Only the rows with an authority are stored. The 3 and 4 of the other rows show in the
        // grid but are 0 here.
        QCOMPARE(g_intExpTaxClass, (std::array<qint32, 5>{1, 0, 1, 0, 0}));
        // The position of the last authority, so the blank second row counts as well.
        QCOMPARE(m_dialog->taxGrid().authorityCount(), 3);

        const QStringList authorities{"HST", "", "PST", "", ""};
        // A row with an authority starts at class 1 whatever its default was: the two 2s became 1.
        // Rows without one show their default unchanged.
        const QStringList classes{"1", "3", "1", "4", ""};
        const QStringList descriptions{"Taxable", "", "Provincial taxable", "", ""};
        for (int row = 0; row < 5; ++row) {
            QCOMPARE(cell(row, 0), authorities[row]);
            QCOMPARE(cell(row, 1), classes[row]);
            QCOMPARE(cell(row, 2), descriptions[row]);
        }
    }

    void enteringTheClassCellShowsEditorAndGlyph()
    {
        // Rows and columns count from 0; column 1 holds the class and is the one that opens an
        // editor.
        QVERIFY(m_grid->moveTo(0, 1));
        QVERIFY(m_grid->editBox()->isVisible());
        QCOMPARE(m_grid->editBox()->text(), QStringLiteral("1"));
        QCOMPARE(focus(), m_grid->editBox());
        QVERIFY(m_grid->finderButton()->isVisible());
        QCOMPARE(m_grid->finderButton()->toolTip(), QStringLiteral("Tax Class Finder"));
    }

    void knownClassTakenWithTab()
    {
        ScriptedDialogs dialogs;
        typeClass(0, "2");
        press(Qt::Key_Tab);
        QCOMPARE(dialogs.count(), 0);
        QCOMPARE(cell(0, 1), QStringLiteral("2"));
        QCOMPARE(cell(0, 2), QStringLiteral("Exempt"));
        QCOMPARE(g_intExpTaxClass[0], 2);
        // Tab takes the class and then moves one cell to the right, where the editor is closed and
        // the grid itself has the focus.
        QCOMPARE(m_grid->currentColumn(), 2);
        QVERIFY(!m_grid->editBox()->isVisible());
        QCOMPARE(focus(), m_grid);
    }

    void unknownClassRefusedWithEnter_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("boxes");
        // Class 3 is not one of the classes of HST, the authority in row 0.
        QTest::newRow("class the authority lacks") << 0 << "3" << 1;
        QTest::newRow("operator text") << 2 << "1 OR 1" << 1;
        // Without an authority there is nothing to look the class up under, so it is refused
        // without a box.
        QTest::newRow("position without authority") << 1 << "2" << 0;
    }

    void unknownClassRefusedWithEnter()
    {
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(int, boxes);
        // A copy taken before typing, to show that a refusal stores nothing.
        const auto before = g_intExpTaxClass;
        ScriptedDialogs dialogs;
        typeClass(row, typed);
        press(Qt::Key_Return);
        QCOMPARE(dialogs.count(), boxes);
        if (boxes)
            QCOMPARE(dialogs.last().title, QStringLiteral("Invalid Entry"));
        // The cell falls back to class 1 and not to its earlier content: row 1 showed 3 when
        // loaded, 2 is typed, and 1 remains.
        QCOMPARE(cell(row, 1), QStringLiteral("1"));
        // After a refusal Enter must not move on; the same cell stays open for another try.
        QCOMPARE(m_grid->editingCell(), (grid::Cell{row, 1}));
        QVERIFY(m_grid->editBox()->isVisible());
        // For row 1 the grid now shows 1 while the stored class is still 0.
        QCOMPARE(g_intExpTaxClass, before);
    }

    void leavingWithoutTypingRunsNoCheck()
    {
        ScriptedDialogs dialogs;
        // Row 1 shows a class but has no authority, so a check would refuse it. Tab passes because
        // nothing was typed.
        QVERIFY(m_grid->moveTo(1, 1));
        press(Qt::Key_Tab);
        QCOMPARE(dialogs.count(), 0);
        QCOMPARE(cell(1, 1), QStringLiteral("3"));
        QCOMPARE(g_intExpTaxClass[1], 0);
    }

    void tabPastTheLastAuthorityGoesToOk()
    {
        // Three rows count, so row 2 with its last column is the final stop before the OK button.
        QVERIFY(m_grid->moveTo(2, 2));
        // The key must reach the grid itself, as this column has no editor to receive it.
        m_grid->setFocus();
        press(Qt::Key_Tab);
        QCOMPARE(focus(), m_dialog->findChild<QPushButton *>("qvbOK"));
        // Leaving the grid also clears its current cell.
        QCOMPARE(m_grid->currentRow(), -1);
    }

    void shiftTabBeforeTheFirstCellGoesToCustomerType()
    {
        QVERIFY(m_grid->moveTo(0, 0));
        m_grid->setFocus();
        // Sent as Backtab with Shift held, which is how Qt reports Shift+Tab.
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focus(), m_dialog->findChild<QComboBox *>("cboCustType"));
        QCOMPARE(m_grid->currentRow(), -1);
    }

    void rowsAfterTheCountOpenNothing()
    {
        // The count is 3, so row 3 is the first one beyond it. The cell can be entered, but
        // neither editor nor finder appears, although it shows class 4.
        QVERIFY(m_grid->moveTo(3, 1));
        QVERIFY(!m_grid->editBox()->isVisible());
        QVERIFY(!m_grid->finderButton()->isVisible());
        const QTableWidgetItem *it = m_grid->item(3, 1);
        // A cell that was never filled has no item and so no highlight either; both cases are
        // accepted.
        QVERIFY(!it || it->background().color() != floaterColour());
    }

    void f5OpensTheClassFinderForTheRowsAuthority()
    {
        QString asked;
        TaxFinders::setAnswers([&](const QString &kind, const QString &argument) {
            asked = kind + ":" + argument;
            // The blanks around both texts are there to show that the dialog trims a choice before
            // it goes into the cells.
            return FinderChoice{" 3 ", " Provincial exempt "};
        });
        QVERIFY(m_grid->moveTo(2, 1));
        press(Qt::Key_F5);
        // The finder gets the authority of the current row, PST for row 2, and not that of the
        // first row.
        QCOMPARE(asked, QStringLiteral("FindAP_TaxClass:PST/1/1"));
        QCOMPARE(cell(2, 1), QStringLiteral("3"));
        QCOMPARE(cell(2, 2), QStringLiteral("Provincial exempt"));
        // The choice is stored at once, without Tab or Enter.
        QCOMPARE(g_intExpTaxClass[2], 3);
    }

    void clearedTaxGroupTakesNothingTyped()
    {
        m_dialog->field(frmTax::Field::TaxGroup)->clear();
        // Called directly in place of a focus change; true means that the field may be left. An
        // empty tax group is allowed and clears the grid and the stored classes.
        QVERIFY(m_dialog->Leave_Field(frmTax::Field::TaxGroup));
        QCOMPARE(m_dialog->description(frmTax::Field::TaxGroup)->text(), QString());
        QCOMPARE(g_intExpTaxClass, (std::array<qint32, 5>{}));
        QCOMPARE(cell(0, 0), QString());
        ScriptedDialogs dialogs;
        // The editor of row 0 still opens after the clearing, but what is typed there is dropped
        // without a box.
        typeClass(0, "2");
        press(Qt::Key_Tab);
        QCOMPARE(dialogs.count(), 0);
        QCOMPARE(cell(0, 1), QString());
        QCOMPARE(g_intExpTaxClass[0], 0);
    }

    void typedGroupCode()
    {
        ScriptedDialogs dialogs;
        EditBox *group = m_dialog->field(frmTax::Field::GroupCode);
        group->setFocus();
        group->selectAll();
        // Typed with keys, as leaving checks a field only after typing.
        type("NOPE");
        QVERIFY(!m_dialog->Leave_Field(frmTax::Field::GroupCode));
        QCOMPARE(dialogs.count(), 1);
        QCOMPARE(dialogs.last().title, QStringLiteral("Invalid Entry"));
        // The second leave without typing passes and takes nothing.
        QVERIFY(m_dialog->Leave_Field(frmTax::Field::GroupCode));
        QCOMPARE(g_strExpGroupCode, QString());

        // Wrong texts set by code, to show that accepting a group overwrites both fields with the
        // group's own defaults.
        m_dialog->field(frmTax::Field::AccountSet)->setText("XX");
        m_dialog->field(frmTax::Field::TermsCode)->setText("XX");
        group->setFocus();
        group->selectAll();
        type("RES");
        QVERIFY(m_dialog->Leave_Field(frmTax::Field::GroupCode));
        QCOMPARE(g_strExpGroupCode, QStringLiteral("RES"));
        QCOMPARE(m_dialog->field(frmTax::Field::AccountSet)->text(), QStringLiteral("TENANT"));
        // The terms become DUE, the default of RES, and not the NET30 the dialog was opened with.
        QCOMPARE(m_dialog->field(frmTax::Field::TermsCode)->text(), QStringLiteral("DUE"));
        QCOMPARE(m_dialog->description(frmTax::Field::TermsCode)->text(), QStringLiteral(" Due on receipt"));
        QCOMPARE(g_strExpAccountSet, QStringLiteral("TENANT"));
        QCOMPARE(g_strExpTermsCode, QStringLiteral("DUE"));
    }

    void refusedCodeKeepsTheFocusOnTab()
    {
        ScriptedDialogs dialogs;
        EditBox *group = m_dialog->field(frmTax::Field::GroupCode);
        group->setFocus();
        QTRY_COMPARE(focus(), group);
        group->selectAll();
        type("NOPE");
        // A real focus change this time, to test the path a user takes and not only the result of
        // Leave_Field.
        m_dialog->field(frmTax::Field::AccountSet)->setFocus(Qt::TabFocusReason);
        QCOMPARE(dialogs.count(), 1);
        // The focus may come back only after events are handled, so the test keeps trying for a
        // while.
        QTRY_COMPARE(focus(), group);
        // The refused text is selected, so the next key typed replaces it.
        QCOMPARE(group->selectedText(), QStringLiteral("NOPE"));
        // Leaving again without typing passes.
        m_dialog->field(frmTax::Field::AccountSet)->setFocus(Qt::TabFocusReason);
        // Gives a delayed return of the focus time to happen; without the wait, a wrong one could
        // go unseen.
        QTest::qWait(20);
        QCOMPARE(focus(), m_dialog->field(frmTax::Field::AccountSet));
        QCOMPARE(dialogs.count(), 1);
        // Passing the field the second time does not mean the code was accepted.
        QCOMPARE(g_strExpGroupCode, QString());
    }

    void accountSetOfAnotherCurrencyDropsTheTaxGroup()
    {
        ScriptedDialogs dialogs;
        EditBox *set = m_dialog->field(frmTax::Field::AccountSet);
        set->setFocus();
        set->selectAll();
        type("USTEN");
        // The account set itself is good, so the field may be left. The one box is about the tax
        // group, whose currency no longer fits.
        QVERIFY(m_dialog->Leave_Field(frmTax::Field::AccountSet));
        QCOMPARE(dialogs.count(), 1);
        QVERIFY(dialogs.last().text.startsWith("The Tax Group that was entered"));
        QCOMPARE(g_strExpAccountSet, QStringLiteral("USTEN"));
        QCOMPARE(m_dialog->field(frmTax::Field::TaxGroup)->text(), QString());
        QCOMPARE(m_dialog->description(frmTax::Field::TaxGroup)->text(), QString());
        // The grid keeps the old authorities.
        QCOMPARE(cell(2, 0), QStringLiteral("PST"));
    }

    void rejectedTaxGroupFallsBackToTheLastAccepted()
    {
        ScriptedDialogs dialogs;
        EditBox *taxGroup = m_dialog->field(frmTax::Field::TaxGroup);
        taxGroup->setFocus();
        taxGroup->selectAll();
        type("RESIDENT");
        // RESIDENT has to be accepted first, because it is the value the later refusal falls back
        // to.
        QVERIFY(m_dialog->Leave_Field(frmTax::Field::TaxGroup));
        QCOMPARE(g_strExpTaxGroup, QStringLiteral("RESIDENT"));
        QCOMPARE(m_dialog->taxGrid().authorityCount(), 1);
        // RESIDENT has one authority, so the class stored for the third row under SPLIT is back at
        // 0.
        QCOMPARE(g_intExpTaxClass, (std::array<qint32, 5>{1, 0, 0, 0, 0}));
        taxGroup->setFocus();
        taxGroup->selectAll();
        type("USGRP");
        // USGRP exists but is in another currency than the account set TENANT.
        QVERIFY(!m_dialog->Leave_Field(frmTax::Field::TaxGroup));
        QCOMPARE(dialogs.count(), 1);
        QCOMPARE(taxGroup->text(), QStringLiteral("RESIDENT"));
    }
    void findersTakeTheChoice()
    {
        QStringList asked;
        // There is no answer for the group code finder. It gets an empty choice, which the last
        // step uses as a finder closed without choosing.
        QHash<QString, FinderChoice> answers{{"FindAP_CustAccountSet", {"USTEN", "US tenants"}},
                                            {"FindAP_TaxGroup", {"RESIDENT", "Residential rents"}},
                                            {"FindAP_TermsCode", {"DUE", "Due on receipt"}}};
        TaxFinders::setAnswers([&](const QString &kind, const QString &argument) {
            asked << kind + ":" + argument;
            return answers.value(kind);
        });
        ScriptedDialogs dialogs;
        // An account set of another currency empties the tax group field and label only.
        m_dialog->Click_Finder(frmTax::Field::AccountSet);
        QCOMPARE(m_dialog->field(frmTax::Field::AccountSet)->text(), QStringLiteral("USTEN"));
        QCOMPARE(m_dialog->description(frmTax::Field::AccountSet)->text(), QStringLiteral(" US tenants"));
        QCOMPARE(g_strExpAccountSet, QStringLiteral("USTEN"));
        QCOMPARE(m_dialog->field(frmTax::Field::TaxGroup)->text(), QString());
        QCOMPARE(m_dialog->description(frmTax::Field::TaxGroup)->text(), QString());
        QCOMPARE(dialogs.count(), 1);

        // The tax group finder is asked with the company's currency and reloads the grid.
        m_dialog->Click_Finder(frmTax::Field::TaxGroup);
        // The part after the colon is what the finder was asked with. It stays CAD although the
        // account set is now USTEN.
        QCOMPARE(asked.last(), QStringLiteral("FindAP_TaxGroup:CAD"));
        QCOMPARE(g_strExpTaxGroup, QStringLiteral("RESIDENT"));
        QCOMPARE(m_dialog->description(frmTax::Field::TaxGroup)->text(), QStringLiteral(" Residential rents"));
        QCOMPARE(m_dialog->taxGrid().authorityCount(), 1);
        QCOMPARE(cell(0, 0), QStringLiteral("HST"));
        // Reloading removed PST from the third row, so no authority of the previous group is left
        // there.
        QCOMPARE(cell(2, 0), QString());

        // F5 in a code field is its finder button.
        m_dialog->field(frmTax::Field::TermsCode)->setFocus();
        QTest::keyClick(m_dialog->field(frmTax::Field::TermsCode), Qt::Key_F5);
        QCOMPARE(asked.last(), QStringLiteral("FindAP_TermsCode:"));
        QCOMPARE(g_strExpTermsCode, QStringLiteral("DUE"));
        QCOMPARE(m_dialog->description(frmTax::Field::TermsCode)->text(), QStringLiteral(" Due on receipt"));

        // Nothing chosen changes nothing.
        m_dialog->Click_Finder(frmTax::Field::GroupCode);
        QCOMPARE(g_strExpGroupCode, QString());
        QCOMPARE(m_dialog->field(frmTax::Field::GroupCode)->text(), QStringLiteral("RES"));
    }

    void okClosesWithoutTouchingTheDefaults()
    {
        // Choosing a type stores it at once; the OK button is not needed for that.
        m_dialog->findChild<QComboBox *>("cboCustType")->setCurrentIndex(5);
        QCOMPARE(g_intExpCustType, 5);
        QTest::mouseClick(m_dialog->findChild<QPushButton *>("qvbOK"), Qt::LeftButton);
        // OK closes the dialog and reports it as accepted.
        QVERIFY(!m_dialog->isVisible());
        QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    }
};
TENMORA_TEST(TestFrmTax)
#include "tst_frmTax.moc"
