#pragma once
// `test2`: puts a model straight into a pose of the character test scene:
// named "f02_h_tomoka" it kisses, named "f02_h_ragdoll" it hugs. It switches
// the model to animated form first. Nothing in the game uses it.
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace eng {
class Animator;
}

namespace game::Tavinel {

class test2 : public eng::Behaviour {
 public:
  eng::Ref<eng::Animator> anim;
  float ragDrag = 1;  // the drag of every ragdoll body

  void fields(eng::FieldVisitor& v) override;
  void onStart() override;

  // The first active object of self's hierarchy named `name`; otherwise the
  // log line "FindDeep fail :" + name and nullptr.
  static eng::SceneObject* FindDeep(eng::SceneObject* self, const std::string& name);
  // true: animated form (bodies kinematic); flag2 true: colliders are triggers.
  void restoreRagDoll(bool flag, bool flag2);
  // One limb found under the own object, or under `pa`.
  void ResetSpring(const std::string& name, bool flag, bool flag2);
  void ResetSpring(const std::string& name, eng::SceneObject* pa, bool flag, bool flag2);
};

}  // namespace game::Tavinel
