/*
 * Lets the user pick one code from a view of the accounting package, such as a customer, a terms
 * code or a tax class. Each FindAP_ method only describes its list in a Lookup: the view, the
 * columns, the conditions and the caption. All of them end in run(), which opens the view, lends
 * it to a Finder, waits while the dialog is shown and keeps the chosen texts in the object. The
 * session and style flag of the latest call stay behind in the APFinderGeneral globals, where
 * reportError() finds the session.
 */
#include "finder/accounting/APFinder.h"

#include "finder/accounting/Finder.h"
#include "finder/accounting/FinderState.h"
#include "common/Messengers.h"
#include "platform/accounting/xapiSession.h"
#include "platform/accounting/xapiView.h"
#include "platform/data/Errors.h"

#include <utility>
#include <vector>

using accounting::Criteria;
using accounting::Op;

namespace APFinderGeneral {

// Not owned, and not cleared when run() returns: it keeps pointing at the last caller's session.
accounting::xapiSession *g_objSession = nullptr;
bool g_blnXPStyle = false;

}

namespace {

const QString MaxKey = QStringLiteral("ZZZZZZZZZZZZ");
const QString LibraryTitle = QStringLiteral("DWK APFinder");

// Takes the number from the session's last error, or GenericFailure when there is no session or
// that number is 0. The text comes from the caller, so it need not belong to the same error as the
// number.
void reportError(const QString &description, const QString &location)
{
    accounting::xapiSession *session = APFinderGeneral::g_objSession;
    const qint32 number = session && session->lastError().number != 0 ? session->lastError().number
                                                                      : data::GenericFailure;
    ErrorACCPAC(number, description, location, session ? &session->errors() : nullptr,
                Messengers::accountingFinder());
}

}

// Filled by position in the brace lists below, so moving a field or inserting one changes what
// those lists set. Add new fields at the end with a default value, as the seed fields have.
struct APFinder::Lookup
{
    QString viewId;
    QString module;
    QString caption;                                // after the company ID
    // View field and width in twips; the position in the vector becomes the grid column number.
    std::vector<std::pair<QString, qint32>> columns;
    Criteria filter;
    // A column number as text, counted from 0: "3" is NAMECUST in the customer list and "1" is
    // TEXTDESC in the terms list.
    QString descriptionColumn;
    qint16 viewOrder = 0;
    QString location;
    // Customers only; every other lookup leaves them empty.
    Criteria seedFilter{};
    qint16 seedDefault = 0;
    QString seed{};
};

APFinder::APFinder(QObject *parent) : QObject(parent) {}

// When the session is not signed on or the view cannot be opened, the error is reported under
// lookup.location and both results stay untouched.
void APFinder::run(accounting::xapiSession *pSess, bool pWinXP, const Lookup &lookup)
{
    // Stored before the check because reportError() reads the session from the global, even when
    // it is null.
    APFinderGeneral::g_objSession = pSess;
    APFinderGeneral::g_blnXPStyle = pWinXP;
    if (!pSess || !pSess->isSignedOn()) {
        reportError(QStringLiteral("The accounting session is not open."), lookup.location);
        return;
    }
    std::unique_ptr<accounting::xapiView> view = pSess->openView(lookup.viewId, lookup.module);
    if (!view) {
        reportError(pSess->lastError().description, lookup.location);
        return;
    }
    QString result1;
    QString result2;
    {
        // The inner block ends the Finder, which holds a bare pointer to the view, before the view
        // is closed. The results are members of that Finder, so they are copied out first.
        Finder finder;
        accounting::CompanyProfile profile;
        pSess->companyProfile(profile);
        // Captions start with " - " for this: company ABC gives "ABC - Accounting Customers".
        finder.FinderCaption = profile.companyId + lookup.caption;
        // Must come before AddFinderCol(), because it throws away the columns set so far.
        finder.SetFinderView(pSess, view.get(), MaxKey, lookup.viewOrder);
        for (int c = 0; c < static_cast<int>(lookup.columns.size()); ++c)
            finder.AddFinderCol(lookup.columns.at(c).first, c, lookup.columns.at(c).second, 1);
        finder.FinderPrepare = lookup.filter;
        finder.FinderSeedPrepare = lookup.seedFilter;
        finder.FinderDefault = lookup.seedDefault;
        finder.FinderSeed = lookup.seed;
        finder.ResultField1 = QStringLiteral("0");
        finder.ResultField2 = lookup.descriptionColumn;
        finder.ShowFinder();
        result1 = finder.FinderResult1;
        result2 = finder.FinderResult2;
    }
    // Each text is tested by itself: a choice with an empty description replaces m_result1 but
    // keeps the m_result2 of an earlier call.
    if (!result1.isEmpty())
        m_result1 = result1.trimmed();
    if (!result2.isEmpty())
        m_result2 = result2.trimmed();
    view->close();
}

// Lists customers whose SWACTV is 1, whatever pType says; the seed conditions only narrow that
// list further.
void APFinder::FindAP_Customer(accounting::xapiSession *pSess, const bool &pWinXP, const qint16 &pType,
                               const QString &pSeed)
{
    Lookup l{QStringLiteral("AR0024"), QStringLiteral("AR"), QStringLiteral(" - Accounting Customers"),
             {{"IDCUST", 1500}, {"TEXTSNAM", 1500}, {"IDGRP", 1500}, {"NAMECUST", 2000}, {"SWHOLD", 1000},
              {"NAMECTAC", 2000}, {"TEXTSTRE1", 2000}, {"TEXTSTRE2", 2000}, {"TEXTSTRE3", 2000},
              {"TEXTSTRE4", 2000}, {"NAMECITY", 2000}, {"CODECTRY", 2000}, {"TEXTPHON1", 2000}},
             Criteria(QStringLiteral("SWACTV"), Op::Equal, 1), QStringLiteral("3"), 0,
             QStringLiteral("APFinder.FindAP_Customer"), {}, 0, pSeed};
    // Seed 12 asks for IDCUST like "12%". Default 1 makes the Finder put the seed in the search
    // box under the first Find By entry.
    if (pType == 1) {
        l.seedFilter.where(QStringLiteral("IDCUST"), Op::Like, QString(pSeed + QStringLiteral("%")));
        l.seedDefault = 1;
    } else if (pType == 2) {
        // Seed smith asks for NAMECUST like "%smith%". Default 2 also presets the "Contains"
        // condition, so the search box agrees with the rows shown.
        l.seedFilter.where(QStringLiteral("NAMECUST"), Op::Like, QString(QStringLiteral("%") + pSeed + QStringLiteral("%")));
        l.seedDefault = 2;
    }
    run(pSess, pWinXP, l);
}

void APFinder::FindAP_TermsCode(accounting::xapiSession *pSess, const bool &pWinXP)
{
    // The empty braces stand for the filter: with no condition, all terms codes are listed.
    run(pSess, pWinXP, {QStringLiteral("AR0016"), QStringLiteral("AR"), QStringLiteral(" - Accounting Terms Codes"),
                        {{"CODETERM", 1500}, {"TEXTDESC", 2000}}, {}, QStringLiteral("1"), 0,
                        QStringLiteral("APFinder.FindAP_TermsCode")});
}

void APFinder::FindAP_VendTermsCode(accounting::xapiSession *pSess, const bool &pWinXP)
{
    run(pSess, pWinXP, {QStringLiteral("AP0012"), QStringLiteral("AP"),
                        QStringLiteral(" - Accounting Vendor Terms Codes"),
                        {{"TERMSCODE", 1500}, {"CODEDESC", 2000}}, {}, QStringLiteral("1"), 0,
                        QStringLiteral("APFinder.FindAPVend_TermsCode")});
}

void APFinder::FindAP_CustAccountSet(accounting::xapiSession *pSess, const bool &pWinXP)
{
    run(pSess, pWinXP, {QStringLiteral("AR0013"), QStringLiteral("AR"),
                        QStringLiteral(" - Accounting AR Customer Account Sets"),
                        {{"IDACCTSET", 2000}, {"TEXTDESC", 2500}, {"ACTVSW", 2000}, {"ARIDACCT", 2500},
                         {"CURNCODE", 2000}},
                        {}, QStringLiteral("1"), 0, QStringLiteral("APFinder.FindAP_CustAccountSet")});
}

void APFinder::FindAP_VendAccountSet(accounting::xapiSession *pSess, const bool &pWinXP)
{
    run(pSess, pWinXP, {QStringLiteral("AP0006"), QStringLiteral("AP"),
                        QStringLiteral(" - Accounting AR Vendor Account Sets"),
                        {{"ACCTSET", 2000}, {"TEXTDESC", 2500}, {"SWACTV", 2000}, {"IDACCTAP", 2500},
                         {"CURRCODE", 2000}},
                        {}, QStringLiteral("1"), 0, QStringLiteral("APFinder.FindAP_VendAccountSet")});
}

void APFinder::FindAP_GroupCode(accounting::xapiSession *pSess, const bool &pWinXP)
{
    run(pSess, pWinXP, {QStringLiteral("AR0025"), QStringLiteral("AR"), QStringLiteral(" - Accounting Group Codes"),
                        {{"IDGRP", 2000}, {"TEXTDESC", 2500}, {"SWACTV", 2000}}, {}, QStringLiteral("1"), 0,
                        QStringLiteral("APFinder.FindAP_GroupCode")});
}

void APFinder::FindAP_VendGroupCode(accounting::xapiSession *pSess, const bool &pWinXP)
{
    run(pSess, pWinXP, {QStringLiteral("AP0016"), QStringLiteral("AP"),
                        QStringLiteral(" - Accounting Vendor Group Codes"),
                        {{"GROUPID", 2000}, {"DESCRIPTN", 2500}, {"ACTIVESW", 2000}}, {}, QStringLiteral("1"), 0,
                        QStringLiteral("APFinder.FindAP_VendGroupCode")});
}

// Lists tax groups with TTYPE 1 in one currency. Trimming lets a padded "USD  " match as "USD"; a
// blank pCurrency does not lift the currency condition.
void APFinder::FindAP_TaxGroup(accounting::xapiSession *pSess, const bool &pWinXP, const QString &pCurrency)
{
    Criteria filter(QStringLiteral("TTYPE"), Op::Equal, 1);
    filter.where(QStringLiteral("SRCCURN"), Op::Equal, pCurrency.trimmed());
    run(pSess, pWinXP, {QStringLiteral("TX0003"), QStringLiteral("TX"), QStringLiteral(" - Accounting Tax Groups"),
                        {{"GROUPID", 2000}, {"TTYPE", 2000}, {"LASTMAINT", 2000}, {"DESC", 2500},
                         {"SRCCURN", 2000}, {"CALCMETHOD", 3000}},
                        filter, QStringLiteral("3"), 0, QStringLiteral("APFinder.FindAP_TaxGroup")});
}

void APFinder::FindAP_BankCode(accounting::xapiSession *pSess, const bool &pWinXP)
{
    run(pSess, pWinXP, {QStringLiteral("BK0001"), QStringLiteral("BK"),
                        QStringLiteral(" - %1/Accounting Bank Codes").arg(LibraryTitle),
                        {{"BANK", 1500}, {"NAME", 2000}, {"TRANSIT", 1500}}, {}, QStringLiteral("1"), 0,
                        QStringLiteral("APFinder.FindAP_BankCode")});
}

// The only lookup with a view order other than 0. Pages are fetched by key range, so the order
// must sort by the column the dialog uses as its order key.
void APFinder::FindAP_GLAccount(accounting::xapiSession *pSess, const bool &pWinXP)
{
    run(pSess, pWinXP, {QStringLiteral("GL0001"), QStringLiteral("GL"),
                        QStringLiteral(" - %1/Accounting GL Accounts").arg(LibraryTitle),
                        {{"ACCTFMTTD", 1500}, {"ACCTDESC", 2000}, {"ACTIVESW", 1500}, {"ACCTTYPE", 2000},
                         {"ABRKID", 2000}},
                        {}, QStringLiteral("1"), 12, QStringLiteral("APFinder.FindAP_GLAccount")});
}

// Type, axis and authority all narrow the list, while the caption names only some combinations.
// For view TX0001 the Finder browses a pair of views it opens itself and uses the one opened by
// run() just to recognise the case.
void APFinder::FindAP_TaxClass(accounting::xapiSession *pSess, const QString &pRegistry, const bool &pWinXP,
                               const QString &pAuthority, const qint16 &pCType, const qint16 &pCAxis)
{
    Q_UNUSED(pRegistry)
    QString caption = QStringLiteral(" - Accounting Tax Classes for ");
    // Type 1 with axis 1 names customers and with axis 2 items; anything else, such as type 2 with
    // axis 1, keeps the general caption.
    if (pCType == 1 && pCAxis == 1)
        caption = QStringLiteral(" - Accounting Customer Tax Classes for ");
    else if (pCType == 1 && pCAxis == 2)
        caption = QStringLiteral(" - Accounting Item Tax Classes for ");
    Criteria filter(QStringLiteral("CLASSTYPE"), Op::Equal, pCType);
    filter.where(QStringLiteral("CLASSAXIS"), Op::Equal, pCAxis);
    filter.where(QStringLiteral("AUTHORITY"), Op::Equal, pAuthority.trimmed());
    run(pSess, pWinXP, {QStringLiteral("TX0001"), QStringLiteral("TX"), caption + pAuthority.trimmed(),
                        {{"CLASS", 1000}, {"DESC", 2500}}, filter, QStringLiteral("1"), 0,
                        QStringLiteral("clsAPFinder.FindAP_TaxClass")});
}
