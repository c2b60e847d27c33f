#pragma once

#include "platform/data/Recordset.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QHash>
#include <QStringList>
#include <functional>
#include <memory>

namespace reportengine { class ReportDocument; struct Layout; }
class frmViewer;

namespace modReport {

// The three printing modules; each keeps its own open report and exports it under its own name.
enum class Module { Print, Receipt, Invoice };

// The module's open report (what the engine last opened for it).
std::shared_ptr<const reportengine::ReportDocument> &ModuleReport(Module module);

// The seven fields every report has beside its own: the program and the company's header.
QStringList Report_HeaderFields();

// One data-pipe print procedure: layout, dataset, output. List-style procedures stop on an
// empty result with the no-data box; document-style ones output the empty layout.
class DataPipe
{
public:
    enum class Style { List, Document };
    DataPipe(Module module, Style style, QString location);

    // Opens the layout file; a failure is reported and false returned.
    bool open(const QString &reportFile);
    // The document's own fields, in order; those named as amounts are currency.
    void setFields(const QStringList &fields, const QStringList &amountFields = {});
    // A field of another type: a date (QDate), a flag (bool) or a whole number (int).
    void setFieldType(const QString &field, QMetaType type);
    // One dataset row, its values by field name. The header comes from the accounting session,
    // read with the first row; without a session the company cannot be read: reported, false.
    bool addRow(const QList<QPair<QString, QVariant>> &values);
    // The same, with the values of the report's own fields in the order setFields gave them;
    // a long report spares the look-up of every field by name.
    bool addValues(const QList<QVariant> &values);
    // For a long report: count rows after those added, each made only when the report first
    // reads it, so its first page waits for its own rows alone (one such source a run). next
    // gives the following row's values as addValues takes them; it is called once per row, in
    // order, also after output returned, so it holds what it reads. False, reported, where the
    // header cannot be read.
    bool addRowsAsRead(int count, std::function<QList<QVariant>()> next);
    // The same over a whole result set, handed over: each of its rows is turned into the
    // report's by convert when the report first reads it, and let go then, so a long list is
    // not held twice.
    bool addRowsAsRead(data::Recordset rows, std::function<QList<QVariant>(const data::Recordset &)> convert);
    // The empty-result step of a list-style report: the box, true when the caller stops.
    bool stopOnEmpty(bool resultEmpty, const QString &title = QStringLiteral("Report Error"));
    // A wide report: printed on paper in landscape, whatever its layout asks; a preview and an
    // export keep the layout's own.
    void printLandscape() { m_landscape = true; }
    // A report with the six company fields but without "Program".
    void omitProgram() { m_program = false; }
    // A report with none of the seven header fields: the company profile is not read either.
    void omitHeader() { m_header = false; }

    // Binds and outputs: export beats preview; neither prints without a dialog. Returns
    // whether the output step ran (a print that fell back to the default printer included).
    // The rows go to the report: the pipe holds none afterwards.
    bool output(bool preview, bool exportIt, const QString &exportTitle, const QString &caption);

    // The rows added so far and not yet output.
    int rowCount() const { return int(m_rows.size()) + m_laterRows; }

private:
    bool fail(int number, const QString &description);
    bool startRow(QList<QVariant> &row);
    // The header fields with their values, held by the report once instead of on every row.
    QList<QPair<QString, QVariant>> headerValues() const;
    Module m_module;
    Style m_style;
    QString m_location;
    std::shared_ptr<reportengine::Layout> m_layout;
    QString m_reportFile;
    QStringList m_fields;
    QHash<QString, int> m_fieldIndex; // a row names its values: found without a search
    QList<QMetaType> m_types;
    QList<QList<QVariant>> m_rows;
    int m_laterRows = 0;        // rows made as the report reads them, after m_rows
    std::function<QList<QVariant>()> m_later;
    QStringList m_company;      // the company header, read once a run
    bool m_landscape = false;
    bool m_program = true;
    bool m_header = true;
};

// Sends a report to the user's printer: the printer chosen by prName (a plain, case-sensitive
// part of the device name), the default one when prName is blank, and the default one with a
// notice when no installed printer matches. Failures go to ErrorPrinting with the location.
bool Print_Document(const reportengine::ReportDocument &report, const QString &location);

// The export routines of the three modules: the module's report written to the user's
// export folder in the user's format.
void Export_Report(const QString &title);
void Export_RecReport(const QString &title);
void Export_InvReport(const QString &title);
void Export_ModuleReport(Module module, const QString &title);

// The export file's name inside the folder: "yyyymmdd HHmm - <title>.<ext>", the title without
// slashes and control characters, " (2)" and up when the name is taken.
QString Export_FileName(const QString &folder, const QString &title, const QString &extension,
                        const QDateTime &at);
// The user's export format, 0-6; -1 when none is set.
int Export_Format();
// What in the user's settings keeps a report from being exported (no format, no folder, a
// folder that is not there), in words for the user; empty when nothing does.
QString Export_SettingsMissing();
// The extension of a format 0-6, empty for any other.
QString Export_Extension(int format);
// The names of the formats 0-6, as the user picks them: what each writes, with its extension.
QStringList Export_FormatNames();
// The same formats as a file dialog's filters ("Spreadsheet (*.xlsx)").
QStringList Export_FormatFilters();
// Writes the report into the file in a format 0-6, whole or not at all; a failure is reported
// under the location and false returned.
bool Write_ReportFile(const reportengine::ReportDocument &report, int format, const QString &name,
                      const QString &location);

// The custom-report path and its shared viewer.
void Custom_Reports(const QString &reportFile, bool preview, bool isDefault);
frmViewer *Custom_Viewer();
void Close_CustomViewer();

// Every data-pipe preview window opened so far that is still open.
QList<QPointer<frmViewer>> Preview_Windows();

}
