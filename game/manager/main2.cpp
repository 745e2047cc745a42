/*
 * Counts down game time and, when the countdown lapses, sweeps the four seat pools for claims to
 * drop. The start step finds Main and empties the owner lists. The frame step does nothing without
 * Main, then hands each pool with its own release distance to one shared routine, which compares
 * the holder's position with the place's.
 */
#include "game/manager/main2.h"

#include <algorithm>

#include "engine/app/engine.h"
#include "engine/math/vector.h"
#include "engine/scene/object.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene.h"
#include "game/manager/main.h"

namespace game {

void Main2::fields(eng::FieldVisitor& v) {
  v("wayPoints", wayPoints);
  v("libChairs", libChairs);
  v("libChairsOwn", libChairsOwn);
  v("mensToilets", mensToilets);
  v("mensToiletsOwn", mensToiletsOwn);
  v("CouncilChairs", CouncilChairs);
  v("CouncilChairsOwn", CouncilChairsOwn);
  v("SeaChairs", SeaChairs);
  v("SeaChairsOwn", SeaChairsOwn);
  v("timer", timer);
}

void Main2::onStart() {
  if (eng::SceneObject* o = gameObject().scene().find("/Main")) main = o->getComponent<Main>();
  for (std::vector<int>* owners : {&libChairsOwn, &mensToiletsOwn, &CouncilChairsOwn, &SeaChairsOwn})
    std::fill(owners->begin(), owners->end(), -1);
}

void Main2::onFrame() {
  if (!main) return;
  // The frame that takes timer to zero or below still returns, and the next one sweeps. From 0.01
  // with a step of 0.02 it reaches -0.01; the reset to 1 then drops the overshoot.
  if (timer > 0) {
    timer -= eng::engineTime().deltaTime;
    return;
  }
  timer = kCheckEverySeconds;
  releaseAbandoned(libChairs, libChairsOwn, kLibraryReleaseMetres);
  releaseAbandoned(mensToilets, mensToiletsOwn, kRestroomReleaseMetres);
  releaseAbandoned(CouncilChairs, CouncilChairsOwn, kCouncilReleaseMetres);
  releaseAbandoned(SeaChairs, SeaChairsOwn, kBeachReleaseMetres);
}

void Main2::releaseAbandoned(const std::vector<eng::ObjectRef>& places, std::vector<int>& owners,
                             float releaseMetres) {
  const std::size_t count = std::min(places.size(), owners.size());
  for (std::size_t k = 0; k < count; ++k) {
    const int holder = owners[k];
    if (holder < 0) continue;
    const eng::SceneObject* place = places[k].get();
    if (!place) continue;  // nothing to measure against: the claim stands
    const eng::SceneObject* body = Main::rosterBody(holder);
    // The missing body is tested first, so the distance is never taken through a null pointer. The
    // bound is inclusive.
    if (!body || eng::Vector3::distance(body->transform().position(), place->transform().position()) >= releaseMetres)
      owners[k] = -1;
  }
}

void registerMain2(eng::ComponentRegistry& registry) { registry.add<Main2>("Main2"); }

}  // namespace game
