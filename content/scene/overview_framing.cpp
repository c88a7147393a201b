// The lit overview shows a level from above with the HUD over it. Where the level's start or
// goal would come under a control (the joystick, the light, the power-up column), the
// overview camera climbs a little or slides until both show clear of every control, the whole
// grid still in the picture. The controls are taken as the HUD lays them out on the 16:9
// reference canvas; on a wider screen they only move out towards its edges.
#include <algorithm>
#include <cmath>
#include <vector>

#include "content/scene/scene0.h"
#include "platform/app.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "play/HudLayout.h"

namespace content {

namespace {

constexpr float kWidth = 1920, kHeight = 1080;
constexpr float kTanHalfFov = 0.57735027f;  // the main camera's 60 degrees, vertically
constexpr float kClear = 90;                // reference pixels around a point: the character and its ring
constexpr float kMarkHeight = 2.3f;         // the rings over the character and the goal
constexpr float kWallTop = 2.0f;

struct Box {
  float x0, y0, x1, y1;
};

// Every control a thumb can press while a level is played, as laid out: what sits inside a
// panel that only opens later (victory, game over, the settings card) does not count.
Box boxOf(kv::Object o) {
  const kv::UiRect r = o.get<kv::UiRect>();
  const kv::Vec3 c = o.position();
  return {c.x - r.width() / 2, c.y - r.height() / 2, c.x + r.width() / 2, c.y + r.height() / 2};
}

void collectControls(kv::Object o, std::vector<Box>& out) {
  if (!o.activeSelf()) return;
  if (o.get<kv::UiRect>() && (o.get<kv::Button>() || o.get<kv::Joystick>() || o.get<kv::Slider>())) out.push_back(boxOf(o));
  for (int i = 0; i < o.childCount(); ++i) collectControls(o.child(i), out);
}

struct View {
  kv::Vec3 position, right, up, forward;
};

// Where a world point shows on the reference canvas through the camera, or false behind it.
bool project(const View& v, kv::Vec3 p, float& sx, float& sy) {
  const kv::Vec3 d = p - v.position;
  const float depth = kv::dot(d, v.forward);
  if (depth <= 0.01f) return false;
  const float perPixel = depth * kTanHalfFov / (kHeight / 2);
  sx = kWidth / 2 + kv::dot(d, v.right) / perPixel;
  sy = kHeight / 2 + kv::dot(d, v.up) / perPixel;
  return true;
}

bool clearOf(const std::vector<Box>& controls, float sx, float sy) {
  if (sx < kClear || sx > kWidth - kClear || sy < kClear || sy > kHeight - kClear) return false;
  for (const Box& b : controls)
    if (sx > b.x0 - kClear && sx < b.x1 + kClear && sy > b.y0 - kClear && sy < b.y1 + kClear) return false;
  return true;
}

bool inPicture(const View& v, kv::Vec3 p) {
  float sx = 0, sy = 0;
  return project(v, p, sx, sy) && sx >= 0 && sx <= kWidth && sy >= 0 && sy <= kHeight;
}

bool fits(const View& v, const Scene0::LevelSpan& span, const std::vector<kv::Vec3>& marks, const std::vector<Box>& controls) {
  // the grid's corners at the wall tops, which show farthest out
  const float top = span.low.y + kWallTop;
  for (const kv::Vec3& corner : {kv::Vec3{span.low.x, top, span.low.z}, kv::Vec3{span.high.x, top, span.high.z},
                                 kv::Vec3{span.low.x, top, span.high.z}, kv::Vec3{span.high.x, top, span.low.z}})
    if (!inPicture(v, corner)) return false;
  for (const kv::Vec3& m : marks) {
    float sx = 0, sy = 0;
    if (!project(v, m, sx, sy) || !clearOf(controls, sx, sy)) return false;
  }
  return true;
}

void frame(kv::Object camera, const Scene0::LevelSpan& span, const std::vector<kv::Vec3>& marks,
           const std::vector<Box>& controls) {
  View base{camera.position(), camera.right(), camera.up(), camera.forward()};
  if (fits(base, span, marks, controls)) return;
  const kv::Vec3 middle{(span.low.x + span.high.x) / 2, 0, (span.low.z + span.high.z) / 2};
  const float height = kv::dot(middle - base.position, base.forward);
  // the least change first: a little higher before much higher, a short slide before a long one
  for (float climb = 1.0f; climb <= 3.0f; climb += 0.05f) {
    for (int step = 0; step <= 16; ++step) {
      for (int dir = 0; dir < 8; ++dir) {
        if (step == 0 && dir > 0) break;
        const float angle = static_cast<float>(dir) * 0.785398f;
        const float px = std::cos(angle) * static_cast<float>(step) * 30, py = std::sin(angle) * static_cast<float>(step) * 30;
        View v = base;
        const float perPixel = height * climb * kTanHalfFov / (kHeight / 2);
        v.position =
            base.position - base.forward * (height * (climb - 1)) - base.right * (px * perPixel) - base.up * (py * perPixel);
        if (fits(v, span, marks, controls)) {
          camera.setPosition(v.position);
          return;
        }
      }
    }
  }
  kv::log("scene 0: " + camera.name() + " finds no view with the start and goal clear of the HUD; it stays as it was");
}

}  // namespace

void frameOverviewCameras(Scene0& s) {
  std::vector<Box> inPlay, inTutorial;
  for (int i = 0; i < s.ui.childCount(); ++i) {
    const kv::Object c = s.ui.child(i);
    collectControls(c, inTutorial);
    // the tutorial's heading with its skip and the locked light show in level 0 only
    if (c.name() != hud::layoutOf(hud::Part::Txt).name && c.name() != hud::layoutOf(hud::Part::Buttonnn).name)
      collectControls(c, inPlay);
    // the coin counter's strip covers the picture as a control does
    if (c.name() == hud::layoutOf(hud::Part::CoinCounter).name && c.get<kv::UiRect>()) {
      inPlay.push_back(boxOf(c));
      inTutorial.push_back(boxOf(c));
    }
    // and in level 0 the tutorial's words on their backings cover the picture too
    if ((c.name() == hud::layoutOf(hud::Part::Txt).name || c.name() == hud::layoutOf(hud::Part::TutorialText).name) &&
        c.get<kv::UiRect>())
      inTutorial.push_back(boxOf(c));
  }
  const std::size_t n = std::min({s.overviewCameras.size(), s.levelSpans.size(), s.checkPoints.size()});
  for (std::size_t i = 0; i < n; ++i) {
    // each where it stands and where its ring floats over the wall tops
    std::vector<kv::Vec3> marks;
    const auto standsAt = [&marks](kv::Vec3 at) {
      marks.push_back(at);
      marks.push_back(at + kv::Vec3{0, kMarkHeight, 0});
    };
    if (s.checkPoints[i]) standsAt(s.checkPoints[i].position());
    if (s.levelSpans[i].goal) standsAt(*s.levelSpans[i].goal);
    frame(s.overviewCameras[i], s.levelSpans[i], marks, i == 0 ? inTutorial : inPlay);
  }
}

}  // namespace content
