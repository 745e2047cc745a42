#pragma once
// The OpenGL 3.3 drawing of one frame: sky, lit meshes, unlit lines, ribbons,
// quads and camera-facing text. Needs a current GL context for its whole life.
//
// Frame order: beginFrame, then per camera beginView .. submit calls .. endView
// (one view per viewport; later views draw over earlier ones), then endFrame.
// Nothing reaches the framebuffer before the first endView (or endFrame, or
// startDrawing): the frame's clear, each view's clear and sky and its batches
// are drawn from there on, in that order, so the work of building a view's
// batches is done before the frame touches the framebuffer at all.
// Submissions are batched and drawn at endView: opaque meshes first (per
// mesh, nearest instances first, meshes by their nearest instance), then the
// outlines of the outlined ones, then translucent meshes (colour alpha below
// 1; mesh by mesh, each mesh's instances in submission order), then ribbons,
// quads and lines, then text. Nothing else is depth-sorted. A small mesh is
// kept as several copies of itself in one buffer, each copy standing for one
// instance, so that one draw covers many instances, in their order (software
// GL pays for every instance of an instanced draw as for a draw of its own).
//
// The picture: the views are drawn at the picture size beginFrame is given
// (the render resolution, screen.h). When it differs from the framebuffer's,
// they are drawn into an offscreen picture of that size, which endFrame
// stretches over the whole framebuffer (linear filtering); whatever is drawn
// after endFrame (the canvas) has the framebuffer's own resolution. Software
// GL must finish drawing the picture before it can stretch it, so the frame
// waits for that instead of handing it on to be drawn while the next frame
// updates.
//
// Units: world positions in metres, colours linear 0..1 (written to the
// framebuffer as they are), viewports in picture pixels from the
// bottom-left corner. Lighting is Lambert: ambient plus directional lights
// (at most kMaxDirectionalLights, extra ones ignored) plus point lights (at
// most kMaxPointLights, nearest first is the caller's business) fading to zero
// at their range; both faces of a triangle are lit alike. Fog is exponential:
// the fog colour's share is 1 - exp(-density * distance from the camera).
//
// Surfaces (SurfaceStyle, per drawn mesh):
//   shadows  one directional light (LightingState::shadowLight) may cast
//            shadows: per view its depth is drawn into a map around the
//            camera's view (gl_targets.h: GlShadowMap, its reach and bias)
//            from the view's opaque meshes that cast, and every lit surface
//            loses that light where the map says something lies between;
//            edges are filtered over a texel. Surfaces beyond the map's reach
//            are unshadowed. No shadow light: no map is drawn.
//   outline  an opaque mesh with `outline` gets a rim kOutlinePixels wide in
//            kOutlineColor around its silhouette (its back faces pushed out
//            along their normals; a hard corner leaves a notch). A
//            translucent mesh gets none, nor does one whose thinnest side
//            spans fewer than kMinOutlinedPixels on screen (a rim would
//            all but cover it).
//   snow     a share 0..1 of white laid over the colour where the surface
//            faces up (fully from about 40 degrees off the vertical, none
//            below about 75), before lighting.
//   texture  the colour is multiplied by the texture (texture.h) sampled at
//            the mesh uv x uvScale + uvOffset (repeating, linear filtering);
//            no texture: the plain colour. A texture is uploaded on first
//            use and again whenever its revision changes, and released like
//            a mesh when it is not drawn or gone.
//
// Meshes are uploaded on first use and kept while they are drawn; a mesh not
// drawn for kMeshIdleFrames frames (or whose source mesh is gone) is released.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/matrix.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/window/gl_targets.h"

struct ImFont;

namespace eng {

class Mesh;
struct Texture;

// The sky: `bottom` at and below the horizon, blending to `top` straight up.
struct SkyGradient {
  Color top{0.35f, 0.55f, 0.9f};
  Color bottom{0.8f, 0.87f, 0.95f};
};

struct DirectionalLightState {
  Vector3 direction{0, -1, 0};  // the way the light travels (unit)
  Color color = Color::white();  // already multiplied by its intensity
};

struct PointLightState {
  Vector3 position;
  Color color = Color::white();  // already multiplied by its intensity
  float range = 10;              // metres
};

struct FogState {
  bool enabled = false;
  Color color{0.7f, 0.7f, 0.7f};
  float density = 0.01f;  // per metre
};

struct LightingState {
  Color ambient{0.35f, 0.35f, 0.38f};
  std::vector<DirectionalLightState> directional;
  int shadowLight = -1;  // index into `directional` of the light casting shadows, -1 none
  std::vector<PointLightState> point;
  FogState fog;
};

enum class ViewClear { Sky, Color, Depth, Nothing };

struct ViewState {
  int x = 0, y = 0, width = 1, height = 1;  // framebuffer pixels, bottom-left origin
  Matrix4x4 worldToView;
  Matrix4x4 projection;
  Vector3 position;  // camera position (world)
  Quaternion rotation;
  ViewClear clear = ViewClear::Sky;  // Depth and Nothing keep what earlier views drew
  Color clearColor;                  // for ViewClear::Color
};

// How one mesh is drawn besides its colour (header comment).
struct SurfaceStyle {
  bool castsShadow = true;
  bool outline = false;
  float snow = 0;  // 0..1
  std::shared_ptr<const Texture> texture;  // none: plain colour
  Vector2 uvScale{1, 1};
  Vector2 uvOffset{0, 0};
};

// Where text sits relative to its anchor point: the fraction of the text
// block's width (0 left .. 1 right) and height (0 top .. 1 bottom).
struct TextLayout {
  float pivotX = 0.5f;
  float pivotY = 0.5f;
  float alignment = 0.5f;  // each line within the block: 0 left, 0.5 centre, 1 right
  float lineHeight = 0.1f;  // metres
};

class GlRenderer {
 public:
  static constexpr int kMaxDirectionalLights = 4;
  static constexpr int kMaxPointLights = 8;
  static constexpr int kMeshIdleFrames = 300;
  static constexpr float kOutlinePixels = 1.5f;
  static constexpr float kMinOutlinedPixels = 8;
  static constexpr Color kOutlineColor{0.06f, 0.05f, 0.07f, 1};
  // A built-in sphere, capsule or cylinder that is small on screen is drawn
  // with fewer facets when its outline moves by at most this much (pixels):
  // the same picture but for edge pixels, for far fewer triangles (software
  // GL shades every vertex and sets up every triangle on one thread). Its
  // circles about the axis are judged by its x and z scale alone, so a long
  // thin one is drawn as coarse as its girth allows.
  static constexpr float kMaxFacetErrorPixels = 0.5f;
  // The same for the shadow map, in its texels (a shadow's edge is a texel
  // soft anyway): the shadows of round built-ins are drawn from their
  // coarsest version within it.
  static constexpr float kMaxShadowFacetTexels = 1.0f;

  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // False when a shader failed to build (logged); every call is then a no-op.
  bool ready() const { return ready_; }

  // The font that text is laid out with and its atlas texture (alpha in the
  // texture's alpha channel). Without one, text is skipped.
  void setFont(const ImFont* font, unsigned texture) {
    font_ = font;
    fontTexture_ = texture;
  }

  // Runs once a frame, before the frame's first drawing into the framebuffer
  // (the window presents its previous frame there).
  void setBeforeDrawing(std::function<void()> hook) { beforeDrawing_ = std::move(hook); }

  // Clears the whole picture to `clear` (when the frame starts drawing). The
  // picture is pictureWidth x pictureHeight pixels (header comment); without
  // a size it is the framebuffer's.
  void beginFrame(int framebufferWidth, int framebufferHeight, const Color& clear, int pictureWidth = 0,
                  int pictureHeight = 0);
  // Starts the frame's drawing now, if it has not started: the hook, then the
  // clear. Others may draw into the framebuffer after it (the canvas).
  void startDrawing();
  void beginView(const ViewState& view, const SkyGradient& sky, const LightingState& lighting);

  void drawMesh(const std::shared_ptr<const Mesh>& mesh, const Matrix4x4& localToWorld, const Color& color,
                const SurfaceStyle& style = {});
  void drawLine(const Vector3& a, const Vector3& b, const Color& color);
  // A strip through `points`, `widths[i]` metres wide at point i (the last
  // width repeats when there are fewer), turned to face the camera.
  void drawRibbon(const std::vector<Vector3>& points, const std::vector<float>& widths, const std::vector<Color>& colors);
  // A square `size` metres across facing the camera.
  void drawBillboard(const Vector3& center, float size, const Color& color);
  // A flat square `size` metres across on a surface with the given normal,
  // lifted slightly off it.
  void drawMark(const Vector3& center, const Vector3& normal, float size, const Color& color);
  // UTF-8 text ("\n" breaks lines) facing the camera.
  void drawText(std::string_view text, const Vector3& anchor, const TextLayout& layout, const Color& color);

  void endView();
  void endFrame();

  // Counters of the last finished view (tests, benchmarks); the draw calls
  // include those of the shadow map and the outlines.
  int meshDrawCalls() const { return lastDrawCalls_; }
  bool shadowMapDrawn() const { return lastShadowed_; }
  std::size_t cachedMeshCount() const { return meshes_.size(); }
  std::size_t cachedTextureCount() const { return textures_.size(); }
  // The size the last frame's views were drawn at, and whether that was an
  // offscreen picture stretched over the framebuffer.
  int pictureWidth() const { return pictureWidth_; }
  int pictureHeight() const { return pictureHeight_; }
  bool pictureStretched() const { return stretched_; }

 private:
  struct GpuMesh;
  struct GpuTexture;
  // Nine texels of the instance buffer (gl_programs.h).
  struct Instance {
    float model[16];
    float normal[12];  // columns padded to four floats; the pads carry snow and shadow casting
    float color[4];
    float uv[4];  // scale x, y, offset x, y
  };
  // Instances are batched by mesh and texture (null: none).
  struct BatchKey {
    GpuMesh* mesh;
    GpuTexture* texture;
    bool operator==(const BatchKey&) const = default;
  };
  struct BatchKeyHash {
    std::size_t operator()(const BatchKey& k) const {
      return std::hash<const void*>{}(k.mesh) * 31 + std::hash<const void*>{}(k.texture);
    }
  };
  // Where a mesh program takes its instances.
  struct InstanceSlots {
    int firstInstance = -1, copies = -1, copyVertices = -1;
  };
  struct ColorVertex {
    float x, y, z;
    float r, g, b, a;
  };
  struct TextVertex {
    float x, y, z;
    float u, v;
    float r, g, b, a;
  };

  // A coarser version of a round built-in and how far its facets fall short
  // of the true shape per metre of the shape's scale: around its axis (times
  // the larger of its x and z scales) and along its curved profile (times its
  // largest scale).
  struct CoarseShape {
    float aroundError;
    float profileError;
    std::shared_ptr<const Mesh> mesh;
  };
  // A round built-in shape and its coarser versions, coarsest first.
  struct RoundShape {
    std::shared_ptr<const Mesh> full;
    std::vector<CoarseShape> coarser;
  };

  // Copies of a small mesh in one draw stand for as many instances; this many
  // vertices at most.
  static constexpr int kCopyVertexBudget = 4096;
  // The texture units the mesh programs read their instances and the lit
  // program its shadow map from (text and the canvas bind unit 0).
  static constexpr int kInstanceTextureUnit = 1;
  static constexpr int kShadowTextureUnit = 2;
  static constexpr int kMainTextureUnit = 3;

  GpuMesh* gpuMesh(const std::shared_ptr<const Mesh>& mesh);
  GpuTexture* gpuTexture(const std::shared_ptr<const Texture>& texture);
  // (Re)fills the mesh's buffers with `copies` copies of it.
  static void fillCopies(GpuMesh& gpu, const Mesh& mesh, int copies);
  // The version of `mesh` with the fewest facets that still draws within
  // kMaxFacetErrorPixels of the full shape at its size on screen.
  const std::shared_ptr<const Mesh>& detailFor(const std::shared_ptr<const Mesh>& mesh,
                                               const Matrix4x4& localToWorld) const;
  // Pixels of the current view per metre at the mesh's centre; 0 at or behind the eye.
  float pixelsPerMetre(const Mesh& mesh, const Matrix4x4& localToWorld) const;
  bool thickEnoughToOutline(const Mesh& mesh, const Matrix4x4& localToWorld) const;
  void drawSky(const ViewState& view, const SkyGradient& sky);
  // The current view's viewport and its clear (the sky included).
  void clearView();
  // Binds what the views draw into: the offscreen picture or the framebuffer.
  void bindPicture();
  // Orders the solid (outlined ones included) or translucent batches, grows
  // their copies and uploads their instances.
  void prepareBatches(bool translucent);
  // Draws the prepared batches (only the outlined ones; with their shadow
  // meshes) with the bound program.
  // The lit program binds each batch's texture (bindTextures).
  void issueBatches(const InstanceSlots& slots, bool outlinedOnly, bool shadowMeshes = false,
                    bool bindTextures = false);
  // Grows the copies of a mesh towards `instances` (kCopyVertexBudget).
  static void growCopies(GpuMesh& gpu, int instances);
  // The coarser version of a round built-in that draws these instances into
  // the shadow map within kMaxShadowFacetTexels; nullptr when there is none.
  GpuMesh* shadowDetailFor(const GpuMesh& gpu, const std::vector<Instance>& instances);
  void setLitUniforms();
  // The shadow light's map for this view, from the prepared solid batches.
  void drawShadowMap();
  void drawOutlines();
  // The offscreen picture over the whole framebuffer, which stays bound.
  void stretchPicture();
  // Orders a batch's instances nearest first; returns the nearest depth.
  float sortNearFirst(std::vector<Instance>& instances);
  void drawColorVertices(const std::vector<ColorVertex>& vertices, unsigned mode);
  void drawTextVertices();
  void pushQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Color& color);

  bool ready_ = false;
  unsigned litProgram_ = 0, outlineProgram_ = 0, shadowProgram_ = 0, colorProgram_ = 0, textProgram_ = 0,
           skyProgram_ = 0, pictureProgram_ = 0;
  InstanceSlots litSlots_, outlineSlots_, shadowSlots_;
  GlPictureTarget picture_;
  GlShadowMap shadowMap_;
  unsigned emptyVao_ = 0;
  unsigned instanceBuffer_ = 0, instanceTexture_ = 0;
  unsigned colorVao_ = 0, colorBuffer_ = 0;
  unsigned textVao_ = 0, textBuffer_ = 0;
  const ImFont* font_ = nullptr;
  unsigned fontTexture_ = 0;

  std::unordered_map<const Mesh*, std::unique_ptr<GpuMesh>> meshes_;
  std::vector<RoundShape> roundShapes_;
  std::unordered_map<const Texture*, std::unique_ptr<GpuTexture>> textures_;
  std::unordered_map<BatchKey, std::vector<Instance>, BatchKeyHash> opaque_, outlined_, translucent_;
  struct Batch {
    float nearest;
    GpuMesh* gpu;
    GpuTexture* texture;
    const std::vector<Instance>* instances;
    bool outlined;
    int first;            // its first instance in the upload
    GpuMesh* shadowGpu;   // the coarser mesh its shadow is drawn with, or nullptr
  };
  // Scratch of the draw order, kept between frames.
  std::vector<Batch> drawOrder_;
  std::vector<std::pair<float, std::uint32_t>> depthOrder_;
  std::vector<Instance> sortScratch_;
  std::vector<Instance> uploadScratch_;
  std::vector<ColorVertex> triangles_, lines_;
  std::vector<TextVertex> text_;

  std::function<void()> beforeDrawing_;
  int framebufferWidth_ = 1, framebufferHeight_ = 1;
  int pictureWidth_ = 1, pictureHeight_ = 1;
  bool stretched_ = false;  // this frame draws into picture_
  bool shadowed_ = false;   // this view's shadow map is drawn
  bool lastShadowed_ = false;
  Color frameClear_;
  bool frameCleared_ = true;
  bool drawing_ = false;
  ViewState view_;
  SkyGradient sky_;
  LightingState lighting_;
  Matrix4x4 viewProjection_;
  bool inView_ = false;
  std::int64_t frame_ = 0;
  int drawCalls_ = 0;
  int lastDrawCalls_ = 0;
};

}  // namespace eng
