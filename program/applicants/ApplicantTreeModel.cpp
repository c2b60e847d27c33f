/*
 * Serves a flat applicant list to a view while holding two growing limits: the rows read from the
 * database, and the smaller or equal number of rows the view has been told about. Loading reads
 * one page, scrolling first hands over rows already read and then reads the next page, and a
 * search that finds nothing reads the whole remainder and tries again. A load must come before any
 * paging, because it stores the connection and filter the later reads reuse.
 */
#include "program/applicants/ApplicantTreeModel.h"

#include "program/applicants/ApplicantScreenRules.h"

#include "common/Messengers.h"

namespace applicants {

ApplicantTreeModel::ApplicantTreeModel(QObject *parent) : QAbstractListModel(parent) {}

void ApplicantTreeModel::setRows(QVector<TreeRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_shown = qMin(PageSize, nodeCount());
    endResetModel();
}

void ApplicantTreeModel::clear()
{
    m_complete = true;
    setRows({});
}

bool ApplicantTreeModel::load(data::Connection &connection, bool all)
{
    // The pointer is kept for the later page reads, so the connection must outlive this model or
    // its next load.
    m_connection = &connection;
    m_all = all;
    QVector<TreeRow> page;
    const bool ok = readApplicantTree(connection, all, &page, nullptr, PageSize);
    // A page shorter than 200 rows proves the end was reached. With exactly 200 applicants the
    // next read comes back empty and settles it. A refused read also counts as complete, so
    // scrolling doesn't repeat it.
    m_complete = !ok || page.size() < PageSize;
    setRows(std::move(page));
    return ok;
}

bool ApplicantTreeModel::readNextPage()
{
    if (m_complete || !m_connection)
        return true;
    QVector<TreeRow> page;
    // The last row held is the starting point. There is one, since m_complete is false only after
    // a full page.
    if (!readApplicantTree(*m_connection, m_all, &page, &m_rows.constLast(), PageSize)) {
        m_complete = true;
        ErrorADO(*m_connection, QStringLiteral("frmApplicant.Get_TreeviewApplicant"));
        return false;
    }
    m_complete = page.size() < PageSize;
    // No model signal is needed here: rowCount reports m_shown, which stays unchanged until
    // showUpTo.
    m_rows += page;
    return true;
}

// The rest of the tree at once.
bool ApplicantTreeModel::readAll()
{
    if (m_complete || !m_connection)
        return true;
    QVector<TreeRow> rows;
    // Set before the read, so that a refused read is reported once and not tried again by each
    // later search.
    m_complete = true;
    if (!readApplicantTree(*m_connection, m_all, &rows, m_rows.isEmpty() ? nullptr : &m_rows.constLast())) {
        ErrorADO(*m_connection, QStringLiteral("frmApplicant.Get_TreeviewApplicant"));
        return false;
    }
    // The rows the view holds stay where they are; the rest follow.
    const int shown = m_shown;
    beginResetModel();
    m_rows += rows;
    m_shown = qMin(qMax(shown, PageSize), nodeCount());
    endResetModel();
    return true;
}

QString ApplicantTreeModel::nodeText(int index) const
{
    return treeCaption(m_rows.at(index));
}

void ApplicantTreeModel::showUpTo(int index)
{
    if (index < m_shown)
        return;
    // Rounds up to whole pages: index 450 gives (450 / 200 + 1) * 200 = 600, or the node count if
    // that is smaller.
    const int last = qMin(nodeCount(), (index / PageSize + 1) * PageSize);
    beginInsertRows(QModelIndex(), m_shown, last - 1);
    m_shown = last;
    endInsertRows();
}

int ApplicantTreeModel::revealNode(qint32 id)
{
    // The first pass searches the rows already read; the second runs only after readAll has
    // fetched the rest.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < nodeCount(); ++i) {
            if (m_rows.at(i).id == id) {
                showUpTo(i);
                return i;
            }
        }
        if (m_complete || !readAll())
            break;
    }
    return -1;
}

int ApplicantTreeModel::revealMatch(const QString &typed)
{
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < nodeCount(); ++i) {
            if (jumpToMatches(nodeText(i), typed)) {
                showUpTo(i);
                return i;
            }
        }
        if (m_complete || !readAll())
            break;
    }
    return -1;
}

int ApplicantTreeModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_shown;
}

QVariant ApplicantTreeModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_shown)
        return {};
    const TreeRow &row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return treeCaption(row);
    case Qt::DecorationRole: {
        // Picture numbers start at 1, list positions at 0.
        const int picture = treeImage(row.status) - 1;
        return picture < m_images.size() ? QVariant(m_images.at(picture)) : QVariant();
    }
    case KeyRole:
        return treeKey(row.id);
    default:
        return {};
    }
}

bool ApplicantTreeModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && (m_shown < nodeCount() || !m_complete);
}

void ApplicantTreeModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    if (m_shown >= nodeCount() && !readNextPage())
        return;
    if (m_shown < nodeCount())
        showUpTo(m_shown);
}

}
