#pragma once

#include "program/household/ui/HouseholdHost.h"
#include "program/rules/ProposedRent.h"

// What the applicant screen and the tenant screen answer alike as hosts of the household page:
// the company settings and the contact finder of the screen's context, the owner's contact,
// name, fields and benefits from the screen's record, and the income totals. The screen adds
// what is its own: the owner's key, the wanted move-in, its changes and its save.
namespace household {

template <class Context, class Record>
class RecordHost : public HouseholdHost
{
public:
    RecordHost(const Context &context, const Record &record) : m_hostContext(context), m_hostRecord(record) {}

    data::Connection *connection() const override { return m_hostContext.connection; }
    QString login() const override { return m_hostContext.login; }
    int dateFormat() const override { return m_hostContext.dateFormat; }
    QVariant optionStyle() const override { return m_hostContext.gOption; }
    qint32 ownerContactId() const override { return m_hostRecord.Contact_ID; }
    QString ownerName() const override { return m_hostRecord.FirstName + QLatin1Char(' ') + m_hostRecord.LastName; }
    QVariant ownerValue(int row) const override { return ownerFieldValue(m_hostRecord, row); }
    Benefits ownerBenefits() const override { return benefitsOf(m_hostRecord); }
    qint32 findContact(QWidget *parent) override
    {
        return m_hostContext.findContact ? m_hostContext.findContact(parent) : -1;
    }

protected:
    // The totals from what is stored, counted from the date the screen's record starts the
    // amortisation on; a failure is reported under the screen's name.
    IncomeTotalTexts storedIncomeTotals(const QDate &referenceDate, bool hasDependants, bool ownerShown,
                                        qint32 contactId, const QString &screen)
    {
        if (!m_hostContext.connection)
            return {incomeTotalText(Currency()), incomeTotalText(Currency())};
        IncomeTotalsArgs args;
        args.referenceDate = referenceDate;
        args.applicantDeductible = m_hostContext.rentScales.deductibles.contains(m_hostRecord.MaritalStatus_ID);
        args.hasDependants = hasDependants;
        const auto [individual, all] =
            shownIncomeTotals(*m_hostContext.connection, ownerId(), m_hostRecord.Contact_ID, ownerShown, contactId, args,
                              m_hostContext.rentOptions, screen + QStringLiteral(".Calculate_IncomeTotals"));
        return {individual, all};
    }

private:
    const Context &m_hostContext;
    const Record &m_hostRecord;
};

}
