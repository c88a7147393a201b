// The engine side of the class registry.
#pragma once
#include <string>

#include "platform/registry.h"

namespace engine {
// every registered class-wide instance reference, cleared at a scene load
void clearInstanceReferences();
// a new application run: class-wide values back to what they were when the program began
void resetClassWideValues();
// Call a registered operation on a live behaviour; false (with the reason) if it cannot.
bool callOperation(kv::Behaviour& target, std::string_view operation, const kv::FieldValue& arg, std::string* whyNot,
                   kv::FieldValue* result = nullptr);
std::string describeValue(const kv::FieldValue& v);
}  // namespace engine
