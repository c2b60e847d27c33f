/*
 * Stores and reloads the people and details attached to an applicant: co-applicants, dependants,
 * references, emergency contacts and incomes. The functions under test take a list and an index,
 * work on that one entry and write new keys back into it. A co-applicant or dependant is made of
 * two rows, a Contact for the person and a CoApplicant that links the person to the applicant, so
 * the contact has to be written first. The failure cases check that the error dialog names the
 * routine and that no half-finished member is left in the tables or in the list.
 */
#include "tests/database/DatabaseTestSupport.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"

#include "program/household/HouseholdStore.h"

#include <QTest>

using namespace dbtest;
using namespace household;

namespace {

const QString Login = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY");   // 25 characters: stamped as 20

// ID and Contact_ID are left unset, so the entry counts as new. The applicant must exist for the
// link row to be accepted, but not for the contact row alone.
CoApplicantInfo coApplicant(int applicantId)
{
    CoApplicantInfo e;
    e.Applicant_ID = applicantId;
    e.Relationship_ID = 3;
    e.Salutation_ID = 2;
    e.MaritalStatus_ID = 5;
    e.LastName = QStringLiteral("D'Arcy");
    e.FirstName = QStringLiteral("Lou ");
    e.Phone1 = QStringLiteral("5195550101");
    e.Gender = 2;
    e.DOB = QDate(1970, 2, 28);
    e.SIN = QStringLiteral("123456789");
    e.MoveIn = QDate(2005, 1, 1);
    // No move-out date, so the entry is still listed when people who have left are filtered out.
    e.MoveOut = noDate();
    e.Pref_Language_ID = 7;
    e.Occupation = QStringLiteral("Nurse");
    e.VehLicence = QStringLiteral("ABC 123");
    e.Veh_Province_ID = 4;
    e.ODSP = 1;
    e.OWType = -1;
    e.Indiv = QStringLiteral("2");
    e.RentCalculation = 1;
    return e;
}

// The anonymous namespace keeps this apart from the helper of the same name in
// tst_ApplicantSave.cpp when both are linked into one program.
int count(data::Connection &conn, const QString &table)
{
    return scalar(conn, QStringLiteral("SELECT COUNT(*) FROM [") + table + QStringLiteral("];")).toInt();
}

}

class TestHousehold : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aCoApplicantRoundTrips_data() { TestDatabase::addBackendData(); }
    // Goes through the two steps separately to show what each one fills in, then changes the entry
    // and checks the move-out filter.
    void aCoApplicantRoundTrips()
    {
        DBTEST_OPEN(db);
        ScriptedDialogs dialogs;
        const int id = applicant(conn, QStringLiteral("A1"), contact(conn, QStringLiteral("Main"), QStringLiteral("M")));
        QVector<CoApplicantInfo> list{coApplicant(id)};
        // Writes only the person: Contact_ID is set, while ID stays 0 until the link row exists.
        QVERIFY(AddNew_CoApplContact(conn, list, 0, Login));
        QVERIFY(list[0].Contact_ID > 0);
        QCOMPARE(list[0].ID, 0);
        QVERIFY(AddNew_CoApplicant(conn, list, 0));
        QVERIFY(list[0].ID > 0);
        // Only the first 20 of the 25 letters are stored, A to T.
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [EnteredBy] FROM [Contact] WHERE [ID] = ?;"), {list[0].Contact_ID}).toString(),
                 Login.left(20));
        // Co-applicants and dependants share this table; 0 marks a co-applicant and 1 a dependant.
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [Dependant] FROM [CoApplicant] WHERE [ID] = ?;"), {list[0].ID}).toInt(), 0);

        QVector<CoApplicantInfo> loaded;
        // The last argument tells whether members who have already moved out are included.
        QVERIFY(Get_CoAplicantInfo(conn, id, loaded, false));
        QCOMPARE(loaded.size(), 1);
        // This refers into loaded, so it must not be used after the list is read again further
        // down.
        const CoApplicantInfo &e = loaded.first();
        QCOMPARE(e.ID, list[0].ID);
        QCOMPARE(e.Contact_ID, list[0].Contact_ID);
        QCOMPARE(e.LastName, QStringLiteral("D'Arcy"));
        QCOMPARE(e.FirstName, QStringLiteral("Lou "));
        QCOMPARE(e.MaritalStatus_ID, 5);
        QCOMPARE(e.DOB, QDate(1970, 2, 28));
        QCOMPARE(e.MoveIn, QDate(2005, 1, 1));
        QCOMPARE(e.MoveOut, noDate());
        QCOMPARE(e.ODSP, 1);
        QCOMPARE(e.OWType, -1);
        QCOMPARE(e.Indiv, QStringLiteral("2"));
        QCOMPARE(e.RentCalculation, 1);
        QCOMPARE(e.VehLicence, QStringLiteral("ABC 123"));

        loaded[0].Occupation = QStringLiteral("Doctor");
        // Any day in the past would do; it makes the member count as moved out.
        loaded[0].MoveOut = QDate(2001, 1, 1);
        QVERIFY(Update_CoApplContact(conn, loaded, 0, Login));
        QVERIFY(Update_CoApplicant(conn, loaded, 0));
        // The call succeeds with nothing to list, and the entry loaded before is cleared from the
        // list.
        QVERIFY(Get_CoAplicantInfo(conn, id, loaded, false));
        QVERIFY(loaded.isEmpty());
        QVERIFY(Get_CoAplicantInfo(conn, id, loaded, true));
        QCOMPARE(loaded.size(), 1);
        QCOMPARE(loaded[0].Occupation, QStringLiteral("Doctor"));
        QCOMPARE(dialogs.count(), 0);
    }

    void aDependantRoundTripsAsADependant_data() { TestDatabase::addBackendData(); }
    // Uses the combined save, which writes person and link in one call, and checks that the
    // dependant does not turn up among the co-applicants.
    void aDependantRoundTripsAsADependant()
    {
        DBTEST_OPEN(db);
        ScriptedDialogs dialogs;
        const int id = applicant(conn, QStringLiteral("A1"), contact(conn, QStringLiteral("Main"), QStringLiteral("M")));
        DependantInfo d;
        d.Applicant_ID = id;
        d.LastName = QStringLiteral("Kid");
        d.MiddleName = QStringLiteral("Middle");
        d.DOB = QDate(2001, 7, 4);
        d.MoveOut = noDate();
        QVector<DependantInfo> list{d};
        QVERIFY(Save_DependantMember(conn, list, 0, Login));
        QVERIFY(list[0].ID > 0 && list[0].Contact_ID > 0);
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [Dependant] FROM [CoApplicant];")).toInt(), 1);
        QVector<CoApplicantInfo> co;
        QVERIFY(Get_CoAplicantInfo(conn, id, co, false));
        QVERIFY(co.isEmpty());
        QVector<DependantInfo> loaded;
        QVERIFY(Get_DependantInfo(conn, id, loaded, false));
        QCOMPARE(loaded.size(), 1);
        QCOMPARE(loaded[0].MiddleName, QStringLiteral("Middle"));
        QCOMPARE(loaded[0].DOB, QDate(2001, 7, 4));
        // The dependant's update leaves the marital status alone; the link update the flag.
        QVERIFY(exec(conn, QStringLiteral("UPDATE [Contact] SET [MaritalStatus_ID] = 9 WHERE [ID] = ?;"), {loaded[0].Contact_ID}));
        loaded[0].FirstName = QStringLiteral("Changed");
        // The entry now has both keys, so this save updates; the count at the end shows that no
        // second link row was added.
        QVERIFY(Save_DependantMember(conn, loaded, 0, Login));
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [MaritalStatus_ID] FROM [Contact] WHERE [ID] = ?;"), {loaded[0].Contact_ID}).toInt(), 9);
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [Dependant] FROM [CoApplicant];")).toInt(), 1);
        QCOMPARE(count(conn, QStringLiteral("CoApplicant")), 1);
    }

    void referencesEmergencyContactsAndIncomesRoundTrip_data() { TestDatabase::addBackendData(); }
    void referencesEmergencyContactsAndIncomesRoundTrip()
    {
        DBTEST_OPEN(db);
        ScriptedDialogs dialogs;
        const int person = contact(conn, QStringLiteral("Main"), QStringLiteral("M"));
        const int id = applicant(conn, QStringLiteral("A1"), person);
        QVector<ReferenceInfo> refs(1);
        // The values are given in the order in which the struct declares its fields, so reordering
        // them there would shift the meaning here. The leading 0 is the key of a row not yet
        // stored.
        refs[0] = {0, id, QStringLiteral("Pat O'Hara"), QStringLiteral("5195550000"), QString(), 1, QDate(2005, 2, 1), QStringLiteral("ok")};
        QVERIFY(AddNew_Reference(conn, refs, 0));
        QVector<EmergContactInfo> ems(1);
        ems[0] = {0, id, QStringLiteral("Sam"), 6, QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("night")};
        QVERIFY(AddNew_EmergContact(conn, ems, 0));
        data::Recordset fields;
        insertRow(conn, QStringLiteral("IncomeField"), {{QStringLiteral("FieldName"), QStringLiteral("Wages")}});
        insertRow(conn, QStringLiteral("IncomeField"), {{QStringLiteral("FieldName"), QStringLiteral("Pension")}});
        QVERIFY(Get_IncomeField(conn, fields, true));
        QVector<IncomeInfo> incomes;
        // Gives one entry per income field, whether or not an amount is stored. With no Income
        // rows yet, both entries arrive with their field names and no key.
        QVERIFY(Get_Income(conn, fields, person, id, incomes));
        QCOMPARE(incomes.size(), 2);
        QCOMPARE(incomes[1].FieldName, QStringLiteral("Pension"));
        incomes[0].IncomeData = *Currency::parse(QStringLiteral("99999.99"), QLocale::c());
        // Only the Wages entry is written; Pension stays without a row.
        QVERIFY(AddNew_Income(conn, incomes, 0));
        QVERIFY(incomes[0].ID > 0);

        QVector<ReferenceInfo> loadedRefs;
        QVERIFY(Get_ReferenceInfo(conn, id, loadedRefs));
        QCOMPARE(loadedRefs.size(), 1);
        QCOMPARE(loadedRefs[0].Name, QStringLiteral("Pat O'Hara"));
        QCOMPARE(loadedRefs[0].Checked, 1);
        QCOMPARE(loadedRefs[0].DateChecked, QDate(2005, 2, 1));
        QCOMPARE(loadedRefs[0].Email, QString());
        QVector<EmergContactInfo> loadedEms;
        QVERIFY(Get_EmergContactInfo(conn, id, loadedEms));
        QCOMPARE(loadedEms[0].Relationship_ID, 6);
        QCOMPARE(loadedEms[0].Comment, QStringLiteral("night"));
        QVector<IncomeInfo> loadedIncomes;
        // On the second reading Wages comes back with its key and amount, while Pension still has
        // key 0 as nothing was stored for it.
        QVERIFY(Get_Income(conn, fields, person, id, loadedIncomes));
        QCOMPARE(loadedIncomes[0].ID, incomes[0].ID);
        QCOMPARE(loadedIncomes[0].IncomeData.raw(), qint64(999999900));
        QCOMPARE(loadedIncomes[1].ID, 0);

        // Going from 1 to 0 shows that an unticked box is written and not skipped as an empty
        // value.
        loadedRefs[0].Checked = 0;
        QVERIFY(Update_Reference(conn, loadedRefs, 0));
        loadedEms[0].Phone2 = QStringLiteral("3");
        QVERIFY(Update_EmergContact(conn, loadedEms, 0));
        // The smallest amount there is, 0.0001. The column holds the raw number, so the query
        // below returns 1.
        loadedIncomes[0].IncomeData = Currency::fromRaw(1);
        QVERIFY(Update_Income(conn, loadedIncomes, 0));
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [Checked] FROM [References];")).toInt(), 0);
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [Phone2] FROM [EmergencyContact];")).toString(), QStringLiteral("3"));
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [IncomeData] FROM [Income];")).toLongLong(), qint64(1));
        QCOMPARE(dialogs.count(), 0);
    }

    void anUpdateWithKeyZeroInserts_data() { TestDatabase::addBackendData(); }
    // An Update function given an entry with key 0 inserts it instead, so callers need not tell
    // new entries from stored ones. For a co-applicant this holds for both rows, again with the
    // contact first.
    void anUpdateWithKeyZeroInserts()
    {
        DBTEST_OPEN(db);
        ScriptedDialogs dialogs;
        const int id = applicant(conn, QStringLiteral("A1"), contact(conn, QStringLiteral("Main"), QStringLiteral("M")));
        QVector<ReferenceInfo> refs(1);
        refs[0].Applicant_ID = id;
        refs[0].Name = QStringLiteral("New");
        QVERIFY(Update_Reference(conn, refs, 0));
        QVERIFY(refs[0].ID > 0);
        QCOMPARE(count(conn, QStringLiteral("References")), 1);
        QVector<CoApplicantInfo> co{coApplicant(id)};
        QVERIFY(Update_CoApplContact(conn, co, 0, Login));
        QVERIFY(Update_CoApplicant(conn, co, 0));
        QVERIFY(co[0].ID > 0 && co[0].Contact_ID > 0);
    }

    void anUpdateOfAMissingRowFails_data() { TestDatabase::addBackendData(); }
    void anUpdateOfAMissingRowFails()
    {
        DBTEST_OPEN(db);
        ScriptedDialogs dialogs;
        QVector<EmergContactInfo> ems(1);
        // No row has this key. An update that changes nothing must return false and raise one
        // error.
        ems[0].ID = 999;
        QVERIFY(!Update_EmergContact(conn, ems, 0));
        QCOMPARE(dialogs.titles(), QStringList{QStringLiteral("Tenmora Error")});
        QVERIFY(dialogs.last().text.contains(QStringLiteral("modGeneral.Update_EmergContact")));
    }

    // The list in the test has a single entry, so index 3 lies outside it while index 0 reaches
    // the overlong name.
    void badInputIsRefusedAndNothingKeyed_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("location");
        for (const QString &backend : TestDatabase::backends()) {
            QTest::newRow(qPrintable(backend + QStringLiteral(" name too long"))) << backend << 0
                << QStringLiteral("modGeneral.AddNew_CoApplContact");
            QTest::newRow(qPrintable(backend + QStringLiteral(" index outside"))) << backend << 3
                << QStringLiteral("modGeneral.AddNew_CoApplContact");
        }
    }
    void badInputIsRefusedAndNothingKeyed()
    {
        DBTEST_OPEN(db);
        QFETCH(int, index);
        QFETCH(QString, location);
        ScriptedDialogs dialogs;
        // Applicant 1 does not exist, which does not matter here as only the contact step is
        // called.
        QVector<CoApplicantInfo> list{coApplicant(1)};
        list[0].LastName = QString(60, QLatin1Char('L'));
        QVERIFY(!AddNew_CoApplContact(conn, list, index, Login));
        // The entry must keep key 0, or a later save would take it for a stored person.
        QCOMPARE(list[0].Contact_ID, 0);
        QCOMPARE(count(conn, QStringLiteral("Contact")), 0);
        QCOMPARE(dialogs.count(), 1);
        QVERIFY(dialogs.last().text.contains(location));
    }

    void aFailedLinkRowUndoesThePersonRow_data() { TestDatabase::addBackendData(); }
    // The combined save has to treat both rows as one unit; run as separate steps, the first would
    // leave a contact that belongs to nobody.
    void aFailedLinkRowUndoesThePersonRow()
    {
        DBTEST_OPEN(db);
        ScriptedDialogs dialogs;
        // No such applicant: the link row is refused after the person row was written.
        QVector<CoApplicantInfo> list{coApplicant(4242)};
        QVERIFY(!Save_CoApplicantMember(conn, list, 0, Login));
        // The key given to the entry by the first step is taken back together with the row, so the
        // same entry can be saved again as new.
        QCOMPARE(list[0].Contact_ID, 0);
        QCOMPARE(list[0].ID, 0);
        QCOMPARE(count(conn, QStringLiteral("Contact")), 0);
        QCOMPARE(dialogs.count(), 1);
    }

    void aPickedPersonJoinsKeepingTheMembersOwnFields_data() { TestDatabase::addBackendData(); }
    // Picking an existing person fills in the personal fields, but relationship and move dates
    // belong to the membership and must survive.
    void aPickedPersonJoinsKeepingTheMembersOwnFields()
    {
        DBTEST_OPEN(db);
        ScriptedDialogs dialogs;
        const int person = contact(conn, QStringLiteral("Picked"), QStringLiteral("P"));
        QVERIFY(exec(conn, QStringLiteral("UPDATE [Contact] SET [MaritalStatus_ID] = 8, [OWType] = NULL, [MiddleName] = 'Q';")));
        QVector<CoApplicantInfo> co(1);
        co[0].Relationship_ID = 3;
        co[0].MoveIn = QDate(2005, 5, 5);
        co[0].MoveOut = noDate();
        // Applicant 55 has no row and needs none: the call only fills the entry. ID stays 0, so
        // the link row is left to a later save.
        QVERIFY(Get_NewCoApplicant(conn, person, co, 0, 55));
        QCOMPARE(co[0].ID, 0);
        QCOMPARE(co[0].Contact_ID, person);
        QCOMPARE(co[0].Applicant_ID, 55);
        QCOMPARE(co[0].Relationship_ID, 3);
        QCOMPARE(co[0].MoveIn, QDate(2005, 5, 5));
        QCOMPARE(co[0].LastName, QStringLiteral("Picked"));
        // Unlike the contact finder for the main applicant, this one does take over the marital
        // status.
        QCOMPARE(co[0].MaritalStatus_ID, 8);
        QCOMPARE(co[0].OWType, -1);
        QVector<DependantInfo> dep(1);
        dep[0].Relationship_ID = 2;
        QVERIFY(Get_NewDependant(conn, person, dep, 0, 55));
        QCOMPARE(dep[0].MiddleName, QStringLiteral("Q"));
        QCOMPARE(dep[0].Relationship_ID, 2);
        const QVector<DependantInfo> before = dep;
        // An unknown person is no error, but the entry stays as it was: the applicant key remains
        // 55 and does not become 56.
        QVERIFY(Get_NewDependant(conn, person + 9, dep, 0, 56));
        QCOMPARE(dep[0].Applicant_ID, before[0].Applicant_ID);
        QCOMPARE(dialogs.count(), 0);
        // The list has one entry, so index 1 is outside it, and that is reported as an error.
        QVERIFY(!Get_NewDependant(conn, person, dep, 1, 55));
        QVERIFY(dialogs.last().text.contains(QStringLiteral("modGeneral.Get_NewDependant")));
    }
};

TENMORA_TEST(TestHousehold)
#include "tst_Household.moc"
