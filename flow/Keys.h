// The save format: every key of the preferences store, with its type and its value when
// absent. Game code names keys only through these constants and the two builders below
// ("Is" + number + "SkinSold", and a collected object's own name).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/prefs.h"
#include "platform/scene.h"

namespace keys {

// Present or absent; stored as the integer 0, tested with `contains`, never read.
struct Flag {
  std::string_view name;
};
struct Int {
  std::string_view name;
  std::int32_t absent = 0;
};
struct Float {
  std::string_view name;
  float absent = 0.0f;
};
struct Text {
  std::string_view name;
};

// carried flags
inline constexpr Flag Restart{"Restart"};
inline constexpr Flag MenuReturn{"MenuReturn"};
inline constexpr Flag SkipMenu{"SkipMenu"};
inline constexpr Flag LoadScene{"LoadScene"};

// level progress
inline constexpr Int levelSelector{"levelSelector"};
inline constexpr Int highlevel{"highlevel"};

// coins
inline constexpr Int Coin{"Coin"};
inline constexpr Int CollectedCoins{"CollectedCoins"};
inline constexpr Int HasCoins{"HasCoins"};
inline constexpr Int totalcoins{"totalcoins"};

// stars
inline constexpr Int StarsCollected{"StarsCollected"};
inline constexpr Int HasStars{"HasStars"};

// collected objects (besides the objects' own names)
inline constexpr Flag DestroyCoin{"DestroyCoin"};

// power-up stock, durations (seconds) and upgrades
inline constexpr Int visibilityTimes{"visibilityTimes"};
inline constexpr Int EagleVisionTimes{"EagleVisionTimes"};
inline constexpr Int SlowDownTimes{"SlowDownTimes"};
inline constexpr Int AntiWallTimes{"AntiWallTimes"};
inline constexpr Int AntiObstaclesTimes{"AntiObstaclesTimes"};

inline constexpr Int visibilityDuration{"visibilityDuration"};
inline constexpr Int EagleVisionDuration{"EagleVisionDuration"};
inline constexpr Int SlowDownDuration{"SlowDownDuration"};
inline constexpr Int antiWallDuration{"antiWallDuration"};
inline constexpr Int AntiObstaclesDuration{"AntiObstaclesDuration"};

inline constexpr Int visibilityUpgradeCoins{"visibilityUpgradeCoins"};
inline constexpr Int EagleVisionUpgradeCoins{"EagleVisionUpgradeCoins"};
inline constexpr Int slowDownUpgradeCoins{"slowDownUpgradeCoins"};
inline constexpr Int antiwallupgradeCoins{"antiwallupgradeCoins"};
inline constexpr Int antiobstacleUpgradeCoins{"antiobstacleUpgradeCoins"};

inline constexpr Int UpgradeVisibilityTimes{"UpgradeVisibilityTimes"};
inline constexpr Int UpgradeEagleVisionTimes{"UpgradeEagleVisionTimes"};
inline constexpr Int UpgradeSlowDownTimes{"UpgradeSlowDownTimes"};
inline constexpr Int UpgradeAntiWallTimes{"UpgradeAntiWallTimes"};
inline constexpr Int UpgradeAntiObstacleTimes{"UpgradeAntiObstacleTimes"};

// character skins
inline constexpr Int isEquipped{"isEquipped"};
// "Is1SkinSold" ... "Is12SkinSold": skin n is owned when the value equals n
std::string skinSold(int n);

// challenge rewards
inline constexpr Int doneFirstChallenge{"doneFirstChallenge"};
inline constexpr Int doneSecondChallenge{"doneSecondChallenge"};
inline constexpr Int doneLastChallenge{"doneLastChallenge"};

// reward timers: moments as decimal text of 100 ns ticks since 0001-01-01 (local time)
inline constexpr Text LastTimeClicked{"LastTimeClicked"};
inline constexpr Text LastTimeMoreClicked{"LastTimeMoreClicked"};

// volumes (slider values, applied to the mixers' exposed parameters)
inline constexpr Float music{"music"};
inline constexpr Float SFX{"SFX"};

// advertising
inline constexpr Int AdsRemoved{"AdsRemoved"};

// A collected object is remembered under its own name.
inline std::string_view collected(const kv::Object& o) { return o.name(); }

// ---- reading and writing through the catalogue ----
inline bool has(Flag k) { return kv::prefs().contains(k.name); }
inline bool has(Int k) { return kv::prefs().contains(k.name); }
inline bool has(Float k) { return kv::prefs().contains(k.name); }
inline bool has(Text k) { return kv::prefs().contains(k.name); }
inline void raise(Flag k) { kv::prefs().storeInt(k.name, 0); }
inline void erase(Flag k) { kv::prefs().erase(k.name); }
inline void erase(Int k) { kv::prefs().erase(k.name); }
inline std::int32_t load(Int k) { return kv::prefs().contains(k.name) ? kv::prefs().loadInt(k.name) : k.absent; }
inline void store(Int k, std::int32_t v) { kv::prefs().storeInt(k.name, v); }
inline float load(Float k) { return kv::prefs().contains(k.name) ? kv::prefs().loadFloat(k.name) : k.absent; }
inline void store(Float k, float v) { kv::prefs().storeFloat(k.name, v); }
inline std::string load(Text k) { return kv::prefs().loadText(k.name); }
inline void store(Text k, std::string_view v) { kv::prefs().storeText(k.name, v); }

// Moments stored as text. False for text that is not a decimal number within the unsigned
// 64-bit range; the caller treats the key as absent and logs it.
bool parseMoment(std::string_view text, std::uint64_t& out);
std::string formatMoment(std::uint64_t ticks);
// A stored text as a log line quotes it: at most the first 64 characters of it.
std::string quotedForLog(std::string_view text);

}  // namespace keys
