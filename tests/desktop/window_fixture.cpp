/*
 * Runs the whole desktop game inside a test and turns short test calls into the events, frames and
 * lookups the game itself works with. Input is only queued in SDL and takes effect when a later
 * turn of the loop pumps events; time moves by a fixed step per frame, not by the clock. UI
 * positions start on the reference canvas with y up and are scaled and flipped into window pixels
 * or mouse coordinates. Lookups that miss mark the test as failed and return a null, empty or -1
 * result, so the test body carries on.
 */
#include "window_fixture.h"

#include <SDL.h>

#include <cmath>
#include <vector>

#include "app/runner/scene_lookup.h"
#include "app/runner/script.h"
#include "app/runner/script_path.h"
#include "engine/bridge/ui_geometry.h"
#include "platform/camera.h"

namespace desktop_test {

namespace {
// Drops the height and stretches the rest back to length 1: (0.6, -0.8, 0) becomes (1, 0, 0), so a
// camera looking down still gives a full ground direction.
kv::Vec3 flat(kv::Vec3 v) { return kv::normalized(kv::Vec3{v.x, 0, v.z}); }
}  // namespace

void WindowTest::SetUp() {
  desktop::DesktopOptions options;
  options.width = kWidth;
  options.height = kHeight;
  options.scripted = true;
  options.silent = true;
  options.hidden = true;
  options.vsync = false;
  game_ = std::make_unique<desktop::Desktop>(options);
  const char* driver = SDL_getenv("SDL_VIDEODRIVER");
  // A fatal failure here leaves SetUp at once, before the session is started, and gtest then skips
  // the test body but still runs TearDown.
  ASSERT_TRUE(game_->ok()) << "no window with an OpenGL ES 3 context (SDL_VIDEODRIVER=" << (driver ? driver : "unset")
                           << "); the window's log lines above say why";
  game_->session().start(kDt);
  frames(1);
  ASSERT_EQ(game_->renderer().width(), kWidth);
  ASSERT_EQ(game_->renderer().height(), kHeight);
}

void WindowTest::TearDown() {
  // The game goes first, so that whatever it holds of SDL is released while SDL is still running.
  game_.reset();
  SDL_Quit();
}

void WindowTest::frames(int n) {
  for (int i = 0; i < n; ++i) {
    game_->pumpEvents();
    game_->frame(kDt);
    game_->draw(kDt);
  }
}

void WindowTest::wait(float seconds) {
  // Rounded, because a float division can land just under a whole number and truncation would lose
  // a frame. One second gives 20 undrawn frames, and the drawn one at the end adds another 0.05 s
  // of game time.
  for (int i = 0, n = static_cast<int>(std::lround(seconds / kDt)); i < n; ++i) {
    game_->pumpEvents();
    game_->frame(kDt);
  }
  frames(1);
}

void WindowTest::playLevel(int level) {
  const kv::ClassInfo* menu = kv::findClass("UIManager");
  const kv::OperationInfo* play = menu ? menu->operation("PlayLevel") : nullptr;
  kv::Behaviour* b = live("UIManager");
  // The assertion returns from this method only; the calling test goes on unless it checks for a
  // fatal failure itself.
  ASSERT_TRUE(play && b) << "no menu to start level " << level << " from";
  play->call(*b, static_cast<std::int64_t>(level));
  settleCamera();
}

void WindowTest::settleCamera() {
  // Far from any real camera position, so the first comparison cannot pass for a camera at rest.
  kv::Vec3 last{1e9f, 1e9f, 1e9f};
  // Gives up after about 120 frames, six seconds of game time, without failing the test if the
  // camera is still moving.
  for (int i = 0; i < static_cast<int>(6 / kDt); ++i) {
    game_->pumpEvents();
    game_->frame(kDt);
    const kv::Camera cam = kv::Camera::main();
    // Without a main camera the position reads as the origin, so two such frames in a row also
    // count as rest.
    const kv::Vec3 now = cam ? cam.object().position() : kv::Vec3{};
    // Less than 0.0001 units in a 0.05 s frame, or 0.002 units a second. Only the position is
    // compared; a camera turning on the spot counts as resting.
    if (kv::length(now - last) < 1e-4f) break;
    last = now;
  }
  // two: the renderer takes the level's light from the frame it drew before
  frames(2);
}

void WindowTest::relaunch() {
  game_->session().relaunch(kDt);
  frames(1);
}

void WindowTest::store(std::string_view key, int value) { game_->session().prefs().storeInt(key, value); }

// The failure recorded here does not stop the test, so callers must check for null before using
// the result.
kv::Behaviour* WindowTest::live(std::string_view className) {
  std::string why;
  kv::Behaviour* b = scenario::SceneLookup(game_->session().engine().world()).instance(className, why);
  if (!b) ADD_FAILURE() << why;
  return b;
}

kv::Object WindowTest::at(std::string_view path) {
  std::vector<scenario::Token> words;
  std::string why;
  scenario::Path parsed;
  // The order matters: the word count is checked before words[0] is read, so an empty path is
  // refused instead of indexing an empty list.
  if (!scenario::tokenize(path, words, why) || words.size() != 1 || !scenario::parsePath(words[0], parsed, why)) {
    ADD_FAILURE() << "bad path " << path << ": " << why;
    return {};
  }
  const scenario::SceneLookup::Found found = scenario::SceneLookup(game_->session().engine().world()).resolve(parsed);
  if (!found) ADD_FAILURE() << path << ": " << found.why;
  return found.object;
}

std::int64_t WindowTest::intField(std::string_view className, std::string_view field) {
  kv::Behaviour* b = live(className);
  const kv::ClassInfo* cls = kv::findClass(className);
  const kv::FieldInfo* f = cls ? cls->field(field) : nullptr;
  if (!b || !f) {
    ADD_FAILURE() << "no field " << className << "." << field;
    // The test is already marked as failed here, which tells this -1 from a field that really
    // holds -1.
    return -1;
  }
  const kv::FieldValue v = f->get(*b);
  const auto* i = std::get_if<std::int64_t>(&v);
  if (!i) ADD_FAILURE() << className << "." << field << " is not a whole number";
  return i ? *i : -1;
}

void WindowTest::call(std::string_view className, std::string_view operation) {
  kv::Behaviour* b = live(className);
  const kv::ClassInfo* cls = kv::findClass(className);
  const kv::OperationInfo* op = cls ? cls->operation(operation) : nullptr;
  if (!b || !op) {
    ADD_FAILURE() << "no operation " << className << "." << operation;
    return;
  }
  op->call(*b, {});
}

Picture WindowTest::picture() {
  Picture p;
  game_->renderer().readPixels(p.rgba, &p.width, &p.height);
  return p;
}

float WindowTest::uiScale() { return game_->renderer().ui().scale(); }

engine::bridge::ScreenRect WindowTest::referenceRect(kv::Object ui) {
  const engine::bridge::ScreenRect r =
      engine::bridge::uiRectOf(game_->session().engine().world(), ui.id(), game_->scene().canvas());
  if (r.w <= 0) ADD_FAILURE() << ui.name() << " is not on the UI canvas";
  return r;
}

PixelRect WindowTest::onScreen(kv::Object ui) {
  const engine::bridge::ScreenRect r = referenceRect(ui);
  const float s = uiScale();
  // The canvas measures y upwards from the bottom, pixels downwards from the top, so the
  // rectangle's upper edge is taken from the height. At a scale of 2/3 in a 720 pixel window, y
  // 900 and h 90 give 720 - 660 = 60.
  const float top = static_cast<float>(game_->renderer().height()) - (r.y + r.h) * s;
  return {static_cast<int>(std::lround(r.x * s)), static_cast<int>(std::lround(top)), static_cast<int>(std::lround(r.w * s)),
          static_cast<int>(std::lround(r.h * s))};
}

bool WindowTest::onScreen(kv::Vec3 world, float* x, float* y) {
  const kv::Camera cam = kv::Camera::main();
  if (!cam) {
    ADD_FAILURE() << "no main camera";
    return false;
  }
  engine::render::CameraView view;
  // Takes the camera's pose as it is now, which matches the last picture as long as no game frame
  // has run since.
  view.position = cam.object().position();
  view.rotation = cam.object().rotation();
  view.fovDegrees = cam.fieldOfView();
  return engine::render::Renderer::project(view, game_->renderer().width(), game_->renderer().height(), world, x, y);
}

kv::Vec3 WindowTest::cameraRight() { return flat(kv::Camera::main().right()); }
kv::Vec3 WindowTest::cameraForward() { return flat(kv::Camera::main().forward()); }

void WindowTest::mouse(std::uint32_t sdlEventType, float x, float y) {
  SDL_Window* w = game_->window().sdlWindow();
  int ww = 0, wh = 0;
  SDL_GetWindowSize(w, &ww, &wh);
  const float s = uiScale();
  const float dw = static_cast<float>(game_->window().drawableWidth()), dh = static_cast<float>(game_->window().drawableHeight());
  // SDL places the mouse in window units, which differ from drawable pixels on high-density
  // displays, hence the ww / dw factor. With both at 1280x720 and a scale of 2/3, the canvas point
  // (960, 270) becomes (640, 540).
  const int sx = static_cast<int>(std::lround(x * s * static_cast<float>(ww) / dw));
  const int sy = static_cast<int>(std::lround((dh - y * s) * static_cast<float>(wh) / dh));
  SDL_Event e{};
  e.type = sdlEventType;
  if (sdlEventType == SDL_MOUSEMOTION) {
    e.motion.windowID = SDL_GetWindowID(w);
    e.motion.which = 0;
    // Every motion reports the left button as held, so moves between a press and a release read as
    // a drag.
    e.motion.state = SDL_BUTTON_LMASK;
    e.motion.x = sx;
    e.motion.y = sy;
  } else {
    e.button.windowID = SDL_GetWindowID(w);
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = sdlEventType == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = sx;
    e.button.y = sy;
  }
  // SDL returns 1 for a queued event, 0 for one a filter dropped and a negative number on error.
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

void WindowTest::click(kv::Object ui) {
  const engine::bridge::ScreenRect r = referenceRect(ui);
  // Press and release are both queued before the single turn below, so the game hears the two in
  // one pump.
  mouse(SDL_MOUSEBUTTONDOWN, r.x + r.w / 2, r.y + r.h / 2);
  mouse(SDL_MOUSEBUTTONUP, r.x + r.w / 2, r.y + r.h / 2);
  frames(1);
}

void WindowTest::key(std::uint32_t sdlEventType, int sdlKey) {
  SDL_Event e{};
  e.type = sdlEventType;
  e.key.windowID = SDL_GetWindowID(game_->window().sdlWindow());
  e.key.state = sdlEventType == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  // Only the key symbol is set; the scancode stays zero, and a pushed event does not change SDL's
  // own keyboard state.
  e.key.keysym.sym = sdlKey;
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

}  // namespace desktop_test
