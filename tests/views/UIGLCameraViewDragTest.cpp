// The orbit camera's defaults and touch handling: the drag modes with their worked values,
// a change of finger count mid-drag, the double-tap reset and odd counts.
#include "DoubleViewTest.h"
#include "GLRecorder.h"
#include "UIGLCameraView.h"

#include <limits>
#include <vector>

namespace {

// Snapshot of the five camera fields. The defaulted == compares floats exactly, so every expected
// value in this file has to come out exact; the drag distances below are chosen as multiples that
// do.
struct Camera {
    float theta, phi, distance, offsetX, offsetY;
    bool operator==(const Camera&) const = default;
};

// Prints all five fields, so a failed EXPECT_EQ on a Camera shows the whole state rather than raw
// bytes.
std::ostream& operator<<(std::ostream& os, const Camera& c) {
    return os << "{theta " << c.theta << ", phi " << c.phi << ", distance " << c.distance
              << ", offset " << c.offsetX << ", " << c.offsetY << "}";
}

// Reads the view's fields straight into a Camera, so each test can compare the camera in one
// expectation.
Camera cameraOf(const UIGLCameraView* v) {
    return {v->mCameraTheta, v->mCameraPhi, v->mCameraDistance, v->mCameraOffsetX,
            v->mCameraOffsetY};
}

// The camera a reset must give: theta 45, phi 30, distance 7 and no offset. The field of view (50)
// is checked on its own.
const Camera kDefault{45, 30, 7, 0, 0};

// Counts are floats here, so the truncation test can pass fractions, NaN and huge values. Taps
// default to a single tap, and only a double tap resets.
GSEvent touch(float x, float y, float fingers, float taps = 1) {
    GSEvent e;
    e.location = {x, y};
    e.tapCount = taps;
    e.fingerCount = fingers;
    return e;
}

// Counts the resets that reach it as messages, and whether the GL view was set up yet.
class ResetWatchingView : public UIGLCameraView {
  public:
    void resetView() override {
        ++resets;
        // Takes the log size at the first reset only; later resets keep it. The fixture starts
        // each test from a fresh double, so zero means no call was recorded before that reset.
        eglCallsBeforeFirstReset = resets == 1 ? gldouble::log().size() : eglCallsBeforeFirstReset;
        UIGLCameraView::resetView();
    }
    int resets = 0;
    size_t eglCallsBeforeFirstReset = 0;
};

class CameraDrag : public DoubleViewTest {
  protected:
    void SetUp() override {
        DoubleViewTest::SetUp();
        // The view's construction output is swallowed so it does not clutter the test run; a
        // failed construction leaves view null, which the assertion below catches.
        capturedStdout([&] { view = makeView<ResetWatchingView>(CGRectMake(0, 0, 320, 480)); });
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override {
        // TearDown assumes SetUp got past the assertion; the view is released before the base
        // fixture tears down.
        view->release();
        DoubleViewTest::TearDown();
    }
    void down(GSEvent e) { view->mouseDown(&e); }
    void drag(GSEvent e) { view->mouseDragged(&e); }
    void up(GSEvent e) { view->mouseUp(&e); }

    ResetWatchingView* view = nullptr;
};

TEST_F(CameraDrag, StartsAtTheDefaultsWithZUpSetBeforeTheGLViewIsSetUp) {
    EXPECT_EQ(cameraOf(view), kDefault);
    EXPECT_EQ(view->mCameraFOV, 50);
    EXPECT_TRUE(view->mZUp);
    EXPECT_EQ(view->mButtonDown, 0);
    EXPECT_EQ(view->resets, 1);
    // The display is set afterwards, so the reset ran before the GL set-up, not instead of it.
    EXPECT_EQ(view->eglCallsBeforeFirstReset, 0u); // reset sent to self before any EGL call
    EXPECT_NE(view->mEGLDisplay, nullptr);
}

TEST_F(CameraDrag, EachFingerCountDragsItsOwnFieldsFromWhereTheDragBegan) {
    // Worked rates the rows imply: orbit is 0.45 degree a pixel (400 in x gives 45 + 180 = 225,
    // 200 in y gives 30 + 90 = 120). Zoom adds 0.01 for each pixel of dx minus dy (400 − (−400) =
    // 800 gives 7 + 8 = 15, and equal dx and dy cancel). Pan is 0.01 a pixel with y inverted (+100
    // in y gives −1).
    const struct {
        const char* what;
        float fingers, dx, dy;
        Camera expected;
    } cases[] = {
        {"one finger, +400 in x: half a turn", 1, 400, 0, {225, 30, 7, 0, 0}},
        {"one finger, +200 in y", 1, 0, 200, {45, 120, 7, 0, 0}},
        {"two fingers along the diagonal: no zoom", 2, 400, 400, kDefault},
        {"two fingers, +400 in x and -400 in y", 2, 400, -400, {45, 30, 15, 0, 0}},
        {"three fingers, +100 in y", 3, 0, 100, {45, 30, 7, 0, -1}},
        {"three fingers, -200 in x", 3, -200, 0, {45, 30, 7, -2, 0}},
        {"four fingers: no mode", 4, 400, 400, kDefault},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every row starts from kDefault, so earlier rows cannot leak into the next.
        view->resetView();
        down(touch(100, 100, c.fingers));
        // Intermediate events do not accumulate: each value comes from the drag's start.
        drag(touch(100 + c.dx / 2, 100 + c.dy / 2, c.fingers));
        drag(touch(100 + c.dx, 100 + c.dy, c.fingers));
        EXPECT_EQ(cameraOf(view), c.expected);
        EXPECT_EQ(view->mButtonDown, int(c.fingers));
        // A lift with zero fingers ends the mode, whatever its place.
        up(touch(0, 0, 0));
        EXPECT_EQ(view->mButtonDown, 0);
        EXPECT_EQ(cameraOf(view), c.expected); // lifting changes nothing
    }
}

TEST_F(CameraDrag, ChangingTheFingerCountRestartsTheDragWithoutAJump) {
    down(touch(100, 100, 2));
    // dx 400 and dy −400 give 800 × 0.01 + 7 = 15.
    drag(touch(500, -300, 2)); // zoom to 15
    const Camera beforeLift = cameraOf(view);
    ASSERT_EQ(beforeLift.distance, 15);

    // Same place, one finger: taken as a new press there, so the start values become the current
    // camera and nothing moves.
    drag(touch(500, -300, 1)); // one finger lifted, same place
    EXPECT_EQ(cameraOf(view), beforeLift);
    EXPECT_EQ(view->mButtonDown, 1);
    EXPECT_EQ(view->mMouseDownX, 500);
    EXPECT_EQ(view->mMouseDownY, -300);
    EXPECT_EQ(view->mStartCameraDistance, 15);

    // 400 in x from the new start gives theta 45 + 180 = 225, and the distance stays at the 15 it
    // had when the drag restarted.
    drag(touch(900, -300, 1)); // now orbiting from there
    EXPECT_EQ(cameraOf(view), (Camera{225, 30, 15, 0, 0}));
    // Only the single reset from construction: a finger change with one tap never resets.
    EXPECT_EQ(view->resets, 1);
}

// A drag event whose finger count differs from the drag in progress is taken as a new press,
// with everything a press carries: its place, its fingers and its taps.
TEST_F(CameraDrag, ADragWithAnotherFingerCountIsAPressTapsIncluded) {
    // Traced rows: with no press the mode is 0, so a three-finger drag is a press at (200, 100)
    // and the next one at 300 pans +1. In the added-finger row, one finger orbits 400 to 225, then
    // two fingers press at (500, 100) and move to (900, −300), giving 800 × 0.01 + 7 = 15. The
    // double-tap variant first resets theta to 45.
    const struct {
        const char* what;
        std::vector<GSEvent> drags; // after the press below, if any
        bool pressFirst;
        Camera expected;
        int mode, resets;
    } cases[] = {
        {"no press before: the first drag only starts the drag",
         {touch(200, 100, 3)},
         false,
         kDefault,
         3,
         0},
        {"no press before: the drag goes on from the first event",
         {touch(200, 100, 3), touch(300, 100, 3)},
         false,
         {45, 30, 7, 1, 0},
         3,
         0},
        {"no press and no fingers: nothing",
         {touch(200, 100, 0), touch(300, 100, 0)},
         false,
         kDefault,
         0,
         0},
        {"no press before, a double tap on the first drag: reset",
         {touch(200, 100, 1, 2), touch(600, 100, 1)},
         false,
         {225, 30, 7, 0, 0},
         1,
         1},
        {"a finger added with a single tap: the orbit stays, the zoom starts there",
         {touch(500, 100, 1), touch(500, 100, 2), touch(900, -300, 2)},
         true,
         {225, 30, 15, 0, 0},
         2,
         0},
        {"a finger added with a double tap: reset, the zoom starts from the defaults",
         {touch(500, 100, 1), touch(500, 100, 2, 2), touch(900, -300, 2)},
         true,
         {45, 30, 15, 0, 0},
         2,
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        view->resetView();
        const int resetsBefore = view->resets;
        // Only some rows press first; the rest check drags that arrive with no press before them.
        if (c.pressFirst) down(touch(100, 100, 1));
        for (const GSEvent& e : c.drags)
            drag(e);
        EXPECT_EQ(cameraOf(view), c.expected);
        EXPECT_EQ(view->mButtonDown, c.mode);
        // Counted from just after the row's own resetView, so only resets the events caused are
        // counted.
        EXPECT_EQ(view->resets - resetsBefore, c.resets);
        // Each row ends with a lift so the next starts with no mode.
        up(touch(0, 0, 0));
    }
}

TEST_F(CameraDrag, DoubleTapResetsTheCameraButKeepsModeAndUpAxis) {
    // A three-finger pan of (100, 100) gives offsets (1, −1); the one-finger orbit after it turns
    // theta to 225.
    down(touch(0, 0, 3));
    drag(touch(100, 100, 3));
    up(touch(0, 0, 0));
    down(touch(0, 0, 1));
    drag(touch(400, 0, 1));
    up(touch(0, 0, 0));
    view->mCameraFOV = 30; // nothing else changes it, but a reset restores it
    view->mZUp = false;
    ASSERT_NE(cameraOf(view), kDefault);

    // Two fingers, two taps: a reset, and a two-finger press at (50, 60) as well.
    down(touch(50, 60, 2, 2));
    EXPECT_EQ(view->resets, 2); // sent as a message to the view
    EXPECT_EQ(cameraOf(view), kDefault);
    EXPECT_EQ(view->mCameraFOV, 50);
    EXPECT_FALSE(view->mZUp);
    EXPECT_EQ(view->mButtonDown, 2);
    EXPECT_EQ(view->mMouseDownX, 50);
    EXPECT_EQ(view->mMouseDownY, 60);
    EXPECT_EQ(view->mStartCameraDistance, 7); // the drag starts from the default camera
    // After the press the last pointer place reads (0, 0), not the press point.
    EXPECT_EQ(view->mMouseX, 0);
    EXPECT_EQ(view->mMouseY, 0);

    // From (50, 60): dx 400 and dy −400, so 800 × 0.01 + 7 = 15, starting from the reset distance.
    drag(touch(450, -340, 2));
    EXPECT_EQ(view->mCameraDistance, 15);
}

// Worked rows: 2.9 fingers select mode 2, 2.7 taps count as 2 and reset, and −0.5 fingers give 0.
// NaN or 1e10 fingers select no mode, and NaN or −1e10 taps do not reset.
TEST_F(CameraDrag, CountsAreTruncatedAndUnrepresentableOnesSelectNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float taps, fingers;
        int mode;
        bool reset;
    } cases[] = {
        {1, 2.9f, 2, false}, {2.7f, 1, 1, true}, {1, -0.5f, 0, false}, {3, 3.99f, 3, false},
        {1, nan, 0, false},  {nan, 1, 1, false}, {1, 1e10f, 0, false}, {-1e10f, 1, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "taps " << c.taps << ", fingers " << c.fingers);
        // Counted per row, since earlier rows may have reset.
        const int resetsBefore = view->resets;
        down(touch(10, 10, c.fingers, c.taps));
        EXPECT_EQ(view->mButtonDown, c.mode);
        EXPECT_EQ(view->resets - resetsBefore, c.reset ? 1 : 0);
        up(touch(0, 0, 0));
    }
}

} // namespace
