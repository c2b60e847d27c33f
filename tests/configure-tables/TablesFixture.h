#pragma once

#include "platform/data/Connection.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestEnvironment.h"

#include <QLineEdit>
#include <QTest>
#include <QWidget>

// A fresh company database, private settings and a scripted user at every box.
struct TablesFixture
{
    explicit TablesFixture(const QString &backend = QStringLiteral("sqlite")) : database(backend) {}

    TestEnvironment environment;
    TestDatabase database;
    ScriptedDialogs dialogs;

    data::Connection &connection() { return database.connection(); }

    QVariant value(const QString &sql, const QVariantList &parameters = {})
    {
        data::Recordset rows = database.connection().query(sql, parameters);
        return rows.isEmpty() ? QVariant() : rows.field(0).value();
    }
    bool run(const QString &sql, const QVariantList &parameters = {})
    {
        return database.connection().execute(sql, parameters, nullptr);
    }
};

template <typename T>
T *child(QWidget &parent, const QString &name)
{
    return parent.findChild<T *>(name);
}

// Types into a box the way a user does: focus first, then the keys.
inline void typeInto(QLineEdit *box, const QString &text)
{
    box->setFocus();
    QTest::keyClicks(box, text);
}
