#pragma once

#include "finder/own-data/FinderQuery.h"
#include "tests/database/DatabaseTestSupport.h"

#include <QStringList>

// A small company for the finder: two properties with units, applicants, tenancies in
// every status, documents of one tenant, charge types, optional fields, marital statuses.
// Names hold an apostrophe, a percent sign and an underscore to try the search with.
struct FinderCompany
{
    int cityId = 0;
    int areaId = 0;
    int municipalityId = 0;
    int unitTypeId = 0;
    int paymentTypeId = 0;
    int chargeTypeId = 0;
    int mapleId = 0;        // property P100, full address and codes
    int birchId = 0;        // property P200, no address or codes
    int oakId = 0;          // property P300, inactive
    int unit101 = 0, unit102 = 0, unit201 = 0;
    int smithApplicant = 0, obrienApplicant = 0, percentApplicant = 0;
    int smithTenant = 0, obrienTenant = 0;
    int smithTenancyUnit = 0;
    int prepaymentId = 0, creditNoteId = 0;
    int singleStatus = 0;
    int parkingType = 0;
    int propertyFieldA = 0;

    bool build(data::Connection &c);
};

// Every row a kind lists for the criteria, as one column of its grid.
QStringList listColumn(data::Connection &c, int kind, const finder::FormVariables &form,
                       const finder::Criteria &criteria, int column);

// A user's search on one Find By item.
finder::Criteria search(int item, int condition, const QString &text);
