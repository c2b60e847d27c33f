/*
 * Builds the screen context and stores the applicant and offer rows that the applicant tests start
 * from. Rows go in through the dbtest helpers in the order their links need: contact before
 * applicant, property before unit before offer.
 */
#include "tests/applicants/ApplicantTestSupport.h"

#include "tests/database/DatabaseTestSupport.h"

#include <QDateTime>

namespace appltest {

applicants::ApplicantContext context(data::Connection &connection, QHash<QString, bool> *commands)
{
    applicants::ApplicantContext c;
    c.connection = &connection;
    c.login = QStringLiteral("ADMIN");
    c.dateFormat = 4;
    c.gOption = 0;
    // The lambda keeps the caller's pointer, so the hash must outlive the context and its copies.
    // A name reported twice keeps its latest value.
    if (commands)
        c.setCommandEnabled = [commands](const QString &name, bool enabled) { commands->insert(name, enabled); };
    return c;
}

int addApplicant(data::Connection &connection, const QString &number, const QString &lastName,
                 const QString &firstName, int status, const QDate &received)
{
    const int person = dbtest::contact(connection, lastName, firstName);
    const int id = dbtest::applicant(connection, number, person);
    dbtest::exec(connection, QStringLiteral("UPDATE [Applicant] SET [Status]=?, [AppDate]=?, [AppTime]=?, [WL_Priority]=2 WHERE [ID]=?;"),
                 {status, received, QDateTime(QDate(1899, 12, 30), QTime(10, 30)), id});
    return id;
}

int addOffer(data::Connection &connection, int applicantId, int status)
{
    // The counter lasts for the whole process, which keeps codes distinct: the first offer gets
    // property OF1 and unit 11, the second OF2 and 12.
    static int units = 0;
    const int property = dbtest::property(connection, QStringLiteral("OF%1").arg(++units));
    const int unit = dbtest::unit(connection, property, QStringLiteral("1%1").arg(units));
    return dbtest::insertRow(connection, QStringLiteral("Offer"),
                             {{QStringLiteral("Applicant_ID"), applicantId}, {QStringLiteral("Property_ID"), property},
                              {QStringLiteral("Unit_ID"), unit}, {QStringLiteral("Status"), status}});
}

}
