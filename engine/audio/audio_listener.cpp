#include "engine/audio/audio_listener.h"

#include <algorithm>
#include <vector>

#include "engine/scene/object.h"

namespace eng {
namespace {
std::vector<AudioListener*>& attachedListeners() {
  static std::vector<AudioListener*> listeners;
  return listeners;
}
}  // namespace

AudioListener* AudioListener::of(const Scene& scene) {
  for (AudioListener* l : attachedListeners())
    if (&l->gameObject().scene() == &scene && l->isActiveAndEnabled()) return l;
  return nullptr;
}

void AudioListener::onAttach() { attachedListeners().push_back(this); }

void AudioListener::onDetach() {
  auto& list = attachedListeners();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

}  // namespace eng
