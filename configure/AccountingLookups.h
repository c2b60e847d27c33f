#pragma once

#include "common/AccountingCodes.h"

// The accounting code checks and descriptions over the library's session, with the library's
// own boxes (and its retry of a locked ledger).
AccountingCodes configureCodes();
