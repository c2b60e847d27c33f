#pragma once

#include "configure/modGlobal.h"
#include "platform/data/Connection.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestEnvironment.h"

#include <QStringList>

// A company database and scripted boxes, handed to the library as a Configure method would.
struct ConfigureFixture
{
    TestEnvironment environment;
    TestDatabase database;
    ScriptedDialogs dialogs;

    explicit ConfigureFixture(const QString &backend = QStringLiteral("sqlite")) : database(backend)
    {
        m_cnnDatabase = &database.connection();
        m_objSession = nullptr;
        m_blnXPStyle = false;
    }
    ~ConfigureFixture()
    {
        m_cnnDatabase = nullptr;
        m_objSession = nullptr;
        m_rsDefaults = data::Recordset();
        m_rsDeductibles = data::Recordset();
        m_rsRevAccounts = data::Recordset();
    }

    bool run(const QString &sql, const QVariantList &parameters = {})
    {
        return database.connection().execute(sql, parameters, nullptr);
    }

    QVariant defaultsValue(const QString &column)
    {
        data::Recordset row = database.connection().query(
            QStringLiteral("SELECT [%1] FROM [Defaults] WHERE [ID] = 1").arg(column));
        row.moveFirst();
        return row.field(0).value();
    }
};

#include <QApplication>
#include <QTimer>
#include <functional>

// Acts on the next modal dialog a Configure method opens, then closes it; its timer dies with
// the test's scope, so a dialog that never opens leaves nothing behind.
class ModalCloser
{
public:
    explicit ModalCloser(std::function<void(QWidget *)> act = {}) : m_act(std::move(act))
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                shown = modal->objectName();
                if (m_act)
                    m_act(modal);
                modal->close();
            }
        });
        m_timer.start(0);
    }
    QString shown;

private:
    std::function<void(QWidget *)> m_act;
    QTimer m_timer;
};
