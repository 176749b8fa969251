// The two drawing passes, recorded by the GL double: the strips each pass draws, the state each
// pass runs under and the state left on return.
#include "GLRecorder.h"
#include "MapFixtures.h"
#include "dmFlotte.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Each pass issues this many glDrawArrays calls, so a whole display() logs 2 * 24 = 48 draws, the
// first pass's 24 strips followed by the second's.
constexpr int kStrips = 24;
// Each strip alternates between two element rows 2 apart and visits 24 columns, giving 2 * 24 = 48
// vertices, as the first and last strip checks below trace.
constexpr int kStripVertices = 48;

// The GL state that the recorded calls set, replayed call by call from the GL's defaults.
struct GLState {
    // Keyed by the capability as the double records it. A capability that never appears counts as
    // off, which on() relies on.
    std::map<double, bool> enabled;       // glEnable / glDisable
    std::map<double, bool> clientEnabled; // glEnableClientState / glDisableClientState
    // The starting values are the GL's own defaults: depth test GL_LESS, texture 0, environment
    // GL_MODULATE and blending GL_ONE, GL_ZERO.
    double depthFunc = GL_LESS;
    double boundTexture = 0;
    double envMode = GL_MODULATE;
    double blendSrc = GL_ONE, blendDst = GL_ZERO;

    // Each recorded call updates only the field it sets, and calls not listed leave the state
    // alone. glBindTexture keeps argument 1, the texture name, and ignores the target. glTexEnvi
    // counts only when its parameter is GL_TEXTURE_ENV_MODE.
    void apply(const gldouble::Call& c) {
        if (c.name == "glEnable") enabled[c.arg(0)] = true;
        if (c.name == "glDisable") enabled[c.arg(0)] = false;
        if (c.name == "glEnableClientState") clientEnabled[c.arg(0)] = true;
        if (c.name == "glDisableClientState") clientEnabled[c.arg(0)] = false;
        if (c.name == "glDepthFunc") depthFunc = c.arg(0);
        if (c.name == "glBindTexture") boundTexture = c.arg(1);
        if (c.name == "glTexEnvi" && c.arg(1) == GL_TEXTURE_ENV_MODE) envMode = c.arg(2);
        if (c.name == "glBlendFunc") {
            blendSrc = c.arg(0);
            blendDst = c.arg(1);
        }
    }
    // count() comes first so that a capability never touched reads as off instead of throwing from
    // at().
    bool on(double cap) const { return enabled.count(cap) && enabled.at(cap); }
    bool clientOn(double a) const { return clientEnabled.count(a) && clientEnabled.at(a); }
};

// One glDrawArrays call, with a copy of the replayed state taken when it was issued. Later calls
// in the log do not alter a state already copied into a Draw.
struct Draw {
    GLState state;           // in force when the draw was issued
    std::vector<float> data; // vertices (3 floats each), then texture coordinates
    double mode = 0, first = 0, count = 0;
    // at() throws for a vertex beyond the data, so a short array fails the test instead of reading
    // past its end.
    float x(int j) const { return data.at(size_t(j) * 3); }
    float y(int j) const { return data.at(size_t(j) * 3 + 1); }
    // The split point is count * 3 floats. With count 48, that gives 144 position floats, and the
    // other 96 are texture coordinates, two per vertex.
    std::vector<float> positions() const { return {data.begin(), data.begin() + long(count) * 3}; }
    std::vector<float> texCoords() const { return {data.begin() + long(count) * 3, data.end()}; }
};

// Every draw of the log with the state it ran under, and the state after the last call.
std::vector<Draw> replay(GLState* end) {
    // Every replay starts again from the defaults, so the result depends only on the current log.
    GLState state;
    std::vector<Draw> draws;
    for (const auto& c : gldouble::log()) {
        // The state is applied before the draw is recorded. A glDrawArrays changes none of the
        // tracked fields, so the copied state is the one in force for that draw.
        state.apply(c);
        if (c.name == "glDrawArrays")
            draws.push_back(Draw{state, c.data, c.arg(0), c.arg(1), c.arg(2)});
    }
    *end = state;
    return draws;
}

class DrawingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The log is reset again once construction and the element setup are done, so each test's
        // log holds only what display() records.
        gldouble::reset();
        surface = std::make_unique<dmFlotte>(0);
        // Each element tells where it came from: position (row, column, 0.5), first-pass
        // coordinates (row + 0.25, column), second-pass coordinates (row + 0.75, column).
        for (int r = 0; r < dmFlotte::kMeshRoom; ++r) {
            for (int c = 0; c < dmFlotte::kMeshRoom; ++c) {
                // The position of element (r, c) is set to its own indices, so every drawn vertex
                // tells which element it came from.
                surface->vertexPos[r][c] = {float(r), float(c), 0.5f};
                surface->shiftedTexCoord[r][c] = {float(r) + 0.25f, float(c)};
                surface->normalTexCoord[r][c] = {float(r) + 0.75f, float(c)};
            }
        }
        gldouble::reset();
    }
    void TearDown() override { gldouble::reset(); }

    // Declared before surface, so the temporary working directory exists while the surface is
    // built and is removed only after the surface is destroyed.
    fixtures::TempDir dir;
    std::unique_ptr<dmFlotte> surface;
};

TEST_F(DrawingTest, EachPassDraws24StripsOf48VerticesOverTheSamePositions) {
    surface->display();
    GLState end;
    const std::vector<Draw> draws = replay(&end);

    ASSERT_EQ(draws.size(), size_t(2 * kStrips));
    for (const Draw& d : draws) {
        EXPECT_EQ(d.mode, GL_TRIANGLE_STRIP);
        EXPECT_EQ(d.first, 0);
        EXPECT_EQ(d.count, kStripVertices);
        // Five floats per vertex: three for the position and two for the texture coordinates. For
        // 48 vertices that is 240.
        ASSERT_EQ(d.data.size(), size_t(kStripVertices) * 5) << "both arrays enabled and set";
    }
    // First strip: (2, 2), (0, 2), (2, 4), (0, 4), ...; last strip ends (48, 48), (46, 48).
    const Draw& firstStrip = draws.front();
    const float starts[4][2] = {{2, 2}, {0, 2}, {2, 4}, {0, 4}};
    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(firstStrip.x(j), starts[j][0]) << j;
        EXPECT_EQ(firstStrip.y(j), starts[j][1]) << j;
    }
    // The first pass's last strip, at index 23. Its vertex 46 is element (48, 48) and vertex 47 is
    // element (46, 48).
    const Draw& lastStrip = draws[kStrips - 1];
    EXPECT_EQ(lastStrip.x(46), 48);
    EXPECT_EQ(lastStrip.y(46), 48);
    EXPECT_EQ(lastStrip.x(47), 46);
    EXPECT_EQ(lastStrip.y(47), 48);
    // Strips go up two rows at a time from row 0.
    for (int s = 0; s < kStrips; ++s) {
        // Strip s puts its odd vertices on row 2s and its even vertices on row 2s + 2. For
        // example, s = 23 covers rows 46 and 48.
        EXPECT_EQ(draws[size_t(s)].x(1), float(2 * s)) << s;
        EXPECT_EQ(draws[size_t(s)].x(0), float(2 * s + 2)) << s;
    }

    for (int s = 0; s < kStrips; ++s) {
        const Draw& first = draws[size_t(s)];
        // The second pass's strip s comes kStrips draws after the first pass's.
        const Draw& second = draws[size_t(s + kStrips)];
        EXPECT_EQ(first.positions(), second.positions()) << "strip " << s;
        // The coordinates come from the same elements: the first pass's grid, then the second's.
        for (int j = 0; j < kStripVertices; ++j) {
            const float* p = &first.data[size_t(j) * 3];
            // The texture floats of vertex j start after the 48 * 3 position floats. For j = 1
            // that is offset 144 + 2 = 146.
            const float* t1 = &first.data[size_t(kStripVertices) * 3 + size_t(j) * 2];
            const float* t2 = &second.data[size_t(kStripVertices) * 3 + size_t(j) * 2];
            // The +0.25 and +0.75 row markers set in SetUp show that the first pass takes
            // shiftedTexCoord and the second takes normalTexCoord, from the same element as the
            // position.
            ASSERT_EQ(t1[0], p[0] + 0.25f);
            ASSERT_EQ(t2[0], p[0] + 0.75f);
            ASSERT_EQ(t1[1], p[1]);
            ASSERT_EQ(t2[1], p[1]);
        }
    }
}

TEST_F(DrawingTest, OpaquePassWithNameTwoThenBlendedPassWithNameOneAtEqualDepth) {
    surface->display();
    GLState end;
    const std::vector<Draw> draws = replay(&end);
    ASSERT_EQ(draws.size(), size_t(2 * kStrips));

    const GLState& first = draws.front().state;
    EXPECT_TRUE(first.on(GL_TEXTURE_2D));
    EXPECT_FALSE(first.on(GL_BLEND));
    // The first pass is opaque: texture name 2, replaced outright by the texture colour, with
    // blending off.
    EXPECT_EQ(first.boundTexture, 2);
    EXPECT_EQ(first.envMode, GL_REPLACE);
    EXPECT_EQ(first.depthFunc, GL_LESS);

    // The first draw of the second pass, taken after all of the first pass's calls have been
    // replayed.
    const GLState& second = draws[kStrips].state;
    EXPECT_TRUE(second.on(GL_TEXTURE_2D));
    EXPECT_TRUE(second.on(GL_BLEND));
    EXPECT_EQ(second.boundTexture, 1);
    EXPECT_EQ(second.envMode, GL_MODULATE);
    EXPECT_EQ(second.blendSrc, GL_SRC_ALPHA);
    EXPECT_EQ(second.blendDst, GL_ONE_MINUS_SRC_ALPHA);
    // GL_LEQUAL lets the second pass's fragments, at the depth the first pass wrote, pass the
    // depth test. With GL_LESS they would be rejected.
    EXPECT_EQ(second.depthFunc, GL_LEQUAL);

    // On return: client arrays off, depth GL_LESS; texturing and blending left as they are.
    EXPECT_FALSE(end.clientOn(GL_VERTEX_ARRAY));
    EXPECT_FALSE(end.clientOn(GL_TEXTURE_COORD_ARRAY));
    EXPECT_EQ(end.depthFunc, GL_LESS);
    EXPECT_TRUE(end.on(GL_TEXTURE_2D));
    EXPECT_TRUE(end.on(GL_BLEND));
    EXPECT_EQ(end.boundTexture, 1);
    EXPECT_EQ(end.envMode, GL_MODULATE);
    EXPECT_EQ(end.blendSrc, GL_SRC_ALPHA);
    EXPECT_EQ(end.blendDst, GL_ONE_MINUS_SRC_ALPHA);
}

TEST_F(DrawingTest, WithoutTexturingNoTextureEnvironmentOrBlendCallAndBothPassesDraw) {
    surface->texturing = 0;
    surface->display();

    // Any glEnable, glBindTexture, glTexEnvi or glBlendFunc in the log fails the test and is
    // reported by name.
    for (const std::string& name : gldouble::names()) {
        EXPECT_TRUE(name == "glEnableClientState" || name == "glDisableClientState" ||
                    name == "glTexCoordPointer" || name == "glVertexPointer" ||
                    name == "glDrawArrays" || name == "glDepthFunc")
            << name;
    }
    GLState end;
    // Turning texturing off removes only the texture setup; both passes still draw all 48 strips.
    EXPECT_EQ(replay(&end).size(), size_t(2 * kStrips));
    EXPECT_EQ(end.depthFunc, GL_LESS);
    EXPECT_FALSE(end.clientOn(GL_VERTEX_ARRAY));
    EXPECT_FALSE(end.clientOn(GL_TEXTURE_COORD_ARRAY));
}

TEST_F(DrawingTest, DrawingChangesNothingInTheObjectAndRepeatsIdentically) {
    std::vector<unsigned char> before(sizeof(dmFlotte));
    // A byte snapshot of the whole object, taken before the first display(). It is compared after
    // the second display().
    std::memcpy(before.data(), static_cast<const void*>(surface.get()), sizeof(dmFlotte));
    surface->display();
    // Copied before reset() clears the log, so the two displays can be compared call by call.
    const auto firstLog = gldouble::log();
    gldouble::reset();
    surface->display();

    EXPECT_EQ(std::memcmp(before.data(), static_cast<const void*>(surface.get()), sizeof(dmFlotte)),
              0);
    ASSERT_EQ(gldouble::log().size(), firstLog.size());
    for (size_t i = 0; i < firstLog.size(); ++i) {
        EXPECT_EQ(gldouble::log()[i].name, firstLog[i].name);
        EXPECT_EQ(gldouble::log()[i].data, firstLog[i].data);
    }
}

} // namespace
