// The edges of the screen the page must keep clear (a notch, rounded corners, the home bar),
// as the browser gives them to CSS: env(safe-area-inset-*), in CSS pixels. They are known to
// the page only when its viewport covers the whole screen (viewport-fit=cover).
#pragma once

namespace engine::web {

struct SafeAreaInsets {
  float top = 0, right = 0, bottom = 0, left = 0;  // CSS pixels
  bool operator==(const SafeAreaInsets&) const = default;
};

SafeAreaInsets readSafeAreaInsets();

}  // namespace engine::web
