/*
 * Animates sprite sheets by moving a texture offset, timed by one clock that both classes read.
 * AnimatedTextureUVs shows the frame the clock index names, while AnimatedTiledTexture takes a
 * change of index only as a signal and counts frames itself. onStart has to run before onFrame,
 * since it clamps the tile counts and sets the frame size used there.
 */
#include "game/world/animated_texture_uvs.h"

#include <algorithm>
#include <cmath>

#include "engine/app/engine.h"
#include "engine/core/log.h"
#include "engine/scene/object.h"

namespace game {

int sheetClockIndex(int fps, int frames) {
  const eng::Time& t = eng::engineTime();
  // At 10 ticks a second, 2.35 s after loading is tick 23, which on an 8-frame sheet gives index
  // 7.
  const auto ticks = static_cast<long long>(std::floor((t.time - t.sceneLoadTime) * fps));
  return frames > 0 ? static_cast<int>(ticks % frames) : 0;
}

void AnimatedTextureUVs::fields(eng::FieldVisitor& v) {
  v("_uvTieX", _uvTieX);
  v("_uvTieY", _uvTieY);
  v("_fps", _fps);
}

void AnimatedTextureUVs::onStart() {
  _uvTieX = std::max(1, _uvTieX);
  _uvTieY = std::max(1, _uvTieY);
  _size = {1.0f / static_cast<float>(_uvTieX), 1.0f / static_cast<float>(_uvTieY)};
  _myRenderer = gameObject().getComponent<eng::Renderer>();
  if (!_myRenderer) setEnabled(false);
}

void AnimatedTextureUVs::onFrame() {
  eng::Renderer* renderer = _myRenderer.get();
  if (!renderer) return;
  const int index = sheetClockIndex(_fps, _uvTieX * _uvTieY);
  if (index == _lastIndex) return;
  const int column = index % _uvTieX;
  const int row = index / _uvTieX;
  eng::Material& m = renderer->ownMaterial(0);
  // Rows count from the top but offsets from the bottom: on a 4 by 2 sheet, index 5 is column 1,
  // row 1, at offset (0.25, 0).
  m.mainTextureOffset = {static_cast<float>(column) * _size.x, 1 - _size.y - static_cast<float>(row) * _size.y};
  m.mainTextureScale = _size;
  _lastIndex = index;
}

void AnimatedTiledTexture::fields(eng::FieldVisitor& v) {
  v("_uvTieX", _uvTieX);
  v("_uvTieY", _uvTieY);
  v("_fps", _fps);
  v("mWaitBeforeStart", mWaitBeforeStart);
  v("mLoopStartFrame", mLoopStartFrame);
}

void AnimatedTiledTexture::onStart() {
  _uvTieX = std::max(1, _uvTieX);
  _uvTieY = std::max(1, _uvTieY);
  mStartWait = mWaitBeforeStart;
  _size = {1.0f / static_cast<float>(_uvTieX), 1.0f / static_cast<float>(_uvTieY)};
  _myRenderer = gameObject().getComponent<eng::Renderer>();
  if (!_myRenderer) {
    setEnabled(false);
    return;
  }
  eng::Material& m = _myRenderer->ownMaterial(0);
  m.mainTextureScale = _size;
  m.mainTextureOffset = {0, 1 - _size.y};
  mMaxFrames = _uvTieX * _uvTieY;
  // A start frame beyond the sheet would send the counter out of range at the first wrap.
  if (mMaxFrames <= mLoopStartFrame) {
    eng::logMessage("mLoopStartFrame error!!");
    mLoopStartFrame = 0;
  }
  mFrameCntr = 0;
}

void AnimatedTiledTexture::onFrame() {
  eng::Renderer* renderer = _myRenderer.get();
  if (!renderer) return;
  if (mStartWait > 0) {
    mStartWait -= eng::engineTime().deltaTime;
    if (mStartWait > 0) return;
    mStartWait = 0;
  }
  const int index = sheetClockIndex(_fps, mMaxFrames);
  if (index == mLastCntr) return;
  const int row = mFrameCntr / _uvTieX;
  iX = mFrameCntr % _uvTieX;
  // The last row wraps to 0 and so to offset 1, which equals offset 0 on a repeating texture.
  iY = (row + 1) % _uvTieY;
  renderer->ownMaterial(0).mainTextureOffset = {static_cast<float>(iX) * _size.x,
                                                1 - static_cast<float>(iY) * _size.y};
  // Moves one frame per change seen, however many ticks went by, so a slow frame delays pictures
  // but skips none.
  if (++mFrameCntr >= mMaxFrames) mFrameCntr = mLoopStartFrame;
  mLastCntr = index;
}

}  // namespace game
