#pragma once
// AudioListener: the ears of the scene, usually on the main camera. Positioned
// sources are heard from the first enabled listener on an active object; a
// scene without one hears every source flat.
#include "engine/scene/component.h"
#include "engine/scene/component_list.h"

namespace eng {

class Scene;

class AudioListener : public Behaviour {
 public:
  static AudioListener* of(const Scene& scene);

  void onAttach() override;
  void onDetach() override;

 private:
  std::size_t listSlot_ = ComponentListBase::kNotListed;
};

}  // namespace eng
