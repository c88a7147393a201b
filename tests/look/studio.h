// Photographs characters offscreen with the game's renderer, one cell at a time, in the
// three ways the game shows them: from the front as the menu does, from the play camera's
// angle with the level light on, and from there in the dark with only the character's own
// glow. Needs a GL context (SDL_VIDEODRIVER=offscreen works without a display).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/desktop/window.h"
#include "engine/render/renderer.h"
#include "figure_parts.h"

namespace look {

enum class View { Front, Play, Dark };

// The camera and light of a view, aimed at a character standing at the origin.
engine::render::FrameSetup setupFor(View view);

// The play camera's rig puts it this far above and behind the character.
inline constexpr kv::Vec3 kFollowOffset{0, 10, -6};

struct Image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // top row first
};

class Studio {
 public:
  // Null when no window or renderer can be made; `why` then says what failed.
  static std::unique_ptr<Studio> open(int cellWidth, int cellHeight, std::string* why);
  ~Studio();

  // One cell: the figure standing on a patch of level floor. A caption, when given, is
  // written along the bottom. A figure with no parts gives the empty set, for comparison.
  Image shoot(const Figure& figure, View view, const std::string& caption = {});
  // Any parts with any set-up (a piece of a level, say), with nothing added.
  Image shoot(const Figure& figure, const engine::render::FrameSetup& setup, const std::string& caption = {});

 private:
  Studio() = default;
  std::unique_ptr<engine::desktop::Window> window_;
  std::unique_ptr<engine::render::Renderer> renderer_;
};

// Cells side by side in rows, on a dark ground with a thin gap between them.
Image compose(const std::vector<std::vector<Image>>& rows);

bool savePng(const std::string& path, const Image& image);

}  // namespace look
