/*
 * Builds one JSON object from the state the running game holds at the moment of the call. Game
 * objects are found by class and field name in the current engine's world; a failed lookup gives
 * an empty object, which the report turns into null, false or "none". The touch targets and
 * joystick come from the scene renderer, the save's state from the browser storage and the prefs
 * store. The text is appended in a fixed order, later members bringing their own leading comma,
 * and a game that is not running gets a short object with two members.
 */
#include "app/web/probe.h"

#include <cmath>
#include <cstdio>
#include <variant>

#include "app/runner/scene_lookup.h"
#include "engine/core/engine.h"
#include "platform/behaviour.h"
#include "platform/input.h"
#include "platform/registry.h"
#include "platform/scene.h"

namespace web {

namespace {

// An object held in a field of a class's live instance, found as scenario scripts find it
// (@Class.field): the instance the class names, else the first one the scene load made.
kv::Object objectField(std::string_view className, std::string_view field) {
  auto* e = engine::Engine::current();
  if (!e) return {};
  const scenario::SceneLookup lookup(e->world());
  scenario::MemberRef ref;
  ref.className = std::string(className);
  ref.member = std::string(field);
  kv::FieldValue value;
  std::string why;
  // The reason for a failed lookup is dropped: early in a start or between levels a missing
  // instance is an ordinary answer here.
  if (!lookup.field(ref, value, why)) return {};
  const auto* o = std::get_if<kv::Object>(&value);
  // A field holding some other type, such as a number, counts as no object.
  return o ? *o : kv::Object();
}

// Null without an engine. The instance is looked up on each call and not kept, because a relaunch
// makes a new engine with a new world.
kv::Behaviour* instanceOf(std::string_view className) {
  auto* e = engine::Engine::current();
  if (!e) return nullptr;
  std::string why;
  return scenario::SceneLookup(e->world()).instance(className, why);
}

std::string jsonText(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char code[8];
      std::snprintf(code, sizeof code, "\\u%04x", c);
      out += code;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string number(double v) {
  // JSON has no spelling for NaN or infinity, and one such value would make the whole text
  // unparsable.
  if (!std::isfinite(v)) return "null";
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", v);
  return text;
}

// The menu's screens, topmost last; "play" when the level is on.
std::string activeScreen() {
  const kv::Object player = objectField("GameManager", "player");
  kv::Behaviour* manager = instanceOf("UIManager");
  const kv::Object menu = manager ? manager->object() : kv::Object();
  // The menu is tested before the player, so a level still active behind an open menu is reported
  // as the menu.
  if (menu && menu.activeInHierarchy()) {
    std::string screen = "menu";
    // A later name overrides an earlier one: with Home and Store both active the answer is
    // "Store". With none of them active it stays "menu".
    for (const char* name : {"Home", "Levels", "Skins", "PowerUps", "Challenges", "Store", "Settings Panel"})
      if (menu.childNamed(name).activeInHierarchy()) screen = name;
    return screen;
  }
  if (player && player.activeInHierarchy()) return "play";
  return "none";
}

// Without a default case, a compiler that checks switches can point out a kind added to the enum
// but not named here.
const char* kindName(engine::bridge::TouchTarget::Kind kind) {
  switch (kind) {
    case engine::bridge::TouchTarget::Kind::Button: return "button";
    case engine::bridge::TouchTarget::Kind::Slider: return "slider";
    case engine::bridge::TouchTarget::Kind::Joystick: return "joystick";
    case engine::bridge::TouchTarget::Kind::AdClose: return "ad-close";
    case engine::bridge::TouchTarget::Kind::AdSkip: return "ad-skip";
    case engine::bridge::TouchTarget::Kind::Blocker: return "blocker";
  }
  return "?";
}

const char* storageName(engine::web::BrowserStorage::State s) {
  switch (s) {
    case engine::web::BrowserStorage::State::Loading: return "loading";
    case engine::web::BrowserStorage::State::Ready: return "ready";
    case engine::web::BrowserStorage::State::Unavailable: return "unavailable";
    case engine::web::BrowserStorage::State::Failing: return "failing";
  }
  return "?";
}

}  // namespace

std::string probeJson(WebGame& game, const std::vector<std::string>& keys) {
  std::string j = "{\"running\":" + std::string(game.running() ? "true" : "false");
  j += ",\"frames\":" + std::to_string(game.frames());
  // Past this point the session exists, since running() is false without one; the prefs loop below
  // relies on that.
  if (!game.running()) return j + "}";
  j += ",\"screen\":" + jsonText(activeScreen());
  const kv::Object player = objectField("GameManager", "player");
  if (player && player.activeInHierarchy()) {
    const kv::Vec3 p = player.position();
    j += ",\"player\":{\"x\":" + number(p.x) + ",\"y\":" + number(p.y) + ",\"z\":" + number(p.z) + "}";
    // the character takes the joystick once its level has begun (the camera has come to rest)
    kv::Behaviour* movement = (player ? player.behaviourNamed("MovementPlayer") : nullptr);
    // isMoving is read by name through the class registry, so this code needs no header of the
    // character's class.
    const kv::ClassInfo* cls = movement ? kv::findClass("MovementPlayer") : nullptr;
    const kv::FieldInfo* moving = cls ? cls->field("isMoving") : nullptr;
    const kv::FieldValue v = moving ? moving->get(*movement) : kv::FieldValue{};
    const auto* on = std::get_if<bool>(&v);
    // True only if the behaviour exists and is enabled, and the field was found, holds a bool and
    // is set. A break anywhere in that chain reads as false.
    j += ",\"steerable\":" + std::string(movement && movement->enabled() && on && *on ? "true" : "false");
  } else {
    j += ",\"player\":null";
  }
  // the on-screen joystick's values as the character reads them
  if (auto* scene = game.scene()) {
    // Only the first joystick is reported. Without one the "stick" member is left out, unlike
    // "player", which is then null.
    for (const auto& t : scene->targets()) {
      if (t.kind != engine::bridge::TouchTarget::Kind::Joystick) continue;
      const kv::Joystick stick{kv::Object(t.id)};
      j += ",\"stick\":{\"h\":" + number(stick.horizontal()) + ",\"v\":" + number(stick.vertical()) + "}";
      break;
    }
  }
  const kv::Object light = objectField("GUIevents", "light");
  j += ",\"light\":" + std::string(light && light.activeInHierarchy() ? "true" : "false");

  // what can be touched, from the reference canvas (y up) to the page's CSS pixels (y down)
  j += ",\"targets\":[";
  // If the scene, surface or renderer is absent the list stays empty, but the brackets are still
  // written.
  if (auto* scene = game.scene(); scene && game.surface() && game.renderer()) {
    const auto& s = *game.surface();
    // The UI scale takes reference units to drawable pixels, and these factors take those to CSS
    // pixels. With 400 CSS pixels over 800 drawable ones and a scale of 2, x = 100 becomes 100 * 2
    // * 0.5 = 100.
    const double toCssX = s.cssWidth() / s.drawableWidth(), toCssY = s.cssHeight() / s.drawableHeight();
    const double scale = game.renderer()->ui().scale();
    bool first = true;
    for (const auto& t : scene->targets()) {
      const kv::Object o(t.id);
      if (!first) j += ',';
      first = false;
      const double x = t.rect.x * scale * toCssX, w = t.rect.w * scale * toCssX;
      // The flip starts from the rectangle's top edge, y + h, because the page measures to the top
      // of a box. With a CSS height of 800 and a combined factor of 1, y = 100 and h = 50 give 800
      // - 150 = 650.
      const double h = t.rect.h * scale * toCssY, y = s.cssHeight() - (t.rect.y + t.rect.h) * scale * toCssY;
      j += "{\"name\":" + jsonText(o.name()) + ",\"parent\":" + jsonText(o.parent().name()) + ",\"kind\":\"" + kindName(t.kind) +
           "\",\"x\":" + number(x) + ",\"y\":" + number(y) + ",\"w\":" + number(w) + ",\"h\":" + number(h) + "}";
    }
  }
  j += "]";

  j += ",\"storage\":\"" + std::string(storageName(engine::web::BrowserStorage::state())) + "\"";
  j += ",\"memoryOnly\":" + std::string(game.saveInMemoryOnly() ? "true" : "false");
  j += ",\"copiesLanded\":" + std::to_string(engine::web::BrowserStorage::copiesLanded());
  j += ",\"copiesInFlight\":" + std::to_string(engine::web::BrowserStorage::copiesInFlight());
  j += ",\"unsaved\":" + std::string(game.save() && game.save()->unsaved() ? "true" : "false");
  j += ",\"prefs\":{";
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (i) j += ',';
    kv::PrefsStore& prefs = game.session()->prefs();
    // A key that was never stored gives null, which a caller can tell from a stored 0.
    j += jsonText(keys[i]) + ":" + (prefs.contains(keys[i]) ? std::to_string(prefs.loadInt(keys[i])) : "null");
  }
  j += "}";
  if (auto* sys = game.session()) {
    kv::AppServices& app = sys->app();
    j += ",\"online\":" + std::string(app.internetReachable() ? "true" : "false");
    const kv::OsKind os = app.os();
    j += ",\"os\":\"" +
         std::string(os == kv::OsKind::IOS       ? "ios"
                     : os == kv::OsKind::Android ? "android"
                     : os == kv::OsKind::Linux   ? "linux"
                                                 : "other") +
         "\"";
  }
  return j + "}";
}

}  // namespace web
