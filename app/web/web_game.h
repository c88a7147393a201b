// The game in the browser: the page's canvas (WebGL2) drawing, OpenAL over WebAudio, touches,
// mouse and keys, the save in IndexedDB, around one GameSession, run by the browser's frames
// (emscripten_set_main_loop). The browser counterpart of app/karvelo/desktop.*.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "app/session/game_session.h"
#include "app/web/shell/phone_shell.h"
#include "engine/audio/audio_output.h"
#include "engine/bridge/audio_bridge.h"
#include "engine/bridge/pointer_input.h"
#include "engine/bridge/scene_renderer.h"
#include "engine/render/renderer.h"
#include "engine/web/browser_storage.h"
#include "engine/web/canvas_surface.h"
#include "engine/web/history_back.h"
#include "engine/web/html_input.h"
#include "engine/web/page_visibility.h"
#include "engine/web/safe_area.h"
#include "engine/web/synced_prefs_store.h"

namespace web {

// The save's folder in the in-memory file system, kept in IndexedDB: copied after every write.
inline constexpr const char* kSaveFolder = "/karvelo/save";

struct WebOptions {
  std::string canvas = "#canvas";
  float maxPixelRatio = 2.0f;
};

class WebGame {
 public:
  explicit WebGame(WebOptions options = {});
  ~WebGame();
  WebGame(const WebGame&) = delete;
  WebGame& operator=(const WebGame&) = delete;

  // Reads the save from the browser's storage, then opens the game and runs its frames.
  void launch();

  // for the read-only probe (app/web/probe.h)
  bool running() const { return session_ && session_->running(); }
  session::GameSession* session() { return session_.get(); }
  engine::bridge::SceneRenderer* scene() { return scene_.get(); }
  engine::web::CanvasSurface* surface() { return surface_.get(); }
  engine::render::Renderer* renderer() { return renderer_.get(); }
  engine::web::SyncedPrefsStore* save() { return save_; }
  long frames() const { return frames_; }
  bool saveInMemoryOnly() const { return memoryOnly_; }

  void tick();  // one browser frame

 private:
  void open(engine::web::BrowserStorage::State storage);
  void engineCreated(engine::Engine& e);
  void afterFirstFrame();
  void attachSound(engine::Engine& e);
  void hidden();
  void shown();
  void ended();
  void copySave();
  void showSaveState();
  void passSafeArea();

  WebOptions options_;
  std::unique_ptr<engine::web::CanvasSurface> surface_;
  std::unique_ptr<engine::render::Renderer> renderer_;
  std::unique_ptr<engine::audio::AudioOutput> audio_;
  std::unique_ptr<session::GameSession> session_;
  std::unique_ptr<engine::bridge::SceneRenderer> scene_;
  std::unique_ptr<engine::bridge::PointerInput> input_;
  std::unique_ptr<engine::web::HtmlInput> htmlInput_;
  std::unique_ptr<engine::bridge::AudioBridge> audioBridge_;
  std::unique_ptr<engine::web::HistoryBack> back_;
  std::unique_ptr<engine::web::PageVisibility> visibility_;
  webshell::PhoneShell phoneShell_;                // the page's phone shell: wake lock, vibration, one tab
  engine::web::SyncedPrefsStore* save_ = nullptr;  // owned by the session
  engine::web::SafeAreaInsets insets_;
  bool storageUnavailable_ = false;
  bool memoryOnly_ = false;
  int noticeShown_ = -1;
  double lastMs_ = 0;
  double lastRetryMs_ = 0;
  long frames_ = 0;
};

}  // namespace web
