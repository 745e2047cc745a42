#pragma once
// The engine's math library in one include.
//
// Convention, shared by every type here and by the game's tables:
// - Left-handed axes: x right, y up, z forward. Vector3::right() = (1,0,0),
//   up() = (0,1,0), forward() = (0,0,1); cross(right, up) = forward.
// - Angles are degrees everywhere in the interface (radians only inside).
// - A positive rotation about an axis turns, seen from the axis's positive
//   end looking toward the origin, clockwise: +90 about +y takes forward to
//   right, +90 about +x takes up to forward, +90 about +z takes right to up.
// - Euler angles (x, y, z) apply z first, then x, then y:
//   euler(x, y, z) = angleAxis(y, up) * angleAxis(x, right) * angleAxis(z, forward),
//   and q * v rotates v. So x is pitch (positive looks down), y is yaw
//   (positive turns right), z is roll. eulerAngles() reports each in [0, 360).
// - Matrices are column-major (m[column * 4 + row]) and act on column vectors,
//   so they upload to OpenGL without transposing. Cameras look down +z of
//   their own space; projections map near..far to clip z -1..1.
// - Vector equality is approximate: two vectors are equal when their
//   squared distance is below 1e-10 (distance below 1e-5). Quaternions are
//   equal when |dot| > 1 - 1e-6, so q and -q (the same rotation) compare equal.
#include "engine/math/color.h"
#include "engine/math/mathx.h"
#include "engine/math/matrix.h"
#include "engine/math/quaternion.h"
#include "engine/math/rect.h"
#include "engine/math/vector.h"
