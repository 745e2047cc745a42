// Starting values of freshly spawned characters by kind: looks, height, needs,
// money, hand items and head accessories, the student's chair and the start
// position; and the roster numbers of the clerks and the nurse.
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"

namespace game {
namespace {

using Kind = CharacterType;

// Students, teachers and the clerk: hunger 0-30, need of the toilet 0-75, health 50-100.
void commonNeeds(Character& c) {
  eng::Random& random = eng::gameRandom();
  c.hungry = random.range(0.0f, 30.0f);
  c.urine = random.range(0.0f, 75.0f);
  c.hp = random.range(50.0f, 100.0f);
  // hpMax copies the draw, so the two start equal: a draw of 63 gives 63 in both.
  c.hpMax = c.hp;
}

// The special kinds: sex, health drawn first, money, then hunger 0-30 and need
// of the toilet 0-50; height 1.
void specialKindBasics(Character& c, int sex, float hpLow, float hpHigh, int money) {
  eng::Random& random = eng::gameRandom();
  c.sex = sex;
  c.hp = random.range(hpLow, hpHigh);
  c.hpMax = c.hp;
  c.money = money;
  c.hungry = random.range(0.0f, 30.0f);
  c.urine = random.range(0.0f, 50.0f);
  c.height = 1;
}

// The height is a scale factor applied equally to all three axes, so c.height has to be set before
// this call; changing it later does not resize the body.
void scaleBody(Character& c) { c.transform().setLocalScale({c.height, c.height, c.height}); }

// Glasses 2 when the third draw is below 1000, else 1 when the second is, else none.
int drawnMegane(int second, int third) { return third < 1000 ? 2 : second < 1000 ? 1 : 0; }

// The look of a girl or town woman drawn in the fixed order h, k, e, r1, r2, r3.
void drawFemaleLook(Character& c) {
  // All six numbers are drawn before any is used, so each call takes the same count from the
  // shared generator. With r1 2999, r2 500 and r3 4000, rev is true and megane is 1; an r3 of 500
  // would give 2 whatever r2 was. Sex and cosNo are left to the caller.
  eng::Random& random = eng::gameRandom();
  const int h = random.range(2, 6);
  const int k = random.range(0, 7);
  const int e = random.range(0, 5);
  const int r1 = random.range(0, 9999);
  const int r2 = random.range(0, 9999);
  const int r3 = random.range(0, 9999);
  c.hairNo = h;
  c.rev = r1 < 3000;
  c.hairColor = k;
  c.eyeColor = e;
  c.megane = drawnMegane(r2, r3);
}

// One row of fixed values for the staff kinds that share a case below. The rows are filled by
// position, so the field order here must match them.
struct StaffLook {
  int sex, hairNo, cosNo, inteli;
  float height;
  int money;
};

}  // namespace

// Entries below startNo are untouched, so a later batch can be set up without redrawing earlier
// characters. Each character passes through the case for its kind, then bindBodyParts, which
// relies on the sex chosen there, and lastly, for the lower type numbers, setStartPos.
void Main::setCharaStatus(int startNo) {
  eng::Random& random = eng::gameRandom();
  for (int r = startNo; r < static_cast<int>(ch.size()); ++r) {
    Character* cp = rosterCharacter(r);
    if (!cp) continue;
    Character& c = *cp;
    // If several clerks or nurses are met, the last in roster order is the one kept.
    if (c.isKind(Kind::clerk)) shopperNo = r;
    if (c.isKind(Kind::nurse)) nurseNo = r;
    // The test is on the character's own no, while the value stored is the roster index r.
    if (c.no == 58) shopperNo2 = r;
    c.height = 1;

    switch (static_cast<Kind>(c.type)) {
      case Kind::student: {
        // Tested before the fixed look of roster 3, so a player in that slot still gets the env1
        // look.
        if (r == playerNo) {
          c.cosNo = env1.cosNo;
          c.sex = env1.sex;
          c.rev = env1.rev;
          c.hairNo = env1.hairNo;
          c.megane = env1.megane;
          c.eyeColor = env1.eyeColor;
          c.hairColor = env1.hairColor;
          c.clubNo = env1.clubNo;
          c.hatNo = env1.hatNo;
          c.nekoMimi = env1.nekoMimi;
          c.height = 1;
        } else if (r == 3) {
          c.sex = 0;
          c.hairNo = 4;
          c.rev = true;
          c.hairColor = 2;
          c.megane = 0;
          c.eyeColor = 2;
          c.cosNo = 10;
          c.height = 1;
          scaleBody(c);
        } else if (c.sex == 1) {
          // Drawn even for boys whose look the table then replaces, so a fixed row does not shift
          // the numbers that later characters receive.
          const int d = random.range(0, 4);
          const int a = random.range(0, 9999);
          const int b = random.range(0, 9999);
          c.hairNo = 0;
          c.rev = false;
          c.cosNo = 0;
          struct MaleLook {
            int no, hairColor, eyeColor, megane;
          };
          static constexpr MaleLook kMaleLooks[] = {{7, 1, 1, 1},  {14, 0, 0, 0}, {22, 2, 2, 0}, {30, 3, 3, 0},
                                                    {34, 1, 1, 2}, {36, 0, 0, 1}, {40, 4, 4, 1}, {45, 4, 4, 0}};
          c.hairColor = 0;
          c.eyeColor = d;
          c.megane = drawnMegane(a, b);
          // A matching row overrides the draws: roster 34 ends with hairColor 1, eyeColor 1 and
          // megane 2 whatever was drawn, while roster 35 has no row and keeps its drawn eyes and
          // glasses with hairColor 0.
          for (const MaleLook& look : kMaleLooks)
            if (look.no == r) {
              c.hairColor = look.hairColor;
              c.eyeColor = look.eyeColor;
              c.megane = look.megane;
            }
          // Past the end of sincho the height falls back to 1: with 40 entries, roster 39 reads
          // the last one and roster 40 gets 1.
          c.height = r < static_cast<int>(sincho.size()) ? sincho[static_cast<std::size_t>(r)] : 1.0f;
          scaleBody(c);
        } else {
          c.sex = 0;
          drawFemaleLook(c);
          // Only students swap hair 6 for 14; the crowd kinds use the same draw and keep 6.
          if (c.hairNo == 6) c.hairNo = 14;
          // The cases cannot overlap, since the remainders by 20 are odd and those by 4 are even.
          // Roster 25 gets 19, 23 gets 16, 21 gets 14, 22 gets 13, 24 gets 10, and 27, matching
          // none, gets 1.
          c.cosNo = r % 20 == 5 ? 19 : r % 20 == 3 ? 16 : r % 20 == 1 ? 14 : r % 4 == 2 ? 13 : r % 4 == 0 ? 10 : 1;
          c.height = r < static_cast<int>(sincho.size()) ? sincho[static_cast<std::size_t>(r)] : 1.0f;
          scaleBody(c);
        }
        // From here on all students are treated alike, the player included: env1 supplies the
        // look, but needs are drawn and money is 1000.
        placeStudentChair(r);
        commonNeeds(c);
        c.money = 1000;
        break;
      }
      case Kind::teacher:
      case Kind::clerk: {
        c.sex = 0;
        c.hairNo = 2;
        c.rev = random.range(0, 9999) <= 2999;
        c.hairColor = random.range(2, 3);
        c.eyeColor = random.range(0, 4);
        // The range starts at 1, so these kinds are never without glasses.
        c.megane = random.range(1, 2);
        c.cosNo = 2;
        c.inteli = 30;
        c.height = 1.05f;
        commonNeeds(c);
        c.money = 2000;
        scaleBody(c);
        break;
      }
      case Kind::principal:
      case Kind::nurse:
      case Kind::lecturer:
      case Kind::hairdresser: {
        // Nothing in this case is random: the rows and the constants below give each of these
        // kinds the same values on every run.
        static constexpr StaffLook kPrincipal{0, 2, 2, 50, 1.05f, 4000};
        static constexpr StaffLook kNurse{0, 2, 12, 30, 1.05f, 2000};
        static constexpr StaffLook kLecturer{1, 1, 12, 30, 1.1f, 2000};
        static constexpr StaffLook kHairdresser{1, 3, 12, 30, 1.05f, 2000};
        const StaffLook& look = c.isKind(Kind::principal) ? kPrincipal
                                : c.isKind(Kind::nurse)   ? kNurse
                                : c.isKind(Kind::lecturer) ? kLecturer
                                                        : kHairdresser;
        c.sex = look.sex;
        c.hairNo = look.hairNo;
        c.rev = false;
        c.hairColor = c.isKind(Kind::hairdresser) ? 1 : 0;
        c.eyeColor = 0;
        c.megane = c.isKind(Kind::hairdresser) ? 0 : c.isKind(Kind::lecturer) ? 2 : 1;
        c.cosNo = look.cosNo;
        c.inteli = static_cast<float>(look.inteli);
        c.height = look.height;
        c.hungry = 10;
        c.urine = 10;
        c.hp = 100;
        c.hpMax = c.hp;
        c.money = look.money;
        scaleBody(c);
        // The look goes in as arguments, so this call has to follow the assignments above.
        if (c.isKind(Kind::hairdresser)) setupHair(r, c.hairNo, c.rev, c.hairColor, c.eyeColor, c.megane, c.cosNo);
        break;
      }
      case Kind::crowd:
      case Kind::crowd2: {
        c.sex = 0;
        drawFemaleLook(c);
        c.cosNo = 7;
        c.height = random.range(1.0f, 1.05f);
        // The ranges match commonNeeds, but health is drawn first here, so calling that helper
        // instead would give different values from the same generator state.
        c.hp = random.range(50.0f, 100.0f);
        c.hpMax = c.hp;
        c.money = 1000;
        c.hungry = random.range(0.0f, 30.0f);
        c.urine = random.range(0.0f, 75.0f);
        scaleBody(c);
        // Without the mob3 object the character stays where it is; otherwise its old position is
        // replaced by that of mob3 plus an offset.
        if (eng::SceneObject* mob = gameObject().scene().find("WayPoint/mob3"))
          c.transform().setPosition(mob->transform().position() + getStartPos(&c.gameObject(), 0.5f));
        break;
      }
      case Kind::guard: {
        specialKindBasics(c, 0, 100, 200, 500);
        c.model = 3;
        c.hairColor = random.range(0, 11);
        c.hairNo = random.range(18, 33);
        // The first guard of a run gets hair 22, and a guard right after another guard keeps the
        // draw. Guards at 50, 51 and 52 would give 22 to 50 only. The draw above is taken either
        // way.
        const Character* before = rosterCharacter(r - 1);
        if (!before || !before->isKind(Kind::guard)) c.hairNo = 22;
        // bindBodyParts returns early for guards, so the head has to be found here, before the
        // helmet is put on.
        c.playerHead = FindDeep2(&c.gameObject(), "Head_M");
        setupHair(r, c.hairNo, c.rev, c.hairColor, c.eyeColor, c.megane, c.cosNo);
        if (eng::SceneObject* helmet = instantiateNamed("Soldier_helmet", {0, 0, 0}, eng::Quaternion::identity()))
          c.AcceEquip(helmet);
        break;
      }
      case Kind::badGirl: {
        specialKindBasics(c, 0, 200, 300, 500);
        c.hairNo = r == 63 ? 26 : 34;
        c.cosNo = r == 63 ? 41 : 37;
        c.hairColor = r == 63 ? 0 : 11;
        c.eyeColor = 8;
        giveHandWeapon(c);
        break;
      }
      case Kind::maid: {
        specialKindBasics(c, 0, 50, 100, 500);
        c.model = 2;
        // Rosters 60, 66 and 68 have their own looks: 66 gets cosNo 1, hair 26 and colour 2, while
        // a maid outside the three gets 0, 23 and 0.
        c.cosNo = r == 66 ? 1 : r == 60 ? 2 : r == 68 ? 3 : 0;
        c.hairNo = r == 66 ? 26 : r == 60 ? 25 : r == 68 ? 36 : 23;
        c.hairColor = r == 66 ? 2 : 0;
        // Her own first step, which binds her rig, comes a frame later: the head
        // is bound here, as for the guard, so that the head accessory sits on it.
        if (!c.playerHead) c.playerHead = FindDeep2(&c.gameObject(), "Head_M");
        const char* accessory = r == 68 ? "hats/Tsuyu_hat" : "hairband";
        // If the template is missing, the maid goes without an accessory and her hair is still set
        // up.
        if (gameObject().scene().templateExists(accessory))
          if (eng::SceneObject* worn = instantiateNamed(accessory, {0, 0, 0}, eng::Quaternion::identity()))
            c.AcceEquip(worn);
        setupHair(r, c.hairNo, c.rev, c.hairColor, c.eyeColor, c.megane, c.cosNo);
        break;
      }
      case Kind::badBoy: {
        specialKindBasics(c, 1, 200, 300, 500);
        giveHandWeapon(c);
        break;
      }
      case Kind::shrineMaiden: {
        specialKindBasics(c, 0, 100, 200, 1000);
        break;
      }
      case Kind::zombie: {
        c.sex = 1;
        c.hungry = random.range(0.0f, 30.0f);
        c.urine = 0;
        c.hp = random.range(50.0f, 100.0f);
        c.hpMax = c.hp;
        c.money = 300;
        // The offset is added to the zombie's current position, so running this again for the same
        // zombie would move it once more.
        c.transform().setPosition(c.transform().position() + getStartPos(&c.gameObject(), 8));
        break;
      }
      default:
        break;
    }

    // Has to come after the switch, because the part names looked up depend on the sex assigned
    // there.
    bindBodyParts(c);
    // Negative types and those numbered above lecturer skip this and keep the position they have
    // by now.
    if (c.type >= 0 && c.type <= static_cast<int>(Kind::lecturer)) setStartPos(c.type, r);
  }
}

void Main::giveHandWeapon(Character& c) {
  // holdItem is set only once a weapon was created, so a repeated call adds no second one, while a
  // failed creation can be tried again.
  if (c.holdItem) return;
  if (gameItems.size() <= 3) {
    eng::logWarning("hand weapon: no item template 3");
    return;
  }
  if (eng::SceneObject* weapon = instantiateNamed(gameItems[3], {0, 0, 0}, eng::Quaternion::identity())) {
    c.itemEquipRightHand(weapon);
    c.holdItem = weapon;
  }
}

// Fills only parts that are still empty, so a head or skin bound earlier is kept. The shrine
// maiden and zombie are handled first because their skin has another name and they get no head
// here.
void Main::bindBodyParts(Character& c) {
  eng::SceneObject* self = &c.gameObject();
  if (c.isKind(Kind::shrineMaiden) || c.isKind(Kind::zombie)) {
    if (!c.skinRender) c.skinRender = FindDeep(self, "U_Char");
    return;
  }
  // Of the types numbered from guard up, just the bad girl and bad boy go on to the shared lookup.
  if (c.type >= static_cast<int>(Kind::guard) && !c.isKind(Kind::badGirl) && !c.isKind(Kind::badBoy)) return;
  if (!c.skinRender) {
    if (c.sex == 1)
      c.skinRender = FindDeep(self, "m01_schoolwear_000_h");
    else if (c.model <= 1)
      c.skinRender = FindDeep(self, "f02_h_Merged");
  }
  // Sex 1 looks for "Head" whatever the model; otherwise the model decides, so model 1 looks for
  // "Head" and model 2 for "Head_M".
  if (!c.playerHead) c.playerHead = c.sex == 1 || c.model < 2 ? FindDeep(self, "Head") : FindDeep2(self, "Head_M");
}

}  // namespace game
