/*
 * Reads applicants and the data around them back from rows planted directly with the dbtest
 * helpers, so the results do not depend on the save code. The cases fix how NULL columns turn into
 * field values, what happens when a key has no row, and which fields the contact finder may
 * overwrite. Others cover the question asked before a person is taken from another household, the
 * statuses that block a delete, and the offer and tree lists. The readers return whether the query
 * worked and hand their data back through pointers.
 */
#include "tests/database/DatabaseTestSupport.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"

#include "program/applicants/ApplicantStore.h"

#include <QTest>

using namespace dbtest;
using namespace applicants;

class TestApplicantStore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void nullColumnsLoadByTheirRules_data() { TestDatabase::addBackendData(); }
    // NULL has no single replacement: depending on the column it becomes -1, 0, an empty text, the
    // noDate() marker, an empty date or today.
    void nullColumnsLoadByTheirRules()
    {
        DBTEST_OPEN(db);
        // The trailing blank is deliberate; loading must not trim it, as the name and caption
        // checks show.
        const int person = contact(conn, QStringLiteral("Smith "), QStringLiteral("Ann"));
        // Without a WHERE this changes every contact, which is fine while the table holds only
        // this one.
        QVERIFY(exec(conn, QStringLiteral("UPDATE [Contact] SET [OWType] = NULL, [ODSP] = -1, [OW] = NULL, [Gender] = NULL, "
                                          "[RentCalculation] = NULL, [MiddleName] = NULL, [DOB] = NULL;")));
        const int id = applicant(conn, QStringLiteral("A1"), person);
        QVERIFY(exec(conn, QStringLiteral("UPDATE [Applicant] SET [WL_Priority] = NULL, [WL_MoveIn] = NULL, [AppDate] = NULL, "
                                          "[AppTime] = NULL, [StatusChange] = NULL, [Pets] = -1, [Parking] = NULL, "
                                          "[WL_Floor] = NULL, [Notes] = NULL;")));
        ApplicantInfo a;
        QCOMPARE(int(readApplicant(conn, id, &a)), int(LoadResult::Loaded));
        QCOMPARE(a.LastName, QStringLiteral("Smith "));
        QCOMPARE(a.MiddleName, QString());
        QCOMPARE(a.Notes, QString());
        // For this column and OWType, NULL loads as -1, unlike the flags further down, where it
        // loads as 0.
        QCOMPARE(a.WL_Priority, -1);
        QCOMPARE(a.OWType, -1);
        // A missing move-in date is replaced by the current day, while the other two dates checked
        // here become noDate().
        QCOMPARE(a.WL_MoveIn, QDate::currentDate());
        QCOMPARE(a.AppDate, noDate());
        QCOMPARE(a.StatusChange, noDate());
        QVERIFY(!a.AppTime.isValid());
        // The birth date stays an empty QDate here; copyContact below turns the same NULL into
        // noDate().
        QVERIFY(a.DOB.isNull());
        // Flags stored as -1 are brought to 1, so code that compares with 1 works for either form.
        QCOMPARE(a.Pets, 1);
        QCOMPARE(a.ODSP, 1);
        QCOMPARE(a.Parking, 0);
        QCOMPARE(a.OW, 0);
        QCOMPARE(a.WL_Floor, 0);
        // The contact has no address, so the key is 0 and the street is empty, yet the applicant
        // still loads.
        QCOMPARE(a.Address_ID, 0);
        QCOMPARE(a.Street1, QString());
        // The last name keeps its own blank before the comma, and the blank after the first name
        // remains although the middle name is empty.
        QCOMPARE(applicantCaption(a), QStringLiteral("Smith , Ann "));
    }

    void aMissingApplicantIsNotFound_data() { TestDatabase::addBackendData(); }
    void aMissingApplicantIsNotFound()
    {
        DBTEST_OPEN(db);
        ApplicantInfo a;
        // A marker value: if the key has no row, the caller's record must come back unchanged.
        a.LastName = QStringLiteral("kept");
        QCOMPARE(int(readApplicant(conn, 4711, &a)), int(LoadResult::NotFound));
        QCOMPARE(a.LastName, QStringLiteral("kept"));
        ScriptedDialogs dialogs;
        // The message is a separate call; readApplicant only returns NotFound and leaves it to its
        // caller to tell the user.
        showApplicantNotFound();
        QCOMPARE(dialogs.titles(), QStringList{QStringLiteral("Applicant Not Found")});
        QVERIFY(dialogs.last().text.startsWith(QStringLiteral("The Applicant that you requested does not exist")));
    }

    void deleteIsOfferedExceptForRentedAndArrears_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("allowed");
        // The status numbers are written out instead of taken from the enum, so renumbering it
        // would show up here. Of 0 to 6, only 1 and 5 block the delete.
        for (int s = 0; s <= 6; ++s)
            QTest::newRow(qPrintable(QString::number(s))) << s << (s != 1 && s != 5);
    }
    void deleteIsOfferedExceptForRentedAndArrears()
    {
        QFETCH(int, status);
        QFETCH(bool, allowed);
        QCOMPARE(deleteAllowedForStatus(status), allowed);
    }

    void theContactFinderCopiesOnlyThePersonAndAddress_data() { TestDatabase::addBackendData(); }
    void theContactFinderCopiesOnlyThePersonAndAddress()
    {
        DBTEST_OPEN(db);
        const int addressId = address(conn, QStringLiteral("1 Elm St"), 8, 9, QStringLiteral("K1A 0B1"));
        const int person = contact(conn, QStringLiteral("Smith"), QStringLiteral("Jo"), addressId);
        QVERIFY(exec(conn, QStringLiteral("UPDATE [Contact] SET [Phone2] = NULL, [DOB] = NULL, [Salutation_ID] = 3, "
                                          "[MaritalStatus_ID] = 4, [ODSP] = 1, [OWType] = 1, [Spok_Language_ID] = 6;")));
        // The record is filled with values that differ from the contact's, so that each check can
        // tell a copied field from one left alone.
        ApplicantInfo a;
        a.ID = 77;
        a.AppNumber = QStringLiteral("A0077");
        a.Phone2 = QStringLiteral("5195550199");
        a.Salutation_ID = 1;
        a.MaritalStatus_ID = 2;
        a.OWType = -1;
        a.Province_ID = 12;
        a.WL_Priority = 2;
        bool found = false;
        QVERIFY(copyContact(conn, person, &a, &found));
        QVERIFY(found);
        QCOMPARE(a.Contact_ID, person);
        QCOMPARE(a.Address_ID, addressId);
        QCOMPARE(a.LastName, QStringLiteral("Smith"));
        QCOMPARE(a.Street1, QStringLiteral("1 Elm St"));
        // The province follows the address: 12 is replaced by the 9 of the linked address row.
        QCOMPARE(a.Province_ID, 9);
        QCOMPARE(a.Spok_Language_ID, 6);
        // Phone2 is NULL in the contact, and NULL does not wipe out the number already entered.
        QCOMPARE(a.Phone2, QStringLiteral("5195550199"));
        QCOMPARE(a.DOB, noDate());
        QCOMPARE(a.ID, 77);
        QCOMPARE(a.AppNumber, QStringLiteral("A0077"));
        // The contact holds salutation 3, marital status 4, ODSP 1 and OWType 1, but none of these
        // are taken over.
        QCOMPARE(a.Salutation_ID, 1);
        QCOMPARE(a.MaritalStatus_ID, 2);
        QCOMPARE(a.ODSP, 0);
        QCOMPARE(a.OWType, -1);
        QCOMPARE(a.WL_Priority, 2);

        // An unknown key is not an error: the call returns true, sets found to false and changes
        // nothing in the record.
        ApplicantInfo untouched = a;
        QVERIFY(copyContact(conn, person + 40, &untouched, &found));
        QVERIFY(!found);
        QCOMPARE(untouched.Contact_ID, person);
    }

    void aPersonOfAnotherHouseholdIsLinkedElsewhere_data() { TestDatabase::addBackendData(); }
    // Sets up three kinds of person: own is the applicant of A1, member is a co-applicant under
    // A2, and loose belongs to nobody. Only links to an applicant other than the given one count
    // as elsewhere.
    void aPersonOfAnotherHouseholdIsLinkedElsewhere()
    {
        DBTEST_OPEN(db);
        const int own = contact(conn, QStringLiteral("Own"), QStringLiteral("O"));
        const int id = applicant(conn, QStringLiteral("A1"), own);
        const int member = contact(conn, QStringLiteral("Member"), QStringLiteral("M"));
        const int other = applicant(conn, QStringLiteral("A2"), contact(conn, QStringLiteral("Other"), QStringLiteral("X")));
        QVERIFY(insertRow(conn, QStringLiteral("CoApplicant"),
                          {{QStringLiteral("Applicant_ID"), other}, {QStringLiteral("Contact_ID"), member}}));
        const int loose = contact(conn, QStringLiteral("Loose"), QStringLiteral("L"));
        // Starts as true, so the first check fails if the function never sets it.
        bool linked = true;
        QVERIFY(contactLinkedElsewhere(conn, own, id, &linked));
        QVERIFY(!linked);
        QVERIFY(contactLinkedElsewhere(conn, loose, id, &linked));
        QVERIFY(!linked);
        QVERIFY(contactLinkedElsewhere(conn, member, id, &linked));
        QVERIFY(linked);
        // With applicant key 0 no household is left out, so even own's link to A1 counts.
        QVERIFY(contactLinkedElsewhere(conn, own, 0, &linked));
        QVERIFY(linked);

        ScriptedDialogs dialogs;
        // A person without other links is accepted without a question, which is why only two
        // titles are expected at the end.
        QVERIFY(confirmContactTakeover(conn, loose, id));
        QCOMPARE(dialogs.count(), 0);
        dialogs.answer(Dialogs::Answer::No);
        QVERIFY(!confirmContactTakeover(conn, member, id));
        dialogs.answer(Dialogs::Answer::Yes);
        QVERIFY(confirmContactTakeover(conn, member, id));
        QCOMPARE(dialogs.titles(), QStringList({QStringLiteral("Contact Finder"), QStringLiteral("Contact Finder")}));
    }

    void offersAndTreeRowsRead_data() { TestDatabase::addBackendData(); }
    void offersAndTreeRowsRead()
    {
        DBTEST_OPEN(db);
        const int id = applicant(conn, QStringLiteral("A1"), contact(conn, QStringLiteral("Lee"), QStringLiteral("Kim")));
        // The namespace is needed: inside this class a plain property would find QObject::property
        // first.
        const int propertyId = dbtest::property(conn, QStringLiteral("P1"));
        const int unitId = unit(conn, propertyId, QStringLiteral("101"));
        QVERIFY(insertRow(conn, QStringLiteral("Offer"),
                          {{QStringLiteral("Applicant_ID"), id}, {QStringLiteral("Property_ID"), propertyId},
                           {QStringLiteral("Unit_ID"), unitId}, {QStringLiteral("Status"), 2}}));
        QVector<OfferRow> offers;
        QVERIFY(readOffers(conn, id, &offers));
        QCOMPARE(offers.size(), 1);
        QCOMPARE(offers.first().unitId, unitId);
        QCOMPARE(offers.first().status, 2);
        QVector<TreeRow> rows;
        QVERIFY(readApplicantTree(conn, false, &rows));
        QCOMPARE(rows.size(), 1);
        // The caption is built as the number followed by last and first name in brackets.
        QCOMPARE(treeCaption(rows.first()), QStringLiteral("A1 (Lee, Kim)"));
    }
};

TENMORA_TEST(TestApplicantStore)
#include "tst_ApplicantStore.moc"
