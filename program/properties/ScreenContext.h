#pragma once

#include <QString>
#include <QVariant>
#include <functional>

class QWidget;
namespace data { class Connection; }

namespace properties {

// What the Property and Units screens take from the program: the connection, the user,
// the company options and the finders. Tests give their own.
struct ScreenContext
{
    data::Connection *connection = nullptr;
    QString login;
    bool autoSave = false;
    int dateFormat = 11;
    qint32 provinceId = 0;
    QVariant gOption;
    bool otherAccount1 = false;
    bool otherAccount2 = false;
    QString otherAccount1Name;
    QString otherAccount2Name;

    // The property finder: the chosen property's ID, -1 when none was chosen.
    std::function<qint32(QWidget *parent, int kind)> findProperty;
    // The G/L account finder: the chosen code and description, empty when none.
    std::function<std::pair<QString, QString>(QWidget *parent)> findAccount;
    // Checks an account as typed: true puts the formatted account and " description" in
    // place; false has shown the "Invalid Entry" box.
    std::function<bool(QString &account, QString &description)> checkAccount;
    std::function<QString(const QString &account)> accountDescription;
    // Panel 1 of the main window's status bar.
    std::function<void(const QString &text)> statusText;

    // The program's own: g_cnnDatabase, g_strLogin, g_rsDefaults, the finders and the ledger.
    static ScreenContext fromProgram();
};

}
