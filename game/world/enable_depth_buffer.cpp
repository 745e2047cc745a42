/*
 * Sets the depth bit in the camera's texture mode once at start; an object without a camera is
 * left alone.
 */
#include "game/world/enable_depth_buffer.h"

#include "engine/render/camera.h"
#include "engine/scene/object.h"

namespace game {

void EnableDepthBuffer::onStart() {
  if (!enable) return;
  if (auto* camera = gameObject().getComponent<eng::Camera>()) camera->depthTextureMode |= eng::Camera::kDepthTextureDepth;
}

}  // namespace game
