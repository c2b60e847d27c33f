/*
 * Builds the modal finder dialog, loads it for one lookup kind and drives its paged grid. The
 * constructor creates and connects the controls, then fills the lists and restores remembered
 * choices; the resize that comes with showing the dialog works out the page size and runs the
 * query, and a deferred activation step sets the focus or closes the dialog if there are no rows.
 * Closing saves the settings and marks a lookup that ended without a choice. The date format,
 * button style and result travel through the shared library state, which must be prepared before
 * construction.
 */
#include "finder/own-data/frmVUVorevu.h"

#include "common/DisplayHelpers.h"
#include "finder/own-data/FinderState.h"
#include "platform/settings/UserSettings.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/EditBox.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/FormLayout.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace finder;

namespace {

const QString Finder = QStringLiteral("Finder");
const QString AutoFind = QStringLiteral("AutoFind");

// Returns the widget with its own type, so it can be created, named and assigned to its member in
// one expression.
template <typename W>
W *named(W *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}
}

frmVUVorevu::frmVUVorevu(const FormVariables &form, QWidget *parent)
    : QDialog(parent), m_form(form), m_info(kindInfo(form.findWhat))
{
    setObjectName(QStringLiteral("frmVUVorevu"));
    // The controls must exist before Form_Load, which fills and hides them.
    buildControls();
    Form_Load();
}

frmVUVorevu::~frmVUVorevu() = default;

void frmVUVorevu::buildControls()
{
    setWindowTitle(QStringLiteral("Database Finder"));
    FormKit::setProgramIcon(*this);
    lblFindBy = named(new QLabel(QStringLiteral("Find By"), this), QStringLiteral("lblFindBy"));
    cboDescription = named(new QComboBox(this), QStringLiteral("cboDescription"));
    FormKit::setMinimumChars(cboDescription, 24);
    lblFindBy->setBuddy(cboDescription);
    qvbFind = named(new CommandButton(QStringLiteral("&Find"), this), QStringLiteral("qvbFind"));
    qvbFind->setIcon(Icons::themed(QStringLiteral("edit-find")));
    cboCondition = named(new QComboBox(this), QStringLiteral("cboCondition"));
    chkAuto = named(new QCheckBox(QStringLiteral("&Auto Search"), this), QStringLiteral("chkAuto"));
    txtSearch = named(new QLineEdit(this), QStringLiteral("txtSearch"));
    FormKit::setMinimumChars(txtSearch, 36);
    cboStatus = named(new QComboBox(this), QStringLiteral("cboStatus"));
    // These are the applicant statuses; Form_Load replaces them for the tenant kinds. The code
    // travels as item data, so it does not depend on the position in the list.
    for (const StatusItem &s : applicantStatuses())
        cboStatus->addItem(s.text, s.code);
    lblFrom = named(new QLabel(QStringLiteral("From"), this), QStringLiteral("lblFrom"));
    lblTo = named(new QLabel(QStringLiteral("To"), this), QStringLiteral("lblTo"));
    eqeFrom = named(new EditBox(this), QStringLiteral("eqeFrom"));
    eqeTo = named(new EditBox(this), QStringLiteral("eqeTo"));
    // Read once here, so a format loaded later would not reach these boxes.
    const EditBox::EditType dateType = EditBox::dateType(state().options.dateFormat);
    eqeFrom->setEditType(dateType);
    eqeTo->setEditType(dateType);
    for (EditBox *box : {eqeFrom, eqeTo})
        FormKit::setMinimumChars(box, 12);
    qvbFrom = named(new CommandButton(QString(), this), QStringLiteral("qvbFrom"));
    qvbTo = named(new CommandButton(QString(), this), QStringLiteral("qvbTo"));
    for (CommandButton *b : {qvbFrom, qvbTo}) {
        b->setButtonType(CommandButton::Finder);
        b->setIcon(Icons::themed(QStringLiteral("edit-find")));
        b->setToolTip(QStringLiteral("Select Expiration Date"));
    }
    // The calendar floats under the date box that opened it, outside the layout.
    mvwMSF = named(new QCalendarWidget(this), QStringLiteral("mvwMSF"));
    // No layout manages the calendar, so it has to be given its size by hand.
    mvwMSF->resize(mvwMSF->sizeHint());
    mvwMSF->hide();
    const FormKit::PagedGrid paged = FormKit::pagedGrid(this, QStringLiteral("flgFinder"), QStringLiteral("vsbFinder"), 80, 12);
    Shape1 = paged.box;
    flgFinder = paged.grid;
    flgFinder->setSelectionMode(QAbstractItemView::SingleSelection);
    flgFinder->installEventFilter(this);
    vsbFinder = paged.bar;
    // A click beside the slider moves the bar by one value.
    vsbFinder->setPageStep(1);
    chkSize = named(new QCheckBox(QStringLiteral("Auto Size column widths"), this), QStringLiteral("chkSize"));
    qvbSelect = named(new CommandButton(QStringLiteral("&Select"), this), QStringLiteral("qvbSelect"));
    qvbCancel = named(new CommandButton(QStringLiteral("&Cancel"), this), QStringLiteral("qvbCancel"));

    // One criteria line: the search text, the status list or the date boxes, as the Find By
    // entry asks; the hidden ones take no room.
    auto *searchLine = FormKit::line({txtSearch, cboStatus, eqeFrom, qvbFrom, lblTo, eqeTo, qvbTo});
    searchLine->addStretch(1);
    auto *criteriaGrid = new QGridLayout;
    criteriaGrid->addWidget(lblFindBy, 0, 0);
    criteriaGrid->addWidget(cboDescription, 0, 1);
    criteriaGrid->addWidget(qvbFind, 0, 2, Qt::AlignLeft);
    criteriaGrid->addWidget(cboCondition, 1, 1);
    criteriaGrid->addWidget(chkAuto, 1, 2);
    criteriaGrid->addWidget(lblFrom, 2, 0, Qt::AlignRight);
    criteriaGrid->addLayout(searchLine, 2, 1, 1, 3);
    criteriaGrid->setColumnStretch(3, 1);

    auto *buttons = FormKit::buttonRow({qvbSelect, qvbCancel});
    buttons->insertWidget(0, chkSize);

    auto *whole = new QVBoxLayout(this);
    whole->addLayout(criteriaGrid);
    whole->addWidget(Shape1, 1);
    whole->addLayout(buttons);
    adjustSize();
    // eventFilter uses the focus changes of these controls to enable or disable Select and to
    // track date edits.
    for (QWidget *w : {static_cast<QWidget *>(cboDescription), static_cast<QWidget *>(cboCondition),
                       static_cast<QWidget *>(chkAuto), static_cast<QWidget *>(txtSearch), static_cast<QWidget *>(qvbFind),
                       static_cast<QWidget *>(eqeFrom), static_cast<QWidget *>(eqeTo), static_cast<QWidget *>(mvwMSF)})
        w->installEventFilter(this);

    // The search box takes what the column searched holds.
    connect(cboDescription, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int item) { txtSearch->setMaxLength(searchLength(m_form.findWhat, item)); });
    // Qt calls slots in the order they were connected, so the search box already has its new
    // length limit when this handler runs.
    connect(cboDescription, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { cboDescription_Click(); });
    connect(qvbFind, &QPushButton::clicked, this, [this] { qvbFind_Click(); });
    // textChanged also fires when code changes the text, not only when the user types.
    connect(txtSearch, &QLineEdit::textChanged, this, [this] { autoSearchText(); });
    // activated fires only for the user's own picks, so filling the list or restoring the saved
    // status starts no search.
    connect(cboStatus, qOverload<int>(&QComboBox::activated), this, [this] { autoSearchStatus(); });
    // textEdited is not sent for text set by code, so the flag marks only what the user typed.
    // eventFilter clears it when a date box gains focus.
    connect(eqeFrom, &QLineEdit::textEdited, this, [this] { m_bolDateChanged = true; });
    connect(eqeTo, &QLineEdit::textEdited, this, [this] { m_bolDateChanged = true; });
    connect(eqeFrom, &QLineEdit::editingFinished, this, [this] { dateEdited(true); });
    connect(eqeTo, &QLineEdit::editingFinished, this, [this] { dateEdited(false); });
    connect(eqeFrom, &EditBox::calendarRequested, this, [this] { openCalendar(true); });
    connect(eqeTo, &EditBox::calendarRequested, this, [this] { openCalendar(false); });
    connect(qvbFrom, &QPushButton::clicked, this, [this] { openCalendar(true); });
    connect(qvbTo, &QPushButton::clicked, this, [this] { openCalendar(false); });
    connect(mvwMSF, &QCalendarWidget::clicked, this, [this](const QDate &d) { calendarClicked(d); });
    connect(vsbFinder, &QScrollBar::valueChanged, this, [this](int v) { vsbFinder_Change(v); });
    // Clicks that arrive while the dialog is loading must not enable Select.
    connect(flgFinder, &QTableWidget::cellClicked, this, [this] { if (!m_bolLoading) enableSelect(); });
    connect(flgFinder, &QTableWidget::cellDoubleClicked, this, [this] { selectRow(); });
    connect(flgFinder->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
            [this](int column) { flgFinder->resizeColumnToContents(column); });
    // Ticking the box sizes the columns at once; clearing it leaves the widths as they are.
    connect(chkSize, &QCheckBox::toggled, this, [this](bool on) { if (on) Size_GridColumns(); });
    connect(qvbSelect, &QPushButton::clicked, this, [this] { selectRow(); });
    connect(qvbCancel, &QPushButton::clicked, this, [this] { reject(); });
}

// Accepts -1, which means no entry selected. With a count of 2, a stored "1" is used, while "2" or
// "abc" gives the default.
int frmVUVorevu::settingIndex(const QString &key, int defaultValue, int count) const
{
    // A remembered index that no longer fits the list falls back to the kind's default.
    bool ok = false;
    const int value = UserSettings::value(Finder, key, QString::number(defaultValue)).trimmed().toInt(&ok);
    return ok && value >= -1 && value < count ? value : defaultValue;
}

void frmVUVorevu::Form_Load()
{
    if (UserSettings::value(QStringLiteral("ConnectInfo"), QStringLiteral("FinderMax")).trimmed().compare(
            QLatin1String("True"), Qt::CaseInsensitive) == 0)
        setWindowState(windowState() | Qt::WindowMaximized);
    Set_Buttons(*this, state().xpStyle);
    // Filling the lists below sends index changes; the flag tells them apart from the user's own.
    m_bolLoading = true;
    qvbSelect->setEnabled(false);
    cboCondition->clear();
    cboCondition->addItems({QStringLiteral("Starts with"), QStringLiteral("Contains")});
    cboCondition->setCurrentIndex(0);
    for (QWidget *w : {static_cast<QWidget *>(lblFrom), static_cast<QWidget *>(lblTo), static_cast<QWidget *>(eqeFrom),
                       static_cast<QWidget *>(qvbFrom), static_cast<QWidget *>(eqeTo), static_cast<QWidget *>(qvbTo),
                       static_cast<QWidget *>(cboStatus)})
        w->hide();
    const int kind = m_form.findWhat;
    // An unknown kind skips all of this and keeps the general title and an empty Find By list.
    if (isKnownKind(kind)) {
        // The unit offer shows the property in its title. The two texts are joined directly, with
        // no separator added here.
        setWindowTitle(kind == eFindOfferUnit ? m_form.property + m_info.caption : m_info.caption);
        cboDescription->clear();
        cboDescription->addItems(m_info.items);
        if (isTenantKind(kind)) {
            cboStatus->clear();
            for (const StatusItem &s : tenantStatuses(m_form.showPast))
                cboStatus->addItem(s.text, s.code);
        }
        const int count = static_cast<int>(m_info.items.size());
        // Kinds with a fixed entry or no setting prefix start from their default; saveSettings
        // leaves out the same kinds, so the two tests must agree.
        const bool remembers = !m_info.settingPrefix.isEmpty() && !m_info.fixedItem;
        cboDescription->setCurrentIndex(remembers ? settingIndex(m_info.settingPrefix + QStringLiteral("Desc"), m_info.defaultItem, count)
                                                  : m_info.defaultItem);
        // A kind fixed on no entry also shows no condition, except eFindOptPropFloor. The others
        // that remember nothing start on "Starts with".
        cboCondition->setCurrentIndex(remembers ? settingIndex(m_info.settingPrefix + QStringLiteral("Cond"), 0, 2)
                                                : (m_info.fixedItem && m_info.defaultItem < 0 && kind != eFindOptPropFloor ? -1 : 0));
        if (isTenantKind(kind)) {
            bool ok = false;
            const int code = UserSettings::value(Finder, QStringLiteral("TentStat"), QStringLiteral("0")).toInt(&ok);
            // The status is remembered by code, because the list's length depends on showPast. A
            // code not in the current list gives -1 from findData, and nothing is selected.
            cboStatus->setCurrentIndex(ok ? cboStatus->findData(code) : -1);
        }
        // Kinds without a search keep these controls in place but disabled, which Form_Activate
        // later tests before it restores the auto search tick or moves the focus.
        if (!hasSearch(kind))
            for (QWidget *w : {static_cast<QWidget *>(cboDescription), static_cast<QWidget *>(cboCondition),
                               static_cast<QWidget *>(qvbFind), static_cast<QWidget *>(chkAuto),
                               static_cast<QWidget *>(txtSearch), static_cast<QWidget *>(lblFindBy)})
                w->setEnabled(false);
    }
    // Set directly as well, because the index signal does not fire if the index never changes, as
    // with an unknown kind and its empty list.
    txtSearch->setMaxLength(searchLength(kind, cboDescription->currentIndex()));
    m_lngStartPos = 0;
    m_bolLoading = false;
}

// The resize Qt sends when the dialog is first shown also passes through here and loads the first
// page.
void frmVUVorevu::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    Form_Resize();
}

// Estimates the width from the heading texts, with one extra character each as spacing. It ignores
// the actual column widths, so dragging a column does not change the page size.
int frmVUVorevu::headerWidth() const
{
    int width = 0;
    for (const HeaderColumn &c : parseHeader(m_info.header))
        width += flgFinder->fontMetrics().horizontalAdvance(c.title + QLatin1Char('|'));
    return width;
}

void frmVUVorevu::Form_Resize()
{
    // The lower limit of 1 prevents a division by zero below.
    const int rowHeight = std::max(1, flgFinder->verticalHeader()->defaultSectionSize());
    // The layout has placed the grid: a page is as many rows as it holds below its heading
    // (its viewport may not have followed the layout yet).
    const int frame = 2 * flgFinder->frameWidth();
    // With a grid 300 high, a frame of 2, a heading of 24 and rows of 20, this is 274 / 20 = 13
    // whole rows, or 12 once the horizontal bar takes one.
    int rows = qMax(0, flgFinder->height() - frame - flgFinder->horizontalHeader()->sizeHint().height()) / rowHeight;
    // Columns wider than the grid bring its horizontal bar, which takes a row.
    if (headerWidth() > flgFinder->width() - frame)
        --rows;
    // A page always holds at least one row, however small the window.
    m_lngPageRows = std::max(1, rows);

    // Each resize queries again, since the page size may have changed, and does so with default
    // criteria rather than those on screen.
    if (isKnownKind(m_form.findWhat))
        runQuery(Criteria(), true);
    chkAuto->setChecked(UserSettings::value(AutoFind, QStringLiteral("VUVorevu"), QStringLiteral("0")).toInt() != 0);
    // Comes after the query, so that the column sizing set off by a newly ticked box has rows to
    // measure.
    chkSize->setChecked(UserSettings::value(AutoFind, QStringLiteral("MSAutoSize"), QStringLiteral("0")).toInt() != 0);
}

void frmVUVorevu::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The zero timer puts Form_Activate off until the event loop runs, so that its reject() can
    // end a running exec(). Once activated, showing the dialog again does not repeat it.
    if (!m_activated)
        QTimer::singleShot(0, this, [this] { Form_Activate(); });
}

void frmVUVorevu::Form_Activate()
{
    m_activated = true;
    if (chkAuto->isEnabled())
        chkAuto->setChecked(UserSettings::value(AutoFind, QStringLiteral("VUVorevu"), QStringLiteral("0")).toInt() != 0);
    // Runs the Find By handler again for entry 3 of the tenant kinds, now that the dialog is on
    // screen.
    if (isTenantKind(m_form.findWhat) && cboDescription->currentIndex() == 3)
        cboDescription_Click();
    // The search box may be disabled, or hidden in favour of the status list or the date boxes;
    // the focus then stays where it is.
    if (txtSearch->isEnabled() && txtSearch->isVisible())
        txtSearch->setFocus();
    if (m_form.findWhat == eFindMSDeductible)
        qvbCancel->setFocus();
    // With no rows there is nothing to pick, so the dialog closes itself and done() records -1.
    if (m_bolNoRows)
        reject();
}

// The two ticks are shared by all kinds and saved each time; the search choices are saved under
// the kind's own prefix.
void frmVUVorevu::saveSettings()
{
    UserSettings::setValue(AutoFind, QStringLiteral("VUVorevu"), chkAuto->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    UserSettings::setValue(AutoFind, QStringLiteral("MSAutoSize"), chkSize->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    if (!isKnownKind(m_form.findWhat) || m_info.settingPrefix.isEmpty() || m_info.fixedItem)
        return;
    UserSettings::setValue(Finder, m_info.settingPrefix + QStringLiteral("Desc"), QString::number(cboDescription->currentIndex()));
    UserSettings::setValue(Finder, m_info.settingPrefix + QStringLiteral("Cond"), QString::number(cboCondition->currentIndex()));
    // With no status selected, the code stored earlier is kept. Both tenant kinds share this one
    // setting.
    if (isTenantKind(m_form.findWhat) && cboStatus->currentIndex() >= 0)
        UserSettings::setValue(Finder, QStringLiteral("TentStat"), cboStatus->currentData().toString());
}

// QDialog's accept() and reject() both end here, so the settings are saved whether or not a record
// was chosen.
void frmVUVorevu::done(int r)
{
    saveSettings();
    // A value still at 0 means no row was chosen, and callers expect -1 for that.
    if (state().resultID == 0)
        state().resultID = -1;
    // Drops the kept result now, including any procedure rows held in memory, instead of waiting
    // for the destructor.
    m_result = FinderResult();
    QDialog::done(r);
}

// Select follows the focus: entering the grid enables it, and for the three kinds named below
// entering a criteria control disables it again. Apart from Enter in the grid, events are passed
// on, so the controls behave as usual.
bool frmVUVorevu::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == flgFinder) {
            enableSelect();
        } else if (watched == eqeFrom || watched == eqeTo) {
            // A new visit to a date box starts with no edits, so typing from an earlier one no
            // longer counts.
            m_bolDateChanged = false;
        } else if (watched != mvwMSF
                   && (m_form.findWhat == eFindUnit || m_form.findWhat == eFindProperty || m_form.findWhat == eFindOfferUnit)) {
            qvbSelect->setEnabled(false);
        }
    } else if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (watched == flgFinder && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            selectRow();
            // Returning true keeps the key from going further, where it could also press the
            // dialog's default button.
            return true;
        }
    } else if (event->type() == QEvent::FocusOut && watched == mvwMSF) {
        mvwMSF->hide();
    }
    return QDialog::eventFilter(watched, event);
}
