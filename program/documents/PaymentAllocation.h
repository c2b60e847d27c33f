#pragma once

#include "platform/types/Currency.h"

#include <QDate>
#include <QString>
#include <QVector>

// How a payment's money is spread over a tenancy's open rents and charges, without a window.
namespace documents {

// One row of an allocation grid: a rent or charge to pay, or a prepayment or credit note
// whose money is spent (a funds row, whose amount is negative or its money).
struct InvoiceAllocation
{
    qint32 paymentId = 0;
    qint32 chargeId = 0;
    qint32 rentId = 0;
    qint32 prepaymentId = 0;
    qint32 creditNoteId = 0;
    bool apply = false;
    QString documentNumber;
    Currency amount;
    Currency applied;           // 0 while unticked
    Currency outstanding;       // before this payment; a funds row holds its amount
    QDate dueDate;
    QString comment;

    enum class Kind { Rent, Charge, Prepayment, CreditNote };
    // By the IDs, in this order: rent, charge, prepayment, otherwise credit note.
    Kind kind() const;
    bool isFunds() const { return kind() == Kind::Prepayment || kind() == Kind::CreditNote; }
    // "Rent", "Charge", "Prepayment" or "Credit Note".
    QString typeText() const;
    // What the Outstanding column shows.
    Currency outstandingShown() const;
};

// The grid's rows with the money to distribute. Amounts are exact: a document is paid
// only when what it owes minus what is applied is exactly 0.
class PaymentAllocation
{
public:
    // A fresh listing: nothing ticked, every applied amount 0; a funds row's outstanding
    // amount is its amount.
    void setRows(const QVector<InvoiceAllocation> &rows);
    void clear();
    const QVector<InvoiceAllocation> &rows() const { return m_rows; }
    int count() const { return m_rows.size(); }

    // The money of the payment itself: a receipt's amount, or what is left on the
    // document an Apply Document payment spends.
    void setBaseFunds(Currency funds);
    Currency baseFunds() const { return m_base; }
    // Whether the rest may become a prepayment (the company option, receipts only).
    void setAutoPrepayOffered(bool offered);
    bool autoPrepayOffered() const { return m_offered; }

    // The base funds plus the money of every ticked funds row.
    Currency funds() const;
    // Funds minus what is applied to the ticked rents and charges.
    Currency rest() const;
    // What the screen shows as undistributed: 0 while the rest becomes a prepayment.
    Currency undistributed() const;
    bool overAllocated() const { return rest().isNegative(); }
    bool anyTicked() const;
    Currency appliedTotal() const;

    enum class Tick { Ticked, Unticked, NoFunds, NotARow };
    // A click on a row's Apply cell. A rent or charge just ticked takes as much of the
    // money left as it owes, never below 0; a funds row adds its money; unticking is
    // always allowed and gives its money back.
    Tick toggle(int row);

    enum class Entry { Accepted, OverLimit, OverOutstanding, Invalid, NotEditable };
    // An applied amount typed for a ticked rent or charge. The limit is the money shown
    // undistributed plus what the row already holds; an amount above it or above what the
    // document owes, or below 0, is replaced by the default (the smaller of the two).
    Entry enter(int row, Currency typed);
    // The amount entry takes when the typed one is refused.
    Currency defaultFor(int row) const;
    // A typed amount that is no amount: the row keeps what it holds.
    Entry refuseText(int row) const;

    // The tick box "Create Prepayment from the Undistributed amount.": offered only while
    // something is allocated and something is left. Unticking it gives the rest back.
    bool autoPrepayEnabled() const;
    void setAutoPrepay(bool ticked);
    bool autoPrepayTicked() const { return m_autoPrepay; }
    // The part that becomes a prepayment: 0 unless the box is ticked and enabled.
    Currency autoPrepayAmount() const;
    // Drops a tick of the box that no longer may be offered; true when it was dropped.
    bool settleAutoPrepay();

private:
    Currency appliedToDocuments(int except = -1) const;

    QVector<InvoiceAllocation> m_rows;
    Currency m_base;
    bool m_offered = false;
    bool m_autoPrepay = false;
};

// The money left unapplied on a payment being re-divided: its amount plus the money of
// every prepayment and credit-note row, minus the applied amounts of the other rows.
Currency unappliedAmount(Currency amount, const QVector<InvoiceAllocation> &rows);

// An amount box's text as it is kept: blank gives "0", every "$" is removed.
QString amountBoxText(const QString &text);

// The over-allocation warning: shown at the first change that leaves less than nothing,
// then not again until the amount box has lost the focus.
class OverAllocationWarning
{
public:
    // True when the warning is to be shown now.
    bool check(Currency unapplied);
    void rearm() { m_warned = false; }

private:
    bool m_warned = false;
};

// The texts of the allocation and saving boxes.
inline const QString NoFundsTitle = QStringLiteral("No Funds Remaining");
QString noFundsText();
inline const QString InvalidAppliedTitle = QStringLiteral("Invalid Applied Amount");
QString invalidAppliedText(const QString &typeText);
QString overOutstandingText(const QString &typeText);
inline const QString RemoveFundsTitle = QStringLiteral("Remove Allocated funds");
QString removeFundsText();

}
