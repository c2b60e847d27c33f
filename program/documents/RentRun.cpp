#include "program/documents/RentRun.h"

#include "common/AmountEntry.h"
#include "common/DisplayHelpers.h"
#include "common/OptionLists.h"
#include "common/ProratedRent.h"
#include "common/StoredRents.h"
#include "common/TenantRent.h"
#include "platform/data/Command.h"
#include "platform/data/Connection.h"
#include "platform/data/Recordset.h"
#include "platform/data/LockingTransaction.h"
#include "platform/data/SnapshotTransaction.h"
#include "program/documents/DocumentRecords.h"
#include "program/documents/DocumentWriters.h"

#include <QHash>
#include <QLocale>
#include <QMap>
#include <QSet>
#include <algorithm>
#include <optional>

namespace documents {

namespace {

constexpr qint32 PaymentTypeKind = 14;
// The tenancy status the run reads as Current.
constexpr int CurrentStatus = 0;

using tenancyrent::tenancyKey;

bool inPeriod(const QDate &date, const QDate &from, const QDate &to)
{
    return date.isValid() && date >= from && date <= to;
}

void say(const std::function<void(const QString &)> &progress, const QString &text)
{
    if (progress)
        progress(text);
}

struct Plan
{
    qint32 paymentTypeId = 0;
    QString code;
    qint32 dueDay = 0;
    Currency amount;
    qint32 payDay = 0;
    QDate payStart;
    QDate payEnd;
    // From the earliest start to the latest end of the tenancy's automatic rows in force in the
    // month (invalid: open): a tenant moved away and back has its plan cut in two there.
    QDate automaticStart;
    QDate automaticEnd;
};

bool isAutomatic(const RentRunDefaults &defaults, qint32 paymentTypeId)
{
    return paymentTypeId != 0 && (paymentTypeId == defaults.pdcPayment || paymentTypeId == defaults.papPayment);
}

// The plans in force for the month, the first row of each tenancy; one read for the run.
bool readPlans(data::Connection &connection, const QDate &from, const RentRunDefaults &defaults,
               QHash<quint64, Plan> *plans)
{
    data::Command command(connection);
    command.setProcedure(QStringLiteral("sprRentsOneMonthCalcPayment"));
    command.appendInteger(QStringLiteral("TID"), 0);
    command.appendInteger(QStringLiteral("UID"), 0);
    command.appendDate(QStringLiteral("From"), from);
    data::Recordset rows;
    if (!command.execute(&rows))
        return false;
    const int tenant = rows.indexOf(QStringLiteral("Tenant_ID")), unit = rows.indexOf(QStringLiteral("Unit_ID"));
    const int type = rows.indexOf(QStringLiteral("PaymentType_ID")), code = rows.indexOf(QStringLiteral("Code"));
    const int dueDay = rows.indexOf(QStringLiteral("DueDay")), amount = rows.indexOf(QStringLiteral("Amount"));
    const int payDay = rows.indexOf(QStringLiteral("PayDay")), start = rows.indexOf(QStringLiteral("PayStart"));
    const int end = rows.indexOf(QStringLiteral("PayEnd"));
    plans->reserve(rows.recordCount());
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        const quint64 key = tenancyKey(rows.field(tenant).toInt(), rows.field(unit).toInt());
        const auto known = plans->find(key);
        if (known != plans->end()) {
            // A later row of the tenancy widens only the span of its automatic rows.
            if (isAutomatic(defaults, known->paymentTypeId) && isAutomatic(defaults, rows.field(type).toInt())) {
                const QDate rowStart = rows.field(start).toDate(), rowEnd = rows.field(end).toDate();
                if (known->automaticStart.isValid() && (!rowStart.isValid() || rowStart < known->automaticStart))
                    known->automaticStart = rowStart;
                if (known->automaticEnd.isValid() && (!rowEnd.isValid() || rowEnd > known->automaticEnd))
                    known->automaticEnd = rowEnd;
            }
            continue;
        }
        Plan plan;
        plan.paymentTypeId = rows.field(type).toInt();
        plan.code = rows.field(code).toText().trimmed();
        plan.dueDay = rows.field(dueDay).toInt();
        plan.amount = rows.field(amount).toCurrency();
        plan.payDay = rows.field(payDay).toInt();
        plan.payStart = rows.field(start).toDate();
        plan.payEnd = rows.field(end).toDate();
        plan.automaticStart = plan.payStart;
        plan.automaticEnd = plan.payEnd;
        plans->insert(key, plan);
    }
    return true;
}

// Each tenant's add-ons are added up here, not by the server: a total that no amount can hold
// (rows stored before typed amounts were limited) leaves the tenant in *unheld for the run to name.
bool readAddOnTotals(data::Connection &connection, QHash<qint32, Currency> *totals, QSet<qint32> *unheld)
{
    bool ok = false;
    data::Recordset rows = connection.query(QStringLiteral("SELECT [TenantID], [Amount] FROM [RentDetail];"), {}, &ok);
    if (!ok)
        return false;
    const int tenant = rows.indexOf(QStringLiteral("TenantID")), amount = rows.indexOf(QStringLiteral("Amount"));
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        const qint32 id = rows.field(tenant).toInt();
        Currency &total = (*totals)[id];
        if (const auto sum = total.plus(rows.field(amount).toCurrency()))
            total = *sum;
        else
            unheld->insert(id);
    }
    return true;
}

enum class Claim { Claimed, AlreadyDone, Failed };

// The month is claimed first: a second workstation accepting it waits here and then finds it
// done. The year's row is added only where it is missing, so two first acceptances of a year
// do not clash on its key.
Claim claimMonth(data::Connection &connection, const QString &yearText, const QString &column)
{
    if (!connection.execute(QStringLiteral("INSERT INTO [RentsDone] ([PMYear]) VALUES (?) ON CONFLICT ([PMYear]) DO NOTHING;"),
                            {yearText}, nullptr))
        return Claim::Failed;
    int claimed = 0;
    if (!connection.execute(QStringLiteral("UPDATE [RentsDone] SET [%1] = 1 WHERE [PMYear] = ? AND COALESCE([%1], 0) = 0;")
                                .arg(column),
                            {yearText}, nullptr, &claimed))
        return Claim::Failed;
    return claimed == 1 ? Claim::Claimed : Claim::AlreadyDone;
}

// The line as the plan gives it: its payment type (the default one when the plan has none or
// ends before the month does), due day and automatic payment.
void takePlan(RentCalcRecord &line, const Plan *plan, const QDate &payStart, const QDate &payEnd,
              const RentRunDefaults &defaults, const QString &rentPayCode, const QDate &to)
{
    if (!plan) {
        line.PaymentType_ID = defaults.rentPay;
        line.PayType = rentPayCode;
        line.DueDay = 1;
        return;
    }
    const bool ended = payEnd.isValid() && payEnd < to;
    if (plan->paymentTypeId == 0 || ended) {
        line.PaymentType_ID = defaults.rentPay;
        line.PayType = rentPayCode;
    } else {
        line.PaymentType_ID = plan->paymentTypeId;
        line.PayType = plan->code;
    }
    line.PayAmount = line.PaymentType_ID == defaults.rentPay ? Currency() : plan->amount;
    line.PayDay = plan->payDay < 0 ? 0 : plan->payDay;
    line.PayStart = payStart;
    line.PayEnd = payEnd;
}

// One tenant's lines of a month in the order of their numbers: the month's own, "-2", "-3".
bool inNumberOrder(const RentCalcRecord &a, const RentCalcRecord &b)
{
    const QString x = a.RentNum.trimmed(), y = b.RentNum.trimmed();
    return x.size() != y.size() ? x.size() < y.size() : x < y;
}

// A tenant's lines of a month it moves in, in the order of their numbers.
QHash<qint32, QVector<int>> linesOfTenants(const QVector<RentCalcRecord> &lines, const QSet<qint32> &tenants)
{
    QHash<qint32, QVector<int>> of;
    for (int i = 0; i < lines.size(); ++i)
        if (tenants.contains(lines[i].Tenant_ID))
            of[lines[i].Tenant_ID].append(i);
    for (QVector<int> &group : of)
        std::sort(group.begin(), group.end(), [&](int x, int y) { return inNumberOrder(lines[x], lines[y]); });
    return of;
}

// In a month a tenant moves, one plan pays all its rents with one payment: the automatic plan
// of its first tenancy holding days of the month that has one, running from the earliest start
// to the latest end of their automatic plans (a move cuts a plan in two at the move-in, and a
// move back leaves a tenancy two rows of it), whether or not a stored rent stands for a
// tenancy's days. What the payment leaves over is prepaid to the tenancy holding a unit on the
// month's last day.
void shareMonthPlan(QVector<RentCalcRecord> &lines, const QSet<qint32> &movers,
                    const QHash<qint32, QMap<int, qint32>> &heldBy, const tenancyrent::Book &book,
                    const QHash<quint64, Plan> &plans, const RentRunDefaults &defaults, const QString &rentPayCode,
                    const QDate &to)
{
    const QHash<qint32, QVector<int>> groups = linesOfTenants(lines, movers);
    for (auto group = groups.constBegin(); group != groups.constEnd(); ++group) {
        const Plan *paying = nullptr;
        QDate start, end;
        bool anyOpenStart = false, anyOpenEnd = false;
        qint32 lastDayUnit = 0;
        for (const qint32 unit : heldBy.value(group.key())) {
            const quint64 key = tenancyKey(group.key(), unit);
            const auto facts = book.facts.constFind(key);
            if (facts != book.facts.constEnd() && tenancyrent::owesOn(*facts, to))
                lastDayUnit = unit;
            const auto plan = plans.constFind(key);
            if (plan == plans.constEnd() || !isAutomatic(defaults, plan->paymentTypeId))
                continue;
            if (!paying)
                paying = &plan.value();
            anyOpenStart = anyOpenStart || !plan->automaticStart.isValid();
            anyOpenEnd = anyOpenEnd || !plan->automaticEnd.isValid();
            if (!start.isValid() || plan->automaticStart < start)
                start = plan->automaticStart;
            if (!end.isValid() || plan->automaticEnd > end)
                end = plan->automaticEnd;
        }
        if (!paying)
            continue;
        for (const int i : *group) {
            takePlan(lines[i], paying, anyOpenStart ? QDate() : start, anyOpenEnd ? QDate() : end, defaults,
                     rentPayCode, to);
            lines[i].SharedPlan = true;
            lines[i].PrepaidUnit_ID = lastDayUnit;
        }
    }
}

// Takes `count` automatic numbers of one kind at once, as the inserts would have taken them
// one by one: the counter advanced under its row lock, the numbers before it handed out.
// Without a numbering row the documents get no number, as an insert without one would.
bool reserveNumbers(data::Connection &connection, const QString &counter, const QString &prefix, int count,
                    QStringList *numbers)
{
    numbers->clear();
    if (count <= 0)
        return true;
    if (!connection.execute(QStringLiteral("UPDATE [AutoNumber] SET [%1] = [%1] + ? WHERE [ID] = 1;").arg(counter),
                            {count}, nullptr))
        return false;
    bool ok = false;
    data::Recordset row = connection.query(
        QStringLiteral("SELECT [%1] AS [Prefix], [%2] AS [Next] FROM [AutoNumber] WHERE [ID] = 1;").arg(prefix, counter), {},
        &ok);
    if (!ok)
        return false;
    row.moveFirst();
    for (int i = 0; i < count; ++i)
        numbers->append(row.isEmpty() ? QString()
                                      : Format_AutoNumber(row[QStringLiteral("Prefix")].toText(),
                                                          row[QStringLiteral("Next")].toInt() - count + i));
    return true;
}

// The tenancy as the run names it: number and name.
QString tenantNamed(const RentCalcRecord &line)
{
    return line.TenantNumber + QLatin1Char(' ') + line.FirstName.trimmed() + QLatin1Char(' ') + line.LastName.trimmed();
}

bool fail(QString *failedAt, const QString &location)
{
    if (failedAt)
        *failedAt = location;
    return false;
}

}

RentRunDefaults RentRunDefaults::fromDefaults(const data::Recordset &defaults)
{
    RentRunDefaults d;
    if (defaults.isEmpty())
        return d;
    d.rentPay = defaults[QStringLiteral("P_RentPay")].toInt();
    d.rentPrepay = defaults[QStringLiteral("P_RentPrepay")].toInt();
    d.pdcPayment = defaults[QStringLiteral("P_PDCPayment_ID")].toInt();
    d.papPayment = defaults[QStringLiteral("P_PAPPayment_ID")].toInt();
    d.rentDays = defaults[QStringLiteral("P_RentDays")].toInt();
    d.bankCode = defaults[QStringLiteral("R_BaBank")].toText();
    d.gOption = defaults[QStringLiteral("G_Option")].value();
    return d;
}

int validRentOrder(const QString &stored)
{
    bool ok = false;
    const int order = stored.trimmed().toInt(&ok);
    return ok && order >= ByTenantNumber && order <= ByPropertyUnit ? order : ByPropertyUnit;
}

QDate monthRentDate(qint32 &dueDay, const QDate &moveIn, int year, int month)
{
    if (!isEmptyMoveDate(moveIn) && inPeriod(moveIn, monthFrom(year, month), monthTo(year, month)))
        return moveIn;
    return Return_RentDate(year, month, dueDay);
}

QString missingRentText(const MissingRent &missing, int dateFormat)
{
    const QString day = Display_Date(QVariant(missing.day), dateFormat);
    if (missing.movedOut)
        return QStringLiteral("%1 is Current but moved out on %2").arg(missing.tenant, day);
    return tenancyrent::noRentInForceText(missing.tenant, day);
}

QString unheldRentsText(const QStringList &tenancies)
{
    return QStringLiteral("The rent and rent add-ons of these tenants add up to more than an amount can hold, so "
                          "nothing was calculated or saved:\r\n")
        + tenancies.join(QStringLiteral("\r\n"))
        + QStringLiteral("\r\nPlease correct their rent add-ons and refresh the rents.");
}

QString unpaidPlanText(const UnpaidPlan &unpaid)
{
    return QStringLiteral("No automatic payment for %1 of %2: the payment plan's Amount is %3")
        .arg(unpaid.rentNumber.trimmed(), unpaid.tenant, unpaid.amount.toCurrencyString());
}

bool CalculatedMonth::stillHolds(const QString &now, int y, int m, const RentRunDefaults &d) const
{
    return !state.isEmpty() && state == now && year == y && month == m && today == QDate::currentDate()
        && defaults.rentPay == d.rentPay && defaults.rentPrepay == d.rentPrepay && defaults.pdcPayment == d.pdcPayment
        && defaults.papPayment == d.papPayment && defaults.rentDays == d.rentDays && defaults.bankCode == d.bankCode
        && defaults.gOption == d.gOption;
}

QString changedRentText(const ChangedRent &changed)
{
    const QString named = changed.rentNumber.trimmed() + QStringLiteral(" of ") + changed.tenant + QStringLiteral(": ");
    const auto amount = [&](const std::optional<Currency> &value, const QString &type) {
        QString text = value->toCurrencyString();
        if (changed.calculatedType != changed.storedType)
            text += QStringLiteral(" by ") + type.trimmed();
        return text;
    };
    if (!changed.calculated)
        return named + QStringLiteral("not calculated before, stored at ") + changed.stored->toCurrencyString();
    QString calculated = QStringLiteral("calculated ");
    if (changed.calculatedNumber.trimmed() != changed.rentNumber.trimmed())
        calculated += QStringLiteral("as ") + changed.calculatedNumber.trimmed() + QLatin1Char(' ');
    calculated += QStringLiteral("at ") + (changed.stored ? amount(changed.calculated, changed.calculatedType)
                                                          : changed.calculated->toCurrencyString());
    if (!changed.stored)
        return named + calculated + QStringLiteral(", not stored");
    QStringList parts;
    if (changed.calculatedNumber.trimmed() != changed.rentNumber.trimmed() || *changed.calculated != *changed.stored
        || changed.calculatedType != changed.storedType || changed.calculatedPlan == changed.storedPlan)
        parts << calculated + QStringLiteral(", stored at ") + amount(changed.stored, changed.storedType);
    // A line whose payment plan's amount alone changed names that amount, not the rent's.
    if (changed.calculatedPlan != changed.storedPlan)
        parts << QStringLiteral("the payment plan's Amount calculated at %1, stored at %2")
                     .arg(changed.calculatedPlan.toCurrencyString(), changed.storedPlan.toCurrencyString());
    return named + parts.join(QStringLiteral("; "));
}

QDate monthFrom(int year, int month)
{
    return QDate(year, month, 1);
}

QDate monthTo(int year, int month)
{
    return month == 12 ? QDate(year, 12, 31) : QDate(year, month + 1, 1).addDays(-1);
}

QDate Return_RentDate(int year, int month, qint32 &dueDay)
{
    if (dueDay < 1)
        dueDay = 1;
    const QDate first(year, month, 1);
    return QDate(year, month, qMin<int>(dueDay, first.daysInMonth()));
}

QString monthColumn(int month)
{
    static const char *const names[] = {"January", "February", "March", "April", "May", "June", "July",
                                        "August", "September", "October", "November", "December"};
    return month >= 1 && month <= 12 ? QLatin1String(names[month - 1]) : QString();
}

MonthState rentsDone(data::Connection &connection, int year, int month)
{
    bool ok = false;
    data::Recordset rows = connection.query(
        QStringLiteral("SELECT [%1] FROM [RentsDone] WHERE ([PMYear] = ?);").arg(monthColumn(month)),
        {QString::number(year)}, &ok);
    if (!ok)
        return MonthState::Failed;
    if (rows.isEmpty())
        return MonthState::NotDone;
    rows.moveFirst();
    return rows.field(0).toFlag() ? MonthState::Done : MonthState::NotDone;
}

bool loadMonthRents(data::Connection &connection, int year, int month, const RentRunDefaults &defaults,
                    QVector<RentCalcRecord> *lines, const std::function<void(const QString &)> &progress)
{
    lines->clear();
    data::Command command(connection);
    command.setProcedure(QStringLiteral("sprRentsOneMonth"));
    command.appendDate(QStringLiteral("DateFrom"), monthFrom(year, month));
    command.appendDate(QStringLiteral("DateTo"), monthTo(year, month));
    data::Recordset rows;
    if (!command.execute(&rows))
        return false;
    // Every tenancy's periods are read only when the month holds a line not yet charged.
    tenancyrent::Book book;
    bool bookRead = false;
    // A line not stored is listed only where no stored rent stands for its days.
    tenancyrent::StoredMonth stored;
    if (!stored.read(connection, monthFrom(year, month)))
        return false;
    lines->reserve(rows.recordCount());
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        RentCalcRecord line;
        line.ID = rows[QStringLiteral("ID")].toInt();
        line.RentNum = rows[QStringLiteral("RentNum")].toText();
        say(progress, QStringLiteral("Fetching Rent # ") + line.RentNum + QStringLiteral("..."));
        line.Tenant_ID = rows[QStringLiteral("Tenant_ID")].toInt();
        line.Unit_ID = rows[QStringLiteral("Unit_ID")].toInt();
        line.PaymentType_ID = rows[QStringLiteral("PaymentType_ID")].toInt();
        line.TenantNumber = rows[QStringLiteral("TenantNumber")].toText();
        line.FirstName = rows[QStringLiteral("FirstName")].toText();
        line.LastName = rows[QStringLiteral("LastName")].toText();
        line.Phone1 = rows[QStringLiteral("Phone1")].toText();
        line.PayType = rows[QStringLiteral("PayType")].toText().trimmed();
        if (line.ID != 0) {
            line.Amount = rows[QStringLiteral("Amount")].toCurrency();
        } else {
            if (!bookRead && !(bookRead = book.read(connection))) {
                lines->clear();
                return false;
            }
            // Only a line the month can still charge is listed: the days the tenancy holds,
            // with a rent in force, for which no stored rent stands.
            const int place = book.placeInMonth(line.Tenant_ID, line.Unit_ID, year, month);
            if (stored.stands(line.Tenant_ID, RentNumber(line.TenantNumber, monthFrom(year, month), place)))
                continue;
            const tenancyrent::MonthRent owed = book.forMonth(line.Tenant_ID, line.Unit_ID, year, month);
            if (owed.state != tenancyrent::MonthRent::Owed)
                continue;
            line.Amount = owed.amount;
        }
        line.Status = rows[QStringLiteral("Status")].toInt();
        line.DueDay = rows[QStringLiteral("DueDay")].toInt();
        line.RentDate = rows[QStringLiteral("RentDate")].toDate();
        if (!line.RentDate.isValid())
            line.RentDate = Return_RentDate(year, month, line.DueDay);
        line.DueDate = rows[QStringLiteral("DueDate")].toDate();
        if (!line.DueDate.isValid())
            line.DueDate = line.RentDate.addDays(defaults.rentDays);
        line.Name = rows[QStringLiteral("Name")].toText();
        line.PropID = rows[QStringLiteral("PropID")].toInt();
        line.Comment = rows[QStringLiteral("Comment")].toText();
        line.UnitNumber = rows[QStringLiteral("UnitNumber")].toText();
        line.Paid = rows[QStringLiteral("Paid")].toFlag();
        line.Printed = rows[QStringLiteral("Printed")].toFlag();
        lines->append(line);
    }
    return true;
}

QString monthText(int year, int month)
{
    return QString::number(year) + QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
}

data::Recordset rentsBeforeAccept(const QVector<RentCalcRecord> &lines)
{
    const QStringList names = {QStringLiteral("TenantNumber"), QStringLiteral("LastName"), QStringLiteral("FirstName"),
                               QStringLiteral("Phone1"), QStringLiteral("UnitNumber"), QStringLiteral("PropID"),
                               QStringLiteral("Name"), QStringLiteral("RentNum"), QStringLiteral("RentDate"),
                               QStringLiteral("DueDate"), QStringLiteral("Amount"), QStringLiteral("PaymentType_ID")};
    const QList<QMetaType> types = {QMetaType::fromType<QString>(), QMetaType::fromType<QString>(),
                                    QMetaType::fromType<QString>(), QMetaType::fromType<QString>(),
                                    QMetaType::fromType<QString>(), QMetaType::fromType<int>(),
                                    QMetaType::fromType<QString>(), QMetaType::fromType<QString>(),
                                    QMetaType::fromType<QDate>(), QMetaType::fromType<QDate>(),
                                    QMetaType::fromType<qlonglong>(), QMetaType::fromType<int>()};
    QList<QList<QVariant>> rows;
    rows.reserve(lines.size());
    for (const RentCalcRecord &line : lines)
        rows.append({line.TenantNumber, line.LastName, line.FirstName, line.Phone1, line.UnitNumber, line.PropID, line.Name,
                     line.RentNum, line.RentDate, line.DueDate, qlonglong(line.Amount.raw()), line.PaymentType_ID});
    return data::Recordset(names, types, rows);
}

bool rentInvoiceBatch(data::Connection &connection, int year, int month, data::Recordset *rows)
{
    data::Command command(connection);
    command.setProcedure(QStringLiteral("rptInvoiceRentBatch"));
    command.appendDate(QStringLiteral("DateFrom"), monthFrom(year, month));
    return command.execute(rows);
}

QString rentComment(const QDate &rentDate)
{
    return QLocale().monthName(rentDate.month(), QLocale::LongFormat) + QLatin1Char(' ')
        + QString::number(rentDate.year()) + QStringLiteral(" rent.");
}

QString autoPaymentComment(const QString &rentNumber)
{
    return QStringLiteral("Auto payment for Rent ") + rentNumber + QLatin1Char('.');
}

QString autoPrepaymentComment(const QString &rentNumber)
{
    return QStringLiteral("Undistributed amount from Rent number ") + rentNumber + QLatin1Char('.');
}

namespace {

// What the month's lines are made of, read in one state of the database.
struct MonthReads
{
    data::Recordset rows;               // the tenancies that may hold a unit in the month
    tenancyrent::StoredMonth stored;    // the month's rents stored already
    QHash<quint64, Plan> plans;
    QHash<qint32, Currency> addOns;
    QSet<qint32> unheldAddOns;          // tenants whose add-ons add up to more than an amount holds
    tenancyrent::Book book;
    QString rentPayCode;
};

// The reads of the month, inside the caller's transaction, which decides the state they see.
bool readMonth(data::Connection &connection, int year, int month, int order, const RentRunDefaults &defaults,
               MonthReads *reads, QString *failedAt)
{
    const QDate from = monthFrom(year, month);
    data::Command command(connection);
    command.setProcedure(QStringLiteral("sprRentsOneMonthCalc"));
    command.appendDate(QStringLiteral("DateTo"), monthTo(year, month));
    command.appendTinyInt(QStringLiteral("ROrder"), order);
    if (!command.execute(&reads->rows))
        return fail(failedAt, QStringLiteral("frmRent.Calc_RentCharges"));

    // What every tenancy needs is read once for the run, not once per tenancy.
    if (!reads->stored.read(connection, from))
        return fail(failedAt, QStringLiteral("frmRent.Check_RentCalcOK"));
    if (!readPlans(connection, from, defaults, &reads->plans))
        return fail(failedAt, QStringLiteral("frmRent.Calc_RentCharges"));
    if (!readAddOnTotals(connection, &reads->addOns, &reads->unheldAddOns))
        return fail(failedAt, QStringLiteral("modGeneral.Load_RentDetailAmount"));
    if (!reads->book.read(connection))
        return fail(failedAt, QStringLiteral("modGeneral.Return_ProratedRent"));
    reads->rentPayCode = Return_OptCode(connection, defaults.rentPay, PaymentTypeKind, defaults.gOption);
    return true;
}

// The month's lines as the rent rule gives them over what was read.
// A tenancy whose rent and add-ons add up to more than an amount holds gets no line and is named
// in *unheld.
void makeLines(MonthReads &reads, int year, int month, const RentRunDefaults &defaults, QVector<RentCalcRecord> *lines,
               int *tenancies, const std::function<void(const QString &)> &progress, QVector<MissingRent> *missing,
               QStringList *unheld)
{
    const QDate from = monthFrom(year, month);
    const QDate to = monthTo(year, month);
    data::Recordset &rows = reads.rows;
    const tenancyrent::StoredMonth &stored = reads.stored;
    const QHash<quint64, Plan> &plans = reads.plans;
    const QHash<qint32, Currency> &addOns = reads.addOns;
    const tenancyrent::Book &book = reads.book;
    const QString &rentPayCode = reads.rentPayCode;

    if (tenancies)
        *tenancies = rows.recordCount();
    QVector<RentCalcRecord> result;
    result.reserve(rows.recordCount());
    // Every rent of the run is dated within its month, so they share one comment.
    const QString comment = rentComment(from);
    const int tenantNumber = rows.indexOf(QStringLiteral("TenantNumber"));
    const int tenant = rows.indexOf(QStringLiteral("Tenant_ID"));
    const int unit = rows.indexOf(QStringLiteral("Unit_ID")), firstName = rows.indexOf(QStringLiteral("FirstName"));
    const int lastName = rows.indexOf(QStringLiteral("LastName")), phone = rows.indexOf(QStringLiteral("Phone1"));
    const int name = rows.indexOf(QStringLiteral("Name"));
    const int property = rows.indexOf(QStringLiteral("PropID"));
    const int unitNumber = rows.indexOf(QStringLiteral("UnitNumber"));
    QVector<MissingRent> noRent;
    // The tenants with a later tenancy in the month: they moved in it. Their tenancies holding
    // days of it, by place, whether or not a stored rent stands for those days.
    QSet<qint32> movers;
    struct Held
    {
        qint32 tenant;
        int place;
        qint32 unit;
    };
    QVector<Held> held;
    held.reserve(rows.recordCount());
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        RentCalcRecord line;
        line.TenantNumber = rows.field(tenantNumber).toText().trimmed();
        // The per-tenancy text is built only for a listener: a run has thousands.
        if (progress)
            progress(QStringLiteral("Preparing Rent for tenant ") + line.TenantNumber + QStringLiteral("..."));
        line.Tenant_ID = rows.field(tenant).toInt();
        line.Unit_ID = rows.field(unit).toInt();
        // Each tenancy's own number: in a month the tenant moves, each holds its own days.
        const int place = book.placeInMonth(line.Tenant_ID, line.Unit_ID, year, month);
        line.RentNum = RentNumber(line.TenantNumber, from, place);
        if (place > 0)
            held.append({line.Tenant_ID, place, line.Unit_ID});
        if (place > 1)
            movers.insert(line.Tenant_ID);
        if (stored.stands(line.Tenant_ID, line.RentNum))
            continue;
        line.FirstName = rows.field(firstName).toText();
        line.LastName = rows.field(lastName).toText();
        line.Phone1 = rows.field(phone).toText();
        line.Name = rows.field(name).toText();
        line.PropID = rows.field(property).toInt();
        line.UnitNumber = rows.field(unitNumber).toText();
        // The status, move-in and move-out are the book's, read from the same row of the tenancy.
        const auto facts = book.facts.constFind(tenancyKey(line.Tenant_ID, line.Unit_ID));
        if (facts != book.facts.constEnd())
            line.Status = facts->status;
        const QDate moveIn = facts == book.facts.constEnd() ? QDate() : facts->moveIn;
        const tenancyrent::MonthRent owed = book.forMonth(line.Tenant_ID, line.Unit_ID, year, month);
        if (owed.state == tenancyrent::MonthRent::NoRentInForce) {
            // Not charged: the clerk is told so that the schedule gets mended.
            noRent.append({tenantNamed(line), owed.missingDay});
            continue;
        }
        if (owed.state != tenancyrent::MonthRent::Owed) {
            // Moved in by the month's end, so only a passed move-out leaves a Current tenancy
            // owing nothing: the clerk either ends it or clears the move-out.
            const QDate movedOut = facts == book.facts.constEnd() ? QDate() : facts->moveOut;
            if (line.Status == CurrentStatus && !isEmptyMoveDate(movedOut))
                noRent.append({tenantNamed(line), movedOut, true});
            continue;
        }

        const auto plan = plans.constFind(tenancyKey(line.Tenant_ID, line.Unit_ID));
        if (plan != plans.constEnd()) {
            takePlan(line, &plan.value(), plan->payStart, plan->payEnd, defaults, rentPayCode, to);
            line.DueDay = plan->dueDay;
        } else {
            takePlan(line, nullptr, QDate(), QDate(), defaults, rentPayCode, to);
        }
        line.RentDate = monthRentDate(line.DueDay, moveIn, year, month);
        line.Amount = owed.amount;
        line.DueDate = line.RentDate.addDays(defaults.rentDays);
        line.Comment = comment;
        if (tenancyrent::carriesAddOns(place)) {
            const auto withAddOns = reads.unheldAddOns.contains(line.Tenant_ID)
                ? std::nullopt : line.Amount.plus(addOns.value(line.Tenant_ID));
            if (!withAddOns) {
                unheld->append(tenantNamed(line));
                continue;
            }
            line.Amount = *withAddOns;
        }
        result.append(std::move(line));
    }
    if (!movers.isEmpty()) {
        QHash<qint32, QMap<int, qint32>> heldBy;    // units by place
        for (const Held &h : held)
            if (movers.contains(h.tenant))
                heldBy[h.tenant].insert(h.place, h.unit);
        shareMonthPlan(result, movers, heldBy, book, plans, defaults, rentPayCode, to);
    }
    *lines = std::move(result);
    if (missing)
        *missing = std::move(noRent);
}

}

bool calculateRents(data::Connection &connection, int year, int month, int order, const RentRunDefaults &defaults,
                    QVector<RentCalcRecord> *lines, QString *failedAt, int *tenancies,
                    const std::function<void(const QString &)> &progress, QVector<MissingRent> *missing,
                    CalculatedMonth *calculated, QStringList *unheld)
{
    if (unheld)
        unheld->clear();
    lines->clear();
    if (missing)
        missing->clear();
    if (tenancies)
        *tenancies = 0;
    say(progress, QStringLiteral("Preparing Rent calculations..."));
    MonthReads reads;
    QString state;
    {
        // Every read sees one state of the database: a move committed between two of them
        // would otherwise leave the days of neither tenancy charged.
        data::CopiesHold hold(connection, data::CopiesWrite::RentRun);
        data::SnapshotTransaction snapshot(connection, data::SnapshotTransaction::Reading);
        if (!hold.isActive() || !snapshot.isActive())
            return fail(failedAt, QStringLiteral("frmRent.Calc_RentCharges"));
        state = snapshot.stateMark();
        if (!readMonth(connection, year, month, order, defaults, &reads, failedAt))
            return false;
        snapshot.commit();
    }
    QStringList tooLarge;
    makeLines(reads, year, month, defaults, lines, tenancies, progress, missing, &tooLarge);
    if (!tooLarge.isEmpty()) {
        lines->clear();
        if (missing)
            missing->clear();
        if (tenancies)
            *tenancies = 0;
        if (unheld)
            *unheld = std::move(tooLarge);
        return fail(failedAt, QStringLiteral("frmRent.Calc_RentCharges"));
    }
    if (calculated)
        *calculated = {state, year, month, order, reads.book.today, defaults, *lines, std::move(reads.stored.numbers)};
    return true;
}

namespace {

bool sameLine(const RentCalcRecord &a, const RentCalcRecord &b)
{
    return a.RentNum == b.RentNum && a.Amount == b.Amount && a.PaymentType_ID == b.PaymentType_ID
        && a.PayAmount == b.PayAmount && a.RentDate == b.RentDate && a.DueDate == b.DueDate;
}

// The tenancies whose line is stored otherwise than shown: changed or come, in the order they
// are stored, then gone, in the order they were shown. Lines shown as stored already are
// no calculation.
QVector<ChangedRent> changedLines(const QVector<RentCalcRecord> &shown, const QVector<RentCalcRecord> &stored)
{
    QHash<quint64, int> before;
    for (int i = 0; i < shown.size(); ++i)
        if (shown.at(i).ID == 0)
            before.insert(tenancyKey(shown.at(i).Tenant_ID, shown.at(i).Unit_ID), i);
    QVector<ChangedRent> changes;
    for (const RentCalcRecord &line : stored) {
        const auto it = before.constFind(tenancyKey(line.Tenant_ID, line.Unit_ID));
        if (it == before.constEnd()) {
            changes.append({tenantNamed(line), line.RentNum, QString(), std::nullopt, line.Amount, QString(), line.PayType,
                             Currency(), line.PayAmount});
            continue;
        }
        const RentCalcRecord &was = shown.at(it.value());
        if (!sameLine(was, line))
            changes.append({tenantNamed(line), line.RentNum, was.RentNum, was.Amount, line.Amount, was.PayType, line.PayType,
                            was.PayAmount, line.PayAmount});
        before.erase(it);
    }
    for (const RentCalcRecord &was : shown)
        if (was.ID == 0 && before.contains(tenancyKey(was.Tenant_ID, was.Unit_ID)))
            changes.append({tenantNamed(was), was.RentNum, was.RentNum, was.Amount, std::nullopt, was.PayType, QString(),
                             was.PayAmount, Currency()});
    return changes;
}

// One attempt at the acceptance; *again when another workstation's write refused it, which a
// new attempt can get past.
AcceptOutcome acceptOnce(data::Connection &connection, int year, int month, QVector<RentCalcRecord> &lines,
                         const RentRunDefaults &defaults, const QString &user, QString *failedAt,
                         const std::function<void(const QString &)> &progress, QVector<UnpaidPlan> *unpaid,
                         const CalculatedMonth *calculated, QVector<ChangedRent> *changed, QStringList *unheld,
                         bool *again)
{
    const auto failed = [&](const QString &location) {
        *again = data::isConflict(connection);
        if (failedAt)
            *failedAt = location;
        return AcceptOutcome::Failed;
    };
    std::optional<data::SnapshotTransaction> guard;
    guard.emplace(connection, data::SnapshotTransaction::Writing);
    if (!guard->isActive())
        return failed(QStringLiteral("frmRent.Accept_RentCharges"));
    const QString state = guard->stateMark();
    const Claim claim = claimMonth(connection, QString::number(year), monthColumn(month));
    if (claim == Claim::AlreadyDone)
        return AcceptOutcome::AlreadyDone;
    if (claim != Claim::Claimed)
        return failed(QStringLiteral("frmRent.Accept_RentCharges"));

    // The month as the rent rule gives it now, read inside this transaction. The calculation's
    // lines stand for it only while the database is still as the calculation read it.
    // The rent numbers already used come with the lines, from the same reads.
    QVector<RentCalcRecord> stored;
    QSet<QString> used;
    if (calculated && calculated->stillHolds(state, year, month, defaults)) {
        stored = calculated->lines;
        used = calculated->used;
    } else {
        MonthReads reads;
        QString at;
        if (!readMonth(connection, year, month, calculated ? calculated->order : int(ByTenantNumber), defaults, &reads,
                       &at))
            return failed(at);
        makeLines(reads, year, month, defaults, &stored, nullptr, {}, nullptr, unheld);
        if (!unheld->isEmpty())
            return failed(QStringLiteral("frmRent.Calc_RentCharges"));
        used = std::move(reads.stored.numbers);
    }
    QVector<ChangedRent> changes = changedLines(lines, stored);

    // Where each line stands against its plan, decided once: the automatic payments and
    // prepayments are counted first so their numbers are taken in one step.
    struct Decision
    {
        bool store = false;
        QDate payDate;
        qint32 payDay = 0;
        bool planType = false;
        bool insidePlan = false;
        bool paysNothing = false;   // inside its plan, whose amount is 0.00 or less
        bool pays() const { return planType && insidePlan && !paysNothing; }
    };
    QVector<Decision> decisions(stored.size());
    QVector<UnpaidPlan> unpaidPlans;
    QSet<QString> seen = used;
    // One automatic payment per plan: a line's own, or one for all the lines of a tenant in a
    // month it moves in, paying them in the order of their numbers.
    struct Payer
    {
        int line = 0;               // the first line it pays
        Currency owed;              // what its lines owe together
    };
    QVector<Payer> payers;
    QHash<qint32, int> sharedPayerOf;           // by tenant, for the lines sharing one
    QHash<int, QVector<int>> sharedLines;       // by payer, in the order of their numbers
    for (int i = 0; i < stored.size(); ++i) {
        const RentCalcRecord &line = stored[i];
        Decision &d = decisions[i];
        if (line.ID != 0 || seen.contains(line.RentNum.trimmed()))
            continue;
        seen.insert(line.RentNum.trimmed());
        d.store = true;
        d.payDay = line.PayDay;
        d.payDate = Return_RentDate(year, month, d.payDay);
        d.planType = isAutomatic(defaults, line.PaymentType_ID);
        d.insidePlan = (!line.PayStart.isValid() || d.payDate >= line.PayStart)
            && (!line.PayEnd.isValid() || d.payDate <= line.PayEnd);
        // A payment of 0.00 or less would pay nothing, or add to what the rent owes.
        d.paysNothing = d.planType && d.insidePlan && !AmountEntry::aboveZero(line.PayAmount);
        // A plan shared by a tenant's lines is named once.
        if (d.paysNothing && (!line.SharedPlan || !sharedPayerOf.contains(line.Tenant_ID))) {
            unpaidPlans.append({tenantNamed(line), line.RentNum, line.PayAmount});
            if (line.SharedPlan)
                sharedPayerOf.insert(line.Tenant_ID, -1);
        }
        if (!d.pays())
            continue;
        const auto shared = line.SharedPlan ? sharedPayerOf.constFind(line.Tenant_ID) : sharedPayerOf.constEnd();
        if (shared == sharedPayerOf.constEnd()) {
            if (line.SharedPlan) {
                sharedPayerOf.insert(line.Tenant_ID, int(payers.size()));
                sharedLines[int(payers.size())].append(i);
            }
            payers.append({i, line.Amount});
        } else {
            sharedLines[*shared].append(i);
            const auto owed = payers[*shared].owed.plus(line.Amount);
            if (!owed) {
                unheld->append(tenantNamed(line));
                return failed(QStringLiteral("frmRent.Accept_RentCharges"));
            }
            payers[*shared].owed = *owed;
        }
    }
    for (auto it = sharedLines.begin(); it != sharedLines.end(); ++it) {
        std::sort(it->begin(), it->end(), [&](int x, int y) { return inNumberOrder(stored[x], stored[y]); });
        payers[it.key()].line = it->first();
    }
    int prepaymentCount = 0;
    for (const Payer &payer : payers)
        prepaymentCount += payer.owed < stored[payer.line].PayAmount ? 1 : 0;
    QStringList paymentNumbers, prepaymentNumbers;
    if (!reserveNumbers(connection, QStringLiteral("PayNumber"), QStringLiteral("PayPrefix"), int(payers.size()),
                        &paymentNumbers)
        || !reserveNumbers(connection, QStringLiteral("PrePayNumber"), QStringLiteral("PrepayPrefix"), prepaymentCount,
                           &prepaymentNumbers))
        return failed(QStringLiteral("frmRent.Accept_RentCharges"));
    // The rows are written kind by kind, each kind in blocks: all rents, then the automatic
    // payments, their allocations, the paid marks and the prepayments. The default type's
    // code is the same for every line issued outside its plan.
    std::optional<QString> defaultPayType;
    QVector<int> storedLines;
    QVector<RentRecord> rents;
    storedLines.reserve(stored.size());
    rents.reserve(stored.size());
    for (int i = 0; i < stored.size(); ++i) {
        RentCalcRecord &line = stored[i];
        const Decision &d = decisions[i];
        if (!d.store)
            continue;
        if (d.planType && !d.insidePlan) {
            // Outside its plan the rent is issued with the default type from the start.
            line.PaymentType_ID = defaults.rentPay;
            if (!defaultPayType)
                defaultPayType = Return_OptCode(connection, defaults.rentPay, PaymentTypeKind, defaults.gOption);
            line.PayType = *defaultPayType;
        }
        storedLines.append(i);
        rents.append({0, line.Tenant_ID, line.Unit_ID, line.PaymentType_ID, line.RentNum, line.RentDate, line.DueDate,
                      line.Amount, line.Comment});
    }
    if (!insertRents(connection, rents, user))
        return failed(QStringLiteral("frmRent.AddNew_Rent"));
    for (int k = 0; k < storedLines.size(); ++k) {
        RentCalcRecord &line = stored[storedLines.at(k)];
        if (progress)
            progress(QStringLiteral("Saving Rent # ") + line.RentNum + QStringLiteral("..."));
        line.ID = rents.at(k).id;
        line.PayDay = decisions[storedLines.at(k)].payDay;
    }

    QVector<PaymentRecord> payments;
    QVector<PrepaymentRecord> prepaidRents;
    payments.reserve(payers.size());
    int nextPrepayment = 0;
    for (int k = 0; k < payers.size(); ++k) {
        const RentCalcRecord &line = stored[payers.at(k).line];
        const Decision &d = decisions[payers.at(k).line];
        const Currency r = payers.at(k).owed;
        const Currency a = line.PayAmount;
        PaymentRecord payment;
        payment.tenantId = line.Tenant_ID;
        payment.unitId = line.Unit_ID;
        payment.transType = Receipt;
        payment.paymentTypeId = line.PaymentType_ID;
        payment.number = paymentNumbers.value(k);
        payment.payDate = d.payDate;
        payment.amount = r > a ? a : r;
        payment.comment = autoPaymentComment(line.RentNum);
        payment.bankCode = defaults.bankCode;
        payments.append(payment);
        if (r < a) {
            PrepaymentRecord prepayment;
            prepayment.tenantId = line.Tenant_ID;
            prepayment.unitId = line.PrepaidUnit_ID != 0 ? line.PrepaidUnit_ID : line.Unit_ID;
            prepayment.paymentTypeId = defaults.rentPrepay;
            prepayment.number = prepaymentNumbers.value(nextPrepayment++);
            prepayment.date = d.payDate;
            prepayment.amount = a - r;
            prepayment.payor = line.FirstName + QLatin1Char(' ') + line.LastName;
            prepayment.comment = autoPrepaymentComment(line.RentNum);
            prepayment.bankCode = defaults.bankCode;
            prepaidRents.append(prepayment);
        }
    }
    if (!insertPayments(connection, payments, user))
        return failed(QStringLiteral("frmRent.AddNew_AutoPayment"));

    // Only a stored payment pays its rents or leaves a prepayment; each of its lines takes what
    // it owes, as far as the payment goes.
    QVector<PaymentDetailRecord> allocations;
    QList<qint32> paidRents;
    QVector<int> paidLines;
    allocations.reserve(payments.size());
    for (int k = 0; k < payments.size(); ++k) {
        const auto shared = sharedLines.constFind(k);
        const int own = payers.at(k).line;
        const int *paid = shared == sharedLines.constEnd() ? &own : shared->constData();
        const int count = shared == sharedLines.constEnd() ? 1 : int(shared->size());
        Currency left = payments.at(k).amount;
        for (int j = 0; j < count; ++j) {
            const int i = paid[j];
            const RentCalcRecord &line = stored[i];
            const Currency allocated = line.Amount < left ? line.Amount : left;
            if (j == 0 || AmountEntry::aboveZero(allocated))
                allocations.append({payments.at(k).id, 0, line.ID, 0, 0, allocated});
            if (line.Amount <= left) {
                paidRents.append(line.ID);
                paidLines.append(i);
            }
            left -= allocated;
        }
    }
    if (!insertPaymentDetails(connection, allocations))
        return failed(QStringLiteral("frmRent.AddNew_AutoPaymentDetail"));
    if (!markRentsPaid(connection, paidRents))
        return failed(QStringLiteral("frmRent.Accept_RentCharges"));
    for (const int i : paidLines)
        stored[i].Paid = true;
    if (!insertPrepayments(connection, prepaidRents, user))
        return failed(QStringLiteral("frmRent.AddNew_AutoPrepayment"));
    if (!guard->commit())
        return failed(QStringLiteral("frmRent.Accept_RentCharges"));
    lines = std::move(stored);
    if (unpaid)
        *unpaid = std::move(unpaidPlans);
    if (changed)
        *changed = std::move(changes);
    say(progress, QStringLiteral("Rent have been saved."));
    return AcceptOutcome::Accepted;
}

}

AcceptOutcome acceptRents(data::Connection &connection, int year, int month, QVector<RentCalcRecord> &lines,
                          const RentRunDefaults &defaults, const QString &user, QString *failedAt,
                          const std::function<void(const QString &)> &progress, QVector<UnpaidPlan> *unpaid,
                          const CalculatedMonth *calculated, QVector<ChangedRent> *changed, QStringList *unheld)
{
    if (changed)
        changed->clear();
    if (unheld)
        unheld->clear();
    QStringList tooLarge;
    say(progress, QStringLiteral("Saving Rent calculations..."));
    // Another workstation's acceptance of the month, or a write this one met, is waited out
    // for as long as it takes within reason, so that this one ends with its answer.
    constexpr int Attempts = 60;
    for (int attempt = 0;; ++attempt) {
        bool again = false;
        AcceptOutcome outcome = AcceptOutcome::Failed;
        {
            // The copies' lock before the month's rows, and let go between attempts.
            data::CopiesHold hold(connection, data::CopiesWrite::RentRun);
            if (hold.isActive())
                outcome = acceptOnce(connection, year, month, lines, defaults, user, failedAt, progress, unpaid,
                                     calculated, changed, &tooLarge, &again);
        }
        if (!tooLarge.isEmpty()) {
            if (unheld)
                *unheld = std::move(tooLarge);
            return AcceptOutcome::Failed;
        }
        if (outcome != AcceptOutcome::Failed || !again || attempt == Attempts)
            return outcome;
        connection.errors().clear();
    }
}

}
