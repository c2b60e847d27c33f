/*
 * Prints three rent lists: the rent roll for the coming month, the payments expected for a chosen
 * month, and the rent of each tenancy with the tenant's add-ons. Rows come from a stored
 * procedure, while what a tenancy owes and its place in the month come from the rent schedules,
 * through tenancyrent::Book or RentLookups. The pipe is opened and its fields are declared before
 * the query runs, and output is the last step, so an early return prints no list. The second and
 * third report read their rows more than once, and the position of a row ties the passes together.
 */
#include "report/printing/RentReports.h"

#include "common/DateText.h"
#include "common/DialogService.h"
#include "platform/data/Command.h"
#include "report/core/Pipeline.h"
#include "report/core/modGlobal.h"
#include "report/printing/RentLookups.h"
#include "common/StoredRents.h"
#include "common/TenantRent.h"

#include <QHash>
#include <QSet>
#include <QVector>

using namespace modReport;

namespace modPrint {

namespace {

using Values = QList<QPair<QString, QVariant>>;

// The tenancy statuses: current, ended or moved, under notice, still to move in.
constexpr int CurrentStatus = 0;
constexpr int PastStatus = 1;
constexpr int NoticeStatus = 2;
constexpr int FutureStatus = 3;

// Slot 3 gives "Optional Field 3", or "Optional Field 3 Value" with value set; the field list and
// the rows both take their names from here so that they match.
QString fieldName(int slot, bool value)
{
    return QStringLiteral("Optional Field %1").arg(slot) + (value ? QStringLiteral(" Value") : QString());
}

}

// Lists the tenancies with next month's rent, the end date of the rent period behind it, the PDC
// columns and up to eight optional fields picked by the caller. tenantId goes to the procedure
// unchanged; optionalFields holds one field name per slot, and a blank name leaves its slot empty.
void Print_PreRentRollReport(const QString &path, qint32 tenantId, const std::array<QString, 8> &optionalFields,
                             bool preview, bool exportIt)
{
    const QString location = QStringLiteral("modPrint.Print_PreRentRollReport");
    if (!Check_Connection(location))
        return;
    DataPipe pipe(Module::Print, DataPipe::Style::List, location);
    if (!pipe.open(path))
        return;
    pipe.omitProgram();
    QStringList fields = {QStringLiteral("Property Number"), QStringLiteral("Property Name"),
                          QStringLiteral("Unit Number"), QStringLiteral("Unit Type Name"),
                          QStringLiteral("Tenant Number"), QStringLiteral("First Name"), QStringLiteral("Last Name"),
                          QStringLiteral("Phone Number"), QStringLiteral("PDC Date"), QStringLiteral("PDC Amount"),
                          QStringLiteral("Tenant Notes"), QStringLiteral("Rent"), QStringLiteral("Move In Date"),
                          QStringLiteral("Rent End Date")};
    for (int k = 1; k <= 8; ++k)
        fields << fieldName(k, false) << fieldName(k, true);
    pipe.setFields(fields, {QStringLiteral("PDC Amount"), QStringLiteral("Rent")});
    for (const char *date : {"PDC Date", "Move In Date", "Rent End Date"})
        pipe.setFieldType(QLatin1String(date), QMetaType::fromType<QDate>());

    // The workstation's day decides who still holds a unit, never the server's.
    const QDate today = QDate::currentDate();
    data::Command command(*m_cnnDatabase);
    command.setProcedure(QStringLiteral("rptPreRentRoll"));
    command.appendInteger(QStringLiteral("TID"), tenantId);
    command.appendDate(QStringLiteral("TODAY"), today);
    data::Recordset rows;
    if (!Open_Source(command, &rows, location) || pipe.stopOnEmpty(rows.isEmpty()))
        return;

    // What every tenancy owes, read once for the run.
    tenancyrent::Book rents;
    // Without the schedules no rent could be worked out for any row, so this failure ends the
    // report; a failed optional-field lookup below does not.
    if (!rents.read(*m_cnnDatabase)) {
        ErrorADO(data::GenericFailure, QStringLiteral("The rent schedules cannot be read."), location);
        return;
    }
    // One command serves all rows. The zeros only create the two parameters, which are overwritten
    // by position for each row, so TID has to stay first and UID second.
    data::Command optional(*m_cnnDatabase);
    optional.setProcedure(QStringLiteral("rptPreRentOptFields"));
    optional.appendInteger(QStringLiteral("TID"), 0);
    optional.appendInteger(QStringLiteral("UID"), 0);
    bool failureShown = false;
    auto lookupFailed = [&] {
        // Reported once per run; the row keeps its own rent and empty slots.
        if (!failureShown)
            ErrorADO(data::GenericFailure, QStringLiteral("A tenant's rent schedule or optional fields cannot be read."),
                     location);
        else
            m_cnnDatabase->errors().clear();
        failureShown = true;
    };
    // Going back to the first before adding a month keeps the result on a first: 31 January gives
    // 1 February, 15 December gives 1 January of the next year.
    const QDate nextMonth = QDate(today.year(), today.month(), 1).addMonths(1);

    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        const qint32 rowTenant = rows.field(QStringLiteral("Tenant_ID")).toInt();
        const data::Field phone = rows.field(QStringLiteral("Phone1"));
        Values values = {{QStringLiteral("Property Number"), Text_Value(rows.field(QStringLiteral("PropNumber")))},
                         {QStringLiteral("Property Name"), Text_Value(rows.field(QStringLiteral("PropName")))},
                         {QStringLiteral("Unit Number"), Text_Value(rows.field(QStringLiteral("UnitNumber")))},
                         {QStringLiteral("Unit Type Name"), Text_Value(rows.field(QStringLiteral("UnitTypeName")))},
                         {QStringLiteral("Tenant Number"), Text_Value(rows.field(QStringLiteral("TenantNumber")))},
                         {QStringLiteral("First Name"), Text_Value(rows.field(QStringLiteral("FirstName")))},
                         {QStringLiteral("Last Name"), Text_Value(rows.field(QStringLiteral("LastName")))},
                         {QStringLiteral("Phone Number"), Phone_Text(phone.value())},
                         {QStringLiteral("Tenant Notes"), Text_Value(rows.field(QStringLiteral("Notes")))},
                         {QStringLiteral("Move In Date"), Date_Value(rows.field(QStringLiteral("MoveIn")))}};

        // The rent of the coming month as the rent run will charge it, with the end of the
        // period it is charged from; nothing for a month not owed or without a rent in force.
        const qint32 rowUnit = rows.field(QStringLiteral("Unit_ID")).toInt();
        const tenancyrent::MonthRent owed = rents.forMonth(rowTenant, rowUnit, nextMonth.year(), nextMonth.month());
        // A tenancy moved out of its unit is listed for the days it still holds in the month.
        if (rows.field(QStringLiteral("Status")).toInt() == PastStatus && owed.state == tenancyrent::MonthRent::NotOwed)
            continue;
        // An owed month is looked up on its lastDay, so a rent that changes within the month is
        // represented by its later period; otherwise the first of the month is used.
        const tenancyrent::DayRent inForce = rents.onDay(rowTenant, rowUnit, owed.state == tenancyrent::MonthRent::Owed
                                                                                   ? owed.lastDay : nextMonth);
        const QVariant rent = owed.state == tenancyrent::MonthRent::Owed ? QVariant::fromValue(owed.amount) : QVariant();
        QVariant rentEnd = Date_Value(rows.field(QStringLiteral("ResponsibilityDate")));
        const auto facts = rents.facts.constFind(tenancyrent::tenancyKey(rowTenant, rowUnit));
        if (facts != rents.facts.constEnd() && !facts->periods.isEmpty()) {
            // ResponsibilityDate stands only for a tenancy with no rent periods; once there are
            // any, an open-ended period has to leave the field empty.
            rentEnd = QVariant();
            // With period 7 ending on 31 March and period 8 open, a periodId of 7 gives 31 March
            // and one of 8 gives no date.
            for (const tenancyrent::Period &p : facts->periods)
                if (p.id == inForce.periodId && p.end.isValid() && !DateText::isEmptyDate(p.end))
                    rentEnd = p.end;
        }
        values.append({QStringLiteral("Rent"), rent});
        values.append({QStringLiteral("Rent End Date"), rentEnd});

        values.append({QStringLiteral("PDC Date"), Date_Value(rows.field(QStringLiteral("PDCEndDate")))});
        const data::Field pdcAmount = rows.field(QStringLiteral("PDCAmount"));
        // Null and zero both leave the field out, so the row carries no zero amount.
        if (!pdcAmount.isNull() && pdcAmount.toCurrency() != Currency())
            values.append({QStringLiteral("PDC Amount"), QVariant::fromValue(pdcAmount.toCurrency())});

        optional.parameter(0).value = rowTenant;
        optional.parameter(1).value = rows.field(QStringLiteral("Unit_ID")).toInt();
        data::Recordset fieldsOfUnit;
        if (!optional.execute(&fieldsOfUnit)) {
            lookupFailed();
        } else if (!fieldsOfUnit.isEmpty()) {
            for (int k = 1; k <= 8; ++k) {
                const QString &choice = optionalFields[k - 1];
                // A choice this unit does not have leaves its slot empty while the others keep
                // their numbers, so a slot stands for the same field on each row.
                if (choice.trimmed().isEmpty() || !Locate_OptionalField(fieldsOfUnit, choice))
                    continue;
                values.append({fieldName(k, false), choice});
                // A FieldType of 1 gets its name in the report but no value.
                if (fieldsOfUnit.field(QStringLiteral("FieldType")).toInt() != 1)
                    values.append({fieldName(k, true), Text_Value(fieldsOfUnit.field(QStringLiteral("Value")))});
            }
        }
        if (!pipe.addRow(values))
            return;
    }
    pipe.printLandscape();
    pipe.output(preview, exportIt, QStringLiteral("Pre Rent Roll "), QString());
}

// Lists the payments expected in one month, with the PAP total and the total of the other payments
// on each row. The rows are read three times: to pick the paying row of each tenant, to add up the
// totals, and to fill the pipe.
void Print_PreRentPAPPDCReport(const QString &path, qint16 month, const QString &year, bool preview, bool exportIt)
{
    const QString location = QStringLiteral("modPrint.Print_PreRentPAPPDCReport");
    if (!Check_Connection(location))
        return;
    DataPipe pipe(Module::Print, DataPipe::Style::List, location);
    if (!pipe.open(path))
        return;
    pipe.omitProgram();
    pipe.setFields({QStringLiteral("Property Number"), QStringLiteral("Property Name"), QStringLiteral("Unit Number"),
                    QStringLiteral("Tenant Number"), QStringLiteral("Tenant Name"), QStringLiteral("Payment Type"),
                    QStringLiteral("Amount"), QStringLiteral("PAP Total"), QStringLiteral("PDC Total"),
                    QStringLiteral("Start Date")},
                   {QStringLiteral("Amount"), QStringLiteral("PAP Total"), QStringLiteral("PDC Total")});
    pipe.setFieldType(QStringLiteral("Start Date"), QMetaType::fromType<QDate>());
    // A year that is no four-digit number, or a month outside 1-12, is no month to report.
    bool numeric = false;
    const int yearNumber = year.trimmed().toInt(&numeric);
    const QDate start(yearNumber, month, 1);
    // Both the number and its length are tested: "25" is a number but is refused for having two
    // digits, and a month of 13 makes start invalid.
    if (!numeric || year.trimmed().size() != 4 || !start.isValid()) {
        ErrorPrinting(13, QStringLiteral("Type mismatch"), location);
        return;
    }
    // For February 2024, 1 March less one day gives 29 February, so leap years need no special
    // case.
    const QDate end = start.addMonths(1).addDays(-1);
    data::Command command(*m_cnnDatabase);
    command.setProcedure(QStringLiteral("rptPreRentPAPPDC"));
    command.appendDate(QStringLiteral("Start"), start);
    command.appendDate(QStringLiteral("End"), end);
    data::Recordset rows;
    // The empty test waits until the paying rows are known, because a source with rows can still
    // have none that pays.
    if (!Open_Source(command, &rows, location))
        return;
    // The payments the rent run will make for the month: one per tenant, by the plan of its
    // tenancy holding the month's own number (of its first one holding days of the month that
    // has a row here), the latest started of that tenancy's rows as the run takes it; none where
    // a stored rent stands for every day the tenant holds. A tenancy still to move in and not
    // ended, holding no day of the month, is listed with its plan.
    tenancyrent::Book book;
    tenancyrent::StoredMonth stored;
    // Both are needed: the book says which tenancies hold days of the month, the stored month says
    // which rents already stand for it. If either cannot be read, the paying rows could not be
    // chosen.
    if (!book.read(*m_cnnDatabase) || !stored.read(*m_cnnDatabase, start)) {
        ErrorADO(data::GenericFailure, QStringLiteral("The rent schedules cannot be read."), location);
        return;
    }
    struct Payer
    {
        // Position in the source and in pays; -1 until a row has been chosen.
        int row = -1;
        // Place of the row's tenancy among the tenant's tenancies of the month; never 0 for a
        // chosen row, and the lowest wins.
        int place = 0;
        QDate start;
        // Kept because the rent number is built later, when the recordset is no longer on this
        // row.
        QString tenantNumber;
        bool charged = false;   // the run makes a line for one of the tenant's days
    };
    QHash<qint32, Payer> payers;
    // One flag per source row, in row order. The later passes step through it in parallel, so the
    // recordset must keep its order and each row must add exactly one flag.
    QVector<bool> pays;
    int at = 0;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext(), ++at) {
        const qint32 tenant = rows.field(QStringLiteral("Tenant_ID")).toInt();
        const qint32 unit = rows.field(QStringLiteral("Unit_ID")).toInt();
        const int place = book.placeInMonth(tenant, unit, yearNumber, month);
        const int status = rows.field(QStringLiteral("Status")).toInt();
        // Added before the continue to keep the flags aligned with the rows. A tenancy holding
        // days of the month starts as false and can become true only through its payer below.
        pays.append(place == 0 && (status == CurrentStatus || status == NoticeStatus || status == FutureStatus));
        if (place == 0)
            continue;
        Payer &payer = payers[tenant];
        const QDate rowStart = rows.field(QStringLiteral("StartDate")).toDate();
        // A lower place wins, then the later start. Rows with places 2, 1 and 1 starting in
        // January, March and June are taken one after the other, and the June row stays. A row
        // without a valid start does not replace one of the same place.
        if (payer.row < 0 || place < payer.place
            || (place == payer.place && rowStart.isValid() && (!payer.start.isValid() || rowStart > payer.start)))
            payer = {at, place, rowStart, rows.field(QStringLiteral("TenantNumber")).toText(), false};
    }
    // Whether the run charges any of a paying tenant's tenancies of the month.
    for (auto it = book.facts.constBegin(); it != book.facts.constEnd(); ++it) {
        // Goes through the book and not the rows, because a tenancy of the tenant can be charged
        // without having a row in this report.
        const qint32 tenant = tenancyrent::tenantOfKey(it.key());
        const auto payer = payers.find(tenant);
        // Skips tenants without a chosen row, and those already found to be charged, as one line
        // for the month is enough.
        if (payer == payers.end() || payer->charged)
            continue;
        const qint32 unit = tenancyrent::unitOfKey(it.key());
        const int place = book.placeInMonth(tenant, unit, yearNumber, month);
        if (place == 0)
            continue;
        // True when no stored rent stands under this tenancy's number. With place 1 stored and
        // place 2 not, the tenant still counts as charged, and its chosen row is listed.
        payer->charged = !stored.stands(tenant, tenancyrent::rentNumber(payer->tenantNumber, start, place));
    }
    for (const Payer &payer : payers)
        if (payer.charged)
            pays[payer.row] = true;
    if (pipe.stopOnEmpty(!pays.contains(true)))
        return;
    // Only a code reading "PAP" counts as a pre-authorised payment; any other, or none, is a cheque.
    auto isPap = [&] { return rows.field(QStringLiteral("Code")).toText().trimmed() == QLatin1String("PAP"); };
    // Summed in a pass of their own because each printed row carries both final totals.
    Currency pap, pdc;
    at = 0;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        // The counter advances in the test itself, so skipped rows are counted too.
        if (!pays.at(at++))
            continue;
        const data::Field amount = rows.field(QStringLiteral("Amount"));
        // A Null amount adds nothing, but its row is still printed below.
        if (amount.isNull())
            continue;
        Currency &total = isPap() ? pap : pdc;
        total = total.plus(amount.toCurrency()).value_or(total);
    }
    at = 0;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        if (!pays.at(at++))
            continue;
        const data::Field first = rows.field(QStringLiteral("FirstName"));
        const data::Field last = rows.field(QStringLiteral("LastName"));
        // Either part Null: no name.
        const QVariant name = first.isNull() || last.isNull()
            ? QVariant()
            : QVariant(first.toText().trimmed() + QLatin1Char(' ') + last.toText().trimmed());
        if (!pipe.addRow({{QStringLiteral("Property Number"), Text_Value(rows.field(QStringLiteral("Number")))},
                          {QStringLiteral("Property Name"), Text_Value(rows.field(QStringLiteral("Name")))},
                          {QStringLiteral("Unit Number"), Text_Value(rows.field(QStringLiteral("UnitNumber")))},
                          {QStringLiteral("Tenant Number"), Text_Value(rows.field(QStringLiteral("TenantNumber")))},
                          {QStringLiteral("Tenant Name"), name},
                          {QStringLiteral("Payment Type"), Text_Value(rows.field(QStringLiteral("Code")))},
                          {QStringLiteral("Amount"), Money_Value(rows.field(QStringLiteral("Amount")))},
                          {QStringLiteral("PAP Total"), QVariant::fromValue(pap)},
                          {QStringLiteral("PDC Total"), QVariant::fromValue(pdc)},
                          {QStringLiteral("Start Date"), Date_Value(rows.field(QStringLiteral("StartDate")))}}))
            return;
    }
    pipe.printLandscape();
    pipe.output(preview, exportIt, QStringLiteral("Pre Rent PAP PDC "), QString());
}

// Prints rent and add-ons per tenancy. reportOption 0 sets NewTenantPage to 1 on the first row of
// a tenant; the property, the tenant option and the tenant range go to the procedure. One pass
// finds out which tenancy carries the add-ons and a second writes the lines.
void Print_RentDetail(const QString &path, qint16 tenantOption, qint16 reportOption, qint32 propertyId,
                      const QString &fromTenant, const QString &toTenant, bool preview, bool exportIt)
{
    const QString location = QStringLiteral("modPrint.Print_RentDetail");
    if (!Check_Connection(location))
        return;
    DataPipe pipe(Module::Print, DataPipe::Style::List, location);
    if (!pipe.open(path))
        return;
    pipe.setFields({QStringLiteral("Tenant Number"), QStringLiteral("Name"), QStringLiteral("Property"),
                    QStringLiteral("Unit"), QStringLiteral("Rent"), QStringLiteral("DetailName"),
                    QStringLiteral("DetailAmount"), QStringLiteral("Tenancy"), QStringLiteral("NewTenantPage"),
                    QStringLiteral("ReportOpt")},
                   {QStringLiteral("Rent"), QStringLiteral("DetailAmount")});
    pipe.setFieldType(QStringLiteral("ReportOpt"), QMetaType::fromType<int>());
    pipe.setFieldType(QStringLiteral("NewTenantPage"), QMetaType::fromType<int>());
    data::Command command(*m_cnnDatabase);
    command.setProcedure(QStringLiteral("rptRentDetail"));
    command.appendInteger(QStringLiteral("PID"), propertyId);
    command.appendInteger(QStringLiteral("TenantOpt"), tenantOption);
    command.appendText(QStringLiteral("FromTenant"), fromTenant, 120);
    command.appendText(QStringLiteral("ToTenant"), toTenant, 120);
    command.appendDate(QStringLiteral("TODAY"), QDate::currentDate());
    data::Recordset rows;
    if (!Open_Source(command, &rows, location) || pipe.stopOnEmpty(rows.isEmpty()))
        return;
    RentLookups lookups(*m_cnnDatabase);
    // Each tenancy prints its own rent of the month; the tenant's add-ons print once, under its
    // tenancy with the month's own number, or its first listed when none holds a day of it.
    QVector<int> places;
    // Tenants that have a tenancy at place 1. The whole list is read first, because that tenancy
    // can come after the tenant's first row.
    QSet<qint32> carried;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        const qint32 tenant = rows.field(QStringLiteral("ID")).toInt();
        places.append(lookups.Get_PlaceInMonth(tenant, rows.field(QStringLiteral("Unit_ID")).toInt()));
        if (places.last() == 1)
            carried.insert(tenant);
    }
    qint32 previous = 0;
    int at = 0;
    // The report totals the add-ons: rows stored before typed amounts were limited can add up to
    // more than an amount holds, and then nothing is printed but the tenant it was met at.
    Currency detailTotal;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext(), ++at) {
        const qint32 tenant = rows.field(QStringLiteral("ID")).toInt();
        const qint32 unit = rows.field(QStringLiteral("Unit_ID")).toInt();
        // The test for 0 covers the first row, whatever its tenant ID. The comparison with the
        // previous row works only while a tenant's rows follow each other.
        const bool firstOfTenant = at == 0 || tenant != previous;
        previous = tenant;
        // With places 2 and 1 the second row carries the add-ons. With 2 and 3, or 0 and 0, no row
        // has place 1, so the first row does.
        const bool carries = places.at(at) == 1 || (firstOfTenant && !carried.contains(tenant));
        const QString name = QString(rows.field(QStringLiteral("FirstName")).toText() + QLatin1Char(' ')
                                     + rows.field(QStringLiteral("LastName")).toText()).trimmed();
        // Shared by all lines of this tenancy; the rent and the add-on fields are added per line.
        // Tenant 7 in unit 31 has the Tenancy key "7/31", which keeps two units of one tenant
        // apart.
        const Values tenantPart = {{QStringLiteral("Tenant Number"), Text_Value(rows.field(QStringLiteral("TenantNumber")))},
                                   {QStringLiteral("Name"), name},
                                   {QStringLiteral("Property"), Text_Value(rows.field(QStringLiteral("Property")))},
                                   {QStringLiteral("Unit"), Text_Value(rows.field(QStringLiteral("UnitNumber")))},
                                   {QStringLiteral("Tenancy"), QStringLiteral("%1/%2").arg(tenant).arg(unit)},
                                   {QStringLiteral("NewTenantPage"), reportOption == 0 && firstOfTenant ? 1 : 0},
                                   {QStringLiteral("ReportOpt"), int(reportOption)}};
        // A month not owed, or owed without a rent in force, prints no rent.
        const Currency owed = lookups.Get_RentTenantInfo(tenant, unit, QString());
        const QVariant rent = owed.isZero() ? QVariant() : QVariant::fromValue(owed);
        // One line per add-on row; a tenant without any gets one line with no add-on, and its
        // other tenancies one with no amount.
        QList<RentDetailInfo> details;
        if (carries) {
            // Fills the lookup's list, which the next line reads, so the order of the two matters.
            lookups.Load_RentDetailInfo(tenant);
            details = lookups.rentDetails();
            // A tenant without add-ons gets one entry with a zero amount, so the loop below still
            // writes its rent.
            if (details.isEmpty())
                details.append({QString(), Currency()});
        }
        for (const RentDetailInfo &detail : details) {
            // Tested before the row is added. Rows of earlier tenants are already in the pipe, but
            // returning here means they are never output.
            const auto total = detailTotal.plus(detail.Amount);
            if (!total) {
                Dialogs::message(QStringLiteral("The rent add-ons of %1 %2 take the total of the details beyond what an "
                                                "amount can hold.\r\nNothing was printed; please correct the tenant's "
                                                "rent add-ons.")
                                     .arg(Text_Value(rows.field(QStringLiteral("TenantNumber"))).toString().trimmed(), name),
                                 Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, QStringLiteral("Amount Too Large"));
                return;
            }
            detailTotal = *total;
            Values values = tenantPart;
            values.append({QStringLiteral("Rent"), rent});
            values.append({QStringLiteral("DetailName"), detail.ChargeTypeName});
            values.append({QStringLiteral("DetailAmount"), QVariant::fromValue(detail.Amount)});
            if (!pipe.addRow(values))
                return;
        }
        // The amount is Null here and not zero, which sets these lines apart from those of a
        // tenant without add-ons.
        if (!carries) {
            Values values = tenantPart;
            values.append({QStringLiteral("Rent"), rent});
            values.append({QStringLiteral("DetailName"), QString()});
            values.append({QStringLiteral("DetailAmount"), QVariant()});
            if (!pipe.addRow(values))
                return;
        }
    }
    pipe.output(preview, exportIt, QStringLiteral("Tenant Rent Details"), QString());
}

}
