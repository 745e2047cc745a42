// The stowed item on the body, placed by the torso stow table: bags and
// weapons on the torso, a few things on the head or in the left hand.
#include <set>
#include <string>

#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/object.h"
#include "game/body/body_parts.h"
#include "game/body/head_accessory_table.h"
#include "game/body/torso_stow_table.h"
#include "game/character/character.h"
#include "game/manager/table_file.h"

namespace game {

const TorsoStowTable& torsoStowTable() {
  static const TorsoStowTable table = [] {
    const char* file = "tables/torso_stow.json";
    auto t = readTableFile<TorsoStowTable>(file);
    expectTableLength(file, "columns", t.columns, 2);
    return t;
  }();
  return table;
}

void Character::itemEquipTorso(eng::SceneObject* ob) {
  if (!ob) return;
  const std::string& name = ob->name();
  if (name == "scarf") {
    AcceEquip(ob);
    return;
  }
  if (auto* body = ob->getComponent<eng::Rigidbody>()) body->setKinematic(true);
  eng::SceneObject* torso = playerTorso.get();
  if (!torso) return;
  eng::Transform& t = ob->transform();
  t.setParent(&torso->transform(), true);

  const HandAttachRow& row = torsoStowTable().column(model).row(name);
  if (sex == 1 && row.maleFactor > 0) t.setLocalScale(t.localScale() * row.maleFactor);
  if (row.bone != "torso") {
    if (eng::SceneObject* bone = carrierBone(*this, row.bone)) {
      t.setParent(&bone->transform(), true);
    } else {
      // The binding leaves head and hands bound with the torso; a body that
      // lost one keeps the item on its back rather than nowhere.
      static std::set<std::string> told;
      if (told.insert(row.bone + name).second) {
        std::string line = "itemEquipTorso: ";
        line += gameObject().name() + " has no " + row.bone + " bone for \"" + name + "\"; it stays on the torso";
        eng::logWarning(line);
      }
      return;
    }
  }
  t.setLocalPosition(withHeightTerm(row.positionFor(sex), row.heightTerm, height));
  t.setLocalRotation(eng::Quaternion::euler(row.rotation));
  if (row.scale.size() == 3) t.setLocalScale({row.scale[0], row.scale[1], row.scale[2]});
  if (name == "Anbumask" || name == "Anbumask2") UpdateStatusName();
}

}  // namespace game
