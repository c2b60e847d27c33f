/*
 * Works out how a payment's money covers the ticked rents and charges, with ticked prepayments and
 * credit notes adding to that money. Only the rows, the base funds and two flags are stored;
 * funds, rest and undistributed amount are computed from them at each call, so they cannot drift
 * apart. A change to the rows, the funds or the offer also drops the prepayment tick once the rest
 * no longer allows it.
 */
#include "program/documents/PaymentAllocation.h"

#include "program/documents/ChargeRules.h"

#include <algorithm>

namespace documents {

namespace {

Currency absolute(Currency amount) { return amount.isNegative() ? -amount : amount; }

}

InvoiceAllocation::Kind InvoiceAllocation::kind() const
{
    if (rentId != 0)
        return Kind::Rent;
    if (chargeId != 0)
        return Kind::Charge;
    // A row with none of the three IDs counts as a credit note, even when creditNoteId is 0 too.
    if (prepaymentId != 0)
        return Kind::Prepayment;
    return Kind::CreditNote;
}

QString InvoiceAllocation::typeText() const
{
    switch (kind()) {
    case Kind::Rent:
        return QStringLiteral("Rent");
    case Kind::Charge:
        return QStringLiteral("Charge");
    case Kind::Prepayment:
        return QStringLiteral("Prepayment");
    case Kind::CreditNote:
        break;
    }
    return QStringLiteral("Credit Note");
}

Currency InvoiceAllocation::outstandingShown() const
{
    // A ticked funds row shows the money it still has: with amount -50, outstanding is -50 and
    // applied 50, so -(-50) - 50 = 0. Unticked, the same row shows -50.
    if (isFunds() && apply)
        return -outstanding - applied;
    return outstanding - applied;
}

void PaymentAllocation::setRows(const QVector<InvoiceAllocation> &rows)
{
    m_rows = rows;
    for (InvoiceAllocation &row : m_rows) {
        row.apply = false;
        row.applied = Currency();
        if (row.isFunds())
            row.outstanding = row.amount;
    }
    settleAutoPrepay();
}

void PaymentAllocation::clear()
{
    // The base funds and the prepayment offer stay as they were set.
    m_rows.clear();
    m_autoPrepay = false;
}

void PaymentAllocation::setBaseFunds(Currency funds)
{
    // Amounts already applied are not cut down to the new funds, so rest() can turn negative here.
    m_base = funds;
    settleAutoPrepay();
}

void PaymentAllocation::setAutoPrepayOffered(bool offered)
{
    m_offered = offered;
    settleAutoPrepay();
}

Currency PaymentAllocation::funds() const
{
    Currency total = m_base;
    for (const InvoiceAllocation &row : m_rows) {
        if (row.apply && row.isFunds())
            total += absolute(row.amount);
    }
    return total;
}

Currency PaymentAllocation::appliedToDocuments(int except) const
{
    Currency total;
    for (int i = 0; i < m_rows.size(); ++i) {
        // Ticked funds rows are left out because funds() already counts their money.
        if (i != except && m_rows[i].apply && !m_rows[i].isFunds())
            total += m_rows[i].applied;
    }
    return total;
}

Currency PaymentAllocation::appliedTotal() const
{
    return appliedToDocuments();
}

Currency PaymentAllocation::rest() const
{
    return funds() - appliedToDocuments();
}

Currency PaymentAllocation::undistributed() const
{
    // While the rest goes to a prepayment this is 0, so toggle() ticks no further rent or charge
    // and enter() lets no row grow.
    return autoPrepayAmount().isZero() ? rest() : Currency();
}

bool PaymentAllocation::anyTicked() const
{
    return std::any_of(m_rows.cbegin(), m_rows.cend(), [](const InvoiceAllocation &row) { return row.apply; });
}

PaymentAllocation::Tick PaymentAllocation::toggle(int row)
{
    if (row < 0 || row >= m_rows.size())
        return Tick::NotARow;
    InvoiceAllocation &r = m_rows[row];
    // Unticking a funds row takes its money away but leaves the other rows' amounts alone, which
    // can make rest() negative.
    if (r.apply) {
        r.apply = false;
        r.applied = Currency();
        settleAutoPrepay();
        return Tick::Unticked;
    }
    if (!(undistributed() > Currency()) && !r.isFunds())
        return Tick::NoFunds;
    r.apply = true;
    if (r.isFunds()) {
        r.applied = -r.amount;
    } else {
        // With 100 to spend and two rents owing 60 and 70, the first takes 60 and the second the
        // 40 left.
        const Currency left = funds() - appliedToDocuments(row);
        r.applied = std::max(Currency(), std::min(r.outstanding, left));
    }
    settleAutoPrepay();
    return Tick::Ticked;
}

Currency PaymentAllocation::defaultFor(int row) const
{
    // The row must exist: at() does not accept an index out of range.
    const InvoiceAllocation &r = m_rows.at(row);
    const Currency limit = undistributed() + r.applied;
    return std::max(Currency(), std::min(r.outstanding, limit));
}

PaymentAllocation::Entry PaymentAllocation::enter(int row, Currency typed)
{
    if (row < 0 || row >= m_rows.size() || !m_rows[row].apply || m_rows[row].isFunds())
        return Entry::NotEditable;
    // The row's own amount counts as free again. If it holds 60 and 40 is undistributed, up to 100
    // may be typed, or less when the document owes less.
    const Currency limit = undistributed() + m_rows[row].applied;
    Entry result = Entry::Accepted;
    if (typed.isNegative())
        result = Entry::Invalid;
    else if (typed > limit)
        result = Entry::OverLimit;
    else if (typed > m_rows[row].outstanding)
        result = Entry::OverOutstanding;
    // A refused amount is replaced even if the row held a valid one before. The default is
    // computed while the old amount is still in place, as the limit was.
    m_rows[row].applied = result == Entry::Accepted ? typed : defaultFor(row);
    settleAutoPrepay();
    return result;
}

PaymentAllocation::Entry PaymentAllocation::refuseText(int row) const
{
    if (row < 0 || row >= m_rows.size() || !m_rows[row].apply || m_rows[row].isFunds())
        return Entry::NotEditable;
    return Entry::Invalid;
}

bool PaymentAllocation::autoPrepayEnabled() const
{
    const Currency left = rest();
    // The last test asks that some money has gone to a rent or charge; a tick alone does not prove
    // that, since it may be on a funds row.
    return m_offered && anyTicked() && left > Currency() && left != funds();
}

void PaymentAllocation::setAutoPrepay(bool ticked)
{
    // The tick is not kept when the box is disabled, so it cannot come into force later by itself.
    m_autoPrepay = ticked && autoPrepayEnabled();
}

Currency PaymentAllocation::autoPrepayAmount() const
{
    return m_autoPrepay && autoPrepayEnabled() ? rest() : Currency();
}

bool PaymentAllocation::settleAutoPrepay()
{
    // This only ever clears the tick. With 100 in funds and 60 applied the box may stay ticked;
    // once the 60 is lowered to 0, the rest equals the funds and the tick goes.
    if (m_autoPrepay && !autoPrepayEnabled()) {
        m_autoPrepay = false;
        return true;
    }
    return false;
}

Currency unappliedAmount(Currency amount, const QVector<InvoiceAllocation> &rows)
{
    Currency unapplied = amount;
    for (const InvoiceAllocation &row : rows) {
        // Funds rows count here whether ticked or not, unlike in funds(). An amount of 100, a
        // credit note of -20 and a rent with 90 applied leave 30.
        if (row.isFunds())
            unapplied += absolute(row.amount);
        else
            unapplied -= row.applied;
    }
    return unapplied;
}

QString amountBoxText(const QString &text)
{
    if (text.trimmed().isEmpty())
        return QStringLiteral("0");
    QString kept = text;
    // Only the dollar signs go; "$1,200" becomes "1,200", with its comma and any blanks kept.
    return kept.remove(QLatin1Char('$'));
}

bool OverAllocationWarning::check(Currency unapplied)
{
    // Returning to zero or more does not re-arm the warning; only rearm() does.
    if (!unapplied.isNegative())
        return false;
    const bool show = !m_warned;
    m_warned = true;
    return show;
}

QString noFundsText()
{
    return QStringLiteral("There are no funds available to distribute.");
}

QString invalidAppliedText(const QString &typeText)
{
    return QStringLiteral("The Amount applied to this ") + typeText + QStringLiteral(" is greater than") + CrLf
        + QStringLiteral("the undistributed amount of this payment.") + CrLf
        + QStringLiteral("Please enter the payment again or accept the default value.");
}

QString overOutstandingText(const QString &typeText)
{
    return QStringLiteral("The Amount applied to this ") + typeText + QStringLiteral(" is greater than") + CrLf
        + QStringLiteral("the amount outstanding on it.") + CrLf
        + QStringLiteral("Please enter the payment again or accept the default value.");
}

QString removeFundsText()
{
    return QStringLiteral("There are more funds allocated than there are avaialable.") + CrLf
        + QStringLiteral("Please remove allocated funds until the undistributed") + CrLf
        + QStringLiteral("amount is greater than or equal to zero (0.00).");
}

}
