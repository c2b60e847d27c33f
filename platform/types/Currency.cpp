#include "platform/types/Currency.h"
