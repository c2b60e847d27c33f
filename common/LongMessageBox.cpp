/*
 * Builds a message dialog whose text stands in a read-only pane that scrolls, with icon and
 * buttons like those of a message box. The constructor lays everything out and sizes the window
 * from its size hint, in which the pane's share is capped by the screen. Buttons, Escape and the
 * close box all end in done() with a button value, so exec() returns the same kind of number as
 * QMessageBox.
 */
#include "common/LongMessageBox.h"

#include "platform/ui/FormKit.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextBlock>
#include <QVBoxLayout>

namespace {

QStyle::StandardPixmap standardPixmap(QMessageBox::Icon icon)
{
    switch (icon) {
    case QMessageBox::Information: return QStyle::SP_MessageBoxInformation;
    case QMessageBox::Warning: return QStyle::SP_MessageBoxWarning;
    case QMessageBox::Critical: return QStyle::SP_MessageBoxCritical;
    case QMessageBox::Question: return QStyle::SP_MessageBoxQuestion;
    case QMessageBox::NoIcon: break;
    }
    // Stands for no picture; the constructor hides the label in that case.
    return QStyle::SP_CustomBase;
}

// The pane asks for room for every line, but for no more than a share of the screen: a long
// message scrolls instead of pushing the buttons off the screen.
class MessagePane : public QPlainTextEdit
{
public:
    explicit MessagePane(QWidget *parent) : QPlainTextEdit(parent) {}

    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        int widest = 0;
        // Lines are not wrapped, so one text block is one line on screen and the widest block sets
        // the width.
        for (QTextBlock line = document()->firstBlock(); line.isValid(); line = line.next())
            widest = qMax(widest, metrics.horizontalAdvance(line.text()));
        const int margins = 2 * (frameWidth() + qCeil(document()->documentMargin()));
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        // The scroll bar's thickness is added both ways, so that a bar in one direction does not
        // cover text and call up the other.
        QSize wanted(widest + margins + bar, document()->blockCount() * metrics.lineSpacing() + margins + bar);
        const QScreen *shown = screen() ? screen() : QGuiApplication::primaryScreen();
        if (shown) {
            // On an available area of 1920 by 1080 the pane asks for at most 1280 by 540.
            const QSize room = shown->availableGeometry().size();
            wanted = wanted.boundedTo(QSize(room.width() * 2 / 3, room.height() / 2));
        }
        // The minimum is applied last and so wins over the screen limit.
        return wanted.expandedTo(minimumSizeHint());
    }

    QSize minimumSizeHint() const override
    {
        const QFontMetrics metrics(font());
        return QSize(metrics.averageCharWidth() * 30, metrics.lineSpacing() * 4);
    }
};

}

LongMessageBox::LongMessageBox(QMessageBox::Icon icon, const QString &title, const QString &text,
                               const QList<QMessageBox::StandardButton> &buttons,
                               QMessageBox::StandardButton defaultButton, QMessageBox::StandardButton escapeButton,
                               QWidget *parent)
    : QDialog(parent), m_escape(escapeButton)
{
    setObjectName(QStringLiteral("LongMessageBox"));
    setWindowTitle(title);
    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("lblIcon"));
    const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    picture->setPixmap(style()->standardIcon(standardPixmap(icon), nullptr, this).pixmap(side, side));
    picture->setAlignment(Qt::AlignTop);
    picture->setVisible(icon != QMessageBox::NoIcon);

    m_text = new MessagePane(this);
    m_text->setObjectName(QStringLiteral("txtMessage"));
    // The system's messages break their lines with CR LF: one line each, never two.
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_text->setPlainText(lines);
    m_text->setReadOnly(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setTabChangesFocus(true);

    auto *box = new QDialogButtonBox(this);
    box->setObjectName(QStringLiteral("buttons"));
    for (QMessageBox::StandardButton b : buttons) {
        // Both classes give their standard buttons the same values, so the cast keeps the button.
        QPushButton *button = box->addButton(QDialogButtonBox::StandardButton(int(b)));
        button->setDefault(b == defaultButton);
        // Push buttons in a dialog are auto-default unless told otherwise, and one with the focus
        // would then take Enter from the chosen default.
        button->setAutoDefault(b == defaultButton);
        connect(button, &QPushButton::clicked, this, [this, b] { done(int(b)); });
        // Enter answers at once, as in a message box; Tab leads to the text.
        if (b == defaultButton)
            button->setFocus();
    }

    auto *row = new QHBoxLayout;
    row->addWidget(picture);
    row->addWidget(m_text, 1);
    auto *whole = new QVBoxLayout(this);
    whole->addLayout(row, 1);
    whole->addWidget(box);
    FormKit::setProgramIcon(*this);
    // Style and fonts must be settled before the size hint measures the text with them.
    ensurePolished();
    resize(sizeHint());
}

// QDialog's own reject() would end with 0, which toAnswer in the dialog service reads as Ok; a
// closed Yes/No box has to come back as No instead.
void LongMessageBox::reject()
{
    // Escape and the close box answer with the box's escape button, as a message box does.
    done(int(m_escape));
}
