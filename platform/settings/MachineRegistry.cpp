#include "platform/settings/MachineRegistry.h"

#include "platform/security/OwnerOnly.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

namespace MachineRegistry {

namespace {

// A registry key path as a QSettings group: relative to the program's key when below it.
QString groupFor(const QString &subkey)
{
    QString path = subkey;
    path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    while (path.startsWith(QLatin1Char('\\')))
        path.remove(0, 1);
    while (path.endsWith(QLatin1Char('\\')))
        path.chop(1);

    const QString program = QString::fromLatin1(ProgramKey);
    if (path.compare(program, Qt::CaseInsensitive) == 0)
        return QString();
    if (path.startsWith(program + QLatin1Char('\\'), Qt::CaseInsensitive))
        path = path.mid(program.size() + 1);
    return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QString keyFor(const QString &subkey, const QString &valueName)
{
    const QString group = groupFor(subkey);
    return group.isEmpty() ? valueName : group + QLatin1Char('/') + valueName;
}

// The company-setup password's key, each company's setup users with their hashes, and the
// initial setup password: what no one but the file's owner may read.
bool isSecret(const QString &key)
{
    static const QRegularExpression secretKey(
        QStringLiteral("^(Setup/[^/]+|Database[0-9]+/Users/[^/]+|%1)$").arg(QLatin1String(InitialSetupPasswordValue)),
        QRegularExpression::CaseInsensitiveOption);
    return secretKey.match(key).hasMatch();
}

bool finish(QSettings &settings)
{
    settings.sync();
    return settings.status() == QSettings::NoError;
}

// Writes the values into one of the two files: the shared one, which every user reads, or the
// secrets, which no one but the file's owner may read even for a moment.
bool writeInto(const QString &path, const QList<QPair<QString, QString>> &values, bool secrets)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const bool created = !QFileInfo::exists(path);
    if (secrets && (!OwnerOnly::createFile(path) || !OwnerOnly::restrictFile(path)))
        return false;
    QSettings settings(path, QSettings::IniFormat);
    if (!settings.isWritable())
        return false;
    for (const auto &[key, value] : values)
        settings.setValue(key, value);
    const bool written = finish(settings);
    if (secrets) {
        OwnerOnly::restrictFile(path);
    } else if (created && written) {
        // Every user reads the company list; only its writer (an administrator) may change it.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                        | QFileDevice::ReadOther);
    }
    return written;
}

// Secret values still in the shared file (stored by an earlier release, or put there by hand)
// go to the secrets file, where one is not there already, and leave the shared file.
void moveSecretsOut()
{
    QSettings shared(filePath(), QSettings::IniFormat);
    if (!shared.isWritable())
        return;
    QStringList found;
    for (const QString &key : shared.allKeys())
        if (isSecret(key))
            found.append(key);
    if (found.isEmpty())
        return;
    QSettings kept(secretsFilePath(), QSettings::IniFormat);
    QList<QPair<QString, QString>> moving;
    for (const QString &key : found)
        if (!kept.contains(key))
            moving.append({key, shared.value(key).toString()});
    if (!moving.isEmpty() && !writeInto(secretsFilePath(), moving, true))
        return;
    for (const QString &key : found)
        shared.remove(key);
    finish(shared);
}

}

QString filePath()
{
    const QString fromEnv = qEnvironmentVariable("TENMORA_MACHINE_SETTINGS");
    return fromEnv.isEmpty() ? QString::fromLatin1(DefaultFile) : fromEnv;
}

QString secretsFilePath()
{
    const QFileInfo shared(filePath());
    const QString suffix = shared.suffix().isEmpty() ? QStringLiteral("ini") : shared.suffix();
    return shared.absolutePath() + QLatin1Char('/') + shared.completeBaseName() + QStringLiteral("-secrets.") + suffix;
}

QString filePathFor(const QString &subkey, const QString &valueName)
{
    return isSecret(keyFor(subkey, valueName)) ? secretsFilePath() : filePath();
}

bool canReadSecrets()
{
    const QFileInfo secrets(secretsFilePath());
    return !secrets.exists() || secrets.isReadable();
}

std::optional<QString> read(const QString &subkey, const QString &valueName)
{
    if (valueName.isEmpty())
        return std::nullopt;
    const QString key = keyFor(subkey, valueName);
    QVariant value;
    if (isSecret(key))
        value = QSettings(secretsFilePath(), QSettings::IniFormat).value(key);
    // A value stored before the secrets had a file of their own is read where it was.
    if (!value.isValid())
        value = QSettings(filePath(), QSettings::IniFormat).value(key);
    if (!value.isValid() || value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

bool write(const QString &subkey, const QString &valueName, const QString &data)
{
    return write(subkey, {{valueName, data}});
}

bool write(const QString &subkey, const QList<QPair<QString, QString>> &values)
{
    QList<QPair<QString, QString>> shared;
    QList<QPair<QString, QString>> secret;
    for (const auto &value : values) {
        if (value.first.isEmpty())
            return false;
        const QString key = keyFor(subkey, value.first);
        (isSecret(key) ? secret : shared).append({key, value.second});
    }
    const bool written = (shared.isEmpty() || writeInto(filePath(), shared, false))
        && (secret.isEmpty() || writeInto(secretsFilePath(), secret, true));
    if (written)
        moveSecretsOut();
    return written;
}

}

QString GetRegString(const qint32 &root, const QString &subkey, const QString &valueName,
                     const QString &defaultValue)
{
    if (root != HKEY_LOCAL_MACHINE)
        return defaultValue;
    const std::optional<QString> value = MachineRegistry::read(subkey, valueName);
    if (!value)
        return defaultValue;
    const qsizetype zero = value->indexOf(QChar(u'\0'));
    return zero < 0 ? *value : value->left(zero);
}

bool SetRegString(const qint32 &root, const QString &subkey, const QString &valueName,
                  const QString &data)
{
    if (root != HKEY_LOCAL_MACHINE)
        return false;
    return MachineRegistry::write(subkey, valueName, data);
}
