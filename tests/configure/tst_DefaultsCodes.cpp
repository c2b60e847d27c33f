/*
 * Checks how frmDefaultNew takes codes that live in the accounting ledger: groups, account sets,
 * terms, tax groups and banks. Each test builds its own LedgerDefaultsFixture, prepares the
 * [Defaults] row with SQL, opens the dialog, enters codes by typing or through a stubbed finder,
 * and then reads the controls, the recorded message boxes and the saved columns. The row has to be
 * ready before f.open(), because the dialog loads it there. Each test also sets G_AccMethod, since
 * OK stays disabled until an accounting method is known.
 */
#include "DefaultsFixture.h"

#include "platform/ui/CommandButton.h"
#include "platform/ui/EditBox.h"
#include "tests/support/TestRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

// The Tenant, Vendors and batch pages against the sample ledger.
class TestDefaultsCodes : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Typing a group code brings in the account set and terms that belong to the group, and typing
    // a tax group fills the grid with its authorities. The test edits a class, saves, and reopens
    // to see the same values return.
    void tenantCodesCascadeToTheTaxGrid()
    {
        LedgerDefaultsFixture f;
        QVERIFY2(f.session, qPrintable(f.company.error()));
        QVERIFY(f.run("UPDATE [Defaults] SET [G_AccMethod] = 0"));
        frmDefaultNew &dialog = f.open();
        QVERIFY(f.type(QStringLiteral("eqeGroupCode"), QStringLiteral("RES")));
        QCOMPARE(f.child<QLabel>(QStringLiteral("lblGCDesc"))->text(), QStringLiteral(" Residential tenants"));
        QCOMPARE(f.child<EditBox>(QStringLiteral("eqeAccountSet"))->text(), QStringLiteral("TENANT"));
        QCOMPARE(f.child<EditBox>(QStringLiteral("eqeTermsCode"))->text(), QStringLiteral("DUE"));
        QVERIFY(f.type(QStringLiteral("eqeTaxGroup"), QStringLiteral("RESIDENT")));
        auto *grid = f.child<QTableWidget>(QStringLiteral("flgTax"));
        // Column 0 is the authority, column 1 the class number and column 2 its description, which
        // the dialog works out again from column 1: class 2 turns Taxable into Exempt.
        QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("HST"));
        QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("1"));
        QCOMPARE(grid->item(0, 2)->text(), QStringLiteral("Taxable"));
        grid->item(0, 1)->setText(QStringLiteral("2"));
        QCOMPARE(grid->item(0, 2)->text(), QStringLiteral("Exempt"));
        grid->item(0, 1)->setText(QStringLiteral("9"));   // no such class: the stored one comes back
        QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("2"));
        QCOMPARE(f.dialogs.titles(), QStringList{"Invalid Entry"});
        f.choose(QStringLiteral("cboCustType"), 5);
        dialog.qvbOK_Click();
        QCOMPARE(f.defaultsValue(QStringLiteral("T_APGroupCode")).toString(), QStringLiteral("RES"));
        QCOMPARE(f.defaultsValue(QStringLiteral("T_APAccountSet")).toString(), QStringLiteral("TENANT"));
        QCOMPARE(f.defaultsValue(QStringLiteral("T_APTermsCode")).toString(), QStringLiteral("DUE"));
        QCOMPARE(f.defaultsValue(QStringLiteral("T_APTaxGroup")).toString(), QStringLiteral("RESIDENT"));
        QCOMPARE(f.defaultsValue(QStringLiteral("T_TaxClass1")).toString(), QStringLiteral("2"));
        // No second class was entered, so its column stays empty instead of taking a default such
        // as 1.
        QCOMPARE(f.defaultsValue(QStringLiteral("T_TaxClass2")).toString(), QString());
        QCOMPARE(f.defaultsValue(QStringLiteral("T_APCustType")).toInt(), 5);

        f.open();
        // The stored class 2 wins over the class 1 that the tax group brought when it was typed.
        QCOMPARE(f.child<QTableWidget>(QStringLiteral("flgTax"))->item(0, 1)->text(), QStringLiteral("2"));
        QCOMPARE(f.child<QLabel>(QStringLiteral("lblTGDesc"))->text(), QStringLiteral(" Residential rents"));
        QVERIFY(!f.dialog->isDirty());
    }

    // An account set and a tax group must share a currency. USDSET itself is accepted, but
    // RESIDENT no longer fits it, so the dialog says so and empties the tax group, the grid and
    // the stored class together.
    void anAccountSetOfAnotherCurrencyDropsTheTaxGroup()
    {
        LedgerDefaultsFixture f;
        QVERIFY(f.company.setup().addAccountSet(QStringLiteral("USDSET"), QStringLiteral("US tenants"),
                                                QStringLiteral("USD"), QStringLiteral("1200-100")));
        QVERIFY(f.run("UPDATE [Defaults] SET [G_AccMethod] = 0, [T_APAccountSet] = 'TENANT', "
                      "[T_APTaxGroup] = 'RESIDENT', [T_TaxClass1] = '2'"));
        frmDefaultNew &dialog = f.open();
        QCOMPARE(f.child<QTableWidget>(QStringLiteral("flgTax"))->item(0, 0)->text(), QStringLiteral("HST"));
        QVERIFY(f.type(QStringLiteral("eqeAccountSet"), QStringLiteral("USDSET")));
        QCOMPARE(f.dialogs.count(), 1);
        QVERIFY(f.dialogs.last().text.startsWith(QStringLiteral("The Tax Group that was entered")));
        QCOMPARE(f.child<EditBox>(QStringLiteral("eqeTaxGroup"))->text(), QString());
        QCOMPARE(f.child<QTableWidget>(QStringLiteral("flgTax"))->item(0, 0)->text(), QString());
        dialog.qvbOK_Click();
        QCOMPARE(f.defaultsValue(QStringLiteral("T_APAccountSet")).toString(), QStringLiteral("USDSET"));
        QCOMPARE(f.defaultsValue(QStringLiteral("T_APTaxGroup")).toString(), QString());
        QCOMPARE(f.defaultsValue(QStringLiteral("T_TaxClass1")).toString(), QString());
    }

    // Each row gives a box, the text typed, the column behind the box and the value it must still
    // hold after OK. The last one mirrors the UPDATE in the test, so the two have to be changed
    // together.
    void refusedCodesKeepTheFocusAndTheColumn_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("stored");
        QTest::newRow("unknown group") << "eqeGroupCode" << "NOPE" << "T_APGroupCode" << "RES";
        // DUE alone is a valid terms code, so the text must be refused as a whole, not matched by
        // its beginning. The test leaves T_APTermsCode unset, hence the empty expected value.
        QTest::newRow("terms with an operator") << "eqeTermsCode" << "DUE OR 1" << "T_APTermsCode" << "";
        // The 13 letters begin with the stored TRADE; a version cut to more than five letters and
        // saved would show up as a difference.
        QTest::newRow("vendor set too long") << "eqeVenAcctSet" << "TRADEPAYABLES" << "V_AccountSet" << "TRADE";
        QTest::newRow("unknown bank") << "txtRecBaBank" << "SAVINGS" << "R_BaBank" << "OPER";
    }

    // type() returns false when the dialog refuses the text. OK is pressed afterwards to show that
    // the refused text does not reach the column that way either.
    void refusedCodesKeepTheFocusAndTheColumn()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, column);
        QFETCH(QString, stored);
        LedgerDefaultsFixture f;
        QVERIFY(f.run("UPDATE [Defaults] SET [G_AccMethod] = 0, [T_APGroupCode] = 'RES', [V_AccountSet] = 'TRADE', "
                      "[R_BaBank] = 'OPER'"));
        frmDefaultNew &dialog = f.open();
        QVERIFY(!f.type(box, typed));
        QCOMPARE(f.dialogs.titles(), QStringList{"Invalid Entry"});
        dialog.qvbOK_Click();
        QCOMPARE(f.defaultsValue(column).toString(), stored);
    }

    // The vendor tax group is left out of these rows because a refused code stays visible there,
    // as vendorCodesShowTheirDescriptionWithoutABlank checks.
    void refusedCodeStayedShownWhileTheOldOneWasSaved_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("column");
        QTest::newRow("group") << "eqeGroupCode" << "T_APGroupCode";
        QTest::newRow("account set") << "eqeAccountSet" << "T_APAccountSet";
        QTest::newRow("terms") << "eqeTermsCode" << "T_APTermsCode";
        QTest::newRow("vendor group") << "eqeVenGroupCode" << "V_GroupCode";
        QTest::newRow("vendor account set") << "eqeVenAcctSet" << "V_AccountSet";
        QTest::newRow("vendor terms") << "eqeVenTermsCode" << "V_TermsCode";
    }

    // After a refusal the box has to show what OK will save: KEPT is loaded, NOPE is typed and
    // refused, KEPT returns, and KEPT is stored.
    void refusedCodeStayedShownWhileTheOldOneWasSaved()
    {
        QFETCH(QString, box);
        QFETCH(QString, column);
        LedgerDefaultsFixture f;
        QVERIFY(f.run(QStringLiteral("UPDATE [Defaults] SET [G_AccMethod] = 0, [%1] = 'KEPT'").arg(column)));
        frmDefaultNew &dialog = f.open();
        QVERIFY(!f.type(box, QStringLiteral("NOPE")));
        QCOMPARE(f.dialogs.titles(), QStringList{"Invalid Entry"});
        auto *edit = f.child<QLineEdit>(box);
        QCOMPARE(edit->text(), QStringLiteral("KEPT"));
        // The restored text is selected whole, so the next key typed replaces it.
        QCOMPARE(edit->selectedText(), QStringLiteral("KEPT"));
        dialog.qvbOK_Click();
        QCOMPARE(f.defaultsValue(column).toString(), QStringLiteral("KEPT"));
    }

    // An emptied box is a valid entry, not an unknown code. Two spaces count as empty as well, and
    // they clear the bank description beside the box.
    void emptiedCodeStoresEmptyText()
    {
        LedgerDefaultsFixture f;
        QVERIFY(f.run("UPDATE [Defaults] SET [G_AccMethod] = 0, [V_TermsCode] = 'NET30', [I_BaBank] = 'OPER'"));
        frmDefaultNew &dialog = f.open();
        QCOMPARE(f.child<QLabel>(QStringLiteral("lblInvBaBankDesc"))->text(), QStringLiteral(" Operating Account"));
        QVERIFY(f.type(QStringLiteral("eqeVenTermsCode"), QString()));
        QVERIFY(f.type(QStringLiteral("txtInvBaBank"), QStringLiteral("  ")));
        QCOMPARE(f.child<QLabel>(QStringLiteral("lblInvBaBankDesc"))->text(), QString());
        dialog.qvbOK_Click();
        QCOMPARE(f.defaultsValue(QStringLiteral("V_TermsCode")).toString(), QString());
        QCOMPARE(f.defaultsValue(QStringLiteral("I_BaBank")).toString(), QString());
    }

    // A code picked in the finder is still checked against the account set. EXPORT is in USD and
    // does not fit TENANT, so neither the box nor the column takes it.
    void finderTaxGroupMustFitTheAccountSet()
    {
        LedgerDefaultsFixture f;
        QVERIFY(f.company.setup().addTaxGroup(QStringLiteral("EXPORT"), QStringLiteral("US rents"), QStringLiteral("USD"),
                                              {"HST"}, {true}));
        QVERIFY(f.run("UPDATE [Defaults] SET [G_AccMethod] = 0, [T_APAccountSet] = 'TENANT'"));
        // Stands in for the finder window: it answers the tax group lookup and gives other lookups
        // an unfilled result, which means nothing was chosen.
        FinderCalls::setResponder([](FinderCalls::Lookup lookup, const QString &, const QString &) {
            FinderCalls::Result result;
            if (lookup == FinderCalls::Lookup::TaxGroup)
                result = {QStringLiteral("EXPORT"), QStringLiteral("US rents"), -1};
            return result;
        });
        frmDefaultNew &dialog = f.open();
        dialog.runFinder(QStringLiteral("qvbTaxGroup"));
        // The responder is not part of the fixture, so it is removed by hand. This comes before
        // the first check, because a failing QCOMPARE returns at once and would leave it in place
        // for later tests.
        FinderCalls::setResponder({});
        QCOMPARE(f.dialogs.titles(), QStringList{"Invalid Entry"});
        QCOMPARE(f.child<EditBox>(QStringLiteral("eqeTaxGroup"))->text(), QString());
        dialog.qvbOK_Click();
        QCOMPARE(f.defaultsValue(QStringLiteral("T_APTaxGroup")).toString(), QString());
    }

    void leavingARefusedCodeKeepsTheFocus()
    {
        LedgerDefaultsFixture f;
        QVERIFY(f.run("UPDATE [Defaults] SET [G_AccMethod] = 0"));
        frmDefaultNew &dialog = f.open();
        // Row 2 is the Tenant page; its boxes cannot take the focus while another page hides them.
        f.child<QListWidget>(QStringLiteral("lstDefault"))->setCurrentRow(2);
        dialog.show();
        // hasFocus() is true only in the active window, so the focus steps below depend on this
        // wait.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto *group = f.child<EditBox>(QStringLiteral("eqeGroupCode"));
        auto *terms = f.child<EditBox>(QStringLiteral("eqeTermsCode"));
        group->setFocus();
        QTRY_VERIFY(group->hasFocus());
        QTest::keyClicks(group, QStringLiteral("NOPE"));
        terms->setFocus();
        // The focus may come back through the event loop, so this polls instead of looking once.
        QTRY_VERIFY(group->hasFocus());
        QCOMPARE(f.dialogs.titles(), QStringList{"Invalid Entry"});
        QCOMPARE(group->text(), QString());

        // Moving through a box without typing checks nothing.
        terms->setFocus();
        QTRY_VERIFY(terms->hasFocus());
        group->setFocus();
        QTRY_VERIFY(group->hasFocus());
        terms->setFocus();
        QTRY_VERIFY(terms->hasFocus());
        QCOMPARE(f.dialogs.count(), 1);

        // Going to Cancel with a refused code in the box checks nothing.
        group->setFocus();
        QTRY_VERIFY(group->hasFocus());
        QTest::keyClicks(group, QStringLiteral("X"));
        f.child<CommandButton>(QStringLiteral("qvbCancel"))->setFocus();
        // A check that was merely queued would show its message once events run, so they get a
        // moment first. The count stays at the 1 from NOPE.
        QTest::qWait(10);
        QCOMPARE(f.dialogs.count(), 1);
        dialog.qvbCancel_Click();
    }

    // The capitals appear while the keys arrive, before validate() looks the code up.
    void bankCodesAreTypedInCapitals()
    {
        LedgerDefaultsFixture f;
        QVERIFY(f.run("UPDATE [Defaults] SET [G_AccMethod] = 0"));
        frmDefaultNew &dialog = f.open();
        auto *bank = f.child<EditBox>(QStringLiteral("txtRecBaBank"));
        QTest::keyClicks(bank, QStringLiteral("oper"));
        QCOMPARE(bank->text(), QStringLiteral("OPER"));
        QVERIFY(dialog.validate(bank));
        QCOMPARE(f.child<QLabel>(QStringLiteral("lblRecBaBankDesc"))->text(), QStringLiteral(" Operating Account"));
        dialog.qvbOK_Click();
        QCOMPARE(f.defaultsValue(QStringLiteral("R_BaBank")).toString(), QStringLiteral("OPER"));
    }

    // Tab in the last column goes to the first column of the next row, and Shift+Tab goes back.
    // Return in the last filled cell and back-tab in the first one leave the grid, so the keyboard
    // is not trapped there.
    void tabWalksTheTaxGridAndLeavesIt()
    {
        LedgerDefaultsFixture f;
        // The second authority gives the grid two filled rows, so there is a row to wrap to and
        // (1, 2) is the last cell.
        QVERIFY(f.company.setup().addTaxAuthority(QStringLiteral("PST"), QStringLiteral("Provincial")));
        QVERIFY(f.company.setup().addTaxGroup(QStringLiteral("TWO"), QStringLiteral("Two authorities"),
                                              QStringLiteral("CAD"), {"HST", "PST"}, {true, true}));
        QVERIFY(f.run("UPDATE [Defaults] SET [G_AccMethod] = 0, [T_APTaxGroup] = 'TWO'"));
        frmDefaultNew &dialog = f.open();
        f.child<QListWidget>(QStringLiteral("lstDefault"))->setCurrentRow(2);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto *grid = f.child<QTableWidget>(QStringLiteral("flgTax"));
        grid->setFocus();
        grid->setCurrentCell(0, 2);
        QTest::keyClick(grid, Qt::Key_Tab);
        QCOMPARE(grid->currentRow(), 1);
        QCOMPARE(grid->currentColumn(), 0);
        QTest::keyClick(grid, Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(grid->currentRow(), 0);
        QCOMPARE(grid->currentColumn(), 2);
        grid->setCurrentCell(1, 2);
        QTest::keyClick(grid, Qt::Key_Return);
        QTRY_VERIFY(f.child<CommandButton>(QStringLiteral("qvbOK"))->hasFocus());
        grid->setFocus();
        grid->setCurrentCell(0, 0);
        // Shift+Tab can arrive as Key_Tab with the Shift modifier, as above, or as Key_Backtab, as
        // here.
        QTest::keyClick(grid, Qt::Key_Backtab);
        QTRY_VERIFY(f.child<QComboBox>(QStringLiteral("cboCustType"))->hasFocus());
        dialog.qvbCancel_Click();
    }

    // A typed vendor group shows its bare description, unlike a tenant group. The vendor tax group
    // differs on refusal: NOGROUP stays in the box while OK keeps RESIDENT in the column.
    void vendorCodesShowTheirDescriptionWithoutABlank()
    {
        LedgerDefaultsFixture f;
        QVERIFY(f.run("UPDATE [Defaults] SET [G_AccMethod] = 0, [V_TaxGroup] = 'RESIDENT', [G_Option] = -1"));
        frmDefaultNew &dialog = f.open();
        // A stored -1 selects the same button that saves 1 when it is clicked, so both values
        // stand for this option.
        QVERIFY(f.child<QRadioButton>(QStringLiteral("optOptionCode1"))->isChecked());
        QVERIFY(f.type(QStringLiteral("eqeVenGroupCode"), QStringLiteral("TRADE")));
        QCOMPARE(f.child<QLabel>(QStringLiteral("lblVenGroupCodeDesc"))->text(), QStringLiteral("Trade suppliers"));
        // The group's defaults keep the blank, as finder choices do.
        QCOMPARE(f.child<QLabel>(QStringLiteral("lblVenAcctSetDesc"))->text(), QStringLiteral(" Trade payables"));
        QCOMPARE(f.child<QLabel>(QStringLiteral("lblVenTermsCodeDesc"))->text(), QStringLiteral(" Net 30 days"));
        QVERIFY(!f.type(QStringLiteral("eqeVenTaxGroup"), QStringLiteral("NOGROUP")));
        QCOMPARE(f.child<EditBox>(QStringLiteral("eqeVenTaxGroup"))->text(), QStringLiteral("NOGROUP"));
        dialog.qvbOK_Click();
        QCOMPARE(f.defaultsValue(QStringLiteral("V_GroupCode")).toString(), QStringLiteral("TRADE"));
        QCOMPARE(f.defaultsValue(QStringLiteral("V_AccountSet")).toString(), QStringLiteral("TRADE"));
        QCOMPARE(f.defaultsValue(QStringLiteral("V_TermsCode")).toString(), QStringLiteral("NET30"));
        QCOMPARE(f.defaultsValue(QStringLiteral("V_TaxGroup")).toString(), QStringLiteral("RESIDENT"));
    }

    // Without a tax group there is no authority to classify. The class cell loses its editable
    // flag, as a class entered now would belong to nothing, and OK clears T_TaxClass1 with the
    // group.
    void emptiedTenantTaxGroupClearsItsClasses()
    {
        LedgerDefaultsFixture f;
        QVERIFY(f.run("UPDATE [Defaults] SET [G_AccMethod] = 0, [T_APAccountSet] = 'TENANT', "
                      "[T_APTaxGroup] = 'RESIDENT', [T_TaxClass1] = '2'"));
        frmDefaultNew &dialog = f.open();
        QVERIFY(f.type(QStringLiteral("eqeTaxGroup"), QString()));
        auto *grid = f.child<QTableWidget>(QStringLiteral("flgTax"));
        QCOMPARE(grid->item(0, 0)->text(), QString());
        QVERIFY(!(grid->item(0, 1)->flags() & Qt::ItemIsEditable));
        dialog.qvbOK_Click();
        QCOMPARE(f.defaultsValue(QStringLiteral("T_APTaxGroup")).toString(), QString());
        QCOMPARE(f.defaultsValue(QStringLiteral("T_TaxClass1")).toString(), QString());
    }

    // Choosing RES in the finder works like typing it: TENANT and DUE follow from the group. The
    // terms finder then returns nothing and must leave DUE alone.
    void groupChosenInTheFinderBringsItsDefaults()
    {
        LedgerDefaultsFixture f;
        QVERIFY(f.run("UPDATE [Defaults] SET [G_AccMethod] = 0"));
        FinderCalls::setResponder([](FinderCalls::Lookup lookup, const QString &, const QString &) {
            FinderCalls::Result result;
            if (lookup == FinderCalls::Lookup::GroupCode)
                result = {QStringLiteral("RES"), QStringLiteral("Residential tenants"), -1};
            return result;
        });
        frmDefaultNew &dialog = f.open();
        dialog.runFinder(QStringLiteral("qvbGroupCode"));
        dialog.runFinder(QStringLiteral("qvbTermsCode"));   // nothing chosen: nothing changes
        FinderCalls::setResponder({});
        QCOMPARE(f.child<QLabel>(QStringLiteral("lblGCDesc"))->text(), QStringLiteral(" Residential tenants"));
        QCOMPARE(f.child<EditBox>(QStringLiteral("eqeAccountSet"))->text(), QStringLiteral("TENANT"));
        QCOMPARE(f.child<EditBox>(QStringLiteral("eqeTermsCode"))->text(), QStringLiteral("DUE"));
        QVERIFY(dialog.isDirty());
        dialog.qvbOK_Click();
        QCOMPARE(f.defaultsValue(QStringLiteral("T_APGroupCode")).toString(), QStringLiteral("RES"));
        QCOMPARE(f.defaultsValue(QStringLiteral("T_APTermsCode")).toString(), QStringLiteral("DUE"));
    }

};

TENMORA_TEST(TestDefaultsCodes)
#include "tst_DefaultsCodes.moc"
