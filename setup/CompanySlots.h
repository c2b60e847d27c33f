#pragma once

#include <QList>
#include <QString>

// The workstation's company list: five numbered slots in the machine settings, each pairing
// an accounting company ID with the data source of its database, and the flag
// "ConfiguredCompany". The wizard keeps one of these in step with the settings.
class CompanySlots
{
public:
    static constexpr int SlotCount = 5;

    struct Slot
    {
        QString companyId;
        int number = 0;
    };

    struct Company
    {
        QString companyId;      // as stored
        int slot = 0;
    };

    // Loads the slots; the count is the companies found plus one per registration since.
    void Load_CompanySlots();

    const Slot &slot(int number) const { return m_slots[number - 1]; }
    int companyCount() const { return m_companyCount; }
    bool anyCompany() const;
    // The companies in slot order, for the removal list.
    QList<Company> companies() const;

    // The slot (1 to 5) the machine settings hold the company in, read afresh; 0 when none.
    // Company IDs compare trimmed and without regard to case.
    static int registeredSlot(const QString &companyId);
    // The refusal of a company that is already on the list.
    static QString alreadyRegistered(const QString &companyId);

    // Writes the company into the first free slot. False, with the reason in error(), when
    // the company is already registered, no slot is free or the settings refused a write;
    // the list is then as it was.
    bool Register_CompanyKeys(const QString &companyId, const QString &dataSource);
    // Empties the slot; false, with error(), when the number is not a slot or a write failed.
    bool Remove_Database(int slotNumber);

    const QString &error() const { return m_error; }

    static QString programKey();
    static QString slotKey(int number);

private:
    bool write(const QString &subkey, const QString &valueName, const QString &data);

    Slot m_slots[SlotCount];
    int m_companyCount = 0;
    QString m_error;
};
