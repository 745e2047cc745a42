#pragma once
// A stamp of who may hear contacts: it grows whenever a behaviour whose type
// overrides a contact hook (Behaviour::contactHooks) is attached to an
// object, so that the physics service looks again at the sides that hear
// contacts only when one may have gained a listener.
#include <cstdint>

namespace eng {

std::uint64_t contactHookStamp();

}  // namespace eng
