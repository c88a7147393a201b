/*
 * Plays the part of an ad service on a clock of its own. Requests do not call their listeners:
 * they queue an answer with a due time, and update() moves the clock, takes out what is due and
 * hands it to deliver(), which changes the state and then calls back. An ad must be loaded after
 * initialization succeeds and before it is shown, and one full-screen ad at a time holds showing_
 * from the accepted request to its end. Unit names and messages travel as small ids into names_.
 */
#include "engine/ads/simulated_ad_client.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <string>
#include <utility>

#include "platform/behaviour.h"

namespace engine {

namespace {
constexpr std::string_view kNoConnection = "No internet connection";
constexpr std::string_view kNotInitialized = "The ad service is not initialized";
constexpr std::string_view kNotLoaded = "The ad unit is not loaded";
constexpr std::string_view kBusy = "Another ad is already showing";
constexpr std::string_view kEmptyGameId = "The game id is empty";
constexpr std::string_view kEmptyUnit = "The ad unit name is empty";
// Frame times summed in floating point fall a hair short of a whole delay.
constexpr double kTimeSlack = 1e-6;
}  // namespace

SimulatedAdClient::SimulatedAdClient(Reachability internetReachable, LogLine log)
    : internetReachable_(std::move(internetReachable)), log_(std::move(log)) {
  // Taken before any real name can have it, so that 0 can stand for "no unit" in unitLoaded and in
  // the banner checks.
  names_.emplace_back();  // id 0: the empty name
  pending_.reserve(64);
  delivering_.reserve(64);
}

// ---- listeners ----

template <class L>
SimulatedAdClient::Listener SimulatedAdClient::track(L* listener) {
  Listener who;
  who.identity = identityOf(listener);
  // A behaviour the engine has not attached (serial 0) cannot be looked up: hold it plainly.
  if (auto* b = dynamic_cast<kv::Behaviour*>(listener); b && b->serial() != 0) {
    // Owner and serial are copied now, while the listener is still there, so that alive() can look
    // it up later without touching the object.
    who.behaviour = b;
    who.owner = b->object().id();
    who.serial = b->serial();
  }
  return who;
}

// Compares the pointer but never follows it, as the object may be gone. A listener held plainly
// always counts as alive, so it has to be withdrawn through forgetIdentity before it is destroyed.
bool SimulatedAdClient::alive(const Listener& who) {
  return !who.behaviour || kv::detail::resolveBehaviour(who.owner, who.serial) == who.behaviour;
}

// A silenced entry is dropped without a word, since that was asked for; a listener that has
// vanished is logged under the callback's name.
bool SimulatedAdClient::mayCall(const Pending& p, std::string_view what) {
  if (p.silenced) return false;
  if (!alive(p.who)) {
    if (log_) log_("Ad client: " + std::string(what) + " for " + std::string(text(p.unit)) + " dropped, its listener is gone");
    return false;
  }
  return true;
}

template <class F>
void SimulatedAdClient::guarded(std::string_view what, std::uint16_t unit, F&& call) {
  // An exception stops here, so one failing listener cannot keep update() from delivering the
  // other answers.
  try {
    call();
  } catch (const std::exception& e) {
    if (log_) log_("Ad client: " + std::string(what) + " for " + std::string(text(unit)) + " failed: " + e.what());
  } catch (...) {
    if (log_) log_("Ad client: " + std::string(what) + " for " + std::string(text(unit)) + " failed");
  }
}

void SimulatedAdClient::forgetIdentity(const void* identity) {
  if (!identity) return;
  // Entries are marked, not erased, because this may be called from a callback while update() is
  // walking delivering_.
  for (auto* list : {&pending_, &delivering_})
    for (Pending& p : *list)
      if (p.who.identity == identity) p.silenced = true;
  // The end of the showing may not be queued yet; it copies this flag when it is.
  if (showing_.who.identity == identity) showing_.silenced = true;
}

// ---- names ----

std::uint16_t SimulatedAdClient::intern(std::string_view name) {
  for (std::size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == name) return static_cast<std::uint16_t>(i);
  // Ids run from 0 to 65535. Once all are taken a new name gets 0, which unitLoaded never reports
  // as loaded.
  if (names_.size() > std::numeric_limits<std::uint16_t>::max()) return 0;
  names_.emplace_back(name);
  return static_cast<std::uint16_t>(names_.size() - 1);
}

bool SimulatedAdClient::unitLoaded(std::uint16_t unit) const {
  return unit != 0 && std::find(loadedUnits_.begin(), loadedUnits_.end(), unit) != loadedUnits_.end();
}

void SimulatedAdClient::setLoaded(std::uint16_t unit, bool loaded) {
  auto it = std::find(loadedUnits_.begin(), loadedUnits_.end(), unit);
  if (loaded && it == loadedUnits_.end()) loadedUnits_.push_back(unit);
  if (!loaded && it != loadedUnits_.end()) loadedUnits_.erase(it);
}

bool SimulatedAdClient::isLoaded(std::string_view unit) const {
  // Searches without interning, so asking about an unknown unit does not grow the table. Starting
  // at 1 makes the empty name not loaded.
  for (std::size_t i = 1; i < names_.size(); ++i)
    if (names_[i] == unit) return unitLoaded(static_cast<std::uint16_t>(i));
  return false;
}

// ---- requests ----

SimulatedAdClient::Pending& SimulatedAdClient::queue(Event event, double delaySeconds) {
  // The reference is good only until the next queue(), which may move the entries, so callers fill
  // it in at once. The sequence number settles ties between equal due times and also names a
  // showing.
  Pending& p = pending_.emplace_back();
  p.seq = nextSeq_++;
  p.dueAt = clock_ + delaySeconds;
  p.event = event;
  return p;
}

void SimulatedAdClient::initialize(std::string_view gameId, bool testMode, kv::AdInitListener* listener) {
  ++counts_.initRequests;
  lastGameId_.assign(gameId);
  lastTestMode_ = testMode;
  Pending& p = queue(Event::InitAnswer, delay());
  p.who = track(listener);
  p.initListener = listener;
  // The settings are judged now, at the request; the connection is asked about only when the
  // answer falls due. An empty game id takes precedence over a configured failure.
  if (gameId.empty()) {
    p.ok = false;
    p.error = kv::AdError::InvalidArgument;
    p.message = intern(kEmptyGameId);
  } else if (!settings_.initSucceeds) {
    p.ok = false;
    p.error = settings_.initError;
    p.message = intern(settings_.initMessage);
  }
}

// Initialization is not checked here but on delivery. With equal delays, a load asked right after
// initialize() is answered second by sequence number and can still succeed.
void SimulatedAdClient::load(std::string_view unit, kv::AdLoadListener* listener) {
  ++counts_.loadRequests[static_cast<int>(adKindOfUnit(unit))];
  Pending& p = queue(Event::LoadAnswer, delay());
  p.who = track(listener);
  p.loadListener = listener;
  p.unit = intern(unit);
  if (unit.empty()) {
    p.ok = false;
    p.error = kv::AdError::InvalidArgument;
    p.message = intern(kEmptyUnit);
  } else if (!settings_.loadsFill) {
    p.ok = false;
    p.error = settings_.loadError;
    p.message = intern(settings_.loadMessage);
  }
}

void SimulatedAdClient::show(std::string_view unit, kv::AdShowListener* listener) {
  const AdKind kind = adKindOfUnit(unit);
  ++counts_.showRequests[static_cast<int>(kind)];
  Pending& p = queue(Event::ShowOpen, delay());
  p.who = track(listener);
  p.showListener = listener;
  p.unit = intern(unit);
  // A refusal only marks the queued entry, so the listener hears of it from update() and not from
  // inside show().
  auto refuse = [&](kv::AdError error, std::uint16_t message) {
    p.ok = false;
    p.error = error;
    p.message = message;
  };
  // Unlike load(), a show is judged at the moment it is asked for, and the first check that fails
  // picks the error. A refusal up to the busy check leaves the loaded ad unspent.
  if (!initialized_) return refuse(kv::AdError::NotInitialized, intern(kNotInitialized));
  if (unit.empty()) return refuse(kv::AdError::InvalidArgument, intern(kEmptyUnit));
  if (!unitLoaded(p.unit)) return refuse(kv::AdError::NotReady, intern(kNotLoaded));
  if (showing_.id != 0) return refuse(kv::AdError::NotReady, intern(kBusy));
  // The loaded ad is used up by this showing however it ends.
  setLoaded(p.unit, false);
  // A configured failure uses up the ad but never claims showing_, so it does not block the next
  // show.
  if (settings_.showOutcome == SimulatedAdSettings::ShowOutcome::Fail)
    return refuse(settings_.showError, intern(settings_.showMessage));
  // Claimed before the ad opens, so a second show asked during the opening delay is refused as
  // busy.
  showing_ = {};
  showing_.id = p.seq;
  showing_.kind = kind;
  showing_.unit = p.unit;
  // A negative play time means that an ordinary delay is used instead.
  showing_.playSeconds = settings_.playSeconds >= 0 ? settings_.playSeconds : delay();
  showing_.outcome =
      settings_.showOutcome == SimulatedAdSettings::ShowOutcome::Skip ? kv::AdShowState::Skipped : kv::AdShowState::Completed;
  showing_.waitForUser = settings_.waitForUser;
  // Kept here because the opening entry is gone by the time the end is queued.
  showing_.who = p.who;
  showing_.listener = listener;
  p.showing = p.seq;
}

void SimulatedAdClient::bannerLoad(std::string_view unit, kv::BannerLoadCallbacks callbacks) {
  // Counted as a banner whatever the unit is called, where load() goes by the name.
  ++counts_.loadRequests[static_cast<int>(AdKind::Banner)];
  Pending& p = queue(Event::BannerLoadAnswer, delay());
  p.unit = intern(unit);
  p.bannerLoad = std::move(callbacks);
  if (unit.empty()) {
    p.ok = false;
    p.message = intern(kEmptyUnit);
  } else if (!settings_.loadsFill) {
    p.ok = false;
    p.message = intern(settings_.loadMessage);
  }
}

// Nothing is refused here: the unit is compared with the loaded one on delivery, so a show asked
// before the load's answer works if that answer comes first.
void SimulatedAdClient::bannerShow(std::string_view unit, kv::BannerShowCallbacks callbacks) {
  ++counts_.showRequests[static_cast<int>(AdKind::Banner)];
  Pending& p = queue(Event::BannerShowAnswer, delay());
  p.unit = intern(unit);
  p.bannerShow = std::move(callbacks);
}

void SimulatedAdClient::bannerHide(bool destroy) {
  // A show still on its way is overtaken by the hide asked after it: the banner stays off.
  std::erase_if(pending_, [](const Pending& p) { return p.event == Event::BannerShowAnswer; });
  // update() may be walking this list, so its entries are marked instead of erased.
  for (Pending& p : delivering_)
    if (p.event == Event::BannerShowAnswer) p.silenced = true;
  // The banner goes off at once; only the hidden callback waits. It is copied into the entry
  // because the destroy branch below clears the stored callbacks.
  if (bannerVisible_) {
    bannerVisible_ = false;
    Pending& p = queue(Event::BannerHidden, delay());
    p.unit = bannerShownUnit_;
    p.bannerShow.hidden = bannerCallbacks_.hidden;
  }
  // After a plain hide the unit stays loaded and can be shown again; after a destroy it needs a
  // new load.
  if (destroy) {
    bannerLoadedUnit_ = 0;
    bannerCallbacks_ = {};
  }
}

// ---- the player's hands ----

void SimulatedAdClient::endShowing(kv::AdShowState state) {
  // Does nothing before the ad opens or once an end is on its way, so closing twice gives one
  // completion.
  if (showing_.id == 0 || !showing_.playing || showing_.ending) return;
  // From here fullScreenAd() reports nothing, while showing_.id still makes new shows busy until
  // the end is delivered.
  showing_.ending = true;
  const std::uint64_t id = showing_.id;
  // The scripted end no longer comes.
  std::erase_if(pending_, [id](const Pending& p) { return p.event == Event::ShowEnd && p.showing == id; });
  // A zero id makes deliver() pass over the scripted end as stale.
  for (Pending& p : delivering_)
    if (p.event == Event::ShowEnd && p.showing == id) p.showing = 0;
  // Due at once, yet delivered by the next update() if this runs inside a callback.
  Pending& p = queue(Event::ShowEnd, 0);
  p.showing = id;
  p.unit = showing_.unit;
  p.state = state;
  p.who = showing_.who;
  p.showListener = showing_.listener;
  p.silenced = showing_.silenced;
}

void SimulatedAdClient::userClose() {
  if (showing_.id == 0 || !showing_.playing) return;
  // An ad of 5 seconds opened at clock 10 ends at 15: closed at 12 it is skipped, closed at 15 it
  // is completed.
  endShowing(clock_ + kTimeSlack >= showing_.endsAt ? kv::AdShowState::Completed : kv::AdShowState::Skipped);
}

void SimulatedAdClient::userSkip() { endShowing(kv::AdShowState::Skipped); }

void SimulatedAdClient::userClickBanner() {
  if (!bannerVisible_) return;
  Pending& p = queue(Event::BannerClicked, 0);
  p.unit = bannerShownUnit_;
  // Copied at the click, so a hide before the delivery does not lose it.
  p.bannerShow.clicked = bannerCallbacks_.clicked;
}

// ---- views ----

FullScreenAdView SimulatedAdClient::fullScreenAd() const {
  FullScreenAdView v;
  if (showing_.id == 0 || !showing_.playing || showing_.ending) return v;
  v.showing = true;
  v.kind = showing_.kind;
  v.unit = text(showing_.unit);
  v.secondsLeft = std::max(0.0, showing_.endsAt - clock_);
  // True only for an ad without a scripted end whose time has run out; it stays up until the user
  // closes or skips it.
  v.waitingForUser = showing_.waitForUser && v.secondsLeft <= kTimeSlack;
  return v;
}

BannerView SimulatedAdClient::banner() const {
  BannerView v;
  v.visible = bannerVisible_;
  v.position = bannerPosition_;
  v.unit = bannerVisible_ ? text(bannerShownUnit_) : std::string_view();
  return v;
}

// ---- delivery ----

void SimulatedAdClient::update(float unscaledDt) {
  // A zero or negative step leaves the clock alone, but answers already due still go out.
  if (unscaledDt > 0) clock_ += unscaledDt;
  // Take out what is due now; answers queued by the listeners below wait for the next call.
  delivering_.clear();
  // Packs the entries not yet due to the front in their old order. For due, later, due, later,
  // keep ends at 2 and the last two slots are erased.
  std::size_t keep = 0;
  for (std::size_t i = 0; i < pending_.size(); ++i) {
    if (pending_[i].dueAt <= clock_ + kTimeSlack) {
      delivering_.push_back(std::move(pending_[i]));
    } else {
      if (keep != i) pending_[keep] = std::move(pending_[i]);
      ++keep;
    }
  }
  pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(keep), pending_.end());
  // One long frame can pass several due times, so the answers are put back in the order they would
  // have come.
  std::sort(delivering_.begin(), delivering_.end(),
            [](const Pending& a, const Pending& b) { return a.dueAt != b.dueAt ? a.dueAt < b.dueAt : a.seq < b.seq; });
  // Callbacks add to pending_, not to the list walked here, so the references stay good. A reset()
  // changes epoch_ and the remaining answers are dropped.
  const std::uint64_t epoch = epoch_;
  for (Pending& p : delivering_) {
    if (epoch_ != epoch) break;  // reset() from inside a callback
    deliver(p);
  }
  delivering_.clear();
}

// Each branch changes the client's state before it calls out, so a listener that makes a
// new request, forgets itself or resets the client sees a settled client.
void SimulatedAdClient::deliver(Pending& p) {
  // With no reachability function the client counts as online.
  const bool online = !internetReachable_ || internetReachable_();
  switch (p.event) {
    case Event::InitAnswer: {
      kv::AdError error = p.error;
      std::string_view message = text(p.message);
      // Once initialized, a further request is answered with success, even offline or with an
      // empty game id.
      bool ok = initialized_;
      if (!ok && !online) {
        error = kv::AdError::NoConnection;
        message = kNoConnection;
      } else if (!ok && p.ok) {
        ok = initialized_ = true;
      }
      if (!p.initListener || !mayCall(p, ok ? "onInitComplete" : "onInitFailed")) return;
      if (ok) guarded("onInitComplete", 0, [&] { p.initListener->onInitComplete(); });
      else guarded("onInitFailed", 0, [&] { p.initListener->onInitFailed(error, message); });
      return;
    }
    case Event::LoadAnswer: {
      kv::AdError error = p.error;
      std::string_view message = text(p.message);
      bool ok = false;
      if (!initialized_) {
        error = kv::AdError::NotInitialized;
        message = kNotInitialized;
      } else if (!online) {
        error = kv::AdError::NoConnection;
        message = kNoConnection;
      } else {
        ok = p.ok;
      }
      // The unit becomes loaded even when the listener is missing or gone.
      if (ok) setLoaded(p.unit, true);
      if (!p.loadListener || !mayCall(p, ok ? "onAdLoaded" : "onAdFailedToLoad")) return;
      if (ok) guarded("onAdLoaded", p.unit, [&] { p.loadListener->onAdLoaded(text(p.unit)); });
      else guarded("onAdFailedToLoad", p.unit, [&] { p.loadListener->onAdFailedToLoad(text(p.unit), error, message); });
      return;
    }
    case Event::ShowOpen: deliverShowOpen(p); return;
    case Event::ShowEnd:
      if (p.showing == 0 || showing_.id != p.showing) return;  // stale: ended otherwise
      // The slot is freed first, so a show() made inside onAdShowComplete is not refused as busy.
      showing_ = {};
      if (p.showListener && mayCall(p, "onAdShowComplete"))
        guarded("onAdShowComplete", p.unit, [&] { p.showListener->onAdShowComplete(text(p.unit), p.state); });
      return;
    case Event::BannerLoadAnswer: {
      std::string_view message = text(p.message);
      bool ok = false;
      if (!initialized_) message = kNotInitialized;
      else if (!online) message = kNoConnection;
      else ok = p.ok;
      if (ok) {
        // One banner is loaded at a time: a new one replaces the last, and a failed load leaves it
        // in place.
        bannerLoadedUnit_ = p.unit;
        if (p.bannerLoad.loaded) guarded("banner loaded", p.unit, p.bannerLoad.loaded);
      } else if (p.bannerLoad.error) {
        guarded("banner error", p.unit, [&] { p.bannerLoad.error(message); });
      }
      return;
    }
    case Event::BannerShowAnswer:
      if (p.silenced) return;  // hidden before it came
      // The test for 0 matters because bannerLoadedUnit_ is also 0 when nothing is loaded, and an
      // empty name would match it.
      if (p.unit == 0 || p.unit != bannerLoadedUnit_) {
        if (log_) log_("Ad client: banner " + std::string(text(p.unit)) + " is not loaded, nothing shown");
        return;
      }
      bannerVisible_ = true;
      bannerShownUnit_ = p.unit;
      // Kept for later clicks and for the hide, which come after this entry is gone.
      bannerCallbacks_ = p.bannerShow;
      if (p.bannerShow.shown) guarded("banner shown", p.unit, p.bannerShow.shown);
      return;
    case Event::BannerHidden:
      if (p.bannerShow.hidden) guarded("banner hidden", p.unit, p.bannerShow.hidden);
      return;
    case Event::BannerClicked:
      if (p.bannerShow.clicked) guarded("banner clicked", p.unit, p.bannerShow.clicked);
      return;
  }
}

void SimulatedAdClient::deliverShowOpen(Pending& p) {
  if (!p.ok) {
    if (p.showListener && mayCall(p, "onAdShowFailure"))
      guarded("onAdShowFailure", p.unit, [&] { p.showListener->onAdShowFailure(text(p.unit), p.error, text(p.message)); });
    return;
  }
  if (showing_.id != p.showing) return;  // reset meanwhile
  showing_.playing = true;
  // Play time runs from the opening, not from the request.
  showing_.endsAt = clock_ + showing_.playSeconds;
  // Without a scripted end, only the user's close or skip, or a reset, finishes the ad. The end is
  // queued before onAdShowStart is called, so a skip or forgetIdentity made in that callback finds
  // it.
  if (!showing_.waitForUser) {
    Pending& end = queue(Event::ShowEnd, showing_.playSeconds);
    end.showing = showing_.id;
    end.unit = showing_.unit;
    end.state = showing_.outcome;
    end.who = showing_.who;
    end.showListener = showing_.listener;
    end.silenced = showing_.silenced;
  }
  if (p.showListener && !showing_.silenced && mayCall(p, "onAdShowStart"))
    guarded("onAdShowStart", p.unit, [&] { p.showListener->onAdShowStart(text(p.unit)); });
}

void SimulatedAdClient::reset() {
  // Tells a running update() to stop; delivering_ is left alone because that loop may still be
  // using it. The clock, the sequence numbers, the names and the counts carry on, so an id from
  // before the reset never matches a later showing. No listener is told.
  ++epoch_;
  pending_.clear();
  showing_ = {};
  initialized_ = false;
  lastGameId_.clear();
  lastTestMode_ = false;
  loadedUnits_.clear();
  bannerPosition_ = kv::BannerPosition::BottomCenter;
  bannerLoadedUnit_ = 0;
  bannerVisible_ = false;
  bannerShownUnit_ = 0;
  bannerCallbacks_ = {};
}

}  // namespace engine
