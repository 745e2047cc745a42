/*
 * Chooses the column, row, pose and scale of a worn accessory from a table loaded once on first
 * use. The wearer's kind and model pick the column, the item's name picks the row, and the row
 * then resolves its optional entries for that wearer. Lookups that find no row return nullptr,
 * which callers must check.
 */
#include "game/body/head_accessory_table.h"

#include <algorithm>

#include "game/character/character.h"
#include "game/manager/table_file.h"

namespace game {
namespace {

eng::Vector3 vectorOr(const std::vector<float>& v, eng::Vector3 fallback) {
  return v.size() == 3 ? eng::Vector3{v[0], v[1], v[2]} : fallback;
}

}  // namespace

// Nominal height adds nothing: 1.1 gives 0.08 and 0.9 gives -0.08.
float headHeightTerm(float height) { return 0.8f * (height - 1); }

eng::Vector3 withHeightTerm(eng::Vector3 position, std::string_view axis, float height) {
  const float h = headHeightTerm(height);
  if (axis == "x") position.x += h;
  if (axis == "y") position.y += h;
  if (axis == "z") position.z += h;
  return position;
}

bool HairStylePose::fits(int hairNo) const {
  // The default `upTo` of -1000 lies below the usual style numbers, so an entry without it matches
  // by its list alone.
  return hairNo <= upTo || std::find(styles.begin(), styles.end(), hairNo) != styles.end();
}

HeadAccessoryRow::Pose HeadAccessoryRow::poseFor(int sex, int model, float height, int hairNo) const {
  const bool male = sex == 1;
  Pose pose{position, rotation};
  // Later entries win: a male position replaces the model 2 one, and so does a matching hair style
  // for a female.
  if (model == 2) pose.position = vectorOr(model2Position, pose.position);
  if (male) {
    pose.position = vectorOr(malePosition, pose.position);
    pose.rotation = vectorOr(maleRotation, pose.rotation);
  } else {
    // The first fitting style is used, so the order of `byHair` matters where entries overlap.
    for (const HairStylePose& style : byHair)
      if (style.fits(hairNo)) {
        pose = {style.position, style.rotation};
        break;
      }
  }
  // A male axis of "none" is not empty, so it is chosen here and then matches no axis, which
  // leaves the position unchanged.
  const std::string& axis = male && !maleHeightTerm.empty() ? maleHeightTerm : heightTerm;
  // Added last, so that it also applies to a pose replaced above.
  pose.position = withHeightTerm(pose.position, axis, height);
  return pose;
}

const std::vector<float>& HeadAccessoryRow::scaleFor(int sex) const {
  return sex == 1 && !maleScale.empty() ? maleScale : scale;
}

const HeadAccessoryRow* HeadAccessoryColumn::row(std::string_view name) const {
  for (const HeadAccessoryRow& r : rows)
    if (std::find(r.names.begin(), r.names.end(), name) != r.names.end()) return &r;
  // A second pass, so that an exact name in a later row still beats a containing row that stands
  // earlier.
  for (const HeadAccessoryRow& r : rows)
    if (r.containing && !r.names.empty() && name.find(r.names.front()) != std::string_view::npos) return &r;
  return nullptr;
}

const HeadAccessoryColumn& HeadAccessoryTable::column(int type, int model) const {
  static const HeadAccessoryColumn empty;
  const bool firstColumn = type == static_cast<int>(CharacterType::guard) ||
                           type == static_cast<int>(CharacterType::maid) || model >= 2;
  const std::size_t index = firstColumn ? 0 : 1;
  return index < columns.size() ? columns[index] : empty;
}

const HeadAccessoryTable& headAccessoryTable() {
  static const HeadAccessoryTable table = [] {
    const char* file = "tables/head_accessory.json";
    auto t = readTableFile<HeadAccessoryTable>(file);
    expectTableLength(file, "columns", t.columns, 2);
    return t;
  }();
  return table;
}

}  // namespace game
