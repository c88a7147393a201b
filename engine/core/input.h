// Input state of one frame: keys that went down, named axes.
#pragma once
#include <array>
#include <string>
#include <unordered_map>

#include "platform/input.h"

namespace engine {

class Input {
 public:
  void pressKey(kv::Key key) { pending_[static_cast<std::size_t>(key)] = true; }  // down in the next frame
  void setAxis(const std::string& name, float value) { axes_[name] = value; }
  float axis(std::string_view name) const {
    for (const auto& [k, v] : axes_)
      if (k == name) return v;
    return 0;
  }
  bool keyDown(kv::Key key) const { return down_[static_cast<std::size_t>(key)]; }
  void beginFrame() {
    down_ = pending_;
    pending_.fill(false);
  }

 private:
  std::array<bool, static_cast<std::size_t>(kv::Key::Count)> pending_{};
  std::array<bool, static_cast<std::size_t>(kv::Key::Count)> down_{};
  std::unordered_map<std::string, float> axes_;
};

}  // namespace engine
