// A test-mode ad network that runs inside the game: initialisation, full-screen units and
// the banner, with outcomes and latency taken from SimulatedAdSettings.
//
// Every answer is queued and delivered by update(), on the main thread between frames,
// once its delay of real time has passed; an answer queued while update() delivers waits
// for the next update(). Nothing is ever called back from inside a request.
//
// The answer reflects the network when it arrives: a load or initialisation answered
// while the internet is unreachable fails with NO_CONNECTION, a load answered before the
// client is initialised fails with NOT_INITIALIZED. A show is judged when it is asked:
// a unit that is not loaded fails with NOT_READY (NOT_INITIALIZED before initialisation),
// and a shown unit is no longer loaded, whatever the end of the showing.
//
// A showing: onAdShowStart after the delay, then after playSeconds its end
// (onAdShowComplete Completed or Skipped), or onAdShowFailure alone when scripted to fail.
// As on a phone, an accepted showing covers the game from the show request until its end is
// delivered (coversScreen()): the host runs no game frame meanwhile and only hands the
// client its real time, so the game's countdowns wait for the ad instead of running out
// under it. The client itself never pauses the game: no pause hook belongs to an ad.
//
// Listeners that are engine behaviours are checked when their answer arrives: one whose
// behaviour is gone (a scene load) is not called. Other listeners are held as plain
// pointers; forget() stops the answers still owed to one. A callback that throws is logged
// and the rest are delivered: the game's callbacks are hooks like any other.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ads/ad_kind.h"
#include "engine/ads/simulated_ad_settings.h"
#include "platform/ads.h"
#include "platform/scene.h"

namespace kv {
class Behaviour;
}

namespace engine {

// Requests made to the client, refused ones included.
struct AdRequestCounts {
  int initRequests = 0;
  std::array<int, kAdKindCount> showRequests{};  // show() by unit kind, bannerShow() as banner
  std::array<int, kAdKindCount> loadRequests{};  // load() by unit kind, bannerLoad() as banner
  int shows(AdKind kind) const { return showRequests[static_cast<int>(kind)]; }
  int loads(AdKind kind) const { return loadRequests[static_cast<int>(kind)]; }
};

// What the window draws over the game. Views hold string_views into the client: valid
// until the next call that changes it.
struct FullScreenAdView {
  bool showing = false;         // an ad covers the screen (from onAdShowStart to its end)
  AdKind kind = AdKind::Other;
  std::string_view unit;
  double secondsLeft = 0;       // countdown to the end of the ad
  bool waitingForUser = false;  // countdown over: only userClose/userSkip end it
};

struct BannerView {
  bool visible = false;
  kv::BannerPosition position = kv::BannerPosition::BottomCenter;
  std::string_view unit;
};

class SimulatedAdClient final : public kv::AdClient {
 public:
  using Reachability = std::function<bool()>;
  using LogLine = std::function<void(std::string_view)>;

  SimulatedAdClient(Reachability internetReachable, LogLine log);

  // kv::AdClient
  void initialize(std::string_view gameId, bool testMode, kv::AdInitListener* listener) override;
  bool isInitialized() override { return initialized_; }
  void load(std::string_view unit, kv::AdLoadListener* listener) override;
  void show(std::string_view unit, kv::AdShowListener* listener) override;
  void bannerSetPosition(kv::BannerPosition position) override { bannerPosition_ = position; }
  void bannerLoad(std::string_view unit, kv::BannerLoadCallbacks callbacks) override;
  void bannerShow(std::string_view unit, kv::BannerShowCallbacks callbacks) override;
  void bannerHide(bool destroy) override;

  // scripting: change freely between frames; each request takes the values of its moment
  SimulatedAdSettings& settings() { return settings_; }
  const SimulatedAdSettings& settings() const { return settings_; }

  // Advance real time and deliver the answers that came due, in the order they fell due.
  void update(float unscaledDt);
  // A new application run: drops every owed answer, the showing, the banner, every loaded
  // unit and the initialisation. Settings and request counts are kept.
  void reset();
  // No further answers to this listener (the state changes they carry still happen).
  void forget(const kv::AdInitListener* listener) { forgetIdentity(identityOf(listener)); }
  void forget(const kv::AdLoadListener* listener) { forgetIdentity(identityOf(listener)); }
  void forget(const kv::AdShowListener* listener) { forgetIdentity(identityOf(listener)); }

  // looking
  // A full-screen ad is on the screen, or on its way to it: no game frame may run.
  bool coversScreen() const { return showing_.id != 0; }
  const AdRequestCounts& requests() const { return counts_; }
  void clearRequests() { counts_ = {}; }
  bool isLoaded(std::string_view unit) const;
  const std::string& lastGameId() const { return lastGameId_; }
  bool lastTestMode() const { return lastTestMode_; }
  std::size_t owedAnswers() const { return pending_.size(); }

  // drawing and the player's hands on the test ad (window)
  FullScreenAdView fullScreenAd() const;
  BannerView banner() const;
  void userClose();        // ends the playing ad: Completed once its countdown is over, else Skipped
  void userSkip();         // ends the playing ad as Skipped
  void userClickBanner();  // the visible banner's clicked callback

 private:
  enum class Event : std::uint8_t {
    InitAnswer, LoadAnswer, ShowOpen, ShowEnd, BannerLoadAnswer, BannerShowAnswer, BannerHidden, BannerClicked
  };
  // Who an answer is for; `behaviour` is set for engine behaviours, checked on arrival.
  struct Listener {
    const void* identity = nullptr;
    kv::Behaviour* behaviour = nullptr;
    kv::ObjectId owner{};
    std::uint32_t serial = 0;
  };
  struct Pending {
    std::uint64_t seq = 0;
    double dueAt = 0;
    Event event = Event::InitAnswer;
    bool silenced = false;  // forgotten: deliver the state change, call nobody
    Listener who;
    kv::AdInitListener* initListener = nullptr;
    kv::AdLoadListener* loadListener = nullptr;
    kv::AdShowListener* showListener = nullptr;
    std::uint16_t unit = 0;     // interned name
    bool ok = true;             // the outcome decided at the request
    kv::AdError error = kv::AdError::Unknown;
    std::uint16_t message = 0;  // interned text
    kv::AdShowState state = kv::AdShowState::Completed;
    std::uint64_t showing = 0;  // the showing a ShowOpen/ShowEnd belongs to
    kv::BannerLoadCallbacks bannerLoad;
    kv::BannerShowCallbacks bannerShow;
  };
  struct Showing {
    std::uint64_t id = 0;  // 0: nothing showing
    bool playing = false;  // onAdShowStart delivered
    bool ending = false;   // the player ended it; the end is on its way
    AdKind kind = AdKind::Other;
    std::uint16_t unit = 0;
    double endsAt = 0;
    double playSeconds = 0;
    kv::AdShowState outcome = kv::AdShowState::Completed;
    bool waitForUser = false;
    Listener who;
    kv::AdShowListener* listener = nullptr;
    bool silenced = false;
  };

  template <class L> static const void* identityOf(const L* listener) {
    return listener ? dynamic_cast<const void*>(listener) : nullptr;
  }
  template <class L> static Listener track(L* listener);
  static bool alive(const Listener& who);

  Pending& queue(Event event, double delay);
  void deliver(Pending& p);
  void deliverShowOpen(Pending& p);
  void endShowing(kv::AdShowState state);
  bool mayCall(const Pending& p, std::string_view what);
  template <class F> void guarded(std::string_view what, std::uint16_t unit, F&& call);
  void forgetIdentity(const void* identity);
  std::uint16_t intern(std::string_view text);
  std::string_view text(std::uint16_t id) const { return names_[id]; }
  bool unitLoaded(std::uint16_t unit) const;
  void setLoaded(std::uint16_t unit, bool loaded);
  double delay() const { return settings_.delaySeconds > 0 ? settings_.delaySeconds : 0; }

  Reachability internetReachable_;
  LogLine log_;
  SimulatedAdSettings settings_;
  AdRequestCounts counts_;

  double clock_ = 0;  // real seconds of update()
  std::uint64_t nextSeq_ = 1;
  std::uint64_t epoch_ = 0;  // bumped by reset(), stops a delivery in progress
  std::vector<Pending> pending_;
  std::vector<Pending> delivering_;
  // Unit names and messages, interned so requests reuse them. A deque: the text handed to
  // a listener stays put while that listener makes requests with new names.
  std::deque<std::string> names_;

  bool initialized_ = false;
  std::string lastGameId_;
  bool lastTestMode_ = false;
  std::vector<std::uint16_t> loadedUnits_;
  Showing showing_;

  kv::BannerPosition bannerPosition_ = kv::BannerPosition::BottomCenter;
  std::uint16_t bannerLoadedUnit_ = 0;  // 0 (the empty name): none
  bool bannerVisible_ = false;
  std::uint16_t bannerShownUnit_ = 0;
  kv::BannerShowCallbacks bannerCallbacks_;  // of the banner on screen
};

}  // namespace engine
