/*
 * Creates folders and files with owner-only permissions from the start, and resets the mode of
 * existing files. What exists already is accepted and keeps its mode, except in restrictFile.
 */
#include "platform/security/OwnerOnly.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace OwnerOnly {

namespace {
constexpr QFileDevice::Permissions FileMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions FolderMode = FileMode | QFileDevice::ExeOwner;
}

bool makeFolder(const QString &path)
{
    QStringList missing;
    QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    // Collects the missing folders topmost first: with /a present, /a/b/c gives /a/b, then /a/b/c.
    while (!info.exists() && !info.isRoot()) {
        missing.prepend(info.absoluteFilePath());
        info = QFileInfo(info.absolutePath());
    }
    for (const QString &folder : std::as_const(missing)) {
        // A failed mkdir still counts when the folder is there, as when another process made it
        // meanwhile.
        if (!QDir().mkdir(folder, FolderMode) && !QFileInfo(folder).isDir())
            return false;
    }
    return QFileInfo(path).isDir();
}

bool createFile(const QString &path)
{
    if (QFileInfo::exists(path))
        return true;
    QFile file(path);
    // Made with its mode, so the file is never readable by others, not even for a moment.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, FileMode))
        return QFileInfo::exists(path);
    file.close();
    return file.setPermissions(FileMode);
}

bool restrictFile(const QString &path)
{
    return QFile::setPermissions(path, FileMode);
}

}
