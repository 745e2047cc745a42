/*
 * Turns rolls and opinions into the tone of a remark and the outcome of a confession, keeping no
 * state between calls. For a remark, remarkRoll first lets certain speakers override the roll. The
 * result is then weighed by remarkFor against the bar that praiseThreshold sets for the speaker's
 * opinion.
 */
#include "game/social/conversation_rules.h"

#include "game/character/character.h"

namespace game {

namespace {

// 10000 beats even the highest threshold, 9000, and 1001 lies just above silence yet below the
// lowest, 2000, so both outcomes hold whatever the opinion.
constexpr int kAlwaysPraise = 10000;
constexpr int kAlwaysInsult = 1001;
constexpr int kSilentUpTo = 1000;

bool isDelinquent(int kind) {
  return kind == static_cast<int>(CharacterType::badGirl) || kind == static_cast<int>(CharacterType::badBoy);
}

}  // namespace

int remarkRoll(int roll, int speakerKind, int partnerKind, bool partnerIsPlayer) {
  if (Character::isTeacher(speakerKind) && partnerIsPlayer) roll = kAlwaysPraise;
  if (isDelinquent(speakerKind) && !isDelinquent(partnerKind)) roll = kAlwaysInsult;
  if (speakerKind == static_cast<int>(CharacterType::principal)) roll = kAlwaysPraise;
  return roll;
}

int praiseThreshold(float opinion) {
  if (opinion > 80) return 2000;
  if (opinion > 30) return 4000;
  if (opinion > 10) return 4500;
  if (opinion < -80) return 9000;
  if (opinion < -30) return 7000;
  if (opinion < -10) return 6000;
  return 5000;
}

Remark remarkFor(int roll, int threshold) {
  if (roll > threshold) return Remark::praise;
  if (roll > kSilentUpTo) return Remark::insult;
  return Remark::silence;
}

bool lovesEnoughToConfess(float opinion) { return opinion * 0.5f >= 70; }

bool confessionAccepted(int partnerKind, float actorOpinion, float partnerOpinion, int roll) {
  const bool authority = partnerKind >= static_cast<int>(CharacterType::teacher) &&
                         partnerKind <= static_cast<int>(CharacterType::nurse);
  return !authority && actorOpinion >= 50 && static_cast<float>(roll) < partnerOpinion * 25;
}

}  // namespace game
