#pragma once

#include <QString>

// Company data and settings are kept from other local users: folders this system creates are
// readable by their owner only (0700), and files it creates are too (0600).
namespace OwnerOnly {

// Makes the folder with any missing parents; the folders made here are owner-only.
bool makeFolder(const QString &path);

// Creates the file empty and owner-only when it is missing, in a folder that must exist;
// an existing file is left as it is.
bool createFile(const QString &path);

// Makes an existing file owner-only again: a rewrite through a replacement file, or a hand
// edit, may have opened it to others.
bool restrictFile(const QString &path);

}
