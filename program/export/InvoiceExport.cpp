#include "program/export/InvoiceExport.h"

#include "program/export/DocumentStamp.h"
#include "program/export/HeldDocuments.h"
#include "program/export/LedgerIdentity.h"
#include "program/export/OpenBatches.h"
#include "program/export/RowsByKey.h"

#include "common/Messengers.h"
#include "platform/accounting/Criteria.h"
#include "platform/accounting/ErrorList.h"
#include "platform/accounting/xapiSession.h"
#include "platform/accounting/xapiView.h"
#include "platform/data/Connection.h"
#include "platform/data/Errors.h"

#include <memory>

namespace ledgerexport {

namespace {

using ViewPtr = std::unique_ptr<accounting::xapiView>;

// The texts and names of one invoice family.
struct Family
{
    QString procedure;      // named in the error boxes
    QString plural;         // in the progress texts
    DocumentColumns columns;
};

Family familyOf(ExportKind kind)
{
    switch (kind) {
    case ExportKind::Charges:
        return {QStringLiteral("frmExport.Export_ChargeInvoices"), QStringLiteral("Charges"), documentColumns(kind)};
    case ExportKind::CreditNotes:
        return {QStringLiteral("frmExport.Export_CreditNotes"), QStringLiteral("Credit Notes"), documentColumns(kind)};
    default:
        return {QStringLiteral("frmExport.Export_RentInvoices"), QStringLiteral("Rents"), documentColumns(ExportKind::Rents)};
    }
}

QString progressText(ExportKind kind, const QString &number)
{
    switch (kind) {
    case ExportKind::Charges: return QStringLiteral("Exporting Charge Invoice ") + number + QStringLiteral(" ...");
    case ExportKind::CreditNotes: return QStringLiteral("Exporting Cedit Note ") + number + QStringLiteral(" ...");
    default: return QStringLiteral("Exporting Rent: ") + number + QStringLiteral("...");
    }
}

struct AddOn
{
    Currency amount;
    QString account;
};

class InvoiceWriter
{
public:
    InvoiceWriter(const ExportContext &context, ExportList &list, BatchState &state,
                  const QVector<RevAccount> &revAccounts)
        : m_context(context), m_list(list), m_state(state), m_revAccounts(revAccounts),
          m_family(familyOf(list.kind())), m_session(context.session), m_held(context.session),
          m_current(context, list, m_family.procedure)
    {
    }

    bool run();

private:
    bool openViews();
    bool currentBatch();
    bool standOnBatch();
    void closeViews();
    void exportRow(int row);
    bool findCustomer(const QString &tenantNumber);
    QVector<AddOn> addOnsOfRow();
    bool writeHeader();
    bool writeLines(const QVector<AddOn> &addOns, Currency base);
    bool writeSchedule();
    void stamp(int row, BatchState &batch, bool withDocumentNumber);
    void rowFailed(int row, const QString &why = QString());
    void resetDocument();
    bool endEarly();
    QString text(const char *column) const { return m_list.records().field(QLatin1String(column)).toText(); }

    const ExportContext &m_context;
    ExportList &m_list;
    BatchState &m_state;
    const QVector<RevAccount> &m_revAccounts;
    Family m_family;
    accounting::xapiSession *m_session;
    ViewPtr m_batch, m_header, m_detail, m_schedule, m_customer;
    DocumentGroup *m_group = nullptr;   // while the rows are written
    HeldDocuments m_held;
    HoldingBatches m_holding;
    LedgerDocument m_document;                  // the row's document as it goes out
    CurrentDocuments m_current;
    bool m_noBatch = false;                     // no batch could be made: no more rows are written
    QHash<QString, QString> m_addOnAccounts;    // G/L account by charge type, read once a run
    RowsByKey m_addOns;                         // the rent add-ons of the run's tenants
};

bool InvoiceWriter::openViews()
{
    m_batch = m_session->openView(QStringLiteral("AR0031"), QStringLiteral("AR"));
    m_header = m_session->openView(QStringLiteral("AR0032"), QStringLiteral("AR"));
    m_detail = m_session->openView(QStringLiteral("AR0033"), QStringLiteral("AR"));
    m_schedule = m_session->openView(QStringLiteral("AR0034"), QStringLiteral("AR"));
    m_customer = m_session->openView(QStringLiteral("AR0024"), QStringLiteral("AR"));
    if (!(m_batch && m_header && m_detail && m_schedule && m_customer && m_batch->compose({m_header.get()})
          && m_header->compose({m_batch.get(), m_detail.get(), m_schedule.get()})
          && m_detail->compose({m_header.get(), m_batch.get()}) && m_schedule->compose({m_header.get()})))
        return false;
    // The add-ons of every tenant whose rent is about to go, read once for the run.
    if (m_list.kind() == ExportKind::Rents)
        m_addOns.readForReadyRows(m_context, m_list, m_family.procedure, QStringLiteral("Tenant_ID"),
                                  QStringLiteral("RentAddOns"), QStringLiteral("TenantID"), QStringLiteral("RentDetID"));
    return true;
}

void InvoiceWriter::closeViews()
{
    for (ViewPtr *view : {&m_header, &m_schedule, &m_batch, &m_customer, &m_detail}) {
        if (*view)
            (*view)->close();
        view->reset();
    }
}

// A failure before the rows: reported once, the views let go, the export ended.
bool InvoiceWriter::endEarly()
{
    const data::Error error = m_session->lastError();
    ErrorACCPAC(error.number ? error.number : data::GenericFailure,
                error.description.isEmpty() ? QStringLiteral("The accounting views could not be opened.") : error.description,
                m_family.procedure, &m_session->errors());
    closeViews();
    return false;
}

// The screen's batch, chosen by its first export; one that was posted or closed meanwhile is
// let go. With I_Batch 1 the last open batch is taken; otherwise none is chosen until the first
// document is written, which makes one.
bool InvoiceWriter::currentBatch()
{
    if (m_state.number != 0) {
        if (!m_batch->put(QStringLiteral("CNTBTCH"), m_state.number))
            return false;
        const bool found = m_batch->read();
        if (m_session->errors().count() > 0)
            return false;
        if (!found || m_batch->value(QStringLiteral("BTCHSTTS")).toInt() != BatchOpen)
            m_state = BatchState();
    }
    return m_state.number != 0 || Fetch_InvBatch(m_context, m_state);
}

// The batch view stands on the chosen batch, which the headers take their batch from.
bool InvoiceWriter::standOnBatch()
{
    return m_batch->browse(accounting::Criteria(QStringLiteral("CNTBTCH"), accounting::Op::Equal, m_state.number), true)
           && m_batch->fetch();
}

bool InvoiceWriter::run()
{
    const QString &plural = m_family.plural;
    m_context.showStatus(QStringLiteral("Exporting selected ") + plural + QStringLiteral(" to Accounting..."));
    m_state.written = false;
    if (!m_session) {
        ErrorMessenger(data::GenericFailure, QStringLiteral("There is no accounting session."), m_family.procedure);
        return false;
    }
    // A batch a stopped run left open is posted even when this run has nothing to write.
    postStampedBatches(m_context);
    // Without a ready row there is nothing to write, and no batch is made for it.
    if (!m_list.anyReady()) {
        m_context.showStatus(QStringLiteral("Exporting of selected ") + plural + QStringLiteral(" to Accounting complete."));
        return true;
    }
    if (!openViews())
        return endEarly();
    // The rows that failed on the run's reads leave no batch behind either.
    if (!m_current.start() || !m_list.anyReady()) {
        closeViews();
        m_context.showStatus(QStringLiteral("Exporting of selected ") + plural + QStringLiteral(" to Accounting complete."));
        return true;
    }
    if (!currentBatch()) {
        // Fetch_InvBatch reports its own failures; what is left here is the ledger's.
        if (m_session->errors().count() > 0)
            return endEarly();
        closeViews();
        return false;
    }
    if (m_state.number != 0 && !standOnBatch()) {
        if (m_session->errors().count() > 0)
            return endEarly();
        m_state = BatchState();
    }
    {
        DocumentGroup group(m_context, m_list, m_family.procedure, m_holding);
        group.setBatch(m_state, [this] { return Create_InvBatch(m_context, m_state) && standOnBatch(); });
        m_group = &group;
        for (int row = 0; row < m_list.count() && !m_noBatch; ++row) {
            if (m_list.status(row) == RowStatus::Ready)
                exportRow(row);
        }
        m_group = nullptr;
    }
    if (m_noBatch)
        batchFailure(m_context, QStringLiteral("frmExport.Create_InvBatch"));
    m_context.showStatus(QStringLiteral("Exporting of selected ") + plural + QStringLiteral(" to Accounting complete."));
    closeViews();
    Finish_InvoiceBatch(m_context, m_state);
    m_holding.post(m_context, false);
    tellExportedElsewhere(m_list);
    tellDeletedMeanwhile(m_list);
    return true;
}

// The customer is read by its key, the tenant number in capitals; a number that cannot be a
// customer number, or a blank one, finds nothing.
bool InvoiceWriter::findCustomer(const QString &tenantNumber)
{
    const QString key = tenantNumber.toUpper();
    const QString field = QStringLiteral("IDCUST");
    if (key.trimmed().isEmpty() || !m_customer->acceptsCode(field, key))
        return false;
    const bool found = m_customer->init() && m_customer->putNoVerify(field, key) && m_customer->read();
    m_session->errors().clear();
    return found && m_customer->value(field).toString() == key;
}

QVector<AddOn> InvoiceWriter::addOnsOfRow()
{
    QVector<AddOn> addOns;
    data::Recordset rows = m_addOns.rowsOf(m_list.records().field(QStringLiteral("Tenant_ID")).toInt());
    for (int r = 0; r < rows.recordCount(); ++r) {
        rows.move(r);
        const QString type = rows.field(QStringLiteral("ChargeTypeName")).toText();
        auto account = m_addOnAccounts.constFind(type);
        if (account == m_addOnAccounts.constEnd())
            account = m_addOnAccounts.insert(type, Return_RentDetGLAcct(*m_context.connection, type));
        addOns.append({rows.field(QStringLiteral("Amount")).toCurrency(), account.value()});
    }
    return addOns;
}

// The entry number is left to the ledger, which takes the batch's next inside its write.
bool InvoiceWriter::writeHeader()
{
    const ExportKind kind = m_list.kind();
    const data::Recordset &row = m_list.records();
    accounting::xapiView &h = *m_header;
    auto customer = [this](const QString &name) { return m_customer->value(name); };
    const QString description = invoiceDescription(kind) + text("Name") + QStringLiteral(" - ") + text("UnitNumber");
    const QDate date = row.field(m_family.columns.date).toDate();
    bool ok = h.clearGenerate();
    if (kind == ExportKind::CreditNotes)
        ok = ok && h.putNoVerify(QStringLiteral("PROCESSCMD"), QStringLiteral("3"));
    ok = ok && h.put(QStringLiteral("IDCUST"), customer(QStringLiteral("IDCUST")))
         && h.put(QStringLiteral("IDINVC"), text(m_family.columns.number.toLatin1().constData()))
         && h.put(QStringLiteral("TEXTTRX"), kind == ExportKind::CreditNotes ? 3 : 1)
         && h.put(QStringLiteral("IDTRX"), kind == ExportKind::CreditNotes ? 34 : 12)
         && h.put(QStringLiteral("INVCDESC"), description) && h.put(QStringLiteral("DATEINVC"), date);
    if (kind == ExportKind::Charges) {
        const QDate due = row.field(QStringLiteral("DueDate")).toDate();
        if (due.isValid())
            ok = ok && h.put(QStringLiteral("DATEDUE"), due);
    }
    if (kind != ExportKind::CreditNotes)
        ok = ok && h.put(QStringLiteral("SPECINST"), text("Comment"));
    ok = ok && h.put(QStringLiteral("TERMCODE"), customer(QStringLiteral("CODETERM")))
         && h.put(QStringLiteral("SWMANTX"), 0) && h.put(QStringLiteral("CODETAXGRP"), customer(QStringLiteral("CODETAXGRP")));
    if (kind == ExportKind::CreditNotes) {
        ok = ok && h.put(QStringLiteral("SPECINST"), text("Comment"));
        m_customer->reset();
        return ok;
    }
    for (int n = 1; ok && n <= 5; ++n)
        ok = h.put(QStringLiteral("TAXSTTS%1").arg(n), customer(QStringLiteral("TAXSTTS%1").arg(n)));
    for (const char *field : {"BASETAX", "AMTTAX"}) {
        for (int n = 1; ok && n <= 5; ++n)
            ok = h.put(QLatin1String(field) + QString::number(n), 0);
    }
    m_customer->reset();
    return ok;
}

bool InvoiceWriter::writeLines(const QVector<AddOn> &addOns, Currency base)
{
    accounting::xapiView &d = *m_detail;
    const data::Recordset &row = m_list.records();
    const QString account = QStringLiteral("IDACCTREV");
    auto putAccount = [&](const QString &value) { return value.trimmed().isEmpty() || d.put(account, value); };
    switch (m_list.kind()) {
    case ExportKind::Charges:
        return d.clearGenerate() && putAccount(chargeAccount(row, m_revAccounts, m_context.options.chargeRevenueClass))
               && d.put(QStringLiteral("CNTLINE"), 0) && d.putAmount(QStringLiteral("AMTEXTN"), base) && d.insert();
    case ExportKind::CreditNotes:
        return d.clearGenerate() && d.putAmount(QStringLiteral("AMTEXTN"), base)
               && putAccount(accountOf(row, m_context.options.creditRevenueClass)) && d.insert();
    default:
        break;
    }
    if (!d.clearGenerate() || !d.put(QStringLiteral("CNTLINE"), 0) || !d.putAmount(QStringLiteral("AMTEXTN"), base)
        || !putAccount(accountOf(row, m_context.options.rentRevenueClass)) || !d.put(QStringLiteral("SWDISCABL"), 0)
        || !d.insert())
        return false;
    for (int k = 0; k < addOns.size(); ++k) {
        if (!d.clearGenerate() || !d.put(QStringLiteral("CNTLINE"), k + 1)
            || !d.putAmount(QStringLiteral("AMTEXTN"), addOns.at(k).amount) || !putAccount(addOns.at(k).account)
            || !d.put(QStringLiteral("SWDISCABL"), 0) || !d.insert())
            return false;
    }
    return true;
}

// The due date the header holds now goes to the payment schedule.
bool InvoiceWriter::writeSchedule()
{
    const QVariant due = m_header->value(QStringLiteral("DATEDUE"));
    if (due.isNull() || due.toString().trimmed().isEmpty())
        return true;
    return m_schedule->init() && m_schedule->put(QStringLiteral("DATEDUE"), due);
}

// The document is marked exported only here, once the ledger holds it: its batch row (and the
// ledger's document number for a credit note), one row, not one already stamped.
void InvoiceWriter::stamp(int row, BatchState &batch, bool withDocumentNumber)
{
    m_group->stamp(row, batch, withDocumentNumber ? std::optional<QString>(text("CreditNumber")) : std::nullopt,
                   text(m_family.columns.number.toLatin1().constData()), m_document);
}

void InvoiceWriter::resetDocument()
{
    m_detail->reset();
    m_schedule->reset();
    m_header->reset();
}

// A document the ledger did not take: the last message decides; the pending document is let go.
void InvoiceWriter::rowFailed(int row, const QString &why)
{
    accounting::ErrorList &errors = m_session->errors();
    if (errors.count() == 0) {
        const data::Error error = m_session->lastError();
        const QString text = !error.description.isEmpty() ? error.description
                             : !why.isEmpty()              ? why
                                                           : QStringLiteral("The document could not be written.");
        ErrorMessenger(error.number ? error.number : data::GenericFailure, text, m_family.procedure);
        m_list.setStatus(row, RowStatus::Failed);
        resetDocument();
        return;
    }
    const FailureDecision decision = decideFailure(errors, m_list.kind(), m_context.options.batchDuplicate);
    if (decision.box)
        showExportingError(m_session, m_family.procedure);
    errors.clear();
    resetDocument();
    switch (decision.outcome) {
    case FailureOutcome::Failed:
        m_list.setStatus(row, RowStatus::Failed);
        break;
    case FailureOutcome::KeptReady:
        break;
    case FailureOutcome::CountedExported:
        // Counted as the document the ledger holds under that number: stamped with its batch.
        if (BatchState *batch = m_group->duplicateBatch(m_held, m_document, row, m_state, false))
            m_group->stamp(row, *batch, std::nullopt, text(m_family.columns.number.toLatin1().constData()), m_document,
                           false);
        break;
    }
}

void InvoiceWriter::exportRow(int row)
{
    m_list.moveTo(row);
    const ExportKind kind = m_list.kind();
    // Shown before the ledger is held, so nobody waits on it while the progress is painted.
    m_context.showStatus(progressText(kind, text(m_family.columns.number.toLatin1().constData())));
    if (m_group->current(m_current, row) != CurrentDocuments::State::Current)
        return;
    if (!findCustomer(text("TenantNumber"))) {
        m_list.setStatus(row, RowStatus::Failed);
        return;
    }
    const QString number = text(m_family.columns.number.toLatin1().constData());
    const data::Recordset &record = m_list.records();
    const Currency amount = record.field(QStringLiteral("Amount")).toCurrency();
    const QDate date = record.field(m_family.columns.date).toDate();
    if (!date.isValid()) {
        ErrorMessenger(data::GenericFailure, QStringLiteral("%1 has no date.").arg(number), m_family.procedure);
        m_list.setStatus(row, RowStatus::Failed);
        return;
    }
    QVector<AddOn> addOns;
    Currency base = amount;
    if (kind == ExportKind::Rents) {
        // The add-ons are the tenant's own, the same for each of its rents; a rent they leave
        // nothing of cannot be exported.
        if (record.field(QStringLiteral("Tenant_ID")).toInt() <= 0) {
            m_list.setStatus(row, RowStatus::Failed);
            return;
        }
        addOns = addOnsOfRow();
        for (const AddOn &addOn : addOns)
            base -= addOn.amount;
        if (!(base > Currency())) {
            ErrorMessenger(data::GenericFailure,
                           QStringLiteral("The add-ons of rent %1 come to %2, not less than the rent of %3.")
                               .arg(number, (amount - base).toCurrencyString(), amount.toCurrencyString()),
                           m_family.procedure);
            m_list.setStatus(row, RowStatus::Failed);
            return;
        }
    }
    LedgerDocument &document = m_document;
    document = ledgerDocumentOf(kind, record, data::Recordset(), false);
    document.customer = m_customer->value(QStringLiteral("IDCUST")).toString();
    QString why;
    LedgerCopy copy;
    const DocumentGroup::Written written = m_group->write(
        m_held, document, row, number,
        [&] {
            return writeHeader() && writeLines(addOns, base) && writeSchedule() && m_header->insert()
                   && m_schedule->insert() && m_batch->update();
        },
        why, copy);
    if (written == DocumentGroup::Written::NoBatch) {
        m_list.setStatus(row, RowStatus::Failed);
        m_noBatch = true;
        resetDocument();
        return;
    }
    if (written == DocumentGroup::Written::Not) {
        rowFailed(row, why);
        return;
    }
    if (written == DocumentGroup::Written::Differs) {
        resetDocument();
        return;
    }
    BatchState *batch = &m_state;
    if (written == DocumentGroup::Written::Now)
        m_state.lastEntry = m_header->value(QStringLiteral("CNTITEM")).toInt();
    else
        batch = m_group->holdingBatch(row, copy, m_state, false);
    m_detail->reset();
    m_header->reset();
    if (batch)
        stamp(row, *batch, kind == ExportKind::CreditNotes);
}

}

FailureDecision decideFailure(const accounting::ErrorList &errors, ExportKind kind, std::optional<int> duplicates,
                              bool cashMethod)
{
    if (errors.count() == 0)
        return {FailureOutcome::Failed, true};
    // A payment under accrual accounting is judged by the ledger's last three messages
    // together, one decision for the row; every other document by the last message alone.
    const int judged = kind == ExportKind::Payments && !cashMethod ? 3 : 1;
    for (int i = qMax(0, errors.count() - judged); i < errors.count(); ++i) {
        const accounting::ErrorEntry &entry = errors.item(i);
        if (entry.priority == accounting::PriorityError || entry.priority == accounting::PrioritySevere
            || !entry.description.contains(QLatin1String("already exists")))
            return {FailureOutcome::Failed, true};
    }
    if (duplicates == 0)
        return {kind == ExportKind::Rents ? FailureOutcome::KeptReady : FailureOutcome::Failed, true};
    return {FailureOutcome::CountedExported, false};
}

bool Export_Invoices(const ExportContext &context, ExportList &list, BatchState &state,
                     const QVector<RevAccount> &revAccounts)
{
    InvoiceWriter writer(context, list, state, revAccounts);
    return writer.run();
}

}
