// The phone's back key in the browser. A page cannot see that key; it sees the browser going
// back in its history. So the game keeps one history entry of its own on top of the page's:
// going back pops it, which presses the game's back key, and the entry is put back once the
// game has heard it and goes on. When the game quits on that back (its menu's way out), the
// entry stays gone and the browser's next back leaves the page, as an app's back leaves it.
#pragma once
#include <functional>

namespace engine::web {

class HistoryBack {
 public:
  explicit HistoryBack(std::function<void()> pressBack);
  ~HistoryBack();
  HistoryBack(const HistoryBack&) = delete;
  HistoryBack& operator=(const HistoryBack&) = delete;

  // After each frame: the entry back on top once a back was heard and the game still runs.
  void afterFrame(bool running);
  // The player went back since the last frame (or the game was left that way).
  bool wentBack() const { return wentBack_; }

  void popped();  // the page's popstate

 private:
  std::function<void()> pressBack_;
  bool rearm_ = false;
  bool wentBack_ = false;
};

}  // namespace engine::web
