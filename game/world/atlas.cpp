/*
 * Packs a figure's textures into one and points its meshes at the result. onStart creates the
 * empty target and starts build, which waits, packs, sets the packed texture on the shared
 * material and then has ApplyUVAndMaterial convert each mesh list. onDestroy releases the target
 * by name.
 */
#include "game/world/atlas.h"

#include "engine/core/log.h"
#include "engine/render/mesh.h"
#include "engine/scene/object.h"

namespace game {

void atlas::fields(eng::FieldVisitor& v) {
  v("FaceTex", FaceTex);
  v("HairTex", HairTex);
  v("SkinTex", SkinTex);
  v("ClothTex", ClothTex);
  v("AtlasMaterial", AtlasMaterial);
  v("FaceMeshs", FaceMeshs);
  v("HairMeshs", HairMeshs);
  v("SkinMeshs", SkinMeshs);
  v("ClothMeshs", ClothMeshs);
}

void atlas::onStart() {
  // One texture per figure, under a name of its own.
  std::string name = "atlas/";
  name += gameObject().name();
  name += '#';
  static int made = 0;
  // The counter is shared by all instances, so two figures with the same object name still get
  // different textures.
  name += std::to_string(++made);
  AtlasTex = eng::TextureLibrary::instance().create(name, kSize, kSize);
  startRoutine(build());
}

void atlas::onDestroy() {
  if (AtlasTex) eng::TextureLibrary::instance().release(AtlasTex->name);
}

eng::Routine atlas::build() {
  co_await eng::seconds(kDelaySeconds);
  std::vector<const eng::Texture*> sources;
  for (const std::string* name : {&FaceTex, &HairTex, &SkinTex, &ClothTex}) {
    eng::TextureHandle texture = eng::findTexture(*name);
    // Pushed even when the handle is empty, so that Rects[0] to Rects[3] keep matching face, hair,
    // skin and clothes.
    sources.push_back(texture.get());
  }
  Rects = eng::packTextures(*AtlasTex, sources, kPadding);
  eng::MaterialHandle material = eng::findMaterial(AtlasMaterial);
  if (!material) {
    eng::logWarning("atlas: no AtlasMaterial; the figure keeps its own materials");
    co_return;
  }
  material->mainTexture = AtlasTex->name;
  ApplyUVAndMaterial(FaceMeshs, Rects[0], material);
  ApplyUVAndMaterial(HairMeshs, Rects[1], material);
  ApplyUVAndMaterial(SkinMeshs, Rects[2], material);
  ApplyUVAndMaterial(ClothMeshs, Rects[3], material);
}

void atlas::ApplyUVAndMaterial(const MeshList& meshes, const eng::Rect& rect, const eng::MaterialHandle& material) {
  for (const eng::Ref<eng::SkinnedMeshRenderer>& ref : meshes) {
    eng::SkinnedMeshRenderer* renderer = ref.get();
    if (!renderer) continue;
    eng::Mesh& mesh = renderer->ownMesh();
    renderer->setMaterial(material);
    // With rect.x 0.5 and width 0.25, u 0.4 becomes 0.6. The result replaces the input, so a
    // second pass over the same uvs would shrink them again.
    for (eng::Vector2& uv : mesh.uvs) uv = {uv.x * rect.width + rect.x, uv.y * rect.height + rect.y};
  }
}

}  // namespace game
