/*
 * Builds, combines, applies and inverts affine matrices with the scaled axes in columns 0 to 2 and
 * the translation in column 3. Points are column vectors, so in a product the right-hand matrix
 * acts first.
 */
#include "platform/core/Math.hpp"

namespace platform {

Mat4 Mat4::Trs(Vec3 t, Vec3 e, Vec3 s) {
  const float cx = std::cos(e.x * kDeg2Rad), sx = std::sin(e.x * kDeg2Rad);
  const float cy = std::cos(e.y * kDeg2Rad), sy = std::sin(e.y * kDeg2Rad);
  const float cz = std::cos(e.z * kDeg2Rad), sz = std::sin(e.z * kDeg2Rad);
  // R = Ry * Rx * Rz, written out.
  const float r00 = cy * cz + sy * sx * sz, r01 = -cy * sz + sy * sx * cz, r02 = sy * cx;
  const float r10 = cx * sz, r11 = cx * cz, r12 = -sx;
  const float r20 = -sy * cz + cy * sx * sz, r21 = sy * sz + cy * sx * cz, r22 = cy * cx;
  Mat4 out;
  // Each scale factor multiplies one whole column, so scale applies before rotation. With t = (5,
  // 0, 0), e = (0, 0, 90) and s = (2, 1, 1), column 0 is about (0, 2, 0) and the point (1, 0, 0)
  // lands at about (5, 2, 0).
  out.m[0][0] = r00 * s.x;
  out.m[0][1] = r10 * s.x;
  out.m[0][2] = r20 * s.x;
  out.m[0][3] = 0;
  out.m[1][0] = r01 * s.y;
  out.m[1][1] = r11 * s.y;
  out.m[1][2] = r21 * s.y;
  out.m[1][3] = 0;
  out.m[2][0] = r02 * s.z;
  out.m[2][1] = r12 * s.z;
  out.m[2][2] = r22 * s.z;
  out.m[2][3] = 0;
  out.m[3][0] = t.x;
  out.m[3][1] = t.y;
  out.m[3][2] = t.z;
  out.m[3][3] = 1;
  return out;
}

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int c = 0; c < 4; ++c) {
    for (int row = 0; row < 4; ++row) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += m[k][row] * o.m[c][k];
      r.m[c][row] = sum;
    }
  }
  return r;
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
  return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
          m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
          m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
}

Vec3 Mat4::MultiplyVector(Vec3 v) const {
  return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z, m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
          m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
}

Mat4 Mat4::AffineInverse() const {
  const float a = m[0][0], b = m[1][0], c = m[2][0];
  const float d = m[0][1], e = m[1][1], f = m[2][1];
  const float g = m[0][2], h = m[1][2], i = m[2][2];
  const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
  // For a Trs matrix the determinant is the product of the scales, so a zero scale on one axis
  // ends here, as does a uniform scale of 0.00005 (about 1.25e-13).
  if (std::fabs(det) < 1e-12f) return Identity();
  const float inv = 1.0f / det;
  Mat4 r;
  r.m[0][0] = (e * i - f * h) * inv;
  r.m[1][0] = (c * h - b * i) * inv;
  r.m[2][0] = (b * f - c * e) * inv;
  r.m[0][1] = (f * g - d * i) * inv;
  r.m[1][1] = (a * i - c * g) * inv;
  r.m[2][1] = (c * d - a * f) * inv;
  r.m[0][2] = (d * h - e * g) * inv;
  r.m[1][2] = (b * g - a * h) * inv;
  r.m[2][2] = (a * e - b * d) * inv;
  const Vec3 t{m[3][0], m[3][1], m[3][2]};
  // Undoing q = L * p + t gives p = inverse(L) * q - inverse(L) * t, hence the negated
  // translation.
  const Vec3 rt = r.MultiplyVector(t);
  r.m[3][0] = -rt.x;
  r.m[3][1] = -rt.y;
  r.m[3][2] = -rt.z;
  return r;
}

}  // namespace platform
