#include "program/documents/ListGrid.h"

#include "program/documents/DocumentScreens.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QTimer>

namespace documents {

QTableWidget *newListGrid(const QString &name, QWidget *parent)
{
    auto *grid = new QTableWidget(parent);
    grid->setObjectName(name);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setWordWrap(false);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    const QFontMetrics metrics(grid->font());
    grid->setMinimumSize(metrics.averageCharWidth() * 90, metrics.height() * 14);
    return grid;
}

void applyGridFormat(QTableWidget &grid, const QVector<GridColumnFormat> &columns)
{
    grid.clearContents();
    grid.setColumnCount(columns.size());
    const QFontMetrics captions(grid.horizontalHeader()->font());
    const QFontMetrics cells(grid.font());
    for (int c = 0; c < columns.size(); ++c) {
        auto *header = new QTableWidgetItem(columns[c].header);
        header->setTextAlignment(columns[c].alignment | Qt::AlignVCenter);
        grid.setHorizontalHeaderItem(c, header);
        // As wide as the header with its blanks in the grid's font, never narrower than the caption.
        grid.setColumnWidth(c, qMax(cells.horizontalAdvance(columns[c].widthText),
                                    captions.horizontalAdvance(columns[c].header) + 2 * captions.averageCharWidth()));
    }
}

void writeGridRow(QTableWidget &grid, int row, const QStringList &cells, const QVector<GridColumnFormat> &columns,
                  std::initializer_list<std::pair<int, bool>> pictures)
{
    for (int c = 0; c < cells.size() && c < columns.size(); ++c) {
        auto *item = new QTableWidgetItem(cells[c]);
        item->setTextAlignment(columns[c].alignment | Qt::AlignVCenter);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        grid.setItem(row, c, item);
    }
    for (const auto &[column, set] : pictures)
        grid.setItem(row, column, gridPicture(set));
}

bool gridPictureSet(const QTableWidget &grid, int row, int column)
{
    const QTableWidgetItem *item = grid.item(row, column);
    return item && item->data(Qt::UserRole).toBool();
}

void ListRest::schedule(QObject *context, std::function<void()> read)
{
    cancel();
    m_read = std::move(read);
    // A short timer rather than a queued call: the first rows' paint, posted as the window
    // shows, runs before it.
    QTimer::singleShot(10, context, [this, generation = m_generation] {
        if (generation == m_generation)
            finish();
    });
}

void ListRest::cancel()
{
    m_read = nullptr;
    ++m_generation;
}

void ListRest::finish()
{
    std::function<void()> read = std::move(m_read);
    cancel();
    if (read)
        read();
}

}
