// What one script line came to. A failure reads, after `SCRIPT:LINE: `,
//   expected <the line, without the word expect> got <the value found>
//   expected <the line> got: <why it could not be done or looked at>
#pragma once
#include <string>

namespace scenario {

struct Verdict {
  enum class Kind : unsigned char { Pass, Got, Reason };
  Kind kind = Kind::Pass;
  std::string text;

  static Verdict pass() { return {}; }
  static Verdict got(std::string value) { return {Kind::Got, std::move(value)}; }
  static Verdict reason(std::string why) { return {Kind::Reason, std::move(why)}; }
  bool ok() const { return kind == Kind::Pass; }
};

}  // namespace scenario
