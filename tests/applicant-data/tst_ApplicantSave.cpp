/*
 * Saves applicants through Save_ApplicantInfo and then queries the tables to see what was written.
 * A save covers an address, a contact and an applicant row, and these cases pin down that they are
 * stored together or not at all. The record is passed by reference, so the tests look both at the
 * database and at the keys and number put back into the record. Messages raised on the way are
 * collected by ScriptedDialogs, which also supplies the answers to questions. The row counts rely
 * on each case starting with no applicants, contacts or addresses.
 */
#include "tests/database/DatabaseTestSupport.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"

#include "program/applicants/ApplicantSave.h"
#include "program/applicants/ApplicantStore.h"

#include "common/DisplayHelpers.h"

#include <QTest>

using namespace dbtest;
using namespace applicants;

namespace {

// Short enough to come back uncut from EnteredBy and MaintainedBy, which the tests compare with it
// whole.
const QString Login = QStringLiteral("CLERK");

// Gives a record that passes the checks of a save: it has a date, a time and a city to go with the
// street. The three keys are left alone, so the first save inserts. Tests that need a refusal or
// an error spoil one part of it, so a change here affects nearly all of them.
ApplicantInfo newApplicant()
{
    ApplicantInfo a;
    // Kept only while automatic numbering is off; with it on, the save replaces this with the next
    // number.
    a.AppNumber = QStringLiteral("A-17");
    a.AppDate = QDate(2005, 3, 14);
    a.AppTime = QTime(14, 5);
    a.Status = Applied;
    a.StatusChange = QDate(2005, 3, 14);
    // The apostrophes here, in the street and in the notes would end an SQL string early if values
    // were pasted into the statement instead of bound.
    a.LastName = QStringLiteral("O'Brien");
    a.FirstName = QStringLiteral("Ann");
    a.MiddleName = QStringLiteral("Marie");
    a.Phone1 = QStringLiteral("5195550101");
    a.Email = QString();
    // The marker for "no date", which the tests below list separately from an empty QDate().
    a.DOB = noDate();
    a.Street1 = QStringLiteral("12 King's Road");
    a.City_ID = 3;
    a.Province_ID = 4;
    a.Country_ID = 5;
    a.PostalCode = QStringLiteral("N2L 3G1");
    a.Notes = QStringLiteral("Prefers ground floor; won't climb stairs");
    a.Pets = 1;
    a.WL_Priority = 2;
    a.WL_MoveIn = QDate(2005, 6, 1);
    a.WL_Municipality = QStringLiteral("0");
    a.WL_Property = QStringLiteral("0");
    a.WL_UnitType = QStringLiteral("0");
    a.OWType = -1;
    return a;
}

// A table name cannot be bound as a parameter, so it is joined into the statement; pass only fixed
// names.
int count(data::Connection &conn, const QString &table)
{
    return scalar(conn, QStringLiteral("SELECT COUNT(*) FROM [") + table + QStringLiteral("];")).toInt();
}

}

// Qt Test runs a slot once for each row that its _data partner adds. Those partners supply the
// backend column, and DBTEST_OPEN then provides the conn that the test bodies use.
class TestApplicantSave : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void applicantNumbersArePrefixAndFourDigits_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("expected");
        QTest::newRow("A and 42") << QStringLiteral("A") << 42 << QStringLiteral("A0042");
        // The blanks around the prefix go and 7 is padded with zeros to four digits: "AP" and
        // "0007" give "AP0007".
        QTest::newRow("prefix trimmed") << QStringLiteral(" AP ") << 7 << QStringLiteral("AP0007");
        // Four digits is a minimum width, so 12345 is not cut, and an empty prefix adds nothing.
        QTest::newRow("no prefix, five digits") << QString() << 12345 << QStringLiteral("12345");
    }
    void applicantNumbersArePrefixAndFourDigits()
    {
        QFETCH(QString, prefix);
        QFETCH(int, number);
        QFETCH(QString, expected);
        QCOMPARE(Format_AutoNumber(prefix, number), expected);
    }

    // The numbering column is written to ANApplicant: 0 keeps the typed "A-17", 1 takes prefix A
    // and counter 42 and gives "A0042".
    void aNewApplicantIsStoredWholeAndReadsBack_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("numbering");
        QTest::addColumn<QString>("expectedNumber");
        for (const QString &backend : TestDatabase::backends()) {
            // The backend is part of the row name, so a failure tells which database it came from.
            QTest::newRow(qPrintable(backend + QStringLiteral(" typed number"))) << backend << 0 << QStringLiteral("A-17");
            QTest::newRow(qPrintable(backend + QStringLiteral(" automatic"))) << backend << 1 << QStringLiteral("A0042");
        }
    }
    void aNewApplicantIsStoredWholeAndReadsBack()
    {
        DBTEST_OPEN(db);
        QFETCH(int, numbering);
        QFETCH(QString, expectedNumber);
        // There is no WHERE, so this relies on AutoNumber already holding its row.
        QVERIFY(exec(conn, QStringLiteral("UPDATE [AutoNumber] SET [ANApplicant] = ?, [ApplPrefix] = 'A', [ApplNumber] = 42;"),
                     {numbering}));
        // Must exist before the save, so that dialogs raised during it are recorded here.
        ScriptedDialogs dialogs;
        ApplicantInfo a = newApplicant();
        const SaveOutcome outcome = Save_ApplicantInfo(conn, a, Login);
        // On failure the titles of the dialogs raised are printed, which is the quickest hint at
        // the step that went wrong.
        QVERIFY2(outcome.saved, qPrintable(dialogs.titles().join(QLatin1Char(','))));
        QVERIFY(outcome.inserted);
        QCOMPARE(dialogs.count(), 0);
        // The save writes the keys of all three new rows back into the record; a later save needs
        // them to update instead of insert.
        QVERIFY(a.ID > 0 && a.Contact_ID > 0 && a.Address_ID > 0);
        QCOMPARE(a.AppNumber, expectedNumber);
        // The counter holds the next number to hand out: 42 was used, so 43 must be stored.
        if (numbering == 1)
            QCOMPARE(scalar(conn, QStringLiteral("SELECT [ApplNumber] FROM [AutoNumber];")).toInt(), 43);

        // Read into a fresh record, so that the comparisons test what was stored and not what was
        // still in memory.
        ApplicantInfo loaded;
        QCOMPARE(int(readApplicant(conn, a.ID, &loaded)), int(LoadResult::Loaded));
        QCOMPARE(loaded.AppNumber, expectedNumber);
        QCOMPARE(loaded.LastName, QStringLiteral("O'Brien"));
        QCOMPARE(loaded.Notes, a.Notes);
        QCOMPARE(loaded.Email, QString());
        QCOMPARE(loaded.AppDate, QDate(2005, 3, 14));
        QCOMPARE(loaded.AppTime, QTime(14, 5));
        QCOMPARE(loaded.Street1, QStringLiteral("12 King's Road"));
        QCOMPARE(loaded.City_ID, 3);
        QCOMPARE(loaded.Country_ID, 5);
        QCOMPARE(loaded.Pets, 1);
        QCOMPARE(loaded.WL_Priority, 2);
        QCOMPARE(loaded.WL_MoveIn, QDate(2005, 6, 1));
        QCOMPARE(loaded.OWType, -1);
        QCOMPARE(loaded.DOB, noDate());
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [EnteredBy] FROM [Applicant] WHERE [ID] = ?;"), {a.ID}).toString(), Login);
    }

    void anExistingApplicantIsUpdatedInPlace_data() { TestDatabase::addBackendData(); }
    // Saves the same record twice. The keys left by the first save turn the second into an update,
    // so the keys must stay the same and the tables must keep one row each.
    void anExistingApplicantIsUpdatedInPlace()
    {
        DBTEST_OPEN(db);
        ScriptedDialogs dialogs;
        ApplicantInfo a = newApplicant();
        QVERIFY(Save_ApplicantInfo(conn, a, Login).saved);
        const ApplicantInfo first = a;
        a.FirstName = QStringLiteral("Anne");
        a.Street2 = QStringLiteral("Unit 4");
        // QLocale::c() fixes the point as decimal sign whatever the machine's settings. Amounts
        // are held in ten-thousandths, so 99999.99 becomes 999999900 in the raw check below.
        a.OpenBal = *Currency::parse(QStringLiteral("99999.99"), QLocale::c());
        a.Status = Refusal;
        a.WL_Priority = -1;
        const SaveOutcome outcome = Save_ApplicantInfo(conn, a, Login);
        QVERIFY(outcome.saved);
        QVERIFY(!outcome.inserted);
        QCOMPARE(a.ID, first.ID);
        QCOMPARE(a.Contact_ID, first.Contact_ID);
        QCOMPARE(a.Address_ID, first.Address_ID);
        QCOMPARE(count(conn, QStringLiteral("Applicant")), 1);
        QCOMPARE(count(conn, QStringLiteral("Contact")), 1);
        QCOMPARE(count(conn, QStringLiteral("Address")), 1);
        ApplicantInfo loaded;
        QCOMPARE(int(readApplicant(conn, a.ID, &loaded)), int(LoadResult::Loaded));
        QCOMPARE(loaded.FirstName, QStringLiteral("Anne"));
        QCOMPARE(loaded.Street2, QStringLiteral("Unit 4"));
        QCOMPARE(loaded.OpenBal.raw(), qint64(999999900));
        QCOMPARE(loaded.Status, int(Refusal));
        QCOMPARE(loaded.WL_Priority, -1);
        // Needs no WHERE, as the count above has shown that there is just one contact.
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [MaintainedBy] FROM [Contact];")).toString(), Login);
    }

    void aMissingDateOrTimeRefusesTheSaveAndWritesNothing_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("time");
        for (const QString &backend : TestDatabase::backends()) {
            QTest::newRow(qPrintable(backend + QStringLiteral(" no date"))) << backend << noDate() << QTime(9, 0);
            // A date can be missing in two forms, the noDate() marker and an empty QDate(), and
            // both must be refused.
            QTest::newRow(qPrintable(backend + QStringLiteral(" cleared date"))) << backend << QDate() << QTime(9, 0);
            QTest::newRow(qPrintable(backend + QStringLiteral(" no time"))) << backend << QDate(2005, 1, 1) << QTime();
        }
    }
    // A refusal is an outcome of its own: refused is set, exactly one message appears, and the
    // empty tables show that no part of the record was written.
    void aMissingDateOrTimeRefusesTheSaveAndWritesNothing()
    {
        DBTEST_OPEN(db);
        QFETCH(QDate, date);
        QFETCH(QTime, time);
        ScriptedDialogs dialogs;
        ApplicantInfo a = newApplicant();
        a.AppDate = date;
        a.AppTime = time;
        const SaveOutcome outcome = Save_ApplicantInfo(conn, a, Login);
        QVERIFY(outcome.refused);
        QVERIFY(!outcome.saved);
        QCOMPARE(dialogs.titles(), QStringList{QStringLiteral("Cannot Save Applicant Information")});
        QCOMPARE(count(conn, QStringLiteral("Address")), 0);
        QCOMPARE(count(conn, QStringLiteral("Contact")), 0);
        QCOMPARE(count(conn, QStringLiteral("Applicant")), 0);
    }

    void streetsWithoutACityAskAndSaveWithoutTheAddress_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<bool>("yes");
        for (const QString &backend : TestDatabase::backends()) {
            QTest::newRow(qPrintable(backend + QStringLiteral(" yes"))) << backend << true;
            QTest::newRow(qPrintable(backend + QStringLiteral(" no"))) << backend << false;
        }
    }
    // A street without a city cannot be stored as an address, so the save asks. Either answer
    // saves the applicant without an address row; the answer only decides checkAddress.
    void streetsWithoutACityAskAndSaveWithoutTheAddress()
    {
        DBTEST_OPEN(db);
        QFETCH(bool, yes);
        ScriptedDialogs dialogs;
        // The answer has to be lined up first, because the question comes up inside the save.
        dialogs.answer(yes ? Dialogs::Answer::Yes : Dialogs::Answer::No);
        ApplicantInfo a = newApplicant();
        a.City_ID = 0;
        const SaveOutcome outcome = Save_ApplicantInfo(conn, a, Login);
        QCOMPARE(dialogs.titles(), QStringList{QStringLiteral("Incomplete Address")});
        QCOMPARE(dialogs.last().buttons, Dialogs::Buttons::YesNo);
        QVERIFY(outcome.saved);
        QCOMPARE(outcome.checkAddress, yes);
        QCOMPARE(a.Address_ID, 0);
        QCOMPARE(count(conn, QStringLiteral("Address")), 0);
        QCOMPARE(count(conn, QStringLiteral("Applicant")), 1);
    }

    // The fault column names the damage done in the test body; step and location are where the
    // save must report it, in the outcome and in the error text.
    void aFailedStepRollsBackTheWholeSave_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("location");
        for (const QString &backend : TestDatabase::backends()) {
            QTest::newRow(qPrintable(backend + QStringLiteral(" name longer than its column"))) << backend
                << QStringLiteral("long name") << int(SaveStep::Contact) << QStringLiteral("frmApplicant.AddNew_Contact");
            QTest::newRow(qPrintable(backend + QStringLiteral(" contact insert refused"))) << backend
                << QStringLiteral("Contact") << int(SaveStep::Contact) << QStringLiteral("frmApplicant.AddNew_Contact");
            // This one fails latest: the contact has gone in by the time the applicant's number is
            // rejected, so it shows that earlier rows are undone.
            QTest::newRow(qPrintable(backend + QStringLiteral(" number taken"))) << backend
                << QStringLiteral("duplicate") << int(SaveStep::NewApplicant) << QStringLiteral("frmApplicant.AddNew_Applicant");
        }
    }
    void aFailedStepRollsBackTheWholeSave()
    {
        DBTEST_OPEN(db);
        QFETCH(QString, fault);
        QFETCH(int, step);
        QFETCH(QString, location);
        ApplicantInfo a = newApplicant();
        // Holds the key of an applicant stored beforehand, if there is one; above 0 it means one
        // Applicant row is expected to remain.
        int before = 0;
        // 51 characters are more than the column takes. Renaming the table makes the contact
        // insert fail, and an existing holder of the same number makes the applicant insert fail.
        if (fault == QLatin1String("long name"))
            a.LastName = QString(51, QLatin1Char('x'));
        else if (fault == QLatin1String("Contact"))
            QVERIFY(exec(conn, QStringLiteral("ALTER TABLE [Contact] RENAME TO [ContactGone];")));
        else
            before = applicant(conn, a.AppNumber, contact(conn, QStringLiteral("First"), QStringLiteral("Holder")));
        // Once the table is renamed there is nothing to count, so this case uses 0 and skips the
        // final comparison. In the duplicate case the count is 1, the holder's contact, and must
        // still be 1 afterwards.
        const int contacts = fault == QLatin1String("Contact") ? 0 : count(conn, QStringLiteral("Contact"));
        ScriptedDialogs dialogs;
        const SaveOutcome outcome = Save_ApplicantInfo(conn, a, Login);
        QVERIFY(!outcome.saved);
        QCOMPARE(int(outcome.failed), step);
        QCOMPARE(dialogs.count(), 1);
        QCOMPARE(dialogs.last().title, QStringLiteral("Tenmora Error"));
        QVERIFY2(dialogs.last().text.contains(location), qPrintable(dialogs.last().text));
        // The keys must still be 0 after the rollback. A key left over from an undone insert would
        // make the next save try to update a row that does not exist.
        QCOMPARE(a.ID, 0);
        QCOMPARE(a.Contact_ID, 0);
        QCOMPARE(a.Address_ID, 0);
        QCOMPARE(count(conn, QStringLiteral("Address")), 0);
        QCOMPARE(count(conn, QStringLiteral("Applicant")), before > 0 ? 1 : 0);
        if (fault != QLatin1String("Contact"))
            QCOMPARE(count(conn, QStringLiteral("Contact")), contacts);
    }

    void anUpdateOfAVanishedApplicantIsAFailure_data() { TestDatabase::addBackendData(); }
    // An update that matches no row is not an SQL error, so the save has to notice it and report
    // failure instead of success.
    void anUpdateOfAVanishedApplicantIsAFailure()
    {
        DBTEST_OPEN(db);
        ScriptedDialogs dialogs;
        ApplicantInfo a = newApplicant();
        QVERIFY(Save_ApplicantInfo(conn, a, Login).saved);
        // Removes the row behind the record's back: a still carries its old keys, so the next save
        // takes the update path.
        QVERIFY(exec(conn, QStringLiteral("DELETE FROM [Applicant];")));
        a.FirstName = QStringLiteral("Changed");
        const SaveOutcome outcome = Save_ApplicantInfo(conn, a, Login);
        QVERIFY(!outcome.saved);
        // Updating reports SaveStep::Applicant, while inserting reports SaveStep::NewApplicant.
        QCOMPARE(int(outcome.failed), int(SaveStep::Applicant));
        QCOMPARE(dialogs.count(), 1);
        // The contact update before it is rolled back too.
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [FirstName] FROM [Contact];")).toString(), QStringLiteral("Ann"));
    }
};

// The moc output is included below the class because the class is defined in a .cpp file and the
// generated code needs its full definition.
TENMORA_TEST(TestApplicantSave)
#include "tst_ApplicantSave.moc"
