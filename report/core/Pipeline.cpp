/*
 * Carries a report from its rows to a preview window, a printer or an export file. A DataPipe is
 * used in a fixed order: open loads the layout, setFields names the columns and drops earlier
 * rows, rows are then added or promised for later, and output builds the document and sends it on.
 * The newest document of each module stays in ModuleReport, from where the export functions take
 * it, at once or in a later call. Custom layouts skip the pipe and become a document without rows.
 * Printer, export folder and format come from the current user's settings, and the result of an
 * export is left in m_blnExported and m_strExportFile.
 */
#include "report/core/Pipeline.h"

#include "platform/accounting/xapiSession.h"
#include "platform/reportengine/Layout.h"
#include "platform/reportengine/Printers.h"
#include "platform/reportengine/ReportDocument.h"
#include "report/core/frmViewer.h"
#include "report/core/modGlobal.h"
#include "platform/types/Currency.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QSaveFile>
#include <utility>

namespace modReport {

namespace {

const QString NotSet = QStringLiteral("Object variable or With block variable not set");

// Amounts go in as currency; a Null leaves the field unset.
void putValue(const QList<QMetaType> &types, QList<QVariant> &row, int at, const QVariant &value)
{
    // Only a Currency value meeting a whole-number column is replaced by its raw integer;
    // everything else, Null included, is stored as it came.
    if (types[at] == QMetaType::fromType<qlonglong>() && value.typeId() == qMetaTypeId<Currency>())
        row[at] = value.value<Currency>().raw();
    else
        row[at] = value;
}

// The viewers are not owned here: one that is destroyed leaves a null entry, which Preview_Windows
// removes.
QList<QPointer<frmViewer>> &previews()
{
    static QList<QPointer<frmViewer>> list;
    return list;
}

// The export formats 0-6, in the order the user's setting counts them; each is named by
// what it writes.
struct ExportFormat
{
    const char *kind;
    const char *extension;
    reportengine::Format format;
};
// The position is the stored setting, so 2 means the spreadsheet. Inserting or reordering an entry
// would change the format of users who have already chosen one.
const ExportFormat exportFormats[] = {
    {"PDF document", ".pdf", reportengine::Format::Pdf},
    {"Web page", ".htm", reportengine::Format::Html},
    {"Spreadsheet", ".xlsx", reportengine::Format::Xlsx},
    {"OpenDocument text", ".odt", reportengine::Format::Odt},
    {"Rich text", ".rtf", reportengine::Format::Rtf},
    {"Plain text", ".txt", reportengine::Format::Text},
    {"XML data", ".xml", reportengine::Format::Xml},
};
constexpr int exportFormatCount = int(std::size(exportFormats));

}

// Returns the slot itself, so callers assign through it as well as read. A replaced document lives
// on as long as a viewer still shares it.
std::shared_ptr<const reportengine::ReportDocument> &ModuleReport(Module module)
{
    static std::shared_ptr<const reportengine::ReportDocument> reports[3];
    return reports[int(module)];
}

// The order matters: headerValues pairs the names after the first with the company's values by
// position.
QStringList Report_HeaderFields()
{
    return {QStringLiteral("Program"), QStringLiteral("Company Name"), QStringLiteral("Company Address1"),
            QStringLiteral("Company Address2"), QStringLiteral("Company City"), QStringLiteral("Company State"),
            QStringLiteral("Company Postal")};
}

DataPipe::DataPipe(Module module, Style style, QString location)
    : m_module(module), m_style(style), m_location(std::move(location))
{
    setFields({});
}

// Always returns false, so a caller can report and leave in one statement.
bool DataPipe::fail(int number, const QString &description)
{
    ErrorPrinting(number, description, m_location);
    return false;
}

bool DataPipe::open(const QString &reportFile)
{
    m_reportFile = reportFile;
    reportengine::EngineError error;
    m_layout = reportengine::Layout::load(reportFile, error);
    // A failed load leaves no layout, and output refuses to run without one.
    if (!m_layout)
        return fail(error.number, error.description);
    return true;
}

void DataPipe::setFields(const QStringList &fields, const QStringList &amountFields)
{
    m_fields = fields;
    m_fieldIndex.clear();
    // Filled backwards so that the first of two equal names wins, as it does with indexOf in
    // setFieldType. For A, B, A the index of A is first 2 and then overwritten with 0.
    for (int i = m_fields.size() - 1; i >= 0; --i)
        m_fieldIndex.insert(m_fields.at(i), i);
    m_types.clear();
    for (const QString &f : m_fields)
        m_types.append(amountFields.contains(f) ? QMetaType::fromType<qlonglong>() : QMetaType::fromType<QString>());
    // Earlier rows were laid out for the old columns, so they go, along with those promised for
    // later.
    m_rows.clear();
    m_laterRows = 0;
    m_later = nullptr;
}

// Call it after setFields, which resets the types, and before adding rows, since stored values are
// not converted again. An unknown name is ignored.
void DataPipe::setFieldType(const QString &field, QMetaType type)
{
    const int at = m_fields.indexOf(field);
    if (at >= 0)
        m_types[at] = type;
}

bool DataPipe::startRow(QList<QVariant> &row)
{
    // The company does not change during a run: its profile is read for the first row only.
    if (m_header && m_company.isEmpty()) {
        accounting::CompanyProfile company;
        // A missing session and an unreadable profile are reported alike. The profile stays empty,
        // so the next row tries again.
        if (!m_objSession || !m_objSession->companyProfile(company))
            return fail(91, NotSet);
        m_company = {company.name, company.address1, company.address2, company.city, company.state, company.postal};
    }
    // Every field starts unset, so those a caller leaves out stay Null.
    row = QList<QVariant>(m_fields.size());
    return true;
}

QList<QPair<QString, QVariant>> DataPipe::headerValues() const
{
    // The header is the same on every row: the report holds it once.
    const QStringList names = Report_HeaderFields();
    QList<QPair<QString, QVariant>> header;
    if (!m_header)
        return header;
    if (m_program)
        header.append({names.first(), QStringLiteral("Tenmora")});
    // Name 1, the company name, pairs with value 0, and so on to name 6 with value 5. If no row
    // was ever started the profile was not read, and the six fields go out as Null text.
    for (int i = 1; i < names.size(); ++i)
        header.append({names.at(i), m_company.isEmpty() ? QVariant(QMetaType::fromType<QString>())
                                                        : QVariant(m_company.at(i - 1))});
    return header;
}

// Values are matched by name, so their order is free. One unknown name fails the call and nothing
// of that row is kept.
bool DataPipe::addRow(const QList<QPair<QString, QVariant>> &values)
{
    QList<QVariant> row;
    if (!startRow(row))
        return false;
    for (const auto &[name, value] : values) {
        const int at = m_fieldIndex.value(name, -1);
        if (at < 0)
            return fail(3265, QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."));
        putValue(m_types, row, at, value);
    }
    m_rows.append(row);
    return true;
}

bool DataPipe::addValues(const QList<QVariant> &values)
{
    QList<QVariant> row;
    if (!startRow(row))
        return false;
    // Values are matched by position. Three values for five fields leave the last two unset, while
    // more values than fields is an error.
    if (values.size() > m_fields.size())
        return fail(3265, QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."));
    for (int i = 0; i < values.size(); ++i)
        putValue(m_types, row, i, values.at(i));
    m_rows.append(row);
    return true;
}

bool DataPipe::addRowsAsRead(int count, std::function<QList<QVariant>()> next)
{
    QList<QVariant> row;
    // startRow is called only to read the company profile for the header, and its row is dropped.
    // With no rows to come the result is true and the profile is not read.
    if (count <= 0 || !startRow(row))
        return count <= 0;
    m_laterRows = count;
    m_later = std::move(next);
    return true;
}

bool DataPipe::addRowsAsRead(data::Recordset rows, std::function<QList<QVariant>(const data::Recordset &)> convert)
{
    // Counted before the recordset is moved from.
    const int count = rows.recordCount();
    // Shared because a std::function must be copyable: every copy of the row maker then advances
    // the same recordset.
    auto source = std::make_shared<data::Recordset>(std::move(rows));
    source->moveFirst();
    return addRowsAsRead(count, [source, convert = std::move(convert)]() {
        // The current row is converted before moving on, as the recordset is walked forward once.
        QList<QVariant> values = convert(*source);
        source->moveNextReleasing();
        return values;
    });
}

// True tells the caller to stop. Only the List style stops here; another style carries on with an
// empty result.
bool DataPipe::stopOnEmpty(bool resultEmpty, const QString &title)
{
    if (!resultEmpty || m_style != Style::List)
        return false;
    Dialogs::message(QStringLiteral("No Data can be found for the current report to display.\r\n\n"
                                    "Please contact Vantrel if this error occurs frequenly."),
                     Dialogs::Buttons::Ok, Dialogs::Icon::Critical, title);
    return true;
}

bool DataPipe::output(bool preview, bool exportIt, const QString &exportTitle, const QString &caption)
{
    if (!m_layout)
        return fail(91, NotSet);
    reportengine::EngineError error;
    // The rows are handed over, not copied: a long report would otherwise copy every value.
    // Those made as read follow the ones added.
    const int count = int(m_rows.size()) + m_laterRows;
    // With 2 added and 3 later rows, calls 1 and 2 hand out the added ones and calls 3 to 5 each
    // ask for a new one. The types are copied in, so the maker does not depend on the pipe still
    // existing.
    reportengine::ReportDocument::RowMaker next =
        [added = std::exchange(m_rows, {}), later = std::exchange(m_later, {}), types = m_types, at = 0]() mutable {
            if (at < added.size())
                return added.at(at++);
            const QList<QVariant> values = later();
            QList<QVariant> row(types.size());
            // Missing values stay unset and surplus ones are dropped, where addValues would report
            // an error.
            for (int i = 0; i < values.size() && i < row.size(); ++i)
                putValue(types, row, i, values.at(i));
            return row;
        };
    // The rows are gone after this call, even if the document cannot be made; another output needs
    // them added again.
    m_laterRows = 0;
    auto doc = reportengine::ReportDocument::create(m_layout, m_fields, count, std::move(next), error, headerValues());
    if (!doc)
        return fail(error.number, error.description);
    // Stored before the export, which takes its document from this slot.
    ModuleReport(m_module) = doc;
    // Export takes precedence over preview. True here means the document was made; whether a file
    // was written is told by m_blnExported.
    if (exportIt) {
        Export_ModuleReport(m_module, exportTitle);
        return true;
    }
    if (preview) {
        auto *viewer = new frmViewer;
        previews().append(viewer);
        std::shared_ptr<const reportengine::ReportDocument> shown = doc;
        // A list is captioned with its report's title, never its layout file.
        QString title = caption;
        if (title.isEmpty() && m_style == Style::List) {
            const QString name = doc->title().trimmed();
            // A layout without a title falls back to its file name without the last extension:
            // "Rent.Roll.rpt" gives "Rent.Roll".
            title = QStringLiteral("Tenmora - ") + (name.isEmpty() ? QFileInfo(m_reportFile).completeBaseName() : name);
        }
        viewer->InitializeTTX(shown, title);
        return true;
    }
    if (m_landscape)
        doc->setLandscape(true);
    return Print_Document(*doc, m_location);
}

// Drops the destroyed windows from the shared list as it goes. The custom viewer is kept elsewhere
// and does not appear.
QList<QPointer<frmViewer>> Preview_Windows()
{
    QList<QPointer<frmViewer>> open;
    for (const auto &w : previews())
        if (w)
            open.append(w);
    previews() = open;
    return open;
}

bool Print_Document(const reportengine::ReportDocument &report, const QString &location)
{
    namespace P = reportengine::Printers;
    const QString wanted = SettingText(QStringLiteral("prName")).trimmed();
    QString device;
    if (!wanted.isEmpty()) {
        device = P::match(wanted);
        // No match is not a failure: device stays empty and the default printer is used.
        if (device.isEmpty())
            Dialogs::message(QStringLiteral("No installed printer matches \"%1\".\r\n"
                                            "The report is printed on the default printer.").arg(wanted),
                             Dialogs::Buttons::Ok, Dialogs::Icon::Information, QStringLiteral("Printer Not Found"));
        else
            P::setCurrent(device);
    }
    // A workstation without any printer is told so, not given the engine's failure.
    if (device.isEmpty() && P::provider().defaultPrinter().isEmpty() && P::provider().installed().isEmpty()) {
        Dialogs::message(QStringLiteral("No printer is installed on this workstation.\r\n"
                                        "Please install a printer, or preview or export the report instead."),
                         Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, QStringLiteral("No Printer"));
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    P::provider().prepare(printer, device);
    reportengine::EngineError error;
    if (!printer.isValid() || !report.print(printer, error)) {
        // An invalid printer leaves the error empty, so number 91 and its text stand in.
        ErrorPrinting(error.number ? error.number : 91, error.description.isEmpty() ? NotSet : error.description,
                      location);
        return false;
    }
    return true;
}

QString Export_Extension(int format)
{
    return format >= 0 && format < exportFormatCount ? QLatin1String(exportFormats[format].extension) : QString();
}

QString Export_FileName(const QString &folder, const QString &title, const QString &extension, const QDateTime &at)
{
    QString clean;
    // Control and invisible formatting characters are taken out of the title before it goes into
    // the file name.
    for (const QChar c : Replace_Slashes(title))
        if (c.category() != QChar::Other_Control && c.category() != QChar::Other_Format)
            clean += c;
    // A title "Rent Roll" on 5 March 2024 at 09:14 gives "20240305 0914 - Rent Roll".
    const QString base = at.toString(QStringLiteral("yyyyMMdd HHmm")) + QStringLiteral(" - ") + clean.trimmed();
    const QDir dir(folder);
    QString name = dir.filePath(base + extension);
    // The time stops at minutes, so a second export of the same title within a minute would meet
    // the first file; it gets " (2)", the next " (3)".
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = dir.filePath(base + QStringLiteral(" (%1)").arg(n) + extension);
    return name;
}

void Export_Report(const QString &title) { Export_ModuleReport(Module::Print, title); }
void Export_RecReport(const QString &title) { Export_ModuleReport(Module::Receipt, title); }
void Export_InvReport(const QString &title) { Export_ModuleReport(Module::Invoice, title); }

void Export_ModuleReport(Module module, const QString &title)
{
    // Indexed by the module's number, so the order must follow Module.
    static const char *const locations[] = {"modPrint.Export_Report", "modReceipt.Export_RecReport",
                                            "modInvoice.Export_InvReport"};
    const QString location = QLatin1String(locations[int(module)]);
    // Cleared first, so every early return below reports no export.
    m_blnExported = false;
    const int code = Export_Format();
    // Ends without a message; Export_SettingsMissing supplies the text for a caller that wants to
    // explain.
    if (code < 0)
        return;
    const auto &report = ModuleReport(module);
    if (!report) {
        ReportMessenger(91, NotSet, location);
        return;
    }
    // An export always lands inside the user's export folder; none set is no folder.
    const QString folder = SettingText(QStringLiteral("prExport")).trimmed();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        ReportMessenger(76, QStringLiteral("Path not found"), location);
        return;
    }
    const QString name = Export_FileName(folder, title, Export_Extension(code), QDateTime::currentDateTime());
    if (!Write_ReportFile(*report, code, name, location))
        return;
    // Set only after a complete write. After a failure the earlier name remains, so m_blnExported
    // has to be checked first.
    m_strExportFile = name;
    m_blnExported = true;
}

int Export_Format()
{
    const auto format = Setting(QStringLiteral("prFormat"));
    bool numeric = false;
    const int code = format ? format->toInt(&numeric) : -1;
    // Null, text that is no number and numbers outside 0 to 6 all become -1, so a valid result can
    // index the format table directly.
    return numeric && code >= 0 && code < exportFormatCount ? code : -1;
}

// An empty result means the export can go ahead. The case with both settings missing comes first,
// or only one of them would be named.
QString Export_SettingsMissing()
{
    const bool format = Export_Format() >= 0;
    const QString folder = SettingText(QStringLiteral("prExport")).trimmed();
    if (!format && folder.isEmpty())
        return QStringLiteral("No export format and no export folder are set for your reports.");
    if (!format)
        return QStringLiteral("No export format is set for your reports.");
    if (folder.isEmpty())
        return QStringLiteral("No export folder is set for your reports.");
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("The export folder \"%1\" does not exist.").arg(folder);
    return QString();
}

namespace {

// Each format by what it writes, its extension in brackets after `opening`.
QStringList formatLabels(const QString &opening)
{
    // The list keeps the table's order, so a label's position is its format number. " (" gives
    // "PDF document (.pdf)" and " (*" gives "PDF document (*.pdf)".
    QStringList labels;
    for (const ExportFormat &format : exportFormats)
        labels << QLatin1String(format.kind) + opening + QLatin1String(format.extension) + QLatin1Char(')');
    return labels;
}

}

QStringList Export_FormatNames()
{
    return formatLabels(QStringLiteral(" ("));
}

QStringList Export_FormatFilters()
{
    return formatLabels(QStringLiteral(" (*"));
}

bool Write_ReportFile(const reportengine::ReportDocument &report, int format, const QString &name,
                      const QString &location)
{
    if (format < 0 || format >= exportFormatCount)
        return false;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // export leaves no half-written report under the final name.
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly)) {
        ReportMessenger(75, QStringLiteral("Path/File access error: ") + file.errorString(), location);
        return false;
    }
    reportengine::EngineError error;
    if (!report.exportTo(exportFormats[format].format, file, error)) {
        file.cancelWriting();
        ReportMessenger(error.number, error.description, location);
        return false;
    }
    // Late trouble such as a full disk can show up only here, so success is not reported before
    // it.
    if (!file.commit()) {
        ReportMessenger(75, QStringLiteral("Path/File access error: ") + file.errorString(), location);
        return false;
    }
    return true;
}

namespace {
QPointer<frmViewer> &customViewer()
{
    // Turns null by itself when the window is destroyed, and Custom_Viewer then makes a new one.
    static QPointer<frmViewer> viewer;
    return viewer;
}
}

// One window serves all custom reports and is made on first use.
frmViewer *Custom_Viewer()
{
    if (!customViewer()) {
        customViewer() = new frmViewer;
        customViewer()->setObjectName(QStringLiteral("frmViewerCustom"));
    }
    return customViewer();
}

void Close_CustomViewer()
{
    // Tests the pointer directly, since Custom_Viewer would create a window just to close it.
    if (customViewer())
        customViewer()->close();
}

void Custom_Reports(const QString &reportFile, bool preview, bool isDefault)
{
    const QString location = QStringLiteral("modPrint.Custom_Reports");
    const QFileInfo file(reportFile);
    // Checked before loading so that a moved or deleted layout gets a plain explanation rather
    // than an engine error. A hidden file counts as missing; isDefault only chooses the wording.
    if (!file.isFile() || file.isHidden()) {
        Dialogs::message(isDefault ? QStringLiteral("The Default Report could not be found.\r\n"
                                                    "The Report may have been moved or deleted.\r\n"
                                                    "Please check the Default Reports configuration\r\nand try again.")
                                   : QStringLiteral("The selected Report could not be found.\r\n"
                                                    "The Report may have been moved or deleted.\r\n"
                                                    "Please first remove and then add the Report again."),
                         Dialogs::Buttons::Ok, Dialogs::Icon::Critical, QStringLiteral("Report Not Found"));
        return;
    }
    reportengine::EngineError error;
    auto layout = reportengine::Layout::load(reportFile, error);
    if (!layout) {
        ErrorPrinting(error.number, error.description, location);
        return;
    }
    // A custom layout gets no data from us: its fields stay empty.
    const QStringList names = layout->fieldNames();
    QList<QMetaType> types(names.size(), QMetaType::fromType<QString>());
    // The recordset has the layout's own field names, all as text, and no rows.
    auto doc = reportengine::ReportDocument::create(layout, data::Recordset(names, types, {}), error);
    if (!doc) {
        ErrorPrinting(error.number, error.description, location);
        return;
    }
    // Takes the Print slot, so a later Export_Report writes this custom report.
    ModuleReport(Module::Print) = doc;
    if (preview) {
        std::shared_ptr<const reportengine::ReportDocument> shown = doc;
        Custom_Viewer()->InitializeCustom(shown, QStringLiteral("Tenmora - Custom Report"));
    } else
        Print_Document(*doc, location);
}

}
