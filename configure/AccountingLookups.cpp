#include "configure/AccountingLookups.h"

#include "configure/modGlobal.h"

AccountingCodes configureCodes()
{
    return AccountingCodes(m_objSession, Messengers::configure());
}
