// The engine side of the class registry.
#pragma once
#include <string>

#include "platform/registry.h"

namespace engine {
void clearInstanceReferences();  // every registered class-wide instance reference, at a scene load
// Call a registered operation on a live behaviour; false (with the reason) if it cannot.
bool callOperation(kv::Behaviour& target, std::string_view operation, const kv::FieldValue& arg, std::string* whyNot,
                   kv::FieldValue* result = nullptr);
std::string describeValue(const kv::FieldValue& v);
}  // namespace engine
