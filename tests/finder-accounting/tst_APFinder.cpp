/*
 * Drives the accounting lookups through their real dialog and checks what was listed and what was
 * handed back. A test builds a Company, arms whenFinderShows() with a handler, then calls a
 * FindAP_ method on an APFinder. That call blocks until the dialog closes, so the handler has to
 * be armed first; it runs from a timer inside the dialog's event loop, reads or operates the
 * widgets, and closes the dialog. Findings leave the handler through captured locals, and the
 * comparisons mostly follow once the lookup has returned, together with Result1() for the code and
 * Result2() for the description.
 */
#include "tests/finder-accounting/FinderTestHelpers.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestRegistry.h"

#include "finder/accounting/APFinder.h"
#include "platform/settings/UserSettings.h"
#include "platform/ui/FormLayout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

// What a finder showed. Named, not anonymous: the test functions' dialog handlers keep one.
namespace apfindertest {
// A copy of the dialog's visible state, taken while it is open so that it can be compared after
// the lookup has returned and the widgets are no longer at hand.
struct Seen
{
    QString caption;
    // One entry per grid row, top to bottom, from the first column. A list without rows still
    // shows one blank row, so it reads as a single empty string and not as an empty list.
    QStringList codes;
    QString search;
};
}

namespace {

// Selects a lookup together with its arguments, so one lookup can have several kinds. The data
// tables carry it as int, which QFETCH handles without registering a metatype.
enum Kind { Customer, CustomerByNumber, CustomerByName, Terms, VendTerms, CustSet, VendSet, Group, VendGroup,
            TaxGroup, Bank, GLAccount, TaxClass, TaxClassItems, TaxClassNoClasses, TaxClassPurchases,
            CustomerAnyNumber };

// Makes the one blocking call that belongs to the kind. The switch has no default: a new kind
// needs its own case, otherwise no dialog opens and the armed handler keeps polling for one.
void find(APFinder &f, accounting::xapiSession *s, int kind)
{
    const bool xp = false;
    switch (kind) {
    // The three customer cases differ in the mode before the text. With 0 the number does not
    // reach the search box and both active customers are listed; with 1 the text searches the
    // number, with 2 the name.
    case Customer: f.FindAP_Customer(s, xp, 0, QStringLiteral("C002")); break;
    case CustomerByNumber: f.FindAP_Customer(s, xp, 1, QStringLiteral("C00")); break;
    case CustomerByName: f.FindAP_Customer(s, xp, 2, QStringLiteral("eta")); break;
    case Terms: f.FindAP_TermsCode(s, xp); break;
    case VendTerms: f.FindAP_VendTermsCode(s, xp); break;
    case CustSet: f.FindAP_CustAccountSet(s, xp); break;
    case VendSet: f.FindAP_VendAccountSet(s, xp); break;
    case Group: f.FindAP_GroupCode(s, xp); break;
    case VendGroup: f.FindAP_VendGroupCode(s, xp); break;
    // The padding is deliberate: the expected rows are those of plain CAD, so the lookup has to
    // ignore blanks around the code. The HST tax class case does the same.
    case TaxGroup: f.FindAP_TaxGroup(s, xp, QStringLiteral(" CAD ")); break;
    case Bank: f.FindAP_BankCode(s, xp); break;
    case GLAccount: f.FindAP_GLAccount(s, xp); break;
    // The last two arguments decide which classes are listed, as the expected captions show: 1, 1
    // gives customer classes, 1, 2 item classes, and 2, 1 a caption that just says tax classes.
    case TaxClass: f.FindAP_TaxClass(s, QStringLiteral("Vantrel\\Tenmora"), xp, QStringLiteral(" HST "), 1, 1); break;
    case TaxClassItems: f.FindAP_TaxClass(s, QString(), xp, QStringLiteral("HST"), 1, 2); break;
    case TaxClassNoClasses: f.FindAP_TaxClass(s, QString(), xp, QStringLiteral("PST"), 1, 1); break;
    case TaxClassPurchases: f.FindAP_TaxClass(s, QStringLiteral("x"), xp, QStringLiteral("HST"), 2, 1); break;
    case CustomerAnyNumber: f.FindAP_Customer(s, xp, 1); break;
    }
}

using apfindertest::Seen;

// Finds the grid by object name, so renaming it in the dialog breaks these tests at run time and
// not at compile time. Callers use the result without a null check.
QTableWidget *gridOf(QDialog *d)
{
    return d->findChild<QTableWidget *>(QStringLiteral("FinderGrid"));
}

// Reads the dialog as it stands at this moment, so call it before pick() or cancel(). It sees the
// rows of the current page, not the whole list behind them.
Seen look(QDialog *d)
{
    Seen s;
    s.caption = d->windowTitle();
    QTableWidget *grid = gridOf(d);
    // A cell without an item counts as an empty string, which keeps list positions equal to row
    // numbers.
    for (int r = 0; r < grid->rowCount(); ++r)
        s.codes.append(grid->item(r, 0) ? grid->item(r, 0)->text() : QString());
    s.search = d->findChild<QLineEdit *>(QStringLiteral("txtSearch"))->text();
    return s;
}

// Chooses as a user would: clicks the first row whose code matches, then presses Select. Without a
// match no row is clicked but Select is still pressed, so the dialog acts on whatever was selected
// before.
void pick(QDialog *d, const QString &code)
{
    QTableWidget *grid = gridOf(d);
    for (int r = 0; r < grid->rowCount(); ++r) {
        if (grid->item(r, 0) && grid->item(r, 0)->text() == code) {
            // visualItemRect() is in viewport coordinates, so the click has to go to the viewport
            // and not to the grid itself.
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(r, 0)).center());
            break;
        }
    }
    d->findChild<QPushButton *>(QStringLiteral("qvbSelect"))->click();
}

void cancel(QDialog *d)
{
    d->findChild<QPushButton *>(QStringLiteral("qvbCancel"))->click();
}

// The fixture for the lookups: a test company with extra records chosen so that sorting and
// filtering show in the results, plus a signed-on session to pass to the finder.
struct Company
{
    Company()
    {
        QVERIFY2(company.isValid(), qPrintable(company.error()));
        auto &s = company.setup();
        // Added in reverse on purpose: the lists are expected as C001, C002, which proves they are
        // sorted by number and not left in order of entry.
        QVERIFY(company.addCustomer("C002", "Beta Homes"));
        QVERIFY(company.addCustomer("C001", "Alpha Street"));
        // An inactive customer whose number also starts with C00. It must stay out of the customer
        // lists, even when the search is for C00.
        accounting::CustomerInfo gone;
        gone.number = "C003";
        gone.name = "Closed Tenancy";
        gone.active = false;
        QVERIFY2(s.addCustomer(gone), qPrintable(s.error()));
        // A tax group in another currency. Without it the CAD lookup would list the same rows
        // whether or not it filtered by currency.
        QVERIFY2(s.addTaxGroup("USGRP", "US sales", "USD", {"HST"}, {true}), qPrintable(s.error()));
        // An authority that gets no tax classes here, for the case of an empty class list.
        QVERIFY(s.addTaxAuthority("PST", "Provincial Sales Tax"));
        session = company.signOn();
        QVERIFY(session);
    }

    // Members are destroyed in reverse order, so the session goes first, then the company, then
    // the dialogs and the environment. Keep the session below the company it was signed on to.
    TestEnvironment env;
    ScriptedDialogs dialogs;
    AccountingTestCompany company;
    std::unique_ptr<accounting::xapiSession> session;
};

}

class TestAPFinder : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row gives the kind, the expected caption, the codes in grid order, the code to pick,
    // the description expected with it, and the search text the dialog should open with.
    void eachLookupListsItsRowsAndHandsBackTheChoice_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("search");

        QTest::newRow("customers, active only") << int(Customer) << "TSTLTD - Accounting Customers"
                                                << QStringList{"C001", "C002"} << "C002" << "Beta Homes" << "";
        // The number handed in shows up in the search box and matches from the start: C00 finds
        // C001 and C002, while the inactive C003 stays hidden.
        QTest::newRow("customers by number") << int(CustomerByNumber) << "TSTLTD - Accounting Customers"
                                             << QStringList{"C001", "C002"} << "C001" << "Alpha Street" << "C00";
        // A name search matches inside the text: "eta" finds Beta Homes, although the name does
        // not begin with it.
        QTest::newRow("customers by name") << int(CustomerByName) << "TSTLTD - Accounting Customers"
                                           << QStringList{"C002"} << "C002" << "Beta Homes" << "eta";
        QTest::newRow("terms") << int(Terms) << "TSTLTD - Accounting Terms Codes" << QStringList{"DUE", "NET30"}
                               << "DUE" << "Due on receipt" << "";
        QTest::newRow("vendor terms") << int(VendTerms) << "TSTLTD - Accounting Vendor Terms Codes"
                                      << QStringList{"NET30"} << "NET30" << "Net 30 days" << "";
        QTest::newRow("account sets") << int(CustSet) << "TSTLTD - Accounting AR Customer Account Sets"
                                      << QStringList{"TENANT"} << "TENANT" << "Tenants" << "";
        QTest::newRow("vendor account sets") << int(VendSet) << "TSTLTD - Accounting AR Vendor Account Sets"
                                             << QStringList{"TRADE"} << "TRADE" << "Trade payables" << "";
        QTest::newRow("groups") << int(Group) << "TSTLTD - Accounting Group Codes" << QStringList{"RES"} << "RES"
                                << "Residential tenants" << "";
        QTest::newRow("vendor groups") << int(VendGroup) << "TSTLTD - Accounting Vendor Group Codes"
                                       << QStringList{"TRADE"} << "TRADE" << "Trade suppliers" << "";
        QTest::newRow("tax groups of the currency") << int(TaxGroup) << "TSTLTD - Accounting Tax Groups"
                                                    << QStringList{"RESIDENT"} << "RESIDENT" << "Residential rents" << "";
        QTest::newRow("banks") << int(Bank) << "TSTLTD - DWK APFinder/Accounting Bank Codes" << QStringList{"OPER"}
                               << "OPER" << "Operating Account" << "";
        // The codes are read from the visible rows, so all nine accounts have to fit on one page.
        // An account added to the test company changes this list.
        QTest::newRow("G/L accounts") << int(GLAccount) << "TSTLTD - DWK APFinder/Accounting GL Accounts"
                                      << QStringList{"1000-100", "1200-100", "2100-100", "4000-100", "4100-100",
                                                     "4200-100", "4300-100", "4400-100", "4500-100"}
                                      << "4100-100" << "Maintenance Recoveries" << "";
        QTest::newRow("customer tax classes") << int(TaxClass)
                                              << "TSTLTD - Accounting Customer Tax Classes for HST"
                                              << QStringList{"1", "2"} << "2" << "Exempt" << "";
        // The call leaves out the search text, so the default applies: the box stays empty and
        // every active customer is listed.
        QTest::newRow("customers by an empty number") << int(CustomerAnyNumber) << "TSTLTD - Accounting Customers"
                                                      << QStringList{"C001", "C002"} << "C001" << "Alpha Street" << "";
    }

    // Picks one row per lookup and checks the whole round trip from opening caption to returned
    // pair. The last two checks make sure that no message box appeared and that no error was left
    // on the session.
    void eachLookupListsItsRowsAndHandsBackTheChoice()
    {
        QFETCH(int, kind);
        QFETCH(QString, caption);
        QFETCH(QStringList, codes);
        QFETCH(QString, chosen);
        QFETCH(QString, description);
        QFETCH(QString, search);
        Company c;
        Seen seen;
        // Capturing locals by reference works because the lookup below does not return before the
        // dialog has closed, so they outlive the handler.
        whenFinderShows([&](QDialog *d) {
            seen = look(d);
            pick(d, chosen);
        });
        APFinder f;
        find(f, c.session.get(), kind);
        QCOMPARE(seen.caption, caption);
        QCOMPARE(seen.codes, codes);
        QCOMPARE(seen.search, search);
        QCOMPARE(f.Result1(), chosen);
        QCOMPARE(f.Result2(), description);
        QCOMPARE(c.dialogs.count(), 0);
        QCOMPARE(c.session->errors().count(), 0);
    }

    // Nothing to list is an empty grid, never an error and never a choice.
    void emptyListsOfferNothing_data()
    {
        // PST has no classes at all. HST has customer classes, so the other two rows show that
        // item and purchase lookups do not fall back on those.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::newRow("authority without classes") << int(TaxClassNoClasses)
                                                   << "TSTLTD - Accounting Customer Tax Classes for PST";
        QTest::newRow("item classes") << int(TaxClassItems) << "TSTLTD - Accounting Item Tax Classes for HST";
        QTest::newRow("purchase classes") << int(TaxClassPurchases) << "TSTLTD - Accounting Tax Classes for HST";
    }

    void emptyListsOfferNothing()
    {
        QFETCH(int, kind);
        QFETCH(QString, caption);
        Company c;
        Seen seen;
        whenFinderShows([&](QDialog *d) {
            seen = look(d);
            // An empty code matches the blank row if that row has an item. Either way Select is
            // pressed, and nothing may come back as a choice.
            pick(d, QString());
        });
        APFinder f;
        find(f, c.session.get(), kind);
        QCOMPARE(seen.caption, caption);
        QCOMPARE(seen.codes, QStringList{QString()});
        QCOMPARE(f.Result1(), QString());
        QCOMPARE(f.Result2(), QString());
        QCOMPARE(c.dialogs.count(), 0);
    }

    // Codes that no tax group or class can have list nothing, whatever they hold.
    void codesWithoutRowsListNone_data()
    {
        // The flag picks the lookup: false passes the code as a currency to the tax group list,
        // true passes it as an authority to the tax class list.
        QTest::addColumn<bool>("classes");
        QTest::addColumn<QString>("code");
        QTest::newRow("currency without groups") << false << "EUR";
        QTest::newRow("empty currency") << false << "";
        QTest::newRow("currency with a quote") << false << "C\"D";
        // Joined unquoted into a filter, this text would add a second condition and bring in rows.
        // It has to be treated as one unknown currency.
        QTest::newRow("currency with filter words") << false << "CAD OR TTYPE = 2";
        QTest::newRow("empty authority") << true << "  ";
        QTest::newRow("authority with a quote") << true << "H\"ST";
        // The quote after HST would end a quoted value early and turn the rest into a condition
        // that matches more classes. The expected result is the single blank row.
        QTest::newRow("authority with filter words") << true << "HST\" OR CLASS > \"0";
    }

    void codesWithoutRowsListNone()
    {
        QFETCH(bool, classes);
        QFETCH(QString, code);
        Company c;
        Seen seen;
        whenFinderShows([&](QDialog *d) {
            seen = look(d);
            cancel(d);
        });
        APFinder f;
        if (classes)
            f.FindAP_TaxClass(c.session.get(), QString(), false, code, 1, 1);
        else
            f.FindAP_TaxGroup(c.session.get(), false, code);
        QCOMPARE(seen.codes, QStringList{QString()});
        QCOMPARE(c.dialogs.count(), 0);
        QCOMPARE(f.Result1(), QString());
    }

    void cancelAndFrameCloseChooseNothing_data()
    {
        // The second column is placed in both results before the lookup. An empty value stands for
        // a finder that has not been used yet.
        QTest::addColumn<bool>("byFrame");
        QTest::addColumn<QString>("before");
        QTest::newRow("cancel, new object") << false << "";
        QTest::newRow("frame, new object") << true << "";
        QTest::newRow("cancel keeps an earlier choice") << false << "NET30";
        QTest::newRow("frame keeps an earlier choice") << true << "NET30";
    }

    void cancelAndFrameCloseChooseNothing()
    {
        QFETCH(bool, byFrame);
        QFETCH(QString, before);
        Company c;
        whenFinderShows([&](QDialog *d) {
            QTableWidget *grid = gridOf(d);
            // Makes the second row, NET30, current, so there is something that a wrongly handled
            // close could hand back.
            grid->setCurrentCell(1, 0);
            // A typed start text followed by a resize makes the list start at it.
            d->findChild<QLineEdit *>(QStringLiteral("txtSearch"))->setText(QStringLiteral("NE"));
            d->resize(d->width() + 40, d->height() + 40);
            if (byFrame)
                d->close();
            else
                cancel(d);
        });
        APFinder f;
        // Both results are set beforehand because leaving without a choice has to keep them as
        // they were, not clear them.
        f.setResult1(before);
        f.setResult2(before);
        f.FindAP_TermsCode(c.session.get(), false);
        QCOMPARE(f.Result1(), before);
        QCOMPARE(f.Result2(), before);
    }

    // Closing by the window frame once saved the two check boxes; only a choice saves them.
    void frameCloseSavedTheCheckBoxes_data()
    {
        // 0 closes by the window frame, 1 presses Escape, 2 presses Cancel. The second column is
        // the value both settings must hold afterwards: Escape and Cancel store the ticked boxes
        // as 1, the frame leaves the 0.
        QTest::addColumn<int>("how");
        QTest::addColumn<QString>("stored");
        QTest::newRow("frame") << 0 << "0";
        QTest::newRow("escape") << 1 << "1";
        QTest::newRow("cancel") << 2 << "1";
    }
    void frameCloseSavedTheCheckBoxes()
    {
        QFETCH(int, how);
        QFETCH(QString, stored);
        Company c;
        // Both settings start from a known 0 before the dialog opens, so one click ticks each box
        // and a stored 1 can only come from this run.
        QVERIFY(UserSettings::setValue("AutoFind", "CheckBox", "0"));
        QVERIFY(UserSettings::setValue("AutoFind", "AutoSize", "0"));
        whenFinderShows([&](QDialog *d) {
            d->findChild<QCheckBox *>(QStringLiteral("chkAuto"))->click();
            d->findChild<QCheckBox *>(QStringLiteral("chkSize"))->click();
            if (how == 0)
                d->close();
            else if (how == 1)
                QTest::keyClick(d->findChild<QLineEdit *>(QStringLiteral("txtSearch")), Qt::Key_Escape);
            else
                cancel(d);
        });
        APFinder f;
        f.FindAP_TermsCode(c.session.get(), false);
        QCOMPARE(UserSettings::value("AutoFind", "CheckBox"), stored);
        QCOMPARE(UserSettings::value("AutoFind", "AutoSize"), stored);
        QCOMPARE(f.Result1(), QString());
    }

    // Typing stops at the length of the field searched, and choosing another Find By field
    // changes it; the paging-key receiver takes no text at all.
    void searchBoxFollowsTheFindByField()
    {
        Company c;
        QList<int> typed;
        // Starts at the failing value, so the test cannot pass if the handler never runs. Other
        // tests here preset their locals in the same way.
        bool scrollTakesText = true;
        whenFinderShows([&](QDialog *d) {
            auto *box = d->findChild<QLineEdit *>(QStringLiteral("txtSearch"));
            auto *findBy = d->findChild<QComboBox *>(QStringLiteral("cboFindDesc"));
            for (int field = 0; field < 2; ++field) {
                if (field > 0) {
                    // A key press changes the field as a user would. setCurrentIndex() would not
                    // emit activated(), which Qt sends for user choices alone.
                    findBy->setFocus();
                    QTest::keyClick(findBy, Qt::Key_Down);
                }
                box->clear();
                // Eighty characters exceed both limits, so the length that remains is the limit
                // itself: 6 for the code and 60 for the description.
                QTest::keyClicks(box, QString(80, QLatin1Char('X')));
                typed << int(box->text().size());
            }
            auto *scroll = d->findChild<QLineEdit *>(QStringLiteral("txtScroll"));
            QTest::keyClicks(scroll, QStringLiteral("abc"));
            scrollTakesText = !scroll->text().isEmpty();
            cancel(d);
        });
        APFinder f;
        f.FindAP_TermsCode(c.session.get(), false);
        // Terms code, then description.
        QCOMPARE(typed, (QList<int>{6, 60}));
        QVERIFY(!scrollTakesText);
    }

    // The two results are set separately: the chosen code replaces Result1(), but a blank
    // description leaves the earlier Result2() in place. A caller that reuses one finder can
    // therefore see an older description.
    void emptyDescriptionKeepsTheEarlierOne()
    {
        Company c;
        QVERIFY2(c.company.setup().addTerms("NODESC", "", 1), qPrintable(c.company.setup().error()));
        whenFinderShows([&](QDialog *d) { pick(d, QStringLiteral("NODESC")); });
        APFinder f;
        f.setResult2(QStringLiteral("earlier"));
        f.FindAP_TermsCode(c.session.get(), false);
        QCOMPARE(f.Result1(), QStringLiteral("NODESC"));
        QCOMPARE(f.Result2(), QStringLiteral("earlier"));
    }

    void moreThanOneSelectedRowIsRefused()
    {
        Company c;
        // The handler does not close the dialog itself. If the refusal leaves it open, the timeout
        // in whenFinderShows() rejects it after three seconds.
        whenFinderShows([&](QDialog *d) {
            QTableWidget *grid = gridOf(d);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(0, 0)).center());
            grid->selectAll();
            d->findChild<QPushButton *>(QStringLiteral("qvbSelect"))->click();
        });
        APFinder f;
        f.FindAP_TermsCode(c.session.get(), false);
        QCOMPARE(c.dialogs.count(), 1);
        QCOMPARE(c.dialogs.last().title, QStringLiteral("Invalid Selection"));
        QCOMPARE(c.dialogs.last().text, QStringLiteral("Please make only one selection."));
        QCOMPARE(f.Result1(), QString());
    }

    void enterInTheGridSelects()
    {
        Company c;
        whenFinderShows([&](QDialog *d) {
            QTableWidget *grid = gridOf(d);
            // The terms are listed as DUE, NET30, so row 1 is NET30. The whole row is selected, as
            // a click would do.
            grid->setCurrentCell(1, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            QTest::keyClick(grid, Qt::Key_Return);
        });
        APFinder f;
        f.FindAP_TermsCode(c.session.get(), false);
        QCOMPARE(f.Result1(), QStringLiteral("NET30"));
    }

    // Quotes and filter words in the search text are searched for as text.
    void searchTextWithQuotesAndOperators_data()
    {
        // Gives the text typed into the search box and the codes left in the grid after Find. A
        // single empty string means that nothing matched.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("quote") << "N\"" << QStringList{QString()};
        // Pasted into a quoted filter, this would close the quote and add a condition matching
        // every code. Treated as text it matches none.
        QTest::newRow("filter words") << "X\" OR CODETERM LIKE \"%" << QStringList{QString()};
        // Blanks alone count as no search, so the full list stays.
        QTest::newRow("blanks only") << "   " << QStringList{"DUE", "NET30"};
        // Lower case finds NET30, so the match ignores case.
        QTest::newRow("starts with") << "ne" << QStringList{"NET30"};
    }

    void searchTextWithQuotesAndOperators()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, codes);
        Company c;
        Seen seen;
        whenFinderShows([&](QDialog *d) {
            d->findChild<QLineEdit *>(QStringLiteral("txtSearch"))->setText(text);
            // Find works here because auto search is off; with it on the button is disabled and
            // click() would do nothing.
            d->findChild<QPushButton *>(QStringLiteral("qvbFind"))->click();
            seen = look(d);
            cancel(d);
        });
        APFinder f;
        f.FindAP_TermsCode(c.session.get(), false);
        QCOMPARE(seen.codes, codes);
        QCOMPARE(c.dialogs.count(), 0);
        QCOMPARE(f.Result1(), QString());
    }

    void autoSearchSearchesAsTyped()
    {
        Company c;
        // Must be stored before the lookup, since the dialog takes the state of its check box from
        // it on opening.
        QVERIFY(UserSettings::setValue("AutoFind", "CheckBox", "1"));
        Seen seen;
        bool findEnabled = true;
        whenFinderShows([&](QDialog *d) {
            findEnabled = d->findChild<QPushButton *>(QStringLiteral("qvbFind"))->isEnabled();
            d->findChild<QLineEdit *>(QStringLiteral("txtSearch"))->setText(QStringLiteral("D"));
            // Read straight after setText() with no event processing between, so the search has to
            // run within the text change itself.
            seen = look(d);
            cancel(d);
        });
        APFinder f;
        f.FindAP_TermsCode(c.session.get(), false);
        QVERIFY(!findEnabled);
        QCOMPARE(seen.codes, QStringList{"DUE"});
        QCOMPARE(UserSettings::value("AutoFind", "CheckBox"), QStringLiteral("1"));
    }

    // Moves the bar through its steps and notes the top row after each. The list holds A01 to A30,
    // then DUE and NET30, which sort behind them.
    void scrollBarPagesByLineBatchAndEnds()
    {
        Company c;
        QVERIFY(addTermsCodes(c.company, 30));
        QStringList firstKeys;
        QString lastAtBottom;
        int valueAtBottom = -1;
        int rows = 0;
        whenFinderShows([&](QDialog *d) {
            auto *bar = d->findChild<QScrollBar *>(QStringLiteral("ScrollBar1"));
            QTableWidget *grid = gridOf(d);
            rows = grid->rowCount();
            // The range is a fixed scale of 0 to 100, not a row count. A failed check here leaves
            // just the handler; the helper's timeout then closes the dialog.
            QCOMPARE(bar->maximum(), 100);
            bar->setValue(1);               // one line on
            firstKeys.append(grid->item(0, 0)->text());
            // Steps from the bar's current value, as the dialog may have moved it after the
            // previous step. A batch keeps one row in view: with 12 rows, A02 to A13 is followed
            // by a page starting at A13.
            bar->setValue(bar->value() + 10);   // a batch on
            firstKeys.append(grid->item(0, 0)->text());
            bar->setValue(bar->maximum());  // the last batch
            lastAtBottom = grid->item(grid->rowCount() - 1, 0)->text();
            valueAtBottom = bar->value();
            bar->setValue(bar->minimum());  // the first batch
            firstKeys.append(grid->item(0, 0)->text());
            cancel(d);
        });
        APFinder f;
        f.FindAP_TermsCode(c.session.get(), false);
        // Guards the code computed below: with fewer than 29 rows, 1 + rows is at most 29 and
        // still names one of the thirty added codes.
        QVERIFY(rows > 1 && rows < 29);
        QCOMPARE(firstKeys, (QStringList{"A02", QStringLiteral("A%1").arg(1 + rows, 2, 10, QLatin1Char('0')), "A01"}));
        QCOMPARE(lastAtBottom, QStringLiteral("NET30"));
        QCOMPARE(valueAtBottom, 100);
    }

    // The two standard terms fit on one page, so the bar gets a maximum of 0 and cannot move.
    void allRowsInTheGridLockTheScrollBar()
    {
        Company c;
        int maximum = -1;
        whenFinderShows([&](QDialog *d) {
            maximum = d->findChild<QScrollBar *>(QStringLiteral("ScrollBar1"))->maximum();
            cancel(d);
        });
        APFinder f;
        f.FindAP_TermsCode(c.session.get(), false);
        QCOMPARE(maximum, 0);
    }

    void keysAtTheLastRowPageOn()
    {
        Company c;
        QVERIFY(addTermsCodes(c.company, 30));
        QString first;
        int current = -1;
        int rows = 0;
        whenFinderShows([&](QDialog *d) {
            QTableWidget *grid = gridOf(d);
            rows = grid->rowCount();
            grid->setCurrentCell(rows - 1, 0);
            // The key goes to the paging-key receiver, not the grid. At the last visible row, Down
            // moves the list by one line, so A02 comes to the top while the current row stays at
            // the bottom.
            QTest::keyClick(d->findChild<QLineEdit *>(QStringLiteral("txtScroll")), Qt::Key_Down);
            first = grid->item(0, 0)->text();
            current = grid->currentRow();
            cancel(d);
        });
        APFinder f;
        f.FindAP_TermsCode(c.session.get(), false);
        QCOMPARE(first, QStringLiteral("A02"));
        QCOMPARE(current, rows - 1);
    }

    // Two size changes in a row must still leave two entries; a rebuild that added to the list
    // without clearing it would show more.
    void resizingRebuildsTheFindByListOnce()
    {
        Company c;
        int entries = 0;
        whenFinderShows([&](QDialog *d) {
            d->resize(d->width() + 30, d->height());
            d->resize(d->width() + 30, d->height() + 30);
            entries = d->findChild<QComboBox *>(QStringLiteral("cboFindby"))->count();
            cancel(d);
        });
        APFinder f;
        f.FindAP_TermsCode(c.session.get(), false);
        QCOMPARE(entries, 2);
    }

    // Auto size once padded a column by a fixed 10 pixels and rows kept a design height as
    // their floor: at a large font the text touched the column's edge, at a small one fewer
    // rows showed than fit.
    void columnsAndRowsFollowTheFont_data()
    {
        QTest::addColumn<int>("pixels");
        QTest::newRow("small") << 6;
        QTest::newRow("large") << 30;
    }
    // Opens the lookup under a very small and a very large application font and measures the grid.
    // Faults are collected as text in the handler, so one run reports every row and column that
    // fails.
    void columnsAndRowsFollowTheFont()
    {
        QFETCH(int, pixels);
        Company c;
        const QFont before = QApplication::font();
        QFont font = before;
        font.setPixelSize(pixels);
        // Set before the lookup so that the dialog is built with this font.
        QApplication::setFont(font);
        QStringList faults;
        int rows = 0;
        whenFinderShows([&](QDialog *d) {
            QTableWidget *grid = gridOf(d);
            d->findChild<QCheckBox *>(QStringLiteral("chkSize"))->click();
            const QFontMetrics fm(grid->font());
            rows = grid->rowCount();
            const int rowHeight = grid->verticalHeader()->defaultSectionSize();
            if (rowHeight < fm.height())
                faults << QStringLiteral("rows of %1 px under a font %2 px high").arg(rowHeight).arg(fm.height());
            // Checks the small font alone, because a large one rightly needs taller rows. At 96
            // dpi, 255 twips are 17 pixels, and a 6 pixel font has to give rows below that.
            if (pixels < 10 && rowHeight >= twipsToPixels(255))
                faults << QStringLiteral("rows of %1 px at a %2 px font").arg(rowHeight).arg(pixels);
            for (int col = 0; col < grid->columnCount(); ++col) {
                if (grid->columnWidth(col) == 0)
                    continue;     // a column kept out of sight
                // Longest by number of characters, heading included, not by drawn width. Trimming
                // below keeps padding blanks out of the measure.
                QString longest = grid->horizontalHeaderItem(col)->text();
                for (int r = 0; r < grid->rowCount(); ++r)
                    if (grid->item(r, col) && grid->item(r, col)->text().size() > longest.size())
                        longest = grid->item(r, col)->text();
                // The margin is one average character, so it grows with the font.
                const int needs = fm.horizontalAdvance(longest.trimmed()) + fm.averageCharWidth();
                if (grid->columnWidth(col) < needs)
                    faults << QStringLiteral("column %1 is %2 px for \"%3\"").arg(col).arg(grid->columnWidth(col)).arg(longest);
            }
            cancel(d);
        });
        APFinder f;
        f.FindAP_TermsCode(c.session.get(), false);
        // Restored before the checks: a failed check returns at once and would leave the changed
        // font to the tests that follow.
        QApplication::setFont(before);
        QVERIFY(rows > 0);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    }

    // An empty value means the setting is not written at all, which must open the dialog at normal
    // size just as False does.
    void storedMaximiseOpensMaximised_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("maximised");
        QTest::newRow("True") << "True" << true;
        QTest::newRow("False") << "False" << false;
        QTest::newRow("missing") << "" << false;
    }

    void storedMaximiseOpensMaximised()
    {
        QFETCH(QString, stored);
        QFETCH(bool, maximised);
        Company c;
        if (!stored.isEmpty())
            QVERIFY(UserSettings::setValue("ConnectInfo", "FinderMax", stored));
        // Starts as the opposite of the expected state, so a handler that never ran fails the
        // comparison.
        bool was = !maximised;
        whenFinderShows([&](QDialog *d) {
            was = d->isMaximized();
            cancel(d);
        });
        APFinder f;
        f.FindAP_BankCode(c.session.get(), false);
        QCOMPARE(was, maximised);
    }

    // Needs no Company and arms no handler: with a null session the lookup is expected to report
    // through one message box and return without a choice.
    void noSessionIsReportedAndChoosesNothing()
    {
        TestEnvironment env;
        ScriptedDialogs dialogs;
        APFinder f;
        f.FindAP_BankCode(nullptr, false);
        QCOMPARE(dialogs.count(), 1);
        QCOMPARE(dialogs.last().title, QStringLiteral("Accounting Finder Error"));
        // Without a session there is no error list to show: the report names itself.
        QVERIFY(dialogs.last().text.contains("In Procedure: DWK APFInder.APFinder.ErrorACCPAC."));
        QCOMPARE(f.Result1(), QString());
    }
};

// The moc output has to be included after this point because the Q_OBJECT class is defined in a
// .cpp and not in a header.
TENMORA_TEST(TestAPFinder)
#include "tst_APFinder.moc"
