#pragma once
// The steps of the player's look at the locker and the styling chair: each
// number goes to the next value of its fixed cycle, by sex (0 female, 1 male).
//   costume     female 0..12, 30..the body model's last; male 0..10
//   hair style  female 1..16, 32, 33; male 0..3
//   hair colour female 0..12; male 0..4
//   eye colour  female 0..12; male 0..7
//   glasses     0..4 (0 none)

namespace game {

class Character;
class Main;

int nextCostume(const Character& player, const Main& m);
int nextHairStyle(int sex, int hairNo);
int nextHairColor(int sex, int hairColor);
int nextEyeColor(int sex, int eyeColor);
int nextGlasses(int megane);

}  // namespace game
