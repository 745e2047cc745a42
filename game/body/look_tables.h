#pragma once
// The look tables, read from assets/tables/ once per process at first use.
//
//   hair_fit.json   where hair and glasses sit under the head bone: rows of
//                   styles with a local position, Euler rotation (degrees) and
//                   an optional scale (femaleBase for every body model,
//                   femaleModel23 replacing it on models 2 and 3, male by
//                   style); glasses rows 0 (megane 1-4) and 1 (megane 5)
//   costumes.json   female costumes 0-50: mesh index per body model (-1: the
//                   costume leaves the body unchanged) and the two material
//                   slots (a costume material index, -1 the face material)
#include <optional>
#include <vector>

#include "engine/data/fields.h"
#include "engine/math/vector.h"

namespace game {

struct HairFit {
  std::vector<int> styles;
  eng::Vector3 position;
  eng::Vector3 rotation;
  std::vector<float> scale;  // empty: the scale stays

  void fields(eng::FieldVisitor& v) {
    v("styles", styles);
    v("position", position);
    v("rotation", rotation);
    v("scale", scale);
  }
};

struct GlassesFit {
  eng::Vector3 position;
  eng::Vector3 rotation;
  eng::Vector3 scale{1, 1, 1};

  void fields(eng::FieldVisitor& v) {
    v("position", position);
    v("rotation", rotation);
    v("scale", scale);
  }
};

struct HairFitTables {
  std::vector<HairFit> femaleBase;
  std::vector<HairFit> femaleModel23;
  std::vector<HairFit> male;
  std::vector<GlassesFit> glassesMale;
  std::vector<GlassesFit> glassesFemale;
  std::vector<GlassesFit> glassesFemale23;

  // The row holding `style`, or nullptr.
  static const HairFit* row(const std::vector<HairFit>& rows, int style);

  void fields(eng::FieldVisitor& v) {
    v("femaleBase", femaleBase);
    v("femaleModel23", femaleModel23);
    v("male", male);
    v("glassesMale", glassesMale);
    v("glassesFemale", glassesFemale);
    v("glassesFemale23", glassesFemale23);
  }
};

struct CostumeTables {
  std::vector<int> femaleMesh0;
  std::vector<int> femaleMesh1;
  std::vector<std::vector<int>> femaleMaterials0;
  std::vector<std::vector<int>> femaleMaterials1;

  void fields(eng::FieldVisitor& v) {
    v("femaleMesh0", femaleMesh0);
    v("femaleMesh1", femaleMesh1);
    v("femaleMaterials0", femaleMaterials0);
    v("femaleMaterials1", femaleMaterials1);
  }
};

const HairFitTables& hairFitTables();
const CostumeTables& costumeTables();

}  // namespace game
