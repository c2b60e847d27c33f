#include "platform/ui/FormKit.h"

#include "platform/ui/FormLayout.h"
#include "platform/ui/FrontWindow.h"
#include "platform/ui/LeaveCheck.h"
#include "platform/ui/WindowKeys.h"
#include "platform/ui/ListGridKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QtMath>
#include <QFile>
#include <QFontMetrics>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTableWidget>
#include <QWidget>
#include <QWindow>

namespace FormKit {

namespace {

// A form whose content changes after it opened (the fields of another kind of document shown)
// takes its frame along: the frame is never smaller than the content (than the part that does
// not scroll, where it scrolls), so the buttons stay in sight. A fixed window follows its
// content both ways.
class FrameFollowsContent : public QObject
{
public:
    FrameFollowsContent(QWidget &form, QMdiSubWindow &frame, bool fixed)
        : QObject(&form), m_frame(&frame), m_fixed(fixed), m_scrolls(form.property(ScrollsContentProperty).toBool())
    {
        form.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The form's layout is worked out first, then the frame takes the size it asks for.
        if (event->type() == QEvent::LayoutRequest) {
            if (QLayout *layout = static_cast<QWidget *>(watched)->layout())
                layout->activate();
            fit();
        }
        return false;
    }

private:
    void fit()
    {
        if (!m_frame || m_frame->isMaximized() || m_frame->isMinimized())
            return;
        const QSize least = m_scrolls ? m_frame->minimumSizeHint() : m_frame->sizeHint();
        m_frame->setMinimumSize(least);
        const QSize size = m_fixed ? least : m_frame->size().expandedTo(least);
        if (size != m_frame->size())
            m_frame->resize(size);
    }

    QPointer<QMdiSubWindow> m_frame;
    bool m_fixed;
    bool m_scrolls;
};

// Asks for its content's whole size, so a window opens showing all of it where there is
// room, and takes much less when there is not.
class ContentScroller : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;

    QSize sizeHint() const override
    {
        if (!widget())
            return QScrollArea::sizeHint();
        const int frame = 2 * frameWidth();
        return widget()->sizeHint().expandedTo(widget()->minimumSizeHint()) + QSize(frame, frame);
    }
    QSize minimumSizeHint() const override
    {
        const int line = fontMetrics().height();
        return QSize(line * 16, line * 8).boundedTo(sizeHint());
    }
};

}

QScrollArea *scrollingPart(QLayout *content, QWidget *owner, const QString &name)
{
    auto *area = new ContentScroller(owner);
    area->setObjectName(name);
    if (owner)
        owner->setProperty(ScrollsContentProperty, true);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    auto *inside = new QWidget;
    inside->setObjectName(name + QStringLiteral("Content"));
    content->setContentsMargins(0, 0, 0, 0);
    inside->setLayout(content);
    area->setWidget(inside);
    return area;
}

QFormLayout *newForm(QWidget *owner)
{
    auto *form = new QFormLayout(owner);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setRowWrapPolicy(QFormLayout::DontWrapRows);
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return form;
}

QLabel *addRow(QFormLayout &form, const QString &caption, QWidget *field, const QString &labelName)
{
    auto *label = new QLabel(caption);
    if (!labelName.isEmpty())
        label->setObjectName(labelName);
    label->setBuddy(field);
    form.addRow(label, field);
    return label;
}

QLabel *addRow(QFormLayout &form, const QString &caption, std::initializer_list<QWidget *> fields,
               const QString &labelName)
{
    auto *label = new QLabel(caption);
    if (!labelName.isEmpty())
        label->setObjectName(labelName);
    if (fields.size() > 0)
        label->setBuddy(*fields.begin());
    form.addRow(label, line(fields));
    return label;
}

QHBoxLayout *line(std::initializer_list<QWidget *> widgets)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    for (QWidget *widget : widgets)
        row->addWidget(widget);
    return row;
}

QHBoxLayout *buttonRow(std::initializer_list<QWidget *> buttons, Align align)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    if (align != Align::Left)
        row->addStretch(1);
    for (QWidget *button : buttons)
        row->addWidget(button);
    if (align != Align::Right)
        row->addStretch(1);
    return row;
}

QGroupBox *group(const QString &title, QLayout *content, const QString &name, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    if (!name.isEmpty())
        box->setObjectName(name);
    box->setLayout(content);
    return box;
}

PagedGrid pagedGrid(QWidget *owner, const QString &gridName, const QString &barName, int minChars, int minRows)
{
    PagedGrid paged;
    paged.box = new QFrame(owner);
    paged.box->setObjectName(QStringLiteral("Shape1"));
    paged.box->setFrameShape(QFrame::Box);
    paged.grid = new QTableWidget(paged.box);
    grid::keepTypedKeysOut(*paged.grid);
    paged.grid->setObjectName(gridName);
    paged.grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    paged.grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    paged.grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    paged.grid->verticalHeader()->hide();
    paged.grid->verticalHeader()->setDefaultSectionSize(rowHeight(*paged.grid));
    setMinimumChars(paged.grid, minChars);
    paged.grid->setMinimumHeight(rowHeight(*paged.grid) * minRows);
    paged.bar = new QScrollBar(Qt::Vertical, paged.box);
    paged.bar->setObjectName(barName);
    auto *row = new QHBoxLayout(paged.box);
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(0);
    row->addWidget(paged.grid, 1);
    row->addWidget(paged.bar);
    return paged;
}

int rowHeight(const QWidget &widget)
{
    return widget.fontMetrics().height() + 4;
}

void setMinimumChars(QWidget *widget, int chars)
{
    if (!widget)
        return;
    const QFontMetrics metrics(widget->font());
    widget->setMinimumWidth(metrics.averageCharWidth() * chars + 2 * metrics.horizontalAdvance(QLatin1Char(' ')));
}

void setHeightInLines(QAbstractScrollArea *box, int lines)
{
    if (!box)
        return;
    // The style sets the frame when it polishes the box.
    box->ensurePolished();
    int line = box->fontMetrics().lineSpacing();
    int margins = 2 * box->frameWidth();
    if (qobject_cast<QAbstractItemView *>(box))
        line = rowHeight(*box);
    // A text box keeps its document margin above and below the lines, and its scroll bar
    // counts a margin and a pixel more at the bottom.
    if (auto *text = qobject_cast<QPlainTextEdit *>(box))
        margins += 3 * qCeil(text->document()->documentMargin()) + 1;
    box->setFixedHeight(lines * line + margins);
}

QFont scaledFont(const QFont &font, qreal factor)
{
    QFont scaled = font;
    if (font.pointSizeF() > 0)
        scaled.setPointSizeF(font.pointSizeF() * factor);
    else if (font.pixelSize() > 0)
        scaled.setPixelSize(qRound(font.pixelSize() * factor));
    return scaled;
}

void fixContentSize(QWidget &window)
{
    if (QLayout *layout = window.layout())
        layout->setSizeConstraint(QLayout::SetMinimumSize);
    // Polished first: the style and fonts of the children decide the hint. Not adjustSize(): it
    // caps a window at two thirds of the screen, which squeezes a large font's window below its hint.
    window.ensurePolished();
    window.resize(window.sizeHint());
}

void showInFront(QWidget &window, bool maximised)
{
    QWidget *owner = QApplication::activeWindow();
    if (owner == &window || (owner && window.isAncestorOf(owner)))
        owner = nullptr;
    if (!owner && window.parentWidget())
        owner = window.parentWidget()->window();
    if (!window.isVisible()) {
        window.ensurePolished();
        if (owner) {
            // The window manager keeps it above the window it belongs to.
            window.winId();
            if (QWindow *handle = window.windowHandle(); handle && owner->windowHandle())
                handle->setTransientParent(owner->windowHandle());
        }
        QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
        const QRect desktop = screen ? screen->availableGeometry() : QRect();
        const QRect over = owner ? owner->frameGeometry() : desktop;
        QRect placed(QPoint(), window.size());
        placed.moveCenter(over.center());
        if (desktop.isValid()) {
            placed.moveLeft(qMax(desktop.left(), qMin(placed.left(), desktop.right() + 1 - placed.width())));
            placed.moveTop(qMax(desktop.top(), qMin(placed.top(), desktop.bottom() + 1 - placed.height())));
        }
        window.move(placed.topLeft());
    }
    if (maximised)
        window.showMaximized();
    else
        window.show();
    window.raise();
    window.activateWindow();
}

void setProgramIcon(QWidget &window)
{
    window.setWindowIcon(Icons::program());
}

void closeWindow(QWidget &form)
{
    if (auto *frame = qobject_cast<QMdiSubWindow *>(form.parentWidget()))
        frame->close();
    else
        form.window()->close();
}

namespace {

// While a list or menu is open, Escape is its key: it closes that list only. A form's Escape
// shortcut would otherwise see the key through the list's owner, after the list had shut.
class EscapeClosesPopupsFirst : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::ShortcutOverride || !QApplication::activePopupWidget())
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier)
            return false;
        key->accept();
        return true;
    }
};

}

void closeOnEscape(QWidget &form)
{
    static QPointer<EscapeClosesPopupsFirst> popupsFirst;
    if (!popupsFirst) {
        popupsFirst = new EscapeClosesPopupsFirst(qApp);
        qApp->installEventFilter(popupsFirst);
    }
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), &form);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(escape, &QShortcut::activated, &form, [&form] { closeWindow(form); });
}

QMdiSubWindow *showMdiChild(QMdiArea &area, QWidget *form, ChildSize size)
{
    const QMenuBar *bar = area.window()->findChild<QMenuBar *>();
    WindowKeys::windowKeys(*form, bar ? WindowKeys::menuLetters(*bar) : QList<QKeySequence>(), true);
    // While the window in front is maximised every window opens maximised, as the area shows
    // it anyway; a fixed one then gets the frame of a maximised window, so it is drawn whole.
    if (size == ChildSize::Fixed)
        fixContentSize(*form);
    // The area need not be active (a command runs from a menu): any maximised window counts.
    for (const QMdiSubWindow *open : area.subWindowList()) {
        if (open->isMaximized() && open->isVisible())
            size = ChildSize::Maximised;
    }
    // Every frame keeps its window menu, whose Close answers Ctrl+F4.
    Qt::WindowFlags flags = Qt::SubWindow;
    if (size == ChildSize::Fixed)
        flags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                | Qt::WindowCloseButtonHint;
    LeaveCheck::trackFocus();
    // The area gives the field a form chose to start in the focus as it adds the frame, and
    // that makes the frame the active one while it is still hidden and without its size: over a
    // maximised window it then takes the maximised state but stays small. The field gets the
    // focus once the frame is shown.
    const QPointer<QWidget> first = form->focusWidget();
    if (first)
        first->clearFocus();
    QMdiSubWindow *frame = area.addSubWindow(form, flags);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    setProgramIcon(*form);
    setProgramIcon(*frame);
    // A window opens showing all of its content. One whose content scrolls opens no larger than
    // the workspace and can be made as small as its layout allows (a tile).
    QSize opening = frame->sizeHint();
    const QSize room = area.viewport()->size();
    const bool scrolls = size != ChildSize::Fixed && form->property(ScrollsContentProperty).toBool();
    if (scrolls && area.isVisible() && !room.isEmpty())
        opening = opening.boundedTo(room).expandedTo(frame->minimumSizeHint());
    frame->resize(opening);
    frame->setMinimumSize(scrolls ? frame->minimumSizeHint() : frame->sizeHint());
    new FrameFollowsContent(*form, *frame, size == ChildSize::Fixed);
    if (size == ChildSize::Maximised) {
        frame->showMaximized();
    } else {
        Center_Form(*frame);
        frame->show();
    }
    area.setActiveSubWindow(frame);
    if (first)
        first->setFocus();
    return frame;
}

}

namespace Icons {

QIcon themed(const QString &name)
{
    const QString bundled = QStringLiteral(":/tenmora/icons/%1.svg").arg(name);
    QIcon fallback;
    if (QFile::exists(bundled))
        fallback = QIcon(bundled);
    return QIcon::fromTheme(name, fallback);
}

QIcon program()
{
    static const QIcon icon(QStringLiteral(":/tenmora/icons/tenmora.svg"));
    return icon;
}

}
