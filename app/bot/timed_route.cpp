/*
 * Finds a place on a timed walk through a cursor that seek moves and keeps between calls, so even
 * const lookups change the object.
 */
#include "app/bot/timed_route.h"

#include <algorithm>

namespace bot {

// The index of the first stop whose departure is still ahead (or the last stop).
std::size_t TimedRoute::seek(double seconds) const {
  if (stops_.empty()) return 0;
  cursor_ = std::min(cursor_, stops_.size() - 1);
  while (cursor_ > 0 && stops_[cursor_ - 1].depart > seconds) --cursor_;
  while (cursor_ + 1 < stops_.size() && stops_[cursor_].depart <= seconds) ++cursor_;
  return cursor_;
}

kv::Vec3 TimedRoute::positionAt(double seconds) const {
  if (stops_.empty()) return {};
  const std::size_t i = seek(seconds);
  const Stop& ahead = stops_[i];
  if (i == 0 || seconds >= ahead.arrive) return ahead.at;
  const Stop& behind = stops_[i - 1];
  const double span = ahead.arrive - behind.depart;
  // Leaving at 2 s and arriving at 6 s, a query at 3 s gives f = 0.25. A zero span goes straight
  // to the stop ahead, without dividing.
  const double f = span > 0 ? (seconds - behind.depart) / span : 1.0;
  return kv::lerp(behind.at, ahead.at, static_cast<float>(f));
}

std::size_t TimedRoute::stopAt(double seconds) const { return seek(seconds); }

TimedRoute TimedRoute::delayed(double seconds) const {
  std::vector<Stop> later = stops_;
  for (std::size_t i = 0; i < later.size(); ++i) {
    // The first stop keeps its arrival, so the delay becomes a longer stay there.
    if (i > 0) later[i].arrive += seconds;
    later[i].depart += seconds;
  }
  return TimedRoute(std::move(later));
}

}  // namespace bot
