#pragma once
// The syringe's two looks, from Main::syringeMat: entry 0 empty, entry 1
// filled, drawn on its barrel. A missing entry leaves the look as it is and
// is logged once for each look.
namespace eng {
class SceneObject;
}  // namespace eng

namespace game {

class Main;

void showSyringeLook(const Main& m, eng::SceneObject& syringe, bool filled);

}  // namespace game
