#pragma once

#include <QFile>
#include <QString>
#include <sys/stat.h>

// The file's permission bits as the system keeps them, e.g. 0600.
inline int fileMode(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return static_cast<int>(info.st_mode & 07777);
}
