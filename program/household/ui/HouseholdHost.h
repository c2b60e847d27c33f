#pragma once

#include "program/household/HouseholdFields.h"

#include <QDate>
#include <QString>
#include <QVariant>

class QWidget;
namespace data { class Connection; }

// What the household page asks of the screen that shows it: the applicant screen for an
// applicant, the tenant screen for a tenant. The owner is the person the household belongs
// to, shown in category 0 and in row 0 of the Income category.
namespace household {

struct IncomeTotalTexts
{
    QString individual;
    QString all;
};

class HouseholdHost
{
public:
    virtual ~HouseholdHost() = default;

    virtual data::Connection *connection() const = 0;
    virtual QString login() const = 0;
    virtual int dateFormat() const = 0;                // the company's G_DateFormat
    virtual QVariant optionStyle() const = 0;          // G_Option: codes or names in lists

    // The key written into the members' owner column; 0 while the owner is not stored.
    virtual qint32 ownerId() const = 0;
    virtual qint32 ownerContactId() const = 0;
    virtual QString ownerName() const = 0;
    // The date a new co-applicant or dependant moves in, before today's rule applies.
    virtual QDate wantedMoveIn() const = 0;

    // Category 0: the value of a row of the description's owner rows, and its change, which
    // the screen keeps until its own save.
    virtual QVariant ownerValue(int row) const = 0;
    virtual void setOwnerValue(int row, const QVariant &value) = 0;
    virtual Benefits ownerBenefits() const = 0;
    virtual void setOwnerBenefits(const Benefits &benefits) = 0;
    // Stores the owner through the screen's own save, so that a new owner gets its key;
    // false when the save was refused or failed.
    virtual bool saveOwner() = 0;

    // The page holds a change (true) or has written all it held (false): the screen's Save
    // button and save question follow this.
    virtual void householdChanged(bool pending) = 0;

    // The monthly totals as shown, for the person whose incomes are shown (the owner when
    // ownerShown, else the member with that contact), from what is stored.
    virtual IncomeTotalTexts incomeTotals(bool ownerShown, qint32 contactId) = 0;

    // The contact finder: the chosen contact's key, or 0 or less when none was chosen.
    virtual qint32 findContact(QWidget *parent) = 0;

    // The question asked before a member is given a move-out date; empty where none is asked.
    virtual QString moveOutQuestion(const QString &memberName, const QDate &moveOut) const
    {
        Q_UNUSED(memberName);
        Q_UNUSED(moveOut);
        return {};
    }
};

}
