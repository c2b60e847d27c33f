/*
 * Checks the stored procedures that read applicants, their households and their contacts, calling
 * them by name and comparing the rows they return. A test inserts its rows through the database
 * helpers, runs the procedure with byId or call, and reads the recordset directly or as a list
 * through column. Three things are pinned down: which rows belong to the requested id, the order
 * they come in, and the column names that must be present. Where only hasField is used, a column's
 * presence is checked but not its value.
 */
#include "tests/database/DatabaseTestSupport.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"

#include <QTest>

using namespace dbtest;

namespace {

// Collects one column as text in the order the rows arrive, so comparing the list checks the
// sorting and the number of rows as well as the values.
QStringList column(data::Recordset rows, const QString &name)
{
    QStringList values;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        values << rows[name].toText();
    return values;
}

// Runs a procedure that takes a single integer id. A failed call does not stop the test here: it
// logs the procedure name and the error text and returns rows as they stand, leaving the verdict
// to the caller's checks.
data::Recordset byId(data::Connection &conn, const QString &procedure, const QString &parameter, int id)
{
    data::Recordset rows;
    if (!call(conn, procedure, {intArg(parameter, id)}, &rows))
        qWarning() << procedure << errorText(conn);
    return rows;
}

// Co-applicants and dependants share the CoApplicant table and differ by the Dependant flag.
// Relationship_ID is fixed at 4 so that the list test can look for it again. The move-out value is
// a QVariant so that a caller can pass a date or a null.
int member(data::Connection &conn, int applicantId, int contactId, bool dependant, const QVariant &moveOut)
{
    return insertRow(conn, QStringLiteral("CoApplicant"),
                     {{QStringLiteral("Applicant_ID"), applicantId}, {QStringLiteral("Contact_ID"), contactId},
                      {QStringLiteral("Relationship_ID"), 4}, {QStringLiteral("Dependant"), dependant ? 1 : 0},
                      {QStringLiteral("MoveOut"), moveOut}});
}

}

// Each test fills its own rows and relies on the ids the helpers return rather than on fixed ones.
// As in other Qt Test classes, a slot ending in _data supplies the rows for the test of the same
// name.
class TestApplicantProcedures : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void oneApplicantCarriesItsPersonAndAddress_data() { TestDatabase::addBackendData(); }
    void oneApplicantCarriesItsPersonAndAddress()
    {
        DBTEST_OPEN(db);
        // City 3 and province 4 differ, so a mix-up of the two columns would show in the City_ID
        // check below. The apostrophes in the street and the surname must come back unchanged.
        const int addressId = address(conn, QStringLiteral("12 King's Road"), 3, 4, QStringLiteral("N2L 3G1"));
        const int contactId = contact(conn, QStringLiteral("O'Brien"), QStringLiteral("Ann"), addressId);
        const int id = applicant(conn, QStringLiteral("A0042"), contactId);
        // These columns are set by an update because the applicant call above takes only the
        // number and the contact. Non-zero values make sure that the reads below cannot pass on
        // defaults of zero.
        QVERIFY(exec(conn, QStringLiteral("UPDATE [Applicant] SET [OpenBal] = ?, [Status] = 4, [Pets] = 1 WHERE [ID] = ?;"),
                     {qint64(123456789), id}));
        const data::Recordset row = byId(conn, QStringLiteral("sprApplicantOneID"), QStringLiteral("AID"), id);
        QCOMPARE(row.recordCount(), 1);
        QCOMPARE(row[QStringLiteral("ID")].toInt(), id);
        QCOMPARE(row[QStringLiteral("AppNumber")].toText(), QStringLiteral("A0042"));
        QCOMPARE(row[QStringLiteral("Contact_ID")].toInt(), contactId);
        QCOMPARE(row[QStringLiteral("LastName")].toText(), QStringLiteral("O'Brien"));
        QCOMPARE(row[QStringLiteral("Address_ID")].toInt(), addressId);
        QCOMPARE(row[QStringLiteral("Street1")].toText(), QStringLiteral("12 King's Road"));
        QCOMPARE(row[QStringLiteral("City_ID")].toInt(), 3);
        QCOMPARE(row[QStringLiteral("PostalCode")].toText(), QStringLiteral("N2L 3G1"));
        QCOMPARE(row[QStringLiteral("Status")].toInt(), 4);
        QCOMPARE(row[QStringLiteral("Pets")].toInt(), 1);
        // Read as a 64-bit integer, so the amount is compared exactly, without passing through
        // floating point.
        QCOMPARE(row[QStringLiteral("OpenBal")].toInt64(), qint64(123456789));
        // These columns are looked up by name only. The second argument of QVERIFY2 puts the
        // missing name into the failure message, which a plain QVERIFY in a loop would not show.
        for (const char *name : {"AppDate", "AppTime", "AccpacID", "StatusChange", "MarketRent", "OffersMade", "Notes",
                                 "Modified", "Supportive", "Accessible", "Parking", "Citizen", "DriversLic", "VehModel",
                                 "VehColour", "VehLicence", "Veh_Province_ID", "Bank_ID", "BkBranch", "BkAccount",
                                 "BkAccOwner", "WL_Municipality", "WL_Property", "WL_UnitType", "WL_Priority", "WL_Floor",
                                 "WL_MoveIn", "ClientType_ID", "FirstName", "MiddleName", "Salutation_ID",
                                 "MaritalStatus_ID", "Phone1", "Phone2", "Email", "DOB", "Gender", "SIN",
                                 "Pref_Language_ID", "Spok_Language_ID", "Writ_Language_ID", "Occupation", "Employer",
                                 "EmpPhone", "EmpContact", "Street2", "Province_ID", "Country_ID", "ODSP", "OW", "OWType",
                                 "Indiv", "RentCalculation"})
            QVERIFY2(row.hasField(QLatin1String(name)), name);

        // This test stores a single applicant, so an id 100 higher belongs to nobody and the
        // procedure must return no row instead of some other applicant.
        QVERIFY(byId(conn, QStringLiteral("sprApplicantOneID"), QStringLiteral("AID"), id + 100).isEmpty());
    }

    void theActiveTreeLeavesOutCancelledRejectedAndInactive_data() { TestDatabase::addBackendData(); }
    void theActiveTreeLeavesOutCancelledRejectedAndInactive()
    {
        DBTEST_OPEN(db);
        // Numbers run against the insertion order: status 0 is stored first as A7 and status 6
        // last as A1. A list that comes back as A1 to A7 is therefore sorted by number and not by
        // id.
        for (int status = 0; status <= 6; ++status) {
            const int id = applicant(conn, QStringLiteral("A%1").arg(7 - status),
                                     contact(conn, QStringLiteral("Last%1").arg(status), QStringLiteral("First")));
            QVERIFY(exec(conn, QStringLiteral("UPDATE [Applicant] SET [Status] = ? WHERE [ID] = ?;"), {status, id}));
        }
        data::Recordset all;
        // AfterNumber and AfterID give the position after which the list begins, and Rows limits
        // its length. With 100 allowed and seven applicants stored, the limit cuts nothing off
        // here.
        const QList<Arg> fromStart = {textArg(QStringLiteral("AfterNumber"), QString(), 20),
                                       intArg(QStringLiteral("AfterID"), 0), intArg(QStringLiteral("Rows"), 100)};
        QVERIFY(call(conn, QStringLiteral("sprApplicantTree"), fromStart, &all));
        QCOMPARE(column(all, QStringLiteral("AppNumber")),
                 QStringList({QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3"), QStringLiteral("A4"),
                              QStringLiteral("A5"), QStringLiteral("A6"), QStringLiteral("A7")}));
        // A1 was stored with status 6, so the first row must carry Last6. This ties the name to
        // the right applicant after sorting.
        QCOMPARE(column(all, QStringLiteral("LastName")).first(), QStringLiteral("Last6"));
        QVERIFY(all.hasField(QStringLiteral("FirstName")) && all.hasField(QStringLiteral("ID")));
        data::Recordset active;
        QVERIFY(call(conn, QStringLiteral("sprApplicantTreeAct"), fromStart, &active));
        // Read in number order these statuses are A2, A3, A6 and A7, so 6, 3 and 2 are the ones
        // left out. The unfiltered list above still contains them.
        QCOMPARE(column(active, QStringLiteral("Status")),
                 QStringList({QStringLiteral("5"), QStringLiteral("4"), QStringLiteral("1"), QStringLiteral("0")}));
        // A page: two active nodes after A2, skipping the inactive A4 and A5.
        active.moveFirst();
        // A1 is not active, so the first row of this list is A2 and its ID completes the position
        // for the next page.
        const int afterA2 = active[QStringLiteral("ID")].toInt();
        data::Recordset page;
        // The limit of 2 has to count rows after the status filter. If A4 and A5 were counted
        // first and dropped later, the page would hold A3 alone instead of A3 and A6.
        QVERIFY(call(conn, QStringLiteral("sprApplicantTreeAct"),
                     {textArg(QStringLiteral("AfterNumber"), QStringLiteral("A2"), 20),
                      intArg(QStringLiteral("AfterID"), afterA2), intArg(QStringLiteral("Rows"), 2)}, &page));
        QCOMPARE(column(page, QStringLiteral("AppNumber")), QStringList({QStringLiteral("A3"), QStringLiteral("A6")}));
    }

    // The expected names follow the order in which the test inserts the members, not the alphabet:
    // Stays comes before Left. The procedures ending in Prev return former members together with
    // the current ones, not former members alone.
    void householdListsKeepCurrentMembersUnlessPreviousAreAsked_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QStringList>("expected");
        for (const QString &backend : TestDatabase::backends()) {
            QTest::newRow(qPrintable(backend + QStringLiteral(" co-applicants"))) << backend << QStringLiteral("sprCoApplicants")
                << QStringList({QStringLiteral("Stays"), QStringLiteral("Leaves later")});
            QTest::newRow(qPrintable(backend + QStringLiteral(" co-applicants prev"))) << backend << QStringLiteral("sprCoApplicantsPrev")
                << QStringList({QStringLiteral("Stays"), QStringLiteral("Left"), QStringLiteral("Leaves later")});
            QTest::newRow(qPrintable(backend + QStringLiteral(" dependants"))) << backend << QStringLiteral("sprDependants")
                << QStringList({QStringLiteral("Child")});
            QTest::newRow(qPrintable(backend + QStringLiteral(" dependants prev"))) << backend << QStringLiteral("sprDependantsPrev")
                << QStringList({QStringLiteral("Child"), QStringLiteral("Grown")});
        }
    }
    void householdListsKeepCurrentMembersUnlessPreviousAreAsked()
    {
        DBTEST_OPEN(db);
        QFETCH(QString, procedure);
        QFETCH(QStringList, expected);
        const int id = applicant(conn, QStringLiteral("A1"), contact(conn, QStringLiteral("Main"), QStringLiteral("M")));
        const int other = applicant(conn, QStringLiteral("A2"), contact(conn, QStringLiteral("Other"), QStringLiteral("O")));
        // This date is stored as a move-out for people who have not left: Stays carries it and is
        // expected among the current members although it lies far in the past. Child has a null
        // instead, and that must count as still present too.
        const QDate none(1899, 12, 31);
        member(conn, id, contact(conn, QStringLiteral("Stays"), QStringLiteral("S")), false, none);
        member(conn, id, contact(conn, QStringLiteral("Left"), QStringLiteral("L")), false,
               QDate(2001, 5, 1));
        // Counted from today, so the move-out stays in the future whenever the test runs. A date
        // that is set but not yet reached keeps the member in the current list.
        member(conn, id, contact(conn, QStringLiteral("Leaves later"), QStringLiteral("L")), false,
               QDate::currentDate().addYears(1));
        member(conn, id, contact(conn, QStringLiteral("Child"), QStringLiteral("C")), true, QVariant());
        member(conn, id, contact(conn, QStringLiteral("Grown"), QStringLiteral("G")), true,
               QDate(2003, 1, 2));
        // Members of another applicant, one of each kind. Their surname is in none of the expected
        // lists, so a procedure that ignored AID would fail the comparison.
        member(conn, other, contact(conn, QStringLiteral("Elsewhere"), QStringLiteral("E")), false, none);
        member(conn, other, contact(conn, QStringLiteral("Elsewhere"), QStringLiteral("D")), true, none);

        // The lists of members still there are asked with the workstation's day.
        QList<Arg> inputs{intArg(QStringLiteral("AID"), id)};
        // Only the two lists of current members get a day to compare move-out dates with; the Prev
        // procedures are called with AID alone.
        if (!procedure.endsWith(QLatin1String("Prev")))
            inputs << Arg{QStringLiteral("TODAY"), data::DataType::DateTime, QDate::currentDate()};
        data::Recordset rows;
        QVERIFY2(call(conn, procedure, inputs, &rows), qPrintable(errorText(conn)));
        QCOMPARE(column(rows, QStringLiteral("LastName")), expected);
        // The prefix matches sprCoApplicants and sprCoApplicantsPrev but neither dependant
        // procedure. Dependants are checked against a shorter set, without employment, vehicle and
        // income support columns.
        const QStringList columns = procedure.startsWith(QLatin1String("sprCo"))
            ? QStringList({QStringLiteral("ID"), QStringLiteral("Applicant_ID"), QStringLiteral("Contact_ID"),
                           QStringLiteral("Relationship_ID"), QStringLiteral("Salutation_ID"), QStringLiteral("MaritalStatus_ID"),
                           QStringLiteral("MoveIn"), QStringLiteral("MoveOut"), QStringLiteral("Phone1"), QStringLiteral("Email"),
                           QStringLiteral("Gender"), QStringLiteral("DOB"), QStringLiteral("SIN"), QStringLiteral("Pref_Language_ID"),
                           QStringLiteral("Occupation"), QStringLiteral("Employer"), QStringLiteral("EmpContact"),
                           QStringLiteral("EmpPhone"), QStringLiteral("VehModel"), QStringLiteral("VehColour"),
                           QStringLiteral("VehLicence"), QStringLiteral("Veh_Province_ID"), QStringLiteral("ODSP"),
                           QStringLiteral("Indiv"), QStringLiteral("OW"), QStringLiteral("OWType"), QStringLiteral("RentCalculation")})
            : QStringList({QStringLiteral("ID"), QStringLiteral("Applicant_ID"), QStringLiteral("Contact_ID"),
                           QStringLiteral("Relationship_ID"), QStringLiteral("Salutation_ID"), QStringLiteral("FirstName"),
                           QStringLiteral("MiddleName"), QStringLiteral("Phone1"), QStringLiteral("Email"), QStringLiteral("Gender"),
                           QStringLiteral("DOB"), QStringLiteral("SIN"), QStringLiteral("Pref_Language_ID"),
                           QStringLiteral("MoveIn"), QStringLiteral("MoveOut")});
        for (const QString &name : columns)
            QVERIFY2(rows.hasField(name), qPrintable(name));
        QCOMPARE(rows[QStringLiteral("Applicant_ID")].toInt(), id);
        QCOMPARE(rows[QStringLiteral("Relationship_ID")].toInt(), 4);
    }

    void referencesEmergencyContactsIncomesAndOffersBelongToTheirOwner_data() { TestDatabase::addBackendData(); }
    void referencesEmergencyContactsIncomesAndOffersBelongToTheirOwner()
    {
        DBTEST_OPEN(db);
        const int person = contact(conn, QStringLiteral("Main"), QStringLiteral("M"));
        const int id = applicant(conn, QStringLiteral("A1"), person);
        const int other = applicant(conn, QStringLiteral("A2"), contact(conn, QStringLiteral("Other"), QStringLiteral("O")));
        // One owner appears twice with the other in between, so the first must get two rows and
        // the second one. The owner's id is part of each name, which makes a row returned for the
        // wrong applicant visible in the comparison.
        for (const int owner : {id, other, id}) {
            QVERIFY(insertRow(conn, QStringLiteral("References"),
                              {{QStringLiteral("Applicant_ID"), owner}, {QStringLiteral("Name"), QStringLiteral("Ref %1").arg(owner)},
                               {QStringLiteral("Checked"), 1}}));
            QVERIFY(insertRow(conn, QStringLiteral("EmergencyContact"),
                              {{QStringLiteral("Applicant_ID"), owner}, {QStringLiteral("Name"), QStringLiteral("Em %1").arg(owner)},
                               {QStringLiteral("Relationship_ID"), 2}}));
        }
        // Two equal names are expected because both rows were built from the same owner id; the
        // length of the list matters as much as the text.
        data::Recordset refs = byId(conn, QStringLiteral("sprReferences"), QStringLiteral("AID"), id);
        QCOMPARE(column(refs, QStringLiteral("Name")), QStringList({QStringLiteral("Ref %1").arg(id), QStringLiteral("Ref %1").arg(id)}));
        for (const char *name : {"ID", "Applicant_ID", "Phone", "Email", "Checked", "DateChecked", "Comment"})
            QVERIFY2(refs.hasField(QLatin1String(name)), name);
        data::Recordset em = byId(conn, QStringLiteral("sprEmergContacts"), QStringLiteral("AID"), other);
        QCOMPARE(column(em, QStringLiteral("Name")), QStringList({QStringLiteral("Em %1").arg(other)}));
        for (const char *name : {"ID", "Applicant_ID", "Relationship_ID", "Phone1", "Phone2", "Comment"})
            QVERIFY2(em.hasField(QLatin1String(name)), name);

        const int field = insertRow(conn, QStringLiteral("IncomeField"), {{QStringLiteral("FieldName"), QStringLiteral("Wages")}});
        // The amount 99999990000 is larger than a 32-bit integer can hold, about 4.29 billion even
        // unsigned, so it must be stored and returned as a 64-bit value.
        QVERIFY(insertRow(conn, QStringLiteral("Income"),
                          {{QStringLiteral("Contact_ID"), person}, {QStringLiteral("IncomeField_ID"), field},
                           {QStringLiteral("IncomeData"), qint64(99999990000)}, {QStringLiteral("Applicant_ID"), id}}));
        // A second income with a null amount. It must still be listed, and its amount must read as
        // 0 in the comparison below.
        QVERIFY(insertRow(conn, QStringLiteral("Income"),
                          {{QStringLiteral("Contact_ID"), person}, {QStringLiteral("IncomeField_ID"), field},
                           {QStringLiteral("IncomeData"), QVariant()}, {QStringLiteral("Applicant_ID"), id}}));
        // Incomes are looked up by the person, through CID, and not by the applicant as in the
        // neighbouring calls.
        const data::Recordset incomes = byId(conn, QStringLiteral("sprIncomeOneContact"), QStringLiteral("CID"), person);
        QCOMPARE(column(incomes, QStringLiteral("IncomeData")), QStringList({QStringLiteral("99999990000"), QStringLiteral("0")}));
        QCOMPARE(incomes[QStringLiteral("IncomeField_ID")].toInt(), field);

        // The qualifier is needed inside this class: an unqualified call would find the property
        // member inherited from QObject, which hides the helper function.
        const int propertyId = dbtest::property(conn, QStringLiteral("P1"));
        const int unitA = unit(conn, propertyId, QStringLiteral("101"));
        const int unitB = unit(conn, propertyId, QStringLiteral("102"));
        // The second unit is offered first, and the list must keep that order. Sorting by unit
        // number or by unit id would put unitA first and fail.
        for (const int u : {unitB, unitA})
            QVERIFY(insertRow(conn, QStringLiteral("Offer"),
                              {{QStringLiteral("Applicant_ID"), id}, {QStringLiteral("Property_ID"), propertyId},
                               {QStringLiteral("Unit_ID"), u}, {QStringLiteral("Status"), 1}}));
        const data::Recordset offers = byId(conn, QStringLiteral("sprOffersByAppl"), QStringLiteral("AID"), id);
        QCOMPARE(column(offers, QStringLiteral("Unit_ID")), QStringList({QString::number(unitB), QString::number(unitA)}));
        for (const char *name : {"ID", "Applicant_ID", "Property_ID", "Status", "StatusChange", "OfferRent", "OfferDate",
                                 "OfferExpires", "DateAvail", "ProMoveIn", "Comment", "Entered", "EnteredBy", "Maintained",
                                 "MaintainedBy"})
            QVERIFY2(offers.hasField(QLatin1String(name)), name);
        // The other applicant exists but has no offers, so the list must be empty rather than fall
        // back to the offers stored above.
        QVERIFY(byId(conn, QStringLiteral("sprOffersByAppl"), QStringLiteral("AID"), other).isEmpty());
    }

    void oneContactCarriesItsAddress_data() { TestDatabase::addBackendData(); }
    void oneContactCarriesItsAddress()
    {
        DBTEST_OPEN(db);
        // City 8 and province 9 are different values, so the Province_ID check below also shows
        // that the two are not swapped.
        const int addressId = address(conn, QStringLiteral("1 Elm St"), 8, 9, QStringLiteral("K1A 0B1"));
        const int person = contact(conn, QStringLiteral("Smith"), QStringLiteral("Jo"), addressId);
        const data::Recordset row = byId(conn, QStringLiteral("sprContactOneID"), QStringLiteral("CID"), person);
        QCOMPARE(row.recordCount(), 1);
        QCOMPARE(row[QStringLiteral("ID")].toInt(), person);
        QCOMPARE(row[QStringLiteral("Street1")].toText(), QStringLiteral("1 Elm St"));
        QCOMPARE(row[QStringLiteral("Province_ID")].toInt(), 9);
        for (const char *name : {"Salutation_ID", "MiddleName", "Phone2", "DOB", "Gender", "SIN", "Spok_Language_ID",
                                 "Writ_Language_ID", "DriversLic", "Veh_Province_ID", "Street2", "City_ID", "PostalCode",
                                 "Country_ID", "ODSP", "Indiv", "OW", "OWType", "RentCalculation", "EmpContact"})
            QVERIFY2(row.hasField(QLatin1String(name)), name);
        // Only one contact is stored by this test, so an id 50 higher must find nothing.
        QVERIFY(byId(conn, QStringLiteral("sprContactOneID"), QStringLiteral("CID"), person + 50).isEmpty());
    }
};

TENMORA_TEST(TestApplicantProcedures)
#include "tst_ApplicantProcedures.moc"
