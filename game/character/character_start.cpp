// A character's first start-up step: the scene objects it works with, the
// player's HUD and rig, the activity and incident fields reset, the opinion
// row and the saved-state stack, and the first activity of the kinds that do
// not wait for the school schedule.
#include <iterator>
#include <string>

#include "engine/anim/animator.h"
#include "engine/app/engine.h"
#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/ui/text.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/world/item_getter.h"

namespace game {
namespace {

using Kind = CharacterType;

// Gives back the object itself, not the component, so fields such as rb, cc and agent hold an
// object reference and the component is looked up again at each use. Null means the object has no
// such component.
template <class T>
eng::SceneObject* objectWith(eng::SceneObject& self) {
  return self.getComponent<T>() ? &self : nullptr;
}

// A null object or one without a controller is passed over, so callers hand in cc unchecked.
void enableController(eng::SceneObject* o, bool on) {
  if (!o) return;
  if (auto* controller = o->getComponent<eng::CharacterController>()) controller->setEnabled(on);
}

}  // namespace

// Order matters: the kind is corrected before it is tested, cc and agent are bound before
// wirePlayer switches them, and the switch-off for the dead comes last, so no earlier step can
// undo it.
void Character::onStart() {
  eng::SceneObject& self = gameObject();
  eng::Scene& scene = self.scene();
  const bool isPlayer = no == 2;
  // Done before the kind tests below, so the player also passes the shrineMaiden limit and gets an
  // opinion row.
  if (isPlayer && type > static_cast<int>(Kind::shrineMaiden)) type = static_cast<int>(Kind::student);

  if (!anim && mecanim && mecanim->getComponent<eng::Animator>()) anim = mecanim;
  // Whole-body templates (the player, guards, maids) carry their animator themselves.
  const bool wholeBody = isPlayer || no == 45 || no == 47 || type == static_cast<int>(Kind::guard) ||
                         type == static_cast<int>(Kind::maid);
  // Tried only when mecanim gave no animator. Anyone else may leave here with anim empty; the
  // frame step looks again.
  if (!anim && wholeBody) anim = objectWith<eng::Animator>(self);

  HandShakeNo = -1;
  principalDesk = scene.find("/School/TeacherRoom/Chair (6)");
  home = scene.find("/WayPoint/home");
  spawnp = scene.find("/WayPoint/SpawnP");
  dress = scene.find("/WayPoint/myDress");
  ball = scene.find("/ball");
  ball2 = scene.find("/ball2");
  ball3 = scene.find("/ball3");
  nurse = scene.find("/WayPoint/nurse");
  nurse2 = scene.find("/WayPoint/nurse2");
  nurse3 = scene.find("/WayPoint/nurse3");
  nurse4 = scene.find("/WayPoint/nurse4");
  // Marks a body that was never lifted. The landing check then counts a fall of 0 and no damage,
  // and it puts this value back after each landing.
  dropPositionY = kNoDropHeight;
  bloody = 0;
  eng::SceneObject* manager = scene.find("/Main");
  // Stays null without a manager object, and onFrame then returns at once for this character.
  main = manager ? manager->getComponent<Main>() : nullptr;
  main2 = scene.find("/Main2");
  isMobile = false;
  inPool = false;
  eng::Camera* camera = eng::Camera::main();
  mainCamera = camera ? &camera->gameObject() : nullptr;
  cameraTransform = mainCamera;

  useLOD = 0;
  isBus = false;
  goal = {};
  isJump2 = isJump = isGround = false;
  shoes = 0;
  zombieKillCount = 0;
  kickCombo = 0;
  // The drag and carry fields hold roster numbers and are compared with a character's no, so empty
  // is -1 and not 0.
  isItemHave = isItemHave2 = isDrag = isDrag2 = isDakko = -1;
  isGoal = true;
  goalNo = zomMaster = targetedTeacher = -1;
  cafeState = 0;
  cafeType = 0;
  sitType = 0;
  sleep = false;
  kasa = {};
  captureReason = -1;
  wantAny = -1;
  isWantAny = isIced = isRocked = false;
  cafeOrder.clear();
  isNoNavMesh = false;
  lookTarget = lookTarget2 = -1;

  if (main) ps = main->bloodEffect;
  ps2 = "HeartEffect";
  ps3 = "GunFire";
  audioSource = objectWith<eng::AudioSource>(self);
  rb = objectWith<eng::Rigidbody>(self);
  cc = objectWith<eng::CharacterController>(self);

  const bool animatedAtOnce = isPlayer || type == static_cast<int>(Kind::guard) || type == static_cast<int>(Kind::maid);
  if (animatedAtOnce) restoreRagDoll(no, true, true);

  // With no corners and index at 0, LineRender draws nothing until a walk has been laid out.
  path.clear();
  agent = objectWith<eng::NavMeshAgent>(self);
  index = 0;

  if (isPlayer) wirePlayer();

  // A row that already has 70 entries is kept. A shorter one is replaced by zeros as a whole, not
  // extended, so its old opinions are lost.
  if (type <= static_cast<int>(Kind::shrineMaiden) && reputation.size() < 70) reputation.assign(70, 0.0f);

  talkingNo = deadNo = murderNo = reportNo = goodRumorNo = badRumorNo = -1;
  emotion = 0;
  nowMurder = nowSwing = false;
  goodRumorPower = badRumorPower = 0;
  mp = 10;
  magicLevel = 1;
  // For timer4, ztimer, talkTimer and kissTimer, zero is not yet expired: countDown still
  // subtracts once, and below zero they rest. timer6 runs only above zero, so here 0 means no dish
  // is waiting to be handed over.
  pointTimer = timer4 = ztimer = talkTimer = timer6 = kissTimer = mesTimer = ballonTalkTimer = 0;
  timer3 = 5;

  eng::Random& random = eng::gameRandom();
  const int talkDelay = random.range(10, 29);
  // A draw of 12 gives most kinds 12 s, and teacher to lecturer 36 s. Roster numbers 0 to 3 start
  // at zero whatever their kind, so their test has to come last.
  timer2 = static_cast<float>(talkDelay);
  if (type >= static_cast<int>(Kind::teacher) && type <= static_cast<int>(Kind::lecturer)) timer2 = 3.0f * talkDelay;
  if (no >= 0 && no <= 3) timer2 = 0;

  timer = 0;
  // The slow tick waits for this timer to drop below zero, so random starts spread the characters
  // over different frames.
  timerFast = random.range(0.0f, 0.4f);
  toilet03 = scene.find("School/Toilet/Toilet03");
  routine = {};
  showTalkText("");
  drink = scene.find("/SCHOOL_ALL/RESTAURANT/cold");
  drink2 = scene.find("/SCHOOL_ALL/RESTAURANT/cold2");
  drink3 = scene.find("/SCHOOL_ALL/RESTAURANT/cold3");
  drink4 = scene.find("/Beach/cold");
  shop = scene.find("/School/shop2");
  // pushTalk writes at stackPoint and then advances, popTalk steps back and then reads. A pop with
  // nothing pushed is clamped to slot 0, so the slots are cleared too, or an old activity would
  // come back.
  stackPoint = 0;
  stateStack = {};

  personalSpace();

  auto firstActivity = [this](st activity) {
    // The activity is stored before newGoal, which is not told it, as the landing step also does.
    state = static_cast<int>(activity);
    newGoal();
  };
  if (type == static_cast<int>(Kind::crowd) || type == static_cast<int>(Kind::crowd2) ||
      type == static_cast<int>(Kind::guard)) {
    firstActivity(st::freetime);
  } else if (type == static_cast<int>(Kind::maid)) {
    firstActivity(no == 68 ? st::clothes : st::cafeMaid);
  } else if (type >= static_cast<int>(Kind::zombie)) {
    if (auto* animator = anim ? anim->getComponent<eng::Animator>() : nullptr) animator->setBool("Zombie", true);
    firstActivity(type == static_cast<int>(Kind::zombieGirl) ? st::zombie2 : st::zombie);
  }

  // Drops the references only; no object is destroyed or put down. Coming after newGoal, it also
  // empties whatever was set earlier in start-up.
  holdItem = {};
  holdItem2 = {};

  if (isDead) {
    stopAllRoutines();
    if (auto* animator = anim ? anim->getComponent<eng::Animator>() : nullptr) animator->setEnabled(false);
    if (auto* navigation = agent ? agent->getComponent<eng::NavMeshAgent>() : nullptr) navigation->setEnabled(false);
    enableController(cc.get(), false);
  }
}

// Relies on onStart having bound cc and agent. Ends with the controller on and the agent off.
void Character::wirePlayer() {
  eng::SceneObject& self = gameObject();
  eng::Scene& scene = self.scene();
  if (!rb) rb = objectWith<eng::Rigidbody>(self);
  itemGetter::fitTo(self);
  for (const char* prop : {"writing_implements01_pen", "chalk01_white"})
    if (eng::SceneObject* o = FindDeep(&self, prop)) o->setActive(false);

  if (auto* line = self.getComponent<eng::LineRenderer>()) {
    line->enabled = true;
    line->startWidth = 0.01f;
    line->endWidth = 0.01f;
    LR = &self;
  }

  if (model < 2) {
    // Has to stand before the next line: the skin is looked up only while the head is still unset,
    // so swapping the two would leave skinRender unbound.
    if (!playerHead) skinRender = FindDeep(&self, sex == 1 ? "m01_schoolwear_000_h" : "f02_h_Merged");
    if (!playerHead) playerHead = FindDeep(&self, "Head");
    playerTorso = FindDeep(&self, "Spine");
    // While this is empty, onFrame calls setupNPC every frame.
    playerHipmaster = FindDeep(&self, "Hips");
    playerRightHand = FindDeep(&self, "RightHand");
    playerLeftHand = FindDeep(&self, "LeftHand");
    playerNeck = FindDeep(&self, "Neck");
    eyebrow_left = FindDeep(&self, "eyebrow_b_Left");
    eyebrow_right = FindDeep(&self, "eyebrow_b_Right");
  } else {
    skinRender = {};
    if (!playerHead) playerHead = FindDeep2(&self, "Head_M");
    playerTorso = FindDeep2(&self, "Spine1_M");
    playerHipmaster = FindDeep2(&self, "Root_M");
    playerRightHand = FindDeep2(&self, "Wrist_R");
    playerLeftHand = FindDeep2(&self, "Wrist_L");
    playerNeck = FindDeep(&self, "Neck");
  }

  Baloon = FindDeep(&self, "characterUI");
  Fukidasi = Baloon ? FindDeep(Baloon.get(), "FukidasiImage") : nullptr;
  FukidasiImage = FindDeep(&self, "FukidasiImage");
  SmileImage = FindDeep(&self, "SmileImage");
  SmileTransform = SmileImage;
  NamidaImage = FindDeep(&self, "NamidaImage");
  NamidaTransform = NamidaImage;
  WarnImage = FindDeep(&self, "WarnImage");
  WarnTransform = WarnImage;
  fukidasi = FindDeep(&self, "FukidasiText");
  StatusText = FindDeep(&self, "StatusText");
  StatusTextOutline = FindDeep(&self, "StatusTextOutline");
  heart = FindDeep(&self, "HeartParticle");

  UpdateStatusName();
  showTalkText("");
  for (eng::SceneObject* mark : {FukidasiImage.get(), SmileImage.get(), NamidaImage.get(), WarnImage.get()})
    if (mark) mark->setActive(false);
  if (Fukidasi) Fukidasi->setActive(false);
  if (Baloon) {
    Baloon->setActive(true);
    // Without a head the object's own position serves. A head at height 1.5 puts the balloon at
    // 1.75, and a quarter unit ahead of the body.
    const eng::Vector3 head = playerHead ? playerHead->transform().position() : self.transform().position();
    Baloon->transform().setPosition(head + eng::Vector3::up() * 0.25f + self.transform().forward() * 0.25f);
  }

  // Stored switched off in the scene, so it is bound by path with inactive objects included.
  mirrorCamera = scene.findAnyPath("School/Toilet/MirrorCamera");
  if (mirrorCamera) mirrorCamera->setActive(false);
  enableController(cc.get(), true);

  // For the numbered lockers, playerNo 2 gives locker3.
  myLocker = scene.find(sex == 1 ? std::string("/SCHOOL_ALL/Menslockers/locker1")
                                 : "/SCHOOL_ALL/lockers/locker" + std::to_string(playerNo + 1));
  gunTarget = scene.find("GunTarget");
  playerRightHandSetJoint();

  static const char* const kMobiles[] = {"/Mobiles/自行车2", "/Mobiles/小型摩托车", "/Mobiles/游艇", "/Mobiles/吉普车",
                                         "/Mobiles/飞机",    "/Mobiles/汽车",       "/Mobiles/摩托车", "/Mobiles/敞篷车"};
  // Ten slots for eight paths, so the last two stay empty. A vehicle absent from the scene leaves
  // its own slot empty without shifting the others.
  mobiles.assign(10, {});
  for (std::size_t i = 0; i < std::size(kMobiles); ++i) mobiles[i] = scene.find(kMobiles[i]);

  eng::SceneObject* hud = Main::canvas.get();
  // Switched on before the lookups by path below, and hidden again for the top menu only once they
  // are done.
  SetActive(hud, "Game", true);
  crosshair = scene.find("/Canvas/Game/crosshair");
  crosshair2 = scene.find("/Canvas/Game/crosshair2");
  Text = scene.find("/Canvas/Game/Text");
  PanelImage = scene.find("/Canvas/Game/Panel");
  ActionText = scene.find("/Canvas/Game/ActionText");
  ActionText1 = scene.find("/Canvas/Game/ActionText (1)");
  ActionText2 = scene.find("/Canvas/Game/ActionText (2)");
  ActionStatic = scene.find("/Canvas/Game/ActionStatic");
  StatusText2 = scene.find("/Canvas/Game/StatusText2");
  gameMessage = scene.find("/Canvas/Game/Message");
  for (eng::SceneObject* hidden : {crosshair.get(), crosshair2.get(), PanelImage.get()})
    if (hidden) hidden->setActive(false);

  if (auto* line = Text ? Text->getComponent<eng::Text>() : nullptr) line->text.clear();
  showMessage("");
  showActionText("");
  showActionText1("");
  showActionText2("");
  showActionStatic("");
  messageWindow = false;
  if (Main::isTopMenu) SetActive(hud, "Game", false);

  restoreRagDoll(no, true, true);
  // Set again after restoreRagDoll, so that this line and the next decide the final state.
  enableController(cc.get(), true);
  if (auto* navigation = agent ? agent->getComponent<eng::NavMeshAgent>() : nullptr) navigation->setEnabled(false);
}

}  // namespace game
