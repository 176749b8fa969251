// positionCamera on the recording double: the matrices it loads, the exact depth constants,
// both up-axis layouts, and the size it falls back on when the surface cannot be queried.
#include "DoubleViewTest.h"
#include "EGLDouble.h"
#include "GLRecorder.h"
#include "UIGLCameraView.h"

#include <EGL/egl.h>
#include <GLES/gl.h>

#include <bit>
#include <cmath>
#include <functional>

namespace {

using gldouble::callsNamed;
using gldouble::egl;

class CameraProjection : public DoubleViewTest {
  protected:
    // The log is cleared after construction, so only the calls of whatever the test runs next
    // remain.
    UIGLCameraView* setUpView(CGRect frame) {
        UIGLCameraView* view = nullptr;
        capturedStdout([&] { view = makeView<UIGLCameraView>(frame); });
        gldouble::log().clear();
        return view;
    }
};

// 1 / tan(25 degrees) and the aspect 320 / 480, from the exact values.
const double kF = 1.0 / std::tan(25.0 * M_PI / 180.0);

TEST_F(CameraProjection, LoadsProjectionAndModelviewFor320x480AndFov50) {
    const struct {
        bool zUp;
        std::vector<std::string> calls;
        std::vector<double> translation;
    } cases[] = {
        {true,
         {"eglQuerySurface", "eglQuerySurface", "glMatrixMode", "glLoadIdentity", "glMultMatrixf",
          "glRotatef", "glMatrixMode", "glLoadIdentity", "glTranslatef", "glRotatef", "glRotatef"},
         {0.5, 7, -0.25}},
        {false,
         {"eglQuerySurface", "eglQuerySurface", "glMatrixMode", "glLoadIdentity", "glMultMatrixf",
          "glMatrixMode", "glLoadIdentity", "glTranslatef", "glRotatef", "glRotatef"},
         {0.5, -0.25, -7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zUp ? "Z up" : "Y up");
        UIGLCameraView* view = setUpView(CGRectMake(0, 0, 320, 480));
        view->mZUp = c.zUp;
        view->mCameraOffsetX = 0.5f;
        view->mCameraOffsetY = -0.25f;
        view->positionCamera();
        // Expected order: two size queries, the projection loaded by multiplication, and, for Z up
        // only, a −90 degree turn about x still in projection mode. Then the modelview: a
        // translation, phi about x, theta about z.
        EXPECT_EQ(gldouble::names(), c.calls);

        const auto queries = callsNamed("eglQuerySurface");
        // The first query asks for the width and the second for the height; the aspect is their
        // quotient.
        EXPECT_EQ(queries.at(0).arg(2), EGL_WIDTH);
        EXPECT_EQ(queries.at(1).arg(2), EGL_HEIGHT);
        const auto modes = callsNamed("glMatrixMode");
        EXPECT_EQ(modes.at(0).arg(0), GL_PROJECTION);
        EXPECT_EQ(modes.at(1).arg(0), GL_MODELVIEW);

        const std::vector<float> m = callsNamed("glMultMatrixf").at(0).data;
        ASSERT_EQ(m.size(), 16u);
        // The aspect is 320 / 480 = 2/3, so the x scale is kF divided by 2/3, that is 1.5 kF.
        EXPECT_NEAR(m[0], kF * 1.5, 2e-6); // about 3.2168
        EXPECT_NEAR(m[5], kF, 2e-6);       // about 2.1445
        // These bit patterns are derived in the depth-constants test below.
        EXPECT_EQ(std::bit_cast<uint32_t>(m[10]), 0xBF80068Du);
        EXPECT_EQ(m[11], -1.0f);
        EXPECT_EQ(std::bit_cast<uint32_t>(m[14]), 0xBE4CD20Bu);
        // Every other element is exactly zero: no skew and no w term.
        for (int i : {1, 2, 3, 4, 6, 7, 8, 9, 12, 13, 15})
            EXPECT_EQ(m[i], 0.0f) << "element " << i;

        const auto rotations = callsNamed("glRotatef");
        // In Z up the extra −90 turn comes first among the rotations, so the camera's two turns
        // shift by one.
        const size_t first = c.zUp ? 1 : 0;
        if (c.zUp) {
            EXPECT_EQ(rotations.at(0).args, (std::vector<double>{-90, 1, 0, 0}));
        }
        EXPECT_EQ(rotations.at(first).args, (std::vector<double>{30, 1, 0, 0}));
        EXPECT_EQ(rotations.at(first + 1).args, (std::vector<double>{45, 0, 0, 1}));
        // Z up translates by (offsetX, distance, offsetY) = (0.5, 7, −0.25); Y up by (offsetX,
        // offsetY, −distance) = (0.5, −0.25, −7).
        EXPECT_EQ(callsNamed("glTranslatef").at(0).args, c.translation);
        view->release();
        // Cleared so the second case's view is set up on a fresh double.
        gldouble::reset();
    }
}

// The field of view and the surface's aspect reach the matrix exactly. The expected bits are
// the single-precision steps: the half angle in radians, its tangent, the reciprocal, that
// divided by width / height, each rounded to a float.
TEST_F(CameraProjection, EveryFieldOfViewGivesItsProjectionBitForBit) {
    // The fov 30 rows at 320 × 480 and 480 × 320 share the same y scale: element 5 depends on the
    // field of view only, while element 0 also divides by the aspect.
    const struct {
        float fov;
        CGRect frame;
        uint32_t xScale, yScale; // elements 0 and 5
    } cases[] = {
        {50, CGRectMake(0, 0, 320, 480), 0x404DDF67u, 0x40093F9Au},
        {30, CGRectMake(0, 0, 320, 480), 0x40B32371u, 0x406ED9ECu},
        {90, CGRectMake(0, 0, 320, 480), 0x3FC00000u, 0x3F800000u},
        {120, CGRectMake(0, 0, 320, 480), 0x3F5DB3D7u, 0x3F13CD3Au},
        {1, CGRectMake(0, 0, 320, 480), 0x432BE20Au, 0x42E52D63u},
        {30, CGRectMake(0, 0, 480, 320), 0x401F3BF3u, 0x406ED9ECu},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "field of view " << c.fov << ", " << c.frame.size.width
                                        << " x " << c.frame.size.height);
        // Each case starts on a fresh double, before its view is set up.
        gldouble::reset();
        UIGLCameraView* view = setUpView(c.frame);
        view->mCameraFOV = c.fov;
        view->positionCamera();
        const std::vector<float> m = callsNamed("glMultMatrixf").at(0).data;
        ASSERT_EQ(m.size(), 16u);
        EXPECT_EQ(std::bit_cast<uint32_t>(m[0]), c.xScale) << m[0];
        EXPECT_EQ(std::bit_cast<uint32_t>(m[5]), c.yScale) << m[5];
        view->release();
    }
}

TEST_F(CameraProjection, TheDepthConstantsAreTheSinglePrecisionQuotients) {
    // (far + near) / (near - far) and 2 far near / (near - far) for near 0.1, far 1000;
    // the decimal literal -1.0002f is one unit in the last place away from the first.
    const float near = 0.1f, far = 1000.0f;
    EXPECT_EQ(std::bit_cast<uint32_t>((far + near) / (near - far)), 0xBF80068Du);
    EXPECT_EQ(std::bit_cast<uint32_t>(2.0f * far * near / (near - far)), 0xBE4CD20Bu);
    EXPECT_NE(std::bit_cast<uint32_t>(-1.0002f), 0xBF80068Du);
}

// Traced rows: a failed query falls back to the view's size, 200 / 100 = 2. With no surface, 300
// by 100.9 expects exactly 3, so the height is truncated to 100. Empty sizes fall back to one
// pixel square. When the query answers 100 by 400, that answer wins over the 320 × 480 frame,
// giving 0.25.
TEST_F(CameraProjection, WithoutAUsableSurfaceSizeTheAspectStaysFinite) {
    const struct {
        const char* what;
        std::function<void(gldouble::EGLAnswers&)> inject;
        CGRect frame;
        double aspect;
    } cases[] = {
        {"query fails: the view's own size", [](auto& a) { a.querySurfaceFails = true; },
         CGRectMake(0, 0, 200, 100), 2.0},
        {"no surface at all", [](auto& a) { a.createSurfaceFails = true; },
         CGRectMake(0, 0, 300, 100.9f), 3.0},
        {"query fails on an empty view: one pixel square",
         [](auto& a) { a.querySurfaceFails = true; }, CGRectMake(0, 0, 0, 0), 1.0},
        {"an empty surface: one pixel square", [](auto&) {}, CGRectMake(0, 0, 0, 0), 1.0},
        {"a surface one pixel high", [](auto&) {}, CGRectMake(0, 0, 64, 1), 64.0},
        {"the query answers another size than the view's",
         [](auto& a) {
             a.surfaceWidth = 100;
             a.surfaceHeight = 400;
         },
         CGRectMake(0, 0, 320, 480), 0.25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gldouble::reset();
        // Injected before the view is made, because the surface is created during set-up.
        c.inject(egl());
        UIGLCameraView* view = setUpView(c.frame);
        view->positionCamera();
        const std::vector<float> m = callsNamed("glMultMatrixf").at(0).data;
        ASSERT_EQ(m.size(), 16u);
        EXPECT_TRUE(std::isfinite(m[0]));
        // m[0] is kF / aspect; the tolerance still separates 3 from 300 / 100.9.
        EXPECT_NEAR(m[0], kF / c.aspect, 1e-5);
        view->release();
    }
}

} // namespace
