// Small value types the game computes with: vectors, rotations, colours.
#pragma once
#include <algorithm>
#include <cmath>

namespace kv {

// Starts at zero. Equality compares components exactly, so results that differ only by rounding
// are unequal.
struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3& operator+=(Vec3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  constexpr Vec3& operator-=(Vec3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  constexpr Vec3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  constexpr bool operator==(const Vec3&) const = default;
};
constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }
constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Order matters: cross(kUp, kForward) is kRight, and swapping the arguments negates it.
constexpr Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline float length(Vec3 v) { return std::sqrt(dot(v, v)); }
constexpr float lengthSquared(Vec3 v) { return dot(v, v); }
// Lengths up to 1e-5 give the zero vector instead of a huge scale factor; lookRotation relies on
// this to detect degenerate input.
inline Vec3 normalized(Vec3 v) {
  const float len = length(v);
  return len > 1e-5f ? v * (1.0f / len) : Vec3{};
}
// t is not clamped: 1.5 lands half the distance beyond b.
constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kRight{1, 0, 0};

// Unit quaternion. Left-handed, y up, z forward: identity looks along +z.
struct Quat {
  // w = 1 makes the default the identity, so returning {} means no rotation.
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr bool operator==(const Quat&) const = default;

  // Uses half the angle, hence 360 in the divisor: 90 degrees about kUp gives about (0, 0.707, 0,
  // 0.707), which turns kForward to kRight.
  static Quat angleAxis(float degrees, Vec3 axis) {
    const float len2 = dot(axis, axis);
    const Vec3 a = (len2 > 0.9999f && len2 < 1.0001f) ? axis : normalized(axis);
    const float h = degrees * 3.14159265358979f / 360.0f;
    const float s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
  }
  // Degrees about x, then y, then z applied as z, x, y (yaw last), the usual game order.
  static Quat euler(float xDeg, float yDeg, float zDeg) {
    return angleAxis(yDeg, kUp) * angleAxis(xDeg, kRight) * angleAxis(zDeg, kForward);
  }
  // The rotation whose forward is `forward` and whose up is as close to `up` as possible.
  static Quat lookRotation(Vec3 forward, Vec3 up = kUp);

  // The right operand acts first: (a * b).rotate(v) equals a.rotate(b.rotate(v)), up to rounding.
  constexpr Quat operator*(Quat q) const {
    return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x, w * q.z + x * q.y - y * q.x + z * q.w,
            w * q.w - x * q.x - y * q.y - z * q.z};
  }
  // Expands q * v * conjugate(q) into two cross products; it holds only for a unit quaternion.
  Vec3 rotate(Vec3 v) const {
    const Vec3 u{x, y, z};
    const Vec3 t = cross(u, v) * 2.0f;
    return v + t * w + cross(u, t);
  }
  // The inverse rotation, provided the quaternion is unit.
  constexpr Quat conjugate() const { return {-x, -y, -z, w}; }
  Vec3 forward() const { return rotate(kForward); }
  Vec3 right() const { return rotate(kRight); }
  Vec3 up() const { return rotate(kUp); }
};

inline float dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
inline Quat normalized(Quat q) {
  const float n2 = dot(q, q);
  if (n2 > 0.99999f && n2 < 1.00001f) return q;  // already unit: the common case
  // A zero quaternion has no direction to keep, so it becomes the identity.
  if (n2 <= 0) return {};
  const float inv = 1.0f / std::sqrt(n2);
  return {q.x * inv, q.y * inv, q.z * inv, q.w * inv};
}
// Spherical interpolation along the shorter arc; t is not clamped beyond [0, 1].
inline Quat slerp(Quat a, Quat b, float t) {
  // Values outside the range give the nearer end, so unlike lerp this never extrapolates.
  t = std::clamp(t, 0.0f, 1.0f);
  float c = dot(a, b);
  // q and -q are the same rotation; negating b when the dot is negative selects the shorter arc.
  if (c < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    c = -c;
  }
  // Nearly equal rotations make sin(th) too small to divide by accurately. A straight blend is
  // close enough there, but falls slightly short of unit length, so it is normalised.
  if (c > 0.9995f) {
    return normalized(Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
  }
  const float th = std::acos(c), s = std::sin(th);
  // For rotations 90 degrees apart, th is 45 degrees, and t = 0.5 weighs both by about 0.541.
  const float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}
// Angle in degrees between two rotations.
inline float angleBetween(Quat a, Quat b) {
  // fabs treats q and -q as equal, and min stops rounding above 1 from making acos return NaN. A
  // dot of 0.707 gives 45 degrees, doubled to 90.
  const float c = std::min(std::fabs(dot(a, b)), 1.0f);
  return std::acos(c) * 2.0f * 57.2957795f;
}

inline Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = normalized(forward);
  if (lengthSquared(f) < 1e-12f) return {};
  Vec3 r = normalized(cross(up, f));
  // When up is parallel to f the cross product vanishes, so kForward stands in: looking along kUp
  // gives r = (-1, 0, 0).
  if (lengthSquared(r) < 1e-12f) r = normalized(cross(kForward, f));
  // Recomputed from f and r, so the given up need not be perpendicular to forward.
  const Vec3 u = cross(f, r);
  // Columns r, u, f form the rotation matrix.
  const float m00 = r.x, m01 = u.x, m02 = f.x, m10 = r.y, m11 = u.y, m12 = f.y, m20 = r.z, m21 = u.z, m22 = f.z;
  const float tr = m00 + m11 + m22;
  Quat q;
  // Each branch divides by four times a component known to be large, keeping s away from zero.
  // Identity has tr = 3, so s = 4 and w = 1.
  if (tr > 0) {
    const float s = std::sqrt(tr + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    // Looking along -z has diagonal (-1, 1, -1) and lands here: s = 4 and y = 1, a half turn about
    // kUp.
    const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return normalized(q);
}

// Defaults to opaque white; equality is exact on all four channels, alpha included.
struct Colour {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Colour&) const = default;
  static constexpr Colour black() { return {0, 0, 0, 1}; }
  static constexpr Colour white() { return {1, 1, 1, 1}; }
};

}  // namespace kv
