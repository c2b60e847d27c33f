#include "program/applicants/ApplicantTreeModel.h"

#include "program/applicants/ApplicantScreenRules.h"

namespace applicants {

ApplicantTreeModel::ApplicantTreeModel(QObject *parent) : QAbstractListModel(parent) {}

void ApplicantTreeModel::setRows(QVector<TreeRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_shown = qMin(PageSize, nodeCount());
    endResetModel();
}

QString ApplicantTreeModel::nodeText(int index) const
{
    return treeCaption(m_rows.at(index));
}

void ApplicantTreeModel::showUpTo(int index)
{
    if (index < m_shown)
        return;
    const int last = qMin(nodeCount(), (index / PageSize + 1) * PageSize);
    beginInsertRows(QModelIndex(), m_shown, last - 1);
    m_shown = last;
    endInsertRows();
}

int ApplicantTreeModel::revealNode(qint32 id)
{
    for (int i = 0; i < nodeCount(); ++i) {
        if (m_rows.at(i).id == id) {
            showUpTo(i);
            return i;
        }
    }
    return -1;
}

int ApplicantTreeModel::revealMatch(const QString &typed)
{
    for (int i = 0; i < nodeCount(); ++i) {
        if (jumpToMatches(nodeText(i), typed)) {
            showUpTo(i);
            return i;
        }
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
    return !parent.isValid() && m_shown < nodeCount();
}

void ApplicantTreeModel::fetchMore(const QModelIndex &parent)
{
    if (canFetchMore(parent))
        showUpTo(m_shown);
}

}
