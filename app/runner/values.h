// Reading numbers from words and writing values into messages.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/registry.h"

namespace scenario {

inline constexpr double kFloatTolerance = 1e-4;     // floats in expects
inline constexpr double kPositionTolerance = 1e-3;  // world positions

bool parseInt(std::string_view text, std::int64_t& out);  // whole text, optional leading '-'
bool parseNumber(std::string_view text, double& out);     // whole text, finite
bool nearlyEqual(double a, double b, double tolerance = kFloatTolerance);

std::string formatNumber(double v);
std::string quoteText(std::string_view text);  // "text" with \" \\ \n escaped back
// A field's value for a message: numbers, true/false, "text", none, an object's or clip's
// name, [lists].
std::string describe(const kv::FieldValue& v);

}  // namespace scenario
