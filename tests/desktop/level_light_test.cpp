#include <chrono>
#include <cmath>
#include <cstdio>
#include "window_fixture.h"
#include "platform/camera.h"

namespace desktop_test {
namespace {

class LevelLight : public WindowTest {
 protected:
  PixelRect mazeArea() {
    const PixelRect stick = onScreen(at("@GameManager.MainCanvas/\"Fixed Joystick\""));
    const PixelRect light = onScreen(at("@GameManager.MainCanvas/ActivatingLight"));
    const PixelRect pause = onScreen(at("@GameManager.MainCanvas/Pause"));
    const int left = stick.x + stick.w, top = pause.y + pause.h;
    return {left, top, light.x - left, kHeight - top};
  }
};

TEST_F(LevelLight, Explore) {
  playLevel(1);
  for (int i = 0; i < 6; ++i) {
    kv::Object c = kv::Camera::main().object();
    kv::Vec3 cp = c.position(), pp = at("@GameManager.player").position();
    std::printf("cam %s %.2f %.2f %.2f  player %.2f %.2f %.2f\n", c.name().c_str(), cp.x, cp.y, cp.z, pp.x, pp.y, pp.z);
    frames(1);
  }
  game().screenshot("/tmp/desk/dark.png");
  Picture dark = picture();
  PixelRect a = mazeArea();
  kv::Object player = at("@GameManager.player");
  float x = 0, y = 0, x2 = 0, y2 = 0;
  onScreen(player.position(), &x, &y);
  onScreen(player.position() + kv::Vec3{0, 0.5f, 0}, &x2, &y2);
  std::printf("area %d %d %d %d mean %.2f whole %.2f feet %.0f,%.0f spot %.1f  mid %.0f,%.0f spot %.1f\n", a.x, a.y, a.w, a.h,
              dark.meanLuminance(a), dark.meanLuminance(), x, y, dark.spot(x, y, 12), x2, y2, dark.spot(x2, y2, 12));
  {
    double sum[6] = {}; int n[6] = {};
    const int edges[6] = {40, 80, 160, 300, 500, 100000};
    for (int py = a.y; py < a.y + a.h; ++py) for (int px = a.x; px < a.x + a.w; ++px) {
      const float d = std::hypot(px - x2, py - y2);
      int k = 0; while (d > edges[k]) ++k;
      sum[k] += dark.luminance(px, py); ++n[k];
    }
    for (int k = 0; k < 6; ++k) std::printf("ring<%d: %.2f (%d)\n", edges[k], n[k] ? sum[k] / n[k] : 0.0, n[k]);
    float best = 0; int bx = 0, by = 0;
    for (int py = a.y + 10; py < a.y + a.h - 10; py += 5) for (int px = a.x + 10; px < a.x + a.w - 10; px += 5) {
      const float v = dark.spot(px, py, 10);
      if (v > best) { best = v; bx = px; by = py; }
    }
    std::printf("brightest %.1f at %d,%d\n", best, bx, by);
  }
  call("GUIevents", "OnActivatingLight");
  for (int i = 0; i < 6; ++i) {
    kv::Object c = kv::Camera::main().object();
    kv::Vec3 cp = c.position();
    std::printf("lcam %.2f %.2f %.2f\n", cp.x, cp.y, cp.z);
    game().frame(kDt);
  }
  auto t0 = std::chrono::steady_clock::now();
  settleCamera();
  std::printf("settle %.3f\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  std::printf("lit mean %.2f whole %.2f\n", picture().meanLuminance(a), picture().meanLuminance());
  for (int i = 0; i < 10; ++i) {
    frames(1);
    if (i % 5 == 4) std::printf("lit %d mean %.2f\n", i, picture().meanLuminance(a));
  }
  game().screenshot("/tmp/desk/lit.png");
  wait(4);
  for (int i = 0; i < 30; ++i) {
    frames(1);
    if (i % 5 == 4) std::printf("after %d mean %.2f\n", i, picture().meanLuminance(a));
  }
}

}  // namespace
}  // namespace desktop_test
