/*
 * Tests how CompanySlots assigns companies to the five numbered slots of the machine settings, and
 * how it removes, lists and refuses them. A test builds the fixture, seeds slots directly, calls
 * Load_CompanySlots, acts through the object and reads the raw values back. Two tests change the
 * settings between loading and registering, to show that registration looks at what is stored now
 * and not only at the loaded list. The fixture has to come before the load, since it provides the
 * private settings that are read.
 */
#include "platform/settings/MachineRegistry.h"
#include "setup/CompanySlots.h"
#include "tests/setup/SetupFixture.h"
#include "tests/support/TestRegistry.h"

#include <QTest>

class TestCompanySlots : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void freshMachineRegistersIntoSlotOne()
    {
        SetupFixture f;
        CompanySlots slots;
        slots.Load_CompanySlots();
        QCOMPARE(slots.companyCount(), 0);
        // The blanks around both arguments must be gone from the stored values, so later
        // comparisons see SAMLTD and SamData.
        QVERIFY(slots.Register_CompanyKeys(QStringLiteral(" SAMLTD "), QStringLiteral(" SamData ")));
        QCOMPARE(f.slotValue(1, "APDB1"), QStringLiteral("SAMLTD"));
        QCOMPARE(f.slotValue(1, "DSN1"), QStringLiteral("SamData"));
        QCOMPARE(f.slotValue(1, "Number"), QStringLiteral("1"));
        QCOMPARE(f.value(CompanySlots::programKey(), "ConfiguredCompany"), QStringLiteral("True"));
        // Registering updates the count of the loaded object without another load.
        QCOMPARE(slots.companyCount(), 1);
    }

    // Which slot the next company takes, given the company IDs already stored in slots 1-5.
    void registersIntoFirstFreeSlot_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<int>("expectedSlot");
        // Slots 1 and 3 are taken; slot 2 is chosen ahead of the free slots 4 and 5 because the
        // lowest number wins.
        QTest::newRow("slot 2 freed earlier") << QStringList{"AAA", "", "CCC", "", ""} << 2;
        // Three spaces are not an empty string, so the test stores them. Slot 2 then counts as
        // taken and the company goes to slot 3.
        QTest::newRow("a blank slot is not free") << QStringList{"AAA", "   ", "", "", ""} << 3;
        QTest::newRow("only the last free") << QStringList{"A", "B", "C", "D", ""} << 5;
    }
    void registersIntoFirstFreeSlot()
    {
        QFETCH(QStringList, stored);
        QFETCH(int, expectedSlot);
        SetupFixture f;
        for (int n = 1; n <= 5; ++n) {
            // An empty entry means that nothing is written for the slot, which is why the check
            // below expects "<missing>" there and not an empty value.
            if (!stored.at(n - 1).isEmpty())
                f.registerCompany(n, stored.at(n - 1), QStringLiteral("DSN%1").arg(n));
        }
        CompanySlots slots;
        slots.Load_CompanySlots();
        QVERIFY(slots.Register_CompanyKeys(QStringLiteral("NEWCO"), QStringLiteral("NewData")));
        for (int n = 1; n <= 5; ++n) {
            // The new company is expected in one slot only. The others must still hold what was
            // seeded, including the blank ID.
            const QString expected = n == expectedSlot ? QStringLiteral("NEWCO")
                : stored.at(n - 1).isEmpty()           ? QStringLiteral("<missing>")
                                                       : stored.at(n - 1);
            QCOMPARE(f.slotValue(n, QStringLiteral("APDB%1").arg(n)), expected);
        }
    }

    void freedSlotIsReusedWithItsNumber()
    {
        SetupFixture f;
        f.registerCompany(1, "AAA", "DataA");
        f.registerCompany(2, "BBB", "DataB");
        CompanySlots slots;
        slots.Load_CompanySlots();
        QVERIFY(slots.Remove_Database(1));
        // The slot keeps its number after removal, and the machine stays configured because BBB is
        // still registered in slot 2.
        QCOMPARE(f.slotValue(1, "Number"), QStringLiteral("1"));
        QCOMPARE(f.value(CompanySlots::programKey(), "ConfiguredCompany"), QStringLiteral("True"));
        // Removal does not lower the count of the object that did it, unlike registration, which
        // raises it. The reuse below therefore starts from a freshly loaded object.
        QCOMPARE(slots.companyCount(), 2);

        CompanySlots later;
        later.Load_CompanySlots();
        QVERIFY(later.Register_CompanyKeys("CCC", "DataC"));
        QCOMPARE(f.slotValue(1, "APDB1"), QStringLiteral("CCC"));
        QCOMPARE(f.slotValue(1, "DSN1"), QStringLiteral("DataC"));
        QCOMPARE(f.slotValue(2, "APDB2"), QStringLiteral("BBB"));
    }

    void slotTakenSinceLoadingIsLeftAlone()
    {
        SetupFixture f;
        CompanySlots slots;
        slots.Load_CompanySlots();
        // The loaded list still shows slot 1 as free. Registration has to look at the stored value
        // before writing, or it would overwrite ELSEWHERE; it moves on to slot 2 instead.
        f.registerCompany(1, "ELSEWHERE", "DataE");
        QVERIFY(slots.Register_CompanyKeys("NEWCO", "DataN"));
        QCOMPARE(f.slotValue(1, "APDB1"), QStringLiteral("ELSEWHERE"));
        QCOMPARE(f.slotValue(1, "DSN1"), QStringLiteral("DataE"));
        QCOMPARE(f.slotValue(2, "APDB2"), QStringLiteral("NEWCO"));
    }

    // Another workstation's administrator registered the same company since the list was loaded.
    void companyRegisteredSinceLoadingIsRefused()
    {
        SetupFixture f;
        CompanySlots slots;
        slots.Load_CompanySlots();
        f.registerCompany(3, "NEWCO", "DataE");
        // The match ignores case and surrounding blanks: " newco " is the NEWCO stored in slot 3.
        QVERIFY(!slots.Register_CompanyKeys(" newco ", "DataN"));
        QVERIFY2(slots.error().contains(QStringLiteral("already registered")), qPrintable(slots.error()));
        // Slot 1 was free and would have been the next one used, so a missing value here shows
        // that the refusal came before any write to it.
        QCOMPARE(f.slotValue(1, "APDB1"), QStringLiteral("<missing>"));
        QCOMPARE(CompanySlots::registeredSlot("newco"), 3);
        // Zero means not registered; it cannot be mistaken for a slot because these start at 1.
        QCOMPARE(CompanySlots::registeredSlot("OTHER"), 0);
    }

    void sixthCompanyIsRefusedAndNothingChanges()
    {
        SetupFixture f;
        for (int n = 1; n <= 5; ++n)
            f.registerCompany(n, QStringLiteral("CO%1").arg(n), QStringLiteral("Data%1").arg(n));
        CompanySlots slots;
        slots.Load_CompanySlots();
        QCOMPARE(slots.companyCount(), 5);
        QVERIFY(!slots.Register_CompanyKeys("SIXTH", "Data6"));
        QVERIFY(!slots.error().isEmpty());
        for (int n = 1; n <= 5; ++n) {
            // Both the ID and the data source are compared, so a refusal that had already
            // overwritten part of a slot would be caught.
            QCOMPARE(f.slotValue(n, QStringLiteral("APDB%1").arg(n)), QStringLiteral("CO%1").arg(n));
            QCOMPARE(f.slotValue(n, QStringLiteral("DSN%1").arg(n)), QStringLiteral("Data%1").arg(n));
        }
    }

    void removingTheLastCompanyClearsTheSlot()
    {
        SetupFixture f;
        f.registerCompany(1, "ONLY", "OnlyData");
        CompanySlots slots;
        slots.Load_CompanySlots();
        QVERIFY(slots.Remove_Database(1));
        QCOMPARE(f.value(CompanySlots::programKey(), "ConfiguredCompany"), QStringLiteral("False"));
        // Removal stores empty strings and does not delete the values; a deleted one would read as
        // "<missing>".
        QCOMPARE(f.slotValue(1, "APDB1"), QString());
        QCOMPARE(f.slotValue(1, "XQDB1"), QString());
        QCOMPARE(f.slotValue(1, "DSN1"), QString());
        QCOMPARE(f.slotValue(1, "Number"), QStringLiteral("1"));
        const QString users = CompanySlots::slotKey(1) + QStringLiteral("\\Users");
        // The fixture stored no users, so reading empty strings here shows that removal writes
        // blanks for the 14 entries, three values to an entry, whether or not they existed.
        for (int j = 1; j <= 14; ++j) {
            for (const char *name : {"User", "Password", "XQPwd"})
                QCOMPARE(f.value(users, QString::fromLatin1(name) + QString::number(j)), QString());
        }
        QVERIFY(slots.companies().isEmpty());
    }

    // A hand-edited or missing "Number" must not send a removal to another company's slot.
    void removalAddressesTheSlotsOwnPosition()
    {
        SetupFixture f;
        f.registerCompany(1, "AAA", "DataA");
        f.registerCompany(2, "BBB", "DataB");
        // Slot 2 now claims to be number 1. A removal that went by this value would clear AAA.
        QVERIFY(MachineRegistry::write(CompanySlots::slotKey(2), "Number", "1"));
        CompanySlots slots;
        slots.Load_CompanySlots();
        const QList<CompanySlots::Company> list = slots.companies();
        QCOMPARE(list.size(), 2);
        // A position in the list is not a slot number: index 1 holds slot 2. Remove_Database takes
        // the slot, so callers pass the slot field.
        QCOMPARE(list.at(1).slot, 2);
        QVERIFY(slots.Remove_Database(list.at(1).slot));
        QCOMPARE(f.slotValue(1, "APDB1"), QStringLiteral("AAA"));
        QCOMPARE(f.slotValue(2, "APDB2"), QString());
    }

    void companiesListsSlotsWithMissingValues()
    {
        SetupFixture f;
        // Slot 3 carries a company ID only: no data source, no number.
        QVERIFY(MachineRegistry::write(CompanySlots::slotKey(3), "APDB3", "HALF"));
        // A blank ID is neither counted nor listed, although the same content keeps a slot from
        // being free for registration.
        QVERIFY(MachineRegistry::write(CompanySlots::slotKey(4), "APDB4", "  "));
        CompanySlots slots;
        slots.Load_CompanySlots();
        QCOMPARE(slots.companyCount(), 1);
        QCOMPARE(slots.companies().size(), 1);
        QCOMPARE(slots.companies().at(0).companyId, QStringLiteral("HALF"));
        QCOMPARE(slots.companies().at(0).slot, 3);
        QVERIFY(slots.Remove_Database(3));
        // With HALF gone, the blank ID left in slot 4 does not count as a company, so the machine
        // is no longer configured.
        QCOMPARE(f.value(CompanySlots::programKey(), "ConfiguredCompany"), QStringLiteral("False"));
    }

    void refusedWritesAreReportedAndChangeNothing()
    {
        SetupFixture f;
        f.registerCompany(1, "AAA", "DataA");
        CompanySlots slots;
        slots.Load_CompanySlots();
        const QByteArray good = qgetenv("TENMORA_MACHINE_SETTINGS");
        // Switched only after loading, so the object holds good data and just the later access
        // meets the refusing path.
        qputenv("TENMORA_MACHINE_SETTINGS", unwritableSettingsPath(f.env).toLocal8Bit());
        QVERIFY(!slots.Register_CompanyKeys("BBB", "DataB"));
        QVERIFY(slots.error().contains(QStringLiteral("could not be written")));
        QVERIFY(!slots.Remove_Database(1));
        // Restored before the checks below, because slotValue reads through the same variable and
        // would otherwise look at the refusing path.
        qputenv("TENMORA_MACHINE_SETTINGS", good);
        // The list in memory must not run ahead of the store: neither the failed registration nor
        // the failed removal may change it.
        QCOMPARE(slots.companyCount(), 1);
        QCOMPARE(slots.companies().size(), 1);
        QCOMPARE(f.slotValue(1, "APDB1"), QStringLiteral("AAA"));
        QCOMPARE(f.slotValue(2, "APDB2"), QStringLiteral("<missing>"));
    }

    void removalOutsideTheSlotsIsRefused_data()
    {
        QTest::addColumn<int>("slot");
        // The cases lie just outside the valid range of 1 to 5, at both ends.
        QTest::newRow("zero") << 0;
        QTest::newRow("negative") << -1;
        QTest::newRow("sixth") << 6;
    }
    void removalOutsideTheSlotsIsRefused()
    {
        QFETCH(int, slot);
        SetupFixture f;
        f.registerCompany(1, "AAA", "DataA");
        CompanySlots slots;
        slots.Load_CompanySlots();
        QVERIFY(!slots.Remove_Database(slot));
        QCOMPARE(f.slotValue(1, "APDB1"), QStringLiteral("AAA"));
    }
};

TENMORA_TEST(TestCompanySlots)
#include "tst_CompanySlots.moc"
