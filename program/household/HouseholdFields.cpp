/*
 * Presents household members as a grid of category, index and row, so the page can show and edit
 * them without knowing the record types. Each member category has two parallel tables, one of
 * captions and entry kinds, one of member pointers, and the row number is the only link between
 * them. memberValue and setMemberValue pick the category's list and pointer table, then valueAt
 * and setValueAt check the bounds before a field is touched. cellText turns the value read into
 * display text. The owner's rows follow the OwnerRow enum instead.
 */
#include "program/household/HouseholdFields.h"

#include "common/DisplayHelpers.h"
#include "common/OptionLists.h"

#include <variant>

namespace household {

namespace {

// Free text has no option list, hence the -1. The length defaults to the name width; the Comment
// rows pass their own.
DetailRow text(const QString &caption, int maxLength = widths::Name)
{
    return {caption, RowKind::Text, -1, maxLength};
}
// Leaves maxLength at 0. The Vehicle Licence rows are written out in full because they need the
// Code kind together with a length, which none of these helpers gives.
DetailRow kind(const QString &caption, RowKind k, qint32 optionKind = -1)
{
    return {caption, k, optionKind, 0};
}
DetailRow option(const QString &caption, qint32 optionKind)
{
    return {caption, RowKind::Option, optionKind, 0};
}

// Which field of a record a row writes, in row order.
template <typename T>
using Field = std::variant<QString T::*, qint32 T::*, QDate T::*>;

// std::visit hands the lambda the pointer type that is held, so the QVariant carries the field's
// own type: QString, qint32 or QDate.
template <typename T>
QVariant read(const T &e, const Field<T> &f)
{
    return std::visit([&e](auto member) { return QVariant::fromValue(e.*member); }, f);
}

// The field decides the conversion, not the value. What cannot be converted ends as an empty
// string, 0 or an invalid date and is still written, so input has to be checked before it gets
// here.
template <typename T>
void write(T &e, const Field<T> &f, const QVariant &value)
{
    if (auto *s = std::get_if<QString T::*>(&f))
        e.**s = value.toString();
    else if (auto *n = std::get_if<qint32 T::*>(&f))
        e.**n = value.toInt();
    else if (auto *d = std::get_if<QDate T::*>(&f))
        e.**d = value.toDate();
}

// Entry i is the field behind row i of the co-applicant table in memberRows. A row added, removed
// or moved in one table alone makes the rows after it show and overwrite the wrong fields.
const QVector<Field<CoApplicantInfo>> &coApplicantFields()
{
    using T = CoApplicantInfo;
    static const QVector<Field<T>> f{&T::LastName, &T::FirstName, &T::Salutation_ID, &T::Relationship_ID,
                                     &T::MaritalStatus_ID, &T::RentCalculation, &T::MoveIn, &T::MoveOut, &T::Phone1,
                                     &T::Email, &T::Gender, &T::DOB, &T::SIN, &T::Pref_Language_ID, &T::Occupation,
                                     &T::Employer, &T::EmpPhone, &T::EmpContact, &T::VehModel, &T::VehColour,
                                     &T::VehLicence, &T::Veh_Province_ID};
    return f;
}

// Move In and Move Out stand last here, at 11 and 12, while a co-applicant has them at 6 and 7, so
// a row number means nothing without its category.
const QVector<Field<DependantInfo>> &dependantFields()
{
    using T = DependantInfo;
    static const QVector<Field<T>> f{&T::LastName, &T::FirstName, &T::MiddleName, &T::Salutation_ID, &T::Relationship_ID,
                                     &T::Phone1, &T::Email, &T::Gender, &T::DOB, &T::SIN, &T::Pref_Language_ID,
                                     &T::MoveIn, &T::MoveOut};
    return f;
}

// Checked is a qint32 like the ID fields, because Field has no bool alternative.
const QVector<Field<ReferenceInfo>> &referenceFields()
{
    using T = ReferenceInfo;
    static const QVector<Field<T>> f{&T::Name, &T::Phone, &T::Email, &T::Checked, &T::DateChecked, &T::Comment};
    return f;
}

const QVector<Field<EmergContactInfo>> &emergContactFields()
{
    using T = EmergContactInfo;
    static const QVector<Field<T>> f{&T::Name, &T::Relationship_ID, &T::Phone1, &T::Phone2, &T::Comment};
    return f;
}

// An index or row outside the tables gives an invalid QVariant, so a caller may ask with index -1
// when there is no member.
template <typename T>
QVariant valueAt(const QVector<T> &list, const QVector<Field<T>> &fields, int index, int row)
{
    if (index < 0 || index >= list.size() || row < 0 || row >= fields.size())
        return {};
    return read(list[index], fields[row]);
}

// A write outside the tables is dropped, and with no return value the caller cannot tell that
// nothing was stored.
template <typename T>
void setValueAt(QVector<T> &list, const QVector<Field<T>> &fields, int index, int row, const QVariant &value)
{
    if (index >= 0 && index < list.size() && row >= 0 && row < fields.size())
        write(list[index], fields[row], value);
}

}

// The tables are built once, on first use, and handed out by reference, so callers may keep the
// reference. Their order must match the field lists above.
const QVector<DetailRow> &memberRows(int category)
{
    static const QVector<DetailRow> coApplicants{
        text(QStringLiteral("Last Name")), text(QStringLiteral("First Name")),
        option(QStringLiteral("Salutation"), optSalutation), option(QStringLiteral("Relationship"), optRelationship),
        option(QStringLiteral("Marital Status"), optMaritalStatus),
        kind(QStringLiteral("Rent Calculation"), RowKind::RentCalculation), kind(QStringLiteral("Move In"), RowKind::Date),
        kind(QStringLiteral("Move Out"), RowKind::Date), kind(QStringLiteral("Phone"), RowKind::Phone),
        text(QStringLiteral("Email")), kind(QStringLiteral("Gender"), RowKind::Gender),
        kind(QStringLiteral("Date of Birth"), RowKind::Date), kind(QStringLiteral("SIN"), RowKind::SIN),
        option(QStringLiteral("Language Preferred"), optLanguage), text(QStringLiteral("Occupation")),
        text(QStringLiteral("Employer")), kind(QStringLiteral("Employer Phone"), RowKind::Phone),
        text(QStringLiteral("Employer Contact")), text(QStringLiteral("Vehicle Make/Model")),
        text(QStringLiteral("Vehicle Colour")), {QStringLiteral("Vehicle Licence"), RowKind::Code, -1, widths::Name},
        option(QStringLiteral("Vehicle Province"), optProvince)};
    static const QVector<DetailRow> dependants{
        text(QStringLiteral("Last Name")), text(QStringLiteral("First Name")), text(QStringLiteral("Middle Name")),
        option(QStringLiteral("Salutation"), optSalutation), option(QStringLiteral("Relationship"), optRelationship),
        kind(QStringLiteral("Phone"), RowKind::Phone), text(QStringLiteral("Email")),
        kind(QStringLiteral("Gender"), RowKind::Gender), kind(QStringLiteral("Date of Birth"), RowKind::Date),
        kind(QStringLiteral("SIN"), RowKind::SIN), option(QStringLiteral("Language Preferred"), optLanguage),
        kind(QStringLiteral("Move In"), RowKind::Date), kind(QStringLiteral("Move Out"), RowKind::Date)};
    static const QVector<DetailRow> references{
        text(QStringLiteral("Name")), kind(QStringLiteral("Phone"), RowKind::Phone), text(QStringLiteral("Email")),
        kind(QStringLiteral("Checked"), RowKind::Checked), kind(QStringLiteral("Date Checked"), RowKind::Date),
        text(QStringLiteral("Comment"), widths::Comment)};
    static const QVector<DetailRow> emergContacts{
        text(QStringLiteral("Name")), option(QStringLiteral("Relationship"), optRelationship),
        kind(QStringLiteral("Phone 1"), RowKind::Phone), kind(QStringLiteral("Phone 2"), RowKind::Phone),
        text(QStringLiteral("Comment"), widths::Comment)};
    // The owner and income categories end here. It has to be a static object, since a reference to
    // a temporary would dangle after the return.
    static const QVector<DetailRow> none;
    switch (category) {
    case catCoApplicants: return coApplicants;
    case catDependants: return dependants;
    case catReferences: return references;
    case catEmergContacts: return emergContacts;
    default: return none;
    }
}

// Builds a fresh vector on each call, because the read-only marks differ from screen to screen.
// The order must follow OwnerRow, on which ownerFieldValue and setOwnerFieldValue switch: Date of
// Birth is row 8 here and ownerDOB is 8 there.
QVector<DetailRow> ownerRows(const QVector<int> &shownOnly)
{
    QVector<DetailRow> rows{
        text(QStringLiteral("Last Name")), text(QStringLiteral("First Name")), text(QStringLiteral("Middle Name")),
        option(QStringLiteral("Salutation"), optSalutation), option(QStringLiteral("Marital Status"), optMaritalStatus),
        option(QStringLiteral("Client Type"), optClientType),
        kind(QStringLiteral("Rent Calculation"), RowKind::RentCalculation), kind(QStringLiteral("Gender"), RowKind::Gender),
        kind(QStringLiteral("Date of Birth"), RowKind::Date), kind(QStringLiteral("SIN"), RowKind::SIN),
        option(QStringLiteral("Language Preferred"), optLanguage), option(QStringLiteral("Language Spoken"), optLanguage),
        option(QStringLiteral("Language Written"), optLanguage), text(QStringLiteral("Occupation")),
        text(QStringLiteral("Employer")), kind(QStringLiteral("Employer Phone"), RowKind::Phone),
        text(QStringLiteral("Employer Contact")), text(QStringLiteral("Drivers Licence")),
        text(QStringLiteral("Vehicle Make/Model")), text(QStringLiteral("Vehicle Colour")),
        {QStringLiteral("Vehicle Licence"), RowKind::Code, -1, widths::Name},
        option(QStringLiteral("Vehicle Province"), optProvince)};
    for (int row : shownOnly) {
        // Numbers outside the rows are skipped. The mark only describes the row;
        // setOwnerFieldValue does not look at it.
        if (row >= 0 && row < rows.size())
            rows[row].readOnly = true;
    }
    return rows;
}

// These are zero-based positions in the memberRows tables and must change with them: Move Out is
// the eighth co-applicant row, hence 7, and the thirteenth dependant row, hence 12.
int moveOutRow(int category)
{
    if (category == catCoApplicants)
        return 7;
    return category == catDependants ? 12 : -1;
}

// The owner comes first even when both names are blank, so the result has at least one entry.
// Move-out dates are not looked at: whoever is in the two lists is named.
QStringList occupantNames(const QString &ownerFirst, const QString &ownerLast, const Members &m)
{
    const auto person = [](const QString &first, const QString &last, const QString &mark) {
        // Trimming removes the space left by a missing part, so a first name "Ann" without a last
        // name gives "Ann" with no trailing space.
        return QString(first + QLatin1Char(' ') + last + mark).trimmed();
    };
    QStringList names{person(ownerFirst, ownerLast, QString())};
    for (const CoApplicantInfo &e : m.coApplicants)
        names << person(e.FirstName, e.LastName, QString());
    for (const DependantInfo &e : m.dependants)
        names << person(e.FirstName, e.LastName, QStringLiteral(" (d)"));
    return names;
}

bool isMemberCategory(int category)
{
    return category == catCoApplicants || category == catDependants || category == catReferences
        || category == catEmergContacts;
}

// memberKey and memberName take their bounds from this count, so a new member category must be
// added here too or they refuse each of its indexes.
int memberCount(const Members &m, int category)
{
    switch (category) {
    case catCoApplicants: return static_cast<int>(m.coApplicants.size());
    case catDependants: return static_cast<int>(m.dependants.size());
    case catReferences: return static_cast<int>(m.references.size());
    case catEmergContacts: return static_cast<int>(m.emergContacts.size());
    default: return 0;
    }
}

qint32 memberKey(const Members &m, int category, int index)
{
    // The list's operator[] has no range check in a release build, so the index is tested first. A
    // category without members counts 0 and leaves here whatever the index.
    if (index < 0 || index >= memberCount(m, category))
        return 0;
    switch (category) {
    case catCoApplicants: return m.coApplicants[index].ID;
    case catDependants: return m.dependants[index].ID;
    case catReferences: return m.references[index].ID;
    case catEmergContacts: return m.emergContacts[index].ID;
    default: return 0;
    }
}

// The joining space stays when a part is blank, unlike in occupantNames: a person with no names
// gives one space, not an empty string.
QString memberName(const Members &m, int category, int index)
{
    if (index < 0 || index >= memberCount(m, category))
        return {};
    switch (category) {
    case catCoApplicants: return m.coApplicants[index].FirstName + QLatin1Char(' ') + m.coApplicants[index].LastName;
    case catDependants: return m.dependants[index].FirstName + QLatin1Char(' ') + m.dependants[index].LastName;
    case catReferences: return m.references[index].Name;
    case catEmergContacts: return m.emergContacts[index].Name;
    default: return {};
    }
}

// The cases differ only in the list and field table they pass on; the record type then selects the
// valueAt instance at compile time.
QVariant memberValue(const Members &m, int category, int index, int row)
{
    switch (category) {
    case catCoApplicants: return valueAt(m.coApplicants, coApplicantFields(), index, row);
    case catDependants: return valueAt(m.dependants, dependantFields(), index, row);
    case catReferences: return valueAt(m.references, referenceFields(), index, row);
    case catEmergContacts: return valueAt(m.emergContacts, emergContactFields(), index, row);
    default: return {};
    }
}

// Changes the record in memory only; nothing is saved to the database here.
void setMemberValue(Members &m, int category, int index, int row, const QVariant &value)
{
    switch (category) {
    case catCoApplicants: setValueAt(m.coApplicants, coApplicantFields(), index, row, value); break;
    case catDependants: setValueAt(m.dependants, dependantFields(), index, row, value); break;
    case catReferences: setValueAt(m.references, referenceFields(), index, row, value); break;
    case catEmergContacts: setValueAt(m.emergContacts, emergContactFields(), index, row, value); break;
    default: break;
    }
}

// With today at 10 May, a wanted 3 May or an invalid date gives 10 May, while 20 May is kept.
QDate defaultMoveIn(const QDate &wanted, const QDate &today)
{
    return !wanted.isValid() || wanted < today ? today : wanted;
}

// New records go to the end, so the indexes of existing members stay valid. The record's own ID is
// not assigned here.
int appendMember(Members &m, int category, qint32 ownerId, const QDate &moveIn)
{
    switch (category) {
    case catCoApplicants: {
        CoApplicantInfo e;
        e.Applicant_ID = ownerId;
        // Code 0 is the first fixed entry, "Included".
        e.RentCalculation = 0;
        // The same -1 that a fresh Benefits starts with.
        e.OWType = -1;
        e.MoveIn = moveIn;
        // Uses the same empty date that the list loaders pass to readDate, so new and loaded
        // members agree on how a missing date looks.
        e.DOB = e.MoveOut = noDate();
        m.coApplicants.append(e);
        return static_cast<int>(m.coApplicants.size()) - 1;
    }
    case catDependants: {
        DependantInfo e;
        e.Applicant_ID = ownerId;
        e.MoveIn = moveIn;
        e.DOB = e.MoveOut = noDate();
        m.dependants.append(e);
        return static_cast<int>(m.dependants.size()) - 1;
    }
    case catReferences: {
        ReferenceInfo e;
        e.Applicant_ID = ownerId;
        e.DateChecked = noDate();
        m.references.append(e);
        return static_cast<int>(m.references.size()) - 1;
    }
    case catEmergContacts: {
        EmergContactInfo e;
        e.Applicant_ID = ownerId;
        m.emergContacts.append(e);
        return static_cast<int>(m.emergContacts.size()) - 1;
    }
    default: return -1;
    }
}

// The order is part of the stored data, because the position of an entry determines its code.
// Reordering or inserting entries would change what existing records mean.
QStringList fixedEntries(RowKind kind)
{
    if (kind == RowKind::RentCalculation)
        return {QStringLiteral("Included"), QStringLiteral("Separate Rent"), QStringLiteral("Other Family"),
                QStringLiteral("Excluded")};
    if (kind == RowKind::Gender)
        return {QStringLiteral("Male"), QStringLiteral("Female")};
    return {};
}

// Gender codes start at 1 and the others at 0: "Female", entry 1, is stored as 2, while
// "Excluded", entry 3, is stored as 3. The entry is not range-checked, so -1 for no choice should
// not be passed in.
qint32 codeOfEntry(RowKind kind, int entry)
{
    return kind == RowKind::Gender ? entry + 1 : entry;
}

// Reverses codeOfEntry and gives -1 for a code without an entry. Gender 0 becomes -1 and gender 3
// becomes 2, past the two entries, so both are refused. Kinds without fixed entries have size 0
// and also give -1.
int entryOfCode(RowKind kind, qint32 code)
{
    const int entry = kind == RowKind::Gender ? code - 1 : code;
    return entry >= 0 && entry < fixedEntries(kind).size() ? entry : -1;
}

QString cellText(const DetailRow &row, const QVariant &value, int dateFormat,
                 const std::function<QString(qint32 kind, qint32 id)> &optionText)
{
    switch (row.kind) {
    case RowKind::Option:
        // An empty std::function throws when called, so a missing lookup shows as blank text.
        return optionText ? optionText(row.optionKind, value.toInt()) : QString();
    case RowKind::RentCalculation:
    case RowKind::Gender: {
        const int entry = entryOfCode(row.kind, value.toInt());
        // An unknown code shows as a blank cell instead of indexing the entries with -1.
        return entry < 0 ? QString() : fixedEntries(row.kind).at(entry);
    }
    case RowKind::Date:
        return value.toDate().isValid() ? Display_Date(value, dateFormat) : QString();
    case RowKind::Checked:
        // The state of a box is not put into words, so the caller has to draw it from the value.
        return {};
    case RowKind::Amount:
        // The variant must hold a Currency; value() yields a default-constructed one when it
        // cannot convert.
        return value.value<Currency>().toCurrencyString();
    default:
        return value.toString();
    }
}

}
