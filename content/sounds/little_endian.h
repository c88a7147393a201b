// Numbers as WAV and Ogg files store them: the least significant byte first.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine::sounds {

inline std::uint32_t little32(const unsigned char* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
inline std::uint16_t little16(const unsigned char* p) { return std::uint16_t(p[0] | p[1] << 8); }

// The four bytes of `bytes` from `at` on; the caller has checked they are there.
inline std::uint32_t little32(std::string_view bytes, std::size_t at) {
  return little32(reinterpret_cast<const unsigned char*>(bytes.data()) + at);
}

}  // namespace engine::sounds
