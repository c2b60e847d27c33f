/*
 * Sends each lookup through one helper, which either asks a replacement function or creates a
 * finder, runs the lookup's lambda on it and reads two results back as code and description. The
 * replacement sits in a single slot for the whole program, so once setAnswers has filled it, it
 * answers the lookups until another call changes it. The kind string carries the name of the
 * finder method, which lets a replacement tell the lookups apart.
 */
#include "program/tenants/TaxFinders.h"

#include "finder/accounting/APFinder.h"
#include "program/rules/modAccpac.h"
#include "program/session/modGlobal.h"

namespace {

std::function<FinderChoice(const QString &, const QString &)> &answers()
{
    // Built at the first call, so code that runs during static initialization still finds a
    // constructed, empty function.
    static std::function<FinderChoice(const QString &, const QString &)> answer;
    return answer;
}

// Each lookup gets a finder of its own; a test may answer in its place.
template <typename Lookup>
FinderChoice ask(const QString &kind, const QString &argument, Lookup lookup)
{
    FinderChoice choice;
    if (answers()) {
        choice = answers()(kind, argument);
    } else {
        // The finder ends with this block, so both results are taken out before it goes.
        APFinder finder;
        lookup(finder);
        choice.code = finder.Result1();
        choice.description = finder.Result2();
    }
    choice.code = choice.code.trimmed();
    choice.description = choice.description.trimmed();
    return choice;
}

}

namespace TaxFinders {

FinderChoice FindGroupCode()
{
    return ask(QStringLiteral("FindAP_GroupCode"), QString(),
               [](APFinder &f) { f.FindAP_GroupCode(g_objSession.get(), g_blnXPStyle); });
}

FinderChoice FindCustAccountSet()
{
    return ask(QStringLiteral("FindAP_CustAccountSet"), QString(),
               [](APFinder &f) { f.FindAP_CustAccountSet(g_objSession.get(), g_blnXPStyle); });
}

FinderChoice FindTermsCode()
{
    return ask(QStringLiteral("FindAP_TermsCode"), QString(),
               [](APFinder &f) { f.FindAP_TermsCode(g_objSession.get(), g_blnXPStyle); });
}

FinderChoice FindTaxGroup(const QString &currency)
{
    return ask(QStringLiteral("FindAP_TaxGroup"), currency,
               [&](APFinder &f) { f.FindAP_TaxGroup(g_objSession.get(), g_blnXPStyle, currency); });
}

FinderChoice FindTaxClass(const QString &authority, int classType, int classAxis)
{
    // A replacement gets the three values as one string: authority A with type 1 and axis 2
    // arrives as A/1/2.
    return ask(QStringLiteral("FindAP_TaxClass"), QStringLiteral("%1/%2/%3").arg(authority).arg(classType).arg(classAxis),
               [&](APFinder &f) {
                   f.FindAP_TaxClass(g_objSession.get(), QStringLiteral("Vantrel\\Tenmora"), g_blnXPStyle, authority,
                                     classType, classAxis);
               });
}

void setAnswers(std::function<FinderChoice(const QString &, const QString &)> answer)
{
    // An empty function brings the real finders back, because ask tests the slot before calling
    // it.
    answers() = std::move(answer);
}

}
