#pragma once

// Adds a RentsDone row for every active accounting fiscal year above the latest year the
// table holds. A year another workstation added meanwhile is left as it is.
void Check_RentsDoneFiscalYears();
