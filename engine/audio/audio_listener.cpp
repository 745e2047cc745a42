/*
 * Keeps attached listeners in their scene's list, from which of() picks the first usable one.
 */
#include "engine/audio/audio_listener.h"

#include "engine/scene/object.h"
#include "engine/scene/scene.h"

namespace eng {

AudioListener* AudioListener::of(const Scene& scene) {
  for (const auto& e : scene.componentList<AudioListener>().entries())
    if (AudioListener* l = e.item; l && l->isActiveAndEnabled()) return l;
  return nullptr;
}

// listSlot_ links the two calls: remove() needs the slot that add() was given.
void AudioListener::onAttach() { gameObject().scene().componentList<AudioListener>().add(this, listSlot_); }
void AudioListener::onDetach() { gameObject().scene().componentList<AudioListener>().remove(listSlot_); }

}  // namespace eng
