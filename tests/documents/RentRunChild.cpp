// A workstation that starts accepting April 2024 and stops in the middle, holding its
// transaction open until it is killed: argv[1] is the company's connection string.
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
    documents::acceptRents(connection, 2024, 4, lines, defaults, QStringLiteral("CHILD"), &failedAt,
                           [&saved](const QString &text) {
                               if (!text.startsWith(QLatin1String("Saving Rent # ")) || ++saved < 3)
                                   return;
                               std::printf("stopped\n");
                               std::fflush(stdout);
                               for (;;)
                                   QThread::sleep(1);
                           });
    return 5;
}
