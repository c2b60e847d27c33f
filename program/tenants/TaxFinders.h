#pragma once

#include <QString>
#include <functional>

// The accounting finder as the tax-settings dialog calls it: one small function per finder,
// so that each can be pointed at the finder library's method. code and description come back
// trimmed, both empty when nothing was chosen.
struct FinderChoice
{
    QString code;
    QString description;
};

namespace TaxFinders {

FinderChoice FindGroupCode();
FinderChoice FindCustAccountSet();
FinderChoice FindTermsCode();
FinderChoice FindTaxGroup(const QString &currency);
FinderChoice FindTaxClass(const QString &authority, int classType, int classAxis);

// Tests answer the finders here instead of opening a finder window.
void setAnswers(std::function<FinderChoice(const QString &kind, const QString &argument)> answer);

}
