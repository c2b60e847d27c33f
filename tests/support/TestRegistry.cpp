#include "tests/support/TestRegistry.h"

#include <QApplication>
#include <QTest>
#include <array>
#include <csignal>
#include <map>
#include <string>

namespace TestRegistry {

static std::map<std::string, Factory> &registry()
{
    static std::map<std::string, Factory> classes;
    return classes;
}

int add(const char *name, Factory factory)
{
    registry()[name] = std::move(factory);
    return 0;
}

// Qt Test installs its crash handler per run and, on leaving, leaves it in place where the
// process had the default action. The next run then takes that handler for the one to chain
// to, and a crash in any class but the first re-enters it for ever instead of ending the
// program. Every run starts from the process's own handlers.
constexpr std::array<int, 11> CaughtSignals{SIGHUP, SIGINT, SIGQUIT, SIGILL, SIGTRAP, SIGABRT,
                                             SIGBUS, SIGFPE, SIGSEGV, SIGPIPE, SIGTERM};

class SignalActions
{
public:
    SignalActions()
    {
        for (std::size_t i = 0; i < CaughtSignals.size(); ++i)
            sigaction(CaughtSignals[i], nullptr, &m_saved[i]);
    }
    void restore() const
    {
        for (std::size_t i = 0; i < CaughtSignals.size(); ++i)
            sigaction(CaughtSignals[i], &m_saved[i], nullptr);
    }

private:
    std::array<struct sigaction, CaughtSignals.size()> m_saved{};
};

}

// Runs every registered class, or only the one named as the first argument
// (the remaining arguments go to Qt Test: test functions, -v2 and so on).
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QStringList args = app.arguments();
    QString only;
    if (args.size() > 1 && !args.at(1).startsWith(QLatin1Char('-'))
        && TestRegistry::registry().count(args.at(1).toStdString())) {
        only = args.takeAt(1);
    }
    const TestRegistry::SignalActions processActions;
    int failures = 0;
    for (auto &[name, factory] : TestRegistry::registry()) {
        if (!only.isEmpty() && only != QString::fromStdString(name))
            continue;
        std::unique_ptr<QObject> test = factory();
        processActions.restore();
        failures += QTest::qExec(test.get(), args);
    }
    return failures == 0 ? 0 : 1;
}
