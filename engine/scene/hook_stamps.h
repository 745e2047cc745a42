#pragma once
// Stamps of who may hear a hook, so that a service looks again at its
// listeners only when one may have come:
//   contactHookStamp()   grows whenever a behaviour whose type overrides a
//                        contact hook (Behaviour::contactHooks) is attached
//                        to an object (the physics service);
//   willDrawHookStamp()  grows whenever a behaviour that hears onWillDraw
//                        (Behaviour::hearsWillDraw) is attached (the render
//                        service).
#include <cstdint>

namespace eng {

std::uint64_t contactHookStamp();
std::uint64_t willDrawHookStamp();

}  // namespace eng
