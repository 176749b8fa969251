// The interactive view on Mesa: drops land under the pointer whatever the camera, pausing
// freezes the water but not the camera, stepping advances it one frame, rain and clear water.
#include "InteractiveSceneFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace {

using interaction_test::Cell;
using interaction_test::differingCells;
using interaction_test::InteractiveSceneTest;
using interaction_test::WaterState;

constexpr float kWidth = 320, kHeight = 480;

// Where the camera shows the mesh vertex (i, j) of still water, from the camera's fields: the
// scene looks straight down, so world (x, y, 0) is at eye (offset x - y, offset y + x,
// -distance) and the perspective divides by the distance.
CGPoint screenPointOf(const UIGLCameraView& camera, int i, int j) {
    const double x = (i - 23) / 6.5;
    const double y = (j - 23) / 7.5;
    const double f = 1 / std::tan(camera.mCameraFOV * M_PI / 360);
    const double aspect = kWidth / kHeight;
    const double d = camera.mCameraDistance;
    const double ndcX = f / aspect * (camera.mCameraOffsetX - y) / d;
    const double ndcY = f * (camera.mCameraOffsetY + x) / d;
    return CGPoint{float((ndcX + 1) / 2 * kWidth), float((1 - ndcY) / 2 * kHeight)};
}

// The height cells whose drop rises under the drawn vertex nearest to the point (several when
// the point lies halfway between vertices), or none when the point lies beside the drawn water
// (rows 0..48, columns 2..48). Vertex (i, j) shows the smoothed height [i + 1][j + 1], and a
// lone disturbance of cell [r][c] smooths to its peak at [r - 1][c - 1]: the cell is
// [i + 2][j + 2]. Points within a cell of the water's edge are ambiguous and fail the test's
// own table.
std::vector<Cell> cellsUnder(const UIGLCameraView& camera, CGPoint p) {
    const CGPoint a = screenPointOf(camera, 0, 2);
    const CGPoint b = screenPointOf(camera, 1, 3);
    const float spacing = std::fmax(std::fabs(b.x - a.x), std::fabs(b.y - a.y));
    double best = std::numeric_limits<double>::infinity();
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
    for (int i = 0; i <= 48; ++i)
        for (int j = 2; j <= 48; ++j) {
            const CGPoint s = screenPointOf(camera, i, j);
            left = std::fmin(left, s.x);
            right = std::fmax(right, s.x);
            top = std::fmin(top, s.y);
            bottom = std::fmax(bottom, s.y);
            best = std::fmin(best, std::hypot(s.x - p.x, s.y - p.y));
        }
    const bool inside = p.x > left && p.x < right && p.y > top && p.y < bottom;
    const bool clear = p.x > left + spacing && p.x < right - spacing && p.y > top + spacing &&
                       p.y < bottom - spacing;
    const bool clearlyOutside = p.x < left - spacing || p.x > right + spacing ||
                                p.y < top - spacing || p.y > bottom + spacing;
    EXPECT_TRUE(clear || clearlyOutside)
        << "test point " << p.x << "," << p.y << " lies on the edge";
    std::vector<Cell> cells;
    if (!inside) return cells;
    for (int i = 0; i <= 48; ++i)
        for (int j = 2; j <= 48; ++j) {
            const CGPoint s = screenPointOf(camera, i, j);
            if (std::hypot(s.x - p.x, s.y - p.y) <= best + 0.1 * spacing)
                cells.push_back({i + 2, j + 2});
        }
    return cells;
}

bool withinOneCell(const Cell& a, const std::vector<Cell>& cells) {
    for (const Cell& b : cells)
        if (std::abs(a.row - b.row) <= 1 && std::abs(a.column - b.column) <= 1) return true;
    return false;
}

TEST_F(InteractiveSceneTest, ADropLandsUnderTheClickAfterZoomAndPan) {
    writeSolidImages();
    InteractiveWaterView* view = makeInteractiveView();
    ASSERT_NE(gFlotte, nullptr);
    for (int i = 0; i < 5; ++i)
        frame(view);

    const struct {
        const char* camera;
        float fingers; // of the drag that sets the camera up; 0: none
        CGPoint from, to;
    } cameras[] = {
        {"default", 0, {}, {}},
        {"zoomed in", 2, {200, 200}, {120, 200}},  // distance 7 - 0.8
        {"zoomed out", 2, {0, 300}, {300, 60}},    // distance 6.2 + 5.4
        {"panned", 3, {100, 100}, {160, 60}},      // offsets +0.6, +0.4
        {"further out", 2, {10, 400}, {300, 300}}, // distance 11.6 + 3.9
    };
    const CGPoint points[] = {{160, 240}, {60, 80}, {270, 420}, {250, 130},
                              {25, 300},  {8, 12},  {296, 240}}; // 296: the undrawn columns 0, 1

    int onWater = 0, beside = 0;
    for (const auto& camera : cameras) {
        if (camera.fingers != 0) {
            // A drag changes the camera and drops nothing.
            const WaterState before = WaterState::of(*gFlotte);
            frame(view);
            const WaterState undragged = WaterState::of(*gFlotte);
            before.restoreInto(*gFlotte);
            drag(view, camera.fingers, camera.from, camera.to);
            frame(view);
            EXPECT_EQ(WaterState::of(*gFlotte), undragged) << camera.camera;
        }
        for (const CGPoint& point : points) {
            SCOPED_TRACE(std::string(camera.camera) + " at " + std::to_string(int(point.x)) + "," +
                         std::to_string(int(point.y)));
            const WaterState before = WaterState::of(*gFlotte);
            frame(view);
            const WaterState without = WaterState::of(*gFlotte);
            before.restoreInto(*gFlotte);
            click(view, point.x, point.y);
            frame(view);
            const std::vector<Cell> disturbed = differingCells(without, WaterState::of(*gFlotte));

            const std::vector<Cell> under = cellsUnder(*view, point);
            if (under.empty()) {
                ++beside;
                EXPECT_TRUE(disturbed.empty()) << "a click beside the water disturbed it";
                continue;
            }
            ++onWater;
            ASSERT_EQ(disturbed.size(), 1u);
            EXPECT_TRUE(withinOneCell(disturbed[0], under))
                << disturbed[0].row << "," << disturbed[0].column << " for " << under[0].row << ","
                << under[0].column;
        }
    }
    // The table has both kinds of point.
    EXPECT_GE(onWater, 15);
    EXPECT_GE(beside, 3);
}

TEST_F(InteractiveSceneTest, TouchesThatAreNoClickDropNothing) {
    writeSolidImages();
    InteractiveWaterView* view = makeInteractiveView();
    frame(view);
    auto touch = [view](char phase, float x, float y, float taps, float fingers) {
        const GSEvent e{CGPoint{x, y}, taps, fingers};
        if (phase == 'D') view->mouseDown(&e);
        if (phase == 'M') view->mouseDragged(&e);
        if (phase == 'U') view->mouseUp(&e);
    };
    const struct {
        const char* what;
        std::function<void()> touches;
    } cases[] = {
        {"the second press of a double click",
         [&] {
             touch('D', 160, 240, 2, 1);
             touch('U', 160, 240, 1, 0);
         }},
        {"one of two fingers lifted, then the other, in place",
         [&] {
             touch('D', 160, 240, 1, 2);
             touch('M', 160, 240, 1, 1);
             touch('U', 160, 240, 1, 0);
         }},
        {"a one-finger drag",
         [&] {
             touch('D', 160, 240, 1, 1);
             touch('M', 170, 240, 1, 1);
             touch('U', 170, 240, 1, 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const WaterState before = WaterState::of(*gFlotte);
        frame(view);
        const WaterState without = WaterState::of(*gFlotte);
        before.restoreInto(*gFlotte);
        c.touches();
        frame(view);
        EXPECT_EQ(WaterState::of(*gFlotte), without);
    }
}

TEST_F(InteractiveSceneTest, ADoubleClickStillResetsTheCamera) {
    writeSolidImages();
    InteractiveWaterView* view = makeInteractiveView();
    drag(view, 2, {100, 100}, {300, 100}); // zoom out by 2
    ASSERT_FLOAT_EQ(view->mCameraDistance, 9);
    click(view, 160, 240);
    click(view, 160, 240, 2);
    EXPECT_FLOAT_EQ(view->mCameraDistance, 7);
}

TEST_F(InteractiveSceneTest, PausedFramesFreezeTheWaterButNotTheCameraAndAStepIsOneFrame) {
    writeSolidImages();
    InteractiveWaterView* view = makeInteractiveView();
    for (int i = 0; i < 20; ++i)
        frame(view);
    view->setPaused(true);
    const WaterState frozen = WaterState::of(*gFlotte);
    frame(view);
    const std::vector<uint16_t> frozenPicture = pixels(view);
    click(view, 160, 240); // waits for the water to move
    for (int i = 0; i < 3; ++i)
        frame(view);
    EXPECT_EQ(WaterState::of(*gFlotte), frozen);
    EXPECT_EQ(pixels(view), frozenPicture);

    drag(view, 2, {0, 100}, {300, 100}); // zoom out while paused: the water shrinks
    frame(view);
    EXPECT_EQ(WaterState::of(*gFlotte), frozen);
    size_t changed = 0;
    const std::vector<uint16_t> zoomed = pixels(view);
    for (size_t i = 0; i < zoomed.size(); ++i)
        changed += zoomed[i] != frozenPicture[i];
    EXPECT_GT(changed, zoomed.size() / 10) << "the camera did not move while paused";

    view->step();
    frame(view);
    const WaterState stepped = WaterState::of(*gFlotte);
    frame(view); // paused again
    EXPECT_EQ(WaterState::of(*gFlotte), stepped);

    // The step is one running frame (with the click that waited for it).
    frozen.restoreInto(*gFlotte);
    view->setPaused(false);
    click(view, 160, 240);
    frame(view);
    EXPECT_EQ(WaterState::of(*gFlotte), stepped);
    EXPECT_FALSE(stepped == frozen);
    EXPECT_EQ(stepped.phase, (frozen.phase + 2) & 1023);
}

TEST_F(InteractiveSceneTest, StepWithoutPauseIsAnOrdinaryFrame) {
    writeSolidImages();
    InteractiveWaterView* view = makeInteractiveView();
    frame(view);
    const WaterState before = WaterState::of(*gFlotte);
    view->step(); // not paused: asks for nothing
    frame(view);
    view->setPaused(true);
    frame(view);
    EXPECT_EQ(WaterState::of(*gFlotte).phase, (before.phase + 2) & 1023);
}

TEST_F(InteractiveSceneTest, RainDisturbsTheWaterOnlyWhileItMoves) {
    writeSolidImages();
    InteractiveWaterView* view = makeInteractiveView();
    frame(view);
    const WaterState start = WaterState::of(*gFlotte);
    for (int i = 0; i < 8; ++i)
        frame(view);
    const WaterState dry = WaterState::of(*gFlotte);

    start.restoreInto(*gFlotte);
    view->setRaining(true);
    for (int i = 0; i < 8; ++i)
        frame(view);
    EXPECT_FALSE(WaterState::of(*gFlotte) == dry) << "no rain fell in 8 frames";

    view->setPaused(true);
    const WaterState paused = WaterState::of(*gFlotte);
    for (int i = 0; i < 8; ++i)
        frame(view);
    EXPECT_EQ(WaterState::of(*gFlotte), paused);
}

// Pixels where the green stone shows: the sky is pure blue and the clear colour greyish.
size_t floorPixels(const std::vector<uint16_t>& picture) {
    size_t n = 0;
    for (uint16_t p : picture)
        n += ((p >> 5) & 63) >= 24; // green of 96 or more
    return n;
}

TEST_F(InteractiveSceneTest, ClearWaterShowsTheFloorAndLeavesTheWaterAsItIs) {
    writeSolidImages();
    InteractiveWaterView* view = makeInteractiveView();
    frame(view);
    const WaterState start = WaterState::of(*gFlotte);
    for (int i = 0; i < 10; ++i)
        frame(view);
    const WaterState opaqueState = WaterState::of(*gFlotte);
    EXPECT_EQ(floorPixels(pixels(view)), 0u);

    start.restoreInto(*gFlotte);
    view->setClearWater(true);
    for (int i = 0; i < 10; ++i)
        frame(view);
    EXPECT_EQ(WaterState::of(*gFlotte), opaqueState);
    EXPECT_GT(floorPixels(pixels(view)), size_t(kWidth * kHeight / 2));

    view->setClearWater(false);
    frame(view);
    EXPECT_EQ(floorPixels(pixels(view)), 0u) << "the reflection stayed see-through";
}

} // namespace
