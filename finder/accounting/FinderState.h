#pragma once

namespace accounting { class xapiSession; }

// The library's state of the latest lookup: its session and the caller's visual-style flag.
namespace APFinderGeneral {

extern accounting::xapiSession *g_objSession;
extern bool g_blnXPStyle;

}
