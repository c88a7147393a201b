/*
 * Turns a class name and an operation name into a call on a live object by way of the class
 * registry.
 */
#include "menu/ClassCall.h"

#include <string>

#include "platform/app.h"
#include "platform/behaviour.h"
#include "platform/registry.h"

namespace menu {

void callOn(kv::Object target, std::string_view className, std::string_view operation, std::string_view who) {
  const std::string what = std::string(who) + ": " + std::string(className) + "." + std::string(operation);
  if (!target) {
    kv::log(what + ": no object to call it on");
    return;
  }
  // The object supplies the instance and the registry the operation. A class may be registered yet
  // absent from this object, so both are checked.
  kv::Behaviour* found = target.behaviourNamed(className);
  const kv::ClassInfo* info = kv::findClass(className);
  const kv::OperationInfo* op = info ? info->operation(operation) : nullptr;
  if (!found || !op) {
    kv::log(what + ": not found on " + target.name());
    return;
  }
  op->call(*found, kv::FieldValue{});
}

}  // namespace menu
