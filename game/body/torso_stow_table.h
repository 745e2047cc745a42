#pragma once
// The torso stow table: where a stowed item sits on its carrier, read once
// per process from assets/tables/torso_stow.json, in the shape of the hand
// attach table (game/body/hand_attach_table.h): rows by whole name, column 0
// for every body but models 2 and 3, a default row (the left hand) for a
// name its column lacks. Bones are "torso", "head" or "leftHand"; a row may
// add a height term, a male scale factor and an absolute scale set after
// the move. tools/gen_props.py draws the stowed-only items against column 0.
#include <vector>

#include "engine/data/fields.h"
#include "game/body/hand_attach_table.h"

namespace game {

struct TorsoStowTable {
  std::vector<HandAttachColumn> columns;

  const HandAttachColumn& column(int model) const { return attachColumnFor(columns, model); }

  void fields(eng::FieldVisitor& v) { v("columns", columns); }
};

const TorsoStowTable& torsoStowTable();

}  // namespace game
