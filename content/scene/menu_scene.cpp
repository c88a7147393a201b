// The menu part of scene 0: the menu controller with every screen it reads and writes, laid
// out for a phone held landscape (reference canvas 1920 x 1080, y up, offsets from the
// anchor), and the backdrop `Dungeon` with the menu's characters and its camera.
//
// Screens: a top bar that stays (settings, coins), the home screen, the level grid (the
// first ten levels, then one row per level page), the skin shop, the power-up shop, the
// challenges with the totals, the store with the grants, the settings panel and the
// message panels. Moving between screens and closing a message is scene wiring, not game
// logic: those buttons switch objects on and off directly.
#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "content/scene/character_clips.h"
#include "content/scene/characters.h"
#include "content/scene/scene0.h"
#include "content/scene/settings.h"
#include "flow/Quit.h"
#include "menu/ShopTables.h"
#include "menu/UIManager.h"
#include "platform/animation.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "play/GameManager.h"

namespace content {

namespace {

// ---- looks ----
constexpr kv::Colour kScreen{0.05f, 0.06f, 0.09f, 0.86f};
constexpr kv::Colour kPanel{0.08f, 0.09f, 0.13f, 0.94f};
constexpr kv::Colour kStrip{0.08f, 0.09f, 0.13f, 0.6f};
constexpr kv::Colour kCard{0.13f, 0.15f, 0.21f, 0.95f};
constexpr kv::Colour kAccent{0.25f, 0.55f, 0.95f, 1};
constexpr kv::Colour kGold{1.0f, 0.85f, 0.35f, 1};
constexpr kv::Colour kGreen{0.35f, 0.85f, 0.45f, 1};
constexpr kv::Colour kMuted{0.7f, 0.72f, 0.8f, 1};
constexpr kv::Colour kLockTint{0.03f, 0.03f, 0.05f, 0.85f};

// The level grid holds 50 levels: the first row is always shown, each further row is one
// level page that opens with progress.
constexpr int kLevelSlots = 50;
// The three grid constants move together: one first row plus kLevelPages rows of kLevelsPerRow
// buttons must give kLevelSlots, here (1 + 4) * 10 = 50. The row of a level is its index divided
// by kLevelsPerRow, so raising the slots to 60 without a fifth page would make level index 50 ask
// for row 5, past the end of the row list.
constexpr int kLevelsPerRow = 10;
constexpr int kLevelPages = 4;

constexpr int kSkinCount = static_cast<int>(menu::kSkinOffers.size());

// Pictures of the power-up panels, by panel index; everything else about them is the shop table's.
constexpr std::array<const char*, menu::kPowerUpOffers.size()> kPowerUpPictures{"light", "wall", "shield", "snail", "eye"};

// ---- building blocks ----

kv::Object element(const std::string& name, kv::Object parent, float ax, float ay, float ox, float oy, float w, float h) {
  const kv::Object o = kv::createObject(name, parent);
  o.add<kv::UiRect>().set(ax, ay, ox, oy, w, h);
  return o;
}

// The colour goes on the rect and not on an Image, which leaves the object free to take a picture
// later. The back button and the gear use this: an icon over a coloured plate on one object.
kv::Object panel(const std::string& name, kv::Object parent, float ax, float ay, float ox, float oy, float w, float h,
                 kv::Colour colour) {
  const kv::Object o = element(name, parent, ax, ay, ox, oy, w, h);
  o.get<kv::UiRect>().setBackground(colour);
  return o;
}

kv::Text text(kv::Object o, const std::string& content, float size, kv::Colour colour = kv::Colour::white()) {
  const kv::Text t = o.add<kv::Text>();
  t.setText(content);
  t.setSize(size);
  t.setColour(colour);
  return t;
}

// The text goes on a child stretched over the parent, so each call adds one child. Where children
// are reached by position, call this after those children have been made, or their positions shift
// by one.
kv::Text label(kv::Object parent, const std::string& content, float size, kv::Colour colour = kv::Colour::white()) {
  const kv::Object o = kv::createObject("Label", parent);
  o.add<kv::UiRect>().setStretch();
  return text(o, content, size, colour);
}

kv::Object picture(kv::Object o, const std::string& name, kv::Colour tint = kv::Colour::white()) {
  const kv::Image i = o.add<kv::Image>();
  i.setPicture(name);
  i.setColour(tint);
  return o;
}

kv::Object button(const std::string& name, kv::Object parent, float ax, float ay, float ox, float oy, float w, float h,
                  kv::Colour colour) {
  const kv::Object o = panel(name, parent, ax, ay, ox, oy, w, h, colour);
  o.add<kv::Button>();
  return o;
}

// The behaviour and the operation are given as strings, so the compiler can't catch a misspelt or
// renamed operation. Rename one in the menu controller and the strings passed here must change
// with it.
kv::Binding menuCall(const Scene0& s, std::string operation) { return kv::Binding{s.menu, "UIManager", std::move(operation)}; }

// The level is the zero-based index, fixed when the button is built: the button that reads 1 sends
// 0.
kv::Binding levelCall(const Scene0& s, int level) {
  kv::Binding b{s.menu, "UIManager", "PlayLevel"};
  b.arg = kv::Binding::Arg::Int;
  b.intArg = level;
  return b;
}

// Sends the value of the slider's change event in place of a fixed argument, so one binding serves
// every position of the slider.
kv::Binding volumeChange(const Scene0& s, std::string operation) {
  kv::Binding b{s.menu, "UIManager", std::move(operation)};
  b.arg = kv::Binding::Arg::EventValue;
  return b;
}

// A labelled button that calls a menu operation.
kv::Object action(const Scene0& s, const std::string& name, kv::Object parent, float ax, float ay, float ox, float oy,
                  float w, float h, const std::string& caption, const std::string& operation, kv::Colour colour = kAccent) {
  const kv::Object o = button(name, parent, ax, ay, ox, oy, w, h, colour);
  o.get<kv::Button>().bind(menuCall(s, operation));
  // The caption scales with the button's height up to a cap of 44: a height of 80 gives 32, 90
  // gives 36, and from 110 upwards it stays at 44.
  label(o, caption, std::min(44.0f, h * 0.4f));
  return o;
}

// Scene wiring: this button shows one object and hides another.
void switches(kv::Object control, kv::Object hide, kv::Object show) {
  // The handles are copied into the callback, so both objects must already exist when this is
  // called; a handle assigned later is not picked up. One side may be deliberately empty, as
  // closes and the gear button do, so this relies on setActive accepting an empty handle. The
  // callback works beside an operation bound to the same button, which lets one press both store
  // something and change the screen.
  control.get<kv::Button>().onClick([hide, show] {
    hide.setActive(false);
    show.setActive(true);
  });
}

void closes(kv::Object control, kv::Object what) { switches(control, what, kv::Object()); }

kv::Object backButton(kv::Object screen, kv::Object home) {
  const kv::Object back = picture(button("Back", screen, 0, 1, 90, -70, 120, 120, kCard), "arrow-left");
  switches(back, screen, home);
  return back;
}

kv::Object screen(const std::string& name, kv::Object parent, const std::string& title) {
  // The screen stops short of the top bar. Centred 70 below the middle and 940 high, it runs from
  // -540, the bottom edge of the 1080 canvas, up to 400, which leaves 140 free at the top. The
  // gear and the coin counter sit in that band and stay in reach while a screen is open.
  const kv::Object o = panel(name, parent, 0.5f, 0.5f, 0, -70, 1920, 940, kScreen);
  label(element("Title", o, 0.5f, 1, 0, -70, 1200, 110), title, 72, kGold);
  o.setActive(false);
  return o;
}

// A message panel: its first text label carries the message, and OK closes it.
kv::Object message(const std::string& name, kv::Object parent, const std::string& content) {
  const kv::Object shade = panel(name, parent, 0.5f, 0.5f, 0, 0, 1920, 1080, {0, 0, 0, 0.55f});
  const kv::Object card = panel("Card", shade, 0.5f, 0.5f, 0, 0, 900, 460, kPanel);
  label(element("Message", card, 0.5f, 0.5f, 0, 60, 800, 240), content, 52);
  const kv::Object ok = button("OK", card, 0.5f, 0, 0, 90, 260, 110, kAccent);
  label(ok, "OK", 48);
  // Closing hides the full-canvas shade, and the card goes with it as its child. Hiding the card
  // alone would leave the darkened cover over the menu.
  closes(ok, shade);
  shade.setActive(false);
  return shade;
}

kv::Slider volumeSlider(const Scene0& s, const std::string& name, kv::Object parent, float oy, const std::string& icon,
                        const std::string& operation) {
  const kv::Object row = element(name, parent, 0.5f, 1, 0, oy, 720, 100);
  picture(element("Icon", row, 0, 0.5f, 50, 0, 80, 80), icon);
  const kv::Object bar = element("Slider", row, 0, 0.5f, 420, 0, 560, 50);
  const kv::Slider slider = bar.add<kv::Slider>();
  slider.setRange(-80, 0);  // decibels, as the mixers take them
  // The start value is set before the binding is attached and without a notification, so building
  // the slider does not call the volume operation while the menu is still being put together.
  slider.setValueWithoutNotify(0);
  slider.bind(volumeChange(s, operation));
  return slider;
}

// ---- screens ----

struct MenuParts {
  // Handles to the screens, filled by buildMenu before the builders below run. The builders put
  // each screen's contents in and wire the buttons that lead from one to another.
  kv::Object home, levels, skinShop, powerUpShop, challenges, store, settings;
};

void buildTopBar(const Scene0& s, MenuParts& p, UIManager& m) {
  const kv::Object gear = picture(button("Settings", s.menu, 0, 1, 90, -70, 110, 110, kStrip), "settings");
  // Nothing is hidden here: settings opens over whichever screen is showing, and closing it
  // reveals that screen again without having to remember which one it was.
  switches(gear, kv::Object(), p.settings);
  const kv::Object coins = panel("Coins", s.menu, 1, 1, -200, -70, 340, 100, kStrip);
  picture(element("Icon", coins, 0, 0.5f, 55, 0, 70, 70), "coin", kGold);
  m.CoinText = text(element("Amount", coins, 0, 0.5f, 200, 0, 220, 80), "0", 48, kGold);
}

void buildHome(Scene0& s, MenuParts& p, UIManager& m) {
  const kv::Object home = p.home;
  label(element("Title", home, 0.5f, 1, 0, -190, 1000, 150), "KARVELO", 128, kGold);
  label(element("Tagline", home, 0.5f, 1, 0, -300, 1000, 60), "Remember the way. The light never lasts.", 36, kMuted);

  const kv::Object play = button("Play", home, 0.5f, 0, 0, 330, 460, 150, kGreen);
  label(play, "PLAY", 72);
  switches(play, home, p.levels);

  const std::array<std::pair<const char*, kv::Object>, 4> tabs{{
      {"SKINS", p.skinShop}, {"POWER-UPS", p.powerUpShop}, {"CHALLENGES", p.challenges}, {"STORE", p.store}}};
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    const kv::Object tab = button(tabs[i].first, home, 0.5f, 0, (static_cast<float>(i) - 1.5f) * 300, 150, 270, 120, kCard);
    label(tab, tabs[i].first, 38);
    switches(tab, home, tabs[i].second);
  }

  // The timed reward: child 0 is the ready marker, the picture turns to "no ads" once ads are removed.
  const kv::Object reward = picture(element("Reward", home, 0, 0.5f, 180, 80, 220, 220), "reward", kGold);
  // This marker must be created before the caption below, because creation order decides which of
  // them is child 0.
  const kv::Object marker = panel("Ready", reward, 1, 1, -20, -20, 60, 60, kGreen);
  label(marker, "!", 44);
  marker.setActive(false);
  label(element("Caption", reward, 0.5f, 0, 0, -40, 260, 60), "FREE 10 LC", 34, kGold);
  m.ClickButton = reward.add<kv::Button>();
  m.ClickButton.bind(menuCall(s, "RewardClick"));
  // Both scene slots hold the same object, since it carries the button and the picture together.
  // Splitting them into two objects would mean setting these two slots separately.
  s.menuRewardButton = reward;
  s.menuRewardImage = reward;

  const std::array<std::pair<const char*, const char*>, 3> links{{
      {"in", "OpenLinkedIn"}, {"f", "OpenFB"}, {"IG", "OpenInstagram"}}};
  for (std::size_t i = 0; i < links.size(); ++i)
    action(s, links[i].second, home, 1, 0.5f, -90, 210 - static_cast<float>(i) * 130, 110, 110, links[i].first,
           links[i].second, kCard);
}

// Builds the rows first and then the buttons into them, so a page that is switched on shows its
// ten levels at once. A level count of zero leaves the rows empty and adds no buttons.
void buildLevels(const Scene0& s, MenuParts& p, UIManager& m, int levelCount) {
  const kv::Object grid = element("Grid", p.levels, 0.5f, 0.5f, 0, -40, 1500, 650);
  std::vector<kv::Object> rows;
  // The first row is kept out of Swipes, so that list starts with the second row: Swipes[0] is
  // "Page 2", holding levels 11 to 20.
  rows.push_back(element("First Levels", grid, 0.5f, 1, 0, -65, 1500, 130));
  for (int k = 0; k < kLevelPages; ++k) {
    // Rows are 130 high and placed by their centres: the first at -65, the pages at -195, -325,
    // -455 and -585. The last one ends at -650, exactly the height of the grid, so another page
    // needs a taller grid.
    const float y = -65 - 130.0f * static_cast<float>(k + 1);
    const kv::Object page = element("Page " + std::to_string(k + 2), grid, 0.5f, 1, 0, y, 1500, 130);
    page.setActive(false);
    rows.push_back(page);
    m.Swipes.push_back(page);
  }
  // Extra levels are not an error: they are logged and get no button, while the first 50 are built
  // as usual.
  if (levelCount > kLevelSlots)
    kv::log("menu: " + std::to_string(levelCount) + " levels, the level grid has buttons for the first " +
            std::to_string(kLevelSlots));
  for (int i = 0; i < std::min(levelCount, kLevelSlots); ++i) {
    const kv::Object row = rows[static_cast<std::size_t>(i / kLevelsPerRow)];
    // Columns are centred on the row: column 0 lies at -4.5 * 150 = -675 and column 9 at 675.
    // Level index 10 divides to row 1 with remainder 0, so it starts the second row.
    const float x = (static_cast<float>(i % kLevelsPerRow) - 4.5f) * 150;
    const kv::Object b = button("Level " + std::to_string(i + 1), row, 0.5f, 0.5f, x, 0, 130, 110, kCard);
    text(element("Number", b, 0.5f, 0.5f, 0, 0, 130, 110), std::to_string(i + 1), 48);  // child 0
    const kv::Object lock = element("Lock", b, 0.5f, 0.5f, 0, 0, 130, 110);  // child 1
    lock.get<kv::UiRect>().setBackground(kLockTint);
    picture(element("Icon", lock, 0.5f, 0.5f, 0, 0, 70, 70), "lock", kMuted);
    const kv::Button level = b.get<kv::Button>();
    level.bind(levelCall(s, i));
    // A freshly built grid has just the first level open. The button's state and the lock cover
    // are two separate things and must agree: a level is playable when the button is interactable
    // and child 1 is hidden.
    level.setInteractable(i == 0);
    b.child(1).setActive(i != 0);
    // Buttons are added in level order, so the position in this list is the level index that the
    // button sends.
    m.levelsLOLO.push_back(level);
  }
  backButton(p.levels, p.home);
}

// Takes the shop picture's tint from the material on the play template, so a skin recoloured there
// changes here too. It expects the mesh on the first child of "Body". With no game record, fewer
// templates than offers, or no renderer on that child, it falls back to the muted grey.
kv::Colour skinColour(const GameManager* record, int i) {
  if (!record || i >= static_cast<int>(record->Skins.size())) return kMuted;
  const kv::Object body = record->Skins[static_cast<std::size_t>(i)].childNamed("Body").child(0);
  const kv::MeshRenderer look = body.get<kv::MeshRenderer>();
  return look ? look.material().colour : kMuted;
}

void buildSkinShop(const Scene0& s, MenuParts& p, UIManager& m, const GameManager* record) {
  for (int i = 0; i < kSkinCount; ++i) {
    const menu::SkinOffer& offer = menu::kSkinOffers[static_cast<std::size_t>(i)];
    const int row = i < 7 ? 0 : 1;
    const int column = row == 0 ? i : i - 7;
    // The upper row is centred for seven entries, from -750 to 750, and the lower one for six:
    // index 7 lies at -625 and index 12 at 625. A fourteenth skin would go on to the right at 875
    // and leave the lower row off centre.
    const float x = (static_cast<float>(column) - (row == 0 ? 3.0f : 2.5f)) * 250;
    const float y = 160 - 360.0f * static_cast<float>(row);
    const kv::Object entry = button("Skin " + std::to_string(i), p.skinShop, 0.5f, 0.5f, x, y, 230, 340, kCard);
    const kv::Button select = entry.get<kv::Button>();
    select.bind(menuCall(s, offer.selectOperation));
    select.setInteractable(i == 0);
    // Skin 0 is owned from the start and has no buy control, so its children sit one position
    // lower: its "Select" marker is child 0, while on the other skins it is child 1. Code that
    // reaches the marker by position has to allow for this.
    if (i > 0) {  // child 0: the buy control, gone once the skin is owned
      const kv::Object buy = button("Buy", entry, 0.5f, 0, 0, 50, 200, 80, kGreen);
      buy.get<kv::Button>().bind(menuCall(s, offer.buyOperation));
      label(buy, menu::coinsLabel(offer.cost), 34);
    }
    const kv::Object marker = picture(element("Select", entry, 1, 1, -30, -30, 56, 56), "check", kGreen);
    marker.setActive(i == 0);
    picture(element("Picture", entry, 0.5f, 0.5f, 0, 40, 150, 150), "skin", skinColour(record, i));
    text(element("Name", entry, 0.5f, 1, 0, -40, 220, 60), offer.name, 28);
    m.skins.push_back(entry);
  }
  // Leaving the shop writes the wallet the buys have spent.
  const kv::Object back = backButton(p.skinShop, p.home);
  // This is added to the screen switch that backButton has already attached, so one press does
  // both.
  back.get<kv::Button>().bind(menuCall(s, "SaveCoinsShop"));
}

// Where the shop's children of a power-up panel sit and how they read, by the table's index.
struct PanelPlace {
  // Which fields count depends on the kind of child. A button ignores size, because action works
  // out its own caption size, and a slider or the cover ignores both content and size; the zeros
  // and empty texts below fill those unused places.
  float ax, ay, ox, oy, w, h;
  const char* content;  // first text
  float size;
  kv::Colour colour;
};
// Entries are looked up by the child's index in the shop table, so their order must follow those
// indices. Too many entries fail to compile, but too few are silently filled with zeros, giving a
// child of no size and a null content pointer.
constexpr std::array<PanelPlace, menu::kPowerUpPanelChildren.size()> kPanelPlaces{{
    {0.5f, 0, 0, 180, 280, 80, "UPGRADE +1 SEC", 0, kAccent},
    {0.5f, 0, 0, 250, 280, 50, "0 LC", 34, kGold},
    {0.5f, 0, 0, 305, 260, 30, "", 0, kGold},
    {1, 1, -50, -50, 80, 44, "LOW", 26, {0.85f, 0.3f, 0.25f, 1}},
    {0.5f, 0, 0, 370, 280, 60, "5 SEC", 40, kv::Colour::white()},
    {0.5f, 0, 0, 440, 280, 70, "0", 56, kGold},
    {0.5f, 0, 0, 250, 330, 500, "", 0, kLockTint},
}};

// A shop panel: first the children the shop writes, in the table's order (the lock cover only
// on the panels that open later), then the buy control, title and icon.
kv::Object powerUpPanel(const Scene0& s, kv::Object parent, int index) {
  const menu::PowerUpOffer& offer = menu::kPowerUpOffers[static_cast<std::size_t>(index)];
  // opensAt is a zero-based level index, and 0 means open from the start. The hint on the cover
  // adds one to match the level buttons: an opensAt of 9 would read "OPENS AT LEVEL 10".
  const bool locked = offer.opensAt > 0;
  const kv::Object o = panel(offer.title, parent, 0.5f, 0.5f, (static_cast<float>(index) - 2) * 360, -40, 330, 680, kCard);
  picture(o, "square", {0.18f, 0.2f, 0.28f, 1}).get<kv::Image>().setEnabled(!locked);

  for (const menu::PanelChild& c : menu::kPowerUpPanelChildren) {
    const PanelPlace& at = kPanelPlaces[static_cast<std::size_t>(c.index)];
    switch (c.kind) {
      case menu::PanelChildKind::Button:
        action(s, c.name, o, at.ax, at.ay, at.ox, at.oy, at.w, at.h, at.content, offer.upgradeOperation, at.colour);
        break;
      case menu::PanelChildKind::Text:
        text(element(c.name, o, at.ax, at.ay, at.ox, at.oy, at.w, at.h), at.content, at.size, at.colour);
        break;
      case menu::PanelChildKind::Slider: {
        const kv::Slider done = element(c.name, o, at.ax, at.ay, at.ox, at.oy, at.w, at.h).add<kv::Slider>();
        done.setRange(0, 6);
        // The slider is a progress display, so the player must not be able to drag it.
        done.setInteractable(false);
        break;
      }
      case menu::PanelChildKind::Marker:
        label(panel(c.name, o, at.ax, at.ay, at.ox, at.oy, at.w, at.h, at.colour), at.content, at.size);
        break;
      case menu::PanelChildKind::Cover:
        if (locked) {
          const kv::Object cover = panel(c.name, o, at.ax, at.ay, at.ox, at.oy, at.w, at.h, at.colour);
          picture(element("Icon", cover, 0.5f, 0.5f, 0, 60, 140, 140), "lock");
          text(element("Hint", cover, 0.5f, 0.5f, 0, -80, 300, 100), "OPENS AT LEVEL " + std::to_string(offer.opensAt + 1), 32,
               kMuted);
        }
        break;
    }
  }
  // The buy control, name and icon come after the table's children, which keeps the table's
  // positions intact. Their own positions differ between panels, as an open panel has no cover
  // before them, so find these by name and not by number.
  action(s, "Buy", o, 0.5f, 0, 0, 65, 280, 90, "BUY " + menu::coinsLabel(offer.buyCost), offer.buyOperation, kGreen);
  text(element("Name", o, 0.5f, 1, 0, -50, 300, 60), offer.title, 36);
  picture(element("Icon", o, 0.5f, 1, 0, -140, 120, 120), kPowerUpPictures[static_cast<std::size_t>(index)], kGold);
  if (locked)  // the panel is bare under its cover until its level is reached
    for (int b = 0; b < o.childCount(); ++b) {
      // Works by name over the direct children. The cover must therefore be called "Lock" in the
      // shop table, or it would be hidden along with the controls it stands in front of. Renaming
      // the title or the icon needs the same change here.
      const std::string& n = o.child(b).name();
      if (n != "Lock" && n != "Name" && n != "Icon") o.child(b).setActive(false);
    }
  return o;
}

void buildPowerUpShop(const Scene0& s, MenuParts& p, UIManager& m) {
  for (int i = 0; i < static_cast<int>(menu::kPowerUpOffers.size()); ++i) m.PowerUps.push_back(powerUpPanel(s, p.powerUpShop, i));
  const kv::Object coins = panel("Coins", p.powerUpShop, 1, 1, -200, -70, 340, 100, kStrip);
  picture(element("Icon", coins, 0, 0.5f, 55, 0, 70, 70), "coin", kGold);
  // A second coin readout, separate from the one in the top bar. Each has its own text field in
  // the controller, so a change of the wallet has to be written to both.
  m.PowerUpsCoins = text(element("Amount", coins, 0, 0.5f, 200, 0, 220, 80), "0 LC", 44, kGold);
  backButton(p.powerUpShop, p.home);
}

void buildChallenges(MenuParts& p, UIManager& m) {
  // level numbers as the level buttons show them, one more than the level's index
  const std::array<const char*, 3> goals{"Collect 30 stars", "Open level 21", "Collect 90 stars"};
  // Goals and prizes are display text paired by position; nothing here tests a goal or pays a
  // prize. Changing a number on a card does not change the rule behind it. The check marks are
  // stored in the same order.
  const std::array<const char*, 3> prizes{"200 LC", "600 LC", "1000 LC"};
  for (std::size_t i = 0; i < goals.size(); ++i) {
    const float y = -260 - static_cast<float>(i) * 150;
    const kv::Object row = panel("Challenge " + std::to_string(i + 1), p.challenges, 0.5f, 1, -250, y, 1000, 120, kCard);
    text(element("Goal", row, 0, 0.5f, 330, 0, 560, 90), goals[i], 44);
    text(element("Prize", row, 1, 0.5f, -260, 0, 220, 90), prizes[i], 44, kGold);
    const kv::Object mark = picture(element("Done", row, 1, 0.5f, -80, 0, 90, 90), "check", kGreen);
    mark.setActive(false);
    m.CheckMarks.push_back(mark);
  }
  const kv::Object totals = panel("Totals", p.challenges, 0.5f, 1, 620, -410, 520, 420, kCard);
  // Each line pairs a caption with the controller field that receives its value text, so a new
  // total needs one more entry and a larger array size.
  const std::array<std::pair<const char*, kv::Text UIManager::*>, 3> lines{{
      {"STARS", &UIManager::totalStarsText},
      {"LEVELS OPEN", &UIManager::totalLelvelsUnlockedText},
      {"COINS", &UIManager::totallightCoinstext}}};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const float y = 130 - static_cast<float>(i) * 130;
    text(element(lines[i].first, totals, 0.5f, 0.5f, -90, y, 300, 80), lines[i].first, 36, kMuted);
    // The subscript and the dot bind more tightly than the member-pointer operator, so this reads
    // as m.*(lines[i].second): the field chosen by the table, on this controller.
    m.*lines[i].second = text(element("Value", totals, 0.5f, 0.5f, 150, y, 200, 80), "0", 48, kGold);
  }
  backButton(p.challenges, p.home);
}

void buildStore(const Scene0& s, MenuParts& p) {
  struct Offer { const char* caption; const char* operation; };
  // The operation string also names the button's object. The order matters for the look: the first
  // three entries are coin amounts and get gold, the others get the accent colour.
  const std::array<Offer, 5> offers{{{"500 LC", "GainSmallCoins"},
                                     {"5000 LC", "GainMidCoins"},
                                     {"10000 LC", "GainBigCoins"},
                                     {"THE FREEDOM GUY", "GainFreedom"},
                                     {"NO ADS", "RemoveAds"}}};
  for (std::size_t i = 0; i < offers.size(); ++i)
    action(s, offers[i].operation, p.store, 0.5f, 0.5f, (static_cast<float>(i) - 2) * 340, -20, 310, 300,
           offers[i].caption, offers[i].operation, i < 3 ? kGold : kAccent);
  backButton(p.store, p.home);
}

void buildSettings(const Scene0& s, MenuParts& p, UIManager& m) {
  const kv::Object card = panel("Card", p.settings, 0.5f, 0.5f, 0, 0, 900, 560, kPanel);
  label(element("Title", card, 0.5f, 1, 0, -70, 800, 100), "SETTINGS", 64, kGold);
  m.musicSlider = volumeSlider(s, "Music", card, -200, "music", "ChangeVolumeMusic");
  m.SFXSlider = volumeSlider(s, "Effects", card, -320, "sound", "ChangeVolumeSFX");
  // The binding made by action stores the volumes, and closes then adds the hiding of the panel to
  // the same button.
  const kv::Object save = action(s, "Save", card, 0.5f, 0, 0, 90, 300, 110, "SAVE", "SaveVolumes", kGreen);
  closes(save, p.settings);
  // Settings stick however the panel is closed: the X stores the volumes as SAVE does.
  const kv::Object close = picture(button("Close", card, 1, 1, -60, -60, 90, 90, kCard), "close");
  close.get<kv::Button>().bind(menuCall(s, "SaveVolumes"));
  closes(close, p.settings);
}

// ---- the backdrop ----

constexpr kv::Vec3 kStage{-200, 0, 0};
constexpr kv::Material kStone{{0.3f, 0.29f, 0.33f, 1}};
constexpr kv::Material kDarkStone{{0.18f, 0.17f, 0.2f, 1}};
constexpr kv::Material kFlame{{1.0f, 0.6f, 0.2f, 1}, {0.9f, 0.45f, 0.1f, 1}};
constexpr kv::Material kGoldMat{{1.0f, 0.78f, 0.2f, 1}, {0.25f, 0.18f, 0.02f, 1}, 0.9f};
constexpr kv::Material kSteel{{0.62f, 0.62f, 0.66f, 1}, {0, 0, 0, 1}, 0.8f};

// The position is in world space, which is why callers add kStage themselves, while the scale is
// local to the parent.
kv::Object prop(const std::string& name, kv::Object parent, kv::Mesh mesh, const kv::Material& look, kv::Vec3 at, kv::Vec3 scale) {
  const kv::Object o = kv::createObject(name, parent);
  o.setPosition(at);
  o.setLocalScale(scale);
  o.add<kv::MeshRenderer>().set(mesh, look);
  return o;
}

// A backdrop character wears its skin's play look, a size up so that it reads over the
// home screen's buttons, turned a little to show its side, and breathes with the idle of
// the character clips.
void dressBackdropCharacter(kv::Object c, int skin) {
  dressCharacter(c, skin);
  c.setLocalScale({1.35f, 1.35f, 1.35f});
  // The turn is multiplied onto the rotation the character already has, so the caller must face it
  // towards the camera first. Setting the rotation after this call would lose the 25 degrees.
  c.setRotation(c.rotation() * kv::Quat::angleAxis(-25, kv::kUp));
  c.add<kv::Animator>().setClips(characterClips());
}

void buildBackdrop(const Scene0& s, UIManager& m, const GameManager* record) {
  const kv::Object d = s.dungeon;
  // The floor's top lies at height 0: the box is 1 high and centred at -0.5. Characters stand at
  // that height, and the crate, 1 high and centred at 0.5, rests on it. A thicker floor needs a
  // lower centre.
  prop("Floor", d, kv::Mesh::Box, kDarkStone, kStage + kv::Vec3{0, -0.5f, 2}, {26, 1, 14});
  prop("Back Wall", d, kv::Mesh::Box, kStone, kStage + kv::Vec3{0, 3, 7}, {26, 7, 1});
  // Steps from -1 to 1 and skips 0, so each piece is made twice, mirrored about the middle:
  // pillars and torches at 4.5 to either side, spikes at 7.2.
  for (int side = -1; side <= 1; side += 2) {
    const float x = 4.5f * static_cast<float>(side);
    prop("Pillar", d, kv::Mesh::Cylinder, kStone, kStage + kv::Vec3{x, 2, 3.5f}, {1, 2, 1});
    prop("Torch", d, kv::Mesh::Sphere, kFlame, kStage + kv::Vec3{x, 4.3f, 3.5f}, {0.35f, 0.35f, 0.35f})
        .add<kv::PointLight>()
        .set({1.0f, 0.72f, 0.4f, 1}, 1.4f, 10);
    prop("Spikes", d, kv::Mesh::Spike, kSteel, kStage + kv::Vec3{x * 1.6f, 0.3f, 1}, {1.2f, 0.6f, 1.2f});
  }
  prop("Coin", d, kv::Mesh::Coin, kGoldMat, kStage + kv::Vec3{-2.2f, 1.4f, 0.5f}, {0.8f, 0.8f, 0.8f});
  prop("Crate", d, kv::Mesh::Box, {{0.75f, 0.16f, 0.12f, 1}}, kStage + kv::Vec3{2.6f, 0.5f, 1.2f}, {1, 1, 1});
  const kv::Object fill = kv::createObject("Fill Light", d);
  fill.setPosition(kStage + kv::Vec3{0, 5, -3});
  fill.add<kv::PointLight>().set({0.7f, 0.75f, 1.0f, 1}, 0.6f, 16);

  // One character per skin on the stage, dressed as its play template.
  const kv::Object stage = kv::createObject("Characters", d);
  stage.setPosition(kStage);
  for (int i = 0; i < kSkinCount; ++i) {
    const kv::Object c = kv::createObject("Character " + std::to_string(i), stage);
    c.setPosition(kStage);
    c.setRotation(kv::Quat::lookRotation({0, 0, -1}));
    // A skin without a play template still gets its object and its place in the list, just
    // undressed. Skipping it would shift the later entries, and the list index would no longer
    // match the skin index.
    if (record && i < static_cast<int>(record->Skins.size())) dressBackdropCharacter(c, i);
    // The characters share one spot, so no more than one should be active at a time; the stage
    // starts with skin 0.
    c.setActive(i == 0);
    m.bgCharacters.push_back(c);
  }

  const kv::Object eye = kv::createObject("Menu Camera", d);
  eye.setPosition(kStage + kv::Vec3{0, 2.4f, -6.5f});
  // The look direction is target minus eye, both relative to the stage, so kStage cancels out: (0,
  // -1.3, 6.5), a view about 11 degrees downwards at a point 1.1 above the floor. If the camera
  // position above changes, the second vector here must change with it.
  eye.setRotation(kv::Quat::lookRotation(kv::Vec3{0, 1.1f, 0} - kv::Vec3{0, 2.4f, -6.5f}));
  eye.add<kv::VirtualCamera>().setPriority(20);
}

}  // namespace

// Needs the scene objects it copies, such as the HUD, the backdrop root and the ad objects, to be
// set already. The game manager should carry its levels and skins by now too, because they are
// read once here: without it the menu still builds, but with no level buttons, grey skin pictures
// and undressed characters.
void buildMenu(Scene0& s) {
  s.menu.add<kv::UiRect>().setStretch();
  UIManager& m = s.menu.addBehaviour<UIManager>();
  const GameManager* record = s.manager.behaviour<GameManager>();
  const int levelCount = record ? static_cast<int>(record->levelCheckPoints.size()) : 0;

  MenuParts p;
  // The home element and the screens come before any builder runs, because the navigation buttons
  // copy these handles when they are wired. If buildHome ran before the levels screen existed,
  // PLAY would keep an empty handle for good.
  p.home = element("Home", s.menu, 0.5f, 0.5f, 0, 0, 1920, 1080);
  p.levels = screen("Levels", s.menu, "CHOOSE A LEVEL");
  p.skinShop = screen("Skins", s.menu, "SKINS");
  p.powerUpShop = screen("PowerUps", s.menu, "POWER-UPS");
  p.challenges = screen("Challenges", s.menu, "CHALLENGES");
  p.store = screen("Store", s.menu, "STORE");
  p.settings = panel("Settings Panel", s.menu, 0.5f, 0.5f, 0, 0, 1920, 1080, {0, 0, 0, 0.55f});
  p.settings.setActive(false);

  buildTopBar(s, p, m);
  buildHome(s, p, m);
  buildLevels(s, p, m, levelCount);
  buildSkinShop(s, p, m, record);
  buildPowerUpShop(s, p, m);
  buildChallenges(p, m);
  buildStore(s, p);
  buildSettings(s, p, m);

  m.Conragts = message("Conragts", s.menu, "");
  m.Notyet = message("Notyet", s.menu, "NOT YET!\nYou need more coins for this.");
  m.mknchCNX = message("mknchCNX", s.menu, "NO CONNECTION\nConnect to the internet and try again.");
  m.MaxTimes = message("MaxTimes", s.menu, "You carry all the charges you can.");
  m.MaxUpgradeTimes = message("MaxUpgradeTimes", s.menu, "Fully upgraded!");
  // The scene shares the menu's own panel for this, so both refer to one object and its OK button
  // closes it whichever side opened it.
  s.internetNotice = m.mknchCNX;

  const kv::Object celebration = element("Celebration", s.menu, 0.5f, 0.5f, 0, 0, 200, 200);
  m.vfx = celebration.add<kv::Particles>();
  m.vfx.setLook(kGold, 80, 6.0f, 1.2f);
  const kv::Object success = kv::createObject("Success Sound", s.menu);
  m.sucessFX = success.add<kv::AudioPlayer>();
  m.sucessFX.setClip(kv::AudioClip::named("victory"));
  m.sucessFX.setMixer(kv::AudioMixer::named("SFX"));

  // The volume sliders speak decibels, -80 to 0; 0 is full volume.
  m.audio = kv::AudioMixer::named("Music");
  // The mixer levels start at 0, the same as the sliders' start value, so the sliders and the
  // sound agree from the outset. Change one and the other must follow.
  m.audio.expose("MyExposedParam", 0);
  m.sfx = kv::AudioMixer::named("SFX");
  m.sfx.expose("VolumeSFX", 0);

  m.Manager = s.manager;
  m.Dungeon = s.dungeon;
  m.virtualCamera = s.virtualCamera;
  m.UI = s.ui;
  m.levelss = s.levelss;
  m.rewardedAd = s.rewarded;
  m.basicAD = s.adsManager;
  // The fallback of 43,200,000 milliseconds is twelve hours: 12 * 60 * 60 * 1000.
  m.msToWait = settingFloat("menu.rewardWaitMs", 43200000);
  m.instagramUrl = setting("links.instagram");
  m.facebookUrl = setting("links.facebook");
  m.linkedInUrl = setting("links.linkedin");

  buildBackdrop(s, m, record);

  // The back key quits from the menu and from play alike.
  kv::createObject("Back Key").addBehaviour<Quit>();
}

}  // namespace content
