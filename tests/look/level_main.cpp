// look_level: a picture of one level's pieces as the game builds them: each kind of piece
// close up in the dark beside a character in its own glow, the same lit, and the level's
// overview with the light on.
//   SDL_VIDEODRIVER=offscreen look_level LEVEL [FILE [FOLDER]]
// FILE defaults to /tmp/karvelo-look/level-LEVEL.png; FOLDER holds the level files
// (default: the shipped ones).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "cast.h"
#include "content/scene/scene0.h"
#include "play/GameManager.h"
#include "studio.h"

namespace {

// Works on a copy, so the one hero figure can be placed anew beside each piece. Lights shift with
// the meshes, which keeps the glow on its body.
look::Figure moved(const look::Figure& f, kv::Vec3 by) {
  look::Figure out = f;
  for (look::MeshPart& p : out.meshes) p.position += by;
  for (look::LightPart& l : out.lights) l.position += by;
  return out;
}

void append(look::Figure& to, const look::Figure& more) {
  to.meshes.insert(to.meshes.end(), more.meshes.begin(), more.meshes.end());
  to.lights.insert(to.lights.end(), more.lights.begin(), more.lights.end());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 4) {
    std::fprintf(stderr, "usage: look_level LEVEL [FILE [FOLDER]]\n");
    return 2;
  }
  const int level = std::atoi(argv[1]);
  const std::string path = argc > 2 ? argv[2] : "/tmp/karvelo-look/level-" + std::to_string(level) + ".png";
  // With an error code the folder creation reports failure instead of throwing. A bare file name
  // has an empty parent path, so nothing is created for it.
  std::error_code ec;
  if (const auto folder = std::filesystem::path(path).parent_path(); !folder.empty())
    std::filesystem::create_directories(folder, ec);

  if (argc > 3) content::setLevelFolder(argv[3]);
  look::Cast cast;
  const GameManager* record = kv::findRoot("Manager").behaviour<GameManager>();
  // The null test comes first because the range check reads through the record.
  if (!record || level < 0 || level >= record->levels.childCount()) {
    std::fprintf(stderr, "look_level: no level %d\n", level);
    return 1;
  }
  const kv::Object container = record->levels.child(level);
  const look::Figure pieces = cast.figure(container);
  const look::Figure hero = cast.figure(cast.templates().at(0));

  std::string why;
  auto studio = look::Studio::open(480, 320, &why);
  if (!studio) {
    std::fprintf(stderr, "look_level: %s\n", why.c_str());
    return 1;
  }
  // four kinds to a pair of rows: dark over lit
  std::vector<std::vector<look::Image>> rows;
  std::set<std::string> seen;
  for (int i = 0; i < container.childCount(); ++i) {
    const kv::Object piece = container.child(i);
    const std::string& tag = piece.tag();
    // Walls and untagged children are dropped before the insert, so they take no cell and stay out
    // of the printed count. Insert reports false for a tag already seen, so only the first piece
    // of a kind is shot.
    if (tag == "wall" || tag == "Untagged" || !seen.insert(tag).second) continue;
    const kv::Vec3 at{piece.localPosition().x, 0, piece.localPosition().z};
    const kv::Vec3 stand = at + kv::Vec3{0, 0, -1.8f};
    look::Figure scene = pieces;
    append(scene, moved(hero, stand));
    engine::render::FrameSetup dark;
    dark.camera.position = at + kv::Vec3{0, 7, -4.5f};
    // Aims between the piece and the hero standing 1.8 in front of it, because lookRotation takes
    // a direction, not a target point.
    dark.camera.rotation = kv::Quat::lookRotation(at + kv::Vec3{0, 0.4f, -0.6f} - dark.camera.position);
    dark.camera.fovDegrees = 42;
    dark.vignette = 0;
    // The set already holds this tag, so sizes 1, 5 and 9 each open a new pair of rows. The fifth
    // kind grows two rows to four: its dark shot lands in row 2, its lit one in row 3.
    if (seen.size() % 4 == 1) rows.resize(rows.size() + 2);
    rows[rows.size() - 2].push_back(studio->shoot(scene, dark, tag));
    engine::render::FrameSetup lit = dark;
    lit.levelLight.enabled = true;
    lit.ambient = {0.12f, 0.12f, 0.15f, 1};
    lit.fog.enabled = false;
    rows.back().push_back(studio->shoot(scene, lit, tag));
  }
  if (level < static_cast<int>(record->cameras.size())) {
    const kv::Object eye = record->cameras[static_cast<std::size_t>(level)];
    engine::render::FrameSetup overview;
    // The pieces are posed in the container's space, so the camera is brought there too.
    // Subtracting positions is enough only while the container has no rotation or scale.
    overview.camera.position = eye.position() - container.position();
    overview.camera.rotation = eye.rotation();
    overview.camera.fovDegrees = 60;
    overview.camera.farPlane = 400;
    overview.levelLight.enabled = true;
    overview.ambient = {0.12f, 0.12f, 0.15f, 1};
    overview.fog.enabled = false;
    rows.push_back({studio->shoot(pieces, overview, "overview")});
  }
  if (!look::savePng(path, look::compose(rows))) return 1;
  std::printf("%s: %zu kinds of piece\n", path.c_str(), seen.size());
  return 0;
}
