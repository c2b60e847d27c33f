#pragma once

#include <QPageSize>
#include <QString>
#include <QStringList>
#include <memory>

class QPrinter;

namespace reportengine {

// The installed printers and the library's current printer. A provider stands for the
// platform's printer collection, so tests can give their own list and print to files.
class PrinterProvider
{
public:
    virtual ~PrinterProvider() = default;
    // Device names in the platform's order.
    virtual QStringList installed() const = 0;
    virtual QString defaultPrinter() const = 0;
    // Makes the printer send its output to the named device (empty: the default one).
    virtual void prepare(QPrinter &printer, const QString &deviceName) const = 0;
    // The paper the named device (empty: the default one) takes unless told otherwise;
    // invalid when it names none.
    virtual QPageSize paper(const QString &deviceName) const;
};

namespace Printers {

// Replaces the provider; an empty one restores the platform's.
void setProvider(std::shared_ptr<PrinterProvider> provider);
const PrinterProvider &provider();

// The current printer: empty stands for the default printer.
QString current();
void setCurrent(const QString &deviceName);

// The current printer's own paper; US Letter where it names none.
QPageSize paper();

// The first installed printer whose device name holds the text (plain, case-sensitive);
// empty when none does.
QString match(const QString &text);

}

}
