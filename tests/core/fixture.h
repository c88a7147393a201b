// A small engine for the engine's own tests: the in-memory store, scripted services, and a
// scene builder the test provides.
#pragma once
#include <functional>
#include <string>

#include "engine/core/app_services.h"
#include "engine/core/engine.h"
#include "engine/prefs/memory_prefs_store.h"
#include "platform/prefs.h"

namespace testing_support {

struct EngineFixture {
  engine::LogBook log;
  engine::ScriptedApp app{log};
  engine::MemoryPrefsStore prefs;
  engine::Engine engine{{&prefs, &app, nullptr}};
  std::function<void()> build;

  EngineFixture() {
    engine.setSceneBuilder([this] { if (build) build(); });
  }
  void launch(std::function<void()> builder) {
    build = std::move(builder);
    engine.launch();
  }
  void frames(int n, float dt = 1.0f / 60) {
    for (int i = 0; i < n; ++i) engine.frame(dt);
  }
};

}  // namespace testing_support
