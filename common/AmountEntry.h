#pragma once

#include "platform/types/Currency.h"

#include <QString>

#include <functional>
#include <optional>

class QLineEdit;
class QWidget;

// Amount boxes all read what was typed with the one amount parser (Remove_Commas) and refuse
// what it cannot read when the box is left, naming the field, instead of reading a part of it.
namespace AmountEntry {

// The "Invalid Input" box's text for an amount the parser cannot read, naming the field when
// one is given.
QString invalidText(const QString &field = QString());
// That box itself, titled "Invalid Input", over `parent`.
void showInvalid(QWidget *parent, const QString &field = QString());

// What shows as 0.00 or less is no amount to charge: a rent period, a charge or a credit note
// must be above it. The refusal names the field; its box is titled NotAboveZeroTitle.
bool aboveZero(Currency amount);
QString notAboveZeroText(const QString &field);
inline const QString NotAboveZeroTitle = QStringLiteral("Invalid Amount");

// The caption a box is known by: the text of the label whose buddy it is, without its "&" and
// closing ":"; empty when no label names it.
QString fieldName(const QWidget *box);

// The box's amount (blank is 0). Text that is not an amount shows the "Invalid Input" box
// naming the field (fieldName when none is given), selects the text and keeps the focus in
// the box, and gives no value.
std::optional<Currency> read(QLineEdit *box, const QString &field = QString());

// Reads the box whenever the user leaves it for another control of its window (a leave
// check): a refused text keeps the focus in the box; a read amount goes to `accepted`.
void checkOnLeave(QLineEdit *box, std::function<void(Currency)> accepted = {});

}
