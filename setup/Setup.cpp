#include "setup/Setup.h"

#include "setup/CompanySlots.h"
#include "setup/frmAdmin.h"
#include "setup/frmPassword.h"
#include "setup/frmSetup.h"
#include "setup/modDBSetup.h"


Setup::Setup(QObject *parent) : QObject(parent) {}

int Setup::slotOfCompany(const QString &companyId)
{
    const QString wanted = companyId.trimmed();
    if (wanted.isEmpty())
        return 0;
    CompanySlots slots;
    slots.Load_CompanySlots();
    for (const CompanySlots::Company &company : slots.companies()) {
        if (company.companyId.trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return company.slot;
    }
    return 0;
}

void Setup::Change_Password(bool &pWinXP, QString &pDatabase, QString &pUser)
{
    m_blnXPStyle = pWinXP;
    frmPassword dialog(pDatabase, pUser, slotOfCompany(pDatabase));
    dialog.exec();
}

void Setup::Database_Setup(bool &pWinXP, bool &pConfigured)
{
    m_blnXPStyle = pWinXP;
    if (pConfigured) {
        frmAdmin signIn;
        if (signIn.exec() != QDialog::Accepted)
            return;
    }
    // Each call starts a fresh wizard with the company list read anew.
    frmSetup wizard(pConfigured);
    wizard.exec();
}
