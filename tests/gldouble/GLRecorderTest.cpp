// The recording double itself: what it copies for a draw and an upload, and its answers.
#include "GLRecorder.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

namespace {

// Resets before and after each test, so no call, answer or client-array state carries into the
// next test whatever order they run in.
class GLRecorderTest : public ::testing::Test {
  protected:
    void SetUp() override { gldouble::reset(); }
    void TearDown() override { gldouble::reset(); }
};

// A draw copies the elements it takes: strides honoured, disabled arrays left out.
TEST_F(GLRecorderTest, DrawCopiesTheElementsOfTheEnabledArrays) {
    // Interleaved x, y, z, s, t: stride 20 bytes for both arrays.
    const GLfloat interleaved[] = {0, 1, 2, 10, 11, 3, 4, 5, 12, 13, 6, 7, 8, 14, 15};
    // Both arrays step 20 bytes, five floats, per element; the texture array starts three floats
    // in.
    glVertexPointer(3, GL_FLOAT, 20, interleaved);
    glTexCoordPointer(2, GL_FLOAT, 20, interleaved + 3);
    glEnableClientState(GL_VERTEX_ARRAY);
    // The texture array is still disabled, so elements 1 and 2 give only the vertex floats 3, 4, 5
    // and 6, 7, 8.
    glDrawArrays(GL_TRIANGLES, 1, 2);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // With both arrays enabled, the same vertices are followed by texture coordinates 12, 13 and
    // 14, 15.
    glDrawArrays(GL_TRIANGLES, 1, 2);

    const auto draws = gldouble::callsNamed("glDrawArrays");
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].data, (std::vector<float>{3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(draws[1].data, (std::vector<float>{3, 4, 5, 6, 7, 8, 12, 13, 14, 15}));
}

// An upload copies the image as the unpack alignment lays it out in memory.
TEST_F(GLRecorderTest, UploadCopiesRowsWithTheirAlignmentPadding) {
    const uint8_t image[] = {1, 2, 3, 0xAA, 4, 5, 6, 0xBB};
    // At the default alignment of 4, a row of one RGB pixel is padded to 4 bytes and the unpadded
    // last row makes 7 in all; 0xAA is that padding.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 1, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, image);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // At alignment 1 the rows are tight, 3 + 3 = 6 bytes, so 0xAA is read as the second row's
    // first byte.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 1, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, image);

    const auto uploads = gldouble::callsNamed("glTexImage2D");
    ASSERT_EQ(uploads.size(), 2u);
    EXPECT_EQ(uploads[0].bytes, (std::vector<uint8_t>{1, 2, 3, 0xAA, 4, 5, 6})); // default 4
    EXPECT_EQ(uploads[1].bytes, (std::vector<uint8_t>{1, 2, 3, 0xAA, 4, 5}));
}

TEST_F(GLRecorderTest, QueriesAnswerWhatWasSetAndNothingElse) {
    GLint value[2] = {-7, -7};
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, value);
    EXPECT_EQ(value[0], -7) << "no answer: the destination is left as it was";
    EXPECT_EQ(glGetString(GL_VERSION), nullptr);

    gldouble::setInteger(GL_MAX_TEXTURE_SIZE, {512});
    gldouble::setInteger(GL_MAX_VIEWPORT_DIMS, {640, 480});
    gldouble::setString(GL_VERSION, "OpenGL ES-CM 1.1");
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, value);
    EXPECT_EQ(value[0], 512);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, value);
    EXPECT_EQ(value[0], 640);
    EXPECT_EQ(value[1], 480);
    EXPECT_STREQ(reinterpret_cast<const char*>(glGetString(GL_VERSION)), "OpenGL ES-CM 1.1");
    // Every query is logged in order, including the two that found no answer.
    EXPECT_EQ(gldouble::names(),
              (std::vector<std::string>{"glGetIntegerv", "glGetString", "glGetIntegerv",
                                        "glGetIntegerv", "glGetString"}));

    gldouble::reset();
    value[0] = -7;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, value);
    EXPECT_EQ(value[0], -7) << "reset forgets the answers";
    // After the reset, only the one query made since is in the log.
    EXPECT_EQ(gldouble::log().size(), 1u);
}

TEST_F(GLRecorderTest, ResetAlsoForgetsTheClientArrays) {
    const GLfloat v[] = {1, 2, 3};
    glVertexPointer(3, GL_FLOAT, 0, v);
    glEnableClientState(GL_VERTEX_ARRAY);
    gldouble::reset();
    // Reset returned the vertex array to disabled, so the draw copies nothing although the pointer
    // is still valid.
    glDrawArrays(GL_POINTS, 0, 1);
    EXPECT_TRUE(gldouble::log().at(0).data.empty());
}

} // namespace
