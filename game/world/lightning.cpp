#include "game/world/lightning.h"

#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/scene/object.h"

namespace game {

void Lightning::fields(eng::FieldVisitor& v) {
  v("offMin", offMin);
  v("offMax", offMax);
  v("onMin", onMin);
  v("onMax", onMax);
  v("lightning", lightning);
  v("Thunder", Thunder);
}

void Lightning::onEnable() { loop_ = startRoutine(flashes().named("Lightning")); }

// Disabling keeps a behaviour's routines: the loop stops here so that the
// next enable starts one loop, not a second.
void Lightning::onDisable() { stopRoutine(loop_); }

eng::Routine Lightning::flashes() {
  eng::Random& random = eng::gameRandom();
  for (;;) {
    co_await eng::seconds(random.range(offMin, offMax));
    if (eng::SceneObject* flash = lightning.get()) flash->setActive(true);
    co_await eng::seconds(random.range(0.25f, 2.0f));
    if (!Thunder.empty())
      if (auto* source = gameObject().getComponent<eng::AudioSource>())
        source->playOneShot(Thunder[random.index(Thunder.size())]);
    co_await eng::seconds(random.range(onMin, onMax));
    if (eng::SceneObject* flash = lightning.get()) flash->setActive(false);
  }
}

}  // namespace game
