// The game in a hidden 1280x720 window, driven as a player and a scenario would drive it:
// the window's own loop (events, the game's frame, the drawing), preferences stored before a
// level, operations called through the registry as scene bindings call them, the mouse as
// SDL hands it to the window. Every test fails, saying why, when no GL context can be made.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "app/karvelo/desktop.h"
#include "engine/bridge/ui_geometry.h"
#include "picture.h"
#include "platform/registry.h"
#include "platform/scene.h"

namespace desktop_test {

class WindowTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 1280;
  static constexpr int kHeight = 720;
  // Long frames: llvmpipe draws every one, and the game only needs its seconds to pass.
  static constexpr float kDt = 0.05f;

  void SetUp() override;  // the window open and the game in its menu
  void TearDown() override;

  desktop::Desktop& game() { return *game_; }

  // n turns of the window's loop: events, the game's frame, the drawing.
  void frames(int n);
  // Game time passing with nothing looked at: the game's frames alone, then one drawn frame.
  void wait(float seconds);
  // From the menu into a level, as the level button does, once its camera has come to rest.
  // What the level should read from the store is stored before.
  void playLevel(int level);
  // The game's frames alone until the main camera has come to rest (a blend between
  // cameras takes seconds), then two drawn frames.
  void settleCamera();
  // A fresh application run on the same store, back in the menu.
  void relaunch();

  void store(std::string_view key, int value);
  // An object by a scenario path ("@GameManager.MainCanvas/ActivatingLight"); a miss fails
  // the test with the reason and gives an empty handle.
  kv::Object at(std::string_view path);
  std::int64_t intField(std::string_view className, std::string_view field);
  void call(std::string_view className, std::string_view operation);

  // The frame drawn last, read back after the window presented it, as `shot` reads it: the
  // offscreen driver's surface keeps its pixels through the swap.
  Picture picture();
  // A UI object's rectangle on the reference canvas (y up), and in window pixels.
  engine::bridge::ScreenRect referenceRect(kv::Object ui);
  PixelRect onScreen(kv::Object ui);
  // Where a world point shows in the frame drawn last, through the main camera.
  bool onScreen(kv::Vec3 world, float* x, float* y);
  kv::Vec3 cameraRight();  // the main camera's right, flat on the ground
  kv::Vec3 cameraForward();

  // The mouse at a point of the 1920x1080 reference canvas (y up), as SDL delivers it: the
  // event is handled at the next turn of the loop.
  void mouse(std::uint32_t sdlEventType, float x, float y);
  // A press and release at the middle of a UI object, and the turn of the loop that hears them.
  void click(kv::Object ui);
  void key(std::uint32_t sdlEventType, int sdlKey);
  float uiScale();

 private:
  kv::Behaviour* live(std::string_view className);
  std::unique_ptr<desktop::Desktop> game_;
};

}  // namespace desktop_test
