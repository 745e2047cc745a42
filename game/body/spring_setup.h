#pragma once
// SpringSetup: the shrine maiden's own small spring solver for the bones with
// numbered "joint" names. At its start it puts two sphere colliders on the
// model ("HeadCollider" on "3.joint_Head", "BodyCollider" on "1.joint_Torso")
// and builds the chains of the front and back hair bones and the collar
// "6.joint_eri", each following first children down to a leaf. Late in each
// frame every spring, parents before children, is swung towards its tip and
// kept out of the colliders. Missing bones are skipped quietly.
//
// The tip moves by the frame's own motion, so a frame of no time (the first
// frame, a paused clock) has nothing to move and is skipped.
#include <string>
#include <vector>

#include "engine/data/fields.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace game {

class SpringSetup : public eng::Behaviour {
 public:
  struct SpringCollider {
    eng::ObjectRef transform;  // left unset
    float radius = 0;
    eng::ObjectRef collider;   // its position is the sphere's centre

    void fields(eng::FieldVisitor& v);
  };

  struct SpringBone {
    eng::ObjectRef gg;
    std::string name;
    float radius = 0.5f;
    float stiffnessForce = 0.2f;
    float dragForce = 0.1f;
    eng::ObjectRef child;
    eng::Quaternion localRotation;
    eng::ObjectRef trs;
    eng::Vector3 currTipPos;
    eng::Vector3 prevTipPos;
    float springLength = 0;
    eng::Vector3 boneAxis{0, -1, 0};
    eng::Vector3 springForce{0, -0.001f, 0};
    float radiusVolume = 1;
    eng::ObjectRef org;

    void fields(eng::FieldVisitor& v);
    // One late-frame step of this spring against `colliders`; dt the frame time.
    void UpdateSpring(const std::vector<SpringCollider>& colliders, float dt);
  };

  float radiusVolume = 1;
  eng::Vector3 boneAxis{0, -1, 0};
  eng::Vector3 springForce{0, -0.001f, 0};
  bool debug = false;
  std::vector<SpringBone> sb;
  std::vector<SpringCollider> sc;

  void fields(eng::FieldVisitor& v) override;
  void onStart() override;
  void onLateFrame() override;

  void setupSpringCollider(const std::string& bone, const std::string& colName, eng::Vector3 pos, float radius);
  void setupSpringBone(const std::string& root, float stiffnessForce, float dragForce);
  // Exact name, the object and its active descendants, first match; none when absent.
  static eng::SceneObject* FindDeep(eng::SceneObject* self, const std::string& name);
};

}  // namespace game
