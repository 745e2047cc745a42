// The setup menu's buttons (group 2): each steps one setting through its
// values, refreshes the captions and, for most, saves the settings at once.
// The volumes, the outline and the player's look wait for the next save.
#include <cmath>
#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/character_controller.h"
#include "engine/render/renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/ui/text.h"
#include "game/combat/missing_part.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/ui/costume_step.h"
#include "game/ui/settings_captions.h"

namespace game {

namespace {

using st = Character::st;

void setText(eng::Scene& scene, const std::string& path, const std::string& text) {
  if (eng::SceneObject* o = scene.find(path))
    if (auto* t = o->getComponent<eng::Text>()) t->text = text;
}

// The next value of a volume cycle (1, 0.7, 0.3, 0, 1); false for a value outside it.
bool nextVolume(float& volume) {
  // Exact float comparison works here because each step assigns the same literals it is tested
  // against. A volume such as 0.5 matches none of them and stays as it is.
  if (volume == 1.0f)
    volume = 0.7f;
  else if (volume == 0.7f)
    volume = 0.3f;
  else if (volume == 0.3f)
    volume = 0.0f;
  else if (volume == 0.0f)
    volume = 1.0f;
  else
    return false;
  return true;
}

// A null source is fine: dynamic_cast of a null pointer gives null, and nothing is set.
void setVolume(eng::Component* source, float volume) {
  if (auto* audio = dynamic_cast<eng::AudioSource*>(source)) audio->volume = volume;
}

// One step of a look number: past `last` it starts again at `first`.
void stepWrapping(int& value, int last, int first = 0) {
  // With last 12, a value of 12 becomes 13 and wraps to first. Only the upper end is checked, so a
  // value below first just counts up by one.
  if (++value > last) value = first;
}

// Hands the body from the navigation agent to the character controller. Running routines are
// stopped first, and the agent is switched off before the controller goes on, so the two don't
// drive the character together. Clearing freeze and wait drops holds left from automatic play.
void manualControl(Character& player) {
  player.stopAllRoutines();
  if (auto* agent = componentAt<eng::NavMeshAgent>(player.agent); agent && agent->enabled()) {
    agent->isStopped = true;
    agent->setEnabled(false);
  }
  if (auto* controller = componentAt<eng::CharacterController>(player.cc); controller && !controller->enabled())
    controller->setEnabled(true);
  player.freeze = false;
  player.wait = false;
}

// The reverse of manualControl(): controller off, then agent on and allowed to move and turn the
// body. Students and human zombies are also given something to do; other types get just the change
// of components.
void automaticControl(Character& player) {
  if (auto* controller = componentAt<eng::CharacterController>(player.cc); controller && controller->enabled())
    controller->setEnabled(false);
  if (auto* agent = componentAt<eng::NavMeshAgent>(player.agent); agent && !agent->enabled()) {
    agent->setEnabled(true);
    agent->updatePosition = true;
    agent->updateRotation = true;
  }
  if (player.type == static_cast<int>(CharacterType::student)) {
    player.state = static_cast<int>(st::freetime);
    player.newGoal();
  } else if (player.type == static_cast<int>(CharacterType::zombieHuman)) {
    player.state = static_cast<int>(st::zombie);
    // Stopping the old routines first keeps a second stateZombie from running beside one already
    // started.
    player.stopAllRoutines();
    player.startRoutine(player.stateZombie().named("stateZombie"));
  }
}

void enableRenderer(const eng::ObjectRef& part) {
  if (auto* r = componentAt<eng::Renderer>(part)) r->enabled = true;
}

}  // namespace

// Moves the costume number by step, expected to be 1 or -1, and wraps it by sex and model. The
// caller starts ChangeElements afterwards to show the result. Model 3 of the female bodies has
// costume 0 alone.
void stepCostume(const Main& main, Character& c, int step) {
  const bool female = c.sex != 1;
  if (female && c.model == 3) {
    c.cosNo = 0;
    return;
  }
  const int naokoCount = static_cast<int>(main.naokoMaterials.size());
  c.cosNo += step;
  if (step > 0) {
    // Numbers 13 to 29 are skipped for female bodies: 12 steps to 13 and lands on 30, and on the
    // way back 30 steps to 29 and lands on 12. The jump comes before the wrap tests, so a model
    // whose last costume is below 30 goes on to 0.
    if (female && c.cosNo == 13) c.cosNo = 30;
    if (female && c.model == 2 && c.cosNo >= naokoCount) c.cosNo = 0;
    if (female && c.model == 1 && c.cosNo > main.cosNoMax1) c.cosNo = 0;
    if (female && c.model == 0 && c.cosNo > main.cosNoMax) c.cosNo = 0;
    if (!female && c.cosNo >= 11) c.cosNo = 0;
  } else {
    if (female && c.cosNo == 29) c.cosNo = 12;
    // The list is indexed from 0, so with 5 materials a step back from 0 gives 4. With an empty
    // list the count minus one would be -1, and max() keeps it at 0.
    if (female && c.model == 2 && c.cosNo < 0) c.cosNo = std::max(0, naokoCount - 1);
    if (female && c.model == 1 && c.cosNo < 0) c.cosNo = main.cosNoMax1;
    if (female && c.model == 0 && c.cosNo < 0) c.cosNo = main.cosNoMax;
    if (!female && c.cosNo < 0) c.cosNo = 9;
  }
}

void Main::showSpeed() {
  std::string text = "系统速度:";
  text += eng::formatFloat(speed4);
  setText(gameObject().scene(), "/Canvas/SetupMenu/Speed", text);
}

// Runs one button's action. The player may be null, so the cases that edit its look or control
// leave early without it, while the plain settings work either way.
void Main::setupMenuButtonClick(int b) {
  eng::Scene& scene = gameObject().scene();
  Character* player = cc.get();
  // The order matters: setButton() may itself clear the shadow and outline or change the chat
  // room, and saving afterwards stores what the menu shows.
  auto captionsAndSave = [this] {
    setButton();
    envSave();
  };
  auto reapplyLook = [this] { startRoutine(ChangeElements(0).named("ChangeElements")); };
  // Uses the player without a check, so call it after the null test of the case.
  auto reattachRibbon = [player] {
    if (eng::SceneObject* ribbon = player->ribbonObj.get()) player->AcceEquip(ribbon);
  };
  const bool female = player && player->sex != 1;

  switch (b) {
    case 1:
    case 40:
      playSave(b == 1 ? 1 : 2);
      pause = false;
      SetActive(canvas, "SetupMenu", false);
      break;
    case 18:
      SetActive(canvas, "SetupMenu", false);
      pause = false;
      envSave();
      if (player) player->UpdateStatusName();
      break;
    case 6:
    case 31:
      if (!player) break;
      stepCostume(*this, *player, b == 6 ? 1 : -1);
      reapplyLook();
      break;
    case 7:
      if (!player) break;
      stepWrapping(player->hairColor, female ? 12 : 4);
      reapplyLook();
      break;
    case 8:
    case 9:
      if (!player) break;
      if (b == 8) {
        --player->hairNo;
        if (female && player->hairNo <= 0) player->hairNo = 16;
        if (!female && player->hairNo < 0) player->hairNo = 2;
      } else {
        // Female hair runs from 1 to 16: forward from 16 gives 17 and wraps to 1, and back from 1
        // gives 0 and wraps to 16.
        ++player->hairNo;
        if (female && player->hairNo >= 17) player->hairNo = 1;
        if (!female && player->hairNo >= 5) player->hairNo = 0;
      }
      reattachRibbon();
      reapplyLook();
      break;
    case 10:
      if (!player) break;
      stepWrapping(player->eyeColor, female ? 12 : 7);
      reapplyLook();
      break;
    case 11:
      if (!player) break;
      stepWrapping(player->megane, 5);
      reapplyLook();
      break;
    case 12:
      if (!player) break;
      // Flipped first, because both the caption and the choice of control below read the new
      // value.
      Auto = !Auto;
      setText(scene, "/Canvas/SetupMenu/Button12/Text", Auto ? "自动模式" : "手动模式");
      if (Auto)
        automaticControl(*player);
      else
        manualControl(*player);
      break;
    case 13:
      BloodOk = !BloodOk;
      captionsAndSave();
      break;
    case 14:
      speed4 += 1;
      // The slowest step is 0.5, so one step up gives 1.5 and is put back on the whole numbers at
      // 1. From there it climbs to 2, 3 and so on, held at 7.
      if (speed4 == 1.5f) speed4 = 1;
      if (speed4 >= 7) speed4 = 7;
      showSpeed();
      break;
    case 15:
      speed4 -= 1;
      // From 1 the subtraction gives 0, which becomes 0.5; from 0.5 it gives -0.5, which becomes
      // 0.5 again. The speed therefore doesn't reach zero.
      if (speed4 < 1) speed4 = 0.5f;
      showSpeed();
      break;
    case 17:
    case 52: {
      const bool music = b == 17;
      // A reference, so nextVolume() changes the setting itself. A volume outside the cycle keeps
      // its value and caption but is still passed to the audio source below.
      float& volume = music ? env1.vol1 : env1.vol2;
      if (nextVolume(volume)) {
        const SettingsCaptions& t = settingsCaptions();
        if (const std::string* caption = SettingsCaptions::byValue(t.volumes, music ? t.musicCaptions : t.effectCaptions, volume))
          setText(scene, "/Canvas/SetupMenu/Button" + std::to_string(b) + "/Text", *caption);
      }
      if (music)
        setVolume(audioSource.get(), volume);
      else if (player)
        setVolume(componentAt<eng::AudioSource>(player->audioSource), volume);
      break;
    }
    case 21:
      stepWrapping(ZombieSpawn, 4);
      captionsAndSave();
      break;
    case 23:
      // The cycle is Spanish, English, Japanese, Spanish. Spanish play has both flags set, so
      // Spanish must be tested first; clearing it alone leaves English on.
      if (Spanish) {
        Spanish = false;
        setText(scene, "/Canvas/SetupMenu/Button23/Text", "English");
        setupEnglish();
      } else if (English) {
        English = false;
        setText(scene, "/Canvas/SetupMenu/Button23/Text", "Japanese");
        setupJapanese();
      } else {
        English = Spanish = true;
        setText(scene, "/Canvas/SetupMenu/Button23/Text", "Spanish");
        setupEnglish();
      }
      SetActive(canvas, "SetupMenu", true);
      // Runs after the flags have changed, since it picks its captions by them. The characters'
      // name plates are then refreshed one by one.
      setButton();
      for (std::size_t no = 0; no < chcc.size(); ++no)
        if (Character* c = rosterCharacter(static_cast<int>(no))) c->UpdateStatusName(static_cast<int>(no));
      break;
    case 25:
      stepWrapping(axis, 1);
      captionsAndSave();
      break;
    case 26:
      vr = vr != 0 ? 0 : 1;
      setButton();
      setVRmode();
      break;
    case 36:
      // Kept on the tenths, so that 1.5 + 0.1 reaches the wrap.
      env1.cameraSpeed = std::round((env1.cameraSpeed + 0.1f) * 10) / 10;
      if (env1.cameraSpeed >= 1.6f) env1.cameraSpeed = 0.2f;
      captionsAndSave();
      break;
    case 37:
      env1.BloodOK2 = !env1.BloodOK2;
      captionsAndSave();
      break;
    case 38:
      env1.Fps = !env1.Fps;
      captionsAndSave();
      break;
    case 39:
      // Nothing grants talk-boost time: the menu closes and the game stays paused.
      if (env1.greenTimer <= 600) SetActive(canvas, "SetupMenu", false);
      break;
    case 42:
      env1.autoTalk = !env1.autoTalk;
      captionsAndSave();
      break;
    case 43:
      // Steps 0, 1, 2 and back to 0. Values outside the range join in: 5 goes to 0 and -3 goes to
      // 1.
      if (env1.quality > 1)
        env1.quality = 0;
      else if (env1.quality < 1)
        env1.quality = 1;
      else
        env1.quality = 2;
      captionsAndSave();
      break;
    case 44:
      reviveEverybody();
      break;
    case 45:
      env1.autoCam = !env1.autoCam;
      captionsAndSave();
      break;
    case 46:
      env1.shadow = !env1.shadow;
      // At quality 0 setButton() would clear the shadow again at once, so switching it on raises
      // the quality to middle.
      if (env1.shadow && env1.quality == 0) env1.quality = 1;
      captionsAndSave();
      break;
    case 49:
      stepWrapping(env1.polMax, 5);
      captionsAndSave();
      break;
    case 50:
      // Cycles from 3 to 10: a step from 10 gives 11 and returns to 3.
      stepWrapping(env1.ghostMax, 10, 3);
      captionsAndSave();
      break;
    case 51:
      env1.chatOnOff = !env1.chatOnOff;
      if (eng::SceneObject* chat = scene.findAnyPath("/Canvas/Game/Button8")) chat->setActive(env1.chatOnOff);
      captionsAndSave();
      break;
    case 53:
      env1.outline = !env1.outline;
      if (env1.outline && env1.quality == 0) env1.quality = 1;
      setButton();
      // setButton() swaps the shaders just at low quality, so this call is what shows the change
      // at the other two.
      setOutline();
      break;
    case 54:
    case 55: {
      int& uniform = b == 54 ? env1.uniform : env1.uniform2;
      stepWrapping(uniform, b == 54 ? 10 : 7);
      setButton();
      setupAllUniform();
      envSave();
      break;
    }
    case 56: {
      constexpr int kCars[] = {0, 3, 5, 7, 10, 15};
      for (std::size_t i = 0; i < std::size(kCars); ++i)
        if (env1.cars == kCars[i]) {
          // From 3 the next count is 5, and from 15 the index 6 % 6 returns to 0. The break that
          // follows leaves the loop alone; without it the new count would match the next entry and
          // run on through the list. A count not in the list is kept.
          env1.cars = kCars[(i + 1) % std::size(kCars)];
          break;
        }
      captionsAndSave();
      break;
    }
    case 57:
      noZombie = !noZombie;
      captionsAndSave();
      break;
    case 58:
      env1.hairPsysics = !env1.hairPsysics;
      captionsAndSave();
      break;
    case 59:
      UImode = UImode >= 2 ? 0 : UImode + 1;
      // Called before the captions so that setButton(), which shows the chat button for UImode 0,
      // has the last word on that button.
      setUImode();
      captionsAndSave();
      break;
    case 60:
      stepWrapping(env1.flyMode, 1);
      setUImode();
      captionsAndSave();
      break;
    case 61:
      stepWrapping(env1.fpsMode, 1);
      setUImode();
      captionsAndSave();
      break;
    default:
      break;
  }
}

// Brings dead or departed characters back: body and look first, then health and flags, then the
// visible parts, and last the agent and a new goal.
void Main::reviveEverybody() {
  // Static, so the flags outlast the call and are shared by all characters, one for each kind of
  // part.
  static bool toldAgent = false, toldAnimator = false, toldSkin = false, toldHair = false;
  for (std::size_t i = 0; i < chcc.size(); ++i) {
    const int no = static_cast<int>(i);
    Character* c = rosterCharacter(no);
    // Compares the type by its number, so the order of CharacterType decides who can be revived.
    // Empty roster slots and characters neither dead nor gone are passed over.
    if (!c || c->type > static_cast<int>(CharacterType::shrineMaiden) || !(c->isDead || c->isExit)) continue;
    c->restoreRagDoll(no, true, true);
    c->isRocked = false;
    c->isIced = false;
    setupHair(no, c->hairNo, c->rev, c->hairColor, c->eyeColor, c->megane, c->cosNo);
    c->o2 = 100;
    c->hp = c->hpMax;
    c->isDead = false;
    c->isExit = false;
    if (c->skinRender)
      enableRenderer(c->skinRender);
    else
      reportMissingPart(toldSkin, "revive everybody", "skin", no);
    if (c->myHair)
      enableRenderer(c->myHair);
    else
      reportMissingPart(toldHair, "revive everybody", "hair", no);
    // These parts are optional: one that is missing is skipped without a report, unlike the skin
    // and the main hair.
    for (const eng::ObjectRef* part : {&c->myHair2, &c->myHair3, &c->myMegane, &c->armBand}) enableRenderer(*part);
    if (eng::SceneObject* balloon = c->Baloon.get()) balloon->setActive(true);
    if (auto* animator = componentAt<eng::Animator>(c->anim))
      animator->setEnabled(true);
    else
      reportMissingPart(toldAnimator, "revive everybody", "animator", no);
    c->isCrouch = false;
    c->freeze = false;
    c->wait = false;
    // The player under its own control keeps its controller: no agent, no activity.
    if (no == playerNo && !Auto) continue;
    if (auto* agent = componentAt<eng::NavMeshAgent>(c->agent)) {
      agent->setEnabled(true);
      agent->updatePosition = true;
      agent->updateRotation = true;
    } else {
      reportMissingPart(toldAgent, "revive everybody", "navigation agent", no);
    }
    // Set before newGoal() and also reached without an agent, after the report above.
    c->state = static_cast<int>(st::freetime);
    c->newGoal();
  }
}

}  // namespace game
