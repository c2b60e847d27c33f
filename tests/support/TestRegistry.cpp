#include "tests/support/TestRegistry.h"

#include <QApplication>
#include <QTest>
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
    int failures = 0;
    for (auto &[name, factory] : TestRegistry::registry()) {
        if (!only.isEmpty() && only != QString::fromStdString(name))
            continue;
        std::unique_ptr<QObject> test = factory();
        failures += QTest::qExec(test.get(), args);
    }
    return failures == 0 ? 0 : 1;
}
