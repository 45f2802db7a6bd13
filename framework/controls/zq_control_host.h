// The class identifiers the wrappers create their controls by: settings of
// the build (see outside/zqcontrols), here under the program's names.
#pragma once

#include "outside/zq_control_clsids.h"

inline const CLSID& ZQChatControlClsid() { return ZQ_CLSID_CHAT; }
inline const CLSID& ZQAvatarControlClsid() { return ZQ_CLSID_AVATAR; }
inline const CLSID& ZQAdControlClsid() { return ZQ_CLSID_AD; }
