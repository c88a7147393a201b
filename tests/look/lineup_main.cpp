// look_lineup: a picture of the thirteen characters as the game builds them, side by side:
// from the front (the menu), from the play camera's angle with the light on, and in the
// dark by their own glow.
//   SDL_VIDEODRIVER=offscreen look_lineup [FILE] [FIRST LAST]
// FILE defaults to /tmp/karvelo-look/lineup.png; FIRST LAST picks a range of skins.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "cast.h"
#include "studio.h"

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : "/tmp/karvelo-look/lineup.png";
  int first = 0, last = 12;
  if (argc == 4) {
    first = std::atoi(argv[2]);
    last = std::atoi(argv[3]);
  }
  if (argc == 3 || argc > 4 || first < 0 || last < first) {
    std::fprintf(stderr, "usage: look_lineup [FILE] [FIRST LAST]\n");
    return 2;
  }
  std::error_code ec;
  if (const auto folder = std::filesystem::path(path).parent_path(); !folder.empty())
    std::filesystem::create_directories(folder, ec);

  look::Cast cast;
  const std::vector<kv::Object> skins = cast.templates();
  std::string why;
  auto studio = look::Studio::open(240, 300, &why);
  if (!studio) {
    std::fprintf(stderr, "look_lineup: %s\n", why.c_str());
    return 1;
  }
  std::vector<std::vector<look::Image>> rows(3);
  for (std::size_t i = static_cast<std::size_t>(first); i < skins.size() && i <= static_cast<std::size_t>(last); ++i) {
    const look::Figure f = cast.figure(skins[i]);
    rows[0].push_back(studio->shoot(f, look::View::Front, i < look::kSkinNames.size() ? look::kSkinNames[i] : ""));
    rows[1].push_back(studio->shoot(f, look::View::Play));
    rows[2].push_back(studio->shoot(f, look::View::Dark));
  }
  if (!look::savePng(path, look::compose(rows))) return 1;
  std::printf("%s: %zu characters\n", path.c_str(), skins.size());
  return 0;
}
