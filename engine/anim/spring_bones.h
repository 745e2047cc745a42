#pragma once
// Spring bones: hair strands, ribbons and skirt panels that swing with the
// body that carries them.
//
// SpringBoneChains is a component on a body model (the object of its
// Animator, or any object above the bones). Its data fields, settable from
// templates:
//   "chains"     one record per chain: "root" (bone name; the chain follows
//                first children from it down to a leaf, the leaf being the
//                last tip), "stiffness" (1/s^2, the pull of each tip back to
//                where its bone's pose points it; 0 lets the chain hang
//                freely), "drag" (1/s, the share of a tip's speed lost per
//                second), "gravity" (m/s^2, world space), "tipRadius" (m,
//                the size of each tip against the colliders).
//   "colliders"  spheres and capsules on named bones: "bone", "offset" (in
//                the bone's axes, scaled with it), "radius" (m) and "height"
//                (m, caps included, along the bone's up axis; a height not
//                above twice the radius makes a sphere).
//   "rate"       simulation steps per second (default 60; below 1 reads as 1).
//   "constantForce" (m/s^2, world space, default zero) on every tip.
//   "windScale"  how strongly the wind zones blow on these chains (default 1).
// Bones are looked up by exact name below the component's object (the first
// match depth-first, inactive objects included) at the first simulate call.
// A missing bone or chain root is skipped and logged once per component.
// The bones are the component's object's own descendants and must live as
// long as it does (a body model and its skeleton are made and destroyed
// whole).
//
// SpringWindZone is a component blowing along its object's forward axis at
// "strength" (m/s^2) on every tip within "radius" metres of it (0: on every
// tip everywhere). Zones on inactive objects do not blow.
//
// simulate(dt), dt in seconds: first the colliders follow their bones; then
// the chains advance from this frame's animated pose by as many fixed steps
// of 1/rate as the accumulated time holds (the rest carried over to the next
// call), or, when less than one step has accumulated, by one shorter step of
// the time held (at most 8 steps a call: the time of a longer hitch is
// dropped); then every chain bone's local rotation is written so that it
// points at its tip. A bone that the animation drives is taken as posed this
// frame; a bone nothing else writes keeps the rotation it had at the first
// call as its pose. dt not above zero changes nothing. The result depends
// only on the calls made (deterministic), and nothing is allocated after the
// first call.
//
// reset() puts every tip back on its bone's pose direction, at rest, writes
// the pose rotations back into the bones and drops the accumulated time: for
// a body that resumes after a pause or was teleported.
//
// Nothing calls simulate by itself: the game decides per body whether it
// runs. It belongs in a late step, after the pose and the IK pass
// (engine/scene/component.h orders them so). Never calling it leaves the
// bones as the pose put them.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace eng {

class ComponentRegistry;
class Transform;

struct SpringChain {
  std::string root;
  float stiffness = 40;
  float drag = 3;
  Vector3 gravity{0, -9.81f, 0};
  float tipRadius = 0.02f;

  void fields(FieldVisitor& v);
};

struct SpringCollider {
  std::string bone;
  Vector3 offset{0, 0, 0};
  float radius = 0.05f;
  float height = 0;

  void fields(FieldVisitor& v);
};

class SpringBoneChains : public Component {
 public:
  std::vector<SpringChain> chains;
  std::vector<SpringCollider> colliders;
  float rate = 60;
  Vector3 constantForce{0, 0, 0};
  float windScale = 1;

  void fields(FieldVisitor& v) override;

  void simulate(float dt);
  void reset();

  // Chain bones bound (leaves excluded): 0 before the first call.
  std::size_t boundBones() const { return bones_.size(); }

 private:
  // The chain's bones are worked out in world space from the first bone's
  // parent, read once a call, and written back once a call.
  struct Bone {
    Transform* bone = nullptr;
    Vector3 localPosition;         // the bone's own, from its parent
    Vector3 childLocal;            // the child's local position: where the bone points
    Quaternion pose;               // the local rotation taken as this frame's pose
    Quaternion written;            // the local rotation this component last wrote
    Vector3 tip;                   // world position of the child's particle
    Vector3 velocity;              // m/s
    std::uint16_t chain = 0;
    bool first = false;            // first bone of its chain
  };
  // The frame of the bone above a chain's first one, this call.
  struct ChainBase {
    Vector3 position;
    Quaternion rotation;
    float scale = 1;
  };
  struct LiveCollider {
    Transform* bone = nullptr;
    std::size_t source = 0;
    Vector3 a, b;  // segment ends in world space (equal for a sphere)
    float radius = 0;
  };

  void bind();
  void readPose();
  void refreshColliders();
  // One step of h seconds; `swing` false only places the tips on the pose.
  void step(float h, bool swing);
  void writeBones();
  Vector3 pushOut(Vector3 tip, float tipRadius) const;

  bool bound_ = false;
  bool settled_ = false;  // tips placed on their rest at least once
  float accumulated_ = 0;
  std::vector<Bone> bones_;
  std::vector<ChainBase> bases_;  // one per chain
  std::vector<LiveCollider> live_;
};

class SpringWindZone : public Component {
 public:
  float strength = 1;
  float radius = 0;

  void fields(FieldVisitor& v) override;
  void onAttach() override;
  void onDetach() override;
};

// Registers "SpringBoneChains" and "SpringWindZone" for data files.
void registerSpringBoneComponents(ComponentRegistry& registry);

}  // namespace eng
