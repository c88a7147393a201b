/*
 * Converts between script words and values: the parsers accept a word only if all of it is a
 * number, and describe turns any registry value into message text. Handles and lists share
 * describeOne, so an empty one reads as none wherever it appears.
 */
#include "app/runner/values.h"

#include <cmath>
#include <cstdio>

#include "platform/std_compat.h"

namespace scenario {

// Comparing end with the end of the text refuses 12x, where parsing stops after 12.
bool parseInt(std::string_view text, std::int64_t& out) {
  if (text.empty()) return false;
  const auto [end, ec] = kv::fromChars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

bool parseNumber(std::string_view text, double& out) {
  if (text.empty()) return false;
  // from_chars reads "inf" and "nan" too: scripts mean numbers
  for (char c : text)
    if (!((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E')) return false;
  // from_chars takes no leading plus, so it is dropped here; a lone + then leaves nothing to parse
  // and fails.
  if (text.front() == '+') text.remove_prefix(1);
  const auto [end, ec] = kv::fromChars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

// The bound is inclusive, and a NaN on either side gives false.
bool nearlyEqual(double a, double b, double tolerance) { return std::fabs(a - b) <= tolerance; }

// Seven significant digits hide float widening noise: 0.1f held as a double prints as 0.1.
std::string formatNumber(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.7g", v);
  return buf;
}

// Newlines are written as a backslash and n, which keeps a message on one line.
std::string quoteText(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out + "\"";
}

namespace {
std::string describeOne(const kv::Object& o) { return o ? o.name() : "none"; }
std::string describeOne(const kv::AudioClip& c) { return c ? c.name() : "none"; }
template <class T> std::string describeList(const std::vector<T>& l) {
  std::string out = "[";
  for (std::size_t i = 0; i < l.size(); ++i) out += (i ? ", " : "") + describeOne(l[i]);
  return out + "]";
}
// std::visit needs a call that fits every alternative of kv::FieldValue, so a new one that no
// overload accepts stops the build. The bool overload is what makes true print as true and not 1.
struct Describe {
  std::string operator()(std::monostate) const { return "none"; }
  std::string operator()(bool b) const { return b ? "true" : "false"; }
  std::string operator()(std::int64_t i) const { return std::to_string(i); }
  std::string operator()(double d) const { return formatNumber(d); }
  std::string operator()(const std::string& s) const { return quoteText(s); }
  std::string operator()(const kv::Object& o) const { return describeOne(o); }
  std::string operator()(const kv::AudioClip& c) const { return describeOne(c); }
  std::string operator()(const std::vector<kv::Object>& l) const { return describeList(l); }
  std::string operator()(const std::vector<kv::AudioClip>& l) const { return describeList(l); }
};
}  // namespace

std::string describe(const kv::FieldValue& v) { return std::visit(Describe{}, v); }

}  // namespace scenario
