// 5-6-5 pixels widened to bytes and narrowed back.
#include "platform/Pixel565.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

// A frame read back as bytes must come out as the pixels GL drew: narrowing undoes widening
// for every 5-6-5 value.
TEST(Pixel565, NarrowingUndoesWideningForEveryPixel) {
    for (unsigned v = 0; v <= 0xFFFF; ++v) {
        const auto p = static_cast<uint16_t>(v);
        ASSERT_EQ(rgb565From8(red8(p), green8(p), blue8(p)), p) << std::hex << v;
    }
}

// Bytes between two widened levels go to the nearer one.
TEST(Pixel565, NarrowingRoundsToTheNearestLevel) {
    const struct {
        uint8_t channel;
        unsigned maxValue;
        uint16_t level;
    } cases[] = {
        {0, 31, 0},    {4, 31, 0},    {5, 31, 1},    {255, 31, 31}, {251, 31, 31}, {250, 31, 30},
        {0, 63, 0},    {2, 63, 0},    {3, 63, 1},    {255, 63, 63}, {253, 63, 63}, {252, 63, 62},
        {128, 31, 16}, {127, 31, 15}, {128, 63, 32}, {127, 63, 31},
    };
    for (const auto& c : cases)
        EXPECT_EQ(narrowed(c.channel, c.maxValue), c.level)
            << int(c.channel) << " of " << c.maxValue;
}

} // namespace
