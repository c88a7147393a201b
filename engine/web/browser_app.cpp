#include "engine/web/browser_app.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "engine/core/engine.h"
#include "engine/web/user_agent.h"
#include "engine/web/web_links.h"

namespace engine::web {

namespace {

// The state the page's own events last reported; navigator.onLine to begin with.
EM_JS(int, karvelo_online, (), {
  if (Module.karveloOnline === undefined) {
    Module.karveloOnline = navigator.onLine !== false;
    window.addEventListener("online", function() { Module.karveloOnline = true; });
    window.addEventListener("offline", function() { Module.karveloOnline = false; });
  }
  return Module.karveloOnline ? 1 : 0;
});

// A new tab that cannot reach back into the game's page. With noopener the browser hands back
// no window even for a tab it opened, so only a refusal that throws counts as a failure.
EM_JS(int, karvelo_open_tab, (const char* url), {
  try {
    window.open(UTF8ToString(url), "_blank", "noopener");
    return 1;
  } catch (e) {
    return 0;
  }
});

EM_JS(char*, karvelo_user_agent, (), {
  var ua = navigator.userAgent || "";
  var size = lengthBytesUTF8(ua) + 1;
  var text = _malloc(size);
  stringToUTF8(ua, text, size);
  return text;
});

EM_JS(int, karvelo_touch_points, (), { return navigator.maxTouchPoints || 0; });

}  // namespace

BrowserApp::BrowserApp(LogBook& log) : log_(log) {
  char* ua = karvelo_user_agent();
  os_ = osFromUserAgent(ua ? ua : "", karvelo_touch_points());
  std::free(ua);
  karvelo_online();  // starts listening now, so a change before the first ask is not missed
}

bool BrowserApp::internetReachable() const { return karvelo_online() != 0; }

void BrowserApp::openUrl(std::string_view url) {
  if (!isWebLink(url)) {
    log_.add("could not open " + std::string(url) + " (not a web address)");
    return;
  }
  const std::string text(url);
  if (!karvelo_open_tab(text.c_str())) log_.add("could not open " + text);
}

void BrowserApp::quit() {
  if (auto* e = Engine::current()) e->requestQuit();
}

}  // namespace engine::web
