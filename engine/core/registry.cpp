/*
 * Keeps the program's list of classes and calls their operations by name. Registration adds to one
 * shared list, which lookups, the clearing of instance references at a scene load and the reset
 * for a new run walk through. A call by name finds the behaviour's class, then the operation, and
 * turns failures into log lines, so a bad name or a throwing operation does not stop the caller.
 */
#include <cstdio>
#include <deque>
#include <exception>
#include <string>

#include "engine/core/registry_store.h"
#include "platform/app.h"

namespace engine {
namespace {
std::deque<kv::ClassInfo>& classes() {
  // Built on first use, so classes may register during static initialization, whatever order the
  // source files are initialized in.
  static std::deque<kv::ClassInfo> all;  // stable addresses: findClass hands out pointers
  return all;
}
}  // namespace

void clearInstanceReferences() {
  for (kv::ClassInfo& c : classes())
    for (auto& clear : c.clearOnLoad) clear();
}

void resetClassWideValues() {
  for (kv::ClassInfo& c : classes())
    for (auto& reset : c.resetOnRelaunch) reset();
}

// The visitor has one overload per kind of value, and the list overloads call the single-value
// ones for their elements. An empty list gives "[]", and a missing object or clip gives "none".
std::string describeValue(const kv::FieldValue& v) {
  struct V {
    std::string operator()(std::monostate) const { return "none"; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(std::int64_t i) const { return std::to_string(i); }
    std::string operator()(double d) const {
      char buf[64];
      // %g keeps six significant digits and drops trailing zeros: 2.0 prints as 2 and 1234567.0 as
      // 1.23457e+06.
      std::snprintf(buf, sizeof buf, "%g", d);
      return buf;
    }
    std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
    std::string operator()(const kv::Object& o) const { return o ? o.name() : "none"; }
    std::string operator()(const std::vector<kv::Object>& l) const {
      std::string out = "[";
      for (std::size_t i = 0; i < l.size(); ++i) out += (i ? ", " : "") + (*this)(l[i]);
      return out + "]";
    }
    std::string operator()(const kv::AudioClip& c) const { return c ? c.name() : "none"; }
    std::string operator()(const std::vector<kv::AudioClip>& l) const {
      std::string out = "[";
      for (std::size_t i = 0; i < l.size(); ++i) out += (i ? ", " : "") + (*this)(l[i]);
      return out + "]";
    }
  };
  return std::visit(V{}, v);
}

void registerClass(kv::ClassInfo info) {
  for (kv::ClassInfo& c : classes())
    if (c.name == info.name) {
      // Assigned in place, so a pointer handed out earlier by findClass() stays valid and sees the
      // new contents.
      c = std::move(info);
      return;
    }
  classes().push_back(std::move(info));
}
}  // namespace engine

namespace kv {
namespace detail {
void addClass(ClassInfo info) { engine::registerClass(std::move(info)); }
}  // namespace detail

const ClassInfo* findClass(std::string_view name) {
  for (const ClassInfo& c : engine::classes())
    if (c.name == name) return &c;
  return nullptr;
}

// Returns whether the operation was found, not whether it succeeded: one that throws is logged and
// still gives true, with result left untouched. whyNot is filled in only when the class or
// operation is missing.
bool callOperation(Behaviour& target, std::string_view operation, const FieldValue& arg, std::string_view caller,
                   FieldValue* result, std::string* whyNot) {
  const std::string cls(target.className());
  const std::string what = std::string(caller) + ": " + cls + "." + std::string(operation);
  const ClassInfo* info = findClass(cls);
  const OperationInfo* op = info ? info->operation(operation) : nullptr;
  if (!op) {
    const std::string why = info ? cls + " has no operation " + std::string(operation) : "class " + cls + " is not registered";
    log(what + ": " + why);
    if (whyNot) *whyNot = why;
    return false;
  }
  try {
    FieldValue r = op->call(target, arg);
    if (result) *result = std::move(r);
  } catch (const std::exception& e) {
    log(what + " failed: " + e.what());
  } catch (...) {
    log(what + " failed: unknown exception");
  }
  return true;
}

bool callOperation(Object target, std::string_view className, std::string_view operation, std::string_view caller) {
  // A lambda, so the text is put together only when there is a failure to log.
  const auto what = [&] { return std::string(caller) + ": " + std::string(className) + "." + std::string(operation); };
  if (!target) {
    log(what() + ": no object to call it on");
    return false;
  }
  Behaviour* found = target.behaviourNamed(className);
  if (!found) {
    log(what() + ": no " + std::string(className) + " on " + target.name());
    return false;
  }
  return callOperation(*found, operation, {}, caller);
}
}  // namespace kv
