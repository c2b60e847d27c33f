/*
 * Checks the Dialogs functions in two ways. With a ScriptedDialogs object alive, requests are
 * answered from a prepared queue and recorded, so no one has to click. The screen test creates
 * none, so longMessage opens a real modal window, which a timer callback inspects and answers
 * while the call is still blocking. What the callback saw is kept in locals and checked after the
 * call returns.
 */
#include "common/DialogService.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestRegistry.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

namespace {

// A line for each of 120 tenancies, as a rent run names those it cannot charge.
QString manyLines()
{
    QStringList lines;
    // The number is padded to four digits with zeros, so the lines run from T0001 to T0120.
    for (int n = 1; n <= 120; ++n)
        lines << QStringLiteral("No rent in force for T%1 Ada Okafor on 04/01/2026").arg(n, 4, 10, QLatin1Char('0'));
    return lines.join(QStringLiteral("\r\n"));
}

}

class TestDialogService : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void scriptedAnswersAreReturnedInOrder()
    {
        ScriptedDialogs dialogs;
        // Answers are queued before the calls that use them and are taken first in, first out: No
        // for "Save?", Cancel for "Again?".
        dialogs.answer(Dialogs::Answer::No);
        dialogs.answer(Dialogs::Answer::Cancel);
        QCOMPARE(Dialogs::message("Save?", Dialogs::Buttons::YesNoCancel, Dialogs::Icon::Question, "Save"),
                 Dialogs::Answer::No);
        QCOMPARE(Dialogs::message("Again?", Dialogs::Buttons::YesNoCancel, Dialogs::Icon::Question, "Save"),
                 Dialogs::Answer::Cancel);
        QCOMPARE(dialogs.count(), 2);
        QCOMPARE(dialogs.last().text, QStringLiteral("Again?"));
        QCOMPARE(dialogs.last().icon, Dialogs::Icon::Question);
    }

    void inputBoxGivesTypedTextOrNothingWhenCancelled()
    {
        ScriptedDialogs dialogs;
        dialogs.type("4.5");
        // Typed text and cancellations are used up in the order they were queued, so the second
        // input call is the cancelled one.
        dialogs.cancelInput();
        QCOMPARE(Dialogs::input("Rate:", "Imputed Rate"), std::optional<QString>("4.5"));
        // Cancelling gives nullopt, which does not compare equal to an empty typed string.
        QCOMPARE(Dialogs::input("Rate:", "Imputed Rate"), std::nullopt);
        QCOMPARE(dialogs.shown().first().kind, Dialogs::Request::Input);
    }

    // Without a responder the long message is a window of its own: it fits the screen, its
    // lines scroll and can be selected and copied whole, and it is answered like a box.
    void longMessageFitsTheScreenAndIsCopied_data()
    {
        // The enum values travel through the table as int and are cast back where they are used.
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("answer");
        QTest::newRow("Enter answers OK") << int(Dialogs::Buttons::Ok) << int(Qt::Key_Return) << int(Dialogs::Answer::Ok);
        // With OK as the sole button, Escape has no Cancel to choose and must still answer OK.
        QTest::newRow("Escape answers OK") << int(Dialogs::Buttons::Ok) << int(Qt::Key_Escape) << int(Dialogs::Answer::Ok);
        QTest::newRow("Escape answers Cancel") << int(Dialogs::Buttons::OkCancel) << int(Qt::Key_Escape)
                                               << int(Dialogs::Answer::Cancel);
    }
    void longMessageFitsTheScreenAndIsCopied()
    {
        QFETCH(int, buttons);
        QFETCH(int, key);
        QFETCH(int, answer);
        const QString text = manyLines();
        // The callback fills these by reference. They outlive it because longMessage does not
        // return to this function until the window is closed.
        QRect frame;
        QRect room;
        QString title;
        bool scrolls = false;
        QString copied;
        // Queued before the window exists, the callback runs once the event loop inside
        // longMessage starts. A failing QVERIFY in it leaves the lambda alone, not the test, and
        // the window then stays open until the fallback closes it.
        QTimer::singleShot(0, [&] {
            QWidget *box = QApplication::activeModalWidget();
            QVERIFY(box);
            // Geometry and scroll bar visibility are not settled until the window is really on the
            // screen.
            QVERIFY(QTest::qWaitForWindowExposed(box));
            frame = box->frameGeometry();
            room = box->screen()->availableGeometry();
            title = box->windowTitle();
            auto *pane = box->findChild<QPlainTextEdit *>();
            QVERIFY(pane);
            scrolls = pane->verticalScrollBar()->isVisible() && pane->verticalScrollBar()->maximum() > 0;
            // Cleared first, so text left from an earlier row cannot pass for a successful copy.
            QApplication::clipboard()->clear();
            pane->setFocus();
            QTest::keyClick(pane, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(pane, Qt::Key_C, Qt::ControlModifier);
            copied = QApplication::clipboard()->text();
            // The answer is given from the box's buttons, wherever the focus is.
            QTest::keyClick(pane, Qt::Key_Tab);
            // The focus widget is looked up after Tab has moved the focus, so the key does not go
            // to the text pane.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        });
        // If the key does not close the window, this closes it after 10 seconds, so the test can
        // fail instead of hanging. Being a local, the timer is gone when the row ends and cannot
        // close a later row's window.
        QTimer fallback;
        fallback.setSingleShot(true);
        QObject::connect(&fallback, &QTimer::timeout, [] {
            if (QWidget *box = QApplication::activeModalWidget())
                box->close();
        });
        fallback.start(10000);
        const Dialogs::Answer given = Dialogs::longMessage(text, Dialogs::Buttons(buttons), Dialogs::Icon::Exclamation,
                                                           QStringLiteral("No Rent In Force"));
        QCOMPARE(title, QStringLiteral("No Rent In Force"));
        QVERIFY2(room.contains(frame), qPrintable(QStringLiteral("%1x%2 on %3x%4").arg(frame.width()).arg(frame.height())
                                                      .arg(room.width()).arg(room.height())));
        QVERIFY(scrolls);
        // The pane gives its line ends back as \n, so the \r\n of the source text is converted in
        // a copy before comparing.
        QCOMPARE(copied, QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        QCOMPARE(int(given), answer);
    }

    // A test's responder reads the long message as any box, and knows that it scrolls.
    void longMessageIsReadAndAnsweredByTheResponder()
    {
        ScriptedDialogs dialogs;
        dialogs.answer(Dialogs::Answer::Cancel);
        QCOMPARE(Dialogs::longMessage(manyLines(), Dialogs::Buttons::OkCancel, Dialogs::Icon::Exclamation,
                                      QStringLiteral("No Rent In Force")),
                 Dialogs::Answer::Cancel);
        // A single title shows that the long message made one request, not one for each line or
        // page.
        QCOMPARE(dialogs.titles(), QStringList{QStringLiteral("No Rent In Force")});
        QCOMPARE(dialogs.last().text, manyLines());
        QVERIFY(dialogs.last().scrolls);
        // An ordinary message follows to show that the scrolls mark belongs to each request and is
        // not carried over from the long one.
        Dialogs::message(QStringLiteral("Saved."), Dialogs::Buttons::Ok, Dialogs::Icon::Information, QStringLiteral("Save"));
        QVERIFY(!dialogs.last().scrolls);
    }
};

TENMORA_TEST(TestDialogService)
#include "tst_DialogService.moc"
