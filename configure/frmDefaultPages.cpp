/*
 * Builds the unit, rent, payment and income pages of the defaults dialog, fills the controls from
 * the stored row and checks typed entries as the focus leaves them. Controls are registered with
 * their column while a page is built, so Display_Defaults can show them and the leave checks can
 * find where to write. Choices go through setColumn into the working copy and mark the dialog
 * dirty where they are made. The revenue account per charge type and the marital statuses are
 * different: they are written to the database at once. The revenue lists have to be filled before
 * Display_Defaults runs, because it selects entries by their data.
 */
#include "configure/frmDefaultNew.h"

#include "common/DialogService.h"
#include "common/DisplayHelpers.h"
#include "common/NumberEntry.h"
#include "configure/DefaultsRecord.h"
#include "configure/modGeneral.h"
#include "platform/data/Connection.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/EditBox.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/FormLayout.h"
#include "platform/ui/ListGridKeys.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QTableWidget>

namespace {

// The text promises that the stored value is kept, so each caller puts the column's value back
// into its box after this returns. The refused text stays visible behind the message until then.
void invalidInput(QWidget *parent, const QString &what)
{
    Dialogs::message(QStringLiteral("The %1 that was entered is not valid.\r\nThe value stored before is kept.").arg(what),
                     Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, QStringLiteral("Invalid Input"), 1, parent);
}

}

// Creates the list empty and ties it to its column; Load_RevenueAccounts supplies the entries and
// the caller places it on the page. Being in m_revenueLists is what makes Display_Defaults select
// the stored class.
QComboBox *frmDefaultNew::addRevenueList(QWidget *frame, const QString &name, const QString &columnName)
{
    auto *list = new QComboBox(frame);
    list->setObjectName(name);
    list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    FormKit::setMinimumChars(list, 20);
    m_revenueLists.append({list, columnName});
    // The activated signal comes from the user's choice only, so selecting the stored class with
    // setCurrentIndex while loading neither marks the dialog dirty nor writes the column.
    connect(list, &QComboBox::activated, this, [this, list, columnName] {
        // A click without a chosen entry would store no class at all.
        if (list->currentIndex() < 0)
            return;
        m_bolDirty = true;
        // What is stored is the entry's data, the revenue class, and not its position, since the
        // two differ when only the second optional account is in use.
        setColumn(columnName, list->currentData().toInt());
    });
    return list;
}

void frmDefaultNew::buildUnitProperty()
{
    QGroupBox *frame = addFrame(2, QStringLiteral("Unit / Property"));
    addCheck(frame, QStringLiteral("chkMktRentUpdate"),
             QStringLiteral("Automatically update the Tenant's Market Rent when the Unit's Market Rent changes."),
             QStringLiteral("U_ChangeMktRents"), false);
    addRow(frame, QString(), new QLabel(QStringLiteral("Optional Revenue Accounts"), frame));
    for (int i = 0; i < 2; ++i) {
        chkOAcc[i] = new QCheckBox(QStringLiteral("Other %1").arg(i + 1), frame);
        chkOAcc[i]->setObjectName(QStringLiteral("chkOAcc%1").arg(i));
        txtOAcc[i] = new QLineEdit(frame);
        txtOAcc[i]->setObjectName(QStringLiteral("txtOAcc%1").arg(i));
        // The same limit of 20 is passed to storedText when the name is written in chkOAcc_Click;
        // change both together.
        txtOAcc[i]->setMaxLength(20);
        FormKit::setMinimumChars(txtOAcc[i], 22);
        watchEntry(txtOAcc[i]);
        // The check box itself takes the label side of the row, which addRow with its text caption
        // cannot do. The cast relies on addFrame giving the page a form layout.
        qobject_cast<QFormLayout *>(frame->layout())->addRow(chkOAcc[i], txtOAcc[i]);
        // The clicked signal is not sent by setChecked, so showing the stored flag does not run
        // the handler and cannot overwrite the stored name.
        connect(chkOAcc[i], &QCheckBox::clicked, this, [this, i] { chkOAcc_Click(i); });
    }
    auto *group = new QButtonGroup(this);
    optGLAcc[0] = new QRadioButton(QStringLiteral("Property"), frame);
    optGLAcc[1] = new QRadioButton(QStringLiteral("Unit"), frame);
    for (int i = 0; i < 2; ++i) {
        optGLAcc[i]->setObjectName(QStringLiteral("optGLAcc%1").arg(i));
        // The ids equal the array positions: 0 is Property and 1 is Unit. The handler below and
        // Display_Defaults both depend on this order.
        group->addButton(optGLAcc[i], i);
    }
    addStacked(frame, QStringLiteral("Use GL Accounts from"), {optGLAcc[0], optGLAcc[1]});
    connect(group, &QButtonGroup::idClicked, this, [this](int index) {
        setColumn(QStringLiteral("B_UsePropGL"), index == 0);
        m_bolDirty = true;
    });
}

void frmDefaultNew::buildRentsCharges()
{
    QGroupBox *frame = addFrame(3, QStringLiteral("Rents / Charges"));
    eqeRentDays = addDayCount(frame, QStringLiteral("eqeRentDays"), QStringLiteral("P_RentDays"));
    addRow(frame, QStringLiteral("Number of days until Rents are due"), eqeRentDays);
    cboRentRevAcct = addRevenueList(frame, QStringLiteral("cboRentRevAcct"), QStringLiteral("P_RentRevAcct"));
    addRow(frame, QStringLiteral("Default Rent Revenue Account"), cboRentRevAcct);
    eqeChargeDays = addDayCount(frame, QStringLiteral("eqeChargeDays"), QStringLiteral("C_ChargeDays"));
    addRow(frame, QStringLiteral("Number of days until Charges are due"), eqeChargeDays);
    addRow(frame, QStringLiteral("Opening Balance Charge Type"),
           addOptionList(frame, QStringLiteral("cboOpenBal"), QStringLiteral("C_OpenBal")));
    cboRevAccount = addRevenueList(frame, QStringLiteral("cboRevAccount"), QStringLiteral("C_RevAccount"));
    addRow(frame, QStringLiteral("Default Revenue Account"), cboRevAccount);
    addRow(frame, QString(), new QLabel(QStringLiteral("Specific Revenue Accounts"), frame));
    msfgDefault = new QTableWidget(0, 2, frame);
    grid::keepTypedKeysOut(*msfgDefault);
    msfgDefault->setObjectName(QStringLiteral("msfgDefault"));
    msfgDefault->setHorizontalHeaderLabels({QStringLiteral("Charge Type"), QStringLiteral("Revenue Account")});
    msfgDefault->verticalHeader()->hide();
    // Cells are not edited in place; a revenue account changes only through cboFloat, which is
    // laid over the cell.
    msfgDefault->setEditTriggers(QAbstractItemView::NoEditTriggers);
    msfgDefault->horizontalHeader()->setStretchLastSection(true);
    msfgDefault->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    msfgDefault->setMinimumHeight(msfgDefault->fontMetrics().height() * 8);
    addRow(frame, QString(), msfgDefault);
    // The list is a child of the viewport, so it shares the coordinates of the cells it covers and
    // is clipped with them.
    cboFloat = new QComboBox(msfgDefault->viewport());
    cboFloat->setObjectName(QStringLiteral("cboFloat"));
    cboFloat->hide();
    // Moving the current cell by mouse or by keyboard brings up the list, so both ways reach the
    // same handler.
    connect(msfgDefault, &QTableWidget::currentCellChanged, this,
            [this](int row, int col) { msfgDefault_EnterCell(row, col); });
    connect(cboFloat, &QComboBox::activated, this, [this] { cboFloat_Click(); });
}

void frmDefaultNew::buildPayments()
{
    QGroupBox *frame = addFrame(4, QStringLiteral("Payments / Credit Notes"));
    addRow(frame, QStringLiteral("Default Rent Payment Type"),
           addOptionList(frame, QStringLiteral("cboRentPay"), QStringLiteral("P_RentPay")));
    addRow(frame, QStringLiteral("Prepayments Payment Type"),
           addOptionList(frame, QStringLiteral("cboPrepayType"), QStringLiteral("P_RentPrepay")));
    addRow(frame, QStringLiteral("Post Dated Check Payment Type"),
           addOptionList(frame, QStringLiteral("cboPDCheck"), QStringLiteral("P_PDCPayment_ID")));
    addRow(frame, QStringLiteral("PreAuthorized Payment Payment Type"),
           addOptionList(frame, QStringLiteral("cboPAP"), QStringLiteral("P_PAPPayment_ID")));
    addRow(frame, QStringLiteral("Opening Balance Payment Type"),
           addOptionList(frame, QStringLiteral("cboRentOpen"), QStringLiteral("P_OpenBal")));
    addCheck(frame, QStringLiteral("chkAutoPrepay"),
             QStringLiteral("Allow any Undistributed amount to be set up as a Prepayment."),
             QStringLiteral("P_AutoPrepay"), false);
    cboCreditAcc = addRevenueList(frame, QStringLiteral("cboCreditAcc"), QStringLiteral("C_CreditRevAcct"));
    addRow(frame, QStringLiteral("Credit Notes - Default Revenue Account"), cboCreditAcc);
}

void frmDefaultNew::buildIncome()
{
    QGroupBox *frame = addFrame(5, QStringLiteral("Income"));
    eqeDedSingle = addAmount(frame, QStringLiteral("eqeDedSingle"), QStringLiteral("G_DeducSingle"));
    addRow(frame, QStringLiteral("Earnings Deduction - Single individual with NO dependants"), eqeDedSingle);
    lstMaritalStatus = new QListWidget(frame);
    lstMaritalStatus->setObjectName(QStringLiteral("lstMaritalStatus"));
    FormKit::setMinimumChars(lstMaritalStatus, 16);
    // Room for four lines of text plus the frame at top and bottom; further statuses scroll.
    lstMaritalStatus->setFixedHeight(lstMaritalStatus->fontMetrics().lineSpacing() * 4
                                     + 2 * lstMaritalStatus->frameWidth());
    qvbMaritalStatus = addFinder(QStringLiteral("qvbMaritalStatus"), QStringLiteral("Marital Ststus Finder"), frame);
    FormKit::addRow(*qobject_cast<QFormLayout *>(frame->layout()), QStringLiteral("Allowable Marital Status' "),
                    {lstMaritalStatus, qvbMaritalStatus});
    eqeDedOther = addAmount(frame, QStringLiteral("eqeDedOther"), QStringLiteral("G_DeducOther"));
    addRow(frame, QStringLiteral("All other cases"), eqeDedOther);
    // The rate is not made with addAmount and so is not in m_amounts: it is read and shown as a
    // percentage, and has its own leave check in imputedLeave.
    eqeImpuded = new EditBox(QStringLiteral("eqeImpuded"), frame);
    // A rate shows with its percent sign, which a number box would refuse: the length bounds it.
    eqeImpuded->setMaxLength(DefaultsRecord::ImputedRateLength);
    FormKit::setMinimumChars(eqeImpuded, 10);
    watchEntry(eqeImpuded);
    addRow(frame, QStringLiteral("Income Producing Assets - Imputed Rate of Interest"), eqeImpuded);
    eqeAmmortize = addAmount(frame, QStringLiteral("eqeAmmortize"), QStringLiteral("G_Ammortize"));
    addRow(frame, QStringLiteral("Non-Income Producing Assets - Yearly Ammortization amount"), eqeAmmortize);
    connect(lstMaritalStatus, &QListWidget::currentRowChanged, this, [this](int row) {
        // Row -1 is reported when the list loses its current entry, and it is ignored here;
        // qvbRemove_Click disables the button itself after a removal.
        if (row >= 0)
            qvbRemove->setEnabled(true);
    });
    connect(qvbMaritalStatus, &QPushButton::clicked, this, [this] { qvbMaritalStatus_Click(); });
}

// Copies the stored row into the controls page by page. A null column mostly leaves its control
// blank or without a selection. For the controls wired in this file, setting a value from code
// sends none of the user signals they listen to, so showing the row does not write it back.
void frmDefaultNew::Display_Defaults()
{
    const QVariant method = column(QStringLiteral("G_AccMethod"));
    // A null method, or a number other than 0 and 1, leaves both buttons unchecked; the range test
    // also keeps the number from indexing past the two buttons.
    if (!method.isNull() && (method.toInt() == 0 || method.toInt() == 1))
        optAccMeth[method.toInt()]->setChecked(true);
    const QVariant option = column(QStringLiteral("G_Option"));
    // Zero selects the first button and anything else the second, so a flag stored as -1 and one
    // stored as 1 both give button 1.
    if (!option.isNull())
        optOptionCode[qAbs(option.toInt()) == 0 ? 0 : 1]->setChecked(true);
    for (const auto &entry : m_optionLists) {
        const QVariant value = column(entry.second);
        entry.first->setCurrentIndex(value.isNull() ? -1 : Return_OptListIndex(*entry.first, value.toInt()));
    }
    for (const auto &entry : m_checks)
        entry.first->setChecked(flagColumn(entry.second.first));
    // Amounts are read from the field and not through column(), because the conversion to Currency
    // is made on the field.
    for (const auto &entry : m_amounts) {
        const data::Field field = m_rsDefaults.field(entry.second);
        if (!field.isNull())
            entry.first->setText(field.toCurrency().toCurrencyString());
    }
    const QVariant imputed = column(QStringLiteral("G_Imputed"));
    if (!imputed.isNull())
        eqeImpuded->setText(NumberEntry::showImputedRate(imputed.toDouble()));
    Load_MSDeductible();
    for (const auto &entry : m_dayCounts) {
        const QVariant days = column(entry.second);
        if (!days.isNull())
            entry.first->setText(QString::number(days.toInt()));
        else if (entry.first == eqeOffer)
            entry.first->setText(QStringLiteral("14"));   // shown only: stored once the user types a number
    }
    showCodes(m_tenantRows);
    const QVariant custType = column(QStringLiteral("T_APCustType"));
    if (!custType.isNull()) {
        if (custType.toInt() < 0 || custType.toInt() > 5) {
            // The dialog still opens, with what has been shown so far.
            cfgErrorMessenger(data::InvalidArgument, QStringLiteral("Invalid property value"),
                              QStringLiteral("frmDefaultNew.Display_Defaults"));
            return;
        }
        cboCustType->setCurrentIndex(custType.toInt());
    }
    for (int i = 0; i < 2; ++i) {
        const bool on = flagColumn(i == 0 ? QStringLiteral("B_OtAcc1") : QStringLiteral("B_OtAcc2"));
        chkOAcc[i]->setChecked(on);
        // The name is shown only while its flag is on; a name still in the column with the flag
        // off is not displayed.
        txtOAcc[i]->setText(on ? column(i == 0 ? QStringLiteral("B_OA1Name") : QStringLiteral("B_OA2Name")).toString()
                               : QString());
        setEditableLook(txtOAcc[i], on);
    }
    optGLAcc[flagColumn(QStringLiteral("B_UsePropGL")) ? 0 : 1]->setChecked(true);
    for (const auto &entry : m_revenueLists) {
        const QVariant value = column(entry.second);
        // A class that the list does not offer gives -1 and a blank list. With class 4 stored and
        // the first optional account off, nothing is selected, yet the column keeps its 4 until
        // the user picks an entry.
        entry.first->setCurrentIndex(value.isNull() ? -1 : entry.first->findData(value.toInt()));
    }
    Fill_RevenueAccountGrid();
    showBatchPage(m_invoices, true);
    showBatchPage(m_receipts, true);
    showBatchPage(m_jobInvoices, true);
    showBatchPage(m_jobPayments, false);
    showCodes(m_vendorRows);
}

// Offers the four fixed classes, then the optional ones that are switched on. Each entry carries
// its class as data: with only the second optional account on, the data runs 0, 1, 2, 3, 5, so
// position 4 means class 5. Look entries up with findData, not by position.
void frmDefaultNew::Load_RevenueAccounts(QComboBox *list)
{
    list->clear();
    for (int revenueClass = 0; revenueClass < 4; ++revenueClass)
        list->addItem(DefaultsRecord::revenueClassText(revenueClass, QString(), QString()), revenueClass);
    if (flagColumn(QStringLiteral("B_OtAcc1")))
        list->addItem(column(QStringLiteral("B_OA1Name")).toString(), 4);
    if (flagColumn(QStringLiteral("B_OtAcc2")))
        list->addItem(column(QStringLiteral("B_OA2Name")).toString(), 5);
}

// Switching an optional account off also discards its name: the box is cleared first, so the text
// stored below is the empty one. Switching it on again starts from an empty box.
void frmDefaultNew::chkOAcc_Click(int index)
{
    if (m_bolLoading)
        return;
    const bool on = chkOAcc[index]->isChecked();
    if (!on)
        txtOAcc[index]->clear();
    setEditableLook(txtOAcc[index], on);
    m_bolDirty = true;
    setColumn(index == 0 ? QStringLiteral("B_OtAcc1") : QStringLiteral("B_OtAcc2"), on);
    setColumn(index == 0 ? QStringLiteral("B_OA1Name") : QStringLiteral("B_OA2Name"),
              DefaultsRecord::storedText(txtOAcc[index]->text(), 20));
}

// Adds one row per record in recordset order, so the grid row number is also the record position.
// msfgDefault_EnterCell and cboFloat_Click move to a record by that number, so sorting the grid or
// skipping records here would make them act on the wrong charge type.
void frmDefaultNew::Fill_RevenueAccountGrid()
{
    // Removing and inserting rows can change the current cell; the flag keeps
    // msfgDefault_EnterCell from moving the same recordset in the middle of this loop.
    m_bolLoading = true;
    msfgDefault->setRowCount(0);
    const QString other1 = column(QStringLiteral("B_OA1Name")).toString();
    const QString other2 = column(QStringLiteral("B_OA2Name")).toString();
    for (m_rsRevAccounts.moveFirst(); !m_rsRevAccounts.eof(); m_rsRevAccounts.moveNext()) {
        const int row = msfgDefault->rowCount();
        msfgDefault->insertRow(row);
        const qint32 chargeType = m_rsRevAccounts.field(QStringLiteral("ID")).toInt();
        const data::Field revenue = m_rsRevAccounts.field(QStringLiteral("RevAccount"));
        msfgDefault->setItem(row, 0, new QTableWidgetItem(Return_OptCode(chargeType, optChargeType)));
        msfgDefault->setItem(row, 1, new QTableWidgetItem(
                                         revenue.isNull() ? QString()
                                                          : DefaultsRecord::revenueClassText(revenue.toInt(), other1, other2)));
    }
    m_bolLoading = false;
}

void frmDefaultNew::msfgDefault_EnterCell(int row, int col)
{
    if (m_bolLoading)
        return;
    // Hidden before the checks, so that leaving the account column, or having no current cell,
    // does not leave the list standing over an old cell.
    cboFloat->hide();
    if (row < 0 || row >= m_rsRevAccounts.recordCount() || col != 1)
        return;
    m_rsRevAccounts.move(row);
    const data::Field revenue = m_rsRevAccounts.field(QStringLiteral("RevAccount"));
    // A charge type without an account shows an empty list, not the entry chosen for the cell
    // visited before.
    cboFloat->setCurrentIndex(revenue.isNull() ? -1 : cboFloat->findData(revenue.toInt()));
    Position_ComboBox(*msfgDefault, *cboFloat);
}

void frmDefaultNew::cboFloat_Click()
{
    const int row = msfgDefault->currentRow();
    if (cboFloat->currentIndex() < 0 || row < 0 || row >= m_rsRevAccounts.recordCount() || !m_cnnDatabase)
        return;
    // The recordset has one shared position, so it is set again here and not assumed to be where
    // entering the cell left it.
    m_rsRevAccounts.move(row);
    const qint32 chargeType = m_rsRevAccounts.field(QStringLiteral("ID")).toInt();
    const qint16 revenueClass = static_cast<qint16>(cboFloat->currentData().toInt());
    m_bolDirty = true;
    // Written straight to the database under the charge type's ID, outside the working copy of the
    // defaults row. On failure the method returns before the recordset and the cell are touched,
    // so both keep the old account.
    if (!DefaultsRecord::saveChargeRevenueAccount(*m_cnnDatabase, chargeType, revenueClass)) {
        cfgErrorADO(data::GenericFailure, QStringLiteral("The revenue account could not be saved."),
                    QStringLiteral("frmDefaultNew.cboFloat_Click"));
        return;
    }
    // Keeps the record in memory in step with the database, so entering the cell again selects the
    // new class without another read.
    m_rsRevAccounts.setValue(QStringLiteral("RevAccount"), revenueClass);
    msfgDefault->item(row, 1)->setText(cboFloat->currentText());
}

// Rebuilds the list from m_rsDeductibles as it stands and does not query the database. Clearing
// first lets it run again after each change without doubling entries.
void frmDefaultNew::Load_MSDeductible()
{
    lstMaritalStatus->clear();
    for (m_rsDeductibles.moveFirst(); !m_rsDeductibles.eof(); m_rsDeductibles.moveNext()) {
        auto *item = new QListWidgetItem(m_rsDeductibles.field(QStringLiteral("Code")).toText(), lstMaritalStatus);
        // The ID travels with the entry so that qvbRemove_Click can name the status to the
        // database without relying on its code text.
        item->setData(Qt::UserRole, m_rsDeductibles.field(QStringLiteral("ID")).toInt());
    }
}

void frmDefaultNew::qvbMaritalStatus_Click()
{
    const FinderCalls::Result chosen = FinderCalls::find(FinderCalls::Lookup::MaritalStatus);
    // An ID of zero or less counts as no choice, and nothing is written or reloaded.
    if (chosen.id <= 0 || !m_cnnDatabase)
        return;
    if (!DefaultsRecord::setSmallDeduction(*m_cnnDatabase, chosen.id, true))
        cfgErrorADO(data::GenericFailure, QStringLiteral("The marital status could not be added."),
                    QStringLiteral("frmDefaultNew.qvbMaritalStatus_Click"));
    // The recordset has to be refreshed before the list is rebuilt from it. This also runs after a
    // failed update, so the list follows the records and not the attempted change.
    Get_MSDeductible();
    Load_MSDeductible();
}

void frmDefaultNew::qvbRemove_Click()
{
    QListWidgetItem *selected = lstMaritalStatus->currentItem();
    if (!selected || !m_cnnDatabase)
        return;
    // The ID is taken from the entry now, because Load_MSDeductible below deletes the list's
    // entries and leaves this pointer dangling.
    if (!DefaultsRecord::setSmallDeduction(*m_cnnDatabase, selected->data(Qt::UserRole).toInt(), false))
        cfgErrorADO(data::GenericFailure, QStringLiteral("The marital status could not be removed."),
                    QStringLiteral("frmDefaultNew.qvbRemove_Click"));
    Get_MSDeductible();
    Load_MSDeductible();
    // Comes after the reload, so a row change signalled during the rebuild cannot leave the button
    // enabled.
    qvbRemove->setEnabled(false);
}

// Returns false to hold the focus in the box after a refused entry. The box must be registered in
// m_dayCounts, which supplies its column.
bool frmDefaultNew::dayCountLeave(EditBox *box)
{
    // Passing through a box without typing stores nothing. The 14 shown for an empty offer column
    // therefore stays display only when the user just tabs past it.
    if (!m_bolEdited)
        return true;
    const std::optional<qint16> days = DefaultsRecord::readDayCount(box->text());
    QString columnName;
    for (const auto &entry : m_dayCounts) {
        if (entry.first == box)
            columnName = entry.second;
    }
    if (!days) {
        invalidInput(this, QStringLiteral("number of days"));
        const QVariant stored = column(columnName);
        // The box returns to what the column holds, not to what was displayed at first: a null
        // offer column gives a blank box here, not 14.
        box->setText(stored.isNull() ? QString() : QString::number(stored.toInt()));
        // The box shows the stored value again, so the next attempt to leave finds no pending edit
        // and succeeds.
        m_bolEdited = false;
        return false;
    }
    setColumn(columnName, *days);
    return true;
}

// Works like dayCountLeave, with m_amounts supplying the column. An accepted amount is also
// rewritten in the box in its standard form.
bool frmDefaultNew::amountLeave(EditBox *box)
{
    if (!m_bolEdited)
        return true;
    QString columnName;
    for (const auto &entry : m_amounts) {
        if (entry.first == box)
            columnName = entry.second;
    }
    // Blank is no amount here, where the one amount parser reads it as 0.
    const std::optional<Currency> amount = box->text().trimmed().isEmpty() ? std::nullopt : Remove_Commas(box->text());
    if (!amount) {
        invalidInput(this, QStringLiteral("amount"));
        const data::Field stored = m_rsDefaults.field(columnName);
        box->setText(stored.isNull() ? QString() : stored.toCurrency().toCurrencyString());
        m_bolEdited = false;
        return false;
    }
    // The column receives the raw form of the amount, while display goes back through toCurrency
    // on the field; the two conversions have to stay matched.
    setColumn(columnName, amount->raw());
    box->setText(amount->toCurrencyString());
    return true;
}

// Serves the single rate box, so the column is fixed and no lookup is needed. The number is stored
// and the box gets the text from showImputedRate, the same formatting Display_Defaults uses.
bool frmDefaultNew::imputedLeave()
{
    if (!m_bolEdited)
        return true;
    const std::optional<double> rate = NumberEntry::readImputedRate(eqeImpuded->text());
    if (!rate) {
        invalidInput(this, QStringLiteral("rate of interest"));
        const QVariant stored = column(QStringLiteral("G_Imputed"));
        eqeImpuded->setText(stored.isNull() ? QString() : NumberEntry::showImputedRate(stored.toDouble()));
        m_bolEdited = false;
        return false;
    }
    setColumn(QStringLiteral("G_Imputed"), *rate);
    eqeImpuded->setText(NumberEntry::showImputedRate(*rate));
    return true;
}
