// The ad-network client: initialisation, interstitial and rewarded units, the banner.
// Every callback arrives later, on the main thread, between frames, in unscaled time.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kv {

enum class AdError : std::uint8_t {
  Unknown,
  NotInitialized,
  NoFill,
  NoConnection,
  NotReady,
  Internal,
  InvalidArgument,
  VideoPlayerError
};
std::string_view adErrorName(AdError error);  // "NO_FILL", ...
enum class AdShowState : std::uint8_t { Completed, Skipped, Unknown };
enum class BannerPosition : std::uint8_t { TopLeft, TopCenter, TopRight, BottomLeft, BottomCenter, BottomRight, Center };

class AdInitListener {
 public:
  virtual ~AdInitListener() = default;
  virtual void onInitComplete() = 0;
  virtual void onInitFailed(AdError error, std::string_view message) = 0;
};

class AdLoadListener {
 public:
  virtual ~AdLoadListener() = default;
  virtual void onAdLoaded(std::string_view unit) = 0;
  virtual void onAdFailedToLoad(std::string_view unit, AdError error, std::string_view message) = 0;
};

class AdShowListener {
 public:
  virtual ~AdShowListener() = default;
  virtual void onAdShowFailure(std::string_view unit, AdError error, std::string_view message) = 0;
  virtual void onAdShowStart(std::string_view unit) = 0;
  virtual void onAdShowClick(std::string_view unit) = 0;
  virtual void onAdShowComplete(std::string_view unit, AdShowState state) = 0;
};

struct BannerLoadCallbacks {
  std::function<void()> loaded;
  std::function<void(std::string_view message)> error;
};
struct BannerShowCallbacks {
  std::function<void()> clicked, hidden, shown;
};

// Listeners are held by the client until their callback arrives; a listener that was
// destroyed meanwhile (its behaviour gone with a scene load) is not called.
class AdClient {
 public:
  virtual ~AdClient() = default;
  virtual void initialize(std::string_view gameId, bool testMode, AdInitListener* listener) = 0;
  virtual bool isInitialized() = 0;
  virtual void load(std::string_view unit, AdLoadListener* listener) = 0;
  virtual void show(std::string_view unit, AdShowListener* listener) = 0;
  virtual void bannerSetPosition(BannerPosition position) = 0;
  virtual void bannerLoad(std::string_view unit, BannerLoadCallbacks callbacks) = 0;
  virtual void bannerShow(std::string_view unit, BannerShowCallbacks callbacks) = 0;
  virtual void bannerHide(bool destroy) = 0;
};

AdClient& ads();

}  // namespace kv
