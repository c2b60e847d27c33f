#include "configure/modGlobal.h"

data::Connection *m_cnnDatabase = nullptr;
accounting::xapiSession *m_objSession = nullptr;
bool m_blnXPStyle = false;

data::Recordset m_rsDefaults;
data::Recordset m_rsDeductibles;
data::Recordset m_rsRevAccounts;

QList<ScaleEntry> m_arrODSPScale;
QList<ScaleEntry> m_arrOWSingleScale;
QList<ScaleEntry> m_arrOWOtherScale;
