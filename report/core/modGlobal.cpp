/*
 * Keeps the report library's shared state and offers common routines over it. The two Load
 * functions need the connection to be set; they refill the defaults and printing settings from
 * stored procedures, and Setting and SettingText then read the settings of whichever user was
 * loaded last. Failures go through the messenger functions, which add the shared style and, for
 * database and accounting errors, the error list of the connection or session if there is one. The
 * rest are small conversions and checks.
 */
#include "report/core/modGlobal.h"

#include "common/DisplayHelpers.h"
#include "platform/accounting/xapiSession.h"
#include "platform/data/Command.h"
#include "platform/data/Connection.h"
#include "platform/mail/SendMail.h"
#include "platform/reportengine/ReportDocument.h"
#include "platform/settings/MachineRegistry.h"
#include "platform/ui/FormLayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>

namespace modReport {

accounting::xapiSession *m_objSession = nullptr;
data::Connection *m_cnnDatabase = nullptr;
int m_intReportGroup = 0;
bool m_blnXPStyle = false;
int m_intSecurity = 0;
int m_intOptCode = 0;
qint32 m_lngUserID = 0;
data::Recordset m_rsDefaults;
data::Recordset m_rsPrintingInfo;
bool m_blnExported = false;
QString m_strExportFile;
QList<ReportListEntry> m_arrReportList;

const MessengerStyle &style()
{
    return Messengers::report();
}

QString Program_Folder()
{
    return QCoreApplication::applicationDirPath();
}

QString Reports_Folder()
{
    const auto site = MachineRegistry::read(QLatin1String(MachineRegistry::ProgramKey), QStringLiteral("ReportFolder"));
    // A setting of blanks counts as none. Otherwise it is trimmed and tidied, so " D:/Reports/ "
    // becomes "D:/Reports".
    if (site && !site->trimmed().isEmpty())
        return QDir::cleanPath(site->trimmed());
    return QDir(Program_Folder()).filePath(QStringLiteral("Reports"));
}

bool Load_Defaults()
{
    // Emptied first, so that a failed load leaves no row of an earlier call behind.
    m_rsDefaults = data::Recordset();
    if (!m_cnnDatabase) {
        ErrorADO(91, QStringLiteral("Object variable or With block variable not set"), QStringLiteral("modGlobal.Load_Defaults"));
        return false;
    }
    data::Command cmd(*m_cnnDatabase);
    cmd.setProcedure(QStringLiteral("sprDefaults"));
    if (!cmd.execute(&m_rsDefaults)) {
        ::ErrorADO(*m_cnnDatabase, QStringLiteral("modGlobal.Load_Defaults"), style());
        return false;
    }
    m_rsDefaults.moveFirst();
    // Reports show dates in the company's style, as the screens do.
    const int dateFormat = m_rsDefaults.eof() ? 0 : m_rsDefaults.field(QStringLiteral("G_DateFormat")).toInt();
    // dateFormat is captured by value because the function is called after this routine has
    // returned. A result without a row gives format 0 and still counts as success; a failed load
    // returns earlier and leaves the previous date function in place.
    reportengine::setDateText([dateFormat](const QDate &date) {
        return Display_Date(QVariant(date), dateFormat, QLocale(), style());
    });
    return true;
}

bool Load_PrintingInfo(qint32 userId)
{
    m_rsPrintingInfo = data::Recordset();
    if (!m_cnnDatabase) {
        ErrorADO(91, QStringLiteral("Object variable or With block variable not set"), QStringLiteral("modGlobal.Load_PrintingInfo"));
        return false;
    }
    data::Command cmd(*m_cnnDatabase);
    cmd.setProcedure(QStringLiteral("sprUserPrintingInfo"));
    cmd.appendInteger(QStringLiteral("UID"), userId);
    if (!cmd.execute(&m_rsPrintingInfo)) {
        ::ErrorADO(*m_cnnDatabase, QStringLiteral("modGlobal.Load_PrintingInfo"), style());
        return false;
    }
    m_rsPrintingInfo.moveFirst();
    return true;
}

// Answers nothing for three cases alike: no current row, no such field, and a Null field.
// Load_PrintingInfo has to have run first.
std::optional<QVariant> Setting(const QString &field)
{
    if (m_rsPrintingInfo.eof() || m_rsPrintingInfo.bof())
        return std::nullopt;
    const data::Field f = m_rsPrintingInfo.field(field);
    if (!f.exists() || f.isNull())
        return std::nullopt;
    return f.value();
}

QString SettingText(const QString &field)
{
    const auto v = Setting(field);
    return v ? v->toString() : QString();
}

void ReportMessenger(qint32 number, const QString &description, const QString &location)
{
    ::ErrorMessenger(number, description, location, style());
}

// The error list is passed only when there is a connection, which lets the Load functions report a
// missing one through here. The leading :: picks the global routine of the same name.
void ErrorADO(qint32 number, const QString &description, const QString &location)
{
    ::ErrorADO(number, description, location, m_cnnDatabase ? &m_cnnDatabase->errors() : nullptr, style());
}

void ErrorACCPAC(qint32 number, const QString &description, const QString &location)
{
    ::ErrorACCPAC(number, description, location, m_objSession ? &m_objSession->errors() : nullptr, style());
}

void ErrorPrinting(qint32 number, const QString &description, const QString &location)
{
    // Without a session there is no error list to show; the number decides alone.
    if (m_objSession && m_objSession->errors().count() > 0) {
        accounting::ErrorList &list = m_objSession->errors();
        const int count = list.count();
        for (int i = 0; i < count; ++i) {
            // Counted from 1: the first two and the last three.
            const int n = i + 1;
            // Long lists are shortened: of 10 errors, numbers 1, 2, 8, 9 and 10 are shown, while a
            // list of up to 5 is shown in full.
            if (!(n < 3 || n >= count - 2))
                continue;
            const accounting::ErrorEntry &e = list.item(i);
            Dialogs::message(QString::number(e.priority) + QStringLiteral(": ") + e.description
                                 + QStringLiteral("\r\nIn procedure ") + location + QLatin1Char('.'),
                             Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, style().accountingTitle);
        }
        // Cleared so that the next failure does not show the same errors again. The number passed
        // in is not reported in this case.
        list.clear();
        return;
    }
    switch (number) {
    case 91:
    case 429:
        Dialogs::message(QStringLiteral("A Printing error has occured.\r\nPlease ensure that the program is installed corectly.\r\n\n"
                                        "Please contact Vantrel if this error occurs frequenly."),
                         Dialogs::Buttons::Ok, Dialogs::Icon::Critical, QStringLiteral("Printing Error"));
        return;
    case 20507:
        Dialogs::message(QStringLiteral("The specified receipt report could not be found.\r\n\n"
                                        "Please ensure that the reports are located in a\r\n"
                                        "folder called 'Reports'. This 'Reports' folder must\r\n"
                                        "be located within the main folder for the application."),
                         Dialogs::Buttons::Ok, Dialogs::Icon::Critical, QStringLiteral("Receipt Report Not Found"));
        return;
    // This number ends without a box; a caller such as Print_Report still returns false.
    case 20545:
        return;
    default:
        ReportMessenger(number, description + QStringLiteral("\r\nA Printing error has occured."), location);
    }
}

QVariant Format_Number(const QVariant &value, int decimals)
{
    const QString text = Format_Decimals(value, decimals);
    // Empty text becomes a null QVariant rather than an empty string.
    return text.isEmpty() ? QVariant() : QVariant(text);
}

void Set_ButtonStyles(QWidget &form)
{
    Set_Buttons(form, m_blnXPStyle);
}

void Select_AllText(QLineEdit &box)
{
    box.setSelection(0, box.text().size());
}

// Turns each slash or backslash into one underscore and trims the ends, so " A/R\2024 " becomes
// "A_R_2024". A blank title gives an empty string, so a caller that needs a name must supply its
// own.
QString Replace_Slashes(const QString &title)
{
    if (title.trimmed().isEmpty())
        return QString();
    QString copy;
    copy.reserve(title.size());
    for (const QChar c : title) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\'))
            copy += QLatin1Char('_');
        else
            copy += c;
    }
    return copy.trimmed();
}

bool Check_TheDates(const QVariant &endDate, const QDateTime &first, const QDateTime &second,
                    const QDateTime &startDate)
{
    // Null, the empty date and anything before 1900 are no end.
    const QDateTime end = data::dialect::readDateTime(endDate);
    if (!end.isValid())
        return startDate <= second;
    // With an end, the period has to reach from first to second, both inclusive: 15 January to 31
    // March covers 1 to 28 February, but an end of 20 February fails. Without an end, only a start
    // after second fails.
    return startDate <= first && end >= second;
}

bool IsValid_Email(const QString &text)
{
    if (text.isEmpty())
        return false;
    // split keeps empty pieces, so a trailing ";" sends an empty piece to the address check too.
    // The first piece refused decides the answer.
    for (const QString &piece : text.split(QLatin1Char(';')))
        if (!mail::SendMail::isMailAddress(piece.trimmed()))
            return false;
    return true;
}

}
