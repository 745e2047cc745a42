/*
 * Trails a character with a camera that hangs off a pivot object called Target. Each frame the
 * sticks turn the pivot, the pivot's axes give an offset, and the camera eases towards the pivot
 * plus that offset scaled by focus. Focus shrinks while something blocks the view and grows back
 * when it is clear; alpha, shared by these steps, sets how fast. The character must be adopted
 * before any of this runs, and the offset has to be computed after the sticks have turned the
 * pivot.
 */
#include "game/player/fps_camera.h"

#include <algorithm>
#include <functional>

#include "engine/app/engine.h"
#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/manager/main.h"
#include "game/player/joystick.h"

namespace game {

namespace {

constexpr eng::Vector3 kTitlePosition{-70.75f, 1.61f, 22.95f};
constexpr std::uint32_t kViewLayers = 1;  // layer mask 1: the default layer

float frameTime() { return eng::Engine::current().time().deltaTime; }

// Counts the object itself, so a leaf gives 1; used for the log line of FindDeep.
int hierarchySize(const eng::Transform& t) {
  int count = 1;
  for (const eng::Transform* child : t.children()) count += hierarchySize(*child);
  return count;
}

// Depth first, parent before children. An inactive object hides its whole subtree, and part of a
// name is enough, so the first object containing the text wins.
eng::SceneObject* firstActiveNamed(eng::SceneObject& o, const std::string& name) {
  if (!o.activeInHierarchy()) return nullptr;
  if (o.name().find(name) != std::string::npos) return &o;
  for (eng::Transform* child : o.transform().children())
    if (eng::SceneObject* found = firstActiveNamed(child->gameObject(), name)) return found;
  return nullptr;
}

}  // namespace

// onFrame overwrites the three camera distances while it follows someone, so values set here shape
// only the starting offset.
void FPScamera::fields(eng::FieldVisitor& v) {
  v("targetNo", targetNo);
  v("cameraY", cameraY);
  v("cameraZ", cameraZ);
  v("cameraX", cameraX);
  v("speed", speed);
  v("speed2", speed2);
}

eng::SceneObject* FPScamera::FindDeep(eng::SceneObject& self, const std::string& name) {
  std::string line = "finddeep ";
  line += std::to_string(hierarchySize(self.transform()));
  eng::logMessage(line);
  return firstActiveNamed(self, name);
}

// Uses the pivot's own axes: 4 for Z and -0.4 for Y put the camera 4 behind and 0.4 below the
// pivot.
void FPScamera::computeOffset() {
  const eng::Transform& pivot = target->transform();
  offset = -pivot.forward() * cameraZ + pivot.up() * cameraY + pivot.right() * cameraX;
}

void FPScamera::onStart() {
  eng::Scene& scene = gameObject().scene();
  target = scene.find("Target");
  // With a Main in the scene the character is picked later in onFrame by targetNo; without one a
  // fixed ragdoll is looked up by name.
  if (eng::SceneObject* manager = scene.find("Main")) {
    main = manager->getComponent<Main>();
  } else {
    targetChara = scene.find("f02_h_ragdoll");
    if (targetChara) Head = FindDeep(*targetChara, "Head");
    std::string line = "FPScamera head: ";
    line += Head ? Head->name() : "none";
    eng::logMessage(line);
  }
  if (!target) {
    eng::logWarning("FPScamera: no Target to follow; the camera stays put");
    return;
  }
  computeOffset();
  eng::Transform& pivot = target->transform();
  transform().setPositionAndRotation(pivot.position() + offset, pivot.rotation());
  // Matches the pitch of 10 set next: onFrame applies rotationY negated, so the first stick
  // movement continues without a jump.
  rotationY = -10;
  pivot.setLocalEulerAngles({10, pivot.localEulerAngles().y, 0});
  if (Main::isTopMenu && main) transform().setPositionAndRotation(kTitlePosition, eng::Quaternion::euler(10, 110, 0));
}

// The followed body's own colliders (its capsule, its bones) never block the
// view of it.
bool FPScamera::viewBlocked() const {
  eng::PhysicsWorld* physics = physicsWorld();
  if (!physics) return false;
  const eng::Vector3 from = target->transform().position();
  const eng::Vector3 to = transform().position();
  const eng::Vector3 line = to - from;
  const float length = line.magnitude();
  if (length <= 0) return false;
  auto blockedAlong = [&](const eng::Vector3& start, const eng::Vector3& direction) {
    for (const eng::RaycastHit& hit : physics->raycastAll(start, direction, length, kViewLayers))
      if (!isWithin(hit.object.get(), targetChara.get())) return true;
    return false;
  };
  // Casts from both ends, and an obstacle found from either one counts.
  return blockedAlong(from, line) || blockedAlong(to, -line);
}

void FPScamera::onFrame() {
  if (!target || (main && Main::isTopMenu)) return;
  Main* m = main.get();
  // Adopting a character uses up the frame. While targetNo is out of range or its slot is empty,
  // the camera waits and tries again next frame.
  if (!targetChara) {
    if (targetNo >= 0 && targetNo < static_cast<int>(Main::ch.size())) {
      const auto no = static_cast<std::size_t>(targetNo);
      targetChara = Main::ch[no].get();
      targetCharaCC = no < Main::chcc.size() ? Main::chcc[no].get() : nullptr;
      if (eng::SceneObject* body = targetChara.get()) Head = FindDeep(*body, "Head");
    }
    return;
  }
  eng::Input& in = eng::input();
  const float dt = frameTime();
  eng::Transform& pivot = target->transform();
  const eng::Transform& body = targetChara->transform();

  ax = m ? m->joystickLx() : in.getAxis("Horizontal");
  ay = m ? m->joystickLy() : in.getAxis("Vertical");

  cameraX = 0;
  if (Main::isGunUse) {
    cameraY = 0.1f;
    cameraZ = 2;
    cameraX = 0.5f;
    if (ax != 0 || ay != 0) {
      // Every input that speeds up the camera triples alpha, and each frame ends by taking 8
      // percent off. Holding the right stick alone lifts it from 0.001 to its limit of 1 in seven
      // frames; after release it halves in about nine.
      alpha *= 3;
      cameraY = 0.1f;
      cameraZ = 1.6f;
    }
  } else {
    cameraY = -0.4f;
    cameraZ = 4;
    cameraX = 0;
  }

  if (m) {
    ax2 = m->joystickRx();
    ay2 = m->joystickRy();
    eng::SceneObject* stickObject = m->_joystickR.get();
    if (auto* stick = stickObject ? stickObject->getComponent<JoystickR>() : nullptr) {
      // The on-screen stick fills in only an axis that the pad leaves at 0.
      if (ax2 == 0) ax2 = stick->Position().x;
      if (ay2 == 0) ay2 = stick->Position().y;
    }
  } else {
    ax2 = in.getAxis("Horizontal2");
    ay2 = in.getAxis("Vertical2");
  }

  if (ax2 != 0 || ay2 != 0) {
    freeTimer = kIdleSeconds;
    alpha *= 3;
    pivot.rotate(eng::Vector3(0, ax2 * (Main::isGunUse ? 2.5f : 4.0f), 0));
    // The limits apply before the sign is flipped, so the pivot's pitch runs from 60 to -30.
    rotationY = std::clamp(rotationY + ay2, -60.0f, 30.0f);
    pivot.setLocalEulerAngles({-rotationY, pivot.localEulerAngles().y, 0});
  }

  computeOffset();
  alpha = std::clamp(alpha, 0.001f, 1.0f);
  freeTimer -= dt;

  const bool blocked = viewBlocked();
  Character* followed = targetCharaCC.get();
  if (!m) {
    focus += blocked ? -alpha * 0.1f : alpha * 0.1f;
  } else if (!blocked || (followed && followed->inPool)) {
    focus += alpha * 0.1f;
    // Idle means both sticks at rest and the free timer run out; the pivot then drifts to one side
    // of the body, chosen by cameraSw. After arrival it drifts only on autopilot, to the opposite
    // side.
    const bool idle = freeTimer <= 0 && ax == 0 && ay == 0 && ax2 == 0 && ay2 == 0;
    const bool arrived = followed && followed->isGoal;
    if (idle && !arrived) {
      const float swing = cameraSw == 1 ? kIdleSwing : -kIdleSwing;
      pivot.setRotation(eng::Quaternion::lerp(pivot.rotation(), body.rotation() * eng::Quaternion::euler(0, swing, 0), dt));
    } else if (idle && Main::Auto && arrived) {
      const float swing = cameraSw == 1 ? -kAutopilotSwing : kAutopilotSwing;
      pivot.setRotation(eng::Quaternion::lerp(pivot.rotation(), body.rotation() * eng::Quaternion::euler(0, swing, 0), dt));
    }
  } else {
    // Blocked frames add up even with clear ones between them; at the limit the count restarts and
    // cameraSw flips between 0 and 1.
    ++NGcount;
    focus -= alpha * 0.1f;
    if (NGcount > kBlockedFramesPerSwitch - 1) {
      NGcount = 0;
      cameraSw = 1 - cameraSw;
    }
  }

  alpha *= 0.92f;
  // Keeps at least a fifth of the offset: a distance of 4 shrinks to 0.8 at the closest.
  focus = std::clamp(focus, 0.2f, 1.0f);

  if (eng::SceneObject* head = Head.get()) pivot.setPosition(head->transform().position() + eng::Vector3::up() * 0.05f);
  if (ax != 0 || ay != 0)
    pivot.setRotation(eng::Quaternion::lerp(pivot.rotation(), body.rotation() * eng::Quaternion::euler(0, -15, 0), dt * speed2));

  // Capped at 1 so that a long frame lands on the goal: 0.1 seconds at speed 20 would give 2. The
  // offset predates this frame's idle and walking turns, which therefore reach the position one
  // frame later.
  const float follow = std::min(1.0f, dt * speed);
  transform().setPositionAndRotation(eng::Vector3::lerp(transform().position(), pivot.position() + offset * focus, follow),
                                     eng::Quaternion::lerp(transform().rotation(), pivot.rotation(), follow));
}

// Touching a head pushes the camera back out, in proportion to alpha; the name must match exactly
// here. The four callbacks below all end in this method, on contact and while it lasts.
void FPScamera::touched(const eng::SceneObject& other) {
  if (other.name() == "Head") focus += alpha * 0.2f;
}

void FPScamera::onTriggerEnter(eng::Collider& other) { touched(other.gameObject()); }
void FPScamera::onTriggerStay(eng::Collider& other) { touched(other.gameObject()); }
void FPScamera::onCollisionEnter(const eng::Collision& collision) {
  if (collision.gameObject) touched(*collision.gameObject);
}
void FPScamera::onCollisionStay(const eng::Collision& collision) {
  if (collision.gameObject) touched(*collision.gameObject);
}

}  // namespace game
