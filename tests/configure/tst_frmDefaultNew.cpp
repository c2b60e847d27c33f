/*
 * Drives frmDefaultNew, the company defaults dialog, from opening to saving without a ledger. A
 * test usually sets up the single [Defaults] row with SQL, opens the dialog through
 * DefaultsFixture, works its controls by name, leaves by OK, Cancel, Escape or the close box, and
 * reads the columns back. Most edits wait for the save, but marital statuses and the revenue
 * classes of charge types are written at once and survive Cancel. Message boxes are recorded by
 * the fixture, so their number and titles are part of what is checked. Several tests call f.open()
 * again to see that stored values load as they were saved.
 */
#include "DefaultsFixture.h"

#include "platform/ui/CommandButton.h"
#include "platform/ui/EditBox.h"
#include "tests/support/TestRegistry.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

class TestFrmDefaultNew : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Until an accounting method is chosen, OK and the sampled controls are disabled and the
    // method buttons are the way forward. Once a method has been saved it is locked: the reopened
    // dialog shows it but lets neither button be changed.
    void firstStartWaitsForTheAccountingMethod()
    {
        DefaultsFixture f;
        frmDefaultNew &dialog = f.open();
        auto *ok = f.child<CommandButton>(QStringLiteral("qvbOK"));
        QVERIFY(!ok->isEnabled());
        QVERIFY(!f.child<QComboBox>(QStringLiteral("cboProvince"))->isEnabled());
        QVERIFY(!f.child<QCheckBox>(QStringLiteral("chkAutoSave"))->isEnabled());
        QVERIFY(f.child<QRadioButton>(QStringLiteral("optAccMeth0"))->isEnabled());
        // Opening in the locked state is not a change by the user, so the dialog must start out
        // clean.
        QVERIFY(!dialog.isDirty());

        f.child<QRadioButton>(QStringLiteral("optAccMeth1"))->click();
        QVERIFY(ok->isEnabled());
        QVERIFY(f.child<QComboBox>(QStringLiteral("cboProvince"))->isEnabled());
        QVERIFY(dialog.isDirty());
        dialog.qvbOK_Click();
        QCOMPARE(f.defaultsValue(QStringLiteral("G_AccMethod")).toInt(), 1);

        f.open();
        QVERIFY(f.child<QRadioButton>(QStringLiteral("optAccMeth1"))->isChecked());
        QVERIFY(!f.child<QRadioButton>(QStringLiteral("optAccMeth0"))->isEnabled());
        QVERIFY(!f.child<QRadioButton>(QStringLiteral("optAccMeth1"))->isEnabled());
        QVERIFY(f.child<CommandButton>(QStringLiteral("qvbOK"))->isEnabled());
    }

    // The close box normally saves, as closeBoxLostTheValueBeingTyped shows. With G_AccMethod
    // still at -1 it must not, even though the dialog has a change: storing other defaults without
    // a method would leave a half-configured company.
    void closeBoxAtFirstStartSavesNothing()
    {
        DefaultsFixture f;
        frmDefaultNew &dialog = f.open();
        f.child<QCheckBox>(QStringLiteral("chkAutoDate"))->click();
        QVERIFY(dialog.isDirty());
        dialog.close();
        QCOMPARE(f.defaultsValue(QStringLiteral("A_AutoDate")).toInt(), 0);
        QCOMPARE(f.defaultsValue(QStringLiteral("G_AccMethod")).toInt(), -1);
    }

    // Supplies the "backend" column that the test fetches, so the test runs once for each database
    // backend listed there.
    void openAndOkWithoutChangeWritesNothing_data() { TestDatabase::addBackendData(); }

    // Compares the whole row before and after an OK without edits. Columns that are NULL must stay
    // NULL even where the dialog shows a default in their place, and a rate with decimals must not
    // be rounded on its way through the box.
    void openAndOkWithoutChangeWritesNothing()
    {
        QFETCH(QString, backend);
        DefaultsFixture f(backend);
        QVERIFY2(f.database.isValid(), qPrintable(f.database.problem()));
        QVERIFY(f.run("UPDATE [Defaults] SET [G_AccMethod] = 0, [I_Batch] = NULL, [R_BaDup] = NULL, "
                      "[A_OfferDays] = NULL, [T_TaxClass1] = NULL, [G_Imputed] = 7.5"));
        const QVariantList before = f.wholeRow();
        frmDefaultNew &dialog = f.open();
        QVERIFY(!dialog.isDirty());
        // A_OfferDays is NULL, so 14 is a default for display; OK must not write it.
        QCOMPARE(f.child<EditBox>(QStringLiteral("eqeOffer"))->text(), QStringLiteral("14"));
        dialog.qvbOK_Click();
        QCOMPARE(f.wholeRow(), before);
        QCOMPARE(f.dialogs.count(), 0);
    }

    // The click would be saved by OK. Cancel has to leave the column at 0.
    void cancelDropsTheChanges()
    {
        DefaultsFixture f;
        QVERIFY(f.run("UPDATE [Defaults] SET [G_AccMethod] = 0"));
        frmDefaultNew &dialog = f.open();
        f.child<QCheckBox>(QStringLiteral("chkMaintenance"))->click();
        dialog.qvbCancel_Click();
        QCOMPARE(f.defaultsValue(QStringLiteral("M_UseMaintenance")).toInt(), 0);
    }

    void pagesSaveAndReloadTheirColumns_data() { TestDatabase::addBackendData(); }

    // Changes controls across the pages, saves once, checks the raw columns and then reopens. The
    // two halves matter separately: the columns fix the stored form that other readers of the
    // table see, while the reopened dialog shows that this form is read back to the same choice.
    void pagesSaveAndReloadTheirColumns()
    {
        QFETCH(QString, backend);
        DefaultsFixture f(backend);
        QVERIFY2(f.database.isValid(), qPrintable(f.database.problem()));
        QVERIFY(f.run("UPDATE [Defaults] SET [G_AccMethod] = 0"));
        // The first row inserted gets ID 1 and the second ID 2. ON is therefore expected as 1 and,
        // in the next table, PAP as 2.
        QVERIFY(f.run("INSERT INTO [Province] ([Code], [Name]) VALUES ('ON', 'Ontario'), ('NS', 'Nova Scotia')"));
        QVERIFY(f.run("INSERT INTO [PaymentType] ([Code], [Name]) VALUES ('CHQ', 'Cheque'), ('PAP', 'Pre-authorized')"));
        frmDefaultNew &dialog = f.open();
        // Found by its text, because the position in the list need not follow the order of
        // insertion.
        f.choose(QStringLiteral("cboProvince"), f.child<QComboBox>(QStringLiteral("cboProvince"))->findText("ON"));
        f.choose(QStringLiteral("cboDateFormat"), 1);
        f.choose(QStringLiteral("cboPAP"), f.child<QComboBox>(QStringLiteral("cboPAP"))->findText("PAP"));
        f.child<QRadioButton>(QStringLiteral("optOptionCode1"))->click();
        f.child<QCheckBox>(QStringLiteral("chkAutoSave"))->click();
        f.child<QCheckBox>(QStringLiteral("chkMaintPO"))->click();
        f.child<QCheckBox>(QStringLiteral("chkVenEdit"))->click();
        f.child<QRadioButton>(QStringLiteral("optGLAcc0"))->click();
        QVERIFY(f.type(QStringLiteral("eqeOffer"), QStringLiteral("21")));
        // Day counts are whole numbers, and a half goes to the even neighbour: 3.5 becomes 4,
        // while 2.5 below becomes 2. Plain rounding up would give 3 for the second.
        QVERIFY(f.type(QStringLiteral("eqeRentDays"), QStringLiteral("3.5")));
        QVERIFY(f.type(QStringLiteral("eqeChargeDays"), QStringLiteral("2.5")));
        // The thousands separator is accepted in an amount; the expected value is the same number
        // parsed without it.
        QVERIFY(f.type(QStringLiteral("eqeDedSingle"), QStringLiteral("1,250.50")));
        QVERIFY(f.type(QStringLiteral("txtRecBaDesc"), QStringLiteral("  Monthly receipts  ")));
        QCOMPARE(f.child<QLineEdit>(QStringLiteral("txtRecBaDesc"))->maxLength(), 60);
        // The batch choice comes before the posting tick on purpose. With the other choice,
        // optInvBatch1, the posting box is disabled and the click would do nothing.
        f.child<QRadioButton>(QStringLiteral("optInvBatch0"))->click();
        f.child<QCheckBox>(QStringLiteral("chkInvPost"))->click();
        f.child<QRadioButton>(QStringLiteral("optRecDup0"))->click();
        f.child<QRadioButton>(QStringLiteral("OptJPBatch0"))->click();
        dialog.qvbOK_Click();
        QCOMPARE(f.dialogs.count(), 0);

        QCOMPARE(f.defaultsValue(QStringLiteral("G_Province_ID")).toInt(), 1);
        // The list position chosen was 1 but the column gets 4: the dialog stores a code of its
        // own for each format. The reopened list has to turn 4 back into MM/DD/YYYY.
        QCOMPARE(f.defaultsValue(QStringLiteral("G_DateFormat")).toInt(), 4);
        QCOMPARE(f.defaultsValue(QStringLiteral("P_PAPPayment_ID")).toInt(), 2);
        QCOMPARE(f.defaultsValue(QStringLiteral("G_Option")).toInt(), 1);
        QCOMPARE(f.defaultsValue(QStringLiteral("G_AutoSave")).toInt(), 1);
        QCOMPARE(f.defaultsValue(QStringLiteral("M_LinkSAPO")).toInt(), 1);
        QCOMPARE(f.defaultsValue(QStringLiteral("V_Edit")).toInt(), 1);
        // The first button of this pair stores 1, whereas the first button of the batch pairs
        // stores 0, so the number in a button's name cannot be taken for its stored value.
        QCOMPARE(f.defaultsValue(QStringLiteral("B_UsePropGL")).toInt(), 1);
        QCOMPARE(f.defaultsValue(QStringLiteral("A_OfferDays")).toInt(), 21);
        QCOMPARE(f.defaultsValue(QStringLiteral("P_RentDays")).toInt(), 4);
        QCOMPARE(f.defaultsValue(QStringLiteral("C_ChargeDays")).toInt(), 2);
        // Amounts are stored as the scaled integer that raw() returns, not as a decimal number.
        QCOMPARE(f.defaultsValue(QStringLiteral("G_DeducSingle")).toLongLong(), Currency::parse("1250.50")->raw());
        QCOMPARE(f.defaultsValue(QStringLiteral("R_BaDesc")).toString(), QStringLiteral("Monthly receipts"));
        QCOMPARE(f.defaultsValue(QStringLiteral("I_Batch")).toInt(), 0);
        QCOMPARE(f.defaultsValue(QStringLiteral("I_BaPost")).toInt(), 1);
        QCOMPARE(f.defaultsValue(QStringLiteral("R_BaDup")).toInt(), 0);
        QCOMPARE(f.defaultsValue(QStringLiteral("JP_Batch")).toInt(), 0);

        f.open();
        QCOMPARE(f.child<QComboBox>(QStringLiteral("cboProvince"))->currentData().toInt(), 1);
        QCOMPARE(f.child<QComboBox>(QStringLiteral("cboDateFormat"))->currentText(), QStringLiteral("MM/DD/YYYY"));
        QVERIFY(f.child<QRadioButton>(QStringLiteral("optOptionCode1"))->isChecked());
        QVERIFY(f.child<QCheckBox>(QStringLiteral("chkMaintPO"))->isChecked());
        QVERIFY(f.child<QRadioButton>(QStringLiteral("optGLAcc0"))->isChecked());
        QCOMPARE(f.child<EditBox>(QStringLiteral("eqeOffer"))->text(), QStringLiteral("21"));
        QVERIFY(f.child<QRadioButton>(QStringLiteral("optInvBatch0"))->isChecked());
        QVERIFY(f.child<QCheckBox>(QStringLiteral("chkInvPost"))->isChecked());
        QVERIFY(f.child<QRadioButton>(QStringLiteral("optRecDup0"))->isChecked());
        // Filling the controls from the row must not be mistaken for edits.
        QVERIFY(!f.dialog->isDirty());
    }

    // For invoices, choosing optInvBatch1 unticks posting and disables it, and OK stores both
    // changes. Job invoices follow another rule: their posting box stays enabled with the same
    // choice, and JI_BaPost keeps its 1.
    void appendingClearsAndLocksPosting()
    {
        DefaultsFixture f;
        QVERIFY(f.run("UPDATE [Defaults] SET [G_AccMethod] = 0, [I_Batch] = 0, [I_BaPost] = 1, [JI_Batch] = 0, "
                      "[JI_BaPost] = 1"));
        frmDefaultNew &dialog = f.open();
        auto *post = f.child<QCheckBox>(QStringLiteral("chkInvPost"));
        QVERIFY(post->isChecked());
        f.child<QRadioButton>(QStringLiteral("optInvBatch1"))->click();
        QVERIFY(!post->isChecked());
        QVERIFY(!post->isEnabled());
        f.child<QRadioButton>(QStringLiteral("optJIBatch1"))->click();
        QVERIFY(f.child<QCheckBox>(QStringLiteral("chkJIPost"))->isEnabled());
        dialog.qvbOK_Click();
        QCOMPARE(f.defaultsValue(QStringLiteral("I_Batch")).toInt(), 1);
        QCOMPARE(f.defaultsValue(QStringLiteral("I_BaPost")).toInt(), 0);
        QCOMPARE(f.defaultsValue(QStringLiteral("JI_BaPost")).toInt(), 1);
    }

    // The third column is what both the box and G_Imputed must hold afterwards. For refused input
    // that is the 7 set up by the test.
    void imputedRate_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<double>("stored");
        QTest::newRow("a rate") << "5" << true << 5.0;
        QTest::newRow("with a percent sign") << "6.5%" << true << 6.5;
        // Too high a rate is corrected to 100 without a message, while a negative one is refused.
        QTest::newRow("above 100 is capped") << "150" << true << 100.0;
        QTest::newRow("negative refused") << "-1" << false << 7.0;
        QTest::newRow("not a number refused") << "abc" << false << 7.0;
    }

    // The box shows two decimals and a percent sign in the user's locale, so the expected text is
    // built with QLocale. A fixed "7.00%" would fail where the decimal separator is a comma.
    void imputedRate()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(double, stored);
        DefaultsFixture f;
        QVERIFY(f.run("UPDATE [Defaults] SET [G_AccMethod] = 0, [G_Imputed] = 7"));
        frmDefaultNew &dialog = f.open();
        QCOMPARE(f.child<EditBox>(QStringLiteral("eqeImpuded"))->text(), QLocale().toString(7.0, 'f', 2) + QLocale().percent());
        QCOMPARE(f.type(QStringLiteral("eqeImpuded"), typed), accepted);
        QCOMPARE(f.child<EditBox>(QStringLiteral("eqeImpuded"))->text(),
                 QLocale().toString(stored, 'f', 2) + QLocale().percent());
        // One message for a refusal and none otherwise; the cap at 100 is silent.
        QCOMPARE(f.dialogs.count(), accepted ? 0 : 1);
        if (!accepted)
            QCOMPARE(f.dialogs.last().title, QStringLiteral("Invalid Input"));
        dialog.qvbOK_Click();
        QCOMPARE(f.defaultsValue(QStringLiteral("G_Imputed")).toDouble(), stored);
    }

    // The rows cover text, a number beyond what the day count takes, and negative counts. The last
    // group are readable numbers, yet they are refused all the same.
    void unreadableNumbersKeepTheStoredValue_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::newRow("day count, text") << "eqeRentDays" << "P_RentDays" << "soon";
        QTest::newRow("day count, too large") << "eqeChargeDays" << "C_ChargeDays" << "40000";
        QTest::newRow("amount, text") << "eqeDedOther" << "G_DeducOther" << "lots";
        QTest::newRow("negativeDayCountWasStored: rents") << "eqeRentDays" << "P_RentDays" << "-3";
        QTest::newRow("negativeDayCountWasStored: offer") << "eqeOffer" << "A_OfferDays" << "-1";
    }

    // The four columns start at known values so that one test can serve each row. After the
    // refusal OK is pressed as well, because the typed text must not slip in through the save.
    void unreadableNumbersKeepTheStoredValue()
    {
        QFETCH(QString, box);
        QFETCH(QString, column);
        QFETCH(QString, typed);
        DefaultsFixture f;
        // The amount of 50000 is 5 in ten-thousandths, which is why the final check expects 50000
        // for G_DeducOther and 5 for the day counts.
        QVERIFY(f.run("UPDATE [Defaults] SET [G_AccMethod] = 0, [P_RentDays] = 5, [C_ChargeDays] = 5, "
                      "[A_OfferDays] = 5, [G_DeducOther] = 50000"));
        frmDefaultNew &dialog = f.open();
        QVERIFY(!f.type(box, typed));
        QCOMPARE(f.dialogs.last().title, QStringLiteral("Invalid Input"));
        dialog.qvbOK_Click();
        QCOMPARE(f.defaultsValue(column).toInt(), column == QLatin1String("G_DeducOther") ? 50000 : 5);
    }

    void closeBoxLostTheValueBeingTyped_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("day count") << "eqeRentDays" << "12" << "P_RentDays" << QVariant(12);
        // Amounts are kept in ten-thousandths: 25 is stored as 25 * 10000 = 250000.
        QTest::newRow("amount") << "eqeDedOther" << "25" << "G_DeducOther" << QVariant(250000);
        QTest::newRow("batch description") << "txtInvBaDesc" << "Monthly rents" << "I_BaDesc"
                                           << QVariant(QStringLiteral("Monthly rents"));
    }

    // A box normally passes its value on when the focus leaves it, and closing the window moves no
    // focus. The dialog therefore has to take the text of the current box before it saves.
    void closeBoxLostTheValueBeingTyped()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, column);
        QFETCH(QVariant, stored);
        DefaultsFixture f;
        QVERIFY(f.run("UPDATE [Defaults] SET [G_AccMethod] = 0, [P_RentDays] = 5, [G_DeducOther] = 50000"));
        frmDefaultNew &dialog = f.open();
        // Leaves the cursor in the box, unlike type(), which reports whether the entry was
        // accepted. The result is the edit box, or null if that failed.
        QVERIFY(f.typeAndStay(box, typed));
        // The window's close box, with the focus still in the box.
        QVERIFY(dialog.close());
        // Compared as text, so that numbers and descriptions can share one check.
        QCOMPARE(f.defaultsValue(column).toString(), stored.toString());
        QCOMPARE(f.dialogs.count(), 0);
    }

    // OK clicked, its Alt key or the close box, with the cursor still in the box: what is typed
    // is stored, or the box refuses it and the stored value stays.
    void theBoxBeingTypedInIsTakenByEveryRoad_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("stored");
        // Three roads with two entries each make six rows. 12 is accepted and stored; -2 is
        // refused, so the 5 set up by the test remains.
        for (const char *road : {"OK clicked", "Alt+K", "close box"}) {
            QTest::addRow("%s, 12", road) << road << "12" << 12;
            QTest::addRow("%s, -2", road) << road << "-2" << 5;
        }
    }
    // OK by mouse, OK by its access key and the close box reach the save by different paths, and
    // the mouse click and the key need not move the focus in the same way. The outcome must not
    // depend on the road taken.
    void theBoxBeingTypedInIsTakenByEveryRoad()
    {
        QFETCH(QString, road);
        QFETCH(QString, typed);
        QFETCH(int, stored);
        DefaultsFixture f;
        QVERIFY(f.run("UPDATE [Defaults] SET [G_AccMethod] = 0, [P_RentDays] = 5"));
        frmDefaultNew &dialog = f.open();
        QLineEdit *edit = f.typeAndStay(QStringLiteral("eqeRentDays"), typed);
        QVERIFY(edit);
        if (road == QLatin1String("OK clicked")) {
            QTest::mouseClick(f.child<QAbstractButton>(QStringLiteral("qvbOK")), Qt::LeftButton);
        } else if (road == QLatin1String("Alt+K")) {
            QTest::keyClick(edit, Qt::Key_K, Qt::AltModifier);
            // A shortcut presses a Qt button with a short animation, and the click follows when it
            // is released. Events have to run for that long before the result can be read.
            QTest::qWait(300);
        } else {
            dialog.close();
        }
        QCOMPARE(f.defaultsValue(QStringLiteral("P_RentDays")).toInt(), stored);
        // 5 is expected just in the rows with -2, so the expected value also tells which rows are
        // refusals.
        const bool refused = stored == 5;
        if (refused) {
            QVERIFY(f.dialogs.count() > 0);
            // The number of messages is left open, as it may differ between the roads, but each
            // one has to be the refusal of the entry.
            QCOMPARE(f.dialogs.titles(), QStringList(f.dialogs.count(), QStringLiteral("Invalid Input")));
        } else {
            QCOMPARE(f.dialogs.count(), 0);
            // An accepted entry ends with the dialog closed, whichever road was used.
            QVERIFY(!dialog.isVisible());
        }
    }

    // close() returns false when the current box refuses its text, so the window stays and the
    // user can correct the entry. The box goes back to the stored 5. Cancel must still get out,
    // and without a second message.
    void closeBoxWithARefusedValueStaysOpen()
    {
        DefaultsFixture f;
        QVERIFY(f.run("UPDATE [Defaults] SET [G_AccMethod] = 0, [P_RentDays] = 5"));
        frmDefaultNew &dialog = f.open();
        QLineEdit *edit = f.typeAndStay(QStringLiteral("eqeRentDays"), QStringLiteral("-2"));
        QVERIFY(edit);
        QVERIFY(!dialog.close());
        QVERIFY(dialog.isVisible());
        QCOMPARE(f.dialogs.titles(), QStringList{"Invalid Input"});
        QCOMPARE(edit->text(), QStringLiteral("5"));
        dialog.qvbCancel_Click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(f.dialogs.count(), 1);
    }

    // Escape acts like Cancel: the text "soon" would be refused by a check, so the missing message
    // shows that no check was made. The stored 5 is untouched.
    void escapeLeavesWithoutCheckingTheBox()
    {
        DefaultsFixture f;
        QVERIFY(f.run("UPDATE [Defaults] SET [G_AccMethod] = 0, [P_RentDays] = 5"));
        frmDefaultNew &dialog = f.open();
        QLineEdit *edit = f.typeAndStay(QStringLiteral("eqeRentDays"), QStringLiteral("soon"));
        QVERIFY(edit);
        QTest::keyClick(edit, Qt::Key_Escape);
        QTRY_VERIFY(!dialog.isVisible());
        QCOMPARE(f.dialogs.count(), 0);
        QCOMPARE(f.defaultsValue(QStringLiteral("P_RentDays")).toInt(), 5);
    }

    // The revenue lists hold four fixed classes, 0 to 3, followed by the optional accounts that
    // are switched on. Class 4 is the first optional account and 5 the second, so a list position
    // and a class differ once the first is off: Parking is at position 4 but has to be stored as
    // 5.
    void revenueClassesOfTheOptionalAccounts()
    {
        DefaultsFixture f;
        QVERIFY(f.run("UPDATE [Defaults] SET [G_AccMethod] = 0, [B_OtAcc1] = 0, [B_OtAcc2] = 1, "
                      "[B_OA2Name] = 'Parking', [C_RevAccount] = 4"));
        QVERIFY(f.run("INSERT INTO [ChargeType] ([Code], [Name]) VALUES ('LATE', 'Late fee')"));
        frmDefaultNew &dialog = f.open();
        auto *charges = f.child<QComboBox>(QStringLiteral("cboRevAccount"));
        // Four fixed entries and Parking make five; the first optional account is off and takes no
        // place.
        QCOMPARE(charges->count(), 5);
        QCOMPARE(charges->itemText(4), QStringLiteral("Parking"));
        // Showing position 4 for the stored class 4 would present Parking, which is class 5. No
        // selection is the honest display.
        QCOMPARE(charges->currentIndex(), -1);   // class 4 while Other 1 is off
        f.choose(QStringLiteral("cboRevAccount"), 4);
        f.choose(QStringLiteral("cboCreditAcc"), 1);
        auto *grid = f.child<QTableWidget>(QStringLiteral("msfgDefault"));
        QCOMPARE(grid->rowCount(), 1);
        QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("LATE"));
        // cboFloat sets the class of the current grid row, so the cell has to be chosen first.
        grid->setCurrentCell(0, 1);
        f.choose(QStringLiteral("cboFloat"), 2);
        // Position 2 in the list is Bad Debt, and the same 2 is expected in ChargeRevAccount
        // below.
        QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("Bad Debt"));
        dialog.qvbCancel_Click();
        // The charge type's class is written at once; Cancel does not take it back.
        data::Recordset rows = f.database.connection().query(QStringLiteral("SELECT [RevAccount] FROM [ChargeRevAccount]"));
        rows.moveFirst();
        QCOMPARE(rows.field(0).toInt(), 2);
        // Cancel dropped the two choices made in the lists, in contrast to the charge type's
        // class.
        QCOMPARE(f.defaultsValue(QStringLiteral("C_RevAccount")).toInt(), 4);

        f.open();
        // The same choices as before, this time kept with OK. Position 4 becomes class 5, while
        // position 1 is among the fixed classes and stays 1.
        f.choose(QStringLiteral("cboRevAccount"), 4);
        f.choose(QStringLiteral("cboCreditAcc"), 1);
        f.dialog->qvbOK_Click();
        QCOMPARE(f.defaultsValue(QStringLiteral("C_RevAccount")).toInt(), 5);
        QCOMPARE(f.defaultsValue(QStringLiteral("C_CreditRevAcct")).toInt(), 1);
    }

    // The list shows the statuses whose SmallDed is set. Removing one clears that flag in the
    // database right away, outside the save, so the dialog does not become dirty and Cancel leaves
    // one flagged status instead of two.
    void maritalStatusRemovalIsImmediate()
    {
        DefaultsFixture f;
        QVERIFY(f.run("UPDATE [Defaults] SET [G_AccMethod] = 0"));
        QVERIFY(f.run("INSERT INTO [MaritalStatus] ([Code], [Name], [SmallDed]) VALUES ('S', 'Single', 1), "
                      "('W', 'Widowed', 1)"));
        frmDefaultNew &dialog = f.open();
        auto *list = f.child<QListWidget>(QStringLiteral("lstMaritalStatus"));
        auto *remove = f.child<CommandButton>(QStringLiteral("qvbRemove"));
        QCOMPARE(list->count(), 2);
        QVERIFY(!remove->isEnabled());
        remove->click();   // nothing chosen: nothing happens
        QCOMPARE(list->count(), 2);
        list->setCurrentRow(0);
        QVERIFY(remove->isEnabled());
        remove->click();
        QCOMPARE(list->count(), 1);
        // The removal leaves no selection behind, so the button is disabled again; a second click
        // cannot take the next status by accident.
        QVERIFY(!remove->isEnabled());
        QVERIFY(!dialog.isDirty());
        dialog.qvbCancel_Click();
        data::Recordset left = f.database.connection().query(
            QStringLiteral("SELECT [Code] FROM [MaritalStatus] WHERE [SmallDed] <> 0"));
        QCOMPARE(left.recordCount(), 1);
    }

    // The list order and the frame numbers are different sequences. Tenant is entry 2 but frame
    // 12, and the sampled entries after it are one lower than their position: entry 3 shows frame
    // 2, entry 10 frame 9 and entry 12 frame 11. A page added to the list shifts this mapping.
    void pageListShowsItsFrame_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("frame");
        QTest::newRow("General") << 0 << 0;
        QTest::newRow("Tenant") << 2 << 12;
        QTest::newRow("Unit / Property") << 3 << 2;
        QTest::newRow("Vendors") << 10 << 9;
        QTest::newRow("Job Payments") << 12 << 11;
    }

    void pageListShowsItsFrame()
    {
        QFETCH(int, entry);
        QFETCH(int, frame);
        DefaultsFixture f;
        frmDefaultNew &dialog = f.open();
        f.child<QListWidget>(QStringLiteral("lstDefault"))->setCurrentRow(entry);
        QCOMPARE(dialog.currentFrame(), frame);
    }

    // Conflict detection depends on the database, so the test runs on each listed backend.
    void saveAfterAnotherWorkstationsChangeIsRefused_data() { TestDatabase::addBackendData(); }

    // The row is changed in SQL while the dialog is open, as a second workstation would do. The
    // save must notice that the row is no longer the one that was loaded, report it once, keep the
    // dialog open and leave the other change in place. Cancel is still a way out.
    void saveAfterAnotherWorkstationsChangeIsRefused()
    {
        QFETCH(QString, backend);
        DefaultsFixture f(backend);
        QVERIFY2(f.database.isValid(), qPrintable(f.database.problem()));
        QVERIFY(f.run("UPDATE [Defaults] SET [G_AccMethod] = 0"));
        frmDefaultNew &dialog = f.open();
        dialog.show();
        // This has to come after f.open(): an earlier update would simply be loaded and there
        // would be no conflict.
        QVERIFY(f.run("UPDATE [Defaults] SET [G_AutoSave] = 1"));
        f.child<QCheckBox>(QStringLiteral("chkAutoSave"))->click();   // clears it here
        dialog.qvbOK_Click();
        QCOMPARE(f.dialogs.count(), 1);
        QCOMPARE(f.dialogs.last().title, QStringLiteral("Configuration Error"));
        QVERIFY(dialog.isVisible());
        QCOMPARE(f.defaultsValue(QStringLiteral("G_AutoSave")).toInt(), 1);
        dialog.qvbCancel_Click();
        QVERIFY(!dialog.isVisible());
    }

    // The counterpart of the removal test: a status picked in the finder gets its SmallDed flag at
    // once. Neither the pick nor the write makes the dialog dirty, and Cancel does not take it
    // back.
    void maritalStatusChosenInTheFinderIsAddedAtOnce()
    {
        DefaultsFixture f;
        QVERIFY(f.run("UPDATE [Defaults] SET [G_AccMethod] = 0"));
        QVERIFY(f.run("INSERT INTO [MaritalStatus] ([Code], [Name], [SmallDed]) VALUES ('S', 'Single', 0)"));
        FinderCalls::setResponder([](FinderCalls::Lookup lookup, const QString &, const QString &) {
            FinderCalls::Result result;
            if (lookup == FinderCalls::Lookup::MaritalStatus)
                result.id = 1;
            return result;
        });
        frmDefaultNew &dialog = f.open();
        dialog.runFinder(QStringLiteral("qvbMaritalStatus"));
        FinderCalls::setResponder({});
        QCOMPARE(f.child<QListWidget>(QStringLiteral("lstMaritalStatus"))->count(), 1);
        QVERIFY(!dialog.isDirty());
        dialog.qvbCancel_Click();
        QCOMPARE(f.database.connection().query(QStringLiteral("SELECT [ID] FROM [MaritalStatus] WHERE [SmallDed] <> 0"))
                     .recordCount(),
                 1);
    }

    // A stored customer type of 9 has no entry in the list. The error is reported once, with the
    // procedure it came from, the list is left without a selection and loading goes on, so one bad
    // column does not lock the user out of the dialog.
    void aCustomerTypeOutOfRangeIsReportedAndTheDialogStillOpens()
    {
        DefaultsFixture f;
        QVERIFY(f.run("UPDATE [Defaults] SET [G_AccMethod] = 0, [T_APCustType] = 9"));
        frmDefaultNew &dialog = f.open();
        QCOMPARE(f.dialogs.count(), 1);
        QVERIFY(f.dialogs.last().text.contains(QStringLiteral("In Procedure: DWK Configure.frmDefaultNew.Display_Defaults.")));
        QCOMPARE(f.child<QComboBox>(QStringLiteral("cboCustType"))->currentIndex(), -1);
        QVERIFY(!dialog.isDirty());
    }

    // Pairs each box with the column it stands for, so a box wired to the wrong column fails under
    // its own name. A new plain check box needs a pair here.
    void everyCheckBoxShowsAndWritesItsColumn_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("column");
        const QList<QPair<const char *, const char *>> boxes = {
            {"chkAutoSave", "G_AutoSave"}, {"chkExport", "G_PrintExport"}, {"chkAutoDate", "A_AutoDate"},
            {"chkMapping", "A_Mapping"}, {"chkAppDateTime", "A_EditDT"}, {"chkMktRentUpdate", "U_ChangeMktRents"},
            {"chkAutoPrepay", "P_AutoPrepay"}, {"chkMaintenance", "M_UseMaintenance"}, {"chkMaintPO", "M_LinkSAPO"},
            {"chkMaintAutoSave", "M_AutoSave"}, {"chkNewVendors", "V_NewVendors"}, {"chkVenMapping", "V_Mapping"},
            {"chkVenEdit", "V_Edit"}, {"chkMultiBankCode", "R_BaMulti"}};
        for (const auto &b : boxes)
            QTest::newRow(b.first) << QString::fromLatin1(b.first) << QString::fromLatin1(b.second);
    }

    // Goes from 1 to 0 and back to 1, with a reopening between the two saves. Both directions are
    // needed: a box that cannot clear its column, or one that cannot set it, would pass half of
    // the test.
    void everyCheckBoxShowsAndWritesItsColumn()
    {
        QFETCH(QString, box);
        QFETCH(QString, column);
        DefaultsFixture f;
        // arg() puts the column name in, because SQL cannot bind an identifier as a parameter.
        QVERIFY(f.run(QStringLiteral("UPDATE [Defaults] SET [G_AccMethod] = 0, [%1] = 1").arg(column)));
        f.open();
        auto *check = f.child<QCheckBox>(box);
        QVERIFY(check->isChecked());
        check->click();
        f.dialog->qvbOK_Click();
        QCOMPARE(f.defaultsValue(column).toInt(), 0);
        f.open();
        // The box is looked up again after the reopening; the pointer above was taken from the
        // dialog as first opened.
        QVERIFY(!f.child<QCheckBox>(box)->isChecked());
        f.child<QCheckBox>(box)->click();
        f.dialog->qvbOK_Click();
        QCOMPARE(f.defaultsValue(column).toInt(), 1);
    }

    void everyTextBoxShowsAndWritesItsColumn_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // Blanks around a description are trimmed, so " Rents " is stored and shown again as
        // "Rents".
        QTest::newRow("invoice batch description") << "txtInvBaDesc" << "I_BaDesc" << " Rents " << "Rents";
        QTest::newRow("job invoice batch description") << "txtJobInvBaDesc" << "JI_BaDesc" << "Jobs" << "Jobs";
        QTest::newRow("job payment batch description") << "txtJobPayBaDesc" << "JP_BaDesc" << "Pay" << "Pay";
        QTest::newRow("offer days") << "eqeOffer" << "A_OfferDays" << "30" << "30";
    }

    // The stored text is also what the reopened box must show, so the display adds nothing to it.
    // Numbers fit the same check because the column is read as text: 30 gives "30".
    void everyTextBoxShowsAndWritesItsColumn()
    {
        QFETCH(QString, box);
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        DefaultsFixture f;
        QVERIFY(f.run("UPDATE [Defaults] SET [G_AccMethod] = 0"));
        f.open();
        QVERIFY(f.type(box, typed));
        f.dialog->qvbOK_Click();
        QCOMPARE(f.defaultsValue(column).toString(), stored);
        f.open();
        QCOMPARE(f.child<QLineEdit>(box)->text(), stored);
    }

    // The controls count the optional accounts from 0 and the columns from 1: chkOAcc0 and
    // txtOAcc0 belong to B_OtAcc1 and B_OA1Name, txtOAcc1 to B_OA2Name. Switching an account off
    // disables its name box and empties the stored name.
    void optionalRevenueAccountNames()
    {
        DefaultsFixture f;
        QVERIFY(f.run("UPDATE [Defaults] SET [G_AccMethod] = 0, [B_OtAcc1] = 1, [B_OA1Name] = 'Laundry', "
                      "[B_OtAcc2] = 1, [B_OA2Name] = 'Parking', [P_RentRevAcct] = 4"));
        frmDefaultNew &dialog = f.open();
        auto *rents = f.child<QComboBox>(QStringLiteral("cboRentRevAcct"));
        // Four fixed classes and both optional accounts make six entries, so here class 4 is at
        // position 4 and shows Laundry.
        QCOMPARE(rents->count(), 6);
        QCOMPARE(rents->currentText(), QStringLiteral("Laundry"));
        QCOMPARE(f.child<QLineEdit>(QStringLiteral("txtOAcc1"))->text(), QStringLiteral("Parking"));
        QVERIFY(f.type(QStringLiteral("txtOAcc1"), QStringLiteral("  Garage parking  ")));
        f.child<QCheckBox>(QStringLiteral("chkOAcc0"))->click();   // switched off: its name goes too
        QVERIFY(!f.child<QLineEdit>(QStringLiteral("txtOAcc0"))->isEnabled());
        dialog.qvbOK_Click();
        QCOMPARE(f.defaultsValue(QStringLiteral("B_OtAcc1")).toInt(), 0);
        QCOMPARE(f.defaultsValue(QStringLiteral("B_OA1Name")).toString(), QString());
        QCOMPARE(f.defaultsValue(QStringLiteral("B_OA2Name")).toString(), QStringLiteral("Garage parking"));
        // The rent class was not touched and keeps its 4 although that account is now off.
        // revenueClassesOfTheOptionalAccounts shows how a list displays such a class.
        QCOMPARE(f.defaultsValue(QStringLiteral("P_RentRevAcct")).toInt(), 4);
    }


    // A failed save must lose nothing: the dialog stays open and dirty, so the user can try again
    // later. Cancel has to work even though the database is gone.
    void failedSaveOffersRetryAndKeepsTheDialogOpen()
    {
        DefaultsFixture f;
        QVERIFY(f.run("UPDATE [Defaults] SET [G_AccMethod] = 0"));
        frmDefaultNew &dialog = f.open();
        dialog.show();
        f.child<QCheckBox>(QStringLiteral("chkAutoPrepay"))->click();
        // Closing the connection after the dialog has loaded makes the save fail without
        // disturbing the opening.
        f.database.connection().close();
        // The answers are queued before OK because the boxes are answered as they come up. Retry
        // causes a second attempt, which fails again, and Cancel ends it, hence two boxes in all.
        f.dialogs.answer(Dialogs::Answer::Retry);
        f.dialogs.answer(Dialogs::Answer::Cancel);
        dialog.qvbOK_Click();
        QCOMPARE(f.dialogs.count(), 2);
        QCOMPARE(f.dialogs.last().buttons, Dialogs::Buttons::RetryCancel);
        QVERIFY(f.dialogs.last().text.startsWith(QStringLiteral("The company defaults could not be saved")));
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.isDirty());
        dialog.qvbCancel_Click();
        QVERIFY(!dialog.isVisible());
    }
};

TENMORA_TEST(TestFrmDefaultNew)
#include "tst_frmDefaultNew.moc"
