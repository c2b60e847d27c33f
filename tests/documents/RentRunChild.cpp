// A workstation accepting April 2024 that stops in the middle with its transaction open:
// argv[1] is the company's connection string. Without more arguments it stops until it is
// killed; with "hold <ms>" it says "holding", waits for a line on its input, keeps the
// transaction open <ms> longer and then finishes the acceptance.
#include "platform/data/Connection.h"
#include "program/documents/RentRun.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const bool hold = argc >= 4 && qstrcmp(argv[2], "hold") == 0;
    const unsigned long holdMs = hold ? QByteArray(argv[3]).toULong() : 0;
    data::Connection connection;
    if (!connection.open(QString::fromLocal8Bit(argv[1])))
        return 3;
    const auto defaults = documents::RentRunDefaults::fromDefaults(
        connection.query(QStringLiteral("SELECT * FROM [Defaults] WHERE [ID] = 1;")));
    QVector<documents::RentCalcRecord> lines;
    QString failedAt;
    if (!documents::calculateRents(connection, 2024, 4, documents::ByTenantNumber, defaults, &lines, &failedAt))
        return 4;
    int saved = 0;
    const documents::AcceptOutcome outcome = documents::acceptRents(
        connection, 2024, 4, lines, defaults, QStringLiteral("CHILD"), &failedAt,
        [&saved, hold, holdMs](const QString &text) {
            if (!text.startsWith(QLatin1String("Saving Rent # ")))
                return;
            ++saved;
            if (hold) {
                if (saved != 1)
                    return;
                std::printf("holding\n");
                std::fflush(stdout);
                char line[16];
                if (!std::fgets(line, sizeof line, stdin))
                    return;
                QThread::msleep(holdMs);
                return;
            }
            if (saved < 3)
                return;
            std::printf("stopped\n");
            std::fflush(stdout);
            for (;;)
                QThread::sleep(1);
        });
    return hold && outcome == documents::AcceptOutcome::Accepted ? 0 : 5;
}
