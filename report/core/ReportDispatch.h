#pragma once

#include <QVariantList>
#include <functional>

// The report selector's road from a report kind to the procedure that produces it. The
// selector reads the criteria into the procedure's arguments, in the procedure's order (the
// layout path first, preview and export last, the receipts and invoices with the document
// first); the kind's procedure takes them from there. A kind whose procedure has not been
// filled in produces nothing.
namespace modReport {

using KindProcedure = std::function<void(const QVariantList &arguments)>;

// The one table: each printing subsystem fills in its kinds; tests put stand-ins in.
KindProcedure &Kind_Procedure(int kind);

// The kinds that answer with the not-available box, and those that do nothing at all.
bool Kind_NotAvailable(int kind);
bool Kind_DoesNothing(int kind);

}
