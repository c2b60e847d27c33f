#pragma once

#include <QObject>
#include <functional>
#include <memory>

// Several test classes share one executable per area; each registers itself here
// with TENMORA_TEST(ClassName) after its definition.
namespace TestRegistry {

using Factory = std::function<std::unique_ptr<QObject>()>;

int add(const char *name, Factory factory);

}

#define TENMORA_TEST(Class) \
    static const int tenmoraTestRegistered_##Class = \
        TestRegistry::add(#Class, [] { return std::unique_ptr<QObject>(new Class); });
