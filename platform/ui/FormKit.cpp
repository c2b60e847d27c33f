#include "platform/ui/FormKit.h"

#include "platform/ui/FormLayout.h"

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QShortcut>
#include <QWidget>

namespace FormKit {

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

void setMinimumChars(QWidget *widget, int chars)
{
    if (!widget)
        return;
    const QFontMetrics metrics(widget->font());
    widget->setMinimumWidth(metrics.averageCharWidth() * chars + 2 * metrics.horizontalAdvance(QLatin1Char(' ')));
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

void closeOnEscape(QWidget &form)
{
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), &form);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(escape, &QShortcut::activated, &form, [&form] { closeWindow(form); });
}

QMdiSubWindow *showMdiChild(QMdiArea &area, QWidget *form, ChildSize size)
{
    // Every frame keeps its window menu, whose Close answers Ctrl+F4.
    Qt::WindowFlags flags = Qt::SubWindow;
    if (size == ChildSize::Fixed)
        flags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                | Qt::WindowCloseButtonHint;
    if (size == ChildSize::Fixed)
        fixContentSize(*form);
    QMdiSubWindow *frame = area.addSubWindow(form, flags);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    setProgramIcon(*form);
    setProgramIcon(*frame);
    frame->resize(frame->sizeHint());
    frame->setMinimumSize(frame->sizeHint());
    if (size == ChildSize::Maximised) {
        frame->showMaximized();
    } else {
        Center_Form(*frame);
        frame->show();
    }
    area.setActiveSubWindow(frame);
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
