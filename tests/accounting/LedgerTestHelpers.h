/*
 * Opens and links the accounting views a test needs to write invoice or receipt batches, and posts
 * such a batch. A test builds a set on a signed-on session, creates a batch, selects it and then
 * writes documents into it; postBatch comes last and works through views of its own. The composed
 * views work on related records: a line is inserted without naming its batch or entry, which come
 * from the views it is composed with. A set owns its views and lends plain pointers to compose().
 */
#pragma once

#include "platform/accounting/xapiSession.h"
#include "platform/accounting/xapiView.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <memory>

// The view sets the exports open, composed the way they compose them.
struct InvoiceSet
{
    explicit InvoiceSet(accounting::xapiSession &s)
        : batch(s.openView("AR0031", "AR")), header(s.openView("AR0032", "AR")),
          detail(s.openView("AR0033", "AR")), schedule(s.openView("AR0034", "AR")),
          customer(s.openView("AR0024", "AR"))
    {
        // Composing waits until the views are open, because these calls take pointers to one
        // another's views. The customer view stays out of the links: writeDocument uses it just to
        // look up codes.
        batch->compose({header.get()});
        header->compose({batch.get(), detail.get(), schedule.get()});
        detail->compose({header.get(), batch.get()});
        schedule->compose({header.get()});
    }

    // A new open batch of imported invoices; its number, or 0.
    qint64 createBatch(const QString &description = QStringLiteral("Rents"))
    {
        if (!batch->init() || !batch->put("BTCHDESC", description) || !batch->put("BTCHTYPE", 2)
            || !batch->put("INVCTYPE", 2) || !batch->update())
            return 0;
        return batch->value("CNTBTCH").toLongLong();
    }

    bool selectBatch(qint64 number)
    {
        // browse() sets the range and fetch() then makes the batch the current record, so a number
        // without a batch gives false.
        return batch->browse(QStringLiteral("CNTBTCH = %1").arg(number), true) && batch->fetch();
    }

    // One document with its lines (account, amount), written as the rent export writes it.
    bool writeDocument(int entry, const QString &customerNumber, const QString &document, const QDate &date,
                       const QList<QPair<QString, QString>> &lines, bool credit = false)
    {
        // An unknown customer ends the call here, before the header or the lines are touched.
        if (!customer->browse(QStringLiteral("IDCUST = %1").arg(customerNumber.toUpper()), true) || !customer->fetch())
            return false;
        const QVariant terms = customer->value("CODETERM");
        const QVariant taxGroup = customer->value("CODETAXGRP");
        bool ok = header->clearGenerate() && header->put("CNTITEM", entry) && header->put("IDCUST", customerNumber)
                  && header->put("IDINVC", document) && header->put("TEXTTRX", credit ? 3 : 1)
                  && header->put("IDTRX", credit ? 34 : 12) && header->put("INVCDESC", QString("Rent: " + customerNumber))
                  && header->put("DATEINVC", date) && header->put("TERMCODE", terms)
                  && header->put("SWMANTX", 0) && header->put("CODETAXGRP", taxGroup);
        int line = 0;
        for (const auto &[account, amount] : lines) {
            // Lines go in before their header and are numbered from 0, so two lines get CNTLINE 0
            // and 1. Once a step fails, ok stays false and the later puts and inserts are passed
            // over.
            ok = ok && detail->clearGenerate() && detail->put("CNTLINE", line++) && detail->put("AMTEXTN", amount)
                 && detail->put("IDACCTREV", account) && detail->put("SWDISCABL", 0) && detail->insert();
        }
        // The due date is read back after the invoice date and terms went in: 2026-03-01 with
        // 30-day terms gives 2026-03-31. Without terms it is null and the schedule is not set up,
        // yet its insert() below must still succeed.
        const QVariant due = header->value("DATEDUE");
        if (ok && !due.isNull())
            ok = schedule->init() && schedule->put("DATEDUE", due);
        ok = ok && header->insert() && schedule->insert() && batch->update();
        // Both resets also run after a failure, before a next document is started.
        detail->reset();
        header->reset();
        return ok;
    }

    std::unique_ptr<accounting::xapiView> batch, header, detail, schedule, customer;
};

struct ReceiptSet
{
    explicit ReceiptSet(accounting::xapiSession &s)
        : batch(s.openView("AR0041", "AR")), header(s.openView("AR0042", "AR")),
          applied(s.openView("AR0044", "AR")), extra(s.openView("AR0045", "AR")),
          misc(s.openView("AR0043", "AR")), pending(s.openView("AR0061", "AR"))
    {
        batch->compose({header.get()});
        header->compose({batch.get(), misc.get(), applied.get()});
        applied->compose({header.get(), extra.get()});
        extra->compose({applied.get()});
        misc->compose({header.get()});
        pending->compose({batch.get(), header.get(), misc.get(), applied.get(), extra.get()});
    }

    qint64 createBatch(const QString &bank = QStringLiteral("OPER"))
    {
        if (!batch->putNoVerify("CODEPYMTYP", "CA") || !batch->putNoVerify("CNTBTCH", "0") || !batch->init()
            || !batch->put("BATCHDESC", "Receipts") || !batch->put("BATCHTYPE", 2) || !batch->put("IDBANK", bank)
            || !batch->update())
            return 0;
        return batch->value("CNTBTCH").toLongLong();
    }

    bool selectBatch(qint64 number)
    {
        return batch->browse(QStringLiteral("CNTBTCH = %1").arg(number), true) && batch->fetch();
    }

    std::unique_ptr<accounting::xapiView> batch, header, applied, extra, misc, pending;
};

// Ready to post, then the posting command, as the export screens do it.
inline bool postBatch(accounting::xapiSession &s, bool invoices, qint64 number)
{
    auto batch = s.openView(invoices ? "AR0031" : "AR0041", "AR");
    auto command = s.openView(invoices ? "AR0048" : "AR0049", "AR");
    // A step runs only if those before it succeeded, and nothing is taken back: when process()
    // refuses, the batch keeps the status 7 that update() stored. The number serves as both ends
    // of the range, so one batch is posted.
    return batch->put("CNTBTCH", number) && batch->read() && batch->put(invoices ? "BTCHSTTS" : "BATCHSTAT", "7")
           && batch->update() && command->putNoVerify(invoices ? "SWALLBTCH" : "ALLBTCHSW", 0)
           && command->putNoVerify("BATCHIDFR", number) && command->putNoVerify("BATCHIDTO", number)
           && command->process();
}
