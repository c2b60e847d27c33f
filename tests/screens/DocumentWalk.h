#pragma once

#include <QList>
#include <QString>

class QAbstractButton;
class QWidget;

namespace data {
class Connection;
}

// The windows that enter a tenant's documents open on a new, empty entry: what the user needs
// first is given to them, and what a save stored is read from the company database, for the
// walk over every window of the screen table.
namespace walk {

struct Typed;
enum class Kind;

// What the company needs before such a window can save (charge types to choose from, an
// applicant's open offer).
bool seedDocuments(data::Connection &c, const QString &screen);
// An applicant on the wait list with an open offer on a unit of its own property; the applicant
// given (by ID), or a new one.
bool seedOffer(data::Connection &c, int applicantId = 0);
// The walk's tenant and its unit, 0 where the company has none.
struct SeededTenancy
{
    int tenantId = 0;
    int unitId = 0;
};
SeededTenancy seededTenancy(data::Connection &c);
// The walk's tenant has a credit note not yet applied, as its details window edits one.
bool seedCreditNote(data::Connection &c);
// The walk's tenant owes a rent, and the rest of a payment becomes a numbered prepayment.
bool seedOwedRent(data::Connection &c);
// A tenancy in place for years, so every month has a rent to run.
bool seedRentMonths(data::Connection &c);
// The tenant's rent add-ons window has one to type an amount in (a charge type the finder lists,
// and a rent detail row of the walk's tenant); true for any other window.
bool seedAddOns(data::Connection &c, const QString &screen);
// The buttons a window without a Save stores by, in the order the user presses them (the rent
// run's Calc Rents, then Accept); empty for any other window.
QList<QAbstractButton *> storingButtons(QWidget &form, const QString &screen);
// The window opened on a new entry is given what the user gives it before typing: the seeded
// tenant and a charge type; for the payment's grid, a payment on the tenant's owed rent, its
// row ticked where the kind is typed into an applied amount. False when the window is none of these.
bool startDocument(QWidget &form, const QString &screen, Kind kind);
// The window moves a tenancy to another unit.
bool movesTenancies(const QString &screen);
// A unit free to move into, beside the walk's tenancy; the name of its property, empty when none.
QString seedFreeUnit(data::Connection &c);
// A window that moves a tenancy is given the seeded tenant and the free unit, typed in and
// chosen as the user does, so its move-in date is open; false when it moves none.
bool chooseDestination(QWidget &form, const QString &property);
// The window's saves are read back from the database, not by opening it again.
bool storesDocuments(const QString &screen);
// What the last document (or the tenancy moved) the window saved holds where `typed` was typed,
// as readBack() gives it.
QString storedDocument(data::Connection &c, const QString &screen, const Typed &typed);

}
