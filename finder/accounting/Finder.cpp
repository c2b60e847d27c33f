/*
 * Fills the lookup grid from one accounting view and prepares its columns, search choices and
 * conditions. SetFinderView() comes first, then AddFinderCol() and the public fields, then
 * ShowFinder(), whose dialog calls back into PrepareFinder() and FindNow(). Both lead to a fill,
 * which browses the view under the joined conditions, turns records into rows of text and notes
 * the first and last keys shown. The paging methods later start from those keys, m_browseFilter
 * and m_orderKeyField.
 */
#include "finder/accounting/Finder.h"

#include "finder/accounting/frmAPFinder.h"
#include "common/Messengers.h"
#include "platform/accounting/xapiSession.h"
#include "platform/accounting/xapiView.h"
#include "platform/data/Errors.h"
#include "platform/settings/UserSettings.h"

using accounting::Criteria;
using accounting::Op;

namespace {

// A grid row is 255 twips high.
constexpr int RowTwips = 255;

}

// Starts with one blank column, so that m_cols is never empty and column 0 can be replaced later.
Finder::Finder()
{
    m_cols.append(FinderColumn{});
    ClearFinderGrid();
}

// Defined here because the header only forward-declares xapiView, and the unique_ptr members need
// the complete type to delete it.
Finder::~Finder() = default;

// Falls back to a general number and text when the session is missing or holds no error. It
// returns false in every case and does not stop the caller, which has to return by itself.
bool Finder::report(const QString &location)
{
    const data::Error &e = m_session ? m_session->lastError() : data::Error{};
    const qint32 number = e.number != 0 ? e.number : data::GenericFailure;
    const QString description = e.description.isEmpty() ? QStringLiteral("The accounting view cannot be read.")
                                                         : e.description;
    ErrorACCPAC(number, description, location, m_session ? &m_session->errors() : nullptr,
                Messengers::accountingFinder());
    return false;
}

// Resets the columns and the preset field, so call it before AddFinderCol() and SetFieldValue().
// The Finder does not own sess or view; both must outlive it.
void Finder::SetFinderView(accounting::xapiSession *sess, accounting::xapiView *view, const QString &maxValue,
                           qint16 viewOrder)
{
    // Descending browses start at the last record, so keys above the given highest key stay reachable.
    Q_UNUSED(maxValue)
    m_session = sess;
    m_cols = {FinderColumn{}};
    m_presetFieldName.clear();
    m_presetFieldValue = QVariant();
    m_view = view;
    if (view && view->viewId() == QLatin1String("TX0001")) {
        // Tax classes are browsed through a pair of our own, linked the way the package expects.
        m_ownClassLinks = sess->openView(QStringLiteral("TX0002"), QStringLiteral("TX"));
        m_ownClasses = sess->openView(QStringLiteral("TX0001"), QStringLiteral("TX"));
        // Each view of the pair is composed with the other. They are members because m_view points
        // into the pair for as long as the Finder browses.
        if (!m_ownClassLinks || !m_ownClasses || !m_ownClassLinks->compose({m_ownClasses.get()})
            || !m_ownClasses->compose({m_ownClassLinks.get()})) {
            report(QStringLiteral("clsFinder.SetFinderView"));
        }
        m_view = m_ownClasses.get();
    }
    if (!m_view || !m_view->order(viewOrder))
        report(QStringLiteral("clsFinder.SetFinderView"));
    // Kept because browseFrom() sets the order again after each init().
    m_viewOrder = viewOrder;
}

// Takes effect at the next browse made with applyPreset; an empty name or an invalid value
// switches it off.
void Finder::SetFieldValue(const QString &Name, const QVariant &value)
{
    m_presetFieldName = Name;
    m_presetFieldValue = value;
}

// Columns may come in any order: with one column present, ColNum 3 first adds blanks up to index 3
// and then overwrites the last. A column already there is replaced.
void Finder::AddFinderCol(const QString &fieldname, qint32 ColNum, qint32 ColWidth, qint16 Alignment)
{
    if (ColNum < 0) {
        report(QStringLiteral("clsFinder.AddFinderCol"));
        return;
    }
    while (m_cols.size() <= ColNum)
        m_cols.append(FinderColumn{});
    m_cols[ColNum] = FinderColumn{fieldname, ColWidth, Alignment};
}

// Takes effect at the next fill, which derives the row count from the height: 3300 / 255 gives 12
// whole rows.
void Finder::setGridSize(int widthTwips, int heightTwips)
{
    m_gridWidth = widthTwips;
    m_gridHeight = heightTwips;
}

// Row 0 is the heading, so the row is held between 1 and the last one: with 12 records, row 20
// becomes 12. A negative selectionEnd selects just the current row.
void Finder::setCurrentRow(int row, int selectionEnd)
{
    m_grid.currentRow = qBound(1, row, qMax(1, m_grid.count() - 1));
    m_grid.selectionEnd = selectionEnd < 0 ? m_grid.currentRow : selectionEnd;
}

void Finder::ShowFinder()
{
    frmAPFinder dialog(this);
    dialog.setWindowTitle(FinderCaption);
    const QString max = UserSettings::value(QStringLiteral("ConnectInfo"), QStringLiteral("FinderMax"));
    const QString m = max.trimmed().toLower();
    if (m == QLatin1String("true") || m == QLatin1String("-1") || m == QLatin1String("1"))
        dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    dialog.exec();
    // The dialog is a local about to be destroyed, and updateScroll() calls through this pointer.
    m_dialog = nullptr;
    // The session belongs to the caller, so errors collected while browsing are not left in its
    // list.
    if (m_session)
        m_session->errors().clear();
}

void Finder::PrepareFinder(const QString &textboxStartingValue, qint16 ColNumOfOrderKey)
{
    m_firstShownKey.clear();
    m_topKey.clear();
    m_lastShownKey.clear();
    m_bottomKey.clear();
    m_orderKeyCol = ColNumOfOrderKey;
    // The seed conditions are joined to the fixed ones for this fill and reach later pages through
    // m_browseFilter.
    if (!FinderPrepare.isEmpty() || !FinderSeedPrepare.isEmpty()) {
        Criteria joined = FinderPrepare;
        for (const auto &c : FinderSeedPrepare.items())
            joined.where(c.field, c.op, c.value);
        m_preparedFilter = joined;
    }
    m_findBy.clear();
    m_findDesc.clear();
    // Only fields whose current value is a string can be searched. Both lists grow together, so
    // one index serves field and description.
    for (int c = SkipFirst ? 1 : 0; c < m_cols.size(); ++c) {
        const QString name = m_cols.at(c).fieldname.trimmed();
        if (m_view && m_view->hasField(name) && m_view->value(name).typeId() == QMetaType::QString) {
            m_findBy.append(name);
            m_findDesc.append(m_view->fieldDescription(name));
        }
    }
    m_preset = Preset{};
    if (FinderDefault == 1) {
        m_preset.search = FinderSeed;
    } else if (FinderDefault == 2) {
        // Entry 3 counts text fields from 0, not grid columns; the two agree only while columns 0
        // to 3 are all text.
        if (m_findBy.size() > 3)    // a view without a fourth text column keeps the first entry
            m_preset.findBy = 3;
        m_preset.condition = 1;
        m_preset.search = FinderSeed;
    }
    if (!textboxStartingValue.isEmpty())
        StartFinderWith(m_preparedFilter, textboxStartingValue);
    else
        FillFinderGrid(m_preparedFilter);
    // Drops the seed again, so that a later FindNow() searches under the fixed conditions alone
    // instead of inside the seeded list.
    m_preparedFilter = FinderPrepare;
}

int Finder::searchLength(int findBy) const
{
    return m_view && findBy >= 0 && findBy < m_findBy.size() ? m_view->fieldLength(m_findBy.at(findBy)) : 0;
}

// Text smi becomes "smi%" with condition 0 and "%smi%" with any other. Blank text lists everything
// the prepared filter allows; text without a field leaves the grid as it is.
void Finder::FindNow(const QString &Field, qint16 condition, QString searchString)
{
    const QString t = searchString.trimmed();
    Criteria c;
    if (!t.isEmpty()) {
        if (Field.trimmed().isEmpty())
            return;
        c.where(Field, Op::Like, QString((condition != 0 ? QStringLiteral("%") : QString()) + t + QStringLiteral("%")));
    }
    FillFinderGrid(c);
}

// Works on a copy, so m_browseFilter stays free of key limits. Needs m_orderKeyField, which the
// fills set.
Criteria Finder::withKey(Criteria filter, Op op, const QString &key) const
{
    filter.where(m_orderKeyField, op, key);
    return filter;
}

// Restarts the view in a fixed order: init, preset field, view order, browse. It stands before the
// first record afterwards, so callers fetch() before reading any field.
bool Finder::browseFrom(const Criteria &filter, bool ascending, bool applyPreset)
{
    if (!m_view || !m_view->init())
        return false;
    if (applyPreset && m_presetFieldValue.isValid() && !m_presetFieldName.isEmpty()
        && !m_view->putNoVerify(m_presetFieldName, m_presetFieldValue))
        return false;
    return m_view->order(m_viewOrder) && m_view->browse(filter, ascending);
}

// False means the end of the records as well as a failed read; the fills tell them apart by the
// growth of the session's error count. Call it only after browseFrom() succeeded, which also
// proves m_view is set.
bool Finder::fetch()
{
    return m_view->fetch();
}

QString Finder::Pickup_Presentation_String(int col, int code) const
{
    const auto list = m_view->presentationList(m_cols.at(col).fieldname.trimmed());
    for (const auto &entry : list) {
        if (entry.value == code)
            return entry.text;
    }
    return {};
}

// Coded values are shown by their list text. A bool picks entry 0 or 1 by position, a string is
// looked up by its first character's code ("A" is 65), and other types by their integer value; a
// code without an entry gives blank text.
QString Finder::Pickup_FieldText(int col) const
{
    const QString name = m_cols.value(col).fieldname.trimmed();
    const QVariant v = m_view->value(name);
    QString text;
    if (m_view->presentationKind(name) == accounting::PresentationList) {
        if (v.typeId() == QMetaType::Bool) {
            const auto list = m_view->presentationList(name);
            text = list.value(v.toBool() ? 1 : 0).text;
        } else if (v.typeId() == QMetaType::QString) {
            const QString s = v.toString();
            text = s.isEmpty() ? QString() : Pickup_Presentation_String(col, s.at(0).unicode());
        } else {
            text = Pickup_Presentation_String(col, v.toInt());
        }
    } else if (v.typeId() == QMetaType::QDate) {
        text = v.toDate().toString(QStringLiteral("MM/dd/yyyy"));
    } else {
        text = v.toString();
    }
    return text.trimmed();
}

QStringList Finder::rowTexts() const
{
    QStringList texts;
    for (int c = 0; c < m_cols.size(); ++c)
        texts.append(Pickup_FieldText(c));
    return texts;
}

// Leaves one empty row, not none, so the fills must clear the rows when their first record
// arrives.
void Finder::ClearFinderGrid()
{
    m_grid.rows = {QStringList()};
}

void Finder::SetupFinderGrid()
{
    ClearFinderGrid();
    m_grid.heading.clear();
    int sum = 0;
    for (const FinderColumn &col : m_cols) {
        m_grid.heading.append(m_view ? m_view->fieldDescription(col.fieldname.trimmed()).trimmed() : QString());
        sum += col.ColWidth;
    }
    // The customer columns add up to 23500 twips, more than the default 9255, so a batch drops
    // from 12 rows to 11; the terms columns need 3500 and keep 12.
    m_narrowGrid = m_gridWidth <= sum && m_cols.size() > 1;
    m_batchRows = qMax(1, m_narrowGrid ? m_fitRows - 1 : m_fitRows);
    setCurrentRow(1);
}

void Finder::updateScroll()
{
    if (m_dialog)
        m_dialog->updateScroll();
}

// Adds the given conditions to the prepared ones and shows the first page. The first record read
// is also the top of the list.
void Finder::FillFinderGrid(const Criteria &filter)
{
    m_bottomKey.clear();
    m_lastShownKey.clear();
    m_orderKeyField = m_cols.value(m_orderKeyCol).fieldname.trimmed();
    FinderResult1.clear();
    FinderResult2.clear();
    Criteria f = m_preparedFilter;
    for (const auto &c : filter.items())
        f.where(c.field, c.op, c.value);
    m_browseFilter = f;
    const int errorsBefore = m_session ? m_session->errors().count() : 0;
    if (!browseFrom(f, true, true)) {
        report(QStringLiteral("clsFinder.FillFinderGrid"));
        return;
    }
    m_fitRows = m_gridHeight / RowTwips;
    SetupFinderGrid();
    int i = 0;
    bool ranOut = false;
    while (true) {
        // Fetches once more after a full page; a record found there means the bottom key stays
        // unknown.
        if (!fetch()) {
            ranOut = true;
            break;
        }
        if (i >= m_batchRows)
            break;
        const QStringList row = rowTexts();
        if (i == 0)
            m_grid.rows.clear();
        m_grid.rows.append(row);
        m_lastShownKey = row.value(m_orderKeyCol);
        if (i == 0) {
            m_firstShownKey = m_lastShownKey;
            m_topKey = m_lastShownKey;
        }
        ++i;
    }
    if (m_session->errors().count() > errorsBefore) {     // a fetch that failed rather than ran out
        report(QStringLiteral("clsFinder.FillFinderGrid"));
        return;
    }
    if (ranOut && i < m_batchRows)
        m_bottomKey = m_lastShownKey;
    updateScroll();
}

// Opens the list at the first key not below startValue, with that record selected. The first
// browse only learns the top key; the second reads the page.
void Finder::StartFinderWith(const Criteria &filter, const QString &startValue)
{
    m_browseFilter = filter;
    FinderResult1 = startValue;
    FinderResult2.clear();
    m_orderKeyField = m_cols.value(m_orderKeyCol).fieldname.trimmed();
    const int errorsBefore = m_session ? m_session->errors().count() : 0;
    if (!browseFrom(filter, true, true)) {
        report(QStringLiteral("clsFinder.StartFinderWith"));
        return;
    }
    m_topKey = fetch() ? keyText() : QString();
    if (!browseFrom(withKey(filter, Op::GreaterOrEqual, startValue), true, false)) {
        report(QStringLiteral("clsFinder.StartFinderWith"));
        return;
    }
    m_fitRows = m_gridHeight / RowTwips;
    SetupFinderGrid();
    int j = 0;
    int s = 1;
    bool more = fetch();
    while (j < m_batchRows && more) {
        const QStringList row = rowTexts();
        if (j == 0)
            m_grid.rows.clear();
        m_grid.rows.append(row);
        m_lastShownKey = row.value(m_orderKeyCol);
        if (j == 0)
            m_firstShownKey = m_lastShownKey;
        ++j;
        more = fetch();
    }
    const bool ranOut = !more;
    // With 12 rows and 4 records found, 8 lower ones are put above them, and s moves from 1 to 9
    // to stay on the start record. With none found, s counts from 0 and ends on the nearest lower
    // record.
    if (ranOut && j < m_batchRows) {
        // Short of a page: fill it up with the records just below the start value.
        if (!browseFrom(withKey(filter, Op::Less, startValue), false, false)) {
            report(QStringLiteral("clsFinder.StartFinderWith"));
            return;
        }
        for (int i = 0; i < m_batchRows - j && fetch(); ++i) {
            if (j == 0 && i == 0) {
                m_grid.rows.clear();
                s = 0;
            }
            m_grid.rows.prepend(rowTexts());
            m_firstShownKey = keyText();
            ++s;
        }
        s = qMax(1, s);
    }
    if (m_session->errors().count() > errorsBefore) {
        report(QStringLiteral("clsFinder.StartFinderWith"));
        return;
    }
    setCurrentRow(s);
    if (ranOut)
        m_bottomKey = m_lastShownKey;
    updateScroll();
}
