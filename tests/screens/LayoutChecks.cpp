/*
 * Finds texts that do not fit their boxes in a report layout, and boxes that overlap or leave
 * their band or page. Each field is given a kind, from the report's own values, its format or its
 * name; the kind supplies a long sample value and says whether it may be cut. check() binds the
 * layout to three rows of such samples and has Checker measure every band, which needs the kinds
 * filled in first. checkOnEveryPaper() and checkFile() repeat this for each paper size, while
 * checkShown() measures a document with the rows it already holds.
 */
#include "LayoutChecks.h"

#include "common/DateText.h"
#include "common/DisplayHelpers.h"

#include <QDate>
#include <QLocale>

#include <algorithm>
#include <QFontMetricsF>
#include <QHash>
#include <QRegularExpression>

using namespace reportengine;

namespace LayoutChecks {

namespace {

// What a field holds, judged by its format and else by its name.
enum class Kind { Money, MoneyText, Number, Integer, Date, DateText, MonthText, Time, Phone, DocumentNumber, PersonNumber,
                  PlaceNumber, Postal, Count, LastName, FirstName, Free };

// The widest values the program writes into a report: these must show whole. An amount of
// a line is at most a month's rent or charge; totals add up three such lines.
const qlonglong LongestMoney = -99999900;       // -9,999.99 in ten-thousandths
// Free text as long as a name or address column takes (50): it may end in "…".
const QString LongestText = QStringLiteral("Wm Oak Terrace Cooperative Homes Association Ltd W");
// A column of its own for a surname or a given name must hold a usual long one whole: ten and
// eleven letters of common width hold nearly every name an office meets (a rarer, wider one
// may end in "…"). A whole name ("Last, First") in one column is free text.
const QString LongSurname = QStringLiteral("Richardson");
const QString LongGivenName = QStringLiteral("Christopher");

// The widest date the program shows: a company picks the short style of the workstation's
// language or the fixed month/day/year one, and the month's name may be the widest part.
QString widestDate()
{
    // Worked out on the first call and kept. The widths are compared in the application's default
    // font, so a later change of that font does not alter the choice.
    static const QString widest = [] {
        const QFontMetricsF metrics{QFont()};
        QString best;
        // Twelve months in three styles make 36 texts. Day 28 exists in every month and has two
        // digits.
        for (int month = 1; month <= 12; ++month) {
            const QVariant date(QDate(2099, month, 28));
            for (const QString &text : {Display_Date(date, 0, QLocale()), Display_Date(date, 0, QLocale::c()),
                                        Display_Date(date, FixedWidthDateFormat, QLocale())})
                if (metrics.horizontalAdvance(text) > metrics.horizontalAdvance(best))
                    best = text;
        }
        return best;
    }();
    return widest;
}

// Whether the report's own values of a field are dates: typed so, or text that reads as one.
bool datesInData(const data::Recordset &data, const QString &field, bool *typed)
{
    // A field the rows do not have is no date here, and kindOf() goes on to its format and name.
    const int column = int(data.fieldNames().indexOf(field));
    if (column < 0)
        return false;
    int dates = 0;
    for (int row = 0; row < data.recordCount(); ++row) {
        const QVariant v = data.rowValues(row).value(column);
        // Blank values say nothing either way; a column of blanks alone ends with no dates and
        // answers false.
        if (v.isNull() || v.toString().trimmed().isEmpty())
            continue;
        const int type = v.typeId();
        // One typed date is enough to set `typed`, even beside dates held as text. The caller
        // reads it only when the answer is true.
        if (type == QMetaType::QDate || type == QMetaType::QDateTime) {
            *typed = true;
            ++dates;
            continue;
        }
        const QString text = v.toString().trimmed();
        // Plain digits such as "1225" are a number here, whatever parseDate() would make of them.
        const bool digitsOnly = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
        // The company's style is the workstation's short date or the fixed month/day/year one.
        const QString sep = DateText::dateSeparator(QLocale());
        const bool fixedWidth = QDate::fromString(text, QStringLiteral("MM") + sep + QStringLiteral("dd") + sep
                                                            + QStringLiteral("yyyy")).isValid();
        // A single value that is not a date settles the whole field as no date field.
        if (type != QMetaType::QString || digitsOnly || !(fixedWidth || DateText::parseDate(text, QLocale())))
            return false;
        ++dates;
    }
    return dates > 0;
}

// The order of the tests is the rule: dates found in the rows win over the format, the format over
// the name, and what is left is free text. Without rows the first test is skipped.
Kind kindOf(const Layout &layout, const QString &field, const data::Recordset *data)
{
    bool typed = false;
    if (data && datesInData(*data, field, &typed))
        return typed ? Kind::Date : Kind::DateText;
    QList<const Band *> bands = {&layout.pageHeader, &layout.pageFooter};
    auto addSection = [&](const Section &s) {
        bands << &s.title << &s.detail << &s.summary;
        for (const Group &g : s.groups)
            bands << &g.header << &g.footer;
    };
    addSection(layout.main);
    for (const Section &s : layout.subreports)
        addSection(s);
    // The first box of the field with a format other than Text decides, searching the page bands,
    // then the main section, then the subreports.
    for (const Band *b : bands)
        for (const Element &e : b->elements)
            if (e.field == field && e.format.kind != ValueFormat::Text) {
                switch (e.format.kind) {
                case ValueFormat::Currency:
                case ValueFormat::Amount: return Kind::Money;
                case ValueFormat::Number: return Kind::Number;
                case ValueFormat::Integer: return Kind::Integer;
                case ValueFormat::Date: return Kind::Date;
                // Not reached, as the condition above leaves Text out; it only completes the
                // switch.
                case ValueFormat::Text: break;
                }
            }
    // The first rule that matches wins, so narrow ones must stand before wide ones. "Unit Number"
    // is a place number only because its rule comes before "Number$", and "Date Paid" is a date
    // because "^Date " is tried before the money names.
    static const QList<QPair<QRegularExpression, Kind>> byName = {
        {QRegularExpression(QStringLiteral("^Last Name$")), Kind::LastName},
        {QRegularExpression(QStringLiteral("^First Name$")), Kind::FirstName},
        {QRegularExpression(QStringLiteral("Month$")), Kind::MonthText},
        {QRegularExpression(QStringLiteral("Date$|^Date |Expires|Last Login|^Due")), Kind::DateText},
        {QRegularExpression(QStringLiteral("Time$")), Kind::Time},
        {QRegularExpression(QStringLiteral("Phone")), Kind::Phone},
        {QRegularExpression(QStringLiteral("Postal")), Kind::Postal},
        {QRegularExpression(QStringLiteral("(Amount|Rent|Balance|Outstanding|Paid|Total|Debit|Credit|Value|Income|"
                                           "Scale|Remitted|Applied|Owing)$")),
         Kind::MoneyText},
        {QRegularExpression(QStringLiteral("^(In|Out)\\d\\dDays$")), Kind::Number},
        {QRegularExpression(QStringLiteral("Individuals$|Entries$|Offers Made$|Floors$|Priority$")), Kind::Count},
        {QRegularExpression(QStringLiteral("^(Unit|Property) Number$")), Kind::PlaceNumber},
        {QRegularExpression(QStringLiteral("^(Tenant|Applicant) Number$|^Tenant$")), Kind::PersonNumber},
        {QRegularExpression(QStringLiteral("Number$|User ID$")), Kind::DocumentNumber},
    };
    for (const auto &rule : byName)
        if (rule.first.match(field).hasMatch())
            return rule.second;
    // A field that no rule knows may be cut without a fault, so a new name that must show whole
    // needs a rule above.
    return Kind::Free;
}

// Gives the sample value and, through `type`, the column type it is bound with. Text is set first,
// and only the kinds held as numbers or dates replace it.
QVariant longest(Kind kind, QMetaType *type)
{
    *type = QMetaType::fromType<QString>();
    // Every kind has its case. A new kind needs one too, or it falls through to an invalid value
    // in a text column.
    switch (kind) {
    case Kind::Money:
        *type = QMetaType::fromType<qlonglong>();
        return LongestMoney;
    case Kind::Number:
        *type = QMetaType::fromType<double>();
        return 9999.99;
    case Kind::MoneyText: return QStringLiteral("-9,999.99");
    case Kind::Integer:
        *type = QMetaType::fromType<qlonglong>();
        return qlonglong(9999);
    case Kind::Date:
        *type = QMetaType::fromType<QDate>();
        // Any valid date would do for check(), which has each date drawn as widestDate() while it
        // runs.
        return QDate(2099, 12, 28);
    case Kind::DateText: return widestDate();
    case Kind::MonthText: return QStringLiteral("September 2099");
    case Kind::Time: return QStringLiteral("12:59 PM");
    case Kind::Phone: return QStringLiteral("(519) 555-0101");
    case Kind::DocumentNumber: return QStringLiteral("T001-0324");
    case Kind::PersonNumber: return QStringLiteral("T00042");
    case Kind::PlaceNumber: return QStringLiteral("A1208");
    case Kind::Postal: return QStringLiteral("N2W 8W8");
    case Kind::Count: return QStringLiteral("999");
    case Kind::LastName: return LongSurname;
    case Kind::FirstName: return LongGivenName;
    case Kind::Free: return LongestText;
    }
    return QVariant();
}

// Only free text may end in "…"; a number, date or code that is cut could be read as another one.
bool mustShowWhole(Kind kind)
{
    return kind != Kind::Free;
}

// Fields of remarks as long as a user cares to type.
const QRegularExpression FreeRemarks(QStringLiteral("Comment|Notes|Description|Memo"));

// The narrowest side margin a printer can print into.
const double MinimumMargin = 18;

// Two conditions on one field that no row meets both of.
bool exclusive(const Condition &a, const Condition &b)
{
    // A box without a condition shows on every row, so it can meet any other.
    if (!a.present() || !b.present() || a.field != b.field)
        return false;
    // Two plain conditions exclude each other when their values differ: a field cannot be both A
    // and B.
    if (!a.negate && !b.negate)
        return a.value != b.value;
    // "Is A" and "is not A" exclude each other. "Is not A" and "is not B" do not, since a row with
    // C meets both, and neither do "is A" and "is not B".
    return a.negate != b.negate && a.value == b.value;
}

// Gathers the faults of one bound document on one paper. It holds references to the document and
// its layout, so both must outlive it. check() fills it by position, so the order of the members
// matters.
struct Checker
{
    const Layout &layout;
    const ReportDocument &doc;
    // Filled before the first band is measured; a field missing here counts as free text, and its
    // cut values would pass.
    QHash<QString, Kind> kinds;
    QHash<QString, QFont> amountFonts;    // detail fonts of the fields totals add up
    QHash<QString, double> amountWidths;  // and the widths of their boxes
    QStringList faults;

    void fault(const QString &where, const Element &e, const QString &what)
    {
        const QString name = e.kind == Element::Label ? QStringLiteral("\"%1\"").arg(e.text)
                                                     : QStringLiteral("[%1]").arg(e.field);
        faults << QStringLiteral("%1: %2 at x=%3: %4").arg(where, name).arg(e.rect.x()).arg(what);
    }

    // Tests each box by its edges, its height against the font, its overlap with later boxes, and
    // its text against its width. Edges and widths have a tolerance of half a unit, so that
    // rounding makes no faults.
    void band(const Band &band, const QString &where, const BandInstance &instance)
    {
        if (!band.present)
            return;
        const double width = doc.printWidth();
        for (int i = 0; i < band.elements.size(); ++i) {
            const Element &e = band.elements[i];
            if (e.rect.right() > width + 0.5)
                fault(where, e, QStringLiteral("runs past the page's printable width %1").arg(width));
            if (e.rect.bottom() > band.height + 0.5)
                fault(where, e, QStringLiteral("runs past its band's height %1").arg(band.height));
            // Lines and rich texts go no further than the edge tests, as the steps below measure
            // one plain text in one font.
            if (e.kind == Element::Line || e.rich)
                continue;
            const QFontMetricsF metrics(e.font);
            if (metrics.height() > e.rect.height() + 1)
                fault(where, e, QStringLiteral("box of height %1 is lower than its font").arg(e.rect.height()));
            // Starting after the box in hand meets each pair once and never a box with itself.
            for (int j = i + 1; j < band.elements.size(); ++j) {
                const Element &o = band.elements[j];
                if (o.kind == Element::Line || exclusive(e.showWhen, o.showWhen))
                    continue;
                const QRectF both = e.rect.intersected(o.rect);
                // Both measures must pass the tolerance, so boxes that only share an edge do not
                // overlap.
                if (both.width() > 0.5 && both.height() > 0.5)
                    fault(where, e, QStringLiteral("overlaps %1 at x=%2")
                                        .arg(o.kind == Element::Label ? QStringLiteral("\"%1\"").arg(o.text)
                                                                      : QStringLiteral("[%1]").arg(o.field))
                                        .arg(o.rect.x()));
            }
            // The widest page number a long report prints.
            const QString full = e.kind == Element::PageNumber
                ? QString(e.text).replace(QLatin1String("%1"), QStringLiteral("888")).replace(QLatin1String("%2"), QStringLiteral("888"))
                : doc.text(e, instance);
            // Cut the way the text is to be drawn. If `shown` differs from `full`, the box is too
            // narrow for the value.
            const QString shown = fittedText(full, e.font, e.textRect().width(), e.keepAfter);
            if (metrics.horizontalAdvance(shown) > e.textRect().width() + 0.5)
                fault(where, e, QStringLiteral("\"%1\" is drawn past its box").arg(shown));
            // Captions, page numbers, dates and totals must show whole whatever their field; only
            // other boxes are judged by the kind of theirs.
            const bool whole = e.kind == Element::Label || e.kind == Element::PageNumber || e.kind == Element::PrintDate
                || e.kind == Element::Sum || e.kind == Element::Count || mustShowWhole(kinds.value(e.field, Kind::Free));
            if (whole && shown != full)
                fault(where, e, QStringLiteral("\"%1\" is cut to \"%2\" in width %3").arg(full, shown).arg(e.textRect().width()));
            // Bold totals are fine; a smaller or other type is not.
            if (e.kind == Element::Sum && amountFonts.contains(e.field)
                && (amountFonts.value(e.field).pixelSize() != e.font.pixelSize()
                    || amountFonts.value(e.field).family() != e.font.family()))
                fault(where, e, QStringLiteral("total not in the font of its amounts"));
            // A total runs larger than any amount it adds up: its box is no narrower than theirs.
            if (e.kind == Element::Sum && e.rect.width() < amountWidths.value(e.field) - 0.5)
                fault(where, e, QStringLiteral("total narrower than its amounts"));
        }
    }

    void section(const Section &s, int index, const QString &prefix)
    {
        // Must come before the bands are run: the title is measured first and may already hold a
        // total of these fields.
        for (const Element &e : s.detail.elements)
            if (e.kind == Element::Field && (e.format.kind == ValueFormat::Amount || e.format.kind == ValueFormat::Currency)) {
                amountFonts.insert(e.field, e.font);
                // If a field has two boxes in the detail, the last one counts. A total whose field
                // has no amount box here finds a width of 0 and passes the width test.
                amountWidths.insert(e.field, e.rect.width());
            }
        const int rows = doc.rowCount();
        const BandInstance row{nullptr, index, 0, 0, 1};
        // The detail stands for one row and the other bands for all of them, so a total runs wider
        // than its amounts: three times -9,999.99 is -29,999.97.
        const BandInstance all{nullptr, index, 0, 0, rows};
        // The two instances above have no band yet; each run sets it on a copy.
        auto run = [&](const Band &b, const QString &name, const BandInstance &base) {
            BandInstance at = base;
            at.band = &b;
            band(b, prefix + name, at);
        };
        run(s.title, QStringLiteral("title"), all);
        for (const Group &g : s.groups) {
            run(g.header, QStringLiteral("group %1 header").arg(g.field), all);
            run(g.footer, QStringLiteral("group %1 footer").arg(g.field), all);
        }
        run(s.detail, QStringLiteral("detail"), row);
        run(s.summary, QStringLiteral("summary"), all);
        // Another section may use the same field names in another font or width, and its totals
        // must not be held against this section's amounts.
        amountFonts.clear();
        amountWidths.clear();
    }
};

}

// One row of sample values, given three times so that totals have something to add up. `rows` only
// helps to judge the kinds; its values are not copied.
data::Recordset longestData(const Layout &layout, const data::Recordset *rows)
{
    const QStringList fields = layout.fieldNames();
    QList<QMetaType> types;
    QList<QVariant> row;
    for (const QString &field : fields) {
        QMetaType type;
        // Values and types are added in the order of `fields`, which the record set needs to match
        // them up.
        row.append(longest(kindOf(layout, field, rows), &type));
        types.append(type);
    }
    return data::Recordset(fields, types, {row, row, row});
}

// Returns an empty list when the layout passes on this paper. `data`, which may be null, serves
// only to judge the kinds of the fields.
QStringList check(const Layout &layout, const QPageSize &paper, const data::Recordset *data)
{
    EngineError error;
    auto copy = std::make_shared<Layout>(layout);
    // Every date the report draws, the day's date included, is shown at its widest.
    struct WidestDates
    {
        // The date text is one setting for the whole program. The destructor resets it on every
        // way out, the early return included, but does not bring back a function set before the
        // call.
        WidestDates() { setDateText([](const QDate &) { return widestDate(); }); }
        ~WidestDates() { setDateText(nullptr); }
    } widestDates;
    // Conditional boxes are all checked: every condition is taken as met.
    auto doc = ReportDocument::create(copy, longestData(layout, data), error);
    if (!doc)
        return {QStringLiteral("the layout does not bind: ") + error.description};
    // Set before any edge or width is read, as the measures below are those of this paper.
    doc->setPaper(paper);
    Checker checker{doc->layout(), *doc, {}, {}, {}, {}};
    if (doc->leftEdge() < MinimumMargin - 0.5)
        checker.faults << QStringLiteral("the page's side margins of %1 are below the printer's %2")
                              .arg(doc->leftEdge()).arg(MinimumMargin);
    // Judged with the same rows as the sample values, so that each value is tested by the rule of
    // the kind it was made for.
    for (const QString &field : layout.fieldNames())
        checker.kinds.insert(field, kindOf(layout, field, data));
    // The page bands belong to no row and are given all of them, as the summaries are.
    const BandInstance page{nullptr, 0, 0, 0, doc->rowCount()};
    BandInstance head = page;
    head.band = &doc->layout().pageHeader;
    checker.band(doc->layout().pageHeader, QStringLiteral("page header"), head);
    BandInstance foot = page;
    foot.band = &doc->layout().pageFooter;
    checker.band(doc->layout().pageFooter, QStringLiteral("page footer"), foot);
    checker.section(doc->layout().main, 0, QString());
    // Index 0 is the main section, so the first subreport has index 1 and is called "subreport 1".
    for (int i = 0; i < doc->layout().subreports.size(); ++i)
        checker.section(doc->layout().subreports[i], i + 1, QStringLiteral("subreport %1 ").arg(i + 1));
    return checker.faults;
}

// Each fault begins with its paper, as in "A4: page header: …", so one that occurs on both sizes
// is listed twice.
QStringList checkOnEveryPaper(const Layout &layout, const data::Recordset *data)
{
    QStringList faults;
    for (const QPageSize &paper : papers())
        for (const QString &fault : check(layout, paper, data))
            faults << paper.key() + QStringLiteral(": ") + fault;
    return faults;
}

// A file that cannot be loaded gives its error as the only fault, so an empty list means that it
// was loaded and passed. With no rows at hand, fields are judged by format and name alone.
QStringList checkFile(const QString &path)
{
    EngineError error;
    const auto layout = Layout::load(path, error);
    if (!layout)
        return {error.description};
    return checkOnEveryPaper(*layout);
}

// Written with the separators of the default locale, "99,999" in American English.
QString largestCountText()
{
    return QLocale().toString(99999);
}

// A far larger value than the samples above, in the form the field's kind is stored in. Kinds that
// are not amounts, numbers or counts give an invalid QVariant, which the caller must expect.
QVariant largestNumber(const Layout &layout, const QString &field, const data::Recordset *data)
{
    switch (kindOf(layout, field, data)) {
    // 9999999999900 divided by 10,000 is 999,999,999.99, the same amount as in the two cases
    // below.
    case Kind::Money: return qlonglong(9999999999900);   // in ten-thousandths
    case Kind::MoneyText: return QLocale().toString(999999999.99, 'f', 2);
    case Kind::Number: return 999999999.99;
    case Kind::Integer: return qlonglong(99999);
    case Kind::Count: return largestCountText();
    default: return QVariant();
    }
}

QList<QPageSize> papers()
{
    return {QPageSize(QPageSize::Letter), QPageSize(QPageSize::A4)};
}

// Looks at the document as it is bound, with its own rows. Unlike check(), it leaves out boxes
// whose condition the row does not meet, and it tests only for cut texts and the side margin.
QStringList checkShown(const ReportDocument &doc)
{
    QStringList faults;
    auto look = [&](const BandInstance &instance, const QString &where, int page) {
        for (const Element &e : instance.band->elements) {
            // Rich texts and lines have no single plain text to compare.
            if (e.kind == Element::Line || e.rich || !doc.shows(e, instance))
                continue;
            const QString full = doc.text(e, instance, page);
            const QString shown = doc.shownText(e, instance, page);
            // Remarks a user writes may run on; names, codes and numbers must not.
            if (shown != full && !FreeRemarks.match(e.field).hasMatch())
                faults << QStringLiteral("%1: %2 at x=%3: \"%4\" is cut to \"%5\" in width %6")
                              .arg(where, e.kind == Element::Label ? QStringLiteral("\"%1\"").arg(e.text)
                                                                   : QStringLiteral("[%1]").arg(e.field))
                              .arg(e.rect.x()).arg(full, shown).arg(e.rect.width());
        }
    };
    const Layout &layout = doc.layout();
    // Rows are counted from 0 inside and from 1 in the fault lines.
    for (const BandInstance &instance : doc.flow())
        look(instance, QStringLiteral("row %1").arg(instance.row + 1), 0);
    // The page bands are looked at once, with page 0, and not for each page.
    for (const Band *b : {&layout.pageHeader, &layout.pageFooter})
        if (b->present)
            look({b, 0, 0, 0, doc.rowCount()}, b == &layout.pageHeader ? QStringLiteral("page header")
                                                                       : QStringLiteral("page footer"), 0);
    if (doc.leftEdge() < MinimumMargin - 0.5)
        faults << QStringLiteral("the page's side margins of %1 are below the printer's %2")
                      .arg(doc.leftEdge()).arg(MinimumMargin);
    // Bands at the same row share the same "row n", so equal lines can arise; each is kept once,
    // in the order found.
    faults.removeDuplicates();
    return faults;
}

}
