// The surface on a real GL: Mesa's llvmpipe on a headless EGL context. The textures it uploads,
// its construction before any context exists, and what its two passes put on the screen.
#include "MapFixtures.h"
#include "MesaContext.h"
#include "dmFlotte.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

using fixtures::Bytes;
using mesa::HeadlessContext;

void writeMaps(const Bytes& rgba, const Bytes& rgb) {
    fixtures::writeFile("map2.dat",
                        fixtures::gzip(fixtures::mapContent(46, fixtures::toFileOrder(rgba, 4))));
    fixtures::writeFile("map1.dat",
                        fixtures::gzip(fixtures::mapContent(45, fixtures::toFileOrder(rgb, 3))));
}

Bytes uniform(size_t pixels, Bytes pixel) {
    Bytes out;
    out.reserve(pixels * pixel.size());
    for (size_t i = 0; i < pixels; ++i)
        out.insert(out.end(), pixel.begin(), pixel.end());
    return out;
}

// Draws texture `name` unlit and unblended over the whole viewport, texture coordinates s0..s1
// and t0..t1 from the bottom left to the top right.
void drawTexturedQuad(GLuint name, float s0, float t0, float s1, float t1) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, name);
    // Nearest texels: the contents are under test here, not the filters.
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    const GLfloat vertices[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    const GLfloat coords[] = {s0, t0, s1, t0, s0, t1, s1, t1};
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, vertices);
    glTexCoordPointer(2, GL_FLOAT, 0, coords);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

// A 10 x 10 unit orthographic view of the surface from above, deep enough for any height.
void lookAtSurface(const HeadlessContext& ctx) {
    glViewport(0, 0, ctx.width(), ctx.height());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrthof(-5, 5, -5, 5, -1000, 1000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
    glClearColor(0.3f, 0.3f, 0.4f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void stirAndBuild(dmFlotte& f) {
    for (int frame = 0; frame < 20; ++frame) {
        f.runWave(0.0f, 0.3f, 0.2f, 3000);
        f.runWave(1.0f, 0.2f, 0.5f, 3000);
        f.update();
    }
    f.build();
}

// The drawn vertices span x = (0 - 23) / 6.5 .. (48 - 23) / 6.5 and y = (2 - 23) / 7.5 ..
// (48 - 23) / 7.5; at 12.8 pixels a unit in a 128-pixel view that is about x 18..113, y 28..106.
bool insideMesh(int x, int y) {
    return x >= 24 && x <= 107 && y >= 34 && y <= 100;
}
bool outsideMesh(int x, int y) {
    return x < 14 || x > 118 || y < 23 || y > 111;
}

class TexturePixelsTest : public ::testing::Test {
  protected:
    void SetUp() override { HeadlessContext::releaseCurrent(); }
    void TearDown() override { HeadlessContext::releaseCurrent(); }
    fixtures::TempDir dir;
};

TEST_F(TexturePixelsTest, UploadedTexturesHoldTheLoadedPixelsRedFirst) {
    const Bytes rgba = fixtures::patternRgba();
    const Bytes rgb = fixtures::patternRgbBlocks();
    writeMaps(rgba, rgb);
    HeadlessContext ctx(256, 256);
    ASSERT_TRUE(ctx.makeCurrent()) << ctx.error();
    auto f = std::make_unique<dmFlotte>(0);
    glViewport(0, 0, 256, 256);

    // Name 1: slot 0 with its alpha, texel (x, y) on pixel (x, y).
    drawTexturedQuad(1, 0, 0, 1, 1);
    EXPECT_TRUE(ctx.readPixels() == rgba);

    // Name 2: slot 1 at full size (llvmpipe takes 1024); its first and its last 256 x 256 block.
    for (int corner : {0, 768}) {
        SCOPED_TRACE(corner);
        const float lo = float(corner) / 1024.0f, hi = float(corner + 256) / 1024.0f;
        drawTexturedQuad(2, lo, lo, hi, hi);
        const Bytes got = ctx.readPixels();
        Bytes expected;
        for (int y = corner; y < corner + 256; ++y) {
            for (int x = corner; x < corner + 256; ++x) {
                const size_t i = (size_t(y) * 1024 + size_t(x)) * 3;
                expected.insert(expected.end(), {rgb[i], rgb[i + 1], rgb[i + 2], 255});
            }
        }
        EXPECT_TRUE(got == expected);
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// Opaque pass: name 2, red. Blended pass: name 1, green at half alpha, at the very same depth.
TEST_F(TexturePixelsTest, DrawnSurfaceCoversTheMeshAreaWithTheSecondPassOverTheFirst) {
    writeMaps(uniform(256 * 256, {0, 200, 0, 128}), uniform(1024 * 1024, {200, 0, 0}));
    HeadlessContext ctx(128, 128);
    ASSERT_TRUE(ctx.makeCurrent()) << ctx.error();
    auto f = std::make_unique<dmFlotte>(0);
    stirAndBuild(*f);

    lookAtSurface(ctx);
    const HeadlessContext::Rgba clear = ctx.at(ctx.readPixels(), 0, 0);
    f->display();
    const Bytes shot = ctx.readPixels();

    int inside = 0, outside = 0;
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            const auto p = ctx.at(shot, x, y);
            if (insideMesh(x, y)) {
                ++inside;
                // 200 * 128 / 255 of green over 200 * 127 / 255 of red, give or take rounding.
                ASSERT_NEAR(p.r, 100, 2) << x << "," << y;
                ASSERT_NEAR(p.g, 100, 2) << x << "," << y;
                ASSERT_EQ(p.b, 0) << x << "," << y;
            } else if (outsideMesh(x, y)) {
                ++outside;
                ASSERT_EQ(p, clear) << x << "," << y;
            }
        }
    }
    EXPECT_GT(inside, 4000);
    EXPECT_GT(outside, 2000);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// The demo constructs its surface before any GL context exists. The set-up's calls must then go
// nowhere (libglvnd dispatches them to no-op stubs) and leave nothing behind for the context
// that is created afterwards.
TEST_F(TexturePixelsTest, ConstructionWithoutAContextIsHarmless) {
    writeMaps(uniform(256 * 256, {0, 200, 0, 128}), uniform(1024 * 1024, {200, 0, 0}));
    ASSERT_FALSE(HeadlessContext::anyCurrent());

    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    auto f = std::make_unique<dmFlotte>(0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(f->texImage[0][1], 200) << "the maps are loaded all the same";
    EXPECT_EQ(f->texImage[1][0], 200);

    HeadlessContext ctx(128, 128);
    ASSERT_TRUE(ctx.makeCurrent()) << ctx.error();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST)) << "the set-up's glEnable reached no context";
    GLfloat modelview[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(modelview[i], i % 5 == 0 ? 1.0f : 0.0f)
            << "the set-up's scale reached no context";

    // The object works in the new context: uploaded again there, it draws as usual.
    f->_init_GfxContext();
    stirAndBuild(*f);
    lookAtSurface(ctx);
    const HeadlessContext::Rgba clear = ctx.at(ctx.readPixels(), 0, 0);
    f->display();
    const Bytes shot = ctx.readPixels();
    const auto centre = ctx.at(shot, 64, 64);
    EXPECT_NEAR(centre.r, 100, 2);
    EXPECT_NEAR(centre.g, 100, 2);
    EXPECT_EQ(ctx.at(shot, 2, 2), clear);

    // And the object is destroyed in a context like any other.
    f.reset();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

} // namespace
