#include "common/DialogService.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestRegistry.h"

#include <QTest>

class TestDialogService : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void scriptedAnswersAreReturnedInOrder()
    {
        ScriptedDialogs dialogs;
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
        dialogs.cancelInput();
        QCOMPARE(Dialogs::input("Rate:", "Imputed Rate"), std::optional<QString>("4.5"));
        QCOMPARE(Dialogs::input("Rate:", "Imputed Rate"), std::nullopt);
        QCOMPARE(dialogs.shown().first().kind, Dialogs::Request::Input);
    }
};

TENMORA_TEST(TestDialogService)
#include "tst_DialogService.moc"
