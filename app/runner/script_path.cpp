/*
 * Parses the two reference forms scripts use: Class.member, with an optional index, and
 * slash-separated object paths. parsePath reads the root first, through parseMemberRef for @ or
 * readSegment for /, then takes one segment per step and sorts it into index, tag or name. Nothing
 * here looks at the scene; the results only say what to look for. On failure the output may be
 * partly filled, so use it only after true.
 */
#include "app/runner/script_path.h"

#include "platform/std_compat.h"

namespace scenario {

namespace {

// Empty text is refused, so a missing index as in [] fails rather than reading as 0.
bool allDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// The digit check comes first so that a sign is refused; a number too large for size_t fails too.
bool toIndex(std::string_view s, std::size_t& out) {
  if (!allDigits(s)) return false;
  const auto [end, ec] = kv::fromChars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

// One segment of `src` from `pos` up to the next unquoted '/'. With `quoting`, double-quoted
// runs (escapes as in words) make the segment a name whatever it holds.
struct Segment {
  std::string text;
  std::string source;
  bool quoted = false;
};

// Leaves pos on the '/' that ended the segment or at the end of src, which the step loop in
// parsePath relies on. A '/' inside quotes doesn't end the segment: "a/b" is one name.
bool readSegment(std::string_view src, std::size_t& pos, bool quoting, Segment& seg, std::string& error) {
  const std::size_t begin = pos;
  while (pos < src.size() && src[pos] != '/') {
    const char c = src[pos];
    if (!quoting || c != '"') {
      seg.text += c;
      ++pos;
      continue;
    }
    seg.quoted = true;
    ++pos;
    bool closed = false;
    while (pos < src.size()) {
      if (src[pos] == '"') {
        closed = true;
        ++pos;
        break;
      }
      if (src[pos] == '\\' && pos + 1 < src.size()) {
        const char e = src[pos + 1];
        seg.text += e == 'n' ? '\n' : e;
        pos += 2;
        continue;
      }
      seg.text += src[pos++];
    }
    if (!closed) {
      error = "unterminated quote in path";
      return false;
    }
  }
  seg.source = std::string(src.substr(begin, pos - begin));
  return true;
}

}  // namespace

std::string MemberRef::text() const {
  std::string out = className + "." + member;
  if (index) out += "[" + std::to_string(*index) + "]";
  return out;
}

bool parseMemberRef(std::string_view text, MemberRef& out, std::string& error, bool allowIndex) {
  out = {};
  const std::size_t dot = text.find('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 >= text.size()) {
    error = "expected Class.name, got " + std::string(text);
    return false;
  }
  out.className = std::string(text.substr(0, dot));
  std::string_view rest = text.substr(dot + 1);
  const std::size_t bracket = rest.find('[');
  if (bracket == std::string_view::npos) {
    out.member = std::string(rest);
  } else {
    if (!allowIndex) {
      error = "no index allowed here: " + std::string(text);
      return false;
    }
    std::size_t index = 0;
    // For items[3], bracket is 5 and the size 8, so one character, 3, goes to toIndex. Testing for
    // the closing ] first keeps that length from going below zero when the text ends at [.
    if (bracket == 0 || rest.back() != ']' || !toIndex(rest.substr(bracket + 1, rest.size() - bracket - 2), index)) {
      error = "expected Class.name[index], got " + std::string(text);
      return false;
    }
    out.member = std::string(rest.substr(0, bracket));
    out.index = index;
  }
  // Catches what the splits let through: A.b.c splits at its first dot and leaves b.c as the
  // member, which is refused here.
  for (char c : out.className + out.member)
    if (c == '.' || c == '[' || c == ']' || c == '/' || c == '"') {
      error = "expected Class.name, got " + std::string(text);
      return false;
    }
  return true;
}

// Steps use their source, so quoted names keep their quotes; a count beyond the last step gives
// the whole path.
std::string Path::textUpTo(std::size_t count) const {
  std::string out = fromField ? "@" + field.text() : "/" + rootName;
  for (std::size_t i = 0; i < count && i < steps.size(); ++i) out += "/" + steps[i].source;
  return out;
}

// A word that opens with a quote is judged by its unquoted text, so "/Main Camera/0" counts as a
// path and "hello" does not.
bool looksLikePath(const Token& token) {
  if (token.raw.empty()) return false;
  if (token.raw.front() == '"') return !token.text.empty() && (token.text.front() == '/' || token.text.front() == '@');
  return token.raw.front() == '/' || token.raw.front() == '@';
}

bool parsePath(const Token& token, Path& out, std::string& error) {
  out = {};
  // "/Main Camera/0": the whole path quoted reads as its text
  const bool quoting = token.raw.empty() || token.raw.front() != '"';
  // In a path quoted as a whole, any quotes left in the text are plain characters and 0 is still
  // an index. Otherwise the raw word is read, so that /Menu/"0" can name a child called 0.
  const std::string_view src = quoting ? std::string_view(token.raw) : std::string_view(token.text);
  out.text = std::string(src);
  std::size_t pos = 0;
  if (src.empty()) {
    error = "empty path";
    return false;
  }
  if (src.front() == '@') {
    const std::size_t end = src.find('/');
    const std::string_view ref = src.substr(1, end == std::string_view::npos ? std::string_view::npos : end - 1);
    if (!parseMemberRef(ref, out.field, error)) {
      error = "path " + std::string(src) + ": " + error;
      return false;
    }
    out.fromField = true;
    pos = end == std::string_view::npos ? src.size() : end;
  } else if (src.front() == '/') {
    ++pos;
    Segment root;
    if (!readSegment(src, pos, quoting, root, error)) return false;
    if (root.text.empty()) {
      error = "path " + std::string(src) + ": a root name is missing after /";
      return false;
    }
    out.rootName = root.text;
  } else {
    error = "path " + std::string(src) + ": a path starts with /NAME or @Class.field";
    return false;
  }
  // Each pass starts on a '/', so a doubled or trailing slash gives an empty step and is refused.
  while (pos < src.size()) {
    ++pos;  // the '/'
    Segment seg;
    if (!readSegment(src, pos, quoting, seg, error)) return false;
    if (seg.text.empty()) {
      error = "path " + std::string(src) + ": empty step";
      return false;
    }
    PathStep step;
    step.source = seg.source;
    // Digits that toIndex refuses as too large fall through and become a name.
    if (!seg.quoted && toIndex(seg.text, step.index)) {
      step.kind = PathStep::Kind::Index;
    } else if (!seg.quoted && seg.text.rfind("tag:", 0) == 0) {
      // The last # splits tag from K, so tag:a#b#2 is tag a#b with K 2. The prefix tag: takes four
      // characters, so a hash at 4 means an empty tag.
      const std::size_t hash = seg.text.rfind('#');
      if (hash == std::string::npos || hash <= 4 || !toIndex(std::string_view(seg.text).substr(hash + 1), step.index)) {
        error = "path " + std::string(src) + ": expected tag:TAG#K in " + seg.source;
        return false;
      }
      step.kind = PathStep::Kind::Tag;
      step.name = seg.text.substr(4, hash - 4);
    } else {
      step.kind = PathStep::Kind::Name;
      step.name = seg.text;
    }
    out.steps.push_back(std::move(step));
  }
  return true;
}

}  // namespace scenario
