/*
 * Checks the rules that tie an offer to its unit and its applicant: when a unit becomes available,
 * how long an offer runs, what recording, closing and removing an offer change, and which units
 * match an applicant. The date rules are plain functions tested without a database. The others run
 * on each backend with a fresh TestDatabase, where the helpers set up the rows, one of
 * insertOffer, closeOffer, removeOffer or matchUnits does the work, and the stored Unit, Offer and
 * Applicant values or the returned units are compared.
 */
#include "program/applicants/OfferRecords.h"
#include "program/applicants/UnitMatching.h"
#include "tests/database/DatabaseTestSupport.h"
#include "tests/offers/OfferTestSupport.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"

#include <QTest>

using namespace applicants;
using namespace offertest;

namespace {

const QDate MoveIn(2026, 6, 1);

// Reads the status back from the table, so a check sees what was really written. In these tests 0
// is vacant, 1 occupied, 2 unavailable, 3 deleted and 4 offered.
int unitStatus(data::Connection &c, int unitId)
{
    return value(c, QStringLiteral("SELECT [Status] FROM [Unit] WHERE [ID] = ?;"), {unitId}).toInt();
}

// For offers 0 is open, 2 declined, 3 expired and 4 refused. The numbers do not mean the same as
// for units: 4 is an offered unit but a refused offer.
int offerStatus(data::Connection &c, int offerId)
{
    return value(c, QStringLiteral("SELECT [Status] FROM [Offer] WHERE [ID] = ?;"), {offerId}).toInt();
}

const QDate Today(2026, 3, 1);
const QDate OfferDay(2026, 3, 5);
const QDate Current(2026, 3, 9);     // the offer's day available before the change

// Builds an offer as the program would pass it to insertOffer. Made on 2026-03-01 with 14 offer
// days, it expires on 2026-03-15. The dates are fixed so that the stored values can be compared
// exactly.
NewOffer newOffer(int applicantId, const Site &s, int unitId)
{
    NewOffer o;
    o.applicantId = applicantId;
    o.propertyId = s.propertyId;
    o.unitId = unitId;
    o.rent = *Currency::parse(QStringLiteral("650"));
    o.offerDate = QDate(2026, 3, 1);
    o.expires = offerExpiry(o.offerDate, 14);
    o.proMoveIn = MoveIn;
    return o;
}

}

class TestOfferRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The day a unit is available to an offer: when the offer is recorded, and again when its
    // offer date is changed (the day after the unit's own date then).
    void availabilityOfTheUnit_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QDate>("moveOut");
        QTest::addColumn<QDate>("unitAvailable");
        QTest::addColumn<QDate>("recorded");        // null: unchanged
        QTest::addColumn<QDate>("fromOfferDate");
        const QDate none;
        QTest::newRow("vacant") << 0 << none << none << Today << OfferDay;
        // An offered unit counts as vacant here: its own date of 2026-05-01 is ignored, and the
        // offer gets today or the offer date.
        QTest::newRow("offered") << 4 << none << QDate(2026, 5, 1) << Today << OfferDay;
        // The unit is free the day after the tenant leaves, so 06-15 gives 06-16, whichever of the
        // two functions is asked.
        QTest::newRow("occupied, moving out") << 1 << QDate(2026, 6, 15) << none << QDate(2026, 6, 16) << QDate(2026, 6, 16);
        // Without a move-out there is nothing to count from: recording falls back to today, and a
        // changed offer date leaves the offer's present day alone.
        QTest::newRow("occupied, no move-out") << 1 << none << none << Today << Current;
        // Here the two functions differ by a day: recording takes the unit's date 06-20 as it is,
        // a changed offer date gives 06-21.
        QTest::newRow("unavailable with its date") << 2 << none << QDate(2026, 6, 20) << QDate(2026, 6, 20)
                                                   << QDate(2026, 6, 21);
        QTest::newRow("unavailable without a date") << 2 << none << none << none << Current;
    }
    void availabilityOfTheUnit()
    {
        QFETCH(int, status);
        QFETCH(QDate, moveOut);
        QFETCH(QDate, unitAvailable);
        QFETCH(QDate, recorded);
        QFETCH(QDate, fromOfferDate);
        OfferUnit unit;
        unit.status = status;
        unit.moveOut = moveOut;
        unit.dateAvail = unitAvailable;
        QCOMPARE(availableWhenRecorded(unit, Today), recorded);
        // Current is passed in because it is the answer when the unit offers no date to work from.
        QCOMPARE(availableFromOfferDate(unit, OfferDay, Current), fromOfferDate);
    }

    void expiryFollowsTheOfferDays()
    {
        QCOMPARE(*offerExpiry(QDate(2026, 3, 1), 14), QDate(2026, 3, 15));
        // A null number of offer days gives no expiry at all, rather than one on the offer date.
        QVERIFY(!offerExpiry(QDate(2026, 3, 1), QVariant()));
        // 1899-12-31 stands for "no wanted date", so the other date is used. A real wanted date,
        // as in the next check, wins over it.
        QCOMPARE(proposedMoveIn(QDate(1899, 12, 31), QDate(2026, 4, 2)), QDate(2026, 4, 2));
        QCOMPARE(proposedMoveIn(MoveIn, QDate(2026, 4, 2)), MoveIn);
        QCOMPARE(offerStatusText(4), QStringLiteral("Refused"));
        // A status without a word gives an empty text.
        QCOMPARE(offerStatusText(5), QString());
    }

    void insertStoresTheOfferAndMarksTheUnit_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("unitBefore");
        QTest::addColumn<int>("unitAfter");
        for (const QString &backend : TestDatabase::backends()) {
            // Kept in a variable because "%s" needs a char pointer that stays valid through the
            // addRow calls. The backend's name in the row keeps the row names distinct.
            const QByteArray b = backend.toLatin1();
            QTest::addRow("%s vacant unit becomes offered", b.constData()) << backend << 0 << 4;
            // Status 1 has to survive: marking an occupied unit as offered would lose the fact
            // that someone lives there.
            QTest::addRow("%s occupied unit stays occupied", b.constData()) << backend << 1 << 1;
        }
    }
    void insertStoresTheOfferAndMarksTheUnit()
    {
        QFETCH(QString, backend);
        QFETCH(int, unitBefore);
        QFETCH(int, unitAfter);
        TestDatabase db(backend);
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        data::Connection &c = db.connection();
        const Site s = site(c);
        const int unitId = addUnit(c, s, QStringLiteral("101"), unitBefore);
        const int applicantId = addApplicant(c, QStringLiteral("A1"), QStringLiteral("Lee"), MoveIn);
        qint32 id = 0;
        // The login has 28 characters, more than is kept, which makes the cut in the last check
        // visible.
        QCOMPARE(insertOffer(c, newOffer(applicantId, s, unitId), QStringLiteral("a-login-of-twenty-five-chars"), &id),
                 OfferWrite::Written);
        QVERIFY(id > 0);
        QCOMPARE(unitStatus(c, unitId), unitAfter);
        // insertOffer also brings the applicant's stored count up to date, here to 1 for the first
        // offer.
        QCOMPARE(value(c, QStringLiteral("SELECT [OffersMade] FROM [Applicant] WHERE [ID] = ?;"), {applicantId}).toInt(), 1);
        const data::Recordset row = c.query(
            QStringLiteral("SELECT [Status],[OfferExpires],[ProMoveIn],[OfferRent],[EnteredBy] FROM [Offer] WHERE [ID] = ?;"),
            {id});
        QCOMPARE(row[QStringLiteral("Status")].toInt(), 0);
        QCOMPARE(row[QStringLiteral("OfferExpires")].toDate(), QDate(2026, 3, 15));
        QCOMPARE(row[QStringLiteral("ProMoveIn")].toDate(), MoveIn);
        QCOMPARE(row[QStringLiteral("OfferRent")].toCurrency(), *Currency::parse(QStringLiteral("650")));
        // Only the first 20 characters of the login are stored, and a longer one does not make the
        // insert fail.
        QCOMPARE(row[QStringLiteral("EnteredBy")].toText(), QStringLiteral("a-login-of-twenty-fi"));
    }

    void fourthOfferIsRefused_data() { TestDatabase::addBackendData(); }
    void fourthOfferIsRefused()
    {
        QFETCH(QString, backend);
        TestDatabase db(backend);
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        data::Connection &c = db.connection();
        const Site s = site(c);
        const int applicantId = addApplicant(c, QStringLiteral("A1"), QStringLiteral("Lee"), MoveIn);
        // The stored count says nothing: the Offer table decides.
        for (int i = 0; i < 3; ++i) {
            // Each offer gets a unit of its own, 101 to 103, so the refusal can only come from the
            // number of offers.
            const int unitId = addUnit(c, s, QString::number(101 + i));
            qint32 id = 0;
            QCOMPARE(insertOffer(c, newOffer(applicantId, s, unitId), QStringLiteral("clerk"), &id), OfferWrite::Written);
            // Sets the stored count back to 0 after each offer. If insertOffer relied on it, the
            // fourth offer would go through.
            dbtest::exec(c, QStringLiteral("UPDATE [Applicant] SET [OffersMade] = 0;"));
        }
        const int fourth = addUnit(c, s, QStringLiteral("104"));
        qint32 id = 0;
        QCOMPARE(insertOffer(c, newOffer(applicantId, s, fourth), QStringLiteral("clerk"), &id), OfferWrite::LimitReached);
        // A refused offer leaves nothing behind: there are still three offers, and the fourth unit
        // stays vacant.
        QCOMPARE(count(c, QStringLiteral("Offer")), 3);
        QCOMPARE(unitStatus(c, fourth), 0);
    }

    // Two applicants hold open offers on one unit: the unit is freed only with the last.
    void unitFreedOnlyWhenNoOpenOfferHoldsIt_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("status");
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1();
            QTest::addRow("%s declined", b.constData()) << backend << 2;
            QTest::addRow("%s expired", b.constData()) << backend << 3;
            QTest::addRow("%s refused", b.constData()) << backend << 4;
            // -1 is no stored status: it tells the test to remove the offer instead of closing it.
            QTest::addRow("%s removed", b.constData()) << backend << -1;
        }
    }
    void unitFreedOnlyWhenNoOpenOfferHoldsIt()
    {
        QFETCH(QString, backend);
        QFETCH(int, status);
        TestDatabase db(backend);
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        data::Connection &c = db.connection();
        const Site s = site(c);
        // The unit starts as offered, the state that the two open offers below imply.
        const int unitId = addUnit(c, s, QStringLiteral("101"), 4);
        const int first = addOffer(c, addApplicant(c, QStringLiteral("A1"), QStringLiteral("Lee"), MoveIn), s, unitId, 0, MoveIn);
        const int second = addOffer(c, addApplicant(c, QStringLiteral("A2"), QStringLiteral("Ray"), MoveIn), s, unitId, 0, MoveIn);
        // Closing and removing go through different functions but have to free the unit by the
        // same rule, so both run through the same checks.
        auto close = [&](int offerId) {
            return status < 0 ? removeOffer(c, offerId) : closeOffer(c, offerId, status, QStringLiteral("clerk"));
        };
        QCOMPARE(close(first), OfferWrite::Written);
        // The second offer is still open, so the unit has to stay offered. Freeing it here would
        // show it as vacant while an applicant still holds an offer.
        QCOMPARE(unitStatus(c, unitId), 4);
        QCOMPARE(close(second), OfferWrite::Written);
        QCOMPARE(unitStatus(c, unitId), 0);
        // A closed offer is not closed again.
        if (status >= 0) {
            QCOMPARE(offerStatus(c, first), status);
            // Asks for 2 whatever the first closing used, so even repeating the same status is
            // turned down with NotOpen.
            QCOMPARE(closeOffer(c, first, 2, QStringLiteral("clerk")), OfferWrite::NotOpen);
        } else {
            QCOMPARE(count(c, QStringLiteral("Offer")), 0);
        }
    }

    void closingLeavesAnOccupiedUnitOccupied_data() { TestDatabase::addBackendData(); }
    void closingLeavesAnOccupiedUnitOccupied()
    {
        QFETCH(QString, backend);
        TestDatabase db(backend);
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        data::Connection &c = db.connection();
        const Site s = site(c);
        const int unitId = addUnit(c, s, QStringLiteral("101"));
        occupy(c, unitId, QDate(2026, 5, 31), QStringLiteral("T9"));
        const int applicantId = addApplicant(c, QStringLiteral("A1"), QStringLiteral("Lee"), MoveIn);
        const int offerId = addOffer(c, applicantId, s, unitId, 0, MoveIn);
        // Matches the stored count to the one offer that was added.
        dbtest::exec(c, QStringLiteral("UPDATE [Applicant] SET [OffersMade] = 1 WHERE [ID] = ?;"), {applicantId});
        QCOMPARE(closeOffer(c, offerId, 2, QStringLiteral("clerk")), OfferWrite::Written);
        // Closing the last open offer frees only a unit marked as offered. An occupied one must
        // not turn vacant while its tenant T9 is still there.
        QCOMPARE(unitStatus(c, unitId), 1);
        // Removing lowers the stored count with the table.
        const int open = addOffer(c, applicantId, s, unitId, 0, MoveIn);
        QCOMPARE(removeOffer(c, open), OfferWrite::Written);
        // The declined offer is still in the table and still counts, so removing the second one
        // leaves 1 and not 0.
        QCOMPARE(value(c, QStringLiteral("SELECT [OffersMade] FROM [Applicant] WHERE [ID] = ?;"), {applicantId}).toInt(), 1);
        QCOMPARE(unitStatus(c, unitId), 1);
    }

    void matchingUnits_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("properties");
        QTest::addColumn<int>("floor");
        QTest::addColumn<QDate>("moveIn");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("outcome");
        // The units expected when no filter narrows the search. 104 is missing because it comes
        // free one day too late, 107 because nobody knows when it will be free, and 108 because it
        // is deleted.
        const QStringList all{QStringLiteral("101"), QStringLiteral("102"), QStringLiteral("103"),
                              QStringLiteral("105"), QStringLiteral("106")};
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1();
            // Starts a row with the backend already filled in. The values streamed after it have
            // to follow the order of the addColumn calls above.
            auto row = [&](const char *name) -> QTestData & { return QTest::addRow("%s %s", b.constData(), name) << backend; };
            row("all lists 0") << QStringLiteral("0") << 0 << MoveIn << all << int(MatchOutcome::Listed);
            row("blank list is no filter") << QStringLiteral(" ") << 0 << MoveIn << all << int(MatchOutcome::Listed);
            // The floor asked for counts from 1 and the stored one from 0, so 3 finds the unit
            // stored with 2. A wanted floor of 0 means any floor.
            row("floor 3 is stored 2") << QStringLiteral("0") << 3 << MoveIn << QStringList{QStringLiteral("102")}
                                       << int(MatchOutcome::Listed);
            row("floor 300 matches nothing") << QStringLiteral("0") << 300 << MoveIn << QStringList()
                                             << int(MatchOutcome::NoUnits);
            // Without a wanted date there is nothing to compare a unit's date with, so 103, 104
            // and 105 drop out. The offered unit 106 has no date and stays.
            row("no wanted date: only undated units") << QStringLiteral("0") << 0 << QDate(1899, 12, 31)
                                                     << QStringList{QStringLiteral("101"), QStringLiteral("102"),
                                                                    QStringLiteral("106")}
                                                     << int(MatchOutcome::Listed);
            // One bad entry refuses the whole list. The outcome differs from NoUnits, so a damaged
            // list is not mistaken for a search that found nothing.
            row("a stored list 3,x,7 is refused") << QStringLiteral("3,x,7") << 0 << MoveIn << QStringList()
                                                  << int(MatchOutcome::ListRefused);
            row("another property") << QStringLiteral("99999") << 0 << MoveIn << QStringList()
                                    << int(MatchOutcome::NoUnits);
        }
    }
    // 101 vacant undated, 102 vacant undated on the third floor, 103 unavailable until the
    // move-in day, 104 vacant after it, 105 occupied and leaving on the move-in day, 106
    // offered to another applicant, 107 occupied without a move-out, 108 deleted.
    void matchingUnits()
    {
        QFETCH(QString, backend);
        QFETCH(QString, properties);
        QFETCH(int, floor);
        QFETCH(QDate, moveIn);
        QFETCH(QStringList, expected);
        QFETCH(int, outcome);
        TestDatabase db(backend);
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        data::Connection &c = db.connection();
        const Site s = site(c);
        addUnit(c, s, QStringLiteral("101"));
        addUnit(c, s, QStringLiteral("102"), 0, QDate(), 2);
        addUnit(c, s, QStringLiteral("103"), 2, MoveIn);
        addUnit(c, s, QStringLiteral("104"), 0, MoveIn.addDays(1));
        const int leaving = addUnit(c, s, QStringLiteral("105"));
        // The tenant leaves on the wanted day itself. The unit is still listed, although it is
        // free only from the day after.
        occupy(c, leaving, MoveIn, QStringLiteral("T5"));
        const int offered = addUnit(c, s, QStringLiteral("106"), 4);
        addOffer(c, addApplicant(c, QStringLiteral("A9"), QStringLiteral("Ray"), MoveIn), s, offered, 0, MoveIn);
        occupy(c, addUnit(c, s, QStringLiteral("107")), QDate(), QStringLiteral("T7"));
        addUnit(c, s, QStringLiteral("108"), 3);

        WaitListCriteria criteria;
        // The lower-case moveIn is the row's wanted date and may be the "none" date. The units
        // above are set up from the constant MoveIn, so they are the same for every row.
        criteria.applicantId = addApplicant(c, QStringLiteral("A1"), QStringLiteral("Lee"), moveIn);
        criteria.municipalities = QStringLiteral("0");
        criteria.properties = properties;
        criteria.unitTypes = QString::number(s.unitType);
        criteria.floor = floor;
        criteria.moveIn = moveIn;
        QVector<MatchedUnit> units;
        // The outcome is compared as an int because the table column holds one.
        QVERIFY2(int(matchUnits(c, criteria, true, &units)) == outcome, qPrintable(dbtest::errorText(c)));
        QStringList numbers;
        for (const MatchedUnit &u : units)
            numbers << u.unitNumber;
        QCOMPARE(numbers, expected);
        for (const MatchedUnit &u : units) {
            if (u.unitNumber == QLatin1String("105"))
                QCOMPARE(u.availableDate(), MoveIn.addDays(1));
            // The offer on 106 belongs to applicant A9. The search is for A1, so the unit shows as
            // offered but carries no offer of A1's own.
            if (u.unitNumber == QLatin1String("106")) {
                QCOMPARE(u.unitStatus, 4);
                QVERIFY(!u.hasOffer());
            }
        }
    }

    // With a declined and an open offer on one unit, the row carries the open one.
    void matchingCarriesTheOpenOfferFirst_data() { TestDatabase::addBackendData(); }
    void matchingCarriesTheOpenOfferFirst()
    {
        QFETCH(QString, backend);
        TestDatabase db(backend);
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        data::Connection &c = db.connection();
        const Site s = site(c);
        const int unitId = addUnit(c, s, QStringLiteral("101"), 4);
        const int applicantId = addApplicant(c, QStringLiteral("A1"), QStringLiteral("Lee"), MoveIn);
        const int open = addOffer(c, applicantId, s, unitId, 0, MoveIn);
        addOffer(c, applicantId, s, unitId, 2, MoveIn);
        // The lists and the floor keep their default values here, which do not filter the unit
        // out.
        WaitListCriteria criteria;
        criteria.applicantId = applicantId;
        criteria.moveIn = MoveIn;
        QVector<MatchedUnit> units;
        QCOMPARE(matchUnits(c, criteria, true, &units), MatchOutcome::Listed);
        // Two offers to the same applicant must not list the unit twice.
        QCOMPARE(units.size(), 1);
        // The open offer was entered first, so taking the latest offer would give the declined one
        // and fail here.
        QCOMPARE(units[0].offerId, open);
        QCOMPARE(units[0].offerStatus, 0);
        QCOMPARE(units[0].proMoveIn, MoveIn);
    }
};

TENMORA_TEST(TestOfferRules)
#include "tst_OfferRules.moc"
