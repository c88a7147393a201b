#include "engine/core/app_services.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "engine/core/engine.h"

namespace engine {

// A line said again and again (the ad start-up retrying every frame while offline) is kept
// once: the book stays small over hours of play, and the echo readable.
void LogBook::add(std::string_view line) {
  if (!lines_.empty() && lines_.back() == line) {
    ++repeats_;
    return;
  }
  lines_.emplace_back(line);
  if (echo_) echo_(line);
}

bool LogBook::contains(std::string_view text) const {
  for (const std::string& l : lines_)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

std::uint64_t localNowTicks() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  const auto sinceEpoch = duration_cast<nanoseconds>(now.time_since_epoch()).count();
  const std::int64_t localNs = sinceEpoch + static_cast<std::int64_t>(local.tm_gmtoff) * 1000000000LL;
  return kUnixEpochTicks + static_cast<std::uint64_t>(localNs / 100);
}

void ScriptedApp::openUrl(std::string_view url) {
  openedUrls.emplace_back(url);
  log_.add("open url: " + std::string(url));
}

void ScriptedApp::quit() {
  if (auto* e = Engine::current()) e->requestQuit();
}

bool systemHasDefaultRoute() {
  std::ifstream routes("/proc/net/route");
  std::string line;
  std::getline(routes, line);  // header
  while (std::getline(routes, line)) {
    std::istringstream in(line);
    std::string iface, dest, gateway, flags;
    if (!(in >> iface >> dest >> gateway >> flags)) continue;
    if (dest != "00000000" || iface == "lo") continue;
    // RTF_UP is bit 0 of the flags
    if (std::stoul(flags, nullptr, 16) & 1u) {
      std::ifstream oper("/sys/class/net/" + iface + "/operstate");
      std::string state;
      oper >> state;
      if (state != "down") return true;
    }
  }
  return false;
}

bool SystemApp::internetReachable() const {
  if (forceOffline) return false;
  // the route table is read at most twice a second; the game asks every frame
  const double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  if (now - lastCheck_ > 0.5) {
    lastResult_ = systemHasDefaultRoute();
    lastCheck_ = now;
  }
  return lastResult_;
}

void SystemApp::openUrl(std::string_view url) {
  if (!opener_ || !opener_(url)) log_.add("could not open " + std::string(url));
}

void SystemApp::quit() {
  if (auto* e = Engine::current()) e->requestQuit();
}

namespace {
// Used only when a service is asked for with no engine running (a misconfigured tool).
class StderrApp : public kv::AppServices {
 public:
  bool internetReachable() const override { return false; }
  void openUrl(std::string_view) override {}
  void quit() override {}
  kv::OsKind os() const override { return kv::OsKind::Linux; }
  std::uint64_t nowTicks() const override { return localNowTicks(); }
  void log(std::string_view line) override { std::cerr << line << '\n'; }
};

// With no ad network configured, every request fails at once with a log line.
class NoAdNetwork : public kv::AdClient {
 public:
  void initialize(std::string_view, bool, kv::AdInitListener*) override { kv::log("no ad network configured"); }
  bool isInitialized() override { return false; }
  void load(std::string_view, kv::AdLoadListener*) override {}
  void show(std::string_view, kv::AdShowListener*) override {}
  void bannerSetPosition(kv::BannerPosition) override {}
  void bannerLoad(std::string_view, kv::BannerLoadCallbacks) override {}
  void bannerShow(std::string_view, kv::BannerShowCallbacks) override {}
  void bannerHide(bool) override {}
};
}  // namespace

}  // namespace engine

namespace kv {
AppServices& app() {
  static engine::StderrApp fallback;
  auto* e = engine::Engine::current();
  return e && e->services().app ? *e->services().app : fallback;
}
PrefsStore& prefs() { return *engine::Engine::current()->services().prefs; }
AdClient& ads() {
  static engine::NoAdNetwork none;
  auto* e = engine::Engine::current();
  return e && e->services().ads ? *e->services().ads : none;
}
}  // namespace kv
