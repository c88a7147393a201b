// One run of the whole game headless or in a window: the engine with its services, the
// game's classes and scene 0. The scenario runner, the tests, the bot and the windowed
// game all start the game through this.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/app_services.h"
#include "engine/core/engine.h"
#include "platform/prefs.h"

namespace engine {
class SaveLock;
class SimulatedAdClient;
class SqlitePrefsStore;
}

namespace session {

struct Options {
  std::optional<std::filesystem::path> dataDir;  // SQLite store in this folder; none: in memory
  bool sqlite = false;                           // use the SQLite store even without a folder (the user's data folder)
  bool realServices = false;                     // the machine's clock and network (the window)
  std::function<bool(std::string_view)> urlOpener;
  std::function<void(std::string_view)> logEcho;
  std::function<void(engine::Engine&)> onEngine;  // each new engine, before its scene loads (the window's systems)
  // A host's own services in place of the machine's (the browser's connection, tabs and
  // clock); used with realServices.
  std::function<std::unique_ptr<kv::AppServices>(engine::LogBook&)> hostServices;
  // A host's layer around the opened store (the browser's, which copies the save to its
  // storage after each write).
  std::function<std::unique_ptr<kv::PrefsStore>(std::unique_ptr<kv::PrefsStore>)> wrapStore;
};

class GameSession {
 public:
  explicit GameSession(Options options);
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  void start(float firstFrameDt);   // a new application run: scene 0 and its first frame
  // One frame of dt real seconds. While a full-screen ad covers the screen it only hands the
  // ad its time: no game frame runs and no game time passes.
  void frame(float dt);
  void quit();                      // quit hooks, the store closed; frames do nothing after
  void pause();                     // pause hooks
  void resume();                    // pause hooks told the player is back
  void relaunch(float firstFrameDt);  // quit, then a new application run on the same store
  bool running() const;
  // Another running copy of the game holds this save: this one does not start on it (start()
  // does nothing) and says so; saveInUseReason() is the line to show.
  bool saveInUse() const { return saveInUse_; }
  const std::string& saveInUseReason() const { return saveInUseReason_; }
  // Runs before every frame, the first frame of a start included (the runner's held stick).
  void setBeforeFrame(std::function<void()> hook) { beforeFrame_ = std::move(hook); }

  engine::Engine& engine() { return *engine_; }
  engine::LogBook& log() { return log_; }
  kv::PrefsStore& prefs() { return *prefs_; }
  engine::ScriptedApp* scripted() { return scripted_.get(); }   // null with real services
  engine::SystemApp* system() { return system_.get(); }
  engine::SimulatedAdClient& ads() { return *ads_; }
  kv::AppServices& app();

 private:
  void makeEngine();
  void openStore();
  void lockSave(const std::filesystem::path& folder);

  Options options_;
  engine::LogBook log_;
  std::unique_ptr<engine::ScriptedApp> scripted_;
  std::unique_ptr<engine::SystemApp> system_;
  std::unique_ptr<kv::AppServices> host_;
  std::unique_ptr<engine::SaveLock> saveLock_;  // held for the whole session, relaunches included
  bool lockTried_ = false;
  bool saveInUse_ = false;
  std::string saveInUseReason_;
  std::unique_ptr<kv::PrefsStore> prefs_;
  std::unique_ptr<engine::SimulatedAdClient> ads_;
  std::unique_ptr<engine::PhysicsBackend> physics_;
  std::unique_ptr<engine::FrameSystem> adPump_;
  std::unique_ptr<engine::Engine> engine_;
  bool quit_ = false;
  bool adHadTheFrame_ = false;  // this frame's time went to a full-screen ad
  std::function<void()> beforeFrame_;
};

// Registers every game class with the registry (once per process).
void registerGameClasses();

}  // namespace session
