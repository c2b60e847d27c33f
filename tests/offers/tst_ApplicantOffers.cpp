#include "program/applicants/frmApplicant.h"
#include "platform/ui/FlexGrid.h"
#include "tests/applicants/ApplicantTestSupport.h"
#include "tests/database/DatabaseTestSupport.h"
#include "tests/offers/OfferTestSupport.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"

#include <QComboBox>
#include <QHash>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace applicants;
using namespace offertest;

namespace {

const QDate MoveIn(2026, 7, 1);

// An applicant with an open offer on unit 101 and one on 102, which another applicant's open
// offer holds too, shown on the applicant screen's Offers page.
struct Page
{
    explicit Page(const QString &backend) : db(backend) {}

    bool open()
    {
        if (!db.isValid())
            return false;
        data::Connection &c = db.connection();
        s = site(c);
        unit101 = addUnit(c, s, QStringLiteral("101"), 4);
        unit102 = addUnit(c, s, QStringLiteral("102"), 4);
        applicantId = addApplicant(c, QStringLiteral("A1"), QStringLiteral("Lee"), MoveIn,
                                   {{QStringLiteral("ClientType_ID"), 5}, {QStringLiteral("OffersMade"), 2},
                                    {QStringLiteral("AppTime"), QDateTime(QDate(1899, 12, 30), QTime(10, 30))}});
        first = addOffer(c, applicantId, s, unit101, 0, MoveIn);
        second = addOffer(c, applicantId, s, unit102, 0, MoveIn);
        rival = addOffer(c, addApplicant(c, QStringLiteral("A2"), QStringLiteral("Ray"), MoveIn), s, unit102, 0, MoveIn);
        dbtest::exec(c, QStringLiteral("UPDATE [AutoNumber] SET [ANTenant] = 1, [TentPrefix] = 'T';"));
        ApplicantContext context = appltest::context(c, &commands);
        context.acceptance.accMethod = 1;
        screen = std::make_unique<frmApplicant>(context);
        screen->Get_TreeviewApplicant(0);
        screen->Get_AplicantInfo(applicantId);
        screen->tabs()->setCurrentIndex(5);
        grid = screen->findChild<FlexGrid *>(QStringLiteral("msfgOffer"));
        return grid != nullptr && dialogs.count() == 0;
    }

    // Chooses a status in the Status row of an offer column and leaves the cell.
    bool choose(int column, const QString &status)
    {
        if (!grid->moveTo(3, column))
            return false;
        grid->dropDown()->setCurrentIndex(grid->dropDown()->findText(status));
        return grid->moveTo(0, column);
    }

    int intOf(const QString &sql, const QVariantList &parameters)
    {
        return value(db.connection(), sql, parameters).toInt();
    }

    TestDatabase db;
    ScriptedDialogs dialogs;
    QHash<QString, bool> commands;
    std::unique_ptr<frmApplicant> screen;
    FlexGrid *grid = nullptr;
    Site s;
    int unit101 = 0, unit102 = 0, applicantId = 0, first = 0, second = 0, rival = 0;
};

}

class TestApplicantOffers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void offersShownSideBySide_data() { TestDatabase::addBackendData(); }
    void offersShownSideBySide()
    {
        QFETCH(QString, backend);
        Page p(backend);
        QVERIFY(p.open());
        QCOMPARE(p.grid->cellText(0, 0), QStringLiteral("P1"));
        QCOMPARE(p.grid->cellText(2, 1), QStringLiteral("102"));
        QCOMPARE(p.grid->cellText(3, 0), QStringLiteral("Offered"));
        QCOMPARE(p.grid->cellText(8, 0), p.grid->cellText(8, 1));
        QVERIFY(p.grid->cellText(2, 2).isEmpty());
        // "Remove Offer" follows the column entered: an open offer, then no offer.
        QVERIFY(p.grid->moveTo(0, 0));
        QVERIFY(p.commands.value(QStringLiteral("mnuApplicantSub7")));
        QVERIFY(p.grid->moveTo(0, 2));
        QVERIFY(!p.commands.value(QStringLiteral("mnuApplicantSub7")));
    }

    // Accepting the first offer declines the second; its unit stays Offered, since the other
    // applicant's open offer still holds it.
    void acceptanceFromTheApplicantScreen_data() { TestDatabase::addBackendData(); }
    void acceptanceFromTheApplicantScreen()
    {
        QFETCH(QString, backend);
        Page p(backend);
        QVERIFY(p.open());
        p.dialogs.answer(Dialogs::Answer::Yes);
        QVERIFY(p.choose(0, QStringLiteral("Accepted")));
        QCOMPARE(p.dialogs.titles(), QStringList{QStringLiteral("Accept Offer")});
        QCOMPARE(p.intOf(QStringLiteral("SELECT [Status] FROM [Offer] WHERE [ID] = ?;"), {p.first}), 1);
        QCOMPARE(p.intOf(QStringLiteral("SELECT [Status] FROM [Offer] WHERE [ID] = ?;"), {p.second}), 2);
        QCOMPARE(p.intOf(QStringLiteral("SELECT [Status] FROM [Offer] WHERE [ID] = ?;"), {p.rival}), 0);
        QCOMPARE(p.intOf(QStringLiteral("SELECT [Status] FROM [Unit] WHERE [ID] = ?;"), {p.unit101}), 1);
        QCOMPARE(p.intOf(QStringLiteral("SELECT [Status] FROM [Unit] WHERE [ID] = ?;"), {p.unit102}), 4);
        QCOMPARE(p.intOf(QStringLiteral("SELECT [Status] FROM [Applicant] WHERE [ID] = ?;"), {p.applicantId}), 1);
        QCOMPARE(value(p.db.connection(), QStringLiteral("SELECT [TenantNumber] FROM [Tenant];")).toString(),
                 QStringLiteral("T0001"));
        // The applicant's own client type, from either screen.
        QCOMPARE(p.intOf(QStringLiteral("SELECT [ClientType_ID] FROM [Tenant];"), {}), 5);
        QCOMPARE(p.screen->record().Status, 1);
        QCOMPARE(p.grid->cellText(3, 0), QStringLiteral("Accepted"));
        QCOMPARE(p.grid->cellText(3, 1), QStringLiteral("Declined"));
        QVERIFY(!p.screen->isChanged());
    }

    void answersAndRemoval_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("choice");    // a status word, or "remove"
        QTest::addColumn<bool>("yes");
        QTest::addColumn<int>("offerStatus");   // -1: the offer is gone
        QTest::addColumn<int>("unitStatus");
        QTest::addColumn<QString>("title");
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1();
            auto row = [&](const char *name) -> QTestData & { return QTest::addRow("%s %s", b.constData(), name) << backend; };
            row("declined") << "Declined" << true << 2 << 0 << "Declined Offer";
            row("expired") << "Expired" << true << 3 << 0 << "Expired Offer";
            row("refused") << "Refused" << true << 4 << 0 << "Refused Offer";
            row("No keeps it offered") << "Declined" << false << 0 << 4 << "Declined Offer";
            row("No to the acceptance") << "Accepted" << false << 0 << 4 << "Accept Offer";
            row("removed") << "remove" << true << -1 << 0 << "";
        }
    }
    void answersAndRemoval()
    {
        QFETCH(QString, backend);
        QFETCH(QString, choice);
        QFETCH(bool, yes);
        QFETCH(int, offerStatus);
        QFETCH(int, unitStatus);
        QFETCH(QString, title);
        Page p(backend);
        QVERIFY(p.open());
        p.dialogs.answer(yes ? Dialogs::Answer::Yes : Dialogs::Answer::No);
        if (choice == QLatin1String("remove")) {
            QVERIFY(p.grid->moveTo(0, 0));
            p.screen->Delete_OfferOne();
            QCOMPARE(p.intOf(QStringLiteral("SELECT COUNT(*) FROM [Offer] WHERE [ID] = ?;"), {p.first}), 0);
            QCOMPARE(p.screen->record().OffersMade, 1);
            // The remaining offer moves into the first column.
            QCOMPARE(p.grid->cellText(2, 0), QStringLiteral("102"));
        } else {
            QVERIFY(p.choose(0, choice));
            QCOMPARE(p.dialogs.titles(), QStringList{title});
            QCOMPARE(p.intOf(QStringLiteral("SELECT [Status] FROM [Offer] WHERE [ID] = ?;"), {p.first}), offerStatus);
            QCOMPARE(p.grid->cellText(3, 0), offerStatusText(offerStatus));
        }
        QCOMPARE(p.intOf(QStringLiteral("SELECT [Status] FROM [Unit] WHERE [ID] = ?;"), {p.unit101}), unitStatus);
        QCOMPARE(p.intOf(QStringLiteral("SELECT COUNT(*) FROM [Tenant];"), {}), 0);
    }
};

TENMORA_TEST(TestApplicantOffers)
#include "tst_ApplicantOffers.moc"
