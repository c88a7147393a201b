// The simulated ad network: its answers, their timing, refusals, offline failures, request
// counts, listeners that go away, the banner, and the test ad the window draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ads/simulated_ad_client.h"
#include "tests/ads/fake_behaviour_registry.h"

namespace {

using engine::AdKind;
using engine::SimulatedAdSettings;
using Outcome = SimulatedAdSettings::ShowOutcome;

constexpr std::string_view kInter = "Interstitial_Android";
constexpr std::string_view kRewarded = "Rewarded_Android";
// Sixty frames to a second, so the 0.5 s after which the tests expect an answer is 30 frames, and
// 0.45 s stops 3 frames short of it.
constexpr float kDt = 1.0f / 60;

std::string stateName(kv::AdShowState s) {
  switch (s) {
    case kv::AdShowState::Completed: return "Completed";
    case kv::AdShowState::Skipped: return "Skipped";
    case kv::AdShowState::Unknown: return "Unknown";
  }
  return "?";
}

// Writes every answer as one line, with the time it arrived.
struct Recorder : kv::AdInitListener, kv::AdLoadListener, kv::AdShowListener {
  struct Heard {
    double at;
    std::string what;
  };
  // Points at the fixture's clock, so each entry takes the time of the frame that delivered it;
  // without a clock the time is 0.
  const double* clock = nullptr;
  std::vector<Heard> heard;
  std::function<void(std::string_view)> onEvent;  // a listener's own reaction

  // Stores the line before running the reaction, so the answer is still on record when the
  // reaction throws or resets the client.
  void note(std::string what) {
    heard.push_back({clock ? *clock : 0, what});
    if (onEvent) onEvent(what);
  }
  // Drops the times, so a whole exchange can be compared with a list of expected texts.
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    for (const auto& h : heard) out.push_back(h.what);
    return out;
  }
  void onInitComplete() override { note("init-complete"); }
  void onInitFailed(kv::AdError e, std::string_view m) override {
    note("init-failed " + std::string(kv::adErrorName(e)) + " - " + std::string(m));
  }
  void onAdLoaded(std::string_view u) override { note("loaded " + std::string(u)); }
  void onAdFailedToLoad(std::string_view u, kv::AdError e, std::string_view m) override {
    note("load-failed " + std::string(u) + " " + std::string(kv::adErrorName(e)) + " - " + std::string(m));
  }
  // Text is built as event, unit, error name and message. An empty unit name therefore leaves two
  // spaces in a row, which the refused case without a unit relies on.
  void onAdShowFailure(std::string_view u, kv::AdError e, std::string_view m) override {
    note("show-failed " + std::string(u) + " " + std::string(kv::adErrorName(e)) + " - " + std::string(m));
  }
  void onAdShowStart(std::string_view u) override { note("show-start " + std::string(u)); }
  void onAdShowClick(std::string_view u) override { note("show-click " + std::string(u)); }
  void onAdShowComplete(std::string_view u, kv::AdShowState s) override {
    note("show-complete " + std::string(u) + " " + stateName(s));
  }
};

// A listener that is an engine behaviour, as the game's controllers are.
struct ListeningBehaviour : kv::BehaviourOf<ListeningBehaviour>, kv::AdLoadListener {
  static constexpr std::string_view kClassName = "ListeningBehaviour";
  std::vector<std::string>* heard = nullptr;
  void onAdLoaded(std::string_view u) override { heard->push_back("loaded " + std::string(u)); }
  void onAdFailedToLoad(std::string_view u, kv::AdError, std::string_view) override {
    heard->push_back("load-failed " + std::string(u));
  }
};

// Holds a client together with the network state, clock and log it works against. Time passes just
// when a test calls run or updates the client directly, so the moment of an answer can be checked
// to the frame.
class AdClientTest : public ::testing::Test {
 protected:
  AdClientTest() { rec.clock = &now; }

  // Frames of real time, as the engine runs them.
  void run(double seconds) {
    const long frames = std::lround(seconds / kDt);
    for (long i = 0; i < frames; ++i) {
      now += kDt;
      client.update(kDt);
    }
  }
  // One delay, or one frame when answers come at once.
  void runOneDelay() { run(std::max(client.settings().delaySeconds, double{kDt})); }
  // Needs online to be true and initSucceeds left on. A failed ASSERT leaves this helper but not
  // the test that called it, so the test's later lines still run.
  void initialise() {
    client.initialize("1234567", true, nullptr);
    runOneDelay();
    ASSERT_TRUE(client.isInitialized());
  }
  // Needs an initialised client, a connection and loadsFill left on, since the unit must really be
  // loaded when this returns.
  void loadUnit(std::string_view unit) {
    client.load(unit, nullptr);
    runOneDelay();
    ASSERT_TRUE(client.isLoaded(unit));
  }
  // Matches part of a line, so tests needn't repeat the client's full wording.
  bool logged(std::string_view part) const {
    for (const auto& l : log)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  bool online = true;
  double now = 0;
  std::vector<std::string> log;
  // Declared after online and log, which its two callbacks use, so on destruction the client goes
  // before they do.
  engine::SimulatedAdClient client{[this] { return online; }, [this](std::string_view l) { log.emplace_back(l); }};
  Recorder rec;
};

// ---- initialisation ----

struct InitCase {
  const char* name;
  bool online;
  bool succeeds;
  const char* gameId;
  const char* heard;
  bool initialised;
};
void PrintTo(const InitCase& c, std::ostream* os) { *os << c.name; }

class InitAnswers : public AdClientTest, public ::testing::WithParamInterface<InitCase> {};

// Splits the 30-frame delay into 27 frames in which nothing may be heard and 3 in which the answer
// must come. The last two seconds check that it isn't repeated.
TEST_P(InitAnswers, arriveAfterTheDelayWithTheOutcome) {
  const InitCase& c = GetParam();
  online = c.online;
  client.settings().initSucceeds = c.succeeds;
  // Set for all rows, though just the scripted one expects to hear them: the offline and empty-id
  // failures must report their own error instead.
  client.settings().initError = kv::AdError::Internal;
  client.settings().initMessage = "scripted";
  client.initialize(c.gameId, false, &rec);
  EXPECT_EQ(client.lastGameId(), c.gameId);
  EXPECT_FALSE(client.lastTestMode());
  run(0.45);
  EXPECT_TRUE(rec.heard.empty());
  EXPECT_FALSE(client.isInitialized());
  run(0.05);
  EXPECT_EQ(rec.lines(), std::vector<std::string>{c.heard});
  EXPECT_EQ(client.isInitialized(), c.initialised);
  run(2);
  EXPECT_EQ(rec.heard.size(), 1u);
}

// Each failing row has a single cause. The row without a game id is online and scripted to
// succeed, so its refusal can come from the empty id alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, InitAnswers,
    ::testing::Values(InitCase{"online", true, true, "1234567", "init-complete", true},
                      InitCase{"offline", false, true, "1234567", "init-failed NO_CONNECTION - No internet connection", false},
                      InitCase{"scripted", true, false, "1234567", "init-failed INTERNAL_ERROR - scripted", false},
                      InitCase{"noGameId", true, true, "", "init-failed INVALID_ARGUMENT - The game id is empty", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdClientTest, everyInitialisationRequestIsAnsweredAndCounted) {
  // The start-up asks every frame until the service is up; each request gets its answer.
  online = false;
  // Three requests one frame apart take 0.05 s, well inside the 0.5 s delay, so none of them has
  // been answered when the connection returns.
  for (int i = 0; i < 3; ++i) {
    client.initialize("1234567", true, &rec);
    run(kDt);
  }
  online = true;
  client.initialize("1234567", true, &rec);
  run(1);
  EXPECT_EQ(client.requests().initRequests, 4);
  // Answers reflect the network when they arrive: all four came after the connection returned.
  EXPECT_EQ(rec.lines(), std::vector<std::string>(4, "init-complete"));
}

// ---- timing ----

TEST_F(AdClientTest, answersWaitTheirDelayInRealTime) {
  // Checks that the delay is fixed when the request is made. The load is asked under 2 seconds and
  // keeps them although the setting drops to 0.1 straight afterwards: silent after 114 frames,
  // answered by frame 120.
  initialise();
  client.settings().delaySeconds = 2;
  const double asked = now;
  client.load(kInter, &rec);
  client.settings().delaySeconds = 0.1;  // later requests only
  run(1.9);
  EXPECT_TRUE(rec.heard.empty());
  run(0.1);
  ASSERT_EQ(rec.heard.size(), 1u);
  // The tolerance takes up the small error from adding a float frame length many times over.
  EXPECT_NEAR(rec.heard[0].at - asked, 2.0, 1e-3);
}

// Even with no delay, load and init calls must return before their listener is called, so a caller
// is never re-entered from its own request. An update of zero length is enough to deliver the
// answer.
TEST_F(AdClientTest, aZeroDelayAnswerStillComesFromUpdateNeverFromTheRequest) {
  client.settings().delaySeconds = 0;
  client.initialize("1234567", true, &rec);
  EXPECT_TRUE(rec.heard.empty());
  client.update(0);
  EXPECT_EQ(rec.lines(), std::vector<std::string>{"init-complete"});
}

TEST_F(AdClientTest, aRequestMadeInsideACallbackIsAnsweredByALaterUpdate) {
  initialise();
  client.settings().delaySeconds = 0;
  loadUnit(kInter);
  rec.onEvent = [&](std::string_view what) {
    // Asks for the next ad from within the end of the last one. With a zero delay this request is
    // due at once, so answering it in the same update would let a listener that keeps asking hold
    // that update forever.
    if (what.starts_with("show-complete")) client.load(kInter, &rec);
  };
  client.show(kInter, &rec);
  client.update(0);  // start
  client.update(0);  // end; the reload is queued
  EXPECT_EQ(rec.lines(), (std::vector<std::string>{"show-start Interstitial_Android", "show-complete Interstitial_Android Completed"}));
  client.update(0);
  EXPECT_EQ(rec.lines().back(), "loaded Interstitial_Android");
}

// Guards the string_view passed to a callback. If it pointed into a container of names that grows,
// the new requests could move the short string it views, and the text read afterwards would be
// gone.
TEST_F(AdClientTest, theUnitNameHandedToAListenerOutlivesItsOwnNewRequests) {
  initialise();
  constexpr std::string_view kShort = "Interstitial";  // short names live inside their string
  loadUnit(kShort);
  std::string seen;
  rec.onEvent = [&](std::string_view what) {
    if (!what.starts_with("show-start")) return;
    // Requests with names the client has never seen, made from inside the callback.
    for (int i = 0; i < 100; ++i) client.load("Rewarded_" + std::to_string(i), nullptr);
  };
  // Runs the base version first, which triggers the requests through onEvent, and then reads the
  // name. Copying it before the requests would prove nothing.
  struct Reader : Recorder {
    std::string* seen = nullptr;
    void onAdShowStart(std::string_view u) override {
      Recorder::onAdShowStart(u);
      *seen = std::string(u);  // read after the listener's own requests
    }
  } reader;
  reader.clock = &now;
  // The reaction is borrowed from rec, which is itself never passed to the client in this test.
  reader.onEvent = rec.onEvent;
  reader.seen = &seen;
  client.show(kShort, &reader);
  run(0.5);
  EXPECT_EQ(seen, kShort);
}

// ---- loads ----

struct LoadCase {
  const char* name;
  bool initialised;
  bool fills;
  bool onlineAtAnswer;
  const char* heard;
};
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class LoadAnswers : public AdClientTest, public ::testing::WithParamInterface<LoadCase> {};

// Makes the request while online and sets the connection afterwards, so the offline row passes
// just when the client looks at the network on answering.
TEST_P(LoadAnswers, reflectTheScriptAndTheNetwork) {
  const LoadCase& c = GetParam();
  if (c.initialised) initialise();
  client.settings().loadsFill = c.fills;
  client.load(kInter, &rec);
  online = c.onlineAtAnswer;
  run(0.5);
  EXPECT_EQ(rec.lines(), std::vector<std::string>{c.heard});
  // Reads the expected state from the text: failures begin with "load-failed", which doesn't start
  // with "loaded", so a filled load is the one row that leaves the unit loaded.
  EXPECT_EQ(client.isLoaded(kInter), std::string_view(c.heard).starts_with("loaded"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoadAnswers,
    ::testing::Values(
        LoadCase{"fill", true, true, true, "loaded Interstitial_Android"},
        LoadCase{"noFill", true, false, true, "load-failed Interstitial_Android NO_FILL - No ad available for this unit"},
        LoadCase{"offline", true, true, false, "load-failed Interstitial_Android NO_CONNECTION - No internet connection"},
        LoadCase{"notInitialised", false, true, true,
                 "load-failed Interstitial_Android NOT_INITIALIZED - The ad service is not initialized"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- showings ----

struct ShowCase {
  const char* name;
  Outcome outcome;
  std::vector<std::string> heard;  // in order, at 0.5 s and 1.0 s after the request
};
void PrintTo(const ShowCase& c, std::ostream* os) { *os << c.name; }

class ShowOutcomes : public AdClientTest, public ::testing::WithParamInterface<ShowCase> {};

// Plays a loaded ad to each scripted end and checks its lines, their times, and that the unit
// can't be shown a second time without a new load.
TEST_P(ShowOutcomes, endAsScriptedAndUseTheLoadedAdUp) {
  const ShowCase& c = GetParam();
  initialise();
  loadUnit(kRewarded);
  client.settings().showOutcome = c.outcome;
  client.show(kRewarded, &rec);
  // Already false before any update has run: the request itself uses the ad up, not the end of the
  // showing.
  EXPECT_FALSE(client.isLoaded(kRewarded));
  run(0.45);
  EXPECT_TRUE(rec.heard.empty());
  // Together with the 0.45 s before, this makes 2 seconds, enough for a start at 0.5 s and an end
  // at 1.0 s after the request.
  run(1.55);
  EXPECT_EQ(rec.lines(), c.heard);
  // Stops the test here if nothing was heard, as the next check reads the first entry.
  ASSERT_FALSE(rec.heard.empty());
  EXPECT_NEAR(rec.heard[0].at, 0.5 + 0.5 + 0.5, 1e-3);  // init, load, then the show's own delay
  // A failed showing has a single line and no end to time. For the other two the end falls half a
  // second after the start, at 1.5 + 0.5 = 2.0 s.
  if (rec.heard.size() > 1) {
    EXPECT_NEAR(rec.heard[1].at, 2.0, 1e-3);
  }
  EXPECT_FALSE(client.fullScreenAd().showing);

  // Whatever the end, the unit has to be loaded again before it can be shown.
  rec.heard.clear();
  client.show(kRewarded, &rec);
  run(0.5);
  EXPECT_EQ(rec.lines(), std::vector<std::string>{"show-failed Rewarded_Android NOT_READY - The ad unit is not loaded"});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShowOutcomes,
    ::testing::Values(
        ShowCase{"complete", Outcome::Complete, {"show-start Rewarded_Android", "show-complete Rewarded_Android Completed"}},
        ShowCase{"skip", Outcome::Skip, {"show-start Rewarded_Android", "show-complete Rewarded_Android Skipped"}},
        ShowCase{"fail", Outcome::Fail, {"show-failed Rewarded_Android VIDEO_PLAYER_ERROR - The ad video could not be played"}}),
    [](const auto& info) { return std::string(info.param.name); });

// One row per reason to refuse a showing, with the state that has to be set up before it is asked
// for.
struct RefusedCase {
  const char* name;
  bool initialised;
  bool loaded;
  bool anotherShowing;
  const char* unit;
  const char* heard;
};
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class RefusedShows : public AdClientTest, public ::testing::WithParamInterface<RefusedCase> {};

// Expects a refusal to take the usual delay, so a caller meets it the same way as any other
// answer. The two further seconds make sure no start or end follows it.
TEST_P(RefusedShows, failAfterTheDelayWithoutStarting) {
  const RefusedCase& c = GetParam();
  if (c.initialised) initialise();
  if (c.loaded) loadUnit(c.unit);
  // Requested first and without a listener, so it occupies the screen while rec hears just the
  // refusal of the second showing.
  if (c.anotherShowing) {
    loadUnit(kRewarded);
    client.show(kRewarded, nullptr);
  }
  client.show(c.unit, &rec);
  run(0.45);
  EXPECT_TRUE(rec.heard.empty());
  run(0.05);
  EXPECT_EQ(rec.lines(), std::vector<std::string>{c.heard});
  run(2);
  EXPECT_EQ(rec.heard.size(), 1u);
}

// In the row with another ad showing, the unit itself is loaded, so the message must name the
// other ad. The row without a unit expects the empty name to be reported ahead of the unit not
// being loaded.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedShows,
    ::testing::Values(
        RefusedCase{"neverInitialised", false, false, false, "Interstitial_Android",
                    "show-failed Interstitial_Android NOT_INITIALIZED - The ad service is not initialized"},
        RefusedCase{"notLoaded", true, false, false, "Interstitial_Android",
                    "show-failed Interstitial_Android NOT_READY - The ad unit is not loaded"},
        RefusedCase{"anotherAdShowing", true, true, true, "Interstitial_Android",
                    "show-failed Interstitial_Android NOT_READY - Another ad is already showing"},
        RefusedCase{"noUnit", true, false, false, "", "show-failed  INVALID_ARGUMENT - The ad unit name is empty"}),
    [](const auto& info) { return std::string(info.param.name); });

// Takes the connection away between load and show: a showing uses what was loaded earlier and must
// not look at the network again.
TEST_F(AdClientTest, aLoadedAdStillShowsWhenTheConnectionIsGone) {
  initialise();
  loadUnit(kInter);
  online = false;
  client.show(kInter, &rec);
  run(1);
  EXPECT_EQ(rec.lines().back(), "show-complete Interstitial_Android Completed");
}

// ---- counting ----

TEST_F(AdClientTest, countsRequestsByKindRefusedOnesIncluded) {
  client.initialize("1", true, nullptr);
  client.show(kInter, nullptr);  // refused: not initialised
  client.show(kInter, nullptr);
  client.show(kRewarded, nullptr);
  client.show("Banner", nullptr);
  client.show("SomethingElse", nullptr);
  client.load(kRewarded, nullptr);
  client.bannerLoad("Banner", {});
  client.bannerShow("Banner", {});
  const engine::AdRequestCounts& n = client.requests();
  EXPECT_EQ(n.initRequests, 1);
  EXPECT_EQ(n.shows(AdKind::Interstitial), 2);
  EXPECT_EQ(n.shows(AdKind::Rewarded), 1);
  // Two, because the plain show of the Banner unit and the bannerShow call count towards the same
  // kind.
  EXPECT_EQ(n.shows(AdKind::Banner), 2);
  EXPECT_EQ(n.shows(AdKind::Other), 1);
  EXPECT_EQ(n.loads(AdKind::Rewarded), 1);
  EXPECT_EQ(n.loads(AdKind::Banner), 1);

  client.reset();  // a new application run keeps the counts
  EXPECT_EQ(client.requests().shows(AdKind::Interstitial), 2);
  client.clearRequests();
  EXPECT_EQ(client.requests().shows(AdKind::Interstitial), 0);
  EXPECT_EQ(client.requests().initRequests, 0);
}

TEST(AdKind, unitNamesAndScriptNames) {
  EXPECT_EQ(engine::adKindOfUnit("Banner"), AdKind::Banner);
  EXPECT_EQ(engine::adKindOfUnit("Interstitial_Android"), AdKind::Interstitial);
  EXPECT_EQ(engine::adKindOfUnit("Interstitial_iOS"), AdKind::Interstitial);
  EXPECT_EQ(engine::adKindOfUnit("Rewarded_Android"), AdKind::Rewarded);
  // The match is case-sensitive, so a lower-case name counts as Other.
  EXPECT_EQ(engine::adKindOfUnit("banner"), AdKind::Other);
  EXPECT_EQ(engine::adKindOfUnit(""), AdKind::Other);
  // Each kind must survive the trip to its script name and back; a name that belongs to no kind
  // gives no value instead of Other.
  for (AdKind k : {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded, AdKind::Other})
    EXPECT_EQ(engine::adKindNamed(engine::adKindName(k)), k);
  EXPECT_FALSE(engine::adKindNamed("video").has_value());
}

// ---- listeners that go away ----

TEST_F(AdClientTest, aForgottenListenerHearsNothingButTheStateStillChanges) {
  client.initialize("1", true, &rec);
  // The cast is needed because a Recorder has three listener bases, so the call has to say which
  // one is meant.
  client.forget(static_cast<kv::AdInitListener*>(&rec));
  run(0.5);
  EXPECT_TRUE(client.isInitialized());
  client.load(kInter, &rec);
  // Asked as a load listener but forgotten as a show listener. Pointers to different bases of one
  // object need not be equal, so the client has to recognise the object behind them.
  client.forget(static_cast<kv::AdShowListener*>(&rec));  // any of its faces forgets the listener
  run(0.5);
  EXPECT_TRUE(client.isLoaded(kInter));
  EXPECT_TRUE(rec.heard.empty());
}

// Both answers fall due in the same frame, and the first one forgets the second's listener. That
// works if the client checks each listener just before calling it, not once for the whole update.
TEST_F(AdClientTest, aListenerForgottenByAnEarlierAnswerOfTheSameUpdateIsNotCalled) {
  initialise();
  Recorder second;
  rec.onEvent = [&](std::string_view) { client.forget(static_cast<kv::AdLoadListener*>(&second)); };
  client.load(kInter, &rec);
  client.load(kRewarded, &second);
  run(0.5);
  EXPECT_EQ(rec.lines(), std::vector<std::string>{"loaded Interstitial_Android"});
  EXPECT_TRUE(second.heard.empty());
  // The load itself still takes effect; forgetting a listener drops the call, not the change of
  // state.
  EXPECT_TRUE(client.isLoaded(kRewarded));
}

TEST_F(AdClientTest, aForgottenShowListenerHearsNeitherStartNorEnd) {
  initialise();
  loadUnit(kInter);
  client.show(kInter, &rec);
  run(0.5);
  // The start came at 0.5 s and has been heard, so from here on it is the end that must stay
  // silent, while the showing still runs out.
  client.forget(static_cast<kv::AdShowListener*>(&rec));
  run(1);
  EXPECT_EQ(rec.lines(), std::vector<std::string>{"show-start Interstitial_Android"});
  EXPECT_FALSE(client.fullScreenAd().showing);
}

// Covers four lives of a behaviour listener: still live, destroyed before the answer, destroyed
// during the update that answers, and never attached. The two destroyed ones must not be called,
// and the log has to name what was dropped.
TEST_F(AdClientTest, behaviourListenersAreCheckedWhenTheirAnswerArrives) {
  initialise();
  std::vector<std::string> heard;
  ListeningBehaviour stays, goes, goesMidUpdate, unattached;
  for (auto* b : {&stays, &goes, &goesMidUpdate, &unattached}) b->heard = &heard;
  adtest::attach(stays);
  adtest::attach(goes);
  adtest::attach(goesMidUpdate);
  client.load("Interstitial_A", &stays);
  client.load("Interstitial_B", &goes);
  client.load("Interstitial_C", &unattached);  // not the engine's: held as a plain pointer
  // An earlier answer of the same update ends the life of a later listener.
  rec.onEvent = [&](std::string_view) { adtest::destroy(goesMidUpdate); };
  // Must be requested before Interstitial_D: answers with the same delay come in request order, so
  // this one destroys goesMidUpdate just before its turn.
  client.load("Interstitial_E", &rec);
  client.load("Interstitial_D", &goesMidUpdate);
  adtest::destroy(goes);
  run(0.5);
  EXPECT_EQ(heard, (std::vector<std::string>{"loaded Interstitial_A", "loaded Interstitial_C"}));
  EXPECT_TRUE(logged("onAdLoaded for Interstitial_B dropped"));
  EXPECT_TRUE(logged("onAdLoaded for Interstitial_D dropped"));
  // The unit loaded although its listener had gone, so another caller could still show it.
  EXPECT_TRUE(client.isLoaded("Interstitial_B"));
  // The registry outlives this test and keeps plain pointers, so the last attached local is taken
  // out before it goes out of scope.
  adtest::destroy(stays);
}

// Throws from two callbacks in one update and expects the update to carry on to the listener
// between them.
TEST_F(AdClientTest, aCallbackThatThrowsIsLoggedAndTheOthersStillArrive) {
  initialise();
  Recorder second;
  rec.onEvent = [](std::string_view) { throw std::runtime_error("boom"); };
  client.load(kInter, &rec);
  client.load(kRewarded, &second);
  // Throws an int, which has no message to read, so the log line ends at "failed", where the
  // runtime_error's line goes on with "boom".
  client.bannerLoad("Banner", {[] { throw 7; }, nullptr});
  EXPECT_NO_THROW(run(0.5));
  EXPECT_TRUE(logged("Ad client: onAdLoaded for Interstitial_Android failed: boom"));
  EXPECT_TRUE(logged("Ad client: banner loaded for Banner failed"));
  EXPECT_EQ(second.lines(), std::vector<std::string>{"loaded Rewarded_Android"});
  EXPECT_TRUE(client.isLoaded(kInter));
}

// ---- banner ----

TEST_F(AdClientTest, bannerLoadsShowsHidesAndShowsAgain) {
  initialise();
  std::vector<std::string> heard;
  // Builds a new set of callbacks for each request, all writing to the one list, so its last entry
  // is the latest thing the banner reported.
  auto loadCallbacks = [&] {
    return kv::BannerLoadCallbacks{[&] { heard.push_back("loaded"); },
                                   [&](std::string_view m) { heard.push_back("error " + std::string(m)); }};
  };
  auto showCallbacks = [&] {
    return kv::BannerShowCallbacks{[&] { heard.push_back("clicked"); }, [&] { heard.push_back("hidden"); },
                                   [&] { heard.push_back("shown"); }};
  };
  client.bannerSetPosition(kv::BannerPosition::TopCenter);
  client.bannerLoad("Banner", loadCallbacks());
  run(0.5);
  EXPECT_EQ(heard, std::vector<std::string>{"loaded"});
  // Loading alone puts nothing on the screen; the banner needs its own show request.
  EXPECT_FALSE(client.banner().visible);
  client.bannerShow("Banner", showCallbacks());
  run(0.5);
  EXPECT_EQ(heard.back(), "shown");
  const engine::BannerView view = client.banner();
  EXPECT_TRUE(view.visible);
  EXPECT_EQ(view.position, kv::BannerPosition::TopCenter);
  EXPECT_EQ(view.unit, "Banner");
  client.userClickBanner();
  // The click is reported from an update, not from inside userClickBanner, and a step of zero
  // length is enough for it.
  client.update(0);
  EXPECT_EQ(heard.back(), "clicked");

  client.bannerHide(false);
  EXPECT_FALSE(client.banner().visible);  // gone from the screen at once
  run(0.5);
  EXPECT_EQ(heard.back(), "hidden");
  client.bannerShow("Banner", showCallbacks());  // kept loaded: shows again
  run(0.5);
  EXPECT_TRUE(client.banner().visible);

  // Passing true gives the loaded banner up as well, so the show after it finds nothing and is
  // logged instead of answered with "shown".
  client.bannerHide(true);
  client.bannerShow("Banner", showCallbacks());  // destroyed: nothing to show
  run(0.5);
  EXPECT_FALSE(client.banner().visible);
  EXPECT_TRUE(logged("banner Banner is not loaded"));
}

// The game asks for the banner and then, before it is up, hides it (a level chosen at once):
// it ends hidden, and it can still be shown later.
TEST_F(AdClientTest, aHideAskedBeforeTheShowArrivesKeepsTheBannerOff) {
  initialise();
  std::vector<std::string> heard;
  const kv::BannerShowCallbacks callbacks{[&] { heard.push_back("clicked"); }, [&] { heard.push_back("hidden"); },
                                          [&] { heard.push_back("shown"); }};
  client.bannerLoad("Banner", {});
  run(0.5);
  client.bannerShow("Banner", callbacks);
  run(0.25);
  // Comes 0.25 s after the show request, halfway through its delay, so there is a pending show to
  // cancel but no visible banner to take down.
  client.bannerHide(false);
  run(1);
  EXPECT_FALSE(client.banner().visible);
  // The cancelled show reports neither "shown" nor "hidden", since the banner never reached the
  // screen.
  EXPECT_TRUE(heard.empty());
  // No new load in between: the cancelled show must have left the banner loaded.
  client.bannerShow("Banner", callbacks);
  run(0.5);
  EXPECT_TRUE(client.banner().visible);
  EXPECT_EQ(heard, std::vector<std::string>{"shown"});
}

// Runs three failing loads on one client, so each pass first has to bring the client, the
// connection and the script back to a known state.
TEST_F(AdClientTest, bannerLoadFailuresReachTheErrorCallback) {
  struct Case {
    bool initialised;
    bool online;
    bool fills;
    const char* message;
  };
  for (const Case& c : {Case{false, true, true, "The ad service is not initialized"},
                        Case{true, false, true, "No internet connection"},
                        Case{true, true, false, "No ad available for this unit"}}) {
    SCOPED_TRACE(c.message);
    client.reset();
    online = true;
    // Set on each pass because reset leaves the settings alone; a value from the pass before would
    // carry over.
    client.settings().loadsFill = c.fills;
    if (c.initialised) initialise();
    // Applied after initialise, which itself needs a connection; in the offline row it is the
    // banner's load that has to fail.
    online = c.online;
    std::vector<std::string> heard;
    client.bannerLoad("Banner", {[&] { heard.push_back("loaded"); }, [&](std::string_view m) { heard.emplace_back(m); }});
    run(0.5);
    EXPECT_EQ(heard, std::vector<std::string>{c.message});
    // A failed load leaves nothing to show, so asking for the banner anyway must keep it off the
    // screen.
    client.bannerShow("Banner", {});
    run(0.5);
    EXPECT_FALSE(client.banner().visible);
  }
}

// ---- the test ad in the window ----

TEST_F(AdClientTest, theWindowSeesThePlayingAdAndItsCountdown) {
  initialise();
  loadUnit(kInter);
  client.settings().playSeconds = 5;
  client.show(kInter, &rec);
  run(0.25);
  EXPECT_FALSE(client.fullScreenAd().showing);  // not started yet
  run(0.25);
  run(2);
  engine::FullScreenAdView v = client.fullScreenAd();
  EXPECT_TRUE(v.showing);
  EXPECT_EQ(v.kind, AdKind::Interstitial);
  EXPECT_EQ(v.unit, kInter);
  EXPECT_NEAR(v.secondsLeft, 3.0, 1e-3);
  EXPECT_FALSE(v.waitingForUser);
  run(3);
  EXPECT_FALSE(client.fullScreenAd().showing);
  EXPECT_EQ(rec.lines().back(), "show-complete Interstitial_Android Completed");
}

// One row per way the player can end an ad: whether it waits for them, how long they watch of 3
// seconds, and whether they close or skip.
struct UserCase {
  const char* name;
  bool waitForUser;
  double watchSeconds;  // after the start
  bool close;           // else skip
  const char* end;
};
void PrintTo(const UserCase& c, std::ostream* os) { *os << c.name; }

class UserEnds : public AdClientTest, public ::testing::WithParamInterface<UserCase> {};

// Ends the showing from the player's side and expects exactly one end to be reported, immediately
// off the screen but heard through a later update.
TEST_P(UserEnds, endTheShowingOnceAsThePlayerChose) {
  const UserCase& c = GetParam();
  initialise();
  loadUnit(kRewarded);
  client.settings().playSeconds = 3;
  client.settings().waitForUser = c.waitForUser;
  client.show(kRewarded, &rec);
  run(0.5);
  run(c.watchSeconds);
  // Holds for the rows that watch 4 of the 3 seconds: the countdown is over, yet the ad stays up
  // until the player acts.
  if (c.waitForUser && c.watchSeconds >= 3) {
    EXPECT_TRUE(client.fullScreenAd().showing);
    EXPECT_TRUE(client.fullScreenAd().waitingForUser);
  }
  c.close ? client.userClose() : client.userSkip();
  EXPECT_FALSE(client.fullScreenAd().showing);  // off the screen at once
  // Longer than the whole ad, so a second end from the countdown running out would show up in the
  // list.
  run(10);
  EXPECT_EQ(rec.lines(), (std::vector<std::string>{"show-start Rewarded_Android", c.end}));
}

// Closing counts as completed just when the countdown has run out: after 1 of 3 seconds it is a
// skip, after 4 it is a completion. Skipping stays a skip at either time.
INSTANTIATE_TEST_SUITE_P(
    Cases, UserEnds,
    ::testing::Values(UserCase{"skipEarly", false, 1, false, "show-complete Rewarded_Android Skipped"},
                      UserCase{"closeEarlyIsASkip", false, 1, true, "show-complete Rewarded_Android Skipped"},
                      UserCase{"closeAfterTheCountdown", true, 4, true, "show-complete Rewarded_Android Completed"},
                      UserCase{"skipWhileWaiting", true, 4, false, "show-complete Rewarded_Android Skipped"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdClientTest, anAdWaitingForThePlayerNeverEndsByItself) {
  initialise();
  loadUnit(kRewarded);
  client.settings().waitForUser = true;
  client.show(kRewarded, &rec);
  run(30);
  EXPECT_EQ(rec.lines(), std::vector<std::string>{"show-start Rewarded_Android"});
  EXPECT_TRUE(client.fullScreenAd().waitingForUser);
  // Exactly 0 and not negative, although far more time has passed than the ad takes to play.
  EXPECT_DOUBLE_EQ(client.fullScreenAd().secondsLeft, 0);
}

// The host runs no game frame while coversScreen() holds: it must hold from the accepted
// request until the end has been heard, and never for a showing that was refused.
TEST_F(AdClientTest, aShowingCoversTheScreenFromItsRequestUntilItsEndIsHeard) {
  initialise();
  loadUnit(kRewarded);
  client.settings().playSeconds = 2;
  client.show(kRewarded, &rec);
  EXPECT_TRUE(client.coversScreen());  // before it opens: the game must not run on under it
  run(0.5);
  // Adds up to 2.4 s since the request. The start at 0.5 s plus 2 seconds of play ends at 2.5 s,
  // so the ad is still up here and over 0.1 s later.
  run(1.9);
  EXPECT_TRUE(client.coversScreen());
  EXPECT_EQ(rec.lines(), std::vector<std::string>{"show-start Rewarded_Android"});
  run(0.1);
  EXPECT_FALSE(client.coversScreen());
  EXPECT_EQ(rec.lines().back(), "show-complete Rewarded_Android Completed");

  client.show(kRewarded, &rec);  // used up by the showing above: refused
  // Already false before the refusal has been heard, because a showing that was turned down never
  // holds the screen.
  EXPECT_FALSE(client.coversScreen());
  run(0.5);
  EXPECT_EQ(rec.lines().back(), "show-failed Rewarded_Android NOT_READY - The ad unit is not loaded");

  loadUnit(kInter);
  client.settings().waitForUser = true;
  client.show(kInter, &rec);
  run(0.5);
  run(30);
  EXPECT_TRUE(client.coversScreen()) << "an ad waiting for the player stays on the screen";
  client.userClose();
  // fullScreenAd stops showing as soon as the player closes the ad, but the cover lasts until the
  // next update delivers the end; otherwise the game could run on before it had heard the result.
  EXPECT_TRUE(client.coversScreen()) << "covered until the end is delivered";
  run(kDt);
  EXPECT_FALSE(client.coversScreen());
  EXPECT_EQ(rec.lines().back(), "show-complete Interstitial_Android Completed");
}

// ---- a new application run ----

TEST_F(AdClientTest, resetDropsEverythingOwedAndStartsTheServiceAfresh) {
  initialise();
  loadUnit(kInter);
  client.bannerLoad("Banner", {});
  run(0.5);
  client.bannerShow("Banner", {});
  run(0.5);
  client.show(kInter, &rec);
  client.load(kRewarded, &rec);
  // Changed from its default so the last check can tell a setting that was kept from one that was
  // put back.
  client.settings().loadsFill = false;
  client.reset();
  run(2);
  EXPECT_TRUE(rec.heard.empty());
  EXPECT_EQ(client.owedAnswers(), 0u);
  EXPECT_FALSE(client.isInitialized());
  EXPECT_FALSE(client.isLoaded(kRewarded));
  EXPECT_FALSE(client.banner().visible);
  EXPECT_FALSE(client.fullScreenAd().showing);
  EXPECT_FALSE(client.settings().loadsFill);  // settings belong to the script, not the run
}

// The first of two answers due together resets the client, so the update must stop there: the
// second listener hears nothing, and the unit that had just loaded counts as unloaded again.
TEST_F(AdClientTest, resetFromInsideACallbackStopsTheRestOfTheUpdate) {
  initialise();
  Recorder second;
  rec.onEvent = [&](std::string_view) { client.reset(); };
  client.load(kInter, &rec);
  client.load(kRewarded, &second);
  run(0.5);
  EXPECT_EQ(rec.heard.size(), 1u);
  EXPECT_TRUE(second.heard.empty());
  EXPECT_FALSE(client.isLoaded(kInter));
}

}  // namespace
