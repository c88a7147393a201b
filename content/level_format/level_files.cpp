#include "content/level_format/level_files.h"

#include <algorithm>
#include <map>
#include <string>
#include <system_error>

#include "content/level_format/level_parser.h"
#include "engine/core/safe_read.h"

namespace content {
namespace {

using engine::ReadRefusal;

constexpr std::string_view kPrefix = "level_";
constexpr std::string_view kSuffix = ".txt";
constexpr int kMaxLevelNumber = 999;

// Digits between "level_" and ".txt", or nothing when the name is not of that shape.
std::optional<std::string_view> numberDigits(std::string_view fileName) {
  // The equal case is "level_.txt": its 10 bytes leave no digits, and all_of below would accept
  // the empty range.
  if (fileName.size() <= kPrefix.size() + kSuffix.size()) return std::nullopt;
  if (!fileName.starts_with(kPrefix) || !fileName.ends_with(kSuffix)) return std::nullopt;
  const std::string_view digits =
      fileName.substr(kPrefix.size(), fileName.size() - kPrefix.size() - kSuffix.size());
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  return digits;
}

ParseError wholeFile(const std::filesystem::path& path, std::string message) {
  return {path.string(), 0, 0, std::move(message)};
}

}  // namespace

std::optional<int> levelNumberOfFileName(std::string_view fileName) {
  const std::optional<std::string_view> digits = numberDigits(fileName);
  // Three digits at most keep the number within 999 and the sum far from overflow. Leading zeros
  // count: "level_7.txt" and "level_007.txt" both give 7, "level_0007.txt" gives nothing.
  if (!digits || digits->size() > 3) return std::nullopt;
  int number = 0;
  for (char c : *digits) number = number * 10 + (c - '0');
  return number;
}

LevelParse loadLevelFile(const std::filesystem::path& path) {
  // A FIFO named like a level would hang the game, the checker and the bot; a link to a device
  // would be read without end.
  std::string why;
  ReadRefusal refusal = ReadRefusal::None;
  std::optional<std::string> text = engine::readSmallFile(path, kMaxLevelFileBytes, why, &refusal);
  if (!text) {
    switch (refusal) {
      case ReadRefusal::CannotOpen: return wholeFile(path, "cannot open the file");
      case ReadRefusal::TooBig: return wholeFile(path, "file larger than " + std::to_string(kMaxLevelFileBytes) + " bytes");
      case ReadRefusal::NotRegular: return wholeFile(path, "not a level file: it " + why);
      default: return wholeFile(path, "cannot read the file");
    }
  }
  return parseLevel(*text, path.string(), levelNumberOfFileName(path.filename().string()));
}

LevelDirectory loadLevelDirectory(const std::filesystem::path& directory) {
  LevelDirectory result;
  std::map<int, std::vector<std::filesystem::path>> files;
  std::error_code error;
  std::filesystem::directory_iterator entry(directory, error);
  if (error) {
    result.problems.push_back(wholeFile(directory, "cannot read the level folder: " + error.message()));
    return result;
  }
  for (; entry != std::filesystem::directory_iterator(); entry.increment(error)) {
    if (error) {
      result.problems.push_back(wholeFile(directory, "cannot read the level folder: " + error.message()));
      break;
    }
    const std::string name = entry->path().filename().string();
    if (!numberDigits(name)) continue;
    const std::optional<int> number = levelNumberOfFileName(name);
    // "level_1000.txt" has the shape but no usable number, so it is reported here instead of
    // stretching the result; a name like "notes.txt" was already passed over silently.
    if (!number) {
      result.problems.push_back(wholeFile(entry->path(), "level numbers run from 0 to " +
                                                             std::to_string(kMaxLevelNumber) +
                                                             "; file left out"));
      continue;
    }
    files[*number].push_back(entry->path());
  }
  if (files.empty()) return result;

  // The map is ordered, so its last key is the highest number: files 0, 1 and 4 give a count of 5,
  // with entries 2 and 3 marked missing.
  const int count = files.rbegin()->first + 1;
  result.levels.reserve(static_cast<std::size_t>(count));
  for (int number = 0; number < count; ++number) {
    const auto found = files.find(number);
    if (found == files.end()) {
      std::string expected = std::to_string(number);
      if (expected.size() < 2) expected.insert(0, "0");
      const std::filesystem::path missing = directory / ("level_" + expected + ".txt");
      result.levels.emplace_back(wholeFile(missing, "missing level file"));
      continue;
    }
    std::vector<std::filesystem::path>& paths = found->second;
    // "level_07.txt" and "level_7.txt" share a number, and neither is loaded. Directory order is
    // unspecified, so sorting keeps the message the same from run to run.
    if (paths.size() > 1) {
      std::sort(paths.begin(), paths.end());
      result.levels.emplace_back(wholeFile(paths[1], "a second file for level " +
                                                         std::to_string(number) + " besides " +
                                                         paths[0].filename().string()));
      continue;
    }
    result.levels.push_back(loadLevelFile(paths[0]));
  }
  return result;
}

}  // namespace content
