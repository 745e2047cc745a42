#pragma once
// The renderer's offscreen framebuffers (gl_renderer.h), for the GL context
// that is current for their whole life. GL objects are made on first use and
// kept; a size change remakes the storage.
#include "engine/math/matrix.h"
#include "engine/math/vector.h"

namespace eng {

// A colour and depth picture of its own size that the 3D views are drawn
// into when the render resolution differs from the window's; its colour is
// a texture (filtered linearly) that the renderer stretches over the
// window's framebuffer.
class GlPictureTarget {
 public:
  // Above this a side is clamped (drivers limit renderbuffer sizes).
  static constexpr int kMaxSide = 8192;

  GlPictureTarget() = default;
  ~GlPictureTarget();
  GlPictureTarget(const GlPictureTarget&) = delete;
  GlPictureTarget& operator=(const GlPictureTarget&) = delete;

  // Binds the picture (width x height, each clamped to 1..kMaxSide) for
  // drawing; false (logged once) when the driver cannot make it.
  bool bind(int width, int height);
  unsigned framebuffer() const { return framebuffer_; }
  unsigned colorTexture() const { return color_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  unsigned framebuffer_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
  bool failed_ = false;
};

// The depth map of one directional light over the part of the world a camera
// looks at: a ball kRadius metres across its middle, kAhead metres ahead of
// the camera, seen along the light, and whatever lies up to kCasterReach
// metres further towards the light (what casts into the ball). The map's
// texels are kept on a fixed grid of the light's plane, so shadow edges do
// not crawl while the camera moves.
class GlShadowMap {
 public:
  static constexpr int kSize = 2048;  // texels a side
  static constexpr float kAhead = 20;
  static constexpr float kRadius = 28;
  static constexpr float kCasterReach = 80;
  static constexpr float kTexelMetres = 2 * kRadius / kSize;
  // How far a surface may sit behind the depth the map holds for it and
  // still count as lit (metres along the light): keeps surfaces from
  // shadowing themselves.
  static constexpr float kBiasMetres = 0.05f;

  GlShadowMap() = default;
  ~GlShadowMap();
  GlShadowMap(const GlShadowMap&) = delete;
  GlShadowMap& operator=(const GlShadowMap&) = delete;

  // Fits the map to the view and the light (a unit direction the light
  // travels), binds it for drawing depth and clears it. False (logged once)
  // when the driver cannot make it.
  bool begin(const Vector3& viewPosition, const Vector3& viewForward, const Vector3& lightDirection);
  // Ends the depth drawing; the caller binds its own framebuffer again.
  void end() const;

  // World to the map's clip space (x, y, z in -1..1 on the map) of the last begin.
  const Matrix4x4& worldToShadow() const { return worldToShadow_; }
  // kBiasMetres in the map's stored depth (0 nearest the light .. 1 farthest).
  float bias() const { return bias_; }
  unsigned depthTexture() const { return depth_; }

 private:
  unsigned framebuffer_ = 0, depth_ = 0;
  bool failed_ = false;
  Matrix4x4 worldToShadow_;
  float bias_ = 0;
};

}  // namespace eng
