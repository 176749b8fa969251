/*
 * Support code for the scene tests. It writes predictable image files into a scratch folder and
 * points the scene at that folder. It also sets up and tears down each test's autorelease pool,
 * global water object and folder, creates views while optionally capturing what their
 * initialisation prints, and packs colours into 16-bit 5-6-5 pixels.
 */
#include "SceneFixture.h"

#include "ImageFolder.h"

#include <cmath>
#include <fstream>

namespace scene {

// Byte i is i * step + seed taken modulo 256, so seed 7 with step 1 gives 7, 8, 9 … and wraps back
// to 0 after 255.
std::vector<uint8_t> imageBytes(size_t length, uint8_t seed, uint8_t step) {
    std::vector<uint8_t> bytes(length);
    for (size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<uint8_t>(i * step + seed);
    return bytes;
}

void writeImage(const std::string& name, size_t length, uint8_t seed, uint8_t step) {
    const std::vector<uint8_t> bytes = imageBytes(length, seed, step);
    std::ofstream out(kImageDir / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(length));
    ASSERT_TRUE(out.good()) << "cannot write fixture " << (kImageDir / name);
}

void SceneTest::SetUp() {
    pool_ = (new NSAutoreleasePool)->init();
    // Removing and re-creating the folder keeps image files from an earlier test from being found
    // by the next one.
    std::filesystem::remove_all(kImageDir);
    std::filesystem::create_directories(kImageDir);
    setImageFolder(kImageDir.string());
    delete gFlotte;
    gFlotte = nullptr;
}

void SceneTest::TearDown() {
    for (TestGLView* view : views_)
        view->release();
    delete gFlotte;
    gFlotte = nullptr;
    std::filesystem::remove_all(kImageDir);
    setImageFolder("");
    pool_->release();
}

TestGLView* SceneTest::makeView(std::string* printed) {
    auto* view = new TestGLView;
    views_.push_back(view);
    if (printed != nullptr) ::testing::internal::CaptureStdout();
    EXPECT_EQ(view->initWithFrame(CGRectMake(0, 0, 320, 480)), view);
    // Flushing puts everything initialisation printed into the capture before it is read back.
    std::fflush(stdout);
    if (printed != nullptr) *printed = ::testing::internal::GetCapturedStdout();
    return view;
}

uint16_t rgb565(uint8_t r, uint8_t g, uint8_t b) {
    // Red keeps its top 5 bits, green 6 and blue 5, so (255, 255, 255) packs to 0xFFFF.
    return static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

uint16_t rgb565(float r, float g, float b) {
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(v * 255.0f)); };
    return rgb565(byte(r), byte(g), byte(b));
}

} // namespace scene
