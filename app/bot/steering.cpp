#include "app/bot/steering.h"

#include <cmath>

namespace bot {

namespace {
// A little beyond the dead zone, so rounding in the character's own sum cannot drop a push.
constexpr float kLeastPush = kDeadZone * 1.02f;

kv::Vec3 flat(kv::Vec3 v) { return kv::normalized(kv::Vec3{v.x, 0, v.z}); }
}  // namespace

Stick steer(const SteerInput& in) {
  const float full = in.velocity * in.dt;  // the step of a fully pushed stick
  if (!(full > 0)) return {};
  const kv::Vec3 f = flat(in.cameraForward);
  const kv::Vec3 r = flat(in.cameraRight);
  // The character walks along right * horizontal + forward * vertical: solve for the two.
  const float det = r.x * f.z - f.x * r.z;
  if (std::fabs(det) < 1e-6f) return {};
  const float wx = in.step.x / full, wz = in.step.z / full;
  Stick s{(wx * f.z - f.x * wz) / det, (r.x * wz - wx * r.z) / det};
  const float push = s.horizontal * s.horizontal + s.vertical * s.vertical;
  if (push <= kLeastPush) return {};
  if (push > 1) {
    const float scale = 1 / std::sqrt(push);
    s.horizontal *= scale;
    s.vertical *= scale;
  }
  return s;
}

}  // namespace bot
