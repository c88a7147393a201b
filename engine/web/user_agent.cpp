/*
 * Searches the user agent for known words in a fixed order; the first match decides, and no match
 * gives Other.
 */
#include "engine/web/user_agent.h"

namespace engine::web {

namespace {
bool has(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }
}  // namespace

kv::OsKind osFromUserAgent(std::string_view ua, int maxTouchPoints) {
  if (has(ua, "iPhone") || has(ua, "iPad") || has(ua, "iPod")) return kv::OsKind::IOS;
  // A Mac reports no touch points, so more than one means an iPad.
  if (has(ua, "Macintosh") && maxTouchPoints > 1) return kv::OsKind::IOS;
  if (has(ua, "Android")) return kv::OsKind::Android;  // before Linux: Android says "Linux; Android"
  // Before the X11 test, because Chrome OS agents contain "X11" too.
  if (has(ua, "CrOS")) return kv::OsKind::Other;
  if (has(ua, "Linux") || has(ua, "X11")) return kv::OsKind::Linux;
  return kv::OsKind::Other;
}

}  // namespace engine::web
