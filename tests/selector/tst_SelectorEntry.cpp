/*
 * Drives the report selector's number boxes and finder buttons as a user would, then checks the
 * box text, the description label, the chosen person or document id, the dialogs raised and
 * whether the output commands are on. Tests that need the window build their own SelectorFixture,
 * fill in sample rows and open the selector on a group and a report kind. Finder answers are
 * queued in finderAnswers before the button is clicked; an answer is an id with a text, and the id
 * -1 stands for a cancelled finder. Lookups hang on the focus, so tests that type wait for the
 * window to be active first.
 */
#include "SelectorFixture.h"

#include <QToolBar>
#include <QToolButton>
#include "tests/support/TestRegistry.h"

#include "common/DisplayHelpers.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/EditBox.h"
#include "report/core/pmrWhichReport.h"
#include "tests/finder-own/FinderDialogDriver.h"

#include <QtTest>

using namespace modReport;
using namespace dbtest;

// Qt Test runs the private slots as tests and pairs a test by name with the slot ending in _data,
// running it once for each row that slot adds. Renaming one of a pair without the other leaves
// QFETCH with no row to read.
class tst_SelectorEntry : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The rows carry the backend column that the test fetches, so the same typing is checked
    // against each database the registry offers.
    void typedNumberIsCapitalisedAndFound_data() { TestDatabase::addBackendData(); }
    void typedNumberIsCapitalisedAndFound()
    {
        QFETCH(QString, backend);
        SelectorFixture f(backend);
        // QVERIFY returns from the test at once, so a backend that did not open is reported here
        // and not as a puzzling lookup failure further down.
        QVERIFY(f.database.isValid());
        const Tenancy t = sampleTenancy(f.conn(), QStringLiteral("B7"));
        frmReport &s = f.openOn(3, eRptTenantLedger);
        QVERIFY(QTest::qWaitForWindowActive(&s));
        // The last argument is the control the focus moves to after the typing. Leaving the box is
        // what starts the lookup, so without that move nothing would be found or refused.
        typeInto(s.txtTETent, QStringLiteral("tb7"), s.cboTentRange);
        QCOMPARE(f.dialogs.count(), 0);
        QCOMPARE(s.txtTETent->text(), QStringLiteral("TB7"));
        QCOMPARE(s.lblTETentDesc->text(), QStringLiteral(" Ada Okafor"));
        QCOMPARE(s.m_lngPersonID, t.tenantId);
        // The ledger also needs its dates.
        QVERIFY(!SelectorFixture::commandsOn(s));
        // With the tenant already found, picking a range completes what the ledger needs. The
        // commands were off just before, so this step alone has to turn them on.
        s.cboTentRange->setCurrentIndex(0);
        QVERIFY(SelectorFixture::commandsOn(s));
    }

    // Enter in the statement's tenant box looks the number up and moves on, as leaving it does;
    // an unknown number is refused and the box keeps the focus.
    void enterInTheStatementsTenantBoxLooksItUp_data() { TestDatabase::addBackendData(); }
    void enterInTheStatementsTenantBoxLooksItUp()
    {
        QFETCH(QString, backend);
        SelectorFixture f(backend);
        QVERIFY(f.database.isValid());
        const Tenancy t = sampleTenancy(f.conn(), QStringLiteral("B7"));
        frmReport &s = f.openOn(3, eRptTenantSOA);
        QVERIFY(QTest::qWaitForWindowActive(&s));
        s.txtSOATenant->setFocus();
        // The keys are sent one by one instead of through typeInto, which would move the focus
        // itself and so hide whether Enter did the lookup and the move.
        QTest::keyClicks(s.txtSOATenant, QStringLiteral("tb7"));
        QTest::keyClick(s.txtSOATenant, Qt::Key_Return);
        // Focus changes and other work that Enter may have queued are run here, before the results
        // are read.
        QApplication::processEvents();
        QCOMPARE(f.dialogs.count(), 0);
        QCOMPARE(s.lblSOATenantDesc->text(), QStringLiteral(" Ada Okafor"));
        QCOMPARE(s.m_lngPersonID, t.tenantId);
        QVERIFY(!s.txtSOATenant->hasFocus());
        // The statement is ready with the tenant alone, where the ledger in the test above still
        // waited for its dates.
        QVERIFY(SelectorFixture::commandsOn(s));

        s.txtSOATenant->setFocus();
        // Coming back to the box and typing has to replace the old number: T99 alone is expected
        // below, not T99 joined to what stood there.
        QTest::keyClicks(s.txtSOATenant, QStringLiteral("t99"));
        // The Enter key of the number pad has a key code of its own, apart from Key_Return, so a
        // box that handled only one of them would fail one half of this test.
        QTest::keyClick(s.txtSOATenant, Qt::Key_Enter, Qt::KeypadModifier);
        QApplication::processEvents();
        // The whole list of titles is compared, so Enter and the focus handling together may ask
        // only once for one entry.
        QCOMPARE(f.dialogs.titles(), QStringList{QStringLiteral("Invalid Entry")});
        QCOMPARE(f.dialogs.last().text,
                 QStringLiteral("The entered Tenant Number is not valid.\r\nPlease check your number and try again."));
        QVERIFY(s.txtSOATenant->hasFocus());
        QCOMPARE(s.txtSOATenant->text(), QStringLiteral("T99"));
    }

    void numbersThatAreNoTenantAreRefused_data()
    {
        // The quote row would end a quoted SQL text early and the percent row would match T1 if
        // used as a LIKE pattern, so both must be compared as plain text. T99 is well formed but
        // belongs to no tenant.
        QTest::addColumn<QString>("typed");
        QTest::newRow("quote") << "T1' OR '1'='1";
        QTest::newRow("percent") << "T%";
        QTest::newRow("spaces only") << "   ";
        QTest::newRow("unknown") << "T99";
    }
    void numbersThatAreNoTenantAreRefused()
    {
        QFETCH(QString, typed);
        SelectorFixture f;
        sampleTenancy(f.conn());
        frmReport &s = f.openOn(3, eRptTenantLedger);
        QVERIFY(QTest::qWaitForWindowActive(&s));
        // An earlier choice is put in place so that the check below can tell "left alone" from
        // "set to 0". A refused tenant number keeps the 3 and only switches the commands off,
        // unlike a refused document number, which resets its id.
        s.m_lngPersonID = 3;
        typeInto(s.txtTETent, typed, s.cboTentRange);
        QCOMPARE(f.dialogs.count(), 1);
        QCOMPARE(f.dialogs.last().title, QStringLiteral("Invalid Entry"));
        QCOMPARE(f.dialogs.last().text,
                 QStringLiteral("The entered Tenant Number is not valid.\r\nPlease check your number abd try again."));
        // The refused text stays in the box, in capitals, so that it can be corrected instead of
        // typed again.
        QCOMPARE(s.txtTETent->text(), typed.toUpper());
        QVERIFY(s.txtTETent->hasFocus());
        QCOMPARE(s.m_lngPersonID, 3);
        QVERIFY(!SelectorFixture::commandsOn(s));
        // Still being entered: leaving again asks again, without a key pressed in between.
        s.cboTentRange->setFocus();
        // The focus change sets off the second check; the count of 2 shows that a refusal does not
        // mark the entry as dealt with.
        QApplication::processEvents();
        QCOMPARE(f.dialogs.count(), 2);
    }

    // Text put in by code does not count as typing. NOSUCH would be refused if it had been typed,
    // so the absence of a dialog shows that entering and leaving the box made no lookup.
    void leavingWithoutTypingLooksNothingUp()
    {
        SelectorFixture f;
        frmReport &s = f.openOn(3, eRptTenantLedger);
        QVERIFY(QTest::qWaitForWindowActive(&s));
        s.txtTETent->setText(QStringLiteral("NOSUCH"));
        s.txtTETent->setFocus();
        QApplication::processEvents();
        s.cboTentRange->setFocus();
        QApplication::processEvents();
        QCOMPARE(f.dialogs.count(), 0);
    }

    // The box holds a typed, unknown number that has not been looked up when Close is clicked. The
    // refusal must not appear then, as it would hold the user in a window being closed; the empty
    // instance() shows that the window is really gone.
    void closingNeverChecksTheBox()
    {
        SelectorFixture f;
        frmReport &s = f.openOn(3, eRptTenantLedger);
        QVERIFY(QTest::qWaitForWindowActive(&s));
        s.txtTETent->setFocus();
        QTest::keyClicks(s.txtTETent, QStringLiteral("NOSUCH"));
        s.qvbClose->click();
        QApplication::processEvents();
        QCOMPARE(f.dialogs.count(), 0);
        QVERIFY(!frmReport::instance());
    }

    // An emptied box chooses nobody and leaves nothing to print, in every frame.
    void emptiedBoxChoosesNobody_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("kind");
        // The box is given by its object name, so that one test body can find it with findChild in
        // whichever frame the row opens.
        QTest::addColumn<QString>("box");
        QTest::newRow("applicant") << 2 << int(eRptOffer) << "txtAppl";
        QTest::newRow("arrears tenant") << 4 << int(eRptArrears) << "txtArTentNum";
        QTest::newRow("ledger tenant") << 3 << int(eRptTenantLedger) << "txtTETent";
        QTest::newRow("statement tenant") << 3 << int(eRptTenantSOA) << "txtSOATenant";
    }
    void emptiedBoxChoosesNobody()
    {
        QFETCH(int, group);
        QFETCH(int, kind);
        QFETCH(QString, box);
        SelectorFixture f;
        frmReport &s = f.openOn(group, kind);
        QVERIFY(QTest::qWaitForWindowActive(&s));
        if (group == 4)
            s.cboArrTenant->setCurrentIndex(1);
        auto *edit = s.findChild<QLineEdit *>(box);
        // Text, id and commands are all set to "chosen" first. A fresh window could already have
        // id 0 and the commands off, and the checks would then pass without the emptied box doing
        // anything.
        edit->setText(QStringLiteral("A1"));
        s.m_lngPersonID = 8;
        s.Enable_Commands(true);
        // Typing an empty text has to clear the A1 and count as an entry. It raises no dialog,
        // while a box of spaces is refused as an invalid number.
        typeInto(edit, QString(), s.lstReports);
        QCOMPARE(s.m_lngPersonID, 0);
        QVERIFY(!SelectorFixture::commandsOn(s));
        QCOMPARE(f.dialogs.count(), 0);
    }

    void finderChoiceShowsTheTenant_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("box");
        // The commands column tells whether the tenant alone is enough to print. It is false for
        // the receipt, which prints one document and so still needs that document chosen with its
        // own button.
        QTest::addColumn<bool>("commands");
        QTest::newRow("arrears") << 4 << int(eRptArrears) << "qvbTent1" << "txtArTentNum" << true;
        QTest::newRow("receipt") << 10 << int(eRptPaymentReceipt) << "qvbTent2" << "txtRecTent" << false;
        QTest::newRow("pre-rent") << 5 << int(eRptPreRentRoll) << "qvbPreRentTenName" << "eqePreRentTenName" << true;
        QTest::newRow("labels single") << 3 << int(eRptTenantMailLabels) << "qvbSearch0" << "txtStartTenant" << true;
    }
    void finderChoiceShowsTheTenant()
    {
        QFETCH(int, group);
        QFETCH(int, kind);
        QFETCH(QString, button);
        QFETCH(QString, box);
        QFETCH(bool, commands);
        SelectorFixture f;
        insertRow(f.conn(), QStringLiteral("OptionalFields"), {{QStringLiteral("Name"), QStringLiteral("Parking")}, {QStringLiteral("TableFrom"), 1}});
        const Tenancy t = sampleTenancy(f.conn());
        frmReport &s = f.openOn(group, kind);
        if (group == 4)
            s.cboArrTenant->setCurrentIndex(1);
        if (group == 5)
            s.cboTenant->setCurrentIndex(1);
        if (group == 3)
            s.cboTenants->setCurrentIndex(1);
        // The answer has to be waiting before the click, because the click asks the finder at
        // once. Its id becomes the chosen person and its text fills the box.
        f.finderAnswers.append({t.tenantId, QStringLiteral("T1")});
        s.findChild<CommandButton *>(button)->click();
        QCOMPARE(f.finderAsked.size(), 1);
        QCOMPARE(f.finderAsked[0].first, eFindTenant);
        QCOMPARE(s.findChild<QLineEdit *>(box)->text(), QStringLiteral("T1"));
        QCOMPARE(s.m_lngPersonID, t.tenantId);
        QCOMPARE(SelectorFixture::commandsOn(s), commands);
    }

    void ownDataFinderChoosesTheTenant()
    {
        SelectorFixture f;
        const Tenancy t = sampleTenancy(f.conn());
        frmReport &s = f.openOn(4, eRptArrears);
        s.cboArrTenant->setCurrentIndex(1);
        f.useRealFinder();
        // The steps inside the finder are handed over before the click that opens it. By the time
        // click() returns the choice has been made, so the lines after it can check the result
        // directly.
        finderdriver::whenOpen([](frmVUVorevu *finder) {
            QCOMPARE(finder->windowTitle(), QStringLiteral("Tenant Finder"));
            finderdriver::choose(finder, 0);
        });
        s.qvbTent[1]->click();
        QCOMPARE(s.txtArTentNum->text(), QStringLiteral("T1"));
        QCOMPARE(s.lblArTentName->text(), QStringLiteral(" Ada Okafor"));
        QCOMPARE(s.m_lngPersonID, t.tenantId);
        QVERIFY(SelectorFixture::commandsOn(s));
    }

    void cancelledFinderChangesNothing()
    {
        SelectorFixture f;
        frmReport &s = f.openOn(4, eRptArrears);
        s.cboArrTenant->setCurrentIndex(1);
        // Text, id and commands are set by hand and no tenant is added. Anything the cancelled
        // finder overwrote, cleared or looked up again would show as a change from T5, 5 and
        // commands on.
        s.txtArTentNum->setText(QStringLiteral("T5"));
        s.m_lngPersonID = 5;
        s.Enable_Commands(true);
        f.finderAnswers.append({-1, QString()});
        s.qvbTent[1]->click();
        QCOMPARE(s.txtArTentNum->text(), QStringLiteral("T5"));
        QCOMPARE(s.m_lngPersonID, 5);
        QVERIFY(SelectorFixture::commandsOn(s));
    }

    void f5OpensTheBoxsFinder()
    {
        SelectorFixture f;
        frmReport &s = f.openOn(2, eRptOffer);
        QVERIFY(QTest::qWaitForWindowActive(&s));
        s.txtAppl->setFocus();
        // Shift is held down on purpose: the modifier must not keep F5 from opening the finder
        // that belongs to the box.
        QTest::keyClick(s.txtAppl, Qt::Key_F5, Qt::ShiftModifier);
        QCOMPARE(f.finderAsked.size(), 1);
        QCOMPARE(f.finderAsked[0].first, eFindApplicant);
        // The letter t is only a letter.
        QTest::keyClicks(s.txtAppl, QStringLiteral("t"));
        QCOMPARE(f.finderAsked.size(), 1);
        QCOMPARE(s.txtAppl->text(), QStringLiteral("T"));
    }

    void applicantFoundByFinder()
    {
        SelectorFixture f;
        const Tenancy t = sampleTenancy(f.conn());
        frmReport &s = f.openOn(2, eRptOffer);
        // The answer carries an id and no text, yet the box has to show A1. For an applicant the
        // number is therefore read from the database by id, not copied from the finder.
        f.finderAnswers.append({t.applicantId, QString()});
        s.qvbAppl->click();
        QCOMPARE(s.txtAppl->text(), QStringLiteral("A1"));
        QCOMPARE(s.lblApplDesc->text(), QStringLiteral(" Ada Okafor"));
        QCOMPARE(s.m_lngPersonID, t.applicantId);
        QVERIFY(SelectorFixture::commandsOn(s));
    }

    // The description is a space, then the first name with a space after it unless it is null,
    // then the last name unless it is null. A missing last name thus leaves " Ada " with its
    // trailing space, and two nulls leave the single leading space.
    void personDescriptionLeavesOutNullParts_data()
    {
        QTest::addColumn<QVariant>("first");
        QTest::addColumn<QVariant>("last");
        QTest::addColumn<QString>("shown");
        QTest::newRow("both") << QVariant(QStringLiteral("Ada")) << QVariant(QStringLiteral("Okafor")) << " Ada Okafor";
        QTest::newRow("no first name") << QVariant() << QVariant(QStringLiteral("Okafor")) << " Okafor";
        QTest::newRow("no last name") << QVariant(QStringLiteral("Ada")) << QVariant() << " Ada ";
        QTest::newRow("neither") << QVariant() << QVariant() << " ";
        // An empty first name is not a null one, so its trailing space is still added: a space,
        // nothing, a space and Okafor give two spaces before the name.
        QTest::newRow("empty first name") << QVariant(QString(QLatin1String(""))) << QVariant(QStringLiteral("Okafor")) << "  Okafor";
    }
    void personDescriptionLeavesOutNullParts()
    {
        QFETCH(QVariant, first);
        QFETCH(QVariant, last);
        QFETCH(QString, shown);
        QCOMPARE(Person_Description(first, last), shown);
    }

    void documentFinderAsksByKindAndTenant_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("kind");
        // Whether the tenant box holds text decides whose documents the finder lists: the chosen
        // tenant's, or with an empty box those of all tenants, asked for with the id 0.
        QTest::addColumn<bool>("tenantTyped");
        QTest::addColumn<int>("finder");
        QTest::newRow("payment, all tenants") << 10 << int(eRptPaymentReceipt) << false << int(eFindPayment);
        QTest::newRow("prepayment of a tenant") << 10 << int(eRptPrepayRecState) << true << int(eFindPrePay);
        QTest::newRow("rent") << 11 << int(eRptRentInvoice) << false << int(eFindRent);
        QTest::newRow("charge of a tenant") << 11 << int(eRptChargeInvoice) << true << int(eFindCharge);
        QTest::newRow("credit note") << 11 << int(eRptCreditNote) << false << int(eFindCreditNote);
    }
    void documentFinderAsksByKindAndTenant()
    {
        QFETCH(int, group);
        QFETCH(int, kind);
        QFETCH(bool, tenantTyped);
        QFETCH(int, finder);
        SelectorFixture f;
        frmReport &s = f.openOn(group, kind);
        // The id is set in every row, also where the box stays empty. In those rows the finder
        // must still be asked with 0, so a leftover id does not narrow the list.
        s.m_lngPersonID = 40001;
        (group == 10 ? s.txtRecTent : s.txtInvTent)->setText(tenantTyped ? QStringLiteral("T1") : QString());
        // The finder is cancelled because only the question matters here: which finder was asked
        // for, and for which tenant.
        f.finderAnswers.append({-1, QString()});
        (group == 10 ? s.qvbReceipt : s.qvbInvoice)->click();
        QCOMPARE(f.finderAsked.size(), 1);
        QCOMPARE(int(f.finderAsked[0].first), finder);
        QCOMPARE(f.finderAsked[0].second, tenantTyped ? 40001 : 0);
    }

    void chosenDocumentShowsDateAndAmount()
    {
        SelectorFixture f;
        // The date format is stored before the selector opens, and the expected label below is
        // built with the same 4, so both sides write the date alike.
        QVERIFY(exec(f.conn(), QStringLiteral("UPDATE [Defaults] SET [G_DateFormat] = 4;")));
        const Tenancy t = sampleTenancy(f.conn());
        const int id = insertRow(f.conn(), QStringLiteral("CreditNotes"),
                                 {{QStringLiteral("Tenant_ID"), t.tenantId}, {QStringLiteral("Unit_ID"), t.unitId},
                                  {QStringLiteral("CreditNumber"), QStringLiteral("CN-3")},
                                  {QStringLiteral("CreditDate"), QDate(2007, 1, 3)},
                                  {QStringLiteral("Amount"), qint64(1250000)}});
        frmReport &s = f.openOn(11, eRptCreditNote);
        // Only the id is given, so the number CN-3, the date and the amount must all come from the
        // stored credit note.
        f.finderAnswers.append({id, QString()});
        s.qvbInvoice->click();
        QCOMPARE(s.m_lngDocumentID, id);
        QCOMPARE(s.txtInvoice->text(), QStringLiteral("CN-3"));
        // The label is a space, the date, a comma with four spaces, and the amount. The amount
        // goes through Currency from the same raw 1250000 that was stored, so the test fixes no
        // currency format of its own.
        QCOMPARE(s.lblInvDesc->text(), QStringLiteral(" ") + Display_Date(QDate(2007, 1, 3), 4) + QStringLiteral(",    ") + Currency::fromRaw(1250000).toCurrencyString());
        QVERIFY(SelectorFixture::commandsOn(s));
        // Cancelling later keeps the choice.
        f.finderAnswers.append({-1, QString()});
        s.qvbInvoice->click();
        QCOMPARE(s.m_lngDocumentID, id);
    }

    void typedDocumentNumberIsLookedUpOrRefused()
    {
        SelectorFixture f;
        const Tenancy t = sampleTenancy(f.conn());
        const int first = payment(f.conn(), t.tenantId, t.unitId, QStringLiteral("PAY-1"), 1000000);
        const int second = payment(f.conn(), t.tenantId, t.unitId, QStringLiteral("PAY-2"), 2000000);
        frmReport &s = f.openOn(10, eRptPaymentReceipt);
        QVERIFY(QTest::qWaitForWindowActive(&s));
        // PAY-1 is chosen through the finder first, so that the typed PAY-2 has to replace an
        // existing choice and not merely fill an empty one.
        f.finderAnswers.append({first, QString()});
        s.qvbReceipt->click();
        QCOMPARE(s.m_lngDocumentID, first);
        typeInto(s.txtReceipt, QStringLiteral("PAY-2"), s.lstReports);
        QCOMPARE(s.m_lngDocumentID, second);
        QVERIFY(SelectorFixture::commandsOn(s));
        // As a pattern this would match both payments; as a number it matches none. The refusal
        // also drops the earlier document, leaving id 0 and the commands off.
        typeInto(s.txtReceipt, QStringLiteral("PAY-%"), s.lstReports);
        QCOMPARE(f.dialogs.count(), 1);
        QCOMPARE(f.dialogs.last().title, QStringLiteral("Invalid Entry"));
        QCOMPARE(s.m_lngDocumentID, 0);
        QVERIFY(!SelectorFixture::commandsOn(s));
    }

    // A number typed and not left: every road to output looks it up first.
    void typedDocumentNumberCountsOnEveryRoad_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<bool>("known");
        // Six roads, each with a known and an unknown number, make twelve rows.
        for (const char *road : {"print menu", "toolbar", "Ctrl+P", "preview", "export", "email"}) {
            QTest::addRow("%s known", road) << QString::fromLatin1(road) << true;
            QTest::addRow("%s unknown", road) << QString::fromLatin1(road) << false;
        }
    }
    void typedDocumentNumberCountsOnEveryRoad()
    {
        QFETCH(QString, road);
        QFETCH(bool, known);
        SelectorFixture f;
        const Tenancy t = sampleTenancy(f.conn());
        const int first = payment(f.conn(), t.tenantId, t.unitId, QStringLiteral("PAY-1"), 1000000);
        const int second = payment(f.conn(), t.tenantId, t.unitId, QStringLiteral("PAY-2"), 2000000);
        // Without an export format and folder, Export and Email would stop at the question about
        // missing settings and never reach the report.
        QVERIFY(f.exportSettings());
        frmReport &s = f.openOn(10, eRptPaymentReceipt);
        QVERIFY(QTest::qWaitForWindowActive(&s));
        f.record(eRptPaymentReceipt);
        // PAY-1 is a valid choice already in place. A road that skipped the lookup would therefore
        // run without complaint, but with the wrong document, which the argument check below
        // catches.
        f.finderAnswers.append({first, QString()});
        s.qvbReceipt->click();
        QCOMPARE(s.m_lngDocumentID, first);
        s.txtReceipt->setFocus();
        QApplication::processEvents();
        s.txtReceipt->selectAll();
        QTest::keyClicks(s.txtReceipt, known ? QStringLiteral("PAY-2") : QStringLiteral("PAY-9"));
        // Confirms the starting point: the focus has not left the box, so the new number is typed
        // but not yet looked up.
        QVERIFY(s.txtReceipt->hasFocus());
        // Triggering an action does not take the focus from the box, so leaving the box cannot do
        // the lookup by chance; the command has to see to it itself.
        if (road == QLatin1String("print menu"))
            s.mnuFilePrint->trigger();
        else if (road == QLatin1String("toolbar")) {
            auto *bar = s.findChild<QToolBar *>(QStringLiteral("tlbReport"));
            QVERIFY(bar);
            auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(s.mnuFilePrint));
            QVERIFY(button);
            button->click();
        } else if (road == QLatin1String("Ctrl+P"))
            QTest::keyClick(s.txtReceipt, Qt::Key_P, Qt::ControlModifier);
        else if (road == QLatin1String("preview"))
            s.mnuFilePreview->trigger();
        else if (road == QLatin1String("export"))
            s.mnuFileExport->trigger();
        else
            s.mnuFileEmail->trigger();
        if (known) {
            QCOMPARE(f.calls.size(), 1);
            // The first argument handed to the report procedure is the document id, which must be
            // that of the typed PAY-2 and not of PAY-1.
            QCOMPARE(f.calls[0].arguments.value(0).toInt(), second);
        } else {
            // An unknown number stops the output altogether: no report runs, one refusal is shown,
            // and the id falls to 0 instead of going back to PAY-1.
            QCOMPARE(f.calls.size(), 0);
            QCOMPARE(f.dialogs.titles(), QStringList{QStringLiteral("Invalid Entry")});
            QCOMPARE(s.m_lngDocumentID, 0);
        }
    }

    // This report takes a range of tenant numbers, not one person. The finder's text is copied
    // without its outer spaces, so " T7 " becomes "T7", the person id stays 0, and the commands
    // come on only once both ends are filled.
    void rentDetailFinderCopiesTheNumber()
    {
        SelectorFixture f;
        frmReport &s = f.openOn(5, eRptRentDetail);
        s.cboTenOpt->setCurrentIndex(1);
        f.finderAnswers.append({7, QStringLiteral(" T7 ")});
        s.qvbFromTenant->click();
        QCOMPARE(s.txtFromTenant->text(), QStringLiteral("T7"));
        QCOMPARE(s.m_lngPersonID, 0);
        QVERIFY(!SelectorFixture::commandsOn(s));
        f.finderAnswers.append({9, QStringLiteral("T9")});
        s.qvbToTenant->click();
        QVERIFY(SelectorFixture::commandsOn(s));
    }
};

TENMORA_TEST(tst_SelectorEntry)
#include "tst_SelectorEntry.moc"
