// Reaching the menu controller, the play-mode record and the HUD by class name through the
// registry, so the ad controllers need none of their headers. Every miss is logged once per
// lookup, naming who looked and for what, and the caller skips what it could not reach.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/behaviour.h"
#include "platform/registry.h"
#include "platform/scene.h"

namespace adlink {

// The first behaviour of that class on the object itself.
kv::Behaviour* behaviourOn(kv::Object object, std::string_view className, std::string_view who);
// The behaviour a class-wide instance reference ("GameManager.instance") points at.
kv::Behaviour* instanceOf(std::string_view className, std::string_view staticName, std::string_view who);

std::optional<kv::FieldValue> field(const kv::Behaviour& b, std::string_view name, std::string_view who);
kv::Object objectField(const kv::Behaviour& b, std::string_view name, std::string_view who);
std::optional<std::int64_t> intField(const kv::Behaviour& b, std::string_view name, std::string_view who);
bool setField(kv::Behaviour& b, std::string_view name, const kv::FieldValue& value, std::string_view who);
// (operations are called with kv::callOperation)

}  // namespace adlink
