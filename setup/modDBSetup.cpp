/*
 * Helpers shared by the setup windows: sizing labels and buttons, registry access, listing ODBC
 * data sources by driver, and checking or storing the setup password as a hash. The backend table
 * ties the names offered to the user to the driver names that odbcDataSourceNames compares.
 * CapitalsWhenTyped is an event filter that turns typed letters into capitals.
 */
#include "setup/modDBSetup.h"

#include "common/Messengers.h"
#include "platform/security/PasswordHash.h"
#include "platform/settings/MachineRegistry.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/FormLayout.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QListWidget>

#include <sql.h>
#include <sqlext.h>

namespace modDBSetup {

bool m_blnXPStyle = false;
// Set by the wizard once an accounting sign-on is accepted.
QString g_strCompanyID;

void Set_Buttons(QWidget &form)
{
    ::Set_Buttons(form, m_blnXPStyle);
}

// The order matters: heightForWidth needs word wrap on and the minimum width already set. The
// height fits the present text only, so call this again after changing it.
void fitWrappedText(QLabel &label, int chars)
{
    label.setWordWrap(true);
    FormKit::setMinimumChars(&label, chars);
    label.setMinimumHeight(label.heightForWidth(label.minimumWidth()));
}

// Measures each caption by putting it on the button, then puts the shown one back. Widths of 80
// and 92 give a minimum of 92; an empty list gives 0.
void fitCaptions(QPushButton &button, const QStringList &captions)
{
    const QString shown = button.text();
    int widest = 0;
    for (const QString &caption : captions) {
        button.setText(caption);
        widest = qMax(widest, button.sizeHint().width());
    }
    button.setText(shown);
    button.setMinimumWidth(widest);
}

void ErrorMessenger(qint32 number, const QString &description, const QString &location)
{
    ::ErrorMessenger(number, description, location, Messengers::companySetup());
}

QString Registry_GetValue(const QString &subkey, const QString &valueName, const QString &defaultValue)
{
    return GetRegString(HKEY_LOCAL_MACHINE, subkey, valueName, defaultValue);
}

bool Registry_SetValue(const QString &subkey, const QString &valueName, const QString &data)
{
    return SetRegString(HKEY_LOCAL_MACHINE, subkey, valueName, data);
}

// Returns the names whose driver matches exactly, case included. bufferSize is passed to ODBC as a
// SQLSMALLINT, so it must fit one. No environment gives an empty list.
QStringList odbcDataSourceNames(const QString &driver, int bufferSize)
{
    QStringList names;
    SQLHENV env = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
        return names;
    // The ODBC version must be declared before the environment is used for other calls.
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    QByteArray name(bufferSize, '\0');
    QByteArray description(bufferSize, '\0');
    const QByteArray wanted = driver.toUtf8();
    for (;;) {
        SQLSMALLINT nameLength = 0;
        SQLSMALLINT descriptionLength = 0;
        const SQLRETURN rc = SQLDataSources(env, SQL_FETCH_NEXT, reinterpret_cast<SQLCHAR *>(name.data()),
                                            static_cast<SQLSMALLINT>(bufferSize), &nameLength,
                                            reinterpret_cast<SQLCHAR *>(description.data()),
                                            static_cast<SQLSMALLINT>(bufferSize), &descriptionLength);
        // Ends the loop both at the last source and on an error, keeping the names found so far.
        // Truncation still counts as success, so it is tested by length: with a buffer of 32, a
        // length of 31 fits beside the terminator and 32 does not.
        if (!SQL_SUCCEEDED(rc))
            break;
        // A truncated name cannot be connected to and a truncated driver cannot be compared;
        // the sources after it still count.
        if (nameLength >= bufferSize || descriptionLength >= bufferSize)
            continue;
        if (QByteArray(description.constData(), descriptionLength) == wanted)
            names.append(QString::fromUtf8(name.constData(), nameLength));
    }
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return names;
}

void List_OdbcDataSources(QListWidget &list, const QString &driver)
{
    list.addItems(odbcDataSourceNames(driver));
}

namespace {

struct Backend
{
    const char *name;
    QStringList drivers;
};

// The backends a company database can live on, and the drivers of their data sources.
const QList<Backend> &backends()
{
    // Positions here are the backend indexes used by the wizard, and its search for data sources
    // follows this order.
    static const QList<Backend> list = {
        {"SQLite file", {QStringLiteral("SQLite3"), QStringLiteral("SQLite")}},
        {"PostgreSQL server", {QStringLiteral("PostgreSQL Unicode"), QStringLiteral("PostgreSQL ANSI")}},
    };
    return list;
}

}

QStringList backendNames()
{
    QStringList names;
    for (const Backend &backend : backends())
        names << QLatin1String(backend.name);
    return names;
}

QStringList driversForBackend(int backendIndex)
{
    // An index outside the table, such as the -1 of a box with no selection, gives no drivers.
    return backendIndex >= 0 && backendIndex < backends().size() ? backends().at(backendIndex).drivers : QStringList();
}

bool Check_SetupPassword(const QString &password)
{
    const QString stored = Registry_GetValue(QString::fromLatin1(MachineRegistry::SetupKey),
                                             QString::fromLatin1(MachineRegistry::SetupPasswordValue), QString());
    // With no password stored, every attempt is refused, an empty one included.
    return !stored.isEmpty() && PasswordHash::verify(stored, password);
}

bool Store_SetupPassword(const QString &password)
{
    const QString hash = PasswordHash::hash(password);
    // If hashing fails, nothing is written and the stored value stays.
    return !hash.isEmpty()
        && Registry_SetValue(QString::fromLatin1(MachineRegistry::SetupKey),
                             QString::fromLatin1(MachineRegistry::SetupPasswordValue), hash);
}

}

CapitalsWhenTyped::CapitalsWhenTyped(QLineEdit *box) : QObject(box)
{
    box->installEventFilter(this);
}

// Only a single unmodified a to z is replaced. Shortcuts, other characters and pasted text pass
// through unchanged.
bool CapitalsWhenTyped::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const QString text = key->text();
    if (text.size() != 1 || text.at(0) < QLatin1Char('a') || text.at(0) > QLatin1Char('z'))
        return false;
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    // insert() replaces a selection and respects the box's length limit and validator, as typing
    // would. Returning true then stops the original letter from being added as well.
    static_cast<QLineEdit *>(watched)->insert(text.toUpper());
    return true;
}
