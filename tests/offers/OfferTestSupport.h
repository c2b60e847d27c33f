#pragma once

#include "program/applicants/OfferAcceptance.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace data { class Connection; }

// Rows the offer tests start from: a municipality and a unit type, properties with units,
// applicants on the wait list.
namespace offertest {

struct Site
{
    int municipality = 0;
    int unitType = 0;
    int propertyId = 0;
};

// Property "P1" in municipality "M" with unit type "2B".
Site site(data::Connection &c, const QString &propertyNumber = QStringLiteral("P1"));

// A unit of the site's property: status, availability date (null: Null), floor (0-based), market rent.
int addUnit(data::Connection &c, const Site &s, const QString &number, int status = 0,
            const QDate &available = QDate(), int floor = 0, qint64 rentRaw = 10000000);

// An applicant on the wait list with "0" criteria and a wanted move-in.
int addApplicant(data::Connection &c, const QString &number, const QString &lastName, const QDate &moveIn,
                 const QVariantMap &more = {});

// An offer row as another writer left it.
int addOffer(data::Connection &c, int applicantId, const Site &s, int unitId, int status, const QDate &moveIn,
             qint64 rentRaw = 8000000);

// An occupied unit's current tenancy with a move-out (null: none).
int occupy(data::Connection &c, int unitId, const QDate &moveOut, const QString &tenantNumber);

// Every move-in factor of the day set (in all month lengths).
void setMoveInFactor(data::Connection &c, int day, const QVariant &factor);

// The acceptance's context on the test connection: cash method unless told, today given.
applicants::AcceptanceContext acceptance(data::Connection &c, const QDate &today, int accMethod = 1);

// The property made inactive on the Property screen, as a clerk does it: the city and
// province a fixture property lacks chosen, Active cleared, Save. The boxes go to the
// caller's scripted dialogs. False when the screen did not store it.
bool makeInactive(data::Connection &c, int propertyId);

QVariant value(data::Connection &c, const QString &sql, const QVariantList &parameters = {});
int count(data::Connection &c, const QString &table);

}
