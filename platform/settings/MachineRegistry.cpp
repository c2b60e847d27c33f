#include "platform/settings/MachineRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

}

QString filePath()
{
    const QString fromEnv = qEnvironmentVariable("TENMORA_MACHINE_SETTINGS");
    return fromEnv.isEmpty() ? QString::fromLatin1(DefaultFile) : fromEnv;
}

std::optional<QString> read(const QString &subkey, const QString &valueName)
{
    if (valueName.isEmpty())
        return std::nullopt;
    QSettings settings(filePath(), QSettings::IniFormat);
    const QVariant value = settings.value(keyFor(subkey, valueName));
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
    for (const auto &value : values) {
        if (value.first.isEmpty())
            return false;
    }
    const QString path = filePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    const bool created = !QFileInfo::exists(path);
    QSettings settings(path, QSettings::IniFormat);
    if (!settings.isWritable())
        return false;
    for (const auto &value : values)
        settings.setValue(keyFor(subkey, value.first), value.second);
    settings.sync();
    // Every user reads the company list; only its writer (an administrator) may change it.
    if (created && settings.status() == QSettings::NoError) {
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                        | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    }
    return settings.status() == QSettings::NoError;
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
