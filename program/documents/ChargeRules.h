#pragma once

#include "common/AmountEntry.h"
#include "common/TenantRent.h"
#include "program/documents/DocumentRecords.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <QVariant>
#include <QVector>

class ProratedTable;
namespace data { class Connection; }

// The rules of the charge screen and the rent add-ons screen, without a window.
namespace documents {

// The line break of every box text.
inline const QString CrLf = QStringLiteral("\r\n");

// The kind of document the charge screen enters, as its option buttons number them.
enum class ChargeKind { Charge = 0, Rent = 1, CreditNote = 2 };

// What the screen shows for a kind.
struct KindLayout
{
    QString caption;
    QString dateLabel;          // lblCharge(1)
    QString dueLabel;           // lblCharge(2)
    QString amountLabel;        // lblCharge(3)
    QString typeLabel;          // lblCharge(4)
    QString numberLabel;        // lblCharge(5)
    bool dueShown = false;
    bool typeShown = false;
    bool dateBoxes = false;     // the document date box and its calendar button
    bool dueBoxes = false;
    bool monthLists = false;    // the rent month and year lists
    bool rentLabel = false;
    qint32 optionKind = 0;      // the type list's option kind; 0 keeps the list as it is
};
KindLayout kindLayout(ChargeKind kind);

// Who opened the charge screen, and so whom a save tells to refresh.
enum CallerForm { CallerNone = 0, CallerTenant = 6, CallerTransactions = 8, CallerRentRun = 11 };
// The refresh code a save leaves on its opener.
constexpr qint32 RefreshSaved = 10;
// Whether a save refreshes the opener of that caller code, for that kind.
bool refreshesOpener(int callerCode, ChargeKind kind);

// The required-information check of a charge or credit note: the box text when something
// is missing, empty when the document may be saved.
QString missingChargeInfo(bool numberMissing, bool typeMissing);
QString missingCreditNoteInfo(bool numberMissing);
inline const QString RequiredTitle = QStringLiteral("Required Information Missing");

QString duplicateNumberText(ChargeKind kind);
// A rent, charge or credit note of 0.00 or less says nothing a ledger can hold: the box text
// naming the amount field when the amount is refused, empty when it may be kept.
QString amountRefusal(ChargeKind kind, Currency amount);
inline const QString &InvalidAmountTitle = AmountEntry::NotAboveZeroTitle;
QString invalidTenantText();
QString rentExistsText();
inline const QString RentExistsTitle = QStringLiteral("Rent Already Exists.");
inline const QString InvalidEntryTitle = QStringLiteral("Invalid Entry");
inline const QString InvalidRentMonthTitle = QStringLiteral("Invalid Rent Month");
QString invalidDateText();
QString noMonthText();
// The close question of a kind: title and text.
QString saveQuestionTitle(ChargeKind kind);
QString saveQuestionText(ChargeKind kind);

// One tenancy as the tenant lookups give it.
struct TenancyInfo
{
    qint32 tenantId = 0;
    qint32 unitId = 0;
    QString tenantNumber;
    QString firstName;
    QString lastName;
    QString propertyName;
    QString unitNumber;
    QString phone;
    qint32 dueDay = 0;
    qint32 paymentTypeId = 0;
    bool marketRent = false;
    Currency rent;              // the tenancy's own rent field
    QDate startDate;            // the move-in: the first day rent is owed
    QDate responsibilityDate;   // null: no end
    // The three lines the screen shows beside the tenant number.
    QStringList lines() const;
};
enum class Lookup { Found, NotFound, Failed };
// Which screen asks: a payment's lookup gives only who pays and for which unit, so the
// rent fields of the info stay empty.
enum class TenancyFor { Charge, Payment };
// By both IDs when both are above 0, otherwise by the tenant number: the tenant's tenancy that
// holds a unit on today (tenancyrent::unitHeldOn), or, when none does, the procedure's first row.
Lookup lookupTenancy(data::Connection &connection, qint32 tenantId, qint32 unitId, const QString &tenantNumber,
                     TenancyInfo *info, TenancyFor purpose = TenancyFor::Charge,
                     const QDate &today = QDate::currentDate());

// The month check of a single rent: empty when the tenant owes rent in the month
// from..to, otherwise the text of the refusal.
QString rentMonthRefusal(const QDate &start, const QDate &responsibility, const QDate &from, const QDate &to,
                         const QLocale &locale = QLocale());

// The rent proposed for a month and how it came about.
struct RentProposal
{
    enum Rule { FirstMonth, LastMonth, FullMonth } rule = FullMonth;
    QDate rentDate;
    QDate dueDate;
    Currency amount;            // before the add-ons
    QDate noRentOn;             // valid: no rent in force on that day, nothing proposed
    int place = 1;              // which of its tenant's tenancies of the month it is: its number
    bool divided = false;       // a move divides the tenant's month: a rent stands for this tenancy's days only
};
// The single rent of a month: what the rent run charges for it, before the add-ons.
RentProposal proposeRent(const tenancyrent::MonthRent &owed, const TenancyInfo &info, int year, int month,
                         qint32 rentDays);
// The same read for the tenancy; false leaves the reason in the connection's errors.
bool proposeSingleRent(data::Connection &connection, const TenancyInfo &info, int year, int month, qint32 rentDays,
                       RentProposal *proposal);
// The number a single rent of the month is saved under: the tenancy's own (the month's, with
// "-2" for the tenancy moved into), and whether it is taken. In an accepted month the tenant's
// rent stands for the days of a tenancy moved into since: that one counts as taken too, so it
// is not charged again. Failed leaves the reason in the connection's errors.
enum class NumberUse;
NumberUse singleRentNumber(data::Connection &connection, const QString &tenantNumber, const QDate &month, int place,
                           QString *number);
// The label beside the rent amount.
QString rentRuleText(const RentProposal &proposal, const TenancyInfo &info, int dateFormat,
                     const QLocale &locale = QLocale());

// A typed amount: nullopt for text that is no amount.
std::optional<Currency> typedAmount(const QString &text, const QLocale &locale = QLocale());

// One rent add-on row of a tenant. An ID of 0 is a row not yet stored.
struct RentAddOn
{
    qint32 id = 0;
    QString item;
    QString amountText;
};
// The tenant's add-ons in the order they were entered.
bool loadAddOns(data::Connection &connection, qint32 tenantId, QVector<RentAddOn> *rows);
// The first row without an item or an amount, or with an amount that is no amount; -1 when
// every row is complete.
int firstInvalidAddOn(const QVector<RentAddOn> &rows, const QLocale &locale = QLocale());
// The total of the amounts that are not blank; text that is no amount counts 0.
Currency addOnTotal(const QStringList &amountTexts, const QLocale &locale = QLocale());
// Writes every row in one transaction, new rows taking their keys; nothing is written when
// a row is incomplete or a write fails (false, the reason on the connection).
bool saveAddOns(data::Connection &connection, qint32 tenantId, QVector<RentAddOn> &rows,
                const QLocale &locale = QLocale());
bool deleteAddOn(data::Connection &connection, qint32 id);
inline const QString SaveConfirmationTitle = QStringLiteral("Save Confirmation");
QString invalidAddOnText();
QString saveConfirmationText();

}
