/*
 * Builds and binds two offscreen framebuffers: a colour picture with depth, and a depth-only map
 * seen along a light's direction. GL objects are made on first use, so construction needs no
 * context but binding and destruction do. The picture's storage follows the requested size, while
 * the map keeps its size and only its matrix and bias change with each begin. After an incomplete
 * framebuffer a target refuses every later call, and the caller must draw without it.
 */
#include "engine/window/gl_targets.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/math/quaternion.h"

namespace eng {
namespace {

// Checks the bound framebuffer; on failure binds framebuffer 0, so that later drawing does not go
// to the broken one.
bool complete(const char* what) {
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status == GL_FRAMEBUFFER_COMPLETE) return true;
  logError(std::string("renderer: the ") + what + " framebuffer is incomplete (status " + std::to_string(status) +
           "); it is not drawn");
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return false;
}

}  // namespace

GlPictureTarget::~GlPictureTarget() {
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteTextures(1, &color_);
  glDeleteRenderbuffers(1, &depth_);
}

bool GlPictureTarget::bind(int width, int height) {
  if (failed_) return false;
  width = std::clamp(width, 1, kMaxSide);
  height = std::clamp(height, 1, kMaxSide);
  if (!framebuffer_) {
    glGenFramebuffers(1, &framebuffer_);
    glGenTextures(1, &color_);
    glGenRenderbuffers(1, &depth_);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  // Storage is reallocated only when the clamped size changes, which also covers the first call.
  if (width != width_ || height != height_) {
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    width_ = width;
    height_ = height;
    if (!complete("picture")) {
      failed_ = true;
      return false;
    }
  }
  return true;
}

GlShadowMap::~GlShadowMap() {
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteTextures(1, &depth_);
}

bool GlShadowMap::begin(const Vector3& viewPosition, const Vector3& viewForward, const Vector3& lightDirection) {
  if (failed_) return false;
  if (!framebuffer_) {
    glGenTextures(1, &depth_);
    glBindTexture(GL_TEXTURE_2D, depth_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kSize, kSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // Linear filtering of a comparison blends four texels' answers: soft edges a texel wide.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    // With no colour attachment, the draw and read buffers must be none for the framebuffer to
    // count as complete in GL 3.3.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    if (!complete("shadow map")) {
      failed_ = true;
      return false;
    }
  }

  const Vector3 light = lightDirection.normalized() == Vector3::zero() ? Vector3::down() : lightDirection.normalized();
  // Within about 8 degrees of the vertical, the usual up vector is nearly parallel to the light
  // and would give an unstable rotation.
  const Vector3 up = std::fabs(light.y) > 0.99f ? Vector3::forward() : Vector3::up();
  const Matrix4x4 lightView = Matrix4x4::worldToCamera(Vector3::zero(), Quaternion::lookRotation(light, up));
  const Vector3 centre = lightView.multiplyPoint3x4(viewPosition + viewForward.normalized() * kAhead);
  // Snapping to whole texels keeps shadow edges from shimmering as the camera moves: with 0.1 m
  // texels, 3.27 becomes 3.2. The light view sits at the world origin so that this grid stays put.
  const float x = std::floor(centre.x / kTexelMetres) * kTexelMetres;
  const float y = std::floor(centre.y / kTexelMetres) * kTexelMetres;
  worldToShadow_ = Matrix4x4::ortho(x - kRadius, x + kRadius, y - kRadius, y + kRadius, centre.z - kRadius - kCasterReach,
                                    centre.z + kRadius) *
                   lightView;
  // Turns metres into a share of the depth range above: a radius of 30 and a reach of 40 span 100
  // m, making 0.05 m 0.0005.
  bias_ = kBiasMetres / (2 * kRadius + kCasterReach);

  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, kSize, kSize);
  // A scissor or a closed depth mask would also limit the clear below.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Thin and one-sided shapes cast from either face.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);
  return true;
}

// Undoes only the polygon offset; framebuffer, viewport, blending and culling stay as begin set
// them, for the caller to reset.
void GlShadowMap::end() const { glDisable(GL_POLYGON_OFFSET_FILL); }

}  // namespace eng
