#pragma once
// What the window draws each frame: a snapshot of the visible world, built
// by the render service after visibility and the onWillDraw hooks, and handed
// to the RenderBackend.
//
// Lifetime: every pointer in a RenderFrame (components, meshes, materials,
// transforms, particle lists) is valid for the duration of the drawFrame call
// only. Nothing is destroyed during the draw phase, so none dangles then.
//
// Cameras are listed in drawing order (increasing depth, ties in scene
// order); at most kMaxCameras. Every item carries cameraMask: bit i set when
// camera i sees it, so a backend draws camera by camera:
//   for i in cameras: set viewport cameras[i].pixelRect, clear by its flags,
//     draw every item with (cameraMask >> i) & 1.
// Matrices are column-major for OpenGL (engine/math/matrix.h); world space is
// left-handed y-up; front faces wind clockwise on screen (mesh.h). Screen
// rectangles are pixels with the origin at the lower-left corner.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/matrix.h"
#include "engine/math/rect.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace eng {

class Transform;
class TextMesh;
class ParticleSystem;
class SkinnedMeshRenderer;
struct Particle;

struct RenderCamera {
  static constexpr int kMaxCameras = 32;

  const Camera* camera;
  Vector3 position;
  Quaternion rotation;
  Matrix4x4 worldToCamera;
  Matrix4x4 projection;
  Matrix4x4 viewProjection;  // projection * worldToCamera
  Rect pixelRect;
  CameraClearFlags clearFlags;
  Color backgroundColor;
  float depth;
  std::uint32_t cullingMask;
};

// One material per sub-mesh in these lists; an entry may be null (draw with
// the default look: white, no texture).
using MaterialList = std::vector<MaterialHandle>;

struct MeshDraw {
  const Renderer* renderer;  // a MeshRenderer
  const Mesh* mesh;          // never null, never empty
  const MaterialList* materials;
  Matrix4x4 localToWorld;
  ShadowCastingMode shadows;
  std::uint32_t cameraMask;
};

// A body: its mesh (may be null or empty: then draw shapes along the bones)
// and its bone objects' transforms (null where a bone is gone).
struct SkinnedDraw {
  const SkinnedMeshRenderer* renderer;
  const Mesh* mesh;
  const MaterialList* materials;
  Matrix4x4 localToWorld;
  std::vector<const Transform*> bones;
  const Transform* rootBone;
  const std::vector<float>* blendShapeWeights;  // 0..100 by shape index
  ShadowCastingMode shadows;
  std::uint32_t cameraMask;
};

// Read the text, colour, anchor, alignment and metrics from the TextMesh
// (text_mesh.h); the matrix places its local x-y plane.
struct TextDraw {
  const TextMesh* text;
  Matrix4x4 localToWorld;
  std::uint32_t cameraMask;
};

// Line renderers and trails alike: world points in order, width and colour
// interpolated from the first point to the last.
struct LineDraw {
  const Renderer* renderer;  // a LineRenderer or TrailRenderer
  std::vector<Vector3> points;
  float firstWidth, lastWidth;
  Color firstColor, lastColor;
  const MaterialList* materials;
  std::uint32_t cameraMask;
};

// Particle positions are in world space when worldSpace is set, else in the
// space of localToWorld.
struct ParticleDraw {
  const ParticleSystem* system;
  const std::vector<Particle>* particles;
  bool worldSpace;
  Matrix4x4 localToWorld;
  const MaterialList* materials;
  std::uint32_t cameraMask;
};

// A unit square in the decal's x-y plane, projected along its +z onto the
// meshes of its object.
struct DecalDraw {
  const std::string* texture;
  Matrix4x4 decalToWorld;
  std::uint32_t cameraMask;  // the cameras that see some renderer of the object
};

struct LightDraw {
  const Light* light;
  LightType type;
  Color color;
  float intensity;
  float bounceIntensity;
  float range;
  float spotAngle;
  LightShadows shadows;
  Vector3 position;
  Vector3 direction;  // unit; where the light shines
};

struct EnvironmentDraw {
  Color skyTop;
  Color skyBottom;
  const Material* skyMaterial;  // may be null
  Color ambientLight;
  bool fog;
  Color fogColor;
  float fogDensity;
  int sunLight;  // index into RenderFrame::lights, -1 for none
};

struct RenderFrame {
  std::int64_t frameCount = 0;
  int screenWidth = 0;
  int screenHeight = 0;
  std::vector<RenderCamera> cameras;
  std::vector<MeshDraw> meshes;
  std::vector<SkinnedDraw> skinned;
  std::vector<TextDraw> texts;
  std::vector<LineDraw> lines;
  std::vector<ParticleDraw> particles;
  std::vector<DecalDraw> decals;
  std::vector<LightDraw> lights;
  EnvironmentDraw environment{};
};

// Implemented by the window; the render service calls it once per frame.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual void drawFrame(const RenderFrame& frame) = 0;
};

}  // namespace eng
