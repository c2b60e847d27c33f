/*
 * Builds the tenant, vendor and batch frames of frmDefaultNew and ties their controls to named
 * columns. buildTenant and buildVendors both draw their code rows through buildCodeRows, while
 * buildBatchPage fills one BatchPage with the controls and column names that its prefix selects.
 * Simple choices go straight to setColumn and set m_bolDirty; the finders, the tax grid and the
 * batch choice call methods of their own. Each frame from addFrame must already have a
 * QFormLayout, as the cast result is used without a check.
 */
#include "configure/frmDefaultNew.h"

#include "configure/DefaultsRecord.h"
#include "configure/modGeneral.h"
#include "platform/accounting/xapiSession.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/EditBox.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/FormLayout.h"
#include "platform/ui/ListGridKeys.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>

namespace {

// Longest code that can be typed, for the four code boxes and the bank code alike.
const int CodeWidth = 20;

}

// Adds four rows to frame and to rows, each with a code box, a finder button and a framed label
// for the description. The lists for labels, boxes, descriptions and columns run in parallel:
// index 2 with vendor set gives "Terms Code", eqeVenTermsCode, lblVenTermsCodeDesc and
// V_TermsCode. Their order must also match CodeRow::Kind, since the index is cast to it.
void frmDefaultNew::buildCodeRows(QGroupBox *frame, QList<CodeRow> &rows, bool vendor)
{
    static const char *const labels[] = {"Group Code", "Account Set", "Terms Code", "Tax Group"};
    const QStringList boxes = vendor ? QStringList{"eqeVenGroupCode", "eqeVenAcctSet", "eqeVenTermsCode", "eqeVenTaxGroup"}
                                     : QStringList{"eqeGroupCode", "eqeAccountSet", "eqeTermsCode", "eqeTaxGroup"};
    const QStringList labelsOut = vendor ? QStringList{"lblVenGroupCodeDesc", "lblVenAcctSetDesc",
                                                       "lblVenTermsCodeDesc", "lblVenTaxGroupDesc"}
                                         : QStringList{"lblGCDesc", "lblASDesc", "lblTCDesc", "lblTGDesc"};
    const QStringList columns = vendor ? QStringList{"V_GroupCode", "V_AccountSet", "V_TermsCode", "V_TaxGroup"}
                                       : QStringList{"T_APGroupCode", "T_APAccountSet", "T_APTermsCode", "T_APTaxGroup"};
    auto *form = qobject_cast<QFormLayout *>(frame->layout());
    for (int kind = 0; kind < 4; ++kind) {
        CodeRow row;
        row.kind = static_cast<CodeRow::Kind>(kind);
        row.vendor = vendor;
        row.column = columns.at(kind);
        row.box = new EditBox(boxes.at(kind), frame);
        row.box->setEditType(EditBox::EditType::Code);
        row.box->setMaxLength(CodeWidth);
        FormKit::setMinimumChars(row.box, 14);
        // The button's name is the box's with its first three letters exchanged: eqeVenTermsCode
        // becomes qvbVenTermsCode. The same text is handed to runFinder on a click, so renaming a
        // box also changes what runFinder receives.
        QString finderName = boxes.at(kind);
        finderName.replace(0, 3, QStringLiteral("qvb"));
        row.finder = addFinder(finderName, QLatin1String(labels[kind]) + QStringLiteral(" Finder"), frame);
        row.description = new QLabel(frame);
        row.description->setObjectName(labelsOut.at(kind));
        row.description->setFrameShape(QFrame::Box);
        FormKit::setMinimumChars(row.description, 36);
        FormKit::addRow(*form, QLatin1String(labels[kind]), {row.box, row.finder, row.description});
        watchEntry(row.box);
        connect(row.finder, &QPushButton::clicked, this, [this, finderName] { runFinder(finderName); });
        // The list gets a copy of the row, but the copy points at the same widgets, which belong
        // to the frame.
        rows.append(row);
    }
}

void frmDefaultNew::buildTenant()
{
    QGroupBox *frame = addFrame(12, QStringLiteral("Tenant "));
    buildCodeRows(frame, m_tenantRows, false);
    auto *form = qobject_cast<QFormLayout *>(frame->layout());
    cboCustType = new QComboBox(frame);
    cboCustType->setObjectName(QStringLiteral("cboCustType"));
    cboCustType->addItems({QStringLiteral("Base"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                           QStringLiteral("D"), QStringLiteral("E")});
    // No type is shown as chosen until one is set; a combo box would otherwise select its first
    // entry when filled.
    cboCustType->setCurrentIndex(-1);
    FormKit::setMinimumChars(cboCustType, 8);
    FormKit::addRow(*form, QStringLiteral("Customer Type"), cboCustType);
    // The position in the list is what gets stored: Base is 0, A is 1 and E is 5, so reordering
    // the entries would change the meaning of stored values. activated comes from the user alone,
    // so setting the index in code does not mark the form changed.
    connect(cboCustType, &QComboBox::activated, this, [this](int index) {
        m_bolDirty = true;
        setColumn(QStringLiteral("T_APCustType"), index);
    });
    flgTax = new QTableWidget(5, 3, frame);
    grid::keepTypedKeysOut(*flgTax);
    flgTax->setObjectName(QStringLiteral("flgTax"));
    flgTax->verticalHeader()->hide();
    flgTax->installEventFilter(this);
    flgTax->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Keeps room for eight text lines, for example 128 pixels with a font 16 pixels high, however
    // small the window gets.
    flgTax->setMinimumHeight(flgTax->fontMetrics().height() * 8);
    form->addRow(flgTax);
    // The class finder of the grid's current row (F5 in the grid does the same).
    picFloat = addFinder(QStringLiteral("picFloat"), QStringLiteral("Tax Class Finder"), frame);
    form->addRow(picFloat);
    connect(picFloat, &QPushButton::clicked, this, [this] { taxClassFinder(); });
    // cellChanged is also sent when code writes a cell, so filling the grid runs
    // flgTax_CellChanged too.
    connect(flgTax, &QTableWidget::cellChanged, this, [this](int row, int col) { flgTax_CellChanged(row, col); });
}

void frmDefaultNew::buildVendors()
{
    QGroupBox *frame = addFrame(9, QStringLiteral("Vendors"));
    addCheck(frame, QStringLiteral("chkNewVendors"),
             QStringLiteral("Allow the creation of new vendors to be sent to Accounting."), QStringLiteral("V_NewVendors"),
             true);
    addCheck(frame, QStringLiteral("chkVenMapping"),
             QStringLiteral("Allow Mapping of Accounting AP Vendors to Tenmora Vendors."), QStringLiteral("V_Mapping"),
             true);
    addCheck(frame, QStringLiteral("chkVenEdit"),
             QStringLiteral("Allow 'administrators' to edit and update Vendor Details in Accounting."),
             QStringLiteral("V_Edit"), true);
    // Passing true selects the Ven control names and the V_ columns, and the rows are gathered in
    // m_vendorRows, apart from the tenant's.
    buildCodeRows(frame, m_vendorRows, true);
}

// prefix decides the columns, the object names and the extra bank option, while frameIndex picks
// the title. That index must be from 0 to 11, the extent of the title table, and has a title just
// at 6, 7, 10 and 11. documents is the word put into the captions for what is exported.
void frmDefaultNew::buildBatchPage(int frameIndex, BatchPage &page, const QString &heading, const QString &documents,
                                   bool withPost, bool postFollowsBatch, bool jobCaptions, const QString &prefix)
{
    static const char *const frameNames[] = {"", "", "", "", "", "", "Accounting Invoices", "Accounting Receipts",
                                             "", "", "Job Invoices", "Job Payments"};
    QGroupBox *frame = addFrame(frameIndex, QLatin1String(frameNames[frameIndex]));
    auto *form = qobject_cast<QFormLayout *>(frame->layout());
    // The controls keep the names the pages have always had.
    const bool jobPayments = prefix == QLatin1String("JP_");
    // Any prefix other than I_, R_ and JI_ ends up with the job payment names. R_ gives
    // optRecBatch0, txtRecBaDesc and qvbRecBaBank; JP_ gives OptJPBatch0, txtJobPayBaDesc and
    // qvbJobPayBaBank.
    const QString stem = prefix == QLatin1String("I_") ? QStringLiteral("Inv")
                       : prefix == QLatin1String("R_") ? QStringLiteral("Rec")
                       : prefix == QLatin1String("JI_") ? QStringLiteral("JI") : QStringLiteral("JP");
    const QString boxStem = prefix == QLatin1String("I_") ? QStringLiteral("InvBa")
                          : prefix == QLatin1String("R_") ? QStringLiteral("RecBa")
                          : prefix == QLatin1String("JI_") ? QStringLiteral("JobInvBa") : QStringLiteral("JobPayBa");
    const QString optPrefix = jobPayments ? QStringLiteral("Opt") : QStringLiteral("opt");
    page.batchColumn = prefix + QStringLiteral("Batch");
    // Without the post option the column name is empty and page.post is not assigned here, so code
    // that uses either must allow for that.
    page.postColumn = withPost ? prefix + QStringLiteral("BaPost") : QString();
    page.descriptionColumn = prefix + QStringLiteral("BaDesc");
    page.bankColumn = prefix + QStringLiteral("BaBank");
    page.duplicatesColumn = prefix + QStringLiteral("BaDup");
    page.postFollowsBatch = postFollowsBatch;

    form->addRow(new QLabel(heading, frame));
    // Both pairs of radio buttons are created in the same frame. A group for each pair keeps them
    // independent; otherwise choosing a duplicates option could clear the batch choice. The ids 0
    // and 1 follow the order of the buttons.
    auto *batchGroup = new QButtonGroup(this);
    page.batch[0] = new QRadioButton(QStringLiteral("Create a new Batch for each export of %1.").arg(documents), frame);
    page.batch[1] = new QRadioButton(
        QStringLiteral("Append the exported %1 to an existing Batch.").arg(jobPayments ? QStringLiteral("Invoices") : documents),
        frame);
    for (int i = 0; i < 2; ++i) {
        page.batch[i]->setObjectName(optPrefix + stem + QStringLiteral("Batch%1").arg(i));
        batchGroup->addButton(page.batch[i], i);
    }
    if (withPost) {
        page.post = new QCheckBox(QStringLiteral("Automatically Post newly created Batches."), frame);
        page.post->setObjectName(QStringLiteral("chk") + stem + QStringLiteral("Post"));
        addStacked(frame, QString(), {page.batch[0], page.batch[1], page.post});
        const QString postColumn = page.postColumn;
        QCheckBox *post = page.post;
        // toggled is sent for changes made in code as well, so ticking the box while loading also
        // sets m_bolDirty and writes the column.
        connect(post, &QCheckBox::toggled, this, [this, post, postColumn] {
            m_bolDirty = true;
            setColumn(postColumn, post->isChecked() ? 1 : 0);
        });
    } else {
        addStacked(frame, QString(), {page.batch[0], page.batch[1]});
    }
    page.description = new QLineEdit(frame);
    page.description->setObjectName(QStringLiteral("txt") + boxStem + QStringLiteral("Desc"));
    page.description->setMaxLength(60);
    FormKit::setMinimumChars(page.description, 45);
    watchEntry(page.description);
    FormKit::addRow(*form, QStringLiteral("Batch Description"), page.description);
    page.bank = new EditBox(QStringLiteral("txt") + boxStem + QStringLiteral("Bank"), frame);
    page.bank->setEditType(EditBox::EditType::Code);
    page.bank->setMaxLength(CodeWidth);
    FormKit::setMinimumChars(page.bank, 14);
    watchEntry(page.bank);
    page.bankFinder = addFinder(QStringLiteral("qvb") + boxStem + QStringLiteral("Bank"),
                                QStringLiteral("Bank Code Finder"), frame);
    page.bankName = new QLabel(frame);
    page.bankName->setObjectName(QStringLiteral("lbl") + boxStem + QStringLiteral("BankDesc"));
    page.bankName->setFrameShape(QFrame::Box);
    FormKit::setMinimumChars(page.bankName, 36);
    FormKit::addRow(*form, QStringLiteral("Bank Code"), {page.bank, page.bankFinder, page.bankName});
    // Only the receipts page has this option, so its check box is kept in a member of the dialog
    // and not in BatchPage.
    if (prefix == QLatin1String("R_")) {
        chkMultiBankCode = addCheck(frame, QStringLiteral("chkMultiBankCode"),
                                    QStringLiteral("Allow the selection of a Bank Code for a payment."),
                                    QStringLiteral("R_BaMulti"), true);
    }
    auto *duplicatesGroup = new QButtonGroup(this);
    const QString gap = jobCaptions ? QStringLiteral("  ") : QStringLiteral(" ");
    page.duplicates[0] = new QRadioButton(QStringLiteral("Take no action.") + gap + QStringLiteral("Allow errors to occur."), frame);
    page.duplicates[1] = new QRadioButton(QStringLiteral("Ignore duplicates.") + gap + QStringLiteral("Do not export to Accounting."), frame);
    for (int i = 0; i < 2; ++i) {
        page.duplicates[i]->setObjectName(optPrefix + stem + QStringLiteral("Dup%1").arg(i));
        duplicatesGroup->addButton(page.duplicates[i], i);
    }
    addStacked(frame, QStringLiteral("Duplicates"), {page.duplicates[0], page.duplicates[1]});
    // The handlers below keep this address for as long as the dialog lives, so the BatchPage
    // passed in must not be moved or destroyed before it.
    BatchPage *self = &page;
    // Changing the choice reports one button going off and one going on; the test for on makes
    // batchClick run once per change.
    connect(batchGroup, &QButtonGroup::idToggled, this, [this, self](int, bool on) { if (on) batchClick(*self); });
    connect(duplicatesGroup, &QButtonGroup::idToggled, this, [this, self](int id, bool on) {
        if (!on)
            return;
        // Stores 0 for letting errors occur and 1 for ignoring duplicates.
        setColumn(self->duplicatesColumn, id == 0 ? 0 : 1);
        m_bolDirty = true;
    });
    connect(page.bankFinder, &QPushButton::clicked, this, [this, self] { bankFinder(*self); });
}
