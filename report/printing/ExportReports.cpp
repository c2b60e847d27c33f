/*
 * Builds two kinds of list report: batches already exported, one by ID or all in a date range, and
 * documents still waiting for export. Tables hold what differs between the reports, namely
 * procedure, field names, columns and titles, and one routine per kind does the work. Both
 * routines check the connection, open the pipe on the report path, declare the fields, run the
 * procedure, add the rows and output last, so an early return leaves nothing output. The batch
 * reports are also entered in the print procedure table while the program starts.
 */
#include "report/printing/ExportReports.h"

#include "common/DisplayHelpers.h"
#include "platform/data/Command.h"
#include "report/core/Pipeline.h"
#include "report/core/PrintProcedures.h"
#include "report/core/modGlobal.h"
#include "report/printing/RentLookups.h"

#include <QDateTime>

using namespace modReport;

namespace modPrint {

namespace {

// What sets one exported-batch report apart from the others.
struct BatchReport
{
    const char *procedure;     // the one-batch procedure; "All" appended for a date range
    const char *location;
    const char *number[2];     // field, column
    const char *type[2];       // field, column; none for credit notes
    // field, column; the value is formatted as text by the G_DateFormat setting
    const char *date[2];
    bool payor;                // receipts carry the payor after the date
    // Starts with a blank, as it is joined directly to the batch date in the title.
    const char *titleWords;
};

const BatchReport ChargeBatch{"rptExportCharge", "modPrint.Print_ExportCharge", {"Charge Number", "ChargeNum"},
                              {"Charge Type", "ChargeType"}, {"Charge Date", "ChargeDate"}, false, " Exported Charges"};
const BatchReport RentBatch{"rptExportRent", "modPrint.Print_ExportRent", {"Rent Number", "RentNum"},
                            {"Payment Type", "PaymentType"}, {"Rent Date", "RentDate"}, false, " Exported Rents"};
const BatchReport CreditBatch{"rptExportCreditNote", "modPrint.Print_ExportCreditNote",
                              {"Credit Note Number", "CreditNumber"}, {nullptr, nullptr},
                              {"Credit Note Date", "CreditDate"}, false, " Exported Credit Notes"};
const BatchReport PaymentBatch{"rptExportPayment", "modPrint.Print_PostPaymentReceipt", {"Payment Number", "PaymentNum"},
                               {"Payment Type", "PaymentType"}, {"Payment Date", "PayDate"}, true, " Exported Payments"};
const BatchReport PrepaymentBatch{"rptExportPrepayment", "modPrint.ExportPrepayment",
                                  {"Prepayment Number", "PrePayNumber"}, {"Payment Type", "PaymentType"},
                                  {"Prepayment Date", "PrePayDate"}, true, " Exported Prepayments"};

// "<first> <last>" trimmed each, "<property> - <unit>": Null when a part is Null.
QVariant joined(const data::Field &a, const QString &between, const data::Field &b)
{
    // Property Elm with unit 4 gives "Elm - 4"; with a Null unit the field stays empty instead of
    // reading "Elm - ".
    if (a.isNull() || b.isNull())
        return QVariant();
    return QString(a.toText().trimmed() + between + b.toText().trimmed());
}

// Prints, previews or exports one batch report from its table entry. A oneBatch other than 0
// selects by batchId and ignores the dates; 0 selects by from and to and ignores batchId.
void batchReport(const BatchReport &r, const QString &path, qint16 oneBatch, qint32 batchId, const QDate &from,
                 const QDate &to, bool preview, bool exportIt)
{
    const QString location = QLatin1String(r.location);
    // Has to come before the command below, which dereferences m_cnnDatabase.
    if (!Check_Connection(location))
        return;
    DataPipe pipe(Module::Print, DataPipe::Style::List, location);
    if (!pipe.open(path))
        return;
    QStringList fields = {QStringLiteral("Batch Type"), QStringLiteral("Batch Number"), QStringLiteral("Batch Date"),
                          QStringLiteral("Batch Entries"), QStringLiteral("Batch Total"), QLatin1String(r.number[0])};
    // Credit notes have no type, and their null pointers must not become a field name; the same
    // test guards the value further down.
    if (r.type[0])
        fields << QLatin1String(r.type[0]);
    fields << QStringLiteral("Amount") << QLatin1String(r.date[0]);
    if (r.payor)
        fields << QStringLiteral("Payor");
    fields << QStringLiteral("Comment") << QStringLiteral("Tenant") << QStringLiteral("Tenant Name") << QStringLiteral("Unit");
    // The second list names the two fields that are filled with money values.
    pipe.setFields(fields, {QStringLiteral("Batch Total"), QStringLiteral("Amount")});
    data::Command command(*m_cnnDatabase);
    // For rents this runs rptExportRent with BID, or rptExportRentAll with From and To.
    if (oneBatch != 0) {
        command.setProcedure(QLatin1String(r.procedure));
        command.appendInteger(QStringLiteral("BID"), batchId);
    } else {
        command.setProcedure(QLatin1String(r.procedure) + QStringLiteral("All"));
        command.appendDate(QStringLiteral("From"), from);
        command.appendDate(QStringLiteral("To"), to);
    }
    data::Recordset rows;
    // The empty test comes second because rows holds a result only once the query has succeeded.
    if (!Open_Source(command, &rows, location) || pipe.stopOnEmpty(rows.isEmpty()))
        return;
    const int dateFormat = Default_Value(QStringLiteral("G_DateFormat")).toInt();
    // Reads the current row through a reference, so its result follows rows.moveNext().
    auto text = [&](const char *column) { return Text_Value(rows.field(QLatin1String(column))); };
    auto date = [&](const char *column) {
        return Display_Date(rows.field(QLatin1String(column)).value(), dateFormat, QLocale(), style());
    };
    QString title;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        // The first row names the report: for batch 12 of the rents the title is 12, the batch
        // date and "Exported Rents". In a date range that is the first batch returned, and later
        // batches do not change the title.
        if (title.isNull())
            title = text("BaNumber").toString() + QLatin1Char(' ') + date("BaDate") + QLatin1String(r.titleWords);
        // The five batch values are repeated on each row, next to the document's own.
        QList<QPair<QString, QVariant>> values = {
            {QStringLiteral("Batch Type"), text("BaType")},
            {QStringLiteral("Batch Number"), text("BaNumber")},
            {QStringLiteral("Batch Date"), date("BaDate")},
            {QStringLiteral("Batch Entries"), text("Entries")},
            {QStringLiteral("Batch Total"), Money_Value(rows.field(QStringLiteral("Total")))},
            {QLatin1String(r.number[0]), text(r.number[1])},
            {QStringLiteral("Amount"), Money_Value(rows.field(QStringLiteral("Amount")))},
            {QLatin1String(r.date[0]), date(r.date[1])},
            {QStringLiteral("Comment"), text("Comment")},
            {QStringLiteral("Tenant"), text("TenantNumber")},
            {QStringLiteral("Tenant Name"), joined(rows.field(QStringLiteral("FirstName")), QStringLiteral(" "),
                                                   rows.field(QStringLiteral("LastName")))},
            {QStringLiteral("Unit"), joined(rows.field(QStringLiteral("Property")), QStringLiteral(" - "),
                                            rows.field(QStringLiteral("UnitNumber")))}};
        // The type is declared before Amount but added at the end here; each value carries its
        // field name.
        if (r.type[0])
            values.append({QLatin1String(r.type[0]), text(r.type[1])});
        if (r.payor)
            values.append({QStringLiteral("Payor"), text("Payor")});
        // A row that cannot be added ends the report before anything is output.
        if (!pipe.addRow(values))
            return;
    }
    pipe.output(preview, exportIt, title, QString());
}

// What sets one list of documents to be exported apart from the others: its fields in
// dataset order, each with its source column (a field named "Tenant Name" joins the names).
struct WaitingList
{
    const char *procedure;
    const char *location;
    QList<QPair<QString, QString>> fields;
    // Must repeat one of the names in fields: it decides which field is typed and read as a date.
    const char *dateField;
    const char *title;
};

// Finds the list for a report kind, or gives nullptr for a kind outside the table. The pointer
// stays valid because the table is static.
const WaitingList *waitingList(int kind)
{
    // The order of the entries is the order of the kinds, so a new list belongs at the end. The
    // column paired with Tenant Name is not read; that field is built from FirstName and LastName.
    static const QList<WaitingList> lists = {
        {"rptRentsToBeExported", "modPrint.Print_RentsToBeExported",
         {{"Rent Number", "RentNum"}, {"Tenant Number", "TenantNumber"}, {"Rent Date", "RentDate"},
          {"Amount", "Amount"}, {"Tenant Name", ""}}, "Rent Date", "Rents To Be Exported"},
        {"rptChargesToBeExported", "modPrint.Print_ChargesToBeExported",
         {{"Tenant Number", "TenantNumber"}, {"Charge Number", "ChargeNum"}, {"Amount", "Amount"},
          {"Charge Date", "ChargeDate"}, {"Charge Type Code", "Code"}, {"Charge Type Name", "Name"},
          {"Tenant Name", ""}}, "Charge Date", "Charges To Be Exported"},
        {"rptCreditNotesToBeExported", "modPrint.Print_CreditNotesToBeExported",
         {{"Credit Number", "CreditNumber"}, {"Tenant Number", "TenantNumber"}, {"Credit Date", "CreditDate"},
          {"Amount", "Amount"}, {"Tenant Name", ""}}, "Credit Date", "Credit Notes To Be Exported"},
        {"rptPaymentsToBeExported", "modPrint.Print_PaymentsToBeExported",
         {{"Payment Number", "PaymentNum"}, {"Tenant Number", "TenantNumber"}, {"Payment Date", "PayDate"},
          {"Amount", "Amount"}, {"Charge Type Code", "Code"}, {"Charge Type Name", "Name"}, {"Tenant Name", ""}},
         "Payment Date", "Payments To Be Exported"},
        {"rptPrepaymentsToBeExported", "modPrint.Print_PrepaymentsToBeExported",
         {{"Prepayment Number", "PrePayNumber"}, {"Tenant Number", "TenantNumber"}, {"Prepayment Date", "PrePayDate"},
          {"Amount", "Amount"}, {"Charge Type Code", "Code"}, {"Charge Type Name", "Name"}, {"Tenant Name", ""}},
         "Prepayment Date", "Prepayments To Be Exported"}};
    // Kind 43 gives index 0, the rents, and 47 gives index 4, the prepayments; 42 and 48 fall
    // outside and give nullptr.
    const int index = kind - 43;
    return index >= 0 && index < lists.size() ? &lists[index] : nullptr;
}

// The selector and the Report class reach the batch reports through their registered names.
[[maybe_unused]] const bool ExportReportsRegistered = [] {
    // Each name is tied to its table entry by address; the entries live as long as the program, so
    // the handlers may keep the pointers.
    const QList<QPair<const char *, const BatchReport *>> reports = {
        {"Print_ExportCharge", &ChargeBatch}, {"Print_ExportRent", &RentBatch},
        {"Print_ExportCreditNote", &CreditBatch}, {"Print_PostPaymentReceipt", &PaymentBatch},
        {"ExportPrepayment", &PrepaymentBatch}};
    // The pointer is copied into the handler because a structured binding could not be captured
    // directly before C++20.
    for (const auto &[name, report] : reports)
        Print_Procedure(QLatin1String(name)) = [report = report](PrintCall &call) {
            batchReport(*report, call.reportFile, qint16(call.oneBatch), call.id, call.from, call.to, call.preview,
                        call.exportIt);
        };
    return true;
}();

}

void Print_ExportCharge(const QString &path, qint16 oneBatch, qint32 batchId, const QDate &from, const QDate &to,
                        bool preview, bool exportIt)
{
    batchReport(ChargeBatch, path, oneBatch, batchId, from, to, preview, exportIt);
}

void Print_ExportRent(const QString &path, qint16 oneBatch, qint32 batchId, const QDate &from, const QDate &to,
                      bool preview, bool exportIt)
{
    batchReport(RentBatch, path, oneBatch, batchId, from, to, preview, exportIt);
}

void Print_ExportCreditNote(const QString &path, qint16 oneBatch, qint32 batchId, const QDate &from, const QDate &to,
                            bool preview, bool exportIt)
{
    batchReport(CreditBatch, path, oneBatch, batchId, from, to, preview, exportIt);
}

// Reports the exported payments, from rptExportPayment, with the payor as an extra field.
void Print_PostPaymentReceipt(const QString &path, qint16 oneBatch, qint32 batchId, const QDate &from,
                              const QDate &to, bool preview, bool exportIt)
{
    batchReport(PaymentBatch, path, oneBatch, batchId, from, to, preview, exportIt);
}

void ExportPrepayment(const QString &path, qint16 oneBatch, qint32 batchId, const QDate &from, const QDate &to,
                      bool preview, bool exportIt)
{
    batchReport(PrepaymentBatch, path, oneBatch, batchId, from, to, preview, exportIt);
}

// Prints, previews or exports one waiting list. The procedure takes no parameters, so the database
// alone decides which documents are waiting. An unknown kind returns at once, without a message.
void Print_ToBeExported(const QString &path, int kind, bool preview, bool exportIt)
{
    const WaitingList *list = waitingList(kind);
    if (!list)
        return;
    const QString location = QLatin1String(list->location);
    if (!Check_Connection(location))
        return;
    DataPipe pipe(Module::Print, DataPipe::Style::List, location);
    if (!pipe.open(path))
        return;
    QStringList fields;
    for (const auto &field : list->fields)
        fields << field.first;
    pipe.setFields(fields, {QStringLiteral("Amount")});
    // The date goes in as a real date here, unlike in the batch reports, which pass their dates as
    // formatted text.
    pipe.setFieldType(QLatin1String(list->dateField), QMetaType::fromType<QDate>());
    data::Command command(*m_cnnDatabase);
    command.setProcedure(QLatin1String(list->procedure));
    data::Recordset rows;
    if (!Open_Source(command, &rows, location) || pipe.stopOnEmpty(rows.isEmpty()))
        return;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        QList<QPair<QString, QVariant>> values;
        // How a column is converted depends on the field's name: Tenant Name is joined, Amount is
        // money, the list's date field is a date and the rest is text.
        for (const auto &[field, column] : list->fields) {
            if (field == QLatin1String("Tenant Name")) {
                // These two columns are read by fixed names, so the source of each list has to
                // return them.
                const data::Field first = rows.field(QStringLiteral("FirstName"));
                const data::Field last = rows.field(QStringLiteral("LastName"));
                // No name when either part is Null, on every list.
                values.append({field, first.isNull() || last.isNull()
                                          ? QVariant()
                                          : QVariant(QString(first.toText().trimmed() + QLatin1Char(' ')
                                                             + last.toText().trimmed()))});
            } else if (field == QLatin1String("Amount")) {
                values.append({field, Money_Value(rows.field(column))});
            } else if (field == QLatin1String(list->dateField)) {
                values.append({field, Date_Value(rows.field(column))});
            } else {
                values.append({field, Text_Value(rows.field(column))});
            }
        }
        if (!pipe.addRow(values))
            return;
    }
    pipe.output(preview, exportIt, QLatin1String(list->title), QString());
}

}
