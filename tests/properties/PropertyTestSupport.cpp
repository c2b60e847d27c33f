/*
 * Builds the context that screens under test run with, and drives their fields through focus, key
 * and activation events so that the screens' own handlers respond.
 */
#include "tests/properties/PropertyTestSupport.h"

#include "program/rules/modAccpac.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace proptest {

properties::ScreenContext context(data::Connection &connection, qint32 provinceId)
{
    properties::ScreenContext c;
    // Only the address is kept, so the connection must outlive the context.
    c.connection = &connection;
    c.login = QStringLiteral("ADMIN");
    c.dateFormat = 4;
    c.provinceId = provinceId;
    c.gOption = 0;
    c.checkAccount = [](QString &account, QString &description) { return Check_GLAccount(account, description); };
    c.accountDescription = [](const QString &account) { return Return_GLAccountDesc(account); };
    return c;
}

void type(QWidget *field, const QString &text)
{
    field->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    if (auto *edit = qobject_cast<QLineEdit *>(field)) {
        edit->selectAll();
        // Typing an empty text sends no keys, so Delete removes the selected content instead.
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
    }
    if (!text.isEmpty())
        QTest::keyClicks(field, text);
}

void choose(QWidget *widget, qint32 id)
{
    auto *combo = qobject_cast<QComboBox *>(widget);
    const int index = combo->findData(id);
    combo->setCurrentIndex(index);
    // setCurrentIndex() does not emit activated(), which Qt reserves for user choices, so it is
    // raised by hand.
    Q_EMIT combo->activated(index);
}

}
