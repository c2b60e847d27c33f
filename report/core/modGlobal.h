#pragma once

#include "common/Messengers.h"
#include "platform/data/Recordset.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

class QLineEdit;
class QWidget;
namespace accounting { class xapiSession; }
namespace data { class Connection; }

// The report library's shared state and routines, in a namespace of their own: the program
// and the other libraries have routines and globals of the same names.
namespace modReport {

// One entry of a report group's list.
struct ReportListEntry
{
    QString Name;
    QString Location;
    qint32 Type = 0;
};

// What the latest call of the Report class handed over; none of it is owned here.
extern accounting::xapiSession *m_objSession;
extern data::Connection *m_cnnDatabase;
extern int m_intReportGroup;
extern bool m_blnXPStyle;
extern int m_intSecurity;
extern int m_intOptCode;
extern qint32 m_lngUserID;      // the signed-on user the latest call named
// The company defaults row and the user's printing settings, reloaded at every entry.
extern data::Recordset m_rsDefaults;
extern data::Recordset m_rsPrintingInfo;
// The outcome of the latest export.
extern bool m_blnExported;
extern QString m_strExportFile;
extern QList<ReportListEntry> m_arrReportList;

const MessengerStyle &style();

// The folder the library is installed in, and the site report folder beside it (a machine
// setting can move it; only administrators write there).
QString Program_Folder();
QString Reports_Folder();

// Each reports its own failure and answers whether the row set could be read.
bool Load_Defaults();
bool Load_PrintingInfo(qint32 userId);

// A settings value: Null (or a missing row) gives nothing, so callers decide what Null means.
std::optional<QVariant> Setting(const QString &field);
QString SettingText(const QString &field);          // Null as empty text

// The library's messengers.
void ErrorPrinting(qint32 number, const QString &description, const QString &location);
void ErrorADO(qint32 number, const QString &description, const QString &location);
void ErrorACCPAC(qint32 number, const QString &description, const QString &location);
// The general box in the library's wording.
void ReportMessenger(qint32 number, const QString &description, const QString &location);

// Shared routines.
QVariant Format_Number(const QVariant &value, int decimals);
void Set_ButtonStyles(QWidget &form);
void Select_AllText(QLineEdit &box);
QString Replace_Slashes(const QString &title);
bool Check_TheDates(const QVariant &endDate, const QDateTime &first, const QDateTime &second,
                    const QDateTime &startDate);
// Every ";"-separated piece must be an address the mail component can carry; an empty text is none.
bool IsValid_Email(const QString &text);
// The box shown for an address that is not one; false, for the caller to return.
bool Invalid_EmailBox();
// The same box naming the field and the text it holds, for the check before sending.
bool Invalid_EmailBox(const QString &field, const QString &text);

}
