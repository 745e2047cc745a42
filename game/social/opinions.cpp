// The opinion matrix: every human character's row of opinions of the others,
// the changes made through it and the summary computed from it.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/core/format.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/manager/main.h"

namespace game {

namespace {

// changeOpinion keeps each result within these bounds: 690 raised by 30 is stored as 700.
constexpr float kLowestOpinion = -100;
constexpr float kHighestOpinion = 700;
constexpr int kRowLength = Main::maxPlayer;
const eng::Color kGainColour = eng::Color::white();
const eng::Color kLossColour = eng::Color::red();

// The "+12eval" / "-12eval" text of a change, over the character it concerns.
void showEvalChange(Character* over, float change) {
  // A change of zero shows nothing. Only gains need a sign added, since the formatted number
  // brings its own minus.
  if (!over || change == 0) return;
  std::string text = change > 0 ? "+" : "";
  text += eng::formatFixed(change, 0);
  text += "eval";
  over->pointText(text, change > 0 ? kGainColour : kLossColour);
}

// No2's opinion of no3 changed by v and clamped; false when refused.
bool changeOpinion(const Character& caller, int no2, int no3, float v) {
  // Both numbers are first checked against the caller's row, then no3 against the rater's own row,
  // because that is the one written to and its length may differ. Nobody holds a changeable
  // opinion of itself, and the dead neither rate nor are rated.
  const int callerRow = static_cast<int>(caller.reputation.size());
  if (no2 < 0 || no3 < 0 || no2 == no3 || no2 >= callerRow || no3 >= callerRow) return false;
  Character* rater = Main::rosterCharacter(no2);
  Character* rated = Main::rosterCharacter(no3);
  if (!rater || !rated || !isHumanKind(rater->type) || !isHumanKind(rated->type) || rater->isDead || rated->isDead) return false;
  if (no3 >= static_cast<int>(rater->reputation.size())) return false;
  float& opinion = rater->reputation[static_cast<std::size_t>(no3)];
  opinion = std::clamp(opinion + v, kLowestOpinion, kHighestOpinion);
  return true;
}

// The length test is what lets informationUpdate index both rows without further checks, since the
// numbers it uses are below kRowLength.
bool countsInSummary(const Character& c) {
  return isHumanKind(c.type) && c.type != static_cast<int>(CharacterType::guard) && !c.isDead && !c.isExit &&
         static_cast<int>(c.reputation.size()) >= kRowLength;
}

}  // namespace

// The text appears over no3, the one being judged, and shows v as it was passed in, before
// clamping.
void Character::setReputation(int no2, int no3, float v) {
  if (changeOpinion(*this, no2, no3, v)) showEvalChange(Main::rosterCharacter(no3), v);
}

// The silent form: the same change under the same rules, but no text over anyone.
void Character::setReputation2(int no2, int no3, float v) { changeOpinion(*this, no2, no3, v); }

// Reads no2's opinion of this character, not the reverse. A 0 can mean a neutral opinion as well
// as an unknown rater or a row too short.
float Character::getReputation(int no2) const {
  const Character* rater = Main::rosterCharacter(no2);
  if (!rater || no < 0 || no >= static_cast<int>(rater->reputation.size())) return 0;
  return rater->reputation[static_cast<std::size_t>(no)];
}

void Character::sendEval0(int no2, float value) {
  LookAtNow(no2);
  eng::SceneObject* animated = anim.get();
  auto* animator = animated ? animated->getComponent<eng::Animator>() : nullptr;
  const std::string_view current = animator ? animator->getCurrentState(0).name : std::string_view();
  // While "Joy" is still playing, a further gain adds no emotion and starts no mark. A loss is
  // always taken from emotion, and only its trigger is held back while "Sad" plays. Either way the
  // opinion changes by value at the end.
  if (value > 0 && current != "Joy") {
    isSitdown = false;
    emotion += value;
    if (animator) animator->setTrigger("Joy");
    startRoutine(EmotionMarkMoving("Smile", no2));
  }
  if (value < 0) {
    isSitdown = false;
    emotion -= std::fabs(value);
    if (animator && current != "Sad") animator->setTrigger("Sad");
    startRoutine(EmotionMarkMoving("Namida", no2));
  }
  setReputation(no, no2, value);
}

void Character::informationUpdate() {
  if (!countsInSummary(*this) || no < 0 || no >= kRowLength) return;
  // The first (lowest) roster number keeps a tie.
  struct Extreme {
    float value;
    int no = -1;
    void take(float v, int i) {
      value = v;
      no = i;
    }
    void ifHigher(float v, int i) {
      if (v > value) take(v, i);
    }
    void ifLower(float v, int i) {
      if (v < value) take(v, i);
    }
  };
  // The starting values act as thresholds. An opinion must be above 10 to count as love, so with a
  // best of 8 the number stays -1 and the value 10. The 10000 lies above kHighestOpinion, so the
  // first opinion within the bounds replaces it.
  Extreme love{10}, hate{10000}, loved{10}, hated{10000};
  float sum = 0;
  int count = 0;
  const int rosterSize = static_cast<int>(Main::chcc.size());
  for (int i = 0; i < rosterSize && i < kRowLength; ++i) {
    const Character* other = Main::rosterCharacter(i);
    if (!other || !countsInSummary(*other)) continue;
    const float own = reputation[static_cast<std::size_t>(i)];
    const float theirs = other->reputation[static_cast<std::size_t>(no)];
    love.ifHigher(own, i);
    hate.ifLower(own, i);
    ++count;
    loved.ifHigher(theirs, i);
    hated.ifLower(theirs, i);
    // Sums what others think of this character, so TotalEval and AVGEval measure its standing and
    // not its own likes.
    sum += theirs;
  }
  LoveMax = love.value;
  LoveMaxNo = love.no;
  HateMax = hate.value;
  HateMaxNo = hate.no;
  LovedMax = loved.value;
  LovedMaxNo = loved.no;
  HatedMax = hated.value;
  HatedMaxNo = hated.no;
  TotalEval = sum;
  AVGEval = count > 0 ? sum / static_cast<float>(count) : 0;
}

void Main::setAllReputation(int no2, float v) {
  if (no2 < 0 || no2 >= kRowLength) return;
  float applied = 0;
  const int rosterSize = static_cast<int>(chcc.size());
  for (int i = 0; i < rosterSize; ++i) {
    Character* other = rosterCharacter(i);
    // Relies on the order of CharacterType: crowd and the kinds after it hold no opinion here.
    if (i == no2 || !other || other->type >= static_cast<int>(CharacterType::crowd) || other->isDead) continue;
    if (no2 >= static_cast<int>(other->reputation.size())) continue;
    other->reputation[static_cast<std::size_t>(no2)] += v;
    applied += v;
  }
  // One text for the whole roster, showing the sum of the changes: 5 from each of 20 raters
  // appears as "+100eval" over no2.
  showEvalChange(rosterCharacter(no2), applied);
}

}  // namespace game
