// The web build reads every floating-point number of the game (level cell sizes, scene
// settings, script numbers) through kv::compat::fromCharsByStrtod; natively through
// std::from_chars. The two must agree on what they read, where they stop and what they report.
#include "platform/std_compat.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

template <class Float>
void expectSameAsStd(const std::string& text) {
  SCOPED_TRACE("text \"" + text + "\"");
  const char* first = text.data();
  const char* last = first + text.size();
  Float expected = Float(42.5), got = Float(42.5);  // untouched on failure, by both
  const auto want = std::from_chars(first, last, expected);
  const auto have = kv::compat::fromCharsByStrtod(first, last, got);
  EXPECT_EQ(have.ptr - first, want.ptr - first);
  EXPECT_EQ(have.ec, want.ec);
  if (std::isnan(expected)) {
    EXPECT_TRUE(std::isnan(got));
  } else {
    EXPECT_EQ(kv::bitCast<std::uint64_t>(double(got)), kv::bitCast<std::uint64_t>(double(expected))) << got << " vs " << expected;
  }
}

const std::vector<std::string> kTexts = {
    // what the game's files and scripts hold
    "1",
    "0.5",
    "2.25",
    "-3.75",
    "10",
    "0",
    "-0",
    "1e3",
    "1.5E-2",
    ".5",
    "5.",
    "-.5",
    "123456.789",
    "0.1",
    "3.14159265358979323846",
    "1e-5",
    // where reading stops
    "1.5abc",
    "2,5",
    "1e",
    "1e+",
    "1e-x",
    "7 ",
    "3.0.1",
    "1..2",
    "--1",
    "-",
    ".",
    "",
    "e5",
    // what strtod takes and from_chars does not
    "+1",
    " 1",
    "\t2",
    "0x10",
    "-0x1p3",
    "0X1A",
    // named values
    "inf",
    "-inf",
    "INF",
    "infinity",
    "Infinity",
    "nan",
    "-nan",
    "NaN",
    "nan(12)",
    "in",
    "na",
    // out of range
    "1e400",
    "-1e400",
    "1e39",
    "123456789012345678901234567890",
};

TEST(FromCharsFallback, readsDoublesAsTheStandardLibraryDoes) {
  for (const std::string& text : kTexts) expectSameAsStd<double>(text);
}

TEST(FromCharsFallback, readsFloatsAsTheStandardLibraryDoes) {
  for (const std::string& text : kTexts) expectSameAsStd<float>(text);
}

// Short decimals are read without strtod, as an integer and a power of ten: the texts at the
// edges of that shortcut (the largest integer the type holds exactly, the largest power, zeros
// that move the point) and a spread of random ones must read to the same bits as strtod gives.
std::vector<std::string> shortcutTexts() {
  std::vector<std::string> texts = {
      "16777216",
      "16777217",
      "16777215",
      "1677721.6",
      "0.16777217",
      "9007199254740992",
      "9007199254740993",
      "0.0000000001",
      "0.00000000001",
      "10000000000",
      "100000000000",
      "1e10",
      "600000",
      "43200000",
      "0.1000000",
      "000123.4500",
      "-0.0",
      "0.",
      "-0.00",
      "1234567890123456789",
      "12345678901234567890",
      "0.3",
      "0.7",
      "2.675",
      "1.005",
      "8.589973e9",
      "3.4028235e38",
      "0.000000000000000000001",
      "4.35",
      "-17.5e",
      "9.99999999",
      "1.00000005",
      "33554431",
      "33554433",
      "0.0078125",
  };
  std::uint64_t seed = 0x2545F4914F6CDD1Dull;
  auto next = [&seed] {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    return seed;
  };
  for (int i = 0; i < 20000; ++i) {
    std::string t = (next() % 4 == 0) ? "-" : "";
    const int whole = static_cast<int>(next() % 9), fraction = static_cast<int>(next() % 12);
    for (int d = 0; d < whole; ++d) t += static_cast<char>('0' + next() % 10);
    if (fraction > 0 || whole == 0) t += '.';
    for (int d = 0; d < fraction || (whole == 0 && d == 0); ++d) t += static_cast<char>('0' + next() % 10);
    texts.push_back(t);
  }
  return texts;
}

TEST(FromCharsFallback, readsShortDecimalsToTheSameBitsAsStrtod) {
  for (const std::string& text : shortcutTexts()) {
    expectSameAsStd<float>(text);
    expectSameAsStd<double>(text);
  }
}

TEST(FromCharsFallback, readsOnlyItsRangeOfALongerText) {
  // a number taken out of a line: the digits after `last` are not part of it
  const std::string line = "cell: 2.5 25";
  float size = 0;
  const auto r = kv::compat::fromCharsByStrtod(line.data() + 6, line.data() + 8, size);
  EXPECT_EQ(r.ec, std::errc());
  EXPECT_EQ(r.ptr, line.data() + 8);
  EXPECT_EQ(size, 2.0f);
}

TEST(FromChars, integersAndFloatsGoThroughOneName) {
  const std::string text = "-12x";
  int i = 0;
  double d = 0;
  EXPECT_EQ(kv::fromChars(text.data(), text.data() + text.size(), i).ptr, text.data() + 3);
  EXPECT_EQ(i, -12);
  EXPECT_EQ(kv::fromChars(text.data(), text.data() + text.size(), d).ptr, text.data() + 3);
  EXPECT_EQ(d, -12.0);
}

TEST(BitCast, keepsEveryBitOfAFloat) {
  for (const std::uint32_t bits : {0x00000000u, 0x80000000u, 0x7fc00001u, 0xff800000u, 0x00000001u, 0x3f800000u}) {
    EXPECT_EQ(kv::bitCast<std::uint32_t>(kv::bitCast<float>(bits)), bits);
  }
  static_assert(kv::bitCast<std::uint32_t>(1.0f) == 0x3f800000u);
}

}  // namespace
