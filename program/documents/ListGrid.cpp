#include "program/documents/ListGrid.h"

#include "program/documents/DocumentScreens.h"
#include "platform/ui/ListGridKeys.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCache>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIcon>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace documents {

namespace {

// A cell's text as laid out for a width, an alignment and a direction.
struct CellTextKey
{
    QString text;
    int width = 0;
    int flow = 0;
    bool operator==(const CellTextKey &other) const
    {
        return width == other.width && flow == other.flow && text == other.text;
    }
};

size_t qHash(const CellTextKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.text, key.width, key.flow);
}

// The line drawn, the size the style aligns it by (the whole text's), and whether it was cut
// short with "…".
struct CellText
{
    QTextLayout shown;
    QSize box;
    bool elided = false;
};

// A list grid's text cells drawn as the style draws them, each text laid out once: the style
// lays a cell's text out three times a paint (its size, its eliding, its drawing), most of what
// a screenful of a list costs, and again at every paint. The panel comes from the style; the
// text sits inside the style's margins in the column's alignment and ends in "…" only when it
// does not fit; a picture sits where the style puts it, an empty one draws nothing. The focused
// cell and text of more than one line are left to the style.
class ListCellDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QVariant display = index.data(Qt::DisplayRole);
        const QString text = display.toString();
        // A cell holds text or a picture, never both.
        const QVariant picture = text.isEmpty() ? index.data(Qt::DecorationRole) : QVariant();
        const QIcon icon = picture.value<QIcon>();
        if ((option.state & QStyle::State_HasFocus) || (option.features & QStyleOptionViewItem::WrapText)
            || text.contains(QLatin1Char('\n')) || (!picture.isNull() && picture.userType() != QMetaType::QIcon)) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem opt = option;
        opt.index = index;
        const QVariant alignment = index.data(Qt::TextAlignmentRole);
        if (alignment.isValid())
            opt.displayAlignment = Qt::Alignment(alignment.toInt());
        if (display.isValid()) {
            opt.features |= QStyleOptionViewItem::HasDisplay;
            opt.text = text;
        }
        const QWidget *widget = option.widget;
        const QStyle *style = widget ? widget->style() : QApplication::style();
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        if (!icon.isNull()) {
            drawPicture(painter, opt, icon, margin, style);
            return;
        }
        const QRect textRect = opt.rect.adjusted(margin, 0, -margin, 0);
        const CellText *laidOut = text.isEmpty() ? nullptr : cellText(opt, textRect.width());
        if (!text.isEmpty() && !laidOut) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
        if (!laidOut)
            return;
        QPalette::ColorGroup group = (opt.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
        if (group == QPalette::Normal && !(opt.state & QStyle::State_Active))
            group = QPalette::Inactive;
        const QPen pen = painter->pen();
        painter->setPen(opt.palette.color(group, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text));
        const QRect lineRect = QStyle::alignedRect(Qt::LayoutDirectionAuto, opt.displayAlignment, laidOut->box, textRect);
        const QPointF position(textRect.x(), lineRect.top());
        // Cut to the cell as the style cuts: a shortened text, or one taller than the row.
        if (laidOut->elided || laidOut->box.height() > textRect.height()) {
            painter->save();
            painter->setClipRect(opt.rect);
            laidOut->shown.draw(painter, position);
            painter->restore();
        } else {
            laidOut->shown.draw(painter, position);
        }
        painter->setPen(pen);
    }

private:
    // The cell's text laid out on one line, kept for the next paint; none when it takes more.
    const CellText *cellText(const QStyleOptionViewItem &opt, int width) const
    {
        if (opt.font != m_font) {
            m_laidOut.clear();
            m_font = opt.font;
        }
        const CellTextKey key{opt.text, width, int(opt.displayAlignment) | (int(opt.direction) << 16)};
        if (const CellText *known = m_laidOut.object(key))
            return known;
        QTextOption textOption;
        textOption.setWrapMode(QTextOption::ManualWrap);
        textOption.setTextDirection(opt.direction);
        textOption.setAlignment(QStyle::visualAlignment(opt.direction, opt.displayAlignment));
        auto laidOut = std::make_unique<CellText>();
        if (!layOutLine(&laidOut->shown, opt.text, opt.font, textOption, width))
            return nullptr;
        laidOut->box = laidOut->shown.boundingRect().size().toSize();
        if (laidOut->shown.lineAt(0).naturalTextWidth() > width) {
            laidOut->elided = true;
            layOutLine(&laidOut->shown, QFontMetrics(opt.font).elidedText(opt.text, opt.textElideMode, width), opt.font,
                       textOption, width);
        }
        CellText *kept = laidOut.get();
        m_laidOut.insert(key, laidOut.release());
        return kept;
    }

    // A picture cell as the style draws it: the panel, and the picture at the cell's leading
    // edge inside the text margins, at most its own size.
    static void drawPicture(QPainter *painter, QStyleOptionViewItem &opt, const QIcon &icon, int margin, const QStyle *style)
    {
        const QIcon::Mode mode = !(opt.state & QStyle::State_Enabled) ? QIcon::Disabled
            : (opt.state & QStyle::State_Selected)                   ? QIcon::Selected
                                                                     : QIcon::Normal;
        const QIcon::State state = (opt.state & QStyle::State_Open) ? QIcon::On : QIcon::Off;
        opt.features |= QStyleOptionViewItem::HasDecoration;
        opt.icon = icon;
        opt.decorationSize = opt.decorationSize.boundedTo(icon.actualSize(opt.decorationSize, mode, state));
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, opt.widget);
        const int width = opt.decorationSize.width() + 2 * margin;
        const QRect place(opt.direction == Qt::RightToLeft ? opt.rect.right() + 1 - width : opt.rect.left(), opt.rect.top(),
                          width, opt.rect.height());
        const QRect shown = QStyle::alignedRect(opt.direction, opt.decorationAlignment, opt.decorationSize, place);
        const bool clip = !opt.rect.contains(shown);
        if (clip) {
            painter->save();
            painter->setClipRect(opt.rect);
        }
        icon.paint(painter, shown, opt.decorationAlignment, mode, state);
        if (clip)
            painter->restore();
    }

    // The text on one line as wide as the cell, its glyphs kept for drawing; false when it
    // takes more than one line.
    static bool layOutLine(QTextLayout *layout, const QString &text, const QFont &font, const QTextOption &option, int width)
    {
        layout->setText(text);
        layout->setFont(font);
        layout->setTextOption(option);
        layout->setCacheEnabled(true);
        layout->beginLayout();
        QTextLine line = layout->createLine();
        if (line.isValid()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, 0));
        }
        const bool one = line.isValid() && !layout->createLine().isValid();
        layout->endLayout();
        return one;
    }

    // Several screenfuls of cells: scrolling back and choosing rows draws from here.
    mutable QCache<CellTextKey, CellText> m_laidOut{4000};
    mutable QFont m_font;
};

// Rows a list appends below the rows shown change the scroll bar, not what the grid shows: the
// grid lays them out without drawing its rows again. Its model resets, changes rows in place
// and appends, nothing else; a reset, a change or rows appended into view before the layout
// draw everything.
class ListTableView : public QTableView
{
public:
    using QTableView::QTableView;

    void doItemsLayout() override
    {
        const bool skip = m_appendedBelow && !m_mustDraw;
        m_appendedBelow = false;
        m_mustDraw = false;
        if (skip) {
            updateGeometries();
            return;
        }
        QTableView::doItemsLayout();
    }

protected:
    void reset() override
    {
        m_mustDraw = true;
        QTableView::reset();
    }

    // While a layout is pending the view leaves changed cells to it, so it must draw them.
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles) override
    {
        m_mustDraw = true;
        QTableView::dataChanged(topLeft, bottomRight, roles);
    }

    void rowsInserted(const QModelIndex &parent, int start, int end) override
    {
        QTableView::rowsInserted(parent, start, end);
        const int lastShown = rowAt(viewport()->height() - 1);
        if (lastShown >= 0 && start > lastShown)
            m_appendedBelow = true;
        else
            m_mustDraw = true;
    }

private:
    bool m_mustDraw = false;
    bool m_appendedBelow = false;
};

}

ListModel::ListModel(QVector<GridColumnFormat> columns, QVector<int> pictureColumns, QObject *parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns)), m_pictureColumns(std::move(pictureColumns))
{
}

void ListModel::setSource(Cells cells, Picture picture)
{
    beginResetModel();
    m_cells = std::move(cells);
    m_picture = std::move(picture);
    m_cachedRecord = -1;
    endResetModel();
}

void ListModel::setRecords(int records, int rows)
{
    beginResetModel();
    m_records = records;
    m_rows = qMax(records, rows);
    m_cachedRecord = -1;
    endResetModel();
}

void ListModel::appendRecords(int records)
{
    m_cachedRecord = -1;
    if (records <= m_rows) {
        // Blank rows below the records take the new ones.
        const int first = m_records;
        m_records = records;
        if (records > first)
            Q_EMIT dataChanged(index(first, 0), index(records - 1, columnCount() - 1));
        return;
    }
    const int oldRecords = m_records;
    if (m_rows > oldRecords)
        Q_EMIT dataChanged(index(oldRecords, 0), index(m_rows - 1, columnCount() - 1));
    beginInsertRows(QModelIndex(), m_rows, records - 1);
    m_records = records;
    m_rows = records;
    endInsertRows();
}

void ListModel::recordChanged(int record)
{
    if (record < 0 || record >= m_records)
        return;
    if (record == m_cachedRecord)
        m_cachedRecord = -1;
    Q_EMIT dataChanged(index(record, 0), index(record, columnCount() - 1));
}

int ListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int ListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

const QStringList &ListModel::cellsOf(int record) const
{
    if (record != m_cachedRecord) {
        m_cached = m_cells ? m_cells(record) : QStringList();
        m_cachedRecord = record;
    }
    return m_cached;
}

QVariant ListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows || index.column() >= m_columns.size())
        return {};
    const int column = index.column();
    const bool picture = m_pictureColumns.contains(column);
    if (role == Qt::TextAlignmentRole)
        return static_cast<int>(picture ? Qt::Alignment(Qt::AlignCenter) : m_columns[column].alignment | Qt::AlignVCenter);
    // Blank rows hold nothing, not even an empty box.
    const int record = index.row();
    if (record >= m_records)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return picture ? QString() : cellsOf(record).value(column);
    case Qt::DecorationRole:
        return picture && m_picture ? QVariant(gridPictureIcon(m_picture(record, column))) : QVariant();
    case Qt::UserRole:
        return picture && m_picture ? QVariant(m_picture(record, column)) : QVariant();
    default:
        return {};
    }
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_columns[section].header;
    if (role == Qt::TextAlignmentRole)
        return static_cast<int>(m_columns[section].alignment | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags ListModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

QTableView *newListGrid(const QString &name, ListModel *model, const QVector<GridColumnFormat> &columns,
                        QWidget *parent)
{
    auto *grid = new ListTableView(parent);
    grid::keepTypedKeysOut(*grid);
    grid->setObjectName(name);
    grid->setModel(model);
    grid->setItemDelegate(new ListCellDelegate(grid));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setWordWrap(false);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    const QFontMetrics metrics(grid->font());
    grid->setMinimumSize(metrics.averageCharWidth() * 90, metrics.height() * 14);
    const QFontMetrics captions(grid->horizontalHeader()->font());
    for (int c = 0; c < columns.size(); ++c) {
        // As wide as the header with its blanks in the grid's font, never narrower than the caption.
        grid->setColumnWidth(c, qMax(metrics.horizontalAdvance(columns[c].widthText),
                                     captions.horizontalAdvance(columns[c].header) + 2 * captions.averageCharWidth()));
    }
    return grid;
}

QString gridText(const QTableView &grid, int row, int column)
{
    return grid.model()->index(row, column).data().toString();
}

bool gridPictureSet(const QTableView &grid, int row, int column)
{
    return grid.model()->index(row, column).data(Qt::UserRole).toBool();
}

int gridRowCount(const QTableView &grid)
{
    return grid.model()->rowCount();
}

void setCurrentRowInPlace(QTableView &grid, const QModelIndex &index)
{
    // The view follows the current row only when told to; keys and clicks still move it.
    const bool follow = grid.hasAutoScroll();
    grid.setAutoScroll(false);
    grid.setCurrentIndex(index);
    grid.setAutoScroll(follow);
}

namespace {

// Calls back once the grid's rows have been painted and shown: from the event loop after the
// viewport's next paint, never during it.
class AfterPaint : public QObject
{
public:
    AfterPaint(QWidget *viewport, std::function<void()> then) : QObject(viewport), m_then(std::move(then))
    {
        viewport->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parent() && event->type() == QEvent::Paint) {
            parent()->removeEventFilter(this);
            QMetaObject::invokeMethod(parent(), std::move(m_then), Qt::QueuedConnection);
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> m_then;
};

}

void ListRest::schedule(QAbstractScrollArea *grid, std::function<void()> read)
{
    cancel();
    m_read = std::move(read);
    const auto readRest = [this, generation = m_generation] {
        if (generation == m_generation)
            finish();
    };
    // Read once the first rows are on the screen. A grid nothing paints (a window not shown)
    // reads it after a short while, later than the paint posted as a window shows.
    m_afterPaint = new AfterPaint(grid->viewport(), readRest);
    QTimer::singleShot(10, grid, readRest);
}

void ListRest::cancel()
{
    delete m_afterPaint.data();
    m_read = nullptr;
    ++m_generation;
}

void ListRest::freeLater(QObject *context, std::function<void()> free)
{
    m_frees.append(std::move(free));
    QTimer::singleShot(10, context, [this] { freeNow(); });
}

void ListRest::freeNow()
{
    const QVector<std::function<void()>> frees = std::exchange(m_frees, {});
    for (const std::function<void()> &free : frees)
        free();
}

void ListRest::finish()
{
    freeNow();
    std::function<void()> read = std::move(m_read);
    cancel();
    if (read)
        read();
}

}
