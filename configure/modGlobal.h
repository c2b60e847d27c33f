#pragma once

#include "common/RentTables.h"
#include "platform/data/Recordset.h"
#include "platform/types/Currency.h"

#include <QList>
#include <QString>

namespace accounting { class xapiSession; }
namespace data { class Connection; }

// Kept in a namespace of its own: the program and other libraries have routines and
// globals of the same names.
namespace modConfigure {

// What the library keeps between calls: each Configure method stores the caller's connection,
// visual-style flag and (Show_Defaults, Show_ConnectInfo) accounting session here, and the
// dialogs and shared routines read them. None of them is owned by the library.
extern data::Connection *m_cnnDatabase;
extern accounting::xapiSession *m_objSession;
extern bool m_blnXPStyle;

// The Defaults dialog's working copy of the one Defaults row, the marital statuses of the
// single deduction and each charge type's revenue account; reopened by every Show_Defaults.
extern data::Recordset m_rsDefaults;
extern data::Recordset m_rsDeductibles;
extern data::Recordset m_rsRevAccounts;

extern RentScale m_arrODSPScale;
extern RentScale m_arrOWSingleScale;
extern RentScale m_arrOWOtherScale;

}

using namespace modConfigure;
