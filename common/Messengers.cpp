/*
 * Turns failures into error boxes for the user, with one path each for general, database and
 * accounting errors. A MessengerStyle carries what differs between the programs, such as titles,
 * prefixes, separators and the entries to show. The database and accounting paths raise one box
 * per entry they show and then clear the collection; when it is empty, or when they fail
 * themselves, they hand over to ErrorMessenger. That one is the last stop: it swallows exceptions
 * thrown by its boxes and clears the current error.
 */
#include "common/Messengers.h"

#include "common/CurrentError.h"
#include "platform/accounting/ErrorList.h"
#include "platform/data/Connection.h"
#include "platform/data/ErrorKinds.h"
#include "platform/data/Errors.h"

namespace {

const QString ContactLine = QStringLiteral("Please contact Vantrel if this error occurs frequently.");
// A CR LF and a further LF make two line breaks, which leave one empty line between paragraphs.
const QString BlankLine = QStringLiteral("\r\n\n");
// Looked for inside an entry's description with exact case, so it must keep the wording of the
// accounting error.
const QString LockMessage = QStringLiteral("another task has locked the database");

// The common starting point: the style functions copy it and change only what differs, so a change
// here reaches each style that does not override the field.
MessengerStyle baseStyle()
{
    MessengerStyle s;
    s.generalTitle = QStringLiteral("Tenmora Error");
    s.databaseTitle = QStringLiteral("Database Error");
    s.accountingTitle = QStringLiteral("Accounting Error");
    s.numberSeparator = QStringLiteral("; ");
    s.databaseContactBreak = BlankLine;
    s.messengerLocation = QStringLiteral("modGeneral.ErrorMessenger");
    s.databaseLocation = QStringLiteral("modGeneral.ErrorADO");
    s.accountingLocation = QStringLiteral("modGeneral.ErrorACCPAC");
    return s;
}

// The prefix brings its own dot: "DWK Report." with the location "modMain.Run" gives "In
// Procedure: DWK Report.modMain.Run."
QString locationLine(const MessengerStyle &style, const QString &location)
{
    return QStringLiteral("In Procedure: ") + style.locationPrefix + location + QLatin1Char('.');
}

// The caught failure as the current error would have held it.
CurrentError::Record failureOf(const std::exception &e)
{
    // Only a RaisedError carries a number; another exception gets GenericFailure and its what()
    // text, read in the local 8-bit encoding.
    if (const auto *raised = dynamic_cast<const RaisedError *>(&e))
        return {raised->number(), raised->description()};
    return {data::GenericFailure, QString::fromLocal8Bit(e.what())};
}

void showWarning(const QString &title, const QString &text)
{
    Dialogs::message(text, Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, title);
}

// Takes off blanks only; QString::trimmed() would strip tabs and line breaks too.
QString trimSpaces(const QString &text)
{
    int begin = 0;
    int end = text.size();
    while (begin < end && text.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

// The driver's description, one bracketed name or message per line.
QString descriptionBlock(const QString &description, const QString &separator)
{
    QString block;
    if (description.isEmpty())
        return block;
    // "[Driver][Server]Login failed" splits at "]" into "[Driver", "[Server" and "Login failed". A
    // piece that starts with "[" gets its bracket back, and each piece ends with the separator.
    for (QString fragment : description.split(QLatin1Char(']'))) {
        fragment = trimSpaces(fragment);
        if (fragment.startsWith(QLatin1Char('[')))
            fragment += QLatin1Char(']');
        block += fragment + separator;
    }
    return block;
}

QString databaseErrorText(const data::Error &error, const MessengerStyle &style)
{
    const QString sep = QStringLiteral("\r\n\t   ");
    // A block that is not empty already ends with a separator, so the second one leaves an empty
    // line before the source.
    QString text = descriptionBlock(error.description, sep) + sep
                   + QStringLiteral("(Source\t\t: ") + error.source + QLatin1Char(')');
    if (style.databaseNumberLine)
        text += sep + QStringLiteral("(Number\t\t: ") + QString::number(error.number) + QLatin1Char(')');
    text += sep + QStringLiteral("(SQL State\t: ") + error.sqlState + QLatin1Char(')')
            + sep + QStringLiteral("(NativeError\t: ") + QString::number(error.nativeError) + QLatin1Char(')');
    return text;
}

}

namespace Messengers {

const MessengerStyle &program()
{
    // Built on the first call and kept until the program ends, so the reference handed out stays
    // valid.
    static const MessengerStyle style = baseStyle();
    return style;
}

const MessengerStyle &report()
{
    static const MessengerStyle style = [] {
        MessengerStyle s = baseStyle();
        s.generalTitle = QStringLiteral("Reporting Error");
        s.locationPrefix = QStringLiteral("DWK Report.");
        s.numberSeparator = QStringLiteral(": ");
        s.accountingHead = 3;
        s.databaseContactBreak = QStringLiteral("\r\n");
        s.messengerLocation = QStringLiteral("modGlobal.ErrorMessenger");
        s.databaseLocation = QStringLiteral("modGlobal.ErrorADO");
        s.accountingLocation = QStringLiteral("modGlobal.ErrorACCPAC");
        return s;
    }();
    return style;
}

const MessengerStyle &configure()
{
    static const MessengerStyle style = [] {
        MessengerStyle s = baseStyle();
        s.generalTitle = QStringLiteral("Configuration Error");
        s.locationPrefix = QStringLiteral("DWK Configure.");
        s.numberSeparator = QStringLiteral(": ");
        s.accountingHead = 3;
        s.databaseNumberLine = false;
        s.databaseContactBreak = QStringLiteral("\r\n");
        // The one style here that turns this on; ErrorACCPAC then hides lock entries and can ask
        // its caller to try again.
        s.retriesLockedDatabase = true;
        return s;
    }();
    return style;
}

const MessengerStyle &ownDataFinder()
{
    static const MessengerStyle style = [] {
        MessengerStyle s = baseStyle();
        s.generalTitle = QStringLiteral("Database Finder Error");
        s.locationPrefix = QStringLiteral("DWK VUVorevu.");
        s.accountingHead = 3;
        s.databaseNumberLine = false;
        s.databaseContactBreak = QStringLiteral("\r\n");
        s.messengerLocation = QStringLiteral("VUVorevu.ErrorMessenger");
        return s;
    }();
    return style;
}

const MessengerStyle &accountingFinder()
{
    static const MessengerStyle style = [] {
        MessengerStyle s = baseStyle();
        s.generalTitle = QStringLiteral("Accounting Finder Error");
        s.accountingTitle = QStringLiteral("Accounting Finder Error");
        s.locationPrefix = QStringLiteral("DWK APFInder.");
        s.accountingHead = 3;
        s.messengerLocation = QStringLiteral("APFinder.ErrorMessenger");
        s.accountingLocation = QStringLiteral("APFinder.ErrorACCPAC");
        return s;
    }();
    return style;
}

const MessengerStyle &companySetup()
{
    static const MessengerStyle style = [] {
        MessengerStyle s = baseStyle();
        s.generalTitle = QStringLiteral("Company Setup Error");
        s.locationPrefix = QStringLiteral("XQ DBSetup.");
        s.generalIcon = Dialogs::Icon::None;
        // A box appears even for error number 0, which ErrorMessenger otherwise passes over.
        s.generalShowsZero = true;
        s.messengerLocation = QStringLiteral("modDBSetup.ErrorMessenger");
        return s;
    }();
    return style;
}

bool showsEntry(int index, int count, int head, int tail)
{
    // With count 10, head 3 and tail 2, the indexes 0 to 2 and 8 to 9 are shown. When head and
    // tail together reach count, nothing is left out.
    return index < head || index >= count - tail;
}

}

void ErrorMessenger(qint32 number, const QString &description, const QString &location,
                    const MessengerStyle &style)
{
    // Number 0 shows no box unless the style asks for it, but the current error is cleared below
    // all the same.
    if (number != 0 || style.generalShowsZero) {
        const QString text = QString::number(number) + style.numberSeparator + description + BlankLine
                             + locationLine(style, location) + BlankLine + ContactLine;
        try {
            Dialogs::message(text, Dialogs::Buttons::Ok, style.generalIcon, style.generalTitle);
        } catch (const std::exception &e) {
            // The first error is lost; say at least what stopped its box.
            const CurrentError::Record failure = failureOf(e);
            // Names the messenger's own location instead of the caller's, because the failure now
            // reported is that of the box.
            const QString fallback = QString::number(failure.number) + QStringLiteral(": ")
                                     + failure.description + BlankLine
                                     + locationLine(style, style.messengerLocation) + BlankLine + ContactLine;
            // A second failure is dropped: ErrorADO and ErrorACCPAC call this from their catch
            // blocks, where a new exception would escape to their callers.
            try {
                Dialogs::message(fallback, Dialogs::Buttons::Ok, style.generalIcon, style.generalTitle);
            } catch (...) {
            }
        } catch (...) {
        }
    }
    CurrentError::clear();
}

void ErrorADO(qint32 number, const QString &description, const QString &location,
              data::Errors *errors, const MessengerStyle &style)
{
    try {
        // Thrown inside the try, so that the catch below reports it under the style's own database
        // location.
        if (!errors)
            throw RaisedError(ErrorNumbers::ObjectNotSet,
                              QStringLiteral("The database connection does not exist."));
        // Nothing was collected, so the caller's number and description are all there is to show;
        // with entries present those two are not used.
        if (errors->count() <= 0) {
            ErrorMessenger(number, description, location, style);
            return;
        }
        // Each box carries its own error only, so a long collection is not repeated box after box.
        for (int i = 0; i < errors->count(); ++i) {
            // The server's own words on a write that met another workstation's say nothing to
            // the user; nothing of it was kept, and saving again goes through.
            const QString what = data::isWriteConflict(errors->item(i))
                ? QStringLiteral("Another workstation was saving the same records at the same moment, so this was "
                                 "not saved. Save it again.")
                : databaseErrorText(errors->item(i), style);
            const QString text = what + BlankLine + locationLine(style, location) + style.databaseContactBreak + ContactLine;
            showWarning(style.databaseTitle, text);
        }
        // Emptied after the last box, so these entries do not turn up again with the next failure.
        errors->clear();
        CurrentError::clear();
    } catch (const std::exception &e) {
        const CurrentError::Record failure = failureOf(e);
        ErrorMessenger(failure.number, failure.description, style.databaseLocation, style);
    }
}

// Works like ErrorADO, but returns true when the caller should run the failed step again; boxes
// for other entries have been shown by then.
bool ErrorACCPAC(qint32 number, const QString &description, const QString &location,
                 accounting::ErrorList *errors, const MessengerStyle &style, int retryCount)
{
    bool retry = false;
    try {
        if (!errors)
            throw RaisedError(ErrorNumbers::ObjectNotSet,
                              QStringLiteral("The accounting session is not open."));
        if (errors->count() <= 0) {
            ErrorMessenger(number, description, location, style);
            return false;
        }
        for (int i = 0; i < errors->count(); ++i) {
            if (!Messengers::showsEntry(i, errors->count(), style.accountingHead, style.accountingTail))
                continue;
            const accounting::ErrorEntry &entry = errors->item(i);
            // A retryCount of 0, 1 or 2 asks for another run and 3 does not, so a caller that
            // counts up from 0 repeats the step at most three times.
            if (style.retriesLockedDatabase && entry.description.contains(LockMessage)) {
                // The lock is not the user's to see: the caller runs the step again.
                if (retryCount < 3)
                    retry = true;
                continue;
            }
            const QString text = QString::number(entry.priority) + QStringLiteral(": ") + entry.description
                                 + BlankLine + locationLine(style, location) + BlankLine + ContactLine;
            showWarning(style.accountingTitle, text);
        }
        errors->clear();
        CurrentError::clear();
    } catch (const std::exception &e) {
        const CurrentError::Record failure = failureOf(e);
        ErrorMessenger(failure.number, failure.description, style.accountingLocation, style);
    }
    return retry;
}

void ErrorADO(data::Connection &connection, const QString &location, const MessengerStyle &style)
{
    data::Errors &errors = connection.errors();
    // Number and text come from the first error, or are made up when there is none; only in that
    // second case does the call below show them, through ErrorMessenger.
    const qint32 number = errors.isEmpty() ? data::GenericFailure : errors.item(0).number;
    const QString text = errors.isEmpty() ? QStringLiteral("The database did not answer.") : errors.item(0).description;
    ErrorADO(number, text, location, &errors, style);
}
