// The Opening page: mapping the applicant to an accounting customer, the opening balance and
// the customer's outstanding documents to carry over.
#include "program/applicants/frmApplicant.h"
#include "platform/ui/WaitCursor.h"

#include "program/applicants/ApplicantScreenRules.h"
#include "program/applicants/CustomerMapping.h"
#include "program/rules/modAccpac.h"

#include "common/DialogService.h"
#include "common/DisplayHelpers.h"
#include "common/Messengers.h"
#include "common/OptionLists.h"
#include "platform/accounting/xapiSession.h"
#include "platform/data/Errors.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/EditBox.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTableWidget>
#include <tuple>

namespace applicants {

namespace {

// The columns of the opening grid from left to right, with ColumnCount giving their number, 8.
// toggleOpeningMark is handed the column number to tell the marks apart, so ColTransfer and
// ColRent cannot be renumbered here alone.
enum Column { ColTransfer, ColRent, ColType, ColNumber, ColPending, ColOriginal, ColDate, ColDue, ColumnCount };

// The item belongs to the caller until it is given to the table with setItem, which then owns and
// deletes it.
QTableWidgetItem *cell(const QString &text, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment);
    return item;
}

// The list entry whose shown text is the customer's text; the selection stays when none is.
void chooseByText(QComboBox *combo, const QString &text)
{
    for (int i = 0; i < combo->count(); ++i) {
        // Compared exactly, capitals included, and the first match wins. A customer's city TORONTO
        // does not select an entry Toronto.
        if (combo->itemText(i) == text) {
            combo->setCurrentIndex(i);
            return;
        }
    }
}

}

// The casts give the list a single element type, as the four widgets are of different classes.
void frmApplicant::setMappingEnabled(bool enabled)
{
    for (QWidget *w : {static_cast<QWidget *>(m_lblMapping), static_cast<QWidget *>(m_eqeCustomer),
                       static_cast<QWidget *>(m_qvbCustomer), static_cast<QWidget *>(m_lblCustDesc)})
        w->setEnabled(enabled);
}

// Empties the list together with its unsaved marks, because they belong to the customer mapped
// before. It is enabled again when a customer is mapped and disabled when the mapping is removed.
void frmApplicant::Reset_OpeningGrid(bool enabled)
{
    m_openingDocs.clear();
    m_bolOpeningChanged = false;
    m_msfgOpen->setRowCount(0);
    m_lblOpenInv->setEnabled(enabled);
    m_qvbInvoices->setEnabled(enabled);
    m_msfgOpen->setEnabled(enabled);
}

// Shows a mark as picture 0 when set and picture 1 when not. The value is also kept as data and as
// a Yes or No for screen readers, so it can still be told when the images are not loaded.
void frmApplicant::showMark(int row, int column, bool marked)
{
    QTableWidgetItem *item = m_msfgOpen->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        m_msfgOpen->setItem(row, column, item);
    }
    const int picture = marked ? 0 : 1;
    if (picture < m_context.gridImages.size())
        item->setIcon(m_context.gridImages.at(picture));
    item->setData(Qt::UserRole, marked);
    item->setData(Qt::AccessibleTextRole, marked ? QStringLiteral("Yes") : QStringLiteral("No"));
}

// Draws m_openingDocs so that row and list index are the same; msfgOpen_Click finds its document
// by the row number. Sorting the table by itself would put marks on the wrong documents.
void frmApplicant::fillOpeningGrid()
{
    m_msfgOpen->setUpdatesEnabled(false);
    // Going down to zero rows first deletes the old items, so nothing from a longer or different
    // list remains in the cells.
    m_msfgOpen->setRowCount(0);
    m_msfgOpen->setRowCount(static_cast<int>(m_openingDocs.size()));
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    for (int row = 0; row < m_openingDocs.size(); ++row) {
        const OpeningDocument &d = m_openingDocs.at(row);
        showMark(row, ColTransfer, d.transfer);
        showMark(row, ColRent, d.rent);
        m_msfgOpen->setItem(row, ColType, cell(d.invoice ? QStringLiteral("Invoice") : QString()));
        m_msfgOpen->setItem(row, ColNumber, cell(d.number));
        m_msfgOpen->setItem(row, ColPending, cell(Format_Decimals(QVariant::fromValue(d.pending), 2), right));
        m_msfgOpen->setItem(row, ColOriginal, cell(Format_Decimals(QVariant::fromValue(d.original), 2), right));
        m_msfgOpen->setItem(row, ColDate, cell(Display_Date(QVariant(d.date), m_context.dateFormat)));
        m_msfgOpen->setItem(row, ColDue, cell(Display_Date(QVariant(d.due), m_context.dateFormat)));
    }
    m_msfgOpen->setUpdatesEnabled(true);
    if (!m_openingDocs.isEmpty())
        m_msfgOpen->setCurrentCell(0, ColTransfer);
}

// Shows the documents already stored for this applicant, without asking the accounting system.
// With none stored, the grid is left as it is.
void frmApplicant::Display_OpeningInvoices()
{
    if (!m_context.connection)
        return;
    QVector<OpeningDocument> stored;
    if (!readStoredOpeningDocuments(*m_context.connection, m_udtApplicant.ID, &stored)) {
        ErrorADO(*m_context.connection, QStringLiteral("frmApplicant.Display_OpeningInvoices"));
        return;
    }
    if (stored.isEmpty())
        return;
    m_openingDocs = stored;
    fillOpeningGrid();
}

void frmApplicant::qvbInvoices_Click()
{
    const WaitCursor busy;
    Get_Invoices(m_udtApplicant.AccpacID);
}

// Fetches the customer's outstanding documents from the accounting system and lists them in place
// of the current ones. Marks not yet saved are dropped along the way.
void frmApplicant::Get_Invoices(const QString &customer)
{
    const QString location = QStringLiteral("frmApplicant.Get_Invoices");
    if (!m_context.session || !m_context.connection) {
        reportAccpacError(m_context.session, location);
        return;
    }
    // Emptied before the fetch, so that after a failure no documents of an earlier customer or
    // fetch stay on the screen.
    m_openingDocs.clear();
    m_bolOpeningChanged = false;
    m_msfgOpen->setRowCount(0);
    const FetchResult result = fetchOpeningDocuments(*m_context.session, *m_context.connection, m_udtApplicant.ID,
                                                     customer, m_udtApplicant.AppDate);
    switch (result.outcome) {
    case FetchOutcome::Failed:
        // The fetch uses both the accounting session and the database; ledgerFailed tells which of
        // the two has the error to report.
        if (result.ledgerFailed)
            reportAccpacError(m_context.session, location);
        else
            ErrorADO(*m_context.connection, location);
        return;
    case FetchOutcome::NoBatch:
        Dialogs::message(texts::noBatch(), Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, texts::NoBatchTitle, 1, this);
        return;
    // An empty result carries on like a full one, because marked documents may have been settled
    // even when nothing is outstanding. The message that there are none therefore comes last.
    case FetchOutcome::NoDocuments:
    case FetchOutcome::Listed:
        break;
    }
    m_openingDocs = result.documents;
    fillOpeningGrid();
    // Documents settled since they were marked would still move over at acceptance: they go.
    if (!result.stale.isEmpty()) {
        Dialogs::message(texts::staleDocuments(result.stale), Dialogs::Buttons::Ok, Dialogs::Icon::Information,
                         texts::StaleDocumentsTitle, 1, this);
        // The user is told before the stored marks are removed. If the removal fails, the error is
        // reported and the fetched list stays on display.
        if (!removeOpeningDocuments(*m_context.connection, m_udtApplicant.ID, result.stale))
            ErrorADO(*m_context.connection, location);
    }
    if (result.outcome == FetchOutcome::NoDocuments)
        Dialogs::message(texts::noInvoices(), Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, texts::NoInvoicesTitle, 1, this);
}

// Turns a click in one of the two mark columns into a change of the document behind the row.
// Clicks elsewhere, or outside the list, do nothing.
void frmApplicant::msfgOpen_Click(int row, int column)
{
    if (row < 0 || row >= m_openingDocs.size() || (column != ColTransfer && column != ColRent))
        return;
    OpeningDocument &d = m_openingDocs[row];
    toggleOpeningMark(d, column);
    // Both marks are redrawn whichever was clicked, since toggleOpeningMark is given the whole
    // document and may change either.
    showMark(row, ColTransfer, d.transfer);
    showMark(row, ColRent, d.rent);
    // A mark alone is a change worth the save question when the user moves on.
    m_bolOpeningChanged = true;
    m_qvbSave->setEnabled(true);
}

// Reminds the user when documents are listed but none is marked for transfer. A rent mark by
// itself does not count. It is information and returns nothing, so the caller goes on either way.
void frmApplicant::Check_OpenBalanceReady()
{
    if (m_context.accMethod != 0 || m_openingDocs.isEmpty())
        return;
    for (const OpeningDocument &d : std::as_const(m_openingDocs)) {
        if (d.transfer)
            return;
    }
    Dialogs::message(texts::noOpeningSelected(), Dialogs::Buttons::Ok, Dialogs::Icon::Information,
                     texts::NoOpeningSelectedTitle, 1, this);
}

// Writes the marks of the listed documents. If the write fails, m_bolOpeningChanged stays set and
// the marks remain an unsaved change.
bool frmApplicant::Save_OpeningInfo()
{
    // Under the cash method the marks are never written, so none is left pending.
    if (m_context.accMethod != 0 || m_openingDocs.isEmpty() || !m_context.connection) {
        m_bolOpeningChanged = false;
        return true;
    }
    if (!saveOpeningMarks(*m_context.connection, m_udtApplicant.ID, m_openingDocs)) {
        ErrorADO(*m_context.connection, QStringLiteral("frmApplicant.Save_OpeningInfo"));
        return false;
    }
    // Set after the write succeeded, so the list in memory agrees with the table without reading
    // it again.
    for (OpeningDocument &d : m_openingDocs)
        d.stored = true;
    m_bolOpeningChanged = false;
    return true;
}

// Maps the applicant to a customer picked in the finder and takes over that customer's contact
// data. An empty number means nothing was picked, and the present mapping stays.
void frmApplicant::qvbCustomer_Click()
{
    if (!m_context.findCustomer)
        return;
    std::pair<QString, QString> chosen;
    {
        const WaitCursor busy;
        chosen = m_context.findCustomer(this, m_intCustFindType, m_eqeCustomer->text().trimmed());
    }
    const QString number = chosen.first.trimmed();
    if (number.isEmpty())
        return;
    m_eqeCustomer->setText(number);
    m_lblCustDesc->setText(QLatin1Char(' ') + chosen.second.trimmed());
    m_udtApplicant.AccpacID = number;
    // Called after the number is in the record. The documents are reset next, as those listed
    // belong to the customer mapped before.
    Return_AccPacInfo(number);
    if (m_context.accMethod == 0)
        Reset_OpeningGrid(true);
    // The box counts as typed, so leaving it checks the number once more.
    m_eqeCustomer->setFocus();
    m_bolFieldChanged = true;
    markChanged();
}

// Checks a typed customer number when the box is left. An empty box is valid and removes the
// mapping; an unknown number is refused and leaves the mapped number as it was.
bool frmApplicant::eqeCustomer_Validate()
{
    const QString number = m_eqeCustomer->text().trimmed();
    if (number.isEmpty()) {
        // Address and contact data are cleared just when a customer had been mapped. For an
        // applicant without one they were typed by the user and must survive an empty box, so the
        // test comes before the number is cleared.
        if (!m_udtApplicant.AccpacID.trimmed().isEmpty()) {
            Clear_APCustomerInfo();
            Reset_OpeningGrid(false);
        }
        m_udtApplicant.AccpacID.clear();
        m_lblCustDesc->clear();
        return true;
    }
    // If the existence of a number cannot be asked, it is refused like an unknown one.
    if (!m_context.customerExists || !m_context.customerExists(number)) {
        Dialogs::message(texts::invalidCustomer(), Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation,
                         texts::InvalidCustomerTitle, 1, this);
        return false;
    }
    m_udtApplicant.AccpacID = number;
    m_lblCustDesc->setText(m_context.customerName ? m_context.customerName(number) : QString());
    Return_AccPacInfo(number);
    if (m_context.accMethod == 0)
        Reset_OpeningGrid(true);
    return true;
}

// Copies the customer's address, phones and e-mail over those of the applicant, in the boxes and
// in the record. If the customer is not found or the read fails, everything stays as it was.
void frmApplicant::Return_AccPacInfo(const QString &customer)
{
    if (!m_context.session) {
        reportAccpacError(nullptr, QStringLiteral("frmApplicant.Return_AccPacInfo"));
        return;
    }
    CustomerContact c;
    switch (readCustomerContact(*m_context.session, customer, &c)) {
    case CustomerRead::Failed:
        reportAccpacError(m_context.session, QStringLiteral("frmApplicant.Return_AccPacInfo"));
        return;
    case CustomerRead::NotFound:
        return;
    case CustomerRead::Found:
        break;
    }
    ApplicantInfo &a = m_udtApplicant;
    m_txtAddress1->setText(c.street1);
    m_txtAddress2->setText(c.street2);
    a.Street1 = c.street1;
    a.Street2 = c.street2;
    // The lists' own handling takes the chosen entries' IDs into the record.
    chooseByText(m_cboCity, c.city);
    chooseByText(m_cboProvince, c.province);
    chooseByText(m_cboCountry, c.country);
    // Emptied first, so a customer without a postal code does not leave the old one in the box.
    m_mebPostal->clear();
    if (!c.postalCode.isEmpty())
        m_mebPostal->setText(c.postalCode);
    a.PostalCode = c.postalCode;
    // Both phones go the same way: digits are formatted, other text is shown as it comes. The
    // record takes the box's text if it holds at least one digit, otherwise nothing. A box showing
    // just brackets and a dash is thus stored as empty.
    for (auto [box, phone, field] : {std::tuple{m_mebPhone1, c.phone1, &a.Phone1}, std::tuple{m_mebPhone2, c.phone2, &a.Phone2}}) {
        box->clear();
        if (c.phonesAsDigits) {
            if (!phone.isEmpty())
                box->setText(Format_PhoneFax(phone));
        } else {
            box->setText(phone);
        }
        *field = box->text().contains(QRegularExpression(QStringLiteral("[0-9]"))) ? box->text() : QString();
    }
    m_txtEmail->setText(c.email);
    a.Email = c.email;
    markChanged();
}

// Empties the customer's data in the boxes and in the record when the mapping is removed.
void frmApplicant::Clear_APCustomerInfo()
{
    const bool was = m_bolLoading;
    // With this flag set the boxes and lists are emptied without counting as edits, so the
    // record's fields and list ids are cleared by hand below. The change is marked once at the
    // end, with the flag back at its former value.
    m_bolLoading = true;
    for (QLineEdit *box : {m_txtAddress1, m_txtAddress2, m_mebPostal, m_mebPhone1, m_mebPhone2, m_txtEmail})
        box->clear();
    for (QComboBox *combo : {m_cboCity, m_cboProvince, m_cboCountry})
        combo->setCurrentIndex(-1);
    m_bolLoading = was;
    // The record forgets the customer's address and contact data with the boxes.
    ApplicantInfo &a = m_udtApplicant;
    a.Street1.clear();
    a.Street2.clear();
    a.City_ID = 0;
    a.Province_ID = 0;
    a.Country_ID = 0;
    a.PostalCode.clear();
    a.Phone1.clear();
    a.Phone2.clear();
    a.Email.clear();
    markChanged();
}

}
