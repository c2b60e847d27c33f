#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <ctime>

// The workstation's time zone for one test, set as the system sets it (TZ), and the zone
// before it put back when the test ends.
class WorkstationZone
{
public:
    explicit WorkstationZone(const QByteArray &zone) : m_had(qEnvironmentVariableIsSet("TZ")), m_before(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~WorkstationZone()
    {
        if (m_had)
            qputenv("TZ", m_before);
        else
            qunsetenv("TZ");
        tzset();
    }
    WorkstationZone(const WorkstationZone &) = delete;
    WorkstationZone &operator=(const WorkstationZone &) = delete;

private:
    bool m_had;
    QByteArray m_before;
};
