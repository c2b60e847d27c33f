/*
 * Holds the applicant screen's decisions and wording as functions of plain values, with no widget
 * and no database access. One group turns statuses, tree keys and typed dates or times into values
 * the screen can act on, and back into text. The nested texts namespace supplies message titles as
 * constants and message bodies as functions that join their lines with CrLf. Apart from the
 * constant strings nothing is shared or remembered, so the functions can be called in any order.
 */
#include "program/applicants/ApplicantScreenRules.h"

#include "program/applicants/ApplicantRecord.h"
#include "program/properties/PropertyRules.h"

#include "common/DateText.h"
#include "platform/ui/EditBox.h"

#include <QLocale>
#include <QRegularExpression>

namespace applicants {

namespace {
const QString CrLf = QStringLiteral("\r\n");
}

// Applied comes first, just as treeImage takes status 0 for Applied, so the order is part of the
// meaning. Inactive is kept out of the list and comes from inactiveText().
QStringList statusTexts()
{
    return {QStringLiteral("Applied"), QStringLiteral("Rented"), QStringLiteral("Cancelled"),
            QStringLiteral("Rejected"), QStringLiteral("Refusal"), QStringLiteral("Arrears")};
}

// pagesAfterStatus compares the chosen entry with exactly this text, so a list that offers
// Inactive has to take its entry from here.
QString inactiveText() { return QStringLiteral("Inactive"); }

// A status number outside the known ones also gets picture 6, so there is always a picture to
// show.
int treeImage(int status)
{
    if (status == 0)
        return 2;
    return status == Rented ? 5 : 6;
}

QString treeKey(qint32 id) { return QLatin1Char('A') + QString::number(id); }

// Reverses treeKey: "A57" gives 57. A key without the capital A, such as "a57", gives 0, and so do
// "A" and "A5x", because toInt yields 0 for text that is not a whole number.
qint32 idFromTreeKey(const QString &key)
{
    return key.startsWith(QLatin1Char('A')) ? key.mid(1).toInt() : 0;
}

// The typed text may stand anywhere in the node: "smi" finds "1023 (Smith, Ann)", and so does
// "102". Blank typed text is contained in every node and therefore matches the first one tried.
bool jumpToMatches(const QString &nodeText, const QString &typed)
{
    return nodeText.trimmed().toUpper().contains(typed.trimmed().toUpper());
}

// The new choice is tested before the old status, so choosing Inactive again still answers
// Disable. Enable needs a previous status of Inactive together with a different choice.
PagesChange pagesAfterStatus(int previousStatus, const QString &chosenText)
{
    if (chosenText == inactiveText())
        return PagesChange::Disable;
    return previousStatus == Inactive ? PagesChange::Enable : PagesChange::Keep;
}

std::optional<QDate> parseReceivedDate(const QString &text, int dateFormat, const QString &localPattern)
{
    // If the pattern is "dd/MM/yyyy" and the field still shows just that, the user has entered
    // nothing, which must not be treated as an invalid date. A blank pattern is skipped, leaving
    // blank text to parseEntryDate.
    if (!localPattern.trimmed().isEmpty() && text.trimmed() == localPattern.trimmed())
        return DateText::emptyDate();
    return properties::parseEntryDate(text, dateFormat);
}

// Converts an invalid QTime to an empty optional, so a caller that finds a value can use it
// without testing isValid again.
std::optional<QTime> parseEntryTime(const QString &text)
{
    const QTime time = EditBox::parseTime(text);
    if (!time.isValid())
        return std::nullopt;
    return time;
}

QString timeText(const QTime &time)
{
    if (!time.isValid())
        return {};
    // The C locale keeps AM and PM the same whatever the user's language: 15:45 shows as "03:45
    // PM" and 00:05 as "12:05 AM". Seconds are dropped.
    return QLocale::c().toString(time, QStringLiteral("hh:mm AP"));
}

namespace texts {
const QString SaveChangesTitle = QStringLiteral("Save Changes");
QString saveChanges()
{
    return QStringLiteral("Changes have been made to the current Applicant.") + CrLf + QStringLiteral("Do you want to save these changes?");
}
const QString CancelNewTitle = QStringLiteral("Cancel New Applicant");
QString cancelNew()
{
    return QStringLiteral("Are you sure that you want to Cancel.") + CrLf + QStringLiteral("the current new Applicant?");
}
QString noApplicants()
{
    return QStringLiteral("There are NO existing Applicants. Click the 'New' button to add an Applicant.");
}
QString jumpToHint()
{
    return QStringLiteral("Type the Applicant code and press 'Enter' to view the Applicant information.");
}
const QString NotFoundTitle = QStringLiteral("Applicant Not Found");
// showApplicantNotFound carries the same wording as its own literal, so a change here has to be
// made there too.
QString notFound()
{
    return QStringLiteral("The Applicant that you requested does not exist in the database.") + CrLf
        + QStringLiteral("Please select an Applicant from the list or use the Applicant Finder.");
}
const QString IncorrectInfoTitle = QStringLiteral("Incorrect Applicant Information");
// Save_ApplicantInfo shows these two sentences from its own literal, under another title and with
// a further line; keep the wording in step.
QString incorrectInfo()
{
    return QStringLiteral("The application Date and/or Time has not been entered correctly.") + CrLf
        + QStringLiteral("Please ensure that these values are entered correctly.");
}
// The command name is put in before the second line is joined on, so only the first line is
// searched for the %1 mark.
QString levelRefused(const QString &command)
{
    return QStringLiteral("Your user level does not allow \"%1\".").arg(command) + CrLf
        + QStringLiteral("Please ask an Administrator.");
}
const QString InvalidDateTitle = QStringLiteral("Invalid Date");
QString invalidDate() { return QStringLiteral("The date as entered is invalid.") + CrLf + QStringLiteral("Please re-enter the date."); }
const QString InvalidTimeTitle = QStringLiteral("Invalid Time");
QString invalidTime() { return QStringLiteral("The time as entered is invalid.") + CrLf + QStringLiteral("Please re-enter the time."); }
const QString InvalidInputTitle = QStringLiteral("Invalid Input");
QString invalidEmail()
{
    return QStringLiteral("The e-mail address as entered is invalid.") + CrLf
        + QStringLiteral("Please re-enter the address, or leave it empty.");
}
const QString InvalidCustomerTitle = QStringLiteral("Invalid Accounting Customer");
QString invalidCustomer()
{
    return QStringLiteral("The entered Accounting customer does not exist.") + CrLf
        + QStringLiteral("Please re-enter the Accounting customer number.");
}
const QString NoInvoicesTitle = QStringLiteral("No Invoices Found");
// For a search that was made and found nothing; noBatch below covers the case where the invoices
// could not be listed at all.
QString noInvoices()
{
    return QStringLiteral("There were no outstanding Invoices found") + CrLf + QStringLiteral("for the selected Accounting customer.");
}
const QString NoBatchTitle = QStringLiteral("No Receipt Batch");
QString noBatch()
{
    return QStringLiteral("There is no open cash receipt batch in Accounting,") + CrLf
        + QStringLiteral("so the outstanding Invoices cannot be listed.") + CrLf
        + QStringLiteral("Please open a cash receipt batch in Accounting and try again.");
}
const QString StaleDocumentsTitle = QStringLiteral("Opening Invoices Removed");
// The numbers follow a blank line, one to a line. An empty list would leave the heading with
// nothing under it, so call this only with at least one number.
QString staleDocuments(const QStringList &numbers)
{
    return QStringLiteral("These Invoices selected earlier are no longer outstanding in Accounting") + CrLf
        + QStringLiteral("and will not be transferred when the applicant becomes a tenant:") + CrLf + CrLf
        + numbers.join(CrLf);
}
const QString NoOpeningSelectedTitle = QStringLiteral("No Opening Invoices Selected");
QString noOpeningSelected()
{
    return QStringLiteral("No Invoices have been selected for transfer to the Applicant's account") + CrLf
        + QStringLiteral("when the applicant becomes a tenant. If no Invoices are selected then") + CrLf
        + QStringLiteral("no opening invoices will exist when the applicant becomes a tenant.") + CrLf + QLatin1Char('\n')
        + QStringLiteral("Please ensure that you have checked all applicable Invoices.");
}
const QString ConfirmDeleteTitle = QStringLiteral("Confirm Delete");
QString confirmDelete()
{
    return QStringLiteral("Are you sure that you want to delete the current Applicant?") + CrLf
        + QStringLiteral("All of the Applicant information will be permanently removed.");
}
QString newApplicantCaption() { return QStringLiteral("(New Applicant)"); }
}

}
