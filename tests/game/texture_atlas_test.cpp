// The atlas merges a figure's four textures into one and remaps its meshes'
// uvs onto their regions, 3 s after the start.
#include <gtest/gtest.h>

#include "engine/render/mesh.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/texture.h"
#include "game/world/atlas.h"
#include "tests/game/game_fixture.h"

namespace {

using game::atlas;
using game_test::GameRun;

// Builds a figure with three skinned meshes and a merger, lets game time pass the three-second
// mark, and compares the remapped uvs, materials and packed pixels with the originals. Two
// renderers share the skirt mesh but are listed under different textures, so a remap written into
// the shared mesh would show up as wrong uvs. Every test builds its own scene and looks the
// original meshes up by name.
struct AtlasScene {
  // The members declared below are initialised before this body runs, so run is ready for use and
  // the null defaults do not overwrite the pointers set here.
  AtlasScene() {
    eng::Scene& scene = run.scene();
    figure = scene.createObject("Figure");
    auto part = [&](const char* name, const char* mesh, const char* material) {
      auto* r = scene.createObject(name, &figure->transform())->addComponent<eng::SkinnedMeshRenderer>();
      r->setSharedMesh(mesh);
      r->setMaterial(material);
      return r;
    };
    face = part("Face", "Quad", "atlas/Face");
    skirtA = part("SkirtA", "body/Skirt", "atlas/Cloth");
    skirtB = part("SkirtB", "body/Skirt", "atlas/Skin");
    merger = figure->addComponent<atlas>();
    merger->FaceTex = "figure/face";
    merger->HairTex = "figure/hair";
    merger->SkinTex = "figure/skin";
    merger->ClothTex = "figure/cloth";
    merger->AtlasMaterial = "atlas/Figure";
    merger->FaceMeshs = {face};
    merger->ClothMeshs = {skirtA};
    merger->SkinMeshs = {skirtB};
  }
  GameRun run{1, 60, "SchoolSceneMenu"};
  eng::SceneObject* figure = nullptr;
  eng::SkinnedMeshRenderer *face = nullptr, *skirtA = nullptr, *skirtB = nullptr;
  atlas* merger = nullptr;
};

TEST(TextureAtlas, NothingChangesBeforeThreeSeconds) {
  AtlasScene s;
  const eng::MeshHandle skirt = eng::findMesh("body/Skirt");
  s.run.runSeconds(2.9);
  EXPECT_EQ(s.skirtA->sharedMesh(), skirt);
  EXPECT_EQ(s.face->material()->name, "atlas/Face");
  // Empty regions mean nothing is packed yet, although the atlas texture already exists at its
  // full width.
  EXPECT_TRUE(s.merger->Rects.empty());
  ASSERT_NE(s.merger->AtlasTex, nullptr);
  EXPECT_EQ(s.merger->AtlasTex->width, atlas::kSize);
  // This brings the total to 3.1 s, just past the mark.
  s.run.runSeconds(0.2);
  EXPECT_NE(s.skirtA->sharedMesh(), skirt);
  EXPECT_EQ(s.face->material()->name, "atlas/Figure");
  EXPECT_EQ(s.face->material()->mainTexture, s.merger->AtlasTex->name);
}

TEST(TextureAtlas, UvCornersLandOnTheRegionCornersAndTheTextureIsCopiedThere) {
  AtlasScene s;
  s.run.runSeconds(3.1);
  // There is one region per texture, hair included, though no mesh here is listed under hair.
  ASSERT_EQ(s.merger->Rects.size(), 4u);
  const eng::Rect r = s.merger->Rects[0];
  const eng::Mesh& original = *eng::findMesh("Quad");
  const eng::Mesh& mapped = *s.face->sharedMesh();
  ASSERT_EQ(mapped.uvs.size(), original.uvs.size());
  int corners = 0;
  for (std::size_t i = 0; i < original.uvs.size(); ++i) {
    const eng::Vector2 uv = original.uvs[i];
    if (uv == eng::Vector2(0, 0)) {
      // Exact equality works at this corner because 0 times the region's size adds nothing; the
      // opposite corner involves a rounded sum and needs a tolerance.
      EXPECT_EQ(mapped.uvs[i], eng::Vector2(r.x, r.y));
      ++corners;
    }
    if (uv == eng::Vector2(1, 1)) {
      EXPECT_NEAR(mapped.uvs[i].x, r.x + r.width, 1e-6f);
      EXPECT_NEAR(mapped.uvs[i].y, r.y + r.height, 1e-6f);
      ++corners;
    }
  }
  // Proves the loop met both corners, since without them it would pass having checked nothing.
  EXPECT_EQ(corners, 2);
  // The face picture's lower-left pixel now sits at the region's corner.
  const eng::TextureHandle picture = eng::findTexture("figure/face");
  ASSERT_NE(picture, nullptr);
  const eng::Texture& packed = *s.merger->AtlasTex;
  // Regions are fractions of the atlas: an x of 0.25 in a texture 1024 pixels wide would be pixel
  // 256.
  const int px = static_cast<int>(r.x * static_cast<float>(packed.width));
  const int py = static_cast<int>(r.y * static_cast<float>(packed.height));
  EXPECT_EQ(packed.pixel(px, py).r, picture->pixel(0, 0).r);
  // The picture's last pixel lies width - 1 and height - 1 from the first only if it was copied
  // without scaling.
  EXPECT_EQ(packed.pixel(px + picture->width - 1, py + picture->height - 1).g,
            picture->pixel(picture->width - 1, picture->height - 1).g);
}

TEST(TextureAtlas, RenderersSharingAMeshAreRemappedApart) {
  AtlasScene s;
  s.run.runSeconds(3.1);
  const eng::Mesh& template_ = *eng::findMesh("body/Skirt");
  const eng::Mesh& a = *s.skirtA->sharedMesh();
  const eng::Mesh& b = *s.skirtB->sharedMesh();
  ASSERT_FALSE(template_.uvs.empty());
  // Regions follow the texture order face, hair, skin, cloth, hence 3 for cloth and 2 for skin.
  const eng::Rect cloth = s.merger->Rects[3], skin = s.merger->Rects[2];
  for (std::size_t i = 0; i < template_.uvs.size(); ++i) {
    const eng::Vector2 uv = template_.uvs[i];
    // A uv is scaled by the region's size, then shifted: 0.5 in a region starting at 0.25 and 0.5
    // wide becomes 0.5.
    EXPECT_NEAR(a.uvs[i].x, uv.x * cloth.width + cloth.x, 1e-6f);
    EXPECT_NEAR(b.uvs[i].x, uv.x * skin.width + skin.x, 1e-6f);
    EXPECT_NEAR(b.uvs[i].y, uv.y * skin.height + skin.y, 1e-6f);
  }
  // The template keeps its own uvs: a figure made later starts unmapped.
  EXPECT_NE(a.uvs, template_.uvs);
  EXPECT_EQ(eng::findMesh("body/Skirt")->uvs, template_.uvs);
}

}  // namespace
