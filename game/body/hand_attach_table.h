#pragma once
// The hand attach table: where a held item sits on its holder, read once per
// process from assets/tables/hand_attach.json (tools/gen_props.py draws the
// carried items against the same file, so an item lands right only through
// its row).
//
// Rows are chosen by the item's whole name, letter case included ("Bat2"
// shares "Bat"'s row, "bag2" is not "bag", "(Clone)" must be gone). Column 0
// serves every body whose model is neither 2 nor 3, column 1 those two; a
// name its column lacks takes that column's default row. Positions are
// metres in the bone's frame, rotations Euler degrees applied about z, then
// x, then y (engine/math/quaternion.h). The tray and the cart are held in
// both hands on the holder's own object and point the hand targets at their
// grips; they are the same on every body.
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/fields.h"
#include "engine/math/vector.h"

namespace game {

struct HandAttachPose {
  eng::Vector3 position;
  eng::Vector3 rotation;

  void fields(eng::FieldVisitor& v) {
    v("position", position);
    v("rotation", rotation);
  }
};

struct HandAttachRow {
  std::vector<std::string> names;
  std::string bone;  // "rightHand", "leftHand", "head" or "torso"
  eng::Vector3 position;
  eng::Vector3 rotation;
  std::vector<float> malePosition;  // empty: males sit as females do
  std::vector<float> scale;         // empty: the item keeps its world size
  // Stowed rows only (torso_stow_table.h): the axis the height term goes to
  // (empty: none), and a factor a male carrier's present scale is multiplied
  // by before the move (0: none).
  std::string heightTerm;
  float maleFactor = 0;

  // The position for a holder of `sex` (1 male).
  eng::Vector3 positionFor(int sex) const;

  void fields(eng::FieldVisitor& v) {
    v("names", names);
    v("bone", bone);
    v("position", position);
    v("rotation", rotation);
    v("malePosition", malePosition);
    v("scale", scale);
    v("heightTerm", heightTerm);
    v("maleFactor", maleFactor);
  }
};

struct HandAttachColumn {
  std::vector<HandAttachRow> rows;
  HandAttachRow fallback;  // the column's default row

  // The row named `name`, else the default row.
  const HandAttachRow& row(std::string_view name) const;

  void fields(eng::FieldVisitor& v) {
    v("rows", rows);
    v("default", fallback);
  }
};

struct TrayAttach {
  eng::Vector3 position;
  eng::Vector3 rotation;
  HandAttachPose rightGrip;
  HandAttachPose leftGrip;

  void fields(eng::FieldVisitor& v) {
    v("position", position);
    v("rotation", rotation);
    v("rightGrip", rightGrip);
    v("leftGrip", leftGrip);
  }
};

struct CartAttach {
  eng::Vector3 position;  // no local rotation
  eng::Vector3 rightGrip;
  eng::Vector3 leftGrip;

  void fields(eng::FieldVisitor& v) {
    v("position", position);
    v("rightGrip", rightGrip);
    v("leftGrip", leftGrip);
  }
};

struct HandAttachTable {
  TrayAttach tray;
  CartAttach cart;
  std::vector<HandAttachColumn> columns;

  // The column of a body of `model`: 1 for models 2 and 3, else 0. A table
  // read without its two columns serves an empty column (default rows at
  // the bone's origin).
  const HandAttachColumn& column(int model) const;

  void fields(eng::FieldVisitor& v) {
    v("tray", tray);
    v("cart", cart);
    v("columns", columns);
  }
};

const HandAttachTable& handAttachTable();

// The column of a body of `model` in a two-column attach table: 1 for
// models 2 and 3, else 0; an empty column (default row at the right hand's
// origin) when the table lacks it.
const HandAttachColumn& attachColumnFor(const std::vector<HandAttachColumn>& columns, int model);

}  // namespace game
