#pragma once

#include "program/applicants/ApplicantStore.h"

#include <QAbstractListModel>
#include <QIcon>
#include <QList>
#include <QVector>

namespace data { class Connection; }

namespace applicants {

// The applicant tree's nodes: one flat row per applicant, in the tree's order. Rows are read
// from the database a page at a time as the view scrolls, so a company with a hundred
// thousand applicants opens at once; finding a node that is not read yet reads them all.
class ApplicantTreeModel : public QAbstractListModel
{
    Q_OBJECT
public:
    static constexpr int PageSize = 200;
    static constexpr int KeyRole = Qt::UserRole;        // "A" and the applicant ID

    explicit ApplicantTreeModel(QObject *parent = nullptr);

    void setImages(const QList<QIcon> &images) { m_images = images; }
    // Reads the first page of all applicants or the active ones; false when the database
    // refused (its errors wait on the connection).
    bool load(data::Connection &connection, bool all);
    void clear();

    // The nodes read so far.
    int nodeCount() const { return static_cast<int>(m_rows.size()); }
    const TreeRow &node(int index) const { return m_rows.at(index); }
    QString nodeText(int index) const;
    // The node of the applicant, its page handed to the view first; -1 when none.
    int revealNode(qint32 id);
    // The first node whose text holds the typed text, its page handed to the view; -1 when none.
    int revealMatch(const QString &typed);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

private:
    void setRows(QVector<TreeRow> rows);
    void showUpTo(int index);
    bool readNextPage();
    bool readAll();

    data::Connection *m_connection = nullptr;
    bool m_all = false;
    bool m_complete = true;
    QVector<TreeRow> m_rows;
    QList<QIcon> m_images;
    int m_shown = 0;
};

}
