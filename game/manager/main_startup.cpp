// The manager's two start-up steps: settings and missions read, the play
// counted, the first three characters created, every panel prepared and
// bound, the player dressed, and only the top menu left showing.
#include <array>
#include <string>

#include "engine/app/engine.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/character/walk_support.h"
#include "game/manager/main.h"
#include "game/manager/reseed.h"
#include "game/manager/scene_util.h"
#include "game/services/installation_ids.h"
#include "game/services/save_data.h"
#include "game/world/bus.h"
#include "game/world/house.h"

namespace game {
namespace {

constexpr std::array<const char*, 10> kPanels = {"TopMenu", "SetupMenu", "Move",       "Game",  "Mission",
                                                 "Kakunin", "SmartPhone", "Chat", "Ghost", "Kuji"};
// Lock icons from index 67 on are neither changed nor counted in onStart, even when LockItems
// holds more.
constexpr int kCountedLockIcons = 67;

// Null when no main camera exists.
eng::SceneObject* mainCameraObject() {
  eng::Camera* camera = eng::Camera::main();
  return camera ? &camera->gameObject() : nullptr;
}

}  // namespace

// First start-up step: resets the manager's state, reads the settings and creates the characters
// needed for the top menu. It leaves loadComplete2 false, so onFrame does nothing until onStart
// has finished. Later blocks use what earlier ones set, such as the templates and spawn points
// that spawn needs.
void Main::onCreate() {
  eng::Scene& scene = gameObject().scene();
  loadGameMode = 0;
  loadComplete = loadComplete2 = loadComplete3 = false;
  // No build of this game runs on an iPhone.
  iOS = false;
  canvas = findRequired("/Canvas");
  shadow = scene.find("shadow");
  English = Spanish = false;

  env1 = envData{};
  env2 = SaveData::GetClass("env1", envData{});
  // The lines below read env1, so they have to follow this call.
  envCopy();
  // Zero means no time was stored yet; any other value is kept across starts.
  if (env1.kujiTimer2 == 0) env1.kujiTimer2 = eng::wallClock().localEpochSeconds();
  // The tag tells this installation's chat lines apart: the log shows only its length.
  eng::logMessage("unique=" + std::string(env1.uniqueStr.size(), '*'));
  axis = env1.axis;
  BloodOk = env1.BloodOK;
  ZombieSpawn = env1.ZombieSpawn;
  uuid = env1.uuid;
  // Counted in memory before anything reads it, so the first run sees 1 where the stored count was
  // 0. afterLookingAd chooses hints and starting place by it and then calls envSave.
  env1.playCount += 1;
  // The screen orientation (landScape) only matters on a phone.

  main2 = scene.find("/Main2");
  isZombie = false;
  netGhost.fill({});
  netGhostName.fill({});
  netGhostName2.fill({});
  netGhostIsItemHave.fill(0);
  mobiles.fill(-1);
  for (auto& line : timeLine) line.fill({});
  timeLineIndex.fill(0);

  bloodEffect = "Eff_Blood_1";
  pf2 = "Tavinel/f02_h_tomoka";
  pf2m = "Tavinel/m01_h_satosi";
  pf2s = "Tavinel/f05_h_satomi";
  pf6 = "Tavinel/sakura";
  pf7 = "Tavinel/naoko";
  baseBall = findRequired("/baseball_stadium01/baseball");
  Spawn = findRequired("/WayPoint/Spawn");
  Spawn2 = findRequired("/WayPoint/Spawn2");
  SpawnZ = findRequired("/WayPoint/SpawnZ");
  SpawnZ2 = findRequired("/WayPoint/SpawnZ2");
  SpawnZ3 = findRequired("/WayPoint/SpawnZ3");
  spawnZ3flag = false;
  loadMultiLang();

  subCamera = {};
  // The sub camera is optional: without a main camera, or a child named "Camera", the reference
  // stays empty.
  if (eng::SceneObject* camera = mainCameraObject())
    if (eng::Transform* sub = camera->transform().find("Camera")) {
      subCamera = &sub->gameObject();
      subCamera->setActive(false);
    }
  paintTimer = 0;
  isGunUse = false;
  isDebug = false;
  isTopMenu = true;
  pause = false;

  for (const char* panel : kPanels) SetActive(canvas.get(), panel, true);
  SetActive(canvas.get(), "LOADING", false);
  // Talk is not among kPanels, so it is shown just while its windows are looked up and then hidden
  // again.
  SetActive(canvas.get(), "Talk", true);
  talkWindow = findRequired("/Canvas/Talk");
  talkInfoWindow = findRequired("/Canvas/Talk/Text2");
  talkInfo2Window = findRequired("/Canvas/Talk/Text3");
  SetActive(canvas.get(), "Talk", false);

  PanelImage = findRequired("/Canvas/Game/Panel");
  MiniGameMode = 0;
  zomHead = "Tavinel/ZomOyaji_head";
  MobileView = findRequired("/Canvas/SmartPhone/ScrollView/Content");
  GreenTimerText = findRequired("/Canvas/Game/Timer");
  if (auto* timer = componentAt<eng::Text>(GreenTimerText.get())) timer->text.clear();

  mission.clear();
  mis1 = SaveData::GetClass("mis1", missionData{});
  loadMission();
  if (English)
    setupEnglish();
  else
    setupJapanese();

  sun = findRequired("Directional light");
  isGameOver = false;
  eng::SceneObject* camera = mainCameraObject();
  // The camera carries two audio sources, told apart by index; the first is the one that gets the
  // music volume in onStart.
  audioSource = componentAt<eng::AudioSource>(camera, 0);
  audioSource2 = componentAt<eng::AudioSource>(camera, 1);

  // Names and roster are emptied together with chIndex, since spawn takes chIndex as the index of
  // the entry it appends. A leftover entry would put numbers and places out of step.
  hensu.clear();
  ch.clear();
  chcc.clear();
  studentChair.clear();
  chIndex = 0;
  const eng::Time& time = eng::Engine::current().time();
  // Only whole seconds modulo 100 are used: 112.7 seconds of running time give seed 12. The three
  // spawns below draw their names from this seed; onStart seeds again.
  reseedGameRandom(static_cast<std::uint32_t>(static_cast<std::int64_t>(time.realtimeSinceStartup) % 100));
  // Three characters, the player's number among them if it is below 3, exist before the top menu;
  // StartSpawns later continues from number 3.
  for (int i = 0; i < 3; ++i) spawn(0);
  if (Character* player = rosterCharacter(playerNo)) {
    // Overwrites the names spawn drew; applyRosterTables sets the same pair again.
    player->fname = 23;
    player->lname = 103;
  }

  freeSeat.fill({});
  FreeSeats.fill(-1);
  sittingSeat.fill(-1);
  startStudy.fill(false);
  fpsText = findRequired("/Canvas/FPS");
  frameCount = 0;
  // The once-a-second work in onFrame can first fall due half a second from now.
  nextTime = static_cast<float>(time.realtimeSinceStartup) + 0.5f;

  day = 0;
  state = -1;
  // Seconds since midnight: 7 * 3600 = 25200, seven in the morning, after the six o'clock limit
  // where onFrame switches the lights off. Day 0 counts as a school day there.
  datetime = 25200;
  timeSchedule = 0;

  shopperNo = shopperNo2 = nurseNo = -1;
  leaders.fill(-1);
  humanKillerCount = 0;
  teacherKillCount = 0;
  onSwing = onSwing2 = false;
  safeTimer = 0;
  isSniper = false;
  UImode = 0;
  inBatterBox = false;
  inPrecra = false;
  forgetRosterMisses();
  eng::logMessage("main awake finished");
}

// Second start-up step, to run after onCreate, whose settings, roster and canvas it uses. It binds
// the panels, hides what is not available, starts the music and the weather, numbers the houses
// and dresses the player, and only then lets the frame step begin.
void Main::onStart() {
  eng::Scene& scene = gameObject().scene();
  if (!main2) main2 = scene.find("/Main2");

  unLockCount = 0;
  for (std::size_t i = 0; i < LockItems.size() && i < kCountedLockIcons; ++i) {
    eng::SceneObject* icon = LockItems[i].get();
    if (!icon || i >= env1.lockItem.size()) continue;
    // 0 puts the lock picture on the icon, 1 hides the icon and counts it as unlocked; other
    // values leave it as it is.
    if (env1.lockItem[i] == 0) {
      if (auto* image = componentAt<eng::Image>(icon)) image->sprite = LockSprite;
    } else if (env1.lockItem[i] == 1) {
      icon->setActive(false);
      ++unLockCount;
    }
  }
  eng::logMessage("UnLock=" + std::to_string(unLockCount));

  for (const char* panel : {"SetupMenu", "Game", "Chat", "Ghost"}) SetActive(canvas.get(), panel, true);
  // The settings' picture and captions, while their panels show; the HUD
  // buttons shown below are then bound whatever the chat setting hid.
  setSnow(0);
  setOutline();
  setButton();
  if (eng::SceneObject* b = scene.find("/Canvas/SetupMenu/Button20")) b->setActive(false);

  if (iOS) {
    env1.chatOnOff = false;
    for (const char* path : {"/Canvas/Game/Button8", "/Canvas/Game/Button9", "/Canvas/SetupMenu/Button51",
                             "/Canvas/SetupMenu/Button50"})
      if (eng::SceneObject* b = scene.find(path)) b->setActive(false);
  } else {
    for (const char* path : {"/Canvas/Game/Button8", "/Canvas/Game/Button9"})
      if (eng::SceneObject* b = scene.findAnyPath(path)) b->setActive(true);
    ChatNameField = findRequired("/Canvas/Chat/NameField");
    ChatTextField = findRequired("/Canvas/Chat/TextField");
    ChatText = findRequired("/Canvas/Chat/Text");
    preChatText.clear();
    GhostNameField = findRequired("/Canvas/Ghost/NameField");
    // The routines start after their text fields are bound above, so the fields are in place when
    // they run.
    chatRoutine = ChatUpdate();
    ghostRoutine = UserUpdate();
    cmdRoutine = CmdUpdate();
  }

  if (!caniOS()) {
    BloodOk = false;
    env1.BloodOK2 = false;
    for (const char* path : {"/Items", "/ShopItems", "/Canvas/SetupMenu/Button13", "/Canvas/SetupMenu/Button37",
                             "/Canvas/SetupMenu/Button49"})
      if (eng::SceneObject* o = scene.find(path)) o->setActive(false);
    // The gate also overwrote three Chinese mission texts with the kill counts
    // of the English table; the Chinese list keeps its texts instead.
  }

  BGMmode = 0;
  playBGM(se19);

  // The weather below and later draws follow this seed, not the coarse one from onCreate.
  reseedGameRandom(static_cast<std::uint32_t>(currentMillisecond()));
  // A stored tag of three or more characters is kept, so an installation does not change its tag
  // at each start.
  if (env1.uniqueStr.size() <= 2) {
    // From the operating system, never from the seeded generator: two
    // installations started with the same seed must still differ.
    env1.uniqueStr = makeInstallationTag(3);
    envSave();
  }

  eng::Random& random = eng::gameRandom();
  // The first fair spell: about one in five lasts 2 to 5 minutes, the others 20 to 60. onFrame
  // counts it down even in the top menu.
  weatherTimer = random.range(0, 9999) < 2000 ? random.range(120.0f, 300.0f) : random.range(1200.0f, 3600.0f);
  if (auto* music = audioSource.get()) static_cast<eng::AudioSource*>(music)->volume = env1.vol1;

  // Only the renderers go off; the marker objects stay active and can still be found.
  for (eng::SceneObject* marker : scene.findAllWithTag("Respawn"))
    if (auto* r = marker->getComponent<eng::MeshRenderer>()) r->enabled = false;
  int houseNo = 0;
  for (eng::SceneObject* house : scene.findAllWithTag("House")) {
    // The list grows only when the scene has more houses than it has places, so a longer list
    // keeps its length.
    if (houseNo >= static_cast<int>(myHome.size())) myHome.resize(static_cast<std::size_t>(houseNo) + 1);
    myHome[static_cast<std::size_t>(houseNo)] = house;
    if (auto* r = house->getComponent<eng::MeshRenderer>()) r->enabled = false;
    // The number moves on with the doorway component, so doorway->no equals that house's index in
    // myHome, which setStartPos uses to send students home.
    if (auto* doorway = house->getComponent<game::house>()) doorway->no = houseNo++;
  }

  KakuninMode = 0;
  if (eng::RenderSettings* settings = eng::RenderSettings::current()) settings->setSkyMaterial(skyboxMorning);
  if (eng::SceneObject* poolMesh = scene.find("/SCHOOL_ALL/pool/poolNavMesh"))
    if (auto* r = poolMesh->getComponent<eng::MeshRenderer>()) r->enabled = false;

  StatusText = findRequired("/Canvas/Game/StatusText");
  text = findRequired("/Canvas/Game/Text");
  bus = findRequired("/bus");
  bus0 = componentAt<game::bus>(bus);
  tram = findRequired("/Tram");

  // Panels hidden since onCreate must be showing again for the binding pass.
  for (const char* panel : kPanels) SetActive(canvas.get(), panel, true);
  // The binding pass leaves only the top menu showing.
  bindCanvasButtons();

  setCharaStatus(0);
  if (Character* player = rosterCharacter(playerNo)) {
    player->transform().setEulerAngles({0, -100, 0});
    // Hat numbers count from 1 because 0 means no hat: number 1 is hats[0]. A number beyond the
    // list is logged and skipped, which keeps the index below within range.
    if (player->hatNo > static_cast<int>(hats.size())) {
      eng::logWarning("player: no hat number " + std::to_string(player->hatNo) + "; none worn");
    } else if (player->hatNo > 0) {
      if (eng::SceneObject* hat = instantiateNamed("hats/" + hats[static_cast<std::size_t>(player->hatNo - 1)], {}, {}))
        player->AcceEquip(hat);
    }
    if (player->nekoMimi > 0) {
      // 1 and 2 name their own ears; any higher value gets "Neko03".
      const char* ears = player->nekoMimi == 1 ? "Neko01" : player->nekoMimi == 2 ? "Neko02" : "Neko03";
      if (eng::SceneObject* o = instantiateNamed(ears, {}, {})) player->AcceEquip(o);
    }
    setupHair(2, player->hairNo, player->rev, player->hairColor, player->eyeColor, player->megane, player->cosNo);
  }

  // Set last, because loadComplete2 opens onFrame, which from then on runs the weather and the
  // menu shortcuts.
  loadComplete = true;
  loadComplete2 = true;
  eng::logMessage("main start finished");
}

}  // namespace game
