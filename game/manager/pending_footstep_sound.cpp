/*
 * Starts and stops a looping clip on audioSource2, apart from the source that playBGM uses; both
 * calls do nothing when it holds no AudioSource.
 */
#include "engine/audio/audio_source.h"
#include "game/manager/main.h"

namespace game {

void Main::stopSound2() {
  if (auto* source = dynamic_cast<eng::AudioSource*>(audioSource2.get())) source->stop();
}

void Main::playSoundLoop2(const std::string& clip) {
  auto* source = dynamic_cast<eng::AudioSource*>(audioSource2.get());
  if (!source) return;
  source->setClip(clip);
  source->loop = true;
  source->play();
}

}  // namespace game
