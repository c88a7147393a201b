#include "app/web/web_game.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "content/sounds/sounds.h"
#include "engine/ads/simulated_ad_client.h"
#include "engine/prefs/sqlite_prefs_store.h"
#include "engine/web/browser_app.h"
#include "engine/web/page_notice.h"
#include "engine/web/sound_pause.h"

namespace web {

using engine::web::BrowserStorage;

namespace {

// A log line goes to the page's console as a printed line would, but not through the C++
// streams: at a start their code would be the first to run, and the browser compiles each
// function the first time it is called.
// clang-format off
EM_JS(void, karvelo_console_line, (const char* text, int bytes), {
  (Module.print || console.log)(UTF8ToString(text, bytes));
});
// clang-format on
void logLine(std::string_view line) { karvelo_console_line(line.data(), static_cast<int>(line.size())); }

// What the page shows around the game (index.html): each call is a no-op on a page without it.
// clang-format off
EM_JS(void, karvelo_page_started, (), { if (Module.karveloStarted) Module.karveloStarted(); });
EM_JS(void, karvelo_page_failed, (const char* kind, const char* detail), {
  if (Module.karveloFailed) Module.karveloFailed(UTF8ToString(kind), UTF8ToString(detail));
});
EM_JS(void, karvelo_page_ended, (int wentBack), { if (Module.karveloEnded) Module.karveloEnded(!!wentBack); });
// clang-format on

void frameOf(void* game) { static_cast<WebGame*>(game)->tick(); }

constexpr const char* kNoShaders = "the game's shaders do not build on this browser's WebGL2";

constexpr const char* kNoSave =
    "Your progress cannot be saved in this browser (private browsing, or its storage is full or "
    "blocked). You can play; what you do is lost when the page closes.";

}  // namespace

WebGame::WebGame(WebOptions options) : options_(std::move(options)) {}

WebGame::~WebGame() {
  emscripten_cancel_main_loop();
  session_.reset();
  audioBridge_.reset();
  htmlInput_.reset();
  input_.reset();
  scene_.reset();
}

void WebGame::launch() {
  BrowserStorage::load({kSaveFolder}, [this](BrowserStorage::State s) { open(s); });
}

void WebGame::open(BrowserStorage::State storage) {
  // how long each step of the start took, for the log (emscripten_get_now: ms since the page began)
  double mark = emscripten_get_now();
  std::string steps = "web: started " + std::to_string(static_cast<long>(mark)) + " ms after navigation, then";
  auto step = [&](const char* name) {
    const double now = emscripten_get_now();
    steps += " " + std::string(name) + " " + std::to_string(static_cast<long>(now - mark)) + " ms";
    mark = now;
  };
  storageUnavailable_ = storage == BrowserStorage::State::Unavailable;
  engine::web::CanvasOptions c;
  c.selector = options_.canvas;
  c.maxPixelRatio = options_.maxPixelRatio;
  c.log = [](const std::string& l) { logLine(l); };
  surface_ = engine::web::CanvasSurface::open(c);
  if (!surface_) {
    karvelo_page_failed("webgl", "this browser gives the page no WebGL2 context");
    return;
  }
  insets_ = engine::web::readSafeAreaInsets();
  engine::render::RendererOptions ro;
#ifdef KARVELO_WEB_FONT_BAKE_PATH
  ro.fontCache = KARVELO_WEB_FONT_BAKE_PATH;  // baked when the game was built, packed with its data
#endif
#ifdef KARVELO_WEB_PICTURE_BAKE_PATH
  ro.pictureBake = KARVELO_WEB_PICTURE_BAKE_PATH;  // likewise
#endif
  step("canvas");
  // the shaders compile in the browser's GPU process while the save opens and scene 0 is built
  renderer_ = engine::render::Renderer::start(*surface_, ro);
  step("renderer");
  if (!renderer_) {
    karvelo_page_failed("renderer", kNoShaders);
    return;
  }
  if (!renderer_->ui().fonts().fromCache()) logLine("web: the packed fonts' bake did not fit; the fonts were baked at start");
  if (!renderer_->ui().picturesFromBake()) logLine("web: the packed UI pictures did not fit; they were painted at start");

  session::Options so;
  so.dataDir = kSaveFolder;
  so.realServices = true;
  so.hostServices = [](engine::LogBook& log) { return std::make_unique<engine::web::BrowserApp>(log); };
  so.wrapStore = [this](std::unique_ptr<kv::PrefsStore> store) {
    if (auto* sqlite = dynamic_cast<engine::SqlitePrefsStore*>(store.get())) memoryOnly_ = sqlite->inMemoryOnly();
    auto synced = std::make_unique<engine::web::SyncedPrefsStore>(std::move(store), [this] { copySave(); });
    save_ = synced.get();
    return synced;
  };
  so.logEcho = logLine;
  so.onEngine = [this](engine::Engine& e) { engineCreated(e); };
  session_ = std::make_unique<session::GameSession>(std::move(so));
  // a real test ad stays on screen until the player closes it
  session_->ads().settings().waitForUser = true;
  session_->ads().settings().playSeconds = 5;

  back_ = std::make_unique<engine::web::HistoryBack>([this] {
    if (input_) input_->pressBack();
  });
  engine::web::VisibilityHooks hooks;
  hooks.hidden = [this] { hidden(); };
  hooks.shown = [this] { shown(); };
  hooks.leaving = [this] {
    if (save_) save_->flush();
  };
  visibility_ = std::make_unique<engine::web::PageVisibility>(std::move(hooks));

  step("session");
  session_->start(1.0f / 60);
  step("scene 0");
  if (!renderer_->settle()) {
    karvelo_page_failed("renderer", kNoShaders);
    return;
  }
  step("shaders");
  if (scene_) scene_->draw(1.0f / 60);
  step("first frame");
  logLine(steps);
  if (save_) save_->flush();
  showSaveState();
  karvelo_page_started();
  lastMs_ = emscripten_get_now();
  // the browser's own frame rate (requestAnimationFrame): no frames while the page is hidden
  emscripten_set_main_loop_arg(frameOf, this, 0, EM_FALSE);
  if (visibility_->hidden()) hidden();
}

void WebGame::engineCreated(engine::Engine& e) {
  scene_ = std::make_unique<engine::bridge::SceneRenderer>(*renderer_, e, &session_->ads());
  passSafeArea();
  input_ = std::make_unique<engine::bridge::PointerInput>(e, *scene_, &session_->ads());
  htmlInput_ = std::make_unique<engine::web::HtmlInput>(*input_, options_.canvas);
  if (audio_) attachSound(e);
  phoneShell_.attach(e);
}

// Once the first frame is on the screen (the second browser frame), what the menu could show
// without: the UI atlases' mip levels, and the sound device (a phone lets it sound only after
// the first touch in any case; the players already sounding then start at once).
void WebGame::afterFirstFrame() {
  renderer_->finishStart();
  audio_ = engine::audio::AudioOutput::open([](std::string_view l) { logLine(l); });
  attachSound(session_->engine());
}

void WebGame::attachSound(engine::Engine& e) {
  audioBridge_ = std::make_unique<engine::bridge::AudioBridge>(*audio_, e, [](std::string_view clip) {
    const engine::sounds::Pcm& pcm = engine::sounds::get(clip);
    return engine::audio::ClipSamples{pcm.samples, pcm.sampleRate};
  });
  e.addSystem(audioBridge_.get());
}

void WebGame::tick() {
  if (!running()) return;
  // once: AudioOutput::open always gives an output (a silent one when no device opens)
  if (!audio_ && frames_ >= 1) afterFirstFrame();
  const double now = emscripten_get_now();
  // a stall (a slow frame, a debugger) is not a leap through walls
  const float dt = std::clamp(static_cast<float>((now - lastMs_) / 1000.0), 0.0f, 0.1f);
  lastMs_ = now;
  if (surface_->fitToPage()) insets_ = engine::web::readSafeAreaInsets();
  passSafeArea();  // in reference pixels, which follow the UI's scale
  input_->setView(static_cast<int>(std::lround(surface_->cssWidth())), static_cast<int>(std::lround(surface_->cssHeight())),
                  surface_->drawableWidth(), surface_->drawableHeight(), renderer_->ui().scale());
  input_->beforeFrame();
  session_->frame(dt);
  if (!session_->running()) {
    ended();
    return;
  }
  scene_->draw(dt);
  ++frames_;
  save_->flush();  // what this frame stored is on its way to IndexedDB before the next one
  // a copy the browser refused (storage full) is tried again now and then, new writes or not
  if (BrowserStorage::state() == BrowserStorage::State::Failing && BrowserStorage::copiesInFlight() == 0 &&
      now - lastRetryMs_ > 2000) {
    lastRetryMs_ = now;
    copySave();
  }
  back_->afterFrame(true);
  showSaveState();
}

void WebGame::hidden() {
  if (!running()) return;
  if (htmlInput_) htmlInput_->releaseAll();
  session_->pause();
  save_->flush();
  emscripten_pause_main_loop();
  engine::web::holdSound(true);
}

void WebGame::shown() {
  if (!running() || !webshell::ownsSave()) return;  // taken over by another tab: stays stopped
  engine::web::holdSound(false);
  lastMs_ = emscripten_get_now();  // the time away is not game time
  session_->resume();
  emscripten_resume_main_loop();
}

void WebGame::ended() {
  emscripten_cancel_main_loop();
  if (save_) save_->flush();
  engine::web::holdSound(true);
  karvelo_page_ended(back_ && back_->wentBack() ? 1 : 0);
}

void WebGame::copySave() {
  // once another tab took the game over, its save is the one that counts
  if (!storageUnavailable_ && webshell::ownsSave()) BrowserStorage::copy(kSaveFolder, BrowserStorage::Durability::Strict);
}

void WebGame::showSaveState() {
  const bool failing = storageUnavailable_ || memoryOnly_ || BrowserStorage::state() == BrowserStorage::State::Failing;
  if (static_cast<int>(failing) == noticeShown_) return;
  noticeShown_ = failing ? 1 : 0;
  engine::web::showPageNotice(failing ? kNoSave : "");
  if (failing) logLine("web: the save is kept in memory only; the page says so");
}

// The screen's edges to keep clear (a notch, the home bar; read again whenever the page's size
// changes, a turned phone): the HUD and the menu keep their controls inside them.
void WebGame::passSafeArea() {
  if (!scene_ || !surface_ || !renderer_) return;
  // CSS pixels to the reference canvas's pixels
  const float toReference = static_cast<float>(surface_->drawableWidth() / surface_->cssWidth()) / renderer_->ui().scale();
  scene_->setSafeArea(insets_.left * toReference, insets_.top * toReference, insets_.right * toReference,
                      insets_.bottom * toReference);
}

}  // namespace web
