/*
 * Exercises the applicant screen's list of opening documents, from the ledger through the grid to
 * the OpeningInvoices table and back. The screen tests build a Ledger, store an applicant, hand
 * both to a frmApplicant through mappedContext, then call its click handlers and compare grid,
 * dialogs and table rows. Two tests go below the screen, one to the mark rule and one to the
 * storage functions. A mapped customer number must be in place before documents are fetched, and a
 * fetch must come before marks can be set on ledger documents. ScriptedDialogs records the
 * messages shown, so an empty list is itself an expected result.
 */
#include "tests/accounting/LedgerTestHelpers.h"
#include "tests/applicants/ApplicantTestSupport.h"
#include "tests/database/DatabaseTestSupport.h"
#include "tests/properties/PropertyTestSupport.h"
#include "tests/support/AccountingTestCompany.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"

#include "program/applicants/ApplicantScreenRules.h"
#include "program/applicants/CustomerMapping.h"
#include "program/applicants/ApplicantTreeModel.h"
#include "program/applicants/OpeningDocuments.h"
#include "program/applicants/frmApplicant.h"
#include "program/rules/modAccpac.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

using namespace applicants;
using namespace appltest;

namespace {

// The cut-off for listing documents. Ledger dates its invoices around it, and the applicants in
// the screen tests are stored with it as their date received.
const QDate Received(2026, 3, 2);

// A customer with outstanding invoices on either side of the date received, and (unless told
// otherwise) the open cash receipt batch to list them against.
struct Ledger
{
    // Builds everything in one go and leaves the outcome in ok, because a constructor has no
    // return value and a QVERIFY here would leave only the constructor, not the test. Tests
    // therefore check ok before they use the session.
    explicit Ledger(bool receiptBatch = true)
    {
        accounting::CustomerInfo customer;
        customer.number = QStringLiteral("T-1");
        customer.name = QStringLiteral("Ada Lovelace");
        customer.group = QStringLiteral("RES");
        customer.accountSet = QStringLiteral("TENANT");
        customer.terms = QStringLiteral("NET30");
        customer.taxGroup = QStringLiteral("RESIDENT");
        customer.taxClasses = {2};
        customer.street1 = QStringLiteral("12 Byron Ave");
        customer.city = QStringLiteral("Waterloo");
        customer.state = QStringLiteral("ON");
        customer.phone = QStringLiteral("5195550100");
        customer.email = QStringLiteral("ada@example.org");
        session = company.signOn();
        ok = session && company.setup().addCustomer(customer);
        InvoiceSet set(*session);
        // A batch number of 0 stands for failure, and the chain below tests for it before
        // selecting the batch.
        const qint64 batch = ok ? set.createBatch() : 0;
        // The && chain stops at the first failure, so the batch is posted only when all three
        // documents were written. The dates come out as 1 March for R-1, 2 March for R-2 and 5
        // March for R-3, that is before, on and after the date received; R-2 proves that the
        // cut-off day itself counts.
        ok = ok && batch && set.selectBatch(batch)
             && set.writeDocument(1, QStringLiteral("T-1"), QStringLiteral("R-1"), Received.addDays(-1), {{"4000-100", "950.00"}})
             && set.writeDocument(2, QStringLiteral("T-1"), QStringLiteral("R-2"), Received, {{"4000-100", "1234.50"}})
             && set.writeDocument(3, QStringLiteral("T-1"), QStringLiteral("R-3"), Received.addDays(3), {{"4000-100", "80"}})
             && postBatch(*session, true, batch);
        // The company starts with one open cash batch; posting it leaves none to list against.
        if (ok && !receiptBatch)
            ok = postBatch(*session, false, 1);
    }

    // Declared before session so that it outlives it: members are destroyed in reverse order, and
    // the session was signed on through this company.
    AccountingTestCompany company;
    std::unique_ptr<accounting::xapiSession> session;
    bool ok = false;
};

// The session pointer is stored in the context and captured by the lookup below without ownership.
// The caller's Ledger has to outlive the screen, which the tests ensure by declaring it first.
ApplicantContext mappedContext(data::Connection &connection, accounting::xapiSession *session)
{
    ApplicantContext c = appltest::context(connection);
    c.session = session;
    c.mapping = true;
    // Asks the ledger itself. Any result other than Found counts as no such customer, so a failed
    // read refuses the number too.
    c.customerExists = [session](const QString &number) {
        CustomerContact found;
        return readCustomerContact(*session, number, &found) == CustomerRead::Found;
    };
    // A fixed answer, not a ledger read: T-1 has a name and every other number gets an empty one.
    c.customerName = [](const QString &number) { return number == QLatin1String("T-1") ? QStringLiteral("Ada Lovelace") : QString(); };
    return c;
}

// The marks are kept as a boolean in the cell's user data rather than in its text. The cell must
// exist, since item() returns null for one that was never filled.
bool marked(QTableWidget *grid, int row, int column)
{
    return grid->item(row, column)->data(Qt::UserRole).toBool();
}

}

// Qt Test runs each private slot as a test and pairs it with the slot of the same name plus _data,
// so both have to be renamed together.
class TestOpeningPage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row gives the marks before the click, the clicked column and the marks expected after
    // it. Column 0 is Transfer, column 1 is Rent, and a click elsewhere changes nothing. The rule
    // behind the cases is that Rent never stands without Transfer.
    void theMarkRule_data()
    {
        QTest::addColumn<bool>("transfer");
        QTest::addColumn<bool>("rent");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("transferAfter");
        QTest::addColumn<bool>("rentAfter");
        // Starting from false and false, a click on column 1 sets Rent and pulls Transfer along,
        // giving true and true.
        QTest::newRow("rent on an unmarked row") << false << false << 1 << true << true;
        QTest::newRow("transfer off takes rent") << true << true << 0 << false << false;
        // The dependency runs one way: dropping Rent leaves the document marked for transfer.
        QTest::newRow("rent off keeps transfer") << true << true << 1 << true << false;
        QTest::newRow("transfer alone") << false << false << 0 << true << false;
        QTest::newRow("other column") << false << false << 3 << false << false;
    }
    void theMarkRule()
    {
        QFETCH(bool, transfer);
        QFETCH(bool, rent);
        QFETCH(int, column);
        QFETCH(bool, transferAfter);
        QFETCH(bool, rentAfter);
        OpeningDocument d;
        d.transfer = transfer;
        d.rent = rent;
        toggleOpeningMark(d, column);
        QCOMPARE(d.transfer, transferAfter);
        QCOMPARE(d.rent, rentAfter);
    }

    void fetchMarkSaveAndFetchAgain_data() { TestDatabase::addBackendData(); }
    // Follows one applicant through two saves on each database backend. The connection conn used
    // below comes from DBTEST_OPEN.
    void fetchMarkSaveAndFetchAgain()
    {
        DBTEST_OPEN(db);
        Ledger ledger;
        QVERIFY(ledger.ok);
        ScriptedDialogs dialogs;
        const int id = addApplicant(conn, QStringLiteral("A0001"), QStringLiteral("Smith"), QStringLiteral("Ann"), Applied, Received);
        // The mapping is written straight to the table before the screen loads the applicant, so
        // the typed-number check plays no part here.
        dbtest::exec(conn, QStringLiteral("UPDATE [Applicant] SET [AccpacID]='T-1' WHERE [ID]=?;"), {id});
        // A document marked earlier and since settled in the ledger.
        dbtest::insertRow(conn, QStringLiteral("OpeningInvoices"),
                          {{QStringLiteral("Applicant_ID"), id}, {QStringLiteral("DocumentNum"), QStringLiteral("R-OLD")},
                           {QStringLiteral("Transfer"), 1}});
        frmApplicant screen(mappedContext(conn, ledger.session.get()));
        screen.show();
        screen.Get_AplicantInfo(id);
        auto *grid = child<QTableWidget>(screen, QStringLiteral("msfgOpen"));
        QVERIFY(grid->isEnabled());
        // The one row is the stored R-OLD, listed before anything has been fetched from the
        // ledger.
        QCOMPARE(grid->rowCount(), 1);
        QCOMPARE(child<QLabel>(screen, QStringLiteral("lblCustDesc"))->text(), QStringLiteral("Ada Lovelace"));

        // R-OLD was never written to the ledger, so the fetch cannot find it, just as with a
        // settled document. It is dropped from the table at once, without waiting for a save, and
        // the user is told its number.
        screen.qvbInvoices_Click();
        QCOMPARE(dialogs.titles(), QStringList{QStringLiteral("Opening Invoices Removed")});
        QVERIFY(dialogs.last().text.contains(QLatin1String("R-OLD")));
        QCOMPARE(dbtest::scalar(conn, QStringLiteral("SELECT COUNT(*) FROM [OpeningInvoices] WHERE [Applicant_ID]=?;"), {id}).toInt(), 0);
        // Only documents dated on or before the date received.
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(grid->item(0, 3)->text(), QStringLiteral("R-1"));
        QCOMPARE(grid->item(1, 3)->text(), QStringLiteral("R-2"));
        QCOMPARE(grid->item(1, 4)->text(), QStringLiteral("1,234.50"));
        QCOMPARE(grid->item(1, 2)->text(), QStringLiteral("Invoice"));

        // The arguments are row and column, so this clicks Rent on R-2. Both marks are expected,
        // by the same rule as in theMarkRule.
        screen.msfgOpen_Click(1, 1);
        QVERIFY(marked(grid, 1, 0));
        QVERIFY(marked(grid, 1, 1));
        QVERIFY(child(screen, QStringLiteral("qvbSave"))->isEnabled());
        dialogs.clear();
        QVERIFY(screen.qvbSave_Click());
        QCOMPARE(dialogs.count(), 0);
        // Packs both marks into one number: 11 is Transfer and Rent, 10 is Transfer alone. A
        // missing row gives null, which toInt() turns into 0, so the check on R-1 holds whether it
        // has no row or an unmarked one.
        const QString flags = QStringLiteral("SELECT [Transfer]*10+[IsRent] FROM [OpeningInvoices] WHERE [Applicant_ID]=? AND [DocumentNum]=?;");
        QCOMPARE(dbtest::scalar(conn, flags, {id, QStringLiteral("R-2")}).toInt(), 11);
        QCOMPARE(dbtest::scalar(conn, flags, {id, QStringLiteral("R-1")}).toInt(), 0);
        // The column holds ten-thousandths: 1234.50 times 10000 is 12345000.
        QCOMPARE(dbtest::scalar(conn, QStringLiteral("SELECT [Amount] FROM [OpeningInvoices] WHERE [DocumentNum]=?;"),
                                {QStringLiteral("R-2")}).toLongLong(), qint64(12345000));

        // Unmarking Transfer unmarks Rent, and the stored row goes at the next save.
        screen.msfgOpen_Click(1, 0);
        QVERIFY(!marked(grid, 1, 1));
        // With no mark left the save still succeeds and only adds a notice. The isNull() check
        // below proves that the row for R-2 is gone, which toInt() could not tell from a row of
        // zeros.
        QVERIFY(screen.qvbSave_Click());
        QCOMPARE(dialogs.titles(), QStringList{QStringLiteral("No Opening Invoices Selected")});
        QVERIFY(dbtest::scalar(conn, flags, {id, QStringLiteral("R-2")}).isNull());
        QCOMPARE(dbtest::scalar(conn, flags, {id, QStringLiteral("R-1")}).toInt(), 0);
    }

    // A document stored for the applicant but dated after the date received (the date was
    // changed since) is still listed with its marks, so it can be seen and unmarked.
    void aStoredDocumentAfterTheDateReceivedStaysInSight()
    {
        TestDatabase db;
        QVERIFY(db.isValid());
        data::Connection &conn = db.connection();
        Ledger ledger;
        QVERIFY(ledger.ok);
        ScriptedDialogs dialogs;
        const int id = addApplicant(conn, QStringLiteral("A0001"), QStringLiteral("Smith"), QStringLiteral("Ann"), Applied, Received);
        dbtest::exec(conn, QStringLiteral("UPDATE [Applicant] SET [AccpacID]='T-1' WHERE [ID]=?;"), {id});
        dbtest::insertRow(conn, QStringLiteral("OpeningInvoices"),
                          {{QStringLiteral("Applicant_ID"), id}, {QStringLiteral("DocumentNum"), QStringLiteral("R-3")},
                           {QStringLiteral("Transfer"), 1}});
        frmApplicant screen(mappedContext(conn, ledger.session.get()));
        screen.show();
        screen.Get_AplicantInfo(id);
        screen.qvbInvoices_Click();
        // No removal notice this time, because R-3 is still open in the ledger even though its
        // date, 5 March, is past the cut-off.
        QCOMPARE(dialogs.count(), 0);
        auto *grid = child<QTableWidget>(screen, QStringLiteral("msfgOpen"));
        // R-1 and R-2 qualify by date and R-3 because it is stored. In the first test, where R-3
        // was not stored, the same ledger gave two rows.
        QCOMPARE(grid->rowCount(), 3);
        QCOMPARE(grid->item(2, 3)->text(), QStringLiteral("R-3"));
        QVERIFY(marked(grid, 2, 0));
        QVERIFY(!marked(grid, 2, 1));
        // Unmarked and saved, it no longer moves over at acceptance.
        screen.msfgOpen_Click(2, 0);
        // Marking R-1 leaves one mark in place, so this save removes R-3 while another document
        // stays selected.
        screen.msfgOpen_Click(0, 0);
        QVERIFY(screen.qvbSave_Click());
        QVERIFY(dbtest::scalar(conn, QStringLiteral("SELECT [Transfer] FROM [OpeningInvoices] WHERE [Applicant_ID]=? AND [DocumentNum]=?;"),
                               {id, QStringLiteral("R-3")}).isNull());
    }

    // Marks alone are a change: going to another applicant asks to save them.
    void marksAloneAreOfferedForSaving()
    {
        TestDatabase db;
        QVERIFY(db.isValid());
        data::Connection &conn = db.connection();
        Ledger ledger;
        QVERIFY(ledger.ok);
        ScriptedDialogs dialogs;
        const int id = addApplicant(conn, QStringLiteral("A0001"), QStringLiteral("Smith"), QStringLiteral("Ann"), Applied, Received);
        const int other = addApplicant(conn, QStringLiteral("A0002"), QStringLiteral("Lee"), QStringLiteral("Bo"), Applied, Received);
        dbtest::exec(conn, QStringLiteral("UPDATE [Applicant] SET [AccpacID]='T-1' WHERE [ID]=?;"), {id});
        frmApplicant screen(mappedContext(conn, ledger.session.get()));
        screen.show();
        screen.Get_TreeviewApplicant(0);
        screen.Get_AplicantInfo(id);
        screen.qvbInvoices_Click();
        // Fetching alone must not count as a change, otherwise merely looking at the documents
        // would lead to a save question.
        QVERIFY(!screen.isChanged());
        screen.msfgOpen_Click(1, 0);
        QVERIFY(screen.isChanged());
        // The answer has to be queued before the node click, since the question is raised and
        // answered inside that call.
        dialogs.answer(Dialogs::Answer::Yes);
        const int row = screen.treeModel()->revealNode(other);
        QVERIFY(row >= 0);
        screen.tvwApplicant_NodeClick(screen.treeModel()->index(row));
        QCOMPARE(dialogs.titles(), QStringList{texts::SaveChangesTitle});
        // The mark must land under the applicant being left, while the screen has already moved on
        // to the other one.
        QCOMPARE(dbtest::scalar(conn, QStringLiteral("SELECT [Transfer] FROM [OpeningInvoices] WHERE [Applicant_ID]=? AND [DocumentNum]=?;"),
                                {id, QStringLiteral("R-2")}).toInt(), 1);
        QCOMPARE(screen.record().ID, other);
        QVERIFY(!screen.isChanged());
    }

    void aDocumentNumberWithAnApostropheIsStoredAsTyped_data() { TestDatabase::addBackendData(); }
    // Calls the storage functions directly, with no screen or ledger. An apostrophe would end a
    // quoted SQL string early, so the number has to survive writing, reading and the lookup made
    // on removal.
    void aDocumentNumberWithAnApostropheIsStoredAsTyped()
    {
        DBTEST_OPEN(db);
        const int id = addApplicant(conn, QStringLiteral("A0001"), QStringLiteral("Smith"), QStringLiteral("Ann"));
        OpeningDocument d;
        d.number = QStringLiteral("O'R-9");
        d.date = Received;
        // Larger than a 32-bit integer can hold (2147483647), so an amount narrowed anywhere on
        // the way to the table and back would show up in the comparison below.
        d.pending = Currency::fromRaw(99999900000);
        d.transfer = true;
        QVERIFY(saveOpeningMarks(conn, id, {d}));
        QVector<OpeningDocument> stored;
        QVERIFY(readStoredOpeningDocuments(conn, id, &stored));
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.at(0).number, QStringLiteral("O'R-9"));
        QCOMPARE(stored.at(0).pending.raw(), qint64(99999900000));
        QVERIFY(stored.at(0).transfer);
        QVERIFY(removeOpeningDocuments(conn, id, {QStringLiteral("O'R-9")}));
        // The vector still holds the entry from the first read, so the read must replace its
        // contents rather than append for it to end up empty.
        QVERIFY(readStoredOpeningDocuments(conn, id, &stored));
        QVERIFY(stored.isEmpty());
    }

    // With accMethod set to 1 documents can still be fetched and marked, but the save writes no
    // marks. It reports success and shows no message.
    void marksAreSavedOnlyUnderAccrual()
    {
        TestDatabase db;
        QVERIFY(db.isValid());
        Ledger ledger;
        QVERIFY(ledger.ok);
        ScriptedDialogs dialogs;
        data::Connection &conn = db.connection();
        const int id = addApplicant(conn, QStringLiteral("A0001"), QStringLiteral("Smith"), QStringLiteral("Ann"), Applied, Received);
        dbtest::exec(conn, QStringLiteral("UPDATE [Applicant] SET [AccpacID]='T-1' WHERE [ID]=?;"), {id});
        ApplicantContext context = mappedContext(conn, ledger.session.get());
        context.accMethod = 1;
        frmApplicant screen(context);
        screen.show();
        screen.Get_AplicantInfo(id);
        screen.qvbInvoices_Click();
        // Two listed rows make sure that the zero count at the end comes from the save and not
        // from an empty list.
        QCOMPARE(child<QTableWidget>(screen, QStringLiteral("msfgOpen"))->rowCount(), 2);
        screen.msfgOpen_Click(0, 0);
        QVERIFY(screen.qvbSave_Click());
        QCOMPARE(dialogs.count(), 0);
        QCOMPARE(dbtest::scalar(conn, QStringLiteral("SELECT COUNT(*) FROM [OpeningInvoices];")).toInt(), 0);
    }

    void withoutAReceiptBatchTheFetchSaysSo()
    {
        TestDatabase db;
        QVERIFY(db.isValid());
        // The invoices are posted as usual and only the cash batch is closed, so the empty grid
        // below is due to the missing batch and not to a lack of documents.
        Ledger ledger(false);
        QVERIFY(ledger.ok);
        ScriptedDialogs dialogs;
        const int id = addApplicant(db.connection(), QStringLiteral("A0001"), QStringLiteral("Smith"), QStringLiteral("Ann"), Applied, Received);
        dbtest::exec(db.connection(), QStringLiteral("UPDATE [Applicant] SET [AccpacID]='T-1' WHERE [ID]=?;"), {id});
        frmApplicant screen(mappedContext(db.connection(), ledger.session.get()));
        screen.Get_AplicantInfo(id);
        screen.qvbInvoices_Click();
        QCOMPARE(dialogs.titles(), QStringList{QStringLiteral("No Receipt Batch")});
        QCOMPARE(child<QTableWidget>(screen, QStringLiteral("msfgOpen"))->rowCount(), 0);
    }

    // The last two rows start with the number that does exist. They must be refused as whole
    // values, where a lookup that read quotes or OR as part of its filter could match T-1 or
    // break.
    void aTypedCustomerNumberIsCheckedAndMapped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("known customer") << "T-1" << true;
        QTest::newRow("unknown customer") << "ZZZ" << false;
        QTest::newRow("quotes and operators") << "T-1\" OR \"1\"=\"1" << false;
        QTest::newRow("apostrophe") << "T-1'" << false;
    }
    // The number is checked when the field loses focus, so the test types it, moves to another
    // field and then reads the record.
    void aTypedCustomerNumberIsCheckedAndMapped()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        TestDatabase db;
        QVERIFY(db.isValid());
        Ledger ledger;
        QVERIFY(ledger.ok);
        ScriptedDialogs dialogs;
        data::Connection &conn = db.connection();
        // The ledger holds the city as text while the applicant stores an option ID. This row
        // gives "Waterloo" an ID to be matched to.
        const int waterloo = dbtest::optionRow(conn, QStringLiteral("City"), QStringLiteral("WAT"), QStringLiteral("Waterloo"));
        const int id = addApplicant(conn, QStringLiteral("A0001"), QStringLiteral("Smith"), QStringLiteral("Ann"), Applied, Received);
        ApplicantContext context = mappedContext(conn, ledger.session.get());
        context.gOption = 1;
        frmApplicant screen(context);
        screen.show();
        // Focus changes reach widgets only in an active window, and without them the check on
        // leaving the field would not run.
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        screen.Get_AplicantInfo(id);
        // A field on a hidden tab page cannot take the focus, so its page has to be current before
        // typing.
        screen.tabs()->setCurrentIndex(3);
        proptest::type(child(screen, QStringLiteral("eqeCustomer")), typed);
        child(screen, QStringLiteral("eqeOpenBal"))->setFocus();
        QApplication::processEvents();
        const ApplicantInfo &a = screen.record();
        // A refused number leaves no trace: neither the number nor any address reaches the record.
        // The return ends this data row, as the rest applies to an accepted customer only.
        if (!accepted) {
            QCOMPARE(dialogs.titles(), QStringList{QStringLiteral("Invalid Accounting Customer")});
            QCOMPARE(a.AccpacID, QString());
            QCOMPARE(a.Street1, QString());
            return;
        }
        QCOMPARE(dialogs.count(), 0);
        QCOMPARE(a.AccpacID, QStringLiteral("T-1"));
        QCOMPARE(a.Street1, QStringLiteral("12 Byron Ave"));
        QCOMPARE(a.City_ID, waterloo);
        QCOMPARE(a.Email, QStringLiteral("ada@example.org"));
        // The document grid follows the mapping: usable once a customer is accepted, and disabled
        // again below when the number is emptied.
        QVERIFY(child(screen, QStringLiteral("msfgOpen"))->isEnabled());
        // Emptying the number takes the customer's address out of the record as well.
        proptest::type(child(screen, QStringLiteral("eqeCustomer")), QString());
        child(screen, QStringLiteral("eqeOpenBal"))->setFocus();
        QApplication::processEvents();
        QCOMPARE(screen.record().AccpacID, QString());
        QCOMPARE(screen.record().Street1, QString());
        // An ID of 0 means that no city is chosen, the counterpart of the empty strings around it.
        QCOMPARE(screen.record().City_ID, 0);
        QCOMPARE(screen.record().Email, QString());
        QVERIFY(!child(screen, QStringLiteral("msfgOpen"))->isEnabled());
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so its generated moc code has to be included
// here, after the class, for the test to link.
TENMORA_TEST(TestOpeningPage)
#include "tst_OpeningPage.moc"
