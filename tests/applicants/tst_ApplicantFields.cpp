/*
 * Checks how text typed into the applicant screen turns into values of its record. The parsers are
 * tried alone first; then Shown puts a stored applicant on a real screen, text is typed, and
 * moving the focus away makes the screen either take the value or explain the refusal in a box.
 * ScriptedDialogs records those boxes, so the tests can tell a silent success from an explained
 * refusal. The last tests cover the pop-up calendar and the copying of fields on a page change.
 */
#include "tests/applicants/ApplicantTestSupport.h"
#include "tests/properties/PropertyTestSupport.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"

#include "program/applicants/ApplicantScreenRules.h"
#include "program/applicants/frmApplicant.h"

#include "common/DisplayHelpers.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

using namespace applicants;
using namespace appltest;

namespace {

// A stored applicant on the screen, its Opening page reachable.
struct Shown
{
    // A stored applicant's date received is shown as a label unless editDateTime is on, and the
    // refusal tests have to type into its box.
    static ApplicantContext mapped(data::Connection &connection)
    {
        ApplicantContext c = appltest::context(connection);
        c.mapping = true;
        c.editDateTime = true;
        return c;
    }

    // The screen is built before the body runs, so it starts on an empty database and the rows
    // follow.
    Shown() : screen(mapped(db.connection()))
    {
        id = addApplicant(db.connection(), QStringLiteral("A0001"), QStringLiteral("Smith"), QStringLiteral("Ann"));
        // No WHERE is needed, as the applicant just added has the one contact in the database. The
        // address gives the e-mail tests a stored value to keep or to clear.
        db.connection().execute(QStringLiteral("UPDATE [Contact] SET [Email]='ann@example.org';"));
        // The tree was read before the applicant existed, so it is read again before that
        // applicant is opened.
        screen.Get_TreeviewApplicant(0);
        screen.show();
        (void)QTest::qWaitForWindowActive(&screen);
        screen.Get_AplicantInfo(id);
    }

    // Types into a field and leaves it for the last name box, as a user tabs on.
    void typeAndLeave(const QString &field, const QString &text)
    {
        QString next = QStringLiteral("txtLastName");
        // The balance box is on page 3 and is left for a box on that same page, because Qt gives
        // no keyboard focus to a widget on a hidden page.
        if (field == QLatin1String("eqeOpenBal")) {
            screen.tabs()->setCurrentIndex(3);
            next = QStringLiteral("eqeCustomer");
        }
        proptest::type(child(screen, field), text);
        child(screen, next)->setFocus();
        // Lets anything queued by the focus change run before the caller looks at the record.
        QApplication::processEvents();
    }

    // The order of these members matters. The database must be open before the screen's context
    // takes its connection, and members are destroyed in reverse, so the screen goes while the
    // database and the dialogs still exist.
    TestDatabase db;
    ScriptedDialogs dialogs;
    int id = 0;
    frmApplicant screen;
};

}

class TestApplicantFields : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // An empty expected text means that the parser must return no value at all.
    void screenRules_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("time");
        QTest::addColumn<QString>("expected");
        QTest::newRow("time pm") << "3:45 PM" << true << "15:45";
        QTest::newRow("time 24h") << "09:05" << true << "09:05";
        QTest::newRow("time out of range") << "25:99 PM" << true << "";
        QTest::newRow("time words") << "noon" << true << "";
        QTest::newRow("date") << "02/28/2005" << false << "2005-02-28";
        // Format 4 reads the month first, so 31 is taken as a month and refused; the parser must
        // not quietly swap it into 31 February's neighbour form or any other date.
        QTest::newRow("day and month swapped") << "31/02/2005" << false << "";
        QTest::newRow("february 31st") << "02/31/2005" << false << "";
        // An empty date counts as a value, not as a refusal: the parser returns 1899-12-31 for it.
        QTest::newRow("empty date") << "" << false << "1899-12-31";
    }
    void screenRules()
    {
        QFETCH(QString, text);
        QFETCH(bool, time);
        QFETCH(QString, expected);
        if (time) {
            const auto parsed = parseEntryTime(text);
            // A refused entry becomes a null QString, which Qt compares equal to the empty text of
            // the row.
            QCOMPARE(parsed ? parsed->toString(QStringLiteral("HH:mm")) : QString(), expected);
        } else {
            const auto parsed = parseEntryDate(text, 4);
            QCOMPARE(parsed ? parsed->toString(Qt::ISODate) : QString(), expected);
        }
    }

    void refusedEntriesAreExplainedAndNotKept_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::newRow("time 25:99 PM") << "eqeAppTime" << "25:99 PM" << "Invalid Time";
        QTest::newRow("date received 31/02/2005") << "eqeAppDate" << "31/02/2005" << "Invalid Date";
        QTest::newRow("birth date 02/31/2005") << "eqeDOB" << "02/31/2005" << "Invalid Date";
        QTest::newRow("status date") << "eqeStatusChange" << "13/13/2013" << "Invalid Date";
        QTest::newRow("e-mail") << "txtEmail" << "ann@" << "Invalid Input";
    }
    void refusedEntriesAreExplainedAndNotKept()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, title);
        Shown s;
        QVERIFY(s.screen.record().ID > 0);
        // This has to be a copy, since record() is read again after the typing and compared with
        // it.
        const ApplicantInfo before = s.screen.record();
        s.typeAndLeave(field, text);
        QCOMPARE(s.dialogs.titles(), QStringList{title});
        // Runs any focus return still in the queue, so that the next check sees the refused field
        // focused again and not the last name box.
        QApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), child(s.screen, field));
        const ApplicantInfo &after = s.screen.record();
        QCOMPARE(after.AppTime, before.AppTime);
        QCOMPARE(after.AppDate, before.AppDate);
        QCOMPARE(after.DOB, before.DOB);
        QCOMPARE(after.StatusChange, before.StatusChange);
        QCOMPARE(after.Email, before.Email);
        // Save keeps the applicant on the screen instead of writing the refused value.
        QVERIFY(!s.screen.qvbSave_Click());
    }

    void acceptedEntriesReachTheRecordOnLeaving_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::newRow("time") << "eqeAppTime" << "3:45 PM";
        QTest::newRow("opening balance") << "eqeOpenBal" << "$1,234.50";
        QTest::newRow("empty e-mail") << "txtEmail" << "";
        QTest::newRow("date of birth") << "eqeDOB" << "07/04/1980";
        QTest::newRow("name with apostrophe") << "txtLastName" << "D'Arcy";
    }
    void acceptedEntriesReachTheRecordOnLeaving()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        Shown s;
        // typeAndLeave moves to the last name box, which would be no move at all for this field,
        // so it is left for the first name instead.
        if (field == QLatin1String("txtLastName")) {
            proptest::type(child(s.screen, field), text);
            child(s.screen, QStringLiteral("txtFirstName"))->setFocus();
        } else {
            s.typeAndLeave(field, text);
        }
        const ApplicantInfo &a = s.screen.record();
        QVERIFY(!child<QCalendarWidget>(s.screen, QStringLiteral("mvwAppl"))->isVisible());
        if (field == QLatin1String("eqeAppTime")) {
            QCOMPARE(a.AppTime, QTime(15, 45));
        } else if (field == QLatin1String("eqeOpenBal")) {
            // The raw amount counts ten-thousandths: 1,234.50 times 10,000 is 12,345,000.
            QCOMPARE(a.OpenBal.raw(), qint64(12345000));
        } else if (field == QLatin1String("txtEmail")) {
            QCOMPARE(a.Email, QString());
        } else if (field == QLatin1String("txtLastName")) {
            QCOMPARE(a.LastName, QStringLiteral("D'Arcy"));
            // The label is last name, comma, first name, space, middle name. Ann has no middle
            // name, so the text ends in the space.
            QCOMPARE(child<QLabel>(s.screen, QStringLiteral("lblApplicant"))->text(), QStringLiteral("D'Arcy, Ann "));
        } else {
            QCOMPARE(a.DOB, QDate(1980, 7, 4));
        }
        QCOMPARE(s.dialogs.count(), 0);
        QVERIFY(s.screen.isChanged());
        QVERIFY(child(s.screen, QStringLiteral("qvbSave"))->isEnabled());
    }

    // QLineEdit::setText is not user typing: it emits no textEdited and clears the modified flag.
    // Leaving the box afterwards must keep the stored Ann in the record and must not mark the
    // screen as changed.
    void aFieldOnlyVisitedIsNotReread()
    {
        Shown s;
        auto *first = child<QLineEdit>(s.screen, QStringLiteral("txtFirstName"));
        first->setFocus();
        first->setText(QStringLiteral("Changed by code"));
        child(s.screen, QStringLiteral("txtLastName"))->setFocus();
        QCOMPARE(s.screen.record().FirstName, QStringLiteral("Ann"));
        QVERIFY(!s.screen.isChanged());
    }

    void theLetterTIsTypedNotTheCalendarKey()
    {
        Shown s;
        QWidget *dob = child(s.screen, QStringLiteral("eqeDOB"));
        dob->setFocus();
        QTest::keyClick(dob, Qt::Key_T);
        QVERIFY(!child<QCalendarWidget>(s.screen, QStringLiteral("mvwAppl"))->isVisible());
    }

    void f5OpensTheCalendarOfADateBox()
    {
        Shown s;
        QWidget *dob = child(s.screen, QStringLiteral("eqeDOB"));
        dob->setFocus();
        QTest::keyClick(dob, Qt::Key_F5);
        auto *calendar = child<QCalendarWidget>(s.screen, QStringLiteral("mvwAppl"));
        QVERIFY(calendar->isVisible());
        // Emitting the signal stands for a mouse click on that day; the calendar must then close
        // and put the day into both the record and the box.
        Q_EMIT calendar->clicked(QDate(1975, 5, 6));
        QVERIFY(!calendar->isVisible());
        QCOMPARE(s.screen.record().DOB, QDate(1975, 5, 6));
        QCOMPARE(child<QLineEdit>(s.screen, QStringLiteral("eqeDOB"))->text(), Display_Date(QVariant(QDate(1975, 5, 6)), 4));
        QVERIFY(s.screen.isChanged());
    }

    // Unlike a move between boxes, a page change copies text that was set without typing. The test
    // builds its own screen because Shown passes no commands hash.
    void leavingGeneralCopiesItsFieldsAndGreysRemoveOffer()
    {
        TestDatabase db;
        QVERIFY(db.isValid());
        ScriptedDialogs dialogs;
        const int id = addApplicant(db.connection(), QStringLiteral("A0001"), QStringLiteral("Smith"), QStringLiteral("Ann"));
        QHash<QString, bool> commands;
        frmApplicant screen(appltest::context(db.connection(), &commands));
        screen.show();
        screen.Get_AplicantInfo(id);
        child<QLineEdit>(screen, QStringLiteral("txtMiddleName"))->setText(QStringLiteral("Marie"));
        // Starts at true because value() also gives false for a name that is not in the hash; the
        // final false then proves that the page change greyed the command.
        commands.insert(QStringLiteral("mnuApplicantSub7"), true);
        screen.tabs()->setCurrentIndex(1);
        QCOMPARE(screen.record().MiddleName, QStringLiteral("Marie"));
        QCOMPARE(child<QLabel>(screen, QStringLiteral("lblApplicant"))->text(), QStringLiteral("Smith, Ann Marie"));
        QCOMPARE(commands.value(QStringLiteral("mnuApplicantSub7")), false);
    }
};

TENMORA_TEST(TestApplicantFields)
#include "tst_ApplicantFields.moc"
