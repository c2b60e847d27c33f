/*
 * Runs the wait list reader and the property, unit and offer lookups against a database, once for
 * each backend that addBackendData supplies. Each test opens its own TestDatabase, gives up if
 * that is not valid, fills it through the shared helpers and compares what comes back. The wait
 * list tests go through readOfferApplicants, which takes the day to use as today, the applicant to
 * continue after and a page size. The lookups are called by name and read from a Recordset.
 */
#include "program/applicants/OfferScreenRules.h"
#include "tests/database/DatabaseTestSupport.h"
#include "tests/offers/OfferTestSupport.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"

#include <QTest>

using namespace applicants;
using namespace offertest;

namespace {

// The wanted move-in for applicants and offers whose date does not matter to the check.
const QDate MoveIn(2026, 6, 1);

}

class TestOfferProcedures : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The "Date Applied" column shows a time received at 12:00 AM like any other; an applicant
    // stored without a time shows the date alone.
    void theDateAppliedShowsMidnight_data() { TestDatabase::addBackendData(); }
    void theDateAppliedShowsMidnight()
    {
        QFETCH(QString, backend);
        TestDatabase db(backend);
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        data::Connection &c = db.connection();
        const QDate applied(2025, 1, 1);
        // A time of day is stored on the date 1899-12-30, so midnight there is a real time. The
        // same midnight on 1899-12-31, as for A2 below, means that no time was recorded. Only the
        // date part tells the two apart.
        addApplicant(c, QStringLiteral("A1"), QStringLiteral("Midnight"), MoveIn,
                     {{QStringLiteral("AppDate"), applied}, {QStringLiteral("AppTime"), QDateTime(QDate(1899, 12, 30), QTime(0, 0))}});
        addApplicant(c, QStringLiteral("A2"), QStringLiteral("Untimed"), MoveIn,
                     {{QStringLiteral("AppDate"), applied}, {QStringLiteral("AppTime"), QDateTime(QDate(1899, 12, 31), QTime(0, 0))}});
        QVector<OfferApplicant> rows;
        QVERIFY2(readOfferApplicants(c, QDate(2026, 3, 1), nullptr, 100, &rows), qPrintable(dbtest::errorText(c)));
        QCOMPARE(rows.size(), 2);
        const QLocale locale;
        // The expected text is built with the default locale instead of being written out, so the
        // check holds whatever formats the machine uses.
        const QString date = locale.toString(applied, QLocale::ShortFormat);
        QCOMPARE(rows[0].AppTime, QTime(0, 0));
        QCOMPARE(appliedText(rows[0]), date + QLatin1Char(' ') + locale.toString(QTime(0, 0), QLocale::LongFormat));
        // The missing time has to come back as an invalid QTime. As 00:00 it could not be told
        // from A1's midnight.
        QVERIFY(!rows[1].AppTime.isValid());
        QCOMPARE(appliedText(rows[1]), date);
    }

    // Only applicants still waiting, Special before Transfer before the rest, then by date and
    // time; a page starts right after the last applicant of the one before.
    void waitListInPriorityOrder_data() { TestDatabase::addBackendData(); }
    void waitListInPriorityOrder()
    {
        QFETCH(QString, backend);
        TestDatabase db(backend);
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        data::Connection &c = db.connection();
        addApplicant(c, QStringLiteral("A1"), QStringLiteral("Early"), MoveIn, {{QStringLiteral("AppDate"), QDate(2025, 1, 1)}});
        // A2 has neither a priority nor a wanted move-in, to show what the reader puts in place of
        // each.
        addApplicant(c, QStringLiteral("A2"), QStringLiteral("Null"), QDate(),
                     {{QStringLiteral("WL_Priority"), QVariant()}, {QStringLiteral("AppDate"), QDate(2024, 1, 1)}});
        addApplicant(c, QStringLiteral("A3"), QStringLiteral("Special"), MoveIn, {{QStringLiteral("WL_Priority"), 0}});
        // Status 1 takes A4 off the wait list, so it is missing from the expected numbers.
        addApplicant(c, QStringLiteral("A4"), QStringLiteral("Rented"), MoveIn, {{QStringLiteral("Status"), 1}});
        addApplicant(c, QStringLiteral("A5"), QStringLiteral("Transfer"), MoveIn,
                     {{QStringLiteral("WL_Priority"), 1}, {QStringLiteral("ClientType_ID"), 4}});
        // Same day as A1: the later time comes after it, an unknown date before every date.
        addApplicant(c, QStringLiteral("A6"), QStringLiteral("Afternoon"), MoveIn,
                     {{QStringLiteral("AppDate"), QDate(2025, 1, 1)},
                      {QStringLiteral("AppTime"), QDateTime(QDate(1899, 12, 30), QTime(15, 0))}});
        addApplicant(c, QStringLiteral("A7"), QStringLiteral("Undated"), MoveIn, {{QStringLiteral("AppDate"), QVariant()}});
        // Priority 0 (A3) and 1 (A5) lead. The rest follow by date: A7 has none, A2 has
        // 2024-01-01, and A1 and A6 share 2025-01-01, where 15:00 puts A6 last.
        const QStringList expected{"A3", "A5", "A7", "A2", "A1", "A6"};

        QVector<OfferApplicant> rows;
        QVERIFY2(readOfferApplicants(c, QDate(2026, 3, 1), nullptr, 100, &rows), qPrintable(dbtest::errorText(c)));
        QStringList numbers;
        for (const OfferApplicant &a : rows)
            numbers << a.AppNumber;
        QCOMPARE(numbers, expected);
        QCOMPARE(rows[1].ClientType_ID, 4);
        // rows[3] is A2: its null priority reads as 2, which places it among the chronological
        // applicants.
        QCOMPARE(rows[3].WL_Priority, 2);
        QCOMPARE(priorityWord(rows[3].WL_Priority), QStringLiteral("Chronological"));
        // A missing wanted move-in reads as today.
        QCOMPARE(rows[3].WL_MoveIn, QDate(2026, 3, 1));
        QCOMPARE(rows[4].LastName, QStringLiteral("Early"));
        // The time of day stored on the platform's zero date is kept for the "Date Applied" column.
        QCOMPARE(rows[5].AppTime, QTime(15, 0));

        // The six applicants are read again in pages. Size 1 puts a page break between all
        // neighbours, including the undated A7 and A2, and A1 and A6 with their shared date. Sizes
        // 1 and 2 divide six evenly, so they end on an empty page, while size 4 ends on a page of
        // two.
        for (int size : {1, 2, 4}) {
            QStringList paged;
            const OfferApplicant *after = nullptr;
            QVector<OfferApplicant> page, all;
            do {
                QVERIFY2(readOfferApplicants(c, QDate(2026, 3, 1), after, size, &page), qPrintable(dbtest::errorText(c)));
                QVERIFY(page.size() <= size);
                all += page;
                // The pointer leads into the list, which may move its items when it grows, so it
                // is taken anew after each append and used before the next one.
                after = all.isEmpty() ? nullptr : &all.constLast();
            } while (page.size() == size);
            for (const OfferApplicant &a : all)
                paged << a.AppNumber;
            QCOMPARE(paged, expected);
        }
    }

    void propertyUnitAndOfferLookups_data() { TestDatabase::addBackendData(); }
    void propertyUnitAndOfferLookups()
    {
        QFETCH(QString, backend);
        TestDatabase db(backend);
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        data::Connection &c = db.connection();
        const Site s = site(c);
        // The two units differ on purpose: 101 is vacant with an available date, 102 is occupied
        // with a move-out date.
        const int vacant = addUnit(c, s, QStringLiteral("101"), 0, QDate(2026, 5, 1));
        const int occupied = addUnit(c, s, QStringLiteral("102"));
        occupy(c, occupied, QDate(2026, 5, 31), QStringLiteral("T1"));
        const int applicantId = addApplicant(c, QStringLiteral("A1"), QStringLiteral("Lee"), MoveIn);
        // One closed offer (status 2) and one open (status 0) on the same unit, to show that the
        // lookup does not filter by status.
        const int first = addOffer(c, applicantId, s, occupied, 2, MoveIn);
        const int second = addOffer(c, applicantId, s, occupied, 0, MoveIn);

        data::Recordset property;
        QVERIFY(dbtest::call(c, QStringLiteral("sprOfferProperty"), {dbtest::intArg(QStringLiteral("PID"), s.propertyId)},
                             &property));
        QCOMPARE(property.recordCount(), 1);
        QCOMPARE(property[QStringLiteral("Number")].toText(), QStringLiteral("P1"));
        QCOMPARE(property[QStringLiteral("Name")].toText(), QStringLiteral("Maple Court P1"));

        data::Recordset unit;
        QVERIFY(dbtest::call(c, QStringLiteral("sprOfferPropUnit"), {dbtest::intArg(QStringLiteral("UID"), occupied)}, &unit));
        QCOMPARE(unit.recordCount(), 1);
        QCOMPARE(unit[QStringLiteral("UnitNumber")].toText(), QStringLiteral("102"));
        QCOMPARE(unit[QStringLiteral("Status")].toInt(), 1);
        QCOMPARE(unit[QStringLiteral("MoveOut")].toDate(), QDate(2026, 5, 31));
        QCOMPARE(unit[QStringLiteral("Rent")].toCurrency(), *Currency::parse(QStringLiteral("1000")));
        QVERIFY(dbtest::call(c, QStringLiteral("sprOfferPropUnit"), {dbtest::intArg(QStringLiteral("UID"), vacant)}, &unit));
        QCOMPARE(unit.recordCount(), 1);
        // A unit without a tenant still gives its one row, with MoveOut null. A lookup that
        // demanded a tenant would lose the vacant unit.
        QVERIFY(unit[QStringLiteral("MoveOut")].isNull());
        QCOMPARE(unit[QStringLiteral("DateAvail")].toDate(), QDate(2026, 5, 1));

        data::Recordset offers;
        QVERIFY(dbtest::call(c, QStringLiteral("sprOfferPropIDUnitID"),
                             {dbtest::intArg(QStringLiteral("PID"), s.propertyId), dbtest::intArg(QStringLiteral("UID"), occupied)},
                             &offers));
        QCOMPARE(offers.recordCount(), 2);
        offers.moveFirst();
        // The offers come in the order they were entered, so the older, closed one is first.
        QCOMPARE(offers[QStringLiteral("ID")].toInt(), first);
        offers.moveNext();
        QCOMPARE(offers[QStringLiteral("ID")].toInt(), second);
        QCOMPARE(offers[QStringLiteral("Status")].toInt(), 0);
        QVERIFY(dbtest::call(c, QStringLiteral("sprOfferPropIDUnitID"),
                             {dbtest::intArg(QStringLiteral("PID"), s.propertyId), dbtest::intArg(QStringLiteral("UID"), vacant)},
                             &offers));
        // A unit without offers is not a failure: the call succeeds and returns no rows.
        QCOMPARE(offers.recordCount(), 0);
    }
};

// The moc include below has to follow the class, because Q_OBJECT is used in a .cpp file.
TENMORA_TEST(TestOfferProcedures)
#include "tst_OfferProcedures.moc"
