// One frame of the scene, call by call, on the recording GL/EGL double.
#include "DemoStirring.h"
#include "GLRecorder.h"
#include "PlatformCallsInLog.h"
#include "SceneFixture.h"

#include <EGL/egl.h>
#include <GLES/gl.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <utility>

namespace {

using scene::SceneTest;

// An argument as the table gives it: a number, or one of the objects the frame works on.
struct Arg {
    enum Kind { Number, Display, Surface, Context, Buffer, Sky, Stone, SomeAddress };
    Kind kind = Number;
    double number = 0;
    // Implicit, so that the table reads as the calls do.
    Arg(double value) : number(value) {}
    Arg(Kind k) : kind(k) {}
};

struct ExpectedCall {
    ExpectedCall(std::string n, std::vector<Arg> a, std::vector<float> d = {})
        : name(std::move(n)), args(std::move(a)), data(std::move(d)) {}
    std::string name;
    std::vector<Arg> args;
    std::vector<float> data; // what the call read through its pointer, where that matters
};

// The projection for a field of view of 50 degrees on 320 x 480, element by element: the
// single-precision results of the half angle's tangent, its reciprocal and the aspect, and
// the depth constants of near 0.1 and far 1000.
std::vector<float> projection50() {
    std::vector<float> m(16, 0.0f);
    m[0] = std::bit_cast<float>(0x404DDF67u);
    m[5] = std::bit_cast<float>(0x40093F9Au);
    m[10] = std::bit_cast<float>(0xBF80068Du);
    m[11] = -1.0f;
    m[14] = std::bit_cast<float>(0xBE4CD20Bu);
    return m;
}

// Every call of one frame with every argument, from the bracket's opening to its close.
// `strips` holds what each of the 48 strip draws must read: the water as the demo's stirring
// leaves it.
std::vector<ExpectedCall> expectedFrame(const std::vector<std::vector<float>>& strips) {
    using A = Arg;
    std::vector<ExpectedCall> calls = {
        // beginScene
        {"eglWaitNative", {EGL_CORE_NATIVE_ENGINE}},
        {"CoreSurfaceBufferLock", {A::Buffer, 3}},
        {"eglMakeCurrent", {A::Display, A::Surface, A::Surface, A::Context}},
        // positionCamera, looking straight down from 7 units
        {"eglQuerySurface", {A::Display, A::Surface, EGL_WIDTH}},
        {"eglQuerySurface", {A::Display, A::Surface, EGL_HEIGHT}},
        {"glMatrixMode", {GL_PROJECTION}},
        {"glLoadIdentity", {}},
        {"glMultMatrixf", {A::SomeAddress}, projection50()},
        {"glRotatef", {-90, 1, 0, 0}},
        {"glMatrixMode", {GL_MODELVIEW}},
        {"glLoadIdentity", {}},
        {"glTranslatef", {0, 7, 0}},
        {"glRotatef", {90, 1, 0, 0}},
        {"glRotatef", {90, 0, 0, 1}},
        // the first clear
        {"glEnable", {GL_DEPTH_TEST}},
        {"glClearColor", {0.3f, 0.3f, 0.4f, 1.0f}},
        {"glClear", {GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT}},
        // DrawCube: stone into name 2, then sky into name 1, each 128 x 128 RGB, minification
        // filter before magnification
        {"glEnable", {GL_DEPTH_TEST}},
        {"glDepthFunc", {GL_LESS}},
        {"glShadeModel", {GL_SMOOTH}},
    };
    for (const auto& [name, image] : {std::pair{2, A::Stone}, std::pair{1, A::Sky}}) {
        const std::vector<ExpectedCall> upload = {
            {"glBindTexture", {GL_TEXTURE_2D, double(name)}},
            {"glPixelStorei", {GL_UNPACK_ALIGNMENT, 1}},
            {"glTexImage2D",
             {GL_TEXTURE_2D, 0, GL_RGB, 128, 128, 0, GL_RGB, GL_UNSIGNED_BYTE, A(image)}},
            {"glTexParameterf", {GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR}},
            {"glTexParameterf", {GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR}},
        };
        calls.insert(calls.end(), upload.begin(), upload.end());
    }
    // the second clear, then the water: the floor pass in name 2, the blended sky in name 1
    const std::vector<ExpectedCall> opening = {
        {"glClear", {GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT}},
        {"glEnableClientState", {GL_VERTEX_ARRAY}},
        {"glEnableClientState", {GL_TEXTURE_COORD_ARRAY}},
        {"glEnable", {GL_TEXTURE_2D}},
        {"glDisable", {GL_BLEND}},
        {"glBindTexture", {GL_TEXTURE_2D, 2}},
        {"glTexEnvi", {GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE}},
    };
    calls.insert(calls.end(), opening.begin(), opening.end());
    size_t strip = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 24; ++i, ++strip) {
            calls.push_back({"glTexCoordPointer", {2, GL_FLOAT, 0, A::SomeAddress}});
            calls.push_back({"glVertexPointer", {3, GL_FLOAT, 0, A::SomeAddress}});
            calls.push_back({"glDrawArrays", {GL_TRIANGLE_STRIP, 0, 48}, strips.at(strip)});
        }
        if (pass == 0) {
            const std::vector<ExpectedCall> between = {
                {"glDepthFunc", {GL_LEQUAL}},
                {"glEnable", {GL_BLEND}},
                {"glBlendFunc", {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}},
                {"glBindTexture", {GL_TEXTURE_2D, 1}},
                {"glTexEnvi", {GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE}},
            };
            calls.insert(calls.end(), between.begin(), between.end());
        }
    }
    const std::vector<ExpectedCall> closing = {
        {"glDepthFunc", {GL_LESS}},
        {"glDisableClientState", {GL_VERTEX_ARRAY}},
        {"glDisableClientState", {GL_TEXTURE_COORD_ARRAY}},
        {"glFlush", {}},
        // endScene: the frame is read back (as bytes: the double offers no 5-6-5 read format)
        // before the context goes and the buffer is let go
        {"eglWaitGL", {}},
        {"glPixelStorei", {GL_PACK_ALIGNMENT, 1}},
        {"glReadPixels", {0, 0, 320, 480, GL_RGBA, GL_UNSIGNED_BYTE, A::SomeAddress}},
        {"eglMakeCurrent", {A::Display, 0, 0, 0}},
        {"CoreSurfaceBufferUnlock", {A::Buffer}},
    };
    calls.insert(calls.end(), closing.begin(), closing.end());
    return calls;
}

double address(const void* p) {
    return static_cast<double>(reinterpret_cast<uintptr_t>(p));
}

// The frame the table describes. The drops' paths start out together and the first drops
// barely show in the mesh, so the frames before it let every argument of the stirring leave
// its mark.
constexpr int kRecordedFrame = 60;

// What each strip draw of a surface's display pass reads: a fresh surface after as many
// frames of the demo's stirring as the scene has drawn, drawn on the double.
std::vector<std::vector<float>> stripsAfterDemoFrames(int frames) {
    auto reference = std::make_unique<dmFlotte>(0);
    for (int i = 0; i < frames; ++i)
        runDemoFrame(*reference);
    gldouble::log().clear();
    reference->display();
    std::vector<std::vector<float>> strips;
    for (const auto& call : gldouble::callsNamed("glDrawArrays"))
        strips.push_back(call.data);
    gldouble::log().clear();
    return strips;
}

TEST_F(SceneTest, OneFrameMakesTheseCallsWithTheseArguments) {
    scene::writeImage("sky.raw", TestGLView::kImageBytes, 7);
    scene::writeImage("stone3.raw", TestGLView::kImageBytes, 100, 3);
    gldouble::reset();
    TestGLView* view = makeView();
    ASSERT_NE(gFlotte, nullptr);
    for (int i = 1; i < kRecordedFrame; ++i)
        view->drawRect(view->frame());
    gldouble::reset();

    std::vector<gldouble::Call> frame;
    {
        gldouble::PlatformCallsInLog platformCalls;
        view->drawRect(view->frame());
        frame = gldouble::log();
    }

    const auto resolve = [&](const Arg& a) -> double {
        switch (a.kind) {
        case Arg::Number:
            return a.number;
        case Arg::Display:
            return address(view->mEGLDisplay);
        case Arg::Surface:
            return address(view->mEGLSurface);
        case Arg::Context:
            return address(view->mEGLContext);
        case Arg::Buffer:
            return address(view->mScreenSurface);
        case Arg::Sky:
            return address(view->mbmpImage);
        case Arg::Stone:
            return address(view->mbmpImage2);
        case Arg::SomeAddress:
            return -1; // checked apart: not null
        }
        return -1;
    };
    const std::vector<std::vector<float>> strips = stripsAfterDemoFrames(kRecordedFrame);
    ASSERT_EQ(strips.size(), 48u);
    for (const auto& strip : strips)
        ASSERT_EQ(strip.size(), 48u * 5); // positions, then texture coordinates
    const std::vector<ExpectedCall> expected = expectedFrame(strips);
    ASSERT_EQ(frame.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const ExpectedCall& e = expected[i];
        const gldouble::Call& call = frame[i];
        SCOPED_TRACE(testing::Message() << "call " << i << ", " << e.name);
        ASSERT_EQ(call.name, e.name);
        ASSERT_EQ(call.args.size(), e.args.size());
        for (size_t k = 0; k < e.args.size(); ++k) {
            if (e.args[k].kind == Arg::SomeAddress) {
                EXPECT_NE(call.args[k], 0) << "argument " << k;
            } else {
                EXPECT_EQ(call.args[k], resolve(e.args[k])) << "argument " << k;
            }
        }
        if (!e.data.empty()) {
            EXPECT_EQ(call.data, e.data);
        }
    }

    // The uploads carry the images as read: stone into name 2 first, then sky.
    std::vector<gldouble::Call> uploads;
    for (const auto& call : frame)
        if (call.name == "glTexImage2D") uploads.push_back(call);
    ASSERT_EQ(uploads.size(), 2u);
    EXPECT_EQ(uploads[0].bytes, scene::imageBytes(TestGLView::kImageBytes, 100, 3));
    EXPECT_EQ(uploads[1].bytes, scene::imageBytes(TestGLView::kImageBytes, 7));

    // The camera was turned to look straight down before it was placed.
    EXPECT_EQ(view->mCameraTheta, 90.0f);
    EXPECT_EQ(view->mCameraPhi, 90.0f);
    EXPECT_EQ(gFlotte->wavePhase, 2 * kRecordedFrame);
}

TEST_F(SceneTest, WithoutTheWaterAFrameStillClearsUploadsAndClosesTheBracket) {
    gldouble::reset();
    TestGLView* view = makeView();
    ASSERT_EQ(gFlotte, nullptr);
    gldouble::reset();
    view->drawRect(view->frame());
    const std::vector<std::string> names = gldouble::names();
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names.front(), "eglWaitNative");
    EXPECT_EQ(gldouble::callsNamed("glClear").size(), 1u);
    EXPECT_EQ(gldouble::callsNamed("glTexImage2D").size(), 2u);
    EXPECT_TRUE(gldouble::callsNamed("glDrawArrays").empty());
    EXPECT_EQ(names.back(), "eglMakeCurrent");
}

} // namespace
