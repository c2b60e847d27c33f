#pragma once

#include <QString>
#include <optional>

// Replaces g_rsDefaults with the company Defaults row as it is now.
void Get_Defaults();

// The accounting method of the defaults copy: -1 while none is chosen; nothing when the
// copy holds no row.
std::optional<int> Defaults_AccMethod();

// Stores the rate as the company's imputed rate and reloads the defaults copy.
bool Save_ImputedRate(double rate);
