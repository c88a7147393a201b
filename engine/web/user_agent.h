// Which phone the page runs on, from the browser's user agent: the game picks its iOS or
// Android ad game id by it. Recent iPads say "Macintosh" like a Mac and give themselves away
// only by their touch points.
#pragma once
#include <string_view>

#include "platform/app.h"

namespace engine::web {

kv::OsKind osFromUserAgent(std::string_view userAgent, int maxTouchPoints);

}  // namespace engine::web
