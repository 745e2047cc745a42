// Frames per second of the window at 1280 x 720: a busy street (2,000
// primitive renderers and 100 text meshes in view, a sun and four lamps), the
// school's title view, empty and with 90 bodies standing in the yard in front
// of its camera, that view with 90 bodies at low and high quality, with and
// without the sun's shadows and the outlines, a new game at bus stop 1 with
// the bus halted there, the assembly in the gym, the card game at the gate,
// the talk window open, and play itself (BM_WindowInPlay: a new game without
// zombies with the whole cast at lunch, the camera over the most of them).
// Runs on SDL's offscreen driver (software GL) unless SDL_VIDEODRIVER says
// otherwise. Every frame is drawn before the next starts (the window lets no
// more than one wait), so the rate is the picture's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/engine.h"
#include "engine/app/engine_setup.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/math/quaternion.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui_system.h"
#include "engine/window/window_service.h"
#include "game/character/character.h"
#include "game/manager/game_setup.h"
#include "game/manager/main.h"
#include "game/player/tps_camera.h"
#include "game/services/save_data.h"
#include "game/world/bus.h"
#include "game/world/trump.h"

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

WindowOptions benchWindow() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setLogEcho(false);
  WindowOptions options;
  options.width = 1280;
  options.height = 720;
  options.vsync = false;
  return options;
}

void countFrames(benchmark::State& state, Engine& engine) {
  for (auto _ : state) engine.frame();
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["visible"] = engine.service<RenderSystem>()->visibleRendererCount();
}

void WindowFrame(benchmark::State& state) {
  const WindowOptions options = benchWindow();
  Engine engine;
  std::string error;
  if (!installWindow(engine, options, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  buildStreet(engine.scene(), static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  engine.runFrames(3);  // uploads the meshes and builds the font atlas
  countFrames(state, engine);
}
BENCHMARK(WindowFrame)->Args({2000, 100})->Unit(benchmark::kMillisecond)->UseRealTime();

// The bodies of the cast: students, a delinquent, teachers and zombies.
constexpr const char* kBodies[] = {"Tavinel/f02_h_noRag", "Tavinel/f05_h_noRag", "Tavinel/m01_h_noRag",
                                   "Tavinel/furyo_norag", "Tavinel/Reimu_norag", "Tavinel/zgirl_noRag",
                                   "Tavinel/zomOyaji"};

// The school as the game opens it (title menu over the yard), in a fresh data
// folder; `bodies` stand on the ground in rows 8 to 30 m before the camera.
// False (the state told why) when it does not come up.
struct SchoolView {
  std::filesystem::path data = std::filesystem::temp_directory_path() / "campus_window_bench";
  std::unique_ptr<Engine> engine;
  WindowService* window = nullptr;
  ~SchoolView() {
    engine.reset();
    game::Main::ch.clear();
    game::Main::chcc.clear();
    game::Main::studentChair.clear();
    std::filesystem::remove_all(data);
  }
};

bool openSchoolView(benchmark::State& state, int bodies, SchoolView& view) {
  const WindowOptions options = benchWindow();
  std::filesystem::remove_all(view.data);
  setDataFolder(view.data);
  game::SaveData::reopen();
  game::Main::ch.clear();
  game::Main::chcc.clear();
  game::Main::isTopMenu = true;
  registerEngineComponents();
  EngineConfig config;
  config.headless = false;
  view.engine = std::make_unique<Engine>(config);
  Engine& engine = *view.engine;
  installEngineServices(engine);
  std::string error;
  view.window = installWindow(engine, options, error);
  if (!view.window) {
    state.SkipWithError(error.c_str());
    return false;
  }
  game::setupGame(engine);
  if (!engine.loadSceneNow("School")) {
    state.SkipWithError("the School scene does not load");
    return false;
  }
  const Camera* camera = Camera::main(engine.scene());
  if (bodies > 0 && !camera) {
    state.SkipWithError("the School scene has no main camera");
    return false;
  }
  for (int i = 0; i < bodies; ++i) {
    const Transform& eye = camera->transform();
    Vector3 ahead = eye.forward();
    ahead.y = 0;
    ahead = ahead.normalized();
    const Vector3 across = Vector3::cross(Vector3::up(), ahead);
    const int row = i / 10, column = i % 10;
    Vector3 at = eye.position() + ahead * (8.0f + 2.5f * row) + across * (2.0f * (column - 4.5f));
    at.y = 0;
    if (PhysicsWorld* physics = engine.service<PhysicsWorld>())
      if (auto ground = physics->raycast(at + Vector3{0, 20, 0}, Vector3::down(), 40)) at = ground->point;
    if (!engine.scene().instantiate(kBodies[i % std::size(kBodies)], at,
                                    Quaternion::lookRotation(ahead * -1.0f, Vector3::up()))) {
      state.SkipWithError("a body template does not load");
      return false;
    }
  }
  return true;
}

// The next frame written to <prefix>_<name>.png when CAMPUS_BENCH_SCREENSHOT=<prefix>.
void capturePicture(SchoolView& view, const std::string& name) {
  if (const char* shot = std::getenv("CAMPUS_BENCH_SCREENSHOT")) {
    view.window->captureNextFrame(std::string(shot) + "_" + name + ".png");
    view.engine->frame();
  }
}

// Settles the view (uploads the meshes, builds the font atlas, settles the
// menu), writes its picture when CAMPUS_BENCH_SCREENSHOT=<prefix> names one
// (<prefix>_<name>.png, to compare pictures before and after a change to
// drawing), then counts frames.
void settleAndCount(benchmark::State& state, SchoolView& view, const std::string& name) {
  view.engine->runFrames(30);
  capturePicture(view, name);
  countFrames(state, *view.engine);
}

void SchoolTitleView(benchmark::State& state) {
  SchoolView view;
  const auto bodies = static_cast<int>(state.range(0));
  if (openSchoolView(state, bodies, view)) settleAndCount(state, view, std::to_string(bodies));
}
BENCHMARK(SchoolTitleView)->Arg(0)->Arg(90)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5);

// The title view with 90 bodies at a graphics quality (0 low, 2 high) with the
// sun's shadows (1), the outlines (2), both (3) or neither (0), as a start of
// the game with those settings saved applies them to a 1280 x 720 window.
void SchoolSettingsView(benchmark::State& state) {
  SchoolView view;
  if (!openSchoolView(state, 90, view)) return;
  auto* main = view.engine->scene().findAnyPath("/Main")->getComponent<game::Main>();
  const int quality = static_cast<int>(state.range(0));
  const int effects = static_cast<int>(state.range(1));
  main->env1.quality = quality;
  main->env1.shadow = (effects & 1) != 0;
  main->env1.outline = (effects & 2) != 0;
  Screen& screen = view.engine->service<RenderSystem>()->screen();
  screen.setResolution(screen.windowWidth(), screen.windowHeight(), false);
  game::Main::SetActive(game::Main::canvas, "SetupMenu", true);
  main->setButton();
  main->setOutline();
  game::Main::SetActive(game::Main::canvas, "SetupMenu", false);
  state.counters["width"] = screen.width();
  settleAndCount(state, view, "quality" + std::to_string(quality) + "_effects" + std::to_string(effects));
}
BENCHMARK(SchoolSettingsView)
    ->Args({0, 0})
    ->Args({2, 0})
    ->Args({2, 1})
    ->Args({2, 2})
    ->Args({2, 3})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(5);

// The title's new game without zombies, clicked on the open school and run at
// 60 frames a second until the population has come in: its manager, or null
// when it did not come within 10 s.
game::Main* startNewGame(SchoolView& view) {
  Engine& engine = *view.engine;
  engine.frame(1.0f / 60);
  ui().click("/Canvas/TopMenu/Button12");
  SceneObject* managerObject = engine.scene().find("/Main");
  game::Main* manager = managerObject ? managerObject->getComponent<game::Main>() : nullptr;
  for (int frame = 0; manager && !manager->loadComplete3 && frame < 600; ++frame) engine.frame(1.0f / 60);
  return manager && manager->loadComplete3 ? manager : nullptr;
}

// The main camera taken from the player and held at `at`, looking at `target`.
void holdCamera(Engine& engine, const Vector3& at, const Vector3& target) {
  SceneObject* camera = engine.scene().find("/Main Camera");
  if (!camera) return;
  if (auto* follow = camera->getComponent<game::TPSCamera>()) follow->setEnabled(false);
  camera->transform().setPosition(at);
  camera->transform().lookAt(target);
}

// A new game's school at bus stop 1 while the bus halts there with four
// students aboard who waited at the stop (placed there in the waiting state),
// seen from the road ahead of the bus through its windscreen; the frames are
// counted on the still picture. CAMPUS_BENCH_SCREENSHOT=<prefix>
// writes <prefix>_bus_stop.png of the halted bus.
void SchoolBusStopView(benchmark::State& state) {
  // Game time runs at 60 frames a second until the picture is set up.
  constexpr float kStep = 1.0f / 60;
  SchoolView view;
  view.data = std::filesystem::temp_directory_path() / "campus_bus_stop_bench";
  if (!openSchoolView(state, 0, view)) return;
  Engine& engine = *view.engine;
  game::Main* manager = startNewGame(view);
  game::bus* bus = manager ? manager->bus0.get() : nullptr;
  if (!bus) {
    state.SkipWithError("the new game did not come up with its bus");
    return;
  }
  // The day's clock held, so that nothing sends the students elsewhere.
  manager->setEnabled(false);
  // Four students waiting at the stop, the bus coming down the road to it.
  const Vector3 stop{51.5f, 0, 14};
  for (int i = 0; i < 4; ++i) {
    game::Character* c = game::Main::rosterCharacter(10 + i);
    if (!c) continue;
    c->stopAllRoutines();
    const auto slot = static_cast<float>(i);
    c->transform().setPosition(stop + Vector3{-0.8f * static_cast<float>(i % 2), 0, 1.2f * slot - 1.8f});
    c->isGoal = true;
    c->speed = 0;
    c->state = static_cast<int>(game::Character::st::busStop1);
  }
  bus->transform().setPositionAndRotation({55, 0, 28}, Quaternion::euler(0, 180, 0));
  bus->index = 1;
  bus->greenTimer = 0;
  bus->stopFlag = false;
  // The camera on the road ahead of the bus, held there.
  holdCamera(engine, {52.6f, 2.9f, 0.5f}, {54.6f, 1.0f, 14.0f});
  for (int frame = 0; !(bus->stopFlag && bus->index == 2) && frame < 600; ++frame) engine.frame(kStep);
  for (int frame = 0; frame < 20; ++frame) engine.frame(kStep);  // the riders settle on the floor
  capturePicture(view, "bus_stop");
  countFrames(state, engine);
}
BENCHMARK(SchoolBusStopView)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(60);

// A new game's all-school assembly in the gym: the cast brought in from the
// door side and walked to its places (the students in rows by class, the
// staff in a line), seen from behind the principal's place over his head
// while he speaks; the frames are counted on that picture.
// CAMPUS_BENCH_SCREENSHOT=<prefix> writes <prefix>_assembly.png.
void SchoolAssemblyView(benchmark::State& state) {
  constexpr float kStep = 1.0f / 60;
  SchoolView view;
  view.data = std::filesystem::temp_directory_path() / "campus_assembly_bench";
  if (!openSchoolView(state, 0, view)) return;
  Engine& engine = *view.engine;
  game::Main* manager = startNewGame(view);
  SceneObject* students = engine.scene().find("/WayPoint/Gym1");
  SceneObject* principalSpot = engine.scene().find("/WayPoint/Gym0");
  if (!manager || !students || !principalSpot) {
    state.SkipWithError("the new game did not come up with the gym's spots");
    return;
  }
  // The day's clock held, so that nothing sends the cast elsewhere.
  manager->setEnabled(false);
  const Vector3 gym = students->transform().position();
  for (const Ref<game::Character>& c : game::Main::chcc) {
    if (!c || c->no == manager->playerNo || c->type >= static_cast<int>(game::CharacterType::crowd)) continue;
    const auto spread = static_cast<float>(c->no % 12);
    c->transform().setPosition(gym + Vector3{-1.0f * spread, 0, 9});
  }
  manager->AllSchoolMeetings();
  for (int frame = 0; frame < 20 * 60; ++frame) engine.frame(kStep);
  holdCamera(engine, principalSpot->transform().position() + Vector3{0, 3.2f, -4}, gym + Vector3{-5.5f, 0.8f, 3});
  for (int frame = 0; frame < 10; ++frame) engine.frame(kStep);
  capturePicture(view, "assembly");
  countFrames(state, engine);
}
BENCHMARK(SchoolAssemblyView)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(60);

// A new game's card game at the gate: the player and three students within
// reach of it, the cards dealt, seen from above the player's shoulder: the hand
// and the three opponents kneeling round the deck. The frames are counted
// on that picture. CAMPUS_BENCH_SCREENSHOT=<prefix> writes <prefix>_card_game.png.
void SchoolCardGameView(benchmark::State& state) {
  constexpr float kStep = 1.0f / 60;
  SchoolView view;
  view.data = std::filesystem::temp_directory_path() / "campus_card_game_bench";
  if (!openSchoolView(state, 0, view)) return;
  Engine& engine = *view.engine;
  game::Main* manager = startNewGame(view);
  game::Character* player = manager ? game::Main::rosterCharacter(manager->playerNo) : nullptr;
  auto* table = manager ? manager->gameObject().getComponent<game::trump>() : nullptr;
  if (!player || !table) {
    state.SkipWithError("the new game did not come up with its card table");
    return;
  }
  // The day's clock held, so that nothing sends the students elsewhere.
  manager->setEnabled(false);
  const Transform& me = player->transform();
  for (int i = 0; i < 3; ++i) {
    game::Character* c = game::Main::rosterCharacter(10 + i);
    if (!c) continue;
    c->stopAllRoutines();
    c->transform().setPosition(me.position() + me.forward() * 1.5f + me.right() * (1.0f * static_cast<float>(i - 1)));
    c->isGoal = true;
    c->speed = 0;
  }
  const Vector3 seat = me.position();
  const Vector3 ahead = me.forward();
  table->initGame();
  for (int frame = 0; table->state < 2 && frame < 60 * 60; ++frame) engine.frame(kStep);
  if (table->state < 2) {
    state.SkipWithError("the cards were not dealt");
    return;
  }
  // Over the player's shoulder, looking down at the hand and the table.
  holdCamera(engine, seat - ahead * 1.3f + me.right() * 1.1f + Vector3{0, 2.7f, 0},
             seat + ahead * 0.8f + Vector3{0, 0.3f, 0});
  for (int frame = 0; frame < 30; ++frame) engine.frame(kStep);
  capturePicture(view, "card_game");
  countFrames(state, engine);
}
BENCHMARK(SchoolCardGameView)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(60);

// A new game's player walked up to a student in the yard, A pressed as the
// talk prompt shows, the talk window open over the two facing each other;
// the frames are counted on that picture.
// CAMPUS_BENCH_SCREENSHOT=<prefix> writes <prefix>_talk_window.png.
void SchoolTalkWindowView(benchmark::State& state) {
  constexpr float kStep = 1.0f / 60;
  SchoolView view;
  view.data = std::filesystem::temp_directory_path() / "campus_talk_window_bench";
  if (!openSchoolView(state, 0, view)) return;
  Engine& engine = *view.engine;
  game::Main* manager = startNewGame(view);
  game::Character* player = manager ? game::Main::rosterCharacter(manager->playerNo) : nullptr;
  game::Character* student = game::Main::rosterCharacter(10);
  if (!player || !student) {
    state.SkipWithError("the new game did not come up with its students");
    return;
  }
  manager->setEnabled(false);
  // A student in free time who has not talked for a while, English texts.
  student->stopAllRoutines();
  student->state = static_cast<int>(game::Character::st::freetime);
  student->timer2 = 0;
  student->isGoal = true;
  student->speed = 0;
  game::Main::English = true;
  const Transform& at = player->transform();
  student->transform().setPositionAndRotation(at.position() + at.forward() * 0.6f,
                                              at.rotation() * Quaternion::euler(0, 180, 0));
  for (int frame = 0; frame < 30; ++frame) engine.frame(kStep);
  player->lookableNearestNo = student->no;
  engine.frame(kStep);
  input().pressButton("joystick button 0");
  engine.frame(kStep);
  input().releaseButton("joystick button 0");
  for (int frame = 0; frame < 30; ++frame) engine.frame(kStep);
  const SceneObject* window = manager->talkWindow.get();
  if (!window || !window->activeInHierarchy()) {
    state.SkipWithError("A did not open the talk window");
    return;
  }
  holdCamera(engine, at.position() + at.right() * 2.2f + Vector3{0, 1.7f, -0.4f}, at.position() + Vector3{0, 1.1f, 0.3f});
  for (int frame = 0; frame < 10; ++frame) engine.frame(kStep);
  capturePicture(view, "talk_window");
  countFrames(state, engine);
}
BENCHMARK(SchoolTalkWindowView)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(60);

// The main camera taken from the player (its follow behaviour switched off)
// and put 18 m up and 18 m back from where the most of the school's people
// (students, teachers, staff) are within 20 m, looking there: above the
// walls, and near enough that level of detail draws those around (40 m).
bool overlookTheCast(Engine& engine) {
  Camera* camera = Camera::main(engine.scene());
  if (!camera) return false;
  for (game::TPSCamera* follow : camera->gameObject().getComponents<game::TPSCamera>()) follow->setEnabled(false);
  std::vector<Vector3> cast;
  for (const Ref<game::Character>& c : game::Main::chcc)
    if (c && c->type < static_cast<int>(game::CharacterType::crowd)) cast.push_back(c->transform().position());
  if (cast.empty()) return false;
  const auto around = [&cast](const Vector3& at) {
    return std::count_if(cast.begin(), cast.end(), [&at](const Vector3& p) { return Vector3::distance(p, at) < 20; });
  };
  const Vector3 middle =
      *std::max_element(cast.begin(), cast.end(), [&](const Vector3& a, const Vector3& b) { return around(a) < around(b); });
  camera->transform().setPosition(middle + Vector3{0, 18, -18});
  camera->transform().lookAt(middle);
  return true;
}

// Play in the window: the title's new game without zombies, the population
// run to its end, the warp to lunch and 30 s of it at 60 frames a second, the
// camera over the cast, then 10 s of wall time in frames of their
// measured length, as the window's own loop runs them. The median frame, the
// rate, how many of the cast are in the picture and how many renderers it drew.
void BM_WindowInPlay(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  constexpr float kStep = 1.0f / 60;
  SchoolView view;
  view.data = std::filesystem::temp_directory_path() / "campus_window_play_bench";
  if (!openSchoolView(state, 0, view)) return;
  Engine& engine = *view.engine;
  game::Main* main = startNewGame(view);
  if (!main) {
    state.SkipWithError("the new game did not come");
    return;
  }
  main->lunchTime();
  for (int frame = 0; frame < 30 * 60; ++frame) engine.frame(kStep);
  if (!overlookTheCast(engine)) {
    state.SkipWithError("the School scene has no main camera");
    return;
  }
  for (int frame = 0; frame < 60; ++frame) engine.frame(kStep);
  if (const char* shot = std::getenv("CAMPUS_BENCH_SCREENSHOT")) {
    view.window->captureNextFrame(std::string(shot) + "_in_play.png");
    engine.frame(kStep);
  }

  std::vector<double> frameMs;
  float wall = kStep;
  for (auto _ : state) {
    const auto start = Clock::now();
    engine.frame(wall);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    frameMs.push_back(ms);
    wall = static_cast<float>(ms / 1000);
  }
  // The cast in the picture: inside the view and near enough to be drawn.
  int castInView = 0;
  if (const Camera* camera = Camera::main(engine.scene()))
    for (const eng::Ref<game::Character>& c : game::Main::chcc) {
      if (!c) continue;
      const Vector3 p = camera->worldToViewportPoint(c->transform().position() + Vector3{0, 1, 0});
      castInView += p.z > 0 && p.z < 40 && p.x >= 0 && p.x <= 1 && p.y >= 0 && p.y <= 1;
    }
  if (!frameMs.empty()) {
    std::nth_element(frameMs.begin(), frameMs.begin() + static_cast<long>(frameMs.size() / 2), frameMs.end());
    state.counters["median_ms"] = frameMs[frameMs.size() / 2];
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["castInView"] = castInView;
  state.counters["visible"] = engine.service<RenderSystem>()->visibleRendererCount();
}
BENCHMARK(BM_WindowInPlay)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(10);

}  // namespace
