/*
 * Stands in for installed printers by turning each print into a PDF in one folder, whose files
 * then tell which printers were used.
 */
#pragma once

#include "platform/reportengine/Printers.h"

#include <QDir>
#include <QPrinter>
#include <QStringList>

// Installed printers of our own: each print lands as a PDF file named after the printer.
class FilePrinters : public reportengine::PrinterProvider
{
public:
    explicit FilePrinters(QString folder, QStringList names = {QStringLiteral("HP LaserJet Office"),
                                                              QStringLiteral("Brother Front Desk")})
        : m_folder(std::move(folder)), m_names(std::move(names)) {}
    QStringList installed() const override { return m_names; }
    QString defaultPrinter() const override { return QStringLiteral("System Default"); }
    void prepare(QPrinter &printer, const QString &deviceName) const override
    {
        // A job without a device name lands in "System Default.pdf".
        const QString name = deviceName.isEmpty() ? defaultPrinter() : deviceName;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QDir(m_folder).filePath(name + QStringLiteral(".pdf")));
    }
    // The printers that got a job, in order.
    QStringList printed() const
    {
        QStringList out;
        // QDir::Time alone puts the newest first, so Reversed gives the oldest first. A second job
        // on a printer replaces its file, so that printer is listed once, at the place of its
        // latest job.
        for (const QString &f : QDir(m_folder).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time | QDir::Reversed))
            out << f.chopped(4);
        return out;
    }

private:
    QString m_folder;
    QStringList m_names;
};
