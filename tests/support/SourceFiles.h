#pragma once

#include <QString>
#include <QStringList>

// What the tests that read the project's own text (the catalog, the program's SQL) share.
namespace sourcefiles {

// The checkout the tests were built from (TENMORA_SOURCE_DIR); empty when not set.
QString root();

// A file's text as UTF-8; empty when it cannot be read.
QString readText(const QString &path);

// Every C++ source and header of the program and its libraries (program, finder, report, common,
// configure, setup, platform) below `root`, as absolute paths in a stable order.
QStringList programSources(const QString &root);

}
