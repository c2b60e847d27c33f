// Two test classes in one program, the second of which crashes: the program has to end with
// the crash, as a program of one class does.
#include "tests/support/TestRegistry.h"

#include <QTest>

class FirstPasses : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void passes() { QVERIFY(true); }
};
TENMORA_TEST(FirstPasses)

class SecondCrashes : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void crashes() { qFatal("crashing on purpose"); }
};
TENMORA_TEST(SecondCrashes)

#include "RegistryCrashProbe.moc"
