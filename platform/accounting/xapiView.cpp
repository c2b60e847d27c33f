/*
 * Works on ledger records through one class for all kinds of view, with the ViewDef deciding
 * table, keys, fields and permitted operations. The current record lives in m_values, with m_dirty
 * marking the fields put since it was loaded, m_exists telling whether it is stored and
 * m_loadedKeys holding the key it was stored under. browse prepares a statement and buffers rows
 * in slices, fetch loads them one at a time, and read loads by key; insert, update and remove
 * write back. Operations that need the ledger pass through ready() first, which also clears the
 * session's last error.
 */
#include "platform/accounting/xapiView.h"

#include "platform/accounting/FieldValues.h"
#include "platform/accounting/LedgerStore.h"
#include "platform/accounting/xapiSession.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace accounting {

namespace {

// loadMoreRows gets the bare name back by cutting one character off each end, so the two must
// change together.
QString quoted(const QString &name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

}

// blank() also gives m_dirty its size, so it has to run before any bit is tested or set.
xapiView::xapiView(xapiSession *session, const ViewDef *def) : m_session(session), m_def(def), m_values(def)
{
    blank();
}

xapiView::~xapiView()
{
    if (m_session)
        m_session->detach(this);
}

// Called by the session while it walks its set of views, so this must not call detach in return.
// The record and the buffered rows stay, but ready() fails from now on.
void xapiView::detachSession()
{
    m_session = nullptr;
    m_composed.clear();
}

QString xapiView::viewId() const
{
    return m_def->id;
}

QString xapiView::module() const
{
    return m_def->module;
}

// Without a session the answer is a bare false, as the session is where messages are kept.
bool xapiView::ready()
{
    if (!m_session)
        return false;
    m_session->beginCall();
    if (!m_session->isSignedOn())
        return fail(QStringLiteral("The session is not signed on."));
    return true;
}

bool xapiView::isDirty(const QString &name) const
{
    // A name the view does not have gives a negative place and counts as not dirty.
    const int at = m_def->indexOf(name);
    return at >= 0 && m_dirty.testBit(at);
}

bool xapiView::fail(const QString &description, int priority)
{
    return m_session ? m_session->fail(priority, description, m_def->id) : false;
}

// Resets the current record only. Browse rows, the cursor and the pending lines are left alone, so
// a browse can go on after a blank.
void xapiView::blank()
{
    m_values.blank();
    m_dirty.fill(false, m_def->fields.size());
    m_exists = false;
    m_loadedKeys.clear();
    m_pendingIndex = -1;
}

void xapiView::load(const Values &row)
{
    // The row over the blank record: a field it does not name starts blank.
    ViewRecord record(m_def);
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        const int at = m_def->indexOf(it.key());
        if (at >= 0)
            record.set(at, it.value());
    }
    load(record);
}

void xapiView::load(const ViewRecord &given)
{
    const ViewRecord record = given;   // the record may be this view's own
    blank();
    if (m_def->kind == ViewKind::Header)
        m_pending.clear();      // lines belong to the document being built, not to a record read
    m_values = record;
    m_exists = true;
    // Kept apart from m_values so that update and remove still address the stored row after the
    // caller has put other values into the key fields.
    m_loadedKeys = m_values.keyValues();
}

xapiView *xapiView::composed(const QString &viewId) const
{
    for (xapiView *v : m_composed) {
        if (v->m_def->id == viewId)
            return v;
    }
    return nullptr;
}

bool xapiView::compose(const QList<xapiView *> &views)
{
    if (!ready())
        return false;
    m_composed.clear();
    for (xapiView *v : views) {
        if (!v || v == this)
            continue;
        // When a view goes away, detach tells only the views of its own session, so a pointer to a
        // view of another session could be left dangling here.
        if (v->m_session != m_session)
            return fail(QStringLiteral("View %1 belongs to another session.").arg(v->m_def->id));
        m_composed.append(v);
    }
    return true;
}

// Any positive number selects the alternate order field if the view has one; otherwise the first
// key is used. The choice takes effect at the next browse, since runBrowse builds its statement
// from it.
bool xapiView::order(int keyOrder)
{
    if (!ready())
        return false;
    if (keyOrder < 0)
        return fail(QStringLiteral("Key order %1 is not valid for view %2.").arg(keyOrder).arg(m_def->id));
    m_order = keyOrder;
    return true;
}

QString xapiView::orderField() const
{
    if (m_order != 0 && !m_def->altOrderField.isEmpty())
        return m_def->altOrderField;
    return m_def->keys.value(0);
}

// Starts a new record but keeps the key fields the caller has put. With key "A1" and a description
// put beforehand, "A1" stays and is still dirty, while the description is blanked. An earlier
// browse is dropped too.
bool xapiView::init()
{
    if (!ready())
        return false;
    const ViewRecord before = m_values;
    const QBitArray put = m_dirty;
    blank();
    for (int at : m_def->keyPlaces) {
        if (put.testBit(at)) {
            m_values.set(at, before.at(at));
            m_dirty.setBit(at);
        }
    }
    m_rows.clear();
    m_cursor = -1;
    m_browseMore = false;
    if (m_def->kind == ViewKind::Header) {
        m_pending.clear();
        ++m_generation;
    }
    if (m_def->kind == ViewKind::Pending) {
        m_documents.clear();
        m_documentIndex = -1;
    }
    fillFromParent();
    return true;
}

bool xapiView::recordClear()
{
    if (!ready())
        return false;
    blank();
    return true;
}

// The init keeps keys already put, so a caller can set the key, then generate and insert in one
// go.
bool xapiView::recordGenerate(bool insertNow)
{
    if (!init())
        return false;
    return insertNow ? insert() : true;
}

bool xapiView::browse(const QString &filter, bool ascending)
{
    if (!ready())
        return false;
    FilterNode node;
    QString error;
    if (!parseFilter(filter, node, error))
        return fail(QStringLiteral("The filter \"%1\" of view %2 %3.").arg(filter, m_def->id, error));
    return runBrowse(node, ascending);
}

bool xapiView::browse(const Criteria &criteria, bool ascending)
{
    if (!ready())
        return false;
    return runBrowse(fromCriteria(criteria), ascending);
}

// Builds the statement in parts and reads the first slice. The current record does not move until
// fetch is called. The binds must be appended in the order of their question marks in the text.
bool xapiView::runBrowse(const FilterNode &filter, bool ascending)
{
    m_rows.clear();
    m_cursor = -1;
    m_browseMore = false;
    if (!m_def->stored())
        return fail(QStringLiteral("View %1 cannot be browsed.").arg(m_def->id));
    QString condition;
    QVariantList binds;
    QString error;
    // More terms are joined on with AND below, so a condition has to come back even for an empty
    // filter.
    if (!buildCondition(*m_def, filter, condition, binds, error))
        return fail(error);
    // Linked views browse within their header's document.
    if (m_def->kind == ViewKind::Detail) {
        // Without its header composed, a detail view browses the lines of all documents that match
        // the filter.
        if (xapiView *header = composed(m_def->parent)) {
            for (const QString &k : {QStringLiteral("CNTBTCH"), QStringLiteral("CNTITEM")}) {
                condition += QStringLiteral(" AND %1 = ?").arg(quoted(k));
                binds.append(header->m_values.value(k));
            }
        }
    }
    const QString orderBy = orderField();
    // A descending browse starts at the order field's present value: with 50 in it, records of 50
    // and below come back, highest first. An empty text or a zero number means no start, so it
    // begins at the very end. An ascending browse does not look at the value.
    if (!ascending && !orderBy.isEmpty()) {
        const FieldDef *f = m_def->field(orderBy);
        const QVariant start = m_values.value(orderBy);
        const bool blankStart = start.isNull() || (f->type == FieldType::Text || f->type == FieldType::Code
                                                       ? start.toString().isEmpty() : start.toLongLong() == 0);
        if (!blankStart) {
            condition += QStringLiteral(" AND %1 <= ?").arg(quoted(orderBy));
            binds.append(start);
        }
    }
    QStringList order;
    // Ordering by the first key brings in the whole key; an alternate field stands alone and
    // leaves its ties to rowid.
    const QStringList orderFields = orderBy == m_def->keys.value(0) ? m_def->keys : QStringList{orderBy};
    m_browseColumns.clear();
    for (const QString &k : orderFields)
        m_browseColumns.append(quoted(k));
    m_browseColumns.append(QStringLiteral("rowid"));     // settles ties of a non-unique order
    for (const QString &c : std::as_const(m_browseColumns))
        order.append(c + (ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC")));
    // The parentheses keep the condition whole when loadMoreRows adds its AND, which would
    // otherwise bind to just the last part of an OR. The rowid is selected under its own name so
    // that it can be found in the row and removed again.
    m_browseFrom = QStringLiteral("SELECT *, rowid AS %1 FROM %2 WHERE (%3)")
                       .arg(quoted(QString::fromLatin1(SliceRowId)), quoted(m_def->id), condition);
    m_browseOrder = QStringLiteral(" ORDER BY %1 LIMIT ?").arg(order.join(QStringLiteral(", ")));
    m_browseAscending = ascending;
    m_browseBinds = binds;
    m_browseAfter.clear();
    m_browseMore = true;
    return loadMoreRows();
}

// Rows come in growing slices, so a browse that is only fetched a few times costs a few rows
// however large the view, and no statement stays open between calls. The first slice is one
// row: a browse is often asked only whether a record is there, or which comes first (the
// finder asks so beside every page it shows). Each slice goes on after the last row read, as
// a cursor would: records changed meanwhile are neither skipped nor repeated.
bool xapiView::loadMoreRows()
{
    if (!m_browseMore)
        return true;
    // Slices run 1, 32, 33, 66, 132 and so on: after the first row and the minimum of 32, each
    // asks for as many rows as are already buffered.
    const int slice = m_rows.isEmpty() ? 1 : qMax(32, static_cast<int>(m_rows.size()));
    QString sql = m_browseFrom;
    QVariantList binds = m_browseBinds;
    if (!m_browseAfter.isEmpty()) {
        QStringList marks;
        for (int i = 0; i < m_browseAfter.size(); ++i)
            marks.append(QStringLiteral("?"));
        // Compares the columns as one tuple. After a row with key (3, 2) and rowid 17, an
        // ascending browse goes on with anything greater than (3, 2, 17). This works because all
        // the columns sort in the same direction.
        sql += QStringLiteral(" AND (%1) %2 (%3)")
                   .arg(m_browseColumns.join(QStringLiteral(", ")),
                        m_browseAscending ? QStringLiteral(">") : QStringLiteral("<"),
                        marks.join(QStringLiteral(", ")));
        binds += m_browseAfter;
    }
    // The limit is the last question mark in the statement, so it is bound after the filter and
    // the continuation values.
    binds << slice;
    QString error;
    int got = 0;
    const auto take = [&](const LedgerRow &q) {
        Values row = q.values();
        // Overwritten for each row, so after the slice it holds the position of the last one.
        m_browseAfter.clear();
        for (const QString &c : std::as_const(m_browseColumns)) {
            const QString name = c == QLatin1String("rowid") ? QString::fromLatin1(SliceRowId) : c.mid(1, c.size() - 2);
            m_browseAfter.append(row.value(name));
        }
        row.remove(QString::fromLatin1(SliceRowId));
        m_rows.append(row);
        ++got;
        return true;
    };
    if (!m_session->store().each(sql + m_browseOrder, binds, error, take)) {
        m_browseMore = false;
        return fail(error);
    }
    // A short slice means the end was reached. With exactly 33 records the second slice is still
    // full, so a third statement runs, finds nothing and ends the browse.
    m_browseMore = got == slice;
    return true;
}

bool xapiView::fetch()
{
    if (!ready())
        return false;
    // More rows are read only when the buffer is used up. The size is tested again afterwards
    // because that read can succeed and still bring nothing.
    if (m_cursor + 1 >= m_rows.size() && m_browseMore && !loadMoreRows())
        return false;
    if (m_cursor + 1 >= m_rows.size())
        return false;   // the last record fetched stays current
    ++m_cursor;
    load(m_rows.at(m_cursor));
    return true;
}

QVariant xapiView::loadedKey(const QString &name) const
{
    // A name that is not a key gives index -1, for which value() returns an invalid QVariant.
    return m_loadedKeys.value(m_def->keys.indexOf(name));
}

// Looks up the row under the key now in m_values, not the loaded key. The return value tells
// whether the reading worked, and found tells whether there was a row; callers need both.
bool xapiView::readStored(ViewRecord &row, bool &found)
{
    found = false;
    if (m_def->keys.isEmpty())
        return fail(QStringLiteral("View %1 cannot be read by key.").arg(m_def->id));
    QString error;
    const auto take = [&](const LedgerRow &record) {
        for (int i = 0; i < record.count(); ++i) {
            // The view's table holds its fields in their order; a column elsewhere is found by name.
            const QString name = record.name(i);
            // The name is searched for only if the column is not at the expected place, which
            // saves a lookup per field in the usual case.
            const int at = i < m_def->fields.size() && m_def->fields.at(i).name == name ? i : m_def->indexOf(name);
            if (at >= 0)
                row.set(at, record.value(i));
        }
        found = true;
        // False ends the reading, as a full key names at most one record.
        return false;
    };
    if (!m_session->store().each(m_def->readStatement, m_values.keyValues(), error, take))
        return fail(error);
    return true;
}

bool xapiView::read()
{
    if (!ready())
        return false;
    if (m_def->kind == ViewKind::Pending) {
        bool found = false;
        return readPending(found) && found;
    }
    if (m_def->kind == ViewKind::Detail && m_pendingIndex >= 0)
        return true;    // a line not yet stored reads as it stands
    if (!m_def->stored())
        return fail(QStringLiteral("View %1 cannot be read.").arg(m_def->id));
    ViewRecord row(m_def);
    bool found = false;
    // A record that is not there gives false without an error entry, and the current record stays
    // as it was because the row is read into a separate one.
    if (!readStored(row, found) || !found)
        return false;
    load(row);
    return true;
}
// The error is handed back rather than recorded, so that the caller can word it, as insertRecord
// does for a duplicate.
bool xapiView::insertRow(const ViewRecord &record, QString &error)
{
    const ViewDef *def = record.def();
    QVariantList binds = record.values();
    // A field left without a value gets the one a new record starts with.
    for (int i = 0; i < binds.size(); ++i) {
        // An invalid QVariant would be bound as NULL instead of the field's starting value.
        if (!binds.at(i).isValid())
            binds[i] = def->blankValues.at(i);
    }
    return m_session->store().run(def->insertStatement, binds, error);
}

bool xapiView::insertRecord()
{
    for (const QString &k : m_def->keys) {
        const FieldDef *f = m_def->field(k);
        // Only text and code keys must be filled in; a numeric key of 0 passes.
        if ((f->type == FieldType::Code || f->type == FieldType::Text) && m_values.value(k).toString().trimmed().isEmpty())
            return fail(QStringLiteral("%1 cannot be blank.").arg(f->description));
    }
    // Opened before the look for an existing record, so that the check and the insert fall within
    // one transaction.
    WriteTransaction tx(m_session->store());
    if (!tx.begun())
        return fail(tx.error());
    ViewRecord existing(m_def);
    bool found = false;
    if (!readStored(existing, found))
        return false;
    // A duplicate is reported as a warning, with the parts of a longer key joined by commas.
    if (found) {
        const FieldDef *f = m_def->field(m_def->keys.first());
        QStringList key;
        for (const QString &k : m_def->keys)
            key.append(m_values.value(k).toString());
        return fail(QStringLiteral("%1 \"%2\" already exists.").arg(f->description, key.join(QStringLiteral(", "))),
                    PriorityWarning);
    }
    QString error;
    if (!insertRow(m_values, error)) {
        // Another unique value, such as a formatted account number, is taken.
        if (error.contains(QLatin1String("UNIQUE"), Qt::CaseInsensitive))
            return fail(QStringLiteral("A record of view %1 with these values already exists.").arg(m_def->id),
                        PriorityWarning);
        return fail(error);
    }
    if (!tx.commit())
        return fail(tx.error());
    // Marks the record as stored, clears the dirty bits and remembers its key, so that an update
    // can follow directly.
    load(m_values);
    return true;
}

bool xapiView::updateRecord()
{
    if (!m_exists)
        return fail(QStringLiteral("There is no current record of view %1 to update.").arg(m_def->id));
    for (const QString &k : m_def->keys) {
        // Putting the same key value again is allowed: with "A1" loaded, "A1" passes and "A2" is
        // refused.
        if (isDirty(k) && m_values.value(k) != loadedKey(k))
            return fail(QStringLiteral("The key of a record of view %1 cannot be changed.").arg(m_def->id));
    }
    QStringList sets;
    QVariantList binds;
    // Only fields that were put are written, so changes others made to the remaining fields are
    // not overwritten with old values.
    for (int at = 0; at < m_dirty.size(); ++at) {
        if (!m_dirty.testBit(at) || m_def->keyPlaces.contains(at))
            continue;
        sets.append(quoted(m_def->fields.at(at).name) + QStringLiteral(" = ?"));
        binds.append(m_values.at(at));
    }
    // With nothing put there is nothing to store, which counts as success and does not touch the
    // ledger.
    if (sets.isEmpty())
        return true;
    const QString &where = m_def->keyCondition;
    // The key values come after the field values because WHERE follows SET in the statement.
    binds += m_loadedKeys;
    WriteTransaction tx(m_session->store());
    if (!tx.begun())
        return fail(tx.error());
    QString error;
    int changed = 0;
    if (!m_session->store().run(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                    .arg(quoted(m_def->id), sets.join(QStringLiteral(", ")), where),
                                binds, error, nullptr, nullptr, &changed))
        return fail(error);
    // No row changed means the record was deleted after it was loaded.
    if (changed == 0)
        return fail(QStringLiteral("The record of view %1 no longer exists.").arg(m_def->id));
    if (!tx.commit())
        return fail(tx.error());
    // Cleared only after the commit, so a failed update keeps its marks and can be tried again.
    m_dirty.fill(false);
    return true;
}

bool xapiView::insert()
{
    if (!ready())
        return false;
    try {
        switch (m_def->kind) {
        case ViewKind::Data: return insertRecord();
        // Inserting into a batch view goes the same way as updating it.
        case ViewKind::Batch: return updateBatch();
        case ViewKind::Header: return insertHeader();
        case ViewKind::Detail: return insertDetail();
        default: return fail(QStringLiteral("Records cannot be inserted into view %1.").arg(m_def->id));
        }
    } catch (...) {
        return fail(QStringLiteral("The insert into view %1 failed.").arg(m_def->id));
    }
}

bool xapiView::update()
{
    if (!ready())
        return false;
    try {
        switch (m_def->kind) {
        case ViewKind::Data: return updateRecord();
        case ViewKind::Batch: return updateBatch();
        case ViewKind::Header: return updateHeader();
        case ViewKind::Detail: return updateDetail();
        case ViewKind::Pending: return applyPending();
        default: return fail(QStringLiteral("Records of view %1 cannot be updated.").arg(m_def->id));
        }
    } catch (...) {
        return fail(QStringLiteral("The update of view %1 failed.").arg(m_def->id));
    }
}

bool xapiView::post()
{
    if (!ready())
        return false;
    return m_exists ? update() : insert();
}

bool xapiView::remove()
{
    if (!ready())
        return false;
    // Deleting is for plain data views only; the other kinds are turned down before any record is
    // looked at.
    if (m_def->kind != ViewKind::Data)
        return fail(QStringLiteral("Records of view %1 cannot be deleted.").arg(m_def->id));
    if (!m_exists)
        return fail(QStringLiteral("There is no current record of view %1 to delete.").arg(m_def->id));
    // The search for references runs inside the same transaction as the delete, so that the two
    // are not separated by another write.
    WriteTransaction tx(m_session->store());
    if (!tx.begun())
        return fail(tx.error());
    // A code other records still name stays.
    if (m_def->keys.size() == 1) {
        // Goes through the fields of every view definition for those that refer to this key. A
        // reference names a single field, so a view with a longer key skips the search.
        for (const ViewDef &other : allViews()) {
            for (const FieldDef &f : other.fields) {
                if (f.refView != m_def->id || f.refField != m_def->keys.first())
                    continue;
                bool used = false;
                // A false return means the lookup itself failed, and the delete is given up rather
                // than done unchecked.
                if (!codeExists(lookupStatement(other.id, f.name), loadedKey(f.refField), used))
                    return false;
                if (used)
                    return fail(QStringLiteral("%1 \"%2\" is in use and cannot be deleted.")
                                    .arg(m_def->field(f.refField)->description,
                                         loadedKey(f.refField).toString()));
            }
        }
    }
    const QString &where = m_def->keyCondition;
    const QVariantList &binds = m_loadedKeys;
    QString error;
    if (!m_session->store().run(QStringLiteral("DELETE FROM %1 WHERE %2").arg(quoted(m_def->id), where), binds, error)
        || !tx.commit())
        return fail(error.isEmpty() ? tx.error() : error);
    // The buffered browse rows stay, so a caller can delete while fetching and go on with the next
    // record.
    blank();
    return true;
}

bool xapiView::process()
{
    if (!ready())
        return false;
    try {
        switch (m_def->kind) {
        case ViewKind::Command: return processCommand();
        case ViewKind::Pending: return processPending();
        case ViewKind::Batch:
        case ViewKind::Header:
            return true;    // their process commands only keep the record as it is
        default: return fail(QStringLiteral("View %1 has nothing to process.").arg(m_def->id));
        }
    } catch (...) {
        return fail(QStringLiteral("The process of view %1 failed.").arg(m_def->id));
    }
}

// Goes further than recordClear, which leaves the browse alone, and unlike init it keeps no key
// values and takes none from a parent.
bool xapiView::reset()
{
    if (!ready())
        return false;
    blank();
    m_rows.clear();
    m_cursor = -1;
    m_browseMore = false;
    if (m_def->kind == ViewKind::Header) {
        m_pending.clear();
        ++m_generation;
    }
    m_documents.clear();
    m_documentIndex = -1;
    return true;
}

void xapiView::close()
{
    if (!m_session)
        return;
    // Detaching also makes other views forget this one. Clearing m_session afterwards keeps the
    // destructor from detaching again and makes a second close do nothing.
    m_session->detach(this);
    m_session = nullptr;
    m_composed.clear();
    m_pending.clear();
    m_rows.clear();
    m_browseMore = false;
}

}
