/*
 * Builds the defaults dialog, fills it and saves it on the way out. The constructor builds the
 * pages and then loads them; loading keeps a copy of the row in m_loaded, while the controls write
 * changes by column name into the working copy m_rsDefaults. OK, Cancel, Escape and the close box
 * end in closeEvent, which checks the box being typed in and hands both copies to
 * DefaultsRecord::save when m_bolDirty is set. m_bolLoading marks changes made by the program, and
 * m_leaving a way out on which nothing more is checked.
 */
#include "configure/frmDefaultNew.h"

#include "common/DialogService.h"
#include "configure/DefaultsRecord.h"
#include "configure/modGeneral.h"
#include "platform/data/Connection.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/EditBox.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/FormLayout.h"
#include "platform/ui/LeaveCheck.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Check box captions longer than this wrap.
const int LongCaption = 60;

// The order is that of the list rows, not of the frames in m_frames. lstDefault_Click turns a row
// into a frame number and finds Tenant by its text, so moving, adding or renaming an entry means
// changing that mapping too.
const char *const PageNames[] = {"General", "Applicant", "Tenant", "Unit / Property", "Rents / Charges",
                                 "Payments / Credit Notes", "Income", "Accounting Invoices",
                                 "Accounting Receipts", "Maintenance", "Vendors", "Job Invoices", "Job Payments"};

}

frmDefaultNew::frmDefaultNew(QWidget *parent) : QDialog(parent)
{
    // The widgets must exist before Form_Load fills them. Their signals are connected by then as
    // well, so selecting the first list row also brings its page forward.
    buildFrame();
    Form_Load();
    // Opens at the size of what it now shows (adjustSize would cap it at two thirds of the screen).
    resize(sizeHint());
}

frmDefaultNew::~frmDefaultNew() = default;

// Files an empty page under its frame number, which is not always its list row: Maintenance is row
// 9 in the list but frame 8.
QGroupBox *frmDefaultNew::addFrame(int index, const QString &caption)
{
    auto *frame = new QGroupBox(caption, this);
    frame->setObjectName(QStringLiteral("fraDefault%1").arg(index));
    QFormLayout *form = FormKit::newForm(frame);
    // Entry boxes and lists keep the width of what they hold instead of stretching across.
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->setFormAlignment(Qt::AlignLeft | Qt::AlignTop);
    fraDefault[index] = frame;
    return frame;
}

void frmDefaultNew::addRow(QWidget *frame, const QString &caption, QWidget *control)
{
    auto *form = qobject_cast<QFormLayout *>(frame->layout());
    if (caption.isEmpty())
        form->addRow(control);
    else
        FormKit::addRow(*form, caption, control);
}

void frmDefaultNew::addStacked(QWidget *frame, const QString &caption, std::initializer_list<QWidget *> controls)
{
    auto *form = qobject_cast<QFormLayout *>(frame->layout());
    auto *stack = new QVBoxLayout;
    stack->setContentsMargins(0, 0, 0, 0);
    for (QWidget *control : controls)
        stack->addWidget(control);
    auto *label = new QLabel(caption, frame);
    if (controls.size() > 0)
        label->setBuddy(*controls.begin());
    form->addRow(label, stack);
}

// The button carries an icon and no caption, hence the fixed size. runFinder tells the finders
// apart by object name, so a name may be used once across the pages.
CommandButton *frmDefaultNew::addFinder(const QString &name, const QString &tip, QWidget *frame)
{
    auto *finder = new CommandButton(name, QString(), frame);
    finder->setButtonType(CommandButton::Finder);
    finder->setIcon(Icons::themed(QStringLiteral("edit-find")));
    finder->setToolTip(tip);
    finder->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return finder;
}

void frmDefaultNew::buildFrame()
{
    setObjectName(QStringLiteral("frmDefaultNew"));
    setWindowTitle(QStringLiteral("Tenmora - Defaults"));
    // Resizable: the revenue and tax grids grow with the window.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    FormKit::setProgramIcon(*this);

    auto *layout = new QVBoxLayout(this);
    auto *lblInfo = new QLabel(QStringLiteral("Set the program default values for each section."), this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    QFont bold = lblInfo->font();
    bold.setBold(true);
    lblInfo->setFont(bold);
    layout->addWidget(lblInfo);

    auto *middle = new QHBoxLayout;
    lstDefault = new QListWidget(this);
    lstDefault->setObjectName(QStringLiteral("lstDefault"));
    // As wide as its longest page name, whatever the font.
    int widest = 0;
    for (const char *name : PageNames)
        widest = qMax(widest, lstDefault->fontMetrics().horizontalAdvance(QLatin1String(name)));
    // Room for the longest name, the frame on both sides, a scroll bar and three average
    // characters. With a name of 150 pixels, a frame of 1, a bar of 16 and characters of 7, the
    // minimum is 150 + 2 + 16 + 21 = 189.
    lstDefault->setMinimumWidth(widest + 2 * lstDefault->frameWidth()
                                + lstDefault->style()->pixelMetric(QStyle::PM_ScrollBarExtent)
                                + lstDefault->fontMetrics().averageCharWidth() * 3);
    lstDefault->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    middle->addWidget(lstDefault);
    m_frames = new QStackedWidget(this);
    middle->addWidget(m_frames, 1);
    layout->addLayout(middle, 1);

    // The page builders assign by index instead of appending, so the thirteen slots must be there
    // before the first builder runs. The loop below adds them in slot order, which makes slot 8
    // also index 8 in m_frames, as lstDefault_Click expects.
    fraDefault = QList<QGroupBox *>(13, nullptr);
    buildGeneral();
    buildApplicant();
    buildUnitProperty();
    buildRentsCharges();
    buildPayments();
    buildIncome();
    buildBatchPage(6, m_invoices, QStringLiteral("Invoice Batches"), QStringLiteral("Invoices"), true, true, false,
                   QStringLiteral("I_"));
    buildBatchPage(7, m_receipts, QStringLiteral("Receipt Batches"), QStringLiteral("Receipts"), true, true, false,
                   QStringLiteral("R_"));
    buildMaintenance();
    buildVendors();
    buildBatchPage(10, m_jobInvoices, QStringLiteral("Job Invoice Batches"), QStringLiteral("Invoices"), true, false,
                   true, QStringLiteral("JI_"));
    buildBatchPage(11, m_jobPayments, QStringLiteral("Payment Batches"), QStringLiteral("Payments"), false, false,
                   true, QStringLiteral("JP_"));
    buildTenant();
    for (QGroupBox *frame : fraDefault)
        m_frames->addWidget(frame);

    qvbRemove = new CommandButton(QStringLiteral("qvbRemove"), QStringLiteral("&Remove"), this);
    qvbOK = new CommandButton(QStringLiteral("qvbOK"), QStringLiteral("O&K"), this);
    qvbCancel = new CommandButton(QStringLiteral("qvbCancel"), QStringLiteral("&Cancel"), this);
    LeaveCheck::markWayOut(qvbCancel);
    layout->addLayout(FormKit::buttonRow({qvbRemove, qvbOK, qvbCancel}));

    connect(lstDefault, &QListWidget::currentRowChanged, this, [this] { lstDefault_Click(); });
    connect(qvbOK, &QPushButton::clicked, this, [this] { qvbOK_Click(); });
    connect(qvbCancel, &QPushButton::clicked, this, [this] { qvbCancel_Click(); });
    connect(qvbRemove, &QPushButton::clicked, this, [this] { qvbRemove_Click(); });
    LeaveCheck::setEntryChecks(this, [this](QWidget *box) { return takeBox(box); });
}

// textEdited comes from typing alone, textChanged also from setText. m_bolEdited therefore says
// that the user typed something that needs checking, while m_bolDirty also rises when the program
// fills a box; Form_Load clears it again afterwards.
void frmDefaultNew::watchEntry(QLineEdit *box)
{
    box->installEventFilter(this);
    connect(box, &QLineEdit::textEdited, this, [this] { m_bolEdited = true; });
    connect(box, &QLineEdit::textChanged, this, [this] { m_bolDirty = true; });
}

// Ties a check box to one column: a click writes 1 or 0 when integerFlag is set and a boolean
// otherwise. setChecked does not emit clicked, so showing a stored value neither marks the form as
// changed nor writes the column back.
QCheckBox *frmDefaultNew::addCheck(QWidget *frame, const QString &name, const QString &caption,
                                   const QString &columnName, bool integerFlag)
{
    auto *box = new QCheckBox(frame);
    box->setObjectName(name);
    if (caption.size() <= LongCaption) {
        box->setText(caption);
        addRow(frame, QString(), box);
    } else {
        // A sentence-long caption wraps beside its box instead of widening the whole dialog; a
        // click on it ticks the box as a click on the caption of a check box does.
        box->setAccessibleName(caption);
        auto *text = new QLabel(caption, frame);
        text->setWordWrap(true);
        text->setBuddy(box);
        text->installEventFilter(this);
        box->installEventFilter(this);
        m_wrappedCaptions.append({box, text});
        auto *line = new QHBoxLayout;
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(box, 0, Qt::AlignTop);
        line->addWidget(text, 1);
        qobject_cast<QFormLayout *>(frame->layout())->addRow(line);
    }
    m_checks.append({box, {columnName, integerFlag}});
    connect(box, &QCheckBox::clicked, this, [this, box, columnName, integerFlag] {
        m_bolDirty = true;
        setColumn(columnName, integerFlag ? QVariant(box->isChecked() ? 1 : 0) : QVariant(box->isChecked()));
    });
    return box;
}

// Stores the data of the chosen entry, not its position or text, and 0 when there is no current
// entry. Form_Load later picks the options to load by this column name, so the name also decides
// the content. The signal activated follows a choice by the user, not setCurrentIndex, so showing
// a stored entry writes nothing.
QComboBox *frmDefaultNew::addOptionList(QWidget *frame, const QString &name, const QString &columnName)
{
    auto *list = new QComboBox(frame);
    list->setObjectName(name);
    list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    FormKit::setMinimumChars(list, 20);
    m_optionLists.append({list, columnName});
    connect(list, &QComboBox::activated, this, [this, list, columnName] {
        m_bolDirty = true;
        setColumn(columnName, list->currentIndex() < 0 ? 0 : list->currentData().toInt());
    });
    return list;
}

// Typing does not write the column. The entry in m_dayCounts makes validate send the box to
// dayCountLeave when it is left; addAmount does the same with m_amounts and amountLeave. Both
// leave placing the box in the form to the caller.
EditBox *frmDefaultNew::addDayCount(QWidget *frame, const QString &name, const QString &columnName)
{
    auto *box = new EditBox(name, frame);
    box->setEditType(EditBox::EditType::Number);
    box->setMaxLength(6);
    FormKit::setMinimumChars(box, 8);
    watchEntry(box);
    m_dayCounts.append({box, columnName});
    return box;
}

EditBox *frmDefaultNew::addAmount(QWidget *frame, const QString &name, const QString &columnName)
{
    auto *box = new EditBox(name, frame);
    box->setEditType(EditBox::EditType::Amount);
    FormKit::setMinimumChars(box, 14);
    watchEntry(box);
    m_amounts.append({box, columnName});
    return box;
}

void frmDefaultNew::buildGeneral()
{
    QGroupBox *frame = addFrame(0, QStringLiteral("General"));
    auto *methods = new QButtonGroup(this);
    optAccMeth[0] = new QRadioButton(QStringLiteral("Accrual  (Sent as AR Invoice on date due)"), frame);
    optAccMeth[1] = new QRadioButton(QStringLiteral("Cash      (Sent as Misc. Receipt when payment is made)"), frame);
    addStacked(frame, QStringLiteral("Accounting Method"), {optAccMeth[0], optAccMeth[1]});
    auto *options = new QButtonGroup(this);
    optOptionCode[0] = new QRadioButton(QStringLiteral("Option Code"), frame);
    optOptionCode[1] = new QRadioButton(QStringLiteral("Option Name"), frame);
    optOptionCode[0]->setChecked(true);
    auto *lblOptions = new QLabel(QStringLiteral("Select how to display the program Option values."), frame);
    auto *lblProgram = new QLabel(QStringLiteral("Program Options"), frame);
    addRow(frame, QString(), lblProgram);
    addRow(frame, QString(), lblOptions);
    addStacked(frame, QString(), {optOptionCode[0], optOptionCode[1]});
    for (int i = 0; i < 2; ++i) {
        optAccMeth[i]->setObjectName(QStringLiteral("optAccMeth%1").arg(i));
        optOptionCode[i]->setObjectName(QStringLiteral("optOptionCode%1").arg(i));
        // The button id is the number stored: Accrual writes 0 and Cash 1 to G_AccMethod, Option
        // Code 0 and Option Name 1 to G_Option. Other ids would change the meaning of rows already
        // saved.
        methods->addButton(optAccMeth[i], i);
        options->addButton(optOptionCode[i], i);
    }
    connect(methods, &QButtonGroup::idClicked, this, [this](int index) { optAccMeth_Click(index); });
    connect(options, &QButtonGroup::idClicked, this, [this](int index) {
        setColumn(QStringLiteral("G_Option"), index);
        m_bolDirty = true;
    });
    cboDateFormat = addOptionList(frame, QStringLiteral("cboDateFormat"), QStringLiteral("G_DateFormat"));
    // The second argument is what G_DateFormat receives: choosing MM/DD/YYYY stores 4, whatever
    // its place in the list.
    cboDateFormat->addItem(QStringLiteral("System Date"), 11);
    cboDateFormat->addItem(QStringLiteral("MM/DD/YYYY"), 4);
    auto *lblDate = new QLabel(QStringLiteral("Default Date format"), frame);
    lblDate->setBuddy(cboDateFormat);
    qobject_cast<QFormLayout *>(frame->layout())->addRow(lblDate, cboDateFormat);
    chkAutoSave = addCheck(frame, QStringLiteral("chkAutoSave"),
                           QStringLiteral("Automatically Save all changes. Don't prompt the user."),
                           QStringLiteral("G_AutoSave"), false);
    auto *lblAddresses = new QLabel(QStringLiteral("Addresses"), frame);
    auto *lblProvince = new QLabel(QStringLiteral("Province"), frame);
    auto *lblCountry = new QLabel(QStringLiteral("Country"), frame);
    cboProvince = addOptionList(frame, QStringLiteral("cboProvince"), QStringLiteral("G_Province_ID"));
    cboCountry = addOptionList(frame, QStringLiteral("cboCountry"), QStringLiteral("G_Country_ID"));
    addRow(frame, QString(), lblAddresses);
    lblProvince->setBuddy(cboProvince);
    lblCountry->setBuddy(cboCountry);
    qobject_cast<QFormLayout *>(frame->layout())->addRow(lblProvince, cboProvince);
    qobject_cast<QFormLayout *>(frame->layout())->addRow(lblCountry, cboCountry);
    auto *lblExport = new QLabel(QStringLiteral("Export Reports"), frame);
    addRow(frame, QString(), lblExport);
    chkExport = addCheck(frame, QStringLiteral("chkExport"),
                         QStringLiteral("Automatically print the export batch report when an export to Accounting "
                                        "has been completed successfully."),
                         QStringLiteral("G_PrintExport"), false);
    // These stay off until an accounting method is chosen. The three lists are not among them
    // because Enable_GeneralOptions also has to change their look. The wrapped caption of
    // chkExport is not listed either; it follows its box through eventFilter.
    m_generalOptions = {lblProgram, lblOptions, optOptionCode[0], optOptionCode[1], chkAutoSave, chkExport,
                        lblAddresses, lblExport, lblProvince, lblCountry, lblDate};
}

void frmDefaultNew::buildApplicant()
{
    QGroupBox *frame = addFrame(1, QStringLiteral("Applicant"));
    addCheck(frame, QStringLiteral("chkAutoDate"),
             QStringLiteral("When creating a new applicant; automatically seed the application with the current "
                            "date and time."),
             QStringLiteral("A_AutoDate"), false);
    eqeOffer = addDayCount(frame, QStringLiteral("eqeOffer"), QStringLiteral("A_OfferDays"));
    addRow(frame, QStringLiteral("Number of days after which an Offer expires"), eqeOffer);
    addCheck(frame, QStringLiteral("chkMapping"),
             QStringLiteral("Allow Mapping of Accounting AR Customers to Tenmora Applicants."),
             QStringLiteral("A_Mapping"), false);
    addCheck(frame, QStringLiteral("chkAppDateTime"),
             QStringLiteral("Allow 'administrators' to edit an Applicant's Applicant Date and Time."),
             QStringLiteral("A_EditDT"), false);
}

void frmDefaultNew::buildMaintenance()
{
    QGroupBox *frame = addFrame(8, QStringLiteral("Maintenance"));
    addCheck(frame, QStringLiteral("chkMaintenance"), QStringLiteral("Use Tenmora Maintenance"),
             QStringLiteral("M_UseMaintenance"), true);
    addCheck(frame, QStringLiteral("chkMaintPO"), QStringLiteral("Link to Accounting Purchase Orders"),
             QStringLiteral("M_LinkSAPO"), true);
    addCheck(frame, QStringLiteral("chkMaintAutoSave"), QStringLiteral("Automatically Save all changes. User not prompted."),
             QStringLiteral("M_AutoSave"), true);
}

void frmDefaultNew::Form_Load()
{
    Set_Buttons(*this);
    Fill_PageList();
    Load_Options(cboProvince, optProvince, true, false);
    Load_Options(cboCountry, optCountry, true, false);
    // The column name picks the options: C_OpenBal gets charge types, names beginning with P_ get
    // payment types. Others are passed over, since the province and country lists are loaded just
    // above and G_DateFormat has its two fixed entries.
    for (const auto &entry : m_optionLists) {
        const QString &name = entry.second;
        if (name == QLatin1String("C_OpenBal"))
            Load_Options(entry.first, optChargeType, true, false);
        else if (name.startsWith(QLatin1String("P_")))
            Load_Options(entry.first, optPaymentType, true, false);
    }
    for (const auto &entry : m_revenueLists)
        Load_RevenueAccounts(entry.first);
    Load_RevenueAccounts(cboFloat);
    // While this is set, optAccMeth_Click and flgTax_CellChanged return at once and a box losing
    // the focus is not checked, so filling the form is not taken for input.
    m_bolLoading = true;
    // The snapshot has to come before loadTaxGroup, which may write tax classes into the working
    // copy. Taken later, it would hold those values too, and they could not be told from what was
    // loaded.
    m_loaded = m_rsDefaults;
    Display_Defaults();
    loadTaxGroup(column(QStringLiteral("T_APTaxGroup")).toString().trimmed());
    qvbRemove->setEnabled(false);
    const QVariant method = column(QStringLiteral("G_AccMethod"));
    // -1 stands for no method chosen yet: the options and OK stay off until optAccMeth_Click.
    // Otherwise the two radio buttons are locked, so a method once saved cannot be switched here.
    if (!method.isNull() && method.toInt() == -1) {
        Enable_GeneralOptions(false);
    } else {
        optAccMeth[0]->setEnabled(false);
        optAccMeth[1]->setEnabled(false);
    }
    m_bolLoading = false;
    // Filling the boxes and Set_TaxClasses raise this flag. Cleared last, it lets a dialog that is
    // closed untouched go without a save, even when loading filled in a tax class.
    m_bolDirty = false;
}

void frmDefaultNew::Fill_PageList()
{
    lstDefault->clear();
    for (const char *name : PageNames)
        lstDefault->addItem(QLatin1String(name));
    lstDefault->setCurrentRow(0);
}

// General and Applicant have the same row and frame number, Tenant in row 2 is frame 12, and the
// rows after it are one ahead of their frames: Unit / Property goes from 3 to 2, Job Payments from
// 12 to 11. With no row selected (-1) the page stays as it is.
void frmDefaultNew::lstDefault_Click()
{
    const int index = lstDefault->currentRow();
    if (index < 0)
        return;
    int frame = index <= 2 ? index : index - 1;
    if (lstDefault->item(index)->text() == QLatin1String("Tenant"))
        frame = 12;
    m_frames->setCurrentIndex(frame);
}

int frmDefaultNew::currentFrame() const
{
    return m_frames->currentIndex();
}

// OK is switched together with the options, and closeEvent reads its state: while it is disabled,
// closing means cancelling.
void frmDefaultNew::Enable_GeneralOptions(bool enabled)
{
    qvbOK->setEnabled(enabled);
    for (QWidget *widget : m_generalOptions)
        widget->setEnabled(enabled);
    for (QComboBox *list : {cboProvince, cboCountry, cboDateFormat})
        setEditableLook(list, enabled);
}

// Replaces the -1 of a row without a method by 0 or 1 and unlocks the page. Both radio buttons
// stay enabled, so the choice can still be switched until the dialog closes.
void frmDefaultNew::optAccMeth_Click(int index)
{
    if (m_bolLoading)
        return;
    setColumn(QStringLiteral("G_AccMethod"), index);
    Enable_GeneralOptions(true);
    m_bolDirty = true;
}

// Leaves m_bolDirty to the caller or to the textChanged handler of watchEntry. A value the row
// refuses is reported and the handler carries on; a row without fields is reported once per
// dialog.
void frmDefaultNew::setColumn(const QString &columnName, const QVariant &value)
{
    // Without a working copy (its loader has reported why) every handler would fail alike:
    // one box says so.
    if (m_rsDefaults.fieldCount() == 0) {
        if (!m_reportedNoRow)
            cfgErrorMessenger(data::ItemNotFound, QStringLiteral("The company defaults could not be read."),
                              QStringLiteral("frmDefaultNew.") + columnName);
        m_reportedNoRow = true;
        return;
    }
    if (!m_rsDefaults.setValue(columnName, value))
        cfgErrorMessenger(data::ItemNotFound, QStringLiteral("The company defaults cannot hold %1.").arg(columnName),
                          QStringLiteral("frmDefaultNew.") + columnName);
}

QVariant frmDefaultNew::column(const QString &columnName) const
{
    return m_rsDefaults.field(columnName).value();
}

bool frmDefaultNew::flagColumn(const QString &columnName) const
{
    const data::Field field = m_rsDefaults.field(columnName);
    return !field.isNull() && field.toFlag();
}

void frmDefaultNew::qvbOK_Click()
{
    close();
}

void frmDefaultNew::qvbCancel_Click()
{
    // Both flags must be set before close, because closeEvent runs inside that call and reads
    // them.
    m_bolDirty = false;
    m_leaving = true;
    close();
}

// Escape arrives here in a QDialog. Going through the Cancel handler sets m_leaving, so the
// pending box is not checked and nothing is saved.
void frmDefaultNew::reject()
{
    qvbCancel_Click();
}

void frmDefaultNew::closeEvent(QCloseEvent *event)
{
    // While OK is disabled (no accounting method yet) closing the window cancels, so that a row
    // without a method is never saved.
    if (!qvbOK->isEnabled())
        m_leaving = true;
    // The order of the conditions matters: takeEntry first checks the box still being typed in,
    // which may write its column, and m_bolDirty is read after that. A refused entry or a failed
    // save ignores the event, and the dialog stays open with its input.
    if (m_leaving) {
        m_bolDirty = false;
    } else if (!LeaveCheck::takeEntry(this) || (m_bolDirty && !saveOnClose())) {
        event->ignore();
        return;
    }
    // Hiding the dialog takes the focus from the current box; with this set, eventFilter does not
    // check it once more.
    m_leaving = true;
    event->accept();
    // Cancelling ends with Accepted as well, so the result code does not tell whether anything was
    // saved.
    QDialog::done(QDialog::Accepted);
}

// The close box saves like OK, so the box being typed in is checked as leaving it for OK
// would check it.
bool frmDefaultNew::takeBox(QWidget *box)
{
    if (!qobject_cast<QLineEdit *>(box) || m_validating)
        return true;
    // Keeps a focus change during the check from starting a second one in eventFilter. A nested
    // call is answered with yes above, which leaves the decision to the outer one.
    m_validating = true;
    const bool accepted = validate(box);
    m_validating = false;
    if (!accepted) {
        box->setFocus();
        if (auto *edit = qobject_cast<QLineEdit *>(box))
            edit->selectAll();
    }
    return accepted;
}

// Returns true when the dialog may close. The ways out with false leave m_bolDirty set, so the
// next attempt to close tries the save again. Retry goes round the loop, which looks at the
// connection anew.
bool frmDefaultNew::saveOnClose()
{
    for (;;) {
        if (!m_cnnDatabase) {
            cfgErrorMessenger(data::GenericFailure, QStringLiteral("The company database is not open."),
                              QStringLiteral("frmDefaultNew.Form_QueryUnload"));
            return false;
        }
        const DefaultsRecord::SaveResult result = DefaultsRecord::save(*m_cnnDatabase, m_loaded, m_rsDefaults);
        // Unchanged is a success too: m_bolDirty also rises when a value is changed and then put
        // back, which leaves nothing to write.
        if (result == DefaultsRecord::SaveResult::Saved || result == DefaultsRecord::SaveResult::Unchanged) {
            m_bolDirty = false;
            return true;
        }
        QString text;
        if (result == DefaultsRecord::SaveResult::Conflict) {
            // Trying again would meet the same newer row: the user decides by closing with Cancel.
            Dialogs::message(QStringLiteral("The company defaults were changed on another workstation while this "
                                            "dialog was open, so your changes were not saved.\r\n\n"
                                            "Press Cancel to discard them and open the Defaults again."),
                             Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, QStringLiteral("Configuration Error"),
                             1, this);
            return false;
        } else {
            const data::Errors &errors = m_cnnDatabase->errors();
            // The last error supplies the detail, and with an empty list the message goes without
            // one. The text must be built before the list is cleared, and clearing it keeps this
            // error out of the message of a later try.
            text = QStringLiteral("The company defaults could not be saved:\r\n")
                + (errors.isEmpty() ? QString() : errors.items().last().description)
                + QStringLiteral("\r\n\nPress Retry to try again, or Cancel to go back to the dialog.");
            m_cnnDatabase->errors().clear();
        }
        if (Dialogs::message(text, Dialogs::Buttons::RetryCancel, Dialogs::Icon::Exclamation,
                             QStringLiteral("Configuration Error"), 1, this)
            != Dialogs::Answer::Retry)
            return false;
    }
}
