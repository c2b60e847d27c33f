#include "report/printing/TenantReports.h"

#include "common/DisplayHelpers.h"
#include "platform/data/Command.h"
#include "report/core/Pipeline.h"
#include "report/core/PrintProcedures.h"
#include "report/core/modGlobal.h"
#include "report/printing/RentLookups.h"

using namespace modReport;

namespace modPrint {

namespace {

QString part(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

}

QString Tenancy_Status(const QVariant &status)
{
    static const QStringList words = {QStringLiteral("Current"), QStringLiteral("Past"), QStringLiteral("Notice"),
                                      QStringLiteral("Future"), QStringLiteral("Cancelled")};
    bool ok = false;
    const int code = status.isNull() ? -1 : status.toInt(&ok);
    return ok && code >= 0 && code < words.size() ? words[code] : QString();
}

QString TenantList_Name(const QVariant &lastName, const QVariant &firstName, qint16 order)
{
    if (order == 1)
        return QString(part(lastName) + QStringLiteral(", ") + part(firstName)).trimmed();
    return QString(part(firstName) + QStringLiteral(" ") + part(lastName)).trimmed();
}

void Print_TenantList(const QString &path, qint16 status, qint16 order, bool preview, bool exportIt)
{
    const QString location = QStringLiteral("modPrint.Print_TenantList");
    if (!Check_Connection(location))
        return;
    DataPipe pipe(Module::Print, DataPipe::Style::List, location);
    if (!pipe.open(path))
        return;
    pipe.setFields({QStringLiteral("Tenant Number"), QStringLiteral("Tenant Status"), QStringLiteral("Name"),
                    QStringLiteral("Phone"), QStringLiteral("Unit")});
    data::Command command(*m_cnnDatabase);
    command.setProcedure(order == 1   ? QStringLiteral("rptTenantListName")
                         : order == 2 ? QStringLiteral("rptTenantListDate")
                                      : QStringLiteral("rptTenantListNumber"));
    command.appendInteger(QStringLiteral("Status"), status);
    data::Recordset rows;
    if (!Open_Source(command, &rows, location) || pipe.stopOnEmpty(rows.isEmpty()))
        return;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        const QString unit = QString(part(rows.field(QStringLiteral("Property")).value()) + QStringLiteral(" ")
                              + part(rows.field(QStringLiteral("UnitNumber")).value())).trimmed();
        if (!pipe.addRow({{QStringLiteral("Tenant Number"), Text_Value(rows.field(QStringLiteral("TenantNumber")))},
                          {QStringLiteral("Tenant Status"), Tenancy_Status(rows.field(QStringLiteral("Status")).value())},
                          {QStringLiteral("Name"), TenantList_Name(rows.field(QStringLiteral("LastName")).value(),
                                                                   rows.field(QStringLiteral("FirstName")).value(), order)},
                          {QStringLiteral("Phone"), Phone_Text(rows.field(QStringLiteral("Phone1")).value())},
                          {QStringLiteral("Unit"), unit}}))
            return;
    }
    pipe.output(preview, exportIt, QStringLiteral("Tenant List"), QString());
}

ArrearsSource Arrears_Source(qint16 kind, qint16 tenantChoice, qint32 propertyId, qint32 tenantId)
{
    static const QStringList stems = {QStringLiteral("rptArrearsBoth"), QStringLiteral("rptArrearsRent"),
                                      QStringLiteral("rptArrearsCharge")};
    if (kind < 0 || kind > 2)
        return {};
    const QString stem = stems[kind];
    if (tenantChoice == 0 && propertyId != 0)
        return {stem + QStringLiteral("Prop"), QStringLiteral("PID"),
                kind == 0 ? QStringLiteral("DAsOf") : QStringLiteral("AsOf")};
    if (tenantChoice != 0 && tenantId != 0)
        return {stem + QStringLiteral("Tent"), QStringLiteral("TID"), QStringLiteral("AsOf")};
    return {stem, QString(), QStringLiteral("AsOf")};
}

void Print_Arrears(const QString &path, qint16 kind, qint16 tenantChoice, qint32 propertyId, qint32 tenantId,
                   const QDateTime &asOf, bool preview, bool exportIt)
{
    const QString location = QStringLiteral("modPrint.Print_Arrears");
    if (!Check_Connection(location))
        return;
    DataPipe pipe(Module::Print, DataPipe::Style::List, location);
    if (!pipe.open(path))
        return;
    pipe.setFields({QStringLiteral("Property Name"), QStringLiteral("Tenant Number"), QStringLiteral("Tenant Name"),
                    QStringLiteral("Tenant Phone"), QStringLiteral("Tenant Unit"), QStringLiteral("Tenant Status"),
                    QStringLiteral("Invoice Number"), QStringLiteral("Invoice Date"), QStringLiteral("Due Date"),
                    QStringLiteral("Invoice Type"), QStringLiteral("Invoice Amount"), QStringLiteral("Amount Outstanding")},
                   {QStringLiteral("Invoice Amount"), QStringLiteral("Amount Outstanding")});
    const ArrearsSource source = Arrears_Source(kind, tenantChoice, propertyId, tenantId);
    data::Command command(*m_cnnDatabase);
    command.setProcedure(source.procedure);
    if (source.idParameter == QLatin1String("PID"))
        command.appendInteger(source.idParameter, propertyId);
    else if (source.idParameter == QLatin1String("TID"))
        command.appendInteger(source.idParameter, tenantId);
    command.appendDateTime(source.dateParameter, asOf);
    data::Recordset rows;
    if (!Open_Source(command, &rows, location) || pipe.stopOnEmpty(rows.isEmpty()))
        return;
    const int dateFormat = Default_Value(QStringLiteral("G_DateFormat")).toInt();
    auto dateText = [&](const QVariant &value) { return Display_Date(value, dateFormat, QLocale(), style()); };
    auto above = [&](const char *column) {
        const data::Field f = rows.field(QLatin1String(column));
        return !f.isNull() && f.toInt() > 0;
    };
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        const data::Field first = rows.field(QStringLiteral("FirstName"));
        const data::Field last = rows.field(QStringLiteral("LastName"));
        const QVariant name = first.isNull() || last.isNull()
            ? QVariant()
            : QVariant(first.toText().trimmed() + QLatin1Char(' ') + last.toText().trimmed());
        const QVariant invoiceDate = rows.field(QStringLiteral("InvDate")).value();
        const QVariant dueDate = rows.field(QStringLiteral("DueDate")).value();
        const bool noDue = dueDate.isNull() || dueDate.toDate() == QDate(1899, 12, 31);
        const QString type = above("Rent") ? QStringLiteral("Rent") : above("Charge") ? QStringLiteral("Charge") : QString();
        if (!pipe.addRow({{QStringLiteral("Property Name"), Text_Value(rows.field(QStringLiteral("Name")))},
                          {QStringLiteral("Tenant Number"), Text_Value(rows.field(QStringLiteral("TenantNumber")))},
                          {QStringLiteral("Tenant Name"), name},
                          {QStringLiteral("Tenant Phone"), Text_Value(rows.field(QStringLiteral("Phone1")))},
                          {QStringLiteral("Tenant Unit"), Text_Value(rows.field(QStringLiteral("UnitNumber")))},
                          {QStringLiteral("Tenant Status"), Tenancy_Status(rows.field(QStringLiteral("Status")).value())},
                          {QStringLiteral("Invoice Number"), Text_Value(rows.field(QStringLiteral("Invoice")))},
                          {QStringLiteral("Invoice Date"), dateText(invoiceDate)},
                          {QStringLiteral("Due Date"), dateText(noDue ? invoiceDate : dueDate)},
                          {QStringLiteral("Invoice Type"), type},
                          {QStringLiteral("Invoice Amount"), Money_Value(rows.field(QStringLiteral("Amount")))},
                          {QStringLiteral("Amount Outstanding"), Money_Value(rows.field(QStringLiteral("AmtOutstanding")))}}))
            return;
    }
    pipe.output(preview, exportIt, QStringLiteral("Arrears"), QString());
}

QDate Ledger_From(qint16 range, const QDate &today)
{
    switch (range) {
    case 1: return today.addMonths(-1);
    case 2: return today.addMonths(-3);
    case 3: return today.addMonths(-6);
    case 4: return today.addYears(-1);
    default: return today;
    }
}

void Print_TenantLedgerReport(const QString &path, qint32 tenantId, qint16 range, bool preview, bool exportIt)
{
    const QString location = QStringLiteral("modPrint.Print_TenantLedgerReport");
    if (!Check_Connection(location))
        return;
    DataPipe pipe(Module::Print, DataPipe::Style::List, location);
    if (!pipe.open(path))
        return;
    pipe.setFields({QStringLiteral("Tenant Number"), QStringLiteral("Last Name"), QStringLiteral("First Name"),
                    QStringLiteral("Phone Number"), QStringLiteral("Email"), QStringLiteral("Unit Number"),
                    QStringLiteral("Property Name"), QStringLiteral("Transaction Type"),
                    QStringLiteral("Transaction Number"), QStringLiteral("Transaction Date"), QStringLiteral("Credit"),
                    QStringLiteral("Debit"), QStringLiteral("Comment")},
                   {QStringLiteral("Credit"), QStringLiteral("Debit")});
    pipe.setFieldType(QStringLiteral("Transaction Date"), QMetaType::fromType<QDate>());
    data::Command command(*m_cnnDatabase);
    command.setProcedure(QStringLiteral("rptTenantLedger"));
    command.appendInteger(QStringLiteral("TID"), tenantId);
    if (range >= 0 && range <= 4) {
        const QDate today = QDate::currentDate();
        command.appendDateTime(QStringLiteral("DFrom"), QDateTime(Ledger_From(range, today), QTime(0, 0)));
        command.appendDateTime(QStringLiteral("DTo"), QDateTime(today, QTime(0, 0)));
        command.appendFlag(QStringLiteral("All"), range == 0);
    }
    data::Recordset rows;
    if (!Open_Source(command, &rows, location) || pipe.stopOnEmpty(rows.isEmpty()))
        return;
    auto text = [&](const char *column) { return Text_Value(rows.field(QLatin1String(column))); };
    QString title;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        if (title.isNull())
            title = QStringLiteral("Tenant Ledger ") + text("TenantNumber").toString();
        const data::Field email = rows.field(QStringLiteral("Email"));
        if (!pipe.addRow({{QStringLiteral("Tenant Number"), text("TenantNumber")},
                          {QStringLiteral("Last Name"), text("LastName")},
                          {QStringLiteral("First Name"), text("FirstName")},
                          {QStringLiteral("Phone Number"), Phone_Text(rows.field(QStringLiteral("Phone1")).value())},
                          {QStringLiteral("Email"), email.isNull() ? QString() : email.toText().trimmed()},
                          {QStringLiteral("Unit Number"), text("Unit")},
                          {QStringLiteral("Property Name"), text("Property")},
                          {QStringLiteral("Transaction Type"), text("TransType")},
                          {QStringLiteral("Transaction Number"), text("TransNum")},
                          {QStringLiteral("Transaction Date"), Date_Value(rows.field(QStringLiteral("TransDate")))},
                          {QStringLiteral("Credit"), Money_Value(rows.field(QStringLiteral("Credit")))},
                          {QStringLiteral("Debit"), Money_Value(rows.field(QStringLiteral("Debit")))},
                          {QStringLiteral("Comment"), text("Comment")}}))
            return;
    }
    pipe.output(preview, exportIt, title, QString());
}

namespace {

// The Report class reaches the ledger through the print procedure table, as the selector does.
[[maybe_unused]] const bool Registered = [] {
    Print_Procedure(QStringLiteral("Print_TenantLedgerReport")) = [](PrintCall &call) {
        Print_TenantLedgerReport(call.reportFile, call.id, qint16(call.range), call.preview, call.exportIt);
    };
    return true;
}();

}

}
