#pragma once

#include "program/properties/PropertyRules.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <optional>

// The entry and display rules of the Applicant screen, apart from its widgets.
namespace applicants {

// The status list's fixed entries; "Inactive" is appended for an applicant without offers.
QStringList statusTexts();
QString inactiveText();

// The tree picture (of the main window's tree pictures, from 1): 2 Applied, 5 Rented, 6 others.
int treeImage(int status);
// "A" and the applicant's ID; the ID back from a key (0 when it is none).
QString treeKey(qint32 id);
qint32 idFromTreeKey(const QString &key);
// Whether a tree text holds the typed jump-to text, both trimmed, regardless of case.
bool jumpToMatches(const QString &nodeText, const QString &typed);

// What a status choice does to the pages after General: choosing "Inactive" greys them, leaving
// Inactive brings them back, any other change leaves them.
enum class PagesChange { Keep, Disable, Enable };
PagesChange pagesAfterStatus(int previousStatus, const QString &chosenText);

// A date as typed in the company's date format (the Property screen's rule): the empty date
// for empty text, nothing for text that is no date ("31/02/2005").
using properties::parseEntryDate;
// The date received also takes the user's own short-date pattern as "no date".
std::optional<QDate> parseReceivedDate(const QString &text, int dateFormat, const QString &localPattern);
// A time of day as typed ("3:45 PM", "15:45"); nothing for text that is no time ("25:99 PM").
std::optional<QTime> parseEntryTime(const QString &text);
// "hh:mm AM/PM"; empty for no time.
QString timeText(const QTime &time);

namespace texts {
extern const QString SaveChangesTitle;
QString saveChanges();
extern const QString CancelNewTitle;
QString cancelNew();
QString noApplicants();
QString jumpToHint();
extern const QString NotFoundTitle;
QString notFound();
extern const QString IncorrectInfoTitle;
QString incorrectInfo();
extern const QString InvalidDateTitle;
QString invalidDate();
extern const QString InvalidTimeTitle;
QString invalidTime();
extern const QString InvalidInputTitle;
QString invalidEmail();
extern const QString InvalidCustomerTitle;
QString invalidCustomer();
// A command the signed-on user's level does not allow; the box is titled with the command.
QString levelRefused(const QString &command);
extern const QString NoInvoicesTitle;
QString noInvoices();
extern const QString NoBatchTitle;
QString noBatch();
extern const QString StaleDocumentsTitle;
QString staleDocuments(const QStringList &numbers);
extern const QString NoOpeningSelectedTitle;
QString noOpeningSelected();
extern const QString ConfirmDeleteTitle;
QString confirmDelete();
QString newApplicantCaption();
}

}
