// The screen size option that water-demo and water-capture share: --size WIDTHxHEIGHT.
#pragma once

#include <string>
#include <string_view>

// WIDTHxHEIGHT in whole pixels, 1 to platform::kLargestScreenSide each, the run options' own
// limit. False, with width and height untouched, for anything else.
bool parseScreenSize(std::string_view text, int& width, int& height);

// What to say about a value parseScreenSize refused.
std::string screenSizeError(std::string_view text);
