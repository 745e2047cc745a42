// Row 5: the window at the player's own locker. Each button steps one look
// number through its cycle; A, or walking away, closes the window and the door.
#include <string>

#include "engine/anim/animator.h"
#include "engine/math/quaternion.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/player/look_cycles.h"
#include "game/player/player_support.h"
#include "game/player/resting.h"

namespace game {

namespace {

// Runs while lockerWindow is set and lets one button a frame change the player's look. The helpers
// compute the next number of each cycle; lockerWindowRow stores it and has delayedChange called by
// name, without delay for hair, eyes and glasses, after the roll for a costume. Closing reverses
// the opening: the door goes back to its rest pose, the panel hides and the flag clears.
constexpr float kLockerReach = 1.5f;
constexpr float kRollSeconds = 1.4f;  // the costume shows once the turn is done
constexpr int kFemaleCostumeGapFrom = 13;
constexpr int kFemaleCostumeGapTo = 30;
constexpr int kMaleCostumes = 11;

const Bilingual kLockerButtons{"(A)Cancel (B)Costume (X)HairColor\n (Y)EyeColor (R)HairStyle (L)EyeGlasses",
                               "(A)取消(B)服装(X)发色\n(Y)瞳色(R)发型(L)眼镜"};

void setRootMotion(Character& p, bool on) {
  if (eng::Animator* animator = playerAnimator(p)) animator->applyRootMotion = on;
}

void closeLocker(Character& p) {
  setRootMotion(p, false);
  if (eng::SceneObject* door = lockerDoor(p)) {
    door->transform().setLocalRotation(eng::Quaternion::identity());
    door->transform().setLocalPosition({});
  }
  p.lockerWindow = false;
  setActiveIfChanged(p.PanelImage, false);
}

}  // namespace

int nextCostume(const Character& p, const Main& m) {
  int c = p.cosNo + 1;
  if (p.sex == 1) return c >= kMaleCostumes ? 0 : c;
  // Female numbers 13 to 29 are skipped, so 12 leads to 30. The limits are tested after this jump:
  // for model 0 with cosNoMax below 30, 12 wraps to 0.
  if (c == kFemaleCostumeGapFrom) c = kFemaleCostumeGapTo;
  switch (p.model) {
    case 0:
      return c > m.cosNoMax ? 0 : c;
    case 1:
      return c > m.cosNoMax1 ? 0 : c;
    case 2:
      // A count, so the last valid number is one less; cosNoMax and cosNoMax1 above are themselves
      // still valid numbers.
      return c >= static_cast<int>(m.naokoMaterials.size()) ? 0 : c;
    default:
      return c;
  }
}

int nextHairStyle(int sex, int hairNo) {
  const int h = hairNo + 1;
  if (sex == 1) return h >= 4 ? 0 : h;
  // The female cycle is 1 to 16, then 32 and 33, then 1 again; a starting 0 is left and not
  // returned to. The male cycle is 0 to 3.
  if (h == 17) return 32;
  return h >= 34 ? 1 : h;
}

int nextHairColor(int sex, int hairColor) {
  const int c = hairColor + 1;
  return c >= (sex == 1 ? 5 : 13) ? 0 : c;
}

int nextEyeColor(int sex, int eyeColor) {
  const int c = eyeColor + 1;
  return c >= (sex == 1 ? 8 : 13) ? 0 : c;
}

int nextGlasses(int megane) { return megane + 1 >= 5 ? 0 : megane + 1; }

eng::SceneObject* lockerDoor(Character& p) {
  std::string path = "/SCHOOL_ALL/Menslockers/locker1/door";
  if (p.sex != 1) {
    // playerNo counts from 0 and the locker names from 1, so player 0 gets locker1.
    path = "/SCHOOL_ALL/lockers/locker";
    path += std::to_string(p.playerNo + 1);
    path += "/door";
  }
  eng::SceneObject* door = p.gameObject().scene().find(path);
  if (!door) reportPlayerMissing(p, path);
  return door;
}

RowOutcome lockerWindowRow(ActionFrame& f) {
  Character& p = f.player;
  Main& m = f.main;
  if (!p.lockerWindow) return RowOutcome::notApplicable;
  const eng::SceneObject* locker = p.myLocker.get();
  // A locker that no longer exists closes the window just as walking away does.
  if (!locker || eng::Vector3::distance(p.transform().position(), locker->transform().position()) > kLockerReach) {
    closeLocker(p);
    return RowOutcome::endFrame;
  }
  p.showActionText1(tr(kLockerButtons));
  int* changed = nullptr;
  int next = 0;
  if (m.buttonA()) {
    p.playSound(m.se22);
    closeLocker(p);
    return RowOutcome::endFrame;
  }
  if (m.buttonB()) {
    p.playSound(m.se22);
    // The number is stored now though it shows 1.4 s later, so another press steps on from the new
    // one.
    p.cosNo = nextCostume(p, m);
    // Root motion lets the roll animation move the character; closeLocker switches it off.
    setRootMotion(p, true);
    p.triggerThenCall("Roll", "delayedChange", kRollSeconds);
    return RowOutcome::endFrame;
  }
  if (m.buttonX()) {
    changed = &p.hairColor;
    next = nextHairColor(p.sex, p.hairColor);
  } else if (m.buttonY()) {
    changed = &p.eyeColor;
    next = nextEyeColor(p.sex, p.eyeColor);
  } else if (m.buttonL()) {
    changed = &p.megane;
    next = nextGlasses(p.megane);
  } else if (m.buttonR()) {
    changed = &p.hairNo;
    next = nextHairStyle(p.sex, p.hairNo);
  } else {
    return RowOutcome::goOn;
  }
  p.playSound(m.se22);
  *changed = next;
  p.invoke("delayedChange", 0);
  return RowOutcome::endFrame;
}

}  // namespace game
