/*
 * Parses --size's WIDTHxHEIGHT into two ints, each 1 to the largest screen side, and words the
 * message for a refused value.
 */
#include "ScreenSizeOption.h"

#include "platform/ScreenLimits.h"

#include <charconv>

namespace {

constexpr long kLargest = platform::kLargestScreenSide;

bool parseNumber(std::string_view text, long& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The number must fill the whole part, so '320px' or an empty side as in 'x480' fails.
    return ec == std::errc() && ptr == end;
}

} // namespace

bool parseScreenSize(std::string_view text, int& width, int& height) {
    const size_t x = text.find('x');
    long w = 0;
    long h = 0;
    // Only the first x splits, so '3x4x5' leaves '4x5' as the height and fails.
    if (x == std::string_view::npos || !parseNumber(text.substr(0, x), w) ||
        !parseNumber(text.substr(x + 1), h))
        return false;
    if (w < 1 || h < 1 || w > kLargest || h > kLargest) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

std::string screenSizeError(std::string_view text) {
    const std::string largest = std::to_string(kLargest);
    return "--size takes WIDTHxHEIGHT from 1x1 to " + largest + "x" + largest + ", not '" +
           std::string(text) + "'";
}
