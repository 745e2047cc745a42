// Wearing an accessory on the head (the scarf on the neck) by the head
// accessory table.
#include <set>
#include <string>

#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/object.h"
#include "game/body/head_accessory_table.h"
#include "game/character/character.h"

namespace game {
namespace {

eng::Vector3 vectorOf(const std::vector<float>& v) { return {v[0], v[1], v[2]}; }

}  // namespace

void Character::AcceEquip(eng::SceneObject* ob) {
  eng::logMessage("no=" + std::to_string(no));
  if (!ob) return;
  // Done before the row lookup, so an item that has no row is made kinematic too, though it is not
  // moved.
  if (auto* body = ob->getComponent<eng::Rigidbody>()) body->setKinematic(true);
  const std::string& name = ob->name();
  const HeadAccessoryRow* row = headAccessoryTable().column(type, model).row(name);
  if (!row) return;
  eng::SceneObject* bone = row->bone == "neck" ? playerNeck.get() : playerHead.get();
  if (!bone) {
    // The key joins bone and item name, so each pair is reported once per process.
    static std::set<std::string> told;
    if (told.insert(row->bone + name).second) {
      std::string line = "AcceEquip: ";
      line += gameObject().name() + " has no " + row->bone + " bone for \"" + name + "\"; it stays where it is";
      eng::logWarning(line);
    }
    return;
  }
  eng::Transform& t = ob->transform();
  // Column 1 alone has male factors; they grow the present scale at every wear.
  if (sex == 1 && row->maleFactor > 0) t.setLocalScale(t.localScale() * row->maleFactor);
  const std::vector<float>& scale = row->scaleFor(sex);
  // The move keeps the world pose, so the order decides what the scale means. For an unparented
  // item, a bone scaled by 2 and a row scale of 0.5, scaling first leaves a world size of 0.5,
  // while scaling afterwards gives 1.
  if (row->scaleBeforeMove && scale.size() == 3) t.setLocalScale(vectorOf(scale));
  t.setParent(&bone->transform(), true);
  if (!row->scaleBeforeMove && scale.size() == 3) t.setLocalScale(vectorOf(scale));
  const HeadAccessoryRow::Pose pose = row->poseFor(sex, model, height, hairNo);
  // The pose is in the bone's frame, so it can only be set once the bone is the parent.
  t.setLocalPosition(pose.position);
  t.setLocalRotation(eng::Quaternion::euler(pose.rotation));
  // Reached only after the cap was really placed; a missing row or bone leaves magicLevel
  // unchanged.
  if (name == "witchCap") magicLevel = 1.5f;
}

}  // namespace game
