#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// Another workstation in a process of its own, for the tests that stop one at a chosen point.
// Starts `program` and reads what it prints until it says `word`; false when it does not within
// half a minute, `why` then holding what it said.
bool startUntilItSays(QProcess &child, const QString &program, const QStringList &arguments, const QString &word,
                      QString &why);
// Runs `program` until it says "stopped", where it waits, and kills it there.
bool killWhereItStops(const QString &program, const QStringList &arguments, QString &why);
