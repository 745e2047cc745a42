/*
 * Turns an expression and a model name into blend-shape weights on a face mesh. applyFacePreset
 * scans a constant table for the row matching both and writes that row's weights, while Normal
 * bypasses the table and zeroes a fixed range of shapes for the names isFaceModel accepts. No
 * state is kept between calls, so weights from earlier presets stay until something overwrites
 * them.
 */
#include "game/testscenes/face_presets.h"

#include <array>

#include "engine/render/skinned_mesh_renderer.h"

namespace game::testscene {
namespace {

// The default of -1 fills the slots a table row leaves out. Zero could not mark them, because 0 is
// a valid shape index that Normal writes too.
struct ShapeWeight {
  int shape = -1;  // -1: an unused slot
  float weight = 0;
};
// Unused slots: empty names and shape -1.
using Models = std::array<std::string_view, 3>;
using Weights = std::array<ShapeWeight, 5>;

struct PresetRow {
  FaceExpression expression;
  Models models;
  Weights weights;
};

// Only Normal consults this list; the other expressions match names in kPresets. A model added to
// one must be added to the other, or it could take an expression but not be cleared.
constexpr std::string_view kModels[] = {"halfup_sailor", "Katame",   "EyeGlassTightSkirt", "ZomOyaji",
                                        "CamiPink",      "Bob",      "LongPonny",          "PonnyGirl"};
// Normal clears shapes 0..32; the shapes from 33 on keep their weights.
constexpr int kNormalShapes = 33;

// The first row that fits wins, so a model should appear once per expression. Scared has no row
// for EyeGlassTightSkirt or ZomOyaji, so applyFacePreset returns false for them there.
const PresetRow kPresets[] = {
    {FaceExpression::Angry, {{"halfup_sailor", "Katame"}}, {{{15, 100}, {5, 100}, {18, 60}, {31, 50}}}},
    {FaceExpression::Angry, {{"EyeGlassTightSkirt"}}, {{{3, 100}, {5, 100}, {15, 100}, {30, 100}}}},
    {FaceExpression::Angry, {{"ZomOyaji"}}, {{{3, 100}, {44, 100}}}},
    {FaceExpression::Angry, {{"CamiPink"}}, {{{3, 100}, {6, 100}, {20, 30}}}},
    {FaceExpression::Angry, {{"Bob"}}, {{{1, 50}, {3, 100}, {22, 100}}}},
    {FaceExpression::Angry, {{"LongPonny", "PonnyGirl"}}, {{{3, 50}, {6, 100}, {20, 100}, {35, 20}, {22, 60}}}},
    {FaceExpression::Scared, {{"halfup_sailor", "Katame"}}, {{{1, 100}, {5, 100}, {18, 60}, {31, 50}}}},
    {FaceExpression::Scared, {{"LongPonny", "PonnyGirl"}}, {{{1, 100}, {6, 100}, {20, 50}, {32, 50}}}},
    {FaceExpression::Scared, {{"Bob"}}, {{{1, 50}, {6, 100}, {22, 100}}}},
    {FaceExpression::Scared, {{"CamiPink"}}, {{{1, 100}, {6, 100}, {15, 100}}}},
    {FaceExpression::Dead, {{"halfup_sailor", "Katame"}}, {{{1, 70}, {3, 50}, {5, 100}, {18, 80}, {30, 30}}}},
    {FaceExpression::Dead, {{"EyeGlassTightSkirt"}}, {{{1, 100}, {5, 50}, {18, 90}, {30, 50}}}},
    {FaceExpression::Dead, {{"ZomOyaji"}}, {{{1, 100}, {36, 30}}}},
    {FaceExpression::Dead, {{"Bob"}}, {{{1, 50}, {6, 100}, {17, 100}}}},
    {FaceExpression::Dead, {{"CamiPink"}}, {{{1, 70}, {6, 100}, {16, 100}}}},
    {FaceExpression::Dead, {{"LongPonny", "PonnyGirl"}}, {{{1, 50}, {6, 100}, {17, 100}, {20, 40}}}},
    {FaceExpression::Joy, {{"halfup_sailor", "Katame"}}, {{{2, 100}, {7, 50}, {29, 100}}}},
    {FaceExpression::Joy, {{"EyeGlassTightSkirt", "ZomOyaji"}}, {{{2, 100}}}},
    {FaceExpression::Joy, {{"Bob"}}, {{{2, 100}, {9, 100}}}},
    {FaceExpression::Joy, {{"CamiPink"}}, {{{2, 50}, {6, 50}, {9, 30}, {30, 30}, {33, 20}}}},
    {FaceExpression::Joy, {{"LongPonny", "PonnyGirl"}}, {{{2, 50}, {6, 100}, {9, 100}, {51, 100}}}},
    {FaceExpression::Sad, {{"halfup_sailor", "Katame", "EyeGlassTightSkirt"}}, {{{1, 100}, {18, 50}}}},
    {FaceExpression::Sad, {{"ZomOyaji"}}, {{{1, 100}}}},
    {FaceExpression::Sad, {{"Bob", "LongPonny", "PonnyGirl"}}, {{{1, 100}, {22, 50}}}},
    {FaceExpression::Sad, {{"CamiPink"}}, {{{1, 100}, {20, 50}}}},
};

// Skipping empty slots keeps an empty model name from matching a row that has fewer than three
// models.
bool listed(const Models& models, std::string_view model) {
  for (std::string_view m : models)
    if (!m.empty() && m == model) return true;
  return false;
}

}  // namespace

bool isFaceModel(std::string_view model) {
  for (std::string_view m : kModels)
    if (m == model) return true;
  return false;
}

bool applyFacePreset(eng::SkinnedMeshRenderer& face, FaceExpression expression, std::string_view model) {
  if (expression == FaceExpression::Normal) {
    if (!isFaceModel(model)) return false;
    for (int shape = 0; shape < kNormalShapes; ++shape) face.setBlendShapeWeight(shape, 0);
    return true;
  }
  for (const PresetRow& row : kPresets) {
    if (row.expression != expression || !listed(row.models, model)) continue;
    // Nothing is cleared first, so presets add up: on Bob, Angry and then Joy leaves shapes 1, 3
    // and 22 raised beside 2 and 9, unless Normal is applied in between.
    for (const ShapeWeight& w : row.weights)
      if (w.shape >= 0) face.setBlendShapeWeight(w.shape, w.weight);
    return true;
  }
  return false;
}

}  // namespace game::testscene
