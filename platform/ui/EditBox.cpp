/*
 * Restricts and reads what is typed into an entry box according to its edit type. Changing the
 * type or the decimals builds a new validator, which the line edit consults as the text is edited:
 * Invalid refuses the change, Intermediate lets unfinished or wrong text stand, and Acceptable
 * marks a complete entry. isAcceptable() puts the same question to the finished text, so typing
 * and the final check share one set of patterns. Dates and times are judged by the same parse
 * functions that date() and time() use.
 */
#include "platform/ui/EditBox.h"

#include "platform/types/TypedAmount.h"

#include <QKeyEvent>
#include <QLocale>
#include <QRegularExpression>
#include <QValidator>

namespace {

// Refuses keys that cannot lead to a valid entry; complete entries are Acceptable.
class EntryValidator : public QValidator
{
public:
    EntryValidator(EditBox::EditType type, int decimals, QObject *parent)
        : QValidator(parent), m_type(type)
    {
        const QLocale locale;
        const QString point = QRegularExpression::escape(locale.decimalPoint());
        const QString places = decimals < 0 ? QStringLiteral("*") : QStringLiteral("{0,%1}").arg(decimals);
        // With two decimals this allows a point and zero to two digits, so "12." passes while the
        // user is still typing. Zero decimals leave the point out altogether, and a negative count
        // allows any number of digits.
        const QString fraction = decimals == 0 ? QString() : QStringLiteral("(%1[0-9]%2)?").arg(point, places);
        switch (type) {
        case EditBox::EditType::Number:
            m_allowed.setPattern(QStringLiteral("^-?[0-9]*%1$").arg(fraction));
            break;
        case EditBox::EditType::Amount:
        case EditBox::EditType::Currency: {
            // Amounts may arrive in the currency format, so the sign and group separators pass.
            const QString sign = QRegularExpression::escape(locale.currencySymbol());
            const QString group = QRegularExpression::escape(locale.groupSeparator());
            m_allowed.setPattern(QStringLiteral("^-?(%1)?-?[0-9%2]*%3$").arg(sign, group, fraction));
            m_complete.setPattern(QStringLiteral("[0-9]"));
            // Any other character stays in the box as typed, so the amount is refused when the
            // box is left instead of reading what is left of it ("3OO" is not 3). So do more
            // decimals than the amount holds ("0.005" is not 0.00).
            m_foreign.setPattern(QStringLiteral("[^-0-9()%1%2%3\\s]").arg(sign, group, point));
            if (decimals >= 0)
                m_tooManyDecimals.setPattern(QStringLiteral("^-?(%1)?-?[0-9%2]*%3[0-9]{%4,}$")
                                                 .arg(sign, group, point).arg(decimals + 1));
            break;
        }
        case EditBox::EditType::Date:
        case EditBox::EditType::DateMDY:
            // Letters pass for short-date patterns with month names.
            m_allowed.setPattern(QStringLiteral("^[0-9A-Za-z./, -]{0,20}$"));
            break;
        case EditBox::EditType::Time:
            m_allowed.setPattern(QStringLiteral("^[0-9: .aApPmM]{0,11}$"));
            break;
        // Code sets no pattern, which validate() takes to mean that all text is acceptable.
        default:
            break;
        }
        if (type == EditBox::EditType::Number)
            m_complete.setPattern(QStringLiteral("[0-9]"));
    }

    State validate(QString &input, int &) const override
    {
        // The line edit takes over the changed input, so lower-case letters appear as capitals
        // while they are typed.
        if (m_type == EditBox::EditType::Code)
            input = input.toUpper();
        if (m_allowed.pattern().isEmpty())
            return Acceptable;
        if (!m_allowed.match(input).hasMatch()) {
            // An empty expression matches any text, so both patterns are tested for being set
            // first. Only money types set them; in the other types text outside m_allowed is
            // Invalid and the key is refused.
            const bool keptAsTyped = (!m_foreign.pattern().isEmpty() && m_foreign.match(input).hasMatch())
                || (!m_tooManyDecimals.pattern().isEmpty() && m_tooManyDecimals.match(input).hasMatch());
            return keptAsTyped ? Intermediate : Invalid;
        }
        // Empty text has to remain possible while editing, since the user may clear the box.
        // isAcceptable() accepts it before it gets here.
        if (input.isEmpty())
            return Intermediate;
        // Numbers and money need at least one digit, so a lone "-" or decimal point is unfinished.
        // Date and time types leave m_complete empty and go on to be parsed below.
        if (!m_complete.pattern().isEmpty()) {
            if (!m_complete.match(input).hasMatch())
                return Intermediate;
            // An amount beyond what may be typed stays in the box as typed, refused when it is left.
            if (m_type == EditBox::EditType::Amount || m_type == EditBox::EditType::Currency) {
                const auto amount = Currency::parse(input);
                if (!amount || !TypedAmount::withinLimit(*amount))
                    return Intermediate;
            }
            return Acceptable;
        }
        if (m_type == EditBox::EditType::Time)
            return EditBox::parseTime(input).isValid() ? Acceptable : Intermediate;
        return EditBox::parseDate(input, m_type).isValid() ? Acceptable : Intermediate;
    }

private:
    EditBox::EditType m_type;
    QRegularExpression m_allowed;
    QRegularExpression m_complete;
    QRegularExpression m_foreign;
    QRegularExpression m_tooManyDecimals;
};

}

EditBox::EditBox(QWidget *parent) : QLineEdit(parent) {}

EditBox::EditBox(const QString &objectName, QWidget *parent) : QLineEdit(parent)
{
    setObjectName(objectName);
}

EditBox::EditType EditBox::editTypeFromCode(int code)
{
    // The codes equal the enum values, but a switch is used rather than a cast so that an unknown
    // number becomes Text and not a value outside the enum.
    switch (code) {
    case 1: return EditType::Number;
    case 4: return EditType::DateMDY;
    case 5: return EditType::Time;
    case 6: return EditType::Amount;
    case 7: return EditType::Currency;
    case 9: return EditType::Code;
    case 11: return EditType::Date;
    default: return EditType::Text;
    }
}

EditBox::EditType EditBox::dateType(int companyDateFormat)
{
    return companyDateFormat == int(EditType::DateMDY) ? EditType::DateMDY : EditType::Date;
}

void EditBox::setEditType(EditType type)
{
    m_type = type;
    applyType();
}

void EditBox::setDecimals(int decimals)
{
    m_decimals = decimals;
    applyType();
}

void EditBox::applyType()
{
    const QValidator *old = validator();
    int places = m_decimals;
    // Money without a set count gets two places here and m_decimals stays -1, so a later change to
    // Number again allows as many decimals as typed.
    if (places < 0 && isMoneyType())
        places = 2;
    // The line edit does not delete a validator it is given, so the previous one is deleted here,
    // after it has been replaced and is no longer in use. Text boxes have none.
    setValidator(m_type == EditType::Text ? nullptr : new EntryValidator(m_type, places, this));
    delete old;
}

bool EditBox::isAcceptable() const
{
    if (text().isEmpty() || !validator())
        return true;
    // validate() may change its input, as it does for codes; the copy keeps this check from
    // altering the box.
    QString copy = text();
    int pos = 0;
    return validator()->validate(copy, pos) == QValidator::Acceptable;
}

QString EditBox::dateFormat(EditType type)
{
    if (type == EditType::DateMDY)
        return QStringLiteral("MM/dd/yyyy");
    return QLocale().dateFormat(QLocale::ShortFormat);
}

QDate EditBox::parseDate(const QString &text, EditType type)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    QString format = dateFormat(type);
    // Single-letter day and month parts also read two digits, so one pattern per year width
    // serves. Only the two-letter numeric parts shrink: "MMM" and "ddd" are names and stay.
    static const QRegularExpression twoDigitMonth(QStringLiteral("(?<!M)MM(?!M)"));
    static const QRegularExpression twoDigitDay(QStringLiteral("(?<!d)dd(?!d)"));
    // "MM/dd/yyyy" becomes "M/d/yyyy", which reads both 3/5/2024 and 03/05/2024.
    format.replace(twoDigitMonth, QStringLiteral("M")).replace(twoDigitDay, QStringLiteral("d"));
    QString fourDigit = format;
    if (!fourDigit.contains(QStringLiteral("yyyy")))
        fourDigit.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    QString twoDigit = fourDigit;
    twoDigit.replace(QStringLiteral("yyyy"), QStringLiteral("yy"));

    const QLocale locale;
    QDate date = locale.toDate(trimmed, fourDigit);
    // A year below 1000 means that the four-digit pattern did not get a full year, so the text is
    // tried again with the two-digit one.
    if (date.isValid() && date.year() >= 1000)
        return date;
    // The "yy" pattern gives years in the 1900s: 24 is read as 1924 and moved to 2024 below, while
    // 75 stays 1975.
    date = locale.toDate(trimmed, twoDigit);
    // Two-digit years read as 1950-2049.
    if (date.isValid() && date.year() < 1950)
        date = date.addYears(100);
    return date;
}

QTime EditBox::parseTime(const QString &text)
{
    const QString trimmed = text.trimmed();
    const QLocale locale;
    // The first format that fits wins, the locale's own before the fixed ones. Where the locale
    // uses a 12-hour clock, "14:30" falls through to "H:mm".
    for (const QString &format : {locale.timeFormat(QLocale::ShortFormat), QStringLiteral("h:mm AP"),
                                  QStringLiteral("h:mmAP"), QStringLiteral("H:mm")}) {
        const QTime time = locale.toTime(trimmed, format);
        if (time.isValid())
            return time;
    }
    return {};
}

QDate EditBox::date() const
{
    return isDateType() ? parseDate(text(), m_type) : QDate();
}

QTime EditBox::time() const
{
    return m_type == EditType::Time ? parseTime(text()) : QTime();
}

void EditBox::keyPressEvent(QKeyEvent *event)
{
    // F5 is consumed only in date boxes; in other types it goes to the line edit like any key.
    if (event->key() == Qt::Key_F5 && isDateType()) {
        Q_EMIT calendarRequested();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void EditBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The base class runs first because it selects the word under the pointer; run afterwards, it
    // would replace the full selection made below.
    QLineEdit::mouseDoubleClickEvent(event);
    // A number is one value: the point does not split it into words.
    if (m_type == EditType::Number || isMoneyType())
        selectAll();
}
