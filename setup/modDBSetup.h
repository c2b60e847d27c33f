#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

// The setup library's shared routines: button look, error box, machine settings, data
// sources and the company-setup password.

// Kept in a namespace of their own: other libraries of the program have routines and
// globals of the same names.
namespace modDBSetup {

// The visual-style flag of the last Setup call.
extern bool m_blnXPStyle;
// The company ID of the wizard's last accepted sign-on.
extern QString g_strCompanyID;

// The accounting package's built-in administrator, whose password proves a company.
inline constexpr char AdministratorUserID[] = "ADMIN";
inline QString administratorUserId() { return QString::fromLatin1(AdministratorUserID); }

void Set_Buttons(QWidget &form);

// A wrapping label at least so many characters wide, tall enough for its whole text at
// that width; call again after its text changes.
void fitWrappedText(QLabel &label, int chars);
// A button wide enough for each caption it takes in turn.
void fitCaptions(QPushButton &button, const QStringList &captions);

// The library's error box, "Company Setup Error"; shown for every number, 0 included.
void ErrorMessenger(qint32 number, const QString &description, const QString &location);

// Machine settings under the given key path; a missing value gives the default.
QString Registry_GetValue(const QString &subkey, const QString &valueName, const QString &defaultValue);
// False when the settings file refused the write.
bool Registry_SetValue(const QString &subkey, const QString &valueName, const QString &data);

// Names of the data sources (user ones first, in the driver manager's order) whose driver
// is exactly `driver`. An entry too long for the buffers is skipped and the listing goes on.
QStringList odbcDataSourceNames(const QString &driver, int bufferSize = 1024);
// Appends those names to the list.
void List_OdbcDataSources(QListWidget &list, const QString &driver);

// The backends the wizard offers for a company database, in its list's order, and the
// drivers whose data sources reach each of them.
QStringList backendNames();
QStringList driversForBackend(int backendIndex);

// The company-setup password, kept as a hash in the machine settings.
bool Check_SetupPassword(const QString &password);
bool Store_SetupPassword(const QString &password);

}

using namespace modDBSetup;

// Typed letters a-z arrive as capitals; pasted text keeps its case.
class CapitalsWhenTyped : public QObject
{
    Q_OBJECT
public:
    explicit CapitalsWhenTyped(QLineEdit *box);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
