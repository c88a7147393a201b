// Application services: the log book, a scripted set for tests and the runner, and the
// real one for the window.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads.h"
#include "platform/app.h"

namespace engine {

// Every diagnostic line of the run, kept for `expect log`, optionally echoed.
class LogBook {
 public:
  void add(std::string_view line);
  const std::vector<std::string>& lines() const { return lines_; }
  bool contains(std::string_view text) const;
  void clear() { lines_.clear(); }
  std::size_t repeats() const { return repeats_; }  // lines not kept because they said the last one again
  void setEcho(std::function<void(std::string_view)> echo) { echo_ = std::move(echo); }
 private:
  std::vector<std::string> lines_;
  std::size_t repeats_ = 0;
  std::function<void(std::string_view)> echo_;
};

// 100 ns ticks from 0001-01-01 00:00 to 1970-01-01 00:00.
inline constexpr std::uint64_t kUnixEpochTicks = 621355968000000000ULL;
std::uint64_t localNowTicks();  // the machine's local date and time

// Everything set from outside: the connection, the system, the clock.
class ScriptedApp : public kv::AppServices {
 public:
  explicit ScriptedApp(LogBook& log) : log_(log) {}
  bool internetReachable() const override { return online; }
  void openUrl(std::string_view url) override;
  void quit() override;
  kv::OsKind os() const override { return osKind; }
  std::uint64_t nowTicks() const override { return clock; }
  void log(std::string_view line) override { log_.add(line); }
  void advance(double seconds) { clock += static_cast<std::uint64_t>(seconds * 1e7); }

  bool online = true;
  kv::OsKind osKind = kv::OsKind::Android;
  std::uint64_t clock = 0;
  std::vector<std::string> openedUrls;
 private:
  LogBook& log_;
};

// The real machine: network state, the local clock, links through a given opener.
class SystemApp : public kv::AppServices {
 public:
  SystemApp(LogBook& log, std::function<bool(std::string_view)> opener) : log_(log), opener_(std::move(opener)) {}
  bool internetReachable() const override;
  void openUrl(std::string_view url) override;
  void quit() override;
  kv::OsKind os() const override { return kv::OsKind::Linux; }
  std::uint64_t nowTicks() const override { return localNowTicks(); }
  void log(std::string_view line) override { log_.add(line); }
  bool forceOffline = false;   // --offline, or toggled by a key while playing
 private:
  LogBook& log_;
  std::function<bool(std::string_view)> opener_;
  // the system is asked at most once a second; a read of the answer changes only this cache
  mutable double lastCheck_ = -10;
  mutable bool lastResult_ = false;
};

// Reachability as the system reports it: a default route on an interface that is up.
bool systemHasDefaultRoute();

}  // namespace engine
