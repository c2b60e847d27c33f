#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace accounting {

class xapiSession;

// The package's report object, as far as batch listings go: select a report, hand it its
// parameters, print. The listing is kept as text lines; recording it as printed is the
// printed-status command's job (view AR0076), not the report's.
class xapiReport
{
public:
    bool select(xapiSession *session, const QString &reportId, const QString &criteria);
    bool setParameter(const QString &name, const QString &value);
    void setDestination(int destination) { m_destination = destination; }
    void setPrinterName(const QString &name) { m_printer = name; }
    bool printOut(int copies);

    QStringList listing() const { return m_listing; }

private:
    bool fail(const QString &description);
    QString parameter(const QString &name) const;

    xapiSession *m_session = nullptr;
    QString m_reportId;
    QList<QPair<QString, QString>> m_parameters;
    int m_destination = 0;
    QString m_printer;
    QStringList m_listing;
};

}
