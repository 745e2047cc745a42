#pragma once
// Main: the game manager on the scene object "/Main". Every other behaviour
// finds it once by that path and keeps a reference.
//
// Two kinds of state:
//   - process-wide (static) fields: the roster lists that every part of the
//     game indexes by roster number, the mode flags, the speed factors, the
//     head counts and the shared seat and toilet claims. They exist once per
//     process and keep their values across a scene reload (a retry after an
//     arrest keeps the chosen game speed); the manager's start-up sets the ones
//     it owns again on every load.
//   - per-object fields: the clock, the settings and save records, scene
//     references, asset names, the built-in tables and the state of the
//     manager's mini-games. A reload makes a new Main, so they start afresh.
//
// Roster numbers index `ch` and `chcc` (parallel lists; a destroyed character
// reads as null, never as a gap); roster number 2 is the player's body.
//
// Scene-set fields (references and arrays the scene description fills) are
// declared in fields(). Objects that carry a component (lights, texts,
// particles, input fields) are held as those objects; the card table and the
// two audio sources share their objects with other components and are held as
// component handles; assets (materials, meshes, textures, sprites, audio
// clips, templates) are held as their names.
//
// The built-in tables come from assets/tables/ (manager_tables.h): the
// constructor copies the per-object ones; the two surname tables are shared by
// the process and read at their first use. Texts shown in Spanish go through
// TL, which reads the translation table of the resource "text/MultiLang.txt"
// (filled once per process by loadMultiLang).
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/character/character.h"
#include "game/services/env_data.h"
#include "game/services/mission_data.h"
#include "game/services/user.h"
#include "game/services/user2.h"

namespace eng {
class ComponentRegistry;
class HttpHandle;
class SceneObject;
class Transform;
}

namespace game {

class bus;

template <std::size_t N>
constexpr std::array<int, N> filledArray(int value) {
  std::array<int, N> a{};
  a.fill(value);
  return a;
}

class Main : public eng::Behaviour {
 public:
  // The school-wide phase held in `state`: the character activity names.
  using st = Character::st;

  Main();

  void fields(eng::FieldVisitor& v) override;

  // Item number of an item name: i for foods[i], 100 + i for weapons[i],
  // 200 + i for items[i] (first equal entry, case-sensitive), else -1.
  int getItemNo(const std::string& name) const;
  // 1 + the position of the name in `hats`, 0 when it is none.
  int hatNo(const std::string& name) const;
  bool isHat(const std::string& name) const;
  // The cat ears "Neko01", "Neko02", "Neko03" are numbered 1, 2, 3; other names 0.
  static bool isNekoMimi(const std::string& name);
  static int nekoMimiNo(const std::string& name);

  // The translation of an English text while Spanish is on; otherwise (and
  // for a text without an entry) the text itself.
  static std::string TL(const std::string& text);
  // Fills MultiLang and qq from the resource "text/MultiLang.txt"; only the
  // first call in a process reads it.
  static void loadMultiLang();

  // Settings: env2 (as read) into env1, field by field; studentMax becomes -1.
  void envCopy();
  // The manager's settings and the player's look and club into env1, which
  // is stored as "env1"; then the save file is rewritten. False when the file
  // was not written (the store has logged why), so menus can tell the player.
  bool envSave();

  // Surnames, index for index the same name: kanji and romaji (303 each).
  static const std::vector<std::string>& lnamesE();
  static const std::vector<std::string>& fnamesE();

  // Bodies: look-ups, body object operations, hair, costumes and uniforms (game/body/)
  // Subtree look-ups (self and active descendants, depth-first, parents
  // first); both warn "finddeep:Notfound name=<name>" when nothing matches.
  eng::SceneObject* FindDeep(eng::SceneObject* self, const std::string& name) const;   // name contains
  eng::SceneObject* FindDeep2(eng::SceneObject* self, const std::string& name) const;  // name equals
  // The platform's content gate: always open off iOS.
  bool caniOS() const;
  void AllDestroy(eng::SceneObject* o);   // o's direct children, then o
  void AllDestroy2(eng::SceneObject* o);  // o's direct children but "gravel"
  void CopyTransformRecursively(eng::Transform& src, eng::Transform& dst);
  void setupHair(int no, int hairNo, bool reverse, int hairColor, int eyeColor, int megane, int cosNo);
  eng::Routine ChangeElements(float delay);
  void costumeEyeChange2(Character* ob, int cosNo, int eyeColor, int LOD = 0);
  void costumeEyeChange(int no, int cosNo, int eyeColor, int LOD = 0);
  void setupAllUniform();
  void setupAllUniformForce();
  int getTicket2CosNo(int ticketNo, int model) const;
  // Canvas dispatcher, panel switch, missions, fixed captions, opinions and name forwards (game/ui/ and neighbours)
  // The first direct child of `parent` named `name` (hidden ones included)
  // shown or hidden; a warning when there is none.
  static void SetActive(const eng::ObjectRef& parent, const std::string& name, bool b);
  // Every canvas button reports here: `a` the button group, `b` its number
  // (an accessory number for group 8, a roster number for groups 6, 7 and 9).
  void onButtonClick(int a, int b);
  // Hides every window but the title, the HUD, the talk window and the lottery; leaves `pause`.
  void allWindowFalse();
  // Binds every panel button to its (group, number), once at start-up, before loadComplete.
  void bindCanvasButtons();
  void AdUpdate();
  // A clip played once on the manager's main audio source.
  // The per-group cases of the dispatcher.
  void hudButtonClick(int b);
  // Opens a pausing window (true), or closes every window when one is open.
  bool togglePausingWindow(const char* panel);
  // HUD 5: the player and roster 3 onto the bus floor.
  void rideTheBus();
  void topMenuButtonClick(int b);
  // Top menu 18: the player's next body type (game/ui/body_type.cpp).
  void changeBodyType();
  void setupMenuButtonClick(int b);
  void kakuninButtonClick(int b);
  // True when the accessory handler took the click (the dispatch ends there).
  bool accessoryButtonClick(int lockItemNo);
  void missionButtonClick(int b);
  void phoneButtonClick(int b);
  void callContact(int no);
  void deleteContact(int no);
  // The phone's contact list rebuilt (at most 11 rows) and one row's text.
  void showContacts();
  // The phone's list (MobileView) emptied for a new view; nullptr (logged) without one.
  eng::SceneObject* clearedPhoneList();
  std::string contactRowText(int no) const;
  void warpButtonClick(int b);
  // Where warp-menu button b sends the player; none for a button that is no
  // place or a place the scene lacks (said once).
  std::optional<eng::Vector3> warpDestination(int button);
  void chatButtonClick(int b);
  void ghostButtonClick(int b);
  void kujiButtonClick(int b);
  void talkWindowButtonClick(int b);
  void showTimeline(int no);
  // Appends `text`, the name of no3 and the clock's hh:mm to no2's phone
  // timeline (the newest 19 lines kept); none for a number outside the
  // roster, a zombie or the openers of a chat.
  void addTimeline(int no2, int no3, const std::string& text);
  // Stops the chat, ghost and command polling.
  void chatOff();
  // Missions: the list rows, their language, completion and the reward.
  void loadMission();
  void setMissionLang();
  void SetMissionComplete(int n);
  void GetMissionReward();
  std::string missionRowText(int n) const;
  // Stores "mis1" and rewrites the save file.
  void missionSave();
  // The fixed captions of the top menu, setup menu, warp menu and confirm dialog.
  void setupJapanese();
  void setupEnglish();
  // Every other school character's opinion of no2 rises by v, unclamped.
  void setAllReputation(int no2, float v);
  std::string getName(int no2) const;
  std::string getLname(int no2) const;
  std::string getFname(int no2) const;
  // The roster record at `no`, or nullptr for a number outside the roster or an empty slot.
  static Character* rosterCharacter(int no);
  // The roster body (the character's object) at `no`, or nullptr likewise.
  static eng::SceneObject* rosterBody(int no);
  float appTime = 0;
  bool isAdOK = false;
  // Start-up, population, play start, per-kind set-up, start positions and
  // manager utilities (game/manager/main_startup.cpp, main_spawn.cpp,
  // main_play_start.cpp, main_chara_status.cpp, main_start_positions.cpp,
  // main_utilities.cpp)
  void onCreate() override;
  void onStart() override;
  void onQuit() override;
  // Creates the character with roster number chIndex of a kind and counts on.
  void spawn(int type);
  // The same without a drawn name (principal and nurse).
  void spawnNoRandom(int type);
  // studentChair rebuilt from the classroom chairs of the existing students.
  void setStudentChairs();
  // The population routine, not started: one stage per frame.
  eng::Routine StartSpawns();
  void afterLookingAd();
  void gameInit();
  std::string getUniqueStr();
  void setCharaStatus(int startNo);
  void setStartPos(int type, int i);
  // Offset from ob to a spot within `dis` (each axis) in straight view of it; zero when 20 tries are blocked.
  eng::Vector3 getStartPos(eng::SceneObject* ob, float dis);
  eng::SceneObject* getMyDesk(int no);
  void SetDeskChair(eng::SceneObject* anchor, int no2);
  void SetTeacherDesk(eng::SceneObject* anchor);
  void playSound(const std::string& au);
  void playBGM(const std::string& au);
  // A money prop 1-2 m above pos: small up to 50 cents, middle up to 90, else large.
  void dropCoin(float value, eng::Vector3 pos);
  void LightOn();
  void LightOff();
  bool isAnime(const std::string& name);
  // Stage 5 of the population routine and its parts.
  void finishPopulation();
  void applyRosterTables();
  void giveSchoolBag(Character& c);
  void placeSeaAnimals();
  // studentChair[r] = the classroom chair of student r ("studentChairAdd failed" when missing).
  void placeStudentChair(int r);
  // Per-kind set-up parts: the delinquents' weapon and the body's mesh and head.
  void giveHandWeapon(Character& c);
  void bindBodyParts(Character& c);
  // Services of the menus and the web client called by the above: setup-menu captions, outline
  // and snow (game/ui/settings_apply.cpp), the split-screen layout
  // (game/ui/vr_mode.cpp), the top-menu play choices (game/ui/top_menu_buttons.cpp),
  // loading a slot and the web polling routines (game/services/).
  void setButton();
  void setOutline();
  void setSnow(float amount);
  void setVRmode();
  // The HUD layout of UImode (game/ui/vr_mode.cpp).
  void setUImode();
  // "/Canvas/SetupMenu/Speed" shows the time scale; revive everybody (game/ui/setup_menu_buttons.cpp).
  void showSpeed();
  void reviveEverybody();
  // The player's unlockable accessories and the host's reward for a watched
  // video, a message of "/Main" (game/body/unlockable_accessories.cpp).
  void setLockItems(int b);
  void SkinCallBack();
  void playLoad(int no);
  eng::Routine ChatUpdate();
  eng::Routine UserUpdate();
  eng::Routine CmdUpdate();

  // Effects on the player's body the player's actions call (game/manager/player_body_effects.cpp)
  // Character no2 cross-fades into one of the five dances, drawn evenly.
  void dance(int no2);

  // The fence builders, blood decals and the screen capture (game/manager/fence_and_blood.cpp)
  // The wall segments of "StoneFence_Wall_LOD2" under "/Fence2" at once (166
  // a call; a second call builds them again), and the routine, unstarted,
  // that builds the other 174 under "/SCHOOL_ALL/Fence2", two frames each.
  void setFence();
  eng::Routine MakeFence();
  // A blood decal on the player's torso (both blood settings on; at most one
  // per paintTimer's 0.3 s, later ones dropped), counted in its `bloody`.
  // Where it lands does not depend on the arguments.
  void getBloodFlush(eng::Vector3 position, eng::SceneObject* target);
  // Every decal off the player's body (both blood settings on).
  void fullRestore();
  // The next presented frame written as "cap_" + local yyyyMMddHHmmssfff +
  // ".png" in the working directory; nothing without a window.
  void CaptchaScreen();

  // Teleport, bus followers and zombie groups (game/manager/world_services.cpp)
  // cc (with the vehicle or ski rig it rides and the bodies it drags) put at
  // pos; a running card game ends first, even when the warp is then refused
  // (riding the yacht). In self-play the player's body goes back to free time.
  void warp(Character* cc, eng::Vector3 pos);
  // The player's followers within 6 m board the bus; those on it get off 2 m
  // to its right.
  void followerRideBus();
  void followerGetOffBus();
  // num zombies around pos ("p = ", "a1", "a2", "a3", "z = " logged); none
  // in a game without zombies.
  void spawnZombies(int num, eng::Vector3 pos);
  // A spawned zombie's needs, health and money drawn.
  static void rollZombieNeeds(Character& z);

  // Thrown knives, arrows and spells (game/combat/thrown_weapons.cpp) and fire (game/combat/fire.cpp).
  // The player's ranged throws, returned unstarted to run on the thrower no2's
  // own character (so that stopping its routines cancels a throw): the wind-up
  // animation and, for knife and arrow, one piece taken from the held stack
  // at once (zanKnife shows the rest); after `delay` engine seconds the piece
  // or spell ball leaves 1 m up and 0.3 m ahead of the thrower toward its
  // gunTarget, flying `lifeTimer` s. The last knife empties the hand; a bow
  // stays held at 0. The archer turns 90 degrees for the shot and back 4 x
  // delay later.
  // Static, so that the routine belongs to the character it is started on.
  static eng::Routine setThrowingKnife(int no2, float delay, float lifeTimer);
  static eng::Routine setArrow(int no2, float delay, float lifeTimer);
  static eng::Routine setMagic(int magicType, int no2, float delay, float lifeTimer);
  // One flame 2 m ahead of and 0.8 m above the player, unless fire::kMaxCount burn.
  eng::Routine FireSystem();

  // Fireworks, glass, floating texts, partners, poses and the phone camera (game/combat/manager_effects.cpp)
  // The show of a lit fireworks item at pos, returned unstarted: 2 x type
  // shells 2-3 s apart, each cheered by every onlooker nearer than 15 (it
  // looks, says "Tamaya!" and waits); 3-5 s after the last shell the
  // onlookers within 16 still waiting go on. Onlookers: living, present,
  // awake people other than the player and the body the player carries.
  eng::Routine doFireWorks(int type, eng::Vector3 pos);
  // One shell: the effect "FireWorks/" + name at pos, gone after 15 s.
  void doFireWorks(const std::string& name, eng::Vector3 pos);
  // max glass shards bursting at pos, one per frame, spread by max / 10 on
  // each axis; they stay. Static, so that the shower runs on (and ends with)
  // the object of whoever starts it.
  static eng::Routine GlassBreak(eng::Vector3 pos, int max);
  // A floating text near a world point (within 0.1 on each axis).
  void pointText(const std::string& text, eng::Color col, eng::Vector3 pos);
  // The partner of no2 within 4 m: first the one no2 loves, else one who
  // loves no2 (living people only, not the body no2 drags or carries); -1 none.
  int getLover(int no2) const;
  // A pose or dance on no2, drawn evenly from thirteen; poseOrDanceBand
  // names the one a draw of 0..12999 picks ("Joy" is a trigger, the rest
  // are cross-fades at once).
  void poseOrDance(int no2);
  static std::string_view poseOrDanceBand(int draw);
  // The phone camera's capture and capture-and-share: they wait for the end
  // of the frame (sharing 1 s more) and store nothing.
  eng::Routine Capture();
  eng::Routine Share();

  static inline bool isDebug = false;
  float safeTimer = 0;


  // Stick and button reads: the on-screen sticks and pads merged with the gamepad (game/ui/input_reads.cpp)
  // Sticks read -1..1. The left stick's touch value wins per component when
  // it is non-zero; the right stick and the third axis read the gamepad only.
  // Buttons: the pad's click (or hold) first, then the gamepad button of the
  // layout in env1.axis, read at every call. A missing or destroyed control
  // reads as untouched (logged once per control).
  float joystickLx();
  float joystickLy();
  float joystickRx() const;
  float joystickRy() const;
  float joystickAxis3() const;
  bool buttonA();
  bool buttonB();
  bool buttonX() const;
  bool buttonY();
  bool buttonL();
  bool buttonR();
  bool buttonAdown();
  bool buttonXdown() const;
  bool buttonLdown();
  bool buttonRdown();
  std::vector<std::string> missingControls_;  // controls already reported missing

  // The looping sound of the second audio source (game/manager/second_audio_source.cpp)
  // `au` (a clip name) loops on audioSource2 in place of what played there; stopSound2 silences it.
  void playSoundLoop2(const std::string& au);
  void stopSound2();

  // Rock-paper-scissors with the player's talk partner (game/social/rock_paper_scissors.cpp).
  // Hands: 0 rock, 1 scissors, 2 paper. jankenPose draws and shows no2's
  // hand; jankenResult (unstarted, run on the manager) settles the game 3 s
  // later: the player no1's streak, both lines and the money.
  int jankenPose(int no2);
  eng::Routine jankenResult(int no1, int jc1, int no2, int jc2);

  // Incidents (game/combat/pursuit.cpp)
  // Every living guard not already pursuing goes after the player.
  void setSakuraAttack();

  // Status line, music, weather and the world save (game/manager/status_text.cpp,
  // game/manager/weather.cpp, game/services/world_save.cpp, play_load.cpp)
  // Rebuilds the HUD status line (day, weekday, phase, clock; head counts)
  // and switches the background music when its mode changes.
  void updateStatusText();
  // Dry weather: the effects go, the snow stays on the materials.
  void Sunny();
  // Wet weather around the player: the snow goes, one rain effect (and for
  // the thunderstorm the lightning) is parented to the player's body. With no
  // player body yet only `whether` changes (logged once).
  void Rainny();
  void ThunderStorm();
  // The snowfall, unstarted: every 2 s of game time the snow cover grows by
  // 0.012, up to 0.6 after 100 s.
  eng::Routine makeSnow();
  // A weather effect template made a child of the player's body and its two
  // particle systems (by child name) played and kept in RainInner and
  // RainOuter; the old effect objects go first. nullptr (logged) when there
  // is no player body or no such template.
  eng::SceneObject* showWeatherEffect(const std::string& effect, const std::string& inner, const std::string& outer);
  // Saves the settings and game slot `no` (1, any other number slot 2); the
  // HUD tells whether the save file was written.
  void playSave(int no);
  void userCopy();   // p2 into p1
  void userCopy2();  // p2b into p1b
  // The live world into p1 / p1b, and back into the live world.
  void copyChcc2user();
  void copyUser2chcc();
  float snowAmount = 0;  // the snow cover last given to setSnow
  std::vector<std::string> weatherMissing;  // what kept a weather effect away, each logged once
  bool statusTextMissingLogged = false;
  // The day: the manager's frame step, the game clock and its hourly events, the weekday and
  // weekend phase ladders with their phase functions, and the school events
  // (game/manager/main_frame.cpp, day_clock.cpp, phase_ladder.cpp, weekday_ladder.cpp, weekday_phases.cpp,
  // weekend_ladder.cpp, school_events.cpp)
  void onFrame() override;
  // The clock text "hh:mm". Each call first rolls a clock past midnight over to the next day
  // (saving the settings), runs the hourly events once per new hour and sets the sun, the sky
  // and the clock hands.
  std::string getDatetime();
  // 1st, 2nd, 3rd, every other number with "th" (11th, 12th, 21th and 22th too).
  static std::string numberName(int num);
  // One step of the school-day ladder after the clock has advanced.
  void weekdayLadderStep();
  // One step of the weekend ladder, before the clock advances.
  void weekendLadderStep();
  void GotoSchool();
  void GotoClassRoom();
  void FreeTime();
  void lunchTime();
  void CleanSchool();
  void ClubTime();
  void AfterSchool();
  void AfterSchool2();
  // Once a real second: from 20:00 to 07:00 idle characters go home.
  void checkAfterSchool();
  void NextDay();
  void holiday();
  // Class classNo + 1 (classNo 0-5) gets special lesson taikuNo (1-9 clubs, 10 tea ceremony).
  void TaikuClass(int classNo, int taikuNo);
  // The subject of special lesson taikuNo in English or Chinese ("" for a number outside 1-10).
  static std::string specialLessonName(int taikuNo, bool english);
  void AllSchoolMeetings();
  void physicalMeasure();
  // Class 1-6 of a roster number; 7 for the lecturer.
  int getMyClassNo(int no);
  // Sends roster number no to the activity of the school-wide phase.
  void setMyState(int no);
  int goalKeeperNo = -1;  // the soccer goalkeeper's roster number, -1 none

  // Counters reported to the game's web server (game/services/web_client.cpp)
  // Adds `value` to the named counter `key` on the server; the server keeps
  // none of these counters, so nothing is sent.
  void webApiInc(const std::string& key, int value);

  // The game's web server (game/services/web_client.cpp, online_polling.cpp, kuji.cpp).
  // Its base address: the override (--web-server), else project.json "webServer";
  // empty when the game runs offline. Always ends in "/" when set.
  static std::string webServer();
  static void overrideWebServer(const std::string& url);
  // True when a server address is set.
  bool webReachable() const;
  // A query piece escaped for the server: UTF-8 bytes, space "+", controls,
  // bytes above 0x7E and 25 punctuation characters as "%" and lower-case hex.
  static std::string webEscape(const std::string& piece);
  // The player's position record (ten fields joined by ",").
  std::string positionRecord() const;
  // The address of a query to "share.cgi" or "kuji.cgi", or "" when no
  // server is set (logged once per panel opening).
  std::string webRequestUrl(const std::string& script, const std::string& query);
  void webChat(const std::string& name, const std::string& text);
  void webPosSendNow(const std::string& name);
  void webPosSend(const std::string& name, const std::string& pos);
  void webCmdSend(const std::string& myName, const std::string& targetName, const std::string& text);
  // One request, logged, with the 5 s time-out; HttpGet2 refreshes the chat after a success.
  eng::Routine HttpGet(std::string url);
  eng::Routine HttpGet2(std::string url);
  // Ends once `www` is done or `timeout` scaled seconds have passed ("webApi error:TimeOut").
  eng::Routine CheckTimeOut(eng::HttpHandle www, float timeout);
  eng::Routine ChatUpdateNow();
  // One poll of the chat (0), the other players (1) or the commands (2), its reply applied.
  eng::Routine webPoll(int kind);
  eng::Routine webPollLoop(int kind, float period);
  // A close button of the chat or other-players panel: the name kept and saved, the polls ended.
  void closeOnlinePanel(const eng::ObjectRef& nameField, const std::string& panel);
  eng::Routine CmdUnsetUpdateNow(std::string text);
  void webApi(const std::string& act, const std::string& key, const std::string& value);
  void webApiSet(const std::string& key, const std::string& value);
  std::string webApiGet(const std::string& key);
  // The other players' figures of the first ghostMax slots, made where missing
  // (after closing every window).
  void prepareNetGhosts();
  // HUD 8 (the chat panel) and 9 (the other-players panel): figures, polls, the name field.
  void openOnlinePanel(bool chatPanel);
  // The ghost lines of a "user" reply applied; the commands of a "cmd" reply run.
  void applyUserReply(const std::string& reply);
  void applyCmdReply(const std::string& reply);
  // The lottery window shown (sw not 0, asking for the prize) or hidden.
  void kujiWindow(int sw);
  void webGetKujiNumber();
  void webBuyKuji(const std::string& value);
  eng::Routine HttpGetKuji2(std::string url);
  eng::Routine HttpGetKuji(std::string url);
  // Wire state: the offline line once per panel opening, the plain-http warning
  // once, and each poll's failure once until it succeeds or fails otherwise.
  bool webOfflineLogged = false;
  bool webPlainHttpLogged = false;
  std::array<std::string, 3> webPollFailure;

  // Roster and population
  static inline std::vector<eng::ObjectRef> ch;
  static inline std::vector<eng::Ref<Character>> chcc;
  int chIndex = 0;
  int playerNo = 2;
  static inline int classMax = 6;
  static inline int classStudentMax = 8;
  static inline int TeacherStartNo = 48;
  static constexpr int maxPlayer = 70;
  static inline int shopperNo = -1;
  static inline int shopperNo2 = -1;
  static inline int nurseNo = -1;
  int reimuNo = 0;
  std::array<int, 10> leaders = filledArray<10>(-1);  // by club number 1-9
  static inline std::vector<eng::ObjectRef> studentChair;
  std::unordered_set<std::string> hensu;  // name texts already handed out
  static inline int humanKillerCount = 0;
  static inline int teacherKillCount = 0;
  static inline int zomCount = 0;
  static inline int stuCount = 0;
  static inline int teaCount = 0;
  static inline int polCount = 0;

  // Clock, schedule and weather
  int day = 0;
  float datetime = 25200;  // seconds since midnight
  float timeSchedule = 0;
  int state = -1;          // a st value
  int preHour = 0;
  float weatherTimer = 0;
  int whether = 0;  // 0 dry, 1 rain or thunderstorm
  eng::ObjectRef whether1;
  eng::ObjectRef whether2;
  static inline eng::ObjectRef RainInner;
  static inline eng::ObjectRef RainOuter;
  std::string rainSkyBox;
  std::string skyboxMorning;
  std::string skyboxDay;
  std::string skyboxEvening;
  std::string skyboxNight;
  eng::ObjectRef sun;
  eng::ObjectRef ClockLong;
  eng::ObjectRef ClockShort;
  std::vector<eng::ObjectRef> ClockLong2;
  std::vector<eng::ObjectRef> ClockShort2;
  int frameCount = 0;
  float nextTime = 0;
  std::vector<eng::ObjectRef> lights;
  bool LightFlag = false;

  // Mode flags and scale factors
  static inline bool iOS = false;
  static inline bool English = false;
  static inline bool Spanish = false;
  static inline std::unordered_map<std::string, std::string> MultiLang;
  static inline std::vector<std::vector<std::string>> qq;
  static inline int axis = 0;  // pad layout: 0 "Xbox", 1 "PS4"
  static inline int vr = 0;
  static inline int footStep = 0;
  static inline float speed2 = 1.0f;
  static inline float speed3 = 1.0f;
  static inline float speed4 = 1.0f;
  static inline bool BloodOk = true;
  static inline bool Auto = false;
  static inline int ZombieSpawn = 1;
  bool noZombie = false;
  bool isZombie = false;
  static inline bool isTopMenu = true;
  static inline bool pause = false;
  static inline bool isGunUse = false;
  static inline bool isGameOver = false;
  static inline std::string uuid;
  int UImode = 0;
  int MiniGameMode = 0;
  bool isSniper = false;
  // The phone's camera frame is on screen (game/social/conversation_opening.cpp):
  // nobody starts a talk with the player then.
  bool phoneFrameShown() const;
  int loadGameMode = 0;
  bool loadComplete = false;
  bool loadComplete2 = false;
  bool loadComplete3 = false;
  int KakuninMode = 0;
  int KakuninVAR = 0;
  int unLockCount = 0;

  // Settings and save records
  envData env1;
  envData env2;
  missionData mis1;
  std::optional<user> p1;
  std::optional<user> p2;
  std::optional<user2> p1b;
  std::optional<user2> p2b;

  // Built-in tables
  std::vector<std::string> foods;
  std::vector<std::string> weapons;
  std::vector<std::string> items;
  std::vector<std::string> hats;
  std::vector<std::string> weekly;
  std::vector<std::string> weeklyE;
  std::vector<std::string> help;
  std::vector<std::string> helpE;
  std::vector<std::string> HelpSpa;
  std::vector<std::string> help_iOS;
  std::vector<std::string> helpE_iOS;
  std::vector<std::string> HelpSpa_iOS;
  std::vector<int> nameNo;           // pairs: fname, lname of roster number r
  std::vector<int> hairEyeColor;     // pairs: hairColor, eyeColor
  std::vector<int> revMeganeClubNo;  // triples: rev (1 mirrored), megane, clubNo
  std::vector<int> hairNo;
  std::vector<float> sincho;  // student heights
  std::vector<std::string> missionJ;
  std::vector<std::string> missionE;
  int missionMax = 30;
  int cosNoMax = 48;
  int cosNoMax1 = 50;

  // Seats, service points and places (ownerNo cells: -1 free)
  static inline std::array<eng::ObjectRef, 37> freeSeat;
  static inline std::array<int, 37> FreeSeats = filledArray<37>(-1);
  static inline std::array<int, 37> sittingSeat = filledArray<37>(-1);
  static inline eng::ObjectRef Toilet01Pos;
  static inline eng::ObjectRef Toilet02Pos;
  static inline int Toilet01 = -1;
  static inline int Toilet02 = -1;
  static inline std::array<bool, 6> startStudy{};  // entry k - 1 for class k
  static inline int mesure1 = 0;
  static inline int mesure2 = 0;
  std::vector<eng::ObjectRef> CafeChair;
  std::vector<eng::ObjectRef> CafeFood;
  std::vector<eng::ObjectRef> CafeFood2;
  int barber = -1;
  int barber2 = -1;
  int clothes = -1;
  int clothes2 = -1;
  int pitcherNo = -1;
  std::array<int, 10> mobiles = filledArray<10>(-1);  // rider of each vehicle
  std::vector<eng::ObjectRef> myHome;
  std::vector<eng::ObjectRef> points;
  eng::ObjectRef main2;
  static inline eng::ObjectRef canvas;
  eng::ObjectRef bus;
  eng::Ref<game::bus> bus0;  // the bus behaviour on `bus`
  eng::ObjectRef tram;

  // World features owned by the manager
  eng::ObjectRef krutil;
  bool inKrutil = false;
  eng::ObjectRef swing;
  eng::ObjectRef swing2;
  bool onSwing = false;
  bool onSwing2 = false;
  float swing_axis = 0;
  float swing_axis2 = 0;
  bool inPrecra = false;
  bool inBatterBox = false;
  int stateBaseBall = 0;
  int pitcherBallSpeed = 0;
  int unfairBall = 0;
  int strikeBall = 0;
  int outCount = 0;
  int homeRun = 0;
  eng::ObjectRef baseBall;
  eng::ObjectRef bat0;
  bool inRoom = false;
  eng::ObjectRef targetRoom;
  eng::ObjectRef liftStart;
  eng::ObjectRef liftGoal;
  eng::ObjectRef incinerator;
  eng::Ref<eng::Component> trumpGame;  // the card table on "/Main"
  std::vector<eng::ObjectRef> craw;
  eng::ObjectRef gas;
  eng::ObjectRef cookingFood;
  float attackTimer = 0;
  bool inAttack = false;
  bool FirstAttack = false;
  float paintTimer = 0;
  int zanKnife = 0;
  int FireCount = 0;
  int playMusic = 0;
  int BGMmode = 0;

  // Templates, effects and look assets
  std::string pf2;
  std::string pf2m;
  std::string pf2s;
  std::string pf6;
  std::string pf7;
  eng::ObjectRef Spawn;
  eng::ObjectRef Spawn2;
  eng::ObjectRef SpawnZ;
  eng::ObjectRef SpawnZ2;
  eng::ObjectRef SpawnZ3;
  bool spawnZ3flag = false;
  std::string zomHead = "Tavinel/ZomOyaji_head";
  std::string bloodEffect;
  std::vector<std::string> gameItems;
  std::string Decal;
  std::vector<std::string> hairMaterials;
  std::vector<std::string> NakahairMaterials;
  std::vector<std::string> hair01;
  std::vector<std::string> hair02;
  std::vector<std::string> hair03;
  std::vector<std::string> hair04;
  std::vector<std::string> hair05;
  std::vector<std::string> hair06;
  std::vector<std::string> hair07;
  std::vector<std::string> hair08;
  std::vector<std::string> hair09;
  std::vector<std::string> hair10;
  std::vector<std::string> hair11;
  std::vector<std::string> maleHairFace;
  std::vector<std::string> maleHair02;
  std::vector<std::string> maleHair03;
  std::vector<std::string> costuneMaterials;
  std::vector<std::string> faceMaterials;
  std::vector<std::string> naokoMaterials;
  std::vector<std::string> maleCos;
  std::vector<std::string> maleMesh;
  std::vector<std::string> humanoidMeshes;
  std::vector<std::string> humanoidMeshes2;
  std::string badGirlMesh;
  std::string badGirlMesh2;
  // Low-detail bodies of the middle distance band (game/character/level_of_detail.cpp)
  std::string LODMESH;
  std::string LODMESH_L;
  std::string LODFaceMat;
  std::vector<std::string> armBands;
  std::vector<std::string> syringeMat;
  std::string black;
  std::string iced;
  std::string petrify;
  std::vector<std::string> snowMaterials;
  eng::ObjectRef shadow;
  eng::ObjectRef subCamera;

  // Audio: the main camera's first source (effects and music) and second
  // (the player's footstep loop); clips by name.
  eng::Ref<eng::Component> audioSource;
  eng::Ref<eng::Component> audioSource2;
  std::string se, se1, se2, se3, se4, se5, se6, se7, se8, se9, se10, se11, se12, se13, se14, se15, se16, se17,
      se18, se19, se20, se21, se22, se23, se24, se25, se26, se27, se28, se29, se30, se31, se32, se33, se34, se35,
      se36, se37, se38, se39, se40, se41, se42;

  // User interface
  eng::ObjectRef StatusText;
  eng::ObjectRef text;
  eng::ObjectRef fpsText;
  eng::ObjectRef GreenTimerText;
  eng::ObjectRef PanelImage;
  eng::ObjectRef SmartPhoneFrame;
  eng::ObjectRef ScopeFrame;
  eng::ObjectRef talkWindow;
  eng::ObjectRef talkInfoWindow;
  eng::ObjectRef talkInfo2Window;
  eng::ObjectRef MobileView;
  eng::ObjectRef ChatNameField;
  eng::ObjectRef ChatTextField;
  eng::ObjectRef GhostNameField;
  eng::ObjectRef ChatText;
  std::string preChatText;
  std::vector<eng::ObjectRef> LockItems;
  std::string LockSprite;
  eng::ObjectRef _joystickL;
  eng::ObjectRef _joystickR;
  eng::ObjectRef _joypadA;
  eng::ObjectRef _joypadB;
  eng::ObjectRef _joypadY;
  eng::ObjectRef _joypadL;
  eng::ObjectRef _joypadR;
  eng::Ref<Character> cc;  // the character the menus act on
  static inline std::vector<eng::ObjectRef> mission;

  // Phone, online play and lottery
  std::array<std::array<std::string, 20>, maxPlayer> timeLine;
  std::array<int, maxPlayer> timeLineIndex{};
  std::array<eng::ObjectRef, 15> netGhost;
  std::array<eng::ObjectRef, 15> netGhostName;
  std::array<eng::ObjectRef, 15> netGhostName2;
  std::array<int, 15> netGhostIsItemHave{};
  std::array<std::string, 15> netGhostLabel;  // in full, as commands address it; the meshes show it cut
  eng::Routine chatRoutine;
  eng::Routine ghostRoutine;
  eng::Routine cmdRoutine;
  int kujiNumber = 0;
  int kujiNumber1 = 0;
  int kujiNumber2 = 0;
  int kujiNumber3 = 0;
  int kujiNumber4 = 0;
  std::string kujiRet;
  int kujiPrize = 10000;
  int kujiLevel = 0;

 private:
  static inline bool multiLangLoaded_ = false;
};

void registerManagerComponents(eng::ComponentRegistry& registry);

}  // namespace game
