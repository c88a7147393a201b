/*
 * Starts scene 0 on a journalled store with a scripted clock, and rebuilds the store as it stood
 * after a given number of writes.
 */
#include "menu_game.h"

#include "app/session/game_session.h"
#include "content/scene/scene0.h"
#include "engine/core/registry_store.h"

namespace menutest {

// A write without a value erases its key; a count past the journal's end stops there.
Values JournalPrefs::replay(const Values& base, const std::vector<Write>& journal, std::size_t from, std::size_t count) {
  Values v = base;
  for (std::size_t i = from; i < from + count && i < journal.size(); ++i) {
    const Write& w = journal[i];
    if (w.value) v[w.key] = *w.value;
    else if (auto it = v.find(w.key); it != v.end()) v.erase(it);
  }
  return v;
}

MenuGame::MenuGame(Values store) : prefs_(std::move(store)), engine_({&prefs_, &app_, nullptr}) {
  session::registerGameClasses();
  // Class-wide values outlive a run, so they are reset before launch.
  engine::resetClassWideValues();
  app_.clock = 639158040000000000ULL;  // a fixed moment
  app_.online = false;
  engine_.setSceneBuilder([] { content::buildScene0(); });
  engine_.launch();
  frame();
}

UIManager& MenuGame::menu() { return *UIManager::instance.get(); }

void MenuGame::frame() {
  app_.advance(1.0 / 60);
  engine_.frame(1.0f / 60);
}

}  // namespace menutest
