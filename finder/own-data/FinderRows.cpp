/*
 * Formats the current record as the cells of one grid row, choosing fields and helpers by lookup
 * kind, and says which of those cells a choice hands back. The column indexes in resultColumns
 * refer to the order in which gridRow appends cells, so the two must change together. Tick-box
 * cells get an empty text as a placeholder and their state goes into a separate map under the same
 * index. The record set is only read here; the caller positions it on the wanted record first.
 */
#include "finder/own-data/FinderRows.h"

#include "common/DisplayHelpers.h"
#include "finder/own-data/FinderKinds.h"
#include "platform/data/Dialect.h"

#include <QLocale>

namespace finder {

namespace {

// Also serves as the separator between date and time and as the trailing blank in unitCell.
const QString Blank = QStringLiteral(" ");

QString text(const data::Recordset &r, const char *name) { return r.field(QLatin1String(name)).toText(); }

// A missing value shown as one blank, as most grids of the finder do.
QString orBlank(const data::Recordset &r, const char *name)
{
    const data::Field f = r.field(QLatin1String(name));
    return f.isNull() ? Blank : f.toText();
}

// Null becomes an empty text rather than 0, so a missing ID cannot pass for a real number.
QString number(const data::Recordset &r, const char *name)
{
    const data::Field f = r.field(QLatin1String(name));
    return f.isNull() ? QString() : QString::number(f.toInt64());
}

// A stored date and time as a clock shows them, read without a local QDateTime: that costs
// a time-zone lookup per cell, most of a page's time. Null, 12/31/1899 and anything earlier
// are no date.
data::dialect::ClockTime storedDate(const data::Field &field)
{
    data::dialect::ClockTime d = data::dialect::readClockTime(field.value());
    // Only the date is cleared, so a caller must test the date before it uses the time.
    if (d.date.isValid() && d.date < data::dialect::firstRealDate())
        d.date = QDate();
    return d;
}

// The workstation's default text of a date value: short date, and the time when not midnight.
QString plainDate(const data::Recordset &r, const char *name)
{
    const data::dialect::ClockTime d = storedDate(r.field(QLatin1String(name)));
    if (!d.date.isValid())
        return QString();
    const QLocale locale;
    QString s = locale.toString(d.date, QLocale::ShortFormat);
    // A time of exactly midnight counts as no time, so a value stored for 00:00 shows its date
    // alone.
    if (d.time != QTime(0, 0))
        s += Blank + locale.toString(d.time, QLocale::ShortFormat);
    return s;
}

// Follows the company's date format, where plainDate follows the locale, and leaves out the time
// of day. An invalid date gives an empty cell.
QString shownDate(const data::Recordset &r, const char *name, const CompanyOptions &o)
{
    const QDate d = r.field(QLatin1String(name)).toDate();
    return d.isValid() ? Display_Date(QVariant(d), o.dateFormat, QLocale(), Messengers::ownDataFinder()) : QString();
}

QString amount(const data::Recordset &r, const char *name)
{
    // Null stays empty, so a missing amount can be told from a zero one, which is formatted with
    // two decimals.
    const data::Field f = r.field(QLatin1String(name));
    return f.isNull() ? QString() : Format_Decimals(QVariant::fromValue(f.toCurrency()), 2);
}

// Joins property and unit: "Elm" and "4B" give "Elm - 4B", a missing unit gives "Elm " with its
// trailing blank, a missing name gives "4B", and with both missing the cell is one blank.
QString unitCell(const data::Recordset &r)
{
    const data::Field name = r.field(QStringLiteral("Name"));
    const data::Field unit = r.field(QStringLiteral("UnitNumber"));
    if (!name.isNull())
        return unit.isNull() ? QString(name.toText() + Blank) : QString(name.toText() + QStringLiteral(" - ") + unit.toText());
    return unit.isNull() ? Blank : unit.toText();
}

// Builds the offer grid's row, in which the status code decides both the word shown and where the
// availability date comes from. A status not listed leaves both cells empty.
GridRow offerUnitRow(const data::Recordset &r, const CompanyOptions &o)
{
    GridRow row;
    const int status = r.field(QStringLiteral("Status")).toInt();
    QString word;
    QString available;
    switch (status) {
    case 0:
        word = QStringLiteral("Vacant");
        // A vacant unit is available today, so this cell depends on the workstation's clock and
        // not on stored data.
        available = Display_Date(QVariant(QDate::currentDate()), o.dateFormat, QLocale(), Messengers::ownDataFinder());
        break;
    case 1: {
        word = QStringLiteral("Occupied");
        const QDate out = r.field(QStringLiteral("MoveOut")).toDate();
        // An occupied unit is free the day after move-out: 30 June shows as 1 July. Without a
        // move-out date the cell stays empty.
        if (out.isValid())
            available = Display_Date(QVariant(out.addDays(1)), o.dateFormat, QLocale(), Messengers::ownDataFinder());
        break;
    }
    // Here the date is the stored one, not one worked out from today or from a move-out.
    case 2:
        word = QStringLiteral("Unavailable");
        available = shownDate(r, "DateAvail", o);
        break;
    // An offered unit shows its word but no date.
    case 4:
        word = QStringLiteral("Offered");
        break;
    default:
        break;
    }
    // Floors are stored from 0 and shown from 1, so 2 shows as 3; null shows as 1, the same as
    // floor 0. A null rent shows as 0.00, unlike amount(), which would leave it empty.
    const data::Field floor = r.field(QStringLiteral("Floor"));
    const data::Field rent = r.field(QStringLiteral("Rent"));
    row.cells << number(r, "Unit_ID") << text(r, "UnitNumber") << word << available
              << (o.option == 0 ? text(r, "UTCode") : text(r, "UTName"))
              << (floor.isNull() ? QStringLiteral("1") : QString::number(floor.toInt() + 1))
              << (rent.isNull() ? QStringLiteral("0.00") : rent.toCurrency().toCurrencyString());
    return row;
}

}

// Cells must be appended in column order, since both the tick boxes and resultColumns address them
// by index. An unknown kind gives a row with no cells.
GridRow gridRow(int kind, const data::Recordset &r, const CompanyOptions &o)
{
    GridRow row;
    QStringList &c = row.cells;
    switch (kind) {
    case eFindApplicant:
        c << number(r, "ID") << text(r, "AppNumber") << orBlank(r, "LastName") << orBlank(r, "FirstName")
          << applicantStatusWord(r.field(QStringLiteral("Status")).toInt()) << plainDate(r, "AppDate")
          << orBlank(r, "Phone1") << orBlank(r, "Street1") << orBlank(r, "Code");
        break;
    case eFindTenant:
    case eFindTenantPayment:
        // Unit_ID must stay in cell 1, where resultColumns looks for the second ID of a tenant
        // kind.
        c << number(r, "ID") << number(r, "Unit_ID") << text(r, "TenantNumber") << orBlank(r, "LastName")
          << orBlank(r, "FirstName") << tenantStatusWord(r.field(QStringLiteral("Status")).toInt())
          << plainDate(r, "TenDate") << orBlank(r, "Phone1") << orBlank(r, "Number") << orBlank(r, "Name")
          << orBlank(r, "UnitNumber");
        break;
    case eFindUnit:
    case eFindProperty:
    case eFindOfferProp:
        c << number(r, "ID") << text(r, "Number") << orBlank(r, "Name") << orBlank(r, "Street1") << orBlank(r, "City")
          << orBlank(r, "Area") << orBlank(r, "Municipality") << QString();
        // Cell 7 is the empty text appended last above; the box is drawn from this entry.
        row.checks.insert(7, r.field(QStringLiteral("Active")).toFlag());
        break;
    case eFindContact:
        c << number(r, "ID") << orBlank(r, "LastName") << orBlank(r, "FirstName") << orBlank(r, "Phone1")
          << orBlank(r, "Street1") << orBlank(r, "Code");
        break;
    case eFindOfferUnit:
        return offerUnitRow(r, o);
    case eFindMSDeductible:
        c << number(r, "ID") << text(r, "Code") << text(r, "Name");
        break;
    case eFindApplyDocuments:
        // resultColumns takes both IDs, DocNum from cell 3 and AmtRemaining from cell 7, so a
        // column inserted before these would shift what a choice returns.
        c << number(r, "PPID") << number(r, "CNID") << text(r, "APDocNum") << text(r, "DocNum")
          << shownDate(r, "DocDate", o) << amount(r, "Amount") << amount(r, "AmtUsed") << amount(r, "AmtRemaining")
          << text(r, "Comment");
        break;
    case eFindPayment:
    case eFindPrePay:
        // Payments and prepayments share one layout; only the fields for the number and the date
        // have different names.
        c << number(r, "ID") << text(r, kind == eFindPayment ? "PaymentNum" : "PrePayNumber")
          << shownDate(r, kind == eFindPayment ? "PayDate" : "PrePayDate", o) << amount(r, "Amount")
          << orBlank(r, "Code") << orBlank(r, "Payor") << orBlank(r, "Comment") << text(r, "TenantNumber")
          << orBlank(r, "FirstName") << orBlank(r, "LastName") << unitCell(r);
        break;
    case eFindRent:
        c << number(r, "ID") << text(r, "RentNum") << shownDate(r, "RentDate", o) << amount(r, "Amount")
          << orBlank(r, "Code") << orBlank(r, "Comment") << text(r, "TenantNumber") << orBlank(r, "FirstName")
          << orBlank(r, "LastName") << unitCell(r);
        break;
    case eFindCharge:
        c << number(r, "ID") << text(r, "ChargeNum") << shownDate(r, "ChargeDate", o) << shownDate(r, "DueDate", o)
          << amount(r, "Amount") << orBlank(r, "Code") << QString() << QString() << orBlank(r, "Comment")
          << text(r, "TenantNumber") << orBlank(r, "FirstName") << orBlank(r, "LastName") << unitCell(r);
        // Cells 6 and 7 are the two empty texts after Code, so a column added before them means
        // changing both keys.
        row.checks.insert(6, r.field(QStringLiteral("Paid")).toFlag());
        row.checks.insert(7, r.field(QStringLiteral("Printed")).toFlag());
        break;
    case eFindCreditNote:
        c << number(r, "ID") << text(r, "CreditNumber") << shownDate(r, "CreditDate", o) << amount(r, "Amount")
          << orBlank(r, "Comment") << text(r, "TenantNumber") << orBlank(r, "FirstName") << orBlank(r, "LastName")
          << unitCell(r);
        break;
    case eFindOptPropFloor:
        c << number(r, "ID") << text(r, "Name");
        break;
    case eFindChargeType:
        c << number(r, "ID") << text(r, "Name") << text(r, "GLAccount");
        break;
    default:
        break;
    }
    return row;
}

// Starts from the defaults, ID in cell 0 and text in cell 2, and changes only what differs. For
// tenants cell 2 is TenantNumber, for properties it is Name.
ResultColumns resultColumns(int kind)
{
    ResultColumns rc;
    if (isTenantKind(kind)) {
        rc.id2 = 1;
    } else if (kind == eFindApplyDocuments) {
        rc.id2 = 1;
        rc.text = 3;
        rc.amount = 7;
    } else if (kind == eFindOptPropFloor || kind == eFindChargeType) {
        // These grids have their Name directly after the ID, so the text comes from cell 1.
        rc.text = 1;
    }
    return rc;
}

}
