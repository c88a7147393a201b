/*
 * Turns the browser's visibility, pagehide and pageshow events into the three hooks. Visibility
 * changes carry the object as callback data, while the other two enter through exported C
 * functions that find it in `watching`, so the object built last receives them.
 */
#include "engine/web/page_visibility.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <utility>

namespace engine::web {

namespace {

PageVisibility* watching = nullptr;

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* data) {
  static_cast<PageVisibility*>(data)->changed(e->hidden != 0);
  return EM_FALSE;
}

// The window listeners are added once per module and stay for good, so the functions they call
// must check `watching` after the object is gone.
EM_JS(void, karvelo_watch_pagehide, (), {
  if (Module.karveloWatchesPagehide) return;
  Module.karveloWatchesPagehide = true;
  window.addEventListener("pagehide", function() { Module["_karvelo_web_page_leaving"](); });
  // back from the back-forward cache: the page is shown again without a visibility change
  window.addEventListener("pageshow", function(e) { if (e.persisted) Module["_karvelo_web_page_shown"](); });
});

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void karvelo_web_page_leaving() {
  if (watching) watching->leaving();
}

extern "C" EMSCRIPTEN_KEEPALIVE void karvelo_web_page_shown() {
  if (watching) watching->changed(false);
}

PageVisibility::PageVisibility(VisibilityHooks hooks) : hooks_(std::move(hooks)) {
  watching = this;
  EmscriptenVisibilityChangeEvent now;
  // Reads the starting state without calling a hook: a page opened in a hidden tab starts as
  // hidden, and its first hook is `shown`.
  if (emscripten_get_visibility_status(&now) == EMSCRIPTEN_RESULT_SUCCESS) hidden_ = now.hidden != 0;
  emscripten_set_visibilitychange_callback(this, EM_FALSE, onVisibility);
  karvelo_watch_pagehide();
}

PageVisibility::~PageVisibility() {
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
  if (watching == this) watching = nullptr;
}

void PageVisibility::changed(bool hidden) {
  // Two events may report the same state, such as pageshow beside a visibility change; only a real
  // change reaches a hook.
  if (hidden == hidden_) return;
  hidden_ = hidden;
  const auto& hook = hidden ? hooks_.hidden : hooks_.shown;
  if (hook) hook();
}

void PageVisibility::leaving() {
  if (hooks_.leaving) hooks_.leaving();
}

}  // namespace engine::web
