#pragma once

#include <QObject>
#include <QString>

// The company setup library's one public class: registers and removes companies on this
// workstation. It keeps no state; each method shows its dialog modally and returns when
// every dialog it opened has closed.
class Setup : public QObject
{
    Q_OBJECT
public:
    explicit Setup(QObject *parent = nullptr);

    // The password change dialog for a user of an accounting company.
    void Change_Password(bool &pWinXP, QString &pDatabase, QString &pUser);

    // With a company registered (pConfigured: "ConfiguredCompany" read as a Boolean) the
    // company-setup sign-in comes first; the wizard follows a successful one, or opens at
    // once when no company is registered. Answers the company ID of the last company added
    // that is still registered when the wizard closes, so the caller can offer it; empty
    // when none was added.
    QString Database_Setup(bool &pWinXP, bool &pConfigured);

    // The company slot (1 to 5) holding the accounting company, 0 when none does.
    static int slotOfCompany(const QString &companyId);
};
