#pragma once

#include "tests/documents/RentRunCompany.h"
#include "tests/offers/OfferTestSupport.h"
#include "tests/screens/ScreenFixture.h"
#include "tests/support/FilePrinters.h"

#include "program/session/frmMDI.h"

#include <QDate>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class FlexGrid;
class QTableWidget;
class QWidget;
class frmReport;
namespace tenants { class frmTenant; }
namespace ledgerexport { class frmExport; }

// The office the month's story runs in: one workstation signed on to a company database of
// the backend named and to an accounting company, with what a new office sets up before its
// first applicant moves in (payment and charge types, the rent run's and the export's options,
// the customer codes a new tenant gets in the ledger), one vacant unit, an applicant with a
// household on the wait list, and the report library printing to files.
class MonthOffice
{
public:
    explicit MonthOffice(const QString &backend);
    ~MonthOffice();
    MonthOffice(const MonthOffice &) = delete;
    MonthOffice &operator=(const MonthOffice &) = delete;

    // Empty when the office is ready.
    QString problem() const { return m_problem; }

    ScreenFixture f;
    data::Connection &c() { return f.connection(); }

    // The month of the story is this one; the applicant moved in on the first of the last.
    const QDate today = QDate::currentDate();
    const QDate monthStart = QDate(today.year(), today.month(), 1);
    const QDate lastMonthStart = monthStart.addMonths(-1);

    std::unique_ptr<RentRunCompany> co;     // payment types and the rent run's options
    offertest::Site site;
    int unitId = 0;
    int applicantId = 0;
    int maintenance = 0;            // the charge type

    static Currency money(const char *amount) { return *Currency::fromPlainString(QString::fromLatin1(amount)); }
    // An amount as every screen, list and report shows it.
    static QString shown(const char *amount) { return money(amount).toCurrencyString(); }
    // A date as the company shows it (month/day/year).
    static QString shown(const QDate &date);

    // The screens of the main window, found as the user sees them.
    template <class Screen>
    Screen *openScreen()
    {
        for (QMdiSubWindow *sub : f.mainWindow().mdiArea()->subWindowList())
            if (auto *screen = qobject_cast<Screen *>(sub->widget()))
                return screen;
        return nullptr;
    }
    QList<ledgerexport::frmExport *> exportScreens();

    // The report selector of a group, on its entry of a report kind; null when it did not open.
    frmReport *selector(int group, int kind);

    // The company's prorating table by the days of the month: a move-in on day d of a month of
    // n days pays (n - d + 1) / n, a move-out on day d pays d / n.
    bool evenProratedTable();

    // Types into a box as a user does, replacing what it held.
    static void typeInto(QWidget *screen, const char *box, const QString &text);
    // Types into a grid cell key by key, as a user does, and leaves it; false when refused.
    static bool typeIntoCell(FlexGrid *grid, int row, int column, const QString &text);

    // The cell under a column caption of a grid row; empty when there is none.
    static QString cell(const QTableWidget *grid, int row, const QString &caption);
    // The row of a grid whose first column shows the document number; -1 when none does.
    static int rowOf(const QTableWidget *grid, const QString &number);

    // The tenant screen's balance list: caption and amount of each line.
    static QStringList balanceLines(tenants::frmTenant &screen);
    // A ledger page of the tenant screen: tab 4 (charges) or 5 (payments) with one kind chosen.
    static QTableWidget *ledgerPage(tenants::frmTenant &screen, int tab, const char *option);

    bool ledgerHasCustomer(const QString &customer);
    // The ledger's own posted documents of a customer: number, original amount, what is still
    // pending, as "number original pending".
    QStringList ledgerDocuments(const QString &customer);
    // The ledger's receipt entries of a customer: number, amount received, amount applied to
    // documents, as "number received applied".
    QStringList ledgerReceipts(const QString &customer);
    // What the ledger holds as the customer's balance: the pending amounts of its documents.
    Currency ledgerBalance(const QString &customer);

private:
    bool fill();

    QTemporaryDir m_printed;
    std::shared_ptr<FilePrinters> m_printers;
    QString m_problem;
};
