// A minimised window is a phone's app in the background: the pause hook runs once, no frame
// runs and no time passes until the window is back, and then the game goes on.
#include <SDL.h>

#include "engine/core/engine.h"
#include "window_fixture.h"

namespace desktop_test {
namespace {

class Background : public WindowTest {
 protected:
  void windowEvent(SDL_WindowEventID what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(game().window().sdlWindow());
    e.window.event = static_cast<Uint8>(what);
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  double gameClock() { return game().session().engine().unscaledNow(); }
};

TEST_F(Background, AMinimisedWindowPausesAndRunsNoFrameUntilItIsBack) {
  playLevel(1);
  store("Restart", 0);  // the play-mode record's pause hook erases it
  windowEvent(SDL_WINDOWEVENT_MINIMIZED);
  frames(1);
  EXPECT_TRUE(game().away());
  EXPECT_FALSE(game().session().prefs().contains("Restart")) << "the pause hook did not run";

  const double before = gameClock();
  frames(30);
  EXPECT_EQ(gameClock(), before) << "frames ran while the window was minimised";

  windowEvent(SDL_WINDOWEVENT_RESTORED);
  frames(30);
  EXPECT_FALSE(game().away());
  EXPECT_GT(gameClock(), before + 0.25) << "the game did not go on once the window was back";
}

}  // namespace
}  // namespace desktop_test
