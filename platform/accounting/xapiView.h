#pragma once

#include "platform/accounting/Criteria.h"
#include "platform/accounting/ViewDefinitions.h"
#include "platform/types/Currency.h"

#include <QBitArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>

namespace accounting {

class xapiSession;

// One open view of a session: a current record whose fields are read and put by name, and
// the operations the package offers on it. Every operation returns whether it worked; a
// failure leaves its messages in the session's error list. read() and fetch() answer false
// without any message when there is simply no such record.
class xapiView
{
public:
    ~xapiView();
    xapiView(const xapiView &) = delete;
    xapiView &operator=(const xapiView &) = delete;

    QString viewId() const;
    QString module() const;

    bool compose(const QList<xapiView *> &views);
    bool order(int keyOrder);
    int keyOrder() const { return m_order; }

    bool init();                        // a blank record with defaults; key fields already put stay
    bool recordClear();
    bool recordGenerate(bool insert = false);
    bool clearGenerate() { return recordClear() && recordGenerate(false); }

    bool browse(const QString &filter, bool ascending);
    bool browse(const Criteria &criteria, bool ascending);
    bool fetch();
    bool read();

    bool insert();
    bool update();
    bool post();                        // stores the current record: insert when new, else update
    bool remove();
    bool process();
    bool cancel() { return reset(); }
    bool reset();
    void close();

    // Fields
    QStringList fieldNames() const;
    bool hasField(const QString &name) const { return m_def->field(name) != nullptr; }
    QVariant value(const QString &name) const;
    Currency amount(const QString &name) const;
    bool put(const QString &name, const QVariant &value);           // checks type, width and codes
    bool putNoVerify(const QString &name, const QVariant &value);   // checks type and width only
    bool putAmount(const QString &name, Currency value, bool verify = true);
    QString fieldDescription(const QString &name) const;
    int fieldLength(const QString &name) const;                     // texts and codes; 0 otherwise
    // Whether a code could be a value of the field: its characters and width. Lookups with
    // codes typed or stored elsewhere ask this first, and treat a refusal as "not found".
    bool acceptsCode(const QString &name, const QString &code) const;
    int presentationKind(const QString &name) const;                // PresentationList or 0
    QList<PresentationEntry> presentationList(const QString &name) const;

private:
    friend class xapiSession;
    using Values = QHash<QString, QVariant>;
    struct PendingLine
    {
        QString viewId;
        ViewRecord values;
    };

    xapiView(xapiSession *session, const ViewDef *def);
    void detachSession();
    void forget(xapiView *view) { m_composed.removeAll(view); }

    bool ready();
    bool isDirty(const QString &name) const;
    bool anyDirty() const { return m_dirty.count(true) > 0; }
    bool fail(const QString &description, int priority = 1);
    bool putValue(const QString &name, const QVariant &value, bool verify);
    bool runBrowse(const FilterNode &filter, bool ascending);
    bool loadMoreRows();
    void blank();
    void load(const Values &row);       // a row read: its columns by name
    void load(const ViewRecord &record);
    QString orderField() const;
    QVariant loadedKey(const QString &name) const;
    bool readStored(ViewRecord &row, bool &found);
    bool codeExists(const QString &lookup, const QVariant &value, bool &exists);  // lookup: a lookupStatement
    xapiView *composed(const QString &viewId) const;

    bool insertRecord();
    bool updateRecord();
    bool insertRow(const ViewRecord &record, QString &error);

    // Batches, documents and commands (LedgerDocuments.cpp)
    void fillFromParent();
    bool updateBatch();
    bool insertHeader();
    bool updateHeader();
    bool batchOpen(const ViewRecord &values, QString &error);
    bool insertDetail();
    bool insertStoredLine(const xapiView &header);
    bool updateDetail();
    bool processCommand();
    bool processPending();
    bool readPending(bool &found);
    bool applyPending();
    bool markPrinted(int command, qint64 from, qint64 to);
    bool postBatches(bool invoices, qint64 from, qint64 to);
    bool postInvoiceBatch(qint64 batch, QString &error);
    bool postReceiptBatch(qint64 batch, QString &error);
    void recomputeDueDate();

    xapiSession *m_session = nullptr;
    const ViewDef *m_def = nullptr;
    ViewRecord m_values;
    QBitArray m_dirty;                  // fields put since the record was blanked or stored, by place
    bool m_exists = false;
    QVariantList m_loadedKeys;          // the keys of the record loaded, in key order
    QList<xapiView *> m_composed;
    int m_order = 0;
    QList<Values> m_rows;
    int m_cursor = -1;
    // The current browse, read on in slices as fetches need them.
    static constexpr const char *SliceRowId = "__slice_rowid";
    QString m_browseFrom;
    QString m_browseOrder;
    QStringList m_browseColumns;
    QVariantList m_browseBinds;
    QVariantList m_browseAfter;         // order values of the last row read
    bool m_browseAscending = true;
    bool m_browseMore = false;
    QList<PendingLine> m_pending;       // lines waiting for their header's insert
    int m_generation = 0;               // counts new header records
    int m_pendingIndex = -1;            // this line's place among its header's pending lines
    int m_headerGeneration = -1;
    QList<QVariantList> m_documents;    // documents a receipt may be applied to, as their search reads them
    int m_documentIndex = -1;
};

}
