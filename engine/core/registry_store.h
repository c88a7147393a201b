// The engine side of the class registry: what only the engine, the hosts and the tools do with it.
#pragma once
#include <string>

#include "platform/registry.h"

namespace engine {
// adds a class, or replaces the one of the same name
void registerClass(kv::ClassInfo info);
// every registered class-wide instance reference, cleared at a scene load
void clearInstanceReferences();
// a new application run: class-wide values back to what they were when the program began
void resetClassWideValues();
std::string describeValue(const kv::FieldValue& v);
}  // namespace engine
