#pragma once
// FigureShape: marks one drawn shape of a body figure with the part of the
// look it shows, so that a costume change can paint the figure.
//
//   "cloth"  takes the costume material of the body's mesh
//   "skin"   takes the face (skin) material
//   "eye"    takes the face material's "_EyeColor" where it has one
//   ""       keeps its own material (shoes, buttons, ribbons, props)
//
// Ice and stone cover every marked shape, own ones included; the shape's own
// material comes back when they go.
#include <string>

#include "engine/render/material.h"
#include "engine/scene/component.h"

namespace game {

class Character;

class FigureShape : public eng::Component {
 public:
  std::string role;

  void fields(eng::FieldVisitor& v) override { v("role", role); }

  // The material the template gave the shape (read at the first paint).
  eng::MaterialHandle own;
};

// Paints every marked shape of the character's body from its mesh's slots:
// `clothSlot` holds the costume, `faceSlot` the face material (-1: a body
// whose face material is its hair colour, so its skin keeps its own);
// `cover` (ice or stone), when set, goes on every shape.
void paintFigure(Character& character, int clothSlot, int faceSlot, const eng::MaterialHandle& cover);

}  // namespace game
