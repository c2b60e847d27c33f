#pragma once

#include "tests/household/HouseholdTesting.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"

#include "program/applicants/ApplicantContext.h"
#include "program/applicants/frmApplicant.h"
#include "program/household/ui/HouseholdPage.h"

#include "platform/ui/FlexGrid.h"

#include <QDate>
#include <QVector>

#include <memory>

// The applicant screen on one applicant, its household page at hand, over a fresh company.
namespace hhtest {

struct Screen
{
    explicit Screen(const QString &backend);

    // Shows the applicant (again), as a click in the tree does.
    void open();
    household::HouseholdPage &page() { return *screen->householdPage(); }
    FlexGrid &detail() { return *page().detailGrid(); }
    data::Connection &conn() { return db.connection(); }

    TestDatabase db;
    ScriptedDialogs dialogs;
    applicants::ApplicantContext context;
    std::unique_ptr<applicants::frmApplicant> screen;
    int applicantId = 0;
    int contactId = 0;
    QVector<int> incomeFields;  // one field of each type 1 to 4, in that order
};

// A person linked to the applicant's household; gives the person's contact.
int addMember(data::Connection &conn, int applicantId, const QString &lastName, const QString &firstName,
              bool dependant = false);
void addIncome(data::Connection &conn, int contactId, int fieldId, int applicantId, const QString &amount);

}
