// The criteria row of the finder dialog: which entry each Find By item shows, the
// date range and its calendar, and when a search runs.
#include "finder/own-data/frmVUVorevu.h"

#include "common/DateText.h"
#include "common/DisplayHelpers.h"
#include "finder/own-data/FinderState.h"
#include "platform/data/Command.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/EditBox.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>

using namespace finder;

namespace {

// Each entry carries the type's ID as its data, which criteria() later reads as the status. The
// combo is cleared only once rows have arrived, so a missing connection, a failed call or an empty
// list leaves the former entries in place.
void load_UnitTypes(QComboBox *combo)
{
    // Active unit types, shown by code or name as the company chose; no "All" entry.
    data::Connection *c = state().connection;
    if (!c)
        return;
    data::Command command(*c);
    command.setProcedure(QStringLiteral("sprOptUnitTypeAct"));
    data::Recordset rows;
    if (!command.execute(&rows)) {
        reportDatabaseError(QStringLiteral("modGeneral.Load_Options"));
        return;
    }
    if (rows.isEmpty())
        return;
    combo->clear();
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        combo->addItem(rows.field(state().options.option == 0 ? QStringLiteral("Code") : QStringLiteral("Name")).toText(),
                       rows.field(QStringLiteral("ID")).toInt());
}

}

QString frmVUVorevu::shownDate(const QDate &date) const
{
    return Display_Date(QVariant(date), state().options.dateFormat, QLocale(), Messengers::ownDataFinder());
}

namespace {

// The date a date box holds: as typed in its own pattern, or as the workstation writes dates.
QDate boxDate(const EditBox *box)
{
    const QString text = box->text().trimmed();
    // The box's own pattern is tried first, so a text that both readers accept is taken the
    // pattern's way. If neither reads it, the result is an invalid date and the caller decides:
    // Return_EQEDate() takes today, keepDatesInOrder() changes nothing, openCalendar() opens at
    // today.
    const QDate typed = EditBox::parseDate(text, box->editType());
    if (typed.isValid())
        return typed;
    return DateText::parseDate(text, QLocale()).value_or(QDate());
}

}

QDate frmVUVorevu::Return_EQEDate(const EditBox *box) const
{
    // An emptied or unreadable date box searches with today.
    const QDate typed = boxDate(box);
    return typed.isValid() ? typed : QDate::currentDate();
}

void frmVUVorevu::cboDescription_Click()
{
    if (m_bolLoading || !hasSearch(m_form.findWhat) || !isKnownKind(m_form.findWhat))
        return;
    const int item = cboDescription->currentIndex();
    // The unit types are fetched again each time this item is picked, before the combo is shown.
    if (m_form.findWhat == eFindOfferUnit && item == 3)
        load_UnitTypes(cboStatus);
    showCriteria(itemLayout(m_form.findWhat, item));
    // This item starts with nothing chosen, so criteria() passes status -1 until an entry is
    // picked.
    if (m_form.findWhat == eFindOfferUnit && item == 1)
        cboStatus->setCurrentIndex(-1);
}

// Choosing a date item puts both boxes back to today, dropping dates typed before. DateFrom shows
// only the From box, but the hidden To box is reset as well because criteria() reads both.
void frmVUVorevu::showCriteria(ItemLayout layout)
{
    const bool text = layout == ItemLayout::Text;
    const bool dates = layout == ItemLayout::DateRange || layout == ItemLayout::DateFrom;
    txtSearch->setVisible(text);
    cboStatus->setVisible(layout == ItemLayout::Status);
    eqeFrom->setVisible(dates);
    qvbFrom->setVisible(dates);
    const bool range = layout == ItemLayout::DateRange;
    for (QWidget *w : {static_cast<QWidget *>(lblFrom), static_cast<QWidget *>(lblTo), static_cast<QWidget *>(eqeTo),
                       static_cast<QWidget *>(qvbTo)})
        w->setVisible(range);
    // The condition applies to typed text only. For the other layouts the combo is disabled and
    // its background takes the button colour.
    cboCondition->setEnabled(text);
    QPalette p = cboCondition->palette();
    p.setColor(QPalette::Base, text ? QApplication::palette().color(QPalette::Base)
                                    : QApplication::palette().color(QPalette::Button));
    cboCondition->setPalette(p);
    if (dates) {
        eqeFrom->setText(shownDate(QDate::currentDate()));
        eqeTo->setText(shownDate(QDate::currentDate()));
    }
}

bool frmVUVorevu::autoSearches() const { return chkAuto->isChecked() && !m_bolLoading; }

// A part that is not asked for keeps the default of Criteria, so an automatic search uses only the
// box that changed, plus the item, condition and status. Any condition index other than 0, even -1
// for no choice, counts as 1.
Criteria frmVUVorevu::criteria(bool withText, bool withDates) const
{
    Criteria c;
    c.userSearch = true;
    c.item = cboDescription->currentIndex();
    c.condition = cboCondition->currentIndex() == 0 ? 0 : 1;
    if (withText)
        c.text = txtSearch->text().trimmed();
    if (withDates) {
        c.from = Return_EQEDate(eqeFrom);
        c.to = Return_EQEDate(eqeTo);
    }
    c.status = cboStatus->currentIndex() >= 0 ? cboStatus->currentData().toInt() : -1;
    return c;
}

void frmVUVorevu::qvbFind_Click()
{
    const int kind = m_form.findWhat;
    // The optional-field kind lists once, when the dialog lays itself out.
    if (!isKnownKind(kind) || !hasSearch(kind) || kind == eFindOptPropFloor)
        return;
    runQuery(criteria(true, true), false);
}

void frmVUVorevu::autoSearchText()
{
    const int kind = m_form.findWhat;
    if (!autoSearches() || !hasSearch(kind) || kind == eFindOfferUnit || kind == eFindOptPropFloor || !isKnownKind(kind))
        return;
    runQuery(criteria(true, false), false);
}

void frmVUVorevu::autoSearchStatus()
{
    const int kind = m_form.findWhat;
    if (autoSearches() && (kind == eFindApplicant || isTenantKind(kind) || kind == eFindOfferUnit))
        runQuery(criteria(false, false), false);
}

void frmVUVorevu::autoSearchDates()
{
    const int kind = m_form.findWhat;
    // The range test relies on the kinds from eFindPayment to eFindCreditNote having consecutive
    // values.
    if (autoSearches() && (kind == eFindApplicant || isTenantKind(kind) || kind == eFindOfferUnit
                           || (kind >= eFindPayment && kind <= eFindCreditNote)))
        runQuery(criteria(false, true), false);
}

// The box just edited wins and its text is copied to the other. With From at 10 May and To at 3
// May, an edit of From moves To to 10 May, while an edit of To moves From to 3 May. Nothing is
// adjusted while the To box is hidden.
void frmVUVorevu::keepDatesInOrder(bool fromChanged)
{
    const QDate from = boxDate(eqeFrom);
    const QDate to = boxDate(eqeTo);
    // A box that holds no date is left alone; the search reads it as today.
    if (!from.isValid() || !to.isValid() || !eqeTo->isVisible())
        return;
    if (fromChanged && from > to)
        eqeTo->setText(eqeFrom->text());
    else if (!fromChanged && to < from)
        eqeFrom->setText(eqeTo->text());
}

void frmVUVorevu::dateEdited(bool from)
{
    if (!m_bolDateChanged)
        return;
    // Cleared before the search, so one edit leads to one search even if this is called again.
    m_bolDateChanged = false;
    keepDatesInOrder(from);
    autoSearchDates();
}

void frmVUVorevu::openCalendar(bool from)
{
    // Remembered for calendarClicked(), which learns only the date and not the box it belongs to.
    m_bolFromDate = from;
    EditBox *box = from ? eqeFrom : eqeTo;
    mvwMSF->move(box->x(), box->y() + box->height());
    const QDate shown = boxDate(box);
    mvwMSF->setSelectedDate(shown.isValid() && shown.year() >= 1753 ? shown : QDate::currentDate());
    mvwMSF->raise();
    mvwMSF->show();
    mvwMSF->setFocus();
}

void frmVUVorevu::calendarClicked(const QDate &date)
{
    EditBox *box = m_bolFromDate ? eqeFrom : eqeTo;
    box->setText(shownDate(date));
    keepDatesInOrder(m_bolFromDate);
    box->setFocus();
    autoSearchDates();
    mvwMSF->hide();
    // Cleared last, so that a mark set while the box was being filled does not make dateEdited()
    // repeat the search just run.
    m_bolDateChanged = false;
}
