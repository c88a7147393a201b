/*
 * Quits the app on a frame where Escape is reported down.
 */
#include "flow/Quit.h"

#include "platform/app.h"
#include "platform/input.h"

void Quit::describe(kv::ClassBuilder<Quit>&) {}

void Quit::onFrame() {
  if (kv::input::keyDown(kv::Key::Escape)) kv::app().quit();
}
