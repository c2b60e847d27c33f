#pragma once

#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <memory>

namespace reportengine {

// Failure numbers the engine reports; the report procedures hand them to their messenger.
enum ErrorNumber : int {
    LayoutNotFound = 20507,   // the layout file is missing or cannot be read
    LayoutInvalid = 20510,    // the file is no layout of ours
    FieldNotInData = 20515,   // the layout names a field the dataset does not have
    OutputFailed = 20530,     // a file or printer refused the output
};

struct EngineError
{
    int number = 0;
    QString description;
    bool set(int n, const QString &text) { number = n; description = text; return false; }
};

// How a value is turned into text.
struct ValueFormat
{
    enum Kind { Text, Currency, Amount, Number, Integer, Date } kind = Text;
    int places = 2;               // Number
    QString pattern;              // Date (empty: the company's date style, see setDateText)
};

// "Field=Value" or "Field!=Value": whether a row shows an element or a band.
struct Condition
{
    QString field;
    QString value;
    bool negate = false;
    int column = -1;              // set when bound
    bool present() const { return !field.isEmpty(); }
};

struct Element
{
    enum Kind { Label, Field, Sum, Count, PageNumber, PrintDate, Line } kind = Label;
    QString text;                 // Label: the text; PageNumber: "%1" page, "%2" pages
    QString field;                // Field, Sum
    int column = -1;              // the dataset column of field, set when bound
    QRectF rect;                  // inside its band, in points
    int align = 0;                // Qt::Alignment flags
    QFont font;
    ValueFormat format;
    bool rich = false;            // Label or Field text drawn as rich text
    Condition showWhen;           // none: shown on every row
    // Where a value joins a less telling head to the part that tells rows apart (a property's
    // name before its unit number): a value too long for its box loses the head, and the part
    // from the last of these on stays whole.
    QString keepAfter;
    // Room the text leaves free at a side where a box on its line lies closer than the width
    // of a space, so the texts of neighbours stay a space apart however full: set when bound.
    double padLeft = 0, padRight = 0;
    // Where the text is drawn: the box less that room.
    QRectF textRect() const { return rect.adjusted(padLeft, 0, -padRight, 0); }
};

struct Band
{
    bool present = false;
    double height = 0;
    Condition showWhen;           // none: on every row; else left out where the row says no
    bool repeat = false;          // a group header drawn again atop each page its group runs onto
    QList<Element> elements;
};

struct Group
{
    QString field;
    int column = -1;
    // Each group after the first starts a new page when its first row holds this value in
    // this field ("newPage" attribute "Field=Value"); no field: never.
    QString newPageField;
    QString newPageValue;
    int newPageColumn = -1;
    Band header;
    Band footer;
};

// A body of bands run over the dataset: the report itself, or a subreport after it.
struct Section
{
    Band title;
    QList<Group> groups;          // outermost first
    Band detail;
    Band summary;
};

struct Layout
{
    QString name;
    bool landscape = false;
    double margin = 36;
    Band pageHeader;
    Band pageFooter;
    Section main;
    QList<Section> subreports;

    // Reads a layout file. A missing or unreadable file gives LayoutNotFound, anything
    // that is not a layout of ours LayoutInvalid.
    static std::shared_ptr<Layout> load(const QString &path, EngineError &error);
    static std::shared_ptr<Layout> parse(const QByteArray &xml, EngineError &error);

    // Every field name the layout refers to.
    QStringList fieldNames() const;
};

}
