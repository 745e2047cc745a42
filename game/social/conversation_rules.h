#pragma once
// The rules a conversation and a confession decide by, kept free of draws and
// of the scene: the caller rolls the dice and passes the numbers in.
//
// Opinions are the raters' entries of the opinion rows (-100..700); rolls are
// the 0..9999 draws of the game's chances.

namespace game {

enum class Remark { praise, insult, silence };

// The remark roll after the speaker's overrides, applied in this order: an
// authority (kinds 1-5, 45) to the player rolls 10000 (praise); a delinquent
// (kinds 46, 48) to a partner of neither of those kinds rolls 1001 (an
// insult); the principal (kind 3) rolls 10000.
int remarkRoll(int roll, int speakerKind, int partnerKind, bool partnerIsPlayer);

// The roll a praise has to beat, by the speaker's opinion of the partner:
// 2000 above 80, 4000 above 30, 4500 above 10, 5000 from -10 to 10, 6000 from
// -30 below -10, 7000 from -80 below -30, 9000 below -80.
int praiseThreshold(float opinion);

// Above the threshold a praise; from 1001 up to it an insult; 1000 or less
// nothing is said.
Remark remarkFor(int roll, int threshold);

// A student in a conversation confesses to (and a confessed-to student
// accepts) one it rates 140 or more.
bool lovesEnoughToConfess(float opinion);

// A confession made face to face (the confession scene): never to an
// authority of kinds 1-4, only by one who rates the partner 50 or more, and
// accepted when the roll is below 25 times the partner's opinion of the
// actor (always from 400).
bool confessionAccepted(int partnerKind, float actorOpinion, float partnerOpinion, int roll);

}  // namespace game
