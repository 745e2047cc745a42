/*
 * Drives a character's spoken lines, prompts, sounds and emotion marks and checks what ends up on
 * the scene's components. A test places characters on open ground, calls one of their output
 * methods, then lets time pass or calls BaloonUpdate directly, and reads the text mesh, renderer,
 * UI text or audio source that the call should have changed. Lifetimes are bracketed by one check
 * shortly before the expected end and one shortly after. The emotion mark tests start
 * EmotionMarkMoving as a routine and count frames instead.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animator.h"
#include "engine/render/renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/routine/routine.h"
#include "engine/scene/object.h"
#include "engine/ui/text.h"
#include "game/canvas_session.h"
#include "game/game_fixture.h"

namespace {

using game::Character;
using game::Main;
using game_test::CanvasSession;
using game_test::GameRun;
using game_test::kOpenGround;
using game_test::uiText;
using game_test::runCounting;

// fukidasi holds the text mesh, while Fukidasi, used below, is the object switched on and off; the
// two members differ only in the case of the first letter.
std::string balloonText(const Character& c) { return c.fukidasi->getComponent<eng::TextMesh>()->text; }
// Two switches must agree: the balloon object is active and its image renderer is enabled. A false
// result therefore does not tell which of the two is off.
bool balloonShown(const Character& c) {
  return c.Fukidasi->activeSelf() && c.FukidasiImage->getComponent<eng::Renderer>()->enabled;
}
bool markShown(const eng::ObjectRef& mark) { return mark->getComponent<eng::Renderer>()->enabled; }

class SpeechOutputTest : public ::testing::Test {
 protected:
  GameRun run{1, 10};  // ten frames a second: the lifetimes are long
  CanvasSession s = game_test::startCanvasSession(run);
};

// A new line restarts the 40 second lifetime instead of using up the rest of the old one. "Again"
// comes at 30 s, so it is still there at 69.8 s and gone at 70.2 s; without the restart it would
// vanish at 40 s.
TEST_F(SpeechOutputTest, ALineReplacedAt30SecondsLastsUntil70) {
  Character* c = game_test::placeBound(run, 10, "Tavinel/npc", kOpenGround);
  ASSERT_NE(c, nullptr);
  c->showTalkText("Hello");
  EXPECT_TRUE(balloonShown(*c));
  runCounting(run, 30, {c});
  EXPECT_EQ(balloonText(*c), "Hello");
  c->showTalkText("Again");
  runCounting(run, 39.8, {c});
  EXPECT_EQ(balloonText(*c), "Again");
  EXPECT_TRUE(balloonShown(*c));
  runCounting(run, 0.4, {c});
  EXPECT_EQ(balloonText(*c), "");
  EXPECT_FALSE(balloonShown(*c));
}

// The player's line lasts about 8 s: shown at 7.8 s, hidden at 8.2 s. A lifetime scaled by the
// speed would miss that window by far, since 8 s becomes 56 s or 1.1 s at speed 7. The message
// outlives the line and is gone by 11.2 s.
TEST_F(SpeechOutputTest, ThePlayersLineAndMessageLastTheirTimeAtEveryGameSpeed) {
  for (float speed : {0.5f, 7.0f}) {
    SCOPED_TRACE(speed);
    Main::speed4 = speed;
    s.player->showTalkText("Hi");
    s.player->showMessage("Welcome");
    runCounting(run, 7.8, {s.player});
    EXPECT_TRUE(balloonShown(*s.player));
    runCounting(run, 0.4, {s.player});
    EXPECT_FALSE(balloonShown(*s.player));
    EXPECT_EQ(uiText(s.player->gameMessage), "Welcome");
    runCounting(run, 3.0, {s.player});
    EXPECT_EQ(uiText(s.player->gameMessage), "");
  }
}

TEST_F(SpeechOutputTest, PlainZombiesNeverTalkAndAnEmptyLineHidesAtOnce) {
  // The last argument is the character's type: 50 is refused a balloon, while 51 may still talk.
  Character* zombie = game_test::placeBound(run, 10, "Tavinel/npc", kOpenGround, 50);
  Character* turned = game_test::placeBound(run, 11, "Tavinel/npc", kOpenGround, 51);
  zombie->showTalkText("Grr");
  turned->showTalkText("Help");
  EXPECT_FALSE(balloonShown(*zombie));
  EXPECT_EQ(balloonText(*zombie), "");
  EXPECT_TRUE(balloonShown(*turned));
  turned->showTalkText("");
  EXPECT_FALSE(balloonShown(*turned));
  // balloonShown would already be false with the renderer alone switched off, so this pins down
  // that the object itself is inactive.
  EXPECT_FALSE(turned->Fukidasi->activeSelf());
  EXPECT_EQ(balloonText(*turned), "");
  EXPECT_FLOAT_EQ(turned->ballonTalkTimer, 40) << "hiding leaves the timer";
}

// The distance limit lies between 14 and 16. Being too far hides the balloon but keeps its text,
// so the line reappears when the camera comes closer.
TEST_F(SpeechOutputTest, ABalloonFarFromTheCameraWaitsHidden) {
  Character* c = game_test::placeBound(run, 10, "Tavinel/npc", kOpenGround);
  c->showTalkText("Over here");
  // The distance is set by hand and BaloonUpdate is called without running a frame, so nothing
  // else in the game can overwrite it first.
  c->distCamera = 16;
  c->BaloonUpdate();
  EXPECT_FALSE(c->Fukidasi->activeSelf());
  EXPECT_EQ(balloonText(*c), "Over here");
  c->distCamera = 14;
  c->BaloonUpdate();
  EXPECT_TRUE(balloonShown(*c));
  s.main->inPrecra = true;
  c->BaloonUpdate();
  EXPECT_FALSE(balloonShown(*c)) << "the photo booth hides every balloon";
}

TEST_F(SpeechOutputTest, PromptsAreWrittenOnlyWhenTheirTextChanges) {
  Main::loadMultiLang();
  s.player->showActionText("(A)Change Costume");
  EXPECT_EQ(uiText(s.player->ActionText), "(A)Change Costume");
  // Writing straight into the component leaves a marker that any later write would replace. The
  // language then changes too, so the marker's survival shows that the comparison uses the prompt
  // as passed, not its translation.
  s.player->ActionText->getComponent<eng::Text>()->text = "untouched";
  Main::English = Main::Spanish = true;
  s.player->showActionText("(A)Change Costume");
  EXPECT_EQ(uiText(s.player->ActionText), "untouched") << "the same prompt is not written again";
  // The second prompt line has not shown this prompt yet, so it is written, now in Spanish. Each
  // line decides for itself whether its prompt is new.
  s.player->showActionText2("(A)Change Costume");
  EXPECT_EQ(uiText(s.player->ActionText2), "(A)Cambiar de ropa");
  s.player->showActionText2("");
  EXPECT_EQ(uiText(s.player->ActionText2), "");
  // A text without a translation entry is shown as it was passed.
  s.player->showActionStatic("no entry for this");
  EXPECT_EQ(uiText(s.player->ActionStatic), "no entry for this");
  s.player->showTalkText("(A)Change Costume");
  EXPECT_EQ(balloonText(*s.player), "(A)Cambiar de ropa");
}

// The limit is strict: at 20.0 the clip stays silent, at 19.9 it plays. The volume is set in both
// cases, even when nothing is played.
TEST_F(SpeechOutputTest, SoundsPlayOnlyNearerThan20MetresAtTheEffectVolume) {
  auto* source = s.player->gameObject().getComponent<eng::AudioSource>();
  ASSERT_NE(source, nullptr);
  s.main->env1.vol2 = 0.4f;
  for (float distance : {20.0f, 19.9f}) {
    SCOPED_TRACE(distance);
    // Stopping the source and resetting its volume keeps the previous pass from satisfying the
    // checks. The audible distance comes last, so stopSound below has a clip to stop.
    source->stop();
    source->volume = 1;
    s.player->distCamera = distance;
    s.player->playSound("se29");
    EXPECT_FLOAT_EQ(source->volume, 0.4f);
    EXPECT_EQ(game_test::isPlaying(source, "se29"), distance < 20);
  }
  s.player->stopSound();
  EXPECT_FALSE(source->isPlaying());
}

// h is the height above the body's origin and d the distance ahead of it along the body's forward
// axis. Swimming in the pool gives a negative height, so the balloon sits just below the origin;
// water outside the pool counts as standing.
TEST_F(SpeechOutputTest, TheBalloonSitsByPostureAndFacesAwayFromTheCamera) {
  struct Case {
    const char* what;
    void (*set)(Character&);
    float h, d;
  };
  const Case cases[] = {
      {"swimming in the pool", [](Character& c) { c.inWater = c.inPool = true; }, -0.1f, 0.3f},
      {"crouching", [](Character& c) { c.isCrouch = true; }, 0.9f, 0.3f},
      {"asleep", [](Character& c) { c.sleep = true; }, 0.9f, 0.3f},
      {"on the floor", [](Character& c) { c.sitType = 2; }, 0.9f, 0.3f},
      {"seated", [](Character& c) { c.isSitdown = true; }, 1.4f, 0.2f},
      {"standing girl", [](Character&) {}, 1.7f, 0.2f},
      {"standing boy", [](Character& c) { c.sex = 1; }, 1.75f, 0.22f},
      {"dead", [](Character& c) { c.isDead = true; }, 1.0f, 0.2f},
      {"in water, not the pool", [](Character& c) { c.inWater = true; }, 1.7f, 0.2f},
  };
  int no = 10;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Bodies stand 2 m apart, at x offsets 20, 22 and so on, because earlier characters stay in
    // the scene.
    Character* c = game_test::placeBound(run, no, "Tavinel/npc", kOpenGround + eng::Vector3(no * 2.0f, 0, 0));
    ++no;
    k.set(*c);
    c->BaloonUpdate();
    const eng::Transform& body = c->transform();
    const eng::Vector3 expected = body.position() + eng::Vector3::up() * k.h + body.forward() * k.d;
    EXPECT_LT(eng::Vector3::distance(c->Baloon->transform().position(), expected), 1e-3f);
    const eng::Vector3 fromCamera = c->Baloon->transform().position() - run.find("/Main Camera")->transform().position();
    // A dot product above 0.999 allows about 2.6 degrees between the balloon's forward axis and
    // the line from the camera to it.
    EXPECT_GT(eng::Vector3::dot(c->Baloon->transform().forward(), fromCamera.normalized()), 0.999f);
  }
}

// The changes pile up on one character, so a row's offsets depend on the rows before it. Growing
// to 1.1 lifts the balloon from 1.7 to 1.8, yet once seated the height is 1.4 although the body is
// still enlarged. The last row moves only the balloon, so an update that skips work when body and
// camera are unchanged would fail.
TEST_F(SpeechOutputTest, TheBalloonFollowsEveryChangeOfBodyPostureCameraAndItsOwnPlace) {
  Character* c = game_test::placeBound(run, 10, "Tavinel/npc", kOpenGround);
  ASSERT_NE(c, nullptr);
  eng::Transform& camera = run.find("/Main Camera")->transform();
  eng::Transform& balloon = c->Baloon->transform();
  const auto placedRight = [&](float h, float d) {
    const eng::Transform& body = c->transform();
    const eng::Vector3 expected = body.position() + eng::Vector3::up() * h + body.forward() * d;
    const eng::Vector3 fromCamera = balloon.position() - camera.position();
    return eng::Vector3::distance(balloon.position(), expected) < 1e-3f &&
           eng::Vector3::dot(balloon.forward(), fromCamera.normalized()) > 0.999f;
  };
  struct Change {
    const char* what;
    void (*make)(Character&, eng::Transform& camera, eng::Transform& balloon);
    float h, d;
  };
  const Change changes[] = {
      {"nothing", [](Character&, eng::Transform&, eng::Transform&) {}, 1.7f, 0.2f},
      {"the body steps aside",
       [](Character& c, eng::Transform&, eng::Transform&) { c.transform().setPosition(kOpenGround + eng::Vector3(2, 0, 1)); },
       1.7f, 0.2f},
      {"the body turns",
       [](Character& c, eng::Transform&, eng::Transform&) { c.transform().setRotation(eng::Quaternion::euler(0, 90, 0)); },
       1.7f, 0.2f},
      {"the body grows",
       [](Character& c, eng::Transform&, eng::Transform&) { c.transform().setLocalScale({1.1f, 1.1f, 1.1f}); }, 1.8f, 0.2f},
      {"it sits down", [](Character& c, eng::Transform&, eng::Transform&) { c.isSitdown = true; }, 1.4f, 0.2f},
      {"the camera moves",
       [](Character& c, eng::Transform& cam, eng::Transform&) {
         cam.setPosition(c.transform().position() + eng::Vector3(3, 2, -3));
       },
       1.4f, 0.2f},
      {"something else moves the balloon",
       [](Character&, eng::Transform&, eng::Transform& b) { b.setPosition(b.position() + eng::Vector3(0, 5, 0)); }, 1.4f,
       0.2f},
  };
  for (const Change& k : changes) {
    SCOPED_TRACE(k.what);
    k.make(*c, camera, balloon);
    c->BaloonUpdate();
    EXPECT_TRUE(placedRight(k.h, k.d));
  }
}

// Members are initialised in the order declared: the session needs the run, and both characters
// need the scene that the session has set up.
class EmotionMarkTest : public ::testing::Test {
 protected:
  GameRun run;
  CanvasSession s = game_test::startCanvasSession(run);
  Character* a = game_test::placeBound(run, 10, "Tavinel/npc", kOpenGround);
  Character* b = game_test::placeBound(run, 11, "Tavinel/npc", kOpenGround + eng::Vector3(1, 0, 0));
};

TEST_F(EmotionMarkTest, AMarkBobsFor140FramesAndEndsTheTalkFiveSecondsLater) {
  a->isCommunicate = b->isCommunicate = true;
  a->talkingNo = 11;
  b->talkingNo = 10;
  const eng::Vector3 rest = a->SmileTransform->transform().localPosition();
  // The mark is visible before any frame has run, so starting the routine already carries it to
  // its first wait. The second argument is the talk partner's number; the other tests pass -1 for
  // none.
  a->startRoutine(a->EmotionMarkMoving("Smile", 11));
  EXPECT_TRUE(markShown(a->SmileImage));
  EXPECT_FALSE(markShown(a->NamidaImage));
  run.runFrames(5);
  EXPECT_GT(a->SmileTransform->transform().localPosition().y, rest.y + 0.5f) << "the mark rises";
  // 5 + 134 = 139 frames, the last one with the mark still up; one more frame hides it and puts it
  // back at rest.
  run.runFrames(134);
  EXPECT_TRUE(markShown(a->SmileImage));
  run.runFrames(1);
  EXPECT_FALSE(markShown(a->SmileImage));
  EXPECT_EQ(a->SmileTransform->transform().localPosition(), rest);
  run.runSeconds(4.9);
  EXPECT_TRUE(a->isCommunicate);
  run.runSeconds(0.2);
  EXPECT_FALSE(a->isCommunicate);
  EXPECT_FALSE(b->isCommunicate);
  EXPECT_EQ(a->talkingNo, -1);
  EXPECT_EQ(b->talkingNo, -1);
}

TEST_F(EmotionMarkTest, ASecondRequestForTheShownMarkEndsAtOnceAnotherMarkTakesOver) {
  eng::Routine first = a->startRoutine(a->EmotionMarkMoving("Smile", -1));
  run.runFrames(10);
  eng::Routine again = a->startRoutine(a->EmotionMarkMoving("Smile", -1));
  EXPECT_TRUE(again.finished());
  eng::Routine tear = a->startRoutine(a->EmotionMarkMoving("Namida", -1));
  EXPECT_FALSE(markShown(a->SmileImage));
  EXPECT_TRUE(markShown(a->NamidaImage));
  // The first routine has now run 10 + 130 = 140 frames and finishes, while the tear's own routine
  // is only at 130.
  run.runFrames(130);
  EXPECT_FALSE(markShown(a->NamidaImage)) << "the first routine's end hides every mark";
  EXPECT_TRUE(tear.alive());
}

TEST_F(EmotionMarkTest, WarningsAndZombies) {
  a->startRoutine(a->EmotionMarkMoving("Warn", -1));
  EXPECT_TRUE(markShown(a->WarnImage));
  b->type = 50;
  b->startRoutine(b->EmotionMarkMoving("Smile", -1));
  EXPECT_FALSE(markShown(b->SmileImage));
  // Without all three marks nothing shows.
  b->type = 0;
  // The missing mark is not the one requested, so the check covers the whole set.
  b->WarnImage = nullptr;
  b->startRoutine(b->EmotionMarkMoving("Smile", -1));
  EXPECT_FALSE(markShown(b->SmileImage));
}

}  // namespace
