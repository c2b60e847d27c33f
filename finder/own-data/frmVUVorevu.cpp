#include "finder/own-data/frmVUVorevu.h"

#include "common/DisplayHelpers.h"
#include "finder/own-data/FinderState.h"
#include "platform/settings/UserSettings.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/EditBox.h"
#include "platform/ui/FormLayout.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>

using namespace finder;

namespace {

const QString Finder = QStringLiteral("Finder");
const QString AutoFind = QStringLiteral("AutoFind");

QRect twips(int left, int top, int width, int height)
{
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

template <typename W>
W *place(W *widget, const QString &name, const QRect &geometry)
{
    widget->setObjectName(name);
    widget->setGeometry(geometry);
    return widget;
}

}

frmVUVorevu::frmVUVorevu(const FormVariables &form, QWidget *parent)
    : QDialog(parent), m_form(form), m_info(kindInfo(form.findWhat))
{
    setObjectName(QStringLiteral("frmVUVorevu"));
    buildControls();
    Form_Load();
}

frmVUVorevu::~frmVUVorevu() = default;

void frmVUVorevu::buildControls()
{
    setWindowTitle(QStringLiteral("MS SQL Finder"));
    resize(twipsToPixels(9255), twipsToPixels(5535));
    lblFindBy = place(new QLabel(QStringLiteral("Find By"), this), QStringLiteral("lblFindBy"), twips(120, 165, 700, 255));
    cboDescription = place(new QComboBox(this), QStringLiteral("cboDescription"), twips(840, 120, 2895, 315));
    qvbFind = place(new CommandButton(QStringLiteral("&Find"), this), QStringLiteral("qvbFind"), twips(3960, 120, 975, 375));
    cboCondition = place(new QComboBox(this), QStringLiteral("cboCondition"), twips(840, 600, 2895, 315));
    chkAuto = place(new QCheckBox(QStringLiteral("&Auto Search"), this), QStringLiteral("chkAuto"), twips(3960, 600, 1335, 255));
    txtSearch = place(new QLineEdit(this), QStringLiteral("txtSearch"), twips(840, 1080, 4575, 315));
    cboStatus = place(new QComboBox(this), QStringLiteral("cboStatus"), twips(840, 1080, 2895, 315));
    for (const StatusItem &s : applicantStatuses())
        cboStatus->addItem(s.text, s.code);
    lblFrom = place(new QLabel(QStringLiteral("From"), this), QStringLiteral("lblFrom"), twips(300, 1125, 500, 255));
    lblTo = place(new QLabel(QStringLiteral("To"), this), QStringLiteral("lblTo"), twips(2760, 1125, 300, 255));
    eqeFrom = place(new EditBox(this), QStringLiteral("eqeFrom"), twips(840, 1080, 1395, 315));
    eqeTo = place(new EditBox(this), QStringLiteral("eqeTo"), twips(3120, 1080, 1395, 315));
    const EditBox::EditType dateType = state().options.dateFormat == FixedWidthDateFormat ? EditBox::EditType::DateMDY
                                                                                         : EditBox::EditType::Date;
    eqeFrom->setEditType(dateType);
    eqeTo->setEditType(dateType);
    qvbFrom = place(new CommandButton(QString(), this), QStringLiteral("qvbFrom"), twips(2250, 1080, 285, 315));
    qvbTo = place(new CommandButton(QString(), this), QStringLiteral("qvbTo"), twips(4530, 1080, 285, 315));
    for (CommandButton *b : {qvbFrom, qvbTo}) {
        b->setButtonType(CommandButton::Finder);
        b->setToolTip(QStringLiteral("Select Expiration Date"));
    }
    mvwMSF = place(new QCalendarWidget(this), QStringLiteral("mvwMSF"), twips(6120, 120, 2670, 2310));
    mvwMSF->hide();
    Shape1 = place(new QFrame(this), QStringLiteral("Shape1"), twips(105, 1545, 9030, 3430));
    Shape1->setFrameShape(QFrame::Box);
    flgFinder = place(new QTableWidget(this), QStringLiteral("flgFinder"), twips(120, 1560, 9000, 3405));
    flgFinder->setEditTriggers(QAbstractItemView::NoEditTriggers);
    flgFinder->setSelectionBehavior(QAbstractItemView::SelectRows);
    flgFinder->setSelectionMode(QAbstractItemView::SingleSelection);
    flgFinder->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    flgFinder->verticalHeader()->hide();
    flgFinder->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    flgFinder->installEventFilter(this);
    vsbFinder = place(new QScrollBar(Qt::Vertical, this), QStringLiteral("vsbFinder"), twips(8880, 1560, 240, 3255));
    vsbFinder->setPageStep(1);
    chkSize = place(new QCheckBox(QStringLiteral("Auto Size column widths"), this), QStringLiteral("chkSize"),
                    twips(120, 5040, 2655, 255));
    qvbSelect = place(new CommandButton(QStringLiteral("&Select"), this), QStringLiteral("qvbSelect"), twips(7080, 5040, 975, 375));
    qvbCancel = place(new CommandButton(QStringLiteral("&Cancel"), this), QStringLiteral("qvbCancel"), twips(8160, 5040, 975, 375));
    for (QWidget *w : {static_cast<QWidget *>(cboDescription), static_cast<QWidget *>(cboCondition),
                       static_cast<QWidget *>(chkAuto), static_cast<QWidget *>(txtSearch), static_cast<QWidget *>(qvbFind),
                       static_cast<QWidget *>(eqeFrom), static_cast<QWidget *>(eqeTo), static_cast<QWidget *>(mvwMSF)})
        w->installEventFilter(this);

    connect(cboDescription, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { cboDescription_Click(); });
    connect(qvbFind, &QPushButton::clicked, this, [this] { qvbFind_Click(); });
    connect(txtSearch, &QLineEdit::textChanged, this, [this] { autoSearchText(); });
    connect(cboStatus, qOverload<int>(&QComboBox::activated), this, [this] { autoSearchStatus(); });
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
    connect(flgFinder, &QTableWidget::cellClicked, this, [this] { if (!m_bolLoading) enableSelect(); });
    connect(flgFinder, &QTableWidget::cellDoubleClicked, this, [this] { selectRow(); });
    connect(flgFinder->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
            [this](int column) { flgFinder->resizeColumnToContents(column); });
    connect(chkSize, &QCheckBox::toggled, this, [this](bool on) { if (on) Size_GridColumns(); });
    connect(qvbSelect, &QPushButton::clicked, this, [this] { selectRow(); });
    connect(qvbCancel, &QPushButton::clicked, this, [this] { reject(); });
}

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
    if (isKnownKind(kind)) {
        setWindowTitle(kind == eFindOfferUnit ? m_form.property + m_info.caption : m_info.caption);
        cboDescription->clear();
        cboDescription->addItems(m_info.items);
        if (isTenantKind(kind)) {
            cboStatus->clear();
            for (const StatusItem &s : tenantStatuses(m_form.showPast))
                cboStatus->addItem(s.text, s.code);
        }
        const int count = static_cast<int>(m_info.items.size());
        const bool remembers = !m_info.settingPrefix.isEmpty() && !m_info.fixedItem;
        cboDescription->setCurrentIndex(remembers ? settingIndex(m_info.settingPrefix + QStringLiteral("Desc"), m_info.defaultItem, count)
                                                  : m_info.defaultItem);
        cboCondition->setCurrentIndex(remembers ? settingIndex(m_info.settingPrefix + QStringLiteral("Cond"), 0, 2)
                                                : (m_info.fixedItem && m_info.defaultItem < 0 && kind != eFindOptPropFloor ? -1 : 0));
        if (isTenantKind(kind)) {
            bool ok = false;
            const int code = UserSettings::value(Finder, QStringLiteral("TentStat"), QStringLiteral("0")).toInt(&ok);
            cboStatus->setCurrentIndex(ok ? cboStatus->findData(code) : -1);
        }
        if (!hasSearch(kind))
            for (QWidget *w : {static_cast<QWidget *>(cboDescription), static_cast<QWidget *>(cboCondition),
                               static_cast<QWidget *>(qvbFind), static_cast<QWidget *>(chkAuto),
                               static_cast<QWidget *>(txtSearch), static_cast<QWidget *>(lblFindBy)})
                w->setEnabled(false);
    }
    m_lngStartPos = 0;
    m_bolLoading = false;
}

void frmVUVorevu::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    Form_Resize();
}

int frmVUVorevu::headerWidth() const
{
    int width = 0;
    for (const HeaderColumn &c : parseHeader(m_info.header))
        width += flgFinder->fontMetrics().horizontalAdvance(c.title + QLatin1Char('|'));
    return width;
}

void frmVUVorevu::Form_Resize()
{
    const int w = width();
    const int h = height();
    const int gap = twipsToPixels(120);
    qvbCancel->move(w - qvbCancel->width() - gap, h - qvbCancel->height() - gap);
    qvbSelect->move(qvbCancel->x() - qvbSelect->width() - twipsToPixels(105), qvbCancel->y());
    chkSize->move(chkSize->x(), qvbCancel->y());
    // Very small windows keep the last sizes that still fit.
    flgFinder->resize(std::max(1, w - 2 * gap), std::max(1, qvbCancel->y() - flgFinder->y() - gap));
    Shape1->resize(std::max(1, w - twipsToPixels(210)), std::max(1, qvbCancel->y() - Shape1->y() - twipsToPixels(105)));
    vsbFinder->move(flgFinder->x() + flgFinder->width() - vsbFinder->width(), flgFinder->y());
    Set_VScrollBarHeight();

    const int rowHeight = std::max(1, flgFinder->verticalHeader()->defaultSectionSize());
    int rows = flgFinder->height() / rowHeight - 1;
    if (headerWidth() > flgFinder->width() - (rows < flgFinder->rowCount() ? vsbFinder->width() : 0))
        --rows;
    // A page always holds at least one row, however small the window.
    m_lngPageRows = std::max(1, rows);

    if (isKnownKind(m_form.findWhat))
        runQuery(Criteria(), true);
    chkAuto->setChecked(UserSettings::value(AutoFind, QStringLiteral("VUVorevu"), QStringLiteral("0")).toInt() != 0);
    chkSize->setChecked(UserSettings::value(AutoFind, QStringLiteral("MSAutoSize"), QStringLiteral("0")).toInt() != 0);
}

void frmVUVorevu::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_activated)
        QTimer::singleShot(0, this, [this] { Form_Activate(); });
}

void frmVUVorevu::Form_Activate()
{
    m_activated = true;
    if (chkAuto->isEnabled())
        chkAuto->setChecked(UserSettings::value(AutoFind, QStringLiteral("VUVorevu"), QStringLiteral("0")).toInt() != 0);
    if (isTenantKind(m_form.findWhat) && cboDescription->currentIndex() == 3)
        cboDescription_Click();
    if (txtSearch->isEnabled() && txtSearch->isVisible())
        txtSearch->setFocus();
    if (m_form.findWhat == eFindMSDeductible)
        qvbCancel->setFocus();
    if (m_bolNoRows)
        reject();
}

void frmVUVorevu::saveSettings()
{
    UserSettings::setValue(AutoFind, QStringLiteral("VUVorevu"), chkAuto->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    UserSettings::setValue(AutoFind, QStringLiteral("MSAutoSize"), chkSize->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    if (!isKnownKind(m_form.findWhat) || m_info.settingPrefix.isEmpty() || m_info.fixedItem)
        return;
    UserSettings::setValue(Finder, m_info.settingPrefix + QStringLiteral("Desc"), QString::number(cboDescription->currentIndex()));
    UserSettings::setValue(Finder, m_info.settingPrefix + QStringLiteral("Cond"), QString::number(cboCondition->currentIndex()));
    if (isTenantKind(m_form.findWhat) && cboStatus->currentIndex() >= 0)
        UserSettings::setValue(Finder, QStringLiteral("TentStat"), cboStatus->currentData().toString());
}

void frmVUVorevu::done(int r)
{
    saveSettings();
    if (state().resultID == 0)
        state().resultID = -1;
    m_result = FinderResult();
    QDialog::done(r);
}

bool frmVUVorevu::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == flgFinder) {
            enableSelect();
        } else if (watched == eqeFrom || watched == eqeTo) {
            m_bolDateChanged = false;
        } else if (watched != mvwMSF
                   && (m_form.findWhat == eFindUnit || m_form.findWhat == eFindProperty || m_form.findWhat == eFindOfferUnit)) {
            qvbSelect->setEnabled(false);
        }
    } else if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (watched == flgFinder && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            selectRow();
            return true;
        }
    } else if (event->type() == QEvent::FocusOut && watched == mvwMSF) {
        mvwMSF->hide();
    }
    return QDialog::eventFilter(watched, event);
}
