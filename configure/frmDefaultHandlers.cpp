/*
 * Checks codes as the user enters them and puts accepted ones into the working copy. eventFilter
 * sees a box lose the focus and calls validate, which picks the handler for that box; F5 and the
 * finder buttons lead to the finder handlers, which write the same columns. The fields depend on
 * each other: a group brings in an account set and terms, a new account set can empty the tax
 * group, and the tenant tax group fills the tax class grid. m_bolEdited, raised by typing, decides
 * whether a code is looked up, and m_validating keeps checks from nesting.
 */
#include "configure/frmDefaultNew.h"

#include "configure/DefaultsRecord.h"
#include "configure/modGeneral.h"
#include "platform/accounting/xapiSession.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/EditBox.h"
#include "platform/ui/FormLayout.h"
#include "platform/ui/LeaveCheck.h"

#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>

namespace {

const int CodeWidth = 20;
const int DescriptionWidth = 60;

QString companyCurrency()
{
    accounting::CompanyProfile profile;
    if (m_objSession && m_objSession->companyProfile(profile))
        return profile.currency.trimmed();
    return QString();
}

// The kind indexes the tables directly, so it must be 0 to 3 and the tables must keep the order
// group, account set, terms, tax group. Kind 2 gives TermsCode for a tenant and VendTermsCode for
// a vendor; the tax group lookup is shared.
FinderCalls::Lookup lookupOf(int kind, bool vendor)
{
    using L = FinderCalls::Lookup;
    static const L customer[] = {L::GroupCode, L::CustAccountSet, L::TermsCode, L::TaxGroup};
    static const L supplier[] = {L::VendGroupCode, L::VendAccountSet, L::VendTermsCode, L::TaxGroup};
    return vendor ? supplier[kind] : customer[kind];
}

// Tax groups do not belong here, because their check also needs the account set. The default
// branch would treat one as a terms code, so validate sends those rows to taxGroupLeave.
bool checkCode(int kind, bool vendor, const QString &code)
{
    switch (kind) {
    case 0: return vendor ? configureCodes().Check_VendGroupCode(code) : configureCodes().Check_GroupCode(code);
    case 1: return vendor ? configureCodes().Check_VendAccountSet(code) : configureCodes().Check_AccountSet(code);
    default: return vendor ? configureCodes().Check_VendTermsCode(code) : configureCodes().Check_TermsCode(code);
    }
}

QString describeCode(int kind, bool vendor, const QString &code)
{
    switch (kind) {
    case 0: return vendor ? configureCodes().Return_VendGroupCodeDesc(code) : configureCodes().Return_GroupCodeDesc(code);
    case 1: return vendor ? configureCodes().Return_VendAccountSetDesc(code) : configureCodes().Return_CustAccountSetDesc(code);
    case 2: return vendor ? configureCodes().Return_VendTermsCodeDesc(code) : configureCodes().Return_TermsCodeDesc(code);
    default: return configureCodes().Return_TaxGroupDesc(code);
    }
}

// Column numbers start at 1 while m_arrTaxAuthorities and the grid rows start at 0: row 0 belongs
// to T_TaxClass1, row 4 to T_TaxClass5.
const QString TaxClassColumn = QStringLiteral("T_TaxClass%1");

}

// setText does not emit textEdited, so a stored code shown here does not count as typed and is not
// looked up again when the user merely passes through its box.
void frmDefaultNew::showCodes(const QList<CodeRow> &rows)
{
    for (const CodeRow &row : rows)
        row.box->setText(column(row.column).toString().trimmed());
    for (const CodeRow &row : rows)
        row.description->setText(QLatin1Char(' ') + describeCode(row.kind, row.vendor, row.box->text().trimmed()));
}

void frmDefaultNew::showBatchPage(BatchPage &page, bool loadPost)
{
    const QVariant batch = column(page.batchColumn);
    // A stored 0 selects the first button, a null or another number the second. The post box is
    // set from its column just for the first case, and if the caller asks for it; otherwise it
    // keeps its state. The duplicates pair below follows the same rule for 0 and null.
    const bool newBatch = !batch.isNull() && batch.toInt() == 0;
    page.batch[newBatch ? 0 : 1]->setChecked(true);
    if (page.post && loadPost && newBatch)
        page.post->setChecked(flagColumn(page.postColumn));
    page.description->setText(column(page.descriptionColumn).toString());
    page.bank->setText(column(page.bankColumn).toString().trimmed());
    page.bankName->setText(QLatin1Char(' ') + configureCodes().Return_BankCodeDesc(page.bank->text()));
    const QVariant duplicates = column(page.duplicatesColumn);
    page.duplicates[!duplicates.isNull() && duplicates.toInt() == 0 ? 0 : 1]->setChecked(true);
}

void frmDefaultNew::batchClick(BatchPage &page)
{
    const int index = page.batch[0]->isChecked() ? 0 : 1;
    // On pages where posting follows the batch choice, the second button both unticks and disables
    // the post box; going back to the first enables it again but leaves it unticked.
    if (page.post && page.postFollowsBatch) {
        if (index == 1)
            page.post->setChecked(false);
        page.post->setEnabled(index == 0);
    }
    setColumn(page.batchColumn, index);
    m_bolDirty = true;
}

bool frmDefaultNew::bankLeave(BatchPage &page)
{
    const QString text = page.bank->text().trimmed();
    if (text.isEmpty()) {
        // An emptied box means no bank: the old code must not come back at the next opening.
        page.bankName->clear();
        setColumn(page.bankColumn, QString());
        return true;
    }
    // Nothing was typed since the box got the focus, so the code is accepted without a lookup,
    // even one that has since become invalid.
    if (!m_bolEdited)
        return true;
    QString caption;
    if (configureCodes().Check_BankCode(text, caption)) {
        page.bankName->setText(caption);
        setColumn(page.bankColumn, DefaultsRecord::storedText(text, CodeWidth));
        return true;
    }
    // A refused code gives way to the stored one: with A stored and an unknown ZZ typed, the box
    // shows A again and the column is untouched. Clearing m_bolEdited lets the user leave with the
    // restored code without another lookup.
    const QString stored = column(page.bankColumn).toString().trimmed();
    page.bank->setText(stored);
    page.bankName->setText(stored.isEmpty() ? QString() : QLatin1Char(' ') + configureCodes().Return_BankCodeDesc(stored));
    page.bank->selectAll();
    m_bolEdited = false;
    return false;
}

// An empty result means that nothing was chosen and changes nothing. A chosen code goes into the
// column without passing Check_BankCode, unlike a typed one.
void frmDefaultNew::bankFinder(BatchPage &page)
{
    const FinderCalls::Result chosen = FinderCalls::find(FinderCalls::Lookup::BankCode);
    if (chosen.code.isEmpty())
        return;
    page.bank->setText(chosen.code);
    page.bankName->setText(QLatin1Char(' ') + chosen.description);
    setColumn(page.bankColumn, chosen.code);
}

bool frmDefaultNew::codeRowLeave(CodeRow &row)
{
    const QString text = row.box->text().trimmed();
    if (text.isEmpty()) {
        row.description->clear();
        setColumn(row.column, QString());
        return true;
    }
    // Skipping unedited boxes matters for the group row in particular: tabbing through it would
    // otherwise fetch the group defaults again and overwrite an account set or terms code chosen
    // by hand.
    if (!m_bolEdited)
        return true;
    if (!checkCode(row.kind, row.vendor, text)) {
        // The box shows what will be saved: the code stored before.
        row.box->setText(column(row.column).toString().trimmed());
        row.box->selectAll();
        m_bolEdited = false;
        return false;
    }
    setColumn(row.column, DefaultsRecord::storedText(text, CodeWidth));
    row.description->setText((row.vendor ? QString() : QStringLiteral(" ")) + describeCode(row.kind, row.vendor, text));
    // The follow-up works on the rows of the same side, so a vendor group does not touch the
    // tenant page. Terms have no dependent fields and end here.
    QList<CodeRow> &rows = row.vendor ? m_vendorRows : m_tenantRows;
    if (row.kind == CodeRow::Group)
        fetchGroupDefaults(rows, text);
    else if (row.kind == CodeRow::AccountSet)
        taxGroupFitCheck(rows, true);
    return true;
}

bool frmDefaultNew::taxGroupLeave(CodeRow &row)
{
    const QString text = row.box->text().trimmed();
    if (text.isEmpty()) {
        row.description->clear();
        setColumn(row.column, QString());
        if (!row.vendor)
            clearTenantTaxClasses();
        return true;
    }
    if (!m_bolEdited)
        return true;
    const QList<CodeRow> &rows = row.vendor ? m_vendorRows : m_tenantRows;
    // A tax group is judged together with the account set now in its box, so the same code can be
    // accepted with one account set and refused with another.
    if (!configureCodes().Check_TaxGroup(text, rows.at(CodeRow::AccountSet).box->text(), row.vendor)) {
        if (!row.vendor)
            row.box->setText(column(row.column).toString().trimmed());
        row.box->selectAll();
        m_bolEdited = false;
        return false;
    }
    setColumn(row.column, DefaultsRecord::storedText(text, CodeWidth));
    row.description->setText((row.vendor ? QString() : QStringLiteral(" ")) + configureCodes().Return_TaxGroupDesc(text));
    // Follows the write to the column and uses the same stored form of the code, so the
    // authorities in the grid belong to the group that will be saved.
    if (!row.vendor)
        loadTaxGroup(DefaultsRecord::storedText(text, CodeWidth));
    return true;
}

// Run after the account set has changed: a tax group that no longer fits is removed from column
// and box, for a tenant together with its tax classes. With typed false an empty tax group ends
// the call at once; with typed true, as after typing an account set, the check runs even then.
void frmDefaultNew::taxGroupFitCheck(QList<CodeRow> &rows, bool typed)
{
    CodeRow &taxRow = rows[CodeRow::TaxGroup];
    if (!typed && taxRow.box->text().trimmed().isEmpty())
        return;
    if (configureCodes().Check_TaxGroup(taxRow.box->text(), rows.at(CodeRow::AccountSet).box->text(), taxRow.vendor))
        return;
    setColumn(taxRow.column, QString());
    taxRow.box->clear();
    taxRow.description->clear();
    if (!taxRow.vendor)
        clearTenantTaxClasses();
}

// Overwrites the account set and terms with those of the group, each only if the group has one; an
// empty answer leaves the field as it is. The side is read from the first row, so the list must be
// filled and hold rows of one side. A new account set may in turn remove the tax group, while
// terms do not affect it.
void frmDefaultNew::fetchGroupDefaults(QList<CodeRow> &rows, const QString &group)
{
    const bool vendor = rows.first().vendor;
    const QString accountSet = configureCodes().Return_GroupDefault(
        group, vendor, false,
        vendor ? QStringLiteral("frmDefaultNew.Fetch_VendAccountSetDefault") : QStringLiteral("frmDefaultNew.Fetch_AccountSetDefault"));
    if (!accountSet.isEmpty()) {
        CodeRow &row = rows[CodeRow::AccountSet];
        row.box->setText(accountSet);
        row.description->setText(QLatin1Char(' ') + describeCode(row.kind, vendor, accountSet));
        setColumn(row.column, DefaultsRecord::storedText(accountSet, CodeWidth));
        taxGroupFitCheck(rows, false);
    }
    const QString terms = configureCodes().Return_GroupDefault(
        group, vendor, true,
        vendor ? QStringLiteral("frmDefaultNew.Fetch_VendTermsCodeDefault") : QStringLiteral("frmDefaultNew.Fetch_TermsCodeDefault"));
    if (!terms.isEmpty()) {
        CodeRow &row = rows[CodeRow::Terms];
        row.box->setText(terms);
        row.description->setText(QLatin1Char(' ') + describeCode(row.kind, vendor, terms));
        setColumn(row.column, DefaultsRecord::storedText(terms, CodeWidth));
    }
}

void frmDefaultNew::codeRowFinder(CodeRow &row)
{
    // Only the tax group lookup is given the company currency; it is empty when there is no
    // session or the company profile cannot be read.
    const FinderCalls::Result chosen =
        FinderCalls::find(lookupOf(row.kind, row.vendor), row.kind == CodeRow::TaxGroup ? companyCurrency() : QString());
    if (chosen.code.isEmpty())
        return;
    QList<CodeRow> &rows = row.vendor ? m_vendorRows : m_tenantRows;
    // A chosen tax group must fit the page's account set as a typed one must.
    if (row.kind == CodeRow::TaxGroup
        && !configureCodes().Check_TaxGroup(chosen.code, rows.at(CodeRow::AccountSet).box->text(), row.vendor))
        return;
    row.box->setText(chosen.code);
    row.description->setText(QLatin1Char(' ') + chosen.description);
    setColumn(row.column, chosen.code);
    // A chosen code has the same consequences as a typed one. They come after the box and column
    // are set, because taxGroupFitCheck reads the account set from its box.
    if (row.kind == CodeRow::Group)
        fetchGroupDefaults(rows, chosen.code);
    else if (row.kind == CodeRow::AccountSet)
        taxGroupFitCheck(rows, false);
    else if (row.kind == CodeRow::TaxGroup && !row.vendor)
        loadTaxGroup(chosen.code);
}

void frmDefaultNew::clearTenantTaxClasses()
{
    for (int n = 1; n <= 5; ++n) {
        // A null column stays null; one that holds a value is set to an empty string. With the
        // authority count at 0 afterwards, flgTax_CellChanged and taxClassFinder ignore the grid.
        if (!column(TaxClassColumn.arg(n)).isNull())
            setColumn(TaxClassColumn.arg(n), QString());
        m_arrTaxAuthorities[n - 1] = TaxAuthorityInfo();
    }
    m_intAuthorityCount = 0;
    Fill_TaxGrid(false);
}

void frmDefaultNew::loadTaxGroup(const QString &taxGroup)
{
    configureCodes().Get_TaxAuthorities(taxGroup, m_arrTaxAuthorities, m_intAuthorityCount);
    // Without authorities the slots are reset, so none of an earlier group remain and
    // Set_TaxClasses empties the five columns. It has to run before Fill_TaxGrid, which shows the
    // classes it settles.
    if (m_intAuthorityCount == 0) {
        for (TaxAuthorityInfo &entry : m_arrTaxAuthorities)
            entry = TaxAuthorityInfo();
    }
    Set_TaxClasses();
    Fill_TaxGrid();
}

// Brings slots and columns into line. With two authorities, T_TaxClass1 holding 2 and T_TaxClass2
// null, the first slot takes 2, the second gets 1 and has it written to its column, and slots
// without an authority are emptied in both places.
void frmDefaultNew::Set_TaxClasses()
{
    for (int n = 1; n <= 5; ++n) {
        TaxAuthorityInfo &entry = m_arrTaxAuthorities[n - 1];
        const QVariant stored = column(TaxClassColumn.arg(n));
        if (entry.Authority.isEmpty()) {
            entry.TaxClass.clear();
            setColumn(TaxClassColumn.arg(n), QString());
        } else if (!stored.isNull() && !stored.toString().isEmpty()) {
            entry.TaxClass = stored.toString();
        } else {
            entry.TaxClass = QStringLiteral("1");
            setColumn(TaxClassColumn.arg(n), QStringLiteral("1"));
        }
    }
    m_bolDirty = true;
}

void frmDefaultNew::Fill_TaxGrid(bool longHeader)
{
    // The old value is put back instead of false, because Form_Load comes through here while it is
    // still loading. The flag itself keeps the new cells from reaching flgTax_CellChanged as
    // input.
    const bool wasLoading = m_bolLoading;
    m_bolLoading = true;
    flgTax->clearContents();
    flgTax->setHorizontalHeaderLabels({QStringLiteral("Tax Authority"), QStringLiteral("Tax Class"),
                                       QStringLiteral("Tax Class Description")});
    flgTax->horizontalHeader()->setStretchLastSection(longHeader);
    for (int n = 1; n <= 5; ++n) {
        const TaxAuthorityInfo &entry = m_arrTaxAuthorities[n - 1];
        // A class can be typed just in rows that have an authority. With longHeader false the
        // cells are blank and read-only, as clearTenantTaxClasses needs them.
        const bool editable = n <= m_intAuthorityCount && longHeader;
        auto *authority = new QTableWidgetItem(longHeader ? entry.Authority : QString());
        authority->setFlags(authority->flags() & ~Qt::ItemIsEditable);
        auto *taxClass = new QTableWidgetItem(longHeader ? entry.TaxClass : QString());
        taxClass->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (!editable)
            taxClass->setFlags(taxClass->flags() & ~Qt::ItemIsEditable);
        auto *description = new QTableWidgetItem(
            longHeader ? configureCodes().Return_TaxClassDesc(entry.Authority, 1, 1, entry.TaxClass) : QString());
        description->setFlags(description->flags() & ~Qt::ItemIsEditable);
        flgTax->setItem(n - 1, 0, authority);
        flgTax->setItem(n - 1, 1, taxClass);
        flgTax->setItem(n - 1, 2, description);
    }
    m_bolLoading = wasLoading;
}

void frmDefaultNew::flgTax_CellChanged(int row, int col)
{
    if (m_bolLoading || col != 1 || row < 0 || row >= m_intAuthorityCount)
        return;
    TaxAuthorityInfo &entry = m_arrTaxAuthorities[row];
    const QString typed = flgTax->item(row, 1)->text().trimmed();
    if (typed == entry.TaxClass)
        return;
    // A class only replaces one the slot holds; a refused or emptied one gives the stored
    // class back.
    if (entry.TaxClass.isEmpty() || typed.isEmpty()
        || !configureCodes().Check_TaxClass(entry.Authority, 1, 1, typed)) {
        // Writing to a cell emits cellChanged again, so the flag shields the correction. It can be
        // set to false afterwards because the handler returns at the top while it is true.
        m_bolLoading = true;
        flgTax->item(row, 1)->setText(entry.TaxClass);
        m_bolLoading = false;
        return;
    }
    entry.TaxClass = typed;
    setColumn(TaxClassColumn.arg(row + 1), typed);
    m_bolLoading = true;
    flgTax->item(row, 2)->setText(configureCodes().Return_TaxClassDesc(entry.Authority, 1, 1, typed));
    m_bolLoading = false;
    m_bolDirty = true;
}

// Works on the current row whichever column is selected, and passes that row's authority to the
// finder. A row beyond the authority count does nothing.
void frmDefaultNew::taxClassFinder()
{
    const int row = flgTax->currentRow();
    if (row < 0 || row >= m_intAuthorityCount)
        return;
    TaxAuthorityInfo &entry = m_arrTaxAuthorities[row];
    const FinderCalls::Result chosen = FinderCalls::find(FinderCalls::Lookup::TaxClass, QString(), entry.Authority);
    if (chosen.code.isEmpty())
        return;
    entry.TaxClass = chosen.code;
    setColumn(TaxClassColumn.arg(row + 1), chosen.code);
    m_bolLoading = true;
    flgTax->item(row, 1)->setText(chosen.code);
    flgTax->item(row, 2)->setText(chosen.description);
    m_bolLoading = false;
    m_bolDirty = true;
}

// Moves through the grid cell by cell and returns true for the keys it handles. With two
// authorities, going forward from the last column of row 0 leads to row 1, column 0, and from the
// last column of row 1 to OK. Backwards, row 1, column 0 leads to the last column of row 0, and
// row 0, column 0 to cboCustType. Without a current cell it starts from row 0, column 0.
bool frmDefaultNew::flgTax_KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    const bool backwards = key == Qt::Key_Backtab
        || ((key == Qt::Key_Tab || key == Qt::Key_Return || key == Qt::Key_Enter) && modifiers == Qt::ShiftModifier);
    if (!backwards && key != Qt::Key_Tab && key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    const int row = qMax(0, flgTax->currentRow());
    const int col = qMax(0, flgTax->currentColumn());
    if (backwards) {
        if (col > 0)
            flgTax->setCurrentCell(row, col - 1);
        else if (row == 0)
            cboCustType->setFocus();
        else
            flgTax->setCurrentCell(row - 1, 2);
    } else if (col < 2) {
        flgTax->setCurrentCell(row, col + 1);
    } else if (row + 1 >= m_intAuthorityCount) {
        qvbOK->setFocus();
    } else {
        flgTax->setCurrentCell(row + 1, 0);
    }
    return true;
}

// Accepts the entry box or its finder button. The pointer leads into m_tenantRows or m_vendorRows,
// so it holds only as long as those lists are not changed.
frmDefaultNew::CodeRow *frmDefaultNew::codeRowOf(QWidget *box)
{
    for (QList<CodeRow> *rows : {&m_tenantRows, &m_vendorRows}) {
        for (CodeRow &row : *rows) {
            if (row.box == box || row.finder == box)
                return &row;
        }
    }
    return nullptr;
}

frmDefaultNew::BatchPage *frmDefaultNew::batchPageOf(QWidget *box)
{
    for (BatchPage *page : {&m_invoices, &m_receipts, &m_jobInvoices, &m_jobPayments}) {
        if (page->bank == box || page->description == box || page->bankFinder == box)
            return page;
    }
    return nullptr;
}

// Returns false when the box must not be left; a box that matches nothing here is accepted. Tax
// group rows are split off first, since codeRowLeave cannot check them.
bool frmDefaultNew::validate(QWidget *box)
{
    if (CodeRow *row = codeRowOf(box))
        return row->kind == CodeRow::TaxGroup ? taxGroupLeave(*row) : codeRowLeave(*row);
    if (BatchPage *page = batchPageOf(box)) {
        if (box == page->bank)
            return bankLeave(*page);
        if (m_bolEdited)
            setColumn(page->descriptionColumn, DefaultsRecord::storedText(page->description->text(), DescriptionWidth));
        return true;
    }
    for (int i = 0; i < 2; ++i) {
        if (box == txtOAcc[i] && m_bolEdited)
            setColumn(i == 0 ? QStringLiteral("B_OA1Name") : QStringLiteral("B_OA2Name"),
                      DefaultsRecord::storedText(txtOAcc[i]->text(), CodeWidth));
    }
    for (const auto &entry : m_dayCounts) {
        if (entry.first == box)
            return dayCountLeave(entry.first);
    }
    for (const auto &entry : m_amounts) {
        if (entry.first == box)
            return amountLeave(entry.first);
    }
    if (box == eqeImpuded)
        return imputedLeave();
    return true;
}

// The first match by object name ends the search, and an unknown name does nothing. The loops read
// the finder of the rows and pages they pass, so one without a finder button must not be added.
void frmDefaultNew::runFinder(const QString &buttonName)
{
    for (QList<CodeRow> *rows : {&m_tenantRows, &m_vendorRows}) {
        for (CodeRow &row : *rows) {
            if (row.finder->objectName() == buttonName)
                return codeRowFinder(row);
        }
    }
    for (BatchPage *page : {&m_invoices, &m_receipts, &m_jobInvoices, &m_jobPayments}) {
        if (page->bankFinder->objectName() == buttonName)
            return bankFinder(*page);
    }
    if (buttonName == QLatin1String("qvbMaritalStatus"))
        qvbMaritalStatus_Click();
    else if (buttonName == QLatin1String("picFloat"))
        taxClassFinder();
}

bool frmDefaultNew::eventFilter(QObject *watched, QEvent *event)
{
    for (const auto &wrapped : std::as_const(m_wrappedCaptions)) {
        // Disabling the box greys its label too. A click on the label goes through click, which
        // emits clicked, so the handler from addCheck writes the column as for the box itself.
        if (watched == wrapped.first && event->type() == QEvent::EnabledChange)
            wrapped.second->setEnabled(wrapped.first->isEnabled());
        else if (watched == wrapped.second && event->type() == QEvent::MouseButtonRelease && wrapped.first->isEnabled())
            wrapped.first->click();
    }
    if (watched == flgTax) {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_F5)
                taxClassFinder();
            else if (flgTax_KeyDown(key->key(), key->modifiers()))
                return true;
        }
        return QDialog::eventFilter(watched, event);
    }
    auto *box = qobject_cast<QLineEdit *>(watched);
    if (!box)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        // When the focus merely comes back, m_bolEdited is kept, so text typed before is still
        // checked on leaving. A fresh entry starts as unedited.
        if (LeaveCheck::comesBack(box, *static_cast<QFocusEvent *>(event)))
            break;
        m_bolEdited = false;
        HighlightText(box);
        break;
    case QEvent::FocusOut:
        // Cancel drops the working copy anyway: going there, or closing, checks nothing.
        if (!m_validating && !m_bolLoading && !m_leaving
            && LeaveCheck::applies(box, *static_cast<QFocusEvent *>(event))) {
            m_validating = true;
            const bool accepted = validate(box);
            m_validating = false;
            // Leaving is refused: the focus goes back, its page brought forward, with the text
            // selected for re-typing; the save the same click starts shows no second box.
            if (!accepted) {
                LeaveCheck::refuse(box);
                // Runs once the pending events are handled, so the focus change cannot undo the
                // selection. With the box as context the call is dropped if the box is gone by
                // then.
                QTimer::singleShot(0, box, [box] { box->selectAll(); });
            }
        }
        break;
    case QEvent::KeyPress:
        // The batch description shares a page with the bank box but has no finder, so the key
        // works there only in the bank box.
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_F5) {
            if (CodeRow *row = codeRowOf(box))
                codeRowFinder(*row);
            else if (BatchPage *page = batchPageOf(box); page && box == page->bank)
                bankFinder(*page);
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}
