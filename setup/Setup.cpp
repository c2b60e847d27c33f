/*
 * Opens the setup dialogs in order and hands back their outcome: the password dialog gets the
 * company's slot, looked up afresh, and the wizard is reached through a sign-in once a company is
 * configured.
 */
#include "setup/Setup.h"

#include "setup/CompanySlots.h"
#include "setup/frmAdmin.h"
#include "setup/frmPassword.h"
#include "setup/frmSetup.h"
#include "setup/modDBSetup.h"


Setup::Setup(QObject *parent) : QObject(parent) {}

int Setup::slotOfCompany(const QString &companyId)
{
    return CompanySlots::registeredSlot(companyId);
}

void Setup::Change_Password(bool &pWinXP, QString &pDatabase, QString &pUser)
{
    m_blnXPStyle = pWinXP;
    frmPassword dialog(pDatabase, pUser, slotOfCompany(pDatabase));
    dialog.exec();
}

QString Setup::Database_Setup(bool &pWinXP, bool &pConfigured)
{
    m_blnXPStyle = pWinXP;
    if (pConfigured) {
        frmAdmin signIn;
        // A cancelled sign-in answers the same empty text as a wizard that added no company.
        if (signIn.exec() != QDialog::Accepted)
            return QString();
    }
    // Each call starts a fresh wizard with the company list read anew.
    frmSetup wizard(pConfigured);
    wizard.exec();
    return wizard.addedCompany();
}
