// The web page's GL layer keeps GL ES 1.x's matrices itself; the drop picking reads them back
// and the shaders draw with them. Each sequence of matrix calls must give what Mesa's own
// GL ES 1.x gives, element for element in GL's column order.
#include "FixedFunctionMatrix.h"
#include "MesaContext.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using gles1::Matrix;

// One matrix call. Its args are read by index with no length check, so each call must carry the
// count its kind needs.
struct Call {
    enum Kind { Multiply, Rotate, Translate, Scale } kind;
    std::vector<float> args; // 16 for Multiply, 4 for Rotate, 3 otherwise
};

struct Sequence {
    std::string name;
    std::vector<Call> calls;
};

// Builds the product with the layer's own functions, starting from identity and combining each
// call's matrix as multiply(m, factor) in call order. The test requires this to equal GL's result,
// in which each call multiplies the current matrix on the right.
Matrix withLayer(const std::vector<Call>& calls) {
    Matrix m = gles1::identityMatrix();
    for (const Call& call : calls) {
        const std::vector<float>& a = call.args;
        switch (call.kind) {
        case Call::Multiply: {
            Matrix factor{};
            // A Multiply call's 16 values are copied in GL's column order, the same array
            // glMultMatrixf reads.
            std::copy(a.begin(), a.end(), factor.begin());
            m = gles1::multiply(m, factor);
            break;
        }
        case Call::Rotate:
            m = gles1::multiply(m, gles1::rotation(a[0], a[1], a[2], a[3]));
            break;
        case Call::Translate:
            m = gles1::multiply(m, gles1::translation(a[0], a[1], a[2]));
            break;
        case Call::Scale:
            m = gles1::multiply(m, gles1::scaling(a[0], a[1], a[2]));
            break;
        }
    }
    return m;
}

// Runs the calls on the current context's modelview matrix, starting from identity, and reads back
// the result; a context must already be current.
Matrix withMesa(const std::vector<Call>& calls) {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    for (const Call& call : calls) {
        const std::vector<float>& a = call.args;
        switch (call.kind) {
        case Call::Multiply:
            glMultMatrixf(a.data());
            break;
        case Call::Rotate:
            glRotatef(a[0], a[1], a[2], a[3]);
            break;
        case Call::Translate:
            glTranslatef(a[0], a[1], a[2]);
            break;
        case Call::Scale:
            glScalef(a[0], a[1], a[2]);
            break;
        }
    }
    Matrix m{};
    // glGetFloatv writes the 16 elements column by column into m.
    glGetFloatv(GL_MODELVIEW_MATRIX, m.data());
    return m;
}

// The camera view's perspective for a 320 x 480 screen and a 45 degree field of view.
const std::vector<float> kPerspective = {1.6094757f, 0, 0,        0,  0, 2.4142137f, 0,        0,
                                         0,          0, -1.0002f, -1, 0, 0,          -2.0002f, 0};

// The cases cover a perspective times a rotation, and a camera chain of translate, two rotations
// and a small scale. They also cover axes not of unit length ((1, 2, 3) and (0, 5, 0)), the order
// of scale and translate, and a zero axis, whose result must also match Mesa.
const std::vector<Sequence> kSequences = {
    {"projection with the z-up turn",
     {{Call::Multiply, kPerspective}, {Call::Rotate, {-90, 1, 0, 0}}}},
    {"camera looking down at the scaled scene",
     {{Call::Translate, {0.5f, -0.25f, -120}},
      {Call::Rotate, {90, 1, 0, 0}},
      {Call::Rotate, {90, 0, 0, 1}},
      {Call::Scale, {0.01f, 0.01f, 0.01f}}}},
    {"oblique axes of any length",
     {{Call::Rotate, {33, 1, 2, 3}}, {Call::Rotate, {-170, 0, 5, 0}}}},
    {"scale before translate", {{Call::Scale, {2, 3, 4}}, {Call::Translate, {1, 1, 1}}}},
    {"rotation about no axis", {{Call::Translate, {1, 2, 3}}, {Call::Rotate, {45, 0, 0, 0}}}},
};

TEST(FixedFunctionMatrixTest, SequencesGiveMesasMatrices) {
    // A small headless context is enough, because nothing is drawn and only the matrix state is
    // used.
    mesa::HeadlessContext context(8, 8);
    ASSERT_TRUE(context.makeCurrent()) << context.error();
    for (const Sequence& sequence : kSequences) {
        SCOPED_TRACE(sequence.name);
        const Matrix expected = withMesa(sequence.calls);
        const Matrix got = withLayer(sequence.calls);
        // The tolerance grows with large elements: an expected value of -120 allows 2.4e-4, while
        // one of 0.01 allows 2e-6.
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(got[i], expected[i], 2e-6 * std::max(1.0f, std::fabs(expected[i])))
                << "element " << i;
    }
    // No call in any sequence may leave a GL error, including the rotation about a zero axis.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

} // namespace
