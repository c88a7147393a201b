/*
 * Turns an ad error into a fixed upper-case name; the views point at string literals, so callers
 * may keep them.
 */
#include "platform/ads.h"

namespace kv {

std::string_view adErrorName(AdError error) {
  switch (error) {
    case AdError::Unknown: return "UNKNOWN";
    case AdError::NotInitialized: return "NOT_INITIALIZED";
    case AdError::NoFill: return "NO_FILL";
    case AdError::NoConnection: return "NO_CONNECTION";
    case AdError::NotReady: return "NOT_READY";
    case AdError::Internal: return "INTERNAL_ERROR";
    case AdError::InvalidArgument: return "INVALID_ARGUMENT";
    case AdError::VideoPlayerError: return "VIDEO_PLAYER_ERROR";
  }
  // Reached only by a value outside the enumerators above.
  return "UNKNOWN";
}

}  // namespace kv
