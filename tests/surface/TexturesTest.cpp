// The texture set-up's GL calls, recorded by the GL double: the full sequence of the set-up and
// of construction, the single shrink for GLs with a small maximum texture size, and the
// destructor's calls.
#include "GLRecorder.h"
#include "MapFixtures.h"
#include "dmFlotte.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using fixtures::Bytes;

double address(const void* p) {
    return double(reinterpret_cast<uintptr_t>(p));
}

// "name(a,b,...)"; the destination pointer of glGetIntegerv (a local of the caller) as "*".
std::string describe(const gldouble::Call& c) {
    std::string s = c.name + "(";
    for (size_t i = 0; i < c.args.size(); ++i) {
        char buf[32];
        if (c.name == "glGetIntegerv" && i == 1)
            std::snprintf(buf, sizeof buf, "*");
        else
            std::snprintf(buf, sizeof buf, "%.9g", c.args[i]);
        if (i != 0) s += ',';
        s += buf;
    }
    return s + ")";
}

std::vector<std::string> describeLog() {
    std::vector<std::string> out;
    for (const auto& c : gldouble::log())
        out.push_back(describe(c));
    return out;
}

std::string call(const std::string& name, std::vector<double> args) {
    return describe(gldouble::Call{name, std::move(args), {}, {}});
}

// What the set-up must issue when slot 1 is uploaded as width x height.
std::vector<std::string> expectedSetUp(const dmFlotte& f, int width1, int height1) {
    const double tex = GL_TEXTURE_2D, linear = 9729.0;
    return {
        call("glEnable", {GL_DEPTH_TEST}),
        call("glDepthFunc", {GL_LESS}),
        call("glShadeModel", {GL_SMOOTH}),
        call("glBindTexture", {tex, 1}),
        call("glPixelStorei", {GL_UNPACK_ALIGNMENT, 1}),
        call("glTexImage2D",
             {tex, 0, GL_RGBA, 256, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, address(f.texImage[0])}),
        call("glTexParameterf", {tex, GL_TEXTURE_MAG_FILTER, linear}),
        call("glTexParameterf", {tex, GL_TEXTURE_MIN_FILTER, linear}),
        call("glBindTexture", {tex, 2}),
        call("glPixelStorei", {GL_UNPACK_ALIGNMENT, 1}),
        call("glGetIntegerv", {GL_MAX_TEXTURE_SIZE, 0}),
        call("glTexImage2D", {tex, 0, GL_RGB, double(width1), double(height1), 0, GL_RGB,
                              GL_UNSIGNED_BYTE, address(f.texImage[1])}),
        call("glTexParameterf", {tex, GL_TEXTURE_MAG_FILTER, linear}),
        call("glTexParameterf", {tex, GL_TEXTURE_MIN_FILTER, linear}),
        call("glMatrixMode", {GL_MODELVIEW}),
        call("glScalef", {double(0.01f), double(0.01f), double(0.01f)}),
    };
}

// Both map files of the test patterns in the working directory.
struct MapFiles {
    fixtures::TempDir dir;
    Bytes rgba = fixtures::patternRgba();
    Bytes rgb = fixtures::patternRgbBlocks();
    MapFiles() {
        fixtures::writeFile(
            "map2.dat", fixtures::gzip(fixtures::mapContent(46, fixtures::toFileOrder(rgba, 4))));
        fixtures::writeFile(
            "map1.dat", fixtures::gzip(fixtures::mapContent(45, fixtures::toFileOrder(rgb, 3))));
    }
};

// The 256 x 256 image the box filter makes of patternRgbBlocks.
Bytes shrunkBlocks() {
    Bytes out;
    for (int by = 0; by < 256; ++by)
        for (int bx = 0; bx < 256; ++bx)
            for (int c = 0; c < 3; ++c)
                out.push_back(uint8_t(fixtures::blockBase(bx, by, c) + 7));
    return out;
}

class TexturesTest : public ::testing::Test {
  protected:
    void SetUp() override { gldouble::reset(); }
    void TearDown() override { gldouble::reset(); }
};

TEST_F(TexturesTest, ConstructionIssuesExactlyTheSetUpAndUploadsTheLoadedImages) {
    MapFiles maps;
    gldouble::setInteger(GL_MAX_TEXTURE_SIZE, {4096});
    auto f = std::make_unique<dmFlotte>(0);

    EXPECT_EQ(describeLog(), expectedSetUp(*f, 1024, 1024));
    const auto uploads = gldouble::callsNamed("glTexImage2D");
    ASSERT_EQ(uploads.size(), 2u);
    EXPECT_EQ(uploads[0].bytes, maps.rgba) << "texture name 1 receives slot 0, red first";
    EXPECT_EQ(uploads[1].bytes, maps.rgb) << "texture name 2 receives slot 1, red first";
}

// The maximum the GL reports decides one shrink by four; the height is not compared, and a
// maximum below 256 still gets the 256 x 256 image. No answer: the preset 1024 stands.
TEST_F(TexturesTest, MaximumTextureSizeSelectsTheFullOrTheBoxFilteredImage) {
    MapFiles maps;
    const Bytes shrunk = shrunkBlocks();
    const struct {
        std::optional<int32_t> maximum;
        int uploadedSide;
    } cases[] = {
        {std::nullopt, 1024}, {1024, 1024}, {16384, 1024}, {1023, 256},
        {512, 256},           {256, 256},   {128, 256},    {1, 256},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.maximum ? std::to_string(*tc.maximum) : std::string("no answer"));
        gldouble::reset(); // construction, with no answer, keeps the loaded image whole
        auto f = std::make_unique<dmFlotte>(0);
        gldouble::reset();
        if (tc.maximum) gldouble::setInteger(GL_MAX_TEXTURE_SIZE, {*tc.maximum});

        f->_init_GfxContext();

        EXPECT_EQ(describeLog(), expectedSetUp(*f, tc.uploadedSide, tc.uploadedSide));
        const auto uploads = gldouble::callsNamed("glTexImage2D");
        ASSERT_EQ(uploads.size(), 2u);
        EXPECT_EQ(uploads[1].bytes, tc.uploadedSide == 1024 ? maps.rgb : shrunk);
        EXPECT_EQ(uploads[0].bytes, maps.rgba);
        EXPECT_EQ(f->texWidth[1], 1024);
        EXPECT_EQ(f->texHeight[1], 1024);
    }
}

TEST_F(TexturesTest, DestructorDeletesNamesOneAndTwoInOneCallOnlyWhileTexturing) {
    fixtures::TempDir dir;
    for (int texturing : {1, 0, -3}) {
        SCOPED_TRACE(texturing);
        auto f = std::make_unique<dmFlotte>(0);
        f->texturing = texturing;
        gldouble::reset();
        f.reset();
        if (texturing == 0) {
            EXPECT_TRUE(gldouble::log().empty());
        } else {
            ASSERT_EQ(gldouble::names(), std::vector<std::string>{"glDeleteTextures"});
            EXPECT_EQ(gldouble::log()[0].arg(0), 2.0);
            EXPECT_EQ(gldouble::log()[0].data, (std::vector<float>{1.0f, 2.0f}));
        }
    }
}

} // namespace
