// Shared set-up of the scene tests: the fixture image folder the scene is pointed at for
// sky.raw and stone3.raw, and a fresh global water surface.
#pragma once

#include "TestGLView.h"
#include "dmFlotte.h"
#include "platform/NSObject.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace scene {

inline const std::filesystem::path kImageDir = SCENE_IMAGE_DIR;

// Writes a raw image file of the given length, byte i holding (i * step + seed) mod 256.
void writeImage(const std::string& name, size_t length, uint8_t seed, uint8_t step = 1);
std::vector<uint8_t> imageBytes(size_t length, uint8_t seed, uint8_t step = 1);

// Every scene test starts with no images and no water surface.
class SceneTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Creates and initialises a scene view over the full screen; the view's stdout is captured.
    TestGLView* makeView(std::string* printed = nullptr);
    std::vector<TestGLView*> views_;
    NSAutoreleasePool* pool_ = nullptr;
};

// The 5-6-5 pixel that Mesa's llvmpipe stores for a colour: each channel is first quantised
// to 8 bits (rounded), then its low bits are dropped.
uint16_t rgb565(uint8_t r, uint8_t g, uint8_t b);
uint16_t rgb565(float r, float g, float b);

} // namespace scene
