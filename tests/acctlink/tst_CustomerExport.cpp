/*
 * Exports tenants from the program's database to the accounting ledger and reads the resulting
 * customers back. exportableTenant builds the database rows, companyDefaults supplies the codes,
 * Export_ACCPACCustomer does the work, and readCustomer fetches the ledger's record by its number.
 * The tests then compare fields, boxes and status texts, and for refused exports they check that
 * no customer was left or changed. The export and the read go through the global session, so a
 * company must be signed on first. Phone formatting, the reading of the defaults and the marking
 * of tenants have checks of their own.
 */
#include "program/rules/CustomerExport.h"
#include "program/rules/TaxSettings.h"
#include "program/rules/modAccpac.h"
#include "platform/accounting/AccountingCompanySetup.h"
#include "platform/accounting/xapiView.h"
#include "tests/acctlink/AcctLinkFixture.h"
#include "tests/database/DatabaseTestSupport.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"

#include <QTest>

namespace {

// A tenant with its tenancy, its unit and the contact it came from; the contact's columns
// are the test's.
int exportableTenant(data::Connection &c, const QString &number, QVariantMap contact)
{
    // The rows are made in the order in which they refer to each other: options, address, contact,
    // applicant, unit, tenant and last the tenancy that ties them together.
    const int city = dbtest::optionRow(c, "City", "KW", "Kitchener");
    const int province = dbtest::optionRow(c, "Province", "ON", "Ontario");
    // Set here on the helper's own copy of the map, so the tests pass only names, phones and
    // email.
    contact.insert("Address_ID", dbtest::address(c, "12 Elm Street", city, province, "N2L 3G1"));
    const int contactId = dbtest::insertRow(c, "Contact", contact);
    const int applicantId = dbtest::applicant(c, "A-" + number, contactId);
    const int unitId = dbtest::unit(c, dbtest::property(c, "P-" + number), "101");
    const int tenantId = dbtest::tenant(c, number);
    // A failed tenancy gives 0 in place of the tenant's ID, which the callers catch with their
    // check for an ID above 0.
    return dbtest::tenancy(c, tenantId, unitId, applicantId) > 0 ? tenantId : 0;
}

CustomerDefaults companyDefaults()
{
    CustomerDefaults d;
    d.groupCode = "RES";
    d.accountSet = "TENANT";
    d.termsCode = "NET30";
    d.taxGroup = "RESIDENT";
    d.custType = 3;
    // Mixes empty, blank and filled classes. They reach the ledger as 0, 2, 0, 1 and 0, so an
    // unset class keeps its position and does not move the later ones up.
    d.taxClasses = {QString(), "2", "  ", "1", QString()};
    return d;
}

// The customer as the ledger holds it, field by field.
QVariantHash readCustomer(const QString &number)
{
    QVariantHash values;
    auto view = g_objSession->openView("AR0024", "AR");
    // The key field has to be set before the read, which fetches the record for it. If any step
    // fails the result is empty, and the tests take that as no such customer.
    if (!view || !view->init() || !view->putNoVerify("IDCUST", number) || !view->read())
        return values;
    for (const QString &name : view->fieldNames())
        values.insert(name, view->value(name));
    view->close();
    return values;
}

}

class TestCustomerExport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Adds the data rows that name the database backends, so the test below runs once for each of
    // them.
    void tenantBecomesCustomerWithEveryField_data() { TestDatabase::addBackendData(); }

    void tenantBecomesCustomerWithEveryField()
    {
        QFETCH(QString, backend);
        AcctLinkCompany fixture;
        QVERIFY(fixture.isValid());
        TestDatabase db(backend);
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        const int id = exportableTenant(db.connection(), "T-100",
                                        {{"LastName", "Lovelace"}, {"FirstName", "Ada"}, {"MiddleName", "King"},
                                         {"Phone1", "(519) 555-0101 x12"}, {"Phone2", QVariant()},
                                         {"Email", "ada@example.org"}});
        QVERIFY(id > 0);
        // Choices that differ from companyDefaults, left in the globals on purpose. If the export
        // used them, the IDGRP and TAXSTTS checks below would fail.
        g_strExpGroupCode = "OTHER";
        g_intExpTaxClass = {2, 2, 2, 2, 2};
        ScriptedDialogs dialogs;
        QStringList status;
        QVERIFY(Export_ACCPACCustomer(id, db.connection(), g_objSession.get(), companyDefaults(),
                                      [&](const QString &text) { status << text; }));
        QCOMPARE(dialogs.count(), 0);
        // Exactly two texts in this order, one before the work and one after it succeeded.
        QCOMPARE(status, QStringList({"Exporting Tenant T-100 to Accounting...", "Tenant T-100 exported successfully."}));
        // The dialog's choices never reach a customer, and the export empties them.
        QCOMPARE(g_strExpGroupCode, QString());
        QCOMPARE(g_intExpTaxClass, (std::array<qint32, 5>{}));

        const QVariantHash c = readCustomer("T-100");
        QVERIFY(!c.isEmpty());
        // The short name is the last name followed by the first, cut to ten characters: Lovelace
        // has eight, so two of Ada remain.
        QCOMPARE(c["TEXTSNAM"].toString(), QStringLiteral("LovelaceAd"));
        QCOMPARE(c["NAMECUST"].toString(), QStringLiteral("Ada King Lovelace"));
        QCOMPARE(c["TEXTSTRE1"].toString(), QStringLiteral("12 Elm Street"));
        QCOMPARE(c["TEXTSTRE2"].toString(), QString());
        QCOMPARE(c["NAMECITY"].toString(), QStringLiteral("Kitchener"));
        // The province goes out by its name and not by its code ON.
        QCOMPARE(c["CODESTTE"].toString(), QStringLiteral("Ontario"));
        QCOMPARE(c["CODEPSTL"].toString(), QStringLiteral("N2L 3G1"));
        // The sample company keeps phone numbers formatted: they go out as stored.
        QCOMPARE(c["TEXTPHON1"].toString(), QStringLiteral("(519) 555-0101 x12"));
        // The contact's Phone2 is NULL, which arrives as an empty field.
        QCOMPARE(c["TEXTPHON2"].toString(), QString());
        // The contact name leaves out the middle name that NAMECUST includes.
        QCOMPARE(c["NAMECTAC"].toString(), QStringLiteral("Ada Lovelace"));
        QCOMPARE(c["EMAIL1"].toString(), QStringLiteral("ada@example.org"));
        QCOMPARE(c["IDGRP"].toString(), QStringLiteral("RES"));
        QCOMPARE(c["IDACCTSET"].toString(), QStringLiteral("TENANT"));
        QCOMPARE(c["CODETERM"].toString(), QStringLiteral("NET30"));
        QCOMPARE(c["CODETAXGRP"].toString(), QStringLiteral("RESIDENT"));
        QCOMPARE(c["CUSTTYPE"].toInt(), 3);
        // The five values follow the positions in companyDefaults; the empty and blank classes
        // became 0.
        QCOMPARE(c["TAXSTTS1"].toInt(), 0);
        QCOMPARE(c["TAXSTTS2"].toInt(), 2);
        QCOMPARE(c["TAXSTTS3"].toInt(), 0);
        QCOMPARE(c["TAXSTTS4"].toInt(), 1);
        QCOMPARE(c["TAXSTTS5"].toInt(), 0);

        // The Exported flag is set through a call of its own, made here only once the export has
        // succeeded.
        QVERIFY(Mark_TenantExported(id, db.connection()));
        QCOMPARE(dbtest::scalar(db.connection(), "SELECT [Exported] FROM [Tenant] WHERE [ID] = ?", {id}).toInt(), 1);
    }

    void namesAsTheRowHoldsThem_data()
    {
        // The columns are QVariant so that a row can hold a database NULL as well as text.
        QTest::addColumn<QVariant>("last");
        QTest::addColumn<QVariant>("first");
        QTest::addColumn<QVariant>("middle");
        QTest::addColumn<QString>("shortName");
        QTest::addColumn<QString>("name");
        // Hopper has six characters, so four of Grace fit into the ten. Without a middle name just
        // one blank stands between the names.
        QTest::newRow("null middle name") << QVariant("Hopper") << QVariant("Grace") << QVariant() << "HopperGrac"
                                          << "Grace Hopper";
        // A middle name of blanks counts as missing. The comparison trims only the ends, so extra
        // blanks inside the name would still fail.
        QTest::newRow("blank middle name") << QVariant("Hopper") << QVariant("Grace") << QVariant("   ")
                                           << "HopperGrac" << "Grace Hopper";
        // The last name alone fills the ten characters, so nothing of the first name is left in
        // the short name. The full name is not cut at that width.
        QTest::newRow("long last name") << QVariant("Montgomerysmith") << QVariant("Al") << QVariant("B")
                                        << "Montgomery" << "Al B Montgomerysmith";
        // NULL names must not stop the export; the customer is still created, with its names
        // empty.
        QTest::newRow("missing names") << QVariant() << QVariant() << QVariant() << "" << " ";
    }

    void namesAsTheRowHoldsThem()
    {
        QFETCH(QVariant, last);
        QFETCH(QVariant, first);
        QFETCH(QVariant, middle);
        QFETCH(QString, shortName);
        QFETCH(QString, name);
        AcctLinkCompany fixture;
        QVERIFY(fixture.isValid());
        TestDatabase db;
        QVERIFY(db.isValid());
        const int id = exportableTenant(db.connection(), "T-200",
                                        {{"LastName", last}, {"FirstName", first}, {"MiddleName", middle},
                                         {"Phone1", QVariant()}, {"Email", QVariant()}});
        QVERIFY(id > 0);
        ScriptedDialogs dialogs;
        QVERIFY(Export_ACCPACCustomer(id, db.connection(), g_objSession.get(), companyDefaults()));
        QCOMPARE(dialogs.count(), 0);
        const QVariantHash c = readCustomer("T-200");
        // Both sides are trimmed, so blanks at the ends of a stored name make no difference here.
        QCOMPARE(c["TEXTSNAM"].toString().trimmed(), shortName.trimmed());
        QCOMPARE(c["NAMECUST"].toString().trimmed(), name.trimmed());
        QCOMPARE(c["TEXTPHON1"].toString(), QString());
    }

    void existingCustomerNumberIsSaid()
    {
        AcctLinkCompany fixture;
        QVERIFY(fixture.isValid());
        // The number has to be taken in the ledger before the export, or the export would simply
        // create the customer.
        QVERIFY(fixture.company().addCustomer("T-300", "Someone Else"));
        TestDatabase db;
        QVERIFY(db.isValid());
        const int id = exportableTenant(db.connection(), "T-300", {{"LastName", "Turing"}, {"FirstName", "Alan"}});
        ScriptedDialogs dialogs;
        QStringList status;
        QVERIFY(!Export_ACCPACCustomer(id, db.connection(), g_objSession.get(), companyDefaults(),
                                       [&](const QString &text) { status << text; }));
        QCOMPARE(dialogs.count(), 1);
        QVERIFY(dialogs.last().text.contains("T-300"));
        QVERIFY(dialogs.last().text.contains("already exists"));
        // Only the opening text is there, as the success text must not follow a refusal.
        QCOMPARE(status, QStringList({"Exporting Tenant T-300 to Accounting..."}));
        // The ledger's customer is untouched.
        QCOMPARE(readCustomer("T-300")["NAMECUST"].toString().trimmed(), QStringLiteral("Someone Else"));
        // The clash was reported to the user and must not stay in the session, where later work
        // would find it.
        QCOMPARE(g_objSession->errors().count(), 0);
    }

    void refusedValueLeavesNoCustomer_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("terms");
        QTest::addColumn<QString>("taxClass");
        // Each row spoils one value and keeps the other two good, so the refusal can be traced to
        // that value.
        QTest::newRow("unknown terms default") << "T-400" << "NOPE" << "1";
        // The number has to be refused as it stands. It is also the key of the customer, so it
        // must not be read as a condition.
        QTest::newRow("tenant number with blanks and operators") << "T 4 OR 1" << "NET30" << "1";
        QTest::newRow("tax class that is no number") << "T-401" << "NET30" << "A";
    }

    void refusedValueLeavesNoCustomer()
    {
        QFETCH(QString, number);
        QFETCH(QString, terms);
        QFETCH(QString, taxClass);
        AcctLinkCompany fixture;
        QVERIFY(fixture.isValid());
        TestDatabase db;
        QVERIFY(db.isValid());
        const int id = exportableTenant(db.connection(), number, {{"LastName", "Noether"}, {"FirstName", "Emmy"}});
        QVERIFY(id > 0);
        CustomerDefaults defaults = companyDefaults();
        defaults.termsCode = terms;
        // The first position is empty in companyDefaults, so the row's class takes no other
        // class's place.
        defaults.taxClasses[0] = taxClass;
        ScriptedDialogs dialogs;
        QVERIFY(!Export_ACCPACCustomer(id, db.connection(), g_objSession.get(), defaults));
        // The number of boxes is left open; what counts is that the last one names the export
        // procedure.
        QVERIFY(dialogs.count() >= 1);
        QCOMPARE(dialogs.last().title, QStringLiteral("Accounting Error"));
        QVERIFY(dialogs.last().text.contains("In Procedure: modGeneral.Export_ACCPACCustomer."));
        // A refusal partway through must not leave a customer with only some of its fields.
        QVERIFY(readCustomer(number).isEmpty());
        QCOMPARE(g_objSession->errors().count(), 0);
    }

    void phonesGoOutAsDigitsWhenTheLedgerKeepsDigits()
    {
        // The company is built directly and not through AcctLinkCompany, because the session has
        // to sign on to the second company.
        AccountingTestCompany company;
        QVERIFY(company.isValid());
        // A second company in the same folder that keeps phone numbers as bare digits.
        accounting::AccountingCompanySetup setup;
        accounting::CompanyInfo info;
        info.companyId = "DIGITS";
        info.name = "Digits Ltd";
        info.phoneFormat = true;
        // The same user and password are added to the new company, as the sign-on below needs them
        // there.
        QVERIFY2(setup.create(info) && setup.addUser(company.userId(), company.password()), qPrintable(setup.error()));
        // A fresh session replaces the global one, so that nothing signed on earlier is used for
        // this export.
        g_objSession = std::make_unique<accounting::xapiSession>();
        QVERIFY(Accpac_SignOn(*g_objSession, company.userId(), company.password(), "DIGITS"));
        TestDatabase db;
        QVERIFY(db.isValid());
        const int id = exportableTenant(db.connection(), "T-500",
                                        {{"LastName", "Curie"}, {"FirstName", "Marie"},
                                         {"Phone1", "(519) 555-0101 x12"}, {"Phone2", "555 0199"}});
        ScriptedDialogs dialogs;
        // Empty defaults are enough here: a customer without group, terms or tax codes is still
        // accepted.
        QVERIFY(Export_ACCPACCustomer(id, db.connection(), g_objSession.get(), CustomerDefaults()));
        QCOMPARE(dialogs.count(), 0);
        const QVariantHash c = readCustomer("T-500");
        // Brackets, blanks, the dash and the x all go, and the extension joins the number: 519,
        // 555, 0101 and 12 become 519555010112.
        QCOMPARE(c["TEXTPHON1"].toString(), QStringLiteral("519555010112"));
        QCOMPARE(c["TEXTPHON2"].toString(), QStringLiteral("5550199"));
        // The session is global and would outlive the local company, so it is dropped while the
        // company still exists.
        g_objSession.reset();
    }

    void nullDefaultsReadAsEmpty()
    {
        TestDatabase db;
        QVERIFY(db.isValid());
        // Puts NULL beside filled columns in the one row, so that reading a NULL as empty can be
        // told from losing the whole row.
        QVERIFY(dbtest::exec(db.connection(),
                             "UPDATE [Defaults] SET [T_APGroupCode] = NULL, [T_TaxClass1] = NULL, [T_TaxClass2] = '2', "
                             "[T_APCustType] = 4 WHERE [ID] = 1"));
        data::Recordset defaults;
        QVERIFY(dbtest::call(db.connection(), "sprDefaults", {}, &defaults));
        QVERIFY(!defaults.isEmpty());
        const CustomerDefaults d = CustomerDefaults::fromDefaults(defaults);
        QCOMPARE(d.groupCode, QString());
        // The NULL class stays in its position as an empty text, and class 2 keeps the second
        // place.
        QCOMPARE(d.taxClasses[0], QString());
        QCOMPARE(d.taxClasses[1], QStringLiteral("2"));
        QCOMPARE(d.custType, 4);
    }

    void tenantWithoutRowDoesNothing()
    {
        AcctLinkCompany fixture;
        QVERIFY(fixture.isValid());
        TestDatabase db;
        QVERIFY(db.isValid());
        ScriptedDialogs dialogs;
        QStringList status;
        // No tenant has this ID. The export returns false without a box or a status text, even
        // though the session passed in is null.
        QVERIFY(!Export_ACCPACCustomer(4711, db.connection(), nullptr, companyDefaults(),
                                       [&](const QString &text) { status << text; }));
        QCOMPARE(dialogs.count(), 0);
        QVERIFY(status.isEmpty());
        // Marking a missing tenant also fails, but unlike the export it tells the user with one
        // box.
        QVERIFY(!Mark_TenantExported(4711, db.connection()));
        QCOMPARE(dialogs.count(), 1);
    }

    void unformatPhone_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<bool>("flag");
        QTest::addColumn<QString>("expected");
        QTest::newRow("masked with extension") << "(519) 555-0101 x12" << true << "519555010112";
        // Only the small x is taken out; a capital X stays in the result.
        QTest::newRow("capital X stays") << "555-0101 X12" << true << "5550101X12";
        QTest::newRow("empty") << "" << true << "";
        // With the flag off the result is empty and not the unchanged phone, so a caller that
        // wants the stored text must not use this result.
        QTest::newRow("flag off") << "(519) 555-0101" << false << "";
    }

    void unformatPhone()
    {
        QFETCH(QString, phone);
        QFETCH(bool, flag);
        QFETCH(QString, expected);
        QCOMPARE(Unformat_Phone(phone, flag), expected);
    }
};
TENMORA_TEST(TestCustomerExport)
#include "tst_CustomerExport.moc"
