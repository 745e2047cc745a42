#pragma once
// The expression presets of the test character: blend-shape weights by shape
// index, chosen by the exact name of the model (the face meshes of the models
// number their shapes differently).
#include <string_view>

namespace eng {
class SkinnedMeshRenderer;
}

namespace game::testscene {

enum class FaceExpression { Normal, Angry, Scared, Dead, Joy, Sad };

// Whether `model` is one of the models the presets know.
bool isFaceModel(std::string_view model);

// Sets the preset's weights on `face`, in the preset's order, leaving every
// other shape as it is; Normal clears shapes 0..32 on any known model. False,
// with nothing changed, for a model the preset has no row for.
bool applyFacePreset(eng::SkinnedMeshRenderer& face, FaceExpression expression, std::string_view model);

}  // namespace game::testscene
