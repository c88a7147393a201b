// The few C++20 library pieces the web toolchain's standard library (libc++ 13) lacks, under
// our own names so that the game compiles the same everywhere. Natively each one is the
// standard library's own; on the web it is the stand-in below. Nothing here adds names to std.
//
//   kv::coroutine_handle<P>, kv::suspend_always     the coroutine support of <coroutine>
//   kv::fromChars(first, last, value)               std::from_chars, floating point too
//   kv::bitCast<To>(from)                           std::bit_cast
//
// A defaulted operator<=> over std::string_view or std::array does not compile there either:
// spell out the comparison a std::map needs (see content/sounds/mix.h).
#pragma once
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <system_error>
#include <type_traits>

#if __has_include(<coroutine>)
#include <coroutine>
#define KV_STD_COROUTINE std
#else
// libc++ 13 keeps them in <experimental/coroutine>, which -fcoroutines-ts makes the compiler use.
#include <experimental/coroutine>
#define KV_STD_COROUTINE std::experimental
#endif

#if __has_include(<bit>)
#include <bit>
#endif

namespace kv {

template <class Promise = void>
using coroutine_handle = KV_STD_COROUTINE::coroutine_handle<Promise>;
using suspend_always = KV_STD_COROUTINE::suspend_always;
#undef KV_STD_COROUTINE

template <class To, class From>
constexpr To bitCast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
#if defined(__cpp_lib_bit_cast)
  return std::bit_cast<To>(from);
#else
  return __builtin_bit_cast(To, from);
#endif
}

namespace compat {

// The numbers the game's files hold ("0.5", "-2.25", "600000") read without strtod: a
// decimal of few digits is an integer times a small power of ten, both exact in the type, and
// one multiplication or division rounds the way strtod does (the shortcut Clinger described).
// Anything else (an exponent, many digits) is left to strtod: nothing is returned then.
// Expects text that starts with a sign, a digit or a point.
template <class Float>
std::optional<std::from_chars_result> fromCharsExactly(const char* first, const char* last, Float& value) {
  // the largest integer and power of ten the type holds exactly
  constexpr std::uint64_t kMaxExact = std::is_same_v<Float, float> ? (1ull << 24) : (1ull << 53);
  constexpr int kMaxPower = std::is_same_v<Float, float> ? 10 : 22;
  const char* p = first;
  const bool negative = p != last && *p == '-';
  if (negative) ++p;
  std::uint64_t digits = 0;
  int count = 0, scale = 0;  // digits kept (19 at most) and the power of ten they are off by
  bool any = false;
  auto take = [&](char c, bool fraction) {
    any = true;
    if (digits == 0 && c == '0') {
      if (fraction) --scale;
      return;
    }
    if (++count > 19) return;
    digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
    if (fraction) --scale;
  };
  for (; p != last && *p >= '0' && *p <= '9'; ++p) take(*p, false);
  if (p != last && *p == '.') {
    ++p;
    for (; p != last && *p >= '0' && *p <= '9'; ++p) take(*p, true);
  }
  if (!any || count > 19 || (p != last && (*p == 'e' || *p == 'E'))) return std::nullopt;
  while (digits != 0 && digits % 10 == 0) {
    digits /= 10;
    ++scale;
  }
  if (digits > kMaxExact || scale < -kMaxPower || scale > kMaxPower) return std::nullopt;
  Float power = 1;
  for (int i = 0; i < (scale < 0 ? -scale : scale); ++i) power *= 10;
  Float read = scale < 0 ? Float(digits) / power : Float(digits) * power;
  value = negative ? -read : read;
  return std::from_chars_result{p, std::errc()};
}

// std::from_chars for float and double on strtod: the same text is read, the same result
// reported. The differences strtod has are taken away first: it skips leading white space,
// takes a '+', reads hexadecimal after "0x" and follows the C locale's decimal point (which
// no program of ours changes). Out of range leaves `value` as it was, as from_chars does.
template <class Float>
std::from_chars_result fromCharsByStrtod(const char* first, const char* last, Float& value) {
  static_assert(std::is_same_v<Float, float> || std::is_same_v<Float, double>);
  const char* p = first;
  if (p != last && *p == '-') ++p;
  if (p == last || !(*p == '.' || (*p >= '0' && *p <= '9') || *p == 'i' || *p == 'I' || *p == 'n' || *p == 'N'))
    return {first, std::errc::invalid_argument};
  // from_chars reads "0x1p3" as 0 followed by "x1p3"; strtod would read all of it.
  if (*p == '0' && p + 1 != last && (p[1] == 'x' || p[1] == 'X')) {
    value = first == p ? Float(0) : -Float(0);
    return {p + 1, std::errc()};
  }
  if (const auto quick = fromCharsExactly(first, last, value)) return *quick;
  const std::string copy(first, last);  // strtod needs the text to end
  char* end = nullptr;
  errno = 0;
  const Float read =
      std::is_same_v<Float, float> ? Float(std::strtof(copy.c_str(), &end)) : Float(std::strtod(copy.c_str(), &end));
  const int error = errno;
  if (end == copy.c_str()) return {first, std::errc::invalid_argument};
  const char* stop = first + (end - copy.c_str());
  if (error == ERANGE) return {stop, std::errc::result_out_of_range};
  value = read;
  return {stop, std::errc()};
}

}  // namespace compat

template <class T>
std::from_chars_result fromChars(const char* first, const char* last, T& value) {
#if !(defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L)
  if constexpr (std::is_floating_point_v<T>) return compat::fromCharsByStrtod(first, last, value);
  else
#endif
    return std::from_chars(first, last, value);
}

}  // namespace kv
