/*
 * Gives the reports their common steps: opening a source, turning fields into printable values,
 * and looking up rent. Start_Report chains the connection check, the pipe, the procedure call and
 * the test for an empty result, and a report goes on only if it gives true. The value helpers keep
 * Null apart from zero, false or an empty date. RentLookups holds three prepared commands and
 * keeps the proration table and the last tenant's facts between calls. The free functions work on
 * the shared connection and defaults in modReport, so Check_Connection has to come before those
 * that read the database.
 */
#include "report/printing/RentLookups.h"

#include "common/CurrentError.h"
#include "common/DateText.h"
#include "common/DisplayHelpers.h"
#include "common/TenantRent.h"
#include "common/UnitShown.h"
#include "report/core/modGlobal.h"

#include <algorithm>

using namespace modReport;

namespace modPrint {

namespace {

// Indexed by month number less one, so the number has to be checked for 1 to 12 first.
const char *const MonthNames[12] = {"January", "February", "March", "April", "May", "June", "July",
                                    "August", "September", "October", "November", "December"};

// The telephone mask "(###) ###-#### x####" with every digit place blank.
const QString BlankPhone = QStringLiteral("(   )    -     x    ");

}

bool Check_Connection(const QString &location)
{
    if (m_cnnDatabase)
        return true;
    ErrorPrinting(91, QStringLiteral("Object variable or With block variable not set"), location);
    return false;
}

void Printing_DatabaseError(const QString &fallback, const QString &location)
{
    // A reference to the connection's list: number and description are copied out before the list
    // is cleared, and cleared so that a later failure does not report this one again. The
    // connection must exist by now.
    data::Errors &errors = m_cnnDatabase->errors();
    const qint32 number = errors.isEmpty() ? data::GenericFailure : errors.item(0).number;
    const QString description = errors.isEmpty() ? fallback : errors.item(0).description;
    errors.clear();
    ErrorPrinting(number, description, location);
}

bool Open_Source(data::Command &command, data::Recordset *rows, const QString &location)
{
    // Set before the command runs, so that it applies to this read.
    command.setReportRead(true);
    if (command.execute(rows))
        return true;
    Printing_DatabaseError(QStringLiteral("The report's data cannot be read."), location);
    return false;
}

bool Start_Report(DataPipe &pipe, const QString &path, const QString &procedure,
                  const QList<QPair<QString, QVariant>> &parameters, data::Recordset &rows, const QString &location,
                  const QString &emptyTitle)
{
    // The connection is tested first, so without one the pipe is never opened.
    if (!Check_Connection(location) || !pipe.open(path))
        return false;
    data::Command command(*m_cnnDatabase);
    command.setProcedure(procedure);
    for (const auto &[name, value] : parameters) {
        // The variant's type decides the parameter's type. Anything but a bool or a QDate goes as
        // an integer, so a text such as "abc" would be sent as 0; procedures that take text cannot
        // be called this way.
        if (value.typeId() == QMetaType::Bool)
            command.appendFlag(name, value.toBool());
        else if (value.typeId() == QMetaType::QDate)
            command.appendDate(name, value.toDate());
        else
            command.appendInteger(name, value.toInt());
    }
    // The empty test runs only after a successful read, so a failed read is not also announced as
    // an empty report.
    return Open_Source(command, &rows, location) && !pipe.stopOnEmpty(rows.isEmpty(), emptyTitle);
}

QVariant Unit_ShownStatus(const data::Recordset &rows, const QDate &today)
{
    const data::Field stored = rows.field(QStringLiteral("Status"));
    if (stored.isNull())
        return QVariant();
    const int shown = unitshown::status(stored, rows.field(QStringLiteral("LetUntil")), today);
    // An unchanged status returns the stored variant with its own type; a status that differs
    // today comes back as an int.
    return shown == stored.toInt() ? stored.value() : QVariant(shown);
}

QVariant Text_Value(const data::Field &field)
{
    return field.isNull() ? QVariant() : QVariant(field.toText().trimmed());
}

// Gives -1 for a column that is not there, so callers must test the index before using it.
int Column_Index(const data::Recordset &rows, QLatin1String name)
{
    const int at = rows.indexOf(name);
    if (at < 0)
        qWarning("Report: no result column \"%s\"", name.data());
    return at;
}

QVariant Money_Value(const data::Field &field)
{
    return field.isNull() ? QVariant() : QVariant::fromValue(field.toCurrency());
}

QVariant Date_Value(const data::Field &field)
{
    // An invalid date is treated like Null, so callers have one case to handle.
    const QDate d = field.isNull() ? QDate() : field.toDate();
    return d.isValid() ? QVariant(d) : QVariant();
}

QVariant Flag_Value(const data::Field &field)
{
    return field.isNull() ? QVariant() : QVariant(field.toFlag());
}

QVariant Int_Value(const data::Field &field)
{
    return field.isNull() ? QVariant() : QVariant(field.toInt());
}

QString Date_Text(const data::Field &field)
{
    // The format number is read from the defaults on each call, so a change to the defaults shows
    // in the next date.
    return Display_Date(field.value(), Default_Value(QStringLiteral("G_DateFormat")).toInt(), QLocale(), style());
}

data::Field Default_Value(const QString &field)
{
    // With no current row in the defaults a Null field under the asked name is returned, rather
    // than reading from a position that has no data.
    if (m_rsDefaults.eof() || m_rsDefaults.bof())
        return data::Field(field, QVariant(), false);
    return m_rsDefaults.field(field);
}

QString Return_RentMonth(qint32 month)
{
    const QString text = QString::number(month);
    bool ok = false;
    // 202403 gives "03", so 3, so index 2: "March 2024". For 202413 the name stays empty and the
    // result is a space followed by the year.
    const int number = text.right(2).toInt(&ok);
    const QString name = ok && number >= 1 && number <= 12 ? QLatin1String(MonthNames[number - 1]) : QString();
    return name + QLatin1Char(' ') + text.left(4);
}

QDate Return_RentDate(const QString &month, int offset)
{
    bool yearOk = false, monthOk = false;
    // Both flags are set while the arguments are evaluated, before the test below reads them. Text
    // that is no number, or a month such as 13, gives a null date.
    const QDate first(month.left(4).toInt(&yearOk), month.right(2).toInt(&monthOk), 1);
    if (!yearOk || !monthOk || !first.isValid())
        return QDate();
    // The offset counts days from the first of the month: "202403" with 0 is 1 March 2024, with -1
    // it is 29 February 2024.
    return first.addDays(offset);
}

QString Phone_Text(const QVariant &phone)
{
    if (phone.isNull() || phone.toString() == BlankPhone)
        return QString();
    QString text = phone.toString().trimmed();
    // A mask with no digit filled in is no number; an extension left blank adds nothing.
    const auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    if (std::none_of(text.cbegin(), text.cend(), isDigit))
        return QString();
    // "(416) 555-0100 x    " is trimmed to end in " x", loses the x and then the space, and gives
    // "(416) 555-0100". An x that directly follows a digit is kept.
    if (text.endsWith(QLatin1Char('x')) && text.size() > 1 && text.at(text.size() - 2).isSpace())
        text.chop(1);
    return text.trimmed();
}

// On true the recordset stands on the first matching row, and the caller reads the field's data
// from there; on false it has run to the end.
bool Locate_OptionalField(data::Recordset &fields, const QString &name)
{
    for (fields.moveFirst(); !fields.eof(); fields.moveNext()) {
        const data::Field type = fields.field(QStringLiteral("FieldType"));
        if (type.isNull())
            continue;
        const int kind = type.toInt();
        const bool ticked = fields.field(QStringLiteral("YesNo")).toText() == QLatin1String("True");
        // Kind 0 counts without a tick; kinds 1 and 2 count only when YesNo reads exactly "True";
        // other kinds never match.
        const bool qualifies = kind == 0 || ((kind == 1 || kind == 2) && ticked);
        const data::Field fieldName = fields.field(QStringLiteral("Name"));
        if (qualifies && !fieldName.isNull() && fieldName.toText() == name)
            return true;
    }
    return false;
}

RentLookups::RentLookups(data::Connection &connection)
    : m_connection(connection), m_tenantInfo(connection), m_tenantInfoNum(connection), m_rentDetails(connection)
{
    // The commands are set up once and reused. Later calls fill the parameters by position, so the
    // order of the append calls matters: 0 is TID and 1 is UID. The values given here are
    // placeholders.
    m_tenantInfo.setProcedure(QStringLiteral("sprTenantInfo"));
    m_tenantInfo.appendInteger(QStringLiteral("TID"), 0);
    m_tenantInfo.appendInteger(QStringLiteral("UID"), 0);
    m_tenantInfoNum.setProcedure(QStringLiteral("sprTenantInfoNum"));
    m_tenantInfoNum.appendText(QStringLiteral("TNum"), QString(), 20);
    m_rentDetails.setProcedure(QStringLiteral("sprRentDetailTenID"));
    m_rentDetails.appendInteger(QStringLiteral("TENID"), 0);
}

// Zero has several meanings here: a reported failure, no tenancy row, a row without ids, or no
// rent owed this month. Callers cannot tell these apart from the result.
Currency RentLookups::Get_RentTenantInfo(qint32 tenantId, qint32 unitId, const QString &tenantNumber,
                                         const QDate &today)
{
    const QString location = QStringLiteral("ModPrint.Get_RentTenantInfo");
    const auto failed = [&] {
        const data::Errors &errors = m_connection.errors();
        const qint32 number = errors.isEmpty() ? data::GenericFailure : errors.item(0).number;
        const QString description = errors.isEmpty() ? QStringLiteral("The rent schedule cannot be read.")
                                                     : errors.item(0).description;
        m_connection.errors().clear();
        ReportMessenger(number, description, location);
        return Currency();
    };
    // Both ids must be above zero to search by id; tenant 12 with unit 0 is looked up by tenant
    // number instead.
    data::Command &query = tenantId > 0 && unitId > 0 ? m_tenantInfo : m_tenantInfoNum;
    if (&query == &m_tenantInfo) {
        query.parameter(0).value = tenantId;
        query.parameter(1).value = unitId;
    } else {
        query.parameter(0).value = tenantNumber;
    }
    data::Recordset rows;
    if (!query.execute(&rows))
        return failed();
    rows.moveFirst();
    if (rows.eof())
        return Currency();
    // The ids are taken from the row found, because a search by number may start without them.
    const data::Field rowTenant = rows.field(QStringLiteral("Tenant_ID"));
    const data::Field rowUnit = rows.field(QStringLiteral("Unit_ID"));
    if (rowTenant.isNull() || rowUnit.isNull())
        return Currency();

    // The month's amount as the one definition gives it: never prorated again here.
    if (!m_table) {
        // Loaded into a local and kept only on success, so after a failed load the next call tries
        // again.
        ProratedTable table;
        if (!table.load(m_connection))
            return failed();
        m_table = table;
    }
    tenancyrent::Facts facts;
    if (!tenancyrent::readFacts(m_connection, rowTenant.toInt(), rowUnit.toInt(), &facts))
        return failed();
    const tenancyrent::MonthRent owed = tenancyrent::rentForMonth(facts, today.year(), today.month(), today, *m_table);
    // Any state but Owed gives zero, whatever amount came with it.
    return owed.state == tenancyrent::MonthRent::Owed ? owed.amount : Currency();
}

int RentLookups::Get_PlaceInMonth(qint32 tenantId, qint32 unitId, const QDate &today)
{
    // Facts are reused while the tenant stays the same, so changes made meanwhile are not seen.
    // The remembered id is reset before reading, so that after a failure the facts do not pass as
    // the earlier tenant's.
    if (tenantId != m_factsTenant) {
        m_factsTenant = 0;
        if (!tenancyrent::readTenantFacts(m_connection, tenantId, &m_tenantFacts)) {
            ErrorADO(data::GenericFailure, QStringLiteral("The rent schedules cannot be read."),
                     QStringLiteral("ModPrint.Get_PlaceInMonth"));
            // After a reported failure the place falls back to 1, so the caller still gets a
            // usable number.
            return 1;
        }
        m_factsTenant = tenantId;
    }
    return tenancyrent::placeInMonth(m_tenantFacts, tenantId, unitId, today.year(), today.month());
}

bool RentLookups::Load_RentDetailInfo(qint32 tenantId)
{
    // Cleared before the read, so a failure leaves an empty list and not the details of the tenant
    // before.
    m_arrRentDetails.clear();
    m_rentDetails.parameter(0).value = tenantId;
    data::Recordset rows;
    if (!m_rentDetails.execute(&rows)) {
        ErrorADO(data::GenericFailure, QStringLiteral("The rent details cannot be read."),
                 QStringLiteral("modPrint.Load_RentDetailInfo"));
        return false;
    }
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        const data::Field amount = rows.field(QStringLiteral("Amount"));
        // A Null amount, or one that cannot be rounded, counts as zero, and its line is still kept
        // with the charge type's name.
        const Currency cents = amount.isNull() ? Currency() : amount.toCurrency().rounded(2).value_or(Currency());
        m_arrRentDetails.append({rows.field(QStringLiteral("ChargeTypeName")).toText(), cents});
    }
    return true;
}

}
