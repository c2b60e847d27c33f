#include "program/tenants/TaxFinders.h"

namespace {

std::function<FinderChoice(const QString &, const QString &)> &answers()
{
    static std::function<FinderChoice(const QString &, const QString &)> answer;
    return answer;
}

// Until the finder library offers its methods, nothing is chosen unless a test answers.
FinderChoice ask(const QString &kind, const QString &argument)
{
    FinderChoice choice;
    if (answers())
        choice = answers()(kind, argument);
    choice.code = choice.code.trimmed();
    choice.description = choice.description.trimmed();
    return choice;
}

}

namespace TaxFinders {

FinderChoice FindGroupCode() { return ask(QStringLiteral("FindAP_GroupCode"), QString()); }
FinderChoice FindCustAccountSet() { return ask(QStringLiteral("FindAP_CustAccountSet"), QString()); }
FinderChoice FindTermsCode() { return ask(QStringLiteral("FindAP_TermsCode"), QString()); }
FinderChoice FindTaxGroup(const QString &currency) { return ask(QStringLiteral("FindAP_TaxGroup"), currency); }
FinderChoice FindTaxClass(const QString &authority, int classType, int classAxis)
{
    return ask(QStringLiteral("FindAP_TaxClass"), QStringLiteral("%1/%2/%3").arg(authority).arg(classType).arg(classAxis));
}

void setAnswers(std::function<FinderChoice(const QString &, const QString &)> answer)
{
    answers() = std::move(answer);
}

}
