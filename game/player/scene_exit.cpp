/*
 * Turns an escape key press into a scene load request to the engine.
 */
#include "game/player/scene_exit.h"

#include "engine/app/engine.h"
#include "engine/input/input.h"

namespace game {

void SceneExit::onFrame() {
  if (eng::input().getKeyDown("escape")) eng::Engine::current().requestSceneLoad(kMenuScene);
}

}  // namespace game
