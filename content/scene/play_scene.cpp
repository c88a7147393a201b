// The play part of scene 0: the level containers read from the level files, the character
// skins, the camera rig, the lights, the sounds and the play-mode manager with its pool.
#include <cstddef>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "content/level_format/level_data.h"
#include "content/level_format/level_files.h"
#include "content/level_format/level_geometry.h"
#include "content/level_format/object_names.h"
#include "content/scene/character_clips.h"
#include "content/scene/characters.h"
#include "content/scene/scene0.h"
#include "content/sounds/sounds.h"
#include "hud/tutorial.h"
#include "platform/animation.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "play/GameManager.h"
#include "play/SoundFXpooler.h"
#include "player/AnimationEvents.h"
#include "player/MovementPlayer.h"
#include "player/SpikeMove.h"
#include "player/collisiondetection.h"
#include "player/rotateBlade.h"

namespace content {

namespace {

// ---- looks ----
// Walls, floors and hazards have no light of their own: the dark is the game, and only the
// character's glow or the light shows them. What the player goes for glows: the coins glint
// gold, the goal shines green, a pickup burns bright, a trap the eagle eye finds flares red.
constexpr kv::Material kFloor{{0.26f, 0.245f, 0.245f, 1}, {0, 0, 0, 1}, 0.3f};
constexpr kv::Material kWall{{0.3f, 0.32f, 0.4f, 1}};
constexpr kv::Material kSpikes{{0.52f, 0.5f, 0.55f, 1}, {0, 0, 0, 1}, 0.85f};
constexpr kv::Material kBlade{{0.8f, 0.81f, 0.86f, 1}, {0, 0, 0, 1}, 0.92f};
constexpr kv::Material kHub{{0.55f, 0.12f, 0.12f, 1}, {0, 0, 0, 1}, 0.6f};
constexpr kv::Material kPillar{{0.36f, 0.36f, 0.42f, 1}};
constexpr kv::Material kCoin{{1.0f, 0.78f, 0.2f, 1}, {0.45f, 0.3f, 0.04f, 1}, 0.9f};
constexpr kv::Material kTutorialCoin{{0.55f, 0.85f, 1.0f, 1}, {0.12f, 0.28f, 0.4f, 1}, 0.9f};
constexpr kv::Material kLightPickup{{1.0f, 0.95f, 0.6f, 1}, {0.85f, 0.75f, 0.35f, 1}};
constexpr kv::Material kLightHalo{{1.0f, 0.92f, 0.55f, 0.22f}, {0.35f, 0.3f, 0.12f, 1}};
constexpr kv::Material kGoal{{0.3f, 0.95f, 0.45f, 1}, {0.2f, 0.6f, 0.28f, 1}};
// the overview's mark of the way out, in the light
constexpr kv::Material kGoalMark{{0.35f, 1.0f, 0.5f, 1}, {0.25f, 0.9f, 0.4f, 1}};
constexpr kv::Material kGoalBeam{{0.35f, 1.0f, 0.5f, 0.1f}, {0.05f, 0.2f, 0.08f, 1}};
constexpr kv::Material kTnt{{0.78f, 0.16f, 0.1f, 1}, {0.35f, 0.07f, 0.02f, 1}, 0.3f};
constexpr kv::Material kHazard{{0.42f, 0.16f, 0.46f, 1}, {0, 0, 0, 1}, 0.7f};
constexpr kv::Material kHazardSpikes{{0.7f, 0.66f, 0.74f, 1}, {0, 0, 0, 1}, 0.85f};

constexpr float kWallHeight = 2.0f;  // what the overview camera is framed for
constexpr float kFloorDepth = 1.0f;
constexpr float kLevelGap = 30.0f;  // between neighbouring level containers along x

// ---- building blocks ----

// A collider stays on an unscaled object; the mesh sits on a scaled child, so the collider's
// size reads the same whether or not a backend applies object scale to it.
kv::Object addMesh(kv::Object parent, kv::Mesh mesh, const kv::Material& material, kv::Vec3 scale, kv::Vec3 localPosition = {}) {
  const kv::Object m = kv::createObject("mesh", parent);
  m.setLocalPosition(localPosition);
  m.setLocalScale(scale);
  m.add<kv::MeshRenderer>().set(mesh, material);
  return m;
}

kv::Object piece(const std::string& name, kv::Object parent, kv::Vec3 localPosition, std::string_view tag = {}) {
  const kv::Object o = kv::createObject(name, parent);
  o.setLocalPosition(localPosition);
  if (!tag.empty()) o.setTag(std::string(tag));
  return o;
}

void solidBox(kv::Object o, kv::Vec3 size, kv::Vec3 centre = {}) { o.add<kv::Collider>().setBox(size, centre, false); }
void triggerBox(kv::Object o, kv::Vec3 size, kv::Vec3 centre = {}) { o.add<kv::Collider>().setBox(size, centre, true); }

// ---- sounds ----

struct Sounds {
  std::vector<kv::AudioClip> table;  // GameManager.clips
  std::vector<kv::AudioClip> music;  // GameManager.musicLevels
};

// The clips come from the sound catalogue with their true lengths (content/sounds).
kv::AudioClip clipNamed(const std::string& name) {
  if (kv::AudioClip c = kv::AudioClip::named(name)) return c;
  for (const auto& [n, seconds] : engine::sounds::catalogue())
    if (n == name) return kv::AudioClip::define(n, seconds, engine::sounds::isMusic(n));
  kv::log("sound " + name + " is not in the catalogue");
  return {};
}

Sounds defineSounds() {
  Sounds s;
  for (int i = 0; i < 7; ++i) s.table.push_back(clipNamed("tuto_" + std::to_string(i)));
  s.table.push_back(clipNamed("footstep"));      // 7: footsteps and every coin
  s.table.push_back(clipNamed("light_pickup"));  // 8
  s.table.push_back(clipNamed("game_over"));     // 9
  s.table.push_back(clipNamed("victory"));       // 10
  s.table.push_back(clipNamed("death"));         // 11
  s.table.push_back(clipNamed("explosion"));     // 12
  for (int i = 0; i < 4; ++i) s.music.push_back(clipNamed("music_" + std::to_string(i)));
  return s;
}

// ---- level objects ----

struct LevelOutput {
  kv::Object tutorialCoin;
  std::vector<kv::Object> oneTimeCoins;
};

class LevelBuilder {
 public:
  LevelBuilder(kv::Object container, const LevelData& level, LevelOutput& out)
      : container_(container), level_(level), cell_(level.grid.cellSize), out_(out) {}

  void build() {
    buildTerrain();
    for (const LevelEntity& e : level_.entities) buildEntity(e);
  }

 private:
  // Runs of wall cells and of floor cells along each row become one piece each.
  void buildTerrain() {
    int walls = 0, floors = 0;
    for (int row = 0; row < level_.grid.rows; ++row) {
      int column = 0;
      while (column < level_.grid.columns) {
        const Terrain t = level_.terrainAt({column, row});
        int end = column + 1;
        while (end < level_.grid.columns && level_.terrainAt({end, row}) == t) ++end;
        if (t == Terrain::Wall) addWall(row, column, end, ++walls);
        else if (t == Terrain::Floor) addFloor(row, column, end, ++floors);
        column = end;
      }
    }
  }

  kv::Vec3 runCentre(int row, int first, int end) const {
    const kv::Vec3 a = cellCentre(level_.grid, {first, row});
    const kv::Vec3 b = cellCentre(level_.grid, {end - 1, row});
    return (a + b) * 0.5f;
  }

  void addWall(int row, int first, int end, int ordinal) {
    const kv::Vec3 size{static_cast<float>(end - first) * cell_, kWallHeight, cell_};
    const kv::Object w = piece(objectName(level_.number, "wall", ordinal), container_,
                               runCentre(row, first, end) + kv::Vec3{0, kWallHeight * 0.5f, 0}, "wall");
    solidBox(w, size);
    addMesh(w, kv::Mesh::Box, kWall, size).get<kv::MeshRenderer>().setStatic(true);
  }

  void addFloor(int row, int first, int end, int ordinal) {
    const kv::Vec3 size{static_cast<float>(end - first) * cell_, kFloorDepth, cell_};
    const kv::Object f = piece(objectName(level_.number, "floor", ordinal), container_,
                               runCentre(row, first, end) + kv::Vec3{0, -kFloorDepth * 0.5f, 0});
    solidBox(f, size);
    // The slab is drawn a little short of its collider all round: the dark seams left between
    // neighbouring slabs and along the walls' feet let the glow show the floor's lines. Every
    // level is built at every scene load, so the seams cost no pieces of their own.
    constexpr float seam = 0.05f;
    addMesh(f, kv::Mesh::Box, kFloor, {size.x - seam, size.y, size.z - seam}).get<kv::MeshRenderer>().setStatic(true);
  }

  void buildEntity(const LevelEntity& e) {
    switch (e.kind) {
      case EntityKind::Goal: return goal(e);
      case EntityKind::Coin: coin(e, "coin", kCoin); return;
      case EntityKind::OneTimeCoin: out_.oneTimeCoins.push_back(coin(e, "CoinFirsts", kCoin)); return;
      case EntityKind::TutorialCoin: {
        const kv::Object c = coin(e, "CoinTuto", kTutorialCoin);
        if (!out_.tutorialCoin) out_.tutorialCoin = c;
        return;
      }
      case EntityKind::LightPickup: return lightPickup(e);
      case EntityKind::Tnt: return tnt(e);
      case EntityKind::Spike: return spikes(e);
      case EntityKind::MovingSpike: return movingSpikes(e);
      case EntityKind::Blade: return blade(e);
      case EntityKind::Obstacle: return obstacle(e);
      case EntityKind::AnimatedHazard: return hazard(e);
    }
  }

  void goal(const LevelEntity& e) {
    const kv::Object g = piece(e.name, container_, e.position, "win");
    triggerBox(g, {cell_ * 0.8f, 2.0f, cell_ * 0.8f}, {0, 1.0f, 0});
    addMesh(g, kv::Mesh::Cylinder, kGoal, {cell_ * 0.7f, 0.05f, cell_ * 0.7f}, {0, 0.05f, 0});
    addMesh(g, kv::Mesh::Torus, kGoal, {cell_ * 0.85f, 0.3f, cell_ * 0.85f}, {0, 0.06f, 0});
    addMesh(g, kv::Mesh::Cylinder, kGoalBeam, {cell_ * 0.45f, 0.8f, cell_ * 0.45f}, {0, 0.8f, 0});
    // a wide ring round the goal that reads from the overview's height, over the wall tops
    addMesh(g, kv::Mesh::Torus, kGoalMark, {cell_ * 1.7f, 0.2f, cell_ * 1.7f}, {0, kWallHeight + 0.2f, 0})
        .get<kv::MeshRenderer>()
        .setOnlyInLevelLight(true);
  }

  kv::Object coin(const LevelEntity& e, std::string_view tag, const kv::Material& look) {
    const kv::Object c = piece(e.name, container_, e.position + kv::Vec3{0, 1.0f, 0}, tag);
    c.add<kv::Collider>().setSphere(0.6f, {}, true);
    c.addBehaviour<rotateBlade>();
    addMesh(c, kv::Mesh::Coin, look, {0.8f, 0.8f, 0.8f});
    return c;
  }

  void lightPickup(const LevelEntity& e) {
    const kv::Object l = piece(e.name, container_, e.position + kv::Vec3{0, 1.0f, 0}, "Light");
    l.add<kv::Collider>().setSphere(0.6f, {}, true);
    addMesh(l, kv::Mesh::Sphere, kLightPickup, {0.45f, 0.45f, 0.45f});
    addMesh(l, kv::Mesh::Sphere, kLightHalo, {0.85f, 0.85f, 0.85f});
  }

  // The crate is hidden until eagle vision shows it; its trigger child holds the charge's
  // animation and, as its child 0, the explosion.
  // A hidden trap: the crate is drawn only once eagle vision reveals it (the first renderer at
  // or below the "tnt" object), and it is the charge's own, so the detonation takes it away.
  void tnt(const LevelEntity& e) {
    const kv::Object crate = piece(e.name, container_, e.position + kv::Vec3{0, 0.5f, 0}, "tnt");
    const kv::Object charge = piece(e.name + "-charge", crate, {}, "TNT");
    triggerBox(charge, {cell_ * 0.8f, 1.5f, cell_ * 0.8f}, {0, 0.25f, 0});
    const kv::Animator anim = charge.add<kv::Animator>();
    anim.setClips(kv::singleClip("Charge", kv::Motion::Still));
    anim.setEnabled(false);
    charge.add<kv::MeshRenderer>().set(kv::Mesh::Box, kTnt);
    charge.get<kv::MeshRenderer>().setEnabled(false);
    const kv::Object blast = kv::createObject("Explosion", charge);
    blast.add<kv::Particles>().setLook({1.0f, 0.55f, 0.15f, 1}, 64, 6.0f, 1.0f);
    blast.setActive(false);
  }

  void spikes(const LevelEntity& e) {
    const kv::Object s = piece(e.name, container_, e.position, "spike");
    solidBox(s, {cell_ * 0.9f, 0.6f, cell_ * 0.9f}, {0, 0.3f, 0});
    addMesh(s, kv::Mesh::Spike, kSpikes, {cell_ * 0.9f, 0.6f, cell_ * 0.9f}, {0, 0.3f, 0});
  }

  // The bed sinks under the floor and rises again; its child carries the deadly part.
  void movingSpikes(const LevelEntity& e) {
    const kv::Object bed = piece(e.name, container_, e.position, "spiky");
    bed.addBehaviour<SpikeMove>();
    const kv::Object points = piece("Spikes", bed, {0, 0.5f, 0}, "spike");
    solidBox(points, {cell_ * 0.9f, 1.0f, cell_ * 0.9f});
    addMesh(points, kv::Mesh::Spike, kSpikes, {cell_ * 0.9f, 1.0f, cell_ * 0.9f});
  }

  // Child 0 the hub, children 1 and 2 the two arms the anti-obstacle power-up takes away.
  // Every part is tagged "spike": a solid touch of the hub or an arm kills.
  void blade(const LevelEntity& e) {
    const kv::Object rb = piece(e.name, container_, e.position, "rb");
    rb.addBehaviour<rotateBlade>();
    const kv::Object hub = piece("Hub", rb, {0, 0.6f, 0}, "spike");
    solidBox(hub, {0.7f, 1.2f, 0.7f});
    addMesh(hub, kv::Mesh::Cylinder, kHub, {0.7f, 0.6f, 0.7f});
    const float arm = cell_ * 1.45f;
    for (int side = 0; side < 2; ++side) {
      const float sign = side == 0 ? 1.0f : -1.0f;
      const kv::Object a = piece(side == 0 ? "Arm A" : "Arm B", rb, {sign * (0.35f + arm * 0.5f), 0.6f, 0}, "spike");
      solidBox(a, {arm, 0.3f, 0.5f});
      addMesh(a, kv::Mesh::Blade, kBlade, {arm, 4.0f, 2.5f});
    }
  }

  // Child 0, the spike ring, is what the anti-obstacle power-up hides; the pillar stays and blocks.
  void obstacle(const LevelEntity& e) {
    const kv::Object rb1 = piece(e.name, container_, e.position, "rb1");
    const kv::Object ring = piece("Spikes", rb1, {0, 0.3f, 0}, "spike");
    solidBox(ring, {cell_ * 0.9f, 0.6f, cell_ * 0.9f});
    addMesh(ring, kv::Mesh::Spike, kSpikes, {cell_ * 0.9f, 0.6f, cell_ * 0.9f});
    const kv::Object pillar = piece("Pillar", rb1, {0, 1.0f, 0});
    solidBox(pillar, {0.9f, 2.0f, 0.9f});
    addMesh(pillar, kv::Mesh::Cylinder, kPillar, {0.9f, 1.0f, 0.9f});
  }

  // The mace is moved by its animation; slow-down changes its playback speed.
  void hazard(const LevelEntity& e) {
    const kv::Object h = piece(e.name, container_, e.position, "Bakara");
    const kv::Object mace = piece("Mace", h, {0, 0.8f, 0}, "spike");
    const kv::Animator swing = mace.add<kv::Animator>();
    swing.setClips(kv::singleClip("Swing", kv::Motion::Swing));
    swing.setSwing({1, 0, 0}, cell_, 4.0f);  // one cell each way, 4 s a cycle: as the level check assumes
    solidBox(mace, {0.8f, 0.8f, 0.8f});
    addMesh(mace, kv::Mesh::Sphere, kHazard, {0.66f, 0.66f, 0.66f});
    // six studs, one along each axis, make it a spiked ball
    for (const kv::Vec3& axis : {kv::kRight, kv::kUp, kv::kForward})
      for (float sign : {1.0f, -1.0f}) {
        const kv::Vec3 out = axis * sign;
        const kv::Object stud = addMesh(mace, kv::Mesh::Cone, kHazardSpikes, {0.18f, 0.16f, 0.18f}, out * 0.38f);
        // the cone's tip is its +y: turn +y onto the way out
        stud.setLocalRotation(kv::Quat::lookRotation(out, axis.y != 0 ? kv::kForward : kv::kUp) *
                              kv::Quat::angleAxis(90, kv::kRight));
      }
  }

  kv::Object container_;
  const LevelData& level_;
  float cell_;
  LevelOutput& out_;
};

// The first level, in level order, with a tutorial coin: its first one is the record's.
std::size_t tutorialCoinLevel(const LevelDirectory& dir) {
  for (std::size_t n = 0; n < dir.levels.size(); ++n)
    if (const LevelData* level = std::get_if<LevelData>(&dir.levels[n]))
      for (const LevelEntity& e : level->entities)
        if (e.kind == EntityKind::TutorialCoin) return n;
  return dir.levels.size();
}

// Every level keeps its place: a refused or missing file gives an empty container, with its
// camera at the container's origin and no start point.
//
// A level's pieces are built when it first comes on or something looks into it (its
// container defers them): a start shows the menu, and a run plays one level or the few after
// it, so most levels are never built at all. Everything set-up and the menu take from a
// level (its start, its span, its goal, its camera) comes from its file, now. The level with
// the tutorial coin (the tutorial) is built at once.
void buildLevels(Scene0& s) {
  s.levels = kv::createObject("levels", s.levelss);
  const kv::Object checkPoints = kv::createObject("CheckPoints", s.levelss);
  const kv::Object cameras = kv::createObject("Overview Cameras", s.levelss);
  const auto dir = std::make_shared<const LevelDirectory>(loadLevelDirectory(levelFolder()));
  for (const ParseError& p : dir->problems) kv::log(describe(p));
  const std::size_t tutorialLevel = tutorialCoinLevel(*dir);

  float x = 0;
  for (std::size_t n = 0; n < dir->levels.size(); ++n) {
    const int number = static_cast<int>(n);
    const kv::Object container = kv::createObject(objectName(number, "level", 1), s.levels);
    container.setPosition({x, 0, 0});
    const LevelData* level = std::get_if<LevelData>(&dir->levels[n]);
    if (!level) kv::log(describe(std::get<ParseError>(dir->levels[n])));
    s.refusedLevels.push_back(level == nullptr);

    // A refused level has no start point: nothing may enter it (the menu locks its button,
    // continue goes to the menu instead).
    if (level) {
      const kv::Object start = kv::createObject(objectName(number, "start", 1), checkPoints);
      start.setPosition(container.position() + level->startPosition());
      s.checkPoints.push_back(start);
    } else {
      s.checkPoints.push_back(kv::Object{});
    }

    const CameraPlacement view = overviewCamera(level ? level->grid : GridShape{});
    const kv::Object camera = kv::createObject(objectName(number, "camera", 1), cameras);
    camera.setPosition(container.position() + view.position);
    camera.setRotation(view.rotation);
    camera.add<kv::VirtualCamera>().setPriority(100);
    camera.setActive(false);
    s.overviewCameras.push_back(camera);

    Scene0::LevelSpan span{container.position(), container.position(), {}};
    container.setActive(false);  // set-up switches on the one being played
    if (level) {
      const auto build = [dir, n, keepsTutorialCoin = n == tutorialLevel, manager = s.manager](kv::Object c) {
        LevelOutput built;
        LevelBuilder(c, std::get<LevelData>(dir->levels[n]), built).build();
        if (GameManager* record = manager.behaviour<GameManager>())
          record->levelBuilt(built.oneTimeCoins, keepsTutorialCoin ? built.tutorialCoin : kv::Object{});
      };
      // The record holds the tutorial coin from the start, whichever level is played.
      if (n == tutorialLevel) build(container);
      else kv::deferChildren(container, build);
      span.high = container.position() + kv::Vec3{static_cast<float>(level->grid.columns) * level->grid.cellSize, 0,
                                                  static_cast<float>(level->grid.rows) * level->grid.cellSize};
      // the goal stands where the builder will put the first "win" piece
      for (const LevelEntity& e : level->entities)
        if (e.kind == EntityKind::Goal) {
          span.goal = container.position() + e.position;
          break;
        }
      x += static_cast<float>(level->grid.columns) * level->grid.cellSize;
    }
    s.levelSpans.push_back(span);
    x += kLevelGap;
  }
}

// ---- characters ----

constexpr float kCharacterRadius = 0.35f;
constexpr float kCharacterHeight = 1.6f;
constexpr float kWalkingSpeed = 4.0f;

kv::Object buildSkin(int index, kv::Object templates) {
  const kv::Object c = kv::createObject("Character " + std::to_string(index), templates);
  c.setTag("Player");
  c.add<kv::CharacterMover>().setShape(kCharacterRadius, kCharacterHeight, {0, kCharacterHeight * 0.5f, 0});
  // The contact rules switch this one off at a death and the revive back on: through it the
  // character touches walls, spikes and triggers.
  c.add<kv::Collider>().setCapsule(kCharacterRadius, kCharacterHeight, {0, kCharacterHeight * 0.5f, 0});
  c.add<kv::Animator>().setClips(characterClips());
  c.addBehaviour<MovementPlayer>().Velocity = kWalkingSpeed;
  c.addBehaviour<AnimationEvents>();
  c.addBehaviour<collisiondetection>();
  c.addBehaviour<tutorial>();

  dressCharacter(c, index);
  // A faint warm glow: the character sees a little of the dark around it. It hangs over the
  // head, on the camera's side of the body, so the character shows in its own light.
  const kv::Object glow = piece("Glow", c, {0, 2.3f, 0});
  glow.add<kv::PointLight>().set({1.0f, 0.86f, 0.68f, 1}, 1.0f, 4.0f);

  const kv::Object antiWall = piece("AntiWall FX", c, {});
  addMesh(antiWall, kv::Mesh::Sphere, {{0.3f, 0.6f, 1.0f, 0.35f}, {0.1f, 0.25f, 0.5f, 1}}, {1.8f, 1.8f, 1.8f}, {0, 0.8f, 0});
  antiWall.setActive(false);
  const kv::Object noObstacle = piece("No Obstacle FX", c, {});
  addMesh(noObstacle, kv::Mesh::Torus, {{0.4f, 1.0f, 0.5f, 1}, {0.15f, 0.45f, 0.2f, 1}}, {1.6f, 1.6f, 1.6f}, {0, 0.1f, 0});
  noObstacle.setActive(false);
  return c;
}

// ---- effect templates and the pooled player ----

kv::Object burst(const std::string& name, kv::Object templates, kv::Colour colour) {
  const kv::Object b = kv::createObject(name, templates);
  b.add<kv::Particles>().setLook(colour, 24, 3.0f, 0.8f);
  return b;
}

kv::Object pooledPlayer(kv::Object templates) {
  const kv::Object p = kv::createObject("Pooled Sound", templates);
  const kv::AudioPlayer audio = p.add<kv::AudioPlayer>();
  audio.setMixer(kv::AudioMixer::named("SFX"));
  audio.setSpatial(true);
  return p;
}

// ---- cameras and lights ----

void buildCameraRig(Scene0& s, GameManager& record) {
  const kv::VirtualCamera follow = s.virtualCamera.add<kv::VirtualCamera>();
  follow.setFollowOffset({0, 10, -6});  // above and behind: the stick's up walks away from it
  follow.setPriority(10);
  record.virtualCameraBase = follow;
  record.virtualCamera = s.virtualCamera;
  record.brain = s.mainCamera.get<kv::CameraBrain>();

  // Level 0's introduction: a wide look at the tutorial maze, over the play camera.
  s.tutorialCamera = kv::createObject("Tutorial Camera", s.levelss);
  const kv::Vec3 first = s.checkPoints.empty() ? kv::Vec3{} : s.checkPoints[0].position();
  s.tutorialCamera.setPosition(first + kv::Vec3{6, 16, -12});
  s.tutorialCamera.setRotation(kv::Quat::lookRotation(kv::Vec3{0, -16, 12}));
  s.tutorialCamera.add<kv::VirtualCamera>().setPriority(50);
  s.tutorialCamera.setActive(false);
  record.cameraMain = s.tutorialCamera;
}

kv::Object wholeLevelLight(const std::string& name, kv::Object parent, kv::Colour colour, float intensity) {
  const kv::Object l = kv::createObject(name, parent);
  l.add<kv::PointLight>().set(colour, intensity, 0);  // range 0: the whole level
  l.setActive(false);
  return l;
}

}  // namespace

void buildPlay(Scene0& s) {
  // The volume sliders speak decibels, -80 to 0; 0 is full volume.
  kv::AudioMixer::named("Music").expose("MyExposedParam", 0);
  kv::AudioMixer::named("SFX").expose("VolumeSFX", 0);
  const Sounds sounds = defineSounds();

  GameManager& record = s.manager.addBehaviour<GameManager>();
  const kv::AudioPlayer music = s.manager.add<kv::AudioPlayer>();
  music.setMixer(kv::AudioMixer::named("Music"));
  music.setLoop(true);
  record.clips = sounds.table;
  record.musicLevels = sounds.music;

  buildLevels(s);
  record.levels = s.levels;
  record.levelCheckPoints = s.checkPoints;
  record.cameras = s.overviewCameras;

  s.levelLight = wholeLevelLight("Level Light", s.levelss, {1.0f, 0.97f, 0.9f, 1}, 1.0f);
  s.powerLight = wholeLevelLight("Power Light", s.levelss, {0.95f, 0.95f, 1.0f, 1}, 1.1f);
  record.lightt = s.levelLight;

  buildCameraRig(s, record);

  s.tutorialVoice = kv::createObject("Tutorial Voice", s.manager);
  s.tutorialVoice.add<kv::AudioPlayer>().setMixer(kv::AudioMixer::named("SFX"));
  record.tutoaudio = s.tutorialVoice;

  for (int i = 0; i < kCharacterCount; ++i) record.Skins.push_back(buildSkin(i, s.templates));
  record.VFX = {kv::Object(), kv::Object(), kv::Object(),  // 0 to 2: no effect uses them
                burst("Coin Burst", s.templates, {1.0f, 0.85f, 0.3f, 1}),
                burst("Light Burst", s.templates, {1.0f, 1.0f, 0.75f, 1})};

  SoundFXpooler& pool = s.manager.addBehaviour<SoundFXpooler>();
  pool.pooledObject = pooledPlayer(s.templates);
  pool.pooledAmount = 10;
  pool.willGrow = true;
}

}  // namespace content
