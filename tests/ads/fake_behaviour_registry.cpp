/*
 * Keeps a list of live behaviours, each under an owner and serial drawn from one counter.
 * Resolving a reference matches both against that list and yields null once the entry is gone. The
 * entries hold plain pointers, so destroy must run before an attached behaviour's storage ends.
 */
#include "tests/ads/fake_behaviour_registry.h"

#include <algorithm>
#include <vector>

namespace kv {
// The engine's own accessor lives in the engine core, which these tests do not link.
struct BehaviourAccess {
  static void bind(Behaviour& b, ObjectId owner, std::uint32_t serial) {
    b.owner_ = owner;
    b.serial_ = serial;
  }
};
}  // namespace kv

namespace {
struct Entry {
  kv::ObjectId owner;
  std::uint32_t serial;
  kv::Behaviour* behaviour;
};
std::vector<Entry>& live() {
  static std::vector<Entry> entries;
  return entries;
}
// Not wound back by destroy, so a newly attached behaviour gets a fresh serial.
std::uint32_t nextSerial = 1;
}  // namespace

namespace adtest {

void attach(kv::Behaviour& behaviour) {
  const std::uint32_t serial = nextSerial++;
  const kv::ObjectId owner{serial, 1};
  kv::BehaviourAccess::bind(behaviour, owner, serial);
  live().push_back({owner, serial, &behaviour});
}

void destroy(kv::Behaviour& behaviour) {
  std::erase_if(live(), [&](const Entry& e) { return e.behaviour == &behaviour; });
}

}  // namespace adtest

kv::Behaviour* kv::detail::resolveBehaviour(ObjectId owner, std::uint32_t serial) {
  for (const Entry& e : live())
    if (e.owner == owner && e.serial == serial) return e.behaviour;
  return nullptr;
}
