#pragma once

#include "platform/data/Connection.h"
#include "platform/data/Errors.h"

#include <QList>
#include <QString>
#include <QThread>
#include <functional>

namespace dbtest {

// Another workstation, on a connection and a thread of its own, running a fixed number of
// rounds, each one write as the program makes it. A round that fails keeps the errors the
// program would have shown for it. By default the first failure ends the rounds; one that
// goes on runs them all, so what the others did meanwhile still meets it.
class Workstation : public QThread
{
public:
    using Round = std::function<bool(data::Connection &, int round)>;
    enum class AfterFailure { Stop, GoOn };
    Workstation(QString connectionString, int rounds, Round round, AfterFailure after = AfterFailure::Stop);

    struct Failure
    {
        int round = 0;
        data::Errors errors;
    };
    // The rounds that failed, in order; empty when every one went through.
    QList<Failure> failures;
    // The first failure as text ("round 3: ..."); empty when there was none.
    QString failure() const;

protected:
    void run() override;

private:
    QString m_connectionString;
    int m_rounds;
    Round m_round;
    AfterFailure m_after;
};

// Runs the statements in one transaction that waits a moment before it commits, so that the
// other workstations' writes meet it.
bool heldWrite(data::Connection &connection, const std::function<bool()> &statements, int waitMs = 3);

}
