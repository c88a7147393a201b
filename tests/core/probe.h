// A behaviour that writes what happens to it into a shared journal.
#pragma once
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/registry.h"

namespace testing_support {

// The static of an inline function is one object for the whole program, so test files that include
// this header share one list.
inline std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

class Probe : public kv::BehaviourOf<Probe> {
 public:
  static constexpr std::string_view kClassName = "Probe";
  std::string label;
  int frames = 0;
  // An empty callback is skipped. A set one runs after its hook's own journal entry, so whatever
  // it writes comes next.
  std::function<void(Probe&)> created, begun, framed;
  bool throwOnFrame = false;

  void onCreated() override {
    journal().push_back(label + ".created");
    if (created) created(*this);
  }
  void onBegin() override {
    journal().push_back(label + ".begin");
    if (begun) begun(*this);
  }
  void onFrame() override {
    // Counted before the throw or the callback, so framed reads 1 in its first frame.
    ++frames;
    journal().push_back(label + ".frame");
    if (throwOnFrame) throw std::runtime_error("boom");
    if (framed) framed(*this);
  }
  void onAppQuit() override { journal().push_back(label + ".quit"); }
  void onSolidContact(kv::Object other) override { journal().push_back(label + ".solid:" + other.name()); }
  void onVolumeEntered(kv::Object other) override { journal().push_back(label + ".volume:" + other.name()); }

  int counter = 0;
  void Bump() { ++counter; }
  void Add(int n) { counter += n; }
  static void describe(kv::ClassBuilder<Probe>& c) {
    c.field("label", &Probe::label).field("counter", &Probe::counter).op("Bump", &Probe::Bump).op("Add", &Probe::Add);
  }
};

// The label is set after addBehaviour returns. During a scene build the hooks wait, so they see
// it; on an active object in a running scene onCreated runs inside addBehaviour and writes
// ".created" with no label.
inline Probe& probe(kv::Object o, std::string label) {
  Probe& p = o.addBehaviour<Probe>();
  p.label = std::move(label);
  return p;
}

}  // namespace testing_support
