/*
 * Takes the ledger's invoice and receipt batches through their steps: an open batch is fetched or
 * a new one made, entered in the APBatch register, listed, set ready to post, posted, and its
 * register row marked. A BatchState carries the batch along: Fetch and Create fill its number and
 * date, recordBatch adds the register row's id, and the Finish functions act only on a state that
 * is marked written and has a number. The register row must exist before posting, because
 * Mark_BatchPosted updates it by that id. The invoice and receipt sides run alike but use their
 * own views and field names. HoldingBatches keeps such a state for each further batch found to
 * hold a document, and finishes those through the same functions.
 */
#include "program/export/LedgerBatches.h"

#include "common/DialogService.h"
#include "common/Messengers.h"
#include "platform/accounting/Criteria.h"
#include "platform/accounting/xapiReport.h"
#include "platform/accounting/xapiSession.h"
#include "platform/accounting/xapiView.h"
#include "platform/data/Command.h"
#include "platform/data/Connection.h"
#include "platform/data/Errors.h"
#include "platform/data/IdList.h"

#include <QDateTime>
#include <memory>

namespace ledgerexport {

namespace {

using ViewPtr = std::unique_ptr<accounting::xapiView>;

// A failed listing or posting step: the last accounting message in the exporting box, or the
// general box when the ledger left none.
bool postingFailure(const ExportContext &context, const QString &procedure)
{
    // showExportingError empties the session's list after its box, so the same messages are not
    // shown again by a later step.
    if (context.session && context.session->errors().count() > 0) {
        showExportingError(context.session, procedure);
    } else {
        const data::Error error = context.session ? context.session->lastError() : data::Error{};
        ErrorMessenger(error.number ? error.number : data::GenericFailure,
                       error.description.isEmpty() ? QStringLiteral("The accounting step failed.") : error.description,
                       procedure);
    }
    // The result is always false, so a caller can report and fail in one return statement.
    return false;
}

// Without a session the pointer is null, so callers test the view before they use it and need no
// separate test of the session.
ViewPtr open(const ExportContext &context, const char *viewId, const char *module = "AR")
{
    if (!context.session)
        return nullptr;
    return context.session->openView(QLatin1String(viewId), QLatin1String(module));
}

// The list holds pointers because a unique_ptr cannot be copied into an initializer list.
bool allOpen(std::initializer_list<const ViewPtr *> views)
{
    for (const ViewPtr *v : views) {
        if (!*v)
            return false;
    }
    return true;
}

QString description(const QString &option, const QDate &today)
{
    // A text of "Rents" on 5 March 2024 gives "Rents 2024-03-05".
    return option + QLatin1Char(' ') + today.toString(QStringLiteral("yyyy-MM-dd"));
}

QString homeCurrency(const ExportContext &context)
{
    accounting::CompanyProfile profile;
    // A profile that cannot be read, or one with a blank currency, gives an empty text and shows
    // no box; the listing is then asked for with an empty HCURN.
    if (context.session && context.session->companyProfile(profile) && !profile.currency.trimmed().isEmpty())
        return profile.currency.trimmed();
    return QString();
}

// Stops at the first parameter the report refuses. Those set before it stay on the report, so a
// caller must not print after false.
bool setParameters(accounting::xapiReport &report, const QList<QPair<const char *, QString>> &parameters)
{
    for (const auto &p : parameters) {
        if (!report.setParameter(QLatin1String(p.first), p.second))
            return false;
    }
    return true;
}

// The printed-status command of a listing: 20 invoice batches, 30 receipt batches.
bool markListingPrinted(accounting::xapiView &command, const char *code, qint32 number, const QVariant &date)
{
    const QString batch = QString::number(number);
    // The from and to fields carry the same batch and the same date, which keeps the command to
    // this one batch.
    const QList<QPair<const char *, QVariant>> fields = {
        {"CMNDCODE", QLatin1String(code)}, {"CNTBTCHFRM", batch}, {"CNTBTCHTO", batch}, {"DATEFROM", date},
        {"DATETO", date}, {"TYPEENTER", "1"}, {"TYPEIMPORT", "1"}, {"TYPERECURR", "0"}, {"TYPEGENRTD", "1"},
        {"TYPEEXTERN", "1"}, {"STTSOPEN", "1"}, {"STTSRDYTPT", "1"}, {"STTSPOSTED", "1"}};
    if (!command.init())
        return false;
    for (const auto &f : fields) {
        if (!command.put(QLatin1String(f.first), f.second))
            return false;
    }
    // The puts above only fill in the command; the ledger acts on it here.
    return command.process();
}

using Parameters = QList<QPair<const char *, QString>>;

// A batch listing's parameters: the batch and its date, what the ledger's kind of batch
// shows in between, then the batch kinds and states listed and the company's currency.
Parameters listingParameters(qint32 number, const QVariant &date, const Parameters &middle, const QString &query,
                             const QString &currency)
{
    const QString batch = QString::number(number);
    // The report takes its dates as eight digits, so 5 March 2024 goes as 20240305, and the same
    // day closes the range.
    const QString day = date.toDate().toString(QStringLiteral("yyyyMMdd"));
    Parameters p = {{"FROMBATCH", batch}, {"TOBATCH", batch}, {"FROMDATE", day}, {"TODATE", day},
                    {"INCLPRINTED", "1"}, {"SHOWJOB", "0"}};
    p += middle;
    // The numbers 1, 7 and 3 are the batch states that the callers' query texts name in their IN
    // (1,7,3), so the two have to be changed together.
    p += Parameters{{"OPEN", "1"}, {"READYPOST", "7"}, {"POSTED", "3"},
                    {"BATCHTYPE", "Entered, Imported, Generated, External"},
                    {"BATCHSTATUS", "Open, Ready To Post, Posted"}, {"QUERY", query}, {"FCURNDEC", "2"},
                    {"MULTCURN", "n"}, {"HCURN", currency}, {"SWPMACTIVE", "0"}};
    return p;
}

// Prints a batch listing and records it as printed with the command view.
bool printListing(const ExportContext &context, const QString &procedure, const char *reportId,
                  const Parameters &parameters, accounting::xapiView &command, const char *code, qint32 number,
                  const QVariant &date)
{
    // The order matters: the batch is recorded as printed only after the report has gone out, so a
    // failed printing leaves its printed status as it was.
    context.showStatus(QStringLiteral("Printing the Batch List report."));
    accounting::xapiReport report;
    if (!report.select(context.session, QLatin1String(reportId), QString()) || !setParameters(report, parameters))
        return postingFailure(context, procedure);
    report.setDestination(1);
    report.setPrinterName(QString());
    if (!report.printOut(1))
        return postingFailure(context, procedure);
    context.showStatus(QStringLiteral("Updating the Printed Status of the batch."));
    if (!markListingPrinted(command, code, number, date))
        return postingFailure(context, procedure);
    return true;
}

// The number with the blank a positive number's sign leaves, as the batch texts show it.
QString signedNumber(qint32 number)
{
    // 42 becomes " 42", so "Posting Batch " shows two blanks before it, while -3 stays "-3". Zero
    // gets the blank too.
    return number < 0 ? QString::number(number) : QLatin1Char(' ') + QString::number(number);
}

// The receipt batch view with the views below it. The constructor only opens them; compose() must
// return true before one is used, since a view that failed to open is a null pointer here.
struct ReceiptViews
{
    explicit ReceiptViews(const ExportContext &context)
        : batch(open(context, "AR0041")), header(open(context, "AR0042")), applied(open(context, "AR0044")),
          extra(open(context, "AR0045")), misc(open(context, "AR0043")), pending(open(context, "AR0061"))
    {
    }
    bool compose()
    {
        // allOpen has to come first, because every later term goes through one of the pointers.
        // The views are tied to each other by plain pointers while this struct owns them, so they
        // must be used only while it lives.
        return allOpen({&batch, &header, &applied, &extra, &misc, &pending}) && batch->compose({header.get()})
               && header->compose({batch.get(), misc.get(), applied.get()})
               && applied->compose({header.get(), extra.get()}) && extra->compose({applied.get()})
               && misc->compose({header.get()})
               && pending->compose({batch.get(), header.get(), misc.get(), applied.get(), extra.get()});
    }
    // Members are destroyed in reverse order, so the pending view, which is tied to all the
    // others, goes first and the batch view last.
    ViewPtr batch, header, applied, extra, misc, pending;
};

// The invoice counterpart of ReceiptViews, with the same rule that compose() comes before use. The
// views are tied together just as InvoiceWriter::openViews ties its own.
struct InvoiceViews
{
    explicit InvoiceViews(const ExportContext &context)
        : batch(open(context, "AR0031")), header(open(context, "AR0032")), detail(open(context, "AR0033")),
          schedule(open(context, "AR0034"))
    {
    }
    bool compose()
    {
        return allOpen({&batch, &header, &detail, &schedule}) && batch->compose({header.get()})
               && header->compose({batch.get(), detail.get(), schedule.get()})
               && detail->compose({header.get(), batch.get()}) && schedule->compose({header.get()});
    }
    ViewPtr batch, header, detail, schedule;
};

}

// Unlike postingFailure this uses the general accounting box and hands it the session's whole list
// of messages. It too always returns false, so it can stand in a return statement.
bool batchFailure(const ExportContext &context, const QString &location)
{
    if (!context.session) {
        ErrorMessenger(data::GenericFailure, QStringLiteral("There is no accounting session."), location);
        return false;
    }
    const data::Error error = context.session->lastError();
    ErrorACCPAC(error.number ? error.number : data::GenericFailure,
                error.description.isEmpty() ? QStringLiteral("The accounting step failed.") : error.description,
                location, &context.session->errors());
    return false;
}

void showExportingError(accounting::xapiSession *session, const QString &procedure)
{
    if (!session || session->errors().count() == 0)
        return;
    // The entry is copied, not referred to, because the next line empties the list it comes from.
    const accounting::ErrorEntry last = session->errors().items().last();
    session->errors().clear();
    // An empty line is a line break and a line feed, as in the program's other boxes; the accrual
    // payment exports put a single line break before the last line.
    const QString blankLine = QStringLiteral("\r\n\n");
    // Only the start of the name is compared, so procedures whose names go on after it get the
    // single break as well.
    const bool oneBreak = procedure.startsWith(QLatin1String("frmExport.Export_PaymentReceiptsMultiBank"));
    // The priority is filled in first and the texts together in one call. Qt replaces the markers
    // of such a call in one pass, so a ledger message that itself contains "%3" is shown as it is.
    Dialogs::message(QStringLiteral("%1: %2%3In Procedure: %4.%5Please contact Vantrel if the error occurs frequently.")
                         .arg(last.priority)
                         .arg(last.description, blankLine, procedure, oneBreak ? QStringLiteral("\r\n") : blankLine),
                     Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, QStringLiteral("Exporting Error"));
}

QVariantList sideBatchTypes(ExportKind kind)
{
    // Kinds are matched by side, not one by one, so a payment also gets the type of a prepayment.
    // The size of the list decides how many placeholders recordBatch puts in its query.
    QVariantList types;
    for (ExportKind other : {ExportKind::Rents, ExportKind::Charges, ExportKind::CreditNotes, ExportKind::Payments,
                             ExportKind::Prepayments}) {
        if (isInvoiceFamily(other) == isInvoiceFamily(kind))
            types.append(batchType(int(other)));
    }
    return types;
}

bool recordBatch(const ExportContext &context, BatchState &state)
{
    // Invoice and receipt batches are numbered apart by the ledger: a row of the other side is not this batch's.
    const QVariantList types = sideBatchTypes(context.kind);
    // The look-up and the new row use the same date, so a second call for the batch finds the row
    // the first one made. A state without a valid date goes under the run's own day.
    const QDate date = state.date.isValid() ? state.date : context.today;
    // An export's stamps and a deletion may record one batch at the same moment: on a server
    // each would find no row and add its own. The register is held from the look-up to the
    // commit (the caller's, when it has begun one); SQLite's writers take turns anyway.
    data::Transaction held(*context.connection);
    if (!held.isActive())
        return false;
    // In PostgreSQL this lock mode shuts out itself and other writers but lets plain reads
    // through, and it lasts until the transaction ends. That is why it is taken after the
    // transaction has begun.
    if (context.connection->backend() == data::Backend::PostgreSQL
        && !context.connection->execute(QStringLiteral("LOCK TABLE [APBatch] IN SHARE ROW EXCLUSIVE MODE;")))
        return false;
    bool ok = false;
    // The values follow the order of the placeholders: number, first day, next day, types. The day
    // is a half-open range, so a row stamped at 14:30 on 5 March is found for 5 March and one at
    // midnight on the 6th is not.
    QVariantList values{state.number, date, date.addDays(1)};
    values += types;
    const data::Recordset rows = context.connection->query(
        QStringLiteral("SELECT [ID] FROM [APBatch] WHERE [BaNumber] = ? AND [BaDate] >= ? AND [BaDate] < ? AND [BaType] IN %1 "
                       "ORDER BY [ID];").arg(data::placeholderList(int(types.size()))),
        values, &ok);
    if (!ok)
        return false;
    if (!rows.isEmpty()) {
        // When several rows match, the lowest ID is taken, so repeated calls settle on the same
        // row. The commit also ends the hold on the register.
        state.batchId = rows.rowValues(0).value(0).toInt();
        return held.commit();
    }
    data::Command command(*context.connection);
    command.setProcedure(QStringLiteral("insNewBatch"));
    // The new row carries the type of the running export alone, while the look-up above accepts
    // every type of its side. A batch first recorded for rents is therefore found again when
    // charges go into it.
    command.appendText(QStringLiteral("BaType"), batchType(int(context.kind)).left(50), 50);
    command.appendInteger(QStringLiteral("BaNumber"), state.number);
    command.appendDate(QStringLiteral("BaDate"), date);
    command.appendText(QStringLiteral("User"), context.login.left(20), 20);
    command.appendOutput(QStringLiteral("BID"), data::DataType::Integer);
    if (!command.execute())
        return false;
    const qint32 id = command.value(QStringLiteral("BID")).toInt();
    // The procedure can run without an error and still give no id. That counts as a failure, and
    // an error is added to the connection's list so that a caller reporting from the list has
    // something to show.
    if (id <= 0) {
        data::Error error;
        error.number = data::GenericFailure;
        error.description = QStringLiteral("The batch was not recorded.");
        context.connection->errors().add(error);
        return false;
    }
    state.batchId = id;
    return held.commit();
}

bool Mark_BatchPosted(const ExportContext &context, qint32 batchId)
{
    int changed = 0;
    data::Command command(*context.connection);
    command.setText(QStringLiteral("UPDATE [APBatch] SET [Posted] = 1, [PostDate] = ? WHERE [ID] = ?;"));
    command.appendDate(QStringLiteral("PostDate"), context.today);
    command.appendInteger(QStringLiteral("ID"), batchId);
    // An update that meets no row is no error to the database, so the number of changed rows is
    // tested as well.
    if (command.execute(nullptr, &changed) && changed == 1)
        return true;
    // An empty error list means the statement ran but did not change exactly one row; otherwise
    // the database's own error is shown.
    if (context.connection->errors().isEmpty())
        ErrorMessenger(data::GenericFailure, QStringLiteral("The batch register has no row %1.").arg(batchId),
                       QStringLiteral("frmExport.Post_Batch"));
    else
        ErrorADO(*context.connection, QStringLiteral("frmExport.Post_Batch"));
    return false;
}

bool Create_InvBatch(const ExportContext &context, BatchState &state)
{
    ViewPtr batch = open(context, "AR0031");
    // The first refused step ends the chain, and false is returned without a box, so reporting is
    // left to the caller. The two types of 2 are the ones Fetch_InvBatch filters on, which lets a
    // later run find this batch.
    if (!batch || !batch->init() || !batch->put(QStringLiteral("BTCHDESC"), description(context.options.batchDescription, context.today))
        || !batch->put(QStringLiteral("BTCHTYPE"), 2) || !batch->put(QStringLiteral("INVCTYPE"), 2) || !batch->update())
        return false;
    // A fresh state is filled and handed over only after the ledger has taken the batch. Nothing
    // of an earlier batch, such as its last entry or register id, is carried along, and a failure
    // leaves the caller's state untouched. The number is read after the update, since it is the
    // ledger that gives it.
    BatchState made;
    made.number = batch->value(QStringLiteral("CNTBTCH")).toInt();
    made.date = batch->value(QStringLiteral("BTCHDATE")).toDate();
    batch->close();
    state = made;
    if (context.batchTypeText)
        context.batchTypeText(QStringLiteral("Created a new Invoice Batch."));
    return true;
}

bool Fetch_InvBatch(const ExportContext &context, BatchState &state)
{
    // Cleared first, so each way out that finds no batch leaves number 0, which tells the caller
    // that one has still to be made.
    state = BatchState();
    // With another setting, finding nothing is the intended result, so it counts as success.
    if (context.options.batch != 1)
        return true;
    const QString location = QStringLiteral("frmExport.Fetch_InvBatch");
    ViewPtr batch = open(context, "AR0031");
    // From here on the name means the criteria and hides the function open(), so the view has to
    // be opened above this line.
    accounting::Criteria open;
    open.where(QStringLiteral("BTCHSTTS"), accounting::Op::Equal, 1)
        .where(QStringLiteral("BTCHTYPE"), accounting::Op::Equal, 2)
        .where(QStringLiteral("INVCTYPE"), accounting::Op::Equal, 2);
    if (!batch || !batch->browse(open, true))
        return batchFailure(context, location);
    BatchState found;
    // Each fetched batch overwrites the one before, so the last one stays: with 12, 15 and 19 open
    // and read in that order, 19 is used. Its last entry number is kept with it.
    while (batch->fetch()) {
        found.number = batch->value(QStringLiteral("CNTBTCH")).toInt();
        found.lastEntry = batch->value(QStringLiteral("CNTLSTITEM")).toInt();
        found.date = batch->value(QStringLiteral("BTCHDATE")).toDate();
    }
    // fetch() returns false both at the end of the batches and on a failure; only the session's
    // messages tell the two apart.
    if (context.session->errors().count() > 0)
        return batchFailure(context, location);
    batch->close();
    if (found.number == 0)
        return true;
    state = found;
    if (context.batchTypeText)
        context.batchTypeText(QStringLiteral("Appending to an existing Invoice Batch."));
    return true;
}

bool Create_RecBatch(const ExportContext &context, BatchState &state, const QString &bankCode)
{
    // A blank bank code falls back on the bank set in the options; a given code is trimmed before
    // use.
    const QString bank = bankCode.trimmed().isEmpty() ? context.options.receiptBank : bankCode.trimmed();
    ViewPtr batch = open(context, "AR0041");
    // Here the type and a batch number of 0 are put before init(), while the invoice side begins
    // with init(). "CA" is the type that Fetch_RecBatch and readLedgerBatch filter on, so a batch
    // made with another would not be found by them. As on the invoice side, a refusal returns
    // false without a box.
    if (!batch || !batch->putNoVerify(QStringLiteral("CODEPYMTYP"), QStringLiteral("CA"))
        || !batch->putNoVerify(QStringLiteral("CNTBTCH"), QStringLiteral("0")) || !batch->init()
        || !batch->put(QStringLiteral("BATCHDESC"), description(context.options.receiptDescription, context.today))
        || !batch->put(QStringLiteral("BATCHTYPE"), 2) || !batch->put(QStringLiteral("IDBANK"), bank) || !batch->update())
        return false;
    BatchState made;
    made.number = batch->value(QStringLiteral("CNTBTCH")).toInt();
    made.date = batch->value(QStringLiteral("DATEBTCH")).toDate();
    batch->close();
    state = made;
    if (context.batchTypeText)
        context.batchTypeText(QStringLiteral("Created a new Receipt Batch."));
    return true;
}

bool Fetch_RecBatch(const ExportContext &context, BatchState &state, const QString &bankCode)
{
    // Cleared first for the same reason as in Fetch_InvBatch: number 0 means that no batch was
    // chosen.
    state = BatchState();
    if (context.options.receiptBatch != 1)
        return true;
    const QString location = QStringLiteral("frmExport.Fetch_RecBatch");
    ViewPtr batch = open(context, "AR0041");
    // Tested on its own here, because acceptsCode() is called on the view before the browse.
    if (!batch)
        return batchFailure(context, location);
    // Hides the function open() from here on, as in Fetch_InvBatch, so the view is opened before
    // it.
    accounting::Criteria open;
    open.where(QStringLiteral("CODEPYMTYP"), accounting::Op::Equal, QStringLiteral("CA"))
        .where(QStringLiteral("BATCHSTAT"), accounting::Op::Equal, 1)
        .where(QStringLiteral("BATCHTYPE"), accounting::Op::Equal, 2);
    const QString bank = bankCode.trimmed();
    BatchState found;
    // A bank code that cannot be one has no open batch.
    if (bank.isEmpty() || batch->acceptsCode(QStringLiteral("IDBANK"), bank)) {
        // Without a bank code the filter is left out and the last open batch of any bank is taken.
        // A code the field does not accept skips the browse altogether, and the function then
        // succeeds with an empty state.
        if (!bank.isEmpty())
            open.where(QStringLiteral("IDBANK"), accounting::Op::Equal, bank);
        if (!batch->browse(open, true))
            return batchFailure(context, location);
        while (batch->fetch()) {
            found.number = batch->value(QStringLiteral("CNTBTCH")).toInt();
            found.lastEntry = batch->value(QStringLiteral("CNTENTER")).toInt();
            found.date = batch->value(QStringLiteral("DATEBTCH")).toDate();
        }
        if (context.session->errors().count() > 0)
            return batchFailure(context, location);
    }
    batch->close();
    if (found.number == 0)
        return true;
    state = found;
    if (context.batchTypeText)
        context.batchTypeText(QStringLiteral("Appending to an existing Receipt Batch."));
    return true;
}

// False stands for three cases: the setting is off, there is no options row, or the options could
// not be read. Only the last shows a box, and the Finish functions then go on as if no listing
// were required.
bool Check_ForceBatchPrint(const ExportContext &context)
{
    ViewPtr options = open(context, "GL0005", "GL");
    if (!options || !options->browse(QString(), true)) {
        batchFailure(context, QStringLiteral("frmExport.Check_ForceBatchPrint"));
        return false;
    }
    const bool found = options->fetch();
    const bool force = found && options->value(QStringLiteral("SWPRTPBTCH")).toBool();
    options->close();
    return force;
}

bool Print_InvoiceBatchList(const ExportContext &context, qint32 number)
{
    const QString procedure = QStringLiteral("frmExport.Print_InvoiceBatchList");
    InvoiceViews views(context);
    ViewPtr command = open(context, "AR0076");
    // The batch is read by its number before anything is printed, because the listing and the
    // printed-status command both need its date.
    if (!views.compose() || !command || !views.batch->put(QStringLiteral("CNTBTCH"), number) || !views.batch->read())
        return postingFailure(context, procedure);
    const QVariant date = views.batch->value(QStringLiteral("BTCHDATE"));
    const Parameters parameters = listingParameters(
        number, date,
        {{"SHOWSLSP", "0"}, {"SHOWCMTS", "1"}, {"TAXDETAIL", "1"}, {"SCHED", "n"}, {"ENTERED", "1"}, {"IMPORTED", "2"},
         {"GENERATED", "4"}, {"EXTERNAL", "5"}},
        QStringLiteral(" AND (ARIBC.BTCHTYPE IN (1,2,4,5)) AND (ARIBC.BTCHSTTS IN (1,7,3))"), homeCurrency(context));
    if (!printListing(context, procedure, "ARIBTCLZ", parameters, *command, "20", number, date))
        return false;
    // The batch is read again before the change, since the command has worked on it through
    // another view in the meantime. State 7 is ready to post, the same state Change_PostingStatus
    // sets, so Finish_InvoiceBatch calls one or the other and not both.
    if (!views.batch->read() || !views.batch->put(QStringLiteral("BTCHSTTS"), QStringLiteral("7")) || !views.batch->update())
        return postingFailure(context, procedure);
    return true;
}

bool Change_PostingStatus(const ExportContext &context, qint32 number)
{
    const QString procedure = QStringLiteral("frmExport.Change_PostingStatus");
    InvoiceViews views(context);
    // Sets the batch ready to post without a listing. The record is read first, so that the update
    // changes the status of an existing batch.
    if (!views.compose() || !views.batch->put(QStringLiteral("CNTBTCH"), number) || !views.batch->read()
        || !views.batch->put(QStringLiteral("BTCHSTTS"), QStringLiteral("7")) || !views.batch->update())
        return postingFailure(context, procedure);
    return true;
}

bool Post_InvoiceBatch(const ExportContext &context, qint32 number, qint32 batchId)
{
    const QString procedure = QStringLiteral("frmExport.Post_InvoiceBatch");
    context.showStatus(QStringLiteral("Posting Batch ") + signedNumber(number) + QStringLiteral("..."));
    // Posting needs only the command view. The first and last batch are the same number and the
    // switch for all batches is 0, which limits it to this batch.
    ViewPtr command = open(context, "AR0048");
    // Whether the batch was posted is the posting command's answer, and nothing else.
    if (!command || !command->putNoVerify(QStringLiteral("SWALLBTCH"), 0)
        || !command->putNoVerify(QStringLiteral("BATCHIDFR"), number)
        || !command->putNoVerify(QStringLiteral("BATCHIDTO"), number) || !command->process())
        return postingFailure(context, procedure);
    command->close();
    // The ledger has already posted the batch at this point. A false from here means that its
    // register row was not marked, not that the posting was refused.
    if (!Mark_BatchPosted(context, batchId))
        return false;
    context.showStatus(QStringLiteral("Invoice Batch ") + signedNumber(number) + QStringLiteral(" posted successfully."));
    return true;
}

bool Print_ReceiptBatchList(const ExportContext &context, qint32 number)
{
    const QString procedure = QStringLiteral("frmExport.Print_ReceiptBatchList");
    ReceiptViews views(context);
    ViewPtr command = open(context, "AR0076");
    if (!views.compose() || !command || !views.batch->put(QStringLiteral("CNTBTCH"), number) || !views.batch->read())
        return postingFailure(context, procedure);
    const QVariant date = views.batch->value(QStringLiteral("DATEBTCH"));
    const Parameters parameters = listingParameters(
        number, date,
        {{"SWSHOWADJ", "0"}, {"ENTERED", "1"}, {"IMPORTED", "2"}, {"GENERATED", "3"}, {"EXTERNAL", "4"}},
        QStringLiteral(" AND (ARBTA.BATCHTYPE IN (1,2,3,4)) AND (ARBTA.BATCHSTAT IN (1,7,3))"), homeCurrency(context));
    // The status is not touched here, unlike in the invoice listing, because Post_ReceiptBatch
    // sets the batch ready itself.
    return printListing(context, procedure, "ARCBTCLZ", parameters, *command, "30", number, date);
}

bool Post_ReceiptBatch(const ExportContext &context, qint32 number, qint32 batchId)
{
    const QString procedure = QStringLiteral("frmExport.Post_ReceiptBatch");
    ReceiptViews views(context);
    ViewPtr command = open(context, "AR0049");
    if (!views.compose() || !command)
        return postingFailure(context, procedure);
    context.showStatus(QStringLiteral("Posting Batch ") + signedNumber(number) + QStringLiteral("..."));
    if (!views.batch->browse(accounting::Criteria(QStringLiteral("CNTBTCH"), accounting::Op::Equal, number), true))
        return postingFailure(context, procedure);
    // No batch and no message means the ledger does not have the batch under this number. There is
    // no accounting error to show then, so the user gets a box of its own.
    if (!views.batch->fetch()) {
        if (context.session->errors().count() > 0)
            return postingFailure(context, procedure);
        const QString n = QString::number(number);
        context.showStatus(QStringLiteral("Payment Batch ") + n + QStringLiteral(" not posted."));
        Dialogs::message(QStringLiteral("The Posting of Batch ") + n + QStringLiteral(" has failed.\r\n")
                             + QStringLiteral("The Batch will need to be posted from Accounting."),
                         Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, QStringLiteral("Posting Failure"));
        return false;
    }
    // The batch must be ready to post, state 7, before the command runs; a refused update ends the
    // chain and nothing is posted. The range is again this one batch.
    if (!views.batch->put(QStringLiteral("BATCHSTAT"), 7) || !views.batch->update()
        || !command->putNoVerify(QStringLiteral("ALLBTCHSW"), 0) || !command->putNoVerify(QStringLiteral("BATCHIDFR"), number)
        || !command->putNoVerify(QStringLiteral("BATCHIDTO"), number) || !command->process())
        return postingFailure(context, procedure);
    command->close();
    if (!Mark_BatchPosted(context, batchId))
        return false;
    context.showStatus(QStringLiteral("Payment Batch ") + QString::number(number) + QStringLiteral(" posted successfully."));
    return true;
}

void Finish_InvoiceBatch(const ExportContext &context, BatchState &state)
{
    // Nothing is done unless the company has its batches posted, this run wrote to the batch and
    // there is a batch number, so a batch that was merely chosen stays open.
    if (!context.options.postsInvoiceBatches() || !state.written || state.number == 0)
        return;
    // A failed listing or status change is reported; the posting is still tried.
    if (Check_ForceBatchPrint(context))
        Print_InvoiceBatchList(context, state.number);
    else
        Change_PostingStatus(context, state.number);
    // After posting, number 0 makes the next export look for or make another batch. If the posting
    // fails the number is kept, and InvoiceWriter::currentBatch checks on the next run whether
    // that batch is still open.
    if (Post_InvoiceBatch(context, state.number, state.batchId)) {
        state.number = 0;
        state.lastEntry = 0;
    }
}

void Finish_ReceiptBatch(const ExportContext &context, BatchState &state)
{
    if (!context.options.postsReceiptBatches() || !state.written || state.number == 0)
        return;
    // There is no other branch, since the status is set by the posting itself. A failed listing is
    // reported and the posting still tried.
    if (Check_ForceBatchPrint(context))
        Print_ReceiptBatchList(context, state.number);
    if (Post_ReceiptBatch(context, state.number, state.batchId)) {
        state.number = 0;
        state.lastEntry = 0;
    }
}

// Returns false when the view cannot be opened, the browse fails or no such batch exists, and
// leaves date and status as they were. It shows no box; a caller that wants one reports it itself.
bool readLedgerBatch(const ExportContext &context, qint32 number, bool receipts, QDate &date, int &status)
{
    ViewPtr batch = open(context, receipts ? "AR0041" : "AR0031");
    if (!batch)
        return false;
    // Receipt batches are narrowed to type "CA" as well, since for them the number alone is not
    // the whole filter. The two sides also keep the date and status under different field names,
    // hence the choices below.
    accounting::Criteria which(QStringLiteral("CNTBTCH"), accounting::Op::Equal, number);
    if (receipts)
        which.where(QStringLiteral("CODEPYMTYP"), accounting::Op::Equal, QStringLiteral("CA"));
    if (!batch->browse(which, true) || !batch->fetch())
        return false;
    date = batch->value(receipts ? QStringLiteral("DATEBTCH") : QStringLiteral("BTCHDATE")).toDate();
    status = batch->value(receipts ? QStringLiteral("BATCHSTAT") : QStringLiteral("BTCHSTTS")).toInt();
    batch->close();
    return true;
}

BatchState *HoldingBatches::of(const ExportContext &context, qint32 number, bool receipts)
{
    // A batch is read from the ledger once, and later documents in it share the same state, so
    // what is noted for one is there for the next. The number alone is the key although invoices
    // and receipts are numbered apart, so one object must serve a single side. The pointer
    // returned belongs to this collection.
    auto known = m_batches.find(number);
    if (known != m_batches.end())
        return &known->second;
    BatchState state;
    int status = 0;
    // A failed read is reported and not remembered, so the next document in that batch tries
    // again. The caller gets null and has no batch to stamp with.
    if (!readLedgerBatch(context, number, receipts, state.date, status)) {
        batchFailure(context, QStringLiteral("frmExport.Check_BatchExists"));
        return nullptr;
    }
    state.number = number;
    return &m_batches.emplace(number, state).first->second;
}

void HoldingBatches::post(const ExportContext &context, bool receipts)
{
    // Each batch is finished by itself: one that is skipped or fails does not keep the others from
    // being posted. One that cannot be read is passed over without a box.
    for (auto &entry : m_batches) {
        BatchState &state = entry.second;
        QDate date;
        int status = 0;
        // Posted from the ledger meanwhile: nothing is left to post.
        if (!state.written || !readLedgerBatch(context, state.number, receipts, date, status) || status == BatchPosted)
            continue;
        if (receipts)
            Finish_ReceiptBatch(context, state);
        else
            Finish_InvoiceBatch(context, state);
    }
}

}

