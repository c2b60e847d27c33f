#pragma once

#include <QString>

// The per-user settings store of organisation "Vantrel", application "Tenmora", with the
// sections the system names ("ConnectInfo", "AutoFind", "Finder", "Printer"). The file may
// hold a scrambled database login, so it is kept readable by its owner only.
namespace UserSettings {

QString filePath();

QString value(const QString &section, const QString &key, const QString &defaultValue = QString());
bool contains(const QString &section, const QString &key);

// False when the file could not be written.
bool setValue(const QString &section, const QString &key, const QString &value);
bool remove(const QString &section, const QString &key);

}
