// After a frame, texture names 1 and 2 hold the sky and the stone image, whatever the water
// surface put there when it was built (real Mesa, headless).
#include "SceneFixture.h"

#include "platform/CoreSurface.h"

#include <GLES/gl.h>

namespace {

using scene::SceneTest;

constexpr int kSide = TestGLView::kImageSide;

// Draws texture `name` over a 128 × 128 viewport in the bottom-left corner, texel centres on
// pixel centres, so that every pixel shows exactly one texel.
void showTexture(GLuint name) {
    glViewport(0, 0, kSide, kSide);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_DITHER);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    static const GLfloat corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    static const GLfloat texCoords[] = {0, 0, 1, 0, 0, 1, 1, 1};
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, corners);
    glTexCoordPointer(2, GL_FLOAT, 0, texCoords);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

// Texel (row, column) of the image as the 5-6-5 frame buffer stores it.
uint16_t texel565(const std::vector<uint8_t>& image, int row, int column) {
    const uint8_t* p = &image[size_t(row * kSide + column) * 3];
    return scene::rgb565(p[0], p[1], p[2]);
}

TEST_F(SceneTest, AfterAFrameTextureOneHoldsTheSkyAndTextureTwoTheStone) {
    const std::vector<uint8_t> sky = scene::imageBytes(TestGLView::kImageBytes, 7);
    const std::vector<uint8_t> stone = scene::imageBytes(TestGLView::kImageBytes, 100, 3);
    scene::writeImage("sky.raw", sky.size(), 7);
    scene::writeImage("stone3.raw", stone.size(), 100, 3);
    TestGLView* view = makeView();
    ASSERT_NE(gFlotte, nullptr);
    view->drawRect(view->frame());

    auto* pixels = static_cast<CoreSurfaceBufferRef>(view->mScreenSurface);
    const int bottom = pixels->height() - 1; // the buffer holds the top row first
    for (const auto& [name, image] : {std::pair{1u, &sky}, std::pair{2u, &stone}}) {
        view->beginScene();
        showTexture(name);
        view->endScene();
        int wrong = 0;
        for (int row = 0; row < kSide; ++row)
            for (int column = 0; column < kSide; ++column)
                wrong += pixels->pixel(column, bottom - row) != texel565(*image, row, column);
        EXPECT_EQ(wrong, 0) << "texture name " << name;
    }
}

} // namespace
