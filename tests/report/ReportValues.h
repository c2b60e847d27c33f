#pragma once

#include "platform/reportengine/Layout.h"
#include "platform/reportengine/ReportDocument.h"
#include "report/core/Pipeline.h"

#include <QStringList>
#include <QVariant>

// What the print module's last report holds, as the engine laid it out: the values a layout
// field took band by band. Amounts are kept as ten-thousandths, a Null as "<null>".
inline QStringList reportValues(const QString &field, bool summary = false)
{
    QStringList out;
    const auto report = modReport::ModuleReport(modReport::Module::Print);
    if (!report)
        return out;
    const reportengine::Band &wanted = summary ? report->layout().main.summary : report->layout().main.detail;
    const auto kind = summary ? reportengine::Element::Sum : reportengine::Element::Field;
    for (const reportengine::BandInstance &band : report->flow())
        if (band.band == &wanted)
            for (const reportengine::Element &e : band.band->elements)
                if (e.kind == kind && e.field == field) {
                    const QVariant v = report->value(e, band);
                    out << (v.isNull() ? QStringLiteral("<null>") : v.toString());
                }
    return out;
}

// The values a field took in every band that shows it, group headers and footers included,
// in the order the bands were laid out.
inline QStringList bandValues(const QString &field)
{
    QStringList out;
    const auto report = modReport::ModuleReport(modReport::Module::Print);
    if (!report)
        return out;
    for (const reportengine::BandInstance &band : report->flow())
        for (const reportengine::Element &e : band.band->elements)
            if (e.kind == reportengine::Element::Field && e.field == field) {
                const QVariant v = report->value(e, band);
                out << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            }
    return out;
}

// The values of a field over every detail band of the print module's last report.
inline QStringList detailTexts(const QString &field)
{
    return reportValues(field);
}
