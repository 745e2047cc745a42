#pragma once
// The head accessory table: where a worn hat, band, ribbon, mask, pair of
// ears or headphones sits on its wearer, read once per process from
// assets/tables/head_accessory.json (tools/gen_props.py draws the head wear
// against the same file, so an accessory lands right through column 1,
// female, height 1; the other entries keep their tuned offsets and land
// near their bone).
//
// Rows are chosen by the accessory's whole name, letter case included; a
// name that equals no row and contains "ribbon" takes the containing row
// ("bigRibbon" has its own; "(Clone)" must be gone). A name with no row is
// not placed. Column 0 serves guards (kind 45), maids (kind 47) and every
// body of model 2 or more, column 1 every other body. Positions are metres
// in the head's (the neck's for "scarf") frame, rotations Euler degrees
// applied about z, then x, then y (engine/math/quaternion.h).
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/fields.h"
#include "engine/math/vector.h"

namespace game {

// The height term of worn and stowed head things: 0.8 x (height - 1), in
// metres, for a body of height factor `height` (1 nominal).
float headHeightTerm(float height);
// `position` with the height term of `height` added to its "x", "y" or "z"
// (any other axis name: unchanged).
eng::Vector3 withHeightTerm(eng::Vector3 position, std::string_view axis, float height);

// A female ribbon's pose on a hair style: the styles listed, and every style
// up to `upTo` when it is set.
struct HairStylePose {
  std::vector<int> styles;
  int upTo = -1000;
  eng::Vector3 position;
  eng::Vector3 rotation;

  bool fits(int hairNo) const;

  void fields(eng::FieldVisitor& v) {
    v("styles", styles);
    v("upTo", upTo);
    v("position", position);
    v("rotation", rotation);
  }
};

struct HeadAccessoryRow {
  std::vector<std::string> names;
  bool containing = false;    // also any name containing names[0]
  std::string bone = "head";  // "head" or "neck"
  eng::Vector3 position;      // female (and every wearer without a male entry)
  eng::Vector3 rotation;
  std::vector<float> malePosition;  // empty: as the female
  std::vector<float> maleRotation;  // empty: as the female
  std::vector<float> model2Position;  // empty: as every model
  std::string heightTerm;       // the axis the height term goes to; empty: none
  std::string maleHeightTerm;   // "none": no term for males; empty: as heightTerm
  float maleFactor = 0;         // a male's present scale times this, before the move; 0 none
  std::vector<float> scale;     // empty: kept
  std::vector<float> maleScale;  // empty: as scale
  bool scaleBeforeMove = false;
  std::vector<HairStylePose> byHair;  // female poses by hair style

  struct Pose {
    eng::Vector3 position;
    eng::Vector3 rotation;
  };
  // The local pose for a wearer of this sex (1 male), body model, height
  // factor and hair style.
  Pose poseFor(int sex, int model, float height, int hairNo) const;
  // The absolute local scale for a wearer of this sex; empty: none.
  const std::vector<float>& scaleFor(int sex) const;

  void fields(eng::FieldVisitor& v) {
    v("names", names);
    v("containing", containing);
    v("bone", bone);
    v("position", position);
    v("rotation", rotation);
    v("malePosition", malePosition);
    v("maleRotation", maleRotation);
    v("model2Position", model2Position);
    v("heightTerm", heightTerm);
    v("maleHeightTerm", maleHeightTerm);
    v("maleFactor", maleFactor);
    v("scale", scale);
    v("maleScale", maleScale);
    v("scaleBeforeMove", scaleBeforeMove);
    v("byHair", byHair);
  }
};

struct HeadAccessoryColumn {
  std::vector<HeadAccessoryRow> rows;

  // The row of `name` (exact rows first, then a containing one), or nullptr.
  const HeadAccessoryRow* row(std::string_view name) const;

  void fields(eng::FieldVisitor& v) { v("rows", rows); }
};

struct HeadAccessoryTable {
  std::vector<HeadAccessoryColumn> columns;

  // The column of a wearer of kind `type` and body `model`. A table read
  // without its two columns serves an empty column (nothing is placed).
  const HeadAccessoryColumn& column(int type, int model) const;

  void fields(eng::FieldVisitor& v) { v("columns", columns); }
};

const HeadAccessoryTable& headAccessoryTable();

}  // namespace game
