#pragma once

#include "platform/types/Currency.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

#include <optional>

namespace data { class Connection; }

// The office's lists across all tenants (charges, credit notes, payments, prepayments and
// the arrears), read without a window: the rows, which procedure gives them, and the texts
// of their grid cells.
namespace documents {

enum class ListKind { Charges = 0, CreditNotes = 1, Payments = 2, Prepayments = 3 };

// What differs between the four lists of the transaction list window.
struct ListSetup
{
    QString caption;
    QString icon;              // themed icon name of the window
    QString typeCaption;       // empty: no type filter
    qint32 optionKind = -1;    // the types the filter lists
    QString showAllCaption;    // empty: no paid or applied box
    QString newTip;
    QString printTip;
    QString gridTip;
    bool editForAdministrators = false;
    bool invoice = false;      // prints an invoice, else a receipt
    int printKind = 0;
    QString printedTable;      // where the printed flag is read back
    int printedColumn = 0;
    qint32 refreshCode = 0;    // what the entry screen it opens writes after a save
    QString format;            // the grid's format string
    QString loadLocation;
    QString fillLocation;
};
const ListSetup &listSetup(ListKind kind);

// The grids' format strings: columns split by "|", each led by its alignment ("<", "^", ">");
// the rest, blanks included, is the header and measures the column's width.
struct GridColumnFormat
{
    Qt::Alignment alignment = Qt::AlignLeft;
    QString header;            // trimmed
    QString widthText;         // as written, blanks included
};
QVector<GridColumnFormat> parseGridFormat(const QString &format);

// The tenancy a listed document belongs to, with its people, property and unit.
struct ListTenancy
{
    qint32 Tenant_ID = 0;
    qint32 Unit_ID = 0;
    QString TenantNumber;
    QString LastName;
    QString FirstName;
    QString Phone1;
    QString Name;
    QString UnitNumber;
};

struct ChargeRow : ListTenancy
{
    qint32 ID = 0;
    QString ChargeNum;
    qint32 ChargeType_ID = 0;
    Currency Amount;
    qint16 Paid = 0;
    QDate ChargeDate;
    QDate DueDate;
    bool Printed = false;
    QString Comment;
};

struct CreditNoteRow : ListTenancy
{
    qint32 ID = 0;
    QString CreditNumber;
    Currency Amount;
    bool Applied = false;
    QDate CreditDate;
    bool Printed = false;
    QString Comment;
};

// A payment or a prepayment: the number and date are the prepayment's own for a prepayment;
// APBatch_ID is read for payments only, Complete for prepayments only.
struct PaymentRow : ListTenancy
{
    qint32 ID = 0;
    QString PaymentNum;
    QString Code;
    Currency Amount;
    QDate PayDate;
    bool Printed = false;
    bool Complete = false;
    QString Comment;
    QString Payor;
    qint32 APBatch_ID = 0;
};

struct ArrearsRow
{
    qint32 TentID = 0;
    QString TenantNumber;
    QString LastName;
    QString FirstName;
    QString Phone1;
    qint16 Status = 0;
    QString Name;
    QString UnitNumber;
    QString Invoice;
    QDate InvDate;
    QDate DueDate;
    Currency Amount;
    Currency AmtOutstanding;
    bool Print = false;
    bool Notice = false;
    QString NoticeNumber;
    QDate NoticeDate;
    QString Type;
};

// The procedure a list runs: the type procedures when a type is chosen; the charges' paid
// ones when showAll.
QString chargeProcedure(bool typeChosen, bool showAll);
QString paymentProcedure(ListKind kind, bool typeChosen);
// The five orders of the arrears list, by entry; empty for any other entry.
QStringList arrearsOrders();
QString arrearsProcedure(int order);

// The period a list asks for. A missing date is no period.
struct ListPeriod
{
    QDate from;
    QDate to;
    bool valid() const { return from.isValid() && to.isValid(); }
};

// Each reads the whole result, or with firstRows > 0 only that many rows, *more (when
// given) then telling whether the result held more; false (reported on the connection)
// when the procedure failed. afterRows > 0 reads the rows that follow that many (the rest of
// a list whose first rows were read). typeId 0 is every type.
bool readCharges(data::Connection &connection, const ListPeriod &period, qint32 typeId, bool showAll,
                 QVector<ChargeRow> *rows, int firstRows = 0, bool *more = nullptr, int afterRows = 0);
bool readCreditNotes(data::Connection &connection, const ListPeriod &period, bool showAll,
                     QVector<CreditNoteRow> *rows, int firstRows = 0, bool *more = nullptr, int afterRows = 0);
bool readPayments(data::Connection &connection, ListKind kind, const ListPeriod &period, qint32 typeId,
                  QVector<PaymentRow> *rows, int firstRows = 0, bool *more = nullptr, int afterRows = 0);
bool readArrears(data::Connection &connection, int order, QVector<ArrearsRow> *rows, int firstRows = 0,
                 bool *more = nullptr, int afterRows = 0);

// The rows a list window reads first: more than a maximised window shows, so its first
// screenful never waits for the whole of a long list, which follows from the event loop.
constexpr int ListFirstRows = 60;

// The texts of a row's cells in grid order; the picture columns hold empty text.
QStringList chargeCells(const ChargeRow &row, const QString &typeText, Currency outstanding, int dateFormat);
QStringList creditNoteCells(const CreditNoteRow &row, int dateFormat);
QStringList paymentCells(const PaymentRow &row, bool prepayment, int dateFormat);
QStringList arrearsCells(const ArrearsRow &row, int dateFormat);

// "<first> <last>" and "<property> - <unit>", the blanks kept when a part is empty.
QString listName(const QString &firstName, const QString &lastName);
QString listUnit(const QString &property, const QString &unitNumber);

}
