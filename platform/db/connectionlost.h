#pragma once
// The client lost the server in the middle of a statement (a dropped link, a frozen server past
// the read time-out): whether the statement ran is unknown. After a statement that commits, the
// caller connects again and looks for what the unit wrote before telling the user anything.

namespace platform {

inline bool isConnectionLost(int nativeCode)
{
    return nativeCode == 2006 || nativeCode == 2013 || nativeCode == 2055;
}

} // namespace platform
