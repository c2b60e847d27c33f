/*
 * Reads and writes the user's settings through a QSettings object opened afresh for each call. A
 * write first makes sure that the file exists with owner-only rights, then stores the value, and
 * finish() syncs it and restricts the file again. Callers learn from the result whether the sync
 * succeeded.
 */
#include "platform/settings/UserSettings.h"

#include "platform/security/OwnerOnly.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <memory>

namespace UserSettings {

namespace {

std::unique_ptr<QSettings> open()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("Vantrel"), QStringLiteral("Tenmora"));
}

QString keyFor(const QString &section, const QString &key)
{
    return section.isEmpty() ? key : section + QLatin1Char('/') + key;
}

// Created owner-only before the first write, so the login is never readable by others,
// not even for a moment.
void ensureOwnerOnlyFile(const QString &path)
{
    // The folder must exist before the file can be created in it.
    OwnerOnly::makeFolder(QFileInfo(path).absolutePath());
    OwnerOnly::createFile(path);
    OwnerOnly::restrictFile(path);
}

bool finish(QSettings &settings)
{
    // Writes the change out now, so that status() below reports on this very write.
    settings.sync();
    // Rewrites replace the file; keep the replacement owner-only as well.
    OwnerOnly::restrictFile(settings.fileName());
    return settings.status() == QSettings::NoError;
}

}

QString filePath()
{
    return open()->fileName();
}

QString value(const QString &section, const QString &key, const QString &defaultValue)
{
    const QVariant value = open()->value(keyFor(section, key));
    if (!value.isValid())
        return defaultValue;
    // QSettings reads an unquoted comma in the file as a list separator; joining turns a
    // hand-written a,b back into the text "a,b".
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

bool contains(const QString &section, const QString &key)
{
    return open()->contains(keyFor(section, key));
}

bool setValue(const QString &section, const QString &key, const QString &value)
{
    const std::unique_ptr<QSettings> settings = open();
    // Has to come before setValue(), so that QSettings finds an owner-only file instead of
    // creating one with default rights.
    ensureOwnerOnlyFile(settings->fileName());
    if (!settings->isWritable())
        return false;
    settings->setValue(keyFor(section, key), value);
    return finish(*settings);
}

bool remove(const QString &section, const QString &key)
{
    const std::unique_ptr<QSettings> settings = open();
    // A missing key is already the wanted result: it succeeds even when the file is read-only, and
    // nothing is written.
    if (!settings->contains(keyFor(section, key)))
        return true;
    if (!settings->isWritable())
        return false;
    settings->remove(keyFor(section, key));
    return finish(*settings);
}

}
