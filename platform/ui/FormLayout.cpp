/*
 * Turns the units, colours and placement rules of the screen descriptions into Qt terms, and lays
 * floating editors over grid cells. Window placement is worked out on plain sizes in
 * centerPlacement and applied by the two Center_Form functions. For the editors, currentCellRect
 * gives the cell in the coordinates of the editor's parent and placeOver shows the editor there,
 * so the editor must have its parent before it is positioned.
 */
#include "platform/ui/FormLayout.h"

#include "platform/ui/CommandButton.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPalette>
#include <QTableWidget>

int twipsToPixels(int twips)
{
    // Divided as a double so that the result rounds: 100 twips give 6.67 and so 7 pixels, where
    // integer division would give 6.
    return qRound(static_cast<double>(twips) / TwipsPerPixel);
}

QColor vbColour(quint32 value)
{
    // The top bit marks a system colour and the low byte is its number: 0x8000000F is number 15,
    // the button face. Numbers without a case fall back to the window colour.
    if (value & 0x80000000u) {
        const QPalette palette = QApplication::palette();
        switch (value & 0xFFu) {
        case 5: return palette.color(QPalette::Base);        // window background
        case 8: return palette.color(QPalette::WindowText);
        case 15: return palette.color(QPalette::Button);     // button face
        case 18: return palette.color(QPalette::ButtonText);
        default: return palette.color(QPalette::Window);
        }
    }
    // Red is in the lowest byte, the reverse of the usual RGB order: 0x7BDCF9 becomes red 0xF9,
    // green 0xDC, blue 0x7B.
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

QColor floaterColour()
{
    return vbColour(FloaterBackColour);
}

FormPlacement centerPlacement(const QSize &form, const QSize &clientArea)
{
    FormPlacement placement;
    const bool fillsWidth = form.width() >= clientArea.width();
    const bool fillsHeight = form.height() >= clientArea.height();
    // Each direction is judged alone: a 400x300 form in a 1000x300 area goes to 300,0 and is not
    // maximised. A form larger than the area starts at 0, never at a negative position that would
    // hide its title bar.
    placement.topLeft.setX(fillsWidth ? 0 : (clientArea.width() - form.width()) / 2);
    placement.topLeft.setY(fillsHeight ? 0 : (clientArea.height() - form.height()) / 2);
    // Judged on the sizes, not on a zero position: a window one pixel smaller than the
    // client area also lands at 0,0 and must not open maximised.
    placement.maximise = fillsWidth && fillsHeight;
    return placement;
}

void Center_Form(QWidget &form, const QSize &clientArea)
{
    // The size is taken as it stands now, frame included, so a caller must resize the form before
    // centring it.
    const FormPlacement placement = centerPlacement(form.frameGeometry().size(), clientArea);
    form.move(placement.topLeft);
    if (placement.maximise)
        form.setWindowState(form.windowState() | Qt::WindowMaximized);
}

void Center_Form(QWidget &form)
{
    // Accepts either the MDI frame itself or the form directly inside it; in both cases it is the
    // frame that moves.
    auto *sub = qobject_cast<QMdiSubWindow *>(&form);
    if (!sub)
        sub = qobject_cast<QMdiSubWindow *>(form.parentWidget());
    if (!sub || !sub->mdiArea())
        return;
    Center_Form(*sub, sub->mdiArea()->viewport()->size());
}

int visualStyleButtonType(int type)
{
    switch (type) {
    case CommandButton::Command: return CommandButton::CommandXP;
    case CommandButton::Finder: return CommandButton::FinderXP;
    default: return type;
    }
}

void Set_Buttons(QWidget &window, bool xpStyle)
{
    if (!xpStyle)
        return;
    const auto buttons = window.findChildren<CommandButton *>();
    for (CommandButton *button : buttons) {
        // Read before the type is replaced, because the mouse-over colour goes only to buttons
        // designed as Command. A second call finds the converted types, which
        // visualStyleButtonType returns unchanged.
        const int designed = button->buttonType();
        button->setButtonType(visualStyleButtonType(designed));
        if (designed == CommandButton::Command)
            button->setMouseOver(vbColour(0x80000012u));
    }
}

QRect currentCellRect(const QTableWidget &grid, const QWidget *target)
{
    const QModelIndex index = grid.currentIndex();
    if (!index.isValid() || !target)
        return {};
    const QRect cell = grid.visualRect(index);
    const QWidget *viewport = grid.viewport();
    // The grid may sit in a tab or frame that the editor is not in; map through the window.
    const QPoint topLeft = target->isAncestorOf(viewport) || target == viewport
        ? viewport->mapTo(target, cell.topLeft())
        : target->mapFromGlobal(viewport->mapToGlobal(cell.topLeft()));
    return QRect(topLeft, cell.size());
}

namespace {

void placeOver(QWidget &editor, const QRect &rect)
{
    editor.setGeometry(rect);
    editor.raise();
    editor.show();
    if (editor.isEnabled())
        editor.setFocus(Qt::OtherFocusReason);
}

}

void Position_EditBox(QTableWidget &grid, QLineEdit &editBox)
{
    const QRect rect = currentCellRect(grid, editBox.parentWidget());
    if (rect.isNull())
        return;
    const QTableWidgetItem *item = grid.currentItem();
    // A cell without an item clears the box, which would otherwise still show the text of the cell
    // edited before.
    editBox.setText(item ? item->text() : QString());
    placeOver(editBox, rect);
}

void Position_ComboBox(QTableWidget &grid, QComboBox &comboBox)
{
    // A combo box's closed height is its widget height, so the cell's rectangle suffices.
    const QRect rect = currentCellRect(grid, comboBox.parentWidget());
    if (!rect.isNull())
        placeOver(comboBox, rect);
}

void HighlightText(QLineEdit *field)
{
    if (field && !field->text().isEmpty())
        field->setSelection(0, static_cast<int>(field->text().size()));
}

void HighlightText(QAbstractSpinBox *field)
{
    if (field)
        field->selectAll();
}

void HighlightText(QComboBox *field)
{
    // A combo box that is not editable has no line edit; the null pointer is then ignored by the
    // overload for line edits.
    if (field)
        HighlightText(field->lineEdit());
}
