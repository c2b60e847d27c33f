/*
 * Keeps the numbered company slots of the machine settings together with a copy of them in memory.
 * Load_CompanySlots fills the copy and the list methods read it. Registering and removing write
 * the settings first and change the copy once the write that matters has gone through.
 * Registration also rereads the settings, since the copy can be older than they are. A write
 * refused in write() leaves its reason in m_error.
 */
#include "setup/CompanySlots.h"

#include "platform/settings/MachineRegistry.h"
#include "setup/modDBSetup.h"

namespace {

const QString Configured = QStringLiteral("ConfiguredCompany");

QString refusedWrite()
{
    return QStringLiteral("The company list could not be written to %1. Only an administrator can change it.")
        .arg(MachineRegistry::filePath());
}

}

QString CompanySlots::programKey()
{
    return QString::fromLatin1(MachineRegistry::ProgramKey);
}

// Slot 3 has the key ending in "\Database3" and holds values such as "APDB3" and "DSN3".
QString CompanySlots::slotKey(int number)
{
    return programKey() + QStringLiteral("\\Database") + QString::number(number);
}

void CompanySlots::Load_CompanySlots()
{
    m_companyCount = 0;
    for (int n = 1; n <= SlotCount; ++n) {
        Slot &slot = m_slots[n - 1];
        slot.companyId = Registry_GetValue(slotKey(n), QStringLiteral("APDB") + QString::number(n), QString());
        // The slot's own position, whatever its "Number" says: a hand-edited or missing
        // number must never point a removal at another company.
        slot.number = n;
        if (!slot.companyId.trimmed().isEmpty())
            ++m_companyCount;
    }
}

// Loads a list of its own, so the answer is current and no caller's copy changes. "abc " finds
// "ABC" in slot 2 and gives 2; should two slots hold the ID, the lower one is answered.
int CompanySlots::registeredSlot(const QString &companyId)
{
    const QString wanted = companyId.trimmed();
    if (wanted.isEmpty())
        return 0;
    CompanySlots slots;
    slots.Load_CompanySlots();
    for (const Company &company : slots.companies()) {
        if (company.companyId.trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return company.slot;
    }
    return 0;
}

QString CompanySlots::alreadyRegistered(const QString &companyId)
{
    return QStringLiteral("The company '%1' is already registered on this workstation. "
                          "Choose another company or remove this one first.")
        .arg(companyId.trimmed());
}

bool CompanySlots::anyCompany() const
{
    for (const Slot &slot : m_slots) {
        if (!slot.companyId.trimmed().isEmpty())
            return true;
    }
    return false;
}

QList<CompanySlots::Company> CompanySlots::companies() const
{
    QList<Company> list;
    for (const Slot &slot : m_slots) {
        if (!slot.companyId.trimmed().isEmpty())
            list.append({slot.companyId, slot.number});
    }
    return list;
}

bool CompanySlots::write(const QString &subkey, const QString &valueName, const QString &data)
{
    if (Registry_SetValue(subkey, valueName, data))
        return true;
    m_error = refusedWrite();
    return false;
}

bool CompanySlots::Register_CompanyKeys(const QString &companyId, const QString &dataSource)
{
    m_error.clear();
    // A second slot for the same company would list it twice at sign-on.
    if (registeredSlot(companyId) != 0) {
        m_error = alreadyRegistered(companyId);
        return false;
    }
    // Stays 0 until a slot is empty both in the copy and in the settings, which ends the loop. If
    // slot 1 is taken and slot 2 has been filled in the settings since the load, slot 2 is brought
    // into the copy and slot 3 is tried next.
    int n = 0;
    for (int i = 1; i <= SlotCount && n == 0; ++i) {
        if (!m_slots[i - 1].companyId.isEmpty())
            continue;
        // Another workstation's administrator may have taken the slot since it was loaded.
        const QString stored = Registry_GetValue(slotKey(i), QStringLiteral("APDB") + QString::number(i), QString());
        if (stored.isEmpty()) {
            n = i;
            continue;
        }
        m_slots[i - 1].companyId = stored;
        if (!stored.trimmed().isEmpty())
            ++m_companyCount;
    }
    if (n == 0) {
        m_error = QStringLiteral("All %1 company slots of this workstation are in use. Remove a company first.")
                      .arg(SlotCount);
        return false;
    }
    const QString id = companyId.trimmed();
    const QString key = slotKey(n);
    const QString number = QString::number(n);
    // The company ID goes in last, so a refused write never lists a company without its
    // data source, and it is taken back when the flag cannot follow.
    if (!write(key, QStringLiteral("DSN") + number, dataSource.trimmed()) || !write(key, QStringLiteral("Number"), number)
        || !write(key, QStringLiteral("APDB") + number, id))
        return false;
    if (!write(programKey(), Configured, QStringLiteral("True"))) {
        // Emptying the ID is enough to unlist the company; the data source and number left in the
        // slot are overwritten when it is next registered.
        Registry_SetValue(key, QStringLiteral("APDB") + number, QString());
        return false;
    }
    // The copy changes only after all four writes are done, so a refused one adds no company to
    // it.
    m_slots[n - 1] = {id, n};
    ++m_companyCount;
    return true;
}

bool CompanySlots::Remove_Database(int slotNumber)
{
    m_error.clear();
    // The 0 that registeredSlot gives for "none" is refused here too, before it could index the
    // array.
    if (slotNumber < 1 || slotNumber > SlotCount) {
        m_error = QStringLiteral("There is no company slot %1.").arg(slotNumber);
        return false;
    }
    const QString key = slotKey(slotNumber);
    const QString number = QString::number(slotNumber);
    // Emptying the company ID is what takes the company off the list; the rest is tidying.
    if (!write(key, QStringLiteral("APDB") + number, QString()))
        return false;
    // The copy has to be emptied before anyCompany() is asked, or the company just removed would
    // still count and the flag would stay "True".
    m_slots[slotNumber - 1].companyId.clear();
    if (!anyCompany() && !write(programKey(), Configured, QStringLiteral("False")))
        return false;
    if (!write(key, QStringLiteral("XQDB") + number, QString()) || !write(key, QStringLiteral("DSN") + number, QString()))
        return false;
    const QString users = key + QStringLiteral("\\Users");
    // Blanks User, Password and XQPwd 1 to 14, so that a company registered in this slot later
    // does not take over these entries.
    for (int j = 1; j <= 14; ++j) {
        const QString entry = QString::number(j);
        if (!write(users, QStringLiteral("User") + entry, QString())
            || !write(users, QStringLiteral("Password") + entry, QString())
            || !write(users, QStringLiteral("XQPwd") + entry, QString()))
            return false;
    }
    return true;
}
