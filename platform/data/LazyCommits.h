#pragma once

#include "platform/data/Connection.h"

namespace data {

// While it lives, a commit on the connection returns once the database has the change, without
// waiting until it is on disk: a crash of the program loses nothing, a power cut may lose the
// last commits, never the database's consistency. Only for work that finds and repairs such a
// loss itself; the rest of the program commits as before once it is gone.
class LazyCommits
{
public:
    explicit LazyCommits(Connection &connection);
    ~LazyCommits();
    LazyCommits(const LazyCommits &) = delete;
    LazyCommits &operator=(const LazyCommits &) = delete;

private:
    Connection &m_connection;
    QString m_restore;      // the statement that puts the setting back; empty when nothing changed
};

}
