/*
 * Prints the configuration tables, each through a DataPipe filled from one procedure that takes no
 * criteria. Each print routine declares its fields, calls start to open the pipe and fetch the
 * rows, converts the rows and passes the pipe to output; a failed start or row returns before
 * output. The helpers at the top decide how missing amounts and factors appear, and that choice
 * differs between reports. The prorated table is the exception to copying row by row: it collects
 * its rows first and pairs them in opposite order.
 */
#include "report/printing/ConfigReports.h"

#include "platform/types/Currency.h"
#include "report/core/Pipeline.h"
#include "report/core/modGlobal.h"
#include "report/printing/RentLookups.h"

#include <cstdlib>

using namespace modReport;

namespace modPrint {

namespace {

// Shortens the many field and column literals below; the text is read as Latin-1, so it suits
// plain literals only.
QString name(const char *text) { return QLatin1String(text); }

// The configuration reports take no criteria.
bool start(DataPipe &pipe, const QString &path, const char *procedure, data::Recordset &rows,
           const QString &location)
{
    return Start_Report(pipe, path, QLatin1String(procedure), {}, rows, location);
}

// Gives the amount as formatted text and keeps a missing one Null, where the ODSP scale shows 0
// instead.
QVariant moneyText(const data::Field &field)
{
    return field.isNull() ? QVariant() : QVariant(field.toCurrency().toCurrencyString());
}

// A Null factor stays Null, while a stored 0 becomes empty text through Format_ProratedFactor.
QVariant factorText(const data::Field &field)
{
    return field.isNull() ? QVariant() : QVariant(Format_ProratedFactor(static_cast<float>(field.toDouble())));
}

}

// Only exactly 0 and exactly 1 get special treatment. A factor of 0.999999 is rounded to "1.00000"
// and prints as "1.0", not as the full rate.
QString Format_ProratedFactor(float factor)
{
    if (factor == 0.0f)
        return QString();
    if (factor == 1.0f)
        return QStringLiteral("Full Rate");
    QString text = QString::number(static_cast<double>(factor), 'f', 5);
    // Drops trailing zeros but stops at one decimal: "0.50000" shrinks to "0.5" and "2.00000" to
    // "2.0". Without the second test the latter would end as "2.".
    while (text.endsWith(QLatin1Char('0')) && !text.endsWith(QLatin1String(".0")))
        text.chop(1);
    return text;
}

void Print_IncomeFields(const QString &path, bool preview, bool exportIt)
{
    const QString location = QStringLiteral("modPrint.Print_IncomeFields");
    // Stored type codes start at 1, so code 3 reads Types[2]. The range test below repeats the
    // size of this array and has to change with it; Null or any other code prints an empty type.
    static const char *const Types[] = {"Income", "Allowance", "Income Producing Assets", "Non-Income Producing Assets"};
    DataPipe pipe(Module::Print, DataPipe::Style::List, location);
    pipe.setFields({name("Field Name"), name("Type"), name("Active")});
    pipe.setFieldType(name("Active"), QMetaType::fromType<int>());
    data::Recordset rows;
    if (!start(pipe, path, "rptIncomeFields", rows, location))
        return;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        const data::Field type = rows.field(name("Type"));
        const int code = type.isNull() ? 0 : type.toInt();
        const data::Field active = rows.field(name("Active"));
        // std::abs brings a flag stored as -1 to the same 1 as one stored as 1, while a Null flag
        // stays Null.
        if (!pipe.addRow({{name("Field Name"), Text_Value(rows.field(name("FieldName")))},
                          {name("Type"), code >= 1 && code <= 4 ? QLatin1String(Types[code - 1]) : QString()},
                          {name("Active"), active.isNull() ? QVariant() : QVariant(std::abs(active.toInt()))}}))
            return;
    }
    pipe.output(preview, exportIt, QStringLiteral("Income Fields"), QString());
}

void Print_ODSPScale(const QString &path, bool preview, bool exportIt)
{
    const QString location = QStringLiteral("modPrint.Print_ODSPScale");
    DataPipe pipe(Module::Print, DataPipe::Style::List, location);
    // Rent and Income are named again as money fields, since the amount lambda below hands over
    // Currency values.
    pipe.setFields({name("Individuals"), name("Rent"), name("Income")}, {name("Rent"), name("Income")});
    data::Recordset rows;
    if (!start(pipe, path, "rptODSPScale", rows, location))
        return;
    // An amount never entered counts as 0 on this scale.
    auto amount = [&](const char *column) {
        const data::Field f = rows.field(name(column));
        return QVariant::fromValue(f.isNull() ? Currency() : f.toCurrency());
    };
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        if (!pipe.addRow({{name("Individuals"), Text_Value(rows.field(name("Individuals")))},
                          {name("Rent"), amount("Rent")},
                          {name("Income"), amount("Income")}}))
            return;
    }
    pipe.output(preview, exportIt, QStringLiteral("ODSP Scales"), QString());
}

void Print_OWScales(const QString &path, bool preview, bool exportIt)
{
    const QString location = QStringLiteral("modPrint.Print_OWScales");
    DataPipe pipe(Module::Print, DataPipe::Style::List, location);
    // No money fields are declared because moneyText delivers the amounts as text. Both halves of
    // a line come from the same source row, so the procedure decides which scales stand side by
    // side; the plain Individuals, Rent and Income columns fill the Ot half.
    pipe.setFields({name("SiIndividuals"), name("SiRent"), name("SiIncome"), name("OtIndividuals"), name("OtRent"),
                    name("OtIncome")});
    data::Recordset rows;
    if (!start(pipe, path, "rptOWScales", rows, location))
        return;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        if (!pipe.addRow({{name("SiIndividuals"), Text_Value(rows.field(name("SiIndiv")))},
                          {name("SiRent"), moneyText(rows.field(name("SiRent")))},
                          {name("SiIncome"), moneyText(rows.field(name("SiInco")))},
                          {name("OtIndividuals"), Text_Value(rows.field(name("Individuals")))},
                          {name("OtRent"), moneyText(rows.field(name("Rent")))},
                          {name("OtIncome"), moneyText(rows.field(name("Income")))}}))
            return;
    }
    pipe.output(preview, exportIt, QStringLiteral("OW Scales"), QString());
}

void Print_ProHousing(const QString &path, bool preview, bool exportIt)
{
    const QString location = QStringLiteral("modPrint.Print_ProHousing");
    // These suffixes build both the pipe fields and the source column names, such as Out28Days and
    // In28Days, so the procedure must return columns spelled this way.
    static const char *const Days[] = {"28Days", "29Days", "30Days", "31Days"};
    DataPipe pipe(Module::Print, DataPipe::Style::List, location);
    QStringList fields = {name("Move Out")};
    for (const char *days : Days)
        fields << QStringLiteral("Out") + QLatin1String(days);
    fields << name("Move In");
    for (const char *days : Days)
        fields << QStringLiteral("In") + QLatin1String(days);
    pipe.setFields(fields);
    data::Recordset rows;
    if (!start(pipe, path, "rptProHousing", rows, location))
        return;
    // One side of a line: the move day and its four factors, read from one source row.
    using Side = QList<QPair<QString, QVariant>>;
    auto side = [&](const char *direction, const QString &moveField) {
        // Both sides read the same MoveDay column; only the field it is stored under differs.
        Side values = {{moveField, Text_Value(rows.field(name("MoveDay")))}};
        for (const char *days : Days) {
            const QString column = QLatin1String(direction) + QLatin1String(days);
            values.append({column, factorText(rows.field(column))});
        }
        return values;
    };
    QList<Side> outs, ins;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        outs.append(side("Out", name("Move Out")));
        ins.prepend(side("In", name("Move In")));
    }
    // Each source row adds one entry to both lists, so they are equally long and k is valid for
    // ins too.
    for (int k = 0; k < outs.size(); ++k)
        if (!pipe.addRow(outs[k] + ins[k]))
            return;
    pipe.output(preview, exportIt, QStringLiteral("Pro-rated Housing"), QString());
}

void Print_UserList(const QString &path, bool preview, bool exportIt)
{
    const QString location = QStringLiteral("modPrint.Print_UserList");
    DataPipe pipe(Module::Print, DataPipe::Style::List, location);
    pipe.setFields({name("User Name"), name("Login"), name("User Level"), name("Last Login")});
    data::Recordset rows;
    if (!start(pipe, path, "rptUserList", rows, location))
        return;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        const data::Field level = rows.field(name("UserLevel"));
        // A missing level counts as 2, and any code other than 0 or 1 also prints as Standard
        // User.
        const int code = level.isNull() ? 2 : level.toInt();
        if (!pipe.addRow({{name("User Name"), Text_Value(rows.field(name("Username")))},
                          {name("Login"), Text_Value(rows.field(name("Login")))},
                          {name("User Level"), code == 0   ? QStringLiteral("Administrator")
                                               : code == 1 ? QStringLiteral("Power User")
                                                           : QStringLiteral("Standard User")},
                          {name("Last Login"), Date_Text(rows.field(name("LastLogin")))}}))
            return;
    }
    pipe.output(preview, exportIt, QStringLiteral("User List"), QString());
}

}
