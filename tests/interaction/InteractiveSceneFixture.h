// The interactive view over fixture images on Mesa: solid-colour sky and stone, the water's
// state to compare and restore, touches and frames.
#pragma once

#include "InteractiveWaterView.h"
#include "SceneFixture.h"
#include "dmFlotte.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace interaction_test {

// The surface's whole changing state: both height states (in the order old, new), the
// smoothed heights, the phase and the built mesh heights.
struct WaterState {
    int32_t older[52][52];
    int32_t newer[52][52];
    int16_t smooth[52][52];
    int32_t phase;
    float meshZ[50][50];

    static WaterState of(const dmFlotte& f);
    void restoreInto(dmFlotte& f) const;
    bool operator==(const WaterState& o) const { return std::memcmp(this, &o, sizeof o) == 0; }
};

// Cells [row][column] where the newer height states differ.
struct Cell {
    int row, column;
};
std::vector<Cell> differingCells(const WaterState& a, const WaterState& b);

class InteractiveSceneTest : public scene::SceneTest {
  protected:
    // Sky all blue, stone all green: the two passes are told apart by colour.
    void writeSolidImages();
    InteractiveWaterView* makeInteractiveView();
    static void frame(InteractiveWaterView* view);
    static std::vector<uint16_t> pixels(InteractiveWaterView* view);
    // A press and release in one place; a drag from one point to another with n fingers.
    static void click(InteractiveWaterView* view, float x, float y, float taps = 1);
    static void drag(InteractiveWaterView* view, float fingers, CGPoint from, CGPoint to);
};

} // namespace interaction_test
