/*
 * Holds the linking library's single ServerModule, constructed on first use.
 */
#include "platform/com/serverobject.h"

namespace platform::com {

ServerModule &ServerModule::instance()
{
    static ServerModule module;
    return module;
}

} // namespace platform::com
