/*
 * Collects the meshes, lines, ribbons, quads and text of a view and draws them with OpenGL when
 * that view ends. Calls go beginFrame, then beginView, draw calls and endView for each view, then
 * endFrame; a draw call outside a view is dropped. Meshes are grouped into batches by GPU mesh and
 * texture, and endView uploads their instances to one buffer that the shadow, lit and outline
 * passes read. GPU copies of meshes and textures are cached by source address, stamped with the
 * frame that last used them, and evicted in endFrame. The GL context has to be current throughout,
 * destruction included.
 */
#include "engine/window/gl_renderer.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/math/mathx.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"
#include "engine/ui/utf8.h"
#include "engine/window/gl_programs.h"

namespace eng {

// The GL objects of one mesh. Batches refer to it by raw pointer, so entries keyed by it have to
// go before it does.
struct GlRenderer::GpuMesh {
  // Weak, so the cache does not keep a mesh alive; it also tells whether the address used as cache
  // key still belongs to the same mesh.
  std::weak_ptr<const Mesh> source;
  GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
  GLsizei vertexCount = 0;  // of one copy
  GLsizei indexCount = 0;   // of one copy
  int copies = 0;           // of the mesh, one after the other, in the buffers
  // Value of frame_ at the last request through gpuMesh; endFrame evicts by its age.
  std::int64_t lastUsed = 0;

  // GL ignores the name 0 in these deletes, so an object whose names were not generated yet can be
  // destroyed as well.
  ~GpuMesh() {
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteBuffers(1, &indexBuffer);
  }
};

// The GL copy of one texture, cached under the same address and age rules as GpuMesh.
struct GlRenderer::GpuTexture {
  std::weak_ptr<const Texture> source;
  GLuint id = 0;
  // The source's revision at the last upload; gpuTexture uploads again when the two differ.
  std::uint64_t revision = 0;
  std::int64_t lastUsed = 0;

  ~GpuTexture() { glDeleteTextures(1, &id); }
};

namespace {

// Position, normal and uv of a mesh vertex in its buffer.
constexpr int kMeshVertexFloats = 8;

// Gives -1 for a name the linked program does not use, and glUniform calls ignore location -1, so
// a uniform dropped by the linker needs no special case.
GLint uniform(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

// The program must already be current, since glUniform writes to the current one. Disabled fog and
// a negative density both become density 0, which the shaders take as no fog.
void setFogUniforms(GLuint program, const ViewState& view, const FogState& fog) {
  glUniform3f(uniform(program, "uCameraPos"), view.position.x, view.position.y, view.position.z);
  glUniform1f(uniform(program, "uFogDensity"), fog.enabled ? std::max(fog.density, 0.0f) : 0.0f);
  glUniform3f(uniform(program, "uFogColor"), fog.color.r, fog.color.g, fog.color.b);
}

// Inverse transpose of the upper 3x3 of a transform, column-major with each
// column padded to four floats: carries normals through non-uniform scale.
void normalMatrix(const Matrix4x4& m, float out[12]) {
  // Rows of the upper 3x3: a b c, d e f, g h i. A, B and C below are the cofactors of the first
  // row, which also give the determinant.
  const float a = m(0, 0), b = m(0, 1), c = m(0, 2);
  const float d = m(1, 0), e = m(1, 1), f = m(1, 2);
  const float g = m(2, 0), h = m(2, 1), i = m(2, 2);
  const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
  const float det = a * A + b * B + c * C;
  // A transform flattened to no volume has no inverse; its normals become zero instead of
  // infinite. For a scale of (2, 1, 1) the determinant is 2 and the result is the diagonal 0.5, 1,
  // 1.
  const float s = std::fabs(det) > 1e-12f ? 1.0f / det : 0.0f;
  // Cofactor matrix divided by the determinant is the inverse transpose.
  const float cof[3][3] = {{A, B, C},
                           {-(b * i - c * h), a * i - c * g, -(a * h - b * g)},
                           {b * f - c * e, -(a * f - c * d), a * e - b * d}};
  // The padding floats out[3], out[7] and out[11] are written as 0; drawMesh then puts the snow
  // share and the shadow flag into the first two, so it has to fill them after this call.
  for (int col = 0; col < 3; ++col)
    for (int row = 0; row < 4; ++row) out[col * 4 + row] = row < 3 ? cof[row][col] * s : 0.0f;
}

}  // namespace

// Builds the coarse versions of the round primitives, the programs and the shared buffers. Sampler
// units are set here once, as a program keeps its uniform values between uses.
GlRenderer::GlRenderer() {
  for (const char* name : {"Sphere", "Capsule", "Cylinder"}) {
    RoundShape shape;
    shape.full = findMesh(name);
    // A chord spanning an angle a of a circle of radius r misses it by
    // r (1 - cos(a / 2)) at most; the shape's radius is half its scale, and
    // scaling a circle unevenly moves the miss by no more than its largest scale.
    const auto shortfall = [](float angle) { return 0.5f * (1.0f - std::cos(0.5f * angle)); };
    // Ascending, so that coarser runs from coarsest to finest: detailFor and shadowDetailFor take
    // the first level that is good enough. Counts that reach the full mesh's own are skipped.
    for (int segments : {4, 6, 8, 12, 16})
      if (segments < primitiveMeshSegments(name))
        if (MeshHandle coarse = buildPrimitiveMeshDetail(name, segments)) {
          // A full turn is split among the segments and a half turn among the rings. With 4
          // segments a chord spans 90 degrees and the error is 0.5 x (1 - cos 45), about 0.146 of
          // the scale; with 8 it is about 0.038. A shape without rings has no profile error.
          const int rings = primitiveMeshRings(name, segments);
          shape.coarser.push_back({shortfall(2.0f * kPi / static_cast<float>(segments)),
                                   rings > 0 ? shortfall(kPi / static_cast<float>(rings)) : 0.0f, coarse});
        }
    if (shape.full) roundShapes_.push_back(std::move(shape));
  }
  litProgram_ = glsl::buildLit();
  outlineProgram_ = glsl::buildOutline();
  shadowProgram_ = glsl::buildShadowDepth();
  colorProgram_ = glsl::buildColor();
  textProgram_ = glsl::buildText();
  skyProgram_ = glsl::buildSky();
  pictureProgram_ = glsl::buildPicture();
  // One missing program turns off the drawing of the queued content as a whole; endView then still
  // clears the view and empties the queues.
  ready_ = litProgram_ && outlineProgram_ && shadowProgram_ && colorProgram_ && textProgram_ && skyProgram_ &&
           pictureProgram_;

  glGenVertexArrays(1, &emptyVao_);
  glGenBuffers(1, &instanceBuffer_);
  glGenTextures(1, &instanceTexture_);
  glBindBuffer(GL_TEXTURE_BUFFER, instanceBuffer_);
  glBindTexture(GL_TEXTURE_BUFFER, instanceTexture_);
  // The texture is tied to the buffer object, not to its present contents, so prepareBatches can
  // give the buffer new storage without attaching it again.
  glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, instanceBuffer_);
  glBindTexture(GL_TEXTURE_BUFFER, 0);
  glBindBuffer(GL_TEXTURE_BUFFER, 0);
  for (GLuint program : {litProgram_, outlineProgram_, shadowProgram_}) {
    if (!program) continue;
    glUseProgram(program);
    glUniform1i(uniform(program, "uInstances"), kInstanceTextureUnit);
  }
  if (litProgram_) {
    glUseProgram(litProgram_);
    glUniform1i(uniform(litProgram_, "uShadowMap"), kShadowTextureUnit);
    glUniform1i(uniform(litProgram_, "uMainTexture"), kMainTextureUnit);
    // Untextured until issueBatches meets a batch with a texture.
    glUniform1i(uniform(litProgram_, "uHasTexture"), 0);
  }
  if (pictureProgram_) {
    glUseProgram(pictureProgram_);
    glUniform1i(uniform(pictureProgram_, "uPicture"), 0);
  }
  glUseProgram(0);
  const auto instanceSlots = [](GLuint program) {
    return InstanceSlots{uniform(program, "uFirstInstance"), uniform(program, "uCopies"), uniform(program, "uCopyVertices")};
  };
  // Looked up once, because issueBatches sets these uniforms for each batch of each pass.
  litSlots_ = instanceSlots(litProgram_);
  outlineSlots_ = instanceSlots(outlineProgram_);
  shadowSlots_ = instanceSlots(shadowProgram_);

  glGenVertexArrays(1, &colorVao_);
  glGenBuffers(1, &colorBuffer_);
  // The vertex array records the buffer bound at each glVertexAttribPointer call, so later draws
  // bind the array and need the buffer binding just for uploading.
  glBindVertexArray(colorVao_);
  glBindBuffer(GL_ARRAY_BUFFER, colorBuffer_);
  glEnableVertexAttribArray(0);
  // ColorVertex is read as seven floats: position, then RGBA from the fourth float. Its field
  // order has to match these offsets.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ColorVertex), reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ColorVertex), reinterpret_cast<void*>(3 * sizeof(float)));

  glGenVertexArrays(1, &textVao_);
  glGenBuffers(1, &textBuffer_);
  glBindVertexArray(textVao_);
  glBindBuffer(GL_ARRAY_BUFFER, textBuffer_);
  glEnableVertexAttribArray(0);
  // TextVertex is read as nine floats: position at 0, atlas uv at 3 and RGBA at 5.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(TextVertex), reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(TextVertex), reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(TextVertex), reinterpret_cast<void*>(5 * sizeof(float)));
  glBindVertexArray(0);
}

// Batches go first because their keys point into the mesh and texture caches. Clearing the caches
// deletes GL objects, which needs the context to be current still.
GlRenderer::~GlRenderer() {
  opaque_.clear();
  outlined_.clear();
  translucent_.clear();
  meshes_.clear();
  textures_.clear();
  glDeleteProgram(litProgram_);
  glDeleteProgram(outlineProgram_);
  glDeleteProgram(shadowProgram_);
  glDeleteProgram(colorProgram_);
  glDeleteProgram(textProgram_);
  glDeleteProgram(skyProgram_);
  glDeleteProgram(pictureProgram_);
  glDeleteVertexArrays(1, &emptyVao_);
  glDeleteVertexArrays(1, &colorVao_);
  glDeleteVertexArrays(1, &textVao_);
  glDeleteTextures(1, &instanceTexture_);
  glDeleteBuffers(1, &instanceBuffer_);
  glDeleteBuffers(1, &colorBuffer_);
  glDeleteBuffers(1, &textBuffer_);
}

// Finds or creates the GPU copy of a mesh, which must not be null, and marks it used in this
// frame. The pointer stays valid until endFrame evicts the entry or another mesh turns up at the
// same address.
GlRenderer::GpuMesh* GlRenderer::gpuMesh(const std::shared_ptr<const Mesh>& mesh) {
  auto it = meshes_.find(mesh.get());
  if (it != meshes_.end()) {
    // The same address may now hold another mesh: the old one is gone.
    if (it->second->source.lock() == mesh) {
      it->second->lastUsed = frame_;
      return it->second.get();
    }
    GpuMesh* gone = it->second.get();
    // Batches queued under the old object would be left with a dangling key, so they are dropped
    // before it is destroyed.
    for (auto* batches : {&opaque_, &outlined_, &translucent_})
      std::erase_if(*batches, [gone](const auto& entry) { return entry.first.mesh == gone; });
    meshes_.erase(it);
  }
  auto gpu = std::make_unique<GpuMesh>();
  gpu->source = mesh;
  gpu->lastUsed = frame_;
  glGenVertexArrays(1, &gpu->vao);
  glGenBuffers(1, &gpu->vertexBuffer);
  glGenBuffers(1, &gpu->indexBuffer);
  glBindVertexArray(gpu->vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu->vertexBuffer);
  constexpr GLsizei kStride = kMeshVertexFloats * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<void*>(6 * sizeof(float)));
  // The index buffer binding is part of the vertex array's state: it has to be made while the
  // array is bound, and fillCopies relies on it to reach the right buffer.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu->indexBuffer);
  glBindVertexArray(0);
  // One copy to begin with; prepareBatches has growCopies add more once it knows how many
  // instances are drawn.
  fillCopies(*gpu, *mesh, 1);

  GpuMesh* raw = gpu.get();
  meshes_[mesh.get()] = std::move(gpu);
  return raw;
}

// Returns null for a missing or empty texture, which is also the batch key of untextured meshes.
// Otherwise it finds or creates the GL texture and uploads the pixels if their revision changed.
GlRenderer::GpuTexture* GlRenderer::gpuTexture(const std::shared_ptr<const Texture>& texture) {
  if (!texture || texture->empty()) return nullptr;
  // A reference into the map: for a texture not seen before this is a new empty slot, filled
  // below.
  std::unique_ptr<GpuTexture>& slot = textures_[texture.get()];
  // The same address may now hold another texture: the old one is gone.
  if (slot && slot->source.lock() != texture) {
    GpuTexture* gone = slot.get();
    // As in gpuMesh, queued batches must not keep a pointer to the object about to be deleted.
    for (auto* batches : {&opaque_, &outlined_, &translucent_})
      std::erase_if(*batches, [gone](const auto& entry) { return entry.first.texture == gone; });
    slot.reset();
  }
  if (!slot) {
    slot = std::make_unique<GpuTexture>();
    slot->source = texture;
    glGenTextures(1, &slot->id);
  }
  // Refreshed even when nothing is uploaded, or a texture in constant use would be evicted as
  // idle.
  slot->lastUsed = frame_;
  if (slot->revision != texture->revision()) {
    slot->revision = texture->revision();
    // Uploads go through the main texture's unit and hand unit 0 back as the active one, which the
    // other code here expects.
    glActiveTexture(GL_TEXTURE0 + kMainTextureUnit);
    glBindTexture(GL_TEXTURE_2D, slot->id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width, texture->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture->pixels.data());
    // Only level 0 is uploaded, and GL's default minifying filter wants mipmaps; without this the
    // texture would be incomplete and would not sample its pixels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Repeating lets a uv scale above 1 tile the picture: a scale of 3 shows it three times across
    // uv 0 to 1.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
  }
  return slot.get();
}

// Writes the mesh into its buffers the given number of times, replacing what they held. One draw
// can then cover several instances, each copy standing for one of them.
void GlRenderer::fillCopies(GpuMesh& gpu, const Mesh& mesh, int copies) {
  const std::size_t count = mesh.vertices.size();
  std::vector<float> vertices;
  vertices.reserve(count * kMeshVertexFloats * copies);
  // Normals or uvs count only if there is one per vertex; otherwise each vertex gets the up vector
  // or uv (0, 0), so the buffer layout stays the same for all meshes.
  const bool hasNormals = mesh.normals.size() == count;
  const bool hasUvs = mesh.uvs.size() == count;
  for (int c = 0; c < copies; ++c)
    for (std::size_t i = 0; i < count; ++i) {
      const Vector3& p = mesh.vertices[i];
      const Vector3 n = hasNormals ? mesh.normals[i] : Vector3::up();
      const Vector2 uv = hasUvs ? mesh.uvs[i] : Vector2(0, 0);
      vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    }
  std::vector<GLuint> indices;
  indices.reserve(mesh.triangles.size() * copies);
  // Each copy's indices are shifted past the vertices of the copies before it. In a mesh of 24
  // vertices, index 5 of copy 2 becomes 5 + 2 x 24 = 53.
  for (int c = 0; c < copies; ++c)
    for (const int i : mesh.triangles) indices.push_back(static_cast<GLuint>(i + c * count));
  gpu.vertexCount = static_cast<GLsizei>(count);
  gpu.indexCount = static_cast<GLsizei>(mesh.triangles.size());
  gpu.copies = copies;
  // Binding the array also binds its index buffer, which the second upload below writes to.
  glBindVertexArray(gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
               GL_STATIC_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
               GL_STATIC_DRAW);
  glBindVertexArray(0);
}

// Stores the frame's settings without touching GL; the clear waits for startDrawing. A picture
// size of 0 or less means the framebuffer's own size.
void GlRenderer::beginFrame(int framebufferWidth, int framebufferHeight, const Color& clear, int pictureWidth,
                            int pictureHeight) {
  framebufferWidth_ = framebufferWidth;
  framebufferHeight_ = framebufferHeight;
  pictureWidth_ = pictureWidth > 0 ? pictureWidth : framebufferWidth;
  pictureHeight_ = pictureHeight > 0 ? pictureHeight : framebufferHeight;
  frameClear_ = clear;
  frameCleared_ = false;
  drawing_ = false;
}

// Binds the target the views are drawn to. It depends on stretched_, which startDrawing settles
// before the frame's first use.
void GlRenderer::bindPicture() {
  if (stretched_)
    glBindFramebuffer(GL_FRAMEBUFFER, picture_.framebuffer());
  else
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Runs at each endView and at endFrame, but acts once per frame: the first call runs the
// beforeDrawing_ hook, picks the target and clears it. A frame without views is thus still
// cleared.
void GlRenderer::startDrawing() {
  if (!drawing_) {
    drawing_ = true;
    if (beforeDrawing_) beforeDrawing_();
  }
  if (frameCleared_) return;
  frameCleared_ = true;
  // A picture the driver cannot make leaves the views on the framebuffer (logged once).
  stretched_ = (pictureWidth_ != framebufferWidth_ || pictureHeight_ != framebufferHeight_) &&
               picture_.bind(pictureWidth_, pictureHeight_);
  bindPicture();
  // For a 1920 x 1080 framebuffer and a 1280 x 720 picture the views are drawn at 1280 x 720 and
  // enlarged by stretchPicture; with equal sizes the picture is not bound at all.
  glViewport(0, 0, stretched_ ? picture_.width() : framebufferWidth_, stretched_ ? picture_.height() : framebufferHeight_);
  // glClear obeys the scissor rectangle and the depth mask, so leftovers of either would leave
  // part of the target uncleared.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(frameClear_.r, frameClear_.g, frameClear_.b, 1.0f);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Copies the view's state and opens it for draw calls. The queued content is drawn in endView with
// this copy, so later changes to the caller's objects have no effect on it.
void GlRenderer::beginView(const ViewState& view, const SkyGradient& sky, const LightingState& lighting) {
  view_ = view;
  sky_ = sky;
  lighting_ = lighting;
  viewProjection_ = view.projection * view.worldToView;
  inView_ = true;
  drawCalls_ = 0;
}

// Prepares the view's rectangle of the target. It comes after the shadow pass, since that pass
// rebinds the target but does not restore the view's viewport.
void GlRenderer::clearView() {
  glViewport(view_.x, view_.y, view_.width, view_.height);
  glScissor(view_.x, view_.y, view_.width, view_.height);
  // glClear ignores the viewport; the scissor is what keeps the clear from wiping the views beside
  // this one.
  glEnable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  switch (view_.clear) {
    case ViewClear::Sky:
      // Colour needs no clear here, as the sky is drawn over the whole viewport.
      glClear(GL_DEPTH_BUFFER_BIT);
      if (ready_) drawSky(view_, sky_);
      break;
    case ViewClear::Color:
      glClearColor(view_.clearColor.r, view_.clearColor.g, view_.clearColor.b, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case ViewClear::Depth:
      // Keeps the colours already there and forgets their depths, so this view's content is drawn
      // over them.
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case ViewClear::Nothing:
      break;
  }
}

void GlRenderer::drawSky(const ViewState& view, const SkyGradient& sky) {
  // Without the depth test nothing is written to the depth buffer either, so the sky leaves the
  // cleared depth for the meshes.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glUseProgram(skyProgram_);
  // Lets the shader turn a point on the screen back into a world position, from which the view
  // direction follows with uEye.
  const Matrix4x4 clipToWorld = viewProjection_.inverse();
  glUniformMatrix4fv(uniform(skyProgram_, "uClipToWorld"), 1, GL_FALSE, clipToWorld.m.data());
  glUniform3f(uniform(skyProgram_, "uEye"), view.position.x, view.position.y, view.position.z);
  glUniform3f(uniform(skyProgram_, "uTop"), sky.top.r, sky.top.g, sky.top.b);
  glUniform3f(uniform(skyProgram_, "uBottom"), sky.bottom.r, sky.bottom.g, sky.bottom.b);
  // A core context refuses to draw without a vertex array, even when the shader reads no
  // attributes.
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
}

// Screen pixels covered by one metre at the mesh's centre, or 0 when the centre is at or behind
// the eye. With a 60 degree vertical field of view (projection(1, 1) about 1.732), a height of
// 1080 and a depth of 10 this is 1.732 x 540 / 10, about 93.5.
float GlRenderer::pixelsPerMetre(const Mesh& mesh, const Matrix4x4& localToWorld) const {
  // At its centre's depth (the clip w, which is 1 across an orthographic view).
  const Vector3 centre = view_.worldToView.multiplyPoint3x4(localToWorld.multiplyPoint3x4(mesh.bounds().center));
  const float depth = view_.projection(3, 2) * centre.z + view_.projection(3, 3);
  // Written as a negation so that a NaN depth is turned away too.
  if (!(depth > 0.01f)) return 0;
  return std::fabs(view_.projection(1, 1)) * 0.5f * static_cast<float>(view_.height) / depth;
}

// Compares the mesh's thinnest side on screen, whichever way it is turned, with the least that
// gets an outline. A unit cube scaled to 4 x 0.02 x 1 is judged by 0.02, which is about 1.9 pixels
// at 93.5 pixels per metre.
bool GlRenderer::thickEnoughToOutline(const Mesh& mesh, const Matrix4x4& localToWorld) const {
  const float perMetre = pixelsPerMetre(mesh, localToWorld);
  if (perMetre <= 0) return true;  // at or behind the eye: what shows of it is large
  const Vector3 extents = mesh.bounds().extents;
  const float half[3] = {extents.x, extents.y, extents.z};
  float thinnest = 0;
  for (int c = 0; c < 3; ++c) {
    // The length of a matrix column is the scale along that axis, and extents are half sizes,
    // hence the 2.
    const float across = 2 * half[c] * Vector3(localToWorld(0, c), localToWorld(1, c), localToWorld(2, c)).magnitude();
    // Sides of no thickness are left out, so a flat plane is judged by its other two sides.
    if (across > 0 && (thinnest == 0 || across < thinnest)) thinnest = across;
  }
  return thinnest * perMetre >= kMinOutlinedPixels;
}

// Picks the coarsest version of a round primitive whose facets stay within the allowed error on
// screen; other meshes come back as they are. The result may be a reference to the argument
// itself, so that has to outlive it.
const MeshHandle& GlRenderer::detailFor(const MeshHandle& mesh, const Matrix4x4& localToWorld) const {
  for (const RoundShape& shape : roundShapes_) {
    if (shape.full != mesh) continue;
    const float pixelsPerMetre = this->pixelsPerMetre(*mesh, localToWorld);
    // No usable depth to judge by, so full detail is kept.
    if (pixelsPerMetre <= 0) return mesh;
    // The circles about the axis lie in the shape's x-z plane; its profile
    // curves through y as well.
    const auto scaleOf = [&](int c) {
      return Vector3(localToWorld(0, c), localToWorld(1, c), localToWorld(2, c)).magnitude();
    };
    // Errors were stored per unit of scale; multiplied by these sizes they become pixels. For a
    // ball of scale 1 at 93.5 pixels per metre, 8 segments miss the circle by about 0.038 x 93.5 =
    // 3.6 pixels and 16 by about 0.9.
    const float around = std::max(scaleOf(0), scaleOf(2)) * pixelsPerMetre;
    const float largest = std::max(around, scaleOf(1) * pixelsPerMetre);
    for (const CoarseShape& coarse : shape.coarser)
      if (std::max(around * coarse.aroundError, largest * coarse.profileError) <= kMaxFacetErrorPixels)
        return coarse.mesh;
    // Not even the finest of the coarser levels is close enough.
    return mesh;
  }
  return mesh;
}

// Queues one instance in the batch of its mesh and texture; nothing is drawn before endView. The
// level of detail is chosen here, so instances of one primitive at different distances may land in
// different batches.
void GlRenderer::drawMesh(const std::shared_ptr<const Mesh>& mesh, const Matrix4x4& localToWorld, const Color& color,
                          const SurfaceStyle& style) {
  if (!inView_ || !mesh || mesh->empty()) return;
  GpuMesh* gpu = gpuMesh(detailFor(mesh, localToWorld));
  Instance instance;
  std::copy(localToWorld.m.begin(), localToWorld.m.end(), instance.model);
  normalMatrix(localToWorld, instance.normal);
  // The w of texels 4 and 5 as laid out in gl_programs.h, stored in the padding that normalMatrix
  // has just zeroed.
  instance.normal[3] = std::clamp(style.snow, 0.0f, 1.0f);
  instance.normal[7] = style.castsShadow ? 1.0f : 0.0f;
  instance.color[0] = color.r;
  instance.color[1] = color.g;
  instance.color[2] = color.b;
  instance.color[3] = color.a;
  GpuTexture* texture = gpuTexture(style.texture);
  instance.uv[0] = style.uvScale.x;
  instance.uv[1] = style.uvScale.y;
  instance.uv[2] = style.uvOffset.x;
  instance.uv[3] = style.uvOffset.y;
  // Translucent instances go to a list of their own: they are drawn after the solid ones without
  // writing depth, and get neither an outline nor a place in the shadow map.
  const bool translucent = color.a < 0.999f;
  // Measured on the mesh that was asked for, not on the coarser one standing in for it.
  const bool outlined = style.outline && !translucent && thickEnoughToOutline(*mesh, localToWorld);
  (translucent ? translucent_ : outlined ? outlined_ : opaque_)[BatchKey{gpu, texture}].push_back(instance);
}

void GlRenderer::drawLine(const Vector3& a, const Vector3& b, const Color& color) {
  if (!inView_) return;
  lines_.push_back({a.x, a.y, a.z, color.r, color.g, color.b, color.a});
  lines_.push_back({b.x, b.y, b.z, color.r, color.g, color.b, color.a});
}

// The corners must follow the quad's edge in order: the two triangles are a b c and a c d.
void GlRenderer::pushQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                          const Color& color) {
  for (const Vector3* p : {&a, &b, &c, &a, &c, &d})
    triangles_.push_back({p->x, p->y, p->z, color.r, color.g, color.b, color.a});
}

// Builds a strip that turns its flat side to the eye, from two triangles per stretch between
// points. Fewer than two points draw nothing.
void GlRenderer::drawRibbon(const std::vector<Vector3>& points, const std::vector<float>& widths,
                            const std::vector<Color>& colors) {
  if (!inView_ || points.size() < 2) return;
  // A list shorter than the points repeats its last entry: with three points and widths 0.2 and
  // 0.1, the third point gets 0.1. An empty list means a width of 0.1, or white.
  const auto widthAt = [&](std::size_t i) {
    return widths.empty() ? 0.1f : widths[std::min(i, widths.size() - 1)];
  };
  const auto colorAt = [&](std::size_t i) {
    return colors.empty() ? Color::white() : colors[std::min(i, colors.size() - 1)];
  };
  // The side offset at each point: across the path and across the view ray.
  std::vector<Vector3> side(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    // Inner points take the direction from their previous to their next neighbour, the end points
    // that of their one segment. Neighbouring stretches share the offset at their common point, so
    // bends leave no gap.
    const Vector3 along = points[std::min(i + 1, points.size() - 1)] - points[i == 0 ? 0 : i - 1];
    Vector3 s = Vector3::cross(along, points[i] - view_.position).normalized();
    // Repeated points, or a path running straight along the view ray, have no sideways direction;
    // the camera's right is used instead.
    if (s == Vector3::zero()) s = view_.rotation * Vector3::right();
    side[i] = s * (widthAt(i) * 0.5f);
  }
  // The condition is i + 1 < size rather than i < size - 1, matching the use of point i + 1 in the
  // body.
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const Color ca = colorAt(i), cb = colorAt(i + 1);
    const Vector3 a0 = points[i] - side[i], a1 = points[i] + side[i];
    const Vector3 b0 = points[i + 1] - side[i + 1], b1 = points[i + 1] + side[i + 1];
    for (const auto& [p, c] : {std::pair{a0, ca}, {a1, ca}, {b1, cb}, {a0, ca}, {b1, cb}, {b0, cb}})
      triangles_.push_back({p.x, p.y, p.z, c.r, c.g, c.b, c.a});
  }
}

// The square is spanned by the camera's right and up axes, so it lies parallel to the screen. The
// size is the full edge, half to each side of the centre.
void GlRenderer::drawBillboard(const Vector3& center, float size, const Color& color) {
  if (!inView_) return;
  const Vector3 r = view_.rotation * Vector3::right() * (size * 0.5f);
  const Vector3 u = view_.rotation * Vector3::up() * (size * 0.5f);
  pushQuad(center - r - u, center - r + u, center + r + u, center + r - u, color);
}

// Lays a square flat on a surface, given a point on it and its normal, which need not have unit
// length; a zero normal counts as up.
void GlRenderer::drawMark(const Vector3& center, const Vector3& normal, float size, const Color& color) {
  if (!inView_) return;
  const Vector3 n = normal.normalized() == Vector3::zero() ? Vector3::up() : normal.normalized();
  // The helper axis must not be near the normal, or the cross product would shrink towards zero.
  // From a slope of 0.9 in y on, right replaces up.
  Vector3 t = Vector3::cross(n, std::fabs(n.y) < 0.9f ? Vector3::up() : Vector3::right()).normalized();
  const Vector3 b = Vector3::cross(n, t);
  t *= size * 0.5f;
  const Vector3 bs = b * (size * 0.5f);
  // Raised 0.005 along the normal, so that the mark does not fight with the surface over the same
  // depth.
  const Vector3 c = center + n * 0.005f;
  pushQuad(c - t - bs, c - t + bs, c + t + bs, c + t - bs, color);
}

// Lays the text out in font pixels in two passes, the first measuring lines and the second placing
// glyphs, and turns it into world-space quads facing the camera. Without a font or text nothing is
// queued.
void GlRenderer::drawText(std::string_view text, const Vector3& anchor, const TextLayout& layout,
                          const Color& color) {
  if (!inView_ || !font_ || text.empty()) return;
  // World units per font pixel: a line height of 0.3 with a 30 pixel font gives 0.01.
  const float scale = layout.lineHeight / font_->FontSize;
  const std::vector<char32_t> chars = decodeUtf8(text);
  // ImWchar may be 16 bits wide, so a character beyond 0xFFFF would be cut to an unrelated one; it
  // is shown as a question mark.
  const auto glyphOf = [&](char32_t c) { return font_->FindGlyph(static_cast<ImWchar>(c <= 0xFFFF ? c : '?')); };
  // Line widths in font pixels, for the block's size and each line's alignment.
  std::vector<float> lineWidths(1, 0.0f);
  for (const char32_t c : chars) {
    if (c == '\n')
      lineWidths.push_back(0.0f);
    else if (const ImFontGlyph* g = glyphOf(c))
      lineWidths.back() += g->AdvanceX;
  }
  const float blockWidth = *std::max_element(lineWidths.begin(), lineWidths.end());
  const float blockHeight = font_->FontSize * static_cast<float>(lineWidths.size());
  const Vector3 right = view_.rotation * Vector3::right() * scale;
  const Vector3 up = view_.rotation * Vector3::up() * scale;
  // The pivot is the share of the block left of and below the anchor. For a block 200 wide and 60
  // high with both pivots at 0.5, left is -100 and top is 30.
  const float left = -layout.pivotX * blockWidth;
  const float top = layout.pivotY * blockHeight;  // layout y grows downwards from the top
  std::size_t line = 0;
  float penX = left + (blockWidth - lineWidths[0]) * layout.alignment;
  float penY = 0;
  for (const char32_t c : chars) {
    if (c == '\n') {
      ++line;
      // Both passes split at the same newlines, so there is a width for each line reached here,
      // including an empty last one.
      penX = left + (blockWidth - lineWidths[line]) * layout.alignment;
      penY += font_->FontSize;
      continue;
    }
    const ImFontGlyph* g = glyphOf(c);
    if (!g) continue;
    // Blank glyphs such as a space add no quad but still advance the pen below.
    if (g->Visible) {
      // Glyph boxes are relative to the pen with y growing downwards, so y is subtracted from the
      // block's top to go along the camera's up.
      const auto at = [&](float gx, float gy) { return anchor + right * (penX + gx) + up * (top - penY - gy); };
      const Vector3 p00 = at(g->X0, g->Y0), p10 = at(g->X1, g->Y0), p11 = at(g->X1, g->Y1), p01 = at(g->X0, g->Y1);
      const TextVertex quad[6] = {
          {p00.x, p00.y, p00.z, g->U0, g->V0, color.r, color.g, color.b, color.a},
          {p10.x, p10.y, p10.z, g->U1, g->V0, color.r, color.g, color.b, color.a},
          {p11.x, p11.y, p11.z, g->U1, g->V1, color.r, color.g, color.b, color.a},
          {p00.x, p00.y, p00.z, g->U0, g->V0, color.r, color.g, color.b, color.a},
          {p11.x, p11.y, p11.z, g->U1, g->V1, color.r, color.g, color.b, color.a},
          {p01.x, p01.y, p01.z, g->U0, g->V1, color.r, color.g, color.b, color.a},
      };
      text_.insert(text_.end(), std::begin(quad), std::end(quad));
    }
    penX += g->AdvanceX;
  }
}

// Sorts a batch's instances by depth and returns the smallest one, by which prepareBatches orders
// the batches. The list must not be empty, since the first entry is read at the end.
float GlRenderer::sortNearFirst(std::vector<Instance>& instances) {
  // The clip w of an instance's origin: its distance along the view.
  const auto depth = [this](const Instance& i) {
    return viewProjection_(3, 0) * i.model[12] + viewProjection_(3, 1) * i.model[13] +
           viewProjection_(3, 2) * i.model[14] + viewProjection_(3, 3);
  };
  // Sorts small pairs of depth and index, then moves each large instance once. Depths 7, 2, 5 give
  // the index order 1, 2, 0 and the result 2; equal depths stay in the order they were queued.
  depthOrder_.clear();
  for (std::size_t i = 0; i < instances.size(); ++i)
    depthOrder_.emplace_back(depth(instances[i]), static_cast<std::uint32_t>(i));
  std::stable_sort(depthOrder_.begin(), depthOrder_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  sortScratch_.assign(instances.begin(), instances.end());
  for (std::size_t i = 0; i < instances.size(); ++i) instances[i] = sortScratch_[depthOrder_[i].second];
  return depthOrder_.front().first;
}

// Makes the lit program current and sets its values for the whole view. They persist, so the
// translucent pass just selects the program again. It must run after the shadow pass, which
// decides shadowed_.
void GlRenderer::setLitUniforms() {
  glUseProgram(litProgram_);
  glUniformMatrix4fv(uniform(litProgram_, "uViewProjection"), 1, GL_FALSE, viewProjection_.m.data());
  setFogUniforms(litProgram_, view_, lighting_.fog);
  const Color& ambient = lighting_.ambient;
  glUniform3f(uniform(litProgram_, "uAmbient"), ambient.r, ambient.g, ambient.b);
  // Lights beyond the shader's limit are left out, the first ones in the list being kept.
  const int directional = std::min<int>(kMaxDirectionalLights, static_cast<int>(lighting_.directional.size()));
  float dirs[kMaxDirectionalLights * 3] = {}, dirColors[kMaxDirectionalLights * 3] = {};
  for (int i = 0; i < directional; ++i) {
    const auto& l = lighting_.directional[i];
    const Vector3 d = l.direction.normalized();
    std::copy_n(&d.x, 3, dirs + i * 3);
    dirColors[i * 3] = l.color.r, dirColors[i * 3 + 1] = l.color.g, dirColors[i * 3 + 2] = l.color.b;
  }
  glUniform1i(uniform(litProgram_, "uDirectionalCount"), directional);
  // The arrays are sent at full size whatever the count; unused entries are zero, and the count
  // says how many are filled.
  glUniform3fv(uniform(litProgram_, "uDirectionalDirection"), kMaxDirectionalLights, dirs);
  glUniform3fv(uniform(litProgram_, "uDirectionalColor"), kMaxDirectionalLights, dirColors);
  const int points = std::min<int>(kMaxPointLights, static_cast<int>(lighting_.point.size()));
  float pointData[kMaxPointLights * 4] = {}, pointColors[kMaxPointLights * 3] = {};
  for (int i = 0; i < points; ++i) {
    const auto& l = lighting_.point[i];
    // Position and range share one vec4: the range travels in w.
    pointData[i * 4] = l.position.x, pointData[i * 4 + 1] = l.position.y, pointData[i * 4 + 2] = l.position.z;
    pointData[i * 4 + 3] = l.range;
    pointColors[i * 3] = l.color.r, pointColors[i * 3 + 1] = l.color.g, pointColors[i * 3 + 2] = l.color.b;
  }
  glUniform1i(uniform(litProgram_, "uPointCount"), points);
  glUniform4fv(uniform(litProgram_, "uPointPositionRange"), kMaxPointLights, pointData);
  glUniform3fv(uniform(litProgram_, "uPointColor"), kMaxPointLights, pointColors);
  // The shader's index refers to the same list order as above; -1 turns the shadow lookup off.
  glUniform1i(uniform(litProgram_, "uShadowLight"), shadowed_ ? lighting_.shadowLight : -1);
  if (shadowed_) {
    glUniformMatrix4fv(uniform(litProgram_, "uWorldToShadow"), 1, GL_FALSE, shadowMap_.worldToShadow().m.data());
    glUniform1f(uniform(litProgram_, "uShadowBias"), shadowMap_.bias());
    // The shadow map has a unit of its own and stays bound there while issueBatches changes the
    // main texture.
    glActiveTexture(GL_TEXTURE0 + kShadowTextureUnit);
    glBindTexture(GL_TEXTURE_2D, shadowMap_.depthTexture());
    glActiveTexture(GL_TEXTURE0);
  }
}

// Fills drawOrder_ with either the solid or the translucent batches and uploads their instances.
// It overwrites the previous list and buffer contents, so the passes using those must have been
// issued before. The entries point into the batch maps and hold until endView clears them.
void GlRenderer::prepareBatches(bool translucent) {
  drawOrder_.clear();
  if (translucent) {
    for (auto& [key, instances] : translucent_)
      if (!instances.empty()) drawOrder_.push_back({0.0f, key.mesh, key.texture, &instances, false, 0, nullptr});
  } else {
    for (auto* batches : {&opaque_, &outlined_})
      for (auto& [key, instances] : *batches)
        if (!instances.empty())
          drawOrder_.push_back(
              {sortNearFirst(instances), key.mesh, key.texture, &instances, batches == &outlined_, 0, nullptr});
    // Solid batches nearest first, so that what lies behind them fails the
    // depth test before it is shaded; see-through ones keep their order.
    std::stable_sort(drawOrder_.begin(), drawOrder_.end(),
                     [](const Batch& a, const Batch& b) { return a.nearest < b.nearest; });
  }
  // Every batch's instances in one upload, in drawing order.
  uploadScratch_.clear();
  // Instances were sorted above, so they are copied in their final order. Two batches of 3 and 5
  // instances get first 0 and 3, positions in the common buffer that issueBatches passes on as
  // uFirstInstance.
  for (Batch& batch : drawOrder_) {
    batch.first = static_cast<int>(uploadScratch_.size());
    uploadScratch_.insert(uploadScratch_.end(), batch.instances->begin(), batch.instances->end());
    const int count = static_cast<int>(batch.instances->size());
    // Buffers grow here, before any pass of this list is issued, because issueBatches divides its
    // draws by the number of copies.
    growCopies(*batch.gpu, count);
    batch.shadowGpu = translucent ? nullptr : shadowDetailFor(*batch.gpu, *batch.instances);
    if (batch.shadowGpu) growCopies(*batch.shadowGpu, count);
  }
  if (drawOrder_.empty()) return;
  // Instances are sent as raw memory, so the struct has to match the nine RGBA32F texels per
  // instance: 36 floats without padding.
  const auto bytes = static_cast<GLsizeiptr>(uploadScratch_.size() * sizeof(Instance));
  glBindBuffer(GL_TEXTURE_BUFFER, instanceBuffer_);
  // Orphaning the buffer lets the driver keep drawing the previous frame from it.
  glBufferData(GL_TEXTURE_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_TEXTURE_BUFFER, 0, bytes, uploadScratch_.data());
  glBindBuffer(GL_TEXTURE_BUFFER, 0);
  glActiveTexture(GL_TEXTURE0 + kInstanceTextureUnit);
  glBindTexture(GL_TEXTURE_BUFFER, instanceTexture_);
  glActiveTexture(GL_TEXTURE0);
}

// Rewrites the mesh's buffers with more copies if the batch would gain from it; they do not shrink
// again while the object lives.
void GlRenderer::growCopies(GpuMesh& gpu, int instances) {
  // Software GL pays for every instance of a draw as for a draw of its own:
  // a small mesh's buffers grow (in doublings) to as many copies as it has
  // instances, up to the vertex budget.
  const int most = std::max(1, kCopyVertexBudget / std::max<int>(1, gpu.vertexCount));
  // A mesh larger than the whole budget still keeps its one copy.
  const int wanted = std::clamp(instances, 1, most);
  if (wanted <= gpu.copies) return;
  // If the source is gone the buffers stay as they are; issueBatches then needs more instances per
  // draw but shows the same picture.
  if (const MeshHandle source = gpu.source.lock()) {
    int copies = gpu.copies;
    while (copies < wanted) copies *= 2;
    // Doubling can overshoot the budget, so it is cut back: from 4 copies to a wanted 35 with at
    // most 40 goes 8, 16, 32, 64 and ends at 40.
    fillCopies(gpu, *source, std::min(copies, most));
  }
}

// Looks for a coarser mesh whose facets do not matter at the shadow map's resolution. Null means
// the shadow pass uses the batch's own mesh. Distance plays no part, as the allowance is a fixed
// length in metres.
GlRenderer::GpuMesh* GlRenderer::shadowDetailFor(const GpuMesh& gpu, const std::vector<Instance>& instances) {
  const MeshHandle source = gpu.source.lock();
  if (!source) return nullptr;
  for (const RoundShape& shape : roundShapes_) {
    // The batch's own level: the full shape, or one of the coarser ones.
    std::size_t level = shape.coarser.size();
    if (shape.full != source) {
      level = 0;
      while (level < shape.coarser.size() && shape.coarser[level].mesh != source) ++level;
      // The batch's mesh is not of this shape's family; try the next one.
      if (level == shape.coarser.size()) continue;
    }
    float around = 0, largest = 0;
    // The whole batch is drawn with one mesh, so its largest instance decides.
    for (const Instance& i : instances) {
      const auto scale = [&](int c) { return Vector3(i.model[c * 4], i.model[c * 4 + 1], i.model[c * 4 + 2]).magnitude(); };
      const float girth = std::max(scale(0), scale(2));
      around = std::max(around, girth);
      largest = std::max({largest, girth, scale(1)});
    }
    const float allowed = kMaxShadowFacetTexels * GlShadowMap::kTexelMetres;
    // Only levels below the batch's own are tried: with levels of 4, 6, 8, 12 and 16 segments, a
    // batch already at 8 considers 4 and 6.
    for (std::size_t c = 0; c < level; ++c)  // coarsest first
      if (std::max(around * shape.coarser[c].aroundError, largest * shape.coarser[c].profileError) <= allowed)
        return gpuMesh(shape.coarser[c].mesh);
    return nullptr;
  }
  return nullptr;
}

// Draws the prepared batches with the program that is current, whose uniform locations are in
// slots. With bindTextures that program has to be the lit one, since uHasTexture is looked up
// there.
void GlRenderer::issueBatches(const InstanceSlots& slots, bool outlinedOnly, bool shadowMeshes, bool bindTextures) {
  const GpuTexture* bound = nullptr;
  const GLint hasTexture = bindTextures ? uniform(litProgram_, "uHasTexture") : -1;
  // An earlier pass may have ended on a textured batch and left the switch at 1, while bound
  // starts out as null here.
  if (bindTextures) glUniform1i(hasTexture, 0);
  for (const Batch& batch : drawOrder_) {
    if (outlinedOnly && !batch.outlined) continue;
    if (bindTextures && batch.texture != bound) {
      if (batch.texture) {
        glActiveTexture(GL_TEXTURE0 + kMainTextureUnit);
        glBindTexture(GL_TEXTURE_2D, batch.texture->id);
        glActiveTexture(GL_TEXTURE0);
      }
      // The switch changes only between textured and untextured batches, not from one texture to
      // another.
      if ((bound == nullptr) != (batch.texture == nullptr)) glUniform1i(hasTexture, batch.texture ? 1 : 0);
      bound = batch.texture;
    }
    // The outline pass keeps the batch's own mesh, so that the rim fits the shape it surrounds.
    const GpuMesh* gpu = shadowMeshes && batch.shadowGpu ? batch.shadowGpu : batch.gpu;
    const int count = static_cast<int>(batch.instances->size());
    const int copies = gpu->copies;
    glBindVertexArray(gpu->vao);
    glUniform1i(slots.copies, copies);
    glUniform1i(slots.copyVertices, gpu->vertexCount);
    // With 10 instances and 4 copies, two instanced rounds cover 8 and a plain draw of 2 copies
    // covers the rest, starting at instance first + 8. With 16 copies there is just the plain
    // draw.
    const int whole = count / copies, rest = count % copies;
    if (whole > 0) {
      glUniform1i(slots.firstInstance, batch.first);
      glDrawElementsInstanced(GL_TRIANGLES, gpu->indexCount * copies, GL_UNSIGNED_INT, nullptr, whole);
      ++drawCalls_;
    }
    if (rest > 0) {
      glUniform1i(slots.firstInstance, batch.first + whole * copies);
      // Fewer indices draw fewer copies, as the copies lie one after the other in the index
      // buffer.
      glDrawElements(GL_TRIANGLES, gpu->indexCount * rest, GL_UNSIGNED_INT, nullptr);
      ++drawCalls_;
    }
  }
  glBindVertexArray(0);
}

// Draws the solid batches as seen from the shadow light. It needs prepareBatches(false) to have
// run and a valid shadowLight index, which endView checks.
void GlRenderer::drawShadowMap() {
  const Vector3 forward = view_.rotation * Vector3::forward();
  // If the map cannot be started, shadowed_ stays false and the view is lit without shadows.
  if (!shadowMap_.begin(view_.position, forward, lighting_.directional[lighting_.shadowLight].direction)) return;
  glUseProgram(shadowProgram_);
  glUniformMatrix4fv(uniform(shadowProgram_, "uViewProjection"), 1, GL_FALSE, shadowMap_.worldToShadow().m.data());
  issueBatches(shadowSlots_, false, true);
  shadowMap_.end();
  // The views' target has to be bound again before clearView and the lit pass.
  bindPicture();
  shadowed_ = true;
}

// Draws the rims after the lit pass, so that the depth of the meshes already there hides the part
// of the enlarged shape behind them.
void GlRenderer::drawOutlines() {
  glUseProgram(outlineProgram_);
  glUniformMatrix4fv(uniform(outlineProgram_, "uViewProjection"), 1, GL_FALSE, viewProjection_.m.data());
  setFogUniforms(outlineProgram_, view_, lighting_.fog);
  glUniform2f(uniform(outlineProgram_, "uViewportSize"), static_cast<float>(view_.width),
              static_cast<float>(view_.height));
  glUniform1f(uniform(outlineProgram_, "uOutlinePixels"), kOutlinePixels);
  glUniform3f(uniform(outlineProgram_, "uOutlineColor"), kOutlineColor.r, kOutlineColor.g, kOutlineColor.b);
  // The pushed-out back faces show only beyond the mesh's own front.
  glCullFace(GL_FRONT);
  issueBatches(outlineSlots_, true);
  // The translucent pass that follows counts on back faces being culled.
  glCullFace(GL_BACK);
}

// Uploads and draws one list at once. Triangles and lines take turns with the same buffer, each
// call giving it new contents.
void GlRenderer::drawColorVertices(const std::vector<ColorVertex>& vertices, unsigned mode) {
  if (vertices.empty()) return;
  glUseProgram(colorProgram_);
  glUniformMatrix4fv(uniform(colorProgram_, "uViewProjection"), 1, GL_FALSE, viewProjection_.m.data());
  setFogUniforms(colorProgram_, view_, lighting_.fog);
  glBindVertexArray(colorVao_);
  glBindBuffer(GL_ARRAY_BUFFER, colorBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(ColorVertex)), vertices.data(),
               GL_STREAM_DRAW);
  glDrawArrays(mode, 0, static_cast<GLsizei>(vertices.size()));
  glBindVertexArray(0);
  ++drawCalls_;
}

// Queued text is skipped while there is no font texture to read the glyphs from.
void GlRenderer::drawTextVertices() {
  if (text_.empty() || !fontTexture_) return;
  glUseProgram(textProgram_);
  glUniformMatrix4fv(uniform(textProgram_, "uViewProjection"), 1, GL_FALSE, viewProjection_.m.data());
  setFogUniforms(textProgram_, view_, lighting_.fog);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, fontTexture_);
  glUniform1i(uniform(textProgram_, "uFont"), 0);
  glBindVertexArray(textVao_);
  glBindBuffer(GL_ARRAY_BUFFER, textBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(text_.size() * sizeof(TextVertex)), text_.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(text_.size()));
  glBindVertexArray(0);
  ++drawCalls_;
}

// Draws everything queued since beginView. The order matters: instances are uploaded before the
// shadow pass, the shadow map is done before the target is cleared and lit, and solid meshes lay
// down depth before anything translucent is tested against it.
void GlRenderer::endView() {
  if (!inView_) return;
  // Closed first, so draw calls made from the beforeDrawing_ hook are not added to this view.
  inView_ = false;
  startDrawing();
  // A shadow map left from an earlier view must not be applied to this one.
  shadowed_ = false;
  if (ready_) {
    prepareBatches(false);
    const int shadowLight = lighting_.shadowLight;
    // The light must be among those setLitUniforms sends, not merely in the list; without solid
    // batches there is nothing to cast a shadow.
    if (shadowLight >= 0 && shadowLight < std::min<int>(kMaxDirectionalLights, static_cast<int>(lighting_.directional.size())) &&
        !drawOrder_.empty())
      drawShadowMap();
  }
  clearView();
  if (ready_) {
    // Front faces wind clockwise on screen (engine/render/mesh.h); backs are not drawn.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    setLitUniforms();
    issueBatches(litSlots_, false, false, true);
    if (!outlined_.empty()) drawOutlines();
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target's opacity is kept: alpha 0.5 over 1 gives 0.5 +
    // 1 x 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Translucent things are still hidden by solid ones in front, but do not hide each other.
    glDepthMask(GL_FALSE);
    // Replaces the solid batches in drawOrder_ and the instance buffer, so it has to wait until
    // the outlines are drawn.
    prepareBatches(true);
    if (!drawOrder_.empty()) {
      glUseProgram(litProgram_);
      issueBatches(litSlots_, false, false, true);
    }
    glDisable(GL_CULL_FACE);  // ribbons, quads and text face the camera whichever way they wind
    drawColorVertices(triangles_, GL_TRIANGLES);
    drawColorVertices(lines_, GL_LINES);
    drawTextVertices();
    // The depth mask also governs glClear, so it is turned back on for whatever clears next.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
  }
  // The keys are removed along with the instances, so no batch points at a mesh or texture that
  // endFrame may evict.
  opaque_.clear();
  outlined_.clear();
  translucent_.clear();
  triangles_.clear();
  lines_.clear();
  text_.clear();
  lastDrawCalls_ = drawCalls_;
  lastShadowed_ = shadowed_;
}

// Copies the finished picture to the framebuffer at its full size. The state switched off below
// could otherwise cut off, reject or blend the triangle.
void GlRenderer::stretchPicture() {
  // Drawn as a textured triangle, not blitted: software GL scales a blit on
  // one thread, but shades a triangle's pixels on all of them.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, framebufferWidth_, framebufferHeight_);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUseProgram(pictureProgram_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, picture_.colorTexture());
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  // Unbound, so that the picture is not still a texture on this unit when the next frame draws
  // into it.
  glBindTexture(GL_TEXTURE_2D, 0);
}

// Finishes the frame, then drops GPU copies whose source is gone or that were idle too long. All
// views must have ended, as batches point into these caches.
void GlRenderer::endFrame() {
  startDrawing();
  if (stretched_) stretchPicture();
  ++frame_;
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    // An entry last used in frame 10 has age 1 at the end of that frame and goes once its age
    // exceeds kMeshIdleFrames. A source that is still alive gets a new entry from gpuMesh when it
    // is next drawn.
    if (it->second->source.expired() || frame_ - it->second->lastUsed > kMeshIdleFrames)
      it = meshes_.erase(it);
    else
      ++it;
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second->source.expired() || frame_ - it->second->lastUsed > kMeshIdleFrames)
      it = textures_.erase(it);
    else
      ++it;
  }
}

}  // namespace eng
