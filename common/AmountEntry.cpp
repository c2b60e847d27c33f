/*
 * Reads the text of amount boxes as money and turns a refusal into a message box that names the
 * field. The leave check runs the same read as a direct call, so both refuse alike, and the
 * field's name comes from the label tied to the box unless the caller passes one.
 */
#include "common/AmountEntry.h"

#include "common/DialogService.h"
#include "common/DisplayHelpers.h"
#include "platform/ui/LeaveCheck.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

namespace AmountEntry {

QString invalidText(const QString &field)
{
    const QString first = field.isEmpty() ? QStringLiteral("The amount as entered is invalid.")
                                          : QStringLiteral("The amount as entered in %1 is invalid.").arg(field);
    return first + QStringLiteral("\r\nPlease re-enter the amount.");
}

void showInvalid(QWidget *parent, const QString &field)
{
    Dialogs::message(invalidText(field), Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, QStringLiteral("Invalid Input"), 1,
                     parent);
}

bool aboveZero(Currency amount)
{
    // Rounding comes first, so 0.004 counts as 0.00 and is refused; when rounding yields no value,
    // the unrounded amount is compared.
    return amount.rounded(2).value_or(amount) > Currency();
}

QString notAboveZeroText(const QString &field)
{
    return QStringLiteral("The %1 must be greater than 0.00.\r\nPlease re-enter the amount.").arg(field);
}

QString fieldName(const QWidget *box)
{
    if (!box)
        return QString();
    for (const QLabel *label : box->window()->findChildren<QLabel *>()) {
        if (label->buddy() != box)
            continue;
        QString caption = label->text();
        // Removes an "&" only when no other "&" follows it, so "&Rent:" becomes "Rent:" and "R&&D"
        // becomes "R&D".
        caption.remove(QRegularExpression(QStringLiteral("&(?!&)")));
        caption = caption.trimmed();
        if (caption.endsWith(QLatin1Char(':')))
            caption.chop(1);
        return caption;
    }
    return QString();
}

std::optional<Currency> read(QLineEdit *box, const QString &field)
{
    if (!box)
        return std::nullopt;
    if (const auto amount = Remove_Commas(box->text()))
        return amount;
    showInvalid(box->window(), field.isEmpty() ? fieldName(box) : field);
    box->setFocus();
    box->selectAll();
    return std::nullopt;
}

void checkOnLeave(QLineEdit *box, std::function<void(Currency)> accepted)
{
    LeaveCheck::installEntry(box, [box, accepted] {
        const auto amount = read(box);
        if (amount && accepted)
            accepted(*amount);
        // Depends on the parse alone: a readable amount lets the user leave even when accepted is
        // empty.
        return amount.has_value();
    });
}

}
