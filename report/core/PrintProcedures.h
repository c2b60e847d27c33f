#pragma once

#include <QDate>
#include <QString>
#include <functional>

namespace data { class Recordset; }

namespace modReport {

// What a print method hands to a document's print procedure.
struct PrintCall
{
    QString reportFile;
    int kind = 0;              // the report kind the procedure prints
    qint32 id = 0;             // document, offer, tenant or batch ID
    qint32 oneBatch = 0;       // the batch procedures' one-batch switch
    QDate date;                // rent date of a batch; from and to of a batch range
    QDate from, to;
    qint32 month = 0;          // yyyymm
    qint32 order = 0;
    qint32 range = 0;
    qint32 propertyId = 0;
    data::Recordset *rows = nullptr;     // handed over: the procedure may release it
    bool preview = false;
    bool exportIt = false;
};

using PrintProcedure = std::function<void(PrintCall &)>;

// The documents' print procedures by name ("Print_PaymentReceipt", "Print_RentReport", ...).
// Each printing subsystem registers its own; a name nobody registered prints nothing.
PrintProcedure &Print_Procedure(const QString &name);

// The report selector's opening and closing, registered by the selector.
std::function<void()> &Selector_Procedure();
std::function<void()> &Selector_Close();

}
