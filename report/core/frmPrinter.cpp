/*
 * Runs the dialog for a user's printer, preview and report defaults. The constructor makes a set
 * of controls for each document kind in a table, groups them into tabs with kindBlock, and has
 * Form_Load fill them from the settings row held in m_rsPrintInfo. OK writes the controls back
 * into that recordset through Save_PrinterInfo. A kind's number is shared by the table, the
 * control arrays and the tab layout. Show_PrinterDialog keeps one dialog at a time.
 */
#include "report/core/frmPrinter.h"

#include "platform/reportengine/Printers.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/FieldLength.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/FrontWindow.h"
#include "report/core/SettingsDialogs.h"
#include "report/core/modGlobal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace modReport;

namespace {

// A row's place in the table is the kind's number. It indexes lblReport, txtReport, qvbBrowse and
// chkReport, and the code below names kinds by number, such as 10 for "Accepted Rents for one
// Month" and 14 for "Tenant Ledger", so moving a row means changing those numbers. path and custom
// are field names in the settings row and have to match it.
struct KindText
{
    const char *label, *path, *custom, *check;
};

// The 15 document kinds: label, path field, custom flag and the custom box's caption.
const KindText kinds[frmPrinter::Kinds] = {
    {"Rent Invoices", "prRentInv", "prRentCustom", "Custom Rent Invoice"},
    {"Charge Invoices", "prChargeInv", "prChargeCustom", "Custom Charge Invoice"},
    {"Payment Receipts", "prPaymentRec", "prPaymentCustom", "Custom Payment Receipt"},
    {"Prepayment Receipts", "prPrepayRec", "prPrepayCustom", "Custom Prepayment Receipt"},
    {"Credit Note", "prCreditNote", "prCreditCustom", "Custom Credit Note"},
    {"Rent Invoice Batch", "prExRent", "prExRentCustom", "Custom Exported Rent Batch"},
    {"Charge Invoice Batch", "prExCharge", "prExChargeCustom", "Custom Exported Charge Batch"},
    {"Credit Note Invoice Batch", "prExCredit", "prExCreditCustom", "Custom Exported Credit Note Batch"},
    {"Payment Receipt Batch", "prExPayment", "prExPaymentCustom", "Custom Exported Payment Batch"},
    {"Prepayment Receipt Batch", "prExPrepay", "prExPrepayCustom", "Custom Exported Prepayment Batch"},
    {"Accepted Rents for one Month", "prRentMonth", "prRentMonthCustom", "Custom Rent Report"},
    {"Market Rent Offer Sheet", "prOfferSheetMR", "prOfferSheetMRCustom", "Custom Offer Sheet"},
    {"Social Assistance Offer Sheet", "prOfferSheetSA", "prOfferSheetSACustom", "Custom Offer Sheet"},
    {"RGI Offer Sheet", "prOfferSheetRGI", "prOfferSheetRGICustom", "Custom Offer Sheet"},
    {"Tenant Ledger", "prTenantLedger", "prTenantLedgerCustom", "Custom Tenant Ledger"},
};

// The pointer turns null when the dialog deletes itself on closing, which is how
// Show_PrinterDialog knows that it has to build a new one.
QPointer<frmPrinter> &openDialog()
{
    static QPointer<frmPrinter> dialog;
    return dialog;
}

// This text is for the label; in the settings row the default printer is an empty prName.
const QString DefaultPrinterText = QStringLiteral(" Default Printer");

}

namespace modReport {

void Show_PrinterDialog(bool defaultTab, qint32 userId)
{
    if (frmPrinter *open = openDialog()) {
        // An open dialog keeps what it loaded; only the opener's values change.
        open->m_bolDefault = defaultTab;
        open->m_lngUserID = userId;
        open->raise();
        open->activateWindow();
        return;
    }
    openDialog() = new frmPrinter(defaultTab, userId);
    FormKit::showInFront(*openDialog());
}

}

frmPrinter::frmPrinter(bool defaultTab, qint32 userId, QWidget *parent)
    : QDialog(parent), m_bolDefault(defaultTab), m_lngUserID(userId)
{
    setObjectName(QStringLiteral("frmPrinter"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *title = new QLabel(QStringLiteral("Configure the Report Defaults."), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    sstPrint = new QTabWidget(this);
    sstPrint->setObjectName(QStringLiteral("sstPrint"));
    // Six tabs: every caption shows whole, the window widens for them instead of scrolling.
    sstPrint->setUsesScrollButtons(false);
    sstPrint->setElideMode(Qt::ElideNone);

    // The controls start as children of the dialog and are moved onto pages later by kindBlock.
    // Each kind has to be placed on a tab, or its controls would lie outside any layout in the
    // dialog's corner.
    for (int k = 0; k < Kinds; ++k) {
        lblReport[k] = new QLabel(QLatin1String(kinds[k].label), this);
        lblReport[k]->setObjectName(QStringLiteral("lblReport%1").arg(k));
        txtReport[k] = new QLineEdit(this);
        txtReport[k]->setObjectName(QStringLiteral("txtReport%1").arg(k));
        FieldLength::storedIn(txtReport[k], QStringLiteral("UserPrintingInfo"), QLatin1String(kinds[k].path));
        FormKit::setMinimumChars(txtReport[k], 40);
        qvbBrowse[k] = new CommandButton(QStringLiteral("qvbBrowse%1").arg(k), QStringLiteral("&Browse..."), this);
        qvbBrowse[k]->setToolTip(QStringLiteral("Browse for a Report"));
        chkReport[k] = new QCheckBox(QLatin1String(kinds[k].check), this);
        chkReport[k]->setObjectName(QStringLiteral("chkReport%1").arg(k));
        connect(qvbBrowse[k], &QPushButton::clicked, this, [this, k] { qvbBrowse_Click(k); });
        // The signal is clicked, not toggled, so ticking the box in code doesn't run
        // chkReport_Click. That is why LoadPrinterInfo calls it directly for kind 10.
        connect(chkReport[k], &QCheckBox::clicked, this, [this, k] { chkReport_Click(k); });
    }

    // Printer tab.
    auto *printer = new QWidget;
    auto *pl = new QVBoxLayout(printer);
    lblPrinter = new QLabel(printer);
    lblPrinter->setObjectName(QStringLiteral("lblPrinter"));
    lblPrinter->setFrameShape(QFrame::Panel);
    lblPrinter->setFrameShadow(QFrame::Sunken);
    FormKit::setMinimumChars(lblPrinter, 30);
    auto *current = FormKit::newForm();
    FormKit::addRow(*current, QStringLiteral("Current Printer"), lblPrinter);
    pl->addLayout(current);
    pl->addWidget(new QLabel(QStringLiteral("Select a Printer to print out the reports."), printer));
    lstNames = new QListWidget(printer);
    lstNames->setObjectName(QStringLiteral("lstNames"));
    pl->addWidget(lstNames);
    chkDefault = new QCheckBox(QStringLiteral("Use the Default Printer."), printer);
    chkDefault->setObjectName(QStringLiteral("chkDefault"));
    pl->addWidget(chkDefault);
    sstPrint->addTab(printer, QStringLiteral("Printer"));

    // The Browse buttons of a tab answer one Alt+letter each, in the order they stand.
    static const char *const BrowseCaptions[] = {"&Browse...", "B&rowse...", "Br&owse...", "Bro&wse...", "Brow&se..."};
    // Builds a page from its blocks and captions the Browse buttons in block order: on Invoices,
    // kinds 0, 1 and 4 get Alt+B, Alt+R and Alt+O. isAncestorOf finds the button, so a block must
    // already hold its controls. There are five captions, as many as Exported uses, so a tab has
    // no room for a sixth block with a Browse button.
    auto tab = [this](const QString &caption, std::initializer_list<QWidget *> blocks) {
        auto *page = new QWidget;
        auto *l = new QVBoxLayout(page);
        int browse = 0;
        for (QWidget *b : blocks) {
            l->addWidget(b);
            for (int k = 0; k < Kinds; ++k)
                if (b->isAncestorOf(qvbBrowse[k]))
                    qvbBrowse[k]->setText(QLatin1String(BrowseCaptions[browse++]));
        }
        l->addStretch(1);
        sstPrint->addTab(page, caption);
    };
    tab(QStringLiteral("Invoices"), {kindBlock(0), kindBlock(1), kindBlock(4)});
    for (int i = 0; i < 2; ++i) {
        chkState[i] = new QCheckBox(QStringLiteral("Include Statement"), this);
        chkState[i]->setObjectName(QStringLiteral("chkState%1").arg(i));
    }
    QWidget *payment = kindBlock(2);
    // Added after kindBlock has filled the layout, so the statement box stands below the custom
    // box.
    payment->layout()->addWidget(chkState[0]);
    QWidget *prepay = kindBlock(3);
    prepay->layout()->addWidget(chkState[1]);
    tab(QStringLiteral("Receipts"), {payment, prepay});
    tab(QStringLiteral("Exported"), {kindBlock(5), kindBlock(6), kindBlock(7), kindBlock(8), kindBlock(9)});
    cboRentOrder = new QComboBox(this);
    cboRentOrder->setObjectName(QStringLiteral("cboRentOrder"));
    cboRentOrder->addItems({QStringLiteral("Tenant Number"), QStringLiteral("Last Name"), QStringLiteral("Rent Amount"),
                            QStringLiteral("Unit Number")});
    cboRentOrder->setCurrentIndex(-1);
    lblOrder = new QLabel(QStringLiteral("Order by"), this);
    cboTentRange = new QComboBox(this);
    cboTentRange->setObjectName(QStringLiteral("cboTentRange"));
    cboTentRange->addItems({QStringLiteral("All"), QStringLiteral("One Month"), QStringLiteral("Three Months"),
                            QStringLiteral("Six Months"), QStringLiteral("One Year")});
    cboTentRange->setCurrentIndex(-1);
    tab(QStringLiteral("Misc"), {kindBlock(10, cboRentOrder, lblOrder),
                                 kindBlock(14, cboTentRange, new QLabel(QStringLiteral("Dates within last"), this))});
    tab(QStringLiteral("Offers"), {kindBlock(11), kindBlock(12), kindBlock(13)});

    chkPreview = new QCheckBox(QStringLiteral("Always Preview the Reports."), this);
    chkPreview->setObjectName(QStringLiteral("chkPreview"));
    qvbOK = new CommandButton(QStringLiteral("qvbOK"), QStringLiteral("O&K"), this);
    qvbClose = new CommandButton(QStringLiteral("qvbClose"), QStringLiteral("&Close"), this);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(chkPreview);
    bottom->addStretch(1);
    bottom->addLayout(FormKit::buttonRow({qvbOK, qvbClose}));
    auto *main = new QVBoxLayout(this);
    main->addWidget(title);
    main->addWidget(sstPrint);
    main->addLayout(bottom);

    // The connections have to exist before Form_Load, which ticks chkDefault when no printer is
    // stored and relies on toggled to write the label.
    connect(chkDefault, &QCheckBox::toggled, this, [this] { chkDefault_Click(); });
    // itemClicked reports the user's clicks, so changing the current row in code isn't taken for a
    // pick.
    connect(lstNames, &QListWidget::itemClicked, this, [this] { lstNames_Click(); });
    connect(qvbOK, &QPushButton::clicked, this, [this] { qvbOK_Click(); });
    connect(qvbClose, &QPushButton::clicked, this, &QDialog::reject);
    Form_Load();
    FormKit::fixContentSize(*this);
}

// Stacks one kind's label, path with Browse button, optional list and custom box. Adding them to
// the block's layout makes the block their parent, which the tab builder relies on. betweenLabel
// has to be given whenever between is, since it is used without a test.
QWidget *frmPrinter::kindBlock(int k, QWidget *between, QLabel *betweenLabel)
{
    auto *block = new QWidget(this);
    auto *l = new QVBoxLayout(block);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(lblReport[k]);
    l->addLayout(FormKit::line({txtReport[k], qvbBrowse[k]}));
    if (between) {
        betweenLabel->setBuddy(between);
        l->addLayout(FormKit::line({betweenLabel, between}));
    }
    l->addWidget(chkReport[k]);
    return block;
}

void frmPrinter::Form_Load()
{
    setWindowTitle(QStringLiteral("Report Defaults"));
    FormKit::setProgramIcon(*this);
    Set_ButtonStyles(*this);
    Load_Printers();
    LoadPrinterInfo();
    // A true m_bolDefault opens the dialog on Invoices, tab 1, instead of Printer, tab 0.
    sstPrint->setCurrentIndex(m_bolDefault ? 1 : 0);
}

void frmPrinter::Load_Printers()
{
    lstNames->clear();
    lstNames->addItems(reportengine::Printers::provider().installed());
    lstNames->setCurrentRow(-1);
}

// The order of filling matters: chkReport_Click(10) resets the order list, so the stored order is
// selected after it. Without a row the controls keep their starting state. A value out of range is
// reported through refuse and ends the loading there.
void frmPrinter::LoadPrinterInfo()
{
    if (!Open_SettingsRow(QStringLiteral("sprUserPrintInfo"), m_lngUserID, &m_rsPrintInfo,
                          QStringLiteral("frmPrinter.LoadPrinterInfo"))
        || m_rsPrintInfo.eof())
        return;
    const auto field = [this](const char *name) { return m_rsPrintInfo.field(QLatin1String(name)); };
    // A blank name stands for the default printer; ticking the box runs chkDefault_Click, which
    // writes the label.
    const QString name = field("prName").toText().trimmed();
    if (name.isEmpty())
        chkDefault->setChecked(true);
    else
        lblPrinter->setText(QLatin1Char(' ') + name);
    // A Null leaves its control as it was; a stored value a control cannot take stops loading.
    const auto checkBox = [](QCheckBox *box, const data::Field &f) {
        if (f.isNull())
            return true;
        const int v = f.toInt();
        if (v != 0 && v != 1)
            return false;
        box->setChecked(v == 1);
        return true;
    };
    const auto refuse = [](const char *what) {
        ReportMessenger(380, QStringLiteral("Invalid property value (%1)").arg(QLatin1String(what)),
                       QStringLiteral("frmPrinter.LoadPrinterInfo"));
    };
    if (!checkBox(chkPreview, field("prPreview")))
        return refuse("prPreview");
    for (int k = 0; k < Kinds; ++k)
        txtReport[k]->setText(field(kinds[k].path).toText().trimmed());
    for (int k = 0; k < Kinds; ++k) {
        if (!checkBox(chkReport[k], field(kinds[k].custom)))
            return refuse(kinds[k].custom);
        if (k == 10)
            chkReport_Click(10);
    }
    if (!checkBox(chkState[0], field("prPaymentRecState")) || !checkBox(chkState[1], field("prPrepayRecState")))
        return refuse("prPaymentRecState");
    const auto select = [](QComboBox *list, const data::Field &f) {
        if (f.isNull())
            return true;
        const int v = f.toInt();
        // -1 stands for no choice. cboRentOrder has four entries, so -1 to 3 are taken and 4 is
        // refused; cboTentRange has five and takes 4 as well.
        if (v < -1 || v >= list->count())
            return false;
        list->setCurrentIndex(v);
        return true;
    };
    // With the custom box ticked the list stays at -1, and the stored order is neither shown nor
    // checked. The date range of kind 14 is handled the same way.
    if (!chkReport[10]->isChecked() && !select(cboRentOrder, field("prRentMonthOrder")))
        return refuse("prRentMonthOrder");
    if (!chkReport[14]->isChecked() && !select(cboTentRange, field("prTLRange")))
        return refuse("prTLRange");
}

// Without a current row no field is written, and Save_SettingsRow gets the recordset as it is.
bool frmPrinter::Save_PrinterInfo()
{
    const QString location = QStringLiteral("frmPrinter.Save_PrinterInfo");
    if (m_rsPrintInfo.eof() || m_rsPrintInfo.bof())
        return Save_SettingsRow(m_rsPrintInfo, location);
    // The stored printer stays unless the user picked another.
    if (chkDefault->isChecked())
        m_rsPrintInfo.setValue(QStringLiteral("prName"), QString());
    else if (!m_pickedPrinter.isEmpty())
        m_rsPrintInfo.setValue(QStringLiteral("prName"), m_pickedPrinter);
    m_rsPrintInfo.setValue(QStringLiteral("prPreview"), chkPreview->isChecked() ? 1 : 0);
    for (int k = 0; k < Kinds; ++k)
        m_rsPrintInfo.setValue(QLatin1String(kinds[k].path), txtReport[k]->text().trimmed());
    for (int k = 0; k < Kinds; ++k)
        m_rsPrintInfo.setValue(QLatin1String(kinds[k].custom), chkReport[k]->isChecked() ? 1 : 0);
    m_rsPrintInfo.setValue(QStringLiteral("prPaymentRecState"), chkState[0]->isChecked() ? 1 : 0);
    m_rsPrintInfo.setValue(QStringLiteral("prPrepayRecState"), chkState[1]->isChecked() ? 1 : 0);
    // Both lists are stored by position, so reordering their entries would change what saved rows
    // stand for. A list with no choice stores -1.
    m_rsPrintInfo.setValue(QStringLiteral("prRentMonthOrder"), cboRentOrder->currentIndex());
    m_rsPrintInfo.setValue(QStringLiteral("prTLRange"), cboTentRange->currentIndex());
    return Save_SettingsRow(m_rsPrintInfo, location);
}

// Clearing the row keeps the list from showing a printer beside the default one. m_pickedPrinter
// is kept, but Save_PrinterInfo looks at the box first, so a ticked box wins over an earlier pick.
void frmPrinter::chkDefault_Click()
{
    if (chkDefault->isChecked()) {
        lblPrinter->setText(DefaultPrinterText);
        lstNames->setCurrentRow(-1);
        lstNames->clearSelection();
    } else
        lblPrinter->clear();
}

// Unticking the box comes first: if it was ticked, that runs chkDefault_Click, which clears the
// label. Done last, it would wipe the name just written. setCurrent gets the printer at the click,
// while the settings row gets it when OK saves.
void frmPrinter::lstNames_Click()
{
    QListWidgetItem *item = lstNames->currentItem();
    if (!item)
        return;
    chkDefault->setChecked(false);
    m_pickedPrinter = item->text();
    reportengine::Printers::setCurrent(m_pickedPrinter);
    lblPrinter->setText(m_pickedPrinter);
}

// Applies to kind 10 alone. A custom rent report turns the order list off with no choice, -1;
// unticking the box turns it on at 0, Tenant Number. During loading that 0 is then replaced by the
// stored order, unless it is Null.
void frmPrinter::chkReport_Click(int index)
{
    if (index != 10)
        return;
    const bool custom = chkReport[10]->isChecked();
    lblOrder->setEnabled(!custom);
    cboRentOrder->setEnabled(!custom);
    cboRentOrder->setCurrentIndex(custom ? -1 : 0);
}

void frmPrinter::qvbBrowse_Click(int index)
{
    const QString file = File_Chooser()(this, QStringLiteral("Select the default Report"),
                                        Reports_Folder() + QLatin1Char('/'),
                                        QStringLiteral("Report Files (*.rpt);;All Files(*.*)"));
    // A blank answer from the chooser leaves the path as it was.
    if (!file.trimmed().isEmpty())
        Put_ChosenPath(*txtReport[index], file.trimmed());
}

// Saving has to come first, because accept closes the dialog and WA_DeleteOnClose then has it
// deleted.
void frmPrinter::qvbOK_Click()
{
    Save_PrinterInfo();
    accept();
}
