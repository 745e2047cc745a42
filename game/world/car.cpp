#include "game/world/car.h"

#include <string>

#include "engine/app/engine.h"
#include "engine/core/format.h"
#include "engine/core/random.h"
#include "engine/data/fields.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/body_roots.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"

namespace game {

namespace {

constexpr float kTickSeconds = 0.1f;
constexpr float kMinCruise = 8;
constexpr float kMaxCruise = 12;
constexpr float kSlowReach = 1.5f;   // within it the car slows down
constexpr float kSlowSpeed = 5;
constexpr float kTurnReach = 0.6f;   // within it the car takes its next point
constexpr int kMaxDraws = 100;
constexpr float kBrakeFall = 0.9f;
constexpr float kBrakeRise = 1.1f;
constexpr float kMinBrake = 0.1f;
constexpr float kAheadDot = 0.5f;
constexpr float kPushShare = 0.2f;
constexpr float kSmokeSeconds = 20;
constexpr float kExplosionScale = 5;
constexpr float kExplosionSeconds = 6;
constexpr float kFlameSeconds = 30;

bool isVehicle(std::string_view root, std::string_view own) {
  return root == "Tram" || root == "bus" || own == "Car" || own == "Car2";
}

// An effect template made a child of the car at a local point, gone after
// `seconds`; nullptr when the template is missing (the scene logs it).
eng::SceneObject* effectOn(eng::Transform& car, const char* effect, const eng::Vector3& local, float seconds) {
  eng::Scene& scene = car.gameObject().scene();
  eng::SceneObject* made = scene.instantiate(effect, &car);
  if (!made) return nullptr;
  made->setName(withoutClone(made->name()));
  made->transform().setLocalPosition(local);
  scene.destroy(made, seconds);
  return made;
}

}  // namespace

void Car::fields(eng::FieldVisitor& v) {
  v("rb", rb);
  v("main", main);
  v("timer", timer);
  v("cross", cross);
  v("speed", speed);
  v("brake", brake);
  v("next", next);
  v("old", old);
  v("cars", cars);
  v("carMax", carMax);
  v("stopFlag", stopFlag);
  v("hp", hp);
  v("offset", offset);
  v("flagSmoke", flagSmoke);
}

void Car::onStart() {
  eng::Scene& scene = gameObject().scene();
  eng::SceneObject* manager = scene.find("/Main");
  eng::SceneObject* traffic = scene.find("/CarAI");
  main = manager ? manager->getComponent<Main>() : nullptr;
  cars = traffic ? traffic->getComponent<CarAI>() : nullptr;
  if (!main || !cars || !cars->routeReady()) return;
  carMax = main->env1.cars;
  eng::Random& random = cars->random;
  next = random.range(0, static_cast<int>(cars->pt.size()) - 1);
  transform().setPosition(cars->point(next)->transform().position());
  speed = random.range(kMinCruise, kMaxCruise);
  // The first way on: any successor of the start point will do.
  old = -1;
  chooseNext();
  rb = gameObject().getComponent<eng::Rigidbody>();
  bound_ = true;
}

bool Car::chooseNext() {
  eng::Random& random = cars->random;
  for (int draw = 0; draw < kMaxDraws; ++draw) {
    const int successor = cross[static_cast<std::size_t>(CarAI::kSlotsPerPoint * next + random.range(0, 2))];
    if (successor == -1 || successor == old) continue;
    old = next;
    next = successor;
    return true;
  }
  return false;
}

void Car::onFrame() {
  if (!bound_ || hp <= 0) return;
  CarAI* traffic = cars.get();
  eng::SceneObject* target = traffic ? traffic->point(next) : nullptr;
  if (!target) return;
  const float dt = eng::engineTime().deltaTime;
  eng::Transform& self = transform();

  if (timer > 0) timer -= dt;
  if (timer <= 0) {
    stopFlag = false;
    const float d = eng::Vector3::distance(self.position(), target->transform().position());
    if (d < kSlowReach) speed = kSlowSpeed;
    if (d < kTurnReach) {
      speed = traffic->random.range(kMinCruise, kMaxCruise);
      if (chooseNext()) target = traffic->point(next);
      if (!target) return;
    }
    timer = kTickSeconds;
  }

  brake *= stopFlag ? kBrakeFall : kBrakeRise;
  if (brake >= 1) brake = 1;
  if (brake <= kMinBrake) {
    brake = kMinBrake;
    return;
  }

  const eng::Vector3 toTarget = target->transform().position() - self.position();
  const eng::Vector3 direction = toTarget.normalized();
  // Standing on the point itself there is no way to face: hold still a frame.
  if (direction == eng::Vector3::zero()) return;
  const float heading = eng::Quaternion::lookRotation(toTarget).eulerAngles().y;
  self.setPositionAndRotation(self.position() + direction * (dt * speed * Main::speed2 * Main::speed4 * brake),
                              eng::Quaternion::euler(0, heading, 0));
}

void Car::stopFor(float seconds) {
  stopFlag = true;
  timer = seconds;
}

void Car::onTriggerEnter(eng::Collider& other) {
  if (!bound_ || hp <= 0 || stopFlag) return;
  eng::SceneObject& touching = other.gameObject();
  eng::SceneObject& root = touching.transform().root().gameObject();
  const std::string& rootName = root.name();
  eng::Transform& self = transform();
  if (isVehicle(rootName, touching.name())) {
    if (eng::Vector3::dot(self.forward(), touching.transform().position() - self.position()) > kAheadDot)
      stopFor(kVehicleStopSeconds);
  } else if (isOtherBodyRoot(rootName)) {
    stopFor(kBodyStopSeconds);
  } else if (isPlayerBodyRoot(rootName)) {
    Character* body = root.getComponent<Character>();
    if (body && !body->isBus)
      body->getDamage2(-1, rootName, touching.transform().position(), self.forward(), kRunOverPush, kRunOverDamage);
  }
}

void Car::push(eng::Vector3 fw, float pow) {
  if (eng::Rigidbody* body = rb.get())
    body->addForce(fw * pow * kPushShare + eng::Vector3::up() * pow * kPushShare, eng::ForceMode::Impulse);
}

void Car::fire(eng::Vector3 fw, float pow) {
  if (hp <= 0) {
    push(fw, pow);
    return;
  }
  hp -= pow;
  std::string text = "-";
  text += eng::formatFloat(pow);
  if (Main* m = main.get()) m->pointText(text, eng::Color::yellow(), transform().position() + offset);
  push(fw, pow);
  if (hp <= kSmokeHp && !flagSmoke) {
    flagSmoke = true;
    effectOn(transform(), "Smoke", offset, kSmokeSeconds);
  }
  if (hp <= 0) explode();
}

void Car::explode() {
  if (eng::SceneObject* blast = effectOn(transform(), "Explosion", offset, kExplosionSeconds))
    blast->transform().setLocalScale({kExplosionScale, kExplosionScale, kExplosionScale});
  effectOn(transform(), "Eff_Fire_Fix", offset, kFlameSeconds);
  if (Main* m = main.get()) m->playSound(m->se34);
}

}  // namespace game
