/*
 * Turns a range of batch numbers into a text listing of those batches and their entries. The calls
 * have an order: select picks a listing and clears earlier parameters, setParameter then collects
 * values, and printOut parses the range from them, runs the listing's two queries on the session's
 * store and leaves the lines in m_listing. Failures go through the session, which keeps the
 * message.
 */
#include "platform/accounting/xapiReport.h"

#include "platform/accounting/FieldValues.h"
#include "platform/accounting/LedgerStore.h"
#include "platform/accounting/xapiSession.h"

#include <QSqlQuery>

namespace accounting {

namespace {

// Both statements are run by position, so a new listing must keep this shape: batches takes the
// first and last batch number and gives three columns, entries takes one batch number and gives
// four, the last an amount for formatAmount.
struct Listing
{
    const char *id;
    const char *batches;
    const char *entries;
};

// Each listing: its batch table and the entries with their amounts.
const Listing Listings[] = {
    {"ARIBTCLZ", "SELECT CNTBTCH, BTCHDESC, BTCHSTTS FROM AR0031 WHERE CNTBTCH BETWEEN ? AND ? ORDER BY CNTBTCH",
     "SELECT h.CNTITEM, h.IDCUST, h.IDINVC, (SELECT COALESCE(SUM(d.AMTEXTN), 0) FROM AR0033 d "
     "WHERE d.CNTBTCH = h.CNTBTCH AND d.CNTITEM = h.CNTITEM) FROM AR0032 h WHERE h.CNTBTCH = ? ORDER BY h.CNTITEM"},
    {"ARCBTCLZ", "SELECT CNTBTCH, BATCHDESC, BATCHSTAT FROM AR0041 WHERE CODEPYMTYP = 'CA' "
                 "AND CNTBTCH BETWEEN ? AND ? ORDER BY CNTBTCH",
     "SELECT CNTITEM, IDCUST, IDRMIT, AMTRMIT FROM AR0042 WHERE CODEPYMTYP = 'CA' AND CNTBTCH = ? ORDER BY CNTITEM"},
};

}

bool xapiReport::fail(const QString &description)
{
    return m_session ? m_session->fail(PriorityError, description, QStringLiteral("xapiReport")) : false;
}

// The first match in the order of setting is returned. A name that was not set gives an empty
// string, which the number parsing in printOut turns down.
QString xapiReport::parameter(const QString &name) const
{
    for (const auto &[key, value] : m_parameters) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

bool xapiReport::select(xapiSession *session, const QString &reportId, const QString &criteria)
{
    Q_UNUSED(criteria)
    m_session = session;
    // The old selection goes before any check, so after a failed select no report is selected and
    // setParameter and printOut refuse to work.
    m_parameters.clear();
    m_listing.clear();
    m_reportId.clear();
    if (!session || !session->isSignedOn())
        return false;
    session->beginCall();
    for (const Listing &l : Listings) {
        if (reportId.trimmed().compare(QLatin1String(l.id), Qt::CaseInsensitive) == 0) {
            // The table's own spelling is kept, not the caller's: " aribtclz " is stored as
            // ARIBTCLZ, which lets printOut compare exactly.
            m_reportId = QLatin1String(l.id);
            return true;
        }
    }
    return fail(QStringLiteral("Report %1 does not exist.").arg(reportId));
}

bool xapiReport::setParameter(const QString &name, const QString &value)
{
    if (m_reportId.isEmpty())
        return fail(QStringLiteral("No report is selected."));
    m_parameters.append({name.trimmed(), value});
    return true;
}

bool xapiReport::printOut(int copies)
{
    if (!m_session || !m_session->isSignedOn())
        return false;
    m_session->beginCall();
    if (m_reportId.isEmpty())
        return fail(QStringLiteral("No report is selected."));
    if (copies < 1)
        return fail(QStringLiteral("The number of copies must be at least 1."));
    bool fromOk = false;
    bool toOk = false;
    const qint64 from = parameter(QStringLiteral("FROMBATCH")).trimmed().toLongLong(&fromOk);
    const qint64 to = parameter(QStringLiteral("TOBATCH")).trimmed().toLongLong(&toOk);
    // A missing or non-numeric bound fails here, as does 10 to 5; 7 to 7 is valid and lists one
    // batch.
    if (!fromOk || !toOk || from > to)
        return fail(QStringLiteral("Report %1 needs a batch range.").arg(m_reportId));
    // The loop always finds a listing, because m_reportId is either empty, refused above, or
    // copied from this same table by select.
    const Listing *listing = nullptr;
    for (const Listing &l : Listings) {
        if (m_reportId == QLatin1String(l.id))
            listing = &l;
    }
    LedgerStore &store = m_session->store();
    QSqlQuery batches;
    QString error;
    if (!store.exec(batches, QString::fromLatin1(listing->batches), {from, to}, error))
        return fail(error);
    // Cleared only once the batch query has run, so a refusal before this point leaves the
    // previous listing in place.
    m_listing.clear();
    while (batches.next()) {
        m_listing.append(QStringLiteral("Batch %1 %2 (status %3)")
                             .arg(batches.value(0).toString(), batches.value(1).toString(), batches.value(2).toString()));
        // The outer query is still being stepped through, so the entries need a query object of
        // their own.
        QSqlQuery entries;
        if (!store.exec(entries, QString::fromLatin1(listing->entries), {batches.value(0)}, error))
            return fail(error);
        while (entries.next())
            m_listing.append(QStringLiteral("  %1 %2 %3 %4")
                                 .arg(entries.value(0).toString(), entries.value(1).toString(),
                                      entries.value(2).toString(), formatAmount(entries.value(3).toLongLong())));
    }
    // A batch without entries still has its heading line, so an empty listing means that no batch
    // was in the range.
    if (m_listing.isEmpty())
        return fail(QStringLiteral("No batch from %1 to %2 exists.").arg(from).arg(to));
    return true;
}

}
