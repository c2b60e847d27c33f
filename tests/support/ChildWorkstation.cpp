/*
 * Starts a child process and gathers its output until an agreed word appears; the killing variant
 * then ends the child there and waits until it is gone.
 */
#include "tests/support/ChildWorkstation.h"

bool startUntilItSays(QProcess &child, const QString &program, const QStringList &arguments, const QString &word,
                      QString &why)
{
    child.start(program, arguments);
    if (!child.waitForStarted()) {
        why = child.errorString();
        return false;
    }
    QString said;
    // Output is kept in one string because the word may arrive split over two reads. The 30
    // seconds start anew with each wait.
    while (!said.contains(word) && child.waitForReadyRead(30000))
        said += QString::fromLocal8Bit(child.readAllStandardOutput());
    if (said.contains(word))
        return true;
    why = said + QString::fromLocal8Bit(child.readAllStandardError());
    return false;
}

bool killWhereItStops(const QString &program, const QStringList &arguments, QString &why)
{
    QProcess child;
    const bool stopped = startUntilItSays(child, program, arguments, QStringLiteral("stopped"), why);
    child.kill();
    // A reason left by the failed start is not overwritten.
    if (!child.waitForFinished(30000) && why.isEmpty())
        why = QStringLiteral("the workstation did not end");
    return stopped && child.state() == QProcess::NotRunning;
}
