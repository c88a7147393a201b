// Reading the running game the way the scene's controls reach it: classes, fields and
// operations by their names in the class registry. A miss reads as an empty value.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/behaviour.h"
#include "platform/registry.h"
#include "platform/scene.h"

namespace bot {

// The behaviour of that class on the object, or null.
kv::Behaviour* behaviourOn(kv::Object object, std::string_view className);
// The live behaviour the class's own reference ("instance") points at, or null.
kv::Behaviour* liveInstance(std::string_view className);

kv::FieldValue fieldOf(const kv::Behaviour* behaviour, std::string_view field);
kv::Object objectField(const kv::Behaviour* behaviour, std::string_view field);
std::vector<kv::Object> objectListField(const kv::Behaviour* behaviour, std::string_view field);
double numberField(const kv::Behaviour* behaviour, std::string_view field, double otherwise = 0);
// A class-wide value ("rotateBlade.speed") as a number.
double classNumber(std::string_view className, std::string_view field, double otherwise = 0);

// Calls a registered operation; false with the reason when it cannot be called.
bool callOperation(kv::Behaviour* behaviour, std::string_view operation, const kv::FieldValue& arg, std::string& whyNot);

}  // namespace bot
