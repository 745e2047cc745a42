// The small effects templates carry: sprite sheets, the sound channel pool,
// the fireworks' crackles and rain that stops under a roof.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "game/character/character.h"
#include "game/world/animated_texture_uvs.h"
#include "game/world/lightning.h"
#include "game/world/particle_collision.h"
#include "game/world/particle_system_sound.h"
#include "game/world/sound_controller.h"
#include "tests/game/game_fixture.h"

namespace {

using game_test::GameRun;

// Each test builds a small scene in its own GameRun, steps it frame by frame and reads the outcome
// from public state: texture offsets, channel indexes, log lines, active flags. The sheet tests
// share two helpers, one making a quad to animate and one turning its material's offsets back into
// frame numbers. Sounds are recognised by a change of the controller's current channel. Components
// need at least one frame after being added before their effects are checked.
eng::MeshRenderer* sheetQuad(GameRun& run) {
  eng::SceneObject* o = run.scene().createObject("Sheet");
  o->addComponent<eng::MeshFilter>()->setMesh("Quad");
  return o->addComponent<eng::MeshRenderer>();
}

// The frames a sheet shows over `ticks` clock ticks, read back from the offset.
template <class Sheet>
std::vector<int> framesShown(GameRun& run, eng::MeshRenderer* quad, int columns, int rows, int ticks, bool tiled) {
  std::vector<int> shown;
  // No sheet offset is negative, so the first offset read always differs from this and is
  // recorded.
  eng::Vector2 last{-1, -1};
  // Six frames are allowed per tick, plus six spare. A sheet that stalls gives a short list and a
  // failed comparison instead of an endless loop.
  for (int frame = 0; frame < ticks * 6 + 6 && static_cast<int>(shown.size()) < ticks; ++frame) {
    run.runFrames(1);
    const eng::Vector2 o = quad->material()->mainTextureOffset;
    // A tick spans several frames, so an unchanged offset is the same picture still showing and
    // counts once.
    if (o == last) continue;
    last = o;
    const int column = static_cast<int>(std::lround(o.x * static_cast<float>(columns)));
    // AnimatedTextureUVs: y = 1 - (row + 1) / rows; the tiled sheet: y = 1 - ((row + 1) mod rows) / rows.
    int row = static_cast<int>(std::lround((1 - o.y) * static_cast<float>(rows))) - 1;
    // On the tiled sheet the last row has y = 1, which the formula above turns into row -1. With 3
    // rows it becomes row 2, so column 2 there is frame 8.
    if (tiled && row < 0) row = rows - 1;
    // Frames are numbered along the rows from the top: on a 4 by 2 sheet the offset (0.25, 0) is
    // column 1, row 1, so frame 5.
    shown.push_back(row * columns + column);
  }
  return shown;
}

TEST(SmallEffects, AFourByTwoSheetShowsTheTopRowThenTheBottomRow) {
  GameRun run(1, 60, "SchoolSceneMenu");
  eng::MeshRenderer* quad = sheetQuad(run);
  auto* sheet = quad->gameObject().addComponent<game::AnimatedTextureUVs>();
  sheet->_uvTieX = 4;
  sheet->_uvTieY = 2;
  // Nine ticks are one more than the sheet's eight frames, so the last one shows the wrap to 0.
  const std::vector<int> shown = framesShown<game::AnimatedTextureUVs>(run, quad, 4, 2, 9, false);
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 0}));
  EXPECT_EQ(quad->material()->mainTextureScale, eng::Vector2(0.25f, 0.5f));
}

TEST(SmallEffects, ATiledSheetLoopsFromItsLoopStartFrame) {
  // A 3 by 3 sheet has frames 0 to 8. Start frame 3 plays all nine once and then repeats 3 to 8;
  // start frame 9 is just out of range, so it logs the error and loops from 0.
  struct Case {
    int loopStart;
    std::vector<int> expected;
    bool error;
  } cases[] = {{3, {0, 1, 2, 3, 4, 5, 6, 7, 8, 3, 4, 5, 6, 7, 8, 3}, false},
               {9, {0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 1, 2}, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.loopStart);
    GameRun run(1, 60, "SchoolSceneMenu");
    eng::MeshRenderer* quad = sheetQuad(run);
    auto* sheet = quad->gameObject().addComponent<game::AnimatedTiledTexture>();
    sheet->_uvTieX = 3;
    sheet->_uvTieY = 3;
    sheet->mLoopStartFrame = k.loopStart;
    const std::vector<int> shown =
        framesShown<game::AnimatedTiledTexture>(run, quad, 3, 3, static_cast<int>(k.expected.size()), true);
    EXPECT_EQ(shown, k.expected);
    EXPECT_EQ(run.log.contains("mLoopStartFrame error!!"), k.error);
  }
}

TEST(SmallEffects, TheEleventhSoundTakesTheOldestChannelAndASecondControllerLeaves) {
  GameRun run(1, 60, "SchoolSceneMenu");
  auto* sounds = run.scene().createObject("Sounds")->addComponent<game::SoundController>();
  run.runFrames(1);
  ASSERT_EQ(game::SoundController::instance.get(), sounds);
  ASSERT_EQ(sounds->channels.size(), 10u);
  const eng::AudioClipHandle first = eng::findAudioClip("se22"), eleventh = eng::findAudioClip("thunder");
  sounds->Play(first, 1, 1, {1, 0, 0});
  // Nine more plays fill channels 1 to 9, so the next one has to wrap round to channel 0.
  for (int i = 1; i < 10; ++i) sounds->Play(eng::findAudioClip("se10"), 1, 1, {0, 0, 0});
  EXPECT_EQ(sounds->channels[0]->clip(), first);
  sounds->Play(eleventh, 0.8f, 1.2f, {5, 0, 0});
  EXPECT_EQ(sounds->channel, 0);
  EXPECT_EQ(sounds->channels[0]->clip(), eleventh);
  // The controller halves the requested volume: 0.8 becomes 0.4.
  EXPECT_FLOAT_EQ(sounds->channels[0]->volume, 0.5f * 0.8f);
  EXPECT_EQ(sounds->channels[0]->transform().position(), eng::Vector3(5, 0, 0));

  eng::SceneObject* second = run.scene().createObject("Sounds2");
  second->addComponent<game::SoundController>();
  // The second controller removes its whole object within this frame, and the shared instance
  // stays with the first.
  run.runFrames(1);
  EXPECT_EQ(run.scene().findAnyPath("/Sounds2"), nullptr);
  EXPECT_EQ(game::SoundController::instance.get(), sounds);
}

TEST(SmallEffects, EachBurstIsFollowedByThreeCrackles) {
  GameRun run(1, 60, "SchoolSceneMenu");
  auto* sounds = run.scene().createObject("Sounds")->addComponent<game::SoundController>();
  eng::SceneObject* burst = run.scene().createObject("burst");
  auto* system = burst->addComponent<eng::ParticleSystem>();
  system->stop();  // it started on attach: one particle is emitted by hand below
  system->clear();
  system->startLifetime = 0.5f;
  auto* noise = burst->addComponent<game::ParticleSystemSound>();
  noise->_explosionSound = {"se34"};
  noise->_crackleSound = {"fireworkCrackle"};
  run.runFrames(1);
  system->emit(1);
  std::vector<double> plays;  // seconds since the burst's frame
  double burstAt = -1;
  // The baseline is taken before the burst, so any later change of channel means a sound was
  // played.
  int lastChannel = sounds->channel;
  for (int i = 0; i < 90; ++i) {
    run.runFrames(1);
    if (sounds->channel == lastChannel) continue;
    lastChannel = sounds->channel;
    const double now = run.engine().time().time;
    // The first sound heard is the burst itself and sets time zero for the crackles.
    if (burstAt < 0) burstAt = now;
    plays.push_back(now - burstAt);
  }
  ASSERT_EQ(plays.size(), 4u);
  EXPECT_EQ(sounds->channels[0]->clip(), eng::findAudioClip("se34"));
  // The crackles are due 0.25, 0.35 and 0.45 s after the burst, give or take one and a half
  // frames.
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(plays[static_cast<std::size_t>(k) + 1], 0.25 + 0.1 * k, 1.5 / 60);
  EXPECT_EQ(sounds->channels[1]->clip(), eng::findAudioClip("fireworkCrackle"));
}

// Rain on a roof stops the inner rain, unless the player holds an umbrella.
TEST(SmallEffects, RainOnARoofStopsTheInnerRainWithoutAnUmbrella) {
  for (bool umbrella : {false, true}) {
    SCOPED_TRACE(umbrella ? "with an umbrella" : "without");
    GameRun run;
    run.holdTheClock();
    game::Character* player = run.character(2);
    ASSERT_NE(player, nullptr);
    eng::Scene& scene = run.scene();
    if (umbrella) player->kasa = scene.createObject("Umbrella");
    const eng::Vector3 above = game_test::kOpenGround + eng::Vector3(0, 30, 0);
    eng::SceneObject* roof = scene.createObject("Roof");
    roof->transform().setPosition(above);
    roof->addComponent<eng::BoxCollider>()->setSize({10, 0.2f, 10});
    eng::SceneObject* inner = scene.createObject("RainInner");
    auto* innerRain = inner->addComponent<eng::ParticleSystem>();
    innerRain->play();
    game::Main::RainInner = inner;
    eng::SceneObject* outer = scene.createObject("RainOuter");
    // The emitter sits 3 m above the roof and is turned to point straight down. At 12 m/s the
    // drops land after about a quarter of a second, well inside the 1.5 s run.
    outer->transform().setPositionAndRotation(above + eng::Vector3(0, 3, 0), eng::Quaternion::euler(90, 0, 0));
    auto* rain = outer->addComponent<eng::ParticleSystem>();
    rain->collision = true;
    rain->worldSpace = true;
    rain->coneAngle = 0;
    rain->startSpeed = 12;
    rain->emissionRate = 200;
    outer->addComponent<game::ParticleCollision>();
    run.runSeconds(1.5);
    EXPECT_TRUE(run.log.contains("onParticle"));
    EXPECT_LE(run.log.count("onParticle"), 2);  // at most once a second
    EXPECT_EQ(innerRain->isPlaying(), umbrella);
    // Without an umbrella the stop is logged once, even if a second hit is reported after the rain
    // has stopped.
    EXPECT_EQ(run.log.count("Inner stop"), umbrella ? 0 : 1);
    // This static member outlives the run, so it is cleared before the scene it points into goes
    // away.
    game::Main::RainInner = nullptr;
  }
}

}  // namespace

namespace {

TEST(SmallEffects, LightningFlashesThenThundersThenGoesOut) {
  GameRun run(1, 60, "SchoolSceneMenu");
  eng::SceneObject* storm = run.scene().instantiate("Lightning Parent Mobile");
  ASSERT_NE(storm, nullptr);
  auto* lightning = storm->getComponent<game::Lightning>();
  auto* source = storm->getComponent<eng::AudioSource>();
  eng::SceneObject* flash = storm->transform().find("Flash") ? &storm->transform().find("Flash")->gameObject() : nullptr;
  ASSERT_TRUE(lightning && source && flash);
  EXPECT_FALSE(flash->activeSelf());
  lightning->setEnabled(false);  // start again with short waits
  // Equal bounds leave one possible wait, which makes the moment of the flash predictable.
  lightning->offMin = lightning->offMax = 0.5f;
  lightning->setEnabled(true);
  // At 0.45 s the 0.5 s wait is still running; the next 0.1 s carries the clock past it, and the
  // flash shows before any thunder.
  run.runSeconds(0.45);
  EXPECT_FALSE(flash->activeSelf());
  run.runSeconds(0.1);
  EXPECT_TRUE(flash->activeSelf());
  EXPECT_FALSE(source->isPlaying());
  lightning->offMin = lightning->offMax = 100;  // no second flash inside this test
  run.runSeconds(2.2);  // the thunder comes within 2 s and the flash goes out 0.1 s after
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FALSE(flash->activeSelf());
}

}  // namespace
