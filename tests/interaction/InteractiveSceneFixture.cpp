/*
 * Snapshots and restores the water simulation's heights, phase and mesh so that a run can be
 * replayed from an exact state. It also lists the cells where two snapshots' newer heights differ.
 * The rest drives the interactive view for the tests: writing solid fixture images, creating the
 * view, rendering a frame, reading the screen and sending touches. A test takes WaterState::of
 * after a frame, runs on, then calls restoreInto to start again from that same state.
 */
#include "InteractiveSceneFixture.h"

#include <fstream>

namespace interaction_test {

WaterState WaterState::of(const dmFlotte& f) {
    WaterState s;
    // oldHeight and newHeight are dereferenced once and copied as whole 52 by 52 grids sized by
    // the snapshot's own arrays.
    std::memcpy(s.older, *f.oldHeight, sizeof s.older);
    std::memcpy(s.newer, *f.newHeight, sizeof s.newer);
    std::memcpy(s.smooth, f.smoothHeight, sizeof s.smooth);
    s.phase = f.wavePhase;
    // Only the z of each vertex in the 50 by 50 mesh is kept; its other coordinates are not part
    // of the snapshot.
    for (int i = 0; i < 50; ++i)
        for (int j = 0; j < 50; ++j)
            s.meshZ[i][j] = f.vertexPos[i][j].z;
    return s;
}

void WaterState::restoreInto(dmFlotte& f) const {
    std::memcpy(*f.oldHeight, older, sizeof older);
    std::memcpy(*f.newHeight, newer, sizeof newer);
    std::memcpy(f.smoothHeight, smooth, sizeof smooth);
    f.wavePhase = phase;
    for (int i = 0; i < 50; ++i)
        for (int j = 0; j < 50; ++j)
            f.vertexPos[i][j].z = meshZ[i][j];
}

std::vector<Cell> differingCells(const WaterState& a, const WaterState& b) {
    std::vector<Cell> cells;
    // Only newer is compared, over all 52 by 52 cells in row order, so differences in older,
    // smooth, phase or mesh are not listed.
    for (int r = 0; r < 52; ++r)
        for (int c = 0; c < 52; ++c)
            if (a.newer[r][c] != b.newer[r][c]) cells.push_back({r, c});
    return cells;
}

void InteractiveSceneTest::writeSolidImages() {
    const struct {
        const char* name;
        uint8_t r, g, b;
    } images[] = {{"sky.raw", 0, 0, 255}, {"stone3.raw", 0, 255, 0}};
    for (const auto& image : images) {
        std::vector<char> bytes(TestGLView::kImageBytes);
        // Fills the whole kImageBytes buffer with r, g, b triples.
        for (size_t i = 0; i < bytes.size(); i += 3) {
            bytes[i] = char(image.r);
            bytes[i + 1] = char(image.g);
            bytes[i + 2] = char(image.b);
        }
        std::ofstream out(scene::kImageDir / image.name, std::ios::binary);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        ASSERT_TRUE(out.good());
    }
}

InteractiveWaterView* InteractiveSceneTest::makeInteractiveView() {
    auto* view = new InteractiveWaterView;
    views_.push_back(view);
    ::testing::internal::CaptureStdout(); // the view's "GL version" line
    EXPECT_EQ(view->initWithFrame(CGRectMake(0, 0, 320, 480)), view);
    // Flushes stdout before ending the capture so that buffered output lands in the capture rather
    // than later in the test's output.
    std::fflush(stdout);
    ::testing::internal::GetCapturedStdout();
    return view;
}

void InteractiveSceneTest::frame(InteractiveWaterView* view) {
    // Marks the view dirty first, so each call draws exactly one frame.
    view->setNeedsDisplay();
    view->displayIfNeeded();
}

std::vector<uint16_t> InteractiveSceneTest::pixels(InteractiveWaterView* view) {
    const auto* buffer = static_cast<const CoreSurfaceBuffer*>(view->mScreenSurface);
    std::vector<uint16_t> out;
    // Row by row, so pixel (x, y) lands at index y * width + x.
    for (int y = 0; y < buffer->height(); ++y)
        for (int x = 0; x < buffer->width(); ++x)
            out.push_back(buffer->pixel(x, y));
    return out;
}

void InteractiveSceneTest::click(InteractiveWaterView* view, float x, float y, float taps) {
    const GSEvent down{CGPoint{x, y}, taps, 1};
    // The release carries no fingers and a single tap, whatever taps the press had.
    const GSEvent up{CGPoint{x, y}, 1, 0};
    view->mouseDown(&down);
    view->mouseUp(&up);
}

void InteractiveSceneTest::drag(InteractiveWaterView* view, float fingers, CGPoint from,
                                CGPoint to) {
    const GSEvent down{from, 1, fingers};
    const GSEvent moved{to, 1, fingers};
    const GSEvent up{to, 1, 0};
    view->mouseDown(&down);
    // One move event jumps straight to the end point.
    view->mouseDragged(&moved);
    view->mouseUp(&up);
}

} // namespace interaction_test
