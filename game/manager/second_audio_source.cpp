// The manager's second audio source carries one looping sound at a time (the
// player's footsteps); starting a loop replaces whatever looped before.
#include <string>

#include "engine/audio/audio_source.h"
#include "game/manager/main.h"

namespace game {

namespace {

eng::AudioSource* secondSource(const Main& m) { return dynamic_cast<eng::AudioSource*>(m.audioSource2.get()); }

}  // namespace

void Main::playSoundLoop2(const std::string& au) {
  eng::AudioSource* source = secondSource(*this);
  if (!source) return;
  source->loop = true;
  source->setClip(au);
  source->play();
}

void Main::stopSound2() {
  if (eng::AudioSource* source = secondSource(*this)) source->stop();
}

}  // namespace game
