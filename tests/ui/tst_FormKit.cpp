#include "platform/ui/FormKit.h"
#include "tests/support/TestRegistry.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class TestFormKit : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void captionReachesItsFieldByItsKey()
    {
        QWidget window;
        QFormLayout *form = FormKit::newForm(&window);
        auto *field = new QLineEdit;
        QLabel *caption = FormKit::addRow(*form, QStringLiteral("&Login"), field, QStringLiteral("lblLogin"));
        QCOMPARE(caption->objectName(), QStringLiteral("lblLogin"));
        QCOMPARE(caption->buddy(), field);
        QCOMPARE(form->rowCount(), 1);
    }

    void buttonRowKeepsOrderAndPushesToTheRight()
    {
        QPushButton ok(QStringLiteral("OK")), cancel(QStringLiteral("Cancel"));
        QHBoxLayout *row = FormKit::buttonRow({&ok, &cancel});
        QVERIFY(row->itemAt(0)->spacerItem());
        QCOMPARE(row->itemAt(1)->widget(), &ok);
        QCOMPARE(row->itemAt(2)->widget(), &cancel);
        delete row;
    }

    void minimumWidthGrowsWithTheFont()
    {
        QLineEdit field;
        FormKit::setMinimumChars(&field, 20);
        const int normal = field.minimumWidth();
        QFont larger = field.font();
        larger.setPointSizeF(larger.pointSizeF() * 1.5);
        field.setFont(larger);
        FormKit::setMinimumChars(&field, 20);
        QVERIFY(field.minimumWidth() > normal);
    }

    void bundledIconsStandInForAMissingTheme()
    {
        QIcon::setThemeName(QStringLiteral("no-such-theme"));
        QVERIFY(!Icons::program().isNull());
        QVERIFY(Icons::themed(QStringLiteral("no-such-icon-anywhere")).isNull());
    }
};

TENMORA_TEST(TestFormKit)
#include "tst_FormKit.moc"
