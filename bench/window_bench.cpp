// Frames per second of the window at 1280 x 720 on a busy street: 2,000
// primitive renderers and 100 text meshes in view, a sun and four lamps.
// Runs on SDL's offscreen driver (software GL) unless SDL_VIDEODRIVER says
// otherwise.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/app/engine.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/window/window_service.h"

namespace {

using namespace eng;

void buildStreet(Scene& scene, int primitives, int texts) {
  SceneObject* camera = scene.createObject("Main Camera");
  camera->setTag("MainCamera");
  camera->addComponent<Camera>()->farClipPlane = 300;
  camera->transform().setPosition({0, 12, -30});
  camera->transform().setEulerAngles({25, 0, 0});

  SceneObject* sun = scene.createObject("Sun");
  sun->transform().setEulerAngles({50, -30, 0});
  sun->addComponent<Light>()->type = LightType::Directional;
  for (int i = 0; i < 4; ++i) {
    SceneObject* lamp = scene.createObject("Lamp");
    lamp->transform().setPosition({-15.0f + 10.0f * i, 2, 10});
    auto* light = lamp->addComponent<Light>();
    light->type = LightType::Point;
    light->range = 8;
  }

  const char* shapes[] = {"Cube", "Sphere", "Capsule", "Cylinder"};
  const int columns = 50;
  for (int i = 0; i < primitives; ++i) {
    SceneObject* o = scene.createObject("Prop");
    o->transform().setPosition({-25.0f + static_cast<float>(i % columns), 0.5f, static_cast<float>(i / columns)});
    o->transform().setLocalScale({0.6f, 0.6f, 0.6f});
    o->addComponent<MeshFilter>()->setMesh(shapes[i % 4]);
    o->addComponent<MeshRenderer>()->ownMaterial(0).color = Color(0.2f + 0.2f * (i % 4), 0.5f, 0.8f - 0.1f * (i % 5));
  }
  for (int i = 0; i < texts; ++i) {
    SceneObject* o = scene.createObject("Name plate");
    o->transform().setPosition({-24.0f + static_cast<float>(i % 10) * 5, 2, static_cast<float>(i / 10) * 4});
    auto* text = o->addComponent<TextMesh>();
    text->text = "Student " + std::to_string(i) + " 学生";
    text->characterSize = 0.3f;
    text->anchor = TextAnchor::LowerCenter;
  }
}

void WindowFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setLogEcho(false);
  Engine engine;
  WindowOptions options;
  options.width = 1280;
  options.height = 720;
  options.vsync = false;
  std::string error;
  if (!installWindow(engine, options, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  buildStreet(engine.scene(), static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  engine.runFrames(3);  // uploads the meshes and builds the font atlas
  for (auto _ : state) engine.frame();
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["visible"] = engine.service<RenderSystem>()->visibleRendererCount();
}
BENCHMARK(WindowFrame)->Args({2000, 100})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
