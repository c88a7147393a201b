// Calling an operation of another subsystem's controller by its class name, as a scene
// binding would, so the menu needs none of the ad controllers' headers.
#pragma once
#include <string_view>

#include "platform/scene.h"

namespace menu {

// Calls the no-argument operation `operation` of the first `className` behaviour on
// `target`; a miss is logged with `who` and skipped.
void callOn(kv::Object target, std::string_view className, std::string_view operation, std::string_view who);

}  // namespace menu
