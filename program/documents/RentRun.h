#pragma once

#include "platform/types/Currency.h"

#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <optional>

namespace data { class Connection; class Recordset; }

// The month's rent run without a window: the period, the month's done flag, the stored rent
// lines, the calculation of the month's rents and their acceptance.
namespace documents {

// One rent line of the month, calculated or loaded from a stored rent.
struct RentCalcRecord
{
    qint32 ID = 0;
    QString RentNum;
    qint32 Tenant_ID = 0;
    qint32 Unit_ID = 0;
    qint32 PaymentType_ID = 0;
    qint32 Status = 0;
    QString TenantNumber;
    QString LastName;
    QString FirstName;
    QString Phone1;
    QString Name;               // the property
    qint32 PropID = 0;
    QString UnitNumber;
    QString PayType;
    Currency Amount;
    qint32 DueDay = 0;
    QDate RentDate;
    QDate DueDate;
    bool Paid = false;
    bool Printed = false;
    QString Comment;
    qint32 PayDay = 0;          // the plan's day of the automatic payment; 0 none
    QDate PayStart;
    QDate PayEnd;               // null: the plan has no end
    Currency PayAmount;
    bool SharedPlan = false;    // a line of a month its tenant moves in: one payment of the plan pays them all
    qint32 PrepaidUnit_ID = 0;  // with SharedPlan: the unit held on the month's last day, whose tenancy
                                // a surplus of the payment is prepaid to; 0: the line's own
};

// What the run takes from the company defaults row.
struct RentRunDefaults
{
    qint32 rentPay = 0;         // P_RentPay, the default rent payment type
    qint32 rentPrepay = 0;      // P_RentPrepay
    qint32 pdcPayment = 0;      // P_PDCPayment_ID
    qint32 papPayment = 0;      // P_PAPPayment_ID
    qint32 rentDays = 0;        // P_RentDays: from a rent's date to its due date
    QString bankCode;           // R_BaBank
    QVariant gOption;           // G_Option: codes or names in option texts

    static RentRunDefaults fromDefaults(const data::Recordset &defaults);
};

// The rent orders of the calculation; a stored order outside them reads as the default.
enum RentOrder { ByTenantNumber = 0, ByLastName = 1, ByPropertyUnit = 2 };
int validRentOrder(const QString &stored);

// First and last day of a month (1-12).
QDate monthFrom(int year, int month);
QDate monthTo(int year, int month);

// The date of a tenancy's rent of the month: the move-in in the move-in month, otherwise the
// due day (corrected in dueDay as below).
QDate monthRentDate(qint32 &dueDay, const QDate &moveIn, int year, int month);
// The date of a due day in the month; a day below 1 is first set to 1 in dueDay, and a day
// beyond the month's end falls on its last day.
QDate Return_RentDate(int year, int month, qint32 &dueDay);

// "January" to "December" by month number, whatever the workstation's language: the
// month columns of the done table.
QString monthColumn(int month);

// The month's done flag. No row for the year is not done; Failed leaves the reason in
// the connection's errors.
enum class MonthState { NotDone, Done, Failed };
MonthState rentsDone(data::Connection &connection, int year, int month);

// The month's lines as "sprRentsOneMonth" gives them, listing only what the month can still
// charge: a tenancy without its rent for the days it holds, with a rent in force. A tenant's
// stored rents of the month, accepted or single, stand as charged (they covered the days the
// tenant held a unit when they were stored): a tenancy moved into since is not listed beside
// them. False leaves the reason in the connection's errors and *lines as far as it got.
bool loadMonthRents(data::Connection &connection, int year, int month, const RentRunDefaults &defaults,
                    QVector<RentCalcRecord> *lines, const std::function<void(const QString &)> &progress = {});

// A tenancy due a rent for the month without a rent in force on one of its days, or a
// Current tenancy whose move-out has passed before the days it would owe.
struct MissingRent
{
    QString tenant;             // number and name
    QDate day;                  // the day without a rent, or the move-out
    bool movedOut = false;
};
QString missingRentText(const MissingRent &missing, int dateFormat);

// What a calculation leaves for the acceptance of its month: the state of the database it read
// and the lines it made from it, which stand for the month while the database stays in that
// state.
struct CalculatedMonth
{
    QString state;              // empty: the state could not be named, and the lines stand for nothing
    int year = 0;
    int month = 0;
    int order = ByTenantNumber;
    QDate today;
    RentRunDefaults defaults;
    QVector<RentCalcRecord> lines;
    QSet<QString> used;         // the month's rent numbers already used, as read with the lines

    bool stillHolds(const QString &now, int year, int month, const RentRunDefaults &defaults) const;
};

// The calculation of the month's rents; writes nothing. Tenancies whose rent number for the
// month is used already, or whose tenant has a stored rent of the month, get no line; the
// tenant's add-ons go on the line with the month's own number; *tenancies counts the tenancies due a rent. False
// after a failure, whose location is named in *failedAt and whose reason the connection's
// errors hold; *lines is then empty. A tenancy without a rent in force on a day it owes
// gets no line and is named in *missing, as is a Current tenancy that owes nothing because
// its move-out has passed. Every read sees one state of the database, which *calculated
// names for the acceptance. A tenancy whose rent and add-ons add up to more than an amount can
// hold (add-ons stored before typed amounts were limited) stops the calculation: it is named
// in *unheld, and false is returned with no lines.
bool calculateRents(data::Connection &connection, int year, int month, int order, const RentRunDefaults &defaults,
                    QVector<RentCalcRecord> *lines, QString *failedAt, int *tenancies = nullptr,
                    const std::function<void(const QString &)> &progress = {}, QVector<MissingRent> *missing = nullptr,
                    CalculatedMonth *calculated = nullptr, QStringList *unheld = nullptr);
// The box that names those tenancies, one a line.
QString unheldRentsText(const QStringList &tenancies);
inline const QString UnheldRentsTitle = QStringLiteral("Amount Too Large");

// A line its plan pays automatically whose plan amount is 0.00 or less: the acceptance makes
// no payment for it and names it, so that the plan gets mended.
struct UnpaidPlan
{
    QString tenant;             // number and name
    QString rentNumber;
    Currency amount;            // the plan's
};
QString unpaidPlanText(const UnpaidPlan &unpaid);
inline const QString UnpaidPlanTitle = QStringLiteral("No Automatic Payment");

// A tenancy whose line the acceptance stored otherwise than the calculation shown gave it,
// because the month changed in between: its line changed, came or went.
struct ChangedRent
{
    QString tenant;                         // number and name
    QString rentNumber;                     // the stored line's; a line that went, the calculated one's
    QString calculatedNumber;
    std::optional<Currency> calculated;     // none: the line came since the calculation
    std::optional<Currency> stored;         // none: the line went
    QString calculatedType;
    QString storedType;
    Currency calculatedPlan;                // the automatic payment's plan amount, of a line both calculated and stored
    Currency storedPlan;
};
QString changedRentText(const ChangedRent &changed);
inline const QString ChangedRentsTitle = QStringLiteral("Rents Changed Since Calculated");

// The acceptance's result.
enum class AcceptOutcome {
    Accepted,       // every line stored, the month done
    AlreadyDone,    // the month was accepted elsewhere meanwhile; nothing written
    Failed          // nothing written; *failedAt and the connection's errors say why
};

// Stores the month in one transaction that first claims it: the rents, the automatic
// payments of plan lines inside their plan (one for all the lines sharing a plan, paying them
// in the order of their numbers), their allocations, paid marks and surplus
// prepayments, and the month's done flag. The lines stored are the month as the rent rule
// gives it at the acceptance, read inside that transaction; the calculation's lines
// (*calculated) are taken for it only while the database is in the state they were made
// from. `lines` are the lines shown: once everything is stored they become the lines stored,
// with their IDs, paid marks and fallback payment types, and each tenancy whose line changed,
// came or went against them is named in *changed. A plan of 0.00 or less pays nothing: once
// accepted, its lines are named in *unpaid. A tenancy whose amounts add up to more than an
// amount can hold fails the acceptance with nothing written, named in *unheld.
AcceptOutcome acceptRents(data::Connection &connection, int year, int month, QVector<RentCalcRecord> &lines,
                          const RentRunDefaults &defaults, const QString &user, QString *failedAt,
                          const std::function<void(const QString &)> &progress = {},
                          QVector<UnpaidPlan> *unpaid = nullptr, const CalculatedMonth *calculated = nullptr,
                          QVector<ChangedRent> *changed = nullptr, QStringList *unheld = nullptr);

// The month as the report library takes it: "YYYYMM".
QString monthText(int year, int month);

// The calculated lines as the rents-before-accept report prints them: the rents the Accept
// will write, one row each.
data::Recordset rentsBeforeAccept(const QVector<RentCalcRecord> &lines);
// The month's rent invoices, as the invoice batch prints them.
bool rentInvoiceBatch(data::Connection &connection, int year, int month, data::Recordset *rows);

// The comments the run writes.
QString rentComment(const QDate &rentDate);
QString autoPaymentComment(const QString &rentNumber);
QString autoPrepaymentComment(const QString &rentNumber);

}
