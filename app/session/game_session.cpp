#include "app/session/game_session.h"

#include "content/scene/scene0.h"
#include "engine/ads/simulated_ad_client.h"
#include "engine/core/registry_store.h"
#include "engine/physics_bridge/bullet_backend.h"
#include "engine/prefs/memory_prefs_store.h"
#include "engine/prefs/prefs_path.h"
#include "engine/prefs/save_lock.h"
#include "engine/prefs/sqlite_prefs_store.h"
#include "platform/time.h"

namespace session {

namespace {
// Hands the ad network its real time, at the start of every frame, unless the frame's time
// went to an ad that ended in it.
class AdPump : public engine::FrameSystem {
 public:
  AdPump(engine::SimulatedAdClient& ads, const bool& adHadTheFrame) : ads_(ads), adHadTheFrame_(adHadTheFrame) {}
  void beforeFrame(float unscaledDt) override {
    if (!adHadTheFrame_) ads_.update(unscaledDt);
  }
 private:
  engine::SimulatedAdClient& ads_;
  const bool& adHadTheFrame_;
};
}  // namespace

GameSession::GameSession(Options options) : options_(std::move(options)) {
  registerGameClasses();
  if (options_.logEcho) log_.setEcho(options_.logEcho);
  if (options_.realServices && options_.hostServices) {
    host_ = options_.hostServices(log_);
  } else if (options_.realServices) {
    system_ = std::make_unique<engine::SystemApp>(log_, options_.urlOpener);
  } else {
    scripted_ = std::make_unique<engine::ScriptedApp>(log_);
    // a fixed moment: 2026-06-01 10:00 local
    scripted_->clock = 639158040000000000ULL;
  }
  ads_ = std::make_unique<engine::SimulatedAdClient>([this] { return app().internetReachable(); },
                                                     [this](std::string_view l) { log_.add(l); });
  openStore();
}

GameSession::~GameSession() {
  engine_.reset();
  physics_.reset();
}

kv::AppServices& GameSession::app() {
  if (scripted_) return *scripted_;
  if (host_) return *host_;
  return *system_;
}

void GameSession::lockSave(const std::filesystem::path& folder) {
  if (lockTried_) return;
  lockTried_ = true;
  engine::SaveLock::Outcome outcome = engine::SaveLock::Outcome::Unavailable;
  std::string why;
  saveLock_ = engine::SaveLock::acquire(folder, outcome, why);
  if (outcome == engine::SaveLock::Outcome::HeldElsewhere) {
    saveInUse_ = true;
    saveInUseReason_ = "The game is already running on this save (" + folder.string() +
                       "). Close the other copy first.";
    log_.add("prefs: " + why + "; not starting on this save");
  } else if (outcome == engine::SaveLock::Outcome::Unavailable) {
    log_.add("prefs: " + why + "; a second copy of the game could write the same save");
  }
}

void GameSession::openStore() {
  auto logLine = [this](std::string_view l) { log_.add(l); };
  if (options_.dataDir || options_.sqlite) {
    const std::string dir = options_.dataDir ? options_.dataDir->string() : std::string();
    const std::filesystem::path file = engine::defaultPrefsPath(dir.empty() ? nullptr : dir.c_str(), logLine);
    lockSave(file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path());
    if (saveInUse_) {
      // Not one read nor write of the other copy's save.
      prefs_ = std::make_unique<engine::MemoryPrefsStore>();
      return;
    }
    prefs_ = std::make_unique<engine::SqlitePrefsStore>(file, logLine);
  } else {
    prefs_ = std::make_unique<engine::MemoryPrefsStore>();
  }
  if (options_.wrapStore) prefs_ = options_.wrapStore(std::move(prefs_));
}

void GameSession::makeEngine() {
  engine_.reset();   // its scene goes first: the physics hears every body leave
  physics_.reset();
  engine_ = std::make_unique<engine::Engine>(engine::EngineServices{prefs_.get(), &app(), ads_.get()});
  engine::physics::Settings physicsSettings;
  physicsSettings.log = [this](std::string_view l) { log_.add(l); };
  physics_ = std::make_unique<engine::BulletBackend>(engine_->world(), std::move(physicsSettings));
  engine_->setPhysics(physics_.get());
  adPump_ = std::make_unique<AdPump>(*ads_, adHadTheFrame_);
  engine_->addSystem(adPump_.get());
  engine_->setSceneBuilder([] { content::buildScene0(); });
  if (options_.onEngine) options_.onEngine(*engine_);
}

void GameSession::start(float firstFrameDt) {
  if (saveInUse_) return;
  quit_ = false;
  engine::resetClassWideValues();
  ads_->reset();
  makeEngine();
  engine_->launch();
  frame(firstFrameDt);
}

void GameSession::frame(float dt) {
  if (!running()) return;
  if (scripted_) scripted_->advance(dt);
  // A full-screen ad covers the game as on a phone: the world stands still under it while the
  // ad's own countdown runs on real time, and the game goes on in the frame the ad ends.
  adHadTheFrame_ = ads_->coversScreen();
  if (adHadTheFrame_) {
    ads_->update(dt);
    if (ads_->coversScreen()) return;
  }
  if (beforeFrame_) beforeFrame_();
  engine_->frame(dt);
  adHadTheFrame_ = false;
  if (engine_->hasQuit()) quit_ = true;
}

void GameSession::quit() {
  if (engine_ && !engine_->hasQuit()) engine_->quit();
  quit_ = true;
}

void GameSession::pause() {
  if (engine_ && running()) engine_->pause(true);
}

void GameSession::resume() {
  if (engine_ && running()) engine_->pause(false);
}

void GameSession::relaunch(float firstFrameDt) {
  quit();
  // the same store file opened again, as a new process would
  if (options_.dataDir || options_.sqlite) {
    prefs_.reset();
    engine_.reset();
    openStore();
  }
  start(firstFrameDt);
}

bool GameSession::running() const { return engine_ && !quit_; }

}  // namespace session
