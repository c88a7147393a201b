/*
 * Shows one status line through a single page element that each call reuses, and hides it when the
 * text is empty.
 */
#include "engine/web/page_notice.h"

#include <emscripten.h>

#include <string>

namespace engine::web {

namespace {

EM_JS(void, karvelo_page_notice, (const char* text), {
  var message = UTF8ToString(text);
  var notice = document.getElementById("karvelo-notice");
  if (!notice) {
    if (!message) return;
    notice = document.createElement("div");
    notice.id = "karvelo-notice";
    notice.setAttribute("role", "status");
    document.body.appendChild(notice);
  }
  notice.textContent = message;
  notice.hidden = !message;
});

}  // namespace

// The copy supplies the terminating zero the script reads up to; a string_view does not promise
// one.
void showPageNotice(std::string_view text) { karvelo_page_notice(std::string(text).c_str()); }

}  // namespace engine::web
