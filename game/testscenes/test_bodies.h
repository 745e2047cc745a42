#pragma once
// What the test behaviours share about bodies: a search of a whole hierarchy
// (inactive objects included) and the ragdoll switch of one bone.
#include <string_view>

namespace eng {
class SceneObject;
}

namespace game::testscene {

// The first object of `root`'s hierarchy, root first, depth-first with
// siblings in order, inactive objects included, whose name contains `part`
// (or equals it when `exact`); nullptr when there is none.
eng::SceneObject* findInHierarchy(eng::SceneObject& root, std::string_view name, bool exact);

// One bone of the switch between animated and limp form: its rigid body
// kinematic = `kinematic` (and, when `drag` is given, that drag); the box
// collider of a core bone ("Hips", "Spine"), or the capsule and sphere
// colliders of a limb, triggers = `trigger`. A missing bone or component is
// skipped.
enum class RagdollBone { Core, Limb };
void switchRagdollBone(eng::SceneObject* bone, RagdollBone kind, bool kinematic, bool trigger, const float* drag);

// The limbs the switch visits after "Hips" and "Spine", in its order; the last
// two are the right arm, which some callers look up apart from the others.
inline constexpr std::string_view kRagdollLimbs[] = {"Head",     "LeftUpLeg", "LeftLeg", "LeftFoot",
                                                     "RightUpLeg", "RightLeg", "RightFoot", "LeftArm",
                                                     "LeftForeArm", "RightArm", "RightForeArm"};
inline constexpr int kRagdollLimbsBeforeRightArm = 9;

}  // namespace game::testscene
