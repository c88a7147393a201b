/*
 * Finds the earliest safe arrival with an A* search over cells and ticks. staticDistances supplies
 * the cells still to walk, which hazards can only delay, so it never overestimates. findLeg resets
 * the tables on each call, push fills them and the heap, and trace reads them back into visits, so
 * the helpers work only within a findLeg call.
 */
#include "app/levelcheck/timed_search.h"

#include <algorithm>
#include <deque>

namespace levelcheck {

namespace {

// These share a byte with the direction of the move that led to a cell, so directions must stay
// below 4.
constexpr std::uint8_t kWaited = 4;
constexpr std::uint8_t kStarted = 5;
// How long a player standing in a calm cell is assumed to wait, at most, for a hazard ahead
// to let them through. Longer than any hazard's cycle.
constexpr float kLongestWaitSeconds = 30.0f;

}  // namespace

TimedSearch::TimedSearch(RouteGrid& grid) : grid_(grid) {}

std::vector<int> TimedSearch::staticDistances(const std::vector<int>& targets, int avoidCell) const {
  std::vector<int> distance(static_cast<std::size_t>(grid_.cellCount()), -1);
  std::deque<int> open;
  for (int t : targets) {
    // A target listed twice is queued once.
    if (distance[static_cast<std::size_t>(t)] != 0) open.push_back(t);
    distance[static_cast<std::size_t>(t)] = 0;
  }
  while (!open.empty()) {
    const int c = open.front();
    open.pop_front();
    for (int d = 0; d < kDirections; ++d) {
      const int n = grid_.neighbour(c, d);
      if (n < 0 || n == avoidCell || !grid_.standable(n) || distance[static_cast<std::size_t>(n)] >= 0) continue;
      distance[static_cast<std::size_t>(n)] = distance[static_cast<std::size_t>(c)] + 1;
      open.push_back(n);
    }
  }
  return distance;
}

// Each restless cell has a row of `horizon_` bits. With a horizon of 100, cell 2 at tick 5 is bit
// 205, which is bit 13 of word 3.
bool TimedSearch::seen(int restless, int relative) const {
  const std::size_t bit =
      static_cast<std::size_t>(restless) * static_cast<std::size_t>(horizon_) + static_cast<std::size_t>(relative);
  return (seenBits_[bit / 64] >> (bit % 64)) & 1u;
}

void TimedSearch::markSeen(int restless, int relative, std::uint8_t from) {
  const std::size_t bit =
      static_cast<std::size_t>(restless) * static_cast<std::size_t>(horizon_) + static_cast<std::size_t>(relative);
  seenBits_[bit / 64] |= std::uint64_t{1} << (bit % 64);
  restlessFrom_[bit] = from;
}

void TimedSearch::push(int cell, int tick, std::uint8_t from, const LegRequest& request, const std::vector<int>& distance) {
  const int relative = tick - request.fromTick;
  // Also keeps the index inside the cell's own row of bits.
  if (relative >= horizon_) return;
  const int r = grid_.restlessIndex(cell);
  if (r < 0) {
    int& best = best_[static_cast<std::size_t>(cell)];
    // Only a strictly earlier arrival replaces the old one, whose heap entry stays behind and is
    // skipped when popped.
    if (best >= 0 && best <= tick) return;
    best = tick;
    calmFrom_[static_cast<std::size_t>(cell)] = from;
  } else {
    if (seen(r, relative)) return;
    markSeen(r, relative, from);
  }
  // The tick plus the least time still needed: at tick 40 with 3 cells left and 5 ticks a move,
  // 55. Callers must not pass a cell with distance -1.
  open_.push_back({tick + distance[static_cast<std::size_t>(cell)] * grid_.moveTicks(), tick, cell});
  std::push_heap(open_.begin(), open_.end(), later);
}

std::optional<std::vector<Visit>> TimedSearch::findLeg(const LegRequest& request) {
  const std::vector<int> distance = staticDistances(request.targets, request.avoidCell);
  if (distance[static_cast<std::size_t>(request.fromCell)] < 0) return std::nullopt;

  // At least one tick, so that the start itself can be queued.
  horizon_ = std::max(request.horizonTicks, 1);
  const std::size_t bits = static_cast<std::size_t>(grid_.restlessCount()) * static_cast<std::size_t>(horizon_);
  seenBits_.assign((bits + 63) / 64, 0);
  // Old bytes may remain, but one is read only after markSeen has written it in this call.
  restlessFrom_.resize(bits);
  best_.assign(static_cast<std::size_t>(grid_.cellCount()), -1);
  calmFrom_.assign(static_cast<std::size_t>(grid_.cellCount()), kStarted);
  open_.clear();

  const int k = grid_.moveTicks();
  const int longestWait = static_cast<int>(kLongestWaitSeconds / RouteGrid::kTickSeconds);
  push(request.fromCell, request.fromTick, kStarted, request, distance);

  while (!open_.empty()) {
    std::pop_heap(open_.begin(), open_.end(), later);
    const Open here = open_.back();
    open_.pop_back();
    const int c = here.cell;
    const int t = here.tick;
    const bool calm = grid_.restlessIndex(c) < 0;
    if (calm && best_[static_cast<std::size_t>(c)] != t) continue;
    // Tested when popped, not when queued, as an earlier arrival might still be waiting in the
    // heap.
    if (distance[static_cast<std::size_t>(c)] == 0) return trace(c, t, request);

    // In a restless cell waiting goes tick by tick, and the cell must be clear at both ends of the
    // tick.
    if (!calm && grid_.clearAt(c, t) && grid_.clearAt(c, t + 1)) push(c, t + 1, kWaited, request, distance);
    for (int d = 0; d < kDirections; ++d) {
      const int n = grid_.neighbour(c, d);
      if (n < 0 || n == request.avoidCell || !grid_.standable(n) || distance[static_cast<std::size_t>(n)] < 0) continue;
      const auto from = static_cast<std::uint8_t>(d);
      if (!calm || grid_.calmMove(c, d)) {
        if (grid_.moveClear(c, d, t)) push(n, t + k, from, request, distance);
        continue;
      }
      // From a calm cell the player may wait for the hazard ahead. Into a calm cell only the
      // first safe start matters; into a restless one every run of safe starts does, unless
      // the cell itself lets them wait on from the arrival before.
      const bool intoCalm = grid_.restlessIndex(n) < 0;
      // The last start still arrives within the horizon: with 100 ticks and 5 a move, start 94
      // arrives at 99.
      const int lastStart = std::min(t + longestWait, request.fromTick + horizon_ - k - 1);
      bool previous = false;
      for (int start = t; start <= lastStart; ++start) {
        const bool safe = grid_.moveClear(c, d, start);
        if (safe) {
          const int arrive = start + k;
          if (intoCalm) {
            push(n, arrive, from, request, distance);
            break;
          }
          // If starts 10 to 12 are safe with 5 ticks a move and the cell stays clear, only arrival
          // 15 is queued; 16 and 17 follow by waiting there.
          if (!previous || !(grid_.clearAt(n, arrive - 1) && grid_.clearAt(n, arrive))) {
            push(n, arrive, from, request, distance);
          }
        }
        previous = safe;
      }
    }
  }
  return std::nullopt;
}

std::vector<Visit> TimedSearch::trace(int cell, int tick, const LegRequest& request) const {
  const int k = grid_.moveTicks();
  struct State {
    int cell;
    int tick;
  };
  std::vector<State> backwards{{cell, tick}};
  for (;;) {
    const State s = backwards.back();
    const int r = grid_.restlessIndex(s.cell);
    const std::uint8_t from = r < 0 ? calmFrom_[static_cast<std::size_t>(s.cell)]
                                    : restlessFrom_[static_cast<std::size_t>(r) * static_cast<std::size_t>(horizon_) +
                                                    static_cast<std::size_t>(s.tick - request.fromTick)];
    if (from == kStarted) break;
    if (from == kWaited) {
      backwards.push_back({s.cell, s.tick - 1});
      continue;
    }
    const int previous = grid_.neighbour(s.cell, opposite(from));
    const int p = grid_.restlessIndex(previous);
    // A calm cell may have been left long after its arrival, so its tick comes from `best_`; a
    // restless one was left exactly one move earlier.
    backwards.push_back({previous, p < 0 ? best_[static_cast<std::size_t>(previous)] : s.tick - k});
  }
  std::reverse(backwards.begin(), backwards.end());

  std::vector<Visit> visits;
  for (std::size_t i = 0; i < backwards.size(); ++i) {
    if (!visits.empty() && visits.back().cell == backwards[i].cell) continue;  // a wait
    Visit v{backwards[i].cell, backwards[i].tick, backwards[i].tick};
    // The wait shows up here: arrived at 20, next arrival at 33 and 5 ticks a move give a
    // departure at 28.
    if (!visits.empty()) visits.back().departTick = backwards[i].tick - k;
    visits.push_back(v);
  }
  return visits;
}

}  // namespace levelcheck
