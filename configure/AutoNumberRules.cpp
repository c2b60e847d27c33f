/*
 * Loads, checks and writes back the prefix, next number and on/off flag of seven kinds of records,
 * all held in one database row. The Kinds table supplies the column and parameter names, and the
 * same index picks a kind in it and in each Entries array. A caller keeps two arrays, one as
 * loaded and one being edited; findConflict and save both compare them. save does not run
 * findConflict itself, so a caller that wants the check must make it first.
 */
#include "configure/AutoNumberRules.h"

#include "configure/TableDialogs.h"
#include "platform/data/Command.h"

#include <limits>

namespace autonum {

namespace {

// The position in this table is the kind's number, so reordering it would shift every kind against
// the Entries arrays. Two names are given for the number because reading and saving can differ:
// prepayments are read from PrePayNumber but saved through PrepayNumber.
const KindNames Kinds[KindCount] = {
    {"ANApplicant", "ApplPrefix", "ApplNumber", "ApplNumber", "Applicant", "Applicant"},
    {"ANTenant", "TentPrefix", "TentNumber", "TentNumber", "Tenant", "Tenant"},
    {"ANProperty", "PropPrefix", "PropNumber", "PropNumber", "Property", "Property"},
    {"ANCharge", "ChaPrefix", "ChaNumber", "ChaNumber", "Charges", "Charge"},
    {"ANPayment", "PayPrefix", "PayNumber", "PayNumber", "Payments", "Payment"},
    {"ANPrepay", "PrepayPrefix", "PrePayNumber", "PrepayNumber", "Prepayments", "Prepayment"},
    {"ANCredit", "CreditPrefix", "CreditNumber", "CreditNumber", "Credit Notes", "Credit Note"},
};

// Fills only what the row supplies: a NULL column leaves that member as the caller set it, which
// is why both callers pass freshly defaulted entries.
bool read(data::Connection &connection, Entries *entries, const QString &location)
{
    data::Command command(connection);
    command.setProcedure(QStringLiteral("sprAutoNumbers"));
    data::Recordset rows;
    if (!command.execute(&rows)) {
        tables::reportDatabaseError(connection, location);
        return false;
    }
    // No row counts as success, and the entries stay as they came in.
    if (rows.isEmpty())
        return true;
    rows.moveFirst();
    for (int k = 0; k < KindCount; ++k) {
        AutoNumberEntry &entry = (*entries)[k];
        const data::Field flag = rows.field(QString::fromLatin1(Kinds[k].flagColumn));
        const data::Field prefix = rows.field(QString::fromLatin1(Kinds[k].prefixColumn));
        const data::Field number = rows.field(QString::fromLatin1(Kinds[k].numberColumn));
        if (!flag.isNull())
            entry.useFlag = static_cast<qint16>(flag.toInt());
        if (!prefix.isNull())
            entry.prefix = prefix.toText();
        if (!number.isNull())
            entry.number = number.toInt();
    }
    return true;
}

}

// The index must lie between 0 and KindCount - 1; it is not checked here.
const KindNames &kind(int index)
{
    return Kinds[index];
}

QString preview(const QString &prefix, qint32 number)
{
    // Only the number goes through arg, so a percent sign in the prefix is kept as typed. Prefix
    // "AB" with 27 gives " AB0027", and with 12345 gives " AB12345", since four is a minimum
    // width.
    return QLatin1Char(' ') + prefix.trimmed() + QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0'));
}

std::optional<qint32> parseNumber(const QString &text)
{
    if (text.isEmpty())
        return 0;
    for (const QChar c : text) {
        // isDigit also accepts the digits of other scripts, which the second test shuts out.
        // Signs, blanks and separators are refused as well.
        if (!c.isDigit() || c.unicode() > '9')
            return std::nullopt;
    }
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    // Parsing in 64 bits lets 2147483648 be seen as too large instead of wrapping; ok is false for
    // text too long even for that.
    if (!ok || value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(value);
}

int findConflict(const Entries &working, const Entries &loaded)
{
    for (int k = 0; k < KindCount; ++k) {
        if (working[k].useFlag != 1)
            continue;
        // The edited prefix is cut to four characters and trimmed before comparing, because save
        // cuts it too and a longer text could end up as the old prefix.
        const bool samePrefix = working[k].prefix.left(PrefixLength).trimmed().compare(
                                    loaded[k].prefix.trimmed(), Qt::CaseInsensitive) == 0;
        // An equal number is no conflict: with the prefix unchanged and 120 loaded, 100 is
        // reported but 120 passes.
        if (samePrefix && loaded[k].number > working[k].number)
            return k;
    }
    return -1;
}

QString conflictText(int kindIndex, qint32 loadedNumber)
{
    const QString word = QString::fromLatin1(Kinds[kindIndex].word);
    // The first arg replaces each %1 with the word, and the second then fills %2 with the number.
    return QStringLiteral("The Auto Number you have chosen may cause conflicts in the database.\r\n"
                          "You are using the same prefix and a smaller number. This will cause\r\n"
                          "the same %1 number to be used twice. Having the %1 number \r\n"
                          "appear twice will create conflicts in the database.\r\n\n"
                          "Please change the %1 prefix or start with a number larger than %2.")
        .arg(word)
        .arg(loadedNumber);
}

// The entries are reset first, so values of an earlier load cannot survive a missing row or a NULL
// column.
bool load(data::Connection &connection, Entries *entries)
{
    *entries = Entries{};
    return read(connection, entries, QStringLiteral("frmAutoNum.Get_AutoNumbers"));
}

// The row is read again inside the transaction, and commit is reached only after the update has
// touched exactly one row.
bool save(data::Connection &connection, const Entries &working, const Entries &loaded)
{
    const QString location = QStringLiteral("frmAutoNum.Update_AutoNumbers");
    data::Transaction transaction(connection);
    Entries current;
    if (!read(connection, &current, location))
        return false;
    data::Command command(connection);
    command.setProcedure(QStringLiteral("updAutoNumber"));
    for (int k = 0; k < KindCount; ++k) {
        // The procedure takes all seven kinds at once, so an untouched kind must be sent with its
        // present value. If tenants stood at 50 on opening and now stand at 53, editing only the
        // applicants writes 53 back, not 50.
        const AutoNumberEntry &entry = working[k] != loaded[k] ? working[k] : current[k];
        command.appendTinyInt(QString::fromLatin1(Kinds[k].flagColumn), entry.useFlag);
        command.appendText(QString::fromLatin1(Kinds[k].prefixColumn), entry.prefix.left(PrefixLength), PrefixLength);
        command.appendInteger(QString::fromLatin1(Kinds[k].numberParameter), entry.number);
    }
    int affected = 0;
    if (!command.execute(nullptr, &affected)) {
        tables::reportDatabaseError(connection, location);
        return false;
    }
    if (affected != 1) {
        tables::reportError(QStringLiteral("The automatic numbering row is missing from the database."), location);
        return false;
    }
    if (!transaction.commit()) {
        tables::reportDatabaseError(connection, location);
        return false;
    }
    return true;
}

}
