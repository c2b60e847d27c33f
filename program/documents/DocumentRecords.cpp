/*
 * Hands rent numbering unchanged to tenancyrent, so the format is decided there.
 */
#include "program/documents/DocumentRecords.h"

#include "common/StoredRents.h"

namespace documents {

QString RentNumber(const QString &tenantNumber, const QDate &month, int place)
{
    return tenancyrent::rentNumber(tenantNumber, month, place);
}

}
