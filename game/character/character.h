#pragma once
// A person of the world: student, staff, town figure, guard, zombie or the
// player's own body. One Character sits on the root object of each body and is
// that person's whole record; nearly every part of the game reads and writes
// its fields directly.
//
// Conventions of the record:
//   - Other characters are named by roster number (`no`, the index into the
//     manager's roster lists); -1 means none.
//   - Units: metres, metres per second before the manager's speed factors,
//     seconds for timers, needs on a 0-100 scale, money in cents.
//   - Parts of the body and the scene that carry a component (rigid body,
//     controller, navigation agent, renderers, texts, sounds, particles) are
//     held as the object that carries that component; assets loaded by name
//     (effect templates) are held as their resource paths.
//   - A field's initial value is the one the character holds once it is
//     spawned and started, where that value does not depend on its kind or on
//     chance; the start-up step sets these again.
//   - fields() lists every field in record order (the routine handle aside),
//     so character templates can carry values for any of them.
//   - The word tables are each character's own copies of the shared tables in
//     assets/tables/character_words.json.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/anim/animator.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/physics/physics_world.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/character/character_words.h"
#include "game/manager/kept_component.h"

namespace eng {
class ComponentRegistry;
class NavMeshAgent;
class Renderer;
class Rigidbody;
class TextMesh;
class SceneObject;
using ObjectRef = Ref<SceneObject>;
}  // namespace eng

namespace game {

class Main;

// The kind code held in Character::type. Below 50 human, 50 and above zombies;
// 1-5 and 45 are the authorities; 40 and above never follow the school day.
enum class CharacterType : int {
  student = 0,
  teacher = 1,
  clerk = 2,
  principal = 3,
  nurse = 4,
  lecturer = 5,
  crowd = 40,
  crowd2 = 41,
  hairdresser = 44,
  guard = 45,
  badGirl = 46,
  maid = 47,
  badBoy = 48,
  shrineMaiden = 49,
  zombie = 50,
  zombieHuman = 51,
  zombieGuard = 52,
  zombieMaid = 53,
  zombieGirl = 54,
  zombieBadBoy = 55,
  zombieShrineMaiden = 56,
  zombieBadGirl = 57,
};

// A joint limit as the drag code keeps it: degrees, and the two settings the
// engine's joints do not take.
struct SoftJointLimit {
  float limit = 0;
  float bounciness = 0;
  float contactDistance = 0;
};

// A living person's kind rather than a zombie's.
inline bool isHumanKind(int type) { return type < static_cast<int>(CharacterType::zombie); }

class Character : public eng::Behaviour {
 public:
  // The activity held in `state` (a plain int: -1 before the first activity).
  enum class st : int {
    freetime = 0,
    escape = 1,
    escape2 = 2,
    gotoAccident = 3,
    gotoCapture = 4,
    gotoLocker = 5,
    gotoLocker2 = 6,
    gotoGate = 7,
    gotoGate2 = 8,
    toTennisClub = 9,
    toSwimmingClub = 10,
    gotoClassRoom = 11,
    gotoSchool = 12,
    afterSchool = 13,
    finStudy = 14,
    finStudyAll = 15,
    gotoShop = 16,
    waitShop = 17,
    actToilet = 18,
    talking = 19,
    FollowMe = 20,
    Call = 21,
    zombie = 22,
    toGameClub = 23,
    home = 24,
    toKarateClub = 25,
    gotoShop2 = 26,
    waitShop2 = 27,
    attack = 28,
    toBaskeClub = 29,
    allSchoolMeetings = 30,
    physicalMeasure = 31,
    home2 = 32,
    sakura = 33,
    cafe = 34,
    cafeMaid = 35,
    zombie2 = 36,
    mensToilet = 37,
    library = 38,
    council = 39,
    sea = 40,
    bad = 41,
    reimu = 42,
    toMusicClub = 43,
    toSoccerClub = 44,
    toCookingClub = 45,
    toGardeningClub = 46,
    basement = 47,
    catchball = 48,
    inBox = 49,
    cleanSchool = 50,
    toBaseBallClub = 51,
    shrine = 52,
    sadouClub = 53,
    barber = 54,
    clothes = 55,
    mobile = 56,
    busStop1 = 57,
    busStop2 = 58,
    idle = 99,
  };
  // The enum name of a state value, or its decimal number when it names none.
  static std::string stName(int value);

  // One saved activity. Conversations keep only `state` in it.
  struct stateInfo {
    int state = 0;
    eng::Vector3 goalPos;
    eng::ObjectRef goal;
    int goalNo = 0;

    void fields(eng::FieldVisitor& v);
  };
  static constexpr int kStateStackSize = 80;

  void fields(eng::FieldVisitor& v) override;

  // First start-up step (game/character/character_start.cpp) and the
  // services it calls: the dispatcher restart
  // (game/character/new_goal.cpp), separation (game/character/personal_space.cpp)
  // and the carried-item places (game/body/item_equip.cpp).
  void onStart() override;
  // The player's HUD, balloon, rig, locker and vehicles.
  void wirePlayer();
  void newGoal();
  // Takes `ob` out of physics into the hand by the hand attach table
  // (game/body/hand_attach_table.h); the caller records it as holdItem
  // (the tray alone is recorded here).
  void itemEquipRightHand(eng::SceneObject* ob);
  // Stows `ob` by the torso stow table (game/body/torso_stow_table.h).
  void itemEquipTorso(eng::SceneObject* ob);
  void playerRightHandSetJoint();


  // Kind changes and the saved-state stack (game/character/character_kinds.cpp)
  // True when the character is of exactly this kind.
  bool isKind(CharacterType kind) const { return type == static_cast<int>(kind); }
  // The zombie kind a character of kind `kind` turns into: 45 -> 52, 47 -> 53,
  // 46 -> 57, 48 -> 55, 49 -> 56, every other human kind -> 51; a zombie kind
  // stays as it is.
  static int zombieKindOf(int kind);
  // The human kind a cured zombie of kind `kind` gets back: the mapping above
  // in reverse; 51 by roster number (below Main::TeacherStartNo 0, then 1 for
  // the class teachers, 2, 3, 4, 40, 41 for the next five, 64 -> 5,
  // 67 -> 44; any other roster number stays 51); 50 and 54 are never cured
  // and human kinds stay as they are.
  static int curedKindOf(int kind, int rosterNo);
  // Conversations keep the activity they interrupt: pushTalk stores `state`
  // at stackPoint and advances it, popTalk steps back and restores it.
  // stackPoint stays within 0..kStateStackSize-1 (a full stack overwrites
  // its last entry, an empty one restores entry 0). The player's body keeps
  // no stack unless autopilot (Main::Auto) drives it.
  void pushTalk();
  void popTalk();
  // Bodies: rig binding, ragdoll switching, faces, looks and uniforms (game/body/)
  // Subtree look-ups over `self` and its active descendants, depth-first,
  // parents first: by a name containing `name`, and by an equal name.
  static eng::SceneObject* FindDeep(eng::SceneObject* self, const std::string& name);
  static eng::SceneObject* FindDeep2(eng::SceneObject* self, const std::string& name);
  // Full binding of the body of roster number no2 (never the player's):
  // flag true = animated (animator and agent on), false = limp (both off).
  void setupNPC(int no2, bool flag);
  // Light repair, run often: re-shows hair, glasses, balloon and arm band and
  // re-binds lost bones; nothing at level of detail 3. `flag` is unused.
  void setupNPC2(int no2, bool flag);
  void myHairMeganeSetup();
  // Switches body no2 between animated (flag true) and limp (false); flag2 is
  // the trigger setting of the bone colliders of a body switched in place.
  void restoreRagDoll(int no2, bool flag, bool flag2);
  void restoreRagDoll2(int no2, bool flag, bool flag2);
  void restoreRagDoll3(int no2, bool flag, bool flag2);
  void ResetSpring(const std::string& name, bool flag, bool flag2);
  void ResetSpring2(const std::string& name, bool flag, bool flag2);
  void ResetSpring2(const std::string& name, eng::Rigidbody* parent, bool flag, bool flag2);
  void ResetSpring(const std::string& name, eng::SceneObject* pa, bool flag, bool flag2);
  eng::Routine DelaySetup(eng::Ref<Character> cc2, eng::ObjectRef obj2, int no2);
  eng::Routine DelaySetup2(eng::Ref<Character> cc2, eng::ObjectRef obj2, int no2);
  void setCollider(bool flag);
  void setPartsCollider(const std::string& name, eng::Rigidbody* parent, bool flag);
  void DeadFace();
  void AngryFace();
  void ScaredFace();
  void NormalFace();
  void updateEmotionFace();
  void NormalFace0();
  void AngryFace0();
  void ScaredFace0();
  void DeadFace0();
  // Wears `ob` on the head (the neck for "scarf") by the head accessory
  // table (game/body/head_accessory_table.h), keeping its world size.
  void AcceEquip(eng::SceneObject* ob);
  // Redraws this character's look from its own numbers (called by name).
  void delayedChange();
  void setEyebrow(int no2, float val);
  bool isUniform(int no2) const;
  void setSchoolUniform();
  int emotionFace = 0;  // 0 neutral, 1 angry, 2 scared, 3 dead
  // Speech, HUD lines, sounds, opinions, names, the info sheet and their helpers (game/social/ and neighbours)
  // Speech balloon: "" hides it at once; any other line shows translated for
  // 40 s (the player's 8 s). Plain zombies (kind 50) never talk.
  void showTalkText(const std::string& text);
  // The player's HUD message line, 11 s; "" empties it.
  void showMessage(const std::string& text);
  // The player's prompt and status lines; rewritten only when the text changes.
  void showActionText(const std::string& text);
  void showActionText1(const std::string& text);
  void showActionText2(const std::string& text);
  void showActionStatic(const std::string& text);
  // A floating text from just below the head: at most one per 0.3 s, none
  // beyond 6 m from the camera, never translated.
  void pointText(const std::string& text, eng::Color col);
  // Places the head-top display and shows or hides the balloon.
  void BaloonUpdate();
  // Shows and bobs "Smile", "Namida" or (any other name) the warning mark;
  // returned unstarted, started on this character. 5 real seconds after the
  // mark it ends the conversation the character is still in.
  eng::Routine EmotionMarkMoving(std::string name, int no2);
  // One shot at the sound-effect volume, only nearer than 20 m to the camera.
  void playSound(const std::string& clip);
  // The clip looped on the character's own source at the sound-effect volume
  // (an engine's hum, the stove); stopSound ends it.
  void playSoundLoop(const std::string& clip);
  void stopSound();
  // The first direct child of `parent` named `name` shown or hidden; silent when none.
  static void SetActive(const eng::ObjectRef& parent, const std::string& name, bool b);
  static std::string TL(const std::string& text);
  static void bug(int a);
  // The balloon, message and floating-text timers, counted down by the
  // engine's frame time (not the game-speed factor); the character's frame
  // step calls it once a frame, except while paused or once gone.
  void updateSpeechLifetimes();
  // Opinions (reputation[b] of character a is a's opinion of b), clamped to
  // -100..700; the first form shows the change over no3.
  void setReputation(int no2, int no3, float v);
  void setReputation2(int no2, int no3, float v);
  // Character no2's opinion of this character.
  float getReputation(int no2) const;
  void sendEval0(int no2, float value);
  // Recomputes LoveMax .. AVGEval from the opinion rows.
  void informationUpdate();
  // Display names and name plates.
  std::string getName(int no2) const;
  std::string getLname(int no2) const;
  std::string getFname(int no2) const;
  void UpdateStatusName();
  void UpdateStatusName(int no2);
  // The info sheet of no2 as this character sees it, and its HUD panel.
  std::string information0(int no2) const;
  void information(int no2);
  // Whether no2 can now be asked out or kissed by this character.
  std::string KissAskOutInterval(int no2) const;
  // Turns no2 about the vertical axis to face this character.
  void LookAtMe(int no2);
  // Conversations (game/social/conversation_opening.cpp, conversation.cpp,
  // talking_each_other.cpp). A conversation puts both sides in state talking
  // (19) with the interrupted state pushed (pushTalk), and pops it when it ends.
  // Whether character no2 may open a conversation with this one now.
  bool Talkable(int no2);
  // Whether the player (no2) may talk to this character now; a character
  // that could but will not says why in its balloon.
  bool Talkable2(int no2);
  // This character enters a conversation with no2 and says `text` ("" says
  // "buzz-buzz"): startTalk for the one who opens it, with the conversation
  // routine; startTalk2 for the other side and for talks with the player.
  // False, nothing done, for no2 negative, this character's own number or
  // past the opinion row.
  bool startTalk(int no2, const std::string& text);
  bool startTalk2(int no2, const std::string& text);
  // The opener's one remark (a kiss or confession between students, a
  // rumour, praise or insult), returned unstarted.
  eng::Routine stateTalk(int no2);
  // This character (no2: character no2) leaves its conversation: the state
  // pushed comes back while the state is still talking (a state a caller set
  // meanwhile stays), a barber or clothes ticket sends it back to that errand.
  void stopTalking();
  void stopTalking(int no2);
  // Ends this character's conversation on both sides (the partner's side
  // only while it still talks to this character).
  void stopTaklingEachOther();
  // The reaction of this character (of no0, in the three-number form) to no2 by
  // `value`: a reply line, the smile or tear mark, emotion, and both
  // opinions of each other changed by `value`.
  void sendEval(int no2, float value);
  void sendEval(int no0, int no2, float value);
  // Faces of joy and sadness towards no2: none are drawn.
  void JoyFace(int no2);
  void SadFace(int no2);
  // Love (game/social/love.cpp): the confession, kiss and hug scenes with
  // no2 (returned unstarted; characters in view react), the emotion both
  // gain together, and the player's lover in the bath and kneeling beside the
  // player.
  eng::Routine LoveYou(int no2);
  eng::Routine kiss(int no2);
  eng::Routine hug(int no2);
  void GetEmotionTogether(int no2, int pts);
  // The player asks no2 for its social-network account (returned unstarted,
  // game/social/account_exchange.cpp).
  eng::Routine GetEmail(int no2);
  eng::Routine loverAfterBath(int loverNo);
  void loverComeOn();
  // The phone's group commands to characters near this one
  // (game/social/follow_and_call.cpp).
  void sendFollowMe();
  void sendCall();
  void sendByeBye();
  // Class 1..6 of a roster number.
  int getMyClassNo(int no2) const;

  // Walking and seeing: planning and walk routines (path_planning.cpp), the
  // walk step, separation and the animation cache (path_following.cpp), goals,
  // seats and escape points (goals_and_seats.cpp), perception queries
  // (perception.cpp), facing and looking (facing.cpp), small helpers
  // (character_helpers.cpp); the per-frame driver runs the walk step.
  //
  // Walk protocol: set `goal`, or `goalNo` with `goal` none, or `goalPos`, plus
  // `goalBias`; calcPath(); clear isGoal and isGoal2; then the walk step sets
  // isGoal (arrived within 0.4 m) or isGoal2 (corners used up short of it).
  // Roster numbers passed in are checked against Main::ch: a number out of
  // range or an empty entry is refused (logged once per kind of miss).
  void calcPath();
  // Walk routines: they end only on arrival (or when stopped with the
  // character's other routines).
  eng::Routine move(eng::ObjectRef marker);
  eng::Routine move(eng::Vector3 pos, eng::Quaternion rot);
  eng::Routine gotoPos(eng::Vector3 pos);
  eng::Routine gotoPosBias(eng::Vector3 pos);
  // One separation step out of a crowd onto free mesh: radius 0.5 m
  // (personalSpaceMini) or 1.1 m (personalSpace), 1.2 m in gotoCapture.
  void personalSpaceMini();
  void personalSpace();
  void updateBiasPath(float dis);
  // One frame of walking along `path` (or on the bus floor, or straight at a
  // pursued character).
  void followPath();
  // Once a frame before any animation test: the forward direction and the
  // animation state and transition of layer 0.
  void CacheUpdate();
  bool isAnime(const std::string& name) const;
  bool isAnimeTransit(const std::string& name) const;

  void getFreeTimeGoal();
  void getSeat();
  void updateSeat();
  float sumSeatEval(int sno, int start, int end);
  float sumSeatEvalNow(int sno, int start, int end);
  eng::ObjectRef getMyDesk(int no2);
  void getEscapeGoal();
  void getEscapeGoalPos();
  // A random point on the walkable mesh near pos0 (or near the character), at
  // least dis / 2 from it; pos0 (the own position) after 20 misses.
  eng::Vector3 getEscapePos(eng::Vector3 pos0, float dis);
  eng::Vector3 getEscapePos(float dis);
  // The same as getEscapePos(dis), which already draws its up offset from
  // -dis..dis.
  eng::Vector3 getEscapePos_2(float dis);

  // Distances in metres between the characters' positions (9999 when one is
  // missing); getDot: how far no3 stands in front of no2 along no2's facing
  // (0 when one is missing).
  float getDistance(int no2);
  float getDistance(int no2, int no3);
  float getDot(int no2);
  float getDot(int no2, int no3);
  bool lookable(int no2, float maxDis);
  // The nearest visible character of a kind (0 living, 1 dead, 2 authority,
  // 3 human, 4 zombie, 5 riding, 6 dead human, 7 anyone), -1 none.
  int GetNearest0(int kind);
  int GetNearest();
  int GetNearestDead();
  int GetNearestTeacher();
  int GetNearestHuman();
  int GetNearestZombie();
  int GetNearestMobile();
  int GetNearestHumanDead();
  int GetNearestAll();
  eng::Vector3 getZombieNextPos(float dis);

  // Facing turns the body about the vertical axis only; a seated human is not
  // turned by LookAtNow (LookAtNow2 turns it).
  void LookAtNow(int no2);
  void LookAtNow(const eng::Transform& placement);
  void LookAtNow(eng::Vector3 pos);
  void LookAtNow(eng::SceneObject* ob);
  void LookAtNow2(eng::Vector3 pos);
  void LookAtTarget(int no2);
  void LookAtTarget2(int no2);
  void LookNearestCharacter();

  eng::Vector3 getPosWithY(eng::Vector3 pos, float y);
  float getHP(int no2);
  void LineRender();
  void spawnSakura();


  std::optional<eng::RaycastHit> hit;  // the last sight line's first hit
  eng::AnimStateInfo _stateInfo;       // layer 0, cached by CacheUpdate
  eng::AnimTransitionInfo _transitionInfo;

  // Identity and kind
  // The activity dispatcher, its starters and the routines' shared helpers
  // (game/character/event_system.cpp, new_goal.cpp; game/activities/,
  // game/combat/, game/social/)
  // Teachers, clerk, principal, nurse, lecturer and guard.
  static bool isTeacher(int type0);
  // A food by its held object: the object name of a food-list entry (or the
  // entry's own text), never the medicine (entry 13).
  bool isFoods(const eng::ObjectRef& ob) const;
  // "Cola", "water_bottle", "Milk", "drink" or "Beer", letter case included.
  bool isDrink(const eng::ObjectRef& ob) const;
  // The eating or drinking sound of what the right hand holds; a drink also
  // adds 20 to urine.
  void EatOrDrinkSound();
  // A "bag", "bag2" or "bag3" in the hand or on the back is let go and falls.
  void dropBag();

  // Restarts the dispatcher for `state0` and `goal0` unless the character is
  // carried while frozen, asleep, dead, gone, the player's own body (autopilot
  // off) or fleeing, going to a body or pursuing.
  void newGoal0(int state0, eng::ObjectRef goal0);
  // A thrown ball caught: the catch-ball activity, with no refusals.
  void goCatchBall();
  // The dispatcher, unstarted: resets what the last activity left, sets the
  // walking speed, runs the state's routine and repeats on each hand-over.
  eng::Routine eventSystem();
  // Hand-overs of one character within one frame before the dispatcher waits a frame.
  static constexpr int kHandOverLoopLimit = 20;
  eng::Routine stateFreeTime();
  eng::Routine stateEscape();
  eng::Routine stateEscape2();
  eng::Routine stateGotoAccident();
  eng::Routine stateGotoCapture();
  eng::Routine stateLocker();
  eng::Routine stateLocker2();
  eng::Routine stateGotoGate();
  eng::Routine stateGotoGate2();
  eng::Routine stateTennisClub();
  eng::Routine stateSwimmingClub();
  eng::Routine stateGotoClassRoom();
  eng::Routine stateGotoSchool();
  eng::Routine stateAfterSchool();
  eng::Routine stateGotoShop();
  eng::Routine stateGotoToilet();
  eng::Routine stateFollowMe();
  eng::Routine stateCall();
  eng::Routine stateZombie();
  eng::Routine stateGameClub();
  eng::Routine stateHome();
  eng::Routine statekarateClub();
  eng::Routine stateGotoShop2();
  eng::Routine stateAttack();
  eng::Routine stateBaskeClub();
  eng::Routine stateAllSchoolMeetings();
  eng::Routine statePhysicalMeasure();
  eng::Routine stateHome2();
  eng::Routine stateCafe();
  eng::Routine stateCafeMaid();
  eng::Routine stateZombie2();
  eng::Routine stateMensToilet();
  eng::Routine stateLibrary();
  eng::Routine stateCouncil();
  eng::Routine stateSea();
  eng::Routine stateBad();
  eng::Routine stateReimu();
  eng::Routine stateMusicClub();
  eng::Routine stateSoccerClub();
  eng::Routine stateCookingClub();
  eng::Routine stateGardeningClub();
  eng::Routine stateBasement();
  eng::Routine stateCatchBall();
  eng::Routine stateInBox();
  eng::Routine stateCleanSchool();
  eng::Routine stateBaseBallClub();
  eng::Routine stateShrine();
  eng::Routine stateSadouClub();
  eng::Routine stateBarber();
  eng::Routine stateClothes();
  eng::Routine stateMobile();
  eng::Routine stateBusstop1();
  eng::Routine stateBusstop2();
  eng::Routine stateHoliday();
  // The decision tick and its class-period pull (game/character/decision_tick.cpp)
  // One decision tick, run by the per-frame driver once timer5 has run out:
  // the stale pose flag, the lover link, the morning uniform, the class pull,
  // the club start and going home at night; then timer5 is re-armed by the
  // camera distance (0.1 s below 4 m up to 5 s from 20 m) and the navigation
  // agent is switched on for one frame where it may act. False when the
  // character was sent home: the frame's step ends and timer5 stays run out.
  bool decisionTick();
  // An idle student or homeroom teacher inside a class period goes to its
  // desk or staff-room chair.
  void stateCheckUpdate();
  // Level of detail by the distance to the camera (game/character/level_of_detail.cpp)
  // Once per frame for a non-player body: shows, hides and re-skins it by
  // its band (near, middle below 40 m, far) from distCamera; never the player.
  void LOD();
  // Far bodies stay shown while the player aims a firearm, and at graphics
  // quality (env1.quality) 2 and up.
  bool farViewAllowed() const;
  // Arrival, lessons and the desk (game/activities/arrival_routines.cpp,
  // lesson_routines.cpp), letting go of the held item (game/body/item_drop.cpp)
  // and the onlookers' reaction (game/social/follow_and_call.cpp)
  // The look into the desk: takes out what the player put there and thanks
  // the player; its waits are fixed seconds. Run as a nested step.
  eng::Routine stateGetItemFromDesk();
  // The right hand's object falls into the world (time bombs and mines armed,
  // fireworks lit); the hand is emptied. Nothing when the hand is empty.
  void ItemDrop();
  // Onlookers react to this character's remarkable deed (flag: a gift of chocolate).
  void wow(bool flag);
  // The player's frame, context actions, locomotion, ski push, status line and aiming (game/player/)
  // The player's per-frame step, called by the per-frame driver for roster
  // number 2; nothing for anyone else.
  void Player();
  // Every eligible character within 5 m of the player rides along on `parent`.
  void rideNearHuman(eng::SceneObject* parent);
  // The context-action handler: the prelude, then the first situation of the
  // priority list that applies (game/player/action_rows.h).
  void Player2();
  // The player's locomotion: sticks to walking, crouching, flying,
  // straddling, driving, or the zombie player's walk and command window.
  void PlayerControl();
  // The ski board push, once per physics step, for the player on the board only.
  void onPhysicsStep() override;
  // The HUD status line of the player (nothing for others or without StatusText2).
  void playerStatusUpdate();
  // Whether the hand holds a firearm (or the armed helicopter is ridden).
  bool isAimWeapon() const;
  // Whether the hand holds a weapon that is swung.
  bool isSwingWeapon() const;
  // The pick-ups (game/player/general_pickup.cpp): whether the reported
  // object may be picked up (there is none, or it is neither a fixture nor
  // café food), and whether it is one of the fruits, snacks and drinks
  // lying loose in the world.
  bool noPickup() const;
  bool noPickupItem() const;
  // The aiming line from pos1 to pos2; the origin twice collapses it.
  void gunLine(eng::Vector3 pos1, eng::Vector3 pos2);
  // Shared endings of the situations: a money pick-up of `baseCents` plus
  // -5..29, the held object's muzzle found and the crosshairs shown, an
  // animator trigger followed by a delayed call of `method`, the player put
  // on a swing seat.
  void pickupMoney(int baseCents);
  void takeMuzzle();
  void triggerThenCall(const std::string& trigger, const std::string& method, float delay);
  void sitOnSwing(eng::SceneObject* swingSeat, bool second);
  // The player's resumable actions and the neighbours they call.
  eng::Routine Jump(int no2);
  // Mounts vehicle kind no2 (0-7) of `mobiles`.
  void mobileRide(int no2);
  // One shot of the armed helicopter's weapon `weaponNo` from `gunfire`.
  void heliFire();
  // One shovel stroke at the gravel of `sunaObj`: dig while no hole is open, fill once one is.
  eng::Routine DigFill();
  // Dead body no2 taken out of the world: a spawned zombie's object destroyed
  // and its roster entries emptied, anyone else marked gone; nothing for the living.
  void makeDeadbodyToExit(int no2);
  // The vault over the box at pickupItemObj and the lift rides (start to goal,
  // goal to start), counted in frames with freeze held throughout.
  eng::Routine tobibako();
  eng::Routine moveLift();
  eng::Routine moveLift2();
  eng::Routine statePee();
  eng::Routine ZombieAttack(int no2);
  void updateKasa();
  void GameOver();
  void ZombieModeCheck();
  void clearMurderNo(int no2);
  void AimWeaponOff();
  // Firearms (game/combat/firearms.cpp): aiming on (the held gun's muzzle,
  // its record's bullets and magazines copied; the helicopter's gun 300/10),
  // one shot of the held gun (nothing unloaded, with an empty record, or
  // without muzzle and aim point), a spent shell from the muzzle `gun`, the
  // pistol test, the gun let fall, and the delayed pick-up into the hand
  // (called by name "itemPickup").
  void AimWeaponOn();
  void fire();
  void cartridge(eng::Transform& gun);
  bool isPistol() const;
  void gunDrop();
  void itemPickup();
  // Armed characters' shots (game/combat/armed_shot.cpp): NPCfire(no2) aims
  // at no2 and fires 0.5 s later by name "NPCfire"; nothing for a target
  // that names nobody, a dead shooter, or an unloaded non-guard.
  void NPCfire(int no2);
  void NPCfire();
  // The animation IK pass of a body whose animator is on this object
  // (game/body/character_ik.cpp), its player's throw and gun aim, and the
  // IK goals: SetIk3 puts `goal` at `pos`; SetIk2 and SetIk move it by `pos`
  // from where the pose put it, SetIk2 also turning it to `rot` (SetIk
  // ignores `rot`). Goals last one pass.
  void onIK(int layer) override;
  void throwAim(eng::Animator& a);
  void gunAim(eng::Animator& a);
  void SetIk3(eng::IkGoal goal, eng::Vector3 pos);
  void SetIk2(eng::IkGoal goal, eng::Vector3 pos, eng::Quaternion rot);
  void SetIk(eng::IkGoal goal, eng::Vector3 pos, eng::Quaternion rot);
  // Scene references of the player's frame already reported missing.
  std::vector<std::string> playerMissing_;

  // The per-frame driver and the steps it hands the frame to
  // (game/character/character_driver.cpp, the crowd's in crowd_update.cpp;
  // the hand-offs not written yet are stand-ins in
  // game/combat/combat_stand_ins.cpp and game/body/drag_stand_in.cpp).
  //
  // The frame step: timers and needs on the engine's frame time, bodies held
  // switched off, dead, asleep or limp, then the frame handed to the crowd,
  // zombie or player update or to the non-player steps below. Only a character
  // at its own place in the roster (Main::chcc[no]) runs it.
  void onFrame() override;
  // `dropPositionY` holds kNoDropHeight unless the carrying or throwing code
  // wrote the height at which it let the body fall; the landing reads a
  // written height once and puts kNoDropHeight back, so a body never lifted
  // takes no fall damage wherever it rests.
  static constexpr float kNoDropHeight = -10000;
  bool dropHeightRecorded() const { return dropPositionY != kNoDropHeight; }
  // Witness reactions: true when a reaction handed the character a new state
  // and its frame ends there (a pursuit lets the frame go on).
  bool witnessReactions();
  // Intruders seen in the girls' toilet or dressing area, once a second.
  void intrusionCheck();
  // The slow tick (upkeep, sightings) when timerFast has run out, then on
  // the same tick the pressing needs and errands: true when the frame ends.
  bool slowTick();
  bool needErrands();
  // A character in conversation faces its partner instead of walking: true
  // while it talks.
  bool faceTalkPartner();
  // The town crowd's own frame (kinds 40 and 41).
  void Mob();
  // The riders of the rotating ride `ride` get off.
  void getoffNearHuman(eng::SceneObject* ride);
  // The zombie update, the player's death: game over and the death screen.
  void Zombie();
  void GameOver0();
  void GameOver2();
  // Deaths and hits: forward is the push direction, attackpower its strength.
  void noBloodkill(eng::Vector3 forward, float attackpower, float delay);
  void getDamage2(int no2, std::string parts, eng::Vector3 pos, eng::Vector3 forward, float attackpower,
                  float damage);
  // Dragging bodies (game/body/drag.cpp), by the joint that
  // playerRightHandSetJoint puts on the right hand: the limb `name` of
  // character no2 grabbed (exact name first, then containment) and its body
  // brought to the hand; the dragging character lets go of body no2 (-1:
  // none); isDrag unchanged.
  void dragConnect(int no2, const std::string& name);
  void dragDisConnect(int no2);
  static SoftJointLimit setJointLimit(SoftJointLimit a, int b);
  // Cures, revivals, heart injections and thanks (game/combat/zombie_cure.cpp, heart_injection.cpp, thank_you.cpp)
  // A converted zombie no2 (kinds 51-53, 55-57) becomes a person of its
  // former kind, frozen until its curer releases it; anyone else: nothing.
  void RestoreZombie(int no2);
  // Revives dead character no2 at once when started (it never waits): full
  // hp and breath, animated, upright, back to free time (wave zombies to
  // their hunt); the player's game over is lifted.
  eng::Routine Heal(int no2);
  // The caster's "Moe\n Moe\n injection!": its heart effect flies to the
  // head of no2, counted in frames (not seconds). The café service (2
  // flights of 40 frames while no2 stays in the café exchange, then no2 rates
  // the caster +5), the zombie cure (4 of 100, then RestoreZombie) and the
  // hp recovery (4 of 100); the last two release no2 3 / Main::speed4 + 1 s
  // after their end.
  eng::Routine stateHeartAttack(int no2);
  eng::Routine stateHeartAttack2(int no2);
  eng::Routine stateHeartAttack3(int no2);
  // The flights the three forms share, the caster frozen throughout;
  // whileInCafe ends the show as soon as no2 leaves the café exchange.
  eng::Routine heartFlights(int no2, int framesPerFlight, int flightCount, bool whileInCafe);
  // After 1 s, character no2 (never the player) stops its activity for 6 s,
  // thanks the player and bows towards it; nothing when it is by then dead,
  // limp, asleep, a zombie or gone.
  eng::Routine ThankYou(int no2);

  // Damage, death and drops (game/combat/damage.cpp, death.cpp; game/body/item_drop.cpp)
  // Hits on this character (the victim): no2 the attacker's roster number
  // (-1 none; a number outside the roster or naming a dead character counts
  // as none), parts the name of the object hit (classified by substring:
  // "Head"/"Neck" damage x2, "Torso"/"Hips"/"Spine"/"HipMaster" damage x1.5
  // and push x2), pos where the blood shows, forward and attackpower the push.
  // getDamage2: melee, near bullets, thrown things, falls; getDamage2b: far
  // bullets; getDamage3: the bullets of armed characters and guards;
  // getDamage: blasts and flying objects. Each ignores the character while
  // its hit guard timer3 runs.
  void getDamage2b(int no2, std::string parts, eng::Vector3 pos, eng::Vector3 forward, float attackpower,
                   float damage);
  void getDamage3(int no2, std::string parts, eng::Vector3 pos, eng::Vector3 forward, int attackpower, float damage);
  void getDamage(int no2, std::string parts, eng::Vector3 pos, eng::Vector3 forward, int attackpower, float damage);
  // Marks this character as visibly attacking (nowMurder) or swinging
  // (nowSwing) for 1 s; in zombie mode both are cleared instead.
  void setNowMurder();
  void setNowSwing();
  // The hurt animation, then death with a blood burst at `parts`.
  eng::Routine damageMotion(std::string parts);
  // Death with blood (kill) or without (noBloodkill): seats, stalls, rides
  // and carried bodies let go, the dying routine started; nothing for the
  // dead. `delay` has no effect.
  void kill(eng::Vector3 forward, float attackpower, float delay);
  eng::Routine stateBlood(eng::Vector3 forward, float attackpower, float delay);
  eng::Routine stateNoBlood(eng::Vector3 forward, float attackpower, float delay);
  // The scream of character no2 (or of `ch`), played on it.
  void killedVoice(int no2);
  void killedVoice(Character& ch);
  // A blood burst at the body part named `parts`; a blood puddle under `tr`.
  void splash(std::string parts);
  void SplashBlood(eng::SceneObject* tr);
  // A plain zombie's limp body loses its head: the headless model and the head beside it.
  eng::Routine makeHeadAndNoHead();
  // A burning body: jolts for about 10 s, then charred skin.
  eng::Routine shake();
  void shake0();
  // The drop (false) or throw (true) routine of the held object, returned
  // unstarted; and the drop of the stowed object.
  eng::Routine ItemDrop(bool throwMode);
  void ItemDrop2();

  // Witness flight, reports, pursuit, arrest and the game-over screens (game/combat/witness_flight.cpp,
  // pursuit.cpp, going_to_body.cpp, game_over.cpp)
  // An authority (kinds 1-5, 45) told by witness talkNo about culprit
  // murderNo2 (or -1) and body deadNo2 (or -1) pursues or goes to the body.
  void report(int murderNo2, int deadNo2, int talkNo);
  // Over the whole roster: a living character whose culprit died or turned
  // into a zombie forgets it.
  void updateMurderNo();
  // Clears nowMurder and nowSwing (called by name 1 s after they are raised).
  void resetMurderSwingFlag();
  // The guard's shot at its culprit (called by name 0.5 s after "Fire").
  void SakuraFire();
  // Bites and conversion (game/combat/zombie_bite.cpp)
  // Converts character no2 (on any record) into the zombie of its own kind
  // (zombieKindOf); nothing for a zombie or a roster number that names none.
  void makeZombie(int no2);
  // The release of a bite stopped before its end: the victim's hold lifted,
  // a bitten player already past its death counted as killed, and the
  // biter's own hold lifted while it lives and is still a zombie.
  void releaseStoppedBite(eng::Ref<Character> victim, bool playerCountsAsKilled);
  // Eating beside the activity (game/activities/eat_food.cpp): the food in the
  // right hand eaten or drunk; nothing without food in hand. Unstarted.
  eng::Routine eatFood();
  // The player's meals from the item window (game/activities/eat_and_drink.cpp):
  // the held food eaten, the held drink drunk, the meal on a held café tray
  // eaten. Fixed waits; each closes the item window on every way out. Unstarted.
  eng::Routine stateEat();
  eng::Routine stateDrink();
  eng::Routine stateEat2();
  // The right hand's object destroyed and the hand emptied (isItemHave -1);
  // nothing when the hand is empty (game/combat/item_delete.cpp).
  void itemDelete();
  // The foods the shops sell (game/activities/school_shop.cpp): numbers 2-10 and 16-20.
  static bool isBuyFood(int num);
  // The player at a drink machine `ob` selling the template "foods/" + name:
  // true (the machine takes the frame) within 1 m of it; the price asked, and
  // on A the drink paid and set down on the machine (game/player/vending_counters.cpp).
  bool autoBender(eng::SceneObject* ob, const std::string& name);
  // Ball strikes (game/player/ball_strikes.cpp), called by name a moment after
  // the kick or punch animation: the strike sound, then "/ball" (kick),
  // "/ball2" (punch, flat and harder) or "/ball3" (kick2) pushed once along
  // the striker's facing; the crouch ends.
  void kick();
  void punch();
  void kick2();
  // The player's attacks (game/player/): the strike sound of an unarmed
  // attack (called by name 0.4 s after it), the batter's bat sweep, the knife
  // stab on no2 (both frozen until the blow 3.2 s later; a stab cut short
  // unfreezes both) and the syringe's injection into no2 (routines, unstarted).
  void punchSound();
  eng::Routine bat0Swing();
  eng::Routine KnifeAttack(int no2);
  eng::Routine SyringeAttack(int no2);
  // The overhand throw of the dragged body (isDrag) 0.4 s into "Swing3", and
  // the roll of the held item along the ground 0.9 s into it; engine seconds,
  // never the game speed (game/player/throw_and_roll.cpp). Unstarted.
  eng::Routine BodyThrow();
  eng::Routine ItemRolling();
  // The held-item throws (game/player/ball_shots.cpp), `delay` engine seconds
  // after the X press: a new "tball" served off a held racket, or the held
  // ball itself thrown (it leaves the hand).
  eng::Routine serveTennis(float delay);
  eng::Routine shootBall(float delay);
  // Witnesses, the slow tick's errands and the umbrella (game/character/witness_reactions.cpp,
  // slow_tick.cpp, umbrella.cpp; game/social/conversation_opening.cpp)
  // A conversation begun with lookableNearestNo, when the social rules allow one.
  void talkNearest();
  // The eating routine the slow tick started, kept so that one meal runs at a time.
  eng::Routine eating_;

 private:
  void resetAfterActivity();
  void leaveAttachments();
  void spreadGoalBias();
  float walkingSpeedFor(int activity) const;
  bool finishLessonLine(bool lastLesson);
  eng::Routine clubActivity(int number, bool physicalEducation);

 public:
  int type = 0;  // a CharacterType code
  int no = 0;
  int sex = 0;  // 0 female, 1 male
  int model = 0;
  int fname = 0;  // index into Main::fnamesE (romaji)
  int lname = 0;  // index into Main::lnamesE (kanji)
  int clubNo = 0;
  int taikuNo = 0;
  int playerNo = 2;
  int mySadohNo = 0;

  // Activity and goal
  int state = -1;
  int nextState = -1;
  bool newGoalTanomu = false;
  eng::Routine routine;
  eng::ObjectRef goal;
  int goalNo = -1;
  eng::Vector3 goalPos;
  eng::Vector3 goalBias;
  bool isGoal = true;
  bool isGoal2 = false;
  eng::Vector3 NextPos;
  std::vector<eng::Vector3> path;  // corners of the current walk
  int index = 0;
  int length = 0;
  eng::ObjectRef agent;
  float speed = 0;
  float upspeed = 0;
  bool wait = false;
  bool freeze = false;
  bool sleep = false;
  int stackPoint = 0;
  std::array<stateInfo, kStateStackSize> stateStack;
  eng::ObjectRef lastSittingChair;
  int targetedTeacher = -1;
  int zomMaster = -1;

  // Needs and condition
  float power = 100;
  float hungry = 0;
  float hp = 0;
  float hpMax = 0;
  float urine = 0;
  float inteli = 0;
  float mp = 10;
  float magicLevel = 1;
  float o2 = 100;
  int money = 0;
  float emotion = 0;
  int bloody = 0;
  int shoes = 0;
  bool isDead = false;
  bool isExit = false;
  bool isDie = false;
  bool isRagDoll = false;
  bool isNoRagDoll = true;
  bool existHead = true;
  bool isIced = false;
  bool isRocked = false;
  float sleepTimer = 0;
  int isBarabara = 0;
  int zombieKillCount = 0;

  // Relations, conversation and incidents
  std::vector<float> reputation = std::vector<float>(70, 0.0f);
  int lover = -1;
  int ridingLover = -1;
  int LoveMaxNo = -1;
  int HateMaxNo = -1;
  int LovedMaxNo = -1;
  int HatedMaxNo = -1;
  float LoveMax = 0;
  float HateMax = 0;
  float LovedMax = 0;
  float HatedMax = 0;
  float TotalEval = 0;
  float AVGEval = 0;
  bool isCommunicate = false;
  int talkingNo = -1;
  int lastCommunicateNo = 0;
  bool isConfess = false;
  bool isWantAny = false;
  int wantAny = -1;  // index into `foods`
  int informationNo = 0;
  bool isKuji = false;
  int goodRumorNo = -1;
  int badRumorNo = -1;
  int goodRumorPower = 0;
  int badRumorPower = 0;
  bool nowMurder = false;
  bool nowSwing = false;
  int deadNo = -1;
  int murderNo = -1;
  int reportNo = -1;
  int targetNo = 0;
  int captureReason = -1;
  int HandShakeNo = -1;
  bool isHandShake = false;
  float kissTimer = 0;
  int jankenCombo = 0;
  bool firstAttack = false;
  int NPCfireTarget = 0;

  // Timers (seconds, counted down by the per-frame driver)
  float timer = 0;
  float timer2 = 0;
  float timer3 = 5;
  float timer4 = 0;
  float timer5 = 0;
  float timer6 = 0;
  float ztimer = 0;
  float mesTimer = 0;
  float ballonTalkTimer = 0;
  float talkTimer = 0;
  float pointTimer = 0;
  float timerFast = 0;
  float timerFast2 = 0;
  float dropPositionY = kNoDropHeight;

  // Looks
  int hairNo = 0;
  int hairUndoNo = 0;
  bool rev = false;
  int hairColor = 0;
  int eyeColor = 0;
  int megane = 0;
  float height = 1;
  int cosNo = 0;
  int hatNo = 0;
  int nekoMimi = 0;
  int headphone = 0;
  eng::ObjectRef ribbonObj;
  bool isLongSkirt = false;
  bool isArmBand = false;
  eng::ObjectRef armBand;
  eng::ObjectRef skinRender;
  eng::ObjectRef NaokoSkin;
  eng::ObjectRef myHair;
  eng::ObjectRef myHair2;
  eng::ObjectRef myHair3;
  eng::ObjectRef myHairObj;
  eng::ObjectRef myMegane;
  eng::ObjectRef kasa;

  // Poses and places
  bool isCrouch = false;
  bool isSitdown = false;
  bool isSleep = false;
  bool isBath = false;
  int sitType = 0;
  bool inWater = false;
  bool isSwim = false;
  bool inPool = false;
  bool inMensToilet = false;
  bool inWomensToilet = false;
  bool inDressingArea = false;
  bool inBasement = false;
  bool isJump = false;
  bool isJump2 = false;
  bool isGround = false;
  bool isNoNavMesh = false;
  bool isSakamichi = false;
  bool magicFlag = false;

  // Held items, dragging and weapons
  eng::ObjectRef holdItem;
  eng::ObjectRef holdItem2;
  int isItemHave = -1;  // itemNo
  int isItemHave2 = -1;
  eng::ObjectRef tempItem;
  int pickupItem = -1;
  eng::ObjectRef pickupItemObj;
  eng::ObjectRef pickupMed;
  eng::ObjectRef pickupChair;
  eng::ObjectRef pickupBuy;
  eng::ObjectRef triggerItemObj;
  eng::ObjectRef sunaObj;
  eng::ObjectRef syr;
  eng::ObjectRef myBag;
  eng::ObjectRef fastFoodTray;
  eng::ObjectRef myTray;
  bool isStateEat = false;
  int isDrag = -1;
  int isDrag2 = -1;
  std::string dragPart;
  int isDakko = -1;
  int weaponNo = 0;
  int reload = 0;
  int magazine = 0;
  eng::ObjectRef gunfire;
  eng::ObjectRef gunTarget;
  int kickCombo = 0;

  // Vehicles and riding
  std::vector<eng::ObjectRef> mobiles;
  bool isMobile = false;
  int mobileNo = 0;
  int isStraddle = -1;
  bool isSki = false;
  eng::ObjectRef skiRb;
  eng::ObjectRef skiTrail;
  eng::ObjectRef Mobile;
  eng::ObjectRef MobileCC;
  eng::ObjectRef MobileRb;
  float bikeAngle = 0;
  eng::ObjectRef BikePedal;
  eng::ObjectRef BikeHandle;
  eng::ObjectRef BikeZenrin;
  eng::ObjectRef BikeKourin;
  eng::ObjectRef BikeRightGrip;
  eng::ObjectRef BikeLeftGrip;
  eng::ObjectRef BikeRightFoot;
  eng::ObjectRef BikeLeftFoot;
  eng::ObjectRef gravity;
  eng::ObjectRef BikeLookAt;
  eng::ObjectRef CarZenrinL;
  eng::ObjectRef CarZenrinR;
  eng::ObjectRef CarKourinL;
  eng::ObjectRef CarKourinR;
  bool isBus = false;
  std::string busName;
  float rideRangeX = 0;
  float rideRangeZ = 0;
  float rideFloorY = 0;

  // Café
  std::string cafeOrder;
  int cafeState = 0;
  int cafeTargeted = 0;
  int cafeType = 0;

  // Body, rig and animation references
  eng::ObjectRef mecanim;
  eng::ObjectRef anim;
  // Components of parts that the frame reads, kept between frames (derived
  // from the record, not part of it): the animator on `anim` and the agent on
  // `agent` (animatorOf, agentOf), the balloon's text and picture, and the
  // renderers that level of detail switches.
  KeptComponent<eng::Animator> keptAnimator;
  KeptComponent<eng::NavMeshAgent> keptAgent;
  KeptComponent<eng::TextMesh> keptBalloonText;
  struct KeptRenderers {
    KeptComponent<eng::Renderer> balloonImage, skin, hair, hair2, megane, armBand, line;
  } keptRenderers;
  // From what the balloon was last placed (BaloonUpdate); stamp 0: never.
  struct BalloonPlacing {
    std::uint64_t stamp = 0;  // Transform::latestChangeStamp() once placed
    eng::ObjectRef camera;
    eng::Vector3 cameraAt;
    float height = 0;
    float ahead = 0;
  } balloonPlaced;
  eng::ObjectRef rb;
  eng::ObjectRef cc;
  eng::ObjectRef ob1;
  eng::ObjectRef ob2;
  eng::ObjectRef playerHead;
  eng::ObjectRef playerTorso;
  eng::ObjectRef playerHipmaster;
  eng::ObjectRef playerRightHand;
  eng::ObjectRef playerLeftHand;
  eng::ObjectRef playerNeck;
  eng::ObjectRef eyebrow_right;
  eng::ObjectRef eyebrow_left;
  eng::Vector3 RightHandPos;
  eng::Vector3 LeftHandPos;
  float ragDrag = 1;
  eng::Vector3 transformForward;
  int lookTarget = -1;
  int lookTarget2 = -1;
  float lookWeight = 0;
  int lookCount = 0;
  int lookableNearestNo = 0;
  int useLOD = 0;
  float distCamera = 0;
  bool isRendere = false;
  eng::ObjectRef audioSource;
  std::string ps = "Eff_Blood_1";  // blood-burst template
  std::string ps2 = "HeartEffect";
  std::string ps3 = "GunFire";

  // Speech balloon, HUD and player view
  eng::ObjectRef Baloon;
  eng::ObjectRef fukidasi;
  eng::ObjectRef Fukidasi;
  eng::ObjectRef FukidasiImage;
  eng::ObjectRef SmileImage;
  eng::ObjectRef SmileTransform;
  eng::ObjectRef NamidaImage;
  eng::ObjectRef NamidaTransform;
  eng::ObjectRef WarnImage;
  eng::ObjectRef WarnTransform;
  eng::ObjectRef StatusText;
  eng::ObjectRef StatusTextOutline;
  eng::ObjectRef heart;
  bool isHeartMoving = false;
  std::string preTalkText;
  eng::ObjectRef crosshair;
  eng::ObjectRef crosshair2;
  eng::ObjectRef ActionText;
  eng::ObjectRef ActionText1;
  eng::ObjectRef ActionText2;
  eng::ObjectRef ActionStatic;
  eng::ObjectRef Text;
  eng::ObjectRef StatusText2;
  eng::ObjectRef gameMessage;
  std::string preAction;
  std::string preAction1;
  std::string preAction2;
  std::string preActionStatic;
  eng::ObjectRef PanelImage;
  bool messageWindow = false;
  bool informationWindow = false;
  bool setupWindow = false;
  bool lockerWindow = false;
  bool itemWindow = false;
  eng::ObjectRef LR;
  float ax = 0;
  float ay = 0;
  float ax2 = 0;
  float ay2 = 0;
  eng::Vector3 input;
  float cameraRotateSpeed = 90;  // degrees per second
  eng::ObjectRef mainCamera;
  eng::ObjectRef cameraTransform;
  eng::ObjectRef mirrorCamera;

  // Scene references found at the start-up step
  eng::Ref<Main> main;
  eng::ObjectRef main2;
  eng::ObjectRef principalDesk;
  eng::ObjectRef home;
  eng::ObjectRef spawnp;
  eng::ObjectRef dress;
  eng::ObjectRef ball;
  eng::ObjectRef ball2;
  eng::ObjectRef ball3;
  eng::ObjectRef nurse;
  eng::ObjectRef nurse2;
  eng::ObjectRef nurse3;
  eng::ObjectRef nurse4;
  eng::ObjectRef toilet03;
  eng::ObjectRef drink;
  eng::ObjectRef drink2;
  eng::ObjectRef drink3;
  eng::ObjectRef drink4;
  eng::ObjectRef shop;
  eng::ObjectRef myLocker;
  eng::ObjectRef myDesk;
  eng::ObjectRef myChair;

  // Word tables, shared by every character (read once from assets/tables).
  const std::vector<std::string>& foods = characterWordTables().foods;  // 58 names; entry 13, the medicine, is no food
  const std::vector<std::string>& good = characterWordTables().good;
  const std::vector<std::string>& bad = characterWordTables().bad;
  const std::vector<std::string>& b_good = characterWordTables().b_good;
  const std::vector<std::string>& b_bad = characterWordTables().b_bad;
  const std::vector<std::string>& goodE = characterWordTables().goodE;
  const std::vector<std::string>& badE = characterWordTables().badE;
  const std::vector<std::string>& good2 = characterWordTables().good2;
  const std::vector<std::string>& bad2 = characterWordTables().bad2;
  const std::vector<std::string>& b_good2 = characterWordTables().b_good2;
  const std::vector<std::string>& b_bad2 = characterWordTables().b_bad2;
  const std::vector<std::string>& good2E = characterWordTables().good2E;
  const std::vector<std::string>& bad2E = characterWordTables().bad2E;
  const std::vector<std::string>& teach = characterWordTables().teach;
  const std::vector<std::string>& teachJ = characterWordTables().teachJ;
  const std::vector<std::string>& clubNameJ = characterWordTables().clubNameJ;  // by clubNo 0-9, entry 0 empty
  const std::vector<std::string>& clubNameE = characterWordTables().clubNameE;
};

void registerCharacterComponents(eng::ComponentRegistry& registry);

}  // namespace game
