// The window front end under SDL's offscreen driver: what it draws, what
// input it feeds, and the screenshot path of the executable.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/cli.h"
#include "engine/app/engine.h"
#include "engine/app/engine_setup.h"
#include "engine/core/files.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "engine/window/gui_layer.h"
#include "engine/window/window_service.h"

namespace {

using namespace eng;

// The window and the canvas reference resolution both take this size, and the helpers use the
// height to flip between bottom-left and top-left origins.
constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr Color kSky{0.2f, 0.6f, 0.9f, 1};

struct Rgb {
  int r, g, b;
};

// Red sits in the top byte, then green, then blue; the lowest byte is not read. The shift binds
// tighter than the mask, so 0x3399E6FF gives 51, 153, 230.
Rgb rgbAt(const PixelImage& image, int x, int y) {
  const std::uint32_t p = image.at(x, y);
  return {static_cast<int>(p >> 24), static_cast<int>(p >> 16 & 255), static_cast<int>(p >> 8 & 255)};
}

// The tolerance is inclusive and applies to each channel by itself, so a difference of 3 in all
// three still passes by default.
bool near(Rgb a, Rgb b, int tolerance = 3) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Rounds to the nearest level: 0.2 becomes 51 and 0.6 becomes 153. The blue of kSky, 0.9, lands at
// about 229.5, where rounding could go either way; the tolerance of near() absorbs that one level.
Rgb toRgb(const Color& c) {
  return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
          static_cast<int>(std::lround(c.b * 255))};
}

// Each test gets a new engine with its own window, and the helpers feed it in two ways: scene
// objects are built directly, while input goes through SDL's event queue and takes effect only
// once frames run. The window, ui and in pointers are borrowed, so the fixture deletes none of
// them.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.vsync = false;
    std::string error;
    window = installWindow(engine, options, error);
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can use window without
    // checking it.
    ASSERT_NE(window, nullptr) << error;
    ui = engine.service<UiSystem>();
    in = engine.service<Input>();
  }

  // The capture has to be requested before the frame it is meant to record, and is read back only
  // once that frame has run.
  PixelImage frameAndCapture() {
    window->captureNextFrame();
    engine.frame();
    return window->capture();
  }

  SceneObject* addCanvas() {
    SceneObject* canvas = engine.scene().createObject("Canvas");
    // Matching the reference resolution to the window keeps canvas units and pixels at the same
    // scale, so element sizes in the tests can be read as pixels.
    canvas->addComponent<Canvas>()->referenceResolution = {kWidth, kHeight};
    return canvas;
  }

  // A UI element of `size` canvas units centred on the canvas.
  SceneObject* addElement(SceneObject* canvas, const std::string& name, Vector2 size, Vector2 offset = {0, 0}) {
    SceneObject* o = engine.scene().createObject(name, &canvas->transform());
    auto* rect = o->addComponent<RectTransform>();
    rect->sizeDelta = size;
    rect->anchoredPosition = offset;
    return o;
  }

  // Pushes a left click at a screen point (pixels, bottom-left origin) into
  // SDL's queue, as the mouse would.
  void pushClick(Vector2 screenPoint) {
    const int x = static_cast<int>(screenPoint.x);
    // SDL counts y downwards from the top, so a point 90 pixels above the bottom is sent as 240 -
    // 90 = 150.
    const int y = kHeight - static_cast<int>(screenPoint.y);
    const Uint32 windowId = SDL_GetWindowID(window->window().sdlWindow());
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = windowId;
    e.motion.x = x;
    e.motion.y = y;
    // The motion is queued ahead of the press, so the pointer is already at the point when the
    // button goes down.
    SDL_PushEvent(&e);
    // Press and release are both queued before any frame runs; the caller has to run frames
    // afterwards for the click to be seen.
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event b{};
      b.type = type;
      b.button.windowID = windowId;
      b.button.button = SDL_BUTTON_LEFT;
      b.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      b.button.clicks = 1;
      b.button.x = x;
      b.button.y = y;
      SDL_PushEvent(&b);
    }
  }

  // Only queues the event. The scancode names the physical key and the sym is looked up from it in
  // the current layout, so both fields agree as they would for a real key press.
  void pushKey(SDL_Scancode scancode, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = SDL_GetWindowID(window->window().sdlWindow());
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    SDL_PushEvent(&e);
  }

  Engine engine;
  WindowService* window = nullptr;
  UiSystem* ui = nullptr;
  Input* in = nullptr;
};

TEST_F(WindowTest, RedBoxInFrontOfTheCameraIsRedWhereItIsAndSkyElsewhere) {
  auto* settings = engine.scene().createObject("Settings")->addComponent<RenderSettings>();
  // With the same colour at top and bottom the sky has no gradient, so a sky pixel anywhere can be
  // compared with one value.
  settings->skyTopColor = kSky;
  settings->skyBottomColor = kSky;
  SceneObject* cameraObject = engine.scene().createObject("Main Camera");
  cameraObject->setTag("MainCamera");
  auto* camera = cameraObject->addComponent<Camera>();
  SceneObject* sun = engine.scene().createObject("Sun");
  sun->transform().setEulerAngles({50, 30, 0});
  auto* light = sun->addComponent<Light>();
  light->type = LightType::Directional;

  SceneObject* box = engine.scene().createObject("Box");
  box->transform().setPosition({1, 0.5f, 6});
  box->transform().setEulerAngles({0, 30, 0});
  box->addComponent<MeshFilter>()->setMesh("Cube");
  box->addComponent<MeshRenderer>()->ownMaterial(0).color = Color::red();

  const PixelImage image = frameAndCapture();
  ASSERT_EQ(image.width, kWidth);
  ASSERT_EQ(image.height, kHeight);

  const Vector3 onScreen = camera->worldToScreenPoint(box->transform().position());
  // Screen points count up from the bottom and image rows down from the top: screen y 0 is row
  // 239, hence the extra 1.
  const Rgb centre = rgbAt(image, static_cast<int>(onScreen.x), kHeight - 1 - static_cast<int>(onScreen.y));
  // How bright the face is depends on the light, so the test asks for dominance rather than an
  // exact red: at red 200, green and blue must stay below 50.
  EXPECT_GT(centre.r, 60);
  EXPECT_LT(centre.g, centre.r / 4);
  EXPECT_LT(centre.b, centre.r / 4);

  // The box lies right of centre and above it: the other corners and the
  // left edge are sky.
  for (const auto& [x, y] : {std::pair{2, 2}, {2, kHeight - 3}, {kWidth / 4, kHeight / 2}, {kWidth - 3, kHeight - 3}})
    EXPECT_TRUE(near(rgbAt(image, x, y), toRgb(kSky))) << x << "," << y;
}

// Hundreds of one small mesh are drawn many to a draw: each must still be
// placed and coloured as its own, past the first draw's worth and in the
// shorter last one.
TEST_F(WindowTest, ManyBoxesOfOneMeshEachKeepTheirPlaceAndColour) {
  SceneObject* cameraObject = engine.scene().createObject("Main Camera");
  cameraObject->setTag("MainCamera");
  auto* camera = cameraObject->addComponent<Camera>();
  constexpr int kColumns = 20, kRows = 12;
  const Color colours[3] = {Color::red(), Color::green(), Color::blue()};
  std::vector<Transform*> boxes;
  for (int i = 0; i < kColumns * kRows; ++i) {
    SceneObject* box = engine.scene().createObject("Box");
    // Centres the grid on the view axis: columns run from 1.2 * (0 - 9.5) = -11.4 to 11.4 and rows
    // from 1.2 * (0 - 5.5) = -6.6 to 6.6. Boxes 0.8 wide at a spacing of 1.2 leave gaps of 0.4, so
    // no box covers the centre of its neighbour.
    box->transform().setPosition({1.2f * (i % kColumns - (kColumns - 1) / 2.0f), 1.2f * (i / kColumns - (kRows - 1) / 2.0f), 20});
    box->transform().setLocalScale({0.8f, 0.8f, 0.8f});
    box->addComponent<MeshFilter>()->setMesh("Cube");
    // Neighbours never share a colour: the next box in a row is one step on in the cycle, and the
    // one above is 20 steps on, which is 2 modulo 3. A box drawn in a neighbour's place therefore
    // shows up as the wrong colour.
    box->addComponent<MeshRenderer>()->ownMaterial(0).color = colours[i % 3];
    boxes.push_back(&box->transform());
  }
  const PixelImage image = frameAndCapture();
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const Vector3 onScreen = camera->worldToScreenPoint(boxes[i]->position());
    const Rgb c = rgbAt(image, static_cast<int>(onScreen.x), kHeight - 1 - static_cast<int>(onScreen.y));
    const int channels[3] = {c.r, c.g, c.b};
    const int expected = static_cast<int>(i % 3);
    // This scene has no light of its own, so the bound for the box's own channel is low; the other
    // two must be nearly black, which a mixed-up colour would break.
    EXPECT_GT(channels[expected], 40) << "box " << i;
    for (int k = 0; k < 3; ++k) {
      if (k != expected) {
        EXPECT_LT(channels[k], 5) << "box " << i << " channel " << k;
      }
    }
  }
}

TEST_F(WindowTest, SplitScreenCamerasDrawIntoTheirOwnHalves) {
  auto* settings = engine.scene().createObject("Settings")->addComponent<RenderSettings>();
  settings->skyTopColor = kSky;
  settings->skyBottomColor = kSky;
  SceneObject* left = engine.scene().createObject("Left");
  // The rect is a fraction of the window, as x, y, width and height, so each camera covers 160 of
  // the 320 columns. The probes below sit in the middle of each half, at x 80 and x 240.
  left->addComponent<Camera>()->rect = {0, 0, 0.5f, 1};
  SceneObject* right = engine.scene().createObject("Right");
  auto* rightCamera = right->addComponent<Camera>();
  rightCamera->rect = {0.5f, 0, 0.5f, 1};
  rightCamera->clearFlags = CameraClearFlags::SolidColor;
  rightCamera->backgroundColor = Color::black();

  const PixelImage image = frameAndCapture();
  EXPECT_TRUE(near(rgbAt(image, kWidth / 4, kHeight / 2), toRgb(kSky)));
  EXPECT_TRUE(near(rgbAt(image, kWidth * 3 / 4, kHeight / 2), {0, 0, 0}));
}

TEST_F(WindowTest, CanvasTextDrawsInsideItsRectOnly) {
  SceneObject* canvas = addCanvas();
  // Centred on the canvas, this covers x 60 to 260 and y 90 to 150, which leaves the three
  // background probes at the end well outside it.
  SceneObject* label = addElement(canvas, "Label", {200, 60});
  auto* text = label->addComponent<Text>();
  text->text = "Hola 你好";
  text->fontSize = 40;
  text->color = Color::black();
  text->alignment = TextAlignment::MiddleCenter;

  engine.frame();  // the first frame asks for the new characters
  const PixelImage image = frameAndCapture();
  EXPECT_TRUE(window->gui().hasCharacter(U'你'));
  // The scene holds no RenderSettings, so the expected background is read from a
  // default-constructed one instead of being written out as a number.
  const Rgb background = toRgb(RenderSettings().skyBottomColor);
  const Rect r = label->getComponent<RectTransform>()->screenRect();
  int inked = 0;
  // Walks the rect in screen coordinates, bottom up, and flips y for each lookup in the image. The
  // wider tolerance of 8 keeps slight deviations from the background from counting as ink.
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
      if (!near(rgbAt(image, x, kHeight - 1 - y), background, 8)) ++inked;
  EXPECT_GT(inked, 100);
  for (const auto& [x, y] : {std::pair{2, 2}, {kWidth - 3, kHeight - 3}, {kWidth / 2, 10}})
    EXPECT_TRUE(near(rgbAt(image, x, y), background)) << x << "," << y;
}

TEST_F(WindowTest, VirtualControllerDrivesButtonsAndSticks) {
  // An offscreen window never has the focus, and SDL drops pad events of
  // unfocused windows unless told otherwise.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  // A virtual pad stands in for hardware; it declares SDL's full set of controller axes and
  // buttons so that the controller constants can be used below as indices.
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "test pad";
  const int device = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(device, 0) << SDL_GetError();
  // Attaching returns only a device index; the calls that set buttons and axes need the opened
  // joystick.
  SDL_Joystick* pad = SDL_JoystickOpen(device);
  ASSERT_NE(pad, nullptr);

  // Gives the engine a frame to meet the new pad before any of its controls move.
  engine.frame();
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, SDL_JOYSTICK_AXIS_MAX);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, SDL_JOYSTICK_AXIS_MIN);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX, SDL_JOYSTICK_AXIS_MIN);
  // SDL holds the virtual values back until this update, which turns them into events; without it
  // the frames below would see no change.
  SDL_JoystickUpdate();
  engine.runFrames(2);  // pumped after the first frame's swap, applied by the second
  EXPECT_TRUE(in->getButton("joystick button 0"));
  EXPECT_FALSE(in->getButton("joystick button 1"));
  EXPECT_NEAR(in->getAxis("Horizontal"), 1.0f, 0.01f);
  // SDL's vertical stick axis grows downwards, so the minimum set above must come out as +1.
  EXPECT_NEAR(in->getAxis("Vertical"), 1.0f, 0.01f);  // stick pushed up
  // The one right stick movement has to show under both axis names.
  EXPECT_NEAR(in->getAxis("Horizontal2"), -1.0f, 0.01f);
  EXPECT_NEAR(in->getAxis("Horizontal3"), -1.0f, 0.01f);

  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, SDL_RELEASED);
  // 2000 of 32767 is about 0.06 of full travel. The check below asks for exactly 0, so a small
  // remainder would fail as well.
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 2000);  // inside the dead zone
  SDL_JoystickUpdate();
  engine.runFrames(2);
  // The second frame applies the release, so the up edge, which belongs to a single frame, is
  // still visible here.
  EXPECT_TRUE(in->getButtonUp("joystick button 0"));
  EXPECT_EQ(in->getAxis("Horizontal"), 0.0f);

  // The pad is closed before its device is detached, so no open handle outlives the device.
  SDL_JoystickClose(pad);
  SDL_JoystickDetachVirtual(device);
}

TEST_F(WindowTest, KeyboardStandsInForThePad) {
  struct Case {
    SDL_Scancode key;
    const char* keyName;
    const char* control;  // axis or button
    float value;          // axis value; 1 for a held button
  };
  // Each row pairs a key with the pad control it must move. The names of the buttons start with
  // "joystick", which is how the loop tells them from axes.
  const Case cases[] = {
      {SDL_SCANCODE_W, "w", "Vertical", 1},         {SDL_SCANCODE_LEFT, "left", "Horizontal", -1},
      {SDL_SCANCODE_L, "l", "Horizontal2", 1},      {SDL_SCANCODE_K, "k", "Vertical4", -1},
      {SDL_SCANCODE_SPACE, "space", "joystick button 0", 1}, {SDL_SCANCODE_X, "x", "joystick button 1", 1},
      {SDL_SCANCODE_E, "e", "joystick button 5", 1},
  };
  for (const Case& c : cases) {
    pushKey(c.key, true);
    engine.runFrames(2);
    EXPECT_TRUE(in->getKey(c.keyName)) << c.keyName;
    if (std::string(c.control).starts_with("joystick"))
      EXPECT_TRUE(in->getButton(c.control)) << c.keyName;
    else
      EXPECT_EQ(in->getAxis(c.control), c.value) << c.keyName;
    pushKey(c.key, false);
    engine.runFrames(2);
    EXPECT_FALSE(in->getKey(c.keyName)) << c.keyName;
    // After the release both queries run for every row, whatever its kind. An axis name must
    // therefore read as a button that is not held, and a button name as an axis at 0.
    EXPECT_FALSE(in->getButton(c.control)) << c.keyName;
    EXPECT_EQ(in->getAxis(c.control), 0.0f) << c.keyName;
  }
  pushKey(SDL_SCANCODE_ESCAPE, true);
  engine.runFrames(2);
  // The down edge must still be there after two frames, as the second is the one that applies the
  // event.
  EXPECT_TRUE(in->getKeyDown("escape"));
}

TEST_F(WindowTest, MouseClickReachesTheButtonUnderIt) {
  SceneObject* canvas = addCanvas();
  SceneObject* buttonObject = addElement(canvas, "OK", {80, 40}, {60, -30});
  buttonObject->addComponent<Image>()->color = Color::gray();
  auto* button = buttonObject->addComponent<Button>();
  int clicks = 0;
  button->onClick.addListener([&] { ++clicks; });
  // Runs a frame before the rect is read, so that it is taken from a canvas that has been through
  // one.
  engine.frame();

  const Rect r = buttonObject->getComponent<RectTransform>()->screenRect();
  // Stepping 20 pixels out from the rect's lower left corner misses it on both axes.
  pushClick({r.x - 20, r.y - 20});  // beside it
  engine.runFrames(3);
  EXPECT_EQ(clicks, 0);
  pushClick(r.center());
  engine.runFrames(3);
  // The count runs over both clicks, so exactly 1 also shows that the miss did not arrive late.
  EXPECT_EQ(clicks, 1);
}

TEST_F(WindowTest, MinimisingAndRestoringPauseAndResumeTheBehavioursOnce) {
  // Records every call in order, so a repeated or missing notification changes the length of the
  // list and not just its last value.
  struct PauseWatcher : Behaviour {
    std::vector<bool> seen;
    void onPause(bool paused) override { seen.push_back(paused); }
  };
  auto* watcher = engine.scene().createObject("Watcher")->addComponent<PauseWatcher>();
  engine.frame();
  auto push = [&](Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(window->window().sdlWindow());
    e.window.event = event;
    SDL_PushEvent(&e);
  };
  push(SDL_WINDOWEVENT_MINIMIZED);
  // The second event repeats a state the window is already in and must not reach the behaviours
  // again.
  push(SDL_WINDOWEVENT_MINIMIZED);
  engine.runFrames(2);
  push(SDL_WINDOWEVENT_RESTORED);
  engine.runFrames(2);
  // The list also covers the frame run before any event, so a pause call at startup would fail
  // here too.
  EXPECT_EQ(watcher->seen, (std::vector<bool>{true, false}));
}

TEST_F(WindowTest, TypedTextGoesToTheFocusedField) {
  SceneObject* canvas = addCanvas();
  SceneObject* fieldObject = addElement(canvas, "Name", {200, 40});
  fieldObject->addComponent<Image>();
  auto* field = fieldObject->addComponent<InputField>();
  std::string submitted;
  field->onEndEdit.addListener([&](const std::string& t) { submitted = t; });
  // Focus is set directly, so this test does not depend on a click finding the field.
  ui->setFocus(field);

  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // SDL carries typed text as UTF-8 in a fixed array inside the event; the size bound keeps the
  // copy within it and ends it with a zero.
  std::snprintf(e.text.text, sizeof e.text.text, "%s", "año");
  SDL_PushEvent(&e);
  engine.frame();
  EXPECT_EQ(field->text, "año");
  // The three key events are handled in one frame and their order counts: the backspace must take
  // off the "o" before return submits the text. What remains ends in "ñ", two bytes in UTF-8, so
  // removing more than the last character would show.
  pushKey(SDL_SCANCODE_BACKSPACE, true);
  pushKey(SDL_SCANCODE_BACKSPACE, false);
  pushKey(SDL_SCANCODE_RETURN, true);
  engine.frame();
  EXPECT_EQ(submitted, "añ");
  EXPECT_FALSE(field->isFocused());
}

// Binary mode keeps the bytes unchanged. A file that can't be opened gives an empty string, which
// the caller's size check catches.
std::string readBytes(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

// Reads four bytes, highest first, so the string must hold at least at + 4 of them: 00 00 02 D0
// gives 720. The cast to unsigned char matters where char is signed, since D0 would otherwise
// widen to a negative number and set all the higher bits.
std::uint32_t bigEndian(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

TEST(WindowRun, ScreenshotOptionWritesThePngOfTheLastFrame) {
  const std::filesystem::path out = std::filesystem::temp_directory_path() / "campus_window_test" / "shot.png";
  // Removes the picture of an earlier run, which could otherwise pass the checks below. Removing a
  // file that isn't there is no error.
  std::filesystem::remove(out);
  CommandLine cli;
  cli.screenshot = out.string();
  // Limits the run to a fraction of a second, so runEngine returns by itself.
  cli.seconds = 0.3;
  ASSERT_EQ(runEngine(cli), 0);
  const std::string png = readBytes(out);
  ASSERT_GT(png.size(), 24u);
  // The first byte of the PNG signature is not a letter, so the name starts at index 1.
  EXPECT_EQ(png.substr(1, 3), "PNG");
  // The width follows 8 bytes of signature, 4 of chunk length and 4 of chunk type, so it starts at
  // 16 and the height at 20. No size is set on the command line, so these are the default window's
  // dimensions.
  EXPECT_EQ(bigEndian(png, 16), 1280u);  // IHDR width and height
  EXPECT_EQ(bigEndian(png, 20), 720u);
}

}  // namespace
