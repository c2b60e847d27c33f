/*
 * Describes each kind of finder as data: caption, search items, settings prefix, column header and
 * the wording for an empty result, all built by kindInfo(). The header string it returns is in the
 * format parseHeader() splits into titled, aligned columns, and a position in its item list is
 * what itemLayout() takes to choose the input for that item. The status lists pair words with
 * codes, and the word functions search them by code. The functions keep no state between calls,
 * but the item lists and the positions tested in itemLayout() must be changed together.
 */
#include "finder/own-data/FinderKinds.h"

namespace finder {

// A plain range test: it relies on eFindApplicant being the lowest kind and eFindChargeType the
// highest. A kind added past either end is unknown until the bound moves, and a gap in the numbers
// would pass as known.
bool isKnownKind(int kind) { return kind >= eFindApplicant && kind <= eFindChargeType; }
// The same pair shares one case in kindInfo(), so both kinds get the same columns and settings
// prefix.
bool isTenantKind(int kind) { return kind == eFindTenant || kind == eFindTenantPayment; }
// The offer kinds are not included, although eFindOfferProp also lists properties.
bool isPropertyKind(int kind) { return kind == eFindUnit || kind == eFindProperty; }
// The three kinds named are those whose kindInfo() has an empty item list, so a new kind without
// items belongs here too. An unknown number gives true; isKnownKind() has to rule that out.
bool hasSearch(int kind)
{
    return kind != eFindOfferProp && kind != eFindMSDeductible && kind != eFindApplyDocuments;
}

namespace {

// Cells are split at the bar sign, and the first character of each sets the alignment. The blanks
// after a title are part of it and survive parseHeader(), so changing them changes the title's
// length.
const QString PaymentHeader10 = QStringLiteral(
    "<ID    |<Payment Number |<Payment Date  |>Amount   |<Payment Type |<Payor              |"
    "<Comment \\ Description                      |<Tenant Number   |<First Name        |<Last Name         |"
    "<Unit                   ");
// The same 11 columns in the same order as PaymentHeader10; only the Payor and Unit cells carry
// more blanks. A column added to one has to be added to the other if both kinds are to stay alike.
const QString PaymentHeader11 = QStringLiteral(
    "<ID    |<Payment Number |<Payment Date  |>Amount   |<Payment Type |<Payor                   |"
    "<Comment \\ Description                      |<Tenant Number   |<First Name        |<Last Name         |"
    "<Unit                                   ");

// Fills the members that nearly every kind sets. fixedItem and hiddenColumns are not among them:
// they keep the defaults of KindInfo unless the case sets them afterwards. The arguments are
// mostly strings, so two swapped by mistake still compile; emptyTitle comes before things.
KindInfo make(const QString &caption, const QStringList &items, const QString &prefix, int defaultItem,
              const QString &header, const QString &emptyTitle, const QString &things, bool closes = true)
{
    KindInfo k;
    k.caption = caption;
    k.items = items;
    k.settingPrefix = prefix;
    k.defaultItem = defaultItem;
    k.header = header;
    k.emptyTitle = emptyTitle;
    k.emptyThings = things;
    k.closesWhenEmpty = closes;
    return k;
}

}

// Builds a new KindInfo on each call and returns it by value, so a caller may change its copy. A
// defaultItem of 0 is the first search item, while -1 points at none. Item positions are not
// header columns: for eFindPayment, Tenant Number is item 2 but column 7, counted from 0.
KindInfo kindInfo(int kind)
{
    // Declared ahead of the switch because C++ does not let a jump to a later case pass over an
    // initialised variable in the same scope.
    const QString propertyHeader = QStringLiteral(
        "<ID    |<Property Number |<Name                    |<Address                         |<City          |"
        "<Area          |<Municipality    |<Active ");
    switch (kind) {
    case eFindApplicant:
        return make(QStringLiteral("Applicant Finder"),
                    {QStringLiteral("Applicant Number"), QStringLiteral("Last Name"), QStringLiteral("First Name"),
                     QStringLiteral("Status"), QStringLiteral("Date Applied"), QStringLiteral("Phone"),
                     QStringLiteral("Address"), QStringLiteral("City")},
                    QStringLiteral("Appl"), 0,
                    QStringLiteral("<ID    |<Applicant Number |<Last Name          |<First Name        |<Status     |"
                                   "<Date Applied    |<Phone                      |<Address                        |"
                                   "<City             "),
                    QStringLiteral("No Applicants Found"), QStringLiteral("Applicants"));
    // The braces give k a scope of its own, without which the later case labels would not compile.
    case eFindTenant:
    case eFindTenantPayment: {
        KindInfo k = make(QStringLiteral("Tenant Finder"),
                          {QStringLiteral("Tenant Number"), QStringLiteral("Last Name"), QStringLiteral("First Name"),
                           QStringLiteral("Status"), QStringLiteral("Tenant Date"), QStringLiteral("Phone"),
                           QStringLiteral("Property Code"), QStringLiteral("Property Name")},
                          QStringLiteral("Tent"), 0,
                          QStringLiteral("<ID    |<UnitID |<Tenant Number  |<Last Name          |<First Name        |"
                                         "<Status     |<Tenant Date    |<Phone                      |<Property Code  |"
                                         "<Property Name               |<Unit           "),
                          QStringLiteral("No Tenants Found"), QStringLiteral("Tenants"));
        // Two, matching ID and UnitID at the front of the header. The first search item, Tenant
        // Number, is therefore column 2 counted from 0.
        k.hiddenColumns = 2;
        return k;
    }
    case eFindUnit:
    case eFindProperty:
        return make(QStringLiteral("Property Finder"),
                    {QStringLiteral("Property Number"), QStringLiteral("Name"), QStringLiteral("Address"),
                     QStringLiteral("City"), QStringLiteral("Area"), QStringLiteral("Municipality")},
                    QStringLiteral("Prop"), 0, propertyHeader, QStringLiteral("No Properties Found"),
                    QStringLiteral("Properties"));
    case eFindContact: {
        KindInfo k = make(QStringLiteral("Contact Finder"),
                          {QStringLiteral("Last Name"), QStringLiteral("First Name"), QStringLiteral("Phone"),
                           QStringLiteral("Address"), QStringLiteral("City")},
                          QString(), 0,
                          QStringLiteral("<ID    |<Last Name            |<First Name          |"
                                         "<Phone                            |<Address                           |"
                                         "<City                 "),
                          QStringLiteral("No Contacts Found"), QStringLiteral("Contacts"));
        // The kinds that set fixedItem here are the same ones that pass QString() as settings
        // prefix: contact, marital status, apply documents, property floors and charge type.
        k.fixedItem = true;
        return k;
    }
    // No items and a defaultItem of -1, yet it has a settings prefix and leaves fixedItem alone,
    // unlike the two other kinds without a search.
    case eFindOfferProp:
        return make(QStringLiteral("Offer Property Finder"), {}, QStringLiteral("OfPr"), -1,
                    QStringLiteral("<ID    |<Code      |<Name                    |<Address                         |"
                                   "<City          |<Area          |<Municipality    |<Active "),
                    QStringLiteral("No Properties Found"), QStringLiteral("Properties"));
    // The last argument is empty because emptyResultText() returns a text of its own for this kind
    // before it would use emptyThings.
    case eFindOfferUnit:
        return make(QStringLiteral(" Offer Unit Finder"),
                    {QStringLiteral("Unit Number"), QStringLiteral("Status"), QStringLiteral("Date Available"),
                     QStringLiteral("Unit Type"), QStringLiteral("Floor")},
                    QStringLiteral("OfUn"), 0,
                    QStringLiteral("<ID    |<Unit Number      |<Status            |<Date Available      |"
                                   "<Unit Type       |<Floor  |>Market Rent   "),
                    QStringLiteral("No Offerable Units Available"), QString());
    case eFindMSDeductible: {
        KindInfo k = make(QStringLiteral("Marital Status Finder"), {}, QString(), -1,
                          QStringLiteral("<ID    |<Code       |<Name                 "),
                          QStringLiteral("No Marital Status' Found"), QStringLiteral("Marital Status'"));
        k.fixedItem = true;
        return k;
    }
    case eFindApplyDocuments: {
        KindInfo k = make(QStringLiteral("Apply Prepayment Finder"), {}, QString(), -1,
                          QStringLiteral("<PPID  |<CNID    |<APDocNum    |<Document Number |<Document Date       |"
                                         ">Amount        |>Applied     |>Remaining   |"
                                         "<Comment / Description                        "),
                          QStringLiteral("No Documents Found"), QStringLiteral("Documents"));
        k.fixedItem = true;
        // Covers PPID, CNID and APDocNum, so Document Number is the first column after them.
        k.hiddenColumns = 3;
        return k;
    }
    // The first of the kinds that pass false for closes. Like the rent, charge and credit note
    // kinds it has search items, but its defaultItem of -1 selects none of them.
    case eFindPayment:
        return make(QStringLiteral("Payment Finder"),
                    {QStringLiteral("Payment Number"), QStringLiteral("Payment Date"), QStringLiteral("Tenant Number"),
                     QStringLiteral("Last Name"), QStringLiteral("First Name"), QStringLiteral("Payor")},
                    QStringLiteral("Paym"), -1, PaymentHeader10, QStringLiteral("No Payments Found"),
                    QStringLiteral("Payments"), false);
    case eFindPrePay:
        return make(QStringLiteral("Prepayment Finder"),
                    {QStringLiteral("Prepayment Number"), QStringLiteral("Prepayment Date"),
                     QStringLiteral("Tenant Number"), QStringLiteral("Last Name"), QStringLiteral("First Name"),
                     QStringLiteral("Payor")},
                    QStringLiteral("Prep"), -1, PaymentHeader11, QStringLiteral("No Prepayments Found"),
                    QStringLiteral("Prepayments"), false);
    case eFindRent:
        return make(QStringLiteral("Rent Finder"),
                    {QStringLiteral("Rent Number"), QStringLiteral("Rent Date"), QStringLiteral("Tenant Number"),
                     QStringLiteral("Last Name"), QStringLiteral("First Name")},
                    QStringLiteral("Rent"), -1,
                    QStringLiteral("<ID    |<Rent Number    |<Rent Date     |>Amount   |<Payment Type |"
                                   "<Comment \\ Description                      |<Tenant Number   |"
                                   "<First Name        |<Last Name         |<Unit                                   "),
                    QStringLiteral("No Rents Found"), QStringLiteral("Rents"), false);
    // The only header with centred columns, Paid and Printer. It has two date items, Charge Date
    // at 1 and Due Date at 2, and itemLayout() lists both.
    case eFindCharge:
        return make(QStringLiteral("Charge Finder"),
                    {QStringLiteral("Charge Number"), QStringLiteral("Charge Date"), QStringLiteral("Due Date"),
                     QStringLiteral("Tenant Number"), QStringLiteral("Last Name"), QStringLiteral("First Name")},
                    QStringLiteral("Char"), -1,
                    QStringLiteral("<ID    |<Charge Number    |<Charge Date     |<Due Date       |>Amount   |"
                                   "<Charge Type   |^Paid |^Printer|<Comment \\ Description                      |"
                                   "<Tenant Number   |<First Name        |<Last Name         |"
                                   "<Unit                                   "),
                    QStringLiteral("No Charges Found"), QStringLiteral("Charges"), false);
    case eFindCreditNote:
        return make(QStringLiteral("Credit Note Finder"),
                    {QStringLiteral("Credit Note Number"), QStringLiteral("Credit Note Date"),
                     QStringLiteral("Tenant Number"), QStringLiteral("Last Name"), QStringLiteral("First Name")},
                    QStringLiteral("CrNo"), -1,
                    QStringLiteral("<ID    |<Credit Note Number |<Credit Note Date |>Amount   |"
                                   "<Comment \\ Description                      |<Tenant Number   |"
                                   "<First Name        |<Last Name         |<Unit                                   "),
                    QStringLiteral("No Credit Notes Found"), QStringLiteral("Credit Notes"), false);
    case eFindOptPropFloor: {
        KindInfo k = make(QStringLiteral("Property Floors Optional Field"), {QStringLiteral("Name")}, QString(), -1,
                          QStringLiteral("<ID    |<Name                                             "),
                          QStringLiteral("No Property Optioonal Fields Found"),
                          QStringLiteral("Property Optioonal Fields"), false);
        k.fixedItem = true;
        return k;
    }
    case eFindChargeType: {
        KindInfo k = make(QStringLiteral("Charge Type Finder"),
                          {QStringLiteral("Charge Type"), QStringLiteral("GL Account")}, QString(), 0,
                          QStringLiteral("<ID|<Charge Type          |<GL Account        "),
                          QStringLiteral("No Charge Types Found"), QStringLiteral("Charge Types"));
        k.fixedItem = true;
        return k;
    }
    // An unknown kind still gets a caption, but no items and an empty header, for which
    // parseHeader() returns no columns.
    default:
        return make(QStringLiteral("Database Finder"), {}, QString(), -1, QString(), QString(), QString(), false);
    }
}

// Chooses the input by position in the items of kindInfo(): for an applicant, 3 is Status and 4 is
// Date Applied. Putting an item in front of these moves the positions, and the numbers here must
// move with them. An item of -1, or one not listed, gets plain text.
ItemLayout itemLayout(int kind, int item)
{
    switch (kind) {
    case eFindApplicant:
    case eFindTenant:
    case eFindTenantPayment:
        return item == 3 ? ItemLayout::Status : item == 4 ? ItemLayout::DateRange : ItemLayout::Text;
    case eFindOfferUnit:
        // Unit Type at 3 shares the Status layout with item 1, and Date Available at 2 has a start
        // date only, where the other date items take a range.
        return item == 1 || item == 3 ? ItemLayout::Status : item == 2 ? ItemLayout::DateFrom : ItemLayout::Text;
    case eFindPayment:
    case eFindPrePay:
    case eFindRent:
    case eFindCreditNote:
        return item == 1 ? ItemLayout::DateRange : ItemLayout::Text;
    case eFindCharge:
        return item == 1 || item == 2 ? ItemLayout::DateRange : ItemLayout::Text;
    default:
        return ItemLayout::Text;
    }
}

// Each cell becomes one column, in order, so a column's position in the list is its position in
// the header. For example, ">Amount   |^Paid " gives a right-aligned "Amount   " and a centred
// "Paid ", blanks kept. An empty cell, as after a closing bar sign, still makes an untitled
// column.
QList<HeaderColumn> parseHeader(const QString &formatString)
{
    QList<HeaderColumn> columns;
    // split() on an empty string returns one empty cell, which would become a column without a
    // title.
    if (formatString.isEmpty())
        return columns;
    for (const QString &cell : formatString.split(QLatin1Char('|'))) {
        HeaderColumn c;
        // Left is the default, so the mark < and no mark at all give the same alignment.
        c.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        QString title = cell;
        if (title.startsWith(QLatin1Char('>')))
            c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        else if (title.startsWith(QLatin1Char('^')))
            c.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
        // Removes one mark only, after the alignment has been read from it; a second mark would
        // stay in the title.
        if (title.startsWith(QLatin1Char('<')) || title.startsWith(QLatin1Char('>')) || title.startsWith(QLatin1Char('^')))
            title.remove(0, 1);
        c.title = title;
        columns.append(c);
    }
    return columns;
}

// The lines are joined with CR and LF, so the breaks are fixed and do not depend on the width of
// the message.
QString emptyResultText(int kind)
{
    const QString crlf = QStringLiteral("\r\n");
    if (kind == eFindOfferUnit)
        return QStringLiteral("There are no offerable Units available that match the Applicant's criteria.") + crlf
               + QStringLiteral("Ensure that there are offerable Units available and/or return to the") + crlf
               + QStringLiteral("Applicant information and adjust their criteria.");
    // %1 takes the plural from kindInfo(): for eFindTenant the first line reads "There are
    // currently no Tenants in the database". A kind without emptyThings leaves a gap there.
    return QStringLiteral("There are currently no %1 in the database").arg(kindInfo(kind).emptyThings) + crlf
           + QStringLiteral("that match the search criteria you have given.") + crlf
           + QStringLiteral("Check your criteria and try again. Remember to") + crlf
           + QStringLiteral("use the correct case for all letters.");
}

// The code goes with the word, not with the position. Without Past the list holds 0, 2, 3 and 4,
// so Notice stands at position 1 but keeps code 2; a caller must read the code of the chosen item
// and not its index.
QList<StatusItem> tenantStatuses(bool showPast)
{
    QList<StatusItem> items{{QStringLiteral("Current"), 0}};
    if (showPast)
        items.append({QStringLiteral("Past"), 1});
    items.append({QStringLiteral("Notice"), 2});
    items.append({QStringLiteral("Future"), 3});
    items.append({QStringLiteral("Cancelled"), 4});
    return items;
}

// These codes differ from the tenants' codes: Cancelled is 2 here and 4 there, so a code must be
// looked up in the list of its own kind.
QList<StatusItem> applicantStatuses()
{
    return {{QStringLiteral("Applied"), 0}, {QStringLiteral("Rented"), 1}, {QStringLiteral("Cancelled"), 2},
            {QStringLiteral("Rejected"), 3}, {QStringLiteral("Refusal"), 4}};
}

// A code outside 0 to 4 gives a null QString, which shows as empty text.
QString applicantStatusWord(int code)
{
    for (const StatusItem &s : applicantStatuses())
        if (s.code == code)
            return s.text;
    return QString();
}

QString tenantStatusWord(int code)
{
    // Asks for the full list, so that code 1 still finds the word Past even where the choice
    // offered to the user leaves it out.
    for (const StatusItem &s : tenantStatuses(true))
        if (s.code == code)
            return s.text;
    return QString();
}

}
