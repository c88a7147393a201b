// Application services: reachability, links, quitting, the system, the clock, the log.
// All are injectable so tests can set the clock, the system and the connection.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace kv {

enum class OsKind : std::uint8_t { Android, IOS, Linux, Other };

class AppServices {
 public:
  virtual ~AppServices() = default;
  virtual bool internetReachable() const = 0;
  virtual void openUrl(std::string_view url) = 0;
  virtual void quit() = 0;                       // ends the run after this frame; quit hooks run
  virtual OsKind os() const = 0;
  virtual std::uint64_t nowTicks() const = 0;    // local time, 100 ns ticks since 0001-01-01 00:00
  virtual void log(std::string_view line) = 0;   // one plain diagnostic line
};

AppServices& app();
inline void log(std::string_view line) { app().log(line); }

}  // namespace kv
