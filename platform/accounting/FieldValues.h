#pragma once

#include "platform/accounting/ViewDefinitions.h"

#include <QDate>
#include <QVariant>

namespace accounting {

// Turns a value handed to a field into the form the ledger stores (texts, whole numbers,
// amounts as ten-thousandths, dates as ISO text); false with the reason when it does not fit.
bool toStored(const FieldDef &field, const QVariant &value, QVariant &stored, QString &why);

// What a field's value reads as: text, number, amount text, date (null when unset) or true/false.
QVariant toPublic(const FieldDef &field, const QVariant &stored);

// A date as the ledger stores it (yyyy-MM-dd), and back; an invalid date when the text is not one.
QString storedDate(const QDate &date);
QDate dateOfStored(const QString &text);

// Exact decimal text to ten-thousandths: optional sign, digits, at most four decimals.
bool parseAmount(const QString &text, qint64 &raw);
QString formatAmount(qint64 raw);

// True when the text can be a code or document number: letters, digits and - _ . / #, no blanks,
// quotes or wildcards. Codes typed or stored elsewhere are checked with it before a lookup.
bool isCodeText(const QString &text);

// A value that reaches toStored already as ten-thousandths (so no floating point is involved).
struct RawAmount
{
    qint64 raw = 0;
};

}

Q_DECLARE_METATYPE(accounting::RawAmount)
