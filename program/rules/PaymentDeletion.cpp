/*
 * Undoes a payment's allocations to rents and charges in one locking transaction. The allocations
 * are read first, the rent or charge behind each is looked up and checked, and the writes start
 * once the whole list has passed. The checked documents travel from the reading loop to the
 * writing loop in a list, and the allocations themselves go last, before the commit. A refusal or
 * database failure leaves without committing.
 */
#include "program/rules/PaymentDeletion.h"

#include "common/DialogService.h"
#include "platform/data/Command.h"
#include "platform/data/LockingTransaction.h"
#include "common/Messengers.h"
#include "common/CurrentError.h"

#include <QList>

namespace {

const QString Location = QStringLiteral("frmTenant.Delete_PaymentDetails");

// The ID comes from one of two columns, so the flag must travel with it: it selects the read
// procedure, the write procedure and the wording of a refusal.
struct Allocated
{
    bool isRent = false;
    qint32 id = 0;
};

// Runs a stored procedure that takes one integer; the writes leave rows null because they read no
// result. The command is built anew on each call, so no parameter carries over to the next
// procedure.
bool run(data::Connection &connection, const QString &procedure, const QString &parameter, qint32 id,
         data::Recordset *rows = nullptr)
{
    data::Command command(connection);
    command.setProcedure(procedure);
    command.appendInteger(parameter, id);
    return command.execute(rows);
}

QString describe(const Allocated &document)
{
    return QStringLiteral("%1 %2").arg(document.isRent ? QStringLiteral("rent") : QStringLiteral("charge"))
        .arg(document.id);
}

// Must be called before the first write, or the last sentence of the message would be untrue.
// Quiet drops the box but gives the same result.
DetailDeletion refuse(RefusalBox box, const QString &why)
{
    if (box == RefusalBox::Quiet)
        return DetailDeletion::Refused;
    Dialogs::message(QStringLiteral("This payment cannot be deleted: %1.\nNothing has been changed.").arg(why),
                     Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, QStringLiteral("Delete Payment"));
    return DetailDeletion::Refused;
}

DetailDeletion fail(data::Connection &connection, RefusalBox box)
{
    if (box == RefusalBox::Shown)
        ErrorADO(connection, Location);
    return DetailDeletion::Failed;
}

}

DetailDeletion deletePaymentDetails(data::Connection &connection, qint32 paymentId, RefusalBox box)
{
    if (paymentId == 0)
        return DetailDeletion::NoAllocations;
    // The locking transaction of the saves: what is read here cannot change before the writes.
    data::LockingTransaction transaction(connection);
    if (!transaction.isActive())
        return fail(connection, box);

    data::Recordset allocations;
    if (!run(connection, QStringLiteral("sprPayDetailsForDeletion"), QStringLiteral("PID"), paymentId, &allocations))
        return fail(connection, box);
    if (allocations.isEmpty()) {
        // Nothing was written; committing keeps a caller's transaction usable.
        transaction.commit();
        return DetailDeletion::NoAllocations;
    }

    // Every document is checked before anything is written.
    QList<Allocated> documents;
    for (allocations.moveFirst(); !allocations.eof(); allocations.moveNext()) {
        const qint32 rentId = allocations.field(QStringLiteral("Rents_ID")).toInt();
        const qint32 chargeId = allocations.field(QStringLiteral("Charges_ID")).toInt();
        if (rentId == 0 && chargeId == 0)
            return refuse(box, QStringLiteral("allocation %1 names no rent or charge")
                              .arg(allocations.field(QStringLiteral("ID")).toInt()));
        // The rent wins when both columns are set: Rents_ID 12 with Charges_ID 7 gives rent 12.
        const Allocated document{rentId != 0, rentId != 0 ? rentId : chargeId};
        data::Recordset row;
        const bool read = document.isRent
            ? run(connection, QStringLiteral("sprRentsDelAdj"), QStringLiteral("RID"), document.id, &row)
            : run(connection, QStringLiteral("sprChargesDelAdj"), QStringLiteral("CID"), document.id, &row);
        if (!read)
            return fail(connection, box);
        if (row.isEmpty())
            return refuse(box, QStringLiteral("%1 no longer exists").arg(describe(document)));
        row.moveFirst();
        const data::Field batch = row.field(QStringLiteral("APBatch_ID"));
        // Null is refused before the number is tested, so that an unknown export state is not
        // taken for batch 0, which counts as not exported.
        if (batch.isNull() || row.field(QStringLiteral("Paid")).isNull())
            return refuse(box, QStringLiteral("%1 cannot be read").arg(describe(document)));
        if (batch.toInt() != 0)
            return refuse(box, QStringLiteral("%1 has been exported to Accounting").arg(describe(document)));
        // Two allocations to one document list it twice, and its update procedure then runs twice.
        documents.append(document);
    }

    for (const Allocated &document : documents) {
        const bool written = document.isRent
            ? run(connection, QStringLiteral("updRentsDelAdj"), QStringLiteral("RID"), document.id)
            : run(connection, QStringLiteral("updChargesDelAdj"), QStringLiteral("CID"), document.id);
        if (!written)
            return fail(connection, box);
    }
    if (!run(connection, QStringLiteral("updPayDetailsForDeletion"), QStringLiteral("PID"), paymentId))
        return fail(connection, box);
    if (!transaction.commit())
        return fail(connection, box);
    return DetailDeletion::Deleted;
}

bool Delete_PaymentDetails(data::Connection &connection, qint32 paymentId)
{
    // NoAllocations, Refused and Failed all become false; the default box has already told the
    // user about the last two.
    return deletePaymentDetails(connection, paymentId) == DetailDeletion::Deleted;
}
