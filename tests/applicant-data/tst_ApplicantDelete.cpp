/*
 * Checks what Delete_ApplicantInfo does to the database and which dialogs it raises, for deletions
 * that go through as well as for refusals and failures. A test opens a database, stores one or two
 * households with storedHousehold, and creates a ScriptedDialogs before the call so that message
 * boxes are recorded or answered in code. After the call it compares the outcome and the stored
 * rows, often with applicantRows as the before and after measure. The _data slots repeat the tests
 * for the available database backends, some with extra cases.
 */
#include "tests/database/DatabaseTestSupport.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"

#include "program/applicants/ApplicantDelete.h"

#include <QTest>

using namespace dbtest;
using namespace applicants;

namespace {

// The apostrophe would end a string literal early if this value were pasted into SQL text, so the
// DeletedBy comparison also covers how the login is passed on.
const QString Login = QStringLiteral("O'Connor");

// A table name cannot be bound as a parameter, so it is joined into the statement. The brackets
// let a reserved word such as References serve as a table name.
int count(data::Connection &conn, const QString &table)
{
    return scalar(conn, QStringLiteral("SELECT COUNT(*) FROM [") + table + QStringLiteral("];")).toInt();
}

// Returns the first value of the result as an int, whatever the statement selects, so it also
// serves to read a single Status.
int countWhere(data::Connection &conn, const QString &sql, const QVariantList &values)
{
    return scalar(conn, sql, values).toInt();
}

// An applicant with an address, a co-applicant with an income, a dependant, a reference, an
// emergency contact, an opening document and one offer.
struct Household
{
    ApplicantInfo info;
    // These ids are kept beside info because the tests still have to look up the unit and the
    // other people once the rows that linked them to the applicant are gone.
    int propertyId = 0;
    int unitId = 0;
    int coContact = 0;
    int depContact = 0;
};

// Inserts in dependency order, because later rows need the ids returned by earlier ones: address,
// contact, applicant, then what hangs off the applicant. Only Address_ID, Contact_ID, AppNumber
// and ID are filled in info. Two calls on one connection give households that share no person,
// address, property or unit. The number also goes into the property, so A2 gets PA2.
Household storedHousehold(data::Connection &conn, const QString &number, int offerStatus, int unitStatus)
{
    Household h;
    h.info.Address_ID = address(conn, QStringLiteral("3 O'Neil Lane"), 1, 2);
    h.info.Contact_ID = contact(conn, QStringLiteral("Main"), QStringLiteral("M"), h.info.Address_ID);
    h.info.AppNumber = number;
    // EnteredBy has two trailing blanks and Entered a fixed past date. The deletion log is
    // expected to show CLERK without the blanks and the same date, which tells both apart from the
    // deleting login and today's date.
    h.info.ID = insertRow(conn, QStringLiteral("Applicant"),
                          {{QStringLiteral("AppNumber"), number}, {QStringLiteral("Contact_ID"), h.info.Contact_ID},
                           {QStringLiteral("Entered"), QDateTime(QDate(2004, 2, 3), QTime(0, 0))},
                           {QStringLiteral("EnteredBy"), QStringLiteral("CLERK  ")}, {QStringLiteral("Status"), 0}});
    h.coContact = contact(conn, QStringLiteral("Co"), QStringLiteral("C"));
    h.depContact = contact(conn, QStringLiteral("Dep"), QStringLiteral("D"));
    insertRow(conn, QStringLiteral("CoApplicant"),
              {{QStringLiteral("Applicant_ID"), h.info.ID}, {QStringLiteral("Contact_ID"), h.coContact}});
    // A dependant is a CoApplicant row with Dependant set to 1, so each household has two rows in
    // that table.
    insertRow(conn, QStringLiteral("CoApplicant"),
              {{QStringLiteral("Applicant_ID"), h.info.ID}, {QStringLiteral("Contact_ID"), h.depContact},
               {QStringLiteral("Dependant"), 1}});
    const int field = insertRow(conn, QStringLiteral("IncomeField"), {{QStringLiteral("FieldName"), QStringLiteral("Wages")}});
    // Both incomes carry the same Applicant_ID but belong to different people, so a deletion that
    // covered only the main person's income would leave one behind.
    for (const int person : {h.coContact, h.info.Contact_ID})
        insertRow(conn, QStringLiteral("Income"),
                  {{QStringLiteral("Contact_ID"), person}, {QStringLiteral("IncomeField_ID"), field},
                   {QStringLiteral("IncomeData"), qint64(12000000)}, {QStringLiteral("Applicant_ID"), h.info.ID}});
    insertRow(conn, QStringLiteral("References"), {{QStringLiteral("Applicant_ID"), h.info.ID}, {QStringLiteral("Name"), QStringLiteral("R")}});
    insertRow(conn, QStringLiteral("EmergencyContact"), {{QStringLiteral("Applicant_ID"), h.info.ID}, {QStringLiteral("Name"), QStringLiteral("E")}});
    insertRow(conn, QStringLiteral("OpeningInvoices"),
              {{QStringLiteral("Applicant_ID"), h.info.ID}, {QStringLiteral("DocumentNum"), QStringLiteral("IN'0001")}});
    h.propertyId = dbtest::property(conn, QStringLiteral("P") + number);
    h.unitId = unit(conn, h.propertyId, QStringLiteral("101"));
    // The status is set afterwards because the unit call above is given none. This is the unit
    // named on the offer, so a test can see whether the deletion changes it.
    exec(conn, QStringLiteral("UPDATE [Unit] SET [Status] = ? WHERE [ID] = ?;"), {unitStatus, h.unitId});
    insertRow(conn, QStringLiteral("Offer"),
              {{QStringLiteral("Applicant_ID"), h.info.ID}, {QStringLiteral("Property_ID"), h.propertyId},
               {QStringLiteral("Unit_ID"), h.unitId}, {QStringLiteral("Status"), offerStatus}});
    return h;
}

// Adds up the rows tied to one applicant over six tables and the Applicant table itself. A fresh
// household gives 9: one offer, one opening document, two incomes, two CoApplicant rows, one
// emergency contact, one reference and the applicant. Contacts, addresses and units are not
// included and need their own checks.
int applicantRows(data::Connection &conn, int id)
{
    int n = 0;
    for (const char *table : {"Offer", "OpeningInvoices", "Income", "CoApplicant", "EmergencyContact", "References"})
        n += countWhere(conn, QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE [Applicant_ID] = ?;").arg(QLatin1String(table)), {id});
    return n + countWhere(conn, QStringLiteral("SELECT COUNT(*) FROM [Applicant] WHERE [ID] = ?;"), {id});
}

}

// Qt Test pairs each test slot with the slot of the same name ending in _data and runs it once per
// row added there. The variable conn is not declared in the test bodies; it comes from
// DBTEST_OPEN.
class TestApplicantDelete : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The unit is freed only when the offer was accepted and the unit is still marked offered:
    // offer 1 with unit 4 ends at 0. An occupied unit stays at 1 even though the offer was
    // accepted, and with a declined offer, status 2, the unit keeps its 4.
    void aDeletionTakesTheApplicantsOwnRowsAndLogsIt_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("offerStatus");
        QTest::addColumn<int>("unitStatus");
        QTest::addColumn<int>("unitAfter");
        for (const QString &backend : TestDatabase::backends()) {
            QTest::newRow(qPrintable(backend + QStringLiteral(" accepted, unit offered"))) << backend << 1 << 4 << 0;
            QTest::newRow(qPrintable(backend + QStringLiteral(" accepted, unit occupied"))) << backend << 1 << 1 << 1;
            QTest::newRow(qPrintable(backend + QStringLiteral(" declined, unit offered"))) << backend << 2 << 4 << 4;
        }
    }
    void aDeletionTakesTheApplicantsOwnRowsAndLogsIt()
    {
        DBTEST_OPEN(db);
        QFETCH(int, offerStatus);
        QFETCH(int, unitStatus);
        QFETCH(int, unitAfter);
        const Household h = storedHousehold(conn, QStringLiteral("A'1"), offerStatus, unitStatus);
        // A second household in the same tables shows that the deletion is limited to one
        // applicant: its row count must be the same before and after.
        const Household other = storedHousehold(conn, QStringLiteral("A2"), 2, 0);
        const int before = applicantRows(conn, other.info.ID);
        ScriptedDialogs dialogs;
        QCOMPARE(int(Delete_ApplicantInfo(conn, h.info, Login, true)), int(DeleteOutcome::Deleted));
        QCOMPARE(dialogs.count(), 0);
        QCOMPARE(applicantRows(conn, h.info.ID), 0);
        QCOMPARE(applicantRows(conn, other.info.ID), before);
        // Nobody else refers to these three people or to the address, so they go with the
        // applicant. The next test covers the case where they are shared.
        for (const int person : {h.info.Contact_ID, h.coContact, h.depContact})
            QCOMPARE(countWhere(conn, QStringLiteral("SELECT COUNT(*) FROM [Contact] WHERE [ID] = ?;"), {person}), 0);
        QCOMPARE(countWhere(conn, QStringLiteral("SELECT COUNT(*) FROM [Address] WHERE [ID] = ?;"), {h.info.Address_ID}), 0);
        QCOMPARE(countWhere(conn, QStringLiteral("SELECT [Status] FROM [Unit] WHERE [ID] = ?;"), {h.unitId}), unitAfter);

        QCOMPARE(count(conn, QStringLiteral("DeletedApplicants")), 1);
        // The log row must hold the number with its apostrophe intact, the deleting login and
        // today's date, next to the original entry details copied from the applicant.
        data::Recordset log = conn.query(QStringLiteral("SELECT * FROM [DeletedApplicants];"));
        QCOMPARE(log[QStringLiteral("ApplNumber")].toText(), QStringLiteral("A'1"));
        QCOMPARE(log[QStringLiteral("DeletedBy")].toText(), Login);
        QCOMPARE(log[QStringLiteral("Deleted")].toDate(), QDate::currentDate());
        QCOMPARE(log[QStringLiteral("Entered")].toDate(), QDate(2004, 2, 3));
        QCOMPARE(log[QStringLiteral("EnteredBy")].toText(), QStringLiteral("CLERK"));
    }

    void aSharedPersonAndAddressAreKept_data() { TestDatabase::addBackendData(); }
    void aSharedPersonAndAddressAreKept()
    {
        DBTEST_OPEN(db);
        const Household h = storedHousehold(conn, QStringLiteral("A1"), 2, 0);
        const Household other = storedHousehold(conn, QStringLiteral("A2"), 2, 0);
        // The co-applicant is also a member of the other household, and the other applicant's
        // person lives at this applicant's address.
        insertRow(conn, QStringLiteral("CoApplicant"),
                  {{QStringLiteral("Applicant_ID"), other.info.ID}, {QStringLiteral("Contact_ID"), h.coContact}});
        QVERIFY(exec(conn, QStringLiteral("UPDATE [Contact] SET [Address_ID] = ? WHERE [ID] = ?;"),
                     {h.info.Address_ID, other.info.Contact_ID}));
        ScriptedDialogs dialogs;
        QCOMPARE(int(Delete_ApplicantInfo(conn, h.info, Login, true)), int(DeleteOutcome::Deleted));
        // The shared person survives with exactly one CoApplicant row, the one of the other
        // household, so the link to the deleted applicant is gone. The shared address stays too,
        // while the dependant, whom nobody else refers to, is still removed.
        QCOMPARE(countWhere(conn, QStringLiteral("SELECT COUNT(*) FROM [Contact] WHERE [ID] = ?;"), {h.coContact}), 1);
        QCOMPARE(countWhere(conn, QStringLiteral("SELECT COUNT(*) FROM [CoApplicant] WHERE [Contact_ID] = ?;"), {h.coContact}), 1);
        QCOMPARE(countWhere(conn, QStringLiteral("SELECT COUNT(*) FROM [Address] WHERE [ID] = ?;"), {h.info.Address_ID}), 1);
        QCOMPARE(countWhere(conn, QStringLiteral("SELECT COUNT(*) FROM [Contact] WHERE [ID] = ?;"), {h.depContact}), 0);
    }

    void anOpenOfferRefusesBeforeTheTenancyQuestion_data() { TestDatabase::addBackendData(); }
    void anOpenOfferRefusesBeforeTheTenancyQuestion()
    {
        DBTEST_OPEN(db);
        // Offer status 0 is the open one. The tenancy added next would by itself lead to the
        // Yes/No question, so the single refusal title below proves that the offer is checked
        // first.
        const Household h = storedHousehold(conn, QStringLiteral("A1"), 0, 4);
        tenancy(conn, tenant(conn, QStringLiteral("T1")), h.unitId, h.info.ID);
        const int before = applicantRows(conn, h.info.ID);
        ScriptedDialogs dialogs;
        QCOMPARE(int(Delete_ApplicantInfo(conn, h.info, Login, true)), int(DeleteOutcome::OpenOffer));
        QCOMPARE(dialogs.titles(), QStringList{QStringLiteral("Unable to Delete Applicant")});
        QCOMPARE(applicantRows(conn, h.info.ID), before);
    }

    void aFormerTenantIsOfferedCancelledInstead_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<bool>("yes");
        for (const QString &backend : TestDatabase::backends()) {
            QTest::newRow(qPrintable(backend + QStringLiteral(" yes"))) << backend << true;
            QTest::newRow(qPrintable(backend + QStringLiteral(" no"))) << backend << false;
        }
    }
    void aFormerTenantIsOfferedCancelledInstead()
    {
        DBTEST_OPEN(db);
        QFETCH(bool, yes);
        const Household h = storedHousehold(conn, QStringLiteral("A1"), 1, 4);
        tenancy(conn, tenant(conn, QStringLiteral("T1")), h.unitId, h.info.ID);
        const int before = applicantRows(conn, h.info.ID);
        // The call gets a copy with changed fields that were never stored. Choosing cancelled may
        // write the status only; the later reads of Notes and LastName would reveal it if the
        // whole record were saved.
        ApplicantInfo edited = h.info;
        edited.LastName = QStringLiteral("Unsaved edit");
        edited.Notes = QStringLiteral("Unsaved note");
        ScriptedDialogs dialogs;
        // The answer has to be queued before the call, because the question is raised and answered
        // inside it.
        dialogs.answer(yes ? Dialogs::Answer::Yes : Dialogs::Answer::No);
        QCOMPARE(int(Delete_ApplicantInfo(conn, edited, Login, true)),
                 int(yes ? DeleteOutcome::SetCancelled : DeleteOutcome::KeptFormerTenant));
        QCOMPARE(dialogs.titles(), QStringList{QStringLiteral("Cannot Delete Applicant")});
        QCOMPARE(dialogs.last().buttons, Dialogs::Buttons::YesNo);
        QCOMPARE(dialogs.last().defaultButton, 2);
        // Neither answer deletes or logs anything. Yes moves the applicant's status from 0 to 2,
        // No leaves it at 0, and the unit keeps status 4, although an accepted offer with that
        // unit status would free it in a real deletion.
        QCOMPARE(applicantRows(conn, h.info.ID), before);
        QCOMPARE(count(conn, QStringLiteral("DeletedApplicants")), 0);
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [Status] FROM [Applicant] WHERE [ID] = ?;"), {h.info.ID}).toInt(), yes ? 2 : 0);
        QVERIFY(scalar(conn, QStringLiteral("SELECT [Notes] FROM [Applicant] WHERE [ID] = ?;"), {h.info.ID}).toString().isEmpty());
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [LastName] FROM [Contact] WHERE [ID] = ?;"), {h.info.Contact_ID}).toString(),
                 QStringLiteral("Main"));
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [Status] FROM [Unit] WHERE [ID] = ?;"), {h.unitId}).toInt(), 4);
    }

    void aFailingStepLeavesEverything_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("table");
        for (const QString &backend : TestDatabase::backends()) {
            QTest::newRow(qPrintable(backend + QStringLiteral(" log refused"))) << backend << QStringLiteral("DeletedApplicants");
            QTest::newRow(qPrintable(backend + QStringLiteral(" references refused"))) << backend << QStringLiteral("References");
        }
    }
    void aFailingStepLeavesEverything()
    {
        DBTEST_OPEN(db);
        QFETCH(QString, table);
        // An accepted offer on an offered unit is the case where a deletion also changes the unit,
        // so a status still at 4 afterwards shows that this change was undone or never made.
        const Household h = storedHousehold(conn, QStringLiteral("A1"), 1, 4);
        const int before = applicantRows(conn, h.info.ID);
        const int contacts = count(conn, QStringLiteral("Contact"));
        // Renaming the table makes statements that use it fail. Both markers are replaced by the
        // same name, so References becomes ReferencesGone.
        QVERIFY(exec(conn, QStringLiteral("ALTER TABLE [%1] RENAME TO [%1Gone];").arg(table)));
        ScriptedDialogs dialogs;
        QCOMPARE(int(Delete_ApplicantInfo(conn, h.info, Login, true)), int(DeleteOutcome::Failed));
        QCOMPARE(dialogs.titles(), QStringList{QStringLiteral("Tenmora Error")});
        QVERIFY(dialogs.last().text.contains(QStringLiteral("frmApplicant.Delete_ApplicantInfo")));
        // The name must be restored before counting, since applicantRows reads References itself.
        QVERIFY(exec(conn, QStringLiteral("ALTER TABLE [%1Gone] RENAME TO [%1];").arg(table)));
        QCOMPARE(applicantRows(conn, h.info.ID), before);
        QCOMPARE(count(conn, QStringLiteral("Contact")), contacts);
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [Status] FROM [Unit] WHERE [ID] = ?;"), {h.unitId}).toInt(), 4);
    }

    void nothingIsDeletedWithoutAStoredApplicantOrTheRight_data() { TestDatabase::addBackendData(); }
    void nothingIsDeletedWithoutAStoredApplicantOrTheRight()
    {
        DBTEST_OPEN(db);
        const Household h = storedHousehold(conn, QStringLiteral("A1"), 2, 0);
        const int before = applicantRows(conn, h.info.ID);
        ScriptedDialogs dialogs;
        QCOMPARE(int(Delete_ApplicantInfo(conn, ApplicantInfo(), Login, true)), int(DeleteOutcome::NothingLoaded));
        QCOMPARE(dialogs.titles(), QStringList{QStringLiteral("Tenmora Error")});
        // Clearing drops the error from the first call, so the count of 0 below speaks for the
        // second call alone: a missing right is refused without a message.
        dialogs.clear();
        QCOMPARE(int(Delete_ApplicantInfo(conn, h.info, Login, false)), int(DeleteOutcome::NotPermitted));
        QCOMPARE(dialogs.count(), 0);
        QCOMPARE(applicantRows(conn, h.info.ID), before);
        QCOMPARE(count(conn, QStringLiteral("DeletedApplicants")), 0);
    }
};

// The moc include that follows is needed because a Q_OBJECT class is defined in this .cpp rather
// than in a header.
TENMORA_TEST(TestApplicantDelete)
#include "tst_ApplicantDelete.moc"
