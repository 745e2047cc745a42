/*
 * Runs a card game between the player and seated characters as a state machine that onFrame steps.
 * initGame picks the members, builds cards and anchors and calls startGame, which shuffles and
 * sets state 1. From there the states are deal (1), next turn (2), choose (3), fly to the pile
 * (4), which leads back to 2, and end (5). The methods share myCardNo, which maps hand slots to
 * card numbers, kHand slots to a member; Refresh sorts it and moves the card objects to match.
 */
#include "game/world/trump.h"

#include <algorithm>
#include <string>

#include "engine/app/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/manager/main.h"

namespace game {

namespace {

constexpr float kSeatReach = 6;
constexpr float kArrival = 0.1f;
constexpr float kRaised = 0.1f;
constexpr int kIdleState = 99;
constexpr int kShuffleSwaps = 1001;
const eng::Vector3 kParked{0, 1000, 0};
const eng::Vector3 kPileHidden{0, 100, 0};

std::string cardObjectName(int n) {
  std::string name = "card ";
  name += std::to_string(n);
  return name;
}

std::string anchorName(int s) {
  std::string name = "myCard ";
  name += std::to_string(s);
  return name;
}

std::string cardFace(int n) {
  std::string name = "trump2/trumpCards2_";
  name += std::to_string(n + 1);
  return name;
}

}  // namespace

void trump::fields(eng::FieldVisitor& v) {
  v("state", state);
  v("playerNo", playerNo);
  v("status", status);
  v("status2", status2);
  v("no", no);
  v("speed", speed);
  v("timer", timer);
  v("cardAtumi", cardAtumi);
  v("cardSpacing", cardSpacing);
  v("cardSpacing2", cardSpacing2);
  v("card", card);
  v("suteba", suteba);
  v("yama", yama);
  v("myCard", myCard);
  v("cardNo", cardNo);
  v("myCardNo", myCardNo);
  v("myCardSelectedNo", myCardSelectedNo);
  v("dropCardNo", dropCardNo);
  v("dropCardName", dropCardName);
  v("isPass", isPass);
  v("yamaTop", yamaTop);
  v("sutebaTop", sutebaTop);
  v("dropCount", dropCount);
  v("finCount", finCount);
  v("member", member);
  v("startPos", startPos);
  v("fwd", fwd);
  v("right", right);
  v("startRot", startRot);
  v("main", main);
}

void trump::onStart() {
  eng::SceneObject* manager = gameObject().scene().find("/Main");
  main = manager ? manager->getComponent<Main>() : nullptr;
}

// Cards are numbered rank by rank, four suits to a rank: card 7 has suit 7 % 4 = 3 and rank 7 / 4
// + 1 = 2, so it reads Hea2.
std::string trump::CardName(int n) {
  if (n < 0 || n >= kCards) return "Empty";
  static constexpr const char* kSuits[] = {"Spa", "Dia", "Clo", "Hea"};
  std::string name = kSuits[n % 4];
  name += std::to_string(n / 4 + 1);
  return name;
}

// Puts aces and twos above kings: card 8, a three, gives 2, while an ace gives 0 + 13 and a two 1
// + 13. A number outside the deck gives 24, above the 14 of a two, so Sort moves it to the back of
// a hand.
int trump::CardPower(int n) {
  if (n < 0 || n >= kCards) return 24;
  return n / 4 + (n < 8 ? 13 : 0);
}

int trump::zanCard(int p) const {
  int left = 0;
  for (int s = kHand * p; s < kHand * (p + 1); ++s)
    if (myCardNo[s] != kEmpty) ++left;
  return left;
}

int trump::passes() const { return static_cast<int>(std::count(isPass.begin(), isPass.end(), true)); }

// True before the first card is dropped, or once the members still in the game, bar one, have
// passed: with four members and one finished, 4 - 1 - 1 = 2 passes are enough. Hiding the pile
// does not reset sutebaTop, so later leads open through the passes.
bool trump::leadIsOpen() const { return sutebaTop == 0 || passes() >= playerMax - 1 - finCount; }

void trump::log(const std::string& text) {
  status2 = status;
  status = text;
}

Character* trump::memberCharacter(int p) const {
  if (p < 0 || p >= playerMax || member[p] < 0) return nullptr;
  return Main::rosterCharacter(member[p]);
}

bool trump::memberPlays(int p) const {
  const Character* c = memberCharacter(p);
  return c && !c->isDead && isHumanKind(c->type);
}

std::string trump::joinedNames(int first, int count) const {
  std::string names;
  for (int i = 0; i < count; ++i) {
    if (i > 0) names += "+";
    names += CardName(myCardNo[first + i]);
  }
  return names;
}

// Seat 0 is roster entry 2, the player; the other seats go to the first roster characters that are
// free and within kSeatReach. No character is stopped or seated until there are enough.
void trump::initGame() {
  status.clear();
  status2.clear();
  Character* player = Main::rosterCharacter(2);
  if (!player) {
    eng::logWarning("trump: no player to deal to");
    return;
  }
  member = {2, -1, -1, -1};
  int found = 1;
  const eng::Vector3 at = player->transform().position();
  for (std::size_t i = 0; i < Main::chcc.size() && found < playerMax; ++i) {
    const int r = static_cast<int>(i);
    if (r == 2) continue;
    const Character* c = Main::chcc[i].get();
    if (!c || c->type > 49 || r == player->isDakko || c->isDead || c->isExit || c->isRocked || c->isIced ||
        c->freeze)
      continue;
    if (eng::Vector3::distance(c->transform().position(), at) > kSeatReach) continue;
    member[static_cast<std::size_t>(found++)] = r;
  }
  if (found < playerMax) {
    member = {-1, -1, -1, -1};
    player->showTalkText("メンバーが\n足りない");
    return;
  }
  player->sendByeBye();
  player->showTalkText("");
  for (int p = 1; p < playerMax; ++p) {
    Character* c = memberCharacter(p);
    c->state = kIdleState;
    c->stopAllRoutines();
  }
  startPos = player->transform().position();
  startRot = player->transform().rotation();
  fwd = player->transform().forward() * 0.7f;
  right = player->transform().right() * 0.8f;

  eng::Scene& scene = gameObject().scene();
  eng::Transform* table = &gameObject().transform();
  for (int n = 0; n < kCards; ++n) {
    if (card[n]) continue;
    eng::SceneObject* made = scene.instantiate("trump2/Card", kParked, eng::Quaternion::euler(0, 0, 180), table);
    if (!made) {
      eng::logWarning("trump: the card template \"trump2/Card\" is missing");
      return;
    }
    if (auto* r = made->getComponent<eng::Renderer>()) r->setMaterial(cardFace(n));
    made->setName(cardObjectName(n));
    card[n] = made;
  }
  yama = scene.find("/Yama");
  suteba = scene.find("/Suteba");
  if (!yama || !suteba) {
    eng::logWarning("trump: the deck spot \"/Yama\" or the pile spot \"/Suteba\" is missing");
    endGame();
    return;
  }
  for (int s = 0; s < kCards; ++s) {
    if (myCard[s]) continue;
    // Slots are shared out kHand to a member, so s / kHand is the seat whose body carries the
    // anchor, and cards in hand move with their owner.
    eng::SceneObject* seat = Main::rosterBody(member[s / kHand]);
    eng::SceneObject* made =
        scene.instantiate("trump2/CardPos", eng::Vector3::zero(), eng::Quaternion::identity(),
                          seat ? &seat->transform() : nullptr);
    if (!made) {
      eng::logWarning("trump: the anchor template \"trump2/CardPos\" is missing");
      endGame();
      return;
    }
    made->setName(anchorName(s));
    myCard[s] = made;
  }
  startGame();
}

void trump::startGame() {
  yama->transform().setPositionAndRotation(startPos + fwd + eng::Vector3::up() * 0.35f, startRot);
  suteba->transform().setPositionAndRotation(startPos + fwd * 0.5f + eng::Vector3::up() * 0.5f, startRot);
  // Offsets count from slot 6, which lands at x 0; slot 4 sits two spacings to the negative side.
  // Opponents get a lower row, nearer to the body, than the player.
  for (int s = 0; s < kCards; ++s) {
    eng::Transform& anchor = myCard[s]->transform();
    if (s < kHand)
      anchor.setLocalPosition({(s - 6) * cardSpacing, 0.62f, 1.38f});
    else
      anchor.setLocalPosition({(s % kHand - 6) * cardSpacing2, 0.41f, 0.28f});
    anchor.setLocalRotation(eng::Quaternion::euler(-90, 0, 0));
  }
  isPass.fill(false);
  for (int i = 0; i < kCards; ++i) {
    cardNo[i] = i;
    myCardNo[i] = kEmpty;
    myCardSelectedNo[i] = 0;
  }
  eng::Random& random = eng::gameRandom();
  // Swapping pairs keeps cardNo a permutation, so no card is lost or doubled; equal a and b change
  // nothing.
  for (int i = 0; i < kShuffleSwaps; ++i) {
    const int a = random.range(0, kCards - 1);
    const int b = random.range(0, kCards - 1);
    std::swap(cardNo[a], cardNo[b]);
  }
  const eng::Transform& deck = yama->transform();
  const eng::Quaternion faceDown = deck.rotation() * eng::Quaternion::euler(0, 0, 180);
  for (int i = 0; i < kCards; ++i)
    card[cardNo[i]]->transform().setPositionAndRotation(deck.position() + eng::Vector3::up() * (i * cardAtumi),
                                                         faceDown);
  no = 0;
  state = 1;
  playerNo = 0;
  yamaTop = kCards - 1;
  sutebaTop = 0;
  dropCount = 0;
  finCount = 0;
}

void trump::onFrame() {
  if (state < 1 || !main) return;
  main->MiniGameMode = 1;
  memberUpdate();
  const float dt = eng::engineTime().deltaTime;
  switch (state) {
    case 1:
      dealStep(dt);
      break;
    case 2:
      nextTurnStep();
      break;
    case 3:
      choosingStep(dt);
      break;
    case 4:
      flyingStep(dt);
      break;
    case 5:
      state = 0;
      endGame();
      break;
    default:
      break;
  }
}

// Puts the opponents back on their seats each frame, facing the middle: seat 1 is one fwd ahead
// and one right to the left, turned 90 degrees; seat 2 is two fwd ahead, turned 180. Seat 0, the
// player, is left alone.
void trump::memberUpdate() {
  static constexpr float kTurns[] = {0, 90, 180, -90};
  const eng::Vector3 seats[] = {startPos, startPos + fwd - right, startPos + fwd * 2.0f, startPos + fwd + right};
  for (int p = 1; p < playerMax; ++p) {
    Character* c = memberCharacter(p);
    if (!c) continue;
    c->transform().setPositionAndRotation(seats[p], startRot * eng::Quaternion::euler(0, kTurns[p], 0));
    c->isCrouch = true;
    if (eng::Animator* a = animatorOf(*c)) {
      a->setFloat("speed", 0);
      a->crossFade("Seiza", 0);
    }
    c->wait = true;
  }
}

// Flies the top deck card to its slot over several frames, then hands it over and moves on to the
// next member. During the deal `no` counts the rounds and is also the free slot in each hand:
// Refresh sorts after each card and keeps filled slots in front, so slot `no` is the first empty
// one.
void trump::dealStep(float dt) {
  if (yamaTop < 0) {
    playerNo = eng::gameRandom().range(0, playerMax - 1);
    state = 2;
    return;
  }
  if (playerNo >= playerMax) {
    playerNo = 0;
    ++no;
    return;
  }
  const int slot = no + kHand * playerNo;
  eng::Transform& moving = card[cardNo[yamaTop]]->transform();
  const eng::Transform& anchor = myCard[slot]->transform();
  moving.setRotation(eng::Quaternion::slerp(moving.rotation(), anchor.rotation(), dt * speed * 2));
  moving.setPosition(eng::Vector3::slerp(moving.position(), anchor.position(), dt * speed * 4));
  if (eng::Vector3::distance(moving.position(), anchor.position()) >= kArrival) return;
  // The parent goes first because the local pose copied next is relative to it.
  moving.setParent(anchor.parent());
  moving.setLocalRotation(anchor.localRotation());
  moving.setLocalPosition(anchor.localPosition());
  myCardNo[slot] = cardNo[yamaTop];
  ++playerNo;
  --yamaTop;
  Refresh();
}

void trump::nextTurnStep() {
  if (playerNo >= playerMax) playerNo = 0;
  if (zanCard(playerNo) == 0 || isPass[playerNo] || !memberPlays(playerNo)) {
    ++playerNo;
    return;
  }
  // Reached for a member who still has cards, so with playerMax - 1 finished that member is the
  // last one left and the game ends.
  if (finCount >= playerMax - 1) {
    state = 5;
    return;
  }
  state = 3;
  // The thinking time shrinks as speed grows: 1.5 to 5 s at speed 4, half of that at speed 8.
  timer = eng::gameRandom().range(1.5f, 5.0f) * 4 / speed;
  Character* current = memberCharacter(playerNo);
  if (playerNo == 0) {
    log(Main::English ? "your turn" : "该你了");
  } else {
    log(current->getLname(member[playerNo]) + (Main::English ? " thinking" : " 考え中"));
    current->showTalkText(Main::English ? "thinking" : "思考");
  }
  for (int p = 1; p < playerMax; ++p)
    if (Character* c = memberCharacter(p)) c->LookAtTarget2(member[playerNo]);
  if (leadIsOpen()) {
    for (int p = 1; p < playerMax; ++p)
      if (Character* c = memberCharacter(p)) c->showTalkText("");
    sutebaClear();
  }
}

// The player's turn stays here, picking cards, until dropCard or passCard changes the state. An
// opponent waits out timer, then takes a start slot from daifugouAI, where -1 means no play, and
// leaves it in `no` for flyingStep.
void trump::choosingStep(float dt) {
  if (playerNo == 0) {
    selectCard();
    return;
  }
  timer -= dt;
  if (timer > 0) return;
  if (!leadIsOpen()) {
    no = daifugouAI(dropCount);
    if (no == -1) {
      Character* c = memberCharacter(playerNo);
      log(c->getLname(member[playerNo]) + " pass");
      c->showTalkText(Main::English ? "pass" : "过关");
      isPass[playerNo] = true;
      state = 2;
      ++playerNo;
      if (passes() >= playerMax - 1 - finCount) sutebaClear();
      return;
    }
  } else {
    sutebaClear();
    no = -1;
    // Larger sets are tried first, four cards down to one, and the first that can be led is taken.
    for (int k = 4; k >= 1 && no == -1; --k) no = daifugouAI(k);
    if (no == -1) {
      // Only a hand the rules cannot read leaves an open lead without a play.
      static bool logged = false;
      if (!logged) eng::logWarning("trump: an opponent found nothing to lead and passes");
      logged = true;
      isPass[playerNo] = true;
      state = 2;
      ++playerNo;
      return;
    }
  }
  state = 4;
}

// Spreads the cards of one play along world x; with spread 1.5, card 2 lies 2 x 1.5 = 3 spacings
// from the pile spot.
eng::Vector3 trump::pilePosition(int i, float spread) const {
  return suteba->transform().position() + eng::Vector3::right() * (i * cardSpacing2 * spread);
}

void trump::flyingStep(float dt) {
  const eng::Transform& pile = suteba->transform();
  for (int i = 0; i < dropCount; ++i) {
    eng::Transform& t = card[myCardNo[no + i]]->transform();
    t.setPosition(eng::Vector3::slerp(t.position(), pilePosition(i, 1), dt * speed));
    t.setRotation(eng::Quaternion::slerp(t.rotation(), pile.rotation(), dt * speed));
  }
  const eng::Transform& first = card[myCardNo[no]]->transform();
  if (eng::Vector3::distance(first.position(), pile.position()) >= kArrival) return;
  // Has to come before the loop: it hides the cards listed in dropCardNo, which would otherwise
  // include the ones landing now.
  sutebaClear();
  for (int i = 0; i < dropCount; ++i) {
    const int n = myCardNo[no + i];
    eng::Transform& t = card[n]->transform();
    t.setParent(nullptr);
    t.setPositionAndRotation(pilePosition(i, 1.5f), pile.rotation());
    if (sutebaTop < kCards) {
      dropCardNo[sutebaTop] = n;
      dropCardName[sutebaTop] = CardName(n);
      ++sutebaTop;
    }
    // An emptied slot keeps Refresh from pulling the dropped card back to its anchor.
    myCardNo[no + i] = kEmpty;
  }
  Refresh();
  // When the others had passed, this play starts a new round in which they may join again.
  if (passes() >= playerMax - 1 - finCount) isPass.fill(false);
  state = 2;
  ++playerNo;
}

// Sorts slots from start up to, but not including, end by power. Equal ranks sit side by side
// afterwards, which selectCard and dropCard rely on to take a set as a run of slots.
void trump::Sort(int start, int end) {
  std::stable_sort(myCardNo.begin() + start, myCardNo.begin() + end,
                   [](int a, int b) { return CardPower(a) < CardPower(b); });
}

void trump::Refresh() {
  for (int p = 0; p < playerMax; ++p) Sort(kHand * p, kHand * (p + 1));
  for (int s = 0; s < kCards; ++s) {
    if (myCardNo[s] == kEmpty || !myCard[s] || !card[myCardNo[s]]) continue;
    const eng::Transform& anchor = myCard[s]->transform();
    eng::Transform& t = card[myCardNo[s]]->transform();
    const bool raised = s < kHand && myCardSelectedNo[s] == 1;
    t.setPosition(anchor.position() + eng::Vector3::up() * (raised ? kRaised : 0));
    t.setLocalRotation(anchor.localRotation());
  }
}

// Moves the dropped cards out of the way but keeps their list, as selectCard still compares
// against the last one.
void trump::sutebaClear() {
  for (int i = 0; i < sutebaTop; ++i)
    if (eng::SceneObject* c = card[dropCardNo[i]].get()) c->transform().setPosition(kPileHidden);
}

void trump::selectCard() {
  if (playerNo != 0) return;
  const eng::Input& in = eng::input();
  if (!in.getMouseButtonDown(eng::Input::kMouseLeft)) return;
  eng::Camera* camera = eng::Camera::main();
  eng::PhysicsWorld* physics = physicsWorld();
  if (!camera || !physics) return;
  const eng::Vector2 at = in.mousePosition();
  const eng::Ray ray = camera->screenPointToRay({at.x, at.y, 0});
  // The player's hand lies under the knees of the opponent across the table,
  // so the nearest anchor on the ray counts, not the nearest collider.
  int i = -1;
  float nearest = 0;
  for (const eng::RaycastHit& hit : physics->raycastAll(ray.origin, ray.direction)) {
    if (!hit.object || (i >= 0 && hit.distance >= nearest)) continue;
    for (int s = 0; s < kHand; ++s)
      if (myCard[s] && myCard[s].get() == hit.object.get()) {
        i = s;
        nearest = hit.distance;
      }
  }
  if (i < 0 || myCardNo[i] == kEmpty) return;
  const int power = CardPower(myCardNo[i]);
  for (int j = 0; j < kHand; ++j)
    if (myCardSelectedNo[j] == 1 && myCardNo[j] != kEmpty && CardPower(myCardNo[j]) != power) return;
  if (leadIsOpen()) {
    myCardSelectedNo[i] ^= 1;
  } else {
    // Following needs a higher power and dropCount cards of it from the clicked slot on: over a
    // pair of sixes (power 5), a click on a seven (power 6) takes that slot and the next, which
    // must hold a seven too.
    if (sutebaTop < 1 || CardPower(dropCardNo[sutebaTop - 1]) >= power || i + dropCount > kHand) return;
    for (int j = i; j < i + dropCount; ++j)
      if (CardPower(myCardNo[j]) != power) return;
    for (int j = i; j < i + dropCount; ++j) myCardSelectedNo[j] ^= 1;
  }
  Refresh();
}

// Turns the player's selection into a play: a run of at most four neighbouring slots of one power,
// with `no` and dropCount telling flyingStep where it starts and how long it is. Calls outside the
// player's choosing turn do nothing.
void trump::dropCard() {
  if (state != 3 || playerNo != 0) return;
  int first = -1;
  for (int i = 0; i < kHand && first < 0; ++i)
    if (myCardSelectedNo[i] == 1 && myCardNo[i] != kEmpty) first = i;
  if (first < 0) return;
  const int power = CardPower(myCardNo[first]);
  dropCount = 0;
  for (int i = first; i < std::min(first + 4, kHand); ++i) {
    if (myCardSelectedNo[i] != 1 || CardPower(myCardNo[i]) != power) break;
    myCardSelectedNo[i] = 0;
    ++dropCount;
  }
  // The cards are still in their slots here, so a count equal to dropCount means that this play
  // empties the hand.
  if (zanCard(0) == dropCount) ++finCount;
  no = first;
  state = 4;
  log("You " + joinedNames(first, dropCount));
}

// Refused on an open lead, where the player has to play a card.
void trump::passCard() {
  if (state != 3 || playerNo != 0 || leadIsOpen()) return;
  state = 2;
  isPass[0] = true;
  log("You pass");
  ++playerNo;
}

// Releases the seated characters and destroys cards and anchors; initGame also calls it when a
// part cannot be found. State 0 makes onFrame return early, so memberUpdate no longer pins the
// characters. The references are nulled so that the next initGame builds a new set.
void trump::endGame() {
  state = 0;
  const char* goodbye = Main::English ? "Let's play\n again soon" : "下次再玩吧";
  for (int p = 1; p < playerMax; ++p) {
    Character* c = memberCharacter(p);
    if (!c) continue;
    if (eng::Animator* a = animatorOf(*c)) a->crossFade("idle", 0);
    c->isCrouch = false;
    c->wait = false;
    c->lookTarget2 = -1;
    c->showTalkText(goodbye);
  }
  if (Character* player = Main::rosterCharacter(2)) player->showTalkText(goodbye);
  if (Main* m = main ? main.get() : gameObject().getComponent<Main>()) m->MiniGameMode = 0;
  eng::Scene& scene = gameObject().scene();
  for (auto* group : {&card, &myCard})
    for (eng::ObjectRef& ref : *group) {
      if (ref) scene.destroy(ref.get());
      ref = nullptr;
    }
}

}  // namespace game
