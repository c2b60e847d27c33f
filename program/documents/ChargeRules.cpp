/*
 * Holds the rules and wording for entering charges, rents and credit notes, with the database
 * reads and writes that go with them. Checks that produce a text return an empty string when
 * nothing is wrong, so a caller can test the result and show it. For a rent, lookupTenancy fills a
 * TenancyInfo, proposeSingleRent turns it and a month into a RentProposal, and rentRuleText words
 * the outcome. Add-ons are loaded as text, checked as text and turned into amounts when they are
 * totalled or saved. Nothing is kept between calls: state travels in the arguments and on the
 * connection.
 */
#include "program/documents/ChargeRules.h"

#include "common/AmountEntry.h"
#include "common/StoredRents.h"
#include "common/DisplayHelpers.h"
#include "common/ProratedRent.h"
#include "common/TenantRent.h"
#include "platform/data/Command.h"
#include "platform/data/Connection.h"
#include "platform/data/Recordset.h"
#include "program/documents/DocumentWriters.h"
#include "program/documents/RentRun.h"

namespace documents {

namespace {

// Both the check in firstInvalidAddOn and the size of the stored parameter in saveAddOns use this
// limit, so an item that passes the check fits the parameter.
constexpr int AddOnItemSize = 50;

// Charge leaves the switch and shares the final return, so a value outside the enum is also named
// "Charge" and the function has a result on every path.
QString kindName(ChargeKind kind)
{
    switch (kind) {
    case ChargeKind::Rent:
        return QStringLiteral("Rent");
    case ChargeKind::CreditNote:
        return QStringLiteral("Credit Note");
    case ChargeKind::Charge:
        break;
    }
    return QStringLiteral("Charge");
}

// The kind is put into the text twice, and each item gets its own tab-indented line. Items bring
// their own leading dash, as in "- select a Charge Type".
QString missingText(const QString &kind, const QStringList &items)
{
    QString text = QStringLiteral("Before this %1 can be saved you must complete the following:").arg(kind) + CrLf
        + QLatin1Char('\n');
    for (const QString &item : items)
        text += QLatin1Char('\t') + item + CrLf;
    return text + CrLf + QStringLiteral("When the all required information has been entered you can") + CrLf
        + QStringLiteral("successfully save the %1. Information that needs to be added").arg(kind) + CrLf
        + QStringLiteral("is labeled in red.");
}

// The standalone form is the one a language uses for a month named without a day. For 15 March
// 2024 an English locale gives "March 2024"; the day is dropped.
QString monthYear(const QDate &date, const QLocale &locale)
{
    return locale.standaloneMonthName(date.month(), QLocale::LongFormat) + QLatin1Char(' ') + QString::number(date.year());
}

}

// Sets just what differs from the defaults of KindLayout, so a flag or optionKind not named under
// a kind keeps its default. A credit note, for example, gets dueLabel but leaves dueShown as it
// was. The amount label is also used by amountRefusal, so changing it here changes that message
// too.
KindLayout kindLayout(ChargeKind kind)
{
    KindLayout k;
    k.caption = kindName(kind);
    switch (kind) {
    case ChargeKind::Charge:
        k.dateLabel = QStringLiteral("Charge Date");
        k.dueLabel = QStringLiteral("Due Date");
        k.amountLabel = QStringLiteral("Charge Amount");
        k.typeLabel = QStringLiteral("Charge Type");
        k.numberLabel = QStringLiteral("Charge Number");
        k.dueShown = k.typeShown = k.dateBoxes = k.dueBoxes = true;
        k.optionKind = 20;
        break;
    case ChargeKind::Rent:
        k.dateLabel = QStringLiteral("Rent Month");
        k.dueLabel = QStringLiteral("Rent Year");
        k.amountLabel = QStringLiteral("Rent Amount");
        k.typeLabel = QStringLiteral("Rent Payment Type");
        k.numberLabel = QStringLiteral("Rent Number");
        k.dueShown = k.typeShown = k.monthLists = k.rentLabel = true;
        k.optionKind = 14;
        break;
    case ChargeKind::CreditNote:
        k.dateLabel = QStringLiteral("Credit Note Date");
        k.dueLabel = QStringLiteral("Due Date");
        k.amountLabel = QStringLiteral("Credit Note Amount");
        k.typeLabel = QStringLiteral("Credit Note Type");
        k.numberLabel = QStringLiteral("Credit Note Number");
        k.dateBoxes = true;
        break;
    }
    return k;
}

// Rent and the other two kinds differ in the second opener: a rent refreshes the rent run, a
// charge or credit note the transactions. The tenant caller is refreshed for every kind.
bool refreshesOpener(int callerCode, ChargeKind kind)
{
    if (kind == ChargeKind::Rent)
        return callerCode == CallerTenant || callerCode == CallerRentRun;
    return callerCode == CallerTenant || callerCode == CallerTransactions;
}

// Gathers all gaps before building the text, so one message names both the number and the type
// when both are missing.
QString missingChargeInfo(bool numberMissing, bool typeMissing)
{
    QStringList items;
    if (numberMissing)
        items << QStringLiteral("- enter a valid Charge Number");
    if (typeMissing)
        items << QStringLiteral("- select a Charge Type");
    return items.isEmpty() ? QString() : missingText(QStringLiteral("Charge"), items);
}

QString missingCreditNoteInfo(bool numberMissing)
{
    return numberMissing ? missingText(QStringLiteral("Credit Note"), {QStringLiteral("- enter a valid Credit Note Number")})
                         : QString();
}

// The message names the amount by the label kindLayout gives the kind, such as "Rent Amount".
QString amountRefusal(ChargeKind kind, Currency amount)
{
    if (AmountEntry::aboveZero(amount))
        return QString();
    return AmountEntry::notAboveZeroText(kindLayout(kind).amountLabel);
}

QString duplicateNumberText(ChargeKind kind)
{
    const QString name = kindName(kind);
    return QStringLiteral("The entered %1 Number already exists.").arg(name) + CrLf
        + QStringLiteral("Please re-enter a unique %1 Number.").arg(name);
}

QString invalidTenantText()
{
    return QStringLiteral("The entered Tenant number is not valid.") + CrLf
        + QStringLiteral("Please re-enter the number or use the finder.");
}

QString rentExistsText()
{
    return QStringLiteral("The current Rent already exists for the selected") + CrLf
        + QStringLiteral("Tenant, month and year. Please select a month and") + CrLf
        + QStringLiteral("year in which the current Tenant does not have a") + CrLf + QStringLiteral("Rent created.");
}


QString invalidDateText()
{
    return QStringLiteral("The date as entered is invalid.") + CrLf + QStringLiteral("Please re-enter the date.");
}

QString noMonthText()
{
    return QStringLiteral("Please select the Rent Month and Rent Year") + CrLf
        + QStringLiteral("before the Rent is saved.");
}

QString saveQuestionTitle(ChargeKind kind)
{
    return QStringLiteral("Save ") + kindName(kind);
}

QString saveQuestionText(ChargeKind kind)
{
    return QStringLiteral("Do you want to save changes to the current %1?").arg(kindName(kind));
}

// Three lines in a fixed order: full name, property with unit, phone. A property "Oak Court" with
// unit "12" gives "Oak Court - 12".
QStringList TenancyInfo::lines() const
{
    return {firstName + QLatin1Char(' ') + lastName, propertyName + QStringLiteral(" - ") + unitNumber, phone};
}

namespace {

// Of the rows of a tenant's tenancies, the one in a unit on the day, where one is.
bool moveToTenancyHeldOn(data::Connection &connection, data::Recordset &rows, const QDate &day)
{
    // Must be read while the recordset stands on a row; lookupTenancy moves to the first one
    // before calling.
    const qint32 tenantId = rows[QStringLiteral("Tenant_ID")].toInt();
    QHash<quint64, tenancyrent::Facts> facts;
    if (!tenancyrent::readTenantFacts(connection, tenantId, &facts))
        return false;
    // The choice rests on all the tenant's tenancies, not just on the rows found, and the loop
    // then looks for the row of that unit.
    const qint32 held = tenancyrent::unitHeldOn(facts, tenantId, day);
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        if (rows[QStringLiteral("Tenant_ID")].toInt() == tenantId && rows[QStringLiteral("Unit_ID")].toInt() == held)
            return true;
    // The loop has run past the last row here. Going back to the first gives the caller a row to
    // read when none is held on the day; false is kept for a failed read of the facts.
    rows.moveFirst();
    return true;
}

}

// Looks up by the two ids when both are at least 1, otherwise by tenant number. The info argument
// is written only when the result is Found, so after Failed or NotFound the caller still has its
// former values.
Lookup lookupTenancy(data::Connection &connection, qint32 tenantId, qint32 unitId, const QString &tenantNumber,
                     TenancyInfo *info, TenancyFor purpose, const QDate &today)
{
    const bool payment = purpose == TenancyFor::Payment;
    data::Command command(connection);
    const bool byNumber = tenantId < 1 || unitId < 1;
    if (byNumber) {
        command.setProcedure(payment ? QStringLiteral("sprRentNewTenantInfoNum") : QStringLiteral("sprTenantInfoNum"));
        command.appendText(QStringLiteral("TNum"), tenantNumber.trimmed(), 20);
    } else {
        command.setProcedure(payment ? QStringLiteral("sprRentNewTenantInfo") : QStringLiteral("sprTenantInfo"));
        command.appendInteger(QStringLiteral("TID"), tenantId);
        command.appendInteger(QStringLiteral("UID"), unitId);
    }
    data::Recordset rows;
    if (!command.execute(&rows))
        return Lookup::Failed;
    if (rows.isEmpty())
        return Lookup::NotFound;
    rows.moveFirst();
    // A number alone can match several tenancies, so the one held on the given day is preferred.
    // Ids already name the unit, and a single row leaves nothing to choose.
    if (byNumber && rows.recordCount() > 1 && !moveToTenancyHeldOn(connection, rows, today))
        return Lookup::Failed;
    const auto text = [&rows](const char *name) { return rows[QLatin1String(name)].toText().trimmed(); };
    TenancyInfo t;
    t.tenantId = rows[QStringLiteral("Tenant_ID")].toInt();
    t.unitId = rows[QStringLiteral("Unit_ID")].toInt();
    t.tenantNumber = text("TenantNumber");
    t.firstName = text("FirstName");
    t.lastName = text("LastName");
    t.propertyName = text("Name");
    t.unitNumber = text("UnitNumber");
    t.phone = text("Phone1");
    // For a payment only the identity and contact fields are filled. The due day, rent and dates
    // stay at their defaults, so this result is not enough for proposeRent.
    if (payment) {
        *info = t;
        return Lookup::Found;
    }
    t.dueDay = rows[QStringLiteral("DueDay")].toInt();
    t.paymentTypeId = rows[QStringLiteral("PaymentType_ID")].toInt();
    t.marketRent = rows[QStringLiteral("IsMarketRent")].toFlag();
    t.rent = rows[QStringLiteral("Rent")].toCurrency();
    // Rent is owed from the move-in the tenant screen shows, as in the rent run.
    t.startDate = rows[QStringLiteral("MoveIn")].toDate();
    t.responsibilityDate = rows[QStringLiteral("ResponsibilityDate")].toDate();
    *info = t;
    return Lookup::Found;
}

// Returns an empty string when the month may be charged. The first and last months count even when
// only partly covered: with a start of 15 March and responsibility until 10 May, March passes
// because 15 March is not after 31 March, and May passes because 10 May is not before 1 May.
// February and June are refused.
QString rentMonthRefusal(const QDate &start, const QDate &responsibility, const QDate &from, const QDate &to,
                         const QLocale &locale)
{
    // An unset start date sets no lower limit.
    const bool started = !start.isValid() || start <= to;
    if (!responsibility.isValid()) {
        if (started)
            return QString();
        // The start is valid here, since an invalid one would have counted as started, so it can
        // be named in the text.
        return QStringLiteral("The Tenant is not responsible for rent within") + CrLf
            + QStringLiteral("the selected Month and Year. Please select") + CrLf + monthYear(start, locale)
            + QStringLiteral(" or any month after that.");
    }
    if (started && responsibility >= from)
        return QString();
    const QString startText = start.isValid() ? monthYear(start, locale) : QString();
    return QStringLiteral("The Tenant is not responsible for rent within the") + CrLf
        + QStringLiteral("selected Month and Year. Please select a month") + CrLf + QStringLiteral("on or between ")
        + startText + QStringLiteral(" and ") + CrLf + monthYear(responsibility, locale) + QLatin1Char('.');
}

// Combines dates and amount without touching the database. Place and divided are not set here;
// proposeSingleRent adds them.
RentProposal proposeRent(const tenancyrent::MonthRent &owed, const TenancyInfo &info, int year, int month,
                         qint32 rentDays)
{
    RentProposal p;
    const QDate from = monthFrom(year, month), to = monthTo(year, month);
    const auto inMonth = [&](const QDate &d) { return d.isValid() && d >= from && d <= to; };
    // The start is tested first, so a tenancy that begins and ends within the same month is
    // reported as FirstMonth.
    p.rule = inMonth(info.startDate) ? RentProposal::FirstMonth
        : inMonth(info.responsibilityDate) ? RentProposal::LastMonth
                                           : RentProposal::FullMonth;
    qint32 dueDay = info.dueDay;
    p.rentDate = monthRentDate(dueDay, info.startDate, year, month);
    // Counted in calendar days: a rent date of 1 March with rentDays 5 falls due on 6 March.
    p.dueDate = p.rentDate.addDays(rentDays);
    // Either the day without a rent or the amount is filled, not both. In any other state both
    // keep their defaults, so callers should not take the amount as owed without looking at
    // noRentOn.
    if (owed.state == tenancyrent::MonthRent::NoRentInForce)
        p.noRentOn = owed.missingDay;
    else if (owed.state == tenancyrent::MonthRent::Owed)
        p.amount = owed.amount;
    return p;
}

// Reads all the tenant's tenancies rather than the one concerned, because the place in the month
// and whether the month is divided depend on the others too. On false the proposal is untouched.
bool proposeSingleRent(data::Connection &connection, const TenancyInfo &info, int year, int month, qint32 rentDays,
                       RentProposal *proposal)
{
    QHash<quint64, tenancyrent::Facts> tenancies;
    ProratedTable table;
    if (!tenancyrent::readTenantFacts(connection, info.tenantId, &tenancies) || !table.load(connection))
        return false;
    // A tenancy that is not among those read gives default facts rather than an error.
    const tenancyrent::Facts facts = tenancies.value(tenancyrent::tenancyKey(info.tenantId, info.unitId));
    *proposal = proposeRent(tenancyrent::rentForMonth(facts, year, month, QDate::currentDate(), table), info, year,
                            month, rentDays);
    // Place and divided are set after the whole proposal has been assigned; set earlier, they
    // would be overwritten.
    proposal->place = tenancyrent::placeInMonth(tenancies, info.tenantId, info.unitId, year, month);
    proposal->divided = tenancyrent::monthDivided(tenancies, info.tenantId, year, month);
    return true;
}

// Writes the number in every case, even when the result says it is taken or could not be checked.
NumberUse singleRentNumber(data::Connection &connection, const QString &tenantNumber, const QDate &month, int place,
                           QString *number)
{
    *number = RentNumber(tenantNumber, month, place);
    const NumberUse use = rentNumberUse(connection, *number);
    // A number that is not free, or a place of 1 or less, is settled by the first check. Only a
    // free number for a later place goes on to the month's state.
    if (use != NumberUse::Free || place <= 1)
        return use;
    // Once the month is done, a later place also depends on the number built without a place: the
    // use of that one is returned, while the caller's number keeps its place.
    switch (rentsDone(connection, month.year(), month.month())) {
    case MonthState::Done:
        return rentNumberUse(connection, RentNumber(tenantNumber, month));
    case MonthState::Failed:
        return NumberUse::Failed;
    case MonthState::NotDone:
        break;
    }
    return use;
}

// The date shown follows the rule chosen in proposeRent: the start for FirstMonth, the
// responsibility date for LastMonth, none for a full month.
QString rentRuleText(const RentProposal &proposal, const TenancyInfo &info, int dateFormat, const QLocale &locale)
{
    switch (proposal.rule) {
    case RentProposal::FirstMonth:
        return QStringLiteral("Rent starting ") + Display_Date(QVariant(info.startDate), dateFormat, locale) + QLatin1Char('.');
    case RentProposal::LastMonth:
        return QStringLiteral("Rent until ") + Display_Date(QVariant(info.responsibilityDate), dateFormat, locale)
            + QLatin1Char('.');
    case RentProposal::FullMonth:
        break;
    }
    return QStringLiteral("Full month's rent.");
}

// Checking, totalling and saving add-ons all read amounts through here, so a text accepted by the
// check is read the same way when it is stored.
std::optional<Currency> typedAmount(const QString &text, const QLocale &locale)
{
    return Remove_Commas(text, locale);
}

// The caller's rows are cleared only after the query has succeeded, so a failed read leaves the
// list as it was.
bool loadAddOns(data::Connection &connection, qint32 tenantId, QVector<RentAddOn> *rows)
{
    data::Command command(connection);
    command.setProcedure(QStringLiteral("sprRentDetailTenID"));
    command.appendInteger(QStringLiteral("TENID"), tenantId);
    data::Recordset result;
    if (!command.execute(&result))
        return false;
    rows->clear();
    const QLocale locale;
    for (result.moveFirst(); !result.eof(); result.moveNext()) {
        RentAddOn row;
        row.id = result[QStringLiteral("RentDetID")].toInt();
        row.item = result[QStringLiteral("ChargeTypeName")].toText().trimmed();
        row.amountText = result[QStringLiteral("Amount")].toCurrency().toCurrencyString(locale);
        rows->append(row);
    }
    return true;
}

// Returns the index of the first bad row, or -1 when all are good, so 0 means a bad first row and
// must not be read as success. Lengths are measured after trimming: 50 characters pass, 51 do not.
int firstInvalidAddOn(const QVector<RentAddOn> &rows, const QLocale &locale)
{
    for (int i = 0; i < rows.size(); ++i) {
        const RentAddOn &r = rows.at(i);
        if (r.item.trimmed().isEmpty() || r.item.trimmed().size() > AddOnItemSize || r.amountText.trimmed().isEmpty()
            || !typedAmount(r.amountText, locale))
            return i;
    }
    return -1;
}

// Blank and unreadable texts are left out instead of failing, so a total can be shown while a row
// is still being typed: "100.00", an empty text and "25.50" give 125.50 in an English locale.
Currency addOnTotal(const QStringList &amountTexts, const QLocale &locale)
{
    Currency total;
    for (const QString &text : amountTexts) {
        if (text.trimmed().isEmpty())
            continue;
        if (const auto amount = typedAmount(text, locale))
            total += *amount;
    }
    return total;
}

// Stores all rows or reports failure: the commit is reached only when each row has succeeded. An
// id of 0 marks a new row, which is inserted and gets its key from the output parameter; other
// rows are updated by id.
bool saveAddOns(data::Connection &connection, qint32 tenantId, QVector<RentAddOn> &rows, const QLocale &locale)
{
    // This check comes before anything is written, and it is what allows the amount to be
    // dereferenced below without another test.
    if (firstInvalidAddOn(rows, locale) >= 0)
        return false;
    data::Transaction transaction(connection);
    QVector<qint32> keys;
    for (const RentAddOn &row : rows) {
        data::Command command(connection);
        command.setProcedure(row.id ? QStringLiteral("updRentDetail") : QStringLiteral("insRentDetail"));
        command.appendInteger(QStringLiteral("TENID"), tenantId);
        command.appendText(QStringLiteral("Item"), row.item.trimmed(), AddOnItemSize);
        command.appendCurrency(QStringLiteral("Amt"), *typedAmount(row.amountText, locale));
        if (row.id)
            command.appendInteger(QStringLiteral("RDID"), row.id);
        else
            command.appendOutput(QStringLiteral("RDID"), data::DataType::Integer);
        int affected = 0;
        if (!command.execute(nullptr, &affected))
            return false;
        // An update that matches no row still executes without error, so the affected count is
        // compared as well. The added error gives the caller a reason to show, as the command
        // itself reported none.
        if (row.id && affected != 1) {
            connection.errors().add({QStringLiteral("The rent add-on to change was not found."), QStringLiteral("Tenmora"),
                                     data::GenericFailure, QString(), 0});
            return false;
        }
        // One key is added per row in row order, old or new, so the index loop after the commit
        // can pair them.
        keys << (row.id ? row.id : command.parameter(QStringLiteral("RDID"))->toInt());
    }
    if (!transaction.commit())
        return false;
    // Keys are taken only once everything is stored, so a failed save inserts nothing twice.
    for (int i = 0; i < rows.size(); ++i)
        rows[i].id = keys.at(i);
    return true;
}

// True means the command ran; unlike saveAddOns, it does not look at how many rows were affected.
bool deleteAddOn(data::Connection &connection, qint32 id)
{
    data::Command command(connection);
    command.setProcedure(QStringLiteral("delRentDetail"));
    command.appendInteger(QStringLiteral("RDID"), id);
    return command.execute();
}

QString invalidAddOnText()
{
    return QStringLiteral("An invalid entry has been detected.") + CrLf
        + QStringLiteral("Please correct the invalid entry and try saving again.");
}

QString saveConfirmationText()
{
    return QStringLiteral("The data has been modified.") + CrLf + QStringLiteral("Would you like to save the information?");
}

}
