#pragma once
// The window's RenderBackend: draws each RenderFrame the render service hands
// over with the GlRenderer.
//
// The frame's screen size is the render resolution: the views are drawn at
// it and stretched over the framebuffer (gl_renderer.h).
// Per camera, in the frame's order: its pixel rectangle, cleared by its
// clear flags (Sky draws the environment's gradient), then every item the
// camera sees:
//   meshes           their mesh in the first material's colour (white
//                    without one); a colour alpha below 1 draws translucent.
//                    The first material's shader picks the surface
//                    (material.h: Shaders): "Toon/Mobile" and
//                    "Toon/HairEyeDecalOutline" outline it, "Custom/Snow2"
//                    lays its "_Snow" share of snow on it; a renderer whose
//                    shadowCastingMode is Off casts no shadow
//   skinned bodies   a mesh without bone weights as a rigid mesh; otherwise
//                    (no mesh, or a mesh that would need skinning) boxes from
//                    each bone to its parent bone and a ball at each end
//                    bone, in the first material's colour, so poses show
//   text meshes      camera-facing text at the object's origin, placed by
//                    the text's anchor and alignment, one line being
//                    TextMesh::lineHeight() times the object's scale tall
//   lines, trails    camera-facing ribbons of their widths and colours
//   particles        camera-facing squares of their size and colour, tinted
//                    by the first material's colour
//   decals           small dark-red squares on the surface (no textures)
// Lighting: the environment's ambient light, every directional light, and
// the point and spot lights nearest the camera (spots light like points),
// each colour times intensity; the first directional light whose shadows are
// not None casts shadows (Hard and Soft draw alike). Fog from the
// environment.
#include "engine/render/render_frame.h"

namespace eng {

class GlRenderer;
class GuiLayer;

class GlRenderBackend : public RenderBackend {
 public:
  GlRenderBackend(GlRenderer& renderer, GuiLayer& gui) : renderer_(renderer), gui_(gui) {}

  // The framebuffer the next frames are drawn into (pixels).
  void setFramebufferSize(int width, int height) {
    framebufferWidth_ = width;
    framebufferHeight_ = height;
  }
  void drawFrame(const RenderFrame& frame) override;

  // Frames drawn since the last call (the window clears the screen itself
  // when no frame came).
  bool takeFrameDrawn() {
    const bool drawn = frameDrawn_;
    frameDrawn_ = false;
    return drawn;
  }

 private:
  void drawCamera(const RenderFrame& frame, int index);

  GlRenderer& renderer_;
  GuiLayer& gui_;
  int framebufferWidth_ = 1280;
  int framebufferHeight_ = 720;
  bool frameDrawn_ = false;
};

}  // namespace eng
