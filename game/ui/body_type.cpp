// The top menu's body type (button 18): the player's body is replaced by the
// next one of the cycle Girl1, Boy, Girl2, Naoko, Sakura. The new record is
// filled before its first step, so that it wires itself up as the player;
// any pointer kept to the old record (cc among them) is stale afterwards.
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"

namespace game {

namespace {

struct BodyType {
  int sex;
  int model;
};
constexpr BodyType kBodyCycle[] = {{0, 0}, {1, 0}, {0, 1}, {0, 2}, {0, 3}};
constexpr int kPlayerSlot = 2;

int cycleIndex(int sex, int model) {
  for (int i = 0; i < 5; ++i)
    if (kBodyCycle[i].sex == sex && kBodyCycle[i].model == model) return i;
  return -1;  // an unknown body goes on to the first of the cycle
}

}  // namespace

void Main::changeBodyType() {
  Character* old = rosterCharacter(kPlayerSlot);
  if (!old) {
    eng::logWarning("top menu: no player body to change");
    return;
  }
  const BodyType next = kBodyCycle[(cycleIndex(old->sex, old->model) + 1) % 5];
  const std::string templatePath = next.sex == 1    ? pf2m
                                   : next.model == 1 ? pf2s
                                   : next.model == 2 ? std::string("Tavinel/p_Naoko")
                                   : next.model == 3 ? std::string("Tavinel/p_Sakura")
                                                     : pf2;
  eng::Scene& scene = gameObject().scene();
  eng::SceneObject* body = instantiateNamed(templatePath, {}, eng::Quaternion::identity());
  Character* fresh = body ? body->getComponent<Character>() : nullptr;
  if (!fresh) {
    eng::logWarning("top menu: no player body template " + templatePath);
    if (body) scene.destroy(body);
    return;
  }
  env1.sex = next.sex;
  env1.model = next.model;
  env1.cosNo = 0;
  const eng::Vector3 at = old->transform().position();
  const eng::Quaternion facing = old->transform().rotation();
  const int money = old->money;
  const float hungry = old->hungry;
  scene.destroy(&old->gameObject());
  cc = nullptr;

  body->transform().setPositionAndRotation(at, facing);
  if (ch.size() <= kPlayerSlot) ch.resize(kPlayerSlot + 1);
  ch[kPlayerSlot] = body;
  chcc[kPlayerSlot] = fresh;
  fresh->no = kPlayerSlot;
  fresh->fname = 23;
  fresh->lname = 103;
  fresh->type = 0;
  fresh->money = money;
  fresh->hungry = hungry;
  fresh->hp = eng::gameRandom().range(50.0f, 100.0f);
  fresh->hpMax = fresh->hp;
  fresh->urine = 0;
  fresh->cosNo = 0;
  fresh->sex = env1.sex;
  fresh->model = env1.model;
  fresh->rev = env1.rev;
  fresh->hairNo = env1.hairNo;
  fresh->eyeColor = env1.eyeColor;
  fresh->hairColor = env1.hairColor;
  fresh->megane = env1.megane;
  fresh->clubNo = env1.clubNo;
  fresh->height = 1;
  cc = fresh;

  setupHair(kPlayerSlot, fresh->hairNo, fresh->rev, fresh->hairColor, fresh->eyeColor, fresh->megane, fresh->cosNo);
  fresh->UpdateStatusName();
  setButton();
}

}  // namespace game
