/*
 * Reads a report layout from XML into a Layout. load() opens the file, parse() hands the bytes to
 * a Parser made for that one run, and the parser works its way down from the layout through
 * sections and groups to bands and their elements. Its methods share one reader that moves forward
 * only, so an element's attributes must be fetched before its content is read. An unknown element
 * or bad value ends the run with an EngineError and no Layout. fieldNames() collects field names
 * from a Layout for its caller.
 */
#include "platform/reportengine/Layout.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace reportengine {

namespace {

QString attr(const QXmlStreamReader &xml, const char *name)
{
    return xml.attributes().value(QLatin1String(name)).toString();
}

// An absent or empty attribute takes the fallback. Anything else must be a number of at least 0,
// so "-5" fails in the same way as "abc".
bool number(const QXmlStreamReader &xml, const char *name, double *out, double fallback)
{
    const QString text = attr(xml, name);
    if (text.isEmpty()) {
        *out = fallback;
        return true;
    }
    bool ok = false;
    *out = text.toDouble(&ok);
    return ok && *out >= 0;
}

bool yes(const QString &text)
{
    return text == QLatin1String("true") || text == QLatin1String("1");
}

// The part before the first colon picks the kind and the rest, further colons included, is its
// argument: "date:hh:mm" keeps "hh:mm" as the pattern. "number" alone means 2 places, "number:3"
// means 3, and "number:11" is refused.
bool parseFormat(const QString &text, ValueFormat *format)
{
    const QString kind = text.section(QLatin1Char(':'), 0, 0);
    const QString arg = text.section(QLatin1Char(':'), 1);
    if (kind.isEmpty() || kind == QLatin1String("text"))
        format->kind = ValueFormat::Text;
    else if (kind == QLatin1String("currency"))
        format->kind = ValueFormat::Currency;
    else if (kind == QLatin1String("amount"))
        format->kind = ValueFormat::Amount;
    else if (kind == QLatin1String("integer"))
        format->kind = ValueFormat::Integer;
    else if (kind == QLatin1String("date")) {
        format->kind = ValueFormat::Date;
        format->pattern = arg;
    } else if (kind == QLatin1String("number")) {
        format->kind = ValueFormat::Number;
        bool ok = true;
        format->places = arg.isEmpty() ? 2 : arg.toInt(&ok);
        if (!ok || format->places < 0 || format->places > 10)
            return false;
    } else
        return false;
    return true;
}

// Empty text succeeds and leaves the condition as it was. Otherwise the first "=" splits the text,
// and a "!" just before it negates: in "State!=Open" it stands at index 6, so the field is the 5
// characters "State" and the value "Open". The value may be empty, the field may not.
bool parseCondition(const QString &text, Condition *condition)
{
    if (text.isEmpty())
        return true;
    const int equals = text.indexOf(QLatin1Char('='));
    if (equals <= 0)
        return false;
    condition->negate = text.at(equals - 1) == QLatin1Char('!');
    condition->field = text.left(condition->negate ? equals - 1 : equals).trimmed();
    condition->value = text.mid(equals + 1).trimmed();
    return !condition->field.isEmpty();
}

// band(), section() and sectionPart() start with m_xml on an opening tag and, when they succeed,
// leave it on the matching closing tag. The loops rely on that to find the next sibling.
class Parser
{
public:
    explicit Parser(const QByteArray &data) : m_xml(data) {}

    std::shared_ptr<Layout> run(EngineError &error)
    {
        auto layout = std::make_shared<Layout>();
        if (!m_xml.readNextStartElement() || m_xml.name() != QLatin1String("layout"))
            return fail(error, QStringLiteral("The file is not a report layout."));
        layout->name = attr(m_xml, "name");
        layout->landscape = attr(m_xml, "orientation") == QLatin1String("landscape");
        if (!number(m_xml, "margin", &layout->margin, 36))
            return fail(error, QStringLiteral("The layout's margin is not a number."));
        while (m_xml.readNextStartElement()) {
            const auto name = m_xml.name();
            bool ok = true;
            if (name == QLatin1String("pageHeader"))
                ok = band(&layout->pageHeader);
            else if (name == QLatin1String("pageFooter"))
                ok = band(&layout->pageFooter);
            else if (name == QLatin1String("subreport")) {
                // The section is filled in place in the list. sectionPart() refuses a subreport
                // inside a subreport, so the list cannot grow while the pointer to its last entry
                // is in use.
                layout->subreports.append(Section());
                ok = section(&layout->subreports.last(), QLatin1String("subreport"));
            } else
                ok = sectionPart(&layout->main, name.toString());
            if (!ok)
                return fail(error, m_problem);
        }
        // The loop ends alike at the closing tag and at broken XML, so the reader's error has to
        // be checked before the layout is accepted.
        if (m_xml.hasError())
            return fail(error, m_xml.errorString());
        if (!layout->main.detail.present)
            return fail(error, QStringLiteral("The layout has no detail band."));
        return layout;
    }

private:
    std::shared_ptr<Layout> fail(EngineError &error, const QString &text)
    {
        const QString where = m_xml.lineNumber() > 0
            ? QStringLiteral(" (line %1)").arg(m_xml.lineNumber()) : QString();
        error.set(LayoutInvalid, QStringLiteral("Invalid report layout: ") + text + where);
        return nullptr;
    }

    // Keeps the reason for run(), which builds the message from it, and returns false so that
    // callers can pass it straight on.
    bool problem(const QString &text)
    {
        m_problem = text;
        return false;
    }

    bool section(Section *section, QLatin1String closing)
    {
        while (m_xml.readNextStartElement()) {
            if (!sectionPart(section, m_xml.name().toString()))
                return false;
        }
        if (!section->detail.present)
            return problem(QStringLiteral("A subreport has no detail band."));
        return !m_xml.hasError();
    }

    // Serves the main report, whose parts stand directly below the root element, as well as the
    // subreports, whose parts stand in an element of their own.
    bool sectionPart(Section *section, const QString &name)
    {
        if (name == QLatin1String("title"))
            return band(&section->title);
        if (name == QLatin1String("detail"))
            return band(&section->detail);
        if (name == QLatin1String("summary"))
            return band(&section->summary);
        if (name == QLatin1String("group")) {
            Group group;
            group.field = attr(m_xml, "field");
            if (group.field.isEmpty())
                return problem(QStringLiteral("A group names no field."));
            // "Status=Open" gives the field "Status" and the value "Open", with blanks around both
            // cut off.
            const QString newPage = attr(m_xml, "newPage");
            if (!newPage.isEmpty()) {
                const int equals = newPage.indexOf(QLatin1Char('='));
                if (equals <= 0)
                    return problem(QStringLiteral("A group's new page condition is not \"Field=Value\": ") + newPage);
                group.newPageField = newPage.left(equals).trimmed();
                group.newPageValue = newPage.mid(equals + 1).trimmed();
            }
            while (m_xml.readNextStartElement()) {
                bool ok = false;
                if (m_xml.name() == QLatin1String("header"))
                    ok = band(&group.header);
                else if (m_xml.name() == QLatin1String("footer"))
                    ok = band(&group.footer);
                else
                    return problem(QStringLiteral("Unknown part of a group: ") + m_xml.name().toString());
                if (!ok)
                    return false;
            }
            // The group joins the section once its bands are complete, and the list keeps the
            // file's order.
            section->groups.append(group);
            return true;
        }
        return problem(QStringLiteral("Unknown band: ") + name);
    }

    // Adds to the band it is given: a second detail in the same section appends its elements to
    // those of the first, while its height replaces the earlier one.
    bool band(Band *band)
    {
        band->present = true;
        if (!number(m_xml, "height", &band->height, 14))
            return problem(QStringLiteral("A band's height is not a number."));
        if (!parseCondition(attr(m_xml, "showWhen"), &band->showWhen))
            return problem(QStringLiteral("A band's condition is not \"Field=Value\": ") + attr(m_xml, "showWhen"));
        band->repeat = yes(attr(m_xml, "repeat"));
        while (m_xml.readNextStartElement()) {
            Element e;
            const auto name = m_xml.name();
            if (name == QLatin1String("text"))
                e.kind = Element::Label;
            else if (name == QLatin1String("field"))
                e.kind = Element::Field;
            else if (name == QLatin1String("sum"))
                e.kind = Element::Sum;
            else if (name == QLatin1String("count"))
                e.kind = Element::Count;
            else if (name == QLatin1String("pageNumber"))
                e.kind = Element::PageNumber;
            else if (name == QLatin1String("printDate"))
                e.kind = Element::PrintDate;
            else if (name == QLatin1String("line"))
                e.kind = Element::Line;
            else
                return problem(QStringLiteral("Unknown element: ") + name.toString());
            double x, y, w, h, size;
            // An element without a height is as tall as its band, which is why the band's own
            // height is read first.
            if (!number(m_xml, "x", &x, 0) || !number(m_xml, "y", &y, 0) || !number(m_xml, "width", &w, 100)
                || !number(m_xml, "height", &h, band->height) || !number(m_xml, "size", &size, 9))
                return problem(QStringLiteral("A position or size is not a number."));
            e.rect = QRectF(x, y, w, h);
            e.field = attr(m_xml, "name");
            if ((e.kind == Element::Field || e.kind == Element::Sum) && e.field.isEmpty())
                return problem(QStringLiteral("A field element names no field."));
            if (!parseFormat(attr(m_xml, "format"), &e.format))
                return problem(QStringLiteral("Unknown format: ") + attr(m_xml, "format"));
            const QString align = attr(m_xml, "align");
            e.align = Qt::AlignVCenter
                | (align == QLatin1String("right") ? Qt::AlignRight
                   : align == QLatin1String("center") ? Qt::AlignHCenter : Qt::AlignLeft);
            e.font.setFamily(QStringLiteral("Sans Serif"));
            // Qt does not accept a pixel size of 0, hence the lower limit: 9.4 becomes 9 and 0.2
            // becomes 1.
            e.font.setPixelSize(qMax(1, qRound(size)));
            e.font.setBold(yes(attr(m_xml, "bold")));
            e.font.setItalic(yes(attr(m_xml, "italic")));
            e.rich = yes(attr(m_xml, "rich"));
            e.keepAfter = attr(m_xml, "keepAfter");
            if (!parseCondition(attr(m_xml, "showWhen"), &e.showWhen))
                return problem(QStringLiteral("An element's condition is not \"Field=Value\": ")
                               + attr(m_xml, "showWhen"));
            // Reading the text moves the reader to the closing tag, where the element's attributes
            // are gone, so this has to stay behind the attr() calls.
            e.text = m_xml.readElementText(QXmlStreamReader::SkipChildElements);
            if (e.kind == Element::PageNumber && e.text.isEmpty())
                e.text = QStringLiteral("Page %1 of %2");
            band->elements.append(e);
        }
        return !m_xml.hasError();
    }

    QXmlStreamReader m_xml;
    QString m_problem;
};

// Keeps the first mention of a name, compared case-sensitively, and drops empty ones, such as that
// of a band without a condition.
void collect(const QString &field, QStringList *names)
{
    if (!field.isEmpty() && !names->contains(field))
        names->append(field);
}

void collect(const Band &band, QStringList *names)
{
    collect(band.showWhen.field, names);
    for (const Element &e : band.elements) {
        collect(e.field, names);
        collect(e.showWhen.field, names);
    }
}

void collect(const Section &s, QStringList *names)
{
    collect(s.title, names);
    for (const Group &g : s.groups) {
        collect(g.field, names);
        collect(g.newPageField, names);
        collect(g.header, names);
        collect(g.footer, names);
    }
    collect(s.detail, names);
    collect(s.summary, names);
}

}

std::shared_ptr<Layout> Layout::load(const QString &path, EngineError &error)
{
    QFile file(path);
    // A folder fails the isFile() test and gets the same error as a missing or unreadable file.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        error.set(LayoutNotFound, QStringLiteral("The report layout could not be opened: ") + path);
        return nullptr;
    }
    return parse(file.readAll(), error);
}

std::shared_ptr<Layout> Layout::parse(const QByteArray &xml, EngineError &error)
{
    return Parser(xml).run(error);
}

// Names come out once, in order of first mention: page header, page footer, main report, then the
// subreports.
QStringList Layout::fieldNames() const
{
    QStringList names;
    collect(pageHeader, &names);
    collect(pageFooter, &names);
    collect(main, &names);
    for (const Section &s : subreports)
        collect(s, &names);
    return names;
}

}
