// A person's pictures go up to the GL once, in the first frame after they are given, at the
// texture size of the screen's order (capped by the GL's maximum); the scene's own images of
// the names without a picture go on being uploaded every frame, as DrawCube does.
#include "GLRecorder.h"
#include "InteractiveWaterView.h"
#include "SceneFixture.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using scene::SceneTest;

struct Upload {
    int name, width, height;
    bool operator==(const Upload&) const = default;
};

// The texture uploads of one frame, with the name bound at each.
std::vector<Upload> uploadsOfFrame(InteractiveWaterView* view) {
    gldouble::log().clear();
    view->setNeedsDisplay();
    view->displayIfNeeded();
    std::vector<Upload> uploads;
    int bound = 0;
    for (const gldouble::Call& call : gldouble::log()) {
        if (call.name == "glBindTexture") bound = int(call.arg(1));
        if (call.name == "glTexImage2D")
            uploads.push_back({bound, int(call.arg(3)), int(call.arg(4))});
    }
    return uploads;
}

pictures::Picture grey(int width, int height) {
    pictures::Picture p;
    p.width = width;
    p.height = height;
    p.pixels.assign(std::size_t(width) * height * 3, 128);
    return p;
}

// Uploads in the first frame, in the three after it, and in the frame after a new floor.
struct Case {
    const char* name;
    bool floor, sky;
    int maxTextureSize;
    std::vector<Upload> first, later, newFloor;
};

TEST_F(SceneTest, PicturesAreUploadedOnceAtTheScreensOrder) {
    scene::writeImage("sky.raw", TestGLView::kImageBytes, 7);
    scene::writeImage("stone3.raw", TestGLView::kImageBytes, 100, 3);
    const std::vector<Upload> scene = {{2, 128, 128}, {1, 128, 128}};
    const Case cases[] = {
        {"none", false, false, 4096, scene, scene, {{2, 512, 512}, {1, 128, 128}}},
        {"floor",
         true,
         false,
         4096,
         {{2, 512, 512}, {1, 128, 128}},
         {{1, 128, 128}},
         {{2, 512, 512}, {1, 128, 128}}},
        {"sky",
         false,
         true,
         4096,
         {{2, 128, 128}, {1, 256, 256}},
         {{2, 128, 128}},
         {{2, 512, 512}}},
        {"both", true, true, 4096, {{2, 512, 512}, {1, 256, 256}}, {}, {{2, 512, 512}}},
        {"small_gl", true, true, 128, {{2, 128, 128}, {1, 128, 128}}, {}, {{2, 128, 128}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        delete gFlotte;
        gFlotte = nullptr;
        auto* view = new InteractiveWaterView;
        testing::internal::CaptureStdout();
        view->initWithFrame(CGRectMake(0, 0, 320, 480));
        testing::internal::GetCapturedStdout();
        gldouble::reset();
        gldouble::setInteger(GL_MAX_TEXTURE_SIZE, {c.maxTextureSize});
        gldouble::setInteger(GL_VIEWPORT, {0, 0, 320, 480});
        if (c.floor) view->setFloor(grey(1000, 700));
        if (c.sky) view->setSky(grey(300, 300));
        EXPECT_EQ(uploadsOfFrame(view), c.first);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(uploadsOfFrame(view), c.later) << "frame " << i + 1;
        view->setFloor(grey(64, 64)); // a new floor goes up once more
        EXPECT_EQ(uploadsOfFrame(view), c.newFloor);
        view->release();
    }
}

} // namespace
