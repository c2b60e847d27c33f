/*
 * Builds one row of controls per kind of number and keeps them in step with m_working, the entries
 * being edited, while m_loaded keeps a copy taken right after loading. The constructor loads,
 * fills the rows and only then clears the change flag. A key typed in a box passes eventFilter
 * first; the textChanged handlers then update m_working and the preview. OK validates the numbers,
 * looks for a conflict and saves, and the dialog stays open when a step fails. Boxes, entries and
 * the m_firstKey flags share the kind index k.
 */
#include "configure/frmAutoNum.h"

#include "common/DialogService.h"
#include "configure/TableDialogs.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/FormLayout.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

using namespace autonum;

namespace {
// Top to bottom on screen: credit notes stand between charges and payments.
const int ScreenOrder[KindCount] = {0, 1, 2, 3, 6, 4, 5};
}

frmAutoNum::frmAutoNum(data::Connection &connection, bool xpStyle, QWidget *parent)
    : QDialog(parent), m_connection(connection)
{
    setObjectName(QStringLiteral("frmAutoNum"));
    auto *layout = new QGridLayout(this);
    auto *lblnfo = new QLabel(QStringLiteral("Decide whether to use the auto numbering system. "
                                             "Customize the auto numbers if you wish."), this);
    lblnfo->setObjectName(QStringLiteral("lblnfo"));
    layout->addWidget(lblnfo, 0, 0, 1, 5);
    layout->addWidget(new QLabel(QStringLiteral("Use Auto Numbers"), this), 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("Prefix"), this), 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Next Number"), this), 1, 3);

    for (int line = 0; line < KindCount; ++line) {
        const int k = ScreenOrder[line];
        const QString n = QString::number(k);
        auto *caption = new QLabel(QString::fromLatin1(kind(k).caption), this);
        caption->setObjectName(QStringLiteral("lblAuto") + n);
        QFont bold = caption->font();
        bold.setPointSize(12);
        bold.setBold(true);
        caption->setFont(bold);
        chkUseAuto[k] = new QCheckBox(this);
        chkUseAuto[k]->setObjectName(QStringLiteral("chkUseAuto") + n);
        txtPrefix[k] = new QLineEdit(this);
        txtPrefix[k]->setObjectName(QStringLiteral("txtPrefix") + n);
        txtPrefix[k]->setMaxLength(PrefixLength);
        txtNumber[k] = new QLineEdit(this);
        txtNumber[k]->setObjectName(QStringLiteral("txtNumber") + n);
        txtNumber[k]->setMaxLength(NumberDigits);
        // Text pasted from the context menu would reach the box without a key press, and so
        // without the digit check in eventFilter.
        txtNumber[k]->setContextMenuPolicy(Qt::NoContextMenu);
        lblNext[k] = new QLabel(this);
        lblNext[k]->setObjectName(QStringLiteral("lblNext") + n);
        lblNext[k]->setFrameShape(QFrame::Box);
        lblNext[k]->setAutoFillBackground(true);
        FormKit::setMinimumChars(txtPrefix[k], PrefixLength + 2);
        FormKit::setMinimumChars(txtNumber[k], 11);
        FormKit::setMinimumChars(lblNext[k], PrefixLength + 11);
        layout->addWidget(caption, line + 2, 0);
        layout->addWidget(chkUseAuto[k], line + 2, 1, Qt::AlignHCenter);
        layout->addWidget(txtPrefix[k], line + 2, 2);
        layout->addWidget(txtNumber[k], line + 2, 3);
        layout->addWidget(lblNext[k], line + 2, 4);
        txtPrefix[k]->installEventFilter(this);
        txtNumber[k]->installEventFilter(this);

        // clicked, unlike toggled, is not sent by setChecked, so filling the row leaves the stored
        // flag as loaded until the user clicks.
        connect(chkUseAuto[k], &QCheckBox::clicked, this, [this, k](bool checked) {
            m_working[k].useFlag = checked ? 1 : 0;
            m_changed = true;
            applyRowLook(k);
        });
        connect(txtPrefix[k], &QLineEdit::textChanged, this, [this, k](const QString &text) {
            m_working[k].prefix = text.trimmed();
            m_changed = true;
            redrawPreview(k);
        });
        // Text that parseNumber refuses is held as 0 here, so m_working alone cannot show that the
        // entry was invalid; qvbOK_Click parses the box text again for that reason.
        connect(txtNumber[k], &QLineEdit::textChanged, this, [this, k](const QString &text) {
            m_working[k].number = parseNumber(text).value_or(0);
            m_changed = true;
            redrawPreview(k);
        });
    }

    qvbOK = new CommandButton(QStringLiteral("qvbOK"), QStringLiteral("O&K"), this);
    qvbCancel = new CommandButton(QStringLiteral("qvbCancel"), QStringLiteral("&Cancel"), this);
    layout->addLayout(FormKit::buttonRow({qvbOK, qvbCancel}), KindCount + 2, 0, 1, 5);
    connect(qvbOK, &QPushButton::clicked, this, &frmAutoNum::qvbOK_Click);
    connect(qvbCancel, &QPushButton::clicked, this, &QDialog::reject);

    tables::prepareDialog(*this, QStringLiteral("Automatic Numbering"), xpStyle, tables::Content::Fixed);

    load(m_connection, &m_working);
    // Taken before showEntries, whose setText calls write trimmed prefixes back into m_working;
    // m_loaded must keep the values as loaded for the conflict check and for save.
    m_loaded = m_working;
    showEntries();
    for (int k = 0; k < KindCount; ++k) {
        m_firstKey[k] = false;
        applyRowLook(k);
    }
    m_conflict = -1;
    // Filling the boxes has set this through the textChanged handlers. Left true, OK on an
    // untouched dialog would go on to check and save.
    m_changed = false;
    // Sized to what it now shows (adjustSize would cap a window at two thirds of the screen).
    resize(sizeHint());
}

void frmAutoNum::showEntries()
{
    // Each setText below can change m_working through the textChanged handlers, so the values are
    // read from a copy. redrawPreview is still called for each row because setText sends no signal
    // when the text stays the same, as with an empty prefix.
    const Entries shown = m_working;
    for (int k = 0; k < KindCount; ++k) {
        chkUseAuto[k]->setChecked(shown[k].useFlag == 1);
        txtPrefix[k]->setText(shown[k].prefix);
        txtNumber[k]->setText(QString::number(shown[k].number));
        redrawPreview(k);
    }
}

void frmAutoNum::applyRowLook(int k)
{
    const bool on = chkUseAuto[k]->isChecked();
    txtPrefix[k]->setEnabled(on);
    txtNumber[k]->setEnabled(on);
    QPalette palette = lblNext[k]->palette();
    palette.setColor(QPalette::Window, this->palette().color(on ? QPalette::Base : QPalette::Button));
    lblNext[k]->setPalette(palette);
}

void frmAutoNum::redrawPreview(int k)
{
    lblNext[k]->setText(preview(m_working[k].prefix, m_working[k].number));
}

// Gives the row whose box this is, or -1 when the object is not in the array. eventFilter asks
// once per column, so the result also tells a prefix box from a number box.
int frmAutoNum::kindOf(QObject *box, QLineEdit *const (&boxes)[KindCount]) const
{
    for (int k = 0; k < KindCount; ++k) {
        if (boxes[k] == box)
            return k;
    }
    return -1;
}

bool frmAutoNum::eventFilter(QObject *watched, QEvent *event)
{
    const int prefixKind = kindOf(watched, txtPrefix);
    const int numberKind = kindOf(watched, txtNumber);
    const int k = prefixKind >= 0 ? prefixKind : numberKind;
    if (k < 0)
        return QDialog::eventFilter(watched, event);
    auto *box = static_cast<QLineEdit *>(watched);

    if (event->type() == QEvent::FocusIn) {
        // The two boxes of a row share this flag. It is set again whenever either gains focus, so
        // the next accepted character replaces the old content.
        m_firstKey[k] = true;
        HighlightText(box);
    } else if (event->type() == QEvent::FocusOut && numberKind >= 0) {
        // Setting the text also runs the textChanged handler, so m_working and the preview follow
        // to 0.
        if (box->text().isEmpty())
            box->setText(QStringLiteral("0"));
    } else if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        const bool producesCharacter = !text.isEmpty() || key->key() == Qt::Key_Backspace;
        // Keys without text, such as the arrows, go on to the box and leave m_firstKey set.
        if (!producesCharacter)
            return false;
        if (prefixKind >= 0) {
            if (m_firstKey[k]) {
                box->clear();
                m_firstKey[k] = false;
            }
            return false;
        }
        if (key->key() == Qt::Key_Backspace)
            return false;
        // One plain ASCII digit is accepted; returning true for other text swallows the key before
        // the box sees it.
        const bool digit = text.size() == 1 && text[0] >= QLatin1Char('0') && text[0] <= QLatin1Char('9')
                           && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (!digit)
            return true;
        if (m_firstKey[k]) {
            box->clear();
            m_firstKey[k] = false;
        }
        // A digit that would take the number past 32 bits is refused as typed.
        QString after = box->text();
        // Works out the text as the box would have it: the digit replaces the selection or goes in
        // at the cursor. In 214748364 a final 8 would give 2147483648, one past the upper limit,
        // so the key is swallowed.
        const int start = box->hasSelectedText() ? box->selectionStart() : box->cursorPosition();
        after.replace(start, box->selectedText().size(), text);
        return !parseNumber(after).has_value();
    }
    return QDialog::eventFilter(watched, event);
}

void frmAutoNum::qvbOK_Click()
{
    if (!m_changed) {
        accept();
        return;
    }
    for (int k = 0; k < KindCount; ++k) {
        if (!parseNumber(txtNumber[k]->text())) {
            Dialogs::message(QStringLiteral("The next number must be a whole number from 0 to 2147483647."),
                             Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, QStringLiteral("Invalid Input"), 1, this);
            txtNumber[k]->setFocus();
            HighlightText(txtNumber[k]);
            return;
        }
    }
    m_conflict = findConflict(m_working, m_loaded);
    if (m_conflict >= 0) {
        const int k = m_conflict;
        Dialogs::message(conflictText(k, m_loaded[k].number), Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation,
                         ConflictTitle, 1, this);
        // Only the number goes back to its loaded value; the prefix stays as typed. The
        // textChanged handler carries the number into m_working, so the next OK compares the
        // restored value.
        txtNumber[k]->setText(QString::number(m_loaded[k].number));
        txtNumber[k]->setFocus();
        HighlightText(txtNumber[k]);
        return;
    }
    // A failed save keeps the dialog open with what was typed.
    if (save(m_connection, m_working, m_loaded))
        accept();
}
