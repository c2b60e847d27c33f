#include "platform/ui/FormKit.h"

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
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

void fixContentSize(QWidget &window)
{
    if (QLayout *layout = window.layout())
        layout->setSizeConstraint(QLayout::SetMinimumSize);
    window.adjustSize();
}

void setProgramIcon(QWidget &window)
{
    window.setWindowIcon(Icons::program());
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
