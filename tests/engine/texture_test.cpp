// Textures: packing several into one, reading pictures from the assets
// folder, and drawing a runtime texture in the window.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <array>
#include <fstream>
#include <vector>

#include <unistd.h>

#include "engine/app/engine.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/window/png_writer.h"
#include "engine/window/window_service.h"

namespace {

using namespace eng;

// The buffer is sized to four bytes per pixel before `setPixel` writes into it.
Texture filled(int w, int h, const Color& c) {
  Texture t;
  t.width = w;
  t.height = h;
  t.pixels.resize(static_cast<std::size_t>(w * h * 4));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t.setPixel(x, y, c);
  return t;
}

// Two rectangles collide when they come closer than the gap on both axes. The comparisons are
// strict, so an exact gap passes: with a from 0 to 10 and a gap of 2, b starting at 12 is apart
// and b starting at 11 is too close.
bool overlapWithGap(const Rect& a, const Rect& b, float gapX, float gapY) {
  return a.x < b.x + b.width + gapX && b.x < a.x + a.width + gapX && a.y < b.y + b.height + gapY &&
         b.y < a.y + a.height + gapY;
}

TEST(Texture, PackedRectanglesArePaddedDisjointAndInside) {
  // Sizes are in pixels. The first case needs 1792 pixels of width plus three gaps of 2, which is
  // 1798 of 2048. The second needs 100 pixels in a target of 64, so it has to wrap. The third
  // covers 16400 pixels in total against the 10000 available, so it cannot fit unscaled.
  struct Case {
    const char* what;
    int target;
    std::vector<std::pair<int, int>> sizes;
    int padding;
    bool scaled;
  } cases[] = {
      {"four that fit in one row", 2048, {{512, 512}, {256, 512}, {512, 256}, {512, 512}}, 2, false},
      {"rows wrap", 64, {{30, 10}, {30, 20}, {30, 5}, {10, 10}}, 2, false},
      {"too big: scaled down evenly", 100, {{80, 80}, {80, 40}, {60, 60}, {40, 80}}, 2, true},
  };
  // Sources take their colour by index, so a case may hold at most four of them.
  const Color colours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Texture target = filled(k.target, k.target, {0, 0, 0, 0});
    std::vector<Texture> sources;
    for (std::size_t i = 0; i < k.sizes.size(); ++i)
      sources.push_back(filled(k.sizes[i].first, k.sizes[i].second, colours[i]));
    // The addresses are taken after `sources` is complete, since a later `push_back` could move
    // the textures and leave the pointers dangling.
    std::vector<const Texture*> pointers;
    for (const Texture& s : sources) pointers.push_back(&s);
    // Packing writes pixels, and the revision has to change with them so that a user of the
    // texture can tell.
    const std::uint64_t before = target.revision();
    const std::vector<Rect> rects = packTextures(target, pointers, k.padding);
    ASSERT_EQ(rects.size(), sources.size());
    EXPECT_NE(target.revision(), before);
    // Rectangles are returned as fractions of the target, so the padding is converted too: 2
    // pixels of 64 are 0.03125. The small subtraction absorbs float rounding.
    const float gap = static_cast<float>(k.padding) / static_cast<float>(k.target) - 1e-6f;
    for (std::size_t i = 0; i < rects.size(); ++i) {
      const Rect& r = rects[i];
      EXPECT_GE(r.x, 0);
      EXPECT_GE(r.y, 0);
      EXPECT_LE(r.x + r.width, 1.0f + 1e-6f);
      EXPECT_LE(r.y + r.height, 1.0f + 1e-6f);
      // Target pixels per source pixel on each side: 1 means the source was copied at its own
      // size.
      const float sw = r.width * static_cast<float>(k.target) / static_cast<float>(k.sizes[i].first);
      const float sh = r.height * static_cast<float>(k.target) / static_cast<float>(k.sizes[i].second);
      if (!k.scaled) {
        EXPECT_FLOAT_EQ(sw, 1);
        EXPECT_FLOAT_EQ(sh, 1);
      } else {
        EXPECT_LT(sw, 1);
        EXPECT_NEAR(sw, sh, 2.0f / static_cast<float>(k.sizes[i].second));  // one factor for both sides
      }
      // The source's colour fills its rectangle.
      const int cx = static_cast<int>((r.x + r.width * 0.5f) * static_cast<float>(k.target));
      const int cy = static_cast<int>((r.y + r.height * 0.5f) * static_cast<float>(k.target));
      EXPECT_EQ(target.pixel(cx, cy).r, colours[i].r);
      EXPECT_EQ(target.pixel(cx, cy).g, colours[i].g);
      // Comparing with the earlier rectangles alone covers each pair once.
      for (std::size_t j = 0; j < i; ++j)
        EXPECT_FALSE(overlapWithGap(r, rects[j], gap, gap)) << i << " and " << j << " closer than the padding";
    }
    // The check above compares width with height inside one source; this one compares the sources
    // with each other. The tolerance allows for rectangles rounded to whole pixels.
    if (k.scaled) {
      // All sources scaled by one factor.
      const float f0 = rects[0].width * static_cast<float>(k.target) / static_cast<float>(k.sizes[0].first);
      for (std::size_t i = 1; i < rects.size(); ++i)
        EXPECT_NEAR(rects[i].width * static_cast<float>(k.target) / static_cast<float>(k.sizes[i].first), f0, 0.03f);
    }
  }
}

// The assets folder and the texture library are shared by the whole process. The fixture therefore
// saves the old folder, points to a temporary one, and resets the library before and after each
// test so that loaded textures and remembered misses do not carry over.
class TextureFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = assetsFolder();
    // The process id keeps test processes running at the same time out of each other's folder.
    folder_ = std::filesystem::path(testing::TempDir()) / ("texture_assets_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_ / "textures");
    setAssetsFolder(folder_);
    TextureLibrary::instance().reset();
  }
  void TearDown() override {
    // The old folder is restored before the temporary one is deleted, so the setting does not
    // point at a folder that is gone.
    setAssetsFolder(previous_);
    TextureLibrary::instance().reset();
    std::filesystem::remove_all(folder_);
  }
  std::filesystem::path previous_, folder_;
};

TEST_F(TextureFiles, APictureReadBackEqualsItselfWithTheBottomRowFirst) {
  PixelImage image;
  image.width = 3;
  image.height = 2;
  // Top row red, green, blue; bottom row white, black, half-transparent grey.
  image.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255, 0, 0, 0, 255, 128, 128, 128, 128};
  ASSERT_TRUE(writePng(folder_ / "textures" / "tiny.png", image));
  LogCapture log;
  TextureHandle t = TextureLibrary::instance().get("tiny");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->width, 3);
  EXPECT_EQ(t->height, 2);
  EXPECT_EQ(t.get(), findTexture("tiny").get());  // read once, then shared
  // The picture stores its top row first and the texture its bottom row first, so row y is
  // compared with row 1 - y. For x = 0, y = 0, c = 0, texture byte 0 must equal picture byte 12,
  // the red of the white pixel at the bottom left.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      for (int c = 0; c < 4; ++c)
        EXPECT_EQ(t->pixels[static_cast<std::size_t>((y * 3 + x) * 4 + c)],
                  image.rgba[static_cast<std::size_t>(((1 - y) * 3 + x) * 4 + c)])
            << x << "," << y;
  EXPECT_EQ(log.count("texture not found"), 0);
}

TEST_F(TextureFiles, MissingOrCorruptGivesNoneWithOneLine) {
  // The temporary stream is destroyed at the end of the statement, which closes the file before
  // the lookup reads it.
  std::ofstream(folder_ / "textures" / "broken.png") << "not a picture";
  LogCapture log;
  // Each name is looked up twice, but one log line is expected, so a failed lookup has to be
  // remembered.
  for (const char* name : {"absent", "broken"}) {
    EXPECT_EQ(findTexture(name), nullptr) << name;
    EXPECT_EQ(findTexture(name), nullptr) << name;
  }
  EXPECT_EQ(log.count("texture not found: absent"), 1);
  EXPECT_EQ(log.count("texture not found: broken"), 1);
  // A runtime texture of that name takes its place.
  TextureHandle made = TextureLibrary::instance().create("absent", 4, 2);
  // The name was remembered as missing a moment ago, and `create` has to replace that entry. Its
  // buffer holds 4 x 2 pixels of 4 bytes, 32 in all.
  EXPECT_EQ(findTexture("absent"), made);
  EXPECT_EQ(made->pixels.size(), 4u * 2 * 4);
}

// A runtime texture drawn on a quad in the offscreen window: the left half of
// the picture red, the right half green; an untextured material keeps its
// colour, and a change to the pixels shows once marked.
TEST(Texture, ARuntimeTextureIsDrawnInTheWindow) {
  Engine engine;
  WindowOptions options;
  options.width = 320;
  options.height = 240;
  options.vsync = false;
  std::string error;
  WindowService* window = installWindow(engine, options, error);
  ASSERT_NE(window, nullptr) << error;
  Scene& scene = engine.scene();
  auto* settings = scene.createObject("Settings")->addComponent<RenderSettings>();
  settings->ambientLight = {1, 1, 1, 1};  // full ambient: colours show as they are
  SceneObject* cameraObject = scene.createObject("Main Camera");
  cameraObject->setTag("MainCamera");
  cameraObject->addComponent<Camera>();

  // The material refers to the texture by this name, so it is registered in the library before the
  // first frame is drawn.
  TextureHandle texture = TextureLibrary::instance().create("test/halves", 8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) texture->setPixel(x, y, x < 4 ? Color(1, 0, 0, 1) : Color(0, 1, 0, 1));
  // A scale of 2 makes the first quad reach from x = -2.2 to -0.2. Its halves meet at -1.2, so the
  // samples at -1.7 and -0.7 lie in the middle of the red and the green half.
  auto quad = [&](const Vector3& at, const std::string& textureName) {
    SceneObject* o = scene.createObject("Quad");
    o->transform().setPosition(at);
    o->transform().setLocalScale({2, 2, 1});
    o->addComponent<MeshFilter>()->setMesh("Quad");
    Material& m = o->addComponent<MeshRenderer>()->ownMaterial(0);
    m.color = Color(1, 1, 1, 1);
    m.mainTexture = textureName;
    return &m;
  };
  quad({-1.2f, 0, 5}, "test/halves");
  quad({1.2f, 0, 5}, "");
  // Screen points count y from the bottom and image rows from the top, hence the flip: in an image
  // 240 high, y = 0 reads row 239. A pixel is packed with red in the highest byte, so 0xFF8040FF
  // gives 255, 128, 64, and the lowest byte is dropped.
  auto colourAt = [&](const PixelImage& image, const Vector3& world) {
    const Vector3 p = cameraObject->getComponent<Camera>()->worldToScreenPoint(world);
    const std::uint32_t px = image.at(static_cast<int>(p.x), image.height - 1 - static_cast<int>(p.y));
    return std::array<int, 3>{static_cast<int>(px >> 24), static_cast<int>(px >> 16 & 255),
                              static_cast<int>(px >> 8 & 255)};
  };
  // The capture is requested before the frame it should hold and collected after that frame has
  // run.
  window->captureNextFrame();
  engine.frame();
  PixelImage image = window->capture();
  const auto left = colourAt(image, {-1.7f, 0, 5});
  const auto right = colourAt(image, {-0.7f, 0, 5});
  const auto plain = colourAt(image, {1.2f, 0, 5});
  // Wide bounds tell the colours apart without depending on exact output values.
  EXPECT_GT(left[0], 200);
  EXPECT_LT(left[1], 60);
  EXPECT_LT(right[0], 60);
  EXPECT_GT(right[1], 200);
  EXPECT_GT(plain[0], 200);
  EXPECT_GT(plain[1], 200);
  EXPECT_GT(plain[2], 200);

  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) texture->setPixel(x, y, Color(0, 0, 1, 1));
  // Marking comes after the last pixel is written and before the next frame, so that frame draws
  // the complete new picture.
  texture->changed();
  window->captureNextFrame();
  engine.frame();
  image = window->capture();
  const auto blue = colourAt(image, {-1.7f, 0, 5});
  EXPECT_LT(blue[0], 60);
  EXPECT_GT(blue[2], 200);
  // This test does not use the fixture that resets the library, so it removes its own texture
  // here.
  TextureLibrary::instance().reset();
}

}  // namespace
