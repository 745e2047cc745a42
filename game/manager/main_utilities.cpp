// Small services of the manager: sounds on its audio source, money props,
// the street and room lights and the menu character's animation state.
#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/light.h"
#include "engine/scene/object.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"

namespace game {

// The cast checks nothing, so audioSource must hold either an AudioSource or nothing; with nothing
// there the sound is dropped silently.
void Main::playSound(const std::string& au) {
  if (auto* source = static_cast<eng::AudioSource*>(audioSource.get())) source->playOneShot(au);
}

void Main::playBGM(const std::string& au) {
  auto* source = static_cast<eng::AudioSource*>(audioSource.get());
  if (!source) return;
  source->setClip(au);
  source->loop = true;
  source->play();
}

void Main::dropCoin(float value, eng::Vector3 pos) {
  eng::Random& random = eng::gameRandom();
  // The three offsets are drawn before the template check, so the shared generator advances by
  // three draws even when no prop appears.
  const float x = random.range(-0.5f, 0.5f);
  const float y = random.range(1.0f, 2.0f);
  const float z = random.range(-0.5f, 0.5f);
  // The bounds are inclusive: 50 takes template 39, 50.5 and 90 take 40, and anything above 90
  // takes 41.
  const std::size_t prop = value <= 50 ? 39 : value <= 90 ? 40 : 41;
  if (prop >= gameItems.size()) {
    eng::logWarning("dropCoin: no money template " + std::to_string(prop));
    return;
  }
  instantiateNamed(gameItems[prop], pos + eng::Vector3{x, y, z}, eng::Quaternion::identity());
}

void Main::LightOn() {
  // A call at quality 0 leaves LightFlag as it was, so lights that are already on can still be put
  // out by LightOff.
  if (env1.quality == 0 || LightFlag) return;
  LightFlag = true;
  for (const eng::ObjectRef& o : lights)
    if (auto* light = componentAt<eng::Light>(o.get())) {
      light->enabled = true;
      light->intensity = 4;
      light->range = 7;
    }
}

void Main::LightOff() {
  if (!LightFlag) return;
  LightFlag = false;
  for (const eng::ObjectRef& o : lights)
    if (auto* light = componentAt<eng::Light>(o.get())) {
      // Intensity and range are cleared along with the enabled flag, which is why LightOn has to
      // write all three back.
      light->intensity = 0;
      light->range = 0;
      light->enabled = false;
    }
}

bool Main::isAnime(const std::string& name) {
  Character* menuCharacter = cc.get();
  auto* animator = menuCharacter ? componentAt<eng::Animator>(menuCharacter->anim.get()) : nullptr;
  // Only layer 0 is asked. A missing character or animator gives false, the same answer as a
  // different state.
  return animator && animator->getCurrentState(0).isName(name);
}

}  // namespace game
