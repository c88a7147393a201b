// Draws the scene into the renderer every frame: the 3D level through the main camera with
// its lights, the characters' procedural poses, particle bursts, the slow-down's motion
// blur, then the UI widgets in scene order and the test ads over everything. It also keeps
// the screen rectangles of what can be touched, for the input.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.h"
#include "engine/bridge/ui_geometry.h"
#include "engine/render/renderer.h"

namespace engine {
class SimulatedAdClient;
}

namespace engine::bridge {

struct TouchTarget {
  enum class Kind : std::uint8_t { Button, Slider, Joystick, AdClose, AdSkip } kind;
  kv::ObjectId id;
  ScreenRect rect;
};

class SceneRenderer : public ComponentObserver {
 public:
  SceneRenderer(render::Renderer& renderer, Engine& engine, SimulatedAdClient* ads);
  ~SceneRenderer() override;
  // the level's merged geometry is rebuilt when a static mesh comes or goes
  void activeChanged(kv::ObjectId id, bool active) override;
  void componentRemoved(kv::ObjectId id, kv::ComponentKind kind, Component&) override;
  void draw(float dt);
  const std::vector<TouchTarget>& targets() const { return targets_; }  // in drawing order
  float canvasWidth() const { return canvasWidth_; }
  // The screen's edges the UI keeps clear of, in reference pixels, as the host knows them
  // (a phone's notch and home bar; 0 on the desktop). The next frame lays out inside them.
  void setSafeArea(float left, float top, float right, float bottom) { canvas_.safe = {left, top, right, bottom}; }
  const UiCanvas& canvas() const { return canvas_; }  // as the last frame laid it out
  void sceneChanged() { plays_.clear(); }

 private:
  struct Pose {
    kv::Vec3 position{};
    kv::Quat rotation{};
    kv::Vec3 scale{1, 1, 1};
  };
  void walk3D(kv::ObjectId id, const Pose& parent);
  void walkUi(kv::ObjectId id, float alpha, const UiFrame& parent);
  void drawWidget(kv::ObjectId id, ObjectRecord& r, const UiFrame& frame, float alpha);
  void drawAds();
  void rebuildStatic();
  void collectStatic(kv::ObjectId id, const Pose& parent);
  Pose characterPose(const AnimatorComponent& a) const;

  render::Renderer& renderer_;
  Engine& engine_;
  SimulatedAdClient* ads_;
  render::FrameSetup setup_;
  std::vector<TouchTarget> targets_;
  std::unordered_map<std::uint64_t, int> plays_;  // particle plays seen, by object
  float canvasWidth_ = 1920;
  UiCanvas canvas_;
  // A wide button that drew its picture on its left: its label's words start right of it.
  struct IconSide {
    kv::ObjectId button{};
    float clearFrom = 0, clearTo = 0;  // canvas x the words may use
  } iconSide_;
  float time_ = 0;
  bool staticDirty_ = true;
};

}  // namespace engine::bridge
