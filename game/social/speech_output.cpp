// The output channels every part of the game speaks through: the speech
// balloon, the player's HUD message and prompt lines, floating texts, the
// emotion marks and one-shot sounds.
#include <cstring>
#include <string>

#include "engine/app/engine.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/routine/routine.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/ui/text.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/world/point.h"

namespace game {

namespace {

// Lifetimes of a balloon, set by showTalkText: the player's own line goes after 8 seconds, anyone
// else's after 40.
constexpr float kTalkSeconds = 40;
constexpr float kPlayerTalkSeconds = 8;
constexpr float kMessageSeconds = 11;
constexpr float kPointCooldown = 0.3f;
constexpr float kPointMaxDistance = 6;
constexpr float kBalloonMaxDistance = 15;
constexpr float kSoundMaxDistance = 20;
constexpr int kMarkBobs = 7;
constexpr int kMarkSteps = 10;
constexpr float kMarkRise = 2;
constexpr double kMarkAfterSeconds = 5;

void setBalloonImageOn(const Character& c, bool on) {
  if (eng::Renderer* renderer = c.keptRenderers.balloonImage.of(c.FukidasiImage)) renderer->enabled = on;
}

// Callers repeat the same request every frame, so setActive is called only when the state really
// changes.
void setActiveIfDifferent(const eng::ObjectRef& object, bool active) {
  if (eng::SceneObject* o = object.get(); o && o->activeSelf() != active) o->setActive(active);
}

void setUiText(const eng::ObjectRef& line, const std::string& text) {
  if (auto* label = componentAt<eng::Text>(line)) label->text = text;
}

// A HUD line is rewritten only when its (untranslated) text changes: the
// player's prompts are issued every frame.
void updateHudLine(const eng::ObjectRef& line, std::string& remembered, const std::string& text) {
  if (text == remembered) return;
  remembered = text;
  setUiText(line, text.empty() ? std::string() : Main::TL(text));
}

}  // namespace

// An empty text clears and hides the balloon but leaves the timer alone. Any other text restarts
// the timer, so a line repeated every frame stays up until the repeating stops.
void Character::showTalkText(const std::string& text) {
  if (type == static_cast<int>(CharacterType::zombie) || !FukidasiImage) return;
  auto* mesh = keptBalloonText.of(fukidasi);
  if (text.empty()) {
    setBalloonImageOn(*this, false);
    if (mesh) mesh->text.clear();
    setActiveIfDifferent(Fukidasi, false);
    return;
  }
  setActiveIfDifferent(Fukidasi, true);
  // Lines repeated every frame (a drowning cry, a snore) reuse the text's
  // storage; only a translation builds a new text.
  if (mesh) {
    if (Main::Spanish)
      mesh->text = Main::TL(text);
    else
      mesh->text = text;
  }
  setBalloonImageOn(*this, true);
  ballonTalkTimer = no == playerNo ? kPlayerTalkSeconds : kTalkSeconds;
}

// Only a message with text restarts mesTimer. updateSpeechLifetimes depends on this: it keeps
// passing an empty text once the time is up.
void Character::showMessage(const std::string& text) {
  if (!main) return;
  if (text.empty()) {
    setUiText(gameMessage, std::string());
    return;
  }
  setUiText(gameMessage, Main::TL(text));
  mesTimer = kMessageSeconds;
}

// Each of these four lines has its own remembered text, so a change in one does not cause the
// others to be rewritten.
void Character::showActionText(const std::string& text) { updateHudLine(ActionText, preAction, text); }
void Character::showActionText1(const std::string& text) { updateHudLine(ActionText1, preAction1, text); }
void Character::showActionText2(const std::string& text) { updateHudLine(ActionText2, preAction2, text); }
void Character::showActionStatic(const std::string& text) { updateHudLine(ActionStatic, preActionStatic, text); }

void Character::pointText(const std::string& text, eng::Color col) {
  // A text refused here is dropped, not queued: of two sent to the same character in one frame,
  // only the first appears.
  if (distCamera > kPointMaxDistance || pointTimer > 0) return;
  eng::SceneObject* head = playerHead.get();
  if (!head) return;
  pointTimer = kPointCooldown;
  eng::Random& random = eng::gameRandom();
  // Separate statements fix the order of the three rolls; written as constructor arguments, their
  // order of evaluation would be unspecified. The offsets keep successive texts from lying exactly
  // on top of each other.
  const float x = random.range(-0.1f, 0.1f);
  const float y = random.range(-0.1f, 0.1f);
  const float z = random.range(-0.1f, 0.1f);
  const eng::Vector3 at = head->transform().position() - eng::Vector3::up() * 0.5f + eng::Vector3(x, y, z);
  eng::SceneObject* floating = gameObject().scene().instantiate("point", at, transform().rotation());
  if (!floating) return;
  if (auto* p = floating->getComponent<point>()) {
    p->text = text;
    p->col = col;
  }
}

void Character::BaloonUpdate() {
  // Hides the balloon but keeps its text, so a line that has not run out shows again once inPrecra
  // is cleared.
  if (main && main->inPrecra) {
    setBalloonImageOn(*this, false);
    setActiveIfDifferent(Fukidasi, false);
    return;
  }
  eng::SceneObject* root = Baloon.get();
  if (!root || !Fukidasi) return;
  // Distance only hides the balloon. The placing below still runs, so it is already in position
  // when the camera comes near.
  if (distCamera > kBalloonMaxDistance) {
    setActiveIfDifferent(Fukidasi, false);
  } else {
    const auto* mesh = keptBalloonText.of(fukidasi);
    const bool shown = mesh && !mesh->text.empty();
    setBalloonImageOn(*this, shown);
    setActiveIfDifferent(Fukidasi, shown);
  }

  // Height above the feet and distance in front of the body, by posture.
  float h = 1.0f;
  // The first matching posture wins, so the order matters: someone in a pool counts as swimming
  // even when crouching. Standing height grows with the body's scale: at a scale of 1 it is 1.75
  // for sex 1 and 1.7 otherwise. The dead keep the starting values unless an earlier case applies.
  float d = 0.2f;
  if (inWater && inPool) {
    h = -0.1f;
    d = 0.3f;
  } else if (isCrouch || isSleep || sleep || sitType >= 1) {
    h = 0.9f;
    d = 0.3f;
  } else if (isSitdown) {
    h = 1.4f;
    d = 0.2f;
  } else if (!isDead) {
    const float s = transform().lossyScale().y;
    h = sex == 1 ? s + 0.75f : s + 0.7f;
    d = sex == 1 ? 0.22f : 0.2f;
  }
  // Put where it was last put, from the same body pose (no change stamp on the
  // balloon or above it), posture and camera spot, it is there already.
  eng::Transform& balloon = root->transform();
  eng::Camera* camera = eng::Camera::main(gameObject().scene());
  const eng::Vector3 cameraAt = camera ? camera->transform().position() : eng::Vector3::zero();
  BalloonPlacing& last = balloonPlaced;
  // A stamp of 0 means the balloon has never been placed. The camera position is compared byte for
  // byte, with no tolerance, so even the smallest move places the balloon again.
  if (last.stamp != 0 && !balloon.changedSince(last.stamp) && last.height == h && last.ahead == d &&
      last.camera.get() == (camera ? &camera->gameObject() : nullptr) &&
      std::memcmp(&last.cameraAt, &cameraAt, sizeof cameraAt) == 0)
    return;
  eng::Transform& body = transform();
  balloon.setPosition(body.position() + eng::Vector3::up() * h + body.forward() * d);
  // Forward points from the camera to the balloon, along the line of sight, so the balloon turns
  // as the camera moves around it.
  if (camera) balloon.setForward(balloon.position() - cameraAt);
  // The stamp is taken after the balloon's own moves; taken earlier, those moves would count as a
  // change and force a new placing every frame.
  last = {eng::Transform::latestChangeStamp(), camera ? &camera->gameObject() : nullptr, cameraAt, h, d};
}

// The name is taken by value because the routine outlives the call: a reference to the caller's
// temporary string would dangle after the first wait.
eng::Routine Character::EmotionMarkMoving(std::string name, int no2) {
  (void)no2;  // who caused the reaction does not change the mark
  if (!isHumanKind(type)) co_return;
  const eng::Ref<eng::Renderer> smile = componentAt<eng::Renderer>(SmileImage);
  const eng::Ref<eng::Renderer> tear = componentAt<eng::Renderer>(NamidaImage);
  const eng::Ref<eng::Renderer> warn = componentAt<eng::Renderer>(WarnImage);
  if (!smile || !tear || !warn) co_return;
  // Any name other than "Smile" or "Namida" gets the warning mark.
  eng::Ref<eng::Renderer> mark = warn;
  eng::ObjectRef markTransform = WarnTransform;
  if (name == "Smile") {
    mark = smile;
    markTransform = SmileTransform;
  } else if (name == "Namida") {
    mark = tear;
    markTransform = NamidaTransform;
  }
  // A mark already showing is left to finish. A second routine on it would read its rest position
  // in mid-bob and leave it there.
  if (mark->enabled) co_return;
  smile->enabled = false;
  tear->enabled = false;
  warn->enabled = false;
  mark->enabled = true;
  if (!markTransform) co_return;
  const eng::Vector3 rest = markTransform->transform().localPosition();
  const eng::Vector3 top = rest + eng::Vector3::up() * kMarkRise;
  // Each bob takes 10 frames up and 10 down, so the 7 bobs last 140 frames and their length in
  // seconds depends on the frame rate. The mark may vanish between frames and is tested before
  // every move.
  for (int bob = 0; bob < kMarkBobs; ++bob) {
    for (int j = 0; j < kMarkSteps; ++j) {
      if (!markTransform) co_return;
      markTransform->transform().setLocalPosition(
          eng::Vector3::slerp(rest, top, static_cast<float>(j) / kMarkSteps));
      co_await eng::nextFrame();
    }
    for (int k = 0; k < kMarkSteps; ++k) {
      if (!markTransform) co_return;
      markTransform->transform().setLocalPosition(
          eng::Vector3::slerp(top, rest, static_cast<float>(k) / kMarkSteps));
      co_await eng::nextFrame();
    }
    if (!markTransform) co_return;
    // The way down stops a tenth short of the rest position, so the mark is put back exactly
    // before the next bob.
    markTransform->transform().setLocalPosition(rest);
  }
  if (smile) smile->enabled = false;
  if (tear) tear->enabled = false;
  if (warn) warn->enabled = false;
  // The face returns to normal after any mark except "Warn".
  if (name != "Warn") NormalFace();
  co_await eng::realSeconds(kMarkAfterSeconds);
  // A reaction mark ends the conversation it belongs to.
  if (isCommunicate) stopTaklingEachOther();
}

void Character::playSound(const std::string& clip) {
  auto* source = componentAt<eng::AudioSource>(audioSource);
  if (!source) return;
  if (main) source->volume = main->env1.vol2;
  // Beyond this distance a one-shot is dropped, not delayed, though the volume has already been
  // updated.
  if (distCamera < kSoundMaxDistance) source->playOneShot(clip);
}

// Unlike playSound this has no distance test, and the clip repeats until the source is stopped,
// for instance by stopSound.
void Character::playSoundLoop(const std::string& clip) {
  auto* source = componentAt<eng::AudioSource>(audioSource);
  if (!source) return;
  if (main) source->volume = main->env1.vol2;
  source->loop = true;
  source->setClip(clip);
  source->play();
}

void Character::stopSound() {
  if (auto* source = componentAt<eng::AudioSource>(audioSource)) source->stop();
}

std::string Character::TL(const std::string& text) { return Main::TL(text); }

void Character::bug(int a) { eng::logMessage("Bug exist " + std::to_string(a)); }

// Meant to run once a frame, as it takes one frame's time from each timer. A timer stops falling
// once it is below zero, and from then on the empty text is sent every frame, which is cheap
// because the balloon is already hidden. The dead lose their balloon at once, whatever time was
// left.
void Character::updateSpeechLifetimes() {
  const float dt = eng::engineTime().deltaTime;
  if (pointTimer >= 0) pointTimer -= dt;
  if (isDead) {
    showTalkText("");
  } else {
    if (ballonTalkTimer >= 0) ballonTalkTimer -= dt;
    if (ballonTalkTimer < 0) showTalkText("");
  }
  // Only the player's message runs out here; mesTimer is not counted down for anyone else.
  if (no == playerNo) {
    if (mesTimer >= 0) mesTimer -= dt;
    if (mesTimer < 0) showMessage("");
  }
}

}  // namespace game
