// The page going to the background and back, as a phone's app does: a hidden tab (another
// tab chosen, the phone locked, the home screen) and a page being left (closed, navigated
// away, put in the back-forward cache). The host pauses the game, its frames and its sound on
// the first, and makes sure the save is out on the second.
#pragma once
#include <functional>

namespace engine::web {

struct VisibilityHooks {
  std::function<void()> hidden;
  std::function<void()> shown;
  std::function<void()> leaving;  // pagehide: maybe the last chance to write anything
};

class PageVisibility {
 public:
  explicit PageVisibility(VisibilityHooks hooks);
  ~PageVisibility();
  PageVisibility(const PageVisibility&) = delete;
  PageVisibility& operator=(const PageVisibility&) = delete;

  bool hidden() const { return hidden_; }

  void changed(bool hidden);  // the page's events
  void leaving();

 private:
  VisibilityHooks hooks_;
  bool hidden_ = false;
};

}  // namespace engine::web
