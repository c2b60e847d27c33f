#pragma once

// The shared helpers every screen reaches for, in one include.
#include "common/CurrentError.h"
#include "common/DateLiterals.h"
#include "common/DateText.h"
#include "common/DisplayHelpers.h"
#include "common/EntryLists.h"
#include "common/Messengers.h"
#include "common/OptionLists.h"
#include "common/RecordChecks.h"
#include "platform/ui/FormLayout.h"
