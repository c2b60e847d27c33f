/*
 * Describes the accounting views as data, their typed fields, keys, parents and references, and
 * derives from those lists the SQL that stores, reads and looks up records. The first call of
 * allViews runs build, which lists the views and then puts in the initial values; allViews goes on
 * to work out the name indexes, blank records and statements, once for the life of the program.
 * findView and fieldLength search that shared constant list. Adding or moving a field shifts the
 * places of those after it and changes the generated column list, so the tables and any code that
 * keeps places must follow.
 */
#include "platform/accounting/ViewDefinitions.h"

#include "platform/accounting/FieldValues.h"

#include <tuple>

namespace accounting {

namespace {

// The braces fill FieldDef by position: name, type, length, description, refView, refField,
// presentation, initial. A member added among these must be added here, in code and in num alike;
// refLookup comes after them and stays empty until allViews builds it.
FieldDef text(const QString &name, int length, const QString &description)
{
    return {name, FieldType::Text, length, description, {}, {}, {}, {}};
}

// Without a refView the field gets no lookup statement. The same name can differ between views:
// IDCUST refers to AR0024 in AR0042 but has no reference in AR0044.
FieldDef code(const QString &name, int length, const QString &description,
              const QString &refView = {}, const QString &refField = {})
{
    return {name, FieldType::Code, length, description, refView, refField, {}, {}};
}

// Numbers, dates and flags carry length 0, which is also what fieldLength answers for an unknown
// field.
FieldDef num(const QString &name, FieldType type, const QString &description)
{
    return {name, type, 0, description, {}, {}, {}, {}};
}

FieldDef i16(const QString &name, const QString &description) { return num(name, FieldType::Int16, description); }
FieldDef i32(const QString &name, const QString &description) { return num(name, FieldType::Int32, description); }
FieldDef amount(const QString &name, const QString &description) { return num(name, FieldType::Amount, description); }
FieldDef date(const QString &name, const QString &description) { return num(name, FieldType::Date, description); }

// Works on a copy, so it can wrap any other helper: around i16 the field stays an Int16 and only
// gains its texts.
FieldDef listed(FieldDef field, QList<PresentationEntry> entries)
{
    field.presentation = std::move(entries);
    return field;
}

// The first text belongs to false, the second to true; given the other way round, a list would
// show the opposite of the stored state.
FieldDef flag(const QString &name, const QString &description, const QString &no = QStringLiteral("No"),
              const QString &yes = QStringLiteral("Yes"))
{
    return listed(num(name, FieldType::Bool, description), {{no, 0}, {yes, 1}});
}

// The views spell this field ACTVSW, SWACTV or ACTIVESW, so the name is left to the caller. By its
// type alone it would start as false, that is Inactive; the initials in build turn it on, and a
// new view with such a field needs a row there too.
FieldDef active(const QString &name)
{
    return flag(name, QStringLiteral("Status"), QStringLiteral("Inactive"), QStringLiteral("Active"));
}

// Account fields are looked up by ACCTFMTTD, not by ACCTID, the key of GL0001. Both strings are
// set during static initialisation, so allViews must not be called first from the initialiser of a
// static in another source file.
const QString GL = QStringLiteral("GL0001");
const QString GLF = QStringLiteral("ACCTFMTTD");

// Tax class and authority slots repeat five times on customers, documents and tax groups.
void addSlots(QList<FieldDef> &fields, const QString &prefix, FieldDef (*make)(const QString &, const QString &),
              const QString &description)
{
    // The prefix TAXSTTS with the description Tax Class gives TAXSTTS1, Tax Class 1, up to
    // TAXSTTS5, Tax Class 5. The slots go on the end, so the fields already listed keep their
    // places.
    for (int n = 1; n <= 5; ++n)
        fields.append(make(prefix + QString::number(n), description + QLatin1Char(' ') + QString::number(n)));
}

// addSlots takes a pointer to a function of exactly two arguments. Default arguments do not count
// in a function's type, so flag and code cannot be passed themselves and need this wrapper and the
// next.
FieldDef boolField(const QString &name, const QString &description) { return flag(name, description); }
// Used for the AUTHORITY slots of TX0003 and the AUTHORITY key of TX0001, so both keep the same
// length of 12.
FieldDef authority(const QString &name, const QString &description)
{
    return code(name, 12, description);
}

// Each entry gives id, module, kind, fields, keys, parent and altOrderField, in that order; the
// derived members stay empty here. Slots must be added before a view is appended, because append
// stores a copy, and the initials come last because they search the finished list.
QList<ViewDef> build()
{
    QList<ViewDef> v;

    v.append({"AR0013", "AR", ViewKind::Data,
              {code("IDACCTSET", 6, "Account Set"), text("TEXTDESC", 60, "Description"),
               code("CURNCODE", 3, "Currency Code"), active("ACTVSW"),
               code("ARIDACCT", 45, "Receivables Control", GL, GLF)},
              {"IDACCTSET"}, {}, {}});
    v.append({"AR0016", "AR", ViewKind::Data,
              {code("CODETERM", 6, "Terms Code"), text("TEXTDESC", 60, "Description"),
               i16("DAYSDUE", "Days Due")},
              {"CODETERM"}, {}, {}});
    // With neither fields nor keys the view can still be found by findView, but its field method
    // answers null for every name.
    v.append({"AR0017", "AR", ViewKind::ComposeOnly, {}, {}, {}, {}});

    ViewDef customers{"AR0024", "AR", ViewKind::Data,
                      {code("IDCUST", 12, "Customer Number"), text("TEXTSNAM", 10, "Short Name"),
                       code("IDGRP", 6, "Group Code", "AR0025", "IDGRP"),
                       text("NAMECUST", 60, "Customer Name"), boolField("SWHOLD", "On Hold"),
                       text("NAMECTAC", 60, "Contact"),
                       text("TEXTSTRE1", 60, "Address Line 1"), text("TEXTSTRE2", 60, "Address Line 2"),
                       text("TEXTSTRE3", 60, "Address Line 3"), text("TEXTSTRE4", 60, "Address Line 4"),
                       text("NAMECITY", 30, "City"), text("CODESTTE", 30, "State/Prov."),
                       text("CODEPSTL", 20, "Zip/Postal Code"), text("CODECTRY", 30, "Country"),
                       text("TEXTPHON1", 30, "Telephone"), text("TEXTPHON2", 30, "Fax Number"),
                       text("EMAIL1", 50, "E-mail"),
                       code("IDACCTSET", 6, "Account Set", "AR0013", "IDACCTSET"),
                       code("CODETERM", 6, "Terms Code", "AR0016", "CODETERM"),
                       code("CODETAXGRP", 12, "Tax Group", "TX0003", "GROUPID"),
                       i16("CUSTTYPE", "Customer Type"), active("SWACTV")},
                      {"IDCUST"}, {}, {}};
    // The fields above take places 0 to 21, so the five tax classes land at 22 to 26.
    addSlots(customers.fields, "TAXSTTS", i16, "Tax Class");
    v.append(customers);

    v.append({"AR0025", "AR", ViewKind::Data,
              {code("IDGRP", 6, "Group Code"), text("TEXTDESC", 60, "Description"),
               code("IDACCTSET", 6, "Account Set", "AR0013", "IDACCTSET"),
               code("CODETERM", 6, "Terms Code", "AR0016", "CODETERM"), active("SWACTV")},
              {"IDGRP"}, {}, {}});

    v.append({"AR0031", "AR", ViewKind::Batch,
              {i32("CNTBTCH", "Batch Number"), i32("CNTLSTITEM", "Last Entry Number"),
               date("BTCHDATE", "Batch Date"), i16("BTCHSTTS", "Batch Status"),
               i16("BTCHTYPE", "Batch Type"), i16("INVCTYPE", "Invoice Type"),
               text("BTCHDESC", 60, "Description"), boolField("SWPRINTED", "Printed")},
              {"CNTBTCH"}, {}, {}});
    // The key starts with the whole key of the batch, CNTBTCH, and CNTITEM tells the entries of
    // one batch apart. The details AR0033 and AR0034 extend it by one more field in the same way.
    ViewDef invoice{"AR0032", "AR", ViewKind::Header,
                    {i32("CNTBTCH", "Batch Number"), i32("CNTITEM", "Entry Number"),
                     code("IDCUST", 12, "Customer Number", "AR0024", "IDCUST"),
                     code("IDINVC", 22, "Document Number"), i16("TEXTTRX", "Document Type"),
                     i16("IDTRX", "Transaction Type"), text("INVCDESC", 60, "Description"),
                     date("DATEINVC", "Document Date"), date("DATEDUE", "Due Date"),
                     text("SPECINST", 60, "Special Instructions"),
                     code("TERMCODE", 6, "Terms Code", "AR0016", "CODETERM"),
                     i16("SWMANTX", "Manual Tax"),
                     code("CODETAXGRP", 12, "Tax Group", "TX0003", "GROUPID"),
                     i16("PROCESSCMD", "Process Command")},
                    {"CNTBTCH", "CNTITEM"}, "AR0031", {}};
    // Fourteen fields are listed above, so TAXSTTS1 to 5 take places 14 to 18, BASETAX1 to 5 take
    // 19 to 23 and AMTTAX1 to 5 take 24 to 28. Changing the order of these three calls would move
    // all of them.
    addSlots(invoice.fields, "TAXSTTS", i16, "Tax Class");
    addSlots(invoice.fields, "BASETAX", amount, "Tax Base");
    addSlots(invoice.fields, "AMTTAX", amount, "Tax Amount");
    v.append(invoice);
    v.append({"AR0033", "AR", ViewKind::Detail,
              {i32("CNTBTCH", "Batch Number"), i32("CNTITEM", "Entry Number"), i32("CNTLINE", "Line Number"),
               amount("AMTEXTN", "Amount"), code("IDACCTREV", 45, "Revenue Account", GL, GLF),
               i16("SWDISCABL", "Discountable")},
              {"CNTBTCH", "CNTITEM", "CNTLINE"}, "AR0032", {}});
    v.append({"AR0034", "AR", ViewKind::Detail,
              {i32("CNTBTCH", "Batch Number"), i32("CNTITEM", "Entry Number"), i32("CNTPAYM", "Payment Number"),
               date("DATEDUE", "Due Date")},
              {"CNTBTCH", "CNTITEM", "CNTPAYM"}, "AR0032", {}});

    // The payment type is part of the key here, so one batch number can occur under two types;
    // AR0031 is keyed by the number alone.
    v.append({"AR0041", "AR", ViewKind::Batch,
              {code("CODEPYMTYP", 2, "Payment Type"), i32("CNTBTCH", "Batch Number"),
               i16("BATCHSTAT", "Batch Status"), i16("BATCHTYPE", "Batch Type"),
               code("IDBANK", 8, "Bank Code", "BK0001", "BANK"), i32("CNTENTER", "Number of Entries"),
               i32("CNTLASTITM", "Last Entry Number"), date("DATEBTCH", "Batch Date"),
               text("BATCHDESC", 60, "Description"), i16("PROCESSCMD", "Process Command"),
               boolField("SWPRINTED", "Printed")},
              {"CODEPYMTYP", "CNTBTCH"}, {}, {}});
    v.append({"AR0042", "AR", ViewKind::Header,
              {code("CODEPYMTYP", 2, "Payment Type"), i32("CNTBTCH", "Batch Number"),
               i32("CNTITEM", "Entry Number"), code("IDCUST", 12, "Customer Number", "AR0024", "IDCUST"),
               i16("RMITTYPE", "Transaction Type"), code("IDRMIT", 24, "Check/Receipt No."),
               text("TEXTRMIT", 60, "Entry Description"), date("DATERMIT", "Receipt Date"),
               text("TEXTPAYOR", 60, "Payer"), amount("AMTRMIT", "Bank Receipt Amount"),
               amount("AMTRMITTC", "Customer Receipt Amount"), i16("PROCESSCMD", "Process Command"),
               code("DOCNBR", 22, "Document Number"), date("DATEBUS", "Posting Date"),
               i16("DOCTYPE", "Document Type")},
              {"CODEPYMTYP", "CNTBTCH", "CNTITEM"}, "AR0041", {}});
    // The payment type is named CODEPAYM here and in AR0044 but CODEPYMTYP in the header AR0042.
    // The keys therefore correspond by their place in key order, not by name.
    v.append({"AR0043", "AR", ViewKind::Detail,
              {code("CODEPAYM", 2, "Payment Type"), i32("CNTBTCH", "Batch Number"),
               i32("CNTITEM", "Entry Number"), i32("CNTLINE", "Line Number"),
               code("IDACCT", 45, "G/L Account", GL, GLF), amount("AMTDIST", "Amount")},
              {"CODEPAYM", "CNTBTCH", "CNTITEM", "CNTLINE"}, "AR0042", {}});
    v.append({"AR0044", "AR", ViewKind::Detail,
              {code("CODEPAYM", 2, "Payment Type"), i32("CNTBTCH", "Batch Number"),
               i32("CNTITEM", "Entry Number"), i32("CNTLINE", "Line Number"),
               code("IDINVC", 22, "Document Number"), i16("CNTPAYM", "Payment Number"),
               amount("AMTPAYM", "Applied Amount"), code("IDCUST", 12, "Customer Number"),
               i16("TRXTYPE", "Transaction Type")},
              {"CODEPAYM", "CNTBTCH", "CNTITEM", "CNTLINE"}, "AR0042", {}});
    v.append({"AR0045", "AR", ViewKind::Command, {code("CODEPAYM", 2, "Payment Type")}, {}, {}, {}});
    // This kind does not count as stored, yet it has a key: CNTKEY alone tells the rows apart,
    // without the batch and entry numbers that key the parent.
    v.append({"AR0061", "AR", ViewKind::Pending,
              {code("IDCUST", 12, "Customer Number"), i32("CNTBTCH", "Batch Number"),
               i32("CNTITEM", "Entry Number"), code("PAYMTYPE", 2, "Payment Type"),
               amount("AMTRMIT", "Receipt Amount"), date("STDOCDTE", "Starting Document Date"),
               i16("PROTYPE", "Process Type"), i32("CNTKEY", "Sequence"),
               code("IDINVC", 22, "Document Number"), date("DATEINVC", "Document Date"),
               date("DATEDUE", "Due Date"), amount("PENDNGBAL", "Pending Balance"),
               amount("ORGDOCAMT", "Original Amount"), code("APPLY", 1, "Apply"),
               amount("AMTDUE", "Amount Due"), amount("PAYMAMT", "Applied Amount")},
              {"CNTKEY"}, "AR0042", {}});
    // The switch for all batches is SWALLBTCH here but ALLBTCHSW in AR0049. ViewRecord::insert
    // ignores a name the view does not have, so using the wrong one sets nothing and reports
    // nothing.
    v.append({"AR0048", "AR", ViewKind::Command,
              {i16("SWALLBTCH", "All Batches"), i32("BATCHIDFR", "From Batch"), i32("BATCHIDTO", "To Batch")},
              {}, "AR0031", {}});
    v.append({"AR0049", "AR", ViewKind::Command,
              {i16("ALLBTCHSW", "All Batches"), i32("BATCHIDFR", "From Batch"), i32("BATCHIDTO", "To Batch")},
              {}, "AR0041", {}});
    v.append({"AR0076", "AR", ViewKind::Command,
              {i16("CMNDCODE", "Command"), i32("CNTBTCHFRM", "From Batch"), i32("CNTBTCHTO", "To Batch"),
               date("DATEFROM", "From Date"), date("DATETO", "To Date"), i16("TYPEENTER", "Entered"),
               i16("TYPEIMPORT", "Imported"), i16("TYPERECURR", "Recurring"), i16("TYPEGENRTD", "Generated"),
               i16("TYPEEXTERN", "External"), i16("STTSOPEN", "Open"), i16("STTSRDYTPT", "Ready To Post"),
               i16("STTSPOSTED", "Posted")},
              {}, {}, {}});
    v.append({"AR0170", "AR", ViewKind::ComposeOnly, {}, {}, {}, {}});
    v.append({"AR0406", "AR", ViewKind::ComposeOnly, {}, {}, {}, {}});

    v.append({"AP0006", "AP", ViewKind::Data,
              {code("ACCTSET", 6, "Account Set"), text("TEXTDESC", 60, "Description"), active("SWACTV"),
               code("IDACCTAP", 45, "Payables Control", GL, GLF), code("CURRCODE", 3, "Currency Code")},
              {"ACCTSET"}, {}, {}});
    v.append({"AP0011", "AP", ViewKind::ComposeOnly, {}, {}, {}, {}});
    v.append({"AP0012", "AP", ViewKind::Data,
              {code("TERMSCODE", 6, "Terms Code"), text("CODEDESC", 60, "Description")},
              {"TERMSCODE"}, {}, {}});
    v.append({"AP0016", "AP", ViewKind::Data,
              {code("GROUPID", 6, "Group Code"), text("DESCRIPTN", 60, "Description"), active("ACTIVESW"),
               code("ACCTSETID", 6, "Account Set", "AP0006", "ACCTSET"),
               code("TERMCODE", 6, "Terms Code", "AP0012", "TERMSCODE")},
              {"GROUPID"}, {}, {}});

    v.append({"BK0001", "BK", ViewKind::Data,
              {code("BANK", 8, "Bank Code"), text("NAME", 60, "Description"), text("TRANSIT", 20, "Transit Number")},
              {"BANK"}, {}, {}});
    v.append({"CS0002", "CS", ViewKind::Data,
              {i16("FSCYEAR", "Fiscal Year"), flag("ACTIVE", "Status", "Inactive", "Active")},
              {"FSCYEAR"}, {}, {}});
    // ACCTID is the key, while ACCTFMTTD gives the other order and is the field that account
    // references search. ACCTTYPE has no row in the initials, so its default is 0, which none of
    // its three texts stands for.
    v.append({"GL0001", "GL", ViewKind::Data,
              {code("ACCTID", 45, "Unformatted Account"), code("ACCTFMTTD", 45, "Account Number"),
               text("ACCTDESC", 60, "Description"), active("ACTIVESW"),
               listed(i16("ACCTTYPE", "Account Type"),
                      {{"Income Statement", 1}, {"Balance Sheet", 2}, {"Retained Earnings", 3}}),
               code("ABRKID", 6, "Structure Code")},
              {"ACCTID"}, {}, "ACCTFMTTD"});
    v.append({"GL0005", "GL", ViewKind::Data,
              {i16("OPTIONID", "Options"), flag("SWPRTPBTCH", "Force Listing of Batches")},
              {"OPTIONID"}, {}, {}});

    // All four key fields together identify a class, so the same CLASS number can exist for sales
    // and purchases, and for customers and items, of one authority.
    v.append({"TX0001", "TX", ViewKind::Data,
              {authority("AUTHORITY", "Tax Authority"),
               listed(i16("CLASSTYPE", "Transaction Type"), {{"Sales", 1}, {"Purchases", 2}}),
               listed(i16("CLASSAXIS", "Class Type"), {{"Customers", 1}, {"Items", 2}}),
               i16("CLASS", "Class"), text("DESC", 60, "Description")},
              {"AUTHORITY", "CLASSTYPE", "CLASSAXIS", "CLASS"}, {}, {}});
    v.append({"TX0002", "TX", ViewKind::ComposeOnly, {}, {}, {}, {}});
    // TTYPE and CALCMETHOD have no text for 0, the plain default of a number; the initials give
    // both 1, so a new group starts on Sales and Calculate Tax by Summary.
    ViewDef groups{"TX0003", "TX", ViewKind::Data,
                   {code("GROUPID", 12, "Tax Group"), listed(i16("TTYPE", "Transaction Type"),
                                                             {{"Sales", 1}, {"Purchases", 2}}),
                    date("LASTMAINT", "Last Maintained"), text("DESC", 60, "Description"),
                    code("SRCCURN", 3, "Tax Reporting Currency"),
                    listed(i16("CALCMETHOD", "Calculation Method"), {{"Calculate Tax by Summary", 1},
                                                                      {"Calculate Tax by Detail", 2}})},
                   {"GROUPID"}, {}, {}};
    addSlots(groups.fields, "AUTHORITY", authority, "Tax Authority");
    addSlots(groups.fields, "TAXABLE", boolField, "Taxable");
    v.append(groups);
    // Initial values a new record carries: batches open as type 1, cash is the payment type,
    // reference records start active.
    const QList<std::tuple<const char *, const char *, QVariant>> initials = {
        {"AR0031", "BTCHSTTS", 1}, {"AR0031", "BTCHTYPE", 1}, {"AR0031", "INVCTYPE", 1},
        {"AR0041", "CODEPYMTYP", "CA"}, {"AR0041", "BATCHSTAT", 1}, {"AR0041", "BATCHTYPE", 1},
        {"AR0042", "CODEPYMTYP", "CA"}, {"AR0042", "RMITTYPE", 1}, {"AR0043", "CODEPAYM", "CA"},
        {"AR0044", "CODEPAYM", "CA"}, {"AR0044", "CNTPAYM", 1}, {"AR0045", "CODEPAYM", "CA"},
        {"AR0061", "PAYMTYPE", "CA"}, {"AR0034", "CNTPAYM", 1}, {"AR0032", "TEXTTRX", 1},
        {"AR0024", "SWACTV", true}, {"AR0025", "SWACTV", true}, {"AR0013", "ACTVSW", true},
        {"AP0006", "SWACTV", true}, {"AP0016", "ACTIVESW", true}, {"GL0001", "ACTIVESW", true},
        {"CS0002", "ACTIVE", true}, {"TX0003", "TTYPE", 1},
        {"TX0003", "CALCMETHOD", 1}, {"TX0001", "CLASSTYPE", 1}, {"TX0001", "CLASSAXIS", 1},
        {"GL0005", "OPTIONID", 1},
    };
    // Ids and names are compared exactly, and a row that matches nothing is passed over silently,
    // leaving the field at its type's empty value. A field without a row keeps an invalid initial,
    // which is how defaultValue tells the two cases apart.
    for (const auto &[viewId, fieldName, value] : initials) {
        for (ViewDef &view : v) {
            if (view.id != QLatin1String(viewId))
                continue;
            for (FieldDef &f : view.fields) {
                if (f.name == QLatin1String(fieldName))
                    f.initial = value;
            }
        }
    }
    return v;
}

}

// An initial wins over the empty value of the type and is first converted to the form the type
// uses: 1 for BTCHSTTS becomes the qlonglong 1, CA for CODEPYMTYP stays a string, true for SWACTV
// stays a bool.
QVariant FieldDef::defaultValue() const
{
    if (initial.isValid())
        return type == FieldType::Bool ? QVariant(initial.toBool())
             : (type == FieldType::Text || type == FieldType::Code) ? QVariant(initial.toString())
                                                                    : QVariant(initial.toLongLong());
    switch (type) {
    case FieldType::Text:
    case FieldType::Code:
        return QString();
    case FieldType::Date:
        // No date stands for a blank one, so the result is an invalid QVariant, and callers have
        // to test for it before converting.
        return QVariant();
    case FieldType::Bool:
        return false;
    default:
        // Int16, Int32 and Amount share this branch; a new numeric type would fall in here too
        // unless it gets a case of its own.
        return qlonglong(0);
    }
}

// In AR0024 the name IDCUST is found at once at place 0; " idcust " misses, is trimmed and
// capitalised, and then gives 0 as well. Until allViews has filled fieldIndex every name gives -1.
int ViewDef::indexOf(const QString &name) const
{
    // Callers mostly give the name as the index holds it; only other spellings are folded.
    auto found = fieldIndex.constFind(name);
    if (found == fieldIndex.constEnd())
        found = fieldIndex.constFind(name.trimmed().toUpper());
    return found == fieldIndex.constEnd() ? -1 : found.value();
}

// The pointer leads into this view's own list, so it holds only while the view lives and its
// fields stay unchanged. For a view from findView that is the rest of the program.
const FieldDef *ViewDef::field(const QString &name) const
{
    const int at = indexOf(name);
    return at < 0 ? nullptr : &fields.at(at);
}

// The local static is filled at the first call, and other threads calling meanwhile wait for it.
// Nothing run inside the lambda may call allViews or findView, because entering the initialisation
// again is undefined; lookupStatement can be used there since it only joins text.
const QList<ViewDef> &allViews()
{
    // Fields are looked up by name, records blanked and stored at every call, so all are worked out once.
    static const QList<ViewDef> views = [] {
        QList<ViewDef> all = build();
        for (ViewDef &view : all) {
            QStringList columns;
            QStringList marks;
            for (int i = 0; i < view.fields.size(); ++i) {
                const FieldDef &f = view.fields.at(i);
                // Should a name be listed twice, the first field keeps it. The capitals match the
                // form indexOf folds other spellings to.
                if (!view.fieldIndex.contains(f.name.toUpper()))
                    view.fieldIndex.insert(f.name.toUpper(), i);
                QVariant stored;
                QString why;
                // A date's blank stays an invalid QVariant instead of being converted. It is still
                // appended below, because blankValues needs one value per field for places to
                // agree with fields.
                if (f.type != FieldType::Date)
                    toStored(f, f.defaultValue(), stored, why);
                view.blankValues.append(stored);
                // The quotes are needed: DESC, a field of TX0001 and TX0003, is an SQL keyword and
                // would not be read as a column name without them.
                columns.append(QLatin1Char('"') + f.name + QLatin1Char('"'));
                marks.append(QStringLiteral("?"));
            }
            for (FieldDef &f : view.fields) {
                // For IDCUST in AR0042 this gives SELECT 1 FROM "AR0024" WHERE "IDCUST" = ? LIMIT
                // 1. An empty refLookup means there is nothing to check.
                if (!f.refView.isEmpty())
                    f.refLookup = lookupStatement(f.refView, f.refField);
            }
            // For AP0012 the text is INSERT INTO "AP0012" ("TERMSCODE", "CODEDESC") VALUES (?, ?).
            // Columns and marks come from the same loop as blankValues, so a record's values can
            // be bound just as they lie.
            view.insertStatement = QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                                       .arg(view.id, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
            QStringList keys;
            for (const QString &k : std::as_const(view.keys)) {
                keys.append(QLatin1Char('"') + k + QStringLiteral("\" = ?"));
                // Relies on the index filled above. Each key must name a field of the view: a
                // stray name would give -1 here, and ViewRecord::keyValues uses the place
                // unchecked.
                view.keyPlaces.append(view.indexOf(k));
            }
            // For AR0032 this is "CNTBTCH" = ? AND "CNTITEM" = ?, to be bound in the order of
            // keyValues. A view without keys gets an empty condition, so readStatement is complete
            // SQL only for views that have them.
            view.keyCondition = keys.join(QStringLiteral(" AND "));
            view.readStatement = QStringLiteral("SELECT * FROM \"%1\" WHERE %2").arg(view.id, view.keyCondition);
        }
        return all;
    }();
    return views;
}

// Table and column names cannot be bound, so both become part of the statement and must be names
// from the definitions, not entered values; only the value looked for is a placeholder. One row is
// enough to answer whether it exists.
QString lookupStatement(const QString &view, const QString &field)
{
    return QStringLiteral("SELECT 1 FROM \"%1\" WHERE \"%2\" = ? LIMIT 1").arg(view, field);
}

// The id must match exactly, capitals included, unlike field names. The search walks the list, so
// code that works with a view repeatedly does better to keep the pointer, which stays valid.
const ViewDef *findView(const QString &viewId)
{
    for (const ViewDef &v : allViews()) {
        if (v.id == viewId)
            return &v;
    }
    return nullptr;
}

// The field IDCUST of AR0024 gives 12. An unknown view, an unknown field and a field that is
// neither text nor code all give 0, so 0 must not be taken as a limit of no characters.
int fieldLength(const QString &viewId, const QString &field)
{
    const ViewDef *view = findView(viewId);
    const FieldDef *f = view ? view->field(field) : nullptr;
    return f ? f->length : 0;
}

}
