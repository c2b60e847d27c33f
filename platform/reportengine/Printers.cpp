/*
 * Keeps the printer choice of the whole process and answers what paper it takes. The Printers
 * functions work on two function-local statics, the provider and the chosen device name, and pass
 * an empty name on as it is, leaving the provider to take it for the default printer.
 */
#include "platform/reportengine/Printers.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace reportengine {

QPageSize PrinterProvider::paper(const QString &) const
{
    return QPageSize();
}

namespace {

class SystemPrinters : public PrinterProvider
{
public:
    QStringList installed() const override { return QPrinterInfo::availablePrinterNames(); }
    QString defaultPrinter() const override { return QPrinterInfo::defaultPrinterName(); }
    void prepare(QPrinter &printer, const QString &deviceName) const override
    {
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(deviceName.isEmpty() ? defaultPrinter() : deviceName);
    }
    QPageSize paper(const QString &deviceName) const override
    {
        const QString name = deviceName.isEmpty() ? defaultPrinter() : deviceName;
        // With no default printer there is no name to look up, and the invalid size returned lets
        // Printers::paper fall back to Letter.
        if (name.isEmpty())
            return QPageSize();
        return QPrinterInfo::printerInfo(name).defaultPageSize();
    }
};

std::shared_ptr<PrinterProvider> &slot()
{
    static std::shared_ptr<PrinterProvider> p = std::make_shared<SystemPrinters>();
    return p;
}

QString &currentName()
{
    static QString name;
    return name;
}

}

namespace Printers {

void setProvider(std::shared_ptr<PrinterProvider> provider)
{
    slot() = provider ? std::move(provider) : std::make_shared<SystemPrinters>();
    // A name chosen from the old provider may mean nothing to the new one, so the choice returns
    // to the default printer.
    currentName().clear();
}

const PrinterProvider &provider()
{
    return *slot();
}

QString current()
{
    return currentName();
}

void setCurrent(const QString &deviceName)
{
    currentName() = deviceName;
}

QPageSize paper()
{
    const QPageSize own = provider().paper(current());
    return own.isValid() ? own : QPageSize(QPageSize::Letter);
}

QString match(const QString &text)
{
    if (text.isEmpty())
        return QString();
    for (const QString &name : provider().installed())
        if (name.contains(text, Qt::CaseSensitive))
            return name;
    return QString();
}

}

}
