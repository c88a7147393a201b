// The game's application services in the browser: the connection as navigator.onLine and its
// online / offline events report it, links opened in a new tab, the phone's system from the
// user agent, the local time, and the log on the page's console (and the session's log book).
#pragma once
#include "engine/core/app_services.h"

namespace engine::web {

class BrowserApp final : public kv::AppServices {
 public:
  explicit BrowserApp(LogBook& log);
  bool internetReachable() const override;
  void openUrl(std::string_view url) override;
  void quit() override;
  kv::OsKind os() const override { return os_; }
  std::uint64_t nowTicks() const override { return localNowTicks(); }
  void log(std::string_view line) override { log_.add(line); }

 private:
  LogBook& log_;
  kv::OsKind os_;
};

}  // namespace engine::web
