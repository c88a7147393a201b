/*
 * Turns the page's popstate into a press of the game's back key, and pushes the history entry
 * again from afterFrame() rather than inside the event.
 */
#include "engine/web/history_back.h"

#include <emscripten.h>

namespace engine::web {

namespace {

HistoryBack* listening = nullptr;

// One entry of the game's own on top: a reload finds it already there and adds none.
EM_JS(void, karvelo_history_push, (), {
  if (!Module.karveloHistoryListens) {
    Module.karveloHistoryListens = true;
    window.addEventListener('popstate', function() {
      if (Module["_karvelo_web_history_popped"]) Module["_karvelo_web_history_popped"]();
    });
  }
  if (!(history.state && history.state.karvelo)) history.pushState({karvelo: "game"}, document.title);
});

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void karvelo_web_history_popped() {
  if (listening) listening->popped();
}

HistoryBack::HistoryBack(std::function<void()> pressBack) : pressBack_(std::move(pressBack)) {
  listening = this;
  karvelo_history_push();
}

HistoryBack::~HistoryBack() {
  // A newer instance may have taken the place since, and it must keep receiving backs.
  if (listening == this) listening = nullptr;
}

void HistoryBack::popped() {
  rearm_ = true;
  wentBack_ = true;
  if (pressBack_) pressBack_();
}

void HistoryBack::afterFrame(bool running) {
  // Once the game has stopped, rearm_ and wentBack_ keep their values, and no entry is pushed.
  if (!running) return;
  wentBack_ = false;
  if (!rearm_) return;
  rearm_ = false;
  karvelo_history_push();
}

}  // namespace engine::web
