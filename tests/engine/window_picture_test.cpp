// What the picture settings change in the window, under SDL's offscreen
// driver: a render resolution below the window's, shadows of the sun, the
// outline of toon surfaces and snow on what faces up.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/app/engine.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/window/gl_renderer.h"
#include "engine/window/window_service.h"

namespace {

using namespace eng;

constexpr Color kSky{0.2f, 0.6f, 0.9f, 1};

struct Rgb {
  int r, g, b;
  int sum() const { return r + g + b; }
};

Rgb rgbAt(const PixelImage& image, int x, int y) {
  const std::uint32_t p = image.at(x, y);
  return {static_cast<int>(p >> 24), static_cast<int>(p >> 16 & 255), static_cast<int>(p >> 8 & 255)};
}

bool near(Rgb a, Rgb b, int tolerance = 4) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

class WindowPictureTest : public ::testing::Test {
 protected:
  void open(int width, int height) {
    WindowOptions options;
    options.width = width;
    options.height = height;
    options.vsync = false;
    std::string error;
    window = installWindow(engine, options, error);
    ASSERT_NE(window, nullptr) << error;
    auto* settings = engine.scene().createObject("Settings")->addComponent<RenderSettings>();
    settings->skyTopColor = kSky;
    settings->skyBottomColor = kSky;
    settings->ambientLight = {0.3f, 0.3f, 0.3f, 1};
  }

  Camera* addCamera(const Vector3& at, const Vector3& euler) {
    SceneObject* o = engine.scene().createObject("Main Camera");
    o->setTag("MainCamera");
    o->transform().setPosition(at);
    o->transform().setEulerAngles(euler);
    return o->addComponent<Camera>();
  }

  Light* addSun(const Vector3& euler, LightShadows shadows) {
    SceneObject* o = engine.scene().createObject("Sun");
    o->transform().setEulerAngles(euler);
    auto* light = o->addComponent<Light>();
    light->type = LightType::Directional;
    light->shadows = shadows;
    return light;
  }

  MeshRenderer* addShape(const char* mesh, const Vector3& at, const Vector3& scale, const Color& color,
                         std::string_view shader = Material::kDefaultShader) {
    SceneObject* o = engine.scene().createObject(mesh);
    o->transform().setPosition(at);
    o->transform().setLocalScale(scale);
    o->addComponent<MeshFilter>()->setMesh(mesh);
    auto* renderer = o->addComponent<MeshRenderer>();
    Material& m = renderer->ownMaterial(0);
    m.color = color;
    m.shader = std::string(shader);
    return renderer;
  }

  PixelImage frameAndCapture() {
    window->captureNextFrame();
    engine.frame();
    return window->capture();
  }

  // The pixel where a world point shows, counted from the top-left corner
  // of a capture of the whole window.
  Rgb pixelOf(const PixelImage& image, const Camera& camera, const Vector3& world) {
    const Screen& screen = engine.service<RenderSystem>()->screen();
    const Vector3 p = camera.worldToScreenPoint(world);
    const float sx = static_cast<float>(image.width) / screen.width();
    const float sy = static_cast<float>(image.height) / screen.height();
    return rgbAt(image, static_cast<int>(p.x * sx), image.height - 1 - static_cast<int>(p.y * sy));
  }

  Engine engine;
  WindowService* window = nullptr;
};

// The game lowers the render resolution: the world is drawn at 1024 wide and
// stretched over the whole 1280-wide window, which keeps its size and stays
// in a window.
TEST_F(WindowPictureTest, ALowerResolutionIsDrawnSmallAndFillsTheWindow) {
  open(1280, 720);
  Screen& screen = engine.service<RenderSystem>()->screen();
  addCamera({0, 0, 0}, {0, 0, 0});
  // A black strip over the right tenth of the picture.
  auto* strip = engine.scene().createObject("Strip")->addComponent<Camera>();
  strip->rect = {0.9f, 0, 0.1f, 1};
  strip->depth = 1;
  strip->clearFlags = CameraClearFlags::SolidColor;
  strip->backgroundColor = Color::black();

  screen.setResolution(1024, 576, true);
  engine.frame();  // a frame whose events might have resized the window
  const PixelImage image = frameAndCapture();
  EXPECT_EQ(window->renderer().pictureWidth(), 1024);
  EXPECT_EQ(window->renderer().pictureHeight(), 576);
  EXPECT_TRUE(window->renderer().pictureStretched());
  EXPECT_EQ(screen.width(), 1024);
  ASSERT_EQ(image.width, 1280);
  ASSERT_EQ(image.height, 720);
  EXPECT_FALSE(window->window().fullscreen());
  EXPECT_EQ(window->window().drawableWidth(), 1280);
  // Drawn at 1024 wide in the corner, the strip would end at x 1024.
  for (const auto& [x, y] : {std::pair{1160, 360}, {1278, 2}, {1278, 717}})
    EXPECT_TRUE(near(rgbAt(image, x, y), {0, 0, 0})) << x << "," << y;
  for (const auto& [x, y] : {std::pair{1140, 360}, {2, 2}, {640, 717}})
    EXPECT_FALSE(near(rgbAt(image, x, y), {0, 0, 0})) << x << "," << y;

  screen.setResolution(1280, 720, false);
  frameAndCapture();
  EXPECT_FALSE(window->renderer().pictureStretched());
}

// A box, then a ball (whose shadow is drawn from a coarser ball) hovers over
// the ground under a high sun: the ground beneath it darkens only while the
// sun casts shadows; ground in the open is the same.
TEST_F(WindowPictureTest, AShapeShadowsTheGroundOnlyWhenTheSunCastsShadows) {
  open(320, 240);
  Camera* camera = addCamera({0, 4, 0}, {26.57f, 0, 0});
  Light* sun = addSun({88, 0, 0}, LightShadows::Soft);
  addShape("Plane", {0, 0, 8}, {2, 1, 2}, {0.6f, 0.6f, 0.6f, 1});
  const Vector3 beneath{0, 0, 8}, open{3, 0, 8};
  for (const char* shape : {"Cube", "Sphere"}) {
    SCOPED_TRACE(shape);
    MeshRenderer* caster = addShape(shape, {0, 1.5f, 8}, {1, 1, 1}, {0.8f, 0.2f, 0.2f, 1});
    sun->shadows = LightShadows::Soft;
    const PixelImage shadowed = frameAndCapture();
    EXPECT_TRUE(window->renderer().shadowMapDrawn());
    sun->shadows = LightShadows::None;
    const PixelImage plain = frameAndCapture();
    EXPECT_FALSE(window->renderer().shadowMapDrawn());

    const Rgb dark = pixelOf(shadowed, *camera, beneath), lit = pixelOf(plain, *camera, beneath);
    EXPECT_LT(dark.sum() * 10, lit.sum() * 6) << dark.sum() << " against " << lit.sum();
    EXPECT_TRUE(near(pixelOf(shadowed, *camera, open), pixelOf(plain, *camera, open)));
    // The shape's own lit top is not in shadow.
    EXPECT_TRUE(near(pixelOf(shadowed, *camera, {0, 1.99f, 8}), pixelOf(plain, *camera, {0, 1.99f, 8})));
    engine.scene().destroy(&caster->gameObject());
  }
}

// Dark pixels in the row through the middle of the picture.
int darkPixelsInMiddleRow(const PixelImage& image) {
  int dark = 0;
  for (int x = 0; x < image.width; ++x)
    if (rgbAt(image, x, image.height / 2).sum() < 120) ++dark;
  return dark;
}

TEST_F(WindowPictureTest, OnlyAnOutlinedToonCubeShowsADarkRim) {
  open(320, 240);
  Camera* camera = addCamera({0, 0, 0}, {0, 0, 0});
  camera->clearFlags = CameraClearFlags::SolidColor;
  camera->backgroundColor = Color::white();
  addSun({30, 20, 0}, LightShadows::None);
  // Seen face on, lit: every pixel of it is bright, as is the background.
  MeshRenderer* cube = addShape("Cube", {0, 0, 5}, {1, 1, 1}, {0.9f, 0.85f, 0.8f, 1});

  struct Case {
    std::string_view shader;
    bool rim;
  };
  const Case cases[] = {{Shaders::kToonOutline, true},
                        {Shaders::kToonHairOutline, true},
                        {Shaders::kToonPlain, false},
                        {Material::kDefaultShader, false}};
  for (const Case& c : cases) {
    cube->materials[0]->shader = std::string(c.shader);
    const PixelImage image = frameAndCapture();
    const int dark = darkPixelsInMiddleRow(image);
    if (c.rim) {
      // About a pixel and a half on either side.
      EXPECT_GE(dark, 2) << c.shader;
      EXPECT_LE(dark, 8) << c.shader;
    } else {
      EXPECT_EQ(dark, 0) << c.shader;
    }
  }
  // Too thin on screen for a rim: a stick seen end on at the same place.
  cube->materials[0]->shader = std::string(Shaders::kToonOutline);
  cube->transform().setLocalScale({0.1f, 0.1f, 1});
  EXPECT_EQ(darkPixelsInMiddleRow(frameAndCapture()), 0);
}

TEST_F(WindowPictureTest, SnowWhitensWhatFacesUpByItsAmount) {
  open(320, 240);
  Camera* camera = addCamera({0, 3, 0}, {20, 0, 0});
  addSun({50, 30, 0}, LightShadows::None);
  const Color grass{0.15f, 0.4f, 0.1f, 1};
  MeshRenderer* ground = addShape("Plane", {0, 0, 10}, {3, 1, 3}, grass, Shaders::kDiffuse);
  // A wall facing the camera, of the same material.
  MeshRenderer* wall = addShape("Cube", {2.5f, 1, 7}, {1, 2, 0.2f}, grass, Shaders::kDiffuse);
  wall->materials[0] = ground->materials[0];
  const Vector3 onGround{-2, 0, 8}, onWall{2.5f, 1, 6.89f};

  const PixelImage bare = frameAndCapture();
  Material& m = *ground->materials[0];
  m.shader = std::string(Shaders::kSnow);
  m.setFloat(Shaders::kSnowAmount, 0.6f);
  const PixelImage snowy = frameAndCapture();
  m.setFloat(Shaders::kSnowAmount, 0);
  const PixelImage none = frameAndCapture();

  const Rgb before = pixelOf(bare, *camera, onGround), after = pixelOf(snowy, *camera, onGround);
  EXPECT_GT(after.r, before.r + 60);
  EXPECT_GT(after.b, before.b + 60);
  EXPECT_GT(after.g, before.g + 30);
  EXPECT_TRUE(near(pixelOf(snowy, *camera, onWall), pixelOf(bare, *camera, onWall)));
  EXPECT_TRUE(near(pixelOf(none, *camera, onGround), before));
}

}  // namespace
