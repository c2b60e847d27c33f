/*
 * Builds a modal dialog of four checked code fields, a customer type list and a tax class grid,
 * and puts accepted values straight into the program-wide g_strExp and g_intExp values. The four
 * fields are rows of one table, so the Field value, the table index and the widget arrays must
 * agree. Typing marks a change, and losing the focus runs Leave_Field, which checks the code and
 * hands a passed one to accept; a finder choice skips that check. A new group code also pulls in
 * its default account set and terms code.
 */
#include "program/tenants/frmTax.h"

#include "common/Messengers.h"
#include "platform/accounting/ViewDefinitions.h"
#include "program/rules/TaxSettings.h"
#include "program/rules/modAccpac.h"
#include "program/tenants/TaxClassGrid.h"
#include "program/tenants/TaxFinders.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/EditBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/FormLayout.h"
#include "platform/ui/LeaveCheck.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>

namespace {

struct FieldDesign
{
    const char *label;
    const char *labelName;
    const char *edit;
    const char *finder;
    const char *tip;
    const char *descriptionName;
    const char *customerField;      // where the customer record keeps the code
};

// The rows must stay in the order of frmTax::Field, because the row index is cast to a Field and
// back: row 2 is Terms Code and Field::TermsCode is 2. The arrays and loops of the dialog count on
// exactly four rows.
const FieldDesign Design[4] = {
    {"Group Code", "lblGroupCode", "eqeGroupCode", "qvbGroupCode", "Group Code Finder", "lblGCDesc", "IDGRP"},
    {"Account Set", "lblAccountSet", "eqeAccountSet", "qvbAccountSet", "Account Set Finder", "lblASDesc", "IDACCTSET"},
    {"Terms Code", "lblTermsCode", "eqeTermsCode", "qvbTermsCode", "Terms Code Finder", "lblTCDesc", "CODETERM"},
    {"Tax Group", "lblTaxGroup", "eqeTaxGroup", "qvbTaxGroup", "Tax Group Finder", "lblTGDesc", "CODETAXGRP"},
};

QString described(const QString &description)
{
    return QLatin1Char(' ') + description;
}

// Accepted codes are kept without blanks; a box takes no more than the customer field holds.
QString kept(const QString &text)
{
    return text.trimmed();
}

}

// The widgets must exist before Form_Load fills them. The size is fixed again afterwards because
// the descriptions looked up there can be wider than the empty labels measured at the end of
// buildWindow.
frmTax::frmTax(const CustomerDefaults &defaults, QWidget *parent) : QDialog(parent), m_defaults(defaults)
{
    buildWindow();
    Form_Load();
    // The descriptions are in: the window takes the size they need.
    FormKit::fixContentSize(*this);
    resize(sizeHint());
}

void frmTax::buildWindow()
{
    setObjectName(QStringLiteral("frmTax"));
    setWindowTitle(QStringLiteral("Accounting Tax Settings"));
    FormKit::setProgramIcon(*this);

    auto *title = new QLabel(QStringLiteral("Accounting Tax Settings."), this);
    title->setObjectName(QStringLiteral("Label1"));
    QFont bold = title->font();
    bold.setPointSize(12);
    bold.setBold(true);
    title->setFont(bold);

    QFormLayout *form = FormKit::newForm();
    for (int i = 0; i < 4; ++i) {
        const FieldDesign &d = Design[i];
        m_fields[i] = new EditBox(QLatin1String(d.edit), this);
        m_fields[i]->setEditType(EditBox::EditType::Code);
        // The codes go into the accounting customer each tenant becomes.
        m_fields[i]->setMaxLength(accounting::fieldLength(QStringLiteral("AR0024"), QLatin1String(d.customerField)));
        FormKit::setMinimumChars(m_fields[i], 12);
        m_fields[i]->installEventFilter(this);
        // textEdited fires for the user's typing but not for setText, so defaults, finder choices
        // and pulled-in codes do not count as changes that need a check.
        connect(m_fields[i], &QLineEdit::textEdited, this, [this] { m_bolChanged = true; });
        m_finders[i] = new CommandButton(QLatin1String(d.finder), QString(), this);
        m_finders[i]->setButtonType(CommandButton::Finder);
        m_finders[i]->setIcon(Icons::themed(QStringLiteral("edit-find")));
        m_finders[i]->setToolTip(QLatin1String(d.tip));
        connect(m_finders[i], &QPushButton::clicked, this, [this, i] { Click_Finder(static_cast<Field>(i)); });
        m_descriptions[i] = new QLabel(this);
        m_descriptions[i]->setObjectName(QLatin1String(d.descriptionName));
        m_descriptions[i]->setFrameStyle(QFrame::Box | QFrame::Plain);
        FormKit::setMinimumChars(m_descriptions[i], 30);
        FormKit::addRow(*form, QLatin1String(d.label), {m_fields[i], m_finders[i], m_descriptions[i]},
                        QLatin1String(d.labelName));
        // The description takes what room is left.
        if (auto *row = qobject_cast<QBoxLayout *>(form->itemAt(form->rowCount() - 1, QFormLayout::FieldRole)->layout()))
            row->setStretch(2, 1);
    }

    m_cboCustType = new QComboBox(this);
    m_cboCustType->setObjectName(QStringLiteral("cboCustType"));
    // The position in the list is the stored type: Base is 0, A is 1 and E is 5. Form_Load's range
    // check depends on these six entries.
    m_cboCustType->addItems({QStringLiteral("Base"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                             QStringLiteral("D"), QStringLiteral("E")});
    FormKit::setMinimumChars(m_cboCustType, 10);
    m_cboCustType->installEventFilter(this);
    connect(m_cboCustType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [](int index) { g_intExpCustType = index < 0 ? 0 : index; });
    auto *typeRow = FormKit::line({m_cboCustType});
    typeRow->addStretch(1);
    auto *typeLabel = new QLabel(QStringLiteral("Customer Type"), this);
    typeLabel->setObjectName(QStringLiteral("lblCustType"));
    typeLabel->setBuddy(m_cboCustType);
    form->addRow(typeLabel, typeRow);

    m_flgTax = new FlexGrid(QStringLiteral("flgTax"), this);
    m_qvbOK = new CommandButton(QStringLiteral("qvbOK"), QStringLiteral("O&K"), this);
    m_qvbOK->setButtonType(CommandButton::Command);
    connect(m_qvbOK, &QPushButton::clicked, this, &QDialog::accept);
    m_taxGrid = new TaxClassGrid(*m_flgTax, m_qvbOK, m_cboCustType, this);
    fitGridToColumns();

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_flgTax, 1);
    bottom->addWidget(m_qvbOK, 0, Qt::AlignBottom);

    auto *whole = new QVBoxLayout(this);
    whole->addWidget(title);
    whole->addLayout(form);
    whole->addLayout(bottom);
    FormKit::fixContentSize(*this);
}

// With both scroll bars off, a column or row beyond the visible area could not be reached, so the
// minimum size is summed from what the grid holds: with a frame of 1, no row header and three
// columns of 80, the width is 2 + 240 = 242.
void frmTax::fitGridToColumns()
{
    // Each heading shows whole; the grid shows every column and its five rows.
    QHeaderView *header = m_flgTax->horizontalHeader();
    int width = 2 * m_flgTax->frameWidth();
    if (m_flgTax->verticalHeader()->isVisible())
        width += m_flgTax->verticalHeader()->sizeHint().width();
    for (int c = 0; c < m_flgTax->columnCount(); ++c) {
        m_flgTax->setColumnWidth(c, qMax(m_flgTax->columnWidth(c), header->sectionSizeHint(c)));
        width += m_flgTax->columnWidth(c);
    }
    int height = 2 * m_flgTax->frameWidth() + header->sizeHint().height();
    for (int r = 0; r < m_flgTax->rowCount(); ++r)
        height += m_flgTax->rowHeight(r);
    m_flgTax->setMinimumSize(width, height);
    m_flgTax->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_flgTax->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// Shows the defaults as stored, without the checks a typed code gets. The boxes are filled first,
// since the descriptions are looked up from the text in them.
void frmTax::Form_Load()
{
    field(Field::GroupCode)->setText(m_defaults.groupCode.trimmed());
    field(Field::AccountSet)->setText(m_defaults.accountSet.trimmed());
    field(Field::TermsCode)->setText(m_defaults.termsCode.trimmed());
    field(Field::TaxGroup)->setText(m_defaults.taxGroup.trimmed());
    // A stored type outside the list counts as the base type.
    const int type = m_defaults.custType >= 0 && m_defaults.custType <= 5 ? m_defaults.custType : 0;
    m_cboCustType->setCurrentIndex(type);
    // Set directly as well, because the list already stands at its first entry and choosing index
    // 0 again sends no change signal; an earlier value would then stay in force.
    g_intExpCustType = type;

    AccountingCodes codes = ProgramCodes();
    description(Field::GroupCode)->setText(described(codes.Return_GroupCodeDesc(field(Field::GroupCode)->text())));
    description(Field::AccountSet)->setText(described(codes.Return_CustAccountSetDesc(field(Field::AccountSet)->text())));
    description(Field::TermsCode)->setText(described(codes.Return_TermsCodeDesc(field(Field::TermsCode)->text())));
    description(Field::TaxGroup)->setText(described(codes.Return_TaxGroupDesc(field(Field::TaxGroup)->text())));
    m_taxGrid->Load_Authorities(m_defaults.taxGroup.trimmed());
    m_taxGrid->Save_TaxClasses();
    m_taxGrid->Fill_TaxGrid(m_defaults.taxClasses);
}

EditBox *frmTax::field(Field which) const
{
    return m_fields[static_cast<int>(which)];
}

QLabel *frmTax::description(Field which) const
{
    return m_descriptions[static_cast<int>(which)];
}

// Decides whether the focus may leave a code field. An empty field passes without a ledger check,
// an untouched one passes as it is, and a typed code must pass the check for its field before
// accept stores it.
bool frmTax::Leave_Field(Field which)
{
    EditBox *box = field(which);
    const QString text = box->text().trimmed();
    if (text.isEmpty()) {
        description(which)->clear();
        if (which == Field::TaxGroup)
            clearTaxGroup();
        return true;
    }
    if (!m_bolChanged)
        return true;
    AccountingCodes codes = ProgramCodes();
    bool passed = false;
    switch (which) {
    case Field::GroupCode: passed = codes.Check_GroupCode(text); break;
    case Field::AccountSet: passed = codes.Check_AccountSet(text); break;
    case Field::TermsCode: passed = codes.Check_TermsCode(text); break;
    case Field::TaxGroup:
        // The tax group is checked together with the account set now in its box, because a group
        // that exists may still not fit that set.
        passed = codes.Check_TaxGroup(text, field(Field::AccountSet)->text(), false);
        break;
    }
    if (passed) {
        accept(which);
        return true;
    }
    // A second leave without typing is accepted, leaving the rejected text unused.
    if (which == Field::TaxGroup)
        box->setText(g_strExpTaxGroup);
    HighlightText(box);
    m_bolChanged = false;
    return false;
}

void frmTax::accept(Field which)
{
    const QString text = field(which)->text();
    switch (which) {
    case Field::GroupCode:
        g_strExpGroupCode = kept(text);
        // The account set goes first and may drop a tax group that does not fit it; the terms code
        // has no such effect.
        Fetch_AccountSetDefault(text);
        Fetch_TermsCodeDefault(text);
        break;
    case Field::AccountSet:
        g_strExpAccountSet = kept(text);
        if (!ProgramCodes().Check_TaxGroup(field(Field::TaxGroup)->text(), text, false)) {
            g_strExpTaxGroup.clear();
            field(Field::TaxGroup)->clear();
            description(Field::TaxGroup)->clear();
        }
        break;
    case Field::TermsCode:
        g_strExpTermsCode = kept(text);
        break;
    case Field::TaxGroup:
        g_strExpTaxGroup = kept(text);
        description(Field::TaxGroup)->setText(described(ProgramCodes().Return_TaxGroupDesc(g_strExpTaxGroup)));
        loadTaxGroup(g_strExpTaxGroup);
        break;
    }
}

// Leaving the tax group empty also removes what was derived from it: the stored group, the class
// numbers, which go back to 0, and the contents of the grid.
void frmTax::clearTaxGroup()
{
    description(Field::TaxGroup)->clear();
    g_strExpTaxGroup.clear();
    g_intExpTaxClass.fill(0);
    m_taxGrid->Clear_TaxGrid();
}

// The grid is filled from the classes the dialog was opened with, whichever group is loaded, so
// classes picked for a former group are not passed on.
void frmTax::loadTaxGroup(const QString &taxGroup)
{
    m_taxGrid->Load_Authorities(taxGroup);
    m_taxGrid->Save_TaxClasses();
    m_taxGrid->Fill_TaxGrid(m_defaults.taxClasses);
}

// An empty tax group fits any account set, so the ledger is not asked about it.
bool frmTax::taxGroupFits(const QString &accountSet)
{
    const QString taxGroup = field(Field::TaxGroup)->text().trimmed();
    return taxGroup.isEmpty() || ProgramCodes().Check_TaxGroup(taxGroup, accountSet, false);
}

// Takes over the account set that belongs to a group code. When none comes back, the present
// account set and tax group stay as they are.
void frmTax::Fetch_AccountSetDefault(const QString &groupCode)
{
    AccountingCodes codes(g_objSession.get(), Messengers::program(), QString());
    const QString accountSet = codes.Return_GroupDefault(groupCode, false, false, QStringLiteral("Fetch_AccountSetDefault"));
    if (accountSet.isEmpty())
        return;
    field(Field::AccountSet)->setText(accountSet);
    description(Field::AccountSet)->setText(described(codes.Return_CustAccountSetDesc(accountSet)));
    g_strExpAccountSet = kept(accountSet);
    if (!taxGroupFits(accountSet)) {
        g_strExpTaxGroup.clear();
        field(Field::TaxGroup)->clear();
    }
}

void frmTax::Fetch_TermsCodeDefault(const QString &groupCode)
{
    AccountingCodes codes(g_objSession.get(), Messengers::program(), QString());
    const QString terms = codes.Return_GroupDefault(groupCode, false, true, QStringLiteral("Fetch_TermsCodeDefault"));
    if (terms.isEmpty())
        return;
    field(Field::TermsCode)->setText(terms);
    description(Field::TermsCode)->setText(described(codes.Return_TermsCodeDesc(terms)));
    g_strExpTermsCode = kept(terms);
}

// Lets the user pick a code and stores it without the checks of Leave_Field. An empty code means
// that nothing was chosen, and then the boxes and stored values stay untouched.
void frmTax::Click_Finder(Field which)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_flgTax->hideEditors();
    FinderChoice choice;
    switch (which) {
    case Field::GroupCode: choice = TaxFinders::FindGroupCode(); break;
    case Field::AccountSet: choice = TaxFinders::FindCustAccountSet(); break;
    case Field::TermsCode: choice = TaxFinders::FindTermsCode(); break;
    case Field::TaxGroup: {
        accounting::CompanyProfile profile;
        // The tax groups offered depend on the company's currency, so the profile must be read
        // first; without a session or profile the choice stays empty and nothing below changes.
        if (g_objSession && g_objSession->companyProfile(profile))
            choice = TaxFinders::FindTaxGroup(profile.currency);
        else
            ErrorMessenger(data::GenericFailure, QStringLiteral("There is no accounting session."),
                           QStringLiteral("frmTax.qvbTaxGroup_Click"));
        break;
    }
    }
    if (!choice.code.isEmpty()) {
        field(which)->setText(choice.code);
        description(which)->setText(described(choice.description));
        switch (which) {
        case Field::GroupCode:
            g_strExpGroupCode = choice.code;
            Fetch_AccountSetDefault(choice.code);
            Fetch_TermsCodeDefault(choice.code);
            break;
        case Field::AccountSet:
            g_strExpAccountSet = choice.code;
            if (!taxGroupFits(choice.code)) {
                field(Field::TaxGroup)->clear();
                description(Field::TaxGroup)->clear();
            }
            break;
        case Field::TermsCode:
            g_strExpTermsCode = choice.code;
            break;
        case Field::TaxGroup:
            g_strExpTaxGroup = choice.code;
            loadTaxGroup(choice.code);
            break;
        }
    }
    // Override cursors stack, so this must be reached once for the one set at the top; a return
    // added in between would leave the wait cursor on.
    QApplication::restoreOverrideCursor();
    setFocus(Qt::OtherFocusReason);
}

// Runs the field logic from focus and key events: gaining the focus starts a fresh change mark,
// releasing F5 opens the finder, and losing the focus checks the code. Apart from that F5 release,
// the events still go on to the widget.
bool frmTax::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_cboCustType) {
        if (event->type() == QEvent::FocusIn)
            m_flgTax->hideEditors();
        return QDialog::eventFilter(watched, event);
    }
    for (int i = 0; i < 4; ++i) {
        if (watched != m_fields[i])
            continue;
        const Field which = static_cast<Field>(i);
        if (event->type() == QEvent::FocusIn) {
            // When the focus merely comes back to the box the mark is kept, so text typed before
            // the interruption is still checked on leaving.
            if (!LeaveCheck::comesBack(m_fields[i], *static_cast<QFocusEvent *>(event)))
                m_bolChanged = false;
            m_flgTax->hideEditors();
        } else if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F5) {
            Click_Finder(which);
            return true;
        } else if (event->type() == QEvent::FocusOut && !m_leaving
                   && LeaveCheck::applies(m_fields[i], *static_cast<QFocusEvent *>(event))) {
            bool accepted = true;
            LeaveCheck::run([this, which, &accepted] { accepted = Leave_Field(which); });
            // The leave is refused: the focus comes back to the field once the move is done.
            if (!accepted)
                QTimer::singleShot(0, m_fields[i], [box = m_fields[i]] {
                    // By now the refused focus change has finished, so it cannot undo this one.
                    // The box is the timer's context, which cancels the call if the box is gone.
                    box->setFocus(Qt::OtherFocusReason);
                    HighlightText(box);
                });
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The dialog lives on the stack, and exec returns when it is closed. Centring subtracts the
// dialog's own middle from the screen's: on a 1920 by 1040 area at 0,0 a 600 by 400 dialog goes to
// 959 - 299 = 660 and 519 - 199 = 320.
void Show_TaxSettings(QWidget *owner, const CustomerDefaults &defaults)
{
    frmTax dialog(defaults, owner);
    // The dialog centres on the screen, not on its owner.
    if (QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen())
        dialog.move(screen->availableGeometry().center() - dialog.rect().center());
    dialog.exec();
}

void frmTax::closeEvent(QCloseEvent *event)
{
    // Set before the base class closes the window, since the focus lost on closing could otherwise
    // start a leave check and open a message.
    m_leaving = true;
    QDialog::closeEvent(event);
}

// OK and Escape both end here, so the flag also covers the ways out that do not pass through
// closeEvent.
void frmTax::done(int result)
{
    // Leaving keeps what was accepted; the field being typed in is not checked on the way out.
    m_leaving = true;
    QDialog::done(result);
}
