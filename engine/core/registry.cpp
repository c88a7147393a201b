#include <cstdio>
#include <deque>
#include <exception>
#include <string>

#include "engine/core/registry_store.h"
#include "platform/app.h"

namespace engine {
namespace {
std::deque<kv::ClassInfo>& classes() {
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

bool callOperation(kv::Behaviour& target, std::string_view operation, const kv::FieldValue& arg, std::string* whyNot,
                   kv::FieldValue* result) {
  const kv::ClassInfo* cls = kv::findClass(target.className());
  const kv::OperationInfo* op = cls ? cls->operation(operation) : nullptr;
  if (!op) {
    if (whyNot) *whyNot = std::string(target.className()) + " has no operation " + std::string(operation);
    return false;
  }
  try {
    kv::FieldValue r = op->call(target, arg);
    if (result) *result = std::move(r);
  } catch (const std::exception& e) {
    kv::log(std::string(target.className()) + "." + std::string(operation) + " failed: " + e.what());
  } catch (...) {
    kv::log(std::string(target.className()) + "." + std::string(operation) + " failed: unknown exception");
  }
  return true;
}

std::string describeValue(const kv::FieldValue& v) {
  struct V {
    std::string operator()(std::monostate) const { return "none"; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(std::int64_t i) const { return std::to_string(i); }
    std::string operator()(double d) const {
      char buf[64];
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
}  // namespace engine

namespace kv {
void registerClass(ClassInfo info) {
  for (ClassInfo& c : engine::classes())
    if (c.name == info.name) {
      c = std::move(info);
      return;
    }
  engine::classes().push_back(std::move(info));
}
const ClassInfo* findClass(std::string_view name) {
  for (const ClassInfo& c : engine::classes())
    if (c.name == name) return &c;
  return nullptr;
}
std::vector<const ClassInfo*> allClasses() {
  std::vector<const ClassInfo*> out;
  for (const ClassInfo& c : engine::classes()) out.push_back(&c);
  return out;
}
}  // namespace kv
