/*
 * Runs the furnace from onFrame, where `sw` holds the pending command and `state` what the furnace
 * is doing. Door commands stay pending over many frames until slideDoors reports arrival; a burn
 * command lights the fire at once. While burning, `timer` spaces the one-second burnTick calls and
 * `burnTimer` measures the whole fire, after which burnOut resets both command and state. Nothing
 * runs until onStart has found the manager, both doors and the centre.
 */
#include "game/world/incinerator.h"

#include "engine/app/engine.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/data/fields.h"
#include "engine/render/particle_system.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/manager/main.h"

namespace game {

namespace {

constexpr int kPlayerNo = 2;

std::string countdown(float seconds) {
  std::string line = Main::English ? "Burning: remaining " : "焚烧中:剩余";
  line += eng::formatFixed(seconds, 0);
  line += Main::English ? "sec" : "秒";
  return line;
}

void setLocal(const eng::ObjectRef& o, const eng::Vector3& p) {
  if (o) o->transform().setLocalPosition(p);
}

}  // namespace

void incinerator::fields(eng::FieldVisitor& v) {
  v("doorL", doorL);
  v("doorR", doorR);
  v("sw", sw);
  v("state", state);
  v("p1", p1);
  v("p2", p2);
  v("burnTimer", burnTimer);
  v("central", central);
  v("timer", timer);
}

void incinerator::onStart() {
  eng::SceneObject* manager = gameObject().scene().find("/Main");
  if (!manager) return;
  main = manager->getComponent<Main>();
  sw = 0;
  state = 0;
  if (!doorL || !doorR || !central) {
    eng::logWarning("the incinerator misses a door or its centre and stays cold");
    return;
  }
  // The doors' placed positions are taken as closed, and the open ends are worked out from them,
  // so the scene must start with the doors shut.
  StartR = doorR->transform().localPosition();
  StartL = doorL->transform().localPosition();
  EndR = StartR - eng::Vector3{0, 0, kDoorTravel};
  EndL = StartL + eng::Vector3{0, 0, kDoorTravel};
  bound_ = main != nullptr;
}

void incinerator::setFire(bool on) {
  for (const eng::ObjectRef* fire : {&p1, &p2})
    if (auto* particles = (*fire) ? (*fire)->getComponent<eng::ParticleSystem>() : nullptr) {
      if (on) particles->play();
      else particles->stop();
    }
}

// The blend covers a share dt of what is left: at 0.7 m and a 0.02 s frame, 0.014 m, then less
// each time. It would never quite arrive, hence the snap. Only the right door is measured; the
// left has the same travel and the same blend, so it keeps pace.
bool incinerator::slideDoors(const eng::Vector3& toR, const eng::Vector3& toL, float dt) {
  eng::Transform& r = doorR->transform();
  eng::Transform& l = doorL->transform();
  r.setLocalPosition(eng::Vector3::lerp(r.localPosition(), toR, dt));
  l.setLocalPosition(eng::Vector3::lerp(l.localPosition(), toL, dt));
  if (eng::Vector3::distance(r.localPosition(), toR) >= kSnap) return false;
  setLocal(doorR, toR);
  setLocal(doorL, toL);
  return true;
}

void incinerator::burnTick() {
  Main& m = *main;
  eng::Scene& scene = gameObject().scene();
  const eng::Vector3 fire = central->transform().position();
  // The two rosters are read by the same index, so the loop stops at the shorter one and skips a
  // slot empty in either.
  for (std::size_t r = 0; r < Main::chcc.size() && r < Main::ch.size(); ++r) {
    Character* c = Main::chcc[r].get();
    if (!c || !Main::ch[r]) continue;
    // Bags are handled before the test for death, and by their own position, so a dead character's
    // bag burns too, as does one lying apart from its owner.
    if (eng::SceneObject* bag = c->myBag.get();
        bag && eng::Vector3::distance(bag->transform().position(), fire) < kFireReach) {
      scene.destroy(bag);
      c->myBag = {};
    }
    // Skipping the dead keeps a body in the fire from screaming again at each tick.
    if (c->isDead || eng::Vector3::distance(c->transform().position(), fire) >= kFireReach) continue;
    if (c->sex == 0) c->playSound(eng::gameRandom().range(0, 1) == 0 ? m.se3 : m.se4);
    else c->playSound(m.se28);
    c->noBloodkill(transform().forward(), 10, 0);
    if (c->no == kPlayerNo) {
      Main::isGameOver = true;
      m.playBGM(m.se20);
    }
  }
}

void incinerator::burnOut() {
  if (Character* player = Main::rosterCharacter(kPlayerNo)) player->showMessage("");
  // The burn command is still in `sw` during the fire; left there, it would relight the furnace in
  // this same frame.
  sw = 0;
  state = 0;
  setFire(false);
  const eng::Vector3 fire = central->transform().position();
  for (const eng::Ref<Character>& entry : Main::chcc)
    if (Character* c = entry.get();
        c && c->isDead && eng::Vector3::distance(c->transform().position(), fire) < kDisposeReach)
      c->isExit = true;
}

void incinerator::onFrame() {
  if (!bound_) return;
  const float dt = eng::engineTime().deltaTime;
  if (state == 2) {
    timer -= dt;
    if (timer <= 0) {
      timer = 1;
      burnTick();
    }
    // The fire ends on the frame after the countdown reaches zero, since this branch still shows
    // the message on the frame that crosses it.
    if (burnTimer > 0) {
      burnTimer -= dt;
      if (Character* player = Main::rosterCharacter(kPlayerNo)) player->showMessage(countdown(burnTimer));
    } else {
      burnOut();
    }
  }
  // `state` changes only when the doors have arrived, so the command is carried out again each
  // frame until then.
  if (sw == 2 && state == 0 && slideDoors(EndR, EndL, dt)) {
    sw = 0;
    state = 1;
  }
  if (sw == 1 && state == 1 && slideDoors(StartR, StartL, dt)) {
    sw = 0;
    state = 0;
  }
  if (sw == 3 && (state == 0 || state == 1)) {
    setFire(true);
    // A full second is set first, so whoever stands at the fire has that long before the first
    // tick.
    timer = 1;
    burnTimer = kBurnSeconds;
    state = 2;
  }
}

}  // namespace game
