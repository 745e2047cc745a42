/*
 * Hands the start screen's two choices to the host, one of them also requesting the school scene.
 */
#include "game/services/first.h"

#include <string>

#include "engine/app/engine.h"
#include "engine/host/host.h"

namespace game {

void First::Play() {
  eng::host().call("ShowYS");
  eng::Engine::current().requestSceneLoad(std::string(kScenesByBuildIndex[1]));
}

void First::Zhuxiao() { eng::host().call("CleanPackageData"); }

}  // namespace game
