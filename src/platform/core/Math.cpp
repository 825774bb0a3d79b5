#include "platform/core/Math.h"

namespace engine {

Affine Affine::Inverse() const {
  // Rows of the inverse are the cross products of the columns over the determinant.
  const auto cross = [](Vec3 u, Vec3 v) {
    return Vec3{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
  };
  const Vec3 r0 = cross(cy, cz), r1 = cross(cz, cx), r2 = cross(cx, cy);
  const float det = Dot(cx, r0);
  Affine inv;
  if (std::fabs(det) < 1e-20f) {
    inv.cx = inv.cy = inv.cz = Vec3{};
    inv.t = Vec3{};
    return inv;
  }
  const float s = 1.0f / det;
  inv.cx = Vec3{r0.x, r1.x, r2.x} * s;
  inv.cy = Vec3{r0.y, r1.y, r2.y} * s;
  inv.cz = Vec3{r0.z, r1.z, r2.z} * s;
  inv.t = -inv.ApplyVector(t);
  return inv;
}

Affine Affine::Trs(Vec3 position, Vec3 eulerDegrees, Vec3 scale) {
  const float x = eulerDegrees.x * kDegToRad;
  const float y = eulerDegrees.y * kDegToRad;
  const float z = eulerDegrees.z * kDegToRad;
  const float cx = std::cos(x), sx = std::sin(x);
  const float cy = std::cos(y), sy = std::sin(y);
  const float cz = std::cos(z), sz = std::sin(z);
  // R = Ry * Rx * Rz (a vector is turned about z, then x, then y).
  Affine r;
  r.cx = {cy * cz + sy * sx * sz, cx * sz, -sy * cz + cy * sx * sz};
  r.cy = {-cy * sz + sy * sx * cz, cx * cz, sy * sz + cy * sx * cz};
  r.cz = {sy * cx, -sx, cy * cx};
  r.cx = r.cx * scale.x;
  r.cy = r.cy * scale.y;
  r.cz = r.cz * scale.z;
  r.t = position;
  return r;
}

}  // namespace engine
