#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QtGlobal>
#include <optional>

// The machine-wide settings: what the registry key HKEY_LOCAL_MACHINE held, kept in an
// INI file that administrators write and everyone reads. The file is named by the
// environment variable TENMORA_MACHINE_SETTINGS, read at every access, or else the
// system-wide file below. The values that hold a password or its hash live in a second file
// beside it that only its owner may read or write (see secretsFilePath).
namespace MachineRegistry {

inline constexpr char DefaultFile[] = "/etc/xdg/Vantrel/Tenmora.ini";

// The program's own key; its values are the file's top level and its subkeys
// ("Database1", ...) are the file's sections. Any other key path keeps its full path.
inline constexpr char ProgramKey[] = "Software\\Vantrel\\Tenmora";

// Where the company-setup password's hash is kept (value "004").
inline constexpr char SetupKey[] = "Software\\Vantrel\\Tenmora\\Setup";
inline constexpr char SetupPasswordValue[] = "004";

QString filePath();

// The owner-only file of the secret values: the company-setup keys (its password's hash and
// the users' hashes under each company's "Users") and the initial setup password. Values
// stored in the shared file before are still read from there, and moved here by the next
// write that may change that file.
QString secretsFilePath();
// Where the value is kept: the secrets file or the shared one.
QString filePathFor(const QString &subkey, const QString &valueName);
// Whether this user can read the secrets file: a missing file can be read (it holds nothing),
// the owner-only file of another user cannot.
bool canReadSecrets();

// The initial company-setup password, in clear, that the first start stores as a hash.
inline constexpr char InitialSetupPasswordValue[] = "InitialSetupPassword";

// The value's text; nothing when the key or value is missing or is not a text.
std::optional<QString> read(const QString &subkey, const QString &valueName);

// Creates the key when missing and stores the value; false when the file refused it.
bool write(const QString &subkey, const QString &valueName, const QString &data);

// Stores several values of one key in a single write of each file it touches: all of them or
// none, as long as they share a file.
bool write(const QString &subkey, const QList<QPair<QString, QString>> &values);

}

// Registry root handle of the machine settings; the only root there is here.
inline constexpr qint32 HKEY_LOCAL_MACHINE = static_cast<qint32>(0x80000002u);

// The value's text up to its first zero character, or the default for a missing key or
// value, a value that is not a text, or a root other than the machine's. Reports nothing.
QString GetRegString(const qint32 &root, const QString &subkey, const QString &valueName,
                     const QString &defaultValue);

// Writes a text value, creating its key. A refused write is skipped without a word, as the
// platform does; callers that must know ask the result.
bool SetRegString(const qint32 &root, const QString &subkey, const QString &valueName,
                  const QString &data);
