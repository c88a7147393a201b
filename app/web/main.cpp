// karvelo in the browser: the page (index.html) loads this once its data is in, and the game
// runs on the browser's frames until the page goes.
#include <emscripten.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/web/probe.h"
#include "app/web/web_game.h"

namespace {

web::WebGame* theGame = nullptr;

// Module.karveloProbe(keys): see app/web/probe.h.
EM_JS(void, karvelo_define_probe, (), {
  Module.karveloProbe = function(keys) {
    var list = (keys || []).map(String).join("\n");
    return JSON.parse(Module.ccall("karvelo_probe", "string", ["string"], [list]));
  };
});

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* karvelo_probe(const char* keyList) {
  static std::string json;
  std::vector<std::string> keys;
  std::istringstream in(keyList ? keyList : "");
  for (std::string key; std::getline(in, key);)
    if (!key.empty()) keys.push_back(key);
  json = theGame ? web::probeJson(*theGame, keys) : std::string("{\"running\":false,\"frames\":0}");
  return json.c_str();
}

int main() {
  static web::WebGame game;  // lives as long as the page
  theGame = &game;
  karvelo_define_probe();
  game.launch();
  return 0;
}
