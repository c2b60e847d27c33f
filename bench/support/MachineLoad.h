#pragma once

#include <QFile>
#include <QString>

// The machine's load over the last 1, 5 and 15 minutes, as the kernel keeps it, printed beside
// each goal's figure: a figure taken while other builds run says less than one on a quiet machine.
inline QString machineLoad()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("load unknown");
    const QList<QByteArray> parts = file.readLine().split(' ');
    return parts.size() < 3 ? QStringLiteral("load unknown")
                            : QStringLiteral("load %1 %2 %3").arg(QString::fromLatin1(parts.at(0)),
                                                                  QString::fromLatin1(parts.at(1)),
                                                                  QString::fromLatin1(parts.at(2)));
}
