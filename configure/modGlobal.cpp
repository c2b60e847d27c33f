/*
 * Defines the state the library shares between calls; the pointers start null, which the routines
 * in modGeneral test for.
 */
#include "configure/modGlobal.h"

namespace modConfigure {

data::Connection *m_cnnDatabase = nullptr;
accounting::xapiSession *m_objSession = nullptr;
bool m_blnXPStyle = false;

data::Recordset m_rsDefaults;
data::Recordset m_rsDeductibles;
data::Recordset m_rsRevAccounts;

RentScale m_arrODSPScale;
RentScale m_arrOWSingleScale;
RentScale m_arrOWOtherScale;

}
