/*
 * Builds a small rental office in a test database, then lets tests drive its screens and read back
 * what the screens show and what the ledger holds. The constructor runs fill() once over the
 * fixture f and leaves text in m_problem if either fails, so the other methods count on that being
 * empty. Screen helpers type and read through the real widgets, while the ledger helpers query the
 * session's store directly and so do not depend on what a screen displays.
 */
#include "tests/scenario/MonthOffice.h"

#include "tests/database/DatabaseTestSupport.h"
#include "tests/report/ReportFixture.h"

#include "common/DisplayHelpers.h"
#include "platform/accounting/LedgerStore.h"
#include "platform/accounting/xapiView.h"
#include "platform/accounting/xapiSession.h"
#include "platform/reportengine/Printers.h"
#include "platform/ui/EditBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/settings/MachineRegistry.h"
#include "program/export/frmExport.h"
#include "program/household/HouseholdStore.h"
#include "program/session/modDefaults.h"
#include "program/tenants/frmTenant.h"
#include "report/Report.h"
#include "report/core/Pipeline.h"
#include "report/core/ReportList.h"
#include "report/core/frmReport.h"
#include "report/core/frmViewer.h"
#include "report/core/modGlobal.h"

#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTest>

// fill() runs only when the fixture itself came up, so the fixture's own problem is never
// overwritten by a later database error.
MonthOffice::MonthOffice(const QString &backend) : f(backend)
{
    m_problem = f.problem();
    if (m_problem.isEmpty() && !fill())
        m_problem = QStringLiteral("the office could not be set up: ") + dbtest::errorText(c());
}

// The body runs before the members are destroyed, so the selector and preview windows go while f
// is still there. Deleting a preview that has already gone is harmless, as its pointer is then
// null.
MonthOffice::~MonthOffice()
{
    if (frmReport::instance())
        frmReport::CloseSelector();
    for (const auto &window : modReport::Preview_Windows())
        delete window.data();
    ReportFixture::forgetReportLibrary();
}

// Order matters: the household rows need applicantId, and the account updates need the property
// and unit made before them. A failure in the company or household step returns at once; the later
// steps run on and are judged together at the end.
bool MonthOffice::fill()
{
    f.mainWindow();
    data::Connection &conn = c();
    co = std::make_unique<RentRunCompany>(conn);
    if (!co->fill())
        return false;
    maintenance = dbtest::optionRow(conn, QStringLiteral("ChargeType"), QStringLiteral("MAINT"), QStringLiteral("Maintenance"));
    site = offertest::site(conn, QStringLiteral("P1"));
    unitId = offertest::addUnit(conn, site, QStringLiteral("101"), 0, QDate(), 0, money("600").raw());
    applicantId = offertest::addApplicant(conn, QStringLiteral("A-0042"), QStringLiteral("Okafor"), lastMonthStart);

    // Ada moves in with her husband and their son, as the household page stores them.
    QVector<household::CoApplicantInfo> partner(1);
    partner[0].Applicant_ID = applicantId;
    partner[0].LastName = QStringLiteral("Okafor");
    partner[0].FirstName = QStringLiteral("Ben");
    partner[0].MoveIn = lastMonthStart;
    partner[0].MoveOut = household::noDate();
    partner[0].OWType = -1;
    QVector<household::DependantInfo> son(1);
    son[0].Applicant_ID = applicantId;
    son[0].LastName = QStringLiteral("Okafor");
    son[0].FirstName = QStringLiteral("Cy");
    son[0].MoveIn = lastMonthStart;
    son[0].MoveOut = household::noDate();
    if (!household::Save_CoApplicantMember(conn, partner, 0, f.userId())
        || !household::Save_DependantMember(conn, son, 0, f.userId()))
        return false;

    // The property's and unit's revenue accounts, as the export's fixtures give them.
    const bool accounts
        = dbtest::exec(conn, QStringLiteral("UPDATE [Property] SET [AccRent] = '4000-100', [AccMaint] = '4100-100', "
                                            "[AccMisc] = '4300-100' WHERE [ID] = ?;"),
                       {site.propertyId})
          && dbtest::exec(conn, QStringLiteral("UPDATE [Unit] SET [AccRent] = '4400-100', [AccMaint] = '4500-100' WHERE [ID] = ?;"),
                          {unitId});
    // Month/day/year dates; new tenants become customers of the sample codes; every export
    // makes its own batch and posts it; receipts go to the bank OPER; revenue by property.
    const bool options = dbtest::exec(
        conn, QStringLiteral("UPDATE [Defaults] SET [G_DateFormat] = 4, [C_ChargeDays] = 14, [A_OfferDays] = 14, "
                             "[T_APGroupCode] = 'RES', [T_APAccountSet] = 'TENANT', [T_APTermsCode] = 'NET30', "
                             "[T_APTaxGroup] = 'RESIDENT', [T_TaxClass1] = '2', "
                             "[I_Batch] = 0, [I_BaPost] = 1, [I_BaDup] = 1, [I_BaDesc] = 'Tenmora', "
                             "[R_Batch] = 0, [R_BaPost] = 1, [R_BaMulti] = 0, [R_BaBank] = 'OPER', [R_BaDesc] = 'Tenmora', "
                             "[B_UsePropGL] = 1, [P_RentRevAcct] = 0, [C_RevAccount] = 0, [C_CreditRevAcct] = 0, "
                             "[G_PrintExport] = 0, [P_AutoPrepay] = 0 WHERE [ID] = 1;"));
    // Has to follow the UPDATE above, so that the defaults it gets are the ones just written.
    Get_Defaults();

    // The shipped layouts; what goes to a printer lands in a file.
    MachineRegistry::write(QLatin1String(MachineRegistry::ProgramKey), QStringLiteral("ReportFolder"),
                           QDir(qEnvironmentVariable("TENMORA_SOURCE_DIR")).filePath(QStringLiteral("Reports")));
    m_printers = std::make_shared<FilePrinters>(m_printed.path());
    reportengine::Printers::setProvider(m_printers);
    // A zero id from one of the add calls counts as failure here, just as a failed UPDATE does.
    return accounts && options && maintenance && unitId && applicantId;
}

// The 4 is the same format that fill() stores in G_DateFormat; change both together, or expected
// texts stop matching the screens.
QString MonthOffice::shown(const QDate &date)
{
    return Display_Date(date, 4);
}

// Subwindows holding another kind of widget fail the cast and are skipped. The list follows the
// order the windows were created in, the default of subWindowList().
QList<ledgerexport::frmExport *> MonthOffice::exportScreens()
{
    QList<ledgerexport::frmExport *> screens;
    for (QMdiSubWindow *sub : f.mainWindow().mdiArea()->subWindowList())
        if (auto *screen = qobject_cast<ledgerexport::frmExport *>(sub->widget()))
            screens << screen;
    return screens;
}

// An open selector is closed first, so the one returned belongs to this group and not to an
// earlier call.
frmReport *MonthOffice::selector(int group, int kind)
{
    if (frmReport::instance())
        frmReport::CloseSelector();
    Report().Open_Reports(f.session(), &c(), group, false, 0, 0, f.userNumber());
    return ReportFixture::selectReportKind(kind);
}

// Replaces the prorating table with plain day fractions, where [ID] serves as the day of the
// month. In a 30-day month, day 16 gets In = (31 - 16) / 30 = 0.5 and Out = 16 / 30, both counting
// the day itself. The ".0" keeps the database from dividing whole numbers and dropping the
// fraction.
bool MonthOffice::evenProratedTable()
{
    for (int n = 28; n <= 31; ++n)
        if (!dbtest::exec(c(), QStringLiteral("UPDATE [ProratedRent] SET [In%1Days] = (%2 - [ID]) / %1.0, "
                                              "[Out%1Days] = [ID] / %1.0;").arg(n).arg(n + 1)))
            return false;
    return true;
}

// Delete empties the box before typing, so an empty text clears it instead of leaving the old
// entry. The named box must exist on the screen.
void MonthOffice::typeInto(QWidget *screen, const char *box, const QString &text)
{
    auto *line = screen->findChild<QLineEdit *>(QLatin1String(box));
    line->setFocus();
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Delete);
    QTest::keyClicks(line, text);
}

// False means either that the grid would not move to the cell, in which case nothing was typed, or
// that the commit failed.
bool MonthOffice::typeIntoCell(FlexGrid *grid, int row, int column, const QString &text)
{
    if (!grid->moveTo(row, column))
        return false;
    grid->editBox()->selectAll();
    QTest::keyClicks(grid->editBox(), text);
    return grid->commitEditor();
}

// Finds the column by its trimmed caption, so tests do not depend on column order. A missing
// column and an empty cell both give an empty string.
QString MonthOffice::cell(const QTableWidget *grid, int row, const QString &caption)
{
    for (int column = 0; column < grid->columnCount(); ++column) {
        const QTableWidgetItem *header = grid->horizontalHeaderItem(column);
        if (header && header->text().trimmed() == caption) {
            const QTableWidgetItem *item = grid->item(row, column);
            return item ? item->text().trimmed() : QString();
        }
    }
    return QString();
}

// Compares the trimmed first column and returns the first match, or -1.
int MonthOffice::rowOf(const QTableWidget *grid, const QString &number)
{
    for (int row = 0; row < grid->rowCount(); ++row)
        if (grid->item(row, 0) && grid->item(row, 0)->text().trimmed() == number)
            return row;
    return -1;
}

// Joins the first two columns of each top-level row with a space and leaves out rows whose first
// column is blank.
QStringList MonthOffice::balanceLines(tenants::frmTenant &screen)
{
    QStringList lines;
    const auto *list = screen.findChild<QTreeWidget *>(QStringLiteral("lvwBalance"));
    for (int i = 0; list && i < list->topLevelItemCount(); ++i)
        if (!list->topLevelItem(i)->text(0).trimmed().isEmpty())
            lines << list->topLevelItem(i)->text(0).trimmed() + QLatin1Char(' ') + list->topLevelItem(i)->text(1).trimmed();
    return lines;
}

// Tab 4 returns the charge grid and any other index the payment grid, so the option passed must
// belong to the same page.
QTableWidget *MonthOffice::ledgerPage(tenants::frmTenant &screen, int tab, const char *option)
{
    screen.findChild<QTabWidget *>(QStringLiteral("sstTenant"))->setCurrentIndex(tab);
    screen.findChild<QRadioButton *>(QLatin1String(option))->click();
    return screen.findChild<QTableWidget *>(tab == 4 ? QStringLiteral("flgCharge") : QStringLiteral("flgPayment"));
}

// The && chain stops at the first failing step, so false can also mean that the view did not open,
// not just that the customer is absent.
bool MonthOffice::ledgerHasCustomer(const QString &customer)
{
    auto customers = f.session()->openView(QStringLiteral("AR0024"), QStringLiteral("AR"));
    return customers && customers->init() && customers->putNoVerify(QStringLiteral("IDCUST"), customer) && customers->read();
}

// One line per document, ordered by IDINVC so that lists compare reliably. A query error is added
// as a line of its own, which makes a comparison fail with the reason visible.
QStringList MonthOffice::ledgerDocuments(const QString &customer)
{
    QStringList documents;
    QString error;
    f.session()->store().each(QStringLiteral("SELECT IDINVC, ORGDOCAMT, PENDNGBAL FROM ARDOCS WHERE IDCUST = ? ORDER BY IDINVC"),
                              {customer}, error, [&documents](const accounting::LedgerRow &row) {
                                  documents << QStringLiteral("%1 %2 %3").arg(
                                      row.value(0).toString().trimmed(),
                                      Currency::fromRaw(row.value(1).toLongLong()).toCurrencyString(),
                                      Currency::fromRaw(row.value(2).toLongLong()).toCurrencyString());
                                  return true;
                              });
    if (!error.isEmpty())
        documents << error;
    return documents;
}

// The third figure sums the AMTPAYM of the lines that share the receipt's type, batch and item: a
// receipt of 600 with lines of 400 and 150 shows 600 and 550. COALESCE turns the null sum of a
// receipt without lines into 0.
QStringList MonthOffice::ledgerReceipts(const QString &customer)
{
    QStringList receipts;
    QString error;
    f.session()->store().each(
        QStringLiteral("SELECT h.IDRMIT, h.AMTRMIT, (SELECT COALESCE(SUM(l.AMTPAYM), 0) FROM AR0044 l "
                       "WHERE l.CODEPAYM = h.CODEPYMTYP AND l.CNTBTCH = h.CNTBTCH AND l.CNTITEM = h.CNTITEM) "
                       "FROM AR0042 h WHERE h.IDCUST = ? ORDER BY h.IDRMIT"),
        {customer}, error, [&receipts](const accounting::LedgerRow &row) {
            receipts << QStringLiteral("%1 %2 %3").arg(row.value(0).toString().trimmed(),
                                                       Currency::fromRaw(row.value(1).toLongLong()).toCurrencyString(),
                                                       Currency::fromRaw(row.value(2).toLongLong()).toCurrencyString());
            return true;
        });
    if (!error.isEmpty())
        receipts << error;
    return receipts;
}

// Adds PENDNGBAL with its sign, so rows of 600 and -200 give 400.
Currency MonthOffice::ledgerBalance(const QString &customer)
{
    Currency balance;
    QString error;
    f.session()->store().each(QStringLiteral("SELECT PENDNGBAL FROM ARDOCS WHERE IDCUST = ?"), {customer}, error,
                              [&balance](const accounting::LedgerRow &row) {
                                  balance += Currency::fromRaw(row.value(0).toLongLong());
                                  return true;
                              });
    return balance;
}
