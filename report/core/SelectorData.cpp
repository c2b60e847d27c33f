/*
 * Turns company database rows into the selector's list rows and single finds. Two private helpers
 * do most of the reading through m_cnnDatabase: read runs a statement with bound values, lookUp a
 * procedure with one parameter, and both show their own message on failure. The list routines
 * answer std::nullopt for a failure and an empty list for no rows. The one-record routines answer
 * std::nullopt in both cases, so their callers must look at *failed. A typed document number is
 * first resolved to an ID and then follows the look-up by ID. Dates are shown in the format held
 * by m_rsDefaults.
 */
#include "report/core/SelectorData.h"

#include "common/DisplayHelpers.h"
#include "finder/own-data/VUVorevu.h"
#include "platform/data/Command.h"
#include "platform/data/Connection.h"
#include "report/core/modGlobal.h"

namespace modReport {

namespace {

// A statement of the selector's own; a failure goes to the library's box under the location.
std::optional<data::Recordset> read(const QString &sql, const QVariantList &parameters, const QString &location)
{
    // Without a connection the caller gets the same std::nullopt as after a failed query, and the
    // dereference below is not reached.
    if (!m_cnnDatabase) {
        ReportMessenger(91, QStringLiteral("Object variable or With block variable not set"), location);
        return std::nullopt;
    }
    // Only ok tells a failed query from an empty one. A query without rows still returns a
    // recordset, standing at its end.
    bool ok = false;
    data::Recordset rows = m_cnnDatabase->query(sql, parameters, &ok);
    if (!ok) {
        ::ErrorADO(*m_cnnDatabase, location, style());
        return std::nullopt;
    }
    // The callers loop or read from the current row without positioning it, so the recordset is
    // handed over on its first row.
    rows.moveFirst();
    return rows;
}

// A look-up procedure with one parameter; *failed tells a failure from an empty answer.
std::optional<data::Recordset> lookUp(const QString &procedure, const QString &parameter, const QVariant &value,
                                      bool *failed, const QString &location)
{
    *failed = false;
    if (!m_cnnDatabase) {
        *failed = true;
        ReportMessenger(91, QStringLiteral("Object variable or With block variable not set"), location);
        return std::nullopt;
    }
    data::Command cmd(*m_cnnDatabase);
    cmd.setProcedure(procedure);
    // The value's type picks the parameter's type: a QString goes as text with size 20, anything
    // else as an integer. An ID must therefore arrive as a number, not as its text.
    if (value.typeId() == QMetaType::QString)
        cmd.appendText(parameter, value.toString(), 20);
    else
        cmd.appendInteger(parameter, value.toInt());
    data::Recordset rows;
    if (!cmd.execute(&rows)) {
        *failed = true;
        ::ErrorADO(*m_cnnDatabase, location, style());
        return std::nullopt;
    }
    rows.moveFirst();
    // No row returns std::nullopt with *failed still false. A caller that does get a recordset can
    // read its fields at once, without testing for the end.
    if (rows.eof())
        return std::nullopt;
    return rows;
}

int dateFormat()
{
    // Without a current defaults row the format falls back to 0, as there is no row to read the
    // field from.
    if (m_rsDefaults.eof() || m_rsDefaults.bof())
        return 0;
    return m_rsDefaults.field(QStringLiteral("G_DateFormat")).toInt();
}

QString showDate(const QVariant &value)
{
    return Display_Date(value, dateFormat(), QLocale(), style());
}

}

const QStringList &Month_Names()
{
    // The order is fixed, since callers index it with month - 1. The texts also serve as column
    // names of RentsDone, so translating them would break the reading of accepted months.
    static const QStringList names = {QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
                                      QStringLiteral("April"), QStringLiteral("May"), QStringLiteral("June"),
                                      QStringLiteral("July"), QStringLiteral("August"), QStringLiteral("September"),
                                      QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")};
    return names;
}

std::optional<QList<ListRow>> Property_Rows(const QString &location)
{
    // Names sort without regard to case. The binary comparison then orders names that differ only
    // in case, and the ID orders identical ones, so the list comes out the same each time.
    auto rows = read(QStringLiteral("SELECT [ID],[Name] FROM [Property] "
                                     "ORDER BY [Name] COLLATE NOCASE NULLS FIRST, [Name] COLLATE BINARY, [ID];"), {}, location);
    if (!rows)
        return std::nullopt;
    QList<ListRow> out;
    for (; !rows->eof(); rows->moveNext())
        out.append({rows->field(QStringLiteral("Name")).toText(), rows->field(QStringLiteral("ID")).toInt()});
    return out;
}

// The upper bound is the day after the last one and is itself excluded. For 1 to 31 March the
// query takes dates from 1 March and before 1 April, so a batch stamped 31 March 16:30 is listed
// and one stamped 1 April 00:00 is not.
std::optional<QList<ListRow>> Batch_Rows(const QString &batchType, const QDate &from, const QDate &to,
                                         const QString &location)
{
    // The last day counts whole, whatever time of day a batch was stamped with.
    auto rows = read(QStringLiteral("SELECT [ID],[BaNumber],[BaDate] FROM [APBatch] WHERE ([BaType] = ?) "
                                    "AND ([BaDate] >= ?) AND ([BaDate] < ?) ORDER BY [BaNumber];"),
                     {batchType.trimmed(), from, to.addDays(1)},
                     location);
    if (!rows)
        return std::nullopt;
    QList<ListRow> out;
    for (; !rows->eof(); rows->moveNext())
        out.append({rows->field(QStringLiteral("BaNumber")).toText().trimmed() + QStringLiteral(" - ")
                        + showDate(rows->field(QStringLiteral("BaDate")).value()).trimmed(),
                    rows->field(QStringLiteral("ID")).toInt()});
    return out;
}

// *hasUnits is set before blank numbers are dropped. A property with two units, both without a
// number, gives an empty list with *hasUnits true, while a property without units gives an empty
// list with false.
std::optional<QList<ListRow>> Unit_Rows(qint32 propertyId, bool *hasUnits, const QString &location)
{
    *hasUnits = false;
    auto rows = read(QStringLiteral("SELECT [ID],[UnitNumber] FROM [Unit] WHERE [Property_ID] = ? ORDER BY [UOrder];"),
                     {propertyId}, location);
    if (!rows)
        return std::nullopt;
    *hasUnits = !rows->eof();
    QList<ListRow> out;
    for (; !rows->eof(); rows->moveNext()) {
        const data::Field number = rows->field(QStringLiteral("UnitNumber"));
        // Trimming serves only this test; a number that is kept is shown with the blanks it was
        // stored with.
        if (number.isNull() || number.toText().trimmed().isEmpty())
            continue;
        out.append({number.toText(), rows->field(QStringLiteral("ID")).toInt()});
    }
    return out;
}

namespace {

// The fiscal years, newest first: each accepted month of a year, or each year.
std::optional<QList<ListRow>> rentsDoneRows(bool months, const QString &location)
{
    // The month columns are read by name further down, so the statement takes the whole row.
    auto rows = read(QStringLiteral("SELECT * FROM [RentsDone] ORDER BY [PMYear] COLLATE NOCASE DESC, [PMYear] COLLATE BINARY DESC;"), {}, location);
    if (!rows)
        return std::nullopt;
    QList<ListRow> out;
    for (; !rows->eof(); rows->moveNext()) {
        const QString year = rows->field(QStringLiteral("PMYear")).toText().trimmed();
        if (!months) {
            // A year row carries the year itself as its ID, such as 2023, where a month row
            // carries a six-digit value. The two lists' IDs cannot be exchanged.
            out.append({year, year.toInt()});
            continue;
        }
        // Counting down from December keeps the months newest first within their year, in line
        // with the descending order of the years. A Null or zero column means the month is not
        // listed.
        for (int month = 12; month >= 1; --month) {
            const data::Field done = rows->field(Month_Names()[month - 1]);
            if (done.isNull() || done.toInt() == 0)
                continue;
            // March of 2023 reads "2023 - March" and gets 2023 * 100 + 3 = 202303. Dividing by 100
            // gives back the year, and the remainder is the month.
            out.append({year + QStringLiteral(" - ") + Month_Names()[month - 1],
                        year.toInt() * 100 + month});
        }
    }
    return out;
}

}

std::optional<QList<ListRow>> RentMonth_Rows(const QString &location)
{
    return rentsDoneRows(true, location);
}

std::optional<QList<ListRow>> RentYear_Rows(const QString &location)
{
    return rentsDoneRows(false, location);
}

std::optional<QList<ListRow>> PaymentType_Rows(bool showNames, const QString &location)
{
    // One statement serves both displays: showNames changes only the text, and the ID stays the
    // same either way.
    auto rows = read(QStringLiteral("SELECT * FROM [PaymentType] ORDER BY [ID];"), {}, location);
    if (!rows)
        return std::nullopt;
    QList<ListRow> out;
    for (; !rows->eof(); rows->moveNext())
        out.append({rows->field(showNames ? QStringLiteral("Name") : QStringLiteral("Code")).toText(),
                    rows->field(QStringLiteral("ID")).toInt()});
    return out;
}

std::optional<QList<ListRow>> UnitOptionalField_Rows(bool *anyRows, const QString &location)
{
    *anyRows = false;
    if (!m_cnnDatabase) {
        ErrorADO(91, QStringLiteral("Object variable or With block variable not set"), location);
        return std::nullopt;
    }
    // This procedure takes two parameters, which lookUp cannot pass, so the connection test, the
    // error report and the positioning on the first row are done here.
    data::Command cmd(*m_cnnDatabase);
    cmd.setProcedure(QStringLiteral("sprOptionalFields"));
    cmd.appendFlag(QStringLiteral("All"), false);
    cmd.appendSmallInt(QStringLiteral("Table"), 1);
    data::Recordset rows;
    if (!cmd.execute(&rows)) {
        ::ErrorADO(*m_cnnDatabase, location, style());
        return std::nullopt;
    }
    QList<ListRow> out;
    *anyRows = !rows.isEmpty();
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        const data::Field active = rows.field(QStringLiteral("Active"));
        // Inactive fields are dropped only after *anyRows was set, so an empty list with *anyRows
        // true means that fields exist but none is active.
        if (active.isNull() || active.toInt() == 0)
            continue;
        out.append({rows.field(QStringLiteral("Name")).toText().trimmed(), rows.field(QStringLiteral("ID")).toInt()});
    }
    return out;
}

QString Person_Description(const QVariant &firstName, const QVariant &lastName)
{
    // The leading blank is always there. "Ann" and "Smith" give " Ann Smith", a Null first name
    // gives " Smith", and two Nulls give a single blank. An empty string is not Null and still
    // adds its separator.
    QString text = QStringLiteral(" ");
    if (!firstName.isNull())
        text += firstName.toString() + QLatin1Char(' ');
    if (!lastName.isNull())
        text += lastName.toString();
    return text;
}

namespace {

Found person(const data::Recordset &rows, const QString &numberField)
{
    Found f;
    // A result without an ID column gives 0 here; for a look-up by ID, personBy then puts in the
    // key it was called with.
    f.id = rows.hasField(QStringLiteral("ID")) ? rows.field(QStringLiteral("ID")).toInt() : 0;
    f.number = rows.field(numberField).toText();
    f.description = Person_Description(rows.field(QStringLiteral("FirstName")).value(),
                                       rows.field(QStringLiteral("LastName")).value());
    return f;
}

}

namespace {

// One person by ID or by number: a look-up by ID keeps the ID it was given.
std::optional<Found> personBy(const char *procedure, const char *parameter, const QVariant &key,
                              const char *numberField, const char *location, bool *failed)
{
    auto rows = lookUp(QLatin1String(procedure), QLatin1String(parameter), key, failed, QLatin1String(location));
    if (!rows)
        return std::nullopt;
    Found f = person(*rows, QLatin1String(numberField));
    // This is the same type test that lookUp uses to bind the key: a number is an ID and is kept,
    // a text leaves the ID read from the row.
    if (key.typeId() != QMetaType::QString)
        f.id = key.toInt();
    return f;
}

}

std::optional<Found> Tenant_ByID(qint32 tenantId, bool *failed)
{
    return personBy("sprChargeTenantInfo", "TID", tenantId, "TenantNumber", "frmReport.Get_TenantInfo", failed);
}

std::optional<Found> Tenant_ByNumber(const QString &number, bool *failed)
{
    // The trimmed number stays a QString, so it is bound as text and the tenant's ID comes from
    // the row found.
    return personBy("sprTenantOneNum", "TNum", number.trimmed(), "TenantNumber", "frmReport.Get_TentInfoString",
                    failed);
}

std::optional<Found> Applicant_ByID(qint32 applicantId, bool *failed)
{
    return personBy("sprApplicantOneID", "AID", applicantId, "AppNumber", "frmReport.Get_ApplicantInfo", failed);
}

std::optional<Found> Applicant_ByNumber(const QString &number, bool *failed)
{
    return personBy("sprApplicantOneNum", "ANum", number.trimmed(), "AppNumber", "frmReport.Get_ApplInfoString",
                    failed);
}

// The answer points to a static record, so it stays valid and must not be deleted. Report kinds
// outside the cases below give nullptr, which callers must test before they pass the record on.
const DocumentKind *Document_Kind(int reportKind)
{
    static const DocumentKind payment{eFindPayment, "sprPaymentInfo", "RID", "Payments", "PaymentNum",
                                      "frmReport.Get_ReceiptInfo"};
    static const DocumentKind prepayment{eFindPrePay, "sprPrepaymentInfo", "RID", "Prepayments", "PrePayNumber",
                                         "frmReport.Get_ReceiptInfo"};
    static const DocumentKind rent{eFindRent, "sprRentInfo", "IID", "Rents", "RentNum", "frmReport.Get_CreditInfo"};
    static const DocumentKind charge{eFindCharge, "sprChargeInfo", "IID", "Charges", "ChargeNum",
                                     "frmReport.Get_CreditInfo"};
    static const DocumentKind credit{eFindCreditNote, "sprCreditNoteInfo", "IID", "CreditNotes", "CreditNumber",
                                     "frmReport.Get_CreditInfo"};
    switch (reportKind) {
    // Two report kinds share one record here and in the next case, so a change to the payment or
    // prepayment record affects both of its reports.
    case 28: case 34: return &payment;
    case 29: case 35: return &prepayment;
    case 30: return &rent;
    case 31: return &charge;
    case 32: return &credit;
    default: return nullptr;
    }
}

std::optional<Found> Document_ByID(const DocumentKind &kind, qint32 documentId, bool *failed)
{
    auto rows = lookUp(QLatin1String(kind.procedure), QLatin1String(kind.parameter), documentId, failed,
                       QLatin1String(kind.location));
    if (!rows)
        return std::nullopt;
    // The parameter's name also decides the column names: "RID" reads RecNum and RecDate, anything
    // else InvNum and InvDate. Renaming a parameter in the kinds above would switch the columns as
    // well.
    const bool receipt = QLatin1String(kind.parameter) == QLatin1String("RID");
    Found f;
    f.id = documentId;
    f.number = rows->field(receipt ? QStringLiteral("RecNum") : QStringLiteral("InvNum")).toText();
    // A Null amount leaves the text after the comma and its blanks empty instead of showing a zero
    // amount.
    const data::Field amount = rows->field(QStringLiteral("Amount"));
    f.description = QStringLiteral(" ") + showDate(rows->field(receipt ? QStringLiteral("RecDate")
                                                                       : QStringLiteral("InvDate")).value())
        + QStringLiteral(",    ") + (amount.isNull() ? QString() : amount.toCurrency().toCurrencyString());
    return f;
}

std::optional<Found> Document_ByNumber(const DocumentKind &kind, const QString &number, qint32 tenantId,
                                       bool *failed)
{
    *failed = false;
    // Table and column come from the fixed kinds above, never from the user.
    QString sql = QStringLiteral("SELECT [ID] FROM [%1] WHERE [%2] = ?").arg(QLatin1String(kind.table),
                                                                            QLatin1String(kind.numberColumn));
    QVariantList parameters{number.trimmed()};
    // A tenant ID of 0 or less searches the documents of all tenants. The condition and its value
    // are added together, since the bound values must match the question marks in number and
    // order.
    if (tenantId > 0) {
        sql += QStringLiteral(" AND [Tenant_ID] = ?");
        parameters << tenantId;
    }
    auto rows = read(sql + QLatin1Char(';'), parameters, QLatin1String(kind.location));
    // The message was already shown by read, which has no flag of its own, so only *failed is left
    // to set.
    if (!rows) {
        *failed = true;
        return std::nullopt;
    }
    if (rows->eof())
        return std::nullopt;
    // Only the ID of the first matching row is used. The second look-up fetches number, date and
    // amount, and can still set *failed itself.
    return Document_ByID(kind, rows->field(QStringLiteral("ID")).toInt(), failed);
}

// The function object is returned by reference, so an assignment to the result replaces the finder
// for all later calls.
SelectorFinder &Selector_Finder()
{
    static SelectorFinder finder = [](MSFindWhat kind, qint32 tenantId) {
        FinderAnswer answer;
        // Without a connection no finder window opens, and the default answer with ID -1 reads as
        // nothing chosen.
        if (!m_cnnDatabase)
            return answer;
        VUVorevu f;
        switch (kind) {
        case eFindApplicant:
            f.Find_Applicant(m_objSession, *m_cnnDatabase, m_blnXPStyle);
            break;
        // The tenant narrows only the receipt and invoice finders; the applicant and tenant
        // finders are not given it.
        case eFindPayment:
        case eFindPrePay:
            f.Find_Receipt(m_objSession, *m_cnnDatabase, m_blnXPStyle, kind, tenantId);
            break;
        case eFindRent:
        case eFindCharge:
        case eFindCreditNote:
            f.Find_Invoice(m_objSession, *m_cnnDatabase, m_blnXPStyle, kind, tenantId);
            break;
        default:
            // Past tenancies are not offered.
            f.Find_Tenant(m_objSession, *m_cnnDatabase, m_blnXPStyle, eFindTenant, false);
            break;
        }
        answer.id = f.ResultID();
        answer.number = f.Result1().trimmed();
        return answer;
    };
    return finder;
}

}
