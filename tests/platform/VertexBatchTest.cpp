// Draws gathered into one upload and one draw must rasterise what the separate draws would:
// the same triangles, in the same order, each with the same facing, from the client arrays'
// elements as their strides place them.
#include "VertexBatch.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using gles1::ClientArray;
using gles1::VertexBatch;

// A triangle by its vertices' first position component, in the winding GL gives it.
using Triangle = std::array<float, 3>;

// The triangles of area a strip or list of these vertices makes (odd strip triangles swap
// their first two vertices, as GL orders them); triangles of no area draw nothing.
std::vector<Triangle> triangles(unsigned mode, const std::vector<float>& x) {
    std::vector<Triangle> out;
    const auto add = [&](float a, float b, float c) {
        if (a != b && b != c && a != c) out.push_back({a, b, c});
    };
    if (mode == GL_TRIANGLES)
        for (std::size_t i = 0; i + 2 < x.size(); i += 3)
            add(x[i], x[i + 1], x[i + 2]);
    else
        for (std::size_t i = 0; i + 2 < x.size(); ++i)
            i % 2 == 0 ? add(x[i], x[i + 1], x[i + 2]) : add(x[i + 1], x[i], x[i + 2]);
    return out;
}

// Positions whose x numbers the vertex (all distinct), two floats each, and a coordinate array.
struct Arrays {
    std::vector<float> positions;
    std::vector<float> coordinates;
    explicit Arrays(int count) {
        for (int i = 0; i < count; ++i) {
            positions.insert(positions.end(), {float(i), -float(i)});
            coordinates.insert(coordinates.end(), {0.5f * float(i), 0.25f});
        }
    }
    ClientArray position() const { return {true, 2, 0, positions.data()}; }
    ClientArray coordinate() const { return {true, 2, 0, coordinates.data()}; }
};

// The x of every batched vertex of one draw.
std::vector<float> drawnX(const VertexBatch& batch, const gles1::BatchedDraw& draw) {
    std::vector<float> x;
    const int floats = batch.layout().floatsPerVertex();
    for (int i = draw.first; i < draw.first + draw.count; ++i)
        x.push_back(batch.vertices()[std::size_t(i * floats)]);
    return x;
}

TEST(VertexBatchTest, JoinedDrawsMakeTheSameTrianglesInOrder) {
    struct Case {
        const char* name;
        unsigned mode;
        std::vector<std::pair<int, int>> draws; // first, count
    };
    const Case cases[] = {
        {"even strips", GL_TRIANGLE_STRIP, {{0, 4}, {4, 6}}},
        {"odd strip before another", GL_TRIANGLE_STRIP, {{0, 5}, {5, 4}, {9, 3}}},
        {"strips too short to draw between", GL_TRIANGLE_STRIP, {{0, 4}, {4, 2}, {6, 1}, {7, 4}}},
        {"the water's strips", GL_TRIANGLE_STRIP, {{0, 48}, {48, 48}, {96, 48}, {144, 48}}},
        {"triangle lists with leftovers", GL_TRIANGLES, {{0, 7}, {7, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Arrays arrays(200);
        VertexBatch batch;
        std::vector<Triangle> expected;
        for (const auto& [first, count] : c.draws) {
            ASSERT_TRUE(batch.add(c.mode, first, count, arrays.position(), arrays.coordinate()));
            std::vector<float> x;
            for (int i = first; i < first + count; ++i)
                x.push_back(float(i));
            const std::vector<Triangle> own = triangles(c.mode, x);
            expected.insert(expected.end(), own.begin(), own.end());
        }
        ASSERT_EQ(batch.draws().size(), 1u);
        EXPECT_EQ(batch.draws()[0].mode, c.mode);
        EXPECT_EQ(triangles(c.mode, drawnX(batch, batch.draws()[0])), expected);
    }
}

TEST(VertexBatchTest, VerticesComeFromTheirStridesInterleaved) {
    // Positions of three floats inside records of five, coordinates packed.
    const std::vector<float> records = {1, 2, 3, 90, 91, 4, 5, 6, 92, 93, 7, 8, 9, 94, 95};
    const std::vector<float> coordinates = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f};
    VertexBatch batch;
    ASSERT_TRUE(batch.add(GL_TRIANGLES, 0, 3, {true, 3, 5 * sizeof(float), records.data()},
                          {true, 2, 0, coordinates.data()}));
    EXPECT_EQ(batch.layout().floatsPerVertex(), 5);
    EXPECT_EQ(batch.vertices(),
              (std::vector<float>{1, 2, 3, 0.1f, 0.2f, 4, 5, 6, 0.3f, 0.4f, 7, 8, 9, 0.5f, 0.6f}));
    // From `first` on.
    batch.clear();
    ASSERT_TRUE(batch.add(GL_POINTS, 2, 1, {true, 3, 5 * sizeof(float), records.data()},
                          {false, 2, 0, coordinates.data()}));
    EXPECT_EQ(batch.vertices(), (std::vector<float>{7, 8, 9}));
}

TEST(VertexBatchTest, WhatCannotJoinStaysApartOrWaits) {
    const Arrays arrays(20);
    VertexBatch batch;
    ASSERT_TRUE(batch.add(GL_TRIANGLE_STRIP, 0, 4, arrays.position(), arrays.coordinate()));
    // Another mode: a draw of its own in the same batch.
    ASSERT_TRUE(batch.add(GL_TRIANGLES, 4, 3, arrays.position(), arrays.coordinate()));
    ASSERT_EQ(batch.draws().size(), 2u);
    EXPECT_EQ(batch.draws()[1].first, 4);
    EXPECT_EQ(drawnX(batch, batch.draws()[1]), (std::vector<float>{4, 5, 6}));
    // Another layout (no coordinates): refused until the batch is drawn and cleared.
    ClientArray off = arrays.coordinate();
    off.enabled = false;
    EXPECT_FALSE(batch.add(GL_TRIANGLES, 0, 3, arrays.position(), off));
    EXPECT_EQ(batch.draws().size(), 2u);
    batch.clear();
    EXPECT_TRUE(batch.add(GL_TRIANGLES, 0, 3, arrays.position(), off));
    EXPECT_EQ(batch.layout().floatsPerVertex(), 2);
    // Draws that make nothing add nothing: no position array, a negative first.
    batch.clear();
    ClientArray noPositions = arrays.position();
    noPositions.enabled = false;
    EXPECT_TRUE(batch.add(GL_TRIANGLES, 0, 3, noPositions, arrays.coordinate()));
    EXPECT_TRUE(batch.add(GL_TRIANGLES, -1, 3, arrays.position(), arrays.coordinate()));
    EXPECT_TRUE(batch.empty());
}

} // namespace
