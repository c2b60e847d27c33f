/*
 * Builds the applicant list, offer list, offer sheet and wait list by running one database
 * procedure each and copying its rows into a DataPipe. The print routines share one order: check
 * the connection, open the pipe on the report path, declare the fields, run the procedure, stop on
 * an empty result, add the rows, then call output with a title. A failed check, query or row makes
 * the routine return without calling output. Small helpers turn status codes, times, priorities
 * and comma lists of IDs into printable values, and the wait list uses them to spread one
 * applicant over several property rows. The lookup helpers query through the shared m_cnnDatabase,
 * so they need the connection checked beforehand.
 */
#include "report/printing/ApplicantReports.h"

#include "common/DateText.h"
#include "common/DisplayHelpers.h"
#include "common/OptionLists.h"
#include "platform/data/Command.h"
#include "platform/data/Dialect.h"
#include "report/core/Pipeline.h"
#include "report/core/PrintProcedures.h"
#include "report/core/modGlobal.h"
#include "report/printing/RentLookups.h"
#include "report/printing/TenantReports.h"

#include <QDateTime>
#include <QLocale>

using namespace modReport;

namespace modPrint {

// Uses the status code as an index into a fixed word list. A value that cannot serve as an index
// gives empty text, so a row with an unknown code still prints.
QString Applicant_Status(const QVariant &status)
{
    // The position in this list is the stored code: 0 is Applied, 6 is Inactive. Reordering it or
    // inserting in the middle would relabel existing records. A word added at the end is picked up
    // by itself, since the range test uses words.size().
    static const QStringList words = {QStringLiteral("Applied"),  QStringLiteral("Rented"),  QStringLiteral("Cancelled"),
                                      QStringLiteral("Rejected"), QStringLiteral("Refusal"), QStringLiteral("Arrears"),
                                      QStringLiteral("Inactive")};
    bool ok = false;
    const int code = status.isNull() ? -1 : status.toInt(&ok);
    // The ok test is needed besides the range: text that is no number converts to 0 and would
    // otherwise read as Applied. A Null skips the conversion, so ok stays false for it too.
    return ok && code >= 0 && code < words.size() ? words[code] : QString();
}

// Works as Applicant_Status does, but on the separate codes of offers. The two must not be
// swapped: code 1 is Accepted here and Rented there.
QString Offer_Status(const QVariant &status)
{
    // Codes 4 and 5 share the word Refused, so a code cannot be recovered from the printed word.
    static const QStringList words = {QStringLiteral("Offered"), QStringLiteral("Accepted"), QStringLiteral("Declined"),
                                      QStringLiteral("Expired"), QStringLiteral("Refused"),  QStringLiteral("Refused")};
    bool ok = false;
    const int code = status.isNull() ? -1 : status.toInt(&ok);
    return ok && code >= 0 && code < words.size() ? words[code] : QString();
}

QString Applicant_Time(const QVariant &time)
{
    // The applicant screen stores the time on the day-zero date: that time is shown, 12:00 AM
    // included; only what is written for no time is empty.
    const QTime at = DateText::storedTime(time);
    // The C locale keeps AM and PM the same whatever the user's locale is, and the AP part makes
    // the hour run from 01 to 12: 14:05 becomes "02:05 PM".
    return at.isValid() ? QLocale::c().toString(at, QStringLiteral("hh:mm AP")) : QString();
}

// The status argument goes to the procedure unchanged and is one above the stored code. Asking for
// Rented means passing 2, while the rows that come back carry 1, which Applicant_Status words
// without any offset.
void Print_ApplicantList(const QString &path, qint16 status, bool preview, bool exportIt)
{
    const QString location = QStringLiteral("modPrint.Print_ApplicantList");
    // Comes before everything else because m_cnnDatabase is dereferenced below to build the
    // command.
    if (!Check_Connection(location))
        return;
    DataPipe pipe(Module::Print, DataPipe::Style::List, location);
    if (!pipe.open(path))
        return;
    pipe.setFields({QStringLiteral("Applicant Number"), QStringLiteral("Applicant Status"),
                    QStringLiteral("Applicant Date"), QStringLiteral("Applicant Time"), QStringLiteral("Offers Made"),
                    QStringLiteral("Name"), QStringLiteral("Phone")});
    data::Command command(*m_cnnDatabase);
    command.setProcedure(QStringLiteral("rptApplicantList"));
    command.appendInteger(QStringLiteral("Status"), status);
    data::Recordset rows;
    // The order of the two tests matters: when Open_Source fails, the short circuit keeps rows
    // from being examined and the empty-result handling from running on top of the failure.
    if (!Open_Source(command, &rows, location) || pipe.stopOnEmpty(rows.isEmpty()))
        return;
    // Read once ahead of the loop, since one date format applies to the whole list.
    const int dateFormat = Default_Value(QStringLiteral("G_DateFormat")).toInt();
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        // A false result from addRow ends the routine at once, so output is not called for a
        // half-filled pipe.
        if (!pipe.addRow({{QStringLiteral("Applicant Number"), Text_Value(rows.field(QStringLiteral("AppNumber")))},
                          {QStringLiteral("Applicant Status"), Applicant_Status(rows.field(QStringLiteral("Status")).value())},
                          {QStringLiteral("Applicant Date"),
                           Display_Date(rows.field(QStringLiteral("AppDate")).value(), dateFormat, QLocale(), style())},
                          {QStringLiteral("Applicant Time"), Applicant_Time(rows.field(QStringLiteral("AppTime")).value())},
                          {QStringLiteral("Offers Made"), Text_Value(rows.field(QStringLiteral("OffersMade")))},
                          {QStringLiteral("Name"), TenantList_Name(rows.field(QStringLiteral("LastName")).value(),
                                                                   rows.field(QStringLiteral("FirstName")).value(), 0)},
                          {QStringLiteral("Phone"), Phone_Text(rows.field(QStringLiteral("Phone1")).value())}}))
            return;
    }
    pipe.output(preview, exportIt, QStringLiteral("Applicant List"), QString());
}

// Follows the same steps as Print_ApplicantList for the offers of one applicant. Applicant details
// such as name, date and status are repeated on each offer row, because the pipe holds one flat
// list.
void Print_Offers(const QString &path, qint32 applicantId, bool preview, bool exportIt)
{
    const QString location = QStringLiteral("modPrint.Print_Offers");
    if (!Check_Connection(location))
        return;
    DataPipe pipe(Module::Print, DataPipe::Style::List, location);
    if (!pipe.open(path))
        return;
    // The second list names the field that carries a money amount; its values come from
    // Money_Value below. A field name here has to be spelled exactly as in the rows added later.
    pipe.setFields({QStringLiteral("Unit Name"), QStringLiteral("Property Name"), QStringLiteral("Applicant Number"),
                    QStringLiteral("Applicant Name"), QStringLiteral("Applicant Date"), QStringLiteral("Applicant Time"),
                    QStringLiteral("Applicant Status"), QStringLiteral("Offers Made"), QStringLiteral("Offer Status"),
                    QStringLiteral("Offer Status Change"), QStringLiteral("Offer Rent"), QStringLiteral("Offer Date"),
                    QStringLiteral("Offer Expires"), QStringLiteral("Proposed Move In"), QStringLiteral("Comment")},
                   {QStringLiteral("Offer Rent")});
    // Declared as a whole number and filled through Int_Value, unlike the applicant list, which
    // passes the same count through Text_Value.
    pipe.setFieldType(QStringLiteral("Offers Made"), QMetaType::fromType<int>());
    data::Command command(*m_cnnDatabase);
    command.setProcedure(QStringLiteral("rptOffers"));
    command.appendInteger(QStringLiteral("AID"), applicantId);
    data::Recordset rows;
    if (!Open_Source(command, &rows, location) || pipe.stopOnEmpty(rows.isEmpty()))
        return;
    const int dateFormat = Default_Value(QStringLiteral("G_DateFormat")).toInt();
    // Both lambdas hold rows by reference, so they read whichever row the loop stands on at the
    // time of the call.
    auto date = [&](const char *column) {
        return Display_Date(rows.field(QLatin1String(column)).value(), dateFormat, QLocale(), style());
    };
    auto text = [&](const char *column) { return Text_Value(rows.field(QLatin1String(column))); };
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        if (!pipe.addRow({{QStringLiteral("Unit Name"), text("UnitNumber")},
                          {QStringLiteral("Property Name"), text("Name")},
                          {QStringLiteral("Applicant Number"), text("AppNumber")},
                          {QStringLiteral("Applicant Name"), TenantList_Name(rows.field(QStringLiteral("LastName")).value(),
                                                                             rows.field(QStringLiteral("FirstName")).value(), 0)},
                          {QStringLiteral("Applicant Date"), date("AppDate")},
                          {QStringLiteral("Applicant Time"), Applicant_Time(rows.field(QStringLiteral("AppTime")).value())},
                          {QStringLiteral("Applicant Status"), Applicant_Status(rows.field(QStringLiteral("ApStatus")).value())},
                          {QStringLiteral("Offers Made"), Int_Value(rows.field(QStringLiteral("OffersMade")))},
                          {QStringLiteral("Offer Status"), Offer_Status(rows.field(QStringLiteral("OfStatus")).value())},
                          {QStringLiteral("Offer Status Change"), date("StatusChange")},
                          {QStringLiteral("Offer Rent"), Money_Value(rows.field(QStringLiteral("OfferRent")))},
                          {QStringLiteral("Offer Date"), date("OfferDate")},
                          {QStringLiteral("Offer Expires"), date("OfferExpires")},
                          {QStringLiteral("Proposed Move In"), date("ProMoveIN")},
                          {QStringLiteral("Comment"), text("Comment")}}))
            return;
    }
    pipe.output(preview, exportIt, QStringLiteral("Offers"), QString());
}

namespace {

// Shared body of the two offer sheets; location is the only thing that tells them apart, and it is
// used just for the checks and messages. Field types are declared here because dates, flags and
// numbers are passed as typed values instead of formatted text.
void offerSheet(const QString &location, const QString &path, qint32 offerId, bool preview, bool exportIt)
{
    if (!Check_Connection(location))
        return;
    DataPipe pipe(Module::Print, DataPipe::Style::List, location);
    if (!pipe.open(path))
        return;
    pipe.setFields({QStringLiteral("Offer ID"), QStringLiteral("Applicant ID"), QStringLiteral("Offer Rent"),
                    QStringLiteral("Offer Date"), QStringLiteral("Offer Expires"), QStringLiteral("Proposed Move In"),
                    QStringLiteral("Comment"), QStringLiteral("Unit Number"), QStringLiteral("Unit Rent"),
                    QStringLiteral("PScale"), QStringLiteral("MScale"), QStringLiteral("Property"),
                    QStringLiteral("Street 1"), QStringLiteral("Street 2"), QStringLiteral("City"),
                    QStringLiteral("Province"), QStringLiteral("Postal Code"), QStringLiteral("Salutation"),
                    QStringLiteral("First Name"), QStringLiteral("Last Name"), QStringLiteral("Phone 1"),
                    QStringLiteral("Phone 2"), QStringLiteral("Email"), QStringLiteral("Beneficiaries"),
                    QStringLiteral("ODSP"), QStringLiteral("ODPS Rent"), QStringLiteral("OW"), QStringLiteral("OW Type"),
                    QStringLiteral("OW other Rent"), QStringLiteral("OW Single Rent")},
                   {QStringLiteral("Offer Rent"), QStringLiteral("Unit Rent"), QStringLiteral("PScale"),
                    QStringLiteral("MScale"), QStringLiteral("ODPS Rent"), QStringLiteral("OW other Rent"),
                    QStringLiteral("OW Single Rent")});
    // These three loops must stay in step with the values built further down: Int_Value,
    // Date_Value and Flag_Value fill the fields typed here as int, QDate and bool.
    for (const char *number : {"Offer ID", "Applicant ID", "OW Type"})
        pipe.setFieldType(QLatin1String(number), QMetaType::fromType<int>());
    for (const char *date : {"Offer Date", "Offer Expires", "Proposed Move In"})
        pipe.setFieldType(QLatin1String(date), QMetaType::fromType<QDate>());
    for (const char *flag : {"ODSP", "OW"})
        pipe.setFieldType(QLatin1String(flag), QMetaType::fromType<bool>());
    data::Command command(*m_cnnDatabase);
    command.setProcedure(QStringLiteral("rptOfferSheet"));
    command.appendInteger(QStringLiteral("OID"), offerId);
    data::Recordset rows;
    if (!Open_Source(command, &rows, location) || pipe.stopOnEmpty(rows.isEmpty()))
        return;
    // Field, source column; the amounts' missing values count as 0.
    static const QList<QPair<QString, QString>> textColumns = {
        {"Comment", "Comment"},     {"Unit Number", "UnitNumber"}, {"Property", "Property"},   {"Street 1", "Street1"},
        {"Street 2", "Street2"},    {"City", "City"},              {"Province", "Province"},   {"Postal Code", "PostalCode"},
        {"Salutation", "Salutation"}, {"First Name", "FirstName"}, {"Last Name", "LastName"},
        {"Email", "Email"},         {"Beneficiaries", "Beneficiaries"}};
    // The left name is the pipe field and the right one the procedure's column. They need not
    // match: "ODPS Rent" is filled from ODSPRent. Renaming a field means changing it in setFields
    // as well, while the right side follows the procedure. Offer Rent is not in this list and goes
    // through Money_Value.
    static const QList<QPair<QString, QString>> amountColumns = {
        {"Unit Rent", "UnitRent"}, {"PScale", "PScale"},       {"MScale", "MScale"},
        {"ODPS Rent", "ODSPRent"}, {"OW other Rent", "OWORent"}, {"OW Single Rent", "OWSRent"}};
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        // Holds the values that need a conversion of their own; the plain text and amount columns
        // are appended from the two tables above. The list is rebuilt for each row, so nothing
        // carries over from the row before.
        QList<QPair<QString, QVariant>> values = {
            {QStringLiteral("Offer ID"), Int_Value(rows.field(QStringLiteral("OfferID")))},
            {QStringLiteral("Applicant ID"), Int_Value(rows.field(QStringLiteral("Applicant_ID")))},
            {QStringLiteral("Offer Rent"), Money_Value(rows.field(QStringLiteral("OfferRent")))},
            {QStringLiteral("Offer Date"), Date_Value(rows.field(QStringLiteral("OfferDate")))},
            {QStringLiteral("Offer Expires"), Date_Value(rows.field(QStringLiteral("OfferExpires")))},
            {QStringLiteral("Proposed Move In"), Date_Value(rows.field(QStringLiteral("ProMoveIN")))},
            {QStringLiteral("ODSP"), Flag_Value(rows.field(QStringLiteral("ODSP")))},
            {QStringLiteral("OW"), Flag_Value(rows.field(QStringLiteral("OW")))},
            {QStringLiteral("OW Type"), Int_Value(rows.field(QStringLiteral("OWType")))}};
        for (const auto &[field, column] : textColumns)
            values.append({field, Text_Value(rows.field(column))});
        // Phones as every other report shows them: an empty one or an empty extension adds nothing.
        values.append({QStringLiteral("Phone 1"), Phone_Text(rows.field(QStringLiteral("Phone1")).value())});
        values.append({QStringLiteral("Phone 2"), Phone_Text(rows.field(QStringLiteral("Phone2")).value())});
        for (const auto &[field, column] : amountColumns) {
            const data::Field f = rows.field(column);
            // A default Currency is zero, so a missing amount reaches the pipe as a real 0 of the
            // same type as the other amounts and not as a Null.
            values.append({field, QVariant::fromValue(f.isNull() ? Currency() : f.toCurrency())});
        }
        if (!pipe.addRow(values))
            return;
    }
    pipe.output(preview, exportIt, QStringLiteral("Offer Sheet"), QString());
}

// The Report class reaches the offer sheets through the print procedure table.
[[maybe_unused]] const bool ApplicantReportsRegistered = [] {
    // Runs while the program's static objects are initialised, before any report is asked for; the
    // bool exists only to trigger it. The key is the text a caller has to use, and call.id is
    // passed on as the offer ID.
    Print_Procedure(QStringLiteral("Print_OfferSheetMRSA")) = [](PrintCall &call) {
        Print_OfferSheetMRSA(call.reportFile, call.id, call.preview, call.exportIt);
    };
    Print_Procedure(QStringLiteral("Print_OfferSheetRGI")) = [](PrintCall &call) {
        Print_OfferSheetRGI(call.reportFile, call.id, call.preview, call.exportIt);
    };
    return true;
}();

}

void Print_OfferSheetMRSA(const QString &path, qint32 offerId, bool preview, bool exportIt)
{
    offerSheet(QStringLiteral("modPrint.Print_OfferSheetMRSA"), path, offerId, preview, exportIt);
}

void Print_OfferSheetRGI(const QString &path, qint32 offerId, bool preview, bool exportIt)
{
    offerSheet(QStringLiteral("modPrint.Print_OfferSheetRGI"), path, offerId, preview, exportIt);
}

// Turns the wished-property text into the list of properties an applicant gets rows for.
// propertyId matters only for Null or "0"; an explicit list such as "3, 7" comes back whole,
// whichever property was chosen. On false, ids may hold the entries read before the bad one, so
// the caller must not use it.
bool WaitList_Properties(const QVariant &wished, qint32 propertyId, QList<qint32> *ids)
{
    // The caller reuses one list for all applicants, so without this the properties of earlier
    // applicants would pile up.
    ids->clear();
    const QString list = wished.isNull() ? QStringLiteral("0") : wished.toString().trimmed();
    // Only a lone "0" is the wildcard. Inside a longer list, as in "0,3", the 0 is taken as an
    // ordinary ID. An empty text is not the wildcard either: it falls through to the split and
    // yields no IDs.
    if (list == QLatin1String("0")) {
        if (propertyId != 0) {
            ids->append(propertyId);
            return true;
        }
        // The order by ID fixes the order of the applicant's rows, and with it which row counts as
        // the first one when Print_WaitList places an offer.
        data::Recordset active = m_cnnDatabase->query(
            QStringLiteral("SELECT [ID] FROM [Property] WHERE [Active] = 1 ORDER BY [ID]"));
        for (active.moveFirst(); !active.eof(); active.moveNext())
            ids->append(active.field(0).toInt());
        return true;
    }
    for (const QString &entry : list.split(QLatin1Char(','))) {
        // Tolerates stray commas: "3,,7," gives 3 and 7. A text of nothing but commas gives an
        // empty list and still returns true, so that applicant gets no row.
        if (entry.trimmed().isEmpty())
            continue;
        bool ok = false;
        const qint32 id = entry.trimmed().toInt(&ok);
        if (!ok)
            return false;
        ids->append(id);
    }
    return true;
}

// Runs one query per call, and the wait list calls it for each row it writes as well as for the
// title.
QString Return_PropertyName(qint32 propertyId)
{
    data::Recordset row = m_cnnDatabase->query(QStringLiteral("SELECT [Name] FROM [Property] WHERE [ID] = ?"),
                                               {propertyId});
    row.moveFirst();
    // The eof test stands first so that no field is read when the ID matched no property.
    return row.eof() || row.field(0).isNull() ? QString() : row.field(0).toText().trimmed();
}

// Joins the names of the wished unit types into one text. It is stricter than WaitList_Properties:
// a blank entry, as in "1,,2", is no number and makes the whole result empty.
QString Return_UnitType(const QVariant &idList)
{
    if (idList.isNull() || idList.toString().trimmed().isEmpty())
        return QString();
    if (idList.toString().trimmed() == QLatin1String("0"))
        return QStringLiteral("All Units");
    const QStringList entries = idList.toString().split(QLatin1Char(','));
    const QVariant option = Default_Value(QStringLiteral("G_Option")).value();
    QString result;
    for (int i = 0; i < entries.size(); ++i) {
        bool ok = false;
        const qint32 id = entries[i].trimmed().toInt(&ok);
        // Unlike a bad property ID, this does not stop the wait list: the error is passed to
        // ErrorADO and the empty text is printed as the applicant's unit type.
        if (!ok) {
            ErrorADO(13, QStringLiteral("Type mismatch"), QStringLiteral("modPrint.Return_UnitType"));
            return QString();
        }
        QString text = ::Return_OptCode(*m_cnnDatabase, id, 4, option, style());
        // Shortens every entry but the last to the part before its first space. With the texts "1
        // Bedroom", "2 Bedroom" and "3 Bedroom" the pieces are "1", "2" and "3 Bedroom", joined as
        // "1, 2, 3 Bedroom".
        if (i + 1 < entries.size())
            text = text.section(QLatin1Char(' '), 0, 0);
        // While nothing has been collected yet the text replaces the result, so an empty first
        // name does not leave a leading comma.
        result = result.trimmed().isEmpty() ? text : result + QStringLiteral(", ") + text;
    }
    return result.trimmed();
}

// The number gives a sort order and the word its label, and the two always come as a pair. Stored
// code 2 splits in two by the market rent flag, which is why three codes yield four ranks.
QPair<QVariant, QVariant> WaitList_Priority(const QVariant &priority, const QVariant &marketRent)
{
    bool ok = false;
    const int code = priority.isNull() ? -1 : priority.toInt(&ok);
    // Null and text that is no number are both sent to the default branch; without the ok test,
    // unreadable text would convert to 0 and rank as Special.
    switch (ok ? code : -1) {
    case 0: return {1, QStringLiteral("Special")};
    case 1: return {2, QStringLiteral("Transfer")};
    case 2:
        // Only a market rent value that is present and 0 counts as RGI. A Null falls to rank 4,
        // the same as a nonzero value.
        if (!marketRent.isNull() && marketRent.toInt() == 0)
            return {3, QStringLiteral("Chronological RGI")};
        return {4, QStringLiteral("Chronological Market Rent")};
    default: return {QVariant(), QVariant()};
    }
}

// Writes one row per applicant and wished property, so an applicant wishing for three properties
// appears three times. The applicant's values are worked out once per source row, and the inner
// loop changes the property name and decides which single row carries the offer.
void Print_WaitList(const QString &path, qint32 propertyId, qint16 priority, bool preview, bool exportIt)
{
    const QString location = QStringLiteral("modPrint.Print_WaitList");
    if (!Check_Connection(location))
        return;
    DataPipe pipe(Module::Print, DataPipe::Style::List, location);
    if (!pipe.open(path))
        return;
    pipe.setFields({QStringLiteral("Applicant Date"), QStringLiteral("Applicant Time"), QStringLiteral("Applicant Number"),
                    QStringLiteral("Applicant Name"), QStringLiteral("Applicant Phone"), QStringLiteral("Applicant DOB"),
                    QStringLiteral("Property Name"), QStringLiteral("Unit Type"), QStringLiteral("Move In Date"),
                    QStringLiteral("Offered"), QStringLiteral("Offer Status"), QStringLiteral("Offer Date"),
                    QStringLiteral("Offer Rent"), QStringLiteral("Date Available"), QStringLiteral("Priority"),
                    QStringLiteral("WL Priority")},
                   {QStringLiteral("Offer Rent")});
    for (const char *date : {"Applicant Date", "Applicant DOB", "Move In Date", "Offer Date", "Date Available"})
        pipe.setFieldType(QLatin1String(date), QMetaType::fromType<QDate>());
    for (const char *number : {"Offered", "Priority"})
        pipe.setFieldType(QLatin1String(number), QMetaType::fromType<int>());
    data::Command command(*m_cnnDatabase);
    command.setProcedure(QStringLiteral("rptWaitList"));
    // The property goes as text, "12" for 12, while the priority goes as a small integer. That
    // priority is the filter value, one above the stored code that WaitList_Priority expects: 3
    // selects code 2.
    command.appendText(QStringLiteral("PropID"), QString::number(propertyId), 50);
    command.appendTinyInt(QStringLiteral("WLPri"), priority);
    data::Recordset rows;
    if (!Open_Source(command, &rows, location) || pipe.stopOnEmpty(rows.isEmpty()))
        return;
    QList<qint32> ids;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        // One unreadable entry ends the whole report, not just this applicant's rows, and output
        // is not reached.
        if (!WaitList_Properties(rows.field(QStringLiteral("WL_Property")).value(), propertyId, &ids)) {
            ErrorPrinting(13, QStringLiteral("Type mismatch: a wished property is no property ID."), location);
            return;
        }
        const data::Field first = rows.field(QStringLiteral("FirstName"));
        const data::Field last = rows.field(QStringLiteral("LastName"));
        // The name is Null unless both parts are present, so a lone first or last name is not
        // printed. It reads first name first, unlike the other lists here, which leave the name to
        // TenantList_Name.
        const QVariant name = first.isNull() || last.isNull()
            ? QVariant()
            : QVariant(first.toText().trimmed() + QLatin1Char(' ') + last.toText().trimmed());
        const QVariant time = rows.field(QStringLiteral("AppTime")).value();
        QVariant timeText;
        // timeText stays Null when no time is stored, because the conversion is done only for a
        // valid time.
        if (DateText::storedTime(time).isValid()) {
            const data::dialect::ClockTime at = data::dialect::readClockTime(time);
            // A value on or before 30 December 1899 has no real date part, so only its time is
            // shown; a later date is shown together with the time. Both follow the user's locale,
            // not the fixed pattern of Applicant_Time.
            timeText = at.date <= QDate(1899, 12, 30)
                ? QLocale().toString(at.time, QLocale::ShortFormat)
                : QLocale().toString(data::dialect::localDateTime(at.date, at.time), QLocale::ShortFormat);
        }
        const data::Field offer = rows.field(QStringLiteral("OffStatus"));
        const QPair<QVariant, QVariant> rank = WaitList_Priority(rows.field(QStringLiteral("WL_Priority")).value(),
                                                                 rows.field(QStringLiteral("MarketRent")).value());
        const QString unitType = Return_UnitType(rows.field(QStringLiteral("WL_UnitType")).value());
        // The offer is one entry: on the row of its own property, else on the applicant's first row.
        const qint32 offerProperty = rows.field(QStringLiteral("OfferProperty")).toInt();
        // Holds an index into ids, or -1 for no offer, which matches no row. For ids 3, 7, 9 an
        // offer on 7 gives 1; an offer on 5 is not found, and qMax lifts the -1 to 0, the first
        // row. Comparing positions instead of IDs keeps the offer single even when an ID is listed
        // twice.
        const int offerRow = offer.isNull() ? -1 : qMax(0, int(ids.indexOf(offerProperty)));
        for (int at = 0; at < ids.size(); ++at) {
            const qint32 id = ids[at];
            const bool offered = at == offerRow;
            QList<QPair<QString, QVariant>> values = {
                {QStringLiteral("Applicant Date"), Date_Value(rows.field(QStringLiteral("AppDate")))},
                {QStringLiteral("Applicant Time"), timeText},
                {QStringLiteral("Applicant Number"), Text_Value(rows.field(QStringLiteral("AppNumber")))},
                {QStringLiteral("Applicant Name"), name},
                {QStringLiteral("Applicant Phone"), Phone_Text(rows.field(QStringLiteral("Phone1")).value())},
                {QStringLiteral("Applicant DOB"), Date_Value(rows.field(QStringLiteral("DOB")))},
                {QStringLiteral("Property Name"), Return_PropertyName(id)},
                {QStringLiteral("Unit Type"), unitType},
                {QStringLiteral("Move In Date"), Date_Value(rows.field(QStringLiteral("WL_MoveIn")))},
                {QStringLiteral("Offered"), offered ? 1 : 0},
                {QStringLiteral("Priority"), rank.first},
                {QStringLiteral("WL Priority"), rank.second}};
            // The offer fields are added to the one row that carries the offer and left out of the
            // others, so an offer and its rent are not counted once per property.
            if (offered)
                values += {{QStringLiteral("Offer Status"), Offer_Status(offer.value())},
                           {QStringLiteral("Offer Date"), Date_Value(rows.field(QStringLiteral("OfferDate")))},
                           {QStringLiteral("Offer Rent"), Money_Value(rows.field(QStringLiteral("OfferRent")))},
                           {QStringLiteral("Date Available"), Date_Value(rows.field(QStringLiteral("DateAvail")))}};
            if (!pipe.addRow(values))
                return;
        }
    }
    // Any propertyId below 1 stands for all properties and gets the plain title.
    const QString title = propertyId < 1 ? QStringLiteral("Wait List")
                                         : QStringLiteral("Wait List ") + Return_PropertyName(propertyId);
    pipe.output(preview, exportIt, title, QString());
}

}
