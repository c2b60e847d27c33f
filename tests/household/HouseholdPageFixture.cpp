/*
 * Prepares an applicant in a fresh database and opens the applicant screen on it, so that tests
 * can drive the household page. The constructor only writes data and sets rent options. Rows added
 * with addMember or addIncome before open() are in the database when the screen loads the
 * applicant.
 */
#include "tests/household/HouseholdPageFixture.h"

#include "tests/applicants/ApplicantTestSupport.h"
#include "tests/database/DatabaseTestSupport.h"

#include <QLineEdit>

namespace hhtest {

Screen::Screen(const QString &backend) : db(backend)
{
    // Without a database the ids stay 0 and incomeFields stays empty, so a caller tests
    // db.isValid() before going on.
    if (!db.isValid())
        return;
    data::Connection &c = db.connection();
    applicantId = appltest::addApplicant(c, QStringLiteral("A0001"), QStringLiteral("Ortiz"), QStringLiteral("Rosa"));
    contactId = dbtest::scalar(c, QStringLiteral("SELECT [Contact_ID] FROM [Applicant] WHERE [ID] = ?;"), {applicantId}).toInt();
    incomeFields = hhtest::incomeFieldPerType(c);
    context = appltest::context(c);
    context.rentOptions.imputedRate = 5;
    context.rentOptions.amortize = *Currency::fromUnits(1000);
    context.rentOptions.deducSingle = *Currency::fromUnits(150);
    context.rentOptions.deducOther = *Currency::fromUnits(200);
}

void Screen::open()
{
    // The form is built on the first call; a later call activates it again and reloads the
    // applicant.
    if (!screen) {
        screen = std::make_unique<applicants::frmApplicant>(context);
        screen->show();
    }
    screen->Form_Activate();
    screen->Get_AplicantInfo(applicantId);
}

int addMember(data::Connection &conn, int applicantId, const QString &lastName, const QString &firstName, bool dependant)
{
    const int person = dbtest::contact(conn, lastName, firstName);
    dbtest::insertRow(conn, QStringLiteral("CoApplicant"),
                      {{QStringLiteral("Applicant_ID"), applicantId}, {QStringLiteral("Contact_ID"), person},
                       {QStringLiteral("Dependant"), dependant ? 1 : 0},
                       {QStringLiteral("MoveIn"), QDate(2020, 1, 1)}});
    return person;
}

void addIncome(data::Connection &conn, int contactId, int fieldId, int applicantId, const QString &amount)
{
    // The amount must parse, because the result is dereferenced at once; the column takes its raw
    // value.
    dbtest::insertRow(conn, QStringLiteral("Income"),
                      {{QStringLiteral("Contact_ID"), contactId}, {QStringLiteral("IncomeField_ID"), fieldId},
                       {QStringLiteral("IncomeData"), Currency::parse(amount)->raw()},
                       {QStringLiteral("Applicant_ID"), applicantId}});
}

}
