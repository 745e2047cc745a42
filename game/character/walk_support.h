#pragma once
// What the walking and seeing code of Character shares: roster look-ups that
// never read past the lists, the engine services it queries, the hold on a
// character's navigation agent and the yaw-only turn.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace eng {
struct RaycastHit;
class Animator;
class NavMesh;
class NavMeshAgent;
class PhysicsWorld;
class SceneObject;
}  // namespace eng

namespace game {

class Character;

// Roster entries by number, as Main::rosterCharacter gives them (nullptr for a
// number outside Main::ch / Main::chcc or an empty entry). Each kind of miss
// is logged once per game (guards and zombies are numbered past the 70
// places of the saved arrays, so a caller may well ask about them); -1, the
// number of nobody, is not a miss.
Character* rosterCharacter(int no);
// Each game's manager starts its own log of misses.
void forgetRosterMisses();
eng::SceneObject* rosterObject(int no);
// Entry `no` of a per-character row of 70 (opinions and the saved arrays):
// 0 for a number outside the row, logged once.
float rosterRowValue(const std::vector<float>& row, int no);

// The current engine's services, nullptr when it has none.
eng::NavMesh* navMesh();
// `goal` moved onto the first mesh point found by ever wider searches (0.1,
// 0.4, ... 1.9 m); unchanged when the mesh is not that near.
void snapToMesh(eng::NavMesh& mesh, eng::Vector3& goal);
eng::PhysicsWorld* physicsWorld();
// The animator on the character's `anim` object and the agent on its `agent`
// object, nullptr when there is none.
eng::Animator* animatorOf(const Character& c);
eng::NavMeshAgent* agentOf(const Character& c);

// The character's navigation agent switched on (position and rotation updates
// enabled; switching on puts the body onto the mesh) for the life of the hold
// and off at its end. No agent, or a bus rider (whose walk is local to the bus
// floor, which the mesh lies below): nothing happens.
class AgentHold {
 public:
  explicit AgentHold(Character& c);
  ~AgentHold();
  AgentHold(const AgentHold&) = delete;
  AgentHold& operator=(const AgentHold&) = delete;
  bool hasAgent() const { return agent_ != nullptr; }

 private:
  eng::NavMeshAgent* agent_ = nullptr;
};

// The rotation facing from `from` towards `to` with pitch and roll dropped;
// `current` when the two points coincide.
eng::Quaternion yawFacing(const eng::Vector3& from, const eng::Vector3& to, const eng::Quaternion& current);

// One separation step (personalSpace, personalSpaceMini): the average push
// away from every roster body within `radius`, then onto the nearest mesh
// point within 1.8 m of where it leads.
void stepOutOfCrowd(Character& c, float radius);

// Up to 20 draws of center + forward x r1 + right x r2 + up x r3 (r1, r2 in
// -dis..dis, r3 in -vertical..vertical), taking the walkable mesh point within
// 3 m of the first at least dis / 2 from center; `fallback` after 20 misses.
// The agent is held on around the search.
eng::Vector3 randomReachablePoint(Character& c, eng::Vector3 center, eng::Vector3 forward, eng::Vector3 right,
                                  float dis, float vertical, eng::Vector3 fallback);

// Whether `object` is `root` or lies below it.
bool isWithin(const eng::SceneObject* object, const eng::SceneObject* root);

// The first hit of a ray that is not `self` or part of it, triggers included
// (bone colliders are triggers on the default layer, so a ray from inside a
// body meets that body first). The whole hit list is built only when the
// first hit is the caster's own.
std::optional<eng::RaycastHit> firstHitOutside(const eng::SceneObject* self, const eng::Vector3& origin,
                                               const eng::Vector3& direction, float length, std::uint32_t layers);

}  // namespace game
