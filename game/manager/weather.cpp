// Dry and wet weather: the effects that surround the player and the snowfall.
#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/render/particle_system.h"
#include "engine/routine/routine.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"

namespace game {

namespace {

constexpr const char* kRainEffect = "Rain Storm Parent Mobile";
constexpr const char* kLightningEffect = "Lightning Parent Mobile";

// The reference is cleared even if its object is already gone, so the slot is empty afterwards in
// either case.
void destroyIfThere(eng::ObjectRef& effect) {
  if (eng::SceneObject* o = effect.get()) o->scene().destroy(o);
  effect = nullptr;
}

// A null holder, or one without a particle system, is passed over silently.
void play(const eng::ObjectRef& holder) {
  if (auto* particles = holder ? holder->getComponent<eng::ParticleSystem>() : nullptr) particles->play();
}

// Each reason an effect could not be shown is logged the first time only:
// the weather timer asks again every period.
void reportOnce(std::vector<std::string>& reported, const std::string& reason) {
  if (std::find(reported.begin(), reported.end(), reason) != reported.end()) return;
  reported.push_back(reason);
  eng::logWarning("weather: " + reason + "; the weather changes without its effect");
}

// The template as a child of the player's body, its "(Clone)" taken off.
eng::SceneObject* underPlayer(eng::SceneObject* body, std::vector<std::string>& reported,
                              const std::string& effect) {
  if (!body) {
    reportOnce(reported, "no player body yet");
    return nullptr;
  }
  if (!body->scene().templateExists(effect)) {
    reportOnce(reported, "no effect template \"" + effect + "\"");
    return nullptr;
  }
  eng::SceneObject* o = body->scene().instantiate(effect, &body->transform());
  if (o) o->setName(withoutClone(o->name()));
  return o;
}

}  // namespace

// Both old effects are destroyed before the new one is tried. If the player's body or the template
// is missing, nullptr comes back and no earlier effect is left showing.
eng::SceneObject* Main::showWeatherEffect(const std::string& effect, const std::string& inner,
                                          const std::string& outer) {
  destroyIfThere(whether1);
  destroyIfThere(whether2);
  eng::SceneObject* shown = underPlayer(rosterBody(playerNo), weatherMissing, effect);
  if (!shown) return nullptr;
  whether1 = shown;
  RainInner = FindDeep2(shown, inner);
  RainOuter = FindDeep2(shown, outer);
  play(RainInner);
  play(RainOuter);
  return shown;
}

// Leaves the snow amount as it is; Rainny is where it goes back to zero.
void Main::Sunny() {
  whether = 0;
  destroyIfThere(whether1);
  destroyIfThere(whether2);
}

void Main::Rainny() {
  setSnow(0);
  // Set before the effect is tried, so the weather counts as wet even when nothing can be shown.
  whether = 1;
  showWeatherEffect(kRainEffect, "RainInner", "RainOuter");
}

void Main::ThunderStorm() {
  // Has to come before the lightning: Rainny goes through showWeatherEffect, which destroys
  // whatever whether2 holds.
  Rainny();
  if (eng::SceneObject* lightning = underPlayer(rosterBody(playerNo), weatherMissing, kLightningEffect)) whether2 = lightning;
}

eng::Routine Main::makeSnow() {
  float amount = 0;
  int steps = 0;
  for (;;) {
    co_await eng::seconds(2);
    amount += 0.02f;
    setSnow(amount * 0.6f);
    ++steps;
    if (amount >= 1 || steps >= 50) co_return;
  }
}

}  // namespace game
