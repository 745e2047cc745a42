#pragma once
// Sprite-sheet animations: they move the main texture's offset of their
// renderer's own material over a sheet of _uvTieX columns by _uvTieY rows,
// one frame per tick of a clock running _fps ticks a second since the scene
// loaded. Frames run left to right, top row first. Without a renderer on its
// object, a sheet switches itself off.
//
// AnimatedTextureUVs loops over every frame. AnimatedTiledTexture waits
// mWaitBeforeStart seconds, shows every frame once and then loops from
// mLoopStartFrame (all frames, with "mLoopStartFrame error!!" logged, when the
// sheet has no such frame).
#include "engine/data/fields.h"
#include "engine/math/vector.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace game {

class AnimatedTextureUVs : public eng::Behaviour {
 public:
  int _uvTieX = 1;
  int _uvTieY = 1;
  int _fps = 10;
  eng::Vector2 _size;  // one frame's share of the sheet
  eng::Ref<eng::Renderer> _myRenderer;
  int _lastIndex = -1;

  void fields(eng::FieldVisitor& v) override;
  void onStart() override;
  void onFrame() override;
};

class AnimatedTiledTexture : public eng::Behaviour {
 public:
  int _uvTieX = 1;
  int _uvTieY = 1;
  int _fps = 10;
  float mWaitBeforeStart = 0;  // seconds
  int mLoopStartFrame = 3;
  float mStartWait = 0;  // seconds left before starting
  int iX = 0;
  int iY = 1;
  int mMaxFrames = 0;
  int mFrameCntr = 0;  // the next frame
  eng::Vector2 _size;
  eng::Ref<eng::Renderer> _myRenderer;
  int mLastCntr = -1;

  void fields(eng::FieldVisitor& v) override;
  void onStart() override;
  void onFrame() override;
};

// The clock tick of a sprite sheet: whole seconds since the scene loaded
// times `fps`, modulo `frames`.
int sheetClockIndex(int fps, int frames);

}  // namespace game
