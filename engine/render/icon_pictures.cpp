/*
 * Paints a fixed set of named pictures from distance functions and packs them as equal tiles into
 * one atlas. The painter table drives everything: a picture's index there decides its tile, its
 * texture coordinates and its part in the key of the saved file. layOut() works out size and
 * places without pixels; paintPictures() adds the pixels on a few threads, and readPictures()
 * takes them from a file instead. keepPictures() stores the size and the pixels but not the
 * places, which are worked out again on reading. A file that doesn't match yields nullopt, and the
 * caller is left to paint.
 */
#include "engine/render/icon_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <thread>
#include <vector>

#include "engine/render/bake_file.h"
#include "engine/render/icon_canvas.h"

namespace engine::render {

namespace {

using kv::Colour;
using sdf::arc;
using sdf::box;
using sdf::circle;
using sdf::intersect;
using sdf::polygon;
using sdf::ring;
using sdf::segment;
using sdf::star;
using sdf::subtract;
using sdf::unite;

// Colours have straight alpha, as blend() does the multiplying. The light and dark variants mostly
// serve as the top and bottom of a gradient, which runs over the whole picture's height and not
// over the shape's own.
constexpr Colour kGold{1.0f, 0.80f, 0.22f, 1}, kGoldLight{1.0f, 0.94f, 0.58f, 1}, kGoldDark{0.72f, 0.45f, 0.06f, 1};
constexpr Colour kWhite{1, 1, 1, 1}, kShade{0, 0, 0, 0.35f};
constexpr Colour kRed{0.92f, 0.22f, 0.2f, 1}, kRedDark{0.62f, 0.1f, 0.1f, 1};
constexpr Colour kGreen{0.35f, 0.85f, 0.35f, 1}, kGreenDark{0.12f, 0.55f, 0.2f, 1};
constexpr Colour kBlue{0.35f, 0.65f, 1.0f, 1}, kBlueDark{0.12f, 0.3f, 0.7f, 1};
constexpr Colour kGrey{0.75f, 0.78f, 0.82f, 1}, kGreyDark{0.4f, 0.42f, 0.47f, 1};
constexpr Point kO{0, 0};

// Turns p counter-clockwise about the centre: (1, 0) by a quarter turn gives (0, 1). To turn a
// shape by +a, its painter rotates the sample point by -a and measures against the unturned shape;
// distances are unchanged by this.
Point rotate(Point p, float a) {
  const float c = std::cos(a), s = std::sin(a);
  return {p.x * c - p.y * s, p.x * s + p.y * c};
}

// Painted back to front, as in the other pictures. The shadow sits 0.05 lower than the coin, so it
// is solid down to y = -0.95 and shows below the disc, which ends at -0.92.
void coin(IconCanvas& c) {
  c.glow([](Point p) { return circle(p, {0, -0.05f}, 0.9f); }, kShade, 0.1f);
  c.fill([](Point p) { return circle(p, kO, 0.92f); }, kGold, kGoldDark);
  c.fill([](Point p) { return circle(p, kO, 0.78f); }, kGoldLight, kGold);
  c.fill([](Point p) { return ring(p, kO, 0.64f, 0.035f); }, {0.8f, 0.52f, 0.1f, 0.8f});
  c.fill([](Point p) { return star(p, {0, -0.02f}, 0.42f, 0.18f, 5); }, kGoldDark, {0.6f, 0.36f, 0.04f, 1});
  c.fill([](Point p) { return segment(p, {-0.5f, 0.25f}, {-0.22f, 0.55f}, 0.06f); }, {1, 1, 1, 0.7f});
}

void starPicture(IconCanvas& c) {
  // Subtracting from a distance grows the shape by that much and rounds its outer corners; adding
  // shrinks it. The 0.9 star with 0.05 taken off has tips that reach 0.95.
  c.glow([](Point p) { return star(p, {0, -0.06f}, 0.9f, 0.42f, 5) - 0.04f; }, kShade, 0.12f);
  c.fill([](Point p) { return star(p, kO, 0.9f, 0.42f, 5) - 0.05f; }, kGold, kGoldDark);
  c.fill([](Point p) { return star(p, {0, 0.02f}, 0.68f, 0.3f, 5) - 0.03f; }, kGoldLight, kGold);
  c.fill([](Point p) { return segment(p, {-0.18f, 0.38f}, {-0.04f, 0.58f}, 0.05f); }, {1, 1, 1, 0.75f});
}

void starEmpty(IconCanvas& c) {
  c.fill([](Point p) { return star(p, kO, 0.9f, 0.42f, 5) - 0.05f; }, {0.3f, 0.3f, 0.36f, 0.95f});
  c.fill([](Point p) { return star(p, {0, 0.02f}, 0.68f, 0.3f, 5) - 0.03f; }, {0.14f, 0.14f, 0.18f, 0.95f});
}

void lock(IconCanvas& c) {
  // A half ring with two straight legs, united so that the whole shackle gets one gradient and no
  // seam. The legs run down past y = 0.06, where the body begins, and the body painted next hides
  // their ends.
  c.fill(
      [](Point p) {
        return unite(arc(p, {0, 0.15f}, 0.4f, 0.11f, 0.0f, 3.14159f),
                     unite(segment(p, {-0.4f, 0.15f}, {-0.4f, -0.1f}, 0.11f), segment(p, {0.4f, 0.15f}, {0.4f, -0.1f}, 0.11f)));
      },
      kGrey, kGreyDark);
  c.fill([](Point p) { return box(p, {0, -0.4f}, 0.66f, 0.46f, 0.14f); }, kGold, kGoldDark);
  c.fill([](Point p) { return box(p, {0, -0.4f}, 0.56f, 0.36f, 0.1f); }, kGoldLight, kGold);
  c.fill(
      [](Point p) {
        return unite(circle(p, {0, -0.3f}, 0.12f), segment(p, {0, -0.3f}, {0, -0.58f}, 0.06f));
      },
      {0.35f, 0.2f, 0.02f, 1});
}

void light(IconCanvas& c) {
  c.glow([](Point p) { return circle(p, {0, 0.22f}, 0.5f); }, {1, 0.9f, 0.4f, 0.45f}, 0.45f);
  for (int i = 0; i < 7; ++i) {
    // Seven rays from 18 to 162 degrees, 24 degrees apart, which leaves the underside free for the
    // bulb's neck and base.
    const float a = 3.14159f * (0.1f + 0.8f * static_cast<float>(i) / 6.0f);
    const Point d{std::cos(a), std::sin(a)};
    c.fill(
        [d](Point p) {
          return segment(p, {d.x * 0.72f, 0.22f + d.y * 0.72f}, {d.x * 0.9f, 0.22f + d.y * 0.9f}, 0.045f);
        },
        {1, 0.92f, 0.5f, 1});
  }
  // Bulb and neck are one union, so no edge shows where the box meets the circle. The base is
  // painted later and covers the lower end of the neck.
  c.fill(
      [](Point p) {
        return unite(circle(p, {0, 0.22f}, 0.5f), box(p, {0, -0.28f}, 0.24f, 0.2f, 0.05f));
      },
      {1, 1, 0.85f, 1}, {1, 0.78f, 0.25f, 1});
  c.fill([](Point p) { return box(p, {0, -0.6f}, 0.25f, 0.16f, 0.06f); }, kGrey, kGreyDark);
  c.fill([](Point p) { return segment(p, {-0.22f, -0.56f}, {0.22f, -0.5f}, 0.025f); }, kGreyDark);
  c.fill([](Point p) { return segment(p, {-0.22f, -0.68f}, {0.22f, -0.62f}, 0.025f); }, kGreyDark);
  c.fill([](Point p) { return segment(p, {-0.06f, -0.86f}, {0.06f, -0.86f}, 0.07f); }, kGreyDark);
  c.fill([](Point p) { return arc(p, {0, 0.22f}, 0.34f, 0.05f, 1.9f, 2.9f); }, {1, 1, 1, 0.8f});
}

void eye(IconCanvas& c) {
  // The overlap of two large circles, one centred below and one above, makes the lens shape. Its
  // half height is 1.18 - 0.62 = 0.56 and its half width about 1.0. `grow` enlarges both radii,
  // and the copy grown by 0.08 stays visible as a dark outline.
  auto almond = [](Point p, float grow) {
    return intersect(circle(p, {0, -0.62f}, 1.18f + grow), circle(p, {0, 0.62f}, 1.18f + grow));
  };
  c.fill([&](Point p) { return almond(p, 0.08f); }, {0.15f, 0.2f, 0.3f, 1});
  c.fill([&](Point p) { return almond(p, 0.0f); }, kWhite, {0.85f, 0.88f, 0.92f, 1});
  c.fill([](Point p) { return circle(p, kO, 0.4f); }, kBlue, kBlueDark);
  c.fill([](Point p) { return circle(p, kO, 0.19f); }, {0.05f, 0.05f, 0.1f, 1});
  c.fill([](Point p) { return circle(p, {-0.13f, 0.14f}, 0.08f); }, kWhite);
}

void snail(IconCanvas& c) {
  c.fill(
      [](Point p) {
        return segment(p, {-0.8f, -0.55f}, {0.8f, -0.55f}, 0.15f);
      },
      {0.75f, 0.9f, 0.55f, 1}, {0.45f, 0.7f, 0.3f, 1});
  c.fill([](Point p) { return circle(p, {-0.72f, -0.32f}, 0.19f); }, {0.75f, 0.9f, 0.55f, 1});
  c.fill(
      [](Point p) {
        return unite(segment(p, {-0.74f, -0.25f}, {-0.9f, 0.12f}, 0.035f), segment(p, {-0.68f, -0.25f}, {-0.58f, 0.14f}, 0.035f));
      },
      {0.45f, 0.7f, 0.3f, 1});
  c.fill(
      [](Point p) {
        return unite(circle(p, {-0.9f, 0.14f}, 0.07f), circle(p, {-0.58f, 0.16f}, 0.07f));
      },
      {0.3f, 0.5f, 0.2f, 1});
  // The shell goes on after the body and hides the part behind it. The two arcs, of different
  // radius and slightly different centre, together look like a spiral.
  c.fill([](Point p) { return circle(p, {0.15f, 0.05f}, 0.58f); }, {1, 0.7f, 0.3f, 1}, {0.8f, 0.4f, 0.12f, 1});
  c.fill([](Point p) { return arc(p, {0.15f, 0.05f}, 0.4f, 0.05f, -1.2f, 3.6f); }, {0.6f, 0.28f, 0.06f, 1});
  c.fill([](Point p) { return arc(p, {0.2f, 0.02f}, 0.2f, 0.05f, -0.5f, 4.2f); }, {0.6f, 0.28f, 0.06f, 1});
}

void wall(IconCanvas& c) {
  for (int row = 0; row < 4; ++row) {
    // Rows are 0.44 apart with bricks 0.36 high, and columns 0.84 apart with bricks 0.76 wide, so
    // gaps of 0.08 stay transparent. Odd rows move by half a column.
    const float y = 0.66f - 0.44f * static_cast<float>(row);
    const float shift = (row % 2 == 0) ? 0.0f : 0.42f;
    for (int col = -2; col <= 2; ++col) {
      const float x = -0.84f + shift + 0.84f * static_cast<float>(col) + 0.42f;
      c.fill(
          [x, y](Point p) {
            // Cuts the bricks that stick out at the sides, so the wall ends straight at x = -0.92
            // and 0.92. Columns lying wholly outside get no coverage and paint nothing.
            return intersect(box(p, {x, y}, 0.38f, 0.18f, 0.05f), box(p, kO, 0.92f, 0.9f));
          },
          {0.85f, 0.45f, 0.3f, 1}, {0.6f, 0.25f, 0.15f, 1});
    }
  }
}

void shield(IconCanvas& c) {
  // Static, so the lambdas can use it without a capture. The point count is passed by hand and
  // must follow the array.
  static const Point outline[] = {{-0.78f, 0.78f}, {0.78f, 0.78f}, {0.78f, 0.05f}, {0.0f, -0.92f}, {-0.78f, 0.05f}};
  c.glow([](Point p) { return polygon(p, outline, 5) - 0.04f; }, kShade, 0.1f);
  c.fill([](Point p) { return polygon(p, outline, 5) - 0.06f; }, kBlue, kBlueDark);
  // Adding 0.12 draws the inner face inset from the outline, while the layer before was grown by
  // 0.06; together they leave a border 0.18 wide.
  c.fill([](Point p) { return polygon(p, outline, 5) + 0.12f; }, {0.55f, 0.8f, 1, 1}, kBlue);
  c.fill(
      [](Point p) {
        return unite(segment(p, {-0.3f, 0.05f}, {-0.06f, -0.2f}, 0.08f), segment(p, {-0.06f, -0.2f}, {0.36f, 0.34f}, 0.08f));
      },
      kWhite);
}

void joystickRing(IconCanvas& c) {
  c.fill([](Point p) { return circle(p, kO, 0.95f); }, {0, 0, 0, 0.28f});
  c.fill([](Point p) { return ring(p, kO, 0.91f, 0.045f); }, {1, 1, 1, 0.75f});
  for (int i = 0; i < 4; ++i) {
    const float a = 1.5707963f * static_cast<float>(i);
    c.fill(
        [a](Point p) {
          // One arrowhead pointing right serves for all four directions: the sample is turned back
          // by a before measuring. Its rounded tip reaches 0.80, short of the ring's inner edge at
          // 0.865.
          const Point q = rotate(p, -a);
          static const Point tri[] = {{0.62f, 0.12f}, {0.78f, 0.0f}, {0.62f, -0.12f}};
          return polygon(q, tri, 3) - 0.02f;
        },
        {1, 1, 1, 0.6f});
  }
}

void joystickKnob(IconCanvas& c) {
  c.glow([](Point p) { return circle(p, {0, -0.06f}, 0.84f); }, {0, 0, 0, 0.45f}, 0.14f);
  c.fill([](Point p) { return circle(p, kO, 0.86f); }, kWhite, {0.72f, 0.75f, 0.8f, 1});
  c.fill([](Point p) { return ring(p, kO, 0.6f, 0.03f); }, {0, 0, 0, 0.12f});
}

void check(IconCanvas& c) {
  c.fill([](Point p) { return circle(p, kO, 0.92f); }, kGreen, kGreenDark);
  c.fill(
      [](Point p) {
        return unite(segment(p, {-0.44f, 0.0f}, {-0.12f, -0.32f}, 0.11f), segment(p, {-0.12f, -0.32f}, {0.46f, 0.36f}, 0.11f));
      },
      kWhite);
}

void reward(IconCanvas& c) {
  // The bow's loops come first because they reach down to y = 0.31, and the lid, whose top is at
  // 0.43, has to cover their lower parts. The ribbon comes last, over both box and lid.
  c.fill(
      [](Point p) {
        return unite(ring(p, {-0.26f, 0.58f}, 0.2f, 0.07f), ring(p, {0.26f, 0.58f}, 0.2f, 0.07f));
      },
      kGold, kGoldDark);
  c.fill([](Point p) { return box(p, {0, -0.32f}, 0.68f, 0.52f, 0.06f); }, kRed, kRedDark);
  c.fill([](Point p) { return box(p, {0, 0.28f}, 0.8f, 0.15f, 0.06f); }, {1, 0.35f, 0.3f, 1}, kRed);
  c.fill([](Point p) { return unite(box(p, {0, -0.1f}, 0.13f, 0.55f), box(p, {0, -0.25f}, 0.68f, 0.08f)); }, kGold, kGoldDark);
}

void noAds(IconCanvas& c) {
  c.fill([](Point p) { return box(p, kO, 0.6f, 0.42f, 0.1f); }, kGrey, kGreyDark);
  static const Point tri[] = {{-0.16f, 0.2f}, {0.22f, 0.0f}, {-0.16f, -0.2f}};
  c.fill([](Point p) { return polygon(p, tri, 3) - 0.03f; }, kWhite);
  c.fill(
      [](Point p) {
        // The bar's ends lie about 0.85 from the centre, almost on the ring's centre line at 0.84,
        // so they vanish inside the ring.
        return unite(ring(p, kO, 0.84f, 0.09f), segment(p, {-0.6f, 0.6f}, {0.6f, -0.6f}, 0.09f));
      },
      kRed, kRedDark);
}

void heart(IconCanvas& c) {
  static const Point tip[] = {{-0.8f, 0.12f}, {0.8f, 0.12f}, {0.0f, -0.82f}};
  c.fill(
      [](Point p) {
        return unite(unite(circle(p, {-0.38f, 0.28f}, 0.44f), circle(p, {0.38f, 0.28f}, 0.44f)), polygon(p, tip, 3) - 0.02f);
      },
      {1, 0.4f, 0.45f, 1}, kRedDark);
  c.fill([](Point p) { return segment(p, {-0.55f, 0.38f}, {-0.36f, 0.56f}, 0.06f); }, {1, 1, 1, 0.6f});
}

void play(IconCanvas& c) {
  static const Point tri[] = {{-0.42f, 0.62f}, {0.66f, 0.0f}, {-0.42f, -0.62f}};
  c.fill([](Point p) { return polygon(p, tri, 3) - 0.08f; }, kWhite);
}

void pause(IconCanvas& c) {
  c.fill([](Point p) { return unite(box(p, {-0.3f, 0}, 0.17f, 0.62f, 0.06f), box(p, {0.3f, 0}, 0.17f, 0.62f, 0.06f)); }, kWhite);
}

void home(IconCanvas& c) {
  static const Point roof[] = {{-0.88f, 0.05f}, {0.0f, 0.82f}, {0.88f, 0.05f}};
  c.fill([](Point p) { return unite(polygon(p, roof, 3) - 0.03f, box(p, {0, -0.38f}, 0.62f, 0.45f)); }, kWhite);
  c.fill([](Point p) { return box(p, {0, -0.52f}, 0.17f, 0.3f, 0.04f); }, {0.2f, 0.2f, 0.25f, 1});
}

void restart(IconCanvas& c) {
  // The sweep from 0.9 to 6.0 leaves about 68 degrees open on the right. The arrowhead sits on the
  // end at 0.9, where `e` is the point on the ring's centre line.
  c.fill([](Point p) { return arc(p, kO, 0.58f, 0.12f, 0.9f, 6.0f); }, kWhite);
  const float a = 0.9f;
  const Point e{0.58f * std::cos(a), 0.58f * std::sin(a)};
  c.fill(
      [e](Point p) {
        const Point tri[] = {{e.x - 0.3f, e.y + 0.05f}, {e.x + 0.26f, e.y + 0.22f}, {e.x + 0.12f, e.y - 0.34f}};
        return polygon(p, tri, 3) - 0.02f;
      },
      kWhite);
}

void settings(IconCanvas& c) {
  c.fill(
      [](Point p) {
        float d = circle(p, kO, 0.6f);
        // Eight teeth at 45 degree steps, each the same upright box seen from a turned sample
        // point. A tooth spans 0.5 to 0.9 from the centre, so its foot is buried in the 0.6 disc
        // and leaves no gap.
        for (int i = 0; i < 8; ++i)
          d = unite(d, box(rotate(p, -0.785398f * static_cast<float>(i)), {0.0f, 0.7f}, 0.14f, 0.2f, 0.04f));
        // The hole is cut after the teeth have been joined and is left transparent, not painted.
        return subtract(d, circle(p, kO, 0.26f));
      },
      kWhite, kGrey);
}

void music(IconCanvas& c) {
  c.fill(
      [](Point p) {
        return unite(unite(circle(p, {-0.3f, -0.52f}, 0.26f), segment(p, {-0.08f, -0.5f}, {-0.08f, 0.72f}, 0.07f)),
                     segment(p, {-0.08f, 0.72f}, {0.5f, 0.38f}, 0.09f));
      },
      kWhite);
}

void sound(IconCanvas& c) {
  static const Point body[] = {{-0.75f, 0.25f}, {-0.4f, 0.25f},  {0.05f, 0.65f},
                               {0.05f, -0.65f}, {-0.4f, -0.25f}, {-0.75f, -0.25f}};
  c.fill([](Point p) { return polygon(p, body, 6) - 0.03f; }, kWhite);
  c.fill(
      [](Point p) {
        // Both waves share the centre of the cone's mouth and open about 46 degrees up and down.
        return unite(arc(p, {0.05f, 0}, 0.35f, 0.06f, -0.8f, 0.8f), arc(p, {0.05f, 0}, 0.65f, 0.06f, -0.8f, 0.8f));
      },
      kWhite);
}

void closePicture(IconCanvas& c) {
  c.fill(
      [](Point p) {
        return unite(segment(p, {-0.55f, -0.55f}, {0.55f, 0.55f}, 0.13f), segment(p, {-0.55f, 0.55f}, {0.55f, -0.55f}, 0.13f));
      },
      kWhite);
}

void arrowLeft(IconCanvas& c) {
  c.fill(
      [](Point p) {
        return unite(segment(p, {0.3f, 0.62f}, {-0.32f, 0.0f}, 0.13f), segment(p, {-0.32f, 0.0f}, {0.3f, -0.62f}, 0.13f));
      },
      kWhite);
}

void arrowRight(IconCanvas& c) {
  c.fill(
      [](Point p) {
        return unite(segment(p, {-0.3f, 0.62f}, {0.32f, 0.0f}, 0.13f), segment(p, {0.32f, 0.0f}, {-0.3f, -0.62f}, 0.13f));
      },
      kWhite);
}

void clock(IconCanvas& c) {
  c.fill([](Point p) { return circle(p, kO, 0.9f); }, kWhite, kGrey);
  c.fill([](Point p) { return ring(p, kO, 0.78f, 0.05f); }, kGreyDark);
  c.fill(
      [](Point p) {
        return unite(segment(p, kO, {0, 0.55f}, 0.07f), segment(p, kO, {0.38f, -0.12f}, 0.07f));
      },
      {0.15f, 0.15f, 0.2f, 1});
}

void video(IconCanvas& c) {
  c.fill([](Point p) { return box(p, {-0.18f, 0}, 0.62f, 0.46f, 0.14f); }, kWhite, kGrey);
  static const Point lens[] = {{0.5f, 0.0f}, {0.92f, 0.4f}, {0.92f, -0.4f}};
  c.fill([](Point p) { return polygon(p, lens, 3) - 0.04f; }, kWhite, kGrey);
  static const Point tri[] = {{-0.34f, 0.22f}, {0.04f, 0.0f}, {-0.34f, -0.22f}};
  c.fill([](Point p) { return polygon(p, tri, 3) - 0.02f; }, kRed);
}

void discPicture(IconCanvas& c) {
  // The radius stops short of 1 to leave room for the soft edge, which reaches half a pixel
  // outside the shape. That is 1 / size units, so the 0.04 margin holds it from a size of 25
  // pixels up.
  c.fill([](Point p) { return circle(p, kO, 0.96f); }, kWhite);
}

// A cone seen from the side, tip up or tip down: what a horn, a beard or a cape draws as flat.
void conePicture(IconCanvas& c) {
  static constexpr Point tri[3] = {{-0.96f, -0.96f}, {0.96f, -0.96f}, {0, 0.96f}};
  c.fill([](Point p) { return polygon(p, tri, 3); }, kWhite);
}
void coneDownPicture(IconCanvas& c) {
  // These points run the other way round from the usual polygon order on screen only in how they
  // are listed; polygon() counts crossings, so either direction fills the same.
  static constexpr Point tri[3] = {{-0.96f, 0.96f}, {0, -0.96f}, {0.96f, 0.96f}};
  c.fill([](Point p) { return polygon(p, tri, 3); }, kWhite);
}

void squarePicture(IconCanvas& c) {
  c.fill([](Point p) { return box(p, kO, 0.96f, 0.96f, 0.12f); }, kWhite);
}

void skin(IconCanvas& c) {
  c.fill([](Point p) { return circle(p, {0, 0.48f}, 0.3f); }, {1, 0.85f, 0.7f, 1}, {0.9f, 0.7f, 0.55f, 1});
  c.fill([](Point p) { return box(p, {0, -0.42f}, 0.5f, 0.5f, 0.3f); }, kBlue, kBlueDark);
}

void tnt(IconCanvas& c) {
  // The fuse is painted before the sticks, so its lower end is tucked under the middle one, whose
  // top is at y = 0.46.
  c.fill([](Point p) { return segment(p, {0.0f, 0.45f}, {0.25f, 0.8f}, 0.04f); }, {0.3f, 0.25f, 0.2f, 1});
  c.glow([](Point p) { return circle(p, {0.27f, 0.82f}, 0.06f); }, {1, 0.8f, 0.3f, 0.8f}, 0.18f);
  for (int i = -1; i <= 1; ++i) {
    const float x = 0.36f * static_cast<float>(i);
    c.fill([x](Point p) { return box(p, {x, -0.2f}, 0.16f, 0.66f, 0.06f); }, kRed, kRedDark);
  }
  // The band is wider than the bundle: it reaches 0.58 to each side, while the outer sticks end at
  // 0.52.
  c.fill([](Point p) { return box(p, {0, -0.2f}, 0.58f, 0.12f); }, {0.2f, 0.15f, 0.1f, 1});
}

// Ties a lookup name to its painting function. The names are string literals, so the views stay
// valid for the whole run.
struct Painter {
  std::string_view name;
  void (*paint)(IconCanvas&);
};

// The index here is the tile number. Adding, removing, renaming or moving a row changes
// pictureKey(), and so what a saved atlas is matched against. Names should be unique, as find()
// returns the first match.
constexpr Painter kPainters[] = {
    {"coin", coin},
    {"star", starPicture},
    {"star-empty", starEmpty},
    {"lock", lock},
    {"light", light},
    {"eye", eye},
    {"snail", snail},
    {"wall", wall},
    {"shield", shield},
    {"joystick-ring", joystickRing},
    {"joystick-knob", joystickKnob},
    {"check", check},
    {"reward", reward},
    {"noads", noAds},
    {"heart", heart},
    {"play", play},
    {"pause", pause},
    {"home", home},
    {"restart", restart},
    {"settings", settings},
    {"music", music},
    {"sound", sound},
    {"close", closePicture},
    {"arrow-left", arrowLeft},
    {"arrow-right", arrowRight},
    {"clock", clock},
    {"video", video},
    {"circle", discPicture},
    {"square", squarePicture},
    {"skin", skin},
    {"tnt", tnt},
    {"cone", conePicture},
    {"cone-down", coneDownPicture},
};

}  // namespace

// A linear search over the slots. The pointer leads into this atlas and stops being valid when the
// atlas or its slot list is changed or destroyed; an unknown name gives null.
const PictureSlot* PictureAtlas::find(std::string_view name) const {
  for (const PictureSlot& s : slots) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

std::vector<std::string_view> pictureNames() {
  std::vector<std::string_view> names;
  for (const Painter& p : kPainters) names.push_back(p.name);
  return names;
}

namespace {

constexpr int kColumns = 8;
// The format goes into pictureKey(), which sees the names but not how a picture is drawn. After a
// change to a painter, colour or shape, the format has to change too, or the key stays the same
// and an old file still matches.
constexpr BakeKind kPictureBake{{'K', 'V', 'P', 'A'}, 2, "picture bake"};

// The atlas's size and every picture's place in it, without a pixel: a tile of `cell` each,
// kColumns to a row, with a clear border that keeps neighbours from bleeding in when filtered.
PictureAtlas layOut(int cell) {
  constexpr int kCount = static_cast<int>(std::size(kPainters));
  PictureAtlas atlas;
  atlas.width = kColumns * cell;
  // Rounds up to whole rows: 33 pictures in 8 columns need 5, so a cell of 64 gives an atlas of
  // 512 by 320. Unused tiles stay clear.
  atlas.height = (kCount + kColumns - 1) / kColumns * cell;
  // Two clear pixels on each side of the tile, so `cell` must be larger than 4. paintPictures()
  // repeats this size and the offset of 2, and both places must change together.
  const int inner = cell - 4;
  const auto w = static_cast<float>(atlas.width), h = static_cast<float>(atlas.height);
  for (int i = 0; i < kCount; ++i) {
    // With a cell of 64, picture 10 is in column 2 of row 1 and starts at pixel (130, 66). The
    // slot covers only the inner 60 pixels, without the border.
    const int cx = (i % kColumns) * cell + 2, cy = (i / kColumns) * cell + 2;
    atlas.slots.push_back({kPainters[i].name, static_cast<float>(cx) / w, static_cast<float>(cy) / h,
                           static_cast<float>(cx + inner) / w, static_cast<float>(cy + inner) / h});
  }
  return atlas;
}

// Hashes what decides the layout: format, cell size, column count and the names in order. Writing
// and reading both call it with their own `cell`, so an atlas kept for one size doesn't match a
// request for another.
std::uint64_t pictureKey(int cell) {
  Fnv f;
  f.add(kPictureBake.format);
  f.add(cell);
  f.add(kColumns);
  for (const Painter& p : kPainters) {
    f.add(p.name.data(), p.name.size());
    // Separates the names; without it "ab", "c" and "a", "bc" would feed the same bytes to the
    // hash.
    f.add('\0');
  }
  return f.h;
}

}  // namespace

PictureAtlas paintPictures(int cell) {
  constexpr int kCount = static_cast<int>(std::size(kPainters));
  PictureAtlas atlas = layOut(cell);
  // Zero is transparent, which gives the borders and the unused tiles their clear pixels. The
  // buffer gets its full size before any thread starts and isn't resized later, so the threads can
  // write to their own tiles without a lock.
  atlas.rgba.assign(static_cast<size_t>(atlas.width) * static_cast<size_t>(atlas.height) * 4, 0);
  const int inner = cell - 4;
  // Each picture has its own tile: a few threads paint them side by side.
  auto paintRange = [&](int first, int end) {
    // One buffer per call, and so per thread, reused for each picture in the range. No clearing is
    // needed, as copyTo() overwrites all of it.
    std::vector<std::uint8_t> tile(static_cast<size_t>(inner) * static_cast<size_t>(inner) * 4);
    for (int i = first; i < end; ++i) {
      IconCanvas canvas(inner);
      kPainters[i].paint(canvas);
      const int cx = (i % kColumns) * cell + 2, cy = (i / kColumns) * cell + 2;
      // The canvas is top row first; GL rows go bottom up, so the picture is copied flipped.
      canvas.copyTo(tile.data(), inner * 4);
      for (int y = 0; y < inner; ++y) {
        // Row y of the tile comes from row inner - 1 - y of the canvas: with 60 rows, row 0 is
        // read from 59 and row 59 from 0.
        const std::uint8_t* src = tile.data() + static_cast<ptrdiff_t>(inner - 1 - y) * inner * 4;
        std::uint8_t* dst = atlas.rgba.data() + (static_cast<ptrdiff_t>(cy + y) * atlas.width + cx) * 4;
        std::copy_n(src, inner * 4, dst);
      }
    }
  };
  // Half the hardware threads, between 1 and 4, counting the calling thread.
  // hardware_concurrency() may return 0 when the number is unknown, and that ends up as 1.
  const int threads = static_cast<int>(std::clamp<unsigned>(std::thread::hardware_concurrency() / 2, 1, 4));
  // Rounded up so no picture is left over. With 33 pictures and 4 threads this is 9, giving the
  // ranges 0-9, 9-18, 18-27 and 27-33, the end not included; std::min cuts the last one short.
  const int per = (kCount + threads - 1) / threads;
  std::vector<std::thread> workers;
  for (int t = 1; t < threads; ++t) workers.emplace_back(paintRange, std::min(kCount, t * per), std::min(kCount, (t + 1) * per));
  paintRange(0, std::min(kCount, per));
  // The workers hold references to `atlas` and other locals here, so they must finish before the
  // function returns. Destroying a thread that hasn't been joined would also end the program.
  for (std::thread& w : workers) w.join();
  return atlas;
}

// Writes width, height and packed pixels in the order readPictures() expects. `cell` must be the
// one the atlas was painted with, since it goes into the key and isn't checked against the atlas.
std::string keepPictures(const PictureAtlas& atlas, const std::string& file, int cell) {
  BakeWriter w(kPictureBake, pictureKey(cell));
  w.put(atlas.width);
  w.put(atlas.height);
  w.putPacked(atlas.rgba);
  return w.keep(file);
}

std::optional<PictureAtlas> readPictures(const std::string& file, const LogSink& log, int cell) {
  PictureAtlas atlas = layOut(cell);
  // The byte count expected for this layout. A cell of 64 gives 512 * 320 * 4 = 655360, and a
  // limit of 737344 for the packed form.
  const std::size_t pixels = static_cast<std::size_t>(atlas.width) * static_cast<std::size_t>(atlas.height) * 4;
  // packed, it is at most an eighth larger than the pixels
  std::optional<BakeReader> r = BakeReader::open(file, kPictureBake, pictureKey(cell), pixels + pixels / 8 + 64, log);
  int width = 0, height = 0;
  // The order matters: the file must open before anything is read, and the stored size must match
  // the layout before the pixels are unpacked. Data left over at the end also rejects the file. On
  // failure the half-filled atlas is dropped, so the caller gets either a complete one or nothing.
  if (!r || !r->get(width) || !r->get(height) || width != atlas.width || height != atlas.height ||
      !r->getPacked(atlas.rgba, pixels) || !r->atEnd())
    return std::nullopt;
  return atlas;
}

}  // namespace engine::render
