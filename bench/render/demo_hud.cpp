/*
 * Draws a play HUD and a level-complete panel as plain calls on a UI layer supplied by the caller.
 * Nothing is kept between calls: each screen is laid out again from its arguments and from fixed
 * sample values, so it has to be drawn anew for each frame. Centred and right-hand items take
 * their x from the layer's reference width, while heights are fixed numbers on a layout 1080 units
 * high with y growing upward. Pieces are issued from back to front, a panel before its buttons and
 * a button before its picture and label.
 */
#include "demo_hud.h"

#include <cstdio>

namespace demo {

namespace {

using engine::render::ButtonLook;
using engine::render::FillMethod;
using engine::render::HAlign;
using engine::render::PanelStyle;
using engine::render::TextStyle;
using engine::render::UiLayer;
using engine::render::UiRect;
using engine::render::VAlign;

constexpr kv::Colour kGreen{0.25f, 0.72f, 0.36f, 1}, kOrange{0.95f, 0.55f, 0.18f, 1}, kBlue{0.22f, 0.5f, 0.9f, 1};

// One square button, built in layers: the backing, the countdown disc, the picture, then the
// count. x and y are its lower left corner, and fill is the share of time left, with 1 meaning
// that no countdown is running.
void powerButton(UiLayer& ui, float x, float y, const char* picture, int uses, float fill, ButtonLook look) {
  const float size = 150;
  ui.button({x, y, size, size}, {0.16f, 0.18f, 0.26f, 0.92f}, look, 36);
  if (fill < 1) {
    ui.image({x + 10, y + 10, size - 20, size - 20}, "circle", {1, 0.85f, 0.3f, 0.25f}, fill, FillMethod::Radial);
  }
  // The look passed to the button does not reach the picture, so a disabled one is greyed by its
  // own tint.
  const kv::Colour tint = look == ButtonLook::Disabled ? kv::Colour{0.5f, 0.5f, 0.5f, 0.6f} : kv::Colour::white();
  ui.image({x + 28, y + 30, size - 56, size - 56}, picture, tint);
  char label[16];
  // Even the longest int, with its sign, the X and the terminator, takes 13 of the 16 bytes.
  std::snprintf(label, sizeof label, "%dX", uses);
  TextStyle t;
  t.size = 34;
  t.bold = true;
  t.align = HAlign::Right;
  t.valign = VAlign::Bottom;
  t.outline = {0, 0, 0, 0.85f};
  t.outlineWidth = 4;
  ui.text({x, y + 4, size - 12, 40}, label, t);
}

}  // namespace

void drawHud(UiLayer& ui, int coins, float lightLeft, kv::Vec3 stick) {
  // Items on the right subtract from this width, so they keep their distance from the edge when it
  // changes.
  const float w = ui.referenceWidth();
  // Coins, top left.
  PanelStyle chip;
  chip.radius = 40;
  chip.colour = {0.05f, 0.06f, 0.1f, 0.75f};
  chip.shadow = 12;
  ui.panel({40, 970, 360, 80}, chip);
  ui.image({48, 974, 72, 72}, "coin");
  char text[32];
  std::snprintf(text, sizeof text, "%d LC", coins);
  TextStyle count;
  count.size = 44;
  count.bold = true;
  count.align = HAlign::Left;
  count.colour = {1, 0.9f, 0.55f, 1};
  count.shadow = {0, 0, 0, 0.7f};
  ui.text({136, 970, 250, 80}, text, count);
  // Stars of the level so far, top centre.
  for (int i = 0; i < 3; ++i)
    ui.image({w * 0.5f - 120 + 80.0f * static_cast<float>(i), 975, 72, 72}, i < 2 ? "star" : "star-empty");
  // Pause, top right.
  ui.button({w - 140, 960, 100, 100}, {0.16f, 0.18f, 0.26f, 0.9f}, ButtonLook::Normal, 30);
  ui.image({w - 120, 980, 60, 60}, "pause");
  // Power-ups, bottom right: the light is running out, anti-wall is spent.
  const float right = w - 40;
  // A step of 170 is the 150 button plus a gap of 20. The five span from w - 890 to w - 60.
  powerButton(ui, right - 170 * 5, 40, "eye", 2, 1, ButtonLook::Normal);
  powerButton(ui, right - 170 * 4, 40, "snail", 1, 1, ButtonLook::Normal);
  powerButton(ui, right - 170 * 3, 40, "wall", 0, 1, ButtonLook::Disabled);
  powerButton(ui, right - 170 * 2, 40, "shield", 3, 1, ButtonLook::Pressed);
  powerButton(ui, right - 170, 40, "light", 4, lightLeft, ButtonLook::Highlighted);
  // The light's countdown bar above the buttons.
  if (lightLeft < 1) {
    // The track covers the same span as the row of buttons: right - 850 is w - 890, and 830 more
    // reaches w - 60.
    ui.rect({right - 850, 210, 830, 18}, {0, 0, 0, 0.55f}, 9);
    // The left end stays put and the right end moves in: at 0.6 left the bar is 498 of 830 wide.
    ui.gradient({right - 850, 210, 830 * lightLeft, 18}, {1, 0.92f, 0.5f, 1}, {1, 0.65f, 0.2f, 1}, 9);
  }
  // Joystick, bottom left.
  ui.image({70, 50, 330, 330}, "joystick-ring");
  // The offset of 95 centres the 140 knob in the 330 ring. A full push along one axis moves it 90,
  // so its edge reaches 160 of the ring's 165 radius.
  ui.image({70 + 95 + stick.x * 90, 50 + 95 + stick.y * 90, 140, 140}, "joystick-knob");
}

void drawMenu(UiLayer& ui, int stars) {
  const float w = ui.referenceWidth();
  ui.rect({0, 0, w, 1080}, {0.0f, 0.0f, 0.02f, 0.55f});
  const float pw = 980, ph = 760, px = (w - pw) * 0.5f, py = 150;
  PanelStyle panel;
  panel.colour = {0.12f, 0.13f, 0.2f, 0.97f};
  panel.colourBottom = {0.06f, 0.065f, 0.1f, 0.97f};
  panel.radius = 44;
  panel.border = {1, 0.85f, 0.45f, 0.35f};
  panel.borderWidth = 3;
  panel.shadow = 40;
  ui.panel({px, py, pw, ph}, panel);
  // Ribbon with the title.
  ui.button({px + 190, py + ph - 70, pw - 380, 130}, kOrange, ButtonLook::Normal, 40);
  TextStyle title;
  title.size = 72;
  title.bold = true;
  title.shadow = {0.3f, 0.1f, 0, 0.6f};
  ui.text({px + 190, py + ph - 62, pw - 380, 120}, "LEVEL 7", title);
  for (int i = 0; i < 3; ++i) {
    const float big = i == 1 ? 170.0f : 140.0f;
    // Each star gets a 170-wide slot, 190 apart, with the middle slot centred on the panel. The
    // last term shifts the 140 stars by 15 to centre them in their slots.
    const float x = px + pw * 0.5f - 85 + (static_cast<float>(i) - 1) * 190 + (170 - big) * 0.5f;
    ui.image({x, py + ph - 270 + (i == 1 ? 20.0f : 0.0f), big, big}, i < stars ? "star" : "star-empty");
  }
  TextStyle body;
  body.size = 34;
  body.colour = {0.85f, 0.87f, 0.95f, 1};
  ui.text({px + 80, py + 330, pw - 160, 130},
          "You found the way out in the dark. Collect every coin on the way to earn all three stars.", body);
  TextStyle label;
  label.size = 44;
  label.bold = true;
  label.shadow = {0, 0, 0, 0.45f};
  const float bw = 260, bh = 110, by = py + 120;
  ui.button({px + 60, by, bw, bh}, kGreen, ButtonLook::Normal);
  ui.text({px + 60, by, bw, bh}, "NEXT", label);
  ui.button({px + 60 + bw + 30, by, bw, bh}, kBlue, ButtonLook::Pressed);
  // The label sits 5 lower than its neighbours to go with the pressed look.
  ui.text({px + 60 + bw + 30, by - 5, bw, bh}, "RETRY", label);
  ui.button({px + 60 + 2 * (bw + 30), by, bw, bh}, kOrange, ButtonLook::Disabled);
  ui.image({px + 60 + 2 * (bw + 30) + 18, by + 28, 56, 56}, "video", {0.7f, 0.7f, 0.7f, 0.7f});
  // Copied from label, so it stays bold; the zero alpha below removes the inherited shadow.
  TextStyle off = label;
  off.size = 40;
  off.colour = {0.8f, 0.8f, 0.8f, 0.6f};
  off.shadow = {0, 0, 0, 0};
  // The text box starts 78 in, just past the video picture, which ends at 18 + 56 = 74.
  ui.text({px + 60 + 2 * (bw + 30) + 78, by, bw - 90, bh}, "REVIVE", off);
  TextStyle small;
  small.size = 28;
  small.colour = {0.6f, 0.63f, 0.72f, 1};
  ui.text({px, py + 40, pw, 50}, "Coins this run: 340 LC", small);
}

}  // namespace demo
